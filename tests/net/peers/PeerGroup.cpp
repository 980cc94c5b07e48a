/*
 * Spawns child processes and follows them through pipes, on the calling thread. Starting a child
 * joins it to one shared process group and adds a record to peers_, whose index names it in the
 * other calls. Output flows from poll in ReadAll to Read, which cuts it into lines with times; the
 * waiting calls loop over a check of those lines or of the process state and a short ReadAll, so
 * waiting on one peer also drains the others. A process is waited for once, and its reaped flag
 * then keeps later calls from signalling a pid the system may have given away.
 */
#include "PeerGroup.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace nettest {

namespace {

using Clock = std::chrono::steady_clock;

// Whole milliseconds until `end`, never below 0: poll takes a negative time as "wait for ever".
// The cast cuts fractions, so with 0.7 ms left this already gives 0 and a wait counts as over.
int MsLeft(Clock::time_point end) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

std::int64_t MonotonicMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
        .count();
}

// One socket sends a byte to itself. Binding with port 0 lets the system pick a free port, and
// getsockname then writes that port into `a`, which sendto needs as its target.
bool LoopbackUdpWorks() {
    const int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    bool ok = bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
              getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0 &&
              sendto(s, "p", 1, 0, reinterpret_cast<sockaddr*>(&a), sizeof a) == 1;
    if (ok) {
        // Delivery is given 500 ms, so that a datagram which never arrives gives false and does
        // not block recv.
        pollfd p{s, POLLIN, 0};
        char c;
        ok = poll(&p, 1, 500) == 1 && recv(s, &c, 1, 0) == 1;
    }
    close(s);
    return ok;
}

PeerGroup::PeerGroup() {
    // A command written to a peer that was just killed must not end the test.
    signal(SIGPIPE, SIG_IGN);
}

PeerGroup::~PeerGroup() {
    // The group goes first, which also reaches processes the peers started and left in it. Without
    // the test, a group_ of 0 would make this kill(0), which signals the caller's own group.
    if (group_ > 0) kill(-group_, SIGKILL);
    for (Peer& p : peers_) {
        if (p.pid > 0 && !p.reaped) {
            kill(p.pid, SIGKILL);
            // Reaped one by one, since a killed child stays a zombie until its parent waits for
            // it.
            waitpid(p.pid, nullptr, 0);
        }
        if (p.in >= 0) close(p.in);
        if (p.out >= 0) close(p.out);
        if (p.unread >= 0) close(p.unread);
    }
}

int PeerGroup::Start(const std::vector<std::string>& args) {
    return StartProgram(LARKMOOR_NETPEER, args);
}

int PeerGroup::StartProgram(const std::string& program, const std::vector<std::string>& args,
                            const std::vector<std::string>& env) {
    int toChild[2], fromChild[2];
    // Close-on-exec keeps one peer from inheriting the pipe ends of another; a stray copy of a
    // write end would hold back the end of output. The dup2 actions below give the child copies
    // without that flag.
    if (pipe2(toChild, O_CLOEXEC) != 0) return -1;
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return -1;
    }
    int unread[2] = {-1, -1};
    // If this pipe cannot be made, unread stays -1 and standard error shares the pipe of standard
    // output, as it does by default.
    if (errorsUnread_ && pipe2(unread, O_CLOEXEC) == 0) fcntl(unread[1], F_SETPIPE_SZ, 4096);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    posix_spawn_file_actions_adddup2(&actions, unread[1] >= 0 ? unread[1] : fromChild[1], 2);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    // With group_ still 0 the child leads a new group numbered by its own pid; later children join
    // that group.
    posix_spawnattr_setpgroup(&attr, group_);

    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    // These pointers reach into the strings of argv, which must stay unchanged until the spawn is
    // done.
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);

    // The tests read the lines they check: every one of them is written, none held back by the
    // writer's budget (a test that wants the budget passes LARKMOOR_NET_LINES= itself).
    std::vector<std::string> envs = env;
    envs.push_back("LARKMOOR_NET_LINES=all");
    std::vector<char*> cenv;
    // Order matters: a lookup that takes the first match, as getenv does in glibc, finds the
    // caller's `env` before the default added above, and both before what this process inherited.
    for (std::string& e : envs) cenv.push_back(e.data());
    for (char** e = environ; *e; ++e) cenv.push_back(*e);
    cenv.push_back(nullptr);

    Peer p;
    int rc = posix_spawn(&p.pid, cargv[0], &actions, &attr, cargv.data(), cenv.data());
    // A failure with another cause, such as a program that is not there, fails the second time too
    // and leaves group_ as it was.
    if (rc != 0 && group_ != 0) {
        // Every peer of the group ended and was reaped, so the group is gone: a new one starts.
        posix_spawnattr_setpgroup(&attr, 0);
        rc = posix_spawn(&p.pid, cargv[0], &actions, &attr, cargv.data(), cenv.data());
        if (rc == 0) group_ = p.pid;
    }
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // The child's ends are closed here, or read would never report the end of output while this
    // process itself held the write end.
    close(toChild[0]);
    close(fromChild[1]);
    if (unread[1] >= 0) close(unread[1]);
    if (rc != 0) {
        close(toChild[1]);
        close(fromChild[0]);
        if (unread[0] >= 0) close(unread[0]);
        return -1;
    }
    // The read end is kept open though nothing reads it: with no reader left, the peer's writes
    // would fail at once and not wait.
    p.unread = unread[0];
    if (group_ == 0) group_ = p.pid;
    p.in = toChild[1];
    p.out = fromChild[0];
    // Read goes on until the pipe is empty, so its last read must return and not block.
    fcntl(p.out, F_SETFL, O_NONBLOCK);
    peers_.push_back(std::move(p));
    return static_cast<int>(peers_.size()) - 1;
}

