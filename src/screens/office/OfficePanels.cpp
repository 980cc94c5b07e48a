// The office screen's open-space panel (the cafe level and the production desks of premises 0)
// and its product panel (the launch), with the confirm and cancel commands every panel shares.
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "media/EffectSounds.h"
#include "media/SoundChannels.h"
#include "office/Building.h"
#include "office/CharacterPool.h"
#include "office/OfficeMap.h"
#include "office/OfficeView.h"
#include "office/Premises.h"
#include "office/Room.h"
#include "screens/ButtonPlace.h"
#include "screens/InterPanel.h"
#include "screens/LabelText.h"
#include "screens/office/OfficeScreen.h"
#include "shell/DataFiles.h"
#include "sim/company/Company.h"
#include "sim/core/Game.h"
#include "sim/product/Product.h"
#include "sim/staff/Person.h"
#include "sim/staff/WorkplaceOps.h"

namespace {

constexpr i32 kProductVoice = 16;
constexpr i32 kOpenSpaceVoice = 14;
// Both tables are read by cafe level, so level 1 shows 50000 and 5000.
constexpr i32 kCafePrices[kCafeLevels] = {10000, 50000, 100000};
constexpr i32 kCafeSecondValues[kCafeLevels] = {1000, 5000, 10000};
// The desk frames lie in the same picture bank as the cafe's, whose frame number is the cafe level
// itself.
constexpr u8 kDeskBFrame = 3, kDeskAFrame = 4;
constexpr double kIncomeFactor = 50.0;

// Sixteen bytes hold the longest 32-bit value, the eleven characters of -2147483648, with its
// terminator. The length handed to the label leaves the terminator out.
void SetNumber(TextLabel& label, i32 value) {
    char text[16];
    const int n = std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    if (n > 0) label.SetText(text, static_cast<u32>(n));
}

// A prefix field up to its terminator or its end, then the number.
void SetPrefixed(TextLabel& label, const char* prefix, std::size_t prefixSize, i32 magnitude) {
    char text[64];
    std::size_t n = 0;
    // The prefix need not be terminated, so its size bounds the read. At most 48 characters are
    // copied, which leaves 16 of the 64 bytes for the number.
    while (n < prefixSize && prefix[n] && n < sizeof text - 16) {
        text[n] = prefix[n];
        ++n;
    }
    const int m = std::snprintf(text + n, sizeof text - n, "%d", static_cast<int>(magnitude));
    if (m > 0) label.SetText(text, static_cast<u32>(n + static_cast<std::size_t>(m)));
}

// Takes a 64-bit sum and holds it at the nearer 32-bit limit, so a step past the limit stays there
// and does not wrap to the other sign.
i32 Saturated(std::int64_t v) {
    return static_cast<i32>(v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : v));
}

}  // namespace

// Must run before a panel disables or changes the buttons, or the states to come back would
// already be lost. There is one set of saved states, so a second save replaces the first. Only the
// state is kept, not whether a button is shown or inert.
void OfficeScreen::SaveButtonStates() {
    for (int i = 0; i < kSavedButtons; ++i) savedButtonStates[i] = g_interPanel.buttons[i].state;
}

void OfficeScreen::RestoreButtonStates() {
    // The side panel is shared between screens. When another screen owns it, the saved states do
    // not belong to its present buttons.
    if (g_interPanel.owner != this) return;
    // A button saved under the pointer that opened the panel comes back unlit: the pointer has
    // long left it.
    for (int i = 0; i < kSavedButtons; ++i)
        g_interPanel.buttons[i].state = savedButtonStates[i] == kStateDisabled ? kStateDisabled
                                                                               : kStateNormal;
}

void OfficeScreen::DisablePanelButtons() {
    for (int i = 0; i < 5; ++i) SetPanelButton(i, kStateDisabled);
}

