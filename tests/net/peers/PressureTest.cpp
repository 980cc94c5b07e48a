// Sessions of netpeer processes on 127.0.0.1 under pressure: heavy traffic while one machine
// stops reading or is stopped, a flood of connection attempts from many addresses, a forged
// disconnect. A short time-out, so that each runs in seconds. LARKMOOR_PRESSURE_TIMEOUT_MS (unset
// in CI) runs them at another time-out instead, 20000 for the transport's default, with the pauses
// scaled by the same factor: 20000 holds and stops each machine for 5, 10, 15 and 18 s. Run the
// binary itself then (ctest gives each test a minute).
#include <gtest/gtest.h>
#include <signal.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "PeerGroup.h"
#include "PeerSession.h"
#include "Strangers.h"

namespace {

using nettest::MonotonicMs;

constexpr long kShortMs = 2000;

// The time-out every machine of these tests gets, in ms.
long TimeoutMs() {
    const char* text = std::getenv("LARKMOOR_PRESSURE_TIMEOUT_MS");
    const long ms = text ? std::strtol(text, nullptr, 10) : 0;
    return ms > 0 ? ms : kShortMs;
}

const std::string kTimeout = std::to_string(TimeoutMs());

struct Pause {
    const char* how;  // "hold": the game reads nothing; "stop": the process is stopped
    int ms;
    int victim;  // index in the mesh; 0 is the host
};

void PrintTo(const Pause& p, std::ostream* os) { *os << p.how << " " << p.ms << " ms"; }

class PausedUnderBursts : public nettest::PeerSession,
                          public ::testing::WithParamInterface<Pause> {};

// Every machine sends 5,000 messages of 200 bytes to all, as fast as it is let; one of them,
// meanwhile, holds its reading or is stopped for most of the time-out. Nobody is taken for gone
// (the stopped one counts no one else out either), and every message arrives once, in order.
TEST_P(PausedUnderBursts, NobodyIsCutOffAndNothingIsLost) {
    Pause p = GetParam();
    p.ms = static_cast<int>(static_cast<long long>(p.ms) * TimeoutMs() / kShortMs);
    constexpr int kCount = 5000, kSize = 200, kMachines = 8;
    const std::vector<int> m = Mesh(kMachines, kTimeout);
    ASSERT_FALSE(HasFailure());
    const int victim = m[p.victim];
    for (int peer : m)
        g.Send(peer, "burst 0 " + std::to_string(kCount) + " " + std::to_string(kSize));
    // Under way everywhere: the victim has some of every sender's messages.
    ASSERT_TRUE(g.WaitUntil([&] { return g.CountPrefix(victim, "msg ") >= 7 * 200; }, 20000));
    const std::int64_t start = MonotonicMs();
    if (std::string(p.how) == "hold") {
        g.Send(victim, "hold " + std::to_string(p.ms));
    } else {
        Stop(victim, p.ms);
    }
    // Till every message is in, or a machine was cut off (then the checks below say which).
    const int expected = (kMachines - 1) * kCount;
    ASSERT_TRUE(g.WaitUntil(
        [&] {
            bool all = true;
            for (int peer : m) {
                if (g.CountPrefix(peer, "destroyed") || g.Count(peer, "lost")) return true;
                all = all && g.CountPrefix(peer, "msg ") >= expected;
            }
            return all;
        },
        static_cast<int>(std::max<long>(45000, p.ms + 3 * TimeoutMs()))));
    int delivered = 0, destroyed = 0, lost = 0;
    for (int peer : m) {
        delivered += g.CountPrefix(peer, "msg ");
        destroyed += g.CountPrefix(peer, "destroyed");
        lost += g.Count(peer, "lost");
    }
    std::printf("%s of machine %d for %d ms: %d of %d messages delivered, %d destroyed, %d lost\n",
                p.how, p.victim + 1, p.ms, delivered, kMachines * expected, destroyed, lost);
    std::int64_t end = start;
    for (int i = 0; i < kMachines; ++i) {
        const std::vector<std::string>& lines = g.Lines(m[i]);
        for (int s = 0; s < kMachines; ++s) {
            if (s == i) continue;
            const std::string prefix = "msg " + std::to_string(s + 1) + " seq ";
            int next = 0;
            for (std::size_t k = 0; k < lines.size(); ++k) {
                if (lines[k].rfind(prefix, 0) != 0) continue;
                ASSERT_EQ(lines[k], prefix + std::to_string(next) + " ~" + std::to_string(kSize))
                    << "at " << i << " from " << s;
                ++next;
                end = std::max(end, g.Times(m[i])[k]);
            }
            EXPECT_EQ(next, kCount) << "at " << i << " from " << s;
        }
    }
    std::string everyone = "players 1:H";
    for (int id = 2; id <= kMachines; ++id)
        everyone += " " + std::to_string(id) + ":P" + std::to_string(id);
    for (int peer : m) {
        const std::size_t from = g.Lines(peer).size();
        g.Send(peer, "list");
        std::string rest;
        ASSERT_TRUE(g.NextPrefix(peer, "players", from, rest, 3000));
        EXPECT_EQ("players" + rest, everyone) << g.Log(peer);
    }
    ExpectUndisturbed(m);
    std::printf(
        "%s of machine %d for %d ms (time-out %s ms) amid 8 x %d messages to all: all "
        "delivered %.2f s after the pause began\n",
        p.how, p.victim + 1, p.ms, kTimeout.c_str(), kCount,
        static_cast<double>(end - start) / 1000.0);
}

INSTANTIATE_TEST_SUITE_P(Pauses, PausedUnderBursts,
                         ::testing::Values(Pause{"hold", 500, 7}, Pause{"hold", 1000, 3},
                                           Pause{"hold", 1500, 0}, Pause{"hold", 1800, 5},
                                           Pause{"stop", 500, 2}, Pause{"stop", 1000, 0},
                                           Pause{"stop", 1500, 6}, Pause{"stop", 1800, 1}),
                         [](const ::testing::TestParamInfo<Pause>& info) {
                             return std::string(info.param.how) + std::to_string(info.param.ms);
                         });

using Pressure = nettest::PeerSession;

// Copies of a real connection attempt with fresh ids, correct checksums, from 50 addresses at
// 1,000 a second, none of which ever answers: they earn no peer at the host, honest
// enumerations and joins go on getting in within their own time-outs, and the session's own
// messages lose nothing.
TEST_F(Pressure, UnansweredAttemptsFromFiftyAddressesKeepNoOneOut) {
    std::vector<std::uint32_t> addresses;
    for (std::uint32_t a = 0x7F000002; a < 0x7F000002 + 50; ++a)
        if (nettest::CanBind(a)) addresses.push_back(a);
    if (addresses.size() < 50) GTEST_SKIP() << "127.0.0.2 to 127.0.0.51 cannot all be bound here";
    const std::vector<int> m = Mesh(3, kTimeout);
    ASSERT_FALSE(HasFailure());
    nettest::ConnectAttempt attempt;
    ASSERT_TRUE(nettest::CaptureAttempt(
        [&](std::uint16_t at) {
            g.Start({"enum", "--port", std::to_string(at)});
        },
        attempt, 3000));
    for (int p : m) g.Send(p, "tick 10");

    const std::int64_t start = MonotonicMs();
    nettest::ConnectFlood flood(attempt, static_cast<std::uint16_t>(std::stoi(port_)), addresses, 1,
                                1000);
    std::vector<int> joiners;
    std::vector<std::int64_t> enums, joins;
    for (int round = 0; round < 4; ++round) {
        g.Pump(1000);
        // netpeer gives an enumeration and a join a second each, as the game does.
        std::int64_t begun = MonotonicMs();
        const int look = g.Start({"enum", "--port", port_});
        EXPECT_TRUE(g.Expect(look, "sessions 1 ok", 5000)) << g.Log(look);
        enums.push_back(g.TimeOf(look, "sessions 1 ok") - begun);
        begun = MonotonicMs();
        const int id = 4 + round;
        const int j = Join("J" + std::to_string(id), id, kTimeout);
        joiners.push_back(j);
        joins.push_back(g.TimeOf(j, "joined") - begun);
        EXPECT_TRUE(g.Expect(m[0], "created " + std::to_string(id) + " J" + std::to_string(id)))
            << g.Log(m[0]);
    }
    flood.Stop();
    const double seconds = static_cast<double>(MonotonicMs() - start) / 1000.0;
    ExpectTicks(m);
    std::vector<int> all = m;
    all.insert(all.end(), joiners.begin(), joiners.end());
    ExpectUndisturbed(all);
    // Not one of them got as far as a peer of its own.
    EXPECT_EQ(g.CountPrefix(m[0], "larkmoor: network: dropped a stranger's link"), 0)
        << g.Log(m[0]);
    std::string times;
    for (std::size_t i = 0; i < enums.size(); ++i)
        times += " " + std::to_string(enums[i]) + "/" + std::to_string(joins[i]);
    std::printf(
        "%llu unanswered attempts from %zu addresses in %.1f s (%.0f a second); "
        "enumeration/join in ms, process start included:%s\n",
        static_cast<unsigned long long>(flood.Sent()), addresses.size(), seconds,
        flood.Sent() / seconds, times.c_str());
}

// Strangers from 48 addresses that send their tokens back ten seconds late, each then holding a
// place till it is let go: a late answer is slow, not owed more time, so honest one-try joins, one
// a second, get in nine times of ten at least.
TEST_F(Pressure, StrangersSendingTheirTokensBackLateKeepNoJoinOut) {
    std::vector<std::uint32_t> addresses;
    for (std::uint32_t a = 0x7F000002; a < 0x7F000002 + 48; ++a)
        if (nettest::CanBind(a)) addresses.push_back(a);
    if (addresses.size() < 48) GTEST_SKIP() << "127.0.0.2 to 127.0.0.49 cannot all be bound here";
    Host("H", kTimeout);
    nettest::ConnectAttempt attempt;
    ASSERT_TRUE(nettest::CaptureAttempt(
        [&](std::uint16_t at) {
            g.Start({"enum", "--port", std::to_string(at)});
        },
        attempt, 3000));
    nettest::ConnectFlood flood(attempt, static_cast<std::uint16_t>(std::stoi(port_)), addresses, 2,
                                200, true, 9900);
    // The first late tokens come back, and take the strangers' places.
    g.WaitUntil([&] { return flood.Answered() >= 64; }, 30000);
    int in = 0;
    for (int i = 0; i < 20; ++i) {
        const std::int64_t begun = MonotonicMs();
        const int j = g.Start({"join", "--port", port_, "--instance", instance_, "--player",
                               "J" + std::to_string(i), "--join-timeout", "3000"});
        std::string result;
        if (g.ExpectPrefix(j, "join", result, 20000) && result == "ed") ++in;
        else std::printf("join %d did not get in:\n%s\n", i, g.Log(j).c_str());
        g.Send(j, "quit");
        g.Pump(static_cast<int>(std::max<std::int64_t>(0, begun + 1000 - MonotonicMs())));
    }
    flood.Stop();
    EXPECT_GE(in, 18);
    std::printf(
        "strangers sending their tokens back 9.9 s late from %zu addresses (%llu came "
        "back): honest one-try joins in %d of 20\n",
        addresses.size(), static_cast<unsigned long long>(flood.Answered()), in);
}

// Strangers from the joiner's own address, a thousand a second from many ports, that do all an
// honest machine does up to the handshake and then say nothing: machines behind one address
// share its few places, so an honest one-try join from there gets in only when one of those
// places falls due first; one that does not is told the host had no room for newcomers, not
// that there is no session.
TEST_F(Pressure, AFloodFromTheJoinersOwnAddressSaysWhatKeepsTheJoinerOut) {
    Host("H", kTimeout);
    nettest::HandshakeFlood flood(static_cast<std::uint16_t>(std::stoi(port_)), {0x7F000001}, 1000);
    g.Pump(1000);
    int in = 0, busy = 0;
    for (int i = 0; i < 20; ++i) {
        const std::int64_t begun = MonotonicMs();
        const int j = g.Start({"join", "--port", port_, "--instance", instance_, "--player",
                               "J" + std::to_string(i), "--join-timeout", "3000"});
        std::string result;
        ASSERT_TRUE(g.ExpectPrefix(j, "join", result, 20000)) << g.Log(j);
        if (result == "ed") {
            ++in;
        } else {
            EXPECT_EQ(result, "-failed busy") << g.Log(j);
            // Its line comes on the other pipe: waited for, not counted at once.
            std::string why;
            EXPECT_TRUE(g.ExpectPrefix(j,
                                       "larkmoor: network: the join failed: the host had no "
                                       "room for newcomers",
                                       why, 10000))
                << g.Log(j);
            busy += result == "-failed busy" ? 1 : 0;
        }
        g.Send(j, "quit");
        g.Pump(static_cast<int>(std::max<std::int64_t>(0, begun + 1000 - MonotonicMs())));
    }
    flood.Stop();
    std::printf(
        "strangers from the joiner's own address, 1000 a second: honest one-try joins in "
        "%d of 20; told the host had no room for newcomers: %d\n",
        in, busy);
}

// A member that stops reading while the host sends to all, its queue full and nothing taken in
// for a whole time-out: it is removed as a silent one is, soon after, and the honest joiner gets
// every message, held back no longer than that.
TEST_F(Pressure, AMemberThatTakesNothingInIsRemovedAndTheOthersGetEverything) {
    constexpr int kCount = 20000;
    const std::vector<int> m = Mesh(3, kTimeout);
    ASSERT_FALSE(HasFailure());
    g.Send(m[2], "hold 600000");
    const std::int64_t start = MonotonicMs();
    g.Send(m[0], "burst 0 " + std::to_string(kCount) + " 200");
    for (const int p : {m[0], m[1]})
        EXPECT_TRUE(g.Expect(p, "destroyed 3", static_cast<int>(TimeoutMs()) + 20000)) << g.Log(p);
    const std::int64_t removed = g.TimeOf(m[0], "destroyed 3") - start;
    EXPECT_LE(removed, TimeoutMs() + 3000);
    const std::string last = "msg 1 seq " + std::to_string(kCount - 1) + " ~200";
    ASSERT_TRUE(g.Expect(m[1], last, 30000)) << g.Log(m[1]);
    int next = 0;
    for (const std::string& line : g.Lines(m[1]))
        if (line.rfind("msg 1 seq ", 0) == 0) {
            ASSERT_EQ(line, "msg 1 seq " + std::to_string(next++) + " ~200");
        }
    EXPECT_EQ(next, kCount);
    EXPECT_EQ(g.Count(m[1], "lost"), 0) << g.Log(m[1]);
    EXPECT_EQ(g.Count(m[0], "lost"), 0) << g.Log(m[0]);
    std::printf(
        "a member that took nothing in was removed %lld ms after it stopped reading (time-out "
        "%ld ms); the honest joiner had all %d messages %lld ms after the start\n",
        static_cast<long long>(removed), TimeoutMs(), kCount,
        static_cast<long long>(g.TimeOf(m[1], last) - start));
}

// What a process used of the processor, in ms (user and system), and its resident memory, in KB;
// -1 each where /proc cannot tell.
struct Usage {
    long long cpuMs = -1, rssKb = -1;
};
Usage UsageOf(pid_t pid) {
    Usage u;
    const std::string dir = "/proc/" + std::to_string(pid);
    if (std::FILE* f = std::fopen((dir + "/stat").c_str(), "r")) {
        char line[1024] = {};
        if (std::fgets(line, sizeof line, f)) {
            // After the command's closing bracket: state, then fields 4..; utime and stime are
            // fields 14 and 15.
            const char* p = std::strrchr(line, ')');
            unsigned long long utime = 0, stime = 0;
            if (p && std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu",
                                 &utime, &stime) == 2)
                u.cpuMs = static_cast<long long>((utime + stime) * 1000 / sysconf(_SC_CLK_TCK));
        }
        std::fclose(f);
    }
    if (std::FILE* f = std::fopen((dir + "/status").c_str(), "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmRSS: %lld", &u.rssKb) == 1) break;
        std::fclose(f);
    }
    return u;
}

