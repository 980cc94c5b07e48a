/*
 * Loads the pointer's pictures, replaces them when they are unusable, and draws the one for the
 * current shape. Construct ends with either the sprite set or a one-frame arrow built in memory in
 * the same bank and image, so drawing takes one path for both. The private flags describe the
 * current load, and Destroy clears them before the next.
 */
#include "ui/MouseCursor.h"

#include <cstdio>
#include <new>

#include "shell/Application.h"
#include "shell/DataFiles.h"
#include "ui/Blitters.h"

constinit MouseCursor g_mouseCursor;

namespace {

// The built-in arrow: a triangle of kArrowRows rows, row r holding r + 1 pixels, outlined.
constexpr int kArrowRows = 12;
constexpr u16 kArrowOutline = 0x0000;
constexpr u16 kArrowFill = 0xFFFF;

}  // namespace

void MouseCursor::Construct() {
    Destroy();
    shape = kShapeArrow;
    // One line says what did not read; the arrow must draw, or the player has no pointer.
    const SetRead read =
        ReadSpriteSetQuietly(bank, image, "mouse.gfx", "mouse.dsc", "mouse.bnk", kDataRoot);
    if (read == SetRead::Read && DrawsFrame(bank, static_cast<u32>(FrameOfShape(kShapeArrow))))
        return;
    const char* what = read == SetRead::NoPixels ? "mouse.gfx is missing or damaged"
                       : read == SetRead::NoFrameTable
                           ? "mouse.dsc or mouse.bnk is missing or short"
                           : "mouse has no arrow that draws";
    std::fprintf(stderr, "larkmoor: the cursor art %s; a plain arrow stands in\n", what);
    UseBuiltInArrow();
}

void MouseCursor::Destroy() {
    image.Unload();
    bank.Unload();
    converted_ = builtIn_ = false;
    lastHotX = lastHotY = lastWidth = lastHeight = 0;
}

void MouseCursor::UseBuiltInArrow() {
    image.Unload();
    bank.Unload();
    // Each row is one run: a skip word, a count word and its pixels. Twelve rows make 24 + 78 =
    // 102 words.
    constexpr u32 words = kArrowRows * 2 + kArrowRows * (kArrowRows + 1) / 2;
    image.data.reset(new (std::nothrow) u16[words]);
    bank.frames.reset(new (std::nothrow) SpriteFrame[1]);
    // Unless both allocations succeed neither is kept, and the return comes before the loaded
    // flags are set.
    if (!image.data || !bank.frames) {
        image.data.reset();
        bank.frames.reset();
        return;
    }
    // Row 2 is written as 0, 3, outline, fill, outline; the last row is outline throughout.
    u16* out = image.data.get();
    for (int r = 0; r < kArrowRows; ++r) {
        *out++ = 0;  // skip
        *out++ = static_cast<u16>(r + 1);
        for (int c = 0; c <= r; ++c)
            *out++ = c == 0 || c == r || r == kArrowRows - 1 ? kArrowOutline : kArrowFill;
    }
    image.size = words;
    image.loaded = 1;
    SpriteFrame& f = bank.frames[0];
    f = SpriteFrame{};
    f.width = kArrowRows;
    f.height = kArrowRows;
    f.advance = kArrowRows;
    f.mode = kSpriteShadowed;
    bank.frameCount = 1;
    bank.image = &image;
    bank.loaded = 1;
    builtIn_ = true;
}

void MouseCursor::ConvertPixels(const Surface* surface) {
    // Pixels are converted in place of the loaded ones, so the flag stops a second pass. A call
    // before the image is loaded leaves the flag clear, and a later call can still convert.
    if (converted_ || !surface || !image.loaded) return;
    image.ConvertToDisplay(surface);
    converted_ = true;
}

// Shape 120 gives frame 3, 130 gives 4 and 200 gives 11; 125 gives -1.
i32 MouseCursor::FrameOfShape(u16 shape) {
    switch (shape) {
    case kShapeArrow: return 0;
    case kShapeWait: return 1;
    case kShapeText: return 2;
    default: break;
    }
    // 120, 130, ..., 200: the pictures of the office and map screens.
    if (shape >= 120 && shape <= 200 && shape % 10 == 0) return 3 + (shape - 120) / 10;
    return -1;
}

void MouseCursor::Draw(i32 x, i32 y, Surface* surface) {
    const i32 frame = FrameOfShape(shape);
    if (frame < 0) return;
    // The built-in bank holds frame 0 alone, so it serves for each shape that has a picture;
    // unknown shapes have already returned.
    DrawFrame(builtIn_ ? 0 : static_cast<u32>(frame), x, y, surface);
}

void MouseCursor::DrawFrame(u32 frame, i32 x, i32 y, Surface* surface) {
    const SpriteFrame* f = bank.loaded ? bank.Frame(frame) : nullptr;
    if (!f || !surface || !image.loaded) return;
    // Recorded after the checks, so a call that cannot draw leaves the previous values.
    lastHotX = f->hotX;
    lastHotY = f->hotY;
    lastWidth = f->width;
    lastHeight = f->height;
    DrawRuns(*surface, image, *f, x - f->hotX, y - f->hotY, RunStyle::Shadowed, false);
}

void ShowWaitCursor() {
    // Set before the draw, which reads the shape; Present then shows the frame before the caller
    // blocks.
    g_mouseCursor.shape = MouseCursor::kShapeWait;
    g_app.Draw();
    g_app.Present();
}