// Returns true for a command handled here and false for one left to the caller. Only the two
// commands that open a panel look at the mouse button: a right click plays the panel's voice and
// opens nothing.
bool OfficeScreen::HandlePanelCommand(const UiEvent& e) {
    InterPanel& panel = g_interPanel;
    const bool right = e.kind == kEventRightButton;
    switch (e.id) {
    case kOpenSpacePanel:
        if (right) PlayNewsVoice(kOpenSpaceVoice);
        else OpenOpenSpacePanel();
        return true;
    case kCafeDown: StepCafe(-1); return true;
    case kCafeUp: StepCafe(1); return true;
    case kDeskBDown: StepDesks(deskChangeB, deskChangeBLabel, -1); return true;
    case kDeskBUp: StepDesks(deskChangeB, deskChangeBLabel, 1); return true;
    case kDeskADown: StepDesks(deskChangeA, deskChangeALabel, -1); return true;
    case kDeskAUp: StepDesks(deskChangeA, deskChangeALabel, 1); return true;
    // The toggle only refreshes the estimate. The launch waits for the confirm command, which
    // reads the toggle's state.
    case kLaunchToggle: ShowIncomeEstimate(); return true;
    case kOpenSpaceConfirm: ApplyOpenSpace(); return true;
    // Nothing needs undoing: the chosen level and desk changes are only pending values, and
    // opening the panel again resets them.
    case kOpenSpaceCancel:
        panel.SlideOut();
        RestoreButtonStates();
        PlayEffectSound(kEffectChannel, kEffectCancel);
        return true;
    case kProductPanel:
        if (right) PlayNewsVoice(kProductVoice);
        else OpenProductPanel(true);
        return true;
    // Shows the product panel without starting a slide-in.
    case kProductAfterHire: OpenProductPanel(false); return true;
    case kProductCancel:
        PlayEffectSound(kEffectChannel, kEffectCancel);
        RestoreButtonStates();
        // Opening the product panel made button 2 inert through its shown field, which the saved
        // states do not cover, so it is put back by hand.
        if (panel.owner == this) {
            panel.buttons[2].shown = kShown;
            panel.buttons[2].state = kStateNormal;
        }
        panel.SlideOut();
        return true;
    case kProductConfirm: ApplyProductPanel(); return true;
    // The shared confirm closes the panel and applies nothing. A panel with something to apply
    // gives the confirm button its own command when it opens.
    case kConfirm:
        PlayEffectSound(kEffectChannel, kEffectConfirm);
        RestoreButtonStates();
        panel.SlideOut();
        return true;
    case kCancel:
        PlayEffectSound(kEffectChannel, kEffectCancel);
        RestoreButtonStates();
        panel.SlideOut();
        return true;
    default: return false;
    }
}

void OfficeScreen::OpenOpenSpacePanel() {
    InterPanel& panel = g_interPanel;
    PlayEffectSound(kEffectChannel, kEffectItem);
    SaveButtonStates();
    deskChangeB = deskChangeA = 0;
    SetNumber(deskChangeBLabel, 0);
    SetNumber(deskChangeALabel, 0);
    const i32 level = View().cafeLevel;
    // A level outside the tables falls back to 0, since it is used as an index and as a picture
    // frame.
    chosenCafeLevel = level >= 0 && level < kCafeLevels ? level : 0;
    ShowCafeLevel();

    panel.ClearLists();
    DisablePanelButtons();
    confirm.SetCommand(kOpenSpaceConfirm, 0, 0, 0);
    cancel.SetCommand(kOpenSpaceCancel, 0, 0, 0);
    ShowButtons(
        {&confirm, &cancel, &cafeUp, &cafeDown, &deskBUp, &deskAUp, &deskBDown, &deskADown});

    // Leaving the screen unloads this picture, so the first opening of each visit loads it and
    // later ones reuse it. The desk pictures then share its images.
    if (!cafePicture.loaded) cafePicture.Load("inter020", kDataRoot);
    cafePicture.ShareImages(deskBPicture);
    cafePicture.ShareImages(deskAPicture);
    cafePicture.anim.Hold(static_cast<u8>(chosenCafeLevel));
    deskBPicture.anim.Hold(kDeskBFrame);
    deskAPicture.anim.Hold(kDeskAFrame);

    for (Widget* w : {static_cast<Widget*>(&cafePicture), static_cast<Widget*>(&cafeRows[0]),
                      static_cast<Widget*>(&cafeRows[1]), static_cast<Widget*>(&cafeRows[2]),
                      static_cast<Widget*>(&cafeRows[3]), static_cast<Widget*>(&confirm),
                      static_cast<Widget*>(&cancel), static_cast<Widget*>(&openSpaceTitle),
                      static_cast<Widget*>(&cafeUp), static_cast<Widget*>(&cafeDown),
                      static_cast<Widget*>(&cafePrice), static_cast<Widget*>(&cafeSecondValue)})
        panel.AddWidget(w);
    // The desk half is added only on the open-space premises. Elsewhere the desk buttons are not
    // in the panel, and both changes stay at the zero set above.
    if (CurrentPremises() == kOpenSpacePremises) {
        panel.AddWidget(&deskBPicture);
        for (TextLabel& row : deskRows) panel.AddWidget(&row);
        // The count backings first: the counts stand in their boxes.
        for (Widget* w :
             {static_cast<Widget*>(&countBackings[0]), static_cast<Widget*>(&countBackings[1]),
              static_cast<Widget*>(&deskChangeBLabel), static_cast<Widget*>(&deskChangeALabel),
              static_cast<Widget*>(&deskAPicture), static_cast<Widget*>(&deskBUp),
              static_cast<Widget*>(&deskAUp), static_cast<Widget*>(&deskBDown),
              static_cast<Widget*>(&deskADown)})
            panel.AddWidget(w);
    }
    panel.BuildLists();
    panel.SlideIn();
}

