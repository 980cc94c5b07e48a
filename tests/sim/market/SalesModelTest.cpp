// The sales model: the two score maps, the month's and the trials' weights, the products' scores
// and their appeal, and the shares they win in the field table.
#include <gtest/gtest.h>

#include "sim/company/Company.h"
#include "sim/market/Market.h"
#include "sim/market/SalesModel.h"
#include "sim/product/Product.h"
#include "sim/SimFixture.h"

namespace {

using simtest::SimTest;

class Sales : public SimTest {
protected:
    SalesModel& sm = g_salesModel;
    Product (&ps)[kSlotCount] = g_products;

    // Every product with the given component performance, so that it has an appeal.
    void WithComponents(f32 performance) {
        for (Product& p : ps)
            for (f32& c : p.componentPerformance) c = performance;
    }
};

TEST_F(Sales, MapsRunThroughTheirBreakpoints) {
    struct Case {
        f32 v, a, b;
    };
    const Case cases[] = {{0, 0, 0},      {0.15f, 25, 7.5f},  {0.3f, 50, 15}, {0.5f, 65, 35},
                          {0.7f, 80, 55}, {0.85f, 90, 77.5f}, {1, 100, 100},  {1.5f, 1.5f, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_FLOAT_EQ(sm.MapA(c.v), c.a);
        EXPECT_FLOAT_EQ(sm.MapB(c.v), c.b);
    }
}

TEST_F(Sales, PrepareLoadsTheMonthsWeights) {
    for (i32 b = 1; b <= 12; ++b)
        for (i32 r = 0; r < kRegionCount; ++r)
            g_market.Series(b, r, 9) = static_cast<f32>(b * 10 + r);
    sm.Prepare(g_market, 9);
    for (i32 j = 0; j < kWeightSeries; ++j)
        for (i32 r = 0; r < kRegionCount; ++r)
            EXPECT_EQ(sm.weights[j][r], static_cast<f32>((j + 1) * 10 + r));
    // Months beyond the series (the planner looks ahead) give no weights.
    sm.Prepare(g_market, 72);
    for (auto& series : sm.weights)
        for (f32 w : series) EXPECT_EQ(w, 0.0f);
}

TEST_F(Sales, TrialWeightsAreTheLiveOnesThroughMapAScaledToTwenty) {
    struct Case {
        f32 live, trial;
    };
    const Case cases[] = {{0, 0},   {3, 5},   {6, 10}, {10, 13}, {14, 16},
                          {17, 18}, {20, 20}, {25, 7}};  // above 20 the trial weight stays as it was
    SalesModel trial;
    trial.Reset();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.live);
        SalesModel live = sm;
        for (auto& series : live.weights)
            for (f32& w : series) w = c.live;
        for (auto& series : trial.weights)
            for (f32& w : series) w = 7.0f;
        trial.weights[2][0] = trial.weights[11][0] = 0.0f;
        sm.ComputeDemand(live, trial);
        for (i32 j : {0, 1, 3, 4, 5, 6, 7, 8, 9, 10})
            for (i32 r = 0; r < kRegionCount; ++r) EXPECT_FLOAT_EQ(trial.weights[j][r], c.trial);
        // Price and market share are never written.
        EXPECT_EQ(trial.weights[2][0], 0.0f);
        EXPECT_EQ(trial.weights[11][0], 0.0f);
        EXPECT_EQ(trial.weights[2][3], 7.0f);
    }
}

TEST_F(Sales, ScoresAreTheInputsOverTheBestThroughTheMaps) {
    WithComponents(1.0f);
    ps[1].effectMarketingA[0] = 10.0f;
    ps[2].effectMarketingA[0] = 5.0f;
    ps[1].price[0] = 100.0f;
    ps[2].price[0] = 200.0f;
    ps[3].price[0] = 0.0f;
    ps[1].distributionEffect[1] = 4.0f;
    ps[2].distributionEffect[1] = 2.0f;
    ps[1].componentPerformance[2] = 0.5f;
    ps[2].testResult = 3.0f;
    ps[4].testResult = 0.9f;

    sm.ComputeSales(ps, ps, 12);

    EXPECT_FLOAT_EQ(ps[1].scoreMarketingA[0], 100.0f);
    EXPECT_FLOAT_EQ(ps[2].scoreMarketingA[0], 65.0f);
    EXPECT_EQ(ps[3].scoreMarketingA[0], 0.0f);
    EXPECT_FLOAT_EQ(ps[1].scorePrice[0], 100.0f);
    EXPECT_FLOAT_EQ(ps[2].scorePrice[0], 35.0f);
    EXPECT_EQ(ps[3].scorePrice[0], 0.0f);
    EXPECT_FLOAT_EQ(ps[1].scoreDistributionBudget[1], 100.0f);
    EXPECT_FLOAT_EQ(ps[2].scoreDistributionBudget[1], 35.0f);  // map B
    EXPECT_FLOAT_EQ(ps[1].scoreComponent[2], 65.0f);
    EXPECT_FLOAT_EQ(ps[1].scoreComponent[0], 100.0f);
    EXPECT_FLOAT_EQ(ps[2].scoreQuality, 100.0f);
    EXPECT_FLOAT_EQ(ps[4].scoreQuality, 50.0f);
    // No product has any input of these kinds in these regions: every score 0, no division.
    for (const Product& p : ps) {
        EXPECT_EQ(p.scoreMarketingB[0], 0.0f);
        EXPECT_EQ(p.scoreDistribution[3], 0.0f);
        EXPECT_EQ(p.scoreShare[4], 0.0f);
        EXPECT_EQ(p.scoreDept30[2], 0.0f);
        EXPECT_EQ(p.scorePrice[4], 0.0f);
    }
}

