// The network's one line writer: "larkmoor: network: ..." on standard error, at most ten lines a
// second of each kind, so that a flood of packets does not flood the log as well. The lines
// about the session itself (who is in or out, which machine is the host, a session lost, a launch
// failed, a join that failed) have a budget of their own that the others, refusals above all,
// cannot spend. What a kind held back is counted and said once its second is over, whether or
// not another line follows, and before the process ends. Lines bound for a pipe are handed to a
// thread of their own, so that a reader who stopped reading never holds up the network.
// LARKMOOR_NET_LINES=all in the environment writes every line, for the tests that read them.
#pragma once

#include <cstdint>

namespace plat {

// Refusals, strangers, dropped links, what could not be sent: most lines.
void NetLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Who is in or out, the host and its handover, a session lost, a launch or a join that failed.
void NetLogSession(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Where the lines go instead of standard error, every one of them (null: back to standard
// error). Tests that run thousands of sessions, and those that read the lines, set it.
using NetLogSink = void (*)(const char* line);
void SetNetLogSink(NetLogSink sink);

// The clock of the lines' count, in milliseconds (null: a steady clock): tests that run on a
// clock of their own set theirs. Setting it starts the count again.
using NetLogClock = std::uint32_t (*)();
void SetNetLogClock(NetLogClock clock);

// Says at once what each kind held back in a second that is over (the writer's own thread does
// so a little after the second ends); true when it said something.
bool FlushNetLogCounts();

}  // namespace plat
