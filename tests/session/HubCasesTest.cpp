// The cases a hostile player tried against the session, each on the simulated network: a member
// that lies in one way puts no honest machine out and keeps no newcomer out; the host and a
// member stopped together leave no ghost; a member that never says what it took in holds back
// nothing sent to others; two members that cannot reach each other play through the host; a
// machine whose game stops reading takes no one for gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "SimCases.h"

namespace {

using namespace simnet;

constexpr std::uint32_t kT = kCaseT;

struct LieCase {
    const char* what;
    Lie lie;
    bool mutes;  // it stops sending to one member, whatever it is
    bool stays;  // it stays in: only the host's own links show what it does
};

void PrintTo(const LieCase& c, std::ostream* os) { *os << c.what; }

std::string LieName(const ::testing::TestParamInfo<LieCase>& info) {
    static const char* const names[] = {"MutesOne", "OnlyTheHost", "NeverSaysTaken",
                                        "SaysOthersAreOut", "Garbage"};
    return names[info.index];
}

class OneLie : public ::testing::TestWithParam<LieCase> {};

TEST_P(OneLie, PutsNoHonestMachineOutAndFiveNewcomersInARowJoin) {
    Silence quiet;
    const LieCase& c = GetParam();
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        Sim sim(seed, CaseConfig(0.1));
        for (int i = 0; i < 3; ++i) sim.Add(i == 2 ? c.lie : Lie::None);
        ASSERT_TRUE(Start(sim, 3)) << c.what;
        if (c.mutes) sim.Cut(2, 1);
        sim.RunUntil(sim.Now() + 2 * kT);
        // Five newcomers, one after another, each at one try, till the session holds eight.
        for (int k = 0; k < 5; ++k) {
            const int j = sim.Add();
            if (c.mutes) sim.Cut(2, j);
            sim.Join(j, 0);
            sim.RunUntil(sim.Now() + kT);
            EXPECT_EQ(sim.M(j).joined, NetStatus::Ok) << c.what << ", newcomer " << k;
            sim.StartSending(j);
        }
        sim.RunUntil(sim.Now() + 2 * kT);
        Settle(sim);
        EXPECT_EQ(CheckEnd(sim, Fates(sim), {}, kT), "") << c.what << ", seed " << seed;
        for (int i = 0; i < sim.Count(); ++i) {
            if (i == 2) continue;
            EXPECT_TRUE(sim.M(i).InSession()) << c.what << ": machine " << i;
        }
        // The host puts out a member that says what only the host may say, or sends what no
        // member may, or takes nothing in; one that only keeps to itself stays.
        EXPECT_EQ(sim.M(2).InSession(), c.stays) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Members, OneLie,
    ::testing::Values(LieCase{"stops sending to one member", Lie::None, true, true},
                      LieCase{"keeps no link but the host's, answers no newcomer", Lie::OnlyHost,
                              false, true},
                      LieCase{"never says what it took in", Lie::NoTaken, false, false},
                      LieCase{"says other machines are out", Lie::FalseRemoval, false, false},
                      LieCase{"sends the host garbage", Lie::Garbage, false, false}),
    LieName);

// How long after the host and member `m` stopped the survivors list only each other; 0 when
// they never do.
std::uint64_t SettledAfterDoubleStop(std::uint32_t seed, int m, double loss, std::uint32_t delay) {
    Sim sim(seed, CaseConfig(loss, delay));
    if (!Start(sim, 4)) return 0;
    const std::uint64_t stopped = sim.Now() + sim.Random()() % 500;
    sim.RunUntil(stopped);
    sim.Kill(0);
    sim.Kill(m);
    std::vector<int> survivors;
    for (int i = 1; i < 4; ++i)
        if (i != m) survivors.push_back(i);
    std::vector<std::uint32_t> ids;
    for (int i : survivors) ids.push_back(sim.M(i).id);
    std::sort(ids.begin(), ids.end());
    for (std::uint64_t t = stopped; t < stopped + 4 * kT; t += 10) {
        sim.RunUntil(t);
        bool settled = true;
        for (int i : survivors)
            settled = settled && sim.M(i).InSession() && sim.M(i).Listed() == ids;
        if (settled &&
            sim.M(survivors[0]).core->View().hostId == sim.M(survivors[1]).core->View().hostId)
            return t - stopped;
    }
    return 0;
}

TEST(Hub, TheHostAndAMemberStoppedTogetherLeaveTheSurvivorsListingEachOtherWithinTwoTimeOuts) {
    Silence quiet;
    std::uint64_t longest = 0;
    int runs = 0;
    for (int m = 1; m <= 3; ++m)
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            const double loss = (seed % 4) * 0.1;
            const std::uint64_t after = SettledAfterDoubleStop(seed, m, loss, 5 + seed % 3 * 40);
            ++runs;
            EXPECT_GT(after, 0u) << "member " << m << ", seed " << seed << ": never settled";
            EXPECT_LE(after, 2 * kT) << "member " << m << ", seed " << seed;
            longest = std::max(longest, after);
        }
    std::printf(
        "%d runs: the survivors listed only each other at most %llu ms (%.2f time-outs) "
        "after the host and a member stopped\n",
        runs, static_cast<unsigned long long>(longest), static_cast<double>(longest) / kT);
}

