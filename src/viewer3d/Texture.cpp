/*
 * Decodes .tga bytes into the square of 16-bit pixels the fillers read. ReadTga loads the file and
 * hands over to ReadTgaBytes, which checks the header, decodes at the picture's own size into a
 * temporary buffer, then copies the top-left part into the final square. Colours go through tables
 * built once per picture. A bad header refuses the picture, while a fault in the data only ends
 * the decoding.
 */
#include "viewer3d/Texture.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "viewer3d/ByteReader.h"

namespace {

constexpr std::size_t kHeaderBytes = 18;
constexpr u8 kRightToLeft = 0x10;
constexpr u8 kTopToBottom = 0x20;
// Enough for the largest picture accepted, stored as one-pixel packets.
constexpr std::size_t kMaxFileBytes = 18 + 255 + std::size_t{1024} * 1024 * 5;
// What the lines about a picture read from bytes of no file call it.
constexpr const char* kUnnamed = ".tga";

struct Channel {
    int loss;   // bits dropped from the 8-bit value
    int shift;  // position of the lowest bit
    u16 mask;
};

// For the mask 0xF800, five bits give a loss of 3 and a shift of 11; for 0x07E0, six bits give 2
// and 5. An empty mask loses all 8 bits, so its channel comes out as 0.
Channel ChannelOf(u16 mask) {
    const int bits = std::popcount(mask);
    return {bits >= 8 ? 0 : 8 - bits, mask ? std::countr_zero(mask) : 0, mask};
}

// With the mask 0xF800, 200 becomes 200 >> 3 = 25, then 25 << 11 = 0xC800.
u16 Place(u8 value, const Channel& c) {
    return static_cast<u16>(((value >> c.loss) << c.shift) & c.mask);
}

// Each channel's 256 values already shifted, masked and halved, so a pixel is three look-ups.
struct Converter {
    Converter(const PixelFormat& format, bool halve) {
        const Channel r = ChannelOf(format.redMask);
        const Channel g = ChannelOf(format.greenMask);
        const Channel b = ChannelOf(format.blueMask);
        for (int v = 0; v < 256; ++v) {
            const u8 in = static_cast<u8>(halve ? v >> 1 : v);
            red[v] = Place(in, r);
            green[v] = Place(in, g);
            blue[v] = Place(in, b);
        }
    }
    // The file stores blue, green, red; the fourth byte of a 32-bit pixel is not read.
    u16 operator()(const u8* bgr) const {
        return static_cast<u16>(red[bgr[2]] | green[bgr[1]] | blue[bgr[0]]);
    }
    u16 red[256], green[256], blue[256];
};

}  // namespace

u16 ConvertPixel(u8 red, u8 green, u8 blue, const PixelFormat& format, bool halve) {
    const int h = halve ? 1 : 0;
    return static_cast<u16>(Place(static_cast<u8>(red >> h), ChannelOf(format.redMask)) |
                            Place(static_cast<u8>(green >> h), ChannelOf(format.greenMask)) |
                            Place(static_cast<u8>(blue >> h), ChannelOf(format.blueMask)));
}

void Texture::Free() { pixels.reset(); }

bool Texture::ReadTga(const PixelFormat& format, std::FILE* file, bool halve, const char* name) {
    if (!file) return false;
    std::vector<u8> bytes;
    // A read error does not return here: whatever bytes were gathered go on to the decoder, which
    // decides the result.
    if (!ReadWholeFile(file, kMaxFileBytes, bytes))
        std::fprintf(stderr, "larkmoor: %s: read error\n", name ? name : kUnnamed);
    return ReadTgaBytes(format, bytes.data(), bytes.size(), halve, name);
}

