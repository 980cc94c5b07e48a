// Sessions of several netpeer processes over ENet on 127.0.0.1.
#include <gtest/gtest.h>

#include <string>

#include "PeerGroup.h"

namespace {

using nettest::PeerGroup;

// A machine that goes silent counts as gone after this long.
const std::string kLinkTimeout = "400";

class Peers : public ::testing::Test {
protected:
    void SetUp() override {
        if (!nettest::LoopbackUdpWorks()) GTEST_SKIP() << "UDP on 127.0.0.1 is unavailable here";
    }

    // The host, id 1, on a port the system picks.
    int Host(const std::string& player) {
        const int h =
            g.Start({"host", "--port", "0", "--player", player, "--timeout", kLinkTimeout});
        EXPECT_GE(h, 0);
        if (h < 0) return -1;
        EXPECT_TRUE(g.ExpectPrefix(h, "port ", port_)) << g.Log(h);
        EXPECT_TRUE(g.ExpectPrefix(h, "instance ", instance_)) << g.Log(h);
        EXPECT_TRUE(g.Expect(h, "id 1")) << g.Log(h);
        return h;
    }

    // A joiner; it expects to be given `id`.
    int Join(const std::string& player, int id) {
        const int j =
            g.Start({"join", "--port", port_, "--player", player, "--timeout", kLinkTimeout});
        EXPECT_GE(j, 0);
        if (j < 0) return -1;
        EXPECT_TRUE(g.Expect(j, "joined")) << g.Log(j);
        EXPECT_TRUE(g.Expect(j, "id " + std::to_string(id))) << g.Log(j);
        return j;
    }

    // A join with the session's id, past the enumeration, so the host itself must answer.
    std::string ForcedJoinResult() {
        const int j = g.Start({"join", "--port", port_, "--instance", instance_, "--player", "Late",
                               "--timeout", kLinkTimeout});
        std::string result;
        if (j < 0 || !g.ExpectPrefix(j, "join", result)) return "no answer";
        return result;
    }

