// The news outlets' art in the News folder. Logos (462 by 87, drawn at the page's heading,
// 126, 73): "BBQLogo" (BBQ Broadcasting), "FDLogo" (Finance Digest), "WSTLogo" (West Street
// Tribune) and "ValeTVLogo" (Vale TV, the second broadcaster's). Their animations, the same size
// and keyed but where they move: "BBQ" and "ValeTV" an on-air lamp, "FD" a price line, "WST" a
// turning globe. The outlets without a logo animate a whole heading: "ca" (Computer Almanac),
// "Wires" (Tech Wires) and "WGP" (Wired Gossip Pages). Each animation plays once and ends on its
// full picture. The page backgrounds, each inside the 462-pixel page from where it is drawn:
// "Z_New_bbq", "Z_NEW_FD", "Z_NEW_PC2", "Z_New_WT", "Z_New_WT2", "Z_New_WR"; "666", the gossip
// page's withheld photo; "VideoFond", the television around the video pages' picture, in four
// pieces: 0 its top edge, right side and chin, 1 its left edge, 2 the controls, 3 the stand.
#include <cmath>
#include <string>
#include <vector>

#include "Formats.h"
#include "Generator.h"
#include "Label.h"
#include "ReaderArtKit.h"
#include "SpriteFormats.h"