TEST(Hub, AMemberThatNeverSaysWhatItTookHoldsBackNothingSentToOthers) {
    Silence quiet;
    Sim sim(7, CaseConfig(0.1));
    ASSERT_TRUE(Start(sim, 3));
    for (int i = 0; i < 3; ++i) sim.StopSending(i);
    sim.Add(Lie::NoTaken);
    sim.Join(3, 0);
    sim.RunUntil(sim.Now() + kT / 2);
    ASSERT_EQ(sim.M(3).joined, NetStatus::Ok);
    const std::uint32_t liar = sim.M(3).id;
    // From then on machine 1 sends to machine 2 alone, and to everyone.
    const std::uint32_t to2 = sim.M(2).id;
    std::uint32_t busyToOther = 0, busyToAll = 0, sentToOther = 0;
    std::uint64_t lastBusyToAll = 0;
    const std::uint64_t from = sim.Now();
    std::uint64_t out = 0;
    for (std::uint64_t t = from; t < from + 4 * kT; t += 40) {
        sim.RunUntil(t);
        for (std::uint32_t to : {to2, 0u}) {
            const NetStatus s = SendOne(sim, 1, to);
            if (s == NetStatus::Ok) {
                sentToOther += to ? 1 : 0;
            } else if (s == NetStatus::Busy) {
                if (to) ++busyToOther;
                else {
                    ++busyToAll;
                    lastBusyToAll = t;
                }
            }
        }
        const std::vector<std::uint32_t> listed = sim.M(1).Listed();
        if (!out && std::find(listed.begin(), listed.end(), liar) == listed.end()) out = t;
    }
    Settle(sim);
    EXPECT_EQ(busyToOther, 0u) << "a message to another machine was held back";
    EXPECT_GT(sentToOther, 150u);
    ASSERT_GT(out, 0u) << "the member that never says what it took is still in";
    EXPECT_LE(out - from, 2 * kT);
    EXPECT_LE(lastBusyToAll, out) << "messages to all were held back after it was out";
    EXPECT_EQ(CheckEnd(sim, Fates(sim), {}, kT), "");
    std::printf(
        "messages to another machine held back: %u of %u; to all: held back for %llu ms, "
        "till the host put out the member that says nothing (%llu ms after the "
        "first message)\n",
        busyToOther, sentToOther,
        static_cast<unsigned long long>(busyToAll ? lastBusyToAll - from : 0),
        static_cast<unsigned long long>(out - from));
}

TEST(Hub, TwoMembersThatCannotReachEachOtherPlayThroughTheHost) {
    Silence quiet;
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        Sim sim(seed, CaseConfig(0.1 * (seed % 3)));
        for (int i = 0; i < 3; ++i) sim.Add();
        sim.Cut(1, 2);
        sim.Cut(2, 1);
        ASSERT_TRUE(Start(sim, 3)) << "seed " << seed;
        sim.RunUntil(sim.Now() + 10 * kT);
        Settle(sim);
        EXPECT_EQ(CheckEnd(sim, Fates(sim), {}, kT), "") << "seed " << seed;
        // Both ways between them, whole.
        for (int a : {1, 2}) {
            const int b = 3 - a;
            std::size_t sent = 0, got = 0;
            for (const Sent& s : sim.M(a).sent)
                sent += std::count(s.to.begin(), s.to.end(), sim.M(b).id);
            for (const auto& g : sim.M(b).got) got += g.first == sim.M(a).id ? 1 : 0;
            EXPECT_GT(sent, 20u);
            EXPECT_EQ(got, sent) << "seed " << seed << ": " << a << " to " << b;
        }
    }
}

