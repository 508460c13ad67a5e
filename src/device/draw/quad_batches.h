#pragma once

// The 2D quad batches and the primitives drawn at once. Quads are written as 24-byte BatchVertex
// records straight into the mapped quad batch, positions relative to the viewport centre, and drawn
// with a quad row of the device effect table (or the quad effect) when the batch fills or before
// anything that changes how they look. Extended quads go to a second batch drawn only through a quad
// effect. At most one of the two batches holds quads.

#include <cstdint>

struct RenderDevice;
struct Vec3;
struct MeshVertex;

inline constexpr int32_t QUAD_BATCH_QUADS = 1024;

// What a back end may decide of the batches (the shared forms: plain quads at depth 0.999, the
// immediate quad at that depth too): the depth of quads queued without one, and whether the immediate
// quad is drawn at depth 1.0 through the 2D projection (w taken from z) on any target.
float devPlainQuadDepth();
bool devImmediateQuadAtFarPlane();

// Positions and sizes in target pixels; colour channels 1.0 = full, stored as trunc(c x 255) & 255.
void devQuad(RenderDevice& device, float x, float y, float w, float h, float u1, float v1, float u2, float v2,
             float r, float g, float b, float a);
void devQuadRgb(RenderDevice& device, float x, float y, float w, float h, float u1, float v1, float u2, float v2,
                float r, float g, float b);
void devQuadFour(RenderDevice& device, float x, float y, float w, float h, float ax, float ay, float bx, float by,
                 float cx, float cy, float dx, float dy, float r, float g, float b, float a);
// hv 0: colour 1 on top, colour 2 at the bottom; otherwise left to right.
void devQuadGradient(RenderDevice& device, float x, float y, float w, float h, float u1, float v1, float u2,
                     float v2, float r1, float g1, float b1, float a1, float r2, float g2, float b2, float a2,
                     int32_t hv);
// (x, y) is the centre; ang in degrees, counter-clockwise on the screen. Not culled.
void devQuadRotated(RenderDevice& device, float x, float y, float hw, float hh, float ang, float u1, float v1,
                    float u2, float v2, float r, float g, float b, float a);
void devQuadRotatedDepth(RenderDevice& device, float z, float rhw, float x, float y, float hw, float hh, float ang,
                         float u1, float v1, float u2, float v2, float r, float g, float b, float a);
// Fixed-depth quads: join the batch without drawing it first; the batch is then drawn with depth on.
void devQuadDepth(RenderDevice& device, float z, float rhw, float x, float y, float w, float h, float u1, float v1,
                  float u2, float v2, float r, float g, float b, float a);
void devQuadDepthRgb(RenderDevice& device, float z, float rhw, float x, float y, float w, float h, float u1,
                     float v1, float u2, float v2, float r, float g, float b);
// Drawn alone at once, only while drawing into the secondary surfaces (where the back end draws it at
// the far plane: at depth 1 whatever the target).
void devQuadNow(RenderDevice& device, int32_t x, int32_t y, float w, float h, float u1, float v1, float u2,
                float v2, float r, float g, float b);
// Into the second batch: extra[0..1] in texture coordinate set 1, (extra[2], extraW) in set 2.
void devQuadExtended(RenderDevice& device, const float* extra, float extraW, float z, float rhw, float x, float y,
                     float w, float h, float u1, float v1, float u2, float v2, float r, float g, float b, float a);

void devQuad3dColour(RenderDevice& device, const Vec3* a, const Vec3* b, const Vec3* c, const Vec3* d, float r,
                     float g, float bl);
void devQuad3d(RenderDevice& device, const MeshVertex* a, const MeshVertex* b, const MeshVertex* c,
               const MeshVertex* d, float r, float g, float bl, float al);
void devTriangle2d(RenderDevice& device, float x0, float y0, float x1, float y1, float x2, float y2, float u0,
                   float v0, float u1, float v1, float u2, float v2, float r, float g, float b, float a);
// devSetOrtho (device_backend.h) with the engine's own matrix code: the Direct3D 11 and 12 forms.
void devEngineSetOrtho(RenderDevice& device, float sx, float sy);
