// What the links read and write of ENet's datagrams before ENet does: a connection attempt and
// its token, the token's answer, ENet's own attempt written again with the token, and whether a
// datagram on a link is whole and of that link. Written for ENet 1.3.17.
#pragma once

#include <enet/enet.h>

#include <cstddef>
#include <cstdint>

namespace plat::enetwire {

// An attempt without a token is answered with this: a datagram no ENet side reads (its peer id
// is past any host's peers), the magic, the attempt's connect id and the token. The attempt then
// comes again with the magic and the token after it.
constexpr std::uint8_t kTokenMagic[4] = {0x0F, 0xFE, 'L', 'k'};
constexpr std::size_t kTokenAnswerSize = 4 + 4 + 8;
constexpr std::size_t kTokenTrailerSize = 4 + 8;
// An attempt with a good token that finds no room among the strangers is answered with this, at
// most as often as a token: its magic and the attempt's connect id. The joiner then knows that a
// host is there and what keeps it out.
constexpr std::uint8_t kFullMagic[4] = {0x0F, 0xFE, 'L', 'f'};
constexpr std::size_t kFullAnswerSize = 4 + 4;

struct Datagram {
    enum class Kind : std::uint8_t {
        Short,        // too short to be anything
        TokenAnswer,  // the answer to an attempt of ours
        FullAnswer,   // the host had no room for an attempt of ours
        OnLink,       // addressed to a peer
        Attempt,      // a connection attempt, with or without its token
        Other,        // from outside a link, and no well-formed attempt
    };
    Kind kind = Kind::Short;
    std::uint32_t word = 0;    // the header's first 16 bits
    std::uint32_t peerId = 0;  // OnLink
    std::size_t header = 0;    // Attempt: where its command starts
    std::size_t bare = 0;      // Attempt: its size without a token
    bool withToken = false;    // Attempt: a token follows, after the magic
    std::uint32_t connectId = 0;
    const std::uint8_t* connectIdAt = nullptr;
    std::uint64_t token = 0;
};

Datagram Read(const std::uint8_t* d, std::size_t n);

// Whether an attempt's checksum holds; it is taken with zero in its own place, as ENet does.
bool AttemptChecksumHolds(const std::uint8_t* d, std::size_t n, std::size_t header);

// A datagram on `peer`'s link from `from`, of its session, and whole: the other side speaking,
// as far as anyone can tell. ENet checks the same before it reads one.
bool Genuine(const ENetPeer& peer, const ENetAddress& from, std::uint32_t word,
             const std::uint8_t* d, std::size_t n);

void WriteTokenAnswer(const std::uint8_t* connectId, std::uint64_t token,
                      std::uint8_t (&out)[kTokenAnswerSize]);
void WriteFullAnswer(const std::uint8_t* connectId, std::uint8_t (&out)[kFullAnswerSize]);

// The attempt of `peer` (ours, connecting) as ENet wrote it, with the token of `answer` after it,
// at `sentTime`: ENet's own lies in its queue out of reach. Its size, written into `out`.
constexpr std::size_t kAttemptWithTokenSize = 4 + 4 + sizeof(ENetProtocolConnect) +
                                              kTokenTrailerSize;
std::size_t WriteAttemptWithToken(const ENetHost& host, const ENetPeer& peer,
                                  const std::uint8_t* answer, std::uint32_t sentTime,
                                  std::uint8_t (&out)[kAttemptWithTokenSize]);

}  // namespace plat::enetwire
