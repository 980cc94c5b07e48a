// The machines of the session, the host's succession, and what callers may read of them.
#include "platform/NetEngine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/NetRing.h"
#include "platform/NetWire.h"

namespace plat {

using Engine = NetTransport::Engine;

Engine::Member* Engine::FindMember(std::uint32_t id) {
    for (Member& m : members)
        if (m.used && m.id == id) return &m;
    return nullptr;
}

Engine::Member* Engine::AddMember(std::uint32_t id, int link, const NetAddress& address) {
    for (Member& m : members) {
        if (m.used) continue;
        m = Member{};
        m.used = true;
        m.id = id;
        m.link = link;
        m.address = address;
        return &m;
    }
    return nullptr;
}

int Engine::MemberCount() const {
    int n = 0;
    for (const Member& m : members) n += m.used ? 1 : 0;
    return n;
}

void Engine::Establish(int link, std::uint32_t id, bool hasPlayer, const char* name,
                       bool answerHello) {
    Member* m = FindMember(id);
    if (!m) return;
    char kept[kNetNameSize];
    std::strncpy(kept, name, kNetNameSize - 1);
    kept[kNetNameSize - 1] = 0;
    state[link] = LinkState{};
    state[link].role = Role::Member;
    state[link].node = id;
    m->link = link;
    m->up = true;
    links->Admit(link);
    if (answerHello) {
        const std::uint32_t size =
            WritePlayer(frame, sizeof frame, static_cast<std::uint8_t>(Frame::HelloAck));
        SendFrame(link, frame, size);
    }
    if (hasPlayer) MemberPlayer(*m, kept);
    Publish();
}

std::uint32_t Engine::WritePlayer(std::uint8_t* buffer, std::uint32_t cap, std::uint8_t type) {
    WireWriter w(buffer, cap);
    w.U8(type);
    w.U8(announced ? 1 : 0);
    w.Name(announced ? announcedName : "", kNetNameSize - 1);
    return w.Size();
}

void Engine::MemberPlayer(Member& m, const char* name) {
    m.hasPlayer = true;
    std::strncpy(m.name, name, kNetNameSize - 1);
    m.name[kNetNameSize - 1] = 0;
    Publish();
    // A join under way may still fail; its players are announced once it has come about.
    if (joining) return;
    PushMessage(NetMessageType::PlayerCreated, 0, m.id,
                reinterpret_cast<const std::uint8_t*>(m.name),
                static_cast<std::uint32_t>(std::strlen(m.name)));
}

void Engine::ExpectMember(std::uint32_t id, const NetAddress& address) {
    for (Expected& e : expected) {
        if (e.used) continue;
        e.used = true;
        e.id = id;
        e.address = address;
        e.deadline = Now() + t.config_.joinTimeoutMs + 1000;
        return Publish();
    }
}

void Engine::RemoveMember(std::uint32_t id, const char* why, bool linkGone, bool announce,
                          Removal reason) {
    Member* m = FindMember(id);
    if (!m) return;
    const int link = m->link;
    char where[32];
    FormatNetAddress(m->address, where, sizeof where);
    std::fprintf(stderr, "network: dropped the link to %s (machine %u): %s\n", where, id, why);
    const bool hadPlayer = m->hasPlayer;
    const NetAddress address = m->address;
    if (link >= 0 && state[link].node == id && state[link].role != Role::Free) {
        // Cut so that it learns it is out, not silently.
        if (!linkGone && links) links->Remove(link);
        state[link] = LinkState{};
    }
    *m = Member{};
    Bury(id);
    if (joining) {
        // A machine gone in the middle of our join leaves us with a partial mesh: start over.
        return FinishJoin(NetStatus::Failed);
    }
    if (!active) return;
    if (announce)
        for (const Member& other : members)
            if (other.used && other.up) SendRemoval(other, id, reason);
    if (id == hostId) {
        // Every machine picks the one that joined first among those left, so all pick the same.
        hostId = Successor();
        if (hostId == selfId && !isHost) succeedAt = Now() + kSuccessionMs;
    }
    // The list drops it before the game hears that its player is gone.
    Publish();
    if (hadPlayer) PushMessage(NetMessageType::PlayerDestroyed, 0, id, nullptr, 0);
    if (MemberCount() == 0) {
        // Alone: a machine that lost its host, or all of several machines at once, is the one
        // cut off. It is never the host of a session of one.
        if (!isHost) return SessionLost("the host and every other machine are gone");
        if (losses >= 2) return SessionLost("every other machine went silent at once");
    }
    // Its link went without a word from it (or with a forged one): it may not know it is out.
    if (linkGone && announce && reason != Removal::Left) SendNotice(address, id);
}

std::uint32_t Engine::Successor() const {
    std::uint32_t next = selfId;
    for (const Member& m : members)
        if (m.used && m.up && m.id != hostId && m.id < next) next = m.id;
    return next;
}

bool Engine::Unheard(const Member& m) const {
    return m.link < 0 || !links || links->SilentFor(m.link) >= t.config_.linkTimeoutMs / 2;
}

void Engine::SendRemoval(const Member& to, std::uint32_t id, Removal reason) {
    if (to.link < 0) return;
    std::uint8_t notice[6];
    WireWriter w(notice, sizeof notice);
    w.U8(static_cast<std::uint8_t>(Frame::MemberRemoved));
    w.U32(id);
    w.U8(static_cast<std::uint8_t>(reason));
    SendFrame(to.link, notice, w.Size());
}

void Engine::Counted(Member& m, std::uint32_t size) {
    if (m.sent == m.credited) m.stuckSince = Now();
    m.sent += size;
}

void Engine::Probe(Member& m) {
    const std::uint8_t probe[1] = {static_cast<std::uint8_t>(Frame::Probe)};
    SendFrame(m.link, probe, 1);
    Counted(m, 1);
    m.probedAt = Now();
    // It has already taken nothing for a whole time-out, by the report: a short look suffices.
    m.probeEnds = m.probedAt + t.config_.linkTimeoutMs / 4 + 1;
}

void Engine::CheckStuck(std::uint64_t now) {
    const std::uint64_t since = stuckCheckedAt ? now - stuckCheckedAt : 0;
    stuckCheckedAt = now;
    // While this machine holds, what the others say they took waits unread behind the rest.
    if (!links || !active || holding) return;
    // A link heard from at least once a ping is not silent: one that is, its machine stopped,
    // counts its silence against the link's own time-out, not as taking nothing in.
    const std::uint32_t heard = std::min<std::uint32_t>(t.config_.linkTimeoutMs / 4, 1000);
    for (Member& m : members) {
        if (!m.used || !m.up || m.link < 0) continue;
        if (m.stuckSince && links->SilentFor(m.link) > heard)
            m.stuckSince = std::min(m.stuckSince + since, now);
        if (m.probeEnds && now >= m.probeEnds) {
            const bool tookNothing = m.stuckSince && m.stuckSince <= m.probedAt;
            m.probeEnds = m.probedAt = 0;
            if (tookNothing && isHost) {
                RemoveMember(m.id, "it took in nothing of what was sent to it", false, true,
                             Removal::Stuck);
                continue;
            }
        }
        if (!m.stuckSince || m.reportedStuck || now - m.stuckSince < t.config_.linkTimeoutMs)
            continue;
        m.reportedStuck = true;
        LostMember(m.id, "it took in nothing of what was sent to it for a whole time-out",
                   Removal::Stuck);
    }
}

void Engine::SendNotice(const NetAddress& address, std::uint32_t named) {
    if (!links) return;
    const int link = links->Connect(address);
    if (link < 0) return;
    links->SetTimeout(link, kNoticeMs);
    state[link] = LinkState{};
    state[link].role = Role::Notice;
    state[link].node = named;
}

void Engine::Bury(std::uint32_t id) {
    if (Buried(id)) return;
    buried[buriedNext] = id;
    buriedNext = (buriedNext + 1) % static_cast<int>(sizeof buried / sizeof buried[0]);
}

bool Engine::Buried(std::uint32_t id) const {
    for (std::uint32_t b : buried)
        if (b && b == id) return true;
    return false;
}

void Engine::SendFrame(int link, const std::uint8_t* data, std::uint32_t size) {
    if (links) links->Send(link, data, size, true, 0);
}

void Engine::SendToMembers(const std::uint8_t* data, std::uint32_t size, bool playersOnly,
                           std::uint32_t only) {
    for (const Member& m : members) {
        if (!m.used || !m.up || m.link < 0 || (playersOnly && !m.hasPlayer) ||
            (only && m.id != only))
            continue;
        SendFrame(m.link, data, size);
    }
}

void Engine::PushMessage(NetMessageType type, std::uint32_t from, std::uint32_t player,
                         const std::uint8_t* data, std::uint32_t size) {
    {
        std::lock_guard<std::mutex> lock(t.mu_);
        RingHeader h;
        h.type = static_cast<std::uint8_t>(type);
        h.a = from;
        h.b = player;
        h.size = size;
        if (!t.inbox_->Push(h, data))
            std::fprintf(stderr, "network: the message queue is full; a notice was lost\n");
    }
    t.msgCv_.notify_all();
}

bool Engine::DeliverHeld() {
    {
        std::lock_guard<std::mutex> lock(t.mu_);
        if (!t.inbox_->Fits(heldHeader.size + kSystemReserve * kNetNameSize, kSystemReserve) ||
            !t.inbox_->Push(heldHeader, held))
            return false;
    }
    holding = false;
    // The others' word of what they took waited behind what this machine did not take in.
    Forgive(Now() - holdingSince);
    t.msgCv_.notify_all();
    Took(heldHeader.a, heldHeader.size + 1);
    return true;
}

void Engine::Took(std::uint32_t id, std::uint32_t size) {
    Member* m = FindMember(id);
    if (!m) return;
    m->taken += size;
    if (m->taken - m->told >= kTakenStep) SendTaken(*m);
}

void Engine::SendTaken(Member& m) {
    std::uint8_t frame[5];
    WireWriter w(frame, sizeof frame);
    w.U8(static_cast<std::uint8_t>(Frame::Taken));
    w.U32(m.taken);
    SendFrame(m.link, frame, w.Size());
    m.told = m.taken;
}

void Engine::PublishLoads() {
    if (!links) return;
    std::uint32_t ids[kNetMaxMachines - 1], queued[kNetMaxMachines - 1];
    int n = 0;
    for (const Member& m : members)
        if (m.used && m.up) {
            ids[n] = m.id;
            queued[n++] = m.sent - m.credited;
        }
    std::lock_guard<std::mutex> lock(t.mu_);
    for (Load& l : t.load_)
        for (int i = 0; i < n; ++i)
            if (l.id == ids[i]) l.links = queued[i];
}

void Engine::Publish() {
    std::lock_guard<std::mutex> lock(t.mu_);
    // What waits for each machine is counted from when it joins till it goes.
    for (Load& l : t.load_) {
        const Member* m = l.id ? FindMember(l.id) : nullptr;
        if (!m || !m->up) l = Load{};
    }
    for (const Member& m : members) {
        if (!m.used || !m.up) continue;
        Load* counted = nullptr;
        Load* free = nullptr;
        for (Load& l : t.load_) {
            if (l.id == m.id) counted = &l;
            if (!l.id && !free) free = &l;
        }
        if (!counted && free) *free = Load{m.id, 0, 0};
    }
    t.inSession_ = active;
    if (active) t.lost_ = false;
    t.isHost_ = isHost;
    t.ownId_ = selfId;
    t.hostId_ = hostId;
    t.bound_ = links ? links->Bound() : NetAddress{};
    std::memcpy(t.instance_, instance, 16);
    t.remoteCount_ = 0;
    t.machineCount_ = 0;
    for (const Member& m : members) {
        if (!m.used) continue;
        t.machines_[t.machineCount_++] = m.id;
        if (!m.up || !m.hasPlayer) continue;
        NetPlayerInfo& p = t.remote_[t.remoteCount_++];
        p.id = m.id;
        std::memcpy(p.name, m.name, kNetNameSize);
    }
    // Machines the host said joined, whose greeting is still on its way.
    for (const Expected& e : expected)
        if (e.used) t.machines_[t.machineCount_++] = e.id;
}

}  // namespace plat
