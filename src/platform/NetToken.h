// Tokens that prove a connection attempt comes from where it says. The machine asked hands one
// to the attempt's source address and lets the attempt in only when it comes back with it, so an
// attempt from an address that cannot receive never gets further. Nothing is kept per attempt:
// a token is the time it was made (its low 16 bits, in milliseconds) and a keyed hash of the
// address, the attempt's id and that time, so the machine that made it also learns, when it
// comes back, how long the way there and back took.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

// SipHash-2-4 of `size` bytes under the 128-bit key (k0, k1).
std::uint64_t SipHash24(std::uint64_t k0, std::uint64_t k1, const std::uint8_t* data,
                        std::size_t size);

class NetTokens {
public:
    // A token is taken for this long after it was made.
    static constexpr std::uint32_t kValidMs = 10000;

    NetTokens();  // a fresh random key
    NetTokens(std::uint64_t k0, std::uint64_t k1) : k0_(k0), k1_(k1) {}

    // For attempt `attempt` from `host`:`port` (IPv4, host byte order), at `nowMs` of any
    // millisecond clock.
    std::uint64_t Make(std::uint32_t host, std::uint16_t port, std::uint32_t attempt,
                       std::uint32_t nowMs) const;
    // Whether `token` was made for this attempt within kValidMs; `age` (when given) gets how
    // long ago.
    bool Check(std::uint32_t host, std::uint16_t port, std::uint32_t attempt, std::uint64_t token,
               std::uint32_t nowMs, std::uint32_t* age = nullptr) const;

private:
    // The hash part, 48 bits, for a token made at `madeMs`.
    std::uint64_t Of(std::uint32_t host, std::uint16_t port, std::uint32_t attempt,
                     std::uint32_t madeMs) const;
    std::uint64_t k0_, k1_;
};

}  // namespace plat
