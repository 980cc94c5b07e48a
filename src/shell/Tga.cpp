#include "shell/Tga.h"

#include <algorithm>

namespace {

constexpr int kHeaderSize = 18;
constexpr u8 kTopDown = 0x20;
constexpr u8 kRightToLeft = 0x10;
constexpr int kChunkPixels = 512;

struct Target {
    Surface* surface;
    u16* row;  // null when the picture's row falls below the surface
    int width;
    bool rightToLeft;
    int pictureWidth;

    void Put(int x, const u8* bgr) const {
        if (!row) return;
        const int at = rightToLeft ? pictureWidth - 1 - x : x;
        if (at < width) row[at] = surface->Colour(bgr[2], bgr[1], bgr[0]);
    }
};

// Reads `count` pixels of `bytes` each, handing each to `put`; false when the file ends first.
template <typename Put>
bool ReadPixels(std::FILE* file, int count, int bytes, Put put) {
    u8 chunk[kChunkPixels * 4];
    while (count > 0) {
        const int want = std::min(count, kChunkPixels);
        const size_t got =
            std::fread(chunk, static_cast<size_t>(bytes), static_cast<size_t>(want), file);
        for (size_t i = 0; i < got; ++i) put(chunk + i * static_cast<size_t>(bytes));
        if (got < static_cast<size_t>(want)) return false;
        count -= want;
    }
    return true;
}

bool ReadRawRow(std::FILE* file, const Target& t, int bytes) {
    int x = 0;
    return ReadPixels(file, t.pictureWidth, bytes, [&](const u8* p) { t.Put(x++, p); });
}

// Packets until the row is full. A packet that runs past the row's end is read whole and the
// excess dropped, so the next row starts with a packet of its own.
bool ReadRleRow(std::FILE* file, const Target& t, int bytes) {
    int x = 0;
    while (x < t.pictureWidth) {
        const int header = std::getc(file);
        if (header == EOF) return false;
        const int n = (header & 127) + 1;
        if (header & 128) {
            u8 p[4];
            if (std::fread(p, static_cast<size_t>(bytes), 1, file) != 1) return false;
            for (int i = 0; i < n && x < t.pictureWidth; ++i) t.Put(x++, p);
        } else {
            const bool ok = ReadPixels(file, n, bytes, [&](const u8* p) {
                if (x < t.pictureWidth) t.Put(x++, p);
            });
            if (!ok) return false;
        }
    }
    return true;
}

bool ReadHeader(std::FILE* file, u8 (&h)[kHeaderSize]) {
    if (!file || std::fread(h, 1, kHeaderSize, file) != kHeaderSize) return false;
    const u8 type = h[2], depth = h[16];
    return h[0] == 0 && h[1] == 0 && (type == 2 || type == 10) && (depth == 24 || depth == 32);
}

}  // namespace

bool TgaHeaderReads(std::FILE* file) {
    u8 h[kHeaderSize];
    return ReadHeader(file, h);
}

bool LoadTga(SurfaceImage& holder, std::FILE* file, bool* whole) {
    if (whole) *whole = false;
    u8 h[kHeaderSize];
    if (!ReadHeader(file, h)) return false;
    const u8 type = h[2], depth = h[16], descriptor = h[17];
    Surface* surface = holder.surface;
    if (!surface || !surface->Exists()) return false;

    const int width = h[12] | h[13] << 8;
    const int height = h[14] | h[15] << 8;
    holder.width = static_cast<u16>(width);
    holder.height = static_cast<u16>(height);
    // A 32-bit picture's fourth byte (its alpha) is read and dropped.
    const int bytes = depth / 8;

    surface->ReadFormat();
    if (!surface->Lock()) return false;
    const bool topDown = (descriptor & kTopDown) != 0;
    Target t{surface, nullptr, surface->width, (descriptor & kRightToLeft) != 0, width};
    int rows = 0;
    for (; rows < height; ++rows) {
        const int y = topDown ? rows : height - 1 - rows;
        t.row = y < surface->height ? surface->Row(y) : nullptr;
        const bool ok = type == 2 ? ReadRawRow(file, t, bytes) : ReadRleRow(file, t, bytes);
        if (!ok) break;
    }
    surface->Unlock();
    if (whole) *whole = rows == height;
    return true;
}
