/*
 * Turns simple solids into an indexed triangle list and packs that list into nested binary .3ds
 * chunks. Each primitive works in local co-ordinates and passes its corners through AddVertex,
 * which applies the current frame and scale and returns the index its triangles then use. Vertices
 * and triangles pile up in the builder across calls, so a frame or scale has to be set before the
 * shapes it should move. Encode3ds reads the finished lists without changing them and builds the
 * chunks from the innermost outwards, since a chunk's length must be known before its header is
 * written.
 */
#include "Mesh3dsWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace mkdata {

namespace {

constexpr float kPi = 3.14159265358979f;
// Measured in local units, before the frame and the scale are applied.
constexpr float kPiece = 40.0f;

Vec3 Add(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 Mul(Vec3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }

// Low byte first, as the format is little-endian; bits above the sixteenth are dropped, so counts
// and indices must fit in 16 bits.
void PutU16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
// Copies the float's bits into an integer so that PutU32 fixes the byte order whatever the host's
// own order is.
void PutF32(std::string& out, float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    PutU32(out, bits);
}
// The stored length counts the six header bytes (two of id, four of length) as well as the body: a
// 4-byte body gives 10.
std::string Chunk(unsigned id, const std::string& body) {
    std::string out;
    PutU16(out, id);
    PutU32(out, static_cast<std::uint32_t>(body.size() + 6));
    return out + body;
}

}  // namespace

void MeshBuilder::SetFrame(Vec3 origin, Vec3 ex, Vec3 ey, Vec3 ez) {
    origin_ = origin;
    ex_ = ex;
    ey_ = ey;
    ez_ = ez;
}

// The scale multiplies the origin too: with origin x 10, local x 2 and scale 3 the stored x is 36.
// The index is 16 bits wide, so one mesh must stay within 65535 vertices, the largest count
// Encode3ds can write.
std::uint16_t MeshBuilder::AddVertex(Vec3 p, float u, float v) {
    const Vec3 world =
        Mul(Add(origin_, Add(Mul(ex_, p.x), Add(Mul(ey_, p.y), Mul(ez_, p.z)))), scale_);
    vertices_.push_back({world, u, v});
    return static_cast<std::uint16_t>(vertices_.size() - 1);
}

void MeshBuilder::AddRect(Vec3 c, Vec3 u, Vec3 v) {
    // Large faces are cut into pieces of at most kPiece, so the scene's far-to-near sort of whole
    // faces still puts a small part in front of the large face behind it.
    auto length = [](Vec3 a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); };
    // u and v are half extents, hence the doubling: a half length of 50 gives 100 / 40, rounded up
    // to 3 pieces. The minimum of 1 keeps a zero-length side from dividing by zero below.
    const int nu = std::max(1, static_cast<int>(std::ceil(2 * length(u) / kPiece)));
    const int nv = std::max(1, static_cast<int>(std::ceil(2 * length(v) / kPiece)));
    const std::uint16_t first = static_cast<std::uint16_t>(vertices_.size());
    for (int j = 0; j <= nv; ++j) {
        for (int i = 0; i <= nu; ++i) {
            const float s = static_cast<float>(i) / static_cast<float>(nu);
            const float t = static_cast<float>(j) / static_cast<float>(nv);
            AddVertex(Add(c, Add(Mul(u, 2 * s - 1), Mul(v, 2 * t - 1))), s, t);
        }
    }
    // The grid is stored row by row with nu + 1 vertices in each: for nu = 3, at(1, 2) is first +
    // 9.
    auto at = [&](int i, int j) { return static_cast<std::uint16_t>(first + j * (nu + 1) + i); };
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            // Both halves turn from u towards v, which makes the face look along u x v.
            AddTriangle(at(i, j), at(i + 1, j), at(i + 1, j + 1));
            AddTriangle(at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
    }
}

// The signs in each call are chosen so that u x v points out of the box; flipping just one of them
// would turn that face inwards. Faces share no vertices, so each has its own 0..1 mapping.
void MeshBuilder::AddBox(Vec3 c, Vec3 h) {
    AddRect(Add(c, {h.x, 0, 0}), {0, h.y, 0}, {0, 0, h.z});
    AddRect(Add(c, {-h.x, 0, 0}), {0, -h.y, 0}, {0, 0, h.z});
    AddRect(Add(c, {0, h.y, 0}), {-h.x, 0, 0}, {0, 0, h.z});
    AddRect(Add(c, {0, -h.y, 0}), {h.x, 0, 0}, {0, 0, h.z});
    AddRect(Add(c, {0, 0, h.z}), {h.x, 0, 0}, {0, h.y, 0});
    AddRect(Add(c, {0, 0, -h.z}), {h.x, 0, 0}, {0, -h.y, 0});
}

