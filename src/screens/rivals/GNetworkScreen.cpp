/*
 * Compares the active companies by one indicator of their products and lets the player change the
 * indicator and the region. Enter builds the widgets and fills the gauges; the tab and page
 * commands only change globals and captions, and the next Draw refills the gauges from them. Draw
 * also rebuilds every widget when the game month has changed. The companies' active flags are read
 * under g_netLock, because the receive thread can clear them meanwhile.
 */
#include "screens/rivals/GNetworkScreen.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "media/EffectSounds.h"
#include "media/SoundChannels.h"
#include "screens/rivals/CompetitorParts.h"
#include "screens/ButtonPlace.h"
#include "screens/ScreenCommands.h"
#include "screens/ScreenPicture.h"
#include "screens/ScreenRegistry.h"
#include "shell/Application.h"
#include "shell/DataFiles.h"
#include "shell/Display.h"
#include "shell/EventQueue.h"
#include "shell/SurfaceImage.h"
#include "sim/company/Company.h"
#include "sim/company/CompanyLook.h"
#include "sim/core/Game.h"
#include "sim/core/NetLock.h"
#include "sim/product/Product.h"
#include "ui/ClipRegion.h"
#include "ui/MouseCursor.h"
#include "ui/NameText.h"

constinit GNetworkScreen g_gNetworkScreen;
constinit i32 g_gNetworkPage = 0;
constinit i32 g_gNetworkTab = 0;
constinit i32 g_gNetworkMonth = 0;
constinit char g_indicatorTitles[kIndicatorPages][kIndicatorTitleSize] = {};

namespace {

using Hold = std::lock_guard<std::recursive_mutex>;
using competitor::PlaceLabel;
using competitor::ShowText;

constexpr const char* kBackground = "Z_messg3.tga";
constexpr const char* kTextFile = "GNetwork.src";
constexpr const char* kAnimation = "messg010";
constexpr i32 kFont = 13;  // "T_Mess01"
constexpr u16 kAnimationMs = 20;
constexpr i32 kRowPitch = 43;
constexpr u16 kFirstTabFrame = 184, kTabX = 284, kTabPitch = 50, kTabY = 134;
constexpr u16 kFirstPictureFrame = 208;
constexpr u16 kGaugeStyle = 1;
constexpr i32 kHelpVoice = 26;

f32 Mean5(const f32 (&v)[kRegionCount]) { return (v[0] + v[1] + v[2] + v[3] + v[4]) * 0.2f; }

// One region's value, or the mean of the five on the all-regions tab.
f32 Regional(const f32 (&v)[kRegionCount], i32 tab) {
    // The all-regions tab is 5, one past the last region, so it must be caught before `tab` serves
    // as an index.
    return tab == kAllRegionsTab ? Mean5(v) : v[tab];
}

// The fillers of the pages that follow the tab.
f32 FillMarketingA(const Product& p, i32 tab) { return Regional(p.scoreMarketingA, tab); }
f32 FillMarketingB(const Product& p, i32 tab) { return Regional(p.scoreMarketingB, tab); }
f32 FillDistributionBudget(const Product& p, i32 tab) {
    return Regional(p.scoreDistributionBudget, tab);
}
f32 FillDistribution(const Product& p, i32 tab) { return Regional(p.scoreDistribution, tab); }
// The share is kept as a fraction and shown as a percentage: 0.25 gives 25.
f32 FillShare(const Product& p, i32 tab) { return Regional(p.marketShare, tab) * 100.0f; }

using Filler = f32 (*)(const Product&, i32);
// Indexed by page. The empty entries are pages 4, 6 and 7, whose values do not depend on the tab
// and are worked out in NetworkIndicator itself.
constexpr Filler kFillers[kIndicatorPages] = {
    FillMarketingA, FillMarketingB, FillDistributionBudget, FillDistribution, nullptr, FillShare,
    nullptr,        nullptr,
};

}  // namespace

i32 NetworkIndicator(const Product& p, i32 page, i32 tab, bool& percent) {
    // Set before the range check, so the caller gets a defined flag even when the result is 0 for
    // a bad page or tab.
    percent = page == 5;
    if (page < 0 || page >= kIndicatorPages || tab < 0 || tab >= kNetworkTabCount) return 0;
    f32 value = 0.0f;
    if (kFillers[page]) {
        value = kFillers[page](p, tab);
    } else if (page == 4) {
        value = p.scoreDept30[0];
    } else if (page == 6) {
        value = p.scoreQuality;
    } else {
        // Only page 7 gets here: the mean of the four component scores, so 40, 60, 80 and 100 give
        // 70.
        const f32* c = p.scoreComponent;
        value = (c[0] + c[1] + c[2] + c[3]) * 0.25f;
    }
    return competitor::TruncateToI32(value);
}

