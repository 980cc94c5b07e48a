/*
 * Charts the companies of one region by marketing budget across and price upward, and lets the
 * player change the own company's figures. Draw works out the axis ranges on each frame, then
 * DrawCompanies places the icons and moves the hot zones under them; clicks on those zones come
 * back through HandleEvent as a new selection. The selected region, the selected company and the
 * budget split live in globals that these methods share. Products are changed only in HandleEvent,
 * and only while the own company is selected.
 */
#include "screens/money/MarktScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "media/EffectSounds.h"
#include "media/SoundChannels.h"
#include "screens/ButtonPlace.h"
#include "screens/InterPanel.h"
#include "screens/LabelText.h"
#include "screens/ScreenCommands.h"
#include "screens/ScreenPicture.h"
#include "screens/ScreenRegistry.h"
#include "shell/Application.h"
#include "shell/DataFiles.h"
#include "shell/Display.h"
#include "shell/EventQueue.h"
#include "shell/InputDevices.h"
#include "shell/Primitives.h"
#include "shell/SurfaceImage.h"
#include "sim/company/Company.h"
#include "sim/company/CompanyLook.h"
#include "sim/core/Game.h"
#include "sim/product/Product.h"
#include "ui/Blitters.h"
#include "ui/ClipRegion.h"
#include "ui/MouseCursor.h"
#include "ui/NameText.h"

constinit MarktScreen g_marktScreen;
constinit i32 g_marktRegion = 0;
// The selected slot; Draw moves it to another company when this one is not shown in the region.
constinit i32 g_marktCompany = -1;
// The slot the arrows and gauge buttons were last set for. Writing -1 makes the next Draw set them
// again.
constinit i32 g_marktShownCompany = -1;
// The percentage of the budget that goes to marketingBudgetA, 0 to 100. It is a working value: the
// product changes only on confirmation.
constinit i32 g_marktSplit = 0;

namespace {

constexpr const char* kBackground = "z_markt.tga";
constexpr const char* kTextFile = "markt.src";
constexpr const char* kPicto = "Picto00";
constexpr i32 kLabelFont = 3;   // "T_Mark00"
constexpr i32 kAxisFont = 4;    // "T_Mark01"
constexpr i32 kPanelFont = 24;  // "T_PDA_D1"
constexpr i32 kTitleFont = 26;  // "T_PDA_T"
constexpr i32 kSplitVoice = 19;
constexpr i32 kHelpVoice = 18;
// An event carrying this as its data takes the larger step: 60000 instead of 1000 for the budget,
// 10 instead of 1 for the price, 4 instead of 1 for the gauges.
constexpr u32 kRepeatData = 100;
constexpr i32 kLineBottom = 466;  // where the dotted line under the selection ends
constexpr i32 kLineLeft = 268;    // where the dotted line beside it starts
// The frames of a look p: p the chart icon, p + 8 the selected icon, p + 16 the large picture,
// p + 24 the second picture.
constexpr i32 kSelectedIcon = 8, kLargePicture = 16, kSecondPicture = 24;

// A region outside 0..4 shows nothing.
Product* RegionProduct(i32 slot) { return IsCompanySlot(slot) ? &g_products[slot] : nullptr; }

// Whether two one-line labels' texts would print over each other.
bool Overlap(const TextLabel& a, const TextLabel& b) {
    // The text height comes from the font's first frame, or is 12 without one. The comparisons are
    // strict, so texts that merely touch do not overlap: one ending at column 323 leaves room for
    // one starting there.
    const SpriteFrame* blank = a.font ? a.font->Frame(0) : nullptr;
    const i32 tall = blank ? blank->height : 12;
    return a.left < b.left + TextWidthOf(b) && b.left < a.left + TextWidthOf(a) &&
           a.top < b.top + tall && b.top < a.top + tall;
}

void EmptyZone(HotZone& z) {
    // left > right: the rectangle holds no point.
    z.left = 1, z.top = 1, z.right = 0, z.bottom = 0;
}

void SetUpButton(Button& b, u16 frame, u16 x, u16 y, u16 command, u8 state = kStateNormal) {
    PlaceButton(b, frame, x, y, command);
    b.state = state;
}

// The range of `value` over the shown companies of slots 1..8.
template <typename Value>
void ShownRange(f32& lowest, f32& highest, Value value) {
    // The start values lie outside ordinary figures, so the first company replaces both. A value
    // that is not a number fails both comparisons and moves neither end.
    lowest = 6.5e14f;
    highest = -1.0f;
    bool any = false;
    for (i32 slot = kFirstCompanySlot; slot <= kLastCompanySlot; ++slot) {
        if (!IsCompanyShownInRegion(slot)) continue;
        const f32 v = value(g_products[slot]);
        any = true;
        lowest = std::min(lowest, v);
        if (v > highest) highest = v;
    }
    // With no company shown both ends become 0, and Term then answers 0 for a range without width.
    if (!any) lowest = 0.0f;
    if (!(highest > -1.0f)) highest = lowest;
    // A single figure would give a range of no width, so it is widened around it: 200 becomes 100
    // to 300, which puts the company in the middle of the axis.
    if (lowest == highest) {
        highest = lowest * 1.5f;
        lowest = lowest * 0.5f;
    }
}

// A term of the chart mapping, truncated once it is held inside the chart; 0 for a range of
// no width.
i32 Term(f32 value, f32 lowest, f32 highest, i32 extent) {
    // The division is done in double and the result cut to a whole pixel: 150 in a range of 100 to
    // 300 over an extent of 400 gives 100. The two negated tests also catch a width that is not a
    // number.
    const double width = static_cast<double>(highest) - lowest;
    if (!(width > 0.0) && !(width < 0.0)) return 0;
    const double t = (static_cast<double>(value) - lowest) * extent / width;
    // Tested before the clamp, which would let it through to a cast with no defined result.
    if (std::isnan(t)) return 0;
    return static_cast<i32>(std::clamp(t, 0.0, static_cast<double>(extent)));
}

}  // namespace

