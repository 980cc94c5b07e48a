/*
 * Tracks the people at a desk's seats, gives them their department and animates the seat sprites
 * to match the game's product and production flags. Seat numbers, tags apart, start at 1 and pass
 * through one conversion to an array index, where a number out of range gives no effect or an
 * empty answer. A seat goes from in use, while its person is on the way, to taken when the person
 * sits down, and stays taken after the person leaves until it is cleared. At open-space desks,
 * sitting down, leaving, starting and stopping change the animation only once the product is
 * launched.
 */
#include "office/Desk.h"

#include "office/Building.h"
#include "office/Character.h"
#include "office/OfficeArt.h"
#include "sim/core/Game.h"
#include "sim/core/Random.h"
#include "sim/staff/Person.h"

namespace {

// Department of the people of a stopped open-space desk: no daily work.
constexpr i32 kDeptStopped = 100;
constexpr u8 kAnimPlayOnce = 2;

// Seat s as an array index, or -1.
int SeatSlot(u32 seat) { return seat >= 1 && seat <= kDeskSeats ? static_cast<int>(seat) - 1 : -1; }

// Rewinds the index as well, so a caller that wants another starting index must set it after this
// call. The sprite's frame is left alone.
void Animate(AnimatedSprite& s, u8 mode, u8 frames, u16 ms) {
    s.mode = mode;
    s.sequence = &kIdentitySequence;
    s.count = frames;
    s.msPerFrame = ms;
    s.index = 0;
}

// Seat sprite 1 as the office desk: DeskG20, stopped at 60 ms.
void OfficeDeskPicture(AnimatedSprite& s, u8 frames) {
    s.bank = &ArtBank(kArtDeskG20);
    s.frame = 0;
    s.x = 0;
    s.y = -128;
    Animate(s, kAnimStopped, frames, 60);
    // Animate has just zeroed the index, so this has to come after it: a Rand() of 13 starts the
    // picture at index 5.
    s.index = static_cast<u8>(Rand() % 8);
}

}  // namespace

Desk::Desk() { Reset(); }

void Desk::Reset() {
    OfficeItem::Reset();
    objectType = kTypeNone;
    seatCount = 1;
    deskState = 1;
    status = kStatusDesk;
    bank = nullptr;
    highlight.x = 0;
    highlight.y = -178;
    placed = 0;
    for (int i = 0; i < kDeskSeats; ++i) {
        AnimatedSprite& s = seatSprites[i];
        s.bank = &ArtBank(i == 0 ? kArtDeskG30 : kArtDeskG31);
        s.frame = 0;
        Animate(s, kAnimStopped, 8, 60);
        if (i == 1 || i == 3) s.index = 8;
        s.x = 0;
        s.y = -128;
        s.event.extra = Handle();
        seatedCharacters[i] = nullptr;
        seatTaken[i] = seatInUse[i] = 0;
        seatWorkplaces[i] = kNoWorkplace;
    }
    stock.bank = &ArtBank(kArtStock);
    stock.x = 0;
    stock.y = -127;
    stock.frame = 0;
    for (u32 seat = 1; seat <= 4; ++seat) SetSeatState(0, seat);
}

// An invalid seat changes nothing, even for state 5, which otherwise ignores which seat was named.
// States 0 and 4 leave deskState alone: state 2 followed by 4 leaves it at 2. State 4 changes the
// mode only and so relies on the sequence, count, speed and index that an earlier state set.
void Desk::SetSeatState(u32 state, u32 seat) {
    AnimatedSprite* s = SeatSprite(seat);
    if (!s) return;
    switch (state) {
    case 0: Animate(*s, kAnimStopped, 8, 100); break;
    case 1:
    case 2:
    case 3:
        Animate(*s, kAnimLooping, 8, 100);
        deskState = static_cast<u8>(state);
        break;
    case 4: s->mode = kAnimPlayOnce; break;  // from where it stands
    case 5:
        OfficeDeskPicture(seatSprites[0], 8);
        frame = 0;
        deskState = 5;
        break;
    case 6:
        Animate(*s, kAnimStopped, 9, 100);
        s->frame = 8;
        deskState = 6;
        break;
    default: deskState = static_cast<u8>(state); break;
    }
}

void Desk::SetSeatFlag(u32 value) {
    stockFlag = static_cast<u8>(value);
    stock.frame = static_cast<u8>(value);
}

AnimatedSprite* Desk::SeatSprite(u32 seat) {
    const int i = SeatSlot(seat);
    return i < 0 ? nullptr : &seatSprites[i];
}

Character* Desk::SeatedCharacter(u32 seat) const {
    const int i = SeatSlot(seat);
    return i < 0 ? nullptr : seatedCharacters[i];
}

bool Desk::SeatTaken(u32 seat) const {
    const int i = SeatSlot(seat);
    return i >= 0 && seatTaken[i];
}

bool Desk::SeatInUse(u32 seat) const {
    const int i = SeatSlot(seat);
    return i >= 0 && seatInUse[i];
}

