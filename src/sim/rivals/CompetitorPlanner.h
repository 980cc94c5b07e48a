// The rival product planner's monthly working tables for company slots 2..8, and its steps. It
// works on the fixed slots 2..8 whatever sits in them, the machine's own company excepted
// (RivalSlots.h): it reads neither the active nor the computer flag, so every machine of a
// network game plans the other companies' products in its own tables.
#pragma once

#include "sim/company/Company.h"
#include "sim/core/SimTypes.h"
#include "sim/market/Market.h"
#include "sim/product/Component.h"
#include "sim/product/Product.h"

struct ScenarioEvent;
struct SalesTrial;

constexpr i32 kLevelCount = 3;  // level l (1..3) is stored at index l - 1

struct CompetitorPlanner {
    // Construction clears only the design ranks; Reset clears every table.
    void Construct();
    void Reset();

    // The month step's chain, in its order; m is months elapsed. `events` is scenario record 0,
    // whose rank table gives the companies' appeal ranks.
    void Step01(const MarketDefinition& market, const ProductTable& products, i32 m);
    void Step02(const ScenarioEvent& events, const ProductTable& products,
                const ProductTable& snapshot);
    void Step03(const ScenarioEvent& events, const MarketDefinition& market,
                const CompanyTable& companies, const ProductTable& products, i32 m);
    void Step04(const ProductTable& products);
    void Step05(const MarketDefinition& market, const ProductTable& products,
                const CompanyTable& companies, i32 m, const ScenarioEvent& events);
    void Step12(const ComponentCatalogue& components, const ProductTable& products);
    void Step06(const ProductTable& products, const ComponentCatalogue& components);
    void Step07(const ProductTable& products, const ComponentCatalogue& components);
    // Trials on private copies: the appeal each upgrade (A) or next component (B) would give.
    void EvaluateDesignsA(const ProductTable& products, const ProductTable& snapshot,
                          const ComponentCatalogue& components, const MarketDefinition& market,
                          i32 m, const CompanyTable& companies, const SalesTrial& sales);
    void EvaluateDesignsB(const ProductTable& products, const ProductTable& snapshot,
                          const ComponentCatalogue& components, const MarketDefinition& market,
                          i32 m, const CompanyTable& companies, const SalesTrial& sales);
    void Step10(const CompanyTable& companies, ProductTable& products,
                ComponentCatalogue& components);
    void Step11(const ComponentCatalogue& components, ProductTable& products, i32 m);
    void LaunchDue(CompanyTable& companies, ProductTable& products,
                   const ComponentCatalogue& components, ComponentAvailability& board);
    // Instead of all the above while at most six months have elapsed: a random starting design.
    void ScheduleLaunches(const ComponentCatalogue& components, ProductTable& products);

    i32 rank[kSlotCount];  // 1 best, 0 unranked
    i32 needsNewProduct[kSlotCount];
    i32 canCompete[kSlotCount][kSlotCount];
    f32 scoreGap[kCategoryCount][kSlotCount];
    f32 upgradeCost[kSlotCount][kCategoryCount][kLevelCount];
    f32 newComponentCost[kSlotCount][kCategoryCount][kLevelCount];
    i32 candidate[kCategoryCount][kSlotCount];
    f32 upgradeGain[kSlotCount][kCategoryCount][kLevelCount];
    f32 newComponentGain[kSlotCount][kCategoryCount][kLevelCount];
    i32 chosen[kSlotCount][kCategoryCount];
    f32 baseUnitCost[kSlotCount];
};

extern CompetitorPlanner g_competitorPlanner;

// The performance of a component at level l for the planner: minimum + (maximum - minimum) x l / 3.
f32 PlannerValueAtLevel(const Component& component, i32 level);

// The next component company k would develop for category j: the first id from 1 that k has not
// researched and that has that category, up to `lastId`; 0 when there is none.
i32 NextComponentId(const ComponentCatalogue& components, i32 k, i32 category, i32 lastId);
