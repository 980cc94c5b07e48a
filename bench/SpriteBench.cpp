// A full 800 by 600 frame of sprites through the run blitters, beside a plain full-screen copy,
// the memory-bandwidth floor any frame of art stands on. Each frame reports the share of the
// copy's bandwidth it reaches (the copy's time over its own, both medians measured in the same
// run), for the blitters' instruction set the processor gives and for each other one it has.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "shell/Display.h"
#include "shell/Surface.h"
#include "ui/Blitters.h"
#include "ui/ClipRegion.h"
#include "ui/SpriteImage.h"
#include "ScreenFrames.h"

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
        // Read as a set's file is, so the frame's fit is checked once, as it is for real art.
        std::vector<u8> file;
        const u32 bytes = static_cast<u32>(words.size() * 2);
        for (int i = 0; i < 4; ++i) file.push_back(static_cast<u8>(bytes >> (8 * i)));
        for (u16 w : words) {
            file.push_back(static_cast<u8>(w));
            file.push_back(static_cast<u8>(w >> 8));
        }
        std::FILE* f = fmemopen(file.data(), file.size(), "rb");
        if (f && image.ReadFrom(f)) image.loaded = 1;
        if (f) std::fclose(f);
        frame.width = frame.height = kSize;
        frame.mode = shadows ? 3 : 2;
    }
};

// Sprites tile the whole screen, the last column and row cut by its edges: 13 x 10 = 130.
void SpriteFrameOfArt(benchmark::State& state, RunStyle style, bool mirrored, bool shadows) {
    static Art keyed(false), shadowed(true);
    const Art& art = shadows ? shadowed : keyed;
    const RunIsa isa = static_cast<RunIsa>(state.range(0));
    const RunIsa was = CurrentRunIsa();
    if (!UseRunIsa(isa)) {
        state.SkipWithError("the processor lacks this instruction set");
        return;
    }
    Surface screen, from, to;
    screen.Create(kScreenW, kScreenH);
    from.Create(kScreenW, kScreenH);
    to.Create(kScreenW, kScreenH);
    g_clipRect = ClipRegion{0, 0, kScreenW, kScreenH};
    int sprites = 0;
    const auto draw = [&] {
        sprites = 0;
        for (int y = 0; y < kScreenH; y += kSize)
            for (int x = 0; x < kScreenW; x += kSize, ++sprites)
                DrawRuns(screen, art.image, art.frame, x, y, style, mirrored);
        benchmark::DoNotOptimize(screen.Bits());
    };
    const benchframes::FramesAndCopy t =
        benchframes::TimeInTurns(state, draw, [&] { BlitWhole(from, to); });
    const double frame = t.frameNs, copy = t.copyNs;
    UseRunIsa(was);
    state.counters["sprites_per_frame"] = sprites;
    state.counters["copy_us"] = copy / 1000.0;
    // The copy moves every pixel of the screen once, as the frame of sprites does.
    state.counters["of_copy_bandwidth"] = copy / frame;
}

void BM_KeyedSprites(benchmark::State& s) { SpriteFrameOfArt(s, RunStyle::Keyed, false, false); }
void BM_MirroredKeyedSprites(benchmark::State& s) {
    SpriteFrameOfArt(s, RunStyle::Keyed, true, false);
}
void BM_ShadowedSprites(benchmark::State& s) {
    SpriteFrameOfArt(s, RunStyle::Shadowed, false, true);
}
void BM_OpaqueSprites(benchmark::State& s) { SpriteFrameOfArt(s, RunStyle::Opaque, false, false); }
void BM_MirroredOpaqueSprites(benchmark::State& s) {
    SpriteFrameOfArt(s, RunStyle::Opaque, true, false);
}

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
    state.counters["frames_per_s"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

// The processor's own set first, then the others (0 plain, 1 SSE2, 2 AVX2).
void Sets(benchmark::internal::Benchmark* b) {
    b->ArgName("isa");
    const RunIsa best = CurrentRunIsa();
    b->Arg(static_cast<int>(best));
    for (RunIsa isa : {RunIsa::Plain, RunIsa::Sse2, RunIsa::Avx2})
        if (isa != best && RunIsaAvailable(isa)) b->Arg(static_cast<int>(isa));
}

}  // namespace

BENCHMARK(BM_FullScreenCopy);
BENCHMARK(BM_KeyedSprites)->Apply(Sets);
BENCHMARK(BM_MirroredKeyedSprites)->Apply(Sets);
BENCHMARK(BM_ShadowedSprites)->Apply(Sets);
BENCHMARK(BM_OpaqueSprites)->Apply(Sets);
BENCHMARK(BM_MirroredOpaqueSprites)->Apply(Sets);
