// Text labels: the glyph map, the text and amount setters, dates, the word-wrapped layout, the
// drawing on a common baseline, and the title banks read from the sample data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FontFixture.h"
#include "SpriteFixture.h"
#include "harness/Harness.h"
#include "shell/DataFiles.h"
#include "shell/Screen.h"
#include "ui/Blitters.h"
#include "ui/ClipRegion.h"
#include "ui/GlyphMap.h"
#include "ui/MoneyText.h"
#include "ui/TextFormats.h"
#include "ui/TextLabel.h"
#include "ui/TitleBanks.h"

namespace {

using fixture::GlyphColour;
using fixture::TestFont;

constinit TextLabel g_constantLabel;

std::string TextOf(const TextLabel& l) { return l.text ? std::string(l.text, l.length) : ""; }

TEST(GlyphMap, CodesToGlyphs) {
    struct Case {
        int code, glyph;
    };
    const Case cases[] = {
        {0, 0},     {10, 0},     {31, 0},    {32, 0},     {'!', 1},    {'A', 33},   {'z', 90},
        {'{', 59},  {'~', 64},   {0x7F, 0},  {0x80, 0},   {0x92, 64},  {0x96, 14},  {0x9D, 143},
        {0x9E, 0},  {0xA0, 139}, {0xA3, 62}, {0xC7, 0},   {0xC9, 120}, {0xDF, 111}, {0xE3, 153},
        {0xE7, 62}, {0xE9, 95},  {0xFE, 0},  {0xFF, 150},
    };
    for (const Case& c : cases) EXPECT_EQ(GlyphOf(static_cast<u8>(c.code)), c.glyph) << c.code;
    for (int c = 0; c < 256; ++c) EXPECT_LT(GlyphOf(static_cast<u8>(c)), kFontGlyphCount);
}

class Amounts : public ::testing::Test {
protected:
    void SetUp() override { SetNumberFormat('.', ',', '$'); }
    void TearDown() override { ResetTextFormats(); }
};

TEST_F(Amounts, GroupsDecimalsSignsWidthsAndK) {
    struct Case {
        const char* digits;
        u32 style, width;
        const char* text;
    };
    const Case cases[] = {
        {"3456.78", 0, 0, "$ 3.456,78"},      {"-1234.50", 2, 10, " -1.234,50"},
        {"999.00", 1, 0, "K$ 999,00"},        {"0.50", 0, 0, "$ 0,50"},
        {"1234567.89", 2, 0, "1.234.567,89"}, {"-5.00", 0, 8, " $ -5,00"},
        {"123.45", 0, 3, "$ 123,45"},     // a width below the natural one is not a cut
        {"12.34", 1, 10, "K   $ 12,34"},  // the K in front of the padding
        {"100000.00", 3, 0, "K$ 100.000,00"}, {"-999999.99", 2, 0, "-999.999,99"},
    };
    for (const Case& c : cases) {
        TextLabel l;
        l.SetAmount(c.digits, static_cast<u32>(std::strlen(c.digits)), c.width, c.style);
        EXPECT_EQ(TextOf(l), c.text) << c.digits;
        EXPECT_EQ(l.length, std::strlen(c.text));
    }
}

TEST_F(Amounts, TextsTooLongForTheBufferStayInside) {
    // 26 integer digits grouped give 34 characters and more: the buffer keeps the last ones.
    const std::string big = std::string(26, '7') + ".25";
    TextLabel l;
    l.SetAmount(big.c_str(), static_cast<u32>(big.size()), 0, 1);
    ASSERT_EQ(l.length, TextLabel::kAmountBufferSize - 1);
    EXPECT_EQ(l.text[0], 'K');
    EXPECT_EQ(TextOf(l).substr(l.length - 6), "777,25");
    l.SetAmount("1.00", 4, 100000, 0);
    EXPECT_EQ(l.length, TextLabel::kAmountBufferSize - 1);
    EXPECT_EQ(TextOf(l), std::string(23, ' ') + "$ 1,00");
    // Not a printed amount: nothing changes.
    l.SetText("kept", 4);
    for (const char* bad : {"", "5", ".00", "-.00", "-1.0"}) {
        l.SetAmount(bad, static_cast<u32>(std::strlen(bad)), 0, 0);
        EXPECT_EQ(TextOf(l), "kept") << bad;
    }
    // A length beyond the terminator reads no further than it.
    l.SetAmount("12.00", 500, 0, 2);
    EXPECT_EQ(TextOf(l), "12,00");
}

TEST(TextLabelText, SetTextClearAndConstructors) {
    TextLabel l;
    EXPECT_EQ(l.shown, kShown);
    EXPECT_EQ(l.wrap, 0);
    EXPECT_EQ(l.font, nullptr);
    l.SetText("hello world", 5);
    EXPECT_EQ(TextOf(l), "hello");
    EXPECT_EQ(l.text[5], '\0');
    l.SetText("other", 0);  // length 0 keeps the text
    EXPECT_EQ(TextOf(l), "hello");
    l.SetText(l.text + 1, 3);  // from its own buffer
    EXPECT_EQ(TextOf(l), "ell");
    l.SetText(std::string(500, 'x').c_str(), 500);
    EXPECT_EQ(l.length, 500u);
    l.Clear();
    EXPECT_EQ(l.length, 0u);
    TextLabel copied("abc", 3);
    EXPECT_EQ(TextOf(copied), "abc");
    EXPECT_EQ(copied.wrap, 1);
    EXPECT_EQ(g_constantLabel.shown, kShown);
}

TEST(TextLabelText, DatesFollowTheOrderAndNames) {
    ResetTextFormats();
    SetMonthName(2, "March");
    SetMonthName(0, "Jan");
    SetMonthName(5, "Ju");
    struct Case {
        i32 yearPos, monthPos, dayPos;
        char sep;
        i32 day, month, year;
        const char* text;
    };
    const Case cases[] = {
        {3, 2, 1, '/', 5, 2, 2003, "05/Mar/2003"},
        {3, 2, 1, '/', 21, 0, 2001, "21/Jan/2001"},
        {1, 2, 3, '-', 5, 2, 2003, "2003-Mar-05"},
        {3, 1, 2, '.', 0, 2, 2005, "Mar.00.2005"},
        {3, 2, 1, '/', 5, 5, 2003, "05/Ju /2003"},  // short names fill with blanks
        {3, 2, 1, '/', 5, 1, 2003, "05/   /2003"},  // an empty name
        {3, 2, 1, '/', 5, 12, 2003,
         "05/???"
         "/2003"},  // never past the table
        {3, 2, 1, '/', 5, -1, 2003,
         "05/???"
         "/2003"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SetDateOrder(c.yearPos, c.monthPos, c.dayPos, c.sep));
        TextLabel l;
        l.SetDate(c.day, c.month, c.year);
        EXPECT_EQ(TextOf(l), c.text);
        EXPECT_EQ(l.length, 11u);
    }
    EXPECT_FALSE(SetDateOrder(1, 1, 2, '/'));
    EXPECT_FALSE(SetDateOrder(0, 1, 2, '/'));
    // An order set by hand that is no permutation falls back to day, month, year.
    g_dateOrder.year = 7;
    TextLabel l;
    l.SetDate(5, 2, 2003);
    EXPECT_EQ(TextOf(l), "05/Mar/2003");
    ResetTextFormats();
}

// The layout of a wrapped label, run by run, with glyphs 6 wide and a blank of 4.
std::vector<TextRun> Layout(const TestFont& font, const std::string& text, i32 width) {
    std::vector<TextRun> runs;
    LayOutWrapped(
        font.bank, text.data(), static_cast<u32>(text.size()), width,
        [](void* c, const TextRun& r) { static_cast<std::vector<TextRun>*>(c)->push_back(r); },
        &runs);
    return runs;
}

std::string Runs(const std::vector<TextRun>& runs) {
    std::string s;
    for (const TextRun& r : runs)
        s += "[" + std::to_string(r.start) + "+" + std::to_string(r.count) + " @" +
             std::to_string(r.x) + "," + std::to_string(r.line) + "]";
    return s;
}

TEST(TextLayout, WordsWrapAtTheRightEdge) {
    TestFont font(TestFont::Uniform(91, 6, 4));
    struct Case {
        const char* text;
        i32 width;
        const char* runs;
    };
    const Case cases[] = {
        // "aaa " is 22 wide: one word a line in 30 pixels.
        {"aaa bbb ccc", 30, "[0+4 @0,0][4+4 @0,1][8+3 @0,2]"},
        {"aaa bbb ccc", 44, "[0+4 @0,0][4+4 @22,0][8+3 @0,1]"},
        // A word that ends exactly at the edge fits.
        {"aa bb", 28, "[0+3 @0,0][3+2 @16,0]"},
        {"aa bb", 27, "[0+3 @0,0][3+2 @0,1]"},
        // A word wider than the label: the rest goes unwrapped two lines below.
        {"aa bbbbbbbb cc dd", 20, "[0+3 @0,0][3+14 @0,2]"},
        {"bbbbbbbb cc", 20, "[0+11 @0,2]"},
        // A line feed ends its word and the line.
        {"aa\nbb cc", 100, "[0+3 @0,0][3+3 @0,1][6+2 @16,1]"},
        // A closing blank is not measured and ends the layout.
        {"aaaa ", 24, "[0+5 @0,0]"},
        {"aa bbbb ", 30, "[0+3 @0,0][3+5 @0,1]"},
        // A tab ends a word like a blank.
        {"aa\tbb", 100, "[0+3 @0,0][3+2 @16,0]"},
        {"", 10, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Runs(Layout(font, c.text, c.width)), c.runs) << c.text;

    // A zero byte ends its word and the layout goes on after it.
    const std::string zero("aa\0bb", 5);
    EXPECT_EQ(Runs(Layout(font, zero, 100)), "[0+3 @0,0][3+2 @16,0]");
}

TEST(TextLayout, GlyphsTheFontLacksTakeNoRoom) {
    // Only glyphs 0 ('') to 33 ('A'): lower-case letters are beyond the font.
    TestFont font(TestFont::Uniform(34, 6, 4));
    EXPECT_EQ(Runs(Layout(font, "AzzzA AA", 16)), "[0+6 @0,0][6+2 @0,1]");
}

class TextDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(surface.Create(120, 60));
        surface.ReadFormat();
        fixture::Fill(surface, 0);
        screen.target = &surface;
        g_clipRect = ClipRegion{0, 0, 800, 600};
    }
    void TearDown() override { g_clipRect = kInitialClipRect; }
    Surface surface;
    Screen screen;
};

