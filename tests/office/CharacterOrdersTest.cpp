// The use and wait orders (chairs, animation stages, the working flag, their ends, the drift from
// spot to spot), the order queue, and the figure's click, bubble and look.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CharacterFixture.h"
#include "FurnitureFixture.h"
#include "office/Building.h"
#include "office/Character.h"
#include "office/Desk.h"
#include "office/OfficeArt.h"
#include "office/OfficeMap.h"
#include "platform/Platform.h"
#include "shell/Application.h"

namespace {

using namespace character_fixture;
using namespace furniture_fixture;
using Log = std::vector<std::string>;

// Drives one figure's order queue by hand, without the pool: a test pushes orders, calls Behave
// once per frame and reads the figure, its cell and its workplace. An order begins on the Behave
// that finds it first in the queue. Once another order stands behind a use or a wait, the next
// Behave ends it and leaves the follower in front. Three clocks run apart, and a test moves the
// one it needs: g_app.animClock for the picture frames, g_app.now for the bubble, the platform
// ticks for the wait at a spot.
class Orders : public FurnitureTest {
protected:
    void SetUp() override {
        FurnitureTest::SetUp();
        g_app.now = g_app.animClock = 10000;
        // Mood 0 belongs to bubble frame 2, which Place sets: the frame is the mood plus 2.
        g_persons[1].moodState = 0;
        g_officeView.currentMap = map.get();
        Place();
    }
    // A fresh figure of person 1 on corner 1 of cell (20, 20), at the item.
    void Place() {
        // Out of the old cell first: PlaceAt overwrites the figure's cell, and the old one would
        // go on listing it.
        c.LeaveCell();
        c.Reset();
        c.map = map.get();
        c.person = 1;
        c.PlaceAt(20, 20, 1);
        c.EnterCell();
        // Both name the item because the end of an order releases oldWorkplace; the two differ
        // once the figure is sent elsewhere.
        c.workplace = c.oldWorkplace = &item;
        c.bubble.frame = 2;  // the bubble stays away unless a test changes the mood
        item.user = nullptr;
        item.busy = item.inUse = 0;
    }
    void TearDown() override {
        // The spots outlive the test while c does not, so none may keep a pointer to it.
        for (BuildingSpot& s : g_buildings[1].spots) s.free = 1, s.user = nullptr;
        FurnitureTest::TearDown();
    }

    static std::vector<CellXY> Here() { return {{20, 20}}; }
    bool InCell(const AnimatedSprite* s) const { return map->cells[20][20].HasOccupant(s); }
    // Spots are stamped with this clock, which h.Advance moves, not with g_app.now.
    static u32 Ticks() { return plat::Current().Ticks(); }

    // The spots of premises 1, spot i at walk sub-cell (100 + i, 100 + i) with pose i % 6,
    // waiting 2 s; all taken, or all free.
    static void Spots(bool free) {
        for (u32 i = 0; i < kBuildingSpots; ++i) {
            BuildingSpot& s = g_buildings[1].spots[i];
            s.free = free;
            s.user = nullptr;
            s.walkSubCellX = s.walkSubCellY = 100 + i;
            s.pose = i % 6;
            s.wait = 2000;
        }
    }
    // The figure waiting at spot i of premises 1, its wait begun.
    void WaitAt(u32 i) {
        // Sets by hand what sending a person here would set. The order carries the pose in its x,
        // and the Behave begins the wait and stamps the spot's reservedAt.
        BuildingSpot& s = g_buildings[1].spots[i];
        s.free = 0;
        s.user = &c;
        c.workplace = c.oldWorkplace = &s;
        c.seat = c.formerSeat = i;
        c.PushOrder(kOrderWait, s.pose, 0);
        c.Behave();
    }

