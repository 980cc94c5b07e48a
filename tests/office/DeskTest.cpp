// Desks: the reset slot, the seat states, taking and leaving seats at the office desk and the
// open space, a person reaching a seat removed meanwhile, and seat numbers outside a desk's.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "FurnitureFixture.h"
#include "office/Desk.h"
#include "office/OfficeArt.h"

namespace {

using namespace furniture_fixture;

// Drives a desk through its seat calls and checks the effects on three sides: the desk's own flags
// and sprites, the seated character's orders, and the person and workplace tables. Seats are
// numbered from 1, while the arrays behind them start at 0, so seat 3 is entry 2. The outcome of
// seating or leaving depends on global game state (product ready, product launched, production
// running), so a test sets those values before it calls the desk. Where a seat is looked for at
// random, the random numbers are scripted first, which makes the choice predictable.
class Desks : public FurnitureTest {
protected:
    // Starts from production running with a product neither ready nor launched. The base set-up
    // runs first; tests that need another combination change the globals themselves, and the next
    // test begins from these values again.
    void SetUp() override {
        FurnitureTest::SetUp();
        g_game.productReady = g_game.productLaunched = 0;
        g_game.productionRunning = 1;
    }

    // An open-space desk in slot 0 with `seats` seats for workplaces 20, 21, 22.
    static void OpenSpace(Desk& d, u8 seats) {
        d.objectType = kTypeOpenSpaceDeskA;
        d.slotIndex = 0;
        d.seatCount = seats;
        // All three workplaces are filled in even when the desk has fewer seats: seat 3 gets 19 +
        // 3 = 22 on a desk of two. A removed seat therefore still has a valid workplace number,
        // and the tests can show that it is not used.
        for (u32 s = 1; s <= 3; ++s) d.seatWorkplaces[s - 1] = static_cast<i32>(19 + s);
    }
    static void OfficeDesk(Desk& d) {
        d.objectType = kTypeOfficeDesk;
        d.slotIndex = 0;
        d.SetIdleAnimation();
    }
    // Every spot of premises 0 taken, or free, with spot i's walk sub-cell (100 + i, 200 + i)
    // and pose i % 6.
    static void Spots(bool free) {
        // The numbers differ from spot to spot so that a result identifies its spot: spot 9 gives
        // sub-cell (109, 209) and pose 9 % 6 = 3.
        for (u32 i = 0; i < kBuildingSpots; ++i) {
            BuildingSpot& s = g_buildings[0].spots[i];
            s.free = free;
            s.walkSubCellX = 100 + i, s.walkSubCellY = 200 + i;
            s.pose = i % 6;
        }
    }
};

TEST_F(Desks, ResetEmptiesTheSlotWithNoWorkplaceOnAnySeat) {
    Desk d;
    Character who;
    // The fields are dirtied before the reset so that the checks below see values the reset had to
    // change, not ones left over from construction.
    d.objectType = kTypeOfficeDesk, d.seatCount = 3, d.status = 5, d.placed = 1;
    d.bank = &ArtBank(kArtStock);
    d.seatSprites[2].bank = &ArtBank(kArtDeskG33);
    d.seatSprites[2].mode = kAnimLooping;
    d.seatedCharacters[1] = &who;
    d.seatTaken[1] = d.seatInUse[2] = 1;
    // Workplace 0 is a real entry of the workplace table, so a reset that merely zeroed this field
    // would leave the seat tied to it. The check below wants kNoWorkplace instead.
    d.seatWorkplaces[0] = 0;
    d.stock.frame = 3;
    d.Reset();
    EXPECT_EQ(d.objectType, 255);
    EXPECT_EQ(d.seatCount, 1);
    EXPECT_EQ(d.deskState, 1);
    EXPECT_EQ(d.status, 7);
    EXPECT_EQ(d.bank, nullptr);
    EXPECT_EQ(d.slotIndex, kEmptySlot);
    EXPECT_EQ(d.placed, 0);
    EXPECT_EQ(d.highlight.x, 0);
    EXPECT_EQ(d.highlight.y, -178);
    for (u32 s = 1; s <= 5; ++s) {
        SCOPED_TRACE(s);
        const AnimatedSprite& sp = *d.SeatSprite(s);
        EXPECT_EQ(sp.bank, &ArtBank(s == 1 ? kArtDeskG30 : kArtDeskG31));
        EXPECT_EQ(sp.frame, 0);
        EXPECT_EQ(sp.mode, kAnimStopped);
        EXPECT_EQ(sp.sequence, &kIdentitySequence);
        EXPECT_EQ(sp.count, 8);
        // Seats 1..4 went through state 0 (100 ms, index 0); seat 5 keeps the reset's 60 ms.
        EXPECT_EQ(sp.msPerFrame, s == 5 ? 60 : 100);
        EXPECT_EQ(sp.index, 0);
        EXPECT_EQ(sp.x, 0);
        EXPECT_EQ(sp.y, -128);
        // The event's extra value is a handle that must resolve back to this very desk, so that a
        // click on a seat sprite finds its owner.
        EXPECT_EQ(FindOfficeItem(sp.event.extra), &d);
        EXPECT_EQ(d.SeatedCharacter(s), nullptr);
        EXPECT_FALSE(d.SeatTaken(s));
        EXPECT_FALSE(d.SeatInUse(s));
        EXPECT_EQ(d.SeatWorkplace(s), kNoWorkplace);
    }
    EXPECT_EQ(d.stock.bank, &ArtBank(kArtStock));
    EXPECT_EQ(d.stock.frame, 0);
    EXPECT_EQ(d.stock.y, -127);
}

// Runs SetSeatState from one known starting point and compares all five sprites, so a state that
// touches a neighbouring seat fails too. States 0 and 4 change a sprite but leave the desk state
// at 9; states 7 and 200 only store the desk state; seats 0 and 6 change nothing at all.
TEST_F(Desks, SeatStatesSetTheSeatSpriteAndTheDeskState) {
    struct Case {
        u32 state, seat;
        int sprite;  // the seat sprite changed, 0 none
        u8 mode, count, frame, index;
        u16 ms;
        u8 deskState;
    };
    // Every sprite starts looping at index 4 of 12 frames, frame 2, 77 ms; the desk state 9.
    const Case cases[] = {
        {0, 2, 2, kAnimStopped, 8, 2, 0, 100, 9},
        {1, 1, 1, kAnimLooping, 8, 2, 0, 100, 1},
        {3, 3, 3, kAnimLooping, 8, 2, 0, 100, 3},
        {4, 2, 2, 2, 12, 2, 4, 77, 9},
        {5, 3, 1, kAnimStopped, 8, 0, 13 % 8, 60, 5},
        {6, 4, 4, kAnimStopped, 9, 8, 0, 100, 6},
        {7, 1, 0, 0, 0, 0, 0, 0, 7},
        {200, 5, 0, 0, 0, 0, 0, 0, 200},
        {1, 0, 0, 0, 0, 0, 0, 0, 9},
        {1, 6, 0, 0, 0, 0, 0, 0, 9},
        {5, 0, 0, 0, 0, 0, 0, 0, 9},
        {6, 6, 0, 0, 0, 0, 0, 0, 9},
    };
    // State 5 takes its start index from the random number: 13 % 8 = 5. It does so on sprite 1
    // even when called for seat 3.
    const std::vector<i32> rand = {13};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " seat " << c.seat);
        Desk d;
        d.deskState = 9;
        d.frame = 6;
        for (AnimatedSprite& s : d.seatSprites) {
            s.mode = kAnimLooping, s.count = 12, s.frame = 2, s.index = 4, s.msPerFrame = 77;
        }
        // The script is loaded again for every case, so that each one starts from the same random
        // value.
        Script(rand);
        d.SetSeatState(c.state, c.seat);
        for (int k = 1; k <= 5; ++k) {
            const AnimatedSprite& s = d.seatSprites[k - 1];
            const bool changed = k == c.sprite;
            EXPECT_EQ(s.mode, changed ? c.mode : u8{kAnimLooping}) << k;
            EXPECT_EQ(s.count, changed ? c.count : 12) << k;
            EXPECT_EQ(s.frame, changed ? c.frame : 2) << k;
            EXPECT_EQ(s.index, changed ? c.index : 4) << k;
            EXPECT_EQ(s.msPerFrame, changed ? c.ms : 77) << k;
            // Only state 5 swaps the picture bank, and only on the sprite it changes; the other
            // sprites keep the banks a new desk gives them, one for seat 1 and another for seats 2
            // to 5.
            EXPECT_EQ(s.bank, &ArtBank(c.state == 5 && changed ? kArtDeskG20
                                       : k == 1                ? kArtDeskG30
                                                               : kArtDeskG31))
                << k;
        }
        EXPECT_EQ(d.deskState, c.deskState);
        // State 5 also sets the desk's own frame back from 6 to 0. With seat 0 the call is
        // refused, so the frame stays at 6.
        EXPECT_EQ(d.frame, c.state == 5 && c.sprite ? 0 : 6);
    }
}

