// Every screen of a running game drawn frame after frame on the main thread while the receive
// thread stores the other players' mail and sees them leave: what ThreadSanitizer checks of the
// screens beside the network.
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "NetMachine.h"
#include "harness/Harness.h"
#include "screens/GameScreens.h"
#include "shell/Application.h"
#include "sim/mail/Mail.h"

namespace {

using nettest::LoopPeer;
using nettest::MailText;

constexpr int kPeers = 7;

class EveryScreen : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.Launch());
        h.StartGame(0, 8);
        port = h.HostSession();
        ASSERT_NE(port, 0);
        for (int i = 0; i < kPeers; ++i) {
            peers.push_back(std::make_unique<LoopPeer>(kNetApplicationId));
            ASSERT_EQ(peers.back()->Join(port, ("Peer " + std::to_string(i)).c_str()),
                      session::NetStatus::Ok);
        }
        std::lock_guard<std::recursive_mutex> hold(g_netLock);
        for (int i = 0; i < kPeers; ++i) g_companies[2 + i].playerId = peers[i]->id;
        host = g_netSession.ownPlayerId;
    }

    // Each peer still in the game mails this machine `rounds` times, and peer `leaver` (unless
    // -1) leaves half-way; meanwhile the handling of the leaves so far runs again and again, as
    // a flood of notices would run it. On a thread of its own, beside the frames.
    void Beside(int leaver, int rounds, std::atomic<bool>& done) {
        for (int r = 0; r < rounds; ++r) {
            for (int i = 0; i < kPeers; ++i) {
                if (!peers[i]) continue;
                peers[i]->SendText(host,
                                   MailText(2 + i, "mail from Peer", "round " + std::to_string(r)));
                peers[i]->Drain();  // the answers: a full queue would count the peer out
            }
            if (r == rounds / 2 && leaver >= 0 && peers[leaver]) {
                leftIds.push_back(peers[leaver]->id);
                peers[leaver]->net->Leave();
            }
            for (u32 id : leftIds) NetPlayerLeft(id);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        done = true;
    }

    harness::GameHarness h;
    u16 port = 0;
    u32 host = 0;
    std::vector<std::unique_ptr<LoopPeer>> peers;
    std::vector<u32> leftIds;
};

TEST_F(EveryScreen, EachIsDrawnWhilePlayersLeaveAndMailArrives) {
    struct Shown {
        Screen* screen;
        const char* name;
    };
    const Shown screens[] = {
        {&g_virtualDeskScreen, "desk"},   {&g_officeScreen, "office"},
        {&g_prodScreen, "product"},       {&g_finaScreen, "finance"},
        {&g_marktScreen, "marketing"},    {&g_mapScreen, "map"},
        {&g_distribScreens[0], "region"}, {&g_inboxScreen, "inbox"},
        {&g_messgScreen, "reader"},       {&g_gNetworkScreen, "network"},
        {&g_siteScreen, "web site"},      {&g_mainMenuScreen, "menu"},
        {&g_menuConfigScreen, "options"}, {&g_creditsScreen, "credits"},
        {&g_gameOverScreen, "game over"},
    };
    // Every other screen sees one more player leave; the last peer stays to the end.
    int screen = 0, leaves = 0;
    for (const Shown& s : screens) {
        SCOPED_TRACE(s.name);
        {
            // Each screen's mails come within the senders' limit, and the store, its mails
            // read, makes room for them.
            std::lock_guard<std::recursive_mutex> hold(g_netLock);
            std::memset(g_protocol.mailCount, 0, sizeof g_protocol.mailCount);
            for (i32 i = 0; i < g_mailStore.count; ++i) g_mailStore.records[i].unread = 0;
            g_currentMail = g_mailInbox.GetRecord(0);
        }
        g_siteScreen.viewedCompany = 2;
        g_app.SwitchScreen(s.screen, true);
        const int leaver = screen++ % 2 == 0 && leaves < kPeers - 1 ? leaves++ : -1;
        std::atomic<bool> done{false};
        std::thread beside([&] { Beside(leaver, 20, done); });
        for (int frame = 0; frame < 400 && !done; ++frame) {
            h.RunFrames(1, 20);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        beside.join();
        h.RunFrames(2, 20);
        EXPECT_EQ(h.CurrentScreen(), s.screen);
        std::lock_guard<std::recursive_mutex> hold(g_netLock);
        // Each leave is seen, however often its notice came; the others play on.
        if (leaver >= 0) peers[leaver].reset();
        for (i32 k = 0; k < kPeers; ++k)
            EXPECT_EQ(g_companies[2 + k].active, peers[k] ? 1 : 0) << k;
        g_playerCount = 8;
    }
    std::lock_guard<std::recursive_mutex> hold(g_netLock);
    EXPECT_EQ(g_mailStore.count, kMailCapacity);
    EXPECT_GT(g_nextMessageId, kFirstMessageId + 300) << "mails received";
}

}  // namespace