    std::unique_ptr<OfficeMap> map = std::make_unique<OfficeMap>();
    OfficeItem item;
    Character c;
    ScreenLog screen;
};

// With chairs 1 and 4 in the cell the figure takes 1, the lower direction, and only that sprite
// leaves the cell. A seated figure shows art set 2 instead of 3, shifted from the corner offset
// (0, -96): by (0, -29) on chair 1, by (64, -61) on chair 2. Chairs 3 and 4 are shown mirrored.
TEST_F(Orders, UseSeatsTheFigureOnTheFirstChairOfItsCellAndGivesItBackAtTheEnd) {
    struct Case {
        std::vector<int> chairs;  // directions whose chairs stand in the cell
        int taken;                // the chair sat on, 0 none
        u32 set;
        i32 x, y;
        u8 mirrored;
        ArtSetId marker;
        i32 markerX, markerY, bubbleX, bubbleY;
    } cases[] = {
        {{}, 0, 3, 0, -96, 0, kArtSelection, 0, -96, 0, -236},
        {{1, 4}, 1, 2, 0, -125, 0, kArtSelecass, -10, -126, 0, -180},
        {{2, 3}, 2, 2, 64, -157, 0, kArtSelecass, 55, -159, 60, -210},
        {{3}, 3, 2, 0, -126, 1, kArtSelecass, -5, -127, -15, -180},
        {{4}, 4, 2, 64, -158, 1, kArtSelecass, 59, -159, 45, -210},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.taken);
        Place();
        c.look = 3;
        for (int d : k.chairs) map->AddOccupant(20, 20, &g_chairSprites[d - 1]);
        c.PushOrder(kOrderUse, 0, 0);
        c.Behave();
        EXPECT_EQ(c.bank, &StaffArt(3, k.set)->bank);
        EXPECT_EQ(c.x, k.x);
        EXPECT_EQ(c.y, k.y);
        EXPECT_EQ(c.mirrored, k.mirrored);
        EXPECT_EQ(c.marker.bank, &ArtBank(k.marker));
        EXPECT_EQ(c.marker.x, k.markerX);
        EXPECT_EQ(c.marker.y, k.markerY);
        EXPECT_EQ(c.bubble.x, k.bubbleX);
        EXPECT_EQ(c.bubble.y, k.bubbleY);
        for (int d : k.chairs)
            EXPECT_EQ(InCell(&g_chairSprites[d - 1]), d != k.taken) << "chair " << d;
        EXPECT_EQ(item.user, &c);
        EXPECT_EQ(item.busy, 1);

        // Another order behind it ends it: the chair back, the position put back, the walking
        // look, the old workplace released.
        c.PushOrder(kOrderWalk, 60, 60);
        // One Behave does the whole ending and leaves the walk with started 0, so the position
        // read below is the restored corner, before a step is taken.
        c.Behave();
        for (int d : k.chairs) EXPECT_TRUE(InCell(&g_chairSprites[d - 1])) << "chair " << d;
        EXPECT_EQ(c.x, 0);
        EXPECT_EQ(c.y, -96);
        // The ending does not undo the mirroring, so chairs 3 and 4 still leave 1 here.
        EXPECT_EQ(c.mirrored, k.taken >= 3 ? 1 : 0);
        EXPECT_EQ(c.bank, &StaffArt(3, 0)->bank);
        EXPECT_EQ(c.marker.bank, &ArtBank(kArtSelection));
        // A walking figure's marker stands at y - 1, here -96 - 1; during the use without a chair
        // it stood at -96.
        EXPECT_EQ(c.marker.y, -97);
        EXPECT_EQ(item.user, nullptr);
        EXPECT_EQ(c.orderCount, 1);
        EXPECT_EQ(c.orders[0].kind, kOrderWalk);
        EXPECT_EQ(c.orders[0].started, 0);
        // The rows share one map, and a chair left behind would be found by the next row.
        for (AnimatedSprite& chair : g_chairSprites) map->RemoveOccupant(20, 20, &chair);
    }
}

