/*
 * Draws one added object with the sun, one point light and the ambient colour, either in one call
 * or split over passes by lightPassMode. The entry points end in renderAddedObjectMultiLight,
 * except that an object out of the sun goes to its own effect instead. That function fixes the
 * call's choices in a SunCall, then gives each effect group to the plain or the environment-mapped
 * draw. Objects, effects and camera come from the drawn scene, sun and ambient colours from the
 * light scene. The level-of-detail switch and texture base are device state shared with other
 * draws, so they are saved and put back.
 */
#include "render/passes/lights/sunlit_draw.h"

#include <initializer_list>

#include "device/buffers/effect_buffer.h"
#include "device/draw/draw_selection.h"
#include "device/draw/object_draw.h"
#include "device/effects/effect_params.h"
#include "device/lights/device_lights.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/view_matrices.h"
#include "mesh/mesh_record.h"
#include "player/frame/frame_drive.h"
#include "render/object_status.h"
#include "render/pass_shared.h"
#include "render/passes/lights/lit_draw.h"
#include "render/passes/own_effect_draw.h"
#include "scene/builtin_effects.h"
#include "scene/frame/shadow_volumes.h"
#include "scene/lighting/light_assignment.h"
#include "scene/lighting/zone_links.h"
#include "scene/objects/object_effects.h"
#include "scene/scene_context.h"
#include "scene/vec_ops.h"