namespace {

using mkdata::Point;
using mkdata::Rgb;
using mkdata::SpriteArt;
using readerart::C;
using readerart::FitSize;
using readerart::Gradient;
using readerart::Text;

constexpr int kW = 462, kH = 87;

struct Outlet {
    const char* name;
    const char* tagline;
    Rgb top, bottom, ink;
};

SpriteArt Logo(const Outlet& o) {
    SpriteArt a = Gradient(kW, kH, o.top, o.bottom);
    a.FrameRect(0, 0, kW, kH, 2, C(o.ink));
    const int size = FitSize(o.name, 320, 30, true);
    Text(a, 18, 50, size, o.name, o.ink, false, true);
    Text(a, 20, 74, 13, o.tagline, o.ink);
    return a;
}

// A lamp at the right that lights up, goes dark and lights again to stay on.
std::vector<SpriteArt> OnAir(const char* word, Rgb lit) {
    std::vector<SpriteArt> frames;
    for (int k = 0; k < 6; ++k) {
        SpriteArt a(kW, kH);
        const bool on = k % 2 == 1 || k == 5;
        a.FillRect(356, 28, 92, 30, C(Rgb{20, 10, 10}));
        a.FrameRect(356, 28, 92, 30, 2, C(Rgb{200, 200, 200}));
        if (on) a.FillRect(359, 31, 86, 24, C(lit));
        Text(a, 402, 49, FitSize(word, 80, 16, true), word,
             on ? Rgb{255, 255, 255} : Rgb{90, 60, 60}, true, true);
        frames.push_back(a);
    }
    return frames;
}

// A price line drawn from left to right over a small chart.
std::vector<SpriteArt> PriceLine() {
    std::vector<SpriteArt> frames;
    const int x0 = 338, y0 = 14, w = 110, h = 60;
    for (int k = 0; k < 8; ++k) {
        SpriteArt a(kW, kH);
        a.FillRect(x0, y0, w, h, C(Rgb{6, 26, 16}));
        a.FrameRect(x0, y0, w, h, 1, C(Rgb{120, 200, 140}));
        const int end = x0 + 4 + (w - 8) * (k + 1) / 8;
        int py = y0 + 44;
        for (int x = x0 + 4; x < end; ++x) {
            const int y = y0 + 44 - (x - x0) / 3 + static_cast<int>(6 * std::sin(x * 0.3));
            a.Line(x - 1, py, x, y, C(Rgb{120, 255, 150}));
            py = y;
        }
        frames.push_back(a);
    }
    return frames;
}

// A globe at the right whose meridians turn.
std::vector<SpriteArt> Globe() {
    std::vector<SpriteArt> frames;
    const int cx = 410, cy = 43, r = 32;
    for (int k = 0; k < 8; ++k) {
        SpriteArt a(kW, kH);
        a.FillEllipse(cx, cy, r, r, C(Rgb{40, 90, 170}));
        a.FillEllipse(cx - 8, cy - 6, 12, 9, C(Rgb{70, 150, 80}));
        a.FillEllipse(cx + 12, cy + 10, 9, 7, C(Rgb{70, 150, 80}));
        for (int m = 0; m < 3; ++m) {
            const double phase = (k * 0.2 + m * 1.05);
            const int rx = static_cast<int>(std::fabs(std::cos(phase)) * r);
            for (int y = -r; y <= r; ++y) {
                const double t = std::sqrt(1.0 - static_cast<double>(y * y) / (r * r));
                a.Put(cx + static_cast<int>(rx * t * (std::sin(phase) > 0 ? 1 : -1)), cy + y,
                      C(Rgb{200, 220, 255}));
            }
        }
        a.FillRect(cx - r, cy, 2 * r, 1, C(Rgb{200, 220, 255}));
        frames.push_back(a);
    }
    return frames;
}

// A whole heading whose name appears letter by letter, its line drawn out beneath.
std::vector<SpriteArt> Spelled(const Outlet& o, int count) {
    std::vector<SpriteArt> frames;
    const std::string name = o.name;
    const int size = FitSize(name, 400, 30, true);
    for (int k = 0; k < count; ++k) {
        SpriteArt a = Gradient(kW, kH, o.top, o.bottom);
        a.FrameRect(0, 0, kW, kH, 2, C(o.ink));
        const size_t shown = k == count - 1 ? name.size() : name.size() * (k + 1) / count;
        Text(a, 18, 50, size, name.substr(0, shown), o.ink, false, true);
        a.FillRect(18, 60, (kW - 36) * (k + 1) / count, 2, C(o.ink));
        if (k == count - 1) Text(a, 20, 78, 12, o.tagline, o.ink);
        frames.push_back(a);
    }
    return frames;
}

// ---- The page backgrounds: dark, so the light lettering of the outlets reads on them.

SpriteArt RadioPage() {
    SpriteArt a = Gradient(443, 230, Rgb{70, 30, 20}, Rgb{40, 16, 12});
    a.FrameRect(0, 0, 443, 230, 1, C(Rgb{230, 150, 90}));
    // A studio microphone with its sound waves, left of the headline.
    a.FillRect(78, 150, 8, 50, C(Rgb{150, 150, 160}));
    a.FillRect(58, 198, 48, 8, C(Rgb{150, 150, 160}));
    a.FillEllipse(82, 120, 22, 34, C(Rgb{90, 90, 100}));
    for (int y = 92; y < 150; y += 6) a.FillRect(64, y, 36, 2, C(Rgb{60, 60, 70}));
    for (int r = 36; r <= 60; r += 12)
        for (int t = -40; t <= 40; ++t) {
            const double ang = t * 3.14159 / 180.0;
            a.Put(82 + static_cast<int>(r * 1.2 * std::cos(ang)) + 14,
                  120 + static_cast<int>(r * std::sin(ang)), C(Rgb{255, 190, 120}));
        }
    a.FillRect(20, 22, 120, 30, C(Rgb{180, 30, 30}));
    Text(a, 80, 43, 16, "ON AIR", Rgb{255, 255, 255}, true, true);
    a.FillRect(200, 12, 234, 100, C(Rgb{55, 24, 16}));
    Text(a, 214, 46, 18, "BBQ RADIO", Rgb{255, 210, 150}, false, true);
    Text(a, 214, 72, 13, "News you can hear", Rgb{230, 180, 140});
    Text(a, 214, 98, 11, "Listen: the report plays now", Rgb{200, 160, 130});
    a.FillRect(205, 124, 232, 1, C(Rgb{230, 150, 90}));
    return a;
}

SpriteArt DigestPage() {
    SpriteArt a = Gradient(462, 240, Rgb{18, 50, 34}, Rgb{10, 30, 20});
    a.FillRect(0, 34, 462, 2, C(Rgb{160, 210, 170}));
    Text(a, 452 - mkdata::LabelWidth(11, "MARKETS  |  COMPANIES", true), 52, 11,
         "MARKETS  |  COMPANIES", Rgb{160, 210, 170}, false, true);
    return a;
}

SpriteArt ChroniclePage() {
    SpriteArt a = Gradient(421, 230, Rgb{36, 36, 44}, Rgb{20, 20, 26});
    a.FillRect(120, 20, 2, 200, C(Rgb{120, 200, 220}));
    a.FillRect(131, 104, 280, 1, C(Rgb{120, 200, 220}));
    Text(a, 131, 16, 11, "HARDWARE NEWS", Rgb{120, 200, 220}, false, true);
    return a;
}

SpriteArt TribunePage() {
    SpriteArt a = Gradient(443, 240, Rgb{20, 28, 56}, Rgb{12, 16, 34});
    a.FillRect(219, 18, 220, 40, C(Rgb{40, 56, 100}));
    Text(a, 329, 45, 16, "FRONT PAGE", Rgb{220, 230, 255}, true, true);
    a.FillRect(219, 124, 220, 2, C(Rgb{180, 190, 230}));
    return a;
}

SpriteArt TribuneSecondPage() {
    SpriteArt a = Gradient(442, 100, Rgb{20, 28, 56}, Rgb{12, 16, 34});
    a.FillRect(0, 0, 34, 100, C(Rgb{40, 56, 100}));
    for (int i = 0; i < 3; ++i)
        Text(a, 17, 30 + 22 * i, 14, std::string(1, "WST"[i]), Rgb{220, 230, 255}, true, true);
    a.FillRect(45, 26, 397, 1, C(Rgb{180, 190, 230}));
    return a;
}

SpriteArt WirePage() {
    SpriteArt a = Gradient(462, 245, Rgb{40, 40, 46}, Rgb{24, 24, 30});
    a.FrameRect(0, 11, 462, 177, 1, C(Rgb{200, 200, 90}));
    a.FillRect(4, 196, 64, 24, C(Rgb{200, 180, 40}));
    Text(a, 36, 213, 13, "WIRE", Rgb{30, 30, 30}, true, true);
    return a;
}

SpriteArt WithheldPhoto() {
    SpriteArt a = Gradient(462, 175, Rgb{70, 70, 76}, Rgb{40, 40, 46});
    a.FrameRect(0, 0, 462, 175, 2, C(Rgb{200, 200, 210}));
    const std::uint16_t shade = C(Rgb{24, 24, 28});
    a.FillEllipse(231, 62, 30, 34, shade);
    a.FillEllipse(231, 150, 64, 52, shade);
    a.FillRect(110, 74, 242, 26, C(Rgb{190, 30, 30}));
    Text(a, 231, 93, 18, "PHOTO WITHHELD", Rgb{255, 255, 255}, true, true);
    Text(a, 231, 166, 11, "Our source asked to stay unknown", Rgb{220, 220, 230}, true);
    return a;
}

// ---- The television of the video pages: the picture is 331 by 249 at 187, 202.

std::vector<SpriteArt> Television() {
    const std::uint16_t body = C(Rgb{48, 46, 52}), edge = C(Rgb{150, 150, 160});
    SpriteArt front(346, 284);
    front.FillRect(0, 0, 346, 1, body);
    front.FillRect(328, 0, 18, 284, body);
    front.FillRect(0, 250, 346, 34, body);
    front.FillRect(0, 250, 328, 1, edge);
    front.FillRect(327, 0, 1, 251, edge);
    Text(front, 164, 272, 13, "TELEVISION NEWS", Rgb{210, 210, 220}, true, true);
    SpriteArt left(4, 284, body);
    left.FillRect(3, 1, 1, 250, edge);
    SpriteArt controls(50, 284, body);
    controls.FrameRect(0, 0, 50, 284, 1, edge);
    for (int k = 0; k < 2; ++k) {
        controls.FillEllipse(25, 40 + 44 * k, 13, 13, C(Rgb{90, 90, 100}));
        controls.FillRect(24, 28 + 44 * k, 3, 12, C(Rgb{220, 220, 220}));
    }
    for (int y = 140; y < 260; y += 8) controls.FillRect(10, y, 30, 3, C(Rgb{24, 24, 28}));
    controls.FillEllipse(25, 270, 4, 4, C(Rgb{80, 230, 80}));
    SpriteArt stand(346, 40);
    stand.Shape({Point{20, 0}, Point{326, 0}, Point{300, 39}, Point{46, 39}}, body, edge);
    stand.FillRect(100, 8, 100, 30, C(Rgb{30, 30, 34}));
    for (int x = 220; x < 290; x += 6) stand.FillRect(x, 10, 3, 22, C(Rgb{24, 24, 28}));
    for (SpriteArt* a : {&front, &left, &controls, &stand}) a->mode = 2;
    return {front, left, controls, stand};
}

const Outlet kBbq{"BBQ",
                  "Broadcasting - radio and television news",
                  {160, 60, 20},
                  {90, 30, 10},
                  {255, 220, 170}};
const Outlet kFd{"FINANCE DIGEST",
                 "The daily paper of the markets",
                 {20, 70, 44},
                 {10, 40, 26},
                 {190, 240, 200}};
const Outlet kWst{"WEST STREET TRIBUNE",
                  "News of the world, every morning",
                  {24, 36, 80},
                  {12, 18, 44},
                  {220, 230, 255}};
const Outlet kVale{
    "VALE TV", "Television news from the valley", {30, 60, 110}, {14, 30, 60}, {200, 225, 255}};
const Outlet kCa{"COMPUTER ALMANAC",
                 "The magazine of the hardware trade",
                 {40, 40, 50},
                 {20, 20, 26},
                 {140, 220, 240}};
const Outlet kWires{
    "TECH WIRES", "From the agencies, as it happens", {60, 60, 30}, {30, 30, 14}, {240, 230, 120}};
const Outlet kWgp{"WIRED GOSSIP PAGES",
                  "What they would rather you did not know",
                  {80, 20, 60},
                  {40, 10, 30},
                  {255, 190, 230}};

}  // namespace

