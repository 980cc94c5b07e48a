// Text and money fields: the filters of each mode, the caret kept as the last byte, Backspace
// and Enter, the money text of the digits (its buffer never passed), and editing begun by the
// mouse with the focus, the typed characters and the cursor shapes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FontFixture.h"
#include "SpriteFixture.h"
#include "WidgetFixture.h"
#include "shell/Application.h"
#include "shell/Screen.h"
#include "ui/ClipRegion.h"
#include "ui/GlyphMap.h"
#include "ui/MouseCursor.h"
#include "ui/TextFormats.h"
#include "ui/TextInputField.h"

namespace {

using fixture::Poll;

constinit TextInputField g_constantField;
constinit NumericInputField g_constantAmount(16);

std::string Shown(const TextLabel& l) { return std::string(l.text, l.length); }

void TypeInto(TextInputField& f, const std::string& chars) {
    for (char c : chars) f.OnChar(static_cast<u8>(c));
}

class InputFields : public ::testing::Test {
protected:
    void SetUp() override {
        fixture::ResetWidgetWorld();
        SetNumberFormat('.', ',', '$');
        g_mouseCursor.shape = MouseCursor::kShapeArrow;
        TextInputField::ResetCaretBlink();
    }
    void TearDown() override {
        ResetTextFormats();
        fixture::ResetWidgetWorld();
        g_app.typedCount = 0;
    }
};

TEST_F(InputFields, ModesLimitsAndBackspace) {
    struct Case {
        const char* name;
        u8 maxLength, mode, noControl;
        std::string typed;
        std::string text;  // with the caret
    };
    const Case cases[] = {
        {"21 accepts 19", 21, kInputAnyText, 0, std::string(25, 'a'), std::string(19, 'a') + "_"},
        {"any text", 21, kInputAnyText, 0, "Ab 1-\xE9!", "Ab 1-\xE9!_"},
        {"digits only", 21, kInputDigits, 0, "12a3 4.5", "12345_"},
        {"letters digits slash", 21, kInputDateLike, 0, "ab/12 X-y#z", "ab/12Xyz_"},
        {"at most ten", 21, kInputDateLike, 0, "abcdefghijklmn", "abcdefghij_"},
        {"backspace", 21, kInputAnyText, 0, "abc\b\bd", "ad_"},
        {"backspace when empty", 21, kInputAnyText, 0, "\b\b", "_"},
        {"no control codes", 21, kInputAnyText, 1,
         "a\tb\r\x1b"
         "c\bd",
         "abd_"},
        {"maximum length 3", 3, kInputAnyText, 0, "xyz", "x_"},
    };
    for (const Case& c : cases) {
        TextInputField f(c.maxLength);
        f.mode = c.mode;
        f.noControl = c.noControl;
        f.BeginEdit();
        EXPECT_EQ(f.editState, kEditing);
        TypeInto(f, c.typed);
        EXPECT_EQ(Shown(f), c.text) << c.name;
        EXPECT_EQ(f.editState, kEditing) << c.name;
    }
    TextInputField f;
    EXPECT_EQ(f.maxLength, 21);
    EXPECT_EQ(f.digitsSize, 34);
    f.mode = kInputDateLike;
    f.BeginEdit();
    TypeInto(f, "0123456789ABC");
    EXPECT_EQ(f.length, 11u);  // ten characters and the caret
    EXPECT_EQ(g_constantField.editState, kEditIdle);
    EXPECT_EQ(g_constantAmount.maxLength, 16);
}

TEST_F(InputFields, EnterKeepsTheCaretAsTheLastByteAndPostsKindFour) {
    Screen screen;
    TextInputField f;
    screen.AddWidget(&f);
    f.SetCommand(500, 0, 0, 0);
    screen.focus = &f;
    f.BeginEdit();
    TypeInto(f, "abc\r");
    EXPECT_EQ(f.length, 3u);
    EXPECT_STREQ(f.GetText(), "abc_");
    EXPECT_EQ(f.editState, kEditIdle);
    EXPECT_EQ(screen.focus, nullptr);
    const auto posted = fixture::TakePosted();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].id, 500);
    EXPECT_EQ(posted[0].kind, kEventReleased);
    // Characters after the Enter find the field idle.
    TypeInto(f, "de");
    EXPECT_STREQ(f.GetText(), "abc_");
    // Editing again counts the caret once more.
    f.BeginEdit();
    EXPECT_EQ(Shown(f), "abc_");
    TypeInto(f, "d");
    EXPECT_EQ(Shown(f), "abcd_");
}

