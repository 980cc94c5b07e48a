// The ranking of the companies by the fourteen criteria the events' conditions compare with.
#include "sim/mail/EventOps.h"

namespace {

constexpr i32 kBestRank = 8;
// A value must be above this to be ranked at all.
constexpr f32 kRankFloor = -1.0f;
// The price row ranks the lowest mean first, from these bounds.
constexpr f32 kFirstPriceBound = 60000000.0f;
constexpr f32 kLaterPriceBound = 10000000.0f;

enum Row : i32 {
    kRowRevenue = 0,
    kRowMarketingB = 1,
    kRowPrice = 2,
    kRowDistributionBudget = 3,
    kRowDistribution = 4,
    kRowQuality = 5,
    kRowFirstComponent = 6,  // 6..9
    kRowDept30 = 10,
    kRowShare = 11,
    kRowMood = 12,
    kRowAppeal = 13,
    kRowsUsed = 14,
};

f32 Sum(const f32 (&values)[kRegionCount]) {
    f32 s = 0.0f;
    for (f32 v : values) s += v;
    return s;
}

// The mean of the regional prices that are set; 0 for a product without any.
f32 MeanPrice(const Product& p) {
    f32 sum = 0.0f;
    i32 n = 0;
    for (f32 v : p.price) {
        if (v == 0.0f) continue;
        sum += v;
        ++n;
    }
    return n ? sum / static_cast<f32>(n) : 0.0f;
}

f32 Criterion(i32 row, i32 slot, const ProductTable& products, const Person& firstPerson,
              const CompanyTable& companies) {
    const Product& p = products[slot];
    switch (row) {
    case kRowRevenue: return companies[slot].monthRevenue;
    case kRowMarketingB: return Sum(p.scoreMarketingB);
    case kRowPrice: return MeanPrice(p);
    case kRowDistributionBudget: return Sum(p.scoreDistributionBudget);
    case kRowDistribution: return Sum(p.scoreDistribution);
    case kRowQuality: return p.scoreQuality;
    case kRowDept30: return p.scoreDept30[0];
    case kRowShare: return Sum(p.marketShare);
    case kRowMood: return firstPerson.companyMoodModifier[slot];
    case kRowAppeal: return Sum(p.appeal);
    default: return p.scoreComponent[row - kRowFirstComponent];
    }
}

}  // namespace

i32 ConditionRow(i32 code) {
    if (code >= 101 && code <= 112) return code - 101;
    if (code == 115) return kRowMood;
    if (code == 116) return kRowAppeal;
    return -1;
}

void ComputeEventTables(ScenarioEvent& header, const ProductTable& products,
                        const Person& firstPerson, const CompanyTable& companies) {
    for (i32 row = 0; row < kRowsUsed; ++row) {
        i32(&ranks)[kSlotCount] = header.rankTable[row];
        for (i32& r : ranks) r = 0;
        f32 values[kSlotCount] = {};
        for (i32 c = kFirstCompanySlot; c <= kLastCompanySlot; ++c)
            values[c] = Criterion(row, c, products, firstPerson, companies);
        const bool lowestFirst = row == kRowPrice;
        for (i32 rank = kBestRank; rank >= 1; --rank) {
            f32 bound = lowestFirst ? (rank == kBestRank ? kFirstPriceBound : kLaterPriceBound)
                                    : kRankFloor;
            i32 pick = -1;
            for (i32 c = kFirstCompanySlot; c <= kLastCompanySlot; ++c) {
                if (ranks[c] != 0) continue;
                const bool better = lowestFirst ? values[c] < bound : values[c] > bound;
                if (!better) continue;
                bound = values[c];
                pick = c;
            }
            if (pick < 0) break;  // nobody left: the lower ranks are not given
            ranks[pick] = rank;
        }
    }
}
