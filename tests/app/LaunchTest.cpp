// The real binary on SDL's dummy drivers: it starts, runs, ends cleanly, and runs once only.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "harness/Process.h"

namespace {

const std::vector<std::string> kDummy = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
// The launch line printed once the devices are up, just before the loop runs.
const char* const kStarted = "effect sounds loaded";

TEST(Launch, RunsUntilSigtermThenExitsZero) {
    harness::GameProcess game(LARKMOOR_SAMPLE_DIR, kDummy);
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.WaitForStdErr(kStarted, 20000)) << game.StdErr();
    game.Signal(SIGTERM);
    int code = -1;
    ASSERT_TRUE(game.Wait(10000, code));
    EXPECT_EQ(code, 0) << game.StdErr();
}

TEST(Launch, SecondCopyExitsAtOnce) {
    harness::GameProcess first(LARKMOOR_SAMPLE_DIR, kDummy);
    ASSERT_TRUE(first.Start());
    ASSERT_TRUE(first.WaitForStdErr(kStarted, 20000)) << first.StdErr();

    std::vector<std::string> env = kDummy;
    env.push_back("XDG_RUNTIME_DIR=" + first.Home() + "/run");
    harness::GameProcess second(LARKMOOR_SAMPLE_DIR, env);
    ASSERT_TRUE(second.Start());
    int code = -1;
    ASSERT_TRUE(second.Wait(10000, code));
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(first.Running());

    first.Signal(SIGINT);
    ASSERT_TRUE(first.Wait(10000, code));
    EXPECT_EQ(code, 0);
}

TEST(Launch, WithoutADisplayExitsZeroWithTheMessage) {
    harness::GameProcess game(LARKMOOR_SAMPLE_DIR, {"SDL_VIDEODRIVER=no-such-driver"});
    ASSERT_TRUE(game.Start());
    int code = -1;
    ASSERT_TRUE(game.Wait(10000, code));
    EXPECT_EQ(code, 0);
    EXPECT_NE(game.StdErr().find("Please, Install DirectX 6.1"), std::string::npos) << game.StdErr();
}

}  // namespace
