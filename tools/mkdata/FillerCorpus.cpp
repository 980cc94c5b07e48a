// Seed inputs of the triangle fillers' fuzz target: records of a mode byte (bit 0: the lit
// filler), three points as f32 x, y, then three i32 (u, v) pairs, and three more for the lit one.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "Generator.h"

namespace {

struct Triangle {
    float x[3], y[3];
    std::int32_t map[6];
};

template <typename T>
void Put(std::string& out, T v) {
    char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    out.append(bytes, sizeof v);
}

std::string Record(bool lit, const Triangle& t) {
    std::string out;
    Put<std::uint8_t>(out, lit ? 1 : 0);
    for (int k = 0; k < 3; ++k) Put(out, t.x[k]), Put(out, t.y[k]);
    for (int pass = 0; pass < (lit ? 2 : 1); ++pass)
        for (std::int32_t m : t.map) Put(out, m);
    return out;
}

}  // namespace

MKDATA_GENERATOR(filler_corpus) {
    const auto dir = paths.corpus / "filler";
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Triangle plain{{2, 40, 10}, {1, 5, 30}, {0, 0, 255 << 16, 0, 0, 255 << 16}};
    const Triangle sliver{{5.1f, 5.3f, 5.2f}, {0, 31.9f, 16}, {0, 0, 1 << 16, 1 << 20, 7, 9}};
    const Triangle flat{{-10, 60, 20}, {3, 3, 3.00001f}, {-1, INT32_MIN, INT32_MAX, 5, 0, 0}};
    const Triangle wild{{nan, 1e30f, -inf},
                        {inf, -1e30f, 12},
                        {INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN, 0, -1}};
    const Triangle offside{{-100, 200, 20},
                           {-50, 10, 100},
                           {100 << 16, 3 << 16, 0, 0, 7 << 16, 7 << 16}};
    bool ok = true;
    ok = mkdata::WriteFile(dir / "plain.bin", Record(false, plain) + Record(true, plain)) && ok;
    ok = mkdata::WriteFile(dir / "thin.bin", Record(false, sliver) + Record(true, flat)) && ok;
    ok = mkdata::WriteFile(dir / "wild.bin", Record(true, wild) + Record(false, offside)) && ok;
    return ok;
}
