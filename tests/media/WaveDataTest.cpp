// Wave headers are checked before anything is read, and a bad file is refused with a reason.
#include <gtest/gtest.h>

#include <filesystem>

#include "WaveBytes.h"
#include "media/WaveData.h"

namespace {

using wavetest::FileOf;
using wavetest::Wave;

std::string Patched(std::string bytes, size_t at, const std::string& with) {
    bytes.replace(at, with.size(), with);
    return bytes;
}

std::string Le16(unsigned v) { std::string s; wavetest::Put16(s, v); return s; }
std::string Le32(unsigned v) { std::string s; wavetest::Put32(s, v); return s; }

TEST(WaveData, ReadsHeaderAndDataOfAGoodFile) {
    WaveData w;
    ASSERT_EQ(w.Read(FileOf(Wave(22050, 16, 2, 100, 5))), 1);
    EXPECT_EQ(w.header.Channels(), 2);
    EXPECT_EQ(w.header.Rate(), 22050u);
    EXPECT_EQ(w.header.Bits(), 16);
    EXPECT_EQ(w.header.BlockAlign(), 4);
    EXPECT_EQ(w.Size(), 400u);
    EXPECT_EQ(w.samples[0], 5);
    EXPECT_EQ(w.samples[399], 5);
}

TEST(WaveData, RefusesBadFilesWithAReasonAndKeepsNothing) {
    const std::string good = Wave(11025, 16, 1, 50);
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty file", "", "shorter than a wave header"},
        {"half a header", good.substr(0, 30), "shorter than a wave header"},
        {"data cut short", good.substr(0, 44 + 60), "truncated"},
        {"not RIFF", Patched(good, 0, "RIFX"), "not a canonical wave"},
        {"no data tag at 36", Patched(good, 36, "LIST"), "not a canonical wave"},
        {"compressed", Patched(good, 20, Le16(2)), "not plain PCM"},
        {"three channels", Patched(good, 22, Le16(3)), "mono or stereo"},
        {"24 bits", Patched(good, 34, Le16(24)), "8 or 16 bits"},
        {"rate 0", Patched(good, 24, Le32(0)), "sample rate"},
        {"block align wrong", Patched(good, 32, Le16(4)), "block align"},
        {"no data", Patched(good, 40, Le32(0)), "no sound data"},
        {"huge data size", Patched(good, 40, Le32(0xFFFFFFF0u)), "too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WaveData w;
        ASSERT_EQ(w.Read(FileOf(Wave(8000, 8, 1, 4))), 1);
        testing::internal::CaptureStderr();
        EXPECT_EQ(w.Read(FileOf(c.bytes), "x.wav"), 0);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("x.wav"), std::string::npos) << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        EXPECT_FALSE(w.Loaded());
        EXPECT_EQ(w.Size(), 0u);
    }
}

TEST(WaveData, MissingFileReadsAsNothing) {
    WaveData w;
    EXPECT_EQ(w.Read(nullptr), 0);
    EXPECT_FALSE(w.Loaded());
}

TEST(WaveData, ReadsEverySoundOfTheSampleData) {
    namespace fs = std::filesystem;
    const fs::path data = fs::path(LARKMOOR_SAMPLE_DIR) / "data";
    int effects = 0;
    for (const char* name : kEffectSoundFiles) {
        SCOPED_TRACE(name);
        WaveData w;
        ASSERT_EQ(w.Read(std::fopen((data / "Sound" / name).c_str(), "rb"), name), 1);
        EXPECT_EQ(w.header.Channels(), 1);
        EXPECT_EQ(w.header.Bits(), 16);
        EXPECT_EQ(fs::file_size(data / "Sound" / name), kWaveHeaderSize + w.Size());
        ++effects;
    }
    EXPECT_EQ(effects, kEffectSoundCount);
    for (int n : {1, 2, 10, 42, 63}) {
        SCOPED_TRACE(n);
        WaveData w;
        const fs::path clip = data / "News" / ("H" + std::to_string(n));
        EXPECT_EQ(w.Read(std::fopen(clip.c_str(), "rb")), 1);
    }
    EXPECT_FALSE(fs::exists(data / "News" / "H43"));
}

}  // namespace
