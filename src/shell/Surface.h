// One 16-bit surface on CPU memory: its pixels, its layout and the pixel format the blitters,
// the sprite conversion and the drawing primitives take their masks and colours from.
#pragma once

#include <memory>

#include "shell/Types.h"

struct PixelMasks {
    u16 red = 0;
    u16 green = 0;
    u16 blue = 0;
};

inline constexpr PixelMasks kRgb565{0xF800, 0x07E0, 0x001F};
inline constexpr PixelMasks kRgb555{0x7C00, 0x03E0, 0x001F};

// The memory behind a surface and its layout, as the display driver used to keep it.
struct SurfaceMemory {
    std::unique_ptr<u16[]> bits;
    u16 width = 0;
    u16 height = 0;
    u32 pitch = 0;  // bytes per row; rows are padded, so callers must not assume width x 2
    PixelMasks masks;
};

class Surface {
public:
    constexpr Surface() = default;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // Allocates zeroed pixels in the given layout and reads the format; false when the size is
    // zero or memory is short. An existing surface is released first.
    bool Create(u16 width, u16 height, const PixelMasks& masks = kRgb565);
    void Release();
    bool Exists() const { return surface != nullptr; }
    // CPU memory is never lost; kept so that callers read as the game describes them.
    bool IsLost() const { return false; }
    bool Restore() { return Exists(); }

    // Locks the whole surface: records `pixels` and `pitch`. False when it does not exist.
    bool Lock();
    void ReadFormat();
    bool LockOnce();
    void Unlock();
    bool RestoreAndLock();

    // The 8-bit channels as a colour of this surface's format; inline, as the conversion of
    // whole sets of art calls it for every pixel.
    u16 Colour(u8 red, u8 green, u8 blue) const {
        const unsigned r = (static_cast<unsigned>(red >> redLoss) << redShift) & redMask;
        const unsigned g = (static_cast<unsigned>(green >> greenLoss) << greenShift) & greenMask;
        const unsigned b = (static_cast<unsigned>(blue >> blueLoss) << blueShift) & blueMask;
        return static_cast<u16>(r | g | b);
    }

    // The memory as it is, for the presenter and for code that needs no lock.
    u16* Bits() const { return surface ? surface->bits.get() : nullptr; }
    u32 BitsPitch() const { return surface ? surface->pitch : 0; }
    u16 BitsWidth() const { return surface ? surface->width : 0; }
    u16 BitsHeight() const { return surface ? surface->height : 0; }
    // Row y of the memory; y must be inside the surface.
    u16* Row(int y) const {
        return reinterpret_cast<u16*>(reinterpret_cast<u8*>(surface->bits.get()) +
                                      static_cast<size_t>(y) * surface->pitch);
    }

    u32 pitch = 0;
    std::unique_ptr<SurfaceMemory> surface;
    u16 width = 0;
    u16 height = 0;
    u16* pixels = nullptr;
    u16 redMask = 0;
    u16 greenMask = 0;
    u16 blueMask = 0;
    u16 shadowHalf = 0;
    u16 shadowDark = 0;
    u16 keyColour = 0;
    u8 redLoss = 0;
    u8 greenLoss = 0;
    u8 blueLoss = 0;
    u8 redShift = 0;
    u8 greenShift = 0;
    u8 blueShift = 0;
    u8 mode = 0;
    u8 lockedOnce = 0;
};
