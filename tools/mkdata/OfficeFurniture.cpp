// The office furniture at the data root, keyed: the furniture pair of each product line
// ("Deskg"/"Deskd", "Deskg1"/"Deskd1", "Deskg3"/"Deskd3"), the office and open-space desks
// "DeskG20" to "DeskG33", "stock", the chairs "Chaise1" and "Chaise2", the three counter levels
// "Cafe0" to "Cafe2", and the undrawn "deco_000" and "Objets".
//
// A piece's hot spot is where its draw offset puts it: the furniture and desks at their cell's
// top corner, the stock one pixel and the counter three pixels below it, so each covers the
// sub-cells its placement blocks.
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

// A cell-sized piece: `above` rows over the cell's top corner, which is at (128, above).
struct Piece {
    SpriteArt art;
    Point ground;  // u = v = 0: the cell's left corner
};

Piece CellPiece(int above, int below, int hotDown) {
    Piece p{SpriteArt(kCellW, above + below), Point{0, above + kCellH / 2}};
    p.art.hotX = kCellW / 2;
    p.art.hotY = above + hotDown;
    return p;
}

// ---- The furniture pair: frames 0..3 work stations with the line's product, 4..9 the preset
// items and regional offices, 10..19 the same lit.

constexpr int kFurnitureAbove = 120, kFurnitureBelow = 100;

void DrawProduct(SpriteArt& a, Point at, int line, bool lit) {
    const std::uint16_t body = ArtColour(Rgb{40, 40, 48});
    const std::uint16_t screen = lit ? ArtColour(Rgb{150, 240, 255}) : ArtColour(Rgb{70, 110, 130});
    switch (line) {
    case 0:  // a standing handset
        a.FillRect(at.x - 8, at.y - 30, 16, 30, body);
        a.FrameRect(at.x - 8, at.y - 30, 16, 30, 1, kInk);
        a.FillRect(at.x - 5, at.y - 27, 10, 12, screen);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                a.FillRect(at.x - 5 + 4 * c, at.y - 12 + 4 * r, 2, 2, screen);
        break;
    case 1:  // a console and its pad
        IsoBox(a, Point{at.x - 40, at.y}, 0.1, 0.5, 0.1, 0.7, 10, ArtColour(Rgb{230, 230, 235}));
        a.FillEllipse(at.x + 18, at.y - 6, 9, 5, body);
        a.FillRect(at.x + 12, at.y - 7, 3, 1, screen);
        a.FillRect(at.x + 20, at.y - 8, 2, 2, ArtColour(Rgb{230, 60, 60}));
        break;
    default:  // a box under a small screen
        a.FillRect(at.x - 16, at.y - 34, 32, 20, body);
        a.FillRect(at.x - 13, at.y - 31, 26, 14, screen);
        IsoBox(a, Point{at.x - 40, at.y}, 0.1, 0.6, 0.2, 0.6, 7, ArtColour(Rgb{60, 60, 70}));
        a.FillRect(at.x - 2, at.y - 9, 3, 2, ArtColour(Rgb{60, 230, 90}));
        break;
    }
}

// A table top on four legs.
void DeskTop(SpriteArt& a, Point ground, double u0, double u1, double v0, double v1,
             std::uint16_t colour) {
    for (double u : {u0 + 0.06, u1 - 0.06})
        for (double v : {v0 + 0.06, v1 - 0.06}) {
            const Point foot = Iso(ground, u, v);
            a.FillRect(foot.x - 2, foot.y - 28, 4, 28, Shade(colour, 45));
        }
    IsoBox(a, ground, u0, u1, v0, v1, 7, colour, 28);
}

// The icon of a department on its cabinet.
void DrawSign(SpriteArt& a, Point at, int item, bool lit) {
    static const Rgb kSigns[6] = {{230, 120, 60}, {230, 160, 60}, {120, 160, 230},
                                  {90, 190, 120}, {210, 190, 60}, {170, 110, 200}};
    const std::uint16_t board = ArtColour(kSigns[item]);
    a.FillRect(at.x - 18, at.y - 32, 36, 28, lit ? Shade(board, 130) : board);
    a.FrameRect(at.x - 18, at.y - 32, 36, 28, 1, kInk);
    a.FillRect(at.x - 2, at.y - 4, 4, 6, kInk);
}

