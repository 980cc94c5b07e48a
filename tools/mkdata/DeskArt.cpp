// The virtual desk's art at the data root: the picture "z_VIRTL.tga" (a desk with seven objects,
// each named on a brass plate under it), the seven hotspot sets "virtl000" .. "virtl060" (each
// its object opening, frame by frame: the ledger, the map under its blind, the product's box,
// the office door, the mail tray, the notebook, the poster's growing bars) and the help bubble
// "virt_hlp". Each object fills the hot rectangle the desk gives it, so the whole of what a player
// sees answers a click, and nothing of it lies outside. Each hotspot frame holds the desk behind
// the object too, so a frame drawn over another leaves nothing of it.
#include <algorithm>
#include <cmath>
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
using mkdata::Shade;
using mkdata::SpriteArt;

constexpr int kWallBottom = 205, kDeskFront = 548;

enum class Object { Ledger, Map, Box, Door, Tray, Notebook, Poster };

// A rectangle, edges included.
struct Rect {
    int left, top, right, bottom;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

struct Hotspot {
    const char* set;
    const char* name;
    int x, y;  // the sprite's top-left
    Rect hot;  // the screen's hot rectangle: the object fills it and stays inside it
    int frames;
    Object object;
};

// The frame counts are the openings' lengths.
const Hotspot kHotspots[] = {
    {"virtl000", "Finance", 248, 115, {260, 225, 355, 299}, 6, Object::Ledger},
    {"virtl010", "World map", 382, 115, {376, 205, 537, 299}, 6, Object::Map},
    {"virtl020", "Product design", 499, 258, {540, 260, 650, 400}, 9, Object::Box},
    {"virtl030", "Office", 91, 86, {90, 85, 140, 385}, 11, Object::Door},
    {"virtl040", "Inbox", 168, 307, {167, 306, 263, 422}, 13, Object::Tray},
    {"virtl050", "Main menu", 413, 404, {412, 403, 502, 516}, 8, Object::Notebook},
    {"virtl060", "Marketing", 0, 162, {0, 162, 80, 372}, 11, Object::Poster},
};

// The sprite reaches the hot rectangle's far edges.
int SpriteWidth(const Hotspot& h) { return h.hot.right - h.x + 1; }
int SpriteHeight(const Hotspot& h) { return h.hot.bottom - h.y + 1; }

// The part of the hot rectangle the sprite covers, in the sprite's own pixels.
Rect Within(const Hotspot& h) {
    return {std::max(0, h.hot.left - h.x), std::max(0, h.hot.top - h.y), h.hot.right - h.x,
            h.hot.bottom - h.y};
}

std::uint16_t C(Rgb c) { return ArtColour(c); }

Picture DeskPicture() {
    Picture p(800, 600);
    for (int y = 0; y < 600; ++y) {
        Rgb c;
        if (y < 60) c = Rgb{24, 28, 44};
        else if (y < kWallBottom) c = Rgb{static_cast<std::uint8_t>(96 - y / 8), 110, 104};
        else if (y < kDeskFront)
            c = Rgb{static_cast<std::uint8_t>(150 - (y - kWallBottom) / 12), 98, 56};
        else c = Rgb{92, 58, 32};
        p.FillRect(0, y, 800, 1, c);
    }
    for (int y = kWallBottom + 18; y < kDeskFront; y += 37)
        p.FillRect(0, y, 800, 1, Rgb{126, 80, 44});
    p.FillRect(0, kWallBottom, 800, 3, Rgb{70, 44, 24});
    p.FillRect(0, kDeskFront, 800, 4, Rgb{60, 36, 20});
    p.FillRect(0, 58, 800, 2, Rgb{200, 170, 90});
    mkdata::DrawLabel(p, 400, 40, 26, "Virtual desk", Rgb{230, 210, 150}, true, true);
    return p;
}

SpriteArt Cut(const Picture& p, const Hotspot& h) {
    SpriteArt a(SpriteWidth(h), SpriteHeight(h));
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) a.At(x, y) = ArtColour(p.At(h.x + x, h.y + y));
    a.mode = 2;
    return a;
}