class HandshakeFloodTest : public nettest::PeerSession,
                           public ::testing::WithParamInterface<int> {};

// Strangers from 1, 2, 8 or 50 addresses that do all an honest machine does up to the handshake
// (each attempt proves its address with the token and answers the handshake) and then say
// nothing, 1,000 attempts a second at a host for 20 s and as many at the host of a game of
// three: honest one-try joins, one a second, get in at least 19 times of 20, the game starts,
// and the host's processor and memory stay bounded.
TEST_P(HandshakeFloodTest, KeepsNoHonestJoinOutAndAGameOfThreeStarts) {
    const int addressCount = GetParam();
    std::vector<std::uint32_t> addresses;
    for (std::uint32_t a = 0x7F000002; addresses.size() < std::size_t(addressCount); ++a)
        if (nettest::CanBind(a)) addresses.push_back(a);
        else GTEST_SKIP() << "127.0.0.2 and on cannot be bound here";

    const int h = Host("H", nettest::kDefaultTimeout);
    const pid_t hostPid = g.Pid(h);
    const int game =
        g.StartProgram(LARKMOOR_WHOLEGAME, {"--ini", LARKMOOR_SAMPLE_DIR "/larkmoor.ini", "--days",
                                            "2", "--linger", "--time", "1000", "--net", "host",
                                            "--port", "0", "--players", "3", "--line", "1"});
    std::string gamePort;
    ASSERT_TRUE(g.ExpectPrefix(game, "port ", gamePort, 30000)) << g.Log(game);

    const auto heap = [&]() -> long long {
        std::string rest;
        const std::size_t from = g.Lines(h).size();
        g.Send(h, "mem");
        return g.NextPrefix(h, "mem ", from, rest, 10000) ? std::stoll(rest) : -1;
    };
    const long long heapBefore = heap();
    const Usage before = UsageOf(hostPid);
    const std::int64_t start = MonotonicMs();
    nettest::HandshakeFlood atHost(static_cast<std::uint16_t>(std::stoi(port_)), addresses, 1000);
    nettest::HandshakeFlood atGame(static_cast<std::uint16_t>(std::stoi(gamePort)), addresses,
                                   1000);
    std::vector<int> players;
    int in = 0;
    std::int64_t slowest = 0;
    for (int i = 0; i < 20; ++i) {
        const std::int64_t begun = MonotonicMs();
        if (i == 2)
            for (int r = 1; r <= 2; ++r)
                players.push_back(
                    g.StartProgram(LARKMOOR_WHOLEGAME,
                                   {"--ini", LARKMOOR_SAMPLE_DIR "/larkmoor.ini", "--days", "2",
                                    "--linger", "--time", std::to_string(2000 + r), "--net", "join",
                                    "--addr", "127.0.0.1:" + gamePort, "--name",
                                    "P" + std::to_string(r), "--region", std::to_string(r)}));
        const int j = g.Start({"join", "--port", port_, "--instance", instance_, "--player",
                               "J" + std::to_string(i), "--join-timeout", "3000"});
        std::string result;
        // Its own join time-out ends the wait; the limit here is only a safety net.
        if (g.ExpectPrefix(j, "join", result, 20000) && result == "ed") {
            ++in;
            slowest = std::max(slowest, g.TimeOf(j, "joined") - begun);
        } else {
            g.ExitCode(j, 10000);
            std::printf("join %d did not get in:\n%s\n", i, g.Log(j).c_str());
            if (std::getenv("LARKMOOR_HOST_LOG")) std::printf("host:\n%s\n", g.Log(h).c_str());
        }
        g.Send(j, "quit");
        g.Pump(static_cast<int>(std::max<std::int64_t>(0, begun + 1000 - MonotonicMs())));
    }
    const Usage after = UsageOf(hostPid);
    const double seconds = static_cast<double>(MonotonicMs() - start) / 1000.0;
    const long long heapAfter = heap();
    atHost.Stop();
    atGame.Stop();
    EXPECT_GE(in, 19);
    // Each stays till all played their days: one done first must not leave before a slow one
    // took the launch that names it.
    for (const int w : {game, players[0], players[1]})
        EXPECT_TRUE(g.WaitUntil(
            [&] { return g.CountPrefix(w, "hash ") > 0 || g.Count(w, "launch-failed") > 0; },
            60000))
            << g.Log(w);
    for (const int w : {game, players[0], players[1]}) g.Send(w, "go");
    for (const int w : {game, players[0], players[1]}) {
        EXPECT_EQ(g.ExitCode(w, 60000), 0) << g.Log(w);
        std::string slot;
        EXPECT_TRUE(g.ExpectPrefix(w, "slot ", slot, 0)) << g.Log(w);
    }
    std::printf(
        "strangers answering token and handshake from %d addresses: %llu attempts, %llu "
        "handshakes, in %.1f s at each of two hosts; honest one-try joins in %d of 20, the "
        "slowest in %lld ms; the game of three started; the host used %.1f%% of a processor, "
        "its heap %lld -> %lld bytes, resident memory %lld -> %lld KB\n",
        addressCount, static_cast<unsigned long long>(atHost.Attempts()),
        static_cast<unsigned long long>(atHost.Handshakes()), seconds, in,
        static_cast<long long>(slowest),
        before.cpuMs >= 0
            ? 100.0 * static_cast<double>(after.cpuMs - before.cpuMs) / (seconds * 1000.0)
            : -1.0,
        heapBefore, heapAfter, before.rssKb, after.rssKb);
    // The flood kept its pace, and its strangers did get as far as the handshake.
    EXPECT_GE(static_cast<double>(atHost.Attempts()), 900.0 * seconds);
    EXPECT_GT(atHost.Handshakes(), 0u);
    ASSERT_GT(heapBefore, 0);
    EXPECT_LT(heapAfter - heapBefore, 1 << 20);
}