// The own company counts as shown before the region is even looked at, so it stays on the chart
// without any budget or price. A competitor must be active, present in the region and have figures
// there that do not add up to zero.
bool IsCompanyShownInRegion(i32 slot) {
    if (!IsCompanySlot(slot)) return false;
    if (slot == g_ownSlot.companyCopy) return true;
    const i32 r = g_marktRegion;
    if (!IsRegion(r)) return false;
    const Company& c = g_companies[slot];
    const Product& p = g_products[slot];
    return IsCompanyActive(slot) && c.regionPresent[r] &&
           p.marketingBudgetA[r] + p.marketingBudgetB[r] + p.price[r] != 0.0f;
}

// The argument picks whose region's figures are read, but the companies counted are those shown in
// g_marktRegion. Draw passes that same region, or 0 when it is not valid.
void MarktScreen::GetBudgetRange(f32& lowest, f32& highest, i32 region) {
    const i32 r = IsRegion(region) ? region : 0;
    ShownRange(lowest, highest,
               [r](const Product& p) { return p.marketingBudgetA[r] + p.marketingBudgetB[r]; });
}

// The third value is the price; the companies are chosen as for the budget range.
void MarktScreen::GetThirdValueRange(f32& lowest, f32& highest, i32 region) {
    const i32 r = IsRegion(region) ? region : 0;
    ShownRange(lowest, highest, [r](const Product& p) { return p.price[r]; });
}

i32 MarktScreen::ChartX(f32 total, f32 lowest, f32 highest) {
    return kChartLeft + Term(total, lowest, highest, kChartWidth);
}

// Subtracted because rows grow downward: the lowest price sits on kChartBottom and the highest
// kChartHeight above it.
i32 MarktScreen::ChartY(f32 price, f32 lowest, f32 highest) {
    return kChartBottom - Term(price, lowest, highest, kChartHeight);
}

