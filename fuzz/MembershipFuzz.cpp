// The session's rules against packets of any bytes, on the simulated network: a session of a
// host and two members is brought up, then one link carries the input's packets, and the run
// goes on a few time-outs. Whatever the packets say, they may only change what concerns their
// sender, except the host's, which decides who is in: every honest machine stays in, lists the
// same players, and still gets what another sends it.
//
// Input: one byte of set-up, then the packets, each a u16 length (little-endian) and its bytes;
// the last runs to the end. Set-up (modulo 6) says whose link carries them:
//   0 a member's link to the host (the member is the sender),
//   1 a stranger's new link to a member,
//   2 a stranger's new link to the host,
//   3 the host's link to a member (the host may say anything of the others; nothing is checked
//     of the member but its state),
//   4 the answer to a join: the packets come from the machine the newcomer asked,
//   5 a member's standby link to the machine before it in line,
//   6 the host gone, the answers to a member's vote: the packets come from the machine next in
//     line, which the member votes for (it joined first; the others are honest),
//   7 the host gone, a follower's word to the machine next in line (it joined last): its vote,
//     its promise, how far it got in each sender's messages, what it says it sends again.
// Where a packet holds the 16 bytes "session-instance" or "application-id::", they are replaced
// by the session's id or the application's, which a fuzzer could never guess.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "../tests/session/SimNet.h"
#include "platform/NetLog.h"
#include "session/Frames.h"

namespace {

using namespace simnet;

constexpr std::uint32_t kT = 400;
constexpr char kInstanceMark[] = "session-instance";
constexpr char kAppMark[] = "application-id::";
const std::uint8_t kApp[16] = {'s', 'i', 'm', 'u', 'l', 'a', 't', 'e', 'd', 0, 1, 2, 3, 4, 5, 6};

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "membership fuzz: %s\n", what);
    std::abort();
}

void Check(bool ok, const char* what) {
    if (!ok) Fail(what);
}

using Packets = std::vector<Bytes>;

Packets Split(const std::uint8_t* data, std::size_t size, const std::uint8_t* instance) {
    Packets out;
    for (std::size_t at = 0; at < size;) {
        std::size_t n = size - at;
        if (n >= 2) {
            const std::size_t said = data[at] | (std::size_t{data[at + 1]} << 8);
            at += 2;
            n = std::min(said, size - at);
        } else {
            at = size;
            break;
        }
        Bytes p;
        p.assign(data + at, data + at + n);
        at += n;
        for (std::size_t i = 0; i + 16 <= p.size(); ++i) {
            if (std::memcmp(p.data() + i, kInstanceMark, 16) == 0)
                std::memcpy(p.data() + i, instance, 16);
            else if (std::memcmp(p.data() + i, kAppMark, 16) == 0)
                std::memcpy(p.data() + i, kApp, 16);
        }
        if (!p.empty()) out.push_back(std::move(p));
    }
    return out;
}

