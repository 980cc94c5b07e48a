// The session's rules: who is in, how messages go between the machines, and who takes the
// host's place when it goes. It has no sockets and no clock of its own: it is told of links
// coming up and going, of frames, of the time and of what the game took in, and it answers
// through MembershipIo. One thread calls it.
//
// A hub: every member links to the host alone, and the host passes the members' messages on.
// Only the host's own links decide who is in: a machine is out when it leaves, when the host has
// not heard it for GoneMs, or when the host cuts it off for breaking the rules (a frame a member
// may not send, data past its bound, a claim about another's messages that the other's own word
// refutes, or nothing taken in for GoneMs while data waits for it). The host tells
// every member, after whatever it passed on from that machine. No member's word about another
// machine is taken: members never speak to each other, but for the standby link each keeps to
// every machine before it in line, which matters only once the host is gone.
//
// Silence. These rules alone judge a link's silence, and forgive this machine's own stops; the
// links below only measure it (and cut a link silent far longer, as a backstop). A machine that
// was stopped for less than the time-out (linkTimeoutMs) is never taken for gone: the others
// wait GoneMs, the time-out and two heartbeats, since the last thing heard from it may have left
// a heartbeat before its stop. A machine stopped for longer than the time-out learns it when it
// runs again and leaves at once, telling the others.
//
// Messages. Each sender numbers its messages and keeps each receiver's copy until the receiver
// says (through the host) that its game took it in; beyond a bound of what waits for one
// receiver, Send answers Busy, and the host cuts off a sender that goes past it. What was taken
// is told every 20 ms, and at the next tick where a sender nears its bound, so that a flood
// to one receiver goes at its game's pace. One slow receiver holds back only what is sent to it.
// A leaver closes its link once its receivers took what it sent, so its last messages arrive
// before the news that it left.
//
// The handover is agreed, as replicated systems agree on a leader. The session has an epoch, one
// per host. A member that has not heard its host for GoneMs (or whose link to it went) votes for
// the machine it takes to be next in line: the first to join of the others that it does not know
// to be gone. Its vote goes over its standby link; it keeps its link to the host, and takes its
// vote back if it hears the host again. The machine voted for holds the votes. Once it no longer
// hears the host itself, and the votes with its own are more than half of the members the host
// had (and two at least), it asks the voters to promise; a voter that promised stays with it
// until it takes over or lets the promise go. With the promises of more than half it takes over
// for the next epoch, and every voter follows it and says how far it got in every sender's
// messages; each sender says from where it sends again (a machine is the one authority on its
// own messages: a follower that claimed more than was sent is out), so nothing is lost, doubled
// or reordered. A candidate that answers no vote within GoneMs, or cannot be reached, is passed
// over for the one after it. A member that no machine takes in within a bound leaves.
//
// Every host, the first or one that took over, keeps its place only while the machines it has
// not heard for the time-out could not agree on another: when they could (more than half of
// the members as they last knew the session), it steps down and its session ends. So a stall
// shorter than the time-out puts no machine out, a longer one ends with every machine that runs
// under the next in line, and a session split in two goes on in one half at most.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/NetLinks.h"
#include "session/Frames.h"
#include "session/Queues.h"
#include "session/Ring.h"
#include "session/Types.h"

