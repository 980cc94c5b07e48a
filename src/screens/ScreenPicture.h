// A screen's full-screen picture, read from the data root into the composition buffer
// (g_backgroundImage), which the screens copy to the back buffer.
#pragma once

#include "shell/Types.h"

// The frames that copy the whole picture once it is read: the presenter keeps one buffer, so
// the earlier frames' pictures may still show.
inline constexpr u8 kRedrawFrames = 3;

// What stands in for a picture that cannot be read, until it reads.
enum class PictureMiss : u8 {
    BlackUntilEnter,  // black, counted as loaded until the screen is entered again
    BlackEachFrame,   // black, left unloaded, so it is read again at every frame
    KeepUntilEnter,   // the buffer as it was, counted as loaded until the next Enter
};

// Reads `file` and marks the buffer loaded; true when it read. Only the first failure since the
// last success writes a line on stderr (the opening names a missing file, this a bad one);
// `reported` carries that between calls.
bool LoadScreenPicture(const char* file, bool& reported, PictureMiss miss);

// A composition buffer the display lost is made again and marked unloaded, so that the frame
// reads its picture again; true then.
bool RestoreLostPicture();
