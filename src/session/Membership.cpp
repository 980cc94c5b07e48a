// The session, its links and its machines: hosting, joining, leaving, what each link may say,
// and the host's word on who is in.
#include "session/Membership.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/NetLog.h"

namespace session {

using plat::NetLog;
using plat::NetLogSession;

namespace {

// Lost shares the closing return with any value outside the enum, so a link that just went silent
// is told as a time-out. The words follow a prefix such as "its link went: ", which is why they
// are no full sentence.
const char* WhyGone(LinkClose close) {
    switch (close) {
    case LinkClose::Left: return "it left";
    case LinkClose::Removed: return "it cut this machine off";
    case LinkClose::Refused: return "it refused the link";
    case LinkClose::Lost: break;
    }
    return "no answer within the time-out";
}

// Only the two reasons a player could act on keep a status of their own. Not the host, an unknown
// machine and any value this build does not know all come out as NoSession, so a new reason code
// still ends a join properly.
NetStatus StatusOfRefusal(std::uint32_t reason) {
    switch (reason) {
    case kRefusedClosed: return NetStatus::Refused;
    case kRefusedFull: return NetStatus::Full;
    default: return NetStatus::NoSession;
    }
}

const char* RefusalText(std::uint32_t reason) {
    switch (reason) {
    case kRefusedClosed: return "closed to joins";
    case kRefusedFull: return "the session is full";
    case kRefusedNotHost: return "it is not the host";
    case kRefusedUnknown: return "not a machine of the session";
    default: return "no such session here";
    }
}

void Where(const NetAddress& a, char* out, std::size_t size) {
    plat::FormatNetAddress(a, out, size);
}

}  // namespace

Membership::Membership(MembershipIo& io, const MembershipConfig& config)
    : io_(io),
      config_(config),
      // Every message the logs hold, each in a frame naming every receiver.
      ahead_(config.sendBoundBytes + config.sendBoundMessages * (10 + 4 * kNetMaxMachines),
             config.sendBoundMessages + 1) {
    // Clock compares gaps with a quarter of the time-out. Below 4 that quarter would be 0, and
    // each millisecond between two calls would count as a stop to forgive.
    config_.linkTimeoutMs = std::max<std::uint32_t>(config_.linkTimeoutMs, 4);
    for (auto& log : logs_)
        log = std::make_unique<SendLog>(config_.sendBoundBytes, config_.sendBoundMessages);
    // One entry for each ordered pair of sender slot and receiver slot. Their queues take the same
    // bounds as a sender's own logs, so the host can hold as much of one sender's traffic as that
    // sender may have outstanding.
    pairs_.reset(new Pair[kNetMaxMachines * kNetMaxMachines]);
    for (int i = 0; i < kNetMaxMachines * kNetMaxMachines; ++i)
        pairs_[i].passed.Bind(config_.sendBoundMessages, config_.sendBoundBytes);
    heldBytes_.reset(new std::uint8_t[kNetMaxData]);
    scratch_.reset(new std::uint8_t[plat::NetLinks::kMaxPacket]);
    copy_.reset(new std::uint8_t[kNetMaxData]);
}

Membership::~Membership() = default;

// ---- Time -----------------------------------------------------------------------------------

std::uint32_t HeartbeatMs(const MembershipConfig& c) {
    // An eighth of the time-out, held between 1 and 500 ms: 2000 gives 250, while 8000 would give
    // 1000 and is cut to 500. The lower limit keeps very short time-outs from yielding a heartbeat
    // of 0.
    return std::clamp<std::uint32_t>(c.linkTimeoutMs / 8, 1, 500);
}

// The time-out plus two heartbeats, so a beat or two that comes late does not count as silence.
// With 2000 ms the heartbeat is 250 and a link counts as gone at 2500.
std::uint32_t GoneMs(const MembershipConfig& c) { return c.linkTimeoutMs + 2 * HeartbeatMs(c); }

std::uint32_t LeaveWaitMs(const MembershipConfig& c) {
    // A quarter of the time-out within 100 to 2000 ms: 2000 gives 500, 200 is lifted from 50 to
    // 100, and 20000 is cut from 5000 to 2000.
    return std::clamp<std::uint32_t>(c.linkTimeoutMs / 4, 100, 2000);
}

std::uint32_t Membership::StrangerMs() const {
    return std::min<std::uint32_t>(config_.joinTimeoutMs, plat::NetLinks::kStrangerMs);
}

// The subtraction is unsigned and relies on heard not lying past last_. Clock lets last_ only
// grow, and Forgive caps the stamps it moves at last_, which keeps that true.
bool Membership::Heard(const LinkState& s) const {
    return last_ - s.heard <= 2 * HeartbeatMs(config_);
}

// Reads like a query but writes: heard is moved forward when the link layer has heard the peer
// more recently than the last frame handled here. With last_ at 10000, heard at 7000 and the link
// silent for 400, heard becomes 9600. It is not moved back, and the min keeps the difference from
// wrapping.
std::uint64_t Membership::SilentSince(int link) {
    LinkState& s = links_[link];
    // What the links heard counts as well as the frames: a busy machine's frames wait behind
    // others' before it reads them, and a holding one reads none.
    const std::uint64_t linkSilent = io_.SilentFor(link);
    if (last_ - std::min(last_, s.heard) > linkSilent) s.heard = last_ - linkSilent;
    return s.heard;
}

// Runs first in the timed operations and events, and can itself end the session. Callers therefore
// look at phase_, links_ and nodes_ only after it returns. Time does not run backwards here: an
// older now leaves last_ as it is and gives a gap of 0, as does a last_ still at 0.
void Membership::Clock(std::uint64_t now) {
    const std::uint64_t gap = last_ && now > last_ ? now - last_ : 0;
    last_ = std::max(last_, now);
    if (phase_ == Phase::Outside || phase_ == Phase::Joining) return;
    // With a time-out of 4000 ms a gap of 1000 is ordinary, 1001 is forgiven, and 4001 is forgiven
    // and then ends the session. Forgiving comes first so that the checks that follow a shorter
    // stop do not blame the others for it.
    if (gap > config_.linkTimeoutMs / 4) Forgive(gap);
    if (gap > config_.linkTimeoutMs) {
        // Stopped longer than the time-out: the others may have let this machine go, or taken
        // another host. It leaves, and says so, which they hear at once.
        char why[64];
        std::snprintf(why, sizeof why, "this machine was away for %llu ms",
                      static_cast<unsigned long long>(gap));
        SessionLost(why);
    }
}

void Membership::Forgive(std::uint64_t gap) {
    // This machine did not run for `gap`: nobody's silence or stillness of that while counts.
    const std::uint64_t now = last_;
    // Zero stands for "not set" in these stamps and must stay zero. Others move by the gap but not
    // past now: at now 10000 with a gap of 3000, 6500 becomes 9500 and 9000 becomes 10000, since
    // nothing can have been heard in the future.
    auto later = [&](std::uint64_t& t) {
        if (t) t = std::min(t + gap, now);
    };
    for (LinkState& s : links_) {
        later(s.heard);
        // Deadlines lie ahead, so they move by the full gap without the cap. Capping them at now
        // would let them run out at the next check.
        if (s.deadline) s.deadline += gap;
    }
    for (int i = 0; i < kNetMaxMachines * kNetMaxMachines; ++i) later(pairs_[i].waitingSince);
    // What the others said meanwhile may have been dropped, its socket full, and come with their
    // next try, which their resend times, doubled while nothing was answered, put up to as long
    // again after it runs: no wait for word of what was taken counts before then.
    stuckFrom_ = std::max(stuckFrom_, now + gap);
    for (Node& n : nodes_) {
        if (n.awaitUntil) n.awaitUntil += gap;
        later(n.standbyHeard);
        later(n.standbySince);
    }
    later(suspectAt_);
    later(votedAt_);
    later(askedAt_);
    later(tookOverAt_);
}

// ---- Operations -----------------------------------------------------------------------------

NetStatus Membership::Host(std::uint64_t now, const std::uint8_t app[16],
                           const std::uint8_t instance[16], const char* name, std::uint32_t flags,
                           std::uint32_t maxMachines) {
    // Unlike Join, which answers through io_.Finished, hosting has nobody to wait for and returns
    // its result at once.
    if (phase_ != Phase::Outside) return NetStatus::InvalidParams;
    Reset();
    last_ = now;
    std::memcpy(app_, app, 16);
    std::memcpy(instance_, instance, 16);
    std::snprintf(sessionName_, sizeof sessionName_, "%s", name ? name : "");
    flags_ = flags;
    maxMachines_ = std::clamp<std::uint32_t>(maxMachines, 1, kNetMaxMachines);
    // Ids start at 1 because 0 means "no machine" to FindNode and "nobody left out" to ToMembers.
    // nextId_ only goes up, so an id is not given twice in a session.
    selfId_ = hostId_ = 1;
    nextId_ = 2;
    epoch_ = 1;
    isHost_ = true;
    phase_ = Phase::In;
    // This machine's own address stays blank, as it cannot tell how others reach it. A joiner
    // fills in the host's address from the link it came by.
    AddNode(selfId_, NetAddress{});
    NewVersion();
    Publish();
    return NetStatus::Ok;
}

// Only opens the link. OnConnected sends the request once the link is up, OnJoinAnswer takes the
// reply, and Tick watches the two deadlines set here. Whatever the outcome, it is told through
// io_.Finished.
void Membership::Join(std::uint64_t now, const NetAddress& at, const std::uint8_t app[16],
                      const std::uint8_t instance[16]) {
    if (phase_ != Phase::Outside) return io_.Finished(NetStatus::InvalidParams);
    Reset();
    last_ = now;
    std::memcpy(app_, app, 16);
    std::memcpy(instance_, instance, 16);
    phase_ = Phase::Joining;
    const int link = io_.Connect(at);
    if (link < 0 || link >= kLinks) {
        phase_ = Phase::Outside;
        return io_.Finished(NetStatus::Failed);
    }
    links_[link] = LinkState{};
    // The role is what makes OnConnected send a JoinRequest. A slot still Free at that point would
    // be taken for a link opened by the other side.
    links_[link].role = Role::Joining;
    links_[link].heard = now;
    joinLink_ = link;
    joinDeadline_ = now + config_.joinTimeoutMs;
    // The earlier limit is for any sign of life at the address, the later one for the whole join.
    // The min keeps it from outlasting the join itself when firstAnswerMs is set longer.
    joinAnswerDeadline_ = now + std::min(config_.firstAnswerMs, config_.joinTimeoutMs);
}

// Clock may already have ended the session for a long stop. The phase is then Outside and the
// leave still finishes with Ok, so a caller gets its answer either way.
void Membership::Leave(std::uint64_t now) {
    Clock(now);
    if (phase_ == Phase::Outside) return io_.Finished(NetStatus::Ok);
    if (phase_ == Phase::Joining) {
        // No goodbye wait for a join under way: this machine has sent nothing yet that a receiver
        // must take in.
        Close();
        return io_.Finished(NetStatus::Ok);
    }
    phase_ = Phase::Leaving;
    // A machine drops what it received but did not take in yet when the link closes: the links
    // close once the receivers said they took what was sent on them, or after a little while.
    leaveDeadline_ = now + LeaveWaitMs(config_);
    // Checked at once, so a machine with nothing outstanding leaves within this call. Otherwise
    // Tick calls the check again until all is taken or the deadline has come.
    CheckLeave(now);
}

// Callers that can wait no longer pass leaveDeadline_ itself as now. The time test then counts as
// reached and the leave ends at once, as when the link to the host goes while leaving.
void Membership::CheckLeave(std::uint64_t now) {
    if (phase_ != Phase::Leaving || (!AllTaken() && now < leaveDeadline_)) return;
    // What still waits for room goes before the link closes, as what the link holds does.
    SendAhead(true);
    for (int i = 0; i < kLinks; ++i)
        if (links_[i].role != Role::Free) io_.Close(i, LinkClose::Left);
    // The state is cleared and published before Finished is told, so whoever hears the result
    // finds the phase Outside and may host or join again.
    Reset();
    Publish();
    io_.Finished(NetStatus::Ok);
}

// The abrupt way out: links close as Refused, and nothing waiting is sent or waited for. It
// reports nothing itself; callers tell the result or the loss afterwards.
void Membership::Close() {
    for (int i = 0; i < kLinks; ++i)
        if (links_[i].role != Role::Free) io_.Close(i, LinkClose::Refused);
    Reset();
    Publish();
}

// Closes no link, it only forgets them, so callers close those still open first. last_, the
// application and instance ids and the session name keep their values, and Host and Join set them
// anew, save the name, which a join gets with its answer.
void Membership::Reset() {
    for (LinkState& s : links_) s = LinkState{};
    for (Node& n : nodes_) n = Node{};
    for (auto& log : logs_) log->Clear();
    ahead_.Clear();
    aheadLink_ = -1;
    for (int i = 0; i < kNetMaxMachines * kNetMaxMachines; ++i) {
        pairs_[i].passed.Clear();
        pairs_[i].taken = 0;
        pairs_[i].waitingSince = 0;
        pairs_[i].credit = pairs_[i].claimed = pairs_[i].resumeKnown = false;
        pairs_[i].untold = pairs_[i].untoldBytes = 0;
    }
    phase_ = Phase::Outside;
    isHost_ = tookOver_ = holding_ = false;
    joinable_ = true;
    selfId_ = hostId_ = nextId_ = sendSeq_ = epoch_ = version_ = 0;
    joinLink_ = -1;
    joinDeadline_ = leaveDeadline_ = reportDue_ = 0;
    stuckDue_ = stuckAt_ = stuckFrom_ = 0;
    reportSoon_ = false;
    for (std::uint32_t& id : gone_) id = 0;
    goneNext_ = 0;
    suspectAt_ = votedAt_ = askedAt_ = tookOverAt_ = 0;
    voteFor_ = 0;
    voteLink_ = -1;
    voteAnswered_ = promised_ = redirected_ = asking_ = false;
    redirects_ = 0;
    for (ViewRecord& v : history_) v = ViewRecord{};
    for (Departed& d : departed_) d = Departed{};
    // The lost mark outlives the rest of the view so that it can still be read after the session
    // is gone. Publish clears it once this machine is in a session again.
    const bool lost = view_.lost;
    view_ = SessionView{};
    view_.lost = lost;
}

// Members are told as well and keep the flag in joinable_, the same field AnswerEnum and
// AnswerJoin read on a host. Later joiners get it in their JoinAccept.
NetStatus Membership::SetJoinable(std::uint64_t now, bool joinable) {
    Clock(now);
    if (!Active()) return NetStatus::NoSession;
    if (!isHost_) return NetStatus::NotHost;
    joinable_ = joinable;
    const std::uint8_t frame[2] = {static_cast<std::uint8_t>(Frame::SessionState),
                                   static_cast<std::uint8_t>(joinable ? 1 : 0)};
    ToMembers(frame, 2, 0);
    return NetStatus::Ok;
}

NetStatus Membership::CreatePlayer(std::uint64_t now, const char* name) {
    Clock(now);
    Node* self = FindNode(selfId_);
    if (!Active() || !self) return NetStatus::NoSession;
    if (self->hasPlayer) return NetStatus::InvalidParams;
    std::snprintf(self->name, sizeof self->name, "%s", name ? name : "");
    self->hasPlayer = true;
    WireWriter w(scratch_.get(), plat::NetLinks::kMaxPacket);
    w.U8(static_cast<std::uint8_t>(Frame::PlayerCreated));
    // The host speaks for many machines and names the one it means. A member leaves the id out,
    // since the host knows it by the link the frame came on.
    if (isHost_) w.U32(selfId_);
    w.Name(self->name, kNetNameSize - 1);
    if (isHost_) ToMembers(scratch_.get(), w.Size(), 0);
    else if (Node* host = FindNode(hostId_); host && phase_ == Phase::In)
        SendFrame(host->link, scratch_.get(), w.Size());
    // A follower tells a new host its player when it follows.
    return NetStatus::Ok;
}

NetStatus Membership::DestroyPlayer(std::uint64_t now) {
    Clock(now);
    Node* self = FindNode(selfId_);
    if (!Active() || !self) return NetStatus::NoSession;
    if (!self->hasPlayer) return NetStatus::InvalidParams;
    self->hasPlayer = false;
    std::memset(self->name, 0, sizeof self->name);
    WireWriter w(scratch_.get(), plat::NetLinks::kMaxPacket);
    w.U8(static_cast<std::uint8_t>(Frame::PlayerDestroyed));
    if (isHost_) {
        w.U32(selfId_);
        ToMembers(scratch_.get(), w.Size(), 0);
    } else if (Node* host = FindNode(hostId_); host && phase_ == Phase::In) {
        SendFrame(host->link, scratch_.get(), w.Size());
    }
    return NetStatus::Ok;
}

// ---- Events ---------------------------------------------------------------------------------

void Membership::OnConnected(std::uint64_t now, int link) {
    Clock(now);
    if (link < 0 || link >= kLinks) return;
    LinkState& s = links_[link];
    s.heard = now;
    switch (s.role) {
    // Slots this machine connects get their role right after Connect, so a Free one was opened
    // from outside. It must say what it wants before StrangerMs has passed, or CheckLinks drops
    // it.
    case Role::Free:
        s.role = Role::Stranger;
        s.deadline = now + StrangerMs();
        return;
    case Role::Joining: {
        s.up = true;
        std::uint8_t req[33];
        WireWriter w(req, sizeof req);
        w.U8(static_cast<std::uint8_t>(Frame::JoinRequest));
        w.Bytes(app_, 16);
        w.Bytes(instance_, 16);
        return SendFrame(link, req, w.Size());
    }
    case Role::StandbyOut: {
        s.up = true;
        // The deadline was for coming up. From here on, silence decides whether the standby link
        // stays.
        s.deadline = 0;
        if (Node* n = FindNode(s.node)) {
            if (n->standbyFailed) NetLog("the standby link to machine %u is up", n->id);
            n->standbyFailed = false;
        }
        std::uint8_t req[21];
        WireWriter w(req, sizeof req);
        w.U8(static_cast<std::uint8_t>(Frame::Standby));
        w.Bytes(instance_, 16);
        w.U32(selfId_);
        return SendFrame(link, req, w.Size());
    }
    case Role::FollowOut:
        // up doubles as the mark that the vote was sent, so a repeated event does not cast it
        // twice.
        if (!s.up) {
            s.up = true;
            SendVote(link);
        }
        return;
    // The notice is the whole purpose of this link. It is closed as Left right after, and what the
    // link still holds goes out before it closes.
    case Role::Notice: {
        std::uint8_t notice[21];
        WireWriter w(notice, sizeof notice);
        w.U8(static_cast<std::uint8_t>(Frame::CutOff));
        w.Bytes(instance_, 16);
        w.U32(s.node);
        SendFrame(link, notice, w.Size());
        return DropLink(link, LinkClose::Left);
    }
    default: return;
    }
}

void Membership::OnDisconnected(std::uint64_t now, int link, LinkClose close) {
    Clock(now);
    if (link < 0 || link >= kLinks) return;
    // The slot is copied and freed before anything reacts. Handlers below may close links or
    // remove machines, and must find this one already gone rather than close it again.
    const LinkState s = links_[link];
    links_[link] = LinkState{};
    Node* n = s.node ? FindNode(s.node) : nullptr;
    // A machine can have a standby or vote link besides its main one. Only when the main link went
    // does the node lose its link.
    if (n && n->link == link) n->link = -1;
    if (voteLink_ == link) voteLink_ = -1;
    char why[96];
    switch (s.role) {
    case Role::Joining:
        if (phase_ != Phase::Joining) return;
        NetLogSession("the join failed: the link to the host went: %s", WhyGone(close));
        joinLink_ = -1;
        return FinishJoin(NetStatus::NoSession);
    case Role::ToHost:
        // Nobody is left to confirm what was sent, so the leave is ended now instead of at its
        // deadline.
        if (phase_ == Phase::Leaving) return CheckLeave(leaveDeadline_);
        if (close == LinkClose::Removed) {
            std::snprintf(why, sizeof why, "the host (machine %u) cut this machine off", s.node);
            return SessionLost(why);
        }
        std::snprintf(why, sizeof why, "its link went: %s", WhyGone(close));
        // No way back to it: its player is gone from here at once.
        if (Node* host = FindNode(s.node); host && phase_ == Phase::In && !isHost_) {
            // Buried before it is forgotten, so that a list of machines that still names it does
            // not bring it back: ReadView skips buried ids it has no node for.
            Bury(host->id);
            ForgetNode(*host);
        }
        return Suspect(why);
    case Role::Member:
        if (!n) return;
        if (close == LinkClose::Left) return RemoveNode(s.node, Removal::Left, WhyGone(close));
        // Only the host may cut a machine off: one that says so only closed its own link.
        return RemoveNode(s.node, close == LinkClose::Removed ? Removal::Broke : Removal::Unheard,
                          WhyGone(close));
    case Role::FollowOut:
        std::snprintf(why, sizeof why, "its link went: %s", WhyGone(close));
        return PassOver(s.node, why);
    case Role::FollowIn:
        // A vote taken back (the count is looked at again at the next tick); one accepted still
        // has till its time to follow.
        return;
    case Role::StandbyOut:
        // The next try waits a quarter of the time-out, between 50 and 2000 ms, so an unreachable
        // machine is not dialled on each tick.
        if (n) n->standbyAt = now + std::clamp<std::uint32_t>(config_.linkTimeoutMs / 4, 50, 2000);
        return;
    default: return;
    }
}

void Membership::OnFailed(std::uint64_t now) {
    Clock(now);
    if (phase_ == Phase::Joining) {
        for (LinkState& s : links_) s = LinkState{};
        return FinishJoin(NetStatus::Failed);
    }
    if (phase_ == Phase::Outside) return;
    // No io_.Close here: the endpoint took the links with it. With the slots Free, the teardown
    // that follows finds nothing to close.
    for (LinkState& s : links_) s = LinkState{};  // gone with the endpoint
    SessionLost("the network endpoint failed");
}

// The one way in for packets. The size test lets the handlers read data[0] and pass size - 1 on
// without wrapping, and the link's role picks the handler, so the same frame type may be fine on
// one link and a violation on another.
void Membership::OnFrame(std::uint64_t now, int link, const std::uint8_t* data, std::uint32_t size,
                         bool reliable, std::uint8_t channel) {
    Clock(now);
    if (link < 0 || link >= kLinks || links_[link].role == Role::Free) return;
    if (!reliable || channel != 0 || size == 0 || !data)
        return Violation(link, "a packet outside the reliable channel");
    LinkState& s = links_[link];
    s.heard = now;
    const auto type = static_cast<Frame>(data[0]);
    switch (s.role) {
    case Role::Stranger: return OnStranger(link, data, size);
    case Role::Joining: return OnJoinAnswer(link, data, size);
    case Role::ToHost:
        // Heard again: a vote this member cast is taken back.
        if (suspectAt_) Unsuspect();
        return OnFromHost(link, data, size);
    case Role::Member: return OnFromMember(link, data, size);
    case Role::FollowOut:
        if (Node* n = FindNode(s.node)) n->standbyHeard = now;
        return OnVoteAnswer(link, data, size);
    case Role::FollowIn:
        if (Node* n = FindNode(s.node)) n->standbyHeard = now;
        return OnFollowIn(link, data, size);
    case Role::StandbyOut:
        if (Node* n = FindNode(s.node)) {
            n->standbyHeard = now;
            n->standbySince = 0;
        }
        if (type == Frame::Alive && size == 1) return;
        return Violation(link, "a packet a standby link does not carry");
    // A standby link carries heartbeats until a handover. Then the machine behind it may turn it
    // into a vote with Follow, which the outgoing side and a notice link may not receive.
    case Role::StandbyIn:
        if (Node* n = FindNode(s.node)) n->standbyHeard = now;
        if (type == Frame::Follow) return OnFollow(link, data, size);
        [[fallthrough]];
    case Role::Notice:
        if (type == Frame::Alive && size == 1) return;
        return Violation(link, "a packet a standby link does not carry");
    case Role::Free: return;
    }
}

// The first packet decides what an incoming link becomes. Enumerations and notices are answered
// and closed, while the other three handlers decide whether to keep the link under a new role.
void Membership::OnStranger(int link, const std::uint8_t* data, std::uint32_t size) {
    switch (static_cast<Frame>(data[0])) {
    case Frame::EnumRequest: return AnswerEnum(link, data, size);
    case Frame::JoinRequest: return AnswerJoin(link, data, size);
    case Frame::Standby: return OnStandby(link, data, size);
    case Frame::Follow: return OnFollow(link, data, size);
    case Frame::CutOff: return OnCutOff(link, data, size);
    default: return Violation(link, "an unexpected first packet");
    }
}

// A machine that is not the host, or runs another application, closes the link without a reply, so
// the asker sees no session there. The link is closed after a reply too; a join needs a new one.
void Membership::AnswerEnum(int link, const std::uint8_t* data, std::uint32_t size) {
    WireReader r(data + 1, size - 1);
    std::uint8_t asked[16];
    r.Bytes(asked, 16);
    if (!r.Done()) return Violation(link, "a malformed enumeration");
    if (phase_ == Phase::In && isHost_ && std::memcmp(asked, app_, 16) == 0) {
        WireWriter w(scratch_.get(), plat::NetLinks::kMaxPacket);
        w.U8(static_cast<std::uint8_t>(Frame::EnumReply));
        w.Bytes(instance_, 16);
        w.U32(flags_);
        w.U8(maxMachines_);
        w.U8(1 + OtherNodes());
        w.U8(joinable_ ? 1 : 0);
        w.Name(sessionName_, kNetNameSize - 1);
        SendFrame(link, scratch_.get(), w.Size());
    }
    DropLink(link, LinkClose::Left);
}

// A refusal is sent before the link closes, so the asker learns the reason. On success the link
// itself becomes the member's link to the host, and the newcomer gets its id and the full list in
// one JoinAccept.
void Membership::AnswerJoin(int link, const std::uint8_t* data, std::uint32_t size) {
    WireReader r(data + 1, size - 1);
    std::uint8_t askedApp[16], askedInstance[16];
    r.Bytes(askedApp, 16);
    r.Bytes(askedInstance, 16);
    if (!r.Done()) return Violation(link, "a malformed join request");
    std::uint8_t reason = 0;
    if (phase_ != Phase::In || !isHost_ || std::memcmp(askedApp, app_, 16) != 0 ||
        std::memcmp(askedInstance, instance_, 16) != 0)
        reason = kRefusedNoSession;
    else if (!joinable_) reason = kRefusedClosed;
    else if (1 + OtherNodes() >= static_cast<int>(maxMachines_)) reason = kRefusedFull;
    const NetAddress address = io_.PeerAddress(link);
    char where[32];
    Where(address, where, sizeof where);
    if (reason) {
        NetLog("refused the join of %s: %s", where, RefusalText(reason));
        const std::uint8_t refuse[2] = {static_cast<std::uint8_t>(Frame::JoinRefuse), reason};
        SendFrame(link, refuse, 2);
        return DropLink(link, LinkClose::Left);
    }
    const std::uint32_t id = nextId_++;
    Node* n = AddNode(id, address);
    // Taken after AddNode so the recorded version lists the newcomer. The accept frame carries
    // this very version, so it counts as seen without a Seen frame.
    NewVersion();
    n->seen = version_;
    // The members first learn of the newcomer, then the newcomer of them: those before it in
    // line then know it when its standby links come.
    std::uint8_t added[15];
    WireWriter a(added, sizeof added);
    a.U8(static_cast<std::uint8_t>(Frame::MemberAdded));
    a.U32(id);
    a.U32(address.host);
    a.U16(address.port);
    a.U32(version_);
    ToMembers(added, a.Size(), id);

    n->link = link;
    LinkState& s = links_[link];
    s.role = Role::Member;
    s.node = id;
    s.deadline = 0;
    io_.Admit(link);
    WireWriter w(scratch_.get(), plat::NetLinks::kMaxPacket);
    w.U8(static_cast<std::uint8_t>(Frame::JoinAccept));
    w.U32(id);
    w.U8(joinable_ ? 1 : 0);
    w.U32(flags_);
    w.U8(maxMachines_);
    w.Name(sessionName_, kNetNameSize - 1);
    w.U32(epoch_);
    w.U32(version_);
    // The list must come last: ReadView takes everything up to the end of the frame and rejects it
    // if bytes are left over. The fields before it are read in the same order in OnJoinAnswer.
    WriteView(w);
    SendFrame(link, scratch_.get(), w.Size());
    Publish();
}

// The host goes first, as ReadView insists on it, then the others in slot order. The count
// includes this machine. The result is the writer's whole size, with whatever the caller wrote
// before the list.
std::uint32_t Membership::WriteView(WireWriter& w) const {
    w.U32(hostId_);
    w.U32(nextId_);
    w.U8(1 + OtherNodes());
    auto write = [&](const Node& n) {
        w.U32(n.id);
        w.U32(n.address.host);
        w.U16(n.address.port);
        w.U8(n.hasPlayer ? 1 : 0);
        w.Name(n.hasPlayer ? n.name : "", kNetNameSize - 1);
    };
    for (const Node& n : nodes_)
        if (n.used && n.id == hostId_) write(n);
    for (const Node& n : nodes_)
        if (n.used && n.id != hostId_) write(n);
    return w.Size();
}

// Reads and checks the whole list before hostId_ or any node is touched, so a malformed one leaves
// the machines as they were. This machine must already have its own node, since its entry is
// checked but not added.
bool Membership::ReadView(WireReader& r, bool fresh) {
    struct Listed {
        std::uint32_t id;
        NetAddress address;
        bool hasPlayer;
        char name[kNetNameSize];
    };
    Listed listed[kNetMaxMachines];
    const std::uint32_t host = r.U32();
    const std::uint32_t next = r.U32();
    const std::uint32_t count = r.U8();
    // The bound also keeps the writes into listed within the array.
    if (count < 1 || count > kNetMaxMachines) return false;
    bool self = false;
    for (std::uint32_t i = 0; i < count; ++i) {
        Listed& l = listed[i];
        l.id = r.U32();
        l.address.host = r.U32();
        l.address.port = static_cast<std::uint16_t>(r.U16());
        l.hasPlayer = r.U8() != 0;
        r.Name(l.name, sizeof l.name);
        // True for an entry whose place and id disagree: the host must be first and nobody else
        // may be. With host 3, the list 3, 5 passes, while 5, 3 fails at its first entry.
        if (l.id == 0 || (i == 0) != (l.id == host)) return false;
        for (std::uint32_t j = 0; j < i; ++j)
            if (listed[j].id == l.id) return false;
        if (l.id == selfId_) {
            self = true;
            listedPlayer_ = l.hasPlayer;
        }
    }
    // A list without this machine, or one that names it as host, cannot come from a host it
    // belongs to.
    if (!r.Done() || !self || host == selfId_) return false;
    hostId_ = host;
    nextId_ = std::max(nextId_, next);
    // Machines no longer listed go before new ones are added, which frees their slots. In a full
    // table AddNode could otherwise find no place for a newcomer.
    for (Node& n : nodes_) {
        if (!n.used || n.id == selfId_) continue;
        bool kept = false;
        for (std::uint32_t i = 0; i < count; ++i) kept = kept || listed[i].id == n.id;
        if (!kept) {
            Bury(n.id);
            ForgetNode(n);
        }
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const Listed& l = listed[i];
        if (l.id == selfId_) continue;
        Node* n = FindNode(l.id);
        // The list may have been written before its sender learned what this machine already
        // knows. A buried id is skipped rather than brought back.
        if (!n && Buried(l.id)) continue;
        if (!n) n = AddNode(l.id, l.address);
        if (!n) return false;
        n->address = l.address;
        n->resumed = fresh;
        SetPlayer(*n, l.hasPlayer, l.name);
    }
    Publish();
    return true;
}

void Membership::OnJoinAnswer(int link, const std::uint8_t* data, std::uint32_t size) {
    WireReader r(data + 1, size - 1);
    const auto type = static_cast<Frame>(data[0]);
    if (type == Frame::JoinRefuse) {
        const std::uint32_t reason = r.U8();
        // joinLink_ is cleared along with the link, so FinishJoin does not try to drop it a second
        // time.
        DropLink(link, LinkClose::Left);
        joinLink_ = -1;
        return FinishJoin(r.Done() ? StatusOfRefusal(reason) : NetStatus::Failed);
    }
    if (type != Frame::JoinAccept || phase_ != Phase::Joining)
        return Violation(link, "an unexpected answer to a join");
    selfId_ = r.U32();
    joinable_ = r.U8() != 0;
    flags_ = r.U32();
    maxMachines_ = r.U8();
    r.Name(sessionName_, sizeof sessionName_);
    epoch_ = r.U32();
    version_ = r.U32();
    // The host and this machine make two, so a limit below 2 cannot be right. Epochs start at 1
    // and ids too, which makes 0 a sign of a bad frame.
    if (selfId_ == 0 || maxMachines_ < 2 || maxMachines_ > kNetMaxMachines || epoch_ == 0)
        return Violation(link, "a malformed join answer");
    // Must come before ReadView, which skips this machine's own entry and does not create a node
    // for it.
    AddNode(selfId_, NetAddress{});
    if (!ReadView(r, true)) return Violation(link, "a malformed join answer");
    Node* host = FindNode(hostId_);
    host->link = link;
    // Taken from the link and not from the list, where the host's own entry may be blank. OnCutOff
    // later compares a notice's address with this one.
    host->address = io_.PeerAddress(link);
    LinkState& s = links_[link];
    s.role = Role::ToHost;
    s.node = hostId_;
    joinLink_ = -1;
    FinishJoin(NetStatus::Ok);
}

// On success the view is published before Finished is told. On failure the links are closed and
// the state is reset first, so a caller that hears the result can start over.
void Membership::FinishJoin(NetStatus result) {
    if (result == NetStatus::Ok) {
        phase_ = Phase::In;
        Publish();
        return io_.Finished(result);
    }
    if (joinLink_ >= 0) DropLink(joinLink_, LinkClose::Refused);
    Close();
    io_.Finished(result);
}

// Each case checks its frame before changing anything. A break leads to Violation, which only
// notes what a host says wrong, so a malformed frame is ignored and the link stays.
void Membership::OnFromHost(int link, const std::uint8_t* data, std::uint32_t size) {
    WireReader r(data + 1, size - 1);
    switch (static_cast<Frame>(data[0])) {
    case Frame::Alive:
        if (!r.Done()) break;
        return;
    case Frame::Data: return OnDataFromHost(r);
    case Frame::Credit: return OnCredit(r);
    case Frame::Resume: return OnResume(r);
    case Frame::MemberAdded: {
        const std::uint32_t id = r.U32();
        NetAddress address;
        address.host = r.U32();
        address.port = static_cast<std::uint16_t>(r.U16());
        const std::uint32_t version = r.U32();
        if (!r.Done() || id == 0 || id == selfId_ || FindNode(id)) break;
        // Kept above any id heard of, as the host's own counter is: after word of machine 7 it is
        // at least 8. A machine that gives out ids later then does not reuse one.
        nextId_ = std::max(nextId_, id + 1);
        version_ = version;
        // The version is confirmed even when the id is buried and gets no node, as the host counts
        // on what this member has seen and not on what it kept.
        SendSeen();
        Node* n = Buried(id) ? nullptr : AddNode(id, address);
        if (!n) return;
        // A standby link it opened before this word came.
        for (int i = 0; i < kLinks; ++i) {
            const LinkState& s = links_[i];
            // Machines open standby links on their own, and one may arrive before the host's word
            // of its owner. It waited with up unset; now the address can be checked and the link
            // admitted.
            if (s.role != Role::StandbyIn || s.up || s.node != id) continue;
            if (!(io_.PeerAddress(i) == address)) {
                Violation(i, "a standby link from a wrong address");
                continue;
            }
            AdmitStandby(i, *n);
        }
        return Publish();
    }
    case Frame::MemberRemoved: {
        const std::uint32_t id = r.U32();
        const std::uint32_t reason = r.U8();
        const std::uint32_t version = r.U32();
        if (!r.Done() || id == 0 || reason > kRemovalMax) break;
        version_ = version;
        SendSeen();
        // This machine's own id means it was cut off, so the session ends here rather than the
        // node being removed.
        if (id == selfId_) {
            char why[64];
            std::snprintf(why, sizeof why, "the host (machine %u) cut this machine off", hostId_);
            return SessionLost(why);
        }
        Node* n = FindNode(id);
        // Buried even when there is no node for it, so word of it that comes later does not add
        // it.
        Bury(id);
        if (!n || id == hostId_) return;
        if (n->link >= 0) DropLink(n->link, LinkClose::Left);
        ForgetNode(*n);
        // A vote it cast here is refused.
        for (int i = 0; i < kLinks; ++i)
            if (links_[i].role == Role::FollowIn && links_[i].node == id)
                Violation(i, "a machine the host says is out");
        if (voteFor_ == id && suspectAt_) PassOver(id, "the host says it is out");
        return;
    }
    case Frame::PlayerCreated:
    case Frame::PlayerDestroyed: {
        const bool created = static_cast<Frame>(data[0]) == Frame::PlayerCreated;
        const std::uint32_t id = r.U32();
        char name[kNetNameSize] = {};
        if (created) r.Name(name, sizeof name);
        Node* n = id == selfId_ ? nullptr : FindNode(id);
        // A machine rules over its own player, so the host may not change it from here. A created
        // word for one that has a player, or a destroyed word for one that has none, is out of
        // step and refused.
        if (!r.Done() || !n || n->hasPlayer == created) break;
        return SetPlayer(*n, created, name);
    }
    case Frame::SessionState: {
        const std::uint32_t open = r.U8();
        if (!r.Done() || open > 1) break;
        joinable_ = open != 0;
        return;
    }
    default: break;
    }
    Violation(link, "a packet the host may not send");
}

// The sender is taken from the link, not from the frame, so a member can speak only for itself.
// Here a break costs more than with the host: Violation removes the member as Broke.
void Membership::OnFromMember(int link, const std::uint8_t* data, std::uint32_t size) {
    Node* n = FindNode(links_[link].node);
    if (!n) return Violation(link, "a packet from an unknown machine");
    WireReader r(data + 1, size - 1);
    switch (static_cast<Frame>(data[0])) {
    case Frame::Alive:
        if (!r.Done()) break;
        return;
    case Frame::Data: return OnData(link, *n, r);
    case Frame::Taken: return OnTakenReport(*n, r);
    case Frame::Resumed: return OnResumed(*n, r);
    case Frame::Seen: {
        const std::uint32_t version = r.U32();
        // What a member has seen may not pass the newest version, nor go back. With version_ at 9
        // and seen at 5, a 7 is taken, while 10 and 4 are violations.
        if (!r.Done() || SeqAfter(version, version_) || SeqAfter(n->seen, version)) break;
        n->seen = version;
        return;
    }
    case Frame::Followed: {
        const std::uint32_t epoch = r.U32();
        const std::uint32_t host = r.U32();
        if (!r.Done()) break;
        // Its own word of itself: it is gone from here, and may be in another session.
        char why[80];
        std::snprintf(why, sizeof why, "it follows machine %u as the host of epoch %u", host,
                      epoch);
        // Noted before RemoveNode, which wipes the node. It is kept for three times GoneMs: 7500
        // ms at a time-out of 2000.
        Depart(*n, last_ + 3 * std::uint64_t{GoneMs(config_)}, true);
        return RemoveNode(n->id, Removal::Left, why);
    }
    case Frame::PlayerCreated: {
        char name[kNetNameSize];
        r.Name(name, sizeof name);
        if (!r.Done() || n->hasPlayer) break;
        return SetPlayer(*n, true, name);
    }
    case Frame::PlayerDestroyed:
        if (!r.Done() || !n->hasPlayer) break;
        return SetPlayer(*n, false, "");
    default: break;
    }
    Violation(link, "a packet a member may not send");
}

// ---- Machines -------------------------------------------------------------------------------

int Membership::NodeIndex(std::uint32_t id) const {
    for (int i = 0; i < kNetMaxMachines; ++i)
        if (nodes_[i].used && nodes_[i].id == id) return i;
    return -1;
}

// The pointer leads into nodes_ and its slot may be wiped and reused once the machine is
// forgotten, so it should not be held across calls that can remove one. Id 0 gives null.
Membership::Node* Membership::FindNode(std::uint32_t id) {
    const int i = id ? NodeIndex(id) : -1;
    return i >= 0 ? &nodes_[i] : nullptr;
}

// A node's slot number also selects its log and its row and column of pairs. They are cleared here
// so a newcomer starts without anything left from the slot's last holder. Gives null when the
// table is full.
Membership::Node* Membership::AddNode(std::uint32_t id, const NetAddress& address) {
    for (int i = 0; i < kNetMaxMachines; ++i) {
        Node& n = nodes_[i];
        if (n.used) continue;
        n = Node{};
        n.used = true;
        n.id = id;
        n.address = address;
        logs_[i]->Clear();
        ClearPairs(i);
        return &n;
    }
    return nullptr;
}

int Membership::OtherNodes() const {
    int count = 0;
    for (const Node& n : nodes_) count += n.used && n.id != selfId_ ? 1 : 0;
    return count;
}

// Takes a player's coming, going or change of name: updates the node, passes the word on if this
// machine hosts, publishes the view and then tells the game. The node must be an element of
// nodes_, as its slot is worked out from its address.
void Membership::SetPlayer(Node& n, bool hasPlayer, const char* name) {
    const bool was = n.hasPlayer;
    char kept[kNetNameSize] = {};
    if (hasPlayer) std::snprintf(kept, sizeof kept, "%s", name ? name : "");
    // A repeat changes nothing and is not passed on. A new name for a player already there goes
    // through, and the game hears it as one player gone and another created under the same id.
    if (was == hasPlayer && std::strcmp(kept, n.name) == 0) return;
    n.hasPlayer = hasPlayer;
    std::memcpy(n.name, kept, sizeof kept);
    if (!hasPlayer) {
        // What waited for its player is nobody's now: every sender lets its copies go, and the
        // host its count of what it passed on, so both keep the same bound.
        const int slot = static_cast<int>(&n - nodes_);
        LogOf(slot).Clear();
        // Goes through the pairs that have this slot as receiver, one for each sender. What the
        // machine itself sent to others is left alone.
        for (int s = 0; s < kNetMaxMachines; ++s) {
            PairOf(s, slot).passed.Drop();
            PairOf(s, slot).waitingSince = 0;
        }
    }
    if (isHost_) {
        WireWriter w(scratch_.get(), plat::NetLinks::kMaxPacket);
        w.U8(static_cast<std::uint8_t>(hasPlayer ? Frame::PlayerCreated : Frame::PlayerDestroyed));
        w.U32(n.id);
        if (hasPlayer) w.Name(n.name, kNetNameSize - 1);
        ToMembers(scratch_.get(), w.Size(), n.id);
    }
    // The view changes before the game is told, so one that looks at the list on hearing the
    // message already finds it up to date.
    Publish();
    if (was) {
        Delivery d;
        d.type = NetMessageType::PlayerDestroyed;
        d.player = n.id;
        io_.Deliver(d);
    }
    if (hasPlayer) {
        Delivery d;
        d.type = NetMessageType::PlayerCreated;
        d.player = n.id;
        d.data = reinterpret_cast<const std::uint8_t*>(n.name);
        d.size = static_cast<std::uint32_t>(std::strlen(n.name));
        io_.Deliver(d);
    }
}

// Puts another machine out. The order matters: bury the id, save what the node holds, close its
// links, forget it, then tell the members under a new version. Asking for an unknown machine or
// this one does nothing.
void Membership::RemoveNode(std::uint32_t id, Removal reason, const char* why) {
    Node* n = FindNode(id);
    if (!n || id == selfId_) return;
    char where[32];
    Where(n->address, where, sizeof where);
    NetLogSession("machine %u (%s) is out: %s", id, where, why);
    Bury(id);
    // Read before DropLink resets the node's link. The address is saved for the same reason, as
    // ForgetNode wipes it before the notice needs it.
    const bool linkGone = n->link < 0 && !n->awaited;
    const NetAddress address = n->address;
    // One not heard may still run, and take part in a handover elsewhere; one whose link is
    // up hears that it is out.
    if (isHost_ && reason == Removal::Unheard)
        Depart(*n, last_ + 3 * std::uint64_t{GoneMs(config_)}, false);
    if (n->link >= 0)
        DropLink(n->link, reason == Removal::Left ? LinkClose::Left : LinkClose::Removed);
    for (int i = 0; i < kLinks; ++i)
        if ((links_[i].role == Role::FollowIn || links_[i].role == Role::StandbyIn) &&
            links_[i].node == id)
            DropLink(i, LinkClose::Refused);
    ForgetNode(*n);
    if (isHost_) {
        // After whatever was passed on from it: each member hears it on the same link.
        NewVersion();
        std::uint8_t frame[10];
        WireWriter w(frame, sizeof frame);
        w.U8(static_cast<std::uint8_t>(Frame::MemberRemoved));
        w.U32(id);
        w.U8(static_cast<std::uint8_t>(reason));
        w.U32(version_);
        ToMembers(frame, w.Size(), id);
    }
    // A machine with a link up hears how it was closed. One without is called at its address to be
    // told, unless it left by itself and knows.
    if (isHost_ && linkGone && reason != Removal::Left) SendNotice(address, id);
}

// Only a try: when no link can be opened nothing more is done. OnConnected sends the CutOff once
// the link is up, and CheckLinks drops the link if that takes longer than the stranger time.
void Membership::SendNotice(const NetAddress& address, std::uint32_t id) {
    const int link = io_.Connect(address);
    if (link < 0 || link >= kLinks) return;
    links_[link] = LinkState{};
    links_[link].role = Role::Notice;
    links_[link].node = id;
    links_[link].heard = last_;
    links_[link].deadline = last_ + plat::NetLinks::kStrangerMs;
}

void Membership::OnCutOff(int link, const std::uint8_t* data, std::uint32_t size) {
    WireReader r(data + 1, size - 1);
    std::uint8_t instance[16];
    r.Bytes(instance, 16);
    const std::uint32_t id = r.U32();
    const Node* host = isHost_ ? nullptr : FindNode(hostId_);
    // Only the host's word counts, from the address the host's own link comes from.
    if (!r.Done() || !host || std::memcmp(instance, instance_, 16) != 0 || id != selfId_ ||
        !(io_.PeerAddress(link) == host->address))
        return Violation(link, "a notice not from the host");
    // This link is not the host's main one. It is closed first, so the end of the session finds it
    // already gone.
    DropLink(link, LinkClose::Left);
    char why[64];
    std::snprintf(why, sizeof why, "the host (machine %u) cut this machine off", hostId_);
    SessionLost(why);
}

// Clears the slot and tells the game that the player is gone. It closes no link and tells no other
// machine, which is left to callers. The id and the player mark are copied first, because n is
// blank by the time they are used.
void Membership::ForgetNode(Node& n) {
    const int slot = static_cast<int>(&n - nodes_);
    const bool hadPlayer = n.hasPlayer;
    const std::uint32_t id = n.id;
    logs_[slot]->Clear();
    ClearPairs(slot);
    n = Node{};
    // The list drops it before the game hears that its player is gone.
    Publish();
    if (hadPlayer) {
        Delivery d;
        d.type = NetMessageType::PlayerDestroyed;
        d.player = id;
        io_.Deliver(d);
    }
}

// A ring of ids that went, in which the oldest gives way to the newest. An id already held is not
// added again, so repeated word of one machine does not push others out.
void Membership::Bury(std::uint32_t id) {
    if (Buried(id)) return;
    gone_[goneNext_] = id;
    goneNext_ = (goneNext_ + 1) % static_cast<int>(sizeof gone_ / sizeof gone_[0]);
}

bool Membership::Buried(std::uint32_t id) const {
    // Unused places hold 0, so the test for g keeps an id of 0 from counting as buried.
    for (std::uint32_t g : gone_)
        if (g && g == id) return true;
    return false;
}

// ---- Links ----------------------------------------------------------------------------------

void Membership::SendFrame(int link, const std::uint8_t* data, std::uint32_t size) {
    if (link < 0 || link >= kLinks || links_[link].role == Role::Free) return;
    links_[link].said = last_;
    io_.Send(link, data, size);
}

bool Membership::WindowHas(int link, std::uint32_t size) {
    // First takes off the front of the ring what has been delivered. upTo is the running total of
    // bytes sent at that mark, so ownSent_ less ownReached_ is what is still on its way.
    while (onWayCount_ && io_.Delivered(link, onWay_[onWayFirst_].mark)) {
        ownReached_ = onWay_[onWayFirst_].upTo;
        onWayFirst_ = (onWayFirst_ + 1) % kOnWay;
        --onWayCount_;
    }
    // A quarter of it is left for the rest of what this machine says.
    const std::uint64_t window = io_.Window(link);
    // With a window of 64000, up to 48000 bytes may be on the way: 40000 there and 8000 more fit,
    // 8001 do not. When nothing is on the way a frame goes whatever its size, since one larger
    // than the window would otherwise wait forever.
    return ownSent_ == ownReached_ || ownSent_ - ownReached_ + size <= window - window / 4;
}

// Sends this member's own frame to the host, or lines it up when the window is full. Without a
// link to the host the frame is let go here.
void Membership::SendOwn(const std::uint8_t* frame, std::uint32_t size) {
    const int link = LinkTo(hostId_);
    if (link < 0) return;
    // A new link or epoch means another conversation. Frames lined up for the old one are dropped,
    // and the byte counts start again, as the old marks mean nothing on the new link.
    if (link != aheadLink_ || epoch_ != aheadEpoch_) {
        ahead_.Clear();
        aheadLink_ = link;
        aheadEpoch_ = epoch_;
        ownSent_ = ownReached_ = 0;
        onWayFirst_ = onWayCount_ = 0;
    }
    // A frame may go straight out only when none is waiting. Otherwise a small one would overtake
    // the larger one ahead of it and break the order.
    if (!ahead_.Count() && WindowHas(link, size)) return PutOwn(link, frame, size);
    RingHeader h;
    h.size = size;
    ahead_.Push(h, frame);
}

void Membership::PutOwn(int link, const std::uint8_t* frame, std::uint32_t size) {
    SendFrame(link, frame, size);
    ownSent_ += size;
    const OnWay at{io_.SendMark(link), ownSent_};
    // Past the last place, the last mark stands for more: the window is judged no wider for it.
    if (onWayCount_ == kOnWay) onWay_[(onWayFirst_ + kOnWay - 1) % kOnWay] = at;
    else onWay_[(onWayFirst_ + onWayCount_++) % kOnWay] = at;
}

// With all set the window is not asked, which the leave uses to get everything out before the link
// closes. Frames meant for an earlier host, link or epoch are dropped instead.
void Membership::SendAhead(bool all) {
    if (!ahead_.Count()) return;
    const int link = LinkTo(hostId_);
    if (isHost_ || link < 0 || link != aheadLink_ || epoch_ != aheadEpoch_) return ahead_.Clear();
    while (const RingHeader* h = ahead_.Front()) {
        // Copied out because Pop removes the entry h points to.
        const std::uint32_t size = h->size;
        if (!all && !WindowHas(link, size)) return;
        ahead_.Pop(scratch_.get(), plat::NetLinks::kMaxPacket);
        PutOwn(link, scratch_.get(), size);
    }
}

// Does nothing on a machine that is not the host, so shared code can call it freely. An except of
// 0 leaves nobody out, as no machine has that id.
void Membership::ToMembers(const std::uint8_t* data, std::uint32_t size, std::uint32_t except) {
    if (!isHost_) return;
    // Those taken in after a handover that have not said how far they got hear it too: they
    // have the view.
    for (const Node& n : nodes_)
        if (n.used && n.id != selfId_ && n.id != except && n.link >= 0 &&
            (!n.awaited || links_[n.link].accepted))
            SendFrame(n.link, data, size);
}

// Closes the link and frees its slot but leaves the machine in the session; removing it is for the
// caller. As the slot is wiped, read its role and node beforehand if they are still needed.
void Membership::DropLink(int link, LinkClose how) {
    if (link < 0 || link >= kLinks || links_[link].role == Role::Free) return;
    io_.Close(link, how);
    for (Node& n : nodes_)
        if (n.used && n.link == link) n.link = -1;
    links_[link] = LinkState{};
}

// An id of 0 asks for the host. This machine's own id gives -1, so a host that asks for the link
// to the host gets none and does not send to itself.
int Membership::LinkTo(std::uint32_t id) const {
    if (!Active()) return -1;
    const std::uint32_t want = id ? id : hostId_;
    for (const Node& n : nodes_)
        if (n.used && n.id == want && n.id != selfId_) return n.link;
    return -1;
}

void Membership::SendByte(int link, Frame f) {
    const std::uint8_t b[1] = {static_cast<std::uint8_t>(f)};
    SendFrame(link, b, 1);
}

// What a bad packet or a missed deadline costs depends on the role: a member is put out of the
// session, the host is only noted in the log, and other links are dropped. A join then fails, and
// a vote passes to the next machine.
void Membership::Violation(int link, const char* what) {
    // A copy, because the steps below wipe the slot and still need its role and node.
    const LinkState s = links_[link];
    if (s.role == Role::Member) return RemoveNode(s.node, Removal::Broke, what);
    char where[32];
    Where(io_.PeerAddress(link), where, sizeof where);
    if (s.role == Role::ToHost) {
        // The host decides who is in: what it says wrong is only noted.
        NetLog("ignored the host (%s): %s", where, what);
        return;
    }
    if (s.node) NetLog("dropped the link to %s (machine %u): %s", where, s.node, what);
    else NetLog("dropped the link to %s: %s", where, what);
    // The voter gets a refusal it can read, and the link closes as Left behind it so the answer
    // still gets through.
    if (s.role == Role::FollowIn) {
        const std::uint8_t refuse[6] = {
            static_cast<std::uint8_t>(Frame::FollowRefuse), kRefusedNotHost, 0, 0, 0, 0};
        SendFrame(link, refuse, sizeof refuse);
        return DropLink(link, LinkClose::Left);
    }
    DropLink(link, LinkClose::Refused);
    if (s.role == Role::Joining) {
        joinLink_ = -1;
        return FinishJoin(NetStatus::Failed);
    }
    if (s.role == Role::FollowOut) PassOver(s.node, what);
}

// What a loss means depends on the phase. A join under way fails, a leave under way simply ends,
// and otherwise the game gets SessionLost. In the first two cases Finished is the only word given.
void Membership::SessionLost(const char* why) {
    NetLogSession("the session is lost: %s", why);
    if (phase_ == Phase::Joining) return FinishJoin(NetStatus::Failed);
    if (phase_ == Phase::Leaving) return CheckLeave(leaveDeadline_);
    // Must be read before Close, which resets the phase it depends on. The lost mark is set after
    // Close, on the fresh view.
    const bool wasActive = Active();
    Close();
    if (!wasActive) return;
    view_.lost = true;
    viewChanged_ = true;
    Delivery d;
    d.type = NetMessageType::SessionLost;
    io_.Deliver(d);
}

// ---- Time-driven checks ---------------------------------------------------------------------

void Membership::Tick(std::uint64_t now) {
    Clock(now);
    if (holding_) DeliverHeld();
    if (phase_ == Phase::Outside) return;
    if (phase_ == Phase::Joining) {
        if (now >= joinDeadline_) {
            // At the deadline a host that was there but had no room gives Busy, which is worth
            // another try, while plain silence gives TimedOut.
            if (joinLink_ >= 0 && io_.Full(joinLink_)) {
                NetLogSession(
                    "the join failed: the host had no room for newcomers within %u ms "
                    "(many machines ask at once); try again",
                    config_.joinTimeoutMs);
                return FinishJoin(NetStatus::Busy);
            }
            NetLogSession("the join failed: no answer from the host within %u ms",
                          config_.joinTimeoutMs);
            return FinishJoin(NetStatus::TimedOut);
        }
        if (joinAnswerDeadline_ && now >= joinAnswerDeadline_) {
            // Cleared so the early test is made once. If the address has answered by then, the
            // join goes on until joinDeadline_.
            joinAnswerDeadline_ = 0;
            if (joinLink_ >= 0 && !io_.Answered(joinLink_)) {
                NetLogSession("the join failed: nothing answered at the host's address within %u ms",
                              config_.firstAnswerMs);
                return FinishJoin(NetStatus::TimedOut);
            }
        }
        return CheckLinks(now);
    }
    CheckLinks(now);
    if (!Active()) return;
    SendAhead();
    if (isHost_) {
        CheckAwaited(now);
        if (!Active()) return;
        // Those not heard for the time-out and a heartbeat may vote soon (a member takes its
        // host for gone a heartbeat later still, and the vote takes round trips more).
        if (CouldElect(now, config_.linkTimeoutMs + HeartbeatMs(config_)))
            return SessionLost("the machines this host does not hear could agree on another host");
    } else if (phase_ == Phase::In) {
        KeepStandby(now);
        if (suspectAt_) {
            Vote(now);
            if (!Active()) return;
            Gather(now);
            if (!Active()) return;
        }
    }
    // What was taken is reported every 20 ms, or at the next tick when reportSoon_ asks for it.
    if (now >= reportDue_ || reportSoon_) {
        reportDue_ = now + 20;
        reportSoon_ = false;
        ReportTaken(now);
    }
    if (isHost_ && now >= stuckDue_) {
        CheckStuck(now);
        stuckDue_ = now + 100;
    }
    CheckLeave(now);
}

// In the switch, break leads to the heartbeat at the bottom and continue skips it, for links that
// are not up, were just dropped or need none. The loop asks for the phase each time round, as
// handling one link can end the session and free the rest.
void Membership::CheckLinks(std::uint64_t now) {
    const std::uint64_t gone = GoneMs(config_);
    for (int i = 0; i < kLinks && phase_ != Phase::Outside; ++i) {
        LinkState& s = links_[i];
        if (s.role == Role::Free) continue;
        const std::uint64_t silent = now - std::min(now, SilentSince(i));
        char why[80];
        switch (s.role) {
        case Role::Stranger:
            if (now >= s.deadline) Violation(i, "nothing said within its time");
            continue;
        case Role::Joining: continue;
        case Role::ToHost:
            if (silent >= gone && !suspectAt_) {
                std::snprintf(why, sizeof why, "not heard for %llu ms",
                              static_cast<unsigned long long>(silent));
                Suspect(why);
                // Suspect may close or change this very link, so its role is read again before a
                // heartbeat is sent on it.
                if (links_[i].role != Role::ToHost) continue;
            }
            break;
        case Role::Member:
            if (silent >= gone) {
                // Put out only while those hardly heard could not agree on another host: a
                // view without it must not leave the others too few to outvote them. Else it
                // is heard again, or this host steps down.
                if (CouldElect(now, config_.linkTimeoutMs / 2)) continue;
                std::snprintf(why, sizeof why, "not heard for %llu ms",
                              static_cast<unsigned long long>(silent));
                RemoveNode(s.node, Removal::Unheard, why);
                continue;
            }
            break;
        case Role::FollowOut:
            if (!s.up) {
                if (now >= s.deadline) PassOver(s.node, "it cannot be reached");
                continue;
            }
            if (silent >= gone) {
                PassOver(s.node, "it is not heard");
                continue;
            }
            // The machine is alive, since its link is heard, but gives no answer to the vote.
            // Without this limit a heartbeat alone would keep the vote waiting on it.
            if (!voteAnswered_ && now - votedAt_ >= gone) {
                PassOver(s.node, "it answered no vote");
                continue;
            }
            break;
        case Role::FollowIn:
            if (s.deadline && now >= s.deadline) {
                Violation(i, "a vote held too long");
                continue;
            }
            if (silent >= gone) {
                DropLink(i, LinkClose::Refused);
                continue;
            }
            break;
        case Role::Notice:
            if (now >= s.deadline) DropLink(i, LinkClose::Refused);
            continue;
        case Role::StandbyIn:
        case Role::StandbyOut:
            if (!s.up) {
                // While not up, an outgoing link waits for its connection and an incoming one for
                // the host's word of its owner. Neither gets heartbeats before that.
                if (s.deadline && now >= s.deadline) {
                    if (s.role == Role::StandbyIn) {
                        Violation(i, "no word of it from the host");
                        continue;
                    }
                    // Said once, till it comes up: a machine this one cannot reach stays so.
                    Node* n = FindNode(s.node);
                    if (n && !n->standbyFailed) {
                        char where[32];
                        Where(n->address, where, sizeof where);
                        NetLog(
                            "no standby link to %s (machine %u): no answer; tried again now "
                            "and then",
                            where, n->id);
                        n->standbyFailed = true;
                    }
                    DropLink(i, LinkClose::Refused);
                }
                continue;
            }
            if (silent >= gone) {
                DropLink(i, LinkClose::Refused);
                continue;
            }
            break;
        case Role::Free: continue;
        }
        // Sent only when nothing else went out for a heartbeat. At a time-out of 2000 ms that is
        // 250, so about ten in a row must fail to arrive before the other side counts 2500 ms of
        // silence.
        if (now - s.said >= HeartbeatMs(config_)) SendByte(i, Frame::Alive);
    }
}

// Call it after the list of machines has changed, since it records who is in now, without this
// machine. The records form a ring, so the version is kept in each to tell which one a place
// holds.
void Membership::NewVersion() {
    ++version_;
    ViewRecord& r = history_[version_ % (sizeof history_ / sizeof history_[0])];
    r = ViewRecord{};
    r.version = version_;
    for (const Node& n : nodes_)
        if (n.used && n.id != selfId_) r.ids[r.count++] = n.id;
}

void Membership::SendSeen() {
    std::uint8_t frame[5];
    WireWriter w(frame, sizeof frame);
    w.U8(static_cast<std::uint8_t>(Frame::Seen));
    w.U32(version_);
    if (!isHost_) SendFrame(LinkTo(hostId_), frame, w.Size());
}

// Rebuilds the view from the current state, so callers change the state first and then call this.
// Outside a session the ids and counts are zero and no players are listed.
void Membership::Publish() {
    viewChanged_ = true;
    SessionView& v = view_;
    v.inSession = Active();
    if (v.inSession) v.lost = false;
    v.isHost = isHost_ && v.inSession;
    // A member is handing over while it suspects its host. A host is, while any machine is still
    // awaited.
    v.handingOver = false;
    if (v.inSession && !isHost_) v.handingOver = suspectAt_ != 0;
    for (const Node& n : nodes_) v.handingOver = v.handingOver || (isHost_ && n.used && n.awaited);
    v.epoch = epoch_;
    v.selfId = v.inSession ? selfId_ : 0;
    v.hostId = v.inSession ? hostId_ : 0;
    v.boundBytes = config_.sendBoundBytes;
    v.boundMessages = config_.sendBoundMessages;
    std::memcpy(v.instance, instance_, 16);
    v.playerCount = v.loadCount = 0;
    if (!v.inSession) return;
    auto add = [&](const Node& n) {
        NetPlayerInfo& p = v.players[v.playerCount++];
        p.id = n.id;
        std::memcpy(p.name, n.name, sizeof p.name);
    };
    // The host's player comes first, and this machine's own is not listed at all.
    for (const Node& n : nodes_)
        if (n.used && n.hasPlayer && n.id == hostId_ && n.id != selfId_) add(n);
    // By id, which is the order of joining: a few entries.
    std::uint32_t after = 0;
    // Picks the smallest id above the last one added until none is left. Slots holding 5, 2 and 3
    // come out as 2, 3, 5, as a reused slot can put a later joiner before an earlier one.
    for (;;) {
        const Node* next = nullptr;
        for (const Node& n : nodes_)
            if (n.used && n.hasPlayer && n.id != hostId_ && n.id != selfId_ && n.id > after &&
                (!next || n.id < next->id))
                next = &n;
        if (!next) break;
        add(*next);
        after = next->id;
    }
    // The loads come in slot order and not in the order of the players, so match the two by id.
    for (int i = 0; i < kNetMaxMachines; ++i) {
        const Node& n = nodes_[i];
        if (!n.used || n.id == selfId_ || !n.hasPlayer) continue;
        v.loads[v.loadCount++] = SessionView::Load{n.id, logs_[i]->Bytes(), logs_[i]->Count()};
    }
}

// Reads and clears in one step, so several changes between two calls are told as one.
bool Membership::TakeViewChange() {
    const bool changed = viewChanged_;
    viewChanged_ = false;
    return changed;
}

}  // namespace session
