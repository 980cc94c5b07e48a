// The loading screen on the sample data and on data sets that differ in one file each, and the
// sound settings it reads.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "screens/ScreenFixture.h"
#include "media/SoundSample.h"
#include "media/SoundSettings.h"
#include "screens/lobby/RezoSetupScreen.h"
#include "screens/GameScreens.h"
#include "shell/Application.h"
#include "sim/core/NewGame.h"
#include "ui/TextFormats.h"
#include "ui/TextLabel.h"

namespace {

// Remembers the order in which the screens of a table read their texts.
std::vector<int> g_reads;
class Recorder final : public Screen {
public:
    explicit Recorder(int n) : n_(n) {}
    void LoadTexts() override { g_reads.push_back(n_); }

private:
    int n_;
};

class LoadingTest : public ::testing::Test {
protected:
    // Launch already passes through the loading screen once, so a test body starts with the sample
    // texts in place. A test that wants to see a fresh read has to clear them first, as LoadFrom
    // does.
    void SetUp() override { ASSERT_TRUE(h.Launch()); }

    // Loading once more from the copy, from the start-up's values.
    void LoadFrom(const screenfix::DataCopy& copy) {
        copy.Use();
        ResetTextFormats();
        SetDateOrder(1, 2, 3, '-');  // unlike every file here, so a read shows
        // Wipes the names that Launch read, so an entry that is empty after the load shows that
        // the file had no line for it.
        std::memset(g_taskNames, 0, sizeof g_taskNames);
        // The whole load runs inside SwitchScreen, with no frame to wait for, so capturing around
        // that one call gives the messages of this load alone.
        testing::internal::CaptureStderr();
        g_app.SwitchScreen(&g_loadingScreen, false);
        err = testing::internal::GetCapturedStderr();
    }
    harness::GameHarness h;
    // What the last LoadFrom wrote to stderr; each call replaces it.
    std::string err;
};

TEST_F(LoadingTest, TheSampleDataLoadsEverySharedTextAndTheSoundDefaults) {
    // Launch went through the loading screen on the sample data, which has no sound settings.
    EXPECT_EQ(h.CurrentScreen(), &g_rezoSetupScreen);
    EXPECT_EQ(g_numberFormatChars.groupSeparator, ',');
    EXPECT_EQ(g_numberFormatChars.currencySign, '$');
    EXPECT_STREQ(g_monthNames[0], "Jan");
    EXPECT_STREQ(g_monthNames[11], "Dec");
    EXPECT_STREQ(g_taskNames[0], "Research\r");  // the carriage return stays
    EXPECT_STREQ(g_taskNames[32], "Open-space desk A\r");
    EXPECT_STREQ(g_deskHelpLines[0], "Office: hire your staff and furnish the premises");
    // These are the same values that the "missing" row of SoundSettingsOfEveryShape expects.
    EXPECT_EQ(g_effectsVolume, -600);
    EXPECT_EQ(g_musicVolume, -3400);
    EXPECT_EQ(g_scrollSpeed, 0);
}

// Puts three recorders in place of the loading screen's own table and enters it directly, without
// running a frame. The picture, the reads and the move to the next screen must all happen within
// SwitchScreen.
TEST_F(LoadingTest, EnterShowsThePictureTwiceReadsTheTableInOrderAndGoesOn) {
    Recorder a(1), b(2), c(3);
    Screen* const table[] = {&a, &b, &c};
    // g_loadingScreen is a global that outlives this test, while the table and its recorders are
    // locals. The old pointer and count are kept so that they can be put back before the locals
    // go.
    Screen* const* const kept = g_loadingScreen.textScreens;
    const int keptCount = g_loadingScreen.textScreenCount;
    g_loadingScreen.textScreens = table;
    g_loadingScreen.textScreenCount = 3;
    g_reads.clear();
    // Launch has presented frames already, so the test compares the count before and after.
    const int presents = h.platform.presentCount;
    g_app.SwitchScreen(&g_loadingScreen, false);
    g_loadingScreen.textScreens = kept;
    g_loadingScreen.textScreenCount = keptCount;

    EXPECT_EQ(g_reads, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(h.platform.presentCount - presents, 2);
    // The network set-up sits in the bottom layer with nothing above it, so it has taken the
    // loading screen's place instead of being stacked on it.
    EXPECT_EQ(g_app.layers[0], &g_rezoSetupScreen);
    EXPECT_EQ(g_app.layers[1], nullptr);
}

TEST_F(LoadingTest, ShortLongAndMissingTextFiles) {
    screenfix::DataCopy copy;
    // Five names fill entries 0 to 4. The entries from 5 on must come out empty, although Launch
    // had filled them from the sample file.
    copy.Write("pda.src", "Jan\r\nFeb\r\nMar\r\nApr\r\nMay\r\n");
    // The 150-character line is cut to 99 characters, and its rest, carriage return included, is
    // dropped. It must not spill into the next entry: "third" still lands at index 2.
    copy.Write("taches.src", "first\r\n" + std::string(150, 't') + "\r\nthird\r\n");
    copy.Write("date.src", "3\r\n2\r\n1\r\n/\r\n");
    copy.Remove("conv.src");
    std::strcpy(g_taskNames[5], "kept");
    LoadFrom(copy);

    EXPECT_STREQ(g_monthNames[4], "May");
    for (int m = 5; m < kMonthCount; ++m) EXPECT_STREQ(g_monthNames[m], "") << m;
    EXPECT_STREQ(g_taskNames[0], "first\r");
    EXPECT_EQ(std::string(g_taskNames[1]), std::string(99, 't'));
    EXPECT_STREQ(g_taskNames[2], "third\r");
    EXPECT_STREQ(g_taskNames[3], "");
    TextLabel date;
    // The month counts from zero, so 1 is "Feb". The expected text joins two files: the order and
    // the slash come from "date.src", the month's name from the shortened "pda.src".
    date.SetDate(5, 1, 2003);
    EXPECT_STREQ(date.text, "05/Feb/2003");
    // Without "conv.src" the amounts keep their separators, and loading goes on.
    EXPECT_EQ(g_numberFormatChars.groupSeparator, ',');
    EXPECT_NE(err.find("conv.src"), std::string::npos);
    EXPECT_EQ(h.CurrentScreen(), &g_rezoSetupScreen);

    copy.Remove("taches.src");
    // From here ReadTaskNames is called directly, because LoadFrom would wipe the marker. With the
    // file gone it returns false, names the file and leaves the names as they were.
    std::strcpy(g_taskNames[7], "kept");
    copy.Use();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ReadTaskNames());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("taches.src"), std::string::npos);
    EXPECT_STREQ(g_taskNames[7], "kept");
}