namespace session {

using plat::LinkClose;
using plat::NetAddress;

struct MembershipConfig {
    // A machine stopped for this long is not taken for gone: long enough for one that stalls
    // for seconds. One stopped for longer leaves.
    std::uint32_t linkTimeoutMs = kNetDefaultLinkTimeoutMs;
    std::uint32_t joinTimeoutMs = 2000;
    std::uint32_t firstAnswerMs = kNetFirstAnswerMs;
    // What may wait for one receiver, sent and not taken in: bytes, and messages.
    std::uint32_t sendBoundBytes = kNetLinkSendBound;
    std::uint32_t sendBoundMessages = kNetLinkSendMessages;
};

// How often a link that carries nothing else carries a heartbeat.
std::uint32_t HeartbeatMs(const MembershipConfig& c);
// How long a machine is not heard before it counts as gone.
std::uint32_t GoneMs(const MembershipConfig& c);
// How long a leaver waits for its receivers to take what it sent before it closes its links.
std::uint32_t LeaveWaitMs(const MembershipConfig& c);

// A message for the game's queue.
struct Delivery {
    NetMessageType type = NetMessageType::Data;
    std::uint32_t from = 0;    // Data: the sender's id
    std::uint32_t player = 0;  // the player created or destroyed
    std::uint32_t seq = 0;     // Data: its number, to say back once the game took it
    const std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
};

// The session as the callers may read it.
struct SessionView {
    bool inSession = false, isHost = false, lost = false;
    // A handover is under way here: a member does not hear its host, or a host that took over
    // still waits for some to follow it. Answers may be late meanwhile.
    bool handingOver = false;
    std::uint32_t epoch = 0;  // one per host; a handover makes the next
    std::uint32_t selfId = 0, hostId = 0;
    std::uint8_t instance[16] = {};
    // The other machines' players, the host's first, then in the order they joined.
    int playerCount = 0;
    NetPlayerInfo players[kNetMaxMachines - 1];
    // What waits for each of them: sent and not said taken; Send answers Busy past the bound.
    struct Load {
        std::uint32_t id = 0, bytes = 0, messages = 0;
    };
    int loadCount = 0;
    Load loads[kNetMaxMachines - 1];
    std::uint32_t boundBytes = 0, boundMessages = 0;
};

class MembershipIo {
public:
    // A new link to `to`; OnConnected or OnDisconnected follows for it. -1 when none is free.
    virtual int Connect(const NetAddress& to) = 0;
    // Reliable and in order, on the session's channel.
    virtual void Send(int link, const std::uint8_t* data, std::uint32_t size) = 0;
    // Left: after what was sent on it; Removed: at once, telling the other side it is out;
    // Refused: at once. No further event comes for the link.
    virtual void Close(int link, LinkClose how) = 0;
    // The link belongs to the session now: the bounds on strangers' links no longer apply.
    virtual void Admit(int link) = 0;
    virtual NetAddress PeerAddress(int link) const = 0;
    // A mark of what was sent on the link so far, and whether everything up to a mark reached
    // the other side.
    virtual std::uint64_t SendMark(int link) const = 0;
    virtual bool Delivered(int link, std::uint64_t mark) const = 0;
    // Something came back on a link Connect opened: a machine is there.
    virtual bool Answered(int) const { return true; }
    // The machine there said it has no room for a newcomer now.
    virtual bool Full(int) const { return false; }
    // How long nothing at all arrived on the link, frames or the links' own traffic;
    // UINT32_MAX where the links cannot tell.
    virtual std::uint32_t SilentFor(int) const { return UINT32_MAX; }
    // How long the oldest of what arrived and waits unread at the links has waited; 0 when
    // nothing waits, or where the links cannot tell.
    virtual std::uint32_t UnreadFor() const { return 0; }
    // How many bytes the link keeps on the way till their receipts come back; what is sent
    // beyond that waits at this side. UINT32_MAX where it keeps no such bound.
    virtual std::uint32_t Window(int) const { return UINT32_MAX; }
    // Into the game's queue. False when it is full (data only): the unit keeps the message and
    // takes nothing more from its links till it is in.
    virtual bool Deliver(const Delivery& d) = 0;
    // The Join or Leave under way ended.
    virtual void Finished(NetStatus result) = 0;

protected:
    ~MembershipIo() = default;
};

class Membership {
public:
    Membership(MembershipIo& io, const MembershipConfig& config);
    ~Membership();
    Membership(const Membership&) = delete;
    Membership& operator=(const Membership&) = delete;

