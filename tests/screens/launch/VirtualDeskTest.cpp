// The virtual desk: its seven hotspots through the real mouse dispatch, the spoken help, the art
// it converts or lacks, and the end-of-game checks of every Enter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "screens/ScreenFixture.h"
#include "mkdata/SpriteFormats.h"
#include "media/EffectSounds.h"
#include "screens/GameScreens.h"
#include "shell/Application.h"
#include "shell/Display.h"
#include "shell/EventQueue.h"
#include "shell/SurfaceImage.h"
#include "sim/company/Company.h"
#include "sim/core/Game.h"
#include "sim/product/Product.h"
#include "ui/Blitters.h"
#include "ui/MouseCursor.h"

namespace {

using screenfix::Pixel;

// Starts each test on the desk of a new game, reading from a private copy of the sample data that
// the test may change or delete from.
class DeskTest : public ::testing::Test {
protected:
    // The copy goes into use before Launch, so the start-up reads from it too. A failed assertion
    // here makes GoogleTest skip the test's body.
    void SetUp() override {
        ForceDirectoryWritable(WritableAnswer::Yes);
        copy.DistinctVoices();
        copy.Use();
        ASSERT_TRUE(h.Launch());
        h.StartGame(0, 2);
        ASSERT_EQ(h.CurrentScreen(), &g_virtualDeskScreen);
        h.RunFrames(2);
    }
    // Both settings are globals that outlive the fixture. TearDown also runs after a failed
    // assertion, so the next test does not inherit the staff check or the forced answer.
    void TearDown() override {
        g_deskAnyStaffActive = nullptr;
        ForceDirectoryWritable(WritableAnswer::System);
    }
    // The mouse moves there and its events reach the desk while no time passes.
    void MoveTo(int x, int y) {
        // Frames of 0 ms let the events through without moving an animation on, so the callers can
        // count its steps exactly from here.
        h.MoveMouse(x, y);
        h.RunFrames(3, 0);
    }
    // Declared before h and therefore destroyed after it, so the files are still there while the
    // harness shuts down.
    screenfix::DataCopy copy;
    harness::GameHarness h;
};

struct HotspotCase {
    u16 command;
    int x, y;                      // the sprite's top-left
    // Right and bottom belong to the rectangle: the tests count (right, bottom) as inside and
    // right + 1 as outside.
    int left, top, right, bottom;  // the hot rectangle
    // The number of pictures in the set, and the time each step of the animation takes.
    int frames, ms;
    const char* sound;
    // The help line counts from 1, with 0 for no help, so its text is g_deskHelpLines[helpLine -
    // 1]. The voice is the one a right click plays.
    int helpLine, voice;
    Screen* target;
    // True where one more frame is presented before the target screen's own.
    bool busyFrame;
};

// The rows stand in the order of g_deskHotspots, because the tests use one index for both.
const HotspotCase kCases[] = {
    {7200, 248, 115, 260, 225, 355, 299, 6, 30, "30.wav", 7, 6, &g_finaScreen, false},
    {7201, 382, 115, 376, 205, 537, 299, 6, 30, "30.wav", 6, 5, &g_mapScreen, true},
    {7202, 499, 258, 540, 260, 650, 400, 9, 30, "31.wav", 4, 3, &g_prodScreen, false},
    {7203, 91, 86, 90, 85, 140, 385, 11, 40, "34.wav", 1, 9, &g_officeScreen, true},
    {7204, 168, 307, 167, 306, 263, 422, 13, 30, "29.wav", 3, 7, &g_inboxScreen, false},
    {7205, 413, 404, 412, 403, 502, 516, 8, 40, "32.wav", 2, 8, &g_mainMenuScreen, false},
    {7206, 0, 162, 0, 162, 80, 372, 11, 40, "33.wav", 5, 4, &g_marktScreen, false},
};

// Recognises a sound by its size: a play counts when it is on the given voice and has as many
// bytes as the named effect. A name without a slot gives a negative number, which is tested before
// it is used as an index.
bool PlayedEffect(const plat::NullAudio& audio, int voice, const char* file) {
    const int slot = EffectSlotOf(file);
    for (const auto& p : audio.plays)
        if (p.voice == voice && slot >= 0 && p.bytes == g_effectSounds[slot].Size()) return true;
    return false;
}

TEST_F(DeskTest, EachHotspotAnimatesSpeaksAndOpensItsScreen) {
    for (size_t i = 0; i < std::size(kCases); ++i) {
        const HotspotCase& c = kCases[i];
        SCOPED_TRACE(c.command);
        AnimatedSprite& sprite = g_deskHotspots[i].sprite;
        h.audio.plays.clear();
        // The bottom-right corner is the last pixel that still counts as inside.
        MoveTo(c.right, c.bottom);
        EXPECT_EQ(g_deskHelpIndex, c.helpLine);
        EXPECT_TRUE(PlayedEffect(h.audio, 1, c.sound));
        EXPECT_EQ(std::string(g_deskHelpLabel.text ? g_deskHelpLabel.text : ""),
                  std::string(g_deskHelpLines[c.helpLine - 1]));

        // The highest frame number. The finance ledger with its six frames steps from 1 to 5.
        const int last = c.command == 7204 ? 12 : c.frames - 1;
        for (int k = 1; k <= last; ++k) {
            h.RunFrames(1, c.ms);
            ASSERT_EQ(sprite.frame, k) << "step " << k;
        }
        h.RunFrames(1, c.ms);
        EXPECT_EQ(sprite.frame,
                  c.command == 7204 ? 0 : last);  // the inbox loops on, the others end

        // One pixel further right is outside: for the finance ledger x goes from 355 to 356, short
        // of the map's left edge at 376.
        MoveTo(c.right + 1, c.bottom);
        EXPECT_EQ(g_deskHelpIndex, 0);
        EXPECT_EQ(g_deskHelpLabel.shown, kHidden);

        h.audio.plays.clear();
        // The opposite corner, top-left, must answer as well, and with exactly one voice.
        h.RightClick(c.left, c.top);
        h.RunFrames(2, 0);
        EXPECT_EQ(screenfix::VoicesPlayed(h.audio), std::vector<int>{c.voice});

        // A click: the leaving sound, the busy frame for the slow screens, the target.
        MoveTo((c.left + c.right) / 2, (c.top + c.bottom) / 2);
        h.audio.plays.clear();
        // The buttons are set by hand here, so that the frames after the release can be run one at
        // a time.
        h.platform.SetButtons(true, false);
        h.RunFrames(2, 0);
        h.platform.SetButtons(false, false);
        h.RunFrames(1, 0);
        h.RunFrames(1, 0);
        // Taken just before the frame that changes the screen, so the difference covers that frame
        // alone: one present, or two where the busy frame is shown first.
        const int presents = h.platform.presentCount;
        h.RunFrames(1, 0);
        EXPECT_EQ(h.CurrentScreen(), c.target);
        EXPECT_EQ(h.platform.presentCount - presents, c.busyFrame ? 2 : 1);
        EXPECT_TRUE(PlayedEffect(h.audio, 4, "3.wav"));
        // The target must also stay open once the click has been dealt with.
        h.RunFrames(3, 0);
        EXPECT_EQ(h.CurrentScreen(), c.target);

        // And back to the desk through the screen's back button, or the menu's back-to-the-desk
        // item.
        if (c.target == &g_mainMenuScreen) h.Click(400, 260);
        else h.Click(20, 579);
        h.RunFrames(2, 0);
        ASSERT_EQ(h.CurrentScreen(), &g_virtualDeskScreen);
    }
}

// What the desk shows of each object answers a click: in every frame of its opening the object
// lies inside its hot rectangle and covers most of it, and a click on its top, its middle or its
// foot opens its screen.
TEST_F(DeskTest, EachObjectIsDrawnWithinItsHotRectangleAndAClickOnItOpensItsScreen) {
    Surface& back = g_display.backBuffer;
    const Surface& desk = g_display.backBuf;
    constexpr u16 kNothing = mkdata::kKey;  // no art is drawn in the key colour
    for (size_t i = 0; i < std::size(kCases); ++i) {
        const HotspotCase& c = kCases[i];
        SCOPED_TRACE(c.command);
        DeskHotspot& spot = g_deskHotspots[i];
        ASSERT_EQ(spot.bank.frameCount, c.command == 7204 ? 13 : c.frames);
        struct At {
            int x, y;
        };
        std::vector<At> first;  // the object as the desk shows it at rest
        // The box starts inside out, so the first pixel found sets all four sides.
        int left = 800, top = 600, right = -1, bottom = -1;
        for (u16 k = 0; k < spot.bank.frameCount; ++k) {
            // Filling with the key colour first means that any other colour found afterwards was
            // drawn by this frame.
            ColourFill(back, kNothing);
            DrawRuns(back, spot.image, *spot.bank.Frame(k), c.x, c.y, RunStyle::Keyed, false);
            int outside = 0;
            for (int y = 0; y < Display::kHeight; ++y)
                for (int x = 0; x < Display::kWidth; ++x) {
                    const u16 p = back.Row(y)[x];
                    // The desk is one colour along a row, and nothing stands at its right edge.
                    if (p == kNothing || p == desk.Row(y)[Display::kWidth - 1]) continue;
                    if (x < c.left || x > c.right || y < c.top || y > c.bottom) ++outside;
                    // Each frame is checked for pixels outside the rectangle, but only frame 0,
                    // the object at rest, supplies the box and the places to click.
                    if (k != 0) continue;
                    first.push_back({x, y});
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
            EXPECT_EQ(outside, 0) << "frame " << k;
        }
        // The box and first.front() below are meaningless without at least one pixel.
        ASSERT_FALSE(first.empty());
        // At least 80 percent of the width, in whole numbers. The finance rectangle is 96 pixels
        // wide, so its object must span 77: 7700 reaches 7680, while 7600 would not.
        EXPECT_GE((right - left + 1) * 100, (c.right - c.left + 1) * 80) << left << ".." << right;
        EXPECT_GE((bottom - top + 1) * 100, (c.bottom - c.top + 1) * 80) << top << ".." << bottom;

        // The object's pixels nearest its box's top, middle and foot.
        const int middle = (left + right) / 2;
        for (const int row : {top, (top + bottom) / 2, bottom}) {
            At at = first.front();
            // A row of difference weighs 800, more than the widest possible column difference of
            // 799, so the nearest row wins first and the column only decides within it.
            for (const At& p : first)
                if (std::abs(p.y - row) * 800 + std::abs(p.x - middle) <
                    std::abs(at.y - row) * 800 + std::abs(at.x - middle))
                    at = p;
            SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y));
            g_virtualDeskScreen.redrawCountdown = 3;
            h.Click(at.x, at.y);
            h.RunFrames(3, 0);
            EXPECT_EQ(h.CurrentScreen(), c.target);
            if (c.target == &g_mainMenuScreen) h.Click(400, 260);
            else h.Click(20, 579);
            h.RunFrames(2, 0);
            ASSERT_EQ(h.CurrentScreen(), &g_virtualDeskScreen);
        }
    }
}

