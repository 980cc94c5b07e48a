// The day and month steps reach the products through these runners. Each hands its operation the
// tables listed above it.
#include "sim/core/Game.h"
#include "sim/core/StepRunners.h"
#include "sim/product/ProductDesign.h"

namespace monthstep {

// g_products into g_productSnapshot
void RunCopyProducts(Game&) { CopyProducts(g_products, g_productSnapshot); }

// g_products, g_components, the own slot; run for the prices it fills, its result is not used
void RunComputeProductUnitCost(Game&) {
    ComputeProductUnitCost(g_products, g_components, g_ownSlot.companyCopy);
}

}  // namespace monthstep
