// Sound at launch: in-process on the recording device, and the real binary on SDL's dummy
// audio driver.
#include <gtest/gtest.h>

#include "shell/DataFiles.h"
#include "shell/IniFile.h"
#include <signal.h>

#include <chrono>
#include <thread>

#include "harness/Harness.h"
#include "harness/Process.h"
#include "media/CdAudio.h"
#include "media/EffectSounds.h"
#include "media/MusicPlaylist.h"
#include "media/SoundChannels.h"

namespace {

// Loads the folders of the sample data before each test. The tests create and launch their own
// harness afterwards, so the launch finds its sound files there, and a test can change the
// harness's audio device before launching.
class SoundLaunch : public ::testing::Test {
protected:
    void SetUp() override {
        g_iniFile.SetPath(LARKMOOR_SAMPLE_DIR "/larkmoor.ini");
        g_directories.Load();
    }
};

TEST_F(SoundLaunch, LaunchOpensTheDeviceAndReadsEveryEffect) {
    harness::GameHarness game;
    // Capturing starts before Launch because the count of loaded effects is written while the game
    // starts up.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(game.Launch());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("13 of 13 effect sounds loaded"), std::string::npos) << err;
    EXPECT_EQ(g_cdAudio.trackCount, 0);
    EXPECT_EQ(g_musicPlaylist.count, 15);
    EXPECT_TRUE(game.audio.open);
    for (int slot = 0; slot < kEffectSoundCount; ++slot)
        EXPECT_TRUE(g_effectSounds[slot].Loaded()) << slot;
    // Each channel must point at the harness's own device, otherwise the plays below would not
    // reach it.
    for (int n = 1; n <= kSoundChannelCount; ++n)
        EXPECT_EQ(SoundChannel(n)->device, &game.audio) << n;
    game.RunFrames(3);
    EXPECT_EQ(PlayEffectSound(1, kEffectConfirm), kPlayStarted);
    EXPECT_EQ(PlayNewsVoice(2), kPlayStarted);
}

TEST_F(SoundLaunch, WithoutASoundDeviceTheLaunchGoesOnSilent) {
    harness::GameHarness game;
    // This has to be set before Launch, which is when the device is opened.
    game.audio.available = false;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(game.Launch());
    testing::internal::GetCapturedStderr();
    game.RunFrames(3);
    EXPECT_NE(game.CurrentScreen(), nullptr);
    // The channels still exist without a device, so effects and voice clips come back with a
    // result code and nothing reaches the recorder.
    EXPECT_EQ(PlayEffectSound(4, kEffectLeave), kPlayNoDevice);
    EXPECT_EQ(PlayNewsVoice(2), kPlayNoDevice);
    EXPECT_TRUE(game.audio.plays.empty());
}

// SDL's dummy drivers need neither a display nor sound hardware, so the real binary can run on a
// build machine.
const std::vector<std::string> kDummy = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};

// Runs the game for a moment, then ends it as the desktop would; returns its standard error.
std::string RunBriefly(const std::vector<std::string>& env) {
    harness::GameProcess game(LARKMOOR_SAMPLE_DIR, env);
    // The text returned here lacks the messages the callers look for, so their checks fail and
    // print it.
    if (!game.Start()) return "did not start";
    // Up once its effect sounds are read; a loaded machine may take a while to get there.
    EXPECT_TRUE(game.WaitForStdErr("effect sounds loaded", 20000)) << game.StdErr();
    EXPECT_TRUE(game.Running()) << game.StdErr();
    game.Signal(SIGTERM);
    // Starting from -1 keeps a wait that ran out of time from looking like an exit with code 0.
    int code = -1;
    EXPECT_TRUE(game.Wait(10000, code));
    // SDL turns SIGTERM into a quit event, so the game is expected to leave through its normal
    // exit with code 0 and not be killed by the signal.
    EXPECT_EQ(code, 0) << game.StdErr();
    return game.StdErr();
}

TEST(SoundBinary, DummyDriverLoadsAllThirteenEffects) {
    const std::string err = RunBriefly(kDummy);
    EXPECT_NE(err.find("13 of 13 effect sounds loaded"), std::string::npos) << err;
    // A start with a working driver must print no complaint about the device or about a file.
    EXPECT_EQ(err.find("sound device"), std::string::npos) << err;
    EXPECT_EQ(err.find("cannot"), std::string::npos) << err;
}

TEST(SoundBinary, NoAudioDriverStillRuns) {
    // SDL cannot open a driver it does not know, so the game runs without a device. The effects
    // are still all read, because loading the files into memory does not depend on one.
    const std::string err = RunBriefly({"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=no-such-driver"});
    EXPECT_NE(err.find("without sound"), std::string::npos) << err;
    EXPECT_NE(err.find("13 of 13 effect sounds loaded"), std::string::npos) << err;
}

}  // namespace
