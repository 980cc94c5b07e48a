// The fixed-point helpers and the triangle fillers, probed pixel by pixel on tiny triangles: which
// rows and columns a triangle covers, which texel each pixel takes, the mode-3 sum, and that no
// point, however wild, makes a filler write outside its target.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "shell/Surface.h"
#include "viewer3d/FixedPoint.h"
#include "viewer3d/Rasterize.h"

namespace {

TEST(MulDiv, RoundsToNearestAndFailsAsMinusOne) {
    struct Case {
        std::int64_t a, b, c;
        i32 want;
    };
    const Case cases[] = {
        {3, 1, 2, 2},  // 1.5 rounds away from zero
        {-3, 1, 2, -2},
        {5, 1, -2, -3},  // -2.5
        {7, 1, 3, 2},    // 2.33
        {8, 1, 3, 3},    // 2.67
        {1, 1, 3, 0},
        {-1, 1, 3, 0},
        {65536, 65536, 65536, 65536},
        {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},  // the product needs 62 bits
        {INT32_MIN, 1, 1, INT32_MIN},
        {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
        {1, 1, 0, -1},  // no divisor
        {0, 0, 0, -1},
        {INT32_MAX, 2, 1, -1},  // does not fit
        {INT32_MIN, -1, 1, -1},
        {INT32_MAX, INT32_MAX, 1, -1},
        {-7, 3, 1, -21},
        {0, INT32_MAX, -5, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.a << " x " << k.b << " / " << k.c);
        EXPECT_EQ(MulDiv(static_cast<i32>(k.a), static_cast<i32>(k.b), static_cast<i32>(k.c)),
                  k.want);
    }
    // Differences of two 16.16 values exceed 32 bits; the wide form takes them whole.
    EXPECT_EQ(MulDivWide(4294967294LL, 65536, 131072), INT32_MAX);
    EXPECT_EQ(MulDivWide(-4294967294LL, 65536, 131072), -INT32_MAX);
    EXPECT_EQ(MulDivWide(4294967295LL, 1, 1), -1);
    EXPECT_EQ(MulDivWide(4294967295LL, INT32_MAX, 4294967295LL), INT32_MAX);  // 128-bit product
}

TEST(FixedPoint, ConversionsSaturate) {
    EXPECT_EQ(SaturateToInt(2.9f), 2);
    EXPECT_EQ(SaturateToInt(-2.9f), -2);
    EXPECT_EQ(SaturateToInt(3e9f), INT32_MAX);
    EXPECT_EQ(SaturateToInt(-3e9f), INT32_MIN);
    EXPECT_EQ(SaturateToInt(std::numeric_limits<f32>::quiet_NaN()), 0);
    EXPECT_EQ(SaturateToInt(-std::numeric_limits<f32>::infinity()), INT32_MIN);
    EXPECT_EQ(WrapAdd(INT32_MAX, 1), INT32_MIN);
}

constexpr u16 kBlank = 0xDEAD;

// A small target inside a larger buffer: the pitch is wider than the target and a margin of
// rows follows it, so a stray write shows.
struct Canvas {
    static constexpr int kW = 16, kH = 12, kPitch = 24, kRows = 16;
    std::vector<u16> buffer = std::vector<u16>(kPitch * kRows, kBlank);
    FillTarget Target() { return {buffer.data(), kPitch, kW, kH}; }
    u16 At(int x, int y) const { return buffer[y * kPitch + x]; }
    bool Drawn(int x, int y) const { return At(x, y) != kBlank; }
    int RowCount(int y) const {
        int n = 0;
        for (int x = 0; x < kW; ++x) n += Drawn(x, y);
        return n;
    }
    // The drawn columns of a row as [first, last], or {-1, -1}.
    std::pair<int, int> Span(int y) const {
        int first = -1, last = -1;
        for (int x = 0; x < kW; ++x) {
            if (Drawn(x, y)) {
                if (first < 0) first = x;
                last = x;
            }
        }
        return {first, last};
    }
    bool OutsideUntouched() const {
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kPitch; ++x)
                if ((x >= kW || y >= kH) && At(x, y) != kBlank) return false;
        return true;
    }
};

// Texel (i, j) holds i + 256 j, so each pixel tells which texel it took.
std::vector<u16> IndexTexture() {
    std::vector<u16> t(65536);
    for (int i = 0; i < 65536; ++i) t[i] = static_cast<u16>(i);
    return t;
}

Vector3 P(f32 x, f32 y) { return {x, y, 0.0f}; }
MapCoord T(f32 u, f32 v) { return {static_cast<i32>(u * 65536), static_cast<i32>(v * 65536)}; }

void Fill(Canvas& c, const std::vector<u16>& tex, Vector3 a, Vector3 b, Vector3 d, MapCoord ta = {},
          MapCoord tb = {}, MapCoord td = {}) {
    RasterizeTexturedTriangle(tex.data(), c.Target(), a, b, d, ta, tb, td);
}

TEST(Filler, RowsRunFromY0ToBeforeY2) {
    const std::vector<u16> tex = IndexTexture();
    struct Case {
        const char* what;
        Vector3 a, b, c;
        int firstRow, lastRow;
    };
    const Case cases[] = {
        {"flat bottom", P(6, 1), P(1, 6), P(11, 6), 1, 5},
        {"flat top", P(1, 2), P(11, 2), P(6, 7), 2, 6},
        {"general, corners in any order", P(9, 9), P(2, 1.5f), P(12, 4), 1, 8},
        {"fractional ends", P(3, 2.7f), P(10, 2.7f), P(6, 6.2f), 2, 5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Canvas c;
        Fill(c, tex, k.a, k.b, k.c);
        for (int y = 0; y < Canvas::kH; ++y) {
            const bool inside = y >= k.firstRow && y <= k.lastRow;
            EXPECT_EQ(c.RowCount(y) > 0, inside) << "row " << y;
        }
        EXPECT_TRUE(c.OutsideUntouched());
    }
}

TEST(Filler, SpansIncludeTheLeftColumnAndStopBeforeTheRight) {
    const std::vector<u16> tex = IndexTexture();
    Canvas c;
    // A flat-topped triangle from x = 2 to x = 10 at row 1, narrowing to x = 6 at row 5.
    Fill(c, tex, P(2, 1), P(10, 1), P(6, 5));
    EXPECT_EQ(c.Span(1), std::make_pair(2, 9));
    EXPECT_EQ(c.Span(2), std::make_pair(3, 8));
    EXPECT_EQ(c.Span(4), std::make_pair(5, 6));
    EXPECT_EQ(c.RowCount(5), 0);
}

TEST(Filler, ThinTrianglesStillDrawOnePixelARow) {
    const std::vector<u16> tex = IndexTexture();
    {
        SCOPED_TRACE("a sliver");
        Canvas c;
        Fill(c, tex, P(5.1f, 0), P(5.3f, 10), P(5.2f, 5));
        for (int y = 0; y < 10; ++y) EXPECT_EQ(c.Span(y), std::make_pair(5, 5)) << y;
        EXPECT_EQ(c.RowCount(10), 0);
    }
    {
        SCOPED_TRACE("zero width");
        Canvas c;
        Fill(c, tex, P(7, 2), P(7, 8), P(7, 5));
        for (int y = 2; y < 8; ++y) EXPECT_EQ(c.Span(y), std::make_pair(7, 7)) << y;
        EXPECT_EQ(c.RowCount(8), 0);
    }
}

TEST(Filler, ATriangleAFractionOfAPixelTall) {
    const std::vector<u16> tex = IndexTexture();
    {
        SCOPED_TRACE("within one row: nothing");
        Canvas c;
        Fill(c, tex, P(1, 3.0f), P(12, 3.00001f), P(6, 3.000005f), T(0, 0), T(255, 0), T(0, 255));
        for (int y = 0; y < Canvas::kH; ++y) EXPECT_EQ(c.RowCount(y), 0);
    }
    {
        // The reciprocal steps are far beyond 32 bits; they saturate and the one row is drawn.
        SCOPED_TRACE("across a row boundary: that row");
        Canvas c;
        Fill(c, tex, P(1, 2.999995f), P(12, 3.000005f), P(6, 3.0f), T(0, 0), T(255, 0), T(0, 255));
        EXPECT_GT(c.RowCount(2), 0);
        for (int y = 0; y < Canvas::kH; ++y)
            if (y != 2) {
                EXPECT_EQ(c.RowCount(y), 0) << y;
            }
        EXPECT_TRUE(c.OutsideUntouched());
    }
}

TEST(Filler, TexelsFollowTheCornersAndWrap) {
    const std::vector<u16> tex = IndexTexture();
    Canvas c;
    // Row 0 runs from u = 255 + 0.9 upward by 0.1 a pixel: the second pixel is at 256.0, which
    // wraps to column 0. v stays at 7 + 0.5 along the row.
    const MapCoord a{255 * 65536 + 58982, 7 * 65536 + 32768};
    const MapCoord b{a.u + 10 * 6554, a.v};
    Fill(c, tex, P(0, 0), P(10, 0), P(0, 10), a, b, a);
    EXPECT_EQ(c.At(0, 0), 255 + 256 * 7);
    EXPECT_EQ(c.At(1, 0), 0 + 256 * 7);
    EXPECT_EQ(c.At(2, 0), 0 + 256 * 7);
    EXPECT_EQ(c.At(9, 0), 0 + 256 * 7);  // 255.9 + 0.9

    // Corners mapped to texels (0, 0), (8, 0), (0, 8) over 8 pixels: one texel a pixel.
    Canvas d;
    Fill(d, tex, P(0, 0), P(8, 0), P(0, 8), T(0, 0), T(8, 0), T(0, 8));
    EXPECT_EQ(d.At(0, 0), 0);
    EXPECT_EQ(d.At(5, 0), 5);
    EXPECT_EQ(d.At(0, 3), 3 * 256);
    EXPECT_EQ(d.At(2, 3), 2 + 3 * 256);
    // Cut at the target's left and top edges, the pixels keep the texels they would have had.
    Canvas cut;
    Fill(cut, tex, P(-4, -3), P(12, -3), P(-4, 13), T(0, 0), T(16, 0), T(0, 16));
    EXPECT_EQ(cut.At(0, 0), 4 + 3 * 256);
    EXPECT_EQ(cut.At(2, 1), 6 + 4 * 256);
    // Negative co-ordinates wrap the same way: -1 is texel 255.
    Canvas e;
    Fill(e, tex, P(0, 0), P(4, 0), P(0, 4), T(-1, -1), T(-1, -1), T(-1, -1));
    EXPECT_EQ(e.At(0, 0), 255 + 256 * 255);
}

TEST(Filler, ModeThreeAddsTheRawWordsWithCarry) {
    struct Case {
        u16 base, environment, want;
    };
    const Case cases[] = {
        {0x001F, 0x0001, 0x0020},  // blue overflows into the lowest green step
        {0x07E0, 0x0020, 0x0800},  // green into red
        {0xF800, 0x0800, 0x0000},  // the top of red is lost
        {0x1234, 0x0101, 0x1335},
    };
    for (const Case& k : cases) {
        Canvas c;
        const std::vector<u16> base(65536, k.base), env(65536, k.environment);
        RasterizeLitTexturedTriangle(base.data(), env.data(), c.Target(), P(1, 1), P(9, 1), P(1, 9),
                                     {}, {}, {}, {}, {}, {});
        EXPECT_EQ(c.At(2, 2), k.want);
    }
    // The environment pair is interpolated like the base pair.
    Canvas c;
    const std::vector<u16> zero(65536, 0), tex = IndexTexture();
    RasterizeLitTexturedTriangle(zero.data(), tex.data(), c.Target(), P(0, 0), P(8, 0), P(0, 8), {},
                                 {}, {}, T(127, 127), T(135, 127), T(127, 135));
    EXPECT_EQ(c.At(3, 2), (127 + 3) + 256 * (127 + 2));
}

TEST(Filler, LaterTrianglesOverwriteEarlierOnes) {
    Canvas c;
    const std::vector<u16> red(65536, 0xF800), blue(65536, 0x001F);
    RasterizeTexturedTriangle(red.data(), c.Target(), P(0, 0), P(10, 0), P(0, 10), {}, {}, {});
    RasterizeTexturedTriangle(blue.data(), c.Target(), P(2, 0), P(10, 0), P(10, 8), {}, {}, {});
    EXPECT_EQ(c.At(1, 1), 0xF800);
    EXPECT_EQ(c.At(6, 1), 0x001F);
}

TEST(Filler, NothingIsWrittenOutsideTheTarget) {
    const std::vector<u16> tex = IndexTexture();
    const f32 inf = std::numeric_limits<f32>::infinity();
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    const f32 xs[] = {-1e30f,  -inf,  nan,   -40000.0f, -3.5f, 0.0f, 7.25f,
                      15.999f, 16.0f, 23.5f, 40000.0f,  inf,   3e9f};
    const i32 maps[] = {INT32_MIN, -1, 0, 123456, INT32_MAX};
    Canvas c;
    const int n = sizeof xs / sizeof xs[0];
    int count = 0;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            for (int k = 0; k < n; k += 2) {
                const Vector3 a = P(xs[i], xs[(i + 3) % n]);
                const Vector3 b = P(xs[j], xs[(j * 5 + 1) % n]);
                const Vector3 d = P(xs[k], xs[(k + 7) % n]);
                const MapCoord ta{maps[i % 5], maps[j % 5]}, tb{maps[(j + 2) % 5], maps[k % 5]},
                    td{maps[(k + 4) % 5], maps[(i + 1) % 5]};
                RasterizeTexturedTriangle(tex.data(), c.Target(), a, b, d, ta, tb, td);
                RasterizeLitTexturedTriangle(tex.data(), tex.data(), c.Target(), a, b, d, ta, tb,
                                             td, td, ta, tb);
                ++count;
            }
        }
    }
    EXPECT_GT(count, 1000);
    EXPECT_TRUE(c.OutsideUntouched());
    // A target without pixels or size takes nothing.
    RasterizeTexturedTriangle(tex.data(), FillTarget{}, P(0, 0), P(5, 0), P(0, 5), {}, {}, {});
}

TEST(Filler, DrawsIntoASurfaceByItsPitch) {
    Surface s;
    ASSERT_TRUE(s.Create(30, 20));
    const FillTarget t = FillTargetOf(s);
    EXPECT_EQ(t.width, 30);
    EXPECT_EQ(t.height, 20);
    EXPECT_EQ(static_cast<u32>(t.pitch) * 2, s.BitsPitch());
    const std::vector<u16> red(65536, 0xF800);
    RasterizeTexturedTriangle(red.data(), t, P(0, 0), P(40, 0), P(0, 40), {}, {}, {});
    for (int y = 0; y < 20; ++y) {
        EXPECT_EQ(s.Row(y)[0], 0xF800) << y;
        EXPECT_EQ(s.Row(y)[39 - y > 29 ? 29 : 39 - y], 0xF800) << y;
    }
    EXPECT_EQ(FillTargetOf(Surface{}).pixels, nullptr);
}

}  // namespace
