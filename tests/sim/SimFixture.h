// A simulation without display: the tables in their program-start state, the game constructed,
// the day step's lock replaced by a counting double, and the steps and the hooks recorded.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "harness/FreshState.h"
#include "sim/company/Company.h"
#include "sim/core/Game.h"
#include "sim/core/NetLock.h"
#include "sim/core/Random.h"
#include "sim/core/SimHooks.h"
#include "sim/core/StepRunners.h"
#include "sim/core/StepTable.h"
#include "sim/core/Tables.h"
#include "sim/finance/FinanceMarket.h"
#include "sim/mail/ScenarioEvent.h"
#include "sim/market/Market.h"
#include "sim/market/ResearchTable.h"
#include "sim/market/SalesModel.h"
#include "sim/product/Component.h"
#include "sim/product/Product.h"
#include "sim/rivals/CompetitorPlanner.h"
#include "sim/rivals/CompetitorSpending.h"
#include "sim/staff/HiringMarket.h"
#include "sim/staff/Person.h"
#include "sim/staff/Workplace.h"

namespace simtest {

// Counts what the day step takes and gives back; writes "lock" and "unlock" into the trace too.
class CountingLock final : public DayStepLock {
public:
    void lock() override {
        ++locks;
        ++depth;
        if (trace) trace->push_back("lock");
    }
    void unlock() override {
        ++unlocks;
        --depth;
        if (trace) trace->push_back("unlock");
    }

    int locks = 0;
    int unlocks = 0;
    int depth = 0;
    std::vector<std::string>* trace = nullptr;
};

class SimTest : public ::testing::Test {
protected:
    void SetUp() override {
        current_ = this;
        harness::RenewSimTables();
        ConstructSimTables();
        g_game.Construct();
        lock.trace = &trace;
        SetDayStepLock(&lock);
        g_simTrace = [](const char* step) { current_->trace.push_back(step); };
        g_simHooks.highlightItemFrames = [](i32 c) { Hook("highlight " + std::to_string(c)); };
        g_simHooks.setTestDesksWorking = [] { Hook("test desks working"); };
        g_simHooks.setTestDesksIdle = [] { Hook("test desks idle"); };
        g_simHooks.setOpenSpaceSeatsWorking = [] { Hook("open-space seats working"); };
        g_simHooks.playMailSound = [](i32 s) { Hook("mail sound " + std::to_string(s)); };
    }

    void TearDown() override {
        SetDayStepLock(nullptr);
        g_simTrace = nullptr;
        g_simHooks = SimHooks{};
        SetRandomScript(nullptr, 0);
        SetRandomTimeSource(nullptr);
        current_ = nullptr;
    }

    // Each company and product record names its own slot, as the new-game set-up leaves them.
    static void NumberSlots() {
        for (i32 s = 0; s < kSlotCount; ++s) {
            g_companies[s].slot = s;
            g_products[s].company = s;
        }
    }

    void RunDays(int days) {
        for (int i = 0; i < days; ++i) g_game.DayTick();
    }

    int Count(const std::string& step) const {
        return static_cast<int>(std::count(trace.begin(), trace.end(), step));
    }

    // Puts the calendar on a given day.
    static void SetDate(i32 day, i32 month, i32 year) {
        g_game.dayOfMonth = day;
        g_game.month = month;
        g_game.year = year;
        g_game.monthsElapsed = (year - kStartYear) * kMonthsPerYear + month;
    }

    std::vector<std::string> trace;      // steps and the lock, in order
    std::vector<std::string> hookCalls;  // what the simulation asked of the layers above
    CountingLock lock;

private:
    static void Hook(const std::string& call) { current_->hookCalls.push_back(call); }
    static inline SimTest* current_ = nullptr;
};

}  // namespace simtest
