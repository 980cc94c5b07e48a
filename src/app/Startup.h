// Brings the game's global objects up in their fixed order and down in reverse, and binds the
// hooks by which the shell reaches the layers above it.
#pragma once

namespace startup {

void ConstructGlobals();
void DestroyGlobals();
void BindHooks();

}  // namespace startup
