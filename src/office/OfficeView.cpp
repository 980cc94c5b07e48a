/*
 * Keeps one shared record of the selected character and the highlighted item in step with the
 * marks and sprites that show them. A highlight is stored with the map and cell it stands in, so
 * its sprite can still be taken off after another premises is shown. Selection calls go to the
 * screen's hook when one is bound and otherwise work on this record directly.
 */
#include "office/OfficeView.h"

#include "office/Character.h"
#include "office/OfficeItem.h"
#include "office/OfficeMap.h"

OfficeView g_officeView;
OfficeScreenHooks g_officeScreenHooks;

void TakeHighlightOffMap() {
    OfficeView& v = g_officeView;
    if (v.highlightedItem && v.highlightMap)
        v.highlightMap->RemoveOccupant(v.highlightCellX, v.highlightCellY,
                                       &v.highlightedItem->highlight);
}

void ForgetHighlight(OfficeView& v) {
    // Must come first: the removal finds the sprite through the highlighted item and does nothing
    // once that is null.
    TakeHighlightOffMap();
    v.highlightedItem = nullptr;
    v.highlightedSeat = 0;
}

void DropSelectedCharacter(OfficeView& v) {
    if (!v.selectedCharacter) return;
    if (v.selectedCharacter->selected) v.selectedCharacter->ToggleSelected();
    v.selectedCharacter = nullptr;
}

void HighlightInCurrentMap(OfficeView& v, OfficeItem* item, u32 seat, i32 cellX, i32 cellY) {
    v.highlightedItem = item;
    v.highlightedSeat = seat;
    v.highlightMap = v.currentMap;
    v.highlightCellX = cellX;
    v.highlightCellY = cellY;
}

void SelectCharacterInView(Character* character) {
    OfficeView& v = g_officeView;
    // Choosing the same character again toggles nothing here, so its mark stays as the caller left
    // it.
    if (v.selectedCharacter && v.selectedCharacter != character)
        v.selectedCharacter->ToggleSelected();
    v.selectedCharacter = character;
    ForgetHighlight(v);
}

bool DeselectInView(Character* character) {
    if (!character || g_officeView.selectedCharacter != character) return false;
    g_officeView.selectedCharacter = nullptr;
    return true;
}

void OfficeSelectCharacter(Character* character) {
    if (g_officeScreenHooks.selectCharacter) g_officeScreenHooks.selectCharacter(character);
    else SelectCharacterInView(character);
}

void OfficeDeselectIfSelected(Character* character) {
    if (g_officeScreenHooks.deselectIfSelected) {
        g_officeScreenHooks.deselectIfSelected(character);
    } else if (DeselectInView(character)) {
        OfficeHidePersonPanel();
        OfficeSetPanelButton(1, kPanelButtonDisabled);
    }
}

void MoveHighlightTo(OfficeItem* item, u32 seat, i32 cellX, i32 cellY) {
    OfficeView& v = g_officeView;
    if (!v.highlightedItem || !item) return;
    v.highlightedItem->ClearInUse();
    // The old sprite comes off before the record is overwritten, since its item, map and cell are
    // known only from there.
    TakeHighlightOffMap();
    HighlightInCurrentMap(v, item, seat, cellX, cellY);
    OfficeShowItemInfo(1, item);
    OfficeSetPanelButton(2, kPanelButtonDisabled);
}
