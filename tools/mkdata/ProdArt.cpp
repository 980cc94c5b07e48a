// The product design screen's art at the data root: "z_prod.tga" (a dark stage on the left for
// the turning model, a page on the right with the tab strip, the title band and the sheet the
// three pages write on, with the place of the confirm and cancel buttons), the slot pictures "compos0" to "compos2" (per line four frames, each the
// slot's part drawn and named), the browser's "widget09" (0 the bracket of the two list buttons,
// 1 the pointer at the component's name) and the company emblems "picto10" to "picto17" (four
// frames each of the look's emblem turning, with its number; frame 1 is the one shown standing).
#include <cmath>
#include <string>
#include <vector>

#include "CatalogueLayout.h"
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

constexpr double kPi = 3.14159265358979;

std::uint16_t C(Rgb c) { return ArtColour(c); }

std::uint8_t Mix(int a, int b, double t) {
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
}
Rgb Blend(Rgb a, Rgb b, double t) {
    return Rgb{Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t)};
}

// ---- The background.

constexpr int kStageRight = 360, kStageBottom = 450;
constexpr int kPageLeft = 398, kPageRight = 774, kPageBottom = 578;

void Stage(Picture& p) {
    // A backdrop lit from above, a floor in perspective and a pool of light where the model turns.
    for (int y = 0; y < kStageBottom; ++y) {
        const double t = static_cast<double>(y) / kStageBottom;
        p.FillRect(0, y, kStageRight, 1, Blend(Rgb{30, 34, 52}, Rgb{8, 9, 16}, t));
    }
    const int horizon = 380;
    for (int y = horizon; y < kStageBottom; ++y) {
        const double t = static_cast<double>(y - horizon) / (kStageBottom - horizon);
        p.FillRect(0, y, kStageRight, 1, Blend(Rgb{22, 24, 36}, Rgb{40, 44, 62}, t));
    }
    for (int k = -6; k <= 6; ++k) {
        // Floor lines running to a point behind the model.
        for (int y = horizon; y < kStageBottom; ++y) {
            const double t = static_cast<double>(y - horizon) / (kStageBottom - horizon);
            const int x = 200 + static_cast<int>(std::lround(k * (8 + 60 * t)));
            if (x >= 0 && x < kStageRight) p.At(x, y) = Rgb{52, 58, 80};
        }
    }
    for (int y = -26; y <= 26; ++y) {
        for (int x = -150; x <= 150; ++x) {
            const double d = (x * x) / (150.0 * 150.0) + (y * y) / (26.0 * 26.0);
            if (d > 1.0 || 415 + y >= kStageBottom) continue;
            Rgb& c = p.At(200 + x, 415 + y);
            c = Blend(c, Rgb{90, 100, 130}, 0.55 * (1.0 - d));
        }
    }
    p.FrameRect(0, 0, kStageRight, kStageBottom, 2, Rgb{70, 80, 110});
    mkdata::DrawLabel(p, 14, 24, 13, "3D preview", Rgb{150, 160, 190}, false, true);
}

void UnderStage(Picture& p) {
    p.FillRect(0, kStageBottom, kPageLeft, 600 - kStageBottom, Rgb{16, 18, 28});
    p.FillRect(0, kStageBottom, kStageRight, 3, Rgb{70, 80, 110});
}

