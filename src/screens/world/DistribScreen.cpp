/*
 * Runs the shop picture of each sales region and the form in its side panel. Entering loads the
 * art, turns scores and shelf tiers into boxes and stands, and paints these once into the stored
 * background, so a frame only has to copy that background and add the crowd, panel, widgets and
 * cursor. While the panel stays put, background and panel picture come from one kept composition,
 * remade when a counter or one of its other keys differs. Form widgets and composition are shared
 * by the five screens, so entering sets the widgets up anew. Form edits reach the own product on
 * confirming.
 */
#include "screens/world/DistribScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "media/EffectSounds.h"
#include "media/SoundChannels.h"
#include "office/OfficeArt.h"
#include "screens/ButtonPlace.h"
#include "screens/InterPanel.h"
#include "screens/LabelText.h"
#include "screens/ScreenCommands.h"
#include "screens/ScreenPicture.h"
#include "screens/ScreenRegistry.h"
#include "shell/Application.h"
#include "shell/DataFiles.h"
#include "shell/Display.h"
#include "shell/InputDevices.h"
#include "shell/SurfaceImage.h"
#include "sim/company/Company.h"
#include "sim/company/CompanyLook.h"
#include "sim/core/Game.h"
#include "sim/market/ResearchTable.h"
#include "sim/product/Product.h"
#include "ui/ClipRegion.h"
#include "ui/MouseCursor.h"

// The constructor argument is the region, so an element's index and its region must stay equal;
// DistribScreenOf relies on that.
constinit DistribScreen g_distribScreens[5] = {DistribScreen(0), DistribScreen(1), DistribScreen(2),
                                               DistribScreen(3), DistribScreen(4)};

// A region out of range gets screen 0, so callers always receive a usable screen.
Screen& DistribScreenOf(i32 region) { return g_distribScreens[IsRegion(region) ? region : 0]; }

void ShowDistrib(i32 region, bool dropPending) {
    g_app.SwitchScreen(&DistribScreenOf(region), dropPending);
}

// Since one set serves five screens, a value left by one region stays here until the next Enter
// overwrites it.
constinit DistribWidgets g_distribWidgets;

