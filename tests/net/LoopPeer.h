// A machine on the in-process network for the tests: a transport and the messages it got.
#pragma once

#include <chrono>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "session/Transport.h"

namespace nettest {

inline const std::uint8_t kApp[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

struct Got {
    session::NetMessageType type;
    std::uint32_t from, player;
    std::string text;
};

// A machine silent this long counts as gone; a join that got no answer within a second fails.
// The list of the sessions waits as the game's does.
inline session::NetTransport::Config FastConfig(std::uint32_t linkTimeoutMs = 5000) {
    session::NetTransport::Config c;
    c.linkTimeoutMs = linkTimeoutMs;
    c.joinTimeoutMs = 1000;
    return c;
}

class LoopPeer {
public:
    explicit LoopPeer(const std::uint8_t* application = kApp,
                      const session::NetTransport::Config& config = FastConfig())
        : net(std::make_unique<session::NetTransport>(&plat::NewLoopLinks, config)),
          app(application) {}

    // Hosts a session on 127.0.0.1 at a free port and creates the player `name`.
    bool Host(const char* name, std::uint32_t maxMachines = 8, std::uint16_t port = 0) {
        if (net->Host({plat::kLoopbackHost, port}, "Session", app, 0x2044, maxMachines) !=
            session::NetStatus::Ok)
            return false;
        return !name || net->CreatePlayer(name, id) == session::NetStatus::Ok;
    }

    session::NetStatus Join(std::uint16_t port, const char* name) {
        session::NetSessionInfo found[4];
        int count = 0;
        net->EnumSessions({plat::kLoopbackHost, port}, app, found, 4, count);
        if (count == 0) return session::NetStatus::NoSession;
        return JoinInstance(port, found[0].instance, name);
    }

    session::NetStatus JoinInstance(std::uint16_t port, const std::uint8_t* instance,
                                    const char* name) {
        const session::NetStatus s = net->Join({plat::kLoopbackHost, port}, app, instance);
        if (s != session::NetStatus::Ok || !name) return s;
        return net->CreatePlayer(name, id);
    }

    std::uint16_t Port() const { return net->BoundAddress().port; }

    // Takes every queued message into `got`.
    void Drain() {
        static thread_local std::uint8_t buf[session::kNetMaxData];
        session::NetMessage m;
        while (net->Receive(m, buf, sizeof buf) == session::NetStatus::Ok)
            got.push_back(
                {m.type, m.from, m.player, std::string(reinterpret_cast<char*>(buf), m.size)});
    }

    // Waits until `count` messages of `type` (and of `who`, the sender or the player, when
    // non-zero) have come. It ends as soon as they have: the time-out is generous, so that a
    // loaded machine makes a test slower, not wrong.
    bool WaitFor(session::NetMessageType type, std::uint32_t who = 0, int count = 1,
                 int timeoutMs = 10000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            Drain();
            if (Count(type, who) >= count) return true;
            if (std::chrono::steady_clock::now() >= end) return false;
            net->WaitMessage(10);
        }
    }

    int Count(session::NetMessageType type, std::uint32_t who = 0) const {
        int n = 0;
        for (const Got& g : got)
            if (g.type == type &&
                (!who || (type == session::NetMessageType::Data ? g.from : g.player) == who))
                ++n;
        return n;
    }

    std::vector<std::uint32_t> PlayerIds() const {
        session::NetPlayerInfo players[8];
        int count = 0;
        net->ListPlayers(players, 8, count);
        std::vector<std::uint32_t> ids;
        for (int i = 0; i < count; ++i) ids.push_back(players[i].id);
        return ids;
    }

    bool SendText(std::uint32_t to, const std::string& text) {
        return net->Send(to, reinterpret_cast<const std::uint8_t*>(text.data()),
                         static_cast<std::uint32_t>(text.size())) == session::NetStatus::Ok;
    }

    std::unique_ptr<session::NetTransport> net;
    const std::uint8_t* app;
    std::uint32_t id = 0;
    std::vector<Got> got;
};

// Waits until `done` holds, reading every machine's messages meanwhile: a machine whose game
// reads nothing for the time-out while messages wait for it is put out.
template <class Done>
bool WaitAll(std::initializer_list<LoopPeer*> peers, Done done, int timeoutMs = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        for (LoopPeer* p : peers) p->Drain();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        (*peers.begin())->net->WaitMessage(5);
    }
}

// Until each machine has heard of every other's player: a message to all goes to the players
// its sender knows, and one machine's player may reach the others after a later joiner's.
inline bool AllKnowAll(std::initializer_list<LoopPeer*> peers) {
    return WaitAll(peers, [&] {
        for (LoopPeer* p : peers)
            for (LoopPeer* q : peers)
                if (p != q && p->Count(session::NetMessageType::PlayerCreated, q->id) == 0)
                    return false;
        return true;
    });
}

// Lets what is in flight arrive.
inline void Settle(int ms = 100) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace nettest