TEST_F(Desks, StartAndStopWorkMoveTheSeatedPeopleWithTheirSeatsWorkplaces) {
    Character a, b;
    MakeCharacter(a, 3);
    MakeCharacter(b, 4);
    for (i32 launched : {0, 1}) {
        SCOPED_TRACE(launched);
        g_game.productLaunched = launched;
        Desk d;
        OpenSpace(d, 3);
        // Seats 1 and 3 are filled and seat 2 is left empty, which lets the checks show that
        // starting work does not animate a seat without a person.
        d.Seat(1, &a);
        d.Seat(3, &b);
        // Seating has already given both people a department, so it is overwritten with a marker.
        // Otherwise a StartWork that wrongly ran could not be told from one that did nothing.
        g_persons[3].department = g_persons[4].department = kUntouched;

        // The office desk's status (5) guards StartWork only.
        d.status = 5;
        d.StartWork();
        EXPECT_EQ(g_persons[3].department, kUntouched);
        d.StopWork();
        EXPECT_EQ(g_persons[3].department, 100);
        EXPECT_EQ(g_persons[4].department, 100);
        EXPECT_EQ(g_persons[4].workplace, 22);
        EXPECT_EQ(d.working, 0);
        // With a launched product, seating had started the loop, and stopping switches it to mode
        // 2, which plays to the end instead of freezing. Without one the sprite was never started
        // and stays at 0.
        EXPECT_EQ(d.seatSprites[0].mode, launched ? 2 : 0);
        EXPECT_EQ(d.seatSprites[1].mode, kAnimStopped);  // nobody on seat 2

        d.status = 7;
        d.StartWork();
        EXPECT_EQ(g_persons[3].department, 70);
        EXPECT_EQ(g_persons[3].workplace, 20);
        EXPECT_EQ(g_persons[4].workplace, 22);
        // The link is kept from both ends: person 4 on seat 3 names workplace 22, and workplace 22
        // names person 4.
        EXPECT_EQ(g_workplaces[22].occupant, 4);
        EXPECT_EQ(d.working, 1);
        EXPECT_EQ(d.seatSprites[2].mode, launched ? kAnimLooping : kAnimStopped);
        EXPECT_EQ(d.seatSprites[1].mode, kAnimStopped);
    }
}

