/*
 * Fills textured triangles into a buffer of 16-bit pixels, row by row. The two public calls pack
 * positions and texel co-ordinates into corners; ScanTriangle sorts them by height and walks the
 * long edge against the short ones in 16.16 steps, and DrawSpan clips each row and passes it to a
 * span loop. The span loops come in plain and vector forms that give the same pixels, and the form
 * in use is kept in Spans(), state shared by later calls. Texels are fetched without a bounds
 * check, so a texture must hold 256 by 256 of them.
 */
#include "viewer3d/Rasterize.h"

#include <cstddef>
#include <cstdint>
#include <utility>

#include <cstring>
#include <initializer_list>

#include "shell/Surface.h"
#include "shell/TargetAvx2.h"
#include "viewer3d/FixedPoint.h"

namespace {

// Beyond this a 16.16 difference of two points would not fit in 32 bits; no surface is that
// large, so such points are simply pulled in.
constexpr f32 kCoordinateLimit = 16383.0f;

// Keeps points within 16383 either way, so two differ by at most 32766, and 32766 x 65536 still
// fits in a signed 32-bit value. Infinities end at the limits.
f32 SaneCoordinate(f32 v) {
    // NaN is the one value that differs from itself. It is caught first because both comparisons
    // below would be false for it and let it through.
    if (!(v == v)) return 0.0f;
    if (v > kCoordinateLimit) return kCoordinateLimit;
    if (v < -kCoordinateLimit) return -kCoordinateLimit;
    return v;
}

// 1.5 becomes 98304; a product too large for 32 bits is held at the limit instead of overflowing.
i32 ToFixed(f32 v) { return SaturateToInt(v * 65536.0f); }

// int(65536 / dy), saturated: a triangle a fraction of a pixel tall gives huge steps, not UB.
i32 RowReciprocal(f32 dy) { return SaturateToInt(65536.0f / dy); }

// N is 2 for a single texture (u, v) and 4 when a second pair for the environment texture follows.
// Edges and spans treat the values alike, whatever they mean.
template <int N>
struct Corner {
    f32 x, y;
    i32 c[N];  // texel co-ordinate pairs, 16.16
};

// One side of the triangle at the current row: x and the co-ordinates there, with what each gains
// per row.
template <int N>
struct Edge {
    i32 x, dx;
    i32 c[N], dc[N];

