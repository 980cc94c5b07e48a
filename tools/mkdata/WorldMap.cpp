// The world map's art at the data root. "Z_MAP.tga" (800 x 600): the five sales regions as land
// over their hot zones (Europe, North America, Asia, the rest of the world in two parts, and
// internet sales as a window), each labelled; "continents": six keyed frames, the bright outline
// of each piece of land drawn where the screen puts its highlight; "PICTOSMAP": a round marker
// per company look in the look's colour, numbered 1 to 8.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Formats.h"
#include "Generator.h"
#include "Label.h"
#include "LookColours.h"
#include "SpriteFormats.h"
#include "SpriteLabel.h"

namespace {

using mkdata::ArtColour;
using mkdata::Picture;
using mkdata::Rgb;
using mkdata::SpriteArt;

constexpr int kW = 800, kH = 600;
constexpr int kParts = 6;

// Edges included, as the screen's zones give them.
struct Box {
    int left, top, right, bottom;
};

// Each piece of land by the highlight frame that outlines it, over its zone rectangles.
struct Land {
    int part;
    Box box;
};
constexpr Land kLand[] = {
    {0, {344, 266, 516, 354}}, {0, {408, 354, 522, 458}}, {0, {443, 107, 710, 222}},
    {0, {443, 177, 681, 316}}, {0, {413, 192, 525, 242}}, {0, {646, 80, 799, 200}},
    {1, {175, 290, 316, 528}}, {2, {0, 85, 181, 317}},    {2, {180, 75, 213, 288}},
    {2, {212, 129, 255, 289}}, {3, {323, 129, 424, 260}}, {4, {705, 194, 799, 457}},
    {4, {609, 311, 704, 439}},
};
// Internet sales: a window over its zone with room below for the markers.
constexpr Box kInternet{3, 344, 152, 504};

struct Part {
    int frameX, frameY;  // where the screen draws the highlight frame
    Rgb colour;
    const char* name;
    int labelX, labelY, labelSize;
};
const Part kPartInfo[kParts] = {
    {340, 69, {150, 165, 85}, "Rest of the world", 576, 165, 15},
    {152, 270, {150, 165, 85}, "Rest of the world", 246, 420, 12},
    {0, 61, {195, 165, 105}, "North America", 92, 178, 15},
    {205, 66, {110, 175, 95}, "Europe", 373, 165, 14},
    {594, 181, {205, 135, 85}, "Asia", 752, 290, 14},
    {1, 255, {95, 115, 180}, "Internet sales", 77, 376, 13},
};

int Distance(const Box& b, int x, int y) {
    const int dx = std::max({b.left - x, 0, x - b.right});
    const int dy = std::max({b.top - y, 0, y - b.bottom});
    return static_cast<int>(std::lround(std::sqrt(static_cast<double>(dx * dx + dy * dy))));
}

// The piece of land at each pixel, -1 for the sea: a wavy coast a few pixels off the zones.
std::vector<int> Owners() {
    std::vector<int> owner(static_cast<size_t>(kW) * kH, -1);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            int best = 1 << 20, part = -1;
            for (const Land& l : kLand) {
                const int d = Distance(l.box, x, y);
                if (d < best) best = d, part = l.part;
            }
            const double coast = 5 + 3 * std::sin(x * 0.11 + 1.3 * part) * std::cos(y * 0.09) +
                                 2 * std::sin((x + y) * 0.05);
            if (best > coast) part = -1;
            if (x >= kInternet.left && x <= kInternet.right && y >= kInternet.top &&
                y <= kInternet.bottom)
                part = 5;
            // Every piece stays inside its highlight frame, so the outline closes.
            if (part >= 0 && (x <= kPartInfo[part].frameX || y <= kPartInfo[part].frameY))
                part = -1;
            owner[static_cast<size_t>(y) * kW + x] = part;
        }
    }
    return owner;
}

int At(const std::vector<int>& owner, int x, int y) {
    if (x < 0 || y < 0 || x >= kW || y >= kH) return -2;
    return owner[static_cast<size_t>(y) * kW + x];
}

// How far inside its piece a pixel lies, up to `limit` (0 on the piece's edge).
int Depth(const std::vector<int>& owner, int x, int y, int limit) {
    const int part = At(owner, x, y);
    for (int r = 0; r < limit; ++r)
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if ((std::abs(dx) == r || std::abs(dy) == r) && At(owner, x + dx, y + dy) != part)
                    return r - 1;
    return limit;
}

