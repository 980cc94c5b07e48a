// The ground and walls of the office map at the data root: the room floors "floor0" (wood,
// carpet tiles, lino, terracotta, stone), the red carpet "moquette" whose gold bands mark its
// border pieces, the exterior grass and brick walls "MursExt", the four painted wall styles
// "Wallg"/"Walld" to "Wallg3"/"Walld3" with their pictures, and the undrawn "murs", "floorblack",
// "cloig" and "cloid". All opaque: one run a row, no key inside it, floor runs even. Textures
// follow the cell's own co-ordinates, so neighbouring cells join; nothing carries a word.
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Generator.h"
#include "OfficeShapes.h"

namespace {

using namespace mkdata::office;
using mkdata::ArtColour;
using mkdata::Rgb;
using mkdata::Shade;
using mkdata::SpriteArt;

// Lines every `step` sub-cells along u and/or v.
bool Near(double t, double step, double width) {
    const double f = t / step - std::floor(t / step);
    return f < width || f > 1 - width;
}

// The colour `percent` points lighter (or darker, below 0).
std::uint16_t Tone(std::uint16_t c, double percent) {
    return Shade(c, 100 + static_cast<int>(std::lround(percent)));
}

// What a floor is made of. Each is drawn at the pixel's place on the cell (u, v in 0..2
// sub-cells), so neighbouring cells join.
enum class Ground { Wood, Carpet, Lino, Tiles, Marble, Rug, Grass, Night };

struct FloorLook {
    Ground ground;
    Rgb base;
    double stepU, stepV;  // the carpets' bands and the grass's edges: 0, no band that way
    int seed;
};

std::uint16_t GroundAt(const FloorLook& look, double u, double v) {
    const std::uint16_t base = ArtColour(look.base);
    // A fine grain at about a pixel, and a broad one over a few dozen.
    const int px = static_cast<int>(u * 90), py = static_cast<int>(v * 90);
    const double fine = Grain(px, py, look.seed) - 0.5;
    const double broad = SmoothGrain(u * 90, v * 90, 24, look.seed + 1) - 0.5;
    switch (look.ground) {
    case Ground::Wood: {
        // Planks a quarter of a sub-cell wide along u, each of its own tone, with a grain of
        // streaks along it and staggered joints.
        const int plank = static_cast<int>(std::floor(v * 4));
        const double shift = Grain(plank, 0, look.seed) * 2;
        const double tone = (Grain(plank, 1, look.seed) - 0.5) * 14;
        const double streak =
            std::sin((v * 4 - plank) * 19 + SmoothGrain(u * 40, plank * 7.0, 6, look.seed) * 6) * 4;
        std::uint16_t c = Tone(base, tone + streak + fine * 5);
        if (Near(v, 0.25, 0.018) || Near(u + shift, 1.0, 0.012)) c = Tone(base, -38);
        return c;
    }
    case Ground::Carpet: {
        // Carpet tiles half a sub-cell square, the pile laid crosswise from one to the next.
        const int tu = static_cast<int>(std::floor(u * 2)),
                  tv = static_cast<int>(std::floor(v * 2));
        const bool across = (tu + tv) % 2 != 0;
        const double pile = std::sin((across ? u : v) * 260) * 2.5;
        std::uint16_t c = Tone(base, pile + fine * 9 + broad * 6 + (across ? -3 : 2));
        if (Near(u, 0.5, 0.008) || Near(v, 0.5, 0.008)) c = Tone(base, -16);
        return c;
    }
    case Ground::Lino: {
        const bool dark =
            (static_cast<int>(std::floor(u * 2)) + static_cast<int>(std::floor(v * 2))) % 2 != 0;
        return Tone(base, (dark ? -13 : 0) + fine * 6 + broad * 5);
    }
    case Ground::Tiles: {
        // Terracotta squares in a light grout, each fired a little differently.
        const int tu = static_cast<int>(std::floor(u * 2)),
                  tv = static_cast<int>(std::floor(v * 2));
        if (Near(u, 0.5, 0.02) || Near(v, 0.5, 0.02)) return ArtColour(Rgb{205, 190, 165});
        return Tone(base, (Grain(tu, tv, look.seed) - 0.5) * 16 + fine * 6 + broad * 8);
    }
    case Ground::Marble: {
        // Cream and grey squares, veined.
        const bool grey =
            (static_cast<int>(std::floor(u * 2)) + static_cast<int>(std::floor(v * 2))) % 2 != 0;
        const std::uint16_t stone = grey ? ArtColour(Rgb{190, 186, 176}) : base;
        const double vein =
            std::fabs(std::sin(u * 9 + v * 5 + SmoothGrain(u * 60, v * 60, 14, look.seed) * 5));
        std::uint16_t c = Tone(stone, fine * 4 + broad * 6 - (vein < 0.06 ? 14 : 0));
        if (Near(u, 0.5, 0.006) || Near(v, 0.5, 0.006)) c = Tone(stone, -20);
        return c;
    }
    case Ground::Rug: {
        // A woven red carpet; its gold bands mark the side a border piece runs along.
        const double weave = ((px + py) % 3 == 0 ? -4 : 2) + fine * 8 + broad * 5;
        const bool bandU = look.stepU > 0 && Near(u, look.stepU, 0.05);
        const bool bandV = look.stepV > 0 && Near(v, look.stepV, 0.05);
        if (bandU || bandV) {
            const bool edge =
                (look.stepU > 0 && Near(u, look.stepU, 0.05) && !Near(u, look.stepU, 0.035)) ||
                (look.stepV > 0 && Near(v, look.stepV, 0.05) && !Near(v, look.stepV, 0.035));
            return edge ? ArtColour(Rgb{90, 30, 30}) : Tone(ArtColour(Rgb{205, 160, 70}), weave);
        }
        return Tone(base, weave);
    }
    case Ground::Grass: {
        // Mown stripes along the edges it runs beside, and clover.
        double tone = fine * 16 + broad * 12;
        if (look.stepU > 0 && static_cast<int>(std::floor(u / look.stepU * 2)) % 2) tone += 6;
        if (look.stepV > 0 && static_cast<int>(std::floor(v / look.stepV * 2)) % 2) tone -= 6;
        if (Grain(px / 2, py / 2, look.seed + 5) > 0.996) return ArtColour(Rgb{160, 190, 100});
        return Tone(base, tone);
    }
    case Ground::Night: return Tone(base, fine * 10 + broad * 10);
    }
    return base;
}

SpriteArt Floor(const FloorLook& look) {
    return FloorTile([&](double u, double v) { return GroundAt(look, u, v); });
}

std::vector<SpriteArt> RoomFloors() {
    // Style 1 wood, the east rooms' and the open space's carpet, style 2 lino, style 3 tiles,
    // the central room's stone.
    const FloorLook looks[] = {
        {Ground::Wood, {196, 150, 96}, 0, 0, 11},    {Ground::Carpet, {120, 138, 165}, 0, 0, 12},
        {Ground::Lino, {150, 190, 130}, 0, 0, 13},   {Ground::Tiles, {200, 115, 80}, 0, 0, 14},
        {Ground::Marble, {232, 222, 190}, 0, 0, 15},
    };
    std::vector<SpriteArt> frames;
    for (const FloorLook& look : looks) frames.push_back(Floor(look));
    return frames;
}

std::vector<SpriteArt> Carpets() {
    // Five border pieces: the band marks the side the piece runs along (a row, a row's end, a
    // column, a corner by the wall) and the closed corner is plain.
    const Rgb red{150, 45, 55};
    const FloorLook looks[] = {
        {Ground::Rug, red, 1.0, 0, 21},         {Ground::Rug, red, 1.0, 2.0, 22},
        {Ground::Rug, red, 0, 1.0, 23},         {Ground::Rug, red, 2.0, 1.0, 24},
        {Ground::Rug, {125, 38, 48}, 0, 0, 25},
    };
    std::vector<SpriteArt> frames;
    for (const FloorLook& look : looks) frames.push_back(Floor(look));
    return frames;
}

// Frames 5..24 of the exterior set: which stand on the left edge of their cell.
// clang-format off
bool ExteriorLeft(int frame) {
    switch (frame) {
    case 6: case 8: case 10: case 12: case 18: case 20: case 22: case 24: return false;
    default: return true;
    }
}
// clang-format on

// What an exterior piece is, by the rooms that use it.
enum class Piece { Corner, End, Short, Spare };

// clang-format off
Piece ExteriorPiece(int frame) {
    switch (frame) {
    case 5: case 6: case 12: case 17: case 18: case 23: case 24: return Piece::Corner;
    case 7: case 8: case 19: case 20: return Piece::End;
    case 9: case 10: case 21: case 22: return Piece::Short;
    default: return Piece::Spare;
    }
}
// clang-format on

// Paints the wall plane pixel by pixel from its own co-ordinates: s along it, t above its foot.
void PaintWall(SpriteArt& a, bool right,
               const std::function<std::uint16_t(double s, double t, std::uint16_t was)>& paint) {
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (!InWall(x, y, right)) continue;
            const double foot = right ? 176 + x / 2.0 : kWallH - x / 2.0;
            a.At(x, y) = paint(x, foot - y, a.At(x, y));
        }
}