void PeerGroup::ReadAll(int waitMs) {
    std::vector<pollfd> fds;
    std::vector<int> which;
    for (std::size_t i = 0; i < peers_.size(); ++i)
        if (peers_[i].out >= 0) {
            fds.push_back({peers_[i].out, POLLIN, 0});
            which.push_back(static_cast<int>(i));
        }
    // With all outputs closed there is nothing to poll, yet the time is still spent, so that loops
    // calling this do not spin.
    if (fds.empty()) {
        if (waitMs > 0) usleep(static_cast<useconds_t>(waitMs) * 1000);
        return;
    }
    if (poll(fds.data(), fds.size(), waitMs) <= 0) return;
    // Any event counts, not just POLLIN: a hang-up must reach Read too, which then closes the
    // pipe.
    for (std::size_t i = 0; i < fds.size(); ++i)
        if (fds[i].revents) Read(which[i]);
}

void PeerGroup::Read(int peer) {
    Peer& p = peers_[peer];
    if (p.out < 0) return;
    char buf[65536];
    for (;;) {
        const ssize_t n = read(p.out, buf, sizeof buf);
        // A negative result, as from an empty pipe, only ends this round; 0 means all writers are
        // gone, and out = -1 tells the waits that no more lines will come.
        if (n <= 0) {
            if (n == 0) {
                close(p.out);
                p.out = -1;
            }
            return;
        }
        p.partial.append(buf, static_cast<std::size_t>(n));
        std::size_t start = 0;
        for (std::size_t nl; (nl = p.partial.find('\n', start)) != std::string::npos;
             start = nl + 1) {
            std::string line = p.partial.substr(start, nl - start);
            std::int64_t at = MonotonicMs();
            const std::size_t blank = line.find(' ');
            // A stamp is '@', at least one digit, then a blank. "@1234 id 1" has its blank at 5,
            // where the digits end too, so it is kept as "id 1" with time 1234. "@12a x" has its
            // first non-digit at 3 but its blank at 4, and stays whole with the time it was read.
            if (line.size() > 1 && line[0] == '@' && blank != std::string::npos && blank > 1 &&
                line.find_first_not_of("0123456789", 1) == blank) {
                at = std::strtoll(line.c_str() + 1, nullptr, 10);
                line.erase(0, blank + 1);
            }
            p.lines.push_back(std::move(line));
            p.times.push_back(at);
        }
        // Only finished lines are removed: after "id 1\njoi", start is 5 and "joi" waits for the
        // rest of its line.
        p.partial.erase(0, start);
    }
}

bool PeerGroup::Expect(int peer, const std::string& line, int timeoutMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Looking comes before giving up, so a line already there is found even with a time-out of
        // 0, and so are the last lines of a peer whose output just closed.
        if (Count(peer, line) > 0) return true;
        if (peers_[peer].out < 0 || MsLeft(end) == 0) return false;
        ReadAll(MsLeft(end) < 20 ? MsLeft(end) : 20);
    }
}

bool PeerGroup::ExpectPrefix(int peer, const std::string& prefix, std::string& rest,
                             int timeoutMs) {
    return NextPrefix(peer, prefix, 0, rest, timeoutMs);
}

