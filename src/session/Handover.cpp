// The host's succession: the standby link to the machine next in line, following it when the
// host is gone, and its taking over.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/NetLog.h"
#include "session/Membership.h"

namespace session {

using plat::NetLog;

void Membership::KeepStandby(std::uint64_t now) {
    // A standby link to each machine before this one in line: if the host goes, the one to
    // follow is the first of them still heard, and if none is, this machine takes over.
    for (int i = 0; i < kLinks; ++i) {
        const LinkState& s = links_[i];
        if (s.role != Role::StandbyOut) continue;
        const Node* n = FindNode(s.node);
        if (!n || n->id == hostId_ || n->id > selfId_) DropLink(i, LinkClose::Left);
    }
    for (Node& n : nodes_) {
        if (!n.used || n.id == hostId_ || n.id >= selfId_ || n.link >= 0 || now < n.standbyAt)
            continue;
        // A machine that cannot be reached (behind its router, say) is tried again now and
        // then; without the link, this one could not follow it if the host went.
        n.standbyAt = now + std::clamp<std::uint32_t>(config_.linkTimeoutMs / 4, 50, 2000);
        if (!n.standbySince) n.standbySince = now;
        const int link = io_.Connect(n.address);
        if (link < 0 || link >= kLinks) continue;
        links_[link] = LinkState{};
        links_[link].role = Role::StandbyOut;
        links_[link].node = n.id;
        links_[link].heard = now;
        links_[link].deadline = now + config_.linkTimeoutMs;
        n.link = link;
    }
}

bool Membership::StandbySaysGone(const Node& n, std::uint64_t now) const {
    // Heard, then silent; or tried and never heard: for a whole time-out, as the host was.
    const std::uint64_t t = config_.linkTimeoutMs;
    return (n.standbyHeard && now - n.standbyHeard >= t) ||
           (n.standbySince && now - n.standbySince >= t);
}

void Membership::OnStandby(int link, const std::uint8_t* data, std::uint32_t size) {
    WireReader r(data + 1, size - 1);
    std::uint8_t instance[16];
    r.Bytes(instance, 16);
    const std::uint32_t id = r.U32();
    if (!r.Done() || std::memcmp(instance, instance_, 16) != 0 || phase_ != Phase::In || isHost_ ||
        id == 0 || id == selfId_ || id == hostId_ || Buried(id))
        return Violation(link, "a standby link from outside the session");
    LinkState& s = links_[link];
    s.role = Role::StandbyIn;
    s.node = id;
    const Node* n = FindNode(id);
    if (!n) {
        // The host's word of the newcomer may still be on its way.
        s.deadline = last_ + StrangerMs();
        return;
    }
    if (!(io_.PeerAddress(link) == n->address))
        return Violation(link, "a standby link from a wrong address");
    s.up = true;
    s.deadline = 0;
    io_.Admit(link);
    FindNode(id)->standbyHeard = last_;
}

std::uint32_t Membership::WriteFollow(std::uint8_t* out, std::uint32_t cap) const {
    WireWriter w(out, cap);
    w.U8(static_cast<std::uint8_t>(Frame::Follow));
    w.Bytes(instance_, 16);
    w.U32(selfId_);
    const int self = NodeIndex(selfId_);
    const bool player = self >= 0 && nodes_[self].hasPlayer;
    w.U8(player ? 1 : 0);
    w.Name(player ? nodes_[self].name : "", kNetNameSize - 1);
    w.U8(static_cast<std::uint32_t>(OtherNodes()));
    for (const Node& n : nodes_) {
        if (!n.used || n.id == selfId_) continue;
        w.U32(n.id);
        w.U32(n.received);
        w.U32(n.taken);
    }
    return w.Size();
}

void Membership::HostGone(const char* why) {
    if (phase_ == Phase::Leaving) return CheckLeave(leaveDeadline_);
    if (phase_ != Phase::In || isHost_) return;
    const std::uint32_t old = hostId_;
    NetLog("the host (machine %u) is gone: %s", old, why);
    if (Node* host = FindNode(old)) {
        if (host->link >= 0) DropLink(host->link, LinkClose::Refused);
        Bury(old);
        ForgetNode(*host);
    }
    // What goes to the others waits in the logs till the new host says how far each got.
    for (Node& n : nodes_)
        if (n.used && n.id != selfId_) n.resumed = false;
    phase_ = Phase::Following;
    FollowNext(0, why);
}

void Membership::FollowNext(std::uint32_t after, const char* why) {
    const std::uint64_t now = last_;
    for (;;) {
        Node* c = nullptr;
        for (Node& n : nodes_)
            if (n.used && n.id > after && (!c || n.id < c->id)) c = &n;
        if (!c) return SessionLost("no machine is left to take the host's place");
        after = c->id;
        if (c->id == selfId_) return TakeOver(why);
        const int s = c->link;
        const bool up = s >= 0 && links_[s].role == Role::StandbyOut && links_[s].up;
        if (StandbySaysGone(*c, now)) {
            NetLog("machine %u, next in line, is not heard either", c->id);
            if (s >= 0) DropLink(s, LinkClose::Refused);
            Bury(c->id);
            ForgetNode(*c);
            continue;
        }
        if (s >= 0 && !up) DropLink(s, LinkClose::Refused);
        hostId_ = c->id;
        NetLog("this machine follows machine %u, next in line", c->id);
        const int link = up ? s : io_.Connect(c->address);
        if (link < 0 || link >= kLinks) continue;
        LinkState& l = links_[link];
        if (!up) {
            l = LinkState{};
            l.heard = now;
        }
        // Silent for a time-out, it is passed over; heard, it may hold the answer till it knows
        // its own host is gone, which takes at most another.
        l.role = Role::FollowOut;
        l.node = c->id;
        l.deadline = now + 2 * std::uint64_t{config_.linkTimeoutMs};
        c->link = link;
        if (up) {
            const std::uint32_t size = WriteFollow(scratch_.get(), plat::NetLinks::kMaxPacket);
            SendFrame(link, scratch_.get(), size);
        }
        return Publish();
    }
}

void Membership::PassOver(std::uint32_t id, const char* why) {
    if (phase_ != Phase::Following) return;
    NetLog("%s; the next after it is asked", why);
    if (Node* c = FindNode(id)) {
        if (c->link >= 0) DropLink(c->link, LinkClose::Refused);
        Bury(id);
        ForgetNode(*c);
    }
    FollowNext(id, why);
}

void Membership::TakeOver(const char* why) {
    NetLog("%s; this machine (%u), next in line, takes the host's place", why, selfId_);
    isHost_ = tookOver_ = true;
    hostId_ = selfId_;
    phase_ = Phase::In;
    const std::uint64_t now = last_;
    for (Node& n : nodes_) {
        if (!n.used || n.id == selfId_) continue;
        if (n.id < selfId_) {
            // Passed over: its standby link said it was gone.
            if (n.link >= 0) DropLink(n.link, LinkClose::Refused);
            Bury(n.id);
            ForgetNode(n);
            continue;
        }
        // Each has a time-out to follow, from when its standby link here was last heard: one
        // that went silent with the host is gone already. One that never kept such a link
        // likely cannot reach this machine at all, and has half as long.
        const std::uint64_t t = config_.linkTimeoutMs;
        n.awaited = true;
        n.awaitUntil = n.standbyHeard ? std::min(now, n.standbyHeard) + t : now + t / 2;
        n.resumed = false;
    }
    for (int i = 0; i < kNetMaxMachines; ++i) ClearPairs(i);
    CheckAwaited(now);
    if (!OtherNodes()) return SessionLost("the host and every other machine are gone");
    // Published first: the game reads the session as it is when the notice comes.
    Publish();
    Delivery d;
    d.type = NetMessageType::BecameHost;
    d.player = selfId_;
    io_.Deliver(d);
    DecideHeld();
}

void Membership::OnFollow(int link, const std::uint8_t* data, std::uint32_t size) {
    WireReader r(data + 1, size - 1);
    std::uint8_t instance[16];
    r.Bytes(instance, 16);
    const std::uint32_t id = r.U32();
    if (!r.Ok() || std::memcmp(instance, instance_, 16) != 0 || id == 0)
        return Violation(link, "a follow from outside the session");
    if (isHost_ && phase_ == Phase::In) return AcceptFollow(link, data, size);
    LinkState& s = links_[link];
    if ((phase_ != Phase::In && phase_ != Phase::Following) || size > sizeof s.held) {
        s.role = Role::FollowIn;
        return Violation(link, "a follow this machine cannot take");
    }
    // Its host went; this machine may not know yet that its own did too. The answer waits till
    // it does, or till the host says the asker is out.
    s.role = Role::FollowIn;
    s.node = id;
    s.up = true;
    s.deadline = last_ + config_.linkTimeoutMs;
    std::memcpy(s.held, data, size);
    s.heldSize = size;
}

void Membership::DecideHeld() {
    for (int i = 0; i < kLinks; ++i) {
        LinkState& s = links_[i];
        if (s.role != Role::FollowIn) continue;
        if (isHost_) {
            std::uint8_t held[sizeof s.held];
            const std::uint32_t size = s.heldSize;
            std::memcpy(held, s.held, size);
            AcceptFollow(i, held, size);
        } else if (phase_ == Phase::In) {
            Violation(i, "another machine is the host");
        }
    }
}

void Membership::AcceptFollow(int link, const std::uint8_t* data, std::uint32_t size) {
    WireReader r(data + 1, size - 1);
    std::uint8_t instance[16];
    r.Bytes(instance, 16);
    const std::uint32_t id = r.U32();
    const bool hasPlayer = r.U8() != 0;
    char name[kNetNameSize];
    r.Name(name, sizeof name);
    const std::uint32_t n = r.U8();
    struct Had {
        std::uint32_t sender, received, taken;
    } had[kNetMaxMachines - 1];
    for (std::uint32_t i = 0; i < n && i < kNetMaxMachines - 1; ++i)
        had[i] = Had{r.U32(), r.U32(), r.U32()};
    Node* x = id == selfId_ ? nullptr : FindNode(id);
    const char* wrong = !r.Done() || n >= kNetMaxMachines ? "a malformed follow"
                        : !x || !x->awaited               ? "a follow from no machine it waits for"
                        : !(io_.PeerAddress(link) == x->address) ? "a follow from a wrong address"
                                                                 : nullptr;
    if (wrong) {
        NetLog("refused machine %u as a follower: %s", id, wrong);
        const std::uint8_t refuse[2] = {static_cast<std::uint8_t>(Frame::FollowRefuse),
                                        kRefusedUnknown};
        SendFrame(link, refuse, 2);
        return DropLink(link, LinkClose::Left);
    }
    LinkState& s = links_[link];
    const std::uint64_t said = s.said;
    s = LinkState{};
    s.role = Role::Member;
    s.node = id;
    s.up = true;
    s.heard = last_;
    s.said = said;
    io_.Admit(link);
    x->link = link;
    x->awaited = false;
    x->awaitUntil = 0;
    const int xs = NodeIndex(id);
    std::uint32_t fromMe[2] = {0, 0};
    for (std::uint32_t i = 0; i < n; ++i) {
        if (had[i].sender == selfId_) {
            fromMe[0] = had[i].received;
            fromMe[1] = had[i].taken;
        }
        const int k = had[i].sender == id ? -1 : NodeIndex(had[i].sender);
        if (k < 0 || SeqAfter(had[i].taken, had[i].received)) continue;
        Pair& p = PairOf(k, xs);
        p.passed.Clear();
        p.resumeKnown = true;
        p.resumeReceived = had[i].received;
        p.resumeTaken = p.taken = had[i].taken;
    }
    // Its player as it says, told to the others who followed.
    SetPlayer(*x, hasPlayer, name);
    WireWriter w(scratch_.get(), plat::NetLinks::kMaxPacket);
    w.U8(static_cast<std::uint8_t>(Frame::FollowAccept));
    WriteView(w);
    SendFrame(link, scratch_.get(), w.Size());
    NetLog("machine %u follows this machine, the host", id);

    auto resume = [&](int to, std::uint32_t receiver, const Pair& p) {
        std::uint8_t frame[13];
        WireWriter f(frame, sizeof frame);
        f.U8(static_cast<std::uint8_t>(Frame::Resume));
        f.U32(receiver);
        f.U32(p.resumeKnown ? p.resumeReceived : 0);
        f.U32(p.resumeKnown ? p.resumeTaken : 0);
        SendFrame(nodes_[to].link, frame, f.Size());
    };
    // What each side has of the other's: this machine's, and every follower's.
    const Node* self = FindNode(selfId_);
    if (self) {
        Pair mine;
        mine.resumeKnown = true;
        mine.resumeReceived = x->received;
        mine.resumeTaken = x->taken;
        resume(xs, selfId_, mine);
    }
    ResumeTo(*x, fromMe[0], fromMe[1]);
    for (int b = 0; b < kNetMaxMachines; ++b) {
        const Node& other = nodes_[b];
        if (!other.used || other.id == selfId_ || b == xs || other.awaited || other.link < 0)
            continue;
        resume(b, id, PairOf(b, xs));
        resume(xs, other.id, PairOf(xs, b));
    }
    Publish();
}

void Membership::OnFollowAnswer(int link, const std::uint8_t* data, std::uint32_t size) {
    WireReader r(data + 1, size - 1);
    const std::uint32_t asked = links_[link].node;
    char why[96];
    switch (static_cast<Frame>(data[0])) {
    case Frame::Alive:
        if (r.Done()) return;
        break;
    case Frame::FollowRefuse: {
        const std::uint32_t reason = r.U8();
        std::snprintf(why, sizeof why, "machine %u, next in line, did not take this one in (%u)",
                      asked, reason);
        return SessionLost(why);
    }
    case Frame::FollowAccept: {
        if (!ReadView(r, false) || hostId_ != asked) break;
        LinkState& s = links_[link];
        s.role = Role::ToHost;
        s.deadline = 0;
        if (Node* host = FindNode(hostId_)) {
            host->link = link;
            host->address = io_.PeerAddress(link);
        }
        phase_ = Phase::In;
        NetLog("machine %u, next in line, is the host now", hostId_);
        // A player made or dropped here while the follow was on its way.
        const Node* self = FindNode(selfId_);
        if (self && self->hasPlayer != listedPlayer_) {
            WireWriter p(scratch_.get(), plat::NetLinks::kMaxPacket);
            p.U8(static_cast<std::uint8_t>(self->hasPlayer ? Frame::PlayerCreated
                                                           : Frame::PlayerDestroyed));
            if (self->hasPlayer) p.Name(self->name, kNetNameSize - 1);
            SendFrame(link, scratch_.get(), p.Size());
        }
        Publish();
        return DecideHeld();
    }
    default: break;
    }
    Violation(link, "a wrong answer to a follow");
}

void Membership::CheckAwaited(std::uint64_t now) {
    for (Node& n : nodes_) {
        if (!n.used || !n.awaited || now < n.awaitUntil) continue;
        RemoveNode(n.id, Removal::Unheard, "it did not follow the new host within the time-out");
    }
}

}  // namespace session
