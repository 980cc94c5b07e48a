// The music playlist: fixed entries of CD track and duration. Nothing plays it; it is kept for
// the screens that pause and reset it.
#pragma once

#include "shell/Types.h"

class MusicPlaylist {
public:
    static constexpr i32 kCapacity = 20;
    static constexpr u16 kNone = 0xFFFF;
    // The window timer the music ran on.
    static constexpr u32 kTimerId = 2;

    void Construct();
    // Stores one entry; an index outside the table is refused (false).
    bool SetTrack(i32 index, u8 track, u32 ms);
    // The fifteen entries the launch fills.
    void FillLaunchEntries();
    void Pause();
    void Reset() { current = kNone; }

    u8 tracks[kCapacity] = {};
    u32 durations[kCapacity] = {};
    u16 current = 0;
    u32 pauseTime = 0;
    i32 count = 0;
};

extern MusicPlaylist g_musicPlaylist;