void Page(Picture& p) {
    p.FillRect(kPageLeft, 0, 800 - kPageLeft, 600, Rgb{16, 18, 28});
    p.FillRect(kPageLeft, 0, kPageRight - kPageLeft, kPageBottom, Rgb{36, 44, 68});
    p.FrameRect(kPageLeft, 0, kPageRight - kPageLeft, kPageBottom, 2, Rgb{110, 125, 170});
    mkdata::DrawLabel(p, (kPageLeft + kPageRight) / 2, 50, 24, "Product design", Rgb{255, 220, 140},
                      true, true);
    p.FillRect(kPageLeft + 40, 62, kPageRight - kPageLeft - 80, 1, Rgb{110, 125, 170});

    // The tab strip the four slot tabs stand in, and the panel's day dial, date, cash and costs
    // beside it, with the units of the figures as the panel's readout writes them.
    p.FillRect(408, 78, 192, 50, Rgb{24, 28, 44});
    p.FrameRect(408, 78, 192, 50, 1, Rgb{80, 92, 130});
    p.FillRect(604, 76, 164, 56, Rgb{8, 20, 12});
    p.FrameRect(604, 76, 164, 56, 1, Rgb{90, 120, 100});
    p.FillRect(719, 100, 1, 28, Rgb{40, 60, 48});
    mkdata::DrawLabel(p, 722, 111, 10, "k cash", Rgb{170, 200, 180});
    mkdata::DrawLabel(p, 722, 126, 10, "k costs", Rgb{170, 200, 180});

    // The title band, the sheet of the page's texts and the row of its buttons.
    p.FillRect(412, 144, 354, 46, Rgb{28, 34, 54});
    p.FrameRect(412, 144, 354, 46, 1, Rgb{80, 92, 130});
    p.FillRect(412, 196, 354, 376, Rgb{44, 52, 80});
    p.FrameRect(412, 196, 354, 376, 1, Rgb{80, 92, 130});
    p.FillRect(692, 526, 74, 46, Rgb{30, 36, 56});
    p.FrameRect(692, 526, 74, 46, 1, Rgb{80, 92, 130});
}

Picture Background() {
    Picture p(800, 600, Rgb{16, 18, 28});
    UnderStage(p);
    Page(p);
    Stage(p);
    return p;
}

// ---- The slot pictures.

constexpr int kSlotW = 120, kSlotH = 130;

enum class Part { Case, Display, Software, Battery, Chip, Drive, Pad, Module, System };

constexpr Part kParts[mkdata::kCatalogueLines][mkdata::kCatalogueCategories] = {
    {Part::Case, Part::Display, Part::Software, Part::Battery},
    {Part::Chip, Part::Drive, Part::Pad, Part::Module},
    {Part::Chip, Part::System, Part::Module, Part::Drive},
};

