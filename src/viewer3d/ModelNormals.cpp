// The normals of a loaded mesh: one per face, then one per corner, smoothed over every face that
// touches the corner's position (not its index, so meshes split at texture seams stay smooth).
// Equal vectors share one entry. The result is that of comparing each corner with every face,
// reached through position groups and a hash so large meshes load in near-linear time.
#include <algorithm>
#include <cstring>
#include <numeric>
#include <unordered_map>
#include <vector>

#include "viewer3d/Model3D.h"

namespace {

// Float equality as bits: +0 and -0 compare equal, so both map to +0. Inputs are never NaN.
u32 Bits(f32 v) {
    v += 0.0f;
    u32 b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

struct Key {
    u32 x, y, z;
    bool operator==(const Key&) const = default;
    bool operator<(const Key& o) const {
        if (x != o.x) return x < o.x;
        if (y != o.y) return y < o.y;
        return z < o.z;
    }
};
Key KeyOf(const Vector3& v) { return {Bits(v.x), Bits(v.y), Bits(v.z)}; }

struct KeyHash {
    std::size_t operator()(const Key& k) const {
        std::size_t h = k.x * 0x9E3779B1u;
        h ^= k.y + 0x7F4A7C15u + (h << 6) + (h >> 2);
        h ^= k.z + 0x85EBCA6Bu + (h << 6) + (h >> 2);
        return h;
    }
};

// The normals array with its look-up-or-append.
class NormalTable {
public:
    NormalTable(Vector3* entries, std::size_t capacity) : entries_(entries) {
        index_.reserve(capacity);
    }
    u16 Find(const Vector3& n) {
        auto [it, added] = index_.try_emplace(KeyOf(n), count_);
        if (added) entries_[count_++] = n;
        return it->second;
    }
    u16 Count() const { return count_; }

private:
    Vector3* entries_;
    std::unordered_map<Key, u16, KeyHash> index_;
    u16 count_ = 0;
};

}  // namespace

void Model3D::DeriveNormals() {
    normals.reset();
    normalCount = 0;
    if (faceCount == 0) return;
    // At most 16383 faces, so four per face stays within a u16 index.
    const std::size_t room = 4u * faceCount;
    normals.reset(new Vector3[room]);
    NormalTable table(normals.get(), room);

    for (u16 i = 0; i < faceCount; ++i) {
        Face3D& f = faces[i];
        Vector3 n;
        FaceNormal(vertices[f.a], vertices[f.b], vertices[f.c], n);
        f.faceNormal = table.Find(n);
    }

    // Group the vertices by exact position.
    std::vector<u16> order(vertexCount);
    std::iota(order.begin(), order.end(), u16{0});
    std::sort(order.begin(), order.end(),
              [&](u16 p, u16 q) { return KeyOf(vertices[p]) < KeyOf(vertices[q]); });
    std::vector<u32> group(vertexCount);
    u32 groups = 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (k > 0 && !(KeyOf(vertices[order[k]]) == KeyOf(vertices[order[k - 1]]))) ++groups;
        group[order[k]] = groups;
    }
    if (vertexCount) ++groups;

    // For each group, the faces touching it, each once and in face order, by a counting sort.
    std::vector<u32> start(groups + 1, 0);
    auto touches = [&](u16 i, auto&& visit) {
        const Face3D& f = faces[i];
        const u32 ga = group[f.a], gb = group[f.b], gc = group[f.c];
        visit(ga);
        if (gb != ga) visit(gb);
        if (gc != ga && gc != gb) visit(gc);
    };
    for (u16 i = 0; i < faceCount; ++i) touches(i, [&](u32 g) { ++start[g + 1]; });
    for (u32 g = 0; g < groups; ++g) start[g + 1] += start[g];
    std::vector<u16> members(start[groups]);
    std::vector<u32> fill(start.begin(), start.end() - 1);
    for (u16 i = 0; i < faceCount; ++i) touches(i, [&](u32 g) { members[fill[g]++] = i; });

    // The sums, in face order as a face-by-face comparison would add them.
    std::vector<Vector3> sums(groups);
    for (u32 g = 0; g < groups; ++g) {
        Vector3 s;
        for (u32 k = start[g]; k < start[g + 1]; ++k) {
            const Vector3& n = normals[faces[members[k]].faceNormal];
            s.x += n.x;
            s.y += n.y;
            s.z += n.z;
        }
        sums[g] = s;
    }

    for (u16 i = 0; i < faceCount; ++i) {
        Face3D& f = faces[i];
        const u16 corners[3] = {f.a, f.b, f.c};
        for (int k = 0; k < 3; ++k) {
            // A sum of zero length (opposite faces) keeps the face's own normal.
            Vector3 n = normals[f.faceNormal];
            NormalizeVector(sums[group[corners[k]]], n);
            f.cornerNormals[k] = table.Find(n);
        }
    }
    normalCount = table.Count();
}