// The segment count must be positive, as it is a divisor.
void MeshBuilder::AddCylinder(Vec3 c, float r, float hh, int segments) {
    auto rim = [&](int k, float z) {
        const float t = 2 * kPi * static_cast<float>(k) / static_cast<float>(segments);
        return Vec3{c.x + r * std::cos(t), c.y + r * std::sin(t), c.z + z};
    };
    // Each wall strip has its own four vertices, so the last one can end at u = 1 where the first
    // began at u = 0, though both lie on the same edge.
    for (int k = 0; k < segments; ++k) {
        const float u0 = static_cast<float>(k) / static_cast<float>(segments);
        const float u1 = static_cast<float>(k + 1) / static_cast<float>(segments);
        const std::uint16_t p0 = AddVertex(rim(k, -hh), u0, 0);
        const std::uint16_t p1 = AddVertex(rim(k + 1, -hh), u1, 0);
        const std::uint16_t p2 = AddVertex(rim(k + 1, hh), u1, 1);
        const std::uint16_t p3 = AddVertex(rim(k, hh), u0, 1);
        AddTriangle(p0, p1, p2);
        AddTriangle(p0, p2, p3);
    }
    for (int side = -1; side <= 1; side += 2) {
        const std::uint16_t centre = AddVertex({c.x, c.y, c.z + side * hh}, 0.5f, 0.5f);
        std::uint16_t first = 0;
        // The first pass only records a rim point; the pass at k = segments repeats the starting
        // angle to close the fan.
        for (int k = 0; k <= segments; ++k) {
            const float t = 2 * kPi * static_cast<float>(k) / static_cast<float>(segments);
            const std::uint16_t p =
                AddVertex(rim(k, side * hh), 0.5f + 0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t));
            if (k > 0) {
                // The lower cap is seen from the other side, so its winding is swapped to keep it
                // facing out.
                if (side > 0) AddTriangle(centre, first, p);
                else AddTriangle(centre, p, first);
            }
            first = p;
        }
    }
}

// Needs segs of at least 1, a positive hw, and r no larger than hw or hh.
void MeshBuilder::AddRoundedSlab(Vec3 c, float hw, float hh, float ht, float r, int segs) {
    // The right edge from the bottom up: the lower corner, the straight side in short pieces,
    // the upper corner. The left edge is its mirror, so the caps are made of thin bands.
    std::vector<Vec3> right;
    auto arc = [&](float cz, float from, float to) {
        for (int k = 0; k <= segs; ++k) {
            const float t = from + (to - from) * static_cast<float>(k) / static_cast<float>(segs);
            right.push_back({hw - r + r * std::cos(t), 0, cz + r * std::sin(t)});
        }
    };
    arc(-hh + r, -kPi * 0.5f, 0);
    const int pieces = std::max(1, static_cast<int>(std::ceil((2 * hh - 2 * r) / kPiece)));
    // Only inner points are added, since the two arcs supply the ends. With hh = 70 and r = 10 the
    // straight part is 120 long, cut into 3 pieces by points at z = -20 and 20.
    for (int k = 1; k < pieces; ++k) {
        right.push_back(
            {hw, 0,
             -hh + r + (2 * hh - 2 * r) * static_cast<float>(k) / static_cast<float>(pieces)});
    }
    arc(hh - r, 0, kPi * 0.5f);
    const std::size_t levels = right.size();
    auto mirror = [](Vec3 p) { return Vec3{-p.x, p.y, p.z}; };
    auto mapU = [&](const Vec3& p) { return (p.x + hw) / (2 * hw); };
    auto mapV = [&](const Vec3& p) { return (p.z + hh) / (2 * hh); };

    for (int side = -1; side <= 1; side += 2) {
        const float y = side * ht;
        std::vector<std::uint16_t> rv, lv;
        for (const Vec3& p : right) {
            const Vec3 q = mirror(p);
            rv.push_back(AddVertex({c.x + p.x, c.y + y, c.z + p.z}, mapU(p), mapV(p)));
            lv.push_back(AddVertex({c.x + q.x, c.y + y, c.z + q.z}, mapU(q), mapV(q)));
        }
        for (std::size_t k = 0; k + 1 < levels; ++k) {
            // The side at -ht is the front and must face -y; the back uses the reverse winding to
            // face +y.
            if (side < 0) {
                AddTriangle(lv[k], rv[k], rv[k + 1]);
                AddTriangle(lv[k], rv[k + 1], lv[k + 1]);
            } else {
                AddTriangle(lv[k], rv[k + 1], rv[k]);
                AddTriangle(lv[k], lv[k + 1], rv[k + 1]);
            }
        }
    }

    // The outline counter-clockwise as seen from the front: up the right, down the left.
    std::vector<Vec3> outline = right;
    // Walking the right edge backwards gives the left one from the top down, and the modulo below
    // joins its last point to the first, closing the bottom.
    for (std::size_t k = levels; k-- > 0;) outline.push_back(mirror(right[k]));
    const std::size_t n = outline.size();
    for (std::size_t k = 0; k < n; ++k) {
        const Vec3 p = outline[k], q = outline[(k + 1) % n];
        // Neighbouring points coincide where an arc meets the next one directly, as when hh equals
        // r; a wall there would have no area.
        if (p.x == q.x && p.z == q.z) continue;
        // u advances by equal shares per outline point, not by distance along the edge.
        const float u0 = static_cast<float>(k) / static_cast<float>(n);
        const float u1 = static_cast<float>(k + 1) / static_cast<float>(n);
        const std::uint16_t b0 = AddVertex({c.x + p.x, c.y + ht, c.z + p.z}, u0, 1);
        const std::uint16_t b1 = AddVertex({c.x + q.x, c.y + ht, c.z + q.z}, u1, 1);
        const std::uint16_t f1 = AddVertex({c.x + q.x, c.y - ht, c.z + q.z}, u1, 0);
        const std::uint16_t f0 = AddVertex({c.x + p.x, c.y - ht, c.z + p.z}, u0, 0);
        AddTriangle(b0, b1, f1);
        AddTriangle(b0, f1, f0);
    }
}

