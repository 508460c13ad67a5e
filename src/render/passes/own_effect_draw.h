#pragma once

// An added object drawn lit by its own three lights with the effects its shader contexts choose (the
// object's for the faces without a material context, the material's for the others), or as glass
// with its own effect in two culling passes.

#include <cstdint>

#include "foundation/maths/mat4.h"
#include "foundation/maths/vec.h"

struct EffectBuffer;
struct MeshObject;
struct SceneContext;

// Added object `index` at `position` with the world and reflection matrices; `excluded` is a light
// slot left out (-1 none); environmentGuard < 0 forbids the live environment capture; a non-zero
// flag leaves out the normal group draws. 1 when a group went through the normal draw, else 0.
int32_t renderObjectOwnEffect(SceneContext* scene, int32_t index, const Vec3& position, const Mat4& world,
                              const Mat4& reflection, int32_t excluded, int32_t environmentGuard, int32_t flag,
                              SceneContext* lightScene);

// A glass object's buffer drawn with its own effect, environmentTexture on stage 0, depth writes off:
// front faces culled first then back faces (the other way round unless frontFirst). LIGHT looks from
// the origin along the camera eye minus the world matrix's translation; WORLD = world x reflection.
void renderGlassPasses(SceneContext* scene, EffectBuffer* buffer, const MeshObject* object, const Mat4& world,
                       const Mat4& reflection, bool frontFirst);
// The live capture before a glass draw: with enviroEachDraw set, the scene seen from the camera eye
// without added object `index` rendered into environmentTarget (the current target selected again
// afterwards); then the alpha test, the frame's view and the view and reflection of the ambient and
// light-pass effects set again.
void renderGlassCapture(SceneContext* scene, int32_t index);
