// The office screen's event handler: edge scrolling, the clicks on furniture, staff and the
// counter, the premises buttons, adding and removing furniture with the rebuild of the map that
// follows, and the dispatch into its side-panel panels.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "media/EffectSounds.h"
#include "media/SoundChannels.h"
#include "media/SoundFiles.h"
#include "office/Building.h"
#include "office/Character.h"
#include "office/CharacterPool.h"
#include "office/Desk.h"
#include "office/OfficeItem.h"
#include "office/OfficeMap.h"
#include "office/OfficeView.h"
#include "office/Premises.h"
#include "office/Room.h"
#include "screens/InterPanel.h"
#include "screens/LabelText.h"
#include "screens/office/OfficeScreen.h"
#include "screens/ScreenCommands.h"
#include "screens/ScreenRegistry.h"
#include "shell/Application.h"
#include "shell/EventQueue.h"
#include "sim/company/Company.h"
#include "sim/core/Game.h"
#include "sim/core/NewGame.h"
#include "sim/staff/Person.h"
#include "ui/MouseCursor.h"

namespace {

// Voice clips of the right button.
constexpr i32 kHelpVoice = 10;
constexpr i32 kRemoveVoice = 15;
constexpr i32 kAddVoice = 13;

// The edge zones: command, direction of the scroll and cursor shape.
struct Edge {
    u16 command;
    // Signs that HandleEdge multiplies by the frame's step, so a corner moves the map the full
    // step on both axes.
    i8 dx, dy;
    u16 cursor;
};
constexpr Edge kEdges[] = {
    {OfficeScreen::kTopEdge, 0, -1, 140},          {OfficeScreen::kBottomEdge, 0, 1, 180},
    {OfficeScreen::kLeftEdge, -1, 0, 120},         {OfficeScreen::kRightEdge, 1, 0, 160},
    {OfficeScreen::kTopLeftCorner, -1, -1, 130},   {OfficeScreen::kTopRightCorner, 1, -1, 150},
    {OfficeScreen::kBottomRightCorner, 1, 1, 170}, {OfficeScreen::kBottomLeftCorner, -1, 1, 190},
};

// The premises buttons: command, premises, right-button voice, candidate codes.
struct PremisesCommand {
    u16 command;
    i32 premises;
    i32 voice;
    // Copied as a block into the view's candidateCodes when the button is pressed, so the order of
    // the three is kept.
    i32 codes[3];
};
constexpr PremisesCommand kPremisesCommands[] = {
    {OfficeScreen::kPremises2, 2, 45, {10, 20, 30}},
    {OfficeScreen::kPremises3, 3, 46, {40, 60, 80}},
    {OfficeScreen::kPremises1, 1, 44, {0, 90, 0}},
    {OfficeScreen::kPremises0, 0, 47, {70, 70, 70}},
};

constexpr u16 kAddFurnitureFrame = 52;
constexpr u16 kProductButtonFrame = 324;

// The living item an event names, when it stands in one of the building's rooms now.
OfficeItem* PlacedItemOf(const UiEvent& e, const Building* building) {
    // The item is looked up from the event's extra. The null test comes first because the later
    // ones read the item, and the cast to Desk is reached only when IsPlainItem is false.
    OfficeItem* item = FindOfficeItem(e.extra);
    if (!item || !building || building->RoomIndex(item->room) < 0 || item->slotIndex == kEmptySlot)
        return nullptr;
    if (!item->IsPlainItem() && !static_cast<Desk*>(item)->placed) return nullptr;
    return item;
}

// A desk seat that somebody holds or walks to takes no click.
bool SeatBusy(OfficeItem& item, u32 seat) {
    // Seat 0 and plain items never count as busy here. Leaving early also keeps plain items away
    // from the cast to Desk.
    if (seat == 0 || item.IsPlainItem()) return false;
    const Desk& d = static_cast<Desk&>(item);
    return d.SeatTaken(seat) || d.SeatInUse(seat);
}

// One frame's scroll step: the factor's whole part x (scroll option + 1) x the last frame's ms.
i32 ScrollStep(f32 factor) {
    // A factor of 2.7 with scroll option 3 and a frame of 16 ms gives 2 x 4 x 16 = 128. A factor
    // below 1 truncates to 0 and does not scroll at all. The product is formed in 64 bits so that
    // it can be clamped to the i32 range afterwards.
    const std::int64_t step = std::int64_t{TruncToI32(factor)} * (std::int64_t{g_scrollSpeed} + 1) *
                              std::int64_t{g_app.frameTime};
    constexpr std::int64_t kMax = INT32_MAX, kMin = INT32_MIN;
    return static_cast<i32>(step > kMax ? kMax : (step < kMin ? kMin : step));
}

}  // namespace

