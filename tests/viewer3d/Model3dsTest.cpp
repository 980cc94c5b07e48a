// Reading well-formed .3ds files: the chunk walk, the vertex, face and mapping values, the axis
// turn of the local-axes chunk, and the derived face and corner normals.
#include <gtest/gtest.h>

#include <cmath>

#include "Build3ds.h"
#include "viewer3d/Model3D.h"

namespace {

using build::Chunk;
using build::FaceList;
using build::File;
using build::LocalAxes;
using build::Mapping;
using build::Object;
using build::VertexList;

// Loads well-formed .3ds files built in memory and compares the resulting arrays with values
// worked out by hand. A test joins chunk strings into a mesh, wraps them with Object and File, and
// passes them through this helper, whose last three arguments end up in the faces as draw mode,
// texture slot and second slot. The order of the strings matters, because the loader handles
// chunks in file order. The tests share only constants and helpers; where one model is loaded
// twice, the second load is meant to replace the first.
bool Load(Model3D& m, const std::string& bytes, u16 mode = 2, u16 slot = 7, u16 second = 41) {
    return m.Load3dsBytes(reinterpret_cast<const u8*>(bytes.data()), bytes.size(), mode, slot,
                          second);
}

// Compares within a few units in the last place, for values that went through a division or a
// square root. Coordinates that must come through bit for bit are compared with EXPECT_EQ instead.
void ExpectVector(const Vector3& v, float x, float y, float z) {
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
}

const std::string kTriangleMapping = Mapping({{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.25f}});

TEST(Model3ds, TriangleWithoutLocalAxesKeepsItsVerticesAsRead) {
    const std::string mesh = VertexList({{1.23456f, 2.5f, -0.0004f}, {4, 2.5f, 0}, {1, 5, 0}}) +
                             kTriangleMapping + FaceList({{0, 1, 2}});
    Model3D m;
    ASSERT_TRUE(Load(m, File(Object("tri", mesh)), 3, 296, 40));
    ASSERT_EQ(m.vertexCount, 3);
    // The exact comparison shows that the vertices are neither turned nor cut when there is no
    // local-axes chunk.
    EXPECT_EQ(m.vertices[0].x, 1.23456f);
    EXPECT_EQ(m.vertices[0].y, 2.5f);
    EXPECT_EQ(m.vertices[0].z, -0.0004f);

    ASSERT_EQ(m.mappingCount, 3);
    EXPECT_EQ(m.mapping[0].u, 0);
    // Mapping values are scaled by 255 * 65536 = 16711680 and v is flipped first, so v = 0 gives
    // 16711680 and v = 1 gives 0. The third pair has u = 0.5, which gives 8355840, and v = 0.25,
    // which gives 0.75 * 16711680 = 12533760.
    EXPECT_EQ(m.mapping[0].v, 16711680);
    EXPECT_EQ(m.mapping[1].u, 16711680);
    EXPECT_EQ(m.mapping[1].v, 0);
    EXPECT_EQ(m.mapping[2].u, 8355840);
    EXPECT_EQ(m.mapping[2].v, 12533760);

    ASSERT_EQ(m.faceCount, 1);
    const Face3D& f = m.faces[0];
    EXPECT_EQ(f.a, 0);
    EXPECT_EQ(f.b, 1);
    EXPECT_EQ(f.c, 2);
    EXPECT_EQ(f.drawMode, 3);
    EXPECT_EQ(f.textureSlot, 296);
    EXPECT_EQ(f.secondSlot, 40);
    // A face holds the address of the model that loaded it.
    EXPECT_EQ(f.model, &m);
}

TEST(Model3ds, LocalAxesTurnZUpIntoYUpAndCutToThousandths) {
    const std::string mesh =
        VertexList({{1.23456f, 2.5f, -0.0004f}, {-1.9999f, 0.0f, 3.0001f}, {0.5f, 0.25f, 0.125f}}) +
        kTriangleMapping + LocalAxes() + FaceList({{0, 1, 2}});
    Model3D m;
    ASSERT_TRUE(Load(m, File(Object("tri", mesh))));
    ASSERT_EQ(m.vertexCount, 3);
    // A vertex (x, y, z) becomes (x, z, -y), cut to three decimals: 1.23456 gives 1.234, the old z
    // of -0.0004 gives 0, and the old y of 2.5 gives -2.5.
    EXPECT_EQ(m.vertices[0].x, 1.234f);
    EXPECT_EQ(m.vertices[0].y, 0.0f);
    EXPECT_EQ(m.vertices[0].z, -2.5f);
    // The cut goes toward zero: -1.9999 becomes -1.999, where rounding down would give -2.
    ExpectVector(m.vertices[1], -1.999f, 3.0f, 0.0f);
    ExpectVector(m.vertices[2], 0.5f, 0.125f, -0.25f);

    // Vertices read after the chunk are not turned.
    const std::string late = LocalAxes() +
                             VertexList({{1.23456f, 2.5f, -0.0004f}, {4, 2.5f, 0}, {1, 5, 0}}) +
                             kTriangleMapping + FaceList({{0, 1, 2}});
    Model3D n;
    ASSERT_TRUE(Load(n, File(Object("tri", late))));
    // The same first vertex as above, now unchanged, because the turn applies to the vertices
    // present when the chunk is met.
    EXPECT_EQ(n.vertices[0].x, 1.23456f);
    EXPECT_EQ(n.vertices[0].z, -0.0004f);
}

TEST(Model3ds, TriangleNormalsShareOneEntry) {
    const std::string mesh = VertexList({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}) + kTriangleMapping +
                             FaceList({{0, 1, 2}});
    Model3D m;
    ASSERT_TRUE(Load(m, File(Object("tri", mesh))));
    // With a single face each corner's sum is the face normal itself, so the corners find the
    // entry that is already there instead of adding one.
    ASSERT_EQ(m.normalCount, 1);
    // The edges (2, 0, 0) and (0, 2, 0) have the cross product (0, 0, 4), which normalises to (0,
    // 0, 1).
    ExpectVector(m.normals[0], 0, 0, 1);
    const Face3D& f = m.faces[0];
    EXPECT_EQ(f.faceNormal, 0);
    EXPECT_EQ(f.cornerNormals[0], 0);
    EXPECT_EQ(f.cornerNormals[1], 0);
    EXPECT_EQ(f.cornerNormals[2], 0);
}

TEST(Model3ds, CoplanarFacesShareTheirNormal) {
    // A square as two triangles over four shared vertices.
    const std::string mesh = VertexList({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}) +
                             Mapping(build::SomeMapping(4)) + FaceList({{0, 1, 2}, {0, 2, 3}});
    Model3D m;
    ASSERT_TRUE(Load(m, File(Object("sq", mesh))));
    ASSERT_EQ(m.faceCount, 2);
    // Vertices 0 and 2 belong to both triangles and sum to (0, 0, 2), which normalises back to the
    // shared (0, 0, 1), so no second entry appears.
    EXPECT_EQ(m.normalCount, 1);
    EXPECT_EQ(m.faces[0].faceNormal, m.faces[1].faceNormal);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(m.faces[1].cornerNormals[k], 0);
}

TEST(Model3ds, CornersAreSmoothedAcrossASeamByPosition) {
    // Two faces bent along the edge P-Q, each with its own copies of P and Q (a texture seam).
    const std::string mesh =
        VertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 0}, {0.5f, -1, -1}}) +
        Mapping(build::SomeMapping(6)) + FaceList({{0, 1, 2}, {3, 4, 5}});
    Model3D m;
    ASSERT_TRUE(Load(m, File(Object("seam", mesh))));
    ASSERT_EQ(m.faceCount, 2);
    const Face3D& f0 = m.faces[0];
    const Face3D& f1 = m.faces[1];
    ExpectVector(m.normals[f0.faceNormal], 0, 0, 1);
    const float r = 1.0f / std::sqrt(2.0f);
    // The second face has edges (-1, 0, 0) and (-0.5, -1, -1), whose cross product is (0, -1, 1);
    // dividing by the square root of 2 gives (0, -r, r).
    ExpectVector(m.normals[f1.faceNormal], 0, -r, r);

    // P and Q on both sides get the one smoothed normal; R and S keep their face's.
    const Vector3 sum{0, -r, 1 + r};
    // The sum is about (0, -0.707, 1.707) with length 1.848, so the smoothed normal is about (0,
    // -0.383, 0.924).
    const float len = std::sqrt(sum.y * sum.y + sum.z * sum.z);
    const u16 smooth = f0.cornerNormals[0];
    ExpectVector(m.normals[smooth], 0, sum.y / len, sum.z / len);
    EXPECT_EQ(f0.cornerNormals[1], smooth);
    // Vertex 3 is a copy of Q and vertex 4 a copy of P. Equal entries here show that corners are
    // matched by position and not by vertex index.
    EXPECT_EQ(f1.cornerNormals[0], smooth);
    EXPECT_EQ(f1.cornerNormals[1], smooth);
    // R and S touch one face each: their normal is that face's, normalised once more (which may
    // move its last bit, and then it is an entry of its own).
    for (const Face3D* f : {&f0, &f1}) {
        // Repeats the loader's second normalisation, so that the comparison below can be exact.
        Vector3 again = m.normals[f->faceNormal];
        NormalizeVector(m.normals[f->faceNormal], again);
        const Vector3& got = m.normals[f->cornerNormals[2]];
        EXPECT_EQ(got.x, again.x);
        EXPECT_EQ(got.y, again.y);
        EXPECT_EQ(got.z, again.z);
    }
    EXPECT_EQ(f0.cornerNormals[2], f0.faceNormal);  // (0, 0, 1) normalises to itself
}