void OfficeScreen::ShowCafeLevel() {
    const i32 level = chosenCafeLevel >= 0 && chosenCafeLevel < kCafeLevels ? chosenCafeLevel : 0;
    SetLabelField(cafeRows[1], cafeLevelNames[level], kOfficeTextSize);
    SetNumber(cafePrice, kCafePrices[level]);
    SetNumber(cafeSecondValue, kCafeSecondValues[level]);
}

// Moves the pending choice only. A step past either end is ignored: from level 0, a step of -1
// gives -1 and returns with picture and labels unchanged.
void OfficeScreen::StepCafe(i32 delta) {
    const i32 level = chosenCafeLevel + delta;
    if (level < 0 || level >= kCafeLevels) return;
    chosenCafeLevel = level;
    cafePicture.anim.Hold(static_cast<u8>(level));
    ShowCafeLevel();
}

// Adds to the pending change and rewrites its label as a prefix and a magnitude, so -3 shows the
// negative prefix and then 3. The sum is made in 64 bits and clamped. The lowest 32-bit value has
// no positive counterpart, so its magnitude is shown as the highest one.
void OfficeScreen::StepDesks(i32& change, TextLabel& label, i32 delta) {
    change = Saturated(std::int64_t{change} + delta);
    if (change > 0) SetPrefixed(label, positivePrefix, sizeof positivePrefix, change);
    else if (change < 0)
        SetPrefixed(label, negativePrefix, sizeof negativePrefix,
                    change == INT32_MIN ? INT32_MAX : -change);
    else SetNumber(label, 0);
}

void OfficeScreen::ApplyOpenSpace() {
    g_interPanel.SlideOut();
    // The cafe only goes up: confirming the present level or a lower one leaves it alone.
    if (chosenCafeLevel > View().cafeLevel) LoadCafeGraphics(chosenCafeLevel);
    // The B desks go first, so when both kinds grow, the room left for A is counted with the new B
    // desks already placed.
    if (deskChangeB != 0) ChangeOpenSpaceSeats(deskChangeB, true);
    if (deskChangeA != 0) ChangeOpenSpaceSeats(deskChangeA, false);
    PlayEffectSound(kEffectChannel, kEffectConfirm);
    RestoreButtonStates();
}

// Adds seats for a positive change and removes them for a negative one, then rebuilds the premises
// map from its rooms. A missing room, map or building table, or an invalid company slot, ends it
// before anything is touched.
void OfficeScreen::ChangeOpenSpaceSeats(i32 change, bool kindB) {
    Room* open = g_openSpaceRoom;
    const i32 own = g_ownSlot.companyCopy;
    if (!open || !g_premisesMaps || !g_buildings || !IsCompanySlot(own)) return;
    OfficeMap& map = g_premisesMaps[kOpenSpacePremises];
    Building& b = g_buildings[kOpenSpacePremises];

    // The furniture comes out of the map before the seats change.
    map.Clear();
    for (Room& r : b.rooms) r.RemoveAllFurniture(map);
    if (change > 0) {
        const i32 placed = open->CountPlacedDesks();
        // Cuts the request to the room left: with two places under the limit, a change of 5
        // becomes 2. At or over the limit the result is zero or negative, and the loop below does
        // not run.
        if (change > kDeskChangeLimit - placed) change = kDeskChangeLimit - placed;
        // Each seat is bought, and stops at the first one that cannot be had.
        for (i32 i = 0; i < change; ++i) {
            const i32 w = AddWorkplace(own, kindB ? 0 : 1, g_companies, g_workplaces);
            if (w == kNoWorkplaceTaken) break;
            const u32 seated = kindB ? open->AddSeatB(map, w) : open->AddSeatA(map, w);
            if (!seated) {
                // The workplace was taken before its seat was tried. Without a seat it goes back,
                // so the company does not keep a workplace that has no desk.
                ReturnWorkplace(own, g_companies, g_workplaces, w);
                break;
            }
        }
        // A new desk entered itself into the map; the placing below enters every desk once.
        open->RemoveAllFurniture(map);
    } else {
        const i32 count = change == INT32_MIN ? INT32_MAX : -change;
        for (i32 i = 0; i < count; ++i) {
            i32 w = kNoWorkplace;
            // A request for more seats than can be removed ends at the first refusal, keeping the
            // removals already made.
            if (!(kindB ? open->RemoveSeatB(map, w) : open->RemoveSeatA(map, w))) break;
            // A removed seat may name no workplace, and then the company's records have nothing to
            // drop.
            if (NamesWorkplace(w)) RemoveWorkplace(own, g_companies, g_workplaces, w, g_persons);
        }
    }
    // The bounds restart as an empty box, with the minimum above the maximum, because the map is
    // filled again from nothing.
    map.boundMinX = map.boundMinY = 600;
    map.boundMaxX = map.boundMaxY = 0;
    // The map is refilled in layers across the whole building: every floor, then the furniture,
    // then the walls, then the walk grid. That is why floors and walls have separate loops. The
    // room count is also held to the array's size.
    for (i32 k = 0; k < b.roomCount && k < kBuildingRooms; ++k) b.rooms[k].StampFloor(map);
    for (Room& r : b.rooms) r.PlaceAllFurniture(map);
    for (i32 k = 0; k < b.roomCount && k < kBuildingRooms; ++k) b.rooms[k].StampWalls(map);
    b.rooms[0].StampCentralWalkGrid(map);
    g_characterPool.RemoveAllOverlays();
}

