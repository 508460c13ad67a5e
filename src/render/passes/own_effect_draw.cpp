/*
 * Draws one added object with its own lights, group by group, or as two-pass glass.
 * renderObjectOwnEffect gathers the matrices and three light slots into a Draw, then sends the
 * object to glassDraw or walks its effect groups, each drawn by envGroupDraw or normalGroupDraw.
 * The light scene's lightPassMode decides whether a call draws ambient, one light or everything.
 * The helpers change shared device state such as the group filter, texture base and draw effect,
 * so the entry restores the texture base and level-of-detail setting and clears the filter before
 * it returns.
 */
#include "render/passes/own_effect_draw.h"

#include <algorithm>

#include "device/buffers/effect_buffer.h"
#include "device/device_options.h"
#include "device/draw/draw_selection.h"
#include "device/draw/object_draw.h"
#include "device/effects/effect_params.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "device/view_matrices.h"
#include "mesh/mesh_record.h"
#include "player/frame/frame_drive.h"
#include "render/object_status.h"
#include "render/pass_shared.h"
#include "render/passes/lights/lit_draw.h"
#include "scene/builtin_effects.h"
#include "scene/frame/daylight.h"
#include "scene/frame/frame_setup.h"
#include "scene/frame/shadow_volumes.h"
#include "scene/lighting/light_assignment.h"
#include "scene/objects/object_effects.h"
#include "scene/scene_context.h"
#include "scene/vec_ops.h"

