// The vector run copiers, included by RunKernels.cpp once for each instruction set it builds
// them for (in a namespace of their own, under that set's target); LK_BLOCKS_16 adds the blocks
// of 16 pixels. Every lane does what the plain pixel operation does.

#define LK_INLINE inline __attribute__((always_inline))

#include "ui/RunWalk.inl"

// Blocks of 4 pixels in the low half of a 128-bit register.
struct Lanes4 {
    using V = __m128i;
    static constexpr int kLanes = 4;
    static LK_INLINE V Load(const u16* p) { return _mm_loadl_epi64(reinterpret_cast<const V*>(p)); }
    static LK_INLINE void Store(u16* p, V v) { _mm_storel_epi64(reinterpret_cast<V*>(p), v); }
    // The four low lanes in the other order.
    static LK_INLINE V Reverse(V v) { return _mm_shufflelo_epi16(v, 0x1B); }
    static LK_INLINE V Splat(u16 x) { return _mm_set1_epi16(static_cast<short>(x)); }
    static LK_INLINE V Equal(V a, V b) { return _mm_cmpeq_epi16(a, b); }
    // m ? a : b, lane by lane (each lane of m all ones or all zeros).
    static LK_INLINE V Select(V m, V a, V b) { return _mm_or_si128(_mm_and_si128(m, a), _mm_andnot_si128(m, b)); }
    static LK_INLINE V Half(V v) { return _mm_srli_epi16(v, 1); }
    static LK_INLINE V Quarter(V v) { return _mm_srli_epi16(v, 2); }
    static LK_INLINE V And(V a, V b) { return _mm_and_si128(a, b); }
    static LK_INLINE V Add(V a, V b) { return _mm_add_epi16(a, b); }
};

// Blocks of 8 pixels in a 128-bit register.
struct Lanes8 : Lanes4 {
    static constexpr int kLanes = 8;
    static LK_INLINE V Load(const u16* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
    static LK_INLINE void Store(u16* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }
    static LK_INLINE V Reverse(V v) {
        return _mm_shuffle_epi32(_mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0x1B), 0x1B), 0x4E);
    }
};

