// Standing spots: the random choice with its distance from the last spot and its fallback,
// reserving and releasing on the platform clock, the buildings the start-up builds, and the
// order queue of a figure sent there.
#include <gtest/gtest.h>

#include <vector>

#include "FurnitureFixture.h"
#include "office/OfficeArt.h"
#include "office/OfficeMap.h"

namespace {

using namespace furniture_fixture;

// Checks how a standing spot is chosen, taken and given back, what the start-up builds, and how a
// figure's order queue and Reset behave. The fixture gives the spots of building 1 values that
// follow from their index, so each output of a reservation can be traced to the spot it came from.
// Reserve feeds ReserveRandomSpot a fixed list of random values and collects the results, and
// Index turns the spot into a number the case tables can compare. The Characters tests need none
// of this and work on a bare Character.
class Spots : public FurnitureTest {
protected:
    void SetUp() override {
        FurnitureTest::SetUp();
        for (u32 i = 0; i < kBuildingSpots; ++i) {
            BuildingSpot& s = b().spots[i];
            // Spot 7, for example, gets cell 87, 77, sub-cell 167, 147 and pose 1.
            s.spotCellX = 80 + i, s.spotCellY = 70 + i;
            s.walkSubCellX = 160 + i, s.walkSubCellY = 140 + i;
            s.pose = i % 6;
        }
    }
    static Building& b() { return g_buildings[1]; }
    static void TakeAll() {
        for (BuildingSpot& s : b().spots) s.free = 0;
    }

