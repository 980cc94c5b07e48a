// Builds .3ds and .tga bytes inside the tests, independently of the sample-data writers.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace build {

// Composes .3ds and .tga files as byte strings, from the inside out. The number helpers put the
// low byte first whatever the host's order, the list builders put a 16-bit count before their
// entries, and Chunk wraps a finished body in its id and length, so nested calls give nested
// chunks whose lengths agree. Tga stands apart from the chunks and turns a picture into header, id
// bytes and pixels. The builders share no state.
inline std::string U8(unsigned v) { return std::string(1, static_cast<char>(v & 0xFF)); }
inline std::string U16(unsigned v) { return U8(v) + U8(v >> 8); }
inline std::string U32(std::uint32_t v) { return U16(v & 0xFFFF) + U16(v >> 16); }
inline std::string F32(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return U32(bits);
}

// A chunk whose length field says what it holds, or any length given.
inline std::string Chunk(unsigned id, const std::string& body) {
    // The length counts the 6 header bytes as well as the body, so a 12-byte body is stored with
    // length 18.
    return U16(id) + U32(static_cast<std::uint32_t>(body.size() + 6)) + body;
}
inline std::string ChunkWithLength(unsigned id, std::uint32_t length, const std::string& body) {
    // The length goes in unchecked, so a test can claim fewer or more bytes than follow.
    return U16(id) + U32(length) + body;
}

struct V3 {
    float x, y, z;
};
using Tri = std::array<unsigned, 3>;

inline std::string VertexList(const std::vector<V3>& vs) {
    std::string body = U16(static_cast<unsigned>(vs.size()));
    for (const V3& v : vs) body += F32(v.x) + F32(v.y) + F32(v.z);
    return Chunk(0x4110, body);
}
// The face list, then whatever sub-chunks follow its faces.
inline std::string FaceList(const std::vector<Tri>& fs, const std::string& sub = "") {
    std::string body = U16(static_cast<unsigned>(fs.size()));
    // A face takes four 16-bit words, 8 bytes in all: the three vertex indices and one more word.
    for (const Tri& f : fs) body += U16(f[0]) + U16(f[1]) + U16(f[2]) + U16(7);
    return Chunk(0x4120, body + sub);
}
inline std::string Mapping(const std::vector<std::pair<float, float>>& uv) {
    std::string body = U16(static_cast<unsigned>(uv.size()));
    for (const auto& [u, v] : uv) body += F32(u) + F32(v);
    return Chunk(0x4140, body);
}
inline std::string LocalAxes() {
    std::string body;
    // The last three values are not zero, so a reader that added them to the vertices would fail
    // the exact comparisons of the local-axes test.
    const float m[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 6, 7};
    for (float f : m) body += F32(f);
    return Chunk(0x4160, body);
}
inline std::string Object(const std::string& name, const std::string& meshBody) {
    return Chunk(0x4000, name + std::string(1, '\0') + Chunk(0x4100, meshBody));
}
inline std::string File(const std::string& editorBody) {
    return Chunk(0x4D4D, Chunk(0x3D3D, editorBody));
}

// Mapping pairs 0..1 for n vertices, all distinct enough to tell apart.
inline std::vector<std::pair<float, float>> SomeMapping(std::size_t n) {
    std::vector<std::pair<float, float>> uv;
    // u goes 0, 0.125 up to 0.875 and starts again at the ninth vertex.
    for (std::size_t i = 0; i < n; ++i) uv.push_back({0.125f * static_cast<float>(i % 8), 0.5f});
    return uv;
}

// A true-colour .tga of a picture given top row first: type 2 or 10, 24 or 32 bits, rows and
// columns stored in the order the descriptor says.
struct Pixel {
    std::uint8_t r, g, b;
    bool operator==(const Pixel&) const = default;
};
inline std::string Tga(const std::vector<Pixel>& topDown, int w, int h, int type, int bits,
                       int descriptor, std::uint8_t idLength = 0) {
    // These fields add up to the 18-byte header; the id bytes, if there are some, sit between it
    // and the pixels.
    std::string out = U8(idLength) + U8(0) + U8(type) + std::string(5, '\0') + U16(0) + U16(0) +
                      U16(w) + U16(h) + U8(bits) + U8(descriptor);
    out += std::string(idLength, 'x');
    out.reserve(out.size() + static_cast<std::size_t>(w) * h * 5);
    auto px = [&](const Pixel& p) {
        out += static_cast<char>(p.b);
        out += static_cast<char>(p.g);
        out += static_cast<char>(p.r);
        if (bits == 32) out += static_cast<char>(0x80);
    };
    std::vector<Pixel> row(static_cast<std::size_t>(w));
    for (int k = 0; k < h; ++k) {
        // Without bit 0x20 the bottom row is stored first: for h = 3 the rows go out as 2, 1, 0.
        const int y = (descriptor & 0x20) ? k : h - 1 - k;
        for (int i = 0; i < w; ++i) {
            const int x = (descriptor & 0x10) ? w - 1 - i : i;
            row[i] = topDown[static_cast<std::size_t>(y) * w + x];
        }
        if (type == 2) {
            for (const Pixel& p : row) px(p);
            continue;
        }
        // Each row is packed on its own, so a run does not cross into the next row.
        for (std::size_t i = 0; i < row.size();) {
            std::size_t run = 1;
            while (i + run < row.size() && run < 128 && row[i + run] == row[i]) ++run;
            // Three equal pixels give 0x82 and the longest run, 128, gives 0xFF; a lone pixel
            // becomes a raw packet of one, 0x00.
            out += static_cast<char>(run > 1 ? 0x80 | (run - 1) : 0);
            px(row[i]);
            i += run;
        }
    }
    return out;
}

}  // namespace build