SpriteArt ExteriorWall(int frame) {
    const bool right = !ExteriorLeft(frame);
    const std::uint16_t brick = ArtColour(Rgb{150, 80, 60});
    SpriteArt a = WallFrame(brick, right);
    // Bricks in staggered courses, each fired a little differently; the right walls in shade.
    const std::uint16_t mortar = ArtColour(Rgb{190, 175, 155});
    PaintWall(a, right, [&](double s, double t, std::uint16_t was) {
        if (t < 12 || t > 164) return was;
        const int course = static_cast<int>(t / 8);
        const double along = s + (course % 2 ? 8 : 0);
        const int index = static_cast<int>(along / 16);
        if (std::fmod(t, 8) < 1.2 || std::fmod(along, 16) < 1.2)
            return right ? Shade(mortar, 82) : mortar;
        const double tone = (Grain(index, course, frame) - 0.5) * 18 +
                            (Grain(static_cast<int>(s), static_cast<int>(t), 3) - 0.5) * 6;
        return Tone(brick, tone + (right ? -14 : 4) - (t > 150 ? 6 : 0));
    });
    // Stone pillars mark where a piece ends: corners at one end, end pieces at the other, short
    // pieces at both.
    const Piece piece = ExteriorPiece(frame);
    const std::uint16_t stone = Shade(ArtColour(Rgb{190, 185, 170}), right ? 85 : 100);
    if (piece == Piece::Corner || piece == Piece::Short)
        WallQuad(a, right, 0, 14, 0, 176, stone, Shade(stone, 45));
    if (piece == Piece::End || piece == Piece::Short)
        WallQuad(a, right, kWallW - 14, kWallW, 0, 176, stone, Shade(stone, 45));
    TrimToWall(a, right);
    return a;
}