namespace {

// What one sunlit call draws with.
struct SunCall {
    SceneContext* scene;
    // Gives the sun direction, the sun and ambient colours and the lighting level; it is the drawn
    // scene itself when the caller names no other.
    SceneContext* light;
    RenderDevice* device;
    MeshObject* object;
    EffectBuffer* buffer;
    Mat4 world;
    // True with at least one morph key: picks the morph twin of the built-in effects and makes
    // begin send Interpolant.
    bool morphing;
    bool sun;        // the sun argument qualifies
    int32_t point;   // F, when it qualifies; else -1
    Vec3 sunDirection;  // towards the sun: the negated direction sunlight travels
};

EffectBuffer* slotOf(const SceneContext* s, int32_t k) { return sceneBuiltinEffect(s, k); }

// An empty role slot never matches, so two empty slots do not pass for the same effect.
bool slotHolds(const SceneContext* s, int32_t role, int32_t effect)
{
    EffectBuffer* e = slotOf(s, role);
    return e != nullptr && e == slotOf(s, effect);
}

// Sets X as the draw effect with WORLD and the object's (or the clone's) parameters.
void begin(const SunCall& c, EffectBuffer& e)
{
    const SceneContext* s = c.scene;
    devSetDrawEffect(*c.device, &e);
    devBufferSetMatrix(e, "WORLD", c.world.m);
    // While a clone is current, the scene's clone parameters replace the object's own for both
    // shaders.
    const bool clone = s->currentClone >= 0;
    devBufferSetVector4(e, "VSParams", clone ? s->cloneVSParams : &c.object->vsParams.x);
    devBufferSetVector4(e, "PSParams", clone ? s->clonePSParams : &c.object->psParams.x);
    // The value is kept on the object's buffer but must be set on the effect that draws, which is
    // a different buffer object.
    if (c.morphing) devBufferSetFloat(e, "Interpolant", c.buffer->interpolant);
}

void drawBuffer(const SunCall& c)
{
    devSetGeometry(*c.device, c.buffer);
    devDrawBuffer(*c.device);
}

void sunConstants(const SunCall& c, EffectBuffer& e)
{
    devBufferSetVector(e, "LightDir", c.sunDirection);
    devBufferSetVector(e, "Color", colourOf(c.light->dayLightColour));
}

void pointLightDraw(const SunCall& c, EffectBuffer* n)
{
    // Past this guard c.point is a valid slot, because renderAddedObjectMultiLight turns an
    // out-of-range light into -1.
    if (n == nullptr || c.point < 0) return;
    begin(c, *n);
    const LightSlot& l = c.device->lights[c.point];
    renderSendLightBlock(*n, l, lightRangeVector(l.range));
    drawBuffer(c);
}

// P: the sun and the ambient in one draw.
void sunAndAmbientDraw(const SunCall& c, EffectBuffer* p)
{
    if (p == nullptr) return;
    begin(c, *p);
    sunConstants(c, *p);
    devBufferSetVector(*p, "Ambient", colourOf(c.light->sceneColour));
    drawBuffer(c);
}

void ambientOnlyDraw(const SunCall& c, EffectBuffer* o, const MeshObject* ctx)
{
    // A group can opt out of the ambient draw through its context's ambient entry; only this draw
    // checks it, not the combined sun and ambient one.
    if (o == nullptr || ctx->shaderContextLights[OBJECT_EFFECT_AMBIENT] == NO_AMBIENT_DRAW) return;
    begin(c, *o);
    devBufferSetVector(*o, "Ambient", colourOf(c.light->sceneColour));
    drawBuffer(c);
}

// Resolves the effects first, an effect of the context winning over the scene's built-in one, then
// lets lightPassMode choose the draws: -1 for sun or ambient plus point light, 0 for the base, 1
// for the sun alone, 2 for the point light alone.
void sunlitGroupDraw(const SunCall& c, const MeshObject* ctx)
{
    const SceneContext* s = c.scene;
    const SceneContext* l = c.light;
    RenderDevice& d = *c.device;
    const bool m = c.morphing;
    const bool shadowLevels = l->lightingLevel >= 2;
    EffectBuffer* o = objectEffect(ctx, OBJECT_EFFECT_AMBIENT);
    if (o == nullptr) o = slotOf(s, m ? EFFECT_SCRIPT_AMBIENT_MORPH : EFFECT_SCRIPT_AMBIENT);
    EffectBuffer* p = objectEffect(ctx, OBJECT_EFFECT_LIGHT_AND_AMBIENT);
    if (p == nullptr) p = slotOf(s, m ? EFFECT_SCRIPT_BUMPWO_D_AMB_MORPH : EFFECT_SCRIPT_BUMPWO_D_AMB);
    EffectBuffer* sunOnly =
        slotOf(s, m ? (shadowLevels ? ROLE_LIGHT_PASS_MORPH_EFFECT_D_MIX : ROLE_LIGHT_PASS_MORPH_EFFECT_D)
                    : (shadowLevels ? ROLE_LIGHT_PASS_EFFECT_D_MIX : ROLE_LIGHT_PASS_EFFECT_D));
    // Tests the D role even from level 2 on, where the fallback comes from the D_MIX role. If D
    // holds the basic effect, the context's daylight effect is wanted, otherwise its one-shadow
    // effect.
    const bool basicSun = slotHolds(s, m ? ROLE_LIGHT_PASS_MORPH_EFFECT_D : ROLE_LIGHT_PASS_EFFECT_D,
                                    m ? EFFECT_SCRIPT_BUMPWO_D_MORPH_BASIC : EFFECT_SCRIPT_BUMPWO_D_BASIC);
    if (EffectBuffer* e = objectEffect(ctx, basicSun ? OBJECT_EFFECT_DAYLIGHT : OBJECT_EFFECT_LIGHT_SHADOW_ONE))
        sunOnly = e;
    EffectBuffer* n = slotOf(s, m ? ROLE_LIGHT_PASS_MORPH_EFFECT_A : ROLE_LIGHT_PASS_EFFECT_A);
    // The same choice for the point light: a basic effect in the role asks the context for its
    // plain light effect, any other for its LIGHT_SHADOW_FOURTY one.
    const bool basicPoint = slotHolds(s, m ? ROLE_LIGHT_PASS_MORPH_EFFECT_A : ROLE_LIGHT_PASS_EFFECT_A,
                                      m ? EFFECT_SCRIPT_BUMPWO_A_MORPH_BASIC : EFFECT_SCRIPT_BUMPWO_A_BASIC);
    if (EffectBuffer* e = objectEffect(ctx, basicPoint ? OBJECT_EFFECT_LIGHT : OBJECT_EFFECT_LIGHT_SHADOW_FOURTY))
        n = e;

    devSetHookTable(d, nullptr);
    devSetState(d, 1, 1);
    const int32_t mode = l->lightPassMode;
    const bool multiPass = l->multiPassLighting != 0;
    // Without multi-pass lighting, a qualifying sun and point light 3 give two draws: sun with
    // ambient, then light 3. With it, the ambient is left out here and the first draw is the sun
    // alone.
    if (mode == -1) {
        if (multiPass) {
            if (c.sun && sunOnly != nullptr) {
                begin(c, *sunOnly);
                sunConstants(c, *sunOnly);
                drawBuffer(c);
            }
        } else if (c.sun) {
            sunAndAmbientDraw(c, p);
        } else {
            ambientOnlyDraw(c, o, ctx);
        }
        pointLightDraw(c, n);
    } else if (mode == 0) {
        // The base pass takes the sun along when multi-pass lighting is off or the reflection flag
        // is set; otherwise it lays down the ambient alone. c.sun plays no part in this mode.
        if (!multiPass || s->reflectionPlaneFlag != 0) sunAndAmbientDraw(c, p);
        else ambientOnlyDraw(c, o, ctx);
    } else if (mode == 1) {
        if (c.sun && sunOnly != nullptr) {
            begin(c, *sunOnly);
            if (m) devSetState(d, 11, 0);
            devSetState(d, 1, 1);
            devSetState(d, 6, 0);
            sunConstants(c, *sunOnly);
            drawBuffer(c);
            devSetState(d, 1, 1);
            if (m) devSetState(d, 11, 0);
        }
    } else if (mode == 2) {
        // With no qualifying point light this mode draws nothing for the group.
        if (n != nullptr && c.point >= 0) {
            begin(c, *n);
            devSetState(d, 1, 1);
            devSetState(d, 1, 17);
            if (m) devSetState(d, 11, 0);
            const LightSlot& f = d.lights[c.point];
            renderSendLightBlock(*n, f, lightRangeVector(f.range));
            drawBuffer(c);
            if (m) devSetState(d, 11, 0);
            devSetState(d, 1, 1);
        }
    }
    // Leaves no effect or hook table set for whatever draws next.
    devSetDrawEffect(d, nullptr);
    devSetHookTable(d, nullptr);
}

// Chooses one effect, the constants it gets and a blend code, then makes a single draw at the end.
// The early returns come before any device state changes, so a skipped group leaves no trace.
// Multi-pass lighting and envLightMode are read from the drawn scene, the level from the light
// scene.
void sunlitEnvGroupDraw(const SunCall& c, const MeshObject* ctx)
{
    const SceneContext* s = c.scene;
    const SceneContext* l = c.light;
    RenderDevice& d = *c.device;
    const bool m = c.morphing;
    const int32_t level = l->lightingLevel;
    const bool ambientOff = ctx->shaderContextLights[OBJECT_EFFECT_AMBIENT] == NO_AMBIENT_DRAW;
    EffectBuffer* role = slotOf(s, m ? ROLE_ENV_MAP_MORPH_EFFECT : ROLE_ENV_MAP_EFFECT);
    // May still return null when neither the context nor the scene has the effect; the check
    // before the draw catches that.
    auto contextOr = [&](ObjectEffectSlot k, EffectBuffer* fallback) {
        EffectBuffer* e = objectEffect(ctx, k);
        return e != nullptr ? e : fallback;
    };
    EffectBuffer* e = nullptr;
    enum { AMBIENT_ONLY, SUN_NO_AMBIENT, SUN_ONLY, SUN_AND_AMBIENT } constants = AMBIENT_ONLY;
    bool clearCallback = false, depthFirst = false;
    int32_t blend = 1;
    if (s->multiPassLighting == 0) {
        // The comparison is with the morphing member whether the object morphs or not.
        if (role != nullptr && role == slotOf(s, EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_BASIC))
            e = contextOr(OBJECT_EFFECT_LIGHT, role);
        else
            e = contextOr(OBJECT_EFFECT_LIGHT_AND_AMBIENT, role);
        constants = SUN_AND_AMBIENT;
        clearCallback = true;
    } else if (s->envLightMode == 0) {
        // The ambient opt-out counts only from level 2 here; at levels 0 and 1 the group goes on
        // to the choice of effect.
        if (level >= 2 && ambientOff) return;
        e = contextOr(OBJECT_EFFECT_AMBIENT,
                      slotOf(s, m ? EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_AMB : EFFECT_SCRIPT_BUMP_ENVMAP_AMB));
        clearCallback = level < 2;
    } else if (s->envLightMode == 2) {
        if (level < 2) {
            e = contextOr(OBJECT_EFFECT_LIGHT, role);
            clearCallback = true;
        } else {
            if (ambientOff) return;
            // The role's current effect tells which context slot fits: the ONE effect asks for the
            // one-shadow slot, BASIC for the plain light slot, anything else, an empty role
            // included, keeps FOURTY.
            ObjectEffectSlot k = OBJECT_EFFECT_LIGHT_SHADOW_FOURTY;
            if (role != nullptr && role == slotOf(s, m ? EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_ONE : EFFECT_SCRIPT_BUMP_ENVMAP_ONE))
                k = OBJECT_EFFECT_LIGHT_SHADOW_ONE;
            else if (role != nullptr &&
                     role == slotOf(s, m ? EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_BASIC : EFFECT_SCRIPT_BUMP_ENVMAP_BASIC))
                k = OBJECT_EFFECT_LIGHT;
            e = contextOr(k, role);
        }
        // Ambient is sent as black, since the scene's ambient has its own draw in mode 0.
        constants = SUN_NO_AMBIENT;
        blend = 104;
    } else if (s->envLightMode == 1) {
        if (level < 2) {
            e = contextOr(OBJECT_EFFECT_LIGHT,
                          slotOf(s, m ? EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_BASIC : EFFECT_SCRIPT_BUMP_ENVMAP_BASIC));
            constants = SUN_NO_AMBIENT;
            blend = 104;
        } else {
            // Level 2 falls back to the ONE effect and level 3 to ONE_SOFT, both with blend code
            // 1; levels 0 and 1 took the basic effect with code 104 above.
            const int32_t one = level == 2 ? (m ? EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_ONE : EFFECT_SCRIPT_BUMP_ENVMAP_ONE)
                                           : (m ? EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_ONE_SOFT
                                                : EFFECT_SCRIPT_BUMP_ENVMAP_ONE_SOFT);
            e = contextOr(OBJECT_EFFECT_LIGHT_SHADOW_ONE, slotOf(s, one));
            // Sends Color but leaves the effect's Ambient as it was, unlike SUN_NO_AMBIENT, which
            // overwrites it with zero.
            constants = SUN_ONLY;
            depthFirst = true;
        }
    }
    if (e == nullptr) return;
    devSetHookTable(d, nullptr);
    if (depthFirst) devSetState(d, 1, 1);
    // The eye position is stored on the object's buffer as well as sent to the effect, so the
    // buffer keeps the value of its latest draw.
    c.buffer->cameraVector = s->cameraEye;
    begin(c, *e);
    devBufferSetVector(*e, "CAMERA", c.buffer->cameraVector);
    devBufferSetVector(*e, "VECLIGHT", c.sunDirection);
    if (constants != AMBIENT_ONLY) devBufferSetVector(*e, "Color", colourOf(l->dayLightColour));
    if (constants == AMBIENT_ONLY || constants == SUN_AND_AMBIENT)
        devBufferSetVector(*e, "Ambient", colourOf(l->sceneColour));
    else if (constants == SUN_NO_AMBIENT)
        devBufferSetVector(*e, "Ambient", {0, 0, 0});
    devSetState(d, 6, blend);
    drawBuffer(c);
    // Happens in the single-pass case and in modes 0 and 2 below level 2; it must follow the draw,
    // which may still need the callback.
    if (clearCallback) devSetDrawCallback(d, 0, nullptr);
    devSetDrawEffect(d, nullptr);
}

// Null for an object over nothing, for an index outside the table and for an empty world slot, so
// callers test the result.
const MeshObject* holderOf(const SceneContext* s, const MeshObject* o)
{
    return o->worldUnder >= 0 && o->worldUnder < SCENE_OBJECTS ? s->worldObjects[o->worldUnder] : nullptr;
}

// A clone is environment-mapped when its source is.
bool envMappedObject(const SceneContext* s, const MeshObject* o)
{
    // Looks one step back only: the source of a source is not followed.
    const MeshObject* source =
        o->cloneSource >= 0 && o->cloneSource < SCENE_OBJECTS ? s->addedObjects[o->cloneSource] : nullptr;
    return o->envMapped != 0 || (source != nullptr && source->envMapped != 0);
}

}  // namespace

