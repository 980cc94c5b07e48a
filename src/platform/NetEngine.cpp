// The network thread's loop and the operations callers wait for.
#include "platform/NetEngine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>

#include "platform/NetRing.h"
#include "platform/NetWire.h"

namespace plat {

namespace {
// How long a leaving machine goes on serving its closing links at most, so its goodbyes go out.
constexpr std::uint32_t kLeaveFlushMs = 1000;
}  // namespace

using Engine = NetTransport::Engine;

// The steady clock never steps back, so setting the system time does not move a deadline.
std::uint64_t Engine::Now() const {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// One turn takes a posted operation, sends what callers queued, serves the links and then looks at
// the clocks. Operations come before the outbox because DrainOutbox throws away frames while no
// session is active.
void Engine::Run() {
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(t.mu_);
            if (t.quit_) break;
            // Sleeps only when there is nothing to serve. The posted operation is looked at under
            // the same lock the wait releases, so one posted just before is not slept through.
            // With links open, the wait inside PollLinks paces the loop instead.
            if (!links && !enumLinks && !retired && !op && !t.op_)
                t.opCv_.wait_for(lock, std::chrono::milliseconds(5));
            if (t.quit_) break;
        }
        if (Paused()) continue;
        TakeOp();
        DrainOutbox();
        PollLinks();
        TellTaken();
        PublishLoads();
        ServeRetired();
        CheckDeadlines();
    }
    if (op) FinishOp(NetStatus::Failed);
    DoLeave();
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

// Waits in steps of at most 20 ms, so 50 ms left take about three turns, and Run looks at quit_
// between them. Nothing is served meanwhile, which CameBack later sees as time away.
bool Engine::Paused() {
    std::unique_lock<std::mutex> lock(t.mu_);
    const std::uint64_t now = Now();
    if (!t.pauseUntil_ || now >= t.pauseUntil_) return false;
    const std::uint64_t left = t.pauseUntil_ - now;
    t.opCv_.wait_for(lock, std::chrono::milliseconds(left < 20 ? left : 20));
    return true;
}

// One operation runs at a time. Host and Leave are finished before this returns; Enum and Join
// normally stay in `op` until an event or their deadline finishes them. The lock is let go before
// the handlers run, because FinishOp takes it itself.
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
    bool abandoned = false;
    {
        std::lock_guard<std::mutex> lock(t.mu_);
        abandoned = op->abandoned;
    }
    if (abandoned && result == NetStatus::Ok &&
        (op->kind == OpKind::Host || op->kind == OpKind::Join)) {
        // Nobody waits for this session any more.
        std::fprintf(stderr, "network: a session opened after its caller gave up is closed\n");
        // CloseSession takes the lock itself, so it has to run before the lock below. The inbox is
        // cleared because FinishJoin has already queued messages about the players of this
        // session.
        CloseSession();
        std::lock_guard<std::mutex> lock(t.mu_);
        t.inbox_->Clear();
        result = NetStatus::TimedOut;
    }
    {
        std::lock_guard<std::mutex> lock(t.mu_);
        op->result = result;
        // Once done is set and the lock released, the waiting caller may go on, so the operation
        // is not read again; only the engine's own pointer is cleared.
        op->done = true;
    }
    op = nullptr;
    enumLink = -1;
    t.opCv_.notify_all();
}

