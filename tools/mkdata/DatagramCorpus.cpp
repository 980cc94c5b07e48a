// Seed inputs of the datagram screen's fuzz target: connection attempts as an ENet machine
// sends them, with and without a good checksum and a token, from one socket and from several at
// once, an answer to the endpoint's own attempt, datagrams of no attempt, and strangers from two
// addresses that fill the room, are pushed out, let go and marked. Each seed is a set-up byte
// (bit 0: the endpoint first tries a link to socket 0), then datagrams, each a u16 (its length in
// bits 0-10, the source in 11-13; from a socket 0-3, bit 14: make its checksum right, bit 15: add
// the socket's last token) and its bytes; from an endpoint 4-7 the bytes say what it does (0:
// connect, 1: close, 2 and a byte: wait that many milliseconds).
#include <cstdint>
#include <string>
#include <vector>

#include "Generator.h"

namespace {

constexpr unsigned kFromSocket = 1u << 11;
constexpr unsigned kLengthMask = 0x07FF;
constexpr unsigned kRightSum = 1u << 14;
constexpr unsigned kWithToken = 1u << 15;

struct Datagram {
    unsigned flags;
    std::string bytes;
};

// An ENet connection attempt: the header word (no peer yet, with a send time), the send time,
// the checksum, then the connect command of 48 bytes in network order.
std::string Attempt(std::uint32_t connectId, unsigned outgoingPeer = 0) {
    std::string d;
    auto u8 = [&d](unsigned v) { d += static_cast<char>(v & 0xFF); };
    auto u16 = [&](unsigned v) {
        u8(v >> 8);
        u8(v);
    };
    auto u32 = [&](std::uint32_t v) {
        u16(v >> 16);
        u16(v & 0xFFFF);
    };
    u16(0x8FFF);
    u16(0x1234);
    u32(0);
    u8(0x82);  // connect, to be acknowledged
    u8(0xFF);
    u16(1);
    u16(outgoingPeer);
    u8(0);
    u8(0);
    u32(1392);   // mtu
    u32(32768);  // window
    u32(2);      // channels
    u32(0);
    u32(0);
    u32(5000);  // throttle interval, acceleration, deceleration
    u32(2);
    u32(2);
    // The connect id and the data are read as they lie.
    for (int i = 0; i < 4; ++i) u8(connectId >> (8 * i));
    u32(0);
    return d;
}

std::string Seed(unsigned setup, const std::vector<Datagram>& datagrams) {
    std::string out(1, static_cast<char>(setup));
    for (const Datagram& g : datagrams) {
        const unsigned word = (static_cast<unsigned>(g.bytes.size()) & kLengthMask) | g.flags;
        out += static_cast<char>(word & 0xFF);
        out += static_cast<char>(word >> 8);
        out += g.bytes;
    }
    return out;
}

// What endpoint 0-3 (source 4-7) does.
Datagram Connects(unsigned endpoint) {
    return {(4 + endpoint) * kFromSocket, std::string(1, '\0')};
}
Datagram Closes(unsigned endpoint) { return {(4 + endpoint) * kFromSocket, std::string(1, '\1')}; }
Datagram Waits(unsigned ms) { return {4 * kFromSocket, std::string{'\2', static_cast<char>(ms)}}; }

}  // namespace

MKDATA_GENERATOR(corpus_datagram) {
    const auto dir = paths.corpus / "datagram";
    bool ok = true;
    auto put = [&](const char* name, unsigned setup, const std::vector<Datagram>& datagrams) {
        ok = mkdata::WriteFile(dir / name, Seed(setup, datagrams)) && ok;
    };
    put("attempt_without_token.bin", 0, {{kRightSum, Attempt(7)}});
    put("attempt_with_a_wrong_checksum.bin", 0, {{0, Attempt(7)}});
    put("attempt_then_its_token.bin", 0,
        {{kRightSum, Attempt(7)}, {kRightSum | kWithToken, Attempt(7)}});
    put("attempt_again_with_its_token_twice.bin", 0,
        {{kRightSum, Attempt(9)},
         {kRightSum | kWithToken, Attempt(9)},
         {kRightSum | kWithToken, Attempt(9)}});
    // Strangers from four ports at once, more than their room, each with its token.
    std::vector<Datagram> crowd;
    for (unsigned round = 0; round < 3; ++round)
        for (unsigned s = 0; s < 4; ++s) {
            crowd.push_back({kRightSum | s * kFromSocket, Attempt(100 + 4 * round + s)});
            crowd.push_back(
                {kRightSum | kWithToken | s * kFromSocket, Attempt(100 + 4 * round + s)});
        }
    put("strangers_from_four_ports.bin", 0, crowd);
    // Honest strangers from both addresses, more than the room and than one address's share;
    // then, once their time is up, newcomers push them out.
    put("strangers_past_both_limits.bin", 0,
        {Connects(0), Connects(1), Connects(2), Connects(3), Waits(16), Connects(0), Connects(2),
         Waits(16), Connects(1)});
    // The second address's strangers are let go twice, which marks it; with the room full, a
    // newcomer of the first address pushes out one of the second's.
    put("a_marked_address_gives_way.bin", 0,
        {Connects(2), Connects(3), Closes(2), Closes(3), Connects(2), Closes(2), Connects(2),
         Connects(3), Connects(0), Connects(1)});
    // Raw attempts with their tokens from both addresses, with strangers beside them.
    std::vector<Datagram> mixed = {Connects(0), Connects(2)};
    for (unsigned s = 0; s < 4; ++s) {
        mixed.push_back({kRightSum | s * kFromSocket, Attempt(200 + s)});
        mixed.push_back({kRightSum | kWithToken | s * kFromSocket, Attempt(200 + s)});
    }
    mixed.push_back(Waits(10));
    mixed.push_back(Connects(3));
    put("raw_attempts_and_strangers.bin", 0, mixed);
    put("answer_to_the_endpoints_attempt.bin", 1, {{0, std::string("tokenabc", 8)}});
    put("token_alone.bin", 0,
        {{0, std::string("\x0F\xFE"
                         "Lk"
                         "abcdefghijkl",
                         16)}});
    put("datagram_on_a_link.bin", 0,
        {{0, std::string("\x80\x00\x12\x34\0\0\0\0\x01\xFF\0\x01", 12)},
         {kRightSum, std::string("\x00\x00\0\0\0\0\x05", 7)}});
    put("short_and_compressed.bin", 0,
        {{0, std::string("\x8F", 1)}, {kRightSum, std::string("\xCF\xFF\0\0\0\0\0\0", 8)}});
    return ok;
}
