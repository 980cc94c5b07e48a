// The session transport's packet handling on the in-process link layer: a machine is brought to
// a state, then one other machine sends it packets of any bytes. The other machines are plain
// links that speak the wire format by hand, so they can say anything.
//
// Whatever the packets say, they may only change what concerns their sender and, when the
// sender is the host, the machines it says are out: every other player stays listed as it was,
// nothing about them is queued, and each of them can still send to the machine. A packet no
// state takes ends the link of a stranger and of a member at the host, so after its packets the
// sender sends one such; a joiner leaves the members' breaches to the host. A CutOff packet goes over a second link from the sender, as the host's notice does.
//
// One machine serves every input, as one serves a whole game: each input starts it from no
// session and ends with its session closed.
//
// The machine may also be asking a host for its session: then the packets are the answer, and
// whatever it finds must be a session it can list.
//
// Input: one byte of set-up, then the packets, each a u16 length (little-endian) and its bytes;
// the last runs to the end. Set-up bits 0-2 (modulo 5): the machine hosts, is joining (its
// request is at the host), has joined without a player, has joined with one, or is asking for
// the sessions. Bits 3-4: the sender is the host, a member or a stranger (3 is a stranger too).
// Bit 5: the sender has a player. Where a
// packet holds the 16 bytes "session-instance" or "application-id::", they are replaced by the
// session's id (a fuzzer could never guess it) or the application's.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/NetLinks.h"
#include "platform/NetTransport.h"
#include "platform/NetWire.h"

namespace {

using plat::Frame;
using plat::LinkEvent;
using plat::LinkEventType;
using plat::NetMessage;
using plat::NetMessageType;
using plat::NetStatus;

// Waits end as soon as what they wait for comes; they are long so that a loaded machine (a
// parallel test run under the sanitizers) is not taken for a broken one.
constexpr int kWaitMs = 20000;
constexpr std::uint8_t kApp[16] = {'l', 'a', 'r', 'k', 'm', 'o', 'o', 'r', 0, 1, 2, 3, 4, 5, 6, 7};
constexpr std::uint8_t kJoinInstance[16] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};
constexpr char kInstanceMark[] = "session-instance";
constexpr char kAppMark[] = "application-id::";
// No state takes a packet of this type.
constexpr std::uint8_t kRefused = 0xFF;
// Nothing is bound here: an enumeration of it ends at once.
constexpr std::uint16_t kNobodyPort = 1;

enum State { kHost, kJoining, kJoinedNoPlayer, kJoined, kEnumerating };
enum Sender { kFromHost, kFromMember, kFromStranger };

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "transport fuzz: %s\n", what);
    std::abort();
}

void Check(bool ok, const char* what) {
    if (!ok) Fail(what);
}

using Bytes = std::vector<std::uint8_t>;

Bytes FrameOf(Frame type) { return Bytes{static_cast<std::uint8_t>(type)}; }

void AddName(Bytes& b, const char* name) {
    const std::size_t n = std::strlen(name);
    b.push_back(static_cast<std::uint8_t>(n));
    b.insert(b.end(), name, name + n);
}

void Add32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::chrono::steady_clock::time_point Deadline() {
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
}

// A machine that is only a link endpoint, driven from here.
class Raw {
public:
    Raw() : links_(plat::NewLoopLinks()) { Check(links_->Open({plat::kLoopbackHost, 0}), "open"); }

    std::uint16_t Port() const { return links_->Bound().port; }
    plat::NetAddress Address() const { return links_->Bound(); }

