// The launch between processes over ENet on 127.0.0.1: whole-game machines, with a netpeer
// breaking every rule it can at each phase before it plays its part honestly.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "PeerGroup.h"

namespace {

using nettest::PeerGroup;

const std::string kIni = LARKMOOR_SAMPLE_DIR "/larkmoor.ini";
constexpr int kWaitMs = 30000;
const std::string kDays = "22";

// A player's details: the slot, four region flags and region 4, the names in 14 characters.
std::string Details(const std::string& slot, const char* flags, const char* company,
                    const char* product) {
    char text[64];
    std::snprintf(text, sizeof text, "8 %s %s 1 %14.14s%14.14s", slot.c_str(), flags, company,
                  product);
    return text;
}

// A slot's block of the game launch: the id, active, and the rest of the player's details.
std::string Block(unsigned id, int active, const std::string& details) {
    char text[64];
    std::snprintf(text, sizeof text, "%12u %d %s", id, active, details.substr(4).c_str());
    return text;
}

class LaunchPeers : public ::testing::Test {
protected:
    void SetUp() override {
        if (!nettest::LoopbackUdpWorks()) GTEST_SKIP() << "UDP on 127.0.0.1 is unavailable here";
    }

    int Whole(const std::vector<std::string>& args, bool wholeGame = false,
              const std::vector<std::string>& env = {}) {
        std::vector<std::string> all = {"--ini", kIni};
        // A few days, then it stays in the session till told: a machine done first must not
        // leave before a slow one has taken the launch that names it.
        if (!wholeGame) all.insert(all.end(), {"--days", kDays, "--linger"});
        all.insert(all.end(), args.begin(), args.end());
        const int w = g.StartProgram(LARKMOOR_WHOLEGAME, all, env);
        EXPECT_GE(w, 0);
        return w;
    }
    int WholeHost(int players) {
        const int h = Whole({"--time", "1000", "--net", "host", "--port", "0", "--players",
                             std::to_string(players), "--line", "1"});
        EXPECT_TRUE(g.ExpectPrefix(h, "port ", port, kWaitMs)) << g.Log(h);
        return h;
    }
    int WholeJoin(const std::string& name, int region) {
        return Whole({"--time", std::to_string(2000 + region), "--net", "join", "--addr",
                      "127.0.0.1:" + port, "--name", name, "--region", std::to_string(region)});
    }

    // Once every one of `machines` played its days (or its launch failed), they may go.
    void LetGo(std::initializer_list<int> machines) {
        for (const int w : machines)
            EXPECT_TRUE(g.WaitUntil(
                [&] { return g.CountPrefix(w, "hash ") > 0 || g.Count(w, "launch-failed") > 0; },
                kWaitMs))
                << g.Log(w);
        for (const int w : machines) g.Send(w, "go");
    }

    // What a whole-game machine printed once it ended: its slot and launch hash, and no failure.
    struct Ended {
        int exit = -1;
        std::string slot, launchHash;
    };
    Ended End(int w) {
        Ended e;
        e.exit = g.ExitCode(w, kWaitMs);
        g.ExpectPrefix(w, "slot ", e.slot, 0);
        g.ExpectPrefix(w, "launch-hash ", e.launchHash, 0);
        EXPECT_EQ(g.CountPrefix(w, "fail "), 0) << g.Log(w);
        EXPECT_EQ(g.CountPrefix(w, "hash "), 1) << g.Log(w);
        return e;
    }

    // The text after "msg FROM " of the first such line that begins with `prefix`.
    std::string Message(int peer, const std::string& from, const std::string& prefix) {
        std::string rest;
        if (!g.ExpectPrefix(peer, "msg " + from + " " + prefix, rest, kWaitMs)) return "";
        return prefix + rest;
    }