// The stage number lives in the order's own x. A sequence that has run out sets ended, and the
// next Behave moves to the following stage and loads its sequence.
TEST_F(Orders, UseStagesRunTheirSequencesWithStageZeroAfterTen) {
    c.PushOrder(kOrderUse, 0, 0);
    c.Behave();
    EXPECT_EQ(c.orders[0].x, 0u);
    EXPECT_EQ(c.sequence, &kIdentitySequence);
    EXPECT_EQ(c.count, 4);
    EXPECT_EQ(c.mode, 2);
    EXPECT_EQ(c.msPerFrame, 200);
    // The map advances the figure as it draws it: four frames of 200 ms, then stage 1.
    for (int i = 0; i < 4; ++i, g_app.animClock += 200) c.Advance();
    ASSERT_EQ(c.ended, 1);
    c.Behave();
    EXPECT_EQ(c.orders[0].x, 1u);
    EXPECT_EQ(c.sequence->size, 20);
    EXPECT_EQ(c.ended, 0);

    // Indexed by stage. Entry 0 is for stage 0 entered again from stage 10: its first run, above,
    // had 4 frames of the identity sequence, this one has 15.
    const u8 lengths[11] = {15, 20, 4, 20, 15, 20, 20, 4, 20, 9, 20};
    for (u32 stage = 0; stage <= 10; ++stage) {
        SCOPED_TRACE(stage);
        // Set by hand to save playing each sequence through; index 3 makes the return to the first
        // frame visible.
        c.orders[0].x = stage;
        c.ended = 1;
        c.index = 3;
        c.Behave();
        const u32 next = stage == 10 ? 0 : stage + 1;
        EXPECT_EQ(c.orders[0].x, next);
        ASSERT_NE(c.sequence, nullptr);
        EXPECT_EQ(c.sequence->size, lengths[next]);
        EXPECT_EQ(c.count, lengths[next]);
        // The work sequence begins 1, 5, 3; the rests show frame 0 only.
        EXPECT_EQ(c.sequence->frames[1], lengths[next] == 20 ? 5 : 0);
        EXPECT_EQ(c.mode, 2);
        EXPECT_EQ(c.index, 0);
        EXPECT_EQ(c.ended, 0);
        EXPECT_EQ(c.lastTick, 0u);
    }
}

// The flag is read again while the use goes on, not just at its start. Each round Advance runs
// first and Behave then holds the figure on frame 0; with the flag back at 1 the same order
// resumes in mode 2.
TEST_F(Orders, AFigureAtAWorkplaceThatIsNotWorkingStandsStill) {
    item.working = 0;
    c.PushOrder(kOrderUse, 0, 0);
    c.Behave();
    for (int i = 0; i < 3; ++i, g_app.animClock += 200) {
        c.Advance();
        c.Behave();
        EXPECT_EQ(c.mode, kAnimStopped);
        EXPECT_EQ(c.frame, 0);
        EXPECT_EQ(c.index, 0);
    }
    item.working = 1;
    c.Behave();
    EXPECT_EQ(c.mode, 2);
}

// With a use in front CutWalk changes nothing. With a walk in front the orders behind it are
// dropped, and the target (70, 72) becomes (70, 31): its column is kept and its row becomes the
// figure's own, which leaves movement along x only.
TEST_F(Orders, CutWalkKeepsOnlyAWalkFirstAndBringsItsTargetRowHere) {
    c.PushOrder(kOrderUse, 0, 0);
    c.PushOrder(kOrderWalk, 50, 60);
    c.CutWalk();
    EXPECT_EQ(c.orderCount, 2);

    Character w;
    w.subCellX = 30, w.subCellY = 31;
    w.walkTargetX = 70, w.walkTargetY = 72;
    w.PushOrder(kOrderWalk, 70, 72);
    w.PushOrder(kOrderUse, 0, 0);
    w.PushOrder(kOrderWalk, 1, 2);
    w.PushOrder(kOrderWait, 4, 0);
    w.CutWalk();
    EXPECT_EQ(w.orderCount, 1);
    EXPECT_EQ(w.orders[0].kind, kOrderWalk);
    EXPECT_EQ(w.orders[1].kind, kOrderNone);
    EXPECT_EQ(w.walkTargetX, 70);
    EXPECT_EQ(w.walkTargetY, 31);
}