// The sign's picture goes on after any mirroring, so it reads the same from both sides: a bar
// chart and a megaphone (marketing), a gear (the development office), a person (recruiting), a
// coin (finance), a star (management).
void SignPicture(SpriteArt& a, int frame) {
    const int item = frame % 10;
    if (item < 4) return;
    const Point c = Iso(Point{0, kFurnitureAbove + kCellH / 2}, 1.5, 0.5, 58);
    const int x = c.x, y = c.y - 18;
    const std::uint16_t white = ArtColour(Rgb{250, 250, 245});
    switch (item) {
    case 4:
        for (int k = 0; k < 3; ++k) a.FillRect(x - 9 + 7 * k, y + 5 - 4 * k, 5, 5 + 4 * k, white);
        a.FillRect(x - 11, y + 10, 22, 1, kInk);
        break;
    case 5:
        a.FillPolygon({{x - 9, y - 2},
                       {x - 3, y - 2},
                       {x + 8, y - 8},
                       {x + 8, y + 8},
                       {x - 3, y + 2},
                       {x - 9, y + 2}},
                      white);
        a.FillRect(x - 7, y + 2, 3, 6, white);
        break;
    case 6:
        for (int k = 0; k < 8; ++k) {
            const double t = k * 3.14159265 / 4;
            a.FillEllipse(x + static_cast<int>(8 * std::cos(t)),
                          y + static_cast<int>(8 * std::sin(t)), 2, 2, white);
        }
        a.FillEllipse(x, y, 7, 7, white);
        a.FillEllipse(x, y, 3, 3, kInk);
        break;
    case 7:
        a.FillEllipse(x, y - 4, 4, 4, white);
        a.FillEllipse(x, y + 7, 8, 5, white);
        break;
    case 8:
        a.FillEllipse(x, y, 9, 9, ArtColour(Rgb{240, 210, 90}));
        a.FillEllipse(x, y, 6, 6, ArtColour(Rgb{220, 180, 60}));
        a.FillRect(x - 1, y - 5, 2, 10, kInk);
        a.FillRect(x - 3, y - 3, 6, 1, kInk);
        a.FillRect(x - 3, y + 2, 6, 1, kInk);
        break;
    default:
        a.FillPolygon({{x, y - 9},
                       {x + 3, y - 3},
                       {x + 9, y - 3},
                       {x + 4, y + 1},
                       {x + 6, y + 8},
                       {x, y + 4},
                       {x - 6, y + 8},
                       {x - 4, y + 1},
                       {x - 9, y - 3},
                       {x - 3, y - 3}},
                      ArtColour(Rgb{250, 230, 110}));
        break;
    }
}

SpriteArt FurnitureShape(int line, int frame) {
    Piece p = CellPiece(kFurnitureAbove, kFurnitureBelow, 0);
    SpriteArt& a = p.art;
    const bool lit = frame >= 10;
    const int item = frame % 10;
    const std::uint16_t wood = ArtColour(Rgb{170, 120, 70});
    const std::uint16_t cabinet = item < 4 ? ArtColour(Rgb{120, 130, 150})
                                           : ArtColour(Rgb{150, 120, 100});
    if (lit) a.FillEllipse(kCellW / 2, p.ground.y - 100, 44, 30, ArtColour(Rgb{255, 235, 140}));
    // The back cabinet on the top quarter, wings on the left and right quarters; the bottom
    // quarter stays free for the user.
    IsoBox(a, p.ground, 1.15, 1.85, 0.15, 0.85, 58, cabinet);
    DeskTop(a, p.ground, 0.15, 0.95, 0.15, 0.85, wood);
    DeskTop(a, p.ground, 1.15, 1.85, 1.05, 1.85, wood);
    const Point top = Iso(p.ground, 1.5, 0.5, 58);
    if (item < 4) DrawProduct(a, top, line, lit);
    else DrawSign(a, top, item - 4, lit);
    return a;
}

