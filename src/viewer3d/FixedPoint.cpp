/*
 * Keeps MulDivWide's rounding and its -1 on overflow for products too wide for 64 bits; c must not
 * be 0, which MulDivWide rules out first.
 */
#include "viewer3d/FixedPoint.h"

namespace fixed_detail {

i32 MulDivHuge(std::int64_t a, std::int64_t b, std::int64_t c) {
    using u128 = unsigned __int128;
    const __int128 product = static_cast<__int128>(a) * b;
    const u128 n = product < 0 ? 0 - static_cast<u128>(product) : static_cast<u128>(product);
    const u128 d = c < 0 ? 0 - static_cast<u128>(c) : static_cast<u128>(c);
    // The threshold is half of d rounded up: 3 for 5, 2 for 4.
    const u128 q = n / d + (n % d >= d - d / 2 ? 1 : 0);
    const bool negative = (product < 0) != (c < 0);
    if (negative) return q > 0x80000000u ? -1 : static_cast<i32>(-static_cast<std::int64_t>(q));
    return q > 0x7FFFFFFFu ? -1 : static_cast<i32>(q);
}

}  // namespace fixed_detail