// The start of the use ends the figure's selection and also the item's inUse, which drops to 0
// with inUseTime set to the current g_app.now, while user takes over.
TEST_F(Orders, ASelectedFigureIsDeselectedWhenItsUseBegins) {
    c.selected = 1;
    g_officeView.selectedCharacter = &c;
    map->AddOccupant(20, 20, &c.marker);
    // Sub-cell (41, 40) halves to cell (20, 20), the cell where the item's highlight is entered
    // next.
    c.walkTargetX = 41, c.walkTargetY = 40;
    map->AddOccupant(20, 20, &item.highlight);
    item.inUse = 1;
    c.PushOrder(kOrderUse, 0, 0);
    c.Behave();
    EXPECT_EQ(screen.Take(), Log{"hide"});
    EXPECT_EQ(g_officeView.selectedCharacter, nullptr);
    EXPECT_EQ(c.selected, 0);
    EXPECT_TRUE(Holders(*map, &c.marker).empty());
    EXPECT_TRUE(Holders(*map, &item.highlight).empty());
    EXPECT_EQ(item.inUse, 0);
    EXPECT_EQ(item.inUseTime, 10000u);
    EXPECT_EQ(item.user, &c);
}

// Pushes 0 to 8 fill the nine slots; the tenth is dropped and leaves x = 8 in the last one.
TEST_F(Orders, ANinthOrderIsTheLastTheQueueTakes) {
    for (u32 i = 0; i < 10; ++i) c.PushOrder(kOrderWait, i, 0);
    EXPECT_EQ(c.orderCount, 9);
    EXPECT_EQ(c.orders[8].x, 8u);
}

// The walk is queued before the use has had its first Behave, so nothing was saved or taken that
// could be put back. The item's user is cleared all the same.
TEST_F(Orders, AUseThatNeverBeganEndsWithoutTouchingPositionCellOrChairs) {
    // Just arrived from a walk at the offset chair 1 would leave, with a stale saved position.
    c.x = 0, c.y = -125;
    // An ending that restored this position would move the figure to cell (3, 3).
    c.saved.cellX = c.saved.cellY = 3;
    c.saved.offsetX = 7;
    item.user = &c;
    c.PushOrder(kOrderUse, 0, 0);
    c.PushOrder(kOrderWalk, 60, 60);
    c.Behave();
    EXPECT_EQ((CellXY{c.cellX, c.cellY}), (CellXY{20, 20}));
    EXPECT_EQ((CellXY{c.subCellX, c.subCellY}), (CellXY{41, 40}));
    EXPECT_EQ((CellXY{c.x, c.y}), (CellXY{0, -125}));
    EXPECT_EQ(Holders(*map, &c), Here());
    // (0, -125) is where chair 1 seats a figure, so an ending that judged by position would
    // wrongly put a chair into the cell.
    for (AnimatedSprite& chair : g_chairSprites) EXPECT_TRUE(Holders(*map, &chair).empty());
    EXPECT_EQ(item.user, nullptr);
    EXPECT_EQ(c.orders[0].kind, kOrderWalk);
}

// The first call finds the use queued but not begun and leaves the chair. The begun use takes
// chair 2 out itself; the test enters it again beside chair 3, and the second call removes both,
// not just the one sat on.
TEST_F(Orders, RemoveOverlaysTakesOutTheChairsOnlyUnderAStartedUse) {
    map->AddOccupant(20, 20, &g_chairSprites[1]);
    c.PushOrder(kOrderUse, 0, 0);
    c.RemoveOverlays();
    EXPECT_TRUE(InCell(&g_chairSprites[1]));
    c.Behave();
    map->AddOccupant(20, 20, &g_chairSprites[1]);  // as a rebuild enters it again
    map->AddOccupant(20, 20, &g_chairSprites[2]);
    c.RemoveOverlays();
    EXPECT_FALSE(InCell(&g_chairSprites[1]));
    EXPECT_FALSE(InCell(&g_chairSprites[2]));
}

