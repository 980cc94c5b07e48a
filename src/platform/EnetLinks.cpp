// Links over ENet: one ENet host per endpoint, one peer per link, the peer's index the link id.
//
// Every machine turns ENet's packet checksum on, so a corrupted or forged datagram is discarded
// before ENet reads it. Connection attempts are screened before ENet sees them: an attempt must
// first prove it can receive at its source address, by coming back with a token sent there
// (NetToken.h), so a flood from addresses that never answer costs nothing and takes no peer.
// Then a stranger's half-open link takes one of a few peers kept for strangers, one at a time
// per address and port, and lives a few seconds at most, so that a flood of attempts never takes
// the room of the session's own links.
//
// A link lives as long as datagrams arrive on it, whether or not the caller takes what they
// bring: ENet is served (acknowledgements, pings, resends) even while nothing is taken from it.
#include <arpa/inet.h>
#include <enet/enet.h>
#include <enet/time.h>

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <mutex>
#include <random>

#include "platform/NetLinks.h"
#include "platform/NetToken.h"

// The connect command written here and the peer fields read here are those of this version.
#if ENET_VERSION != ENET_VERSION_CREATE(1, 3, 17)
#error "EnetLinks.cpp works on the internals of ENet 1.3.17: build against that version"
#endif

namespace plat {

namespace {

std::once_flag g_enetOnce;
bool g_enetReady = false;

void StartEnet() {
    std::call_once(g_enetOnce, [] {
        g_enetReady = enet_initialize() == 0;
        if (g_enetReady) std::atexit(enet_deinitialize);
        else std::fprintf(stderr, "ENet cannot start\n");
    });
}

ENetAddress ToEnet(const NetAddress& a) {
    ENetAddress e{};
    e.host = htonl(a.host);
    e.port = a.port;
    return e;
}

NetAddress FromEnet(const ENetAddress& e) {
    NetAddress a;
    a.host = ntohl(e.host);
    a.port = e.port;
    return a;
}

// Two channels: the session uses channel 0 only; the second exists so that a packet on any
// other channel can be sent and refused.
constexpr std::size_t kChannels = 2;

// What a closing side says in ENet's disconnect, so the other side knows why its link went.
enum : enet_uint32 { kSaysNothing = 0, kSaysLeft = 1, kSaysRemoved = 2, kSaysRefused = 3 };

LinkClose CloseOf(enet_uint32 said) {
    switch (said) {
    case kSaysLeft: return LinkClose::Left;
    case kSaysRemoved: return LinkClose::Removed;
    case kSaysRefused: return LinkClose::Refused;
    default: return LinkClose::Lost;
    }
}

// A link we closed is let go after this long, answered or not.
constexpr enet_uint32 kClosingMs = 3000;
// An honest stranger answers the handshake within a round trip and says what it wants at once.
// One that has not answered the handshake within kHandshakeMs, or said nothing within
// kStrangerMinMs of it, is let go; so is one pushed out by a newcomer, and either way, unless it
// spoke, its address (and its address and port) gets a mark. With no room, a newcomer pushes out
// the stranger whose address has the most marks beyond its own, else one whose time is up, else
// one picked at random among those of other addresses, with no fewer marks, that have not
// answered their handshake: a flood of attempts that prove their address and then stay silent
// earns marks at the rate it comes, and from then on cannot push out a newcomer of fewer marks,
// nor keep one out.
constexpr enet_uint32 kHandshakeMs = 250;
constexpr enet_uint32 kStrangerMinMs = 500;
// Marks fade, halving every this long.
constexpr float kMarkHalfLifeMs = 30000.0f;
constexpr enet_uint32 kSweepMs = 20;
// A handshake's first guess of the round trip, instead of ENet's 500 ms: a lost datagram of it
// is sent again soon, which matters most when the other side is flooded. Measured from then on.
constexpr enet_uint32 kHandshakeRttMs = 100;
// ENet doubles a lost packet's resend interval without bound, so after a pause of seconds its
// next try could come long after the other side is back. The interval is kept to this part of
// the link's time-out (and at most kResendCapMs), so what was lost goes again soon after.
constexpr std::uint32_t kResendCapShare = 8;
constexpr std::uint32_t kResendCapMs = 1000;
// A gap in this side's own serving longer than this part of a link's time-out (the process was
// stopped, or swapped out) is not counted against the link: it is given its whole time-out again.
constexpr std::uint32_t kOwnGapShare = 4;
constexpr std::uint32_t kMinTimeoutMs = 100;
// What ENet keeps for one peer that the caller has not taken yet; the session bounds what its
// machines send each other far below this, so only a peer that ignores that bound reaches it.
constexpr std::size_t kMaxWaiting = 4u << 20;
// An attempt without a token is answered with this: a datagram no ENet side reads (its peer id
// is past any host's peers), the magic, the attempt's connect id and the token. The attempt
// then comes again with the magic and the token after it.
constexpr std::uint8_t kTokenMagic[4] = {0x0F, 0xFE, 'L', 'k'};
constexpr std::size_t kTokenAnswerSize = 4 + 4 + 8;
constexpr std::size_t kTokenTrailerSize = 4 + 8;

class EnetLinks;
thread_local EnetLinks* t_serving = nullptr;  // the endpoint whose host ENet is serving

// A hash of an address and port for the tables below. Addresses of one network differ in their
// last bytes, the high ones of `host` in network order: every bit is mixed in.
std::uint32_t Mix(enet_uint32 host, enet_uint16 port) {
    std::uint32_t h = host ^ (std::uint32_t{port} << 16 | port);
    h = (h ^ (h >> 16)) * 0x85EBCA6Bu;
    h = (h ^ (h >> 13)) * 0xC2B2AE35u;
    return h ^ (h >> 16);
}

class EnetLinks final : public NetLinks {
public:
    ~EnetLinks() override {
        ReleaseHeld();
        if (host_) enet_host_destroy(host_);
    }