void MarktScreen::LoadTexts() {
    Screen::LoadTexts();
    TextLabel* const all[] = {&priceTitle, &priceCaption, &budgetTitle,   &budgetCaption,
                              &panelTitle, &firstCaption, &secondCaption, &panelNote};
    // Done before the file is opened, so the early return below leaves empty labels and no stale
    // ones.
    for (TextLabel* l : all) l->Clear();
    std::FILE* f = OpenDataFile(kTextFile, "rb", kDataRoot);
    if (!f) return;
    TextLabel* const single[] = {&panelTitle, &firstCaption, &secondCaption, &panelNote};
    char line[kLineSize + 1];
    // Lines from the third on index the four entries of `single`, so kSplitLines must not go above
    // 6.
    for (i32 i = 0; i < kSplitLines; ++i) {
        const int n = ReadLine(f, line, kLineSize);
        if (n == 0 && std::feof(f)) break;
        if (i >= 2) {
            SetLabelText(*single[i - 2], line);
            continue;
        }
        // The title takes the line as read; the colon is added afterwards, for the caption alone.
        SetLabelText(i == 0 ? priceTitle : budgetTitle, line);
        // The colon replaces the terminator and a new one follows. ReadLine is given one byte less
        // than the buffer holds, which leaves room for this even after the longest line.
        line[n] = ':';
        line[n + 1] = '\0';
        SetLabelText(i == 0 ? priceCaption : budgetCaption, line);
    }
    std::fclose(f);
}

void MarktScreen::LoadBackground() {
    LoadScreenPicture(kBackground, backgroundReported_, PictureMiss::BlackEachFrame);
    redrawCountdown = kRedrawFrames;
}

void MarktScreen::Enter() {
    Screen::Enter();
    InterPanel& panel = g_interPanel;
    panel.SetState(InterPanel::kClosed);
    // The image comes first because the sprite bank is loaded with a pointer to it.
    LoadOrConvertSpriteImage(pictoImage, kPicto, kDataRoot, &g_display.backBuffer);
    picto.Load("Picto00.bnk", "Picto00.dsc", &pictoImage, kDataRoot);
    // Makes the first Draw set the arrows and gauges, which start disabled below.
    g_marktShownCompany = -1;
    g_mouseCursor.shape = MouseCursor::kShapeArrow;

    LoadBackground();
    g_clipRect = ClipRegion{0, 0, Display::kWidth, Display::kHeight};

    PlaceHelpButton(help);
    AddWidget(&help);
    for (i32 slot = kFirstCompanySlot; slot <= kLastCompanySlot; ++slot) {
        HotZone& z = zones[slot - 1];
        // Zones hold no point until DrawCompanies has placed an icon, so a company cannot be
        // clicked before it is drawn.
        EmptyZone(z);
        z.shown = kShown;
        z.state = kStateNormal;
        // The command is kFirstZone plus the slot, and HandleEvent subtracts kFirstZone to get the
        // slot back.
        z.SetCommand(static_cast<u16>(kFirstZone + slot), 0, 0, 0);
        AddWidget(&z);
    }
    PlaceLabelAt(priceAmount, kLabelFont, 68, 271);
    PlaceLabelAt(budgetAmount, kLabelFont, 68, 400);
    SetLabelAmount(priceAmount, 0.0, 0, 0);
    SetLabelAmount(budgetAmount, 0.0, 0, 1);
    PlaceLabelAt(productName, kLabelFont, 73, 26);
    PlaceLabelAt(companyName, kLabelFont, 75, 189);
    PlaceLabelAt(lowestTotal, kAxisFont, 293, 478);
    PlaceLabelAt(highestTotal, kAxisFont, 659, 478);
    PlaceLabelAt(lowestPrice, kAxisFont, 145, 440);
    PlaceLabelAt(highestPrice, kAxisFont, 145, 40);
    // Column 0 is provisional: DrawCompanies moves this mark, and the row of priceMark, to the
    // selected company.
    PlaceLabelAt(totalMark, kAxisFont, 0, 469);
    PlaceLabelAt(priceTitle, kLabelFont, 220, 10);
    PlaceLabelAt(budgetTitle, kLabelFont, 446, 480);
    PlaceLabelAt(priceCaption, kLabelFont, 56, 250);
    PlaceLabelAt(budgetCaption, kLabelFont, 56, 380);
    PlaceLabelAt(priceMark, kAxisFont, 145, 0);
    for (TextLabel* l : {&priceAmount, &budgetAmount, &productName, &companyName, &lowestTotal,
                         &highestTotal, &lowestPrice, &highestPrice, &totalMark, &priceTitle,
                         &budgetTitle, &priceCaption, &budgetCaption, &priceMark}) {
        l->shown = kShown;
        AddWidget(l);
    }
    SetUpButton(priceUp, 68, 158, 297, kPriceUp, kStateDisabled);
    SetUpButton(priceDown, 72, 136, 297, kPriceDown, kStateDisabled);
    SetUpButton(budgetUp, 68, 158, 427, kBudgetUp, kStateDisabled);
    SetUpButton(budgetDown, 72, 136, 427, kBudgetDown, kStateDisabled);
    for (Button* b : {&priceUp, &priceDown, &budgetUp, &budgetDown}) {
        b->autoRepeat = 1;
        AddWidget(b);
    }
    SetUpButton(previous, 76, 43, 100, kPrevious);
    SetUpButton(next, 80, 169, 100, kNext);
    AddWidget(&previous);
    AddWidget(&next);

    panel.SetButton(0, 64, kSplitTab);
    panel.SetButtonCount(1);
    panel.AttachTo(this);
    panel.SetOwnerScreen(this);
    panel.markerRows[0] = 497;
    panel.markerRows[1] = 577;
    panel.markerRows[2] = 237;
    panel.ClearLists();
    SetUpButton(confirm, 308, 698, 532, kConfirm);
    SetUpButton(cancel, 312, 736, 532, kCancel);
    PlaceLabelAt(panelTitle, kTitleFont, 420, 150);
    PlaceLabelAt(firstCaption, kPanelFont, 454, 256);
    PlaceLabelAt(secondCaption, kPanelFont, 454, 326);
    PlaceLabel(panelNote, kPanelFont, 454, 186, 714, 240, 1);
    for (TextLabel* l : {&panelTitle, &firstCaption, &secondCaption, &panelNote}) l->shown = kShown;
    firstGauge.SetOrigin(470, 290);
    secondGauge.SetOrigin(470, 360);
    firstGauge.SetCommand(kFirstGauge);
    secondGauge.SetCommand(kSecondGauge);
    // The list type is spelled out because the elements are pointers to different widget classes,
    // from which no common type would be deduced.
    for (Widget* w :
         std::initializer_list<Widget*>{&confirm, &cancel, &panelTitle, &firstCaption,
                                        &secondCaption, &panelNote, &firstGauge, &secondGauge})
        panel.AddWidget(w);
    for (JaugeStepper* g : {&firstGauge, &secondGauge}) {
        g->SetShown(kShown);
        g->DisableButtons();
    }
    PlaceBackButton(back);
    panel.AddWidgetToAll(&back);
    panel.BuildLists();

    g_marktRegion = 0;
    g_marktCompany = g_ownSlot.companyCopy;
    for (i32 r = 0; r < kRegionCount; ++r) {
        // Regions are stacked upward with four frames each: region 2 takes frame 28 at row 377.
        SetUpButton(regions[r], static_cast<u16>(20 + 4 * r), 0, static_cast<u16>(457 - 40 * r),
                    static_cast<u16>(kFirstRegion + r));
        AddWidget(&regions[r]);
    }
    PressRegion(0);
}

