// The day and month steps reach the rival spending and finance through these runners. Each hands
// its operation the tables listed above it; "a copy of" is a private copy taken at the call, whose
// changes are discarded. A runner without a body has no operation wired in yet.
#include "sim/Steps.h"

namespace monthstep {

// g_companies, a copy of g_financeMarket
void RunDecideCompetitorFinance(Game&) {}

// g_companies
void RunSellCompetitorShares(Game&) {}

// g_companies, a copy of g_financeMarket, months elapsed
void RunIssueCompetitorShares(Game&) {}

// g_companies, a copy of g_financeMarket
void RunSellCompetitorSharesLarge(Game&) {}

// g_companies, g_products, a copy of g_salesModel, months elapsed
void RunPlanCompetitorProduct(Game&) {}

// g_companies, g_products
void RunRandomiseCompetitorFields(Game&) {}

// On g_competitorSpending: a copy of g_market, a copy of g_trialSalesModel, months elapsed
void RunSpendingStepA(Game&) {}

// On g_competitorSpending: g_companies, g_products
void RunSpendingStepC(Game&) {}

// On g_competitorSpending: g_hiringMarket, g_companies
void RunSpendingSpend(Game&) {}

// On g_competitorSpending: g_productSnapshot, g_trialProducts, g_products, g_companySnapshot,
// g_companies
void RunSpendingStepB(Game&) {}

// On g_competitorSpending: months elapsed, g_trialProducts, g_companies, g_products, a copy of
// g_salesModel, a copy of g_marketFields, g_productSnapshot, months elapsed
void RunSpendingEvaluate(Game&) {}

// g_products
void RunResetCompetitorCaps(Game&) {}

// g_products, g_companies
void RunComputeCompetitorBudgets(Game&) {}

// g_companies, g_products
void RunComputeMarketTotals(Game&) {}

// g_companies
void RunCoverCompetitorDeficits(Game&) {}

}  // namespace monthstep
