// The scene's frame: spin, zoom-in and tilt, the projection with its clamp, culling, the limits of
// the point buffer and face list, the far-to-near order and the dispatch to the fillers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Build3ds.h"
#include "viewer3d/Model3D.h"
#include "viewer3d/Scene3D.h"
#include "viewer3d/SceneModelList.h"

namespace {

// A product line without a tilt, so the matrix holds only the zoom and the spin.
constexpr i32 kNoTilt = 99;

// The first four values pick the vertices and the one normal of a face; the rest default to draw
// mode 2 with the texture in slot 1. A test about geometry alone can write {0, 1, 2, 0}.
struct FaceSpec {
    u16 a, b, c;
    u16 normal;
    u16 drawMode = 2;
    u16 slot = 1;
    u16 second = 2;
};

// A mesh built directly, normals given rather than derived.
void Build(Model3D& m, const std::vector<Vector3>& vertices, const std::vector<Vector3>& normals,
           const std::vector<FaceSpec>& faces) {
    // Dropping the old arrays first lets a mesh that already holds data be built again. The counts
    // below are 16 bits wide, so a list may not pass 65535 entries.
    m.Free();
    m.vertexCount = m.mappingCount = static_cast<u16>(vertices.size());
    m.vertices.reset(new Vector3[vertices.size()]);
    m.mapping.reset(new MapCoord[vertices.size()]);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        m.vertices[i] = vertices[i];
        // Mapping is 16.16 fixed point, so vertex i sits at texel (i, 0): vertex 2 gets 0x20000.
        m.mapping[i] = {static_cast<i32>(i) << 16, 0};
    }
    m.normalCount = static_cast<u16>(normals.size());
    // One element beyond the count keeps the array from having zero length when a test gives no
    // normals; the face array below does the same.
    m.normals.reset(new Vector3[normals.size() + 1]);
    for (std::size_t i = 0; i < normals.size(); ++i) m.normals[i] = normals[i];
    m.faceCount = static_cast<u16>(faces.size());
    m.faces.reset(new Face3D[faces.size() + 1]);
    for (std::size_t i = 0; i < faces.size(); ++i) {
        Face3D& f = m.faces[i];
        const FaceSpec& s = faces[i];
        f.a = s.a, f.b = s.b, f.c = s.c;
        f.faceNormal = s.normal;
        // One normal for the face and its three corners makes an environment lookup the same over
        // the whole triangle.
        f.cornerNormals[0] = f.cornerNormals[1] = f.cornerNormals[2] = s.normal;
        f.drawMode = s.drawMode;
        f.textureSlot = s.slot;
        f.secondSlot = s.second;
        // The face points back at its mesh, so the mesh must stay at this address for as long as
        // its faces are used.
        f.model = &m;
    }
}

// Each test gets its own scene, an empty list and an empty mesh. The usual order is Build, Append,
// Frame, then the checks: Transform fills the points and the face list that the checks and
// DrawFaces read.
class Scene : public ::testing::Test {
protected:
    void SetUp() override {
        BuildSineTable();
        scene = std::make_unique<Scene3D>();
        scene->Construct();
        list = std::make_unique<SceneModelList>();
    }
    // One frame with no time passing.
    void Frame(i32 line = kNoTilt, u32 ms = 0) { scene->Transform(*list, ms, line); }
    // Holds what the last Frame wrote: x and y on the screen and a depth in z. With a single mesh
    // the index is the vertex's own; the normals follow the vertices in the same buffer.
    const Vector3& Point(int i) const { return scene->points[i]; }
    // Only the zoom scales the matrix: a zoom-in step scales by the zoom as it stands.
    void ScaleNextFrameBy(f32 k) {
        // Good for one frame: while this flag is set each frame also moves the zoom on, so a
        // second Frame would use another scale.
        scene->zoomIn = 1;
        scene->zoom = k;
    }