void OfficeScreen::OpenProductPanel(bool slideIn) {
    InterPanel& panel = g_interPanel;
    PlayEffectSound(kEffectChannel, kEffectItem);
    if (slideIn) panel.SlideIn();
    SaveButtonStates();
    for (int i : {0, 1, 3, 4}) SetPanelButton(i, kStateDisabled);
    // Button 2 stays visible but inert while the others are disabled. Cancel and confirm both turn
    // it back on.
    if (panel.owner == this) panel.buttons[2].shown = kShownInert;
    cancel.SetCommand(kProductCancel, 0, 0, 0);
    confirm.SetCommand(kProductConfirm, 0, 0, 0);
    ShowButtons({&confirm, &cancel});
    launchToggle.shown = kShown;
    panel.ClearLists();
    for (Widget* w : {static_cast<Widget*>(&confirm), static_cast<Widget*>(&cancel),
                      static_cast<Widget*>(&productTitle), static_cast<Widget*>(&productRows[0]),
                      static_cast<Widget*>(&productRows[1]), static_cast<Widget*>(&incomeCaption),
                      static_cast<Widget*>(&incomeEstimate), static_cast<Widget*>(&pendingCaption),
                      static_cast<Widget*>(&pendingIncome)})
        panel.AddWidget(w);
    lastShownDay = g_game.dayOfMonth;
    // Until the product is ready the toggle is disabled and the estimate hidden, though their
    // widgets are still added to the panel.
    if (!g_game.productReady) {
        launchToggle.state = kStateDisabled;
        incomeCaption.shown = kHidden;
        incomeEstimate.shown = kHidden;
    } else {
        // Clears a press left from an earlier opening, so a launch needs a new press each time.
        launchToggle.state = kStateNormal;
        ShowIncomeEstimate();
    }
    panel.AddWidget(&launchToggle);
    panel.BuildLists();
}

// The estimate is the company's stock times 50, so a stock of 200 shows 10000. An invalid company
// slot or a stock that is not finite shows 0.
void OfficeScreen::ShowIncomeEstimate() {
    const i32 own = g_ownSlot.companyCopy;
    const double stock = IsCompanySlot(own) ? static_cast<double>(g_products[own].stock) : 0.0;
    incomeCaption.shown = kShown;
    SetLabelAmount(incomeEstimate, std::isfinite(stock) ? stock * kIncomeFactor : 0.0, 0, 0);
    incomeEstimate.shown = kShown;
}

void OfficeScreen::ApplyProductPanel() {
    InterPanel& panel = g_interPanel;
    PlayEffectSound(kEffectChannel, kEffectConfirm);
    RestoreButtonStates();
    if (panel.owner == this) {
        panel.buttons[2].shown = kShown;
        panel.buttons[2].state = kStateNormal;
    }
    // Confirming launches only if the toggle is down at this moment; otherwise the panel just
    // closes.
    if (launchToggle.state & kStateDown) g_game.LaunchOwnProduct();
    panel.SlideOut();
}