// The honest machines stay in under one host, each listing the same players, every honest one
// among them.
void CheckHonest(Sim& sim, const std::vector<int>& honest) {
    const std::uint32_t host = sim.M(honest[0]).core->View().hostId;
    const std::vector<std::uint32_t> players = sim.M(honest[0]).Listed();
    for (int i : honest) {
        Machine& m = sim.M(i);
        Check(m.InSession(), "an honest machine is out of the session");
        Check(m.core->View().hostId == host, "honest machines name two hosts");
        Check(m.Listed() == players, "honest machines list other players");
        Check(std::count(players.begin(), players.end(), m.id) == 1,
              "an honest machine is not listed");
    }
    // Still carrying messages: one from the first honest member to the host.
    const int a = honest[1];
    std::uint8_t bytes[4];
    std::memcpy(bytes, &sim.M(a).nextSerial, 4);
    std::uint32_t to[8];
    int n = 0;
    Check(sim.M(a).core->Send(sim.Now(), host, bytes, 4, to, &n) == NetStatus::Ok,
          "an honest member can no longer send");
    const std::size_t before = sim.M(honest[0]).got.size();
    sim.RunUntil(sim.Now() + kT);
    Check(sim.M(honest[0]).got.size() > before, "a message between honest machines was lost");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The rules' lines, when asked for, to see why an input fails.
    static const bool show = std::getenv("LARKMOOR_FUZZ_LINES") != nullptr;
    static const Sim* running = nullptr;
    plat::SetNetLogSink(show ? [](const char* l) {
        std::fprintf(stderr, "  @%llu m%d: %s\n",
                     static_cast<unsigned long long>(running ? running->Now() : 0),
                     running ? running->acting : -1, l);
    }
                             : [](const char*) {});
    const int setup = data[0] % 8;
    SimConfig config;
    config.linkTimeoutMs = kT;
    config.joinTimeoutMs = kT;
    config.maxDelayMs = 5;
    Sim sim(data[0], config);
    running = &sim;
    // The host 0 and members 1 and 2, then the sender: a member (3), or a raw endpoint. The
    // machine next in line joins first.
    for (int i = 0; i < 3; ++i) sim.Add();
    const bool rawSender = setup == 1 || setup == 2 || setup == 4;
    const int sender = sim.Add(rawSender ? Lie::Raw : Lie::None);
    sim.Host(0);
    auto join = [&](int i) {
        sim.Join(i, 0);
        sim.RunUntil(sim.Now() + kT / 2);
    };
    if (setup == 6) join(sender);
    for (int i = 1; i < 3; ++i) join(i);
    if (!rawSender && setup != 6) join(sender);
    if (!rawSender) Check(sim.M(sender).InSession(), "the sender did not get in");
    sim.RunUntil(sim.Now() + kT / 2);
    const std::uint8_t* instance = sim.M(0).core->View().instance;
    const Packets packets = Split(data + 1, size - 1, instance);

    // The link the packets go on, from its sending machine.
    int from = sender, link = -1;
    Machine& s = sim.M(sender);
    switch (setup) {
    case 0: link = s.core->LinkTo(0); break;
    case 1:
    case 2: {
        s.Connect(sim.M(setup == 1 ? 1 : 0).address);
        sim.RunUntil(sim.Now() + 50);
        link = s.upLink;
        break;
    }
    case 3:
        from = 0;
        link = sim.M(0).core->LinkTo(sim.M(1).id);
        break;
    case 4:
        // Machine 2 leaves, then asks the raw endpoint to let it join.
        sim.Leave(2);
        sim.RunUntil(sim.Now() + kT);
        sim.Join(2, sender);
        sim.RunUntil(sim.Now() + 50);
        link = s.upLink;
        break;
    case 5: link = s.core->LinkTo(sim.M(2).id); break;
    case 6:
    case 7: {
        // The host goes; the packets go on the vote's link once it is up, from the machine voted
        // for (6) or from the voter (7).
        sim.Kill(0);
        const int voter = setup == 6 ? 1 : sender;
        for (std::uint64_t end = sim.Now() + 3 * kT; sim.Now() < end && link < 0;) {
            sim.RunUntil(sim.Now() + 5);
            const int vote = sim.M(voter).core->VoteLink();
            if (vote < 0) continue;
            if (setup == 7) link = vote;
            else link = sim.PeerLink(voter, vote);
        }
        break;
    }
    }
    if (link < 0) return 0;
    for (const Bytes& p : packets) {
        sim.M(from).Send(link, p.data(), static_cast<std::uint32_t>(p.size()));
        sim.RunUntil(sim.Now() + 5);
    }
    sim.RunUntil(sim.Now() + 3 * kT);

    switch (setup) {
    case 0:
    case 1:
    case 2:
    case 5: CheckHonest(sim, {0, 1, 2}); break;
    case 6: {
        // A next in line that answers as it likes may take in one voter and not the other: the
        // honest ones never end in two sessions, and none is left waiting.
        sim.RunUntil(sim.Now() + 6 * kT);
        Machine& a = sim.M(1);
        Machine& b = sim.M(2);
        if (a.InSession() && b.InSession())
            Check(a.core->View().hostId == b.core->View().hostId, "honest machines name two hosts");
        for (Machine* m : {&a, &b})
            Check(!m->InSession() || !m->core->View().handingOver, "a handover never ended");
        break;
    }
    case 7:
        // Two of three agree without the follower, whatever it says: both honest ones end under
        // one host.
        sim.RunUntil(sim.Now() + 6 * kT);
        CheckHonest(sim, {1, 2});
        break;
    case 3: {
        // The host decides; the member only keeps a view it could have.
        const session::SessionView& v = sim.M(1).core->View();
        Check(v.playerCount <= session::kNetMaxMachines - 1, "a view of too many players");
        for (int i = 0; i < v.playerCount; ++i)
            Check(v.players[i].id != v.selfId, "a machine lists itself as another");
        break;
    }
    case 4:
        // The join ends, one way or the other, and a view it takes holds it.
        sim.RunUntil(sim.Now() + 2 * kT);
        Check(sim.M(2).joinDone, "a join never ended");
        if (sim.M(2).InSession()) Check(sim.M(2).core->View().selfId != 0, "a join gave no id");
        CheckHonest(sim, {0, 1});
        break;
    }
    plat::SetNetLogSink(nullptr);
    running = nullptr;
    return 0;
}