// Releasing a seat drops the character and the in-use flag but leaves the taken flag set;
// ClearFlags is what drops that one. The sprite's fate depends on the kind of desk: the office
// desk looks at whether the product is ready, the open space at whether it is launched.
TEST_F(Desks, LeavingASeatKeepsItTakenUntilItIsCleared) {
    Character who;
    MakeCharacter(who, 3);
    struct Case {
        bool officeDesk;
        i32 ready, launched;
        u8 mode, frame;  // seat sprite 1 after Unseat
        ArtSetId bank;
    };
    const Case cases[] = {
        {true, 1, 0, kAnimStopped, 0, kArtDeskG20},   // the working picture, stopped (state 5)
        {true, 0, 0, kAnimStopped, 8, kArtDeskG20},   // idle (state 6)
        {false, 0, 1, 2, 0, kArtDeskG30},             // played to its end (state 4)
        {false, 1, 0, kAnimLooping, 0, kArtDeskG30},  // left as it was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.officeDesk << c.ready << c.launched);
        g_game.productReady = c.ready;
        g_game.productLaunched = c.launched;
        Desk d;
        if (c.officeDesk) OfficeDesk(d);
        else OpenSpace(d, 1);
        d.MarkInUse(1);
        EXPECT_TRUE(d.SeatInUse(1));
        d.AssignUser(1, &who);
        // The sprite is forced into the loop at frame 0, so that the mode and frame checked below
        // come from the release and not from the way the person was seated.
        d.seatSprites[0].mode = kAnimLooping;
        d.seatSprites[0].frame = 0;
        d.MarkSeatInUse(1);
        d.ReleaseUser(1);
        EXPECT_EQ(d.SeatedCharacter(1), nullptr);
        EXPECT_FALSE(d.SeatInUse(1));
        EXPECT_TRUE(d.SeatTaken(1));
        EXPECT_EQ(d.seatSprites[0].bank, &ArtBank(c.bank));
        EXPECT_EQ(d.seatSprites[0].mode, c.mode);
        EXPECT_EQ(d.seatSprites[0].frame, c.frame);
        // The release has already cleared the in-use flag and the character, so both are set
        // again; ClearFlags then has all three things to remove.
        d.MarkSeatInUse(1);
        d.SetSeatUser(1, &who);
        d.ClearFlags(1);
        EXPECT_FALSE(d.SeatTaken(1));
        EXPECT_FALSE(d.SeatInUse(1));
        EXPECT_EQ(d.SeatedCharacter(1), nullptr);
    }
}

