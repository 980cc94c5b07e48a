// Each company's list of candidates drawn from the labour pool, and its attraction as an employer.
#pragma once

#include "sim/SimTypes.h"

struct HiringMarket {
    static constexpr i32 kCandidateRows = 41;
    static constexpr i32 kListedRows = 30;  // the rows the office shows
    static constexpr f32 kBaseAttraction = 30.0f;
    // Row k of company c; a row holding 0 is empty.
    static constexpr i32 CandidateIndex(i32 row, i32 slot) { return row * kSlotCount + slot; }

    // Both set the attraction back; the candidate rows stay.
    void Construct() { Reset(); }
    void Reset();

    i32 candidates[kCandidateRows * kSlotCount];  // person record index
    f32 attraction[kSlotCount];
};

extern HiringMarket g_hiringMarket;
extern HiringMarket g_netHiringMarket;
