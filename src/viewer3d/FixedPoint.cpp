#include "viewer3d/FixedPoint.h"

namespace {

using u64 = std::uint64_t;
using u128 = unsigned __int128;

// |n| / |d| rounded, halves away from zero, then the sign; -1 when it does not fit in 32 bits.
template <typename Unsigned>
i32 RoundedQuotient(Unsigned n, Unsigned d, bool negative) {
    const Unsigned q = n / d + (n % d >= d - d / 2 ? 1 : 0);
    if (negative) {
        if (q > static_cast<Unsigned>(INT32_MAX) + 1) return -1;
        return static_cast<i32>(-static_cast<std::int64_t>(q));
    }
    if (q > static_cast<Unsigned>(INT32_MAX)) return -1;
    return static_cast<i32>(q);
}

template <typename Unsigned, typename Signed>
Unsigned Magnitude(Signed v) {
    return v < 0 ? static_cast<Unsigned>(0) - static_cast<Unsigned>(v) : static_cast<Unsigned>(v);
}

}  // namespace

i32 MulDivWide(std::int64_t a, std::int64_t b, std::int64_t c) {
    if (c == 0) return -1;
    const bool negative = ((a < 0) != (b < 0)) != (c < 0) && a != 0 && b != 0;
    std::int64_t product = 0;
    // The per-row steps fit in 64 bits; only the edge set-up of extreme triangles needs 128.
    if (!__builtin_mul_overflow(a, b, &product))
        return RoundedQuotient<u64>(Magnitude<u64>(product), Magnitude<u64>(c), negative);
    const __int128 wide = static_cast<__int128>(a) * b;
    return RoundedQuotient<u128>(Magnitude<u128>(wide), Magnitude<u128>(c), negative);
}

i32 MulDiv(i32 a, i32 b, i32 c) { return MulDivWide(a, b, c); }
