#include "platform/NetLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace plat {

namespace {

constexpr int kLinesPerSecond = 10;
constexpr std::uint32_t kSecondMs = 1000;
constexpr int kLineSize = 320;
// Lines waiting for a pipe: a few seconds' worth; past that they are counted, not kept.
constexpr int kQueued = 64;
// How long the end of the process waits for the lines still queued.
constexpr int kExitFlushMs = 250;
// How often the counts' thread looks at a clock it cannot wait on (a test's).
constexpr int kCountLookMs = 50;
#define LARKMOOR_NET_PREFIX "larkmoor: network: "

enum Kind { kOther, kSession, kKinds };

// One kind's budget: the second it counts in, the lines written and held in it.
struct Budget {
    bool counting = false;
    std::uint32_t start = 0;
    int lines = 0, held = 0;
};

std::atomic<NetLogSink> g_sink{nullptr};

// Never freed: the counts' thread may still run while the process ends.
struct State {
    std::mutex mu;
    std::condition_variable cv;  // something is held, or the clock changed
    NetLogClock clock = nullptr;
    Budget budgets[kKinds];
    bool unlimited = false;
    bool thread = false;
};

State& St() {
    static State* s = [] {
        auto* made = new State;
        const char* all = std::getenv("LARKMOOR_NET_LINES");
        made->unlimited = all && std::strcmp(all, "all") == 0;
        return made;
    }();
    return *s;
}

std::uint32_t NowMs(const State& s) {
    if (s.clock) return s.clock();
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void WriteNow(const char* line) {
    // One write for the whole line, so that no other output of the process lands inside it.
    std::fprintf(stderr, LARKMOOR_NET_PREFIX "%s\n", line);
}

// Lines bound for a pipe or a socket go through a thread of their own: a reader that stopped
// reading fills the pipe, and then a write waits for ever. The network's threads must never wait
// on it, so what the queue cannot hold is counted and said once the pipe takes lines again. The
// thread writes to a copy of the descriptor standard error had when the lines were queued, so a
// later change of standard error (a test capturing it) gets none of them. Never freed: the writer
// may still run while the process ends.
struct Queue {
    std::mutex mu;
    std::condition_variable cv;
    char lines[kQueued][kLineSize];
    int head = 0, count = 0, lost = 0;
    bool writing = false;
    int fd = -1;  // the pipe's copy
    dev_t dev = 0;
    ino_t ino = 0;

    static Queue*& Made() {
        static Queue* q = nullptr;
        return q;
    }
    static Queue& Get() {
        static Queue* q = [] {
            auto* made = new Queue;
            std::thread([made] { made->Run(); }).detach();
            Made() = made;
            return made;
        }();
        return *q;
    }

    void Push(const char* line, const struct stat& to) {
        {
            std::lock_guard<std::mutex> lock(mu);
            // Another pipe: taken once the lines for the last one are out.
            if ((fd < 0 || to.st_dev != dev || to.st_ino != ino) && count == 0 && !writing) {
                if (fd >= 0) close(fd);
                fd = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
                dev = to.st_dev;
                ino = to.st_ino;
            }
            if (fd < 0) return;
            if (count == kQueued) {
                ++lost;
                return;
            }
            std::snprintf(lines[(head + count) % kQueued], kLineSize, LARKMOOR_NET_PREFIX "%s\n",
                          line);
            ++count;
        }
        cv.notify_all();
    }

    void Run() {
        char line[kLineSize];
        std::unique_lock<std::mutex> lock(mu);
        for (;;) {
            cv.wait(lock, [&] { return count > 0 || lost > 0; });
            if (count > 0) {
                std::memcpy(line, lines[head], kLineSize);
                head = (head + 1) % kQueued;
                --count;
            } else {
                std::snprintf(line, sizeof line,
                              LARKMOOR_NET_PREFIX "%d lines lost: nothing read them in time\n",
                              lost);
                lost = 0;
            }
            writing = true;
            const int to = fd;
            lock.unlock();
            // One write for the whole line, so that no other output lands inside it.
            const size_t size = strnlen(line, sizeof line);
            for (size_t done = 0; done < size;) {
                const ssize_t n = write(to, line + done, size - done);
                if (n > 0) done += static_cast<size_t>(n);
                else if (n < 0 && errno == EINTR) continue;
                else break;
            }
            lock.lock();
            writing = false;
            cv.notify_all();
        }
    }

    void Flush(int ms) {
        std::unique_lock<std::mutex> lock(mu);
        cv.wait_for(lock, std::chrono::milliseconds(ms),
                    [&] { return count == 0 && lost == 0 && !writing; });
    }
};

void Write(const char* line) {
    // A file or a terminal takes a line at once; a pipe may never.
    struct stat st;
    if (fstat(STDERR_FILENO, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)))
        Queue::Get().Push(line, st);
    else WriteNow(line);
}

// What `b` held back, said; its second starts again at `now`. With the state's lock held.
void Say(Budget& b, std::uint32_t now) {
    if (b.held) {
        char note[64];
        std::snprintf(note, sizeof note, "%d more such lines not shown", b.held);
        Write(note);
    }
    b.counting = true;
    b.start = now;
    b.lines = b.held = 0;
}

bool SayOver(State& s) {
    const std::uint32_t now = NowMs(s);
    bool said = false;
    for (Budget& b : s.budgets)
        if (b.held && now - b.start >= kSecondMs) {
            Say(b, now);
            said = true;
        }
    return said;
}

// The counts' own thread: while a kind holds lines back, it says how many once the second is
// over, whether or not another line comes.
void Counts(State& s) {
    std::unique_lock<std::mutex> lock(s.mu);
    for (;;) {
        bool held = false;
        std::uint32_t left = kSecondMs;
        const std::uint32_t now = NowMs(s);
        for (const Budget& b : s.budgets) {
            if (!b.held) continue;
            held = true;
            const std::uint32_t in = now - b.start;
            left = std::min(left, in >= kSecondMs ? 0 : kSecondMs - in);
        }
        if (!held) {
            s.cv.wait(lock);
            continue;
        }
        if (left) {
            // A test's clock moves on its own: it is looked at now and then.
            const int wait = s.clock ? kCountLookMs : static_cast<int>(left);
            s.cv.wait_for(lock, std::chrono::milliseconds(wait));
            continue;
        }
        SayOver(s);
    }
}

void AtExit() {
    State& s = St();
    {
        std::lock_guard<std::mutex> lock(s.mu);
        // Whatever is held is said now, its second over or not.
        for (Budget& b : s.budgets) Say(b, NowMs(s));
    }
    if (Queue* q = Queue::Made()) q->Flush(kExitFlushMs);
}

void Log(Kind kind, const char* format, va_list args) {
    char line[kLineSize];
    std::vsnprintf(line, sizeof line, format, args);
    // A sink takes every line: it is a test's, which reads them all or none.
    if (NetLogSink sink = g_sink.load(std::memory_order_acquire)) return sink(line);
    State& s = St();
    std::lock_guard<std::mutex> lock(s.mu);
    if (!s.thread) {
        s.thread = true;
        std::thread([&s] { Counts(s); }).detach();
        std::atexit(&AtExit);
    }
    if (s.unlimited) return Write(line);
    Budget& b = s.budgets[kind];
    const std::uint32_t now = NowMs(s);
    if (!b.counting || now - b.start >= kSecondMs) Say(b, now);
    if (++b.lines > kLinesPerSecond) {
        if (!b.held++) s.cv.notify_all();
        return;
    }
    Write(line);
}

}  // namespace

void NetLog(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Log(kOther, format, args);
    va_end(args);
}

void NetLogSession(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Log(kSession, format, args);
    va_end(args);
}

void SetNetLogSink(NetLogSink sink) { g_sink.store(sink, std::memory_order_release); }

void SetNetLogClock(NetLogClock clock) {
    State& s = St();
    {
        std::lock_guard<std::mutex> lock(s.mu);
        s.clock = clock;
        for (Budget& b : s.budgets) b = Budget{};
    }
    s.cv.notify_all();
}

bool FlushNetLogCounts() {
    State& s = St();
    std::lock_guard<std::mutex> lock(s.mu);
    return SayOver(s);
}

}  // namespace plat