namespace {

// Everything the helpers need for one call. `scene` supplies effects, buffers, camera and clone
// parameters; `light` supplies the pass mode, lighting level, sun and scene colours, and may be
// the same scene. The matrices are copies, the pointers are borrowed, and an unused entry of
// `lights` is negative.
struct Draw {
    SceneContext* scene;
    SceneContext* light;
    RenderDevice* device;
    MeshObject* object;
    EffectBuffer* buffer;
    Mat4 world, reflection;
    Vec3 position;  // the world matrix's translation: where light directions start
    int32_t excluded;
    bool morphing;
    int32_t lights[3];
};

// Always the object's parameters (or the clone's), whatever context draws the group.
void ownEffectObjectParams(const Draw& c, EffectBuffer& e)
{
    const SceneContext* s = c.scene;
    const bool clone = s->currentClone >= 0;
    // Passing the address of x hands over four consecutive floats, so vsParams and psParams must
    // keep x as the first of four contiguous members.
    devBufferSetVector4(e, "VSParams", clone ? s->cloneVSParams : &c.object->vsParams.x);
    devBufferSetVector4(e, "PSParams", clone ? s->clonePSParams : &c.object->psParams.x);
}

void draw(const Draw& c)
{
    devSetGeometry(*c.device, c.buffer);
    devDrawBuffer(*c.device);
}

// The range test also guards the index into device->lights, so it has to pass before lightBlock is
// called.
bool lightUsable(const Draw& c, int32_t light) { return light >= 0 && light < LIGHT_SLOT_COUNT && light != c.excluded; }

void lightBlock(const Draw& c, EffectBuffer& e, int32_t light)
{
    const LightSlot& l = c.device->lights[light];
    renderSendLightBlock(e, l, lightRangeVector(l.range));
}

// Direction and colour of a light for the environment-mapped draw; the sun shines along its vector.
bool lightDirection(const Draw& c, int32_t light, Vec3* direction, Vec3* colour)
{
    const SceneContext* l = c.light;
    if (light == LIGHT_SUN) {
        *direction = sv::scale(l->sunDirection, -1.0f);
        *colour = {l->dayLightColour[0], l->dayLightColour[1], l->dayLightColour[2]};
        return true;
    }
    // On false the outputs are left as they were; a caller that ignores the result sends its own
    // initial values.
    if (light < 0 || light >= LIGHT_SLOT_COUNT) return false;
    const LightSlot& slot = c.device->lights[light];
    *direction = sv::unit(sv::sub(slot.position, c.position));
    *colour = {slot.colour[0], slot.colour[1], slot.colour[2]};
    return true;
}

void ownEffectAmbientDraw(const Draw& c, EffectBuffer* g, const MeshObject* ctx)
{
    // The marker in the context's ambient slot suppresses the draw even when the caller has found
    // a built-in effect to fall back on.
    if (g == nullptr || ctx->shaderContextLights[OBJECT_EFFECT_AMBIENT] == NO_AMBIENT_DRAW) return;
    devSetDrawEffect(*c.device, g);
    devBufferSetMatrix(*g, "WORLD", c.world.m);
    ownEffectObjectParams(c, *g);
    const float* a = c.light->sceneColour2;
    devBufferSetVector(*g, "Ambient", {a[0], a[1], a[2]});
    draw(c);
}

void normalGroupDraw(const Draw& c, const MeshObject* ctx)
{
    const SceneContext* s = c.scene;
    RenderDevice& d = *c.device;
    EffectBuffer* g = objectEffect(ctx, OBJECT_EFFECT_AMBIENT);
    if (g == nullptr) g = sceneBuiltinEffect(s, c.morphing ? EFFECT_SCRIPT_AMBIENT_MORPH : EFFECT_SCRIPT_AMBIENT);
    // The device-independent role effect decides which of the context's slots is consulted: the
    // plain light slot when the role is the basic bump effect, the shadow slot otherwise. The role
    // itself is used when that slot is empty.
    EffectBuffer* role = sceneBuiltinEffect(s, c.morphing ? ROLE_LIGHT_PASS_MORPH_EFFECT_A : ROLE_LIGHT_PASS_EFFECT_A);
    const bool basic =
        role != nullptr && role == sceneBuiltinEffect(s, c.morphing ? EFFECT_SCRIPT_BUMPWO_A_MORPH_BASIC : EFFECT_SCRIPT_BUMPWO_A_BASIC);
    EffectBuffer* p = objectEffect(ctx, basic ? OBJECT_EFFECT_LIGHT : OBJECT_EFFECT_LIGHT_SHADOW_FOURTY);
    if (p == nullptr) p = role;
    // Both effects get the blend factor here because the branches below may draw with either one,
    // or with both in turn.
    if (c.morphing)
        for (EffectBuffer* e : {p, g})
            if (e != nullptr) devBufferSetFloat(*e, "Interpolant", c.buffer->interpolant);
    devSetHookTable(d, nullptr);
    const int32_t mode = c.light->lightPassMode;
    // A negative mode draws ambient and then every usable light in one call, 0 draws ambient
    // alone, and 1 to 3 draw a single light. With lights {4, 7, -1}, mode 2 draws slot 7 and mode
    // 3 draws nothing.
    if (mode < 0) {
        ownEffectAmbientDraw(c, g, ctx);
        if (p != nullptr) {
            // The lights add to the ambient draw with the effect's own blending.
            devSetDrawEffect(d, p);
            devBufferSetMatrix(*p, "WORLD", c.world.m);
            ownEffectObjectParams(c, *p);
            devBufferSetMatrix(*p, "REFLEC", c.reflection.m);
            for (int32_t light : c.lights)
                if (lightUsable(c, light)) {
                    lightBlock(c, *p, light);
                    draw(c);
                }
        }
    } else if (mode == 0) {
        ownEffectAmbientDraw(c, g, ctx);
    } else if (p != nullptr) {
        devSetDrawEffect(d, p);
        devBufferSetMatrix(*p, "WORLD", c.world.m);
        ownEffectObjectParams(c, *p);
        if (mode >= 1 && mode <= 3 && lightUsable(c, c.lights[mode - 1])) {
            lightBlock(c, *p, c.lights[mode - 1]);
            if (mode == 1 && c.morphing) devSetState(d, 11, 0);
            devSetState(d, 1, 1);
            devSetState(d, 1, 17);
            if (mode != 1 && c.morphing) devSetState(d, 11, 0);
            draw(c);
            if (c.morphing) devSetState(d, 11, 0);
            devSetState(d, 1, 1);
        }
    }
    devSetDrawEffect(d, nullptr);
    devSetHookTable(d, nullptr);
}

void envGroupDraw(const Draw& c, const MeshObject* ctx)
{
    const SceneContext* s = c.scene;
    const SceneContext* l = c.light;
    RenderDevice& d = *c.device;
    const int32_t mode = l->lightPassMode;
    // Any mode other than 2 or 3 takes the first light, a negative one included, so an
    // environment-mapped group gets one light per call even when normal groups would get three.
    const int32_t lightOfMode = mode == 2 ? c.lights[1] : mode == 3 ? c.lights[2] : c.lights[0];
    const bool m = c.morphing;
    EffectBuffer* e = nullptr;
    const int32_t envMode = s->envLightMode;
    if (envMode == 0) {
        e = objectEffect(ctx, OBJECT_EFFECT_AMBIENT);
        if (e == nullptr) e = sceneBuiltinEffect(s, m ? EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_AMB : EFFECT_SCRIPT_BUMP_ENVMAP_AMB);
    } else if (envMode == 2) {
        e = objectEffect(ctx, OBJECT_EFFECT_LIGHT);
        if (e == nullptr) e = sceneBuiltinEffect(s, m ? EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_BASIC : EFFECT_SCRIPT_BUMP_ENVMAP_BASIC);
    } else {
        EffectBuffer* role = sceneBuiltinEffect(s, m ? ROLE_ENV_MAP_MORPH_EFFECT : ROLE_ENV_MAP_EFFECT);
        // The context slot has to match the role effect: at lighting levels below 2, or with the
        // basic effect as role, it stays the plain light slot. From level 2 the one-light shadow
        // effect selects its own slot, and any other role selects the remaining shadow slot.
        ObjectEffectSlot context = OBJECT_EFFECT_LIGHT;
        if (l->lightingLevel >= 2 && role != nullptr) {
            if (role == sceneBuiltinEffect(s, m ? EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_ONE : EFFECT_SCRIPT_BUMP_ENVMAP_ONE))
                context = OBJECT_EFFECT_LIGHT_SHADOW_ONE;
            else if (role != sceneBuiltinEffect(s, m ? EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_BASIC : EFFECT_SCRIPT_BUMP_ENVMAP_BASIC))
                context = OBJECT_EFFECT_LIGHT_SHADOW_FOURTY;
        }
        e = objectEffect(ctx, context);
        if (e == nullptr) e = role;
    }
    if (e == nullptr) return;
    // Stored before either branch, since both send CAMERA from the buffer's copy and not from the
    // scene.
    c.buffer->cameraVector = s->cameraEye;
    Vec3 direction{}, colour{};
    if (envMode == 0) {
        // The result is ignored on purpose of the ambient draw: without a usable first light the
        // group is still drawn, with the initial direction. The excluded light is not tested here
        // either.
        lightDirection(c, c.lights[0], &direction, &colour);
        devBufferSetMatrix(*e, "REFLEC", c.reflection.m);
        devBufferSetMatrix(*e, "WORLD", c.world.m);
        ownEffectObjectParams(c, *e);
        if (m) devBufferSetFloat(*e, "Interpolant", c.buffer->interpolant);
        devBufferSetVector(*e, "VECLIGHT", direction);
        devBufferSetVector(*e, "CAMERA", c.buffer->cameraVector);
        const float* a = objectStatusSunLit(ctx) ? l->sceneColour : l->sceneColour2;
        devBufferSetVector(*e, "Ambient", {a[0], a[1], a[2]});
        devSetState(d, 6, 1);
    } else {
        // Leaves before any parameter or state is set, so a missing or excluded light costs this
        // group its light draw and changes nothing on the device.
        if (!lightDirection(c, lightOfMode, &direction, &colour) || lightOfMode == c.excluded) return;
        if (envMode == 2) devBufferSetMatrix(*e, "REFLEC", c.reflection.m);
        devBufferSetMatrix(*e, "WORLD", c.world.m);
        ownEffectObjectParams(c, *e);
        if (m) devBufferSetFloat(*e, "Interpolant", c.buffer->interpolant);
        devBufferSetVector(*e, "CAMERA", c.buffer->cameraVector);
        devBufferSetVector(*e, "VECLIGHT", direction);
        devBufferSetVector(*e, "Color", colour);
        if (envMode == 2) devBufferSetVector(*e, "Ambient", {0, 0, 0});
        if (envMode == 2 || mode > 0) devSetState(d, 6, 104);
    }
    devSetDrawEffect(d, e);
    draw(c);
    devSetDrawEffect(d, nullptr);
}

// The glass object's own effect in two culling passes: after a live capture of its surroundings when
// its environment texture is the live target's (and the guard allows), front faces culled first;
// otherwise in the order device option 80 chooses.
void glassDraw(const Draw& c, int32_t index, int32_t environmentGuard)
{
    RenderDevice& d = *c.device;
    devSetState(d, 21, 265);
    if (c.morphing) devBufferSetFloat(*c.buffer, "Interpolant", c.buffer->interpolant);
    SceneContext* s = c.scene;
    const bool capture = s->enviroTexture == s->environmentTargetTexture && environmentGuard >= 0;
    // Both branches end with viewMatrix as the device's view: renderGlassCapture sets it itself
    // after rendering the surroundings. renderGlassPasses sends VIEWPROJ afterwards and relies on
    // that.
    if (capture) renderGlassCapture(s, index);
    else devSetView(d, viewMatrix);
    renderGlassPasses(s, c.buffer, c.object, c.world, c.reflection, capture || devOption(d, OPTION_CULL) == 1);
}

}  // namespace

