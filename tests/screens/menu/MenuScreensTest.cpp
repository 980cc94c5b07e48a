// The main menu and the screens it leads to, in a running game through the real mouse dispatch:
// which items answer on which machine and after the end of the game, the menu drawing, the
// options with the sound settings they write, the game over by reason, and the credits.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "screens/ScreenFixture.h"
#include "media/EffectSounds.h"
#include "media/SoundSample.h"
#include "screens/GameScreens.h"
#include "shell/Application.h"
#include "shell/EventQueue.h"
#include "shell/SurfaceImage.h"
#include "sim/company/Company.h"
#include "sim/core/Game.h"
#include "sim/core/NewGame.h"
#include "sim/product/Product.h"
#include "ui/TitleBanks.h"

namespace {

using screenfix::Pixel;

// A play is matched by voice and byte count, so two effects of equal length would count as the
// same. An unknown file has a negative slot, which is tested before the array is indexed.
bool PlayedEffect(const plat::NullAudio& audio, int voice, const char* file) {
    const int slot = EffectSlotOf(file);
    for (const auto& p : audio.plays)
        if (p.voice == voice && slot >= 0 && p.bytes == g_effectSounds[slot].Size()) return true;
    return false;
}

// Takes the label's own length instead of reading up to a terminator; a label without text gives
// an empty string.
std::string TextOf(const TextLabel& l) {
    return l.text ? std::string(l.text, l.length) : std::string();
}

// Each byte prints as two digits and a space, which with the terminator fills the four characters
// exactly. The unsigned loop variable matters: a signed F8 would widen to FFFFFFF8 and be cut. The
// last space is dropped.
std::string Hex(const std::string& bytes) {
    std::string out;
    char b[4];
    for (unsigned char c : bytes) {
        std::snprintf(b, sizeof b, "%02X ", c);
        out += b;
    }
    if (!out.empty()) out.pop_back();
    return out;
}

// One running game for the suite, each test on a data copy of its own (writes land there, and
// voice clips are told apart by their length).
class MenuTest : public ::testing::Test {
protected:
    // The game and its globals live on from test to test, so a test that changes a global SetUp
    // does not reset must put it back itself.
    static void SetUpTestSuite() {
        game = std::make_unique<harness::GameHarness>();
        ASSERT_TRUE(game->Launch());
        game->StartGame(0, 2);
    }
    static void TearDownTestSuite() { game.reset(); }
    void SetUp() override {
        // If an earlier test ended the program, no later one can use the shared game, so it stops
        // here.
        ASSERT_FALSE(h().Quit());
        // The directory counts as writable whatever the machine says, so the settings file lands
        // in this test's copy. TearDown hands the answer back to the system.
        ForceDirectoryWritable(WritableAnswer::Yes);
        copy.DistinctVoices();
        copy.Use();
        g_isHost = 1;
        g_gameOver = 0;
        // This volume is level 15 on the options gauge: (-3400 + 4000) / 40 = 15.
        g_musicVolume = -3400;
        g_effectsVolume = -600;
        g_scrollSpeed = 0;
        g_game.speedIndex = 1;
        g_creditsPage = 0;
        // Read again from this test's copy, because the texts are global and an earlier test may
        // have loaded a shorter file.
        g_creditsScreen.LoadTexts();
        h().MoveMouse(100, 100);
        Open(&g_mainMenuScreen);
    }
    void TearDown() override { ForceDirectoryWritable(WritableAnswer::System); }

    harness::GameHarness& h() { return *game; }
    // The plays are cleared after the first frame, so sounds made on entering do not count. A test
    // that wants those sounds must switch screens itself.
    void Open(Screen* s) {
        g_app.SwitchScreen(s, true);
        h().RunFrames(1, 0);
        h().audio.plays.clear();
    }
    // There, and its events delivered (the first frame enters, the next is over), with no
    // time passing.
    void MoveTo(int x, int y) {
        h().MoveMouse(x, y);
        h().RunFrames(5, 0);
    }
    void ClickAt(int x, int y) {
        h().Click(x, y);
        h().RunFrames(2, 0);
    }
    // The raw bytes of the settings file, or an empty string when none was written.
    std::string SoundFile() const { return harness::ReadBytes(copy.Data() + "/sound.src"); }

