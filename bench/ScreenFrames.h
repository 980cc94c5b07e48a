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

// The frames and the copy take turns in spells of this many, the first few of each spell not
// timed: each is measured in its own steady state (the other's surfaces have pushed its own out
// of the caches), and both at the same times, as the load on the machine comes and goes.
constexpr int kSpell = 32, kSettle = 2;

// Median nanoseconds of `frame` and of `copy`, one frame an iteration of `state`, the copies
// between them in turns (so an iteration's reported time holds a share of copies: the counters
// are the figures).
struct FramesAndCopy {
    double frameNs, copyNs;
};
template <typename Frame, typename Copy>
FramesAndCopy TimeInTurns(benchmark::State& state, Frame frame, Copy copy) {
    Durations frames, copies;
    int turn = 0;
    for (auto _ : state) {
        if (turn % kSpell == 0)
            for (int i = 0; i < kSettle + kSpell; ++i) i < kSettle ? copy() : copies.Time(copy);
        turn % kSpell < kSettle ? frame() : frames.Time(frame);
        ++turn;
    }
    return {frames.MedianNs(), copies.MedianNs()};
}

// Frames of the screen, timed, with their ratio to the background copy as a counter (medians).
// Each frame starts by copying its background over the back buffer: the copies between frames
// change nothing it draws.
inline void TimeFrames(benchmark::State& state, Screen& screen) {
    Display& d = g_display;
    const FramesAndCopy t = TimeInTurns(
        state, [&] { screen.Draw(); }, [&] { BlitWhole(d.backBuf, d.backBuffer); });
    state.counters["copy_us"] = t.copyNs / 1000.0;
    state.counters["vs_copy"] = t.frameNs / t.copyNs;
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
