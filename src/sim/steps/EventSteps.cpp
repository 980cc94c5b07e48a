// The day and month steps reach the scenario events through these runners. Each hands its operation
// the tables listed above it; "a copy of" is a private copy taken at the call, whose changes are
// discarded. A runner without a body has no operation wired in yet.
#include "sim/Steps.h"

namespace monthstep {

// On g_events record 0: g_products, a copy of the first person record, g_companies
void RunComputeEventTables(Game&) {}

// g_events, months elapsed, the product line, g_products
void RunScheduleMonthEvents(Game&) {}

// g_events, months elapsed, g_financeMarket, g_products, g_marketFields, g_salesModel, g_persons
void RunActivateMonthEvents(Game&) {}

// On g_events record 0: g_events, g_financeMarket, g_products, g_marketFields, g_salesModel,
// g_persons
void RunRunActiveEvents(Game&) {}

// On g_events record 0: g_products, g_persons
void RunApplyEventMultipliersA(Game&) {}

// On g_events record 0: g_products
void RunApplyEventMultipliersB(Game&) {}

}  // namespace monthstep
