// The company records: nine live ones (slot 0 never played), their monthly and launch copies, and
// the monthly history.
#pragma once

#include "sim/core/SimTypes.h"

struct Loan {
    f32 remaining;   // still to be repaid, interest included
    f32 instalment;  // paid each month
};

struct Company {
    static constexpr i32 kNameSize = 16;
    static constexpr i32 kFactorCount = 10;
    // Loan k lives in entry k, so entry 0 is never used.
    static constexpr i32 kLoanEntries = 50;

    void Construct();
    // Clears the game's figures; the player id and the name stay.
    void Reset();

    i32 slot;
    u32 playerId;
    i32 active;
    i32 computer;
    f32 cash;
    f32 monthRevenue;
    f32 monthCosts;
    f32 expenseEstimate;
    f32 monthResult;
    f32 extraFigure;
    f32 unitsSold;
    f32 spareFigures[4];
    f32 regionFigureB[kRegionCount];
    i32 historyMonth;
    f32 debt;
    f32 monthlyInstalments;
    f32 holdingPercent;
    f32 cafeLevel;
    f32 reserveFigure;
    f32 shareValue;
    i32 failingMonths;
    i32 listed;
    char name[kNameSize];
    i32 regionPresent[kRegionCount];
    i32 projectUnderWay;
    i32 onBreakCount;
    f32 factors[kFactorCount];
    f32 factorA;
    f32 factorB;
    f32 regionFactor[kRegionCount];
    f32 smallUnits;
    f32 largeUnits;
    i32 loanCount;
    Loan loans[kLoanEntries];
};

// Record m x 8 + s holds slot s (1..8) at the close of month index m.
constexpr i32 kCompanyHistoryRecords = 480;
constexpr i32 CompanyHistoryIndex(i32 monthIndex, i32 slot) { return monthIndex * 8 + slot; }

using CompanyTable = Company[kSlotCount];
using CompanyHistory = Company[kCompanyHistoryRecords];

extern Company g_companies[kSlotCount];
extern Company g_companySnapshot[kSlotCount];
extern Company g_netCompanies[kSlotCount];
extern Company g_companyHistory[kCompanyHistoryRecords];

// The active flag of slot 0..8 of g_companies, read under g_netLock: the receive thread clears
// it when the slot's player leaves the session. False for a slot outside the table.
bool IsCompanyActive(i32 slot);
