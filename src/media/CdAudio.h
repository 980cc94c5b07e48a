// The music CD. This system has no CD-audio device: opening it finds no tracks, and pausing or
// stopping it does nothing.
#pragma once

#include "shell/Types.h"

class CdAudio {
public:
    static constexpr i32 kMaxTracks = 255;

    void Construct();
    // The number of tracks on the disc, 0 when there is no device or no disc.
    i32 Open();
    void Pause();
    void Stop();

    u32 deviceId = 0;  // 0: not open
    i32 trackCount = 0;
};

extern CdAudio g_cdAudio;