bool WriteFurniture(const mkdata::Paths& paths, int line, const char* g, const char* d) {
    std::vector<SpriteArt> left, right;
    for (int k = 0; k < 20; ++k) {
        SpriteArt shape = FurnitureShape(line, k);
        SpriteArt mirrored = Mirrored(shape);
        SignPicture(shape, k);
        SignPicture(mirrored, k);
        left.push_back(shape);
        right.push_back(mirrored);
    }
    return mkdata::WriteSpriteSet(paths.data, g, left) &&
           mkdata::WriteSpriteSet(paths.data, d, right);
}

// ---- Desks.

// The office desk along the cell's upper-left half; its user stands beside it, down and left.
SpriteArt OfficeDesk(int frame) {
    Piece p = CellPiece(kFurnitureAbove, kFurnitureBelow, 0);
    SpriteArt& a = p.art;
    const bool working = frame < 8;
    IsoBox(a, p.ground, 0.1, 1.9, 0.15, 0.85, 34, ArtColour(Rgb{160, 150, 140}));
    // A test rig and its monitor, the screen facing the user.
    IsoBox(a, p.ground, 1.3, 1.8, 0.25, 0.75, 18, ArtColour(Rgb{90, 100, 120}), 34);
    IsoBox(a, p.ground, 0.6, 0.8, 0.25, 0.75, 40, ArtColour(Rgb{50, 50, 60}), 34);
    const std::uint16_t screen = working ? ArtColour(Rgb{40, 90, 60}) : ArtColour(Rgb{20, 20, 24});
    Shape(a,
          {Iso(p.ground, 0.6, 0.3, 38), Iso(p.ground, 0.6, 0.7, 38), Iso(p.ground, 0.6, 0.7, 70),
           Iso(p.ground, 0.6, 0.3, 70)},
          screen, kInk);
    if (working) {
        // Progress grows through the eight working frames; the lamp blinks.
        for (int s = 0; s <= frame; ++s) {
            const double v = 0.33 + s * 0.045;
            a.Line(Iso(p.ground, 0.6, v, 50).x, Iso(p.ground, 0.6, v, 50).y,
                   Iso(p.ground, 0.6, v, 58).x, Iso(p.ground, 0.6, v, 58).y,
                   ArtColour(Rgb{120, 255, 140}));
        }
        const Point lamp = Iso(p.ground, 1.55, 0.5, 52);
        a.FillEllipse(lamp.x, lamp.y, 4, 3,
                      frame % 2 ? ArtColour(Rgb{255, 80, 60}) : ArtColour(Rgb{90, 40, 30}));
    }
    return a;
}

// One piece of an open-space desk: a bench over the whole cell, its worker's stool on the left;
// the first seat carries the machine, the further seats parts or a lamp.
SpriteArt OpenSpacePiece(bool kindB, bool first, int variant, int frame) {
    Piece p = CellPiece(kFurnitureAbove, kFurnitureBelow + 28, 0);
    SpriteArt& a = p.art;
    const std::uint16_t bench = kindB ? ArtColour(Rgb{150, 140, 80})
                                      : ArtColour(Rgb{100, 130, 170});
    IsoBox(a, p.ground, 0.35, 1.85, 0.2, 1.8, 30, bench);
    IsoPatch(a, Iso(p.ground, 0, 0, 30), 0.4, 1.8, 0.85, 1.15, ArtColour(Rgb{50, 50, 55}), kInk);
    const double along = 0.45 + 0.16 * (frame % 8);
    IsoBox(a, p.ground, along, along + 0.15, 0.9, 1.1, 8, ArtColour(Rgb{230, 200, 90}), 30);
    if (first) {
        IsoBox(a, p.ground, 1.3, 1.75, 0.3, 0.75, kindB ? 40 : 26, Shade(bench, 80), 30);
    } else if (variant == 0) {
        IsoBox(a, p.ground, 1.4, 1.7, 1.3, 1.6, 14, ArtColour(Rgb{200, 170, 120}), 30);
    } else {
        const Point lamp = Iso(p.ground, 1.55, 0.45, 30);
        a.FillRect(lamp.x - 1, lamp.y - 28, 3, 28, kInk);
        a.FillEllipse(lamp.x, lamp.y - 30, 8, 4,
                      (frame % 2) ? ArtColour(Rgb{255, 240, 150}) : ArtColour(Rgb{200, 190, 120}));
    }
    // The worker's stool, in front of the bench on the side the worker comes from.
    IsoBox(a, p.ground, 0.02, 0.28, 0.8, 1.2, 16, ArtColour(Rgb{70, 70, 80}));
    return a;
}

