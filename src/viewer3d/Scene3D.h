// The product preview's scene: once a frame it spins, zooms and tilts the listed meshes, projects
// their vertices onto the preview area (clamped into it, never clipped), keeps the faces that
// turn toward the viewer and sorts them far to near; then it paints them in that order with the
// filler of each face's draw mode.
#pragma once

#include "shell/Types.h"
#include "viewer3d/Math3D.h"
#include "viewer3d/Rasterize.h"

struct Face3D;
class SceneModelList;

class Scene3D {
public:
    static constexpr int kMaxPoints = 5000;
    static constexpr int kMaxFaces = 2000;
    static constexpr f32 kFullZoom = 0.82f;
    // A face is kept while its turned normal's z is above this.
    static constexpr f32 kFacingLimit = -0.05f;

    // Start-up state: the spin speed, the design screen's viewport, nothing listed.
    void Construct();
    void ResetSpin();
    void StartZoomIn();
    // Centre, half sizes and the clamp rectangle every projected vertex is pulled into.
    void SetViewport(u16 centreX, u16 centreY, u16 halfW, u16 halfH, u16 left, u16 top, u16 right,
                     u16 bottom);

    // One frame: advances the spin by the frame's milliseconds and the zoom by one step, then
    // fills the point buffer and the sorted face list. The tilt follows the product line.
    void Transform(const SceneModelList& list, u32 frameMs, i32 productLine);
    // Paints the face list into the locked target; faces whose textures have no pixels are
    // skipped.
    void DrawFaces(const SceneModelList& list, const FillTarget& target) const;
    // Empties the face list, whose pointers die when the meshes they point into are reloaded.
    void ForgetFaces();

    // The elevation of each product line, in 2048ths of a turn.
    static i32 TiltFor(i32 productLine);

    Matrix4 matrix;
    f32 spinSpeed = 0.0f;
    i32 reserved = 0;
    Vector3 points[kMaxPoints];
    Face3D* faceList[kMaxFaces] = {};
    u16 centreX = 0, centreY = 0;
    u16 halfWidth = 0, halfHeight = 0;
    u16 clampLeft = 0, clampTop = 0, clampRight = 0, clampBottom = 0;
    u16 zoomIn = 0;

    f32 spinAngle = 0.0f;  // half-units of the 2048ths of a turn
    f32 zoom = 0.0f;
    i32 faceCount = 0;
    i32 pointCount = 0;

private:
    struct SortEntry {
        f32 depth;
        i32 order;
        Face3D* face;
    };
    void SortFaces();
    Vector3 Project(const Vector3& vertex) const;

    SortEntry sortEntries_[kMaxFaces] = {};
    bool pointLimitReported_ = false;
    bool faceLimitReported_ = false;
};

extern Scene3D g_scene3d;