TEST_F(Sales, MarketingScoresBlendAQuarterOfTheOtherTable) {
    ps[1].effectMarketingA[0] = 1.0f;  // 100 through map A
    ps[2].effectMarketingA[0] = 0.5f;  // 65
    Product q[kSlotCount] = {};
    q[2].scoreMarketingA[0] = 100.0f;
    sm.ComputeSales(ps, q, 0);
    // 75 and 73.75 before the best of the region is raised to 100.
    EXPECT_FLOAT_EQ(ps[1].scoreMarketingA[0], 100.0f);
    EXPECT_FLOAT_EQ(ps[2].scoreMarketingA[0], 73.75f * 100.0f / 75.0f);
}

TEST_F(Sales, AppealWeighsTheScoresWhereTheProductIsActive) {
    for (auto& series : sm.weights)
        for (f32& w : series) w = 0.0f;
    sm.weights[0][0] = 1.0f;   // marketing A
    sm.weights[2][0] = 1.0f;   // price, counted four times
    sm.weights[5][0] = 50.0f;  // takes no part
    sm.weights[6][0] = 2.0f;   // component 0
    sm.weights[10][1] = 1.0f;  // department 30, region 0's score in region 1
    Product& p = ps[1];
    p.scoreMarketingA[0] = 100.0f;
    p.scorePrice[0] = 100.0f;
    p.scoreComponent[0] = 100.0f;
    p.scoreDept30[0] = 40.0f;
    p.scoreDept30[1] = 90.0f;
    p.regionActive[0] = p.regionActive[1] = 1;
    ps[2] = p;
    ps[2].regionActive[0] = 0;
    ps[3] = p;
    ps[3].scoreComponent[0] = 0.0f;  // no components, no appeal

    sm.ApplyDefaults(ps, g_companies);

    EXPECT_FLOAT_EQ(ps[1].appeal[0], 700.0f);
    EXPECT_FLOAT_EQ(ps[1].appeal[1], 40.0f);
    EXPECT_EQ(ps[2].appeal[0], 0.0f);
    EXPECT_FLOAT_EQ(ps[2].appeal[1], 40.0f);
    for (f32 a : ps[3].appeal) EXPECT_EQ(a, 0.0f);
    for (const Product& x : ps)
        for (i32 active : x.regionActive) EXPECT_EQ(active, 0);
}

TEST_F(Sales, ASmallMarketFromInputsToShares) {
    for (auto& series : sm.weights)
        for (f32& w : series) w = 0.0f;
    sm.weights[0][0] = 1.0f;
    sm.weights[2][0] = 1.0f;
    sm.weights[6][0] = 2.0f;
    struct Input {
        f32 marketing, price, component;
        i32 active;
    };
    const Input inputs[] = {{10, 100, 10, 1}, {5, 200, 5, 1}, {10, 100, 10, 0}};
    for (i32 i = 0; i < 3; ++i) {
        Product& p = ps[i + 1];
        p.effectMarketingA[0] = inputs[i].marketing;
        p.price[0] = inputs[i].price;
        p.componentPerformance[0] = inputs[i].component;
        p.regionActive[0] = inputs[i].active;
        p.stock = kSlotCount * 1e6f;
    }
    sm.ComputeSales(ps, ps, 3);
    sm.ApplyDefaults(ps, g_companies);
    // 100 + 4 x 100 + 2 x 100, and 65 + 4 x 35 + 2 x 65; the third is not in the region.
    EXPECT_FLOAT_EQ(ps[1].appeal[0], 700.0f);
    EXPECT_FLOAT_EQ(ps[2].appeal[0], 335.0f);
    EXPECT_EQ(ps[3].appeal[0], 0.0f);

    g_marketFields.monthDemand[0] = 10000.0f;
    g_marketFields.Update(ps);
    const f32 total = 700.0f * 700.0f + 335.0f * 335.0f;
    EXPECT_FLOAT_EQ(ps[1].marketShare[0], 490000.0f / total);
    EXPECT_FLOAT_EQ(ps[2].marketShare[0], 112225.0f / total);
    EXPECT_FLOAT_EQ(ps[1].unitsSold[0] + ps[2].unitsSold[0], 10000.0f);
    EXPECT_EQ(ps[3].unitsSold[0], 0.0f);
}

}  // namespace
