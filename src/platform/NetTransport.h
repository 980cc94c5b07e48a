// The session transport: a session of up to eight machines, each linked to every other, with at
// most one player per machine whose id is its machine's id. Messages are delivered reliably and
// in order; a sender is always known by its link, never by what it sends.
//
// Threads: every link call runs on one thread of the transport's own. The operations below may
// be called from any thread; Host, EnumSessions, Join and Leave wait for that thread, each at
// most its own time limit and a little more (kNetOpMarginMs), then answer TimedOut; all the
// others only take a short internal lock, so none of them waits on the network.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/NetLinks.h"

namespace plat {

class NetRing;

enum class NetStatus : std::uint8_t {
    Ok,
    Failed,         // the endpoint could not be opened, or the operation could not run
    InvalidParams,  // a size, id or name the transport does not accept
    NoSession,      // nothing is hosted or joined, or the session asked for is not there
    Refused,        // the host refused the join: closed to joins, or another session
    Full,           // the session already holds its maximum of machines
    TimedOut,
    NotHost,  // only the host may do this
    Busy,     // a queue is full
    NoMessages,
    BufferTooSmall,
    SessionLost,  // the session this machine was in was lost (till it leaves, hosts or joins)
};

enum class NetMessageType : std::uint8_t {
    Data,             // a player's message; `from` is the sender's player id
    PlayerCreated,    // `player` was created (its name is the message's bytes)
    PlayerDestroyed,  // `player` left
    BecameHost,       // the host left and this machine is the host now
    SessionLost,      // this machine can no longer take part in the session
};

struct NetMessage {
    NetMessageType type = NetMessageType::Data;
    std::uint32_t from = 0;
    std::uint32_t player = 0;
    std::uint32_t size = 0;
};

constexpr int kNetMaxMachines = 8;
constexpr int kNetNameSize = 200;             // names are cut to 199 characters
constexpr std::uint32_t kNetMaxData = 40000;  // a message must be shorter than this
// What may wait for one machine, not yet delivered: beyond it Send answers Busy.
constexpr std::uint32_t kNetLinkSendBound = 256 * 1024;
// A silent machine counts as gone after this long, unless configured otherwise.
constexpr std::uint32_t kNetDefaultLinkTimeoutMs = 20000;
// What a blocking operation waits beyond its own limit before it answers TimedOut: the network
// thread may be slow to get to it on a loaded machine.
constexpr std::uint32_t kNetOpMarginMs = 2000;
// Sessions one enumeration lists at most.
constexpr int kNetMaxSessionsListed = 20;

struct NetSessionInfo {
    std::uint8_t instance[16] = {};
    char name[kNetNameSize] = {};
    std::uint32_t flags = 0;
    std::uint32_t machines = 0;
    std::uint32_t maxMachines = 0;
};

struct NetPlayerInfo {
    std::uint32_t id = 0;
    char name[kNetNameSize] = {};
};

class NetTransport {
public:
    struct Config {
        // A machine silent this long counts as gone: long enough for a machine that stalls for
        // seconds (swapping, a debugger). A machine that was away longer learns it is out.
        std::uint32_t linkTimeoutMs = kNetDefaultLinkTimeoutMs;
        std::uint32_t joinTimeoutMs = 2000;
        std::uint32_t enumTimeoutMs = 1000;
        // For tests: this machine's player reaches the machines other than the host this much
        // later, as over a slow link between them.
        std::uint32_t playerNewsDelayMs = 0;
    };

    explicit NetTransport(NetLinksFactory factory);
    NetTransport(NetLinksFactory factory, const Config& config);
    ~NetTransport();
    NetTransport(const NetTransport&) = delete;
    NetTransport& operator=(const NetTransport&) = delete;

    // Opens a session at `at` (port 0 picks one). `maxMachines` is capped at eight. An
    // operation that answers TimedOut has not happened, or is undone when it ends.
    NetStatus Host(const NetAddress& at, const char* name, const std::uint8_t app[16],
                   std::uint32_t flags, std::uint32_t maxMachines);
    // The sessions of application `app` at `at` that can be joined; none found is Ok.
    NetStatus EnumSessions(const NetAddress& at, const std::uint8_t app[16], NetSessionInfo* out,
                           int capacity, int& count);
    NetStatus Join(const NetAddress& at, const std::uint8_t app[16],
                   const std::uint8_t instance[16]);
    // Leaves the session: every link is closed after what was sent on it, once the other
    // machines have taken it in (or a little while at most).
    void Leave();

    // This machine's player; its id is non-zero and unique in the session.
    NetStatus CreatePlayer(const char* name, std::uint32_t& id);
    // Removes this machine's player; the machine stays in the session and may create it again.
    NetStatus DestroyPlayer();
    // Host first, then the others in the order they joined.
    NetStatus ListPlayers(NetPlayerInfo* out, int capacity, int& count) const;
    // Whether machine `id` is of this session, though its player may not have reached this
    // machine yet: a member, one being greeted, or one the host said joined.
    bool KnowsMachine(std::uint32_t id) const;
    // To one player, or with `to` 0 to every player but this machine's own. Busy, and nothing
    // sent, while a recipient has kNetLinkSendBound bytes or more waiting.
    NetStatus Send(std::uint32_t to, const std::uint8_t* data, std::uint32_t size);
    // The host can close the session to joins, and open it again.
    NetStatus SetJoinable(bool joinable);