// Makes the region buttons one exclusive choice: the current one is inert and the others can be
// pressed. It leaves g_marktRegion alone, so the caller must set that itself.
void MarktScreen::PressRegion(i32 region) {
    for (i32 r = 0; r < kRegionCount; ++r) {
        regions[r].shown = r == region ? kShownInert : kShown;
        regions[r].state = kStateNormal;
    }
}

// Only the own company's figures can be changed, so its selection enables the arrows and gauge
// buttons and any other disables them. Recording the slot at the end keeps Draw from repeating
// this on each frame.
void MarktScreen::SetControlsFor(i32 slot) {
    const bool own = slot == g_ownSlot.companyCopy;
    for (Button* b : {&priceUp, &priceDown, &budgetUp, &budgetDown})
        b->state = own ? kStateNormal : kStateDisabled;
    for (JaugeStepper* g : {&firstGauge, &secondGauge}) {
        if (own) g->EnableButtons();
        else g->DisableButtons();
    }
    g_marktShownCompany = slot;
}

// Works in three passes: the selected company's dotted lines and axis marks, then the icons with
// their hot zones, then the selected icon again with its pictures and texts. The ranges must be
// those the axis labels were filled from, or icons and labels would disagree.
void MarktScreen::DrawCompanies(Surface& screen, f32 bmin, f32 bmax, f32 pmin, f32 pmax) {
    const i32 r = IsRegion(g_marktRegion) ? g_marktRegion : 0;
    const i32 selected = g_marktCompany;
    const bool pictures = picto.loaded && pictoImage.loaded;

    if (IsCompanyShownInRegion(selected)) {
        const Product& p = g_products[selected];
        const f32 total = p.marketingBudgetA[r] + p.marketingBudgetB[r];
        const i32 x = ChartX(total, bmin, bmax), y = ChartY(p.price[r], pmin, pmax);
        screen.Lock();
        // Runs from the company's point down to the budget axis: a point at row 300 gets a length
        // of 166.
        DrawDottedVLine(screen, x, y, kLineBottom - y, 0);
        DrawDottedHLine(screen, kLineLeft, y, x - kLineLeft, 0);
        screen.Unlock();
        priceMark.SetOrigin(145, static_cast<u16>(y - 2));
        SetLabelFixed(priceMark, p.price[r], true);
        totalMark.SetOrigin(static_cast<u16>(x - 2), 469);
        // Budgets are shown in thousands, so 45000 reads as 45.
        SetLabelFixed(totalMark, total / 1000.0f, false);
        // An end of an axis that the selected company's mark stands on gives way to the mark.
        for (TextLabel* end : {&lowestTotal, &highestTotal})
            if (Overlap(totalMark, *end)) end->shown = kHidden;
        // Hiding lasts for one frame, since Draw shows the four ends again before calling this.
        for (TextLabel* end : {&lowestPrice, &highestPrice})
            if (Overlap(priceMark, *end)) end->shown = kHidden;
    }

    for (i32 slot = kFirstCompanySlot; slot <= kLastCompanySlot; ++slot) {
        HotZone& zone = zones[slot - 1];
        const i32 look = CompanyLookOf(slot);
        const SpriteFrame* f = pictures && look >= 0 ? picto.Frame(static_cast<u32>(look))
                                                     : nullptr;
        // A company without an icon also loses its zone; otherwise the place of its last icon
        // would still answer clicks.
        if (!IsCompanyShownInRegion(slot) || !f) {
            EmptyZone(zone);
            continue;
        }
        const Product& p = g_products[slot];
        const i32 x = ChartX(p.marketingBudgetA[r] + p.marketingBudgetB[r], bmin, bmax);
        const i32 y = ChartY(p.price[r], pmin, pmax);
        // The frame's hot spot, not its corner, lies on the chart point.
        const i32 left = x - f->hotX, top = y - f->hotY;
        DrawRuns(screen, pictoImage, *f, left, top,
                 slot == selected ? RunStyle::Keyed : RunStyle::Shadowed, false);
        // Corners are held at 0 because the zone's fields are unsigned. Right and bottom are the
        // last pixels inside: an icon 32 wide at 300 ends at 331.
        zone.left = static_cast<u16>(std::max(0, left));
        zone.top = static_cast<u16>(std::max(0, top));
        zone.right = static_cast<u16>(std::max(0, left + f->width - 1));
        zone.bottom = static_cast<u16>(std::max(0, top + f->height - 1));
    }

    if (!IsCompanyShownInRegion(selected)) return;
    const Product& p = g_products[selected];
    const f32 total = p.marketingBudgetA[r] + p.marketingBudgetB[r];
    const i32 look = CompanyLookOf(selected);
    if (pictures && look >= 0) {
        const u32 l = static_cast<u32>(look);
        // Drawn after the loop so that a neighbour's icon cannot cover the selected one.
        if (const SpriteFrame* f = picto.Frame(l + kSelectedIcon))
            DrawRuns(screen, pictoImage, *f, ChartX(total, bmin, bmax) - f->hotX,
                     ChartY(p.price[r], pmin, pmax) - f->hotY, RunStyle::Keyed, false);
        SpriteBank::DrawFrame(&picto, l + kLargePicture, &screen, 73, 23);
        SpriteBank::DrawFrame(&picto, l + kSecondPicture, &screen, 28, 177);
    }
    u32 length = 0;
    const char* name = UnpaddedName(p.name, Product::kNameSize, length);
    // Used before the next UnpaddedName call, which writes over `length`.
    SetLabelField(productName, name, length);
    name = UnpaddedName(g_companies[selected].name, Company::kNameSize, length);
    SetLabelField(companyName, name, length);
    // Fractions are cut, not rounded: a price of 99.9 shows 99, and a budget of 45900 shows 45.
    SetLabelAmount(priceAmount, std::trunc(p.price[r]), 0, 0);
    SetLabelAmount(budgetAmount, std::trunc(total / 1000.0f), 0, 1);
}

