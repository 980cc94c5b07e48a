// The month's buyers' weights per region and the constants of the two score maps.
#pragma once

#include "sim/SimTypes.h"

constexpr i32 kWeightSeries = 12;

struct SalesModel {
    void Construct() { Reset(); }
    void Reset();

    f32 weights[kWeightSeries][kRegionCount];  // series j holds criterion j + 1
    f32 spareValue;
    f32 lowBreak;
    f32 highBreak;
    f32 lowScoreA;
    f32 highScoreA;
    f32 lowScoreB;
    f32 highScoreB;
};

static_assert(sizeof(SalesModel) == 67 * 4, "the sales model is 67 values");

extern SalesModel g_salesModel;
extern SalesModel g_trialSalesModel;