    // last goes in as the index of the previous spot and comes back as the index of the chosen
    // one.
    struct Reserved {
        BuildingSpot* spot;
        u32 cellX, cellY, subX, subY, pose, last;
    };
    static Reserved Reserve(u32 last, const std::vector<i32>& rand) {
        Script(rand);
        // The five outputs start as 1 to 5, which add up to 15; a reservation that finds nothing
        // must leave that sum as it is.
        Reserved r{nullptr, 1, 2, 3, 4, 5, last};
        r.spot = b().ReserveRandomSpot(r.cellX, r.cellY, r.subX, r.subY, r.pose, r.last);
        // Takes the script off again, so that it does not outlast this call.
        SetRandomScript(nullptr, 0);
        return r;
    }
    // The index of the spot a reservation handed out, -1 for none.
    static int Index(const Reserved& r) {
        return r.spot ? static_cast<int>(b().SpotIndex(r.spot)) : -1;
    }
};

// A try is refused if its spot is taken or its index is within one of the last. With last 5, the
// tries 4, 5, 6, 6 and 4 are refused and 7 is taken. When the tries run out the last spot is
// handed out again, even if it is not free, but a last index of 0 gives no spot at all.
TEST_F(Spots, TheRandomTriesKeepTwoSpotsAwayFromTheLastAndFallBackToIt) {
    struct Case {
        const char* what;
        u32 last;
        std::vector<int> tries;  // spot indices the scripted Rand values land on
        bool allTaken;
        std::vector<int> keptFree;  // free all the same
        int chosen;
    };
    // Seventeen values in each list, all within one of the last index they are used with, so none
    // of these tries can succeed.
    const std::vector<int> nearZero = {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1};
    const std::vector<int> nearOne = {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1};
    const std::vector<int> nearFive = {4, 6, 5, 4, 6, 5, 4, 6, 5, 4, 6, 5, 4, 6, 5, 4, 6};
    // Spot 3 is taken in the case that uses this, and the free spot 12 is never tried: the choice
    // does not search for a free spot.
    const std::vector<int> threes(17, 3);
    // clang-format off
    const Case cases[] = {
        {"last 5: 4, 5 and 6 are passed over", 5, {4, 5, 6, 6, 4, 7}, false, {}, 7},
        {"last 5: all tries near it, back to 5 with others free", 5, nearFive, false, {}, 5},
        {"last 0: 0 and 1 are passed over", 0, {0, 1, 1, 0, 2}, false, {}, 2},
        {"last 0: only 0 and 1 tried, none with others free", 0, nearZero, false, {}, -1},
        {"last 0: only 0 and 1 free, none", 0, nearZero, true, {0, 1}, -1},
        {"last 0: the one free spot the tries miss, none", 0, threes, true, {12}, -1},
        {"last 1: spot 0 free, the fallback gives 1, never 0", 1, nearOne, true, {0}, 1},
        {"last 2: spot 0 from a random try", 2, {1, 2, 0}, false, {}, 0},
        {"every spot taken, last 7: 7 again", 7, {1, 3, 9, 12, 15, 17}, true, {}, 7},
        {"every spot taken, last 0: none", 0, {2, 3, 9, 12, 15, 17}, true, {}, -1},
        {"17 from the largest value", 0, {17}, false, {}, 17},
        {"a last index past the spots counts as 0", 40, {0, 1, 3}, false, {}, 3},
        {"and falls back to nothing", 40, {0, 1, 3}, true, {}, -1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (BuildingSpot& s : b().spots) s.free = 1;
        // Everything is taken first and the exceptions are freed after; the other way round they
        // would be lost.
        if (c.allTaken) TakeAll();
        for (int i : c.keptFree) b().spots[i].free = 1;
        std::vector<i32> rand;
        for (int i : c.tries) rand.push_back(RandForSpot(i));
        const Reserved r = Reserve(c.last, rand);
        EXPECT_EQ(Index(r), c.chosen);
        if (c.chosen < 0) {
            EXPECT_EQ(r.cellX + r.cellY + r.subX + r.subY + r.pose, 15u);  // outputs untouched
            continue;
        }
        const u32 i = static_cast<u32>(c.chosen);
        // The fallback reports its index too, so the next reservation keeps its distance from the
        // spot really given.
        EXPECT_EQ(r.last, i);
        EXPECT_EQ(b().spots[i].free, 0u);
        EXPECT_EQ(r.cellX, 80 + i);
        EXPECT_EQ(r.cellY, 70 + i);
        EXPECT_EQ(r.subX, 160 + i);
        EXPECT_EQ(r.subY, 140 + i);
        EXPECT_EQ(r.pose, i % 6);
    }
}

// The values fall into seventeen equal steps up to 32767: 1927 is 0.9998 of a step and gives spot
// 0, 1928 is 1.0003 steps and gives spot 1. Spot 17 is reached by 32767 alone, so rounding in the
// product decides whether it can be drawn.
TEST_F(Spots, TheTryIsComputedInSinglePrecision) {
    struct Case {
        i32 rand;
        int spot;
    };
    // In double precision 32767 x the factor stays below 17 and spot 17 would never be drawn.
    const Case cases[] = {{32767, 17}, {32766, 16}, {0, 0}, {1927, 0}, {1928, 1}, {30000, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rand);
        // Only the expected spot is free, so a first try that lands elsewhere is refused and the
        // result is the fallback, 9.
        for (BuildingSpot& s : b().spots) s.free = 0;
        b().spots[c.spot].free = 1;
        // Last index 9: the later tries land on it and are passed over.
        std::vector<i32> rand(17, RandForSpot(9));
        rand[0] = c.rand;
        const Reserved r = Reserve(9, rand);
        EXPECT_EQ(Index(r), c.spot);
    }
}

TEST_F(Spots, ReservingStampsThePlatformClockAndReleasingFreesTheSpot) {
    Character who;
    MakeCharacter(who, 3);
    BuildingSpot& spot = b().spots[4];
    // Moves the clock on first, so a stamp left at zero would not pass.
    h.platform.Advance(98765);
    OfficeItem& item = spot;
    item.AssignUser(2, &who);
    EXPECT_EQ(spot.user, &who);
    EXPECT_EQ(spot.free, 0u);
    EXPECT_EQ(spot.reservedAt, h.platform.Ticks());
    EXPECT_EQ(g_persons[3].department, kUntouched);  // a spot gives no work
    h.platform.Advance(5);
    item.ReleaseUser(2);
    EXPECT_EQ(spot.user, nullptr);
    EXPECT_EQ(spot.free, 1u);
    // Releasing leaves the stamp alone: it still shows the time of the reservation, 5 ticks ago.
    EXPECT_EQ(spot.reservedAt, h.platform.Ticks() - 5);
}

TEST_F(Spots, TheStartUpBuildsFourBuildingsOfFreeSpotsAndLinksTheMaps) {
    // The loop below indexes through both pointers, so the test has to stop here if either is
    // null.
    ASSERT_NE(g_buildings, nullptr);
    ASSERT_NE(g_premisesMaps, nullptr);
    for (int k = 0; k < kBuildingCount; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(g_premisesMaps[k].building, &g_buildings[k]);
        EXPECT_EQ(g_buildings[k].roomCount, 0);
        for (u32 i = 0; i < kBuildingSpots; ++i) {
            const BuildingSpot& s = g_buildings[k].spots[i];
            EXPECT_EQ(s.free, 1u);
            EXPECT_EQ(s.building, &g_buildings[k]);
            EXPECT_EQ(g_buildings[k].SpotIndex(&s), i);
        }
    }
    // A spot of another building is answered with kEmptySlot, not with an index worked out across
    // the two arrays.
    EXPECT_EQ(g_buildings[0].SpotIndex(&g_buildings[1].spots[0]), kEmptySlot);
    for (const AnimatedSprite& s : g_centralRoomSprites) EXPECT_EQ(s.pickable, 1);
}

// CutWalk acts only when a walk is at the head of the queue: it drops the orders behind it and
// sets walkTargetY to the figure's own subCellY, leaving walkTargetX alone.
TEST(Characters, TheQueueHoldsNineOrdersAndACutKeepsOnlyAWalk) {
    Character c;
    c.Reset();
    c.subCellX = 31, c.subCellY = 47;
    c.walkTargetX = 90, c.walkTargetY = 91;
    // A use order first: the cut changes nothing.
    c.PushOrder(kOrderUse, 0, 0);
    c.PushOrder(kOrderWalk, 5, 6);
    c.CutWalk();
    EXPECT_EQ(c.orderCount, 2);
    EXPECT_EQ(c.walkTargetY, 91);

    c.Reset();
    c.subCellY = 47;
    c.walkTargetX = 90, c.walkTargetY = 91;
    // The walk leads to a sub-cell of the grid (a target off it is refused); the waits' values
    // are held as 16-bit values.
    c.PushOrder(kOrderWalk, 70, 0);
    // With the walk this makes twelve pushes, of which the last three are dropped without
    // disturbing the nine held. Entry 8 is the wait with k = 8, and its 70008 is kept as 4472.
    for (u32 k = 1; k < 12; ++k) c.PushOrder(kOrderWait, 70000 + k, k);
    ASSERT_EQ(c.orderCount, 9);
    EXPECT_EQ(c.orders[8].x, (70000u + 8) & 0xFFFF);  // held as 16-bit values
    EXPECT_EQ(c.orders[8].started, 0);
    c.CutWalk();
    EXPECT_EQ(c.orderCount, 1);
    EXPECT_EQ(c.orders[0].kind, kOrderWalk);
    EXPECT_EQ(c.orders[1].kind, kOrderNone);
    EXPECT_EQ(c.walkTargetY, 47);
    EXPECT_EQ(c.walkTargetX, 90);

    c.CutWalk();
    // Only the count is cleared and the entries are not, so the cut has to go by the count.
    c.orderCount = 0;
    c.CutWalk();  // an empty queue: nothing
    EXPECT_EQ(c.orderCount, 0);
}

TEST(Characters, ResetKeepsTheBreakAndSeatFields) {
    Character c;
    OfficeItem desk, spot;
    // These four outlive a Reset, unlike workplace and oldWorkplace below. The three seat numbers
    // differ, so a mix-up between them would show.
    c.breakWorkplace = &desk, c.breakSeat = 2, c.seat = 14, c.formerSeat = 3;
    c.workplace = c.oldWorkplace = &spot;
    c.look = 5, c.active = 1, c.selected = 1, c.person = 40, c.onBreak = 1, c.atSpot = 1;
    c.cellX = 70, c.x = 64, c.y = -157, c.mirrored = 1;
    c.PushOrder(kOrderWait, 4, 0);
    c.Reset();
    EXPECT_EQ(c.breakWorkplace, &desk);
    EXPECT_EQ(c.breakSeat, 2u);
    EXPECT_EQ(c.seat, 14u);
    EXPECT_EQ(c.formerSeat, 3u);
    EXPECT_EQ(c.workplace, nullptr);
    EXPECT_EQ(c.oldWorkplace, nullptr);
    // One sum covers seven fields that must all be back at 0.
    EXPECT_EQ(c.look + c.active + c.selected + c.person + c.onBreak + c.atSpot + c.orderCount, 0u);
    EXPECT_EQ(c.orders[0].kind, kOrderNone);
    EXPECT_EQ(c.cellX, 1);
    EXPECT_EQ(c.cellY, 1);
    EXPECT_EQ(c.map, nullptr);
    EXPECT_EQ(c.bank, &StaffArt(0, 0)->bank);
    EXPECT_EQ(c.mode, kAnimLooping);
    EXPECT_EQ(c.count, 10);
    EXPECT_EQ(c.msPerFrame, 50);
    EXPECT_EQ(c.x, 0);
    EXPECT_EQ(c.y, 0);
    EXPECT_EQ(c.mirrored, 0);
    EXPECT_EQ(c.marker.bank, &ArtBank(kArtSelection));
    EXPECT_EQ(c.marker.count, 16);
    EXPECT_EQ(c.marker.msPerFrame, 15);
    EXPECT_EQ(c.bubble.bank, &ArtBank(kArtSmiley));
    EXPECT_EQ(c.bubble.mode, kAnimStopped);
    EXPECT_EQ(c.bubble.count, 1);
    EXPECT_EQ(c.bubble.y, -100);
}

}  // namespace