    static inline std::unique_ptr<harness::GameHarness> game;
    screenfix::DataCopy copy;
};

// ---- The main menu.

struct MenuCase {
    const char* what;
    i32 host, gameOver;
    int x, y;      // a point of the item
    int item;      // 0-based
    bool dimmed;   // its text is drawn as an item not offered
    bool lights;   // takes the lit font while pointed at
    Screen* next;  // after a click; null: the menu stays
};

TEST_F(MenuTest, EachItemAnswersOnlyWhereItMay) {
    const MenuCase kCases[] = {
        {"the desk, hosting", 1, 0, 400, 260, 1, false, true, &g_virtualDeskScreen},
        {"the desk after the end", 1, 1, 400, 260, 1, true, false, nullptr},
        {"the desk, joined", 0, 0, 400, 260, 1, false, true, &g_virtualDeskScreen},
        {"options, hosting", 1, 0, 400, 420, 5, false, true, &g_menuConfigScreen},
        {"options, joined", 0, 0, 400, 420, 5, true, false, nullptr},
        {"options after the end", 1, 1, 400, 420, 5, false, true, &g_menuConfigScreen},
        {"credits, joined", 0, 0, 400, 455, 6, false, true, &g_creditsScreen},
        {"credits after the end", 1, 1, 400, 455, 6, false, true, &g_creditsScreen},
        {"the first item", 1, 0, 400, 225, 0, true, false, nullptr},
        {"the fifth item", 1, 0, 400, 380, 4, true, false, nullptr},
    };
    for (const MenuCase& c : kCases) {
        SCOPED_TRACE(c.what);
        // Both flags are set before the menu is opened, so that it is entered with them.
        g_isHost = c.host;
        g_gameOver = c.gameOver;
        Open(&g_mainMenuScreen);
        EXPECT_EQ(g_mainMenuScreen.texts[c.item].shown, kShown);
        EXPECT_EQ(g_mainMenuScreen.texts[c.item].state == kStateDisabled, c.dimmed);
        g_gameOver = c.gameOver;  // the desk's checks clear it on the way back
        MoveTo(c.x, c.y);
        // Bank 2 is the lit font and bank 1 the plain one. An item that is not offered keeps bank
        // 1 even under the pointer.
        EXPECT_EQ(g_mainMenuScreen.texts[c.item].font, GetTitleBank(c.lights ? 2 : 1));
        ClickAt(c.x, c.y);
        EXPECT_EQ(h().CurrentScreen(), c.next ? c.next : &g_mainMenuScreen);
        // The click sound, "3.wav" on voice 4, is heard only when the click leads somewhere.
        EXPECT_EQ(PlayedEffect(h().audio, 4, "3.wav"), c.next != nullptr);
        MoveTo(100, 100);
        if (!c.next) {
            EXPECT_EQ(g_mainMenuScreen.texts[c.item].font, GetTitleBank(1));
            EXPECT_EQ(g_mainMenuScreen.texts[c.item].state == kStateDisabled, c.dimmed);
        }
    }
}

TEST_F(MenuTest, ASwitchDropsThePendingEvents) {
    const struct {
        u16 id;
        u32 kind;
        Screen* next;
    } kCases[] = {
        {MainMenuScreen::kBackToDesk, kEventReleased, &g_virtualDeskScreen},
        {MainMenuScreen::kOptions, kEventReleased, &g_menuConfigScreen},
        {MainMenuScreen::kCredits, kEventReleased, &g_creditsScreen},
        {MainMenuScreen::kCredits, kEventPressed, nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.id);
        Open(&g_mainMenuScreen);
        g_gameOverScreen.reason = 0;
        // An event no item owns, left waiting in the queue. A switch must drop it, giving a count
        // of 0; the press on the credits switches nothing, so there it must still be waiting,
        // giving 1.
        g_eventQueue.PostFields(4321, 0, kEventReleased, 0, 0);
        const UiEvent e{c.id, 0, c.kind, 0, 0};
        g_mainMenuScreen.HandleEvent(&e);
        EXPECT_EQ(h().CurrentScreen(), c.next ? c.next : &g_mainMenuScreen);
        EXPECT_EQ(g_eventQueue.PostedCount(), c.next ? 0 : 1);
        // Removes the event that stays behind when no switch happens, before the next case.
        g_eventQueue.DropPending();
    }
}

// The back buffer's pixel far from the cursor, changed before each frame: whether the frame
// copied the background over it.
std::vector<bool> WholeCopies(harness::GameHarness& h, int frames) {
    std::vector<bool> copied;
    for (int i = 0; i < frames; ++i) {
        // Two surfaces with similar names: backBuffer is the one drawn on, backBuf holds the
        // background. The marker is put on the first, and if the frame copied the background, the
        // pixel then equals the second. Row takes y first, while Pixel takes x first.
        g_display.backBuffer.Row(100)[700] = 0x1234;
        h.RunFrames(1, 0);
        copied.push_back(Pixel(700, 100) == g_display.backBuf.Row(100)[700]);
    }
    return copied;
}

TEST_F(MenuTest, TheMenuCopiesItsBackgroundForThreeFramesThenOnlyUnderTheCursor) {
    // If the background had the marker's colour here, a frame that copied nothing would look like
    // one that did.
    ASSERT_NE(g_display.backBuf.Row(100)[700], 0x1234);
    // Switched directly, because Open would use up one of the frames being counted.
    g_app.SwitchScreen(&g_mainMenuScreen, true);
    const std::vector<bool> three = {true, true, true, false, false};
    EXPECT_EQ(WholeCopies(h(), 5), three);
    // A redraw request starts the count of three again.
    g_mainMenuScreen.RequestRedraw();
    EXPECT_EQ(WholeCopies(h(), 5), three);
    // A background read again: that frame copies nothing, the next three do.
    g_backgroundLoaded = 0;
    EXPECT_EQ(WholeCopies(h(), 5), (std::vector<bool>{false, true, true, true, false}));
    // The cursor's old place is restored all the same.
    MoveTo(650, 500);
    // The point lies two pixels inside the cursor's old place at 650, 500. Once the cursor moves
    // away, the background must be back there, although the whole-screen copies are over.
    g_display.backBuffer.Row(502)[652] = 0x1234;
    MoveTo(100, 100);
    EXPECT_EQ(Pixel(652, 502), g_display.backBuf.Row(502)[652]);

    // The options, the game over and the credits copy it every frame.
    g_gameOverScreen.reason = 0;
    for (Screen* s :
         {static_cast<Screen*>(&g_menuConfigScreen), static_cast<Screen*>(&g_creditsScreen),
          static_cast<Screen*>(&g_gameOverScreen)}) {
        Open(s);
        EXPECT_EQ(WholeCopies(h(), 5), std::vector<bool>(5, true));
    }
}

TEST_F(MenuTest, AMissingBackgroundIsTriedEachFrameAndReportedOnce) {
    copy.Remove("z_menu.tga");
    testing::internal::CaptureStderr();
    Open(&g_mainMenuScreen);
    h().RunFrames(5, 0);
    EXPECT_EQ(Pixel(700, 100), 0);  // black, not the screen before
    // The file returns while the menu is showing, and the next frames must pick it up without the
    // screen being entered again.
    copy.Write("z_menu.tga", harness::ReadBytes(LARKMOOR_SAMPLE_DIR "/data/z_menu.tga"));
    h().RunFrames(2, 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(Pixel(700, 100), 0);
    // One frame in Open and five after it fail to read the file, yet its name may appear only once
    // in the error output.
    size_t lines = 0;
    for (size_t at = err.find("z_menu.tga"); at != std::string::npos;
         at = err.find("z_menu.tga", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << err;
}

// ---- The options and the sound settings they write.

constexpr int kRightArrowX = 678, kLeftArrowX = 653, kArrowY = 323;
// The credits have their two ways out at the same places, so their tests use these too.
constexpr int kOkX = 619, kBackX = 677, kButtonY = 558;

TEST_F(MenuTest, OkFromTheDefaultsWritesTheTwelveBytesAndBackWritesNothing) {
    ClickAt(400, 420);
    ASSERT_EQ(h().CurrentScreen(), &g_menuConfigScreen);
    EXPECT_EQ(g_optMusicLevel, 15);
    EXPECT_EQ(g_menuConfigScreen.musicGauge.value, 15);
    EXPECT_TRUE(h().MatchesGolden("screens/options"));
    ClickAt(kBackX, kButtonY);
    EXPECT_EQ(h().CurrentScreen(), &g_mainMenuScreen);
    // Back leaves no settings file behind, not even one with unchanged values.
    EXPECT_EQ(SoundFile(), "");

    ClickAt(400, 420);
    h().audio.plays.clear();
    ClickAt(kOkX, kButtonY);
    EXPECT_EQ(h().CurrentScreen(), &g_mainMenuScreen);
    // Three 32-bit values, lowest byte first: FFFFF830 is -2000 for the effects, FFFFF2B8 is -3400
    // for the music, and the last is the scroll speed of 0.
    EXPECT_EQ(Hex(SoundFile()), "30 F8 FF FF B8 F2 FF FF 00 00 00 00");
    // The effects volume was -600 on entry; OK sets it to -2000, although no control was touched.
    EXPECT_EQ(g_effectsVolume, -2000);
    EXPECT_EQ(g_musicVolume, -3400);
    EXPECT_EQ(g_gameRunning, 1);
    EXPECT_TRUE(h().audio.plays.empty());  // the options play nothing
}

TEST_F(MenuTest, AHeldArrowStepsByOneThenFourAndStopsAtTheEnds) {
    ClickAt(400, 420);
    // Three frames of 16 ms make one step, from 15 to 16.
    h().Hold(kRightArrowX, kArrowY, 3);  // shorter than the first repeat
    h().RunFrames(2, 0);
    EXPECT_EQ(g_optMusicLevel, 16);
    h().Hold(kRightArrowX, kArrowY, 30);  // 480 ms: one step, then repeats of four
    h().RunFrames(2, 0);
    EXPECT_GT(g_optMusicLevel, 16 + 4);
    // The first step gives 17 and each repeat adds 4, so the level is 17, 21, 25 and so on. The
    // check leaves the number of repeats open, while the one above it asks for at least one.
    EXPECT_EQ((g_optMusicLevel - 17) % 4, 0);
    h().Hold(kRightArrowX, kArrowY, 200);
    h().RunFrames(2, 0);
    EXPECT_EQ(g_optMusicLevel, 100);
    EXPECT_EQ(g_menuConfigScreen.musicGauge.value, 100);
    ClickAt(kOkX, kButtonY);
    // Level 100 is volume 0, as 40 * 100 - 4000 = 0. Level 0 further down is -4000, stored as
    // FFFFF060.
    EXPECT_EQ(Hex(SoundFile()), "30 F8 FF FF 00 00 00 00 00 00 00 00");

    ClickAt(400, 420);
    h().Hold(kLeftArrowX, kArrowY, 300);
    h().RunFrames(2, 0);
    EXPECT_EQ(g_optMusicLevel, 0);
    ClickAt(kOkX, kButtonY);
    EXPECT_EQ(Hex(SoundFile()), "30 F8 FF FF 60 F0 FF FF 00 00 00 00");
    EXPECT_EQ(g_musicVolume, -4000);
}

TEST_F(MenuTest, TheGaugeStepsAndItsLevelStaysWithinItsRange) {
    const struct {
        i32 volume;  // the music volume the screen is entered with
        i32 level;   // the gauge it shows
        // An extra of 1 steps up and 2 steps down; data 0 moves by one and data 100 by four. So 15
        // goes to 19 or 11, while 98 stops at 100 and 2 stops at 0. The event below takes data
        // before extra.
        u32 extra, data;
        i32 after;
    } kCases[] = {
        {-3400, 15, 1, 0, 16},       {-3400, 15, 2, 0, 14},  {-3400, 15, 1, 100, 19},
        {-3400, 15, 2, 100, 11},     {-80, 98, 1, 100, 100}, {-3920, 2, 2, 100, 0},
        {-4000, 0, 2, 0, 0},         {0, 100, 1, 0, 100},    {-10000, 0, 1, 0, 1},
        {INT_MAX, 100, 1, 100, 100}, {INT_MIN, 0, 2, 0, 0},  {-3439, 15, 1, 0, 16},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.volume);
        g_musicVolume = c.volume;
        Open(&g_menuConfigScreen);
        // The level shown must stay within 0 to 100 for any volume, even the largest and smallest
        // integers. The volume -3439 also shows 15, the same level as -3400.
        EXPECT_EQ(g_optMusicLevel, c.level);
        // The event is handed over directly, so the timing of a held mouse button plays no part.
        const UiEvent e{MenuConfigScreen::kMusicGauge, 0, kEventHeld, c.data, c.extra};
        g_menuConfigScreen.HandleEvent(&e);
        EXPECT_EQ(g_optMusicLevel, c.after);
        EXPECT_EQ(g_menuConfigScreen.musicGauge.value, c.after);
        const UiEvent ok{MenuConfigScreen::kOk, 0, kEventReleased, 0, 0};
        g_menuConfigScreen.HandleEvent(&ok);
        // OK stores the volume of the level, not the one entered with: from -3439, one step up to
        // 16 gives 40 * 16 - 4000 = -3360.
        EXPECT_EQ(g_musicVolume, 40 * c.after - 4000);
    }
}

TEST_F(MenuTest, TheChoicesShowInTheirFontAndOnlyOkKeepsThem) {
    // Writes the three labels as one string: a star for the chosen font, a dash for the plain one,
    // a question mark for any other. "-*-" means that the second choice is lit.
    const auto fonts = [](const TextLabel* labels) {
        std::string f;
        for (int i = 0; i < 3; ++i)
            f += labels[i].font == GetTitleBank(29)   ? '*'
                 : labels[i].font == GetTitleBank(28) ? '-'
                                                      : '?';
        return f;
    };
    ClickAt(400, 420);
    EXPECT_EQ(fonts(g_menuConfigScreen.speedChoices), "-*-");
    EXPECT_EQ(fonts(g_menuConfigScreen.scrollChoices), "*--");
    h().Hold(300, 338, 1);  // speed 2 reacts on the press
    h().RunFrames(2, 0);
    EXPECT_EQ(g_optSpeed, 2);
    EXPECT_EQ(fonts(g_menuConfigScreen.speedChoices), "--*");
    h().Hold(300, 448, 1);  // scroll 2
    h().RunFrames(2, 0);
    EXPECT_EQ(fonts(g_menuConfigScreen.scrollChoices), "--*");
    // Leaving by Back must drop both choices made above; speed and scrolling keep the values SetUp
    // gave them.
    ClickAt(kBackX, kButtonY);
    EXPECT_EQ(g_game.speedIndex, 1);
    EXPECT_EQ(g_scrollSpeed, 0);

    ClickAt(400, 420);
    EXPECT_EQ(fonts(g_menuConfigScreen.speedChoices), "-*-");
    h().Hold(300, 290, 1);
    h().Hold(300, 428, 1);
    h().RunFrames(2, 0);
    ClickAt(kOkX, kButtonY);
    EXPECT_EQ(g_game.speedIndex, 0);
    EXPECT_EQ(g_scrollSpeed, 1);
    // The scroll speed is the last value of the file, now 1. The game speed was changed to 0 as
    // well but has no place in these twelve bytes.
    EXPECT_EQ(Hex(SoundFile()), "30 F8 FF FF B8 F2 FF FF 01 00 00 00");

    // A speed set elsewhere shows no choice and stays unless one is made.
    g_game.speedIndex = 3;
    ClickAt(400, 420);
    EXPECT_EQ(fonts(g_menuConfigScreen.speedChoices), "---");
    ClickAt(kOkX, kButtonY);
    EXPECT_EQ(g_game.speedIndex, 3);
}

TEST_F(MenuTest, AnOptionsWriteThatFailsKeepsTheOldFileAndTheSettings) {
    copy.Write("sound.src", std::string(12, '\0'));
    // A read-only data directory whose user directory cannot be made (it would lie in a file).
    harness::TempDir other;
    ASSERT_TRUE(harness::WriteBytes(other.Path() + "/file", "x"));
    // The user directory's path runs through a plain file, so it cannot be created. With the data
    // directory reported as read-only, the settings have nowhere to go.
    g_directories.Set((copy.Data() + "/").c_str(), LARKMOOR_SAMPLE_DIR "/video/",
                      (other.Path() + "/file/user/").c_str());
    ForceDirectoryWritable(WritableAnswer::No);
    ClickAt(400, 420);
    h().Hold(kRightArrowX, kArrowY, 2);  // one step
    h().RunFrames(2, 0);
    testing::internal::CaptureStderr();
    ClickAt(kOkX, kButtonY);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("sound.src"), std::string::npos) << err;
    // The old twelve zero bytes must survive whole. The screen still closes as after any OK, and
    // the error output names the file.
    EXPECT_EQ(SoundFile(), std::string(12, '\0'));
    EXPECT_EQ(h().CurrentScreen(), &g_mainMenuScreen);
    EXPECT_EQ(g_musicVolume, -3360);  // held for this run
}

// ---- The game over.

struct Reason {
    i32 reason;
    const char* line;  // of the sample "GameOver.src", or the fixed text
    // The voice clips expected on entering, in order; empty for a reason that speaks none.
    std::vector<int> clips;
    const char* video;  // null: the click leads straight to the menu
};

TEST_F(MenuTest, EachReasonShowsItsMessageSpeaksItsClipAndLeadsOn) {
    const std::string lines = harness::ReadBytes(LARKMOOR_SAMPLE_DIR "/data/GameOver.src");
    // Gives line n of the sample file, counted from 1, without its line break.
    auto line = [&](int n) {
        size_t at = 0;
        for (int i = 1; i < n; ++i) at = lines.find('\n', at) + 1;
        return lines.substr(at, lines.find('\n', at) - at);
    };
    // Reason 5 has a message and a video but no clip. Reasons 0 and 7 have none of the three, so
    // their click goes straight to the menu. Reason 6 has a fixed text and is checked after the
    // loop.
    const Reason kReasons[] = {
        {1, "1", {60}, "25"}, {2, "2", {61}, "26"}, {3, "3", {63}, "28"}, {4, "4", {62}, "27"},
        {5, "5", {}, "29"},   {0, "", {}, nullptr}, {7, "", {}, nullptr},
    };
    for (const Reason& r : kReasons) {
        SCOPED_TRACE(r.reason);
        g_gameOverScreen.reason = r.reason;
        // Passing through the menu clears the plays and makes each reason enter the screen afresh.
        // The switch that follows is made directly, because Open would clear the clip being
        // checked.
        Open(&g_mainMenuScreen);
        g_app.SwitchScreen(&g_gameOverScreen, true);
        EXPECT_EQ(TextOf(g_gameOverScreen.message), r.line[0] ? line(r.line[0] - '0') : "");
        EXPECT_EQ(screenfix::VoicesPlayed(h().audio), r.clips);
        // A move, a press or a hold leads nowhere.
        for (u32 kind : {kEventOver, kEventEntered, kEventPressed, kEventHeld}) {
            // Only a release counts as a click, so these four kinds of event are sent first and
            // must change nothing.
            const UiEvent e{GameOverScreen::kClick, 0, kind, 0, 0};
            g_gameOverScreen.HandleEvent(&e);
        }
        EXPECT_EQ(h().CurrentScreen(), &g_gameOverScreen);
        const UiEvent click{GameOverScreen::kClick, 0, kEventReleased, 0, 0};
        g_gameOverScreen.HandleEvent(&click);
        if (r.video) {
            ASSERT_EQ(h().CurrentScreen(), &g_videoScreen);
            EXPECT_STREQ(g_videoScreen.fileName, r.video);
            EXPECT_EQ(g_videoScreen.nextScreen, &g_mainMenuScreen);
            // Ends the video through its own stop command, so the test need not play it to the
            // end.
            g_eventQueue.PostFields(VideoScreen::kStopCommand, 0, kEventReleased, 0, 0);
            h().RunFrames(3, 0);
        }
        EXPECT_EQ(h().CurrentScreen(), &g_mainMenuScreen);
        EXPECT_EQ(g_display.width, Display::kWidth);
    }
    g_gameOverScreen.reason = 6;
    g_app.SwitchScreen(&g_gameOverScreen, true);
    EXPECT_EQ(TextOf(g_gameOverScreen.message), "Network error... exiting!");
}

TEST_F(MenuTest, AShortMessageFileLeavesTheMessageEmpty) {
    copy.Write("GameOver.src", "first\r\nsecond\n");
    // The first line ends in a carriage return and line feed, the second in a line feed alone, and
    // neither may show in the message. Reason 3 comes last, so an empty message also proves that
    // the text before it was not kept.
    for (const auto& [reason, text] :
         {std::pair{2, "second"}, std::pair{1, "first"}, std::pair{3, ""}}) {
        g_gameOverScreen.reason = reason;
        Open(&g_gameOverScreen);
        EXPECT_EQ(TextOf(g_gameOverScreen.message), text);
    }
}

TEST_F(MenuTest, TheDeskChecksOpenTheGameOverAndTheVideoLeadsToAMenuWithoutTheDesk) {
    // Stands in for the desk's staff check, so that this check does not decide how the game ends.
    // It is cleared straight after the desk opens, before an assertion can leave the test.
    g_deskAnyStaffActive = [] { return true; };
    g_game.year = 2006;
    g_game.month = 0;
    // Sixty months are the five years from 2001 to 2006.
    g_game.monthsElapsed = 60;
    // The player's own company gets a share of 0.3 and each other one 0.1, so the player leads the
    // market, which ends in reason 4.
    for (i32 s = kFirstCompanySlot; s <= kLastCompanySlot; ++s)
        for (f32& share : g_products[s].marketShare)
            share = s == g_ownSlot.companyCopy ? 0.3f : 0.1f;
    Open(&g_virtualDeskScreen);
    g_deskAnyStaffActive = nullptr;
    ASSERT_EQ(h().CurrentScreen(), &g_gameOverScreen);
    EXPECT_EQ(g_gameOverScreen.reason, 4);
    MoveTo(400, 500);
    h().RunFrames(3, 0);
    EXPECT_TRUE(h().MatchesGolden("screens/game_over_4_leader"));

    ClickAt(400, 500);
    ASSERT_EQ(h().CurrentScreen(), &g_videoScreen);
    EXPECT_STREQ(g_videoScreen.fileName, "27");
    h().RunFrames(3, 40);
    ClickAt(400, 300);  // stops the video
    h().RunFrames(2, 0);
    ASSERT_EQ(h().CurrentScreen(), &g_mainMenuScreen);
    // The game stays over after the video, so the desk item neither lights up nor opens.
    EXPECT_EQ(g_gameOver, 1);
    MoveTo(400, 260);
    EXPECT_EQ(g_mainMenuScreen.texts[1].font, GetTitleBank(1));
    ClickAt(400, 260);
    EXPECT_EQ(h().CurrentScreen(), &g_mainMenuScreen);
    // The suite shares this game. With the old date left in place, the next test to open the desk
    // could end up in the game over again.
    g_game.year = 2001;
    g_game.monthsElapsed = 0;
}

// ---- The credits.

constexpr int kPreviousX = 350, kNextX = 468;

TEST_F(MenuTest, TheCreditsTurnRoundAndReturnOnTheFirstPage) {
    ClickAt(400, 455);
    ASSERT_EQ(h().CurrentScreen(), &g_creditsScreen);
    h().audio.plays.clear();
    EXPECT_EQ(TextOf(g_creditsScreen.heading), g_creditsTexts.headings[0]);
    EXPECT_TRUE(h().MatchesGolden("screens/credits_page_1"));
    // There are six pages, 0 to 5, and turning wraps at both ends: back from 0 gives 5, and on
    // from 5 gives 0.
    ClickAt(kPreviousX, kButtonY);
    EXPECT_EQ(g_creditsPage, 5);
    ClickAt(kNextX, kButtonY);
    EXPECT_EQ(g_creditsPage, 0);
    for (int i = 0; i < 5; ++i) ClickAt(kNextX, kButtonY);
    EXPECT_EQ(g_creditsPage, 5);
    EXPECT_EQ(TextOf(g_creditsScreen.heading), g_creditsTexts.headings[5]);
    EXPECT_EQ(TextOf(g_creditsScreen.lines[9]), g_creditsTexts.lines[5][9]);
    EXPECT_TRUE(h().MatchesGolden("screens/credits_page_6"));
    EXPECT_TRUE(h().audio.plays.empty());  // turning pages is silent

    for (const auto& [x, sound] : {std::pair{kOkX, "1.wav"}, std::pair{kBackX, "4.wav"}}) {
        SCOPED_TRACE(sound);
        h().audio.plays.clear();
        // Turns to page 1 first, so that the page being 0 after leaving shows a reset.
        ClickAt(kNextX, kButtonY);
        ClickAt(x, kButtonY);
        EXPECT_EQ(h().CurrentScreen(), &g_mainMenuScreen);
        EXPECT_TRUE(PlayedEffect(h().audio, 4, sound));
        EXPECT_EQ(g_creditsPage, 0);
        ClickAt(400, 455);
        EXPECT_EQ(TextOf(g_creditsScreen.heading), g_creditsTexts.headings[0]);
    }
}

TEST_F(MenuTest, CreditLinesAreCutAndAShortFileLeavesTheRestEmpty) {
    // The heading is 100 letters long, and 79 of them are kept.
    std::string file = "Title\n" + std::string(100, 'h') + "\n";
    for (int i = 2; i < 40; ++i) file += "line " + std::to_string(i) + "\n";
    copy.Write("Credits.src", file);
    g_creditsScreen.LoadTexts();
    EXPECT_STREQ(g_creditsTexts.title, "Title");
    EXPECT_EQ(std::string(g_creditsTexts.headings[0]), std::string(79, 'h'));
    EXPECT_STREQ(g_creditsTexts.lines[0][0], "line 2");
    // Line 40 is the fifth line of the fourth page; all after it stay empty.
    EXPECT_STREQ(g_creditsTexts.lines[3][4], "line 39");
    EXPECT_STREQ(g_creditsTexts.lines[3][5], "");
    EXPECT_STREQ(g_creditsTexts.headings[5], "");
    Open(&g_creditsScreen);
    EXPECT_EQ(g_creditsScreen.heading.length, 79u);

    // Without its animation the screen still shows and answers.
    for (const char* ext : {".gfx", ".bnk", ".dsc"}) copy.Remove(std::string("CRED_TRV") + ext);
    testing::internal::CaptureStderr();
    Open(&g_creditsScreen);
    h().RunFrames(2, 0);
    testing::internal::GetCapturedStderr();
    // The picture stays unloaded, yet the click on OK below must still lead to the menu.
    EXPECT_EQ(g_creditsScreen.picture.loaded, 0);
    ClickAt(kOkX, kButtonY);
    EXPECT_EQ(h().CurrentScreen(), &g_mainMenuScreen);
}

TEST_F(MenuTest, TheMainMenuAsTheDeskOpensIt) {
    Open(&g_virtualDeskScreen);
    ClickAt(455, 460);
    ASSERT_EQ(h().CurrentScreen(), &g_mainMenuScreen);
    // The pointer rests on the credits, so the compared image includes a lit item.
    MoveTo(400, 455);
    EXPECT_TRUE(h().MatchesGolden("screens/main_menu"));
    // On a machine that joined, the options it does not offer are drawn dimmed, and stay so
    // under the pointer.
    g_isHost = 0;
    Open(&g_virtualDeskScreen);
    ClickAt(455, 460);
    ASSERT_EQ(h().CurrentScreen(), &g_mainMenuScreen);
    MoveTo(400, 420);
    EXPECT_TRUE(h().MatchesGolden("screens/main_menu_joined"));
}

// Quitting ends the program on the press, silently, with exit code 0; its own game.
TEST(MainMenuQuit, QuitsOnThePressWithoutASound) {
    // Quitting ends the whole program, so this test cannot share the suite's game.
    harness::GameHarness h;
    ASSERT_TRUE(h.Launch());
    h.StartGame(1, 2);
    g_app.SwitchScreen(&g_mainMenuScreen, true);
    h.RunFrames(1, 0);
    h.audio.plays.clear();
    h.MoveMouse(400, 495);
    h.RunFrames(1, 0);
    // The button goes down and is not let go before the checks, which shows that the press alone
    // quits. The plays were cleared after the menu opened, so any sound found would come from the
    // pointer or the press.
    h.platform.SetButtons(true, false);
    h.RunFrames(3, 0);
    EXPECT_TRUE(h.Quit());
    EXPECT_EQ(g_app.exitCode, 0);
    EXPECT_TRUE(h.audio.plays.empty());
    EXPECT_TRUE(g_app.shutDown);
    h.platform.SetButtons(false, false);
}

}  // namespace