TEST_F(LoadingTest, AnEmptyOrCutPictureIsNamedOnceAndLoadingGoesOn) {
    const std::string whole =
        harness::ReadBytes(std::string(LARKMOOR_SAMPLE_DIR) + "/data/Loading.tga");
    // Over 1000 bytes, the half is at least 500 bytes long, so the three cuts below really differ:
    // nothing, 18 bytes (the length of a TGA header) and a picture that breaks off midway.
    ASSERT_GT(whole.size(), 1000u);
    for (const std::string& bytes :
         {std::string(), whole.substr(0, 18), whole.substr(0, whole.size() / 2)}) {
        SCOPED_TRACE(bytes.size());
        screenfix::DataCopy copy;
        copy.Write("Loading.tga", bytes);
        LoadFrom(copy);
        ASSERT_NE(err.find("Loading.tga"), std::string::npos) << err;
        // The first and the last match are the same, so the name appears exactly once. The
        // assertion before it is needed because both searches would also agree if the name were
        // absent.
        EXPECT_EQ(err.find("Loading.tga"), err.rfind("Loading.tga")) << err;
        EXPECT_EQ(h.CurrentScreen(), &g_rezoSetupScreen);
    }
}

// Four bytes, lowest first. Going through u32 keeps the shifts well defined for negative values:
// -100 is 0xffffff9c and becomes 9c ff ff ff.
std::string Le32(i32 v) {
    const u32 u = static_cast<u32>(v);
    return std::string{static_cast<char>(u & 0xff), static_cast<char>((u >> 8) & 0xff),
                       static_cast<char>((u >> 16) & 0xff), static_cast<char>(u >> 24)};
}
// The 12-byte layout of "sound.src": effects volume, music volume, scroll speed, with nothing
// before or between them.
std::string Settings(i32 effects, i32 music, i32 scroll) {
    return Le32(effects) + Le32(music) + Le32(scroll);
}

TEST_F(LoadingTest, SoundSettingsOfEveryShape) {
    struct Case {
        const char* what;
        bool present;
        std::string bytes;
        i32 effects, music, scroll;
        int lines;  // naming "sound.src"
    };
    // Under 12 bytes nothing is taken from the file and the defaults stand, with one message
    // unless the file is missing. Bytes past the twelfth are ignored. Volumes are limited to
    // -4000..0, a scroll speed outside 0..2 becomes 0, and each value corrected adds one message,
    // so "the extremes" gives two.
    const Case cases[] = {
        {"missing", false, "", -600, -3400, 0, 0},
        {"empty", true, "", -600, -3400, 0, 1},
        {"5 bytes", true, std::string(5, '\x01'), -600, -3400, 0, 1},
        {"11 bytes", true, Settings(-100, -200, 1).substr(0, 11), -600, -3400, 0, 1},
        {"12 bytes", true, Settings(-100, -200, 1), -100, -200, 1, 0},
        {"16 bytes", true, Settings(-4000, 0, 2) + Le32(99), -4000, 0, 2, 0},
        {"too quiet", true, Settings(-4001, -100, 0), -4000, -100, 0, 1},
        {"too loud", true, Settings(-100, 1, 0), -100, 0, 0, 1},
        {"the extremes", true, Settings(INT32_MIN, INT32_MAX, 0), -4000, 0, 0, 2},
        {"scroll -1", true, Settings(-100, -100, -1), -100, -100, 0, 1},
        {"scroll 3", true, Settings(-100, -100, 3), -100, -100, 0, 1},
    };
    screenfix::DataCopy copy;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.present) copy.Write("sound.src", c.bytes);
        else copy.Remove("sound.src");
        // Starts from a valid speed other than the default, so a row that expects 0 shows that the
        // load really set it.
        g_scrollSpeed = 2;
        LoadFrom(copy);
        EXPECT_EQ(g_effectsVolume, c.effects);
        EXPECT_EQ(g_musicVolume, c.music);
        EXPECT_EQ(g_scrollSpeed, c.scroll);
        int lines = 0;
        // Counts the messages by the file's name, searching on from one character past each match.
        for (size_t at = err.find("sound.src"); at != std::string::npos;
             at = err.find("sound.src", at + 1))
            ++lines;
        EXPECT_EQ(lines, c.lines) << err;
    }
}

}  // namespace