TEST(Model3ds, ACornerWhoseSumVanishesTakesTheFaceNormal) {
    // A triangle and its back face over the same vertices: every corner sums to zero.
    const std::string mesh = VertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) + kTriangleMapping +
                             FaceList({{0, 1, 2}, {0, 2, 1}});
    Model3D m;
    ASSERT_TRUE(Load(m, File(Object("two", mesh))));
    // (0, 0, 1) and (0, 0, -1) cancel at each corner and a zero vector has no direction, so the
    // corners fall back to their face's normal and only the two face normals are stored.
    ASSERT_EQ(m.normalCount, 2);
    for (int face = 0; face < 2; ++face) {
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(m.faces[face].cornerNormals[k], m.faces[face].faceNormal) << face << k;
        }
    }
    EXPECT_EQ(m.normals[m.faces[1].faceNormal].z, -1.0f);
}

TEST(Model3ds, WrongMagicLeavesTheMeshEmpty) {
    const std::string good = File(Object("tri", VertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) +
                                                    kTriangleMapping + FaceList({{0, 1, 2}})));
    Model3D m;
    ASSERT_TRUE(Load(m, good));
    std::string bad = good;
    // The id is stored low byte first, so changing the first byte turns 0x4D4D into 0x4D4C.
    bad[0] = 0x4C;
    EXPECT_FALSE(Load(m, bad));
    // The good mesh loaded before must be gone as well: a refused file leaves an empty model, not
    // the old one.
    EXPECT_EQ(m.vertexCount, 0);
    EXPECT_EQ(m.faceCount, 0);
    EXPECT_EQ(m.normalCount, 0);
    EXPECT_EQ(m.vertices, nullptr);
    EXPECT_EQ(m.faces, nullptr);
    EXPECT_FALSE(Load(m, ""));
}

