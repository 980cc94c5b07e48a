// Links over ENet: one ENet host per endpoint, one peer per link, the peer's index the link id.
//
// Every machine turns ENet's packet checksum on, so a corrupted or forged datagram is discarded
// before ENet reads it. Connection attempts are screened before ENet sees them: an attempt must
// first prove it can receive at its source address, by coming back with a token sent there
// (NetToken.h), so a flood from addresses that never answer costs nothing and takes no peer.
// Who of the strangers that did gets a place, and who is let go, Admission decides.
//
// A link lives as long as datagrams arrive on it, whether or not the caller takes what they
// bring: ENet is served (acknowledgements, pings, resends) even while nothing is taken from it.
#include <arpa/inet.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <enet/enet.h>
#include <enet/time.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>

#include "platform/Admission.h"
#include "platform/EnetDatagrams.h"
#include "platform/NetLinks.h"
#include "platform/NetLog.h"
#include "platform/NetToken.h"

// The peer fields read and written here are those of this version.
#if ENET_VERSION != ENET_VERSION_CREATE(1, 3, 17)
#error "EnetLinks.cpp works on the internals of ENet 1.3.17: build against that version"
#endif

namespace plat {

namespace {

using enetwire::Datagram;

std::once_flag g_enetOnce;
bool g_enetReady = false;

void StartEnet() {
    std::call_once(g_enetOnce, [] {
        g_enetReady = enet_initialize() == 0;
        if (g_enetReady) std::atexit(enet_deinitialize);
        else NetLogSession("ENet cannot start: no network session can be made");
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

// A link we closed is let go after this long, answered or not; sooner when its peer is needed.
constexpr enet_uint32 kClosingMs = 3000;
constexpr enet_uint32 kSweepMs = 20;
// Copies of a goodbye sent without waiting for its acknowledgement.
constexpr int kGoodbyeCopies = 3;
// A handshake's first guess of the round trip, instead of ENet's 500 ms: a lost datagram of it
// is sent again soon, which matters most when the other side is flooded. Measured from then on.
constexpr enet_uint32 kHandshakeRttMs = 100;
// ENet doubles a lost packet's resend interval without bound, so after a pause of seconds its
// next try could come long after the other side is back. The interval is kept to this part of
// the link's time-out (and at most kResendCapMs), so what was lost goes again soon after: the
// session gives its links a time-out of twice the time its rules wait for a silent machine, so
// a resend comes within a tenth of that wait.
constexpr std::uint32_t kResendCapShare = 20;
constexpr std::uint32_t kResendCapMs = 1000;
// After a gap in this side's own serving longer than this part of a link's time-out (the process
// was stopped, or swapped out) the links are pinged at once, so the other side hears from this
// one without delay. The gap is not forgiven here: the session's rules judge silence, and
// forgive their own machine's stops; a link's time-out is only their backstop.
constexpr std::uint32_t kOwnGapShare = 8;
constexpr std::uint32_t kMinTimeoutMs = 100;
// A link silent for less than this is not worth a look at what waits unread in the socket.
constexpr enet_uint32 kLookAfterMs = 50;
// A datagram's arrival time read back from the system clock is trusted this far at most.
constexpr enet_uint32 kMaxUnreadAgeMs = 60000;
// What ENet keeps for one peer that the caller has not taken yet; the session bounds what its
// machines send each other far below this, so only a peer that ignores that bound reaches it.
constexpr std::size_t kMaxWaiting = 4u << 20;
// Honest machines' attempts are answered too, a few each: only more is worth a word, every so
// often.
constexpr std::uint32_t kQuietAnswers = 4 * NetLinks::kMaxLinks;
constexpr enet_uint32 kCountEveryMs = 5000;

class EnetLinks;
thread_local EnetLinks* t_serving = nullptr;  // the endpoint whose host ENet is serving

class EnetLinks final : public NetLinks {
public:
    explicit EnetLinks(const AdmissionLimits& limits) : admission_(limits) {}

    ~EnetLinks() override {
        ReleaseHeld();
        DropPending();
        if (!host_) return;
        for (int i = 0; i < static_cast<int>(host_->peerCount); ++i) SayGoodbye(i);
        enet_host_destroy(host_);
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
        // Each datagram carries the time it arrived, which tells how far behind its socket this
        // side is: what waits there unread was heard, though not yet read.
        const int on = 1;
        setsockopt(host_->socket, SOL_SOCKET, SO_TIMESTAMP, &on, sizeof on);
        // ENet seeds its connection ids with the host's address and the time in seconds. Made
        // on a thread, whose heap sits on a 64 MB boundary, that address leaves a few bits to
        // chance: two machines started in the same second now and then drew the same ids, and
        // the other side took a new link (a host telling a joiner it is out) for a repeat of
        // the link it held, and dropped it.
        host_->randomSeed = static_cast<enet_uint32>(std::random_device{}());
        // Admission bounds the strangers of one address; closing links give way when needed.
        host_->duplicatePeers = kMaxLinks;
        return true;
    }

    NetAddress Bound() const override { return host_ ? FromEnet(host_->address) : NetAddress{}; }

    int Connect(const NetAddress& to) override {
        if (!host_) return -1;
        if (FreePeer() < 0) return -1;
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
        if (reliable && channel == 0) {
            // ENet numbered it (each of its fragments) on the channel as it was queued.
            Info& in = info_[link];
            const enet_uint16 last = peer->channels[0].outgoingReliableSequenceNumber;
            in.sentMark += static_cast<enet_uint16>(last - static_cast<enet_uint16>(in.sentMark));
        }
        return true;
    }

    void Disconnect(int link) override {
        ENetPeer* peer = Peer(link);
        if (!peer) return;
        // A stranger answered and closed: it takes no place while its goodbye goes.
        admission_.Ended(link, true, enet_time_get());
        if (peer->state == ENET_PEER_STATE_CONNECTED) {
            enet_peer_disconnect_later(peer, kSaysLeft);
            Closing(link);
        } else {
            Reset(link);
        }
    }

    void Drop(int link) override {
        if (ENetPeer* peer = Peer(link)) {
            admission_.Ended(link, false, enet_time_get());
            enet_peer_disconnect_now(peer, kSaysRefused);
            info_[link] = Info{};
        }
    }

    void Remove(int link) override {
        ENetPeer* peer = Peer(link);
        if (!peer) return;
        admission_.Ended(link, false, enet_time_get());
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
        if (!Peer(link)) return;
        admission_.Admitted(link);
        info_[link].ours = true;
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
        // Idle links are pinged a few times in the rules' wait for a silent machine (half of
        // `ms`). What cuts a link is silence (see Sweep); ENet's own time-out, on what goes
        // unacknowledged, is only a backstop against a peer that talks but never acknowledges.
        std::uint32_t ping = ms / 10;
        if (ping > 1000) ping = 1000;
        enet_peer_ping_interval(peer, ping);
        const std::uint32_t backstop = ms < 0x7FFFFFFFu ? 2 * ms : ms;
        enet_peer_timeout(peer, ENET_PEER_TIMEOUT_LIMIT, backstop, backstop);
    }

    std::uint32_t SilentFor(int link) const override {
        const ENetPeer* peer = Peer(link);
        // A link that is gone has been silent for good.
        if (!peer || peer->state == ENET_PEER_STATE_DISCONNECTED) return UINT32_MAX;
        const Info& in = info_[link];
        return Silence(in.known ? in.arrived : in.since, enet_time_get());
    }

    std::uint32_t UnreadFor() const override { return host_ ? UnreadFor(enet_time_get()) : 0; }

    std::uint32_t Window(int link) const override {
        const ENetPeer* peer = Peer(link);
        // Its throttle is kept whole, so the window is all of it.
        return peer ? std::max<std::uint32_t>(peer->windowSize, peer->mtu) : UINT32_MAX;
    }

    std::uint64_t SendMark(int link) const override {
        return Peer(link) ? info_[link].sentMark : 0;
    }

    bool Delivered(int link, std::uint64_t mark) const override {
        const ENetPeer* peer = Peer(link);
        if (!peer || peer->state != ENET_PEER_STATE_CONNECTED) return false;
        const Info& in = info_[link];
        // Far enough back, it is out of ENet's window of what may wait for receipts.
        if (!mark || in.sentMark - mark >= 0x8000) return true;
        const enet_uint16 last = static_cast<enet_uint16>(in.sentMark);
        const enet_uint16 back = static_cast<enet_uint16>(last - static_cast<enet_uint16>(mark));
        // Anything at the mark or before it still waiting to go, or for its receipt?
        auto waits = [&](const ENetList& list) {
            for (ENetListIterator it = enet_list_begin(&list); it != enet_list_end(&list);
                 it = enet_list_next(it)) {
                const auto* c = reinterpret_cast<const ENetOutgoingCommand*>(it);
                if (c->command.header.channelID != 0 ||
                    !(c->command.header.command & ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE))
                    continue;
                if (static_cast<enet_uint16>(last - c->reliableSequenceNumber) >= back) return true;
            }
            return false;
        };
        return !waits(peer->sentReliableCommands) && !waits(peer->outgoingCommands);
    }

    bool Full(int link) const override { return Peer(link) && info_[link].full; }

    bool Answered(int link) const override {
        const ENetPeer* peer = Peer(link);
        return peer && (info_[link].answered || info_[link].known);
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
        for (;;) {
            if (TakeLost(out)) return true;
            ENetEvent ev;
            if (hasPending_) {
                ev = pending_;
                hasPending_ = false;
                // Its peer was let go meanwhile: what it brought went with it.
                if (ev.type != ENET_EVENT_TYPE_DISCONNECT &&
                    ev.peer->state == ENET_PEER_STATE_DISCONNECTED) {
                    if (ev.packet) enet_packet_destroy(ev.packet);
                    continue;
                }
            } else {
                const int r = enet_host_service(host_, &ev, timeoutMs);
                if (r < 0) {
                    out = LinkEvent{};
                    out.type = LinkEventType::Failed;
                    return true;
                }
                if (r == 0) return false;
                timeoutMs = 0;
                // The screen may have let a link go during that call and given its peer to a
                // newcomer this event is of: the caller hears of the old link's end first, or it
                // would take the end for the newcomer's.
                if (lostCount_) {
                    pending_ = ev;
                    hasPending_ = true;
                    continue;
                }
            }
            if (Deliver(ev, out)) return true;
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
        bool answered = false;    // ours: its attempt was answered with a token
        enet_uint32 since = 0;    // first seen, or closing since
        enet_uint32 arrived = 0;  // when it connected, or a datagram last came on it
        std::uint64_t sentMark = 0;  // reliable sequence numbers of channel 0 used, extended
        bool full = false;           // ours, connecting: the host said it had no room for it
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
    void DropPending() {
        if (hasPending_ && pending_.packet) enet_packet_destroy(pending_.packet);
        hasPending_ = false;
    }
    void Closing(int link) {
        info_[link].closing = true;
        info_[link].since = enet_time_get();
    }
    // How long nothing came on a link last heard at `heard`. A datagram's arrival is stamped
    // when ENet reads it from the socket, which it does only once it has handed out all it read
    // before: while this side works through a burst, what came since waits there. Silence is
    // known only up to when the oldest datagram still unread arrived.
    enet_uint32 Silence(enet_uint32 heard, enet_uint32 now) const {
        if (!heard) return 0;
        const enet_uint32 silent = ENET_TIME_DIFFERENCE(now, heard);
        if (silent < kLookAfterMs) return silent;
        const enet_uint32 upTo = now - UnreadFor(now);
        return ENET_TIME_LESS(heard, upTo) ? ENET_TIME_DIFFERENCE(upTo, heard) : 0;
    }

    // How long the oldest datagram waiting in the socket has waited; 0 when none waits. Looked
    // at once a millisecond at most.
    enet_uint32 UnreadFor(enet_uint32 now) const {
        if (unreadLookedAt_ == now && unreadLooked_) return unreadFor_;
        unreadLookedAt_ = now;
        unreadLooked_ = true;
        unreadFor_ = 0;
        std::uint8_t byte;
        iovec io{&byte, 1};
        alignas(cmsghdr) std::uint8_t control[CMSG_SPACE(sizeof(timeval))];
        msghdr msg{};
        msg.msg_iov = &io;
        msg.msg_iovlen = 1;
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        if (recvmsg(host_->socket, &msg, MSG_PEEK | MSG_DONTWAIT) < 0) return 0;
        for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
            if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_TIMESTAMP) continue;
            timeval at;
            std::memcpy(&at, CMSG_DATA(c), sizeof at);
            timeval clock;
            gettimeofday(&clock, nullptr);
            const long long ms = (static_cast<long long>(clock.tv_sec) - at.tv_sec) * 1000 +
                                 (static_cast<long long>(clock.tv_usec) - at.tv_usec) / 1000;
            // A clock set back or far ahead tells nothing.
            if (ms > 0 && ms <= kMaxUnreadAgeMs) unreadFor_ = static_cast<enet_uint32>(ms);
        }
        return unreadFor_;
    }

    void Reset(int link) {
        SayGoodbye(link);
        enet_peer_reset(&host_->peers[link]);
        info_[link] = Info{};
    }

    // A goodbye still waiting for what went before it to be acknowledged goes now, as its link
    // is let go: a leaver's last messages may wait a round trip longer than it stays, and
    // without a word the other side kept it for a whole time-out. Nothing acknowledges it, so
    // it goes a few times over, for a lossy way; the other side heeds the first.
    void SayGoodbye(int link) {
        ENetPeer& peer = host_->peers[link];
        if (peer.state != ENET_PEER_STATE_DISCONNECT_LATER) return;
        enet_peer_reset_queues(&peer);
        ENetProtocol goodbye{};
        goodbye.header.command = static_cast<enet_uint8>(ENET_PROTOCOL_COMMAND_DISCONNECT) |
                                 static_cast<enet_uint8>(ENET_PROTOCOL_COMMAND_FLAG_UNSEQUENCED);
        goodbye.header.channelID = 0xFF;
        goodbye.disconnect.data = ENET_HOST_TO_NET_32(peer.eventData);
        for (int i = 0; i < kGoodbyeCopies; ++i) {
            enet_peer_queue_outgoing_command(&peer, &goodbye, nullptr, 0, 0);
            enet_host_flush(host_);
        }
        enet_peer_reset(&peer);
    }

    // Turns what ENet reported into the caller's event; false when the caller hears nothing.
    bool Deliver(const ENetEvent& ev, LinkEvent& out) {
        const int link = static_cast<int>(ev.peer - host_->peers);
        Info& in = info_[link];
        const enet_uint32 now = enet_time_get();
        switch (ev.type) {
        case ENET_EVENT_TYPE_CONNECT:
            // ENet narrows what it keeps in flight each time a round trip is longer than the
            // shortest of its last few seconds, down to one packet's worth, and widens it again
            // only when they are short once more. On a loaded machine that held a member's
            // reports behind its own messages for seconds: the window stays whole.
            ev.peer->packetThrottleDeceleration = 0;
            ev.peer->packetThrottle = ev.peer->packetThrottleLimit;
            in.known = true;
            in.closing = false;
            in.arrived = now;
            if (!in.since) in.since = in.arrived;
            admission_.Handshaken(link, now);
            out = LinkEvent{LinkEventType::Connected, link, nullptr, 0, false, 0};
            return true;
        case ENET_EVENT_TYPE_DISCONNECT: {
            // A stranger that went by itself, having asked for nothing.
            admission_.Ended(link, false, now);
            const bool quiet = in.closing;
            in = Info{};
            if (quiet) return false;
            out = LinkEvent{LinkEventType::Disconnected, link, nullptr, 0, false, 0};
            out.close = CloseOf(ev.data);
            return true;
        }
        case ENET_EVENT_TYPE_RECEIVE:
            if (in.closing) {
                enet_packet_destroy(ev.packet);
                return false;
            }
            held_ = ev.packet;
            out = LinkEvent{LinkEventType::Received,
                            link,
                            held_->data,
                            static_cast<std::uint32_t>(held_->dataLength),
                            (held_->flags & ENET_PACKET_FLAG_RELIABLE) != 0,
                            ev.channelID};
            return true;
        default: return false;
        }
    }

    // The first peer ENet would give a new link (it takes the first one free), a closing link
    // giving way when none is: the longest closing one goes without its goodbye. -1: all busy.
    int FreePeer() {
        int closing = -1;
        for (int i = 0; i < static_cast<int>(host_->peerCount); ++i) {
            if (host_->peers[i].state == ENET_PEER_STATE_DISCONNECTED) return i;
            if (info_[i].closing &&
                (closing < 0 || ENET_TIME_LESS(info_[i].since, info_[closing].since)))
                closing = i;
        }
        if (closing < 0) return -1;
        Reset(closing);
        for (int i = 0; i < static_cast<int>(host_->peerCount); ++i)
            if (host_->peers[i].state == ENET_PEER_STATE_DISCONNECTED) return i;
        return -1;
    }

    // Lets a link go: a stranger's without a word, a silent one of ours with a last word it may
    // hear. If the caller knew the link (or opened it), it hears that it is gone.
    void LetGo(int link, LinkClose close) {
        const bool known = (info_[link].known || info_[link].ours) && !info_[link].closing;
        admission_.Ended(link, false, enet_time_get());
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

    void Evict(int link, const char* why) {
        char where[32];
        FormatNetAddress(PeerAddress(link), where, sizeof where);
        NetLog("dropped a stranger's link from %s: %s", where, why);
        LetGo(link, LinkClose::Refused);
    }

    // Notes that the links are served now; after a gap in this side's own serving the session's
    // links are pinged at once.
    void Served() {
        const enet_uint32 now = enet_time_get();
        const enet_uint32 gap = lastServed_ ? ENET_TIME_DIFFERENCE(now, lastServed_) : 0;
        lastServed_ = now;
        if (gap < kMinTimeoutMs / kOwnGapShare) return;
        admission_.Forgive(gap);
        for (int i = 0; i < static_cast<int>(host_->peerCount); ++i) {
            ENetPeer& peer = host_->peers[i];
            Info& in = info_[i];
            if (!in.ours || in.closing || !in.timeoutMs || gap < in.timeoutMs / kOwnGapShare)
                continue;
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

    // Lets go of strangers whose time is up and of links we closed that were never answered,
    // and cuts the session's links on which nothing arrived within their time-out.
    void Sweep() {
        const enet_uint32 now = enet_time_get();
        if (ENET_TIME_DIFFERENCE(now, lastSweep_) < kSweepMs) return;
        lastSweep_ = now;
        const char* why = "";
        for (int i; (i = admission_.Expired(now, why)) >= 0;) Evict(i, why);
        for (int i = 0; i < static_cast<int>(host_->peerCount); ++i) {
            ENetPeer& peer = host_->peers[i];
            Info& in = info_[i];
            if (peer.state == ENET_PEER_STATE_DISCONNECTED) {
                admission_.Ended(i, false, now);
                in = Info{};
                continue;
            }
            if (!in.since) in.since = now;
            if (in.closing) {
                if (ENET_TIME_DIFFERENCE(now, in.since) >= kClosingMs) Reset(i);
                continue;
            }
            // A stranger's handshake answer goes again at its first pace: over a lossy way
            // a few tries fit in the time it has to answer.
            if (!in.ours && !in.known) CapResends(peer, peer.roundTripTime);
            if (!in.ours || !in.timeoutMs) continue;
            std::uint32_t cap = in.timeoutMs / kResendCapShare;
            if (cap > kResendCapMs) cap = kResendCapMs;
            // Until the link is up no round trip is known, and a flooded host drops what comes
            // in bursts: the attempt keeps going at its first pace rather than ENet's doubling.
            if (!in.known && cap > kHandshakeRttMs) cap = kHandshakeRttMs;
            CapResends(peer, cap);
            // A link we opened that never came up is silent since it was opened.
            if (Silence(in.known ? in.arrived : in.since, now) >= in.timeoutMs)
                LetGo(i, LinkClose::Lost);
        }
        if (ENET_TIME_DIFFERENCE(now, countedSince_) >= kCountEveryMs) {
            if (refused_ || answers_ > kQuietAnswers)
                NetLog(
                    "in %u s, answered %u connection attempts with a token and refused %u (no "
                    "good token, malformed, or no room)",
                    ENET_TIME_DIFFERENCE(now, countedSince_) / 1000, answers_, refused_);
            refused_ = answers_ = 0;
            countedSince_ = now;
        }
    }

    static int Intercept(ENetHost* host, ENetEvent*) {
        EnetLinks* self = t_serving;
        return self && self->host_ == host ? self->Screen() : 0;
    }

    int Refuse() {
        ++refused_;
        return 1;
    }

    // An attempt without a token is answered with one, to its source address, and goes no
    // further. The answer is smaller than the attempt, so it makes nobody a louder sender.
    int AnswerWithToken(const Datagram& g) {
        const ENetAddress& from = host_->receivedAddress;
        std::uint8_t answer[enetwire::kTokenAnswerSize];
        enetwire::WriteTokenAnswer(g.connectIdAt,
                                   tokens_.Make(from.host, from.port, g.connectId, enet_time_get()),
                                   answer);
        ENetBuffer buffer;
        buffer.data = answer;
        buffer.dataLength = sizeof answer;
        enet_socket_send(host_->socket, &from, &buffer, 1);
        ++answers_;
        return 1;
    }

    // An attempt with a good token, and no room for it: its source is told so. The answer is
    // smaller than the attempt, and goes only where a token came back from, so it makes nobody
    // a louder sender.
    int NoRoom(const Datagram& g) {
        std::uint8_t answer[enetwire::kFullAnswerSize];
        enetwire::WriteFullAnswer(g.connectIdAt, answer);
        ENetBuffer buffer;
        buffer.data = answer;
        buffer.dataLength = sizeof answer;
        enet_socket_send(host_->socket, &host_->receivedAddress, &buffer, 1);
        return Refuse();
    }

    // The connecting peer of ours that sent attempt `id` to `from`, or -1.
    int OurAttempt(const ENetAddress& from, enet_uint32 id) const {
        for (int i = 0; i < static_cast<int>(host_->peerCount); ++i) {
            const ENetPeer& peer = host_->peers[i];
            if (peer.state == ENET_PEER_STATE_CONNECTING && info_[i].ours &&
                peer.connectID == id && peer.address.host == from.host &&
                peer.address.port == from.port)
                return i;
        }
        return -1;
    }

    // The host had no room for an attempt of ours: it goes on trying, and knows why it waits.
    int TakeFull(const std::uint8_t* d) {
        enet_uint32 id;
        std::memcpy(&id, d + 4, 4);
        const int i = OurAttempt(host_->receivedAddress, id);
        if (i >= 0) info_[i].answered = info_[i].full = true;
        return 1;
    }

    // The token for an attempt of ours: the attempt goes again at once, with it.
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
            info_[i].answered = true;
            std::uint8_t attempt[enetwire::kAttemptWithTokenSize];
            ENetBuffer buffer;
            buffer.data = attempt;
            buffer.dataLength =
                enetwire::WriteAttemptWithToken(*host_, peer, d, enet_time_get(), attempt);
            enet_socket_send(host_->socket, &peer.address, &buffer, 1);
            break;
        }
        return 1;
    }

    // Datagrams on a link go to ENet. One from outside a link must be a well-formed connection
    // attempt: without a token it is answered with one; with a good token it is let through
    // (without the token) if Admission gives it a place.
    int Screen() {
        const std::uint8_t* d = host_->receivedData;
        const std::size_t n = host_->receivedDataLength;
        const Datagram g = enetwire::Read(d, n);
        const ENetAddress& from = host_->receivedAddress;
        const enet_uint32 now = enet_time_get();
        switch (g.kind) {
        case Datagram::Kind::Short: return 1;
        case Datagram::Kind::TokenAnswer: return TakeToken(d);
        case Datagram::Kind::FullAnswer: return TakeFull(d);
        case Datagram::Kind::OnLink:
            if (g.peerId < host_->peerCount &&
                enetwire::Genuine(host_->peers[g.peerId], from, g.word, d, n))
                info_[g.peerId].arrived = now;
            return 0;
        case Datagram::Kind::Other: return Refuse();
        case Datagram::Kind::Attempt: break;
        }
        for (int i = 0; i < static_cast<int>(host_->peerCount); ++i) {
            const ENetPeer& p = host_->peers[i];
            if (p.state != ENET_PEER_STATE_DISCONNECTED && p.address.host == from.host &&
                p.address.port == from.port && p.connectID == g.connectId)
                return 0;  // a repeat, which ENet answers itself
        }
        const NetAddress source = FromEnet(from);
        if (!g.withToken) {
            if (!admission_.Answer(source, now)) return 1;
            return enetwire::AttemptChecksumHolds(d, n, g.header) ? AnswerWithToken(g) : Refuse();
        }
        std::uint32_t rtt = 0;
        if (!tokens_.Check(from.host, from.port, g.connectId, g.token, now, &rtt)) return Refuse();
        // ENet reads the attempt as it was before its token was added.
        host_->receivedDataLength = g.bare;
        if (!enetwire::AttemptChecksumHolds(d, g.bare, g.header)) return Refuse();
        const Admission::Verdict v = admission_.Attempt(source, now, rtt);
        if (!v.admit) return NoRoom(g);
        if (v.pushOut >= 0) Evict(v.pushOut, v.why);
        const int link = FreePeer();
        if (link < 0) return NoRoom(g);
        info_[link] = Info{};
        info_[link].since = now;
        // The handshake's resends follow the round trip the token measured.
        host_->peers[link].roundTripTime = rtt > kHandshakeRttMs ? rtt : kHandshakeRttMs;
        admission_.Placed(link, source, rtt, now);
        return 0;
    }

    ENetHost* host_ = nullptr;
    ENetPacket* held_ = nullptr;
    // An event ENet reported while the caller had yet to hear of links let go before it.
    ENetEvent pending_{};
    bool hasPending_ = false;
    Admission admission_;
    Info info_[kMaxLinks];
    struct Lost {
        int link;
        LinkClose close;
    } lost_[kMaxLinks];
    int lostCount_ = 0;
    enet_uint32 lastSweep_ = 0;
    enet_uint32 lastServed_ = 0;
    NetTokens tokens_;
    std::uint32_t refused_ = 0, answers_ = 0;
    enet_uint32 countedSince_ = 0;
    mutable enet_uint32 unreadLookedAt_ = 0, unreadFor_ = 0;
    mutable bool unreadLooked_ = false;
};

}  // namespace

std::unique_ptr<NetLinks> NewEnetLinks() { return NewEnetLinks(AdmissionLimits{}); }

std::unique_ptr<NetLinks> NewEnetLinks(const AdmissionLimits& limits) {
    return std::make_unique<EnetLinks>(limits);
}

}  // namespace plat
