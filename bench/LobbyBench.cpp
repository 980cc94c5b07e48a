// The network screens' frames against one copy of the whole screen: the product-line screen,
// which copies its background every frame, and the lobby with eight rows; and the session
// list's refresh, which blocks its frame while the address is asked for its sessions.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "media/VideoStream.h"
#include "screens/lobby/NetScreens.h"
#include "session/Transport.h"
#include "platform/Platform.h"
#include "shell/Application.h"
#include "shell/Display.h"
#include "ScreenFrames.h"
#include "wholegame/HeadlessGame.h"

namespace {

void PumpEvents() {
    plat::Event e;
    while (plat::Current().PollEvent(e)) g_app.HandleWindowEvent(e);
}

// The game launched on the null platform, past the logo and the loading, on the set-up screen.
struct Launched {
    explicit Launched(plat::NetLinksFactory network = nullptr)
        : session(LARKMOOR_SAMPLE_DIR "/larkmoor.ini", network) {
        ok = g_app.Launch();
        PumpEvents();
        g_videoStream.Stop();
        g_app.Update();
        g_app.Draw();
        ok = ok && g_app.layers[0] == &g_rezoSetupScreen;
    }
    headless::Session session;
    bool ok = false;
};

void BM_CopyWholeScreen(benchmark::State& state) {
    Launched game;
    benchframes::TimeCopies(state);
}
BENCHMARK(BM_CopyWholeScreen)->Unit(benchmark::kMicrosecond);

void BM_SelecProdFrame(benchmark::State& state) {
    Launched game;
    if (!game.ok) return state.SkipWithError("no set-up screen");
    g_app.SwitchScreen(&g_selecProdScreen, true);
    benchframes::DrawSteadyFrames(state, g_selecProdScreen);
}
BENCHMARK(BM_SelecProdFrame)->Unit(benchmark::kMicrosecond);

void BM_LobbyFrameOfEightRows(benchmark::State& state) {
    Launched game;
    if (!game.ok) return state.SkipWithError("no set-up screen");
    g_isHost = 1;
    g_app.SwitchScreen(&g_rezoPlayersScreen, true);
    NetLobbyPlayers players;
    for (i32 i = 0; i < 8; ++i) {
        std::snprintf(players.names[i], kNetNameLength, "Company %d", i + 1);
        players.ids[i] = static_cast<u32>(i + 1);
    }
    players.count = 8;
    g_rezoPlayersScreen.ShowPlayers(players);
    benchframes::DrawSteadyFrames(state, g_rezoPlayersScreen);
}
BENCHMARK(BM_LobbyFrameOfEightRows)->Unit(benchmark::kMicrosecond);

// One refresh of the session list at an address that holds a session, and at one that holds
// none; on the in-process network and over ENet on 127.0.0.1.
void BM_SessionListRefresh(benchmark::State& state) {
    const bool hosted = state.range(0) != 0;
    const plat::NetLinksFactory network = state.range(1) ? &plat::NewEnetLinks
                                                         : &plat::NewLoopLinks;
    Launched game(network);
    if (!game.ok) return state.SkipWithError("no set-up screen");
    session::NetTransport other(network);
    u16 port = 40999;
    if (hosted) {
        if (other.Host({plat::kLoopbackHost, 0}, "Bench", kNetApplicationId, kNetSessionFlags, 8) !=
            session::NetStatus::Ok)
            return state.SkipWithError("no session");
        port = other.BoundAddress().port;
    }
    g_netSession.EnumConnections();
    std::snprintf(g_hostAddressText, kNetHostAddressSize, "127.0.0.1:%u", port);
    g_netSession.InitConnection(0);
    g_app.SwitchScreen(&g_rezoSessionListScreen, true);
    for (auto _ : state) g_rezoSessionListScreen.RefreshSessions();
    state.counters["rows"] = g_sessionRowCount;
}
BENCHMARK(BM_SessionListRefresh)
    ->ArgsProduct({{1, 0}, {0, 1}})
    ->ArgNames({"hosted", "enet"})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