    // Operations. Host answers at once; Join and Leave through MembershipIo::Finished.
    NetStatus Host(std::uint64_t now, const std::uint8_t app[16], const std::uint8_t instance[16],
                   const char* name, std::uint32_t flags, std::uint32_t maxMachines);
    void Join(std::uint64_t now, const NetAddress& at, const std::uint8_t app[16],
              const std::uint8_t instance[16]);
    void Leave(std::uint64_t now);
    // Ends the session here at once: every link dropped, nothing said.
    void Close();
    NetStatus CreatePlayer(std::uint64_t now, const char* name);
    NetStatus DestroyPlayer(std::uint64_t now);
    NetStatus SetJoinable(std::uint64_t now, bool joinable);
    // To one player, or with `to` 0 to every other; `recipients` (room for seven), when given,
    // gets whom it goes to.
    NetStatus Send(std::uint64_t now, std::uint32_t to, const std::uint8_t* data,
                   std::uint32_t size, std::uint32_t* recipients = nullptr, int* count = nullptr);

    // Events.
    void OnConnected(std::uint64_t now, int link);
    void OnDisconnected(std::uint64_t now, int link, LinkClose close);
    void OnFrame(std::uint64_t now, int link, const std::uint8_t* data, std::uint32_t size,
                 bool reliable, std::uint8_t channel);
    // The endpoint cannot go on.
    void OnFailed(std::uint64_t now);
    // The game took `count` messages of `from` out of its queue, the last numbered `seq`.
    void OnTaken(std::uint64_t now, std::uint32_t from, std::uint32_t seq, std::uint32_t count = 1);
    void Tick(std::uint64_t now);

    // State.
    bool Active() const { return phase_ == Phase::In || phase_ == Phase::Leaving; }
    bool Joining() const { return phase_ == Phase::Joining; }
    // A message waits for room in the game's queue: feed no frames till Tick delivered it.
    bool Holding() const { return holding_; }
    const SessionView& View() const { return view_; }
    const MembershipConfig& Config() const { return config_; }
    // Whether the view changed since the last call.
    bool TakeViewChange();
    // The link to machine `id` (0: the host, or every member's at the host), for tests that
    // send it raw bytes; -1 when there is none.
    int LinkTo(std::uint32_t id) const;
    // The link that carries this member's vote, while it has one; -1 otherwise.
    int VoteLink() const { return voteLink_; }
    // The machine this member votes for; 0 while it hears its host.
    std::uint32_t VotesFor() const { return suspectAt_ ? voteFor_ : 0; }
    std::uint32_t Epoch() const { return epoch_; }
    // Machines a link may be open to at once: the links' table.
    static constexpr int kLinks = plat::NetLinks::kMaxLinks;

private:
    enum class Phase : std::uint8_t {
        Outside,
        Joining,
        In,       // a member or the host
        Leaving,  // waiting for its receivers to take what it sent, then closing
    };
    enum class Role : std::uint8_t {
        Free,
        Stranger,    // opened by another machine; its first frame says what it wants
        Joining,     // ours: the join request to the host
        ToHost,      // ours: to the host
        Member,      // the host's: to a member
        StandbyOut,  // ours: to a machine before this one in line
        StandbyIn,   // from a member after this one in line
        FollowOut,   // ours: the vote, to the machine this one takes for next in line
        FollowIn,    // a vote for this machine, held
        Notice,      // the host's: to tell a machine whose link went that it is out
    };
    struct LinkState {
        Role role = Role::Free;
        bool up = false;          // ours: connected
        std::uint32_t node = 0;   // the machine at the other end, where known
        std::uint64_t heard = 0;  // when a frame last came on it (or it came up)
        std::uint64_t said = 0;   // when a frame last went on it
        std::uint64_t deadline = 0;
        // FollowIn: the voter promised; this machine, as the new host, accepted it.
        bool promised = false, accepted = false;
    };
    struct Node {
        bool used = false;
        std::uint32_t id = 0;
        NetAddress address;
        bool hasPlayer = false;
        char name[kNetNameSize] = {};
        // The host's link to a member; at a member, the host's entry holds the link to the host
        // and the others' entries the standby link.
        int link = -1;
        std::uint64_t standbyAt = 0;     // when a standby link to it may be tried next
        std::uint64_t standbyHeard = 0;  // when a standby link with it was last heard
        std::uint64_t standbySince = 0;  // since when ours to it is tried and not heard
        bool standbyFailed = false;      // said once, till it comes up
        // Its messages to this machine: the last that came, the last the game took, how many
        // wait in the game's queue, the last dropped meanwhile; whether the host must be told.
        std::uint32_t received = 0, taken = 0, queued = 0, dropped = 0;
        bool tell = false;
        // Taken since the host was last told: a quarter of the bound is told at once.
        std::uint32_t untold = 0;
        // Ours to it are passed on by the current host (after a handover, once it resumed).
        bool resumed = true;
        // At a host that took over: it has till then to follow.
        bool awaited = false;
        std::uint64_t awaitUntil = 0;
        // At the host: the last version of the view it said it has.
        std::uint32_t seen = 0;
        // In a handover: passed over, it is no longer voted for.
        bool passedOver = false;
    };
    // At the host, one sender's messages to one receiver.
    struct Pair {
        PassedOn passed;
        std::uint32_t taken = 0;  // what the receiver said it took
        // Since when the receiver has had the oldest message it did not say it took (0: not
        // known to have it yet); the links' mark that shows it reached the receiver.
        std::uint64_t waitingSince = 0, mark = 0;
        bool credit = false;  // the sender must be told `taken`
        // Let go of since the sender was last told: a quarter of its bound is told at once.
        std::uint32_t untold = 0, untoldBytes = 0;
        // After a handover: what the receiver claimed to have of the sender's, asked of the
        // sender; the point the sender said it sends again from, once it said it.
        bool claimed = false, resumeKnown = false;
        std::uint32_t claimReceived = 0, resumeReceived = 0;
    };
    // At the host: the machines of the view, as each version of it had them.
    struct ViewRecord {
        std::uint32_t version = 0;
        int count = 0;
        std::uint32_t ids[kNetMaxMachines] = {};
    };
    // At the host: a machine out of the view that may still run, and vote elsewhere: till then,
    // or, unless it said it follows another host, till every member has a view without it.
    struct Departed {
        std::uint32_t id = 0;
        std::uint32_t seen = 0, last = 0;  // the versions it may know of
        std::uint64_t until = 0;
        bool followed = false;
    };

