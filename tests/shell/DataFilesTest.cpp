// The settings file, the directories, OpenDataFile's rules and the line reader.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/Startup.h"
#include "harness/Harness.h"
#include "platform/NullPlatform.h"
#include "shell/DataFiles.h"

namespace {

// Reads from the stream's current position to its end and leaves closing to the caller. `c` is an
// int so that a 0xFF byte is not taken for EOF.
std::string ReadAll(std::FILE* f) {
    std::string out;
    for (int c; (c = std::fgetc(f)) != EOF;) out += static_cast<char>(c);
    return out;
}

// A data, video and user folder of their own; the writable answer forced back afterwards.
class DataDirs : public ::testing::Test {
protected:
    // Only the data and video folders are made here. The user folder is left out, so a test that
    // writes to it also shows that OpenDataFile creates what it needs.
    void SetUp() override {
        root = tmp.Path();
        data = root + "/data/";
        video = root + "/video/";
        user = root + "/user/";
        std::filesystem::create_directories(data);
        std::filesystem::create_directories(video);
        g_directories.Set(data.c_str(), video.c_str(), user.c_str());
    }
    // g_directories and g_iniFile are globals that outlive the fixture. Without this a later test
    // would start with paths into this test's temporary folder.
    void TearDown() override {
        ForceDirectoryWritable(WritableAnswer::System);
        g_directories.Set("", "", "");
        g_iniFile.Construct();
    }
    // ASSERT_TRUE returns from the function it stands in, so this helper has to be void. A failed
    // write is recorded, but the calling test goes on.
    void Put(const std::string& rel, const std::string& bytes) {
        ASSERT_TRUE(harness::WriteBytes(data + rel, bytes));
    }
    // A file that does not open gives "(null)", so one string comparison tells a refused open from
    // an empty file, which gives "".
    std::string Open(const char* name, const char* mode, int kind) {
        std::FILE* f = OpenDataFile(name, mode, kind);
        if (!f) return "(null)";
        std::string s = ReadAll(f);
        std::fclose(f);
        return s;
    }

