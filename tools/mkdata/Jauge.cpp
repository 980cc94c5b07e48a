// The gauge art "Jauge" at the data root: for each of the three gauge styles a background
// trough, a fill 100 pixels wide, a marker for the fill's end and an end piece. The hot spots
// place the pieces relative to the gauge's corner (X, Y): the trough at (X, Y), the fill at
// X + 13 (trough width - fill hot x), the marker centred on the fill's end, level with the
// trough's top (the value's label sits just above it) and reaching two pixels below, the end
// piece at X + 113.
#include <vector>

#include "Generator.h"
#include "SpriteFormats.h"

namespace {

using mkdata::ArtColour;
using mkdata::Rgb;
using mkdata::Shade;
using mkdata::SpriteArt;

constexpr int kTroughWidth = 120, kTroughHeight = 10;
constexpr int kFillLeft = 13, kFillWidth = 100;

SpriteArt Trough(std::uint16_t hue) {
    SpriteArt a(kTroughWidth, kTroughHeight);
    const std::uint16_t rim = ArtColour(Rgb{150, 160, 190});
    a.FillRect(1, 0, kTroughWidth - 2, kTroughHeight, ArtColour(Rgb{18, 22, 40}));
    a.FillRect(0, 1, kTroughWidth, kTroughHeight - 2, ArtColour(Rgb{18, 22, 40}));
    a.FrameRect(kFillLeft - 1, 0, kFillWidth + 2, kTroughHeight, 1, rim);
    // The left cap: a small lamp in the style's colour.
    a.FillEllipse(5, kTroughHeight / 2, 4, 4, hue);
    a.FillEllipse(4, kTroughHeight / 2 - 1, 1, 1, Shade(hue, 150));
    a.hotX = 0;
    a.hotY = 0;
    a.mode = 2;
    return a;
}

SpriteArt Fill(std::uint16_t hue) {
    SpriteArt a(kFillWidth, kTroughHeight);
    for (int x = 0; x < kFillWidth; ++x) {
        const std::uint16_t c = Shade(hue, 70 + x * 50 / kFillWidth);
        a.FillRect(x, 0, 1, kTroughHeight, c);
        a.Put(x, 1, Shade(c, 140));
        a.Put(x, kTroughHeight - 2, Shade(c, 70));
    }
    a.hotX = kTroughWidth - kFillLeft;
    a.hotY = 0;
    a.mode = 0;
    return a;
}

SpriteArt Marker() {
    SpriteArt a(3, kTroughHeight + 2, ArtColour(Rgb{250, 250, 250}));
    a.FillRect(1, 0, 1, kTroughHeight + 2, ArtColour(Rgb{60, 60, 70}));
    a.hotX = 1;
    a.hotY = 0;
    a.mode = 2;
    return a;
}

SpriteArt EndPiece(std::uint16_t hue) {
    SpriteArt a(5, kTroughHeight);
    a.FillRect(0, 1, 4, kTroughHeight - 2, Shade(hue, 60));
    a.FillRect(4, 2, 1, kTroughHeight - 4, Shade(hue, 60));
    a.hotX = 5;
    a.hotY = kTroughHeight;
    a.mode = 2;
    return a;
}

}  // namespace

MKDATA_GENERATOR(interface_jauge) {
    const Rgb hues[] = {{60, 190, 90}, {230, 150, 40}, {70, 140, 230}};
    std::vector<SpriteArt> frames;
    for (const Rgb& h : hues) {
        const std::uint16_t hue = ArtColour(h);
        frames.push_back(Trough(hue));
        frames.push_back(Fill(hue));
        frames.push_back(Marker());
        frames.push_back(EndPiece(hue));
    }
    return mkdata::WriteSpriteSet(paths.data, "Jauge", frames);
}
