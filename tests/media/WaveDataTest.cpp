// Wave headers are checked before anything is read, and a bad file is refused with a reason;
// the chunks sound editors add around the sound are walked over.
#include <gtest/gtest.h>

#include <filesystem>

#include "WaveBytes.h"
#include "media/WaveData.h"
#include "mkdata/Formats.h"

namespace {

using wavetest::FileOf;
using wavetest::Wave;

// Overwrites bytes in place and keeps the length, so the other offsets and sizes in the header
// stay right. The string is taken by value, which leaves the caller's good file unchanged for the
// next case.
std::string Patched(std::string bytes, size_t at, const std::string& with) {
    bytes.replace(at, with.size(), with);
    return bytes;
}

// Gives a two-byte header field with the low byte first, so 3 becomes 03 00.
std::string Le16(unsigned v) {
    std::string s;
    wavetest::Put16(s, v);
    return s;
}
// Gives a four-byte header field in the same order, so 18 becomes 12 00 00 00 in hex.
std::string Le32(unsigned v) {
    std::string s;
    wavetest::Put32(s, v);
    return s;
}

TEST(WaveData, ReadsHeaderAndDataOfAGoodFile) {
    WaveData w;
    ASSERT_EQ(w.Read(FileOf(Wave(22050, 16, 2, 100, 5))), 1);
    EXPECT_EQ(w.header.Channels(), 2);
    EXPECT_EQ(w.header.Rate(), 22050u);
    EXPECT_EQ(w.header.Bits(), 16);
    EXPECT_EQ(w.header.BlockAlign(), 4);
    // 100 frames of 4 bytes make 400, so index 399 below is the last byte.
    EXPECT_EQ(w.Size(), 400u);
    EXPECT_EQ(w.samples[0], 5);
    EXPECT_EQ(w.samples[399], 5);
}

TEST(WaveData, RefusesBadFilesWithAReasonAndKeepsNothing) {
    // 50 frames of 16-bit mono make 100 bytes of sound after the 44-byte header, which is 144 in
    // all.
    const std::string good = Wave(11025, 16, 1, 50);
    // Most cases spoil one field of the good file. The offsets are those of the plain header: 12
    // the format chunk, 20 the coding, 22 the channels, 24 the rate, 32 the block align, 34 the
    // bits, 36 the data chunk and 40 its size. A longer format chunk also needs two more bytes
    // inserted at 36, so that the data chunk still follows it.
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty file", "", "shorter than a wave header"},
        {"half a header", good.substr(0, 30), "shorter than a wave header"},
        {"data cut short", good.substr(0, 44 + 60), "truncated"},
        {"not RIFF", Patched(good, 0, "RIFX"), "not a RIFF/WAVE file"},
        {"the data chunk renamed LIST", Patched(good, 36, "LIST"), "no \"data\" chunk"},
        {"no format chunk", Patched(good, 12, "fmtx"), "no \"fmt \" chunk"},
        {"format chunk of 18 bytes", Patched(good, 16, Le32(18)).insert(36, 2, '\0'),
         "not plain PCM"},
        {"a chunk that claims more than the file", Patched(good, 16, Le32(0xFFFFFFF0u)),
         "no \"data\" chunk"},
        {"the format last and cut short",
         (good.substr(0, 12) + good.substr(36) + good.substr(12, 24)).substr(0, good.size() - 1),
         "truncated"},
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
        // A good file is read first, so the checks below also prove that a refused file discards
        // the sound held before.
        ASSERT_EQ(w.Read(FileOf(Wave(8000, 8, 1, 4))), 1);
        testing::internal::CaptureStderr();
        EXPECT_EQ(w.Read(FileOf(c.bytes), "x.wav"), 0);
        const std::string err = testing::internal::GetCapturedStderr();
        // The message has to name the file as well as the reason.
        EXPECT_NE(err.find("x.wav"), std::string::npos) << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        EXPECT_FALSE(w.Loaded());
        EXPECT_EQ(w.Size(), 0u);
    }
}

TEST(WaveData, WalksTheChunksEditorsWriteAroundTheSound) {
    using mkdata::WaveChunk;
    std::string pcm;
    // Multiplying by 7 gives 120 different byte values, so sound read from a shifted position
    // would not compare equal.
    for (int i = 0; i < 120; ++i) pcm += static_cast<char>(i * 7);
    // The nine bytes are a size of 5 and the text with its closing zero. With the eight letters
    // before them the chunk has 17 bytes, so a pad byte follows that the reader must step over.
    // The explicit length is needed because the literal contains zeros.
    const std::string info = "INFOISFT" + std::string("\x05\0\0\0edit\0", 9);  // odd: padded
    // The empty chunk checks that a size of 0 still moves the walk on past the chunk's own header.
    const struct {
        const char* what;
        std::vector<WaveChunk> extra;
    } layouts[] = {
        {"LIST of odd size", {{"LIST", info}}},
        {"fact, cue and LIST",
         {{"fact", std::string("\x3c\0\0\0", 4)}, {"cue ", std::string(28, '\1')}, {"LIST", info}}},
        {"an empty chunk", {{"junk", ""}}},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.what);
        WaveData w;
        ASSERT_EQ(w.Read(FileOf(mkdata::WaveFile(11025, 1, 16, pcm, layout.extra))), 1);
        EXPECT_EQ(w.header.Rate(), 11025u);
        ASSERT_EQ(w.Size(), pcm.size());
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(w.samples.get()), w.Size()), pcm);
    }

    // The sound first and its format after it, as some tools write them.
    std::string swapped = mkdata::WaveFile(8000, 2, 8, pcm);
    // The first 12 bytes are the RIFF header and the next 24 the whole format chunk, 8 of header
    // and 16 of fields. Everything from 36 on is the data chunk, whose 120 bytes need no padding.
    const std::string format = swapped.substr(12, 24), data = swapped.substr(36);
    swapped = swapped.substr(0, 12) + data + format;
    WaveData w;
    ASSERT_EQ(w.Read(FileOf(swapped)), 1);
    EXPECT_EQ(w.header.Channels(), 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(w.samples.get()), w.Size()), pcm);

    // A data chunk of odd size at the end of the file needs no pad byte after it.
    WaveData odd;
    // 44 bytes of header and 7 of sound make 51, so the cut removes whatever follows the last
    // sample.
    ASSERT_EQ(odd.Read(FileOf(mkdata::WaveFile(8000, 1, 8, pcm.substr(0, 7)).substr(0, 51))), 1);
    EXPECT_EQ(odd.Size(), 7u);
}

TEST(WaveData, MissingFileReadsAsNothing) {
    WaveData w;
    // Read takes a null file as a failure, which is why the result of fopen can be passed straight
    // to it further down.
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
        // The size matches only if the file is a plain header and its sound, with no other chunks.
        EXPECT_EQ(fs::file_size(data / "Sound" / name), kWaveHeaderSize + w.Size());
        ++effects;
    }
    EXPECT_EQ(effects, kEffectSoundCount);
    for (int n : {1, 2, 10, 42, 63}) {
        SCOPED_TRACE(n);
        WaveData w;
        // The voice clips are named H and a number, with no extension.
        const fs::path clip = data / "News" / ("H" + std::to_string(n));
        EXPECT_EQ(w.Read(std::fopen(clip.c_str(), "rb")), 1);
    }
    // PlayNewsVoice(43) is expected to silence channels without playing anything, and the sample
    // data accordingly has no such clip.
    EXPECT_FALSE(fs::exists(data / "News" / "H43"));
}

}  // namespace
