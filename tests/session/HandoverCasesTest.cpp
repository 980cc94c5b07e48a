// The handover's cases on the simulated network, each as a hostile player or a poor network
// would try it: a follower that claims another's messages it never got is put out and the other
// stays; a member that floods the next in line with standby links keeps no later member from
// following it; a next in line that answers no vote is passed over; a standby link that cannot
// come up is said once; one-way cuts to or from the next in line leave nobody behind; a host cut
// off from the others steps down, and learns it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "SimCases.h"
#include "session/Membership.h"

namespace {

using namespace simnet;

constexpr std::uint32_t kT = kCaseT;

std::uint64_t Gone() {
    session::MembershipConfig c;
    c.linkTimeoutMs = kT;
    return session::GoneMs(c);
}

// Once all is quiet: whether the rules held, the host that went (at `when`) the one machine out.
std::string EndWithTheHostOut(Sim& sim, std::uint64_t when) {
    Settle(sim);
    std::vector<Fate> fates = Fates(sim);
    fates[0].severe = fates[0].mustBeOut = true;
    return CheckEnd(sim, fates, {when}, kT);
}

bool Told(const Machine& m, const char* what) {
    return std::find(m.notices.begin(), m.notices.end(), what) != m.notices.end();
}

// When, after `from`, every machine of `in` is in one session under machine `host`, listing
// just them (and machine `maybe`, if it is there too); 0 if that never happens within `within`.
std::uint64_t Under(Sim& sim, int host, const std::vector<int>& in, std::uint64_t from,
                    std::uint64_t within, int maybe = -1) {
    std::vector<std::uint32_t> ids;
    for (int i : in) ids.push_back(sim.M(i).id);
    std::sort(ids.begin(), ids.end());
    std::vector<std::uint32_t> with = ids;
    if (maybe >= 0) with.push_back(sim.M(maybe).id);
    std::sort(with.begin(), with.end());
    for (std::uint64_t t = from; t <= from + within; t += 10) {
        sim.RunUntil(t);
        bool all = true;
        for (int i : in) {
            Machine& m = sim.M(i);
            all = all && m.InSession() && m.core->View().hostId == sim.M(host).id &&
                  (m.Listed() == ids || m.Listed() == with);
        }
        if (all) return t - from;
    }
    return 0;
}

TEST(Handover, AFollowerClaimingMessagesNeverSentIsOutAndTheSenderStaysAndSends) {
    Silence quiet;
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        Sim sim(seed, CaseConfig(0.1 * (seed % 3)));
        sim.Add();
        sim.Add();
        sim.Add(Lie::FollowClaims);
        sim.Add();
        ASSERT_TRUE(Start(sim, 4)) << "seed " << seed;
        sim.Kill(0);
        const std::uint64_t killed = sim.Now();
        sim.RunUntil(killed + Gone() + kT);
        // The one it claimed against goes on sending after the handover, to the new host too.
        const std::uint32_t newHost = sim.M(1).id;
        std::size_t before = 0;
        for (const auto& g : sim.M(1).got) before += g.first == sim.M(3).id ? 1 : 0;
        sim.RunUntil(sim.Now() + 2 * kT);
        std::size_t after = 0;
        for (const auto& g : sim.M(1).got) after += g.first == sim.M(3).id ? 1 : 0;
        Settle(sim);
        EXPECT_FALSE(sim.M(2).InSession()) << "seed " << seed << ": the liar stays";
        EXPECT_TRUE(Told(sim.M(2), "lost")) << "seed " << seed;
        EXPECT_TRUE(sim.M(3).InSession()) << "seed " << seed << ": the sender is out";
        EXPECT_EQ(sim.M(3).core->View().hostId, newHost) << "seed " << seed;
        EXPECT_GT(after, before) << "seed " << seed << ": its messages stopped";
        std::vector<Fate> fates = Fates(sim);
        fates[0].severe = fates[0].mustBeOut = true;
        fates[2].mustBeOut = true;
        EXPECT_EQ(CheckEnd(sim, fates, {killed}, kT), "") << "seed " << seed;
    }
}