void renderGlassCapture(SceneContext* s, int32_t index)
{
    RenderDevice& d = *s->device;
    // Read before state 9 selects the environment target; read later, it would name that target
    // and the caller's one could not be selected again.
    const int32_t keptTarget = devOption(d, OPTION_TARGET);
    // With the flag clear, the existing contents of the texture are reused, but the states, view
    // and effect matrices below are still set.
    if (s->enviroEachDraw != 0) {
        devSetState(d, 4, 1);
        devSetState(d, 4, 5);
        devSetState(d, 1, 1);
        devSetState(d, 9, s->environmentTarget);
        devSetState(d, 8, 37);
        devClearAll(d);
        devSetState(d, 21, 265);
        sceneRenderObjectEnvironment(s, &s->cameraEye, index);
        sceneSetRenderTarget(s, keptTarget);
    }
    devSetState(d, 21, 264);
    devSetState(d, 21, 16);
    devSetState(d, 21, 257);
    devSetView(d, viewMatrix);
    for (int32_t k : {int32_t(EFFECT_SCRIPT_AMBIENT), ROLE_LIGHT_PASS_EFFECT, ROLE_LIGHT_PASS_EFFECT_D})
        if (EffectBuffer* e = sceneBuiltinEffect(s, k)) {
            devBufferSetViewProj(*e, "VIEWPROJ");
            devBufferSetMatrix(*e, "REFLEC", d.reflection.m);
        }
}

