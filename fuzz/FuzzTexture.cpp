// The texture reader on arbitrary bytes, in both display formats.
#include <cstddef>
#include <cstdint>

#include "viewer3d/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const bool halve = size > 0 && (data[size - 1] & 1);
    const PixelFormat format = (size > 1 && (data[size - 2] & 1)) ? PixelFormat::Rgb555()
                                                                  : PixelFormat::Rgb565();
    Texture texture;
    if (texture.ReadTgaBytes(format, data, size, halve)) {
        // The fillers read the whole square.
        unsigned sum = 0;
        for (int i = 0; i < Texture::kSize * Texture::kSize; ++i) sum += texture.pixels[i];
        volatile unsigned sink = sum;
        (void)sink;
    }
    return 0;
}
