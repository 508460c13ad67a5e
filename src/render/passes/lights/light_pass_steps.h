#pragma once

// Steps the shadow pass of a light and the additive light passes share: the zone marking, the camera
// matrix the light's maps are drawn for, the probe composition of the four maps, one added object's
// shadow volume, the stores of a secondary scene's visit, and the depth-bias step.

#include <cstdint>

#include "foundation/maths/mat4.h"
#include "foundation/maths/vec.h"

struct MeshObject;
struct SceneContext;
struct SecondaryScene;

// The depth bias of the light draws: 4 when the scene's first lighting cell is 0, else 0; written at
// the start of every light pass.
extern int32_t lightDepthBiasStep;

namespace lightpass {

// The device light slot's position and range; the origin and 0 outside 0-1023.
Vec3 lightPosition(const SceneContext* scene, int32_t light);
float lightRange(const SceneContext* scene, int32_t light);
float distanceTo(const MeshObject* object, const Vec3& light);

// neighbourMark 0 on every world object, then 1 on those without a bone tree, visible and present
// whose bounds hold the light strictly in x and z and reach above it, and (unless of render kind 2)
// on their visible, present linked zones.
void markZones(SceneContext* scene, const Vec3& light);
// The camera's look-at from cameraEye to cameraTarget, then the scene's viewTransform.
Mat4 cameraMatrix(const SceneContext* scene);
// The four maps drawn into the probe surface `target` through the probe effect and face meshes.
void composeProbe(SceneContext* scene, int32_t target);
// One added object's shadow volume for the light (of `objectScene`, drawn for `scene`): the object's
// own edge draw, or its morphing edge buffer (its sides only when the camera is outside the cone).
// morphByOwnKeys chooses the morph branch by the object's own key count (secondary scenes).
void drawAddedVolume(SceneContext* scene, SceneContext* objectScene, int32_t index, int32_t light,
                     bool morphByOwnKeys);
// A secondary scene's base transform and stores selected; the caller's stores put back.
void enterRecord(SceneContext* scene, SecondaryScene* record);
void leaveRecord(SceneContext* scene);
// The third lighting cell (the one light passes branch on).
int32_t passLevel(const SceneContext* scene);

}  // namespace lightpass
