// The planner's design trials: each candidate improvement is tried on private copies of the
// rivals' products against the sales model of six months ahead, and its appeal compared with the
// product as it stands. Nothing of the live tables changes.
#include <cstring>

#include "sim/market/SalesTrial.h"
#include "sim/rivals/CompetitorPlanner.h"
#include "sim/rivals/RivalSlots.h"

namespace {

f32 AppealSum(const Product& p) {
    f32 sum = 0.0f;
    for (f32 a : p.appeal) sum += a;
    return sum;
}

enum class DesignOption { Upgrade, NextComponent };

// The values the slot's component would reach at levels 1..3; false where that level is no
// option.
struct LevelOptions {
    f32 value[kLevelCount];
    bool offered[kLevelCount];
};

LevelOptions OptionsFor(DesignOption option, const Product& p, i32 k, i32 j,
                        const ComponentCatalogue& components) {
    LevelOptions o{};
    if (option == DesignOption::Upgrade) {
        const Component* c = ComponentById(components, p.componentIds[j]);
        if (!c) return o;
        for (i32 l = c->level[k] < 0 ? 1 : c->level[k] + 1; l <= kLevelCount; ++l) {
            o.value[l - 1] = PlannerValueAtLevel(*c, l);
            o.offered[l - 1] = true;
        }
    } else {
        const i32 id = NextComponentId(components, k, j, kLastComponentId);
        if (id == 0) return o;
        for (i32 l = 1; l <= kLevelCount; ++l) {
            o.value[l - 1] = PlannerValueAtLevel(components[id], l);
            o.offered[l - 1] = true;
        }
    }
    return o;
}

void EvaluateDesigns(const CompetitorPlanner& planner, DesignOption option,
                     f32 (&gain)[kSlotCount][kCategoryCount][kLevelCount],
                     const ProductTable& products, const ProductTable& snapshot,
                     const ComponentCatalogue& components, const MarketDefinition& market, i32 m,
                     const CompanyTable& companies, const SalesTrial& sales) {
    // A level that is not tried gains nothing: a figure left from an earlier month would let
    // Step10 take a free "upgrade" to a level the component already has.
    std::memset(gain, 0, sizeof gain);

    // Products 0 and 1 stay empty; the rivals are copied in.
    Product trial[kSlotCount];
    for (Product& p : trial) p.Construct();
    SalesModel model;
    model.Construct();
    sales.Prepare(model, market, m + 6);
    for (i32 k = kFirstRivalSlot; k <= kLastCompanySlot; ++k) trial[k] = products[k];
    sales.Run(model, trial, snapshot, m, companies);

    // Every option of a company is measured against its appeal in this first trial. Each
    // option runs on the live record of the product with the one value changed: the trial
    // computation has cleared the copies' region flags, and a product in no region has no
    // appeal to compare.
    f32 base[kSlotCount];
    for (i32 k = 0; k < kSlotCount; ++k) base[k] = AppealSum(trial[k]);

    for (i32 k = kFirstRivalSlot; k <= kLastCompanySlot; ++k) {
        if (!RivalModelDrives(k)) continue;
        for (i32 j = 0; j < kCategoryCount; ++j) {
            if (!planner.candidate[j][k]) continue;
            const LevelOptions o = OptionsFor(option, products[k], k, j, components);
            for (i32 l = 0; l < kLevelCount; ++l) {
                if (!o.offered[l]) continue;
                trial[k] = products[k];
                trial[k].componentPerformance[j] = o.value[l];
                sales.Run(model, trial, snapshot, m, companies);
                if (base[k] != 0.0f) gain[k][j][l] = AppealSum(trial[k]) / base[k];
            }
            trial[k] = products[k];
        }
    }
}

}  // namespace

void CompetitorPlanner::EvaluateDesignsA(const ProductTable& products, const ProductTable& snapshot,
                                         const ComponentCatalogue& components,
                                         const MarketDefinition& market, i32 m,
                                         const CompanyTable& companies, const SalesTrial& sales) {
    EvaluateDesigns(*this, DesignOption::Upgrade, upgradeGain, products, snapshot, components,
                    market, m, companies, sales);
}

void CompetitorPlanner::EvaluateDesignsB(const ProductTable& products, const ProductTable& snapshot,
                                         const ComponentCatalogue& components,
                                         const MarketDefinition& market, i32 m,
                                         const CompanyTable& companies, const SalesTrial& sales) {
    EvaluateDesigns(*this, DesignOption::NextComponent, newComponentGain, products, snapshot,
                    components, market, m, companies, sales);
}
