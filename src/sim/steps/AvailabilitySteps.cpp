// The day and month steps reach the component availability board through these runners. Each hands
// its operation the tables listed above it; "a copy of" is a private copy taken at the call, whose
// changes are discarded. A runner without a body has no operation wired in yet.
#include "sim/Steps.h"

namespace daystep {

// A copy of g_personPool
void RunClearAvailability(Game&) {}

// g_products, g_components
void RunUpdateAvailability(Game&) {}

}  // namespace daystep

namespace monthstep {

// A copy of g_personPool
void RunClearAvailability(Game&) {}

}  // namespace monthstep
