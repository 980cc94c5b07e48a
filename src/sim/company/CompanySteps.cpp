// The day and month steps reach the companies and accounts through these runners. Each hands its
// operation the tables listed above it; "a copy of" is a private copy taken at the call, whose
// changes are discarded. The operations only read the tables given as copies, so those are handed
// over as read-only views.
#include "sim/company/Accounts.h"
#include "sim/company/CompanyChecks.h"
#include "sim/core/Game.h"
#include "sim/core/StepRunners.h"
#include "sim/finance/FinanceMarket.h"
#include "sim/market/ResearchTable.h"
#include "sim/staff/HiringMarket.h"

namespace daystep {

// On g_companies: g_persons, g_workplaces, g_products, a copy of g_personPool, a copy of
// g_componentAvailability (not read by the estimate)
void RunDailyCompanyUpdate(Game&) {
    DailyCompanyUpdate(g_companies, g_persons, g_workplaces, g_products, g_personPool);
}

}  // namespace daystep

namespace monthstep {

// g_companies into g_companySnapshot
void RunCopyCompanies(Game&) { CopyCompanies(g_companies, g_companySnapshot); }

// g_products, g_companies, a copy of g_deptWork, a copy of g_research
void RunComputeCompanyCosts(Game&) {
    ComputeCompanyCosts(g_products, g_companies, g_deptWork, g_research);
}

// g_products, g_companies
void RunAddSalesRevenue(Game&) { AddSalesRevenue(g_products, g_companies); }

// g_persons, g_workplaces, g_companies, a copy of g_personPool
void RunAddStaffCosts(Game&) { AddStaffCosts(g_persons, g_workplaces, g_companies, g_personPool); }

// g_companies
void RunComputeMonthResult(Game&) { ComputeMonthResult(g_companies); }

// g_companies
void RunPayLoans(Game&) { PayLoans(g_companies); }

// g_companies, g_componentAvailability, and g_products for the mean market shares (a copy of
// g_events record 0 is named too, but the checks read nothing of it); the own slot
void RunComputeScores(Game&) {
    ComputeScores(g_companies, g_componentAvailability, g_products, g_ownSlot.company);
}

// g_companies, g_componentAvailability, the own slot
void RunMarkBankruptCompetitors(Game&) {
    MarkBankruptCompetitors(g_companies, g_componentAvailability, g_ownSlot.company);
}

// g_companyHistory, g_companies, months elapsed - 1, a copy of g_financeMarket; only once a
// month has elapsed
void RunRecordCompanyHistory(Game& game) {
    if (game.monthsElapsed > 0)
        RecordCompanyHistory(g_companyHistory, g_companies, game.monthsElapsed - 1,
                             g_financeMarket);
}

// g_companies, g_products, g_deptWork, g_research, g_dept30Work, g_hiringMarket,
// g_componentAvailability, g_financeMarket
void RunCloseMonth(Game&) {
    CloseMonth(g_companies, g_products, g_deptWork, g_research, g_dept30Work, g_hiringMarket,
               g_componentAvailability, g_financeMarket);
}

}  // namespace monthstep
