// Every instruction set of the run blitters draws what the plain one draws: frames of every width
// around the block sizes, runs short and long, key and shadow pixels, each mode forward and
// mirrored, whole and cut on every side, on 5-6-5 and 5-5-5 surfaces.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "SpriteFixture.h"
#include "ui/Blitters.h"
#include "ui/ClipRegion.h"
#include "ui/SpriteBank.h"

namespace {

using fixture::Frame;
using fixture::Pixels;
using fixture::SetImage;

// A generator of our own, so the cases are the same on every run.
struct Random {
    std::uint32_t state;
    std::uint32_t Next(std::uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    }
};

// Restores the processor's own set after each test.
class RunIsas : public ::testing::Test {
protected:
    void SetUp() override {
        isa_ = CurrentRunIsa();
        clip_ = g_clipRect;
    }
    void TearDown() override {
        UseRunIsa(isa_);
        g_clipRect = clip_;
    }
    static std::vector<RunIsa> VectorSets() {
        std::vector<RunIsa> sets;
        for (RunIsa isa : {RunIsa::Sse2, RunIsa::Avx2})
            if (RunIsaAvailable(isa)) sets.push_back(isa);
        return sets;
    }

private:
    RunIsa isa_ = RunIsa::Plain;
    ClipRegion clip_;
};

// A frame `width` wide: rows of every kind (empty, whole, short, long, skipping), or with `whole`
// every row across the whole box; pixels mostly colours with key and shadow colours among them.
struct Art {
    SpriteImage image;
    SpriteFrame frame;
    Art(Random& r, u16 width, u16 height, const Surface& surface, bool whole = false) {
        std::vector<u16> words;
        for (u16 y = 0; y < height; ++y) {
            const u16 skip = static_cast<u16>(y == 0 || whole ? 0 : r.Next(width));
            const u16 count =
                static_cast<u16>(y == 1 || whole ? width - skip : r.Next(width - skip + 1u));
            words.push_back(skip);
            words.push_back(count);
            for (u16 i = 0; i < count; ++i) {
                const std::uint32_t kind = r.Next(8);
                words.push_back(kind == 0   ? surface.keyColour
                                : kind == 1 ? surface.shadowHalf
                                : kind == 2 ? surface.shadowDark
                                            : static_cast<u16>(r.Next(65536)));
            }
        }
        SetImage(image, words);
        image.Renew();
        frame = Frame(width, height);
    }
};

// Draws the frame at (x, y) with the set over a patterned surface and returns every pixel, row
// padding included.
std::vector<u16> Drawn(RunIsa isa, const PixelMasks& masks, const Art& art, i32 x, i32 y,
                       RunStyle style, bool mirrored) {
    EXPECT_TRUE(UseRunIsa(isa));
    Surface s;
    s.Create(97, 13, masks);
    for (int row = 0; row < s.BitsHeight(); ++row)
        for (u32 i = 0; i < s.BitsPitch() / 2; ++i)
            s.Row(row)[i] = static_cast<u16>(row * 2654435761u + i * 40503u);
    DrawRuns(s, art.image, art.frame, x, y, style, mirrored);
    return Pixels(s);
}

TEST_F(RunIsas, EveryVectorSetDrawsThePlainSetsPixels) {
    if (VectorSets().empty()) GTEST_SKIP() << "no vector set on this processor";
    Random r{12345};
    const u16 widths[] = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 23, 31, 32, 33, 47, 63, 64, 65, 90};
    for (const PixelMasks& masks : {kRgb565, kRgb555}) {
        Surface format;
        format.Create(1, 1, masks);
        for (u16 width : widths)
            for (bool whole : {false, true}) {
                const Art art(r, width, 9, format, whole);
                // Whole, and cut at each side and at two at once (the surface is 97 x 13).
                const std::pair<i32, i32> places[] = {{2, 2}, {-3, 1}, {97 - width + 2, 3}, {5, -4},
                                                      {1, 8}, {-5, 9}, {97 - width, 4},     {0, 0}};
                for (const auto& [x, y] : places)
                    for (RunStyle style : {RunStyle::Opaque, RunStyle::Keyed, RunStyle::Shadowed})
                        for (bool mirrored : {false, true}) {
                            g_clipRect = ClipRegion{0, 0, 97, 13};
                            const std::vector<u16> plain =
                                Drawn(RunIsa::Plain, masks, art, x, y, style, mirrored);
                            for (RunIsa isa : VectorSets()) {
                                g_clipRect = ClipRegion{0, 0, 97, 13};
                                EXPECT_EQ(Drawn(isa, masks, art, x, y, style, mirrored), plain)
                                    << "set " << static_cast<int>(isa) << " width " << width
                                    << " at " << x << "," << y << " style "
                                    << static_cast<int>(style) << " mirrored " << mirrored
                                    << " 555 " << (masks.red == kRgb555.red) << " whole " << whole;
                            }
                        }
            }
    }
}