    // Uses one reciprocal, 65536 / height, for all the slopes of the edge. From x 10 to 30 over 8
    // rows it is 8192, and 20 x 65536 x 8192 / 65536 gives 163840, or 2.5 pixels a row. The height
    // must not be zero, which ScanTriangle sees to.
    void Start(const Corner<N>& from, const Corner<N>& to, i32 reciprocal) {
        x = ToFixed(from.x);
        dx = MulDiv(ToFixed(to.x - from.x), reciprocal, kFixedOne);
        for (int k = 0; k < N; ++k) {
            c[k] = from.c[k];
            // Mapping values reach +-2^31: the difference needs 64 bits.
            dc[k] =
                MulDivWide(static_cast<std::int64_t>(to.c[k]) - from.c[k], reciprocal, kFixedOne);
        }
    }
    // The sums wrap, because the saturated slope of a very flat triangle can carry them past 32
    // bits.
    void Step() {
        x = WrapAdd(x, dx);
        for (int k = 0; k < N; ++k) c[k] = WrapAdd(c[k], dc[k]);
    }
    // `rows` steps at once; modular like the single steps.
    void Skip(i32 rows) {
        // Unsigned arithmetic drops the high bits just as repeated wrapping additions would, so
        // skipping 3 rows lands on exactly the values of three Step calls.
        const u32 n = static_cast<u32>(rows);
        x = static_cast<i32>(static_cast<u32>(x) + static_cast<u32>(dx) * n);
        for (int k = 0; k < N; ++k)
            c[k] = static_cast<i32>(static_cast<u32>(c[k]) + static_cast<u32>(dc[k]) * n);
    }
};

inline u32 TexelIndex(u32 u, u32 v) { return ((u >> 16) & 0xFF) | ((v >> 8) & 0xFF00); }

// The span loops: `count` pixels from `out`, the co-ordinates starting at c and moving by step
// per pixel (wrapping, as 32-bit sums do). Mode 2 reads `base` only.
void PlainTexturedSpan(u16* out, int count, const i32* c, const i32* step, const u16* tex,
                       const u16*) {
    // The walk runs on unsigned copies: overflow then wraps by definition, and the caller's arrays
    // stay unchanged.
    u32 u = static_cast<u32>(c[0]), v = static_cast<u32>(c[1]);
    const u32 du = static_cast<u32>(step[0]), dv = static_cast<u32>(step[1]);
    for (int i = 0; i < count; ++i) {
        out[i] = tex[TexelIndex(u, v)];
        u += du;
        v += dv;
    }
}

// Walks two independent co-ordinate pairs and adds the texels as whole 16-bit words. There is no
// limit per colour: a carry runs into the next field, and one out of the top bit is dropped.
void PlainLitSpan(u16* out, int count, const i32* c, const i32* step, const u16* a, const u16* e) {
    u32 u = static_cast<u32>(c[0]), v = static_cast<u32>(c[1]);
    u32 s = static_cast<u32>(c[2]), t = static_cast<u32>(c[3]);
    const u32 du = static_cast<u32>(step[0]), dv = static_cast<u32>(step[1]);
    const u32 ds = static_cast<u32>(step[2]), dt = static_cast<u32>(step[3]);
    for (int i = 0; i < count; ++i) {
        out[i] = static_cast<u16>(a[TexelIndex(u, v)] + e[TexelIndex(s, t)]);
        u += du;
        v += dv;
        s += ds;
        t += dt;
    }
}

#if defined(__x86_64__) || defined(__i386__)
// Tells ChoiceOf that the vector loops exist. Builds for other processors have the plain loops
// alone.
#define LK_SPAN_VECTORS 1

// Sixteen pixels at a time: the vector lanes hold the co-ordinates of pixels i..i + 15 (start +
// lane x step, the very sums a pixel-by-pixel walk reaches) and turn them into texel indices;
// the texels are read one by one from those (the processor's gathers are slower than that).
// Built for SSE2 (vectors of four lanes) and AVX2 (of eight).
#define LK_SPAN_BODY                                                                               \
    struct Walk {                                                                                  \
        Lanes u, v, du, dv;                                                                        \
        Walk(u32 u0, u32 v0, u32 stepU, u32 stepV) {                                               \
            for (int k = 0; k < kLanes; ++k) {                                                     \
                u[k] = u0 + static_cast<u32>(k) * stepU;                                           \
                v[k] = v0 + static_cast<u32>(k) * stepV;                                           \
            }                                                                                      \
            du = Lanes{} + stepU * static_cast<u32>(kLanes);                                       \
            dv = Lanes{} + stepV * static_cast<u32>(kLanes);                                       \
        }                                                                                          \
        /* The indices of the next lanes' texels; then the co-ordinates move on. */                \
        void Next(u32* index) {                                                                    \
            const Lanes i = ((u >> 16) & 0xFFu) | ((v >> 8) & 0xFF00u);                            \
            std::memcpy(index, &i, sizeof i);                                                      \
            u += du;                                                                               \
            v += dv;                                                                               \
        }                                                                                          \
    };                                                                                             \
    void Textured(u16* out, int count, const i32* c, const i32* step, const u16* tex,              \
                  const u16*) {                                                                    \
        Walk uv(static_cast<u32>(c[0]), static_cast<u32>(c[1]), static_cast<u32>(step[0]),         \
                static_cast<u32>(step[1]));                                                        \
        alignas(32) u32 at[kBlock];                                                                \
        for (int i = 0; i < count; i += kBlock) {                                                  \
            for (int h = 0; h < kBlock; h += kLanes) uv.Next(at + h);                              \
            if (count - i >= kBlock) {                                                             \
                /* Two indices a word: half the reads of them. */                                  \
                std::uint64_t a2[kBlock / 2];                                                      \
                std::memcpy(a2, at, sizeof a2);                                                    \
                for (int k = 0; k < kBlock / 2; ++k) {                                             \
                    out[i + 2 * k] = tex[static_cast<u32>(a2[k])];                                 \
                    out[i + 2 * k + 1] = tex[a2[k] >> 32];                                         \
                }                                                                                  \
                continue;                                                                          \
            }                                                                                      \
            for (int k = 0; k < count - i; ++k) out[i + k] = tex[at[k]];                           \
        }                                                                                          \
    }                                                                                              \
    void Lit(u16* out, int count, const i32* c, const i32* step, const u16* a, const u16* e) {     \
        Walk uv(static_cast<u32>(c[0]), static_cast<u32>(c[1]), static_cast<u32>(step[0]),         \
                static_cast<u32>(step[1]));                                                        \
        Walk st(static_cast<u32>(c[2]), static_cast<u32>(c[3]), static_cast<u32>(step[2]),         \
                static_cast<u32>(step[3]));                                                        \
        alignas(32) u32 at[kBlock], et[kBlock];                                                    \
        for (int i = 0; i < count; i += kBlock) {                                                  \
            for (int h = 0; h < kBlock; h += kLanes) {                                             \
                uv.Next(at + h);                                                                   \
                st.Next(et + h);                                                                   \
            }                                                                                      \
            if (count - i >= kBlock) {                                                             \
                /* Two indices a word: half the reads of them. */                                  \
                std::uint64_t a2[kBlock / 2], e2[kBlock / 2];                                      \
                std::memcpy(a2, at, sizeof a2);                                                    \
                std::memcpy(e2, et, sizeof e2);                                                    \
                for (int k = 0; k < kBlock / 2; ++k) {                                             \
                    out[i + 2 * k] =                                                               \
                        static_cast<u16>(a[static_cast<u32>(a2[k])] + e[static_cast<u32>(e2[k])]); \
                    out[i + 2 * k + 1] = static_cast<u16>(a[a2[k] >> 32] + e[e2[k] >> 32]);        \
                }                                                                                  \
                continue;                                                                          \
            }                                                                                      \
            for (int k = 0; k < count - i; ++k)                                                    \
                out[i + k] = static_cast<u16>(a[at[k]] + e[et[k]]);                                \
        }                                                                                          \
    }

// Must be even and a multiple of both lane counts, as the indices are filled a vector at a time
// and read back in pairs. A span of 37 pixels takes two full blocks and then 5 single texels; the
// last block still computes 16 indices but writes only those 5 pixels.
constexpr int kBlock = 16;

namespace sse2 {
// Unsigned lanes wrap like the sums of the plain loops, which keeps the pixels identical.
typedef u32 Lanes __attribute__((vector_size(16)));
// Has to agree with the vector size above: 16 bytes hold four 32-bit values.
constexpr int kLanes = 4;
// The body picks up Lanes and kLanes from the namespace around it, so both must be declared before
// this point.
LK_SPAN_BODY
}  // namespace sse2

// What lies between this and the matching end may use AVX2 instructions, so it must be reached
// only through ChoiceOf, which asks the processor first.
LK_TARGET_AVX2_BEGIN
namespace avx2 {
typedef u32 Lanes __attribute__((vector_size(32)));
// With eight lanes a block of 16 indices takes two vector steps instead of four.
constexpr int kLanes = 8;
LK_SPAN_BODY
}  // namespace avx2
// The code from here on also runs on processors without AVX2 and must stay outside the marked
// part.
LK_TARGET_AVX2_END
#undef LK_SPAN_BODY
#endif

using SpanFn = void (*)(u16* out, int count, const i32* c, const i32* step, const u16* a,
                        const u16* e);

// The two loops are set together or are both null, so testing one of them is enough.
struct SpanChoice {
    SpanIsa isa;
    SpanFn textured, lit;
};

// Looks up the loops without changing the ones in use. Null loops mean that this build or this
// processor does not have them.
SpanChoice ChoiceOf(SpanIsa isa) {
    switch (isa) {
    case SpanIsa::Plain: return SpanChoice{isa, &PlainTexturedSpan, &PlainLitSpan};
#ifdef LK_SPAN_VECTORS
    case SpanIsa::Sse2: return SpanChoice{isa, &sse2::Textured, &sse2::Lit};
    case SpanIsa::Avx2:
        // Asked at run time, because the machine that runs the program may differ from the one
        // that built it.
        if (__builtin_cpu_supports("avx2")) return SpanChoice{isa, &avx2::Textured, &avx2::Lit};
        break;
#else
    default: break;
#endif
    }
    // The isa named here carries no meaning; callers go by the null loops.
    return SpanChoice{SpanIsa::Plain, nullptr, nullptr};
}

// The widest loops the processor has, until a test picks others.
SpanChoice& Spans() {
    // Worked out on the first call and kept. A reference is returned so that UseSpanIsa can
    // overwrite it.
    static SpanChoice chosen = [] {
        // Widest first: the first set that is available wins.
        for (SpanIsa isa : {SpanIsa::Avx2, SpanIsa::Sse2})
            if (ChoiceOf(isa).textured) return ChoiceOf(isa);
        return ChoiceOf(SpanIsa::Plain);
    }();
    return chosen;
}

// Binds a texture to a loop so that DrawSpan needs to know neither. The null stands in for the
// environment texture, which the single-texture loops do not read.
struct PlainSpan {
    const u16* texture;
    SpanFn fn;
    void operator()(u16* out, int count, const i32* c, const i32* step) const {
        fn(out, count, c, step, texture, nullptr);
    }
};

// Needs four co-ordinates per pixel: the first pair reads the base, the second the environment, so
// it goes with N = 4.
struct LitSpan {
    const u16* base;
    const u16* environment;
    SpanFn fn;
    void operator()(u16* out, int count, const i32* c, const i32* step) const {
        fn(out, count, c, step, base, environment);
    }
};

template <int N, typename Span>
void DrawSpan(u16* row, i32 width, const Edge<N>& left, const Edge<N>& right, const Span& span) {
    // The shift rounds down, for negative values too: -0.5 lies in column -1, not 0.
    std::int64_t start = left.x >> 16;
    // The right column is left out, so triangles sharing an edge normally do not both draw it:
    // from 10.25 to 14.75 the pixels are 10 to 13.
    std::int64_t count = (right.x >> 16) - start;
    // A sliver narrower than a pixel still draws one, as does a row whose edges have crossed.
    if (count < 1) count = 1;
    std::int64_t skip = 0;
    if (start < 0) {
        // Pixels left of the target are counted, not drawn: a start of -3 with 10 pixels becomes 7
        // pixels from column 0, and the co-ordinates are moved on by 3 further down.
        skip = -start;
        if (skip >= count) return;
        count -= skip;
        start = 0;
    }
    if (start >= width) return;
    // Cutting the right end changes no co-ordinates, since the steps are taken from the full width
    // of the edges.
    if (count > width - start) count = width - start;
    i32 c[N];
    i32 step[N];
    for (int k = 0; k < N; ++k) c[k] = left.c[k];
    // The per-pixel steps cost a division each; a span of one pixel never takes one.
    if (count > 1 || skip > 0) {
        // Never zero here: this branch implies at least two columns between the edges before
        // clipping, so the distance is more than 65536.
        const std::int64_t w = static_cast<std::int64_t>(right.x) - left.x;
        // Texels per pixel in 16.16: a gain of 64 texels across 16 pixels gives a step of 4
        // texels.
        for (int k = 0; k < N; ++k)
            step[k] = MulDivWide(static_cast<std::int64_t>(right.c[k]) - left.c[k], kFixedOne, w);
        // Moves the start past the clipped pixels. The product is formed in 64 bits and then cut
        // to 32, the same result as wrapping single steps.
        for (int k = 0; k < N; ++k)
            c[k] = static_cast<i32>(static_cast<u32>(c[k]) + static_cast<u32>(step[k] * skip));
    } else {
        // A lone pixel needs no step, but the loops read the array all the same, so it must hold
        // defined values.
        for (int k = 0; k < N; ++k) step[k] = 0;
    }
    span(row + start, static_cast<int>(count), c, step);
}

// Rows from `row` up to end - 1 between the two edges, which step once per row either way.
template <int N, typename Span>
void DrawRows(const FillTarget& target, i32& row, i32 end, Edge<N>& left, Edge<N>& right,
              const Span& span) {
    // Jumps over rows above the target in one go instead of stepping through each.
    if (row < 0 && row < end) {
        // Stops at row 0 or at the end, whichever comes first: from -5 to 10 it skips 5 rows, from
        // -5 to -2 only 3, and the loop below then does not run.
        const i32 skipped = (end < 0 ? end : 0) - row;
        // Both edges must move with the row. The long edge is used again for the lower half and
        // would otherwise lag behind.
        left.Skip(skipped);
        right.Skip(skipped);
        row += skipped;
    }
    // The end row is not drawn; it belongs to the lower half or to the triangle below. The
    // caller's row is advanced, so the next half carries on from there.
    for (; row < end; ++row) {
        // Leaving without stepping the edges does no harm: the row is set to the end, which is at
        // or below the bottom, so the lower half draws nothing either.
        if (row >= target.height) {
            row = end;  // every later row is below the target too
            return;
        }
        // The pitch counts 16-bit pixels, not bytes, and the offset is widened before multiplying.
        u16* line = target.pixels + static_cast<std::ptrdiff_t>(row) * target.pitch;
        DrawSpan(line, target.width, left, right, span);
        // Steps even when the span was clipped away, so that the edges stay level with the row.
        left.Step();
        right.Step();
    }
}

template <int N, typename Span>
void ScanTriangle(const FillTarget& target, Corner<N> k0, Corner<N> k1, Corner<N> k2,
                  const Span& span) {
    // With this check the rows below can rely on a real buffer with at least one pixel.
    if (!target.pixels || target.width <= 0 || target.height <= 0) return;
    // Works on copies passed by value, so the caller's points are not altered. It comes before
    // sorting because comparisons with NaN would not order the corners.
    for (Corner<N>* k : {&k0, &k1, &k2}) {
        k->x = SaneCoordinate(k->x);
        k->y = SaneCoordinate(k->y);
    }
    // Three exchanges sort by height: 30, 10, 20 becomes 10, 30, 20 and then 10, 20, 30. The
    // winding is lost in this, so a triangle facing either way is drawn.
    if (k0.y > k1.y) std::swap(k0, k1);
    if (k1.y > k2.y) std::swap(k1, k2);
    if (k0.y > k1.y) std::swap(k0, k1);
    // A triangle without height covers no row and would make the reciprocal divide by zero.
    if (k2.y == k0.y) return;

    // Runs from the top corner to the bottom one and is shared by both halves, so it is started
    // once and keeps its place between them.
    Edge<N> longEdge;
    longEdge.Start(k0, k2, RowReciprocal(k2.y - k0.y));
    i32 row = SaturateToInt(k0.y);

    // A flat top has no upper half; skipping it also avoids a division by zero.
    if (k0.y < k1.y) {
        Edge<N> upper;
        upper.Start(k0, k1, RowReciprocal(k1.y - k0.y));
        const i32 end = SaturateToInt(k1.y);
        // Both edges leave the same corner, so the one that gains more x per row is the right one.
        if (longEdge.dx >= upper.dx) DrawRows(target, row, end, upper, longEdge, span);
        else DrawRows(target, row, end, longEdge, upper, span);
    }
    // A flat bottom is finished once the upper half is drawn.
    if (k2.y == k1.y) return;

    Edge<N> lower;
    lower.Start(k1, k2, RowReciprocal(k2.y - k1.y));
    const i32 end = SaturateToInt(k2.y);
    // The long edge has by now been stepped down to the middle corner's row, or is still at the
    // top if that was flat. If it stands at or right of that corner, it is the right edge.
    if (longEdge.x >= ToFixed(k1.x)) DrawRows(target, row, end, lower, longEdge, span);
    else DrawRows(target, row, end, longEdge, lower, span);
}

}  // namespace

