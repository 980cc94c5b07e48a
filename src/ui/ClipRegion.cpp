/*
 * Tests boxes against a clip region and measures how much of each side falls outside, with the
 * right and bottom edges exclusive. DrawRuns first narrows the region with ClipToSurface, then
 * calls Clip on that copy, which keeps the cut amounts until the next call resets them.
 */
#include "ui/ClipRegion.h"

#include <algorithm>
#include <cstdint>

constinit ClipRegion g_clipRect = kInitialClipRect;

namespace {

using i64 = std::int64_t;

// Cuts beyond 65535 only happen for boxes wider than any frame, which are outside anyway.
u16 Cut(i64 amount) { return static_cast<u16>(std::clamp<i64>(amount, 0, 65535)); }

}  // namespace

int ClipRegion::Clip(i32 x1, i32 y1, i32 x2, i32 y2) {
    cutLeft = cutRight = cutTop = cutBottom = 0;
    int result = kClipInside;
    if (x1 < left) {
        // Widened to 64 bits because the difference of two far-apart 32-bit values can overflow.
        cutLeft = Cut(static_cast<i64>(left) - x1);
        result = kClipPartly;
        if (x2 <= left) result = kClipOutside;
    }
    if (x2 > right) {
        cutRight = Cut(static_cast<i64>(x2) - right);
        result = std::max(result, static_cast<int>(kClipPartly));
        // With right at 640, a box starting at 640 is outside, while one from 630 to 650 is cut by
        // 10.
        if (x1 >= right) result = kClipOutside;
    }
    if (y1 < top) {
        cutTop = Cut(static_cast<i64>(top) - y1);
        result = std::max(result, static_cast<int>(kClipPartly));
        if (y2 <= top) result = kClipOutside;
    }
    if (y2 > bottom) {
        cutBottom = Cut(static_cast<i64>(y2) - bottom);
        result = std::max(result, static_cast<int>(kClipPartly));
        if (y1 >= bottom) result = kClipOutside;
    }
    return result;
}

ClipRegion ClipToSurface(const ClipRegion& region, const Surface& surface) {
    ClipRegion r = region;
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    // On a 640-wide surface a region from 700 to 800 gets right 640 here, which is then raised to
    // 700, leaving no columns.
    r.right = std::min<i32>(r.right, surface.BitsWidth());
    r.bottom = std::min<i32>(r.bottom, surface.BitsHeight());
    // An empty region stays empty rather than turning inside out.
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    return r;
}
