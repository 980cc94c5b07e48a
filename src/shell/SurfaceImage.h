// A holder a picture is read into: the target surface and the picture's size.
#pragma once

#include "shell/Surface.h"
#include "shell/Types.h"

struct SurfaceImage {
    u16 width = 0;
    u16 height = 0;
    Surface* surface = nullptr;
    u8 loaded = 0;  // set by the screens once the picture is in place
};

// The composition buffer of screen backgrounds, on the display's "BackBuf", and the side
// panel's picture, on "Pda"; both are rebound and marked empty whenever the surfaces are made.
extern SurfaceImage g_backgroundImage;
extern SurfaceImage g_panelImage;
// The composition buffer's loaded flag, under the name the screens use.
extern u8& g_backgroundLoaded;