#ifdef LK_BLOCKS_16
// Blocks of 16 pixels in a 256-bit register.
struct Lanes16 {
    using V = __m256i;
    static constexpr int kLanes = 16;
    static LK_INLINE V Load(const u16* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
    static LK_INLINE void Store(u16* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
    static LK_INLINE V Reverse(V v) {
        const V pairs = _mm256_setr_epi8(14, 15, 12, 13, 10, 11, 8, 9, 6, 7, 4, 5, 2, 3, 0, 1, 14, 15,
                                         12, 13, 10, 11, 8, 9, 6, 7, 4, 5, 2, 3, 0, 1);
        return _mm256_permute4x64_epi64(_mm256_shuffle_epi8(v, pairs), 0x4E);
    }
    static LK_INLINE V Splat(u16 x) { return _mm256_set1_epi16(static_cast<short>(x)); }
    static LK_INLINE V Equal(V a, V b) { return _mm256_cmpeq_epi16(a, b); }
    static LK_INLINE V Select(V m, V a, V b) { return _mm256_blendv_epi8(b, a, m); }
    static LK_INLINE V Half(V v) { return _mm256_srli_epi16(v, 1); }
    static LK_INLINE V Quarter(V v) { return _mm256_srli_epi16(v, 2); }
    static LK_INLINE V And(V a, V b) { return _mm256_and_si256(a, b); }
    static LK_INLINE V Add(V a, V b) { return _mm256_add_epi16(a, b); }
};
#endif

// The modes on a block, their constants splat once per run.
template <class L>
struct CopyBlock {
    using V = typename L::V;
    static constexpr bool kReadsDest = false;
    explicit LK_INLINE CopyBlock(const CopyPixel&) {}
    LK_INLINE V operator()(V, V p) const { return p; }
};

template <class L>
struct KeyedBlock {
    using V = typename L::V;
    static constexpr bool kReadsDest = true;
    V key;
    explicit LK_INLINE KeyedBlock(const KeyedPixel& k) : key(L::Splat(k.key)) {}
    LK_INLINE V operator()(V d, V p) const { return L::Select(L::Equal(p, key), d, p); }
};

template <class L>
struct ShadowedBlock {
    using V = typename L::V;
    static constexpr bool kReadsDest = true;
    V key, half, dark, halfMask, quarterMask;
    explicit LK_INLINE ShadowedBlock(const ShadowedPixel& s)
        : key(L::Splat(s.key)), half(L::Splat(s.half)), dark(L::Splat(s.dark)),
          halfMask(L::Splat(s.halfMask)), quarterMask(L::Splat(s.quarterMask)) {}
    LK_INLINE V operator()(V d, V p) const {
        const V halved = L::And(L::Half(d), halfMask);
        const V darkened = L::Add(halved, L::And(L::Quarter(d), quarterMask));
        V out = L::Select(L::Equal(p, dark), darkened, p);
        out = L::Select(L::Equal(p, half), halved, out);
        return L::Select(L::Equal(p, key), d, out);
    }
};

template <class L, class Pixel>
struct BlockOf;
template <class L>
struct BlockOf<L, CopyPixel> {
    using Type = CopyBlock<L>;
};
template <class L>
struct BlockOf<L, KeyedPixel> {
    using Type = KeyedBlock<L>;
};
template <class L>
struct BlockOf<L, ShadowedPixel> {
    using Type = ShadowedBlock<L>;
};

// The block of lanes L at `at` of a run of n pixels: pixels [at, at + L) forward, or for a
// mirrored run those ending `at` pixels back from the run's end, reversed.
template <class L, bool kMirror, class Block>
LK_INLINE typename L::V BlockAt(u16* d, const u16* p, i32 n, i32 at, const Block& block) {
    const typename L::V source =
        kMirror ? L::Reverse(L::Load(p + (n - at - L::kLanes))) : L::Load(p + at);
    return block(Block::kReadsDest ? L::Load(d + at) : source, source);
}

// n >= L::kLanes pixels in blocks. When n is not a whole number of blocks, the last block ends
// at the run's end, overlapping the one before it: it is made from the destination as it was,
// before any store (each lane's pixel depends only on its own old value, so the lanes both blocks
// hold come out the same), and stored last. Reading it back after the stores would stall on them.
template <class L, bool kMirror, class Block>
LK_INLINE void Blocks(u16* d, const u16* p, i32 n, const Block& block) {
    constexpr i32 kL = L::kLanes;
    const i32 whole = n - n % kL;
    if (whole == n) {
        i32 at = 0;
        // Four blocks a step where a block does more than move pixels, so that a 64-pixel row
        // takes no loop; a forward copy was measured no faster for it.
        if constexpr (Block::kReadsDest || kMirror)
            for (; at + 4 * kL <= n; at += 4 * kL)
#pragma GCC unroll 4
                for (i32 u = 0; u < 4; ++u)
                    L::Store(d + at + u * kL, BlockAt<L, kMirror>(d, p, n, at + u * kL, block));
        for (; at < n; at += kL) L::Store(d + at, BlockAt<L, kMirror>(d, p, n, at, block));
        return;
    }
    const typename L::V last = BlockAt<L, kMirror>(d, p, n, n - kL, block);
    for (i32 at = 0; at < whole; at += kL) L::Store(d + at, BlockAt<L, kMirror>(d, p, n, at, block));
    L::Store(d + (n - kL), last);
}

// One run: the widest blocks that fit it, then pixel by pixel below 4.
template <bool kMirror, class Pixel>
LK_INLINE void Run(u16* d, const u16* p, i32 n, const Pixel& pixel) {
#ifdef LK_BLOCKS_16
    if (n >= 16) return Blocks<Lanes16, kMirror>(d, p, n, typename BlockOf<Lanes16, Pixel>::Type(pixel));
#endif
    if (n >= 8) return Blocks<Lanes8, kMirror>(d, p, n, typename BlockOf<Lanes8, Pixel>::Type(pixel));
    if (n >= 4) return Blocks<Lanes4, kMirror>(d, p, n, typename BlockOf<Lanes4, Pixel>::Type(pixel));
    for (i32 i = 0; i < n; ++i) d[i] = pixel(d[i], p[kMirror ? n - 1 - i : i]);
}

template <bool kMirror, class Pixel>
struct Runner {
    Pixel pixel;
    LK_INLINE void operator()(u16* d, const u16* p, i32 n) const { Run<kMirror>(d, p, n, pixel); }
};

template <Mode kMode, bool kMirror>
void Rows(const SpriteFrame& f, const u16* data, u16* dest, u32 pitch, const RunCut& cut,
          const Surface& s) {
    // Shadows and reversals take long enough per row to want the rows below fetched ahead.
    constexpr bool kAhead = kMirror || kMode == Mode::Shadowed;
    if constexpr (kMode == Mode::Copy)
        WalkRows<kMirror, Runner<kMirror, CopyPixel>, kAhead>(f, data, dest, pitch, cut, {CopyPixel{}});
    else if constexpr (kMode == Mode::Keyed)
        WalkRows<kMirror, Runner<kMirror, KeyedPixel>, kAhead>(f, data, dest, pitch, cut, {Keyed(s)});
    else
        WalkRows<kMirror, Runner<kMirror, ShadowedPixel>, kAhead>(f, data, dest, pitch, cut, {Shadowed(s)});
}

constexpr RowsSet kSet{{{&Rows<Mode::Copy, false>, &Rows<Mode::Copy, true>},
                        {&Rows<Mode::Keyed, false>, &Rows<Mode::Keyed, true>},
                        {&Rows<Mode::Shadowed, false>, &Rows<Mode::Shadowed, true>}}};

#undef LK_INLINE
