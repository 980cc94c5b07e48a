// A simulated network for the session's rules: machines, each a Membership over links of the
// simulation, in simulated time, driven by one seeded generator, so a run replays exactly. Links
// are reliable and ordered, as ENet's are: loss shows as delay, a cut path holds what was sent
// till it heals, what a link's window has no room for waits at the sender for receipts, and a
// link on which nothing arrives for twice the time the rules give a silent machine is reported
// lost (the rules judge silence; the links only stop holding on). Machines can be stopped (a
// process stopped by the system: nothing runs, what comes waits, as much as its socket holds)
// and killed (stopped for good), or read behind, at a pace; one may lie in one way, doing all the
// rest as an honest machine does.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "session/Membership.h"

namespace simnet {

using session::NetStatus;
using Bytes = std::vector<std::uint8_t>;

// The one way a hostile machine differs from an honest one.
enum class Lie : std::uint8_t {
    None,
    NoTaken,       // never says what its game took in
    OnlyHost,      // keeps no link but the host's: opens none, answers none
    FalseRemoval,  // tells the host, again and again, that other machines are out
    Garbage,       // sends the host frames of random bytes now and then
    TakenTooMuch,  // says its game took messages beyond those passed on to it
    FollowClaims,  // following a new host, claims far more of another's messages than it sent
    NoVoteAnswer,  // voted for as the next host, never answers (its links stay alive)
    StandbyFlood,  // opens standby link after standby link to the machine next in line
    Replay,        // as host, passes every message on twice
    Stranger,      // no member at all: opens links to the host and says little or nothing
    Raw,           // no member at all: its links carry only what a test sends on them
};

struct SimConfig {
    std::uint32_t linkTimeoutMs = 400;
    std::uint32_t joinTimeoutMs = 800;
    std::uint32_t tickMs = 10;
    double loss = 0;                // each way: a lost datagram costs a resend
    std::uint32_t maxDelayMs = 40;  // one way, before resends; each pair draws its own below it
    std::uint32_t jitterMs = 0;  // each pair draws a spread below it, each datagram a delay in that
    std::uint32_t sendBoundBytes = 8192;
    std::uint32_t sendBoundMessages = 32;
    std::uint32_t queueMessages = 256;  // the game's queue, in messages
    // What a stopped machine's socket holds; beyond it a datagram is dropped, and its sender's
    // next try comes as late as its doubling resend time makes it. 0: no bound. (A machine that
    // only reads behind is not flooded so: its senders' windows wait for its receipts.)
    std::uint32_t socketPackets = 0;
    // What a link keeps in flight, in bytes, till the receipts for it come back (ENet's window);
    // what is sent beyond it waits at the sender, in order. 0: no bound.
    std::uint32_t windowBytes = 0;
};

struct Sent {
    std::uint32_t serial;
    std::vector<std::uint32_t> to;  // the ids it went to, as the sender's rules said
    std::uint64_t at = 0;
};

class Sim;

class Machine final : public session::MembershipIo {
public:
    Machine(Sim& sim, int index, Lie lie);

    int index;
    Lie lie;
    std::unique_ptr<session::Membership> core;
    plat::NetAddress address;
    bool running = true;
    bool killed = false;
    bool endpointOpen = false;
    bool left = false;  // it left, and its leave is done
    bool leaving = false;
    bool wantPlayer = true;     // creates its player once in the session
    bool sending = false;       // sends messages now and then
    int readPerTick = 1 << 30;  // how much its game takes in a tick
    // How many datagrams its rules take in a tick; what comes beyond waits unread at its links,
    // as in a socket while the machine works through a burst.
    int framesPerTick = 1 << 30;
    std::uint64_t stoppedUntil = 0;
    std::uint64_t killedAt = 0;
    std::uint64_t lastStop = 0, stoppedFor = 0;  // the longest stop, and when it ended
    NetStatus joined = NetStatus::TimedOut;
    bool joinDone = false;
    std::uint32_t id = 0;  // its id in the session, kept once it is out

