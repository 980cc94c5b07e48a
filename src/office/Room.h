// A room of a premises: its type fixes where it lies around the map's centre cell (80, 80), what
// it holds and the style its floor and walls are drawn in; its size in cells follows the
// furniture it holds. Each room owns 30 desk slots (office rooms and the open space) and 30 item
// slots (the other kinds), each with a fixed layout cell.
//
// Types by where they lie and their style (1, 2, 3):
//   west and north of the centre: 2, 6, 9       east and south: 3 (the office room), 8, 10
//   west and south: 1, 7, 11                     4 the central room, 12 the open space, 0 none
//
// Stamping paints the room into a premises map: the floor stamper lays its floor and opens its
// walk grid, then paints and blocks its borders; the wall stamper paints where it meets its
// neighbours. Every neighbour read skips a null or empty neighbour, and every cell written off
// the map is ignored by the map.
#pragma once

#include "office/Desk.h"
#include "shell/Types.h"
#include "ui/AnimatedSprite.h"

class OfficeMap;

inline constexpr int kRoomSlots = 30;
inline constexpr int kRoomSprites = 20;
inline constexpr int kDecorEntries = 20;
inline constexpr int kRoomNeighbours = 4;
// The map's centre cell, around which the rooms lie.
inline constexpr i32 kCentreCell = 80;
// Open-space desk k stands at x 81 + 3k and the room's east wall at 84 + 3n for its highest desk
// n: from a 16th desk on, the wall and the desks run off the 130-cell map.
inline constexpr u32 kOpenSpaceDeskSlots = 15;

enum RoomType : u16 {
    kRoomEmpty = 0,
    kRoomCentral = 4,
    kRoomOffice = 3,
    kRoomRegion = 7,  // west-south, style 2: where the regional offices go
    kRoomOpenSpace = 12,
};

// Where a type lies.
bool IsWestNorthRoom(u16 type);  // 2, 6, 9
bool IsWestSouthRoom(u16 type);  // 1, 7, 11
bool IsEastSouthRoom(u16 type);  // 3, 8, 10 (the open space has its own stamper)

class Room {
public:
    // Empty: type 0, size 0 x 0, no decor, every slot constructed empty, no neighbours.
    Room() = default;
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;

    // ---- Footprint and stamping

    // Both decor rows, entry by entry: after a picture 0; otherwise, when Rand() % 10 < 6, a
    // picture Rand() % 5 + 1, else 0; row 2 goes on from where row 1 ended, so two pictures
    // never stand side by side. The map position is cleared.
    void RandomizeWallDecor();
    // The cells [x0, x1) x [y0, y1) of the room; false, writing nothing, for a type without a
    // rule (0).
    bool GetFootprint(i32& x0, i32& y0, i32& x1, i32& y1) const;
    // The room's share of the scroll bounds, (a, b, d, e) as the map's min x, min y, max x and
    // max y take them; false for a room of no size or of a type without a rule, else true when
    // all four are non-zero.
    bool GetBounds(i32& a, i32& b, i32& d, i32& e) const;
    // The floor stamper of the type (the central room's also dresses the counter sprites),
    // then the bounds widened by the room's share; on premises 0 the open space's share reaches
    // further. A room without cells stamps nothing.
    void StampFloor(OfficeMap& map);
    void StampWalls(OfficeMap& map);
    // The central room only: the walk grid under the counter.
    void StampCentralWalkGrid(OfficeMap& map);
    // The central room only: the nine counter sprites into its cells, sprites 2 and 1 with the
    // sub-cells their clicks name.
    void PlaceCentralSprites(OfficeMap& map);

    // A decor entry; 0 (a plain wall) past either end of the row.
    u8 DecorRow1(i32 i) const { return i >= 0 && i < kDecorEntries ? decorRow1[i] : 0; }
    u8 DecorRow2(i32 i) const { return i >= 0 && i < kDecorEntries ? decorRow2[i] : 0; }

    // ---- Furniture

