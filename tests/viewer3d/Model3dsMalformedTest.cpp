// Hostile and broken .3ds files: each ends the read at once, keeps only what was valid before
// the fault, and never reads or writes outside its arrays (the suite runs under the sanitizers).
#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "Build3ds.h"
#include "viewer3d/Model3D.h"

namespace {

using build::Chunk;
using build::ChunkWithLength;
using build::F32;
using build::FaceList;
using build::File;
using build::LocalAxes;
using build::Mapping;
using build::Object;
using build::U16;
using build::U32;
using build::VertexList;

// Loads damaged .3ds byte strings and checks the result, how much of the mesh was kept and how
// long the load took. The loads go through LoadTimed, which also checks that the kept faces index
// only kept vertices and normals, and hands the counts back as an Outcome. The inputs come from a
// table of single faults, a mesh at the face limit, each possible truncation of a good file, and
// pseudo-random byte changes. The good pieces they are built from are constant strings shared by
// the tests.
constexpr auto kTimeLimit = std::chrono::seconds(2);

// The field order matters, because the case table fills this by position: result, vertices,
// mapping pairs, faces.
struct Outcome {
    bool ok;
    u16 vertices, mapping, faces;
};

// Takes the model from the caller so that a test can look at it after the load. The time is
// compared once the load has returned, so the limit catches slow loads.
Outcome LoadTimed(Model3D& m, const std::string& bytes) {
    const auto start = std::chrono::steady_clock::now();
    const bool ok =
        m.Load3dsBytes(reinterpret_cast<const u8*>(bytes.data()), bytes.size(), 2, 1, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, kTimeLimit);
    // Whatever was kept is consistent: every face indexes kept vertices and normals.
    for (u16 i = 0; i < m.faceCount; ++i) {
        const Face3D& f = m.faces[i];
        for (u16 v : {f.a, f.b, f.c}) EXPECT_LT(v, m.vertexCount);
        EXPECT_LT(f.faceNormal, m.normalCount);
        // Corner normals index the same array as the face normal, so one count bounds both.
        for (u16 n : f.cornerNormals) EXPECT_LT(n, m.normalCount);
    }
    return {ok, m.vertexCount, m.mappingCount, m.faceCount};
}

const std::string kTri = VertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
const std::string kTriMap = Mapping({{0, 0}, {1, 0}, {0, 1}});
const std::string kTriFace = FaceList({{0, 1, 2}});
// Uses the three strings above, so it has to stay below them: constants of one file are built in
// the order they are written.
const std::string kGood = File(Object("tri", kTri + kTriMap + kTriFace));

std::string Vertices(std::initializer_list<float> values) {
    // Takes three floats per vertex, so nine values give a count of 3. Count and chunk length are
    // both right, which leaves the values themselves as the fault under test.
    std::string body = U16(static_cast<unsigned>(values.size() / 3));
    for (float f : values) body += F32(f);
    return Chunk(0x4110, body);
}

struct Case {
    const char* name;
    std::string bytes;
    Outcome expect;
};

// Compares all four fields of the outcome for each case. A bad third vertex, for example, expects
// {false, 2, 0, 0}: the two vertices before it stay, and the mapping and face chunks behind it add
// nothing.
TEST(Model3dsMalformed, EachFaultEndsTheReadWithWhatWasValid) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::string longName(16, 'n');
    // One face more than the limit. The indices 0, 1, 2 are valid for the triangle's vertices, so
    // the count alone is what makes the list fail.
    std::string tooMany = U16(16384);
    for (int i = 0; i < 16384; ++i) tooMany += U16(0) + U16(1) + U16(2) + U16(0);