    std::unique_ptr<Scene3D> scene;
    std::unique_ptr<SceneModelList> list;
    // The list links this object by its address and takes no copy.
    Model3D mesh;
};

// clang-format off
TEST_F(Scene, ProjectionWithTheCentreAndTheEyeDistance) {
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    Build(mesh, {{10, 20, 1600}, {100, -40, 0}, {0, 0, -800}, {1000, 0, 0}, {0, 1000, 0}, {-1000, -1000, 0},
                 {nan, 5, 0}, {1e30f, 1e30f, 1e30f}},
          {}, {});
    list->Append(&mesh);
    ScaleNextFrameBy(0.5f);
    Frame();
    // At z = 800 after the transform the divisor is 0: the point is placed unprojected.
    EXPECT_EQ(Point(0).x, 205.0f);
    // Unprojected, the halved vertex (5, 10, 800) is only offset from the centre: 200 + 5 and 250
    // - 10, as y grows downwards on the screen.
    EXPECT_EQ(Point(0).y, 240.0f);
    EXPECT_EQ(Point(0).z, 200.0f);  // 2 d + 200
    // (100, -40, 0) halves to (50, -20, 0). Its distance is 800, so the projection leaves its size
    // alone: 200 + 50, 250 + 20, and a depth of 2 x 800 + 200.
    EXPECT_EQ(Point(1).x, 250.0f);
    EXPECT_EQ(Point(1).y, 270.0f);
    EXPECT_EQ(Point(1).z, 1800.0f);
    // Farther away: 800 / 1200 of the size.
    EXPECT_FLOAT_EQ(Point(2).x, 200.0f);
    // z = -800 halves to -400, which is 1200 from the eye: 2 x 1200 + 200.
    EXPECT_EQ(Point(2).z, 2600.0f);
    // Outside the rectangle 40..360 x 50..450 a point is pulled onto its edge.
    EXPECT_EQ(Point(3).x, 360.0f);
    // Each axis is clamped by itself: x would be 200 + 500 = 700 and is cut to 360, while y stays
    // at the centre.
    EXPECT_EQ(Point(3).y, 250.0f);
    EXPECT_EQ(Point(4).x, 200.0f);
    EXPECT_EQ(Point(4).y, 50.0f);
    // Both axes leave the rectangle here: 200 - 500 = -300 and 250 + 500 = 750.
    EXPECT_EQ(Point(5).x, 40.0f);
    EXPECT_EQ(Point(5).y, 450.0f);
    // What is not a number lands on the top-left corner; infinities on the edges.
    EXPECT_EQ(Point(6).x, 40.0f);
    // The vertex's own y is 5, but the matrix product mixes x into every row, and NaN times 0 is
    // still NaN.
    EXPECT_EQ(Point(6).y, 50.0f);
    // Only the range is asserted for the huge point, not which edge it ends on.
    EXPECT_GE(Point(7).x, 40.0f);
    EXPECT_LE(Point(7).x, 360.0f);
    EXPECT_GE(Point(7).y, 50.0f);
    EXPECT_LE(Point(7).y, 450.0f);
}
// clang-format on

TEST_F(Scene, FacesTurnedAwayPastTheLimitAreDropped) {
    // Normals halved by the zoom: -0.1 becomes exactly -0.05, -0.098 becomes -0.049.
    Build(mesh, {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}},
          {{0, 0, -0.1f}, {0, 0, -0.098f}, {0, 0, 1}, {0, 0, -1}},
          {{0, 1, 2, 0}, {0, 1, 2, 1}, {0, 1, 2, 2}, {0, 1, 2, 3}});
    list->Append(&mesh);
    ScaleNextFrameBy(0.5f);
    Frame();
    // facing is the z of the transformed normal, and it is written for dropped faces too. The
    // limit itself is dropped: -0.05 goes, -0.049 stays.
    EXPECT_EQ(mesh.faces[0].facing, -0.05f);
    EXPECT_EQ(mesh.faces[1].facing, -0.049f);
    ASSERT_EQ(scene->faceCount, 2);
    // Both kept faces use the same vertices and so have equal depths, which leaves them in mesh
    // order.
    EXPECT_EQ(scene->faceList[0], &mesh.faces[1]);
    EXPECT_EQ(scene->faceList[1], &mesh.faces[2]);
    EXPECT_EQ(mesh.faces[1].vertexBase, 0);
    // The mesh's normals go into the point buffer right behind its three vertices, hence base 3.
    EXPECT_EQ(mesh.faces[1].normalBase, 3);
    EXPECT_EQ(mesh.faces[1].model, &mesh);
}