    // A machine of a whole game of three with mail every month: it ended well, with sixty months
    // and a mail from each of the two other players in each.
    void ExpectWholeGameWithMail(int w) {
        const Ended e = End(w);
        EXPECT_EQ(e.exit, 0) << g.Log(w);
        std::string months, mails;
        EXPECT_TRUE(g.ExpectPrefix(w, "months ", months, 0));
        EXPECT_EQ(months, "60") << g.Log(w);
        EXPECT_TRUE(g.ExpectPrefix(w, "player-mails ", mails, 0));
        EXPECT_EQ(mails, "120") << g.Log(w);
    }

    bool Refused(int w, const std::string& what) {
        return g.Expect(w, "larkmoor: network: refused " + what, kWaitMs);
    }

    PeerGroup g;
    std::string port;
};

TEST_F(LaunchPeers, ThreeMachinesGetSlotsOneTwoThreeAndOneLaunch) {
    const int h = WholeHost(3);
    const int a = WholeJoin("Alpha", 1);
    const int b = WholeJoin("Beta", 2);
    LetGo({h, a, b});
    const Ended host = End(h), alpha = End(a), beta = End(b);
    EXPECT_EQ(host.exit, 0) << g.Log(h);
    EXPECT_EQ(alpha.exit, 0) << g.Log(a);
    EXPECT_EQ(beta.exit, 0) << g.Log(b);
    EXPECT_EQ(host.slot, "1");
    EXPECT_EQ((std::set<std::string>{alpha.slot, beta.slot}), (std::set<std::string>{"2", "3"}));
    EXPECT_FALSE(host.launchHash.empty());
    EXPECT_EQ(alpha.launchHash, host.launchHash);
    EXPECT_EQ(beta.launchHash, host.launchHash);
    // On every machine every player's company starts with the launch cash, the others with none.
    for (const int w : {h, a, b}) {
        std::string cash;
        EXPECT_TRUE(g.ExpectPrefix(w, "launch-cash ", cash, 0)) << g.Log(w);
        EXPECT_EQ(cash, "5000000 5000000 5000000 0 0 0 0 0") << g.Log(w);
    }
}

TEST_F(LaunchPeers, AHostileJoinerIsRefusedAtEachPhaseThenPlaysHonestly) {
    // The host waits for a fourth player, so the lobby lasts until Gamma joins.
    const int h = WholeHost(4);
    const int a = WholeJoin("Alpha", 1);
    const int e = g.Start({"join", "--port", port, "--player", "Evil"});
    std::string id;
    ASSERT_TRUE(g.ExpectPrefix(e, "id ", id, kWaitMs)) << g.Log(e);

    // In the lobby nothing of the launch is taken.
    g.Send(e, "send 1 9 " + id);
    g.Send(e, "send 1 " + Details("2", "0 0 0 0", "Evil", "Gadget"));
    ASSERT_TRUE(Refused(h, "9 from " + id + ": not launching here")) << g.Log(h);
    ASSERT_TRUE(Refused(h, "8 from " + id + ": not launching here")) << g.Log(h);
    const int c = WholeJoin("Gamma", 2);
    const std::string launch = Message(e, "1", "7 1 1 4 1");
    ASSERT_FALSE(launch.empty()) << g.Log(e);

    // During the launch: another's id, a wrong form, details for a slot it does not hold, a
    // lobby launch of its own; and mail in the host's name, which waits for the game to run.
    g.Send(e, "send 1 9 77");
    g.Send(e, "send 1 9 0" + id);
    g.Send(e, "send 1 " + Details("2", "0 0 0 0", "Evil", "Gadget"));
    g.Send(e, "send 0 7 1 " + id + " 4 1");
    g.Send(e, "send 1 22 1 1  1   sb");
    EXPECT_TRUE(Refused(h, "9 from " + id + ": id not the sender's")) << g.Log(h);
    EXPECT_TRUE(Refused(h, "9 from " + id + ": not its format"));
    EXPECT_TRUE(Refused(h, "8 from " + id + ": a slot its sender does not hold"));
    EXPECT_TRUE(Refused(h, "7 from " + id + ": not from the host"));
    EXPECT_TRUE(Refused(a, "7 from " + id + ": not from the host")) << g.Log(a);

    g.Send(e, "send 1 9 " + id);
    std::string slot;
    ASSERT_TRUE(g.ExpectPrefix(e, "msg 1 0 1 ", slot, kWaitMs)) << g.Log(e);
    const std::string other = slot == "2" ? "3" : "2";
    g.Send(e, "send 1 9 " + id);
    g.Send(e, "send 1 " + Details(other, "0 0 0 0", "Evil", "Gadget"));
    g.Send(e, "send 1 " + Details(slot, "0 2 0 0", "Evil", "Gadget"));
    EXPECT_TRUE(Refused(h, "9 from " + id + ": twice"));
    EXPECT_TRUE(Refused(h, "8 from " + id + ": a slot its sender does not hold"));
    EXPECT_TRUE(Refused(h, "8 from " + id + ": a flag not 0 or 1"));
    g.Send(e, "send 1 " + Details(slot, "0 0 1 0", "Evil", "Gadget"));
    EXPECT_EQ(Message(e, "1", "5 1 ").size(), 428u) << g.Log(e);
    EXPECT_TRUE(Refused(h, "22 from " + id + ": a slot its sender does not hold")) << g.Log(h);

    LetGo({h, a, c});
    const Ended host = End(h), alpha = End(a), gamma = End(c);
    EXPECT_EQ(host.exit, 0) << g.Log(h);
    EXPECT_EQ(alpha.exit, 0) << g.Log(a);
    EXPECT_EQ(gamma.exit, 0) << g.Log(c);
    EXPECT_EQ(host.slot, "1");
    EXPECT_EQ((std::set<std::string>{alpha.slot, gamma.slot, slot}),
              (std::set<std::string>{"2", "3", "4"}));
    EXPECT_EQ(alpha.launchHash, host.launchHash);
    EXPECT_EQ(gamma.launchHash, host.launchHash);
}

TEST_F(LaunchPeers, AHostileHostIsRefusedAtEachPhaseThenItsHonestLaunchPlays) {
    const int h = g.Start({"host", "--port", "0", "--player", "Host"});
    ASSERT_TRUE(g.ExpectPrefix(h, "port ", port, kWaitMs)) << g.Log(h);
    const int a = WholeJoin("Alpha", 1);
    ASSERT_TRUE(g.Expect(h, "created 2 Alpha", kWaitMs)) << g.Log(h);
    const int b = WholeJoin("Beta", 3);
    ASSERT_TRUE(g.Expect(h, "created 3 Beta", kWaitMs)) << g.Log(h);

    // Before the lobby launch: a slot, a game launch; then lobby launches that break the rules.
    g.Send(h, "send 0 0 1 2");
    g.Send(h, "send 0 7 1 5 3 1");
    g.Send(h, "send 0 7 1 1 9 1");
    g.Send(h, "send 0 7 1 1 3 7");
    for (const int w : {a, b}) {
        EXPECT_TRUE(Refused(w, "0 from 1: before the join request")) << g.Log(w);
        EXPECT_TRUE(Refused(w, "7 from 1: id not the sender's"));
        EXPECT_TRUE(Refused(w, "7 from 1: player count outside 2..8"));
        EXPECT_TRUE(Refused(w, "7 from 1: product line outside 0..2"));
    }
    g.Send(h, "send 0 7 1 1 3 2");
    EXPECT_EQ(Message(h, "2", "9 "), "9 2") << g.Log(h);
    EXPECT_EQ(Message(h, "3", "9 "), "9 3");
    g.Send(h, "send 2 0 1 9");
    g.Send(h, "send 2 0 1 3");
    g.Send(h, "send 3 0 1 2");
    const std::string detailsA = Message(h, "2", "8 3 ");
    const std::string detailsB = Message(h, "3", "8 2 ");
    ASSERT_EQ(detailsA.size(), 42u) << g.Log(h);
    ASSERT_EQ(detailsB.size(), 42u);
    g.Send(h, "send 2 0 1 2");

    // The game launch from the players' details, first with slot 1 not the host's id.
    const std::string hostDetails = Details("1", "1 0 0 0", "Host", "Host Gadget");
    std::string rest = Block(3, 1, detailsB) + Block(2, 1, detailsA);
    for (int s = 4; s <= 8; ++s) rest += Block(0, 0, Details("0", "0 0 0 0", "", ""));
    ASSERT_EQ(rest.size(), 7u * 53);
    g.Send(h, "send 0 5 1 " + Block(9, 1, hostDetails) + rest);
    for (const int w : {a, b})
        EXPECT_TRUE(Refused(w, "5 from 1: block 1 not the host")) << g.Log(w);
    EXPECT_TRUE(Refused(a, "0 from 1: slot outside 2..n"));
    EXPECT_TRUE(Refused(a, "0 from 1: twice"));
    g.Send(h, "send 0 5 1 " + Block(1, 1, hostDetails) + rest);

    LetGo({a, b});
    const Ended alpha = End(a), beta = End(b);
    EXPECT_EQ(alpha.exit, 0) << g.Log(a);
    EXPECT_EQ(beta.exit, 0) << g.Log(b);
    EXPECT_EQ(alpha.slot, "3");
    EXPECT_EQ(beta.slot, "2");
    EXPECT_EQ(alpha.launchHash, beta.launchHash);
}

TEST_F(LaunchPeers, APlayerLeavingDuringTheLaunchFailsEveryMachineWithinTwoSeconds) {
    const int h = WholeHost(4);
    const int a = WholeJoin("Alpha", 1);
    const int b = WholeJoin("Beta", 2);
    const int e = g.Start({"join", "--port", port, "--player", "Quitter"});
    std::string id;
    ASSERT_TRUE(g.ExpectPrefix(e, "id ", id, kWaitMs)) << g.Log(e);
    // Its request answered, it leaves before its details.
    ASSERT_FALSE(Message(e, "1", "7 1 1 4 1").empty()) << g.Log(e);
    g.Send(e, "send 1 9 " + id);
    std::string slot;
    ASSERT_TRUE(g.ExpectPrefix(e, "msg 1 0 1 ", slot, kWaitMs)) << g.Log(e);
    const std::int64_t left = nettest::MonotonicMs();
    g.Send(e, "quit");
    for (const int w : {h, a, b}) {
        EXPECT_EQ(g.ExitCode(w, kWaitMs), 3) << g.Log(w);
        const std::int64_t failed = g.TimeOf(w, "launch-failed");
        ASSERT_GE(failed, 0) << g.Log(w);
        EXPECT_LE(failed - left, 2000) << g.Log(w);
        EXPECT_EQ(g.CountPrefix(w, "slot "), 0) << g.Log(w);
    }
    EXPECT_TRUE(
        g.Expect(h, "larkmoor: network: the launch failed: a player left during the launch", 0))
        << g.Log(h);
    for (const int w : {a, b})
        EXPECT_TRUE(g.Expect(w, "larkmoor: network: the launch failed: the host's launch failed", 0))
            << g.Log(w);
}

// Launches of three and of eight machines, round after round: the host passes every player's
// news on before its game launch, so every joiner knows each player the launch names, and every
// machine launches. Each stays in the session till every one has played its days.
struct Race {
    int machines;
    int rounds;
};

class LaunchRounds : public LaunchPeers, public ::testing::WithParamInterface<Race> {};

TEST_P(LaunchRounds, EveryMachineOfALaunchOfThreeOrEightLaunches) {
    const Race race = GetParam();
    for (int round = 0; round < race.rounds; ++round) {
        PeerGroup machines;
        const auto start = [&](std::vector<std::string> args) {
            args.insert(args.begin(), {"--ini", kIni, "--days", kDays, "--linger"});
            return machines.StartProgram(LARKMOOR_WHOLEGAME, args);
        };
        const int h = start({"--time", "1000", "--net", "host", "--port", "0", "--players",
                             std::to_string(race.machines), "--line", "1"});
        std::string at;
        ASSERT_TRUE(machines.ExpectPrefix(h, "port ", at, kWaitMs)) << machines.Log(h);
        std::vector<int> all = {h};
        for (int j = 1; j < race.machines; ++j)
            all.push_back(start({"--time", std::to_string(2000 + j), "--net", "join", "--addr",
                                 "127.0.0.1:" + at, "--name", "J" + std::to_string(j), "--region",
                                 std::to_string(j % 4)}));
        // Every machine played its days, or its launch failed: then they may go.
        const auto ended = [&](int w) {
            return machines.CountPrefix(w, "hash ") || machines.Count(w, "launch-failed");
        };
        const bool all_ended = machines.WaitUntil(
            [&] {
                for (const int w : all)
                    if (!ended(w)) return false;
                return true;
            },
            kWaitMs);
        for (const int w : all)
            EXPECT_TRUE(ended(w)) << "round " << round << ", machine " << w << ":\n"
                                  << machines.Log(w);
        ASSERT_TRUE(all_ended);
        for (const int w : all) machines.Send(w, "go");
        std::set<std::string> slots;
        for (const int w : all) {
            EXPECT_EQ(machines.ExitCode(w, kWaitMs), 0) << "round " << round << machines.Log(w);
            std::string slot;
            EXPECT_TRUE(machines.ExpectPrefix(w, "slot ", slot, 0)) << machines.Log(w);
            slots.insert(slot);
        }
        ASSERT_EQ(slots.size(), static_cast<std::size_t>(race.machines)) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Rounds, LaunchRounds, ::testing::Values(Race{3, 6}, Race{8, 3}),
                         [](const ::testing::TestParamInfo<Race>& info) {
                             return "Of" + std::to_string(info.param.machines) + "Batch" +
                                    std::to_string(info.index);
                         });

// A game launch from a host that is well formed but that no machine could play.
struct Inconsistent {
    const char* rule;
    int twice;       // the joiner's block in this slot too, or 0
    int strangerAt;  // an active block with an id nobody has in this slot, or 0
};

class InconsistentLaunch : public LaunchPeers,
                           public ::testing::WithParamInterface<Inconsistent> {};

TEST_P(InconsistentLaunch, FailsTheJoinerWithItsLineAndNothingTaken) {
    const Inconsistent& c = GetParam();
    const int h = g.Start({"host", "--port", "0", "--player", "Host"});
    ASSERT_TRUE(g.ExpectPrefix(h, "port ", port, kWaitMs)) << g.Log(h);
    const int a = WholeJoin("Alpha", 1);
    std::string created;
    ASSERT_TRUE(g.ExpectPrefix(h, "created ", created, kWaitMs)) << g.Log(h);
    const std::string joiner = created.substr(0, created.find(' '));
    const int n = c.twice || c.strangerAt == 3 ? 3 : 2;
    g.Send(h, "send 0 7 1 1 " + std::to_string(n) + " 1");
    EXPECT_EQ(Message(h, joiner, "9 "), "9 " + joiner) << g.Log(h);
    g.Send(h, "send " + joiner + " 0 1 2");
    const std::string details = Message(h, joiner, "8 2 ");
    ASSERT_EQ(details.size(), 42u) << g.Log(h);

    const unsigned id = static_cast<unsigned>(std::stoul(joiner));
    const std::string hostBlock = Block(1, 1, Details("1", "1 0 0 0", "Host", "Box"));
    const std::string stranger = Block(77, 1, Details("0", "0 0 0 0", "Ghost", "Box"));
    std::string blocks = hostBlock + Block(id, 1, details);
    for (int s = 3; s <= 8; ++s) {
        if (s == c.twice) blocks += Block(id, 1, details);
        else if (s == c.strangerAt) blocks += stranger;
        else blocks += Block(0, 0, Details("0", "0 0 0 0", "", ""));
    }
    ASSERT_EQ(blocks.size(), 8u * 53);
    g.Send(h, "send 0 5 1 " + blocks);
    EXPECT_EQ(g.ExitCode(a, kWaitMs), 3) << g.Log(a);
    EXPECT_TRUE(Refused(a, std::string("5 from 1: ") + c.rule)) << g.Log(a);
    EXPECT_TRUE(g.Expect(a, std::string("larkmoor: network: the launch failed: ") + c.rule, 0))
        << g.Log(a);
    EXPECT_TRUE(g.Expect(a, "launch-failed", 0));
    // Nothing of it was taken: no game, no slot, no launch hash.
    EXPECT_EQ(g.CountPrefix(a, "slot "), 0) << g.Log(a);
    EXPECT_EQ(g.CountPrefix(a, "launch-hash "), 0);
}

// The joiner's block is slot 2; a game of three has its third slot held twice or by a stranger,
// a game of two a stranger in slot 4.
INSTANTIATE_TEST_SUITE_P(
    Rules, InconsistentLaunch,
    ::testing::Values(Inconsistent{"a player in two slots", 3, 0},
                      Inconsistent{"an active slot with no player of the session", 0, 3},
                      Inconsistent{"active slots other than 1..n", 0, 4}));

// Three machines play a whole game to 2006, each mailing the others every month: every player's
// company stays in every machine's game, every mail arrives, and the joiners, which give no
// input, keep their companies as launched (the host gives none either, so its company stays
// too).
TEST_F(LaunchPeers, ThreeMachinesPlayAWholeGameWithMailBetweenEveryPairEveryMonth) {
    const int h = Whole({"--time", "1000", "--net", "host", "--port", "0", "--players", "3",
                         "--line", "1", "--idle", "--mail"},
                        true);
    ASSERT_TRUE(g.ExpectPrefix(h, "port ", port, kWaitMs)) << g.Log(h);
    const int a = Whole({"--time", "2001", "--net", "join", "--addr", "127.0.0.1:" + port, "--name",
                         "Alpha", "--region", "1", "--mail"},
                        true);
    const int b = Whole({"--time", "2002", "--net", "join", "--addr", "127.0.0.1:" + port, "--name",
                         "Beta", "--region", "2", "--mail"},
                        true);
    for (const int w : {h, a, b}) ExpectWholeGameWithMail(w);
}

// The datagrams of a program that can reach only the machine at `port`, as a player's in a home
// behind its router reaches the host whose address it typed and no other player.
std::vector<std::string> OnlyToPort(const std::string& port) {
    return {"LD_PRELOAD=" LARKMOOR_NET_SHIM, "LARKMOOR_ONLY_PORT=" + port,
            // The sanitizers' run-time need not come first: the shim only passes calls on.
            "ASAN_OPTIONS=verify_asan_link_order=0"};
}

// Two joiners that cannot send each other a single datagram, both reaching the host, play a
// whole game of three with it, each mailing the others every month: everything between them
// goes through the host, and every mail arrives.
TEST_F(LaunchPeers, TwoJoinersThatCannotReachEachOtherPlayAWholeGameWithMailThroughTheHost) {
    const int h = Whole({"--time", "1000", "--net", "host", "--port", "0", "--players", "3",
                         "--line", "1", "--idle", "--mail"},
                        true);
    ASSERT_TRUE(g.ExpectPrefix(h, "port ", port, kWaitMs)) << g.Log(h);
    // The shim holds: a machine under it finds the host, and no session at another port.
    const int other = g.Start({"host", "--port", "0", "--name", "Elsewhere"});
    std::string otherPort;
    ASSERT_TRUE(g.ExpectPrefix(other, "port ", otherPort, kWaitMs)) << g.Log(other);
    for (const auto& [at, found] : {std::pair{port, "1"}, std::pair{otherPort, "0"}}) {
        const int look = g.StartProgram(LARKMOOR_NETPEER, {"enum", "--port", at}, OnlyToPort(port));
        std::string sessions;
        ASSERT_TRUE(g.ExpectPrefix(look, "sessions ", sessions, kWaitMs)) << g.Log(look);
        EXPECT_EQ(sessions.substr(0, 1), found) << g.Log(look);
    }
    g.Kill(other);
    const int a = Whole({"--time", "2001", "--net", "join", "--addr", "127.0.0.1:" + port, "--name",
                         "Alpha", "--region", "1", "--mail"},
                        true, OnlyToPort(port));
    const int b = Whole({"--time", "2002", "--net", "join", "--addr", "127.0.0.1:" + port, "--name",
                         "Beta", "--region", "2", "--mail"},
                        true, OnlyToPort(port));
    for (const int w : {h, a, b}) {
        ExpectWholeGameWithMail(w);
        EXPECT_EQ(g.Count(w, "larkmoor: network: the session is lost"), 0) << g.Log(w);
    }
}

// Three machines play a whole game with mail every month, and the host is killed in month 20,
// with mails on their way: the joiners go on under the next in line, and no mail between them
// ends "no answer" or "no player"; only those to the host that went do.
TEST_F(LaunchPeers, AWholeGameWithTheHostKilledLosesNoMailBetweenThoseThatStay) {
    // A time-out of two seconds, so that the handover takes a few. The file is this process's
    // own: the game reads its settings anew each time, and another run of these tests writing
    // the same file meanwhile would give one machine half of it.
    const std::string ini = ::testing::TempDir() + "larkmoor_handover_" + std::to_string(getpid()) +
                            ".ini";
    struct Removed {
        const std::string& path;
        ~Removed() { std::remove(path.c_str()); }
    } removed{ini};
    {
        std::ifstream in(kIni);
        std::ofstream out(ini);
        out << in.rdbuf() << "NetTimeout=2000\n";
    }
    const auto whole = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"--ini", ini});
        return g.StartProgram(LARKMOOR_WHOLEGAME, args);
    };
    const int h = whole({"--time", "1000", "--net", "host", "--port", "0", "--players", "3",
                         "--line", "1", "--idle", "--mail", "--figures"});
    ASSERT_TRUE(g.ExpectPrefix(h, "port ", port, kWaitMs)) << g.Log(h);
    const int a = whole({"--time", "2001", "--net", "join", "--addr", "127.0.0.1:" + port, "--name",
                         "Alpha", "--region", "1", "--mail"});
    const int b = whole({"--time", "2002", "--net", "join", "--addr", "127.0.0.1:" + port, "--name",
                         "Beta", "--region", "2", "--mail"});
    std::string rest;
    ASSERT_TRUE(g.ExpectPrefix(h, "month 20:", rest, 10 * kWaitMs)) << g.Log(h);
    g.Kill(h);
    for (const int w : {a, b}) {
        g.ExitCode(w, 10 * kWaitMs);
        std::string months;
        EXPECT_TRUE(g.ExpectPrefix(w, "months ", months, 0)) << g.Log(w);
        EXPECT_EQ(months, "60") << g.Log(w);
        // Its failures are the mails to the host's slot 1 alone, and nothing else.
        int toHost = 0;
        for (const std::string& line : g.Lines(w)) {
            if (line.rfind("fail ", 0) != 0) continue;
            EXPECT_NE(line.find("to slot 1 "), std::string::npos) << line << "\n" << g.Log(w);
            ++toHost;
        }
        EXPECT_EQ(g.Count(w, "larkmoor: network: the session is lost"), 0) << g.Log(w);
        std::string stored;
        g.ExpectPrefix(w, "player-mails ", stored, 0);
        std::printf(
            "the host killed in month 20: a joiner stored %s mails; of its own, %d to the "
            "host ended unsent, none to the machine that stayed\n",
            stored.c_str(), toHost);
    }
}

}  // namespace
