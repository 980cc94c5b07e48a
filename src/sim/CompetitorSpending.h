// The rival companies' monthly spending: how much each spends and how it splits the money.
#pragma once

#include "sim/SimTypes.h"

struct CompetitorSpending {
    static constexpr f32 kStartEffectiveness = 0.85f;

    // Construction clears everything; Reset also sets the starting effectiveness.
    void Construct();
    void Reset();

    f32 effectiveness;
    f32 spend[kSlotCount];
    f32 shareA[kSlotCount][kRegionCount];
    f32 shareB[kSlotCount][kRegionCount];
    f32 shareC[kSlotCount][kRegionCount];
    f32 shareD[kSlotCount][kRegionCount];
    f32 shareE[kSlotCount];
    f32 shareF[kSlotCount];
    f32 fraction[kSlotCount];  // of cash, chosen last month
};

extern CompetitorSpending g_competitorSpending;
