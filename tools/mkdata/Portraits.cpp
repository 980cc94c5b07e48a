// Sprite sets several screens show in their forms: "tetes", 26 portraits, a woman's where the
// staff generation's codes give the frame to a woman (codes 100..106 map to frames 0, 9, 10, 11,
// 21, 22, 23; the other frames are men's), and "widget05", whose frame 0 is the inset backing
// behind a form's figure or field.
#include <cmath>
#include <string>
#include <vector>

#include "Generator.h"
#include "SpriteFormats.h"
#include "SpriteLabel.h"

namespace {

using mkdata::ArtColour;
using mkdata::Point;
using mkdata::Rgb;
using mkdata::Shade;
using mkdata::SpriteArt;

constexpr int kWidth = 150, kHeight = 180;

// The portrait code the table maps to each frame.
int CodeOf(int frame) {
    if (frame == 0) return 100;
    if (frame >= 9 && frame <= 11) return 101 + frame - 9;
    if (frame >= 21 && frame <= 23) return 104 + frame - 21;
    if (frame >= 12 && frame <= 20) return 9 + frame - 12;
    if (frame == 24 || frame == 25) return 18 + frame - 24;
    return frame;
}

SpriteArt Portrait(int frame) {
    const int code = CodeOf(frame);
    const bool woman = code >= 100;
    static const Rgb kSkins[] = {{240, 200, 170}, {210, 160, 120}, {160, 110, 80}, {110, 75, 50}};
    static const Rgb kHair[] = {
        {40, 30, 20}, {120, 70, 30}, {200, 170, 90}, {90, 90, 90}, {20, 20, 20}};
    static const Rgb kShirts[] = {
        {60, 90, 160}, {150, 60, 60}, {60, 130, 90}, {120, 90, 150}, {170, 140, 60}};
    static const Rgb kBacks[] = {{185, 200, 215}, {200, 190, 215}, {210, 200, 180}, {180, 205, 195}};
    const std::uint16_t skin = ArtColour(kSkins[frame % 4]);
    const std::uint16_t hair = ArtColour(kHair[frame % 5]);
    const std::uint16_t shirt = ArtColour(kShirts[frame % 5]);
    const std::uint16_t outline = ArtColour(Rgb{30, 30, 40});
    const std::uint16_t white = ArtColour(Rgb{245, 245, 240});

    // A studio backdrop, lighter behind the head.
    SpriteArt a(kWidth, kHeight);
    const Rgb back = kBacks[frame % 4];
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const double d = std::hypot(x - kWidth / 2.0, y - 70.0) / 120.0;
            a.At(x, y) = Shade(ArtColour(back), 112 - static_cast<int>(d * 30));
        }
    const int cx = kWidth / 2, cy = 80;
    const int style = (frame / 2) % 3;
    if (woman && style != 2)
        a.FillRect(cx - 36, cy - 34, 72, 96 - 10 * style, Shade(hair, 85));  // hair behind
    // Shoulders in the shirt, a collar, the neck.
    a.FillEllipse(cx, kHeight + 6, 66, 48, shirt);
    a.FillEllipse(cx + 24, kHeight + 12, 40, 40, Shade(shirt, 80));
    a.FillRect(cx - 12, cy + 26, 24, 30, Shade(skin, 85));
    if (woman) {
        a.FillPolygon({Point{cx - 18, cy + 50}, Point{cx, cy + 66}, Point{cx + 18, cy + 50}},
                      Shade(skin, 92));
    } else {
        a.FillPolygon({Point{cx - 20, cy + 48}, Point{cx - 2, cy + 62}, Point{cx - 10, cy + 70}},
                      white);
        a.FillPolygon({Point{cx + 20, cy + 48}, Point{cx + 2, cy + 62}, Point{cx + 10, cy + 70}},
                      white);
        if (frame % 3 == 0)
            a.FillPolygon({Point{cx - 4, cy + 60}, Point{cx + 4, cy + 60}, Point{cx + 6, cy + 100},
                           Point{cx - 6, cy + 100}},
                          ArtColour(Rgb{150, 40, 50}));
    }
    // The face: ears, the head lit from the left, eyes, brows, nose and mouth.
    a.FillEllipse(cx - 31, cy + 4, 6, 9, Shade(skin, 88));
    a.FillEllipse(cx + 31, cy + 4, 6, 9, Shade(skin, 80));
    a.FillEllipse(cx, cy, 31, 39, Shade(skin, 70));
    a.FillEllipse(cx, cy, 30, 38, skin);
    a.FillEllipse(cx + 10, cy + 6, 18, 30, Shade(skin, 92));
    a.FillEllipse(cx - 3, cy, 24, 34, skin);
    for (int side : {-1, 1}) {
        const int ex = cx + side * 12, ey = cy - 2;
        a.FillEllipse(ex, ey, 6, 3, white);
        a.FillEllipse(ex + 1, ey, 3, 3,
                      ArtColour(Rgb{70, 90, static_cast<std::uint8_t>(60 + 30 * (frame % 3))}));
        a.FillEllipse(ex + 1, ey, 1, 1, outline);
        a.FillRect(ex - 6, ey - 9, 12, 2, Shade(hair, 80));
        if (woman) a.Line(ex - 6, ey - 2, ex - 8, ey - 4, outline);
    }
    a.Line(cx - 1, cy, cx - 4, cy + 14, Shade(skin, 70));
    a.Line(cx - 4, cy + 14, cx + 2, cy + 15, Shade(skin, 70));
    const std::uint16_t lips = woman ? ArtColour(Rgb{190, 70, 80}) : Shade(skin, 65);
    a.FillRect(cx - 8, cy + 23, 16, 2, lips);
    a.Line(cx - 9, cy + 22, cx - 8, cy + 23, lips);
    a.Line(cx + 9, cy + 22, cx + 8, cy + 23, lips);
    if (!woman && frame % 4 == 3)
        a.FillRect(cx - 14, cy + 18, 28, 4, Shade(hair, 90));  // a moustache
    // The hair, by the portrait's style.
    if (woman) {
        a.FillEllipse(cx, cy - 28, 33, 17, hair);
        a.FillEllipse(cx - 14, cy - 22, 18, 12, hair);
        if (style == 2) a.FillEllipse(cx + 18, cy - 44, 12, 10, hair);  // a bun
        else {
            a.FillRect(cx - 34, cy - 28, 8, 70 - 10 * style, hair);
            a.FillRect(cx + 26, cy - 28, 8, 70 - 10 * style, hair);
        }
        a.FillEllipse(cx - 12, cy - 36, 8, 4, Shade(hair, 135));
    } else if (style == 1 && frame % 5 == 3) {
        // Grey and receding.
        a.FillRect(cx - 31, cy - 20, 7, 24, hair);
        a.FillRect(cx + 24, cy - 20, 7, 24, hair);
    } else {
        a.FillEllipse(cx, cy - 30, 31, 14, hair);
        a.FillRect(cx - 31, cy - 30, 62, 8 + 4 * style, hair);
        a.FillRect(cx - 31, cy - 24, 6, 22, hair);
        a.FillRect(cx + 25, cy - 24, 6, 22, hair);
        a.FillEllipse(cx - 10, cy - 38, 10, 3, Shade(hair, 135));
    }
    a.FrameRect(0, 0, kWidth, kHeight, 2, outline);
    a.mode = 2;
    return a;
}

// The inset box of a form's one-line field: wide enough for a product's name or a money figure,
// and no wider than the forms leave beside their steppers.
SpriteArt FieldBacking() {
    constexpr int w = 108, h = 22;
    SpriteArt a(w, h, ArtColour(Rgb{14, 18, 30}));
    a.FillRect(0, 0, w, 2, ArtColour(Rgb{5, 6, 10}));
    a.FillRect(0, 0, 2, h, ArtColour(Rgb{5, 6, 10}));
    a.FillRect(0, h - 2, w, 2, ArtColour(Rgb{150, 160, 190}));
    a.FillRect(w - 2, 0, 2, h, ArtColour(Rgb{150, 160, 190}));
    a.mode = 2;
    return a;
}

}  // namespace

MKDATA_GENERATOR(form_portraits) {
    std::vector<SpriteArt> frames;
    for (int f = 0; f < 26; ++f) frames.push_back(Portrait(f));
    return mkdata::WriteSpriteSet(paths.data, "tetes", frames);
}

MKDATA_GENERATOR(form_widget05) {
    return mkdata::WriteSpriteSet(paths.data, "widget05", {FieldBacking()});
}
