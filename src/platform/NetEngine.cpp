#include "platform/NetEngine.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>

#include "platform/NetRing.h"
#include "platform/NetWire.h"

namespace plat {

namespace {

constexpr std::uint32_t kLeaveFlushMs = 150;
// Room kept in the inbox for the messages about machines, so a flood of data cannot crowd out
// the news that a machine left.
constexpr std::uint32_t kSystemReserve = 16;

enum RefuseReason : std::uint8_t { kRefusedClosed = 1, kRefusedFull = 2, kRefusedNoSession = 3 };

NetStatus StatusOfRefusal(std::uint32_t reason) {
    switch (reason) {
    case kRefusedClosed: return NetStatus::Refused;
    case kRefusedFull: return NetStatus::Full;
    default: return NetStatus::NoSession;
    }
}

void Describe(NetLinks& links, int link, char* out, std::size_t size) {
    FormatNetAddress(links.PeerAddress(link), out, size);
}

}  // namespace

using Engine = NetTransport::Engine;

std::uint64_t Engine::Now() const {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void Engine::Run() {
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(t.mu_);
            if (t.quit_) break;
            if (!links && !enumLinks && !op && !t.op_)
                t.opCv_.wait_for(lock, std::chrono::milliseconds(5));
            if (t.quit_) break;
        }
        TakeOp();
        DrainOutbox();
        PollLinks();
        CheckDeadlines();
    }
    if (op) FinishOp(NetStatus::Failed);
    DoLeave();
    {
        // An operation posted as the transport was closing is answered, not left waiting.
        std::lock_guard<std::mutex> lock(t.mu_);
        if (t.op_) {
            t.op_->result = NetStatus::Failed;
            t.op_->done = true;
            t.op_ = nullptr;
        }
    }
    t.opCv_.notify_all();
}

void Engine::TakeOp() {
    if (op) return;
    Op* next = nullptr;
    {
        std::lock_guard<std::mutex> lock(t.mu_);
        next = t.op_;
    }
    if (!next) return;
    op = next;
    switch (next->kind) {
    case OpKind::Host: StartHost(*next); break;
    case OpKind::Enum: StartEnum(*next); break;
    case OpKind::Join: StartJoin(*next); break;
    case OpKind::Leave:
        DoLeave();
        FinishOp(NetStatus::Ok);
        break;
    case OpKind::None: FinishOp(NetStatus::InvalidParams); break;
    }
}

void Engine::FinishOp(NetStatus result) {
    if (!op) return;
    {
        std::lock_guard<std::mutex> lock(t.mu_);
        op->result = result;
        op->done = true;
        t.op_ = nullptr;
    }
    op = nullptr;
    enumLink = -1;
    t.opCv_.notify_all();
}

void Engine::DrainOutbox() {
    // A bounded batch, so that the links are served between batches.
    for (int n = 0; n < 256; ++n) {
        RingHeader h;
        {
            std::lock_guard<std::mutex> lock(t.mu_);
            const RingHeader* front = t.outbox_->Front();
            if (!front) return;
            h = *front;
            t.outbox_->Pop(out, sizeof out);
        }
        if (!links || !active) continue;
        switch (h.type) {
        case kOutData: SendToMembers(out, h.size, true, h.a); break;
        case kOutPlayer: {
            WireReader r(out + 1, h.size - 1);
            r.Name(announcedName, sizeof announcedName);
            announced = true;
            SendToMembers(out, h.size, false, 0);
            break;
        }
        case kOutState:
            if (!isHost) break;
            joinable = out[1] != 0;
            SendToMembers(out, h.size, false, 0);
            break;
        case kOutRaw:
            for (Member& m : members)
                if (m.used && m.up && (h.a == 0 || m.id == h.a))
                    links->Send(m.link, out, h.size, (h.b & 1) != 0,
                                static_cast<std::uint8_t>(h.b >> 8));
            break;
        default: break;
        }
    }
}

