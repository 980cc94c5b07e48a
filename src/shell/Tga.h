// The reader of Truevision TGA pictures (true colour, types 2 and 10) into a surface.
#pragma once

#include <cstdio>

#include "shell/SurfaceImage.h"

// Reads the picture from the open file into the holder's surface from its top-left corner,
// converted to the surface's format, and stores its size in the holder. A picture larger than
// the surface is cut at the surface's edges; a short file ends the picture where it ends. False
// when the header is refused (an ID field, a colour map, another type, a depth other than 24 or
// 32) or there is no surface; nothing is drawn then. With `whole`, says whether every row was
// read. The caller closes the file.
bool LoadTga(SurfaceImage& holder, std::FILE* file, bool* whole = nullptr);
// Whether LoadTga would take the picture's header, read from the file's current position.
bool TgaHeaderReads(std::FILE* file);