TEST_F(InputFields, DigitsBecomeMoneyOnEnterThenKind256) {
    NumericInputField f(16);
    f.mode = kInputDigits;
    f.SetCommand(1000, 0, 0, 0);
    f.BeginEdit();
    TypeInto(f, "1234\r");
    EXPECT_STREQ(f.GetValue(), "1234");
    EXPECT_EQ(f.digitCount, 4);
    EXPECT_EQ(Shown(f), "$ 1.234,00");
    EXPECT_EQ(f.length, 10u);
    EXPECT_EQ(fixture::Kinds(fixture::TakePosted()),
              (std::vector<u32>{kEventReleased, kEventValidated}));
    // Editing again shows the raw digits.
    f.BeginEdit();
    EXPECT_EQ(Shown(f), "1234_");
    // Losing the focus validates too, and the numeric field posts again.
    f.OnFocusLost();
    EXPECT_EQ(Shown(f), "$ 1.234,00");
    EXPECT_EQ(fixture::Kinds(fixture::TakePosted()), (std::vector<u32>{kEventValidated}));
    // Not editing: nothing.
    f.OnFocusLost();
    EXPECT_TRUE(fixture::TakePosted().empty());
}

TEST_F(InputFields, TheFinanceFieldsLongestMoneyTextFits) {
    // Maximum length 16 takes 14 digits; their money text is 23 characters, more than the 18
    // bytes such a field was once given.
    NumericInputField f(16);
    f.mode = kInputDigits;
    f.BeginEdit();
    TypeInto(f, std::string(20, '9'));
    EXPECT_EQ(f.length, 15u);
    TypeInto(f, "\r");
    EXPECT_EQ(f.digitCount, 14);
    EXPECT_EQ(Shown(f), "$ 99.999.999.999.999,00");
    EXPECT_EQ(f.length, MoneyDigitsLength(14));
    f.BeginEdit();
    EXPECT_EQ(Shown(f), std::string(14, '9') + "_");

    // The widest field there can be, typed full.
    TextInputField wide(255);
    wide.mode = kInputDigits;
    wide.BeginEdit();
    TypeInto(wide, std::string(300, '8'));
    TypeInto(wide, "\r");
    EXPECT_EQ(wide.digitCount, 253);
    EXPECT_EQ(wide.length, MoneyDigitsLength(253));
}

TEST_F(InputFields, SetNumberAndSetTextRespectTheSizes) {
    NumericInputField f(16);
    f.SetNumber("1234567890123", 13);  // 13 + 2 < 16
    EXPECT_EQ(Shown(f), "$ 1.234.567.890.123,00");
    EXPECT_EQ(f.digitCount, 13);
    f.SetNumber("12345678901234", 14);  // refused
    EXPECT_EQ(f.digitCount, 13);
    EXPECT_STREQ(f.GetValue(), "1234567890123");

    TextInputField d;  // digits size 34: up to 31 digits
    const std::string many(31, '5');
    d.SetNumber(many.c_str(), 31);
    EXPECT_EQ(d.digitCount, 31);
    EXPECT_EQ(d.length, MoneyDigitsLength(31));
    d.SetNumber(std::string(32, '5').c_str(), 32);
    EXPECT_EQ(d.digitCount, 31);

    TextInputField t(12);
    t.SetText("My Company ", 11);
    EXPECT_EQ(Shown(t), "My Company ");
    t.SetText("A longer name", 12);  // not below the maximum length
    EXPECT_EQ(Shown(t), "My Company ");
    t.SetText("", 0);
    EXPECT_EQ(t.length, 0u);
}

TEST_F(InputFields, TheCaretBlinksEverySixteenDrawingsAndIsNotDrawnOnceValidated) {
    Surface surface;
    ASSERT_TRUE(surface.Create(80, 20));
    surface.ReadFormat();
    Screen screen;
    screen.target = &surface;
    g_clipRect = ClipRegion{0, 0, 800, 600};
    fixture::TestFont font(fixture::TestFont::Uniform(91, 6, 4, 8));

    TextInputField f;
    f.font = &font.bank;
    f.SetText("abc", 3);
    f.BeginEdit();
    std::string lasts;
    for (int i = 0; i < 40; ++i) {
        f.Draw(&screen);
        lasts += f.text[f.length - 1];
    }
    EXPECT_EQ(lasts, std::string(16, '_') + std::string(16, ' ') + std::string(8, '_'));
    f.Validate();
    EXPECT_STREQ(f.GetText(), "abc_");

    // The validated field draws as a label of its three letters.
    fixture::Fill(surface, 0);
    f.Draw(&screen);
    const auto field = fixture::Pixels(surface);
    fixture::Fill(surface, 0);
    TextLabel plain;
    plain.font = &font.bank;
    plain.SetText("abc", 3);
    plain.Draw(&screen);
    EXPECT_EQ(field, fixture::Pixels(surface));
    g_clipRect = kInitialClipRect;
}

