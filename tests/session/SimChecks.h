// What every run of the simulated network must show, whatever happened in it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SimNet.h"

namespace simnet {

// What the scenario did to each machine, for judging what it may end as.
struct Fate {
    bool hostile = false;  // a liar or a stranger: nothing of its own view is checked
    bool severe = false;   // killed, stopped or cut off for longer than the others wait, or left
    bool left = false;
    std::uint64_t leftAt = 0;
    bool joinedEarly = false;  // its join came before any trouble: it must have got in
};

// The rules every run holds, at its end:
//  - every honest machine that never met anything severe (and whose join came before the
//    trouble) is in the session, with every other such machine, under one host;
//  - each machine in a session lists exactly the machines of that session that have a player,
//    and names the same host as every other in it: no ghost;
//  - between honest machines, what arrived is what was sent, in its order, none twice, none
//    missing in the middle; and all of it where both are in the session at the end (or the
//    sender left at a quiet time).
// Empty when all hold, else the first broken rule.
std::string CheckEnd(Sim& sim, const std::vector<Fate>& fates,
                     const std::vector<std::uint64_t>& severeTimes, std::uint32_t timeoutMs);

// Machine `gone` no longer reaches anyone since `since`: from two time-outs later no honest
// machine in a session lists it. Scheduled in the run; failures are appended to `failures`.
void CheckGoneBy(Sim& sim, int gone, const std::vector<Fate>& fates,
                 std::vector<std::string>& failures);

}  // namespace simnet
