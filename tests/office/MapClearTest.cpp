// Clearing a map visits only the cells written since its last full clear: every cell must come
// out as a clear of the whole map leaves it, wherever and however it was written, and after a
// game has set up, furnished and walked its premises.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "harness/Harness.h"
#include "office/OfficeArt.h"
#include "office/OfficeMap.h"
#include "office/Premises.h"

namespace {

// The first cell that is not as Clear (occupants: as ClearAll) leaves it, or "" when all are.
std::string FirstUnclear(const OfficeMap& map, bool occupantsToo) {
    const SpriteBank* ground = &ArtBank(kArtMursExt);
    for (i32 x = 0; x < kMapCells; ++x)
        for (i32 y = 0; y < kMapCells; ++y) {
            const MapCell& c = map.cells[x][y];
            bool clear = c.floor.bank == ground && c.floor.frame == 4 && !c.leftWall.bank &&
                         !c.rightWall.bank;
            if (occupantsToo) {
                clear = clear && c.occupantCount == 0 && c.needsSorting == 0;
                for (const AnimatedSprite* s : c.occupants) clear = clear && !s;
            }
            if (!clear) return std::to_string(x) + "," + std::to_string(y);
        }
    for (i32 sx = 0; sx < kWalkSize; ++sx)
        for (i32 sy = 0; sy < kWalkSize; ++sy)
            if (!map.walk.IsBlocked(sx, sy))
                return "walk " + std::to_string(sx) + "," + std::to_string(sy);
    return "";
}

TEST(MapClear, EveryCellWrittenComesOutClearAndTheOthersStayClear) {
    LoadArtSet(kArtMursExt, nullptr);  // only its address is kept
    auto map = std::make_unique<OfficeMap>();
    SpriteBank bank;
    AnimatedSprite a, b;
    // A constructed map's floors have no ground: the first clear visits the whole map.
    map->ClearAll();
    EXPECT_EQ(FirstUnclear(*map, true), "");
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // The corners, and cells far apart, through each way of writing a cell.
        const i32 far = 129 - round * 40;
        map->SetFloor(0, 0, &bank, 1);
        map->SetLeftWall(far, 3, &bank, 2);
        map->SetRightWall(7, far, &bank, 3);
        map->AddOccupant(far, far, &a);
        map->CellAt(60 + round, 2)->AddOccupant(&b);
        map->CellAt(61, 128)->floor.frame = 9;
        map->walk.OpenSubCell(5, 250);
        map->Clear();
        // The layers are cleared everywhere, the occupants stay.
        EXPECT_EQ(FirstUnclear(*map, false), "");
        EXPECT_TRUE(map->cells[far][far].HasOccupant(&a));
        map->ClearAll();
        EXPECT_EQ(FirstUnclear(*map, true), "");
    }
    // Construct makes the floors empty again, so the next clear is a whole one again.
    map->Construct();
    map->ClearAll();
    EXPECT_EQ(FirstUnclear(*map, true), "");
    ReleaseArtSet(kArtMursExt);
}

TEST(MapClear, APlayedGamesPremisesClearWhole) {
    harness::GameHarness h;
    ASSERT_TRUE(h.Launch());
    h.StartGame(0, 2);
    // The premises laid out and furnished; figures at work and walking.
    h.RunFrames(300);
    ASSERT_NE(g_premisesMaps, nullptr);
    for (int k = 0; k < kPremisesCount; ++k) {
        SCOPED_TRACE(k);
        OfficeMap& m = g_premisesMaps[k];
        m.ClearAll();
        EXPECT_EQ(FirstUnclear(m, true), "");
    }
    // A new game lays them out on cleared maps as on constructed ones.
    h.StartGame(0, 2);
    h.RunFrames(2);
}

// Premises use a few of a map's cells: the far corners of a played game's maps were never built,
// so their memory was never written, and they read as clear cells all the same.
TEST(MapClear, APlayedGamesFarCellsAreNeverBuilt) {
    harness::GameHarness h;
    ASSERT_TRUE(h.Launch());
    h.StartGame(0, 2);
    h.RunFrames(30);
    ASSERT_NE(g_premisesMaps, nullptr);
    for (int k = 0; k < kPremisesCount; ++k) {
        SCOPED_TRACE(k);
        const OfficeMap& m = g_premisesMaps[k];
        int built = 0;
        for (i32 x = 0; x < kMapCells; ++x)
            for (i32 y = 0; y < kMapCells; y += MapCells::kRun) built += m.cells.Built(x, y);
        EXPECT_LT(built, kMapCells * kMapCells / MapCells::kRun / 4);
        for (const auto& [x, y] :
             {std::pair{0, 0}, std::pair{129, 129}, std::pair{0, 129}, std::pair{129, 0}}) {
            EXPECT_FALSE(m.cells.Built(x, y)) << x << "," << y;
            EXPECT_EQ(m.cells[x][y].floor.bank, &ArtBank(kArtMursExt));
            EXPECT_EQ(m.cells[x][y].occupantCount, 0);
        }
    }
}

}  // namespace
