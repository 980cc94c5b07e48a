// The office screen as the office world sees it.
//
// g_officeView is the screen's state: the office screen keeps its selection, highlight, current
// premises and cafe level here, as its own fields (it never holds a copy), and the furniture,
// the walking staff and the staff pool read and write the same object.
//
// g_officeScreenHooks is what the office world asks of the screen. The office screen binds it;
// tests bind recording fakes; an entry left empty is skipped, except the selection's two, whose
// view-state part is done without a screen too.
#pragma once

#include "shell/Types.h"

class Building;
class Character;
class OfficeItem;
class OfficeMap;

struct OfficeView {
    OfficeMap* currentMap = nullptr;             // the premises shown, one of g_premisesMaps
    Building* currentBuilding = nullptr;         // its building, one of g_buildings
    Character* selectedCharacter = nullptr;      // null when none
    u32 highlightedSeat = 0;                     // the highlighted desk seat, 0 for other items
    OfficeItem* highlightedItem = nullptr;       // whose highlight sprite stands on a map; null
    OfficeMap* highlightMap = nullptr;           // the map whose cell holds that sprite
    i32 highlightCellX = 0, highlightCellY = 0;  // and the cell
    i32 cafeLevel = 0;                           // 0..2, the counter art shown; -1 none
    i32 candidateCodes[3] = {};                  // the specialty codes the candidate list accepts
};

extern OfficeView g_officeView;

struct OfficeScreenHooks {
    // The info bar for an item: mode 0 the highlighted item (the argument is ignored), mode 1
    // the given one.
    void (*showItemInfo)(i32 mode, OfficeItem* item) = nullptr;
    // The counter art of a cafe level into the Cafe0 set (nothing when the level is the one
    // shown); the level becomes the view's cafe level.
    void (*loadCafeGraphics)(i32 level) = nullptr;

    // The selection. SelectCharacter: a different character selected before is toggled off
    // (Character::ToggleSelected), the argument becomes the selected one and a highlighted item
    // loses its highlight; the caller has toggled the new one on. DeselectIfSelected: when the
    // character is the selected one, none is, the info bar is hidden and side-panel button 1
    // disabled.
    void (*selectCharacter)(Character* character) = nullptr;
    void (*deselectIfSelected)(Character* character) = nullptr;
    // The info bar of the selected character's person, and its hiding.
    void (*showPersonPanel)() = nullptr;
    void (*hidePersonPanel)() = nullptr;
    // A side-panel button 0..4 takes a state: 4 normal, 8 disabled.
    void (*setPanelButtonState)(i32 button, u16 state) = nullptr;
};

extern OfficeScreenHooks g_officeScreenHooks;

inline void OfficeShowItemInfo(i32 mode, OfficeItem* item) {
    if (g_officeScreenHooks.showItemInfo) g_officeScreenHooks.showItemInfo(mode, item);
}
inline constexpr u16 kPanelButtonNormal = 4;
inline constexpr u16 kPanelButtonDisabled = 8;

inline void OfficeShowPersonPanel() {
    if (g_officeScreenHooks.showPersonPanel) g_officeScreenHooks.showPersonPanel();
}
inline void OfficeHidePersonPanel() {
    if (g_officeScreenHooks.hidePersonPanel) g_officeScreenHooks.hidePersonPanel();
}
inline void OfficeSetPanelButton(i32 button, u16 state) {
    if (g_officeScreenHooks.setPanelButtonState)
        g_officeScreenHooks.setPanelButtonState(button, state);
}
// Through the screen when it is bound, else the view state alone (the defaults below).
void OfficeSelectCharacter(Character* character);
void OfficeDeselectIfSelected(Character* character);
// The view-state parts of the two, for a screen that binds its own around them.
void SelectCharacterInView(Character* character);
bool DeselectInView(Character* character);

// The highlighted item's highlight sprite out of the cell where it stands; the item stays.
void TakeHighlightOffMap();
// The highlight off the map and no item highlighted.
void ForgetHighlight(OfficeView& v);
// No character selected, the one that was no longer marked.
void DropSelectedCharacter(OfficeView& v);
// `item` (at `seat`) is the highlighted item, in the current map at the cell; its highlight
// sprite is not entered.
void HighlightInCurrentMap(OfficeView& v, OfficeItem* item, u32 seat, i32 cellX, i32 cellY);
// `item` becomes the highlighted item in the current map at its cell (its highlight sprite is not
// entered); the one before loses its in-use flag and its highlight. Then the info bar shows it
// and side-panel button 2 is disabled. Nothing when no item was highlighted.
void MoveHighlightTo(OfficeItem* item, u32 seat, i32 cellX, i32 cellY);

// Without a screen no art is loaded, but the level is still the one the office shows.
inline void OfficeLoadCafeGraphics(i32 level) {
    if (g_officeScreenHooks.loadCafeGraphics) g_officeScreenHooks.loadCafeGraphics(level);
    else g_officeView.cafeLevel = level;
}
