// Rooms: how a building links them, their footprints and scroll bounds, the wall decor, the
// growth table, what the floor and wall stampers paint where rooms meet, and the central room's
// counter with the walk grid under it.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "RoomFixture.h"
#include "office/BuildingSpot.h"

namespace {

using namespace room_fixture;

TEST(Rooms, LinkingGivesEachLayoutItsTypesAndNeighbours) {
    struct Case {
        i32 layout;
        u16 types[4];
        int neighbours[4][4];  // room index per slot, -1 for none
    };
    // Links are mutual: slot s of one room answers slot (s + 2) % 4 of the other. Room 0 has room
    // 2 in slot 1, and room 2 has room 0 in slot 3. Layout 5 breaks this, as its empty rooms 1 and
    // 3 are pointed at but point to nothing.
    constexpr int kStyled[4][4] = {{-1, 2, 1, -1}, {0, 3, -1, -1}, {-1, -1, 3, 0}, {2, -1, -1, 1}};
    const Case cases[] = {
        {2, {4, 2, 3, 1}, {}},
        {3, {4, 6, 8, 7}, {}},
        {4, {4, 9, 10, 11}, {}},
        {5, {4, 0, 12, 0}, {{-1, 2, 1, -1}, {-1, -1, -1, -1}, {-1, -1, 3, 0}, {-1, -1, -1, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        auto b = std::make_unique<Building>();
        // A size set beforehand shows both effects of linking: rooms with a type keep 9 x 9, empty
        // ones are reset to 0.
        for (Room& r : b->rooms) r.width = r.height = 9;
        b->LinkRooms(c.layout);
        EXPECT_EQ(b->roomCount, 4);
        for (int k = 0; k < 4; ++k) {
            const Room& r = b->rooms[k];
            EXPECT_EQ(r.type, c.types[k]) << "room " << k;
            // An empty room has no size.
            EXPECT_EQ(r.width, c.types[k] ? 9 : 0) << "room " << k;
            for (int s = 0; s < 4; ++s) {
                const int want = c.layout == 5 ? c.neighbours[k][s] : kStyled[k][s];
                EXPECT_EQ(r.neighbours[s], want < 0 ? nullptr : &b->rooms[want])
                    << "room " << k << " slot " << s;
            }
        }
    }
    auto b = std::make_unique<Building>();
    // Only layouts 2 to 5 are linked above; these values around them must leave the new building
    // without rooms.
    for (const i32 layout : {1, 6, -2}) b->LinkRooms(layout);
    EXPECT_EQ(b->roomCount, 0);
    EXPECT_EQ(b->rooms[0].type, kRoomEmpty);
}

// Rooms are laid out around cell (80, 80), and a footprint's far corner is exclusive. Depending on
// its type a room ends at 80 or starts there on each axis: type 2 of 6 x 7 covers 74 to 80 by 73
// to 80, type 3 of 5 x 5 covers 80 to 85 on both.
TEST(Rooms, FootprintsAndBoundsByWhereTheRoomLies) {
    struct Case {
        std::vector<u16> types;
        u16 w, h;
        bool hasFootprint;
        i32 x0, y0, x1, y1;
        bool bounds;
        i32 a, b, d, e;
    };
    // Bounds equal the footprint for the types that lie on the same side of 80 on both axes, apart
    // from the open space. For the others they are mirrored about 80: type 4 of 4 x 5 has the
    // footprint 80 to 84 by 75 to 80, but bounds of 76 to 80 by 80 to 85.
    const Case cases[] = {
        {{4}, 4, 5, true, 80, 75, 84, 80, true, 76, 80, 80, 85},
        {{2, 6, 9}, 6, 7, true, 74, 73, 80, 80, true, 74, 73, 80, 80},
        {{1, 7, 11}, 6, 6, true, 74, 80, 80, 86, true, 80, 74, 86, 80},
        {{3, 8, 10}, 5, 5, true, 80, 80, 85, 85, true, 80, 80, 85, 85},
        // The open space's lower bound is fixed until two desks stand in it.
        {{12}, 5, 8, true, 80, 80, 85, 88, true, 80, 80, 85, 86},
        {{0}, 5, 5, false, -1, -1, -1, -1, false, 0, 0, 0, 0},
        {{2, 1, 4}, 0, 7, true, 80, 73, 80, 80, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
        for (const u16 type : c.types) {
            SCOPED_TRACE(testing::Message() << "type " << type << " " << c.w << " x " << c.h);
            Room r;
            r.type = type, r.width = c.w, r.height = c.h;
            // Filled with -1 so that the empty type, which has no footprint, can be seen to leave
            // the outputs untouched.
            i32 x0 = -1, y0 = -1, x1 = -1, y1 = -1;
            ASSERT_EQ(r.GetFootprint(x0, y0, x1, y1), c.hasFootprint);
            // A room of zero width still reports a footprint, but one without extent, and it has
            // no bounds. Only the extent is compared then.
            if (c.w)
                EXPECT_EQ((std::vector<i32>{x0, y0, x1, y1}),
                          (std::vector<i32>{c.x0, c.y0, c.x1, c.y1}));
            else EXPECT_EQ(x1 - x0, 0);
            i32 a = 0, b = 0, d = 0, e = 0;
            EXPECT_EQ(r.GetBounds(a, b, d, e), c.bounds);
            if (c.bounds) {
                EXPECT_EQ((std::vector<i32>{a, b, d, e}), (std::vector<i32>{c.a, c.b, c.d, c.e}));
            }
        }
    // Width 11 is what three desks need. With them placed the lower bound is 89, one beyond the
    // footprint's 88, instead of the 86 of a room without desks.
    Room open;
    open.type = kRoomOpenSpace, open.width = 11, open.height = 8;
    open.LayoutFurniture();
    auto m = ClearedMap();
    for (u32 n = 0; n < 3; ++n) ASSERT_TRUE(open.PlaceOpenSpaceDesk(*m, n));
    i32 a, b, d, e;
    ASSERT_TRUE(open.GetBounds(a, b, d, e));
    EXPECT_EQ((std::vector<i32>{a, b, d, e}), (std::vector<i32>{80, 80, 91, 89}));
}

TEST(Rooms, DecorNeverHangsTwoPicturesSideBySide) {
    std::set<int> seen;
    int pictures = 0;
    for (u32 seed = 1; seed <= 300; ++seed) {
        SeedRandom(seed);
        Room r;
        // Non-zero beforehand, so that the zero sum below shows the positions being reset along
        // with the decor.
        r.mapPositionX = 7, r.mapPositionY = 9;
        r.RandomizeWallDecor();
        EXPECT_EQ(r.mapPositionX + r.mapPositionY, 0);
        // Row 2 goes on from the end of row 1.
        std::vector<u8> walk(r.decorRow1, r.decorRow1 + kDecorEntries);
        walk.insert(walk.end(), r.decorRow2, r.decorRow2 + kDecorEntries);
        for (size_t i = 0; i < walk.size(); ++i) {
            seen.insert(walk[i]);
            pictures += walk[i] != 0;
            ASSERT_LE(walk[i], 5);
            if (i > 0) {
                ASSERT_FALSE(walk[i] && walk[i - 1]) << "seed " << seed << " entry " << i;
            }
        }
        // The accessors return 0, no picture, for an index one past the end and for a negative
        // one.
        EXPECT_EQ(r.DecorRow1(kDecorEntries), 0);
        EXPECT_EQ(r.DecorRow2(-1), 0);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5}));
    // About 6 in 10 free entries get one: some 37 % of all entries.
    EXPECT_GT(pictures, 300 * 40 * 30 / 100);
    EXPECT_LT(pictures, 300 * 40 * 45 / 100);
}

// The argument is the slot's index, not a number of desks, so 0 already gives the size for one
// desk. The last index accepted depends on the type: 27 for types 1, 7 and 11, 28 for type 3, and
// 29 for types 2, 6, 8, 9 and 10.
TEST(Rooms, GrowthFollowsTheHighestUsedSlot) {
    struct Case {
        std::vector<u16> types;
        i32 n;
        u16 w, h;  // 0 x 0: unchanged
    };
    // The open space grows by three cells a slot in width only: slot 0 gives 5 and slot 14 gives 3
    // * 14 + 5 = 47. Types 4 and 0 never grow here, and 30 and -1 are outside the range.
    const Case cases[] = {
        {{1, 7, 11}, 0, 5, 4},  {{1, 7, 11}, 3, 6, 6},  {{1, 7, 11}, 27, 12, 12},
        {{1, 7, 11}, 28, 0, 0}, {{1, 7, 11}, 29, 0, 0}, {{2, 6, 9}, 0, 5, 6},
        {{2, 6, 9}, 1, 5, 7},   {{2, 6, 9}, 11, 7, 11}, {{2, 6, 9}, 29, 10, 15},
        {{8, 10}, 2, 5, 6},     {{8, 10}, 15, 8, 10},   {{8, 10}, 29, 10, 14},
        {{3}, 8, 9, 9},         {{3}, 24, 13, 13},      {{3}, 28, 13, 15},
        {{3}, 29, 0, 0},        {{12}, 0, 5, 8},        {{12}, 14, 47, 8},
        {{4, 0}, 5, 0, 0},      {{2, 3, 12}, 30, 0, 0}, {{2, 3, 12}, -1, 0, 0},
    };
    for (const Case& c : cases)
        for (const u16 type : c.types) {
            SCOPED_TRACE(testing::Message() << "type " << type << " n " << c.n);
            Room r;
            // A size that no expected row contains, so a refused resize can be told from one that
            // happens to set the same values.
            r.type = type, r.width = 33, r.height = 44;
            const i32 result = r.ResizeForCount(c.n);
            EXPECT_EQ(result != 0, c.w != 0);
            EXPECT_EQ(r.width, c.w ? c.w : 33);
            EXPECT_EQ(r.height, c.w ? c.h : 44);
        }
}

// The cells where rooms meet, for the scenes below (sizes of rooms 0..3).
struct Painted {
    i32 x, y;
    CellLook look;
};

// Checks only the cells listed. EXPECT is used instead of ASSERT, so one run reports all the cells
// that differ, each with its position.
void ExpectCells(const OfficeMap& m, const std::vector<Painted>& cells) {
    for (const Painted& p : cells)
        EXPECT_EQ(Look(m, p.x, p.y), p.look) << "cell " << p.x << "," << p.y;
}

TEST(Rooms, AWestSouthRoomMeetsItsEastSouthNeighbour) {
    struct Case {
        const char* what;
        i32 layout;
        Sizes sizes;
        std::vector<Painted> cells;
    };
    // Sizes hold the four widths, then the four heights. Column 79 is the west-south room's last,
    // and its neighbour starts at 80. In the first case the room ends at row 86 and the neighbour
    // at 85, so the corner lands on 79,86. With a height of 8 it ends at 88: corners at rows 86
    // and 88, with wall on 87 between them.
    const Case cases[] = {
        {"type 1 of 6 x 6 beside 5 x 5: one row lower, a short corner",
         2,
         {{4, 6, 5, 6}, {5, 7, 5, 6}},
         {{79, 84, {"moquette 1", "", "", false}},
          {79, 85, {"moquette 4", "", "", true}},
          {79, 86, {"MursExt 0", "", "MursExt 10", true}}}},
        {"type 7 the same with the style-2 corner",
         3,
         {{4, 6, 5, 6}, {5, 7, 5, 6}},
         {{79, 86, {"MursExt 0", "", "MursExt 22", true}}}},
        {"type 7 two rows lower: a wall between two corners",
         3,
         {{4, 6, 5, 6}, {5, 7, 5, 8}},
         {{79, 84, {"moquette 1", "", "", false}},
          {79, 85, {"moquette 4", "", "", false}},
          {79, 86, {"moquette 2", "", "MursExt 20", true}},
          {79, 87, {"moquette 2", "", "Walld2 0", true}},
          {79, 88, {"MursExt 0", "", "MursExt 18", true}}}},
        {"type 11 of 5 x 4 beside 5 x 5: ending above it",
         4,
         {{4, 5, 5, 5}, {5, 7, 5, 4}},
         {{79, 84, {"moquette 1", "", "", true}},
          {78, 84, {"MursExt 1", "", "", true}},
          {77, 84, {"MursExt 0", "", "", false}}}},
        {"type 1 ending with it: only the last row's carpet",
         2,
         {{4, 6, 5, 6}, {5, 7, 5, 5}},
         {{79, 84, {"moquette 1", "", "", true}},
          {79, 85, {"MursExt 0", "", "", false}},
          {78, 85, {"MursExt 0", "", "", false}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rooms must be linked and sized before anything is stamped, because what belongs in the
        // shared cells depends on both rooms' sizes.
        auto b = LinkedBuilding(c.layout, c.sizes);
        auto m = ClearedMap();
        StampAll(*b, *m);
        ExpectCells(*m, c.cells);
    }
}

TEST(Rooms, EastSouthRoomsAndTheCentralRoomMeet) {
    struct Case {
        const char* what;
        Sizes sizes;
        std::vector<Painted> cells;
    };
    // The central room covers x 80 to 83. An east-south room 5 wide sticks out by column 84, which
    // therefore gets the wall on row 79. In the third case the west-south room ends at row 84 and
    // the east-south one at 88, leaving rows 84 to 87 beside it to be closed.
    const Case cases[] = {
        // Row 79 east of the central room: its wall runs on to the room's far corner.
        {"wider than the central room",
         {{4, 6, 5, 6}, {5, 7, 5, 6}},
         {{84, 79, {"moquette 3", "Wallg 2", "Walld 4", true}},
          {83, 79, {"moquette 0", "", "", false}},
          {85, 79, {"MursExt 4", "", "", true}}}},
        // Ending at the central room's x: nothing on row 79, and the central room's door.
        {"as wide as the central room",
         {{4, 6, 4, 6}, {5, 7, 5, 6}},
         {{84, 79, {"MursExt 4", "", "", true}}, {83, 79, {"moquette 2", "", "Walld 3", true}}}},
        // Below its west-south neighbour: the gap between them walled.
        {"lower than its west-south neighbour",
         {{4, 6, 5, 6}, {5, 7, 8, 4}},
         {{78, 88, {"MursExt 3", "", "", true}},
          {79, 88, {"MursExt 0", "", "", true}},
          {78, 86, {"MursExt 2", "", "", true}},
          {79, 86, {"moquette 2", "", "", true}},
          {79, 87, {"moquette 1", "", "", true}}}},
        {"higher than it", {{4, 6, 5, 6}, {5, 7, 5, 8}}, {{80, 85, {"moquette 4", "", "", true}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto b = LinkedBuilding(2, c.sizes);
        // The three pictures set here all differ, so the number in a cell tells which room and row
        // it came from: 3 is the central room's door, 2 and 4 belong to the east-south room.
        b->rooms[0].decorRow1[0] = 3;  // the door's picture
        Room& east = b->rooms[2];
        east.decorRow2[0] = 2, east.decorRow1[1] = 4;
        auto m = ClearedMap();
        StampAll(*b, *m);
        ExpectCells(*m, c.cells);
    }
}

TEST(Rooms, AWestNorthRoomTallerThanTheCentralRoomWallsItsSide) {
    auto b = LinkedBuilding(2, {{4, 6, 5, 6}, {5, 7, 5, 6}});
    Room& west = b->rooms[1];
    // Entries 0 to 5 hold their own index, so a wall's picture number shows which entry was used:
    // column 74 takes entry 0, column 75 entry 1 and column 79 entry 5.
    for (u8 k = 0; k < 20; ++k) west.decorRow1[k] = west.decorRow2[k] = static_cast<u8>(k % 6);
    auto m = ClearedMap();
    StampAll(*b, *m);
    // The west-north room covers rows 73 to 79 and the central room starts at row 75. Only rows 73
    // and 74 rise above it, so the right wall in column 79 ends at row 74 and 79,75 is open.
    ExpectCells(*m, {
                        // Row y0 with its left walls, the exterior column and its corner.
                        {74, 73, {"moquette 0", "Wallg 0", "", true}},
                        {75, 73, {"moquette 0", "Wallg 1", "", true}},
                        {79, 73, {"moquette 3", "Wallg 5", "Walld 0", true}},
                        {73, 73, {"MursExt 2", "MursExt 5", "", true}},
                        {73, 79, {"MursExt 2", "", "", true}},
                        // The right wall down to the central room's first row.
                        {79, 74, {"moquette 2", "", "Walld 1", true}},
                        {79, 75, {"moquette 2", "", "", false}},
                        {79, 79, {"moquette 1", "", "", false}},
                        {74, 79, {"moquette 1", "", "", false}},
                        {76, 79, {"moquette 0", "", "", false}},
                        {76, 76, {"floor0 0", "", "", false}},
                    });
}

TEST(Rooms, TheCentralRoomHoldsTheCounterAndKeepsPeopleOffIt) {
    Room central;
    central.type = kRoomCentral, central.width = 4, central.height = 5;
    auto m = ClearedMap();
    central.StampFloor(*m);
    // The sprites are globals shared by all rooms. At this point they are only set up; they stand
    // in no cell of this map until PlaceCentralSprites.
    for (int k = 0; k < kCentralRoomSprites; ++k) {
        const AnimatedSprite& s = g_centralRoomSprites[k];
        EXPECT_EQ(s.bank, &ArtBank(kArtCafe0));
        EXPECT_EQ(s.frame, k);
        EXPECT_EQ(std::pair(s.x, s.y), std::pair(0, -125));
        EXPECT_EQ(s.event.id, kCounterClickedEvent);
    }
    ExpectCells(*m, {
                        {80, 75, {"floor0 4", "Wallg 0", "", false}},
                        {83, 78, {"floor0 4", "", "Walld 0", false}},
                        {81, 79, {"moquette 0", "", "", false}},
                        {81, 74, {"MursExt 4", "", "", true}},
                        {84, 79, {"MursExt 4", "", "", true}},
                    });

    central.PlaceCentralSprites(*m);
    // The sprite in each cell of the room by x and y offset; 7 and 8 stand in two cells each.
    const int at[4][5] = {{2, -1, 8, 7, -1},
                          {1, -1, 7, 8, -1},
                          {0, -1, -1, -1, -1},
                          {5, 3, 4, 6, -1}};
    for (i32 dx = 0; dx < 4; ++dx)
        for (i32 dy = 0; dy < 5; ++dy) {
            const MapCell& c = m->cells[80 + dx][75 + dy];
            const int want = at[dx][dy];
            EXPECT_EQ(c.occupantCount, want < 0 ? 0 : 1) << dx << "," << dy;
            if (want >= 0) {
                EXPECT_TRUE(c.HasOccupant(&g_centralRoomSprites[want])) << dx << "," << dy;
            }
        }
    // The event carries the sprite's place in sub-cells, two to a cell. Sprite 2 stands in cell
    // 80,75 and gives 160 and 150; sprite 1 in cell 81,75 gives 162 and 150.
    EXPECT_EQ(std::pair(g_centralRoomSprites[2].event.kind, g_centralRoomSprites[2].event.data),
              std::pair(160u, 150u));
    EXPECT_EQ(std::pair(g_centralRoomSprites[1].event.kind, g_centralRoomSprites[1].event.data),
              std::pair(162u, 150u));

    central.StampCentralWalkGrid(*m);
    const WalkGrid& g = m->walk;
    // The room's corner cell 80,75 in sub-cells. At two per cell the 4 x 5 room is 8 x 10
    // sub-cells, so offsets run to 7 in x and 9 in y.
    const i32 X = 160, Y = 150;
    for (i32 i = 0; i < 8; ++i) EXPECT_TRUE(g.IsBlocked(X + i, Y)) << i;
    for (i32 j = 1; j < 8; ++j) EXPECT_TRUE(g.IsBlocked(X + 7, Y + j)) << j;
    EXPECT_TRUE(g.IsBlocked(X + 3, Y + 4));
    struct Exit {
        i32 dx, dy;
        int exit;
    };
    // These sub-cells can be stood on but not left in the given direction. Offset 1,4 is closed
    // off from 1,3, from 0,4 and from 2,4, while the check after the loop keeps its own way
    // towards higher y open.
    for (const Exit& e : {Exit{0, 1, kExitYMinus}, Exit{6, 1, kExitXPlus}, Exit{6, 7, kExitXPlus},
                          Exit{2, 4, kExitXMinus}, Exit{4, 6, kExitXMinus}, Exit{2, 6, kExitXPlus},
                          Exit{1, 3, kExitYPlus}, Exit{3, 7, kExitYMinus}, Exit{0, 4, kExitXPlus}})
        EXPECT_FALSE(g.IsOpen(X + e.dx, Y + e.dy, e.exit))
            << e.dx << "," << e.dy << " exit " << e.exit;
    EXPECT_TRUE(g.IsOpen(X + 1, Y + 4, kExitYPlus));
    // Every standing spot stays where a person can step in and out.
    auto b = std::make_unique<Building>();
    // The spots are computed from the central room alone, so the building needs no linking first.
    // They and the walk grid are set by separate code, and a change to one that puts a spot on a
    // blocked sub-cell fails here.
    b->PlaceSpots(central);
    for (const BuildingSpot& s : b->spots)
        EXPECT_FALSE(g.IsBlocked(s.walkSubCellX, s.walkSubCellY))
            << s.walkSubCellX << "," << s.walkSubCellY;

    // Other rooms have no counter.
    Room office;
    office.type = kRoomOffice, office.width = 5, office.height = 5;
    auto other = ClearedMap();
    // A copy of the whole grid is compared, so a single changed sub-cell anywhere would show, not
    // just one near the room.
    const auto before = WalkBytes(*other);
    office.StampCentralWalkGrid(*other);
    office.PlaceCentralSprites(*other);
    EXPECT_EQ(WalkBytes(*other), before);
    EXPECT_EQ(other->cells[80][80].occupantCount, 0);
}

TEST(Rooms, SpotsStandAroundTheCounterByItsCorner) {
    Room central;
    central.type = kRoomCentral, central.width = 4, central.height = 5;
    auto b = std::make_unique<Building>();
    b->PlaceSpots(central);
    struct Spot {
        u32 cx, cy, sx, sy, pose, wait;
    };
    // For the first twelve spots the cell is the sub-cell halved: 161,151 gives 80,75. The last
    // six all share cell 81,79 wherever they stand, so for them the cell can't be derived from the
    // sub-cell: 164,154 would give 82,77.
    const Spot want[kBuildingSpots] = {
        {80, 75, 161, 151, 0, 5000}, {81, 75, 162, 151, 5, 2500}, {81, 75, 163, 151, 5, 2500},
        {82, 75, 164, 151, 5, 2500}, {82, 75, 165, 151, 5, 2500}, {83, 75, 166, 151, 0, 2000},
        {83, 76, 166, 152, 4, 2000}, {83, 76, 166, 153, 4, 2000}, {83, 77, 166, 154, 4, 2000},
        {83, 77, 166, 155, 4, 2000}, {83, 78, 166, 156, 4, 5000}, {83, 78, 166, 157, 4, 5000},
        {81, 79, 163, 153, 1, 5000}, {81, 79, 162, 153, 1, 5000}, {81, 79, 161, 153, 1, 5000},
        {81, 79, 164, 154, 0, 5000}, {81, 79, 164, 155, 0, 5000}, {81, 79, 164, 156, 0, 5000},
    };
    for (int i = 0; i < kBuildingSpots; ++i) {
        const BuildingSpot& s = b->spots[i];
        const Spot& w = want[i];
        // The six values are compared as one list, so a failure prints the whole spot rather than
        // a single number.
        EXPECT_EQ((std::vector<u32>{s.spotCellX, s.spotCellY, s.walkSubCellX, s.walkSubCellY,
                                    s.pose, s.wait}),
                  (std::vector<u32>{w.cx, w.cy, w.sx, w.sy, w.pose, w.wait}))
            << "spot " << i;
        EXPECT_EQ(s.objectType, kTypeStandingSpot);
        // Each spot points back to the building that placed it, so a Building must not be moved in
        // memory while its spots are in use.
        EXPECT_EQ(s.building, b.get());
        EXPECT_EQ(s.free, 1u);
    }
}

}  // namespace
