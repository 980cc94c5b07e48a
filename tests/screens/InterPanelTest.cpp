// The side panel on a small screen that uses it as every management screen does: the slide in
// and out on the frame clock, what it copies where, its layout, the mail line and its zone.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "screens/ScreenFixture.h"
#include "mkdata/Formats.h"
#include "screens/GameScreens.h"
#include "screens/InterPanel.h"
#include "shell/Application.h"
#include "shell/EventQueue.h"
#include "shell/InputDevices.h"
#include "shell/SurfaceImage.h"
#include "sim/company/Company.h"
#include "sim/core/Game.h"
#include "sim/mail/Mail.h"
#include "ui/ButtonBank.h"
#include "ui/MouseCursor.h"

namespace {

using screenfix::Pixel;

// Painted under the panel, so a pixel that still has this value was not drawn over. No stripe of
// the test picture can equal it: its blue is 20 of 31, while the stripes share a blue of 25.
constexpr u16 kBackdrop = 0x1234;

// A management screen in miniature: the panel in Enter, first in HandleEvent and in Draw.
class PanelScreen final : public Screen {
public:
    // The panel's state and buttons are set before BuildLists, which lists the shown buttons. The
    // panel is a global, so its lists are emptied first; otherwise widgets from an earlier entry
    // could still be in them.
    void Enter() override {
        Screen::Enter();
        InterPanel& p = g_interPanel;
        p.SetState(InterPanel::kClosed);
        p.SetButton(0, 4, 3307);
        p.SetButton(1, 8, 3308);
        p.SetButtonCount(2);
        p.AttachTo(this);
        p.SetOwnerScreen(this);
        p.ClearLists();
        p.BuildLists();
    }
    // Empties this screen's list and the panel's before the base class leaves, so no widget
    // pointer waits for the next entry.
    void Leave() override {
        RemoveAllWidgets();
        g_interPanel.ClearLists();
        Screen::Leave();
    }
    // Keeps the events that the panel did not consume, which is how the tests tell what a screen
    // behind the panel gets to see.
    void HandleEvent(const UiEvent* e) override {
        if (!g_interPanel.HandleEvent(e)) events.push_back(*e);
    }
    // Drawn from back to front: the backdrop wipes the last frame, the panel's picture goes over
    // it, then the figures and widgets, and the pointer last so that nothing covers it.
    void Draw() override {
        target = &g_display.backBuffer;
        ColourFill(*target, kBackdrop);
        g_interPanel.DrawBackground();
        g_interPanel.Draw();
        g_interPanel.DrawWidgets(target);
        DrawWidgets();
        g_mouseCursor.Draw(g_input.mouseX, g_input.mouseY, target);
    }
    // Grows until a test clears it. The screen is a global, so the fixture clears it before each
    // test.
    std::vector<UiEvent> events;
};

// A global, because the application and the panel hold pointers to it that must stay valid while
// the fixtures come and go.
PanelScreen g_panelScreen;

class InterPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.Launch());
        g_panelScreen.events.clear();
        g_app.SwitchScreen(&g_panelScreen, true);
    }
    // Runs before the fixture's members are destroyed, so the screen is left while the harness
    // still stands.
    void TearDown() override { g_app.SwitchScreen(nullptr, true); }

    // One frame whose time stamp is `now`.
    void FrameAt(u32 now) {
        // Sets the clock outright instead of stepping it, so a test can name the exact millisecond
        // a frame sees.
        h.platform.clock = now;
        h.RunFrame();
    }
    harness::GameHarness h;
    InterPanel& panel = g_interPanel;
};

