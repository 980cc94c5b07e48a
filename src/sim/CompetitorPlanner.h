// The rival product planner's monthly working tables for company slots 2..8.
#pragma once

#include "sim/SimTypes.h"

constexpr i32 kLevelCount = 3;  // level l (1..3) is stored at index l - 1

struct CompetitorPlanner {
    // Construction clears only the design ranks; Reset clears every table.
    void Construct();
    void Reset();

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
