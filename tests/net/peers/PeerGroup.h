// netpeer processes in one process group of their own: started with pipes for their commands
// and their lines (standard output and error, each line with the time it was read), killed
// together (SIGKILL to the group) when the group goes.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace nettest {

// False where UDP cannot be sent to and received on 127.0.0.1.
bool LoopbackUdpWorks();

// Milliseconds of the monotonic clock, the clock of netpeer's "@MS" line stamps.
std::int64_t MonotonicMs();

class PeerGroup {
public:
    PeerGroup();
    ~PeerGroup();
    PeerGroup(const PeerGroup&) = delete;
    PeerGroup& operator=(const PeerGroup&) = delete;

    // Starts netpeer with `args`; its index, or -1.
    int Start(const std::vector<std::string>& args);
    // Peers started while this holds write their standard error into a pipe of one page that
    // nobody reads, as a careless parent's would: it fills, and a write to it then waits.
    void SetErrorsUnread(bool on) { errorsUnread_ = on; }
    // Starts another program of the build the same way, with `env` ("NAME=VALUE") before the
    // environment of this process.
    int StartProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& env = {});
    // Waits up to `timeoutMs` for `peer` to end, reading what it printed; its exit code, or -1
    // when it is still running (or was killed by a signal).
    int ExitCode(int peer, int timeoutMs);
    // Every wait reads what all peers print, so that none is held up by a full pipe.
    // Waits until `peer` printed `line` (at any time so far).
    bool Expect(int peer, const std::string& line, int timeoutMs = 10000);
    // Waits for a line that begins with `prefix`; gives the rest of it.
    bool ExpectPrefix(int peer, const std::string& prefix, std::string& rest,
                      int timeoutMs = 10000);
    // Reads what every peer prints for `ms`.
    void Pump(int ms);
    // Reads until `done` holds; false if it did not within `timeoutMs`.
    bool WaitUntil(const std::function<bool()>& done, int timeoutMs);
    // The rest of the first line from index `from` on that begins with `prefix`, waiting for it.
    bool NextPrefix(int peer, const std::string& prefix, std::size_t from, std::string& rest,
                    int timeoutMs = 10000);
    int Count(int peer, const std::string& line) const;
    int CountPrefix(int peer, const std::string& prefix) const;
    // The lines without their stamps; a line's stamp (or, for one without, the time it was
    // read) is at the same index of Times.
    const std::vector<std::string>& Lines(int peer) const { return peers_[peer].lines; }
    const std::vector<std::int64_t>& Times(int peer) const { return peers_[peer].times; }
    // The time of the first line that is `line`, or -1.
    std::int64_t TimeOf(int peer, const std::string& line) const;
    std::string Log(int peer) const;
    pid_t Pid(int peer) const { return peers_[peer].pid; }

    void Send(int peer, const std::string& command);
    void Signal(int peer, int signal);
    // SIGSTOP, and the wait till the system says the whole process stopped: the signal reaches
    // one thread, which must run to stop the others, so a loaded machine's peer runs on a while.
    // False when it did not stop within `timeoutMs`.
    bool Stop(int peer, int timeoutMs = 5000);
    void Kill(int peer);

private:
    struct Peer {
        pid_t pid = -1;
        int in = -1, out = -1, unread = -1;
        bool reaped = false;
        int status = 0;
        std::string partial;
        std::vector<std::string> lines;
        std::vector<std::int64_t> times;
        // Counts asked for before, and how many lines they have seen: a wait that counts
        // a flood of lines again and again must not fall behind the peers it reads.
        mutable std::map<std::string, std::pair<std::size_t, int>> counted, countedPrefix;
    };
    // Reads what the peers printed, waiting up to `waitMs` for the first bytes.
    void ReadAll(int waitMs);
    void Read(int peer);

    std::vector<Peer> peers_;
    pid_t group_ = 0;
    bool errorsUnread_ = false;
};

}  // namespace nettest