TEST(Handover, SeventyStandbyLinksFromOneMemberKeepNoLaterMemberFromFollowing) {
    Silence quiet;
    for (std::uint32_t seed = 1; seed <= 3; ++seed) {
        Sim sim(seed, CaseConfig(0.1 * (seed % 2)));
        for (int i = 0; i < 4; ++i) sim.Add(i == 2 ? Lie::StandbyFlood : Lie::None);
        ASSERT_TRUE(Start(sim, 4)) << "seed " << seed;
        // The flood goes on till it opened more links than the next in line has room for, each
        // kept alive; then a member joins, and its standby link must come up.
        const int before = sim.floodLinks;
        for (int i = 0; i < 100 && sim.floodLinks < before + 70; ++i)
            sim.RunUntil(sim.Now() + kT / 4);
        // Its own table holds as many links as the other's: only older ones closed make room.
        ASSERT_GE(sim.floodLinks, before + 70)
            << "seed " << seed << ": its older links stayed open";
        const int late = sim.Add();
        sim.Join(late, 0);
        sim.RunUntil(sim.Now() + kT);
        ASSERT_EQ(sim.M(late).joined, NetStatus::Ok) << "seed " << seed;
        sim.StartSending(late);
        sim.RunUntil(sim.Now() + 2 * kT);
        sim.Kill(0);
        const std::uint64_t killed = sim.Now();
        // The flooder's own links take each other's place, its real one among them: whether
        // it follows is its own affair.
        const std::uint64_t took = Under(sim, 1, {1, 3, late}, killed, Gone() + 2 * kT, 2);
        EXPECT_GT(took, 0u) << "seed " << seed << ": a later member did not follow";
        std::printf(
            "seed %u: %d standby links from one member; the others under the next in "
            "line %llu ms after the host went\n",
            seed, sim.floodLinks, static_cast<unsigned long long>(took));
        EXPECT_EQ(EndWithTheHostOut(sim, killed), "") << "seed " << seed;
    }
}

TEST(Handover, ANextInLineThatAnswersNoVoteIsPassedOverWithinThreeTimeOuts) {
    Silence quiet;
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        Sim sim(seed, CaseConfig(0.1 * (seed % 3), 5 + 25 * (seed % 3)));
        for (int i = 0; i < 6; ++i) sim.Add(i == 1 ? Lie::NoVoteAnswer : Lie::None);
        ASSERT_TRUE(Start(sim, 6)) << "seed " << seed;
        sim.Kill(0);
        const std::uint64_t killed = sim.Now();
        const std::uint64_t took = Under(sim, 2, {2, 3, 4, 5}, killed, 3 * kT);
        EXPECT_GT(took, 0u) << "seed " << seed << ": no session of the others within 3 time-outs";
        std::printf(
            "seed %u: the others in one session under the machine after the silent next "
            "in line %llu ms (%.2f time-outs) after the host went\n",
            seed, static_cast<unsigned long long>(took), static_cast<double>(took) / kT);
        EXPECT_EQ(EndWithTheHostOut(sim, killed), "") << "seed " << seed;
    }
}

TEST(Handover, AStandbyLinkThatCannotComeUpIsSaidOnce) {
    std::vector<std::string> lines;
    static std::vector<std::string>* into = nullptr;
    into = &lines;
    plat::SetNetLogSink([](const char* line) { into->push_back(line); });
    Sim sim(3, CaseConfig(0.1));
    for (int i = 0; i < 3; ++i) sim.Add();
    sim.Cut(1, 2);
    sim.Cut(2, 1);
    const bool started = Start(sim, 3);
    sim.RunUntil(sim.Now() + 50 * kT);
    plat::SetNetLogSink(nullptr);
    ASSERT_TRUE(started);
    const auto said = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("no standby link to") != std::string::npos;
    });
    EXPECT_EQ(said, 1) << "in 100 s";
}

// A cut one way between a member and the next in line, healed, and then the host goes: the
// member still follows the next in line, as soon as the others.
struct OneWay {
    const char* what;
    bool toNext;  // from the member to the next in line, or back
    std::uint32_t ms;
};

void PrintTo(const OneWay& c, std::ostream* os) { *os << c.what; }

class OneWayCut : public ::testing::TestWithParam<OneWay> {};

