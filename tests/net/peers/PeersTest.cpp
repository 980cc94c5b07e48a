// Sessions of several netpeer processes over ENet on 127.0.0.1.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "PeerGroup.h"
#include "PeerSession.h"
#include "Strangers.h"

namespace {

using nettest::MonotonicMs;
using nettest::PeerGroup;

using Peers = nettest::PeerSession;
using nettest::kDefaultTimeout;
using nettest::kLinkTimeout;

TEST_F(Peers, AHostAndTwoJoinersSeeEachOtherAndToAllSkipsTheSender) {
    const int h = Host("H");
    const int a = Join("A", 2);
    const int b = Join("B", 3);
    EXPECT_TRUE(g.Expect(h, "created 2 A")) << g.Log(h);
    EXPECT_TRUE(g.Expect(h, "created 3 B")) << g.Log(h);
    EXPECT_TRUE(g.Expect(a, "created 1 H")) << g.Log(a);
    EXPECT_TRUE(g.Expect(a, "created 3 B")) << g.Log(a);
    EXPECT_TRUE(g.Expect(b, "created 1 H")) << g.Log(b);
    EXPECT_TRUE(g.Expect(b, "created 2 A")) << g.Log(b);

    g.Send(a, "send 0 hello");
    EXPECT_TRUE(g.Expect(h, "msg 2 hello")) << g.Log(h);
    EXPECT_TRUE(g.Expect(b, "msg 2 hello")) << g.Log(b);
    g.Send(b, "list");
    EXPECT_TRUE(g.Expect(b, "players 1:H 2:A 3:B")) << g.Log(b);
    g.Pump(200);
    EXPECT_EQ(g.CountPrefix(a, "msg"), 0) << g.Log(a);
}

TEST_F(Peers, AThousandMessagesPerPairArriveInOrder) {
    const int h = Host("H");
    const int a = Join("A", 2);
    const int b = Join("B", 3);
    const int all[] = {h, a, b};
    ASSERT_TRUE(g.Expect(h, "created 3 B")) << g.Log(h);
    ASSERT_TRUE(g.Expect(a, "created 3 B")) << g.Log(a);
    ASSERT_TRUE(g.Expect(b, "created 2 A")) << g.Log(b);
    for (int p : all) g.Send(p, "burst 0 1000");
    for (int p = 0; p < 3; ++p) {
        for (int from = 1; from <= 3; ++from) {
            if (from == p + 1) continue;
            const std::string prefix = "msg " + std::to_string(from) + " ";
            ASSERT_TRUE(g.Expect(all[p], prefix + "seq 999")) << p << " from " << from;
            int next = 0;
            for (const std::string& line : g.Lines(all[p])) {
                if (line.rfind(prefix, 0) == 0) {
                    ASSERT_EQ(line, prefix + "seq " + std::to_string(next++));
                }
            }
            EXPECT_EQ(next, 1000);
        }
    }
}

TEST_F(Peers, AKilledJoinerIsDestroyedAtTheOthers) {
    const int h = Host("H");
    const int a = Join("A", 2);
    const int b = Join("B", 3);
    ASSERT_TRUE(g.Expect(b, "created 2 A")) << g.Log(b);
    const std::int64_t killed = MonotonicMs();
    g.Kill(a);
    EXPECT_TRUE(g.Expect(h, "destroyed 2", 20000)) << g.Log(h);
    EXPECT_TRUE(g.Expect(b, "destroyed 2", 20000)) << g.Log(b);
    g.Pump(100);
    EXPECT_EQ(g.Count(b, "host"), 0);
    EXPECT_EQ(g.Count(h, "host"), 0);
    // Taken for gone once its time-out passed, not before, and not much after.
    const std::int64_t timeout = std::stoll(kLinkTimeout);
    for (int p : {h, b}) {
        const std::int64_t seen = g.TimeOf(p, "destroyed 2") - killed;
        EXPECT_GE(seen, timeout * 9 / 10) << p;
        EXPECT_LE(seen, timeout + 1500) << p;
        std::printf("a killed machine was taken for gone after %lld ms (time-out %lld ms)\n",
                    static_cast<long long>(seen), static_cast<long long>(timeout));
    }
}

TEST_F(Peers, AKilledHostIsDestroyedAtAllAndExactlyOneBecomesHost) {
    const int h = Host("H");
    const int a = Join("A", 2);
    const int b = Join("B", 3);
    ASSERT_TRUE(g.Expect(a, "created 3 B")) << g.Log(a);
    ASSERT_TRUE(g.Expect(b, "created 2 A")) << g.Log(b);
    g.Kill(h);
    EXPECT_TRUE(g.Expect(a, "destroyed 1", 20000)) << g.Log(a);
    EXPECT_TRUE(g.Expect(b, "destroyed 1", 20000)) << g.Log(b);
    EXPECT_TRUE(g.Expect(a, "host")) << g.Log(a);
    g.Pump(800);
    EXPECT_EQ(g.Count(a, "host"), 1);
    EXPECT_EQ(g.Count(b, "host"), 0) << g.Log(b);

    // The two go on without the host.
    g.Send(b, "send 0 still here");
    EXPECT_TRUE(g.Expect(a, "msg 3 still here")) << g.Log(a);
}

// In a session of four the host and one member are stopped at once, as their processes are by
// the system, for good: within two time-outs the two others list each other and no one else,
// under one host, in every run; and they go on talking.
class DoubleStop : public nettest::PeerSession,
                   public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(DoubleStop, TheSurvivorsListEachOtherWithinTwoTimeOuts) {
    const int stopped = std::get<0>(GetParam());  // the member stopped with the host
    const std::int64_t timeout = std::stoll(nettest::kLinkTimeout);
    const std::vector<int> m = Mesh(4, nettest::kLinkTimeout);
    ASSERT_FALSE(HasFailure());
    std::vector<int> survivors;
    std::string expected = "players";
    for (int id = 2; id <= 4; ++id) {
        if (id == stopped) continue;
        survivors.push_back(m[id - 1]);
        expected += " " + std::to_string(id) + ":P" + std::to_string(id);
    }
    const std::int64_t start = MonotonicMs();
    g.Signal(m[0], SIGSTOP);
    g.Signal(m[stopped - 1], SIGSTOP);
    // Each survivor hears that both went, by its own clock within two time-outs, and then
    // lists only the two.
    std::int64_t settled = 0;
    const std::string other = "destroyed " + std::to_string(stopped);
    for (const int p : survivors) {
        ASSERT_TRUE(g.Expect(p, "destroyed 1", 20 * timeout)) << g.Log(p);
        ASSERT_TRUE(g.Expect(p, other, 20 * timeout)) << g.Log(p);
        settled =
            std::max({settled, g.TimeOf(p, "destroyed 1") - start, g.TimeOf(p, other) - start});
        const std::size_t from = g.Lines(p).size();
        g.Send(p, "list");
        std::string rest;
        ASSERT_TRUE(g.NextPrefix(p, "players", from, rest)) << g.Log(p);
        EXPECT_EQ("players" + rest, expected) << g.Log(p);
    }
    EXPECT_LE(settled, 2 * timeout);
    std::printf(
        "with the host and machine %d stopped, the survivors listed only each other "
        "after %lld ms (time-out %lld ms)\n",
        stopped, static_cast<long long>(settled), static_cast<long long>(timeout));
    // They go on without the two.
    g.Send(survivors[1], "send 0 still here");
    EXPECT_TRUE(g.Expect(survivors[0], "msg 4 still here")) << g.Log(survivors[0]);
    for (const int p : survivors) EXPECT_EQ(g.Count(p, "lost"), 0) << g.Log(p);
}

INSTANTIATE_TEST_SUITE_P(Members, DoubleStop,
                         ::testing::Combine(::testing::Values(2, 3), ::testing::Range(0, 3)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                             return std::string(std::get<0>(info.param) == 2 ? "TheNextInLine"
                                                                             : "Another") +
                                    "Run" + std::to_string(std::get<1>(info.param));
                         });

// In a session of four, a joiner sends 200 messages to all and quits at once, twenty times over:
// every other machine gets all 200, in order, before it learns the joiner left.
TEST_F(Peers, ALeaversLastMessagesReachEveryMachineBeforeItsLeaving) {
    const std::vector<int> m = Mesh(3, kLinkTimeout);
    ASSERT_FALSE(HasFailure());
    std::int64_t slowest = 0;
    for (int round = 0; round < 20; ++round) {
        const int id = 4 + round;
        const std::string who = std::to_string(id);
        const int q = Join("Q" + who, id);
        for (const int p : m) ASSERT_TRUE(g.Expect(p, "created " + who + " Q" + who));
        const std::int64_t quit = MonotonicMs();
        g.Send(q, "burst 0 200 100");
        g.Send(q, "expect burst-done 10000");
        g.Send(q, "quit");
        EXPECT_EQ(g.ExitCode(q, 20000), 0) << g.Log(q);
        for (const int p : m) {
            ASSERT_TRUE(g.Expect(p, "destroyed " + who, 20000)) << g.Log(p);
            slowest = std::max(slowest, g.TimeOf(p, "destroyed " + who) - quit);
            const std::string prefix = "msg " + who + " seq ";
            int next = 0;
            for (const std::string& line : g.Lines(p)) {
                if (line == "destroyed " + who) break;
                if (line.rfind(prefix, 0) == 0) {
                    ASSERT_EQ(line, prefix + std::to_string(next++) + " ~100") << round;
                }
            }
            EXPECT_EQ(next, 200) << "round " << round << " at " << p;
        }
    }
    for (const int p : m) {
        EXPECT_EQ(g.Count(p, "lost"), 0) << g.Log(p);
        EXPECT_EQ(g.Count(p, "host"), 0) << g.Log(p);
        EXPECT_EQ(g.CountPrefix(p, "destroyed"), 20) << g.Log(p);
    }
    std::printf(
        "20 leavers of 200 messages each: all delivered before the leave, which was "
        "known everywhere within %lld ms of the quit\n",
        static_cast<long long>(slowest));
}

// netpeer's ticks and holds go on while an expect waits; the commands after it wait for it.
TEST_F(Peers, TicksAndHoldsGoOnWhileAnExpectWaits) {
    const int h = Host("H");
    const int a = Join("A", 2);
    ASSERT_TRUE(g.Expect(h, "created 2 A")) << g.Log(h);
    g.Send(h, "tick 20");
    g.Send(h, "expect msg 2 go 10000");
    g.Send(h, "tick 0");
    EXPECT_TRUE(g.Expect(a, "msg 1 tick 5")) << g.Log(a);
    EXPECT_EQ(g.CountPrefix(h, "ticked "), 0);
    g.Send(a, "send 1 go");
    std::string rest;
    EXPECT_TRUE(g.ExpectPrefix(h, "ticked ", rest)) << g.Log(h);

    g.Send(h, "hold 500");
    g.Send(h, "expect msg 2 late 5000");
    g.Send(h, "send 2 matched");
    // Sent once the host holds, not before: it says so when it does.
    ASSERT_TRUE(g.Expect(h, "hold 500")) << g.Log(h);
    const std::int64_t held = g.TimeOf(h, "hold 500");
    g.Send(a, "send 1 late");
    EXPECT_TRUE(g.Expect(a, "msg 1 matched")) << g.Log(a);
    // Not read, so not matched, before the hold ended.
    EXPECT_GE(g.TimeOf(h, "msg 2 late") - held, 490) << g.Log(h);
}

// The line writer's own budget, not the tests' every line: a burst of thirty lines and then
// quiet shows ten, and says what it held back once their second is over, though no line follows;
// a burst just before the end is counted at exit.
TEST_F(Peers, TheLineWriterSaysWhatItHeldBackAfterItsSecondAndAtExit) {
    const int p = g.StartProgram(LARKMOOR_NETPEER, {"host", "--port", "0", "--player", "H"},
                                 {"LARKMOOR_NET_LINES="});
    ASSERT_TRUE(g.Expect(p, "id 1")) << g.Log(p);
    const std::string line = "larkmoor: network: line ";
    const std::string more = " more such lines not shown";
    // The index of the first held count from line `from` on, or -1; its count in `held`.
    const auto heldAt = [&](std::size_t from, int& held) {
        const std::vector<std::string>& lines = g.Lines(p);
        for (std::size_t i = from; i < lines.size(); ++i) {
            const std::string& l = lines[i];
            if (l.size() > more.size() &&
                l.compare(l.size() - more.size(), more.size(), more) == 0) {
                held = std::atoi(l.c_str() + std::strlen("larkmoor: network: "));
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    int held = 0, at = -1;
    g.Send(p, "lines 30");
    ASSERT_TRUE(g.Expect(p, line + "0")) << g.Log(p);
    const std::int64_t first = g.TimeOf(p, line + "0");
    ASSERT_TRUE(g.WaitUntil([&] { return (at = heldAt(0, held)) >= 0; }, 10000)) << g.Log(p);
    const int shown = g.CountPrefix(p, line);
    EXPECT_LE(shown, 10) << g.Log(p);
    EXPECT_EQ(shown + held, 30) << g.Log(p);
    // Said when the second of the first line ended, by the time this test read it.
    const std::int64_t said = g.Times(p)[static_cast<std::size_t>(at)] - first;
    EXPECT_LE(said, 1500) << g.Log(p);

    // Past that second: a new one, and the end of the process comes before it is over.
    const std::size_t before = g.Lines(p).size();
    g.Send(p, "lines 30");
    g.Send(p, "quit");
    EXPECT_EQ(g.ExitCode(p, 10000), 0) << g.Log(p);
    int heldAtExit = 0;
    ASSERT_GE(heldAt(before, heldAtExit), 0) << g.Log(p);
    EXPECT_EQ(g.CountPrefix(p, line) - shown + heldAtExit, 30) << g.Log(p);
    std::printf(
        "30 lines at once: %d shown, %d held and said %lld ms after the first; at exit "
        "%d held and said\n",
        shown, held, static_cast<long long>(said), heldAtExit);
}

TEST_F(Peers, ANinthJoinAndAJoinAfterClosingAreRefused) {
    const int h = Host("H");
    int last = -1;
    for (int id = 2; id <= 8; ++id) last = Join("P" + std::to_string(id), id);
    ASSERT_TRUE(g.Expect(h, "created 8 P8")) << g.Log(h);
    EXPECT_EQ(ForcedJoinResult(), "-failed full");
    const int look = g.Start({"enum", "--port", port_});
    EXPECT_TRUE(g.Expect(look, "sessions 0 ok")) << g.Log(look);

    g.Kill(last);
    ASSERT_TRUE(g.Expect(h, "destroyed 8", 20000)) << g.Log(h);
    g.Send(h, "close");
    ASSERT_TRUE(g.Expect(h, "joinable 0")) << g.Log(h);
    EXPECT_EQ(ForcedJoinResult(), "-failed refused");
}

TEST_F(Peers, AnOversizedOrMalformedPacketDropsItsLinkAndReachesNoOne) {
    const int h = Host("H");
    const struct {
        const char* command;
    } cases[] = {
        {"big 1 40000"},  // a message of 40,000 bytes
        {"rawu 1 0b41"},  // a message sent unreliably
        {"rawc 1 0b41"},  // a message on another channel
        {"raw 1 ee00"},   // no such packet
        {"raw 1 0902"},   // a player whose name is cut short
    };
    int id = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const int bad = Join("Bad", id);
        ASSERT_TRUE(g.Expect(h, "created " + std::to_string(id) + " Bad")) << g.Log(h);
        g.Send(bad, c.command);
        g.Send(bad, "send 1 after");
        EXPECT_TRUE(g.Expect(h, "destroyed " + std::to_string(id))) << g.Log(h);
        ++id;
    }
    g.Pump(200);
    EXPECT_EQ(g.CountPrefix(h, "msg"), 0) << g.Log(h);
}

TEST_F(Peers, MachinesStoppedForSecondsAreKeptAndMissNothing) {
    const std::vector<int> m = Mesh(4, kDefaultTimeout);
    for (int p : m) g.Send(p, "tick 10");
    g.Pump(500);
    // A joiner stopped twice, then the host, while the others go on; the first time another
    // joiner's own network thread stalls as well.
    g.Send(m[1], "stall 3000");
    Stop(m[2], 3000);
    g.Pump(1000);
    Stop(m[2], 10000);
    g.Pump(1000);
    Stop(m[0], 10000);
    g.Pump(1000);
    ExpectTicks(m);
    ExpectUndisturbed(m);
    std::printf("the longest stall survived: 10000 ms, with the default time-out\n");
}

// Seven machines, a time-out of two seconds, and the host stopped a little under it, while all
// send: one session at the end of every run. Below the time-out nobody is out; right at it the
// host may leave, knowing it was away too long, and the others then go on under the next in
// line, together.
class HostStall : public nettest::PeerSession, public ::testing::WithParamInterface<int> {};

TEST_P(HostStall, SevenMachinesEndInOneSessionWithNoMachineButTheHostOut) {
    const int ms = GetParam();
    const std::vector<int> m = Mesh(7, "2000");
    ASSERT_FALSE(HasFailure());
    for (int p : m) g.Send(p, "tick 30");
    g.Pump(300);
    Stop(m[0], ms);
    // Under the time-out nothing may come of it; what the host's own clock makes of it, it
    // says at once when it runs again.
    g.Pump(3000);
    const bool hostLeft = g.Count(m[0], "lost") > 0;
    if (hostLeft) {
        // Then the next in line takes its place, and every other machine hears the host went.
        EXPECT_TRUE(g.Expect(m[1], "host", 30000)) << g.Log(m[1]);
        for (std::size_t i = 1; i < m.size(); ++i)
            EXPECT_TRUE(g.Expect(m[i], "destroyed 1", 30000)) << g.Log(m[i]);
    }
    for (int p : m) g.Send(p, "tick 0");
    for (int p : m) {
        std::string rest;
        EXPECT_TRUE(g.ExpectPrefix(p, "ticked ", rest)) << g.Log(p);
    }
    std::string first;
    for (std::size_t i = hostLeft ? 1 : 0; i < m.size(); ++i) {
        const int p = m[i];
        EXPECT_EQ(g.Count(p, "lost"), 0) << "machine " << i + 1 << "\n" << g.Log(p);
        const std::size_t from = g.Lines(p).size();
        g.Send(p, "list");
        std::string rest;
        ASSERT_TRUE(g.NextPrefix(p, "players", from, rest)) << g.Log(p);
        // Every machine lists the same players, its own among them.
        const std::string whole = rest;
        std::vector<std::string> ids;
        for (std::size_t at = 0; at < whole.size();) {
            const std::size_t next = whole.find(' ', at + 1);
            std::string id = whole.substr(at, next - at);
            if (!id.empty() && id[0] == ' ') id.erase(0, 1);
            if (!id.empty()) ids.push_back(id.substr(0, id.find(':')));
            at = next == std::string::npos ? whole.size() : next;
        }
        std::sort(ids.begin(), ids.end());
        std::string key;
        for (const std::string& id : ids) key += id + ",";
        if (first.empty()) first = key;
        EXPECT_EQ(key, first) << "machine " << i + 1 << " lists other machines\n" << g.Log(p);
    }
    // Taking over, the next in line alone says so.
    for (std::size_t i = 2; i < m.size(); ++i) EXPECT_EQ(g.Count(m[i], "host"), 0) << g.Log(m[i]);
    EXPECT_EQ(g.Count(m[1], "host"), hostLeft ? 1 : 0) << g.Log(m[1]);
    std::printf("host stopped %d ms (time-out 2000): %s\n", ms,
                hostLeft ? "it left, the next in line took its place" : "nobody out");
}

INSTANTIATE_TEST_SUITE_P(JustUnderTheTimeOut, HostStall, ::testing::Values(1900, 1975, 1998));

TEST_F(Peers, AMachineStoppedLongerThanTheTimeOutIsOutEverywhereAndLearnsIt) {
    const std::string timeout = "1500";
    const std::vector<int> m = Mesh(4, timeout);

    // A joiner: the others drop it, once; waking, it learns it is out, and takes over nothing.
    Stop(m[3], 4000);
    for (int p : {m[0], m[1], m[2]}) EXPECT_TRUE(g.Expect(p, "destroyed 4")) << g.Log(p);
    EXPECT_TRUE(g.Expect(m[3], "lost")) << g.Log(m[3]);
    g.Send(m[3], "list");
    EXPECT_TRUE(g.Expect(m[3], "players")) << g.Log(m[3]);
    EXPECT_EQ(g.CountPrefix(m[3], "destroyed"), 0) << g.Log(m[3]);

    // The host: exactly one of the others takes over; the host learns it is out.
    Stop(m[0], 4000);
    for (int p : {m[1], m[2]}) EXPECT_TRUE(g.Expect(p, "destroyed 1")) << g.Log(p);
    EXPECT_TRUE(g.Expect(m[1], "host")) << g.Log(m[1]);
    EXPECT_TRUE(g.Expect(m[0], "lost")) << g.Log(m[0]);
    g.Pump(1000);
    for (int p : m) {
        EXPECT_EQ(g.Count(p, "host"), p == m[1] ? 1 : 0) << g.Log(p);
        EXPECT_EQ(g.Count(p, "lost"), p == m[0] || p == m[3] ? 1 : 0) << g.Log(p);
    }
    for (int p : {m[1], m[2]}) {
        EXPECT_EQ(g.Count(p, "destroyed 4"), 1) << g.Log(p);
        EXPECT_EQ(g.Count(p, "destroyed 1"), 1) << g.Log(p);
    }
    g.Send(m[2], "list");
    EXPECT_TRUE(g.Expect(m[2], "players 2:P2 3:P3")) << g.Log(m[2]);
    g.Send(m[2], "send 0 still here");
    EXPECT_TRUE(g.Expect(m[1], "msg 3 still here")) << g.Log(m[1]);
}

TEST_F(Peers, EightMachinesBurstingToAllLoseNothingAndDropNoLink) {
    const std::vector<int> m = Mesh(8, kDefaultTimeout);
    struct Round {
        int count, size;
        bool slowReader;  // one game reads nothing for a second: its full queue holds all back
    };
    int expected = 0;  // the messages each machine has got by the end of a round
    for (const Round r :
         {Round{2000, 100, false}, Round{200, 30000, false}, Round{1000, 100, true}}) {
        SCOPED_TRACE(std::to_string(r.count) + " of " + std::to_string(r.size));
        std::vector<std::size_t> from(m.size());
        for (std::size_t i = 0; i < m.size(); ++i) from[i] = g.Lines(m[i]).size();
        const std::int64_t start = MonotonicMs();
        if (r.slowReader) g.Send(m[7], "hold 1000");
        for (int p : m)
            g.Send(p, "burst 0 " + std::to_string(r.count) + " " + std::to_string(r.size));
        expected += 7 * r.count;
        ASSERT_TRUE(g.WaitUntil(
            [&] {
                for (int p : m)
                    if (g.CountPrefix(p, "msg ") < expected) return false;
                return true;
            },
            120000));
        std::int64_t end = start;
        for (std::size_t i = 0; i < m.size(); ++i) {
            const std::vector<std::string>& lines = g.Lines(m[i]);
            for (std::size_t s = 0; s < m.size(); ++s) {
                if (s == i) continue;
                const std::string prefix = "msg " + std::to_string(s + 1) + " seq ";
                int next = 0;
                for (std::size_t k = from[i]; k < lines.size(); ++k) {
                    if (lines[k].rfind(prefix, 0) != 0) continue;
                    ASSERT_EQ(lines[k],
                              prefix + std::to_string(next) + " ~" + std::to_string(r.size))
                        << "at " << i << " from " << s;
                    ++next;
                    end = std::max(end, g.Times(m[i])[k]);
                }
                EXPECT_EQ(next, r.count) << "at " << i << " from " << s;
            }
        }
        const double seconds = static_cast<double>(end - start) / 1000.0;
        const double messages = 8.0 * 7.0 * r.count;
        std::printf(
            "8 machines, %d messages of %d bytes each to all%s: %.2f s, %.0f messages/s, "
            "%.1f MB/s delivered\n",
            r.count, r.size, r.slowReader ? ", one reading nothing for 1 s" : "", seconds,
            messages / seconds, messages * r.size / seconds / 1e6);
    }
    ExpectUndisturbed(m);
}

TEST_F(Peers, ForgedDatagramsFromAJoinersAddressAreDiscarded) {
    const int h = Host("H", kDefaultTimeout);
    nettest::Relay relay(static_cast<std::uint16_t>(std::stoi(port_)));
    ASSERT_TRUE(relay.Ok());
    // The host sees the joiner at the relay's address, where the forgeries come from too.
    const int a = Join("A", 2, kDefaultTimeout, std::to_string(relay.Port()));
    ASSERT_TRUE(g.Expect(h, "created 2 A")) << g.Log(h);
    ASSERT_TRUE(g.Expect(a, "created 1 H")) << g.Log(a);
    g.Send(h, "tick 10");
    g.Send(a, "tick 10");
    g.Pump(300);
    relay.SetNoise(true);
    g.Pump(3000);
    relay.SetNoise(false);
    EXPECT_GT(relay.Forged(), 1000u);
    ExpectTicks({h, a});
    ExpectUndisturbed({h, a});
}

// Before the link is up no round trip is known: a join whose attempts go unanswered sends them
// at its first pace, where doubling the pace would have sent three, and where nothing answers
// at all a join and a look for sessions end there, saying so, without their whole wait.
TEST_F(Peers, WhereNothingAnswersAJoinAndALookEndSoonHavingTriedAtTheirFirstPace) {
    int j = -1;
    const int attempts = nettest::CountAttempts(
        [&](std::uint16_t at) {
            j = g.Start({"join", "--port", std::to_string(at), "--instance", std::string(32, '0')});
        },
        [&] { return j >= 0 && g.ExitCode(j, 0) >= 0; }, 20000);
    EXPECT_TRUE(g.Expect(j, "join-failed timeout")) << g.Log(j);
    EXPECT_TRUE(
        g.Expect(j,
                 "larkmoor: network: the join failed: nothing answered at the host's address "
                 "within 1500 ms"))
        << g.Log(j);
    std::printf("%d attempts over the join's wait\n", attempts);
    // About eight at its first pace; a loaded machine may send one or two late.
    EXPECT_GE(attempts, 5);

    int look = -1;
    nettest::CountAttempts(
        [&](std::uint16_t at) {
            look = g.Start({"enum", "--port", std::to_string(at)});
        },
        [&] { return look >= 0 && g.ExitCode(look, 0) >= 0; }, 20000);
    ASSERT_GE(look, 0);
    EXPECT_TRUE(g.Expect(look, "sessions 0 ok")) << g.Log(look);
    EXPECT_TRUE(g.Expect(look,
                         "larkmoor: network: no session listed: nothing answered at the address "
                         "within 1500 ms"))
        << g.Log(look);
}

TEST_F(Peers, AConnectionFloodKeepsNoHonestMachineOut) {
    const int h = Host("H", kDefaultTimeout);
    nettest::ConnectAttempt attempt;
    ASSERT_TRUE(nettest::CaptureAttempt(
        [&](std::uint16_t at) {
            g.Start({"enum", "--port", std::to_string(at)});
        },
        attempt, 3000));
    const std::uint16_t port = static_cast<std::uint16_t>(std::stoi(port_));

    // An enumeration and a join, from the start of the process to "joined". A flooded host
    // drops what comes in while it is not running, the honest attempts too, which on a loaded
    // machine can take a whole try: a player tries again from the list, and so does this one.
    std::vector<int> joiners;
    int again = 0;
    auto timedJoin = [&](const std::string& name, int id) -> std::int64_t {
        const std::int64_t start = MonotonicMs();
        const int j = Join(name, id, kDefaultTimeout, "", 3);
        if (j < 0) return -1;
        again += g.CountPrefix(j, "join-again");
        joiners.push_back(j);
        EXPECT_TRUE(g.Expect(h, "created " + std::to_string(id) + " " + name)) << g.Log(h);
        return g.TimeOf(j, "joined") - start;
    };
    auto heap = [&]() -> long long {
        std::string rest;
        const std::size_t from = g.Lines(h).size();
        g.Send(h, "mem");
        return g.NextPrefix(h, "mem ", from, rest) ? std::stoll(rest) : -1;
    };
    const std::int64_t usual = timedJoin("Before", 2);

    // A stranger's connection attempts, as fast as the sockets go, from one socket here and,
    // where it can be bound, from several at another address of this machine.
    const std::int64_t start = MonotonicMs();
    nettest::ConnectFlood here(attempt, port, {0x7F000001}, 1);
    std::vector<std::uint32_t> elsewhere;
    if (nettest::CanBind(0x7F000002)) elsewhere.push_back(0x7F000002);
    nettest::ConnectFlood there(attempt, port, elsewhere, 8);
    g.Pump(1000);
    const long long heapBefore = heap();
    const std::int64_t during = timedJoin("During", 3);
    g.Pump(4000);
    const std::int64_t later = timedJoin("Later", 4);
    g.Pump(static_cast<int>(std::max<std::int64_t>(0, start + 10000 - MonotonicMs())));
    const long long heapAfter = heap();
    here.Stop();
    there.Stop();
    const double seconds = static_cast<double>(MonotonicMs() - start) / 1000.0;

    EXPECT_GT(usual, 0);
    EXPECT_GT(during, 0);
    EXPECT_GT(later, 0);
    ASSERT_GT(heapBefore, 0);
    EXPECT_LT(heapAfter - heapBefore, 1 << 20);
    const std::uint64_t sent = here.Sent() + there.Sent();
    std::printf(
        "%llu connection attempts in %.1f s (%.0f a second, from %d sockets); join "
        "before %lld ms, during %lld and %lld ms (%d tried again); host heap %lld -> %lld "
        "bytes\n",
        static_cast<unsigned long long>(sent), seconds, sent / seconds,
        here.Sockets() + there.Sockets(), static_cast<long long>(usual),
        static_cast<long long>(during), static_cast<long long>(later), again, heapBefore,
        heapAfter);
    EXPECT_GT(sent, 10000u);

    // The session goes on as before.
    g.Send(h, "send 0 after");
    for (int j : joiners) EXPECT_TRUE(g.Expect(j, "msg 1 after")) << g.Log(j);
    g.Send(h, "list");
    EXPECT_TRUE(g.Expect(h, "players 1:H 2:Before 3:During 4:Later")) << g.Log(h);
    ExpectUndisturbed(joiners);
    EXPECT_EQ(g.CountPrefix(h, "destroyed"), 0) << g.Log(h);
}

}  // namespace
