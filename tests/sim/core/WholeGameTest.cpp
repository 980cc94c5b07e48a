// Whole games of each product line, each in a fresh process of the headless game tool with the
// generator's time fixed: every month's tables hold their invariants to January 2006, the time
// value alone decides the game, and the game of time 1000 ends where it is known to end.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "harness/Harness.h"

extern char** environ;

namespace {

struct Game {
    int line;
    unsigned time;
    std::string out;  // where its standard output goes
    pid_t pid = -1;
    int exitCode = -1;
    std::string output;
};

bool Spawn(Game& g) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, g.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<std::string> args = {LARKMOOR_WHOLEGAME,
                                     "--ini",
                                     LARKMOOR_SAMPLE_DIR "/larkmoor.ini",
                                     "--line",
                                     std::to_string(g.line),
                                     "--time",
                                     std::to_string(g.time)};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = posix_spawn(&g.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0;
}

// Runs the games side by side; false when one did not start or end in time (it is killed).
bool RunAll(std::vector<Game>& games, int timeoutSeconds) {
    for (Game& g : games)
        if (!Spawn(g)) return false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    bool allEnded = true;
    for (Game& g : games) {
        int status = 0;
        for (;;) {
            if (waitpid(g.pid, &status, WNOHANG) == g.pid) break;
            if (std::chrono::steady_clock::now() >= end) {
                kill(g.pid, SIGKILL);
                waitpid(g.pid, &status, 0);
                allEnded = false;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        g.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        g.output = harness::ReadBytes(g.out);
    }
    return allEnded;
}

// The value after "name " on its own line, or "".
std::string Field(const std::string& output, const std::string& name) {
    const std::string key = name + " ";
    for (size_t at = 0; at < output.size();) {
        size_t next = output.find('\n', at);
        if (next == std::string::npos) next = output.size();
        if (output.compare(at, key.size(), key) == 0)
            return output.substr(at + key.size(), next - at - key.size());
        at = next + 1;
    }
    return "";
}

// Where the game of time 1000 ends on each product line. Any change to what the simulation
// computes changes a hash: when that change is meant, run the test, put the new values here and
// say in the commit why they moved.
struct Known {
    const char* days;
    const char* months;
    const char* mails;  // in the mail store at the end
    const char* inbox;  // of them, in the player's inbox
    const char* hash;   // of every table
};
// By product line: 0, 1, 2.
constexpr Known kKnownEnds[] = {
    {"1320", "60", "26", "24", "55399a0335b1c375"},
    {"1320", "60", "26", "24", "eb6659af9e957244"},
    {"1320", "60", "26", "24", "d8138efea39c10b3"},
};

class WholeGame : public ::testing::TestWithParam<int> {};

TEST_P(WholeGame, EveryMonthHoldsAndTheTimeDecidesTheHash) {
    const int line = GetParam();
    harness::TempDir dir;
    std::vector<Game> games;
    for (unsigned time : {1000u, 1000u, 777777u}) {
        Game g;
        g.line = line;
        g.time = time;
        g.out = dir.Path() + "/game" + std::to_string(games.size());
        games.push_back(g);
    }
    ASSERT_TRUE(RunAll(games, 240)) << "a game did not end in time";

    for (const Game& g : games) {
        SCOPED_TRACE("time " + std::to_string(g.time));
        EXPECT_EQ(g.exitCode, 0) << g.output;
        EXPECT_EQ(Field(g.output, "days"), "1320");
        EXPECT_EQ(Field(g.output, "months"), "60");
        EXPECT_EQ(Field(g.output, "failures"), "0");
        // The book's mails reach the inbox on their days.
        EXPECT_GT(std::atoi(Field(g.output, "inbox").c_str()), 1) << g.output;
        EXPECT_EQ(Field(g.output, "hash").size(), 16u) << g.output;
    }
    EXPECT_EQ(Field(games[0].output, "hash"), Field(games[1].output, "hash"));
    EXPECT_NE(Field(games[0].output, "hash"), Field(games[2].output, "hash"));

    const Known& known = kKnownEnds[line];
    const std::string& out = games[0].output;
    EXPECT_EQ(Field(out, "days"), known.days);
    EXPECT_EQ(Field(out, "months"), known.months);
    EXPECT_EQ(Field(out, "mails"), known.mails) << out;
    EXPECT_EQ(Field(out, "inbox"), known.inbox) << out;
    EXPECT_EQ(Field(out, "hash"), known.hash)
        << "the simulation's results changed; if that is meant, update kKnownEnds";
}

INSTANTIATE_TEST_SUITE_P(ProductLines, WholeGame, ::testing::Values(0, 1, 2));

// A headless game starts without the window, sound and video libraries: none is loaded with it.
TEST(WholeGameTool, LoadsNoWindowSoundOrVideoLibrary) {
    std::FILE* p = popen("ldd " LARKMOOR_WHOLEGAME " 2>/dev/null", "r");
    ASSERT_NE(p, nullptr);
    std::string libraries;
    char line[512];
    while (std::fgets(line, sizeof line, p)) libraries += line;
    const int status = pclose(p);
    if (status != 0 || libraries.empty()) GTEST_SKIP() << "ldd cannot list the tool's libraries";
    EXPECT_NE(libraries.find("libc.so"), std::string::npos) << libraries;
    for (const char* name : {"libSDL2", "libavcodec", "libavformat", "libavutil", "libswscale",
                             "libswresample", "libasound", "libpulse", "libX11", "libwayland"})
        EXPECT_EQ(libraries.find(name), std::string::npos) << name << " in\n" << libraries;
}

}  // namespace