namespace {

constexpr const char* kTextFile = "distrid.src";
// Indexed by region; the file's number is not the index, as the last entry shows.
constexpr const char* kBackgrounds[kRegionCount] = {"z_Distrib0.tga", "z_Distrib1.tga",
                                                    "z_Distrib2.tga", "z_Distrib3.tga",
                                                    "z_Distrib5.tga"};
constexpr const char* kMurmur = "5.wav";
constexpr i32 kTitleFont = 26;   // "T_PDA_T"
constexpr i32 kCaptionFont = 0;  // "DefaultFont"
constexpr i32 kTextFont = 24;    // "T_PDA_D1"
constexpr i32 kPortraitFrame = 4;
constexpr i32 kMapVoice = 53, kHelpVoice = 30, kFormVoice = 31;
constexpr i32 kGuideSpotX = 300, kGuideSpotY = 500;
constexpr i32 kGuideExitX = -30, kGuideExitY = 665;
constexpr ClipRegion kWholeScreen{0, 0, Display::kWidth, Display::kHeight};
constexpr ClipRegion kCrowdClip{0, 0, 799, 599};

// The background with the side panel's picture over it, as a frame would draw them, and what
// it was made from.
struct Composite {
    Surface pixels;
    const DistribScreen* screen = nullptr;
    u32 background = 0;
    u32 picture = 0;
    u16 state = 0;
    // Kept for comparison only, to notice that the background surface has got other memory; it is
    // not read through.
    const u16* backBits = nullptr;
    bool valid = false;
};
constinit Composite g_composite;
// Goes up whenever a store draws into the background.
u32 g_backgroundDrawings = 0;

// Where the background shows around the panel's part `covered` and the mail bar (0..380 x
// 568..600), in at most three rectangles; the figures are drawn there only.
int ShowingRegions(const Rect& covered, ClipRegion (&out)[3]) {
    constexpr i32 kBarRight = 380, kBarTop = 568;
    // With a covered part starting at left 400 and top 150, the strips are the full width above
    // 150, then 0..400 from 150 down to 568, then 380..400 beside the mail bar. A part that starts
    // below 568 leaves out the second strip, and one starting at 380 or further left leaves out
    // the third.
    const i32 top = std::min(covered.top, kBarTop);
    int n = 0;
    out[n++] = ClipRegion{0, 0, Display::kWidth, top};
    if (top < kBarTop) out[n++] = ClipRegion{0, top, covered.left, kBarTop};
    if (covered.left > kBarRight)
        out[n++] = ClipRegion{kBarRight, kBarTop, covered.left, Display::kHeight};
    return n;
}

// Five shelf groups of twelve places; these are the positions of each group's first box, from
// which ShelfPlace steps right and up.
constexpr i32 kShelfX[5] = {0, 158, 116, 542, 672};
constexpr i32 kShelfY[5] = {204, 125, 422, 188, 123};
constexpr i32 kStandX[kStandPlaces] = {671, 450, 285, 72, 120, 551, 0, 114};
constexpr i32 kStandY[kStandPlaces] = {252, 102, 0, 376, 86, 25, 45, 264};

// A shelf tier's stand places and the frame offset of each, by the order companies reach them.
struct TierStands {
    // A tier owns the places from first to first + count - 1. The ranges of tiers 1 to 4 are 0,
    // 1..2, 3..4 and 5..7, so they do not overlap and fill the eight stand places exactly.
    int first, count;
    i32 frames[3];
};
// Indexed by tier; the entry for tier 0, no stand, only keeps the index direct.
constexpr TierStands kTiers[5] = {
    {0, 0, {}}, {0, 1, {9}}, {1, 2, {2, 3}}, {3, 2, {0, 0}}, {5, 3, {5, 5, 5}}};

// The diagnostic of a short text file is given once a run, not by each of the five screens.
constinit bool g_textsReported = false;

// Limits are tested before the cast because converting a float outside the i32 range is undefined.
// Not-a-number gives 0 whatever the limits. INT32_MAX as a float rounds up to 2147483648, so the
// >= test also catches the first value that would not fit.
i32 Truncated(f32 value, i32 lo, i32 hi) {
    if (std::isnan(value)) return 0;
    if (value <= static_cast<f32>(lo)) return lo;
    if (value >= static_cast<f32>(hi)) return hi;
    return static_cast<i32>(value);
}

// Null when the own slot is not a company slot; callers test for it before reading or writing.
Product* OwnProduct() {
    const i32 own = g_ownSlot.companyCopy;
    return IsCompanySlot(own) ? &g_products[own] : nullptr;
}

bool OwnPresentIn(i32 region) {
    const i32 own = g_ownSlot.companyCopy;
    return IsCompanySlot(own) && IsRegion(region) && g_companies[own].regionPresent[region] == 1;
}

}  // namespace

void ShelfPlace(int i, i32& x, i32& y) {
    x = y = 0;
    if (i < 0 || i >= kShelfPlaces) return;
    // Twelve places a group, in four rows of three. Place 17 is group 1, row 1, column 2, so x =
    // 158 + 64 = 222 and y = 125 - 24 - 32 = 69. Each column also rises 16 pixels, which follows
    // the slant of the shelves. Taking the column from i directly works because 12 is a multiple
    // of 3.
    const int g = i / 12, row = (i % 12) / 3, column = i % 3;
    x = kShelfX[g] + 32 * column;
    y = kShelfY[g] - 24 * row - 16 * column;
}

void StandPlace(int p, i32& x, i32& y) {
    x = y = 0;
    if (p < 0 || p >= kStandPlaces) return;
    x = kStandX[p];
    y = kStandY[p];
}

i32 ReadBudgetDigits(const char* digits) {
    if (!digits) return 0;
    const char* c = digits;
    bool negative = false;
    if (*c == '-' || *c == '+') negative = *c++ == '-';
    long long value = 0;
    for (; *c >= '0' && *c <= '9'; ++c) {
        value = value * 10 + (*c - '0');
        // The cap is one above the largest i32 so that a negative number can still reach the
        // smallest: "-3000000000" gives -2147483648, while the same digits without the sign are
        // cut to 2147483647 at the end.
        if (value > 2147483648LL) value = 2147483648LL;  // held there: no overflow however long
    }
    if (negative) return static_cast<i32>(-value);
    return static_cast<i32>(std::min(value, 2147483647LL));
}

