// Names as a player reads them: the blanks the launch pads company and product names with go,
// in a name's own field and inside a mail's subject or sender.
#include <gtest/gtest.h>

#include <string>

#include "ui/NameText.h"

namespace {

TEST(NameText, ANameReadsFromItsFirstCharacter) {
    const struct {
        const char* field;
        unsigned size;
        const char* shown;
    } kCases[] = {
        {"      Moor Two", 16, "Moor Two"},    // as the launch carries it, 14 characters
        {"Moor Two", 16, "Moor Two"},          // typed on this machine
        {"    Bog  Works", 16, "Bog  Works"},  // its own blanks stay
        {"              ", 16, ""},
        {"", 16, ""},
        {"   Unterminated!", 16, "Unterminated!"},  // the field's end ends it
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.field);
        u32 length = 99;
        const char* name = UnpaddedName(c.field, c.size, length);
        EXPECT_EQ(std::string(name, length), c.shown);
    }
    u32 length = 99;
    EXPECT_STREQ(UnpaddedName(nullptr, 16, length), "");
    EXPECT_EQ(length, 0u);
}

TEST(NameText, ATextHoldingAPaddedNameReadsWithSingleBlanks) {
    const struct {
        const char* text;
        unsigned outSize;
        const char* shown;
    } kCases[] = {
        {"mail from       Moor Two", 64, "mail from Moor Two"},
        {"      Moor Two", 64, "Moor Two"},
        {"A subject", 64, "A subject"},
        {"Ends with a blank ", 64, "Ends with a blank "},
        {"mail from       Moor Two", 12, "mail from M"},  // cut to what `out` holds
        {"", 64, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        char out[64];
        const u32 n = UnpaddedText(c.text, 255, out, c.outSize);
        EXPECT_STREQ(out, c.shown);
        EXPECT_EQ(n, std::string(c.shown).size());
    }
}

}  // namespace