bool PeerGroup::NextPrefix(int peer, const std::string& prefix, std::size_t from, std::string& rest,
                           int timeoutMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const std::vector<std::string>& lines = peers_[peer].lines;
        for (std::size_t i = from; i < lines.size(); ++i)
            if (lines[i].rfind(prefix, 0) == 0) {
                rest = lines[i].substr(prefix.size());
                return true;
            }
        // Lines searched once are skipped in the next round, as lines are only ever appended.
        // `rest` is left untouched when nothing is found.
        from = lines.size();
        if (peers_[peer].out < 0 || MsLeft(end) == 0) return false;
        ReadAll(MsLeft(end) < 20 ? MsLeft(end) : 20);
    }
}

void PeerGroup::Pump(int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    // The body runs before the test, so even Pump(0) collects what is already waiting.
    do ReadAll(MsLeft(end) < 5 ? MsLeft(end) : 5);
    while (MsLeft(end) > 0);
}

bool PeerGroup::WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (done()) return true;
        if (MsLeft(end) == 0) return false;
        ReadAll(MsLeft(end) < 20 ? MsLeft(end) : 20);
    }
}

int PeerGroup::Count(int peer, const std::string& line) const {
    const Peer& p = peers_[peer];
    // A first request starts at {0, 0}; later ones go on from `seen`. If 100 lines held 2 matches,
    // the next call compares from index 100 on and adds to the 2. This holds only while stored
    // lines are neither changed nor removed.
    auto& [seen, n] = p.counted[line];
    for (; seen < p.lines.size(); ++seen) n += p.lines[seen] == line ? 1 : 0;
    return n;
}

int PeerGroup::CountPrefix(int peer, const std::string& prefix) const {
    const Peer& p = peers_[peer];
    auto& [seen, n] = p.countedPrefix[prefix];
    // The match is on characters, not words: "id 1" also counts "id 12".
    for (; seen < p.lines.size(); ++seen) n += p.lines[seen].rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

std::int64_t PeerGroup::TimeOf(int peer, const std::string& line) const {
    const Peer& p = peers_[peer];
    for (std::size_t i = 0; i < p.lines.size(); ++i)
        if (p.lines[i] == line) return p.times[i];
    return -1;
}

std::string PeerGroup::Log(int peer) const {
    std::string all;
    for (const std::string& l : peers_[peer].lines) all += l + "\n";
    return all;
}

void PeerGroup::Send(int peer, const std::string& command) {
    const std::string line = command + "\n";
    if (peers_[peer].in >= 0) (void)!write(peers_[peer].in, line.data(), line.size());
}

void PeerGroup::Signal(int peer, int signal) {
    const Peer& p = peers_[peer];
    if (p.pid > 0 && !p.reaped) kill(p.pid, signal);
}

bool PeerGroup::Stop(int peer, int timeoutMs) {
    Peer& p = peers_[peer];
    if (p.pid <= 0 || p.reaped) return false;
    kill(p.pid, SIGSTOP);
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        // WUNTRACED makes waitpid report a stop as well as an end, and WNOHANG leaves time to
        // drain the pipes between tries.
        const pid_t r = waitpid(p.pid, &status, WUNTRACED | WNOHANG);
        if (r == p.pid && WIFSTOPPED(status)) return true;
        if (r == p.pid) {
            // The peer ended before it stopped. This wait has used up its exit status, so it is
            // saved for ExitCode.
            p.reaped = true;
            p.status = status;
            return false;
        }
        if (MsLeft(end) == 0) return false;
        ReadAll(1);
    }
}

int PeerGroup::ExitCode(int peer, int timeoutMs) {
    Peer& p = peers_[peer];
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // Skipped for a peer already reaped by Stop, Kill or an earlier call, so the code can be asked
    // for again.
    while (!p.reaped) {
        if (waitpid(p.pid, &p.status, WNOHANG) == p.pid) {
            p.reaped = true;
            break;
        }
        if (MsLeft(end) == 0) return -1;
        ReadAll(20);
    }
    while (p.out >= 0) ReadAll(20);  // what it printed last
    return WIFEXITED(p.status) ? WEXITSTATUS(p.status) : -1;
}

void PeerGroup::Kill(int peer) {
    Peer& p = peers_[peer];
    if (p.pid <= 0 || p.reaped) return;
    kill(p.pid, SIGKILL);
    // This wait needs no time limit of its own, as SIGKILL can be neither caught nor ignored and
    // ends a stopped process too. Output still in the pipe stays there for later reads.
    waitpid(p.pid, &p.status, 0);
    p.reaped = true;
}

}  // namespace nettest
