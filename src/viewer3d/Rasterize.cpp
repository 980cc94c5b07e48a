#include "viewer3d/Rasterize.h"

#include <cstddef>
#include <cstdint>
#include <utility>

#include "shell/Surface.h"
#include "viewer3d/FixedPoint.h"

namespace {

// Beyond this a 16.16 difference of two points would not fit in 32 bits; no surface is that
// large, so such points are simply pulled in.
constexpr f32 kCoordinateLimit = 16383.0f;

f32 SaneCoordinate(f32 v) {
    if (!(v == v)) return 0.0f;
    if (v > kCoordinateLimit) return kCoordinateLimit;
    if (v < -kCoordinateLimit) return -kCoordinateLimit;
    return v;
}

i32 ToFixed(f32 v) { return SaturateToInt(v * 65536.0f); }

// int(65536 / dy), saturated: a triangle a fraction of a pixel tall gives huge steps, not UB.
i32 RowReciprocal(f32 dy) { return SaturateToInt(65536.0f / dy); }

template <int N>
struct Corner {
    f32 x, y;
    i32 c[N];  // texel co-ordinate pairs, 16.16
};

template <int N>
struct Edge {
    i32 x, dx;
    i32 c[N], dc[N];

    void Start(const Corner<N>& from, const Corner<N>& to, i32 reciprocal) {
        x = ToFixed(from.x);
        dx = MulDiv(ToFixed(to.x - from.x), reciprocal, kFixedOne);
        for (int k = 0; k < N; ++k) {
            c[k] = from.c[k];
            // Mapping values reach +-2^31: the difference needs 64 bits.
            dc[k] = MulDivWide(static_cast<std::int64_t>(to.c[k]) - from.c[k], reciprocal, kFixedOne);
        }
    }
    void Step() {
        x = WrapAdd(x, dx);
        for (int k = 0; k < N; ++k) c[k] = WrapAdd(c[k], dc[k]);
    }
    // `rows` steps at once; modular like the single steps.
    void Skip(i32 rows) {
        const u32 n = static_cast<u32>(rows);
        x = static_cast<i32>(static_cast<u32>(x) + static_cast<u32>(dx) * n);
        for (int k = 0; k < N; ++k) c[k] = static_cast<i32>(static_cast<u32>(c[k]) + static_cast<u32>(dc[k]) * n);
    }
};

inline u32 TexelIndex(u32 u, u32 v) { return ((u >> 16) & 0xFF) | ((v >> 8) & 0xFF00); }

struct PlainSpan {
    const u16* texture;
    void operator()(u16* out, int count, const i32* c, const i32* step) const {
        u32 u = static_cast<u32>(c[0]), v = static_cast<u32>(c[1]);
        const u32 du = static_cast<u32>(step[0]), dv = static_cast<u32>(step[1]);
        const u16* tex = texture;
        for (int i = 0; i < count; ++i) {
            out[i] = tex[TexelIndex(u, v)];
            u += du;
            v += dv;
        }
    }
};

struct LitSpan {
    const u16* base;
    const u16* environment;
    void operator()(u16* out, int count, const i32* c, const i32* step) const {
        u32 u = static_cast<u32>(c[0]), v = static_cast<u32>(c[1]);
        u32 s = static_cast<u32>(c[2]), t = static_cast<u32>(c[3]);
        const u32 du = static_cast<u32>(step[0]), dv = static_cast<u32>(step[1]);
        const u32 ds = static_cast<u32>(step[2]), dt = static_cast<u32>(step[3]);
        const u16* a = base;
        const u16* e = environment;
        for (int i = 0; i < count; ++i) {
            out[i] = static_cast<u16>(a[TexelIndex(u, v)] + e[TexelIndex(s, t)]);
            u += du;
            v += dv;
            s += ds;
            t += dt;
        }
    }
};

template <int N, typename Span>
void DrawSpan(u16* row, i32 width, const Edge<N>& left, const Edge<N>& right, const Span& span) {
    std::int64_t start = left.x >> 16;
    std::int64_t count = (right.x >> 16) - start;
    if (count < 1) count = 1;
    std::int64_t skip = 0;
    if (start < 0) {
        skip = -start;
        if (skip >= count) return;
        count -= skip;
        start = 0;
    }
    if (start >= width) return;
    if (count > width - start) count = width - start;
    i32 c[N];
    i32 step[N];
    for (int k = 0; k < N; ++k) c[k] = left.c[k];
    // The per-pixel steps cost a division each; a span of one pixel never takes one.
    if (count > 1 || skip > 0) {
        const std::int64_t w = static_cast<std::int64_t>(right.x) - left.x;
        for (int k = 0; k < N; ++k)
            step[k] = MulDivWide(static_cast<std::int64_t>(right.c[k]) - left.c[k], kFixedOne, w);
        for (int k = 0; k < N; ++k)
            c[k] = static_cast<i32>(static_cast<u32>(c[k]) + static_cast<u32>(step[k] * skip));
    } else {
        for (int k = 0; k < N; ++k) step[k] = 0;
    }
    span(row + start, static_cast<int>(count), c, step);
}

// Rows from `row` up to end - 1 between the two edges, which step once per row either way.
template <int N, typename Span>
void DrawRows(const FillTarget& target, i32& row, i32 end, Edge<N>& left, Edge<N>& right,
              const Span& span) {
    if (row < 0 && row < end) {
        const i32 skipped = (end < 0 ? end : 0) - row;
        left.Skip(skipped);
        right.Skip(skipped);
        row += skipped;
    }
    for (; row < end; ++row) {
        if (row >= target.height) {
            row = end;  // every later row is below the target too
            return;
        }
        u16* line = target.pixels + static_cast<std::ptrdiff_t>(row) * target.pitch;
        DrawSpan(line, target.width, left, right, span);
        left.Step();
        right.Step();
    }
}

template <int N, typename Span>
void ScanTriangle(const FillTarget& target, Corner<N> k0, Corner<N> k1, Corner<N> k2, const Span& span) {
    if (!target.pixels || target.width <= 0 || target.height <= 0) return;
    for (Corner<N>* k : {&k0, &k1, &k2}) {
        k->x = SaneCoordinate(k->x);
        k->y = SaneCoordinate(k->y);
    }
    if (k0.y > k1.y) std::swap(k0, k1);
    if (k1.y > k2.y) std::swap(k1, k2);
    if (k0.y > k1.y) std::swap(k0, k1);
    if (k2.y == k0.y) return;

    Edge<N> longEdge;
    longEdge.Start(k0, k2, RowReciprocal(k2.y - k0.y));
    i32 row = SaturateToInt(k0.y);

    if (k0.y < k1.y) {
        Edge<N> upper;
        upper.Start(k0, k1, RowReciprocal(k1.y - k0.y));
        const i32 end = SaturateToInt(k1.y);
        if (longEdge.dx >= upper.dx)
            DrawRows(target, row, end, upper, longEdge, span);
        else
            DrawRows(target, row, end, longEdge, upper, span);
    }
    if (k2.y == k1.y) return;

    Edge<N> lower;
    lower.Start(k1, k2, RowReciprocal(k2.y - k1.y));
    const i32 end = SaturateToInt(k2.y);
    if (longEdge.x >= ToFixed(k1.x))
        DrawRows(target, row, end, lower, longEdge, span);
    else
        DrawRows(target, row, end, longEdge, lower, span);
}

}  // namespace