    void Connect(std::uint16_t port) {
        link_ = links_->Connect({plat::kLoopbackHost, port});
        Check(link_ >= 0 && Next(LinkEventType::Connected), "a link did not come up");
    }
    // Waits for a machine to open a link to this one.
    void Accept() {
        link_ = -1;
        Check(Next(LinkEventType::Connected), "nobody linked to a raw machine");
    }
    // The next packet on the link; empty when the link went.
    Bytes Receive() {
        if (!Next(LinkEventType::Received)) return {};
        return received_;
    }
    void Send(const Bytes& b) {
        links_->Send(link_, b.data(), static_cast<std::uint32_t>(b.size()), true, 0);
    }
    // Over a second link from this endpoint to `port`, as the host's notice to a machine it cut
    // off goes.
    void SendApart(std::uint16_t port, const Bytes& b) {
        const int link = links_->Connect({plat::kLoopbackHost, port});
        if (link >= 0) links_->Send(link, b.data(), static_cast<std::uint32_t>(b.size()), true, 0);
    }
    // Waits for a packet of `type` on the link, passing over others.
    bool ReceiveOf(Frame type) {
        for (Bytes b = Receive(); !b.empty(); b = Receive())
            if (b[0] == static_cast<std::uint8_t>(type)) return true;
        return false;
    }
    // Waits until the other side has closed the link.
    bool Gone() { return link_ < 0 || Next(LinkEventType::Disconnected); }
    void Close() {
        if (link_ >= 0) links_->Disconnect(link_);
        link_ = -1;
    }

private:
    bool Next(LinkEventType want) {
        const auto until = Deadline();
        LinkEvent ev;
        while (std::chrono::steady_clock::now() < until) {
            if (!links_->Poll(ev, 20)) continue;
            if (link_ < 0 && ev.type == LinkEventType::Connected) link_ = ev.link;
            if (ev.link != link_) continue;
            if (ev.type == LinkEventType::Disconnected) {
                link_ = -1;
                return want == LinkEventType::Disconnected;
            }
            if (ev.type == want) {
                if (ev.type == LinkEventType::Received)
                    received_.assign(ev.data, ev.data + ev.size);
                return true;
            }
        }
        return false;
    }

    std::unique_ptr<plat::NetLinks> links_;
    int link_ = -1;
    Bytes received_;
};

struct Player {
    std::uint32_t id;
    std::string name;
};

std::vector<Player> Players(plat::NetTransport& t) {
    plat::NetPlayerInfo list[plat::kNetMaxMachines];
    int count = 0;
    std::vector<Player> out;
    if (t.ListPlayers(list, plat::kNetMaxMachines, count) != NetStatus::Ok) return out;
    for (int i = 0; i < count; ++i) out.push_back({list[i].id, list[i].name});
    return out;
}

struct Got {
    NetMessage m;
    std::string bytes;
};

// Whether the session's loss was taken from the queue in this input.
bool g_lossTaken = false;

std::vector<Got> Drain(plat::NetTransport& t) {
    static std::uint8_t buffer[plat::kNetMaxData];
    std::vector<Got> out;
    NetMessage m;
    while (t.Receive(m, buffer, sizeof buffer) == NetStatus::Ok) {
        g_lossTaken = g_lossTaken || m.type == NetMessageType::SessionLost;
        out.push_back({m, std::string(reinterpret_cast<char*>(buffer), m.size)});
    }
    return out;
}

// Waits for `count` messages; what came is returned.
std::vector<Got> Await(plat::NetTransport& t, std::size_t count) {
    std::vector<Got> got;
    const auto until = Deadline();
    while (got.size() < count && std::chrono::steady_clock::now() < until) {
        t.WaitMessage(20);
        for (Got& g : Drain(t)) got.push_back(std::move(g));
    }
    return got;
}

// A raw machine joins the session `t` hosts and, when asked, creates its player; its id.
std::uint32_t JoinRaw(Raw& raw, plat::NetTransport& t, const char* player) {
    std::uint8_t instance[16];
    Check(t.SessionInstance(instance), "no session to join");
    raw.Connect(t.BoundAddress().port);
    Bytes request = FrameOf(Frame::JoinRequest);
    request.insert(request.end(), kApp, kApp + 16);
    request.insert(request.end(), instance, instance + 16);
    raw.Send(request);
    const Bytes accept = raw.Receive();
    Check(!accept.empty() && accept[0] == static_cast<std::uint8_t>(Frame::JoinAccept),
          "the host did not accept a join");
    plat::WireReader r(accept.data() + 1, static_cast<std::uint32_t>(accept.size() - 1));
    const std::uint32_t id = r.U32();
    if (player) {
        Bytes created = FrameOf(Frame::PlayerCreated);
        AddName(created, player);
        raw.Send(created);
    }
    return id;
}

std::vector<Bytes> Packets(const std::uint8_t* data, std::size_t size,
                           const std::uint8_t instance[16]) {
    std::vector<Bytes> out;
    std::size_t at = 0;
    while (at < size && out.size() < 16) {
        std::size_t n = size - at;
        if (n >= 2) {
            const std::size_t stated = data[at] | data[at + 1] << 8;
            at += 2;
            n = std::min(stated, size - at);
        } else {
            at += n;
            n = 0;
        }
        Bytes p(data + at, data + at + n);
        at += n;
        for (std::size_t i = 0; i + 16 <= p.size(); ++i) {
            std::uint8_t* at = p.data() + i;
            if (std::memcmp(at, kInstanceMark, 16) == 0) std::memcpy(at, instance, 16);
            if (std::memcmp(at, kAppMark, 16) == 0) std::memcpy(at, kApp, 16);
        }
        out.push_back(std::move(p));
    }
    return out;
}

