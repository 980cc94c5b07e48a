// The day and month steps reach the companies and accounts through these runners. Each hands its
// operation the tables listed above it; "a copy of" is a private copy taken at the call, whose
// changes are discarded. A runner without a body has no operation wired in yet.
#include "sim/Company.h"
#include "sim/Product.h"
#include "sim/ResearchTable.h"
#include "sim/Steps.h"
#include "sim/WorkCosts.h"
#include "sim/Workplace.h"

namespace daystep {

// On g_companies: g_persons, g_workplaces, g_products, a copy of g_personPool, a copy of
// g_componentAvailability
void RunDailyCompanyUpdate(Game&) {}

}  // namespace daystep

namespace monthstep {

// g_companies into g_companySnapshot
void RunCopyCompanies(Game&) {}

// g_products, g_companies, a copy of g_deptWork, a copy of g_research (read as const views)
void RunComputeCompanyCosts(Game&) {
    for (i32 k = 0; k < kSlotCount; ++k) {
        ChargeWorkedBudgets(k, g_products[k], g_companies, g_deptWork, g_research);
        // The product's development charge follows here.
    }
}

// g_products, g_companies
void RunAddSalesRevenue(Game&) {}

// g_persons, g_workplaces, g_companies, a copy of g_personPool
void RunAddStaffCosts(Game&) {}

// g_companies
void RunComputeMonthResult(Game&) {}

// g_companies
void RunPayLoans(Game&) {}

// g_companies, g_componentAvailability, a copy of g_events record 0
void RunComputeScores(Game&) {}

// g_companies, g_componentAvailability
void RunMarkBankruptCompetitors(Game&) {}

// g_companyHistory, g_companies, months elapsed - 1, a copy of g_financeMarket
void RunRecordCompanyHistory(Game&) {}

// g_companies, g_products, g_deptWork, g_research, g_dept30Work, g_hiringMarket,
// g_componentAvailability, g_financeMarket
void RunCloseMonth(Game&) {
    // The month's work sums start the next month empty.
    g_deptWork.ClearMonth();
    g_research.ClearMonth();
    g_dept30Work.ClearMonth();
}

}  // namespace monthstep
