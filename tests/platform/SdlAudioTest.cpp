// The SDL2_mixer device on SDL's dummy audio driver: PCM of each shape converts and plays.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/sdl/SdlAudio.h"

namespace {

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before Open, because SDL reads the variable when its audio starts; the 1 replaces a
        // value already in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(audio.Open());
    }
    // Built anew for each test, so each starts with an empty sound table; the test that fills the
    // table counts on that.
    plat::SdlAudio audio;
};

TEST_F(SdlAudioTest, EveryPlayableShapeConvertsAndPlays) {
    struct Case {
        plat::u32 rate;
        plat::u16 bits, channels;
    } cases[] = {{11025, 8, 1}, {22050, 16, 1}, {44100, 16, 2}, {48000, 8, 2}, {8000, 16, 1}};
    // One spare byte beyond the 3999 that are passed on.
    std::vector<plat::u8> pcm(4000, 0x80);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        // 3999 bytes is no whole number of frames for most of these shapes: 16-bit stereo has 4
        // bytes a frame, so 999 frames and 3 bytes over. An incomplete last frame must not make
        // the sound refused.
        const plat::SoundId id = audio.CreateSound({c.rate, c.bits, c.channels}, pcm.data(), 3999);
        ASSERT_NE(id, 0u);
        // Volume and pan are set before Play, so a voice must accept them while it plays nothing.
        EXPECT_TRUE(audio.SetVolume(3, -600));
        EXPECT_TRUE(audio.SetPan(3, 2000));
        // Looped, because the data is short: at 44100 Hz in 16-bit stereo it lasts about 23 ms.
        // Unlooped, the voice could fall silent by itself and the check after the release would
        // prove nothing.
        ASSERT_TRUE(audio.Play(3, id, true));
        EXPECT_TRUE(audio.IsPlaying(3));
        audio.ReleaseSound(id);
        EXPECT_FALSE(audio.IsPlaying(3)) << "releasing a sound halts its voice";
    }
}

TEST_F(SdlAudioTest, AShortSoundEndsByItselfAndStopHaltsALoop) {
    // 441 frames of 2 bytes at 44100 Hz.
    std::vector<plat::u8> pcm(441 * 2, 0);  // 10 ms
    const plat::SoundId id = audio.CreateSound({44100, 16, 1}, pcm.data(), pcm.size());
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(audio.Play(1, id, false));
    // The dummy driver plays in real time on its own thread, so the test polls; the 3 s limit
    // turns a voice that never ends into a failure instead of a hang.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (audio.IsPlaying(1) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(audio.IsPlaying(1));

    // The same id plays again after it ran out, looped so that only Stop can end it.
    ASSERT_TRUE(audio.Play(1, id, true));
    EXPECT_TRUE(audio.Stop(1));
    EXPECT_FALSE(audio.IsPlaying(1));
    audio.ReleaseSound(id);
}

TEST_F(SdlAudioTest, RefusesWhatItCannotPlay) {
    std::vector<plat::u8> pcm(64, 0);
    EXPECT_EQ(audio.CreateSound({22050, 24, 1}, pcm.data(), 64), 0u);
    EXPECT_EQ(audio.CreateSound({22050, 16, 3}, pcm.data(), 64), 0u);
    EXPECT_EQ(audio.CreateSound({22050, 16, 2}, pcm.data(), 3), 0u) << "less than a frame";
    EXPECT_EQ(audio.CreateSound({22050, 16, 1}, nullptr, 64), 0u);
    // 0 is what CreateSound returns when it refuses, so playing such a result must fail too.
    EXPECT_FALSE(audio.Play(2, 0, false));
    EXPECT_FALSE(audio.Play(plat::Audio::kVoiceCount, 1, false));
    EXPECT_FALSE(audio.SetVolume(-1, 0));
}

TEST_F(SdlAudioTest, TheSoundTableIsFixed) {
    std::vector<plat::u8> pcm(64, 0);
    std::vector<plat::SoundId> ids;
    for (int i = 0; i < plat::Audio::kMaxSounds; ++i) {
        ids.push_back(audio.CreateSound({22050, 16, 1}, pcm.data(), 64));
        ASSERT_NE(ids.back(), 0u);
    }
    EXPECT_EQ(audio.CreateSound({22050, 16, 1}, pcm.data(), 64), 0u);
    audio.ReleaseSound(ids[5]);
    // With the table full but for one place, the new sound gets the released id again. An id kept
    // after its release may thus come to name another sound.
    EXPECT_EQ(audio.CreateSound({22050, 16, 1}, pcm.data(), 64), ids[5]);
    audio.Close();
    EXPECT_EQ(audio.CreateSound({22050, 16, 1}, pcm.data(), 64), 0u) << "closed";
}

}  // namespace
