// One machine of a game between processes: the set-up screens' and the lobby's calls, made in
// their order without the screens.
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

#include "net/NetProtocol.h"
#include "net/NetSession.h"
#include "sim/core/Game.h"
#include "sim/core/NetLock.h"
#include "sim/core/NewGame.h"
#include "wholegame/HeadlessGame.h"

namespace headless {

namespace {

using Clock = std::chrono::steady_clock;

template <typename Fn>
bool WaitFor(u32 ms, Fn&& done) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (Clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void TypeNames(const NetGameOptions& o) {
    std::snprintf(g_typedCompanyName, kTypedNameSize, "%s", o.name.c_str());
    std::snprintf(g_typedProductName, kTypedNameSize, "%s Box", o.name.c_str());
    g_startRegion = o.region;
}

bool Connect(const char* address) {
    if (!g_netSession.EnumConnections()) return false;
    std::snprintf(g_hostAddressText, kNetHostAddressSize, "%s", address);
    return g_netSession.InitConnection(0) == kNetOk;
}

bool Host(const NetGameOptions& o) {
    g_game.productLine = o.productLine;
    g_game.startingRegion = o.region;
    char address[kNetHostAddressSize];
    std::snprintf(address, sizeof address, "%s:%u",
                  o.address.empty() ? "127.0.0.1" : o.address.c_str(), o.port);
    if (!Connect(address) || NetFailed(g_netSession.HostSession("Larkmoor"))) return false;
    std::printf("port %u\n", g_netSession.BoundPort());
    std::fflush(stdout);
    if (NetFailed(g_netSession.CreatePlayer(g_typedCompanyName))) return false;
    NetLobbyPlayers lobby;
    if (!WaitFor(o.waitMs, [&] { return NetListLobbyPlayers(lobby) && lobby.count >= o.players; }))
        return false;
    return NetLaunchCommand(lobby.ids, o.players);
}

bool Join(const NetGameOptions& o) {
    if (!Connect(o.address.c_str())) return false;
    if (!WaitFor(o.waitMs, [] { return g_netSession.EnumSessions() && g_netEnumCount > 0; }))
        return false;
    if (NetFailed(g_netSession.JoinSession(0))) return false;
    ResetScreensForNewGame();
    return !NetFailed(g_netSession.CreatePlayer(g_typedCompanyName));
}

}  // namespace

bool StartNetGame(const NetGameOptions& options) {
    TypeNames(options);
    if (!(options.host ? Host(options) : Join(options))) {
        std::fprintf(stderr, "wholegame: could not %s the session\n",
                     options.host ? "host" : "join");
        return false;
    }
    // The launch's time: from the command, or from the lobby launch's arrival, to the game.
    WaitFor(options.waitMs, [] { return NetLaunchStatus() != NetLaunchState::Lobby; });
    const auto start = Clock::now();
    if (!WaitFor(options.waitMs, [] {
            const NetLaunchState s = NetLaunchStatus();
            return s == NetLaunchState::Running || s == NetLaunchState::Failed;
        }) ||
        NetLaunchStatus() != NetLaunchState::Running) {
        std::printf("launch-failed\n");
        return false;
    }
    std::lock_guard<std::recursive_mutex> hold(g_netLock);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    std::printf("slot %d\nlaunch-hash %016llx\nlaunch-ms %lld\n", g_ownSlot.company,
                static_cast<unsigned long long>(HashLaunch()), static_cast<long long>(ms.count()));
    std::fflush(stdout);
    return true;
}

}  // namespace headless