TEST_F(Scene, ZoomInFromNothingToTheFullSize) {
    Build(mesh, {{100, 0, 0}}, {}, {});
    list->Append(&mesh);
    // At spin angle 0 the cosine is 1, so m[0] shows the zoom alone.
    scene->ResetSpin();
    scene->StartZoomIn();
    Frame();
    EXPECT_EQ(scene->matrix.m[0], 0.0f);
    EXPECT_EQ(Point(0).x, 200.0f);  // every point at the centre
    // Frame 1 was drawn above, so the loop ends after frame 83, still short of the full size.
    for (int frame = 2; frame <= 83; ++frame) Frame();
    EXPECT_LT(scene->matrix.m[0], 0.82f);
    EXPECT_GT(scene->matrix.m[0], 0.81f);
    EXPECT_EQ(scene->zoomIn, 1);
    Frame();  // 84
    // The last step lands on 0.82 exactly and clears the flag in the same frame.
    EXPECT_EQ(scene->matrix.m[0], 0.82f);
    EXPECT_EQ(scene->zoomIn, 0);
    EXPECT_EQ(scene->zoom, 0.82f);
    // With the flag clear the size holds, and the point rests at 200 + 100 x 0.82.
    Frame();
    EXPECT_EQ(scene->matrix.m[0], 0.82f);
    EXPECT_EQ(Point(0).x, 282.0f);
}

TEST_F(Scene, SpinTurnsOnceIn4096Milliseconds) {
    Build(mesh, {{100, 0, 0}}, {}, {});
    list->Append(&mesh);
    scene->ResetSpin();
    Frame(kNoTilt, 16);
    EXPECT_EQ(scene->spinAngle, 4.0f);  // 16 ms x 2.0 x 0.125
    // A quarter turn about the vertical axis moves the point from the right to the back.
    Frame(kNoTilt, 1024 - 16);
    // The angle counts 1024 steps to a turn, one for every 4 ms, so 1024 ms in all make 256, a
    // quarter.
    EXPECT_EQ(scene->spinAngle, 256.0f);
    EXPECT_NEAR(Point(0).x, 200.0f, 1e-3f);
    // The point at x = 82 has turned to z = -82, which is 882 from the eye.
    EXPECT_NEAR(Point(0).z, 2.0f * (800.0f + 82.0f) + 200.0f, 1e-3f);
    // A whole turn later the angle is back in the first turn and the point where it was.
    Frame(kNoTilt, 4096);
    EXPECT_EQ(scene->spinAngle, 256.0f);
    // This adds 1023744 steps to the 256 already there, 1024000 in all: exactly 1000 turns, so the
    // wrap must leave 0 with no remainder.
    Frame(kNoTilt, 4096 * 1000 - 1024);
    EXPECT_EQ(scene->spinAngle, 0.0f);
    EXPECT_EQ(Point(0).x, 282.0f);
}

