// The transport's network thread: it alone calls the links. It keeps the session's machines,
// checks every packet against the state of its link, and publishes what callers may read.
//
// One view of the session for all, kept by one authority: a machine is out only when it leaves,
// or on the word of the host (after a handover, of the machine next in line, which takes the
// host's place once it no longer hears the host either). A member that no longer reaches another
// only reports it to the host, which decides by its own link to that machine; a member that says
// what only the host may say, or that a machine the host still hears is gone, is the one cut off.
// A machine cut off is told with a notice it surely gets, and every other machine is told, so
// every view loses the same machines and every machine picks the same host.
#pragma once

#include <cstdint>

#include "platform/NetRing.h"
#include "platform/NetTransport.h"
#include "platform/NetWire.h"

namespace plat {

// Kinds of the entries callers queue for the network thread.
constexpr std::uint8_t kOutData = 1;        // a = recipient (0: every player)
constexpr std::uint8_t kOutPlayer = 2;      // this machine's player, to every machine
constexpr std::uint8_t kOutState = 3;       // joinable or not, from the host to every machine
constexpr std::uint8_t kOutRaw = 4;         // a = recipient's machine, b = reliable | channel << 8
constexpr std::uint8_t kOutPlayerGone = 5;  // this machine's player was destroyed
constexpr std::uint8_t kOutNotice = 6;      // a = the machine to reach, b = the one named (tests)

// Room kept in the inbox for the messages about machines, so a flood of data cannot crowd out
// the news that a machine left.
constexpr std::uint32_t kSystemReserve = 16;

// When the host is gone, the machine next in line waits this long before it takes over, so that
// a notice cutting it off too, already on its way, arrives first.
constexpr std::uint32_t kSuccessionMs = 500;

// How long a machine cut off whose link was gone is tried, to tell it it is out.
constexpr std::uint32_t kNoticeMs = 3000;

// A receiver says how much of a sender's data it has taken in once this much more was, and
// otherwise soon after: the sender's bound (kNetLinkSendBound) is counted from what was said.
constexpr std::uint32_t kTakenStep = kNetLinkSendBound / 4;
constexpr std::uint32_t kTakenEveryMs = 20;

enum RefuseReason : std::uint8_t { kRefusedClosed = 1, kRefusedFull = 2, kRefusedNoSession = 3 };

struct NetTransport::Engine {
    explicit Engine(NetTransport& owner) : t(owner) {}
    void Run();

    enum class Role : std::uint8_t {
        Free,
        Incoming,      // opened by another machine; its first packet says what it wants
        ToHost,        // our join request's link to the host
        Greeting,      // our link to a member we meet while joining
        PendingHello,  // a newcomer the host has not announced yet
        Member,
        Notice,  // ours, to tell a machine cut off whose link was gone that it is out
    };
    struct LinkState {
        Role role = Role::Free;
        std::uint32_t node = 0;
        std::uint64_t deadline = 0;
        bool hasPlayer = false;  // PendingHello: what the newcomer said of its player
        char name[kNetNameSize] = {};
    };
    struct Member {
        bool used = false;
        bool up = false;  // our link to it is established
        std::uint32_t id = 0;
        int link = -1;
        NetAddress address;
        bool hasPlayer = false;
        char name[kNetNameSize] = {};
        // Bytes of data packets, in all (modulo 2^32): sent to it and said taken by it; got from
        // it and taken into our queue, and how much of that it was told.
        std::uint32_t sent = 0, credited = 0;
        std::uint32_t taken = 0, told = 0;
        // Since when something sent to it waits, not said taken, with nothing taken since (0:
        // nothing waits); whether that was reported; the host's probe after such a report.
        std::uint64_t stuckSince = 0;
        bool reportedStuck = false;
        std::uint64_t probedAt = 0, probeEnds = 0;
    };
    struct Expected {
        bool used = false;
        std::uint32_t id = 0;
        NetAddress address;
        std::uint64_t deadline = 0;
    };

    // Loop steps.
    bool Paused();
    void TakeOp();
    // Takes a batch of what callers queued; true when more is left.
    bool DrainOutbox();
    // Takes all of it: what a stranger is answered follows every call that returned before.
    void CatchUp();
    void PollLinks();
    void CheckDeadlines();
    void ServeRetired();
    void TellTaken();
    void TellPlayerLate();
    // Whether this machine was away from its links longer than the others wait (then its
    // session is lost); notes that it serves them now.
    bool CameBack();

    // Operations.
    void StartHost(Op& op);
    void StartEnum(Op& op);
    void StartJoin(Op& op);
    void DoLeave();
    void FinishOp(NetStatus result);
    void FinishEnum();
    void FinishJoin(NetStatus result);

    // Events.
    void OnEvent(const LinkEvent& ev);
    void OnEnumEvent(const LinkEvent& ev);
    void OnPacket(int link, const std::uint8_t* data, std::uint32_t size);
    void OnIncoming(int link, const std::uint8_t* data, std::uint32_t size);
    void OnToHost(int link, const std::uint8_t* data, std::uint32_t size);
    void OnGreeting(int link, const std::uint8_t* data, std::uint32_t size);
    void OnMember(int link, const std::uint8_t* data, std::uint32_t size);
    void OnLinkGone(int link, LinkClose close);
    // What a member says of machine `id`: the host's word, a report to the host, or a word it
    // may not say.
    void OnRemoval(Member& from, std::uint32_t id, std::uint32_t reason);
    // The host on a member's report: by its own link to the machine named, that machine is out,
    // or the reporter is.
    void Judge(std::uint32_t by, std::uint32_t id, std::uint32_t reason);
    // A member's own link to `id` went, or took nothing for a whole time-out: the host removes
    // it, the next in line takes over from a host it no longer hears, any other reports it.
    void LostMember(std::uint32_t id, const char* why, Removal reason);
    void TakeOver(const char* why);
    void Violation(int link, const char* what);
    // A member broke a rule that only the host enforces: a line, and nothing else.
    void Ignore(std::uint32_t id, const char* what);
    void SessionLost(const char* why);

