/*
 * Fills the product screen's texts by walking the file strictly front to back, one line per text.
 * Nothing seeks, so unwanted lines must still be consumed, and one read too many or too few shifts
 * every text after it. A table of member pointers sends the shared lines to their fields; the
 * component section is then reached by counting lines.
 */
#include "viewer3d/ComponentTexts.h"

#include <cstring>

#include "shell/DataFiles.h"

constinit ProductScreenTexts g_productTexts{};

namespace {

using Text = ProductScreenTexts::Text;

constexpr int kTitleBlock = 5;
constexpr int kLines = 3;

// The 28 shared lines in the file's order.
constexpr Text ProductScreenTexts::*kSharedLines[] = {
    &ProductScreenTexts::overviewSubtitle,
    &ProductScreenTexts::nameCaption,
    &ProductScreenTexts::overviewUnitCostCaption,
    &ProductScreenTexts::developmentCostCaption,
    &ProductScreenTexts::statusCaption,
    nullptr,  // the three product status texts
    nullptr,
    nullptr,
    &ProductScreenTexts::browserSubtitle,
    nullptr,  // the two list captions
    nullptr,
    &ProductScreenTexts::browserComponentCaption,
    &ProductScreenTexts::browserAvailabilityCaption,
    &ProductScreenTexts::browserDescriptionCaption,
    &ProductScreenTexts::browserLevelCaption,
    &ProductScreenTexts::unitCostCaption,
    &ProductScreenTexts::slotSubtitle,
    &ProductScreenTexts::slotComponentCaption,
    &ProductScreenTexts::slotAvailabilityCaption,
    &ProductScreenTexts::progressCaption,
    &ProductScreenTexts::slotDescriptionCaption,
    &ProductScreenTexts::slotLevelCaption,
    &ProductScreenTexts::changeCaption,
    &ProductScreenTexts::status1Text,
    &ProductScreenTexts::status2Text,
    nullptr,  // the three level names
    nullptr,
    nullptr,
};
static_assert(sizeof kSharedLines / sizeof kSharedLines[0] == 28);

// The shared line i's text: a plain field, or an entry of one of the arrays.
char* SharedLine(ProductScreenTexts& t, int i) {
    // Null entries must stay at exactly 5..7, 9..10 and 25..27: any other would fall through to
    // the last return with a wrong index. Index 25 gives levelNames[1], so level 0 is never
    // filled.
    if (kSharedLines[i]) return t.*kSharedLines[i];
    if (i >= 5 && i <= 7) return t.productStatus[i - 5];
    if (i >= 9 && i <= 10) return t.listCaptions[i - 9];
    return t.levelNames[i - 25 + 1];
}

void ReadText(std::FILE* file, char* out) { ReadLine(file, out, kTextLength); }

// Uses ReadText's length limit, so a skipped line moves the file on just as a read one does.
void SkipLines(std::FILE* file, int count) {
    char scratch[kTextLength];
    for (int i = 0; i < count; ++i) ReadLine(file, scratch, kTextLength);
}

}  // namespace

void ReadComponentTexts(std::FILE* file, i32 productLine, ProductScreenTexts& texts) {
    // Comes before the null check, so a null file also clears the texts of an earlier load.
    std::memset(&texts, 0, sizeof texts);
    if (!file) return;
    const bool known = productLine >= 0 && productLine < kLines;
    // All 15 title lines are consumed whatever the product line; an unknown one skips all three
    // blocks.
    for (int line = 0; line < kLines; ++line) {
        if (line == productLine) {
            for (Text& title : texts.pageTitles) ReadText(file, title);
        } else {
            SkipLines(file, kTitleBlock);
        }
    }
    for (int i = 0; i < 28; ++i) ReadText(file, SharedLine(texts, i));
    SkipLines(file, 1);
    if (!known) return;

    SkipLines(file, kSectionLines * productLine);
    for (int id = 1; id < kComponentTextIds; ++id) ReadText(file, texts.componentNames[id]);
    SkipLines(file, 1);
    for (int id = 1; id < kComponentTextIds; ++id) ReadText(file, texts.availabilityTexts[id]);
    SkipLines(file, 1);
    for (int id = 1; id < kComponentTextIds; ++id) {
        for (Text& line : texts.descriptions[id]) ReadText(file, line);
        SkipLines(file, 1);
    }
}

// True says only that the file was opened; a short one is not reported.
bool LoadComponentTexts(i32 productLine, ProductScreenTexts& texts) {
    std::FILE* file = OpenDataFile("Components.src", "r", kDataRoot);
    if (!file) {
        std::fprintf(
            stderr,
            "larkmoor: Components.src: cannot open; the product screen's texts stay empty\n");
        std::memset(&texts, 0, sizeof texts);
        return false;
    }
    ReadComponentTexts(file, productLine, texts);
    std::fclose(file);
    return true;
}
