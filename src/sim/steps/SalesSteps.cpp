// The day and month steps reach the sales model through these runners. Each hands its operation the
// tables listed above it; "a copy of" is a private copy taken at the call, whose changes are
// discarded. A runner without a body has no operation wired in yet.
#include "sim/Steps.h"

namespace monthstep {

// On g_salesModel: a copy of g_market, months elapsed
void RunSalesModelPrepare(Game&) {}

// On g_salesModel: a copy of g_salesModel, g_trialSalesModel
void RunSalesModelComputeDemand(Game&) {}

// On g_salesModel: g_products (twice), months elapsed
void RunSalesModelComputeSales(Game&) {}

// On g_salesModel: g_products, g_companies
void RunSalesModelApplyDefaults(Game&) {}

}  // namespace monthstep