void DrawPart(SpriteArt& a, Part part) {
    const std::uint16_t ink = C(Rgb{30, 30, 40});
    const int cx = kSlotW / 2, cy = 52;
    switch (part) {
    case Part::Case:
        a.Shape({Point{cx - 22, cy - 40}, Point{cx + 22, cy - 40}, Point{cx + 26, cy - 34},
                 Point{cx + 26, cy + 36}, Point{cx + 22, cy + 40}, Point{cx - 22, cy + 40},
                 Point{cx - 26, cy + 36}, Point{cx - 26, cy - 34}},
                C(Rgb{150, 160, 175}), ink);
        a.FillRect(cx - 6, cy - 35, 12, 2, ink);
        break;
    case Part::Display:
        a.FillRect(cx - 30, cy - 34, 60, 68, ink);
        a.FillRect(cx - 26, cy - 30, 52, 60, C(Rgb{90, 180, 230}));
        a.Line(cx - 20, cy + 20, cx + 10, cy - 26, C(Rgb{200, 235, 250}));
        a.Line(cx - 14, cy + 24, cx + 16, cy - 22, C(Rgb{200, 235, 250}));
        break;
    case Part::Software:
        a.FillRect(cx - 30, cy - 36, 60, 72, C(Rgb{70, 80, 100}));
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 3; ++col)
                a.FillRect(cx - 24 + 18 * col, cy - 30 + 17 * row, 12, 11, C(Rgb{230, 230, 220}));
        break;
    case Part::Battery:
        a.FillRect(cx - 28, cy - 24, 56, 48, C(Rgb{60, 150, 80}));
        a.FrameRect(cx - 28, cy - 24, 56, 48, 2, ink);
        a.FillRect(cx + 28, cy - 9, 6, 18, ink);
        a.FillRect(cx - 14, cy - 2, 14, 4, C(Rgb{240, 240, 240}));
        a.FillRect(cx + 6, cy - 2, 14, 4, C(Rgb{240, 240, 240}));
        a.FillRect(cx + 11, cy - 7, 4, 14, C(Rgb{240, 240, 240}));
        break;
    case Part::Chip:
        for (int i = 0; i < 5; ++i) {
            a.FillRect(cx - 20 + 10 * i, cy - 36, 4, 8, C(Rgb{200, 180, 90}));
            a.FillRect(cx - 20 + 10 * i, cy + 28, 4, 8, C(Rgb{200, 180, 90}));
            a.FillRect(cx - 36, cy - 20 + 10 * i, 8, 4, C(Rgb{200, 180, 90}));
            a.FillRect(cx + 28, cy - 20 + 10 * i, 8, 4, C(Rgb{200, 180, 90}));
        }
        a.FillRect(cx - 28, cy - 28, 56, 56, C(Rgb{40, 44, 52}));
        a.FrameRect(cx - 28, cy - 28, 56, 56, 1, C(Rgb{120, 120, 130}));
        a.FillEllipse(cx - 18, cy - 18, 3, 3, C(Rgb{120, 120, 130}));
        break;
    case Part::Drive:
        a.FillEllipse(cx, cy, 36, 36, C(Rgb{200, 205, 215}));
        a.FillEllipse(cx, cy, 30, 30, C(Rgb{170, 190, 220}));
        a.FillEllipse(cx, cy, 9, 9, C(Rgb{230, 230, 235}));
        a.FillEllipse(cx, cy, 4, 4, ink);
        break;
    case Part::Pad:
        a.FillEllipse(cx - 24, cy + 6, 18, 20, C(Rgb{80, 80, 95}));
        a.FillEllipse(cx + 24, cy + 6, 18, 20, C(Rgb{80, 80, 95}));
        a.FillRect(cx - 24, cy - 14, 48, 28, C(Rgb{80, 80, 95}));
        a.FillRect(cx - 32, cy - 2, 16, 5, C(Rgb{220, 220, 220}));
        a.FillRect(cx - 26, cy - 8, 5, 16, C(Rgb{220, 220, 220}));
        a.FillEllipse(cx + 20, cy - 4, 4, 4, C(Rgb{220, 70, 70}));
        a.FillEllipse(cx + 30, cy + 4, 4, 4, C(Rgb{70, 170, 90}));
        break;
    case Part::Module:
        a.FillRect(cx - 34, cy - 24, 68, 40, C(Rgb{40, 120, 70}));
        a.FrameRect(cx - 34, cy - 24, 68, 40, 1, ink);
        a.FillRect(cx - 20, cy - 14, 18, 14, C(Rgb{40, 44, 52}));
        a.FillRect(cx + 4, cy - 14, 18, 14, C(Rgb{40, 44, 52}));
        for (int i = 0; i < 9; ++i)
            a.FillRect(cx - 30 + 7 * i, cy + 16, 4, 8, C(Rgb{210, 180, 80}));
        break;
    case Part::System:
        a.FillRect(cx - 34, cy - 30, 68, 56, C(Rgb{220, 224, 232}));
        a.FrameRect(cx - 34, cy - 30, 68, 56, 1, ink);
        a.FillRect(cx - 34, cy - 30, 68, 10, C(Rgb{60, 90, 160}));
        for (int i = 0; i < 4; ++i)
            a.FillRect(cx - 26, cy - 12 + 9 * i, 40 - 6 * i, 3, C(Rgb{120, 130, 150}));
        break;
    }
}

SpriteArt SlotFrame(int line, int slot) {
    SpriteArt a(kSlotW, kSlotH);
    a.Shape({Point{6, 0}, Point{kSlotW - 7, 0}, Point{kSlotW - 1, 6}, Point{kSlotW - 1, kSlotH - 7},
             Point{kSlotW - 7, kSlotH - 1}, Point{6, kSlotH - 1}, Point{0, kSlotH - 7},
             Point{0, 6}},
            C(Rgb{214, 220, 232}), C(Rgb{80, 92, 130}));
    DrawPart(a, kParts[line][slot]);
    a.FillRect(6, kSlotH - 28, kSlotW - 12, 20, C(Rgb{36, 44, 68}));
    mkdata::DrawArtLabel(a, kSlotW / 2, kSlotH - 13, 13, mkdata::kSlotTitles[line][slot],
                         C(Rgb{255, 230, 160}), true, true);
    a.mode = 2;
    return a;
}

