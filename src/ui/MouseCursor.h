// The game's own pointer: a picture chosen by a shared shape number, drawn by each screen as the
// last thing of its Draw, at the input position. The desktop pointer is hidden over the window.
#pragma once

#include "shell/Surface.h"
#include "shell/Types.h"
#include "ui/SpriteBank.h"
#include "ui/SpriteImage.h"

class MouseCursor {
public:
    static constexpr u16 kShapeArrow = 1;
    static constexpr u16 kShapeWait = 4;    // set before long calls
    static constexpr u16 kShapeText = 110;  // over a text field

    constexpr MouseCursor() = default;

    // Loads the set "mouse" from the data root (pixels, then the frame table) and sets the
    // arrow. Without the art, or when its arrow does not draw, a plain built-in arrow stands in
    // for every picture, with one line on stderr.
    void Construct();
    void Destroy();
    // Converts the pixels to the surface's format, once per load.
    void ConvertPixels(const Surface* surface);
    // The frame of the current shape with its hot spot at (x, y); shapes without a picture
    // draw nothing.
    void Draw(i32 x, i32 y, Surface* surface);
    // One frame with its hot spot at (x, y), clipped by g_clipRect, always with the shadowed
    // blitters; it records the frame's hot spot and size.
    void DrawFrame(u32 frame, i32 x, i32 y, Surface* surface);

    // The frame of a shape, or -1 when the shape has no picture.
    static i32 FrameOfShape(u16 shape);

    u16 shape = kShapeArrow;
    SpriteBank bank;
    SpriteImage image;
    i32 lastHotX = 0;
    i32 lastHotY = 0;
    i32 lastWidth = 0;
    i32 lastHeight = 0;

private:
    void UseBuiltInArrow();

    bool converted_ = false;
    bool builtIn_ = false;
};

extern MouseCursor g_mouseCursor;

// Before a long blocking call: sets the wait picture and draws and presents one frame with it.
// The caller sets the arrow back once the call returns.
void ShowWaitCursor();