TEST_F(Scene, TheTiltFollowsTheProductLine) {
    EXPECT_EQ(Scene3D::TiltFor(0), 270);
    EXPECT_EQ(Scene3D::TiltFor(1), 200);
    EXPECT_EQ(Scene3D::TiltFor(2), 70);
    Build(mesh, {{0, 0, 100}}, {}, {});
    list->Append(&mesh);
    f32 ys[3];
    for (i32 line = 0; line < 3; ++line) {
        // The three frames run on one scene, and each expected value uses its own tilt alone, so a
        // tilt carried over from the frame before would show.
        Frame(line);
        const f32 s = SinLookup(Scene3D::TiltFor(line)), c = CosLookup(Scene3D::TiltFor(line));
        // The vertex lies on the z axis, so only the tilt's sine and cosine reach its y and z. The
        // line after next projects that pair as Transform does.
        const f32 py = 100.0f * -(0.82f * s), pz = 100.0f * (0.82f * c);
        ys[line] = Point(0).y;
        EXPECT_FLOAT_EQ(ys[line], 250.0f - py * 800.0f / (800.0f - pz)) << line;
    }
    EXPECT_NE(ys[0], ys[1]);
    EXPECT_NE(ys[1], ys[2]);
    EXPECT_NE(ys[0], ys[2]);
}

// clang-format off
TEST_F(Scene, FacesAreSortedFarToNearAndEqualDepthsKeepTheirOrder) {
    // The mesh lists its faces near to far, the reverse of the wanted order, so an unsorted list
    // cannot pass.
    std::vector<FaceSpec> faces = {{0, 1, 2, 0}};  // near
    for (int i = 0; i < 40; ++i) faces.push_back({3, 4, 5, 0});  // middle, all the same depth
    faces.push_back({6, 7, 8, 0});  // far
    Build(mesh, {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, -50}, {10, 0, -50}, {0, 10, -50}, {0, 0, -100},
                 {10, 0, -100}, {0, 10, -100}},
          {{0, 0, 1}}, faces);
    list->Append(&mesh);
    Frame();
    ASSERT_EQ(scene->faceCount, 42);
    EXPECT_EQ(scene->faceList[0], &mesh.faces[41]);
    // An unstable sort can keep a handful of equal items in place by luck; forty give it room to
    // show itself.
    for (int i = 1; i <= 40; ++i) EXPECT_EQ(scene->faceList[i], &mesh.faces[i]) << i;
    EXPECT_EQ(scene->faceList[41], &mesh.faces[0]);
    EXPECT_GT(mesh.faces[41].depth, mesh.faces[1].depth);
    EXPECT_GT(mesh.faces[1].depth, mesh.faces[0].depth);
}
// clang-format on

TEST_F(Scene, NothingIsAddedPastThePointAndFaceLimits) {
    Model3D big, tooMany, after;
    // This mesh takes 2000 + 1000 = 3000 points. The next needs 3001 more and does not fit below
    // 5000; the third needs only 4, yet is not added after it either.
    Build(big, std::vector<Vector3>(2000), std::vector<Vector3>(1000), {});
    Build(tooMany, std::vector<Vector3>(1500), std::vector<Vector3>(1500 + 1), {});
    Build(after, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}}, {{0, 1, 2, 0}});
    list->Append(&big);
    list->Append(&tooMany);
    list->Append(&after);
    // The capture spans two frames, so a message repeated on the second would be found twice.
    testing::internal::CaptureStderr();
    Frame();
    Frame();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(scene->pointCount, 3000);
    EXPECT_EQ(scene->faceCount, 0);
    EXPECT_NE(err.find("5000"), std::string::npos);
    EXPECT_EQ(err.find("5000"), err.rfind("5000"));  // one diagnostic, not one a frame

    Build(mesh, {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, {{0, 0, 1}},
          std::vector<FaceSpec>(2100, FaceSpec{0, 1, 2, 0}));
    // The three local meshes leave the list before the next frame. The face limit has a message of
    // its own, printed although the point limit was already reported.
    list->Clear();
    list->Append(&mesh);
    testing::internal::CaptureStderr();
    Frame();
    Frame();
    err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(scene->faceCount, Scene3D::kMaxFaces);
    // All 2100 faces have the same depth, so sorting moves none and the last one kept is the last
    // one that fitted.
    EXPECT_EQ(scene->faceList[Scene3D::kMaxFaces - 1], &mesh.faces[Scene3D::kMaxFaces - 1]);
    EXPECT_NE(err.find("2000"), std::string::npos);
    EXPECT_EQ(err.find("2000"), err.rfind("2000"));
}

