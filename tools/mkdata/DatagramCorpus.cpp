// Seed inputs of the datagram screen's fuzz target: connection attempts as an ENet machine
// sends them, with and without a good checksum and a token, from one socket and from several at
// once, an answer to the endpoint's own attempt, and datagrams of no attempt. Each seed is a
// set-up byte (bit 0: the endpoint first tries a link to socket 0), then datagrams, each a u16
// (its length in bits 0-11, the socket in 12-13, bit 14: make its checksum right, bit 15: add
// the socket's last token) and its bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "Generator.h"

namespace {

constexpr unsigned kFromSocket = 1u << 12;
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
        const unsigned word = (static_cast<unsigned>(g.bytes.size()) & 0x0FFF) | g.flags;
        out += static_cast<char>(word & 0xFF);
        out += static_cast<char>(word >> 8);
        out += g.bytes;
    }
    return out;
}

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
