/*
 * Draws run-encoded sprite frames into 16-bit surface memory. The entry points differ in the mode,
 * mirroring and cuts they pass on: the frame is checked against its image, then a row routine is
 * picked from a table by mode and mirroring. That table belongs to one instruction set, chosen on
 * first use and shared by all drawing here, so a switch affects every later call. DrawRuns adds
 * the placing: it clips the box and finds the first visible pixel.
 */
#include "ui/Blitters.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "ui/RunRows.h"

namespace {

using runrows::Mode;
using runrows::RowsSet;

// Null means the set cannot be used here. AVX2 is asked of the processor at run time, since a
// build that contains its rows may still run on a processor without it.
const RowsSet* SetOf(RunIsa isa) {
    switch (isa) {
    case RunIsa::Plain: return &runrows::PlainRows();
    case RunIsa::Sse2: return runrows::Sse2Rows();
    case RunIsa::Avx2:
#if defined(__x86_64__) || defined(__i386__)
        return __builtin_cpu_supports("avx2") ? runrows::Avx2Rows() : nullptr;
#else
        return nullptr;
#endif
    }
    return nullptr;
}

RunIsa BestIsa() {
    // Widest first, so the first set present wins; Plain needs no test because its rows are
    // returned by reference and cannot be null.
    for (RunIsa isa : {RunIsa::Avx2, RunIsa::Sse2})
        if (SetOf(isa)) return isa;
    return RunIsa::Plain;
}

// What the blitters draw with: the widest set the processor has, until a test picks another.
struct Choice {
    RunIsa isa;
    const RowsSet* rows;
};

Choice& Chosen() {
    // Built on the first call, so even a first call to UseRunIsa runs this detection before
    // replacing the choice.
    static Choice choice{BestIsa(), SetOf(BestIsa())};
    return choice;
}

void Rows(Mode mode, bool mirrored, const SpriteFrame& f, const u16* data, u16* dest, u32 pitch,
          const RunCut& cut, const Surface* surface) {
    // Passed when the caller gives no surface, as in copy mode, because the row routines take a
    // reference.
    static const Surface kNoSurface;
    Chosen().rows->rows[static_cast<int>(mode)][mirrored ? 1 : 0](f, data, dest, pitch, cut,
                                                                  surface ? *surface : kNoSurface);
}

bool Blit(Mode mode, bool mirrored, const SpriteFrame& f, u16* dest, u32 pitch,
          const SpriteImage& image, const RunCut& cut, const Surface* surface = nullptr) {
    if (!dest || !FrameFits(f, image)) return false;
    Rows(mode, mirrored, f, image.data.get(), dest, pitch, cut, surface);
    return true;
}

constexpr RunCut kWhole{};

}  // namespace

bool RunIsaAvailable(RunIsa isa) { return SetOf(isa) != nullptr; }

bool UseRunIsa(RunIsa isa) {
    const RowsSet* set = SetOf(isa);
    if (!set) return false;
    Chosen() = Choice{isa, set};
    return true;
}

RunIsa CurrentRunIsa() { return Chosen().isa; }

bool FrameFits(const SpriteFrame& frame, const SpriteImage& image) {
    if (!image.loaded || !image.data || frame.offset % 2 != 0) return false;
    // A serial of 0 never counts as a match, so such an image is walked each time. Otherwise
    // offset, width and height must all be unchanged, since each of them alters what the walk
    // would find.
    if (image.serial != 0 && frame.fitSerial == image.serial && frame.fitOffset == frame.offset &&
        frame.fitWidth == frame.width && frame.fitHeight == frame.height)
        return true;
    const u16* data = image.data.get();
    const u32 size = image.size;
    u32 at = frame.offset / 2;
    if (at > size) return false;
    bool whole = true;
    for (u32 r = 0; r < frame.height; ++r) {
        // The position never passes size, so size - at cannot wrap. With size 10 and a record at
        // 6, a count of 2 just fits (10 - 6 - 2 = 2) and moves at to 10; a further row then fails
        // here.
        if (size - at < 2) return false;
        const u32 skip = data[at], count = data[at + 1];
        if (skip + count > frame.width || count > size - at - 2) return false;
        whole = whole && count == frame.width;
        at += 2 + count;
    }
    // Written only once every row has passed, so a failed walk leaves no record of a fit.
    frame.fitWhole = whole;
    frame.fitSerial = image.serial;
    frame.fitOffset = frame.offset;
    frame.fitWidth = frame.width;
    frame.fitHeight = frame.height;
    return true;
}