TEST_F(Scene, FacesIndexingPastTheirMeshAreSkipped) {
    // The mesh has vertices 0 to 2 and the single normal 0. The first face names vertex 3, the
    // second normal 1.
    Build(mesh, {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, {{0, 0, 1}},
          {{0, 1, 3, 0}, {0, 1, 2, 1}, {0, 1, 2, 0}});
    // Build gives the corners the face's normal, so a bad index at a corner alone has to be set
    // afterwards.
    mesh.faces[2].cornerNormals[1] = 7;
    list->Append(&mesh);
    Frame();
    EXPECT_EQ(scene->faceCount, 0);
}

// Large enough for the whole clamping rectangle. It starts at 0, so 0 means untouched and a test
// has to draw other values.
struct Canvas {
    static constexpr int kW = 400, kH = 500;
    std::vector<u16> pixels = std::vector<u16>(kW * kH, 0);
    FillTarget Target() { return {pixels.data(), kW, kW, kH}; }
    u16 At(int x, int y) const { return pixels[y * kW + x]; }
    int Count(u16 v) const {
        int n = 0;
        for (u16 p : pixels) n += p == v;
        return n;
    }
};

std::unique_ptr<Texture> Uniform(u16 value) {
    auto t = std::make_unique<Texture>();
    t->pixels.reset(new u16[65536]);
    for (int i = 0; i < 65536; ++i) t->pixels[i] = value;
    t->width = t->height = 256;
    return t;
}

TEST_F(Scene, DrawFacesUsesEachFacesModeAndSkipsEmptyTextures) {
    // Screen triangle (200, 250), (241, 250), (200, 291) at the scene's 0.82.
    const std::vector<Vector3> corners = {{0, 0, 0}, {50, 0, 0}, {0, -50, 0}};
    // At equal depth the 50 units become 41 pixels, which gives an area of about 840 pixels.
    Build(mesh, corners, {{0, 0, 1}}, {{0, 1, 2, 0, 2, 1, 0}});
    list->Append(&mesh);
    Frame();
    ASSERT_EQ(scene->faceCount, 1);
    {
        SCOPED_TRACE("no texture in the slot");
        Canvas c;
        scene->DrawFaces(*list, c.Target());
        EXPECT_EQ(c.Count(0), Canvas::kW * Canvas::kH);
        // A slot can be empty in two ways, no texture at all or one without pixels, and both must
        // draw nothing.
        list->textures[1] = std::make_unique<Texture>();  // a texture that did not read
        scene->DrawFaces(*list, c.Target());
        EXPECT_EQ(c.Count(0), Canvas::kW * Canvas::kH);
    }
    list->textures[1] = Uniform(0x1234);
    {
        SCOPED_TRACE("mode 2");
        Canvas c;
        scene->DrawFaces(*list, c.Target());
        EXPECT_EQ(c.At(210, 260), 0x1234);
        EXPECT_EQ(c.At(199, 260), 0);
        EXPECT_GT(c.Count(0x1234), 700);
    }
    {
        SCOPED_TRACE("mode 3 needs its second texture");
        // No new Frame is needed: the scene's face list points at the mesh's own faces, so the
        // changed mode and slots count at once.
        mesh.SetMaterial(3, 1, 2);
        Canvas c;
        scene->DrawFaces(*list, c.Target());
        EXPECT_EQ(c.Count(0), Canvas::kW * Canvas::kH);
        // The environment texel of a normal facing the viewer is (127, 127).
        auto env = std::make_unique<Texture>();
        env->pixels.reset(new u16[65536]);
        // Each texel holds its own index, so the drawn value tells which one was read.
        for (int i = 0; i < 65536; ++i) env->pixels[i] = static_cast<u16>(i);
        list->textures[2] = std::move(env);
        scene->DrawFaces(*list, c.Target());
        // Mode 3 adds the two texels as plain 16-bit numbers, here 4660 + 32639 = 37299.
        EXPECT_EQ(c.At(210, 260), 0x1234 + 127 + 127 * 256);
    }
    {
        SCOPED_TRACE("another mode draws nothing");
        mesh.SetMaterial(7, 1, 2);
        Canvas c;
        scene->DrawFaces(*list, c.Target());
        EXPECT_EQ(c.Count(0), Canvas::kW * Canvas::kH);
    }
    {
        SCOPED_TRACE("an empty scene list, face list or target");
        Canvas c;
        mesh.SetMaterial(2, 1, 2);
        // The scene still holds its face from the last frame; an empty model list alone must keep
        // it from being drawn.
        list->Clear();
        scene->DrawFaces(*list, c.Target());
        EXPECT_EQ(c.Count(0), Canvas::kW * Canvas::kH);
        scene->ForgetFaces();
        scene->DrawFaces(*list, c.Target());
        EXPECT_EQ(c.Count(0), Canvas::kW * Canvas::kH);
        scene->DrawFaces(*list, FillTarget{});
    }
}

TEST_F(Scene, AMeshWithoutMappingDrawsWithTexelZeroAndAPartialOneWhereItHasPairs) {
    // Each texel holds 1000 + its index, so what was drawn tells where it came from.
    auto texture = Uniform(0);
    // The offset keeps texel 0 apart from the canvas's own 0.
    for (int i = 0; i < 65536; ++i) texture->pixels[i] = static_cast<u16>(1000 + i);
    list->textures[1] = std::move(texture);
    // In this order (b - a) x (c - a) points towards +z, the side that faces the viewer.
    const std::string corners = build::VertexList({{0, 0, 0}, {0, -50, 0}, {50, 0, 0}});
    const std::string face = build::FaceList({{0, 1, 2}});
    // (1, 1) is texel (255, 0).
    const std::string firstTwo = build::Mapping({{1.0f, 1.0f}, {1.0f, 1.0f}});
    const std::string all = build::Mapping({{1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}});
    const struct {
        const char* what;
        std::string mesh;
        int lowest, highest;  // the texel indices drawn
    } cases[] = {
        {"no mapping chunk", corners + face, 0, 0},
        {"a pair for every corner", corners + all + face, 255, 255},
        {"pairs for two corners, the third at texel (0, 0)", corners + firstTwo + face, 0, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = build::File(build::Object("m", c.mesh));
        mesh.Load3dsBytes(reinterpret_cast<const u8*>(bytes.data()), bytes.size(), 2, 1, 0);
        ASSERT_EQ(mesh.faceCount, 1);
        // The same mesh is used again for each case; without the Clear it would be in the list
        // twice.
        list->Clear();
        list->Append(&mesh);
        Frame();
        ASSERT_EQ(scene->faceCount, 1);
        Canvas canvas;
        scene->DrawFaces(*list, canvas.Target());
        // The start values lie outside every accepted range, so a canvas with nothing drawn fails.
        int lowest = 65536, highest = -1, drawn = 0;
        for (u16 p : canvas.pixels) {
            if (!p) continue;
            ++drawn;
            lowest = std::min(lowest, p - 1000);
            highest = std::max(highest, p - 1000);
        }
        EXPECT_GT(drawn, 700);
        // One pixel spans about 255 / 41 = 6 texels, so the pixels nearest the corners may miss
        // the corner texels by a few; 8 allows for that. The outer bounds have no such slack.
        EXPECT_LE(lowest, c.lowest + 8);
        EXPECT_GE(lowest, c.lowest);
        EXPECT_GE(highest, c.highest - 8);
        EXPECT_LE(highest, c.highest);
    }
}

}  // namespace
