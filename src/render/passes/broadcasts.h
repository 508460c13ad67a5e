#pragma once

// Light and shadow constants sent under one name to a fixed set of effects: the built-in effects of
// the scene's lighting level that declare them and the script effects marked as receiving lights,
// and from the main scene on to every registered secondary scene ("with secondaries"; a secondary
// scene never forwards). Empty slots, null or unmarked script effects and undeclared names are
// skipped silently.

#include <cstdint>

#include "foundation/maths/vec.h"

struct RenderDevice;
struct SceneContext;

// The groups of built-in effects the broadcasts address, as owned slot numbers in their order.
struct EffectGroup {
    const int32_t* slots;
    int32_t count;
};
extern const EffectGroup EFFECT_GROUP_FOURTY, EFFECT_GROUP_FOURTY_SOFT, EFFECT_GROUP_ONE, EFFECT_GROUP_ONE_SOFT,
    EFFECT_GROUP_SPOT, EFFECT_GROUP_SPOT_SOFT, EFFECT_GROUP_SPM, EFFECT_GROUP_SPOTM, EFFECT_GROUP_SPOTM_SOFT;

// The lighting level the broadcasts read: the cell passKind chooses.
int32_t effectsLightingLevel(const SceneContext* scene);

// The world width of one texel of the shadow map being drawn (the current target under the device's
// projection), as the built-in receivers take it in LIGHTPOS.w: per unit of distance from the map's
// origin, positive, for a perspective map; the width itself, negative, for an orthographic one.
float shadowMapTexelWidth(const RenderDevice& device);

// Face 0-3: REF1-REF4 and LIGHTPOS on the four-map effects (levels 2 and 3), then the named matrix
// to the script effects.
void effectsSetFaceMapMatrix(SceneContext* scene, int32_t face, const Vec3& light);
void effectsSetOneShadowMatrix(SceneContext* scene, const Vec3& light);
void effectsSetSpotShadowMatrix(SceneContext* scene, const Vec3& light);
void effectsSetSpotMapMatrix(SceneContext* scene, const Vec3& light);
// Marks the script effects that receive lights and sends them the camera; with secondaries.
void effectsPrepareLightPass(SceneContext* scene);
// Device light slot n (0-1023) to the marked script effects; with secondaries.
void effectsSetLightConstants(SceneContext* scene, int32_t n);
// The one-map size (selector < 0) or the four-map size as (n, 1/n, 0) under shadowMapSizeName.
void effectsBroadcastShadowMapSize(SceneContext* scene, int32_t selector);
void effectsBroadcastFalloff(SceneContext* scene, const Vec3* falloff);
void effectsBroadcastLightMatrix(SceneContext* scene, const char* name, const Vec3& light);
// Selector < 0 or 666: REF; 0-3: REF1-REF4; else no matrix on the depth-with-mapping contexts.
void effectsBroadcastDepthContexts(SceneContext* scene, int32_t selector, const Vec3& light);
void effectsSetSoftFalloff(SceneContext* scene, float falloff);
// A carried light's FALLOFF (f, f, f): with a caster code at the dynamic cell's level 3 on the soft
// spot-map (spotMap) or soft spot effects, otherwise on the seven lit four-map soft effects.
void effectsSendCarriedFalloff(SceneContext* scene, float falloff, bool caster, bool spotMap);
// Radius (1/r, -1/r, 0) on the projected-texture effects, above level 1 also the shadowed ones, above
// 2 the soft ones (the dynamic cell's level).
void effectsSendSpotMapRadius(SceneContext* scene, float radius);
// multiVector's x and z for a light pass, then effectsBroadcastMultiRadius (the light is not read).
void effectsUpdateMulti(SceneContext* scene, int32_t light);
void effectsBroadcastMultiRadius(SceneContext* scene);
void sceneUpdatePointCloudShadowFlag(SceneContext* scene);
