// Gauges and steppers: the value label and its place, what Attach adds, the arrows' places and
// commands, and the bar drawn from the sample's Jauge art for values across its range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SpriteFixture.h"
#include "WidgetFixture.h"
#include "harness/Harness.h"
#include "shell/DataFiles.h"
#include "shell/Screen.h"
#include "ui/ButtonBank.h"
#include "ui/ClipRegion.h"
#include "ui/Jauge.h"
#include "ui/JaugeBank.h"
#include "ui/TitleBanks.h"

namespace {

// constinit makes the build fail unless the stepper can be set up before any code runs. It never
// joins a screen, so what a test reads from it is what construction alone gave it.
constinit JaugeStepper g_constantStepper;

// Takes exactly label.length characters, so the length SetValue leaves behind is checked along
// with the text.
std::string LabelText(const JaugeWidget& j) { return std::string(j.label.text, j.label.length); }

// The one surface gives the gauge bank its pixel format and is also the target of the screen, so
// art and target agree. Banks, directories and clip region are globals, which is why both SetUp
// and TearDown put them in a known state.
class Gauges : public ::testing::Test {
protected:
    void SetUp() override {
        fixture::ResetWidgetWorld();
        g_directories.Set(LARKMOOR_SAMPLE_DIR "/data/", "", (tmp.Path() + "/u/").c_str());
        ASSERT_TRUE(surface.Create(260, 60));
        surface.ReadFormat();
        LoadJaugeBank(&surface);
        ASSERT_TRUE(g_jaugeBank.loaded);
        ASSERT_EQ(g_jaugeBank.frameCount, 12);
        screen.target = &surface;
        // Larger than the 260 x 60 surface, so this region cuts nothing the surface would hold;
        // the clipping test narrows it.
        g_clipRect = ClipRegion{0, 0, 800, 600};
    }
    void TearDown() override {
        ReleaseJaugeBank();
        ReleaseButtonBank();
        ReleaseTitleBanks();
        g_directories.Set("", "", "");
        g_clipRect = kInitialClipRect;
    }
    // The surface is cleared to 0 first, so a 0 in the result means nothing was drawn there, and
    // two results can be compared whole.
    std::vector<u16> Drawn(JaugeWidget& j) {
        fixture::Fill(surface, 0);
        j.Draw(&screen);
        return fixture::Pixels(surface);
    }

