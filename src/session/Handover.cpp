// The host's succession: the standby links to the machines before this one in line, the votes
// when the host is not heard, taking over once more than half agree, and a host's stepping down
// when the machines it does not hear could agree on another.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/NetLog.h"
#include "session/Membership.h"

namespace session {

using plat::NetLog;
using plat::NetLogSession;

namespace {

// A member that no machine took in within this many GoneMs of losing its host leaves.
constexpr std::uint32_t kGiveUpGones = 3;
// A vote may be sent on to another machine named as the host this many times.
constexpr int kMaxRedirects = 4;

const char* RefusalWord(std::uint32_t reason) {
    switch (reason) {
    case kRefusedNotHost: return "it will not take the host's place";
    case kRefusedUnknown: return "it does not know this machine";
    case kRefusedRedirect: return "another machine took the host's place";
    default: return "it refused";
    }
}

}  // namespace

// ---- Standby links --------------------------------------------------------------------------

void Membership::KeepStandby(std::uint64_t now) {
    // A standby link to each machine before this one in line: if the host goes, the vote goes
    // to the first of them still heard, and if none is, this machine gathers the votes.
    for (int i = 0; i < kLinks; ++i) {
        const LinkState& s = links_[i];
        if (s.role != Role::StandbyOut) continue;
        const Node* n = FindNode(s.node);
        if (!n || n->id == hostId_ || n->id > selfId_) DropLink(i, LinkClose::Left);
    }
    for (Node& n : nodes_) {
        if (!n.used || n.id == hostId_ || n.id >= selfId_ || n.link >= 0 || now < n.standbyAt ||
            (suspectAt_ && n.passedOver))
            continue;
        // A machine that cannot be reached (behind its router, say) is tried again now and
        // then; without the link, this one could not vote for it if the host went.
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
    // Heard, then silent; or tried and never heard: as long as a host is, before it is gone.
    const std::uint64_t t = GoneMs(config_);
    return (n.standbyHeard && now - n.standbyHeard >= t) ||
           (n.standbySince && !n.standbyHeard && now - n.standbySince >= t);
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
    Node* n = FindNode(id);
    if (!n) {
        // The host's word of the newcomer may still be on its way.
        s.deadline = last_ + StrangerMs();
        return;
    }
    if (!(io_.PeerAddress(link) == n->address))
        return Violation(link, "a standby link from a wrong address");
    AdmitStandby(link, *n);
}

void Membership::AdmitStandby(int link, Node& n) {
    // One link from each machine: a newer one takes the place of the older, so one machine's
    // links cannot fill this one's table.
    for (int i = 0; i < kLinks; ++i)
        if (i != link && links_[i].node == n.id &&
            (links_[i].role == Role::StandbyIn || links_[i].role == Role::FollowIn))
            DropLink(i, LinkClose::Refused);
    LinkState& s = links_[link];
    s.up = true;
    s.deadline = 0;
    io_.Admit(link);
    n.standbyHeard = last_;
}

// ---- The voter ------------------------------------------------------------------------------

void Membership::Suspect(const char* why) {
    if (phase_ != Phase::In || isHost_) return;
    if (!suspectAt_) {
        NetLogSession(
            "the host (machine %u) is not heard: %s; this machine votes for the next in line",
            hostId_, why);
        suspectAt_ = last_;
        voteFor_ = 0;
        voteLink_ = -1;
        voteAnswered_ = promised_ = false;
        redirects_ = 0;
        for (Node& n : nodes_) n.passedOver = false;
        Publish();
    } else {
        NetLogSession("the link to the host (machine %u) is gone: %s", hostId_, why);
    }
    Vote(last_);
}

void Membership::Unsuspect() {
    // A promise holds till it is let go; then, heard again, the host is followed as before.
    if (!suspectAt_ || promised_) return;
    NetLogSession("the host (machine %u) is heard again; this machine takes its vote back",
                  hostId_);
    WithdrawVote();
    ReleasePromises();
    suspectAt_ = 0;
    for (Node& n : nodes_) n.passedOver = false;
    Publish();
}

void Membership::Vote(std::uint64_t now) {
    if (!suspectAt_ || phase_ != Phase::In || isHost_) return;
    const std::uint64_t giveUp = kGiveUpGones * std::uint64_t{GoneMs(config_)};
    if (now - suspectAt_ >= giveUp) {
        char why[96];
        std::snprintf(why, sizeof why, "no machine took the host's place within %llu ms",
                      static_cast<unsigned long long>(giveUp));
        return SessionLost(why);
    }
    // The first in line, by the order of joining, that this machine does not know to be gone.
    Node* c = nullptr;
    for (Node& n : nodes_) {
        if (!n.used || n.id == hostId_ || n.passedOver || (c && n.id > c->id)) continue;
        if (n.id != selfId_ && StandbySaysGone(n, now)) continue;
        c = &n;
    }
    // A promise holds while the machine promised is heard, and a vote sent on to the machine
    // named as the host holds till that machine fails.
    if ((promised_ || redirected_) && voteFor_ && (voteLink_ >= 0 || voteFor_ == selfId_)) return;
    if (!c) return SessionLost("no machine is left to take the host's place");
    if (c->id != selfId_) {
        if (c->id == voteFor_ && voteLink_ >= 0) return;
        return VoteFor(c, nullptr);
    }
    // This machine gathers the votes: too few are left to agree when the others it knows of
    // are gone, or passed over (one before it in line votes for none after it). One after it
    // that never linked to it since the host went is not waited for longer than a host would
    // be. A voter leaves that to the machine it votes for, which may hear more than it does.
    int left = 0;
    for (const Node& n : nodes_) {
        if (!n.used || n.id == hostId_) continue;
        const bool silent = n.id > selfId_ && !n.standbyHeard &&
                            now - suspectAt_ >= GoneMs(config_);
        left += n.id == selfId_ || (!StandbySaysGone(n, now) && !silent && !n.passedOver) ? 1 : 0;
    }
    if (!Enough(left)) {
        char why[96];
        std::snprintf(why, sizeof why,
                      "too few machines are left to agree on a new host (%d of %d)", left,
                      Electorate());
        return SessionLost(why);
    }
    if (voteFor_ != selfId_) VoteFor(c, "none before it is heard");
}

void Membership::VoteFor(Node* c, const char* why) {
    WithdrawVote();
    // The line only goes on: a machine passed over is not voted for again in this handover.
    for (Node& n : nodes_)
        if (n.used && n.id != hostId_ && n.id < c->id) n.passedOver = true;
    voteFor_ = c->id;
    votedAt_ = last_;
    voteAnswered_ = promised_ = false;
    if (c->id == selfId_) {
        NetLogSession("this machine (%u) is next in line (%s): it gathers the others' votes",
                      selfId_, why ? why : "the others before it are gone");
        return Publish();
    }
    NetLogSession("this machine votes for machine %u as the next host", c->id);
    int link = c->link;
    const bool up = link >= 0 && links_[link].role == Role::StandbyOut && links_[link].up;
    if (link >= 0 && !up) DropLink(link, LinkClose::Refused);
    if (!up) {
        link = io_.Connect(c->address);
        if (link < 0 || link >= kLinks) return PassOver(c->id, "no link is free to reach it");
        links_[link] = LinkState{};
        links_[link].heard = last_;
        links_[link].deadline = last_ + GoneMs(config_);
        c->link = link;
    }
    LinkState& s = links_[link];
    s.role = Role::FollowOut;
    s.node = c->id;
    voteLink_ = link;
    if (up) SendVote(link);
    Publish();
}

void Membership::SendVote(int link) {
    std::uint8_t vote[29];
    WireWriter w(vote, sizeof vote);
    w.U8(static_cast<std::uint8_t>(Frame::Follow));
    w.Bytes(instance_, 16);
    w.U32(selfId_);
    w.U32(epoch_);
    w.U32(links_[link].node);
    SendFrame(link, vote, w.Size());
}

void Membership::WithdrawVote() {
    if (voteLink_ >= 0 && links_[voteLink_].role == Role::FollowOut)
        DropLink(voteLink_, LinkClose::Left);
    voteLink_ = -1;
    voteFor_ = 0;
    voteAnswered_ = promised_ = redirected_ = false;
}

void Membership::PassOver(std::uint32_t id, const char* why) {
    Node* n = FindNode(id);
    if (n) n->passedOver = true;
    if (!suspectAt_ || id != voteFor_) return;
    NetLogSession("machine %u, voted for as the next host, is passed over: %s", id, why);
    WithdrawVote();
    Vote(last_);
}

void Membership::OnVoteAnswer(int link, const std::uint8_t* data, std::uint32_t size) {
    if (link != voteLink_) return DropLink(link, LinkClose::Left);
    WireReader r(data + 1, size - 1);
    switch (static_cast<Frame>(data[0])) {
    case Frame::Alive:
        if (r.Done()) return;
        break;
    case Frame::FollowHold:
        if (!r.Done()) break;
        voteAnswered_ = true;
        return;
    case Frame::FollowAsk:
        if (!r.Done()) break;
        voteAnswered_ = promised_ = true;
        return SendByte(link, Frame::FollowPromise);
    case Frame::FollowRelease: {
        if (!r.Done()) break;
        voteAnswered_ = true;
        promised_ = false;
        // Heard since it voted: back to the host.
        const int host = LinkTo(hostId_);
        if (host >= 0 && links_[host].heard > suspectAt_) Unsuspect();
        return;
    }
    case Frame::FollowAccept: return Commit(link, r);
    case Frame::FollowRefuse: {
        const std::uint32_t reason = r.U8();
        const std::uint32_t host = r.U32();
        if (!r.Done()) break;
        const std::uint32_t asked = links_[link].node;
        Node* named = host && host != selfId_ && host != asked ? FindNode(host) : nullptr;
        if (reason == kRefusedRedirect && named && redirects_ < kMaxRedirects) {
            ++redirects_;
            NetLogSession(
                "machine %u says machine %u took the host's place; this machine votes for it",
                asked, host);
            // Voting where it was sent passes over nobody else.
            bool passed[kNetMaxMachines];
            for (int i = 0; i < kNetMaxMachines; ++i) passed[i] = nodes_[i].passedOver;
            VoteFor(named, nullptr);
            for (int i = 0; i < kNetMaxMachines; ++i) nodes_[i].passedOver = passed[i];
            nodes_[NodeIndex(asked)].passedOver = true;
            redirected_ = true;
            return;
        }
        return PassOver(asked, RefusalWord(reason));
    }
    default: break;
    }
    Violation(link, "a wrong answer to a vote");
}

void Membership::Commit(int link, WireReader& r) {
    const std::uint32_t epoch = r.U32();
    const std::uint32_t version = r.U32();
    const std::uint32_t asked = links_[link].node;
    const std::uint32_t old = hostId_;
    if (!r.Ok() || epoch != epoch_ + 1) return Violation(link, "a wrong answer to a vote");
    // The host this member leaves hears why, if it runs.
    if (Node* h = FindNode(old); h && h->link >= 0) {
        std::uint8_t frame[9];
        WireWriter w(frame, sizeof frame);
        w.U8(static_cast<std::uint8_t>(Frame::Followed));
        w.U32(epoch);
        w.U32(asked);
        SendFrame(h->link, frame, w.Size());
        DropLink(h->link, LinkClose::Left);
    }
    if (!ReadView(r, false) || hostId_ != asked) {
        hostId_ = old;
        return Violation(link, "a wrong answer to a vote");
    }
    epoch_ = epoch;
    version_ = version;
    LinkState& s = links_[link];
    s.role = Role::ToHost;
    s.deadline = 0;
    if (Node* host = FindNode(hostId_)) {
        host->link = link;
        host->address = io_.PeerAddress(link);
    }
    suspectAt_ = 0;
    voteLink_ = -1;
    voteFor_ = 0;
    voteAnswered_ = promised_ = false;
    redirects_ = 0;
    for (Node& n : nodes_) n.passedOver = false;
    NetLogSession("machine %u is the host now (epoch %u)", hostId_, epoch_);
    const std::uint32_t size = WriteJoined(scratch_.get(), plat::NetLinks::kMaxPacket);
    SendFrame(link, scratch_.get(), size);
    SendSeen();
    // Votes held here go to the new host.
    for (int i = 0; i < kLinks; ++i)
        if (links_[i].role == Role::FollowIn) RefuseVote(i, kRefusedRedirect, hostId_);
    Publish();
}

std::uint32_t Membership::WriteJoined(std::uint8_t* out, std::uint32_t cap) const {
    WireWriter w(out, cap);
    w.U8(static_cast<std::uint8_t>(Frame::FollowJoined));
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

// ---- The machine voted for ------------------------------------------------------------------

void Membership::OnFollow(int link, const std::uint8_t* data, std::uint32_t size) {
    WireReader r(data + 1, size - 1);
    std::uint8_t instance[16];
    r.Bytes(instance, 16);
    const std::uint32_t id = r.U32();
    const std::uint32_t epoch = r.U32();
    const std::uint32_t candidate = r.U32();
    if (!r.Done() || std::memcmp(instance, instance_, 16) != 0 || id == 0 || id == selfId_ ||
        phase_ != Phase::In)
        return Violation(link, "a vote from outside the session");
    Node* v = FindNode(id);
    auto refuse = [&](std::uint8_t reason, std::uint32_t host, const char* why) {
        NetLog("refused the vote of machine %u: %s", id, why);
        RefuseVote(link, reason, host);
    };
    if (!v || v->id == hostId_) return refuse(kRefusedUnknown, 0, "not a member here");
    if (!(io_.PeerAddress(link) == v->address))
        return Violation(link, "a vote from a wrong address");
    AdmitStandby(link, *v);
    LinkState& s = links_[link];
    s.role = Role::FollowIn;
    s.node = id;
    s.promised = s.accepted = false;
    // Its voter leaves on its own long before this.
    s.deadline = last_ + (kGiveUpGones + 1) * std::uint64_t{GoneMs(config_)};
    if (candidate != selfId_) return refuse(kRefusedNotHost, 0, "a vote for another machine");
    if (isHost_) {
        if (tookOver_ && epoch + 1 == epoch_ && v->awaited) {
            s.accepted = true;
            v->link = link;
            std::uint32_t sz = 0;
            WireWriter w(scratch_.get(), plat::NetLinks::kMaxPacket);
            w.U8(static_cast<std::uint8_t>(Frame::FollowAccept));
            w.U32(epoch_);
            w.U32(version_);
            WriteView(w);
            sz = w.Size();
            SendFrame(link, scratch_.get(), sz);
            return;
        }
        return refuse(kRefusedNotHost, 0, "a vote of an epoch this host does not take");
    }
    if (epoch + 1 == epoch_) return refuse(kRefusedRedirect, hostId_, "it follows a new host");
    if (epoch != epoch_) return refuse(kRefusedNotHost, 0, "a vote of another epoch");
    SendByte(link, Frame::FollowHold);
    if (asking_) SendByte(link, Frame::FollowAsk);
}

void Membership::OnFollowIn(int link, const std::uint8_t* data, std::uint32_t size) {
    LinkState& s = links_[link];
    WireReader r(data + 1, size - 1);
    switch (static_cast<Frame>(data[0])) {
    case Frame::Alive:
        if (r.Done()) return;
        break;
    case Frame::Follow: return OnFollow(link, data, size);
    case Frame::FollowPromise:
        if (!r.Done()) break;
        // One let go already is not counted.
        if (asking_) s.promised = true;
        return Gather(last_);
    case Frame::FollowJoined:
        if (!isHost_ || !s.accepted) break;
        return OnFollowJoined(link, r);
    default: break;
    }
    Violation(link, "a packet a vote does not carry");
}

void Membership::RefuseVote(int link, std::uint8_t reason, std::uint32_t host) {
    std::uint8_t frame[6];
    WireWriter w(frame, sizeof frame);
    w.U8(static_cast<std::uint8_t>(Frame::FollowRefuse));
    w.U8(reason);
    w.U32(host);
    SendFrame(link, frame, w.Size());
    DropLink(link, LinkClose::Left);
}

int Membership::Electorate() const {
    int count = 0;
    for (const Node& n : nodes_) count += n.used && n.id != hostId_ ? 1 : 0;
    return count;
}

bool Membership::Enough(int count) const { return count >= 2 && 2 * count > Electorate(); }

void Membership::Gather(std::uint64_t now) {
    if (!suspectAt_ || voteFor_ != selfId_ || isHost_ || phase_ != Phase::In) return;
    int votes = 1, promises = 1;
    for (const LinkState& s : links_) {
        if (s.role != Role::FollowIn || s.accepted || !FindNode(s.node)) continue;
        ++votes;
        promises += s.promised ? 1 : 0;
    }
    if (asking_ && Enough(promises)) return TakeOver();
    if (asking_ && now - askedAt_ >= GoneMs(config_)) {
        NetLogSession(
            "this machine (%u) has the promises of %d machines of %d: too few; it lets them go",
            selfId_, promises, Electorate());
        ReleasePromises();
        askedAt_ = now;  // asked again a while later at the soonest
        return;
    }
    if (asking_ || !Enough(votes) || (askedAt_ && now - askedAt_ < GoneMs(config_))) return;
    NetLogSession("this machine (%u) has the votes of %d machines of %d; it asks them to promise",
                  selfId_, votes, Electorate());
    asking_ = true;
    askedAt_ = now;
    ToVoters(Frame::FollowAsk);
}

void Membership::ReleasePromises() {
    if (!asking_) return;
    asking_ = false;
    ToVoters(Frame::FollowRelease);
}

void Membership::ToVoters(Frame f) {
    for (int i = 0; i < kLinks; ++i) {
        LinkState& s = links_[i];
        if (s.role != Role::FollowIn || s.accepted) continue;
        s.promised = false;
        SendByte(i, f);
    }
}

void Membership::TakeOver() {
    const std::uint64_t now = last_;
    const std::uint32_t old = hostId_;
    int promises = 1;
    for (const LinkState& s : links_) promises += s.role == Role::FollowIn && s.promised ? 1 : 0;
    NetLogSession(
        "this machine (%u), next in line, takes the host's place for epoch %u, with the "
        "promises of %d machines of %d",
        selfId_, epoch_ + 1, promises, Electorate());
    if (Node* h = FindNode(old)) {
        if (h->link >= 0) {
            std::uint8_t frame[9];
            WireWriter w(frame, sizeof frame);
            w.U8(static_cast<std::uint8_t>(Frame::Followed));
            w.U32(epoch_ + 1);
            w.U32(selfId_);
            SendFrame(h->link, frame, w.Size());
            DropLink(h->link, LinkClose::Left);
        }
        Bury(old);
        ForgetNode(*h);
    }
    isHost_ = tookOver_ = true;
    hostId_ = selfId_;
    ++epoch_;
    tookOverAt_ = now;
    suspectAt_ = askedAt_ = 0;
    asking_ = false;
    voteFor_ = 0;
    voteLink_ = -1;
    for (int i = 0; i < kLinks; ++i)
        if (links_[i].role == Role::StandbyOut) DropLink(i, LinkClose::Left);
    const std::uint64_t gone = GoneMs(config_);
    for (Node& n : nodes_) {
        if (!n.used || n.id == selfId_) continue;
        if (n.id < selfId_) {
            // Passed over: known to be gone.
            if (n.link >= 0) DropLink(n.link, LinkClose::Refused);
            Bury(n.id);
            ForgetNode(n);
            continue;
        }
        // Each has the time a host has before it is gone to follow, from when its standby link
        // here was last heard: one that went silent with the host is out at once. One that never
        // kept such a link likely cannot reach this machine at all, and has half as long.
        n.awaited = true;
        n.awaitUntil = n.standbyHeard ? std::min(now, n.standbyHeard) + gone : now + gone / 2;
        n.resumed = false;
        n.seen = 0;
        n.passedOver = false;
    }
    for (int i = 0; i < kNetMaxMachines; ++i) ClearPairs(i);
    for (ViewRecord& v : history_) v = ViewRecord{};
    for (Departed& d : departed_) d = Departed{};
    NewVersion();
    // Those whose time to follow is over already are out before any voter reads the view.
    CheckAwaited(now);
    if (!Active()) return;
    // Every voter is taken in; the others as they come.
    for (int i = 0; i < kLinks; ++i) {
        LinkState& s = links_[i];
        if (s.role != Role::FollowIn) continue;
        const Node* v = FindNode(s.node);
        if (!v || !v->awaited) {
            DropLink(i, LinkClose::Refused);
            continue;
        }
        s.accepted = true;
        FindNode(s.node)->link = i;
        WireWriter w(scratch_.get(), plat::NetLinks::kMaxPacket);
        w.U8(static_cast<std::uint8_t>(Frame::FollowAccept));
        w.U32(epoch_);
        w.U32(version_);
        WriteView(w);
        SendFrame(i, scratch_.get(), w.Size());
    }
    if (!OtherNodes()) return SessionLost("the host and every other machine are gone");
    // Published first: the game reads the session as it is when the notice comes.
    Publish();
    Delivery d;
    d.type = NetMessageType::BecameHost;
    d.player = selfId_;
    io_.Deliver(d);
}

void Membership::OnFollowJoined(int link, WireReader& r) {
    const bool hasPlayer = r.U8() != 0;
    char name[kNetNameSize];
    r.Name(name, sizeof name);
    const std::uint32_t n = r.U8();
    struct Had {
        std::uint32_t sender, received, taken;
    } had[kNetMaxMachines - 1];
    for (std::uint32_t i = 0; i < n && i < kNetMaxMachines - 1; ++i)
        had[i] = Had{r.U32(), r.U32(), r.U32()};
    const std::uint32_t id = links_[link].node;
    Node* x = FindNode(id);
    if (!r.Done() || n >= kNetMaxMachines || !x || !x->awaited)
        return Violation(link, "a malformed word of what a follower has");
    for (std::uint32_t i = 0; i < n; ++i) {
        if (SeqAfter(had[i].taken, had[i].received))
            return RemoveNode(id, Removal::Broke, "it says it took more than it received");
        // This machine knows what it sent: a claim past it is the claimer's lie.
        if (had[i].sender == selfId_ && SeqAfter(had[i].received, sendSeq_))
            return RemoveNode(id, Removal::Broke, "it claimed messages of this host it never sent");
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
        if (k < 0 || had[i].sender == selfId_) continue;
        // Asked of the sender, which alone knows what it sent.
        Pair& p = PairOf(k, xs);
        p.passed.Clear();
        p.claimed = true;
        p.resumeKnown = false;
        p.claimReceived = had[i].received;
        p.taken = had[i].taken;
    }
    // Its player as it says, told to the others who followed.
    SetPlayer(*x, hasPlayer, name);
    NetLogSession("machine %u follows this machine, the host", id);

    auto resume = [&](int to, std::uint32_t receiver, std::uint32_t received, std::uint32_t taken) {
        std::uint8_t frame[13];
        WireWriter f(frame, sizeof frame);
        f.U8(static_cast<std::uint8_t>(Frame::Resume));
        f.U32(receiver);
        f.U32(received);
        f.U32(taken);
        SendFrame(nodes_[to].link, frame, f.Size());
    };
    // What each side has of the other's: this machine's, and every follower's.
    const int self = NodeIndex(selfId_);
    if (self >= 0) {
        Pair& in = PairOf(xs, self);
        in.claimed = true;
        in.resumeKnown = false;
        in.claimReceived = x->received;
        resume(xs, selfId_, x->received, x->taken);
        Pair& out = PairOf(self, xs);
        out.resumeKnown = true;
        out.resumeReceived = fromMe[0];
    }
    ResumeTo(*x, fromMe[0], fromMe[1]);
    for (int b = 0; b < kNetMaxMachines; ++b) {
        const Node& other = nodes_[b];
        if (!other.used || other.id == selfId_ || b == xs || other.awaited || other.link < 0)
            continue;
        const Pair& bx = PairOf(b, xs);
        resume(b, id, bx.claimed ? bx.claimReceived : 0, bx.claimed ? bx.taken : 0);
        if (!bx.claimed) {
            Pair& p = PairOf(b, xs);
            p.claimed = true;
            p.claimReceived = 0;
        }
        const Pair& xb = PairOf(xs, b);
        resume(xs, other.id, xb.claimed ? xb.claimReceived : 0, xb.claimed ? xb.taken : 0);
        if (!xb.claimed) {
            Pair& p = PairOf(xs, b);
            p.claimed = true;
            p.claimReceived = 0;
        }
    }
    Publish();
}

void Membership::CheckAwaited(std::uint64_t now) {
    for (Node& n : nodes_) {
        if (!n.used || !n.awaited || now < n.awaitUntil) continue;
        RemoveNode(n.id, Removal::Unheard, "it did not follow the new host within the time-out");
    }
}

// ---- Stepping down --------------------------------------------------------------------------

void Membership::Depart(const Node& n, std::uint64_t until, bool followed) {
    Departed* slot = nullptr;
    for (Departed& d : departed_)
        if (d.id == n.id || (!slot && !d.id)) slot = &d;
    if (!slot) {
        slot = &departed_[0];
        for (Departed& d : departed_)
            if (d.until < slot->until) slot = &d;
    }
    *slot = Departed{n.id, n.seen, version_, until, followed};
}

bool Membership::CouldElect(std::uint64_t now, std::uint64_t silence) {
    if (!isHost_) return false;
    // The machines that may be voting for another host: those not heard for `silence`, and
    // those out of the view that may still run. Each knows the view as of the last version it
    // said it has, or later.
    struct Voter {
        std::uint32_t id, seen, last;
    } u[2 * kNetMaxMachines];
    int count = 0;
    for (const Node& n : nodes_) {
        if (!n.used || n.id == selfId_) continue;
        std::uint64_t heard = 0;
        if (n.awaited) heard = std::max(n.standbyHeard, tookOverAt_);
        else if (n.link >= 0) heard = SilentSince(n.link);
        if (now - std::min(now, heard) >= silence) u[count++] = Voter{n.id, n.seen, version_};
    }
    for (Departed& d : departed_) {
        if (d.id && now >= d.until) d = Departed{};
        if (!d.id) continue;
        // Its vote counts only with a machine that still has it in its view.
        bool known = d.followed;
        for (const Node& n : nodes_)
            known = known || (n.used && n.id != selfId_ && !SeqAfter(n.seen, d.last));
        if (known) u[count++] = Voter{d.id, d.seen, d.last};
        else d = Departed{};
    }
    if (count < 2) return false;
    constexpr std::uint32_t kKept = sizeof history_ / sizeof history_[0];
    for (int c = 0; c < count; ++c) {
        const std::uint32_t last = u[c].last;
        // A version older than those kept: any kept up to its last may be the one it knows.
        std::uint32_t from = u[c].seen;
        if (!from || last - from >= kKept) from = last - (kKept - 1);
        for (std::uint32_t v = from; !SeqAfter(v, last); ++v) {
            const ViewRecord& rec = history_[v % kKept];
            if (rec.version != v || !rec.count) continue;
            int voters = 0;
            for (int k = 0; k < count; ++k)
                for (int i = 0; i < rec.count; ++i) voters += rec.ids[i] == u[k].id ? 1 : 0;
            if (voters >= 2 && 2 * voters > rec.count) return true;
        }
    }
    return false;
}

}  // namespace session
