// The distribution screen's store at the data root. "z_Distrib0", "z_Distrib1", "z_Distrib2",
// "z_Distrib3" and "z_Distrib5" (.tga, 800 x 600, regions 0 to 4): a tiled shop floor seen from
// above with the five wooden shelf racks where the boxes stand, the eight stand places as
// plinths on the floor, and the store's sign with the region's name on the back wall.
// "pboites": a product box per look colour (frames 0..7) and frame 8 an empty shelf place.
// "distrib": 80 frames, ten per look; frames 10 l + 9 (tier 1), 10 l + 2 and 10 l + 3 (tier 2),
// 10 l (tier 3) and 10 l + 5 (tier 4) are display stands in look l's colour, the larger the
// higher the tier, the others small blanks. A company's boxes and stands are told by its
// colour, as everywhere in the game.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Formats.h"
#include "Generator.h"
#include "LookColours.h"
#include "OfficeArtKit.h"
#include "SpriteFormats.h"
#include "SpriteLabel.h"

namespace {

using mkdata::ArtColour;
using mkdata::Point;
using mkdata::Rgb;
using mkdata::Shade;
using mkdata::SpriteArt;

constexpr int kW = 800, kH = 600;
constexpr int kWallRows = 56;

// The shelf groups' first places (place 12 g + 3 row + column is at x + 32 column,
// y - 24 row - 16 column) and the boxes' size.
constexpr int kShelfX[5] = {0, 158, 116, 542, 672};
constexpr int kShelfY[5] = {204, 125, 422, 188, 123};
constexpr int kBoxW = 30, kBoxH = 32;

// The stand places, the tier whose stands use each, and a stand's size by tier.
constexpr int kStandX[8] = {671, 450, 285, 72, 120, 551, 0, 114};
constexpr int kStandY[8] = {252, 102, 0, 376, 86, 25, 45, 264};
constexpr int kStandTier[8] = {1, 2, 2, 3, 3, 4, 4, 4};
constexpr int kStandW[5] = {0, 120, 90, 36, 56};
constexpr int kStandH[5] = {0, 150, 100, 70, 56};

struct Region {
    const char* file;
    const char* name;
    Rgb wall;
};
const Region kRegions[5] = {
    {"z_Distrib0.tga", "Europe", {120, 150, 110}},
    {"z_Distrib1.tga", "North America", {165, 140, 105}},
    {"z_Distrib2.tga", "Asia", {175, 120, 95}},
    {"z_Distrib3.tga", "Rest of the world", {135, 140, 95}},
    {"z_Distrib5.tga", "Internet sales", {100, 115, 165}},
};

const std::uint16_t kInk = ArtColour(Rgb{30, 25, 20});

// y of the line through the feet of a rack's boxes of one row, at x.
int ShelfLine(int g, int row, int x) {
    return kShelfY[g] - 24 * row + kBoxH - 1 - (x - kShelfX[g] - kBoxW / 2) / 2;
}

void Rack(SpriteArt& a, int g) {
    const int x0 = kShelfX[g] - 4, x1 = kShelfX[g] + 100;
    const int top = kShelfY[g] - 72 - 4;
    const std::uint16_t panel = ArtColour(Rgb{150, 112, 70}), board = ArtColour(Rgb{95, 65, 35});
    a.Shape({Point{x0, ShelfLine(g, 0, x0) + 5}, Point{x1, ShelfLine(g, 0, x1) + 5},
             Point{x1, top - (x1 - kShelfX[g]) / 2}, Point{x0, top - (x0 - kShelfX[g]) / 2}},
            panel, kInk);
    for (int row = 0; row < 4; ++row) {
        const int ya = ShelfLine(g, row, x0), yb = ShelfLine(g, row, x1);
        a.Shape({Point{x0, ya}, Point{x1, yb}, Point{x1, yb + 4}, Point{x0, ya + 4}}, board, kInk);
    }
    for (int x : {x0, x1 - 2})
        a.FillRect(x, top - (x - kShelfX[g]) / 2, 3,
                   ShelfLine(g, 0, x) + 9 - (top - (x - kShelfX[g]) / 2), board);
}

// The place of a stand on the floor: a pad under the stand's foot, named by its tier.
void StandPad(SpriteArt& a, int p) {
    const int tier = kStandTier[p], w = kStandW[tier], h = kStandH[tier];
    const int cx = kStandX[p] + w / 2, cy = kStandY[p] + h - 8, hw = w / 2 + 6, hh = hw / 2;
    // A low plinth: its lit top and its two sides.
    const std::uint16_t stone = ArtColour(Rgb{228, 224, 212}), edge = ArtColour(Rgb{120, 115, 100});
    a.Shape({Point{cx - hw, cy}, Point{cx, cy + hh}, Point{cx, cy + hh + 4},
             Point{cx - hw, cy + 4}},
            Shade(stone, 80), edge);
    a.Shape({Point{cx, cy + hh}, Point{cx + hw, cy}, Point{cx + hw, cy + 4},
             Point{cx, cy + hh + 4}},
            Shade(stone, 65), edge);
    a.Shape({Point{cx - hw, cy}, Point{cx, cy - hh}, Point{cx + hw, cy}, Point{cx, cy + hh}}, stone,
            edge);
    a.Shape({Point{cx - hw + 6, cy}, Point{cx, cy - hh + 3}, Point{cx + hw - 6, cy},
             Point{cx, cy + hh - 3}},
            Shade(stone, 94), Shade(stone, 94));
}

SpriteArt StorePicture(const Region& region, int seed) {
    SpriteArt a(kW, kH, ArtColour(Rgb{212, 198, 168}));
    // Floor tiles along the two diagonals of the 2:1 projection, each a little different, with a
    // fine grain and the light from the windows on the left.
    const std::uint16_t tile = ArtColour(Rgb{214, 200, 170}), joint = ArtColour(Rgb{186, 170, 140});
    for (int y = kWallRows; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const int u = static_cast<int>(std::floor((x + 2.0 * y) / 128)),
                      v = static_cast<int>(std::floor((x - 2.0 * y) / 128));
            const double tone = (mkdata::office::Grain(u, v, seed) - 0.5) * 8 +
                                (mkdata::office::Grain(x, y, seed + 1) - 0.5) * 5 - x / 80.0;
            a.At(x, y) = Shade(tile, 100 + static_cast<int>(tone));
        }
    for (int k = -1200; k < 1600; k += 64) {
        a.Line(k, kWallRows, k + 2 * (kH - kWallRows), kH, joint);
        a.Line(k, kWallRows, k - 2 * (kH - kWallRows), kH, joint);
    }
    // The back wall with its skirting board, posters between the windows, and the store's sign
    // in its middle.
    const std::uint16_t wall = ArtColour(region.wall);
    for (int y = 0; y < kWallRows; ++y)
        for (int x = 0; x < kW; ++x)
            a.At(x, y) =
                Shade(wall,
                      100 + static_cast<int>((mkdata::office::Grain(x, y, seed + 2) - 0.5) * 5) -
                          y / 8);
    a.FillRect(0, kWallRows - 5, kW, 5, Shade(wall, 65));
    for (int k = 0; k < 4; ++k) {
        const int x = 40 + 190 * k + (k >= 2 ? 120 : 0);
        a.FillRect(x, 10, 54, 32, ArtColour(Rgb{200, 225, 240}));
        a.FillRect(x + 26, 10, 2, 32, ArtColour(Rgb{120, 110, 100}));
        a.FrameRect(x, 10, 54, 32, 2, ArtColour(Rgb{120, 110, 100}));
    }
    a.FillRect(386, 6, 154, 40, ArtColour(Rgb{245, 240, 225}));
    a.FrameRect(386, 6, 154, 40, 2, kInk);
    mkdata::DrawArtLabel(a, 463, 26, std::string(region.name).size() > 12 ? 13 : 15, region.name,
                         kInk, true, true);
    mkdata::DrawArtLabel(a, 463, 41, 10, "store", ArtColour(Rgb{90, 80, 60}), true);
    for (int p = 0; p < 8; ++p) StandPad(a, p);
    for (int g = 0; g < 5; ++g) Rack(a, g);
    return a;
}

mkdata::Picture ToPicture(const SpriteArt& a) {
    mkdata::Picture p(a.width, a.height);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) p.At(x, y) = mkdata::FromArtColour(a.At(x, y));
    return p;
}

