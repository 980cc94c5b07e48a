// The staff pool beside the simulation: fifteen persons hired onto premises 1 to 3 of a started
// game, day steps with pool frames between them, and what must hold after every day; then
// fourteen persons who quit during their breaks.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "CharacterFixture.h"
#include "harness/Harness.h"
#include "office/Building.h"
#include "office/CharacterPool.h"
#include "office/OfficeMap.h"
#include "office/Premises.h"
#include "office/Room.h"
#include "platform/Platform.h"
#include "sim/company/Company.h"
#include "sim/core/Game.h"
#include "sim/mail/Mail.h"
#include "sim/product/Product.h"
#include "sim/staff/HiringMarket.h"
#include "sim/staff/Person.h"

namespace {

using namespace character_fixture;

// Steps a started game by hand and checks that the pool of figures, the persons, the standing
// spots and the company's break count stay in agreement. HireFifteen has to come first, since it
// puts fifteen figures at workplaces and fills hired, which the second test indexes. Each day is
// one DayTick, which moves the simulation, and then PoolFrames, which lets the figures act on it.
// Check is for the moment after those frames, when both sides should match again.
class StaffSimulation : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.Launch());
        h.StartGame(0, 2);
        g_game.clockRunning = 0;  // the test runs the days
        own = g_ownSlot.company;
    }
    void TearDown() override {
        // Figures leave their cells before the pool is reset, while each still knows its map and
        // cell.
        for (Character& c : g_characterPool.characters)
            if (c.active) c.LeaveCell();
        g_characterPool.ResetAll();
    }

    // The furniture of premises 1 to 3 that a person can be hired onto, with its seat.
    static std::vector<std::pair<OfficeItem*, int>> Workplaces() {
        std::vector<std::pair<OfficeItem*, int>> out;
        // Starts at 1, so nobody is hired onto premises 0.
        for (int k = 1; k < kPremisesCount; ++k)
            for (Room& r : g_buildings[k].rooms)
                for (u32 n = 0; n < kRoomSlots; ++n) {
                    // Both arms are OfficeItem lvalues, so w names the slot inside the room and
                    // its address stays good after the loop.
                    OfficeItem& w = r.UsesDesks() ? static_cast<OfficeItem&>(r.desks[n])
                                                  : r.items[n];
                    if (w.slotIndex != kEmptySlot) out.emplace_back(&w, k);
                }
        return out;
    }

    // Fifteen unemployed persons hired by the own company, each onto a workplace.
    void HireFifteen() {
        const auto places = Workplaces();
        ASSERT_GE(places.size(), 15u);
        // hired.size() is both the stop condition and the index of the next workplace, so a person
        // skipped for having a company uses up no place.
        for (i32 p = 1; p < kPersonRecords && static_cast<int>(hired.size()) < 15; ++p) {
            if (g_persons[p].company != 0) continue;
            ASSERT_TRUE(g_hiringMarket.Hire(g_persons, own, p, g_persons[p].department, g_products,
                                            g_companies));
            const auto& [w, k] = places[hired.size()];
            Character* c =
                HireAt(static_cast<u16>(p), *w, w->IsPlainItem() ? 0 : 1, g_premisesMaps[k]);
            ASSERT_NE(c, nullptr);
            hired.push_back(p);
        }
    }

    void PoolFrames(int n) {
        for (int i = 0; i < n; ++i) {
            h.Advance(16);
            // The harness clock and g_app.now move by the same 16 before each update; 300 frames
            // come to 4800 on both.
            g_app.now += 16;
            g_characterPool.Update();
        }
    }

    i32 OwnPersonsOnBreak() const {
        i32 n = 0;
        for (i32 p = 1; p < kPersonRecords; ++p)
            n += g_persons[p].company == own && g_persons[p].onBreak;
        return n;
    }

    // What holds whenever the pool has caught up with the day.
    void Check(const char* when) {
        SCOPED_TRACE(when);
        for (const Character& c : g_characterPool.characters) {
            if (!c.active) continue;
            // The whole list is compared, so a figure still entered in the cell it came from fails
            // just as one entered nowhere does.
            EXPECT_EQ(Holders(*c.map, &c), (std::vector<CellXY>{{c.cellX, c.cellY}}))
                << "person " << c.person;
        }
        for (int k = 0; k < kPremisesCount; ++k)
            for (const BuildingSpot& s : g_buildings[k].spots) {
                // Two figures may not share a spot, and a spot that a figure has as its workplace
                // must not be offered as free.
                int holders = 0;
                for (const Character& c : g_characterPool.characters)
                    holders += c.active && c.workplace == &s;
                EXPECT_LE(holders, 1);
                if (holders) {
                    EXPECT_EQ(s.free, 0u);
                }
            }
        // The company keeps a running count; recounting the persons shows whether a break was
        // added or taken off twice or missed.
        EXPECT_EQ(g_companies[own].onBreakCount, OwnPersonsOnBreak());
    }

    harness::GameHarness h;
    i32 own = 1;
    std::vector<i32> hired;
};

