// The room-wide switches the product and production flags pull, and the open space's seats added
// and removed one workplace at a time.
#include "office/Building.h"
#include "office/Character.h"
#include "office/CharacterPool.h"
#include "office/OfficeArt.h"
#include "office/OfficeMap.h"
#include "office/Room.h"

namespace {

bool Used(const Desk& d) { return d.slotIndex != kEmptySlot; }

template <typename Fn>
void ForEachUsedDesk(Desk (&desks)[kRoomSlots], Fn&& fn) {
    for (Desk& d : desks)
        if (Used(d)) fn(d);
}

// A desk of the kind shows its first picture on seat sprite 1.
bool OfKind(const Desk& d, bool kindB) {
    return d.seatSprites[0].bank == &ArtBank(kindB ? kArtDeskG32 : kArtDeskG30);
}

// A seat added: nobody seated, not taken; in use only while a person sent to the seat before it
// was removed is still on the way, so that the seat is that person's again and takes no click
// and no hire.
void ClearSeatRecord(Desk& d, int i) {
    d.seatedCharacters[i] = nullptr;
    d.seatTaken[i] = 0;
    d.seatInUse[i] = g_characterPool.HolderOf(&d, static_cast<u32>(i) + 1) ? 1 : 0;
}

}  // namespace

void Room::StopAllDesks() {
    ForEachUsedDesk(desks, [](Desk& d) { d.StopWork(); });
}

void Room::StartAllDesks() {
    ForEachUsedDesk(desks, [](Desk& d) { d.StartWork(); });
}

void Room::SetDesksWorking() {
    ForEachUsedDesk(desks, [](Desk& d) {
        d.SetSeatState(d.SeatedCharacter(1) ? 1 : 5, 1);
        d.working = 1;
    });
}

void Room::SetDesksIdle() {
    ForEachUsedDesk(desks, [](Desk& d) {
        d.SetSeatState(6, 1);
        d.working = 0;
    });
}

void Room::SetAllSeatsWorking() {
    ForEachUsedDesk(desks, [](Desk& d) {
        for (u32 seat = 1; seat <= kDeskSeats; ++seat)
            if (d.SeatedCharacter(seat)) d.SetSeatState(1, seat);
        d.working = 1;
    });
}

u32 Room::AddSeatA(OfficeMap& map, i32 workplace) { return AddSeat(map, workplace, false); }
u32 Room::AddSeatB(OfficeMap& map, i32 workplace) { return AddSeat(map, workplace, true); }
u32 Room::RemoveSeatA(OfficeMap& map, i32& workplace) { return RemoveSeat(map, workplace, false); }
u32 Room::RemoveSeatB(OfficeMap& map, i32& workplace) { return RemoveSeat(map, workplace, true); }

u32 Room::AddSeat(OfficeMap& map, i32 workplace, bool kindB) {
    for (int n = kRoomSlots - 1; n >= 0; --n) {
        Desk& d = desks[n];
        if (!Used(d) || !OfKind(d, kindB) || d.seatCount >= 3) continue;
        const int i = ++d.seatCount - 1;
        d.seatWorkplaces[i] = workplace;
        ClearSeatRecord(d, i);
        return 1;
    }
    u32 n = 0;
    while (n < kRoomSlots && Used(desks[n])) ++n;
    // Past the fifteenth desk the open space would run off the map.
    if (n >= kOpenSpaceDeskSlots) return 0;
    Desk& d = desks[n];
    d.seatCount = 1;
    d.objectType = kindB ? kTypeOpenSpaceDeskB : kTypeOpenSpaceDeskA;
    PlaceOpenSpaceDesk(map, n);
    d.seatSprites[0].bank = &ArtBank(kindB ? kArtDeskG32 : kArtDeskG30);
    for (int i = 1; i < 4; ++i) d.seatSprites[i].bank = &ArtBank(kindB ? kArtDeskG33 : kArtDeskG31);
    d.seatWorkplaces[0] = workplace;
    for (int i = 0; i < 4; ++i) ClearSeatRecord(d, i);
    return static_cast<u32>(ResizeForCount(HighestUsedSlot()));
}

u32 Room::RemoveSeat(OfficeMap& map, i32& workplace, bool kindB) {
    Desk* found = nullptr;
    for (int n = kRoomSlots - 1; n >= 0 && !found; --n) {
        Desk& d = desks[n];
        if (Used(d) && OfKind(d, kindB) && d.seatCount < 4) found = &d;
    }
    if (!found) return 0;
    Desk& d = *found;
    const u32 last = d.seatCount;
    if (d.seatCount > 0) --d.seatCount;
    if (d.seatCount == 0) d.slotIndex = kEmptySlot;
    // Whoever sits there goes to a standing spot, or waits for one without work; one still on
    // the way finds the seat gone.
    if (Character* c = d.SeatedCharacter(last)) {
        Building* building = map.building ? map.building : g_buildings;
        if (building) SendAwayFromSeat(*c, *building);
    }
    workplace = d.SeatWorkplace(last);
    ResizeForCount(HighestUsedSlot());
    return 1;
}
