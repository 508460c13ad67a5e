/*
 * Runs one frame of a scene: it records what the frame will change, fills the per-frame values,
 * sends shared constants to the built-in effects and calls the render hook for the current
 * lighting level. A scene that is not secondary then adds the fixed lights of its secondary
 * scenes, one light at a time. FrameGuard undoes the temporary changes when scenePrepareFrame
 * returns, so new early exits need no clean-up of their own. sceneSetRenderTarget stands apart: it
 * switches the target and fits the projection to it.
 */
#include "scene/frame/frame_setup.h"

#include <cmath>

#include "device/lights/device_lights.h"
#include "device/effects/effect_params.h"
#include "device/render_device.h"
#include "device/textures/render_targets.h"
#include "device/state_switcher.h"
#include "device/textures/texture_store.h"
#include "device/view_matrices.h"
#include "mesh/mesh_record.h"
#include "scene/secondary/secondary_scene.h"
#include "scene/builtin_effects.h"
#include "scene/lighting/light_assignment.h"
#include "scene/frame/point_clouds.h"
#include "scene/render_hooks.h"
#include "scene/scene_context.h"
#include "scene/vec_ops.h"

namespace {

constexpr int32_t TARGET_CODE_BACK_BUFFER = 13;

template <class Fn>
void forEachSecondary(SceneContext* s, Fn fn)
{
    forEachRegisteredScene(s, fn);
}

// What the frame changes for its duration, put back on every way out.
struct FrameGuard {
    // The guard is filled by position in scenePrepareFrame, so the order of these members must
    // match that list.
    SceneContext* s;
    RenderDevice& d;
    int32_t lightSlots, level, precision;
    float penumbra;
    ~FrameGuard()
    {
        d.lightCounter = lightSlots;
        d.keepStates = 0;
        s->lightingLevel = level;
        // The registered scenes get this scene's saved level, matching the way a static level is
        // handed to them during the frame.
        if (!s->isSecondary) forEachSecondary(s, [&](SceneContext* o) { o->lightingLevel = level; });
        multiVector.y = penumbra;
        s->shadowMapPrecision = precision;
    }
};

Vec3 colour3(const float* c) { return {c[0], c[1], c[2]}; }

// Sends the ambient colour to two pairs of effects. The mixed pair gets it at every level, while
// the levelled pair gets black below level 2. The first slot stands for the whole set: if it is
// empty, none of the four is touched.
void setAmbient(SceneContext* s, int32_t levelled, int32_t levelledMorph, int32_t mixed, int32_t mixedMorph)
{
    if (sceneBuiltinEffect(s, levelled) == nullptr) return;
    const Vec3 ambient = colour3(s->sceneColour);
    const Vec3 levelAmbient = s->lightingLevel >= 2 ? ambient : Vec3{0, 0, 0};
    for (int32_t slot : {levelled, levelledMorph})
        if (EffectBuffer* e = sceneBuiltinEffect(s, slot)) devBufferSetVector(*e, "Ambient", levelAmbient);
    for (int32_t slot : {mixed, mixedMorph})
        if (EffectBuffer* e = sceneBuiltinEffect(s, slot)) devBufferSetVector(*e, "Ambient", ambient);
}

void sendEffectConstants(SceneContext* s, const Vec3& eye)
{
    RenderDevice& d = *s->device;
    setAmbient(s, EFFECT_SCRIPT_BUMP_ENVMAP_ONE_SOFT, EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_ONE_SOFT,
               EFFECT_SCRIPT_BUMPWO_D_MIX_ONE_SOFT, EFFECT_SCRIPT_BUMPWO_D_MIX_MORPH_ONE_SOFT);
    setAmbient(s, EFFECT_SCRIPT_BUMP_ENVMAP_ONE, EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_ONE, EFFECT_SCRIPT_BUMPWO_D_MIX_ONE,
               EFFECT_SCRIPT_BUMPWO_D_MIX_MORPH_ONE);
    for (int32_t slot : {EFFECT_SCRIPT_FLAT, EFFECT_SCRIPT_FLAT_MORPH})
        if (EffectBuffer* e = sceneBuiltinEffect(s, slot)) {
            devBufferSetViewProj(*e, "VIEWPROJ");
            devBufferSetMatrix(*e, "REFLEC", d.reflection.m);
        }
    const int32_t envmaps[6] = {ROLE_ENVMAP_MORPH_EFFECT,           ROLE_ENVMAP_EFFECT,
                                EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_AMB,   EFFECT_SCRIPT_BUMP_ENVMAP_AMB,
                                EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_BASIC, EFFECT_SCRIPT_BUMP_ENVMAP_BASIC};
    for (int32_t slot : envmaps)
        if (EffectBuffer* e = sceneBuiltinEffect(s, slot)) devBufferSetViewProj(*e, "VIEWPROJ");
    for (int32_t slot : envmaps)
        if (EffectBuffer* e = sceneBuiltinEffect(s, slot)) devBufferSetMatrix(*e, "REFLEC", d.reflection.m);
    // sunDirection points away from the sun, and the effects are given the reverse: (0,-1,0) is
    // sent as (0,1,0).
    const Vec3 towardsSun = sv::scale(s->sunDirection, -1.0f);
    const Vec3 sunColour = colour3(s->dayLightColour);
    for (int32_t slot : envmaps)
        if (EffectBuffer* e = sceneBuiltinEffect(s, slot)) {
            devBufferSetVector(*e, "VECLIGHT", towardsSun);
            devBufferSetVector(*e, "Color", sunColour);
            devBufferSetVector(*e, "CAMERA", eye);
        }
    // The two basic envmap effects are in this list as well as the one above, so they receive the
    // sun's direction under both names, VECLIGHT and LightDir.
    const int32_t lit[10] = {EFFECT_SCRIPT_BUMP_ENVMAP_BASIC, EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_BASIC,
                             EFFECT_SCRIPT_BUMPWO_BASIC,      EFFECT_SCRIPT_BUMPWO_MORPH_BASIC,
                             EFFECT_SCRIPT_BUMPWO_D_BASIC,    EFFECT_SCRIPT_BUMPWO_D_MORPH_BASIC,
                             EFFECT_SCRIPT_BUMPWO_D_AMB,      EFFECT_SCRIPT_BUMPWO_D_AMB_MORPH,
                             EFFECT_SCRIPT_BUMPWO_A_BASIC,    EFFECT_SCRIPT_BUMPWO_A_MORPH_BASIC};
    for (int32_t slot : lit)
        if (EffectBuffer* e = sceneBuiltinEffect(s, slot)) {
            devBufferSetVector(*e, "LightDir", towardsSun);
            devBufferSetVector(*e, "Color", sunColour);
        }
}

// True only when no object calls for the sun's shadow maps: no world object of kind 2 or without
// faces, and no added object whose low two status bits equal 2 (6 counts, 3 does not). A scene
// with no objects gives true.
bool skipsSunShadowMaps(const SceneContext* s)
{
    for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i) {
        const MeshObject* o = s->worldObjects[i];
        if (o != nullptr && (o->renderFlags0 == 2 || o->faceCount == 0)) return false;
    }
    for (int32_t i = 0; i < s->addedCount && i < SCENE_OBJECTS; ++i) {
        const MeshObject* o = s->addedObjects[i];
        if (o != nullptr && (o->objectStatus & 3) == 2) return false;  // the pack's status word: lit by the sun
    }
    return true;
}

