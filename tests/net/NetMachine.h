// This process as one machine of a game on the in-process network: the session object with its
// receive thread and the real protocol and new-game set-up on the sample data; the other
// machines are bare transports that a test scripts, message by message.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "LoopPeer.h"
#include "ProtocolFixture.h"
#include "net/NetHooks.h"
#include "net/NetProtocol.h"
#include "net/NetReceiveThread.h"
#include "net/NetSession.h"
#include "platform/NullPlatform.h"
#include "shell/DataFiles.h"
#include "shell/EventQueue.h"
#include "sim/company/Company.h"
#include "sim/core/Game.h"
#include "sim/core/NetLock.h"
#include "sim/core/Tables.h"

namespace nettest {

using Clock = std::chrono::steady_clock;

// Waits up to `ms` for `done`, looking every few milliseconds.
template <typename Fn>
bool WaitUntil(Fn&& done, int ms = 10000) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (Clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The texts a scripted peer got from player `from`, in order.
inline std::vector<std::string> TextsFrom(LoopPeer& peer, u32 from) {
    peer.Drain();
    std::vector<std::string> texts;
    for (const Got& g : peer.got)
        if (g.type == session::NetMessageType::Data && g.from == from) texts.push_back(g.text);
    return texts;
}

// Waits for the `index`-th text (0 first) from `from`; "" when none came.
inline std::string NthText(LoopPeer& peer, u32 from, size_t index, int ms = 10000) {
    std::vector<std::string> texts;
    WaitUntil([&] { return (texts = TextsFrom(peer, from)).size() > index; }, ms);
    return texts.size() > index ? texts[index] : "";
}

class NetMachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::SetCurrent(&platform_);
        ConstructSimTables();
        g_game.Construct();
        g_directories.Set(LARKMOOR_SAMPLE_DIR "/data", "", "");
        g_netHooks = NetHooks{};
        g_netHooks.companyPlayerId = [](i32 slot) -> u32 {
            return slot >= 0 && slot < kSlotCount ? g_companies[slot].playerId : 0;
        };
        g_netHooks.startReceiveThread = &NetStartReceiveThread;
        g_netHooks.stopReceiveThread = &NetStopReceiveThread;
        g_netSession.Construct();
        NetProtocolReset();
        g_eventQueue.Reset();
        g_eventQueue.handler = &events;
        events.ids.clear();
        std::memset(g_hostAddressText, 0, sizeof g_hostAddressText);
    }

    void TearDown() override {
        g_netSession.Destroy();
        g_netHooks = NetHooks{};
        g_eventQueue.Reset();
        NetProtocolReset();
        g_directories.Set("", "", "");
        plat::SetCurrent(nullptr);
    }

    // This machine hosts at a port the network picks and creates its player.
    u16 HostHere(const char* company, const char* product, i32 line, i32 region) {
        std::snprintf(g_typedCompanyName, kTypedNameSize, "%s", company);
        std::snprintf(g_typedProductName, kTypedNameSize, "%s", product);
        g_startRegion = region;
        g_game.productLine = line;
        EXPECT_NE(g_netSession.EnumConnections(), nullptr);
        std::snprintf(g_hostAddressText, sizeof g_hostAddressText, "127.0.0.1:0");
        EXPECT_EQ(g_netSession.InitConnection(0), kNetOk);
        EXPECT_EQ(g_netSession.HostSession("Game"), kNetOk);
        EXPECT_EQ(g_netSession.CreatePlayer(g_typedCompanyName), kNetOk);
        return g_netSession.BoundPort();
    }

    // This machine joins the session at `port` and creates its player.
    bool JoinHere(u16 port, const char* company, const char* product, i32 region) {
        std::snprintf(g_typedCompanyName, kTypedNameSize, "%s", company);
        std::snprintf(g_typedProductName, kTypedNameSize, "%s", product);
        g_startRegion = region;
        if (!g_netSession.EnumConnections()) return false;
        std::snprintf(g_hostAddressText, sizeof g_hostAddressText, "127.0.0.1:%u", port);
        if (g_netSession.InitConnection(0) != kNetOk || !g_netSession.EnumSessions() ||
            g_netEnumCount < 1 || g_netSession.JoinSession(0) != kNetOk)
            return false;
        return g_netSession.CreatePlayer(g_typedCompanyName) == kNetOk;
    }