// A host that passes every message on twice: each member's game still takes each message once,
// in order, as its sender sent it.
TEST(Hub, AHostThatPassesEveryMessageOnTwiceGivesNoGameADouble) {
    Silence quiet;
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        Sim sim(seed, CaseConfig(0.1 * (seed % 2)));
        sim.Add(Lie::Replay);
        for (int i = 1; i < 3; ++i) sim.Add();
        ASSERT_TRUE(Start(sim, 3)) << "seed " << seed;
        sim.RunUntil(sim.Now() + 5 * kT);
        Settle(sim);
        for (int b : {1, 2}) {
            ASSERT_TRUE(sim.M(b).InSession()) << "seed " << seed;
            for (int a = 0; a < 3; ++a) {
                if (a == b) continue;
                std::vector<std::uint32_t> sent, got;
                for (const Sent& s : sim.M(a).sent)
                    if (std::count(s.to.begin(), s.to.end(), sim.M(b).id)) sent.push_back(s.serial);
                for (const auto& g : sim.M(b).got)
                    if (g.first == sim.M(a).id) got.push_back(g.second);
                EXPECT_GT(sent.size(), 20u);
                EXPECT_EQ(got, sent) << "seed " << seed << ": " << a << " to " << b;
            }
        }
    }
}

// A sender held back by a receiver whose game fell behind hears what was taken as soon as that
// game takes it in, not at the next report's time: a flood to one machine goes at the pace of
// the receiver's game, not at a bound per report.
TEST(Hub, ASenderHeldBackHearsWhatWasTakenAtOnce) {
    Silence quiet;
    SimConfig c = CaseConfig(0, 1);
    c.tickMs = 1;
    Sim sim(3, c);
    ASSERT_TRUE(Start(sim, 3));
    for (int i = 0; i < 3; ++i) sim.StopSending(i);
    sim.RunUntil(sim.Now() + kT);
    const std::uint32_t to = sim.M(2).id;
    auto send = [&] { return SendOne(sim, 1, to); };
    std::uint64_t slowest = 0;
    for (int round = 0; round < 20; ++round) {
        sim.M(2).readPerTick = 0;
        int sent = 0;
        while (send() == NetStatus::Ok) ++sent;
        ASSERT_GE(sent, 1) << "round " << round;
        sim.RunUntil(sim.Now() + 20 + round % 7);
        const std::uint64_t read = sim.Now();
        sim.M(2).readPerTick = 1 << 30;
        while (send() == NetStatus::Busy && sim.Now() < read + kT) sim.RunUntil(sim.Now() + 1);
        slowest = std::max(slowest, sim.Now() - read);
    }
    // Two ticks at the receiver and two at the host, and the ways between: a few milliseconds.
    EXPECT_LE(slowest, 12u);
    Settle(sim);
    EXPECT_EQ(CheckEnd(sim, Fates(sim), {}, kT), "");
    std::printf(
        "a sender held back by a slow game could send again at most %llu ms after that "
        "game read\n",
        static_cast<unsigned long long>(slowest));
}

// A member leaves while its last messages cannot reach the others yet: the host's game is slow
// and takes nothing from the links, or its way to the host is cut past its time to leave, so
// that what the link's window had no room for waits at the leaver. The leaver closes its link
// only once what it sent was taken in, or, at its time, after what waits for room: its last
// messages reach every other machine, though a link that closes loses what its other end had
// not taken in yet.
TEST(Hub, ALeaversLastMessagesReachEveryMachine) {
    Silence quiet;
    for (const bool cut : {false, true}) {
        for (std::uint32_t seed = 1; seed <= 6; ++seed) {
            SimConfig c = CaseConfig(0.1 * (seed % 2));
            if (!cut) c.queueMessages = 8;
            Sim sim(seed, c);
            ASSERT_TRUE(Start(sim, 4)) << "seed " << seed;
            for (int i = 0; i < 4; ++i) sim.StopSending(i);
            sim.RunUntil(sim.Now() + kT);
            const std::size_t before[4] = {GotFrom(sim, 0, 2), GotFrom(sim, 1, 2), 0,
                                           GotFrom(sim, 3, 2)};
            const std::size_t count = cut ? 20 : 12;
            if (cut) {
                sim.Cut(2, 0);
            } else {
                sim.M(0).readPerTick = 0;
            }
            for (std::size_t k = 0; k < count; ++k)
                ASSERT_EQ(SendOne(sim, 2, 0, cut ? 150 : 8), NetStatus::Ok);
            if (!cut) sim.RunUntil(sim.Now() + kT / 20);
            sim.Leave(2);
            sim.RunUntil(sim.Now() + (cut ? kT / 2 : kT / 10));
            if (cut) {
                sim.Heal(2, 0);
            } else {
                sim.M(0).readPerTick = 1 << 30;
            }
            Settle(sim);
            for (int b : {0, 1, 3})
                EXPECT_EQ(GotFrom(sim, b, 2) - before[b], count)
                    << (cut ? "cut" : "slow") << ", seed " << seed << ": machine " << b;
        }
    }
}