// An open book seen from above, filling the box: pages, then the cover turning away to the left
// as t grows.
void Book(SpriteArt& a, const Rect& b, double t, Rgb cover, bool ledger) {
    const int left = b.left + 1, top = b.top + 1, w = b.Width() - 5, h = b.Height() - 5;
    a.FillRect(left + 3, top + 3, w, h, C(Rgb{60, 40, 24}));
    a.FillRect(left, top, w, h, C(Rgb{245, 240, 225}));
    a.FrameRect(left, top, w, h, 1, C(Rgb{120, 110, 90}));
    for (int y = top + 14; y < top + h - 6; y += 12) {
        a.FillRect(left + 6, y, w - 12, 1, C(Rgb{150, 170, 210}));
        if (ledger) a.FillRect(left + w - 30, y - 9, 22, 7, C(Rgb{60, 130, 60}));
    }
    const int coverW = std::max(3, static_cast<int>(std::lround(w * (1.0 - t))));
    a.FillRect(left, top, coverW, h, C(cover));
    a.FrameRect(left, top, coverW, h, 2, C(Rgb{30, 20, 10}));
    // A gilt band on the cover and a ribbon bookmark.
    if (coverW > 12) {
        a.FillRect(left + 4, top + 10, coverW - 8, 3, C(Rgb{200, 170, 80}));
        a.FillRect(left + 4, top + h - 13, coverW - 8, 3, C(Rgb{200, 170, 80}));
    }
    a.FillRect(left + w / 2, top + h - 9, 3, 8, C(Rgb{190, 40, 40}));
}

// A framed map standing on the desk, its blind rolling up.
void MapBoard(SpriteArt& a, const Rect& b, double t) {
    const int left = b.left + 4, top = b.top + 4, w = b.Width() - 8, h = b.Height() - 8;
    a.FillRect(left - 4, top - 4, w + 8, h + 8, C(Rgb{90, 60, 30}));
    a.FillRect(left, top, w, h, C(Rgb{60, 110, 190}));
    const std::uint16_t land = C(Rgb{80, 160, 80});
    a.FillEllipse(left + w / 4, top + h / 3, 22, h / 4, land);
    a.FillEllipse(left + w / 4 + 8, top + h * 3 / 4, 10, h / 6, land);
    a.FillEllipse(left + w * 3 / 5, top + h / 3, 30, h / 5, land);
    a.FillEllipse(left + w * 3 / 5, top + h * 3 / 4, 12, h / 6, land);
    a.FillEllipse(left + w - 18, top + h * 4 / 5, 10, 6, land);
    // A blind, half down, rolls up over the map into its roller along the top.
    const int blind = static_cast<int>(std::lround((h - 6) * 0.5 * (1.0 - t)));
    a.FillRect(left, top, w, blind, C(Rgb{200, 190, 160}));
    for (int y = top + 8; y < top + blind; y += 10)
        a.FillRect(left, y, w, 1, C(Rgb{170, 160, 130}));
    a.FillRect(left, top + blind, w, 3, C(Rgb{110, 80, 40}));
    a.FillRect(left - 2, top - 2, w + 4, 6, C(Rgb{120, 90, 50}));
}

// The product's carton: the lid lifts and the gadget rises out of it.
void Box(SpriteArt& a, const Rect& b, double t) {
    const int left = b.left + 4, w = b.Width() - 8, bottom = b.bottom - 1, boxTop = b.top + 36;
    const int rise = static_cast<int>(std::lround(30 * t));
    const int cx = left + w / 2;
    a.FillRect(cx - 16, boxTop + 8 - rise, 32, 56, C(Rgb{40, 40, 50}));
    a.FillRect(cx - 12, boxTop + 14 - rise, 24, 30, C(Rgb{120, 200, 230}));
    a.FillRect(left, boxTop, w, bottom - boxTop, C(Rgb{170, 130, 70}));
    a.FrameRect(left, boxTop, w, bottom - boxTop, 1, C(Rgb{80, 50, 20}));
    const int lidTop = boxTop - 12 - static_cast<int>(std::lround(22 * t));
    a.FillRect(left - 4, lidTop, w + 8, 12, C(Rgb{200, 160, 90}));
    a.FrameRect(left - 4, lidTop, w + 8, 12, 1, C(Rgb{80, 50, 20}));
    // Packing tape across it, and a new product's star printed on the carton, whatever the line.
    const std::uint16_t print = C(Rgb{80, 50, 20});
    a.FillRect(left, boxTop + 8, w, 8, C(Rgb{200, 180, 120}));
    const int sy = boxTop + 56;
    std::vector<Point> star;
    for (int k = 0; k < 16; ++k) {
        const double angle = 3.14159265358979 * k / 8;
        const int r = k % 2 ? 18 : 30;
        star.push_back(Point{cx + static_cast<int>(std::lround(r * std::sin(angle))),
                             sy - static_cast<int>(std::lround(r * std::cos(angle)))});
    }
    a.FillPolygon(star, C(Rgb{230, 90, 50}));
    mkdata::DrawArtLabel(a, cx, sy + 5, 14, "NEW", C(Rgb{255, 240, 200}), true, true);
    a.FrameRect(left + 6, bottom - 16, w - 12, 10, 1, print);
}

