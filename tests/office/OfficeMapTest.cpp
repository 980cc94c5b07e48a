// The office map's bookkeeping: the projection and the cells a view visits, the occupant lists
// and their depth order, the walk grid's blocking, clearing, and scrolling within the bounds.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "OfficeFixture.h"
#include "office/OfficeMap.h"

namespace {

using namespace office_fixture;

std::unique_ptr<OfficeMap> NewMap() { return std::make_unique<OfficeMap>(); }

void SetView(OfficeMap& map, i32 cx, i32 cy, i32 px, i32 py) {
    map.viewCellX = cx, map.viewCellY = cy, map.viewPixelX = px, map.viewPixelY = py;
}

std::vector<ViewCell> Visible(const OfficeMap& map) {
    ViewCell cells[kViewCells];
    const int n = map.VisibleCells(cells);
    return std::vector<ViewCell>(cells, cells + n);
}

TEST(OfficeMap, StartsOpenWithTheViewOnCellFive) {
    auto map = NewMap();
    EXPECT_EQ(map->viewCellX, 5);
    EXPECT_EQ(map->viewCellY, 0);
    EXPECT_EQ(map->pickRequest, 0);
    EXPECT_EQ(map->building, nullptr);
    for (i32 sx : {0, 77, 259})
        for (i32 sy : {0, 130, 259})
            for (int e = 0; e < 4; ++e) EXPECT_EQ(map->walk.Exit(sx, sy, e), kOpenExits[e]);
    EXPECT_EQ(std::vector<u8>(kOpenExits, kOpenExits + 4), (std::vector<u8>{1, 3, 4, 2}));
    EXPECT_EQ(map->cells[129][0].floor.bank, nullptr);
    EXPECT_EQ(map->cells[0][129].occupantCount, 0);
}

TEST(OfficeMap, CellsProjectFromTheView) {
    auto map = NewMap();
    SetView(*map, 79, 75, 0, 100);
    // Cell x + 1 lies 128 right and 64 up, cell y + 1 128 right and 64 down.
    struct Case {
        i32 cx, cy, x, y;
    };
    for (const Case& c : {Case{80, 80, 640, 156}, Case{79, 75, -128, -100}, Case{81, 80, 768, 92},
                          Case{80, 81, 768, 220}, Case{78, 76, -128, 28}}) {
        EXPECT_EQ(map->CellScreenX(c.cx, c.cy), c.x) << c.cx << "," << c.cy;
        EXPECT_EQ(map->CellScreenY(c.cx, c.cy), c.y) << c.cx << "," << c.cy;
    }
}

TEST(OfficeMap, AViewVisitsEveryCellOnTheClipRegionBackToFront) {
    auto map = NewMap();
    // Views the game starts on and some between: every cell whose rectangle meets the 800 x
    // 568 region is drawn, and each before the cells in front of it.
    for (auto [px, py] :
         {std::pair{0, 100}, std::pair{0, 0}, std::pair{128, 64}, std::pair{64, 120}}) {
        SCOPED_TRACE(testing::Message() << px << "," << py);
        SetView(*map, 60, 60, px, py);
        const std::vector<ViewCell> seen = Visible(*map);
        EXPECT_LE(seen.size(), static_cast<size_t>(kViewCells));
        std::set<std::pair<i32, i32>> at;
        for (size_t i = 0; i < seen.size(); ++i) {
            const ViewCell& v = seen[i];
            EXPECT_EQ(v.x, map->CellScreenX(v.cx, v.cy));
            EXPECT_EQ(v.y, map->CellScreenY(v.cx, v.cy));
            EXPECT_GT(v.x, -256);
            // The cells in front of it (x - 1, y + 1) come later, and no cell comes twice.
            EXPECT_EQ(at.count({v.cx - 1, v.cy}) + at.count({v.cx, v.cy + 1}) +
                          at.count({v.cx, v.cy}),
                      0u)
                << "cell " << v.cx << "," << v.cy << " drawn over one in front of it";
            at.insert({v.cx, v.cy});
        }
        for (i32 cx = 40; cx < 80; ++cx)
            for (i32 cy = 40; cy < 80; ++cy) {
                const i32 x = map->CellScreenX(cx, cy), y = map->CellScreenY(cx, cy);
                const bool meets = x < 800 && x + 256 > 0 && y < 568 && y + 128 > 0;
                if (meets) {
                    EXPECT_TRUE(at.count({cx, cy})) << "cell " << cx << "," << cy << " missed";
                }
            }
    }
}

TEST(OfficeMap, CellsOffTheMapOrFarLeftAreSkipped) {
    auto map = NewMap();
    SetView(*map, 60, 60, 0, 0);
    const std::vector<ViewCell> inside = Visible(*map);
    // The same view on the map's corners: the cells that would lie off the map are left out,
    // the others are the same offsets in the same order.
    for (auto [vx, vy] : {std::pair{0, 0}, std::pair{127, 125}, std::pair{-3, 2}}) {
        SCOPED_TRACE(testing::Message() << vx << "," << vy);
        SetView(*map, vx, vy, 0, 0);
        std::vector<std::pair<i32, i32>> want, got;
        for (const ViewCell& v : inside) {
            const i32 cx = v.cx - 60 + vx, cy = v.cy - 60 + vy;
            if (OfficeMap::InMap(cx, cy)) want.push_back({cx, cy});
        }
        for (const ViewCell& v : Visible(*map)) got.push_back({v.cx, v.cy});
        EXPECT_EQ(got, want);
    }
    // Pixel x 256 moves every cell 256 left: those at -256 or less drop out.
    SetView(*map, 60, 60, 256, 0);
    for (const ViewCell& v : Visible(*map)) EXPECT_GT(v.x, -256);
    EXPECT_LT(Visible(*map).size(), inside.size());
}

TEST(OfficeMap, OccupantSlotsFillFreeOnesAndRefuseASeventh) {
    AnimatedSprite s[8];
    MapCell cell;
    for (int i = 0; i < 6; ++i) cell.AddOccupant(&s[i]);
    cell.AddOccupant(&s[6]);  // full: the count is checked before slot [count] is looked at
    EXPECT_EQ(cell.occupantCount, 6);
    EXPECT_FALSE(cell.HasOccupant(&s[6]));
    cell.RemoveOccupant(&s[1]);
    cell.RemoveOccupant(&s[7]);  // absent: nothing
    cell.RemoveOccupant(nullptr);
    EXPECT_EQ(cell.occupantCount, 5);
    cell.AddOccupant(&s[6]);
    EXPECT_EQ(cell.occupants[1], &s[6]);
    EXPECT_EQ(cell.occupantCount, 6);

    // A sprite entered twice leaves both slots, and the count drops by two.
    MapCell twice;
    twice.AddOccupant(&s[0]);
    twice.AddOccupant(&s[2]);
    twice.AddOccupant(&s[0]);
    twice.RemoveOccupant(&s[0]);
    EXPECT_EQ(twice.occupantCount, 1);
    EXPECT_FALSE(twice.HasOccupant(&s[0]));
    twice.ClearOccupants();
    EXPECT_EQ(twice.occupantCount, 0);
    EXPECT_FALSE(twice.HasOccupant(&s[2]));
}

TEST(OfficeMap, OccupantsSortByDepthWithTheRingFirstAndTheBubbleLast) {
    AnimatedSprite marker, bubble, front, back, level;
    marker.bank = &ArtBank(kArtSelection);
    marker.y = 500;
    bubble.bank = &ArtBank(kArtSmiley);
    bubble.y = -500;
    front.y = -10;
    back.y = -128;
    level.y = -10;
    MapCell cell;
    for (AnimatedSprite* s : {&bubble, &front, &marker, &back, &level}) cell.AddOccupant(s);
    cell.RemoveOccupant(&back);
    cell.AddOccupant(&back);
    cell.SortOccupants();
    EXPECT_EQ(cell.needsSorting, 0);
    const std::vector<AnimatedSprite*> order(cell.occupants, cell.occupants + 6);
    // Equal depths keep their slot order.
    EXPECT_EQ(order,
              (std::vector<AnimatedSprite*>{&marker, &back, &front, &level, &bubble, nullptr}));
    // Sorting is done only when the list changed.
    front.y = -300;
    cell.SortOccupants();
    EXPECT_EQ(cell.occupants[2], &front);
}

// Whether sub-cell (sx, sy) lies in cell (cx, cy).
bool InTile(i32 sx, i32 sy, i32 cx, i32 cy) {
    return sx / 2 == cx && sy / 2 == cy && sx >= 0 && sy >= 0;
}

TEST(OfficeMap, BlockTileClosesTheCellAndTheWaysIntoIt) {
    struct Case {
        i32 cx, cy;
        int closed;
    };
    // An edge cell has no neighbours beyond the grid; a cell off the map changes nothing.
    for (const Case& c : {Case{5, 7, 24}, Case{0, 0, 20}, Case{129, 129, 20}, Case{0, 129, 20},
                          Case{129, 0, 20}, Case{-1, 5, 0}, Case{130, 5, 0}, Case{5, 130, 0}}) {
        SCOPED_TRACE(testing::Message() << c.cx << "," << c.cy);
        auto map = NewMap();
        map->BlockTile(c.cx, c.cy);
        int closed = 0;
        static const int kStep[4][2] = {{1, 0}, {0, 1}, {0, -1}, {-1, 0}};
        for (i32 sx = 0; sx < kWalkSize; ++sx)
            for (i32 sy = 0; sy < kWalkSize; ++sy)
                for (int e = 0; e < 4; ++e) {
                    const bool blocked = map->walk.Exit(sx, sy, e) == kExitBlocked;
                    closed += blocked;
                    // Blocked exactly: the tile's own exits and the moves that end in it.
                    const bool want = OfficeMap::InMap(c.cx, c.cy) &&
                                      (InTile(sx, sy, c.cx, c.cy) ||
                                       InTile(sx + kStep[e][0], sy + kStep[e][1], c.cx, c.cy));
                    if (blocked != want)
                        ADD_FAILURE() << "sub-cell " << sx << "," << sy << " exit " << e;
                }
        EXPECT_EQ(closed, c.closed);
    }
    auto map = NewMap();
    map->walk.CloseExit(-1, 0, kExitXPlus);
    map->walk.BlockSubCell(260, 3);
    EXPECT_EQ(map->walk.Exit(-1, 0, kExitXPlus), kExitBlocked);
    EXPECT_TRUE(map->walk.IsBlocked(0, 260));
    EXPECT_FALSE(map->walk.IsBlocked(259, 259));
}

TEST(OfficeMap, ClearKeepsTheOccupantsAndClearAllKeepsTheBounds) {
    LoadArtSet(kArtMursExt, nullptr);  // any bank will do: only its address is kept
    AnimatedSprite figure;
    SpriteBank wall;
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all ? "ClearAll" : "Clear");
        auto map = NewMap();
        map->AddOccupant(80, 80, &figure);
        map->SetLeftWall(80, 80, &wall, 3);
        map->SetRightWall(0, 129, &wall, 1);
        map->SetFloor(3, 3, &wall, 2);
        map->boundMinX = 70, map->boundMinY = 71, map->boundMaxX = 90, map->boundMaxY = 91;
        all ? map->ClearAll() : map->Clear();
        EXPECT_EQ(map->cells[80][80].HasOccupant(&figure), !all);
        for (auto [cx, cy] : {std::pair{80, 80}, std::pair{0, 129}, std::pair{3, 3}}) {
            const MapCell& c = map->cells[cx][cy];
            EXPECT_EQ(c.floor.bank, &ArtBank(kArtMursExt));
            EXPECT_EQ(c.floor.frame, 4);
            EXPECT_EQ(c.leftWall.bank, nullptr);
            EXPECT_EQ(c.rightWall.bank, nullptr);
        }
        for (i32 s : {0, 131, 259}) EXPECT_TRUE(map->walk.IsBlocked(s, 259 - s));
        const std::vector<i32> bounds{map->boundMinX, map->boundMinY, map->boundMaxX,
                                      map->boundMaxY};
        EXPECT_EQ(bounds,
                  all ? (std::vector<i32>{70, 71, 90, 91}) : (std::vector<i32>{600, 600, 0, 0}));
    }
    ReleaseArtSet(kArtMursExt);
}