std::vector<SpriteArt> Exterior() {
    const Rgb grass{105, 150, 75};
    const FloorLook grounds[] = {
        {Ground::Grass, grass, 0, 0.5, 31},      {Ground::Grass, grass, 0.5, 0.5, 32},
        {Ground::Grass, grass, 0.5, 0, 33},      {Ground::Grass, grass, 1.0, 1.0, 34},
        {Ground::Night, {28, 30, 40}, 0, 0, 35},
    };
    std::vector<SpriteArt> frames;
    for (const FloorLook& g : grounds) frames.push_back(Floor(g));
    for (int k = 5; k < 25; ++k) frames.push_back(ExteriorWall(k));
    return frames;
}

// A painted wall: lighter toward the top, a fine grain, the right walls in shade, and a wooden
// skirting at the foot.
void PaintedWall(SpriteArt& a, std::uint16_t colour, bool right, int seed) {
    const std::uint16_t skirting = ArtColour(Rgb{120, 85, 55});
    PaintWall(a, right, [&](double s, double t, std::uint16_t was) {
        if (t < 1 || t > 176) return was;
        if (t < 11)
            return Tone(skirting,
                        (t > 9 ? 18 : 0) + (right ? -16 : 0) +
                            (Grain(static_cast<int>(s), static_cast<int>(t), seed) - 0.5) * 8);
        const double tone = (t - 88) / 176 * 10 + (right ? -12 : 3) +
                            (Grain(static_cast<int>(s), static_cast<int>(t), seed) - 0.5) * 4 +
                            (SmoothGrain(s, t, 20, seed + 1) - 0.5) * 4;
        return Tone(colour, tone);
    });
}

// The pictures hung on the walls: a seascape, a field, mountains, circles and a town at dusk.
std::uint16_t Painting(int k, double x, double y) {
    // x, y in 0..1 across the canvas, y up.
    auto rgb = [](int r, int g, int b) {
        return ArtColour(Rgb{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                             static_cast<std::uint8_t>(b)});
    };
    switch (k) {
    case 1:
        if ((x - 0.7) * (x - 0.7) + (y - 0.75) * (y - 0.75) < 0.012) return rgb(250, 220, 120);
        if (y > 0.45)
            return rgb(130 + static_cast<int>(y * 80), 175 + static_cast<int>(y * 50), 225);
        return rgb(40, 90 + static_cast<int>(y * 120),
                   150 + static_cast<int>(std::sin(x * 40) * 10));
    case 2:
        if (y > 0.55) return rgb(150, 200, 235);
        return std::fmod(x * 7 + y * 3, 1.0) < 0.5 ? rgb(220, 190, 70) : rgb(200, 165, 55);
    case 3: {
        const double peak = 0.35 + 0.35 * std::fabs(std::sin(x * 5.5));
        if (y > peak) return rgb(170, 200, 230);
        if (y > peak - 0.08) return rgb(245, 245, 250);
        return rgb(90, 110, 120);
    }
    case 4: {
        const double d1 = std::hypot(x - 0.35, y - 0.55), d2 = std::hypot(x - 0.65, y - 0.4);
        if (d1 < 0.22) return rgb(210, 70, 60);
        if (d2 < 0.18) return rgb(60, 90, 170);
        return rgb(235, 225, 200);
    }
    default: {
        const int column = static_cast<int>(x * 9);
        const double roof = 0.25 + 0.3 * Grain(column, 0, 7);
        if (y < roof)
            return (static_cast<int>(y * 20) + column) % 3 == 0 ? rgb(250, 210, 100)
                                                                : rgb(50, 45, 70);
        return rgb(120 + static_cast<int>(y * 100), 80 + static_cast<int>(y * 60), 120);
    }
    }
}

