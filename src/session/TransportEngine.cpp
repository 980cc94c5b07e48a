// The network thread's loop, the operations callers wait for, and the links under the rules.
#include "session/TransportEngine.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>

#include "platform/NetLog.h"
#include "session/Frames.h"

namespace session {

using plat::LinkClose;
using plat::LinkEvent;
using plat::LinkEventType;
using plat::NetLog;
using plat::NetLogSession;
using Engine = NetTransport::Engine;

namespace {

// How long a leaving machine goes on serving its closing links at most, so its goodbyes go out.
constexpr std::uint32_t kLeaveFlushMs = 1000;
// The links cut a link on which nothing at all arrived for this many of the rules' gone-times,
// only so that one no rule looks after does not stay for ever: the rules judge silence.
constexpr std::uint32_t kBackstopGones = 2;

MembershipConfig RulesConfig(const NetTransport::Config& c) {
    MembershipConfig m;
    m.linkTimeoutMs = c.linkTimeoutMs;
    m.joinTimeoutMs = c.joinTimeoutMs;
    return m;
}

}  // namespace

Engine::Engine(NetTransport& owner) : t(owner), core(*this, RulesConfig(owner.config_)) {}

std::uint32_t Engine::LeaveWaitMs() const {
    return session::LeaveWaitMs(core.Config()) + kLeaveFlushMs;
}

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
            if (!links && !enumLinks && !retired && !op && !t.op_)
                t.opCv_.wait_for(lock, std::chrono::milliseconds(5));
            if (t.quit_) break;
        }
        if (Paused()) continue;
        TakeOp();
        TakeJoinable();
        DrainOutbox();
        FeedTaken();
        if (links) core.Tick(Now());
        PollLinks();
        PollEnum();
        ServeRetired();
        if (op && op->kind == OpKind::Enum && EnumOver()) FinishEnum();
        if (leaveDone) EndLeave();
        // A session that ended (lost, or a join that failed) lets its endpoint go.
        if (links && !core.Active() && !core.Joining()) Retire();
        Publish();
    }
    if (op) FinishOp(NetStatus::Failed);
    core.Close();
    links.reset();
    enumLinks.reset();
    retired.reset();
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

bool Engine::Paused() {
    std::unique_lock<std::mutex> lock(t.mu_);
    const std::uint64_t now = Now();
    if (!t.pauseUntil_ || now >= t.pauseUntil_) return false;
    const std::uint64_t left = t.pauseUntil_ - now;
    t.opCv_.wait_for(lock, std::chrono::milliseconds(left < 20 ? left : 20));
    return true;
}

// ---- Operations -----------------------------------------------------------------------------

void Engine::TakeOp() {
    if (op) return;
    Op* next = nullptr;
    {
        std::lock_guard<std::mutex> lock(t.mu_);
        next = t.op_;
        if (next) {
            next->taken = true;
            t.op_ = nullptr;
        }
    }
    if (!next) return;
    op = next;
    switch (next->kind) {
    case OpKind::Host: return StartHost(*next);
    case OpKind::Enum: return StartEnum(*next);
    case OpKind::Join: return StartJoin(*next);
    case OpKind::Leave: return StartLeave();
    case OpKind::None: return FinishOp(NetStatus::InvalidParams);
    }
}

void Engine::FinishOp(NetStatus result) {
    if (!op) return;
    bool undo = false;
    {
        // Decided under the caller's lock: either the caller is still waiting and sees this
        // result, or it gave up and what the operation opened is closed again.
        std::lock_guard<std::mutex> lock(t.mu_);
        if (op->abandoned && result == NetStatus::Ok &&
            (op->kind == OpKind::Host || op->kind == OpKind::Join)) {
            undo = true;
            t.inbox_->Clear();
            op->result = NetStatus::TimedOut;
        } else {
            PublishLocked();
            t.bound_ = links && core.Active() ? links->Bound() : plat::NetAddress{};
            op->result = result;
        }
        op->done = true;
    }
    op = nullptr;
    opDeadline = 0;
    enumLink = -1;
    t.opCv_.notify_all();
    if (undo) {
        NetLogSession("a session opened after its caller gave up is closed");
        core.Close();
        Retire();
        Publish();
    }
}

