// Reliable, ordered links between the machines of a session: the layer under the session
// transport. Two implementations: ENet over UDP, and an in-process network for tests.
// Every call of one NetLinks object comes from one thread (the transport's own).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace plat {

struct NetAddress {
    std::uint32_t host = 0;  // IPv4, host byte order (127.0.0.1 is 0x7F000001)
    std::uint16_t port = 0;
};

constexpr std::uint32_t kLoopbackHost = 0x7F000001;
constexpr std::uint32_t kAnyHost = 0;

inline bool operator==(const NetAddress& a, const NetAddress& b) {
    return a.host == b.host && a.port == b.port;
}
inline bool IsLoopback(const NetAddress& a) { return (a.host >> 24) == 127; }

// Numeric IPv4 ("a.b.c.d", optionally ":port") or "localhost"; an empty text is 127.0.0.1.
// No name is looked up. False on anything else.
bool ParseNetAddress(const char* text, std::uint16_t defaultPort, NetAddress& out);
// "a.b.c.d:port" into `out` (at least 22 bytes).
void FormatNetAddress(const NetAddress& address, char* out, std::size_t size);

enum class LinkEventType : std::uint8_t {
    Connected,     // a link we opened is up, or another machine opened one to us
    Disconnected,  // the link is gone: closed by the other side, timed out or refused
    Received,      // a packet arrived on the link
    Failed,        // the endpoint itself cannot go on
};

// Why a link went, as far as this side knows.
enum class LinkClose : std::uint8_t {
    Lost,     // no answer within the link's time-out, or closed without a word
    Left,     // the other side closed it after what it sent (Disconnect)
    Removed,  // the other side cut it and says this machine is out of its session (Remove)
    Refused,  // the other side would not have it (Drop), or it was a stranger's and timed out
};

struct LinkEvent {
    LinkEventType type = LinkEventType::Failed;
    int link = -1;
    const std::uint8_t* data = nullptr;  // valid until the next Poll
    std::uint32_t size = 0;
    bool reliable = false;
    std::uint8_t channel = 0;
    LinkClose close = LinkClose::Lost;  // Disconnected only
};

// A link that another machine opened is a stranger's until Admit: strangers' links are bounded
// in number, per address and in time, apart from the session's own, so that connection attempts
// from outside never take the room of the session's machines (Admission.h). Over a real network
// a stranger gets a link at all only from an address it proves it receives at.
class NetLinks {
public:
    static constexpr int kMaxLinks = 64;
    // How long a stranger's link lives at most, unless its round trips ask for longer.
    static constexpr std::uint32_t kStrangerMs = 3000;
    // Larger packets are refused on sending and never reassembled on receiving.
    static constexpr std::uint32_t kMaxPacket = 65536;

    virtual ~NetLinks() = default;

    // Binds the endpoint; port 0 picks a free one. False when the address cannot be bound.
    virtual bool Open(const NetAddress& bind) = 0;
    virtual NetAddress Bound() const = 0;
    // Starts a link; its Connected or Disconnected event follows. -1 when no link is free.
    virtual int Connect(const NetAddress& to) = 0;
    virtual bool Send(int link, const std::uint8_t* data, std::uint32_t size, bool reliable,
                      std::uint8_t channel) = 0;
    // Closes the link after what was sent on it (the other side sees Left); no further event
    // comes for it.
    virtual void Disconnect(int link) = 0;
    // Closes the link at once (the other side sees Refused, if it hears); no further event.
    virtual void Drop(int link) = 0;
    // Closes the link at once, discarding what was queued on it, with a notice the other side
    // surely gets (it sees Removed); no further event comes for it.
    virtual void Remove(int link) { Drop(link); }
    // The link belongs to the session now: the bounds on strangers' links no longer apply.
    virtual void Admit(int) {}
    virtual NetAddress PeerAddress(int link) const = 0;
    // A link on which nothing arrives for this long is reported Disconnected (Lost), and not
    // before; a link opened by Connect that is not up within this long, likewise. What arrives
    // counts, whether or not it was taken by Poll yet. The session's rules judge a link's
    // silence (and forgive their own machine's stops) long before: this is their backstop.
    virtual void SetTimeout(int link, std::uint32_t ms) = 0;
    // How long nothing has arrived on the link, in milliseconds, a gap in this side's own
    // serving included; UINT32_MAX for a link that is gone, and where the links cannot tell
    // (in-process links, which carry no traffic of their own).
    virtual std::uint32_t SilentFor(int) const { return UINT32_MAX; }
    // How long the oldest datagram that arrived and waits unread has waited: how far behind
    // its reading this side is. 0 when nothing waits, and where the links cannot tell.
    virtual std::uint32_t UnreadFor() const { return 0; }
    // How many bytes the link keeps on the way till their receipts come back; what is sent
    // beyond that waits in its queue. UINT32_MAX where it keeps no such bound.
    virtual std::uint32_t Window(int) const { return UINT32_MAX; }
    // A mark of what was sent on the link so far (reliably, on the session's channel 0), and
    // whether everything sent up to a mark has reached the other side: its receipts came back.
    virtual std::uint64_t SendMark(int) const { return 0; }
    virtual bool Delivered(int, std::uint64_t) const { return true; }
    // Something came back from the other side of a link Connect opened, before it is up or
    // since: a machine is there, whether or not it has room for the link yet.
    virtual bool Answered(int) const { return true; }
    // The other side of a link Connect opened said it has no room for a newcomer now: too many
    // strangers ask at once. It goes on trying.
    virtual bool Full(int) const { return false; }
    // No link is left, not even one closing.
    virtual bool Idle() const { return true; }
    // Waits up to `timeoutMs` for one event.
    virtual bool Poll(LinkEvent& out, std::uint32_t timeoutMs) = 0;
    // Keeps the links going without taking an event, waiting up to `timeoutMs`: what arrives is
    // acknowledged and waits for Poll, what was sent goes out, silent links are cut.
    virtual void Service(std::uint32_t timeoutMs) = 0;
    // Pushes out what was queued for sending.
    virtual void Flush() = 0;
};

using NetLinksFactory = std::unique_ptr<NetLinks> (*)();

std::unique_ptr<NetLinks> NewEnetLinks();
std::unique_ptr<NetLinks> NewLoopLinks();

// In-process network, for tests: the endpoint bound at `port` fails at once, as a machine that
// is switched off; its links are reported Disconnected at the other ends.
bool SeverLoopEndpoint(std::uint16_t port);

}  // namespace plat
