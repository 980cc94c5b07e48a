// The sine table, the matrix operations and the vector helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "harness/Harness.h"
#include "viewer3d/Math3D.h"

namespace {

class Math3D : public ::testing::Test {
protected:
    void SetUp() override { BuildSineTable(); }
};

TEST_F(Math3D, SineTableLookupsWrapOnTheLowElevenBits) {
    EXPECT_EQ(SinLookup(0), 0.0f);
    EXPECT_EQ(SinLookup(512), 1.0f);
    EXPECT_EQ(CosLookup(0), 1.0f);
    EXPECT_NEAR(SinLookup(1024), 0.0f, 1e-5f);
    EXPECT_NEAR(SinLookup(1536), -1.0f, 1e-6f);
    EXPECT_EQ(SinLookup(2048 + 5), SinLookup(5));
    EXPECT_EQ(SinLookup(-5), SinLookup(2043));
    EXPECT_EQ(CosLookup(-1), CosLookup(2047));
    EXPECT_EQ(SinLookup(0x7FFFF800 + 7), SinLookup(7));
    // The cosine of the last angle is the table's last entry.
    EXPECT_EQ(CosLookup(2047), g_sineTable[kSineTableSize - 1]);
    EXPECT_NEAR(CosLookup(2047), std::cos(2 * 3.14159265 * 2047 / 2048), 1e-5);
}

TEST_F(Math3D, SineTableIsTheRunningSinglePrecisionAngle) {
    const float step = static_cast<float>(2.0 * 3.14159265358979323846 / 2048.0);
    float angle = 0.0f;
    for (int k = 0; k < kSineTableSize; ++k) {
        ASSERT_EQ(g_sineTable[k], static_cast<float>(std::sin(static_cast<double>(angle)))) << k;
        angle += step;
    }
}

TEST(Math3DStartup, TheOrderedConstructionBuildsTheTable) {
    for (float& v : g_sineTable) v = 0.0f;
    harness::GameHarness game;  // runs the start-up table
    EXPECT_EQ(SinLookup(512), 1.0f);
    EXPECT_EQ(CosLookup(0), 1.0f);
}

TEST_F(Math3D, IdentityScaleAndTransform) {
    Matrix4 m;
    for (float& v : m.m) v = 9.0f;
    m.SetIdentity();
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;

    m.Scale(0.82f);
    EXPECT_EQ(m.m[0], 0.82f);
    EXPECT_EQ(m.m[5], 0.82f);
    EXPECT_EQ(m.m[10], 0.82f);
    EXPECT_EQ(m.m[15], 1.0f);

    // Row 3 (translation) and column 3 are carried but never applied.
    Matrix4 t;
    t.SetIdentity();
    t.m[12] = 10.0f;
    t.m[13] = 20.0f;
    t.m[14] = 30.0f;
    t.m[3] = t.m[7] = t.m[11] = 5.0f;
    Vector3 origin;
    t.TransformPoint(origin);
    EXPECT_EQ(origin.x, 0.0f);
    EXPECT_EQ(origin.y, 0.0f);
    EXPECT_EQ(origin.z, 0.0f);

    // Row vector on the left: p' = (x m00 + y m10 + z m20, ...).
    Matrix4 g;
    for (int i = 0; i < 16; ++i) g.m[i] = static_cast<float>(i + 1);
    Vector3 p{1, 2, 3};
    g.TransformPoint(p);
    EXPECT_EQ(p.x, 1 * 1 + 2 * 5 + 3 * 9);
    EXPECT_EQ(p.y, 1 * 2 + 2 * 6 + 3 * 10);
    EXPECT_EQ(p.z, 1 * 3 + 2 * 7 + 3 * 11);
}

// The table's quarter turn is off zero by the running angle's rounding, hence the tolerance.
TEST_F(Math3D, RotationsFollowTheRowVectorConvention) {
    // A quarter turn about y takes x to -z; about x, y to z.
    Matrix4 ry;
    ry.SetIdentity();
    ry.RotateY(512);
    Vector3 p{1, 0, 0};
    ry.TransformPoint(p);
    EXPECT_NEAR(p.x, 0.0f, 1e-4f);
    EXPECT_NEAR(p.z, -1.0f, 1e-4f);

    Matrix4 rx;
    rx.SetIdentity();
    rx.RotateX(512);
    Vector3 q{0, 1, 0};
    rx.TransformPoint(q);
    EXPECT_NEAR(q.y, 0.0f, 1e-4f);
    EXPECT_NEAR(q.z, 1.0f, 1e-4f);

    // A rotation added later applies after the earlier one: Ry then Rx takes x to -z, then -z to y.
    Matrix4 both;
    both.SetIdentity();
    both.RotateY(512);
    both.RotateX(512);
    Vector3 r{1, 0, 0};
    both.TransformPoint(r);
    EXPECT_NEAR(r.x, 0.0f, 1e-4f);
    EXPECT_NEAR(r.y, 1.0f, 1e-4f);
    EXPECT_NEAR(r.z, 0.0f, 1e-4f);

    // Every row is rotated, the translation row included.
    Matrix4 t;
    t.SetIdentity();
    t.m[12] = 1.0f;
    t.RotateY(512);
    EXPECT_NEAR(t.m[12], 0.0f, 1e-4f);
    EXPECT_NEAR(t.m[14], -1.0f, 1e-4f);
}

TEST_F(Math3D, NormalizeLeavesTheOutputOfAZeroVectorAlone) {
    Vector3 out{7, 8, 9};
    NormalizeVector(Vector3{0, 0, 0}, out);
    EXPECT_EQ(out.x, 7.0f);
    EXPECT_EQ(out.y, 8.0f);
    EXPECT_EQ(out.z, 9.0f);

    NormalizeVector(Vector3{3, 0, 4}, out);
    EXPECT_FLOAT_EQ(out.x, 0.6f);
    EXPECT_EQ(out.y, 0.0f);
    EXPECT_FLOAT_EQ(out.z, 0.8f);

    Vector3 v{0, -2, 0};
    NormalizeVectorInPlace(v);
    EXPECT_EQ(v.y, -1.0f);
    Vector3 zero;
    NormalizeVectorInPlace(zero);
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(DotProduct(Vector3{1, 2, 3}, Vector3{4, -5, 6}), 12.0f);
}

TEST_F(Math3D, FaceNormalIsTheNormalisedCrossOfTheTwoEdges) {
    Vector3 n;
    FaceNormal({0, 0, 0}, {2, 0, 0}, {0, 2, 0}, n);
    EXPECT_EQ(n.x, 0.0f);
    EXPECT_EQ(n.y, 0.0f);
    EXPECT_EQ(n.z, 1.0f);
    // The other winding faces the other way.
    FaceNormal({0, 0, 0}, {0, 2, 0}, {2, 0, 0}, n);
    EXPECT_EQ(n.z, -1.0f);
    // A degenerate face keeps the raw (zero) product.
    FaceNormal({1, 1, 1}, {2, 2, 2}, {3, 3, 3}, n);
    EXPECT_EQ(n.x, 0.0f);
    EXPECT_EQ(n.y, 0.0f);
    EXPECT_EQ(n.z, 0.0f);
    // A product whose length is not a number stays as computed.
    const float inf = std::numeric_limits<float>::infinity();
    FaceNormal({inf, 0, 0}, {0, 0, 0}, {0, 1, 0}, n);
    EXPECT_TRUE(std::isinf(n.z));
}

}  // namespace
