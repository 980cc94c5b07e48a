// What the cases on the simulated network share: a session started machine by machine, the
// fates of its machines as the cases see them, and the rules' lines kept out of the output.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "SimChecks.h"
#include "SimNet.h"
#include "platform/NetLog.h"

namespace simnet {

inline constexpr std::uint32_t kCaseT = 2000;
inline constexpr std::uint32_t kCaseWindow = 1200;

struct Silence {
    Silence() {
        plat::SetNetLogSink([](const char*) {});
    }
    ~Silence() { plat::SetNetLogSink(nullptr); }
};

inline SimConfig CaseConfig(double loss = 0, std::uint32_t delay = 30) {
    SimConfig c;
    c.linkTimeoutMs = kCaseT;
    c.joinTimeoutMs = 2 * kCaseT;
    c.loss = loss;
    c.maxDelayMs = delay;
    // A window of a few messages, so that what waits behind it is met often.
    c.windowBytes = kCaseWindow;
    return c;
}

// Hosts at machine 0 and joins 1..n-1, one after another, all sending; true once all are in.
inline bool Start(Sim& sim, int n) {
    for (int i = sim.Count(); i < n; ++i) sim.Add();
    sim.Host(0);
    sim.StartSending(0);
    for (int i = 1; i < n; ++i) {
        sim.Join(i, 0);
        sim.RunUntil(sim.Now() + kCaseT);
        if (!sim.M(i).joinDone || sim.M(i).joined != NetStatus::Ok) return false;
        sim.StartSending(i);
    }
    sim.RunUntil(sim.Now() + kCaseT);
    return true;
}

inline std::vector<Fate> Fates(Sim& sim) {
    std::vector<Fate> fates(static_cast<std::size_t>(sim.Count()));
    for (int i = 0; i < sim.Count(); ++i) {
        fates[i].hostile = sim.M(i).lie != Lie::None;
        fates[i].joinedEarly = true;
    }
    return fates;
}

// Machine m's game sends one numbered message of `size` bytes (4 to 256) to `to` (0: every
// player it knows), kept in its `sent` when it went.
inline NetStatus SendOne(Sim& sim, int m, std::uint32_t to, std::uint32_t size = 8) {
    Machine& a = sim.M(m);
    std::uint8_t bytes[256] = {};
    std::memcpy(bytes, &a.nextSerial, 4);
    std::uint32_t got[8];
    int n = 0;
    const NetStatus s = a.core->Send(sim.Now(), to, bytes, size, got, &n);
    if (s == NetStatus::Ok)
        a.sent.push_back(Sent{a.nextSerial++, std::vector<std::uint32_t>(got, got + n), sim.Now()});
    return s;
}

// How many messages machine b's game took in from machine a.
inline std::size_t GotFrom(Sim& sim, int b, int a) {
    const std::uint32_t id = sim.M(a).id;
    std::size_t n = 0;
    for (const auto& g : sim.M(b).got) n += g.first == id ? 1 : 0;
    return n;
}

inline void Settle(Sim& sim) {
    for (int i = 0; i < sim.Count(); ++i) sim.StopSending(i);
    sim.RunUntil(sim.Now() + 3 * kCaseT);
}

}  // namespace simnet
