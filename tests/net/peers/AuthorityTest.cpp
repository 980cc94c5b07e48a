// Who may put a machine out of the session, on real links between netpeer processes: a member's
// word about another member, about the host or about itself, sent to all or to one; its notices
// over a second link; the packets only the host may send. In every row no honest machine leaves
// and every honest machine lists the same players; the host's own removal of a stopped machine
// still works.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "PeerGroup.h"
#include "PeerSession.h"
#include "platform/NetWire.h"

namespace {

using nettest::MonotonicMs;
using plat::Frame;

// A packet as netpeer's "raw" takes it: the type, then little-endian fields.
class Hex {
public:
    explicit Hex(Frame type) { Byte(static_cast<std::uint32_t>(type)); }
    Hex& Byte(std::uint32_t v) {
        char two[3];
        std::snprintf(two, sizeof two, "%02x", v & 0xFF);
        text_ += two;
        return *this;
    }
    Hex& Word(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) Byte(v >> (8 * i));
        return *this;
    }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

std::string Removed(std::uint32_t id) { return Hex(Frame::MemberRemoved).Word(id).Byte(0).Text(); }

struct Row {
    const char* what;
    int hostile;          // its machine id: 4, or 2, the next in line for host
    std::string command;  // what it does, as netpeer commands; empty: it is stopped
    bool out;             // it ends out of the session
};

void PrintTo(const Row& r, std::ostream* os) { *os << r.what; }

class Authority : public nettest::PeerSession, public ::testing::WithParamInterface<Row> {};

TEST_P(Authority, NoHonestMachineLeavesAndAllListTheSamePlayers) {
    const Row& row = GetParam();
    const std::vector<int> m = Mesh(4, nettest::kLinkTimeout);
    ASSERT_FALSE(HasFailure());
    const int hostile = m[row.hostile - 1];
    const std::string id = std::to_string(row.hostile);
    const std::int64_t start = MonotonicMs();
    if (row.command.empty()) Stop(hostile, 3000);
    else g.Send(hostile, row.command);

    std::vector<int> honest;
    for (int i = 0; i < 4; ++i)
        if (i != row.hostile - 1) honest.push_back(m[i]);
    if (row.out) {
        for (const int p : honest) EXPECT_TRUE(g.Expect(p, "destroyed " + id, 5000)) << g.Log(p);
        EXPECT_TRUE(g.Expect(hostile, "lost", 5000)) << g.Log(hostile);
    } else {
        // It stays, heard by everyone.
        g.Pump(1000);
        g.Send(hostile, "send 0 still");
        for (const int p : honest) EXPECT_TRUE(g.Expect(p, "msg " + id + " still", 3000));
    }
    if (row.out)
        std::printf("%s: out at the host %lld ms after\n", row.what,
                    static_cast<long long>(g.TimeOf(m[0], "destroyed " + id) - start));
    else std::printf("%s: kept\n", row.what);

    std::string players = "players";
    for (int i = 1; i <= 4; ++i)
        if (!row.out || i != row.hostile)
            players += " " + std::to_string(i) + ":" + (i == 1 ? "H" : "P" + std::to_string(i));
    for (const int p : honest) {
        const std::size_t from = g.Lines(p).size();
        g.Send(p, "list");
        std::string rest;
        ASSERT_TRUE(g.NextPrefix(p, "players", from, rest, 3000)) << g.Log(p);
        EXPECT_EQ("players" + rest, players) << g.Log(p);
        EXPECT_EQ(g.Count(p, "lost"), 0) << g.Log(p);
        EXPECT_EQ(g.Count(p, "host"), 0) << g.Log(p);
        EXPECT_EQ(g.CountPrefix(p, "destroyed"), row.out ? 1 : 0) << g.Log(p);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Members, Authority,
    ::testing::Values(
        Row{"a member says another is out, to all", 4, "raw 0 " + Removed(3), true},
        Row{"a member says another is out, to that one", 4, "raw 3 " + Removed(3), false},
        Row{"a member says the host is out, to all", 4, "raw 0 " + Removed(1), true},
        Row{"the next in line says the host is out, to all", 2, "raw 0 " + Removed(1), true},
        Row{"a member says the host is out, to the host", 4, "raw 1 " + Removed(1), true},
        Row{"a member says it is out itself, to all", 4, "raw 0 " + Removed(4), true},
        Row{"a member's notice over a second link naming the host", 4, "cutoff 1 1", true},
        Row{"a member's notice over a second link naming a joiner", 4, "cutoff 3 3", false},
        Row{"a member sends the session's state", 4,
            "raw 0 " + Hex(Frame::SessionState).Byte(0).Text(), true},
        Row{"a member announces a machine", 4,
            "raw 0 " + Hex(Frame::MemberAdded).Word(9).Word(0x7F000001).Byte(1).Byte(0).Text(),
            true},
        Row{"the host removes a stopped machine", 4, "", true}),
    [](const ::testing::TestParamInfo<Row>& info) {
        std::string name;
        bool upper = true;
        for (const char* c = info.param.what; *c; ++c) {
            if (*c == ' ' || *c == ',' || *c == '\'') {
                upper = true;
                continue;
            }
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
            upper = false;
        }
        return name;
    });

}  // namespace