    // What it sent (in order), and what its game took in, by sender id.
    std::vector<Sent> sent;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> got;   // (sender id, serial)
    std::vector<std::pair<std::uint32_t, std::uint32_t>> seqs;  // (sender id, its number)
    // When it had no player: what came meanwhile was nobody's to take.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> playerless;
    // It followed a host that took another's place, and the epoch it saw last.
    bool followedNew = false;
    bool voted = false;  // it took its host for gone at some time
    std::uint32_t epoch = 0;
    std::vector<std::string> notices;  // "created 3", "destroyed 2", "host", "lost"
    std::uint64_t lostAt = 0;          // when it was last told its session is lost
    std::uint32_t busy = 0;            // sends answered Busy
    std::uint32_t nextSerial = 1;

    // MembershipIo.
    int Connect(const plat::NetAddress& to) override;
    void Send(int link, const std::uint8_t* data, std::uint32_t size) override;
    void Close(int link, plat::LinkClose how) override;
    void Admit(int) override {}
    plat::NetAddress PeerAddress(int link) const override;
    std::uint64_t SendMark(int link) const override;
    bool Delivered(int link, std::uint64_t mark) const override;
    std::uint32_t SilentFor(int link) const override;
    std::uint32_t UnreadFor() const override;
    std::uint32_t Window(int) const override;
    bool Deliver(const session::Delivery& d) override;
    void Finished(NetStatus result) override;

    bool InSession() const { return core->View().inSession; }
    bool Member() const { return lie != Lie::Stranger && lie != Lie::Raw; }
    // Raw machines: the link it last got up, or -1.
    int upLink = -1;
    std::uint32_t Id() const { return core->View().selfId; }
    // Itself and the other players it lists, by id.
    std::vector<std::uint32_t> Listed() const;
    // What it got that its game has not read yet.
    std::size_t Unread() const { return queue_.size(); }

private:
    friend class Sim;
    struct Message {
        session::NetMessageType type;
        std::uint32_t from, seq, serial;
    };
    std::deque<Message> queue_;
    int framesTaken_ = 0;            // this tick
    std::uint64_t unreadSince_ = 0;  // when the oldest datagram waiting unread arrived; 0: none
    Sim& sim_;
};

class Sim {
public:
    Sim(std::uint32_t seed, const SimConfig& config);
    ~Sim();

    int Add(Lie lie = Lie::None);
    // The lie machine m tells from now on; a lie that acts on its own is scheduled.
    void SetLie(int m, Lie lie);
    Machine& M(int i) { return *machines_[static_cast<std::size_t>(i)]; }
    int Count() const { return static_cast<int>(machines_.size()); }
    std::uint64_t Now() const { return now_; }
    std::mt19937& Random() { return random_; }
    const SimConfig& Config() const { return config_; }
    // How much later than its way's steady delay a datagram may come, resends and jitter both,
    // and how much of that the rules' margin beside the heartbeats does not cover: a stop that
    // much below the time-out may look to the others as long as it.
    std::uint32_t SpreadMs() const;
    std::uint32_t BeyondMarginMs() const;
    static constexpr int kMaxResends = 3;

    // Scenario steps, each at its time.
    void At(std::uint64_t t, std::function<void()> fn);
    void Host(int m);
    void Join(int m, int host);  // joins the session hosted at machine `host`'s address
    void Leave(int m);
    void Stop(int m, std::uint64_t ms);
    void Kill(int m);
    // Nothing passes from a to b (one way) till Heal.
    void Cut(int a, int b);
    void Heal(int a, int b);
    void StartSending(int m);
    void StopSending(int m);
    // Its player destroyed, or created again.
    void DropPlayer(int m);
    void AddPlayer(int m);
    // Nothing passes between the machines of `group` (a bit per machine) and the others.
    void Partition(std::uint32_t group);
    void EndPartition(std::uint32_t group);

    void RunUntil(std::uint64_t t);

    // The link at the other end of machine m's `link`, on the machine it goes to; -1 if none.
    int PeerLink(int m, int link) {
        const End& e = EndOf(m, link);
        return e.used && e.peer >= 0 ? e.peerLink : -1;
    }

