// A preview mesh read from a .3ds file: vertices, per-vertex texel co-ordinates, triangles, and
// the face and smooth corner normals derived for lighting and environment mapping.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>

#include "shell/Types.h"
#include "viewer3d/Math3D.h"

class Model3D;
class ByteReader;

// Texel co-ordinates in 16.16 fixed point, 0.0 .. 255.0 for the file's 0 .. 1.
struct MapCoord {
    i32 u = 0;
    i32 v = 0;
};

struct Face3D {
    f32 depth = 0.0f;   // written each frame by the scene
    f32 facing = 0.0f;  // written each frame by the scene
    Model3D* model = nullptr;
    u16 a = 0, b = 0, c = 0;  // vertex indices, also into the mapping where it has the pair
    u16 textureSlot = 0;
    u16 secondSlot = 0;  // the environment texture of draw mode 3
    u16 drawMode = 0;    // 2 textured, 3 textured plus environment
    u16 faceNormal = 0;
    u16 cornerNormals[3] = {};
    u16 normalBase = 0;  // written each frame by the scene
    u16 vertexBase = 0;  // written each frame by the scene
};

class Model3D {
public:
    // More faces would not leave room for four normals each in a u16 index.
    static constexpr u16 kMaxFaces = 16383;
    // Larger co-ordinates would overflow the reader's fixed-point rounding.
    static constexpr f32 kMaxCoordinate = 1.0e6f;
    // A .3ds larger than this is read as truncated there.
    static constexpr std::size_t kMaxFileBytes = 64u << 20;

    Model3D() = default;
    Model3D(const Model3D&) = delete;
    Model3D& operator=(const Model3D&) = delete;

    // Replaces the mesh by the file's, gives every face the material, derives the normals and
    // closes the file. A faulty file keeps what was valid before the fault (perhaps nothing);
    // false then, and when the file is not a .3ds at all (the mesh stays empty). Each fault is
    // said in a line that begins with the file's `name` (".3ds" when none is given).
    bool Load3ds(std::FILE* file, u16 drawMode, u16 textureSlot, u16 secondSlot,
                 const char* name = nullptr);
    bool Load3dsBytes(const u8* data, std::size_t size, u16 drawMode, u16 textureSlot,
                      u16 secondSlot, const char* name = nullptr);
    void SetMaterial(u16 drawMode, u16 textureSlot, u16 secondSlot);
    void Free();
    // The texel of a vertex: texel (0, 0) where the file gave it no mapping pair (an untextured
    // mesh has none at all).
    MapCoord TexelOf(u16 vertex) const {
        return vertex < mappingCount ? mapping[vertex] : MapCoord{};
    }

    std::unique_ptr<Vector3[]> vertices;
    std::unique_ptr<Vector3[]> normals;  // room for four per face
    std::unique_ptr<MapCoord[]> mapping;
    std::unique_ptr<Face3D[]> faces;
    Model3D* next = nullptr;
    Model3D* previous = nullptr;
    u16 faceCount = 0;
    u16 mappingCount = 0;
    u16 vertexCount = 0;
    u16 normalCount = 0;

private:
    // Chunk readers at the reader's position, within the chunk ending at end; false on a fault,
    // keeping the entries read before it.
    bool ReadVertices(ByteReader& in, std::size_t end);
    bool ReadFaces(ByteReader& in, std::size_t end);
    bool ReadMappingCoords(ByteReader& in, std::size_t end);
    bool ReadLocalAxes(ByteReader& in, std::size_t end);
    bool WalkChunks(ByteReader& in);
    // Faces must index vertices that exist; the others are dropped.
    bool DropFacesOutOfRange();
    void DeriveNormals();

    const char* loadName_ = nullptr;  // what the lines about the file being read call it
    u16 loadDrawMode_ = 0;
    u16 loadTextureSlot_ = 0;
    u16 loadSecondSlot_ = 0;
};