// Frames whose rows all cross the whole box are walked without their records; what such a frame
// draws is checked against its words here, in every set, and again after its image changes to
// rows that do not (the walk must not keep the shortcut of the old content).
TEST_F(RunIsas, WholeRowFramesDrawTheirWordsAndNotStaleOnes) {
    std::vector<RunIsa> sets = VectorSets();
    sets.push_back(RunIsa::Plain);
    constexpr u16 kW = 37, kH = 5;
    for (RunIsa isa : sets)
        for (bool mirrored : {false, true}) {
            std::vector<u16> words;
            for (u16 y = 0; y < kH; ++y) {
                words.push_back(0);
                words.push_back(kW);
                for (u16 x = 0; x < kW; ++x) words.push_back(static_cast<u16>(100 * y + x + 1));
            }
            SpriteImage image;
            SetImage(image, words);
            image.Renew();
            const SpriteFrame frame = Frame(kW, kH);
            ASSERT_TRUE(UseRunIsa(isa));
            Surface s;
            s.Create(40, 6);
            const auto expect = [&](const std::vector<u16>& w) {
                Surface want;
                want.Create(40, 6);
                for (u32 at = 0, y = 0; y < kH; ++y) {
                    const u16 skip = w[at], count = w[at + 1];
                    for (u16 i = 0; i < count; ++i) {
                        const u16 col = static_cast<u16>(skip + i);
                        want.Row(static_cast<int>(y) + 1)[1 + (mirrored ? kW - 1 - col : col)] =
                            w[at + 2 + i];
                    }
                    at += 2u + count;
                }
                return Pixels(want);
            };
            g_clipRect = ClipRegion{0, 0, 40, 6};
            DrawRuns(s, image, frame, 1, 1, RunStyle::Opaque, mirrored);
            EXPECT_EQ(Pixels(s), expect(words)) << "set " << static_cast<int>(isa);
            // The same frame, its image now with a row that skips and stops short.
            words[1] = static_cast<u16>(kW - 10);
            words[0] = 4;
            words.erase(words.begin() + 2 + (kW - 10), words.begin() + 2 + kW);
            SetImage(image, words);
            image.Renew();
            Surface t;
            t.Create(40, 6);
            g_clipRect = ClipRegion{0, 0, 40, 6};
            DrawRuns(t, image, frame, 1, 1, RunStyle::Opaque, mirrored);
            EXPECT_EQ(Pixels(t), expect(words)) << "set " << static_cast<int>(isa) << " renewed";
        }
}

TEST_F(RunIsas, TheNamedBlittersDrawTheSameWithEverySet) {
    Random r{777};
    Surface format;
    format.Create(1, 1);
    const Art art(r, 37, 6, format);
    const RunCut cut{3, 5, 1, 2};
    const auto draw = [&](RunIsa isa) {
        EXPECT_TRUE(UseRunIsa(isa));
        Surface s;
        s.Create(40, 8);
        for (int row = 0; row < 8; ++row)
            for (u32 i = 0; i < s.BitsPitch() / 2; ++i)
                s.Row(row)[i] = static_cast<u16>(0x1234 + row * 77 + i);
        std::vector<u16> all;
        const u32 pitch = s.BitsPitch();
        u16* at = s.Row(1) + 1;
        for (int k = 0; k < 10; ++k) {
            switch (k) {
            case 0: BlitRuns(art.frame, at, pitch, art.image); break;
            case 1: BlitRunsTile(art.frame, at, pitch, art.image); break;
            case 2: BlitRunsKeyed(art.frame, at, pitch, art.image, s); break;
            case 3: BlitRunsShadowed(art.frame, at, pitch, art.image, s); break;
            case 4: BlitRunsClipped(art.frame, at, pitch, art.image, cut); break;
            case 5: BlitRunsKeyedClipped(art.frame, at, pitch, art.image, s, cut); break;
            case 6: BlitRunsShadowedClipped(art.frame, at, pitch, art.image, s, cut); break;
            case 7: BlitRunsMirrored(art.frame, at, pitch, art.image); break;
            case 8: BlitRunsMirroredKeyed(art.frame, at, pitch, art.image, s); break;
            case 9: BlitRunsMirroredKeyedClipped(art.frame, at, pitch, art.image, s, cut); break;
            }
            const std::vector<u16> p = Pixels(s);
            all.insert(all.end(), p.begin(), p.end());
        }
        return all;
    };
    const std::vector<u16> plain = draw(RunIsa::Plain);
    for (RunIsa isa : VectorSets()) EXPECT_EQ(draw(isa), plain) << static_cast<int>(isa);
}

TEST_F(RunIsas, AMissingSetIsRefusedAndChangesNothing) {
    EXPECT_TRUE(RunIsaAvailable(RunIsa::Plain));
    EXPECT_TRUE(UseRunIsa(RunIsa::Plain));
    EXPECT_EQ(CurrentRunIsa(), RunIsa::Plain);
    if (!RunIsaAvailable(RunIsa::Avx2)) {
        EXPECT_FALSE(UseRunIsa(RunIsa::Avx2));
        EXPECT_EQ(CurrentRunIsa(), RunIsa::Plain);
    }
}

}  // namespace
