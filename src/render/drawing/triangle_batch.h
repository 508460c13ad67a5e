#pragma once

// The 2D triangle batch: screen-space triangles (pixels, y down) with one colour and a texture
// coordinate each, collected in one rewritable buffer and drawn in one call with the device's 2D
// alpha-test row. Callers create it, add their triangles, flush, and set their own states around.

#include <cstdint>

#include "foundation/maths/vec.h"

struct EffectBuffer;

inline constexpr int32_t TRIANGLE_BATCH_CAPACITY = 4096;
inline constexpr int32_t TRIANGLE_BATCH_FLAGS = 0x4000087;

// Makes the batch on the drawing device once; later calls do nothing.
void batchCreateTriangleBuffer();
// Appends one triangle. Triangles past the capacity are drawn first (the batch is flushed).
void batchAddTexturedTriangle(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 t0, Vec2 t1, Vec2 t2, float r, float g, float b,
                              float a);
// Draws what was added and empties the batch; an empty batch draws nothing.
void batchFlushTriangles();
// A line from (x1, y1) to (x2, y2) of half-width r1 at the start and r2 at the end with half-disc caps,
// in white texture 1023 with its own depth and blend states around it.
void batchAddThickLine(float x1, float y1, float x2, float y2, float r1, float r2, float r, float g, float b,
                       float a);

// The batch buffer (null before it is made), for tests.
const EffectBuffer* batchTriangleBuffer();
// Triangles added since the last flush.
int32_t batchTriangleCount();
void batchReleaseTriangleBuffer();
