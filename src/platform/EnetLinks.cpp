// Links over ENet: one ENet host per endpoint, one peer per link, the peer's index the link id.
#include <arpa/inet.h>
#include <enet/enet.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/NetLinks.h"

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

// Two channels: the session uses channel 0 only; the second exists so that a packet on any
// other channel can be sent and refused.
constexpr std::size_t kChannels = 2;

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
        return true;
    }

    NetAddress Bound() const override {
        NetAddress a;
        if (host_) {
            a.host = ntohl(host_->address.host);
            a.port = host_->address.port;
        }
        return a;
    }

    int Connect(const NetAddress& to) override {
        if (!host_) return -1;
        ENetAddress address = ToEnet(to);
        ENetPeer* peer = enet_host_connect(host_, &address, kChannels, 0);
        if (!peer) return -1;
        const int link = static_cast<int>(peer - host_->peers);
        closing_[link] = false;
        return link;
    }

    bool Send(int link, const std::uint8_t* data, std::uint32_t size, bool reliable,
              std::uint8_t channel) override {
        ENetPeer* peer = Peer(link);
        if (!peer || peer->state != ENET_PEER_STATE_CONNECTED || closing_[link]) return false;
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
            enet_peer_disconnect_later(peer, 0);
            closing_[link] = true;
        } else {
            enet_peer_reset(peer);
        }
    }

    void Drop(int link) override {
        ENetPeer* peer = Peer(link);
        if (!peer) return;
        enet_peer_disconnect_now(peer, 0);
        closing_[link] = false;
    }

    NetAddress PeerAddress(int link) const override {
        NetAddress a;
        if (const ENetPeer* peer = Peer(link)) {
            a.host = ntohl(peer->address.host);
            a.port = peer->address.port;
        }
        return a;
    }

    void SetTimeout(int link, std::uint32_t ms) override {
        ENetPeer* peer = Peer(link);
        if (!peer) return;
        if (ms < 100) ms = 100;
        // Idle links are pinged often enough that a dead machine is noticed within `ms`.
        enet_peer_ping_interval(peer, ms / 4);
        enet_peer_timeout(peer, 0, ms / 2, ms);
    }

    bool Poll(LinkEvent& out, std::uint32_t timeoutMs) override {
        ReleaseHeld();
        if (!host_) return false;
        for (;;) {
            ENetEvent ev;
            const int r = enet_host_service(host_, &ev, timeoutMs);
            if (r < 0) {
                out = LinkEvent{};
                out.type = LinkEventType::Failed;
                return true;
            }
            if (r == 0) return false;
            timeoutMs = 0;
            const int link = static_cast<int>(ev.peer - host_->peers);
            switch (ev.type) {
            case ENET_EVENT_TYPE_CONNECT:
                closing_[link] = false;
                out = LinkEvent{LinkEventType::Connected, link, nullptr, 0, false, 0};
                return true;
            case ENET_EVENT_TYPE_DISCONNECT:
                if (closing_[link]) {
                    closing_[link] = false;
                    continue;
                }
                out = LinkEvent{LinkEventType::Disconnected, link, nullptr, 0, false, 0};
                return true;
            case ENET_EVENT_TYPE_RECEIVE:
                if (closing_[link]) {
                    enet_packet_destroy(ev.packet);
                    continue;
                }
                held_ = ev.packet;
                out = LinkEvent{LinkEventType::Received,
                                link,
                                held_->data,
                                static_cast<std::uint32_t>(held_->dataLength),
                                (held_->flags & ENET_PACKET_FLAG_RELIABLE) != 0,
                                ev.channelID};
                return true;
            default:
                continue;
            }
        }
    }

    void Flush() override {
        if (host_) enet_host_flush(host_);
    }

private:
    ENetPeer* Peer(int link) const {
        if (!host_ || link < 0 || link >= static_cast<int>(host_->peerCount)) return nullptr;
        return &host_->peers[link];
    }
    void ReleaseHeld() {
        if (held_) enet_packet_destroy(held_);
        held_ = nullptr;
    }

    ENetHost* host_ = nullptr;
    ENetPacket* held_ = nullptr;
    bool closing_[kMaxLinks] = {};
};

}  // namespace

std::unique_ptr<NetLinks> NewEnetLinks() { return std::make_unique<EnetLinks>(); }

}  // namespace plat
