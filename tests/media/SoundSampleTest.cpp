// A sample on the recording device: the play results, unloading, stereo and mono, levels.
#include <gtest/gtest.h>

#include "WaveBytes.h"
#include "media/SoundSample.h"
#include "mkdata/Formats.h"

namespace {

using wavetest::FileOf;
using wavetest::Wave;

// Runs the channels on the recording device of SoundTest. The tests read back what each play was
// given, and use the device's fail flags to make panning, playing or stopping go wrong.
class SampleTest : public wavetest::SoundTest {
protected:
    // Loads a wave file into channel `n`; the file is closed again as the screens do.
    i32 LoadFile(int n, const std::string& bytes) {
        std::FILE* f = FileOf(bytes);
        const i32 r = SoundChannel(n)->Load(g_soundDevice, f, 1, false, "t.wav");
        // Load leaves the file open, so closing it is the caller's job.
        if (f) std::fclose(f);
        return r;
    }
};

TEST_F(SampleTest, PlayResultsThroughALoadAndUnload) {
    SoundSample& s = *SoundChannel(2);
    EXPECT_EQ(s.Play(0, false), kPlayNoBuffer) << "nothing loaded yet";
    ASSERT_EQ(LoadFile(2, Wave(22050, 16, 1, 200)), 1);
    EXPECT_EQ(s.Play(0, false), kPlayStarted);
    // A channel that is still sounding gives the same code as an empty one, and the device sees no
    // second play.
    EXPECT_EQ(s.Play(0, false), kPlayNoBuffer) << "still playing: not restarted";
    ASSERT_EQ(audio.plays.size(), 1u);
    EXPECT_EQ(audio.plays[0].voice, 2);

    // Finish marks the sound on voice 2 as ended. It stays loaded, so the next Play needs no new
    // Load.
    audio.Finish(2);
    EXPECT_EQ(s.Play(0, true), kPlayStarted) << "once it has ended it plays again";
    EXPECT_TRUE(audio.plays.back().loop);

    EXPECT_EQ(s.Unload(), 1);
    EXPECT_FALSE(audio.IsPlaying(2));
    EXPECT_EQ(audio.LiveSounds(), 0);
    EXPECT_EQ(s.Play(0, false), kPlayNoBuffer);
    EXPECT_EQ(s.Unload(), 1) << "an empty channel unloads";
}

TEST_F(SampleTest, PanAndPlayFailuresHaveTheirCodes) {
    ASSERT_EQ(LoadFile(1, Wave(22050, 8, 1, 100)), 1);
    // One flag is set at a time so that each failure shows its own code. The sound stays loaded
    // through both, and the last Play succeeds without another Load.
    audio.failPan = true;
    EXPECT_EQ(SoundChannel(1)->Play(500, false), kPlayPanFailed);
    audio.failPan = false;
    audio.failPlay = true;
    EXPECT_EQ(SoundChannel(1)->Play(500, false), kPlayFailed);
    audio.failPlay = false;
    EXPECT_EQ(SoundChannel(1)->Play(500, false), kPlayStarted);
    EXPECT_EQ(audio.plays.back().pan, 500);
}

TEST_F(SampleTest, UnloadThatCannotStopKeepsTheSound) {
    ASSERT_EQ(LoadFile(3, Wave(22050, 16, 1, 100)), 1);
    ASSERT_EQ(SoundChannel(3)->Play(0, false), kPlayStarted);
    audio.failStop = true;
    // When the device cannot stop the voice, Unload returns 0 and keeps the sound, so that a later
    // call can finish the job.
    EXPECT_EQ(SoundChannel(3)->Unload(), 0);
    EXPECT_TRUE(SoundChannel(3)->Loaded());
    audio.failStop = false;
    EXPECT_EQ(SoundChannel(3)->Unload(), 1);
    EXPECT_FALSE(SoundChannel(3)->Loaded());
}

TEST_F(SampleTest, AFileIsStereoWhenItsHeaderSaysSoAnEffectIsAlwaysMono) {
    ASSERT_EQ(LoadFile(2, Wave(44100, 16, 2, 300)), 1);
    ASSERT_EQ(SoundChannel(2)->Play(0, false), kPlayStarted);
    EXPECT_EQ(audio.plays.back().format.channels, 2);
    EXPECT_EQ(audio.plays.back().format.rate, 44100u);
    // 300 frames of two channels with two bytes each make 1200 bytes.
    EXPECT_EQ(audio.plays.back().bytes, 1200u);

    WaveData effect;
    ASSERT_EQ(effect.Read(FileOf(Wave(22050, 16, 2, 300))), 1);
    ASSERT_EQ(SoundChannel(4)->LoadFromMemory(effect), 1);
    ASSERT_EQ(SoundChannel(4)->Play(0, false), kPlayStarted);
    // An effect is passed on as mono whatever its header says. Its bytes are not mixed down: all
    // 1200 go to the device, which takes them as 600 mono frames.
    EXPECT_EQ(audio.plays.back().format.channels, 1);
    EXPECT_EQ(audio.plays.back().format.bits, 16);
    EXPECT_EQ(audio.plays.back().bytes, 1200u);
}

TEST_F(SampleTest, AFileWithChunksBeforeItsSoundLoadsTheSoundAlone) {
    // Both this length and the five bytes of the LIST chunk are odd, so comparing the whole buffer
    // would show a pad byte or chunk bytes that had slipped into the sound.
    const std::string pcm(301, '\x5a');
    const std::string wave =
        mkdata::WaveFile(22050, 1, 8, pcm, {{"LIST", "INFOx"}, {"fact", "abcd"}});
    ASSERT_EQ(LoadFile(2, wave), 1);
    const plat::NullAudio::Sound* sound = audio.Find(SoundChannel(2)->buffers[0]);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(std::string(sound->data.begin(), sound->data.end()), pcm);
}

TEST_F(SampleTest, AFileThatWillNotReadLeavesNothingToPlay) {
    // A good sound first, so a failed load cannot fall back on it.
    ASSERT_EQ(LoadFile(2, Wave(22050, 16, 1, 100)), 1);
    // The header promises 2000 bytes of sound, but only 500 follow its 44 bytes.
    const std::string truncated = Wave(22050, 16, 1, 1000).substr(0, 44 + 500);
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadFile(2, truncated), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("t.wav: truncated"), std::string::npos) << err;
    EXPECT_EQ(SoundChannel(2)->Play(0, false), kPlayNoBuffer);
    // The failed load has also released the good sound loaded before it.
    EXPECT_EQ(audio.LiveSounds(), 0);

