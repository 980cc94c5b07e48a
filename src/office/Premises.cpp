/*
 * Brings the four premises to their starting state from fixed tables, and later rebuilds one of
 * them in place or adds items to the regional room. A setup clears the map, links and sizes the
 * rooms, stamps floors and walls, positions the view and then places the preset furniture. A
 * rebuild keeps the rooms and the view cell and only stamps and places again. The maps and
 * buildings must exist first; until then the entry points leave them alone.
 */
#include "office/Premises.h"

#include <algorithm>

#include "office/Building.h"
#include "office/CharacterPool.h"
#include "office/OfficeItem.h"
#include "office/OfficeMap.h"
#include "office/OfficeView.h"
#include "office/Room.h"

Room* g_openSpaceRoom = nullptr;
Room* g_researchRoom = nullptr;
Room* g_testRoom = nullptr;
Room* g_regionRoom = nullptr;

namespace {

// The item whose frame and object type a regional office copies.
OfficeItem g_regionItemTemplate;

struct RoomSize {
    u16 width, height;
};

struct Recipe {
    i32 layout;
    RoomSize rooms[kBuildingRooms];
    i32 viewCellX, viewCellY;
    // Pixels the view is then scrolled by: from the view cell alone the central room's walls
    // and counter stood cut off above the screen's top edge.
    i32 scrollX, scrollY;
};

constexpr Recipe kRecipes[kPremisesCount] = {
    {5, {{4, 5}, {0, 0}, {5, 8}, {0, 0}}, 80, 80, 0, 0},
    {2, {{4, 5}, {6, 7}, {5, 5}, {6, 6}}, 79, 75, 120, -420},
    {3, {{4, 5}, {5, 7}, {5, 5}, {6, 6}}, 79, 75, 120, -420},
    {4, {{4, 5}, {5, 7}, {5, 5}, {5, 4}}, 79, 75, 120, -420},
};

struct PresetItem {
    i32 premises, room;
    u32 slot;
    u8 frame, objectType;
};

constexpr PresetItem kPresetItems[] = {
    {1, 1, 0, 0, 0},  {1, 1, 1, 1, 1},  {1, 1, 2, 2, 2},  {1, 1, 3, 3, 3},  {1, 3, 0, 0, 4},
    {1, 3, 1, 1, 5},  {1, 3, 2, 2, 6},  {1, 3, 3, 3, 7},  {2, 1, 0, 4, 8},  {2, 1, 1, 5, 9},
    {2, 2, 0, 6, 15}, {3, 1, 0, 7, 17}, {3, 2, 0, 8, 19}, {3, 3, 0, 9, 18},
};
// The test desk: desk 0 of premises 1's office room.
constexpr i32 kTestDeskPremises = 1, kTestDeskRoom = 2;

constexpr i32 kStartPremises = 1;
constexpr i32 kStartCandidateCodes[3] = {0, 90, 0};

constexpr i32 kViewPixelY = 100;

// Clamped so that a bad count cannot index past the room array: -1 gives 0 rooms, and anything
// above kBuildingRooms gives kBuildingRooms.
int RoomCount(const Building& b) { return std::clamp(b.roomCount, 0, kBuildingRooms); }

// The pointers lead into the building's own rooms and stay null until the first setup; premises 3
// names none.
void NameSpecialRooms(i32 premises, Building& b) {
    switch (premises) {
    case 0: g_openSpaceRoom = &b.rooms[2]; break;
    case 1:
        g_researchRoom = &b.rooms[3];
        g_testRoom = &b.rooms[2];
        break;
    case 2: g_regionRoom = &b.rooms[3]; break;
    default: break;
    }
}

// Writes frame and type straight into the placed slot: the row {2, 2, 0, 6, 15} gives slot 0 of
// room 2 in premises 2 frame 6 and type 15. Premises 0 matches no row and gets nothing.
void PlacePresets(i32 premises, OfficeMap& m, Building& b) {
    for (const PresetItem& p : kPresetItems) {
        if (p.premises != premises) continue;
        Room& room = b.rooms[p.room];
        room.PlaceItem(m, p.slot);
        OfficeItem& item = room.items[p.slot];
        item.frame = p.frame;
        item.objectType = p.objectType;
        item.removable = 0;
    }
    if (premises == kTestDeskPremises) {
        Room& room = b.rooms[kTestDeskRoom];
        Desk& desk = room.desks[0];
        desk.SetIdleAnimation();
        room.PlaceDesk(m, 0);
        desk.removable = 0;
    }
}

void SetupOne(i32 premises) {
    OfficeMap& m = g_premisesMaps[premises];
    Building& b = g_buildings[premises];
    const Recipe& recipe = kRecipes[premises];
    m.building = &b;
    // Leaves every exit blocked and every occupant list empty, so the steps below start from a
    // bare map.
    m.ClearAll();
    b.LinkRooms(recipe.layout);
    for (int k = 0; k < RoomCount(b); ++k) b.rooms[k].RandomizeWallDecor();
    // Goes through all the rooms, not just the counted ones, so a room the recipe leaves at 0 x 0
    // keeps no size from an earlier game.
    for (int k = 0; k < kBuildingRooms; ++k) {
        b.rooms[k].width = recipe.rooms[k].width;
        b.rooms[k].height = recipe.rooms[k].height;
    }
    for (Room& r : b.rooms) r.LayoutFurniture();
    // ClearAll leaves the bounds alone, so they are put back to an empty range (min above max)
    // before the floors are stamped; Scroll below holds the view within them.
    m.boundMinX = m.boundMinY = 600;
    m.boundMaxX = m.boundMaxY = 0;
    for (int k = 0; k < RoomCount(b); ++k) b.rooms[k].StampFloor(m);
    for (int k = 0; k < RoomCount(b); ++k) b.rooms[k].StampWalls(m);
    b.PlaceSpots(b.rooms[0]);
    b.rooms[0].PlaceCentralSprites(m);
    g_officeView.currentMap = &m;
    m.viewCellX = recipe.viewCellX;
    m.viewCellY = recipe.viewCellY;
    m.viewPixelX = 0;
    m.viewPixelY = kViewPixelY;
    // The position repeats the view cell in pixels and must agree with it before Scroll moves
    // both: cell (79, 75) gives 20224 and 9600, and a dy of -420 then raises y to 10020 if the
    // bounds allow.
    m.viewPositionX = recipe.viewCellX * 256;
    m.viewPositionY = recipe.viewCellY * 128;
    m.Scroll(recipe.scrollX, recipe.scrollY);
    b.rooms[0].StampCentralWalkGrid(m);
    NameSpecialRooms(premises, b);
    PlacePresets(premises, m, b);
}

}  // namespace

