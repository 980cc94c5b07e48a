// The game protocol: one accepted and one refused message through NetDispatchMessage; 100,000
// hostile messages on the in-process network while the main thread runs day steps; and the
// launch of 2, 3 and 8 players, command to the host's UI event 333, with the host's frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/NetHooks.h"
#include "net/ProtocolState.h"
#include "platform/NetLog.h"
#include "session/Transport.h"
#include "shell/Application.h"
#include "sim/company/Company.h"
#include "sim/core/Game.h"
#include "sim/core/NetLock.h"
#include "sim/mail/Mail.h"
#include "wholegame/HeadlessGame.h"

namespace {

using Clock = std::chrono::steady_clock;

headless::Session& TheSession() {
    static headless::Session session(LARKMOOR_SAMPLE_DIR "/larkmoor.ini");
    return session;
}

double MsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

std::string Mail(int slot, const std::string& subject, const std::string& body) {
    char header[16];
    std::snprintf(header, sizeof header, "%d %d %-2d %-3d ", 22, slot,
                  static_cast<int>(subject.size()), static_cast<int>(body.size()));
    return header + subject + body;
}

std::string Details(int slot) {
    char text[64];
    std::snprintf(text, sizeof text, "8 %d 0 1 0 0 1 %14s%14s", slot, "Player", "Gadget");
    return text;
}

// The host of three without a network: what it sends goes nowhere.
class QuietLink final : public NetProtocolLink {
public:
    u32 OwnId() override { return 1; }
    u32 HostId() override { return 1; }
    i32 Send(i32, const char*) override { return kNetOk; }
    i32 SetJoinable(bool) override { return kNetOk; }
    i32 SessionPlayers(u32* ids, i32 capacity) override {
        const u32 here[] = {1, 11, 12};
        i32 n = 0;
        for (u32 id : here)
            if (n < capacity) ids[n++] = id;
        return n;
    }
};

std::atomic<u32> g_now{1000};

// Runs `body` with the protocol of a running game of three, players 11 and 12 in slots 2, 3.
template <typename Fn>
void WithRunningHost(Fn&& body) {
    TheSession();
    QuietLink link;
    const NetHooks saved = g_netHooks;
    g_netHooks.ticks = [] { return g_now.load(); };
    plat::SetNetLogSink([](const char*) {});
    g_netHooks.newNetworkGame = [] {};
    SetNetLink(&link);
    NetProtocolReset();
    const u32 ids[] = {1, 11, 12};
    NetLaunchCommand(ids, 3);
    for (u32 id : {11u, 12u}) {
        const std::string request = "9 " + std::to_string(id);
        NetDispatchMessage(request.data(), static_cast<u32>(request.size()), id);
    }
    for (int k : {2, 3}) {
        const std::string d = Details(k);
        NetDispatchMessage(d.data(), static_cast<u32>(d.size()), 9 + static_cast<u32>(k));
    }
    body();
    SetNetLink(nullptr);
    g_netHooks = saved;
    plat::SetNetLogSink(nullptr);
    NetProtocolReset();
    g_mailStore.Clear();
    g_mailInbox.Clear();
}

void BM_DispatchAcceptedMail(benchmark::State& state) {
    WithRunningHost([&] {
        const std::string text = Mail(2, "mail from Player", "Shall we talk about prices?");
        for (auto _ : state) {
            g_now += 7000;  // under the limit of ten a minute
            benchmark::DoNotOptimize(
                NetDispatchMessage(text.data(), static_cast<u32>(text.size()), 11));
            if (g_mailStore.count >= 250) {
                g_mailStore.Clear();
                g_mailInbox.Clear();
            }
        }
    });
}
BENCHMARK(BM_DispatchAcceptedMail)->Unit(benchmark::kMicrosecond);

void BM_DispatchRefused(benchmark::State& state) {
    WithRunningHost([&] {
        const std::string text = "9 11";  // a join request during play
        for (auto _ : state)
            benchmark::DoNotOptimize(
                NetDispatchMessage(text.data(), static_cast<u32>(text.size()), 11));
    });
}
BENCHMARK(BM_DispatchRefused)->Unit(benchmark::kMicrosecond);

// A scripted machine on the in-process network.
struct Peer {
    Peer() : net(&plat::NewLoopLinks) {}
    bool Join(u16 port) {
        session::NetSessionInfo found[2];
        int count = 0;
        net.EnumSessions({plat::kLoopbackHost, port}, kNetApplicationId, found, 2, count);
        return count > 0 &&
               net.Join({plat::kLoopbackHost, port}, kNetApplicationId, found[0].instance) ==
                   session::NetStatus::Ok &&
               net.CreatePlayer("Peer", id) == session::NetStatus::Ok;
    }
    // Waits for the next message from `from`; "" after 10 s.
    std::string Next(u32 from) {
        static thread_local u8 buf[session::kNetMaxData];
        const auto end = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < end) {
            session::NetMessage m;
            if (net.Receive(m, buf, sizeof buf) == session::NetStatus::Ok) {
                if (m.type == session::NetMessageType::Data && m.from == from)
                    return std::string(reinterpret_cast<char*>(buf), m.size);
                continue;
            }
            net.WaitMessage(5);
        }
        return "";
    }
    void Send(u32 to, const std::string& text) {
        while (net.Send(to, reinterpret_cast<const u8*>(text.data()),
                        static_cast<u32>(text.size())) == session::NetStatus::Busy)
            std::this_thread::yield();
    }
    session::NetTransport net;
    u32 id = 0;
};

