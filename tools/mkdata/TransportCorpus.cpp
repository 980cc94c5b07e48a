// Seed inputs of the session transport's fuzz target: for each state of the machine and each
// kind of sender, the packets that state takes and a few it must refuse. Each seed is a set-up
// byte (bits 0-2 the state: host, joining, joined without a player, joined with one, asking for
// the sessions; bits 3-4 the sender: host, member, stranger; bit 5 the sender has a player),
// then packets, each a u16 length and its bytes. "session-instance" and "application-id::"
// stand for the session's and the application's ids.
#include <cstdint>
#include <string>
#include <vector>

#include "Generator.h"
#include "platform/NetWire.h"

namespace {

using plat::Frame;

constexpr char kInstance[] = "session-instance";
constexpr char kApp[] = "application-id::";

constexpr unsigned kHost = 0, kJoining = 1, kJoinedNoPlayer = 2, kJoined = 3, kAsking = 4;
constexpr unsigned kFromHost = 0, kFromMember = 8, kFromStranger = 16, kWithPlayer = 32;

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

Packet Data(const std::string& text) { return Packet(Frame::Data).Raw(text); }
Packet Player(const std::string& name) { return Packet(Frame::PlayerCreated).Name(name); }
Packet PlayerGone() { return Packet(Frame::PlayerDestroyed); }
Packet MemberAdded(std::uint32_t id, std::uint16_t port) {
    return Packet(Frame::MemberAdded).U32(id).U32(0x7F000001).U16(port);
}
Packet SessionState(unsigned open) { return Packet(Frame::SessionState).U8(open); }
Packet MemberRemoved(std::uint32_t id, plat::Removal why = plat::Removal::Unheard) {
    return Packet(Frame::MemberRemoved).U32(id).U8(static_cast<unsigned>(why));
}
Packet CutOff(std::uint32_t id) { return Packet(Frame::CutOff).Raw(kInstance).U32(id); }
Packet Hello(std::uint32_t id, bool player) {
    return Packet(Frame::Hello).Raw(kInstance).U32(id).U8(player ? 1 : 0).Name(player ? "Z" : "");
}
// The host's answer to a join: the machine is id 2, the host 1, then the listed members.
Packet JoinAccept(unsigned maxMachines, const std::vector<std::uint32_t>& members) {
    Packet p(Frame::JoinAccept);
    p.U32(2).U32(1).U8(1).U32(0x2044).U8(maxMachines).U32(9).Name("Session").U8(1).Name("Host");
    p.U8(static_cast<unsigned>(members.size()));
    for (std::uint32_t id : members) p.U32(id).U32(0x7F000001).U16(40000 + id);
    return p;
}

}  // namespace

