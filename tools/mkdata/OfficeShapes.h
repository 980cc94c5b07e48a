// The shapes the office sets share: the floor diamond and the two wall planes as the map draws
// them, the chair that the seated staff frames also hold, and the figure's frame.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "OfficeArtKit.h"

namespace mkdata::office {

// ---- Floors: 256 x 128, hot spot at the corner, opaque; row r is the centred run of
// 4 x min(r + 1, 128 - r) pixels.
bool InFloor(int x, int y);
// Each pixel's colour from its place on the diamond, u and v in 0..2 sub-cells.
using GroundColour = std::function<std::uint16_t(double u, double v)>;
SpriteArt FloorTile(const GroundColour& colour);

// ---- Walls: 128 x 240, opaque, drawn 176 pixels above the cell's corner: a left wall stands
// on the cell's upper-left edge, a right wall on its upper-right edge.
bool InWall(int x, int y, bool right);
// The pixel s along the wall from its left end, t above its foot.
Point WallPoint(double s, double t, bool right);
// A wall filled with a colour, a darker skirting, a lighter top and an outline.
SpriteArt WallFrame(std::uint16_t colour, bool right);
// A rectangle on the wall plane, s0..s1 along it, t0..t1 up.
void WallQuad(SpriteArt& art, bool right, double s0, double s1, double t0, double t1,
              std::uint16_t fill, std::uint16_t outline);
// Puts the key outside the wall's shape, so each row stays one run.
void TrimToWall(SpriteArt& art, bool right);

// ---- The chair of directions 1 and 2 stands 93 pixels below its hot spot, so that drawn at
// the chair offsets it stands on the user's sub-cell. It is drawn about the frame's hot spot,
// so a seated figure's frame, larger for its labels, holds it at the same place.
inline constexpr int kChairDrop = 93;
inline constexpr int kChairW = 64, kChairH = 128, kChairHotX = 32, kChairHotY = 19;
inline constexpr int kSeatedW = 80, kSeatedH = 142, kSeatedHotX = 40, kSeatedHotY = 33;
inline constexpr std::uint16_t kChairColour = 0x4A91;  // a dark slate, unlike any shirt
void DrawChair(SpriteArt& art, std::uint16_t colour);
// Its two halves, for a figure seated between them.
void DrawChairSeat(SpriteArt& art, std::uint16_t colour);
void DrawChairBack(SpriteArt& art, std::uint16_t colour);

// ---- Standing and walking figures: the feet on the hot spot.
inline constexpr int kFigureW = 80, kFigureH = 140, kFigureHotX = 40, kFigureHotY = 136;

}  // namespace mkdata::office
