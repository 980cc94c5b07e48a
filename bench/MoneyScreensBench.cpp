// One frame of the finance screen (thirteen points a series, the loan form open in the side
// panel) and of the marketing screen (four companies in region 0), in a game of four players
// fourteen months on; each beside the copy of the whole background, which every frame makes.
#include <benchmark/benchmark.h>

#include <memory>

#include "media/VideoStream.h"
#include "platform/Platform.h"
#include "screens/GameScreens.h"
#include "screens/InterPanel.h"
#include "shell/Application.h"
#include "shell/Display.h"
#include "sim/company/Company.h"
#include "sim/core/Game.h"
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
    options.players = 4;
    headless::FixRandomTime(1000000);
    headless::StartGame(options);
    while (g_game.monthsElapsed < 14)
        if (!headless::PlayDay(options)) return false;
    g_game.clockRunning = 0;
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

void BM_FinanceFrameLoanFormOpen(benchmark::State& state) {
    if (!StartedGame()) {
        state.SkipWithError("no game");
        return;
    }
    g_app.SwitchScreen(&g_finaScreen, true);
    g_finaScreen.Draw();  // the charts' build
    UiEvent tab;
    tab.id = FinaScreen::kLoanTab;
    tab.kind = kEventReleased;
    g_finaScreen.HandleEvent(&tab);
    g_interPanel.SetState(InterPanel::kOpen);
    g_interPanel.openFlag = 1;
    g_finaScreen.Draw();
    if (g_finaScreen.pointCount != 13) state.SkipWithError("the charts have no 13 points");
    benchframes::TimeFrames(state, g_finaScreen);
    g_app.SwitchScreen(&g_virtualDeskScreen, true);
}
BENCHMARK(BM_FinanceFrameLoanFormOpen)->Unit(benchmark::kMicrosecond);

void BM_MarketingFrameFourCompanies(benchmark::State& state) {
    if (!StartedGame()) {
        state.SkipWithError("no game");
        return;
    }
    for (i32 slot = 1; slot <= 4; ++slot) {
        g_companies[slot].regionPresent[0] = 1;
        g_products[slot].marketingBudgetA[0] = 20000.0f * slot;
        g_products[slot].marketingBudgetB[0] = 10000.0f * slot;
        g_products[slot].price[0] = 100.0f + 40.0f * slot;
    }
    g_app.SwitchScreen(&g_marktScreen, true);
    g_marktScreen.Draw();
    i32 shown = 0;
    for (i32 slot = 1; slot <= 8; ++slot) shown += IsCompanyShownInRegion(slot) ? 1 : 0;
    if (shown != 4) state.SkipWithError("not four companies in region 0");
    benchframes::TimeFrames(state, g_marktScreen);
    g_app.SwitchScreen(&g_virtualDeskScreen, true);
}
BENCHMARK(BM_MarketingFrameFourCompanies)->Unit(benchmark::kMicrosecond);

}  // namespace