void Engine::PollLinks() {
    LinkEvent ev;
    if (links) {
        const std::uint32_t wait = enumLinks ? 0 : 1;
        for (int n = 0; links && n < 256 && links->Poll(ev, n == 0 ? wait : 0); ++n) OnEvent(ev);
    }
    if (enumLinks)
        for (int n = 0; enumLinks && n < 64 && enumLinks->Poll(ev, n == 0 ? 1 : 0); ++n)
            OnEnumEvent(ev);
}

void Engine::CheckDeadlines() {
    const std::uint64_t now = Now();
    if (op && opDeadline && now >= opDeadline) {
        if (op->kind == OpKind::Enum) FinishEnum();
        else if (op->kind == OpKind::Join) FinishJoin(NetStatus::TimedOut);
    }
    if (!links) return;
    for (int i = 0; i < NetLinks::kMaxLinks; ++i) {
        LinkState& s = state[i];
        if ((s.role == Role::Incoming || s.role == Role::PendingHello) && now >= s.deadline) {
            links->Drop(i);
            s = LinkState{};
        }
    }
    for (Expected& e : expected)
        if (e.used && now >= e.deadline) e = Expected{};
}

// --- Operations ---------------------------------------------------------------------------

void Engine::StartHost(Op& o) {
    if (active || links) return FinishOp(NetStatus::InvalidParams);
    links = t.factory_();
    if (!links || !links->Open(o.at)) {
        links.reset();
        return FinishOp(NetStatus::Failed);
    }
    std::random_device rd;
    for (int i = 0; i < 16; i += 4) {
        const std::uint32_t v = rd();
        std::memcpy(instance + i, &v, 4);
    }
    std::memcpy(app, o.app, 16);
    std::memcpy(sessionName, o.name, kNetNameSize);
    sessionName[kNetNameSize - 1] = 0;
    flags = o.flags;
    maxMachines = o.maxMachines;
    joinable = true;
    selfId = hostId = 1;
    nextId = 2;
    isHost = true;
    active = true;
    Publish();
    FinishOp(NetStatus::Ok);
}

void Engine::StartEnum(Op& o) {
    enumLinks = t.factory_();
    const NetAddress bind{IsLoopback(o.at) ? kLoopbackHost : kAnyHost, 0};
    if (!enumLinks || !enumLinks->Open(bind)) {
        enumLinks.reset();
        return FinishOp(NetStatus::Failed);
    }
    enumLink = enumLinks->Connect(o.at);
    if (enumLink < 0) {
        enumLinks.reset();
        return FinishOp(NetStatus::Failed);
    }
    enumLinks->SetTimeout(enumLink, t.config_.enumTimeoutMs);
    opDeadline = Now() + t.config_.enumTimeoutMs;
}

void Engine::FinishEnum() {
    if (enumLinks) {
        if (enumLink >= 0) enumLinks->Disconnect(enumLink);
        enumLinks->Flush();
        enumLinks.reset();
    }
    opDeadline = 0;
    // Nothing found is not a failure: the list is simply empty.
    FinishOp(NetStatus::Ok);
}

void Engine::OnEnumEvent(const LinkEvent& ev) {
    if (!op || op->kind != OpKind::Enum || ev.link != enumLink) return;
    if (ev.type == LinkEventType::Connected) {
        std::uint8_t req[17];
        WireWriter w(req, sizeof req);
        w.U8(static_cast<std::uint8_t>(Frame::EnumRequest));
        w.Bytes(op->app, 16);
        enumLinks->Send(enumLink, req, w.Size(), true, 0);
        return;
    }
    if (ev.type != LinkEventType::Received) {
        if (ev.type == LinkEventType::Disconnected) enumLink = -1;
        return FinishEnum();
    }
    WireReader r(ev.data, ev.size);
    NetSessionInfo info;
    const bool wellFormed = ev.reliable && ev.channel == 0 &&
                            r.U8() == static_cast<std::uint8_t>(Frame::EnumReply);
    r.Bytes(info.instance, 16);
    info.flags = r.U32();
    info.maxMachines = r.U8();
    info.machines = r.U8();
    const bool open = r.U8() != 0;
    r.Name(info.name, sizeof info.name);
    if (wellFormed && r.Done() && open && info.machines < info.maxMachines &&
        op->count < op->capacity)
        op->out[op->count++] = info;
    FinishEnum();
}

