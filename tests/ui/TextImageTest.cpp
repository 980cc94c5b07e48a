// A label's kept text draws what its glyphs drawn one by one draw, and follows every change:
// the text (set or edited in place), the font and its pixels, the place, the layout width, the
// visibility, the clip region, the surface's key colour and the label's being disabled, which
// draws it dimmed. Glyphs that overlap, and fonts that cannot be kept (a shadowed glyph, pixels
// without a serial), are covered too.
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

// Each channel at half, in either format; a dimmed colour is never the key.
TEST(DimmedColours, HalveEachChannelAndAvoidTheKey) {
    Surface s565, s555;
    ASSERT_TRUE(s565.Create(1, 1, kRgb565));
    ASSERT_TRUE(s555.Create(1, 1, kRgb555));
    const struct {
        const Surface* format;
        u16 colour, dimmed;
    } kCases[] = {
        {&s565, 0xFFFF, 0x7BEF}, {&s565, 0xF800, 0x7800}, {&s565, 0x07E0, 0x03E0},
        {&s565, 0x001F, 0x000F}, {&s565, 0x0001, 0x0000}, {&s555, 0x7FFF, 0x3DEF},
        {&s555, 0x7C00, 0x3C00}, {&s555, 0x03E0, 0x01E0},
    };
    for (const auto& c : kCases) EXPECT_EQ(DimmedColour(c.colour, *c.format), c.dimmed) << c.colour;
    s565.keyColour = 0x7BEF;
    EXPECT_NE(DimmedColour(0xFFFF, s565), 0x7BEF);
}

// A disabled label draws every pixel its glyphs draw dimmed and leaves the others; enabled
// again, it draws them as before.
TEST_F(TextImages, ADisabledLabelDrawsItsGlyphsDimmed) {
    KeptFont font(TestFont::Uniform(100, 5, 3, 7));
    for (u32 i = 0; i < font.image.size; ++i)
        if (font.image.data[i] >= 0x1000) font.image.data[i] = static_cast<u16>(0xF7DE - i);
    font.image.Renew();
    TextLabel l;
    l.font = &font.bank;
    l.SetText("Ab cA", 5);
    l.SetOrigin(4, 3);
    for (const PixelMasks& masks : {kRgb565, kRgb555}) {
        for (Surface* s : {&kept, &glyphs}) ASSERT_TRUE(s->Create(70, 40, masks));
        ExpectSame(l, "enabled");
        const std::vector<u16> bright = Pixels(kept);
        l.state = kStateDisabled;
        for (int y = 0; y < kept.BitsHeight(); ++y)
            for (u32 x = 0; x < kept.BitsPitch() / 2; ++x)
                kept.Row(y)[x] = static_cast<u16>(0x0841 * ((x + y) % 5));
        const std::vector<u16> background = Pixels(kept);
        l.Draw(&screen);
        const std::vector<u16> dimmed = Pixels(kept);
        int drawn = 0;
        for (size_t i = 0; i < dimmed.size(); ++i) {
            if (bright[i] == background[i]) {
                EXPECT_EQ(dimmed[i], background[i]) << i;
            } else {
                EXPECT_EQ(dimmed[i], DimmedColour(bright[i], kept)) << i;
                ++drawn;
            }
        }
        EXPECT_GT(drawn, 0);
        l.state = kStateNormal;
        ExpectSame(l, "enabled again");
        EXPECT_EQ(Pixels(kept), bright);
    }
}

}  // namespace