// False means the outbox is empty, true that the batch ran out first; CatchUp loops on that. Each
// frame is taken under the lock but sent without it, so callers are not held up by the links.
bool Engine::DrainOutbox() {
    // A bounded batch, so that the links are served between batches.
    for (int n = 0; n < 256; ++n) {
        RingHeader h;
        {
            std::lock_guard<std::mutex> lock(t.mu_);
            const RingHeader* front = t.outbox_->Front();
            if (!front) return false;
            // The header is copied because the pointer is into the ring, whose front is gone after
            // Pop.
            h = *front;
            t.outbox_->Pop(out, sizeof out);
            // The first byte of a frame is its type, so a frame of 101 bytes counts as 100 of
            // data.
            if (h.type == kOutData) t.Sent(h.a, h.size - 1);
        }
        // The frame is already popped, so what is queued without a session is dropped and does not
        // leak into the next one.
        if (!links || !active) continue;
        switch (h.type) {
        case kOutData:
            SendToMembers(out, h.size, true, h.a);
            for (Member& m : members)
                if (m.used && m.up && m.link >= 0 && m.hasPlayer && (!h.a || m.id == h.a))
                    Counted(m, h.size);
            break;
        case kOutPlayer: {
            WireReader r(out + 1, h.size - 1);
            r.Name(announcedName, sizeof announcedName);
            announced = true;
            // A machine that is not the host tells the host at once and the others after the
            // delay. Their ids are noted now, so TellPlayerLate writes to those who were up at
            // this moment and not to later arrivals.
            if (t.config_.playerNewsDelayMs && !isHost) {
                SendToMembers(out, h.size, false, hostId);
                lateCount = 0;
                for (const Member& m : members)
                    if (m.used && m.up && m.id != hostId) late[lateCount++] = m.id;
                playerNewsDue = Now() + t.config_.playerNewsDelayMs;
            } else {
                SendToMembers(out, h.size, false, 0);
            }
            break;
        }
        case kOutPlayerGone:
            // The held-back news has to go out first and while `announced` is still true.
            // Otherwise the others would hear of a player leaving whom they were never told about.
            TellPlayerLate();
            announced = false;
            SendToMembers(out, h.size, false, 0);
            break;
        case kOutNotice:
            for (const Member& m : members)
                if (m.used && m.id == h.a) SendNotice(m.address, h.b);
            break;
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
    return true;
}

void Engine::CatchUp() {
    while (DrainOutbox()) {
    }
}

// Measures the time since the last call. With a link timeout of 8000 ms, a gap over 2000 shifts
// the members' clocks through Forgive, and one over 8000 ends an active session. True means the
// session was just lost and the caller must drop what it holds.
bool Engine::CameBack() {
    const std::uint64_t now = Now();
    const std::uint64_t away = lastServed ? now - lastServed : 0;
    lastServed = now;
    if (away > t.config_.linkTimeoutMs / 4) Forgive(away);
    if (!links || !active || away <= t.config_.linkTimeoutMs) return false;
    // Stopped longer than the others wait: they have let this machine go. Told before anything
    // that came in meanwhile, which is of a session it is no longer in.
    char why[96];
    std::snprintf(why, sizeof why, "this machine was away for %llu ms",
                  static_cast<unsigned long long>(away));
    SessionLost(why);
    return true;
}

void Engine::PollLinks() {
    LinkEvent ev;
    // With enumeration or closing links also to serve, the session's links are polled without
    // waiting.
    const std::uint32_t wait = enumLinks || retired ? 0 : 1;
    if (links && !CameBack()) {
        if (holding && !DeliverHeld()) {
            // The game has not made room yet: nothing more is taken in, but the links are kept
            // going, so that this machine is not taken for a silent one. The senders are held
            // back by what it has not said it took.
            links->Service(wait);
        } else {
            // `links` and `holding` are looked at again on each round, since handling an event can
            // close the session or leave a message the inbox has no room for.
            for (int n = 0; links && !holding && n < 256; ++n) {
                const bool got = links->Poll(ev, n == 0 ? wait : 0);
                // The clock is checked between Poll and OnEvent: if the machine slept inside Poll,
                // the event it returned is dropped with the lost session.
                if (CameBack() || !got) break;
                OnEvent(ev);
            }
        }
    }
    if (enumLinks)
        for (int n = 0; enumLinks && n < 64 && enumLinks->Poll(ev, n == 0 ? 1 : 0); ++n)
            OnEnumEvent(ev);
}

void Engine::CheckDeadlines() {
    const std::uint64_t now = Now();
    if (op && opDeadline && now >= opDeadline) {
        // A search that runs out of time still ends well, with whatever was found; a join that
        // does so fails.
        if (op->kind == OpKind::Enum) FinishEnum();
        else if (op->kind == OpKind::Join) FinishJoin(NetStatus::TimedOut);
    }
    if (playerNewsDue && now >= playerNewsDue) TellPlayerLate();
    CheckStuck(now);
    if (active && !isHost && hostId != selfId && Successor() == selfId) {
        // The host out of reach was reported to the one next in line, which is now this one.
        const Member* host = FindMember(hostId);
        if (host && host->link < 0) TakeOver("the host is out of reach");
    }
    // Taking over is put off until succeedAt, and the game hears of it only if this machine is
    // still the chosen host by then.
    if (succeedAt && now >= succeedAt) {
        succeedAt = 0;
        if (active && !isHost && hostId == selfId) {
            isHost = true;
            Publish();
            PushMessage(NetMessageType::BecameHost, 0, selfId, nullptr, 0);
        }
    }
    if (!links) return;
    for (int i = 0; i < NetLinks::kMaxLinks; ++i) {
        LinkState& s = state[i];
        if ((s.role == Role::Incoming || s.role == Role::PendingHello) && now >= s.deadline)
            Violation(i, "nothing said within its time");
    }
    for (Expected& e : expected)
        if (e.used && now >= e.deadline) {
            e = Expected{};
            Publish();
        }
}

// The due time is cleared first, so the news goes out once, whether called by the deadline or by
// the player leaving. Members gone since are no longer found and are skipped.
void Engine::TellPlayerLate() {
    if (!playerNewsDue) return;
    playerNewsDue = 0;
    if (!announced) return;
    WireWriter w(frame, sizeof frame);
    w.U8(static_cast<std::uint8_t>(Frame::PlayerCreated));
    w.Name(announcedName, kNetNameSize - 1);
    for (int i = 0; i < lateCount; ++i)
        if (const Member* m = FindMember(late[i])) SendFrame(m->link, frame, w.Size());
    lateCount = 0;
}

void Engine::Forgive(std::uint64_t gap) {
    const std::uint64_t now = Now();
    // With a gap of 5000 and now at 6500, a stuckSince of 1000 becomes 6000, while one of 3000
    // would become 8000 and is cut to 6500.
    for (Member& m : members) {
        // What was sent during the gap waits since then, not since a time still to come.
        if (m.stuckSince) m.stuckSince = std::min(m.stuckSince + gap, now);
        if (m.probeEnds) {
            m.probedAt += gap;
            m.probeEnds += gap;
        }
    }
}

// Reports go out at most once per kTakenEveryMs, and only to members whose count has moved since
// they were last told.
void Engine::TellTaken() {
    if (!links || !active) return;
    const std::uint64_t now = Now();
    if (now < takenDue) return;
    takenDue = now + kTakenEveryMs;
    for (Member& m : members)
        if (m.used && m.up && m.taken != m.told) SendTaken(m);
}

void Engine::ServeRetired() {
    if (!retired) return;
    LinkEvent ev;
    // The events themselves no longer matter; polling is what lets the closing links finish and
    // become idle.
    for (int n = 0; retired && n < 64 && retired->Poll(ev, 0); ++n) {
    }
    if (Now() >= retiredUntil || retired->Idle()) retired.reset();
}

// Says goodbye on each link in use and moves the set aside, which leaves `links` empty. A new
// session can then open at once while ServeRetired serves the old links for up to 1000 ms.
void Engine::Retire() {
    if (!links) return;
    for (int i = 0; i < NetLinks::kMaxLinks; ++i)
        if (state[i].role != Role::Free) links->Disconnect(i);
    links->Flush();
    retired = std::move(links);
    retiredUntil = Now() + kLeaveFlushMs;
}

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
    // The host is always machine 1 at the start and the next id is 2; 0 stands for no machine.
    selfId = hostId = 1;
    nextId = 2;
    isHost = true;
    active = true;
    lastServed = Now();
    Publish();
    FinishOp(NetStatus::Ok);
}

// Uses a set of links of its own, so a search does not disturb an open session. Port 0 leaves the
// choice of port to Open.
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
        // One byte for the frame type and 16 for the application's id.
        std::uint8_t req[17];
        WireWriter w(req, sizeof req);
        w.U8(static_cast<std::uint8_t>(Frame::EnumRequest));
        w.Bytes(op->app, 16);
        enumLinks->Send(enumLink, req, w.Size(), true, 0);
        return;
    }
    if (ev.type != LinkEventType::Received) {
        // The link is already gone, so FinishEnum must not disconnect it again.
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
    // The fields are read first and judged together here. A full session, such as 4 machines of 4,
    // is left out of the list, and the search ends either way.
    if (wellFormed && r.Done() && open && info.machines < info.maxMachines &&
        op->count < op->capacity)
        op->found[op->count++] = info;
    FinishEnum();
}

