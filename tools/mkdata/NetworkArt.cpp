// The competitor network's and the company web sites' art and texts. At the data root:
// "Z_messg3.tga", the network as a browser window (the region tabs at 284 + 50 t, y 134, each
// drawn as the chosen tab so the one whose button hides shows it; the indicator band at y 196;
// eight 43-pixel rows from y 222 with the picture, name and gauge columns); "z_messg4.tga", a
// company's site (the address bar at (276, 130), the page tabs in 273..460 x 175..245, the page
// in 225..520 x 270..500, the scroll bar's track at x 589); "picto20", eight logos numbered in
// the looks' colours. In the News folder "messg010", eight frames of a network whose links a
// signal runs along. "GNetwork.src" holds the eight indicator titles and "sitdecons.src" the
// site's 24 lines, in English, with line feeds only.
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
using mkdata::Rgb;
using mkdata::SpriteArt;

constexpr Rgb kLookColours[8] = {
    {210, 60, 60},  {60, 110, 210}, {60, 170, 90},  {230, 170, 40},
    {150, 80, 190}, {40, 170, 180}, {230, 120, 50}, {200, 200, 210},
};

const Rgb kInk{240, 220, 160};
const Rgb kRule{90, 104, 140};
const Rgb kFrame{150, 160, 200};

void Desk(Picture& p) {
    p.VerticalGradient(Rgb{16, 22, 38}, Rgb{30, 40, 66});
    p.FillRect(0, 0, 800, 70, Rgb{12, 16, 28});
    p.FillRect(0, 70, 800, 1, kRule);
}

// The groove of the scroll bar: arrows at x 596, the thumb at x 599.
void Track(Picture& p) {
    p.FillRect(589, 82, 36, 496, Rgb{20, 22, 30});
    p.FrameRect(589, 82, 36, 496, 1, Rgb{110, 110, 130});
    p.FillRect(604, 118, 6, 428, Rgb{50, 54, 70});
}

// A browser's window: its frame and the bar of its title, whose three round buttons and text
// start at `barX`.
void Window(Picture& p, int x, int y, int w, int h, int barX, const std::string& title) {
    p.FillRect(x, y, w, h, Rgb{24, 30, 50});
    p.FrameRect(x, y, w, h, 2, kFrame);
    p.FillRect(x + 2, y + 2, w - 4, 20, Rgb{44, 54, 86});
    const Rgb dots[] = {{220, 90, 80}, {230, 190, 70}, {90, 190, 100}};
    for (int i = 0; i < 3; ++i) p.FillRect(barX + 14 * i, y + 8, 9, 9, dots[i]);
    mkdata::DrawLabel(p, barX + 48, y + 17, 12, title, Rgb{210, 220, 240});
}

Picture NetworkPicture() {
    Picture p(800, 600);
    Desk(p);
    mkdata::DrawLabel(p, 200, 42, 24, "Competitor network", kInk, false, true);
    mkdata::DrawLabel(p, 202, 62, 12, "every company of the game, side by side",
                      Rgb{190, 180, 150});
    Window(p, 124, 86, 466, 490, 132, "net://competitors");

    // The region strip: every place drawn as the chosen tab, joined to the page below it.
    mkdata::DrawLabel(p, 150, 152, 13, "Region", kInk, false, true);
    // The regions by their names, as the tab buttons over them say: a name too wide for one line
    // takes two.
    const char* const tabs[6][2] = {{"Europe", nullptr},  {"North", "America"},  {"Asia", nullptr},
                                    {"Rest of", "world"}, {"Internet", nullptr}, {"All", nullptr}};
    p.FillRect(130, 158, 460, 1, kFrame);
    for (int t = 0; t < 6; ++t) {
        const int x = 284 + 50 * t;
        p.FillRect(x, 134, 46, 25, Rgb{70, 86, 130});
        p.FrameRect(x, 134, 46, 24, 1, Rgb{220, 230, 255});
        p.FillRect(x + 1, 157, 44, 2, Rgb{70, 86, 130});
        const Rgb ink{255, 240, 180};
        if (!tabs[t][1]) {
            const int size = mkdata::LabelWidth(11, tabs[t][0], true) <= 42 ? 11 : 9;
            mkdata::DrawLabel(p, x + 23, 150, size, tabs[t][0], ink, true, true);
        } else {
            mkdata::DrawLabel(p, x + 23, 145, 9, tabs[t][0], ink, true, true);
            mkdata::DrawLabel(p, x + 23, 155, 9, tabs[t][1], ink, true, true);
        }
    }

    // The indicator band, its arrows at 144 and 168, its title from 195.
    p.FillRect(136, 194, 448, 27, Rgb{36, 44, 72});
    p.FrameRect(136, 194, 448, 27, 1, kRule);

    // Eight rows: the picture at 222, the name from 278, the gauge from 402.
    for (int k = 0; k < 8; ++k) {
        const int y = 222 + 43 * k;
        p.FillRect(136, y, 448, 43, k % 2 ? Rgb{28, 36, 60} : Rgb{34, 44, 72});
        p.FillRect(136, y + 42, 448, 1, Rgb{60, 70, 100});
        p.FrameRect(220, y + 8, 54, 36, 1, Rgb{56, 66, 98});
        p.FillRect(398, y + 6, 1, 32, Rgb{56, 66, 98});
    }
    return p;
}

