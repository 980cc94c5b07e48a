// The day and month steps reach the finance market through these runners. Each hands its operation
// the tables listed above it; "a copy of" is a private copy taken at the call, whose changes are
// discarded. A runner without a body has no operation wired in yet.
#include "sim/Steps.h"

namespace daystep {

// On g_financeMarket: g_persons, a copy of g_personPool, g_companies
void RunAccumulateDept40Work(Game&) {}

}  // namespace daystep

namespace monthstep {

// On g_financeMarket: g_market, months elapsed
void RunFinanceSetMonthlyRates(Game&) {}

// On g_financeMarket: g_companies
void RunFinanceMonthlyUpdate(Game&) {}

}  // namespace monthstep
