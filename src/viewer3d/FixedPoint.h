// 16.16 fixed point for the triangle fillers: rounded scaling with a wide intermediate, and
// float conversions that saturate instead of overflowing.
#pragma once

#include <cstdint>

#include "shell/Types.h"

constexpr i32 kFixedOne = 65536;

namespace fixed_detail {
// |n| / |d| rounded, halves away from zero, then the sign; -1 when it does not fit in 32 bits.
inline i32 RoundedQuotient(std::uint64_t n, std::uint64_t d, bool negative) {
    const std::uint64_t q = n / d + (n % d >= d - d / 2 ? 1 : 0);
    if (negative) return q > 0x80000000u ? -1 : static_cast<i32>(-static_cast<std::int64_t>(q));
    return q > 0x7FFFFFFFu ? -1 : static_cast<i32>(q);
}
inline std::uint64_t Magnitude(std::int64_t v) {
    return v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}
// Products beyond 64 bits: only the edge set-up of extreme triangles comes here.
i32 MulDivHuge(std::int64_t a, std::int64_t b, std::int64_t c);
}  // namespace fixed_detail

// a x b / c from an exact wide product, rounded to nearest with halves away from zero. -1 when c
// is 0 or the quotient does not fit in 32 bits, as the fillers' steps have always expected. Wide
// operands (differences of two 16.16 values exceed 32 bits) are taken whole.
inline i32 MulDivWide(std::int64_t a, std::int64_t b, std::int64_t c) {
    if (c == 0) return -1;
    std::int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) return fixed_detail::MulDivHuge(a, b, c);
    return fixed_detail::RoundedQuotient(fixed_detail::Magnitude(product),
                                         fixed_detail::Magnitude(c),
                                         (product < 0) != (c < 0) && product != 0);
}
inline i32 MulDiv(i32 a, i32 b, i32 c) { return MulDivWide(a, b, c); }

// Truncation toward zero, saturated to the i32 range; NaN gives 0.
inline i32 SaturateToInt(f32 v) {
    if (!(v == v)) return 0;
    if (v >= 2147483648.0f) return INT32_MAX;
    if (v <= -2147483648.0f) return INT32_MIN;
    return static_cast<i32>(v);
}

// Two's-complement addition without the undefined overflow of signed integers: edge and texel
// co-ordinates are allowed to wrap, only their low bits address the texture.
inline i32 WrapAdd(i32 a, i32 b) {
    return static_cast<i32>(static_cast<u32>(a) + static_cast<u32>(b));
}