SpriteArt Stock() {
    Piece p = CellPiece(kFurnitureAbove, kFurnitureBelow + 28, 1);
    const std::uint16_t carton = ArtColour(Rgb{190, 150, 100});
    IsoBox(p.art, p.ground, 0.4, 1.1, 0.4, 1.1, 28, carton);
    IsoBox(p.art, p.ground, 1.2, 1.7, 0.5, 1.0, 22, Shade(carton, 90));
    IsoBox(p.art, p.ground, 0.9, 1.5, 1.2, 1.7, 24, Shade(carton, 110));
    IsoBox(p.art, p.ground, 0.5, 1.0, 0.5, 1.0, 20, Shade(carton, 95), 28);
    return p.art;
}

// ---- Chairs: Chaise2 is Chaise1 mirrored, six rows lower on its hot spot, so that it lies
// where a seated figure, mirrored at the offsets of directions 3 and 4, sits.
SpriteArt Chair(bool mirrored) {
    SpriteArt a(kChairW, kChairH);
    a.hotX = kChairHotX;
    a.hotY = kChairHotY;
    DrawChair(a, kChairColour);
    if (mirrored) {
        a = Mirrored(a);
        a.hotY = kChairHotY + 6;
    }
    return a;
}

// ---- The counter of the central room, nine pieces, one layout for the three levels.

constexpr int kCafeAbove = 110, kCafeBelow = 128;

SpriteArt CafePiece(int level, int piece) {
    Piece p = CellPiece(kCafeAbove, kCafeBelow, 3);
    SpriteArt& a = p.art;
    static const Rgb kTops[3] = {{170, 170, 175}, {160, 110, 60}, {235, 235, 240}};
    static const Rgb kFronts[3] = {{120, 120, 130}, {120, 75, 40}, {60, 50, 80}};
    const std::uint16_t top = ArtColour(kTops[level]), front = ArtColour(kFronts[level]);
    const int h = 44 + 6 * level;
    auto counter = [&](double u0, double u1, double v0, double v1) {
        IsoBox(a, p.ground, u0, u1, v0, v1, h - 6, front);
        IsoBox(a, p.ground, u0 - 0.04, u1 + 0.04, v0 - 0.04, v1 + 0.04, 6, top, h - 6);
        if (level == 2)
            IsoPatch(a, Iso(p.ground, 0, 0, 12), u0, u1, v1 - 0.03, v1 + 0.01,
                     ArtColour(Rgb{220, 180, 60}), ArtColour(Rgb{150, 110, 30}));
    };
    switch (piece) {
    case 0:
    case 1: counter(0.05, 1.95, 0.15, 0.85); break;  // along the row
    case 2: counter(0.25, 1.95, 0.15, 0.85); break;  // the row's end
    case 3:
    case 4: counter(1.15, 1.85, 0.05, 1.95); break;  // along the column
    case 5:
        counter(0.05, 1.95, 0.15, 0.85);
        counter(1.15, 1.85, 0.85, 1.95);
        break;                                       // the corner
    case 6: counter(1.15, 1.85, 0.05, 1.75); break;  // the column's end
    case 7:                                          // a table
        IsoBox(a, p.ground, 1.45, 1.55, 0.45, 0.55, 26, ArtColour(Rgb{80, 80, 90}));
        IsoBox(a, p.ground, 1.15, 1.85, 0.15, 0.85, 5, top, 26);
        break;
    default:  // two stools
        for (double c : {0.5, 1.5}) {
            IsoBox(a, p.ground, c - 0.05, c + 0.05, c - 0.05, c + 0.05, 18,
                   ArtColour(Rgb{80, 80, 90}));
            IsoBox(a, p.ground, c - 0.2, c + 0.2, c - 0.2, c + 0.2, 5, front, 18);
        }
        break;
    }
    // The grander levels: a coffee machine on the straight pieces, plants at the ends.
    if (level >= 1 && (piece == 0 || piece == 3))
        IsoBox(a, p.ground, 1.3, 1.7, 0.3, 0.7, 22, ArtColour(Rgb{50, 50, 55}), h);
    if (level == 2 && (piece == 2 || piece == 6)) {
        const Point pot = Iso(p.ground, piece == 2 ? 0.5 : 1.5, piece == 2 ? 0.5 : 1.5, h);
        a.FillEllipse(pot.x, pot.y - 14, 14, 12, ArtColour(Rgb{60, 150, 70}));
        a.FillRect(pot.x - 5, pot.y - 4, 10, 6, ArtColour(Rgb{150, 80, 50}));
    }
    return a;
}