// This machine hosts a game of n; the peers answer the launch in slot order on a thread.
struct HostedGame {
    explicit HostedGame(int n) {
        TheSession();
        g_netSession.Destroy();
        g_netSession.Construct();
        NetProtocolReset();
        std::snprintf(g_typedCompanyName, kTypedNameSize, "Host");
        std::snprintf(g_typedProductName, kTypedNameSize, "Box");
        g_netSession.EnumConnections();
        std::snprintf(g_hostAddressText, kNetHostAddressSize, "127.0.0.1:0");
        g_netSession.InitConnection(0);
        g_netSession.HostSession("Bench");
        g_netSession.CreatePlayer(g_typedCompanyName);
        host = g_netSession.ownPlayerId;
        for (int k = 2; k <= n; ++k) {
            peers.push_back(std::make_unique<Peer>());
            peers.back()->Join(g_netSession.BoundPort());
        }
        while (!NetListLobbyPlayers(lobby) || lobby.count < n) std::this_thread::yield();
    }
    ~HostedGame() {
        if (answers.joinable()) answers.join();
        // The peers go first, as machines whose game ended: a scripted peer takes nothing in
        // after its answers, and the host's leave would wait for it to take what it was sent
        // (LeaveWaitMs, 2 s, at most).
        for (auto& p : peers) p->net.Leave();
        g_netSession.Destroy();
        g_netSession.Construct();
        NetProtocolReset();
    }
    void Answer() {
        answers = std::thread([this] {
            int k = 2;
            for (auto& p : peers) {
                p->Next(host);
                p->Send(host, "9 " + std::to_string(p->id));
                p->Next(host);
                p->Send(host, Details(k++));
            }
        });
    }
    u32 host = 0;
    NetLobbyPlayers lobby;
    std::vector<std::unique_ptr<Peer>> peers;
    std::thread answers;
};

// As fast as the transport takes them: a full queue at the host holds the sender back.
void BM_HostileFlood(benchmark::State& state) {
    constexpr int kHostile = 100000;
    double handledMs = 0, longestWaitMs = 0;
    int days = 0, waitsOverOneMs = 0;
    for (auto _ : state) {
        HostedGame game(2);
        game.Answer();
        NetLaunchCommand(game.lobby.ids, game.lobby.count);
        while (NetLaunchStatus() != NetLaunchState::Running) std::this_thread::yield();
        game.answers.join();
        Peer& peer = *game.peers[0];
        // The last message is a mail: once it is stored, everything before it was handled.
        auto lastStored = [] {
            for (i32 i = 0; i < g_mailStore.count; ++i)
                if (std::strcmp(g_mailStore.records[i].body, "the last one") == 0) return true;
            return false;
        };
        plat::SetNetLogSink([](const char*) {});
        const auto start = Clock::now();
        std::thread flood([&] {
            const std::string hostile = "9 " + std::to_string(peer.id);  // a join during play
            for (int i = 0; i < kHostile; ++i) peer.Send(game.host, hostile);
            peer.Send(game.host, Mail(2, "mail from Peer", "the last one"));
        });
        for (;;) {
            const auto before = Clock::now();
            g_netLock.lock();
            const double waited = MsSince(before);
            longestWaitMs = std::max(longestWaitMs, waited);
            waitsOverOneMs += waited > 1.0;
            const bool done = lastStored();
            g_netLock.unlock();
            if (done) break;
            // A day a millisecond: the fastest game speed is a day every 100 ms.
            g_game.DayTick();
            ++days;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        handledMs = MsSince(start);
        flood.join();
        plat::SetNetLogSink(nullptr);
    }
    state.counters["handled_ms"] = handledMs;
    state.counters["longest_lock_wait_ms"] = longestWaitMs;
    state.counters["day_steps"] = days;
    state.counters["waits_over_1ms"] = waitsOverOneMs;
}
BENCHMARK(BM_HostileFlood)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Launch(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    double launchMs = 0, longestFrameMs = 0;
    int frames = 0;
    for (auto _ : state) {
        HostedGame game(n);
        game.Answer();
        const auto start = Clock::now();
        NetLaunchCommand(game.lobby.ids, game.lobby.count);
        // The lobby's frames go on: the update, and the listing when the lock is free.
        NetLobbyPlayers rows;
        while (NetLaunchStatus() == NetLaunchState::Launching) {
            const auto frame = Clock::now();
            g_app.Update();
            NetRefreshLobbyPlayers(rows);
            longestFrameMs = std::max(longestFrameMs, MsSince(frame));
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        launchMs += MsSince(start);
    }
    state.counters["launch_ms"] = launchMs / static_cast<double>(state.iterations());
    state.counters["longest_frame_ms"] = longestFrameMs;
    state.counters["frames"] = frames;
}
BENCHMARK(BM_Launch)->Arg(2)->Arg(3)->Arg(8)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
