// The office's markers, keyed and without shadow colours: the selection ring "Selection" round
// a standing figure's feet, the seated figure's ring "Selecass", an office item's highlight
// "Selec10" round its cell, and the mood bubbles "smiley" in characters/.
#include <cmath>
#include <string>
#include <vector>

#include "Generator.h"
#include "OfficeShapes.h"

namespace {

using namespace mkdata::office;
using mkdata::ArtColour;
using mkdata::Point;
using mkdata::Rgb;
using mkdata::Shade;
using mkdata::SpriteArt;

const std::uint16_t kInk = ArtColour(Rgb{25, 25, 35});

// An elliptic ring, `thick` pixels wide, lit brightest around `angle` (radians, the turn of an
// animation) and dimmer away from it.
void Ring(SpriteArt& a, int cx, int cy, int rx, int ry, int thick, std::uint16_t colour,
          double angle) {
    for (int y = cy - ry - 1; y <= cy + ry + 1; ++y)
        for (int x = cx - rx - 1; x <= cx + rx + 1; ++x) {
            const double dx = (x - cx) / static_cast<double>(rx),
                         dy = (y - cy) / static_cast<double>(ry);
            const double d = std::sqrt(dx * dx + dy * dy);
            const double inner = 1.0 - thick / static_cast<double>(ry);
            if (d > 1.0 || d < inner) continue;
            const double turn = std::cos(std::atan2(dy, dx) - angle);
            a.Put(x, y, Shade(colour, 70 + static_cast<int>(50 * (turn + 1) / 2)));
        }
}

std::vector<SpriteArt> Selection() {
    std::vector<SpriteArt> frames;
    for (int k = 0; k < 16; ++k) {
        SpriteArt a(80, 52);
        a.hotX = 40, a.hotY = 18;
        Ring(a, 40, 18, 34, 17, 4, ArtColour(Rgb{90, 230, 90}), k * 2 * 3.14159265 / 16);
        frames.push_back(a);
    }
    return frames;
}

// The seated ring lies under the chair's standing point, 94 pixels below and a few right of
// the offsets it is given.
std::vector<SpriteArt> SeatedRing() {
    std::vector<SpriteArt> frames;
    for (int k = 0; k < 9; ++k) {
        SpriteArt a(80, 128);
        a.hotX = 33, a.hotY = 0;
        const int rx = 26 + k % 3, ry = 13 + (k % 3) / 2;
        Ring(a, 40, 94, rx, ry, 4, ArtColour(Rgb{240, 200, 60}), k * 2 * 3.14159265 / 9);
        frames.push_back(a);
    }
    return frames;
}

// The highlight outlines the item's cell: its top corner on the hot spot.
std::vector<SpriteArt> Highlight() {
    std::vector<SpriteArt> frames;
    for (int k = 0; k < 9; ++k) {
        SpriteArt a(kCellW + 4, kCellH + 4);
        a.hotX = kCellW / 2 + 2, a.hotY = 2;
        const std::uint16_t c = Shade(ArtColour(Rgb{120, 200, 255}), 70 + 8 * k);
        const Point t{a.hotX, 2}, r{kCellW + 2, kCellH / 2 + 2}, b{a.hotX, kCellH + 2},
            l{2, kCellH / 2 + 2};
        for (int w = -1; w <= 1; ++w) {
            a.OutlinePolygon({{t.x, t.y + w}, {r.x + w, r.y}, {b.x, b.y + w}, {l.x - w, l.y}}, c);
            a.OutlinePolygon({{t.x + w, t.y}, {r.x, r.y + w}, {b.x + w, b.y}, {l.x, l.y + w}}, c);
        }
        frames.push_back(a);
    }
    return frames;
}

// A speech bubble with a face, its tail's tip on the hot spot: 0 very unhappy .. 4 very happy.
std::vector<SpriteArt> Bubbles() {
    static const Rgb kFaces[5] = {
        {230, 70, 60}, {240, 150, 60}, {240, 220, 80}, {170, 220, 90}, {80, 200, 90}};
    std::vector<SpriteArt> frames;
    for (int k = 0; k < 5; ++k) {
        SpriteArt a(56, 58);
        a.hotX = 28, a.hotY = 57;
        const std::uint16_t paper = ArtColour(Rgb{250, 250, 245});
        a.FillPolygon({{22, 44}, {34, 44}, {28, 57}}, paper);
        a.Line(22, 45, 28, 57, kInk);
        a.Line(34, 45, 28, 57, kInk);
        a.FillRect(1, 1, 54, 44, paper);
        a.FrameRect(0, 0, 56, 46, 1, kInk);
        a.FillRect(23, 45, 11, 1, paper);
        const std::uint16_t face = ArtColour(kFaces[k]);
        a.FillEllipse(28, 22, 15, 15, Shade(face, 60));
        a.FillEllipse(28, 22, 14, 14, face);
        a.FillEllipse(24, 18, 5, 4, Shade(face, 118));  // lit from the top left
        a.FillRect(22, 16, 3, 5, kInk);
        a.FillRect(32, 16, 3, 5, kInk);
        // The mouth bends from a frown to a smile.
        const int bend = k - 2;
        for (int x = -7; x <= 7; ++x) {
            const int y = 29 + (bend * (49 - x * x)) / 49 - (bend < 0 ? bend : 0);
            a.FillRect(28 + x, y, 1, 2, kInk);
        }
        frames.push_back(a);
    }
    return frames;
}

}  // namespace

MKDATA_GENERATOR(office_markers) {
    return mkdata::WriteSpriteSet(paths.data, "Selection", Selection()) &&
           mkdata::WriteSpriteSet(paths.data, "Selecass", SeatedRing()) &&
           mkdata::WriteSpriteSet(paths.data, "Selec10", Highlight()) &&
           mkdata::WriteSpriteSet(paths.data / "characters", "smiley", Bubbles());
}
