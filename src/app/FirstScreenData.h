// The data the first screen a player uses cannot do without: the network set-up's picture, the
// fonts of its texts and its buttons.
#pragma once

namespace startup {

// Read before anything else of the data, so that data too damaged to show that screen ends the
// game with one line instead of a screen that cannot be used or left. The fonts and the
// buttons stay loaded for the game. False, with one line on stderr naming the folder and each
// file that does not read, and nothing kept. A font that draws only some of its letters and
// digits still shows the screen: a line names it and what it does not draw, and play goes on.
bool ReadFirstScreenData();

}  // namespace startup
