// The launch of the player's own product from the office.
#include "sim/company/Accounts.h"
#include "sim/core/Game.h"
#include "sim/core/SimHooks.h"
#include "sim/product/ProductDesign.h"

void Game::LaunchOwnProduct() {
    productLaunched = 1;
    // What is left of the old product is sold before the new one takes its place.
    AddProductIncome(g_ownSlot.companyCopy, g_companies, g_products, 0.0f);
    ReleaseProduct(g_ownSlot.companyCopy, g_products, g_components, g_componentAvailability);
    SimSetOpenSpaceSeatsWorking();
    SimSetTestDesksIdle();
    productReady = 0;
}
