// The lobby between processes, each machine the real screens over ENet on 127.0.0.1: a session
// name no joiner could list is refused on the hosting screen, and the joiners of a lobby whose
// host quits before the launch reach the network error screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../peers/PeerGroup.h"
#include "PlayMachines.h"

namespace {

using namespace playtest;

class LobbyPeers : public Machines<> {
protected:
    // The set-up for hosting at a free port, the session named `session`.
    void HostTo(int m, const std::string& session) {
        Send(m, {kCompanyField + "Host Co", kAddressField + "127.0.0.1:0", kOk,
                 "wait-screen RezoSessionScreen", kSessionField + session, kOk});
    }
    // From the session's name confirmed to the lobby; the session's port.
    std::string OnToLobby(int m) {
        Send(m, {"wait-screen SelecProdScreen", "port", "press 150 169", kOk,
                 "wait-screen RezoPlayersScreen"});
        std::string port;
        EXPECT_TRUE(g.ExpectPrefix(m, "port ", port, kWaitMs)) << g.Log(m);
        return port;
    }
};

TEST_F(LobbyPeers, ASessionNamedWithADigitFirstIsRefusedAtHostingAndTheNextNameIsListed) {
    const int host = Machine("host");
    HostTo(host, "2001 Cup");
    Send(host, {"frames 10", "mark refused"});
    ASSERT_TRUE(g.Expect(host, "mark refused", kWaitMs)) << g.Log(host);
    EXPECT_TRUE(
        g.Expect(host, "larkmoor: the session name \"2001 Cup\" does not begin with a letter", 0))
        << g.Log(host);
    EXPECT_EQ(g.Count(host, "screen SelecProdScreen"), 0) << g.Log(host);
    Send(host, {"dump " + homes.Root() + "/refused.png", kSessionField + "Cup 2001", kOk});
    const std::string port = OnToLobby(host);

    // A joiner's list shows it, and the joiner reaches the lobby with the host.
    const int joiner = Machine("joiner");
    Join(joiner, "Joiner", port, 1);
    ASSERT_TRUE(g.Expect(joiner, "screen RezoPlayersScreen", kWaitMs)) << g.Log(joiner);
    Send(host, {"wait-players 2", "mark two"});
    EXPECT_TRUE(g.Expect(host, "mark two", kWaitMs)) << g.Log(host);
    EXPECT_EQ(g.CountPrefix(host, "fail "), 0) << g.Log(host);
    EXPECT_EQ(g.CountPrefix(joiner, "fail "), 0) << g.Log(joiner);
    // The refusal as the host saw it, left beside the other shots of the build.
    EXPECT_TRUE(std::filesystem::exists(homes.Root() + "/refused.png"));
    std::error_code ec;
    std::filesystem::copy_file(homes.Root() + "/refused.png", "lobby_session_refused.png",
                               std::filesystem::copy_options::overwrite_existing, ec);
}

TEST_F(LobbyPeers, TheJoinersOfALobbyWhoseHostQuitsReachTheErrorScreen) {
    const int host = Machine("host");
    HostTo(host, "Lobby");
    const std::string port = OnToLobby(host);
    const int alpha = Machine("alpha"), beta = Machine("beta");
    Join(alpha, "Alpha", port, 1);
    Join(beta, "Beta", port, 2);
    for (int m : {alpha, beta})
        ASSERT_TRUE(g.Expect(m, "screen RezoPlayersScreen", kWaitMs)) << g.Log(m);
    Send(host, {"wait-players 3", kQuit});
    EXPECT_EQ(g.ExitCode(host, kWaitMs), 0) << g.Log(host);
    const std::int64_t quit = nettest::MonotonicMs();
    for (int m : {alpha, beta}) {
        Send(m, {"wait-screen RezoErrorScreen 10000"});
        ASSERT_TRUE(g.Expect(m, "screen RezoErrorScreen", kWaitMs)) << g.Log(m);
        EXPECT_LE(g.TimeOf(m, "screen RezoErrorScreen") - quit, 5000) << g.Log(m);
        // The network's lines come from the line writer's own thread: waited for, not assumed.
        EXPECT_TRUE(g.Expect(m, "larkmoor: network: the host left the lobby", kWaitMs)) << g.Log(m);
        // Its only way out ends the program with exit code 1.
        Send(m, {kOk, "frames 4"});
        EXPECT_EQ(g.ExitCode(m, kWaitMs), 1) << g.Log(m);
    }
}

}  // namespace