// F: the holder's first light, its second when the first is the sun; else the second near light.
int32_t renderAddedObjectPointLight(const SceneContext* s, const MeshObject* o)
{
    int32_t f = -1;
    // Holder lights {LIGHT_SUN, 3} give 3 and {5, LIGHT_SUN} give 5. {LIGHT_SUN, -1} gives -1,
    // which sends the search on to the near lights.
    if (const MeshObject* h = holderOf(s, o)) f = h->zoneLights[0] == LIGHT_SUN ? h->zoneLights[1] : h->zoneLights[0];
    if (f < 0) f = o->nearLights[1] >= 0 ? o->nearLights[1] : -1;
    return f;
}

// compare names a light to leave out: the sun or point light equal to it does not qualify, and -1
// leaves out none. The result is 0 on every path, so it does not tell whether anything was drawn.
int32_t renderAddedObjectMultiLight(SceneContext* s, int32_t index, int32_t sun, const Vec3& position,
                                    const Mat4& world, const Mat4& reflection, int32_t compare, int32_t captureFlag,
                                    int32_t unread, int32_t flag, SceneContext* lightScene)
{
    (void)position;
    (void)unread;
    (void)flag;
    if (s == nullptr || s->device == nullptr || index < 0 || index >= SCENE_OBJECTS) return 0;
    MeshObject* o = s->addedObjects[index];
    EffectBuffer* buffer = s->addedBuffers[index];
    // Shadow-only objects are skipped while the scene honours that mark; renderAddedObjectExt
    // clears the mark beforehand to get past this.
    if (o == nullptr || buffer == nullptr || (s->onlyShadowsHonoured && o->onlyShadow == 1)) return 0;
    if (lightScene == nullptr) lightScene = s;
    RenderDevice& d = *s->device;
    const uint8_t keptLod = d.lodEnabled;
    const int32_t keptBase = d.sceneTextureBase;
    if (o->bumpInAlpha != 0) {
        devSetState(d, 21, 265);
    } else {
        devSetState(d, 21, 264);
        devSetState(d, 21, 16);
        devSetState(d, 21, 257);
    }
    // The object's level-of-detail factor scales the distance: 0 never switches.
    const float distance = vec3Length(sv::sub(s->cameraEye, sv::translation(world)));
    // With lodDistance 100 and lodFactor 0.5, an object 150 away counts as 75 and stays as it is,
    // while one 250 away counts as 125 and switches. A negative lodDistance, or noLodDraw of 0 or
    // more, prevents the switch.
    if (s->lodDistance >= 0.0f && o->noLodDraw < 0.0f && s->lodDistance < distance * o->lodFactor) devEnableLod(d, 1);

    const int32_t point = renderAddedObjectPointLight(s, o);
    // Filled by position, so the order must follow SunCall's fields; swapping the two neighbouring
    // bools would still compile.
    const SunCall c{s,
                    lightScene,
                    &d,
                    o,
                    buffer,
                    world,
                    countObjectMorphKeys(s, index) > 0,
                    sun >= 0 && sun != compare,
                    point >= 0 && point < LIGHT_SLOT_COUNT && point != compare ? point : -1,
                    sv::scale(lightScene->sunDirection, -1.0f)};
    // Glass skips the effect groups and the sun and point-light choices altogether. Any non-zero
    // captureFlag, -1 included, makes the capture first, before the passes are drawn.
    if ((o->renderFlags0 & 7) == 4) {
        devSetState(d, 21, 265);
        if (c.morphing) devBufferSetFloat(*buffer, "Interpolant", buffer->interpolant);
        if (captureFlag != 0) renderGlassCapture(s, index);
        d.sceneTextureBase = 0;
        renderGlassPasses(s, buffer, o, world, reflection, true);
    } else {
        const bool envMapped = envMappedObject(s, o);
        const EffectGroupNumbers groups(s, buffer);
        for (int32_t k = 0; k < groups.count; ++k) {
            // Group 0 draws with the object itself as context and filter -1; later groups take the
            // context of their texture and filter by number, so three groups use -1, 1 and 2.
            const MeshObject* ctx = k == 0 ? o : sceneEffectForTexture(s, o, groups.entries[k]);
            devSetGroupFilter(d, k == 0 ? -1 : k);
            // In mode 2 an environment-mapped object takes the plain path too, whose mode 2 draw
            // adds the point light.
            if (envMapped && lightScene->lightPassMode <= 1) {
                sunlitEnvGroupDraw(c, ctx);
                continue;
            }
            // Set again for each group, because the plain sun pass leaves state 6 at 0 and the
            // environment draw sets its own blend code.
            devSetState(d, 6, 1);
            // Textures numbered without the scene's base.
            if ((ctx->renderFlags0 & 7) == 7) d.sceneTextureBase = 0;
            sunlitGroupDraw(c, ctx);
        }
    }
    devSetGroupFilter(d, -1);
    sceneClearEffectGroupMarks(s, buffer);
    // A fixed value, not a saved one: whichever branch ran above, state 21 ends at 265, as for
    // bumpInAlpha objects.
    devSetState(d, 21, 265);
    d.sceneTextureBase = keptBase;
    devEnableLod(d, keptLod);
    return 0;
}