// The offset follows the time at two pixels per millisecond. Sliding in it is 2 * ms, so 120 gives
// 240 and 235 gives 470. Sliding out it is 500 - 2 * ms, so 200 gives 100 and 234 gives 32. State
// 2 is sliding in, 1 open, 4 sliding out and 3 closed.
TEST_F(InterPanelTest, ASlideLasts235MsAlsoAcrossTheSixteenBitWrap) {
    // The second start is six short of 65536, so a 16-bit time stamp wraps during the slide: 65530
    // + 120 reads as 114, and the difference must still come out as 120.
    for (const u32 start : {1000u, 65530u}) {
        SCOPED_TRACE(start);
        // The frame comes before SlideIn, so that the slide starts from this time stamp.
        FrameAt(start);
        panel.SlideIn();
        EXPECT_EQ(g_mouseCursor.shape, MouseCursor::kShapeWait);
        struct Step {
            u32 ms;
            u16 state, offset;
        };
        // At 235 the slide has its full offset but still counts as moving; the frame at 236 makes
        // it open and leaves the offset alone.
        for (const Step s :
             {Step{1, 2, 2}, Step{120, 2, 240}, Step{235, 2, 470}, Step{236, 1, 470}}) {
            FrameAt(start + s.ms);
            EXPECT_EQ(panel.state, s.state) << s.ms;
            EXPECT_EQ(panel.slideOffset, s.offset) << s.ms;
        }
        EXPECT_EQ(panel.openFlag, 1);
        // Once open, the panel's own list takes the mouse from the screen.
        EXPECT_EQ(g_app.mouseScreen, &panel.openList);
        EXPECT_EQ(panel.openList.mouseEnabled, 1);
        EXPECT_EQ(g_mouseCursor.shape, MouseCursor::kShapeArrow);

        // Far enough past the 235 ms for the panel to be at rest before it is sent back.
        const u32 out = start + 1000;
        FrameAt(out);
        panel.SlideOut();
        // The open list stops taking the mouse as soon as the slide out begins, not when it ends.
        EXPECT_EQ(panel.openList.mouseEnabled, 0);
        for (const Step s :
             {Step{1, 4, 498}, Step{200, 4, 100}, Step{234, 4, 32}, Step{235, 3, 32}}) {
            FrameAt(out + s.ms);
            EXPECT_EQ(panel.state, s.state) << s.ms;
            // The frame that closes the panel leaves the offset at 32, the height of the strip
            // that stays visible.
            EXPECT_EQ(panel.slideOffset, s.offset) << s.ms;
        }
        EXPECT_EQ(panel.openFlag, 0);
        EXPECT_EQ(g_app.mouseScreen, &g_panelScreen);
    }
}

// Sliding in is refused when open or already opening, sliding out when closed or already closing.
// A second request must not restart the time or jump the offset.
TEST_F(InterPanelTest, ASlideAlreadyGoingOrDoneIsNotStartedAgain) {
    struct Case {
        u16 state;
        bool in;
    };
    for (const Case c : {Case{1, true}, Case{2, true}, Case{3, false}, Case{4, false}}) {
        panel.SetState(c.state);
        // 77 and 123 are marks with no other meaning. They are set after SetState, so only the
        // slide call under test could change them.
        panel.slideStart = 77;
        panel.slideOffset = 123;
        g_mouseCursor.shape = MouseCursor::kShapeArrow;
        if (c.in) panel.SlideIn();
        else panel.SlideOut();
        EXPECT_EQ(panel.state, c.state);
        EXPECT_EQ(panel.slideStart, 77);
        EXPECT_EQ(panel.slideOffset, 123);
        EXPECT_EQ(g_mouseCursor.shape, MouseCursor::kShapeArrow);
    }
}

// Row r of the striped picture holds a colour that names r exactly in 5-6-5.
mkdata::Rgb Stripe(int r) {
    // Splits the row number over red and green: the high part goes into the five red bits, the low
    // six bits into green. Row 502 is 7 * 64 + 54, so red is 7 and green 54. This can name rows up
    // to 2047, well past the 534 used.
    return mkdata::Rgb{static_cast<std::uint8_t>(((r >> 6) & 31) << 3),
                       static_cast<std::uint8_t>((r & 63) << 2), 200};
}
// The inverse of Stripe: red 7 and green 54 give 502 again. Blue is ignored, so the backdrop
// decodes to a row too, 145; whether a pixel was painted at all is tested against kBackdrop.
int RowOf(u16 pixel) { return ((pixel >> 11) << 6) | ((pixel >> 5) & 63); }

