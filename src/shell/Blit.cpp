// The copies between surfaces and the colour fills. Every rectangle is clipped to the surfaces
// it touches, so no caller can write outside one.
#include <algorithm>
#include <cstring>

#include "shell/Display.h"

namespace {

bool CopyRect(const Surface& source, Rect from, Surface& dest, i32 x, i32 y) {
    if (!source.Exists() || !dest.Exists()) return false;
    const i32 sw = source.BitsWidth(), sh = source.BitsHeight();
    const i32 dw = dest.BitsWidth(), dh = dest.BitsHeight();
    // Clip the source rectangle to the source, moving the destination point with it.
    if (from.left < 0) x -= from.left, from.left = 0;
    if (from.top < 0) y -= from.top, from.top = 0;
    from.right = std::min(from.right, sw);
    from.bottom = std::min(from.bottom, sh);
    // Then to the destination.
    if (x < 0) from.left -= x, x = 0;
    if (y < 0) from.top -= y, y = 0;
    from.right = std::min(from.right, from.left + (dw - x));
    from.bottom = std::min(from.bottom, from.top + (dh - y));
    if (from.right <= from.left || from.bottom <= from.top) return true;
    const size_t bytes = static_cast<size_t>(from.right - from.left) * 2;
    const i32 rows = from.bottom - from.top;
    // Within one surface a copy downwards must start from the bottom row.
    const bool upwards = &source == &dest && y > from.top;
    for (i32 i = 0; i < rows; ++i) {
        const i32 r = upwards ? rows - 1 - i : i;
        std::memmove(dest.Row(y + r) + x, source.Row(from.top + r) + from.left, bytes);
    }
    return true;
}

}  // namespace

bool Display::BlitFast(Surface& source, Surface& dest) {
    return CopyRect(source, blitRect, dest, blitX, blitY);
}

bool BlitWhole(Surface& source, Surface& dest) {
    return CopyRect(source, Rect{0, 0, source.BitsWidth(), source.BitsHeight()}, dest, 0, 0);
}

bool BlitWholeRop(Surface& source, Surface& dest) { return BlitWhole(source, dest); }

bool ColourFillRect(Surface& dest, const Rect& rect, u16 colour) {
    if (!dest.Exists()) return false;
    const i32 left = std::max(rect.left, 0), top = std::max(rect.top, 0);
    const i32 right = std::min<i32>(rect.right, dest.BitsWidth());
    const i32 bottom = std::min<i32>(rect.bottom, dest.BitsHeight());
    if (right <= left) return true;
    for (i32 y = top; y < bottom; ++y) std::fill(dest.Row(y) + left, dest.Row(y) + right, colour);
    return true;
}

bool ColourFill(Surface& dest, u16 colour) {
    return ColourFillRect(dest, Rect{0, 0, dest.BitsWidth(), dest.BitsHeight()}, colour);
}
