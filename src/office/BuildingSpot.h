// The standing spots: eighteen invisible items around the counter of each premises' central
// room, where staff without work, or on a break, stand a while before they move on. A spot is
// reserved by one person at a time; Building::ReserveRandomSpot hands out a free one. Spots are
// never entered into a map cell, so they are neither drawn nor clicked.
#pragma once

#include "office/OfficeItem.h"
#include "shell/UiEventIds.h"

class Building;

inline constexpr int kBuildingSpots = 18;

class BuildingSpot : public OfficeItem {
public:
    // user := the character, not free, reserved at the platform clock.
    void AssignUser(u32 seat, Character* character) override { Reserve(seat, character); }
    // user := none, free again.
    void ReleaseUser(u32 seat) override { Release(seat); }
    void Reserve(u32 seat, Character* character);
    void Release(u32 seat);

    u32 free = 1;
    u32 spotCellX = 0, spotCellY = 0;
    u32 walkSubCellX = 0, walkSubCellY = 0;  // where a person stands
    u32 pose = 0;                            // how a person waits there: 0, 1, 4 or 5
    u32 wait = 0;                            // ms a person stays before moving on
    u32 reservedAt = 0;  // platform clock (ms) of the last reservation or arrival
    Building* building = nullptr;
};

// The spots of a building as constructed: every one free, each knowing its building.
void ConstructBuildingSpots(Building& building);

// Frees `item` when it is a standing spot reserved by `character`, or by nobody: a person sent
// elsewhere gives up the spot it stands at or walks to, and never one that another person took
// since. True when a spot was freed.
bool ReleaseSpotHeldBy(OfficeItem* item, const Character* character);

// The nine counter pieces of the central rooms, shared by the four premises. The central room's
// floor stamping gives piece k the Cafe0 bank (which the office screen fills with the art of the
// cafe level), frame k, offset (0, -125) and event 4000, and enters them into its cells.
inline constexpr int kCentralRoomSprites = 9;
extern AnimatedSprite g_centralRoomSprites[kCentralRoomSprites];
