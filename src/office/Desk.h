// Desks: office items at which staff sit. The office desk of an office room (object type 23,
// one seat, the DeskG20 picture) is where the product is tested; the open-space desks (type 21,
// kind A, DeskG30 and DeskG31; type 22, kind B, DeskG32 and DeskG33) seat up to three people,
// each seat standing for a production workplace. A desk draws itself as its seat sprites and a
// stock sprite; its own sprite has no bank. Taking a seat moves the person into a department,
// and the seat sprites animate by the game's product and production flags.
//
// Seats are numbered 1..5 (only 1..3 are ever taken; tags 1..4). Every operation taking a seat
// ignores any other number: seat numbers come from events and from a character's seat field,
// which holds a spot's index after a break.
#pragma once

#include "office/OfficeItem.h"

inline constexpr int kDeskSeats = 5;
inline constexpr int kDeskTags = 4;

class Desk : public OfficeItem {
public:
    Desk();

    // The slot's starting state: no object type (255), one seat, desk state 1, status 7, no
    // bank of its own; seat sprite 1 DeskG30 and the others DeskG31, stopped, each carrying
    // the desk's handle in its event; every seat free and without a workplace (kNoWorkplace);
    // the stock sprite at frame 0; not placed.
    void Reset();

    void MarkInUse(u32 seat) override { MarkSeatInUse(seat); }
    // State 0 stops the seat's sprite, 1..3 loop it (and become the desk state), 4 plays it
    // once to its end, 5 shows the office desk's picture on seat sprite 1 whatever the seat,
    // 6 shows the idle frame 8; 7 and above only become the desk state.
    void SetSeatState(u32 state, u32 seat) override;
    // The stock sprite shows frame value.
    void SetSeatFlag(u32 value) override;
    void ClearFlags(u32 seat) override { ClearSeat(seat); }
    void AssignUser(u32 seat, Character* character) override { Seat(seat, character); }
    void ReleaseUser(u32 seat) override { Unseat(seat); }
    void PrepareEvent(u32 seat) override { PrepareSeatEvent(seat); }
    void SetTag(u32 seat, u16 tag) override { SetSeatTag(seat, tag); }
    void ClearTag(u32 seat) override { ClearSeatTags(seat); }
    void SetUser(u32 seat, Character* character) override { SetSeatUser(seat, character); }
    f32 GetPrice() override { return 50000.0f; }
    bool IsPlainItem() override { return false; }

    void MarkSeatInUse(u32 seat);
    // Not taken, not in use, nobody seated.
    void ClearSeat(u32 seat);
    // The character takes the seat and its person the seat's work: testing (department 3) at
    // the office desk; at an open-space seat production (70) with the seat's workplace while
    // production runs, else department 100 with it. A seat that no longer exists (above the
    // seat count, or on a desk whose slot was emptied) stays taken, and its person goes to a
    // standing spot of premises 0 without work, or waits for one where it stands.
    void Seat(u32 seat, Character* character);
    // Nobody seated, not in use; the seat stays taken.
    void Unseat(u32 seat);
    // The desk's own event becomes the seat sprite's: where a person walks for that seat.
    void PrepareSeatEvent(u32 seat);
    // Where a person sits down at the seat, as PrepareSeatEvent names it; false for no seat.
    bool SeatUseSubCell(u32 seat, u32& x, u32& y) const;
    void SetSeatTag(u32 seat, u16 tag);
    void ClearSeatTags(u32 seat);
    void SetSeatUser(u32 seat, Character* character);

    // Seat sprite 1 becomes the office desk's picture, stopped: working (frame 0) with the
    // product ready, else idle (frame 8). Status 5 marks the office desk.
    void SetIdleAnimation();
    // The open-space desk back at work: each seated person into production with its seat's
    // workplace, the desk working, and the seats looping once the product is launched. Nothing
    // for the office desk.
    void StartWork();
    // Each seated person to department 100 with its seat's workplace, the desk not working, and
    // the seats played to their end once the product is launched.
    void StopWork();

    // Seat sprite s (1..5), null for any other seat.
    AnimatedSprite* SeatSprite(u32 seat);
    Character* SeatedCharacter(u32 seat) const;
    bool SeatTaken(u32 seat) const;
    bool SeatInUse(u32 seat) const;
    i32 SeatWorkplace(u32 seat) const;

    u8 seatCount = 1;  // 1..3
    u8 deskState = 1;
    u8 stockFlag = 0;
    AnimatedSprite seatSprites[kDeskSeats];  // 1 is the desk with its first seat
    Character* seatedCharacters[kDeskSeats] = {};
    u8 seatTaken[kDeskSeats] = {};
    u8 seatInUse[kDeskSeats] = {};        // a person is on the way
    i32 seatWorkplaces[kDeskSeats] = {};  // index into g_workplaces, or kNoWorkplace
    u16 seatTags[kDeskTags] = {kNoTag, kNoTag, kNoTag, kNoTag};
    AnimatedSprite stock;
    u8 placed = 0;  // entered into the map

private:
    // Each seated person to the department with its seat's workplace, the desk's working flag,
    // and each seat's state once the product is launched.
    void SetSeatedWork(i32 department, u8 nowWorking, u32 seatState);
};
