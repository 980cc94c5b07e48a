// The day and month steps reach the distribution work through these runners. Each hands its
// operation the tables listed above it; "a copy of" is a private copy taken at the call, whose
// changes are discarded. A runner without a body has no operation wired in yet.
#include "sim/Steps.h"

namespace daystep {

// On g_research: g_persons, g_products, a copy of g_personPool
void RunAccumulateResearchA(Game&) {}

// On g_research: g_persons, g_products, a copy of g_personPool
void RunAccumulateResearchB(Game&) {}

}  // namespace daystep

namespace monthstep {

// g_companies, g_products
void RunCopyRegionPresenceToProducts(Game&) {}

// On g_research: g_products, g_companies
void RunResearchComputeLevels(Game&) {}

// On g_research: g_products, g_persons, a copy of g_personPool, g_companies
void RunResearchComputeCosts(Game&) {}

// On g_research: g_products
void RunResearchMonthlyUpdate(Game&) {}

}  // namespace monthstep