void renderGlassPasses(SceneContext* s, EffectBuffer* buffer, const MeshObject* o, const Mat4& world,
                       const Mat4& reflection, bool frontFirst)
{
    RenderDevice& d = *s->device;
    EffectBuffer& e = *buffer;
    devBindStage(d, 0, s->enviroTexture);
    Mat4 look;
    mat4Identity(look);
    mat4ViewFromDir(look, {0, 0, 0}, sv::sub(s->cameraEye, sv::translation(world)), 0.0f);
    // The reflection is already folded into WORLD, so no separate REFLEC is sent. The LIGHT matrix
    // above uses the translation of the unreflected world matrix.
    const Mat4 w = sv::multiply(world, reflection);
    const bool clone = s->currentClone >= 0;
    // Run before both draws, so the second pass sends its parameters again after the state changes
    // between them.
    auto constants = [&] {
        devBufferSetViewProj(e, "VIEWPROJ");
        devBufferSetMatrix(e, "WORLD", w.m);
        devBufferSetVector4(e, "VSParams", clone ? s->cloneVSParams : &o->vsParams.x);
        devBufferSetVector4(e, "PSParams", clone ? s->clonePSParams : &o->psParams.x);
        devBufferSetMatrix(e, "LIGHT", look.m);
        devBufferSetVector(e, "Camera", s->cameraEye);
    };
    devSetState(d, 1, 1);
    devSetState(d, 1, 17);
    // With frontFirst the first pass culls front faces and so draws the far walls of a closed
    // shape; the second draws the near walls over them. Without it the order is reversed.
    devSetState(d, 4, frontFirst ? 4 : 5);
    constants();
    devSetDrawEffect(d, nullptr);
    devSetGeometry(d, buffer);
    devDrawBuffer(d);
    devSetState(d, 4, frontFirst ? 5 : 4);
    devSetState(d, 1, 1);
    constants();
    devDrawBuffer(d);
}

