// Readable labels on generated pictures, drawn with FreeType from the DejaVu fonts.
#pragma once

#include <string>

#include "Formats.h"

namespace mkdata {

// The DejaVu Sans file (bold or regular) of this system, or null without it.
const char* DejaVuPath(bool bold);

// Draws `text` (ASCII) at `pixelSize`, its baseline at `baseline`, starting at x (or centred on
// x with `centred`), blended into the picture. False (and nothing drawn) without the font.
bool DrawLabel(Picture& picture, int x, int baseline, int pixelSize, const std::string& text,
               Rgb colour, bool centred = false, bool bold = false);

// The width `text` takes at `pixelSize`; 0 without the font.
int LabelWidth(int pixelSize, const std::string& text, bool bold = false);

}  // namespace mkdata