bool BlitRuns(const SpriteFrame& f, u16* dest, u32 pitch, const SpriteImage& image) {
    return Blit(Mode::Copy, false, f, dest, pitch, image, kWhole);
}

bool BlitRunsTile(const SpriteFrame& f, u16* dest, u32 pitch, const SpriteImage& image) {
    // The row copy already moves the pixels in wide words; an odd count ends with one pixel.
    return Blit(Mode::Copy, false, f, dest, pitch, image, kWhole);
}

bool BlitRunsKeyed(const SpriteFrame& f, u16* dest, u32 pitch, const SpriteImage& image,
                   const Surface& surface) {
    return Blit(Mode::Keyed, false, f, dest, pitch, image, kWhole, &surface);
}

bool BlitRunsShadowed(const SpriteFrame& f, u16* dest, u32 pitch, const SpriteImage& image,
                      const Surface& surface) {
    return Blit(Mode::Shadowed, false, f, dest, pitch, image, kWhole, &surface);
}

bool BlitRunsClipped(const SpriteFrame& f, u16* dest, u32 pitch, const SpriteImage& image,
                     const RunCut& cut) {
    return Blit(Mode::Copy, false, f, dest, pitch, image, cut);
}

bool BlitRunsKeyedClipped(const SpriteFrame& f, u16* dest, u32 pitch, const SpriteImage& image,
                          const Surface& surface, const RunCut& cut) {
    return Blit(Mode::Keyed, false, f, dest, pitch, image, cut, &surface);
}

bool BlitRunsShadowedClipped(const SpriteFrame& f, u16* dest, u32 pitch, const SpriteImage& image,
                             const Surface& surface, const RunCut& cut) {
    return Blit(Mode::Shadowed, false, f, dest, pitch, image, cut, &surface);
}

bool BlitRunsMirrored(const SpriteFrame& f, u16* dest, u32 pitch, const SpriteImage& image) {
    return Blit(Mode::Copy, true, f, dest, pitch, image, kWhole);
}

bool BlitRunsMirroredKeyed(const SpriteFrame& f, u16* dest, u32 pitch, const SpriteImage& image,
                           const Surface& surface) {
    return Blit(Mode::Keyed, true, f, dest, pitch, image, kWhole, &surface);
}

bool BlitRunsMirroredClipped(const SpriteFrame& f, u16* dest, u32 pitch, const SpriteImage& image,
                             const RunCut& cut) {
    return Blit(Mode::Copy, true, f, dest, pitch, image, cut);
}

bool BlitRunsMirroredKeyedClipped(const SpriteFrame& f, u16* dest, u32 pitch,
                                  const SpriteImage& image, const Surface& surface,
                                  const RunCut& cut) {
    return Blit(Mode::Keyed, true, f, dest, pitch, image, cut, &surface);
}

bool DrawRuns(Surface& target, const SpriteImage& image, const SpriteFrame& frame, i32 left,
              i32 top, RunStyle style, bool mirrored) {
    if (!target.Bits()) return false;
    // Clipping works on a copy, so g_clipRect keeps its own edges and gets back only the cuts.
    ClipRegion region = ClipToSurface(g_clipRect, target);
    // Far-off positions must not overflow the box's far corner.
    const auto corner = [](i32 a, u16 extent) {
        // A left of 2147483640 with width 100 gives 2147483647 instead of wrapping negative.
        return static_cast<i32>(
            std::min<std::int64_t>(static_cast<std::int64_t>(a) + extent, INT32_MAX));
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
        // Cuts from both sides can use up a box that is not outside: an empty region at 50 within
        // a box from 40 to 60 cuts 10 and 10 of its 20 columns.
        if (cut.left + cut.right >= frame.width || cut.top + cut.bottom >= frame.height)
            return false;
        x = std::max(left, region.left);
        y = std::max(top, region.top);
    }
    // Checked after clipping, so frames out of view are not walked, and before Rows, which does no
    // check of its own.
    if (!FrameFits(frame, image)) return false;
    u16* dest = target.Row(y) + x;
    const u32 pitch = target.BitsPitch();
    const u16* data = image.data.get();
    const Mode mode = style == RunStyle::Keyed      ? Mode::Keyed
                      : style == RunStyle::Shadowed ? Mode::Shadowed
                                                    : Mode::Copy;
    Rows(mode, mirrored, frame, data, dest, pitch, cut, &target);
    return true;
}