// Only asks; the loops in use stay as they are.
bool SpanIsaAvailable(SpanIsa isa) { return ChoiceOf(isa).textured != nullptr; }

// A set that is not available is refused and the current one stays. Otherwise the change holds for
// triangles drawn from then on.
bool UseSpanIsa(SpanIsa isa) {
    const SpanChoice choice = ChoiceOf(isa);
    if (!choice.textured) return false;
    Spans() = choice;
    return true;
}

SpanIsa CurrentSpanIsa() { return Spans().isa; }

// Describes the surface's own memory without copying it, so the result is good only while the
// surface stays locked.
FillTarget FillTargetOf(const Surface& locked) {
    FillTarget t;
    if (!locked.Exists()) return t;
    t.pixels = locked.Bits();
    // Converts bytes to 16-bit pixels: 1280 bytes a row become 640.
    t.pitch = static_cast<i32>(locked.BitsPitch() / 2);
    t.width = locked.BitsWidth();
    t.height = locked.BitsHeight();
    return t;
}

// Reads only x and y of the points. There is no depth test, so where triangles overlap the one
// drawn last is seen.
void RasterizeTexturedTriangle(const u16* texture, const FillTarget& target, const Vector3& p0,
                               const Vector3& p1, const Vector3& p2, MapCoord t0, MapCoord t1,
                               MapCoord t2) {
    if (!texture) return;
    ScanTriangle<2>(target, {p0.x, p0.y, {t0.u, t0.v}}, {p1.x, p1.y, {t1.u, t1.v}},
                    {p2.x, p2.y, {t2.u, t2.v}}, PlainSpan{texture, Spans().textured});
}

void RasterizeLitTexturedTriangle(const u16* base, const u16* environment, const FillTarget& target,
                                  const Vector3& p0, const Vector3& p1, const Vector3& p2,
                                  MapCoord t0, MapCoord t1, MapCoord t2, MapCoord e0, MapCoord e1,
                                  MapCoord e2) {
    // Both textures are read for each pixel, so if either is absent nothing is drawn.
    if (!base || !environment) return;
    ScanTriangle<4>(target, {p0.x, p0.y, {t0.u, t0.v, e0.u, e0.v}},
                    {p1.x, p1.y, {t1.u, t1.v, e1.u, e1.v}}, {p2.x, p2.y, {t2.u, t2.v, e2.u, e2.v}},
                    LitSpan{base, environment, Spans().lit});
}