// Draws the lights of each secondary scene whose fixed lights are switched on, as extra
// point-light passes over this scene. Since they share one slot, each light must be set, broadcast
// and drawn in full before the next overwrites it.
void drawFixedLights(SceneContext* s, const Mat4& keptView, int32_t slot)
{
    RenderDevice& d = *s->device;
    // The lights all take the first slot after the scene's own; with none left they are not drawn.
    if (slot < 0 || slot >= LIGHT_SLOT_COUNT) return;
    const int32_t fourtySoft[7] = {EFFECT_SCRIPT_BUMP2_FOURTY_SOFT,         EFFECT_SCRIPT_BUMPWO_FOURTY_SOFT,
                                   EFFECT_SCRIPT_BUMPWO_MORPH_FOURTY_SOFT,  EFFECT_SCRIPT_BUMPWO_A_FOURTY_SOFT,
                                   EFFECT_SCRIPT_BUMPWO_A_MORPH_FOURTY_SOFT, EFFECT_SCRIPT_MORPH_EMPTY_FOURTY_SOFT,
                                   EFFECT_SCRIPT_MORPH_PLAIN_FOURTY_SOFT};
    // The fixed lights take the scene's own level; the script's dynamic method is put back after each.
    const int32_t keptOverride = s->lightingLevelOverride;
    for (ListNode<SecondaryScene*>* n = s->secondaryScenes.first; n != nullptr; n = n->next) {
        const SecondaryScene* record = n->value;
        if (record == nullptr || record->scene == nullptr || !record->fixedLightsToggle) continue;
        const SceneContext* other = record->scene;
        drawingPhase = 2;
        for (int32_t i = 0; i < other->lightCount && i < SCENE_LIGHTS; ++i) {
            const LightSlot& l = other->sceneLights[i];
            devSetLight(d, slot, l.position, l.colour[0], l.colour[1], l.colour[2], l.attenuation, l.range);
            s->lightPassMode = 1;
            s->stencilCleared = 0;
            d.keepStates = 1;
            // Kept because the update hook may change multiVector for this light. After the pass
            // it is put back and broadcast again, so that the effects hold the restored value too.
            const Vec3 keptMulti = multiVector;
            s->lightingLevelOverride = -1;
            if (sceneRenderHooks.effectsUpdateMulti) sceneRenderHooks.effectsUpdateMulti(s, slot);
            // The slot now holds a different light, so shadow maps made for the previous one must
            // not be reused.
            for (int32_t& dirty : s->shadowMapDirty) dirty = 1;
            if (sceneRenderHooks.effectsBroadcastMultiRadius) sceneRenderHooks.effectsBroadcastMultiRadius(s);
            const float v = other->lightFalloff[i];
            const Vec3 falloff{v, v, v};
            if (sceneRenderHooks.effectsBroadcastFalloff) sceneRenderHooks.effectsBroadcastFalloff(s, &falloff);
            // At level 3 the falloff is also written straight into these seven effects, in
            // addition to the broadcast hook.
            if (s->lightingLevel == 3)
                for (int32_t e : fourtySoft)
                    if (EffectBuffer* b = sceneBuiltinEffect(s, e)) devBufferSetVector(*b, "FALLOFF", falloff);
            // An earlier pass may have changed the view, so the frame's own is set again before
            // each light.
            devSetView(d, keptView);
            if (sceneRenderHooks.renderPointLightPass) sceneRenderHooks.renderPointLightPass(s, slot, 1);
            multiVector = keptMulti;
            if (sceneRenderHooks.effectsBroadcastMultiRadius) sceneRenderHooks.effectsBroadcastMultiRadius(s);
            s->lightPassMode = 0;
            d.keepStates = 0;
            s->lightingLevelOverride = keptOverride;
        }
    }
}

}  // namespace