void Engine::StartJoin(Op& o) {
    if (active || links) return FinishOp(NetStatus::InvalidParams);
    links = t.factory_();
    const NetAddress bind{IsLoopback(o.at) ? kLoopbackHost : kAnyHost, 0};
    if (!links || !links->Open(bind)) {
        links.reset();
        return FinishOp(NetStatus::Failed);
    }
    const int link = links->Connect(o.at);
    if (link < 0) {
        links.reset();
        return FinishOp(NetStatus::Failed);
    }
    links->SetTimeout(link, t.config_.linkTimeoutMs);
    state[link] = LinkState{};
    state[link].role = Role::ToHost;
    std::memcpy(app, o.app, 16);
    std::memcpy(instance, o.instance, 16);
    joining = true;
    opDeadline = Now() + t.config_.joinTimeoutMs;
}

void Engine::FinishJoin(NetStatus result) {
    opDeadline = 0;
    joining = false;
    if (result == NetStatus::Ok) {
        active = true;
        Publish();
    } else {
        CloseSession();
    }
    FinishOp(result);
}

void Engine::DoLeave() {
    if (!links) return CloseSession();
    DrainOutbox();
    for (int i = 0; i < NetLinks::kMaxLinks; ++i)
        if (state[i].role != Role::Free) links->Disconnect(i);
    // Serve the links a little longer, so what was queued and the goodbyes go out.
    const std::uint64_t until = Now() + kLeaveFlushMs;
    LinkEvent ev;
    while (Now() < until) links->Poll(ev, 5);
    CloseSession();
}

void Engine::CloseSession() {
    links.reset();
    for (LinkState& s : state) s = LinkState{};
    for (Member& m : members) m = Member{};
    for (Expected& e : expected) e = Expected{};
    active = joining = isHost = announced = false;
    selfId = hostId = nextId = 0;
    std::lock_guard<std::mutex> lock(t.mu_);
    t.inSession_ = false;
    t.isHost_ = false;
    t.ownId_ = 0;
    t.ownPlayer_ = false;
    t.hostId_ = 0;
    t.remoteCount_ = 0;
    t.bound_ = NetAddress{};
}

// --- Events --------------------------------------------------------------------------------

void Engine::OnEvent(const LinkEvent& ev) {
    if (ev.type == LinkEventType::Failed) return SessionLost();
    const int link = ev.link;
    if (link < 0 || link >= NetLinks::kMaxLinks) return;
    LinkState& s = state[link];
    switch (ev.type) {
    case LinkEventType::Connected:
        if (s.role == Role::Free) {
            s.role = Role::Incoming;
            s.deadline = Now() + t.config_.joinTimeoutMs;
            links->SetTimeout(link, t.config_.linkTimeoutMs);
        } else if (s.role == Role::ToHost) {
            std::uint8_t req[33];
            WireWriter w(req, sizeof req);
            w.U8(static_cast<std::uint8_t>(Frame::JoinRequest));
            w.Bytes(app, 16);
            w.Bytes(instance, 16);
            SendFrame(link, req, w.Size());
        } else if (s.role == Role::Greeting) {
            WireWriter w(frame, sizeof frame);
            w.U8(static_cast<std::uint8_t>(Frame::Hello));
            w.Bytes(instance, 16);
            w.U32(selfId);
            w.U8(announced ? 1 : 0);
            w.Name(announced ? announcedName : "", kNetNameSize - 1);
            SendFrame(link, frame, w.Size());
        }
        return;
    case LinkEventType::Disconnected: return OnLinkGone(link);
    case LinkEventType::Received:
        if (!ev.reliable || ev.channel != 0 || ev.size == 0)
            return Violation(link, "a packet outside the reliable channel");
        return OnPacket(link, ev.data, ev.size);
    case LinkEventType::Failed: return;
    }
}

