#pragma once

// Edge-line buffers: a mesh's faces as line pairs, six vertices a face (first to second corner,
// second to third, third to first, object coordinates; a corner outside the vertex array at the
// origin), and their draw as a line list with the device's 3D-line effect under world x view x
// projection. The bone wire frame, the metaball preview and the object wire frames build them.

#include <cstdint>
#include <functional>

#include "foundation/maths/vec.h"

struct EffectBuffer;
struct MeshObject;
struct RenderDevice;

// The buffer (format flags `flags`, room for `indexCount` indices), face f in colour(f). The mesh
// must have faces.
EffectBuffer* edgeLineBuffer(RenderDevice& device, const MeshObject& mesh, int32_t flags, int32_t indexCount,
                             const std::function<Vec4(int32_t face)>& colour);

// The buffer drawn under the current world matrix with the device's line-list switches on; the
// geometry, the draw effect and the switches are put back after it.
void drawEdgeLines(RenderDevice& device, EffectBuffer& lines);

// Every world object of the main scene with faces: its edge lines built under its placement, drawn,
// and handed to devDeferRelease, since the draw may still be waiting to run.
void renderObjectWireframes();