// ---- The undrawn pieces.
SpriteArt Plant() {
    SpriteArt a(96, 140);
    a.hotX = 48, a.hotY = 132;
    a.FillRect(46, 80, 4, 30, ArtColour(Rgb{90, 70, 40}));
    a.FillEllipse(48, 62, 34, 38, ArtColour(Rgb{60, 150, 70}));
    a.FillEllipse(36, 50, 14, 18, ArtColour(Rgb{90, 180, 90}));
    IsoBox(a, Point{48 - 64, 132}, 0.3, 0.7, 0.3, 0.7, 30, ArtColour(Rgb{170, 90, 60}));
    return a;
}

SpriteArt Objects() {
    SpriteArt a(96, 96);
    a.hotX = 48, a.hotY = 88;
    IsoBox(a, Point{48 - 64, 88}, 0.25, 0.75, 0.25, 0.75, 24, ArtColour(Rgb{140, 110, 80}));
    a.FillEllipse(40, 56, 8, 6, ArtColour(Rgb{220, 60, 60}));
    a.FillRect(50, 44, 10, 16, ArtColour(Rgb{60, 120, 220}));
    return a;
}

}  // namespace

MKDATA_GENERATOR(office_furniture) {
    const char* const pairs[3][2] = {{"Deskg", "Deskd"},
                                     {"Deskg1", "Deskd1"},
                                     {"Deskg3", "Deskd3"}};
    bool ok = true;
    for (int line = 0; line < 3; ++line)
        ok = WriteFurniture(paths, line, pairs[line][0], pairs[line][1]) && ok;
    return ok;
}

MKDATA_GENERATOR(office_desks) {
    std::vector<SpriteArt> office;
    for (int k = 0; k < 9; ++k) office.push_back(OfficeDesk(k));
    bool written = mkdata::WriteSpriteSet(paths.data, "DeskG20", office);
    struct Kind {
        const char* first;
        const char* further;
        bool b;
    };
    for (const Kind& kind : {Kind{"DeskG30", "DeskG31", false}, Kind{"DeskG32", "DeskG33", true}}) {
        std::vector<SpriteArt> first, further;
        for (int k = 0; k < 8; ++k) first.push_back(OpenSpacePiece(kind.b, true, 0, k));
        for (int k = 0; k < 16; ++k) further.push_back(OpenSpacePiece(kind.b, false, k / 8, k));
        written = mkdata::WriteSpriteSet(paths.data, kind.first, first) && written;
        written = mkdata::WriteSpriteSet(paths.data, kind.further, further) && written;
    }
    written = mkdata::WriteSpriteSet(paths.data, "stock", {Stock()}) && written;
    written = mkdata::WriteSpriteSet(paths.data, "Chaise1", {Chair(false)}) && written;
    written = mkdata::WriteSpriteSet(paths.data, "Chaise2", {Chair(true)}) && written;
    written = mkdata::WriteSpriteSet(paths.data, "deco_000", {Plant()}) && written;
    written = mkdata::WriteSpriteSet(paths.data, "Objets", {Objects()}) && written;
    return written;
}

MKDATA_GENERATOR(office_counter) {
    bool written = true;
    for (int level = 0; level < 3; ++level) {
        std::vector<SpriteArt> pieces;
        for (int k = 0; k < 9; ++k) pieces.push_back(CafePiece(level, k));
        written = mkdata::WriteSpriteSet(paths.data, "Cafe" + std::to_string(level), pieces) &&
                  written;
    }
    return written;
}
