// The cursor set "mouse" at the data directory's root: the arrow, the wait and text pictures,
// the eight scroll arrows of the office screen's edges and one spare picture, all shadowed.
#include <cmath>

#include "CursorArt.h"
#include "Generator.h"
#include "SpriteFormats.h"
#include "SpriteLabel.h"

namespace {

using mkdata::ArtColour;
using mkdata::Point;
using mkdata::Rgb;
using mkdata::SpriteArt;

constexpr std::uint16_t kBlack = 0x0000;
const std::uint16_t kWhite = ArtColour(Rgb{255, 255, 255});

// The points are taken by value, so the caller's outline stays in place for the shape drawn over
// its shadow.
std::vector<Point> Offset(std::vector<Point> pts, int dx, int dy) {
    for (Point& p : pts) p.x += dx, p.y += dy;
    return pts;
}

SpriteArt Arrow() {
    SpriteArt a(20, 28);
    const std::vector<Point> shape = {{0, 0},   {0, 20}, {5, 15}, {9, 24},
                                      {12, 23}, {8, 14}, {15, 14}};
    // The shadow goes first so that the arrow covers it. Shifted by 3, the lowest point (9, 24)
    // lands on row 27, the last of the 28, so a longer arrow or shadow needs a taller canvas.
    a.FillPolygon(Offset(shape, 3, 3), mkdata::kShadowHalf);
    a.Shape(shape, kWhite, kBlack);
    a.hotX = 0, a.hotY = 0;
    return a;
}

SpriteArt Wait() {
    SpriteArt a(22, 30);
    const std::uint16_t wood = ArtColour(Rgb{140, 90, 40}), sand = ArtColour(Rgb{230, 200, 70});
    // The outline narrows to a waist from x = 9 to 11 at y = 14, where the hot spot lies.
    const std::vector<Point> glass = {{4, 3}, {16, 3}, {11, 14}, {16, 25}, {4, 25}, {9, 14}};
    a.FillPolygon(Offset(glass, 3, 3), mkdata::kShadowHalf);
    a.Shape(glass, ArtColour(Rgb{200, 220, 240}), kBlack);
    a.FillPolygon({{6, 6}, {14, 6}, {10, 12}}, sand);
    a.FillPolygon({{10, 18}, {15, 24}, {5, 24}}, sand);
    // The wooden caps come after the glass; the lower one starts on row 25 and hides the glass's
    // bottom edge.
    a.FillRect(1, 0, 18, 3, wood);
    a.FillRect(1, 25, 18, 3, wood);
    a.FrameRect(1, 0, 18, 3, 1, kBlack);
    a.FrameRect(1, 25, 18, 3, 1, kBlack);
    a.hotX = 10, a.hotY = 14;
    return a;
}

SpriteArt Caret() {
    SpriteArt a(9, 21);
    a.FillRect(3, 0, 3, 21, kWhite);
    a.FillRect(0, 0, 9, 3, kWhite);
    a.FillRect(0, 18, 9, 3, kWhite);
    // The black strokes lie one pixel inside the white ones, leaving a white rim that keeps the
    // caret visible on dark ground.
    a.FillRect(4, 1, 1, 19, kBlack);
    a.FillRect(1, 1, 7, 1, kBlack);
    a.FillRect(1, 19, 7, 1, kBlack);
    a.hotX = 4, a.hotY = 10;
    return a;
}

// A scroll arrow pointing along (dx, dy); its tip is the hot spot.
SpriteArt ScrollArrow(int dx, int dy) {
    SpriteArt a(30, 30);
    const double angle = std::atan2(dy, dx);
    const double c = std::cos(angle), s = std::sin(angle);
    // The arrow pointing right, around its centre, with the tip first because the hot spot is read
    // from shape[0]. Turned up, (12, 0) becomes (0, -12) and lands at (14, 2); turned down-right,
    // it lands at (22, 22).
    const Point right[] = {{12, 0}, {2, -8}, {2, -4}, {-11, -4}, {-11, 4}, {2, 4}, {2, 8}};
    std::vector<Point> shape;
    for (const Point& p : right)
        shape.push_back(Point{14 + static_cast<int>(std::lround(p.x * c - p.y * s)),
                              14 + static_cast<int>(std::lround(p.x * s + p.y * c))});
    a.FillPolygon(Offset(shape, 2, 2), mkdata::kShadowHalf);
    a.Shape(shape, ArtColour(Rgb{250, 210, 60}), kBlack);
    a.hotX = shape[0].x, a.hotY = shape[0].y;
    return a;
}

SpriteArt Spare() {
    SpriteArt a(30, 30);
    a.ShadowEllipse(16, 16, 13, 13);
    // The black disc is one pixel larger in radius than the blue one, which leaves a ring as
    // outline.
    a.FillEllipse(14, 14, 13, 13, kBlack);
    a.FillEllipse(14, 14, 12, 12, ArtColour(Rgb{90, 160, 220}));
    // A plus: the pointer that opens a region.
    a.FillRect(7, 12, 15, 5, kWhite);
    a.FillRect(12, 7, 5, 15, kWhite);
    a.hotX = 14, a.hotY = 14;
    return a;
}

}  // namespace

std::vector<SpriteArt> mkdata::MouseCursorFrames() {
    // A frame's place in this list is its place in the set: 0 to 2 here, 3 to 10 the scroll
    // arrows, 11 the spare. Inserting one shifts those after it.
    std::vector<SpriteArt> frames = {Arrow(), Wait(), Caret()};
    // Shapes 120 to 190: left, up-left, up, up-right, right, down-right, down, down-left.
    static const int kDirections[][2] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1},
                                         {1, 0},  {1, 1},   {0, 1},  {-1, 1}};
    for (const auto& d : kDirections) frames.push_back(ScrollArrow(d[0], d[1]));
    frames.push_back(Spare());
    // The drawing functions leave the mode alone, so it is set here for the whole set.
    for (SpriteArt& f : frames) f.mode = 3;
    return frames;
}

MKDATA_GENERATOR(mouse_cursor) {
    return mkdata::WriteSpriteSet(paths.data, "mouse", mkdata::MouseCursorFrames());
}