void OfficeSetupPremises() {
    if (!g_premisesMaps || !g_buildings) return;
    for (i32 k = 0; k < kPremisesCount; ++k) SetupOne(k);
    // Each SetupOne made its own map the current one, so after the loop that is the last premises;
    // the one to show is chosen only here.
    g_officeView.currentMap = &g_premisesMaps[kStartPremises];
    g_officeView.currentBuilding = &g_buildings[kStartPremises];
    std::copy(std::begin(kStartCandidateCodes), std::end(kStartCandidateCodes),
              g_officeView.candidateCodes);
}

void OfficeResetForNewGame() {
    OfficeView& v = g_officeView;
    v.selectedCharacter = nullptr;
    // The highlight is dropped without taking its sprite off the map, because the setup below
    // empties every occupant list anyway.
    v.highlightedItem = nullptr;
    v.highlightedSeat = 0;
    v.highlightMap = nullptr;
    v.highlightCellX = v.highlightCellY = 0;
    // The loader does nothing for the level already shown, so -1 makes sure level 0 is really
    // loaded.
    v.cafeLevel = -1;
    OfficeLoadCafeGraphics(0);
    OfficeSetupPremises();
}

void RebuildPremises(i32 premises) {
    if (premises < 0 || premises >= kPremisesCount || !g_premisesMaps || !g_buildings) return;
    OfficeMap& m = g_premisesMaps[premises];
    Building& b = g_buildings[premises];
    m.Clear();
    for (int k = 0; k < RoomCount(b); ++k) b.rooms[k].StampFloor(m);
    // Clear keeps the occupants, so the old furniture has to come off before it is placed again; a
    // cell accepts the same sprite twice and would hold it double.
    for (Room& r : b.rooms) r.RemoveAllFurniture(m);
    for (Room& r : b.rooms) r.PlaceAllFurniture(m);
    for (int k = 0; k < RoomCount(b); ++k) b.rooms[k].StampWalls(m);
    b.rooms[0].StampCentralWalkGrid(m);
    // The furniture entered its chairs again, also where seated figures sit.
    g_characterPool.RemoveAllOverlays();
}

void ResetOfficeFurniture() {
    if (!g_buildings) return;
    for (int k = 0; k < kPremisesCount; ++k)
        for (Room& r : g_buildings[k].rooms) r.ResetFurniture();
}

bool AddRegionItem(i32 frame, i32 objectType) {
    // Both values are stored in a byte, where 256 would wrap to 0, so anything outside 0..255 is
    // refused. The result is also false before the first setup or when the room adds nothing.
    if (!g_regionRoom || !g_premisesMaps || frame < 0 || frame > 255 || objectType < 0 ||
        objectType > 255)
        return false;
    OfficeItem& t = g_regionItemTemplate;
    t.frame = static_cast<u8>(frame);
    t.objectType = static_cast<u8>(objectType);
    t.room = g_regionRoom;
    return g_regionRoom->AddFurniture(g_premisesMaps[kRegionPremises], t, t.removable) != 0;
}