    // Session state.
    Member* FindMember(std::uint32_t id);
    Member* AddMember(std::uint32_t id, int link, const NetAddress& address);
    void Establish(int link, std::uint32_t id, bool hasPlayer, const char* name, bool answerHello);
    // Takes machine `id` out of the session here. `linkGone`: its link is already closed;
    // `announce`: this machine decides as the host (or the host's successor) and tells every
    // other machine, and the one cut off too.
    void RemoveMember(std::uint32_t id, const char* why, bool linkGone, bool announce,
                      Removal reason = Removal::Unheard);
    // Tells machine `id`, cut off while its link was gone, that it is out, over a link opened
    // for it: else it would learn only when its own time-out ran out, sending in vain meanwhile.
    // `named` is the machine the notice names (the one reached, except in tests).
    void SendNotice(const NetAddress& address, std::uint32_t named);
    // A member this machine has not heard from for half a time-out, or has no link to.
    bool Unheard(const Member& m) const;
    // The machine that takes the host's place when it goes: the first to join of the others.
    std::uint32_t Successor() const;
    // Tells `to` (its link up) that machine `id` is out, or, from a member, reports it.
    void SendRemoval(const Member& to, std::uint32_t id, Removal reason);
    void CheckStuck(std::uint64_t now);
    // This machine did not look at its links for `gap` ms: nobody's silence or stillness of
    // that while is held against them.
    void Forgive(std::uint64_t gap);
    void Probe(Member& m);
    void Counted(Member& m, std::uint32_t size);
    void Bury(std::uint32_t id);
    bool Buried(std::uint32_t id) const;
    void MemberPlayer(Member& m, const char* name);
    void ExpectMember(std::uint32_t id, const NetAddress& address);
    int MemberCount() const;
    void SendFrame(int link, const std::uint8_t* data, std::uint32_t size);
    void SendToMembers(const std::uint8_t* data, std::uint32_t size, bool playersOnly,
                       std::uint32_t only);
    std::uint32_t WritePlayer(std::uint8_t* frame, std::uint32_t cap, std::uint8_t type);
    void PushMessage(NetMessageType type, std::uint32_t from, std::uint32_t player,
                     const std::uint8_t* data, std::uint32_t size);
    bool DeliverHeld();
    // A data packet of `size` bytes from machine `id` was taken in (or dropped for good): it is
    // told once enough were, so that it may send more.
    void Took(std::uint32_t id, std::uint32_t size);
    void SendTaken(Member& m);
    void Publish();
    void PublishLoads();
    // Closes every link gracefully and lets the endpoint go on serving them a little while.
    void Retire();
    // Serves the links until every member said it took what was sent to it, or `ms` passed.
    void AwaitTaken(std::uint32_t ms);
    void CloseSession();
    void Describe(int link, char* out, std::size_t size) const;
    std::uint64_t Now() const;

    NetTransport& t;
    std::unique_ptr<NetLinks> links;      // the session's endpoint
    std::unique_ptr<NetLinks> enumLinks;  // a short-lived endpoint for one enumeration
    std::unique_ptr<NetLinks> retired;    // a closed endpoint, still sending its goodbyes
    std::uint64_t retiredUntil = 0;
    LinkState state[NetLinks::kMaxLinks];
    Member members[kNetMaxMachines - 1];
    Expected expected[kNetMaxMachines];

    Op* op = nullptr;
    std::uint64_t opDeadline = 0;
    int enumLink = -1;

    bool active = false;   // hosted or joined
    bool joining = false;  // a join is under way
    bool isHost = false;
    std::uint8_t app[16] = {};
    std::uint8_t instance[16] = {};
    char sessionName[kNetNameSize] = {};
    std::uint32_t flags = 0, maxMachines = 0;
    bool joinable = true;
    std::uint32_t selfId = 0, hostId = 0, nextId = 0;
    bool announced = false;  // our player was sent to the machines we were linked to then
    char announcedName[kNetNameSize] = {};

    std::uint64_t succeedAt = 0;  // when this machine takes over from the host that went
    std::uint64_t takenDue = 0;   // when the senders are next told what was taken
    std::uint64_t stuckCheckedAt = 0;
    std::uint64_t lastServed = 0;  // when the links were last served
    // Machines lost (not left) in a short while: all of them at once means this one was cut off.
    std::uint64_t lossesSince = 0;
    int losses = 0;
    std::uint32_t buried[32] = {};  // machines removed from the session, which never come back
    int buriedNext = 0;
    // Lines about members' words this machine may not act on, at most a few a second.
    std::uint64_t ignoredSince = 0;
    int ignoredLines = 0;
    // For tests: when this machine's player is told to the members other than the host that
    // were there when it was announced.
    std::uint64_t playerNewsDue = 0;
    std::uint32_t late[kNetMaxMachines - 1] = {};
    int lateCount = 0;

    // A message the full inbox could not take; nothing more is taken from the links till it is in,
    // though they are still served.
    bool holding = false;
    std::uint64_t holdingSince = 0;
    RingHeader heldHeader;
    std::uint8_t held[kNetMaxData];

    std::uint8_t frame[NetLinks::kMaxPacket];
    std::uint8_t out[NetLinks::kMaxPacket];
};

}  // namespace plat
