#pragma once

// Geometry shaped by a texture's alpha: SETTAGALPHA marks the faces whose texture triangle holds a
// transparent texel (alpha below 16); ALPHATESS subdivides the marked faces and drops the small faces
// lying wholly on transparent texels, so the outline follows the picture. Texture numbers outside the
// scene's slots read as untextured (opaque).

#include <cstdint>

#include "foundation/maths/vec.h"
#include "scene/scene_context.h"

struct MeshObject;
struct TextureSlot;

inline constexpr int32_t GEN_ALPHA_TRANSPARENT = 16;

// 1 when a texel under the triangle has alpha below 16: coordinates reduced to [0, 1), corners to
// texel positions (trunc W u, trunc H v), and every texel whose position lies inside the triangle or
// on its edges visited row by row. 0 for a slot out of use, without pixels or of size 0.
int32_t genFaceTexelTransparent(const TextureSlot* slot, const Vec2& uv0, const Vec2& uv1, const Vec2& uv2);
// SETTAGALPHA on one object: every face's mark := genFaceTexelTransparent of its slot; changed.
void genMarkTransparentFaces(MeshObject* object, const SceneContext* scene = &mainScene);

// ALPHATESS (four tessellation passes of the marked faces) and ALPHATESSHIGH (three). Null when no
// face is marked or the passes would pass the size cap. With unmarked faces present: those and the
// welded, simplified visible subdivided faces (none when every one is transparent), pose and sceneId
// from the input, tags and marks 0. With every face marked: the subdivided mesh with its rating tags
// (1 transparent, 2 visible).
MeshObject* genAlphaTesselate(MeshObject* mesh, const SceneContext* scene = &mainScene);
MeshObject* genAlphaTesselateHigh(MeshObject* mesh, const SceneContext* scene = &mainScene);
