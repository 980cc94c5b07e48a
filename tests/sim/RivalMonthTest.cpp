// The rival rules inside the month step: they act on slots 2..8 whatever sits in them, the own
// company included when it sits there.
#include <gtest/gtest.h>

#include "RivalFixture.h"
#include "sim/Game.h"
#include "sim/Market.h"
#include "sim/Steps.h"

namespace {

using simtest::RivalTest;

class RivalMonth : public RivalTest {};

TEST_F(RivalMonth, AnOwnCompanyInSlotThreeIsRunLikeEveryOtherSlot) {
    // A network game of three players seen from the machine whose company sits in slot 3.
    ASSERT_TRUE(g_ownSlot.Set(3));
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
        for (f32& v : p.scoreComponent) v = 20.0f;
        for (f32& v : p.retailerShare) v = 25.0f;
    }

    g_game.MonthStep();

    for (i32 k = 2; k <= 8; ++k) {
        SCOPED_TRACE(k);
        const Product& p = g_products[k];
        EXPECT_FLOAT_EQ(p.price[0], 100.0f);  // 5 x the mean component score
        EXPECT_GE(p.retailerShare[0], 35.0f);
        EXPECT_LE(p.retailerShare[0], 40.0f);
        EXPECT_FLOAT_EQ(p.retailerShare[4], p.retailerShare[0]);
        EXPECT_NE(g_companies[k].cash, 1.0e6f);
        EXPECT_FLOAT_EQ(g_companies[k].cash, g_companies[5].cash);
    }
    // The players' products are sold in region 0 and get its budget; the empty slots' products
    // are sold nowhere.
    EXPECT_GT(g_products[3].marketingBudgetA[0], 0.0f);
    EXPECT_FLOAT_EQ(g_products[3].marketingBudgetA[0], g_products[2].marketingBudgetA[0]);
    EXPECT_FLOAT_EQ(g_products[4].marketingBudgetA[0], 0.0f);
    EXPECT_FLOAT_EQ(g_products[1].retailerShare[0], 25.0f);
    EXPECT_FLOAT_EQ(g_products[1].marketingBudgetA[0], 0.0f);
}

}  // namespace
