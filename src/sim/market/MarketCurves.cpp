// The market definition's curves, the regional series drawn from them, and the game's noise.
#include <cmath>

#include "sim/core/Random.h"
#include "sim/market/Market.h"

namespace {

// The line through two breakpoints at x. Where both share their x the line is a step, and x
// takes the value of the side it lies on.
f32 LineAt(const CurvePoint& a, const CurvePoint& b, f32 x) {
    if (a.x == b.x) return x < a.x ? a.y : b.y;
    const f32 slope = (b.y - a.y) / (b.x - a.x);
    const f32 intercept = (a.x * b.y - b.x * a.y) / (a.x - b.x);
    return slope * x + intercept;
}

// How many leading values of a curve or series an end month (exclusive) reaches.
i32 EndIndex(f32 last) {
    const f32 end = last + 6.0f;
    if (!(end > 0.0f)) return 0;
    return end >= static_cast<f32>(MarketDefinition::kMonths) ? MarketDefinition::kMonths
                                                              : static_cast<i32>(std::ceil(end));
}

// The first demand and weight months of the noise.
constexpr i32 kNoiseMonths = 60;

}  // namespace

void MarketDefinition::SetCurve(const CurvePoint (&p)[kCurvePoints], u32 criterion) {
    const i32 block = criterion > 20 ? -1 : BlockOf(static_cast<i32>(criterion));
    if (block < 0) return;
    const i32 end = EndIndex(p[4].x);
    for (i32 i = 0; i < end; ++i) {
        const f32 x = static_cast<f32>(i);
        f32 y;
        if (x < p[1].x) y = LineAt(p[0], p[1], x);
        else if (x < p[2].x) y = LineAt(p[1], p[2], x);
        else if (x < p[3].x) y = LineAt(p[2], p[3], x);
        else y = LineAt(p[3], p[4], x);
        Curve(block, i) = y;
    }
}

void MarketDefinition::SetCurveScaled(const CurvePeriod (&a)[kCurvePeriods], u32 criterion) {
    const i32 first = criterion > 20 ? -1 : BlockOf(static_cast<i32>(criterion));
    if (first < 0) return;
    const i32 end = EndIndex(a[4].month);
    for (i32 r = 0; r < kRegionCount; ++r) {
        for (i32 m = 0; m < end; ++m) {
            const f32 month = static_cast<f32>(m);
            // The last period only ends the series; its multipliers are never used.
            i32 period = 3;
            if (month < a[1].month) period = 0;
            else if (month < a[2].month) period = 1;
            else if (month < a[3].month) period = 2;
            const f32 multiplier = a[period].multiplier[r];
            for (i32 b = first; b < kBlocks; ++b) Series(b, r, m) = multiplier * Curve(b, m);
        }
    }
}

void MarketDefinition::Randomise(u32 level) {
    if (level < 1 || level > 3) return;
    static constexpr f32 kDemandNoise[3] = {0.05f, 0.1f, 0.2f};
    static constexpr f32 kWeightNoise[3] = {0.1f, 0.2f, 0.3f};
    SeedRandomFromTime();
    for (i32 b = 0; b <= 12; ++b) {
        // The market-share weight (block 11) gets no noise.
        if (b == 11) continue;
        const f32 amount = b == kDemandBlock ? kDemandNoise[level - 1] : kWeightNoise[level - 1];
        for (i32 r = 0; r < kRegionCount; ++r)
            for (i32 m = 0; m < kNoiseMonths; ++m)
                Series(b, r, m) += static_cast<f32>(Rand()) * 2.0f * amount / 32767.0f - amount;
    }
}
