// The office screen's own art at the data root, keyed: "barinter", the info bar's background
// (0 the short bar of a name or an item, 1 the tall one with an order under it); "barinter2",
// the strips at the start of its lines (0 a person, 1 a piece of furniture, 2 an empty strip);
// "barinter1", the skill bar (0 the empty bar, 1 its fill, 82 pixels wide); and "inter020", the
// open-space panel's pictures (0 to 2 the cafe levels, 3 open-space desk B, 4 desk A).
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

const std::uint16_t kInk = ArtColour(Rgb{20, 24, 36});
const std::uint16_t kWhite = ArtColour(Rgb{250, 250, 250});

constexpr int kBarWidth = 250;

SpriteArt Bar(int height) {
    SpriteArt a(kBarWidth, height, ArtColour(Rgb{28, 40, 70}));
    a.FrameRect(0, 0, kBarWidth, height, 2, ArtColour(Rgb{120, 150, 210}));
    a.FillRect(2, 2, kBarWidth - 4, 1, ArtColour(Rgb{60, 80, 130}));
    // A notch where the strips stand.
    a.FillRect(18, 3, 32, height - 6, ArtColour(Rgb{18, 26, 46}));
    return a;
}

SpriteArt Strip(int kind) {
    SpriteArt a(28, 20, ArtColour(Rgb{44, 62, 104}));
    a.FrameRect(0, 0, 28, 20, 1, ArtColour(Rgb{140, 170, 230}));
    const std::uint16_t c = ArtColour(kind == 0 ? Rgb{240, 200, 150} : Rgb{200, 160, 90});
    if (kind == 0) {
        // A person: head and shoulders.
        a.FillEllipse(14, 7, 3, 3, c);
        a.FillEllipse(14, 16, 7, 4, ArtColour(Rgb{90, 140, 220}));
    } else if (kind == 1) {
        // A piece of furniture: a desk top on two legs.
        a.FillRect(5, 8, 18, 4, c);
        a.FillRect(6, 12, 2, 6, Shade(c, 70));
        a.FillRect(20, 12, 2, 6, Shade(c, 70));
    }
    return a;
}

SpriteArt SkillBar(bool fill) {
    SpriteArt a(82, 8, fill ? ArtColour(Rgb{70, 190, 90}) : ArtColour(Rgb{12, 16, 26}));
    if (fill) {
        a.FillRect(0, 0, 82, 2, ArtColour(Rgb{150, 230, 150}));
        a.FillRect(0, 6, 82, 2, ArtColour(Rgb{40, 130, 60}));
    } else {
        a.FrameRect(0, 0, 82, 8, 1, ArtColour(Rgb{120, 150, 210}));
        for (int x = 20; x < 82; x += 21) a.FillRect(x, 2, 1, 4, ArtColour(Rgb{60, 75, 110}));
    }
    return a;
}

SpriteArt Picture(int frame) {
    static const char* const kTitles[5] = {"Coffee machine", "Snack bar", "Restaurant", "Desk B",
                                           "Desk A"};
    SpriteArt a(96, 54, ArtColour(Rgb{235, 230, 215}));
    a.FrameRect(0, 0, 96, 54, 2, kInk);
    if (frame < 3) {
        // A counter, longer and with more on it at each level.
        const std::uint16_t wood = ArtColour(Rgb{170, 110, 60});
        a.FillRect(10, 26, 30 + 22 * frame, 12, wood);
        a.FillRect(10, 24, 30 + 22 * frame, 3, Shade(wood, 130));
        for (int k = 0; k <= frame; ++k)
            a.FillRect(14 + 22 * k, 14, 10, 10, ArtColour(Rgb{90, 90, 110}));
    } else {
        // Three seats at one desk.
        const std::uint16_t top = ArtColour(frame == 3 ? Rgb{120, 160, 210} : Rgb{210, 150, 110});
        a.FillRect(12, 22, 72, 10, top);
        for (int k = 0; k < 3; ++k) a.FillRect(18 + 24 * k, 33, 12, 7, ArtColour(Rgb{60, 70, 140}));
    }
    mkdata::DrawArtLabel(a, 48, 50, 10, kTitles[frame], kInk, true, true);
    return a;
}

}  // namespace

MKDATA_GENERATOR(office_info_bar) {
    bool ok = mkdata::WriteSpriteSet(paths.data, "barinter", {Bar(30), Bar(54)});
    ok &= mkdata::WriteSpriteSet(paths.data, "barinter2", {Strip(0), Strip(1), Strip(2)});
    ok &= mkdata::WriteSpriteSet(paths.data, "barinter1", {SkillBar(false), SkillBar(true)});
    std::vector<SpriteArt> pictures;
    for (int f = 0; f < 5; ++f) pictures.push_back(Picture(f));
    ok &= mkdata::WriteSpriteSet(paths.data, "inter020", pictures);
    return ok;
}
