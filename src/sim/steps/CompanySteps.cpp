// The day and month steps reach the companies and accounts through these runners. Each hands its
// operation the tables listed above it; "a copy of" is a private copy taken at the call, whose
// changes are discarded. A runner without a body has no operation wired in yet.
#include "sim/Company.h"
#include "sim/FinanceMarket.h"
#include "sim/Game.h"
#include "sim/Steps.h"

namespace daystep {

// On g_companies: g_persons, g_workplaces, g_products, a copy of g_personPool, a copy of
// g_componentAvailability
void RunDailyCompanyUpdate(Game&) {}

}  // namespace daystep

namespace monthstep {

// g_companies into g_companySnapshot
void RunCopyCompanies(Game&) {}

// g_products, g_companies, a copy of g_deptWork, a copy of g_research
void RunComputeCompanyCosts(Game&) {}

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
void RunRecordCompanyHistory(Game& game) {
    if (game.monthsElapsed < 1) return;
    const i32 month = game.monthsElapsed - 1;
    // The finance market's part: the month's share prices. It only reads the finance market.
    g_financeMarket.RecordHistorySharePrices(g_companyHistory, month);
}

// g_companies, g_products, g_deptWork, g_research, g_dept30Work, g_hiringMarket,
// g_componentAvailability, g_financeMarket
void RunCloseMonth(Game&) {
    // The finance market's part: the rating bases decay.
    g_financeMarket.CloseMonth();
}

}  // namespace monthstep