TEST_F(Desks, AtTheOfficeDeskAPersonTestsWithoutAWorkplace) {
    // Workplace 0 belongs to person 8, although person 3 is about to claim it too. Seating person
    // 3 must drop that person's own workplace number without clearing the occupant, who is someone
    // else.
    g_workplaces[0].occupant = 8;
    for (i32 ready : {1, 0}) {
        SCOPED_TRACE(ready);
        g_game.productReady = ready;
        Character who;
        MakeCharacter(who, 3);
        g_persons[3].workplace = 0;
        Desk d;
        OfficeDesk(d);
        d.MarkSeatInUse(1);
        d.Seat(1, &who);
        EXPECT_EQ(d.SeatedCharacter(1), &who);
        EXPECT_TRUE(d.SeatTaken(1));
        EXPECT_FALSE(d.SeatInUse(1));
        EXPECT_EQ(g_persons[3].department, 3);
        EXPECT_EQ(g_persons[3].task, 0);
        EXPECT_EQ(g_persons[3].region, 0);
        EXPECT_EQ(g_persons[3].workplace, kNoWorkplace);
        EXPECT_EQ(g_workplaces[0].occupant, 8);
        // Ready: the working loop (state 1); not ready: the idle frame (state 6).
        EXPECT_EQ(d.deskState, ready ? 1 : 6);
        EXPECT_EQ(d.seatSprites[0].mode, ready ? kAnimLooping : kAnimStopped);
        EXPECT_EQ(d.seatSprites[0].bank, &ArtBank(kArtDeskG20));
        EXPECT_EQ(d.seatSprites[0].frame, ready ? 0 : 8);
    }
}

// Production running decides the department, 70 or 100, while the sprite loops only when the
// product is launched as well. In every case the person is tied to workplace 21, that of seat 2.
TEST_F(Desks, AtAnOpenSpaceSeatThePersonProducesOrStopsWithTheSeatsWorkplace) {
    struct Case {
        i32 running, launched;
        i32 department;
        u8 mode;  // seat sprite 2, which starts stopped
    };
    const Case cases[] = {
        {1, 1, 70, kAnimLooping},
        {1, 0, 70, kAnimStopped},
        {0, 1, 100, kAnimStopped},
        {0, 0, 100, kAnimStopped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "running " << c.running << " launched " << c.launched);
        g_game.productionRunning = c.running;
        g_game.productLaunched = c.launched;
        Character who;
        MakeCharacter(who, 5);
        // A stale break seat above the count says nothing about seat 2, which exists.
        who.breakSeat = 3;
        Desk d;
        OpenSpace(d, 2);
        d.Seat(2, &who);
        EXPECT_EQ(d.SeatedCharacter(2), &who);
        EXPECT_TRUE(d.SeatTaken(2));
        EXPECT_EQ(g_persons[5].department, c.department);
        EXPECT_EQ(g_persons[5].workplace, 21);
        EXPECT_EQ(g_workplaces[21].occupant, 5);
        EXPECT_EQ(d.seatSprites[1].mode, c.mode);
        // An existing seat adds no orders; the walk and wait orders belong to the path for a
        // removed seat.
        EXPECT_EQ(who.orderCount, 0);
        EXPECT_EQ(who.workplace, nullptr);
    }
}

