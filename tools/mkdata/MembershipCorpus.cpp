// Seed inputs of the session rules' fuzz target: for each link the packets go on, the packets
// that link takes and a few it must refuse. Each seed is a set-up byte (0 a member to the host,
// 1 a stranger to a member, 2 a stranger to the host, 3 the host to a member, 4 the answer to a
// join, 5 a member's standby link, 6 the answers to a vote, 7 a follower to the machine it votes
// for), then packets, each a u16 length and its bytes.
// "session-instance" and "application-id::" stand for the session's and the application's ids.
#include <cstdint>
#include <string>
#include <vector>

#include "Generator.h"
#include "session/Frames.h"

namespace {

using session::Frame;

constexpr char kInstance[] = "session-instance";
constexpr char kApp[] = "application-id::";

class Packet {
public:
    explicit Packet(Frame type) { U8(static_cast<std::uint8_t>(type)); }
    Packet& U8(unsigned v) {
        bytes_ += static_cast<char>(v & 0xFF);
        return *this;
    }
    Packet& U16(unsigned v) { return U8(v).U8(v >> 8); }
    Packet& U32(std::uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
    Packet& Raw(const std::string& s) {
        bytes_ += s;
        return *this;
    }
    Packet& Name(const std::string& s) { return U8(static_cast<unsigned>(s.size())).Raw(s); }
    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

std::string Seed(unsigned setup, const std::vector<Packet>& packets) {
    std::string out(1, static_cast<char>(setup));
    for (const Packet& p : packets) {
        const std::size_t n = p.Bytes().size();
        out += static_cast<char>(n & 0xFF);
        out += static_cast<char>(n >> 8);
        out += p.Bytes();
    }
    return out;
}

// A member's message: its number, its receivers, its bytes.
Packet ToHost(std::uint32_t seq, const std::vector<std::uint32_t>& to, const std::string& text) {
    Packet p(Frame::Data);
    p.U32(seq).U8(static_cast<unsigned>(to.size()));
    for (std::uint32_t id : to) p.U32(id);
    return p.Raw(text);
}
Packet FromHost(std::uint32_t from, std::uint32_t seq, const std::string& text) {
    return Packet(Frame::Data).U32(from).U32(seq).Raw(text);
}
Packet Taken(std::uint32_t sender, std::uint32_t seq) {
    return Packet(Frame::Taken).U8(1).U32(sender).U32(seq);
}
Packet MemberRemoved(std::uint32_t id, unsigned why = 0, std::uint32_t version = 9) {
    return Packet(Frame::MemberRemoved).U32(id).U8(why).U32(version);
}
Packet Standby(std::uint32_t id) { return Packet(Frame::Standby).Raw(kInstance).U32(id); }
// A vote of machine `id`, in the first epoch, for machine `candidate`.
Packet Follow(std::uint32_t id, std::uint32_t candidate) {
    return Packet(Frame::Follow).Raw(kInstance).U32(id).U32(1).U32(candidate);
}
// The view: the host 1 first, then the machine told it is 2, then one more.
Packet& View(Packet& p) {
    p.U32(1).U32(4).U8(3);
    p.U32(1).U32(0x0A000001).U16(4000).U8(1).Name("H");
    p.U32(2).U32(0x0A000003).U16(4000).U8(0).Name("");
    p.U32(3).U32(0x0A000002).U16(4000).U8(1).Name("M");
    return p;
}
// After a handover to machine 2: it first, then the two others.
Packet& NewView(Packet& p) {
    p.U32(2).U32(5).U8(3);
    p.U32(2).U32(0x0A000004).U16(4000).U8(1).Name("N");
    p.U32(3).U32(0x0A000002).U16(4000).U8(1).Name("M");
    p.U32(4).U32(0x0A000003).U16(4000).U8(1).Name("O");
    return p;
}

}  // namespace

// Seeds of the transport's fuzz target: a set-up byte (0 to the host, 1 to the next in line as
// the machines vote, 2 to a host whose thread stalls), the stall's byte, then the packets.
MKDATA_GENERATOR(corpus_transport) {
    const auto dir = paths.corpus / "transport";
    auto seed = [](unsigned setup, unsigned stall, const std::vector<Packet>& packets) {
        std::string s = Seed(setup, packets);
        s.insert(s.begin() + 1, static_cast<char>(stall));
        return s;
    };
    bool ok = true;
    ok = mkdata::WriteFile(dir / "host_hears_lies.bin",
                           seed(0, 0, {ToHost(50, {2}, "x"), MemberRemoved(2), Taken(2, 99),
                                       Packet(Frame::Seen).U32(77)})) && ok;
    ok = mkdata::WriteFile(dir / "next_in_line_hears_a_vote.bin",
                           seed(1, 0, {Follow(4, 2), Packet(Frame::FollowPromise),
                                       Packet(Frame::FollowJoined).U8(0).Name("").U8(0)})) && ok;
    ok = mkdata::WriteFile(dir / "host_stalls_a_little.bin",
                           seed(2, 40, {ToHost(60, {2}, "y"), Packet(Frame::Alive)})) && ok;
    ok = mkdata::WriteFile(dir / "host_stalls_long.bin",
                           seed(2, 200, {ToHost(61, {3}, "z"), Taken(3, 1)})) && ok;
    return ok;
}

MKDATA_GENERATOR(corpus_membership) {
    const auto dir = paths.corpus / "membership";
    bool ok = true;
    auto put = [&](const char* name, unsigned setup, const std::vector<Packet>& packets) {
        ok = mkdata::WriteFile(dir / name, Seed(setup, packets)) && ok;
    };
    // A member to the host: what it may say, and what only the host may.
    put("member_talks.bin", 0,
        {ToHost(100, {1}, "hello"), ToHost(101, {2, 3}, "all"), Taken(1, 1), Packet(Frame::Alive)});
    put("member_player_again.bin", 0,
        {Packet(Frame::PlayerDestroyed), Packet(Frame::PlayerCreated).Name("again"),
         ToHost(102, {1}, "x")});
    put("member_says_another_is_out.bin", 0, {MemberRemoved(2), ToHost(103, {1}, "after")});
    put("member_plays_host.bin", 0,
        {Packet(Frame::SessionState).U8(0),
         Packet(Frame::MemberAdded).U32(9).U32(0x0A000009).U16(4000).U32(7),
         Packet(Frame::Followed).U32(2).U32(3), Packet(Frame::Seen).U32(99)});
    put("member_sends_to_nobody.bin", 0, {ToHost(104, {99}, "who"), ToHost(105, {4}, "self")});
    put("member_takes_too_much.bin", 0, {Taken(1, 0xFFFFFF), Taken(77, 1)});
    put("member_out_of_order.bin", 0, {ToHost(9, {1}, "b"), ToHost(3, {1}, "a")});
    // Strangers: what a first packet may ask.
    put("stranger_to_member_stands_by.bin", 1, {Standby(4), Packet(Frame::Alive)});
    put("stranger_to_member_follows.bin", 1, {Follow(4, 2)});
    put("stranger_to_member_joins.bin", 1, {Packet(Frame::JoinRequest).Raw(kApp).Raw(kInstance)});
    put("stranger_to_host_enumerates.bin", 2, {Packet(Frame::EnumRequest).Raw(kApp)});
    put("stranger_to_host_joins.bin", 2,
        {Packet(Frame::JoinRequest).Raw(kApp).Raw(kInstance),
         Packet(Frame::PlayerCreated).Name("S"), ToHost(1, {1}, "s")});
    put("stranger_to_host_follows.bin", 2, {Follow(3, 1)});
    // The host to a member: its word on the others.
    put("host_adds_and_removes.bin", 3,
        {Packet(Frame::MemberAdded).U32(5).U32(0x0A000005).U16(4000).U32(5),
         Packet(Frame::PlayerCreated).U32(5).Name("New"), FromHost(5, 1, "from five"),
         MemberRemoved(5, 3, 6), MemberRemoved(3, 1, 7)});
    put("host_credits_and_resumes.bin", 3,
        {Packet(Frame::Credit).U8(1).U32(1).U32(7), Packet(Frame::Resume).U32(3).U32(5).U32(2),
         Packet(Frame::SessionState).U8(0)});
    put("host_cuts_this_machine.bin", 3, {MemberRemoved(2, 2)});
    // The answer to a join.
    {
        Packet accept(Frame::JoinAccept);
        accept.U32(2).U8(1).U32(0x2044).U8(8).Name("Session").U32(1).U32(3);
        put("join_accepted.bin", 4, {View(accept), FromHost(1, 1, "welcome")});
    }
    put("join_refused.bin", 4, {Packet(Frame::JoinRefuse).U8(2)});
    {
        Packet wrong(Frame::FollowAccept);
        wrong.U32(2).U32(4);
        put("join_answered_with_a_follow.bin", 4, {View(wrong)});
    }
    // A member's standby link to the one before it in line.
    put("standby_follows.bin", 5, {Packet(Frame::Alive), Follow(4, 3)});
    put("standby_carries_data.bin", 5, {ToHost(1, {2}, "not here")});
    // The machine voted for, to a voter: holding it, asking and letting go, taking it in.
    {
        Packet accept(Frame::FollowAccept);
        accept.U32(2).U32(3);
        put("vote_asked_and_taken_in.bin", 6,
            {Packet(Frame::FollowHold), Packet(Frame::FollowAsk), NewView(accept),
             FromHost(4, 1, "after")});
    }
    put("vote_let_go.bin", 6,
        {Packet(Frame::FollowHold), Packet(Frame::FollowAsk), Packet(Frame::FollowRelease)});
    put("vote_sent_elsewhere.bin", 6, {Packet(Frame::FollowRefuse).U8(6).U32(3)});
    {
        Packet early(Frame::FollowAccept);
        early.U32(7).U32(3);
        put("vote_taken_in_a_wrong_epoch.bin", 6, {NewView(early)});
    }
    // A voter to the machine it votes for: its vote, its promise, what it had of each sender's.
    put("follower_votes_and_promises.bin", 7,
        {Follow(4, 2), Packet(Frame::FollowPromise), Packet(Frame::FollowPromise)});
    put("follower_claims.bin", 7,
        {Packet(Frame::FollowJoined).U8(1).Name("F").U8(2).U32(3).U32(0xFFFFFF).U32(2).U32(1).U32(9).U32(9),
         Packet(Frame::Resumed).U32(3).U32(1), Packet(Frame::Seen).U32(4)});
    put("follower_resumes_unasked.bin", 7,
        {Packet(Frame::Resumed).U32(2).U32(5), ToHost(7, {3}, "early")});
    return ok;
}
