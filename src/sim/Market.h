// The market of a game: per month and region the demand and the buyers' weights, fixed at the
// start of the game; and the field table that shares each month's demand out among the products.
#pragma once

#include "sim/SimTypes.h"

struct MarketDefinition {
    static constexpr i32 kBlocks = 15;
    static constexpr i32 kMonths = 72;
    static constexpr i32 kBlockSize = 432;
    static constexpr i32 kCurveOffset = 360;  // the block's curve follows its five series
    static constexpr i32 kValueCount = kBlocks * kBlockSize;
    static constexpr i32 kDemandBlock = 0;
    static constexpr i32 kInterestBlock = 13;
    static constexpr i32 kIndexHistoryBlock = 14;

    // Criterion k lives in block k for 1..14, criterion 20 in block 0; -1 for any other number.
    static constexpr i32 BlockOf(i32 criterion) {
        return criterion == 20 ? 0 : (criterion >= 1 && criterion <= 14 ? criterion : -1);
    }
    static constexpr i32 SeriesIndex(i32 block, i32 region, i32 month) {
        return kBlockSize * block + kMonths * region + month;
    }
    static constexpr i32 CurveIndex(i32 block, i32 x) {
        return kBlockSize * block + kCurveOffset + x;
    }

    f32& Series(i32 block, i32 region, i32 month) {
        return values[SeriesIndex(block, region, month)];
    }
    f32 Series(i32 block, i32 region, i32 month) const {
        return values[SeriesIndex(block, region, month)];
    }
    f32& Curve(i32 block, i32 x) { return values[CurveIndex(block, x)]; }
    f32 Curve(i32 block, i32 x) const { return values[CurveIndex(block, x)]; }

    // All zero, as at program start; a new game's preset fills it.
    void Construct();

    f32 values[kValueCount];
};

static_assert(sizeof(MarketDefinition) == 6480 * 4, "the market definition is 6,480 values");

struct MarketFieldTable {
    void Construct() { Reset(); }
    void Reset();

    f32 demand[kRegionCount];
    f32 appealSquares[kRegionCount];
    f32 productUnits[kSlotCount];
    u32 cappedInPass;
    f32 regionUnits[kRegionCount];
    f32 monthDemand[kRegionCount];
};

static_assert(sizeof(MarketFieldTable) == 30 * 4, "the field table is 30 values");

extern MarketDefinition g_market;
extern MarketFieldTable g_marketFields;