void GNetworkScreen::LoadTexts() {
    Screen::LoadTexts();
    std::FILE* f = OpenDataFile(kTextFile, "rb", kDataRoot);
    if (!f) return;
    // One line of the file per page, in page order. If the file is short, the remaining titles
    // keep what they held, which is empty at the first load.
    for (char* title : g_indicatorTitles) {
        char line[kIndicatorTitleSize];
        // A blank line is a valid empty title; only a zero count together with the end of the file
        // ends the loop.
        if (ReadLine(f, line, sizeof line) == 0 && std::feof(f)) break;
        std::memcpy(title, line, sizeof line);
    }
    std::fclose(f);
}

void GNetworkScreen::Enter() {
    Screen::Enter();
    // Stored before the first Draw, which would otherwise see a changed month and build everything
    // again. The page is not reset here, unlike the tab.
    g_gNetworkMonth = g_game.month;
    g_gNetworkTab = 0;
    BuildWidgets();
    FillGauges();
}

// The button of the tab in force is hidden and the other five are shown, so this must run after
// every change of g_gNetworkTab.
void GNetworkScreen::ShowTabs() {
    for (i32 t = 0; t < kNetworkTabCount; ++t)
        tabs[t].shown = t == g_gNetworkTab ? kHidden : kShown;
}

void GNetworkScreen::ShowTitle() {
    // The page is a global that outlives the screen; a value outside the table gives an empty
    // title instead of a read past it.
    const bool inRange = g_gNetworkPage >= 0 && g_gNetworkPage < kIndicatorPages;
    const char* text = inRange ? g_indicatorTitles[g_gNetworkPage] : "";
    ShowText(title, text, static_cast<u32>(strnlen(text, kIndicatorTitleSize)));
}

void GNetworkScreen::BuildWidgets() {
    LoadScreenPicture(kBackground, backgroundReported_, PictureMiss::BlackEachFrame);
    redrawCountdown = kRedrawFrames;
    g_clipRect = ClipRegion{0, 0, Display::kWidth, Display::kHeight};

    PlaceBackButton(back);
    PlaceHelpButton(help);
    PlaceButton(inbox, 124, 127, 6, kInboxCommand);
    competitor::LoopNewsAnimation(animation, kAnimation, 509, 0, kAnimationMs);
    AddWidget(&animation);
    AddWidget(&back);
    AddWidget(&help);
    AddWidget(&inbox);
    for (i32 t = 0; t < kNetworkTabCount; ++t) {
        Button& tab = tabs[t];
        // Each tab takes four frames and 50 pixels: tab 2 starts at frame 192 and x 384.
        PlaceButton(tab, static_cast<u16>(kFirstTabFrame + 4 * t),
                    static_cast<u16>(kTabX + kTabPitch * t), kTabY, kTabCommand);
        // All six tabs send the same command, so the tab number travels in `extra`, where
        // HandleEvent reads it.
        tab.event.extra = static_cast<u32>(t);
        AddWidget(&tab);
    }
    ShowTabs();
    PlaceLabel(title, kFont, 195, 205, 560, 220);
    ShowTitle();
    AddWidget(&title);
    PlaceButton(next, 244, 168, 201, kNextCommand);
    PlaceButton(previous, 240, 144, 201, kPreviousCommand);
    AddWidget(&next);
    AddWidget(&previous);

    // The receive thread clears the flag of a player who leaves.
    i32 slots[kNetworkRowCount] = {};
    rowCount = 0;
    {
        // Only the scan runs under the lock; the rows are built afterwards from the copied slot
        // numbers. The scan also ends once `slots` is full.
        Hold hold(g_netLock);
        for (i32 s = kFirstCompanySlot; s <= kLastCompanySlot && rowCount < kNetworkRowCount; ++s)
            if (g_companies[s].active) slots[rowCount++] = s;
    }
    for (i32 k = 0; k < rowCount; ++k) {
        GNetworkRow& row = rows[k];
        const i32 slot = slots[k];
        // Rows lie 43 pixels apart: row 2 is 86 lower, which puts its picture at y 317.
        const u16 dy = static_cast<u16>(kRowPitch * k);
        row.slot = slot;
        const i32 look = CompanyLookOf(slot);
        // A negative look is replaced by 0 to keep the frame within the pictures, and the button
        // is hidden right after. Look 3 gives frame 220.
        PlaceButton(row.picture, static_cast<u16>(kFirstPictureFrame + 4 * (look < 0 ? 0 : look)),
                    222, static_cast<u16>(231 + dy), kPictureCommand, static_cast<u32>(slot));
        // A look past the pictures shows none; the name still opens the site.
        if (look < 0) row.picture.shown = kHidden;
        PlaceLabel(row.name, kFont, 278, static_cast<u16>(244 + dy), 399,
                   static_cast<u16>(270 + dy));
        u32 length = 0;
        const char* name = UnpaddedName(g_companies[slot].name, Company::kNameSize, length);
        ShowText(row.name, name, length);
        // The zone carries the row index as its data, while the picture button carries the company
        // slot. HandleEvent relies on this difference.
        row.nameZone.Place(260, static_cast<u16>(244 + dy), 399, static_cast<u16>(270 + dy),
                           kNameCommand, static_cast<u32>(k));
        row.nameZone.event.extra = static_cast<u32>(slot);
        row.gauge.left = 402;
        row.gauge.top = static_cast<u16>(254 + dy);
        row.gauge.style = kGaugeStyle;
        row.gauge.shown = kShown;
        row.gauge.label.shown = kShown;
        AddWidget(&row.picture);
        AddWidget(&row.name);
        AddWidget(&row.nameZone);
        AddWidget(&row.gauge);
    }
}

