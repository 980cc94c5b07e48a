// The network's one line writer: "network: ..." on standard error, at most a few lines a second,
// so that a flood of packets does not flood the log as well; what it held back is counted and
// said once the second is over.
#pragma once

namespace plat {

void NetLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Where the lines go instead of standard error, every one of them (null: back to standard
// error). Tests that run thousands of sessions, and those that read the lines, set it.
using NetLogSink = void (*)(const char* line);
void SetNetLogSink(NetLogSink sink);

}  // namespace plat
