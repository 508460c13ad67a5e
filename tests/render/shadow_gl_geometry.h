#pragma once

// CPU geometry of the shadow and light-pass pictures on llvmpipe: boxes, rays through a pixel of a
// view-projection, and the shadow-map value packing.

#include <cstdint>

#include "foundation/maths/mat4.h"
#include "foundation/maths/vec.h"

struct EffectBuffer;
struct MeshObject;
struct RenderDevice;

struct CpuBox {
    Vec3 lo, hi;
};

// Where a ray enters the box (t of entry, or of exit when it starts inside and fromInside is set);
// negative when it misses.
double hitBox(const CpuBox& box, const Vec3& origin, const Vec3& direction, bool fromInside = false);
// A pixel centre's ray through the inverse of a row-vector view-projection.
void pixelRay(const Mat4& viewProj, int32_t x, int32_t y, int32_t w, int32_t h, Vec3* origin, Vec3* direction);
// A mesh's vertex bounds moved to `at`.
CpuBox boundsOf(const MeshObject* mesh, const Vec3& at);
// A map texel's value: r, g, b, a from the least to the most significant.
double decodedTexel(const uint8_t* rgba);
// A value as the depth effects pack it (fractions per byte, each less the carry of the next) and the
// bytes round it: what a texel holding exactly that value decodes to.
double packedValue(double v);
// A built-in effect's script compiled on the device (a failure is a test failure); the caller deletes
// it with devBufferDelete.
EffectBuffer* compiledBuiltin(RenderDevice& device, int32_t slot);