void GNetworkScreen::FillGauges() {
    for (i32 k = 0; k < rowCount; ++k) {
        GNetworkRow& row = rows[k];
        // Guards the index into g_products; such a row keeps the gauge value it had.
        if (row.slot < kFirstCompanySlot || row.slot > kLastCompanySlot) continue;
        bool percent = false;
        const i32 value =
            NetworkIndicator(g_products[row.slot], g_gNetworkPage, g_gNetworkTab, percent);
        row.gauge.SetValue(value, percent ? 0 : 1);
    }
}

void GNetworkScreen::Draw() {
    FillGauges();
    target = &g_display.backBuffer;
    competitor::DrawPictureWidgetsAndCursor(*this, kBackground, backgroundReported_,
                                            redrawCountdown, cursor_);

    // This runs after the frame is drawn, so the new rows appear in the next one, whose FillGauges
    // gives them their values. The old widgets must go first, since BuildWidgets adds them all
    // again. Tab and page survive in their globals.
    if (g_game.month != g_gNetworkMonth) {
        g_gNetworkMonth = g_game.month;
        RemoveAllWidgets();
        BuildWidgets();
    }
}

void GNetworkScreen::HandleEvent(const UiEvent* event) {
    if (AnswerHelpOrLostSession(*event, kHelpVoice)) return;
    switch (event->id) {
    case kBackCommand: AnswerBack(*event); return;
    case kInboxCommand:
        if (SpeakOnRightClick(*event, kInboxVoice)) g_eventQueue.DropPending();
        else LeaveWithClick(GameScreen::Inbox, true, true);
        return;
    case kPictureCommand:
        if (event->kind != kEventReleased) return;
        // The bound is checked before the narrowing to u8, where 300 would turn into 44.
        ShowSite(static_cast<u8>(event->data <= 8 ? event->data : 0), false);
        return;
    case kNameCommand: {
        // The number of rows can shrink at a rebuild, so the index is checked against the present
        // count.
        if (event->data >= static_cast<u32>(rowCount)) return;
        GNetworkRow& row = rows[event->data];
        switch (event->kind) {
        case kEventEntered:
        // The name has no look of its own for the pointer; its zone changes the state of the
        // picture beside it, so both react as one.
        case kEventReleased: row.picture.state = kStateHighlight; return;
        case kEventLeft: row.picture.state = kStateNormal; return;
        case kEventHeld:
            row.picture.state = kStateDown;
            ShowWaitCursor();
            ShowSite(static_cast<u8>(row.slot), true);
            return;
        default: return;
        }
    }
    case kTabCommand:
        // Compared unsigned, so one test covers the whole range. The gauges follow at the next
        // Draw.
        if (event->extra >= static_cast<u32>(kNetworkTabCount)) return;
        g_gNetworkTab = static_cast<i32>(event->extra);
        ShowTabs();
        return;
    case kNextCommand:
        // Wraps from page 7 to 0; a page outside the range also restarts at 0.
        g_gNetworkPage =
            g_gNetworkPage >= kIndicatorPages - 1 || g_gNetworkPage < 0 ? 0 : g_gNetworkPage + 1;
        ShowTitle();
        return;
    case kPreviousCommand:
        // Wraps from page 0 to 7; a page outside the range also lands on 7.
        g_gNetworkPage = g_gNetworkPage <= 0 || g_gNetworkPage >= kIndicatorPages
                             ? kIndicatorPages - 1
                             : g_gNetworkPage - 1;
        ShowTitle();
        return;
    default: return;
    }
}

void GNetworkScreen::Leave() {
    StopSoundChannelsButTheClick();
    RemoveAllWidgets();
    // LoopNewsAnimation skips the load while the art is loaded, so the month's rebuilds reuse it
    // and it is released only here.
    animation.Unload();
}