void Engine::StartHost(Op& o) {
    if (core.Active() || core.Joining() || links) return FinishOp(NetStatus::InvalidParams);
    links = t.factory_();
    if (!links || !links->Open(o.at)) {
        links.reset();
        return FinishOp(NetStatus::Failed);
    }
    std::uint8_t instance[16];
    std::random_device rd;
    for (int i = 0; i < 16; i += 4) {
        const std::uint32_t v = rd();
        std::memcpy(instance + i, &v, 4);
    }
    FinishOp(core.Host(Now(), o.app, instance, o.name, o.flags, o.maxMachines));
}

void Engine::StartJoin(Op& o) {
    if (core.Active() || core.Joining() || links) return FinishOp(NetStatus::InvalidParams);
    links = t.factory_();
    const plat::NetAddress bind{plat::IsLoopback(o.at) ? plat::kLoopbackHost : plat::kAnyHost, 0};
    if (!links || !links->Open(bind)) {
        links.reset();
        return FinishOp(NetStatus::Failed);
    }
    core.Join(Now(), o.at, o.app, o.instance);
}

void Engine::StartLeave() {
    // What callers queued before they asked to leave goes first.
    while (DrainOutbox()) {
    }
    if (!core.Active() && !core.Joining()) {
        Retire();
        leaveDone = true;
        return;
    }
    core.Leave(Now());
}

void Engine::EndLeave() {
    leaveDone = false;
    Retire();
    // Serve the closing links until the others have the goodbyes, a little while at most.
    LinkEvent ev;
    while (retired && !retired->Idle() && Now() < retiredUntil) retired->Poll(ev, 5);
    retired.reset();
    {
        std::lock_guard<std::mutex> lock(t.mu_);
        // Left, not lost: the next session starts afresh.
        t.view_->lost = false;
    }
    FinishOp(NetStatus::Ok);
}

void Engine::Finished(NetStatus result) {
    if (!op) return;
    if (op->kind == OpKind::Leave) {
        leaveDone = true;
        return;
    }
    FinishOp(result);
}

void Engine::Retire() {
    if (!links) return;
    links->Flush();
    retired = std::move(links);
    retiredUntil = Now() + kLeaveFlushMs;
    std::lock_guard<std::mutex> lock(t.mu_);
    t.bound_ = plat::NetAddress{};
}

void Engine::ServeRetired() {
    if (!retired) return;
    LinkEvent ev;
    for (int n = 0; retired && n < 64 && retired->Poll(ev, 0); ++n) {
    }
    if (Now() >= retiredUntil || retired->Idle()) retired.reset();
}

// ---- Enumeration ----------------------------------------------------------------------------

void Engine::StartEnum(Op& o) {
    enumLinks = t.factory_();
    const plat::NetAddress bind{plat::IsLoopback(o.at) ? plat::kLoopbackHost : plat::kAnyHost, 0};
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
    answerDeadline = Now() + std::min(kNetFirstAnswerMs, t.config_.enumTimeoutMs);
}

void Engine::PollEnum() {
    LinkEvent ev;
    for (int n = 0; enumLinks && n < 64 && enumLinks->Poll(ev, n == 0 && !links ? 1 : 0); ++n)
        OnEnumEvent(ev);
}

bool Engine::EnumOver() {
    const std::uint64_t now = Now();
    if (now >= opDeadline) return true;
    if (!answerDeadline || now < answerDeadline) return false;
    answerDeadline = 0;
    // Nothing listens there: no need to wait out the rest.
    if (enumLink < 0 || !enumLinks || enumLinks->Answered(enumLink)) return false;
    NetLog("no session listed: nothing answered at the address within %u ms", kNetFirstAnswerMs);
    return true;
}

