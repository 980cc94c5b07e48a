// Builds small procedural meshes (boxes, rounded slabs, cylinders) with texel co-ordinates and
// writes them as .3ds files: main > editor > object > triangle mesh, with vertices, mapping,
// local axes and faces (plus the face list's material and smoothing groups, and a few chunks a
// reader must skip).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mkdata {

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

class MeshBuilder {
public:
    struct Vertex {
        Vec3 p;
        float u, v;
    };
    struct Triangle {
        std::uint16_t a, b, c;
    };

    // Primitives are placed through the current frame: world = origin + x ex + y ey + z ez.
    // The frame must stay right-handed so faces keep facing out. Front faces look along -y.
    void SetFrame(Vec3 origin, Vec3 ex = {1, 0, 0}, Vec3 ey = {0, 1, 0}, Vec3 ez = {0, 0, 1});
    // Every position is scaled by this after the frame.
    void SetScale(float k) { scale_ = k; }

    // A rectangle with corners c -+ u -+ v, facing along u x v, mapped 0..1 along u and v,
    // cut into pieces no larger than 40 units.
    void AddRect(Vec3 centre, Vec3 u, Vec3 v);
    // An axis-aligned box of the given half sizes.
    void AddBox(Vec3 centre, Vec3 half);
    // A cylinder along local z: radius, half height, segments around.
    void AddCylinder(Vec3 centre, float radius, float halfHeight, int segments);
    // A slab in the local x-z plane with rounded corners, thickness along local y.
    void AddRoundedSlab(Vec3 centre, float halfWidth, float halfHeight, float halfThickness,
                        float radius, int cornerSegments);

    const std::vector<Vertex>& Vertices() const { return vertices_; }
    const std::vector<Triangle>& Triangles() const { return triangles_; }

private:
    std::uint16_t AddVertex(Vec3 local, float u, float v);
    void AddTriangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
        triangles_.push_back({a, b, c});
    }

    Vec3 origin_{}, ex_{1, 0, 0}, ey_{0, 1, 0}, ez_{0, 0, 1};
    float scale_ = 1.0f;
    std::vector<Vertex> vertices_;
    std::vector<Triangle> triangles_;
};

// The .3ds bytes of the mesh as one object (its name cut to 10 characters, as the format's
// writers keep it). Without `mapping`, an untextured mesh: no mapping chunk at all.
std::string Encode3ds(const MeshBuilder& mesh, const std::string& objectName, bool mapping = true);

}  // namespace mkdata
