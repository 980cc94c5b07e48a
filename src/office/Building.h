// The building of one premises: its eighteen standing spots and its four rooms around the map's
// centre. Four buildings exist, one per premises map, in static storage built by the start-up
// (ConstructBuildings).
#pragma once

#include "office/BuildingSpot.h"
#include "office/Room.h"
#include "shell/Types.h"

class OfficeMap;

inline constexpr int kBuildingRooms = 4;

class Building {
public:
    // The spots (ConstructBuildingSpots), the rooms with their slots; room count 0.
    Building();
    Building(const Building&) = delete;
    Building& operator=(const Building&) = delete;

    // A free spot at random, at least two spots away from lastIndex (the spot the caller
    // stands at, 0 for none): up to 17 random tries of the index Rand() x 17 / 32767 in single
    // precision (17 only for Rand() = 32767). After 17 misses, null when lastIndex is 0, else
    // spot lastIndex again whether free or not; so spot 0 comes only from a random try. The
    // spot taken is no longer free, the outputs get its cell, walk sub-cell and pose, and
    // lastIndex its index. A lastIndex outside 0..17 counts as 0. The caller makes the spot's
    // user the person it sends there.
    BuildingSpot* ReserveRandomSpot(u32& cellX, u32& cellY, u32& subCellX, u32& subCellY, u32& pose,
                                    u32& lastIndex);
    // The spot's index 0..17 in this building, or kEmptySlot for a spot of another.
    u32 SpotIndex(const BuildingSpot* spot) const;

    // Layouts 2..4: room 0 central, rooms 1..3 of the layout's style, each linked to the rooms
    // it meets; layout 5: the central room and the open space, rooms 1 and 3 empty. Room count
    // 4. Any other layout changes nothing.
    void LinkRooms(i32 layout);
    // The eighteen spots around the central room's counter, by its footprint, all free.
    void PlaceSpots(const Room& central);
    // A piece like `object` into the object's own room (one of this building's) through
    // Room::AddFurniture, removable; it becomes the current furniture. 1 when a slot took it,
    // else 0 and nothing changes.
    i32 AddFurniture(OfficeMap& map, const OfficeItem& object);
    // Room::RemoveFurnitureAt on each room in turn: the last positive result, or -1 when none
    // was positive.
    i32 RemoveFurniture(OfficeMap& map, const OfficeItem& object);
    // The room of this building that `room` is, or -1.
    int RoomIndex(const Room* room) const;
    // Whether someone may be sent to sub-cell (x, y) at any moment: it is a standing spot's, or
    // where a person uses a piece of furniture standing in a room or sits at a desk's seat.
    bool UsedFrom(u32 x, u32 y) const;

    BuildingSpot spots[kBuildingSpots];
    Room rooms[kBuildingRooms];
    i32 roomCount = 0;                       // 4 once the rooms are linked
    OfficeItem* currentFurniture = nullptr;  // the desk or item last added through the building
};

inline constexpr int kBuildingCount = 4;

// The four buildings by premises 0..3: null until ConstructBuildings (the start-up) builds them,
// which also points each premises map's building at its own. A later call builds them anew:
// every handle of their furniture changes, so older events find nothing.
extern Building* g_buildings;
void ConstructBuildings();

// A person whose seat no longer exists goes to a free spot of the building, without work: its
// walk is cut, it walks to the spot and waits there with the spot's pose; the spot's user is the
// character, its workplace the spot (the one before becomes its old workplace), its seat the
// spot's index, and its person goes to department 50 without a workplace. The office screen
// shows the spot when the character is its selected one. Null, changing nothing, when no spot
// is free.
BuildingSpot* SendToStandingSpot(Character& character, Building& building);
// As SendToStandingSpot; when no spot is free the person does not stay at work on a seat that is
// gone: it gets up and waits where it stood before it sat down, without work and without a
// workplace, until a spot of its map's building is free (the wait order asks every frame, puts it
// on the nearest sub-cell with a way out while it stands walled in, and has it step aside from a
// place another figure rests on or someone may be sent to).
void SendAwayFromSeat(Character& character, Building& building);