void Engine::OnPacket(int link, const std::uint8_t* data, std::uint32_t size) {
    switch (state[link].role) {
    case Role::Incoming: return OnIncoming(link, data, size);
    case Role::ToHost: return OnToHost(link, data, size);
    case Role::Greeting: return OnGreeting(link, data, size);
    case Role::Member: return OnMember(link, data, size);
    case Role::PendingHello: return Violation(link, "a packet before it was announced");
    case Role::Free: return;
    }
}

void Engine::OnIncoming(int link, const std::uint8_t* data, std::uint32_t size) {
    WireReader r(data, size);
    const std::uint32_t type = r.U8();
    if (type == static_cast<std::uint8_t>(Frame::EnumRequest)) {
        std::uint8_t asked[16];
        r.Bytes(asked, 16);
        if (!r.Done()) return Violation(link, "a malformed enumeration");
        if (active && isHost && std::memcmp(asked, app, 16) == 0) {
            WireWriter w(frame, sizeof frame);
            w.U8(static_cast<std::uint8_t>(Frame::EnumReply));
            w.Bytes(instance, 16);
            w.U32(flags);
            w.U8(maxMachines);
            w.U8(1 + MemberCount());
            w.U8(joinable ? 1 : 0);
            w.Name(sessionName, kNetNameSize - 1);
            SendFrame(link, frame, w.Size());
        }
        links->Disconnect(link);
        state[link] = LinkState{};
        return;
    }
    if (type == static_cast<std::uint8_t>(Frame::JoinRequest)) {
        std::uint8_t askedApp[16], askedInstance[16];
        r.Bytes(askedApp, 16);
        r.Bytes(askedInstance, 16);
        if (!r.Done()) return Violation(link, "a malformed join request");
        std::uint8_t reason = 0;
        if (!active || !isHost || std::memcmp(askedApp, app, 16) != 0 ||
            std::memcmp(askedInstance, instance, 16) != 0)
            reason = kRefusedNoSession;
        else if (!joinable) reason = kRefusedClosed;
        else if (1 + MemberCount() >= static_cast<int>(maxMachines)) reason = kRefusedFull;
        if (reason) {
            const std::uint8_t refuse[2] = {static_cast<std::uint8_t>(Frame::JoinRefuse), reason};
            SendFrame(link, refuse, 2);
            links->Disconnect(link);
            state[link] = LinkState{};
            return;
        }
        const std::uint32_t id = nextId++;
        const NetAddress address = links->PeerAddress(link);
        // The members first learn of the newcomer, then the newcomer of them.
        std::uint8_t added[11];
        WireWriter a(added, sizeof added);
        a.U8(static_cast<std::uint8_t>(Frame::MemberAdded));
        a.U32(id);
        a.U32(address.host);
        a.U16(address.port);
        SendToMembers(added, a.Size(), false, 0);

        WireWriter w(frame, sizeof frame);
        w.U8(static_cast<std::uint8_t>(Frame::JoinAccept));
        w.U32(id);
        w.U32(selfId);
        w.U8(joinable ? 1 : 0);
        w.U32(flags);
        w.U8(maxMachines);
        w.U32(nextId);
        w.Name(sessionName, kNetNameSize - 1);
        w.U8(announced ? 1 : 0);
        w.Name(announced ? announcedName : "", kNetNameSize - 1);
        int up = 0;
        for (const Member& m : members) up += m.used && m.up ? 1 : 0;
        w.U8(up);
        for (const Member& m : members) {
            if (!m.used || !m.up) continue;
            w.U32(m.id);
            w.U32(m.address.host);
            w.U16(m.address.port);
        }
        SendFrame(link, frame, w.Size());
        if (!AddMember(id, link, address)) return Violation(link, "no room for a machine");
        Establish(link, id, false, "", false);
        return;
    }
    if (type == static_cast<std::uint8_t>(Frame::Hello)) {
        std::uint8_t theirInstance[16];
        r.Bytes(theirInstance, 16);
        const std::uint32_t id = r.U32();
        LinkState& s = state[link];
        s.hasPlayer = r.U8() != 0;
        r.Name(s.name, sizeof s.name);
        if (!r.Done()) return Violation(link, "a malformed greeting");
        if ((!active && !joining) || std::memcmp(theirInstance, instance, 16) != 0 || id == 0 ||
            id == selfId || FindMember(id))
            return Violation(link, "a greeting from outside the session");
        const NetAddress address = links->PeerAddress(link);
        for (Expected& e : expected) {
            if (!e.used || e.id != id) continue;
            if (!(e.address == address)) return Violation(link, "a greeting from a wrong address");
            e = Expected{};
            if (!AddMember(id, link, address)) return Violation(link, "no room for a machine");
            Establish(link, id, s.hasPlayer, s.name, true);
            return;
        }
        // The host's notice of this newcomer may still be on its way.
        s.role = Role::PendingHello;
        s.node = id;
        s.deadline = Now() + t.config_.joinTimeoutMs;
        return;
    }
    Violation(link, "an unexpected first packet");
}

