// The lobby's rows and launch button as players come and go, a launch that fails, and the error
// screen, which ends the program with code 1 however it is left.
#include <memory>

#include "NetScreenFixture.h"
#include "platform/NullPlatform.h"

namespace {

using netscreens::kOkButton;
using netscreens::Text;
using nettest::LoopPeer;

class Lobby : public netscreens::NetScreenTest {
protected:
    // This machine hosts and waits in its lobby.
    u16 HostInLobby() {
        const u16 port = HostToProductLine();
        ClickAt(kOkButton);
        EXPECT_EQ(h.CurrentScreen(), &g_rezoPlayersScreen);
        return port;
    }
    bool RowsBecome(i32 n) {
        return RunUntil([&] { return g_lobbyRowCount == n; });
    }
    std::unique_ptr<LoopPeer> Joiner(u16 port, const std::string& name) {
        auto p = std::make_unique<LoopPeer>(kNetApplicationId);
        EXPECT_EQ(p->Join(port, name.c_str()), session::NetStatus::Ok);
        return p;
    }
    RezoPlayersScreen& lobby = g_rezoPlayersScreen;
};

bool HasWidget(const Screen& s, const Widget* w) {
    for (u16 i = 0; i < s.widgetCount; ++i)
        if (s.widgets[i] == w) return true;
    return false;
}

TEST_F(Lobby, TheLaunchWaitsForASecondRowAndEveryListedNameIsARow) {
    const u16 port = HostInLobby();
    EXPECT_EQ(g_lobbyRowCount, 1);
    EXPECT_EQ(Text(lobby.rows[0]), "Host Co");
    EXPECT_TRUE(HasWidget(lobby, &lobby.launch));
    EXPECT_EQ(lobby.launch.state, kStateDisabled);

    // A name that begins with a digit is a player too, and one of 199 bytes is drawn clipped.
    auto first = Joiner(port, "9 Lives");
    ASSERT_TRUE(RowsBecome(2));
    EXPECT_EQ(Text(lobby.rows[1]), "9 Lives");
    EXPECT_EQ(lobby.launch.state, kStateNormal);
    auto second = Joiner(port, std::string(199, 'W'));
    ASSERT_TRUE(RowsBecome(3));
    EXPECT_EQ(lobby.rows[2].length, 199u);
    h.RunFrames(2);

    first.reset();
    second.reset();
    ASSERT_TRUE(RowsBecome(1));
    EXPECT_EQ(lobby.rows[1].length, 0u);
    EXPECT_EQ(lobby.launch.state, kStateDisabled);
}

TEST_F(Lobby, EightMachinesFillEightRowsAndANinthIsRefused) {
    const u16 port = HostInLobby();
    std::vector<std::unique_ptr<LoopPeer>> joiners;
    for (int i = 0; i < 7; ++i) joiners.push_back(Joiner(port, "Player " + std::to_string(i + 2)));
    ASSERT_TRUE(RowsBecome(8));
    LoopPeer ninth(kNetApplicationId);
    EXPECT_NE(ninth.Join(port, "Player 9"), session::NetStatus::Ok);
    h.RunFrames(3);
    EXPECT_EQ(g_lobbyRowCount, 8);
    for (i32 i = 1; i < RezoPlayersScreen::kRows; ++i)
        EXPECT_EQ(Text(lobby.rows[i]), "Player " + std::to_string(i + 1));
    EXPECT_EQ(lobby.listed.count, 8);
}

TEST_F(Lobby, AJoiningPlayerSeesNoLaunchButton) {
    LoopPeer host(kNetApplicationId);
    ASSERT_TRUE(host.Host("Host"));
    JoinToSessionList(host.Port());
    ClickAt(netscreens::SessionRow(0));
    ClickAt(kOkButton);
    ClickAt(kOkButton);
    ASSERT_EQ(h.CurrentScreen(), &g_rezoPlayersScreen);
    ASSERT_TRUE(RowsBecome(2));
    EXPECT_FALSE(HasWidget(lobby, &lobby.launch));
    EXPECT_EQ(Text(lobby.rows[0]), "Host");
    EXPECT_EQ(Text(lobby.rows[1]), "Joiner Co");
    // A click where the host's button would be launches nothing.
    ClickAt(kOkButton);
    EXPECT_EQ(NetLaunchStatus(), NetLaunchState::Lobby);
}

TEST_F(Lobby, ALaunchThatFailsShowsTheErrorScreen) {
    const u16 port = HostInLobby();
    auto joiner = Joiner(port, "Leaver");
    ASSERT_TRUE(RowsBecome(2));
    ClickAt(kOkButton);
    EXPECT_EQ(NetLaunchStatus(), NetLaunchState::Launching);
    EXPECT_EQ(g_playerCount, 2);
    EXPECT_NE(lobby.loading.shown, 0);
    EXPECT_EQ(lobby.launch.state, kStateDisabled);
    // It leaves before sending its details.
    joiner.reset();
    EXPECT_TRUE(RunUntil([&] { return h.CurrentScreen() == &g_rezoErrorScreen; }));
}

// By its button (true) or with the window closed.
class ErrorScreenEnd : public netscreens::NetScreenTest,
                       public ::testing::WithParamInterface<bool> {};

TEST_P(ErrorScreenEnd, WithCodeOne) {
    g_app.SwitchScreen(&g_rezoErrorScreen, true);
    h.RunFrames(1);
    if (GetParam()) {
        ClickAt({735, 540});
    } else {
        h.platform.PushEvent(plat::EventType::Quit);
        h.RunFrames(1);
    }
    EXPECT_TRUE(h.Quit());
    EXPECT_EQ(g_app.exitCode, 1);
}

INSTANTIATE_TEST_SUITE_P(ByButtonOrWindow, ErrorScreenEnd, ::testing::Bool());

}  // namespace
