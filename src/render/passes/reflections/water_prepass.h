#pragma once

// The reflecting plane near the camera: before a view's objects are drawn the pre-pass marks the
// plane's pixels in the stencil (or points drawing at the water reflection surface) and installs the
// plane's reflection matrix; after the mirrored view is drawn the blur softens the reflection surface
// with the built-in depth-of-field effect and restores the target the pre-pass saved.

#include "foundation/maths/mat4.h"
#include "foundation/maths/vec.h"

struct EffectBuffer;
struct MeshObject;
struct SceneContext;

// An ambient draw's constants: REFLEC, WORLD, the object's VSParams and PSParams (the current clone's
// while one is drawn) and Ambient.
void renderAmbientConstants(SceneContext* scene, EffectBuffer& effect, const MeshObject* object, const Mat4& world,
                            const Mat4& reflection, const Vec3& ambient);

// True when a plane was found and its reflection installed (the caller then draws the mirrored
// scene); false also when the eye is in front of the first qualifying plane (its water objects are
// then drawn plainly) and, changing nothing at all, with exterior reflections off.
bool renderPlaneObjectsPrepass(SceneContext* scene);
// The blur of the water reflection (rings limited to 1-256), the saved target, view and states back,
// the hook tables again; with a reflection plane flagged and no water reflections, depth and stencil
// cleared.
void renderDepthOfFieldPass(SceneContext* scene);
