// Readable labels on placeholder sprite frames, drawn with the DejaVu fonts.
#pragma once

#include <cstdint>
#include <string>

#include "SpriteFormats.h"

namespace mkdata {

// Draws `text` into the frame like DrawLabel: blended over drawn pixels; over the key or the
// shadow colours only the solid part of each glyph is set, so no pink fringe shows. False (and
// nothing drawn) without the font.
bool DrawArtLabel(SpriteArt& art, int x, int baseline, int pixelSize, const std::string& text,
                  std::uint16_t colour, bool centred = false, bool bold = false);

}  // namespace mkdata
