/*
 * Runs the preview in two passes that share one point buffer and one face list. Transform builds
 * the frame's matrix, writes projected vertices and turned normals into the buffer, and lists the
 * faces that pass the facing test; DrawFaces reads them back through the mesh pointer and bases
 * stored in each face. Construct has to run before the first frame, and Transform before DrawFaces
 * can show new positions. The listed faces belong to the meshes, so those must stay alive until
 * the list is rebuilt or emptied.
 */
#include "viewer3d/Scene3D.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "viewer3d/FixedPoint.h"
#include "viewer3d/Model3D.h"
#include "viewer3d/SceneModelList.h"

constinit Scene3D g_scene3d;

namespace {

// The list is a chain the scene never loops on, but a hand-linked cycle of empty meshes would
// never fill the point buffer; this ends the walk regardless.
constexpr int kMaxMeshWalk = 4096;
// The spin angle's full turn, in its half-units.
constexpr f32 kTurn = 1024.0f;
// The camera distance of the simple perspective.
constexpr f32 kEye = 800.0f;

// Both passes add these indices to a mesh's base in the shared point buffer, so an index past the
// mesh's own count would pick up another mesh's points. With 8 vertices, 0 to 7 pass.
bool FaceIndicesValid(const Face3D& f, const Model3D& m) {
    if (f.a >= m.vertexCount || f.b >= m.vertexCount || f.c >= m.vertexCount) return false;
    if (f.faceNormal >= m.normalCount) return false;
    for (u16 n : f.cornerNormals)
        if (n >= m.normalCount) return false;
    return true;
}

// s or t of the environment map: 127 - 128 n in texels, 16.16.
i32 EnvironmentCoordinate(f32 n) { return SaturateToInt(8323072.0f - n * 8388608.0f); }

}  // namespace

void Scene3D::Construct() {
    matrix.SetIdentity();
    spinSpeed = 2.0f;
    reserved = 0;
    // The clamp rectangle is the centre plus and minus the half sizes: 200 - 160 = 40 to 360
    // across, 250 - 200 = 50 to 450 down. SetViewport stores both as given and derives neither.
    SetViewport(200, 250, 160, 200, 40, 50, 360, 450);
    zoomIn = 0;
    spinAngle = 0.0f;
    zoom = 0.0f;
    faceCount = 0;
    pointCount = 0;
    pointLimitReported_ = false;
    faceLimitReported_ = false;
}

// Leaves zoomIn alone: a running zoom-in starts again from nothing, while a scene at rest stays at
// full size.
void Scene3D::ResetSpin() {
    spinAngle = 0.0f;
    zoom = 0.0f;
    spinSpeed = 2.0f;
}

void Scene3D::StartZoomIn() {
    zoom = 0.0f;
    zoomIn = 1;
}

void Scene3D::SetViewport(u16 cx, u16 cy, u16 halfW, u16 halfH, u16 left, u16 top, u16 right,
                          u16 bottom) {
    centreX = cx;
    centreY = cy;
    halfWidth = halfW;
    halfHeight = halfH;
    clampLeft = left;
    clampTop = top;
    clampRight = right;
    clampBottom = bottom;
}

i32 Scene3D::TiltFor(i32 productLine) {
    switch (productLine) {
    case 0: return 270;
    case 1: return 200;
    case 2: return 70;
    default: return 0;
    }
}

Vector3 Scene3D::Project(const Vector3& vertex) const {
    Vector3 p = vertex;
    matrix.TransformPoint(p);
    // At z = 0 the distance is 800 and x and y keep their size; at z = 400 it is 400 and they
    // double. A point exactly at the eye skips the division.
    const f32 d = kEye - p.z;
    if (d != 0.0f) {
        p.x = p.x * kEye / d;
        p.y = p.y * kEye / d;
    }
    Vector3 out;
    // Grows with distance, as the far to near sort needs: z = 0 gives 1800, the nearer z = 400
    // gives 1000.
    out.z = d + d - kEye + 1000.0f;
    out.x = static_cast<f32>(centreX) + p.x;
    out.y = static_cast<f32>(centreY) - p.y;
    // Written so that a point that is not a number lands on the top-left corner.
    if (!(out.x >= clampLeft)) out.x = clampLeft;
    if (!(out.y >= clampTop)) out.y = clampTop;
    if (out.x > clampRight) out.x = clampRight;
    if (out.y > clampBottom) out.y = clampBottom;
    return out;
}