INSTANTIATE_TEST_SUITE_P(Addresses, HandshakeFloodTest, ::testing::Values(1, 2, 8, 50),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "From" + std::to_string(info.param);
                         });

// Twelve strangers a second from two addresses that ask for the list of the sessions once each
// and go quiet, as fast as their links let them: the session is listed every time, and joins
// get in at one try, for the links the host closed on them take no stranger's place.
TEST_F(Pressure, StrangersThatAskOnceAndGoQuietKeepNoListingOrJoinOut) {
    std::vector<std::uint32_t> addresses;
    for (std::uint32_t a = 0x7F000002; addresses.size() < 2; ++a)
        if (nettest::CanBind(a)) addresses.push_back(a);
        else GTEST_SKIP() << "127.0.0.2 and on cannot be bound here";
    const int h = Host("H", nettest::kDefaultTimeout);
    nettest::HandshakeFlood quiet(static_cast<std::uint16_t>(std::stoi(port_)), addresses, 150,
                                  true);
    g.Pump(1000);
    int listed = 0, joined = 0;
    for (int i = 0; i < 5; ++i) {
        const int look = g.Start({"enum", "--port", port_});
        std::string sessions;
        if (g.ExpectPrefix(look, "sessions ", sessions, 20000) && sessions == "1 ok") ++listed;
        const int j = g.Start({"join", "--port", port_, "--instance", instance_, "--player",
                               "J" + std::to_string(i), "--join-timeout", "3000"});
        std::string result;
        if (g.ExpectPrefix(j, "join", result, 20000) && result == "ed") ++joined;
        g.Send(j, "quit");
    }
    quiet.Stop();
    EXPECT_EQ(listed, 5) << g.Log(h);
    EXPECT_EQ(joined, 5) << g.Log(h);
    std::printf(
        "strangers asking once and going quiet: %llu attempts, %llu handshakes; listed "
        "%d of 5, joined %d of 5\n",
        static_cast<unsigned long long>(quiet.Attempts()),
        static_cast<unsigned long long>(quiet.Handshakes()), listed, joined);
}