// Paints a picture whose rows can be told apart, then reads from the screen which row landed
// where. The panel hangs from the screen's bottom: its top is 600 less the rows shown.
TEST_F(InterPanelTest, EachStateCopiesItsRowsOfThePictureToItsPlace) {
    screenfix::DataCopy copy;
    mkdata::Picture striped(416, 534);
    for (int y = 0; y < 534; ++y) striped.FillRect(0, y, 416, 1, Stripe(y));
    copy.Write("z_inter.tga", mkdata::TgaFile(striped));
    copy.Use();
    // Makes the panel read its picture again, now from the copied data that holds the stripes.
    g_panelImage.loaded = 0;

    struct Case {
        u16 state, offset;
        int firstRow, rows, atY;  // rows -1: nothing copied
    };
    // Sliding in shows the offset plus the 32 rows of the closed strip: 100 gives 132 rows from y
    // 468, and the final 470 gives the open panel's 502 from y 98. Sliding out shows the offset
    // itself: 300 gives 300 rows from y 300. State 7 is none of the panel's states and draws no
    // panel.
    const Case cases[] = {
        {1, 470, 0, 502, 98},  {2, 100, 0, 132, 468}, {3, 32, 0, 32, 568},
        {4, 300, 0, 300, 300}, {7, 0, 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        ColourFill(g_display.backBuffer, kBackdrop);
        panel.SetState(c.state);
        panel.slideOffset = c.offset;
        panel.DrawBackground();
        // Stops at 568, where the mail bar begins, so for the closed panel this loop finds nothing
        // copied.
        for (int y = 0; y < 568; ++y) {
            const bool copied = c.rows > 0 && y >= c.atY && y < c.atY + c.rows;
            if (copied) {
                // Columns 384 and 799 are the first and last of the 416 pixel wide picture; 383,
                // tested below, is the first that must stay bare.
                ASSERT_EQ(RowOf(Pixel(384, y)), y - c.atY) << y;
                ASSERT_EQ(RowOf(Pixel(799, y)), y - c.atY) << y;
            } else {
                ASSERT_EQ(Pixel(384, y), kBackdrop) << y;
            }
            ASSERT_EQ(Pixel(383, y), kBackdrop) << y;
        }
        // The mail bar in every state: rows 502..533, x 0..379.
        for (int y = 568; y < 600; ++y) {
            ASSERT_EQ(RowOf(Pixel(0, y)), 502 + y - 568) << y;
            ASSERT_EQ(RowOf(Pixel(379, y)), 502 + y - 568) << y;
            ASSERT_EQ(Pixel(380, y), kBackdrop) << y;
        }
        // What the panel says it covers, it covered: a screen may leave that area undrawn.
        Rect covered;
        // An area is claimed only when the panel is at rest, open or closed. During a slide the
        // answer is false.
        EXPECT_EQ(panel.CoveredArea(covered), c.state == 1 || c.state == 3);
        if (c.state == 1 || c.state == 3) {
            EXPECT_EQ(covered.top, c.atY);
            EXPECT_EQ(covered.right, 800);
            EXPECT_EQ(covered.bottom, 600);
            for (int y = covered.top; y < covered.bottom; ++y)
                for (int x : {covered.left, covered.right - 1})
                    ASSERT_NE(Pixel(x, y), kBackdrop) << x << ", " << y;
        }
    }
    // A picture short of the panel's size covers nothing whole.
    g_panelImage.height = 500;
    // The height is now 500, less than the 534 rows needed, so even the open panel must not claim
    // its area.
    Rect covered;
    panel.SetState(InterPanel::kOpen);
    EXPECT_FALSE(panel.CoveredArea(covered));
}

TEST_F(InterPanelTest, ThePictureIsTriedEveryFrameButReportedOnce) {
    screenfix::DataCopy copy;
    copy.Remove("z_inter.tga");
    copy.Use();
    // Forces a read, which now finds no file.
    g_panelImage.loaded = 0;
    testing::internal::CaptureStderr();
    h.RunFrames(3);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("z_inter.tga"), std::string::npos);
    // The first and the last place of the name are the same, so it was printed once although three
    // frames tried to read it.
    EXPECT_EQ(err.find("z_inter.tga"), err.rfind("z_inter.tga")) << err;

    copy.Write("z_inter.tga", "not a picture at all");
    testing::internal::CaptureStderr();
    h.RunFrames(3);
    err = testing::internal::GetCapturedStderr();
    // This also holds when the name is not printed at all, so the broken file may be reported at
    // most once.
    EXPECT_EQ(err.find("z_inter.tga"), err.rfind("z_inter.tga")) << err;
    EXPECT_EQ(g_panelImage.loaded, 0);

    // The bad file must go first, since create_symlink throws when the name is already taken.
    copy.Remove("z_inter.tga");
    std::filesystem::create_symlink(LARKMOOR_SAMPLE_DIR "/data/z_inter.tga",
                                    copy.Data() + "/z_inter.tga");
    h.RunFrames(1);
    // A single frame is enough to load the good picture, so the earlier failures did not stop the
    // tries.
    EXPECT_EQ(g_panelImage.loaded, 1);
}