void ConstructDistribScreens() {
    for (DistribScreen& s : g_distribScreens) {
        s.crowd.Construct();
        s.cursorX = s.cursorY = s.previousX = s.previousY = 0;
    }
    // The routes are reset once for all, outside the loop over the five crowds.
    StoreCrowd::ResetRoutes();
    g_textsReported = false;
}

void DistribScreen::LoadTexts() {
    Screen::LoadTexts();
    DistribWidgets& w = g_distribWidgets;
    TextLabel* const order[6] = {&w.title, &w.shareCaption, &w.budgetCaption,
                                 &w.line1, &w.line2,        &w.block};
    // Emptied before the file is opened, so a missing or short file leaves blank labels rather
    // than old text.
    for (TextLabel* l : order) {
        l->Clear();
        l->shown = kShown;
    }
    std::FILE* f = OpenDataFile(kTextFile, "r", kDataRoot);
    if (!f) return;
    char line[256];
    int read = 0;
    for (TextLabel* l : order) {
        const int n = ReadLine(f, line, sizeof line);
        // Only an empty read at the end of the file stops the loop. An empty read before that
        // still counts as a line, so later labels keep their own lines.
        if (n == 0 && std::feof(f)) break;
        if (n > 0) l->SetText(line, static_cast<u32>(n));
        ++read;
    }
    std::fclose(f);
    if (read < 6 && !g_textsReported) {
        std::fprintf(stderr, "larkmoor: %s holds %d of its 6 lines; the rest stay empty\n",
                     kTextFile, read);
        g_textsReported = true;
    }
}

void DistribScreen::LoadBackground() {
    // A picture that cannot be read leaves the one the buffer held.
    if (IsRegion(region))
        LoadScreenPicture(kBackgrounds[region], backgroundReported_, PictureMiss::KeepUntilEnter);
    else g_backgroundLoaded = 1;
    // Counted even if the picture could not be read; the worst outcome is one needless new
    // composition, whereas a missed count would keep showing the old one.
    ++g_backgroundDrawings;
}

bool DistribScreen::ComposedBackground() {
    Composite& c = g_composite;
    const Surface& bg = g_display.backBuf;
    InterPanel& panel = g_interPanel;
    // Without a loaded background, or while the panel's parts are moving, a composition would be
    // of no use; dropping it makes the next usable frame build a new one.
    if (!composeBackground || !g_backgroundLoaded || !bg.Exists() || !panel.PartsStay()) {
        c.valid = false;
        return false;
    }
    if (c.valid && c.screen == this && c.background == g_backgroundDrawings &&
        c.picture == panel.pictureReads && c.state == panel.state && c.backBits == bg.Bits())
        return true;
    // Marked invalid before the work starts, so that either failure return below leaves nothing a
    // later frame would take for finished.
    c.valid = false;
    // The surface is kept between compositions and created again only when the background's size
    // differs.
    if ((c.pixels.BitsWidth() != bg.BitsWidth() || c.pixels.BitsHeight() != bg.BitsHeight()) &&
        !c.pixels.Create(bg.BitsWidth(), bg.BitsHeight()))
        return false;
    BlitWhole(g_display.backBuf, c.pixels);
    if (!panel.CopyPictureParts(c.pixels)) return false;
    c.screen = this;
    c.background = g_backgroundDrawings;
    c.picture = panel.pictureReads;
    c.state = panel.state;
    c.backBits = bg.Bits();
    c.valid = true;
    return true;
}