// Joiners far away or behind a lossy way: through a relay that holds every datagram 150 ms or
// 500 ms each way, or losing a fifth of what they send and what they receive. Each joins at one
// try, at least 14 times of 15, and is never marked for being slow.
struct Far {
    const char* what;
    std::uint32_t oneWayMs;
    const char* loss;  // of each way, or null
};

class FarJoiners : public nettest::PeerSession, public ::testing::WithParamInterface<Far> {};

TEST_P(FarJoiners, GetInAtOneTry) {
    const Far far = GetParam();
    const int h = Host("H", nettest::kDefaultTimeout);
    nettest::Relay relay(static_cast<std::uint16_t>(std::stoi(port_)));
    ASSERT_TRUE(relay.Ok());
    relay.SetDelay(far.oneWayMs);
    const std::string at = far.oneWayMs ? std::to_string(relay.Port()) : port_;
    std::vector<std::string> env;
    if (far.loss)
        env = {"LD_PRELOAD=" LARKMOOR_NET_SHIM, std::string("LARKMOOR_LOSS=") + far.loss,
               "ASAN_OPTIONS=verify_asan_link_order=0"};
    int in = 0;
    std::int64_t slowest = 0;
    // Three at a time, fewer than one address's places, so that none waits for another's.
    constexpr int kAtOnce = 3;
    for (int first = 0; first < 15; first += kAtOnce) {
        std::vector<int> joiners;
        const std::int64_t begun = MonotonicMs();
        for (int i = first; i < first + kAtOnce; ++i) {
            if (far.loss) env.push_back("LARKMOOR_SEED=" + std::to_string(1000 + i));
            joiners.push_back(g.StartProgram(LARKMOOR_NETPEER,
                                             {"join", "--port", at, "--instance", instance_,
                                              "--player", "J" + std::to_string(i)},
                                             env));
            if (far.loss) env.pop_back();
        }
        for (const int j : joiners) {
            std::string result;
            if (g.ExpectPrefix(j, "join", result, 15000) && result == "ed") {
                ++in;
                slowest = std::max(slowest, g.TimeOf(j, "joined") - begun);
            } else {
                std::printf("a join did not get in:\n%s\n", g.Log(j).c_str());
            }
        }
        for (const int j : joiners) g.Send(j, "quit");
        for (const int j : joiners) g.ExitCode(j, 10000);
        // The host hears each of them go: one it keeps for a time-out takes a newcomer's room.
        const auto left = [&] {
            int n = 0;
            for (const std::string& line : g.Lines(h))
                n += line.find("is out: it left") != std::string::npos ? 1 : 0;
            return n;
        };
        EXPECT_TRUE(g.WaitUntil([&] { return left() >= in; }, 10000)) << g.Log(h);
    }
    EXPECT_GE(in, 14) << g.Log(h);
    // Slow, not hostile: none of them was let go for it.
    EXPECT_EQ(g.CountPrefix(h, "larkmoor: network: dropped a stranger's link"), 0) << g.Log(h);
    std::printf("%s: %d of 15 one-try joins got in, the slowest in %lld ms\n", far.what, in,
                static_cast<long long>(slowest));
}

