// A label, a gauge with its value and a field being edited, drawn with the sample's fonts and
// gauge art, against a golden picture.
#include <gtest/gtest.h>

#include <cstring>

#include "SpriteFixture.h"
#include "harness/Harness.h"
#include "shell/DataFiles.h"
#include "shell/Screen.h"
#include "ui/ClipRegion.h"
#include "ui/Jauge.h"
#include "ui/JaugeBank.h"
#include "ui/ScrollTextView.h"
#include "ui/TextFormats.h"
#include "ui/TextInputField.h"
#include "ui/TextLabel.h"
#include "ui/TitleBanks.h"

namespace {

// Several text widgets and a gauge are added to one screen over a small 16-bit surface, drawn in a
// single pass and compared with a stored picture. The directories must be set before the fonts and
// gauge art are loaded, and the surface needs its format and background first. With no fixture
// here, the test itself gives back the banks, directories and clip region it shares with other
// tests.
TEST(TextWidgetsGolden, LabelGaugeAndFocusedField) {
    harness::TempDir tmp;
    g_directories.Set(LARKMOOR_SAMPLE_DIR "/data/", "", (tmp.Path() + "/u/").c_str());
    ResetTextFormats();
    Surface surface;
    ASSERT_TRUE(surface.Create(320, 120));
    surface.ReadFormat();
    fixture::Fill(surface, ScrollTextView::kPageColour16);
    LoadJaugeBank(&surface);
    g_clipRect = ClipRegion{0, 0, 800, 600};

    Screen screen;
    screen.target = &surface;
    TextLabel title;
    title.SetFont(26);
    // A hex escape swallows every hex digit after it, so a letter from a to f right after one
    // would need a separate literal.
    const char* heading = "Caf\xE9 Larkmoor \xC0 l'\xE9t\xE9";
    title.SetText(heading, static_cast<u32>(std::strlen(heading)));
    title.SetOrigin(8, 6);
    TextLabel amount;
    amount.SetFont(24);
    // The amount takes 15 characters with its sign and separators, so a width of 16 adds one blank
    // in front.
    amount.SetAmount("-1234567.50", 11, 16, 0);
    amount.SetOrigin(8, 30);
    TextLabel wrapped("Words wrap at the label's right edge.", 37);
    wrapped.SetFont(25);
    wrapped.left = 170, wrapped.top = 30, wrapped.right = 310, wrapped.bottom = 70;
    JaugeWidget gauge;
    gauge.left = 20, gauge.top = 70;
    TextInputField field(21);
    field.SetFont(24);
    field.shown = kShown;
    field.SetText("Typed", 5);
    field.SetOrigin(8, 95);
    screen.AddWidget(&title);
    screen.AddWidget(&amount);
    screen.AddWidget(&wrapped);
    screen.AddWidget(&gauge);
    gauge.SetValue(62, 0);
    screen.AddWidget(&field);
    field.BeginEdit();
    // Restarts the blink just before drawing, so that the caret looks the same on each run.
    TextInputField::ResetCaretBlink();
    screen.DrawWidgets();
    // The last argument is the row length in pixels, hence the pitch in bytes halved.
    EXPECT_TRUE(harness::MatchesGolden565("ui/text_widgets", surface.Bits(), 320, 120,
                                          static_cast<int>(surface.BitsPitch() / 2)));

    ReleaseJaugeBank();
    ReleaseTitleBanks();
    g_directories.Set("", "", "");
    g_clipRect = kInitialClipRect;
}

}  // namespace
