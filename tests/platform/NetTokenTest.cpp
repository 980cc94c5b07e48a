// The tokens a connection attempt must come back with.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/NetToken.h"

namespace {

using plat::NetTokens;

// The key and messages are the published SipHash-2-4 test vectors: key bytes 00 to 0f read as two
// little-endian words, and message bytes counting up from 0. Length 0 hashes nothing but the
// closing block; length 15 is one whole 8-byte word plus a tail of 7, the longest tail there can
// be.
TEST(NetToken, SipHashGivesTheReferenceValues) {
    const std::uint64_t k0 = 0x0706050403020100ull, k1 = 0x0f0e0d0c0b0a0908ull;
    std::uint8_t message[15];
    for (int i = 0; i < 15; ++i) message[i] = static_cast<std::uint8_t>(i);
    EXPECT_EQ(plat::SipHash24(k0, k1, message, 0), 0x726fdb47dd0e0e31ull);
    EXPECT_EQ(plat::SipHash24(k0, k1, message, 15), 0xa129ca6149be45e5ull);
}

TEST(NetToken, ATokenHoldsOnlyForItsAddressItsAttemptAndAWhileAndSaysItsAge) {
    const NetTokens tokens(1, 2);
    const std::uint32_t host = 0x7F000001, attempt = 0x12345678;
    const std::uint16_t port = 40000;
    // This is 4096 ms short of the 32-bit wrap: made + 1234 still lies before it, while made +
    // 0x10000 comes out past it as 0x0000F000. Ages must therefore be taken by unsigned
    // subtraction.
    const std::uint32_t made = 0xFFFFF000;  // the clock wraps on the way
    const std::uint64_t token = tokens.Make(host, port, attempt, made);
    // Starts at a value no check here expects, so the 0 below proves that Check wrote it.
    std::uint32_t age = 99;
    EXPECT_TRUE(tokens.Check(host, port, attempt, token, made, &age));
    EXPECT_EQ(age, 0u);
    EXPECT_TRUE(tokens.Check(host, port, attempt, token, made + 1234, &age));
    EXPECT_EQ(age, 1234u);
    // The last millisecond that holds; one more is the "too late" row below.
    EXPECT_TRUE(tokens.Check(host, port, attempt, token, made + NetTokens::kValidMs - 1));
    // Each row departs from a call that was accepted above.
    const struct {
        const char* what;
        std::uint32_t host;
        std::uint16_t port;
        std::uint32_t attempt;
        std::uint64_t token;
        std::uint32_t at;
    } refused[] = {
        {"another address", host + 1, port, attempt, token, made},
        {"another port", host, port + 1, attempt, token, made},
        {"another attempt", host, port, attempt + 1, token, made},
        {"a bit changed", host, port, attempt, token ^ 1, made},
        {"too late", host, port, attempt, token, made + NetTokens::kValidMs},
        {"its time come round again", host, port, attempt, token, made + 0x10000},
        {"its time changed", host, port, attempt, token ^ 0x10, made + 0x10},
        {"another key", host, port, attempt, NetTokens(1, 3).Make(host, port, attempt, made), made},
    };
    for (const auto& c : refused)
        EXPECT_FALSE(tokens.Check(c.host, c.port, c.attempt, c.token, c.at)) << c.what;
}

}  // namespace
