// The session transport: the session's rules (Membership) on real links, on a thread of its
// own. A session of up to eight machines, each linked to the host, with at most one player per
// machine whose id is its machine's id. Messages are delivered reliably and in order; a sender
// is always known by its link, never by what it sends.
//
// Threads: every link call and every call of the rules runs on the transport's thread. The
// operations below may be called from any thread; Host, EnumSessions, Join and Leave wait for
// that thread, each at most its own time limit and a little more (kNetOpMarginMs), then answer
// TimedOut: then the operation never ran, or what it opened is closed again. The others only
// take a short internal lock, so none of them waits on the network.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/NetLinks.h"
#include "session/Types.h"

namespace session {

class NetRing;
struct SessionView;

class NetTransport {
public:
    struct Config {
        // A machine not heard this long counts as gone: long enough for a machine that stalls
        // for seconds (swapping, a debugger). A machine that was away longer learns it is out.
        std::uint32_t linkTimeoutMs = kNetDefaultLinkTimeoutMs;
        // Long enough for a joiner a second away, or behind loss: a join takes three round
        // trips (the token, the handshake, the request), a list of the sessions as many.
        std::uint32_t joinTimeoutMs = 10000;
        std::uint32_t enumTimeoutMs = 4000;
    };

    explicit NetTransport(plat::NetLinksFactory factory);
    NetTransport(plat::NetLinksFactory factory, const Config& config);
    ~NetTransport();
    NetTransport(const NetTransport&) = delete;
    NetTransport& operator=(const NetTransport&) = delete;

    // Opens a session at `at` (port 0 picks one). `maxMachines` is capped at eight.
    NetStatus Host(const plat::NetAddress& at, const char* name, const std::uint8_t app[16],
                   std::uint32_t flags, std::uint32_t maxMachines);
    // The sessions of application `app` at `at` that can be joined; none found is Ok.
    NetStatus EnumSessions(const plat::NetAddress& at, const std::uint8_t app[16],
                           NetSessionInfo* out, int capacity, int& count);
    NetStatus Join(const plat::NetAddress& at, const std::uint8_t app[16],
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
    // To one player, or with `to` 0 to every player but this machine's own. Busy, and nothing
    // sent, while a recipient has its bound (kNetLinkSendBound bytes or kNetLinkSendMessages
    // messages) waiting, sent and not taken in.
    NetStatus Send(std::uint32_t to, const std::uint8_t* data, std::uint32_t size);
    // The host can close the session to joins, and open it again.
    NetStatus SetJoinable(bool joinable);

    // The next queued message; its bytes go to `buffer`. NoMessages when the queue is empty;
    // BufferTooSmall (message kept, `out.size` set) when it does not fit. What was sent to this
    // machine and not taken out here holds its senders back; none is lost.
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
    // A handover is under way: what travels through the host may be late meanwhile.
    bool HandingOver() const;
    // One per host of the session: a handover makes the next. 0 outside a session.
    std::uint32_t Epoch() const;
    plat::NetAddress BoundAddress() const;
    // The id of the session this machine is in; false outside a session.
    bool SessionInstance(std::uint8_t out[16]) const;

    // For tests and the peer tool only: sends `size` bytes as one packet, exactly as given, over
    // the link to machine `to` (0: the host's, or at the host every member's), so the receiving
    // side's checks can be tried.
    NetStatus SendUnchecked(std::uint32_t to, const std::uint8_t* data, std::uint32_t size,
                            bool reliable, std::uint8_t channel);
    // For tests and the peer tool only: the network thread stops serving the links for `ms`, as
    // in a process that is stopped, then goes on.
    void Pause(std::uint32_t ms);

    class Engine;

private:
    friend class Engine;
    enum class OpKind : std::uint8_t { None, Host, Enum, Join, Leave };
    // An operation for the network thread, held by the transport, so that a caller who gave up
    // waiting leaves nothing the network thread could still write to.
    struct Op {
        OpKind kind = OpKind::None;
        plat::NetAddress at;
        std::uint8_t app[16] = {};
        std::uint8_t instance[16] = {};
        char name[kNetNameSize] = {};
        std::uint32_t flags = 0, maxMachines = 0;
        NetSessionInfo found[kNetMaxSessionsListed];
        int capacity = 0, count = 0;
        NetStatus result = NetStatus::Ok;
        bool done = true;
        bool taken = false;      // the network thread started it
        bool abandoned = false;  // its caller stopped waiting: what it opened is closed
    };
    NetStatus RunOp(Op& op, std::uint32_t waitMs);
    NetStatus Queue(std::uint8_t kind, std::uint32_t to, const std::uint8_t* data,
                    std::uint32_t size, std::uint32_t extra = 0);
    NetStatus Outside() const;
    bool Known(std::uint32_t id) const;

    plat::NetLinksFactory factory_;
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
    std::unique_ptr<SessionView> view_;  // the session as the network thread last published it
    bool ownPlayer_ = false;
    char ownName_[kNetNameSize] = {};
    plat::NetAddress bound_;
    // The joinable state last set, till the network thread takes it (-1: none waits).
    int joinable_ = -1;
    // What callers queued and the network thread has not taken yet, in all.
    std::uint32_t outboxBytes_ = 0, outboxMessages_ = 0;
    // What the game took out of the inbox since the network thread last looked, per sender.
    struct Taken {
        std::uint32_t from = 0, seq = 0, count = 0;
    };
    Taken taken_[kNetMaxMachines];
    std::uint64_t pauseUntil_ = 0;
    std::unique_ptr<NetRing> inbox_;   // messages for this machine
    std::unique_ptr<NetRing> outbox_;  // what the callers asked to send, in order

    std::unique_ptr<Engine> engine_;  // the network thread's own state
    std::thread thread_;
};

}  // namespace session
