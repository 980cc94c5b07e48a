// The triangle fillers: scan conversion of one screen triangle in 16.16 fixed point with affine
// texture mapping, no depth test. Rows run from int(y0) to int(y2) - 1; each span covers its left
// column and stops before its right one, but always draws at least one pixel. Whatever the
// points, nothing is written outside the target.
#pragma once

#include "shell/Types.h"
#include "viewer3d/Math3D.h"
#include "viewer3d/Model3D.h"

class Surface;

// The locked pixels the fillers write into; the pitch is in pixels.
struct FillTarget {
    u16* pixels = nullptr;
    i32 pitch = 0;
    i32 width = 0;
    i32 height = 0;
};

// The whole of a locked surface.
FillTarget FillTargetOf(const Surface& locked);

// The span loops' instruction sets, all writing the same pixels: a pixel at a time, or the
// texel indices of eight pixels at a time in SSE2 or AVX2 vectors. The widest the processor has
// is used from the start.
enum class SpanIsa : u8 { Plain, Sse2, Avx2 };
bool SpanIsaAvailable(SpanIsa isa);
// The set the fillers use from now on; false, and nothing changed, where it is not available.
bool UseSpanIsa(SpanIsa isa);
SpanIsa CurrentSpanIsa();

// Textures are 256 x 256 texels, row-major; co-ordinates wrap (the low 8 bits of their integer
// part). Only x and y of the points are used.
// Draw mode 2: the texel as it stands.
void RasterizeTexturedTriangle(const u16* texture, const FillTarget& target, const Vector3& p0,
                               const Vector3& p1, const Vector3& p2, MapCoord t0, MapCoord t1,
                               MapCoord t2);
// Draw mode 3: base texel plus environment texel as plain 16-bit words, so a channel's overflow
// carries into the channel above it.
void RasterizeLitTexturedTriangle(const u16* base, const u16* environment, const FillTarget& target,
                                  const Vector3& p0, const Vector3& p1, const Vector3& p2,
                                  MapCoord t0, MapCoord t1, MapCoord t2, MapCoord e0, MapCoord e1,
                                  MapCoord e2);
