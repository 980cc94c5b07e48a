// The receive thread on the in-process network: players joining and leaving, the host leaving,
// bursts of notices and messages, and stopping it while it handles a launch or a mail.
#include <dirent.h>

#include <atomic>

#include "NetMachine.h"
#include "sim/core/SimHooks.h"
#include "sim/mail/Mail.h"

namespace {

using nettest::LoopPeer;
using nettest::MailText;
using nettest::WaitUntil;

int ThreadCount() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/task")) {
        while (dirent* e = readdir(d)) n += e->d_name[0] != '.';
        closedir(d);
    }
    return n;
}

template <typename Fn>
auto Locked(Fn&& read) {
    std::lock_guard<std::recursive_mutex> hold(g_netLock);
    return read();
}

class ReceiveThread : public nettest::NetMachineTest {
protected:
    void TearDown() override {
        g_simHooks = SimHooks{};
        NetMachineTest::TearDown();
    }
    // Delivers what was posted, dropping the rest as a screen switch would.
    bool WaitForEvent(u16 id, int ms = 3000) {
        return WaitUntil(
            [&] {
                g_eventQueue.DropPending();
                const std::vector<u16> got = Delivered();
                return std::find(got.begin(), got.end(), id) != got.end();
            },
            ms);
    }
};

TEST_F(ReceiveThread, LobbyPlayersComingAndGoingOnlyMarkTheListChanged) {
    const u16 port = HostHere("Host", "Box", 0, 0);
    const int threads = ThreadCount();
    // Another player of this machine is refused, and starts no second thread.
    EXPECT_TRUE(NetFailed(g_netSession.CreatePlayer("Again")));
    EXPECT_EQ(ThreadCount(), threads);

    LoopPeer a(kNetApplicationId), b(kNetApplicationId);
    ASSERT_EQ(a.Join(port, "A"), session::NetStatus::Ok);
    ASSERT_TRUE(WaitUntil([] { return Locked([] { return g_playerListChanged; }) == 1; }));
    // The lobby's refresh does not wait while another thread holds the lock.
    NetLobbyPlayers lobby;
    std::atomic<int> holding{0};
    std::thread holder([&] {
        std::lock_guard<std::recursive_mutex> hold(g_netLock);
        holding = 1;
        while (holding == 1) std::this_thread::yield();
    });
    ASSERT_TRUE(WaitUntil([&] { return holding == 1; }));
    EXPECT_FALSE(NetRefreshLobbyPlayers(lobby));
    holding = 2;
    holder.join();
    ASSERT_TRUE(NetRefreshLobbyPlayers(lobby));
    EXPECT_EQ(lobby.count, 2);
    EXPECT_EQ(g_playerListChanged, 0);
    EXPECT_FALSE(NetRefreshLobbyPlayers(lobby));  // nothing changed since
    a.net->Leave();
    ASSERT_TRUE(WaitUntil([] { return Locked([] { return g_playerListChanged; }) == 1; }));
    // The slots hold no ids yet: the leaver matches none, and the count stays at 0.
    Locked([] {
        EXPECT_EQ(g_playerCount, 0);
        for (i32 s = 1; s <= 8; ++s) EXPECT_EQ(g_companies[s].active, 0);
        return 0;
    });
    EXPECT_EQ(NetLaunchStatus(), NetLaunchState::Lobby);
}

TEST_F(ReceiveThread, APlayerLeavingInPlayLeavesItsSlotInactive) {
    auto peers = LaunchAsHost(3);
    const u32 leaver = peers[1]->id;
    peers[1]->net->Leave();
    ASSERT_TRUE(WaitUntil([] { return Locked([] { return g_companies[3].active; }) == 0; }));
    Locked([&] {
        EXPECT_EQ(g_companies[3].playerId, leaver);
        EXPECT_EQ(g_companies[2].active, 1);
        EXPECT_EQ(g_playerCount, 2);
        return 0;
    });
    EXPECT_EQ(NetLaunchStatus(), NetLaunchState::Running);
}