// A product box: the company's colour, a white band round it and a picture of the product on
// its front.
SpriteArt Box(int look) {
    SpriteArt a(kBoxW, kBoxH);
    if (look < 8) {
        const Rgb c = mkdata::kLookColours[look];
        a.IsoBlock(kBoxW / 2, kBoxH - 1, kBoxW / 2 - 1, 17, ArtColour(c), kInk);
        const std::uint16_t white = ArtColour(Rgb{245, 245, 240});
        // The band across the left face, the picture a dark screen with a lit corner.
        a.Line(2, 14, kBoxW / 2 - 1, 21, white);
        a.Line(2, 15, kBoxW / 2 - 1, 22, white);
        a.FillPolygon({Point{5, 19}, Point{11, 22}, Point{11, 27}, Point{5, 24}},
                      ArtColour(Rgb{40, 45, 60}));
        a.Put(6, 20, white);
        a.Line(kBoxW / 2 + 1, 21, kBoxW - 3, 14, Shade(white, 75));
    } else {
        // An empty place: the foot of a box, outlined on the shelf.
        const int cx = kBoxW / 2, by = kBoxH - 1, hw = kBoxW / 2 - 1, q = hw / 2;
        a.OutlinePolygon({Point{cx - hw, by - q}, Point{cx, by}, Point{cx + hw, by - q},
                          Point{cx, by - 2 * q}},
                         ArtColour(Rgb{80, 60, 40}));
    }
    a.mode = 2;
    return a;
}