TEST(Model3ds, UnknownChunksAndMisplacedOnesAreSkipped) {
    // Material and smoothing groups inside the face list, unknown chunks at every level, and a
    // vertex list outside any mesh, which must not be read.
    const std::string groups =
        Chunk(0x4130, std::string("Mat\0", 4) + build::U16(1) + build::U16(0)) +
        Chunk(0x4150, build::U32(1));
    const std::string mesh = Chunk(0x4111, "flags") +
                             VertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) + kTriangleMapping +
                             FaceList({{0, 1, 2}}, groups) + Chunk(0x4165, "x");
    // Four vertices at 9 differ from the real mesh in count and in position, so reading this list
    // by mistake would show in the checks below.
    const std::string stray = VertexList({{9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}});
    // Put together by hand because Object leaves no room for other chunks between the name and the
    // mesh.
    const std::string object = Chunk(0x4000, std::string("obj\0", 4) + Chunk(0x4600, "light") +
                                                 stray + Chunk(0x4100, mesh));
    const std::string editor = Chunk(0x3D3E, build::U32(3)) + Chunk(0xAFFF, Chunk(0xA000, "m")) +
                               stray + object;
    const std::string file = Chunk(0x4D4D, Chunk(0x0002, build::U32(3)) + stray +
                                               Chunk(0x3D3D, editor) + Chunk(0xB000, ""));
    Model3D m;
    ASSERT_TRUE(Load(m, file));
    EXPECT_EQ(m.vertexCount, 3);
    EXPECT_EQ(m.faceCount, 1);
    EXPECT_EQ(m.vertices[1].x, 1.0f);
}

