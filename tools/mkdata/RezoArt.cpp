// The network screens' art at the data root: the backgrounds "z_rezo_1" (set-up), "z_rezo_2"
// (the session's name), "z_rezo_3" (session list, lobby, error), "z_rezo_5" (region choice) and
// "selecprod" (product line and region), 800 by 600, each a panel with boxes under the screen's
// fields and lists, a well for the quit and OK buttons and its name in a corner; the last two
// hold a world map with the four regions outlined and named under the areas that choose them.
// The sprite sets "Arrow" (the chosen row's arrow), "spprod" (0 console, 1 phone, 2 set-top box)
// and "spzones" (frames 0..3 the highlight of regions 3, 0, 1 and 2, placed where the screens
// draw them).
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Formats.h"
#include "Generator.h"
#include "Label.h"
#include "SpriteFormats.h"
#include "SpriteLabel.h"

namespace {

using mkdata::ArtColour;
using mkdata::Picture;
using mkdata::Point;
using mkdata::Rgb;
using mkdata::SpriteArt;

constexpr Rgb kPanel{34, 44, 78}, kPanelEdge{120, 140, 200}, kBox{14, 20, 40},
    kBoxEdge{80, 100, 160};
constexpr Rgb kOcean{30, 70, 120}, kLandEdge{40, 60, 30}, kLandText{235, 240, 220};
// Each region's land in a colour of its own, so that the pieces of one region read as one.
constexpr Rgb kLandOf[4] = {{150, 128, 76}, {96, 140, 80}, {160, 104, 92}, {80, 128, 132}};

// The map's land, where the product-line screen places its areas (the region screen's are
// 100 pixels higher): each piece under the areas that choose its region.
struct Land {
    int left, top, right, bottom, region;
    const char* label;  // one piece of a region carries its name
};
constexpr Land kLands[] = {
    {427, 337, 530, 416, 1, "North America"}, {564, 356, 600, 396, 0, "Europe"},
    {687, 407, 737, 465, 2, "Asia"},          {500, 422, 550, 485, 3, nullptr},
    {566, 400, 633, 465, 3, nullptr},         {608, 344, 730, 404, 3, "Rest of the world"},
};
// Where the screens draw each region's highlight (the product-line screen's places), and the
// region each frame of "spzones" shows.
constexpr Point kHighlightAt[4] = {{494, 309}, {427, 324}, {661, 362}, {486, 325}};
constexpr int kFrameRegion[4] = {3, 0, 1, 2};

// An octagon inside the box, its corners cut, grown by `grow` pixels on every side.
std::vector<Point> LandShape(const Land& l, int dx, int dy, int grow = 0) {
    const int x0 = l.left + dx - grow, y0 = l.top + dy - grow, x1 = l.right + dx + grow,
              y1 = l.bottom + dy + grow;
    const int cut = std::min(x1 - x0, y1 - y0) / 4;
    return {{x0 + cut, y0}, {x1 - cut, y0}, {x1, y0 + cut}, {x1, y1 - cut},
            {x1 - cut, y1}, {x0 + cut, y1}, {x0, y1 - cut}, {x0, y0 + cut}};
}

void FillPolygon(Picture& p, const std::vector<Point>& pts, Rgb colour) {
    int top = p.height, bottom = 0;
    for (const Point& q : pts) top = std::min(top, q.y), bottom = std::max(bottom, q.y);
    for (int y = std::max(top, 0); y <= std::min(bottom, p.height - 1); ++y) {
        std::vector<int> xs;
        for (size_t i = 0; i < pts.size(); ++i) {
            const Point a = pts[i], b = pts[(i + 1) % pts.size()];
            if ((a.y <= y && b.y > y) || (b.y <= y && a.y > y))
                xs.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            p.FillRect(xs[i], y, xs[i + 1] - xs[i] + 1, 1, colour);
    }
}

void Line(Picture& p, Point a, Point b, Rgb colour) {
    const int n = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
    for (int i = 0; i <= n; ++i) {
        const int x = n ? a.x + (b.x - a.x) * i / n : a.x, y = n ? a.y + (b.y - a.y) * i / n : a.y;
        if (x >= 0 && y >= 0 && x < p.width && y < p.height) p.At(x, y) = colour;
    }
}

void Outline(Picture& p, const std::vector<Point>& pts, Rgb colour) {
    for (size_t i = 0; i < pts.size(); ++i) Line(p, pts[i], pts[(i + 1) % pts.size()], colour);
}

void Box(Picture& p, int left, int top, int right, int bottom) {
    p.FillRect(left, top, right - left, bottom - top, kBox);
    p.FrameRect(left, top, right - left, bottom - top, 1, kBoxEdge);
}

// The screen's panel, its title band and the well of the quit and OK buttons.
Picture Panel(int left, int top, int right, int bottom) {
    Picture p(800, 600);
    p.VerticalGradient(Rgb{10, 16, 36}, Rgb{4, 6, 16});
    p.FillRect(left, top, right - left, bottom - top, kPanel);
    p.FrameRect(left, top, right - left, bottom - top, 3, kPanelEdge);
    p.FillRect(left + 3, top + 3, right - left - 6, 30, Rgb{50, 64, 112});
    Box(p, 655, 515, 766, 567);
    return p;
}

void WorldMap(Picture& p, int dy) {
    p.FillRect(422, 327 + dy, 326, 169, kOcean);
    p.FrameRect(422, 327 + dy, 326, 169, 2, kBoxEdge);
    for (const Land& l : kLands) {
        FillPolygon(p, LandShape(l, 0, dy), kLandOf[l.region]);
        Outline(p, LandShape(l, 0, dy), kLandEdge);
        if (!l.label) continue;
        const int width = l.right - l.left;
        const int size = width < 40 ? 8 : 10;
        mkdata::DrawLabel(p, (l.left + l.right) / 2, (l.top + l.bottom) / 2 + dy + size / 2 - 1,
                          size, l.label, kLandText, true, true);
    }
}

bool Write(const mkdata::Paths& paths, const char* name, const Picture& p) {
    return mkdata::WriteFile(paths.data / (std::string(name) + ".tga"), mkdata::TgaFile(p));
}

SpriteArt RegionHighlight(int region) {
    const Point at = kHighlightAt[region];
    int w = 0, h = 0;
    for (const Land& l : kLands)
        if (l.region == region)
            w = std::max(w, l.right + 4 - at.x), h = std::max(h, l.bottom + 4 - at.y);
    SpriteArt a(w, h);
    const std::uint16_t ring = ArtColour(Rgb{255, 230, 60}), dark = ArtColour(Rgb{120, 80, 0});
    for (const Land& l : kLands) {
        if (l.region != region) continue;
        for (int grow = 0; grow <= 3; ++grow)
            a.OutlinePolygon(LandShape(l, -at.x, -at.y, grow), grow == 3 ? dark : ring);
    }
    return a;
}

SpriteArt Product(int which) {
    const std::uint16_t white = ArtColour(Rgb{245, 245, 245}), outline = ArtColour(Rgb{20, 20, 30});
    switch (which) {
    case 0: {  // a console with two pads
        SpriteArt a(220, 150);
        const std::uint16_t body = ArtColour(Rgb{60, 60, 90});
        a.Shape({{30, 20}, {190, 20}, {210, 60}, {10, 60}}, mkdata::Shade(body, 140), outline);
        a.Shape({{10, 60}, {210, 60}, {210, 95}, {10, 95}}, body, outline);
        a.FillRect(150, 70, 40, 8, ArtColour(Rgb{40, 200, 90}));
        for (int cx : {50, 170})
            a.Shape({{cx - 28, 104}, {cx + 28, 104}, {cx + 34, 124}, {cx - 34, 124}}, body,
                    outline);
        mkdata::DrawArtLabel(a, 110, 146, 13, "Game console", white, true, true);
        return a;
    }
    case 1: {  // a phone with its screen and keys
        SpriteArt a(96, 200);
        const std::uint16_t body = ArtColour(Rgb{70, 110, 170});
        a.Shape({{18, 4}, {78, 4}, {88, 14}, {88, 170}, {78, 180}, {18, 180}, {8, 170}, {8, 14}},
                body, outline);
        a.FillRect(18, 22, 60, 56, ArtColour(Rgb{170, 220, 190}));
        a.FrameRect(18, 22, 60, 56, 1, outline);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                a.FillRect(22 + 20 * c, 92 + 20 * r, 13, 12, mkdata::Shade(body, 150));
        mkdata::DrawArtLabel(a, 48, 196, 13, "Phone", white, true, true);
        return a;
    }
    default: {  // a set-top box with its display
        SpriteArt a(240, 120);
        const std::uint16_t body = ArtColour(Rgb{90, 70, 60});
        a.Shape({{24, 20}, {230, 20}, {216, 40}, {10, 40}}, mkdata::Shade(body, 140), outline);
        a.Shape({{10, 40}, {216, 40}, {216, 88}, {10, 88}}, body, outline);
        a.Shape({{216, 40}, {230, 20}, {230, 68}, {216, 88}}, mkdata::Shade(body, 70), outline);
        a.FillRect(24, 52, 60, 20, ArtColour(Rgb{20, 30, 20}));
        mkdata::DrawArtLabel(a, 54, 67, 12, "12:00", ArtColour(Rgb{90, 255, 120}), true, true);
        mkdata::DrawArtLabel(a, 120, 114, 13, "Set-top box", white, true, true);
        return a;
    }
    }
}

SpriteArt Arrow() {
    SpriteArt a(9, 11);
    a.Shape({{0, 0}, {8, 5}, {0, 10}}, ArtColour(Rgb{255, 210, 60}), ArtColour(Rgb{90, 60, 0}));
    return a;
}

}  // namespace

MKDATA_GENERATOR(network_backgrounds) {
    Picture setup = Panel(230, 80, 574, 566);
    Box(setup, 258, 167, 450, 194);  // company
    Box(setup, 258, 267, 450, 294);  // product
    Box(setup, 258, 367, 450, 390);  // connection
    Box(setup, 320, 422, 454, 449);  // address
    Box(setup, 256, 482, 450, 541);  // host or join
    Picture name = Panel(230, 80, 574, 566);
    Box(name, 258, 167, 450, 194);
    Picture list = Panel(230, 80, 574, 566);
    Box(list, 256, 164, 552, 440);  // the sessions, the players or the message
    Box(list, 266, 492, 450, 518);  // refresh
    Picture zone = Panel(20, 80, 780, 512);
    Box(zone, 30, 114, 405, 196);  // regions
    Box(zone, 96, 210, 420, 284);  // description
    WorldMap(zone, -100);
    Picture prod = Panel(20, 80, 780, 512);
    Box(prod, 30, 114, 405, 197);  // product lines
    Box(prod, 96, 210, 420, 284);  // description
    Box(prod, 30, 335, 405, 419);  // regions
    Box(prod, 96, 434, 399, 504);  // description
    Box(prod, 464, 84, 776, 300);  // the product's picture
    WorldMap(prod, 0);
    return Write(paths, "z_rezo_1", setup) && Write(paths, "z_rezo_2", name) &&
           Write(paths, "z_rezo_3", list) && Write(paths, "z_rezo_5", zone) &&
           Write(paths, "selecprod", prod);
}

MKDATA_GENERATOR(network_sprites) {
    std::vector<SpriteArt> zones;
    for (int region : kFrameRegion) zones.push_back(RegionHighlight(region));
    return mkdata::WriteSpriteSet(paths.data, "Arrow", {Arrow()}) &&
           mkdata::WriteSpriteSet(paths.data, "spprod", {Product(0), Product(1), Product(2)}) &&
           mkdata::WriteSpriteSet(paths.data, "spzones", zones);
}

MKDATA_GENERATOR(network_start_texts) {
    const std::vector<std::string> lines = {
        "Choose the product line of the game",
        "   Mobile phones",
        "   Game consoles",
        "   Set-top boxes",
        "   Tutorial",
        "Choose your starting region",
        "   Europe",
        "   North America",
        "   Asia",
        "   Rest of the world",
        "Mobile phones sell in great numbers at small margins: design, size and battery life win "
        "the buyers, and the market moves fast.",
        "Game consoles live by their chips and their games: a strong 3D chip and good pads sell, "
        "but each model costs a lot to build.",
        "Set-top boxes bring the web and the television together: a steady market where price and "
        "software count most.",
        "Learn the game step by step with one product line and a guide at your side.",
        "A rich market close to home, with demanding buyers.",
        "The largest market of all, and the fiercest rivals.",
        "Fast growth and low costs, far from the rest.",
        "Many small markets, slow to open but hungry.",
    };
    for (size_t i = 10; i < lines.size(); ++i)
        if (lines[i].size() > (i < 14 ? 299u : 99u)) return false;
    return mkdata::WriteFile(paths.data / "start.src", mkdata::SrcFile(lines));
}
