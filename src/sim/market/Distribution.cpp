// Distribution work (departments 20 and 21), the shelf tiers of the store scene, the products'
// region presence and the opening of regions.
#include "sim/market/Distribution.h"

namespace {

// A day's work of a distributor is a 22nd of its skill (a month of work equals the skill), half
// of that outside its specialty.
constexpr f32 kDistributionRate = 0.045454547f;
constexpr f32 kHalfDistributionRate = 0.022727273f;

constexpr f32 kBudgetCeilingPerWork = 5000.0f;
constexpr f32 kBudgetFloorPerWork = 1000.0f;
// A product without a market share still has some presence where its distributors work.
constexpr f32 kShareFloor = 0.001f;
// Below this distribution-budget score a company has no shelf at all.
constexpr f32 kShelfScoreMinimum = 20.0f;

bool Distributes(const Person& p) {
    return p.onBreak == 0 &&
           (p.department == kDeptDistributionA || p.department == kDeptDistributionB);
}

f32 DistributionWork(const Person& p) {
    const bool full = p.specialty == 20 || p.specialty == 21;
    return p.skill * (full ? kDistributionRate : kHalfDistributionRate);
}

// Books a day of distribution work to `slot`, whose product then takes part in the region.
void Accumulate(f32 (&sums)[kSlotRegionCount], const Person (&persons)[kPersonRecords],
                Product (&products)[kSlotCount], const Person& pool, i32 Person::*bookedTo) {
    const VisitedPersonRange range = VisitedPersons(pool);
    for (i32 i = range.first; i < range.end; ++i) {
        const Person& p = persons[i];
        const i32 slot = p.*bookedTo;
        if (!Distributes(p) || !IsSlot(slot) || !IsRegion(p.region)) continue;
        sums[SlotRegion(slot, p.region)] += DistributionWork(p);
        products[slot].regionActive[p.region] = 1;
    }
}

i32 TierOfRank(i32 rank) {
    if (rank == 1) return 1;
    if (rank <= 3) return 2;
    if (rank <= 5) return 3;
    return 4;
}

}  // namespace

void AccumulateResearchA(ResearchTable& table, const Person (&persons)[kPersonRecords],
                         Product (&products)[kSlotCount], const Person& pool) {
    Accumulate(table.workByCompany, persons, products, pool, &Person::company);
}

void AccumulateResearchB(ResearchTable& table, const Person (&persons)[kPersonRecords],
                         Product (&products)[kSlotCount], const Person& pool) {
    Accumulate(table.workByWorkCompany, persons, products, pool, &Person::workCompany);
}

void ResearchTable::ComputeLevels(Product (&products)[kSlotCount],
                                  const Company (&companies)[kSlotCount]) const {
    for (i32 c = 0; c < kSlotCount; ++c) {
        if (companies[c].computer != 0) continue;
        Product& product = products[c];
        for (i32 r = 0; r < kRegionCount; ++r)
            product.distributionStrength[r] = (product.marketShare[r] + kShareFloor) *
                                              product.retailerShare[r] * product.retailerShare[r] *
                                              workByCompany[SlotRegion(c, r)];
    }
}

void ResearchTable::ComputeCosts(Product (&products)[kSlotCount],
                                 const Company (&companies)[kSlotCount]) const {
    for (i32 c = 0; c < kSlotCount; ++c) {
        if (companies[c].computer != 0) continue;
        Product& product = products[c];
        for (i32 r = 0; r < kRegionCount; ++r) {
            const f32 w = workByWorkCompany[SlotRegion(c, r)];
            const f32 lo = kBudgetFloorPerWork * w;
            const f32 hi = kBudgetCeilingPerWork * w;
            const f32 budget = product.distributionBudget[r];
            if (budget > hi) product.distributionEffect[r] = kBudgetCeilingPerWork * w * w;
            else if (budget < lo) product.distributionEffect[r] = budget;
            else product.distributionEffect[r] = w * budget;
        }
    }
}

void ResearchTable::MonthlyUpdate(const Product (&products)[kSlotCount]) {
    for (i32 r = 0; r < kRegionCount; ++r) {
        f32 sum = 0.0f;
        for (const Product& product : products) sum += product.scoreDistributionBudget[r];
        if (sum == 0.0f) {
            for (auto& tiers : shelfTier) tiers[r] = 0;
            continue;
        }

        // Ranks 1..8 go to the company slots by falling score; the lower slot wins a tie, and a
        // slot without a score above 0 gets no rank.
        i32 rank[kSlotCount] = {};
        for (i32 next = 1; next <= kLastCompanySlot; ++next) {
            i32 best = 0;
            for (i32 s = kFirstCompanySlot; s <= kLastCompanySlot; ++s) {
                const f32 score = products[s].scoreDistributionBudget[r];
                if (rank[s] != 0 || !(score > 0.0f)) continue;
                if (best == 0 || score > products[best].scoreDistributionBudget[r]) best = s;
            }
            if (best == 0) break;
            rank[best] = next;
        }

        for (i32 s = 0; s < kSlotCount; ++s)
            if (rank[s] != 0) shelfTier[s][r] = TierOfRank(rank[s]);
        for (i32 s = 0; s < kSlotCount; ++s)
            if (products[s].scoreDistributionBudget[r] < kShelfScoreMinimum) shelfTier[s][r] = 0;
    }
}

void CopyRegionPresenceToProducts(const Company (&companies)[kSlotCount],
                                  Product (&products)[kSlotCount]) {
    for (i32 c = kFirstRivalSlot; c <= kLastCompanySlot; ++c)
        for (i32 r = 0; r < kRegionCount; ++r)
            products[c].regionActive[r] =
                companies[c].active != 0 && companies[c].regionPresent[r] == 1 ? 1 : 0;
}

bool OpenRegion(Company (&companies)[kSlotCount], i32 company, i32 region) {
    if (!IsSlot(company) || !IsRegion(region)) return false;
    companies[company].regionPresent[region] = 1;
    companies[company].cash -= kRegionOpeningCost;
    return true;
}