// The side panel gets the event first, and whatever it takes never reaches the office. After that
// the handlers run in order until one returns true; staff commands come last, for events that
// nobody else claimed.
void OfficeScreen::HandleEvent(const UiEvent* event) {
    if (!event || g_interPanel.HandleEvent(event)) return;
    const UiEvent& e = *event;
    if (HandleEdge(e)) return;
    if (HandleMapCommand(e) || HandleBarCommand(e) || HandlePanelCommand(e)) return;
    HandleStaffCommand(e);
}

bool OfficeScreen::HandleEdge(const UiEvent& e) {
    for (const Edge& edge : kEdges) {
        if (e.id != edge.command || e.kind != kEventOver) continue;
        // While the side panel is not closed the bottom edge does not scroll: the break leaves the
        // loop, and the event goes on to the arrow cursor and the help answer below.
        if (e.id == kBottomEdge && g_interPanel.state != InterPanel::kClosed) break;
        if (OfficeMap* map = View().currentMap) {
            const i32 step = ScrollStep(scrollFactor);
            map->Scroll(edge.dx * step, edge.dy * step);
        }
        g_mouseCursor.shape = edge.cursor;
        return true;
    }
    // Reached by every event that is not an accepted edge hover, so the cursor loses its scroll
    // shape as soon as the mouse leaves the edge. The result below decides whether the other
    // handlers still see the event.
    g_mouseCursor.shape = MouseCursor::kShapeArrow;
    return AnswerHelpOrLostSession(e, kHelpVoice);
}

bool OfficeScreen::HandleMapCommand(const UiEvent& e) {
    switch (e.id) {
    case kDeselect: DeselectAll(); return true;
    case kCounter: SendToSpot(); return true;
    case kItemClicked: ClickFurniture(e); return true;
    case kRemoveFurniture:
        if (SpeakOnRightClick(e, kRemoveVoice)) return true;
        PlayEffectSound(kEffectChannel, kEffectItem);
        // With a person selected the highlighted furniture stays where it is; the sound and the
        // emptying of the queue happen either way.
        if (!View().selectedCharacter && View().highlightedItem) RemoveAndRebuildMap();
        g_eventQueue.DropPending();
        return true;
    case kAddFurniture:
        if (SpeakOnRightClick(e, kAddVoice)) return true;
        PlayEffectSound(kEffectChannel, kEffectItem);
        AddFurniture();
        return true;
    default: return false;
    }
}

bool OfficeScreen::HandleBarCommand(const UiEvent& e) {
    if (e.id == kDesk) {
        AnswerBack(e);
        return true;
    }
    for (const PremisesCommand& p : kPremisesCommands) {
        if (e.id != p.command) continue;
        if (SpeakOnRightClick(e, p.voice)) return true;
        SwitchPremises(p.premises);
        std::copy(std::begin(p.codes), std::end(p.codes), View().candidateCodes);
        return true;
    }
    return false;
}

void OfficeScreen::DeselectAll() {
    OfficeView& v = View();
    ForgetHighlight(v);
    DropSelectedCharacter(v);
    HidePersonPanel();
    DisableStaffButtons();
    g_eventQueue.DropPending();
}

// Sends the selected person to a random standing spot of the current building. The new spot is
// reserved before the old workplace is given up, so a failed reservation leaves the person as they
// were.
void OfficeScreen::SendToSpot() {
    OfficeView& v = View();
    Character* c = v.selectedCharacter;
    if (!c || c->atSpot || !v.currentBuilding) return;
    u32 cellX, cellY, subX, subY, pose, index = 0;
    BuildingSpot* spot =
        v.currentBuilding->ReserveRandomSpot(cellX, cellY, subX, subY, pose, index);
    // The cell, sub-cell and pose variables have no initial values and may be read only once a
    // spot has been returned.
    if (!spot) return;
    const bool openSpace = CurrentPremises() == kOpenSpacePremises;
    SetPanelButton(0, kStateDisabled);
    // On the open space button 2 opens the product panel instead of adding furniture (see
    // SwitchPremises), so it stays enabled there.
    if (!openSpace) SetPanelButton(2, kStateDisabled);

    // The walk in progress is cut before the new orders go in: first the walk to the spot, then
    // the wait in its pose.
    c->CutWalk();
    c->PushOrder(kOrderWalk, subX, subY);
    c->PushOrder(kOrderWait, pose, 0);
    spot->AssignUser(index, c);
    // c->seat still names the seat at the old workplace here. This must run before seat and
    // workplace are overwritten below, or the wrong seat would be freed.
    if (c->workplace) {
        c->workplace->ClearFlags(c->seat);
        c->workplace->ReleaseUser(c->seat);
    }
    if (v.highlightedItem) {
        v.highlightedItem->ClearFlags(v.highlightedSeat);
        TakeHighlightOffMap();
    }
    c->oldWorkplace = c->workplace;
    c->workplace = spot;
    c->seat = index;
    // The spot is remembered as highlighted, but its highlight never stands in a cell.
    v.highlightedItem = spot;
    v.highlightedSeat = index;
    v.highlightMap = nullptr;
    v.highlightCellX = static_cast<i32>(cellX);
    v.highlightCellY = static_cast<i32>(cellY);
    AssignCharacter(c, kDeptNoWorkplace, kNoWorkplace);

    DropSelectedCharacter(v);
    HidePersonPanel();
    DisableStaffButtons();
    g_eventQueue.DropPending();
}

