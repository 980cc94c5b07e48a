// What the sample videos are, shared with the tests that play them.
#pragma once

#include "Formats.h"

namespace mkdata {

struct SampleVideo {
    const char* file;  // in the video directory; the end-of-game and news videos have no extension
    int width, height;
    int seconds;
    Rgb field;  // the flat colour that fills most of every picture
    double toneHz;
    const char* label;
};

inline constexpr int kSampleVideoFps = 25;

inline constexpr SampleVideo kSampleVideos[] = {
    {"logo.mpg", 400, 300, 2, Rgb{32, 64, 160}, 440.0, "LARKMOOR"},
    {"25", 320, 240, 2, Rgb{160, 40, 40}, 330.0, "The end: 25"},
    {"26", 320, 240, 2, Rgb{40, 140, 60}, 349.2, "The end: 26"},
    {"27", 320, 240, 2, Rgb{120, 60, 140}, 392.0, "The end: 27"},
    {"28", 320, 240, 2, Rgb{150, 110, 30}, 523.3, "The end: 28"},
    {"29", 320, 240, 2, Rgb{30, 120, 130}, 587.3, "The end: 29"},
    // The television news of the books (NewsSenders.h), sized for the reader's TV frame.
    {"71", 330, 248, 2, Rgb{170, 90, 30}, 659.3, "BBQ TV news"},
    {"72", 330, 248, 2, Rgb{30, 80, 150}, 698.5, "Vale TV news"},
};

}  // namespace mkdata
