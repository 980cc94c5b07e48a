/*
 * Turns an RGB picture into the bytes of a .tga file: an 18-byte header, then the rows in the
 * order the descriptor asks for, raw or packed into runs and literals.
 */
#include "TextureWriter.h"

namespace mkdata {

namespace {

void PutU16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

}  // namespace

void RgbImage::FillRect(int x, int y, int w, int h, Rgb c) {
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) {
            // Clipping is done per pixel, so a rectangle may hang over any edge.
            if (i >= 0 && j >= 0 && i < width && j < height) At(i, j) = c;
        }
    }
}

std::string EncodeTextureTga(const RgbImage& image, const TgaLayout& layout) {
    const bool alpha = layout.bitsPerPixel == 32;
    std::string out;
    out += '\0';  // no image ID
    out += '\0';  // no colour map
    out += static_cast<char>(layout.imageType);
    out.append(5, '\0');  // colour-map fields
    PutU16(out, 0);       // x origin
    PutU16(out, 0);       // y origin
    PutU16(out, static_cast<unsigned>(image.width));
    PutU16(out, static_cast<unsigned>(image.height));
    out += static_cast<char>(layout.bitsPerPixel);
    // The descriptor's low four bits give the alpha depth, so a top-down 32-bit file gets 0x28.
    out += static_cast<char>(layout.descriptor | (alpha ? 8 : 0));

    auto pixel = [&](std::string& to, const Rgb& c) {
        to += static_cast<char>(c.b);
        to += static_cast<char>(c.g);
        to += static_cast<char>(c.r);
        if (alpha) to += static_cast<char>(0xFF);
    };
    const bool topDown = (layout.descriptor & 0x20) != 0;
    for (int k = 0; k < image.height; ++k) {
        // Bottom-up, a picture of height 3 is written as rows 2, 1, 0.
        const int y = topDown ? k : image.height - 1 - k;
        if (layout.imageType == 2) {
            for (int x = 0; x < image.width; ++x) pixel(out, image.At(x, y));
            continue;
        }
        int x = 0;
        while (x < image.width) {
            int run = 1;
            // A packet keeps its count less one in seven bits, hence the limit of 128; a run of 5
            // gets the byte 0x84.
            while (x + run < image.width && run < 128 && image.At(x + run, y) == image.At(x, y))
                ++run;
            if (run >= 2) {
                out += static_cast<char>(0x80 | (run - 1));
                pixel(out, image.At(x, y));
                x += run;
                continue;
            }
            // Literals up to the next pair of equal pixels.
            int count = 1;
            // In A B C C the count stops at 2, leaving the pair to a run packet; a row's last
            // pixel has no right neighbour and is taken.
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
