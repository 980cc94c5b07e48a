// The walk on the walk grid, with no display and no art: the path round an obstacle sub-cell by
// sub-cell, the choice of a step, the passing between cells, the 12 ms units, the stuck figure
// and the one that would walk off the map.
#include <gtest/gtest.h>

#include <vector>

#include "CharacterFixture.h"
#include "office/Character.h"
#include "office/OfficeMap.h"
#include "shell/Application.h"

namespace {

using namespace character_fixture;

// The offset of a figure standing on a corner of its cell, by sub-cell parity.
CellXY CornerOffset(i32 sx, i32 sy) {
    const bool right = sx % 2, low = sy % 2;
    if (!right && !low) return {-64, -64};
    if (right && !low) return {0, -96};
    if (right && low) return {64, -64};
    return {0, -32};
}

TEST(Walk, RoundAUShapedObstacleStepBySubCellPassingCellsAtTheirEdges) {
    // A U open away from the figure: its base is column 14 (rows 18..22), its arms rows 18 and
    // 22 (columns 14..16). The figure comes from the left along row 20.
    Walker w(5, 10, 0);
    for (i32 y = 18; y <= 22; ++y) Wall(*w.map, 14, y);
    for (i32 x = 15; x <= 16; ++x) Wall(*w.map, x, 18), Wall(*w.map, x, 22);
    w.c.PushOrder(kOrderWalk, 20, 20);

    const std::vector<CellXY> path = {{10, 20}, {11, 20}, {12, 20}, {13, 20}, {13, 19}, {13, 18},
                                      {13, 17}, {14, 17}, {15, 17}, {16, 17}, {17, 17}, {18, 17},
                                      {18, 18}, {18, 19}, {19, 19}, {20, 19}, {20, 20}};
    const std::vector<u16> turns = {1, 1, 1, 4, 4, 4, 1, 1, 1, 1, 1, 3, 3, 1, 1, 3};
    const std::vector<CellXY> cells = {{5, 10}, {6, 10}, {6, 9}, {6, 8},  {7, 8},
                                       {8, 8},  {9, 8},  {9, 9}, {10, 9}, {10, 10}};

    std::vector<CellXY> reached = {{w.c.subCellX, w.c.subCellY}}, passed = {{w.c.cellX, w.c.cellY}};
    std::vector<u16> directions;
    for (int frame = 0; frame < 2000 && w.c.orderCount; ++frame) {
        w.Frame(12);
        const CellXY cell{w.c.cellX, w.c.cellY};
        ASSERT_EQ(Holders(*w.map, &w.c), std::vector<CellXY>{cell}) << "frame " << frame;
        if (!(passed.back() == cell)) passed.push_back(cell);
        const bool stepDone = w.c.stepPhaseX == w.c.stepTargetX &&
                              w.c.stepPhaseY == w.c.stepTargetY;
        if (!stepDone || w.c.direction == kNoDirection) continue;
        // A finished step stands on the corner of its sub-cell, in the cell that owns it.
        const CellXY sub{w.c.subCellX, w.c.subCellY};
        EXPECT_EQ(cell, (CellXY{sub.x / 2, sub.y / 2}));
        EXPECT_EQ((CellXY{w.c.x, w.c.y}), CornerOffset(sub.x, sub.y));
        reached.push_back(sub);
        directions.push_back(w.c.direction);
    }
    EXPECT_EQ(w.c.orderCount, 0);
    EXPECT_EQ(w.c.direction, kNoDirection);
    EXPECT_EQ(reached, path);
    EXPECT_EQ(directions, turns);
    EXPECT_EQ(passed, cells);
}

TEST(Walk, ChooseStepTakesTheCheapestOpenExitAndKeepsItsDirectionOnATie) {
    enum : u8 { XP = 1, XM = 2, YP = 4, YM = 8, All = 15 };
    struct Case {
        const char* what;
        u8 open;     // exits open
        i32 dx, dy;  // sub-cell minus target
        u16 current, direction;
        i32 cost;
    } cases[] = {
        {"no direction: x+1 before the tying y+1", All, -1, -1, kNoDirection, 1, 1},
        {"a tie with the current direction keeps it", All, -1, -1, 3, 3, 1},
        {"among new directions the earlier tried wins", All, 1, 1, kNoDirection, 2, 1},
        {"the reverse of the current direction is barred", All, -1, 0, 2, 4, 2},
        {"a closed exit is passed over", All & ~XP, -1, 0, kNoDirection, 4, 2},
        {"no open exit leaves the direction", 0, -3, 2, 2, 2, 65535},
        {"only the reverse open: the direction stays", XM, -3, 0, 1, 1, 65535},
        {"the current direction's exit closed", All & ~YP, 0, -1, 3, 2, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Walker w(25, 25, 0);
        const i32 sx = w.c.subCellX, sy = w.c.subCellY;
        const int exits[4] = {kExitXPlus, kExitXMinus, kExitYPlus, kExitYMinus};
        for (int i = 0; i < 4; ++i)
            if (!(k.open & (1 << i))) w.map->walk.CloseExit(sx, sy, exits[i]);
        w.c.walkTargetX = static_cast<u16>(sx - k.dx);
        w.c.walkTargetY = static_cast<u16>(sy - k.dy);
        w.c.direction = k.current;
        EXPECT_EQ(w.c.ChooseStep(), k.cost);
        EXPECT_EQ(w.c.direction, k.direction);
    }
}

TEST(Walk, MoveToPassesIntoTheNeighbourBeyondAnEdgeOfTheDiamond) {
    struct Case {
        i32 x, y;
        CellXY cell, offset;
        i32 markerY;
    } cases[] = {
        {0, -64, {10, 10}, {0, -64}, -65},      // the centre
        {-60, -30, {10, 10}, {-60, -30}, -31},  // on the lower left edge
        {60, -30, {10, 10}, {60, -30}, -31},    // on the lower right edge
        {-70, -30, {9, 10}, {58, -94}, -94},    // past the lower left edge: cell x - 1
        {70, -30, {10, 11}, {-58, -94}, -94},   // lower right: cell y + 1
        {-70, -100, {10, 9}, {58, -36}, -36},   // upper left: cell y - 1
        {70, -100, {11, 10}, {-58, -36}, -36},  // upper right: cell x + 1
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.x << ", " << k.y);
        Walker w(10, 10, 0);
        w.c.selected = 1;
        w.c.bubbleShown = 1;
        w.map->AddOccupant(10, 10, &w.c.marker);
        w.map->AddOccupant(10, 10, &w.c.bubble);
        w.c.MoveTo(k.x, k.y);
        EXPECT_EQ((CellXY{w.c.cellX, w.c.cellY}), k.cell);
        EXPECT_EQ((CellXY{w.c.x, w.c.y}), k.offset);
        EXPECT_EQ(w.c.marker.x, k.offset.x);
        EXPECT_EQ(w.c.marker.y, k.markerY);
        // Figure, bubble and marker move together, each standing once.
        for (const AnimatedSprite* s :
             {static_cast<AnimatedSprite*>(&w.c), &w.c.bubble, &w.c.marker})
            EXPECT_EQ(Holders(*w.map, s), std::vector<CellXY>{k.cell});
    }
}

TEST(Walk, UnitsOfTwelveMillisecondsWhateverTheFrames) {
    Walker w(50, 50, 0);
    w.c.PushOrder(kOrderWalk, 250, 100);
    g_app.now = 1000;
    w.c.Behave();  // the first unit at once
    EXPECT_EQ(w.c.subCellX, 101);
    EXPECT_EQ(w.c.stepPhaseX, 1);
    EXPECT_EQ(w.c.walkClock, 1000u);
    w.Frame(30);  // two units, 6 ms kept
    EXPECT_EQ(w.c.stepPhaseX, 3);
    EXPECT_EQ(w.c.walkClock, 1024u);
    w.Frame(6);
    EXPECT_EQ(w.c.stepPhaseX, 4);
    w.Frame(12 * 28);  // the sub-cell complete 372 ms after the first unit
    EXPECT_EQ(w.c.stepPhaseX, 32);
    EXPECT_EQ(w.c.subCellX, 101);
    w.Frame(384);  // and the next 384 ms later
    EXPECT_EQ(w.c.stepPhaseX, 32);
    EXPECT_EQ(w.c.subCellX, 102);
    EXPECT_EQ((CellXY{w.c.cellX, w.c.cellY}), (CellXY{51, 50}));

    // A 10 s frame walks its 833 units at once: 26 sub-cells and 2 units into the 27th.
    Walker far(50, 50, 0);
    far.c.PushOrder(kOrderWalk, 250, 100);
    g_app.now = 5000;
    far.c.Behave();
    far.Frame(10000);
    EXPECT_EQ(far.c.subCellX, 127);
    EXPECT_EQ(far.c.stepPhaseX, 2);
    EXPECT_EQ(far.c.walkClock, 5000u + 9996u);
    EXPECT_EQ(Holders(*far.map, &far.c), (std::vector<CellXY>{{63, 50}}));
}

TEST(Walk, AWalkToWhereTheFigureStandsEndsOnItsFirstUnit) {
    Walker w(30, 30, 2);
    w.c.PushOrder(kOrderWalk, 61, 61);
    w.c.PushOrder(kOrderWait, 0, 0);
    w.Frame(12);
    EXPECT_EQ(w.c.orderCount, 1);
    EXPECT_EQ(w.c.orders[0].kind, kOrderWait);
    EXPECT_EQ(w.c.orders[0].started, 0);
    EXPECT_EQ((CellXY{w.c.x, w.c.y}), (CellXY{64, -64}));
    EXPECT_EQ(w.c.direction, kNoDirection);
}

TEST(Walk, AFigureBoxedInIsPutOnTheCentreCellOrInItsTargetsRowOrColumnHeadsStraightOut) {
    struct Case {
        u16 targetX, targetY;
        bool moved;        // put on the centre cell
        CellXY firstStep;  // else the sub-cell it steps into first
    } cases[] = {{40, 40, true, {}},
                 {30, 40, false, {30, 31}},
                 {40, 30, false, {31, 30}},
                 {20, 30, false, {29, 30}},
                 {30, 22, false, {30, 29}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.targetX << ", " << k.targetY);
        Walker w(15, 15, 0);
        Wall(*w.map, 30, 30);
        w.c.selected = 1;
        w.map->AddOccupant(15, 15, &w.c.marker);
        w.c.PushOrder(kOrderWalk, k.targetX, k.targetY);
        w.Frame(12);
        const CellXY cell = k.moved ? CellXY{80, 80} : CellXY{15, 15};
        const CellXY sub = k.moved ? CellXY{160, 160} : k.firstStep;
        EXPECT_EQ((CellXY{w.c.subCellX, w.c.subCellY}), sub);
        EXPECT_EQ(Holders(*w.map, &w.c), std::vector<CellXY>{cell});
        EXPECT_EQ(Holders(*w.map, &w.c.marker), std::vector<CellXY>{cell});
        if (!k.moved) {
            // Out of the wall it walks on as anywhere and arrives.
            for (int frame = 0; frame < 1000 && w.c.orderCount; ++frame) w.Frame(12);
            EXPECT_EQ(w.c.orderCount, 0);
            EXPECT_EQ((CellXY{w.c.subCellX, w.c.subCellY}), (CellXY{k.targetX, k.targetY}));
            continue;
        }
        EXPECT_EQ((CellXY{w.c.x, w.c.y}), (CellXY{-64, -64}));
        EXPECT_EQ(w.c.walkClock, 0u);
        EXPECT_EQ(w.c.direction, kNoDirection);
        EXPECT_EQ((CellXY{w.c.walkTargetX, w.c.walkTargetY}), (CellXY{k.targetX, k.targetY}));
        // And it walks on from there.
        w.Frame(12);
        EXPECT_EQ(w.c.subCellX, 159);
    }
}

TEST(Walk, ATargetNoWayLeadsToIsGivenUpAndAFigureShutInGoesBackToTheCentre) {
    // The sub-cells at distance 2 round (cx, cy) walled: nothing leads in or out of the ring.
    const auto ring = [](OfficeMap& m, i32 cx, i32 cy) {
        for (i32 x = cx - 2; x <= cx + 2; ++x)
            for (i32 y = cy - 2; y <= cy + 2; ++y)
                if (x == cx - 2 || x == cx + 2 || y == cy - 2 || y == cy + 2) Wall(m, x, y);
    };
    struct Case {
        const char* what;
        bool shutInFigure;  // else the target is walled in, once the walk is under way
        u8 behind;          // the order queued after the walk
        CellXY end;         // where the figure stands at the end
        u8 kind;            // its order then
    } cases[] = {
        {"the target walled in, nothing after: it waits", false, kOrderNone, {}, kOrderWait},
        {"the target walled in, a use after: it waits without work",
         false,
         kOrderUse,
         {},
         kOrderWait},
        {"the target walled in, a walk after: that one goes on",
         false,
         kOrderWalk,
         {40, 20},
         kOrderNone},
        {"the figure shut in: put on the centre cell, it arrives",
         true,
         kOrderNone,
         {30, 20},
         kOrderNone},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Walker w(5, 10, 0);
        if (k.shutInFigure) ring(*w.map, 10, 20);
        w.c.PushOrder(kOrderWalk, 30, 20);
        if (k.behind == kOrderWalk) w.c.PushOrder(kOrderWalk, 40, 20);
        else if (k.behind != kOrderNone) w.c.PushOrder(k.behind, 0, 0);
        w.Frame(12);
        if (k.shutInFigure) {
            EXPECT_EQ((CellXY{w.c.subCellX, w.c.subCellY}), (CellXY{160, 160}));
            EXPECT_EQ(Holders(*w.map, &w.c), (std::vector<CellXY>{{80, 80}}));
        } else {
            // Five sub-cells on, walls go up round the target: the walk looks again.
            for (int frame = 0; frame < 200 && w.c.subCellX < 15; ++frame) w.Frame(12);
            ring(*w.map, 30, 20);
            w.Frame(400);
            EXPECT_LT(w.c.subCellX, 28);
        }
        for (int frame = 0; frame < 2000 && w.c.HasOrder(kOrderWalk); ++frame) w.Frame(96);
        const auto kind = w.c.HasOrder(kOrderNone)
                              ? static_cast<decltype(k.kind)>(kOrderNone)
                              : static_cast<decltype(k.kind)>(w.c.orders[0].kind);
        EXPECT_EQ(kind, k.kind);
        EXPECT_EQ(w.c.orderCount, k.kind == kOrderNone ? 0 : 1);
        EXPECT_EQ(w.c.workplace, nullptr);
        if (k.kind == kOrderNone) {
            EXPECT_EQ((CellXY{w.c.subCellX, w.c.subCellY}), k.end);
        }
    }
}

TEST(Walk, OneSteppingThroughWallsAlongItsTargetsRowStopsAtTheEdgeOfTheGrid) {
    // Row 50 walled everywhere, only the exits toward x + 1 open, which lead to the target: the
    // figure heads away from it and the reverse is barred, so it steps on through the blocked
    // sub-cells.
    Walker w(2, 25, 1);
    w.map->walk.BlockAll();
    for (i32 x = 0; x < 200; ++x) w.map->walk.OpenExit(x, 50, kExitXPlus);
    w.c.direction = kDirXMinus;
    w.c.PushOrder(kOrderWalk, 200, 50);
    std::vector<i32> columns;
    for (int frame = 0; frame < 400 && w.c.subCellX != 160; ++frame) {
        w.Frame(12);
        ASSERT_TRUE(WalkGrid::Inside(w.c.subCellX, w.c.subCellY));
        ASSERT_TRUE(OfficeMap::InMap(w.c.cellX, w.c.cellY));
        ASSERT_EQ(Holders(*w.map, &w.c).size(), 1u);
        if (columns.empty() || columns.back() != w.c.subCellX) columns.push_back(w.c.subCellX);
    }
    EXPECT_EQ(columns, (std::vector<i32>{4, 3, 2, 1, 0, 160}));
    EXPECT_EQ(w.c.orderCount, 1);

    // Nor is a walk to a target off the grid queued.
    Walker off(2, 2, 0);
    off.c.PushOrder(kOrderWalk, 260, 4);
    off.c.PushOrder(kOrderWalk, 4, 65535);
    EXPECT_EQ(off.c.orderCount, 0);
}

}  // namespace
