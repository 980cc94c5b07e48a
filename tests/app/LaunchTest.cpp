// The real binary on SDL's dummy drivers: it starts, runs, ends cleanly, and runs once only;
// without its data it ends at once and says where it looked.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include <filesystem>
#include <string>

#include "harness/Process.h"

namespace {

const std::vector<std::string> kDummy = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
// The launch line printed once the devices are up, just before the loop runs.
const char* const kStarted = "effect sounds loaded";

// Standard error holds the game's own lines only; with no sound card to play on (ALSA told to
// use one there is not) the game goes on without sound, and none of ALSA's lines are written.
TEST(Launch, RunsUntilSigtermThenExitsZeroWritingOnlyItsOwnLines) {
    const struct {
        const char* what;
        std::vector<std::string> env;
        const char* said;
    } kCases[] = {
        {"dummy drivers", kDummy, kStarted},
        {"no sound card",
         {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=alsa", "ALSA_CARD=larkmoor-no-such-card"},
         "the game goes on without sound"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        harness::GameProcess game(LARKMOOR_SAMPLE_DIR, c.env);
        ASSERT_TRUE(game.Start());
        ASSERT_TRUE(game.WaitForStdErr(kStarted, 20000)) << game.StdErr();
        game.Signal(SIGTERM);
        int code = -1;
        ASSERT_TRUE(game.Wait(10000, code));
        EXPECT_EQ(code, 0) << game.StdErr();
        const std::string err = game.StdErr();
        EXPECT_NE(err.find(c.said), std::string::npos) << err;
        EXPECT_EQ(harness::LinesNotTheGames(err), "");
    }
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

TEST(Launch, AVideoDriverThatCannotStartExitsZeroWithTheMessage) {
    harness::GameProcess game(LARKMOOR_SAMPLE_DIR, {"SDL_VIDEODRIVER=no-such-driver"});
    ASSERT_TRUE(game.Start());
    int code = -1;
    ASSERT_TRUE(game.Wait(10000, code));
    EXPECT_EQ(code, 0);
    EXPECT_NE(game.StdErr().find("Please, Install DirectX 6.1"), std::string::npos)
        << game.StdErr();
}

// No X or Wayland display and no driver chosen: the game does not run unseen on a driver that
// shows nothing, but says so and fails; the Wayland client, which finds no runtime folder to
// look for a display in, says nothing of its own.
TEST(Launch, WithNoDisplayToOpenAWindowOnEndsWithOneLineAndANonZeroCode) {
    // A graphics card a console could show the game on would be a display.
    if (std::filesystem::exists("/dev/dri")) GTEST_SKIP() << "a DRM device is there";
    harness::GameProcess game(LARKMOOR_SAMPLE_DIR,
                              {"SDL_VIDEODRIVER=", "DISPLAY=", "WAYLAND_DISPLAY=",
                               "XDG_RUNTIME_DIR=", "SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(game.Start());
    int code = 0;
    ASSERT_TRUE(game.Wait(20000, code)) << game.StdErr();
    EXPECT_NE(code, 0);
    const std::string err = game.StdErr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(harness::LinesNotTheGames(err), "");
    EXPECT_NE(err.find("no display to open the window on"), std::string::npos) << err;
}

TEST(Launch, WithoutItsDataEndsWithOneLineNamingTheFolderAndTheSetting) {
    harness::TempDir dir;
    const std::string work = dir.Path() + "/work";
    const std::string ini = work + "/larkmoor.ini";
    struct Case {
        const char* name;
        bool writeIni;
        std::string settings;
        std::string folder;  // named in the line
        std::string setting;
    } cases[] = {
        {"missing folder", true, "[GAME]\nEDirectory=" + dir.Path() + "/gone/\n",
         dir.Path() + "/gone/", "EDirectory names in " + ini},
        {"folder without the data", true, "[GAME]\nEDirectory=" + dir.Path() + "/\n",
         dir.Path() + "/", "EDirectory names in " + ini},
        {"empty setting", true, "[GAME]\nEDirectory=\nVideo=v/\n", work + "/",
         "EDirectory is not set in " + ini},
        {"empty file", true, "", work + "/", "EDirectory is not set in " + ini},
        {"binary file", true,
         std::string("\x7f"
                     "ELF\x02\x01\x00\xff[\x00=\x00",
                     12),
         work + "/", "EDirectory is not set in " + ini},
        {"no settings file", false, "", work + "/", "no larkmoor.ini in it or in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(work);
        std::filesystem::create_directories(work);
        if (c.writeIni) {
            ASSERT_TRUE(harness::WriteBytes(ini, c.settings));
        }
        harness::GameProcess game(work, kDummy);
        ASSERT_TRUE(game.Start());
        int code = 0;
        ASSERT_TRUE(game.Wait(10000, code)) << game.StdErr();
        EXPECT_NE(code, 0);
        const std::string err = game.StdErr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("no game data in " + c.folder + " "), std::string::npos) << err;
        EXPECT_NE(err.find(c.setting), std::string::npos) << err;
    }
}

}  // namespace
