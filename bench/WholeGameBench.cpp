// A whole game headless (the set-up and 1,320 days, to January 2006) on the sample data, and
// within it one ordinary day step and one month step.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

#include "sim/core/Game.h"
#include "sim/core/StepTable.h"
#include "wholegame/HeadlessGame.h"

namespace {

headless::Session& TheSession() {
    static headless::Session session(LARKMOOR_SAMPLE_DIR "/larkmoor.ini");
    static const bool drawsNothing = (headless::SkipPreviewArt(), true);
    (void)drawsNothing;
    return session;
}

headless::GameOptions Options(benchmark::State& state) {
    headless::GameOptions options;
    options.productLine = static_cast<i32>(state.range(0));
    return options;
}

void NewGame(const headless::GameOptions& options) {
    TheSession();
    headless::FixRandomTime(1000);
    headless::StartGame(options);
}

void BM_WholeGame(benchmark::State& state) {
    const headless::GameOptions options = Options(state);
    TheSession();
    i32 days = 0;
    for (auto _ : state) {
        NewGame(options);
        days = headless::PlayToEnd(options, [] {});
        benchmark::DoNotOptimize(g_game.year);
    }
    state.counters["days"] = days;
}
BENCHMARK(BM_WholeGame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A day that changes no month; the month-changing days and the new games are left out of the time.
void BM_DayStep(benchmark::State& state) {
    const headless::GameOptions options = Options(state);
    NewGame(options);
    for (auto _ : state) {
        if (g_game.dayOfMonth == kDaysPerMonth - 1 || g_game.year >= kEndYear) {
            state.PauseTiming();
            if (g_game.year >= kEndYear) NewGame(options);
            else headless::PlayDay(options);
            state.ResumeTiming();
        }
        headless::PlayDay(options);
    }
}
BENCHMARK(BM_DayStep)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The month step alone: from its entry to the first of the day's own operations after it.
using Clock = std::chrono::steady_clock;
Clock::time_point g_monthStart;
Clock::time_point g_monthEnd;

void TraceMonth(const char* step) {
    if (!std::strcmp(step, "Game::MonthStep")) g_monthStart = Clock::now();
    else if (!std::strcmp(step, "RaiseAskedSalaries") && g_monthStart > g_monthEnd)
        g_monthEnd = Clock::now();
}

void BM_MonthStep(benchmark::State& state) {
    const headless::GameOptions options = Options(state);
    NewGame(options);
    g_simTrace = &TraceMonth;
    for (auto _ : state) {
        // The calendar's last month step does nothing: a new game instead.
        if (g_game.year >= kEndYear || (g_game.month == 11 && g_game.year == kEndYear - 1))
            NewGame(options);
        const i32 months = g_game.monthsElapsed;
        while (g_game.monthsElapsed == months) headless::PlayDay(options);
        state.SetIterationTime(std::chrono::duration<double>(g_monthEnd - g_monthStart).count());
    }
    g_simTrace = nullptr;
}
BENCHMARK(BM_MonthStep)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
