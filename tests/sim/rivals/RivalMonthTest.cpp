// The rival rules inside the month step: they act on slots 2..8 whatever sits in them, except
// the machine's own company.
#include <gtest/gtest.h>

#include <cmath>

#include "shell/DataFiles.h"
#include "sim/core/Game.h"
#include "sim/core/StepTable.h"
#include "sim/market/Market.h"
#include "sim/product/CatalogueFile.h"
#include "sim/product/ProductDesign.h"
#include "sim/rivals/CompetitorPlanner.h"
#include "sim/rivals/CompetitorSpending.h"
#include "sim/rivals/RivalFixture.h"

namespace {

using simtest::RivalTest;

class RivalMonth : public RivalTest {};

TEST_F(RivalMonth, SlotsTwoToEightAreRunExceptTheOwnCompany) {
    // A network game of three players seen from the host (slot 1) and from the machine whose
    // company sits in slot 3: the rules run every other slot, players' or empty.
    for (const i32 own : {1, 3}) {
        SCOPED_TRACE(own);
        SetUp();
        ASSERT_TRUE(g_ownSlot.Set(own));
        const i32 m = 10;
        g_game.monthsElapsed = m;
        g_monthStepDone = 1;
        SetRandomTimeSource([] { return 1234u; });
        g_market.Series(0, 0, m) = 1000.0f;   // demand in region 0
        g_market.Series(1, 0, m + 6) = 5.0f;  // marketing weight ahead
        for (i32 s = 1; s <= 8; ++s) {
            g_companies[s].active = s <= 3 ? 1 : 0;
            g_companies[s].cash = 1.0e6f;
            g_companies[s].regionPresent[0] = 1;
            Product& p = g_products[s];
            p.regionActive[0] = 1;
            p.price[0] = 50.0f;
            for (f32& v : p.scoreComponent) v = 20.0f;
            for (f32& v : p.retailerShare) v = 25.0f;
        }

        g_game.MonthStep();

        for (i32 k = 1; k <= 8; ++k) {
            SCOPED_TRACE(k);
            const Product& p = g_products[k];
            if (k == 1 || k == own) {
                // Left to its player: its price, shares and budgets as set, only its own
                // running costs paid.
                EXPECT_FLOAT_EQ(p.price[0], 50.0f);
                EXPECT_FLOAT_EQ(p.retailerShare[0], 25.0f);
                EXPECT_FLOAT_EQ(p.marketingBudgetA[0], 0.0f);
                EXPECT_FLOAT_EQ(g_companies[k].cash, g_companies[1].cash);
                EXPECT_EQ(g_companies[k].largeUnits, 0.0f);
                continue;
            }
            EXPECT_FLOAT_EQ(p.price[0], 100.0f);  // 5 x the mean component score
            EXPECT_GE(p.retailerShare[0], 35.0f);
            EXPECT_LE(p.retailerShare[0], 40.0f);
            EXPECT_FLOAT_EQ(p.retailerShare[4], p.retailerShare[0]);
            EXPECT_NE(g_companies[k].cash, g_companies[1].cash);
        }
        // The other players' products are sold in region 0 and get its budget; the empty slots'
        // products are sold nowhere.
        EXPECT_GT(g_products[2].marketingBudgetA[0], 0.0f);
        EXPECT_FLOAT_EQ(g_products[4].marketingBudgetA[0], 0.0f);
        if (own == 1) {
            EXPECT_GT(g_products[3].marketingBudgetA[0], 0.0f);
        }
    }
}

template <int N>
bool Finite(const f32 (&values)[N]) {
    for (f32 v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// A whole game of phones on the sample catalogue: every rival figure stays a number, and rivals
// falling behind the design of another bring out new products.
TEST_F(RivalMonth, AWholeGameStaysFiniteAndTheRivalsBringOutProducts) {
    g_directories.Set(LARKMOOR_SAMPLE_DIR "/data", "", "");
    ASSERT_EQ(LoadComponentCatalogue(0, g_components), 39);
    g_directories.Set("", "", "");
    SetNetMarketPresetPhones();
    SetRandomTimeSource([] { return 77u; });
    for (i32 s = 1; s <= 8; ++s) {
        g_companies[s].active = s <= 4 ? 1 : 0;
        g_companies[s].cash = 2.0e6f;
        g_companies[s].regionPresent[0] = 1;
    }
    g_game.StartClock();
    // The first six months give the rivals their starting designs; then slot 2 develops the best
    // component of every category, far ahead of the others.
    while (g_game.monthsElapsed < 7) g_game.DayTick();
    i32 best[kCategoryCount] = {};
    for (i32 id = 1; id <= kLastComponentId; ++id) {
        const Component& c = g_components[id];
        if (!best[c.category] || c.maximum > g_components[best[c.category]].maximum)
            best[c.category] = id;
    }
    for (i32 id : best) {
        g_components[id].status[2] = kStatusDeveloped;
        g_components[id].currentValue[2] = g_components[id].maximum;
    }
    StartProductDevelopment(2, best[0], best[1], best[2], best[3], g_products, g_components,
                            g_componentAvailability);
    ReleaseProduct(2, g_products, g_components, g_componentAvailability);
    while (g_game.year < kEndYear) g_game.DayTick();
    // The rivals left behind developed and released new designs.
    i32 released = 0;
    for (i32 k = 3; k <= 8; ++k) released += g_products[k].onMarket;
    EXPECT_GT(released, 0);
    for (i32 s = 0; s < kSlotCount; ++s) {
        SCOPED_TRACE(s);
        const Company& c = g_companies[s];
        for (f32 v : {c.cash, c.debt, c.monthlyInstalments, c.holdingPercent, c.largeUnits})
            EXPECT_TRUE(std::isfinite(v));
        const Product& p = g_products[s];
        EXPECT_TRUE(Finite(p.price) && Finite(p.retailerShare) && Finite(p.appeal));
        EXPECT_TRUE(Finite(p.effectMarketingA) && Finite(p.effectMarketingB));
        EXPECT_TRUE(Finite(p.distributionStrength) && Finite(p.distributionEffect));
        EXPECT_TRUE(Finite(p.marketingBudgetA) && Finite(p.componentPerformance));
        EXPECT_TRUE(std::isfinite(p.unitCost) && std::isfinite(p.remainingDevCost));
        for (i32 id : p.componentIds) EXPECT_TRUE(IsComponentId(id));
    }
    const CompetitorSpending& sp = g_competitorSpending;
    EXPECT_TRUE(Finite(sp.spend) && Finite(sp.fraction) && std::isfinite(sp.effectiveness));
}

}  // namespace
