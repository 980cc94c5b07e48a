#include "ui/Blitters.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace {

// One pixel operation per mode, chosen at compile time; each is a plain select of the new
// value so the compiler can vectorise the runs.
struct CopyPixel {
    u16 operator()(u16 d, u16 p) const {
        (void)d;
        return p;
    }
};

struct KeyedPixel {
    u16 key;
    u16 operator()(u16 d, u16 p) const { return p == key ? d : p; }
};

struct ShadowedPixel {
    u16 key, half, dark, halfMask, quarterMask;
    u16 operator()(u16 d, u16 p) const {
        const u16 halved = static_cast<u16>((d >> 1) & halfMask);
        const u16 darkened = static_cast<u16>(halved + ((d >> 2) & quarterMask));
        // Later selects win: the key over both shadows, the half shadow over the dark one.
        u16 out = p == dark ? darkened : p;
        out = p == half ? halved : out;
        return p == key ? d : out;
    }
};

KeyedPixel Keyed(const Surface& s) { return KeyedPixel{s.keyColour}; }

ShadowedPixel Shadowed(const Surface& s) {
    // Halving loses each channel's top bit: the masks differ between 5-6-5 and 5-5-5.
    const bool wide = s.mode == 16;
    return ShadowedPixel{s.keyColour, s.shadowHalf, s.shadowDark,
                         static_cast<u16>(wide ? 0x7BEF : 0x3DEF),
                         static_cast<u16>(wide ? 0x39E7 : 0x1CE7)};
}

template <class Pixel>
inline void RunForward(u16* __restrict d, const u16* __restrict p, i32 n, Pixel pixel) {
    if constexpr (std::is_same_v<Pixel, CopyPixel>) {
        std::memcpy(d, p, static_cast<size_t>(n) * 2);
    } else {
        for (i32 i = 0; i < n; ++i) d[i] = pixel(d[i], p[i]);
    }
}

template <class Pixel>
inline void RunBackward(u16* __restrict d, const u16* __restrict p, i32 n, Pixel pixel) {
    for (i32 i = 0; i < n; ++i) d[i] = pixel(d[i], p[n - 1 - i]);
}

// Draws the rows of a frame that FrameFits accepted. Visible box columns are [cut.left,
// width - cut.right); the destination is the first visible pixel of the first visible row.
template <bool kMirror, class Pixel>
void BlitRows(const SpriteFrame& f, const u16* data, u16* dest, u32 pitch, const RunCut& cut,
              Pixel pixel) {
    const i32 w = f.width;
    const i32 lo = cut.left, hi = w - cut.right;
    const i32 last = static_cast<i32>(f.height) - cut.bottom;
    if (hi <= lo || last <= static_cast<i32>(cut.top)) return;
    const u16* rec = data + f.offset / 2;
    for (i32 r = 0; r < cut.top; ++r) rec += 2 + rec[1];
    u8* out = reinterpret_cast<u8*>(dest);
    for (i32 r = cut.top; r < last; ++r, out += pitch) {
        const i32 skip = rec[0], count = rec[1];
        const u16* px = rec + 2;
        rec += 2 + count;
        u16* row = reinterpret_cast<u16*>(out);
        if constexpr (!kMirror) {
            // Pixel i goes to box column skip + i.
            const i32 a = std::max(0, lo - skip), b = std::min(count, hi - skip);
            if (b > a) RunForward(row + (skip + a - lo), px + a, b - a, pixel);
        } else {
            // Pixel i goes to box column w - 1 - skip - i: the run is laid down right to left,
            // so the leftmost column written takes pixel b - 1.
            const i32 a = std::max(0, w - skip - hi), b = std::min(count, w - skip - lo);
            if (b > a) RunBackward(row + (w - skip - b - lo), px + a, b - a, pixel);
        }
    }
}

template <bool kMirror, class Pixel>
bool Blit(const SpriteFrame& f, u16* dest, u32 pitch, const SpriteImage& image,
          const RunCut& cut, Pixel pixel) {
    if (!dest || !FrameFits(f, image)) return false;
    BlitRows<kMirror>(f, image.data.get(), dest, pitch, cut, pixel);
    return true;
}

constexpr RunCut kWhole{};

}  // namespace

bool FrameFits(const SpriteFrame& frame, const SpriteImage& image) {
    if (!image.loaded || !image.data || frame.offset % 2 != 0) return false;
    if (image.serial != 0 && frame.fitSerial == image.serial && frame.fitOffset == frame.offset &&
        frame.fitWidth == frame.width && frame.fitHeight == frame.height)
        return true;
    const u16* data = image.data.get();
    const u32 size = image.size;
    u32 at = frame.offset / 2;
    if (at > size) return false;
    for (u32 r = 0; r < frame.height; ++r) {
        if (size - at < 2) return false;
        const u32 skip = data[at], count = data[at + 1];
        if (skip + count > frame.width || count > size - at - 2) return false;
        at += 2 + count;
    }
    frame.fitSerial = image.serial;
    frame.fitOffset = frame.offset;
    frame.fitWidth = frame.width;
    frame.fitHeight = frame.height;
    return true;
}

