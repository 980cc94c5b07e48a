// Scrolled views and scroll bars: the offsets at both ends, the page drawn into the panel
// surface and its window copied onto the back buffer, and the bar's thumb, value and buttons.
#include <gtest/gtest.h>

#include <vector>

#include "FontFixture.h"
#include "SpriteFixture.h"
#include "harness/Harness.h"
#include "shell/DataFiles.h"
#include "shell/Display.h"
#include "shell/Screen.h"
#include "ui/ButtonBank.h"
#include "ui/ClipRegion.h"
#include "ui/ScrollBar.h"
#include "ui/ScrollTextView.h"
#include "ui/TextLabel.h"

namespace {

// constinit makes the build fail if either constructor needs run-time work. The tests only read
// these two objects, to see the state that construction alone leaves.
constinit ScrollTextView g_constantView;
constinit ScrollBar g_constantBar;

// The largest offset is the page height less the window height, 800 - 300 = 500, and both
// directions clamp instead of refusing: 0 down 1000 gives 500, while 450 down 49 gives 499
// untouched.
TEST(ScrollTextViews, ScrollingStopsAtBothEnds) {
    struct Case {
        u16 from;
        bool down;
        u16 step, to;
    };
    // A window 300 high on the 800 high page.
    const Case cases[] = {
        {0, true, 1000, 500}, {500, false, 600, 0}, {0, true, 100, 100}, {400, true, 100, 500},
        {450, true, 49, 499}, {100, false, 100, 0}, {100, false, 99, 1}, {0, false, 5, 0},
    };
    for (const Case& c : cases) {
        ScrollTextView v;
        v.viewTop = 100;
        v.viewBottom = 400;
        v.scrollOffset = c.from;
        // Offsets are u16, so the clamp has to come before the subtraction wraps: 500 up 600 must
        // give 0, not 65436.
        if (c.down) v.ScrollDown(c.step);
        else v.ScrollUp(c.step);
        EXPECT_EQ(v.scrollOffset, c.to) << c.from << (c.down ? " down " : " up ") << c.step;
    }
    // A window taller than the page stays at the top.
    ScrollTextView tall;
    tall.viewBottom = 900;
    // Page less window is negative here, and stored unclamped in the u16 offset it would turn into
    // a huge scroll.
    tall.ScrollDown(10);
    EXPECT_EQ(tall.scrollOffset, 0);
    // A view starts dirty, so its first Draw paints the page before copying from it.
    EXPECT_EQ(g_constantView.dirty, 1);
}

class ScrolledPage : public ::testing::Test {
protected:
    void SetUp() override {
        Display& d = g_display;
        // A fatal failure in SetUp skips the test body, so the test never draws on surfaces that
        // were not created.
        ASSERT_TRUE(d.backBuffer.Create(Display::kWidth, Display::kHeight));
        d.backBuffer.ReadFormat();
        ASSERT_TRUE(d.CreatePanelSurface());
        // A request left by an earlier test would repaint the page on each Draw and hide whether
        // the dirty flag was honoured.
        d.ClearRedrawRequest();
        fixture::Fill(d.backBuffer, 0);
        g_clipRect = ClipRegion{0, 0, 800, 600};
    }
    // This runs even when SetUp failed, and also after the test has released the panel itself.
    void TearDown() override {
        g_display.ReleasePanelSurface();
        g_display.backBuffer.Release();
        g_clipRect = kInitialClipRect;
    }
};

TEST_F(ScrolledPage, ThePageIsDrawnOnceAndItsWindowCopiedEachFrame) {
    fixture::TestFont font(fixture::TestFont::Uniform(91, 6, 4, 8));
    const u16 a = fixture::GlyphColour(GlyphOf('a'));
    TextLabel low;  // below the screen's height, on the page
    low.font = &font.bank;
    low.SetText("aa", 2);
    low.SetOrigin(10, 700);
    ScrollTextView v;
    v.inner.AddWidget(&low);
    v.viewLeft = 100, v.viewTop = 50, v.viewRight = 400, v.viewBottom = 350;
    // Clamped to 500, the window shows page rows 500 to 799 on screen rows 50 to 349.
    v.ScrollDown(1000);
    ASSERT_EQ(v.scrollOffset, 500);
    Screen owner;
    v.Draw(&owner);
    Surface& back = g_display.backBuffer;
    // Drawing clears the flag, so later calls only copy until something asks for a repaint.
    EXPECT_EQ(v.dirty, 0);
    EXPECT_EQ(back.Row(50)[100], ScrollTextView::kPageColour16);
    EXPECT_EQ(back.Row(349)[399], ScrollTextView::kPageColour16);
    EXPECT_EQ(back.Row(49)[100], 0);
    // The right edge is exclusive: column 399 belongs to the window and column 400 keeps the fill.
    EXPECT_EQ(back.Row(50)[400], 0);
    // The label's page row 700 lands at 700 - 500 + 50 = 250, and its column 10 at 100 + 10. Row
    // 700 is also below the screen region's bottom of 600, so the page cannot be drawn under that
    // region.
    EXPECT_EQ(back.Row(50 + 200)[100 + 10], a);
    EXPECT_EQ(g_clipRect.bottom, 600);  // the screen's region is back

    // Not dirty: the page is copied as it stands.
    g_display.panel.Row(420)[0] = 0x1234;
    // Scrolling must not mark the view dirty, or the repaint would wipe the marker just put into
    // the panel.
    v.ScrollUp(100);
    ASSERT_EQ(v.scrollOffset, 400);
    v.Draw(&owner);
    // Page row 420 at offset 400 shows on screen row 420 - 400 + 50 = 70. The label's row 700
    // would now need row 350, one past the window's last.
    EXPECT_EQ(back.Row(50 + 20)[100], 0x1234);
    EXPECT_EQ(back.Row(50 + 299)[110], ScrollTextView::kPageColour16);  // the label is below
    // A redraw request repaints it.
    g_display.redrawRequest = 1;
    // The dirty flag is still 0, so the request alone causes the repaint that removes the marker.
    v.Draw(&owner);
    EXPECT_EQ(back.Row(50 + 20)[100], ScrollTextView::kPageColour16);

    // Without the panel surface nothing is drawn.
    g_display.ReleasePanelSurface();
    fixture::Fill(back, 0);
    // The back buffer was cleared first, so a 0 well inside the window proves that not even the
    // old page was copied.
    v.Draw(&owner);
    EXPECT_EQ(back.Row(100)[200], 0);
}

class ScrollBars : public ::testing::Test {
protected:
    void SetUp() override {
        // The sample data is only read from; the user directory points into the temporary one,
        // which keeps written files out of the samples.
        g_directories.Set(LARKMOOR_SAMPLE_DIR "/data/", "", (tmp.Path() + "/u/").c_str());
        LoadButtonBank(nullptr);
    }
    void TearDown() override {
        ReleaseButtonBank();
        g_directories.Set("", "", "");
    }
    harness::TempDir tmp;
};

// The offset is track * value / 100, less one when that comes out whole and above zero: on a track
// of 200, value 33 gives 66 and so 65, and 100 gives 199. A track of zero or negative length gives
// 0.
TEST_F(ScrollBars, TheThumbOffsetRoundsExactProductsDown) {
    struct Case {
        u16 bottom;
        i32 value, offset;
    };
    // Top 100: the track is bottom - 195 long.
    const Case cases[] = {
        {395, 0, 0}, {395, 50, 99}, {395, 100, 199}, {395, 25, 49}, {395, 33, 65},
        {395, 1, 1}, {295, 50, 49}, {295, 100, 99},  {195, 70, 0},  {150, 100, 0},
    };
    for (const Case& c : cases) {
        ScrollBar bar;
        bar.left = 700, bar.top = 100, bar.bottom = c.bottom;
        bar.SetValue(c.value);
        EXPECT_EQ(bar.ThumbOffset(), c.offset) << c.bottom << " " << c.value;
        // SetValue moves the thumb as well: its travel starts 38 below the bar's top, so at value
        // 100 on the long bar it stands at 100 + 38 + 199 = 337.
        EXPECT_EQ(bar.thumb.top, 100 + 38 + c.offset);
        EXPECT_EQ(bar.thumb.left, 710);
    }
}

TEST_F(ScrollBars, ValuesStayInRangeAndAddValueTellsTheChange) {
    ScrollBar bar;
    bar.top = 100, bar.bottom = 395;
    bar.SetValue(150);
    EXPECT_EQ(bar.value, 100);
    bar.SetValue(-3);
    EXPECT_EQ(bar.value, 0);
    bar.SetValue(90);
    // The result is the change really made, not the one asked for: 90 + 30 stops at 100, so 10
    // comes back.
    EXPECT_EQ(bar.AddValue(30), 10);
    EXPECT_EQ(bar.value, 100);
    EXPECT_EQ(bar.thumb.top, 100 + 38 + 199);
    EXPECT_EQ(bar.AddValue(-35), -35);
    EXPECT_EQ(bar.AddValue(-200), -65);
    // The value is 0 at this point, so the sum is the largest i32 itself, and it still clamps to
    // 100.
    EXPECT_EQ(bar.AddValue(0x7FFFFFFF), 100);
    EXPECT_EQ(bar.value, 100);
}

TEST_F(ScrollBars, AttachPlacesAndAddsTheButtonsUpDownThumb) {
    Screen screen;
    ScrollBar bar;
    bar.left = 700, bar.top = 100, bar.right = 730, bar.bottom = 395;
    // Set directly, without SetValue, so the thumb's place checked below has to come from
    // attaching.
    bar.value = 50;
    screen.AddWidget(&bar);
    ASSERT_EQ(screen.widgetCount, 4);
    EXPECT_EQ(screen.widgets[1], &bar.upArrow);
    EXPECT_EQ(screen.widgets[2], &bar.downArrow);
    EXPECT_EQ(screen.widgets[3], &bar.thumb);
    // The bar takes its place in the list but keeps a null owner; its three buttons do get the
    // screen as theirs.
    EXPECT_EQ(bar.owner, nullptr);
    EXPECT_EQ(bar.upArrow.owner, &screen);
    EXPECT_EQ(bar.upArrow.firstFrame, 96);
    EXPECT_EQ(bar.downArrow.firstFrame, 100);
    EXPECT_EQ(bar.thumb.firstFrame, 104);
    EXPECT_EQ(bar.upArrow.left, 707);
    EXPECT_EQ(bar.upArrow.top, 110);
    EXPECT_EQ(bar.downArrow.left, 707);
    // The lower arrow is placed from the bottom edge, 395 - 28, so it follows the bar's length.
    EXPECT_EQ(bar.downArrow.top, 367);
    EXPECT_EQ(bar.thumb.left, 710);
    EXPECT_EQ(bar.thumb.top, 100 + 38 + 99);
    EXPECT_EQ(bar.thumb.bottom, bar.thumb.top + g_buttonBank.Frame(104)->height);
    for (const Button* b : {&bar.upArrow, &bar.downArrow, &bar.thumb}) EXPECT_EQ(b->shown, kShown);
    // Only the arrows repeat while held; the thumb does not.
    EXPECT_EQ(bar.upArrow.autoRepeat, 1);
    EXPECT_EQ(bar.downArrow.autoRepeat, 1);
    EXPECT_EQ(bar.thumb.autoRepeat, 0);
    bar.SetCommand(777);
    // One command id serves the whole bar, and the extra value tells the parts apart: 12 for up,
    // 11 for down, 10 for the thumb.
    EXPECT_EQ(bar.upArrow.event.id, 777);
    EXPECT_EQ(bar.upArrow.event.extra, 12u);
    EXPECT_EQ(bar.downArrow.event.extra, 11u);
    EXPECT_EQ(bar.thumb.event.extra, 10u);
    EXPECT_EQ(bar.thumb.event.kind, 0u);
    // This bar was never attached, so the frame numbers are already set by the constructor.
    EXPECT_EQ(g_constantBar.thumb.firstFrame, 104);
}

}  // namespace