TEST_P(OneWayCut, TheMemberFollowsTheNextInLineWhenTheHostGoes) {
    Silence quiet;
    const OneWay& c = GetParam();
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        Sim sim(seed, CaseConfig(0.1 * (seed % 3)));
        ASSERT_TRUE(Start(sim, 5)) << "seed " << seed;
        const int member = 3, next = 1;
        if (c.toNext) sim.Cut(member, next);
        else sim.Cut(next, member);
        sim.RunUntil(sim.Now() + c.ms);
        sim.Heal(member, next);
        sim.Heal(next, member);
        sim.RunUntil(sim.Now() + 2 * kT);
        sim.Kill(0);
        const std::uint64_t killed = sim.Now();
        const std::uint64_t took = Under(sim, next, {1, 2, 3, 4}, killed, Gone() + kT);
        EXPECT_GT(took, 0u) << c.what << ", seed " << seed;
        EXPECT_EQ(EndWithTheHostOut(sim, killed), "") << c.what << ", seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, OneWayCut,
    ::testing::Values(OneWay{"to the next in line for half a time-out", true, kT / 2},
                      OneWay{"to the next in line for a time-out", true, kT},
                      OneWay{"to the next in line for one and a half", true, 3 * kT / 2},
                      OneWay{"from the next in line for half a time-out", false, kT / 2},
                      OneWay{"from the next in line for a time-out", false, kT},
                      OneWay{"from the next in line for one and a half", false, 3 * kT / 2}));

// A member that stops hearing its host for longer than a machine is given, while the host and
// the others hear each other, votes; heard again, it takes its vote back and goes on under its
// host, never losing its session to a handover that nobody else wanted.
TEST(Handover, AMemberThatStopsHearingItsHostAWhileGoesBackToIt) {
    Silence quiet;
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        Sim sim(seed, CaseConfig(0.1 * (seed % 3)));
        ASSERT_TRUE(Start(sim, 5)) << "seed " << seed;
        for (int i = 0; i < 5; ++i) sim.StopSending(i);
        sim.RunUntil(sim.Now() + kT);
        const int member = 3;
        sim.Cut(0, member);
        sim.RunUntil(sim.Now() + Gone() + kT / 2);
        EXPECT_TRUE(sim.M(member).voted) << "seed " << seed;
        sim.Heal(0, member);
        sim.RunUntil(sim.Now() + 4 * Gone());
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(sim.M(i).InSession()) << "seed " << seed << ": machine " << i;
            EXPECT_EQ(sim.M(i).core->View().hostId, sim.M(0).id)
                << "seed " << seed << ": machine " << i;
        }
        Settle(sim);
        EXPECT_EQ(CheckEnd(sim, Fates(sim), {}, kT), "") << "seed " << seed;
    }
}

// The next in line is stopped for most of a time-out the moment it takes the host's place:
// the followers' word waits unread there meanwhile, and none of them is out for the new host's
// own stop.
TEST(Handover, ANewHostStoppedAsItTakesOverPutsNoFollowerOut) {
    Silence quiet;
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        Sim sim(seed, CaseConfig(0.1 * (seed % 3)));
        ASSERT_TRUE(Start(sim, 5)) << "seed " << seed;
        sim.Kill(0);
        const std::uint64_t killed = sim.Now();
        while (!sim.M(1).core->View().isHost && sim.Now() < killed + 3 * Gone())
            sim.RunUntil(sim.Now() + 1);
        ASSERT_TRUE(sim.M(1).core->View().isHost) << "seed " << seed;
        sim.Stop(1, 9 * kT / 10);
        EXPECT_GT(Under(sim, 1, {1, 2, 3, 4}, sim.Now(), 9 * kT / 10 + Gone()), 0u)
            << "seed " << seed;
        EXPECT_EQ(EndWithTheHostOut(sim, killed), "") << "seed " << seed;
    }
}