bool Texture::ReadTgaBytes(const PixelFormat& format, const u8* data, std::size_t size, bool halve,
                           const char* name) {
    // Freed before any check, so a refused picture leaves no pixels rather than the previous ones.
    Free();
    if (!name) name = kUnnamed;
    if (size < kHeaderBytes) {
        std::fprintf(stderr, "larkmoor: %s: file shorter than its header\n", name);
        return false;
    }
    const u8 idLength = data[0];
    const u8 colourMapType = data[1];
    const u8 imageType = data[2];
    // Sizes are stored low byte first: the bytes 0x00, 0x01 make 256.
    const u16 fileWidth = static_cast<u16>(data[12] | data[13] << 8);
    const u16 fileHeight = static_cast<u16>(data[14] | data[15] << 8);
    const u8 depth = data[16];
    const u8 descriptor = data[17];
    if (colourMapType != 0 || (imageType != 2 && imageType != 10) || (depth != 24 && depth != 32)) {
        std::fprintf(stderr, "larkmoor: %s: not a 24- or 32-bit true-colour picture\n", name);
        return false;
    }
    if (fileWidth == 0 || fileHeight == 0 || fileWidth > kMaxSide || fileHeight > kMaxSide) {
        std::fprintf(stderr, "larkmoor: %s: picture of %ux%u refused\n", name,
                     static_cast<unsigned>(fileWidth), static_cast<unsigned>(fileHeight));
        return false;
    }
    bitsPerPixel = depth;

    // Decode at the file's size, each row put straight where the flips would move it.
    const int w = fileWidth;
    const int h = fileHeight;
    const std::size_t bpp = depth / 8;
    const Converter convert(format, halve);
    std::vector<u16> picture(static_cast<std::size_t>(w) * h, 0);
    const bool mirrored = (descriptor & kRightToLeft) != 0;

    // A fault ends the picture where it stands; what was decoded stays, the rest is black.
    const char* fault = nullptr;
    const u8* src = data + kHeaderBytes;
    const u8* const end = data + size;
    // The length is compared before src moves, so the pointer never passes the end. A fault here
    // skips every row, and the picture comes out black but still counts as read.
    if (static_cast<std::size_t>(end - src) < idLength) fault = "image ID field past the end";
    else src += idLength;
    for (int fileRow = 0; fileRow < h && !fault; ++fileRow) {
        // Rows are stored bottom first unless the flag is set: in a picture 256 high, the file's
        // first row goes to row 255.
        const int row = (descriptor & kTopToBottom) ? fileRow : h - 1 - fileRow;
        u16* const first = &picture[static_cast<std::size_t>(row) * w];
        u16* dst = mirrored ? first + w - 1 : first;
        const std::ptrdiff_t step = mirrored ? -1 : 1;
        int left = w;  // pixels still missing in this row
        while (left > 0 && !fault) {
            // An uncompressed row is handled as one literal packet of the whole width, so both
            // image types share the code below.
            int count = left;
            bool run = false;
            if (imageType == 10) {
                if (src == end) {
                    fault = "file ends early";
                    break;
                }
                const u8 packet = *src++;
                // The low seven bits hold the count less one: 0x03 is 4 separate pixels, 0x83 is
                // one pixel repeated 4 times.
                count = (packet & 0x7F) + 1;
                run = (packet & 0x80) != 0;
                if (count > left) {
                    fault = "packet runs past the end of its row";
                    break;
                }
            }
            const std::size_t fit = static_cast<std::size_t>(end - src) / bpp;
            // A run needs only one stored pixel, a literal packet needs them all. With 10 bytes
            // left at 3 bytes each, a literal packet of 5 still yields 3 pixels before the picture
            // ends.
            if (fit < static_cast<std::size_t>(run ? 1 : count)) {
                fault = "file ends early";
                count = run ? 0 : static_cast<int>(fit);
            }
            if (run && count > 0) {
                const u16 value = convert(src);
                src += bpp;
                for (int k = 0; k < count; ++k, dst += step) *dst = value;
            } else if (!run) {
                for (int k = 0; k < count; ++k, dst += step, src += bpp) *dst = convert(src);
            }
            left -= count;
        }
    }
    if (fault)
        std::fprintf(stderr, "larkmoor: %s: %s; the rest of the picture is black\n", name, fault);

    // The trailing () zeroes the square, which is what makes the padding black.
    pixels.reset(new u16[std::size_t{kSize} * kSize]());
    if (w != kSize || h != kSize) {
        std::fprintf(stderr, "larkmoor: %s: picture of %dx%d made %ux%u\n", name, w, h,
                     static_cast<unsigned>(kSize), static_cast<unsigned>(kSize));
    }
    // A 300 x 128 picture keeps its left 256 columns and fills the top 128 rows; nothing is
    // scaled.
    const int copyW = std::min<int>(w, kSize);
    const int copyH = std::min<int>(h, kSize);
    for (int row = 0; row < copyH; ++row) {
        std::copy_n(&picture[static_cast<std::size_t>(row) * w], copyW, &pixels[row * kSize]);
    }
    width = kSize;
    height = kSize;
    return true;
}
