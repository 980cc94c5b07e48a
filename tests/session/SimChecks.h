// What every run of the simulated network must show, whatever happened in it and whatever
// machine ends as the host.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SimNet.h"

namespace simnet {

// What the scenario did to each machine, for judging what it may end as.
struct Fate {
    bool hostile = false;    // a liar or a stranger: its own view is not checked
    bool severe = false;     // it may end out of the session: killed, stopped or cut off long,
                             // left, or in a session too few were left in to agree
    bool mustBeOut = false;  // it must end out, and an honest one must know it: killed, stopped
                             // longer than the time-out, or a liar the host must put out
    bool left = false;
    std::uint64_t leftAt = 0;
    bool joinedEarly = false;  // its join came before any trouble: it must have got in
    bool muted = false;        // a hostile host says nothing to it: it may be the last to know
};

// The rules every run holds, at its end:
//  - the honest machines in a session are in one, under one host: never two sessions;
//  - every honest machine that met nothing severe (and whose join came before the trouble) is
//    in it; every machine that must be out is out;
//  - each machine in a session lists exactly the machines of that session that have a player,
//    and names the same host as every other in it: no ghost;
//  - between honest machines, what arrived is what was sent, in its order, none twice, none
//    missing in the middle; and all of it where both are in the session at the end (or the
//    sender left at a quiet time); from any sender, an honest machine's game takes no message
//    twice or out of its order.
// Empty when all hold, else the first broken rule.
std::string CheckEnd(Sim& sim, const std::vector<Fate>& fates,
                     const std::vector<std::uint64_t>& severeTimes, std::uint32_t timeoutMs);

// Machine `gone` no longer reaches anyone: from now on no honest machine in a session lists it
// (with `hostOnly`, no honest host: the machine the rule is applied on, before its word reaches
// the others). Scheduled in the run, as late as the rules allow; failures are appended to
// `failures`.
void CheckGoneBy(Sim& sim, int gone, const std::vector<Fate>& fates,
                 std::vector<std::string>& failures, bool hostOnly = false);

// Machine `out`, put out by its host, knows it from now on: it is in no session.
void CheckOutBy(Sim& sim, int out, std::vector<std::string>& failures);

}  // namespace simnet
