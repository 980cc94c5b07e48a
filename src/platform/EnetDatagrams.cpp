/*
 * Sorts raw datagrams by their first bytes and length, checks their checksums, and builds the
 * answers and the repeated attempt of the token handshake. Read runs first: the offsets it finds
 * for an attempt feed AttemptChecksumHolds, and its connect id pointer feeds the two answer
 * writers. The joining side passes a token answer to WriteAttemptWithToken, whose result Read on
 * the host recognises as an attempt with a token. No state is kept between calls; everything comes
 * from the bytes, the peer and the host passed in.
 */
#include "platform/EnetDatagrams.h"

#include <cstring>

// The connect command written here and the peer fields read here are those of this version.
#if ENET_VERSION != ENET_VERSION_CREATE(1, 3, 17)
#error "EnetDatagrams.cpp works on the internals of ENet 1.3.17: build against that version"
#endif

namespace plat::enetwire {

Datagram Read(const std::uint8_t* d, std::size_t n) {
    Datagram g;
    if (n < 2) return g;
    // The magics are tested before the peer id, because 0x0FFE would otherwise decode as peer 4094
    // and pass for a datagram on a link.
    if (n == kTokenAnswerSize && std::memcmp(d, kTokenMagic, 4) == 0) {
        g.kind = Datagram::Kind::TokenAnswer;
        return g;
    }
    if (n == kFullAnswerSize && std::memcmp(d, kFullMagic, 4) == 0) {
        g.kind = Datagram::Kind::FullAnswer;
        return g;
    }
    g.word = (std::uint32_t{d[0]} << 8) | d[1];
    g.peerId = g.word &
               ~std::uint32_t{ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK};
    if (g.peerId != ENET_PROTOCOL_MAXIMUM_PEER_ID) {
        g.kind = Datagram::Kind::OnLink;
        return g;
    }
    g.kind = Datagram::Kind::Other;
    // Two bytes of flags and peer id, two more of sent time if flagged, then four of checksum: the
    // command starts at 8 or 6.
    g.header = (g.word & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME ? 4 : 2) + 4;
    g.bare = g.header + sizeof(ENetProtocolConnect);
    // The length tests come before d[g.header] is read, so a short datagram is never read past its
    // end. Returning here leaves the kind at Other.
    if ((g.word & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) || n < g.bare ||
        (n != g.bare && n != g.bare + kTokenTrailerSize) ||
        (d[g.header] & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_CONNECT)
        return g;
    g.withToken = n != g.bare;
    if (g.withToken && std::memcmp(d + g.bare, kTokenMagic, 4) != 0) return g;
    g.kind = Datagram::Kind::Attempt;
    g.connectIdAt = d + g.header + offsetof(ENetProtocolConnect, connectID);
    // Copied in wire order without a swap, as ENet keeps connectID, so it compares directly with a
    // peer's.
    std::memcpy(&g.connectId, g.connectIdAt, 4);
    // The token travels lowest byte first, the order WriteTokenAnswer uses.
    if (g.withToken)
        for (int i = 0; i < 8; ++i) g.token |= std::uint64_t{d[g.bare + 4 + i]} << (8 * i);
    return g;
}

// Hashes three pieces, with a zero standing in for the checksum field, so the datagram itself is
// not altered. `header` must come from Read, and `n` must leave out any token trailer, which the
// sum does not cover.
bool AttemptChecksumHolds(const std::uint8_t* d, std::size_t n, std::size_t header) {
    enet_uint32 said;
    std::memcpy(&said, d + header - 4, 4);
    const enet_uint32 zero = 0;
    ENetBuffer parts[3];
    parts[0].data = const_cast<std::uint8_t*>(d);
    parts[0].dataLength = header - 4;
    parts[1].data = const_cast<enet_uint32*>(&zero);
    parts[1].dataLength = 4;
    parts[2].data = const_cast<std::uint8_t*>(d + header);
    parts[2].dataLength = n - header;
    return enet_crc32(parts, 3) == said;
}

bool Genuine(const ENetPeer& peer, const ENetAddress& from, std::uint32_t word,
             const std::uint8_t* d, std::size_t n) {
    if (peer.state == ENET_PEER_STATE_DISCONNECTED || peer.state == ENET_PEER_STATE_ZOMBIE)
        return false;
    if (from.host != peer.address.host || from.port != peer.address.port) return false;
    const std::uint32_t session = (word & ENET_PROTOCOL_HEADER_SESSION_MASK) >>
                                  ENET_PROTOCOL_HEADER_SESSION_SHIFT;
    // Until the other side's peer id is known, outgoingPeerID holds the maximum and the session
    // bits are not compared.
    if (peer.outgoingPeerID < ENET_PROTOCOL_MAXIMUM_PEER_ID && session != peer.incomingSessionID)
        return false;
    const std::size_t at = word & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME ? 4 : 2;
    // The length test also keeps n - at - 4 below from wrapping around.
    if ((word & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) || n < at + 4) return false;
    // The checksum is taken with the link's connect id in its own place.
    enet_uint32 said;
    std::memcpy(&said, d + at, 4);
    const enet_uint32 seed = peer.connectID;
    ENetBuffer parts[3];
    parts[0].data = const_cast<std::uint8_t*>(d);
    parts[0].dataLength = at;
    parts[1].data = const_cast<enet_uint32*>(&seed);
    parts[1].dataLength = 4;
    parts[2].data = const_cast<std::uint8_t*>(d + at + 4);
    parts[2].dataLength = n - at - 4;
    return enet_crc32(parts, 3) == said;
}

// Magic at 0, connect id at 4, token at 8. The id is copied as raw bytes, so the joiner can match
// it to its own peer.
void WriteTokenAnswer(const std::uint8_t* connectId, std::uint64_t token,
                      std::uint8_t (&out)[kTokenAnswerSize]) {
    std::memcpy(out, kTokenMagic, 4);
    std::memcpy(out + 4, connectId, 4);
    for (int i = 0; i < 8; ++i) out[8 + i] = static_cast<std::uint8_t>(token >> (8 * i));
}

void WriteFullAnswer(const std::uint8_t* connectId, std::uint8_t (&out)[kFullAnswerSize]) {
    std::memcpy(out, kFullMagic, 4);
    std::memcpy(out + 4, connectId, 4);
}

std::size_t WriteAttemptWithToken(const ENetHost& host, const ENetPeer& peer,
                                  const std::uint8_t* answer, std::uint32_t sentTime,
                                  std::uint8_t (&out)[kAttemptWithTokenSize]) {
    // Maximum peer id plus the sent-time flag makes 0x8FFF, which Read takes as coming from
    // outside a link with its command at offset 8.
    const std::uint32_t word = std::uint32_t{ENET_PROTOCOL_MAXIMUM_PEER_ID} |
                               std::uint32_t{ENET_PROTOCOL_HEADER_FLAG_SENT_TIME};
    out[0] = static_cast<std::uint8_t>(word >> 8);
    out[1] = static_cast<std::uint8_t>(word);
    // Only the low 16 bits of the time fit in the header.
    out[2] = static_cast<std::uint8_t>(sentTime >> 8);
    out[3] = static_cast<std::uint8_t>(sentTime);
    ENetProtocolConnect c{};
    c.header.command = std::uint8_t{ENET_PROTOCOL_COMMAND_CONNECT} |
                       std::uint8_t{ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE};
    c.header.channelID = 0xFF;
    c.header.reliableSequenceNumber = ENET_HOST_TO_NET_16(1);
    // Our incoming id goes out as the outgoing one: it is the number the other side must put on
    // what it sends us.
    c.outgoingPeerID = ENET_HOST_TO_NET_16(peer.incomingPeerID);
    c.incomingSessionID = peer.incomingSessionID;
    c.outgoingSessionID = peer.outgoingSessionID;
    c.mtu = ENET_HOST_TO_NET_32(peer.mtu);
    c.windowSize = ENET_HOST_TO_NET_32(peer.windowSize);
    c.channelCount = ENET_HOST_TO_NET_32(static_cast<enet_uint32>(peer.channelCount));
    c.incomingBandwidth = ENET_HOST_TO_NET_32(host.incomingBandwidth);
    c.outgoingBandwidth = ENET_HOST_TO_NET_32(host.outgoingBandwidth);
    c.packetThrottleInterval = ENET_HOST_TO_NET_32(peer.packetThrottleInterval);
    c.packetThrottleAcceleration = ENET_HOST_TO_NET_32(peer.packetThrottleAcceleration);
    c.packetThrottleDeceleration = ENET_HOST_TO_NET_32(peer.packetThrottleDeceleration);
    // Not swapped, unlike the fields above, since both sides treat the id as opaque bytes.
    c.connectID = peer.connectID;
    c.data = 0;  // what the links give ENet's connect
    std::memcpy(out + 8, &c, sizeof c);
    std::memcpy(out + 8 + sizeof c, kTokenMagic, 4);
    // Skips the answer's magic and connect id and copies the token's eight bytes as they came.
    std::memcpy(out + 12 + sizeof c, answer + 8, 8);
    // The checksum covers the attempt as ENet reads it, without the token.
    std::memset(out + 4, 0, 4);
    ENetBuffer buffer;
    buffer.data = out;
    buffer.dataLength = 8 + sizeof c;
    // The checksum field must already be zero here, since the sum is taken over it and written
    // into it afterwards.
    const enet_uint32 sum = enet_crc32(&buffer, 1);
    std::memcpy(out + 4, &sum, 4);
    return sizeof out;
}

}  // namespace plat::enetwire
