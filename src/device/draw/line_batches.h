#pragma once

// The 2D and 3D line batches: lines are queued into mapped vertex memory and drawn as line lists with
// the "DIFFUSEONLY" device effect when a batch fills and before anything that changes how they look.

#include <cstdint>

struct RenderDevice;
struct Vec3;

inline constexpr int32_t LINE_BATCH_VERTICES = 512;  // 256 lines

// Positions in target pixels; depth 0.1, alpha 1.
void devLine2d(RenderDevice& device, float x1, float y1, float x2, float y2, float r, float g, float b);
void devLine2dAlpha(RenderDevice& device, float x1, float y1, float x2, float y2, float r, float g, float b,
                    float a);
// The rhw values are accepted and ignored.
void devLine2dDepth(RenderDevice& device, float x1, float y1, float z1, float rhw1, float x2, float y2, float z2,
                    float rhw2, float r, float g, float b);
// World points taken to target pixels through the object, view, projection and screen matrices, each
// step followed by the division by w (no clipping), then queued as a 2D line at depth 0.5.
void devLine3dProjected(RenderDevice& device, const Vec3* p1, const Vec3* p2, float r, float g, float b);
// World points, drawn with world x view x projection.
void devLine3d(RenderDevice& device, const Vec3* p1, const Vec3* p2, float r, float g, float b);