void Door(SpriteArt& a, const Rect& b, double t) {
    const int left = b.left + 3, top = b.top + 3, w = b.Width() - 6, bottom = b.bottom;
    a.FillRect(left - 3, top - 3, w + 6, bottom - top + 4, C(Rgb{70, 50, 30}));
    a.FillRect(left, top, w, bottom - top, C(Rgb{250, 220, 130}));
    a.FillRect(left + 4, bottom - 60, w - 8, 22, C(Rgb{150, 110, 60}));
    const int door = std::max(4, static_cast<int>(std::lround(w * (1.0 - t))));
    a.FillRect(left, top, door, bottom - top, C(Rgb{120, 80, 40}));
    a.FrameRect(left, top, door, bottom - top, 1, C(Rgb{50, 30, 10}));
    if (door > 12)
        a.FillEllipse(left + door - 7, top + (bottom - top) / 2, 2, 2, C(Rgb{230, 200, 60}));
    // The door's panels.
    if (door > 14) {
        a.FrameRect(left + 5, top + 14, door - 10, (bottom - top) / 2 - 24, 1, C(Rgb{80, 50, 25}));
        a.FrameRect(left + 5, top + (bottom - top) / 2 + 10, door - 10, (bottom - top) / 2 - 24, 1,
                    C(Rgb{80, 50, 25}));
    }
}

// The mail tray with letters in it: the top one rises and its flap opens.
void Tray(SpriteArt& a, const Rect& b, int k) {
    const int left = b.left + 2, w = b.Width() - 4, trayTop = b.top + 40, bottom = b.bottom - 1;
    const std::uint16_t paper = C(Rgb{245, 240, 225}), ink = C(Rgb{90, 80, 60});
    // Two letters behind, the one that rises in front of them.
    for (int i = 0; i < 2; ++i) {
        a.FillRect(left + 8 + 10 * i, trayTop - 20 + 4 * i, w - 30, 30, Shade(paper, 90 - 5 * i));
        a.FrameRect(left + 8 + 10 * i, trayTop - 20 + 4 * i, w - 30, 30, 1, ink);
    }
    const int rise = std::min(k, 8) * 2;
    const int ex = left + 12, ew = w - 24, ey = trayTop - 22 - rise, eh = 34;
    a.FillRect(ex, ey, ew, eh, paper);
    a.FrameRect(ex, ey, ew, eh, 1, ink);
    const int flap = k <= 8 ? 0 : (k - 8) * 3;
    a.Line(ex, ey, ex + ew / 2, ey + 14 - flap, ink);
    a.Line(ex + ew - 1, ey, ex + ew / 2, ey + 14 - flap, ink);
    a.FillRect(left, trayTop, w, bottom - trayTop, C(Rgb{80, 90, 110}));
    a.FrameRect(left, trayTop, w, bottom - trayTop, 2, C(Rgb{30, 30, 40}));
    // The tray's wire front.
    for (int x = left + 8; x < left + w - 4; x += 8)
        a.FillRect(x, trayTop + 4, 1, bottom - trayTop - 8, C(Rgb{120, 130, 150}));
}

// An advertising poster on the wall: its bars of sales grow as it is pointed at.
void Poster(SpriteArt& a, const Rect& b, double t) {
    const int left = b.left + 4, w = b.Width() - 8, top = b.top + 4, h = b.Height() - 8;
    a.FillRect(left - 3, top - 4, w + 6, 8, C(Rgb{90, 60, 30}));
    a.FillRect(left, top, w, h, C(Rgb{230, 70, 60}));
    a.FrameRect(left, top, w, h, 1, C(Rgb{90, 20, 20}));
    a.FillEllipse(left + w / 2, top + 28, 18, 16, C(Rgb{255, 220, 90}));
    mkdata::DrawArtLabel(a, left + w / 2, top + 82, 24, "AD", C(Rgb{255, 240, 120}), true, true);
    // The bars stand on a line near the foot.
    const int base = top + h - 16;
    a.FillRect(left + 6, base, w - 12, 2, C(Rgb{255, 240, 200}));
    const int bars = 4, gap = 4, bw = (w - 12 - gap * (bars - 1)) / bars;
    for (int i = 0; i < bars; ++i) {
        const int full = 18 + 16 * i;
        const int tall = std::max(4, static_cast<int>(std::lround(full * (0.35 + 0.65 * t))));
        a.FillRect(left + 6 + (bw + gap) * i, base - tall, bw, tall, C(Rgb{255, 230, 140}));
    }
    a.FillRect(left - 2, top + h - 5, w + 4, 9, C(Rgb{200, 190, 160}));
}

