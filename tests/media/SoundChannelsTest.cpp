// The channels as the screens use them: effects in memory, voice clips, and stopping.
#include <gtest/gtest.h>

#include "shell/DataFiles.h"
#include "shell/IniFile.h"

#include <string>
#include <vector>

#include "WaveBytes.h"
#include "media/EffectSounds.h"
#include "media/SoundChannels.h"

namespace {

using wavetest::FileOf;
using wavetest::Wave;

// Opens stand-in effect files, each with as many frames as its position in the name list, and
// remembers the order it was asked for them.
std::vector<std::string> g_opened;
// The length of each file identifies its slot: 30.wav is slot 8 and gets 18 frames, so a file read
// into the wrong slot shows up by its size.
std::FILE* RecordingOpener(const char* name) {
    g_opened.push_back(name);
    return FileOf(Wave(22050, 16, 1, 10 + static_cast<unsigned>(EffectSlotOf(name))));
}

class ChannelsTest : public wavetest::SoundTest {
protected:
    void SetUp() override {
        // The override hides the base version, which constructs the sound objects, opens the
        // recording device and creates the channels. Without this call the tests would have no
        // channels.
        SoundTest::SetUp();
        // The voice clips are read from the sample data, as the game reads them.
        g_iniFile.SetPath(LARKMOOR_SAMPLE_DIR "/larkmoor.ini");
        // Load comes after SetPath so that the folders are taken from the sample ini file.
        g_directories.Load();
    }

    // Something playing on every channel.
    void FillAllChannels() {
        // All five channels get the same 50 frames and are played looped. The tests use this to
        // tell the channels a call silences from those it leaves alone.
        WaveData w;
        ASSERT_EQ(w.Read(FileOf(Wave(22050, 16, 1, 50))), 1);
        for (int n = 1; n <= kSoundChannelCount; ++n) {
            ASSERT_EQ(SoundChannel(n)->LoadFromMemory(w), 1);
            ASSERT_EQ(SoundChannel(n)->Play(0, true), kPlayStarted);
        }
        // The records of the set-up are dropped, so a test sees only the plays and stops that its
        // own call causes.
        audio.plays.clear();
        audio.stops.clear();
    }
};

TEST_F(ChannelsTest, EffectsAreReadInTheLaunchOrderIntoTheirSlots) {
    // The list is global and other tests use the same opener, so names left over from them must go
    // first.
    g_opened.clear();
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadEffectSounds(RecordingOpener), kEffectSoundCount);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("13 of 13"), std::string::npos);
    const std::vector<std::string> order = {"1.wav",  "2.wav",  "3.wav",  "4.wav",  "33.wav",
                                            "34.wav", "32.wav", "29.wav", "30.wav", "31.wav",
                                            "7.wav",  "8.wav",  "9.wav"};
    EXPECT_EQ(g_opened, order);
    for (int slot = 0; slot < kEffectSoundCount; ++slot) {
        SCOPED_TRACE(slot);
        // A frame of 16-bit mono is two bytes, so slot 4 holds 14 frames, or 28 bytes.
        EXPECT_EQ(g_effectSounds[slot].Size(), 2u * (10 + slot));
    }
    EXPECT_EQ(EffectSlotOf("4.wav"), kEffectCancel);
    EXPECT_EQ(EffectSlotOf("3.wav"), kEffectLeave);
    // A slot is the position in the launch order above, not the number in the name: 30.wav is the
    // ninth file read, so it has slot 8. A name outside the list gives -1.
    EXPECT_EQ(EffectSlotOf("30.wav"), 8);
    EXPECT_EQ(EffectSlotOf("9.wav"), 12);
    EXPECT_EQ(EffectSlotOf("5.wav"), -1);
}

TEST_F(ChannelsTest, AMissingEffectLeavesOnlyItsSlotEmpty) {
    auto opener = [](const char* name) -> std::FILE* {
        // A null file stands for one that cannot be opened. 34.wav belongs to slot 5, so that slot
        // stays empty while the other twelve load, and slot 4 beside it still plays.
        if (std::string(name) == "34.wav") return nullptr;
        return FileOf(Wave(22050, 16, 1, 10));
    };
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadEffectSounds(opener), kEffectSoundCount - 1);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(g_effectSounds[5].Loaded());
    EXPECT_EQ(PlayEffectSound(1, 5), kPlayNoBuffer);
    EXPECT_EQ(PlayEffectSound(1, 4), kPlayStarted);
}