plat::NetTransport::Config Config() {
    plat::NetTransport::Config c;
    // The raw machines answer no keep-alive: no link may time out while an input is handled.
    c.linkTimeoutMs = 120000;
    c.joinTimeoutMs = 10000;
    c.enumTimeoutMs = 300;
    return c;
}

plat::NetTransport* g_machine = nullptr;

plat::NetTransport& Machine() {
    if (!g_machine) {
        g_machine = new plat::NetTransport(&plat::NewLoopLinks, Config());
        // Its network thread must stop before the link layer's globals are destroyed at exit.
        std::atexit([] {
            delete g_machine;
            g_machine = nullptr;
        });
    }
    return *g_machine;
}

// Ends the machine's session at once (a plain leave lingers to flush its links). A session that
// was joined ends with its loss queued just after it closed: that is taken here, so that it
// cannot reach the next input.
void EndSession(plat::NetTransport& t, bool joined) {
    if (t.InSession()) plat::SeverLoopEndpoint(t.BoundAddress().port);
    const auto until = Deadline();
    while (joined && !g_lossTaken && std::chrono::steady_clock::now() < until) {
        t.WaitMessage(20);
        Drain(t);
    }
    Check(!t.InSession() && (!joined || g_lossTaken), "a severed machine stayed in its session");
}

bool Listed(const std::vector<Player>& players, std::uint32_t id) {
    for (const Player& p : players)
        if (p.id == id) return true;
    return false;
}