SpriteArt FrameOf(const Picture& desk, const Hotspot& h, int k) {
    SpriteArt a = Cut(desk, h);
    const double t = h.frames > 1 ? static_cast<double>(k) / (h.frames - 1) : 0.0;
    const Rect b = Within(h);
    switch (h.object) {
    case Object::Ledger: Book(a, b, t, Rgb{40, 100, 60}, true); break;
    case Object::Notebook: Book(a, b, t, Rgb{120, 50, 110}, false); break;
    case Object::Map: MapBoard(a, b, t); break;
    case Object::Box: Box(a, b, t); break;
    case Object::Door: Door(a, b, t); break;
    case Object::Tray: Tray(a, b, k); break;
    case Object::Poster: Poster(a, b, t); break;
    }
    return a;
}

// The frames of one hotspot: every pixel some frame draws its object on is opaque in all of them
// (the desk where that frame does not draw it), so each frame wholly covers the one before; the
// rest is left to the desk below, where a neighbouring object may stand.
std::vector<SpriteArt> FramesOf(const Picture& desk, const Hotspot& h) {
    const SpriteArt plain = Cut(desk, h);
    std::vector<SpriteArt> frames;
    std::vector<bool> drawn(plain.pixels.size(), false);
    for (int k = 0; k < h.frames; ++k) {
        frames.push_back(FrameOf(desk, h, k));
        for (size_t i = 0; i < drawn.size(); ++i)
            if (frames.back().pixels[i] != plain.pixels[i]) drawn[i] = true;
    }
    for (SpriteArt& f : frames)
        for (size_t i = 0; i < drawn.size(); ++i)
            if (!drawn[i]) f.pixels[i] = mkdata::kKey;
    return frames;
}

void Paste(Picture& p, const SpriteArt& a, int x, int y) {
    for (int yy = 0; yy < a.height; ++yy)
        for (int xx = 0; xx < a.width; ++xx)
            if (a.At(xx, yy) != mkdata::kKey)
                p.At(x + xx, y + yy) = mkdata::FromArtColour(a.At(xx, yy));
}

// Where each object's name stands on the desk, below its hot rectangle.
struct Caption {
    int x, baseline;
};
constexpr Caption kCaptions[] = {{304, 318}, {450, 318}, {575, 420}, {116, 404},
                                 {216, 442}, {458, 536}, {41, 392}};

}  // namespace

MKDATA_GENERATOR(desk_art) {
    const Picture desk = DeskPicture();
    Picture shown = desk;
    bool ok = true;
    for (size_t i = 0; i < std::size(kHotspots); ++i) {
        const Hotspot& h = kHotspots[i];
        const std::vector<SpriteArt> frames = FramesOf(desk, h);
        Paste(shown, frames[0], h.x, h.y);
        ok = mkdata::WriteSpriteSet(paths.data, h.set, frames) && ok;
    }
    // Each object's name on a brass plate set into the desk.
    for (size_t i = 0; i < std::size(kHotspots); ++i) {
        const int w = mkdata::LabelWidth(12, kHotspots[i].name, true) + 14;
        const int x = std::clamp(kCaptions[i].x - w / 2, 0, 800 - w),
                  y = kCaptions[i].baseline - 14;
        shown.FillRect(x, y, w, 19, Rgb{120, 90, 40});
        shown.FillRect(x + 1, y + 1, w - 2, 17, Rgb{200, 165, 80});
        shown.FillRect(x + 1, y + 1, w - 2, 2, Rgb{235, 205, 120});
        mkdata::DrawLabel(shown, x + w / 2, kCaptions[i].baseline, 12, kHotspots[i].name,
                          Rgb{60, 40, 15}, true, true);
    }
    ok = mkdata::WriteFile(paths.data / "z_VIRTL.tga", mkdata::TgaFile(shown)) && ok;

    // The help bubble over the strip 98..780 x 565..595.
    SpriteArt bubble(682, 30);
    bubble.Shape({Point{6, 0}, Point{675, 0}, Point{681, 6}, Point{681, 23}, Point{675, 29},
                  Point{6, 29}, Point{0, 23}, Point{0, 6}},
                 C(Rgb{24, 34, 70}), C(Rgb{200, 180, 110}));
    bubble.mode = 2;
    return mkdata::WriteSpriteSet(paths.data, "virt_hlp", {bubble}) && ok;
}
