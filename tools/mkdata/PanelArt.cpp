// The side panel's art at the data root. "z_inter.tga", 416 by 534: rows 0..501 the open panel
// (its first 32 rows are also the closed tab at the bottom right: buttons on the left, the cash
// and expense readout with their units on the right), rows 502..533, x 0..379, the mail bar at
// the bottom left.
// "inter000": 0 the bar's "Latest mail" plate, 1 and 2 the shadows cast along the top and the
// left of the panel, 3 and 4 the edge markers, 5 to 11 the day dial with its hand at seven
// places around the month.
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
using mkdata::SpriteArt;

constexpr int kWidth = 416, kPanelRows = 502, kBarTop = 502, kBarRows = 32, kBarWidth = 380;

void Tab(Picture& p) {
    for (int y = 0; y < kBarRows; ++y) {
        const int v = 70 - y;
        p.FillRect(0, y, kWidth, 1,
                   Rgb{static_cast<std::uint8_t>(v / 2), static_cast<std::uint8_t>(v),
                       static_cast<std::uint8_t>(v + 60)});
    }
    p.FillRect(0, 0, kWidth, 2, Rgb{150, 170, 220});
    // The readout behind the cash and expense figures (screen x 662..720) and their units, all
    // inside it (screen x 656..763); the day dial stands at its right.
    p.FillRect(272, 2, 108, 28, Rgb{8, 20, 12});
    p.FrameRect(272, 2, 108, 28, 1, Rgb{90, 120, 100});
    p.FillRect(335, 4, 1, 24, Rgb{40, 60, 48});
    mkdata::DrawLabel(p, 338, 13, 10, "k cash", Rgb{170, 200, 180});
    mkdata::DrawLabel(p, 338, 28, 10, "k costs", Rgb{170, 200, 180});
}

void Form(Picture& p) {
    p.FillRect(0, kBarRows, kWidth, kPanelRows - kBarRows, Rgb{52, 62, 92});
    p.FrameRect(0, kBarRows, kWidth, kPanelRows - kBarRows, 4, Rgb{120, 140, 190});
    p.FrameRect(10, 44, kWidth - 20, kPanelRows - 56, 1, Rgb{90, 105, 150});
    // The sheet the forms are laid on, faintly ruled.
    p.FillRect(14, 48, kWidth - 28, kPanelRows - 64, Rgb{64, 76, 110});
    for (int y = 70; y < kPanelRows - 20; y += 25)
        p.FillRect(20, y, kWidth - 40, 1, Rgb{74, 88, 126});
}

void MailBar(Picture& p) {
    p.FillRect(0, kBarTop, kBarWidth, kBarRows, Rgb{34, 30, 24});
    p.FillRect(0, kBarTop, kBarWidth, 2, Rgb{190, 160, 90});
    p.FrameRect(kBarWidth - 2, kBarTop, 2, kBarRows, 1, Rgb{190, 160, 90});
    // An envelope at the left, then the field the subject is written in (screen x 57..320).
    p.FillRect(10, kBarTop + 8, 38, 20, Rgb{235, 228, 205});
    p.FrameRect(10, kBarTop + 8, 38, 20, 1, Rgb{90, 80, 60});
    for (int i = 0; i < 19; ++i) {
        p.At(11 + i, kBarTop + 9 + i / 2) = Rgb{90, 80, 60};
        p.At(46 - i, kBarTop + 9 + i / 2) = Rgb{90, 80, 60};
    }
    p.FillRect(57, kBarTop + 3, 264, 24, Rgb{12, 12, 16});
    p.FrameRect(57, kBarTop + 3, 264, 24, 1, Rgb{120, 110, 80});
    mkdata::DrawLabel(p, 350, kBarTop + 21, 10, "Mail", Rgb{190, 160, 90}, true, true);
}

SpriteArt BarPlate() {
    SpriteArt a(100, 14, ArtColour(Rgb{190, 160, 90}));
    a.FrameRect(0, 0, 100, 14, 1, ArtColour(Rgb{90, 70, 30}));
    mkdata::DrawArtLabel(a, 50, 11, 10, "LATEST MAIL", ArtColour(Rgb{40, 30, 10}), true, true);
    a.mode = 0;
    return a;
}

// A soft shadow: key far from the panel, then the light and the dark shadow colour.
SpriteArt TopShadow() {
    SpriteArt a(kWidth, 50);
    a.FillRect(0, 34, kWidth, 10, mkdata::kShadowDark);
    a.FillRect(0, 44, kWidth, 6, mkdata::kShadowHalf);
    a.mode = 3;
    return a;
}

SpriteArt SideShadow() {
    SpriteArt a(38, 544);
    a.FillRect(22, 0, 10, 544, mkdata::kShadowDark);
    a.FillRect(32, 0, 6, 544, mkdata::kShadowHalf);
    a.mode = 3;
    return a;
}

SpriteArt Marker(Rgb colour) {
    SpriteArt a(30, 20);
    const std::uint16_t c = ArtColour(colour);
    a.Shape({Point{0, 2}, Point{18, 2}, Point{28, 10}, Point{18, 18}, Point{0, 18}}, c, 0);
    // A notch on the pointing end; the two markers differ by their colour.
    a.FillRect(4, 8, 10, 4, mkdata::Shade(c, 70));
    a.mode = 2;
    return a;
}

// The dial stands at the frame's right, clear of the cash figure the label draws to its left.
SpriteArt Dial(int step) {
    constexpr double kPi = 3.14159265358979;
    SpriteArt a(42, 27);
    const int cx = 28, cy = 13, r = 12;
    a.FillEllipse(cx, cy, r + 1, r + 1, 0);
    a.FillEllipse(cx, cy, r, r, ArtColour(Rgb{235, 230, 210}));
    for (int k = 0; k < 7; ++k) {
        const double t = 2 * kPi * k / 7;
        a.Put(cx + static_cast<int>(std::lround((r - 2) * std::sin(t))),
              cy - static_cast<int>(std::lround((r - 2) * std::cos(t))),
              ArtColour(Rgb{60, 60, 60}));
    }
    const double t = 2 * kPi * step / 7;
    const int hx = cx + static_cast<int>(std::lround((r - 3) * std::sin(t)));
    const int hy = cy - static_cast<int>(std::lround((r - 3) * std::cos(t)));
    const std::uint16_t hand = ArtColour(Rgb{190, 30, 30});
    a.Line(cx, cy, hx, hy, hand);
    a.Line(cx + 1, cy, hx + 1, hy, hand);
    a.FillEllipse(cx, cy, 1, 1, 0);
    a.mode = 2;
    return a;
}

}  // namespace

MKDATA_GENERATOR(panel_picture) {
    Picture p(kWidth, kBarTop + kBarRows, Rgb{0, 0, 0});
    Tab(p);
    Form(p);
    MailBar(p);
    return mkdata::WriteFile(paths.data / "z_inter.tga", mkdata::TgaFile(p));
}

MKDATA_GENERATOR(panel_inter000) {
    std::vector<SpriteArt> frames = {BarPlate(), TopShadow(), SideShadow(),
                                     Marker(Rgb{240, 200, 40}), Marker(Rgb{230, 90, 60})};
    for (int step = 0; step < 7; ++step) frames.push_back(Dial(step));
    return mkdata::WriteSpriteSet(paths.data, "inter000", frames);
}