TEST_F(TextDrawing, RunsShareABaselineAndSkipMissingGlyphs) {
    // Blank 3 wide and 10 high (baseline 10 below the top); '!' 4 x 10; '"' 5 x 4 sitting on
    // the baseline. Glyph 3 ('#') and above are missing.
    TestFont font({{3, 10, 10}, {4, 10, 10}, {5, 4, 4}});
    TextLabel l;
    l.font = &font.bank;
    l.SetText("!#\"! !", 6);
    l.SetOrigin(10, 20);
    screen.originX = 2;
    screen.originY = 1;
    l.Draw(&screen);
    // '!' at 12, '#' skipped, '"' at 16 and 6 rows lower, '!' at 21, blank, '!' at 28.
    EXPECT_EQ(surface.Row(21)[12], GlyphColour(1));
    EXPECT_EQ(surface.Row(21)[15], GlyphColour(1));
    EXPECT_EQ(surface.Row(27)[16], GlyphColour(2));
    EXPECT_EQ(surface.Row(26)[16], 0);
    EXPECT_EQ(surface.Row(30)[20], GlyphColour(2));
    EXPECT_EQ(surface.Row(21)[21], GlyphColour(1));
    EXPECT_EQ(surface.Row(21)[25], 0);
    EXPECT_EQ(surface.Row(21)[28], GlyphColour(1));
    EXPECT_EQ(surface.Row(21)[32], 0);

    // Hidden, without a font or with an unloaded one: nothing.
    fixture::Fill(surface, 0);
    l.shown = kHidden;
    l.Draw(&screen);
    l.shown = kShown;
    font.bank.loaded = 0;
    l.Draw(&screen);
    EXPECT_EQ(fixture::Pixels(surface), std::vector<u16>(surface.BitsPitch() / 2 * 60, 0));
}