// The places are offsets from the given y. For 555 the buttons and the dial stand at y - 1, the
// month and year at y - 3, the cash at y + 13 and the expenses at y + 30.
TEST_F(InterPanelTest, PlaceAtYMovesTheButtonsLabelsAndDial) {
    panel.PlaceAtY(555);
    const SpriteFrame* f = g_buttonBank.Frame(0);
    ASSERT_NE(f, nullptr);
    for (int i = 0; i < InterPanel::kButtonCount; ++i) {
        const Button& b = panel.buttons[i];
        // Buttons are 44 pixels apart, so the five start at 416, 460, 504, 548 and 592.
        EXPECT_EQ(b.left, 416 + 44 * i);
        EXPECT_EQ(b.top, 554);
        // Enter gave a picture to the first two buttons only, so just those have a size to check.
        if (i < 2) {
            EXPECT_EQ(b.right, b.left + f->width + 1);
            EXPECT_EQ(b.bottom, 554 + f->height + 1);
        }
    }
    struct Place {
        const Widget& w;
        u16 left, top;
    };
    // The year's x is taken from the panel, where the other labels have fixed ones.
    for (const Place p :
         {Place{panel.monthLabel, 650, 552}, Place{panel.yearLabel, panel.yearLeft, 552},
          Place{panel.cashLabel, 662, 568}, Place{panel.expenseLabel, 662, 585}}) {
        EXPECT_EQ(p.w.left, p.left);
        EXPECT_EQ(p.w.top, p.top);
    }
    EXPECT_EQ(panel.dayDial.drawX, 752);
    EXPECT_EQ(panel.dayDial.drawY, 554);
    // On the product design screen's box the dial stands at its left, ahead of the date and the
    // figures, whose units the box's right holds.
    panel.SetState(InterPanel::kFixed);
    panel.PlaceAtY(85);
    EXPECT_EQ(panel.dayDial.drawX, 594);
    const SpriteFrame* dial = panel.art ? panel.art->Frame(panel.dayDial.anim.frame) : nullptr;
    ASSERT_NE(dial, nullptr);
    // The dial's right edge may touch the month's left one but not pass it.
    EXPECT_LE(panel.dayDial.drawX + dial->width, panel.monthLabel.left);
}

