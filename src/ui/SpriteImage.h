// The pixels of a sprite set: its run-length rows, read from the set's .gfx file.
#pragma once

#include <cstdio>
#include <memory>

#include "shell/Surface.h"
#include "ui/Resource.h"

// Colours of the files (5-6-5), which the conversion maps onto the display's own.
inline constexpr u16 kArtKeyColour = 0xF81F;
inline constexpr u16 kArtShadowHalf = 0x07E0;
inline constexpr u16 kArtShadowDark = 0xFFE0;

class SpriteImage : public Resource {
public:
    constexpr SpriteImage() { loaded = 0; }

    // 2 if already loaded, 0 if the file cannot be opened or is refused, 1 when loaded. With
    // `quiet` no failure writes a line: the caller names what did not read in its own words.
    int Load(const char* name, int kind, bool quiet = false);
    // Writes the pixels as a .gfx file through the data files' write rule; 0 if it cannot be
    // created or written, else 1.
    int Save(const char* name, int kind) const;
    // Converts every pixel in place from 5-6-5 to the surface's format; skip and count words
    // are left as they are.
    void ConvertToDisplay(const Surface* surface);
    bool Unload() override;

    // Reads a .gfx from an open file: the size, then the data, whose row records must tile it
    // exactly. False (and nothing kept) on a short or inconsistent file. The caller closes it.
    bool ReadFrom(std::FILE* file);

    // A fresh serial, for a content changed in place.
    void Renew();

    u32 size = 0;  // 16-bit words of pixel data
    std::unique_ptr<u16[]> data;
    // Unique to each content ReadFrom took in (0: none, or pixels set by hand), so a frame found
    // to fit it need not be walked again at every draw.
    u32 serial = 0;
};

// How the art of a set is found: its .gfx as stored; failing that its .gf2, converted to the
// display's format and written back as the .gfx, so the next run takes it as it is. `baseName`
// has no extension. Returns as SpriteImage::Load; the .gfx's failure is the line said, unless
// `quiet`.
int LoadOrConvertSpriteImage(SpriteImage& image, const char* baseName, int kind,
                             const Surface* display, bool quiet = false);