    // Membership.cpp: the session, its links and its machines.
    void Clock(std::uint64_t now);
    void Forgive(std::uint64_t gap);
    void OnStranger(int link, const std::uint8_t* data, std::uint32_t size);
    void OnJoinAnswer(int link, const std::uint8_t* data, std::uint32_t size);
    void OnFromHost(int link, const std::uint8_t* data, std::uint32_t size);
    void OnFromMember(int link, const std::uint8_t* data, std::uint32_t size);
    void AnswerEnum(int link, const std::uint8_t* data, std::uint32_t size);
    void AnswerJoin(int link, const std::uint8_t* data, std::uint32_t size);
    void FinishJoin(NetStatus result);
    // Takes a view a host sent: fresh at a join, or replacing this machine's after a handover.
    bool ReadView(WireReader& r, bool fresh);
    std::uint32_t WriteView(WireWriter& w) const;
    int NodeIndex(std::uint32_t id) const;
    Node* FindNode(std::uint32_t id);
    Node* AddNode(std::uint32_t id, const NetAddress& address);
    // Machine `id` is out: its link, if still open, is closed (after what was sent, when it
    // left; else telling it it is out), and the host tells every member.
    void RemoveNode(std::uint32_t id, Removal reason, const char* why);
    // Forgets the machine here and tells the game its player left.
    void ForgetNode(Node& n);
    // Tells machine `id`, out while its link was gone, that it is: else it would learn only
    // when its own time-out ran out, sending in vain meanwhile.
    void SendNotice(const NetAddress& address, std::uint32_t id);
    void OnCutOff(int link, const std::uint8_t* data, std::uint32_t size);
    void SetPlayer(Node& n, bool hasPlayer, const char* name);
    void Violation(int link, const char* what);
    void SessionLost(const char* why);
    void Reset();
    void DropLink(int link, LinkClose how);
    void SendFrame(int link, const std::uint8_t* data, std::uint32_t size);
    // A member's own message, on the host's link if its window has room, else after those
    // waiting for room; SendAhead sends those the window has room for now.
    void SendOwn(const std::uint8_t* frame, std::uint32_t size);
    void PutOwn(int link, const std::uint8_t* frame, std::uint32_t size);
    void SendAhead(bool all = false);
    bool WindowHas(int link, std::uint32_t size);
    void SendByte(int link, Frame f);
    void ToMembers(const std::uint8_t* data, std::uint32_t size, std::uint32_t except);
    void CheckLinks(std::uint64_t now);
    void CheckLeave(std::uint64_t now);
    void Publish();
    int OtherNodes() const;
    bool Heard(const LinkState& s) const;
    // Since when the link was silent, what it heard at the links' level counted.
    std::uint64_t SilentSince(int link);
    std::uint32_t StrangerMs() const;
    // The view changed at the host: a new version, recorded and said to the members.
    void NewVersion();
    void SendSeen();

