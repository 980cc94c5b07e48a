// The run blitters: sprite frames drawn straight into 16-bit surface memory, one per
// combination of mode (opaque, keyed, shadowed), cutting and mirroring.
//
// Each blitter walks the frame's row records from the image; the frame is first checked against
// the image (a frame that does not fit draws nothing and returns false). The destination is the
// caller's: `dest` is where the box's top-left pixel goes (for cut frames the first visible
// pixel), and the box, less its cuts, must lie inside the destination memory. DrawRuns places
// a frame safely and picks the blitter.
#pragma once

#include "shell/Surface.h"
#include "ui/ClipRegion.h"
#include "ui/SpriteBank.h"
#include "ui/SpriteImage.h"

// Pixels of a cut frame not drawn on each side of its box.
struct RunCut {
    u16 left = 0;
    u16 right = 0;
    u16 top = 0;
    u16 bottom = 0;
};

inline RunCut CutsOf(const ClipRegion& region) {
    return RunCut{region.cutLeft, region.cutRight, region.cutTop, region.cutBottom};
}

// Whether every row record of the frame lies inside the image's data and inside the frame's
// width (skip + count <= width); false for an unloaded image or an odd offset. A frame found to
// fit an image's content read from its file is not walked again while neither changes.
bool FrameFits(const SpriteFrame& frame, const SpriteImage& image);

// Mirrored blitters draw the box's exact left-right reflection: the pixel at column c of the
// frame goes to column width - 1 - c.
bool BlitRuns(const SpriteFrame& frame, u16* dest, u32 pitch, const SpriteImage& image);
// Floor tiles; a row with an odd count has its last pixel copied on its own.
bool BlitRunsTile(const SpriteFrame& frame, u16* dest, u32 pitch, const SpriteImage& image);
bool BlitRunsKeyed(const SpriteFrame& frame, u16* dest, u32 pitch, const SpriteImage& image,
                   const Surface& surface);
bool BlitRunsShadowed(const SpriteFrame& frame, u16* dest, u32 pitch, const SpriteImage& image,
                      const Surface& surface);
bool BlitRunsClipped(const SpriteFrame& frame, u16* dest, u32 pitch, const SpriteImage& image,
                     const RunCut& cut);
bool BlitRunsKeyedClipped(const SpriteFrame& frame, u16* dest, u32 pitch, const SpriteImage& image,
                          const Surface& surface, const RunCut& cut);
bool BlitRunsShadowedClipped(const SpriteFrame& frame, u16* dest, u32 pitch,
                             const SpriteImage& image, const Surface& surface, const RunCut& cut);
bool BlitRunsMirrored(const SpriteFrame& frame, u16* dest, u32 pitch, const SpriteImage& image);
bool BlitRunsMirroredKeyed(const SpriteFrame& frame, u16* dest, u32 pitch, const SpriteImage& image,
                           const Surface& surface);
bool BlitRunsMirroredClipped(const SpriteFrame& frame, u16* dest, u32 pitch,
                             const SpriteImage& image, const RunCut& cut);
bool BlitRunsMirroredKeyedClipped(const SpriteFrame& frame, u16* dest, u32 pitch,
                                  const SpriteImage& image, const Surface& surface,
                                  const RunCut& cut);

enum class RunStyle : u8 { Opaque, Tile, Keyed, Shadowed };

// The instruction sets the blitters can draw with, all to the same pixels: one pixel at a time,
// or blocks of 8 (SSE2) or 16 (AVX2) pixels. The widest the processor has is used from the start.
enum class RunIsa : u8 { Plain, Sse2, Avx2 };
bool RunIsaAvailable(RunIsa isa);
// The set every blitter uses from now on; false, and nothing changed, where it is not available.
bool UseRunIsa(RunIsa isa);
RunIsa CurrentRunIsa();

// Draws the frame with its box's top-left corner at (left, top): the box is tested against
// g_clipRect cut to the surface (g_clipRect keeps the cut amounts), then drawn whole, cut, or
// not at all. False when nothing was drawn: outside, a bad frame, or no surface memory.
bool DrawRuns(Surface& target, const SpriteImage& image, const SpriteFrame& frame, i32 left,
              i32 top, RunStyle style, bool mirrored);

// The box's left edge for a frame whose hot spot goes to x. A mirrored frame turns about the
// hot spot, so the hot spot's distance from the right edge (`advance`) comes first.
inline i32 FrameLeft(const SpriteFrame& frame, i32 x, bool mirrored) {
    return x - (mirrored ? frame.advance : frame.hotX);
}