int32_t renderObjectOwnEffect(SceneContext* s, int32_t index, const Vec3& position, const Mat4& world,
                              const Mat4& reflection, int32_t excluded, int32_t environmentGuard, int32_t flag,
                              SceneContext* lightScene)
{
    if (s == nullptr || s->device == nullptr || index < 0 || index >= SCENE_OBJECTS) return 0;
    MeshObject* o = s->addedObjects[index];
    EffectBuffer* buffer = s->addedBuffers[index];
    if (o == nullptr || buffer == nullptr || (s->onlyShadowsHonoured && o->onlyShadow == 1)) return 0;
    // Must come before the first use of lightScene below; from here on it is never null.
    if (lightScene == nullptr) lightScene = s;
    RenderDevice& d = *s->device;
    // Saved because the group loop may zero the texture base; both values are put back at the end.
    // The early returns above come before any device change and need no restoring.
    const uint8_t keptLod = d.lodEnabled;
    const int32_t keptBase = d.sceneTextureBase;
    devSetState(d, 21, 264);
    devSetState(d, 21, 16);
    devSetState(d, 21, 257);
    Draw c{s, lightScene, &d, o, buffer, world, reflection, sv::translation(world), excluded,
           countObjectMorphKeys(s, index) > 0, {-1, -1, -1}};

    const MeshObject* holder =
        o->worldUnder >= 0 && o->worldUnder < SCENE_OBJECTS ? s->worldObjects[o->worldUnder] : nullptr;
    int32_t* t = c.lights;
    // When all lights are drawn in one call, the holder's zone lights are preferred and the
    // object's own fill the gaps. With holder lights {sun, 4, 7}, t becomes {4, 7, -1}, and the
    // third entry is then taken from the object's zoneLights[2].
    if (lightScene->lightPassMode < 0) {
        if (holder != nullptr) {
            const int32_t* h = holder->zoneLights;
            if (h[0] == LIGHT_SUN) {
                t[0] = h[1];
                t[1] = h[2];
            } else {
                std::copy_n(h, 3, t);
            }
            for (int32_t k = 0; k < 3; ++k)
                if (t[k] < 0) t[k] = o->zoneLights[k];
        } else {
            std::copy_n(o->zoneLights, 3, t);
        }
        // An object out of the sun drops the zone lists gathered above and uses its nearest lights
        // instead, all three entries at once.
        if (!objectStatusSunLit(o)) std::copy_n(o->nearLights, 3, t);
    } else if (lightScene->multiLightShadows != 0) {
        // Here the list is taken unchanged: no gap is filled from the object, and negative entries
        // are left for the draw helpers to skip.
        std::copy_n(holder != nullptr ? holder->zoneLights : o->zoneLights, 3, t);
    } else {
        sceneSelectObjectLights(s, o, position, o->worldUnder, &t[0], &t[1], &t[2], lightScene);
    }

    int32_t result = 0;
    if ((o->renderFlags0 & 7) == 4) {
        glassDraw(c, index, environmentGuard);
    } else {
        const EffectGroupNumbers groups(s, buffer);
        for (int32_t k = 0; k < groups.count; ++k) {
            const MeshObject* ctx = k == 0 ? o : sceneEffectForTexture(s, o, groups.entries[k]);
            // Group 0 is drawn with filter -1 and the object's own context; group k above 0 is
            // drawn with filter k and the context found for its texture entry.
            devSetGroupFilter(d, k == 0 ? -1 : k);
            // Environment-mapped groups never set result, so an object drawn entirely this way
            // returns 0.
            if (o->envMapped != 0 && lightScene->lightPassMode <= 3) {
                envGroupDraw(c, ctx);
                continue;
            }
            // Textures numbered without the scene's base.
            if ((ctx->renderFlags0 & 7) == 7) d.sceneTextureBase = 0;
            // The result reports that normalGroupDraw was called, not that faces were drawn: a
            // mode without a usable light still gives 1.
            if (flag == 0) {
                normalGroupDraw(c, ctx);
                result = 1;
            }
        }
    }
    // Without this reset, later draws on the device would stay confined to the last group of this
    // object.
    devSetGroupFilter(d, -1);
    sceneClearEffectGroupMarks(s, buffer);
    devSetState(d, 21, 265);
    d.sceneTextureBase = keptBase;
    devEnableLod(d, keptLod);
    return result;
}
