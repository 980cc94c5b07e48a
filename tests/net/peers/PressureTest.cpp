// Sessions of netpeer processes on 127.0.0.1 under pressure: heavy traffic while one machine
// stops reading or is stopped, a flood of connection attempts from many addresses, a forged
// disconnect. A short time-out, so that each runs in seconds.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "PeerGroup.h"
#include "PeerSession.h"
#include "Strangers.h"

namespace {

using nettest::MonotonicMs;

const std::string kShortTimeout = "2000";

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
    const Pause p = GetParam();
    constexpr int kCount = 5000, kSize = 200, kMachines = 8;
    const std::vector<int> m = Mesh(kMachines, kShortTimeout);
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
        45000));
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
    std::printf("%s of machine %d for %d ms (time-out %s ms) amid 8 x %d messages to all: all "
                "delivered %.2f s after the pause began\n",
                p.how, p.victim + 1, p.ms, kShortTimeout.c_str(), kCount,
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

}  // namespace
