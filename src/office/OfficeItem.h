// One piece of office furniture standing in a map cell: a work station, a machine, a plant,
// anything a member of staff can be sent to. The room that owns it enters it into its cell; a
// click on it posts UiEvent 400 naming the item and the sub-cell where a person stands to use it;
// a person taking it is moved into the department its object type stands for. Desk and
// BuildingSpot derive from it.
//
// Events never carry pointers: an item is named in them by its handle (Handle()), which
// FindOfficeItem turns back into the item. Every item takes a handle when it is constructed and
// gives it up when destroyed; a handle naming no living item finds nothing, so a stale or forged
// event never becomes a pointer.
#pragma once

#include "shell/Types.h"
#include "shell/UiEventIds.h"
#include "ui/AnimatedSprite.h"

class Character;
class Room;  // the room that holds the item, set up by the premises code

// A furniture slot's index while the slot is empty.
inline constexpr u32 kEmptySlot = 65500;
inline constexpr u16 kNoTag = 655;

// Object types with a meaning of their own (the others are the departments' items, 0..19).
enum ItemType : u8 {
    kTypeStandingSpot = 20,
    kTypeOpenSpaceDeskA = 21,
    kTypeOpenSpaceDeskB = 22,
    kTypeOfficeDesk = 23,
    kTypeNone = 255,  // a desk slot never filled
};

// Status values read by the office screen.
inline constexpr u8 kStatusPlain = 5;  // a plain item, a standing spot, the placed office desk
inline constexpr u8 kStatusDesk = 7;

class OfficeItem : public AnimatedSprite {
public:
    OfficeItem();
    ~OfficeItem() override;
    OfficeItem(const OfficeItem&) = delete;
    OfficeItem& operator=(const OfficeItem&) = delete;

    // The constructed values again, for a slot being reused. Cell, room and tag stay.
    void Reset();

    // The item's name in events; 0 only when every handle is taken.
    u32 Handle() const { return handle_; }

    // The map's pick lands here: the item's click.
    void PostEvent() override { OnClick(); }
    // A free item (not busy, not in use, no user) prepares its event and posts it; otherwise
    // nothing.
    void OnClick();

    // The operations every kind of furniture answers in its own way. A seat names one of a
    // desk's seats; a plain item ignores it.
    virtual void MarkInUse(u32 seat);  // in use, stamped with the frame time
    virtual u8 GetStatus();
    virtual void SetSeatState(u32 /*state*/, u32 /*seat*/) {}
    virtual void Unused(u32) {}
    virtual void SetSeatFlag(u32 /*value*/) {}
    virtual void ClearFlags(u32 seat);  // busy and in use cleared
    // The user is recorded and, unless this is a standing spot, its person is put into the
    // department, task and region of the object type, without a workplace.
    virtual void AssignUser(u32 seat, Character* character);
    virtual void ReleaseUser(u32 seat);
    // Event 400 with this item's handle and the use sub-cell of its direction (kind = x,
    // data = y); the highlight moves to the direction's offset.
    virtual void PrepareEvent(u32 seat);
    // The sub-cell where a person stands to use the item, as PrepareEvent names it.
    void UseSubCell(u32& x, u32& y) const;
    virtual void SetTag(u32 seat, u16 tag);
    virtual void ClearTag(u32 seat);
    virtual void SetUser(u32 seat, Character* character);
    virtual f32 GetPrice();
    virtual bool IsPlainItem();

    // Directions 1 and 2 draw from the furniture bank g, any other from the bank d.
    void SetDirection(u8 direction);
    // Frame k is the item's normal picture, k + 10 the lit one: up lights an item showing k,
    // down puts one showing k + 10 back.
    void ShiftFrameUp(u8 frame);
    void ShiftFrameDown(u8 frame);
    void ClearInUse() { inUse = 0; }

    // Shown in the item's cell while the item is selected.
    AnimatedSprite highlight;
    u8 layoutCellX = 0, layoutCellY = 0;  // the cell the room layout gives this slot
    u8 cellX = 0, cellY = 0;              // where the item stands
    u8 direction = 1;                     // 1..4, the way it faces
    u8 objectType = 0;
    u8 busy = 0;   // a person works at it
    u8 inUse = 0;  // a person has been sent to it
    u8 removable = 1;
    u8 status = kStatusPlain;
    u32 inUseTime = 0;  // frame time of the last mark or arrival
    Room* room = nullptr;
    u8 working = 1;
    u32 slotIndex = kEmptySlot;  // 0..29 in the room
    Character* user = nullptr;
    u16 tag = kNoTag;

private:
    u32 handle_;
};

// The living item a handle names, or null.
OfficeItem* FindOfficeItem(u32 handle);

// The department, task and region a user of an item of this object type is given.
struct ItemWork {
    i32 department;
    i32 task;
    i32 region;
};
ItemWork WorkOfItemType(u8 objectType);

// Puts the character's person to work through the simulation (department, workplace or
// kNoWorkplace, task, region); nothing for a null character.
void AssignCharacter(const Character* character, i32 department, i32 workplace, i32 task = 0,
                     i32 region = 0);