TEST(OfficeMap, WritesOffTheMapAreIgnored) {
    auto map = NewMap();
    AnimatedSprite s;
    SpriteBank bank;
    for (auto [cx, cy] :
         {std::pair{-1, 0}, std::pair{130, 4}, std::pair{4, 130}, std::pair{-9000, 9000}}) {
        EXPECT_EQ(map->CellAt(cx, cy), nullptr);
        map->SetFloor(cx, cy, &bank, 1);
        map->SetLeftWall(cx, cy, &bank, 1);
        map->SetRightWall(cx, cy, &bank, 1);
        map->AddOccupant(cx, cy, &s);
        map->RemoveOccupant(cx, cy, &s);
    }
    map->AddOccupant(129, 129, &s);
    EXPECT_TRUE(map->CellAt(129, 129)->HasOccupant(&s));
}

TEST(OfficeMap, ScrollStaysInTheBoundsAndMovesTheViewCell) {
    struct Case {
        const char* what;
        i32 px, py, dx, dy;
        i32 wantPositionX, wantPositionY;
        i32 wantPixelX, wantPixelY, wantCellDx, wantCellDy;
    };
    // Bounds 70..90 in x (17920..23040 pixels) and 75..85 in y (9600..10880); the view starts
    // at cell (80, 80), positions (20000, 10000).
    const Case cases[] = {
        {"right stops one short", 10, 0, 5000, 0, 23039, 10000, 233, 0, 11, 11},
        {"right up to the bound", 0, 0, 3040, 0, 23040, 10000, 224, 0, 11, 11},
        {"left stops at the bound", 10, 0, -5000, 0, 17920, 10000, 234, 0, -9, -9},
        {"y stops at the upper bound", 0, 10, 0, -2000, 20000, 10880, 0, 26, 7, -7},
        {"y stops at the lower bound", 0, 10, 0, 2000, 20000, 9600, 0, 26, -3, 3},
        {"256 stays", 0, 0, 256, 0, 20256, 10000, 256, 0, 0, 0},
        {"128 stays", 0, 0, 0, 128, 20000, 9872, 0, 128, 0, 0},
        {"past 256", 0, 0, 257, 0, 20257, 10000, 1, 0, 1, 1},
        {"below 0 in x", 0, 0, -1, 0, 19999, 10000, 255, 0, -1, -1},
        {"below 0 in y", 0, 0, 0, -1, 20000, 10001, 0, 127, 1, -1},
        {"past 128", 0, 0, 0, 129, 20000, 9871, 0, 1, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto map = NewMap();
        map->boundMinX = 70, map->boundMaxX = 90, map->boundMinY = 75, map->boundMaxY = 85;
        SetView(*map, 80, 80, c.px, c.py);
        map->viewPositionX = 20000, map->viewPositionY = 10000;
        map->Scroll(c.dx, c.dy);
        EXPECT_EQ(map->viewPositionX, c.wantPositionX);
        EXPECT_EQ(map->viewPositionY, c.wantPositionY);
        EXPECT_EQ(map->viewPixelX, c.wantPixelX);
        EXPECT_EQ(map->viewPixelY, c.wantPixelY);
        EXPECT_EQ(map->viewCellX - 80, c.wantCellDx);
        EXPECT_EQ(map->viewCellY - 80, c.wantCellDy);
    }
}

}  // namespace