MKDATA_GENERATOR(corpus_transport) {
    const auto dir = paths.corpus / "transport";
    bool ok = true;
    auto put = [&](const char* name, unsigned setup, const std::vector<Packet>& packets) {
        ok = mkdata::WriteFile(dir / name, Seed(setup, packets)) && ok;
    };
    // To a host.
    put("host_member_talks.bin", kHost | kFromMember | kWithPlayer,
        {Data("hello"), PlayerGone(), Player("again"), Data("x")});
    put("host_member_gets_a_player.bin", kHost | kFromMember, {Player("A"), Data("hi")});
    put("host_member_plays_host.bin", kHost | kFromMember | kWithPlayer,
        {MemberAdded(7, 40007), SessionState(0)});
    put("host_stranger_enumerates.bin", kHost | kFromStranger,
        {Packet(Frame::EnumRequest).Raw(kApp)});
    put("host_stranger_joins.bin", kHost | kFromStranger,
        {Packet(Frame::JoinRequest).Raw(kApp).Raw(kInstance), Player("S"), Data("s")});
    put("host_stranger_greets.bin", kHost | kFromStranger, {Hello(9, true), Data("z")});
    // To a machine whose join is at the host.
    put("joining_accepted.bin", kJoining | kFromHost, {JoinAccept(8, {})});
    put("joining_accepted_with_members.bin", kJoining | kFromHost, {JoinAccept(8, {3, 4})});
    put("joining_accept_too_full.bin", kJoining | kFromHost, {JoinAccept(2, {3})});
    put("joining_refused.bin", kJoining | kFromHost, {Packet(Frame::JoinRefuse).U8(2)});
    put("joining_greeted.bin", kJoining | kFromMember | kWithPlayer,
        {Packet(Frame::HelloAck).U8(1).Name("M")});
    // A greeting refused after the host's answer: the join fails and leaves no player news.
    put("joining_refused_after_the_hosts_answer.bin", kJoining | kFromMember,
        {Packet(Frame::HelloAck).U8(1).U8(9)});
    // To a machine in the session.
    put("joined_host_talks.bin", kJoinedNoPlayer | kFromHost | kWithPlayer,
        {MemberAdded(5, 40005), SessionState(0), Data("d"), PlayerGone()});
    put("joined_host_repeats_a_member.bin", kJoined | kFromHost | kWithPlayer,
        {Data("d"), SessionState(1), MemberAdded(3, 40003)});
    put("joined_member_gets_a_player.bin", kJoined | kFromMember, {Player("M2"), Data("m")});
    put("joined_member_plays_host.bin", kJoined | kFromMember | kWithPlayer,
        {SessionState(1), MemberAdded(6, 40006)});
    put("joined_stranger_greets.bin", kJoined | kFromStranger, {Hello(5, false), Data("q")});
    put("joined_stranger_joins.bin", kJoinedNoPlayer | kFromStranger,
        {Packet(Frame::JoinRequest).Raw(kApp).Raw(kInstance)});
    // Removals: the host's word, members' reports of another machine, of the host, of
    // themselves, of nobody known, and a member's word at a joiner, which only the host may say.
    put("host_member_cuts_another.bin", kHost | kFromMember | kWithPlayer,
        {MemberRemoved(3), Data("after")});
    put("host_member_reports_one_stuck.bin", kHost | kFromMember | kWithPlayer,
        {MemberRemoved(3, plat::Removal::Stuck), Data("after")});
    put("host_member_cuts_the_host.bin", kHost | kFromMember | kWithPlayer, {MemberRemoved(1)});
    put("host_member_says_it_leaves.bin", kHost | kFromMember | kWithPlayer, {MemberRemoved(2)});
    put("host_member_cuts_nobody.bin", kHost | kFromMember, {MemberRemoved(99), MemberRemoved(0)});
    put("joined_host_cuts_a_member.bin", kJoined | kFromHost | kWithPlayer, {MemberRemoved(3)});
    put("joined_host_cuts_this_machine.bin", kJoined | kFromHost, {MemberRemoved(2)});
    put("joined_member_cuts_this_machine.bin", kJoined | kFromMember, {MemberRemoved(2)});
    put("joined_member_cuts_the_host.bin", kJoined | kFromMember | kWithPlayer,
        {MemberRemoved(1), Data("after")});
    // A probe is counted as data: the receiver says it took it.
    put("joined_member_probes.bin", kJoined | kFromMember | kWithPlayer,
        {Packet(Frame::Probe), Data("after")});
    // What a receiver took of the data sent to it: nothing yet, then more than it was sent.
    put("joined_member_says_taken.bin", kJoined | kFromMember | kWithPlayer,
        {Packet(Frame::Taken).U32(0), Packet(Frame::Taken).U32(5), Data("after")});
    // A notice that this machine is out: from an address of no member of its session, from the
    // host's (taken), from a member's (only the host may say so), naming another machine.
    put("joined_stranger_cuts_this_machine.bin", kJoined | kFromStranger, {CutOff(2)});
    put("joined_host_notice_cuts_this_machine.bin", kJoined | kFromHost, {CutOff(2)});
    put("joined_member_notice_cuts_this_machine.bin", kJoined | kFromMember | kWithPlayer,
        {CutOff(2), Data("after")});
    put("joined_host_notice_names_another.bin", kJoined | kFromHost | kWithPlayer, {CutOff(3)});
    put("host_member_notice_cuts_the_host.bin", kHost | kFromMember | kWithPlayer, {CutOff(1)});
    // The answers to a machine asking for the sessions.
    const auto reply = [](unsigned maxMachines, unsigned machines, unsigned open) {
        return Packet(Frame::EnumReply)
            .Raw(kInstance)
            .U32(0x2044)
            .U8(maxMachines)
            .U8(machines)
            .U8(open)
            .Name("A session");
    };
    put("asking_open_session.bin", kAsking, {reply(8, 2, 1)});
    put("asking_full_session.bin", kAsking, {reply(4, 4, 1)});
    put("asking_closed_session.bin", kAsking, {reply(8, 1, 0), reply(8, 1, 1)});
    put("asking_long_name.bin", kAsking,
        {Packet(Frame::EnumReply)
             .Raw(kInstance)
             .U32(0)
             .U8(8)
             .U8(1)
             .U8(1)
             .U8(255)
             .Raw(std::string(255, 'n'))});
    return ok;
}
