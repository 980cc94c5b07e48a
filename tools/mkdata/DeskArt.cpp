// The virtual desk's art at the data root: the picture "z_VIRTL.tga" (a desk with seven objects,
// each named on a brass plate under it), the seven hotspot sets "virtl000" .. "virtl060" (each
// its object opening, frame by frame: the ledger, the map under its blind, the product's box,
// the office door, the mail tray, the notebook, the poster) and the help bubble "virt_hlp". Each
// hotspot frame holds the desk behind the object too, so a frame drawn over another leaves
// nothing of it.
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

struct Hotspot {
    const char* set;
    const char* name;
    int x, y, w, h;  // the sprite's box
    int frames;
    Object object;
};

// The boxes reach the hot rectangles' far edges; the frame counts are the openings' lengths.
const Hotspot kHotspots[] = {
    {"virtl000", "Finance", 248, 115, 112, 187, 6, Object::Ledger},
    {"virtl010", "World map", 382, 115, 158, 142, 6, Object::Map},
    {"virtl020", "Product design", 499, 258, 153, 144, 9, Object::Box},
    {"virtl030", "Office", 91, 86, 51, 301, 11, Object::Door},
    {"virtl040", "Inbox", 168, 307, 97, 117, 13, Object::Tray},
    {"virtl050", "Main menu", 413, 404, 91, 114, 8, Object::Notebook},
    {"virtl060", "Marketing", 0, 162, 82, 212, 11, Object::Poster},
};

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
    SpriteArt a(h.w, h.h);
    for (int y = 0; y < h.h; ++y)
        for (int x = 0; x < h.w; ++x) a.At(x, y) = ArtColour(p.At(h.x + x, h.y + y));
    a.mode = 2;
    return a;
}

// An open book seen from above: pages, then the cover turning away to the left as t grows.
void Book(SpriteArt& a, const Hotspot& h, double t, Rgb cover, bool ledger) {
    const int top = 40, left = 8, w = h.w - 16, bottom = h.h - 8;
    a.FillRect(left + 3, top + 3, w, bottom - top, C(Rgb{60, 40, 24}));
    a.FillRect(left, top, w, bottom - top, C(Rgb{245, 240, 225}));
    a.FrameRect(left, top, w, bottom - top, 1, C(Rgb{120, 110, 90}));
    for (int y = top + 16; y < bottom - 6; y += 12) {
        a.FillRect(left + 6, y, w - 12, 1, C(Rgb{150, 170, 210}));
        if (ledger) a.FillRect(left + w - 30, y - 9, 22, 7, C(Rgb{60, 130, 60}));
    }
    const int coverW = std::max(3, static_cast<int>(std::lround(w * (1.0 - t))));
    a.FillRect(left, top, coverW, bottom - top, C(cover));
    a.FrameRect(left, top, coverW, bottom - top, 2, C(Rgb{30, 20, 10}));
    // A gilt band on the cover and a ribbon bookmark.
    if (coverW > 12) a.FillRect(left + 4, top + 10, coverW - 8, 3, C(Rgb{200, 170, 80}));
    a.FillRect(left + w / 2, bottom - 2, 3, 8, C(Rgb{190, 40, 40}));
}

// A map on a stand, its blind rolling up; it ends above the product box below it.
void MapBoard(SpriteArt& a, const Hotspot& h, double t) {
    const int left = 6, top = 24, w = h.w - 12, bottom = h.h - 8;
    a.FillRect(left - 3, top - 3, w + 6, bottom - top + 6, C(Rgb{90, 60, 30}));
    a.FillRect(left, top, w, bottom - top, C(Rgb{60, 110, 190}));
    const std::uint16_t land = C(Rgb{80, 160, 80});
    a.FillEllipse(left + w / 4, top + 35, 22, 24, land);
    a.FillEllipse(left + w / 4 + 8, top + 80, 10, 18, land);
    a.FillEllipse(left + w * 3 / 5, top + 40, 30, 18, land);
    a.FillEllipse(left + w * 3 / 5, top + 80, 12, 16, land);
    a.FillEllipse(left + w - 22, top + 95, 12, 8, land);
    // A blind rolls up over the map.
    const int blind = static_cast<int>(std::lround((bottom - top) * (1.0 - t)));
    a.FillRect(left, top, w, blind, C(Rgb{200, 190, 160}));
    for (int y = top + 8; y < top + blind; y += 10)
        a.FillRect(left, y, w, 1, C(Rgb{170, 160, 130}));
    a.FillRect(left - 4, top + blind - 3, w + 8, 5, C(Rgb{110, 80, 40}));
    // The stand's crossbar and its two hooks.
    a.FillRect(left + 10, top - 14, w - 20, 4, C(Rgb{90, 60, 30}));
    for (int x : {left + 14, left + w - 16}) a.FillRect(x, top - 12, 2, 10, C(Rgb{60, 40, 20}));
}

