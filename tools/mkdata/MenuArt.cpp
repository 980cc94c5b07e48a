// The main menu and its screens: the background "z_menu" (a framed panel with room for the
// menu items at 273..600 x 200..515 and a well for the button row at y 543), "z_Messg6" (the
// game-over message frame over 162..576 from y 240), the
// credits' animation "CRED_TRV" (a comet crossing a strip of stars, drawn at 169, 143 above
// the title), and the texts "menu.src", "MenuConfig.src", "GameOver.src" and
// "Credits.src", in English with LF line ends.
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

constexpr Rgb kPanel{34, 44, 78}, kPanelEdge{120, 140, 200}, kBand{50, 64, 112}, kBox{22, 30, 56},
    kBoxEdge{80, 100, 160};

bool Write(const mkdata::Paths& paths, const char* name, const Picture& p) {
    return mkdata::WriteFile(paths.data / (std::string(name) + ".tga"), mkdata::TgaFile(p));
}

Picture MenuPicture() {
    Picture p(800, 600);
    p.VerticalGradient(Rgb{12, 18, 40}, Rgb{4, 6, 16});
    p.FillRect(150, 128, 570, 460, kPanel);
    p.FrameRect(150, 128, 570, 460, 3, kPanelEdge);
    p.FillRect(153, 131, 564, 6, kBand);
    // The items of the main menu (273..600 x 200..515), the options and the credits lie on
    // the plain panel.
    // The button row: previous and next, OK and back.
    p.FillRect(316, 536, 396, 44, kBox);
    p.FrameRect(316, 536, 396, 44, 1, kBoxEdge);
    return p;
}

Picture MessagePicture() {
    Picture p(800, 600);
    p.VerticalGradient(Rgb{30, 8, 12}, Rgb{8, 2, 4});
    p.FillRect(146, 180, 446, 230, Rgb{48, 30, 36});
    p.FrameRect(146, 180, 446, 230, 3, Rgb{200, 120, 110});
    p.FillRect(149, 183, 440, 42, Rgb{110, 40, 40});
    mkdata::DrawLabel(p, 369, 214, 22, "GAME OVER", Rgb{255, 230, 200}, true, true);
    // The message's place.
    p.FrameRect(158, 234, 422, 130, 1, Rgb{140, 80, 80});
    mkdata::DrawLabel(p, 369, 392, 12, "Click anywhere to go on", Rgb{220, 180, 170}, true);
    return p;
}

// A strip above the credits' title with a marker that travels along it, one step a frame.
std::vector<SpriteArt> CreditsAnimation() {
    constexpr int kFrames = 8, kWidth = 440, kHeight = 58;
    std::vector<SpriteArt> frames;
    const std::uint16_t strip = ArtColour(Rgb{40, 56, 100}), edge = ArtColour(Rgb{140, 160, 220});
    const std::uint16_t marker = ArtColour(Rgb{255, 210, 80}),
                        white = ArtColour(Rgb{240, 240, 250});
    for (int i = 0; i < kFrames; ++i) {
        SpriteArt a(kWidth, kHeight);
        a.FillRect(0, 0, kWidth, kHeight, strip);
        a.FrameRect(0, 0, kWidth, kHeight, 2, edge);
        // A comet crossing the strip: its head and a fading tail, over a row of stars.
        for (int k = 0; k < 16; ++k) a.Put(14 + k * 27, 8 + (k * 37) % 42, white);
        const int cx = 30 + i * (kWidth - 60) / (kFrames - 1);
        for (int t = 1; t <= 5; ++t)
            a.FillEllipse(cx - 9 * t, 29, 9 - t, 9 - t, mkdata::Shade(marker, 100 - 15 * t));
        a.FillEllipse(cx, 29, 11, 11, marker);
        a.FillEllipse(cx - 3, 26, 4, 4, white);
        frames.push_back(a);
    }
    return frames;
}

bool WriteText(const mkdata::Paths& paths, const char* name,
               const std::vector<std::string>& lines) {
    return mkdata::WriteFile(paths.data / name, mkdata::SrcFile(lines, "\n"));
}

std::vector<std::string> CreditsLines() {
    const char* const kPages[6][2] = {
        {"Game design", "design"},    {"Programming", "programming"},  {"Art and animation", "art"},
        {"Sound and video", "sound"}, {"Data and testing", "testing"}, {"Thanks", "thanks"},
    };
    std::vector<std::string> lines = {"CREDITS"};
    for (int p = 0; p < 6; ++p) {
        lines.push_back(std::string("Page ") + std::to_string(p + 1) + ": " + kPages[p][0]);
        for (int i = 1; i <= 10; ++i)
            lines.push_back(std::string("Placeholder ") + kPages[p][1] + " credit, line " +
                            std::to_string(i));
    }
    return lines;
}

}  // namespace

MKDATA_GENERATOR(menu_screens) {
    return Write(paths, "z_menu", MenuPicture()) && Write(paths, "z_Messg6", MessagePicture()) &&
           mkdata::WriteSpriteSet(paths.data, "CRED_TRV", CreditsAnimation());
}

MKDATA_GENERATOR(menu_texts) {
    // Items 1, 3, 4 and 5 stand for facilities the menu does not offer; their lines stay empty.
    const std::vector<std::string> menu = {"", "Back to the desk", "",        "",
                                           "", "Options",          "Credits", "Quit"};
    const std::vector<std::string> config = {
        "OPTIONS", "Music volume", "Effects volume", "Office scrolling", "Slow", "Normal",
        "Fast",    "Game speed",   "Slow",           "Medium",           "Fast",
    };
    const std::vector<std::string> gameOver = {
        "Your company has come to a halt: there is no one left to run it. The game is over.",
        "Your company has gone bankrupt and has left the market. The game is over.",
        "The year 2006 has come, and another company sells more than yours. You finish behind it.",
        "The year 2006 has come, and your company leads the market. Congratulations!",
        "The year 2006 has come, and your set-top boxes lead the market. Congratulations!",
    };
    const std::vector<std::string> credits = CreditsLines();
    if (credits.size() != 67) return false;
    for (const std::string& l : credits)
        if (l.size() > 79) return false;
    return WriteText(paths, "menu.src", menu) && WriteText(paths, "MenuConfig.src", config) &&
           WriteText(paths, "GameOver.src", gameOver) && WriteText(paths, "Credits.src", credits);
}
