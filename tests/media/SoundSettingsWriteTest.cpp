// The sound settings written: their bytes, and a replacement that never leaves half a file,
// wherever the data directory lets the game write.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "harness/Harness.h"
#include "media/SoundSettings.h"
#include "shell/DataFiles.h"

namespace {

namespace fs = std::filesystem;

class SoundSettingsWrite : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(Data());
        g_directories.Set((Data() + "/").c_str(), "", (User() + "/").c_str());
        ForceDirectoryWritable(WritableAnswer::Yes);
    }
    void TearDown() override { ForceDirectoryWritable(WritableAnswer::System); }
    std::string Data() const { return tmp.Path() + "/data"; }
    std::string User() const { return tmp.Path() + "/user"; }
    // The regular files of a folder, links followed.
    static int FilesIn(const std::string& dir) {
        std::error_code ec;
        int n = 0;
        for (const auto& e : fs::directory_iterator(dir, ec)) n += e.is_regular_file();
        return n;
    }
    harness::TempDir tmp;
};

SoundSettings Settings(i32 effects, i32 music, i32 scroll) {
    SoundSettings s;
    s.effectsVolume = effects;
    s.musicVolume = music;
    s.scrollOption = scroll;
    return s;
}

TEST_F(SoundSettingsWrite, WritesThreeLittleEndianWordsThatReadBack) {
    const struct {
        SoundSettings s;
        std::string bytes;
    } kCases[] = {
        {Settings(-2000, -3400, 0),
         std::string("\x30\xF8\xFF\xFF\xB8\xF2\xFF\xFF\x00\x00\x00\x00", 12)},
        {Settings(-4000, 0, 2),
         std::string("\x60\xF0\xFF\xFF\x00\x00\x00\x00\x02\x00\x00\x00", 12)},
        {Settings(0, -4000, 1),
         std::string("\x00\x00\x00\x00\x60\xF0\xFF\xFF\x01\x00\x00\x00", 12)},
    };
    for (const auto& c : kCases) {
        ASSERT_TRUE(WriteSoundSettings(c.s));
        EXPECT_EQ(harness::ReadBytes(Data() + "/sound.src"), c.bytes);
        const SoundSettings back = ReadSoundSettings();
        EXPECT_EQ(back.effectsVolume, c.s.effectsVolume);
        EXPECT_EQ(back.musicVolume, c.s.musicVolume);
        EXPECT_EQ(back.scrollOption, c.s.scrollOption);
    }
    EXPECT_EQ(FilesIn(Data()), 1);  // no temporary file stays behind
}

TEST_F(SoundSettingsWrite, AReadOnlyDataDirectoryGetsItInTheUserDirectory) {
    ASSERT_TRUE(harness::WriteBytes(Data() + "/sound.src", std::string(12, '\0')));
    ForceDirectoryWritable(WritableAnswer::No);
    ASSERT_TRUE(WriteSoundSettings(Settings(-100, -200, 2)));
    EXPECT_EQ(harness::ReadBytes(Data() + "/sound.src"), std::string(12, '\0'));
    EXPECT_EQ(harness::ReadBytes(User() + "/sound.src").size(), 12u);
    EXPECT_EQ(ReadSoundSettings().musicVolume, -200);  // the user's copy is read first
}

TEST_F(SoundSettingsWrite, AFolderThatCannotBeWrittenKeepsTheOldFile) {
    const std::string old("\x30\xF8\xFF\xFF\xB8\xF2\xFF\xFF\x01\x00\x00\x00", 12);
    ASSERT_TRUE(harness::WriteBytes(Data() + "/sound.src", old));
    // The user directory would lie inside a file, so nothing can be made there.
    ASSERT_TRUE(harness::WriteBytes(tmp.Path() + "/file", "x"));
    g_directories.Set((Data() + "/").c_str(), "", (tmp.Path() + "/file/user/").c_str());
    ForceDirectoryWritable(WritableAnswer::No);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(WriteSoundSettings(Settings(0, 0, 0)));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("sound.src"), std::string::npos);
    EXPECT_EQ(harness::ReadBytes(Data() + "/sound.src"), old);
    EXPECT_EQ(ReadSoundSettings().scrollOption, 1);

    // Nor can a file be put where a folder stands.
    ForceDirectoryWritable(WritableAnswer::Yes);
    fs::remove(Data() + "/sound.src");
    fs::create_directories(Data() + "/sound.src/inside");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(WriteSoundSettings(Settings(0, 0, 0)));
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(fs::is_directory(Data() + "/sound.src/inside"));
    EXPECT_EQ(FilesIn(Data()), 0);  // the temporary file is gone again
}

TEST_F(SoundSettingsWrite, AStaleTemporaryFileNeitherReplacesNorSpoilsTheRead) {
    const std::string good("\x60\xF0\xFF\xFF\x00\x00\x00\x00\x02\x00\x00\x00", 12);
    ASSERT_TRUE(harness::WriteBytes(Data() + "/sound.src", good));
    // What a run that stopped half-way may have left, and a link planted in the folder.
    for (const char* stale : {"sound.src.tmp", "sound.src.AAAAAA", "sound.src~"})
        ASSERT_TRUE(harness::WriteBytes(Data() + "/" + stale, "\x01\x02"));
    const std::string outside = tmp.Path() + "/outside";
    ASSERT_TRUE(harness::WriteBytes(outside, "keep"));
    fs::create_symlink(outside, Data() + "/sound.src.XXXXXX");

    EXPECT_EQ(ReadSoundSettings().effectsVolume, -4000);
    ASSERT_TRUE(WriteSoundSettings(Settings(-600, -3400, 0)));
    EXPECT_EQ(ReadSoundSettings().effectsVolume, -600);
    EXPECT_EQ(harness::ReadBytes(Data() + "/sound.src.tmp"), "\x01\x02");
    EXPECT_EQ(harness::ReadBytes(outside), "keep");
    EXPECT_EQ(FilesIn(Data()), 5);  // the three stale files, the link and sound.src
}

}  // namespace