TEST_F(TextDrawing, WrappedLinesAreTheBlanksHeightApart) {
    TestFont font(TestFont::Uniform(91, 6, 4, 9));
    TextLabel l("aa bb", 5);
    l.font = &font.bank;
    l.left = 5, l.top = 3, l.right = 25, l.bottom = 50;
    l.Draw(&screen);
    const u16 a = GlyphColour(GlyphOf('a')), b = GlyphColour(GlyphOf('b'));
    EXPECT_EQ(surface.Row(3)[5], a);
    EXPECT_EQ(surface.Row(3)[21], 0);  // no 'b' after the blank on the first line
    EXPECT_EQ(surface.Row(12)[5], b);
    EXPECT_EQ(surface.Row(12)[11], b);
}

class TitleBanks : public ::testing::Test {
protected:
    void SetUp() override {
        g_directories.Set(LARKMOOR_SAMPLE_DIR "/data/", "", (tmp.Path() + "/u/").c_str());
    }
    void TearDown() override {
        ReleaseTitleBanks();
        g_directories.Set("", "", "");
    }
    harness::TempDir tmp;
};

TEST_F(TitleBanks, IndicesOutsideTheTableGiveNull) {
    EXPECT_EQ(GetTitleBank(30), nullptr);
    EXPECT_EQ(GetTitleBank(-1), nullptr);
    EXPECT_EQ(TitleBankName(30), nullptr);
    EXPECT_STREQ(TitleBankName(0), "DefaultFont");
    EXPECT_STREQ(TitleBankName(29), "T_Menu03");
    TextLabel l;
    l.SetFont(31);
    EXPECT_EQ(l.font, nullptr);
}