    // Forwarding.cpp: the messages and what was taken of them.
    void OnData(int link, Node& from, WireReader& r);
    void OnDataFromHost(WireReader& r);
    void PassOn(std::uint32_t from, std::uint32_t seq, std::uint32_t to, const std::uint8_t* data,
                std::uint32_t size);
    void Receive(Node& from, std::uint32_t seq, const std::uint8_t* data, std::uint32_t size);
    bool DeliverHeld();
    void OnTakenReport(Node& by, WireReader& r);
    void OnCredit(WireReader& r);
    void OnResume(WireReader& r);
    void OnResumed(Node& sender, WireReader& r);
    // What receiver `to` has of this machine's messages: the rest goes again, through the host.
    void ResumeTo(Node& to, std::uint32_t received, std::uint32_t taken);
    void ReportTaken(std::uint64_t now);
    void CheckStuck(std::uint64_t now);
    void TakenBy(int receiver, int sender, std::uint32_t seq);
    // Whether a sender with `waiting` (messages, bytes) for a receiver, of which `untold` was
    // taken and not said, is told at once.
    bool NearBound(std::uint32_t waiting, std::uint32_t waitingBytes, std::uint32_t untold,
                   std::uint32_t untoldBytes) const;
    void ClearPairs(int slot);
    SendLog& LogOf(int slot);
    bool AllTaken() const;

    // Handover.cpp: the standby links, the votes, taking over and stepping down.
    void KeepStandby(std::uint64_t now);
    // Whether this machine's standby link says `n` is gone, or cannot be reached.
    bool StandbySaysGone(const Node& n, std::uint64_t now) const;
    void OnStandby(int link, const std::uint8_t* data, std::uint32_t size);
    void AdmitStandby(int link, Node& n);
    // This member no longer hears its host.
    void Suspect(const char* why);
    // It hears its host again: its vote is taken back.
    void Unsuspect();
    // The vote as it should be now: for the first machine in line not known to be gone.
    void Vote(std::uint64_t now);
    void VoteFor(Node* c, const char* why);
    void SendVote(int link);
    void WithdrawVote();
    void PassOver(std::uint32_t id, const char* why);
    void OnFollow(int link, const std::uint8_t* data, std::uint32_t size);
    void OnVoteAnswer(int link, const std::uint8_t* data, std::uint32_t size);
    void OnFollowIn(int link, const std::uint8_t* data, std::uint32_t size);
    void OnFollowJoined(int link, WireReader& r);
    // As the machine voted for: asks for promises, and takes over once it has enough.
    void Gather(std::uint64_t now);
    void ReleasePromises();
    // To every voter not taken in yet: its promise is asked for again, or let go.
    void ToVoters(Frame f);
    void TakeOver();
    void Commit(int link, WireReader& r);
    // Refuses the vote on `link` and closes it: with kRefusedRedirect, the voter is sent to
    // `host`, the machine this one follows now.
    void RefuseVote(int link, std::uint8_t reason, std::uint32_t host);
    // Whether the votes (or promises) of `count` machines, this one's among them, carry the
    // handover: more than half of the members the host had, and two at least.
    bool Enough(int count) const;
    int Electorate() const;
    std::uint32_t WriteJoined(std::uint8_t* out, std::uint32_t cap) const;
    void CheckAwaited(std::uint64_t now);
    // At the host: the machines not heard for `silence` could agree on another host.
    bool CouldElect(std::uint64_t now, std::uint64_t silence);
    void Depart(const Node& n, std::uint64_t until, bool followed);