TEST(Model3ds, TheLastObjectsArraysAreKept) {
    const std::string first = Object("one", VertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) +
                                                kTriangleMapping + FaceList({{0, 1, 2}}));
    const std::string second =
        Object("two", VertexList({{0, 0, 5}, {2, 0, 5}, {2, 2, 5}, {0, 2, 5}}) +
                          Mapping(build::SomeMapping(4)) + FaceList({{0, 1, 2}, {0, 2, 3}}));
    Model3D m;
    ASSERT_TRUE(Load(m, File(first + second)));
    // The second object's 4 vertices and 2 faces replace the first one's; appending would give 7
    // and 3.
    EXPECT_EQ(m.vertexCount, 4);
    EXPECT_EQ(m.mappingCount, 4);
    EXPECT_EQ(m.faceCount, 2);
    EXPECT_EQ(m.vertices[0].z, 5.0f);
}

TEST(Model3ds, ReloadingReplacesTheMeshAndSetMaterialWritesEveryFace) {
    Model3D m;
    ASSERT_TRUE(Load(m, File(Object("sq", VertexList({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}) +
                                              Mapping(build::SomeMapping(4)) +
                                              FaceList({{0, 1, 2}, {0, 2, 3}})))));
    // Differs from the loaded mode 2, slot 7 and second slot 41 in all three values, so a value
    // left unwritten would show.
    m.SetMaterial(3, 9, 40);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(m.faces[i].drawMode, 3);
        EXPECT_EQ(m.faces[i].textureSlot, 9);
        EXPECT_EQ(m.faces[i].secondSlot, 40);
    }
    ASSERT_TRUE(Load(m,
                     File(Object("tri", VertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) +
                                            kTriangleMapping + FaceList({{0, 1, 2}}))),
                     2, 5, 0));
    // The reload shrinks the mesh from 4 vertices to 3 and gives its face the material passed to
    // this load, with nothing left of the SetMaterial call.
    EXPECT_EQ(m.vertexCount, 3);
    EXPECT_EQ(m.faceCount, 1);
    EXPECT_EQ(m.faces[0].textureSlot, 5);
    EXPECT_EQ(m.faces[0].drawMode, 2);
}

TEST(Model3ds, LoadFromAFileClosesIt) {
    const std::string bytes = File(Object("tri", VertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) +
                                                     kTriangleMapping + FaceList({{0, 1, 2}})));
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    // Moves back to the start, and is also required between writing and reading on the same
    // stream.
    std::rewind(f);
    Model3D m;
    EXPECT_TRUE(m.Load3ds(f, 2, 1, 0));  // closes f; ASan would report a use after this
    EXPECT_EQ(m.faceCount, 1);
    // A null file fails and still empties the model, which held one face from the load before.
    EXPECT_FALSE(m.Load3ds(nullptr, 2, 1, 0));
    EXPECT_EQ(m.faceCount, 0);
}

}  // namespace