    bool Open(const NetAddress& bind) override {
        StartEnet();
        if (!g_enetReady || host_) return false;
        ENetAddress address = ToEnet(bind);
        host_ = enet_host_create(&address, kMaxLinks, kChannels, 0, 0);
        if (!host_) return false;
        host_->maximumPacketSize = kMaxPacket;
        host_->maximumWaitingData = kMaxWaiting;
        host_->checksum = enet_crc32;
        host_->intercept = &EnetLinks::Intercept;
        // ENet seeds its connection ids with the host's address and the time in seconds. Made
        // on a thread, whose heap sits on a 64 MB boundary, that address leaves a few bits to
        // chance: two machines started in the same second now and then drew the same ids, and
        // the other side took a new link (a host telling a joiner it is out) for a repeat of
        // the link it held, and dropped it.
        host_->randomSeed = static_cast<enet_uint32>(std::random_device{}());
        // A backstop under the screening below, which keeps strangers to fewer than this.
        host_->duplicatePeers = kMaxLinks - kMaxStrangers + kStrangersPerHost;
        return true;
    }

    NetAddress Bound() const override { return host_ ? FromEnet(host_->address) : NetAddress{}; }

    int Connect(const NetAddress& to) override {
        if (!host_) return -1;
        ENetAddress address = ToEnet(to);
        ENetPeer* peer = enet_host_connect(host_, &address, kChannels, 0);
        if (!peer) return -1;
        peer->roundTripTime = kHandshakeRttMs;
        const int link = static_cast<int>(peer - host_->peers);
        info_[link] = Info{};
        info_[link].ours = true;
        info_[link].since = enet_time_get();
        return link;
    }

