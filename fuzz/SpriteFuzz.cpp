// The sprite readers on any bytes, and every frame they accept drawn every way, whole and cut,
// into surfaces of both formats that are smaller than the clip region.
//
// Input: u16 length of the .dsc bytes, u16 length of the .bnk bytes (little-endian), the .dsc
// bytes, the .bnk bytes, then the .gfx bytes to the end.
#include <algorithm>
#include <cstdint>

#include "MemoryFile.h"
#include "shell/Surface.h"
#include "ui/Blitters.h"
#include "ui/ClipRegion.h"
#include "ui/SpriteBank.h"
#include "ui/SpriteImage.h"

namespace {

constexpr u32 kMaxFrames = 48;
constexpr int kScratch = 64;

void DrawEveryWay(Surface& target, const SpriteImage& image, const SpriteFrame& f) {
    const i32 w = target.BitsWidth(), h = target.BitsHeight();
    const i32 spots[][2] = {{2, 1}, {-3, -2}, {w - f.width / 2, h - f.height / 2}};
    for (const auto& at : spots)
        for (RunStyle style :
             {RunStyle::Opaque, RunStyle::Tile, RunStyle::Keyed, RunStyle::Shadowed})
            for (bool mirrored : {false, true})
                DrawRuns(target, image, f, at[0], at[1], style, mirrored);
}

// The blitters themselves, where the frame fits the scratch surface whole.
void EveryBlitter(Surface& s, const SpriteImage& image, const SpriteFrame& f) {
    if (f.width > kScratch || f.height > kScratch) return;
    u16* d = s.Bits();
    const u32 p = s.BitsPitch();
    const RunCut cut{1, 2, 1, 2};
    BlitRuns(f, d, p, image);
    BlitRunsTile(f, d, p, image);
    BlitRunsKeyed(f, d, p, image, s);
    BlitRunsShadowed(f, d, p, image, s);
    BlitRunsClipped(f, d, p, image, cut);
    BlitRunsKeyedClipped(f, d, p, image, s, cut);
    BlitRunsShadowedClipped(f, d, p, image, s, cut);
    BlitRunsMirrored(f, d, p, image);
    BlitRunsMirroredKeyed(f, d, p, image, s);
    BlitRunsMirroredClipped(f, d, p, image, cut);
    BlitRunsMirroredKeyedClipped(f, d, p, image, s, cut);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Surface small, odd, scratch;
    if (!small.Exists()) {
        small.Create(40, 30, kRgb565);
        odd.Create(23, 17, kRgb555);
        scratch.Create(kScratch, kScratch, kRgb565);
    }
    std::size_t dscLen = 0, bnkLen = 0;
    if (size >= 4) {
        dscLen = std::min<std::size_t>(data[0] | data[1] << 8, size - 4);
        bnkLen = std::min<std::size_t>(data[2] | data[3] << 8, size - 4 - dscLen);
    }
    const std::size_t head = size >= 4 ? 4 : size;
    fuzz::MemoryFile dsc(data + head, dscLen), bnk(data + head + dscLen, bnkLen);
    const std::size_t gfxAt = head + dscLen + bnkLen;
    fuzz::MemoryFile gfx(data + gfxAt, size - gfxAt);
    if (!dsc.Get() || !bnk.Get() || !gfx.Get()) return 0;

    SpriteImage image;
    if (image.ReadFrom(gfx.Get())) image.loaded = 1;
    SpriteBank bank;
    if (bank.ReadFrom(dsc.Get(), bnk.Get())) bank.loaded = 1;
    bank.image = &image;
    image.ConvertToDisplay(&odd);

    const ClipRegion saved = g_clipRect;
    for (const ClipRegion& region : {kInitialClipRect, ClipRegion{3, 2, 20, 15}}) {
        g_clipRect = region;
        for (u32 i = 0; i < std::min<u32>(bank.frameCount, kMaxFrames); ++i) {
            const SpriteFrame& f = bank.frames[i];
            for (Surface* s : {&small, &odd}) {
                DrawEveryWay(*s, image, f);
                SpriteBank::DrawFrame(&bank, i, s, FrameLeft(f, 5, false), 4);
            }
            if (region.left == 0) EveryBlitter(scratch, image, f);
        }
        SpriteBank::DrawFrame(&bank, bank.frameCount, &small, 0, 0);  // one past the table
    }
    g_clipRect = saved;
    return 0;
}
