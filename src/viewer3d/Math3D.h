// The viewer's small vector and matrix library: a sine table over integer angles, a 4 x 4 matrix
// for the scene's spin, tilt and zoom, and the vector helpers of the mesh reader and the scene.
// Angles are in 2048ths of a turn; only their low 11 bits count.
#pragma once

#include "shell/Types.h"

struct Vector3 {
    f32 x = 0.0f;
    f32 y = 0.0f;
    f32 z = 0.0f;
};

// One turn plus a quarter, so the cosine is the sine read 512 entries further on.
constexpr int kSineTableSize = 2560;
constexpr i32 kQuarterTurn = 512;
extern f32 g_sineTable[kSineTableSize];

// Built once at start-up, with the same running single-precision angle the game always used.
void BuildSineTable();

inline f32 SinLookup(i32 angle) { return g_sineTable[angle & 2047]; }
inline f32 CosLookup(i32 angle) { return g_sineTable[kQuarterTurn + (angle & 2047)]; }

// Row-major, m[4r + c]; points are row vectors multiplied on the left (p' = p M).
class Matrix4 {
public:
    void SetIdentity();
    // M = M Rx and M = M Ry: a rotation added later is applied to a point after earlier ones.
    void RotateX(i32 angle);
    void RotateY(i32 angle);
    // Columns 0..2 of every row times k.
    void Scale(f32 k);
    // Only the 3 x 3 part applies: the translation row is carried but never used.
    void TransformPoint(Vector3& p) const;

    f32 m[16] = {};
};

inline f32 DotProduct(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// out = in / |in|; out is left as it was when |in| is 0.
void NormalizeVector(const Vector3& in, Vector3& out);
void NormalizeVectorInPlace(Vector3& v);

// (A - B) x (B - C), normalised unless its length is 0 or not a number (then the raw product).
void FaceNormal(const Vector3& a, const Vector3& b, const Vector3& c, Vector3& out);