    // The next queued message; its bytes go to `buffer`. NoMessages when the queue is empty;
    // BufferTooSmall (message kept, `out.size` set) when it does not fit. While the queue is
    // full no more is taken from the other machines, which are held back; none is lost.
    NetStatus Receive(NetMessage& out, std::uint8_t* buffer, std::uint32_t capacity);
    // True as long as a message is queued; waits otherwise, until one is or Stop is called
    // (false), or `timeoutMs` passes (false; a negative time-out waits without limit).
    bool WaitMessage(int timeoutMs = -1);
    // Ends every wait, now and later, until ClearStop.
    void Stop();
    void ClearStop();

    bool InSession() const;
    bool IsHost() const;
    std::uint32_t OwnId() const;
    // The id of the session's host machine (its player's id); 0 outside a session.
    std::uint32_t HostId() const;
    NetAddress BoundAddress() const;
    // The id of the session this machine is in; false outside a session.
    bool SessionInstance(std::uint8_t out[16]) const;

    // For tests and the peer tool only: sends `size` bytes as one packet, exactly as given, to
    // the machine of player `to`, so the receiving side's checks can be tried.
    NetStatus SendUnchecked(std::uint32_t to, const std::uint8_t* data, std::uint32_t size,
                            bool reliable, std::uint8_t channel);
    // For tests and the peer tool only: over a link of its own, as the host tells a machine it
    // cut off, tells the machine of player `to` that machine `named` is out of the session.
    NetStatus SendNoticeUnchecked(std::uint32_t to, std::uint32_t named);
    // For tests and the peer tool only: the network thread stops serving the links for `ms`, as
    // in a process that is stopped, then goes on.
    void Pause(std::uint32_t ms);

    struct Engine;

private:
    friend struct Engine;
    enum class OpKind : std::uint8_t { None, Host, Enum, Join, Leave };
    // An operation for the network thread, held by the transport, so that a caller who gave up
    // waiting leaves nothing the network thread could still write to.
    struct Op {
        OpKind kind = OpKind::None;
        NetAddress at;
        std::uint8_t app[16] = {};
        std::uint8_t instance[16] = {};
        char name[kNetNameSize] = {};
        std::uint32_t flags = 0, maxMachines = 0;
        NetSessionInfo found[kNetMaxSessionsListed];
        int capacity = 0, count = 0;
        NetStatus result = NetStatus::Ok;
        bool done = true;
        bool taken = false;      // the network thread started it
        bool abandoned = false;  // its caller stopped waiting: a session it opened is closed
    };
    // Runs `op` on the network thread, waiting at most `waitMs` and the margin; with the results
    // in `op`.
    NetStatus RunOp(Op& op, std::uint32_t waitMs);
    std::uint32_t LeaveWaitMs() const;
    NetStatus Queue(std::uint8_t kind, std::uint32_t to, const std::uint8_t* data,
                    std::uint32_t size, std::uint32_t extra = 0);
    void ThreadMain();
    // Whether the machine of player `id` gets a message sent to `to`; and what waits for each
    // once a message of `size` bytes left the outbox for the links. With mu_ held.
    bool Receives(std::uint32_t id, std::uint32_t to) const;
    void Sent(std::uint32_t to, std::uint32_t size);

    NetLinksFactory factory_;
    Config config_;

    // Everything below is guarded by mu_.
    mutable std::mutex mu_;
    std::condition_variable opCv_;   // an operation was posted, or finished
    std::condition_variable msgCv_;  // a message was queued, or Stop
    std::mutex opMu_;                // one blocking operation at a time
    Op opSlot_;
    Op* op_ = nullptr;  // &opSlot_ while posted and not yet taken
    bool quit_ = false;
    bool stopped_ = false;
    bool inSession_ = false;
    bool lost_ = false;  // the session was lost, not left
    NetStatus Outside() const { return lost_ ? NetStatus::SessionLost : NetStatus::NoSession; }
    bool isHost_ = false;
    std::uint32_t ownId_ = 0;
    bool ownPlayer_ = false;
    NetAddress bound_;
    std::uint8_t instance_[16] = {};
    char ownName_[kNetNameSize] = {};
    NetPlayerInfo remote_[kNetMaxMachines - 1];  // the other machines' players, as last known
    int remoteCount_ = 0;
    std::uint32_t machines_[2 * kNetMaxMachines] = {};  // the machines KnowsMachine answers for
    int machineCount_ = 0;
    std::uint32_t hostId_ = 0;
    // What waits for each other machine: in the outbox, and handed to the links.
    struct Load {
        std::uint32_t id = 0;
        std::uint32_t outbox = 0, links = 0;
    };
    Load load_[kNetMaxMachines - 1];
    std::uint64_t pauseUntil_ = 0;
    std::unique_ptr<NetRing> inbox_;   // messages for this machine
    std::unique_ptr<NetRing> outbox_;  // what the callers asked to send, in order

    std::unique_ptr<Engine> engine_;  // the network thread's own state
    std::thread thread_;
};

}  // namespace plat
