// What the product-line and region screens share: "start.src", the region list and the map.
#include <cstdio>
#include <cstring>

#include "screens/lobby/ChoiceScreens.h"
#include "screens/ScreenRegistry.h"
#include "shell/DataFiles.h"

namespace {

constexpr i32 kListFont = 17, kDescriptionFont = 25;
// Indexed by region, like the two position tables below: region 0 shows frame 1 at (494, 309),
// region 3 shows frame 0 at (486, 325). The three tables must keep the same order.
constexpr i32 kMapFrames[kChoiceRegions] = {1, 2, 3, 0};
constexpr i32 kMapX[kChoiceRegions] = {494, 427, 661, 486};
constexpr i32 kMapY[kChoiceRegions] = {309, 324, 362, 325};

struct Area {
    u16 left, top, right, bottom;
    // Added to kFirstCommand, so an area sends the same command as the list row of its region:
    // region 1 gives 1005 from either.
    i32 region;
};
// Where each region lies on the map; the last three are the rest of the world.
constexpr Area kMapAreas[RegionChoice::kAreas] = {
    {427, 337, 530, 416, 1}, {564, 356, 600, 396, 0}, {687, 407, 737, 465, 2},
    {500, 422, 550, 485, 3}, {566, 400, 633, 465, 3}, {608, 344, 730, 404, 3},
};

}  // namespace

void CopyStartLine(char* out, i32 size, const char* line) {
    // The search stops at size - 1, which leaves room for the terminator: a 299-character line
    // copied into 100 bytes keeps 99. The size must be at least 1.
    const size_t n = strnlen(line, static_cast<size_t>(size - 1));
    std::memcpy(out, line, n);
    out[n] = '\0';
}

bool ReadStartLines(char (&lines)[kStartLineCount][kLineDescriptionSize]) {
    // Cleared first, so a file that cannot be opened or ends early leaves empty strings and no old
    // text.
    std::memset(lines, 0, sizeof lines);
    std::FILE* f = OpenDataFile("start.src", "r", kDataRoot);
    if (!f) return false;
    // A zero result stops the loop only at the end of the file, so an empty line in the middle
    // keeps its slot and the fixed line numbers still hold.
    for (auto& line : lines)
        if (ReadLine(f, line, kLineDescriptionSize) == 0 && std::feof(f)) break;
    std::fclose(f);
    return true;
}

void RegionChoice::Place(u16 headingTop, u16 descriptionRight, u16 descriptionTop,
                         u16 descriptionBottom, i32 mapShift) {
    shift = mapShift;
    PlaceLabel(heading, kListFont, 37, headingTop);
    ShowText(heading, headingText);
    for (i32 r = 0; r < kChoiceRegions; ++r) {
        // Rows are 15 pixels apart, starting one row below the heading: with headingTop 146 they
        // begin at 161, 176, 191 and 206.
        const u16 top = static_cast<u16>(headingTop + 15 + 15 * r);
        PlaceLabel(names[r], kListFont, 52, top);
        ShowText(names[r], nameTexts[r]);
        const u16 command = static_cast<u16>(kFirstCommand + r);
        rows[r].Place(52, top, 400, static_cast<u16>(top + 15), command);
        SpriteWidget& a = arrows[r];
        // Only the first arrow loads the images and the others share them, so region 0 has to be
        // handled first.
        if (r == 0) a.Load("Arrow", kDataRoot);
        else arrows[0].ShareImages(a);
        a.anim.mode = kAnimStopped;
        a.anim.frame = 0;
        a.drawX = 49;
        a.drawY = static_cast<u16>(top + 2);
    }
    // PlaceLabel takes a width and a height, so the edges are turned into sizes here. The right
    // edge must lie beyond 100, since a width of 0 turns wrapping off.
    PlaceLabel(description, kDescriptionFont, 100, descriptionTop,
               static_cast<u16>(descriptionRight - 100),
               static_cast<u16>(descriptionBottom - descriptionTop));
    map.Load("spzones", kDataRoot);
    map.anim.mode = kAnimStopped;
    for (i32 i = 0; i < kAreas; ++i) {
        const Area& a = kMapAreas[i];
        // A negative shift moves the area up: with -100 the first one spans 237 to 316 in place of
        // 337 to 416.
        areas[i].Place(a.left, static_cast<u16>(a.top + shift), a.right,
                       static_cast<u16>(a.bottom + shift),
                       static_cast<u16>(kFirstCommand + a.region));
    }
}

void RegionChoice::ReadTexts(const char (&lines)[kStartLineCount][kLineDescriptionSize]) {
    CopyStartLine(headingText, kStartNameSize, lines[5]);
    for (i32 r = 0; r < kChoiceRegions; ++r) {
        CopyStartLine(nameTexts[r], kStartNameSize, lines[6 + r]);
        CopyStartLine(descriptions[r], kRegionDescriptionSize, lines[14 + r]);
    }
}

// Neither this nor AddMap adds the arrows or the description.
void RegionChoice::AddList(Screen& s) {
    s.AddWidget(&heading);
    for (TextLabel& n : names) s.AddWidget(&n);
    for (HotZone& z : rows) s.AddWidget(&z);
}

void RegionChoice::AddMap(Screen& s) {
    s.AddWidget(&map);
    for (HotZone& z : areas) s.AddWidget(&z);
}

void RegionChoice::Choose(i32 region) {
    // An index outside 0..3 leaves the previous choice on display.
    if (region < 0 || region >= kChoiceRegions) return;
    for (i32 r = 0; r < kChoiceRegions; ++r) arrows[r].shown = r == region ? kShown : kHidden;
    map.anim.frame = static_cast<u8>(kMapFrames[region]);
    map.drawX = static_cast<u16>(kMapX[region]);
    // Uses the shift stored by Place, which therefore has to run before the first choice.
    map.drawY = static_cast<u16>(kMapY[region] + shift);
    ShowText(description, descriptions[region]);
}