    // clang-format off
    const Case cases[] = {
        {"main chunk length below 6", ChunkWithLength(0x4D4D, 5, Chunk(0x3D3D, "")), {false, 0, 0, 0}},
        {"sub-chunk length below 6",
         File(Object("t", kTri + kTriMap + ChunkWithLength(0x4120, 0, "") + kTriFace)), {false, 3, 3, 0}},
        {"zero-length chunk in the editor", Chunk(0x4D4D, Chunk(0x3D3D, ChunkWithLength(0x1234, 0, "abcdef"))),
         {false, 0, 0, 0}},
        {"chunk past its parent",
         File(Object("t", kTri + kTriMap + ChunkWithLength(0x4120, 400, U16(1) + U16(0) + U16(1) + U16(2) + U16(0)))),
         {false, 3, 3, 0}},
        {"skipped chunk past its parent", File(Object("t", kTri + kTriMap + kTriFace + ChunkWithLength(0x4150, 99, ""))),
         {false, 3, 3, 1}},
        {"main chunk longer than the file", ChunkWithLength(0x4D4D, 10000, kGood.substr(6)), {false, 3, 3, 1}},
        {"trailing bytes shorter than a chunk header", File(Object("t", kTri + kTriMap + kTriFace + "xyz")),
         {false, 3, 3, 1}},
        {"name without terminator", File(Chunk(0x4000, longName + Chunk(0x4100, kTri + kTriMap + kTriFace))),
         {false, 0, 0, 0}},
        {"name ending at its chunk's end", File(Chunk(0x4000, "abc")), {false, 0, 0, 0}},
        {"name of 15 characters and its terminator", File(Object(std::string(15, 'n'), kTri + kTriMap + kTriFace)),
         {true, 3, 3, 1}},
        {"face index past the vertices",
         File(Object("t", kTri + kTriMap + FaceList({{0, 1, 2}, {0, 1, 3}, {2, 1, 0}}))), {false, 3, 3, 2}},
        {"faces past the mapping pairs are kept",
         File(Object("t", VertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}) + kTriMap +
                              FaceList({{0, 1, 2}, {1, 3, 2}}))),
         {true, 4, 3, 2}},
        {"faces without any mapping are kept", File(Object("t", kTri + kTriFace)), {true, 3, 0, 1}},
        {"NaN vertex", File(Object("t", Vertices({0, 0, 0, 1, nan, 0, 0, 1, 0}) + kTriMap + kTriFace)),
         {false, 1, 0, 0}},
        {"infinite vertex", File(Object("t", Vertices({0, 0, 0, 1, 0, 0, 0, 1, -inf}) + kTriMap + kTriFace)),
         {false, 2, 0, 0}},
        {"vertex too large", File(Object("t", Vertices({0, 0, 0, 1, 0, 0, 0, 3e6f, 0}) + kTriMap + kTriFace)),
         {false, 2, 0, 0}},
        {"mapping above 128", File(Object("t", kTri + Mapping({{0, 0}, {128.5f, 0}, {0, 1}}) + kTriFace)),
         {false, 3, 1, 0}},
        {"mapping below -128", File(Object("t", kTri + Mapping({{0, 0}, {0, 1}, {0, -129}}) + kTriFace)),
         {false, 3, 2, 0}},
        {"mapping NaN", File(Object("t", kTri + Mapping({{nan, 0}, {0, 1}, {1, 1}}) + kTriFace)), {false, 3, 0, 0}},
        {"mapping whose flip would overflow", File(Object("t", kTri + Mapping({{0, 0}, {0, -128}, {1, 1}}) + kTriFace)),
         {false, 3, 1, 0}},
        {"mapping at the edges of its range",
         File(Object("t", kTri + Mapping({{128, 128}, {-128, -127}, {1, 1}}) + kTriFace)), {true, 3, 3, 1}},
        {"more than 16383 faces", File(Object("t", kTri + kTriMap + Chunk(0x4120, tooMany))), {false, 3, 3, 0}},
        {"vertex list claiming more than it holds",
         File(Object("t", Chunk(0x4110, U16(100) + F32(0) + F32(0) + F32(0) + F32(1) + F32(0) + F32(0)))),
         {false, 2, 0, 0}},
        {"face list claiming more than it holds",
         File(Object("t", kTri + kTriMap + Chunk(0x4120, U16(9) + U16(0) + U16(1) + U16(2) + U16(0) + U16(5)))),
         {false, 3, 3, 1}},
        {"mapping list without its count", File(Object("t", kTri + Chunk(0x4140, "x") + kTriFace)), {false, 3, 0, 0}},
        {"local axes cut short", File(Object("t", kTri + kTriMap + Chunk(0x4160, std::string(47, '\0')))),
         {false, 3, 3, 0}},
        {"just the magic", U16(0x4D4D), {false, 0, 0, 0}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model for each case, so that the counts cannot come from the case before.
        Model3D m;
        const Outcome got = LoadTimed(m, c.bytes);
        EXPECT_EQ(got.ok, c.expect.ok);
        EXPECT_EQ(got.vertices, c.expect.vertices);
        EXPECT_EQ(got.mapping, c.expect.mapping);
        EXPECT_EQ(got.faces, c.expect.faces);
    }
}