    PeerGroup g;
    std::string port_, instance_;
};

TEST_F(Peers, AHostAndTwoJoinersSeeEachOtherAndToAllSkipsTheSender) {
    const int h = Host("H");
    const int a = Join("A", 2);
    const int b = Join("B", 3);
    EXPECT_TRUE(g.Expect(h, "created 2 A")) << g.Log(h);
    EXPECT_TRUE(g.Expect(h, "created 3 B")) << g.Log(h);
    EXPECT_TRUE(g.Expect(a, "created 1 H")) << g.Log(a);
    EXPECT_TRUE(g.Expect(a, "created 3 B")) << g.Log(a);
    EXPECT_TRUE(g.Expect(b, "created 1 H")) << g.Log(b);
    EXPECT_TRUE(g.Expect(b, "created 2 A")) << g.Log(b);

    g.Send(a, "send 0 hello");
    EXPECT_TRUE(g.Expect(h, "msg 2 hello")) << g.Log(h);
    EXPECT_TRUE(g.Expect(b, "msg 2 hello")) << g.Log(b);
    g.Send(b, "list");
    EXPECT_TRUE(g.Expect(b, "players 1:H 2:A 3:B")) << g.Log(b);
    g.Pump(200);
    EXPECT_EQ(g.CountPrefix(a, "msg"), 0) << g.Log(a);
}

TEST_F(Peers, AThousandMessagesPerPairArriveInOrder) {
    const int h = Host("H");
    const int a = Join("A", 2);
    const int b = Join("B", 3);
    const int all[] = {h, a, b};
    ASSERT_TRUE(g.Expect(h, "created 3 B")) << g.Log(h);
    ASSERT_TRUE(g.Expect(a, "created 3 B")) << g.Log(a);
    ASSERT_TRUE(g.Expect(b, "created 2 A")) << g.Log(b);
    for (int p : all) g.Send(p, "burst 0 1000");
    for (int p = 0; p < 3; ++p) {
        for (int from = 1; from <= 3; ++from) {
            if (from == p + 1) continue;
            const std::string prefix = "msg " + std::to_string(from) + " ";
            ASSERT_TRUE(g.Expect(all[p], prefix + "seq 999")) << p << " from " << from;
            int next = 0;
            for (const std::string& line : g.Lines(all[p])) {
                if (line.rfind(prefix, 0) == 0) {
                    ASSERT_EQ(line, prefix + "seq " + std::to_string(next++));
                }
            }
            EXPECT_EQ(next, 1000);
        }
    }
}

TEST_F(Peers, AKilledJoinerIsDestroyedAtTheOthers) {
    const int h = Host("H");
    const int a = Join("A", 2);
    const int b = Join("B", 3);
    ASSERT_TRUE(g.Expect(b, "created 2 A")) << g.Log(b);
    g.Kill(a);
    EXPECT_TRUE(g.Expect(h, "destroyed 2")) << g.Log(h);
    EXPECT_TRUE(g.Expect(b, "destroyed 2")) << g.Log(b);
    g.Pump(100);
    EXPECT_EQ(g.Count(b, "host"), 0);
    EXPECT_EQ(g.Count(h, "host"), 0);
}

TEST_F(Peers, AKilledHostIsDestroyedAtAllAndExactlyOneBecomesHost) {
    const int h = Host("H");
    const int a = Join("A", 2);
    const int b = Join("B", 3);
    ASSERT_TRUE(g.Expect(a, "created 3 B")) << g.Log(a);
    ASSERT_TRUE(g.Expect(b, "created 2 A")) << g.Log(b);
    g.Kill(h);
    EXPECT_TRUE(g.Expect(a, "destroyed 1")) << g.Log(a);
    EXPECT_TRUE(g.Expect(b, "destroyed 1")) << g.Log(b);
    EXPECT_TRUE(g.Expect(a, "host")) << g.Log(a);
    g.Pump(300);
    EXPECT_EQ(g.Count(a, "host"), 1);
    EXPECT_EQ(g.Count(b, "host"), 0) << g.Log(b);

    // The two go on without the host.
    g.Send(b, "send 0 still here");
    EXPECT_TRUE(g.Expect(a, "msg 3 still here")) << g.Log(a);
}

TEST_F(Peers, ANinthJoinAndAJoinAfterClosingAreRefused) {
    const int h = Host("H");
    int last = -1;
    for (int id = 2; id <= 8; ++id) last = Join("P" + std::to_string(id), id);
    ASSERT_TRUE(g.Expect(h, "created 8 P8")) << g.Log(h);
    EXPECT_EQ(ForcedJoinResult(), "-failed full");
    const int look = g.Start({"enum", "--port", port_});
    EXPECT_TRUE(g.Expect(look, "sessions 0 ok")) << g.Log(look);

    g.Kill(last);
    ASSERT_TRUE(g.Expect(h, "destroyed 8")) << g.Log(h);
    g.Send(h, "close");
    ASSERT_TRUE(g.Expect(h, "joinable 0")) << g.Log(h);
    EXPECT_EQ(ForcedJoinResult(), "-failed refused");
}

TEST_F(Peers, AnOversizedOrMalformedPacketDropsItsLinkAndReachesNoOne) {
    const int h = Host("H");
    const struct {
        const char* command;
    } cases[] = {
        {"big 1 40000"},   // a message of 40,000 bytes
        {"rawu 1 0b41"},   // a message sent unreliably
        {"rawc 1 0b41"},   // a message on another channel
        {"raw 1 ee00"},    // no such packet
        {"raw 1 0902"},    // a player whose name is cut short
    };
    int id = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const int bad = Join("Bad", id);
        ASSERT_TRUE(g.Expect(h, "created " + std::to_string(id) + " Bad")) << g.Log(h);
        g.Send(bad, c.command);
        g.Send(bad, "send 1 after");
        EXPECT_TRUE(g.Expect(h, "destroyed " + std::to_string(id))) << g.Log(h);
        ++id;
    }
    g.Pump(200);
    EXPECT_EQ(g.CountPrefix(h, "msg"), 0) << g.Log(h);
}

}  // namespace