    bool Send(int link, const std::uint8_t* data, std::uint32_t size, bool reliable,
              std::uint8_t channel) override {
        ENetPeer* peer = Peer(link);
        if (!peer || peer->state != ENET_PEER_STATE_CONNECTED || info_[link].closing) return false;
        if (size > kMaxPacket || channel >= kChannels) return false;
        ENetPacket* packet =
            enet_packet_create(data, size, reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        if (!packet) return false;
        if (enet_peer_send(peer, channel, packet) < 0) {
            enet_packet_destroy(packet);
            return false;
        }
        return true;
    }

    void Disconnect(int link) override {
        ENetPeer* peer = Peer(link);
        if (!peer) return;
        if (peer->state == ENET_PEER_STATE_CONNECTED) {
            enet_peer_disconnect_later(peer, kSaysLeft);
            Closing(link);
        } else {
            Reset(link);
        }
    }

    void Drop(int link) override {
        if (ENetPeer* peer = Peer(link)) {
            enet_peer_disconnect_now(peer, kSaysRefused);
            info_[link] = Info{};
        }
    }

    void Remove(int link) override {
        ENetPeer* peer = Peer(link);
        if (!peer) return;
        if (peer->state == ENET_PEER_STATE_CONNECTED ||
            peer->state == ENET_PEER_STATE_DISCONNECT_LATER) {
            // Drops what was queued and sends the notice reliably: it is repeated until answered.
            enet_peer_disconnect(peer, kSaysRemoved);
            Closing(link);
        } else {
            Reset(link);
        }
    }

    void Admit(int link) override {
        if (Peer(link)) info_[link].ours = true;
    }

    NetAddress PeerAddress(int link) const override {
        const ENetPeer* peer = Peer(link);
        return peer ? FromEnet(peer->address) : NetAddress{};
    }

    void SetTimeout(int link, std::uint32_t ms) override {
        ENetPeer* peer = Peer(link);
        if (!peer) return;
        if (ms < kMinTimeoutMs) ms = kMinTimeoutMs;
        info_[link].timeoutMs = ms;
        // Idle links are pinged often enough that a silent one is noticed soon after `ms`. What
        // cuts a link is silence (see Sweep); ENet's own time-out, on what goes unacknowledged,
        // is only a backstop against a peer that talks but never acknowledges.
        std::uint32_t ping = ms / 4;
        if (ping > 1000) ping = 1000;
        enet_peer_ping_interval(peer, ping);
        const std::uint32_t backstop = ms < 0x7FFFFFFFu ? 2 * ms : ms;
        enet_peer_timeout(peer, ENET_PEER_TIMEOUT_LIMIT, backstop, backstop);
    }

    std::uint32_t SilentFor(int link) const override {
        const ENetPeer* peer = Peer(link);
        if (!peer || peer->state == ENET_PEER_STATE_DISCONNECTED) return 0;
        const Info& in = info_[link];
        const enet_uint32 heard = in.known ? in.arrived : in.since;
        return heard ? ENET_TIME_DIFFERENCE(enet_time_get(), heard) : 0;
    }

    bool Settled(int link) const override {
        const ENetPeer* peer = Peer(link);
        return peer && enet_list_empty(&peer->sentReliableCommands) &&
               enet_list_empty(&peer->outgoingCommands);
    }

    bool Idle() const override {
        if (!host_) return true;
        for (std::size_t i = 0; i < host_->peerCount; ++i)
            if (host_->peers[i].state != ENET_PEER_STATE_DISCONNECTED) return false;
        return true;
    }

    bool Poll(LinkEvent& out, std::uint32_t timeoutMs) override {
        ReleaseHeld();
        if (!host_) return false;
        Serving serving(this);
        Served();
        Sweep();
        if (TakeLost(out)) return true;
        for (;;) {
            ENetEvent ev;
            const int r = enet_host_service(host_, &ev, timeoutMs);
            if (r < 0) {
                out = LinkEvent{};
                out.type = LinkEventType::Failed;
                return true;
            }
            if (r == 0) return TakeLost(out);
            timeoutMs = 0;
            const int link = static_cast<int>(ev.peer - host_->peers);
            Info& in = info_[link];
            switch (ev.type) {
            case ENET_EVENT_TYPE_CONNECT:
                in.known = true;
                in.closing = false;
                in.arrived = enet_time_get();
                if (!in.since) in.since = in.arrived;
                out = LinkEvent{LinkEventType::Connected, link, nullptr, 0, false, 0};
                return true;
            case ENET_EVENT_TYPE_DISCONNECT: {
                const bool quiet = in.closing;
                in = Info{};
                if (quiet) continue;
                out = LinkEvent{LinkEventType::Disconnected, link, nullptr, 0, false, 0};
                out.close = CloseOf(ev.data);
                return true;
            }
            case ENET_EVENT_TYPE_RECEIVE:
                if (in.closing) {
                    enet_packet_destroy(ev.packet);
                    continue;
                }
                in.spoke = true;
                held_ = ev.packet;
                out = LinkEvent{LinkEventType::Received,
                                link,
                                held_->data,
                                static_cast<std::uint32_t>(held_->dataLength),
                                (held_->flags & ENET_PACKET_FLAG_RELIABLE) != 0,
                                ev.channelID};
                return true;
            default: continue;
            }
        }
    }

    void Service(std::uint32_t timeoutMs) override {
        if (!host_) return;
        Serving serving(this);
        Served();
        Sweep();
        // Without an event to fill, ENet delivers nothing: what arrives waits in it for Poll.
        enet_host_service(host_, nullptr, timeoutMs);
    }

    void Flush() override {
        if (!host_) return;
        Serving serving(this);
        enet_host_flush(host_);
    }

private:
    struct Info {
        bool ours = false;        // opened by us, or admitted to the session
        bool known = false;       // reported Connected
        bool closing = false;     // closed by us: no further event
        bool spoke = false;       // a packet came on it
        enet_uint32 since = 0;    // first seen, or closing since
        enet_uint32 arrived = 0;  // when it connected, or a datagram last came on it
        std::uint32_t timeoutMs = 0;
    };

    struct Serving {
        explicit Serving(EnetLinks* links) : previous(t_serving) { t_serving = links; }
        ~Serving() { t_serving = previous; }
        EnetLinks* previous;
    };

    ENetPeer* Peer(int link) const {
        if (!host_ || link < 0 || link >= static_cast<int>(host_->peerCount)) return nullptr;
        return &host_->peers[link];
    }
    void ReleaseHeld() {
        if (held_) enet_packet_destroy(held_);
        held_ = nullptr;
    }
    void Closing(int link) {
        info_[link].closing = true;
        info_[link].since = enet_time_get();
    }
    void Reset(int link) {
        enet_peer_reset(&host_->peers[link]);
        info_[link] = Info{};
    }

    // Lets a link go: a stranger's without a word, a silent one of ours with a last word it may
    // hear. If the caller knew the link (or opened it), it hears that it is gone.
    void LetGo(int link, LinkClose close) {
        const bool known = (info_[link].known || info_[link].ours) && !info_[link].closing;
        if (info_[link].ours) {
            enet_peer_disconnect_now(&host_->peers[link], kSaysNothing);
            info_[link] = Info{};
        } else {
            Reset(link);
        }
        if (known && lostCount_ < kMaxLinks) lost_[lostCount_++] = {link, close};
    }

    bool TakeLost(LinkEvent& out) {
        if (!lostCount_) return false;
        out = LinkEvent{LinkEventType::Disconnected, lost_[0].link, nullptr, 0, false, 0};
        out.close = lost_[0].close;
        --lostCount_;
        std::memmove(lost_, lost_ + 1, sizeof lost_[0] * lostCount_);
        return true;
    }

    // At most a few lines a second, so that a flood does not flood the log too.
    void Note(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        const enet_uint32 now = enet_time_get();
        if (ENET_TIME_DIFFERENCE(now, noteSince_) >= 1000) {
            if (notesHidden_)
                std::fprintf(stderr, "network: %u more such lines not shown\n", notesHidden_);
            noteSince_ = now;
            notes_ = notesHidden_ = 0;
        }
        if (++notes_ > 5) {
            ++notesHidden_;
            return;
        }
        // One write for the whole line, so that no other output of the process lands inside it.
        char line[256];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        std::fprintf(stderr, "network: %s\n", line);
    }

    void Evict(int link, const char* why) {
        char where[32];
        FormatNetAddress(PeerAddress(link), where, sizeof where);
        Note("dropped a stranger's link from %s: %s", where, why);
        if (!info_[link].spoke) Mark(host_->peers[link].address, enet_time_get());
        LetGo(link, LinkClose::Refused);
    }

    // Notes that the links are served now. After a gap in this side's own serving (the process
    // was stopped) a link is not blamed for the silence: it is given its whole time-out again
    // from now, and pinged at once, so the other side hears from this one without delay.
    void Served() {
        const enet_uint32 now = enet_time_get();
        const enet_uint32 gap = lastServed_ ? ENET_TIME_DIFFERENCE(now, lastServed_) : 0;
        lastServed_ = now;
        if (gap < kMinTimeoutMs / kOwnGapShare) return;
        for (int i = 0; i < static_cast<int>(host_->peerCount); ++i) {
            ENetPeer& peer = host_->peers[i];
            Info& in = info_[i];
            if (!in.ours || in.closing || !in.timeoutMs || gap < in.timeoutMs / kOwnGapShare)
                continue;
            in.arrived = now;
            if (!in.known) in.since = now;
            if (peer.state == ENET_PEER_STATE_CONNECTED) enet_peer_ping(&peer);
        }
    }

    // Keeps the resend interval of what a peer has not acknowledged to `cap` (see kResendCapMs).
    static void CapResends(ENetPeer& peer, enet_uint32 cap) {
        for (ENetListIterator it = enet_list_begin(&peer.sentReliableCommands);
             it != enet_list_end(&peer.sentReliableCommands); it = enet_list_next(it)) {
            auto* command = reinterpret_cast<ENetOutgoingCommand*>(it);
            if (command->roundTripTimeout <= cap) continue;
            command->roundTripTimeout = cap;
            // ENet looks at its resends only from this time on.
            const enet_uint32 due = command->sentTime + cap;
            if (ENET_TIME_LESS(due, peer.nextTimeout)) peer.nextTimeout = due;
        }
    }

    // Lets go of strangers' links that outlived their time and of links we closed that were
    // never answered, and cuts the session's links on which nothing arrived within their
    // time-out.
    void Sweep() {
        const enet_uint32 now = enet_time_get();
        if (ENET_TIME_DIFFERENCE(now, lastSweep_) < kSweepMs) return;
        lastSweep_ = now;
        for (int i = 0; i < static_cast<int>(host_->peerCount); ++i) {
            ENetPeer& peer = host_->peers[i];
            Info& in = info_[i];
            if (peer.state == ENET_PEER_STATE_DISCONNECTED) {
                in = Info{};
                continue;
            }
            if (!in.since) in.since = now;
            if (in.closing) {
                if (ENET_TIME_DIFFERENCE(now, in.since) >= kClosingMs) Reset(i);
                continue;
            }
            if (!in.ours) {
                const enet_uint32 age = ENET_TIME_DIFFERENCE(now, in.since);
                if (age >= kStrangerMs) Evict(i, "no greeting within its time");
                else if (!in.spoke && age >= SilentLimit(i))
                    Evict(i, in.known ? "nothing said" : "no answer to the handshake");
                continue;
            }
            if (!in.timeoutMs) continue;
            std::uint32_t cap = in.timeoutMs / kResendCapShare;
            if (cap > kResendCapMs) cap = kResendCapMs;
            // Until the link is up no round trip is known, and a flooded host drops what comes
            // in bursts: the attempt keeps going at its first pace rather than ENet's doubling.
            if (!in.known && cap > kHandshakeRttMs) cap = kHandshakeRttMs;
            CapResends(peer, cap);
            // A link we opened that never came up is silent since it was opened.
            const enet_uint32 heard = in.known ? in.arrived : in.since;
            if (ENET_TIME_DIFFERENCE(now, heard) >= in.timeoutMs) LetGo(i, LinkClose::Lost);
        }
        if (ENET_TIME_DIFFERENCE(now, refusedSince_) >= 5000) {
            // Honest machines' attempts are answered too, a few each: only more is worth a word.
            if (refused_ || answers_ > kQuietAnswers)
                Note(
                    "in %u s, answered %u connection attempts with a token and refused %u (no "
                    "good token, malformed, or more than one at a time per address and port)",
                    ENET_TIME_DIFFERENCE(now, refusedSince_) / 1000, answers_, refused_);
            refused_ = answers_ = 0;
            refusedSince_ = now;
        }
    }

    // A datagram on a link, from the link's address, of its session, and whole: it is the other
    // side speaking, as far as anyone can tell. ENet checks the same before it reads one.
    bool Genuine(const ENetPeer& peer, std::uint32_t word, const std::uint8_t* d,
                 std::size_t n) const {
        if (peer.state == ENET_PEER_STATE_DISCONNECTED || peer.state == ENET_PEER_STATE_ZOMBIE)
            return false;
        const ENetAddress& from = host_->receivedAddress;
        if (from.host != peer.address.host || from.port != peer.address.port) return false;
        const std::uint32_t session = (word & ENET_PROTOCOL_HEADER_SESSION_MASK) >>
                                      ENET_PROTOCOL_HEADER_SESSION_SHIFT;
        if (peer.outgoingPeerID < ENET_PROTOCOL_MAXIMUM_PEER_ID &&
            session != peer.incomingSessionID)
            return false;
        const std::size_t at = word & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME ? 4 : 2;
        if ((word & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) || n < at + 4) return false;
        // The checksum is taken with the link's connect id in its own place.
        enet_uint32 said;
        std::memcpy(&said, d + at, 4);
        const enet_uint32 seed = peer.connectID;
        ENetBuffer parts[3];
        parts[0].data = const_cast<std::uint8_t*>(d);
        parts[0].dataLength = at;
        parts[1].data = const_cast<enet_uint32*>(&seed);
        parts[1].dataLength = 4;
        parts[2].data = const_cast<std::uint8_t*>(d + at + 4);
        parts[2].dataLength = n - at - 4;
        return enet_crc32(parts, 3) == said;
    }

    static int Intercept(ENetHost* host, ENetEvent*) {
        EnetLinks* self = t_serving;
        return self && self->host_ == host ? self->Screen() : 0;
    }

    int Refuse() {
        ++refused_;
        return 1;
    }

    // Whether an attempt's checksum holds; it is taken with zero in its own place, as ENet does.
    static bool AttemptChecksumHolds(const std::uint8_t* d, std::size_t n, std::size_t header) {
        enet_uint32 said;
        std::memcpy(&said, d + header - 4, 4);
        const enet_uint32 zero = 0;
        ENetBuffer parts[3];
        parts[0].data = const_cast<std::uint8_t*>(d);
        parts[0].dataLength = header - 4;
        parts[1].data = const_cast<enet_uint32*>(&zero);
        parts[1].dataLength = 4;
        parts[2].data = const_cast<std::uint8_t*>(d + header);
        parts[2].dataLength = n - header;
        return enet_crc32(parts, 3) == said;
    }

    // Whether `from` was answered within kAnswerEveryMs; notes that it is answered now if not.
    // A source that never comes back is answered a few times a second, not as often as it
    // sends: the answer costs a send, the look-up next to nothing. A slot another source took
    // over only means an answer more.
    bool AnsweredLately(const ENetAddress& from, enet_uint32 now) {
        Answered& a = answered_[Mix(from.host, from.port) % kAnsweredSlots];
        if (a.host == from.host && a.port == from.port && a.at &&
            ENET_TIME_DIFFERENCE(now, a.at) < kAnswerEveryMs)
            return true;
        a = Answered{from.host, from.port, now ? now : 1};
        return false;
    }

    // An attempt without a token is answered with one, to its source address, and goes no
    // further. The answer is smaller than the attempt, so it makes nobody a louder sender.
    int AnswerWithToken(const std::uint8_t* connectId) {
        const ENetAddress& from = host_->receivedAddress;
        enet_uint32 id;
        std::memcpy(&id, connectId, 4);
        const std::uint64_t token = tokens_.Make(from.host, from.port, id, enet_time_get());
        std::uint8_t answer[kTokenAnswerSize];
        std::memcpy(answer, kTokenMagic, 4);
        std::memcpy(answer + 4, connectId, 4);
        for (int i = 0; i < 8; ++i) answer[8 + i] = static_cast<std::uint8_t>(token >> (8 * i));
        ENetBuffer buffer;
        buffer.data = answer;
        buffer.dataLength = sizeof answer;
        enet_socket_send(host_->socket, &from, &buffer, 1);
        ++answers_;
        return 1;
    }

    // The token for an attempt of ours: the attempt goes again at once, with it. ENet's own
    // attempt lies in its queue out of reach, so it is written here as ENet writes it.
    int TakeToken(const std::uint8_t* d) {
        const ENetAddress& from = host_->receivedAddress;
        enet_uint32 id;
        std::memcpy(&id, d + 4, 4);
        for (int i = 0; i < static_cast<int>(host_->peerCount); ++i) {
            const ENetPeer& peer = host_->peers[i];
            if (peer.state != ENET_PEER_STATE_CONNECTING || !info_[i].ours ||
                peer.connectID != id || peer.address.host != from.host ||
                peer.address.port != from.port)
                continue;
            std::uint8_t attempt[4 + 4 + sizeof(ENetProtocolConnect) + kTokenTrailerSize];
            const std::uint32_t word = std::uint32_t{ENET_PROTOCOL_MAXIMUM_PEER_ID} |
                                       std::uint32_t{ENET_PROTOCOL_HEADER_FLAG_SENT_TIME};
            const enet_uint32 sent = enet_time_get();
            attempt[0] = static_cast<std::uint8_t>(word >> 8);
            attempt[1] = static_cast<std::uint8_t>(word);
            attempt[2] = static_cast<std::uint8_t>(sent >> 8);
            attempt[3] = static_cast<std::uint8_t>(sent);
            ENetProtocolConnect c{};
            c.header.command = std::uint8_t{ENET_PROTOCOL_COMMAND_CONNECT} |
                               std::uint8_t{ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE};
            c.header.channelID = 0xFF;
            c.header.reliableSequenceNumber = ENET_HOST_TO_NET_16(1);
            c.outgoingPeerID = ENET_HOST_TO_NET_16(peer.incomingPeerID);
            c.incomingSessionID = peer.incomingSessionID;
            c.outgoingSessionID = peer.outgoingSessionID;
            c.mtu = ENET_HOST_TO_NET_32(peer.mtu);
            c.windowSize = ENET_HOST_TO_NET_32(peer.windowSize);
            c.channelCount = ENET_HOST_TO_NET_32(static_cast<enet_uint32>(peer.channelCount));
            c.incomingBandwidth = ENET_HOST_TO_NET_32(host_->incomingBandwidth);
            c.outgoingBandwidth = ENET_HOST_TO_NET_32(host_->outgoingBandwidth);
            c.packetThrottleInterval = ENET_HOST_TO_NET_32(peer.packetThrottleInterval);
            c.packetThrottleAcceleration = ENET_HOST_TO_NET_32(peer.packetThrottleAcceleration);
            c.packetThrottleDeceleration = ENET_HOST_TO_NET_32(peer.packetThrottleDeceleration);
            c.connectID = peer.connectID;
            c.data = 0;  // what Connect gives ENet
            std::memcpy(attempt + 8, &c, sizeof c);
            std::memcpy(attempt + 8 + sizeof c, kTokenMagic, 4);
            std::memcpy(attempt + 12 + sizeof c, d + 8, 8);
            // The checksum covers the attempt as ENet reads it, without the token.
            std::memset(attempt + 4, 0, 4);
            ENetBuffer buffer;
            buffer.data = attempt;
            buffer.dataLength = 8 + sizeof c;
            const enet_uint32 sum = enet_crc32(&buffer, 1);
            std::memcpy(attempt + 4, &sum, 4);
            buffer.dataLength = sizeof attempt;
            enet_socket_send(host_->socket, &peer.address, &buffer, 1);
            break;
        }
        return 1;
    }

    // Datagrams on a link go to ENet. One from outside a link must be a well-formed connection
    // attempt: without a token it is answered with one; with a good token it is let through
    // (without the token) if a stranger's peer is free for it.
    int Screen() {
        const std::uint8_t* d = host_->receivedData;
        std::size_t n = host_->receivedDataLength;
        if (n < 2) return 1;
        if (n == kTokenAnswerSize && std::memcmp(d, kTokenMagic, 4) == 0) return TakeToken(d);
        const std::uint32_t word = (std::uint32_t{d[0]} << 8) | d[1];
        const std::uint32_t peerId = word & ~std::uint32_t{ENET_PROTOCOL_HEADER_FLAG_MASK |
                                                           ENET_PROTOCOL_HEADER_SESSION_MASK};
        if (peerId != ENET_PROTOCOL_MAXIMUM_PEER_ID) {
            if (peerId < host_->peerCount && Genuine(host_->peers[peerId], word, d, n))
                info_[peerId].arrived = enet_time_get();
            return 0;
        }
        const std::size_t header = (word & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME ? 4 : 2) + 4;
        const std::size_t bare = header + sizeof(ENetProtocolConnect);
        if ((word & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) || n < bare ||
            (n != bare && n != bare + kTokenTrailerSize) ||
            (d[header] & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_CONNECT)
            return Refuse();
        const std::uint8_t* connectIdAt = d + header + offsetof(ENetProtocolConnect, connectID);
        enet_uint32 connectId;
        std::memcpy(&connectId, connectIdAt, 4);

        const ENetAddress& from = host_->receivedAddress;
        const enet_uint32 now = enet_time_get();
        for (int i = 0; i < static_cast<int>(host_->peerCount); ++i) {
            const ENetPeer& p = host_->peers[i];
            if (p.state != ENET_PEER_STATE_DISCONNECTED && p.address.host == from.host &&
                p.address.port == from.port && p.connectID == connectId)
                return 0;  // a repeat, which ENet answers itself
        }
        if (n == bare) {
            if (AnsweredLately(from, now)) return 1;
            return AttemptChecksumHolds(d, n, header) ? AnswerWithToken(connectIdAt) : Refuse();
        }
        std::uint64_t token = 0;
        for (int i = 0; i < 8; ++i) token |= std::uint64_t{d[bare + 4 + i]} << (8 * i);
        if (std::memcmp(d + bare, kTokenMagic, 4) != 0 ||
            !tokens_.Check(from.host, from.port, connectId, token, now))
            return Refuse();
        // ENet reads the attempt as it was before its token was added.
        n = bare;
        host_->receivedDataLength = n;

        if (!AttemptChecksumHolds(d, n, header)) return Refuse();
        const Marks mine = MarksOf(from, now);

        int strangers = 0, fromHost = 0;
        for (int i = 0; i < static_cast<int>(host_->peerCount); ++i) {
            const ENetPeer& p = host_->peers[i];
            if (p.state == ENET_PEER_STATE_DISCONNECTED) continue;
            if (p.address.host == from.host && p.address.port == from.port && !info_[i].ours)
                return Refuse();
            if (info_[i].ours) continue;
            ++strangers;
            fromHost += p.address.host == from.host ? 1 : 0;
        }
        const bool perHost = fromHost >= kStrangersPerHost;
        if (perHost || strangers >= kMaxStrangers) {
            const int pushed = Displaced(from, perHost, mine, now);
            if (pushed < 0) return Refuse();
            Evict(pushed, perHost ? "too many from one address" : "too many strangers at once");
        }
        // ENet gives the attempt the first free peer.
        for (int i = 0; i < static_cast<int>(host_->peerCount); ++i) {
            if (host_->peers[i].state != ENET_PEER_STATE_DISCONNECTED) continue;
            info_[i] = Info{};
            info_[i].since = now;
            host_->peers[i].roundTripTime = kHandshakeRttMs;
            break;
        }
        return 0;
    }

    // How often strangers from an address, and from that address and port, were let go without
    // a word, of late.
    struct Marks {
        float host = 0, port = 0;
    };
    struct Counted {
        enet_uint32 host = 0;
        enet_uint16 port = 0;
        bool used = false;
        float count = 0;
        enet_uint32 at = 0;
    };
    static constexpr int kCountedHosts = 256;
    static constexpr int kCountedPorts = 1024;
    static constexpr std::uint32_t kProbes = 8;

    // The count kept for `host` (and `port`, unless `byHost`) in `table`, faded to `now`, after
    // adding `add`; a full neighbourhood gives up its smallest count.
    static float Count(Counted* table, int size, enet_uint32 host, enet_uint16 port, bool byHost,
                       enet_uint32 now, float add) {
        const enet_uint16 key = byHost ? 0 : port;
        const std::uint32_t hash = Mix(host, key);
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
            if (add == 0) return 0;
            found = empty ? empty : smallest;
            *found = Counted{host, key, true, 0, now};
        }
        const float elapsed = static_cast<float>(ENET_TIME_DIFFERENCE(now, found->at));
        found->count = found->count * std::exp2(-elapsed / kMarkHalfLifeMs) + add;
        found->at = now;
        return found->count;
    }

    void Mark(const ENetAddress& a, enet_uint32 now) {
        Count(markedHosts_, kCountedHosts, a.host, 0, true, now, 1);
        Count(markedPorts_, kCountedPorts, a.host, a.port, false, now, 1);
    }
    Marks MarksOf(const ENetAddress& a, enet_uint32 now) {
        return {Count(markedHosts_, kCountedHosts, a.host, 0, true, now, 0),
                Count(markedPorts_, kCountedPorts, a.host, a.port, false, now, 0)};
    }

    // How long a stranger's link may go without a word: its handshake answered, or not yet.
    enet_uint32 SilentLimit(int link) const {
        return info_[link].known ? kStrangerMinMs : kHandshakeMs;
    }

    // The stranger's link a newcomer with `mine` marks pushes out (among those of its own
    // address only, when `sameHost`), or -1 (see above). One that spoke is kept till its own time
    // is up.
    int Displaced(const ENetAddress& newcomer, bool sameHost, const Marks& mine, enet_uint32 now) {
        int worst = -1, oldest = -1, picked = -1, alike = 0;
        enet_uint32 oldestSince = now;
        float worstBy = 0;
        for (int i = 0; i < static_cast<int>(host_->peerCount); ++i) {
            const ENetPeer& p = host_->peers[i];
            if (p.state == ENET_PEER_STATE_DISCONNECTED || info_[i].ours || info_[i].spoke)
                continue;
            if (sameHost && p.address.host != newcomer.host) continue;
            const Marks theirs = MarksOf(p.address, now);
            // One more mark at least, by its port or by its address.
            const float by = std::max(theirs.port - mine.port, theirs.host - mine.host);
            if (by >= 1.0f && by > worstBy) {
                worstBy = by;
                worst = i;
            }
            const enet_uint32 since = info_[i].since ? info_[i].since : now;
            if (ENET_TIME_DIFFERENCE(now, since) >= SilentLimit(i) &&
                (oldest < 0 || ENET_TIME_LESS(since, oldestSince))) {
                oldest = i;
                oldestSince = since;
            }
            // No fewer marks, by its port nor by its address, its handshake not answered, from
            // another address: a pick among these, each alike. Honest machines behind one
            // address never push each other out so, and one whose handshake is answered is
            // safe from it.
            if (!info_[i].known && p.address.host != newcomer.host &&
                theirs.port > mine.port - 0.5f && theirs.host > mine.host - 0.5f &&
                Random() % static_cast<std::uint32_t>(++alike) == 0)
                picked = i;
        }
        return worst >= 0 ? worst : oldest >= 0 ? oldest : picked;
    }

    std::uint32_t Random() {
        random_ ^= random_ << 13;
        random_ ^= random_ >> 17;
        random_ ^= random_ << 5;
        return random_;
    }

    ENetHost* host_ = nullptr;
    ENetPacket* held_ = nullptr;
    Counted markedHosts_[kCountedHosts];
    Counted markedPorts_[kCountedPorts];
    std::uint32_t random_ = std::random_device{}() | 1;
    Info info_[kMaxLinks];
    struct Lost {
        int link;
        LinkClose close;
    } lost_[kMaxLinks];
    int lostCount_ = 0;
    enet_uint32 lastSweep_ = 0;
    enet_uint32 lastServed_ = 0;
    NetTokens tokens_;
    struct Answered {
        enet_uint32 host = 0;
        enet_uint16 port = 0;
        enet_uint32 at = 0;
    };
    static constexpr int kAnsweredSlots = 1024;
    static constexpr enet_uint32 kAnswerEveryMs = 50;
    static constexpr std::uint32_t kQuietAnswers = 4 * kMaxLinks;
    Answered answered_[kAnsweredSlots];
    std::uint32_t refused_ = 0, answers_ = 0;
    enet_uint32 refusedSince_ = 0;
    enet_uint32 noteSince_ = 0;
    std::uint32_t notes_ = 0, notesHidden_ = 0;
};

}  // namespace

std::unique_ptr<NetLinks> NewEnetLinks() { return std::make_unique<EnetLinks>(); }

}  // namespace plat