// The office has 11 frames of 40 ms, so four steps leave it partly open. Leaving must then close
// it frame by frame, without a jump to the end or to the start.
TEST_F(DeskTest, LeavingHalfwayRunsBackFromTheFrameShown) {
    AnimatedSprite& office = g_deskHotspots[3].sprite;
    MoveTo(100, 200);
    h.RunFrames(4, 40);
    ASSERT_EQ(office.frame, 4);
    // This point lies outside all seven hot rectangles. MoveTo lets no time pass, so the frame
    // shown is still 4.
    MoveTo(300, 500);
    EXPECT_EQ(office.frame, 4);
    for (int k = 3; k >= 0; --k) {
        h.RunFrames(1, 40);
        EXPECT_EQ(office.frame, k);
    }
    // Two further steps must not take the frame below 0; the animation has stopped.
    h.RunFrames(2, 40);
    EXPECT_EQ(office.frame, 0);
    EXPECT_EQ(office.mode, kAnimStopped);
}

TEST_F(DeskTest, TheInboxLoopsItsThirtyNineStepsThenStopsOnItsFirstFrame) {
    AnimatedSprite& inbox = g_deskHotspots[4].sprite;
    MoveTo(200, 350);
    std::vector<int> shown;
    for (int k = 0; k < 41; ++k) {
        h.RunFrames(1, 30);
        shown.push_back(inbox.frame);
    }
    std::vector<int> want;
    // One round is 39 steps: frames 1 to 12, then frame 0 until the round ends. Step 12 shows
    // frame 12, steps 13 to 39 show 0, and steps 40 and 41 show 1 and 2 of the next round.
    for (int k = 1; k <= 41; ++k) want.push_back(k % 39 < 13 ? k % 39 : 0);
    EXPECT_EQ(shown, want);
    // The mouse leaves while frame 2 is showing. Unlike the office, the inbox does not run back:
    // it is on frame 0 at once, with its index and tick cleared.
    MoveTo(300, 500);
    EXPECT_EQ(inbox.mode, kAnimStopped);
    EXPECT_EQ(inbox.frame, 0);
    EXPECT_EQ(inbox.index, 0);
    EXPECT_EQ(inbox.lastTick, 0u);
}

