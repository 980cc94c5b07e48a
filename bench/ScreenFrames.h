// What the screens' benchmarks share: a screen's frame timed against one copy of the whole
// background to the back buffer, the floor every full frame stands on.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

#include "shell/Display.h"
#include "shell/Screen.h"

namespace benchframes {

using Clock = std::chrono::steady_clock;

// Nanoseconds of one copy of the whole background to the back buffer.
inline double CopyNs() {
    Display& d = g_display;
    constexpr int kCopies = 2000;
    BlitWhole(d.backBuf, d.backBuffer);
    const auto t0 = Clock::now();
    for (int i = 0; i < kCopies; ++i) {
        BlitWhole(d.backBuf, d.backBuffer);
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / kCopies;
}

// Frames of the screen, timed, with their ratio to the background copy as a counter.
inline void TimeFrames(benchmark::State& state, Screen& screen) {
    const double copy = CopyNs();
    const auto t0 = Clock::now();
    for (auto _ : state) {
        screen.Draw();
        benchmark::ClobberMemory();
    }
    const double frame =
        std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / static_cast<double>(state.iterations());
    state.counters["copy_us"] = copy / 1000.0;
    state.counters["vs_copy"] = frame / copy;
}

// The copy alone, as a benchmark of its own beside the frames.
inline void TimeCopies(benchmark::State& state) {
    Display& d = g_display;
    for (auto _ : state) {
        BlitWhole(d.backBuf, d.backBuffer);
        benchmark::ClobberMemory();
    }
}

// The frame after the first few, as the player sees it most of the time.
inline void DrawSteadyFrames(benchmark::State& state, Screen& screen) {
    for (int i = 0; i < 5; ++i) screen.Draw();
    for (auto _ : state) {
        screen.Draw();
        benchmark::DoNotOptimize(g_display.backBuffer.Bits());
    }
}

}  // namespace benchframes
