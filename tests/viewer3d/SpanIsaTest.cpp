// Every instruction set of the fillers' span loops writes what the plain loops write: triangles
// large and thin, spans of one pixel to hundreds (around the blocks of sixteen), co-ordinates
// that wrap, points off the target, both draw modes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "viewer3d/Rasterize.h"

namespace {

struct Random {
    std::uint32_t state;
    std::uint32_t Next(std::uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    }
    f32 Coordinate(f32 lo, f32 hi) {
        return lo + (hi - lo) * static_cast<f32>(Next(100001)) / 100000.0f;
    }
    i32 Mapping() {
        // Mostly texel co-ordinates, now and then far out so the sums wrap.
        return Next(8) == 0 ? static_cast<i32>(Next(0xFFFFFFFFu) ^ Next(65536) << 16)
                            : static_cast<i32>(Next(256 << 16));
    }
};

class SpanIsas : public ::testing::Test {
protected:
    void SetUp() override { isa_ = CurrentSpanIsa(); }
    void TearDown() override { UseSpanIsa(isa_); }

private:
    SpanIsa isa_ = SpanIsa::Plain;
};

std::vector<u16> Texture(u16 seed) {
    std::vector<u16> t(65536);
    for (u32 i = 0; i < t.size(); ++i) t[i] = static_cast<u16>((i + seed) * 2654435761u >> 13);
    return t;
}

TEST_F(SpanIsas, EverySetWritesThePlainLoopsPixels) {
    const std::vector<u16> base = Texture(1), environment = Texture(77);
    constexpr i32 kW = 213, kH = 61, kPitch = 229;
    Random r{2024};
    std::vector<SpanIsa> sets;
    for (SpanIsa isa : {SpanIsa::Sse2, SpanIsa::Avx2})
        if (SpanIsaAvailable(isa)) sets.push_back(isa);
    if (sets.empty()) GTEST_SKIP() << "no vector set on this processor";
    for (int t = 0; t < 400; ++t) {
        // Some wide, some a few pixels across, some partly off the target.
        const f32 reach = t % 3 == 0 ? 6.0f : 260.0f;
        const f32 cx = r.Coordinate(-20.0f, kW + 20.0f), cy = r.Coordinate(-10.0f, kH + 10.0f);
        const Vector3 p[3] = {{cx, cy, 0},
                              {cx + r.Coordinate(-reach, reach), cy + r.Coordinate(-40, 40), 0},
                              {cx + r.Coordinate(-reach, reach), cy + r.Coordinate(-40, 40), 0}};
        MapCoord m[6];
        for (MapCoord& c : m) c = MapCoord{r.Mapping(), r.Mapping()};
        const bool lit = t % 2 == 1;
        const auto fill = [&](SpanIsa isa) {
            EXPECT_TRUE(UseSpanIsa(isa));
            std::vector<u16> pixels(static_cast<size_t>(kPitch) * kH, 0x5A5A);
            const FillTarget target{pixels.data(), kPitch, kW, kH};
            if (lit)
                RasterizeLitTexturedTriangle(base.data(), environment.data(), target, p[0], p[1],
                                             p[2], m[0], m[1], m[2], m[3], m[4], m[5]);
            else RasterizeTexturedTriangle(base.data(), target, p[0], p[1], p[2], m[0], m[1], m[2]);
            return pixels;
        };
        const std::vector<u16> plain = fill(SpanIsa::Plain);
        for (SpanIsa isa : sets)
            ASSERT_EQ(fill(isa), plain) << "set " << static_cast<int>(isa) << " triangle " << t;
    }
}

TEST_F(SpanIsas, TheLastTexelIsReadWhereItIs) {
    // Co-ordinates 255.x address the texture's last row and column: nothing past it is read.
    std::vector<u16> tex(65536, 0);
    tex[65535] = 0xBEEF;
    std::vector<SpanIsa> sets{SpanIsa::Plain};
    for (SpanIsa isa : {SpanIsa::Sse2, SpanIsa::Avx2})
        if (SpanIsaAvailable(isa)) sets.push_back(isa);
    for (SpanIsa isa : sets) {
        ASSERT_TRUE(UseSpanIsa(isa));
        std::vector<u16> pixels(64 * 4, 0);
        const FillTarget target{pixels.data(), 64, 64, 4};
        const MapCoord corner{255 << 16 | 0x8000, 255 << 16 | 0x8000};
        RasterizeTexturedTriangle(tex.data(), target, {0, 0, 0}, {40, 0, 0}, {0, 3, 0}, corner,
                                  corner, corner);
        EXPECT_EQ(pixels[0], 0xBEEF) << static_cast<int>(isa);
        EXPECT_EQ(pixels[39], 0xBEEF) << static_cast<int>(isa);
        EXPECT_EQ(pixels[40], 0) << static_cast<int>(isa);
    }
}

}  // namespace
