#include "Scenario.h"

#include <algorithm>
#include <random>
#include <vector>

#include "SimChecks.h"
#include "SimNet.h"
#include "session/Membership.h"

namespace simnet {

namespace {

constexpr std::uint32_t kT = kScenarioTimeoutMs;
// Around the time-out itself a stop may end either way: the stopped machine's own clock decides.
constexpr std::uint32_t kEdgeMs = 30;
// What the host measures of a way cut, or of a game that reads nothing, carries the network's
// delays too: a quarter of a time-out below it, it may end either way.
constexpr std::uint32_t kWayEdgeMs = kScenarioTimeoutMs / 4;

SimConfig Config(std::mt19937& r) {
    SimConfig c;
    c.linkTimeoutMs = kT;
    c.joinTimeoutMs = 2 * kT;
    const double losses[] = {0, 0, 0.1, 0.2, 0.3};
    c.loss = losses[r() % 5];
    const std::uint32_t delays[] = {5, 30, 80};
    c.maxDelayMs = delays[r() % 3];
    // Up to a heartbeat: what the margin of the rules' time-out allows beside the heartbeats' own.
    const std::uint32_t jitters[] = {0, 0, kT / 8};
    c.jitterMs = jitters[r() % 3];
    return c;
}

std::uint32_t Gone() {
    session::MembershipConfig c;
    c.linkTimeoutMs = kT;
    return session::GoneMs(c);
}

const char* LieName(Lie lie) {
    switch (lie) {
    case Lie::NoTaken: return "never says what it took";
    case Lie::OnlyHost: return "keeps only the host's link";
    case Lie::FalseRemoval: return "says others are out";
    case Lie::Garbage: return "sends garbage";
    case Lie::TakenTooMuch: return "says it took more than it was sent";
    case Lie::FollowClaims: return "claims others' messages it never got when it follows";
    case Lie::NoVoteAnswer: return "answers no vote";
    case Lie::StandbyFlood: return "floods the next in line with standby links";
    case Lie::Replay: return "passes every message on twice as host";
    default: return "stops sending to one member";
    }
}

// A lie the host must find out, once the liar has been in the session a while.
bool FoundOut(Lie lie) {
    return lie == Lie::NoTaken || lie == Lie::FalseRemoval || lie == Lie::Garbage ||
           lie == Lie::TakenTooMuch;
}

class Run {
public:
    Run(std::uint32_t seed, bool keepLog)
        : draw_(seed * 2654435761u + 17), sim_(seed, Config(draw_)) {
        sim_.keepLog = keepLog;
        story_ = "seed " + std::to_string(seed);
    }

    Outcome Go();
    Sim& Simulation() { return sim_; }

private:
    // What the machines are now, as the scenario sees them from outside.
    std::vector<int> Members();
    int HostNow();
    int NextInLine();
    // Whether the members but `lost` could agree on a new host once the host goes: more than
    // half of them, and two at least, with those that cannot vote not counted.
    bool CanAgree(const std::vector<int>& lost);
    // The host is lost at `t`, with `lost`, and the others know it from `base` on: the session
    // may end for all if too few are left. Returns the time by which no machine in a session
    // lists the host any more.
    std::uint64_t HostLost(std::uint64_t t, const std::vector<int>& lost, std::uint64_t base);
    void Severe(int m, std::uint64_t t);
    void AllSevere(std::uint64_t t);
    // No machine lists m from `at` on; a member that its host put out, from `put` on at the host.
    void GoneBy(int m, std::uint64_t at, std::uint64_t put = 0);
    // Host, next in line or another member, at the time of the event.
    int Pick(std::uint32_t which);
    void Event(int e, std::uint64_t t);
    void Note(const std::string& s) { happened_ += "; " + s; }

