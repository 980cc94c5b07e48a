// Who of the strangers that ask for a link gets a place, who is let go, and whose address is
// marked for it. No sockets and no clock: the links tell it what happens and ask it what to do.
//
// An attempt reaches it only once it came back with the token sent to its address, so its
// address receives. A stranger is then let go when it does not answer the handshake, or does not
// ask for what the session answers (a join, a list of the sessions), within a few of its own
// round trips, measured by the token and counted up to a second; when nobody needs its place it
// may take longer, up to its whole time. What it is let go for marks its address and its
// address and port; marks fade. With no room, a newcomer pushes out a stranger whose time is up,
// the most marked first, unless the newcomer is the more marked; else one with a mark more than
// its own (of its address, or, among those of its own address, of its address and port): a flood
// earns marks as fast as it comes, and can then neither keep out nor push out a newcomer with
// fewer. A stranger the session answered and closed is no longer a stranger: a closing link
// never takes a place.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/NetLinks.h"

namespace plat {

struct AdmissionLimits {
    int places = 32;  // strangers' links at once
    int perHost = 4;  // of them from one IP address; one at a time from one address and port
    // What a stranger has beyond a few of its round trips: to answer the handshake, and then to
    // ask. Its whole time, unless its round trips ask for more.
    std::uint32_t handshakeMs = 500, askMs = 500;
    std::uint32_t lifetimeMs = NetLinks::kStrangerMs;
};

class Admission {
public:
    static constexpr int kLinks = NetLinks::kMaxLinks;
    // A stranger's first guess of the round trip, before its token came back.
    static constexpr std::uint32_t kUnknownRttMs = 100;

    explicit Admission(const AdmissionLimits& limits = {});

    // Whether an attempt without a token from `from` is answered with one now: not when one was
    // sent there lately, so a source that never comes back is answered a few times a second,
    // however often it sends.
    bool Answer(const NetAddress& from, std::uint32_t now);

    // An attempt that came back with a good token `rtt` after it was made: whether it gets a
    // place, and which stranger it pushes out to get one (-1: none). One that came back later
    // than a round trip a deadline counts for is slow: it may take a free place, and push out
    // nobody.
    struct Verdict {
        bool admit = false;
        int pushOut = -1;
        const char* why = "";  // of the push-out, or of the refusal
    };
    Verdict Attempt(const NetAddress& from, std::uint32_t now, std::uint32_t rtt = 0) const;
    // The attempt got link `link`; its token came back `rtt` after it was made.
    void Placed(int link, const NetAddress& from, std::uint32_t rtt, std::uint32_t now);
    // The stranger answered the handshake.
    void Handshaken(int link, std::uint32_t now);
    // The session took the link as its own: no longer a stranger's.
    void Admitted(int link);
    // The stranger's link ended: the session answered it and closed it (`answered`), or it was
    // refused, let go or went by itself, which marks its address.
    void Ended(int link, bool answered, std::uint32_t now);
    // A stranger whose whole time is up, to let go, or -1.
    int Expired(std::uint32_t now, const char*& why) const;
    // This side did not serve its links for `gap`: no stranger's time ran meanwhile.
    void Forgive(std::uint32_t gap);
    bool IsStranger(int link) const { return link >= 0 && link < kLinks && places_[link].used; }
    int Strangers() const;

    // How often strangers from an address, and from that address and port, were let go of late.
    struct Marks {
        float host = 0, port = 0;
    };
    Marks MarksOf(const NetAddress& a, std::uint32_t now) const;

private:
    struct Place {
        bool used = false;
        NetAddress from;
        std::uint32_t rtt = kUnknownRttMs;
        std::uint32_t since = 0;       // placed
        std::uint32_t handshaken = 0;  // 0: not yet
        bool answeredHandshake = false;
    };
    struct Counted {
        std::uint32_t host = 0;
        std::uint16_t port = 0;
        bool used = false;
        float count = 0;
        std::uint32_t at = 0;
    };
    struct Answered {
        std::uint32_t host = 0;
        std::uint16_t port = 0;
        std::uint32_t at = 0;
    };
    static constexpr int kCountedHosts = 256;
    static constexpr int kCountedPorts = 1024;
    static constexpr int kAnsweredSlots = 1024;

    // When the stranger of `p` may be pushed out: a few of its round trips after it came, or
    // after it answered the handshake.
    std::uint32_t Due(const Place& p) const;
    // When it is let go whether or not its place is needed.
    std::uint32_t Lifetime(const Place& p) const;
    void Mark(const NetAddress& a, std::uint32_t now);
    static float Count(Counted* table, int size, std::uint32_t host, std::uint16_t port,
                       bool byHost, std::uint32_t now, float add);
    float CountOf(const Counted* table, int size, std::uint32_t host, std::uint16_t port,
                  bool byHost, std::uint32_t now) const;

    AdmissionLimits limits_;
    Place places_[kLinks];
    Counted hosts_[kCountedHosts];
    Counted ports_[kCountedPorts];
    Answered answered_[kAnsweredSlots];
};

// A hash of an address and port for the tables of the links: addresses of one network differ in
// their last bytes, so every bit is mixed in.
std::uint32_t MixAddress(std::uint32_t host, std::uint16_t port);

// ENet links whose strangers get `limits`: the tests' and the fuzz targets' smaller ones.
std::unique_ptr<NetLinks> NewEnetLinks(const AdmissionLimits& limits);

}  // namespace plat