    harness::TempDir tmp;
    // `root` has no separator at its end, the other three do. Tests therefore append "/name" to
    // `root` and a bare relative name to the others.
    std::string root, data, video, user;
};

TEST_F(DataDirs, FolderByKindAndSpelling) {
    // `onDisk` is the path created under the data folder; `name` and `kind` are what OpenDataFile
    // is asked for.
    struct Case {
        const char* onDisk;
        const char* name;
        int kind;
        bool opens;
    };
    // Kinds 1 to 6 stand for Fontes, characters, 3dscr, News, Sound and Save, matched without
    // regard to case. The row that asks for 9.wav with kind 7 while it lies in Sound shows that
    // the root is not searched downwards.
    const Case cases[] = {
        {"Sound/9.wav", "9.wav", 5, true},
        {"SOUND/9.WAV", "9.wav", 5, true},  // spelled otherwise on disk
        {"Sound/9.wav", "Sound\\9.wav", 0, true},
        {"9.wav", "9.wav", 7, true},  // any other kind is the root
        {"9.wav", "9.wav", -1, true},
        {"Sound/9.wav", "9.wav", 7, false},
        {"Fontes/T_Info00.dsc", "t_info00.DSC", 1, true},
        {"characters/a.bnk", "a.bnk", 2, true},
        {"3dscr/Phone.3ds", "phone.3ds", 3, true},
        {"News/12.wav", "12.wav", 4, true},
        {"Save/Game0.sav", "Game0.sav", 6, true},
        {"Sound/9.wav", "10.wav", 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.onDisk << " as " << c.name << " kind " << c.kind);
        // Each row needs an empty folder. The kind 7 row that expects no file would otherwise open
        // the 9.wav which the two rows before it put in the root.
        std::filesystem::remove_all(data);
        Put(c.onDisk, "nine");
        EXPECT_EQ(Open(c.name, "rb", c.kind), c.opens ? "nine" : "(null)");
    }
}

TEST_F(DataDirs, HostileNamesAreRefused) {
    Put("Sound/9.wav", "nine");
    // This file lies one level above the data folder, so "../secret" names something that exists.
    // A null result then comes from the refusal and not from a missing file.
    ASSERT_TRUE(harness::WriteBytes(root + "/secret", "secret"));
    // Names a file inside the data folder that does exist: an absolute path is refused even when
    // it leads to an allowed place.
    const std::string absolute = data + "Sound/9.wav";
    const std::string tooLong(1100, 'a');
    for (const char* name :
         {"../secret", "..\\secret", "Sound/../../secret", "x/..", "..", absolute.c_str(),
          "/etc/passwd", "\\etc\\passwd", "C:\\x.wav", "", tooLong.c_str()}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(OpenDataFile(name, "rb", 0), nullptr);
        // Writing is tried as well as reading, with the Save kind, since a write could otherwise
        // create a file outside the folder.
        EXPECT_EQ(OpenDataFile(name, "wb", 6), nullptr);
        EXPECT_EQ(OpenVideoFile(name), nullptr);
    }
    EXPECT_EQ(OpenDataFile(nullptr, "rb", 0), nullptr);
    EXPECT_EQ(OpenDataFile("Sound/9.wav", nullptr, 0), nullptr);
    // Dots inside a name are no way out.
    Put("a..b.txt", "dots");
    EXPECT_EQ(Open("a..b.txt", "rb", 0), "dots");
}

TEST_F(DataDirs, LongDataDirectoryFailsCleanly) {
    // The folder's name just fits; with a sub-folder and a name the path does not.
    const std::string deep = data + std::string(1021 - data.size(), 'd');
    // `deep` has 1021 characters and no separator at its end. Set adds one, which gives the 1022
    // checked below.
    g_directories.Set(deep.c_str(), video.c_str(), user.c_str());
    ASSERT_EQ(std::strlen(g_directories.dataDir), 1022u);
    // Kind 3 adds "3dscr/" and the name adds 60 letters: 1022 + 6 + 60 = 1088 characters. The open
    // has to give null instead of using a path cut short.
    EXPECT_EQ(OpenDataFile(std::string(60, 'n').c_str(), "rb", 3), nullptr);
    // The answer is forced because `deep` was never created. With Yes the write is aimed at the
    // long data directory and not diverted to the user directory.
    ForceDirectoryWritable(WritableAnswer::Yes);
    EXPECT_EQ(OpenDataFile(std::string(60, 'n').c_str(), "wb", 3), nullptr);
}

TEST_F(DataDirs, SettingsNameTheDirectories) {
    Put("Sound/9.wav", "nine");
    ASSERT_TRUE(harness::WriteBytes(video + "LOGO.MPG", "logo"));
    // The folders as a Windows user writes them: backslashes, one at the end.
    std::string dataWin = data.substr(0, data.size() - 1) + "\\";
    // The opposite case to `dataWin`: no separator at all. Load has to bring both spellings to a
    // path that ends in one forward slash.
    std::string videoNoSep = video.substr(0, video.size() - 1);
    const std::string ini = root + "/larkmoor.ini";
    // EDirectory names the data folder and Video the video folder. Temp is an extra key that must
    // not disturb the two.
    ASSERT_TRUE(harness::WriteBytes(ini, "[GAME]\r\nTemp=x\r\nEDirectory=" + dataWin +
                                             "\r\nVideo=" + videoNoSep + "\r\n"));
    // The path has to be set before Load, which takes both folders from g_iniFile.
    g_iniFile.SetPath(ini.c_str());
    g_directories.Load();
    EXPECT_STREQ(g_directories.dataDir, data.c_str());
    EXPECT_STREQ(g_directories.videoDir, video.c_str());
    EXPECT_EQ(Open("9.wav", "rb", 5), "nine");

    std::FILE* f = OpenVideoFile("logo.mpg");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ReadAll(f), "logo");
    std::fclose(f);
    char path[1024];
    // The path comes back with the spelling found on disk, LOGO.MPG, not the one asked for. A
    // buffer too small for the path and a file that does not exist both give false.
    ASSERT_TRUE(GetVideoPath("logo.mpg", path, sizeof path));
    EXPECT_EQ(std::string(path), video + "LOGO.MPG");
    EXPECT_FALSE(GetVideoPath("logo.mpg", path, 10));
    EXPECT_FALSE(GetVideoPath("intro.mpg", path, sizeof path));
}