void MarktScreen::Draw() {
    Display& d = g_display;
    Surface& screen = d.backBuffer;
    target = &screen;
    const i32 r = IsRegion(g_marktRegion) ? g_marktRegion : 0;

    // A change of region can leave the selected company out of the chart. The search then takes
    // the next shown slot and wraps round: from 3 it tries 4 first, from 8 it tries 1, and without
    // a valid selection it starts at 1.
    if (!IsCompanyShownInRegion(g_marktCompany)) {
        const i32 from = IsCompanySlot(g_marktCompany) ? g_marktCompany : 0;
        for (i32 i = 1; i <= kLastCompanySlot; ++i) {
            const i32 slot = (from - 1 + i + kLastCompanySlot) % kLastCompanySlot + 1;
            if (!IsCompanyShownInRegion(slot)) continue;
            g_marktCompany = slot;
            break;
        }
    }

    f32 bmin, bmax, pmin, pmax;
    GetBudgetRange(bmin, bmax, r);
    GetThirdValueRange(pmin, pmax, r);
    SetLabelFixed(lowestTotal, bmin / 1000.0f, false);
    SetLabelFixed(highestTotal, bmax / 1000.0f, true);
    SetLabelFixed(lowestPrice, pmin, true);
    SetLabelFixed(highestPrice, pmax, true);
    for (TextLabel* end : {&lowestTotal, &highestTotal, &lowestPrice, &highestPrice})
        end->shown = kShown;

    if (!g_backgroundLoaded) LoadBackground();
    BlitWhole(d.backBuf, screen);
    if (redrawCountdown > 0) --redrawCountdown;

    // Comes before DrawWidgets because it sets the texts, positions and visibility of labels drawn
    // there.
    DrawCompanies(screen, bmin, bmax, pmin, pmax);
    if (g_marktCompany != g_marktShownCompany) SetControlsFor(g_marktCompany);

    DrawWidgets();
    InterPanel& panel = g_interPanel;
    panel.DrawBackground();
    panel.Draw();
    panel.DrawWidgets(&screen);
    g_mouseCursor.Draw(g_input.mouseX, g_input.mouseY, target);
}

