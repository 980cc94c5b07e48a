// The network's one line writer: "network: ..." on standard error, at most a few lines a second,
// so that a flood of packets does not flood the log as well; what it held back is counted and
// said once the second is over. Lines bound for a pipe are handed to a thread of their own, so
// that a reader who stopped reading never holds up the network.
#pragma once

#include <cstdint>

namespace plat {

void NetLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Where the lines go instead of standard error, every one of them (null: back to standard
// error). Tests that run thousands of sessions, and those that read the lines, set it.
using NetLogSink = void (*)(const char* line);
void SetNetLogSink(NetLogSink sink);

// The clock of the lines' count, in milliseconds (null: a steady clock): tests that run on a
// clock of their own set theirs. Setting it starts the count again.
using NetLogClock = std::uint32_t (*)();
void SetNetLogClock(NetLogClock clock);

}  // namespace plat