TEST(IniFile, Values) {
    struct Case {
        const char* name;
        std::string text;
        const char* want;
    };
    // Only keys under [GAME] count, and section and key names match in any case. Blanks around a
    // value and quotes about it are removed, while blanks inside it stay. Whatever cannot be found
    // reads as an empty string, the same as a key with nothing after its equals sign.
    const Case cases[] = {
        {"plain", "[GAME]\nEDirectory=abc\n", "abc"},
        {"any case, blanks, CR LF", "[ game ]\r\n  edirectory =  a b  \r\n", "a b"},
        {"other sections",
         "[OTHER]\nEDirectory=x\n[GAME]\nVideo=v\nEDirectory=y\n[X]\nEDirectory=z\n", "y"},
        {"comments and quotes", "; EDirectory=c\n[GAME]\n;EDirectory=x\nEDirectory=\"q u\"\n",
         "q u"},
        {"no section", "EDirectory=x\n", ""},
        {"byte-order mark", "\xEF\xBB\xBF[GAME]\nEDirectory=bom", "bom"},
        {"missing key", "[GAME]\nVideo=v\n", ""},
        {"empty value", "[GAME]\nEDirectory=\n", ""},
        {"no equals", "[GAME]\nEDirectory\n", ""},
    };
    harness::TempDir tmp;
    const std::string path = tmp.Path() + "/larkmoor.ini";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(harness::WriteBytes(path, c.text));
        g_iniFile.SetPath(path.c_str());
        EXPECT_STREQ(g_iniFile.GetValue("EDirectory"), c.want);
    }
    // A value longer than the buffer is cut to it.
    ASSERT_TRUE(harness::WriteBytes(path, "[GAME]\nEDirectory=" + std::string(600, 'v') + "\n"));
    // kValueSize includes the terminating zero, so of the 600 letters kValueSize - 1 remain.
    EXPECT_EQ(std::strlen(g_iniFile.GetValue("EDirectory")), size_t{IniFile::kValueSize - 1});
    // A settings file that does not exist behaves like a missing key: an empty value, no failure.
    g_iniFile.SetPath((tmp.Path() + "/missing.ini").c_str());
    EXPECT_STREQ(g_iniFile.GetValue("EDirectory"), "");
    g_iniFile.Construct();
}

// Runs `body` in `dir` with XDG_CONFIG_HOME set to `config`, then puts both back.
template <typename Body>
void InDirWithConfig(const std::string& dir, const std::string& config, Body body) {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // The text is copied because the setenv below may invalidate the pointer getenv returned.
    // After that `old` serves only to tell whether the variable was set.
    const std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    body();
    ASSERT_EQ(chdir(cwd), 0);
    // A variable that was not set before is removed again; setting it to "" would leave a
    // different environment behind.
    if (old) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
}

TEST(IniFile, CurrentDirectoryThenConfigHome) {
    harness::TempDir tmp;
    const std::string here = tmp.Path() + "/here", config = tmp.Path() + "/config";
    std::filesystem::create_directories(here);
    ASSERT_TRUE(
        harness::WriteBytes(config + "/larkmoor/larkmoor.ini", "[GAME]\nVideo=from config\n"));
    // `here` is still empty on this first run, so the file under the config home is the one found.
    // The second run adds a file to `here`, spelled Larkmoor.INI, and that one wins although the
    // other still exists.
    InDirWithConfig(here, config, [] {
        // Construct has to run inside the body, because the choice of file depends on the current
        // directory and XDG_CONFIG_HOME at that moment.
        g_iniFile.Construct();
        EXPECT_STREQ(g_iniFile.GetValue("Video"), "from config");
    });
    ASSERT_TRUE(harness::WriteBytes(here + "/Larkmoor.INI", "[GAME]\nVideo=from here\n"));
    InDirWithConfig(here, config, [] {
        g_iniFile.Construct();
        EXPECT_STREQ(g_iniFile.GetValue("Video"), "from here");
    });
    g_iniFile.Construct();
}

