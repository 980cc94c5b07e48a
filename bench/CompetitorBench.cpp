// One frame of the competitor network with eight companies listed and of a rival's web site on
// its products page, in a game of eight players; each beside the copy of the whole background,
// which every frame makes.
#include <benchmark/benchmark.h>

#include <memory>
#include <mutex>

#include "media/VideoStream.h"
#include "platform/Platform.h"
#include "screens/GameScreens.h"
#include "shell/Application.h"
#include "shell/Display.h"
#include "sim/company/Company.h"
#include "sim/core/Game.h"
#include "sim/core/NetLock.h"
#include "sim/product/Product.h"
#include "ScreenFrames.h"
#include "wholegame/HeadlessGame.h"

namespace {

// The game, set up once for every benchmark of the run.
bool StartedGame() {
    static std::unique_ptr<headless::Session> session;
    static bool ready = false;
    if (session) return ready;
    session = std::make_unique<headless::Session>(LARKMOOR_SAMPLE_DIR "/larkmoor.ini");
    if (!g_app.Launch()) return false;
    plat::Event e;
    while (plat::Current().PollEvent(e)) g_app.HandleWindowEvent(e);
    g_videoStream.Stop();
    g_app.Update();
    g_app.Draw();  // the logo ends, loading reads everything
    g_app.Update();
    g_app.Draw();
    headless::GameOptions options;
    options.players = 8;
    headless::FixRandomTime(1000000);
    headless::StartGame(options);
    while (g_game.monthsElapsed < 3)
        if (!headless::PlayDay(options)) return false;
    g_game.clockRunning = 0;
    {
        std::lock_guard<std::recursive_mutex> hold(g_netLock);
        for (i32 slot = 1; slot <= 8; ++slot) g_companies[slot].active = 1;
    }
    for (i32 slot = 1; slot <= 8; ++slot)
        for (int r = 0; r < 5; ++r) g_products[slot].price[r] = 100.0f + 10.0f * slot;
    ready = true;
    return true;
}

void BM_FullScreenCopy(benchmark::State& state) {
    if (!StartedGame()) {
        state.SkipWithError("no game");
        return;
    }
    benchframes::TimeCopies(state);
}
BENCHMARK(BM_FullScreenCopy)->Unit(benchmark::kMicrosecond);

void BM_NetworkFrameEightCompanies(benchmark::State& state) {
    if (!StartedGame()) {
        state.SkipWithError("no game");
        return;
    }
    g_app.SwitchScreen(&g_gNetworkScreen, true);
    g_gNetworkScreen.Draw();
    if (g_gNetworkScreen.rowCount != 8) state.SkipWithError("not eight rows");
    benchframes::TimeFrames(state, g_gNetworkScreen);
    g_app.SwitchScreen(&g_virtualDeskScreen, true);
}
BENCHMARK(BM_NetworkFrameEightCompanies)->Unit(benchmark::kMicrosecond);

void BM_SiteFrameProductsPage(benchmark::State& state) {
    if (!StartedGame()) {
        state.SkipWithError("no game");
        return;
    }
    g_siteScreen.viewedCompany = 3;
    g_app.SwitchScreen(&g_siteScreen, true);
    g_siteScreen.Draw();
    if (g_siteScreen.page != SiteScreen::Page::Products || !g_siteScreen.productName.text)
        state.SkipWithError("no product shown");
    benchframes::TimeFrames(state, g_siteScreen);
    g_app.SwitchScreen(&g_virtualDeskScreen, true);
}
BENCHMARK(BM_SiteFrameProductsPage)->Unit(benchmark::kMicrosecond);

}  // namespace
