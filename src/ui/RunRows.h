// What every set of run blitters shares: the pixel operation of each drawing mode, and the sets
// (RunKernels.cpp, whose RunWalk.inl walks a frame's row records for each of them).
#pragma once

#include <algorithm>

#include "shell/Surface.h"
#include "ui/Blitters.h"
#include "ui/SpriteBank.h"

namespace runrows {

enum class Mode : u8 { Copy, Keyed, Shadowed };

// One pixel of each mode: the new destination value from the old one and the frame's pixel.
struct CopyPixel {
    static constexpr Mode kMode = Mode::Copy;
    u16 operator()(u16, u16 p) const { return p; }
};

struct KeyedPixel {
    static constexpr Mode kMode = Mode::Keyed;
    u16 key;
    u16 operator()(u16 d, u16 p) const { return p == key ? d : p; }
};

struct ShadowedPixel {
    static constexpr Mode kMode = Mode::Shadowed;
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

inline KeyedPixel Keyed(const Surface& s) { return KeyedPixel{s.keyColour}; }

inline ShadowedPixel Shadowed(const Surface& s) {
    // Halving loses each channel's top bit: the masks differ between 5-6-5 and 5-5-5.
    const bool wide = s.mode == 16;
    return ShadowedPixel{s.keyColour, s.shadowHalf, s.shadowDark,
                         static_cast<u16>(wide ? 0x7BEF : 0x3DEF),
                         static_cast<u16>(wide ? 0x39E7 : 0x1CE7)};
}

// A set of run copiers: the rows of a frame in one mode, forward or mirrored.
using RowsFn = void (*)(const SpriteFrame& f, const u16* data, u16* dest, u32 pitch,
                        const RunCut& cut, const Surface& surface);

struct RowsSet {
    RowsFn rows[3][2];  // [Mode][mirrored]
};

// The plain set, one pixel at a time: the reference the others are measured against.
const RowsSet& PlainRows();
// The vector sets; null where the build has none.
const RowsSet* Sse2Rows();
const RowsSet* Avx2Rows();

}  // namespace runrows