TEST(Startup, TheGameRunFromTheSampleFindsItsData) {
    plat::NullPlatform platform;
    plat::SetCurrent(&platform);
    harness::TempDir tmp;
    // The temporary folder serves as an empty config home, so a settings file of the user running
    // the tests cannot affect the result.
    InDirWithConfig(LARKMOOR_SAMPLE_DIR, tmp.Path(), [] {
        startup::ConstructGlobals();
        EXPECT_EQ(std::string(g_directories.dataDir), std::string(LARKMOOR_SAMPLE_DIR) + "/data/");
        EXPECT_EQ(std::string(g_directories.videoDir),
                  std::string(LARKMOOR_SAMPLE_DIR) + "/video/");
        std::FILE* f = OpenDataFile("Loading.tga", "rb", 0);
        EXPECT_NE(f, nullptr);
        if (f) std::fclose(f);
        startup::DestroyGlobals();
    });
    // `platform` is a local object, so the global pointer to it has to be cleared before the test
    // returns.
    plat::SetCurrent(nullptr);
    g_directories.Set("", "", "");
    g_iniFile.Construct();
}

TEST_F(DataDirs, ReadOnlyDataWritesToTheUserDirectory) {
    Put("sound.src", "old");
    ForceDirectoryWritable(WritableAnswer::No);

    std::FILE* w = OpenDataFile("sound.src", "wb", 0);
    ASSERT_NE(w, nullptr);
    std::fputs("new", w);
    std::fclose(w);
    EXPECT_EQ(harness::ReadBytes(user + "sound.src"), "new");
    EXPECT_EQ(harness::ReadBytes(data + "sound.src"), "old");
    // The data directory still holds "old", yet the read gives "new": while the data directory is
    // not writable, a copy in the user directory goes first.
    EXPECT_EQ(Open("sound.src", "rb", 0), "new");

    // A save slot: the folder is made under the user directory.
    w = OpenDataFile("Game3.sav", "wb", 6);
    ASSERT_NE(w, nullptr);
    std::fputs("slot", w);
    std::fclose(w);
    EXPECT_EQ(Open("game3.SAV", "rb", 6), "slot");
    EXPECT_FALSE(std::filesystem::exists(data + "Save/Game3.sav"));

    // Appending starts from the data directory's copy.
    Put("log.txt", "one ");
    w = OpenDataFile("log.txt", "ab", 0);
    ASSERT_NE(w, nullptr);
    std::fputs("two", w);
    std::fclose(w);
    // Without the copy made before appending, the user directory's file would hold just "two" and
    // hide the data directory's "one ".
    EXPECT_EQ(Open("log.txt", "rb", 0), "one two");
    EXPECT_EQ(harness::ReadBytes(data + "log.txt"), "one ");

    // Files only in the data directory are still read from there.
    Put("only.src", "data");
    EXPECT_EQ(Open("only.src", "rb", 0), "data");

    // Writable again: the data directory is read and written.
    ForceDirectoryWritable(WritableAnswer::Yes);
    // The user directory's "new" still exists here but is passed over once the data directory
    // counts as writable.
    EXPECT_EQ(Open("sound.src", "rb", 0), "old");
    w = OpenDataFile("SOUND.SRC", "wb", 0);
    ASSERT_NE(w, nullptr);
    std::fputs("beside", w);
    std::fclose(w);
    EXPECT_EQ(harness::ReadBytes(data + "sound.src"), "beside");  // the existing spelling
}