void Engine::OnToHost(int link, const std::uint8_t* data, std::uint32_t size) {
    WireReader r(data, size);
    const std::uint32_t type = r.U8();
    if (type == static_cast<std::uint8_t>(Frame::JoinRefuse)) {
        const std::uint32_t reason = r.U8();
        links->Disconnect(link);
        state[link] = LinkState{};
        return FinishJoin(r.Done() ? StatusOfRefusal(reason) : NetStatus::Failed);
    }
    if (type != static_cast<std::uint8_t>(Frame::JoinAccept) || !joining) {
        Violation(link, "an unexpected answer to a join");
        return;
    }
    const std::uint32_t you = r.U32();
    const std::uint32_t host = r.U32();
    const bool open = r.U8() != 0;
    const std::uint32_t theirFlags = r.U32();
    const std::uint32_t theirMax = r.U8();
    const std::uint32_t next = r.U32();
    char name[kNetNameSize];
    r.Name(name, sizeof name);
    const bool hostHasPlayer = r.U8() != 0;
    char hostName[kNetNameSize];
    r.Name(hostName, sizeof hostName);
    const std::uint32_t count = r.U8();
    struct Listed {
        std::uint32_t id;
        NetAddress address;
    } listed[kNetMaxMachines];
    bool valid = you != 0 && host != 0 && you != host && theirMax >= 2 &&
                 theirMax <= kNetMaxMachines && count + 2 <= theirMax;
    for (std::uint32_t i = 0; valid && i < count; ++i) {
        listed[i].id = r.U32();
        listed[i].address.host = r.U32();
        listed[i].address.port = static_cast<std::uint16_t>(r.U16());
        valid = listed[i].id != 0 && listed[i].id != you && listed[i].id != host;
        for (std::uint32_t j = 0; valid && j < i; ++j) valid = listed[j].id != listed[i].id;
    }
    if (!valid || !r.Done()) return Violation(link, "a malformed join answer");

    selfId = you;
    hostId = host;
    joinable = open;
    flags = theirFlags;
    maxMachines = theirMax;
    nextId = next;
    std::memcpy(sessionName, name, kNetNameSize);
    AddMember(host, link, links->PeerAddress(link));
    Establish(link, host, hostHasPlayer, hostName, false);
    for (std::uint32_t i = 0; i < count; ++i) {
        const int greet = links->Connect(listed[i].address);
        if (greet < 0 || state[greet].role != Role::Free) return FinishJoin(NetStatus::Failed);
        links->SetTimeout(greet, t.config_.linkTimeoutMs);
        state[greet].role = Role::Greeting;
        state[greet].node = listed[i].id;
        AddMember(listed[i].id, greet, listed[i].address);
    }
    if (count == 0) FinishJoin(NetStatus::Ok);
}