void DistribScreen::Enter() {
    Screen::Enter();
    DistribWidgets& w = g_distribWidgets;
    InterPanel& panel = g_interPanel;
    g_mouseCursor.shape = MouseCursor::kShapeArrow;
    panel.SetState(InterPanel::kClosed);

    // Must come before DrawSprites at the end of Enter: the boxes and stands are painted over this
    // picture, and reading it later would wipe them out.
    LoadBackground();

    crowd.guide.x = StoreCrowd::kGuideHomeX;
    crowd.guide.y = StoreCrowd::kGuideHomeY;
    crowd.guide.CutWalk();
    // The banks may still be in memory, since leaving for the map keeps them.
    if (!g_walkerBanksLoaded) LoadStoreWalkerBanks(&g_display.backBuffer);

    g_clipRect = kWholeScreen;
    PlaceBackButton(w.deskButton);
    PlaceHelpButton(w.helpButton);
    PlaceButton(w.mapButton, 40, 0, 457, kMapCommand);
    AddWidget(&w.deskButton);
    AddWidget(&w.helpButton);
    AddWidget(&w.mapButton);
    panel.markerRows[0] = 497;
    panel.markerRows[1] = 577;

    stands[0].Load("distrib", kDataRoot);
    stands[0].shown = kHidden;
    // Stand 0 owns the images and the other eight borrow them, so the art is loaded once and Leave
    // unloads only stand 0.
    for (int k = 1; k <= 8; ++k) stands[0].ShareImages(stands[k]);
    // Needs the shared images in place, because it chooses each stand's frame; the loop after it
    // needs the standPlaced flags it sets.
    FillShelves();
    // During the first month no stand shows, even for a company with a shelf tier; the boxes show
    // regardless.
    const bool monthPassed = g_game.monthsElapsed >= 1;
    for (int k = 1; k <= 8; ++k) {
        stands[k].anim.mode = kAnimStopped;
        stands[k].shown = monthPassed && standPlaced[k] ? kShown : kHidden;
    }

    boxes[0].Load("pboites", kDataRoot);
    for (int i = 0; i < kShelfPlaces; ++i) {
        SpriteWidget& b = boxes[i];
        // Box 0 is both the owner of the art and a visible shelf place, unlike stand 0.
        if (i > 0) boxes[0].ShareImages(b);
        // The owner number is used directly as the frame: a company's look, or 8 for an empty
        // place.
        b.anim.Hold(static_cast<u8>(boxOwners[i]));
        i32 x, y;
        ShelfPlace(i, x, y);
        b.drawX = static_cast<u16>(x);
        b.drawY = static_cast<u16>(y);
        b.shown = kShown;
    }

    PlaceLabel(w.title, kTitleFont, 422, 152, 600, 167, 0);
    PlaceLabel(w.shareCaption, kCaptionFont, 430, 380, 720, 395, 0);
    PlaceLabel(w.budgetCaption, kCaptionFont, 430, 440, 720, 455, 0);
    PlaceLabel(w.line1, kTextFont, 581, 193, 781, 208, 0);
    PlaceLabel(w.line2, kTextFont, 581, 218, 781, 233, 0);
    PlaceLabel(w.block, kTextFont, 581, 243, 771, 318, 1);
    w.portrait.Load("tetes", kDataRoot);
    w.portrait.anim.Hold(kPortraitFrame);
    w.portrait.drawX = 414;
    w.portrait.drawY = 183;
    w.portrait.shown = kShown;
    PlaceButton(w.confirm, 308, 698, 532, kConfirmCommand);
    PlaceButton(w.cancel, 312, 736, 532, kCancelCommand);
    w.stepper.SetOrigin(445, 405);
    w.stepper.SetShown(kShown);
    w.stepper.SetCommand(kStepperCommand);
    const Product* own = OwnProduct();
    // The stored share is cut to a whole percentage within 0..100, so 37.9 shows as 37; without an
    // own product the form starts at 0.
    w.stepper.SetValue(own && IsRegion(region) ? Truncated(own->retailerShare[region], 0, 100) : 0,
                       0);
    // The field is its box, the backing's 108 by 22 pixels under the caption.
    PlaceLabel(w.budget, kTextFont, 457, 458, 560, 479, 0);
    w.budget.mode = kInputDigits;
    w.budget.editState = kEditIdle;
    char digits[16];
    const i32 budget = own && IsRegion(region)
                           ? Truncated(own->distributionBudget[region], INT32_MIN, INT32_MAX)
                           : 0;
    // The longest i32, "-2147483648", takes 11 characters and the terminator, which fits the 16
    // bytes.
    const int n = std::snprintf(digits, sizeof digits, "%i", static_cast<int>(budget));
    w.budget.SetNumber(digits, static_cast<u32>(n));
    w.fieldBacking.Load("widget05", kDataRoot);
    w.fieldBacking.anim.Hold(0);
    w.fieldBacking.drawX = 453;
    w.fieldBacking.drawY = 458;
    w.fieldBacking.shown = kShown;

    panel.SetButton(0, 44, kFormCommand);
    panel.SetButtonCount(1);
    panel.AttachTo(this);
    panel.SetOwnerScreen(this);
    panel.markerRows[2] = 397;
    // The shared panel's lists are emptied before this form's widgets are added and built once all
    // are in, so nothing from an earlier owner remains among them.
    panel.ClearLists();
    for (Widget* widget :
         {static_cast<Widget*>(&w.title), static_cast<Widget*>(&w.portrait),
          static_cast<Widget*>(&w.line1), static_cast<Widget*>(&w.line2),
          static_cast<Widget*>(&w.block), static_cast<Widget*>(&w.fieldBacking),
          static_cast<Widget*>(&w.shareCaption), static_cast<Widget*>(&w.budgetCaption),
          static_cast<Widget*>(&w.stepper), static_cast<Widget*>(&w.budget),
          static_cast<Widget*>(&w.confirm), static_cast<Widget*>(&w.cancel)})
        panel.AddWidget(widget);
    panel.BuildLists();
    for (TextLabel* l : {&w.title, &w.shareCaption, &w.budgetCaption, &w.line1, &w.line2, &w.block,
                         static_cast<TextLabel*>(&w.budget)})
        l->shown = kShown;
    w.stepper.SetShown(kShown);

    // Last of the picture steps: it needs the background read and the frames and positions of
    // boxes and stands set, since it paints them in permanently.
    DrawSprites();
    PlayFileSound(kFileSoundChannel, kMurmur, kDataSound, 0, true);
}

