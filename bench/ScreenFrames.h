// What the screens' benchmarks share: a screen's frame timed against one copy of the whole
// background to the back buffer, the floor every full frame stands on; both as medians.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

#include "shell/Display.h"
#include "shell/Screen.h"

namespace benchframes {

using Clock = std::chrono::steady_clock;

// Times of single iterations and their median. Other work on the machine (a build beside the
// benchmark) makes some iterations far longer and moves a mean with them; the median of many
// stays where the work itself puts it, for the frames and the copy alike.
class Durations {
public:
    Durations() { ns_.reserve(kKept); }

    // Times one call of `step`.
    template <typename Step>
    void Time(Step step) {
        const auto t0 = Clock::now();
        step();
        benchmark::ClobberMemory();
        const double ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
        if (ns_.size() < kKept) ns_.push_back(ns);
    }
    double MedianNs() {
        if (ns_.empty()) return 0.0;
        const auto mid = ns_.begin() + static_cast<std::ptrdiff_t>(ns_.size() / 2);
        std::nth_element(ns_.begin(), mid, ns_.end());
        return *mid;
    }

private:
    static constexpr std::size_t kKept = 1 << 16;
    std::vector<double> ns_;
};

// Nanoseconds of one copy of `from` to `to`, the median of many.
inline double CopyNs(Surface& from, Surface& to) {
    Durations copies;
    BlitWhole(from, to);
    for (int i = 0; i < 2000; ++i) copies.Time([&] { BlitWhole(from, to); });
    return copies.MedianNs();
}

// Nanoseconds of one copy of the whole background to the back buffer.
inline double CopyNs() { return CopyNs(g_display.backBuf, g_display.backBuffer); }

// Frames of the screen, timed, with their ratio to the background copy as a counter (medians).
inline void TimeFrames(benchmark::State& state, Screen& screen) {
    const double copy = CopyNs();
    Durations frames;
    for (auto _ : state) frames.Time([&] { screen.Draw(); });
    state.counters["copy_us"] = copy / 1000.0;
    state.counters["vs_copy"] = frames.MedianNs() / copy;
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
