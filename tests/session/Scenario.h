// One seeded run of the simulated network: two to eight machines (and now and then a hostile
// one, strangers and a latecomer) host and join, send to each other, and meet a few troubles,
// each in a slot of its own; then the run is held to the rules of SimChecks.h. What each machine
// may end as follows from the rules at the moment the trouble comes: a handover that too few are
// left to agree on may end the session for all; a stop shorter than the time-out may end it for
// none.
#pragma once

#include <cstdint>
#include <string>

namespace simnet {

constexpr std::uint32_t kScenarioTimeoutMs = 2000;  // the link time-out of every run

struct Outcome {
    std::string failure;  // empty: every rule held
    std::string story;    // what the seed did, and with `keepLog` every event of the rules
};

class Sim;

Outcome RunScenario(std::uint32_t seed, bool keepLog);
// The run under way with its log kept, for the time and machine of the rules' lines.
const Sim* RunningScenario();

}  // namespace simnet
