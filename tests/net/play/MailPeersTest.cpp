// Mail to a machine stopped for seconds, as a process is by the system, in a game of three
// through the real screens: the sender's frames go on the whole while, the mail is told sent
// once the addressee runs again, and the addressee stores it once.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "../peers/PeerGroup.h"
#include "PlayMachines.h"

namespace {

using namespace playtest;

class MailPeers : public Machines<::testing::TestWithParam<int>> {};

TEST_P(MailPeers, TheSendersGameGoesOnAndTheMailIsSentOnceTheAddresseeIsBack) {
    const int stopMs = GetParam();
    int m[3];
    // The players' own time-out: a machine away for seconds stays in.
    ASSERT_TRUE(LaunchThree(m, 0)) << g.Log(m[0]) << g.Log(m[1]) << g.Log(m[2]);
    const int host = m[0], alpha = m[1];
    const std::string to = Line(alpha, "slot ");

    // Stopped whole before the mail goes: till then its threads may still answer.
    ASSERT_TRUE(g.Stop(alpha)) << g.Log(alpha);
    const std::int64_t stopped = nettest::MonotonicMs();
    Send(host, {"mail " + to + " while you were away", "wait-mail-outcome " + to + " 60000"});
    EXPECT_EQ(Line(host, "mail-sent "), "1");  // on its way
    g.Pump(stopMs);
    // The sender's frames went on meanwhile, the count rising each second; the addressee stays
    // stopped till the lines of that time were read.
    int counts = 0, last = -1;
    bool rising = true;
    const auto read = [&] {
        counts = 0, last = -1, rising = true;
        for (const std::string& line : g.Lines(host))
            if (line.rfind("frame-count ", 0) == 0) {
                const int n = std::stoi(line.substr(12));
                rising = rising && n > last;
                last = n;
                ++counts;
            }
        return counts >= stopMs / 1000 - 1;
    };
    EXPECT_TRUE(g.WaitUntil(read, 30000)) << g.Log(host);
    EXPECT_TRUE(rising) << g.Log(host);
    EXPECT_EQ(g.CountPrefix(host, "mail-outcome "), 0) << g.Log(host) << g.Log(alpha);
    g.Signal(alpha, SIGCONT);

    std::istringstream outcome(Line(host, "mail-outcome "));
    int result = -1, frames = 0, longest = -1;
    std::string word;
    outcome >> result >> word >> frames >> word >> longest;
    EXPECT_EQ(result, 0) << g.Log(host);  // sent
    EXPECT_GE(g.TimeOf(host, "mail-outcome " + outcome.str()) - stopped, stopMs - 100);
    EXPECT_LT(longest, 1000) << "a frame of the sender waited";
    Send(alpha, {"player-mails"});
    EXPECT_EQ(Line(alpha, "player-mails "), "1") << g.Log(alpha);
    std::printf(
        "addressee stopped %d ms: the sender ran %d frames meanwhile, the longest %d ms; the mail "
        "was told sent %lld ms after the stop and stored once\n",
        stopMs, frames, longest,
        static_cast<long long>(g.TimeOf(host, "mail-outcome " + outcome.str()) - stopped));
    for (int i : {0, 1, 2}) {
        Send(m[i], {"end"});
        EXPECT_EQ(g.ExitCode(m[i], kWaitMs), 0) << g.Log(m[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(Stopped, MailPeers, ::testing::Values(3000, 8000, 18000),
                         [](const auto& info) { return std::to_string(info.param) + "Ms"; });

}  // namespace
