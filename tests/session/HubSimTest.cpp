// The session's rules on the simulated network: seeded runs of two to eight machines with
// stops, kills, cut paths and split groups, loss, delay, hostile members, strangers, latecomers,
// players destroyed and games that stop reading (Scenario.h), each held to the rules of
// SimChecks.h; and the host's stall swept across the time-out.
//
// A failing seed is printed with the line that replays it alone, with the rules' own lines:
//   LARKMOOR_SIM_SEED=N ./test_session --gtest_filter='Seeds/HubSeeds.*'
// More seeds than the test command's, split over the shards: LARKMOOR_SIM_SEEDS=FIRST:COUNT.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Scenario.h"
#include "SimChecks.h"
#include "SimNet.h"
#include "platform/NetLog.h"

namespace {

using namespace simnet;

constexpr std::uint32_t kT = kScenarioTimeoutMs;
constexpr int kShards = 8;
constexpr std::uint32_t kSeedsPerShard = 400;

std::vector<std::string>* g_lines = nullptr;
void KeepLine(const char* line) {
    if (!g_lines) return;
    const Sim* sim = RunningScenario();
    if (!sim) return g_lines->push_back(line);
    g_lines->push_back("@" + std::to_string(sim->Now()) + " m" + std::to_string(sim->acting) +
                       ": " + line);
}

// The rules' lines go nowhere, or into the replay's story.
struct Quiet {
    explicit Quiet(std::vector<std::string>* into) {
        g_lines = into;
        plat::SetNetLogSink(&KeepLine);
    }
    ~Quiet() {
        plat::SetNetLogSink(nullptr);
        g_lines = nullptr;
    }
};

class HubSeeds : public ::testing::TestWithParam<int> {};

TEST_P(HubSeeds, EverySeedKeepsTheRules) {
    const char* only = std::getenv("LARKMOOR_SIM_SEED");
    if (only && *only) {
        if (GetParam() != 0) GTEST_SKIP() << "replaying one seed";
        std::vector<std::string> lines;
        Outcome run;
        {
            Quiet quiet(&lines);
            run = RunScenario(static_cast<std::uint32_t>(std::strtoul(only, nullptr, 10)), true);
        }
        std::printf("%s\n", run.story.c_str());
        for (const std::string& l : lines) std::printf("  network: %s\n", l.c_str());
        EXPECT_EQ(run.failure, "");
        return;
    }
    std::uint32_t first = 0, count = kShards * kSeedsPerShard;
    if (const char* range = std::getenv("LARKMOOR_SIM_SEEDS"); range && *range) {
        char* end = nullptr;
        first = static_cast<std::uint32_t>(std::strtoul(range, &end, 10));
        if (end && *end == ':')
            count = static_cast<std::uint32_t>(std::strtoul(end + 1, nullptr, 10));
    }
    const std::uint32_t per = (count + kShards - 1) / kShards;
    const std::uint32_t from = first + static_cast<std::uint32_t>(GetParam()) * per;
    const std::uint32_t to = std::min(from + per, first + count);
    Quiet quiet(nullptr);
    const auto begin = std::chrono::steady_clock::now();
    int failed = 0;
    for (std::uint32_t seed = from; seed < to && failed < 3; ++seed) {
        const Outcome run = RunScenario(seed, false);
        if (run.failure.empty()) continue;
        ++failed;
        ADD_FAILURE() << run.story << "\n  broke: " << run.failure
                      << "\n  replay: LARKMOOR_SIM_SEED=" << seed
                      << " test_session --gtest_filter='Seeds/HubSeeds.*'";
    }
    const double s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    std::printf("seeds %u..%u: %.1f s\n", from, to ? to - 1 : 0, s);
}

INSTANTIATE_TEST_SUITE_P(Seeds, HubSeeds, ::testing::Range(0, kShards));

// The host stops for a part of the time-out, from nine tenths of it to eleven: below it no
// machine is out and the host is the same; above it the host is out and every other machine is
// under the next in line; never two sessions.
struct Sweep {
    int machines;
    double loss;
    std::uint32_t delay;
    bool idle;  // nothing sent but the heartbeats: the last heard of the host is oldest then
    std::uint32_t jitter =
        0;  // up to a heartbeat: the rules' margin is a heartbeat beside the phase
};

void PrintTo(const Sweep& s, std::ostream* os) {
    *os << s.machines << " machines, loss " << s.loss << ", delay " << s.delay
        << (s.idle ? ", idle" : "") << (s.jitter ? ", jitter " + std::to_string(s.jitter) : "");
}

class HostStall : public ::testing::TestWithParam<Sweep> {};

TEST_P(HostStall, BelowTheTimeOutNoMachineIsOutAboveItAllFollowTheNextInLine) {
    const Sweep& p = GetParam();
    plat::SetNetLogSink([](const char*) {});
    int runs = 0, stayed = 0, handed = 0;
    for (std::uint32_t tenth = 900; tenth <= 1100; tenth += 5) {
        for (std::uint32_t seed = 1; seed <= 4; ++seed) {
            SimConfig c;
            c.linkTimeoutMs = kT;
            c.joinTimeoutMs = 2 * kT;
            c.loss = p.loss;
            c.maxDelayMs = p.delay;
            c.jitterMs = p.jitter;
            Sim sim(seed * 7919 + tenth, c);
            for (int i = 0; i < p.machines; ++i) sim.Add();
            sim.Host(0);
            if (!p.idle) sim.StartSending(0);
            for (int i = 1; i < p.machines; ++i) {
                sim.Join(i, 0);
                sim.RunUntil(sim.Now() + kT);
                ASSERT_EQ(sim.M(i).joined, NetStatus::Ok);
                if (!p.idle) sim.StartSending(i);
            }
            sim.RunUntil(sim.Now() + kT + sim.Random()() % 500);
            const std::uint64_t stall = std::uint64_t{kT} * tenth / 1000;
            sim.Stop(0, stall);
            sim.RunUntil(sim.Now() + stall + 3 * kT);
            for (int i = 0; i < p.machines; ++i) sim.StopSending(i);
            sim.RunUntil(sim.Now() + 2 * kT);
            ++runs;
            std::vector<Fate> fates(static_cast<std::size_t>(p.machines));
            for (Fate& f : fates) f.joinedEarly = true;
            const std::string where = "stall " + std::to_string(stall) + " ms, seed " +
                                      std::to_string(seed);
            // Near the time-out, by what a late datagram adds beyond the rules' margin, it may
            // end either way.
            if (stall + 30 + sim.BeyondMarginMs() < kT) {
                EXPECT_EQ(CheckEnd(sim, fates, {}, kT), "") << where;
                EXPECT_TRUE(sim.M(0).core->View().isHost) << where;
                // The host is heard again before any machine even votes.
                for (int i = 1; i < p.machines; ++i)
                    EXPECT_FALSE(sim.M(i).voted) << where << ": machine " << i;
                stayed += sim.M(0).core->View().isHost ? 1 : 0;
            } else if (stall > kT + 30) {
                fates[0].severe = fates[0].mustBeOut = true;
                EXPECT_EQ(CheckEnd(sim, fates, {0}, kT), "") << where;
                for (int i = 1; i < p.machines; ++i)
                    EXPECT_EQ(sim.M(i).core->View().hostId, 2u) << where << ": machine " << i;
                handed += sim.M(1).core->View().isHost ? 1 : 0;
            } else {
                fates[0].severe = true;
                EXPECT_EQ(CheckEnd(sim, fates, {0}, kT), "") << where;
            }
        }
    }
    plat::SetNetLogSink(nullptr);
    std::printf(
        "%d runs: the host kept its place in %d below the time-out, and the next in line "
        "took it in %d above\n",
        runs, stayed, handed);
}

INSTANTIATE_TEST_SUITE_P(
    Sweeps, HostStall,
    ::testing::Values(Sweep{5, 0, 5, false}, Sweep{7, 0, 30, false}, Sweep{5, 0.2, 80, false},
                      Sweep{7, 0.2, 80, false}, Sweep{7, 0.3, 30, false}, Sweep{5, 0, 30, true},
                      Sweep{7, 0, 80, true}, Sweep{7, 0.1, 30, true}, Sweep{7, 0.3, 30, true},
                      Sweep{5, 0.3, 80, true}, Sweep{3, 0, 5, true, kT / 8},
                      Sweep{5, 0, 5, true, kT / 8}, Sweep{7, 0, 5, true, kT / 8},
                      Sweep{7, 0.1, 5, false, kT / 8}));

}  // namespace