void OfficeScreen::ClickFurniture(const UiEvent& e) {
    OfficeView& v = View();
    OfficeItem* item = PlacedItemOf(e, v.currentBuilding);
    if (!item || !v.currentMap) return;
    const u32 seat = e.param;
    // For this event kind and data carry the position in half cells, which the walk order takes
    // unchanged. Halving gives the map cell: a kind of 37 is cell 18.
    const i32 cellX = static_cast<i32>(e.kind / 2), cellY = static_cast<i32>(e.data / 2);
    if (!OfficeMap::InMap(cellX, cellY)) return;
    const bool openSpace = CurrentPremises() == kOpenSpacePremises;
    Character* c = v.selectedCharacter;

    // With nobody selected, the click chooses furniture instead of giving an order.
    if (!c) {
        if (SeatBusy(*item, seat)) return;
        SetPanelButton(0, kStateNormal);
        SetPanelButton(1, kStateDisabled);
        // A second click on the same seat of the same item takes the highlight away again.
        if (item == v.highlightedItem && seat == v.highlightedSeat) {
            ForgetHighlight(v);
            HidePersonPanel();
            DisableStaffButtons();
            return;
        }
        if (item->GetStatus() == kStatusDesk && g_interPanel.buttons[2].state == kStateDisabled)
            SetPanelButton(2, kStateNormal);
        ForgetHighlight(v);
        // The new highlight must be set before ShowItemInfo, which in mode 0 ignores its item
        // argument and reads the view's highlighted item.
        HighlightInCurrentMap(v, item, seat, cellX, cellY);
        v.currentMap->AddOccupant(cellX, cellY, &item->highlight);
        ShowItemInfo(0, nullptr);
        g_eventQueue.DropPending();
        return;
    }

    // An order for the selected person: walk there and use it.
    if (item == c->workplace && seat == c->seat) return;
    SetPanelButton(1, kStateNormal);
    SetPanelButton(0, kStateDisabled);
    SetPanelButton(4, kStateDisabled);
    // Tested after the buttons are set: a click on a busy seat gives no order, but the button
    // states above remain and the person stays selected.
    if (SeatBusy(*item, seat)) return;

    c->CutWalk();
    c->walkTargetX = static_cast<u16>(e.kind);
    c->walkTargetY = static_cast<u16>(e.data);
    c->PushOrder(kOrderWalk, e.kind, e.data);
    c->PushOrder(kOrderUse, 0, 0);
    // The old workplace and seat are saved before they are replaced. Unlike SendToSpot, which
    // releases the old seat's user at once, this clears only the seat's flags, apart from a
    // standing spot, which is released too.
    c->oldWorkplace = c->workplace;
    c->workplace = item;
    item->MarkInUse(seat);
    c->formerSeat = c->seat;
    if (c->oldWorkplace) c->oldWorkplace->ClearFlags(c->formerSeat);
    // A standing spot it stood at or walked to is given up now, not only its flags.
    ReleaseSpotHeldBy(c->oldWorkplace, c);
    // The previous highlight is cleared with its own item and seat, so this has to come before
    // HighlightInCurrentMap replaces them.
    if (v.highlightedItem) {
        v.highlightedItem->ClearFlags(v.highlightedSeat);
        TakeHighlightOffMap();
    }
    HighlightInCurrentMap(v, item, seat, cellX, cellY);
    v.currentMap->AddOccupant(cellX, cellY, &item->highlight);
    c->seat = seat;

    DropSelectedCharacter(v);
    HidePersonPanel();
    SetPanelButton(0, kStateDisabled);
    SetPanelButton(1, kStateDisabled);
    SetPanelButton(4, kStateDisabled);
    if (!openSpace) SetPanelButton(2, kStateDisabled);
    g_eventQueue.DropPending();
}