// A wall style: frame 0 plain, 1..5 with a framed picture.
std::vector<SpriteArt> Walls(Rgb colour, bool right, int seed) {
    std::vector<SpriteArt> frames;
    const std::uint16_t wall = ArtColour(colour);
    for (int k = 0; k < 6; ++k) {
        SpriteArt a = WallFrame(wall, right);
        PaintedWall(a, wall, right, seed);
        if (k > 0) {
            const std::uint16_t frameColour = ArtColour(Rgb{120, 80, 40});
            WallQuad(a, right, 30, 98, 50, 120, frameColour, Shade(frameColour, 40));
            WallQuad(a, right, 34, 94, 54, 116, Shade(frameColour, 130), Shade(frameColour, 40));
            PaintWall(a, right, [&](double s, double t, std::uint16_t was) {
                if (s < 37 || s > 91 || t < 57 || t > 113) return was;
                const std::uint16_t c = Painting(k, (s - 37) / 54, (t - 57) / 56);
                return right ? Shade(c, 88) : c;
            });
        }
        TrimToWall(a, right);
        frames.push_back(a);
    }
    return frames;
}

SpriteArt PlainWall(Rgb colour, bool right, int seed) {
    SpriteArt a = WallFrame(ArtColour(colour), right);
    PaintedWall(a, ArtColour(colour), right, seed);
    TrimToWall(a, right);
    return a;
}

// `withTable` false leaves out the .bnk: a set read with another set's frame table.
bool Write(const mkdata::Paths& paths, const std::string& name,
           const std::vector<SpriteArt>& frames, bool withTable = true) {
    for (const SpriteArt& f : frames)
        if (!OneRunPerRow(f)) {
            std::fprintf(stderr, "mkdata: %s has a row of more than one run\n", name.c_str());
            return false;
        }
    if (withTable) return mkdata::WriteSpriteSet(paths.data, name, frames);
    const mkdata::SpriteSetFiles files = mkdata::BuildSpriteSet(frames);
    return mkdata::WriteFile(paths.data / (name + ".dsc"), files.dsc) &&
           mkdata::WriteFile(paths.data / (name + ".gfx"), files.gfx);
}

}  // namespace

MKDATA_GENERATOR(office_floors) {
    const std::vector<SpriteArt> floors = RoomFloors(), carpets = Carpets(), exterior = Exterior();
    const SpriteArt black = Floor({Ground::Night, {8, 8, 12}, 0, 0, 41});
    return Write(paths, "floor0", floors) && Write(paths, "moquette", carpets) &&
           Write(paths, "MursExt", exterior) && Write(paths, "floorblack", {black});
}

MKDATA_GENERATOR(office_walls) {
    struct Style {
        const char* left;
        const char* right;
        Rgb colour;
    };
    const Style styles[] = {{"Wallg", "Walld", {236, 226, 196}},
                            {"Wallg1", "Walld1", {190, 212, 232}},
                            {"Wallg2", "Walld2", {178, 200, 168}},
                            {"Wallg3", "Walld3", {236, 180, 150}}};
    bool written = true;
    int seed = 50;
    for (const Style& s : styles) {
        written = Write(paths, s.left, Walls(s.colour, false, seed++)) && written;
        // The style-3 right walls are read with style 2's frame table: the same shapes, so
        // every row's run has the same length in both, and no table of their own.
        const bool ownTable = std::string(s.right) != "Walld3";
        written = Write(paths, s.right, Walls(s.colour, true, seed++), ownTable) && written;
    }
    written = Write(paths, "murs", {PlainWall({200, 196, 190}, false, 60)}) && written;
    written = Write(paths, "cloig", {PlainWall({170, 210, 220}, false, 61)}) && written;
    written = Write(paths, "cloid", {PlainWall({170, 210, 220}, true, 62)}) && written;
    return written;
}
