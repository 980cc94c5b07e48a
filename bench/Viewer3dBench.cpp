// The product preview's frame on the sample data (transform, sort and fill of each line's starting
// design) and the textured fillers alone on a large triangle, in pixels per second and against a
// plain copy of as many pixels.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "shell/DataFiles.h"
#include "sim/product/CatalogueFile.h"
#include "sim/product/Component.h"
#include "viewer3d/Math3D.h"
#include "viewer3d/PreviewContent.h"
#include "viewer3d/Rasterize.h"
#include "viewer3d/Scene3D.h"
#include "viewer3d/SceneModelList.h"
#include "ScreenFrames.h"

namespace {

constexpr int kW = 800, kH = 600;

// The starting design of each line, as the new-game set-up shows it.
constexpr i32 kStartingDesign[3][4] = {{16, 21, 25, 28}, {15, 20, 24, 28}, {4, 8, 16, 21}};

bool PrepareLine(i32 line) {
    static bool once = false;
    if (!once) {
        BuildSineTable();
        g_directories.Set(LARKMOOR_SAMPLE_DIR "/data", "", "");
        g_scene3d.Construct();
        once = true;
    }
    if (!LoadProductTypeData(line, PixelFormat::Rgb565())) return false;
    static Component catalogue[kComponentSlots];
    if (LoadComponentCatalogue(line, catalogue) != 39) return false;
    InitPreviewSlots();
    for (int slot = 0; slot < 4; ++slot)
        SetPreviewSlot(slot, catalogue[kStartingDesign[line][slot]].previewModelId);
    return ShowPreviewSlots(line, PixelFormat::Rgb565());
}

void BM_PreviewFrame(benchmark::State& state) {
    const i32 line = static_cast<i32>(state.range(0));
    if (!PrepareLine(line)) {
        state.SkipWithError("sample data did not load");
        return;
    }
    std::vector<u16> screen(kW * kH, 0);
    const FillTarget target{screen.data(), kW, kW, kH};
    g_scene3d.ResetSpin();
    for (auto _ : state) {
        g_scene3d.Transform(g_sceneModels, 16, line);
        g_scene3d.DrawFaces(g_sceneModels, target);
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
    state.counters["faces"] = g_scene3d.faceCount;
    state.counters["points"] = g_scene3d.pointCount;
}
BENCHMARK(BM_PreviewFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// A right triangle over the preview rectangle: 320 x 400 / 2 = 64,000 pixels.
const Vector3 kA{40, 50, 0}, kB{360, 50, 0}, kC{40, 450, 0};
constexpr std::int64_t kTrianglePixels = 64000;

std::vector<u16> Pattern() {
    std::vector<u16> t(65536);
    for (int i = 0; i < 65536; ++i) t[i] = static_cast<u16>(i * 2654435761u >> 16);
    return t;
}

void CopyRows(const std::vector<u16>& tex, std::vector<u16>& screen) {
    for (int y = 0; y < 200; ++y)
        std::memcpy(&screen[static_cast<size_t>(50 + y) * kW + 40],
                    &tex[static_cast<size_t>(y) * 256], 320 * sizeof(u16));
}

// Nanoseconds of copying the triangle's pixel count, as BM_PlainCopy does (the median).
double CopyNs() {
    const std::vector<u16> tex = Pattern();
    std::vector<u16> screen(kW * kH, 0);
    CopyRows(tex, screen);
    benchframes::Durations copies;
    for (int i = 0; i < 2000; ++i) copies.Time([&] { CopyRows(tex, screen); });
    return copies.MedianNs();
}

// The fill of the triangle with the span loops of one instruction set (the processor's own
// first, then each other one it has), its pixels per second, and its time against a copy of as
// many pixels measured in the same run (BM_PlainCopy's).
template <typename Fill>
void TimeFill(benchmark::State& state, Fill fill, std::int64_t pixels = kTrianglePixels) {
    const SpanIsa isa = static_cast<SpanIsa>(state.range(0));
    const SpanIsa was = CurrentSpanIsa();
    if (!UseSpanIsa(isa)) {
        state.SkipWithError("the processor lacks this instruction set");
        return;
    }
    const double copy = CopyNs();
    std::vector<u16> screen(kW * kH, 0);
    const FillTarget target{screen.data(), kW, kW, kH};
    benchframes::Durations fills;
    for (auto _ : state) fills.Time([&] { fill(target); });
    const double ns = fills.MedianNs();
    UseSpanIsa(was);
    state.SetItemsProcessed(state.iterations() * pixels);
    state.counters["Gpixel_per_s"] = static_cast<double>(pixels) / ns;
    state.counters["vs_copy"] = ns / copy * static_cast<double>(kTrianglePixels) / pixels;
}

void SpanSets(benchmark::internal::Benchmark* b) {
    b->ArgName("isa");
    const SpanIsa best = CurrentSpanIsa();
    b->Arg(static_cast<int>(best));
    for (SpanIsa isa : {SpanIsa::Plain, SpanIsa::Sse2, SpanIsa::Avx2})
        if (isa != best && SpanIsaAvailable(isa)) b->Arg(static_cast<int>(isa));
}

void BM_FillTextured(benchmark::State& state) {
    static const std::vector<u16> tex = Pattern();
    TimeFill(state, [](const FillTarget& target) {
        RasterizeTexturedTriangle(tex.data(), target, kA, kB, kC, {0, 0}, {255 << 16, 0},
                                  {0, 255 << 16});
    });
}
BENCHMARK(BM_FillTextured)->Apply(SpanSets)->Unit(benchmark::kMicrosecond);

void BM_FillLitTextured(benchmark::State& state) {
    static const std::vector<u16> tex = Pattern(), env = Pattern();
    TimeFill(state, [](const FillTarget& target) {
        RasterizeLitTexturedTriangle(tex.data(), env.data(), target, kA, kB, kC, {0, 0},
                                     {255 << 16, 0}, {0, 255 << 16}, {60 << 16, 60 << 16},
                                     {200 << 16, 60 << 16}, {60 << 16, 200 << 16});
    });
}
BENCHMARK(BM_FillLitTextured)->Apply(SpanSets)->Unit(benchmark::kMicrosecond);

// The preview's lit faces are small: its spans are a few pixels to a few dozen long (most of its
// pixels lie in spans of 8 to 63), where the large triangle's run to 320. Here 500 triangles
// with legs of 16 pixels over the same rectangle, spans of 16 down to 1.
constexpr int kSmallLeg = 16;
template <typename Fill>
void EachSmallTriangle(Fill fill) {
    for (int y = 50; y + kSmallLeg <= 450; y += kSmallLeg)
        for (int x = 40; x + kSmallLeg <= 360; x += kSmallLeg) {
            const f32 fx = static_cast<f32>(x), fy = static_cast<f32>(y);
            fill(Vector3{fx, fy, 0}, Vector3{fx + kSmallLeg, fy, 0},
                 Vector3{fx, fy + kSmallLeg, 0});
        }
}

void BM_FillLitSmall(benchmark::State& state) {
    static const std::vector<u16> tex = Pattern(), env = Pattern();
    const auto draw = [](const FillTarget& target) {
        EachSmallTriangle([&](const Vector3& a, const Vector3& b, const Vector3& c) {
            RasterizeLitTexturedTriangle(tex.data(), env.data(), target, a, b, c, {0, 0},
                                         {40 << 16, 0}, {0, 40 << 16}, {60 << 16, 60 << 16},
                                         {90 << 16, 60 << 16}, {60 << 16, 90 << 16});
        });
    };
    // The pixels drawn, counted once: the textures' sums are never 0 here.
    std::vector<u16> screen(kW * kH, 0);
    draw(FillTarget{screen.data(), kW, kW, kH});
    std::int64_t pixels = 0;
    for (u16 p : screen) pixels += p != 0;
    TimeFill(state, draw, pixels);
}
BENCHMARK(BM_FillLitSmall)->Apply(SpanSets)->Unit(benchmark::kMicrosecond);

// The same pixel count copied row by row (320 x 200) from a texture-sized source.
void BM_PlainCopy(benchmark::State& state) {
    const std::vector<u16> tex = Pattern();
    std::vector<u16> screen(kW * kH, 0);
    for (auto _ : state) {
        CopyRows(tex, screen);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kTrianglePixels);
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