// The machine asks a raw host for its sessions, and the packets are the answer.
int Enumerate(const std::uint8_t* data, std::size_t size) {
    plat::NetTransport& t = Machine();
    Raw host;
    plat::NetSessionInfo found[4];
    int count = -1;
    std::atomic<int> status{-1};
    std::thread asker(
        [&] { status = static_cast<int>(t.EnumSessions(host.Address(), kApp, found, 4, count)); });
    host.Accept();
    const Bytes request = host.Receive();
    Check(request.size() == 17 && request[0] == static_cast<std::uint8_t>(Frame::EnumRequest) &&
              std::memcmp(request.data() + 1, kApp, 16) == 0,
          "no enumeration request");
    for (const Bytes& p : Packets(data, size, kJoinInstance)) host.Send(p);
    host.Close();
    asker.join();
    // One machine answers for one session at most.
    Check(status == static_cast<int>(NetStatus::Ok) && count >= 0 && count <= 1,
          "an enumeration went wrong");
    for (int i = 0; i < count; ++i)
        Check(std::memchr(found[i].name, '\0', sizeof found[i].name) != nullptr &&
                  found[i].machines < found[i].maxMachines,
              "a session listed that cannot be joined");
    Check(!t.InSession() && Drain(t).empty(), "an enumeration left a session or messages");
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    Check(!Machine().InSession(), "the machine is still in a session");
    Check(Drain(Machine()).empty(), "messages of an earlier session came late");
    g_lossTaken = false;
    const State state = static_cast<State>((data[0] & 7) % 5);
    if (state == kEnumerating) return Enumerate(data + 1, size - 1);
    Sender sender = static_cast<Sender>(std::min((data[0] >> 3) & 3, 2));
    const bool senderPlayer = (data[0] & 32) != 0;
    // A host has no host above it; a joining machine is not yet found by strangers.
    if (state == kHost && sender == kFromHost) sender = kFromMember;
    if (state == kJoining && sender == kFromStranger) sender = kFromHost;

    plat::NetTransport& t = Machine();
    std::unique_ptr<Raw> host, member, stranger;
    Raw* from = nullptr;
    Raw* bystander = nullptr;
    std::uint32_t fromId = 0, bystanderId = 0, newcomerId = 0, ownId = 2;
    std::thread joiner;
    std::atomic<int> joinResult{-1};
    std::size_t expectedPlayers = 0;
    const std::uint8_t* instance = kJoinInstance;
    std::uint8_t hosted[16];

    if (state == kHost) {
        Check(t.Host({plat::kLoopbackHost, 0}, "fuzz", kApp, 0, 8) == NetStatus::Ok, "host");
        std::uint32_t own = 0;
        Check(t.CreatePlayer("T", own) == NetStatus::Ok, "player");
        Check(t.SessionInstance(hosted), "instance");
        instance = hosted;
        ownId = own;
        member = std::make_unique<Raw>();
        fromId = JoinRaw(*member, t, senderPlayer ? "A" : nullptr);
        host = std::make_unique<Raw>();  // here a second member, the one who looks on
        bystanderId = JoinRaw(*host, t, "B");
        bystander = host.get();
        expectedPlayers = senderPlayer ? 2 : 1;
        newcomerId = bystanderId + 1;  // a stranger that joins would get this id
        from = member.get();
    } else {
        // The machine joins a raw host (id 1) whose session holds a raw member (id 3).
        host = std::make_unique<Raw>();
        member = std::make_unique<Raw>();
        joiner = std::thread(
            [&] { joinResult = static_cast<int>(t.Join(host->Address(), kApp, kJoinInstance)); });
        host->Accept();
        const Bytes request = host->Receive();
        Check(!request.empty() && request[0] == static_cast<std::uint8_t>(Frame::JoinRequest),
              "no join request");
        const bool hostPlayer = sender == kFromHost ? senderPlayer : true;
        const bool memberPlayer = sender == kFromMember ? senderPlayer : true;
        if (state != kJoining || sender == kFromMember) {
            Bytes accept = FrameOf(Frame::JoinAccept);
            Add32(accept, 2);  // the machine's id
            Add32(accept, 1);  // the host's
            accept.push_back(1);
            Add32(accept, 0);
            accept.push_back(8);
            Add32(accept, 4);
            AddName(accept, "fuzz");
            accept.push_back(hostPlayer ? 1 : 0);
            AddName(accept, hostPlayer ? "H" : "");
            accept.push_back(1);
            Add32(accept, 3);
            Add32(accept, member->Address().host);
            accept.push_back(static_cast<std::uint8_t>(member->Port()));
            accept.push_back(static_cast<std::uint8_t>(member->Port() >> 8));
            host->Send(accept);
            member->Accept();
            const Bytes hello = member->Receive();
            Check(!hello.empty() && hello[0] == static_cast<std::uint8_t>(Frame::Hello),
                  "no greeting");
            if (state != kJoining) {
                Bytes ack = FrameOf(Frame::HelloAck);
                ack.push_back(memberPlayer ? 1 : 0);
                AddName(ack, memberPlayer ? "M" : "");
                member->Send(ack);
                joiner.join();
                Check(joinResult == static_cast<int>(NetStatus::Ok), "the join failed");
                expectedPlayers = (hostPlayer ? 1 : 0) + (memberPlayer ? 1 : 0);
                if (state == kJoined) {
                    std::uint32_t own = 0;
                    Check(t.CreatePlayer("T", own) == NetStatus::Ok, "player");
                }
            }
        }
        from = sender == kFromHost ? host.get() : member.get();
        fromId = sender == kFromHost ? 1 : 3;
        if (sender != kFromHost) bystander = host.get(), bystanderId = 1;
        else bystander = member.get(), bystanderId = 3;
    }
    if (sender == kFromStranger) {
        stranger = std::make_unique<Raw>();
        stranger->Connect(t.BoundAddress().port);
        from = stranger.get();
        fromId = newcomerId;
        bystanderId = state == kHost ? bystanderId : 3;
        bystander = state == kHost ? host.get() : member.get();
    }

    const bool joined = state != kJoining;
    std::vector<Player> before;
    if (joined) {
        Check(Await(t, expectedPlayers).size() == expectedPlayers, "the players did not come");
        before = Players(t);
    }

    // Only the host's word puts a machine out; a member's word is a report to the host, which
    // on the in-process network still hears every machine named, so the reporter is the one
    // cut off. A CutOff goes over a second link, as the host's notice does.
    const std::vector<Bytes> packets = Packets(data + 1, size - 1, instance);
    const bool hostSpeaks = state != kHost && sender == kFromHost;
    std::vector<std::uint32_t> named;
    bool cutOffHere = false;
    for (const Bytes& p : packets) {
        if (p.size() == 6 && p[0] == static_cast<std::uint8_t>(Frame::MemberRemoved) &&
            p[5] <= plat::kRemovalMax && hostSpeaks)
            named.push_back(p[1] | p[2] << 8 | p[3] << 16 | static_cast<std::uint32_t>(p[4]) << 24);
        if (p.size() == 21 && p[0] == static_cast<std::uint8_t>(Frame::CutOff) && hostSpeaks &&
            std::memcmp(p.data() + 1, instance, 16) == 0 &&
            (p[17] | p[18] << 8 | p[19] << 16 | static_cast<std::uint32_t>(p[20]) << 24) == ownId)
            cutOffHere = true;
    }
    const auto isNamed = [&named](std::uint32_t id) {
        return std::find(named.begin(), named.end(), id) != named.end();
    };

    const std::uint16_t machinePort = t.InSession() ? t.BoundAddress().port : 0;
    for (const Bytes& p : packets) {
        if (!p.empty() && p[0] == static_cast<std::uint8_t>(Frame::CutOff) && machinePort)
            from->SendApart(machinePort, p);
        else from->Send(p);
    }
    from->Send(Bytes{kRefused});
    // A joiner leaves the host's and the members' breaches to the host; a machine being joined
    // may be a joiner by now.
    const bool cut = state == kHost || sender == kFromStranger;
    if (cut) Check(from->Gone(), "a sender of a refused packet was not cut off");
    if (!joined) {
        host->Close();
        joiner.join();
    } else {
        // Answered only after the network thread has done with the sender's packets.
        plat::NetSessionInfo found[1];
        int count = 0;
        t.EnumSessions({plat::kLoopbackHost, kNobodyPort}, kApp, found, 1, count);
    }

    if (!joined) {
        // A join that did not come about leaves nothing behind.
        if (joinResult != static_cast<int>(NetStatus::Ok)) {
            Check(!t.InSession() && Players(t).empty(), "a failed join left a session");
            Check(Drain(t).empty(), "a failed join left messages");
        }
        EndSession(t, joinResult == static_cast<int>(NetStatus::Ok));
        return 0;
    }

    // The machine is out only when the host said so.
    const bool mayEnd = isNamed(ownId) || cutOffHere;
    std::vector<Got> got = Drain(t);
    if (state != kJoinedNoPlayer && t.InSession() && !isNamed(bystanderId)) {
        // The one who looked on still reaches the machine, which says it took what it got.
        Bytes hello = FrameOf(Frame::Data);
        hello.push_back('o');
        hello.push_back('k');
        bystander->Send(hello);
        bool reached = false;
        const auto until = Deadline();
        while (!reached && std::chrono::steady_clock::now() < until) {
            t.WaitMessage(20);
            for (Got& g : Drain(t)) {
                if (!reached && g.m.type == NetMessageType::Data && g.m.from == bystanderId &&
                    g.bytes == "ok")
                    reached = true;
                else got.push_back(std::move(g));
            }
        }
        Check(reached, "a bystander's message was lost");
        Check(bystander->ReceiveOf(Frame::Taken), "a bystander was not told its message was taken");
    }
    if (!t.InSession()) {
        Check(mayEnd, "one machine's packets ended the session");
        EndSession(t, true);
        return 0;
    }

    const auto concerns = [&](std::uint32_t id) {
        return id == fromId || isNamed(id) ||
               (sender == kFromStranger && newcomerId && id == newcomerId);
    };
    for (const Got& g : got) {
        switch (g.m.type) {
        case NetMessageType::Data: Check(concerns(g.m.from), "data said to be from another"); break;
        case NetMessageType::PlayerCreated:
        case NetMessageType::PlayerDestroyed:
            Check(concerns(g.m.player), "a message about another player");
            break;
        case NetMessageType::BecameHost:
            Check(sender == kFromHost || isNamed(1),
                  "the machine became host while its host stayed");
            break;
        case NetMessageType::SessionLost: Check(mayEnd, "one machine's packets lost the session");
        }
    }
    const std::vector<Player> after = Players(t);
    if (cut) Check(!Listed(after, fromId), "the cut-off sender is still listed");
    for (const Player& p : before) {
        if (concerns(p.id)) continue;
        bool same = false;
        for (const Player& q : after) same = same || (q.id == p.id && q.name == p.name);
        Check(same, "another player changed");
    }
    for (const Player& q : after)
        Check(Listed(before, q.id) || concerns(q.id), "a player appeared");
    EndSession(t, true);
    return 0;
}
