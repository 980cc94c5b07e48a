// A face texture: a .tga picture turned once, at load, into the display's 16-bit pixels
// (optionally at half brightness), which the triangle fillers then copy as they stand.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>

#include "shell/Types.h"

// The display's 16-bit pixel layout, given by its channel masks (RGB565 0xF800/0x07E0/0x001F,
// RGB555 0x7C00/0x03E0/0x001F).
struct PixelFormat {
    u16 redMask = 0xF800;
    u16 greenMask = 0x07E0;
    u16 blueMask = 0x001F;

    static constexpr PixelFormat Rgb565() { return {0xF800, 0x07E0, 0x001F}; }
    static constexpr PixelFormat Rgb555() { return {0x7C00, 0x03E0, 0x001F}; }
};

// One 8-bit colour in the format, each channel halved first when asked.
u16 ConvertPixel(u8 red, u8 green, u8 blue, const PixelFormat& format, bool halve);

class Texture {
public:
    // The fillers address every texture as this square.
    static constexpr u16 kSize = 256;
    // A picture wider or higher than this is refused.
    static constexpr u16 kMaxSide = 1024;

    Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    void Free();
    // Reads a true-colour .tga (types 2 and 10, 24 or 32 bits) from the file's position; the
    // file stays open. The pixels come out top row first, always kSize x kSize: another size is
    // padded with black or cut, with a diagnostic. A picture whose data ends early keeps what was
    // read (the rest black) and still counts as read. False, with no pixels, for what is not a
    // supported .tga. Each fault is said in a line that begins with the file's `name` (".tga"
    // when none is given).
    bool ReadTga(const PixelFormat& format, std::FILE* file, bool halve,
                 const char* name = nullptr);
    bool ReadTgaBytes(const PixelFormat& format, const u8* data, std::size_t size, bool halve,
                      const char* name = nullptr);

    std::unique_ptr<u16[]> pixels;  // width x height, rows top to bottom; null until read
    u16 width = 0;
    u16 height = 0;
    u8 bitsPerPixel = 0;  // of the file: 24 or 32
};
