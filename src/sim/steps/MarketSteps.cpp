// The day and month steps reach the market field table through these runners. Each hands its
// operation the tables listed above it; "a copy of" is a private copy taken at the call, whose
// changes are discarded. A runner without a body has no operation wired in yet.
#include "sim/Steps.h"

namespace monthstep {

// On g_marketFields: a copy of g_market, months elapsed
void RunMarketFieldsTakeFromMarket(Game&) {}

// On g_marketFields: g_products
void RunMarketFieldsUpdate(Game&) {}

// On g_marketFields: g_products, months elapsed
void RunMarketFieldsSaturate(Game&) {}

// On g_marketFields: g_products
void RunMarketFieldsScaleProducts(Game&) {}

// On g_marketFields: g_products, g_companies
void RunMarketFieldsAddToCompanies(Game&) {}

}  // namespace monthstep
