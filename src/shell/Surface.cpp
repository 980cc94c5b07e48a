/*
 * Owns the pixel memory of a 16-bit surface and derives from its channel masks the shifts, losses
 * and special colours used for drawing. Create allocates the memory and calls ReadFormat, which
 * locks, fills in the format fields and unlocks. Locking only publishes the pointer and pitch;
 * LockOnce adds a flag so that repeated calls do this once until Unlock.
 */
#include "shell/Surface.h"

#include <bit>
#include <new>

namespace {
// Rows padded to 16 bytes, as display memory was: code that assumes width x 2 shows up in tests.
constexpr u32 kRowAlign = 16;

// The low bits an 8-bit channel drops to fit its mask: 5 mask bits give 3, 6 give 2.
u8 Loss(u16 mask) { return static_cast<u8>(8 - std::popcount(mask)); }
u8 Shift(u16 mask) { return mask ? static_cast<u8>(std::countr_zero(mask)) : 0; }
}  // namespace

bool Surface::Create(u16 w, u16 h, const PixelMasks& masks) {
    Release();
    if (w == 0 || h == 0) return false;
    auto memory = std::unique_ptr<SurfaceMemory>(new (std::nothrow) SurfaceMemory);
    if (!memory) return false;
    // Rounds up to whole 16-byte units: a width of 10 needs 20 bytes and gets 32.
    const u32 rowBytes = (static_cast<u32>(w) * 2 + kRowAlign - 1) / kRowAlign * kRowAlign;
    const size_t words = static_cast<size_t>(rowBytes / 2) * h;
    memory->bits.reset(new (std::nothrow) u16[words]());
    if (!memory->bits) return false;
    memory->width = w;
    memory->height = h;
    memory->pitch = rowBytes;
    memory->masks = masks;
    // Reached only when both allocations worked; after a failure the object holds no surface, as
    // the old one is already released.
    surface = std::move(memory);
    ReadFormat();
    return true;
}

void Surface::Release() {
    surface.reset();
    pixels = nullptr;
    lockedOnce = 0;
}

bool Surface::Lock() {
    if (!surface) return false;
    pixels = surface->bits.get();
    pitch = surface->pitch;
    return true;
}

void Surface::ReadFormat() {
    if (!Lock()) return;
    width = surface->width;
    height = surface->height;
    redMask = surface->masks.red;
    greenMask = surface->masks.green;
    blueMask = surface->masks.blue;
    redShift = Shift(redMask);
    greenShift = Shift(greenMask);
    blueShift = Shift(blueMask);
    redLoss = Loss(redMask);
    greenLoss = Loss(greenMask);
    blueLoss = Loss(blueMask);
    // The lowest red bit tells the layouts apart: 0x7C00 starts at bit 10, 0xF800 at bit 11.
    if (redShift == 10) {
        mode = 15;
        shadowHalf = 0x03E0;
        shadowDark = 0x7FE0;
        keyColour = 0x7C1F;
    } else if (redShift == 11) {
        mode = 16;
        shadowHalf = 0x07E0;
        shadowDark = 0xFFE0;
        keyColour = 0xF81F;
    } else {
        mode = 17;
    }
    Unlock();
}

bool Surface::LockOnce() {
    if (lockedOnce) return true;
    if (!Lock()) return false;
    lockedOnce = 1;
    return true;
}

// Clears only the flag; `pixels` and `pitch` keep their values.
void Surface::Unlock() { lockedOnce = 0; }

bool Surface::RestoreAndLock() {
    Restore();
    const bool ok = Lock();
    lockedOnce = 0;
    return ok;
}
