// The one video that plays: decoded straight into the back buffer at its own size, one picture
// per Draw, paced by the clock; its sound on the audio device's stream.
#pragma once

#include "platform/VideoDecoder.h"
#include "shell/Types.h"

class VideoStream {
public:
    // The longest video directory + name accepted, as the game's path buffer held.
    static constexpr int kPathBytes = 272;

    // Opens the name in the video directory and starts it; false (nothing open) when one is
    // already open, the path is refused or too long, or the file does not play.
    bool Open(const char* name);
    bool IsOpen() const { return decoder_.IsOpen(); }
    int Width() const { return decoder_.Width(); }
    int Height() const { return decoder_.Height(); }

    // Shows the picture due now with its top-left corner at (left, top) of the back buffer, cut
    // to the display's size; false once the video has ended or was stopped. With `repaint`, the
    // last picture is shown again while the next is not due, for a screen that paints its
    // background over it every frame.
    bool Update(i32 left, i32 top, bool repaint = false);
    // The next Update reports the end.
    void Stop() { stopped_ = true; }
    // Stops picture and sound and frees everything.
    void Release();

    int PicturesShown() const { return decoder_.PicturesShown(); }

private:
    plat::VideoDecoder decoder_;
    u32 start_ = 0;
    bool stopped_ = false;
};

extern VideoStream g_videoStream;