std::string Encode3ds(const MeshBuilder& mesh, const std::string& objectName, bool withMapping) {
    const auto& vs = mesh.Vertices();
    const auto& ts = mesh.Triangles();

    std::string vertices;
    PutU16(vertices, static_cast<unsigned>(vs.size()));
    for (const auto& v : vs) {
        PutF32(vertices, v.p.x);
        PutF32(vertices, v.p.y);
        PutF32(vertices, v.p.z);
    }
    std::string mapping;
    PutU16(mapping, static_cast<unsigned>(vs.size()));
    for (const auto& v : vs) {
        PutF32(mapping, v.u);
        PutF32(mapping, v.v);
    }
    std::string axes;
    // Three unit axes and a zero origin, because AddVertex has already placed the vertices.
    const float identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    for (float f : identity) PutF32(axes, f);

    std::string faces;
    PutU16(faces, static_cast<unsigned>(ts.size()));
    for (const auto& t : ts) {
        PutU16(faces, t.a);
        PutU16(faces, t.b);
        PutU16(faces, t.c);
        PutU16(faces, 7);  // edge visibility flags
    }
    // This name must match the one in the material chunk written below, and its closing zero has
    // to be added by hand because a string's size leaves it out.
    std::string material = "Default";
    material += '\0';
    PutU16(material, static_cast<unsigned>(ts.size()));
    for (std::size_t i = 0; i < ts.size(); ++i) PutU16(material, static_cast<unsigned>(i));
    std::string smoothing;
    for (std::size_t i = 0; i < ts.size(); ++i) PutU32(smoothing, 1);
    // The material and smoothing chunks nest inside the face chunk, after its triangle array.
    faces += Chunk(0x4130, material) + Chunk(0x4150, smoothing);

    const std::string meshBody = Chunk(0x4110, vertices) +
                                 (withMapping ? Chunk(0x4140, mapping) : std::string()) +
                                 Chunk(0x4160, axes) + Chunk(0x4120, faces);
    std::string object = objectName.substr(0, 10);
    object += '\0';
    object += Chunk(0x4100, meshBody);

    std::string version;
    PutU32(version, 3);
    std::string materialName = "Default";
    materialName += '\0';
    // The explicit length of 4 is needed: built from the literal alone, the string would stop at
    // its leading zero byte.
    const std::string editor = Chunk(0x3D3E, version) + Chunk(0xAFFF, Chunk(0xA000, materialName)) +
                               Chunk(0x0100, std::string("\0\0\x80\x3f", 4)) +
                               Chunk(0x4000, object);
    return Chunk(0x4D4D, Chunk(0x0002, version) + Chunk(0x3D3D, editor) + Chunk(0xB000, ""));
}

}  // namespace mkdata