// Three members stop hearing the host (it still hears them) and vote for the first of them;
// one of the three hears the host again just as the votes are counted, and goes back to it.
// Whenever that comes, the machines end in one session.
TEST(Handover, AVoterHearingTheHostAgainAsTheVotesAreCountedSplitsNothing) {
    Silence quiet;
    int runs = 0, handed = 0, held = 0;
    for (std::uint32_t seed = 1; seed <= 3; ++seed) {
        for (int offset = -200; offset <= 400; offset += 10) {
            Sim sim(seed * 131 + static_cast<std::uint32_t>(offset + 200), CaseConfig());
            ASSERT_TRUE(Start(sim, 5)) << "seed " << seed;
            for (int m : {1, 2, 3}) sim.Cut(0, m);
            const std::uint64_t cut = sim.Now();
            const std::uint64_t heal = cut + Gone() - 200 +
                                       static_cast<std::uint64_t>(offset + 200);
            sim.At(heal, [&] { sim.Heal(0, 2); });
            sim.RunUntil(cut + 2 * Gone());
            for (int m : {1, 3}) sim.Heal(0, m);
            sim.RunUntil(sim.Now() + 4 * Gone());
            Settle(sim);
            std::vector<Fate> fates = Fates(sim);
            for (Fate& f : fates) f.severe = true;
            const std::string broken = CheckEnd(sim, fates, {cut}, kT);
            EXPECT_EQ(broken, "") << "seed " << seed << ", machine 2 heard the host again "
                                  << offset << " ms after the time a machine has";
            ++runs;
            held += broken.empty() ? 1 : 0;
            handed += sim.M(1).core->View().isHost ? 1 : 0;
        }
    }
    std::printf("%d runs: the next in line took the host's place in %d; the rules held in %d\n",
                runs, handed, held);
}

// The host goes while a member's game has not taken in all that reached it: each sender sends
// again from what the member got, not from what its game took, and nothing is doubled.
TEST(Handover, WhatAMemberGotButItsGameHadNotTakenIsNotSentAgain) {
    Silence quiet;
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        Sim sim(seed, CaseConfig(0.1 * (seed % 3)));
        ASSERT_TRUE(Start(sim, 5)) << "seed " << seed;
        sim.M(3).readPerTick = 0;
        sim.RunUntil(sim.Now() + kT / 2);
        sim.Kill(0);
        const std::uint64_t killed = sim.Now();
        const std::uint64_t took = Under(sim, 1, {1, 2, 3, 4}, killed, Gone() + 2 * kT);
        EXPECT_GT(took, 0u) << "seed " << seed;
        // Its game still has some unread at the takeover: what it got and what it took differ.
        EXPECT_GT(sim.M(3).Unread(), 0u) << "seed " << seed;
        sim.M(3).readPerTick = 1 << 30;
        EXPECT_EQ(EndWithTheHostOut(sim, killed), "") << "seed " << seed;
    }
}

// The host's own side keeps no silent member out while those hardly heard could still outvote
// it: split four against three, with two of the four not heard a while already, the three on
// the host's side do not take over on a view without those two.
TEST(Handover, ASplitWithSomeSilentEarlyStillEndsInOneSession) {
    Silence quiet;
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        Sim sim(seed, CaseConfig(0, 5));
        ASSERT_TRUE(Start(sim, 8)) << "seed " << seed;
        for (int i = 0; i < 8; ++i) sim.StopSending(i);
        sim.RunUntil(sim.Now() + kT);
        // Machines 1 and 2 are not heard at the host from 400 ms before the split.
        sim.Cut(1, 0);
        sim.Cut(2, 0);
        sim.RunUntil(sim.Now() + 400);
        const std::uint64_t split = sim.Now();
        sim.Partition(0x1 | 0x20 | 0x40 | 0x80);  // the host and 5, 6, 7 against 1 to 4
        sim.RunUntil(split + 4 * Gone() + 2 * kT);
        std::vector<Fate> fates = Fates(sim);
        for (Fate& f : fates) f.severe = true;
        EXPECT_EQ(CheckEnd(sim, fates, {split}, kT), "") << "seed " << seed;
    }
}

TEST(Handover, AHostCutOffFromTheOthersStepsDownAndTheyGoOnUnderTheNextInLine) {
    Silence quiet;
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        Sim sim(seed, CaseConfig(0.1 * (seed % 3)));
        ASSERT_TRUE(Start(sim, 5)) << "seed " << seed;
        const std::uint64_t cut = sim.Now();
        sim.Partition(1u);  // the host alone
        const std::uint64_t took = Under(sim, 1, {1, 2, 3, 4}, cut, Gone() + kT);
        EXPECT_GT(took, 0u) << "seed " << seed;
        EXPECT_FALSE(sim.M(0).InSession()) << "seed " << seed << ": two sessions";
        EXPECT_TRUE(Told(sim.M(0), "lost")) << "seed " << seed;
        sim.EndPartition(1u);
        EXPECT_EQ(EndWithTheHostOut(sim, cut), "") << "seed " << seed;
    }
}

}  // namespace