// A display stand: a counter in the company's colour with boxes on it, and a banner over it
// with the company's emblem ring.
SpriteArt Stand(int look, int tier) {
    const int w = kStandW[tier], h = kStandH[tier];
    SpriteArt a(w, h);
    const Rgb c = mkdata::kLookColours[look];
    const std::uint16_t colour = ArtColour(c), white = ArtColour(Rgb{245, 245, 240});
    const int hw = w / 2 - 2, q = hw / 2, body = h * 3 / 10;
    a.IsoBlock(w / 2, h - 2, hw, body, colour, kInk);
    // Boxes stacked on the counter.
    const int topY = h - 2 - body - q;
    const int bw = std::max(4, hw / 3);
    for (int k = -1; k <= 1; k += 2)
        a.IsoBlock(w / 2 + k * bw, topY + bw / 2, bw - 1, bw, Shade(colour, 120), kInk);
    // The banner on its pole.
    const int signBottom = h - 2 - 2 * q - body;
    a.FillRect(w / 2 - 1, signBottom - 2, 3, 6, kInk);
    const int bx = 3, by = 2, bwid = w - 6, bh = signBottom - 2;
    a.FillRect(bx, by, bwid, bh, Shade(colour, 140));
    for (int y = by; y < by + bh; ++y)
        if ((y - by) % 6 < 2) a.FillRect(bx, y, bwid, 1, Shade(colour, 120));
    a.FrameRect(bx, by, bwid, bh, 1, kInk);
    const int r = std::max(3, std::min(bwid, bh) / 2 - 3);
    a.FillEllipse(w / 2, by + bh / 2, r, r, kInk);
    a.FillEllipse(w / 2, by + bh / 2, r - 1, r - 1, colour);
    a.FillEllipse(w / 2, by + bh / 2, std::max(1, r / 2), std::max(1, r / 2), white);
    a.mode = 2;
    return a;
}

// Which tier a frame of a look's ten shows, 0 for a blank.
int TierOfFrame(int i) {
    switch (i) {
    case 9: return 1;
    case 2:
    case 3: return 2;
    case 0: return 3;
    case 5: return 4;
    default: return 0;
    }
}

}  // namespace

MKDATA_GENERATOR(store_art) {
    bool ok = true;
    int seed = 70;
    for (const Region& r : kRegions)
        ok = mkdata::WriteFile(paths.data / r.file,
                               mkdata::TgaFile(ToPicture(StorePicture(r, seed++)))) &&
             ok;
    std::vector<SpriteArt> boxes;
    for (int look = 0; look <= 8; ++look) boxes.push_back(Box(look));
    ok = mkdata::WriteSpriteSet(paths.data, "pboites", boxes) && ok;
    std::vector<SpriteArt> stands;
    for (int look = 0; look < 8; ++look) {
        for (int i = 0; i < 10; ++i) {
            const int tier = TierOfFrame(i);
            if (tier) {
                stands.push_back(Stand(look, tier));
            } else {
                SpriteArt blank(4, 4);
                blank.mode = 2;
                stands.push_back(blank);
            }
        }
    }
    return mkdata::WriteSpriteSet(paths.data, "distrib", stands) && ok;
}