    // For the checks: was the way from a to b cut at any time in [from, to]?
    bool WasCut(int a, int b, std::uint64_t from, std::uint64_t to) const;
    // Whether m was stopped (or killed) at any time in [from, to].
    bool WasStopped(int m, std::uint64_t from, std::uint64_t to) const;

    // One line per event of the rules, for a failing seed's replay.
    std::vector<std::string> log;
    bool keepLog = false;
    // The machine whose rules run now, for the lines they write; -1 between them.
    int acting = -1;
    // Standby links a flooding machine opened, in all.
    int floodLinks = 0;

private:
    friend class Machine;
    struct Packet {
        Bytes bytes;
        std::uint64_t number = 0;  // its place among those sent on the link
        bool close = false;
        plat::LinkClose how = plat::LinkClose::Lost;
        std::uint64_t due = 0;
        std::uint64_t tried = 0;  // when the try that got through was sent
    };
    struct End {
        bool used = false, up = false, closing = false, ours = false;
        bool flood = false;  // a standby flood's: the rules never hear of it
        int peer = -1, peerLink = -1;
        std::uint32_t gen = 0;
        std::uint64_t lastArrival = 0, opened = 0;
        // Packets pushed on it, and those delivered with when their receipts come back.
        std::uint64_t pushed = 0, acked = 0;
        std::deque<std::pair<std::uint64_t, std::uint64_t>> receipts;
        plat::NetAddress peerAddress;
        std::deque<Packet> out;
        // With a window: what waits for room in it, and what is in it (number, size).
        std::deque<Packet> waiting;
        std::deque<std::pair<std::uint64_t, std::size_t>> inFlight;
        std::size_t inFlightBytes = 0;
    };
    struct Event {
        std::uint64_t time, order;
        std::function<void()> fn;
        bool operator>(const Event& o) const {
            return time != o.time ? time > o.time : order > o.order;
        }
    };
    struct Span {
        int a, b;
        std::uint64_t from, to;
    };

    End& EndOf(int m, int link) { return ends_[static_cast<std::size_t>(m)][link]; }
    int FreeEnd(int m);
    int Bound(const plat::NetAddress& at) const;
    // How long a datagram sent now takes, and when its last try leaves.
    std::uint64_t Delay(int a, int b, std::uint64_t& tried);
    std::uint64_t ResendMs(int a, int b) const;
    bool Open(int a, int b) const { return !cut_[a][b]; }
    // Sends, or holds behind the window; Wire puts a datagram on the way.
    void Push(int m, int link, Packet p);
    void Wire(int m, int link, Packet p);
    // The receipts machine m has read by now; then what the window has room for goes.
    void Receipts(int m, int link);
    void Release(int m, int link);
    void Pump(int m, int link, std::size_t most = SIZE_MAX);
    void PumpInto(int m);
    void Overflow(int m);
    // A datagram held behind one its sender must try again still reaches the other side's links,
    // which hear it though they hand it on only in order.
    void Heard(int m, int link);
    void Attempt(int m, int link, std::uint32_t gen, std::uint64_t until);
    void Tick(int m);
    void Read(Machine& m);
    void Traffic(int m);
    void Stranger(int m);
    void Inject(int m);
    void Flood(int m);
    void KeepFloodAlive(int m, int link, std::uint32_t gen);
    void Resume(int m);
    void OpenEndpoint(int m);
    void CloseEndpoint(int m);

    SimConfig config_;
    std::uint64_t backstopMs_ = 0;
    std::mt19937 random_;
    std::uint64_t now_ = 0, order_ = 0;
    std::priority_queue<Event, std::vector<Event>, std::greater<Event>> events_;
    std::vector<std::unique_ptr<Machine>> machines_;
    std::vector<std::array<End, session::Membership::kLinks>> ends_;
    bool cut_[16][16] = {};
    std::uint32_t delay_[16][16] = {}, jitter_[16][16] = {};
    std::vector<Span> cuts_, stops_;
};

}  // namespace simnet