    std::mt19937 draw_;
    Sim sim_;
    std::vector<Fate> fates_;
    std::vector<std::string> failures_;
    std::vector<std::uint64_t> severeTimes_;
    std::string story_, happened_;
    int machines_ = 0;
    int hostile_ = -1, victim_ = -1, late_ = -1;
    Lie lie_ = Lie::None;
};

std::vector<int> Run::Members() {
    std::vector<int> in;
    for (int i = 0; i < sim_.Count(); ++i) {
        Machine& m = sim_.M(i);
        if (m.Member() && !m.killed && m.InSession()) in.push_back(i);
    }
    return in;
}

int Run::HostNow() {
    for (int i : Members())
        if (sim_.M(i).core->View().isHost) return i;
    return -1;
}

int Run::NextInLine() {
    const int host = HostNow();
    int next = -1;
    for (int i : Members())
        if (i != host && (next < 0 || sim_.M(i).Id() < sim_.M(next).Id())) next = i;
    return next;
}

bool Run::CanAgree(const std::vector<int>& lost) {
    const int host = HostNow();
    // The next in line once the host and those lost with it are gone.
    int next = -1;
    for (int i : Members())
        if (i != host && std::find(lost.begin(), lost.end(), i) == lost.end() &&
            (next < 0 || sim_.M(i).Id() < sim_.M(next).Id()))
            next = i;
    // A hostile one there that answers no vote votes for nobody after it; one that says
    // nothing to a member leaves that member the last to know.
    if (next == hostile_ && victim_ >= 0) {
        fates_[victim_].severe = fates_[victim_].muted = true;
    }
    int electorate = 0, voters = 0;
    for (int i : Members()) {
        if (i == host) continue;
        ++electorate;
        if (std::find(lost.begin(), lost.end(), i) != lost.end()) continue;
        // One that reaches no one but the host, or must be put out soon, or takes the place of
        // its own standby links, or cannot reach the next in line, is not counted on.
        if (i == hostile_ && (lie_ == Lie::OnlyHost || lie_ == Lie::StandbyFlood ||
                              FoundOut(lie_) || (lie_ == Lie::NoVoteAnswer && next == hostile_) ||
                              (lie_ == Lie::None && next == victim_)))
            continue;
        if (i == victim_ && next == hostile_) continue;
        ++voters;
    }
    // One put out a moment ago still counts where the view without it has not come yet.
    for (int i = 0; i < sim_.Count(); ++i) {
        const Machine& m = sim_.M(i);
        if (m.Member() && m.lostAt && !m.InSession() && sim_.Now() < m.lostAt + 3 * kT / 2)
            ++electorate;
    }
    return voters >= 2 && 2 * voters > electorate;
}

std::uint64_t Run::HostLost(std::uint64_t t, const std::vector<int>& lost, std::uint64_t base) {
    // A next in line that answers no vote is passed over a while later.
    int next = -1;
    for (int i : Members())
        if (i != HostNow() && std::find(lost.begin(), lost.end(), i) == lost.end() &&
            (next < 0 || sim_.M(i).Id() < sim_.M(next).Id()))
            next = i;
    if (next == hostile_ && lie_ == Lie::NoVoteAnswer) base += Gone();
    // One lost that never linked to the next in line has half the usual time to follow it.
    if (lie_ == Lie::OnlyHost && std::find(lost.begin(), lost.end(), hostile_) != lost.end())
        base += Gone() / 2;
    // The votes, the promises and the view cross lossy ways three times and a half.
    if (CanAgree(lost)) return base + 3 * kT / 2;
    Note("too few left to agree");
    AllSevere(t);
    // One that floods the next in line looks alive but its vote never stays: the others wait
    // for it as long as they wait at all.
    if (hostile_ >= 0 && lie_ == Lie::StandbyFlood && sim_.M(hostile_).InSession())
        return base + 3 * Gone() + kT / 2;
    return base + Gone() + kT / 2;
}

void Run::Severe(int m, std::uint64_t t) {
    if (m < 0) return;
    fates_[m].severe = true;
    severeTimes_.push_back(t);
}

void Run::AllSevere(std::uint64_t t) {
    for (int i : Members()) Severe(i, t);
}

void Run::GoneBy(int m, std::uint64_t at, std::uint64_t put) {
    sim_.At(at, [this, m] { CheckGoneBy(sim_, m, fates_, failures_); });
    if (put) sim_.At(put, [this, m] { CheckGoneBy(sim_, m, fates_, failures_, true); });
}

int Run::Pick(std::uint32_t which) {
    const std::vector<int> in = Members();
    if (in.empty()) return -1;
    if (which == 0) return HostNow();
    if (which == 1) return NextInLine();
    return in[draw_() % in.size()];
}

Outcome Run::Go() {
    const int n = 2 + static_cast<int>(draw_() % 7);
    machines_ = n;
    story_ += ": " + std::to_string(n) + " machines, loss " + std::to_string(sim_.Config().loss) +
              ", delay up to " + std::to_string(sim_.Config().maxDelayMs) + " ms" +
              (sim_.Config().jitterMs
                   ? ", jitter up to " + std::to_string(sim_.Config().jitterMs) + " ms"
                   : "");
    for (int i = 0; i < n; ++i) {
        sim_.Add();
        fates_.push_back(Fate{});
    }
    // One hostile member, sometimes: it does all an honest one does but its lie.
    if (n >= 3 && draw_() % 3 == 0) {
        const Lie lies[] = {Lie::NoTaken,      Lie::OnlyHost,     Lie::FalseRemoval,
                            Lie::Garbage,      Lie::TakenTooMuch, Lie::FollowClaims,
                            Lie::NoVoteAnswer, Lie::StandbyFlood, Lie::None};
        hostile_ = 1 + static_cast<int>(draw_() % static_cast<std::uint32_t>(n - 1));
        lie_ = lies[draw_() % (sizeof lies / sizeof lies[0])];
        fates_[hostile_].hostile = true;
        fates_[hostile_].mustBeOut = FoundOut(lie_);
        story_ += "; machine " + std::to_string(hostile_) + " " + LieName(lie_);
        sim_.At(0, [this] { sim_.SetLie(hostile_, lie_); });
        if (lie_ == Lie::None) {
            const int v = static_cast<int>(draw_() % static_cast<std::uint32_t>(n));
            if (v != hostile_) {
                // Early: a host it says nothing to has put it out before the troubles begin.
                victim_ = v;
                sim_.At(1000, [this] { sim_.Cut(hostile_, victim_); });
            }
        }
    }
    const int strangers = draw_() % 4 == 0 ? 1 + static_cast<int>(draw_() % 2) : 0;
    for (int s = 0; s < strangers; ++s) {
        sim_.Add(Lie::Stranger);
        fates_.push_back(Fate{true});
    }
    if (strangers) story_ += "; " + std::to_string(strangers) + " strangers";
    // A latecomer, kept for an event that brings it in.
    if (n < 8) {
        late_ = sim_.Add();
        fates_.push_back(Fate{});
    }

    sim_.At(0, [this] { sim_.Host(0); });
    sim_.At(300, [this] { sim_.StartSending(0); });
    for (int i = 1; i < n; ++i) {
        const std::uint64_t at = 100 * static_cast<std::uint64_t>(i) + draw_() % 200;
        sim_.At(at, [this, i] { sim_.Join(i, 0); });
        sim_.At(at + 2500, [this, i] { sim_.StartSending(i); });
        fates_[i].joinedEarly = true;
    }
    fates_[0].joinedEarly = true;

    // The troubles: one at least, each in a slot of its own, long enough to settle.
    const int events = 1 + static_cast<int>(draw_() % 4);
    const std::uint64_t start = 4000, slot = 6 * kT;
    for (int e = 0; e < events; ++e) {
        const std::uint64_t t = start + slot * static_cast<std::uint64_t>(e) + draw_() % 500;
        const int kind = static_cast<int>(draw_() % 13);
        sim_.At(t, [this, kind, t] { Event(kind, t); });
    }
    const std::uint64_t quietFrom = start + slot * static_cast<std::uint64_t>(events);
    sim_.At(quietFrom, [this] {
        for (int i = 0; i < sim_.Count(); ++i) sim_.StopSending(i);
    });
    sim_.RunUntil(quietFrom + 4 * kT);
    // A lying follower is found out once it followed a new host; a liar that took the host's
    // place tells the lie of a member no more.
    if (hostile_ >= 0 && lie_ == Lie::FollowClaims && sim_.M(hostile_).followedNew)
        fates_[hostile_].mustBeOut = true;
    if (hostile_ >= 0) {
        const auto& told = sim_.M(hostile_).notices;
        if (std::find(told.begin(), told.end(), "host") != told.end())
            fates_[hostile_].mustBeOut = false;
    }
    Outcome run;
    run.story = story_ + happened_;
    run.failure = failures_.empty() ? CheckEnd(sim_, fates_, severeTimes_, kT) : failures_[0];
    if (sim_.keepLog)
        for (const std::string& l : sim_.log) run.story += "\n  " + l;
    return run;
}

void Run::Event(int kind, std::uint64_t t) {
    const std::uint64_t gone = Gone();
    const std::uint32_t who = draw_() % 3;  // the host, the next in line, or another
    const int m = Pick(who);
    const int other = Pick(draw_() % 3);
    const std::uint64_t mild = 50 + draw_() % (kT / 2 - 100);
    const std::uint64_t longer = kT / 2 + draw_() % (3 * kT / 2);  // half a time-out to two
    const std::string at = "@" + std::to_string(t) + " ";
    if (m < 0) return Note(at + "nothing: no session");
    const bool host = m == HostNow();
    const std::string name = std::to_string(m) + (host ? " (the host)" : "");
    switch (kind) {
    case 0:
        Note(at + "stops " + name + " for " + std::to_string(mild) + " ms");
        return sim_.Stop(m, mild);
    case 1: {
        Note(at + "stops " + name + " for " + std::to_string(longer) + " ms");
        // What the others hear first again may come late by more than the rules' margin: a stop
        // that much below the time-out may end either way.
        const std::uint64_t below = kEdgeMs + sim_.BeyondMarginMs();
        if (longer + below >= kT) Severe(m, t);
        if (longer > kT + kEdgeMs) {
            // Away longer than the time-out: it must leave when it runs again, if the others
            // did not let it go first.
            fates_[m].mustBeOut = true;
            if (host) GoneBy(m, HostLost(t, {}, t + std::min(longer, gone)));
            else GoneBy(m, t + std::max(longer, gone) + kT, t + std::max(longer, gone) + kT / 2);
        } else if (host && longer + below >= kT) {
            HostLost(t, {}, t);
        }
        return sim_.Stop(m, longer);
    }
    case 2:
        Note(at + "kills " + name);
        fates_[m].mustBeOut = true;
        Severe(m, t);
        if (host) GoneBy(m, HostLost(t, {m}, t + gone));
        else GoneBy(m, t + gone + kT, t + gone + kT / 2);
        return sim_.Kill(m);
    case 3: {
        const int h = HostNow();
        if (host || h < 0) return Note(at + "nothing: kills the host alone");
        Note(at + "kills " + name + " and the host");
        fates_[m].mustBeOut = fates_[h].mustBeOut = true;
        Severe(m, t);
        Severe(h, t);
        const std::uint64_t by = HostLost(t, {m, h}, t + gone);
        GoneBy(m, by);
        GoneBy(h, by);
        sim_.Kill(m);
        return sim_.Kill(h);
    }
    case 4:
        if (m == other || other < 0) return Note(at + "nothing: cuts a machine from itself");
        Note(at + "cuts " + name + " from " + std::to_string(other) + " for " +
             std::to_string(mild) + " ms");
        sim_.Cut(m, other);
        sim_.Cut(other, m);
        return sim_.At(t + mild, [this, m, other] {
            sim_.Heal(m, other);
            sim_.Heal(other, m);
        });
    case 5: {
        if (m == other || other < 0) return Note(at + "nothing: cuts a machine from itself");
        Note(at + "cuts " + name + " from " + std::to_string(other) + " for " +
             std::to_string(longer) + " ms");
        const int h = HostNow();
        if (longer + kWayEdgeMs >= kT && (m == h || other == h)) {
            Severe(m, t);
            Severe(other, t);
        }
        sim_.Cut(m, other);
        sim_.Cut(other, m);
        return sim_.At(t + longer, [this, m, other] {
            sim_.Heal(m, other);
            sim_.Heal(other, m);
        });
    }
    case 6: {
        if (m == other || other < 0) return Note(at + "nothing: cuts a machine from itself");
        const std::uint64_t d = draw_() % 2 ? mild : longer;
        Note(at + "cuts the way from " + name + " to " + std::to_string(other) + " for " +
             std::to_string(d) + " ms");
        const int h = HostNow();
        if (d + kWayEdgeMs >= kT && (m == h || other == h)) {
            Severe(m, t);
            Severe(other, t);
        }
        sim_.Cut(m, other);
        return sim_.At(t + d, [this, m, other] { sim_.Heal(m, other); });
    }
    case 7: {
        const int h = HostNow();
        if (host || h < 0) return Note(at + "nothing: cuts the host from itself");
        Note(at + "cuts " + name + " from the host for good");
        fates_[m].mustBeOut = true;
        Severe(m, t);
        GoneBy(m, t + gone + kT, t + gone + kT / 2);
        sim_.Cut(m, h);
        return sim_.Cut(h, m);
    }
    case 8: {
        // Two groups that cannot reach each other, for a while or for good.
        std::uint32_t group = 0;
        for (int i = 0; i < sim_.Count(); ++i) group |= (draw_() % 2 ? 1u : 0u) << i;
        const bool forGood = draw_() % 3 == 0;
        Note(at + "splits the machines " + std::to_string(group) + " from the others " +
             (forGood ? std::string("for good") : "for " + std::to_string(longer) + " ms"));
        if (forGood || longer + kWayEdgeMs >= kT) AllSevere(t);
        sim_.Partition(group);
        if (!forGood) sim_.At(t + longer, [this, group] { sim_.EndPartition(group); });
        return;
    }
    case 9:
        Note(at + name + " leaves");
        Severe(m, t);
        fates_[m].left = true;
        fates_[m].leftAt = t;
        fates_[m].mustBeOut = true;
        {
            session::MembershipConfig c;
            c.linkTimeoutMs = kT;
            const std::uint64_t wait = session::LeaveWaitMs(c);
            if (host) GoneBy(m, HostLost(t, {m}, t + wait));
            else GoneBy(m, t + wait + kT, t + wait + kT / 2);
        }
        return sim_.Leave(m);
    case 10: {
        const int h = HostNow();
        if (late_ < 0 || sim_.M(late_).joinDone || h < 0) return Note(at + "nothing: no latecomer");
        Note(at + "machine " + std::to_string(late_) + " joins late");
        sim_.Join(late_, h);
        const int l = late_;
        return sim_.At(t + kT, [this, l] { sim_.StartSending(l); });
    }
    case 11: {
        const std::uint64_t d = kT / 4 + draw_() % (7 * kT / 4);
        Note(at + name + " destroys its player for " + std::to_string(d) + " ms");
        sim_.DropPlayer(m);
        return sim_.At(t + d, [this, m] { sim_.AddPlayer(m); });
    }
    case 12:
        Note(at + "the game of " + name + " reads nothing for " + std::to_string(longer) + " ms");
        // Taking nothing in for the time-out and two heartbeats while data waits puts a member
        // out, and it learns it at once. The host counts from when its links show a message got
        // there, which the network's spread may make late.
        if (!host && longer + kWayEdgeMs >= kT) Severe(m, t);
        if (!host && longer >= Gone() + kWayEdgeMs + sim_.SpreadMs()) {
            fates_[m].mustBeOut = true;
            sim_.At(t + 2 * kT, [this, m] { CheckOutBy(sim_, m, failures_); });
        }
        sim_.M(m).readPerTick = 0;
        return sim_.At(t + longer, [this, m] { sim_.M(m).readPerTick = 1 << 30; });
    default: return;
    }
}

}  // namespace

namespace {
const Sim* g_running = nullptr;
}

const Sim* RunningScenario() { return g_running; }

Outcome RunScenario(std::uint32_t seed, bool keepLog) {
    Run run(seed, keepLog);
    if (keepLog) g_running = &run.Simulation();
    Outcome out = run.Go();
    g_running = nullptr;
    return out;
}

}  // namespace simnet
