// The real binary on SDL's dummy drivers: it starts, runs, ends cleanly, and runs once only.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "harness/Process.h"

namespace {

const std::vector<std::string> kDummy = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};

TEST(Launch, RunsUntilSigtermThenExitsZero) {
    harness::GameProcess game(LARKMOOR_SAMPLE_DIR, kDummy);
    ASSERT_TRUE(game.Start());
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    ASSERT_TRUE(game.Running()) << game.StdErr();
    game.Signal(SIGTERM);
    int code = -1;
    ASSERT_TRUE(game.Wait(10000, code));
    EXPECT_EQ(code, 0) << game.StdErr();
}

TEST(Launch, SecondCopyExitsAtOnce) {
    harness::GameProcess first(LARKMOOR_SAMPLE_DIR, kDummy);
    ASSERT_TRUE(first.Start());
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(first.Running()) << first.StdErr();

    std::vector<std::string> env = kDummy;
    env.push_back("XDG_RUNTIME_DIR=" + first.Home() + "/run");
    harness::GameProcess second(LARKMOOR_SAMPLE_DIR, env);
    ASSERT_TRUE(second.Start());
    int code = -1;
    ASSERT_TRUE(second.Wait(3000, code));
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