TEST_F(TitleBanks, EverySampleFontHoldsTheWholeGlyphMapOnOneBaseline) {
    for (i32 i = 0; i < kTitleBankCount; ++i) {
        SpriteBank* bank = GetTitleBank(i);
        ASSERT_NE(bank, nullptr);
        ASSERT_TRUE(bank->loaded) << TitleBankName(i);
        EXPECT_TRUE(g_titleBanks[i].image.loaded);
        ASSERT_EQ(bank->frameCount, kFontGlyphCount) << TitleBankName(i);
        const SpriteFrame* blank = bank->Frame(0);
        for (u32 g = 0; g < kFontGlyphCount; ++g) {
            const SpriteFrame* f = bank->Frame(g);
            EXPECT_EQ(f->hotY, blank->hotY);
            EXPECT_EQ(f->hotX, 0);
            EXPECT_EQ(f->height, blank->height);
            EXPECT_GT(f->width, 0);
            EXPECT_TRUE(FrameFits(*f, g_titleBanks[i].image)) << TitleBankName(i) << " " << g;
        }
    }
    // The same bank comes back without a second read.
    EXPECT_EQ(GetTitleBank(3), &g_titleBanks[3].bank);
}

TEST_F(TitleBanks, AccentedLettersHaveGlyphsOfTheirOwn) {
    // Drawn, 'e' and the accented e's differ, and a letter is not a blank.
    Surface s;
    ASSERT_TRUE(s.Create(40, 40));
    s.ReadFormat();
    Screen screen;
    screen.target = &s;
    g_clipRect = ClipRegion{0, 0, 800, 600};
    const auto draw = [&](const char* text) {
        fixture::Fill(s, 0);
        TextLabel l;
        l.SetFont(24);
        l.SetText(text, static_cast<u32>(std::strlen(text)));
        l.SetOrigin(2, 2);
        l.Draw(&screen);
        return fixture::Pixels(s);
    };
    const auto blank = draw(" ");
    EXPECT_NE(draw("e"), blank);
    EXPECT_NE(draw("\xE9"), draw("e"));
    EXPECT_NE(draw("\xE8"), draw("\xE9"));
    EXPECT_NE(draw("\xC9"), draw("E"));
    EXPECT_NE(draw("\xDF"), blank);
    g_clipRect = kInitialClipRect;
}

// Said once: a label takes its font at every change of text or highlight.
TEST_F(TitleBanks, AMissingBankIsTriedAgainAtTheNextRequestAndSaidOnce) {
    g_directories.Set((tmp.Path() + "/empty/").c_str(), "", (tmp.Path() + "/u/").c_str());
    testing::internal::CaptureStderr();
    SpriteBank* bank = GetTitleBank(5);
    for (int i = 0; i < 3; ++i) GetTitleBank(5);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    ASSERT_NE(bank, nullptr);
    EXPECT_FALSE(bank->loaded);
    g_directories.Set(LARKMOOR_SAMPLE_DIR "/data/", "", (tmp.Path() + "/u/").c_str());
    EXPECT_TRUE(GetTitleBank(5)->loaded);
    UnloadTitleBank(5);
    EXPECT_FALSE(g_titleBanks[5].bank.loaded);
    EXPECT_FALSE(g_titleBanks[5].image.loaded);
    EXPECT_TRUE(GetTitleBank(5)->loaded);
}

}  // namespace
