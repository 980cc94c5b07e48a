#include "platform/NetLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

std::mutex g_logMu;
std::atomic<NetLogSink> g_sink{nullptr};
NetLogClock g_clock = nullptr;  // guarded by g_logMu
bool g_counting = false;
std::uint32_t g_windowStart = 0;
int g_lines = 0, g_held = 0;

std::uint32_t NowMs() {
    if (g_clock) return g_clock();
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void WriteNow(const char* line) {
    // One write for the whole line, so that no other output of the process lands inside it.
    std::fprintf(stderr, "network: %s\n", line);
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

    static Queue& Get() {
        static Queue* q = [] {
            auto* made = new Queue;
            std::thread([made] { made->Run(); }).detach();
            std::atexit([] { Get().Flush(kExitFlushMs); });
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
            std::snprintf(lines[(head + count) % kQueued], kLineSize, "network: %s\n", line);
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
                              "network: %d lines lost: nothing read them in time\n", lost);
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

}  // namespace

void NetLog(const char* format, ...) {
    char line[kLineSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // A sink takes every line: it is a test's, which reads them all or none.
    if (NetLogSink sink = g_sink.load(std::memory_order_acquire)) return sink(line);
    std::lock_guard<std::mutex> lock(g_logMu);
    const std::uint32_t now = NowMs();
    if (!g_counting || now - g_windowStart >= kSecondMs) {
        if (g_held) {
            char note[64];
            std::snprintf(note, sizeof note, "%d more such lines not shown", g_held);
            Write(note);
        }
        g_counting = true;
        g_windowStart = now;
        g_lines = g_held = 0;
    }
    if (++g_lines > kLinesPerSecond) {
        ++g_held;
        return;
    }
    Write(line);
}

void SetNetLogSink(NetLogSink sink) { g_sink.store(sink, std::memory_order_release); }

void SetNetLogClock(NetLogClock clock) {
    std::lock_guard<std::mutex> lock(g_logMu);
    g_clock = clock;
    g_counting = false;
    g_lines = g_held = 0;
}

}  // namespace plat
