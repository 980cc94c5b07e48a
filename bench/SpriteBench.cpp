// A full 800 by 600 frame of sprites through the run blitters, beside a plain full-screen copy,
// the memory-bandwidth floor any frame of art stands on.
#include <benchmark/benchmark.h>

#include <vector>

#include "shell/Display.h"
#include "shell/Surface.h"
#include "ui/Blitters.h"
#include "ui/ClipRegion.h"
#include "ui/SpriteImage.h"

namespace {

constexpr int kSize = 64;
constexpr int kScreenW = 800, kScreenH = 600;

// One 64 by 64 frame of full rows, a quarter of its pixels the key colour in a diagonal pattern,
// some shadow pixels where asked.
struct Art {
    SpriteImage image;
    SpriteFrame frame;
    explicit Art(bool shadows) {
        std::vector<u16> words;
        for (int y = 0; y < kSize; ++y) {
            words.push_back(0);
            words.push_back(kSize);
            for (int x = 0; x < kSize; ++x) {
                u16 p = static_cast<u16>(0x1082 * ((x + y) % 7) + 0x2104);
                if ((x + 2 * y) % 4 == 0) p = kArtKeyColour;
                if (shadows && (x * 3 + y) % 8 == 1) p = kArtShadowHalf;
                if (shadows && (x * 3 + y) % 8 == 5) p = kArtShadowDark;
                words.push_back(p);
            }
        }
        image.data.reset(new u16[words.size()]);
        std::copy(words.begin(), words.end(), image.data.get());
        image.size = static_cast<u32>(words.size());
        image.loaded = 1;
        frame.width = frame.height = kSize;
        frame.mode = shadows ? 3 : 2;
    }
};

// Sprites tile the whole screen, the last column and row cut by its edges: 13 x 10 = 130.
void SpriteFrameOfArt(benchmark::State& state, RunStyle style, bool mirrored, bool shadows) {
    static Art keyed(false), shadowed(true);
    const Art& art = shadows ? shadowed : keyed;
    Surface screen;
    screen.Create(kScreenW, kScreenH);
    g_clipRect = ClipRegion{0, 0, kScreenW, kScreenH};
    int sprites = 0;
    for (auto _ : state) {
        sprites = 0;
        for (int y = 0; y < kScreenH; y += kSize)
            for (int x = 0; x < kScreenW; x += kSize, ++sprites)
                DrawRuns(screen, art.image, art.frame, x, y, style, mirrored);
        benchmark::DoNotOptimize(screen.Bits());
        benchmark::ClobberMemory();
    }
    state.counters["sprites_per_frame"] = sprites;
    state.counters["frames_per_s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
    state.SetItemsProcessed(state.iterations() * sprites);
}

void BM_KeyedSprites(benchmark::State& s) { SpriteFrameOfArt(s, RunStyle::Keyed, false, false); }
void BM_MirroredKeyedSprites(benchmark::State& s) { SpriteFrameOfArt(s, RunStyle::Keyed, true, false); }
void BM_ShadowedSprites(benchmark::State& s) { SpriteFrameOfArt(s, RunStyle::Shadowed, false, true); }
void BM_OpaqueSprites(benchmark::State& s) { SpriteFrameOfArt(s, RunStyle::Opaque, false, false); }

// The floor: one full-screen surface copy, as a background is put on the back buffer.
void BM_FullScreenCopy(benchmark::State& state) {
    Surface from, to;
    from.Create(kScreenW, kScreenH);
    to.Create(kScreenW, kScreenH);
    for (auto _ : state) {
        BlitWhole(from, to);
        benchmark::DoNotOptimize(to.Bits());
        benchmark::ClobberMemory();
    }
    state.counters["frames_per_s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(BM_FullScreenCopy);
BENCHMARK(BM_KeyedSprites);
BENCHMARK(BM_MirroredKeyedSprites);
BENCHMARK(BM_ShadowedSprites);
BENCHMARK(BM_OpaqueSprites);