TEST_F(InputFields, ALineFieldDrawsItsTextInTheMiddleOfItsBox) {
    Surface surface;
    ASSERT_TRUE(surface.Create(120, 60));
    surface.ReadFormat();
    Screen screen;
    screen.target = &surface;
    g_clipRect = ClipRegion{0, 0, 800, 600};
    fixture::TestFont font(fixture::TestFont::Uniform(91, 6, 4, 8));
    // The rows the text covers, for a box from row 10 down to `bottom`.
    auto rows = [&](TextInputField& f, u16 bottom) {
        f.left = 4, f.top = 10, f.right = 110, f.bottom = bottom;
        fixture::Fill(surface, 0);
        f.Draw(&screen);
        int first = -1, last = -1;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 120; ++x)
                if (surface.Row(y)[x] != 0) {
                    if (first < 0) first = y;
                    last = y;
                }
        return std::pair<int, int>{first, last};
    };
    TextInputField f;
    f.font = &font.bank;
    f.SetText("abc", 3);
    // 8 rows of text: at the top of a box of 8 or fewer, else in its middle.
    EXPECT_EQ(rows(f, 17), (std::pair<int, int>{10, 17}));
    EXPECT_EQ(rows(f, 14), (std::pair<int, int>{10, 17}));
    EXPECT_EQ(rows(f, 33), (std::pair<int, int>{18, 25}));
    f.BeginEdit();
    EXPECT_EQ(rows(f, 33), (std::pair<int, int>{18, 25}));
    // A text wider than the box shows its end, cut at the box's edges.
    TextInputField wide(40);
    wide.font = &font.bank;
    wide.SetText("abcdefghijklmnopqrstuvwxyz", 26);                   // 26 glyphs of 6: 156 wide
    wide.left = 4, wide.top = 10, wide.right = 63, wide.bottom = 17;  // 60 wide: the last ten
    fixture::Fill(surface, 0);
    wide.Draw(&screen);
    EXPECT_EQ(surface.Row(12)[3], 0);
    EXPECT_EQ(surface.Row(12)[4], fixture::GlyphColour(GlyphOf('q')));
    EXPECT_EQ(surface.Row(12)[63], fixture::GlyphColour(GlyphOf('z')));
    EXPECT_EQ(surface.Row(12)[64], 0);
    // A wrapped field is a text block: its lines start at the top.
    TextInputField block;
    block.font = &font.bank;
    block.wrap = 1;
    block.SetText("abc", 3);
    EXPECT_EQ(rows(block, 33), (std::pair<int, int>{10, 17}));
    g_clipRect = kInitialClipRect;
}

TEST_F(InputFields, HoldingTheButtonStartsEditingWithTheFocus) {
    Screen screen;
    TextInputField a(12), b(12);
    a.shown = b.shown = kShown;
    a.left = 10, a.top = 10, a.right = 100, a.bottom = 25;
    b.left = 10, b.top = 40, b.right = 100, b.bottom = 55;
    a.SetCommand(601, 0, 0, 0);
    b.SetCommand(602, 0, 0, 0);
    screen.AddWidget(&a);
    screen.AddWidget(&b);

    fixture::SetPoll(Poll{50, 15});
    screen.HandleMouse();  // entered
    screen.HandleMouse();  // over
    EXPECT_EQ(g_mouseCursor.shape, MouseCursor::kShapeText);
    fixture::SetPoll(Poll{50, 15, 0, 0, 1});
    screen.HandleMouse();
    EXPECT_EQ(screen.focus, &a);
    EXPECT_EQ(a.editState, kEditing);
    const auto posted = fixture::TakePosted();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].id, 601);
    EXPECT_EQ(posted[0].kind, kEventPressed);

    // Keys go to the focused field in a frame in which a key went down.
    g_app.typedCount = 0;
    for (char c : std::string("Hi")) g_app.PushChar(static_cast<u8>(c));
    fixture::SetPoll(Poll{300, 300, 0, 0, 0, 0, 1});
    screen.HandleMouse();
    EXPECT_EQ(Shown(a), "Hi_");
    // Leaving while editing keeps the text cursor.
    EXPECT_EQ(g_mouseCursor.shape, MouseCursor::kShapeText);

    // Holding the other field ends the first one's edit.
    g_app.typedCount = 0;
    fixture::SetPoll(Poll{50, 45, 0, 0, 1});
    screen.HandleMouse();
    EXPECT_EQ(screen.focus, &b);
    EXPECT_EQ(a.editState, kEditIdle);
    EXPECT_EQ(a.length, 2u);
    EXPECT_EQ(b.editState, kEditing);
    EXPECT_EQ(g_mouseCursor.shape, MouseCursor::kShapeArrow);  // the validation's

    // A hidden field does not start.
    TextInputField hidden;
    hidden.shown = kHidden;
    hidden.owner = &screen;
    hidden.OnMouseHeld();
    EXPECT_EQ(hidden.editState, kEditIdle);
    EXPECT_EQ(screen.focus, &b);
}

}  // namespace