    // The lobby's listing once it shows `count` players.
    bool ListPlayers(i32 count, NetLobbyPlayers& players) {
        return WaitUntil([&] { return NetListLobbyPlayers(players) && players.count == count; });
    }

    bool WaitForState(NetLaunchState state, int ms = 10000) {
        return WaitUntil([&] { return NetLaunchStatus() == state; }, ms);
    }

    std::vector<u16> Delivered() {
        g_eventQueue.Swap();
        g_eventQueue.Dispatch();
        return events.ids;
    }

    // This machine hosts a game of n players; the scripted joiners take slots 2..n in order.
    std::vector<std::unique_ptr<LoopPeer>> LaunchAsHost(i32 n) {
        std::vector<std::unique_ptr<LoopPeer>> peers;
        const u16 port = HostHere("Host Co", "Host Phone", 0, 0);
        const u32 host = g_netSession.ownPlayerId;
        for (i32 k = 2; k <= n; ++k) {
            peers.push_back(std::make_unique<LoopPeer>(kNetApplicationId));
            EXPECT_EQ(peers.back()->Join(port, ("Joiner " + std::to_string(k)).c_str()),
                      session::NetStatus::Ok);
        }
        NetLobbyPlayers lobby;
        EXPECT_TRUE(ListPlayers(n, lobby));
        EXPECT_TRUE(NetLaunchCommand(lobby.ids, lobby.count));
        for (i32 k = 2; k <= n; ++k) {
            LoopPeer& p = *peers[static_cast<size_t>(k - 2)];
            EXPECT_NE(NthText(p, host, 0), "");
            p.SendText(host, "9 " + std::to_string(p.id));
            EXPECT_EQ(NthText(p, host, 1), "0 1 " + std::to_string(k));
            p.SendText(host, DetailsText(k, {0, 0, 0, 0}, "Joiner", "Thing"));
        }
        EXPECT_TRUE(WaitForState(NetLaunchState::Running));
        return peers;
    }

    // This machine joins `host`'s game of n players in `slot`; the others' ids are `others`,
    // machines of the session that `joinOthers` (when given) makes join after this one.
    void LaunchAsJoiner(LoopPeer& host, i32 n, i32 slot, const std::vector<u32>& others,
                        const std::function<std::vector<u32>()>& joinOthers = nullptr) {
        ASSERT_TRUE(JoinHere(host.Port(), "Joiner Co", "Joiner Phone", 1));
        const u32 own = g_netSession.ownPlayerId;
        ASSERT_TRUE(host.WaitFor(session::NetMessageType::PlayerCreated, own));
        std::vector<u32> ids = others;
        if (joinOthers)
            for (u32 id : joinOthers()) ids.push_back(id);
        ASSERT_EQ(ids.size(), static_cast<size_t>(n - 2));
        host.SendText(own, "7 1 " + std::to_string(host.id) + " " + std::to_string(n) + " 0");
        ASSERT_NE(NthText(host, own, 0), "");
        host.SendText(own, "0 1 " + std::to_string(slot));
        ASSERT_NE(NthText(host, own, 1), "");
        std::vector<SlotBlock> blocks(8);
        size_t other = 0;
        for (i32 s = 1; s <= n; ++s) {
            SlotBlock& b = blocks[s - 1];
            b.id = s == 1 ? host.id : (s == slot ? own : ids[other++]);
            b.active = 1;
            b.company = "Company";
            b.product = "Product";
        }
        host.SendText(own, GameLaunchText(blocks));
        ASSERT_TRUE(WaitForState(NetLaunchState::Running));
    }

    plat::NullPlatform platform_;
    EventProbe events;
};

}  // namespace nettest