// Poses come in pairs that share an art set, the odd one mirrored: 0 and 1 use set 4, 2 and 3 set
// 5, 4 and 5 set 3. Only the last pair moves, looping the 20 frames of the work sequence.
TEST_F(Orders, AWaitShowsItsPoseAndReservesTheSpotAnew) {
    struct Case {
        u32 pose, set;
        u8 mirrored, mode, count;
        const FrameSequence* sequence;
    } cases[] = {
        {0, 4, 0, kAnimStopped, 0, &kIdentitySequence},
        {1, 4, 1, kAnimStopped, 0, &kIdentitySequence},
        {2, 5, 0, kAnimStopped, 0, &kIdentitySequence},
        {3, 5, 1, kAnimStopped, 0, &kIdentitySequence},
        {4, 3, 0, kAnimLooping, 20, nullptr},
        {5, 3, 1, kAnimLooping, 20, nullptr},
    };
    Spots(true);
    // Moves the ticks off their starting value, so a reservedAt that was never written would not
    // match.
    h.Advance(777);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.pose);
        // Emptied so that the new wait stands first and begins; behind the old one it would merely
        // end it.
        c.orderCount = 0;
        c.look = 6;
        g_buildings[1].spots[k.pose].pose = k.pose;
        WaitAt(k.pose);
        EXPECT_EQ(c.bank, &StaffArt(6, k.set)->bank);
        EXPECT_EQ(c.mirrored, k.mirrored);
        EXPECT_EQ(c.mode, k.mode);
        EXPECT_EQ(c.count, k.count);
        EXPECT_EQ(c.msPerFrame, 200);
        if (k.sequence) EXPECT_EQ(c.sequence, k.sequence);
        else EXPECT_EQ(c.sequence->frames[0], 1);  // the work sequence
        EXPECT_EQ(c.atSpot, 1);
        EXPECT_EQ(g_buildings[1].spots[k.pose].reservedAt, Ticks());
    }
}

// From spot 5 the rolls 6 and 4 are passed over, each being one away, and 9 is taken. Its walk
// goes to (109, 109) and its wait gets pose 9 % 6 = 3. Both queue behind the running wait, which
// is why three orders stand there.
TEST_F(Orders, AWaitingPersonMovesOnOnceTheWaitIsOverToASpotMoreThanOneAway) {
    Spots(true);
    WaitAt(5);
    BuildingSpot* spots = g_buildings[1].spots;
    h.Advance(2000);
    c.Behave();
    EXPECT_EQ(c.orderCount, 1);  // 2 s is not yet more than the wait
    const std::vector<i32> rolls = {RandForSpot(6), RandForSpot(4), RandForSpot(9)};
    Script(rolls);
    // 2001 ms in all, the first tick past the wait of 2000.
    h.Advance(1);
    c.Behave();
    EXPECT_EQ(c.workplace, &spots[9]);
    EXPECT_EQ(c.oldWorkplace, &spots[5]);
    EXPECT_EQ(c.seat, 9u);
    ASSERT_EQ(c.orderCount, 3);
    EXPECT_EQ(c.orders[1].kind, kOrderWalk);
    EXPECT_EQ(c.orders[1].x, 109u);
    EXPECT_EQ(c.orders[1].y, 109u);
    EXPECT_EQ(c.orders[2].kind, kOrderWait);
    EXPECT_EQ(c.orders[2].x, 3u);
    // The spot left is free at once, the next one held by the person.
    EXPECT_EQ(spots[5].user, nullptr);
    EXPECT_EQ(spots[5].free, 1u);
    EXPECT_EQ(spots[9].free, 0u);
    EXPECT_EQ(spots[9].user, &c);
    // The next frame ends the wait.
    c.Behave();
    // Ending the wait releases the old workplace, spot 5, and must not touch spot 9, which the
    // figure already holds.
    EXPECT_EQ(spots[5].free, 1u);
    EXPECT_EQ(spots[9].user, &c);
    EXPECT_EQ(c.formerSeat, 9u);
    EXPECT_EQ(c.atSpot, 0);
    EXPECT_EQ(c.orders[0].kind, kOrderWalk);
}

