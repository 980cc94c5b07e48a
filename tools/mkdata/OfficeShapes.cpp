/*
 * Works out which pixels belong to a floor cell or a wall plane, and paints those shapes and a
 * chair into sprites. InFloor and InWall hold the outlines as integer arithmetic, and the tile and
 * wall painters ask them pixel by pixel. Wall parts are placed in wall co-ordinates through
 * WallPoint and may spill over the edge, so TrimToWall has to come after them. The chair is placed
 * from the sprite's hot spot, which must be set before drawing.
 */
#include "OfficeShapes.h"

#include <algorithm>

namespace mkdata::office {

// The run grows by two pixels a side down to the middle, then shrinks: row 0 holds x 126 to 129,
// rows 63 and 64 both the full 256, row 127 four again.
bool InFloor(int x, int y) {
    if (y < 0 || y >= kCellH) return false;
    const int half = 2 * std::min(y + 1, kCellH - y);
    return x >= kCellW / 2 - half && x < kCellW / 2 + half;
}

SpriteArt FloorTile(const GroundColour& colour) {
    SpriteArt a(kCellW, kCellH);
    a.mode = 0;
    a.evenRuns = true;
    for (int y = 0; y < kCellH; ++y)
        for (int x = 0; x < kCellW; ++x) {
            if (!InFloor(x, y)) continue;
            // From the left corner (0, 64): u runs up and right, v down and right.
            const double dx = x + 0.5, dy = y + 0.5 - kCellH / 2.0;
            // The top corner lies near u = 2, v = 0 and the bottom one near u = 0, v = 2. Pixels
            // on the outline can overrun slightly: (0, 64) gives u of about -0.004, so the colour
            // function must accept values just outside 0..2.
            const double u = (dx / 64 - dy / 32) / 2, v = (dx / 64 + dy / 32) / 2;
            a.At(x, y) = colour(u, v);
        }
    // The rim: the two outermost pixels of each row, a little darker, so cells read as laid.
    for (int y = 0; y < kCellH; ++y) {
        const int half = 2 * std::min(y + 1, kCellH - y);
        for (int k = 0; k < 2 && k < half; ++k) {
            std::uint16_t& l = a.At(kCellW / 2 - half + k, y);
            std::uint16_t& r = a.At(kCellW / 2 + half - 1 - k, y);
            l = Shade(l, 88);
            r = Shade(r, 88);
        }
    }
    return a;
}

// c counts from the wall's lower end, so one test serves both mirrored planes. Each column is 176
// pixels tall: c = 0 spans rows 64 to 239, c = 127 rows 1 to 176, and row 0 stays empty.
bool InWall(int x, int y, bool right) {
    if (x < 0 || y < 0 || x >= kWallW || y >= kWallH) return false;
    const int c = right ? kWallW - 1 - x : x;
    if (y < 64) return c >= kWallW - 2 * y;
    if (y < 176) return true;
    return c < 2 * (kWallH - y);
}

Point WallPoint(double s, double t, bool right) {
    const double foot = right ? 176 + s / 2 : kWallH - s / 2;
    return Point{static_cast<int>(s), static_cast<int>(foot - t)};
}

void TrimToWall(SpriteArt& art, bool right) {
    for (int y = 0; y < art.height; ++y)
        for (int x = 0; x < art.width; ++x)
            if (!InWall(x, y, right)) art.At(x, y) = kKey;
}

void WallQuad(SpriteArt& art, bool right, double s0, double s1, double t0, double t1,
              std::uint16_t fill, std::uint16_t outline) {
    Shape(art,
          {WallPoint(s0, t0, right), WallPoint(s1, t0, right), WallPoint(s1, t1, right),
           WallPoint(s0, t1, right)},
          fill, outline);
}

SpriteArt WallFrame(std::uint16_t colour, bool right) {
    SpriteArt a(kWallW, kWallH);
    a.mode = 0;
    for (int y = 0; y < kWallH; ++y)
        for (int x = 0; x < kWallW; ++x)
            if (InWall(x, y, right)) a.At(x, y) = colour;
    // Skirting at the foot, a lighter band under the top, and the outline of the plane.
    WallQuad(a, right, -2, kWallW + 2, -2, 12, Shade(colour, 60), Shade(colour, 60));
    WallQuad(a, right, -2, kWallW + 2, 164, 178, Shade(colour, 118), Shade(colour, 118));
    const std::uint16_t edge = Shade(colour, 40);
    for (int y = 0; y < kWallH; ++y)
        for (int x = 0; x < kWallW; ++x) {
            if (!InWall(x, y, right)) continue;
            // The rim is found from the shape, not from painted pixels, because the bands have
            // spilled past the edge; it is painted after them so that they do not cover it.
            const bool rim = !InWall(x, y - 1, right) || !InWall(x, y + 1, right) || x == 0 ||
                             x == kWallW - 1;
            if (rim) a.At(x, y) = edge;
        }
    TrimToWall(a, right);
    return a;
}

namespace {

// The u = v = 0 corner of a sub-cell centred on the chair's standing point.
Point ChairGround(const SpriteArt& art) { return Point{art.hotX - 64, art.hotY + kChairDrop}; }
// Symmetric about 0.5, which keeps the seat centred on the standing point.
constexpr double kSeatLo = 0.36, kSeatHi = 0.64;

}  // namespace

void DrawChairSeat(SpriteArt& art, std::uint16_t colour) {
    const Point ground = ChairGround(art);
    const std::uint16_t leg = Shade(colour, 50);
    for (double u : {kSeatLo, kSeatHi})
        for (double v : {kSeatLo, kSeatHi}) {
            const Point p = Iso(ground, u, v);
            art.FillRect(p.x - 1, p.y - 16, 3, 16, leg);
        }
    IsoBox(art, ground, kSeatLo - 0.05, kSeatHi + 0.05, kSeatLo - 0.05, kSeatHi + 0.05, 5, colour,
           16);
}

void DrawChairBack(SpriteArt& art, std::uint16_t colour) {
    const Point ground = ChairGround(art);
    // The back rises along the seat's edge on the viewer's left.
    const double u = kSeatLo - 0.05, v0 = kSeatLo - 0.05, v1 = kSeatHi + 0.05;
    // The back starts at height 21, on top of the 16 of the legs and the 5 of the seat.
    Shape(art,
          {Iso(ground, u, v0, 21), Iso(ground, u, v1, 21), Iso(ground, u, v1, 46),
           Iso(ground, u, v0, 46)},
          Shade(colour, 85), Shade(colour, 35));
}

void DrawChair(SpriteArt& art, std::uint16_t colour) {
    DrawChairSeat(art, colour);
    DrawChairBack(art, colour);
}

}  // namespace mkdata::office
