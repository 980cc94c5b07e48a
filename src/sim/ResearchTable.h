// The month's distribution work per company and region, and the store scene's shelf tiers.
#pragma once

#include "sim/SimTypes.h"

struct ResearchTable {
    void Construct() { Reset(); }
    void Reset();

    f32 workByCompany[kSlotRegionCount];      // employing company + 9 x region
    f32 workByWorkCompany[kSlotRegionCount];  // the person's work company + 9 x region
    i32 spare[2];
    i32 shelfTier[kSlotCount][kRegionCount];  // 0 none, 1 best .. 4
};

extern ResearchTable g_research;
extern ResearchTable g_netResearch;
