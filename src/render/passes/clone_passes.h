#pragma once

// The clone walks: a clone borrows the geometry, buffers, effects and bone tree of its source (a
// world or added object) with its own placement, pose and visibility. The scene pass decides which
// clones are visible this frame (and which are near enough to cast) and draws them lit; the light,
// shadow-volume and shadow-map walks draw again only the clones it marked. A clone's pre-shader
// script function may cancel the draw or draw another object in its place. Each walk makes the scene
// current while it runs and puts back the current scene, currentClone (-1) and the scene's
// enviroEachDraw byte afterwards.

#include <cstdint>

#include "foundation/maths/mat4.h"
#include "foundation/maths/vec.h"

struct CompiledFunction;
struct SceneContext;

// The scene's base placement every clone's world matrix ends with: identity, baseRotation,
// baseTranslation, then baseMatrix.
Mat4 cloneBaseTransform(const SceneContext* scene);
// A script function the passes call back (null: none), on the running program, without arguments.
void renderRunScriptFunction(CompiledFunction* function);

// The scene pass: nothing unless clonesEnabled and sceneReady. Writes each clone's worldMatrix,
// visibleFlag, shadowVisible and tag.
void renderClonesPass(SceneContext* scene, SceneContext* lightScene);
// Once per light: the visible clones that are not only-shadow, each lit for `light` as its first,
// second or third light (else all lights); the stencil test (12, 25) before the draws when
// stencilFlag is set.
void renderClonesLightPass(SceneContext* scene, int32_t light, int32_t stencilFlag, SceneContext* lightScene);
// The point-light and spot passes: the light-pass draw of each visible, not only-shadow clone.
void renderClonesForLight(SceneContext* scene, int32_t light, SceneContext* lightScene);
// Casters of a shadow map (light < 0: the sun): the clones near enough to cast. True when anything
// was drawn.
bool renderClonesShadowMap(SceneContext* scene, int32_t light, SceneContext* lightScene);
// Receivers at lighting level 1: the visible clones. Always false.
bool renderClonesShadowMapByLight(SceneContext* scene, int32_t light, SceneContext* lightScene);
// Level 0: the shadow volumes of the visible clones for one of their lights. The count of draws.
int32_t renderClonesBasicPass(SceneContext* scene, int32_t light, SceneContext* lightScene);
// The shadow volumes of the visible clones for the given light. True when anything was drawn.
bool renderClonesShadowVolumes(SceneContext* scene, int32_t light, float range, SceneContext* lightScene);

// The light-pass draw of an own-effect clone of added object `index` placed by `matrix`, for device
// light `light` (nothing for a negative light, glass or an environment-mapped object): each material
// group with draw kind -1's light-pass effect, depth writes off; the level-of-detail buffer beyond
// the scene's distance (the switch put back after).
void renderCloneAddedForLight(SceneContext* scene, int32_t index, const Mat4& matrix, int32_t light);

// Poses world object `worldIndex`'s bone tree from clone `clone`'s keys (one pair, or two pairs
// blended).
void clonesPoseBones(SceneContext* scene, int32_t clone, int32_t worldIndex);