bool BlitRuns(const SpriteFrame& f, u16* dest, u32 pitch, const SpriteImage& image) {
    return Blit<false>(f, dest, pitch, image, kWhole, CopyPixel{});
}

bool BlitRunsTile(const SpriteFrame& f, u16* dest, u32 pitch, const SpriteImage& image) {
    // The row copy already moves the pixels in wide words; an odd count ends with one pixel.
    return Blit<false>(f, dest, pitch, image, kWhole, CopyPixel{});
}

bool BlitRunsKeyed(const SpriteFrame& f, u16* dest, u32 pitch, const SpriteImage& image,
                   const Surface& surface) {
    return Blit<false>(f, dest, pitch, image, kWhole, Keyed(surface));
}

bool BlitRunsShadowed(const SpriteFrame& f, u16* dest, u32 pitch, const SpriteImage& image,
                      const Surface& surface) {
    return Blit<false>(f, dest, pitch, image, kWhole, Shadowed(surface));
}

bool BlitRunsClipped(const SpriteFrame& f, u16* dest, u32 pitch, const SpriteImage& image,
                     const RunCut& cut) {
    return Blit<false>(f, dest, pitch, image, cut, CopyPixel{});
}

bool BlitRunsKeyedClipped(const SpriteFrame& f, u16* dest, u32 pitch, const SpriteImage& image,
                          const Surface& surface, const RunCut& cut) {
    return Blit<false>(f, dest, pitch, image, cut, Keyed(surface));
}

bool BlitRunsShadowedClipped(const SpriteFrame& f, u16* dest, u32 pitch,
                             const SpriteImage& image, const Surface& surface, const RunCut& cut) {
    return Blit<false>(f, dest, pitch, image, cut, Shadowed(surface));
}

bool BlitRunsMirrored(const SpriteFrame& f, u16* dest, u32 pitch, const SpriteImage& image) {
    return Blit<true>(f, dest, pitch, image, kWhole, CopyPixel{});
}

bool BlitRunsMirroredKeyed(const SpriteFrame& f, u16* dest, u32 pitch, const SpriteImage& image,
                           const Surface& surface) {
    return Blit<true>(f, dest, pitch, image, kWhole, Keyed(surface));
}

bool BlitRunsMirroredClipped(const SpriteFrame& f, u16* dest, u32 pitch,
                             const SpriteImage& image, const RunCut& cut) {
    return Blit<true>(f, dest, pitch, image, cut, CopyPixel{});
}

bool BlitRunsMirroredKeyedClipped(const SpriteFrame& f, u16* dest, u32 pitch,
                                  const SpriteImage& image, const Surface& surface,
                                  const RunCut& cut) {
    return Blit<true>(f, dest, pitch, image, cut, Keyed(surface));
}

bool DrawRuns(Surface& target, const SpriteImage& image, const SpriteFrame& frame, i32 left,
              i32 top, RunStyle style, bool mirrored) {
    if (!target.Bits()) return false;
    ClipRegion region = ClipToSurface(g_clipRect, target);
    // Far-off positions must not overflow the box's far corner.
    const auto corner = [](i32 a, u16 extent) {
        return static_cast<i32>(std::min<std::int64_t>(static_cast<std::int64_t>(a) + extent, INT32_MAX));
    };
    const int result = region.Clip(left, top, corner(left, frame.width), corner(top, frame.height));
    g_clipRect.cutLeft = region.cutLeft;
    g_clipRect.cutRight = region.cutRight;
    g_clipRect.cutTop = region.cutTop;
    g_clipRect.cutBottom = region.cutBottom;
    if (result == kClipOutside || frame.width == 0 || frame.height == 0) return false;

    RunCut cut;
    i32 x = left, y = top;
    if (result == kClipPartly) {
        cut = CutsOf(region);
        if (cut.left + cut.right >= frame.width || cut.top + cut.bottom >= frame.height) return false;
        x = std::max(left, region.left);
        y = std::max(top, region.top);
    }
    if (!FrameFits(frame, image)) return false;
    u16* dest = target.Row(y) + x;
    const u32 pitch = target.BitsPitch();
    const u16* data = image.data.get();
    switch (style) {
    case RunStyle::Opaque:
    case RunStyle::Tile:
        if (mirrored)
            BlitRows<true>(frame, data, dest, pitch, cut, CopyPixel{});
        else
            BlitRows<false>(frame, data, dest, pitch, cut, CopyPixel{});
        break;
    case RunStyle::Keyed:
        if (mirrored)
            BlitRows<true>(frame, data, dest, pitch, cut, Keyed(target));
        else
            BlitRows<false>(frame, data, dest, pitch, cut, Keyed(target));
        break;
    case RunStyle::Shadowed:
        if (mirrored)
            BlitRows<true>(frame, data, dest, pitch, cut, Shadowed(target));
        else
            BlitRows<false>(frame, data, dest, pitch, cut, Shadowed(target));
        break;
    }
    return true;
}
