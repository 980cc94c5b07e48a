// The session's transport, its network thread and queues, on the in-process network, against
// packets of any bytes from one member while the others play honestly: a host and three members
// (the next in line first), a time-out of 300 ms. Whatever the packets say, the two honest
// members end in one session, able to send to each other.
//
// Input: one byte of set-up, one of a stall's length, then the packets, each a u16 length
// (little-endian) and its bytes. Set-up (modulo 3) says when they go:
//   0 to the host, while it hosts,
//   1 to the next in line, while the host is gone and the machines vote,
//   2 to the host, while its network thread is stalled for 50 ms to a second and more.
// "session-instance" in a packet stands for the session's id, which a fuzzer could never guess.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "../tests/net/LoopPeer.h"
#include "platform/NetLinks.h"
#include "platform/NetLog.h"

namespace {

using nettest::LoopPeer;
using session::NetMessageType;
using session::NetStatus;

constexpr std::uint32_t kT = 300;
constexpr char kInstanceMark[] = "session-instance";

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "transport fuzz: %s\n", what);
    std::abort();
}

void Check(bool ok, const char* what) {
    if (!ok) Fail(what);
}

// Waits, taking what comes in, till `done` holds or `ms` passed.
template <class Done>
bool Until(std::vector<LoopPeer*> peers, int ms, Done done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        for (LoopPeer* p : peers) p->Drain();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    static const bool show = std::getenv("LARKMOOR_FUZZ_LINES") != nullptr;
    plat::SetNetLogSink(show ? [](const char* l) { std::fprintf(stderr, "  network: %s\n", l); }
                             : [](const char*) {});
    const int setup = data[0] % 3;
    const std::uint32_t stall = 50 + data[1] * 4u;
    const session::NetTransport::Config config = nettest::FastConfig(kT);
    LoopPeer host(nettest::kApp, config), next(nettest::kApp, config), other(nettest::kApp, config),
        sender(nettest::kApp, config);
    Check(host.Host("H"), "no session");
    for (LoopPeer* p : {&next, &other, &sender})
        Check(p->Join(host.Port(), "P") == NetStatus::Ok, "a join failed");
    Check(Until({&host, &next, &other, &sender}, 5000,
                [&] { return next.PlayerIds().size() == 4 && other.PlayerIds().size() == 4; }),
          "the members do not list each other");
    std::uint8_t instance[16] = {};
    host.net->SessionInstance(instance);

    // The packets, the instance put in.
    std::vector<std::vector<std::uint8_t>> packets;
    for (std::size_t at = 2; at + 2 <= size;) {
        const std::size_t said = data[at] | (std::size_t{data[at + 1]} << 8);
        at += 2;
        const std::size_t n = std::min(said, size - at);
        std::vector<std::uint8_t> p(data + at, data + at + n);
        at += n;
        for (std::size_t i = 0; i + 16 <= p.size(); ++i)
            if (std::memcmp(p.data() + i, kInstanceMark, 16) == 0)
                std::memcpy(p.data() + i, instance, 16);
        if (!p.empty()) packets.push_back(std::move(p));
        if (packets.size() >= 64) break;
    }

    std::uint32_t to = 0;
    if (setup == 1) {
        plat::SeverLoopEndpoint(host.Port());
        // The sender votes: its link to the next in line carries what it says.
        Until({&next, &other, &sender}, 4 * kT, [&] { return sender.net->HandingOver(); });
        to = next.id;
    }
    if (setup == 2) host.net->Pause(stall);
    for (std::size_t i = 0; i < packets.size(); ++i) {
        const auto& p = packets[i];
        sender.net->SendUnchecked(to, p.data(), static_cast<std::uint32_t>(p.size()), true, 0);
        if (i % 4 == 0) sender.SendText(0, "between");
    }
    // Long enough for any handover to end, and a message between the honest ones after it. A
    // host stalled longer than the time-out leaves; around it, it may either way.
    const bool gone = setup == 1 || (setup == 2 && stall > kT + 30);
    const bool either = setup == 2 && stall + 30 >= kT && stall <= kT + 30;
    Check(Until({&next, &other, &sender}, 12 * kT,
                [&] {
                    const std::uint32_t h = next.net->HostId();
                    return next.net->InSession() && other.net->InSession() &&
                           !next.net->HandingOver() && !other.net->HandingOver() &&
                           other.net->HostId() == h &&
                           (either ? h == next.id || h == host.id
                                   : h == (gone ? next.id : host.id));
                }),
          "the honest members are not in one session under the host they should have");
    const int before = next.Count(NetMessageType::Data, other.id);
    Check(other.SendText(next.id, "after"), "an honest member can no longer send");
    Check(Until({&next, &other}, 10 * kT,
                [&] { return next.Count(NetMessageType::Data, other.id) > before; }),
          "a message between the honest members was lost");
    plat::SetNetLogSink(nullptr);
    return 0;
}
