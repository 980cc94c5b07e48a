// The day and month steps reach the products through these runners. Each hands its operation the
// tables listed above it; "a copy of" is a private copy taken at the call, whose changes are
// discarded. A runner without a body has no operation wired in yet.
#include "sim/Steps.h"

namespace monthstep {

// g_products into g_productSnapshot
void RunCopyProducts(Game&) {}

// g_products, g_components, the own slot
void RunComputeProductUnitCost(Game&) {}

}  // namespace monthstep
