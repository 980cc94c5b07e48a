// Who may put a machine out of the session, on real links between netpeer processes: only the
// host, by what its own links show. A member that says what only the host may say (another
// machine out, the host out, itself out, the session's state, a new machine) is cut off; one
// that lies in a way only it pays for (it sends nothing to one member, keeps no link but the
// host's, answers no newcomer, says a machine is out on its standby link) stays and puts nobody
// out; one that never says what it took in is put out once something waits for it; a stopped one
// is put out. In every row no honest machine leaves, five newcomers in a row join at one try,
// and every honest machine lists the same players.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "PeerGroup.h"
#include "PeerSession.h"
#include "session/Frames.h"

namespace {

using nettest::MonotonicMs;
using session::Frame;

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
    int hostile;          // its machine id: 3, or 2, the next in line for host
    std::string lie;      // its process's --lie; "mute" sends nothing to machine 2 (or 3)
    std::string command;  // what it does then, as netpeer commands
    bool stopped;         // it is stopped for longer than the time-out
    bool out;             // it ends out of the session
};

void PrintTo(const Row& r, std::ostream* os) { *os << r.what; }

class Authority : public nettest::PeerSession, public ::testing::WithParamInterface<Row> {};

TEST_P(Authority, NoHonestMachineLeavesNewcomersGetInAndAllListTheSamePlayers) {
    const Row& row = GetParam();
    const std::string hostileId = std::to_string(row.hostile);
    std::vector<int> m = {Host("H", nettest::kLinkTimeout)};
    std::string victimPort;
    for (int id = 2; id <= 3; ++id) {
        std::vector<std::string> lie;
        if (id == row.hostile && !row.lie.empty())
            lie = {"--lie", row.lie == "mute" ? "mute:" + victimPort : row.lie};
        m.push_back(Join("P" + std::to_string(id), id, nettest::kLinkTimeout, "", 1, lie));
        if (id == 2) {
            ASSERT_TRUE(g.ExpectPrefix(m.back(), "port ", victimPort)) << g.Log(m.back());
        }
    }
    ASSERT_FALSE(HasFailure());
    for (int p : m)
        for (int id = 1; id <= 3; ++id) {
            if (p == m[id - 1]) continue;
            ASSERT_TRUE(g.Expect(p,
                                 "created " + std::to_string(id) + " " +
                                     (id == 1 ? "H" : "P" + std::to_string(id)),
                                 3000))
                << g.Log(p);
        }
    const int hostile = m[row.hostile - 1];
    std::vector<int> honest;
    for (int i = 0; i < 3; ++i)
        if (i != row.hostile - 1) honest.push_back(m[i]);

    const std::int64_t start = MonotonicMs();
    if (row.stopped) Stop(hostile, 3000);
    else if (!row.command.empty()) g.Send(hostile, row.command);
    if (row.lie == "no-taken") g.Send(m[0], "send " + hostileId + " ping");
    if (row.out) {
        for (const int p : honest)
            EXPECT_TRUE(g.Expect(p, "destroyed " + hostileId, 5000)) << g.Log(p);
        EXPECT_TRUE(g.Expect(hostile, "lost", 5000)) << g.Log(hostile);
        std::printf("%s: out at the host %lld ms after\n", row.what,
                    static_cast<long long>(g.TimeOf(m[0], "destroyed " + hostileId) - start));
    } else {
        // It stays, heard by everyone.
        g.Pump(1000);
        g.Send(hostile, "send 0 still");
        for (const int p : honest)
            EXPECT_TRUE(g.Expect(p, "msg " + hostileId + " still", 3000)) << g.Log(p);
        std::printf("%s: kept\n", row.what);
    }

    const std::size_t originals = honest.size();
    // Newcomers, one after another, each at one try, till the session holds eight.
    std::string players = "players";
    for (int id = 1; id <= 3; ++id)
        if (!row.out || id != row.hostile)
            players += " " + std::to_string(id) + ":" + (id == 1 ? "H" : "P" + std::to_string(id));
    for (int k = 0, id = 4; k < (row.out ? 5 : 4); ++k, ++id) {
        const int j = Join("N" + std::to_string(id), id, nettest::kLinkTimeout);
        ASSERT_FALSE(HasFailure()) << "newcomer " << k << ":\n" << g.Log(m[0]);
        honest.push_back(j);
        players += " " + std::to_string(id) + ":N" + std::to_string(id);
    }
    // Every honest machine knows every newcomer's player, then hears every other's message.
    for (const int p : honest)
        for (int id = 4; id < 4 + static_cast<int>(honest.size() - originals); ++id) {
            if (p == honest[originals + static_cast<std::size_t>(id - 4)]) continue;
            ASSERT_TRUE(
                g.Expect(p, "created " + std::to_string(id) + " N" + std::to_string(id), 3000))
                << g.Log(p);
        }
    for (const int p : honest) g.Send(p, "send 0 hello");
    for (std::size_t i = 0; i < honest.size(); ++i) {
        const int p = honest[i];
        std::string rest;
        const std::size_t from = g.Lines(p).size();
        ASSERT_TRUE(g.WaitUntil(
            [&] {
                int heard = 0;
                for (const std::string& line : g.Lines(p))
                    heard += line.rfind("msg ", 0) == 0 && line.find(" hello") != std::string::npos;
                return heard + 1 >= static_cast<int>(honest.size());
            },
            5000))
            << g.Log(p);
        g.Send(p, "list");
        ASSERT_TRUE(g.NextPrefix(p, "players", from, rest, 3000)) << g.Log(p);
        EXPECT_EQ("players" + rest, players) << g.Log(p);
        EXPECT_EQ(g.Count(p, "lost"), 0) << g.Log(p);
        EXPECT_EQ(g.Count(p, "host"), 0) << g.Log(p);
        // The newcomers came after it was out.
        EXPECT_EQ(g.CountPrefix(p, "destroyed"), row.out && i < originals ? 1 : 0) << g.Log(p);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Members, Authority,
    ::testing::Values(
        Row{"a member says another is out", 3, "", "raw 1 " + Removed(2), false, true},
        Row{"a member says the host is out", 3, "", "raw 1 " + Removed(1), false, true},
        Row{"the next in line says the host is out", 2, "", "raw 1 " + Removed(1), false, true},
        Row{"a member says it is out itself", 3, "", "raw 1 " + Removed(3), false, true},
        Row{"a member sends the session's state", 3, "",
            "raw 1 " + Hex(Frame::SessionState).Byte(0).Text(), false, true},
        Row{"a member announces a machine", 3, "",
            "raw 1 " + Hex(Frame::MemberAdded).Word(9).Word(0x7F000001).Byte(1).Byte(0).Text(),
            false, true},
        Row{"a member says another is out on its standby link", 3, "", "raw 2 " + Removed(2), false,
            false},
        Row{"a member sends nothing to one member", 3, "mute", "", false, false},
        Row{"a member keeps no link but the host's", 3, "only-host", "", false, false},
        Row{"the next in line answers no newcomer", 2, "only-host", "", false, false},
        Row{"a member never says what it took in", 3, "no-taken", "", false, true},
        Row{"the host removes a stopped machine", 3, "", "", true, true}),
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