MKDATA_GENERATOR(news_art) {
    const auto news = paths.data / "News";
    bool ok = true;
    auto put = [&](const char* name, const std::vector<SpriteArt>& frames) {
        ok = mkdata::WriteSpriteSet(news, name, frames) && ok;
    };
    put("BBQLogo", {Logo(kBbq)});
    put("BBQ", OnAir("ON AIR", Rgb{200, 30, 30}));
    put("FDLogo", {Logo(kFd)});
    put("FD", PriceLine());
    put("WSTLogo", {Logo(kWst)});
    put("WST", Globe());
    put("ValeTVLogo", {Logo(kVale)});
    put("ValeTV", OnAir("LIVE", Rgb{30, 110, 220}));
    put("ca", Spelled(kCa, 8));
    put("Wires", Spelled(kWires, 6));
    put("WGP", Spelled(kWgp, 4));
    put("Z_New_bbq", {RadioPage()});
    put("Z_NEW_FD", {DigestPage()});
    put("Z_NEW_PC2", {ChroniclePage()});
    put("Z_New_WT", {TribunePage()});
    put("Z_New_WT2", {TribuneSecondPage()});
    put("Z_New_WR", {WirePage()});
    put("666", {WithheldPhoto()});
    put("VideoFond", Television());
    return ok;
}