TEST_F(ChannelsTest, EffectPlaysFromMemoryOnItsChannel) {
    ASSERT_EQ(LoadEffectSounds(RecordingOpener), kEffectSoundCount);
    EXPECT_EQ(PlayEffectSound(4, kEffectLeave), kPlayStarted);
    ASSERT_EQ(audio.plays.size(), 1u);
    EXPECT_EQ(audio.plays[0].voice, 4);
    EXPECT_EQ(audio.plays[0].bytes, g_effectSounds[kEffectLeave].Size());
    // The same effect again at once is a fresh load, so it starts again.
    EXPECT_EQ(PlayEffectSound(4, kEffectLeave), kPlayStarted);
    // A sound still playing is not restarted by Play alone, but PlayEffectSound loads the channel
    // afresh each time. The new sound replaces the old one, so the device still holds one.
    EXPECT_EQ(audio.LiveSounds(), 1);
    EXPECT_EQ(PlayEffectSound(6, kEffectLeave), 0) << "no channel 6";
    EXPECT_EQ(PlayEffectSound(1, kEffectSoundCount), 0) << "no slot 13";
}

TEST_F(ChannelsTest, VoiceClipPlaysOnceOnChannelFive) {
    FillAllChannels();
    EXPECT_EQ(PlayNewsVoice(10), kPlayStarted);
    ASSERT_EQ(audio.plays.size(), 1u);
    EXPECT_EQ(audio.plays[0].voice, 5);
    EXPECT_FALSE(audio.plays[0].loop);
    EXPECT_EQ(audio.plays[0].format.rate, 11025u);
    // A voice clip also stops channel 1, which then stays silent, while channel 5 is stopped to
    // take the clip. Channels 2 to 4 play on.
    EXPECT_EQ(audio.stops, (std::vector<int>{1, 5}));
    EXPECT_FALSE(audio.IsPlaying(1));
    for (int n : {2, 3, 4}) EXPECT_TRUE(audio.IsPlaying(n)) << n;
}

TEST_F(ChannelsTest, StopOnlyClipsSilenceChannelsOneAndFive) {
    // The sample data has no clip 43, yet this number and -1 are not treated as missing files: the
    // call returns 0 after emptying channels 1 and 5.
    for (i32 n : {43, -1}) {
        SCOPED_TRACE(n);
        FillAllChannels();
        EXPECT_EQ(PlayNewsVoice(n), 0);
        EXPECT_TRUE(audio.plays.empty());
        EXPECT_EQ(audio.stops, (std::vector<int>{1, 5}));
        EXPECT_FALSE(SoundChannel(1)->Loaded());
        EXPECT_FALSE(SoundChannel(5)->Loaded());
        for (int c : {2, 3, 4}) EXPECT_TRUE(audio.IsPlaying(c)) << c;
    }
}

TEST_F(ChannelsTest, MissingVoiceClipIsReportedAndPlaysNothing) {
    testing::internal::CaptureStderr();
    // The number goes into the file name after an H. Unlike 43, this one does lead to an attempt
    // to open a file, and the failure leaves channel 5 without a buffer to play.
    EXPECT_EQ(PlayNewsVoice(43000), kPlayNoBuffer);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot open sound file H43000"), std::string::npos) << err;
    EXPECT_TRUE(audio.plays.empty());
}

TEST_F(ChannelsTest, LeavingAScreenStopsAllFive) {
    FillAllChannels();
    StopSoundChannels();
    EXPECT_EQ(audio.stops, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(audio.LiveSounds(), 0);
    for (int n = 1; n <= kSoundChannelCount; ++n) EXPECT_FALSE(audio.IsPlaying(n)) << n;
}

TEST_F(ChannelsTest, FileSoundReadsFromTheSoundFolder) {
    EXPECT_EQ(PlayFileSound(2, "7.wav", 5, -3000, true), kPlayStarted);
    ASSERT_EQ(audio.plays.size(), 1u);
    EXPECT_EQ(audio.plays[0].voice, 2);
    EXPECT_TRUE(audio.plays[0].loop);
    // The fourth argument is the pan in hundredths of a decibel, and a negative one turns the
    // right side down. For -3000 that is 255 * 10^(-30/20), about 8.06, so 8.
    EXPECT_EQ(audio.plays[0].right, 8);
}

}  // namespace
