// Loan rates, finance ratings, the last quote and credit figures, share offers and share prices.
#pragma once

#include "sim/SimTypes.h"

struct FinanceMarket {
    static constexpr i32 kRateSteps = 5;
    static constexpr f32 kRefusedRate = 666.0f;

    // Construction sets the rate steps; Reset sets them and clears everything else.
    void Construct();
    void Reset();

    f32 rateSteps[kRateSteps];  // annual percent, cheapest first
    f32 ratingBase[kSlotCount];
    f32 quotedRate;
    f32 creditBase;
    f32 creditLimit;
    f32 rating[kSlotCount];  // 0..5
    i32 spareWord;
    f32 revenueShare[kSlotCount];
    f32 offerValue[kSlotCount];
    f32 offerFraction[kSlotCount];
    f32 marketIndex;
    f32 sharePrice[kSlotCount];
    i32 listingMonth[kSlotCount];
};

extern FinanceMarket g_financeMarket;
extern FinanceMarket g_netFinanceMarket;
