// A game of three machines over ENet on 127.0.0.1, each a process running the real screens
// from the set-up on: the host hosts and picks consoles, two players join and pick a region, the
// host launches; all three play on, then the host ends and the other two go on without it.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <set>
#include <string>

#include "../peers/PeerGroup.h"
#include "PlayMachines.h"

namespace {

using namespace playtest;

// The signal the host ends with.
class PlayPeers : public Machines<::testing::TestWithParam<int>> {};

TEST_P(PlayPeers, ThreeMachinesLaunchPlayAndTwoGoOnWithoutTheHost) {
    const int host = Machine("host");
    Send(host, {kCompanyField + "Host Co", kAddressField + "127.0.0.1:0", kOk,
                "wait-screen RezoSessionScreen", kOk, "wait-screen SelecProdScreen", "port",
                "press 150 169", kOk, "wait-screen RezoPlayersScreen"});
    const std::string port = Line(host, "port ");
    const int alpha = Machine("alpha"), beta = Machine("beta");
    Join(alpha, "Alpha", port, 1);
    Join(beta, "Beta", port, 2);
    for (int m : {host, alpha, beta})
        ASSERT_TRUE(g.Expect(m, "screen RezoPlayersScreen", kWaitMs)) << g.Log(m);

    Send(host, {"wait-players 3", "mark launch", kOk, "wait-screen VirtualDeskScreen 60000"});
    for (int m : {alpha, beta}) Send(m, {"wait-screen VirtualDeskScreen 60000"});
    std::string slots[3], hashes[3];
    const int machines[3] = {host, alpha, beta};
    std::int64_t launched = 0;
    for (int i = 0; i < 3; ++i) {
        const int m = machines[i];
        ASSERT_TRUE(g.Expect(m, "screen VirtualDeskScreen", kWaitMs)) << g.Log(m);
        slots[i] = Line(m, "slot ");
        hashes[i] = Line(m, "launch-hash ");
        launched = std::max(launched, g.TimeOf(m, "screen VirtualDeskScreen"));
    }
    std::printf("the launch took %lld ms from the host's click to the last desk\n",
                static_cast<long long>(launched - g.TimeOf(host, "mark launch")));
    EXPECT_EQ(slots[0], "1");
    EXPECT_EQ((std::set<std::string>{slots[1], slots[2]}), (std::set<std::string>{"2", "3"}));
    EXPECT_EQ(hashes[1], hashes[0]);
    EXPECT_EQ(hashes[2], hashes[0]);

    for (int m : machines) Send(m, {"days 44", "check"});
    for (int m : machines) {
        EXPECT_EQ(Line(m, "checked "), "0") << g.Log(m);
        EXPECT_EQ(g.CountPrefix(m, "fail "), 0) << g.Log(m);
    }

    // The host ends; the other two see slot 1 go, and one of them holds the session now.
    g.Signal(host, GetParam());
    if (GetParam() == SIGTERM) {
        EXPECT_EQ(g.ExitCode(host, kWaitMs), 0) << g.Log(host);
    }
    for (int m : {alpha, beta}) Send(m, {"wait-inactive 1"});
    // The one that holds the session now was told so (event 753).
    ASSERT_TRUE(
        g.WaitUntil([&] { return g.Count(alpha, "event 753") + g.Count(beta, "event 753") > 0; },
                    kWaitMs))
        << g.Log(alpha) << g.Log(beta);
    for (int m : {alpha, beta}) Send(m, {"status"});
    int hosts = 0, newHost = -1;
    for (int m : {alpha, beta}) {
        const std::string active = Line(m, "active ");
        EXPECT_EQ(active.substr(0, 3), "011") << g.Log(m);
        if (Line(m, "host ") == "1") ++hosts, newHost = m;
    }
    ASSERT_EQ(hosts, 1) << g.Log(alpha) << g.Log(beta);
    const int other = newHost == alpha ? beta : alpha;
    EXPECT_EQ(g.Count(newHost, "event 753"), 1) << g.Log(newHost);
    Send(newHost, {"frames 4"});
    EXPECT_TRUE(g.Expect(newHost, "screen GameOverScreen", kWaitMs)) << g.Log(newHost);
    EXPECT_EQ(g.Count(other, "event 753"), 0) << g.Log(other);

    // Mail from the one to the other, with the sender's name.
    const std::string from = other == alpha ? "Alpha" : "Beta";
    const std::string to = slots[newHost == alpha ? 1 : 2];
    Send(other, {"mail " + to + " Still here?"});
    Send(newHost, {"wait-mail"});
    // Names are right-justified in their fields on a joining machine.
    const std::string mail = Line(newHost, "mail ");
    const size_t bar = mail.find('|');
    ASSERT_NE(bar, std::string::npos) << mail;
    EXPECT_EQ(mail.substr(0, bar).find_first_not_of(' '), bar - from.size()) << mail;
    EXPECT_EQ(mail.substr(bar - from.size()),
              from + "|mail from " + std::string(14 - from.size(), ' ') + from + "|Still here?");

    for (int m : {alpha, beta}) {
        Send(m, {"end"});
        EXPECT_EQ(g.ExitCode(m, kWaitMs), 0) << g.Log(m);
    }
}

INSTANTIATE_TEST_SUITE_P(HostEnds, PlayPeers, ::testing::Values(SIGTERM, SIGKILL),
                         [](const auto& info) {
                             return std::string(info.param == SIGTERM ? "Term" : "Kill");
                         });

}  // namespace
