// The network's line writer on its real clock, from several threads at once, into a pipe as
// under a test runner: its own threads write and count (ThreadSanitizer runs this too).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/NetLog.h"

namespace {

// Standard error into a pipe this test reads, for as long as it lives.
class ErrorsIntoAPipe {
public:
    ErrorsIntoAPipe() {
        std::fflush(stderr);
        if (pipe2(fds_, O_CLOEXEC) != 0) return;
        saved_ = dup(2);
        dup2(fds_[1], 2);
    }
    ~ErrorsIntoAPipe() {
        std::fflush(stderr);
        if (saved_ >= 0) dup2(saved_, 2), close(saved_);
        for (int fd : fds_)
            if (fd >= 0) close(fd);
    }
    bool Ok() const { return saved_ >= 0; }
    // Reads what came till `done` holds of it, for at most ten seconds.
    template <typename Fn>
    bool ReadUntil(Fn&& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done(text)) {
            if (std::chrono::steady_clock::now() >= end) return false;
            pollfd p{fds_[0], POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            char buf[4096];
            const ssize_t n = read(fds_[0], buf, sizeof buf);
            if (n > 0) text.append(buf, static_cast<std::size_t>(n));
        }
        return true;
    }
    std::string text;

private:
    int fds_[2] = {-1, -1};
    int saved_ = -1;
};

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(NetLog, LinesFromSeveralThreadsComeWholeTenASecondOfEachKindAndTheRestCounted) {
    plat::SetNetLogSink(nullptr);
    plat::SetNetLogClock(nullptr);
    ErrorsIntoAPipe pipe;
    ASSERT_TRUE(pipe.Ok());
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([t] {
            for (int i = 0; i < 50; ++i) {
                plat::NetLog("refused message %d of thread %d: not its format", i, t);
                if (i % 10 == 0) plat::NetLogSession("machine %d is out: it left", 10 * t + i / 10);
            }
        });
    for (std::thread& w : writers) w.join();
    // The second of the first lines ends with no line after them: both counts come anyway.
    ASSERT_TRUE(pipe.ReadUntil([](const std::string& text) {
        return Count(text, "more such lines not shown") == 2;
    })) << pipe.text;
    const std::regex whole(
        "larkmoor: network: (refused message [0-9]+ of thread [0-3]: not its format|machine "
        "[0-9]+ is out: it left|[0-9]+ more such lines not shown)");
    std::istringstream lines(pipe.text);
    int refusals = 0, outs = 0, held = 0;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_TRUE(std::regex_match(line, whole)) << line;
        refusals += line.find("refused message") != std::string::npos;
        outs += line.find("is out") != std::string::npos;
        if (line.find("more such") != std::string::npos)
            held += std::atoi(line.c_str() + std::strlen("larkmoor: network: "));
    }
    EXPECT_EQ(refusals, 10);
    EXPECT_EQ(outs, 10);
    EXPECT_EQ(refusals + outs + held, 4 * 50 + 4 * 5);
}

}  // namespace
