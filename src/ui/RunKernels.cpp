// The run copiers of each instruction set. The plain one copies a pixel at a time; the vector
// ones (RunBlocks.inl) move blocks of 16, 8 or 4 pixels, a run's last block overlapping the one
// before it, so no access leaves the run.
#include "ui/RunRows.h"

#include <cstdint>

#include "shell/TargetAvx2.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define LK_RUN_VECTORS 1
#endif

namespace runrows {

namespace {

namespace plain {
#include "ui/RunWalk.inl"
}  // namespace plain

template <class Pixel, bool kMirror>
void PlainRowsOf(const SpriteFrame& f, const u16* data, u16* dest, u32 pitch, const RunCut& cut,
                 const Pixel& pixel) {
    plain::WalkRows<kMirror>(f, data, dest, pitch, cut,
                             [&](u16* __restrict d, const u16* __restrict p, i32 n) {
                                 for (i32 i = 0; i < n; ++i)
                                     d[i] = pixel(d[i], p[kMirror ? n - 1 - i : i]);
                             });
}

template <Mode kMode, bool kMirror>
void PlainRowsIn(const SpriteFrame& f, const u16* data, u16* dest, u32 pitch, const RunCut& cut,
                 const Surface& s) {
    if constexpr (kMode == Mode::Copy)
        PlainRowsOf<CopyPixel, kMirror>(f, data, dest, pitch, cut, CopyPixel{});
    else if constexpr (kMode == Mode::Keyed)
        PlainRowsOf<KeyedPixel, kMirror>(f, data, dest, pitch, cut, Keyed(s));
    else PlainRowsOf<ShadowedPixel, kMirror>(f, data, dest, pitch, cut, Shadowed(s));
}

#ifdef LK_RUN_VECTORS
namespace sse2 {
#include "ui/RunBlocks.inl"
}  // namespace sse2

LK_TARGET_AVX2_BEGIN
namespace avx2 {
#define LK_BLOCKS_16 1
#include "ui/RunBlocks.inl"
#undef LK_BLOCKS_16
}  // namespace avx2
LK_TARGET_AVX2_END
#endif

}  // namespace

const RowsSet& PlainRows() {
    static constexpr RowsSet set{
        {{&PlainRowsIn<Mode::Copy, false>, &PlainRowsIn<Mode::Copy, true>},
         {&PlainRowsIn<Mode::Keyed, false>, &PlainRowsIn<Mode::Keyed, true>},
         {&PlainRowsIn<Mode::Shadowed, false>, &PlainRowsIn<Mode::Shadowed, true>}}};
    return set;
}

#ifdef LK_RUN_VECTORS
const RowsSet* Sse2Rows() { return &sse2::kSet; }
const RowsSet* Avx2Rows() { return &avx2::kSet; }
#else
const RowsSet* Sse2Rows() { return nullptr; }
const RowsSet* Avx2Rows() { return nullptr; }
#endif

}  // namespace runrows
