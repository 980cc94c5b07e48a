#include "TextureWriter.h"

#include <cctype>

namespace mkdata {

namespace {

// Rows top to bottom, bit 4 the leftmost column.
struct Glyph {
    char ch;
    std::uint8_t rows[7];
};
const Glyph kGlyphs[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'_', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F}}, {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
};

const Glyph* Find(char ch) {
    const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    for (const Glyph& g : kGlyphs) {
        if (g.ch == up) return &g;
    }
    return nullptr;
}

void PutU16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

}  // namespace

void RgbImage::FillRect(int x, int y, int w, int h, Rgb c) {
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) {
            if (i >= 0 && j >= 0 && i < width && j < height) At(i, j) = c;
        }
    }
}

void RgbImage::DrawText(int x, int y, const std::string& text, int scale, Rgb c) {
    for (std::size_t k = 0; k < text.size(); ++k) {
        const Glyph* g = Find(text[k]);
        if (!g) continue;
        const int left = x + static_cast<int>(k) * 6 * scale;
        for (int row = 0; row < 7; ++row) {
            for (int col = 0; col < 5; ++col) {
                if (g->rows[row] & (0x10 >> col)) {
                    FillRect(left + col * scale, y + row * scale, scale, scale, c);
                }
            }
        }
    }
}

std::string EncodeTextureTga(const RgbImage& image, const TgaLayout& layout) {
    const bool alpha = layout.bitsPerPixel == 32;
    std::string out;
    out += '\0';                                      // no image ID
    out += '\0';                                      // no colour map
    out += static_cast<char>(layout.imageType);
    out.append(5, '\0');                              // colour-map fields
    PutU16(out, 0);                                   // x origin
    PutU16(out, 0);                                   // y origin
    PutU16(out, static_cast<unsigned>(image.width));
    PutU16(out, static_cast<unsigned>(image.height));
    out += static_cast<char>(layout.bitsPerPixel);
    out += static_cast<char>(layout.descriptor | (alpha ? 8 : 0));

    auto pixel = [&](std::string& to, const Rgb& c) {
        to += static_cast<char>(c.b);
        to += static_cast<char>(c.g);
        to += static_cast<char>(c.r);
        if (alpha) to += static_cast<char>(0xFF);
    };
    const bool topDown = (layout.descriptor & 0x20) != 0;
    for (int k = 0; k < image.height; ++k) {
        const int y = topDown ? k : image.height - 1 - k;
        if (layout.imageType == 2) {
            for (int x = 0; x < image.width; ++x) pixel(out, image.At(x, y));
            continue;
        }
        int x = 0;
        while (x < image.width) {
            int run = 1;
            while (x + run < image.width && run < 128 && image.At(x + run, y) == image.At(x, y)) ++run;
            if (run >= 2) {
                out += static_cast<char>(0x80 | (run - 1));
                pixel(out, image.At(x, y));
                x += run;
                continue;
            }
            // Literals up to the next pair of equal pixels.
            int count = 1;
            while (x + count < image.width && count < 128 &&
                   !(x + count + 1 < image.width &&
                     image.At(x + count, y) == image.At(x + count + 1, y))) {
                ++count;
            }
            out += static_cast<char>(count - 1);
            for (int i = 0; i < count; ++i) pixel(out, image.At(x + i, y));
            x += count;
        }
    }
    return out;
}

}  // namespace mkdata