void Engine::FinishEnum() {
    if (enumLinks) {
        if (enumLink >= 0) enumLinks->Disconnect(enumLink);
        enumLinks->Flush();
        enumLinks.reset();
    }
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
        op->found[op->count++] = info;
    FinishEnum();
}

// ---- What callers queued, and what the game took ---------------------------------------------

bool Engine::DrainOutbox() {
    // A bounded batch, so that the links are served between batches.
    for (int n = 0; n < 256; ++n) {
        RingHeader h;
        int joinable = -1;
        {
            std::lock_guard<std::mutex> lock(t.mu_);
            const RingHeader* front = t.outbox_->Front();
            if (!front) return false;
            h = *front;
            t.outbox_->Pop(out, sizeof out);
            // A state set before this was queued goes first, so that what follows it arrives after.
            std::swap(joinable, t.joinable_);
        }
        const std::uint64_t now = Now();
        if (joinable >= 0) core.SetJoinable(now, joinable != 0);
        switch (h.type) {
        case kOutData: {
            const NetStatus s = core.Send(now, h.a, out, h.size);
            // The caller was told it went, by the same bound: a message the rules refuse
            // anyway is dropped, and said.
            if (s != NetStatus::Ok && s != NetStatus::NoSession && s != NetStatus::InvalidParams)
                NetLog("a message to machine %u was dropped: the session refused it (status %u)",
                       h.a, static_cast<unsigned>(s));
            break;
        }
        case kOutPlayer: {
            char name[kNetNameSize] = {};
            std::memcpy(name, out, std::min<std::uint32_t>(h.size, kNetNameSize - 1));
            core.CreatePlayer(now, name);
            break;
        }
        case kOutPlayerGone: core.DestroyPlayer(now); break;
        case kOutRaw: SendRaw(h); break;
        default: break;
        }
        std::lock_guard<std::mutex> lock(t.mu_);
        // The session's own count of what waits takes over from the outbox's.
        PublishLocked();
        if (h.type == kOutData) {
            t.outboxBytes_ -= std::min(t.outboxBytes_, h.size);
            t.outboxMessages_ -= std::min<std::uint32_t>(t.outboxMessages_, 1);
        }
    }
    return true;
}

void Engine::SendRaw(const RingHeader& h) {
    if (!links) return;
    int to[kNetMaxMachines];
    int n = 0;
    if (h.a || !core.View().isHost) {
        to[n++] = core.LinkTo(h.a);
    } else {
        const SessionView& v = core.View();
        for (int i = 0; i < v.playerCount; ++i) to[n++] = core.LinkTo(v.players[i].id);
    }
    for (int i = 0; i < n; ++i)
        if (to[i] >= 0)
            links->Send(to[i], out, h.size, (h.b & 1) != 0, static_cast<std::uint8_t>(h.b >> 8));
}

void Engine::TakeJoinable() {
    int joinable = -1;
    {
        std::lock_guard<std::mutex> lock(t.mu_);
        std::swap(joinable, t.joinable_);
    }
    if (joinable >= 0) core.SetJoinable(Now(), joinable != 0);
}

void Engine::FeedTaken() {
    NetTransport::Taken taken[kNetMaxMachines];
    int n = 0;
    {
        std::lock_guard<std::mutex> lock(t.mu_);
        for (NetTransport::Taken& k : t.taken_) {
            if (!k.count) continue;
            taken[n++] = k;
            k = NetTransport::Taken{};
        }
    }
    const std::uint64_t now = Now();
    for (int i = 0; i < n; ++i) core.OnTaken(now, taken[i].from, taken[i].seq, taken[i].count);
}

// ---- The links under the rules --------------------------------------------------------------