// The side panel has the first say; what it does not take is matched by zone, then by region, then
// by single command.
void MarktScreen::HandleEvent(const UiEvent* event) {
    if (!event || g_interPanel.HandleEvent(event)) return;
    const i32 r = g_marktRegion;
    const i32 own = g_ownSlot.companyCopy;
    const bool right = event->kind == kEventRightButton;
    const bool repeat = event->data == kRepeatData;
    // The own product of the shown region, only while it is selected, whatever the arrows show.
    Product* product = g_marktCompany == own && IsRegion(r) ? RegionProduct(own) : nullptr;
    const u16 id = event->id;

    if (id > kFirstZone && id <= kFirstZone + kLastCompanySlot) {
        // Other events on a zone are swallowed without changing the selection.
        if (event->kind == kEventPressed) g_marktCompany = id - kFirstZone;
        return;
    }
    if (id >= kFirstRegion && id < kFirstRegion + kRegionCount) {
        PlayEffectSound(kClickChannel, kEffectLeave);
        g_marktRegion = id - kFirstRegion;
        PressRegion(g_marktRegion);
        g_eventQueue.DropPending();
        return;
    }
    switch (id) {
    case kNext:
    case kPrevious: {
        const i32 from = IsCompanySlot(g_marktCompany) ? g_marktCompany : 1;
        // Going back one slot is done by going forward seven, which keeps the remainder from
        // turning negative: from 1, (0 + 7) % 8 + 1 is 8.
        const i32 dir = id == kNext ? 1 : kLastCompanySlot - 1;
        // Tries the seven other slots, and keeps the selection if none of them is shown.
        for (i32 i = 1; i < kLastCompanySlot; ++i) {
            const i32 slot = (from - 1 + dir * i) % kLastCompanySlot + 1;
            if (!IsCompanyShownInRegion(slot)) continue;
            g_marktCompany = slot;
            break;
        }
        return;
    }
    case kBudgetUp:
    case kBudgetDown: {
        if (product) {
            f32& a = product->marketingBudgetA[r];
            f32& b = product->marketingBudgetB[r];
            const f32 step = repeat ? 60000.0f : 1000.0f;
            // The share of the first budget, kept while the total changes: 30000 and 10000 give
            // 0.75, so a step of 1000 adds 750 and 250. An empty budget is split in half, which
            // also avoids dividing by zero.
            const f32 s = a + b == 0.0f ? 0.5f : a / (a + b);
            if (id == kBudgetUp) {
                a += step * s;
                b += step - step * s;
            } else {
                a -= step * s;
                // If either part falls below zero both become 0, so neither budget is left
                // negative.
                if (a < 0.0f) {
                    a = b = 0.0f;
                } else {
                    b -= step - step * s;
                    if (b < 0.0f) a = b = 0.0f;
                }
            }
        }
        g_eventQueue.DropPending();
        return;
    }
    case kPriceUp:
    case kPriceDown:
        if (product) {
            f32& price = product->price[r];
            const f32 step = repeat ? 10.0f : 1.0f;
            price = id == kPriceUp ? price + step : std::max(0.0f, price - step);
        }
        g_eventQueue.DropPending();
        return;
    case kSplitTab: {
        if (right) {
            PlayNewsVoice(kSplitVoice);
            return;
        }
        PlayEffectSound(kEffectChannel, kEffectItem);
        g_interPanel.SlideIn();
        // This is the selected company, which may be a competitor: its split can be looked at, but
        // the gauges stay disabled and confirming writes nothing.
        const Product* shown = IsRegion(r) ? RegionProduct(g_marktCompany) : nullptr;
        const f32 a = shown ? shown->marketingBudgetA[r] : 0.0f,
                  b = shown ? shown->marketingBudgetB[r] : 0.0f;
        // Budgets of 30000 and 10000 open the gauges at 75 and 25; without a budget they open at
        // 50 and 50.
        g_marktSplit = a + b == 0.0f ? 50 : std::clamp(TruncToI32(100.0 * a / (a + b)), 0, 100);
        firstGauge.SetValue(g_marktSplit, 0);
        secondGauge.SetValue(100 - g_marktSplit, 0);
        g_eventQueue.DropPending();
        return;
    }
    case kFirstGauge:
    case kSecondGauge: {
        const i32 step = (event->extra == 1 ? 1 : -1) * (repeat ? 4 : 1);
        // One number drives both gauges, so raising the second lowers the first and they add up to
        // 100: from 75, a step up on the second gives 74 and 26.
        g_marktSplit = std::clamp(g_marktSplit + (id == kFirstGauge ? step : -step), 0, 100);
        g_marktShownCompany = -1;
        firstGauge.SetValue(g_marktSplit, 0);
        secondGauge.SetValue(100 - g_marktSplit, 0);
        g_eventQueue.DropPending();
        return;
    }
    case kConfirm:
        PlayEffectSound(kEffectChannel, kEffectConfirm);
        g_interPanel.SlideOut();
        if (product) {
            f32& a = product->marketingBudgetA[r];
            f32& b = product->marketingBudgetB[r];
            const f32 total = a + b;
            // A total of 40000 at 75 becomes 30000 and 10000. The second part is what remains of
            // the total, so confirming a split does not change the amount spent.
            a = total * static_cast<f32>(g_marktSplit) * 0.01f;
            b = total - a;
        }
        g_eventQueue.DropPending();
        return;
    // The product is left as it was, and the next opening computes the split afresh from it.
    case kCancel:
        PlayEffectSound(kEffectChannel, kEffectCancel);
        g_interPanel.SlideOut();
        g_eventQueue.DropPending();
        return;
    case kBack: AnswerBack(*event, true); return;
    default: AnswerHelpOrLostSession(*event, kHelpVoice); return;
    }
}

void MarktScreen::Leave() {
    ClearOpen();
    StopSoundChannelsButTheClick();
    RemoveAllWidgets();
    // Enter loads both again; DrawCompanies checks the loaded flag of each before it draws icons.
    pictoImage.Unload();
    picto.Unload();
}