// With the other spots taken, the figure ends up with its own again. That spot is stamped anew and
// no orders are added, so the figure does not walk to where it stands. The second Behave shows
// that the spot is still held afterwards, and a second person gets nullptr and no orders.
TEST_F(Orders, AWaitFallingBackOnItsOwnSpotKeepsItAndNobodyElseIsSentThere) {
    Spots(false);
    WaitAt(7);
    BuildingSpot& own = g_buildings[1].spots[7];
    const std::vector<i32> rolls(40, RandForSpot(7));
    Script(rolls);
    h.Advance(2500);
    c.Behave();
    EXPECT_EQ(own.reservedAt, Ticks());
    EXPECT_EQ(c.orderCount, 1);
    EXPECT_EQ(c.workplace, &own);
    c.Behave();
    EXPECT_EQ(own.free, 0u);
    EXPECT_EQ(own.user, &c);
    Character other;
    other.person = 2;
    EXPECT_EQ(SendToStandingSpot(other, g_buildings[1]), nullptr);
    EXPECT_EQ(other.orderCount, 0);
}

// The walls cover columns 30 to 52 and rows 30 to 50 round (41, 40). Rows 29 and 51 are 11 away,
// columns 29 and 53 are 12, so ring 11 is the first with open ground. Of its open sub-cells the
// one taken is (30, 29), the corner with the lowest x and y.
TEST_F(Orders, OneWaitingForASpotWhereTheFloorWentIsPutOnTheNearestOpenGroundAndWaitsThere) {
    // Every spot taken: it waits where it stands, without a workplace.
    Spots(false);
    map->building = &g_buildings[1];
    c.workplace = c.oldWorkplace = nullptr;
    c.PushOrder(kOrderWait, 0, 0);
    c.Behave();
    ASSERT_EQ((CellXY{c.subCellX, c.subCellY}), (CellXY{41, 40}));
    // The ground round it walled off, as a room that shrank leaves it: the nearest open sub-cell
    // is eleven rings out.
    for (i32 x = 30; x <= 52; ++x)
        for (i32 y = 30; y <= 50; ++y) map->walk.BlockSubCell(x, y);
    c.Behave();
    EXPECT_EQ((CellXY{c.subCellX, c.subCellY}), (CellXY{30, 29}));
    // (30, 29) halves to cell (15, 14), and an even column with an odd row is the corner at offset
    // (0, -32).
    EXPECT_EQ(Holders(*map, &c), (std::vector<CellXY>{{15, 14}}));
    EXPECT_EQ((CellXY{c.x, c.y}), (CellXY{0, -32}));
    EXPECT_EQ(c.orderCount, 1);
    // Sent on, it leaves from there.
    c.PushOrder(kOrderWalk, 20, 29);
    c.Behave();
    // One Behave ends the wait and leaves the walk for the next, so the sub-cell is still the
    // same.
    EXPECT_EQ((CellXY{c.subCellX, c.subCellY}), (CellXY{30, 29}));
    EXPECT_TRUE(c.HasOrder(kOrderWalk));
    map->building = nullptr;
}