i32 Desk::SeatWorkplace(u32 seat) const {
    const int i = SeatSlot(seat);
    return i < 0 ? kNoWorkplace : seatWorkplaces[i];
}

void Desk::MarkSeatInUse(u32 seat) {
    if (const int i = SeatSlot(seat); i >= 0) seatInUse[i] = 1;
}

// Unlike Unseat, this also drops seatTaken. The sprite, the workplace and the person's department
// are not changed.
void Desk::ClearSeat(u32 seat) {
    const int i = SeatSlot(seat);
    if (i < 0) return;
    seatTaken[i] = seatInUse[i] = 0;
    seatedCharacters[i] = nullptr;
}

// The seat is recorded before anything is decided, so it counts as taken even when the person is
// then sent away. The office desk is settled first and returns, so neither seatCount nor the slot
// is looked at for it.
void Desk::Seat(u32 seat, Character* character) {
    const int i = SeatSlot(seat);
    if (i < 0) return;
    seatedCharacters[i] = character;
    seatInUse[i] = 0;
    seatTaken[i] = 1;
    if (objectType == kTypeOfficeDesk) {
        AssignCharacter(character, kDeptTesting, kNoWorkplace);
        SetSeatState(g_game.productReady ? 1 : 6, seat);
        return;
    }
    // The seat was removed while its person was on the way (or on a break).
    if (seat > seatCount || slotIndex == kEmptySlot) {
        // With a seatCount of 2, a person arriving for seat 3 ends up here. Without a character or
        // the buildings array there is nobody to send or nowhere to send them.
        if (character && g_buildings) SendAwayFromSeat(*character, g_buildings[0]);
        return;
    }
    if (g_game.productionRunning) {
        AssignCharacter(character, kDeptProduction, seatWorkplaces[i]);
        if (g_game.productLaunched) SetSeatState(1, seat);
    } else {
        AssignCharacter(character, kDeptStopped, seatWorkplaces[i]);
    }
}

void Desk::Unseat(u32 seat) {
    const int i = SeatSlot(seat);
    if (i < 0) return;
    seatedCharacters[i] = nullptr;
    seatInUse[i] = 0;
    // Seat starts the loop of an open-space seat only after the launch, so before it there is no
    // run to play out.
    if (objectType == kTypeOfficeDesk) SetSeatState(g_game.productReady ? 5 : 6, seat);
    else if (g_game.productLaunched) SetSeatState(4, seat);
}

// Kind and data hold the seat's sub-cell, the same pair SeatUseSubCell returns as x and y. They
// must be filled in on the seat sprite before this call, as Reset sets only the event's extra
// field.
void Desk::PrepareSeatEvent(u32 seat) {
    const AnimatedSprite* s = SeatSprite(seat);
    if (!s) return;
    event.id = kItemClickedEvent;
    event.param = s->event.param;
    event.kind = s->event.kind;
    event.data = s->event.data;
    event.extra = Handle();
}

bool Desk::SeatUseSubCell(u32 seat, u32& x, u32& y) const {
    const int i = SeatSlot(seat);
    if (i < 0) return false;
    x = seatSprites[i].event.kind;
    y = seatSprites[i].event.data;
    return true;
}

// Checked against kDeskTags and not through SeatSlot: seat 5 is a valid seat but has no entry
// among the four tags.
void Desk::SetSeatTag(u32 seat, u16 value) {
    if (seat >= 1 && seat <= kDeskTags) seatTags[seat - 1] = value;
}

void Desk::ClearSeatTags(u32 seat) {
    if (seat < 1 || seat > kDeskTags) return;
    for (u16& t : seatTags) t = kNoTag;
}

// Changes the pointer alone. The taken and in-use marks, the department and the animation stay as
// they are, unlike in Seat.
void Desk::SetSeatUser(u32 seat, Character* character) {
    if (const int i = SeatSlot(seat); i >= 0) seatedCharacters[i] = character;
}

void Desk::SetIdleAnimation() {
    if (g_game.productReady) {
        OfficeDeskPicture(seatSprites[0], 8);
    } else {
        OfficeDeskPicture(seatSprites[0], 9);
        // Written after OfficeDeskPicture, which sets frame 0.
        seatSprites[0].frame = 8;
    }
    // StartWork tests for this status to leave the office desk alone.
    status = kStatusPlain;
}

void Desk::StartWork() {
    if (status == kStatusPlain) return;
    SetSeatedWork(kDeptProduction, 1, 1);
}

void Desk::StopWork() { SetSeatedWork(kDeptStopped, 0, 4); }

// Seats with nobody on them are skipped and keep their sprite's state. Departments change at once,
// while the sprites follow only after the launch.
void Desk::SetSeatedWork(i32 department, u8 nowWorking, u32 seatState) {
    for (u32 seat = 1; seat <= kDeskSeats; ++seat) {
        const Character* c = seatedCharacters[seat - 1];
        if (!c) continue;
        AssignCharacter(c, department, seatWorkplaces[seat - 1]);
        working = nowWorking;
        if (g_game.productLaunched) SetSeatState(seatState, seat);
    }
}
