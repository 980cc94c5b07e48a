// The messages: numbered by their sender, passed on by the host, taken in by the receiver's
// game, and what was taken told back to the sender, which may then send more.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/NetLog.h"
#include "session/Membership.h"

namespace session {

using plat::NetLog;

namespace {

// At most one entry per other machine in a Taken or Credit frame.
constexpr std::uint32_t kMaxEntries = kNetMaxMachines - 1;

// The entries of a Taken or Credit frame: a machine's id and a sequence number each. False when
// the frame is not well formed.
struct Counts {
    std::uint32_t n = 0;
    std::uint32_t ids[kMaxEntries] = {}, seqs[kMaxEntries] = {};
};
bool ReadCounts(WireReader& r, Counts& c) {
    c.n = r.U8();
    for (std::uint32_t i = 0; i < c.n && i < kMaxEntries; ++i) {
        c.ids[i] = r.U32();
        c.seqs[i] = r.U32();
    }
    return r.Done() && c.n <= kMaxEntries;
}

}  // namespace

SendLog& Membership::LogOf(int slot) { return *logs_[slot]; }

bool Membership::NearBound(std::uint32_t waiting, std::uint32_t waitingBytes, std::uint32_t untold,
                           std::uint32_t untoldBytes) const {
    // A sender with half its bound waiting may soon be held back: once a quarter of it was
    // taken, it is told at the next tick rather than at the next report's time.
    const std::uint32_t m = config_.sendBoundMessages, b = config_.sendBoundBytes;
    return (waiting >= std::max<std::uint32_t>(1, m / 2) &&
            untold >= std::max<std::uint32_t>(1, m / 4)) ||
           (waitingBytes >= std::max<std::uint32_t>(1, b / 2) &&
            untoldBytes >= std::max<std::uint32_t>(1, b / 4));
}

void Membership::ClearPairs(int slot) {
    for (int other = 0; other < kNetMaxMachines; ++other)
        for (Pair* p : {&PairOf(slot, other), &PairOf(other, slot)}) {
            p->passed.Clear();
            p->taken = 0;
            p->waitingSince = 0;
            p->credit = p->claimed = p->resumeKnown = false;
            p->claimReceived = p->resumeReceived = 0;
            p->untold = p->untoldBytes = 0;
        }
}

bool Membership::AllTaken() const {
    for (int i = 0; i < kNetMaxMachines; ++i)
        if (nodes_[i].used && nodes_[i].id != selfId_ && logs_[i]->Count()) return false;
    return true;
}

NetStatus Membership::Send(std::uint64_t now, std::uint32_t to, const std::uint8_t* data,
                           std::uint32_t size, std::uint32_t* recipients, int* count) {
    Clock(now);
    if (count) *count = 0;
    if (phase_ != Phase::In) return NetStatus::NoSession;
    const Node* self = FindNode(selfId_);
    if (!self || !self->hasPlayer || !data || size == 0 || size >= kNetMaxData)
        return NetStatus::InvalidParams;
    int targets[kNetMaxMachines - 1];
    int n = 0;
    for (int i = 0; i < kNetMaxMachines; ++i) {
        const Node& r = nodes_[i];
        if (r.used && r.id != selfId_ && r.hasPlayer && (to == 0 || r.id == to)) targets[n++] = i;
    }
    if (to != 0 && n == 0) return NetStatus::InvalidParams;
    for (int i = 0; i < n; ++i)
        if (!logs_[targets[i]]->Fits(size)) return NetStatus::Busy;
    if (!isHost_ && !ahead_.Fits(size + 10 + 4 * kNetMaxMachines)) return NetStatus::Busy;
    if (++sendSeq_ == 0) sendSeq_ = 1;
    const std::uint32_t seq = sendSeq_;
    for (int i = 0; i < n; ++i) {
        logs_[targets[i]]->Push(seq, data, size);
        if (recipients) recipients[i] = nodes_[targets[i]].id;
    }
    if (count) *count = n;
    if (isHost_) {
        for (int i = 0; i < n; ++i)
            if (nodes_[targets[i]].resumed) PassOn(selfId_, seq, nodes_[targets[i]].id, data, size);
    } else if (phase_ == Phase::In) {
        // One frame to the host, naming every receiver it may pass it on to now; the others get
        // it from the log once they follow the host too.
        WireWriter w(scratch_.get(), plat::NetLinks::kMaxPacket);
        w.U8(static_cast<std::uint8_t>(Frame::Data));
        w.U32(seq);
        int listed = 0;
        for (int i = 0; i < n; ++i) listed += nodes_[targets[i]].resumed ? 1 : 0;
        w.U8(static_cast<std::uint32_t>(listed));
        for (int i = 0; i < n; ++i)
            if (nodes_[targets[i]].resumed) w.U32(nodes_[targets[i]].id);
        w.Bytes(data, size);
        if (listed) SendOwn(scratch_.get(), w.Size());
    }
    Publish();
    return NetStatus::Ok;
}

void Membership::PassOn(std::uint32_t from, std::uint32_t seq, std::uint32_t to,
                        const std::uint8_t* data, std::uint32_t size) {
    const int sender = NodeIndex(from), receiver = NodeIndex(to);
    if (sender < 0 || receiver < 0) return;
    Pair& p = PairOf(sender, receiver);
    const bool first = !p.passed.Count();
    p.passed.Push(seq, size);
    Node& r = nodes_[receiver];
    if (to == selfId_) return Receive(nodes_[sender], seq, data, size);
    WireWriter w(scratch_.get(), plat::NetLinks::kMaxPacket);
    w.U8(static_cast<std::uint8_t>(Frame::Data));
    w.U32(from);
    w.U32(seq);
    w.Bytes(data, size);
    SendFrame(r.link, scratch_.get(), w.Size());
    // Its wait counts from when the links show it reached the receiver.
    if (first) {
        p.mark = io_.SendMark(r.link);
        p.waitingSince = 0;
    }
}

void Membership::OnData(int link, Node& from, WireReader& r) {
    const std::uint32_t seq = r.U32();
    const std::uint32_t n = r.U8();
    std::uint32_t ids[kMaxEntries];
    for (std::uint32_t i = 0; i < n && i < kMaxEntries; ++i) ids[i] = r.U32();
    const std::uint32_t size = r.Left();
    if (!r.Ok() || n == 0 || n > kMaxEntries) return Violation(link, "a malformed message");
    if (!from.hasPlayer) return Violation(link, "data without a player");
    if (size == 0 || size >= kNetMaxData) return Violation(link, "a message of a wrong size");
    const std::uint8_t* bytes = r.Rest();
    // Who gets it: a machine that left or has no player now is passed over; one that never was
    // in the session, or the sender itself, is a lie.
    int to[kMaxEntries];
    int count = 0;
    const int sender = NodeIndex(from.id);
    for (std::uint32_t i = 0; i < n; ++i) {
        for (std::uint32_t j = 0; j < i; ++j)
            if (ids[j] == ids[i]) return Violation(link, "a message to one machine twice");
        if (ids[i] == from.id || ids[i] == 0 || ids[i] >= nextId_)
            return Violation(link, "a message to no machine of the session");
        const int k = NodeIndex(ids[i]);
        if (k < 0 || !nodes_[k].hasPlayer || nodes_[k].awaited) continue;
        // After a handover the sender first says from where it sends to this receiver again.
        const Pair& pair = PairOf(sender, k);
        if (pair.claimed && !pair.resumeKnown)
            return Violation(link, "a message to a machine it was not told to send to again");
        // After what the receiver has of the sender's: a message it would take for one it had
        // must not reach it.
        std::uint32_t after = pair.resumeKnown ? pair.resumeReceived : 0, last = 0;
        if (pair.passed.Last(last)) after = last;
        if (!SeqAfter(seq, after)) return Violation(link, "a message out of its order");
        if (!pair.passed.Fits(size)) return Violation(link, "more sent than it may have waiting");
        to[count++] = k;
    }
    for (int i = 0; i < count; ++i) {
        // What it names by id stays valid: passing it on changes no machine of the view, but a
        // full game queue here may hold the rest.
        PassOn(from.id, seq, nodes_[to[i]].id, bytes, size);
    }
}

void Membership::OnDataFromHost(WireReader& r) {
    const std::uint32_t from = r.U32();
    const std::uint32_t seq = r.U32();
    const std::uint32_t size = r.Left();
    Node* sender = from == selfId_ ? nullptr : FindNode(from);
    const int link = LinkTo(hostId_);
    if (!r.Ok() || size == 0 || size >= kNetMaxData)
        return Violation(link, "a message of a wrong size");
    if (!sender || !sender->hasPlayer) return Violation(link, "a message from no player");
    Receive(*sender, seq, r.Rest(), size);
}

void Membership::Receive(Node& from, std::uint32_t seq, const std::uint8_t* data,
                         std::uint32_t size) {
    if (!SeqAfter(seq, from.received)) {
        // Sent again after a handover though it had come: the host is told it was taken.
        from.tell = true;
        return;
    }
    from.received = seq;
    const Node* self = FindNode(selfId_);
    if (!self || !self->hasPlayer) {
        // Nobody is there to read it: taken at once, once what came before it was.
        if (from.queued) from.dropped = seq;
        else {
            from.taken = seq;
            from.tell = true;
            if (isHost_) TakenBy(NodeIndex(selfId_), NodeIndex(from.id), seq);
        }
        return;
    }
    Delivery d;
    d.type = NetMessageType::Data;
    d.from = from.id;
    d.seq = seq;
    d.data = data;
    d.size = size;
    if (io_.Deliver(d)) {
        ++from.queued;
        return;
    }
    // A full queue is the game being slow, not the sender hostile: this one waits, and
    // nothing more is taken from the links till it is in.
    std::memcpy(heldBytes_.get(), data, size);
    held_ = d;
    held_.data = heldBytes_.get();
    holding_ = true;
}

bool Membership::DeliverHeld() {
    if (!holding_) return true;
    if (!io_.Deliver(held_)) return false;
    holding_ = false;
    if (Node* from = FindNode(held_.from)) ++from->queued;
    return true;
}

void Membership::OnTaken(std::uint64_t now, std::uint32_t from, std::uint32_t seq,
                         std::uint32_t count) {
    Clock(now);
    Node* n = from == selfId_ ? nullptr : FindNode(from);
    if (!n) return;
    // What its sender has waiting for this machine, at least: taken and not said, and queued.
    const std::uint32_t waiting = n->untold + n->queued;
    n->queued -= std::min(n->queued, count);
    if (SeqAfter(seq, n->taken)) n->taken = seq;
    if (!n->queued && SeqAfter(n->dropped, n->taken)) n->taken = n->dropped;
    n->tell = true;
    if (isHost_) return TakenBy(NodeIndex(selfId_), NodeIndex(from), n->taken);
    n->untold += count;
    if (NearBound(waiting, 0, n->untold, 0)) reportSoon_ = true;
}

void Membership::TakenBy(int receiver, int sender, std::uint32_t seq) {
    if (receiver < 0 || sender < 0) return;
    Pair& p = PairOf(sender, receiver);
    // What the sender has waiting for the receiver: passed on and not taken, or taken and not
    // said.
    const std::uint32_t waiting = p.passed.Count() + p.untold;
    const std::uint32_t waitingBytes = p.passed.Bytes() + p.untoldBytes;
    std::uint32_t bytes = 0;
    const std::uint32_t released = p.passed.Release(seq, &bytes);
    if (released) {
        // The oldest left went by now at the latest.
        p.waitingSince = 0;
        if (p.passed.Count() && nodes_[receiver].link >= 0)
            p.mark = io_.SendMark(nodes_[receiver].link);
    }
    p.taken = seq;
    if (nodes_[sender].id == selfId_) {
        logs_[receiver]->Release(seq);
        Publish();
    } else {
        p.credit = true;
        p.untold += released;
        p.untoldBytes += bytes;
        if (NearBound(waiting, waitingBytes, p.untold, p.untoldBytes)) reportSoon_ = true;
    }
}

void Membership::OnTakenReport(Node& by, WireReader& r) {
    const int link = by.link;
    Counts c;
    if (!ReadCounts(r, c)) return Violation(link, "a malformed count of data taken");
    const std::uint32_t* senders = c.ids;
    const std::uint32_t* seqs = c.seqs;
    const int receiver = NodeIndex(by.id);
    for (std::uint32_t i = 0; i < c.n; ++i) {
        const int sender = senders[i] == by.id ? -1 : NodeIndex(senders[i]);
        if (sender < 0) {
            if (senders[i] == by.id || senders[i] == 0 || senders[i] >= nextId_)
                return Violation(link, "a count of data from no machine of the session");
            continue;  // a machine that went
        }
        const Pair& p = PairOf(sender, receiver);
        // At most what was passed on to it, or what it had before a handover: as the sender
        // said, or, till it says, as the receiver claimed (a claim the sender refutes puts the
        // receiver out, and the sender takes no count past what it sent).
        std::uint32_t limit = 0;
        const bool passed = p.passed.Last(limit);
        const bool before = p.resumeKnown || p.claimed;
        const std::uint32_t had = p.resumeKnown ? p.resumeReceived : p.claimReceived;
        if (before && (!passed || SeqAfter(had, limit))) limit = had;
        if (SeqAfter(seqs[i], limit) || SeqAfter(p.taken, seqs[i]))
            return Violation(link, "a count of data taken that it was not sent");
        TakenBy(receiver, sender, seqs[i]);
    }
}

void Membership::OnCredit(WireReader& r) {
    Counts c;
    if (!ReadCounts(r, c)) return Violation(LinkTo(hostId_), "a malformed count of data taken");
    for (std::uint32_t i = 0; i < c.n; ++i) {
        const int k = c.ids[i] == selfId_ ? -1 : NodeIndex(c.ids[i]);
        if (k < 0 || SeqAfter(c.seqs[i], sendSeq_)) continue;
        logs_[k]->Release(c.seqs[i]);
    }
    Publish();
    CheckLeave(last_);
}

void Membership::OnResume(WireReader& r) {
    const std::uint32_t id = r.U32();
    const std::uint32_t received = r.U32();
    const std::uint32_t taken = r.U32();
    Node* to = id == selfId_ ? nullptr : FindNode(id);
    if (!r.Done() || !to || SeqAfter(taken, received))
        return Violation(LinkTo(hostId_), "a malformed word of how far a machine got");
    ResumeTo(*to, received, taken);
}

void Membership::ResumeTo(Node& to, std::uint32_t received, std::uint32_t taken) {
    // This machine alone knows what it sent: a claim past that is answered with what it did.
    if (SeqAfter(received, sendSeq_)) received = sendSeq_;
    if (SeqAfter(taken, received)) taken = received;
    const int slot = static_cast<int>(&to - nodes_);
    SendLog& log = *logs_[slot];
    log.Release(taken);
    to.resumed = true;
    const std::uint32_t id = to.id;
    const int host = LinkTo(hostId_);
    if (!isHost_) {
        std::uint8_t frame[9];
        WireWriter w(frame, sizeof frame);
        w.U8(static_cast<std::uint8_t>(Frame::Resumed));
        w.U32(id);
        w.U32(received);
        SendFrame(host, frame, w.Size());
    }
    log.ForEachAfter(received, copy_.get(),
                     [&](std::uint32_t seq, const std::uint8_t* data, std::uint32_t size) {
                         if (isHost_) return PassOn(selfId_, seq, id, data, size);
                         WireWriter w(scratch_.get(), plat::NetLinks::kMaxPacket);
                         w.U8(static_cast<std::uint8_t>(Frame::Data));
                         w.U32(seq);
                         w.U8(1);
                         w.U32(id);
                         w.Bytes(data, size);
                         SendFrame(host, scratch_.get(), w.Size());
                     });
    Publish();
}

void Membership::OnResumed(Node& sender, WireReader& r) {
    const std::uint32_t id = r.U32();
    const std::uint32_t from = r.U32();
    const int s = NodeIndex(sender.id), k = id == sender.id ? -1 : NodeIndex(id);
    if (!r.Done() || id == sender.id || id == 0 || id >= nextId_)
        return Violation(sender.link, "a malformed word of sending again");
    // About a receiver that went meanwhile: nothing to do.
    if (k < 0) return;
    Pair& p = PairOf(s, k);
    if (!p.claimed || p.resumeKnown)
        return Violation(sender.link, "a word of sending again it was not asked for");
    const std::uint32_t claim = p.claimReceived;
    if (from == claim) {
        p.resumeKnown = true;
        p.resumeReceived = from;
        return;
    }
    char why[112];
    if (SeqAfter(claim, from) && id != selfId_) {
        // The receiver claimed messages the sender says it never sent: the sender alone knows.
        std::snprintf(why, sizeof why, "it claimed %u messages of machine %u beyond what it sent",
                      claim - from, sender.id);
        const std::uint32_t liar = id;
        p.resumeKnown = true;
        p.resumeReceived = from;
        return RemoveNode(liar, Removal::Broke, why);
    }
    // This host knows what it took in; and no sender may skip what a receiver lacks.
    std::snprintf(why, sizeof why, "it would send machine %u again from %u, not %u", id, from,
                  claim);
    RemoveNode(sender.id, Removal::Broke, why);
}

void Membership::ReportTaken(std::uint64_t) {
    WireWriter w(scratch_.get(), plat::NetLinks::kMaxPacket);
    if (!isHost_) {
        if (phase_ != Phase::In) return;
        std::uint32_t n = 0;
        for (const Node& node : nodes_) n += node.used && node.tell ? 1 : 0;
        if (!n) return;
        w.U8(static_cast<std::uint8_t>(Frame::Taken));
        w.U8(n);
        for (Node& node : nodes_) {
            if (!node.used || !node.tell) continue;
            w.U32(node.id);
            w.U32(node.taken);
            node.tell = false;
            node.untold = 0;
        }
        return SendFrame(LinkTo(hostId_), scratch_.get(), w.Size());
    }
    for (int sender = 0; sender < kNetMaxMachines; ++sender) {
        const Node& s = nodes_[sender];
        if (!s.used || s.id == selfId_ || s.link < 0 || s.awaited) continue;
        std::uint32_t n = 0;
        for (int receiver = 0; receiver < kNetMaxMachines; ++receiver)
            n += PairOf(sender, receiver).credit ? 1 : 0;
        if (!n) continue;
        w = WireWriter(scratch_.get(), plat::NetLinks::kMaxPacket);
        w.U8(static_cast<std::uint8_t>(Frame::Credit));
        w.U8(n);
        for (int receiver = 0; receiver < kNetMaxMachines; ++receiver) {
            Pair& p = PairOf(sender, receiver);
            if (!p.credit) continue;
            w.U32(nodes_[receiver].id);
            w.U32(p.taken);
            p.credit = false;
            p.untold = p.untoldBytes = 0;
        }
        SendFrame(s.link, scratch_.get(), w.Size());
    }
}

void Membership::CheckStuck(std::uint64_t now) {
    const std::uint64_t since = stuckAt_ ? now - std::min(now, stuckAt_) : 0;
    stuckAt_ = now;
    // What arrived lately may wait unread at the links while this machine works through what
    // came before, and a member's word that it took something be among it: the time judged runs
    // only as far as this machine has read.
    const std::uint64_t readTo = now - std::min<std::uint64_t>(now, io_.UnreadFor());
    for (int receiver = 0; receiver < kNetMaxMachines; ++receiver) {
        const Node& r = nodes_[receiver];
        if (!r.used || r.id == selfId_ || r.link < 0 || r.awaited) continue;
        // Only what reached it counts: a way that still carries what was sent is slow, and a
        // member not heard from within a few heartbeats is stopped, whose silence counts against
        // its own time. Neither is taking nothing in. (Heard is by when this machine read the
        // member's last frame, as far behind as the time judged.) While this machine holds, what
        // the member said it took waits unread here: that time is not the member's.
        const bool heard = !holding_ && Heard(links_[r.link]);
        for (int sender = 0; sender < kNetMaxMachines; ++sender) {
            Pair& p = PairOf(sender, receiver);
            if (!p.passed.Count()) continue;
            if (!p.waitingSince) {
                if (heard && io_.Delivered(r.link, p.mark)) p.waitingSince = now;
                continue;
            }
            if (!heard) {
                p.waitingSince = std::min(p.waitingSince + since, now);
                continue;
            }
            // The word that it took something comes back behind what it sent meanwhile, as the
            // last word of a silent one may have left before it went silent: the same margin.
            const std::uint64_t from = std::max(p.waitingSince, stuckFrom_);
            const std::uint64_t waited = readTo - std::min(readTo, from);
            if (waited < GoneMs(config_)) continue;
            char why[96];
            std::snprintf(why, sizeof why, "it took in nothing of what was sent to it for %llu ms",
                          static_cast<unsigned long long>(waited));
            RemoveNode(r.id, Removal::Stuck, why);
            break;
        }
    }
}

}  // namespace session