    EXPECT_EQ(SoundChannel(2)->Load(g_soundDevice, nullptr, 1, false), 0) << "a file not opened";
    EXPECT_EQ(SoundChannel(2)->Play(0, false), kPlayNoBuffer);
    EXPECT_TRUE(audio.plays.empty());
}

TEST_F(SampleTest, EffectsVolumeIsGivenBeforeEachPlay) {
    // The mixer level is 128 * 10^(centibels / 2000), rounded: -2000 gives 12.8, so 13, and -600
    // gives 64. Values outside 0 to -10000 end at 128 or 0.
    struct Case {
        i32 centibels;
        int mixer;
    } cases[] = {{0, 128}, {-10000, 0}, {-2000, 13}, {-600, 64}, {500, 128}, {-20000, 0}};
    WaveData effect;
    ASSERT_EQ(effect.Read(FileOf(Wave(22050, 16, 1, 10))), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.centibels);
        g_effectsVolume = c.centibels;
        SoundChannel(1)->Unload();
        ASSERT_EQ(SoundChannel(1)->LoadFromMemory(effect), 1);
        ASSERT_EQ(SoundChannel(1)->Play(0, false), kPlayStarted);
        // The device is handed the volume unclamped, so 500 arrives as 500. Only the mixer level
        // is limited.
        EXPECT_EQ(audio.plays.back().centibels, c.centibels);
        EXPECT_EQ(audio.plays.back().mixerVolume, c.mixer);
    }
}

TEST(SoundLevels, VolumeAndPanEndPoints) {
    EXPECT_EQ(plat::MixerVolume(plat::kVolumeMax), 128);
    EXPECT_EQ(plat::MixerVolume(plat::kVolumeMin), 0);
    // One step inside either end already rounds to the end value: -1 is about 127.99 and -9999
    // about 0.001.
    EXPECT_EQ(plat::MixerVolume(-1), 128);
    EXPECT_EQ(plat::MixerVolume(-9999), 0);
    // A negative pan lowers the right side and a positive one the left, while the other side stays
    // at 255. So 2000 gives 255 * 0.1 = 25.5 on the left, rounded to 26.
    struct Case {
        i32 pan;
        int left, right;
    } cases[] = {{0, 255, 255},    {plat::kPanLeft, 255, 0}, {plat::kPanRight, 0, 255},
                 {-20000, 255, 0}, {2000, 26, 255},          {-600, 255, 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pan);
        // No case expects 1, so a side that MixerPan failed to write would be noticed.
        plat::u8 l = 1, r = 1;
        plat::MixerPan(c.pan, l, r);
        EXPECT_EQ(l, c.left);
        EXPECT_EQ(r, c.right);
    }
}

TEST(SoundDevice, WithoutADeviceEveryPlayReturnsTwo) {
    // The fixture insists on a device that opens, so this test sets up its own one that does not.
    plat::NullAudio audio;
    audio.available = false;
    plat::SetCurrentAudio(&audio);
    ConstructSoundObjects();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(CreateSoundDevice());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("without sound"), std::string::npos);
    // The channels are created even though the device failed, so that every play has an object to
    // answer it.
    CreateSoundChannels();

    WaveData effect;
    ASSERT_EQ(effect.Read(FileOf(Wave(22050, 16, 1, 10))), 1);
    for (int n = 1; n <= kSoundChannelCount; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(SoundChannel(n)->LoadFromMemory(effect), 0);
        EXPECT_EQ(SoundChannel(n)->Play(0, false), kPlayNoDevice);
        // With a device an empty channel unloads with 1, but without one the answer is 0.
        EXPECT_EQ(SoundChannel(n)->Unload(), 0);
    }
    std::FILE* f = FileOf(Wave(22050, 16, 1, 10));
    EXPECT_EQ(SoundChannel(2)->Load(g_soundDevice, f, 1, false), 0);
    std::fclose(f);
    EXPECT_EQ(PlayEffectSound(4, kEffectLeave), kPlayNoDevice);
    EXPECT_TRUE(audio.plays.empty());
    // The sound objects are released while the device is still current, and the pointer is cleared
    // before the local device goes away.
    ReleaseSoundObjects();
    plat::SetCurrentAudio(nullptr);
}

}  // namespace
