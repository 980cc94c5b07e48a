// The day and month steps reach the rival product planner (all on g_competitorPlanner) through
// these runners. Each hands its operation the tables listed above it; "a copy of" is a private copy
// taken at the call, whose changes are discarded. A runner without a body has no operation wired in
// yet.
#include "sim/Steps.h"

namespace monthstep {

// A copy of g_market, g_products, months elapsed
void RunPlannerStep01(Game&) {}

// A copy of g_events record 0, g_products, g_productSnapshot
void RunPlannerStep02(Game&) {}

// A copy of g_events record 0, a copy of g_market, g_companies, g_products, months elapsed
void RunPlannerStep03(Game&) {}

// g_products
void RunPlannerStep04(Game&) {}

// A copy of g_market, g_products, g_companies, months elapsed, a copy of g_events record 0
void RunPlannerStep05(Game&) {}

// g_components, g_products
void RunPlannerStep12(Game&) {}

// g_products, g_components
void RunPlannerStep06(Game&) {}

// g_products, g_components
void RunPlannerStep07(Game&) {}

// g_products, g_productSnapshot, g_components, a copy of g_market, months elapsed, g_companies,
// months elapsed
void RunPlannerEvaluateDesignsA(Game&) {}

// As EvaluateDesignsA
void RunPlannerEvaluateDesignsB(Game&) {}

// g_companies, g_products, g_components
void RunPlannerStep10(Game&) {}

// g_components, g_products, months elapsed
void RunPlannerStep11(Game&) {}

// g_companies, g_products, g_components, g_componentAvailability
void RunPlannerLaunchDue(Game&) {}

// g_components, g_products
void RunPlannerScheduleLaunches(Game&) {}

}  // namespace monthstep