void Box(SpriteArt& a, const Hotspot& h, double t) {
    const int left = 30, w = h.w - 42, bottom = h.h - 6, boxTop = 62;
    // The gadget rises out of the box as the lid lifts.
    const int rise = static_cast<int>(std::lround(46 * t));
    a.FillRect(left + w / 2 - 16, boxTop - rise + 10, 32, 56, C(Rgb{40, 40, 50}));
    a.FillRect(left + w / 2 - 12, boxTop - rise + 16, 24, 30, C(Rgb{120, 200, 230}));
    a.FillRect(left, boxTop, w, bottom - boxTop, C(Rgb{170, 130, 70}));
    a.FrameRect(left, boxTop, w, bottom - boxTop, 1, C(Rgb{80, 50, 20}));
    const int lidLift = static_cast<int>(std::lround(52 * t));
    a.FillRect(left - 4, boxTop - 10 - lidLift, w + 8, 12, C(Rgb{200, 160, 90}));
    a.FrameRect(left - 4, boxTop - 10 - lidLift, w + 8, 12, 1, C(Rgb{80, 50, 20}));
    // Packing tape, and the drawing of the gadget printed on the carton.
    a.FillRect(left + w / 2 - 4, boxTop, 8, bottom - boxTop, C(Rgb{200, 180, 120}));
    a.FrameRect(left + 10, boxTop + 16, 22, 34, 2, C(Rgb{80, 50, 20}));
    a.FillRect(left + 14, boxTop + 20, 14, 14, C(Rgb{80, 50, 20}));
}

void Door(SpriteArt& a, const Hotspot& h, double t) {
    const int left = 4, top = 12, w = h.w - 8, bottom = h.h - 4;
    a.FillRect(left - 3, top - 3, w + 6, bottom - top + 3, C(Rgb{70, 50, 30}));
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

void Tray(SpriteArt& a, const Hotspot& h, int k) {
    const int left = 6, w = h.w - 12, trayTop = 64, bottom = h.h - 6;
    // A letter rises out of the tray and its flap opens.
    const int rise = std::min(k, 8) * 5;
    const int ex = left + 12, ew = w - 24, ey = trayTop - 8 - rise, eh = 34;
    a.FillRect(ex, ey, ew, eh, C(Rgb{245, 240, 225}));
    a.FrameRect(ex, ey, ew, eh, 1, C(Rgb{90, 80, 60}));
    const int flap = k <= 8 ? 0 : (k - 8) * 4;
    a.Line(ex, ey, ex + ew / 2, ey + 14 - flap, C(Rgb{90, 80, 60}));
    a.Line(ex + ew - 1, ey, ex + ew / 2, ey + 14 - flap, C(Rgb{90, 80, 60}));
    a.FillRect(left, trayTop, w, bottom - trayTop, C(Rgb{80, 90, 110}));
    a.FrameRect(left, trayTop, w, bottom - trayTop, 2, C(Rgb{30, 30, 40}));
    // The tray's wire front.
    for (int x = left + 8; x < left + w - 4; x += 8)
        a.FillRect(x, trayTop + 4, 1, bottom - trayTop - 8, C(Rgb{120, 130, 150}));
}

void Poster(SpriteArt& a, const Hotspot& h, double t) {
    const int left = 6, w = h.w - 12, top = 10, full = h.h - 20;
    a.FillRect(left - 3, top - 4, w + 6, 8, C(Rgb{90, 60, 30}));
    const int length = 36 + static_cast<int>(std::lround((full - 36) * t));
    a.FillRect(left, top, w, length, C(Rgb{230, 70, 60}));
    a.FrameRect(left, top, w, length, 1, C(Rgb{90, 20, 20}));
    if (length > 70)
        mkdata::DrawArtLabel(a, h.w / 2, top + 62, 22, "AD", C(Rgb{255, 240, 120}), true, true);
    a.FillRect(left - 2, top + length - 6, w + 4, 9, C(Rgb{200, 190, 160}));
    // A star burst on the poster, over the words once it has unrolled.
    a.FillEllipse(h.w / 2, top + 22, 12, 10, C(Rgb{255, 220, 90}));
}

SpriteArt FrameOf(const Picture& desk, const Hotspot& h, int k) {
    SpriteArt a = Cut(desk, h);
    const double t = h.frames > 1 ? static_cast<double>(k) / (h.frames - 1) : 0.0;
    switch (h.object) {
    case Object::Ledger: Book(a, h, t, Rgb{40, 100, 60}, true); break;
    case Object::Notebook: Book(a, h, t, Rgb{120, 50, 110}, false); break;
    case Object::Map: MapBoard(a, h, t); break;
    case Object::Box: Box(a, h, t); break;
    case Object::Door: Door(a, h, t); break;
    case Object::Tray: Tray(a, h, k); break;
    case Object::Poster: Poster(a, h, t); break;
    }
    return a;
}

void Paste(Picture& p, const SpriteArt& a, int x, int y) {
    for (int yy = 0; yy < a.height; ++yy)
        for (int xx = 0; xx < a.width; ++xx)
            if (a.At(xx, yy) != mkdata::kKey)
                p.At(x + xx, y + yy) = mkdata::FromArtColour(a.At(xx, yy));
}

// Where each object's name stands on the desk, clear of every sprite box.
struct Caption {
    int x, baseline;
};
constexpr Caption kCaptions[] = {{304, 318}, {450, 270}, {575, 420}, {116, 404},
                                 {216, 442}, {458, 536}, {41, 392}};

}  // namespace

MKDATA_GENERATOR(desk_art) {
    const Picture desk = DeskPicture();
    Picture shown = desk;
    bool ok = true;
    for (size_t i = 0; i < std::size(kHotspots); ++i) {
        const Hotspot& h = kHotspots[i];
        std::vector<SpriteArt> frames;
        for (int k = 0; k < h.frames; ++k) frames.push_back(FrameOf(desk, h, k));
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
