// A score map of the sales model with its constants taken once, for four values at a time: the
// value's branch picks the multiplier, divisor and base, so a lane does without a branch the
// very operations (and roundings) of SalesModel::Map.
#pragma once

#include "sim/market/SalesModel.h"

// Four f32 lanes, as every x86-64 processor holds them in one register.
typedef f32 ScoreLanes __attribute__((vector_size(16)));

struct ScoreCurve {
    // The map of the model with L and H its values at the breakpoints.
    ScoreCurve(const SalesModel& model, f32 low, f32 high);
    // No map yet: only to be assigned one.
    ScoreCurve() = default;

    void Apply(ScoreLanes& v) const {
        const ScoreLanes zero{};
        const auto a = v <= lowBreak, b = v <= highBreak, c = v <= 1.0f;
        const ScoreLanes num = a ? zero + low : (b ? zero + midScale : zero + topScale);
        const ScoreLanes den = a ? zero + lowBreak : (b ? zero + midSpan : zero + topSpan);
        const ScoreLanes q = num * v / den;
        // A base is added only where Map adds one: 0 + q would turn -0 into +0.
        ScoreLanes out = c ? topBase + q : v;
        out = b ? midBase + q : out;
        v = a ? (lowBreak == 0.0f ? zero : q) : out;
    }

    f32 lowBreak, highBreak, low;
    f32 midScale, midSpan, midBase;  // (H - L) x v / span, after (hB L - H lB) / span
    f32 topScale, topSpan, topBase;  // (100 - H) x v / (1 - hB), after (H - hB 100) / (1 - hB)
    bool keepsClear = false;         // +0 maps to +0, as it does for any L >= 0
};