    // Every slot empty and given its layout cell (items also their direction) and this room.
    void LayoutFurniture();
    // Entering a slot: its sprites into their cells, the walk grid blocked under it and the
    // sub-cell where a person uses it left open. Removing takes the same sprites out and gives
    // the blocked sub-cells and exits back their open values. With keep false the slot is
    // emptied too, but a slot that is not removable is then left entirely as it is. A slot out
    // of range, or empty when removed, changes nothing.
    i32 PlaceItem(OfficeMap& map, u32 n);
    void PlaceOfficeDesk(OfficeMap& map, u32 n);
    // Refused (false) from slot kOpenSpaceDeskSlots on.
    bool PlaceOpenSpaceDesk(OfficeMap& map, u32 n);
    // By the room's type: the open space's desk or the office desk.
    void PlaceDesk(OfficeMap& map, u32 n);
    void RemoveItem(OfficeMap& map, u32 n, bool keep);
    void RemoveOfficeDesk(OfficeMap& map, u32 n, bool keep);
    void RemoveOpenSpaceDesk(OfficeMap& map, u32 n, bool keep);
    // Null out of range.
    Desk* GetDesk(u32 n) { return n < kRoomSlots ? &desks[n] : nullptr; }

    // Every used slot of the room's kind, in slot order; removal keeps the slots.
    void PlaceAllFurniture(OfficeMap& map);
    void RemoveAllFurniture(OfficeMap& map);

    // A new piece like `object` into the first empty slot: in an office room the object must be
    // one of its desks and the slot is a desk; in an item room the slot takes the object's frame
    // and object type and the removable flag. The slot becomes the last placed and the room
    // takes the size of its highest used slot. 1 when a slot took it, 0 when none did (the
    // room is full, the desk is not this room's, or the room holds no items).
    i32 AddFurniture(OfficeMap& map, const OfficeItem& object, u8 removable);
    // Empties the slot that is `object` (a slot that is not removable stays), then resizes the
    // room to its highest used slot; the resize's result.
    i32 RemoveFurnitureAt(OfficeMap& map, const OfficeItem& object);
    // The size of the growth table for highest used slot n: non-zero when the table gives one,
    // 0 where it leaves the size unchanged.
    i32 ResizeForCount(i32 n);
    // The highest used slot of the room's kind; 0 when none is used.
    i32 HighestUsedSlot() const;

    // ---- Switching the desks and the open space's seats (every used desk slot)

    void StopAllDesks();   // Desk::StopWork
    void StartAllDesks();  // Desk::StartWork
    // The test desk at work: seat 1 in state 1 with a person seated, else 5 (the idle picture).
    void SetDesksWorking();
    void SetDesksIdle();  // seat 1 in state 6, not working
    // Every seat with a person seated in state 1; every desk working.
    void SetAllSeatsWorking();
    // One seat of kind A (DeskG30 and DeskG31, type 21) or B (DeskG32 and DeskG33, type 22) for
    // the workplace: on the last desk of the kind with room for a third seat, else on a new desk
    // in the first empty slot, entered into the map. A new desk that would need slot 15 or later
    // is refused, with 0 and nothing changed; otherwise the resize's result.
    u32 AddSeatA(OfficeMap& map, i32 workplace);
    u32 AddSeatB(OfficeMap& map, i32 workplace);
    // The last seat of the last desk of the kind: its workplace (kNoWorkplace for none) into
    // `workplace`, the desk slot emptied with its only seat, and a person seated there sent to a
    // standing spot of the map's building without work, or to wait for one where it stands. 0
    // when the kind has no desk.
    u32 RemoveSeatA(OfficeMap& map, i32& workplace);
    u32 RemoveSeatB(OfficeMap& map, i32& workplace);

    // Desks back to their starting state in the desk rooms, items in the others.
    void ResetFurniture();
    void HighlightItemFrames(u8 frame);
    void UnhighlightItemFrames(u8 frame);
    i32 CountPlacedDesks() const;
    // Office rooms and the open space hold desks.
    bool UsesDesks() const { return type == kRoomOffice || type == kRoomOpenSpace; }

    u16 width = 0, height = 0;
    u16 type = kRoomEmpty;
    u8 decorRow1[kDecorEntries] = {};  // pictures (0 none, 1..5) of the right walls
    u8 decorRow2[kDecorEntries] = {};  // of the left walls
    i32 mapPositionX = 0, mapPositionY = 0;
    Desk desks[kRoomSlots];
    OfficeItem items[kRoomSlots];
    AnimatedSprite sprites[kRoomSprites];
    OfficeItem* lastPlaced = nullptr;
    Room* neighbours[kRoomNeighbours] = {};

private:
    u32 AddSeat(OfficeMap& map, i32 workplace, bool kindB);
    u32 RemoveSeat(OfficeMap& map, i32& workplace, bool kindB);
};