void DistribScreen::FillShelves() {
    const i32 r = IsRegion(region) ? region : 0;
    // A score that is negative or not a number counts as none, so the shares stay in 0..1.
    f32 scores[kSlotCount] = {};
    f32 total = 0.0f;
    for (i32 k = 1; k <= 8; ++k) {
        const f32 s = g_products[k].scoreDistribution[r];
        scores[k] = std::isfinite(s) && s > 0.0f ? s : 0.0f;
        total += scores[k];
    }
    // Finite scores can still add up to infinity; then, as with a total of zero, no company gets
    // boxes and the shelves stay empty.
    const bool shared = total > 0.0f && std::isfinite(total);
    for (i32 k = 1; k <= 8; ++k) {
        // Shares are cut down, not rounded: scores 1, 1 and 5 give 8.57, 8.57 and 42.86, so 8, 8
        // and 42 boxes, and the two remaining places stay empty.
        const f32 count = shared ? scores[k] / total * static_cast<f32>(kShelfPlaces) : 0.0f;
        boxCounts[k - 1] = std::clamp(static_cast<i32>(count), 0, kShelfPlaces);
    }
    int place = 0;
    for (i32 k = 1; k <= 8; ++k) {
        // A look past the art shows its places empty rather than another company's boxes.
        const i32 look = CompanyLookOf(k);
        for (i32 j = 0; j < boxCounts[k - 1] && place < kShelfPlaces; ++j)
            boxOwners[place++] = look >= 0 ? look : kEmptyShelfPlace;
    }
    while (place < kShelfPlaces) boxOwners[place++] = kEmptyShelfPlace;

    // Counts, per tier, the companies met so far in slot order; lower slots therefore get the
    // earlier places.
    int reached[5] = {};
    for (i32 k = 1; k <= 8; ++k) {
        SpriteWidget& s = stands[k];
        standPlaced[k] = false;
        s.shown = kHidden;
        const i32 tier = g_research.shelfTier[k][r];
        if (tier == 0) continue;
        if (tier < 0 || tier > 4) {
            std::fprintf(stderr, "larkmoor: company %d has shelf tier %d in region %d; no stand\n",
                         static_cast<int>(k), static_cast<int>(tier), static_cast<int>(r));
            continue;
        }
        const TierStands& t = kTiers[tier];
        // The place is taken here, before the look is known, so a company without a usable look
        // leaves its place empty rather than passing it to the next one.
        const int nth = reached[tier]++;
        // Tier 3 has two places: its first two companies stand at places 3 and 4, and a third gets
        // a message and no stand.
        if (nth >= t.count) {
            std::fprintf(
                stderr,
                "larkmoor: company %d is one tier-%d company too many in region %d; no stand\n",
                static_cast<int>(k), static_cast<int>(tier), static_cast<int>(r));
            continue;
        }
        const i32 look = CompanyLookOf(k);
        if (look < 0) continue;
        // Each look has ten frames in a row. The second company of tier 2 with look 2 gets frame
        // 20 + 3 = 23 and place 1 + 1 = 2.
        s.anim.Hold(static_cast<u8>(10 * look + t.frames[nth]));
        i32 x, y;
        StandPlace(t.first + nth, x, y);
        s.drawX = static_cast<u16>(x);
        s.drawY = static_cast<u16>(y);
        standPlaced[k] = true;
    }
}

