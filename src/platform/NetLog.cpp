#include "platform/NetLog.h"

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace plat {

namespace {

constexpr int kLinesPerSecond = 10;

std::mutex g_logMu;
std::atomic<NetLogSink> g_sink{nullptr};
long long g_second = -1;
int g_lines = 0, g_held = 0;

long long Second() {
    using namespace std::chrono;
    return duration_cast<seconds>(steady_clock::now().time_since_epoch()).count();
}

void Write(const char* line) {
    // One write for the whole line, so that no other output of the process lands inside it.
    std::fprintf(stderr, "network: %s\n", line);
}

}  // namespace

void NetLog(const char* format, ...) {
    char line[320];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // A sink takes every line: it is a test's, which reads them all or none.
    if (NetLogSink sink = g_sink.load(std::memory_order_acquire)) return sink(line);
    std::lock_guard<std::mutex> lock(g_logMu);
    const long long now = Second();
    if (now != g_second) {
        if (g_held) {
            char note[64];
            std::snprintf(note, sizeof note, "%d more such lines not shown", g_held);
            Write(note);
        }
        g_second = now;
        g_lines = g_held = 0;
    }
    if (++g_lines > kLinesPerSecond) {
        ++g_held;
        return;
    }
    Write(line);
}

void SetNetLogSink(NetLogSink sink) { g_sink.store(sink, std::memory_order_release); }

}  // namespace plat