int32_t renderAddedObjectAt(SceneContext* s, int32_t index, int32_t sun, const Vec3& position, const Mat4& world,
                            const Mat4& reflection, int32_t compare, int32_t captureFlag, int32_t unread,
                            SceneContext* lightScene)
{
    // Copies come first, so the draw keeps steady values even if the references point at matrices
    // that change during it.
    const Vec3 p = position;
    const Mat4 w = world, r = reflection;
    return renderAddedObjectMultiLight(s, index, sun, p, w, r, compare, captureFlag, unread, 0, lightScene);
}

void renderAddedObjectWithSun(SceneContext* s, int32_t index, SceneContext* lightScene)
{
    if (s == nullptr || s->device == nullptr || index < 0 || index >= SCENE_OBJECTS) return;
    MeshObject* o = s->addedObjects[index];
    if (o == nullptr || s->addedBuffers[index] == nullptr) return;
    if (lightScene == nullptr) lightScene = s;
    // Morph keys are set before either drawing path is chosen, so the sunlit and own-effect draws
    // both find them ready.
    renderSetMorphKeys(s, index);
    const Vec3 position = sv::add(sv::translation(o->worldMatrix), o->sphereCentre);
    bool sunlit = false;
    if (lightScene->sunTestDataPresent != 0) {
        const MeshObject* holder = holderOf(s, o);
        // Only an object with no holder, or one whose holder has flags of exactly 2, is tested.
        // The point lies half a unit below the sphere centre: a centre at y 2 is tested at 1.5.
        // Without test data the object counts as unlit.
        if (holder == nullptr || holder->renderFlags0 == 2)
            sunlit = sceneTestPointLit(lightScene, {position.x, position.y - 0.5f, position.z}) != 0;
    }
    RenderDevice& d = *s->device;
    const Mat4 world = o->worldMatrix, reflection = d.reflection;
    if (sunlit && objectStatusSunLit(o)) {
        // The whole-scene render's sun passes draw these.
        if (lightScene->lightingLevel >= 2 && lightScene->lightingLevel <= 3 &&
            (envMappedObject(s, o) || lightScene->multiPassLighting != 0)) {
            // Marked although nothing was drawn here, just as after the direct sunlit draw below.
            o->drawnSkinned = 1;
            return;
        }
        // compare is -1, so any light counter of 0 or more makes the sun qualify.
        renderAddedObjectMultiLight(s, index, d.lightCounter, position, world, reflection, -1, 0, 0, 0, lightScene);
        o->drawnSkinned = 1;
        return;
    }
    renderObjectOwnEffect(s, index, position, world, reflection, -1, 0, 0, lightScene);
}

// Draws one object for the pass nlight by setting the scene-wide pass modes around a single call.
// They are afterwards reset to -1 and 0, not to their earlier values, so a caller already inside a
// pass must set its modes again.
void renderAddedObjectExt(SceneContext* s, int32_t index, int32_t nlight, const Mat4& builtinReflection)
{
    if (s == nullptr || index < 0 || index >= SCENE_OBJECTS || s->addedObjects[index] == nullptr) return;
    MeshObject* o = s->addedObjects[index];
    const int16_t keptOnlyShadow = o->onlyShadow;
    o->onlyShadow = 0;
    s->lightPassMode = nlight;
    if (o->envMapped != 0) {
        // Only environment-mapped objects change envLightMode; with nlight 0 or below it keeps the
        // value the scene had.
        if (nlight == 1) s->envLightMode = 1;
        else if (nlight > 1) s->envLightMode = 2;
    }
    const Mat4 world = o->worldMatrix;
    renderAddedObjectMultiLight(s, index, LIGHT_SUN, sv::translation(world), world, builtinReflection, -1, -1, 0, 0,
                                s);
    s->lightPassMode = -1;
    s->envLightMode = 0;
    o->onlyShadow = keptOnlyShadow;
}
