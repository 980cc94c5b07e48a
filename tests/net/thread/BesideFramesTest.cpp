// The whole application's frames on the main thread while the receive thread launches the
// game, stores mail and sees a player leave; and the shut-down in the middle of a launch.
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "NetMachine.h"
#include "harness/Harness.h"
#include "shell/Application.h"
#include "sim/mail/Mail.h"
#include "ui/MouseCursor.h"

namespace {

using nettest::LoopPeer;
using nettest::MailText;
using nettest::NthText;

class BesideFrames : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.Launch());
        h.RunFrames(1);
        std::snprintf(g_typedCompanyName, kTypedNameSize, "Host");
        std::snprintf(g_typedProductName, kTypedNameSize, "Box");
        ASSERT_NE(g_netSession.EnumConnections(), nullptr);
        std::snprintf(g_hostAddressText, sizeof g_hostAddressText, "127.0.0.1:0");
        ASSERT_EQ(g_netSession.InitConnection(0), kNetOk);
        ASSERT_EQ(g_netSession.HostSession("Game"), kNetOk);
        ASSERT_EQ(g_netSession.CreatePlayer(g_typedCompanyName), kNetOk);
        port = g_netSession.BoundPort();
        host = g_netSession.ownPlayerId;
    }

    // A frame as the lobby runs it: the listing under the lock when the players changed.
    void LobbyFrame(NetLobbyPlayers& lobby) {
        {
            std::lock_guard<std::recursive_mutex> hold(g_netLock);
            if (g_playerListChanged) NetListLobbyPlayers(lobby);
        }
        h.RunFrames(1, 20);
    }

    // The scripted joiners' launch, on a thread of their own: each one's request and details
    // in slot order, then the game launch.
    static void Answer(const std::vector<LoopPeer*>& peers, u32 host) {
        i32 slot = 2;
        for (LoopPeer* p : peers) {
            if (NthText(*p, host, 0, 10000).empty()) return;
            p->SendText(host, "9 " + std::to_string(p->id));
            if (NthText(*p, host, 1, 10000).empty()) return;
            p->SendText(host, nettest::DetailsText(slot++, {0, 1, 0, 0}, "Peer", "Thing"));
        }
        for (LoopPeer* p : peers) NthText(*p, host, 2, 10000);
    }

    // Runs lobby frames until `done`, a millisecond apart, for at most a minute of real time:
    // a loaded machine runs fewer of them, not too few.
    template <typename Each, typename Done>
    bool FramesUntil(NetLobbyPlayers& lobby, Each&& each, Done&& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= end) return false;
            LobbyFrame(lobby);
            each();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    harness::GameHarness h;
    u16 port = 0;
    u32 host = 0;
};

TEST_F(BesideFrames, ALaunchMailAndALeaverWhileFramesRunDaySteps) {
    ASSERT_TRUE(g_game.SetSpeedIndex(3));
    LoopPeer a(kNetApplicationId), b(kNetApplicationId);
    ASSERT_EQ(a.Join(port, "A"), session::NetStatus::Ok);
    ASSERT_EQ(b.Join(port, "B"), session::NetStatus::Ok);
    std::atomic<bool> peersDone{false};
    std::thread peers([&] {
        Answer({&a, &b}, host);
        for (int i = 0; i < 5; ++i) {
            a.SendText(host, MailText(2, "from a", std::to_string(i)));
            b.SendText(host, MailText(3, "from b", std::to_string(i)));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        b.net->Leave();
        peersDone = true;
    });

    auto mails = [] {
        std::lock_guard<std::recursive_mutex> hold(g_netLock);
        i32 n = 0;
        for (i32 i = 0; i < g_mailStore.count; ++i)
            n += std::strncmp(g_mailStore.records[i].subject, "from ", 5) == 0;
        return n;
    };
    auto slotThreeGone = [] {
        std::lock_guard<std::recursive_mutex> hold(g_netLock);
        return g_companies[3].active == 0;
    };
    NetLobbyPlayers lobby;
    bool launched = false;
    // b leaves once its own mails were taken; a's may still be on their way.
    EXPECT_TRUE(FramesUntil(
        lobby,
        [&] {
            if (launched || lobby.count != 3) return;
            g_mouseCursor.shape = MouseCursor::kShapeWait;
            launched = NetLaunchCommand(lobby.ids, lobby.count);
        },
        [&] { return peersDone && slotThreeGone() && mails() >= 10; }));
    peers.join();
    h.RunFrames(20, 120);
    EXPECT_EQ(mails(), 10);
    std::lock_guard<std::recursive_mutex> hold(g_netLock);
    EXPECT_EQ(NetLaunchStatus(), NetLaunchState::Running);
    EXPECT_EQ(g_companies[3].active, 0);
    EXPECT_EQ(g_companies[2].active, 1);
    EXPECT_GT(g_game.dayOfMonth + 22 * g_game.monthsElapsed, 10);
    EXPECT_EQ(g_mouseCursor.shape, MouseCursor::kShapeArrow);
}

TEST_F(BesideFrames, ShuttingDownMidLaunchWaitsForTheLaunchToEnd) {
    static std::atomic<bool> inSetUp;
    inSetUp = false;
    g_netHooks.newNetworkGame = [] {
        inSetUp = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        g_game.NewNetworkGame();
    };
    LoopPeer a(kNetApplicationId);
    ASSERT_EQ(a.Join(port, "A"), session::NetStatus::Ok);
    std::thread peer([&] { Answer({&a}, host); });
    NetLobbyPlayers lobby;
    bool launched = false;
    ASSERT_TRUE(FramesUntil(
        lobby,
        [&] {
            if (!launched && lobby.count == 2) launched = NetLaunchCommand(lobby.ids, lobby.count);
        },
        [&] { return inSetUp.load(); }));
    g_app.ShutDown();
    EXPECT_EQ(NetLaunchStatus(), NetLaunchState::Running);
    peer.join();
}

}  // namespace
