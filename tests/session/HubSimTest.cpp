// The session's rules on the simulated network: seeded runs of two to eight machines with
// stops, kills, cut paths, loss, delay, hostile members and strangers, each held to the rules of
// SimChecks.h; and the cases a hostile player tried, each shown on its own.
//
// A failing seed is printed with the line that replays it alone, with the rules' own lines:
//   LARKMOOR_SIM_SEED=N ./test_session --gtest_filter='HubSeeds.*'
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "SimChecks.h"
#include "SimNet.h"
#include "platform/NetLog.h"

namespace {

using namespace simnet;

constexpr std::uint32_t kT = 2000;  // the link time-out of every run
constexpr int kShards = 8;
constexpr std::uint32_t kSeedsPerShard = 400;

std::vector<std::string>* g_lines = nullptr;
void KeepLine(const char* line) {
    if (g_lines) g_lines->push_back(line);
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

SimConfig Config(std::mt19937& r) {
    SimConfig c;
    c.linkTimeoutMs = kT;
    c.joinTimeoutMs = 2 * kT;
    const double losses[] = {0, 0, 0.1, 0.2, 0.3};
    c.loss = losses[r() % 5];
    const std::uint32_t delays[] = {5, 30, 80};
    c.maxDelayMs = delays[r() % 3];
    return c;
}

struct Outcome {
    std::string failure;
    std::string story;
};

// One seed's scenario, run and checked.
Outcome RunSeed(std::uint32_t seed, bool keepLog) {
    std::mt19937 draw(seed * 2654435761u + 17);
    Sim sim(seed, Config(draw));
    sim.keepLog = keepLog;
    const int n = 2 + static_cast<int>(draw() % 7);
    std::vector<Fate> fates;
    std::string story = "seed " + std::to_string(seed) + ": " + std::to_string(n) +
                        " machines, loss " + std::to_string(sim.Config().loss) + ", delay up to " +
                        std::to_string(sim.Config().maxDelayMs) + " ms";
    for (int i = 0; i < n; ++i) {
        sim.Add();
        fates.push_back(Fate{});
    }
    // One hostile member, sometimes; strangers, sometimes.
    if (n >= 3 && draw() % 3 == 0) {
        const int h = 1 + static_cast<int>(draw() % static_cast<std::uint32_t>(n - 1));
        const Lie lies[] = {Lie::NoTaken, Lie::OnlyHost, Lie::FalseRemoval, Lie::Garbage,
                            Lie::None};
        const int which = static_cast<int>(draw() % 5);
        const Lie lie = lies[which];
        sim.M(h).lie = lie;
        fates[h].hostile = true;
        const char* names[] = {"never says what it took", "keeps only the host's link",
                               "says others are out", "sends garbage",
                               "stops sending to one member"};
        story += "; machine " + std::to_string(h) + " " + names[which];
        if (lie == Lie::None) {
            const int victim = static_cast<int>(draw() % static_cast<std::uint32_t>(n));
            if (victim != h) sim.At(1500, [&sim, h, victim] { sim.Cut(h, victim); });
        }
    }
    const int strangers = draw() % 4 == 0 ? 1 + static_cast<int>(draw() % 2) : 0;
    for (int s = 0; s < strangers; ++s) {
        sim.Add(Lie::Stranger);
        fates.push_back(Fate{true});
    }
    if (strangers) story += "; " + std::to_string(strangers) + " strangers";

    sim.At(0, [&sim] { sim.Host(0); });
    sim.At(300, [&sim] { sim.StartSending(0); });
    for (int i = 1; i < n; ++i) {
        const std::uint64_t at = 100 * static_cast<std::uint64_t>(i) + draw() % 200;
        sim.At(at, [&sim, i] { sim.Join(i, 0); });
        sim.At(at + 2500, [&sim, i] { sim.StartSending(i); });
        fates[i].joinedEarly = true;
    }
    fates[0].joinedEarly = true;

    // The trouble: a few events, each in a slot of its own, long enough for the rules to settle.
    std::vector<std::string> goneFailures;
    std::vector<std::uint64_t> severeTimes;
    const int events = static_cast<int>(draw() % 4);
    const std::uint64_t start = 4000, slot = 3 * kT;
    for (int e = 0; e < events; ++e) {
        const std::uint64_t t = start + slot * static_cast<std::uint64_t>(e) + draw() % 500;
        const int m = static_cast<int>(draw() % static_cast<std::uint32_t>(n));
        const int other = static_cast<int>(draw() % static_cast<std::uint32_t>(n));
        const std::uint32_t kind = draw() % 8;
        const std::uint64_t mild = 50 + draw() % (kT / 2 - 100);
        const std::uint64_t longer = kT * 3 / 2 + draw() % kT;
        std::string what;
        switch (kind) {
        case 0:
            what = "stops " + std::to_string(m) + " for " + std::to_string(mild) + " ms";
            sim.At(t, [&sim, m, mild] { sim.Stop(m, mild); });
            break;
        case 1:
            if (m == 0) continue;
            what = "stops " + std::to_string(m) + " for " + std::to_string(longer) + " ms";
            fates[m].severe = true;
            severeTimes.push_back(t);
            sim.At(t, [&sim, m, longer] { sim.Stop(m, longer); });
            break;
        case 2:
        case 3:
            what = "kills " + std::to_string(m);
            fates[m].severe = true;
            severeTimes.push_back(t);
            sim.At(t, [&sim, m] { sim.Kill(m); });
            sim.At(t + 2 * kT + 50,
                   [&sim, m, &fates, &goneFailures] { CheckGoneBy(sim, m, fates, goneFailures); });
            if (kind == 3 && m != 0) {
                // The host with it, at once.
                what += " and the host";
                fates[0].severe = true;
                sim.At(t, [&sim] { sim.Kill(0); });
                sim.At(t + 2 * kT + 50,
                       [&sim, &fates, &goneFailures] { CheckGoneBy(sim, 0, fates, goneFailures); });
            }
            break;
        case 4:
            if (m == other) continue;
            what = "cuts " + std::to_string(m) + " from " + std::to_string(other) + " for " +
                   std::to_string(mild) + " ms";
            sim.At(t, [&sim, m, other] {
                sim.Cut(m, other);
                sim.Cut(other, m);
            });
            sim.At(t + mild, [&sim, m, other] {
                sim.Heal(m, other);
                sim.Heal(other, m);
            });
            break;
        case 5:
            if (m == 0) continue;
            what = "cuts " + std::to_string(m) + " from the host for good";
            fates[m].severe = true;
            severeTimes.push_back(t);
            sim.At(t, [&sim, m] {
                sim.Cut(m, 0);
                sim.Cut(0, m);
            });
            break;
        case 6:
            what = std::to_string(m) + " leaves";
            fates[m].severe = fates[m].left = true;
            fates[m].leftAt = t;
            severeTimes.push_back(t);
            sim.At(t, [&sim, m] { sim.Leave(m); });
            break;
        case 7:
            if (m == other) continue;
            what = "cuts the way from " + std::to_string(m) + " to " + std::to_string(other) +
                   " for " + std::to_string(mild) + " ms";
            sim.At(t, [&sim, m, other] { sim.Cut(m, other); });
            sim.At(t + mild, [&sim, m, other] { sim.Heal(m, other); });
            break;
        }
        story += "; @" + std::to_string(t) + " " + what;
    }
    const std::uint64_t quietFrom = start + slot * 4;
    sim.At(quietFrom, [&sim] {
        for (int i = 0; i < sim.Count(); ++i) sim.StopSending(i);
    });
    sim.RunUntil(quietFrom + 4 * kT);
    Outcome run;
    run.story = story;
    run.failure = goneFailures.empty() ? CheckEnd(sim, fates, severeTimes, kT) : goneFailures[0];
    if (keepLog)
        for (const std::string& l : sim.log) run.story += "\n  " + l;
    return run;
}

class HubSeeds : public ::testing::TestWithParam<int> {};

TEST_P(HubSeeds, EverySeedKeepsTheRules) {
    const char* only = std::getenv("LARKMOOR_SIM_SEED");
    if (only && *only) {
        if (GetParam() != 0) GTEST_SKIP() << "replaying one seed";
        std::vector<std::string> lines;
        Outcome run;
        {
            Quiet quiet(&lines);
            run = RunSeed(static_cast<std::uint32_t>(std::strtoul(only, nullptr, 10)), true);
        }
        std::printf("%s\n", run.story.c_str());
        for (const std::string& l : lines) std::printf("  network: %s\n", l.c_str());
        EXPECT_EQ(run.failure, "");
        return;
    }
    Quiet quiet(nullptr);
    const auto begin = std::chrono::steady_clock::now();
    const std::uint32_t first = static_cast<std::uint32_t>(GetParam()) * kSeedsPerShard;
    int failed = 0;
    for (std::uint32_t seed = first; seed < first + kSeedsPerShard && failed < 3; ++seed) {
        const Outcome run = RunSeed(seed, false);
        if (run.failure.empty()) continue;
        ++failed;
        ADD_FAILURE() << run.story << "\n  broke: " << run.failure
                      << "\n  replay: LARKMOOR_SIM_SEED=" << seed
                      << " test_session --gtest_filter='Seeds/HubSeeds.*'";
    }
    const double s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    std::printf("seeds %u..%u: %.1f s\n", first, first + kSeedsPerShard - 1, s);
}

INSTANTIATE_TEST_SUITE_P(Seeds, HubSeeds, ::testing::Range(0, kShards));

}  // namespace