// The closed tab as a player reads it, at every month: the month and the year apart, the
// figures on their readout clear of the dial, and nothing past the screen's right edge.
TEST_F(InterPanelTest, TheDateAndTheFiguresStandApartAndInsideTheScreen) {
    // Makes company 1 the player's own, so that the figures set below are the ones the panel
    // shows.
    ASSERT_TRUE(g_ownSlot.Set(1));
    g_companies[1].cash = 9.9e8f;  // 990,000 thousands: six digits
    g_companies[1].expenseEstimate = -9.9e8f;
    const SpriteFrame* dial = panel.art ? panel.art->Frame(panel.dayDial.anim.frame) : nullptr;
    ASSERT_NE(dial, nullptr);
    for (i32 m = 0; m < 12; ++m) {
        SCOPED_TRACE(m);
        g_game.month = m;
        g_game.year = 2004;
        // The labels are filled while a frame is drawn, so each month needs one. The clock moves
        // on by 16: 1000, 1016 and so on up to 1176.
        FrameAt(1000 + 16 * static_cast<u32>(m));
        const TextLabel& month = panel.monthLabel;
        // Measured from the text as drawn, since the months differ in width and the year has to
        // clear the longest.
        const int monthEnd = month.left + TextWidthOf(month);
        EXPECT_GE(panel.yearLabel.left - monthEnd, 3) << std::string(month.text, month.length);
        // The dial's face starts 15 pixels into its frame.
        for (const TextLabel* l : {&panel.yearLabel, &panel.cashLabel, &panel.expenseLabel})
            EXPECT_LE(l->left + TextWidthOf(*l) + 2, panel.dayDial.drawX + 15);
        EXPECT_LE(panel.dayDial.drawX + dial->width, 800);
    }
}

// clang-format off
TEST_F(InterPanelTest, BuildListsPutsTheFormFirstThenButtonsLabelsDialAndMailLine) {
    TextLabel form;
    // Enter has already built the lists, so they are emptied to let the form go in ahead of the
    // panel's own widgets.
    panel.ClearLists();
    panel.AddWidget(&form);
    panel.BuildLists();
    auto list = [](const Screen& s) { return std::vector<Widget*>(s.widgets, s.widgets + s.widgetCount); };
    Widget* b0 = &panel.buttons[0];
    Widget* b1 = &panel.buttons[1];
    const std::vector<Widget*> open = {&form, b0, b1, &panel.monthLabel, &panel.yearLabel, &panel.cashLabel,
                                       &panel.expenseLabel, &panel.dayDial, &panel.mailLine};
    // The form is missing here, as it belongs to the open panel. The mail line and the dial also
    // stand in the opposite order to the open list.
    const std::vector<Widget*> closed = {b0, b1, &panel.monthLabel, &panel.yearLabel, &panel.cashLabel,
                                         &panel.expenseLabel, &panel.mailLine, &panel.dayDial};
    EXPECT_EQ(list(panel.openList), open);
    EXPECT_EQ(list(panel.closedList), closed);
    // The screen holds the shown buttons and the mail zone.
    EXPECT_EQ(list(g_panelScreen), (std::vector<Widget*>{b0, b1, &panel.mailZone}));
    // The form is a local and the open list holds its address, so it has to be taken out before
    // the test returns.
    panel.ClearLists();
}
// clang-format on

TEST_F(InterPanelTest, SetButtonCountShowsTheFirstNOrIgnoresMoreThanFive) {
    panel.SetButtonCount(3);
    // A mark: a count of 6 must be ignored as a whole, leaving the button's state as well as the
    // number shown.
    panel.buttons[1].state = kStateDisabled;
    panel.SetButtonCount(6);
    for (int i = 0; i < InterPanel::kButtonCount; ++i)
        EXPECT_EQ(panel.buttons[i].shown, i < 3 ? kShown : kHidden);
    EXPECT_EQ(panel.buttons[1].state, kStateDisabled);
    panel.SetButtonCount(0);
    for (const Button& b : panel.buttons) EXPECT_EQ(b.shown, kHidden);
}