TEST_F(StaffSimulation,
       AMonthOfDaysKeepsEveryFigureInOneCellEverySpotWithOnePersonAndTheBreakCount) {
    HireFifteen();
    PoolFrames(10);
    int breaks = 0;
    for (int day = 0; day < kDaysPerMonth; ++day) {
        g_game.DayTick();
        // Taken after the day step and before the frames, so only figures whose onBreak turns on
        // during these frames are counted.
        std::vector<u32> before;
        for (const Character& c : g_characterPool.characters) before.push_back(c.onBreak);
        PoolFrames(300);
        for (int i = 0; i < kPoolCharacters; ++i)
            breaks += !before[i] && g_characterPool.characters[i].onBreak;
        Check(("day " + std::to_string(day)).c_str());
    }
    // Every person's break day came round once.
    EXPECT_GE(breaks, 10);
}

TEST_F(StaffSimulation, FourteenQuitsDuringBreaksLeaveTheCountAsItWasAndTheNextBreakGoesThrough) {
    HireFifteen();
    PoolFrames(10);
    const i32 today = g_game.dayOfMonth;
    // The first fourteen go on their break at the next day step and the last at the third, after
    // the quits. The remainder wraps a day past the month's end to its start.
    for (size_t i = 0; i < hired.size(); ++i)
        g_persons[hired[i]].breakDay = (today + (i < 14 ? 1 : 3)) % kDaysPerMonth;
    ASSERT_EQ(g_companies[own].onBreakCount, 0);

    g_game.DayTick();
    PoolFrames(300);
    EXPECT_EQ(g_companies[own].onBreakCount, 14);
    Check("fourteen on a break");

    // Paid next to nothing, they quit the next day where they stand.
    for (size_t i = 0; i < 14; ++i) g_persons[hired[i]].salary = 100.0f;
    const i32 mails = g_mailStore.count;
    g_game.DayTick();
    // Checked before any pool frame runs: the day step alone must take the fourteen off the count,
    // without waiting for their figures.
    EXPECT_EQ(g_companies[own].onBreakCount, 0);
    PoolFrames(300);
    Check("after the quits");
    for (size_t i = 0; i < 14; ++i) EXPECT_EQ(g_persons[hired[i]].company, 0);
    EXPECT_EQ(g_mailStore.count, mails + 14);
    int active = 0;
    for (const Character& c : g_characterPool.characters) active += c.active;
    EXPECT_EQ(active, 1);

    g_game.DayTick();
    PoolFrames(300);
    // The fifteenth person's break takes the count from 0 to 1, so the quits left nothing behind
    // in it.
    EXPECT_EQ(g_persons[hired[14]].onBreak, 1);
    EXPECT_EQ(g_companies[own].onBreakCount, 1);
    Check("the next break");
}

}  // namespace
