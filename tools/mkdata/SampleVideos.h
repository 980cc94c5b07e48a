// What the sample videos are, shared with the tests that play them.
#pragma once

#include "Formats.h"

namespace mkdata {

// What a video shows besides its field and caption.
enum class VideoScene {
    Title,     // a block moving along the foot: the logo, the news
    Closed,    // a shop's shutter coming down: the company came to a halt
    Bankrupt,  // a line of cash falling through the floor
    Leader,    // the company's badge rising onto the top of the podium
    Behind,    // the badge onto a lower step, another company's on top
};

struct SampleVideo {
    const char* file;  // in the video directory; the end-of-game and news videos have no extension
    int width, height;
    int seconds;
    Rgb field;  // the flat colour that fills most of every picture
    double toneHz;
    const char* label;  // what a player reads on it
    VideoScene scene;
};

inline constexpr int kSampleVideoFps = 25;

// The end videos by the game-over's reasons: 25 a halt (1), 26 bankruptcy (2), 28 outsold (3), 27
// the market leader (4), 29 the set-top boxes' leader (5).
inline constexpr SampleVideo kSampleVideos[] = {
    {"logo.mpg", 400, 300, 2, Rgb{32, 64, 160}, 440.0, "LARKMOOR", VideoScene::Title},
    {"25", 320, 240, 2, Rgb{160, 40, 40}, 330.0, "Closed down", VideoScene::Closed},
    {"26", 320, 240, 2, Rgb{40, 140, 60}, 349.2, "Bankrupt", VideoScene::Bankrupt},
    {"27", 320, 240, 2, Rgb{120, 60, 140}, 392.0, "Market leader", VideoScene::Leader},
    {"28", 320, 240, 2, Rgb{150, 110, 30}, 523.3, "Outsold", VideoScene::Behind},
    {"29", 320, 240, 2, Rgb{30, 120, 130}, 587.3, "Set-top box leader", VideoScene::Leader},
    // The television news of the books (NewsSenders.h), sized for the reader's TV frame.
    {"71", 330, 248, 2, Rgb{170, 90, 30}, 659.3, "BBQ TV news", VideoScene::Title},
    {"72", 330, 248, 2, Rgb{30, 80, 150}, 698.5, "Vale TV news", VideoScene::Title},
};

}  // namespace mkdata
