// A screen's full-screen picture, read from the data root into the composition buffer
// (g_backgroundImage), which the screens copy to the back buffer.
#pragma once

#include "shell/Rect.h"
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

class Surface;
struct SurfaceImage;

// Reads the picture `file` of the data root into `image`; true when it read. Only the first
// failure since the last success writes a line on stderr (the opening names a missing file,
// this a bad one); `reported` carries that between calls. What the image holds after a
// failure and its loaded flag are the caller's.
bool ReadPicture(SurfaceImage& image, const char* file, bool& reported);

// Reads `file` into the composition buffer and marks it loaded; true when it read. A failure is
// said as ReadPicture says it.
bool LoadScreenPicture(const char* file, bool& reported, PictureMiss miss);

// A frame's part of the redraw countdown: true when the picture is marked unloaded, the
// countdown started again (the caller reads the picture; nothing is copied this frame); else the
// whole picture is copied to `target` while the countdown runs, and false.
bool PictureToRead(u8& redrawCountdown, Surface& target);

// The composition buffer's rectangle to the same place of the back buffer, clipped to both.
void CopyBackgroundRect(const Rect& r);

// A composition buffer the display lost is made again and marked unloaded, so that the frame
// reads its picture again; true then.
bool RestoreLostPicture();
