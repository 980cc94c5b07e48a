#include "shell/Primitives.h"

#include <cstdlib>

namespace {

constexpr u16 kWhite = 0xFFFF;
// 31 in 16.16 fixed point: the error that moves the line one pixel on its minor axis.
constexpr i32 kThreshold = 2031616;

inline void Put(Surface& s, i32 x, i32 y, u16 colour) {
    if (!s.pixels || x < 0 || y < 0 || x >= s.width || y >= s.height) return;
    reinterpret_cast<u16*>(reinterpret_cast<u8*>(s.pixels) + static_cast<size_t>(y) * s.pitch)[x] =
        colour;
}

u16 Channel(int c1, int c2, int i, u8 loss, u8 shift, u16 mask) {
    // c1 x (1 - t) + c2 x t with t = i / 255, truncated, in exact integer arithmetic.
    const int c = (c1 * (255 - i) + c2 * i) / 255;
    return static_cast<u16>((static_cast<unsigned>(c >> loss) << shift) & mask);
}

}  // namespace

void DrawDottedHLine(Surface& surface, i32 x, i32 y, i32 length, u16 colour) {
    i32 i = 0;
    for (; length - i >= 2; i += 2) {
        Put(surface, x + i, y, kWhite);
        Put(surface, x + i + 1, y, colour);
    }
    if (i < length) Put(surface, x + i, y, colour);
}

void DrawDottedVLine(Surface& surface, i32 x, i32 y, i32 length, u16 colour) {
    for (i32 i = 0; i < length; ++i) Put(surface, x, y + i, (i & 1) ? kWhite : colour);
}

void BuildGradient(const Surface& surface, u8 red1, u8 green1, u8 blue1, u8 red2, u8 green2,
                   u8 blue2, u16 (&table)[256]) {
    for (int i = 0; i < 256; ++i) {
        table[i] = static_cast<u16>(
            Channel(red1, red2, i, surface.redLoss, surface.redShift, surface.redMask) |
            Channel(green1, green2, i, surface.greenLoss, surface.greenShift, surface.greenMask) |
            Channel(blue1, blue2, i, surface.blueLoss, surface.blueShift, surface.blueMask));
    }
}

void DrawGradientLine(Surface& surface, i32 x1, i32 y1, i32 x2, i32 y2, const u16 (&table)[256]) {
    // Far-off points would only make a long walk of skipped pixels.
    constexpr i32 kFar = 32767;
    auto far = [](i32 v) { return v < -kFar || v > kFar; };
    if (far(x1) || far(y1) || far(x2) || far(y2)) return;
    if (x1 == x2 && y1 == y2) {
        Put(surface, x1, y1, table[0]);
        return;
    }
    const i32 dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const bool xMajor = dx >= dy;
    const i32 major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    const i32 stepMajor = (xMajor ? x2 >= x1 : y2 >= y1) ? 1 : -1;
    // The minor step follows the line. The shaded neighbour of a flat line is below when it
    // goes down or level, else above; of a steep line to the right when it goes right, else left.
    const i32 stepMinor = xMajor ? (y2 >= y1 ? 1 : -1) : (x2 > x1 ? 1 : -1);
    const i32 increment = minor * (kThreshold / major);
    i32 error = kThreshold / 2;
    i32 a = xMajor ? x1 : y1, b = xMajor ? y1 : x1;
    for (i32 step = 0; step <= major; ++step) {
        const i32 w = error >> 13;
        if (xMajor) {
            Put(surface, a, b, table[255 - w]);
            Put(surface, a, b + stepMinor, table[w]);
        } else {
            Put(surface, b, a, table[255 - w]);
            Put(surface, b + stepMinor, a, table[w]);
        }
        error += increment;
        if (error >= kThreshold) {
            b += stepMinor;
            error -= kThreshold;
        }
        a += stepMajor;
    }
}
