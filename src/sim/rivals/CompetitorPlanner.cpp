// The planner's tables and its first steps: ranking the designs and deciding which companies
// need a new product and which of its four component slots to improve.
#include "sim/rivals/CompetitorPlanner.h"

#include <cstring>

#include "sim/core/Random.h"
#include "sim/mail/ScenarioEvent.h"
#include "sim/market/MarketSeries.h"
#include "sim/rivals/RivalSlots.h"

CompetitorPlanner g_competitorPlanner;

namespace {

// The scenario ranking's row of summed appeal; rank 8 is the best there.
constexpr i32 kAppealRankRow = 13;
constexpr i32 kBestAppealRank = 8;

i32 AppealRank(const ScenarioEvent& events, i32 slot) {
    return events.rankTable[kAppealRankRow][slot];
}

f32 AppealSum(const Product& p) {
    f32 sum = 0.0f;
    for (f32 a : p.appeal) sum += a;
    return sum;
}

f32 ComponentScoreSum(const Product& p) {
    f32 sum = 0.0f;
    for (f32 s : p.scoreComponent) sum += s;
    return sum;
}

// 3 x this month's share - 2 x last month's, over the five regions.
f32 Momentum(const Product& now, const Product& before) {
    f32 sum = 0.0f;
    for (i32 r = 0; r < kRegionCount; ++r)
        sum += 3.0f * now.marketShare[r] - 2.0f * before.marketShare[r];
    return sum;
}

// Whether a rival with appeal ak and design sum dk sells less against i than its design
// deserves: ai / ak < di / dk. A rival whose components score nothing is behind any design that
// scores something.
bool FallsBehind(f32 ai, f32 ak, f32 di, f32 dk) {
    if (dk == 0.0f) return di > 0.0f;
    return ai / ak < di / dk;
}

bool NoLaunchRunning(const Product& p) { return p.monthsToLaunch < 0; }

}  // namespace

void CompetitorPlanner::Construct() {
    for (i32& v : rank) v = 0;
}

void CompetitorPlanner::Reset() { std::memset(this, 0, sizeof *this); }

f32 PlannerValueAtLevel(const Component& component, i32 level) {
    return component.minimum +
           (component.maximum - component.minimum) * static_cast<f32>(level) / 3.0f;
}

i32 NextComponentId(const ComponentCatalogue& components, i32 k, i32 category, i32 lastId) {
    if (!IsSlot(k)) return 0;
    if (lastId > kLastComponentId) lastId = kLastComponentId;
    for (i32 id = 1; id <= lastId; ++id) {
        const Component& c = components[id];
        // An empty catalogue slot holds no component to develop.
        if (c.id == id && c.status[k] == kStatusNotResearched && c.category == category) return id;
    }
    return 0;
}

void CompetitorPlanner::Step01(const MarketDefinition& market, const ProductTable& products,
                               i32 m) {
    for (i32 k = 0; k < kSlotCount; ++k) {
        rank[k] = 0;
        needsNewProduct[k] = 0;
    }
    f32 value[kSlotCount];
    for (i32 c = 0; c < kSlotCount; ++c) {
        const f32* score = products[c].scoreComponent;
        f32 v = 0.0f;
        for (i32 r = 0; r < kRegionCount; ++r)
            v += MarketWeight(market, 6, r, m) * score[0] +
                 MarketWeight(market, 7, r, m) * score[1] +
                 MarketWeight(market, 9, r, m) * score[3];
        v += 5.0f * MarketWeight(market, 6, 2, m) * score[2];
        value[c] = v;
    }
    for (i32 place = 1; place <= kLastCompanySlot; ++place) {
        i32 best = 0;
        f32 bestValue = -1.0f;
        for (i32 c = kFirstCompanySlot; c <= kLastCompanySlot; ++c) {
            if (rank[c] == 0 && value[c] > bestValue) {  // the lowest slot keeps a tie
                best = c;
                bestValue = value[c];
            }
        }
        if (best == 0) break;
        rank[best] = place;
    }
}