// Only starts the attempt: the operation stays open until FinishJoin is called with the outcome.
// `links` being set already refuses a second session meanwhile.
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
        lastServed = Now();
        Publish();
        // Players already in the session are queued before FinishOp wakes the caller, so the game
        // finds them in its inbox when the join returns.
        for (const Member& m : members)
            if (m.used && m.up && m.hasPlayer)
                PushMessage(NetMessageType::PlayerCreated, 0, m.id,
                            reinterpret_cast<const std::uint8_t*>(m.name),
                            static_cast<std::uint32_t>(std::strlen(m.name)));
    } else {
        CloseSession();
    }
    FinishOp(result);
}

// Runs PollLinks and TellTaken itself because Run does not turn meanwhile. It ends early once each
// reachable member has credited all that was sent, or when the session is lost during the polling.
void Engine::AwaitTaken(std::uint32_t ms) {
    for (const std::uint64_t until = Now() + ms; links && active && Now() < until;) {
        bool waiting = false;
        for (const Member& m : members)
            waiting = waiting || (m.used && m.up && m.link >= 0 && m.credited != m.sent);
        if (!waiting) return;
        PollLinks();
        TellTaken();
    }
}

// The order matters: queued frames are sent, the others get time to take them, and only then do
// the links close. Retire has emptied `links` by the time CloseSession runs, so the goodbyes are
// not said twice.
void Engine::DoLeave() {
    if (links) {
        CatchUp();
        // A machine drops what it received but did not take in yet when the link closes: the
        // links close once the others said they took what was sent on them.
        AwaitTaken(t.LeaveWaitMs());
        Retire();
    }
    // Serve the closing links until the others have the goodbyes, a little while at most.
    LinkEvent ev;
    while (retired && !retired->Idle() && Now() < retiredUntil) retired->Poll(ev, 5);
    retired.reset();
    CloseSession();
    std::lock_guard<std::mutex> lock(t.mu_);
    t.lost_ = false;
}

// Puts the engine back to where StartHost and StartJoin accept a new session. A running search and
// the current operation are left alone. Call it without the lock, which it takes for the state
// shared with callers.
void Engine::CloseSession() {
    Retire();
    for (LinkState& s : state) s = LinkState{};
    for (Member& m : members) m = Member{};
    for (Expected& e : expected) e = Expected{};
    active = joining = isHost = announced = holding = false;
    selfId = hostId = nextId = 0;
    succeedAt = lastServed = lossesSince = takenDue = stuckCheckedAt = playerNewsDue = 0;
    losses = lateCount = 0;
    for (std::uint32_t& id : buried) id = 0;
    buriedNext = 0;
    std::lock_guard<std::mutex> lock(t.mu_);
    t.inSession_ = false;
    t.isHost_ = false;
    t.ownId_ = 0;
    t.ownPlayer_ = false;
    t.hostId_ = 0;
    t.remoteCount_ = 0;
    t.bound_ = NetAddress{};
    for (Load& l : t.load_) l = Load{};
}

}  // namespace plat
