// The walking staff drawn from the sample art on premises 1 as a new game lays it out: figures
// seated at the research stations, one at work at the test desk, two waiting at standing spots
// and one walking, one picked by a click through the harness's mouse and so selected, with its
// marker and bubble.
#include <gtest/gtest.h>

#include <vector>

#include "CharacterFixture.h"
#include "OfficeFixture.h"
#include "office/Building.h"
#include "office/CharacterPool.h"
#include "office/OfficeMap.h"
#include "office/Premises.h"
#include "office/Room.h"
#include "shell/Display.h"
#include "shell/InputDevices.h"
#include "sim/core/Game.h"
#include "sim/core/Random.h"
#include "sim/product/Component.h"
#include "sim/staff/Person.h"
#include "ui/ClipRegion.h"

namespace {

using namespace character_fixture;
using namespace office_fixture;

class StaffDraw : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.Launch());
        Surface& back = g_display.backBuffer;
        LoadOfficeBanks(&back);
        LoadDeskAnimationBanks(&back);
        LoadDeskBanks(&back, 0);
        g_game.productReady = 0;
        SeedRandom(2001);
        ResetOfficeFurniture();
        OfficeResetForNewGame();
        g_characterPool.ResetAll();
        g_componentAvailability.Reset();
        for (i32 p = 1; p <= 8; ++p) {
            g_persons[p].company = 1;
            g_persons[p].moodState = p % 5 - 2;
        }
    }
    void TearDown() override {
        for (Character& c : g_characterPool.characters)
            if (c.active) c.LeaveCell();
        g_characterPool.ResetAll();
        for (i32 p = 1; p <= 8; ++p) g_persons[p].company = 0;
        g_officeView = OfficeView{};
        g_clipRect = kInitialClipRect;
    }

    static OfficeMap& Map() { return g_premisesMaps[1]; }
    static Building& Premises() { return g_buildings[1]; }

    void Draw() {
        Surface& back = g_display.backBuffer;
        for (int y = 0; y < back.BitsHeight(); ++y)
            for (u32 x = 0; x < back.BitsPitch() / 2; ++x) back.Row(y)[x] = 0;
        g_clipRect = ClipRegion{0, 0, 800, 568};
        Map().DrawFloor(back);
        Map().DrawObjects(back);
    }
    // A figure sent to spot i with its walk and wait orders.
    static Character* AtSpot(u16 person, u32 i) {
        Character* c = g_characterPool.Allocate();
        BuildingSpot& s = Premises().spots[i];
        c->person = person;
        c->map = &Map();
        c->SetLook(static_cast<u8>(person % 8));
        c->PlaceAt(static_cast<u8>(s.walkSubCellX / 2), static_cast<u8>(s.walkSubCellY / 2), 0);
        c->EnterCell();
        c->PushOrder(kOrderWalk, s.walkSubCellX, s.walkSubCellY);
        c->PushOrder(kOrderWait, s.pose, 0);
        c->workplace = &s;
        c->seat = i;
        s.free = 0;
        s.user = c;
        return c;
    }

    harness::GameHarness h;
    DataDirs dirs{SampleData(), ""};
};

TEST_F(StaffDraw, FiguresSeatedAtSpotsAndWalkingOneSelectedByAClickThenTheTesterAtWork) {
    // The research room and the counter: stations 0, 1 and 3 taken, spots 12 and 14, one walking;
    // the tester at the test desk, the product ready for testing.
    Room& research = Premises().rooms[1];
    Character* seated[3];
    const u32 stations[3] = {0, 1, 3};
    for (int i = 0; i < 3; ++i)
        seated[i] = HireAt(static_cast<u16>(i + 1), research.items[stations[i]], 0, Map());
    HireAt(5, Premises().rooms[2].desks[0], 1, Map());
    AtSpot(6, 12);
    AtSpot(7, 14);
    Character* walker = g_characterPool.Allocate();
    walker->person = 8;
    walker->map = &Map();
    walker->SetLook(3);
    walker->PlaceAt(78, 75, 2);
    walker->EnterCell();
    walker->PushOrder(kOrderWalk, 161, 160);
    OfficeMap& m = Map();
    m.viewCellX = 79, m.viewCellY = 72, m.viewPixelX = 92, m.viewPixelY = 76;
    h.RunFrames(1);
    g_game.productReady = 1;
    g_testRoom->SetDesksWorking();
    h.RunFrames(60);

    // The office screen asks for a pick where the player clicks: here, on a seated figure.
    Character& picked = *seated[0];
    const i32 sx = m.CellScreenX(picked.cellX, picked.cellY) + 128 + picked.x;
    const i32 sy = m.CellScreenY(picked.cellX, picked.cellY) + 128 + picked.y;
    h.MoveMouse(sx, sy - 30);
    h.RunFrames(1);
    m.pickRequest = 1;
    Draw();
    EXPECT_EQ(picked.selected, 1);
    EXPECT_EQ(g_officeView.selectedCharacter, &picked);
    EXPECT_EQ(picked.bubbleShown, 2);
    EXPECT_EQ(m.pickRequest, 0);
    h.RunFrames(1);
    Draw();
    EXPECT_TRUE(h.MatchesGolden("office/staff_research_room_and_spots"));

    // The test desk, its tester at work.
    m.viewCellX = 81, m.viewCellY = 77, m.viewPixelX = 112, m.viewPixelY = 112;
    Draw();
    EXPECT_TRUE(h.MatchesGolden("office/staff_tester_at_work"));
}

}  // namespace
