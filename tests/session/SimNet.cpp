/*
 * Runs a whole network of session machines in one thread on a simulated clock, all chance drawn
 * from one seeded generator. Machine is the link layer its Membership core talks to: Send and
 * Close hand packets to Sim, which passes them through Push, Release and Wire into the sender's
 * queue with a due time, and Pump later hands them to the receiver's core. Tick drives each
 * machine's reading, its core and its silent links. Liars are made by altering frames in Send or
 * by events of their own. The steps at the end start, stop, cut and kill, and keep spans that can
 * be asked about afterwards.
 */
#include "SimNet.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "session/Frames.h"

namespace simnet {

using plat::LinkClose;
using session::Frame;

namespace {

// Host and Join both pass these bytes, and a stranger's made-up requests carry them too, so they
// must stay the same for all.
const std::uint8_t kApp[16] = {'s', 'i', 'm', 'u', 'l', 'a', 't', 'e', 'd', 0, 1, 2, 3, 4, 5, 6};
// Marks a span with no end yet. Heal looks for this value to find the cut it has to close, and a
// killed machine's stop keeps it for good.
constexpr std::uint64_t kForever = ~std::uint64_t{0};

enum class Kind : std::uint8_t { Connect, Data, Close };

}  // namespace

// ---- A machine ------------------------------------------------------------------------------

Machine::Machine(Sim& sim, int i, Lie l) : index(i), lie(l), sim_(sim) {
    session::MembershipConfig c;
    c.linkTimeoutMs = sim.Config().linkTimeoutMs;
    c.joinTimeoutMs = sim.Config().joinTimeoutMs;
    c.sendBoundBytes = sim.Config().sendBoundBytes;
    c.sendBoundMessages = sim.Config().sendBoundMessages;
    core = std::make_unique<session::Membership>(*this, c);
    // Bound finds a machine by its address alone, so the index is added to give each one an
    // address of its own.
    address = plat::NetAddress{0x0A000001u + static_cast<std::uint32_t>(i), 4000};
}

std::vector<std::uint32_t> Machine::Listed() const {
    std::vector<std::uint32_t> ids;
    const session::SessionView& v = core->View();
    if (!v.inSession) return ids;
    // The own id is added by hand, once the join is done and while the machine means to have a
    // player; the sort then lets the checks compare lists by plain equality.
    if (wantPlayer && joinDone) ids.push_back(v.selfId);
    for (int i = 0; i < v.playerCount; ++i) ids.push_back(v.players[i].id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

int Machine::Connect(const plat::NetAddress& to) {
    // The OnlyHost liar opens links just while it joins; Attempt refuses the links others try to
    // open to it.
    if (!endpointOpen || (lie == Lie::OnlyHost && !core->Joining())) return -1;
    if (lie == Lie::Raw) upLink = -1;
    const int link = sim_.FreeEnd(index);
    if (link < 0) return -1;
    Sim::End& e = sim_.EndOf(index, link);
    // The count outlives the reset of the slot. An Attempt scheduled for generation 4 finds 5 here
    // after the slot was taken again and gives up, and so does the chain of KeepFloodAlive.
    const std::uint32_t gen = e.gen + 1;
    e = Sim::End{};
    e.used = e.ours = true;
    e.gen = gen;
    e.opened = e.lastArrival = sim_.now_;
    e.peerAddress = to;
    // The first attempt waits a millisecond, so the caller holds the link number before the core
    // can hear that the link is up.
    sim_.At(sim_.now_ + 1, [this, link, gen] { sim_.Attempt(index, link, gen, 0); });
    return link;
}

void Machine::Send(int link, const std::uint8_t* data, std::uint32_t size) {
    const std::uint8_t alive[1] = {static_cast<std::uint8_t>(Frame::Alive)};
    const auto type = size ? static_cast<Frame>(data[0]) : Frame::Alive;
    // Altered bytes live here, outside the switch, because `data` may point at them until the
    // packets below have copied them.
    Bytes told;
    // Adds to a four-byte number stored lowest byte first at `at`, wrapping past 32 bits.
    auto add = [&](std::size_t at, std::uint32_t more) {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= std::uint32_t{told[at + i]} << (8 * i);
        v += more;
        for (int i = 0; i < 4; ++i) told[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    switch (lie) {
    case Lie::NoTaken:
        // It says nothing of what it took, though it is heard as an honest machine is.
        if (type == Frame::Taken) data = alive, size = 1;
        break;
    case Lie::TakenTooMuch:
        if (type == Frame::Taken && size >= 2) {
            told.assign(data, data + size);
            // After the type and one more byte come entries of eight bytes; the second half of
            // each is raised by 50 and the first half left alone.
            for (std::size_t at = 2; at + 8 <= told.size(); at += 8) add(at + 4, 50);
            data = told.data();
        }
        break;
    case Lie::FollowClaims:
        if (type == Frame::FollowJoined && size >= 2) {
            // Type, player flag, name (its length first), count, then (sender, received, taken):
            // far more of each other sender's than it got, and took; of the host's only when no
            // other sender it lists is named, so that the lie is always told of someone.
            told.assign(data, data + size);
            // With a name of 5 bytes: type at 0, flag at 1, length at 2, name at 3 to 7, count at
            // 8, so the first entry starts at 9, which is 3 + 5 + 1.
            const std::size_t first = 3 + std::size_t{told[2]} + 1;
            const std::vector<std::uint32_t> listed = Listed();
            auto senderAt = [&](std::size_t at) {
                std::uint32_t sender = 0;
                for (int i = 0; i < 4; ++i) sender |= std::uint32_t{told[at + i]} << (8 * i);
                return sender;
            };
            bool other = false;
            for (std::size_t at = first; at + 12 <= told.size(); at += 12) {
                const std::uint32_t sender = senderAt(at);
                other |= sender != core->View().hostId &&
                         std::find(listed.begin(), listed.end(), sender) != listed.end();
            }
            for (std::size_t at = first; at + 12 <= told.size(); at += 12) {
                if (other && senderAt(at) == core->View().hostId) continue;
                add(at + 4, 100000);
                add(at + 8, 100000);
            }
            data = told.data();
        }
        break;
    case Lie::NoVoteAnswer:
        if (type == Frame::FollowHold || type == Frame::FollowAsk || type == Frame::FollowAccept ||
            type == Frame::FollowRefuse || type == Frame::FollowRelease)
            data = alive, size = 1;
        break;
    default: break;
    }
    Sim::End& e = sim_.EndOf(index, link);
    if (!e.used || !e.up || e.closing || e.peer < 0) return;
    // The Replay liar doubles data only while it is the host. Each copy gets a number of its own,
    // so the link carries both as separate messages and only the rules above it can tell.
    const int copies = lie == Lie::Replay && type == Frame::Data && core->View().isHost ? 2 : 1;
    for (int i = 0; i < copies; ++i) {
        Sim::Packet p;
        p.bytes.assign(data, data + size);
        // Numbers start at 1 and grow by one, so SendMark is the number of the last packet sent
        // and Delivered just compares it with the highest one acknowledged.
        p.number = ++e.pushed;
        sim_.Push(index, link, std::move(p));
    }
}

void Machine::Close(int link, LinkClose how) {
    Sim::End& e = sim_.EndOf(index, link);
    if (!e.used || e.closing) return;
    // No other end was ever reached, so there is nobody to tell and the slot is free at once; a
    // pending Attempt sees that and stops.
    if (e.peer < 0) {
        e.used = false;
        return;
    }
    // The loop pops from the back and stops at an earlier close or at the empty answer to a
    // connection attempt, which therefore still goes out ahead of the notice.
    if (how == LinkClose::Removed) {
        // Whatever was queued is discarded; the notice goes at once.
        while (!e.out.empty() && e.out.back().bytes.size() && !e.out.back().close) e.out.pop_back();
        e.waiting.erase(std::remove_if(e.waiting.begin(), e.waiting.end(),
                                       [](const Sim::Packet& q) { return !q.close; }),
                        e.waiting.end());
    }
    e.closing = true;
    // From here on `opened` holds the time of the close; Tick measures from it how long to wait
    // for the other end before it frees the slot.
    e.opened = sim_.now_;
    Sim::Packet p;
    p.close = true;
    p.how = how;
    sim_.Push(index, link, std::move(p));
}

plat::NetAddress Machine::PeerAddress(int link) const {
    return sim_.EndOf(index, link).peerAddress;
}

std::uint64_t Machine::SendMark(int link) const { return sim_.EndOf(index, link).pushed; }

bool Machine::Delivered(int link, std::uint64_t mark) const {
    // Receipts are taken in only when someone asks, so they must be brought up to date before the
    // comparison.
    sim_.Receipts(index, link);
    return sim_.EndOf(index, link).acked >= mark;
}

std::uint32_t Machine::SilentFor(int link) const {
    const Sim::End& e = sim_.EndOf(index, link);
    // A link that is not in use counts as silent for the longest time there is.
    if (!e.used) return UINT32_MAX;
    // As the links tell it: known only up to when the oldest datagram still unread arrived.
    const std::uint64_t upTo = sim_.now_ - UnreadFor();
    // At 10000, with the oldest unread datagram from 9400 and the last arrival at 9000, the
    // silence is 400 and not 1000: what came since 9400 may be from this very link. The min keeps
    // an arrival later than `upTo` from wrapping below zero.
    const std::uint64_t silent = upTo - std::min(upTo, e.lastArrival);
    return silent > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(silent);
}

std::uint32_t Machine::UnreadFor() const {
    // Zero means nothing waits, which is why Pump raises an arrival time of 0 to 1.
    if (!unreadSince_) return 0;
    return static_cast<std::uint32_t>(sim_.now_ - std::min(sim_.now_, unreadSince_));
}

std::uint32_t Machine::Window(int) const {
    return sim_.Config().windowBytes ? sim_.Config().windowBytes : UINT32_MAX;
}

bool Machine::Deliver(const session::Delivery& d) {
    Message m{d.type, d.from, d.seq, 0};
    if (d.type == session::NetMessageType::Data) {
        // Only data can be refused, and before it is logged or queued, so a refused message leaves
        // no trace here. Notices go in even when the queue is full.
        if (queue_.size() >= sim_.Config().queueMessages) return false;
        if (d.size >= 4) std::memcpy(&m.serial, d.data, 4);
    }
    if (sim_.keepLog) {
        char line[96];
        std::snprintf(line, sizeof line, "@%llu m%d got %s from %u player %u",
                      static_cast<unsigned long long>(sim_.now_), index,
                      d.type == session::NetMessageType::Data              ? "data"
                      : d.type == session::NetMessageType::PlayerCreated   ? "created"
                      : d.type == session::NetMessageType::PlayerDestroyed ? "destroyed"
                      : d.type == session::NetMessageType::BecameHost      ? "host"
                                                                           : "lost",
                      d.from, d.player);
        sim_.log.emplace_back(line);
    }
    queue_.push_back(m);
    if (d.type == session::NetMessageType::PlayerCreated)
        notices.push_back("created " + std::to_string(d.player));
    else if (d.type == session::NetMessageType::PlayerDestroyed)
        notices.push_back("destroyed " + std::to_string(d.player));
    else if (d.type == session::NetMessageType::BecameHost) notices.push_back("host");
    else if (d.type == session::NetMessageType::SessionLost) {
        notices.push_back("lost");
        lostAt = sim_.Now();
    }
    return true;
}

void Machine::Finished(NetStatus result) {
    // The core reports the end of a leave and of a join through this one call; the flag set by
    // Leave tells them apart, and the early return keeps the join's result as it was.
    if (leaving) {
        leaving = false;
        left = true;
        sim_.CloseEndpoint(index);
        return;
    }
    joined = result;
    joinDone = true;
    // Copied out of the view so that the checks can still name the machine after it is out of the
    // session.
    if (result == NetStatus::Ok) id = core->View().selfId;
    if (result == NetStatus::Ok && wantPlayer) {
        char name[16];
        std::snprintf(name, sizeof name, "P%d", index);
        core->CreatePlayer(sim_.now_, name);
    }
}

// ---- The simulation -------------------------------------------------------------------------

Sim::Sim(std::uint32_t seed, const SimConfig& config) : config_(config), random_(seed) {
    session::MembershipConfig c;
    c.linkTimeoutMs = config.linkTimeoutMs;
    // Twice the time after which the rules count a machine as gone, so the links' own give-up in
    // Tick comes later than theirs.
    backstopMs_ = 2 * session::GoneMs(c);
}

Sim::~Sim() = default;

int Sim::Add(Lie lie) {
    const int i = Count();
    machines_.push_back(std::make_unique<Machine>(*this, i, Lie::None));
    ends_.emplace_back();
    // Each direction of a pair draws its own delay from 1 to maxDelayMs, so ways may be uneven.
    // The draws come from the run's one generator: adding, dropping or moving one changes what a
    // seed does from there on.
    for (int j = 0; j <= i; ++j) {
        delay_[i][j] = 1 + random_() % config_.maxDelayMs;
        delay_[j][i] = 1 + random_() % config_.maxDelayMs;
        if (config_.jitterMs) {
            jitter_[i][j] = random_() % (config_.jitterMs + 1);
            jitter_[j][i] = random_() % (config_.jitterMs + 1);
        }
    }
    // The first tick falls at a random point of the tick length, so the machines don't run in
    // step.
    At(now_ + 1 + random_() % config_.tickMs, [this, i] { Tick(i); });
    // The lie is set last because it may schedule events and open the endpoint of a machine that
    // must already be in the list.
    SetLie(i, lie);
    return i;
}

void Sim::SetLie(int i, Lie lie) {
    Machine& A = M(i);
    A.lie = lie;
    if (lie == Lie::Stranger) {
        OpenEndpoint(i);
        At(now_ + 50 + random_() % 200, [this, i] { Stranger(i); });
    }
    if (lie == Lie::Raw) OpenEndpoint(i);
    if (lie == Lie::FalseRemoval || lie == Lie::Garbage)
        At(now_ + config_.linkTimeoutMs, [this, i] { Inject(i); });
    if (lie == Lie::StandbyFlood) At(now_ + config_.linkTimeoutMs, [this, i] { Flood(i); });
}

void Sim::At(std::uint64_t t, std::function<void()> fn) {
    // A time in the past becomes now, so the clock never runs backwards. The growing number tells
    // events of the same time apart by when they were scheduled.
    events_.push(Event{std::max(t, now_), order_++, std::move(fn)});
}

void Sim::RunUntil(std::uint64_t t) {
    while (!events_.empty() && events_.top().time <= t) {
        // The event is copied and popped before it runs, as it may schedule others and so move the
        // queue's contents. Those due by `t` still run in this same loop.
        Event e = events_.top();
        events_.pop();
        now_ = e.time;
        e.fn();
    }
    // The clock reaches `t` even when the last event came earlier; callers add to Now() and count
    // on it.
    now_ = std::max(now_, t);
}

int Sim::FreeEnd(int m) {
    for (int i = 0; i < session::Membership::kLinks; ++i)
        if (!EndOf(m, i).used) return i;
    return -1;
}

int Sim::Bound(const plat::NetAddress& at) const {
    for (const auto& m : machines_)
        if (m->address == at && m->endpointOpen) return m->index;
    return -1;
}

std::uint64_t Sim::Delay(int a, int b, std::uint64_t& tried) {
    std::uint64_t d = delay_[a][b] + random_() % 3;
    // Order on a link is kept: a late datagram holds up those behind it.
    if (jitter_[a][b]) d += random_() % (jitter_[a][b] + 1);
    // Each datagram lost is sent again once its own time-out (a few round trips) passed, which
    // the links keep far below the link's time-out, as the real ones are on a game's settings.
    // One lost more often than that stands for a way that is down, which cuts are for.
    tried = now_;
    std::uniform_real_distribution<double> u(0, 1);
    // Without loss the test ends before the draw, so such a run takes no number from the generator
    // here. Each loss moves both the arrival and `tried` by one resend: with 125 ms and one loss,
    // the packet last left at now + 125.
    for (int n = 0; n < kMaxResends && config_.loss > 0 && u(random_) < config_.loss; ++n) {
        d += ResendMs(a, b);
        tried += ResendMs(a, b);
    }
    return d;
}

std::uint64_t Sim::ResendMs(int a, int b) const {
    // With 30 ms each way and a time-out of 2000, a few round trips make 2 * 60 + 20 = 140, and
    // the cap of 2000 / 16 = 125 wins.
    return std::min<std::uint64_t>(2 * (delay_[a][b] + delay_[b][a]) + 20,
                                   config_.linkTimeoutMs / 16);
}

std::uint32_t Sim::SpreadMs() const {
    // The most by which an arrival can exceed the plain delay: 2 for the small random part, the
    // full jitter, and all resends at their cap rather than at the pair's own, often shorter,
    // wait.
    return 2 + config_.jitterMs + (config_.loss > 0 ? kMaxResends * config_.linkTimeoutMs / 16 : 0);
}

std::uint32_t Sim::BeyondMarginMs() const {
    session::MembershipConfig c;
    c.linkTimeoutMs = config_.linkTimeoutMs;
    // Heard last up to a heartbeat and a tick before the stop; gone after the margin past it.
    const std::uint64_t margin = session::GoneMs(c) - c.linkTimeoutMs - session::HeartbeatMs(c);
    // With a margin of 250 and a tick of 10, 240 ms of spread are covered; a spread of 300 then
    // leaves 60 that a check has to allow on top.
    const std::uint64_t covered = margin > config_.tickMs ? margin - config_.tickMs : 0;
    return SpreadMs() > covered ? static_cast<std::uint32_t>(SpreadMs() - covered) : 0;
}

void Sim::OpenEndpoint(int m) { M(m).endpointOpen = true; }

void Sim::CloseEndpoint(int m) { M(m).endpointOpen = false; }

void Sim::Receipts(int m, int link) {
    End& e = EndOf(m, link);
    // Receipts are read with the rest: one that waits unread is not known yet.
    const std::uint64_t readTo = now_ - M(m).UnreadFor();
    // Receipts lie in the order the packets were taken, so the first one not yet read ends the
    // walk and `acked` only grows.
    while (!e.receipts.empty() && e.receipts.front().second <= readTo) {
        e.acked = e.receipts.front().first;
        e.receipts.pop_front();
    }
}

void Sim::Release(int m, int link) {
    End& e = EndOf(m, link);
    if (!config_.windowBytes || !e.used) return;
    Receipts(m, link);
    while (!e.inFlight.empty() && e.inFlight.front().first <= e.acked) {
        e.inFlightBytes -= e.inFlight.front().second;
        e.inFlight.pop_front();
    }
    while (!e.waiting.empty()) {
        const std::size_t size = e.waiting.front().bytes.size();
        // With a window of 1200 and 1100 bytes in flight, a message of 150 waits. One larger than
        // the window still goes when nothing is in flight, or it would block the link for ever.
        // Answers and closes have no bytes and need no room, but they keep their place in the
        // line.
        if (size && !e.inFlight.empty() && e.inFlightBytes + size > config_.windowBytes) return;
        Packet p = std::move(e.waiting.front());
        e.waiting.pop_front();
        Wire(m, link, std::move(p));
    }
}

void Sim::Push(int m, int link, Packet p) {
    End& e = EndOf(m, link);
    if (config_.windowBytes) {
        // Even when there is room a packet joins the end of the line first, so it can't overtake
        // one that waits.
        e.waiting.push_back(std::move(p));
        return Release(m, link);
    }
    Wire(m, link, std::move(p));
}

void Sim::Wire(int m, int link, Packet p) {
    End& e = EndOf(m, link);
    if (config_.windowBytes && !p.close && !p.bytes.empty()) {
        e.inFlight.emplace_back(p.number, p.bytes.size());
        e.inFlightBytes += p.bytes.size();
    }
    const std::uint64_t at = now_ + Delay(m, e.peer, p.tried);
    // Keeps the link in order: a packet that would arrive at 1150 behind one due at 1200 is due at
    // 1200 as well.
    p.due = e.out.empty() ? at : std::max(at, e.out.back().due);
    e.out.push_back(std::move(p));
    const std::uint64_t due = e.out.back().due;
    At(due, [this, m, link] { Pump(m, link); });
    // The datagram itself came at `at` and is only held back for order, so the link counts as
    // heard then, though no frame is handed on.
    if (config_.socketPackets && at < due) At(at, [this, m, link] { Heard(m, link); });
}

void Sim::Pump(int m, int link, std::size_t most) {
    End& e = EndOf(m, link);
    for (; most && e.used && !e.out.empty() && e.out.front().due <= now_; --most) {
        const int b = e.peer, bl = e.peerLink;
        // Returning leaves the packets queued. Heal pumps them when the way is open again and
        // Resume when the receiver runs, since the events of their due times are spent by then.
        if (b < 0 || !Open(m, b)) return;
        Machine& B = M(b);
        if (!B.running) return;
        End& r = EndOf(b, bl);
        if (B.core->Holding()) {
            // Its links still take datagrams in and acknowledge them; its rules take no frame.
            if (r.used && r.peer == m && r.peerLink == link) r.lastArrival = now_;
            // A close among them is taken at once, as ENet's is, and what came before it and was
            // not taken in is lost with the link.
            auto close = std::find_if(e.out.begin(), e.out.end(),
                                      [&](const Packet& q) { return q.close && q.due <= now_; });
            if (close == e.out.end()) return;
            // With what came before it dropped, the close is at the front and is taken by the code
            // below, even though the rules are holding.
            e.out.erase(e.out.begin(), close);
        } else if (B.framesTaken_ >= B.framesPerTick) {
            // Arrived, and waits unread till a later tick.
            const std::uint64_t arrived = std::max<std::uint64_t>(e.out.front().due, 1);
            if (!B.unreadSince_ || arrived < B.unreadSince_) B.unreadSince_ = arrived;
            return;
        }
        Packet p = std::move(e.out.front());
        e.out.pop_front();
        ++B.framesTaken_;
        // A killed machine sends nothing again: a datagram lost till then is lost for good, and
        // those behind it are held for it.
        if (M(m).killed && p.tried > M(m).killedAt) {
            e.out.clear();
            return;
        }
        // The receipt takes the way back, so the sender learns of it one delay later. Answers and
        // closes carry no bytes and get none.
        if (!p.close && !p.bytes.empty()) e.receipts.emplace_back(p.number, now_ + delay_[b][m]);
        // The receiving slot may have been freed or taken by another link since; only an end that
        // points back at this one may be touched.
        const bool paired = r.used && r.peer == m && r.peerLink == link;
        // The closing side gives up its slot here, once its close was taken and nothing is queued
        // behind it.
        if (p.close && e.out.empty() && e.closing) e.used = false;
        if (!paired) continue;
        r.lastArrival = now_;
        if (r.flood) {
            // The flood's own end: it says its standby word once, then keeps the link alive
            // as its links' own traffic would.
            if (p.close) r = End{};
            else if (p.bytes.empty() && !r.up) {
                r.up = true;
                Bytes say = {static_cast<std::uint8_t>(Frame::Standby)};
                say.insert(say.end(), B.core->View().instance, B.core->View().instance + 16);
                for (int i = 0; i < 4; ++i)
                    say.push_back(static_cast<std::uint8_t>(B.Id() >> (8 * i)));
                Packet out;
                out.bytes = std::move(say);
                Push(b, bl, std::move(out));
                KeepFloodAlive(b, bl, r.gen);
            }
            continue;
        }
        if (p.close) {
            // An end that had already closed by itself is not told again. The reset keeps the
            // generation, so events meant for the old link still fail their test.
            const bool told = !r.closing;
            const std::uint32_t gen = r.gen;
            r = End{};
            r.gen = gen;
            acting = b;
            if (told && B.Member()) B.core->OnDisconnected(now_, bl, p.how);
            continue;
        }
        if (r.closing) continue;
        if (p.bytes.empty()) {
            // The answer to a connection attempt.
            if (r.up) continue;
            r.up = true;
            if (B.lie == Lie::Raw) {
                B.upLink = bl;
            } else if (B.lie == Lie::Stranger) {
                // It says little or nothing, as a stranger does.
                const int what = static_cast<int>(random_() % 5);
                Bytes say;
                if (what == 1) {
                    say.push_back(static_cast<std::uint8_t>(Frame::EnumRequest));
                    say.insert(say.end(), kApp, kApp + 16);
                } else if (what == 2) {
                    say.push_back(static_cast<std::uint8_t>(Frame::JoinRequest));
                    say.insert(say.end(), kApp, kApp + 16);
                    for (int i = 0; i < 16; ++i)
                        say.push_back(static_cast<std::uint8_t>(random_()));
                } else if (what == 3) {
                    for (int i = 0, n = 1 + static_cast<int>(random_() % 30); i < n; ++i)
                        say.push_back(static_cast<std::uint8_t>(random_()));
                } else if (what == 4) {
                    say.push_back(static_cast<std::uint8_t>(Frame::Follow));
                    for (int i = 0; i < 30; ++i)
                        say.push_back(static_cast<std::uint8_t>(random_()));
                }
                if (!say.empty()) B.Send(bl, say.data(), static_cast<std::uint32_t>(say.size()));
            } else {
                acting = b;
                B.core->OnConnected(now_, bl);
            }
            continue;
        }
        // One event can run the code of several machines, as a delivery goes from the sender's
        // queue into the receiver's core, so `acting` is set anew before the core is called.
        acting = b;
        if (B.Member())
            B.core->OnFrame(now_, bl, p.bytes.data(), static_cast<std::uint32_t>(p.bytes.size()),
                            true, 0);
    }
}

void Sim::Overflow(int m) {
    if (!config_.socketPackets) return;
    struct Waiting {
        std::uint64_t due;
        int from, link;
        std::size_t at;
    };
    std::vector<Waiting> waiting;
    for (int a = 0; a < Count(); ++a)
        for (int l = 0; l < session::Membership::kLinks; ++l) {
            const End& e = EndOf(a, l);
            if (!e.used || e.peer != m || !Open(a, m)) continue;
            for (std::size_t i = 0; i < e.out.size() && e.out[i].due <= now_; ++i)
                waiting.push_back(Waiting{e.out[i].due, a, l, i});
        }
    if (waiting.size() <= config_.socketPackets) return;
    // The oldest socketPackets datagrams keep their place, whichever link they came on; the stable
    // sort leaves those of the same time in the order of the scan.
    std::stable_sort(waiting.begin(), waiting.end(),
                     [](const Waiting& x, const Waiting& y) { return x.due < y.due; });
    // The first one dropped on each link holds up those behind it, as an ordered link does.
    auto slot = [](int a, int l) {
        return static_cast<std::size_t>(a * session::Membership::kLinks + l);
    };
    std::vector<std::size_t> first(slot(Count(), 0), SIZE_MAX);
    // With room for 64 and 70 waiting, the last six are dropped. For each link only the earliest
    // of them is noted, as those behind it must wait for it anyway.
    for (std::size_t k = config_.socketPackets; k < waiting.size(); ++k) {
        std::size_t& f = first[slot(waiting[k].from, waiting[k].link)];
        f = std::min(f, waiting[k].at);
    }
    for (int a = 0; a < Count(); ++a)
        for (int l = 0; l < session::Membership::kLinks; ++l) {
            const std::size_t f = first[slot(a, l)];
            if (f == SIZE_MAX) continue;
            End& e = EndOf(a, l);
            Packet& p = e.out[f];
            // Each try that went unanswered doubled the wait for the next.
            std::uint64_t wait = ResendMs(a, m), next = p.tried + wait;
            // With a resend time of 125, a delay of 30, the last try at 1000 and now 2000: the
            // tries at 1125, 1375 and 1875 came too early, and the next, at 2875, arrives at 2905.
            while (next + delay_[a][m] <= now_) {
                wait *= 2;
                next += wait;
            }
            p.tried = next;
            const std::uint64_t due = next + delay_[a][m];
            // Must be asked before the loop below moves the due times, after which nothing behind
            // the dropped packet would look arrived.
            const bool cameBehind = f + 1 < e.out.size() && e.out[f + 1].due <= now_;
            for (std::size_t i = f; i < e.out.size(); ++i)
                e.out[i].due = std::max(e.out[i].due, due);
            // The events of the old due times would find nothing due, so the later time needs one
            // of its own.
            At(due, [this, a, l] { Pump(a, l); });
            if (cameBehind) Heard(a, l);
        }
}

void Sim::Heard(int m, int link) {
    const End& e = EndOf(m, link);
    if (!e.used || e.peer < 0 || !M(e.peer).running || !Open(m, e.peer)) return;
    End& r = EndOf(e.peer, e.peerLink);
    // Only the time of the last sign of life moves, and never back; the frames stay queued.
    if (r.used && r.peer == m && r.peerLink == link) r.lastArrival = std::max(r.lastArrival, now_);
}

void Sim::PumpInto(int m) {
    // A pace this large means no limit, and the links are then emptied one after another without
    // regard to arrival times across them.
    if (M(m).framesPerTick >= (1 << 30)) {
        for (int a = 0; a < Count(); ++a)
            for (int l = 0; l < session::Membership::kLinks; ++l) {
                const End& e = EndOf(a, l);
                if (e.used && e.peer == m && !e.out.empty()) Pump(a, l);
            }
        return;
    }
    // At a pace: one at a time, in the order they arrived, as from one socket.
    for (;;) {
        int from = -1, link = -1;
        std::uint64_t first = kForever;
        for (int a = 0; a < Count(); ++a)
            for (int l = 0; l < session::Membership::kLinks; ++l) {
                const End& e = EndOf(a, l);
                if (e.used && e.peer == m && !e.out.empty() && Open(a, m) &&
                    e.out.front().due <= now_ && e.out.front().due < first) {
                    first = e.out.front().due;
                    from = a;
                    link = l;
                }
            }
        if (from < 0) return;
        const End& e = EndOf(from, link);
        const std::size_t before = e.out.size();
        Pump(from, link, 1);
        // Nothing was taken, because the pace is used up or the rules are holding; without this
        // return the loop would pick the same packet for ever.
        if (e.used && e.out.size() == before) return;  // it waits, and so does all behind it
    }
}

void Sim::Attempt(int m, int link, std::uint32_t gen, std::uint64_t) {
    End& e = EndOf(m, link);
    // Ends the chain of retries: the slot was freed, taken again, connected or closed since this
    // attempt was scheduled.
    if (!e.used || e.gen != gen || e.peer >= 0 || e.closing) return;
    Machine& A = M(m);
    if (A.killed) return;
    if (!A.running) {
        At(A.stoppedUntil, [this, m, link, gen] { Attempt(m, link, gen, 0); });
        return;
    }
    const int b = Bound(e.peerAddress);
    // Both directions must be open, as the answer has to come back, and the other side needs a
    // free slot to take the link.
    const bool reached = b >= 0 && b != m && M(b).running && Open(m, b) && Open(b, m) &&
                         M(b).lie != Lie::OnlyHost && FreeEnd(b) >= 0;
    if (!reached) {
        // Tried again, as ENet resends the attempt, till the link's time-out gives it up.
        At(now_ + 50, [this, m, link, gen] { Attempt(m, link, gen, 0); });
        return;
    }
    const int bl = FreeEnd(b);
    End& r = EndOf(b, bl);
    const std::uint32_t rgen = r.gen + 1;
    r = End{};
    // The accepting end is up at once; the connecting end comes up only when the answer below
    // arrives in Pump, and can send nothing before that.
    r.used = r.up = true;
    r.gen = rgen;
    r.peer = m;
    r.peerLink = link;
    r.peerAddress = A.address;
    r.opened = r.lastArrival = now_;
    e.peer = b;
    e.peerLink = bl;
    // The answer goes first on the way back; the other side may speak right after it.
    Packet answer;
    Push(b, bl, std::move(answer));
    acting = b;
    if (M(b).Member()) M(b).core->OnConnected(now_, bl);
    else if (M(b).lie == Lie::Raw) M(b).upLink = bl;
}

void Sim::Tick(int m) {
    Machine& A = M(m);
    if (A.killed) return;
    // Scheduled before the test for running, so a stopped machine ticks on when it resumes; only a
    // kill ends the chain.
    At(now_ + config_.tickMs, [this, m] { Tick(m); });
    if (!A.running) return;
    acting = m;
    A.framesTaken_ = 0;
    if (A.unreadSince_) {
        // What waited unread is read first, as far as this tick's pace allows.
        A.unreadSince_ = 0;
        PumpInto(m);
    }
    // Receipts may have come in since the last tick, and room in the window is found only by
    // looking.
    for (int l = 0; l < session::Membership::kLinks; ++l) Release(m, l);
    const bool held = A.core->Holding();
    Read(A);
    if (A.Member()) A.core->Tick(now_);
    // A link on which nothing arrived for the time-out is let go, as ENet does; a link this
    // side closed and the other never answered, likewise.
    for (int l = 0; l < session::Membership::kLinks; ++l) {
        End& e = EndOf(m, l);
        if (!e.used) continue;
        if (e.closing) {
            if (now_ - e.opened >= backstopMs_) e.used = false;
            continue;
        }
        if (A.SilentFor(l) < backstopMs_) continue;
        const bool paired = e.peer >= 0;
        // A link with another end stays in use to carry a close; one that never reached anybody is
        // freed at once. The core hears of the loss either way.
        e.closing = paired;
        e.used = paired;
        e.opened = now_;
        if (paired) {
            e.out.clear();
            e.waiting.clear();
            Packet p;
            p.close = true;
            Push(m, l, std::move(p));
        }
        if (A.Member() && !e.flood) A.core->OnDisconnected(now_, l, LinkClose::Lost);
        if (e.flood && !paired) e = End{};
    }
    if (A.Member() && A.InSession() && !A.core->View().isHost && A.core->View().handingOver)
        A.voted = true;
    if (A.Member() && A.InSession() && A.core->Epoch() != A.epoch) {
        // The first epoch seen is only noted. A later change on a machine that is not the host
        // means it went along with a new one.
        if (A.epoch && !A.core->View().isHost) A.followedNew = true;
        A.epoch = A.core->Epoch();
    }
    // A core that is neither in a session nor joining needs no endpoint. While a leave is under
    // way this is left to Finished, so that its last words can still go out.
    if (A.Member() && A.endpointOpen && !A.core->Active() && !A.core->Joining() && !A.leaving)
        CloseEndpoint(m);
    // Frames were left queued while the rules held back; their own events are past, so they are
    // taken now that the hold has ended.
    if (held && !A.core->Holding()) PumpInto(m);
}

void Sim::Read(Machine& m) {
    struct Taken {
        std::uint32_t from, seq, count;
    };
    std::vector<Taken> taken;
    // Notices count against the limit as well, so a tick may take in less data than readPerTick.
    for (int n = 0; n < m.readPerTick && !m.queue_.empty(); ++n) {
        const Machine::Message msg = m.queue_.front();
        m.queue_.pop_front();
        if (msg.type != session::NetMessageType::Data) continue;
        m.got.emplace_back(msg.from, msg.serial);
        m.seqs.emplace_back(msg.from, msg.seq);
        auto it = std::find_if(taken.begin(), taken.end(),
                               [&](const Taken& t) { return t.from == msg.from; });
        if (it == taken.end()) taken.push_back(Taken{msg.from, msg.seq, 1});
        else {
            it->seq = msg.seq;
            ++it->count;
        }
    }
    // One report per sender: after numbers 7, 8 and 9 of sender 3 it gives the last number, 9, and
    // the count, 3.
    for (const Taken& t : taken) m.core->OnTaken(now_, t.from, t.seq, t.count);
}

void Sim::Traffic(int m) {
    Machine& A = M(m);
    if (!A.sending || A.killed) return;
    // The next round is scheduled before the tests below, so a machine that is stopped or alone
    // for a while sends again later.
    At(now_ + 20 + random_() % 150, [this, m] { Traffic(m); });
    acting = m;
    const session::SessionView& v = A.core->View();
    if (!A.running || !v.inSession || !A.joinDone || v.playerCount == 0) return;
    // About one message in four goes to 0, which means all players; the rest go to one player
    // picked at random.
    const std::uint32_t to =
        random_() % 4 == 0 ? 0
                           : v.players[random_() % static_cast<std::uint32_t>(v.playerCount)].id;
    Bytes bytes(4 + random_() % 200, static_cast<std::uint8_t>('a' + m));
    std::memcpy(bytes.data(), &A.nextSerial, 4);
    std::uint32_t recipients[8];
    int count = 0;
    const NetStatus s = A.core->Send(now_, to, bytes.data(),
                                     static_cast<std::uint32_t>(bytes.size()), recipients, &count);
    if (s == NetStatus::Busy) ++A.busy;
    // A refused send uses up no serial, so `sent` holds only what went, with the recipients the
    // core named at that moment; CheckEnd relies on both.
    if (s != NetStatus::Ok) return;
    A.sent.push_back(
        Sent{A.nextSerial++, std::vector<std::uint32_t>(recipients, recipients + count), now_});
}

void Sim::Stranger(int m) {
    At(now_ + 100 + random_() % 300, [this, m] { Stranger(m); });
    Machine& S = M(m);
    if (!S.running) return;
    // Now and then it lets go of what it holds, as a stranger's links time out.
    for (int l = 0; l < session::Membership::kLinks; ++l)
        if (EndOf(m, l).used && random_() % 3 == 0) S.Close(l, LinkClose::Refused);
    S.Connect(M(0).address);
}

void Sim::Inject(int m) {
    Machine& A = M(m);
    if (A.killed) return;
    At(now_ + config_.linkTimeoutMs / 3, [this, m] { Inject(m); });
    const session::SessionView& v = A.core->View();
    if (!A.running || !v.inSession || v.isHost) return;
    const int link = A.core->LinkTo(0);
    if (link < 0) return;
    Bytes b;
    if (A.lie == Lie::FalseRemoval) {
        const std::uint32_t named =
            v.playerCount ? v.players[random_() % static_cast<std::uint32_t>(v.playerCount)].id
                          : v.hostId;
        // The type, the id lowest byte first, and a zero byte. Send has no case for this lie, so
        // the frame goes out as built.
        b = {static_cast<std::uint8_t>(Frame::MemberRemoved)};
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(named >> (8 * i)));
        b.push_back(0);
    } else {
        // A type from 1 to kFrameLast followed by 0 to 39 random bytes.
        b.push_back(static_cast<std::uint8_t>(1 + random_() % session::kFrameLast));
        for (int i = 0, n = static_cast<int>(random_() % 40); i < n; ++i)
            b.push_back(static_cast<std::uint8_t>(random_()));
    }
    A.Send(link, b.data(), static_cast<std::uint32_t>(b.size()));
}

void Sim::Flood(int m) {
    Machine& A = M(m);
    if (A.killed) return;
    At(now_ + config_.linkTimeoutMs / 4, [this, m] { Flood(m); });
    const session::SessionView& v = A.core->View();
    if (!A.running || !v.inSession || v.isHost) return;
    // The first in line but the host, as this machine knows the session.
    std::uint32_t next = 0;
    for (int i = 0; i < v.playerCount; ++i)
        if (v.players[i].id != v.hostId && (!next || v.players[i].id < next))
            next = v.players[i].id;
    // The flood is meant for the member with the lowest id besides the host. If this machine's own
    // id is lower, it is that member itself and has nobody to flood.
    if (!next || next > A.Id()) return;
    int target = -1;
    for (int i = 0; i < Count(); ++i)
        if (M(i).id == next && M(i).endpointOpen) target = i;
    if (target < 0) return;
    // A few more links each time, each saying the standby word from this machine's address.
    for (int k = 0; k < 8; ++k) {
        const int link = FreeEnd(m);
        if (link < 0) return;
        End& e = EndOf(m, link);
        const std::uint32_t gen = e.gen + 1;
        e = End{};
        // The flag keeps these ends away from the core: Pump answers for them and Tick does not
        // report their loss.
        e.used = e.ours = e.flood = true;
        e.gen = gen;
        e.opened = e.lastArrival = now_;
        e.peerAddress = M(target).address;
        ++floodLinks;
        At(now_ + 1, [this, m, link, gen] { Attempt(m, link, gen, 0); });
    }
}

void Sim::KeepFloodAlive(int m, int link, std::uint32_t gen) {
    End& e = EndOf(m, link);
    // The generation ends this chain when the slot now serves another link. A stopped machine
    // skips its word but keeps the chain.
    if (!e.used || !e.flood || e.gen != gen || e.closing || M(m).killed) return;
    if (M(m).running && e.up && e.peer >= 0) {
        Packet alive;
        alive.bytes = {static_cast<std::uint8_t>(Frame::Alive)};
        alive.number = ++e.pushed;
        Push(m, link, std::move(alive));
    }
    At(now_ + config_.linkTimeoutMs / 8, [this, m, link, gen] { KeepFloodAlive(m, link, gen); });
}

void Sim::DropPlayer(int m) {
    Machine& A = M(m);
    if (A.killed || !A.running || !A.InSession() || !A.wantPlayer) return;
    acting = m;
    if (A.core->DestroyPlayer(now_) != NetStatus::Ok) return;
    A.wantPlayer = false;
    A.playerless.emplace_back(now_, ~std::uint64_t{0});
}

void Sim::AddPlayer(int m) {
    Machine& A = M(m);
    if (A.killed || !A.running || !A.InSession() || A.wantPlayer) return;
    acting = m;
    char name[16];
    std::snprintf(name, sizeof name, "P%d", m);
    if (A.core->CreatePlayer(now_, name) != NetStatus::Ok) return;
    A.wantPlayer = true;
    // Closes the stretch that DropPlayer opened; CheckEnd reads these to excuse messages nobody
    // could take.
    if (!A.playerless.empty()) A.playerless.back().second = now_;
}

void Sim::Partition(std::uint32_t group) {
    for (int a = 0; a < Count(); ++a)
        for (int b = 0; b < Count(); ++b)
            if (((group >> a) & 1) != ((group >> b) & 1)) Cut(a, b);
}

void Sim::EndPartition(std::uint32_t group) {
    for (int a = 0; a < Count(); ++a)
        for (int b = 0; b < Count(); ++b)
            if (((group >> a) & 1) != ((group >> b) & 1)) Heal(a, b);
}

// ---- Scenario steps -------------------------------------------------------------------------

void Sim::Host(int m) {
    Machine& A = M(m);
    acting = m;
    OpenEndpoint(m);
    std::uint8_t instance[16];
    // The instance is random, so Join reads it from the host's view; the host must therefore have
    // been started first.
    for (std::uint8_t& b : instance) b = static_cast<std::uint8_t>(random_());
    A.core->Host(now_, kApp, instance, "Simulated", 0, 8);
    A.joined = NetStatus::Ok;
    A.joinDone = true;
    A.id = A.core->View().selfId;
    if (A.wantPlayer) {
        char name[16];
        std::snprintf(name, sizeof name, "P%d", m);
        A.core->CreatePlayer(now_, name);
    }
}

void Sim::Join(int m, int host) {
    Machine& A = M(m);
    acting = m;
    if (A.killed || A.core->Active() || A.core->Joining()) return;
    OpenEndpoint(m);
    A.joinDone = false;
    A.core->Join(now_, M(host).address, kApp, M(host).core->View().instance);
}

void Sim::Leave(int m) {
    Machine& A = M(m);
    acting = m;
    if (A.killed || !A.running || !A.core->Active()) return;
    // Set before the core is called, as Finished may come from within that call and has to know
    // that it ends a leave.
    A.leaving = true;
    A.sending = false;
    A.core->Leave(now_);
}

void Sim::Stop(int m, std::uint64_t ms) {
    Machine& A = M(m);
    if (A.killed || !A.running) return;
    A.running = false;
    A.stoppedUntil = now_ + ms;
    stops_.push_back(Span{m, m, now_, now_ + ms});
    At(now_ + ms, [this, m] { Resume(m); });
}

void Sim::Resume(int m) {
    Machine& A = M(m);
    if (A.killed) return;
    A.running = true;
    // What the socket could not hold must be put off first, or the pump would hand over datagrams
    // that were lost during the stop.
    Overflow(m);
    PumpInto(m);
}

void Sim::Kill(int m) {
    Machine& A = M(m);
    if (A.killed) return;
    // Packets already sent stay queued and may still arrive, save those whose last try would have
    // come after `killedAt`.
    A.running = false;
    A.killed = true;
    A.killedAt = now_;
    A.sending = false;
    A.stoppedUntil = kForever;
    stops_.push_back(Span{m, m, now_, kForever});
}

void Sim::Cut(int a, int b) {
    if (cut_[a][b]) return;
    // Only the way from a to b is cut. Packets sent on it from now on queue up and wait for Heal.
    cut_[a][b] = true;
    cuts_.push_back(Span{a, b, now_, kForever});
}

void Sim::Heal(int a, int b) {
    if (!cut_[a][b]) return;
    cut_[a][b] = false;
    for (Span& s : cuts_)
        if (s.a == a && s.b == b && s.to == kForever) s.to = now_;
    // Packets that fell due during the cut have no event left to deliver them, so they are pumped
    // here.
    for (int l = 0; l < session::Membership::kLinks; ++l)
        if (EndOf(a, l).used && EndOf(a, l).peer == b) Pump(a, l);
}

void Sim::StartSending(int m) {
    Machine& A = M(m);
    if (A.sending) return;
    A.sending = true;
    At(now_ + random_() % 50, [this, m] { Traffic(m); });
}

void Sim::StopSending(int m) { M(m).sending = false; }

bool Sim::WasCut(int a, int b, std::uint64_t from, std::uint64_t to) const {
    for (const Span& s : cuts_)
        if (s.a == a && s.b == b && s.from <= to && s.to >= from) return true;
    return false;
}

bool Sim::WasStopped(int m, std::uint64_t from, std::uint64_t to) const {
    for (const Span& s : stops_)
        if (s.a == m && s.from <= to && s.to >= from) return true;
    return false;
}

}  // namespace simnet