FillTarget FillTargetOf(const Surface& locked) {
    FillTarget t;
    if (!locked.Exists()) return t;
    t.pixels = locked.Bits();
    t.pitch = static_cast<i32>(locked.BitsPitch() / 2);
    t.width = locked.BitsWidth();
    t.height = locked.BitsHeight();
    return t;
}

void RasterizeTexturedTriangle(const u16* texture, const FillTarget& target, const Vector3& p0,
                               const Vector3& p1, const Vector3& p2, MapCoord t0, MapCoord t1,
                               MapCoord t2) {
    if (!texture) return;
    ScanTriangle<2>(target, {p0.x, p0.y, {t0.u, t0.v}}, {p1.x, p1.y, {t1.u, t1.v}},
                    {p2.x, p2.y, {t2.u, t2.v}}, PlainSpan{texture});
}

void RasterizeLitTexturedTriangle(const u16* base, const u16* environment, const FillTarget& target,
                                  const Vector3& p0, const Vector3& p1, const Vector3& p2,
                                  MapCoord t0, MapCoord t1, MapCoord t2, MapCoord e0, MapCoord e1,
                                  MapCoord e2) {
    if (!base || !environment) return;
    ScanTriangle<4>(target, {p0.x, p0.y, {t0.u, t0.v, e0.u, e0.v}},
                    {p1.x, p1.y, {t1.u, t1.v, e1.u, e1.v}}, {p2.x, p2.y, {t2.u, t2.v, e2.u, e2.v}},
                    LitSpan{base, environment});
}