Picture SitePicture() {
    Picture p(800, 600);
    Desk(p);
    mkdata::DrawLabel(p, 358, 38, 13, "Company web site", kInk, false, true);
    // The logo covers the left of the title bar.
    Window(p, 108, 66, 478, 512, 268, "a company's home page");

    // The banner under the title bar: the logo at (121, 78) and the address bar.
    p.FillRect(110, 88, 474, 74, Rgb{32, 40, 66});
    p.FillRect(110, 162, 474, 1, kRule);
    mkdata::DrawLabel(p, 270, 115, 11, "Address", Rgb{190, 200, 230});
    p.FillRect(268, 124, 310, 24, Rgb{230, 234, 244});
    p.FrameRect(268, 124, 310, 24, 1, Rgb{120, 130, 170});
    p.FillRect(270, 126, 306, 20, Rgb{14, 20, 40});

    // The page tabs: one row each, the tab's button then its caption.
    p.FillRect(266, 170, 200, 80, Rgb{30, 38, 62});
    p.FrameRect(266, 170, 200, 80, 1, kRule);
    const int rows[3][2] = {{173, 194}, {197, 219}, {221, 246}};
    for (const auto& r : rows) p.FillRect(270, r[1], 192, 1, Rgb{56, 66, 98});
    mkdata::DrawLabel(p, 120, 186, 12, "Pages", kInk, false, true);

    // The page, with the sidebar beside it where the company's emblem turns.
    p.FillRect(112, 254, 106, 252, Rgb{20, 26, 44});
    p.FillRect(220, 264, 306, 242, Rgb{18, 24, 46});
    p.FrameRect(220, 264, 306, 242, 1, kFrame);
    p.FillRect(112, 510, 472, 66, Rgb{26, 32, 52});
    mkdata::DrawLabel(p, 348, 548, 11, "a site of the game's network", Rgb{130, 140, 170}, true);
    Track(p);
    return p;
}

// A company's logo: a plate in its look's colour with its number and its mark.
SpriteArt LogoFrame(int look) {
    SpriteArt a(128, 72);
    const std::uint16_t colour = ArtColour(kLookColours[look]);
    const std::uint16_t ink = ArtColour(Rgb{20, 20, 28});
    a.FillRect(0, 0, 128, 72, ink);
    a.FillRect(3, 3, 122, 66, colour);
    a.FillEllipse(32, 36, 24, 24, mkdata::Shade(colour, 60));
    mkdata::DrawArtLabel(a, 32, 46, 28, std::to_string(look + 1), ArtColour(Rgb{255, 255, 255}),
                         true, true);
    // Three swooshes beside the badge, the company's mark.
    for (int k = 0; k < 3; ++k) {
        const std::uint16_t c = k == 1 ? ArtColour(Rgb{255, 255, 255}) : mkdata::Shade(colour, 60);
        for (int x = 64; x < 118; ++x) {
            const int y = 22 + 12 * k + static_cast<int>(6 * std::sin((x - 64) / 9.0 + k));
            a.FillRect(x, y, 1, 5, c);
        }
    }
    a.mode = 2;
    return a;
}