void Engine::OnGreeting(int link, const std::uint8_t* data, std::uint32_t size) {
    WireReader r(data, size);
    const std::uint32_t type = r.U8();
    const bool hasPlayer = r.U8() != 0;
    char name[kNetNameSize];
    r.Name(name, sizeof name);
    if (type != static_cast<std::uint8_t>(Frame::HelloAck) || !r.Done())
        return Violation(link, "a malformed greeting answer");
    Establish(link, state[link].node, hasPlayer, name, false);
    if (!joining) return;
    for (const Member& m : members)
        if (m.used && !m.up) return;
    FinishJoin(NetStatus::Ok);
}

void Engine::OnMember(int link, const std::uint8_t* data, std::uint32_t size) {
    Member* m = FindMember(state[link].node);
    if (!m) return Violation(link, "a packet from an unknown machine");
    WireReader r(data, size);
    const std::uint32_t type = r.U8();
    if (type == static_cast<std::uint8_t>(Frame::Data)) {
        if (!m->hasPlayer || !announced) return Violation(link, "data without a player");
        if (size < 2 || size - 1 >= kNetMaxData) return Violation(link, "a message of a wrong size");
        std::lock_guard<std::mutex> lock(t.mu_);
        RingHeader h;
        h.type = static_cast<std::uint8_t>(NetMessageType::Data);
        h.a = m->id;
        h.b = selfId;
        h.size = size - 1;
        if (t.inbox_->Fits(h.size + kSystemReserve * kNetNameSize, kSystemReserve) &&
            t.inbox_->Push(h, data + 1)) {
            t.msgCv_.notify_all();
            return;
        }
    } else if (type == static_cast<std::uint8_t>(Frame::PlayerCreated)) {
        char name[kNetNameSize];
        r.Name(name, sizeof name);
        if (!r.Done() || m->hasPlayer) return Violation(link, "a malformed player");
        return MemberPlayer(*m, name);
    } else if (type == static_cast<std::uint8_t>(Frame::MemberAdded)) {
        const std::uint32_t id = r.U32();
        NetAddress address;
        address.host = r.U32();
        address.port = static_cast<std::uint16_t>(r.U16());
        if (!r.Done() || m->id != hostId || id == 0 || id == selfId || FindMember(id))
            return Violation(link, "a malformed notice of a machine");
        if (id >= nextId) nextId = id + 1;
        for (int i = 0; i < NetLinks::kMaxLinks; ++i) {
            LinkState& s = state[i];
            if (s.role != Role::PendingHello || s.node != id) continue;
            if (!(links->PeerAddress(i) == address)) {
                Violation(i, "a greeting from a wrong address");
                break;
            }
            if (!AddMember(id, i, address)) return Violation(i, "no room for a machine");
            Establish(i, id, s.hasPlayer, s.name, true);
            return;
        }
        return ExpectMember(id, address);
    } else if (type == static_cast<std::uint8_t>(Frame::SessionState)) {
        const std::uint32_t open = r.U8();
        if (!r.Done() || m->id != hostId || open > 1)
            return Violation(link, "a malformed session state");
        joinable = open != 0;
        return;
    } else {
        return Violation(link, "an unknown packet");
    }
    // The inbox is full: whoever fills it faster than the game reads is cut off.
    Violation(link, "more messages than the queue holds");
}