// A seat counts as removed when its number lies above the seat count or when the desk's slot is
// empty. The person is then sent to a free standing spot: a walk and a wait are added to the
// orders, and the workplace is given up.
TEST_F(Desks, APersonReachingARemovedSeatGoesToAStandingSpotOfTheOpenSpacePremises) {
    struct Case {
        const char* what;
        u8 seats;
        u32 slot, seat;
        bool selected;
    };
    const Case cases[] = {
        {"seat 3 of a desk left with two", 2, 0, 3, false},
        {"seat 3, the selected character", 2, 0, 3, true},
        {"seat 1 of a desk whose slot was emptied", 1, kEmptySlot, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shown.clear();
        Spots(true);
        Character who;
        MakeCharacter(who, 6);
        Desk d;
        OpenSpace(d, c.seats);
        // Replaces the slot 0 set by OpenSpace. In the last case seat 1 is still within the count
        // of one, so the empty slot alone makes the seat count as removed.
        d.slotIndex = c.slot;
        who.workplace = &d;
        who.seat = c.seat;
        // This order takes entry 0, so the two orders added by Seat are found at entries 1 and 2,
        // making three.
        who.PushOrder(kOrderUse, 0, 0);
        if (c.selected) g_officeView.selectedCharacter = &who;
        // The tries land on spot 0 (too near the last index 0), then on spot 9.
        const std::vector<i32> rand = {RandForSpot(0), RandForSpot(9)};
        Script(rand);
        d.Seat(c.seat, &who);

        BuildingSpot& spot = g_buildings[0].spots[9];
        // The desk still records the character on the removed seat, even though the character's
        // own workplace already points to the spot.
        EXPECT_EQ(d.SeatedCharacter(c.seat), &who);
        EXPECT_TRUE(d.SeatTaken(c.seat));
        EXPECT_EQ(who.workplace, &spot);
        EXPECT_EQ(who.oldWorkplace, &d);
        // The character's seat field now holds the index of the spot, 9, instead of a seat number
        // of the desk.
        EXPECT_EQ(who.seat, 9u);
        EXPECT_EQ(spot.user, &who);
        EXPECT_EQ(spot.free, 0u);
        ASSERT_EQ(who.orderCount, 3);
        EXPECT_EQ(who.orders[1].kind, kOrderWalk);
        EXPECT_EQ(who.orders[1].x, 109u);
        EXPECT_EQ(who.orders[1].y, 209u);
        EXPECT_EQ(who.orders[2].kind, kOrderWait);
        // The wait order carries the pose of the spot: 9 % 6 = 3.
        EXPECT_EQ(who.orders[2].x, 3u);
        EXPECT_EQ(g_persons[6].department, 50);
        EXPECT_EQ(g_persons[6].workplace, kNoWorkplace);
        EXPECT_EQ(g_persons[6].task, 0);
        EXPECT_EQ(g_persons[6].region, 0);
        using Shown = std::vector<std::pair<i32, OfficeItem*>>;
        // The display is told of the new spot only when the moved character is the selected one;
        // otherwise nothing may be recorded.
        const Shown expected = c.selected ? Shown{{1, &spot}} : Shown();
        EXPECT_EQ(shown, expected);
        // The character lives only for this pass of the loop, so the global pointer must be
        // cleared before it goes out of scope.
        g_officeView.selectedCharacter = nullptr;
    }

    // With every spot taken the person does not work at the seat that is gone: it gets up and
    // waits where it stands, without work, the seat still recorded as taken.
    Spots(false);
    Character who;
    MakeCharacter(who, 7);
    who.PushOrder(kOrderUse, 0, 0);
    Desk d;
    OpenSpace(d, 2);
    who.workplace = &d;
    who.seat = 3;
    shown.clear();
    d.Seat(3, &who);
    EXPECT_TRUE(d.SeatTaken(3));
    EXPECT_EQ(who.workplace, nullptr);
    EXPECT_EQ(who.oldWorkplace, &d);
    EXPECT_EQ(who.seat, 0u);
    // Only a wait follows the first order: with no spot to go to there is no walk, so the count is
    // two, not three.
    ASSERT_EQ(who.orderCount, 2);
    EXPECT_EQ(who.orders[1].kind, kOrderWait);
    EXPECT_EQ(g_persons[7].department, 50);
    EXPECT_EQ(g_persons[7].workplace, kNoWorkplace);
    EXPECT_TRUE(shown.empty());
}

// Takes a byte copy of a desk in use and compares it after a round of calls with bad seat numbers,
// so a stray write to any field is noticed. Seat 0 lies just below the numbering and seat 6 just
// above the five seat sprites.
TEST_F(Desks, SeatNumbersOutsideTheDeskChangeNothing) {
    Character who;
    MakeCharacter(who, 3);
    Desk d;
    OpenSpace(d, 3);
    d.Seat(2, &who);
    d.seatSprites[0].event = UiEvent{400, 1, 5, 6, d.Handle()};
    // Fills the desk's own event before the copy is taken, so that a bad seat number which cleared
    // or replaced it would show up as a difference.
    d.PrepareSeatEvent(1);
    alignas(Desk) unsigned char before[sizeof(Desk)];
    std::memcpy(before, static_cast<const void*>(&d), sizeof(Desk));
    // Person 3 sits on seat 2 and is also passed to the calls below, so the person's record is
    // compared as well as the desk.
    const Person person = g_persons[3];
    for (u32 seat : {0u, 6u, 17u, 255u, 65535u}) {
        SCOPED_TRACE(seat);
        // Calls go through the base type, as a caller holding any office item would make them;
        // Unseat and ClearSeat are called on the desk itself.
        OfficeItem& item = d;
        item.MarkInUse(seat);
        item.SetSeatState(1, seat);
        item.SetSeatState(5, seat);
        item.ClearFlags(seat);
        item.AssignUser(seat, &who);
        item.ReleaseUser(seat);
        item.PrepareEvent(seat);
        item.SetTag(seat, 9);
        item.ClearTag(seat);
        item.SetUser(seat, &who);
        d.Unseat(seat);
        d.ClearSeat(seat);
        EXPECT_EQ(std::memcmp(before, static_cast<const void*>(&d), sizeof(Desk)), 0);
        EXPECT_EQ(std::memcmp(&person, &g_persons[3], sizeof(Person)), 0);
    }
    // Tags exist for seats 1..4 only.
    d.SetTag(5, 9);
    EXPECT_EQ(std::memcmp(before, static_cast<const void*>(&d), sizeof(Desk)), 0);
    d.SetTag(4, 9);
    EXPECT_EQ(d.seatTags[3], 9);
    // Clearing with seat 1 also removes the tag of seat 4, so the call is not limited to the seat
    // it names.
    d.ClearTag(1);
    EXPECT_EQ(d.seatTags[3], kNoTag);
}

TEST_F(Desks, ASeatsEventTellsWhereToWalkForIt) {
    Desk d;
    d.seatSprites[2].event = UiEvent{400, 3, 41, 52, d.Handle()};
    // The desk's event is blanked first, so that the values below can only have come from the
    // event of seat 3, which is sprite entry 2.
    d.event = UiEvent{};
    d.PrepareEvent(3);
    EXPECT_EQ(d.event.id, 400);
    EXPECT_EQ(d.event.param, 3);
    EXPECT_EQ(d.event.kind, 41u);
    EXPECT_EQ(d.event.data, 52u);
    EXPECT_EQ(FindOfficeItem(d.event.extra), &d);
    // The flag ends up on the desk's stock, whose sprite moves to frame 1.
    d.SetSeatFlag(1);
    EXPECT_EQ(d.stockFlag, 1);
    EXPECT_EQ(d.stock.frame, 1);
}

}  // namespace
