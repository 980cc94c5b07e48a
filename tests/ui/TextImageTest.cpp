// A label's kept text draws what its glyphs drawn one by one draw, and follows every change:
// the text (set or edited in place), the font and its pixels, the place, the layout width, the
// visibility, the clip region and the surface's key colour. Glyphs that overlap, and fonts that
// cannot be kept (a shadowed glyph, pixels without a serial), are covered too.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FontFixture.h"
#include "SpriteFixture.h"
#include "shell/Screen.h"
#include "ui/ClipRegion.h"
#include "ui/TextImage.h"
#include "ui/TextLabel.h"

namespace {

using fixture::Pixels;
using fixture::TestFont;

// A font like the game's: its pixels have a serial, as those read from a file do.
struct KeptFont : TestFont {
    explicit KeptFont(const std::vector<fixture::GlyphSpec>& glyphs) : TestFont(glyphs) {
        image.Renew();
    }
};

struct GlyphDraw {
    const SpriteBank* font;
    Surface* surface;
};

void DrawOne(void* context, const PlacedGlyph& g) {
    const GlyphDraw& d = *static_cast<const GlyphDraw*>(context);
    SpriteBank::DrawFrame(d.font, g.glyph, d.surface, g.x, g.y);
}

class TextImages : public ::testing::Test {
protected:
    void SetUp() override {
        g_clipRect = ClipRegion{0, 0, 800, 600};
        for (Surface* s : {&kept, &glyphs}) ASSERT_TRUE(s->Create(70, 40));
        screen.target = &kept;
    }
    void TearDown() override { g_clipRect = kInitialClipRect; }

    // The label drawn from its kept text, and its glyphs drawn one by one, each over the same
    // pattern: the two pictures must be the same.
    void ExpectSame(TextLabel& label, const std::string& what) {
        for (Surface* s : {&kept, &glyphs})
            for (int y = 0; y < s->BitsHeight(); ++y)
                for (u32 x = 0; x < s->BitsPitch() / 2; ++x)
                    s->Row(y)[x] = static_cast<u16>(0x0841 * ((x + y) % 5));
        const ClipRegion clip = g_clipRect;
        label.Draw(&screen);
        g_clipRect = clip;
        if (label.shown && label.font && label.font->loaded && label.text && label.length) {
            GlyphDraw d{label.font, &glyphs};
            PlaceLabelGlyphs(*label.font, label.text, label.length, label.wrap != 0,
                             static_cast<i32>(label.right) - label.left,
                             screen.originX + label.left, screen.originY + label.top, &DrawOne, &d);
        }
        g_clipRect = clip;
        EXPECT_EQ(Pixels(kept), Pixels(glyphs)) << what;
    }

    Surface kept, glyphs;
    Screen screen;
};

TEST_F(TextImages, EveryChangeDrawsWhatTheGlyphsDraw) {
    KeptFont font(TestFont::Uniform(100, 5, 3, 7)), other(TestFont::Uniform(100, 3, 2, 9));
    // Glyphs reaching back over the one before them, and one below the baseline.
    for (u32 g = 1; g < 100; g += 3) font.bank.frames[g].hotX = 2;
    font.bank.frames['q' - 32].hotY = 3;
    TextLabel l;
    l.font = &font.bank;
    l.SetText("Abq Cd", 6);
    l.SetOrigin(4, 3);
    l.right = 60;
    ExpectSame(l, "first");
    ExpectSame(l, "again, kept");
    l.SetText("Other words here", 16);
    ExpectSame(l, "new text");
    l.text[2] = 'Z';  // as a field's caret is written
    ExpectSame(l, "a byte changed in place");
    l.SetOrigin(30, 20);
    ExpectSame(l, "moved, partly off the surface");
    l.wrap = 1;
    l.right = 50;
    ExpectSame(l, "wrapped");
    l.right = 40;
    ExpectSame(l, "narrower");
    l.font = &other.bank;
    ExpectSame(l, "another font");
    other.image.data[7] = 0x1234;  // its pixels read again
    other.image.Renew();
    ExpectSame(l, "the font's pixels renewed");
    g_clipRect = ClipRegion{33, 22, 41, 27};
    ExpectSame(l, "clipped on every side");
    g_clipRect = ClipRegion{0, 0, 800, 600};
    l.shown = kHidden;
    ExpectSame(l, "hidden");
    l.shown = kShown;
    screen.originX = -20;
    ExpectSame(l, "the screen's origin moved");
    // A 5-5-5 surface has another key colour.
    for (Surface* s : {&kept, &glyphs}) ASSERT_TRUE(s->Create(70, 40, kRgb555));
    ExpectSame(l, "another key colour");
}

TEST_F(TextImages, TextsThatCannotBeKeptStillDrawTheirGlyphs) {
    KeptFont shadowed(TestFont::Uniform(100, 4, 3));
    shadowed.bank.frames['B' - 32].mode = 3;
    shadowed.bank.frames['C' - 32].mode = 0;
    TestFont noSerial(TestFont::Uniform(100, 4, 3));
    for (TestFont* font : {static_cast<TestFont*>(&shadowed), &noSerial}) {
        TextLabel l;
        l.font = &font->bank;
        l.SetText("ABCA", 4);
        l.SetOrigin(2, 2);
        ExpectSame(l, "not kept");
        l.SetText("CAB", 3);
        ExpectSame(l, "not kept, new text");
    }
}

TEST_F(TextImages, AKeptTextIsNotDrawnAgainFromItsGlyphs) {
    KeptFont font(TestFont::Uniform(100, 4, 3));
    TextLabel l;
    l.font = &font.bank;
    l.SetText("AAAA", 4);
    l.Draw(&screen);
    const u16 before = kept.Row(font.bank.frames[0].hotY - 1)[1];
    // Pixels changed behind the set's back are not seen while the text stays the same.
    for (u32 i = 0; i < font.image.size; ++i)
        if (font.image.data[i] == fixture::GlyphColour('A' - 32)) font.image.data[i] = 0x4321;
    l.Draw(&screen);
    EXPECT_EQ(kept.Row(font.bank.frames[0].hotY - 1)[1], before);
    font.image.Renew();
    l.Draw(&screen);
    EXPECT_EQ(kept.Row(font.bank.frames[0].hotY - 1)[1], 0x4321);
}

}  // namespace