Rgb Scale(Rgb c, int percent) {
    const auto s = [percent](int v) {
        return static_cast<std::uint8_t>(std::clamp(v * percent / 100, 0, 255));
    };
    return Rgb{s(c.r), s(c.g), s(c.b)};
}

Picture MapPicture(const std::vector<int>& owner) {
    Picture p(kW, kH);
    for (int y = 0; y < kH; ++y) {
        const int t = y * 100 / kH;
        const Rgb sea{static_cast<std::uint8_t>(20 + t / 5), static_cast<std::uint8_t>(55 + t / 3),
                      static_cast<std::uint8_t>(105 + t / 3)};
        for (int x = 0; x < kW; ++x)
            p.At(x, y) = (y % 60 == 30 || x % 80 == 40) ? Scale(sea, 125) : sea;
    }
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const int part = At(owner, x, y);
            if (part < 0) continue;
            const bool edge = At(owner, x + 1, y) != part || At(owner, x - 1, y) != part ||
                              At(owner, x, y + 1) != part || At(owner, x, y - 1) != part;
            // A little grain, so the land reads as ground rather than a flat patch.
            const int grain = static_cast<int>(
                ((static_cast<unsigned>(x) * 73856093u) ^ (static_cast<unsigned>(y) * 19349663u)) %
                9u);
            p.At(x, y) = edge ? Rgb{35, 45, 35} : Scale(kPartInfo[part].colour, 94 + grain);
        }
    }
    // The internet window: a title bar and a rule under the label.
    p.FillRect(kInternet.left + 2, kInternet.top + 2, kInternet.right - kInternet.left - 3, 12,
               Rgb{60, 75, 130});
    for (int i = 0; i < 3; ++i)
        p.FillRect(kInternet.right - 12 - 10 * i, kInternet.top + 5, 6, 6, Rgb{200, 205, 230});
    for (const Part& part : kPartInfo)
        mkdata::DrawLabel(p, part.labelX, part.labelY, part.labelSize, part.name, Rgb{20, 25, 20},
                          true, true);
    mkdata::DrawLabel(p, 77, 394, 11, "www", Rgb{235, 240, 255}, true, true);
    mkdata::DrawLabel(p, 400, 40, 24, "World map", Rgb{230, 235, 245}, true, true);
    return p;
}

SpriteArt Highlight(const std::vector<int>& owner, int part) {
    const Part& info = kPartInfo[part];
    int right = info.frameX, bottom = info.frameY;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (At(owner, x, y) == part) right = std::max(right, x), bottom = std::max(bottom, y);
    SpriteArt a(right - info.frameX + 2, bottom - info.frameY + 2);
    const std::uint16_t outer = ArtColour(Rgb{255, 250, 200}), inner = ArtColour(Rgb{255, 215, 40});
    for (int y = info.frameY; y <= bottom; ++y) {
        for (int x = info.frameX; x <= right; ++x) {
            if (At(owner, x, y) != part) continue;
            const int depth = Depth(owner, x, y, 4);
            if (depth < 3) a.Put(x - info.frameX, y - info.frameY, depth < 1 ? outer : inner);
        }
    }
    a.mode = 2;
    return a;
}

SpriteArt Marker(int look) {
    SpriteArt a(18, 18);
    const Rgb c = mkdata::kLookColours[look];
    a.FillEllipse(9, 9, 8, 8, ArtColour(Rgb{20, 20, 25}));
    a.FillEllipse(9, 9, 7, 7, ArtColour(c));
    const bool light = c.r + c.g + c.b > 450;
    mkdata::DrawArtLabel(a, 9, 13, 11, std::to_string(look + 1),
                         ArtColour(light ? Rgb{20, 20, 25} : Rgb{255, 255, 255}), true, true);
    a.mode = 2;
    return a;
}

}  // namespace

MKDATA_GENERATOR(world_map) {
    const std::vector<int> owner = Owners();
    bool ok = mkdata::WriteFile(paths.data / "Z_MAP.tga", mkdata::TgaFile(MapPicture(owner)));
    std::vector<SpriteArt> highlights;
    for (int part = 0; part < kParts; ++part) highlights.push_back(Highlight(owner, part));
    ok = mkdata::WriteSpriteSet(paths.data, "continents", highlights) && ok;
    std::vector<SpriteArt> markers;
    for (int look = 0; look < 8; ++look) markers.push_back(Marker(look));
    return mkdata::WriteSpriteSet(paths.data, "PICTOSMAP", markers) && ok;
}
