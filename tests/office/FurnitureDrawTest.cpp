// The furniture drawn from the generated art, entered into a map by hand as the rooms place it:
// an item facing each way with its chair and its highlight, the office desk idle and working,
// and an open-space desk of each kind with three seats and its stock, for two product lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "OfficeFixture.h"
#include "office/Desk.h"
#include "office/OfficeMap.h"
#include "shell/Display.h"
#include "sim/core/Game.h"
#include "ui/ClipRegion.h"

namespace {

using namespace office_fixture;

void Fill(Surface& s, u16 colour) {
    for (int y = 0; y < s.BitsHeight(); ++y)
        for (u32 x = 0; x < s.BitsPitch() / 2; ++x) s.Row(y)[x] = colour;
}

// A map of plain floor, viewed so that cell centres lie at (128 s + dx, 64 d + 152 + dy) for
// screen column s and row d of the same parity.
class FurnitureDraw : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.Launch());
        map = std::make_unique<OfficeMap>();
    }
    void TearDown() override { g_clipRect = kInitialClipRect; }

    void LoadArt(i32 line) {
        Surface& back = g_display.backBuffer;
        LoadOfficeBanks(&back);
        LoadDeskAnimationBanks(&back);
        LoadDeskBanks(&back, line);
    }
    // dx in -256..256, dy in -88..40.
    void View(i32 dx, i32 dy) {
        map->viewCellX = kVx + 1, map->viewCellY = kVy - 1;
        map->viewPixelX = -dx, map->viewPixelY = 40 - dy;
        // The pixel offset stays in 0..256: a step back to cell (x - 1, y - 1) is 256 pixels.
        if (map->viewPixelX < 0) map->viewPixelX += 256, --map->viewCellX, --map->viewCellY;
        for (i32 cx = kVx - 10; cx < kVx + 10; ++cx)
            for (i32 cy = kVy - 10; cy < kVy + 14; ++cy)
                map->SetFloor(cx, cy, &ArtBank(kArtFloor0), (cx + cy) % 2 ? 1 : 4);
    }
    static std::pair<u8, u8> At(i32 s, i32 d) {
        return {static_cast<u8>(kVx + (s - d) / 2), static_cast<u8>(kVy + (s + d) / 2)};
    }
    ::testing::AssertionResult Matches(const std::string& golden) {
        Surface& back = g_display.backBuffer;
        g_clipRect = ClipRegion{0, 0, 800, 568};
        Fill(back, 0x18C3);
        map->DrawFloor(back);
        map->DrawObjects(back);
        return h.MatchesGolden("office/" + golden);
    }

    static constexpr i32 kVx = 80, kVy = 74;
    harness::GameHarness h;
    DataDirs dirs{SampleData(), ""};
    std::unique_ptr<OfficeMap> map;
};

class FurnitureLines : public FurnitureDraw,
                       public testing::WithParamInterface<std::pair<i32, const char*>> {};

// Items as the item rooms place them (the item, then the chair of its direction), each
// highlighted in the cell its click names; the office desk idle (product not ready) and
// working (ready), as its room enters it.
TEST_P(FurnitureLines, ItemsOfEachDirectionAndTheOfficeDesk) {
    const auto [line, golden] = GetParam();
    LoadArt(line);
    View(0, -24);
    OfficeItem items[4];
    const std::pair<i32, i32> itemAt[4] = {{1, 3}, {3, 1}, {5, 3}, {3, 5}};
    const u8 frames[4] = {0, 13, 2, 7};  // stations, one of them lit, and a preset item
    for (int k = 0; k < 4; ++k) {
        OfficeItem& item = items[k];
        const u8 direction = static_cast<u8>(k + 1);
        const auto [cx, cy] = At(itemAt[k].first, itemAt[k].second);
        item.cellX = cx, item.cellY = cy;
        item.SetDirection(direction);
        item.frame = frames[k];
        item.x = direction % 2 ? 0 : 64;
        item.y = direction % 2 ? -128 : -160;
        map->AddOccupant(cx, cy, &item);
        map->AddOccupant(cx, cy, &g_chairSprites[direction - 1]);
        item.PrepareEvent(0);
        map->AddOccupant(item.event.kind / 2, item.event.data / 2, &item.highlight);
    }
    Desk desks[2];
    const std::pair<i32, i32> deskAt[2] = {{1, 5}, {5, 5}};
    for (int k = 0; k < 2; ++k) {
        Desk& d = desks[k];
        g_game.productReady = k;
        d.SetIdleAnimation();
        d.objectType = kTypeOfficeDesk;
        d.SetSeatState(g_game.productReady ? d.deskState : 6, 1);
        const auto [cx, cy] = At(deskAt[k].first, deskAt[k].second);
        map->AddOccupant(cx, cy, &d.seatSprites[0]);
    }
    g_game.productReady = 0;
    EXPECT_TRUE(Matches(golden));
}

INSTANTIATE_TEST_SUITE_P(Lines, FurnitureLines,
                         testing::Values(std::pair<i32, const char*>{0, "furniture_phone_line"},
                                         std::pair<i32, const char*>{1, "furniture_console_line"}));

// The open-space desks side by side, kind A working, kind B stopped; seat s stands s cells
// before the stock along y.
TEST_F(FurnitureDraw, OpenSpaceDesksOfBothKinds) {
    LoadArt(0);
    View(64, -24);
    Desk desks[2];
    const std::pair<i32, i32> seat3At[2] = {{1, 3}, {1, 1}};
    for (int k = 0; k < 2; ++k) {
        Desk& d = desks[k];
        d.objectType = k ? kTypeOpenSpaceDeskB : kTypeOpenSpaceDeskA;
        d.seatCount = 3;
        for (u32 s = 1; s <= 4; ++s)
            d.SeatSprite(s)->bank = &ArtBank(k ? (s == 1 ? kArtDeskG32 : kArtDeskG33)
                                               : (s == 1 ? kArtDeskG30 : kArtDeskG31));
        const auto [x, y] = At(seat3At[k].first, seat3At[k].second);
        map->AddOccupant(x, y + 3, &d.stock);
        for (u32 s = 1; s <= 3; ++s) {
            map->AddOccupant(x, y + 3 - s, d.SeatSprite(s));
            if (k == 0) d.SetSeatState(1, s);
        }
    }
    EXPECT_TRUE(Matches("open_space_desks"));
}

}  // namespace
