// 16.16 fixed point for the triangle fillers: rounded scaling with a wide intermediate, and
// float conversions that saturate instead of overflowing.
#pragma once

#include <cstdint>

#include "shell/Types.h"

constexpr i32 kFixedOne = 65536;

// a x b / c from an exact wide product, rounded to nearest with halves away from zero. -1 when c
// is 0 or the quotient does not fit in 32 bits, as the fillers' steps have always expected.
i32 MulDiv(i32 a, i32 b, i32 c);
// The same for operands that may exceed 32 bits (differences of two 16.16 values).
i32 MulDivWide(std::int64_t a, std::int64_t b, std::int64_t c);

// Truncation toward zero, saturated to the i32 range; NaN gives 0.
inline i32 SaturateToInt(f32 v) {
    if (!(v == v)) return 0;
    if (v >= 2147483648.0f) return INT32_MAX;
    if (v <= -2147483648.0f) return INT32_MIN;
    return static_cast<i32>(v);
}

// Two's-complement addition without the undefined overflow of signed integers: edge and texel
// co-ordinates are allowed to wrap, only their low bits address the texture.
inline i32 WrapAdd(i32 a, i32 b) { return static_cast<i32>(static_cast<u32>(a) + static_cast<u32>(b)); }