// Eight frames of a network of five nodes whose links a signal runs along, one link a frame.
std::vector<SpriteArt> NetworkAnimation() {
    struct P {
        int x, y;
    };
    const P nodes[5] = {{24, 20}, {84, 12}, {150, 24}, {56, 44}, {122, 46}};
    const int links[8][2] = {{0, 1}, {1, 2}, {2, 4}, {4, 3}, {3, 0}, {1, 3}, {1, 4}, {0, 3}};
    std::vector<SpriteArt> frames;
    for (int f = 0; f < 8; ++f) {
        SpriteArt a(176, 72);
        const std::uint16_t panel = ArtColour(Rgb{14, 22, 40});
        a.FillRect(0, 0, 176, 72, panel);
        a.FrameRect(0, 0, 176, 72, 1, ArtColour(Rgb{90, 120, 180}));
        for (int l = 0; l < 8; ++l) {
            const P& u = nodes[links[l][0]];
            const P& v = nodes[links[l][1]];
            a.Line(u.x, u.y, v.x, v.y, ArtColour(l == f ? Rgb{255, 230, 120} : Rgb{70, 100, 150}));
        }
        // The signal halfway along the link of this frame.
        const P& u = nodes[links[f][0]];
        const P& v = nodes[links[f][1]];
        a.FillEllipse((u.x + v.x) / 2, (u.y + v.y) / 2, 4, 4, ArtColour(Rgb{255, 240, 160}));
        for (const P& n : nodes) {
            a.FillEllipse(n.x, n.y, 6, 6, ArtColour(Rgb{200, 220, 255}));
            a.FillEllipse(n.x, n.y, 3, 3, ArtColour(Rgb{40, 80, 160}));
        }
        mkdata::DrawArtLabel(a, 88, 66, 11, "NETWORK", ArtColour(Rgb{240, 220, 160}), true, true);
        a.mode = 2;
        frames.push_back(a);
    }
    return frames;
}

}  // namespace

MKDATA_GENERATOR(network_art) {
    bool ok = mkdata::WriteFile(paths.data / "Z_messg3.tga", mkdata::TgaFile(NetworkPicture()));
    ok = mkdata::WriteFile(paths.data / "z_messg4.tga", mkdata::TgaFile(SitePicture())) && ok;
    std::vector<SpriteArt> logos;
    for (int look = 0; look < 8; ++look) logos.push_back(LogoFrame(look));
    ok = mkdata::WriteSpriteSet(paths.data, "picto20", logos) && ok;
    ok = mkdata::WriteSpriteSet(paths.data / "News", "messg010", NetworkAnimation()) && ok;
    return ok;
}

MKDATA_GENERATOR(network_texts) {
    const std::vector<std::string> titles = {
        "Advertising score",  "Promotion score",        "Distribution budget score",
        "Distribution score", "Customer service score", "Market share",
        "Product quality",    "Component score",
    };
    const std::vector<std::string> site = {
        "Products",     "Mail",
        "Figures",      "Our product",
        "Case",         "Display",
        "Software",     "Battery",
        "Cash",         "Revenue this month",
        "Share value",  "Marketing budgets",
        "Distribution", "Advertising",
        "Promotion",    "No product on sale yet",
        "3D chip",      "Drive",
        "Game pad",     "Module",
        "Chipset",      "Drive",
        "Software",     "Module",
    };
    if (titles.size() != 8 || site.size() != 24) return false;
    bool ok = mkdata::WriteFile(paths.data / "GNetwork.src", mkdata::SrcFile(titles, "\n"));
    return mkdata::WriteFile(paths.data / "sitdecons.src", mkdata::SrcFile(site, "\n")) && ok;
}
