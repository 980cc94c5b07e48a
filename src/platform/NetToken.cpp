/*
 * Makes and checks tokens under one key, with no table of those handed out. Make and Check both go
 * through Of, which lays out the attempt and the full time in a fixed byte order and runs
 * SipHash24 over them. Check rebuilds that full time from the token's low 16 bits and the current
 * time, so both calls need the same key and the same clock.
 */
#include "platform/NetToken.h"

#include <random>

namespace plat {

namespace {

// `b` must stay within 1 to 63: with 0 the right shift would be by 64, which is undefined.
std::uint64_t Rotl(std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

void Round(std::uint64_t& v0, std::uint64_t& v1, std::uint64_t& v2, std::uint64_t& v3) {
    v0 += v1;
    v1 = Rotl(v1, 13);
    v1 ^= v0;
    v0 = Rotl(v0, 32);
    v2 += v3;
    v3 = Rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = Rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = Rotl(v1, 17);
    v1 ^= v2;
    v2 = Rotl(v2, 32);
}

std::uint64_t RandomWord() {
    std::random_device rd;
    return (std::uint64_t{rd()} << 32) ^ rd();
}

}  // namespace

std::uint64_t SipHash24(std::uint64_t k0, std::uint64_t k1, const std::uint8_t* data,
                        std::size_t size) {
    std::uint64_t v0 = 0x736f6d6570736575ull ^ k0, v1 = 0x646f72616e646f6dull ^ k1,
                  v2 = 0x6c7967656e657261ull ^ k0, v3 = 0x7465646279746573ull ^ k1;
    const std::size_t whole = size - size % 8;
    for (std::size_t i = 0; i < whole; i += 8) {
        std::uint64_t m = 0;
        for (int b = 0; b < 8; ++b) m |= std::uint64_t{data[i + b]} << (8 * b);
        v3 ^= m;
        Round(v0, v1, v2, v3);
        Round(v0, v1, v2, v3);
        v0 ^= m;
    }
    // The closing block holds the size's low byte on top and the 0 to 7 leftover bytes below. For
    // Of's 14 bytes, bytes 8 to 13 fill bits 0 to 47 and the 14 sits in bits 56 to 63.
    std::uint64_t last = std::uint64_t{size & 0xFF} << 56;
    for (std::size_t i = whole; i < size; ++i) last |= std::uint64_t{data[i]} << (8 * (i - whole));
    v3 ^= last;
    Round(v0, v1, v2, v3);
    Round(v0, v1, v2, v3);
    v0 ^= last;
    v2 ^= 0xFF;
    for (int i = 0; i < 4; ++i) Round(v0, v1, v2, v3);
    return v0 ^ v1 ^ v2 ^ v3;
}

NetTokens::NetTokens() : k0_(RandomWord()), k1_(RandomWord()) {}

std::uint64_t NetTokens::Of(std::uint32_t host, std::uint16_t port, std::uint32_t attempt,
                            std::uint32_t madeMs) const {
    // The time whole, so a token whose 16 bits of time come round again (a minute on) is not
    // taken for a new one.
    std::uint8_t m[14];
    for (int i = 0; i < 4; ++i) {
        m[i] = static_cast<std::uint8_t>(host >> (8 * i));
        m[6 + i] = static_cast<std::uint8_t>(attempt >> (8 * i));
        m[10 + i] = static_cast<std::uint8_t>(madeMs >> (8 * i));
    }
    m[4] = static_cast<std::uint8_t>(port);
    m[5] = static_cast<std::uint8_t>(port >> 8);
    return SipHash24(k0_, k1_, m, sizeof m) & ~std::uint64_t{0xFFFF};
}

std::uint64_t NetTokens::Make(std::uint32_t host, std::uint16_t port, std::uint32_t attempt,
                              std::uint32_t nowMs) const {
    return Of(host, port, attempt, nowMs) | (nowMs & 0xFFFF);
}

bool NetTokens::Check(std::uint32_t host, std::uint16_t port, std::uint32_t attempt,
                      std::uint64_t token, std::uint32_t nowMs, std::uint32_t* age) const {
    // The mask drops the hash bits and survives the wrap: made at 65000 and checked at 66000, this
    // gives 1000, and Of is asked about 65000 again.
    const std::uint32_t ago = (nowMs - static_cast<std::uint32_t>(token)) & 0xFFFF;
    if (ago >= kValidMs || (token & ~std::uint64_t{0xFFFF}) != Of(host, port, attempt, nowMs - ago))
        return false;
    if (age) *age = ago;
    return true;
}

}  // namespace plat