TEST_F(ReceiveThread, TheHostLeavingEndsTheGameOfItsHeirAndLeavesSlotOneInactiveElsewhere) {
    for (const bool heir : {true, false}) {
        SCOPED_TRACE(heir ? "the first joiner" : "the second joiner");
        TearDown();
        SetUp();
        LoopPeer host(kNetApplicationId), other(kNetApplicationId);
        ASSERT_TRUE(host.Host("Host"));
        // The session passes the host's place to the machine that joined first.
        if (!heir) {
            ASSERT_EQ(other.Join(host.Port(), "Other"), session::NetStatus::Ok);
            LaunchAsJoiner(host, 3, 3, {other.id});
        } else {
            LaunchAsJoiner(host, 3, 2, {}, [&] {
                EXPECT_EQ(other.Join(host.Port(), "Other"), session::NetStatus::Ok);
                return std::vector<u32>{other.id};
            });
        }
        Delivered();
        events.ids.clear();
        ASSERT_TRUE(plat::SeverLoopEndpoint(host.Port()));
        if (heir) {
            EXPECT_TRUE(WaitForEvent(753));
        } else {
            EXPECT_TRUE(
                WaitUntil([] { return Locked([] { return g_companies[1].active; }) == 0; }));
            nettest::Settle(100);
            EXPECT_TRUE(Delivered().empty());
        }
    }
}

// The mail goes at once; its answer, which the receive thread takes, tells its outcome.
TEST_F(ReceiveThread, AMailsAnswerComesInOnTheReceiveThread) {
    auto peers = LaunchAsHost(3);
    const u32 host = g_netSession.ownPlayerId;
    LoopPeer& a = *peers[0];
    LoopPeer& b = *peers[1];
    // The addressee's answer to the host's `index`-th text to it (the launch took three), the
    // `number`th mail from there, kept or not, on a thread of its own; or no answer, the
    // addressee leaving instead.
    auto answer = [host](LoopPeer& p, i32 slot, const char* how, size_t index, int number) {
        return std::thread([&p, host, slot, how, index, number] {
            nettest::NthText(p, host, index);
            if (std::string(how) == "leave") {
                p.net->Leave();
                return;
            }
            p.SendText(host,
                       "24 " + std::to_string(slot) + " " + std::to_string(number) + " " + how);
        });
    };
    const auto outcome = [](i32 slot) {
        PlayerMailResult r = PlayerMailResult::OnItsWay;
        WatchPlayerMail(slot, true);
        WaitUntil([&] { return TakePlayerMailOutcome(slot, r); }, 10000);
        WatchPlayerMail(slot, false);
        return r;
    };
    std::thread t = answer(a, 2, "1", 3, 1);
    WatchPlayerMail(2, true);
    EXPECT_EQ(SendPlayerMail(2, "kept"), PlayerMailResult::OnItsWay);
    EXPECT_EQ(outcome(2), PlayerMailResult::Sent);
    t.join();
    t = answer(a, 2, "0", 4, 2);
    WatchPlayerMail(2, true);
    EXPECT_EQ(SendPlayerMail(2, "refused"), PlayerMailResult::OnItsWay);
    EXPECT_EQ(outcome(2), PlayerMailResult::Refused);
    t.join();
    // No answer at all: the wait ends at the limit, and the next mail goes.
    const u32 limit = MailAnswerLimitMs();
    SetMailAnswerLimitMs(300);
    EXPECT_EQ(SendPlayerMail(2, "silence", true), PlayerMailResult::OnItsWay);
    EXPECT_EQ(outcome(2), PlayerMailResult::NoAnswer);
    SetMailAnswerLimitMs(limit);
    t = answer(a, 2, "1", 6, 4);
    EXPECT_EQ(SendPlayerMail(2, "after", true), PlayerMailResult::OnItsWay);
    EXPECT_EQ(outcome(2), PlayerMailResult::Sent);
    t.join();
    t = answer(b, 3, "leave", 3, 1);
    WatchPlayerMail(3, true);
    EXPECT_EQ(SendPlayerMail(3, "gone"), PlayerMailResult::OnItsWay);
    EXPECT_EQ(outcome(3), PlayerMailResult::NoPlayer);
    t.join();
    EXPECT_EQ(Locked([] { return g_companies[3].active; }), 0);
}