void OfficeScreen::AddFurniture() {
    OfficeView& v = View();
    const i32 own = g_ownSlot.companyCopy;
    OfficeItem* item = nullptr;
    // The item is the pattern for the new piece: the highlighted one if there is one, otherwise
    // the selected person's workplace. With neither, nothing is bought.
    if (v.highlightedItem) item = v.highlightedItem;
    else if (v.selectedCharacter && v.selectedCharacter->workplace)
        item = v.selectedCharacter->workplace;
    // Paid only for what a room took.
    if (!item || !PlaceAndRebuildMap(item)) return;
    // The slot is checked before it indexes the companies; without a valid own company the piece
    // stands but nothing is charged.
    if (IsCompanySlot(own)) g_companies[own].cash -= item->GetPrice();
}

void OfficeScreen::RemoveAndRebuildMap() {
    OfficeView& v = View();
    if (v.currentBuilding && v.currentMap && v.highlightedItem) {
        v.currentBuilding->RemoveFurniture(*v.currentMap, *v.highlightedItem);
        RebuildPremises(CurrentPremises());
    }
    // Forgotten only now because the highlighted item names the piece to remove. This also runs
    // when there was nothing to remove.
    ForgetHighlight(v);
    HidePersonPanel();
    DisableStaffButtons();
}

bool OfficeScreen::PlaceAndRebuildMap(OfficeItem* item) {
    OfficeView& v = View();
    Building* b = v.currentBuilding;
    // On false no map has been rebuilt and the selection is kept; AddFurniture relies on this
    // result to decide whether to charge.
    if (!item || !b || !v.currentMap || !b->AddFurniture(*v.currentMap, *item)) return false;
    RebuildPremises(CurrentPremises());
    DropSelectedCharacter(v);
    // The new piece's click highlights it through event 400 on the next frame.
    if (OfficeItem* added = b->currentFurniture) {
        // A desk in an office room is clicked through the event of its first seat sprite, so that
        // seat becomes the highlighted one; anything else gets its own OnClick.
        if (added->room && added->room->type == kRoomOffice && !added->IsPlainItem())
            g_eventQueue.Post(static_cast<Desk*>(added)->seatSprites[0].event);
        else added->OnClick();
    }
    return true;
}

void OfficeScreen::DeselectIfSelected(Character* character) {
    // For a person who is not the selected one the panel and its button are left alone.
    if (!DeselectInView(character)) return;
    HidePersonPanel();
    SetPanelButton(1, kStateDisabled);
}

void OfficeScreen::SwitchPremises(i32 premises) {
    // The index is checked before it reaches the two arrays. Choosing the premises already shown
    // is not filtered out: the highlight is dropped and the playlist starts over.
    if (premises < 0 || premises >= kPremisesCount || !g_premisesMaps || !g_buildings) return;
    OfficeView& v = View();
    InterPanel& panel = g_interPanel;
    const bool openSpace = premises == kOpenSpacePremises;
    PlayEffectSound(kClickChannel, kEffectLeave);
    PlayFileSound(kFileSoundChannel, openSpace ? "12.wav" : "11.wav", kSoundFolder, 0, true);

    // The highlight leaves the map it stands on before the map changes.
    ForgetHighlight(v);
    v.currentMap = &g_premisesMaps[premises];
    v.currentBuilding = &g_buildings[premises];
    // The playlist is chosen by CurrentPremises, so it starts only after the map and building have
    // been switched.
    StartAmbientPlaylist();

    DropSelectedCharacter(v);
    HidePersonPanel();
    SetPanelButton(1, kStateDisabled);

    for (i32 k = 0; k < kPremisesCount; ++k) {
        // The button of the premises now shown becomes inert, and the others can be pressed again.
        premisesButtons[k].shown = k == premises ? kShownInert : kShown;
        if (k != premises) premisesButtons[k].state = kStateNormal;
    }
    // The panel's buttons are changed only while this screen owns it. Slot 2 has two uses: the
    // product panel on the open space, enabled at once, and adding furniture elsewhere, disabled
    // until a selection such as ShowItemInfo's enables it.
    if (panel.owner == this) {
        if (openSpace) {
            panel.SetButton(2, kProductButtonFrame, kProductPanel);
            panel.buttons[2].state = kStateNormal;
        } else {
            panel.SetButton(2, kAddFurnitureFrame, kAddFurniture);
            panel.buttons[2].state = kStateDisabled;
        }
    }
    SetPanelButton(0, kStateDisabled);
    SetPanelButton(1, kStateDisabled);
    SetPanelButton(4, kStateDisabled);
}
