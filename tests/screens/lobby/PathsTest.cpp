// Through the real screens on the in-process network: the host's path from the set-up to the
// game with two scripted joiners, and a joining player's with a scripted host.
#include <memory>

#include "NetScreenFixture.h"
#include "net/NetMachine.h"
#include "screens/GameScreens.h"
#include "sim/company/Company.h"
#include "sim/core/Game.h"
#include "wholegame/HeadlessGame.h"

namespace {

using netscreens::kOkButton;
using netscreens::Text;
using nettest::DetailsText;
using nettest::LoopPeer;
using nettest::NthText;

// Plays a network game's start from the set-up screen to the desk, once as host and once as
// joiner, with LoopPeer objects as the other machines. The exchange has a fixed order: the host
// sends the launch text, a joiner asks for a slot with "9" and its id, the host answers with the
// slot, the joiner sends its details, and the game launch text follows. Each test scripts the far
// side of this exchange and ends by comparing the companies and the product line with what was
// chosen on the screens.
class Paths : public netscreens::NetScreenTest {
protected:
    void SetUp() override {
        // Any fixed time: every run sets up the same game.
        headless::FixRandomTime(1000000);
        // Comes after the time is fixed, because the base set-up already launches the game and
        // runs its first frames.
        NetScreenTest::SetUp();
    }
    void PressAt(netscreens::At at) {
        h.Hold(at.x, at.y, 1);
        h.RunFrames(2);
    }
    // Allows 30 seconds of real time instead of the usual 10 for the game to be set up.
    bool ReachesTheDesk() {
        return RunUntil([] { return g_app.layers[0] == &g_virtualDeskScreen; }, 30000);
    }
};

TEST_F(Paths, TheHostChoosesConsolesWaitsForTwoPlayersAndLaunchesTheGame) {
    const u16 port = HostToProductLine("Host Co", "Phone X");
    PressAt(netscreens::LineRow(1));
    PressAt(netscreens::ProductRegionRow(2));
    ClickAt(kOkButton);
    ASSERT_EQ(h.CurrentScreen(), &g_rezoPlayersScreen);
    LoopPeer alpha(kNetApplicationId), beta(kNetApplicationId);
    ASSERT_EQ(alpha.Join(port, "Alpha"), session::NetStatus::Ok);
    ASSERT_EQ(beta.Join(port, "Beta"), session::NetStatus::Ok);
    ASSERT_TRUE(RunUntil([] { return g_lobbyRowCount == 3; }));
    h.MoveMouse(600, 460);
    h.RunFrames(2);
    EXPECT_TRUE(h.MatchesGolden("net/lobby_host_of_three"));

    ClickAt(kOkButton);
    const u32 host = g_netSession.ownPlayerId;
    const std::string lobbyLaunch = "7 1 " + std::to_string(host) + " 3 1";
    EXPECT_EQ(NthText(alpha, host, 0), lobbyLaunch);
    EXPECT_EQ(NthText(beta, host, 0), lobbyLaunch);
    // Beta asks first and takes slot 2.
    ASSERT_TRUE(beta.SendText(host, "9 " + std::to_string(beta.id)));
    EXPECT_EQ(NthText(beta, host, 1), "0 1 2");
    // Alpha joined the session first but asks second, so it gets slot 3: slots follow the order of
    // the requests, not of the joins.
    ASSERT_TRUE(alpha.SendText(host, "9 " + std::to_string(alpha.id)));
    EXPECT_EQ(NthText(alpha, host, 1), "0 1 3");
    // The four flags mark the region: {1, 0, 0, 0} is region 0 and {0, 1, 0, 0} is region 1.
    ASSERT_TRUE(beta.SendText(host, DetailsText(2, {1, 0, 0, 0}, "Beta", "Beta Box")));
    ASSERT_TRUE(alpha.SendText(host, DetailsText(3, {0, 1, 0, 0}, "Alpha", "Alpha Box")));
    ASSERT_TRUE(ReachesTheDesk());

    EXPECT_EQ(NetLaunchStatus(), NetLaunchState::Running);
    EXPECT_EQ(g_playerCount, 3);
    EXPECT_EQ(g_game.productLine, 1);
    EXPECT_EQ(g_ownSlot.company, 1);
    EXPECT_STREQ(g_companies[1].name, "Host Co");
    EXPECT_EQ(g_companies[1].regionPresent[2], 1);
    // The company index is the slot number, so Beta is company 2 and Alpha company 3.
    EXPECT_EQ(g_companies[2].playerId, beta.id);
    EXPECT_EQ(g_companies[3].playerId, alpha.id);
    EXPECT_EQ(NthText(alpha, host, 2).size(), 428u);
    EXPECT_EQ(g_mouseCursor.shape, MouseCursor::kShapeArrow);
}

TEST_F(Paths, AJoiningPlayerListsTheHostChoosesItsRegionAndStartsTheHostsGame) {
    LoopPeer host(kNetApplicationId);
    ASSERT_TRUE(host.Host("Host"));
    JoinToSessionList(host.Port(), "Joiner Co");
    ClickAt(netscreens::SessionRow(0));
    ClickAt(kOkButton);
    ASSERT_EQ(h.CurrentScreen(), &g_rezoZoneScreen);
    PressAt(netscreens::ZoneRegionRow(1));
    ClickAt(kOkButton);
    ASSERT_EQ(h.CurrentScreen(), &g_rezoPlayersScreen);
    const u32 own = g_netSession.ownPlayerId;
    // The host has to know of the new player before it sends texts to that player's id.
    ASSERT_TRUE(host.WaitFor(session::NetMessageType::PlayerCreated, own));
    ASSERT_TRUE(RunUntil([] { return g_lobbyRowCount == 2; }));

    ASSERT_TRUE(host.SendText(own, "7 1 " + std::to_string(host.id) + " 2 2"));
    EXPECT_EQ(NthText(host, own, 0), "9 " + std::to_string(own));
    ASSERT_TRUE(host.SendText(own, "0 1 2"));
    EXPECT_EQ(NthText(host, own, 1), DetailsText(2, {0, 1, 0, 0}, "Joiner Co", "My Product"));
    // One block for each slot in order, so blocks[1] describes slot 2, the one just given to the
    // joiner, and becomes company 2.
    std::vector<nettest::SlotBlock> blocks(2);
    blocks[0] = {host.id, 1, {1, 0, 0, 0, 1}, "Host", "Host Box"};
    blocks[1] = {own, 1, {0, 1, 0, 0, 1}, "Joiner Co", "My Product"};
    ASSERT_TRUE(host.SendText(own, nettest::GameLaunchText(blocks)));
    ASSERT_TRUE(ReachesTheDesk());

    EXPECT_EQ(g_ownSlot.company, 2);
    EXPECT_EQ(g_game.productLine, 2);
    EXPECT_EQ(g_isHost, 0);
    EXPECT_STREQ(g_companies[2].name, "     Joiner Co");
    EXPECT_EQ(g_companies[2].regionPresent[1], 1);
    EXPECT_EQ(g_companies[1].playerId, host.id);
}

}  // namespace
