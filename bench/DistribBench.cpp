// One frame of a distribution screen on the sample data: sixty boxes and eight stands in the
// background, ten customers walking and the guide, with the side panel closed and open, each
// timed against the copy of the whole background measured in the same run (vs_copy). The goal:
// the open panel's frame at most 1.8 times the copy.
#include <benchmark/benchmark.h>

#include "media/VideoStream.h"
#include "platform/Platform.h"
#include "screens/GameScreens.h"
#include "screens/InterPanel.h"
#include "shell/Application.h"
#include "shell/Display.h"
#include "sim/company/Company.h"
#include "sim/core/Game.h"
#include "sim/market/ResearchTable.h"
#include "sim/product/Product.h"
#include "ScreenFrames.h"
#include "wholegame/HeadlessGame.h"

namespace {

constexpr int kRegion = 0;

void PumpEvents() {
    plat::Event e;
    while (plat::Current().PollEvent(e)) g_app.HandleWindowEvent(e);
}

// A game of eight companies in the store of region 0, every shelf place and stand taken.
bool SetUpStore(bool panelOpen) {
    if (!g_app.Launch()) return false;
    PumpEvents();
    g_videoStream.Stop();
    g_app.Update();
    g_app.Draw();
    headless::GameOptions options;
    options.players = 8;
    options.playHost = false;
    headless::StartGame(options);
    g_game.clockRunning = 0;
    g_game.monthsElapsed = 1;
    const i32 tiers[8] = {1, 2, 2, 3, 3, 4, 4, 4};
    for (i32 k = 1; k <= 8; ++k) {
        g_products[k].scoreDistribution[kRegion] = static_cast<f32>(10 + k);
        g_research.shelfTier[k][kRegion] = tiers[k - 1];
        g_companies[k].regionPresent[kRegion] = 1;
    }
    g_app.SwitchScreen(&g_distribScreens[kRegion], true);
    DistribScreen& s = g_distribScreens[kRegion];
    for (int i = 0; i < StoreCrowd::kWalkers; ++i) {
        StoreWalker& w = s.crowd.walkers[i];
        w.waypointCount = 0;
        w.x = 60 + 70 * i;
        w.y = 220 + 30 * (i % 5);
        w.look = static_cast<u8>(i % 5);
        // Half of them face the other way, drawn mirrored.
        w.PushWaypoint(kWaypointWalk, w.x + (i % 2 ? 4000 : -4000), w.y + 2000);
    }
    s.crowd.guide.x = 260;
    s.crowd.guide.y = 500;
    if (panelOpen) {
        g_interPanel.SlideIn();
        g_app.now += 1000;
    }
    g_app.Draw();
    return !panelOpen || g_interPanel.state == InterPanel::kOpen;
}

void BM_DistribDraw(benchmark::State& state) {
    headless::Session session(LARKMOOR_SAMPLE_DIR "/larkmoor.ini");
    if (!SetUpStore(state.range(0) != 0)) {
        state.SkipWithError("no store");
        return;
    }
    benchframes::TimeFrames(state, g_distribScreens[kRegion]);
}
BENCHMARK(BM_DistribDraw)->Arg(0)->Arg(1)->ArgName("panelOpen")->Unit(benchmark::kMicrosecond);

void BM_PlainScreenCopy(benchmark::State& state) {
    headless::Session session(LARKMOOR_SAMPLE_DIR "/larkmoor.ini");
    if (!g_app.Launch()) {
        state.SkipWithError("no launch");
        return;
    }
    benchframes::TimeCopies(state);
}
BENCHMARK(BM_PlainScreenCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
