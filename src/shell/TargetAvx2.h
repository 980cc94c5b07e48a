// Marks a stretch of code to be built for AVX2 whatever the build's own instruction set, for
// the vector loops chosen at run time. GCC and Clang spell it differently.
#pragma once

#if defined(__clang__)
#define LK_TARGET_AVX2_BEGIN \
    _Pragma("clang attribute push(__attribute__((target(\"avx2\"))), apply_to = function)")
#define LK_TARGET_AVX2_END _Pragma("clang attribute pop")
#else
#define LK_TARGET_AVX2_BEGIN _Pragma("GCC push_options") _Pragma("GCC target(\"avx2\")")
#define LK_TARGET_AVX2_END _Pragma("GCC pop_options")
#endif