TEST_F(InterPanelTest, TheDialShowsTheWeekOfTheMonthAndTheFiguresAreInThousands) {
    struct Case {
        i32 day;
        u8 frame;
    };
    for (const Case c : {Case{0, 5}, Case{11, 8}, Case{21, 11}}) {
        g_game.dayOfMonth = c.day;
        // The dial's frame is set while the background is drawn; no full frame is needed.
        panel.DrawBackground();
        EXPECT_EQ(panel.dayDial.anim.frame, c.frame) << c.day;
    }
    struct Money {
        f32 value;
        const char* text;
    };
    // Thousands are cut toward zero, so -1500 gives -1 and 999 gives 0, and padded on the left to
    // eight characters. Values beyond 32 bits stop at its limits, whose ten and eleven characters
    // are written in full, past that width.
    const Money figures[] = {{-1500.0f, "      -1"},
                             {1e20f, "2147483647"},
                             {-1e20f, "-2147483648"},
                             {2500000.0f, "    2500"},
                             {999.0f, "       0"}};
    // Reached through the player's slot, as this is the company whose figures the panel reads.
    Company& own = g_companies[g_ownSlot.companyCopy];
    for (const Money& m : figures) {
        own.cash = m.value;
        own.expenseEstimate = m.value;
        panel.Draw();
        EXPECT_STREQ(panel.cashLabel.text, m.text);
        EXPECT_STREQ(panel.expenseLabel.text, m.text);
    }
    char nan[16];
    // Not a number is shown as 0. It needs its own case, since C++ leaves the conversion of NaN to
    // an integer undefined.
    FormatThousands(__builtin_nanf(""), nan, sizeof nan);
    EXPECT_STREQ(nan, "       0");
}

TEST_F(InterPanelTest, TheMailZoneOpensTheLatestMailAndARightClickPlaysItsVoice) {
    screenfix::DataCopy copy;
    copy.DistinctVoices();
    copy.Use();
    const UiEvent press{InterPanel::kMailCommand, 0, kEventPressed, 0, 0};

    // Nothing to open: consumed all the same.
    g_mailStore.Clear();
    // An id with no mail behind it, the store having just been emptied. The same id becomes valid
    // when the mail is appended below.
    g_currentMailId = 42;
    EXPECT_TRUE(panel.HandleEvent(&press));
    EXPECT_EQ(h.CurrentScreen(), &g_panelScreen);

    MailRecord mail;
    mail.Construct();
    mail.id = 42;
    mail.kind = 0;
    mail.unread = 1;
    CopyMailText(mail.subject, MailRecord::kSubjectSize, "Quarterly figures");
    ASSERT_TRUE(g_mailStore.Append(mail));
    h.RunFrames(1);
    EXPECT_STREQ(panel.mailLine.text, "Quarterly figures");

    // Waits in the queue while the reader is opened, to show that the switch drops it and that it
    // doesn't turn up later at the screen returned to.
    g_eventQueue.PostFields(7777, 0, kEventReleased, 0, 0);
    ASSERT_TRUE(panel.HandleEvent(&press));
    EXPECT_EQ(h.CurrentScreen(), &g_messgScreen);
    // The reader is given the record inside the store, not a copy of it.
    EXPECT_EQ(g_currentMail, g_mailStore.FindById(42));
    // Remembered so that the reader's return button can lead back to the screen the mail was
    // opened from.
    EXPECT_EQ(g_messgReturnScreen, &g_panelScreen);
    h.RunFrames(3);
    EXPECT_EQ(g_messgScreen.pageKind, kPageNone);  // a mail of kind 0 has no page
    // The event queued before the switch was dropped; the reader's return button goes back.
    h.Click(20, 540);
    h.RunFrames(2);
    EXPECT_EQ(h.CurrentScreen(), &g_panelScreen);
    for (const UiEvent& e : g_panelScreen.events) EXPECT_NE(e.id, 7777);

    // The right button over the mail line: the voice, and the screen sees it too.
    g_panelScreen.events.clear();
    // Clears what was played so far, so that the list compared below holds the right click's voice
    // alone.
    h.audio.plays.clear();
    // The point lies in the mail bar, which spans x 0 to 379 and y 568 to 599.
    h.RightClick(100, 578);
    h.RunFrames(2);
    EXPECT_EQ(screenfix::VoicesPlayed(h.audio), std::vector<int>{InterPanel::kMailVoice});
    bool seen = false;
    for (const UiEvent& e : g_panelScreen.events)
        seen |= e.id == InterPanel::kMailCommand && e.kind == kEventRightButton;
    // The panel plays the voice yet lets the event through, unlike the press above, which it
    // consumes.
    EXPECT_TRUE(seen);
}