TEST_F(ReceiveThread, NoticesBetweenMessagesEndADrainButLoseNothing) {
    auto peers = LaunchAsHost(3);
    const u32 host = g_netSession.ownPlayerId;
    LoopPeer& a = *peers[0];
    LoopPeer& b = *peers[1];
    {
        // Everything queues up behind the first message while the lock is held here.
        std::lock_guard<std::recursive_mutex> hold(g_netLock);
        for (int i = 0; i < 3; ++i) a.SendText(host, MailText(2, "before", std::to_string(i)));
        nettest::Settle(50);
        b.net->Leave();
        nettest::Settle(50);
        for (int i = 0; i < 3; ++i) a.SendText(host, MailText(2, "after", std::to_string(i)));
        nettest::Settle(50);
    }
    ASSERT_TRUE(WaitUntil([] { return Locked([] { return g_mailInbox.count; }) >= 7; }));
    Locked([] {
        EXPECT_EQ(g_mailInbox.count, 7);  // the initial report and six mails
        EXPECT_EQ(g_companies[3].active, 0);
        return 0;
    });
}

TEST_F(ReceiveThread, StoppingWaitsForTheLaunchBeingHandledAndHandlesNothingAfter) {
    static std::atomic<bool> inSetUp;
    inSetUp = false;
    g_netHooks.newNetworkGame = [] {
        inSetUp = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        g_game.NewNetworkGame();
    };
    const u16 port = HostHere("Host", "Box", 0, 0);
    const u32 host = g_netSession.ownPlayerId;
    LoopPeer a(kNetApplicationId);
    ASSERT_EQ(a.Join(port, "A"), session::NetStatus::Ok);
    NetLobbyPlayers lobby;
    ASSERT_TRUE(ListPlayers(2, lobby));
    ASSERT_TRUE(NetLaunchCommand(lobby.ids, lobby.count));
    ASSERT_NE(nettest::NthText(a, host, 0), "");
    a.SendText(host, "9 " + std::to_string(a.id));
    ASSERT_NE(nettest::NthText(a, host, 1), "");
    a.SendText(host, nettest::DetailsText(2, {0, 0, 0, 0}, "A", "B"));
    ASSERT_TRUE(WaitUntil([] { return inSetUp.load(); }));
    a.SendText(host, MailText(2, "too", "late"));
    NetStopReceiveThread();
    EXPECT_EQ(NetLaunchStatus(), NetLaunchState::Running);
    EXPECT_EQ(Delivered(), (std::vector<u16>{333}));
    nettest::Settle(100);
    EXPECT_EQ(g_mailInbox.count, 1);  // the initial report; the mail came after the stop
}

TEST_F(ReceiveThread, StoppingWaitsForTheMailBeingStoredAndStoresNoMore) {
    auto peers = LaunchAsHost(2);
    const u32 host = g_netSession.ownPlayerId;
    static std::atomic<int> sounds;
    sounds = 0;
    g_simHooks.playMailSound = [](i32) {
        ++sounds;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    };
    const i32 before = Locked([] { return g_mailInbox.count; });
    peers[0]->SendText(host, MailText(2, "first", "x"));
    peers[0]->SendText(host, MailText(2, "second", "y"));
    ASSERT_TRUE(WaitUntil([] { return sounds.load() == 1; }));
    NetStopReceiveThread();
    nettest::Settle(50);
    EXPECT_EQ(g_mailInbox.count, before + 1);
    EXPECT_EQ(sounds.load(), 1);
}

}  // namespace
