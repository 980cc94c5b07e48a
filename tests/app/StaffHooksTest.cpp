// What the start-up binds between the walking staff and the rest of the game: the frame runs the
// pool on any screen, the desk's end-of-game check asks the pool, the simulation's product calls
// switch the test desk and the open space, a new game empties the pool, and a premises rebuilt
// under seated figures leaves their chairs out.
#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "office/Building.h"
#include "office/CharacterFixture.h"
#include "office/CharacterPool.h"
#include "office/Desk.h"
#include "office/OfficeArt.h"
#include "office/OfficeMap.h"
#include "office/Premises.h"
#include "office/Room.h"
#include "screens/GameScreens.h"
#include "shell/Application.h"
#include "sim/core/Game.h"
#include "sim/core/NewGame.h"
#include "sim/core/SimHooks.h"
#include "sim/staff/Person.h"

namespace {

using namespace character_fixture;

class StaffHooks : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.Launch());
        h.StartGame(0, 2);
        g_game.clockRunning = 0;  // no day step between the frames
        h.RunFrames(2);
    }
    void TearDown() override {
        for (Character& c : g_characterPool.characters)
            if (c.active) c.LeaveCell();
        g_characterPool.ResetAll();
    }

    static bool HasAnyChair(const OfficeMap& m, u16 cx, u16 cy) {
        for (const AnimatedSprite& chair : g_chairSprites)
            if (m.cells[cx][cy].HasOccupant(&chair)) return true;
        return false;
    }

    harness::GameHarness h;
};

TEST_F(StaffHooks, TheDeskEndsAGameWithNobodyAtWorkOnceThreeMonthsHaveGone) {
    struct Case {
        i32 months;
        bool someoneAtWork;
        bool over;
    };
    const Case cases[] = {{3, false, false}, {4, false, true}, {4, true, false}, {30, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.months << " months, staff " << c.someoneAtWork);
        g_characterPool.ResetAll();
        if (c.someoneAtWork) {
            ASSERT_NE(g_characterPool.Allocate(), nullptr);
        }
        g_game.monthsElapsed = c.months;
        g_gameOverScreen.reason = 0;
        g_app.SwitchScreen(&g_virtualDeskScreen, true);
        h.RunFrames(2);
        EXPECT_EQ(h.CurrentScreen() == &g_gameOverScreen, c.over);
        EXPECT_EQ(g_gameOverScreen.reason, c.over ? 1 : 0);
        // The main menu still leads back to the desk.
        EXPECT_EQ(g_gameOver, 0);
    }
}

TEST_F(StaffHooks, EveryFrameMovesAWalkingFigureWhateverTheScreen) {
    Character* c = g_characterPool.Allocate();
    ASSERT_NE(c, nullptr);
    c->map = &g_premisesMaps[1];
    c->PlaceAt(80, 80, 0);
    c->EnterCell();
    c->PushOrder(kOrderWalk, 166, 160);
    const i32 x0 = c->x, y0 = c->y;
    h.RunFrames(40);
    EXPECT_TRUE(c->x != x0 || c->y != y0 || c->subCellX != 160 || c->subCellY != 160);
    EXPECT_EQ(h.CurrentScreen(), &g_virtualDeskScreen);
}

TEST_F(StaffHooks, TheProductsReadinessAndLaunchSwitchTheTestDeskAndTheOpenSpace) {
    ASSERT_NE(g_testRoom, nullptr);
    ASSERT_NE(g_openSpaceRoom, nullptr);
    Desk& test = g_testRoom->desks[0];
    ASSERT_NE(test.slotIndex, kEmptySlot);
    ASSERT_EQ(g_openSpaceRoom->AddSeatA(g_premisesMaps[kOpenSpacePremises], 10), 1u);
    Desk& open = g_openSpaceRoom->desks[0];
    Character seated;
    open.Seat(1, &seated);
    open.working = 0;

    // Ready for testing, without a tester: the idle-and-waiting picture.
    SimSetTestDesksWorking();
    EXPECT_EQ(test.working, 1);
    EXPECT_EQ(test.deskState, 5);
    // The launch: the test desk idle again, the production back at work.
    g_game.productReady = 1;
    g_game.LaunchOwnProduct();
    EXPECT_EQ(test.working, 0);
    EXPECT_EQ(test.deskState, 6);
    EXPECT_EQ(open.working, 1);
    EXPECT_EQ(open.SeatSprite(1)->mode, kAnimLooping);
    open.Seat(1, nullptr);
}

TEST_F(StaffHooks, ANewGameEmptiesThePool) {
    for (int i = 0; i < 5; ++i) ASSERT_NE(g_characterPool.Allocate(), nullptr);
    ResetScreensForNewGame();
    EXPECT_EQ(g_characterPool.AnyActive(), 0u);
}

TEST_F(StaffHooks, APremisesRebuiltUnderASeatedFigureLeavesItsChairOut) {
    // A research station of premises 1, its chair in the station's standing cell.
    OfficeItem* station = nullptr;
    for (OfficeItem& it : g_buildings[1].rooms[1].items)
        if (it.slotIndex != kEmptySlot) {
            station = &it;
            break;
        }
    ASSERT_NE(station, nullptr);
    Character* c = HireAt(1, *station, 0, g_premisesMaps[1]);
    ASSERT_NE(c, nullptr);
    const OfficeMap& m = g_premisesMaps[1];
    ASSERT_TRUE(HasAnyChair(m, c->cellX, c->cellY));
    h.RunFrames(3);
    ASSERT_TRUE(c->HasOrder(kOrderUse));
    ASSERT_TRUE(c->orders[0].started);
    EXPECT_FALSE(HasAnyChair(m, c->cellX, c->cellY));

    // The furniture placed anew puts the chair back; the pool takes it out again.
    SimRebuildPremises(1);
    EXPECT_FALSE(HasAnyChair(m, c->cellX, c->cellY));
    EXPECT_TRUE(m.cells[c->cellX][c->cellY].HasOccupant(c));
    // Standing up at the end of the work gives the chair back once.
    c->LeaveCell();
    EXPECT_TRUE(HasAnyChair(m, c->cellX, c->cellY));
    c->active = 0;
}

}  // namespace