TEST_F(DeskTest, TheHelpButtonSpeaks) {
    h.audio.plays.clear();
    h.Hold(10, 570, 6);  // a button speaks when it is let go
    h.RunFrames(2, 0);
    EXPECT_EQ(screenfix::VoicesPlayed(h.audio), std::vector<int>{2});
    h.audio.plays.clear();
    h.RightClick(10, 570);
    h.RunFrames(2, 0);
    EXPECT_TRUE(screenfix::VoicesPlayed(h.audio).empty());  // 43 only silences the voice
}

TEST_F(DeskTest, ASetWithOnlyItsGf2IsConvertedAndWrittenBackOnce) {
    const std::string gfx = copy.Data() + "/virtl000.gfx";
    const std::string bytes = harness::ReadBytes(LARKMOOR_SAMPLE_DIR "/data/virtl000.gfx");
    copy.Remove("virtl000.gfx");
    // The same bytes under the other extension leave the desk nothing but the .gf2 to build its
    // picture from.
    copy.Write("virtl000.gf2", bytes);
    // The desk reads its art when it is entered, so the test goes to another screen and comes
    // back.
    g_app.SwitchScreen(&g_finaScreen, true);
    testing::internal::CaptureStderr();
    g_app.SwitchScreen(&g_virtualDeskScreen, true);
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(std::filesystem::exists(gfx));
    EXPECT_EQ(harness::ReadBytes(gfx), bytes);  // the display is 5-6-5, as the files are
    EXPECT_EQ(g_deskHotspots[0].bank.frameCount, 6);
    // The time of the first write, to show below that a later Enter does not write the file again.
    const auto written = std::filesystem::last_write_time(gfx);

    // With the .gf2 gone the picture can only come from the .gfx written before. The unchanged
    // time shows that it was read and not made again.
    copy.Remove("virtl000.gf2");
    g_app.SwitchScreen(&g_finaScreen, true);
    g_app.SwitchScreen(&g_virtualDeskScreen, true);
    EXPECT_EQ(std::filesystem::last_write_time(gfx), written);
    EXPECT_EQ(g_deskHotspots[0].image.loaded, 1);
}