void CompetitorPlanner::Step02(const ScenarioEvent& events, const ProductTable& products,
                               const ProductTable& snapshot) {
    // One running sum per company over all pairs: a company's momentum grows with every rival it
    // is compared with.
    f32 momentum[kSlotCount] = {};
    for (i32 k = kFirstRivalSlot; k <= kLastCompanySlot; ++k) {
        if (!RivalModelDrives(k)) continue;
        for (i32 i = kFirstCompanySlot; i <= kLastCompanySlot; ++i) {
            if (rank[k] - rank[i] <= 0 || AppealRank(events, k) <= AppealRank(events, i)) continue;
            momentum[k] += Momentum(products[k], snapshot[k]);
            momentum[i] += Momentum(products[i], snapshot[i]);
            needsNewProduct[k] = momentum[k] < momentum[i] && NoLaunchRunning(products[k]) ? 1 : 0;
        }
    }
}

void CompetitorPlanner::Step03(const ScenarioEvent& events, const MarketDefinition& market,
                               const CompanyTable& companies, const ProductTable&, i32 m) {
    std::memset(canCompete, 0, sizeof canCompete);
    // The weights of what money buys: marketing, distribution, the unused series and
    // department 30.
    constexpr i32 kSeries[] = {0, 1, 3, 4, 5, 10};
    f32 total = 0.0f;
    f32 squares = 0.0f;
    for (i32 s : kSeries) {
        const f32 v = MarketWeightSum(market, s, m);
        total += v;
        squares += v * v;
    }
    // Without any such weight no amount of cash gives an edge.
    if (total == 0.0f) return;
    for (i32 k = kFirstRivalSlot; k <= kLastCompanySlot; ++k) {
        if (!RivalModelDrives(k)) continue;
        for (i32 i = kFirstCompanySlot; i <= kLastCompanySlot; ++i) {
            if (rank[k] - rank[i] <= 0 || AppealRank(events, k) > AppealRank(events, i)) continue;
            if (companies[k].cash * squares / total > companies[i].cash * total / 6.0f)
                canCompete[k][i] = 1;
        }
    }
}

void CompetitorPlanner::Step04(const ProductTable& products) {
    for (i32 k = kFirstRivalSlot; k <= kLastCompanySlot; ++k) {
        if (!RivalModelDrives(k)) continue;
        const f32 ak = AppealSum(products[k]);
        if (ak == 0.0f) continue;
        const f32 dk = ComponentScoreSum(products[k]);
        for (i32 i = kFirstCompanySlot; i <= kLastCompanySlot; ++i) {
            if (!canCompete[k][i]) continue;
            if (FallsBehind(AppealSum(products[i]), ak, ComponentScoreSum(products[i]), dk) &&
                NoLaunchRunning(products[k]))
                needsNewProduct[k] = 1;
        }
    }
}

void CompetitorPlanner::Step05(const MarketDefinition& market, const ProductTable& products,
                               const CompanyTable& companies, i32 m, const ScenarioEvent& events) {
    // What buyers will ask of each category six months ahead, as a regional average.
    f32 weight[kCategoryCount];
    for (i32 j = 0; j < kCategoryCount; ++j)
        weight[j] = 0.2f * MarketWeightSum(market, 6 + j, m + 6);
    std::memset(candidate, 0, sizeof candidate);
    for (i32 k = kFirstRivalSlot; k <= kLastCompanySlot; ++k) {
        if (!RivalModelDrives(k)) continue;
        for (i32 j = 0; j < kCategoryCount; ++j) {
            scoreGap[j][k] = (100.0f - products[k].scoreComponent[j]) * weight[j];
            if (200.0f * companies[k].factorA <= scoreGap[j][k])
                candidate[j][k] = needsNewProduct[k];
        }
        // The market leader now and then renews everything.
        if (AppealRank(events, k) == kBestAppealRank && RandomInt(100) < 10) {
            for (i32 j = 0; j < kCategoryCount; ++j) candidate[j][k] = 1;
            needsNewProduct[k] = 1;
        }
    }
}
