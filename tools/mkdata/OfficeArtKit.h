// The drawing kit of the office art: the isometric geometry of the map's cells, an outlined box
// standing on it, the grain of textures, and the width of a text (for the button faces).
//
// Isometric coordinates: u runs along the map's x axis (64 pixels right and 32 up per
// sub-cell), v along its y axis (64 right and 32 down). A cell spans two sub-cells each way.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "SpriteFormats.h"

namespace mkdata::office {

inline constexpr int kCellW = 256, kCellH = 128;
// Walls stand 176 pixels above the cell's edge; their frames are 128 x 240.
inline constexpr int kWallW = 128, kWallH = 240;

// The screen point at (u, v) sub-cells from an origin point, `lift` pixels up.
inline Point Iso(Point origin, double u, double v, int lift = 0) {
    return Point{origin.x + static_cast<int>(u * 64 + v * 64),
                 origin.y + static_cast<int>(-u * 32 + v * 32) - lift};
}

// A filled polygon (at most 16 corners) with a one-pixel outline, as SpriteArt::Shape draws it.
void Shape(SpriteArt& art, std::initializer_list<Point> points, std::uint16_t fill,
           std::uint16_t outline);

// A box over u0..u1 by v0..v1 standing on the ground at `origin` (the u = v = 0 corner), `h`
// pixels high, `lift` above the ground: its top lit, its face toward the viewer along v1 in the
// colour and its face along u0 darker, all outlined.
void IsoBox(SpriteArt& art, Point origin, double u0, double u1, double v0, double v1, int h,
            std::uint16_t colour, int lift = 0);
// A flat diamond on the ground over u0..u1 by v0..v1, outlined.
void IsoPatch(SpriteArt& art, Point origin, double u0, double u1, double v0, double v1,
              std::uint16_t colour, std::uint16_t outline);

// The frame mirrored left to right, its hot spot with it.
SpriteArt Mirrored(const SpriteArt& art);

// Width in pixels of a text at a size; 0 without the font.
int TextWidth(int pixelSize, const std::string& text, bool bold = true);

// The grain of a texture: a repeatable value in 0..1 for a point and a seed, and the same
// smoothed between points `scale` apart.
double Grain(int x, int y, int seed);
double SmoothGrain(double x, double y, double scale, int seed);

// Opaque frames (floors, walls) must hold one run a row and no key pixel inside it.
bool OneRunPerRow(const SpriteArt& art);

}  // namespace mkdata::office