TEST_F(DeskTest, MissingOrShortArtDrawsWhatThereIsAndTheZonesStillAnswer) {
    // The menu's set is gone; the product's has three frames of nine.
    for (const char* ext : {".gfx", ".bnk", ".dsc"}) copy.Remove(std::string("virtl050") + ext);
    // Describes three frames where the full set has nine. The ten steps run below go well past the
    // third.
    copy.Write("virtl020.dsc", mkdata::DscFile(3));
    testing::internal::CaptureStderr();
    g_app.SwitchScreen(&g_finaScreen, true);
    g_app.SwitchScreen(&g_virtualDeskScreen, true);
    // Inside the product's hot rectangle, x 540 to 650 and y 260 to 400. Help and clicks go by the
    // rectangle, so they work whatever art was loaded.
    MoveTo(600, 300);
    h.RunFrames(10, 30);
    EXPECT_EQ(g_deskHelpIndex, 4);
    MoveTo(450, 450);
    h.RunFrames(10, 40);
    EXPECT_EQ(g_deskHelpIndex, 2);
    h.Click(450, 450);
    h.RunFrames(2, 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(h.CurrentScreen(), &g_mainMenuScreen);
}

TEST_F(DeskTest, HelpLinesAreCutAt99Characters) {
    const std::string longLine(150, 'x');
    copy.Write("vdeskhlp.src", "one\r\n" + longLine + "\r\nthree\r\n");
    // Clears the lines read at launch, so the empty fourth line below shows that nothing was
    // written past the file's three.
    std::memset(g_deskHelpLines, 0, sizeof g_deskHelpLines);
    g_virtualDeskScreen.LoadTexts();
    EXPECT_STREQ(g_deskHelpLines[0], "one");
    // The cut-off rest does not become a line of its own, since "three" still comes third. These
    // lines also lose their carriage return, which the task names keep.
    EXPECT_EQ(std::string(g_deskHelpLines[1]), longLine.substr(0, 99));
    EXPECT_STREQ(g_deskHelpLines[2], "three");
    EXPECT_STREQ(g_deskHelpLines[3], "");
}

// The state each case of the end-of-game checks starts from; the rest as a new game.
struct Ending {
    const char* what;
    // The month counts from zero: 5 is June and 11 is December.
    i32 monthsElapsed, month, year;
    // Whether any staff are reported active, and whether the player's own company is still in
    // play.
    bool staff, ownActive;
    f32 ownScore, otherScore;
    i32 productLine;
    i32 reason;  // 0: the desk stays
    // The value expected in g_gameOver, which stays 0 when only the staff are lacking.
    i32 gameOver;
    // How often the game over screen is entered during the one switch to the desk.
    u32 gameOverEntries;
};

const Ending kEndings[] = {
    {"fourth month without staff", 3, 3, 2001, false, true, 0.1f, 0.1f, 0, 0, 0, 0},
    {"fifth month without staff", 4, 4, 2001, false, true, 0.1f, 0.1f, 0, 1, 0, 1},
    {"company gone in June 2001", 5, 5, 2001, true, false, 0.1f, 0.1f, 0, 1, 1, 1},
    {"company gone in July 2001", 6, 6, 2001, true, false, 0.1f, 0.1f, 0, 2, 1, 1},
    {"company gone in 2002", 12, 0, 2002, true, false, 0.1f, 0.1f, 0, 2, 1, 1},
    {"no staff and company gone", 6, 6, 2001, false, false, 0.1f, 0.1f, 0, 2, 1, 2},
    {"2006, a tie", 60, 0, 2006, true, true, 0.5f, 0.5f, 0, 4, 1, 1},
    {"2006, a tie, set-top boxes", 60, 0, 2006, true, true, 0.5f, 0.5f, 2, 5, 1, 1},
    {"2006, beaten", 60, 0, 2006, true, true, 0.5f, 0.50001f, 1, 3, 1, 1},
    {"2006, ahead", 60, 0, 2006, true, true, 0.6f, 0.5f, 2, 5, 1, 1},
    {"2005, nothing yet", 59, 11, 2005, true, true, 0.1f, 0.9f, 0, 0, 0, 0},
};

TEST_F(DeskTest, TheEndOfGameChecksForEveryOwnSlot) {
    // Static, so that the lambda can read it without a capture; a lambda with a capture would not
    // convert to a plain function pointer.
    static bool s_staff = true;
    g_deskAnyStaffActive = [] { return s_staff; };
    // The checks read no art: an empty data directory keeps the many Enters quick.
    harness::TempDir empty;
    g_directories.Set((empty.Path() + "/").c_str(), "", "");
    testing::internal::CaptureStderr();
    for (i32 own = kFirstCompanySlot; own <= kLastCompanySlot; ++own) {
        for (const Ending& e : kEndings) {
            SCOPED_TRACE(std::string(e.what) + ", own slot " + std::to_string(own));
            // Leaves whatever screen the row before ended on, so the switch below enters the desk
            // afresh and runs the checks.
            g_app.SwitchScreen(&g_finaScreen, true);
            ASSERT_TRUE(g_ownSlot.Set(own));
            g_game.monthsElapsed = e.monthsElapsed;
            g_game.month = e.month;
            g_game.year = e.year;
            g_game.productLine = e.productLine;
            s_staff = e.staff;
            // Every slot in play; the own one with its score, a rival with its own, and a company
            // gone whose shares, however high, do not count.
            const i32 rival = own % 8 + 1, gone = (own + 1) % 8 + 1;
            for (i32 s = kFirstCompanySlot; s <= kLastCompanySlot; ++s) {
                g_companies[s].active = s == gone ? 0 : 1;
                Product& p = g_products[s];
                for (f32& share : p.marketShare) share = s == gone ? 9.0f : 0.0f;
            }
            // The loop above set the other shares of both companies to zero, so this single entry
            // carries the whole score.
            g_products[own].marketShare[2] = e.ownScore;
            g_products[rival].marketShare[2] = e.otherScore;
            // Has to follow the loop, which marked the own company as active.
            g_companies[own].active = e.ownActive ? 1 : 0;
            // Cleared so that a reason left by the row before cannot pass for this one's.
            g_gameOverScreen.reason = 0;
            const u32 entries = g_gameOverScreen.enterCount;

            g_app.SwitchScreen(&g_virtualDeskScreen, true);
            EXPECT_EQ(h.CurrentScreen(), e.reason ? static_cast<Screen*>(&g_gameOverScreen)
                                                  : static_cast<Screen*>(&g_virtualDeskScreen));
            EXPECT_EQ(g_gameOverScreen.reason, e.reason);
            // The loop does not clear g_gameOver itself, so the 0 expected in the last row, after
            // a row that ended with 1, has to come from the screen changes.
            EXPECT_EQ(g_gameOver, e.gameOver);
            EXPECT_EQ(g_gameOverScreen.enterCount - entries, e.gameOverEntries);
        }
    }
    testing::internal::GetCapturedStderr();
}

}  // namespace
