// The sales model's scores and appeal, and the daily expense estimate, come out bit for bit as
// the step-by-step computations give them: every value through the maps one at a time, the
// products one after the other, each company's costs summed on its own. The tables are drawn
// at random with the values that take the odd paths among them: zeros of both signs, values
// past the breakpoints and past 1, negatives, infinities, NaNs and tiny values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "sim/company/Accounts.h"
#include "sim/company/Company.h"
#include "sim/market/SalesModel.h"
#include "sim/market/ScoreCurve.h"
#include "sim/product/Product.h"
#include "sim/SimFixture.h"
#include "sim/staff/Person.h"
#include "sim/staff/Workplace.h"

namespace {

using simtest::SimTest;

struct Random {
    std::uint32_t state;
    std::uint32_t Next(std::uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    }
    // Zero most of the time, as the rivals' trials hold it; else any of the kinds of value.
    f32 Value(f32 scale) {
        switch (Next(16)) {
        case 0: return -0.0f;
        case 1: return scale * 0.3f;
        case 2: return -scale * static_cast<f32>(Next(1000)) / 999.0f;
        case 3: return std::numeric_limits<f32>::infinity();
        case 4: return std::numeric_limits<f32>::quiet_NaN();
        case 5: return std::numeric_limits<f32>::denorm_min() * static_cast<f32>(Next(50));
        case 6:
        case 7:
        case 8: return scale * static_cast<f32>(Next(100000)) / 99999.0f;
        default: return 0.0f;
        }
    }
    // A finite value, so that a sum stays one whose order shows in its last bits.
    f32 Finite(f32 scale) {
        const f32 v = Value(scale);
        return std::isfinite(v) ? v : scale * static_cast<f32>(Next(1000)) / 7.0f;
    }
};

// The bits of a value; every NaN alike, as which NaN an operation on two of them gives depends on
// the order the compiler puts the operands in (it may swap those of a sum).
std::uint32_t Bits(f32 v) {
    if (std::isnan(v)) return 0x7FC00000u;
    std::uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// The scores as the steps give them one value at a time.
void PlainNormalise(ProductTable& p, f32 (Product::*in)[kRegionCount],
                    f32 (Product::*out)[kRegionCount], i32 r, f32 scale) {
    f32 best = 0.0f;
    for (const Product& x : p)
        if ((x.*in)[r] > best) best = (x.*in)[r];
    for (Product& x : p) (x.*out)[r] = best == 0.0f ? 0.0f : (x.*in)[r] * scale / best;
}

void PlainComputeSales(const SalesModel& m, ProductTable& p, const ProductTable& q) {
    for (i32 r = 0; r < kRegionCount; ++r) {
        PlainNormalise(p, &Product::effectMarketingA, &Product::scoreMarketingA, r, 1.0f);
        PlainNormalise(p, &Product::effectMarketingB, &Product::scoreMarketingB, r, 1.0f);
        PlainNormalise(p, &Product::distributionEffect, &Product::scoreDistributionBudget, r, 1.0f);
        PlainNormalise(p, &Product::distributionStrength, &Product::scoreDistribution, r, 1.0f);
        PlainNormalise(p, &Product::marketShare, &Product::scoreShare, r, 1.0f);
        PlainNormalise(p, &Product::dept30Work, &Product::scoreDept30, r, 1.0f);
        f32 q1 = 0.0f;
        for (const Product& x : p)
            if (x.price[r] > 0.0f && 1.0f / x.price[r] > q1) q1 = 1.0f / x.price[r];
        for (Product& x : p) {
            const f32 d = q1 * x.price[r];
            x.scorePrice[r] = x.price[r] > 0.0f && d != 0.0f ? 1.0f / d : 0.0f;
        }
    }
    for (i32 j = 0; j < kCategoryCount; ++j) {
        f32 best = 0.0f;
        for (const Product& x : p)
            if (x.componentPerformance[j] > best) best = x.componentPerformance[j];
        for (Product& x : p)
            x.scoreComponent[j] = best == 0.0f ? 0.0f : x.componentPerformance[j] / best;
    }
    f32 best = 0.0f;
    for (const Product& x : p)
        if (x.testResult > best) best = x.testResult;
    for (Product& x : p) x.scoreQuality = best == 0.0f ? 0.0f : x.testResult / best;
    for (Product& x : p) {
        for (i32 r = 0; r < kRegionCount; ++r) {
            x.scoreDistribution[r] = m.MapA(x.scoreDistribution[r]);
            x.scoreDistributionBudget[r] = m.MapB(x.scoreDistributionBudget[r]);
            x.scoreMarketingA[r] = m.MapA(x.scoreMarketingA[r]);
            x.scoreMarketingB[r] = m.MapA(x.scoreMarketingB[r]);
            x.scoreDept30[r] = m.MapA(x.scoreDept30[r]);
            x.scoreShare[r] = m.MapA(x.scoreShare[r]);
            x.scorePrice[r] = m.MapB(x.scorePrice[r]);
        }
        for (f32& s : x.scoreComponent) s = m.MapA(s);
        x.scoreQuality = m.MapA(x.scoreQuality);
    }
    for (i32 k = 0; k < kSlotCount; ++k)
        for (i32 r = 0; r < kRegionCount; ++r) {
            p[k].scoreMarketingA[r] = 0.25f * q[k].scoreMarketingA[r] +
                                      0.75f * p[k].scoreMarketingA[r];
            p[k].scoreMarketingB[r] = 0.25f * q[k].scoreMarketingB[r] +
                                      0.75f * p[k].scoreMarketingB[r];
        }
    for (i32 r = 0; r < kRegionCount; ++r) {
        PlainNormalise(p, &Product::scoreMarketingA, &Product::scoreMarketingA, r, 100.0f);
        PlainNormalise(p, &Product::scoreMarketingB, &Product::scoreMarketingB, r, 100.0f);
    }
}

void PlainApplyDefaults(const SalesModel& m, ProductTable& products) {
    const f32(&w)[kWeightSeries][kRegionCount] = m.weights;
    for (Product& p : products) {
        const f32 c = p.scoreComponent[0] + p.scoreComponent[1] + p.scoreComponent[2] +
                      p.scoreComponent[3];
        for (i32 r = 0; r < kRegionCount; ++r) {
            p.appeal[r] = c > 0.0f
                              ? (w[0][r] * p.scoreMarketingA[r] + w[1][r] * p.scoreMarketingB[r] +
                                 4.0f * w[2][r] * p.scorePrice[r] +
                                 w[3][r] * p.scoreDistributionBudget[r] +
                                 w[4][r] * p.scoreDistribution[r] + w[6][r] * p.scoreComponent[0] +
                                 w[7][r] * p.scoreComponent[1] + w[8][r] * p.scoreComponent[2] +
                                 w[9][r] * p.scoreComponent[3] + w[10][r] * p.scoreDept30[0] +
                                 w[11][r] * p.scoreShare[r]) *
                                    static_cast<f32>(p.regionActive[r])
                              : 0.0f;
            p.regionActive[r] = 0;
        }
    }
}

void RandomProducts(Random& r, ProductTable& p) {
    for (Product& x : p) {
        x.Construct();
        for (i32 k = 0; k < kRegionCount; ++k) {
            x.effectMarketingA[k] = r.Value(5e5f);
            x.effectMarketingB[k] = r.Value(5e5f);
            x.distributionEffect[k] = r.Value(1e4f);
            x.distributionStrength[k] = r.Value(30.0f);
            x.marketShare[k] = r.Value(1.0f);
            x.dept30Work[k] = r.Value(200.0f);
            x.price[k] = r.Value(300.0f);
            x.scoreMarketingA[k] = r.Value(100.0f);
            x.scoreMarketingB[k] = r.Value(100.0f);
            x.regionActive[k] = static_cast<i32>(r.Next(2));
        }
        for (f32& c : x.componentPerformance) c = r.Next(3) ? r.Value(80.0f) : 40.0f;
        x.testResult = r.Value(100.0f);
    }
}

// Every score and appeal field of the nine products, as bits.
std::vector<std::uint32_t> Scores(const ProductTable& p) {
    std::vector<std::uint32_t> out;
    for (const Product& x : p) {
        for (const f32* field :
             {x.scoreMarketingA, x.scoreMarketingB, x.scoreDistributionBudget, x.scoreDistribution,
              x.scoreShare, x.scoreDept30, x.scorePrice, x.appeal})
            for (i32 k = 0; k < kRegionCount; ++k) out.push_back(Bits(field[k]));
        for (f32 c : x.scoreComponent) out.push_back(Bits(c));
        out.push_back(Bits(x.scoreQuality));
        for (i32 a : x.regionActive) out.push_back(static_cast<std::uint32_t>(a));
    }
    return out;
}

class SalesBits : public SimTest {};

// clang-format off
TEST_F(SalesBits, EachLaneOfTheMapsIsTheMapOfItsValue) {
    SalesModel models[3];
    for (SalesModel& m : models) m.Reset();
    models[1].lowBreak = 0.0f;   // the first branch gives 0
    models[2].lowScoreA = -5.0f;  // +0 maps to -0
    const f32 inf = std::numeric_limits<f32>::infinity();
    std::vector<f32> values = {0.0f, -0.0f, 0.3f, 0.30000001f, 0.7f, 0.69999999f, 1.0f, 1.0000001f, 0.5f,
                               -1.0f, inf, -inf, std::numeric_limits<f32>::quiet_NaN(),
                               std::numeric_limits<f32>::denorm_min(), -std::numeric_limits<f32>::denorm_min(),
                               std::numeric_limits<f32>::max(), 1e-30f};
    Random r{99};
    for (int i = 0; i < 2000; ++i) values.push_back(static_cast<f32>(r.Next(1 << 24)) / static_cast<f32>(1 << 23) - 0.5f);
    while (values.size() % 4) values.push_back(0.25f);
    for (const SalesModel& m : models)
        for (bool b : {false, true}) {
            const ScoreCurve curve(m, b ? m.lowScoreB : m.lowScoreA, b ? m.highScoreB : m.highScoreA);
            for (size_t i = 0; i < values.size(); i += 4) {
                ScoreLanes v{values[i], values[i + 1], values[i + 2], values[i + 3]};
                curve.Apply(v);
                for (int k = 0; k < 4; ++k) {
                    const f32 want = b ? m.MapB(values[i + k]) : m.MapA(values[i + k]);
                    EXPECT_EQ(Bits(v[k]), Bits(want)) << values[i + k] << " map " << (b ? "B" : "A");
                }
            }
        }
}
// clang-format on

TEST_F(SalesBits, ScoresAndAppealAreThoseOfTheStepByStepComputation) {
    Random r{4242};
    SalesModel m;
    m.Reset();
    for (int trial = 0; trial < 300; ++trial) {
        for (auto& series : m.weights)
            for (f32& w : series)
                w = r.Next(4) ? static_cast<f32>(r.Next(2000)) / 100.0f : r.Value(20.0f);
        // Now and then a model whose map A moves +0, so no product can be passed over.
        m.lowScoreA = trial % 25 == 24 ? -10.0f : 50.0f;
        static Product p[kSlotCount], q[kSlotCount], want[kSlotCount], previous[kSlotCount];
        RandomProducts(r, p);
        RandomProducts(r, previous);
        const bool same = trial % 2 == 0;
        std::memcpy(q, previous, sizeof q);
        std::memcpy(want, p, sizeof want);
        if (same) {
            m.ComputeSales(p, p, 3);
            PlainComputeSales(m, want, want);
        } else {
            m.ComputeSales(p, q, 3);
            PlainComputeSales(m, want, previous);
        }
        m.ApplyDefaults(p, g_companies);
        PlainApplyDefaults(m, want);
        ASSERT_EQ(Scores(p), Scores(want)) << "trial " << trial << (same ? " (one table)" : "");
        if (!same) {
            ASSERT_EQ(std::memcmp(q, previous, sizeof q), 0) << "Q changed in trial " << trial;
        }
    }
}

// As the rivals' trials run it: the same table again and again, one product's inputs changed each
// time (so most scores are those of the call before), now and then under other map constants.
TEST_F(SalesBits, ScoresStayThoseOfTheStepsWhenOneProductChangesAtATime) {
    Random r{777};
    SalesModel m;
    m.Reset();
    static Product p[kSlotCount], q[kSlotCount], want[kSlotCount];
    RandomProducts(r, p);
    RandomProducts(r, q);
    for (int trial = 0; trial < 400; ++trial) {
        Product& x = p[r.Next(kSlotCount)];
        for (i32 k = 0; k < kRegionCount; ++k) {
            if (r.Next(2)) x.effectMarketingA[k] = r.Value(5e5f);
            if (r.Next(2)) x.effectMarketingB[k] = r.Value(5e5f);
            if (r.Next(3) == 0) x.distributionEffect[k] = r.Value(1e4f);
            if (r.Next(3) == 0) x.distributionStrength[k] = r.Value(30.0f);
            if (r.Next(8) == 0) x.price[k] = r.Value(300.0f);
        }
        if (r.Next(4) == 0) x.dept30Work[0] = r.Value(200.0f);
        if (trial % 50 == 49) m.lowScoreA = m.lowScoreA == 50.0f ? -10.0f : 50.0f;
        std::memcpy(want, p, sizeof want);
        m.ComputeSales(p, q, 3);
        PlainComputeSales(m, want, q);
        ASSERT_EQ(Scores(p), Scores(want)) << "trial " << trial;
    }
}

TEST_F(SalesBits, TheDailyEstimateAddsEachCompanysCostsInTheirOrder) {
    Random r{31337};
    for (int trial = 0; trial < 40; ++trial) {
        SetGeneratedPersonCount(g_personPool, static_cast<i32>(r.Next(kPersonRecords + 20)));
        for (Person& p : g_persons) {
            p.company = r.Next(10) == 0 ? static_cast<i32>(r.Next(20)) - 5
                                        : static_cast<i32>(r.Next(kSlotCount));
            p.salary = r.Finite(5000.0f);
        }
        for (Workplace& w : g_workplaces) {
            w.company = static_cast<i32>(r.Next(12)) - 1;
            w.runningCost = r.Finite(300.0f);
        }
        for (i32 k = 0; k < kSlotCount; ++k) {
            Company& c = g_companies[k];
            // Slots shared, missing and out of the table, as the computer slots may hold them.
            c.slot = r.Next(4) == 0 ? 0 : (r.Next(10) == 0 ? 11 : k);
            c.cafeLevel = static_cast<f32>(r.Next(4));
            c.monthlyInstalments = r.Finite(1000.0f);
            Product& p = g_products[k];
            p.company = static_cast<i32>(r.Next(kSlotCount + 2));
            for (i32 j = 0; j < kRegionCount; ++j) {
                p.marketingBudgetA[j] = r.Finite(1000.0f);
                p.marketingBudgetB[j] = r.Finite(1000.0f);
                p.distributionBudget[j] = r.Finite(1000.0f);
            }
            p.monthlyDevCharge = r.Finite(100.0f);
        }
        // Each company on its own: its staff costs from 0, then its products' spending, then its
        // instalments.
        f32 want[kSlotCount];
        for (Company& c : g_companies) c.monthCosts = 0.0f;
        AddStaffCosts(g_persons, g_workplaces, g_companies, g_personPool);
        for (i32 k = 0; k < kSlotCount; ++k) want[k] = g_companies[k].monthCosts;
        for (const Product& p : g_products) {
            if (!IsSlot(p.company)) continue;
            for (i32 j = 0; j < kRegionCount; ++j)
                want[p.company] += p.marketingBudgetA[j] + p.marketingBudgetB[j] +
                                   p.distributionBudget[j];
            want[p.company] += p.monthlyDevCharge;
        }
        for (i32 k = 0; k < kSlotCount; ++k) want[k] += g_companies[k].monthlyInstalments;

        DailyCompanyUpdate(g_companies, g_persons, g_workplaces, g_products, g_personPool);
        for (i32 k = 0; k < kSlotCount; ++k) {
            ASSERT_EQ(Bits(g_companies[k].expenseEstimate), Bits(want[k]))
                << "trial " << trial << " company " << k;
        }
    }
}

}  // namespace