// Messages wait for room on a member's cut link to the host, and the two they went to leave
// meanwhile, so that no log holds them any more: what waits for room has a bound of its own, and
// the member is held back by it rather than its further messages lost.
TEST(Hub, MessagesWaitingForRoomToMachinesThatLeftHoldTheSenderBack) {
    Silence quiet;
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        Sim sim(seed, CaseConfig(0.1 * (seed % 2)));
        ASSERT_TRUE(Start(sim, 4)) << "seed " << seed;
        for (int i = 0; i < 4; ++i) sim.StopSending(i);
        sim.RunUntil(sim.Now() + kT);
        const std::uint32_t host = sim.M(0).Id();
        const std::size_t before = GotFrom(sim, 0, 2);
        sim.Cut(2, 0);
        for (int k = 0; k < 15; ++k)
            for (int to : {1, 3}) ASSERT_EQ(SendOne(sim, 2, sim.M(to).Id(), 150), NetStatus::Ok);
        sim.Leave(1);
        sim.Leave(3);
        sim.RunUntil(sim.Now() + kT / 2);
        ASSERT_EQ(sim.M(2).Listed().size(), 2u) << "seed " << seed;
        std::size_t sent = 0;
        while (sent < 64 && SendOne(sim, 2, host, 150) == NetStatus::Ok) ++sent;
        sim.RunUntil(sim.Now() + kT / 4);
        sim.Heal(2, 0);
        Settle(sim);
        EXPECT_GT(sent, 0u) << "seed " << seed;
        EXPECT_EQ(GotFrom(sim, 0, 2) - before, sent) << "seed " << seed;
        EXPECT_TRUE(sim.M(2).InSession()) << "seed " << seed;
    }
}

TEST(Hub, AHandoverLosesDoublesAndReordersNothingBetweenTheOthers) {
    Silence quiet;
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        Sim sim(seed, CaseConfig(0.1 * (seed % 4), 5 + 20 * (seed % 4)));
        ASSERT_TRUE(Start(sim, 5));
        sim.RunUntil(sim.Now() + sim.Random()() % kT);
        sim.Kill(0);
        sim.RunUntil(sim.Now() + 4 * kT);
        Settle(sim);
        std::vector<Fate> fates = Fates(sim);
        fates[0].severe = true;
        EXPECT_EQ(CheckEnd(sim, fates, {}, kT), "") << "seed " << seed;
        for (int i = 1; i < 5; ++i) EXPECT_TRUE(sim.M(i).InSession()) << "seed " << seed;
    }
}

// The host falls behind on reading while every member sends each other machine as much as it is
// let, and machine `stopped` is stopped for just under the time-out meanwhile; a socket holding
// `socketPackets` (0: any number), links keeping `windowBytes` in flight (0: any amount). Empty when the run ends with every machine in one session and
// nothing lost, else what broke; `behind` is how far behind the host read at the most.
std::string StopAmidBursts(std::uint32_t seed, int stopped, std::uint32_t socketPackets,
                           std::uint32_t windowBytes, std::uint32_t& behind) {
    SimConfig c = CaseConfig(0.1 * (seed % 2));
    c.socketPackets = socketPackets;
    c.windowBytes = windowBytes;
    Sim sim(seed, c);
    if (!Start(sim, 5)) return "the session did not start";
    bool bursting = true;
    std::function<void(int)> burst = [&](int m) {
        if (!bursting) return;
        for (int to = 0; to < 5 && sim.M(m).running; ++to)
            while (to != m && SendOne(sim, m, sim.M(to).Id()) == NetStatus::Ok) {
            }
        sim.At(sim.Now() + c.tickMs, [&burst, m] { burst(m); });
    };
    for (int m = 1; m < 5; ++m) burst(m);
    sim.M(0).framesPerTick = 1 + static_cast<int>(seed % 3);
    sim.RunUntil(sim.Now() + kT / 2);
    sim.Stop(stopped, kT - 100 - sim.BeyondMarginMs());
    sim.RunUntil(sim.Now() + 2 * kT);
    behind = std::max(behind, sim.M(0).UnreadFor());
    bursting = false;
    sim.M(0).framesPerTick = 1 << 30;
    Settle(sim);
    std::string broke = CheckEnd(sim, Fates(sim), {}, kT);
    for (int i = 0; i < 5 && broke.empty(); ++i)
        if (!sim.M(i).InSession()) broke = "machine " + std::to_string(i) + " is out";
    if (broke.empty() && sim.M(0).Listed().size() != 5u) broke = "the host lists too few";
    return broke;
}

