#include "platform/Admission.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

// Marks fade, halving every this long.
constexpr float kMarkHalfLifeMs = 30000.0f;
// How many neighbouring slots of the marks' tables a look-up tries.
constexpr std::uint32_t kProbes = 8;
// A source is answered with a token at most this often.
constexpr std::uint32_t kAnswerEveryMs = 50;
constexpr std::uint32_t kRoundTrips = 4;
// A token is taken for ten seconds at most: no round trip is longer.
constexpr std::uint32_t kMaxRttMs = 10000;
// The most a stranger's round trip counts for in its deadlines: one that answers later is slow,
// not owed more time (a token held back nine seconds would buy a place for forty), and an honest
// joiner a second away still has four round trips and more for each step.
constexpr std::uint32_t kDeadlineRttMs = 1000;

bool Before(std::uint32_t a, std::uint32_t b) { return static_cast<std::int32_t>(a - b) < 0; }
bool NotBefore(std::uint32_t now, std::uint32_t t) { return !Before(now, t); }

}  // namespace

std::uint32_t MixAddress(std::uint32_t host, std::uint16_t port) {
    std::uint32_t h = host ^ (std::uint32_t{port} << 16 | port);
    h = (h ^ (h >> 16)) * 0x85EBCA6Bu;
    h = (h ^ (h >> 13)) * 0xC2B2AE35u;
    return h ^ (h >> 16);
}

Admission::Admission(const AdmissionLimits& limits) : limits_(limits) {
    limits_.places = std::clamp(limits_.places, 1, kLinks);
    limits_.perHost = std::clamp(limits_.perHost, 1, limits_.places);
}

bool Admission::Answer(const NetAddress& from, std::uint32_t now) {
    Answered& a = answered_[MixAddress(from.host, from.port) % kAnsweredSlots];
    if (a.host == from.host && a.port == from.port && a.at && Before(now, a.at + kAnswerEveryMs))
        return false;
    // A slot another source took over only means one answer more.
    a = Answered{from.host, from.port, now ? now : 1};
    return true;
}

std::uint32_t Admission::Due(const Place& p) const {
    const std::uint32_t trips = kRoundTrips * p.rtt;
    return p.answeredHandshake ? p.handshaken + trips + limits_.askMs
                               : p.since + trips + limits_.handshakeMs;
}

std::uint32_t Admission::Lifetime(const Place& p) const {
    // Twice what its two steps may take, when that is more.
    return p.since + std::max(limits_.lifetimeMs,
                              2 * (2 * kRoundTrips * p.rtt + limits_.handshakeMs + limits_.askMs));
}

int Admission::Strangers() const {
    int n = 0;
    for (const Place& p : places_) n += p.used ? 1 : 0;
    return n;
}

Admission::Verdict Admission::Attempt(const NetAddress& from, std::uint32_t now,
                                      std::uint32_t rtt) const {
    Verdict v;
    int used = 0, fromHost = 0;
    for (const Place& p : places_) {
        if (!p.used) continue;
        if (p.from == from) {
            v.why = "one attempt at a time from an address and port";
            return v;
        }
        ++used;
        fromHost += p.from.host == from.host ? 1 : 0;
    }
    const bool perHost = fromHost >= limits_.perHost;
    if (!perHost && used < limits_.places) {
        v.admit = true;
        return v;
    }
    if (rtt > kDeadlineRttMs) {
        v.why = perHost ? "too many from one address, and its answer came late"
                        : "too many strangers at once, and its answer came late";
        return v;
    }
    // No room: one whose time is up goes first, the most marked of them; else one with a mark
    // more at least than the newcomer: of its address, or of its address and port. Among those
    // of the newcomer's own address only the port's marks count: machines behind one address
    // push out each other's greetings only where one was let go before from the same port, as
    // a flood's sockets are, over and over.
    const Marks mine = MarksOf(from, now);
    int due = -1, marked = -1;
    float dueMarks = -1, worstBy = 0;
    std::uint32_t dueSince = 0;
    for (int i = 0; i < kLinks; ++i) {
        const Place& p = places_[i];
        if (!p.used || (perHost && p.from.host != from.host)) continue;
        const Marks theirs = MarksOf(p.from, now);
        const float most = std::max(theirs.host, theirs.port);
        // Whose time is up gives way to any newcomer but one more marked by a whole mark: a
        // flood's newcomers do not push out an honest machine that is slow to answer.
        const bool sameHost = p.from.host == from.host;
        const float theirWeight = sameHost ? theirs.port : most;
        const float myWeight = sameHost ? mine.port : std::max(mine.host, mine.port);
        if (NotBefore(now, Due(p)) && myWeight < theirWeight + 1.0f &&
            (most > dueMarks || (most == dueMarks && Before(p.since, dueSince)))) {
            due = i;
            dueMarks = most;
            dueSince = p.since;
        }
        const float by = sameHost ? theirs.port - mine.port
                                  : std::max(theirs.port - mine.port, theirs.host - mine.host);
        if (by >= 1.0f && by > worstBy) {
            worstBy = by;
            marked = i;
        }
    }
    if (due >= 0) {
        v.admit = true;
        v.pushOut = due;
        v.why = perHost ? "too many from one address; its time was up"
                        : "too many strangers at once; its time was up";
    } else if (marked >= 0) {
        v.admit = true;
        v.pushOut = marked;
        v.why = perHost ? "too many from one address; its port was let go more often"
                        : "too many strangers at once; its address was let go more often";
    } else {
        v.why = perHost ? "too many from one address" : "too many strangers at once";
    }
    return v;
}