void Scene3D::Transform(const SceneModelList& list, u32 frameMs, i32 productLine) {
    // At speed 2, a 40 ms frame adds 10, which reaches RotateY as 20; a full turn takes 4096 ms.
    spinAngle += static_cast<f32>(frameMs) * spinSpeed * 0.125f;
    // Kept within one turn, so it stays precise and int(2 x angle) always fits.
    if (!(spinAngle >= 0.0f && spinAngle < kTurn)) {
        spinAngle = std::fmod(spinAngle, kTurn);
        if (spinAngle < 0.0f) spinAngle += kTurn;
        // Catches what fmod cannot bring back: an infinite angle became not a number, and a tiny
        // negative one can round up to exactly 1024.
        if (!(spinAngle >= 0.0f && spinAngle < kTurn)) spinAngle = 0.0f;
    }

    faceCount = 0;
    pointCount = 0;
    matrix.SetIdentity();
    if (zoomIn) {
        // The step is added after use, so the first frame is drawn at scale 0 and full size is
        // reached after some 82 frames, whatever their length.
        if (zoom < kFullZoom) {
            matrix.Scale(zoom);
            zoom += 0.01f;
        } else {
            matrix.Scale(kFullZoom);
            zoomIn = 0;
            zoom = kFullZoom;
        }
    } else {
        matrix.Scale(kFullZoom);
    }
    matrix.RotateY(static_cast<i32>(2.0f * spinAngle));
    matrix.RotateX(TiltFor(productLine));

    const Vector3 toViewer{0.0f, 0.0f, 1.0f};
    int walked = 0;
    for (Model3D* m = list.head; m && walked < kMaxMeshWalk; m = m->next, ++walked) {
        // Tested before anything is written, so a mesh goes in whole or not at all. With 4900
        // points held, one of 60 vertices and 50 normals would make 5010 and ends the walk.
        if (pointCount + m->vertexCount + m->normalCount > kMaxPoints) {
            if (!pointLimitReported_) {
                std::fprintf(
                    stderr,
                    "larkmoor: scene: more than %d points; the meshes past them are not drawn\n",
                    kMaxPoints);
                pointLimitReported_ = true;
            }
            break;
        }
        // Vertices go in first, normals right behind them: a first mesh with 8 and 6 has bases 0
        // and 8, and the next one starts at 14.
        const u16 vertexBase = static_cast<u16>(pointCount);
        for (u16 i = 0; i < m->vertexCount; ++i) points[pointCount++] = Project(m->vertices[i]);
        const u16 normalBase = static_cast<u16>(pointCount);
        for (u16 i = 0; i < m->normalCount; ++i) {
            Vector3 n = m->normals[i];
            matrix.TransformPoint(n);
            points[pointCount++] = n;
        }
        for (u16 i = 0; i < m->faceCount; ++i) {
            Face3D& f = m->faces[i];
            if (!FaceIndicesValid(f, *m)) continue;
            f.facing = DotProduct(points[normalBase + f.faceNormal], toViewer);
            // Negated so that a facing that is not a number drops the face.
            if (!(f.facing > kFacingLimit)) continue;
            if (faceCount == kMaxFaces) {
                if (!faceLimitReported_) {
                    std::fprintf(
                        stderr,
                        "larkmoor: scene: more than %d visible faces; the rest are not drawn\n",
                        kMaxFaces);
                    faceLimitReported_ = true;
                }
                continue;
            }
            // The sum of the three corners sorts just as their average would.
            f.depth = points[vertexBase + f.a].z + points[vertexBase + f.b].z +
                      points[vertexBase + f.c].z;
            f.model = m;
            f.normalBase = normalBase;
            f.vertexBase = vertexBase;
            faceList[faceCount++] = &f;
        }
    }
    SortFaces();
}

void Scene3D::SortFaces() {
    for (i32 i = 0; i < faceCount; ++i) {
        const f32 depth = faceList[i]->depth;
        // A depth that is not a number would break the ordering; such a face counts as farthest.
        sortEntries_[i] = {depth == depth ? depth : INFINITY, i, faceList[i]};
    }
    // Far to near; equal depths keep the order the meshes listed them in.
    std::sort(sortEntries_, sortEntries_ + faceCount, [](const SortEntry& a, const SortEntry& b) {
        // std::sort is not stable, so the listing index settles ties, including those between
        // faces set to infinity.
        return a.depth > b.depth || (a.depth == b.depth && a.order < b.order);
    });
    for (i32 i = 0; i < faceCount; ++i) faceList[i] = sortEntries_[i].face;
}

void Scene3D::ForgetFaces() { faceCount = 0; }

void Scene3D::DrawFaces(const SceneModelList& list, const FillTarget& target) const {
    if (!list.head || faceCount <= 0 || !target.pixels) return;
    for (i32 i = 0; i < faceCount; ++i) {
        const Face3D& f = *faceList[i];
        const Model3D& m = *f.model;
        const Vector3& pa = points[f.vertexBase + f.a];
        const Vector3& pb = points[f.vertexBase + f.b];
        const Vector3& pc = points[f.vertexBase + f.c];
        const Texture* texture = list.TextureAt(f.textureSlot);
        if (!texture || !texture->pixels) continue;
        if (f.drawMode == 2) {
            RasterizeTexturedTriangle(texture->pixels.get(), target, pa, pb, pc, m.TexelOf(f.a),
                                      m.TexelOf(f.b), m.TexelOf(f.c));
        } else if (f.drawMode == 3) {
            const Texture* environment = list.TextureAt(f.secondSlot);
            if (!environment || !environment->pixels) continue;
            MapCoord env[3];
            for (int k = 0; k < 3; ++k) {
                const Vector3& n = points[f.normalBase + f.cornerNormals[k]];
                // Taken from the turned normals, so the reflection slides over the mesh as it
                // spins. A component of 0 gives texel 127, and 0.5 gives 127 - 64 = 63.
                env[k] = {EnvironmentCoordinate(n.x), EnvironmentCoordinate(n.y)};
            }
            RasterizeLitTexturedTriangle(texture->pixels.get(), environment->pixels.get(), target,
                                         pa, pb, pc, m.TexelOf(f.a), m.TexelOf(f.b), m.TexelOf(f.c),
                                         env[0], env[1], env[2]);
        }
    }
}
