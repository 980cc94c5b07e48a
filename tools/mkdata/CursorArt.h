// The frames of the cursor set "mouse", for its generator and the fuzz seeds.
#pragma once

#include <vector>

#include "SpriteFormats.h"

namespace mkdata {

std::vector<SpriteArt> MouseCursorFrames();

}  // namespace mkdata
