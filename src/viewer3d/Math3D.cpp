/*
 * Builds the sine table, composes a matrix in place and derives unit vectors. BuildSineTable must
 * run before any rotation: with the table still zero, sine and cosine are both 0 and the rotated
 * columns collapse. A new Matrix4 is all zeros too, so SetIdentity comes before the rotations and
 * the scaling.
 */
#include "viewer3d/Math3D.h"

#include <cmath>

f32 g_sineTable[kSineTableSize] = {};

void BuildSineTable() {
    // A running f32 angle, not k x step: the table's values depend on the accumulated rounding.
    const f32 step = static_cast<f32>(2.0 * 3.14159265358979323846 / 2048.0);
    f32 angle = 0.0f;
    for (f32& entry : g_sineTable) {
        entry = static_cast<f32>(std::sin(static_cast<double>(angle)));
        angle += step;
    }
}

void Matrix4::SetIdentity() {
    for (f32& v : m) v = 0.0f;
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

// Mixes columns 1 and 2 of each row. From the identity, angle 512 takes (0, 1, 0) to about (0, 0,
// 1).
void Matrix4::RotateX(i32 angle) {
    const f32 c = CosLookup(angle);
    const f32 s = SinLookup(angle);
    for (int r = 0; r < 4; ++r) {
        f32* row = &m[4 * r];
        const f32 m1 = row[1];
        const f32 m2 = row[2];
        row[1] = m1 * c - m2 * s;
        row[2] = m2 * c + m1 * s;
    }
}

// From the identity, angle 512 takes (1, 0, 0) to about (0, 0, -1).
void Matrix4::RotateY(i32 angle) {
    const f32 c = CosLookup(angle);
    const f32 s = SinLookup(angle);
    for (int r = 0; r < 4; ++r) {
        f32* row = &m[4 * r];
        const f32 m0 = row[0];
        const f32 m2 = row[2];
        row[0] = m0 * c + m2 * s;
        row[2] = m2 * c - m0 * s;
    }
}

void Matrix4::Scale(f32 k) {
    for (int r = 0; r < 4; ++r) {
        m[4 * r + 0] *= k;
        m[4 * r + 1] *= k;
        m[4 * r + 2] *= k;
    }
}

void Matrix4::TransformPoint(Vector3& p) const {
    const Vector3 in = p;
    p.x = in.x * m[0] + in.y * m[4] + in.z * m[8];
    p.y = in.x * m[1] + in.y * m[5] + in.z * m[9];
    p.z = in.x * m[2] + in.y * m[6] + in.z * m[10];
}

void NormalizeVector(const Vector3& in, Vector3& out) {
    // Taken before any write to out, so in and out may be the same vector.
    const f32 length = std::sqrt(DotProduct(in, in));
    if (length == 0.0f) return;
    out.x = in.x / length;
    out.y = in.y / length;
    out.z = in.z / length;
}

void NormalizeVectorInPlace(Vector3& v) { NormalizeVector(v, v); }

// Corner order sets the side: (0, 0, 0), (1, 0, 0), (0, 1, 0) give (0, 0, 1), and swapping two
// corners reverses it.
void FaceNormal(const Vector3& a, const Vector3& b, const Vector3& c, Vector3& out) {
    const Vector3 e{a.x - b.x, a.y - b.y, a.z - b.z};
    const Vector3 f{b.x - c.x, b.y - c.y, b.z - c.z};
    out.x = e.y * f.z - e.z * f.y;
    out.y = e.z * f.x - e.x * f.z;
    out.z = e.x * f.y - e.y * f.x;
    const f32 length = std::sqrt(DotProduct(out, out));
    if (length == 0.0f || std::isnan(length)) return;
    out.x /= length;
    out.y /= length;
    out.z /= length;
}