void Engine::OnLinkGone(int link) {
    LinkState s = state[link];
    state[link] = LinkState{};
    switch (s.role) {
    case Role::ToHost:
        if (joining) FinishJoin(NetStatus::NoSession);
        else RemoveMember(s.node);
        return;
    case Role::Greeting:
        if (joining) return FinishJoin(NetStatus::Failed);
        return RemoveMember(s.node);
    case Role::Member: return RemoveMember(s.node);
    default: return;
    }
}

void Engine::Violation(int link, const char* what) {
    if (links) {
        char where[32];
        Describe(*links, link, where, sizeof where);
        std::fprintf(stderr, "network: dropped the link to %s: %s\n", where, what);
        links->Drop(link);
    }
    const LinkState s = state[link];
    state[link] = LinkState{};
    if (s.role == Role::Member) RemoveMember(s.node);
    else if ((s.role == Role::ToHost || s.role == Role::Greeting) && joining)
        FinishJoin(NetStatus::Failed);
}

void Engine::SessionLost() {
    std::fprintf(stderr, "network: the session is lost\n");
    const bool wasActive = active;
    if (joining) FinishJoin(NetStatus::Failed);
    CloseSession();
    if (wasActive) PushMessage(NetMessageType::SessionLost, 0, 0, nullptr, 0);
}

// --- Session state ---------------------------------------------------------------------------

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
    PushMessage(NetMessageType::PlayerCreated, 0, m.id, reinterpret_cast<const std::uint8_t*>(m.name),
                static_cast<std::uint32_t>(std::strlen(m.name)));
}

void Engine::ExpectMember(std::uint32_t id, const NetAddress& address) {
    for (Expected& e : expected) {
        if (e.used) continue;
        e.used = true;
        e.id = id;
        e.address = address;
        e.deadline = Now() + t.config_.joinTimeoutMs + 1000;
        return;
    }
}

void Engine::RemoveMember(std::uint32_t id) {
    Member* m = FindMember(id);
    if (!m) return;
    const bool hadPlayer = m->hasPlayer;
    if (m->link >= 0 && state[m->link].node == id && state[m->link].role != Role::Free) {
        links->Drop(m->link);
        state[m->link] = LinkState{};
    }
    *m = Member{};
    if (joining) {
        // A machine gone in the middle of our join leaves us with a partial mesh: start over.
        return FinishJoin(NetStatus::Failed);
    }
    if (hadPlayer) PushMessage(NetMessageType::PlayerDestroyed, 0, id, nullptr, 0);
    if (id == hostId && active) {
        // Every machine picks the one that joined first among those left, so all pick the same.
        std::uint32_t next = selfId;
        for (const Member& other : members)
            if (other.used && other.up && other.id < next) next = other.id;
        hostId = next;
        if (next == selfId) {
            isHost = true;
            PushMessage(NetMessageType::BecameHost, 0, selfId, nullptr, 0);
        }
    }
    Publish();
}

void Engine::SendFrame(int link, const std::uint8_t* data, std::uint32_t size) {
    if (links) links->Send(link, data, size, true, 0);
}

void Engine::SendToMembers(const std::uint8_t* data, std::uint32_t size, bool playersOnly,
                           std::uint32_t only) {
    for (const Member& m : members) {
        if (!m.used || !m.up || (playersOnly && !m.hasPlayer) || (only && m.id != only)) continue;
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

void Engine::Publish() {
    std::lock_guard<std::mutex> lock(t.mu_);
    t.inSession_ = active;
    t.isHost_ = isHost;
    t.ownId_ = selfId;
    t.hostId_ = hostId;
    t.bound_ = links ? links->Bound() : NetAddress{};
    std::memcpy(t.instance_, instance, 16);
    t.remoteCount_ = 0;
    for (const Member& m : members) {
        if (!m.used || !m.up || !m.hasPlayer) continue;
        NetPlayerInfo& p = t.remote_[t.remoteCount_++];
        p.id = m.id;
        std::memcpy(p.name, m.name, kNetNameSize);
    }
}

}  // namespace plat
