// The marketing screen's data at the root: "z_markt.tga" (the chart x 295..751, y 50..434 with
// its two axes named, the boxes of the selected company's two pictures at (73, 23) and
// (28, 177), the price and budget panels and the region column), "Picto00" (per company look
// 0..7: its chart icon, the icon when selected, its head office and its emblem, each in the
// look's colour and numbered with the company's number as every screen numbers it; pictures of
// the company, so they hold for every product line) and "markt.src", the screen's six lines.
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
using mkdata::Rgb;
using mkdata::Shade;
using mkdata::SpriteArt;

constexpr int kLooks = 8;
constexpr int kLargeW = 96, kLargeH = 146, kSecondW = 200, kSecondH = 44;

const Rgb kLookColours[kLooks] = {{220, 60, 60},  {60, 140, 230}, {70, 190, 80},  {240, 200, 50},
                                  {170, 80, 210}, {40, 200, 200}, {240, 130, 40}, {230, 110, 180}};

Picture ChartPicture() {
    Picture p(800, 600);
    p.VerticalGradient(Rgb{26, 30, 50}, Rgb{14, 16, 30});
    // The chart: budget across, price up.
    p.FillRect(295, 50, 457, 385, Rgb{34, 44, 72});
    for (int x = 295; x <= 751; x += 57) p.FillRect(x, 50, 1, 385, Rgb{46, 58, 92});
    for (int y = 50; y <= 434; y += 48) p.FillRect(295, y, 457, 1, Rgb{46, 58, 92});
    const Rgb axis{190, 200, 230};
    p.FillRect(293, 46, 2, 391, axis);
    p.FillRect(293, 435, 462, 2, axis);
    // Arrowheads at the axes' ends.
    for (int i = 0; i < 5; ++i) {
        p.FillRect(294 - i, 41 + i, 2 * i + 1, 1, axis);
        p.FillRect(759 - i, 436 - i, 1, 2 * i + 1, axis);
    }
    mkdata::DrawLabel(p, 300, 62, 11, "price", Rgb{150, 160, 200});
    mkdata::DrawLabel(p, 660, 428, 11, "total budget", Rgb{150, 160, 200});

    // The selected company: its large picture between the previous and next buttons, its
    // second picture with its name below.
    p.FrameRect(71, 21, kLargeW + 4, kLargeH + 4, 2, Rgb{120, 130, 170});
    p.FillRect(73, 23, kLargeW, kLargeH, Rgb{40, 46, 70});
    mkdata::DrawLabel(p, 121, 100, 10, "company", Rgb{110, 120, 160}, true);
    p.FrameRect(26, 175, kSecondW + 4, kSecondH + 4, 2, Rgb{120, 130, 170});
    p.FillRect(28, 177, kSecondW, kSecondH, Rgb{40, 46, 70});
    mkdata::DrawLabel(p, 128, 214, 10, "company", Rgb{110, 120, 160}, true);

    // The price and budget panels with their arrows at the right.
    for (int top : {242, 372}) {
        p.FillRect(48, top, 138, 80, Rgb{30, 36, 58});
        p.FrameRect(48, top, 138, 80, 1, Rgb{90, 100, 140});
    }
    // The region column beside the buttons.
    p.FillRect(0, 282, 44, 216, Rgb{30, 36, 58});
    p.FrameRect(0, 282, 44, 216, 1, Rgb{90, 100, 140});
    mkdata::DrawLabel(p, 22, 293, 9, "Regions", Rgb{170, 180, 210}, true, true);
    mkdata::DrawLabel(p, 640, 28, 18, "Marketing", Rgb{200, 210, 240}, true, true);
    return p;
}

SpriteArt Icon(int look, int size, bool selected) {
    const int extra = selected ? 0 : 3;  // room for the cast shadow
    SpriteArt a(size + extra, size + extra);
    const int c = size / 2, r = size / 2 - 1;
    if (!selected) a.ShadowEllipse(c + 3, c + 3, r, r);
    const std::uint16_t fill = ArtColour(kLookColours[look]);
    a.FillEllipse(c, c, r, r,
                  selected ? ArtColour(Rgb{255, 255, 255}) : ArtColour(Rgb{20, 20, 30}));
    a.FillEllipse(c, c, r - (selected ? 3 : 1), r - (selected ? 3 : 1), fill);
    // The company's number, as every screen numbers the companies: look 0 is company 1.
    mkdata::DrawArtLabel(a, c, c + 4, selected ? 12 : 10, std::to_string(look + 1),
                         ArtColour(Rgb{20, 20, 30}), true, true);
    a.hotX = c;
    a.hotY = c;
    a.mode = selected ? 2 : 3;
    return a;
}