// A member stopped while the host reads behind: what it said it took waits unread at the host
// behind the rest, and its last frames before the stop are read only late. Neither counts
// against it.
TEST(Hub, AHostBehindOnItsReadingPutsNoMemberStoppedUnderTheTimeOutOut) {
    Silence quiet;
    std::uint32_t behind = 0;
    for (std::uint32_t seed = 1; seed <= 12; ++seed)
        EXPECT_EQ(StopAmidBursts(seed, 1 + static_cast<int>(seed % 4), 0, 0, behind), "")
            << "seed " << seed;
    std::printf("a host up to %u ms behind on its reading put nobody out\n", behind);
}

// The host itself stopped amid the bursts, its socket full: what the members said meanwhile was
// dropped, and comes only with their next try, which their doubled resend times may put as long
// again after the host runs. That wait is not theirs. Rare: a few seeds in a hundred meet it.
TEST(Hub, AHostStoppedWithItsSocketFullPutsNoMemberOutForWhatItDropped) {
    Silence quiet;
    std::uint32_t behind = 0;
    for (std::uint32_t seed = 1; seed <= 300; ++seed)
        EXPECT_EQ(StopAmidBursts(seed, 0, 4, 0, behind), "") << "seed " << seed;
}

// The links keep only so much in flight, and the rest waits at the sender for the receipts,
// which the host sends only as fast as it reads. A member's word that it took something must not
// wait there behind its own messages: a stop under the time-out then looks like a longer one.
TEST(Hub, AMemberWhoseWordWaitsBehindItsOwnMessagesIsNotPutOut) {
    Silence quiet;
    std::uint32_t behind = 0;
    for (std::uint32_t seed = 1; seed <= 100; ++seed)
        EXPECT_EQ(StopAmidBursts(seed, 1 + static_cast<int>(seed % 4), 0, kCaseWindow, behind), "")
            << "seed " << seed;
    std::printf("a host up to %u ms behind on its reading put nobody out\n", behind);
}

// A machine whose game takes nothing in for three time-outs while the others send to it: its
// queue fills and its rules take no frame in, but its links still hear the others, so it takes
// no one for gone. The host's stall holds the session up and puts no one out; a member's is its
// own: it stays, or the host puts it out for taking nothing in, and it never takes the host's
// place.
TEST(Hub, AMachineWhoseGameStopsReadingTakesNoOneForGone) {
    Silence quiet;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SimConfig c = CaseConfig(0.1 * (seed % 3));
        c.queueMessages = 8;
        Sim sim(seed, c);
        ASSERT_TRUE(Start(sim, 4)) << "seed " << seed;
        const int slow = static_cast<int>(seed % 4);
        sim.M(slow).readPerTick = 0;
        sim.RunUntil(sim.Now() + 3 * kT);
        EXPECT_TRUE(sim.M(slow).core->Holding() || !sim.M(slow).InSession()) << "seed " << seed;
        sim.M(slow).readPerTick = 1 << 30;
        Settle(sim);
        std::vector<Fate> fates = Fates(sim);
        fates[slow].severe = slow != 0;
        EXPECT_EQ(CheckEnd(sim, fates, {}, kT), "") << "seed " << seed;
        for (int i = 0; i < 4; ++i) {
            if (i == slow && slow != 0) continue;
            EXPECT_TRUE(sim.M(i).InSession()) << "seed " << seed << " machine " << i;
        }
        if (slow == 0) {
            EXPECT_EQ(sim.M(0).Listed().size(), 4u) << "seed " << seed;
        }
        const std::vector<std::string>& told = sim.M(slow).notices;
        EXPECT_EQ(std::count(told.begin(), told.end(), "host"), 0) << "seed " << seed;
    }
}

}  // namespace
