// True-colour pictures for the 3D viewer's textures, written as .tga files of type 2 or 10
// (run-length, packets never crossing a row), 24 or 32 bits, rows bottom-up (descriptor 0) or
// top-down (descriptor 0x20).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mkdata {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

struct RgbImage {
    RgbImage(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h) {}
    Rgb& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    const Rgb& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    void FillRect(int x, int y, int w, int h, Rgb c);

    int width, height;
    std::vector<Rgb> pixels;  // rows top to bottom
};

struct TgaLayout {
    int imageType = 2;      // 2 or 10
    int bitsPerPixel = 24;  // 24 or 32
    int descriptor = 0;     // 0 (bottom-up) or 0x20 (top-down); alpha bits added for 32
};

std::string EncodeTextureTga(const RgbImage& image, const TgaLayout& layout);

}  // namespace mkdata