INSTANTIATE_TEST_SUITE_P(Ways, FarJoiners,
                         ::testing::Values(Far{"300 ms there and back", 150, nullptr},
                                           Far{"a second there and back", 500, nullptr},
                                           Far{"a fifth lost each way", 0, "0.2"}),
                         [](const ::testing::TestParamInfo<Far>& info) {
                             return info.index == 0   ? std::string("Rtt300")
                                    : info.index == 1 ? std::string("Rtt1000")
                                                      : std::string("Loss20");
                         });

// One forged datagram from a joiner's address (an ENet disconnect with the right checksum)
// makes the host let the joiner go. The joiner, which has no other machine to hear it from,
// is told by the host itself, within a moment, not at the end of its 20 s time-out; from then on
// it answers every send with "session lost".
TEST_F(Pressure, AJoinerCutOffByAForgedDisconnectLearnsItIsOut) {
    const int h = Host("H", nettest::kDefaultTimeout);
    nettest::Relay relay(static_cast<std::uint16_t>(std::stoi(port_)));
    ASSERT_TRUE(relay.Ok());
    // The host sees the joiner at the relay's address, where the forgery comes from too.
    const int a = Join("A", 2, nettest::kDefaultTimeout, std::to_string(relay.Port()));
    ASSERT_TRUE(g.Expect(h, "created 2 A")) << g.Log(h);
    ASSERT_TRUE(g.Expect(a, "created 1 H")) << g.Log(a);
    g.Send(a, "tick 10");
    ASSERT_TRUE(g.Expect(h, "msg 2 tick 10")) << g.Log(h);

    const std::int64_t forged = MonotonicMs();
    ASSERT_TRUE(relay.ForgeDisconnect());
    EXPECT_TRUE(g.Expect(h, "destroyed 2")) << g.Log(h);
    ASSERT_TRUE(g.Expect(a, "lost")) << g.Log(a);
    // Far sooner than its own time-out, by the process's own stamp.
    const std::int64_t learnt = g.TimeOf(a, "lost") - forged;
    EXPECT_LE(learnt, 5000);
    EXPECT_TRUE(g.Expect(a, "send-failed sessionlost")) << g.Log(a);
    g.Send(a, "send 1 after");
    g.Send(a, "tick 0");
    std::string ticked;
    ASSERT_TRUE(g.ExpectPrefix(a, "ticked ", ticked, 2000)) << g.Log(a);
    EXPECT_EQ(g.Count(a, "send-failed sessionlost"), 2) << g.Log(a);
    EXPECT_EQ(g.Count(h, "msg 2 after"), 0);
    g.Send(h, "list");
    EXPECT_TRUE(g.Expect(h, "players 1:H")) << g.Log(h);
    std::printf("a joiner cut off by a forged disconnect learnt it was out after %lld ms\n",
                static_cast<long long>(learnt));
}