// Each entry points to a slot that may itself be empty, hence the two null tests.
void effectsSetCachedLight(SceneContext* s, int32_t value)
{
    for (EffectBuffer** ref : s->builtinEffectRefs)
        if (ref != nullptr && *ref != nullptr) (*ref)->lastLight = value;
}

void scenePrepareFrame(SceneContext* s, Vec3 eye, Vec3 target, float width, float height, int32_t option1,
                       uint8_t option2, uint8_t option3, uint8_t option4, uint8_t option5, int32_t option6,
                       uint8_t forcePrecision)
{
    if (s->device == nullptr) return;
    RenderDevice& d = *s->device;
    // Taken before any render hook runs, because drawFixedLights needs the view as it was on
    // entry.
    const Mat4 keptView = d.cameraView;
    s->cloneShadowsDrawing = 0;
    sceneFlagPointClouds(s);
    // Created after the device check and before the first change it has to undo; the light count
    // it holds is the one on entry.
    FrameGuard guard{s, d, d.lightCounter, s->lightingLevel, s->shadowMapPrecision, multiVector.y};
    // Raises a precision of 0 or 1 to 2 for this frame only; higher values stay as they are.
    if (forcePrecision != 0 && (guard.precision == 0 || guard.precision == 1)) s->shadowMapPrecision = 2;
    sceneCollectVisibleLights(s);
    s->cloneCullMode = 0;
    s->sceneReady = 1;
    s->frustumEye = eye;
    const float w = float(int32_t(width)), h = float(int32_t(height));
    const float corners[4][2] = {{0, 0}, {width, 0}, {width, height}, {0, height}};
    for (int k = 0; k < 4; ++k) {
        Vec3 p;
        devPickRay(d, p, corners[k][0], corners[k][1], w, h);
        const Vec3 dir = sv::unit(sv::sub(p, eye));
        // The direction is normalised first, so the four points all lie zfarShadowDistance from
        // the eye, on a sphere around it and not on a flat far plane.
        s->frustumCorners[k] = sv::add(eye, sv::scale(dir, s->zfarShadowDistance));
    }
    // The guard puts the old value back; without that the factor of 2048 would pile up frame after
    // frame. daylightMulti[1] below stores the scaled value, so this has to come first.
    multiVector.y *= 2048.0f;
    // With daylightDistance at 13, unit is 0.001 and the third entry, 1/256 of it, is about
    // 0.0000039. The distance must not be 0.
    const float unit = 0.013f / daylightDistance;
    s->daylightMulti[0] = unit;
    s->daylightMulti[1] = multiVector.y;
    s->daylightMulti[2] = unit * 0.00390625f;
    s->frameTextureStore = d.currentStore;
    s->frameAtlasStore = d.currentAtlasStore;
    s->frameTextureTable = d.currentStore != nullptr ? static_cast<void*>(d.currentStore->slots.get()) : nullptr;
    s->skipSunShadowMaps = skipsSunShadowMaps(s) ? 1 : 0;
    // Overwrites the cached light in each effect, so no value from the last frame carries over
    // into this one.
    effectsSetCachedLight(s, -555);
    // Runs before a static level takes over, so setAmbient goes by the level the scene had on
    // entry.
    sendEffectConstants(s, eye);
    if (s->staticLightingLevel >= 0) {
        s->lightingLevel = s->staticLightingLevel;
        if (!s->isSecondary) forEachSecondary(s, [&](SceneContext* o) { o->lightingLevel = s->staticLightingLevel; });
    }
    d.keepStates = 1;
    devSetState(d, 1, 1);
    devSetState(d, 4, 1);
    devSetState(d, 4, 5);
    drawingPhase = 0;
    // Each level is read again: a render that changes it lets a later one run in the same frame.
    for (int32_t level : {3, 2, 1, 0})
        if (s->lightingLevel == level && sceneRenderHooks.renderSceneLevel[level] != nullptr)
            sceneRenderHooks.renderSceneLevel[level](s, &eye, &target, width, height, option1, option2, option3,
                                                     option4, option5, option6);
    // The slot passed is the light count saved on entry, not whatever the renders have left in the
    // device.
    if (!s->isSecondary) drawFixedLights(s, keptView, guard.lightSlots);
}

void sceneSetRenderTarget(SceneContext* s, int32_t target)
{
    if (s->device == nullptr) return;
    RenderDevice& d = *s->device;
    devSetState(d, 9, target);
    if (target == TARGET_CODE_BACK_BUFFER) {
        // A stored width of 0 or less means no projection size was chosen, and the device's own
        // size is used instead.
        if (d.projectionWidth > 0) {
            // Copied first, so the viewport and projection get the same size whatever the calls do
            // to the device's fields.
            const int32_t w = d.projectionWidth, h = d.projectionHeight;
            devSetViewport(d, 0, 0, w, h);
            devSetProjection(d, w, h);
        } else {
            devSetViewport(d, 0, 0, d.width, d.height);
            devResetProjection(d);
        }
        return;
    }
    // For other targets only the projection is fitted here; this path makes no viewport call.
    devSetState(d, 8, 36);
    // Without a stored size the target's own size keeps the projection sound.
    if (d.projectionWidth > 0)
        devSetProjection(d, d.projectionWidth, d.projectionHeight);
    else
        devSetProjection(d, devTargetWidth(d), devTargetHeight(d));
}