void Engine::PollLinks() {
    if (!links) return;
    const std::uint32_t wait = enumLinks || retired ? 0 : 1;
    if (core.Holding()) {
        // The game has not made room yet: nothing more is taken in, but the links are kept
        // going, so that this machine is not taken for a silent one.
        links->Service(wait);
        return;
    }
    LinkEvent ev;
    for (int n = 0; links && !core.Holding() && n < 256; ++n) {
        if (!links->Poll(ev, n == 0 ? wait : 0)) break;
        const std::uint64_t now = Now();
        switch (ev.type) {
        case LinkEventType::Connected: core.OnConnected(now, ev.link); break;
        case LinkEventType::Disconnected: core.OnDisconnected(now, ev.link, ev.close); break;
        case LinkEventType::Received:
            // What the game did before this came is done first: a join asked after SetJoinable
            // or CreatePlayer returned is answered by them.
            TakeJoinable();
            DrainOutbox();
            core.OnFrame(now, ev.link, ev.data, ev.size, ev.reliable, ev.channel);
            break;
        case LinkEventType::Failed:
            links.reset();
            core.OnFailed(now);
            break;
        }
    }
}

int Engine::Connect(const plat::NetAddress& to) {
    if (!links) return -1;
    const int link = links->Connect(to);
    if (link >= 0) links->SetTimeout(link, kBackstopGones * GoneMs(core.Config()));
    return link;
}

void Engine::Send(int link, const std::uint8_t* data, std::uint32_t size) {
    if (links) links->Send(link, data, size, true, 0);
}

void Engine::Close(int link, LinkClose how) {
    if (!links) return;
    switch (how) {
    case LinkClose::Left: return links->Disconnect(link);
    case LinkClose::Removed: return links->Remove(link);
    case LinkClose::Refused:
    case LinkClose::Lost: return links->Drop(link);
    }
}

void Engine::Admit(int link) {
    if (!links) return;
    links->Admit(link);
    links->SetTimeout(link, kBackstopGones * GoneMs(core.Config()));
}

plat::NetAddress Engine::PeerAddress(int link) const {
    return links ? links->PeerAddress(link) : plat::NetAddress{};
}

std::uint64_t Engine::SendMark(int link) const { return links ? links->SendMark(link) : 0; }

bool Engine::Delivered(int link, std::uint64_t mark) const {
    return links && links->Delivered(link, mark);
}

bool Engine::Answered(int link) const { return !links || links->Answered(link); }

bool Engine::Full(int link) const { return links && links->Full(link); }

std::uint32_t Engine::SilentFor(int link) const {
    return links ? links->SilentFor(link) : UINT32_MAX;
}

std::uint32_t Engine::UnreadFor() const { return links ? links->UnreadFor() : 0; }

std::uint32_t Engine::Window(int link) const { return links ? links->Window(link) : UINT32_MAX; }

bool Engine::Deliver(const Delivery& d) {
    {
        std::lock_guard<std::mutex> lock(t.mu_);
        // The callers see the session as it was when the message came: a machine that left is
        // off the list before the game hears it.
        PublishLocked();
        RingHeader h;
        h.type = static_cast<std::uint8_t>(d.type);
        h.a = d.from;
        h.b = d.player;
        h.c = d.seq;
        h.size = d.size;
        if (d.type == NetMessageType::Data) {
            if (!t.inbox_->Fits(d.size + kSystemReserve * kNetNameSize, kSystemReserve) ||
                !t.inbox_->Push(h, d.data))
                return false;
        } else if (!t.inbox_->Push(h, d.data)) {
            NetLog("the message queue is full; a notice was lost");
        }
    }
    t.msgCv_.notify_all();
    return true;
}

void Engine::PublishLocked() {
    if (!core.TakeViewChange()) return;
    const bool was = t.view_->inSession;
    *t.view_ = core.View();
    if (was && !t.view_->inSession) {
        t.ownPlayer_ = false;
        std::memset(t.ownName_, 0, sizeof t.ownName_);
        t.outboxBytes_ = t.outboxMessages_ = 0;
        t.joinable_ = -1;
        for (NetTransport::Taken& k : t.taken_) k = NetTransport::Taken{};
    }
}

void Engine::Publish() {
    std::lock_guard<std::mutex> lock(t.mu_);
    PublishLocked();
}

}  // namespace session