    harness::TempDir tmp;
    Surface surface;
    Screen screen;
};

TEST_F(Gauges, SetValueWritesAndPlacesTheLabel) {
    struct Case {
        i32 value;
        u32 noPercent;
        const char* text;
        u16 labelLeft;
    };
    // Within 0..100 the label sits at left + 13 + value: 40 + 13 + 50 = 103. A value outside that
    // range is kept and printed as it is, but its label goes where 0 would put it, at 53.
    const Case cases[] = {
        {0, 0, "0%", 53},     {50, 0, "50%", 103}, {100, 0, "100%", 153},
        {150, 0, "150%", 53}, {-5, 0, "-5%", 53},  {7, 1, "7", 60},
    };
    JaugeWidget j;
    EXPECT_EQ(j.shown, kShown);
    j.left = 40;
    j.top = 30;
    for (const Case& c : cases) {
        // One widget serves all cases, so a short text after a longer one, "-5%" after "150%",
        // also shows that the length shrinks.
        j.SetValue(c.value, c.noPercent);
        EXPECT_EQ(j.value, c.value);
        EXPECT_EQ(LabelText(j), c.text);
        EXPECT_EQ(j.label.left, c.labelLeft) << c.value;
        EXPECT_EQ(j.label.top, 20);
    }
}

TEST_F(Gauges, AttachAddsTheLabelInFontSevenAndTheStepperItsArrows) {
    JaugeWidget j;
    j.left = 40, j.top = 30;
    screen.AddWidget(&j);
    ASSERT_EQ(screen.widgetCount, 2);
    EXPECT_EQ(screen.widgets[1], &j.label);
    EXPECT_EQ(j.owner, &screen);
    EXPECT_EQ(j.label.font, GetTitleBank(7));
    EXPECT_EQ(j.label.wrap, 0);
    // No SetValue was called: adding the gauge is enough to place the label for value 0, at 40 +
    // 13.
    EXPECT_EQ(j.label.left, 53);
    EXPECT_EQ(j.label.top, 20);
    j.SetShown(kHidden);
    EXPECT_EQ(j.label.shown, kHidden);

    LoadButtonBank(&surface);
    Screen other;
    JaugeStepper s;
    s.left = 20, s.top = 50;
    other.AddWidget(&s);
    ASSERT_EQ(other.widgetCount, 4);
    EXPECT_EQ(other.widgets[1], &s.label);
    EXPECT_EQ(other.widgets[2], &s.rightArrow);
    EXPECT_EQ(other.widgets[3], &s.leftArrow);
    EXPECT_EQ(s.rightArrow.firstFrame, 84);
    EXPECT_EQ(s.leftArrow.firstFrame, 88);
    // The arrows are placed from the stepper's corner (20, 50): the right one 145 across, the left
    // one 120, both 4 down.
    EXPECT_EQ(s.rightArrow.left, 165);
    EXPECT_EQ(s.rightArrow.top, 54);
    EXPECT_EQ(s.leftArrow.left, 140);
    EXPECT_EQ(s.leftArrow.top, 54);
    EXPECT_EQ(s.rightArrow.right, 165 + g_buttonBank.Frame(84)->width);
    EXPECT_EQ(s.rightArrow.autoRepeat, 1);
    EXPECT_EQ(s.leftArrow.autoRepeat, 1);
    // Both arrows send the same id; only extra tells them apart, 1 for right and 2 for left.
    s.SetCommand(3400);
    EXPECT_EQ(s.rightArrow.event.id, 3400);
    EXPECT_EQ(s.rightArrow.event.extra, 1u);
    EXPECT_EQ(s.leftArrow.event.id, 3400);
    EXPECT_EQ(s.leftArrow.event.extra, 2u);
    s.DisableButtons();
    EXPECT_EQ(s.rightArrow.state, kStateDisabled);
    EXPECT_EQ(s.leftArrow.state, kStateDisabled);
    s.EnableButtons();
    EXPECT_EQ(s.leftArrow.state, kStateNormal);
    s.SetShown(kHidden);
    EXPECT_EQ(s.shown + s.label.shown + s.rightArrow.shown + s.leftArrow.shown, 0);
    EXPECT_EQ(g_constantStepper.rightArrow.firstFrame, 84);
}

TEST_F(Gauges, TheFillShowsValueColumnsAndTheMarkerSitsAtItsEnd) {
    JaugeWidget j;
    j.left = 20, j.top = 20;
    // The column where the fill begins. Each unit of value is one column, so value v ends at x1 +
    // v.
    const i32 x1 = 20 + g_jaugeBank.Frame(0)->width - g_jaugeBank.Frame(1)->hotX;
    const i32 row = 25;  // through the middle of the fill
    j.value = 100;
    const auto full = Drawn(j);
    j.value = 0;
    const auto empty = Drawn(j);
    const u32 stride = surface.BitsPitch() / 2;
    const auto at = [&](const std::vector<u16>& p, i32 x, i32 y) {
        return p[static_cast<size_t>(y) * stride + x];
    };
    // Without a difference here, the column comparisons below would pass whatever was drawn.
    EXPECT_NE(at(full, x1 + 40, row), at(empty, x1 + 40, row));

    for (i32 v : {1, 37, 50, 99}) {
        j.value = v;
        const auto part = Drawn(j);
        // With v = 37, columns 2 to 34 must match the full bar and 40 to 97 the empty one.
        // Stopping at 97 keeps clear of the full bar's own marker around 100.
        for (i32 x = x1 + 2; x < x1 + 98; ++x) {
            if (x >= x1 + v - 2 && x <= x1 + v + 2) continue;  // the marker
            EXPECT_EQ(at(part, x, row), x < x1 + v ? at(full, x, row) : at(empty, x, row))
                << v << " " << x;
        }
        // The marker reaches above the trough at the fill's end.
        EXPECT_EQ(at(part, x1 + v, 18), at(full, x1 + 100, 18)) << v;
        // Three columns past the end the marker is over and, above the trough, the surface is
        // still 0.
        EXPECT_EQ(at(part, x1 + v + 3, 18), 0) << v;
    }
    // Values outside 0..100 draw a full or an empty bar.
    j.value = 150;
    EXPECT_EQ(Drawn(j), full);
    j.value = -20;
    EXPECT_EQ(Drawn(j), empty);
    // Another style is other art.
    j.value = 100;
    j.style = 1;
    EXPECT_NE(Drawn(j), full);
    // A style beyond the bank draws nothing.
    j.style = 7;
    EXPECT_EQ(Drawn(j), std::vector<u16>(full.size(), 0));
}

TEST_F(Gauges, TheClipRegionCutsTheFill) {
    JaugeWidget j;
    j.left = 20, j.top = 20;
    j.value = 100;
    const i32 x1 = 20 + g_jaugeBank.Frame(0)->width - g_jaugeBank.Frame(1)->hotX;
    // The right edge is exclusive: column x1 + 30 must already stay 0, though the value asks for
    // 100 columns.
    g_clipRect = ClipRegion{0, 0, x1 + 30, 600};
    const auto cut = Drawn(j);
    const u32 stride = surface.BitsPitch() / 2;
    for (i32 y = 0; y < 60; ++y)
        for (u32 x = static_cast<u32>(x1 + 30); x < stride; ++x)
            EXPECT_EQ(cut[y * stride + x], 0) << x << "," << y;
    // Proves the bar was drawn at all; a blank surface would pass the loop above.
    EXPECT_NE(cut[25 * stride + x1 + 10], 0);
    // Far outside: nothing, and nothing written out of the surface.
    g_clipRect = ClipRegion{0, 0, 800, 600};
    j.left = 60000;
    EXPECT_EQ(Drawn(j), std::vector<u16>(cut.size(), 0));
}

}  // namespace
