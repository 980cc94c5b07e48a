// The open space's seats added and removed one workplace at a time, the people on removed seats,
// and the room-wide switches of the test desk and the open space.
#include <gtest/gtest.h>

#include <vector>

#include "CharacterFixture.h"
#include "FurnitureFixture.h"
#include "office/Building.h"
#include "office/Desk.h"
#include "office/OfficeArt.h"
#include "office/OfficeMap.h"
#include "office/Premises.h"
#include "office/Room.h"

namespace {

using namespace character_fixture;
using namespace furniture_fixture;

class Seats : public FurnitureTest {
protected:
    void SetUp() override {
        FurnitureTest::SetUp();
        g_game.productReady = g_game.productLaunched = 0;
        g_game.productionRunning = 1;
        ResetOfficeFurniture();
        OfficeSetupPremises();
        // A test can leave a spot taken by a Character that was its own local, as the removed-seat
        // test does with spot 15. Freeing the spots here keeps that dead pointer and the lost spot
        // out of the next test.
        for (BuildingSpot& s : g_buildings[0].spots) s.free = 1, s.user = nullptr;
    }

    static Room& Open() { return *g_openSpaceRoom; }
    static OfficeMap& Map() { return g_premisesMaps[kOpenSpacePremises]; }
    // The seat counts of the used desks, slot by slot (0 for an empty slot before the last).
    static std::vector<int> Counts() {
        std::vector<int> out;
        // Walks the whole desk array, so a desk filled past the last permitted slot would show up
        // too. Trailing zeros are trimmed and inner ones kept: a freed slot 0 before a desk with
        // one seat reads {0, 1}, and a room with no desks gives an empty list.
        for (const Desk& d : Open().desks)
            out.push_back(d.slotIndex == kEmptySlot ? 0 : d.seatCount);
        while (!out.empty() && out.back() == 0) out.pop_back();
        return out;
    }
};

TEST_F(Seats, FourSeatsOfKindAMakeTwoDesksAndKindBTakesItsOwn) {
    // A kind A desk takes three seats, so workplaces 10, 11 and 12 fill slot 0 and 13 opens slot
    // 1.
    for (i32 w = 10; w < 14; ++w) EXPECT_EQ(Open().AddSeatA(Map(), w), 1u);
    EXPECT_EQ(Counts(), (std::vector<int>{3, 1}));
    // Slot 1 still has two seats left, but they are kind A, so the kind B seat opens slot 2. The
    // kind A seat after it goes back to slot 1 instead of opening slot 3.
    EXPECT_EQ(Open().AddSeatB(Map(), 20), 1u);
    EXPECT_EQ(Open().AddSeatA(Map(), 14), 1u);
    EXPECT_EQ(Counts(), (std::vector<int>{3, 2, 1}));
    const Desk* d = Open().desks;
    EXPECT_EQ((std::vector<i32>{d[0].seatWorkplaces[0], d[0].seatWorkplaces[1],
                                d[0].seatWorkplaces[2], d[1].seatWorkplaces[0],
                                d[1].seatWorkplaces[1], d[2].seatWorkplaces[0]}),
              (std::vector<i32>{10, 11, 12, 13, 14, 20}));
    EXPECT_EQ(d[1].objectType, kTypeOpenSpaceDeskA);
    EXPECT_EQ(d[2].objectType, kTypeOpenSpaceDeskB);
    EXPECT_EQ(d[2].seatSprites[0].bank, &ArtBank(kArtDeskG32));
    EXPECT_EQ(d[2].seatSprites[3].bank, &ArtBank(kArtDeskG33));
    EXPECT_EQ(d[1].seatSprites[1].bank, &ArtBank(kArtDeskG31));
    // A new desk stands in the map at once; the room grows to its last desk.
    EXPECT_TRUE(Map().cells[d[2].layoutCellX][d[2].layoutCellY + 3].HasOccupant(&d[2].stock));
    // Five cells for slot 0 and three more for each later slot: the last desk is in slot 2, which
    // gives 11.
    EXPECT_EQ(Open().width, 3 * 2 + 5);
}

TEST_F(Seats, RemovingADesksOnlySeatEmptiesItsSlotWhichTheNextSeatReuses) {
    Open().AddSeatA(Map(), kNoWorkplace);
    Open().AddSeatB(Map(), 21);
    // A value no seat here holds, so the check below proves that the removal writes its output
    // even when the seat had no workplace.
    i32 handed = 99;
    EXPECT_EQ(Open().RemoveSeatA(Map(), handed), 1u);
    EXPECT_EQ(handed, kNoWorkplace);
    // The later desk is not moved up to close the gap; slot numbers stay as they are and the
    // counts become {0, 1}.
    EXPECT_EQ(Open().desks[0].slotIndex, kEmptySlot);
    EXPECT_EQ(Counts(), (std::vector<int>{0, 1}));
    Open().AddSeatA(Map(), 30);
    EXPECT_EQ(Counts(), (std::vector<int>{1, 1}));
    EXPECT_EQ(Open().desks[0].seatWorkplaces[0], 30);
    EXPECT_EQ(Open().RemoveSeatB(Map(), handed), 1u);
    EXPECT_EQ(handed, 21);
    // Slot 0 still has a kind A seat, but a removal only looks at its own kind, so it returns 0.
    EXPECT_EQ(Open().RemoveSeatB(Map(), handed), 0u);
}

TEST_F(Seats, ASeatWhosePersonIsOnTheWayGoesWithoutSendingItAndItFindsASpotOnArrival) {
    Open().AddSeatA(Map(), 10);
    Open().AddSeatA(Map(), 11);
    Desk& desk = Open().desks[0];
    Character c;
    c.person = 3;
    c.map = &Map();
    c.workplace = c.oldWorkplace = &desk;
    // Seat numbers start at 1 while seatWorkplaces starts at 0: seat 2 is the one with workplace
    // 11.
    c.seat = 2;
    c.PushOrder(kOrderUse, 0, 0);
    // The seat is only reserved; nobody sits on it yet. That is what separates this case from the
    // next test, where Seat() is called.
    desk.MarkSeatInUse(2);
    i32 handed = 0;
    EXPECT_EQ(Open().RemoveSeatA(Map(), handed), 1u);
    EXPECT_EQ(handed, 11);
    // The removal leaves the walking person's order and target desk alone. The missing seat is
    // noticed only when the use order is carried out.
    EXPECT_EQ(c.orderCount, 1);
    EXPECT_EQ(c.workplace, &desk);

    const std::vector<i32> roll = {RandForSpot(6)};
    Script(roll);
    c.Behave();  // arrives and sits down on the seat that is gone
    BuildingSpot& spot = g_buildings[0].spots[6];
    EXPECT_EQ(c.workplace, &spot);
    EXPECT_EQ(c.seat, 6u);
    // Walk and wait sit at indexes 1 and 2 here. The seated person in the next test starts with no
    // orders and gets them at 0 and 1.
    ASSERT_EQ(c.orderCount, 3);
    EXPECT_EQ(c.orders[1].kind, kOrderWalk);
    EXPECT_EQ(c.orders[2].kind, kOrderWait);
    EXPECT_EQ(g_persons[3].department, kDeptNoWorkplace);
    EXPECT_EQ(g_persons[3].workplace, kNoWorkplace);
    // The Character is a local while the map is a global, so it must leave its cell before it goes
    // out of scope.
    c.LeaveCell();
}

TEST_F(Seats, ASeatedPersonOnARemovedSeatGoesToASpotOfTheOpenSpaceWithoutWork) {
    Open().AddSeatA(Map(), 10);
    Open().AddSeatA(Map(), 11);
    Desk& desk = Open().desks[0];
    Character c;
    c.person = 4;
    c.map = &Map();
    c.workplace = c.oldWorkplace = &desk;
    c.seat = 2;
    desk.Seat(2, &c);
    EXPECT_EQ(g_persons[4].department, kDeptProduction);
    // Selecting the person makes the move visible to the view: the fixture's record at the end
    // must hold exactly one entry, for the new spot.
    c.selected = 1;
    g_officeView.selectedCharacter = &c;
    const std::vector<i32> roll = {RandForSpot(15)};
    Script(roll);
    i32 handed = 0;
    EXPECT_EQ(Open().RemoveSeatA(Map(), handed), 1u);
    EXPECT_EQ(handed, 11);
    BuildingSpot& spot = g_buildings[0].spots[15];
    EXPECT_EQ(c.workplace, &spot);
    EXPECT_EQ(c.oldWorkplace, &desk);
    EXPECT_EQ(c.seat, 15u);
    // The spot is claimed as soon as the person is sent off, before the walk is done, so nobody
    // else can be given it meanwhile.
    EXPECT_EQ(spot.user, &c);
    EXPECT_EQ(spot.free, 0u);
    ASSERT_EQ(c.orderCount, 2);
    EXPECT_EQ(c.orders[0].x, spot.walkSubCellX);
    EXPECT_EQ(c.orders[1].kind, kOrderWait);
    EXPECT_EQ(g_persons[4].department, kDeptNoWorkplace);
    EXPECT_EQ(g_persons[4].workplace, kNoWorkplace);
    EXPECT_EQ(shown, (std::vector<std::pair<i32, OfficeItem*>>{{1, &spot}}));
}

TEST_F(Seats, TheSeatThatWouldNeedASixteenthDeskIsRefusedWithNothingChanged) {
    for (i32 w = 0; w < 3 * static_cast<i32>(kOpenSpaceDeskSlots); ++w)
        ASSERT_EQ(Open().AddSeatA(Map(), w), 1u);
    EXPECT_EQ(Counts(), std::vector<int>(kOpenSpaceDeskSlots, 3));
    const u16 width = Open().width;
    // Every desk holds three kind A seats and no slot is empty, so neither kind can find a place.
    EXPECT_EQ(Open().AddSeatA(Map(), 99), 0u);
    EXPECT_EQ(Open().AddSeatB(Map(), 99), 0u);
    EXPECT_EQ(Counts(), std::vector<int>(kOpenSpaceDeskSlots, 3));
    EXPECT_EQ(Open().width, width);
    // The element just after the last permitted slot must still be blank; a refusal that came
    // after filling in the desk would leave traces here.
    const Desk& past = Open().desks[kOpenSpaceDeskSlots];
    EXPECT_EQ(past.objectType, kTypeNone);
    EXPECT_EQ(past.seatWorkplaces[0], kNoWorkplace);
    EXPECT_EQ(past.placed, 0);
}

TEST_F(Seats, TheTestDeskWorksWithItsTesterAndShowsTheIdleDeskWithoutOne) {
    Desk& desk = g_testRoom->desks[0];
    // With nobody seated the desk still counts as working but gets state 5; a seated tester turns
    // the same call into state 1 with a looping sprite.
    g_testRoom->SetDesksWorking();
    EXPECT_EQ(desk.deskState, 5);
    EXPECT_EQ(desk.seatSprites[0].bank, &ArtBank(kArtDeskG20));
    EXPECT_EQ(desk.working, 1);
    g_testRoom->SetDesksIdle();
    EXPECT_EQ(desk.deskState, 6);
    EXPECT_EQ(desk.working, 0);
    Character tester;
    desk.seatedCharacters[0] = &tester;
    g_testRoom->SetDesksWorking();
    EXPECT_EQ(desk.deskState, 1);
    EXPECT_EQ(desk.seatSprites[0].mode, kAnimLooping);
    // The desk is a global and the tester a local, so the pointer must be cleared before the test
    // ends.
    desk.seatedCharacters[0] = nullptr;
}

TEST_F(Seats, TheOpenSpaceStopsStartsAndGoesBackToWorkSeatBySeat) {
    Open().AddSeatA(Map(), 10);
    Open().AddSeatA(Map(), 11);
    Desk& desk = Open().desks[0];
    Character a;
    a.person = 5;
    desk.Seat(1, &a);
    Open().StopAllDesks();
    EXPECT_EQ(g_persons[5].department, 100);
    EXPECT_EQ(desk.working, 0);
    Open().StartAllDesks();
    EXPECT_EQ(g_persons[5].department, kDeptProduction);
    EXPECT_EQ(g_persons[5].workplace, 10);
    // Cleared by hand, so the next check shows that SetAllSeatsWorking sets the flag itself.
    desk.working = 0;
    Open().SetAllSeatsWorking();
    EXPECT_EQ(desk.working, 1);
    EXPECT_EQ(desk.SeatSprite(1)->mode, kAnimLooping);
    // Nobody sits on seat 2, so its sprite stays still although the desk as a whole is working.
    EXPECT_EQ(desk.SeatSprite(2)->mode, kAnimStopped);
}

}  // namespace
