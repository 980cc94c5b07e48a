/*
 * Runs the game as a child process and follows it through its exit status and its standard error.
 * Start must come first: it builds the child's environment and sends standard error to a file in
 * the temporary home. Wait polls for the end and records it in reaped_ and status_, which later
 * calls rely on. Running asks through Wait, and WaitForStdErr rereads the file for as long as
 * Running holds.
 */
#include "harness/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace harness {

GameProcess::GameProcess(const std::string& workDir, const std::vector<std::string>& env)
    : workDir_(workDir), env_(env) {}

// A child not yet reaped is killed and waited for here, so it is gone before home_, destroyed
// after this body, removes its folder.
GameProcess::~GameProcess() {
    if (pid_ > 0 && !reaped_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status_, 0);
    }
}

bool GameProcess::Start() {
    const std::string& home = home_.Path();
    for (const char* sub : {"/run", "/config", "/share"})
        std::filesystem::create_directory(home + sub);
    std::filesystem::permissions(home + "/run", std::filesystem::perms::owner_all);

    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("HOME=", 0) == 0 || v.rfind("XDG_", 0) == 0) continue;
        vars.push_back(v);
    }
    vars.push_back("HOME=" + home);
    vars.push_back("XDG_RUNTIME_DIR=" + home + "/run");
    vars.push_back("XDG_CONFIG_HOME=" + home + "/config");
    vars.push_back("XDG_DATA_HOME=" + home + "/share");
    for (const std::string& v : env_) {
        // The '=' stays in the name, so an entry FOO=1 replaces FOO=2 but leaves FOOBAR=3.
        const std::string name = v.substr(0, v.find('=') + 1);
        std::erase_if(vars, [&](const std::string& have) { return have.rfind(name, 0) == 0; });
        vars.push_back(v);
    }
    std::vector<char*> envp;
    // These pointers reach into the strings of vars, so vars must stay unchanged until the spawn.
    for (std::string& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, (home + "/stderr.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, workDir_.c_str());
    std::string binary = LARKMOOR_BINARY;
    char* argv[] = {binary.data(), nullptr};
    const int rc = posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0;
}

bool GameProcess::Wait(int timeoutMs, int& exitCode) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!reaped_) {
        const pid_t r = waitpid(pid_, &status_, WNOHANG);
        if (r == pid_) {
            reaped_ = true;
            break;
        }
        // Checked after the poll, so a timeout of 0 still looks once.
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Death by a signal becomes 128 plus its number, as in a shell: SIGKILL, 9, gives 137.
    exitCode = WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
    return true;
}

void GameProcess::Signal(int sig) {
    // Once the child is reaped, its number may belong to another process.
    if (pid_ > 0 && !reaped_) kill(pid_, sig);
}

bool GameProcess::Running() {
    if (reaped_ || pid_ <= 0) return false;
    int code;
    // This may reap the child; status_ keeps the result, so a later Wait still gives the exit
    // code.
    return !Wait(0, code);
}

bool GameProcess::WaitForStdErr(const std::string& text, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (StdErr().find(text) != std::string::npos) return true;
        if (!Running() || std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string GameProcess::StdErr() const {
    std::ifstream in(home_.Path() + "/stderr.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string LinesNotTheGames(const std::string& text) {
    std::string out;
    for (size_t at = 0; at < text.size();) {
        // Without a last line feed, find gives npos and the size is used: in "larkmoor: a\nx" the
        // second line runs from 12 to 13, and at becomes 14, which ends the loop.
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string line = text.substr(at, end - at);
        if (line.rfind("larkmoor: ", 0) != 0) out += line + "\n";
        at = end + 1;
    }
    return out;
}

}  // namespace harness
