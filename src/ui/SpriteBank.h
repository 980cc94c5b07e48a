// The frame table of a sprite set, read from its .dsc and .bnk files, and the frame drawing of
// widgets and the cursor.
#pragma once

#include <cstdio>
#include <memory>

#include "shell/Surface.h"
#include "ui/Resource.h"
#include "ui/SpriteImage.h"

// Drawing modes of a frame.
enum SpriteMode : u8 {
    kSpriteOpaque = 0,
    kSpriteKeyed = 2,
    kSpriteShadowed = 3,
};

struct SpriteFrame {
    u32 offset = 0;  // bytes from the start of the image's data to the frame's first row
    u16 width = 0;
    u16 height = 0;
    u16 hotX = 0;
    u16 hotY = 0;
    u16 advance = 0;  // width - hotX: the hot spot's distance from the right edge
    u8 mode = 0;
    // The image content (its serial) this frame was last found to fit, with the offset and size
    // it had then: the drawing (main thread) walks a frame's rows once per content.
    mutable u32 fitSerial = 0;
    mutable u32 fitOffset = 0;
    mutable u16 fitWidth = 0;
    mutable u16 fitHeight = 0;
    // Whether every row it then had was a single run across the whole box: such rows are
    // walked without reading their records.
    mutable bool fitWhole = false;
};

class SpriteBank : public Resource {
public:
    static constexpr int kRecordSize = 13;

    constexpr SpriteBank() { loaded = 0; }

    // Binds the image (even when already loaded); 2 if the bank was already loaded, 0 on
    // failure (no frame table kept), 1 when loaded. With `quiet` no failure writes a line.
    int Load(const char* bnkName, const char* dscName, SpriteImage* image, int kind,
             bool quiet = false);
    // Frees the frame table; false if the bank was not loaded.
    bool Unload() override;

    // Reads the frame count and the frame records from open files; false when either is short.
    // The caller closes them.
    bool ReadFrom(std::FILE* dsc, std::FILE* bnk);

    // Frame `index`, or null when the bank holds no such frame.
    const SpriteFrame* Frame(u32 index) const {
        return frames && index < frameCount ? &frames[index] : nullptr;
    }

    // Frame `index` with its box's top-left corner at (x, y), tested against the clip region;
    // opaque, keyed or shadowed by the frame's mode (any other mode is not drawn). Nothing is
    // drawn from an unloaded bank or image, nor a frame that does not fit the image.
    static void DrawFrame(const SpriteBank* bank, u32 index, Surface* surface, i32 x, i32 y);

    std::unique_ptr<SpriteFrame[]> frames;
    SpriteImage* image = nullptr;
    u16 frameCount = 0;
};

// What a quiet read of a set gave.
enum class SetRead : u8 { Read, NoPixels, NoFrameTable };

// Reads a set for a check that says in its own words what it could not read, so without a line
// on stderr: the pixels from `gfx` as they are stored, then the frame table from `dsc` and `bnk`,
// bound to them; each marked loaded once read, and left unloaded when it does not read.
SetRead ReadSpriteSetQuietly(SpriteBank& bank, SpriteImage& image, const char* gfx, const char* dsc,
                             const char* bnk, int kind);

// Whether the bank draws frame `index`: the frame is there, its box is not empty, its mode is
// one DrawFrame draws and its rows lie inside the bound pixels.
bool DrawsFrame(const SpriteBank& bank, u32 index);
