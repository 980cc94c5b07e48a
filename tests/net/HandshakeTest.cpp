// The launch on the in-process network with the receive thread and the real new-game set-up:
// this machine as the host with scripted joiners, and as a joiner with a scripted host.
#include <memory>

#include "NetMachine.h"
#include "sim/product/Product.h"

namespace {

using nettest::DetailsText;
using nettest::GameLaunchText;
using nettest::LoopPeer;
using nettest::NthText;
using nettest::TextsFrom;

class Handshake : public nettest::NetMachineTest {};

// What every machine holds after its launch; the host takes its copies after starting the
// clock, a joiner before.
void ExpectLaunchedTables(i32 n, bool copiesAfterClock) {
    // Slots 1..n belong to players and the rest up to 8 to the computer: with n = 3, slots 4..8
    // must read active 0 and computer 1. Region 4 is present in both kinds of slot.
    for (i32 s = 1; s <= 8; ++s) {
        SCOPED_TRACE("slot " + std::to_string(s));
        const Company& c = g_companies[s];
        EXPECT_EQ(c.slot, s);
        EXPECT_EQ(c.active, s <= n ? 1 : 0);
        EXPECT_EQ(c.computer, s <= n ? 0 : 1);
        EXPECT_EQ(c.regionPresent[4], 1);
        EXPECT_EQ(g_netCompanies[s].playerId, c.playerId);
        EXPECT_EQ(g_netCompanies[s].cash, c.cash);
        // Only the host's copies can match the live tables byte for byte. A joiner's were taken
        // before later steps changed the live tables, so for a joiner just the ids, the cash and
        // the product names are compared.
        if (copiesAfterClock) {
            EXPECT_EQ(std::memcmp(&g_netCompanies[s], &c, sizeof c), 0);
        }
    }
    for (const Product& p : g_products)
        for (f32 share : p.retailerShare) EXPECT_EQ(share, 25.0f);
    for (i32 s = 0; s < kSlotCount; ++s) EXPECT_STREQ(g_netProducts[s].name, g_products[s].name);
    if (copiesAfterClock) {
        EXPECT_EQ(std::memcmp(g_netProducts, g_products, sizeof g_products), 0);
    }
    EXPECT_TRUE(g_game.ClockRunningNow());
}

TEST_F(Handshake, TheHostGivesSlotsInTheOrderOfTheRequestsAndLaunchesAfterTheLastDetails) {
    for (const i32 n : {2, 3, 8}) {
        SCOPED_TRACE("n = " + std::to_string(n));
        // The fixture has already been set up once when the body starts, so each round first
        // closes the previous set-up and then opens a fresh one. The last one is closed by the
        // test framework.
        TearDown();
        SetUp();
        const u16 port = HostHere("Host Co", "Host Phone", 1, 3);
        const u32 host = g_netSession.ownPlayerId;
        std::vector<std::unique_ptr<LoopPeer>> peers;
        // The host is one of the n players, so n - 1 peers join: one for n = 2, seven for n = 8.
        for (i32 i = 0; i < n - 1; ++i) {
            peers.push_back(std::make_unique<LoopPeer>(kNetApplicationId));
            ASSERT_EQ(peers.back()->Join(port, ("P" + std::to_string(i)).c_str()),
                      session::NetStatus::Ok);
        }
        NetLobbyPlayers lobby;
        ASSERT_TRUE(ListPlayers(n, lobby));
        ASSERT_TRUE(NetLaunchCommand(lobby.ids, lobby.count));

        // After the kind and the fixed 1 come the host's id, the player count and the product
        // line.
        const std::string lobbyLaunch = "7 1 " + std::to_string(host) + " " + std::to_string(n) +
                                        " 1";
        for (auto& p : peers) EXPECT_EQ(NthText(*p, host, 0), lobbyLaunch);
        // The last joiner asks first, so it takes slot 2.
        for (i32 i = n - 2, k = 2; i >= 0; --i, ++k) {
            // With n = 3, peer 1 asks first and gets slot 2, then peer 0 gets slot 3. Reading the
            // answer before the next peer sends keeps the order of the requests certain.
            LoopPeer& p = *peers[static_cast<size_t>(i)];
            ASSERT_TRUE(p.SendText(host, "9 " + std::to_string(p.id)));
            EXPECT_EQ(NthText(p, host, 1), "0 1 " + std::to_string(k));
        }
        // The same pairing of peer and slot as above, since the host takes details only from the
        // player that holds the slot. Slot 3 alone also asks for region 0, which shows that one
        // player's flags do not reach another's company.
        for (i32 i = n - 2, k = 2; i >= 0; --i, ++k) {
            const std::string name = "Player " + std::to_string(k);
            ASSERT_TRUE(
                peers[static_cast<size_t>(i)]->SendText(host, DetailsText(k, {k == 3, 0, 1, 0},
                                                                          name.c_str(), "Widget")));
        }
        // The receive thread handles the last details, so the test has to wait for the state
        // instead of reading it at once.
        ASSERT_TRUE(WaitForState(NetLaunchState::Running));
        for (auto& p : peers) {
            const std::string launch = NthText(*p, host, 2);
            // Four characters of head and eight blocks of 53 make 4 + 424 = 428, whatever the
            // number of players.
            EXPECT_EQ(launch.size(), 428u);
            EXPECT_EQ(launch.substr(0, 4), "5 1 ");
            // The lobby launch, the slot and the game launch: nothing else goes to a peer.
            EXPECT_EQ(TextsFrom(*p, host).size(), 3u);
        }

        EXPECT_EQ(g_ownSlot.company, 1);
        EXPECT_EQ(g_companies[1].playerId, host);
        EXPECT_STREQ(g_companies[1].name, "Host Co");
        EXPECT_EQ(g_companies[1].regionPresent[3], 1);
        for (i32 i = n - 2, k = 2; i >= 0; --i, ++k) {
            const Company& c = g_companies[k];
            EXPECT_EQ(c.playerId, peers[static_cast<size_t>(i)]->id) << k;
            // Names travel right-aligned in 14 characters and stay padded in the tables: "Player
            // 2" has 8 characters, so 6 spaces precede it. The host's own name above never
            // travelled and has no padding.
            char name[16];
            std::snprintf(name, sizeof name, "%14s", ("Player " + std::to_string(k)).c_str());
            EXPECT_STREQ(c.name, name);
            EXPECT_STREQ(g_products[k].name, "        Widget");
            EXPECT_EQ(c.regionPresent[0], k == 3 ? 1 : 0);
            EXPECT_EQ(c.regionPresent[2], 1);
        }
        for (i32 s = 1; s <= 8; ++s) EXPECT_EQ(g_companies[s].cash, s <= n ? 5000000.0f : 0.0f);
        ExpectLaunchedTables(n, true);
        // The host's snapshot is taken with its clock started.
        EXPECT_EQ(g_gameSnapshot.clockRunning, 1);
        // The host's own details do not arrive as a message, so the count stops one short of n.
        EXPECT_EQ(g_detailsReceived, n - 1);
        EXPECT_EQ(Delivered(), (std::vector<u16>{333}));
        EXPECT_EQ(NetTakeCursorShape(), 1);
    }
}

TEST_F(Handshake, AJoinerAsksForItsSlotSendsItsDetailsAndTakesTheHostsTables) {
    struct Case {
        i32 n, slot, line;
    };
    // The joiner gets the last slot in each case, which leaves slots 2..n-1 to the rivals.
    for (const Case& c : {Case{2, 2, 0}, Case{3, 3, 2}, Case{8, 8, 1}}) {
        SCOPED_TRACE("n = " + std::to_string(c.n));
        TearDown();
        SetUp();
        LoopPeer host(kNetApplicationId);
        ASSERT_TRUE(host.Host("Host"));
        ASSERT_TRUE(JoinHere(host.Port(), "TenLetters", "Phone", 2));
        const u32 own = g_netSession.ownPlayerId;
        // The scripted host can address this player only once it has heard of it, so its first
        // text waits for this message.
        ASSERT_TRUE(host.WaitFor(session::NetMessageType::PlayerCreated, own));
        // The other players are machines of the session too.
        std::vector<std::unique_ptr<LoopPeer>> others;
        // The host and this machine are the first two players, so the count starts at 3: no rival
        // for n = 2, six for n = 8.
        for (i32 k = 3; k <= c.n; ++k) {
            others.push_back(std::make_unique<LoopPeer>(kNetApplicationId));
            ASSERT_EQ(others.back()->Join(host.Port(), "Rival"), session::NetStatus::Ok);
        }
        // A game launch is refused when an active slot holds an id the session does not list, so
        // this machine must know all n players before the launch arrives.
        ASSERT_TRUE(nettest::WaitUntil([&] {
            u32 ids[16];
            return g_netSession.SessionPlayers(ids, 16) == c.n;
        }));

        ASSERT_TRUE(host.SendText(own, "7 1 " + std::to_string(host.id) + " " +
                                           std::to_string(c.n) + " " + std::to_string(c.line)));
        EXPECT_EQ(NthText(host, own, 0), "9 " + std::to_string(own));
        ASSERT_TRUE(host.SendText(own, "0 1 " + std::to_string(c.slot)));
        const std::string details = NthText(host, own, 1);
        // A head of 14 characters, then the company and the product name with 14 each: 14 + 14 +
        // 14 = 42.
        EXPECT_EQ(details.size(), 42u);
        EXPECT_EQ(details, DetailsText(c.slot, {0, 0, 1, 0}, "TenLetters", "Phone"));
        EXPECT_EQ(details.substr(14, 14), "    TenLetters");
        // Sending the details does not start the game here; the joiner waits for the host's game
        // launch.
        EXPECT_EQ(NetLaunchStatus(), NetLaunchState::Launching);

        std::vector<nettest::SlotBlock> blocks(8);
        size_t other = 0;
        for (i32 s = 1; s <= c.n; ++s) {
            // The index moves on only for a slot that is neither the host's nor this machine's.
            // With n = 8 the six rivals fill slots 2..7 in the order they joined.
            blocks[s - 1].id = s == c.slot ? own : (s == 1 ? host.id : others[other++]->id);
            blocks[s - 1].active = 1;
            blocks[s - 1].company = s == c.slot ? "TenLetters" : "Rival";
            blocks[s - 1].product = "Gizmo";
        }
        blocks[c.slot - 1].regions[2] = 1;
        const std::string launch = GameLaunchText(blocks);
        ASSERT_EQ(launch.size(), 428u);
        ASSERT_TRUE(host.SendText(own, launch));
        ASSERT_TRUE(WaitForState(NetLaunchState::Running));

        EXPECT_EQ(g_ownSlot.company, c.slot);
        EXPECT_EQ(g_ownSlot.companyCopy, c.slot);
        EXPECT_EQ(g_game.productLine, c.line);
        EXPECT_TRUE(NetLoadingShown());
        for (i32 s = 1; s <= 8; ++s) {
            SCOPED_TRACE("slot " + std::to_string(s));
            EXPECT_EQ(g_companies[s].playerId, blocks[s - 1].id);
            EXPECT_EQ(g_companies[s].cash, s <= c.n ? 5000000.0f : 0.0f);
            char name[16];
            // An unused slot's name is 14 spaces, not an empty string, because the empty name is
            // padded like the others.
            std::snprintf(name, sizeof name, "%14s", s <= c.n ? blocks[s - 1].company : "");
            EXPECT_STREQ(g_companies[s].name, name);
        }
        EXPECT_STREQ(g_companies[c.slot].name, "    TenLetters");
        EXPECT_EQ(g_companies[c.slot].regionPresent[2], 1);
        ExpectLaunchedTables(c.n, false);
        // A joiner's copies hold the game as launched, before its clock started.
        EXPECT_EQ(g_gameSnapshot.clockRunning, 0);
        EXPECT_EQ(g_playerCount, c.n);
        // The join request and the details. Taking the game launch sends no answer to the host.
        EXPECT_EQ(TextsFrom(host, own).size(), 2u);
        EXPECT_EQ(Delivered(), (std::vector<u16>{333}));
    }
}

}  // namespace