// The company's own picture, whatever it makes: its head office in its look's colour, with its
// badge over the door.
SpriteArt LargePicture(int look) {
    SpriteArt a(kLargeW, kLargeH);
    const std::uint16_t fill = ArtColour(kLookColours[look]);
    const std::uint16_t ink = ArtColour(Rgb{20, 20, 30});
    a.FillRect(0, 0, kLargeW, kLargeH, ArtColour(Rgb{46, 56, 86}));
    // A band for the product's name at the top, the ground at the foot.
    a.FillRect(0, 0, kLargeW, 20, ArtColour(Rgb{20, 22, 34}));
    a.FillRect(0, kLargeH - 14, kLargeW, 14, ArtColour(Rgb{70, 80, 70}));
    // The tower and its lower wing, their windows lit.
    const int towerL = 24, towerT = 30, towerW = 48, foot = kLargeH - 14;
    a.FillRect(towerL, towerT, towerW, foot - towerT, Shade(fill, 80));
    a.FrameRect(towerL, towerT, towerW, foot - towerT, 1, ink);
    a.FillRect(8, 86, 16, foot - 86, Shade(fill, 60));
    a.FrameRect(8, 86, 16, foot - 86, 1, ink);
    for (int y = towerT + 6; y < 82; y += 10)
        for (int x = towerL + 6; x < towerL + towerW - 6; x += 12)
            a.FillRect(x, y, 7, 6, ArtColour(Rgb{250, 230, 150}));
    for (int y = 92; y < foot - 8; y += 10) a.FillRect(12, y, 8, 5, ArtColour(Rgb{250, 230, 150}));
    // The badge with the company's number, and the door under it.
    const int cx = towerL + towerW / 2;
    a.FillEllipse(cx, 100, 13, 13, ink);
    a.FillEllipse(cx, 100, 11, 11, fill);
    mkdata::DrawArtLabel(a, cx, 105, 13, std::to_string(look + 1), ink, true, true);
    a.FillRect(cx - 7, foot - 16, 14, 16, ink);
    a.FrameRect(0, 0, kLargeW, kLargeH, 1, ArtColour(Rgb{230, 230, 240}));
    a.mode = 0;
    return a;
}

SpriteArt SecondPicture(int look) {
    SpriteArt a(kSecondW, kSecondH);
    const std::uint16_t fill = ArtColour(kLookColours[look]);
    a.FillRect(0, 0, kSecondW, kSecondH, ArtColour(Rgb{20, 22, 34}));
    // The company's emblem at the left; its name is written from x 47.
    a.FillEllipse(22, 22, 18, 18, fill);
    mkdata::DrawArtLabel(a, 22, 27, 13, std::to_string(look + 1), ArtColour(Rgb{20, 20, 30}), true,
                         true);
    a.FillRect(44, kSecondH - 6, kSecondW - 50, 2, fill);
    a.FrameRect(0, 0, kSecondW, kSecondH, 1, ArtColour(Rgb{230, 230, 240}));
    a.mode = 0;
    return a;
}

}  // namespace

MKDATA_GENERATOR(marketing_art) {
    if (!mkdata::WriteFile(paths.data / "z_markt.tga", mkdata::TgaFile(ChartPicture())))
        return false;
    std::vector<SpriteArt> frames;
    for (int look = 0; look < kLooks; ++look) frames.push_back(Icon(look, 20, false));
    for (int look = 0; look < kLooks; ++look) frames.push_back(Icon(look, 26, true));
    for (int look = 0; look < kLooks; ++look) frames.push_back(LargePicture(look));
    for (int look = 0; look < kLooks; ++look) frames.push_back(SecondPicture(look));
    return mkdata::WriteSpriteSet(paths.data, "Picto00", frames);
}

MKDATA_GENERATOR(marketing_texts) {
    const std::vector<std::string> lines = {
        "Price",        "Budget (thousands)",
        "Budget split", "Advertising",
        "Promotion",    "Share the region's marketing budget between advertising and promotion.",
    };
    return mkdata::WriteFile(paths.data / "markt.src", mkdata::SrcFile(lines, "\n"));
}
