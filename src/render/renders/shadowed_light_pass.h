#pragma once

// The object passes of one light in the shadowed whole-scene renders, drawn additively after the
// light's shadow maps: its world objects (each of an object's three lights at most once a frame, by
// lightApplied), clones, skinned objects, the registered secondary scenes' objects, point clouds, the
// added objects in their frame order and the water surfaces, between the script's before- and
// after-light functions. Level 1 draws with the opaque pass's effects under the light's stencil mask.
// Also the draws and the announcement the unshadowed passes share.

#include <cstdint>

struct EffectBuffer;
struct FrameLight;
struct MeshObject;
struct SceneContext;

// Back faces culled; front faces while the scene is drawn reflected.
void renderLightCull(SceneContext* scene);
// WORLD the object's placement, VSParams and PSParams the current clone's or its own.
void renderLightObjectConstants(SceneContext* scene, EffectBuffer& effect, const MeshObject* object);
// World object `index` drawn with `effect` for device light `light` as its rank `rank` light (its
// hook table, the light's block, its buffer). With markApplied the draw needs lightApplied[rank] 0
// and sets it.
void renderWorldLightDraw(SceneContext* scene, EffectBuffer* effect, int32_t index, int32_t rank, int32_t light,
                          bool markApplied);
// World object `index` drawn with `effect` for the sun (first hook table, direction and colour).
void renderWorldSunDraw(SceneContext* scene, EffectBuffer* effect, int32_t index);
// The values the script's light functions read about the light (the sun -666, type 0; a device light,
// type 1), and the before (after false) or after function of the sun or of the lights run.
void renderAnnounceLight(SceneContext* scene, int32_t light, int32_t shadowing, bool after);
// The three lights of an added object: with useAssignedLights its (or its holder's) first three,
// otherwise the scene's selection. zones is the scene whose world objects hold it.
void renderAddedLights(SceneContext* scene, SceneContext* zones, const MeshObject* object, int32_t lights[3]);
// The added-object group of the frame order: 2 when transparent, plus 1 when it morphs.
int32_t renderAddedGroup(const SceneContext* scene, int32_t index);

void renderShadowedLightPass(SceneContext* scene, int32_t level, int32_t rank, FrameLight* light);