// Button 2 gets 4 for a figure with no order or a use, 8 for one with a walk or a wait, and is
// left alone while the open space is on view. Deselecting sets it to 8 in each row.
TEST_F(Orders, AClickSelectsWithTheBubbleAndTheNextOneDeselects) {
    struct Case {
        u8 order;
        bool openSpace;
        Log calls;
    } cases[] = {
        {kOrderNone, false, {"select", "show", "button 2=4"}},
        {kOrderUse, false, {"select", "show", "button 2=4"}},
        {kOrderWalk, false, {"select", "show", "button 2=8"}},
        {kOrderWait, false, {"select", "show", "button 2=8"}},
        {kOrderWait, true, {"select", "show"}},
    };
    g_persons[1].moodState = 1;
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << int{k.order} << k.openSpace);
        // Only the map on view changes; c.map stays, so marker and bubble are still found in the
        // figure's own cell.
        g_officeView.currentMap = k.openSpace ? &g_premisesMaps[0] : map.get();
        c.orderCount = 0;
        // No Behave follows, so the order never begins: the click goes by its kind.
        if (k.order) c.PushOrder(k.order, 41, 40);
        shown.clear();
        c.OnClick();
        EXPECT_EQ(screen.Take(), k.calls);
        EXPECT_EQ(shown, (std::vector<std::pair<i32, OfficeItem*>>{{1, &item}}));
        EXPECT_EQ(c.selected, 1);
        EXPECT_EQ(g_officeView.selectedCharacter, &c);
        EXPECT_EQ(Holders(*map, &c.marker), Here());
        EXPECT_EQ(Holders(*map, &c.bubble), Here());
        // A click leaves 2 here, a change of mood 1. The picture is mood 1 plus 2, and the time is
        // 10000 + 2000.
        EXPECT_EQ(c.bubbleShown, 2);
        EXPECT_EQ(c.bubble.frame, 3);
        EXPECT_EQ(c.bubbleTime, 12000u);

        c.OnClick();
        EXPECT_EQ(screen.Take(), (Log{"hide", "button 2=8"}));
        EXPECT_EQ(c.selected, 0);
        EXPECT_EQ(g_officeView.selectedCharacter, nullptr);
        EXPECT_TRUE(Holders(*map, &c.marker).empty());
        // Taken out by hand so that the next row starts without a bubble.
        map->RemoveOccupant(20, 20, &c.bubble);
        c.bubbleShown = 0;
    }
}

// Mood 1 calls for frame 3, which differs from the 2 set by Place, so the bubble enters the cell.
// It still stands at exactly 2000 ms and is gone at 2001. Mood 9 counts as 2 and gives frame 4.
TEST_F(Orders, AChangeOfMoodBandShowsTheBubbleForTwoSeconds) {
    c.workplace = nullptr;
    c.PushOrder(kOrderWait, 0, 0);
    g_persons[1].moodState = 1;
    c.Behave();
    EXPECT_EQ(c.bubble.frame, 3);
    EXPECT_EQ(c.bubbleShown, 1);
    EXPECT_TRUE(InCell(&c.bubble));
    g_app.now += 2000;
    c.Behave();
    EXPECT_TRUE(InCell(&c.bubble));
    g_app.now += 1;
    c.Behave();
    EXPECT_FALSE(InCell(&c.bubble));
    EXPECT_EQ(c.bubbleShown, 0);
    // A band outside -2..2 shows the nearest picture.
    g_persons[1].moodState = 9;
    c.Behave();
    EXPECT_EQ(c.bubble.frame, 4);
    EXPECT_EQ(Holders(*map, &c.bubble), Here());
    // A figure without a person shows none.
    c.person = 0;
    // Behave must leave this value alone, whatever mood g_persons[0] holds.
    c.bubble.frame = 0;
    c.Behave();
    EXPECT_EQ(c.bubble.frame, 0);
}

// Looks run from 0 to 7. A valid one loads the walking set and also puts the offset back, x from 5
// to 0; 8 leaves look and bank as they were.
TEST_F(Orders, SetLookRefusesALookOutsideTheEight) {
    c.x = 5;
    c.SetLook(7);
    EXPECT_EQ(c.look, 7);
    EXPECT_EQ(c.bank, &StaffArt(7, 0)->bank);
    EXPECT_EQ(c.x, 0);
    c.SetLook(8);
    EXPECT_EQ(c.look, 7);
    EXPECT_EQ(c.bank, &StaffArt(7, 0)->bank);
}

}  // namespace