void DistribScreen::DrawSprites() {
    Surface& bg = g_display.backBuf;
    if (!bg.Exists()) return;
    // Tells ComposedBackground that its copy of the background is out of date.
    ++g_backgroundDrawings;
    // The widgets draw to this screen's target, so it is pointed at the background for the loops
    // and put back afterwards; otherwise later drawing would land in the stored picture.
    Surface* const own = target;
    target = &bg;
    for (SpriteWidget& b : boxes) b.Draw(this);
    const i32 r = IsRegion(region) ? region : 0;
    for (i32 k = 1; k <= 8; ++k)
        if (g_research.shelfTier[k][r] != 0 && stands[k].shown) stands[k].Draw(this);
    target = own;
}

void DistribScreen::Draw() {
    Display& d = g_display;
    Surface& back = d.backBuffer;
    target = &back;
    g_interPanel.openList.target = &back;
    // A freshly read picture holds no boxes or stands, so they have to be painted in again right
    // after it.
    if (!g_backgroundLoaded) {
        LoadBackground();
        DrawSprites();
    }
    // What the side panel's picture will cover this frame is not copied first; while the panel
    // stays where it is, the background and the picture come composed, in one copy. The rest of
    // the background is all copied, the place under the last frame's cursor with it.
    const bool composed = ComposedBackground();
    Rect panel{};
    if (composed) {
        BlitWhole(g_composite.pixels, back);
        g_interPanel.CoveredArea(panel);
    } else {
        panel = g_interPanel.CopyBackgroundAround(d.backBuf, back);
    }
    const MouseCursor& cursor = g_mouseCursor;

    // The crowd moves one step for each frame drawn, so its pace follows the frame rate.
    crowd.Update();
    g_clipRect = kCrowdClip;
    if (composed) {
        // The picture is there already: the figures go only where it lets the background show.
        ClipRegion showing[3];
        // The composition already holds the panel's picture, which is not drawn again over the
        // figures, so they must be kept out of its area here. In the other case the panel is drawn
        // after them.
        crowd.DrawAllWithin(&back, showing, ShowingRegions(panel, showing));
    } else {
        crowd.DrawAll(&back, panel);
    }
    previousX = cursorX;
    previousY = cursorY;
    cursorX = g_input.mouseX;
    cursorY = g_input.mouseY;

    g_interPanel.DrawBackground(composed);
    g_interPanel.Draw();
    g_interPanel.DrawWidgets(&back);
    DrawWidgets();
    // The crowd's clip stays in force through the panel and the widgets; only the cursor is drawn
    // with the whole screen open.
    g_clipRect = kWholeScreen;
    g_mouseCursor.Draw(g_input.mouseX, g_input.mouseY, &back);
    // Turns the mouse position into the top-left of the cursor's box: a mouse at x 3 with a hot
    // spot at 8 gives -5.
    cursorX -= cursor.lastHotX;
    cursorY -= cursor.lastHotY;
}