// ---- The browser's decorations.

SpriteArt ListBracket() {
    SpriteArt a(12, 48);
    const std::uint16_t c = C(Rgb{150, 170, 220});
    a.FillRect(2, 0, 2, 48, c);
    a.FillRect(2, 0, 10, 2, c);
    a.FillRect(2, 46, 10, 2, c);
    a.FillRect(4, 23, 8, 2, c);
    a.mode = 2;
    return a;
}

SpriteArt NamePointer() {
    SpriteArt a(8, 11);
    a.FillPolygon({Point{0, 0}, Point{7, 5}, Point{0, 10}}, C(Rgb{255, 220, 140}));
    a.mode = 2;
    return a;
}

// ---- The company emblems.

constexpr int kEmblemW = 120, kEmblemH = 104, kEmblemFrames = 4;

constexpr Rgb kLookColours[8] = {
    {210, 60, 60},  {60, 110, 210}, {60, 170, 90},  {230, 170, 40},
    {150, 80, 190}, {40, 170, 180}, {230, 120, 50}, {200, 200, 210},
};

// A badge in the look's colour with the company's number, over a ribbon; a ring of marks turns
// a step each frame.
SpriteArt Emblem(int look, int frame) {
    SpriteArt a(kEmblemW, kEmblemH);
    const std::uint16_t colour = C(kLookColours[look]);
    const std::uint16_t ink = C(Rgb{20, 20, 28});
    const int cx = kEmblemW / 2, cy = 42, r = 36;
    a.FillEllipse(cx, cy, r + 2, r + 2, ink);
    a.FillEllipse(cx, cy, r, r, colour);
    a.FillEllipse(cx, cy, r - 9, r - 9, Shade(colour, 70));
    for (int k = 0; k < 6; ++k) {
        const double t = 2 * kPi * (k + frame / static_cast<double>(kEmblemFrames)) / 6;
        const int mx = cx + static_cast<int>(std::lround((r - 4.5) * std::cos(t)));
        const int my = cy + static_cast<int>(std::lround((r - 4.5) * std::sin(t)));
        a.FillEllipse(mx, my, 3, 3, C(Rgb{250, 250, 250}));
    }
    mkdata::DrawArtLabel(a, cx, cy + 14, 36, std::to_string(look + 1), C(Rgb{255, 255, 255}), true,
                         true);
    // A ribbon under the badge, in the look's colour.
    a.Shape({Point{18, kEmblemH - 24}, Point{kEmblemW - 18, kEmblemH - 24},
             Point{kEmblemW - 8, kEmblemH - 12}, Point{kEmblemW - 18, kEmblemH - 2},
             Point{18, kEmblemH - 2}, Point{8, kEmblemH - 12}},
            Shade(colour, 80), ink);
    a.mode = 2;
    return a;
}

}  // namespace

MKDATA_GENERATOR(prod_background) {
    return mkdata::WriteFile(paths.data / "z_prod.tga", mkdata::TgaFile(Background()));
}

MKDATA_GENERATOR(prod_slot_pictures) {
    bool ok = true;
    for (int line = 0; line < mkdata::kCatalogueLines; ++line) {
        std::vector<SpriteArt> frames;
        for (int slot = 0; slot < mkdata::kCatalogueCategories; ++slot)
            frames.push_back(SlotFrame(line, slot));
        ok = mkdata::WriteSpriteSet(paths.data, "compos" + std::to_string(line), frames) && ok;
    }
    return ok;
}

MKDATA_GENERATOR(prod_widget09) {
    return mkdata::WriteSpriteSet(paths.data, "widget09", {ListBracket(), NamePointer()});
}

MKDATA_GENERATOR(company_emblems) {
    bool ok = true;
    for (int look = 0; look < 8; ++look) {
        std::vector<SpriteArt> frames;
        for (int f = 0; f < kEmblemFrames; ++f) frames.push_back(Emblem(look, f));
        ok = mkdata::WriteSpriteSet(paths.data, "picto" + std::to_string(10 + look), frames) && ok;
    }
    return ok;
}
