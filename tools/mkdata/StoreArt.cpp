// The distribution screen's store at the data root. "z_Distrib0", "z_Distrib1", "z_Distrib2",
// "z_Distrib3" and "z_Distrib5" (.tga, 800 x 600, regions 0 to 4): a shop floor seen from above
// with the five shelf racks where the boxes stand, the eight stand places marked on the floor by
// their tier, and the region's name on the back wall. "pboites": a box per look colour (frames
// 0..7, numbered 1 to 8) and frame 8 an empty shelf place. "distrib": 80 frames, ten per look;
// frames 10 l + 9 (tier 1), 10 l + 2 and 10 l + 3 (tier 2), 10 l (tier 3) and 10 l + 5 (tier 4)
// are stands in look l's colour labelled with their tier, the others small blanks.
#include <algorithm>
#include <string>
#include <vector>

#include "Formats.h"
#include "Generator.h"
#include "LookColours.h"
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
int ShelfLine(int g, int row, int x) { return kShelfY[g] - 24 * row + kBoxH - 1 - (x - kShelfX[g] - kBoxW / 2) / 2; }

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
    for (int x : {x0, x1 - 2}) a.FillRect(x, top - (x - kShelfX[g]) / 2, 3, ShelfLine(g, 0, x) + 9 - (top - (x - kShelfX[g]) / 2), board);
}

// The place of a stand on the floor: a pad under the stand's foot, named by its tier.
void StandPad(SpriteArt& a, int p) {
    const int tier = kStandTier[p], w = kStandW[tier], h = kStandH[tier];
    const int cx = kStandX[p] + w / 2, cy = kStandY[p] + h - 8, hw = w / 2 + 6, hh = hw / 2;
    a.Shape({Point{cx - hw, cy}, Point{cx, cy - hh}, Point{cx + hw, cy}, Point{cx, cy + hh}},
            ArtColour(Rgb{225, 222, 210}), ArtColour(Rgb{120, 115, 100}));
    mkdata::DrawArtLabel(a, cx, cy + 4, 9, "Tier " + std::to_string(tier), ArtColour(Rgb{70, 60, 45}), true, true);
}

SpriteArt StorePicture(const Region& region) {
    SpriteArt a(kW, kH, ArtColour(Rgb{212, 198, 168}));
    // Floor tiles along the two diagonals of the 2:1 projection.
    const std::uint16_t joint = ArtColour(Rgb{190, 175, 145});
    for (int k = -1200; k < 1600; k += 64) {
        a.Line(k, kWallRows, k + 2 * (kH - kWallRows), kH, joint);
        a.Line(k, kWallRows, k - 2 * (kH - kWallRows), kH, joint);
    }
    // The back wall with a skirting board, the region's sign in its middle.
    const std::uint16_t wall = ArtColour(region.wall);
    a.FillRect(0, 0, kW, kWallRows, wall);
    a.FillRect(0, kWallRows - 5, kW, 5, Shade(wall, 65));
    a.FillRect(386, 6, 154, 40, ArtColour(Rgb{245, 240, 225}));
    a.FrameRect(386, 6, 154, 40, 2, kInk);
    mkdata::DrawArtLabel(a, 463, 26, std::string(region.name).size() > 12 ? 13 : 15, region.name, kInk, true, true);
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

SpriteArt Box(int look) {
    SpriteArt a(kBoxW, kBoxH);
    if (look < 8) {
        const Rgb c = mkdata::kLookColours[look];
        a.IsoBlock(kBoxW / 2, kBoxH - 1, kBoxW / 2 - 1, 17, ArtColour(c), kInk);
        const bool light = c.r + c.g + c.b > 450;
        mkdata::DrawArtLabel(a, 8, 25, 9, std::to_string(look + 1),
                             ArtColour(light ? Rgb{20, 20, 25} : Rgb{255, 255, 255}), true, true);
    } else {
        // An empty place: the foot of a box, outlined on the shelf.
        const int cx = kBoxW / 2, by = kBoxH - 1, hw = kBoxW / 2 - 1, q = hw / 2;
        a.OutlinePolygon({Point{cx - hw, by - q}, Point{cx, by}, Point{cx + hw, by - q}, Point{cx, by - 2 * q}},
                         ArtColour(Rgb{80, 60, 40}));
    }
    a.mode = 2;
    return a;
}

SpriteArt Stand(int look, int tier) {
    const int w = kStandW[tier], h = kStandH[tier];
    SpriteArt a(w, h);
    const Rgb c = mkdata::kLookColours[look];
    const int hw = w / 2 - 2, q = hw / 2, body = h * 3 / 10;
    a.IsoBlock(w / 2, h - 2, hw, body, ArtColour(c), kInk);
    // The sign over the stand, in a lighter tint of the colour.
    const int signBottom = h - 2 - 2 * q - body;
    a.FillRect(w / 2 - 1, signBottom - 2, 3, 6, kInk);
    a.FillRect(3, 2, w - 6, signBottom - 2, Shade(ArtColour(c), 140));
    a.FrameRect(3, 2, w - 6, signBottom - 2, 1, kInk);
    const std::string t = std::to_string(tier);
    if (tier == 3) {
        mkdata::DrawArtLabel(a, w / 2, 13, 9, "Tier", kInk, true, true);
        mkdata::DrawArtLabel(a, w / 2, 25, 11, t, kInk, true, true);
    } else {
        const int size = tier == 1 ? 16 : (tier == 2 ? 13 : 9);
        mkdata::DrawArtLabel(a, w / 2, 2 + (signBottom - 2 + size) / 2 - 1, size, "Tier " + t, kInk, true, true);
    }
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
    for (const Region& r : kRegions) ok = mkdata::WriteFile(paths.data / r.file, mkdata::TgaFile(ToPicture(StorePicture(r)))) && ok;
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