// The latest mail's subject stays inside its box: a long one ends in dots at a whole character.
TEST_F(InterPanelTest, TheMailLineCutsALongSubjectToItsBox) {
    g_mailStore.Clear();
    const struct {
        const char* subject;
        bool cut;
    } kCases[] = {
        {"Monthly accounts closed", false},
        {"A retail chain proposes a partnership", true},
        {"A retail chain proposes a partnership in every region of the world this year", true},
    };
    i32 id = 100;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.subject);
        MailRecord mail;
        mail.Construct();
        // The ids run 101, 102, 103, and the current id follows, so each pass shows the mail it
        // has just appended.
        mail.id = ++id;
        CopyMailText(mail.subject, MailRecord::kSubjectSize, c.subject);
        ASSERT_TRUE(g_mailStore.Append(mail));
        g_currentMailId = id;
        h.RunFrames(1);
        const std::string shown = panel.mailLine.text;
        // Checked for the uncut subject as well: fitting the box is the rule, and the dots are
        // only the means.
        EXPECT_LE(TextWidthOf(panel.mailLine), panel.mailLine.right - panel.mailLine.left);
        if (!c.cut) {
            EXPECT_EQ(shown, c.subject);
            continue;
        }
        // More than three characters means that something stands before the dots. Otherwise back()
        // below would be called on an empty string.
        ASSERT_GT(shown.size(), 3u);
        EXPECT_EQ(shown.substr(shown.size() - 3), "...");
        const std::string kept = shown.substr(0, shown.size() - 3);
        // rfind with position 0 can match only at the start, so this asks whether the kept part is
        // a prefix of the subject.
        EXPECT_EQ(std::string(c.subject).rfind(kept, 0), 0u);
        // A cut that falls after a space drops the space too, so the dots follow a letter.
        EXPECT_NE(kept.back(), ' ');
    }
}

TEST_F(InterPanelTest, ADisabledPanelLetsEveryEventThrough) {
    panel.enabled = 0;
    const UiEvent press{InterPanel::kMailCommand, 0, kEventPressed, 0, 0};
    EXPECT_FALSE(panel.HandleEvent(&press));
    // The panel is a global, so it is enabled again for whatever runs next.
    panel.enabled = 1;
}

// Each value is first set to something a new game must not keep, so the checks after StartGame
// can't pass on what was there before.
TEST_F(InterPanelTest, ANewGameResetsThePanel) {
    panel.SetState(InterPanel::kOpen);
    panel.openFlag = 1;
    panel.slideOffset = 470;
    panel.markerRows[0] = 300;
    panel.enabled = 0;
    // Draws once to load the picture; only then does finding it unloaded afterwards show that the
    // new game dropped it.
    h.RunFrames(1);
    ASSERT_EQ(g_panelImage.loaded, 1);
    h.StartGame(0, 2);
    EXPECT_EQ(panel.state, InterPanel::kClosed);
    EXPECT_EQ(panel.slideOffset, 0);
    EXPECT_EQ(panel.markerRows[0], 0);
    EXPECT_EQ(panel.enabled, 1u);
    EXPECT_EQ(panel.openList.mouseEnabled, 0);
    EXPECT_EQ(g_panelImage.loaded, 0);  // read again at the next draw
    // The empty mail line is a single space, not an empty string.
    EXPECT_STREQ(panel.mailLine.text, " ");
}

TEST_F(InterPanelTest, AddWidgetToAllAddsAWidgetOnceToEachList) {
    Button desk;
    panel.AddWidgetToAll(&desk);
    // The second call must find the widget in each of the three lists and add nothing.
    panel.AddWidgetToAll(&desk);
    for (const Screen* s : {static_cast<const Screen*>(&panel.openList),
                            static_cast<const Screen*>(&panel.closedList),
                            static_cast<const Screen*>(&g_panelScreen)}) {
        int n = 0;
        for (u16 i = 0; i < s->widgetCount; ++i) n += s->widgets[i] == &desk;
        EXPECT_EQ(n, 1);
    }
    // The button is a local and the lists hold its address, so it is taken out of the three before
    // it goes out of scope.
    panel.openList.RemoveWidget(&desk);
    panel.closedList.RemoveWidget(&desk);
    g_panelScreen.RemoveWidget(&desk);
}

}  // namespace
