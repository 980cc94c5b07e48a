// Starts the real game binary with a home and XDG folders of its own, so tests run side by side
// and write nothing outside their temporary folder.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "harness/Harness.h"

namespace harness {

class GameProcess {
public:
    // `workDir` is where the game looks for larkmoor.ini; `env` adds NAME=VALUE entries.
    GameProcess(const std::string& workDir, const std::vector<std::string>& env = {});
    ~GameProcess();

    bool Start();
    // Waits up to `timeoutMs`; returns true with the exit code when the process ended.
    bool Wait(int timeoutMs, int& exitCode);
    void Signal(int sig);
    bool Running();
    const std::string& Home() const { return home_.Path(); }
    std::string StdErr() const;
    // Waits until standard error holds `text`; false after `timeoutMs` or when the process ended.
    bool WaitForStdErr(const std::string& text, int timeoutMs);

private:
    std::string workDir_;
    std::vector<std::string> env_;
    TempDir home_;
    pid_t pid_ = -1;
    bool reaped_ = false;
    int status_ = 0;
};

// The lines of `text` (standard error as read) that do not begin as the game's own lines do,
// with "larkmoor: ", each ending in a line feed; empty when there are none.
std::string LinesNotTheGames(const std::string& text);

}  // namespace harness