// A host whose standard error is a pipe that nobody reads, as a careless parent's: a flood fills
// it with the host's lines within seconds, and the host goes on hearing every machine and letting
// newcomers in, for its lines are let go when they cannot be written, never waited for.
TEST_F(Pressure, AHostWhoseLinesNobodyReadsGoesOnServingUnderAFlood) {
    g.SetErrorsUnread(true);
    const int h = Host("H", kTimeout);
    g.SetErrorsUnread(false);
    ASSERT_FALSE(HasFailure());
    const std::vector<int> m = {h, Join("P2", 2, kTimeout), Join("P3", 3, kTimeout)};
    Meet(m);
    ASSERT_FALSE(HasFailure());
    for (int p : m) g.Send(p, "tick 20");
    nettest::HandshakeFlood flood(static_cast<std::uint16_t>(std::stoi(port_)), {0x7F000001}, 1000);
    // Long enough for a page of lines at ten a second, and several time-outs past it.
    g.Pump(static_cast<int>(4 * TimeoutMs()));
    const int late = Join("P4", 4, kTimeout);
    ASSERT_TRUE(g.Expect(h, "created 4 P4", 3000)) << g.Log(h);
    flood.Stop();
    ExpectTicks(m);
    ExpectUndisturbed(m);
    g.Send(late, "quit");
    std::printf("a host whose lines nobody read: %llu attempts, %llu handshakes, none cut off\n",
                static_cast<unsigned long long>(flood.Attempts()),
                static_cast<unsigned long long>(flood.Handshakes()));
}

}  // namespace