    MembershipIo& io_;
    MembershipConfig config_;
    Phase phase_ = Phase::Outside;
    bool isHost_ = false;
    bool tookOver_ = false;  // this host took the place of one that went
    std::uint8_t app_[16] = {}, instance_[16] = {};
    char sessionName_[kNetNameSize] = {};
    std::uint32_t flags_ = 0, maxMachines_ = 0;
    bool joinable_ = true;
    std::uint32_t selfId_ = 0, hostId_ = 0, nextId_ = 0;
    std::uint32_t epoch_ = 0, version_ = 0;
    int joinLink_ = -1;
    std::uint64_t joinDeadline_ = 0;
    std::uint64_t joinAnswerDeadline_ = 0;  // something must have come back by then
    std::uint64_t leaveDeadline_ = 0;
    std::uint64_t last_ = 0;  // the time of the last call
    std::uint64_t reportDue_ = 0, stuckDue_ = 0, stuckAt_ = 0;
    // After this machine's own stop, no "took in nothing" wait counts before this.
    std::uint64_t stuckFrom_ = 0;
    // What was taken reached a quarter of a bound somewhere: report it at the next tick.
    bool reportSoon_ = false;
    std::uint32_t sendSeq_ = 0;
    bool listedPlayer_ = false;  // whether the last view read gave this machine a player
    // Machines removed from the session: they never come back.
    std::uint32_t gone_[32] = {};
    int goneNext_ = 0;

    // The handover, at a member: since when it does not hear its host (0: it does), whom it
    // votes for, on which link, since when, whether that machine answered and whether this one
    // promised it; how many times another machine was named to it as the host.
    std::uint64_t suspectAt_ = 0;
    std::uint32_t voteFor_ = 0;
    int voteLink_ = -1;
    std::uint64_t votedAt_ = 0;
    bool voteAnswered_ = false, promised_ = false, redirected_ = false;
    int redirects_ = 0;
    // As the machine voted for: asking for promises since then.
    bool asking_ = false;
    std::uint64_t askedAt_ = 0;
    std::uint64_t tookOverAt_ = 0;

    // At the host: the recent versions of the view, and the machines out of it that may run.
    ViewRecord history_[16];
    Departed departed_[kNetMaxMachines];

    LinkState links_[kLinks];
    Node nodes_[kNetMaxMachines];  // this machine's own among them
    std::unique_ptr<SendLog> logs_[kNetMaxMachines];
    std::unique_ptr<Pair[]> pairs_;  // [sender slot * kNetMaxMachines + receiver slot]

    // A message the game's queue had no room for.
    bool holding_ = false;
    Delivery held_;
    std::unique_ptr<std::uint8_t[]> heldBytes_;

    SessionView view_;
    bool viewChanged_ = false;
    std::unique_ptr<std::uint8_t[]> scratch_;  // a frame being written
    std::unique_ptr<std::uint8_t[]> copy_;     // a message read back from a log

    // A member's own messages wait here, not in the host link's queue, for room in its window:
    // what this machine says of what it took goes on at once, not behind them. Those for one
    // host only: another is sent them from the logs as it asks.
    NetRing ahead_;
    int aheadLink_ = -1;
    std::uint32_t aheadEpoch_ = 0;
    // Of what this machine sent of its own on that link: in all, and known to have reached the
    // host; between, marks of the way up to which a count of bytes reached it.
    std::uint64_t ownSent_ = 0, ownReached_ = 0;
    struct OnWay {
        std::uint64_t mark = 0, upTo = 0;
    };
    static constexpr int kOnWay = 64;
    OnWay onWay_[kOnWay];
    int onWayFirst_ = 0, onWayCount_ = 0;

    void Bury(std::uint32_t id);
    bool Buried(std::uint32_t id) const;
    Pair& PairOf(int sender, int receiver) {
        return pairs_[static_cast<std::size_t>(sender) * kNetMaxMachines + receiver];
    }
};

}  // namespace session