TEST_F(DataDirs, WritableAsTheSystemSaysUnlessForced) {
    const std::string locked = root + "/locked";
    std::filesystem::create_directories(locked);
    EXPECT_TRUE(IsDirectoryWritable(data.c_str()));
    ForceDirectoryWritable(WritableAnswer::No);
    EXPECT_FALSE(IsDirectoryWritable(data.c_str()));
    ForceDirectoryWritable(WritableAnswer::System);
    // Root is not held back by permission bits, so the check on `locked` would fail. GTEST_SKIP
    // leaves the test at once, which is why the checks that hold for root too stand before it.
    if (geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
    chmod(locked.c_str(), 0555);
    EXPECT_FALSE(IsDirectoryWritable(locked.c_str()));
    chmod(locked.c_str(), 0755);
}

TEST_F(DataDirs, ReadLine) {
    // `bytes` is the value ReadLine returns, `text` what it leaves in the buffer. A return of 0
    // means an empty line as well as the end of the file.
    struct Read {
        int bytes;
        std::string text;
    };
    struct Case {
        const char* name;
        // In the byte 255 row the literal is split after \xFF, since the hex escape would
        // otherwise take in the "cd" that follows.
        std::string file;
        // "rb" keeps the CR before an LF, so "abc\r\n" reads as 4 bytes; "r" drops it and reads 3.
        // A CR with no LF behind it stays in text mode too.
        const char* mode;
        // The size includes the terminating zero: a buffer of 4 holds "abc", a buffer of 1 only
        // the empty string.
        int bufferSize;
        std::vector<Read> reads;
    };
    // clang-format off
    const Case cases[] = {
        {"CR LF in bytes", "abc\r\n", "rb", 64, {{4, "abc\r"}, {0, ""}}},
        {"CR LF in text", "abc\r\n", "r", 64, {{3, "abc"}, {0, ""}}},
        {"lone CR in text", "a\rb\r\r\nc", "r", 64, {{4, "a\rb\r"}, {1, "c"}}},
        {"byte 255 ends a line", "ab\xFF" "cd\n", "rb", 64, {{2, "ab"}, {2, "cd"}, {0, ""}}},
        {"last line without LF", "one\ntwo", "rb", 64, {{3, "one"}, {3, "two"}, {0, ""}}},
        {"empty lines", "\n\nx\n", "rb", 64, {{0, ""}, {0, ""}, {1, "x"}, {0, ""}}},
        {"empty file", "", "rb", 64, {{0, ""}, {0, ""}}},
        // A longer line is cut to the buffer and the rest of it skipped.
        {"long line", "abcdefgh\nxy\n", "rb", 4, {{3, "abc"}, {2, "xy"}}},
        {"buffer of one", "abc\nd\n", "rb", 1, {{0, ""}, {0, ""}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put("t.src", c.file);
        std::FILE* f = OpenDataFile("t.src", c.mode, 0);
        ASSERT_NE(f, nullptr);
        // The reads share one stream, so a wrong position after one line shows in the next. After
        // "abc" from the long line, "xy" follows only if "defgh" was skipped.
        for (const Read& r : c.reads) {
            char buf[80];
            // The fill makes a write past the end visible. `buf` is larger than the largest size
            // in the table, 64, so the byte checked behind it is still inside the array.
            std::memset(buf, '#', sizeof buf);
            EXPECT_EQ(ReadLine(f, buf, c.bufferSize), r.bytes);
            EXPECT_EQ(std::string(buf), r.text);
            EXPECT_EQ(buf[c.bufferSize], '#');  // nothing past the buffer
        }
        std::fclose(f);
    }
    EXPECT_EQ(ReadLine(nullptr, nullptr, 0), 0);
}

TEST_F(DataDirs, TextModeRewinds) {
    Put("t.src", "ab\r\ncd\r\n");
    std::FILE* f = OpenDataFile("t.src", "r", 0);
    ASSERT_NE(f, nullptr);
    char buf[16];
    ReadLine(f, buf, sizeof buf);
    // The position counts translated bytes: "ab" and one LF make 3, although the line takes 4
    // bytes on disk.
    EXPECT_EQ(std::ftell(f), 3);
    // Going back has to restart the translated text as well, so the second pass again gives lines
    // without CR.
    std::rewind(f);
    EXPECT_EQ(ReadAll(f), "ab\ncd\n");
    std::fclose(f);
}

}  // namespace
