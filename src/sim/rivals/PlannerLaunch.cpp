// The planner's launches: the countdown of the products in development, and the random starting
// designs of the first six months.
#include <cstdint>

#include "sim/core/Random.h"
#include "sim/product/ProductDesign.h"
#include "sim/rivals/CompetitorPlanner.h"
#include "sim/rivals/RivalSlots.h"

namespace {

constexpr i32 kLastLaunchDay = 21;
// After a starting component is taken, the walk of the catalogue resumes this many ids on.
constexpr i32 kStartingDesignStride = 11;

// The tails side of the starting design's coin: the entry after the one found, when it is in
// the catalogue, of the same category and available to the company from the start.
bool TakesTails(const ComponentCatalogue& components, i32 id, i32 k, i32 category) {
    if (!IsComponentId(id)) return false;
    const Component& c = components[id];
    return c.category == category && c.status[k] == kStatusAvailable;
}

}  // namespace

void CompetitorPlanner::LaunchDue(CompanyTable& companies, ProductTable& products,
                                  const ComponentCatalogue& components,
                                  ComponentAvailability& board) {
    for (i32 k = kFirstRivalSlot; k <= kLastCompanySlot; ++k) {
        if (!RivalModelDrives(k)) continue;
        Product& p = products[k];
        if (p.monthsToLaunch == INT32_MIN) continue;
        if (--p.monthsToLaunch == 0) {
            ReleaseProduct(k, products, components, board);
            companies[k].projectUnderWay = 0;
        }
    }
    // A new development takes three to six months.
    constexpr f32 kDevelopmentFactor = 1.0f;
    for (i32 k = kFirstRivalSlot; k <= kLastCompanySlot; ++k) {
        if (!RivalModelDrives(k)) continue;
        if (needsNewProduct[k] != 1) continue;
        Product& p = products[k];
        const i32 months =
            static_cast<i32>(kDevelopmentFactor * static_cast<f32>(3 + RandomInt(3)));
        p.monthsToLaunch = months;
        p.monthlyDevCharge = p.remainingDevCost / static_cast<f32>(months);
        companies[k].projectUnderWay = 1;
    }
}

void CompetitorPlanner::ScheduleLaunches(const ComponentCatalogue& components,
                                         ProductTable& products) {
    for (i32 k = kFirstRivalSlot; k <= kLastCompanySlot; ++k) {
        if (!RivalModelDrives(k)) continue;
        i32 day = RandomInt(22);
        products[k].launchDay = day > kLastLaunchDay ? kLastLaunchDay : day;
        products[k].unitCost = 0.0f;
    }
    for (i32 k = kFirstRivalSlot; k <= kLastCompanySlot; ++k) {
        if (!RivalModelDrives(k)) continue;
        Product& p = products[k];
        for (i32 j = 0; j < kCategoryCount; ++j) {
            for (i32 id = 1; id <= kLastComponentId;) {
                const Component& found = components[id];
                if (found.status[k] != kStatusAvailable || found.firstMonth != 0 ||
                    found.category != j) {
                    ++id;
                    continue;
                }
                const bool tails = RandomInt(2) != 0;
                const i32 pick = tails && TakesTails(components, id + 1, k, j) ? id + 1 : id;
                const Component& c = components[pick];
                p.componentIds[j] = pick;
                p.componentPerformance[j] = PlannerValueAtLevel(c, c.level[k]);
                p.unitCost += c.unitCost;
                id += kStartingDesignStride;
            }
        }
    }
}