TEST(Model3dsMalformed, TheLargestMeshAllowedLoadsInTime) {
    // 16383 faces are accepted while the table above expects 16384 to be refused, so the two tests
    // together fix the limit from both sides.
    std::string faces = U16(16383);
    // The indices rotate through 0 1 2, 1 2 0 and 2 0 1. Rotation keeps the winding, so the faces
    // have the same normal.
    for (int i = 0; i < 16383; ++i)
        faces += U16(i % 3) + U16((i + 1) % 3) + U16((i + 2) % 3) + U16(0);
    Model3D m;
    const Outcome got = LoadTimed(m, File(Object("t", kTri + kTriMap + Chunk(0x4120, faces))));
    EXPECT_TRUE(got.ok);
    EXPECT_EQ(got.faces, 16383);
    // Face and corner normals all come out as (0, 0, 1) and share one entry, however many faces
    // there are.
    EXPECT_EQ(m.normalCount, 1);
}

TEST(Model3dsMalformed, EveryTruncationEndsCleanly) {
    const std::string full = File(
        Object("tri", kTri + kTriMap + LocalAxes() + FaceList({{0, 1, 2}}, Chunk(0x4150, U32(1)))));
    // n stops one short of the full size, so at least one byte is missing in each round and the
    // main chunk claims more than the file holds.
    for (std::size_t n = 0; n < full.size(); ++n) {
        SCOPED_TRACE(n);
        Model3D m;
        const Outcome got = LoadTimed(m, full.substr(0, n));
        EXPECT_FALSE(got.ok);
    }
    // The uncut file has to load, which shows that the failures above come from the cut and not
    // from the file itself.
    Model3D m;
    EXPECT_TRUE(LoadTimed(m, full).ok);
}

// The result of a load is ignored here, since a changed byte may well leave a valid file. What
// counts are the checks inside LoadTimed and that the load returns.
TEST(Model3dsMalformed, MutatedFilesNeverCrashOrHang) {
    const std::string base =
        File(Object("obj", kTri + kTriMap + LocalAxes() +
                               FaceList({{0, 1, 2}, {2, 1, 0}}, Chunk(0x4130, "m\0"))));
    // The fixed seed gives the same 3000 files on each run, so a failure can be repeated.
    u32 seed = 12345;
    // The product wraps modulo 2^32, as unsigned arithmetic does; the shift and mask then give a
    // value from 0 to 32767.
    auto next = [&] { return seed = seed * 214013u + 2531011u, (seed >> 16) & 0x7FFF; };
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = base;
        const int flips = 1 + static_cast<int>(next() % 4);
        // The right side of the assignment is evaluated first, so the new value is drawn before
        // its position. Splitting the statement the other way round would give different files.
        for (int k = 0; k < flips; ++k)
            bytes[next() % bytes.size()] = static_cast<char>(next() & 0xFF);
        Model3D m;
        LoadTimed(m, bytes);
    }
}

}  // namespace