void DistribScreen::Leave() {
    ClearOpen();
    StopSoundChannelsButTheClick();
    // Unloading the two owners is enough for all boxes and stands, since the others only share
    // their images.
    boxes[0].Unload();
    stands[0].Unload();
    RemoveAllWidgets();
    crowd.Reset();
    g_distribWidgets.portrait.Unload();
}

// A null next screen leaves everything as it is, without even the click. The walker banks are
// released on the way to the desk but kept on the way to the map, where another shop may be opened
// and can use them again.
void DistribScreen::LeaveFor(Screen* next, bool releaseWalkers) {
    if (!next) return;
    PlayLeaveClick();
    crowd.guide.CutWalk();
    crowd.guide.x = StoreCrowd::kGuideHomeX;
    crowd.guide.y = StoreCrowd::kGuideHomeY;
    if (releaseWalkers) ReleaseStoreWalkerBanks();
    g_app.SwitchScreen(next, false);
}

void DistribScreen::Step(const UiEvent* event) {
    JaugeStepper& s = g_distribWidgets.stepper;
    // Extra 1 steps up and 2 steps down; anything else gives 0 and only sets the same value again.
    // A held button moves by 4, and the clamp turns 98 + 4 into 100.
    i32 step = event->extra == 1 ? 1 : (event->extra == 2 ? -1 : 0);
    if (event->data == Button::kRepeatData) step *= 4;
    s.SetValue(std::clamp(s.value + step, 0, 100), 0);
}

void DistribScreen::Confirm() {
    DistribWidgets& w = g_distribWidgets;
    PlayEffectSound(kEffectChannel, kEffectConfirm);
    // Without an own product or a valid region nothing is stored, yet the panel still closes and
    // the guide still walks off.
    if (Product* own = OwnProduct(); own && IsRegion(region)) {
        own->retailerShare[region] = static_cast<f32>(w.stepper.value);
        // The field's text is read only now, so the budget stored is what stands there at the
        // moment of confirming; an empty field stores 0.
        own->distributionBudget[region] = static_cast<f32>(ReadBudgetDigits(w.budget.GetValue()));
    }
    g_interPanel.SlideOut();
    crowd.guide.PushWaypoint(kWaypointWalk, kGuideExitX, kGuideExitY);
}

void DistribScreen::HandleEvent(const UiEvent* event) {
    // The panel sees each event first, then the common help and session handling; the commands
    // below get only what both have declined.
    if (g_interPanel.HandleEvent(event) || AnswerHelpOrLostSession(*event, kHelpVoice)) return;
    const bool right = event->kind == kEventRightButton;
    switch (event->id) {
    case kDeskCommand:
        if (right) PlayNewsVoice(kBackVoice);
        else LeaveFor(ScreenOf(GameScreen::Desk), true);
        return;
    case kMapCommand:
        if (right) PlayNewsVoice(kMapVoice);
        else LeaveFor(ScreenOf(GameScreen::Map), false);
        return;
    case kFormCommand:
        // The form opens only where the own company is present in this region; elsewhere both
        // mouse buttons are ignored, the explaining voice included.
        if (!OwnPresentIn(region)) return;
        if (right) {
            PlayNewsVoice(kFormVoice);
            return;
        }
        PlayEffectSound(kEffectChannel, kEffectItem);
        // The guide walks in and then turns, in the order pushed, while the panel starts sliding
        // at once without waiting for him.
        crowd.guide.PushWaypoint(kWaypointWalk, kGuideSpotX, kGuideSpotY);
        crowd.guide.PushWaypoint(kWaypointTurn, 0, 0);
        g_interPanel.SlideIn();
        return;
    case kStepperCommand: Step(event); return;
    case kConfirmCommand: Confirm(); return;
    // Closes like Confirm but writes nothing to the product.
    case kCancelCommand:
        PlayEffectSound(kEffectChannel, kEffectCancel);
        crowd.guide.PushWaypoint(kWaypointWalk, kGuideExitX, kGuideExitY);
        g_interPanel.SlideOut();
        return;
    default: return;
    }
}
