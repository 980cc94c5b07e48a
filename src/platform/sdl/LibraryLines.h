// The lines the libraries under SDL would write to standard error themselves (SDL's log, the
// Wayland client finding no display, ALSA finding no sound card), kept from the player: what
// matters of a failure reaches the game's own line through SDL's error text.
#pragma once

namespace plat {

// Before SDL starts its video or its sound; once is enough, again does nothing.
void QuietLibraryLines();

}  // namespace plat
