// The one clip region of the sprite drawing, set by each screen, and its box test.
#pragma once

#include "shell/Surface.h"
#include "shell/Types.h"

enum ClipResult : int {
    kClipInside = 0,
    kClipPartly = 1,  // the cut amounts say how much lies outside on each side
    kClipOutside = 3,
};

struct ClipRegion {
    // Tests the box (x1, y1) to (x2, y2), right and bottom excluded; sets the cut amounts.
    int Clip(i32 x1, i32 y1, i32 x2, i32 y2);

    i32 left = 0;
    i32 top = 0;
    i32 right = 0;
    i32 bottom = 0;
    u16 cutLeft = 0;
    u16 cutRight = 0;
    u16 cutTop = 0;
    u16 cutBottom = 0;
};

inline constexpr ClipRegion kInitialClipRect{0, 0, 800, 567};

extern ClipRegion g_clipRect;

// The region cut to the surface's memory, so no drawing through it leaves the surface.
ClipRegion ClipToSurface(const ClipRegion& region, const Surface& surface);
