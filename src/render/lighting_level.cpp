/*
 * Changes a scene's main lighting level or one of its two copies, creating the built-in effects
 * the new level needs. The main level overwrites both copies, so a separate dynamic or interior
 * level has to be set after it. A main scene in high-quality mode passes its levels on to its
 * registered secondary scenes, and then shares its effects with them in either mode. The spot
 * radius goes to the effect groups that the dynamic copy selects.
 */
#include "render/lighting_level.h"

#include "device/effects/effect_params.h"
#include "render/effects/effect_creation.h"
#include "scene/builtin_effects.h"
#include "scene/objects/object_buffers.h"
#include "scene/scene_context.h"
#include "scene/secondary/secondary_scene.h"

namespace {

void copyLevels(SceneContext* to, const SceneContext* from) {
    to->lightingLevel = from->lightingLevel;
    to->lightingLevelCopyA = from->lightingLevelCopyA;
    to->lightingLevelCopyB = from->lightingLevelCopyB;
}

// Leaving level 0 drops its buffers, entering it builds them (both only in high-quality mode).
void level0Buffers(SceneContext* scene, SceneContext* effects, int32_t old, int32_t level) {
    // Callers come here with old and level different, so at most one branch runs: 0 to 2 deletes,
    // 2 to 0 creates, 1 to 3 does neither.
    if (old == 0) sceneDeleteEdgeBuffers(scene);
    if (level == 0) sceneCreateEdgeBuffers(scene, effects);
}

// Every level change ends by handing the main scene's effects to its registered secondary scenes.
void shareWithSecondaryScenes(SceneContext* scene) {
    if (scene->isSecondary == 0)
        forEachRegisteredScene(scene, [scene](SceneContext* s) { sceneShareBuiltInEffects(scene, s); });
}

// One copy set to level while the effects of that level are made, the main level put back.
void setCopy(SceneContext* scene, int32_t SceneContext::*copy, int32_t level) {
    if (level != scene->lightingLevel) {
        const int32_t kept = scene->lightingLevel;
        scene->lightingLevel = level;
        scene->*copy = level;
        effectsCreateBuiltIns(scene);
        scene->lightingLevel = kept;
    }
    if (scene->isSecondary != 0) return;
    // Levels go out before the effects are shared, and all three are copied, not just the one that
    // changed.
    if (scene->highQualityMode == 1) forEachRegisteredScene(scene, [scene](SceneContext* s) { copyLevels(s, scene); });
    shareWithSecondaryScenes(scene);
}

}  // namespace

void sceneSetLightingLevel(SceneContext* scene, int32_t level) {
    if (scene == nullptr) return;
    const int32_t old = scene->lightingLevel;
    // An unchanged level skips the creation and buffer work, but the sharing at the end still
    // runs.
    if (level != old) {
        scene->lightingLevel = scene->lightingLevelCopyA = scene->lightingLevelCopyB = level;
        effectsCreateBuiltIns(scene);
        if (scene->highQualityMode == 1) {
            level0Buffers(scene, scene, old, level);
            if (scene->isSecondary == 0)
                forEachRegisteredScene(scene, [scene, old, level](SceneContext* s) {
                    // Secondary scenes build their level-0 buffers with the main scene's effects,
                    // which is why scene is passed beside s.
                    copyLevels(s, scene);
                    level0Buffers(s, scene, old, level);
                });
        }
    }
    shareWithSecondaryScenes(scene);
}

void sceneSetDynamicLightingLevel(SceneContext* scene, int32_t level) {
    if (scene != nullptr) setCopy(scene, &SceneContext::lightingLevelCopyB, level);
}

void sceneSetInteriorLightingLevel(SceneContext* scene, int32_t level) {
    if (scene != nullptr) setCopy(scene, &SceneContext::lightingLevelCopyA, level);
}

const int32_t SPOT_RADIUS_EFFECTS[3][5] = {
    {EFFECT_SCRIPT_BUMP2_SPM, EFFECT_SCRIPT_BUMPWO_SPM, EFFECT_SCRIPT_BUMPWO_MORPH_SPM, EFFECT_SCRIPT_MORPH_EMPTY_SPM,
     EFFECT_SCRIPT_MORPH_PLAIN_SPM},
    {EFFECT_SCRIPT_BUMP2_SPOTM, EFFECT_SCRIPT_BUMPWO_SPOTM, EFFECT_SCRIPT_BUMPWO_MORPH_SPOTM,
     EFFECT_SCRIPT_MORPH_EMPTY_SPOTM, EFFECT_SCRIPT_MORPH_PLAIN_SPOTM},
    {EFFECT_SCRIPT_BUMP2_SPOTM_SOFT, EFFECT_SCRIPT_BUMPWO_SPOTM_SOFT, EFFECT_SCRIPT_BUMPWO_MORPH_SPOTM_SOFT,
     EFFECT_SCRIPT_MORPH_EMPTY_SPOTM_SOFT, EFFECT_SCRIPT_MORPH_PLAIN_SPOTM_SOFT},
};

void effectsBroadcastSpotRadius(SceneContext* scene, float radius) {
    if (scene == nullptr) return;
    // Levels up to 1 use the first row, 2 the first two, 3 and above all three.
    const int32_t groups = scene->lightingLevelCopyB >= 3 ? 3 : scene->lightingLevelCopyB > 1 ? 2 : 1;
    const float value[4] = {1.0f / radius, -1.0f / radius, 0.0f, 0.0f};
    for (int32_t g = 0; g < groups; ++g)
        for (int32_t slot : SPOT_RADIUS_EFFECTS[g])
            if (EffectBuffer* e = scene->builtinEffects[slot]) devBufferSetVector4(*e, "Radius", value);
}