void Admission::Placed(int link, const NetAddress& from, std::uint32_t rtt, std::uint32_t now) {
    if (link < 0 || link >= kLinks) return;
    Place& p = places_[link];
    p = Place{};
    p.used = true;
    p.from = from;
    p.rtt = std::clamp<std::uint32_t>(rtt, 1, kDeadlineRttMs);
    p.since = now;
}

void Admission::Handshaken(int link, std::uint32_t now) {
    if (!IsStranger(link)) return;
    places_[link].answeredHandshake = true;
    places_[link].handshaken = now;
}

void Admission::Admitted(int link) {
    if (IsStranger(link)) places_[link] = Place{};
}

void Admission::Ended(int link, bool answered, std::uint32_t now) {
    if (!IsStranger(link)) return;
    if (!answered) Mark(places_[link].from, now);
    places_[link] = Place{};
}

int Admission::Expired(std::uint32_t now, const char*& why) const {
    for (int i = 0; i < kLinks; ++i) {
        const Place& p = places_[i];
        if (!p.used || Before(now, Lifetime(p))) continue;
        why = p.answeredHandshake ? "nothing asked within its time"
                                  : "no answer to the handshake within its time";
        return i;
    }
    return -1;
}

void Admission::Forgive(std::uint32_t gap) {
    for (Place& p : places_) {
        if (!p.used) continue;
        p.since += gap;
        if (p.answeredHandshake) p.handshaken += gap;
    }
}

// The count kept for `host` (and `port`, unless `byHost`) in `table`, faded to `now`, after
// adding `add`; a full neighbourhood gives up its smallest count.
float Admission::Count(Counted* table, int size, std::uint32_t host, std::uint16_t port,
                       bool byHost, std::uint32_t now, float add) {
    const std::uint16_t key = byHost ? 0 : port;
    const std::uint32_t hash = MixAddress(host, key);
    Counted* found = nullptr;
    Counted* empty = nullptr;
    Counted* smallest = nullptr;
    for (std::uint32_t i = 0; i < kProbes && !found; ++i) {
        Counted& c = table[(hash + i) % static_cast<std::uint32_t>(size)];
        if (c.used && c.host == host && c.port == key) found = &c;
        else if (!c.used) empty = empty ? empty : &c;
        else if (!smallest || c.count < smallest->count) smallest = &c;
    }
    if (!found) {
        found = empty ? empty : smallest;
        *found = Counted{host, key, true, 0, now};
    }
    const float elapsed = static_cast<float>(now - found->at);
    found->count = found->count * std::exp2(-elapsed / kMarkHalfLifeMs) + add;
    found->at = now;
    return found->count;
}

float Admission::CountOf(const Counted* table, int size, std::uint32_t host, std::uint16_t port,
                         bool byHost, std::uint32_t now) const {
    const std::uint16_t key = byHost ? 0 : port;
    const std::uint32_t hash = MixAddress(host, key);
    for (std::uint32_t i = 0; i < kProbes; ++i) {
        const Counted& c = table[(hash + i) % static_cast<std::uint32_t>(size)];
        if (c.used && c.host == host && c.port == key)
            return c.count * std::exp2(-static_cast<float>(now - c.at) / kMarkHalfLifeMs);
    }
    return 0;
}

void Admission::Mark(const NetAddress& a, std::uint32_t now) {
    Count(hosts_, kCountedHosts, a.host, 0, true, now, 1);
    Count(ports_, kCountedPorts, a.host, a.port, false, now, 1);
}

Admission::Marks Admission::MarksOf(const NetAddress& a, std::uint32_t now) const {
    return {CountOf(hosts_, kCountedHosts, a.host, 0, true, now),
            CountOf(ports_, kCountedPorts, a.host, a.port, false, now)};
}

}  // namespace plat
