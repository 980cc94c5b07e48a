// A fixture for sessions of netpeer processes on 127.0.0.1: the host, joiners, a whole mesh,
// and what every machine must have seen at the end.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "PeerGroup.h"

namespace nettest {

// A machine that goes silent counts as gone after this long, in the tests that wait for it.
inline const std::string kLinkTimeout = "1000";
// No --timeout: the transport's own, what players' machines get.
inline const std::string kDefaultTimeout;

class PeerSession : public ::testing::Test {
protected:
    void SetUp() override {
        if (!nettest::LoopbackUdpWorks()) GTEST_SKIP() << "UDP on 127.0.0.1 is unavailable here";
    }

    static std::vector<std::string> With(std::vector<std::string> args,
                                         const std::string& timeout) {
        if (!timeout.empty()) args.insert(args.end(), {"--timeout", timeout});
        return args;
    }

    // The host, id 1, on a port the system picks.
    int Host(const std::string& player, const std::string& timeout = kLinkTimeout) {
        const int h = g.Start(With({"host", "--port", "0", "--player", player}, timeout));
        EXPECT_GE(h, 0);
        if (h < 0) return -1;
        EXPECT_TRUE(g.ExpectPrefix(h, "port ", port_)) << g.Log(h);
        EXPECT_TRUE(g.ExpectPrefix(h, "instance ", instance_)) << g.Log(h);
        EXPECT_TRUE(g.Expect(h, "id 1")) << g.Log(h);
        return h;
    }

    // A joiner; it expects to be given `id`. With `tries`, a failed join is tried again, as a
    // player tries again from the list.
    int Join(const std::string& player, int id, const std::string& timeout = kLinkTimeout,
             const std::string& port = "", int tries = 1,
             const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args = {"join", "--port",  port.empty() ? port_ : port, "--player",
                                         player, "--tries", std::to_string(tries)};
        args.insert(args.end(), extra.begin(), extra.end());
        const int j = g.Start(With(std::move(args), timeout));
        EXPECT_GE(j, 0);
        if (j < 0) return -1;
        // Its own join time-out ends a try; this is only a safety net.
        EXPECT_TRUE(g.Expect(j, "joined", 20000 * tries)) << g.Log(j);
        EXPECT_TRUE(g.Expect(j, "id " + std::to_string(id))) << g.Log(j);
        return j;
    }

    // A session of `n` machines, the host first, ids 1 to n; each has seen every other's player.
    std::vector<int> Mesh(int n, const std::string& timeout) {
        std::vector<int> m = {Host("H", timeout)};
        for (int id = 2; id <= n; ++id) m.push_back(Join("P" + std::to_string(id), id, timeout));
        Meet(m);
        return m;
    }

    // Waits until each of `m` (ids 1 to n, named "H", "P2"...) has seen every other's player: a
    // message to all reaches only the players its sender knows.
    void Meet(const std::vector<int>& m) {
        const int n = static_cast<int>(m.size());
        for (int i = 0; i < n; ++i)
            for (int id = 1; id <= n; ++id)
                if (id != i + 1) {
                    EXPECT_TRUE(g.Expect(m[i], "created " + std::to_string(id) + " " +
                                                   (id == 1 ? "H" : "P" + std::to_string(id))))
                        << g.Log(m[i]);
                }
    }

    // Stopped as a process is by the system, `ms` long from when it stopped, then continued. The
    // continue comes from a thread of its own, so that reading a flood of lines meanwhile cannot
    // make the stop longer.
    void Stop(int peer, int ms) {
        ASSERT_TRUE(g.Stop(peer)) << "the peer did not stop";
        std::atomic<bool> done{false};
        const pid_t pid = g.Pid(peer);
        std::thread wake([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            kill(pid, SIGCONT);
            done = true;
        });
        g.WaitUntil([&] { return done.load(); }, ms + 60000);
        wake.join();
    }

    // Stops every machine's ticks, then: what each sent reached every other, all of it, once
    // and in order.
    void ExpectTicks(const std::vector<int>& m) {
        for (int p : m) g.Send(p, "tick 0");
        std::vector<int> ticked;
        for (int p : m) {
            std::string rest;
            ASSERT_TRUE(g.ExpectPrefix(p, "ticked ", rest)) << g.Log(p);
            ticked.push_back(std::stoi(rest));
            EXPECT_GT(ticked.back(), 0);
        }
        for (std::size_t r = 0; r < m.size(); ++r)
            for (std::size_t s = 0; s < m.size(); ++s) {
                if (r == s) continue;
                const std::string prefix = "msg " + std::to_string(s + 1) + " tick ";
                ASSERT_TRUE(g.Expect(m[r], prefix + std::to_string(ticked[s] - 1), 30000))
                    << r << " from " << s;
                int next = 0;
                for (const std::string& line : g.Lines(m[r]))
                    if (line.rfind(prefix, 0) == 0) {
                        ASSERT_EQ(line, prefix + std::to_string(next++)) << r << " from " << s;
                    }
                EXPECT_EQ(next, ticked[s]) << r << " from " << s;
            }
    }

    // Nothing was taken away: no player destroyed, no host chosen, no session lost, no link
    // dropped.
    void ExpectUndisturbed(const std::vector<int>& m) {
        for (int p : m) {
            EXPECT_EQ(g.CountPrefix(p, "destroyed"), 0) << g.Log(p);
            EXPECT_EQ(g.Count(p, "host"), 0) << p;
            EXPECT_EQ(g.Count(p, "lost"), 0) << p;
            EXPECT_EQ(g.CountPrefix(p, "larkmoor: network: dropped"), 0) << p;
            EXPECT_EQ(g.CountPrefix(p, "send-failed"), 0) << p;
        }
    }

    // A join with the session's id, past the enumeration, so the host itself must answer.
    std::string ForcedJoinResult() {
        const int j =
            g.Start(With({"join", "--port", port_, "--instance", instance_, "--player", "Late"},
                         kLinkTimeout));
        std::string result;
        if (j < 0 || !g.ExpectPrefix(j, "join", result)) return "no answer";
        return result;
    }

    PeerGroup g;
    std::string port_, instance_;
};

}  // namespace nettest
