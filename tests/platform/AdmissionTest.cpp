// Who of the strangers that ask for a link gets a place: a table of strangers' behaviours, each
// played against the admission alone, with no sockets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Admission.h"

namespace {

using plat::Admission;
using plat::NetAddress;

NetAddress At(std::uint32_t host, std::uint16_t port) { return NetAddress{host, port}; }
constexpr std::uint32_t kHonest = 0x0A000001, kFlood = 0x0B000001;

// Places `link` for `from` if admitted; what the verdict was.
Admission::Verdict Come(Admission& a, int link, const NetAddress& from, std::uint32_t rtt,
                        std::uint32_t now) {
    const Admission::Verdict v = a.Attempt(from, now);
    if (!v.admit) return v;
    if (v.pushOut >= 0) a.Ended(v.pushOut, false, now);
    a.Placed(link, from, rtt, now);
    return v;
}

// A stranger's whole life, alone: when (and whether) it answers the handshake and what it does
// then; whether it is let go before it does, and whether its address is marked for it.
struct Life {
    const char* what;
    std::uint32_t rtt;
    int handshakeAt;  // ms after it was placed; -1: never
    int endsAt;       // ms after it was placed that it is admitted or answered; -1: never
    bool answered;    // it asked for a list and was answered, rather than admitted
    bool garbage;     // what it said was refused
    bool letGo;       // let go before it ends, as its time ran out
    bool marked;
};

TEST(Admission, EachStrangerIsLetGoOrMarkedForWhatItDoesAlone) {
    const Life lives[] = {
        {"an honest joiner", 20, 20, 60, false, false, false, false},
        {"a joiner a second away", 1000, 1000, 2500, false, false, false, false},
        {"a joiner behind loss, its handshake sent three times", 300, 1500, 2400, false, false,
         false, false},
        {"one that lists the sessions and goes", 20, 20, 40, true, false, false, false},
        {"one that answers the handshake and says nothing", 20, 20, -1, false, false, true, true},
        {"one that never answers the handshake", 20, -1, -1, false, false, true, true},
        {"one that says what the session refuses", 20, 20, 40, false, true, false, true},
    };
    for (const Life& l : lives) {
        SCOPED_TRACE(l.what);
        Admission a;
        const NetAddress from = At(kHonest, 1000);
        ASSERT_TRUE(Come(a, 5, from, l.rtt, 1000).admit);
        bool letGo = false;
        for (std::uint32_t t = 0; t <= 20000 && a.IsStranger(5); t += 10) {
            const std::uint32_t now = 1000 + t;
            if (l.handshakeAt >= 0 && t == static_cast<std::uint32_t>(l.handshakeAt))
                a.Handshaken(5, now);
            if (l.endsAt >= 0 && t == static_cast<std::uint32_t>(l.endsAt)) {
                if (l.garbage) a.Ended(5, false, now);
                else if (l.answered) a.Ended(5, true, now);
                else a.Admitted(5);
                break;
            }
            const char* why = nullptr;
            if (a.Expired(now, why) == 5) {
                a.Ended(5, false, now);
                letGo = true;
            }
        }
        EXPECT_EQ(letGo, l.letGo);
        EXPECT_FALSE(a.IsStranger(5));
        const Admission::Marks m = a.MarksOf(from, 5000);
        EXPECT_EQ(m.host > 0.5f, l.marked);
        EXPECT_EQ(m.port > 0.5f, l.marked);
    }
}

TEST(Admission, WithNoRoomANewcomerPushesOutOneWhoseTimeIsUpOrOneOfMoreMarks) {
    const std::uint32_t now = 100000;
    plat::AdmissionLimits limits;
    limits.places = 4;
    limits.perHost = 2;
    struct Case {
        const char* what;
        bool due;        // the strangers holding the places have had their time
        int floodMarks;  // marks the flood's addresses earned before
        int newcomerMarks;
        bool sameHost;  // the newcomer shares an address with them
        bool admit;
        int portMarks = 0;  // marks each place's own address and port earned before
    };
    const Case cases[] = {
        {"their time is up", true, 0, 0, false, true},
        {"their time is up, but the newcomer is the more marked", true, 0, 6, false, false},
        {"their addresses were let go more often", false, 5, 0, false, true},
        {"they are fresh and no more marked", false, 1, 1, false, false},
        {"the newcomer is the more marked", false, 1, 6, false, false},
        {"one of its own address whose time is up", true, 0, 0, true, true},
        {"its own address's, fresh and more marked", false, 5, 0, true, false},
        {"its own address's, from ports let go before", false, 0, 0, true, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Admission a(limits);
        // Marks as a flood earns them: strangers of its addresses let go.
        for (int k = 0; k < c.floodMarks; ++k)
            for (std::uint32_t h = 0; h < 2; ++h) {
                a.Placed(60, At(kFlood + h, static_cast<std::uint16_t>(2000 + k)), 10, 0);
                a.Ended(60, false, now - 100);
            }
        const std::uint32_t newcomerHost = c.sameHost ? kFlood : kHonest;
        for (int k = 0; k < c.newcomerMarks; ++k) {
            a.Placed(60, At(newcomerHost, static_cast<std::uint16_t>(3000 + k)), 10, 0);
            a.Ended(60, false, now - 100);
        }
        for (int k = 0; k < c.portMarks; ++k)
            for (int i = 0; i < 4; ++i) {
                a.Placed(60,
                         At(kFlood + static_cast<std::uint32_t>(i % 2),
                            static_cast<std::uint16_t>(4000 + i)),
                         10, 0);
                a.Ended(60, false, now - 100);
            }
        // Two from each of two flood addresses hold the four places.
        const std::uint32_t placedAt = c.due ? now - 2000 : now - 10;
        for (int i = 0; i < 4; ++i)
            a.Placed(i,
                     At(kFlood + static_cast<std::uint32_t>(i % 2),
                        static_cast<std::uint16_t>(4000 + i)),
                     10, placedAt);
        for (int i = 0; i < 4; ++i) a.Handshaken(i, placedAt + 5);
        const Admission::Verdict v = a.Attempt(At(newcomerHost, 5000), now);
        EXPECT_EQ(v.admit, c.admit) << v.why;
        if (v.admit) {
            ASSERT_GE(v.pushOut, 0);
            EXPECT_LT(v.pushOut, 4);
            if (c.sameHost) {
                EXPECT_EQ(v.pushOut % 2, 0) << "one of its own address";
            }
        }
    }
}

TEST(Admission, AFloodEarnsMarksAndCanNeitherKeepOutNorPushOutAHonestNewcomer) {
    // A flood from two addresses fills every place as fast as places come free, each stranger
    // answering its handshake and saying nothing; an honest newcomer comes every half second and
    // asks for its join 40 ms later.
    Admission a;
    std::uint32_t now = 1;
    int admitted = 0, tries = 0;
    struct Newcomer {
        int link;
        std::uint32_t asks;
    };
    std::vector<Newcomer> honest;
    std::uint16_t port = 1;
    const auto freeLink = [&] {
        for (int i = 0; i < Admission::kLinks; ++i)
            if (!a.IsStranger(i)) return i;
        return -1;
    };
    for (int round = 0; round < 4000; ++round, now += 2) {
        const char* why = nullptr;
        for (int i; (i = a.Expired(now, why)) >= 0;) a.Ended(i, false, now);
        // Two flood attempts every two milliseconds: a thousand a second.
        for (int f = 0; f < 2; ++f) {
            const NetAddress from = At(kFlood + static_cast<std::uint32_t>(f), port++);
            const Admission::Verdict v = a.Attempt(from, now);
            if (!v.admit) continue;
            if (v.pushOut >= 0) {
                for (const Newcomer& h : honest)
                    ASSERT_NE(h.link, v.pushOut) << "the flood pushed out a newcomer";
                a.Ended(v.pushOut, false, now);
            }
            const int link = v.pushOut >= 0 ? v.pushOut : freeLink();
            if (link < 0) continue;
            a.Placed(link, from, 1, now);
            a.Handshaken(link, now);
        }
        if (round % 250 == 0 && round > 1000) {
            ++tries;
            const NetAddress from = At(kHonest, port++);
            const Admission::Verdict v = a.Attempt(from, now);
            if (v.admit) {
                if (v.pushOut >= 0) a.Ended(v.pushOut, false, now);
                const int link = v.pushOut >= 0 ? v.pushOut : freeLink();
                ASSERT_GE(link, 0);
                a.Placed(link, from, 20, now);
                a.Handshaken(link, now + 20);
                honest.push_back({link, now + 40});
            }
        }
        for (std::size_t h = 0; h < honest.size();) {
            if (honest[h].asks > now) {
                ++h;
                continue;
            }
            ASSERT_TRUE(a.IsStranger(honest[h].link));
            a.Admitted(honest[h].link);
            ++admitted;
            honest.erase(honest.begin() + static_cast<std::ptrdiff_t>(h));
        }
    }
    EXPECT_GT(tries, 10);
    EXPECT_EQ(admitted + static_cast<int>(honest.size()), tries);
    EXPECT_GT(a.MarksOf(At(kFlood, 0), now).host, 20.0f);
    EXPECT_LT(a.MarksOf(At(kHonest, 0), now).host, 0.5f);
}

// Strangers from 48 addresses that send their tokens back ten seconds late fill every place:
// late is slow, not owed more time, so a newcomer gets a place once a few seconds went by, not
// forty.
TEST(Admission, AStrangerThatAnswersLateBuysNoLongerDeadline) {
    Admission a;
    for (int i = 0; i < 32; ++i)
        a.Placed(i, At(kFlood + static_cast<std::uint32_t>(i % 48), 2000), 9900, 0);
    EXPECT_FALSE(a.Attempt(At(kHonest, 5000), 1000).admit);
    const Admission::Verdict v = a.Attempt(At(kHonest, 5000), 5000);
    EXPECT_TRUE(v.admit);
    EXPECT_GE(v.pushOut, 0);
}

TEST(Admission, OneAttemptAtATimePerAddressAndPortAndTokensAnsweredAFewTimesASecond) {
    Admission a;
    const NetAddress from = At(kHonest, 77);
    ASSERT_TRUE(Come(a, 0, from, 10, 100).admit);
    EXPECT_FALSE(a.Attempt(from, 110).admit);
    EXPECT_TRUE(a.Attempt(At(kHonest, 78), 110).admit);
    // A source is answered again only after a while; another source at once.
    EXPECT_TRUE(a.Answer(from, 1000));
    EXPECT_FALSE(a.Answer(from, 1020));
    EXPECT_TRUE(a.Answer(At(kHonest, 78), 1020));
    EXPECT_TRUE(a.Answer(from, 1060));
}

TEST(Admission, ATimeThisSideDidNotRunIsNotAStrangersTime) {
    Admission a;
    ASSERT_TRUE(Come(a, 3, At(kHonest, 9), 10, 1000).admit);
    a.Forgive(60000);
    const char* why = nullptr;
    EXPECT_EQ(a.Expired(1000 + 60000 + 100, why), -1);
    EXPECT_EQ(a.Expired(1000 + 60000 + 10000, why), 3);
}

}  // namespace
