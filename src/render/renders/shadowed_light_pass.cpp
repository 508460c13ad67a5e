/*
 * Draws one frame light's shadowed contribution over a scene that has already had its opaque pass.
 * renderShadowedLightPass builds a LightPass and runs its steps in a fixed order: opening states,
 * world objects, clones and skinned objects, the secondary scenes on either side of the added
 * objects, water, then the closing states. Levels 0 and 1 keep light out of shadow with the
 * stencil test, while higher levels choose shadow-map effects. The lightApplied bytes on the
 * objects are shared by several steps and outlast the pass, so a rank already marked is not lit
 * again until something clears them.
 */
#include "render/renders/shadowed_light_pass.h"

#include <algorithm>
#include <cmath>

#include "device/draw/draw_selection.h"
#include "device/draw/object_draw.h"
#include "device/effects/effect_params.h"
#include "device/lights/light_map_atlas.h"
#include "device/lights/light_slots.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "device/view_matrices.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_record.h"
#include "render/object_status.h"
#include "render/pass_shared.h"
#include "render/passes/broadcasts.h"
#include "render/passes/clone_passes.h"
#include "render/passes/flat_skinned_draw.h"
#include "render/passes/lights/lit_draw.h"
#include "render/passes/lights/sunlit_draw.h"
#include "render/passes/material_hooks.h"
#include "render/passes/shadows/shadow_pass_support.h"
#include "render/renders/light_shadow_setup.h"
#include "scene/builtin_effects.h"
#include "scene/frame/point_clouds.h"
#include "scene/frame/shadow_volumes.h"
#include "scene/frame/visibility.h"
#include "scene/lighting/light_assignment.h"
#include "scene/objects/object_effects.h"
#include "scene/render_hooks.h"
#include "scene/scene_context.h"
#include "scene/secondary/secondary_scene.h"
#include "scene/vec_ops.h"

namespace {

constexpr int32_t STENCIL_OUTSIDE = 25;  // draw only where the stencil holds no shadow
// The resting value of state 12: most draws switch to STENCIL_OUTSIDE and then come back to this.
constexpr int32_t STENCIL_INSIDE = 29;

}  // namespace

// A mirrored view reverses triangle winding, so the culled side changes with the reflection flag.
void renderLightCull(SceneContext* s) { devSetState(*s->device, 4, s->reflectionPlaneFlag != 0 ? 4 : 5); }

// While a clone is being drawn the two parameter vectors come from the scene's clone fields; the
// world matrix is still taken from the object passed in.
void renderLightObjectConstants(SceneContext* s, EffectBuffer& e, const MeshObject* o)
{
    const bool clone = s->currentClone >= 0;
    devBufferSetMatrix(e, "WORLD", o->worldMatrix.m);
    devBufferSetVector4(e, "VSParams", clone ? s->cloneVSParams : &o->vsParams.x);
    devBufferSetVector4(e, "PSParams", clone ? s->clonePSParams : &o->psParams.x);
}

// Draws object i only if its light at this rank is the one given; the caller must already have set
// the draw effect, world matrix and object constants. The sun's negative number fails the slot
// check, so calling this with the sun draws nothing.
void renderWorldLightDraw(SceneContext* s, EffectBuffer* e, int32_t i, int32_t rank, int32_t light, bool markApplied)
{
    MeshObject* o = inObjectTable(i) ? s->worldObjects[i] : nullptr;
    if (o == nullptr || e == nullptr || rank < 0 || rank > 2 || light < 0 || light >= LIGHT_SLOT_COUNT) return;
    if (o->zoneLights[rank] != light) return;
    // The byte is set before drawing, so a second marked call for the same rank returns here.
    // Without markApplied the byte is neither tested nor changed.
    if (markApplied) {
        if (o->lightApplied[rank] != 0) return;
        o->lightApplied[rank] = 1;
    }
    RenderDevice& d = *s->device;
    // The hook tables of the three ranks lie next to each other, so rank 2 uses HOOKS_FLAG1 + 2.
    devSetHookTable(d, s->drawHookTables[HOOKS_FLAG1 + rank]);
    renderSendLightBlock(*e, d.lights[light], lightRangeVector(d.lights[light].range));
    devSetGeometry(d, s->worldBuffers[i]);
    devDrawBuffer(d);
}

// Unlike the device-light draw, this tests neither the object's lights nor its applied bytes, so
// the caller must do both. The sun uses the first rank's hook table.
void renderWorldSunDraw(SceneContext* s, EffectBuffer* e, int32_t i)
{
    if (e == nullptr || !inObjectTable(i)) return;
    RenderDevice& d = *s->device;
    devSetHookTable(d, s->drawHookTables[HOOKS_FLAG1]);
    // The scene stores the direction the sunlight travels; the effect is given the opposite
    // vector, pointing towards the sun.
    devBufferSetVector(*e, "LightDir", sv::scale(s->sunDirection, -1.0f));
    devBufferSetVector(*e, "Color", colourOf(s->dayLightColour));
    devSetGeometry(d, s->worldBuffers[i]);
    devDrawBuffer(d);
}

void renderAnnounceLight(SceneContext* s, int32_t light, int32_t shadowing, bool after)
{
    const bool sun = light == LIGHT_SUN;
    // The fields are filled before the script function runs, so that the script sees the values of
    // this light and not of the previous one.
    s->preShaderLightIndex = light;
    s->preShaderShadowing = shadowing;
    s->preShaderDetails = 0;
    s->preShaderLightType = sun ? 0 : 1;
    if (after)
        renderRunScriptFunction(sun ? s->scriptAfterShaderExterior : s->scriptAfterShaderLighting);
    else
        renderRunScriptFunction(sun ? s->scriptPreShaderExterior : s->scriptPreShaderLighting);
}

// Fills the three lights of an added object, best rank first; zones is the scene whose world table
// and assigned-lights switch apply, which may differ from s.
void renderAddedLights(SceneContext* s, SceneContext* zones, const MeshObject* o, int32_t lights[3])
{
    const MeshObject* zone = inObjectTable(o->worldUnder) ? zones->worldObjects[o->worldUnder] : nullptr;
    if (zones->useAssignedLights != 0) {
        // An object in a valid zone takes the zone's lights; without a zone, or with an index that
        // leads to none, it falls back to its own list.
        const int32_t* from = o->worldUnder >= 0 && zone != nullptr ? zone->zoneLights : o->zoneLights;
        for (int32_t k = 0; k < 3; ++k) lights[k] = from[k];
        return;
    }
    // Ranks that the selection does not fill stay at -1, which matches no device slot.
    lights[0] = lights[1] = lights[2] = -1;
    sceneSelectObjectLights(s, o, sv::translation(o->worldMatrix), o->worldUnder, &lights[0], &lights[1], &lights[2],
                            zones);
}

// Numbers the four draw groups: transparency counts 2 and morph keys count 1, so an opaque morphed
// object is 1 and a transparent plain one is 2. The object pointer is not checked, so j must name
// an existing object.
int32_t renderAddedGroup(const SceneContext* s, int32_t j)
{
    return (s->addedObjects[j]->transparent ? 2 : 0) + (countObjectMorphKeys(s, j) > 0 ? 1 : 0);
}

namespace {

// The state of one pass over one light. It borrows the scene, device and frame light, so it must
// not outlive the call that built it.
struct LightPass {
    SceneContext* s;
    RenderDevice& d;
    int32_t level;
    int32_t rank;
    FrameLight* f;
    int32_t L;

    bool stenciled() const { return level <= 1; }
    // Level 0 draws its shadows from stencil volumes, whose step leaves the pass's opening states.
    bool volumes() const { return level == 0; }
    bool sun() const { return L == LIGHT_SUN; }
    // Does nothing from level 2 up, so the steps can call it without testing the level themselves.
    void stencil(int32_t v) const
    {
        if (stenciled()) devSetState(d, 12, v);
    }
    void noEffect() const
    {
        devSetDrawEffect(d, nullptr);
        devSetHookTable(d, nullptr);
    }
    template <class Fn>
    void eachListed(Fn fn) const
    {
        // Indices outside the table and empty entries are skipped. The next node is read after fn
        // returns, so fn must not remove the current node from the list.
        for (const IntListNode* n = f->objects.first; n != nullptr; n = n->next)
            if (MeshObject* o = inObjectTable(n->value) ? s->worldObjects[n->value] : nullptr) fn(n->value, o);
    }
    // perPixel leaves out kind-2 objects that pass this test, and waterSurfaces draws them later
    // with a water effect.
    bool water(const MeshObject* o) const { return s->waterEffect[0] != 0 && o->planeCount > 0; }

    void announce(bool after) const
    {
        drawingPhase = sun() ? LIGHT_SUN : 1;
        renderAnnounceLight(s, L, 1, after);
    }
    void markDrawn() const
    {
        // The sun takes index 0 and device light n takes n + 1, so light 3 marks entry 4; the
        // sun's own number would be a negative index.
        const int32_t k = sun() ? 0 : L + 1;
        if (k >= 0 && k < SCENE_OBJECTS) s->lightDrawn[k] = 1;
    }

    void begin() const
    {
        if (stenciled()) {
            // At level 0 the volume step has already set these same values, so only level 1 sets
            // them here.
            if (!volumes())
                for (auto [kind, value] : {std::pair{9, 21}, {12, 29}, {30, 0}, {21, 265}, {11, 0}})
                    devSetState(d, kind, value);
            markDrawn();
            announce(false);
            // Biased, the lit faces stay clear of their own volumes' caps.
            if (volumes()) devSetState(d, 11, 4);
            devSetState(d, 1, 1);
            devSetState(d, 1, 17);
            return;
        }
        // The shadow-map size depends on the light, so the effects are told of it before any draw
        // of this pass.
        effectsBroadcastShadowMapSize(s, L);
        devSetState(d, 9, 20);
        devSetState(d, 21, 265);
        announce(false);
        markDrawn();
        // Set after the script call, so these values are the ones in force when the draws begin.
        for (auto [kind, value] : {std::pair{11, 0}, {1, 1}, {1, 17}, {9, 20}}) devSetState(d, kind, value);
    }

    // The shadowed draws of a per-pixel world object: the sun for a kind-2 object whose first light
    // it is, else the device light at the ranks the object may take it.
    void perPixel(int32_t i, MeshObject* o) const
    {
        const bool kind2 = o->renderFlags0 == 2;
        if (kind2) {
            renderLightCull(s);
            // Water objects are drawn by waterSurfaces instead; drawing them here as well would
            // light them twice.
            if (water(o)) return;
        } else {
            devSetWorld(d, o->worldMatrix);
            renderLightCull(s);
        }
        // If the light is the sun but this test fails, the other branch still draws nothing,
        // because renderWorldLightDraw turns a negative light away.
        if (kind2 && sun() && o->zoneLights[0] == LIGHT_SUN && o->lightApplied[0] == 0) {
            o->lightApplied[0] = 1;
            EffectBuffer* e = objectEffect(o, stenciled() ? OBJECT_EFFECT_DAYLIGHT : OBJECT_EFFECT_LIGHT_SHADOW_ONE);
            // An object without an effect of its own falls back to the scene's built-in one; if
            // that is missing too, the draw is skipped.
            if (e == nullptr) e = s->builtinEffects[ROLE_LIGHT_PASS_EFFECT_D];
            if (e != nullptr) {
                renderLightObjectConstants(s, *e, o);
                devSetDrawEffect(d, e);
                stencil(STENCIL_OUTSIDE);
                renderWorldSunDraw(s, e, i);
                stencil(STENCIL_INSIDE);
            }
        } else {
            EffectBuffer* e = objectEffect(o, stenciled() ? OBJECT_EFFECT_LIGHT : OBJECT_EFFECT_LIGHT_SHADOW_FOURTY);
            if (e == nullptr) e = s->builtinEffects[ROLE_LIGHT_PASS_EFFECT];
            if (e != nullptr) {
                renderLightObjectConstants(s, *e, o);
                devSetDrawEffect(d, e);
                stencil(STENCIL_OUTSIDE);
                // Kind 2 keeps rank 0 for the sun, so its device lights start at rank 1: with zone
                // lights {-666, 5, 2} and light 5, only k = 1 draws.
                for (int32_t k = kind2 ? 1 : 0; k < 3; ++k) renderWorldLightDraw(s, e, i, k, L, true);
                stencil(STENCIL_INSIDE);
            }
        }
        // Clears the effect and hook table so that the next object in the list does not inherit
        // them.
        noEffect();
    }
    // A light-mapped world object: its shadowed ambient draw (first rank only); at level 1 its light
    // map for the rank's light under the stencil.
    void lightMapped(int32_t i, const MeshObject* o) const
    {
        if (o->zoneMark == 0 || o->drawnSkinned != 0) return;
        if (stenciled()) {
            // There are light-map callbacks for the first two ranks only, so rank 2 has nothing to
            // draw here.
            if (rank > 1) return;
            devSetState(d, 12, STENCIL_INSIDE);
            devSetState(d, 4, o->renderFlags0 == 0 ? 5 : 4);
            devSetDrawCallback(d, 0, rank == 0 ? lightMapIndexFlag1 : lightMapIndexFlag2);
            devSetGeometry(d, s->worldBuffers[i]);
            devDrawBuffer(d);
            // The callback is taken off straight after the draw, otherwise later geometry would be
            // drawn through it.
            devSetDrawCallback(d, 0, nullptr);
            return;
        }
        // The ambient term does not belong to a rank, so ranks 1 and 2 leave it out rather than
        // add it again.
        if (rank != 0) return;
        const bool morph = o->morphKeyCount > 0;
        // The effect depends on two choices, sun or device light and morphed or not; a morphed
        // object under a device light gets the MORPH_FOURTY slot.
        const int32_t slot = sun() ? (morph ? EFFECT_SCRIPT_AMBIENT_MORPH_ONE : EFFECT_SCRIPT_AMBIENT_ONE)
                                   : (morph ? EFFECT_SCRIPT_AMBIENT_MORPH_FOURTY : EFFECT_SCRIPT_AMBIENT_FOURTY);
        EffectBuffer* e = sceneBuiltinEffect(s, slot);
        if (e == nullptr) return;
        EffectBuffer* second = s->worldShadowBuffers[i];
        if (morph) devBufferSetFloat(*e, "Interpolant", second != nullptr ? second->interpolant : 0.0f);
        devBufferSetViewProj(*e, "VIEWPROJ");
        devBufferSetMatrix(*e, "REFLEC", d.reflection.m);
        devSetHookTable(d, nullptr);
        devSetDrawEffect(d, e);
        renderLightObjectConstants(s, *e, o);
        devBufferSetVector(*e, "Ambient", colourOf(s->sceneColour2));
        // State 11 is raised for this single draw and put back to 0 after it, so later objects are
        // not biased.
        devSetState(d, 11, 2);
        devSetGeometry(d, second);
        devDrawBuffer(d);
        devSetState(d, 11, 0);
        devSetDrawEffect(d, nullptr);
    }
    void worldObjects() const
    {
        eachListed([&](int32_t i, MeshObject* o) {
            o->neighbourMark = 1;
            devSetWorld(d, o->worldMatrix);
            devSetState(d, 18, 65);
            // This flag picks the path: 1 means per-pixel lighting, anything else goes to the
            // light-mapped draw.
            if (s->worldObjectLocked[i] != 1) {
                lightMapped(i, o);
                return;
            }
            if (o->zoneMark != 0 && o->renderFlags0 <= 2) perPixel(i, o);
        });
    }

    // Skinned world objects of `t` (this scene or a secondary one) for each rank whose light is L,
    // their lights chosen by this scene.
    void skinned(SceneContext* t, int32_t i, MeshObject* o) const
    {
        // The object and its index belong to t, but the lights are chosen in the main scene, so a
        // secondary scene's object is lit by its surroundings here.
        int32_t lights[3] = {-1, -1, -1};
        const Vec3 at = sv::translation(o->worldMatrix);
        sceneSelectObjectLights(s, nullptr, at, o->worldUnder, &lights[0], &lights[1], &lights[2], s);
        for (int32_t k = 0; k < 3; ++k) {
            if (lights[k] != L) continue;
            // The mode carries the rank plus one, so a light found at k = 1 is drawn with mode 2.
            s->lightPassMode = k + 1;
            devSetWorld(d, o->worldMatrix);
            renderSkinnedObject(t, lights[k], i, o->worldUnder, at, 0, 0, s);
        }
    }
    void clonesAndSkinned() const
    {
        // At level 0 begin raised state 11 for the world objects, so it has to drop to 0 before
        // the clones; other levels reset it after them.
        if (volumes()) {
            noEffect();
            devSetState(d, 11, 0);
        }
        renderClonesLightPass(s, L, stenciled() ? 1 : 0, s);
        renderRunScriptFunction(s->afterClonesFunction);
        if (!volumes()) devSetState(d, 11, 0);
        // The value is left in place at the end of this step; secondaryScenes and pointClouds each
        // set their own.
        stencil(STENCIL_OUTSIDE);
        for (int32_t i = 0; i < clampObjectCount(s->worldCount); ++i)
            if (MeshObject* o = s->worldObjects[i]; o != nullptr && o->drawnSkinned == 1) skinned(s, i, o);
    }
    void mainStores() const { shadowpass::useFrameStores(d, s); }
    template <class Fn>
    void eachSecondary(Fn fn) const { shadowpass::forEachSecondaryRecord(s, fn); }
    // The secondary scenes drawn before (after false) or after the added objects: their clones and
    // their skinned world objects placed in this scene.
    void secondaryScenes(bool after) const
    {
        eachSecondary([&](SecondaryScene* q, SceneContext* t) {
            // Each record passes this test in just one of the two calls: drawAfter 0 in the first,
            // any other value in the second.
            if ((q->drawAfter != 0) != after) return;
            // The secondary scene is seen through the main camera, so eye and target are copied
            // over before its view is applied and its clones drawn.
            t->cameraEye = s->cameraEye;
            t->cameraTarget = s->cameraTarget;
            if (q->textureStore != nullptr) secondarySceneSelectStores(q);
            secondarySceneApplyView(q);
            renderClonesLightPass(t, L, stenciled() ? 1 : 0, s);
            secondarySceneSaveView(q);
            devSetState(d, 11, 0);
            stencil(STENCIL_OUTSIDE);
            for (int32_t j = 0; j < clampObjectCount(t->worldCount); ++j)
                if (MeshObject* o = t->worldObjects[j]; o != nullptr && o->zoneMark != 0 && t->worldBoneTrees[j] != nullptr)
                    skinned(t, j, o);
            // Selecting the record's stores replaced the main scene's, so they are put back before
            // the next record or step draws.
            mainStores();
        });
    }
    void pointClouds() const
    {
        devSetState(d, 11, 0);
        renderLightCull(s);
        // Level 0 draws the point sprites under the marked-stencil test, level 1 outside it.
        stencil(volumes() ? STENCIL_INSIDE : STENCIL_OUTSIDE);
        for (int32_t i = 0; i < clampObjectCount(s->worldCount); ++i)
            if (const MeshObject* o = s->worldObjects[i];
                o != nullptr && o->faceCount == 0 && s->objectFlagsB[i] != 0 && o->zoneMark != 0)
                sceneDrawObjectPointsLit(s, i, L, stenciled() ? 0 : 1);
        // Level 0 already holds this value, so addedObjects starts from the same stencil state at
        // both stencil levels.
        if (!volumes()) stencil(STENCIL_INSIDE);
    }

    // With assigned lights, an added object that the sun lights first and that had the sun in the
    // opaque pass takes the sun as its first light.
    void sunFirst(const MeshObject* o, int32_t lights[3]) const
    {
        // The sun replaces the first light and does not push it down: {2, 5, -1} becomes {-666, 5,
        // -1}, and light 2 is lost for this object.
        if (s->useAssignedLights != 0 && objectStatusSunLit(o) && o->drawnSkinned != 0) lights[0] = LIGHT_SUN;
    }
    // The first of the object's lights that is L and not yet applied: its rank + 1, 0 when none.
    static int32_t firstUnapplied(const int32_t lights[3], uint8_t applied[3], int32_t light)
    {
        // With lights {5, 2, 5}, applied bytes {1, 0, 0} and light 5, index 0 is already taken and
        // index 1 differs, so index 2 is marked and 3 is returned. The mark is written to the
        // caller's array.
        for (int32_t k = 0; k < 3; ++k)
            if (lights[k] == light && applied[k] == 0) {
                applied[k] = 1;
                return k + 1;
            }
        return 0;
    }
    void addedObjects() const
    {
        const Mat4 m = sv::identity();
        // One sweep of the draw list per group puts opaque objects (0 and 1) before transparent
        // ones (2 and 3) while keeping the list's order inside each group.
        for (int32_t g = 0; g < 4; ++g) {
            for (int32_t k = 0; k < s->addedDrawCount; ++k) {
                const int32_t j = s->addedDrawList[k].index;
                MeshObject* o = inObjectTable(j) ? s->addedObjects[j] : nullptr;
                // The null test must stay ahead of renderAddedGroup, which dereferences the
                // object.
                if (o == nullptr || s->objectFlagsA[j] != 1 || o->zoneMark == 0 || (o->renderFlags0 & 4) != 0 ||
                    renderAddedGroup(s, j) != g)
                    continue;
                stencil(STENCIL_INSIDE);
                if (countObjectMorphKeys(s, j) > 0) renderSetMorphKeys(s, j);
                devSetState(d, 18, 65);
                int32_t lights[3];
                renderAddedLights(s, s, o, lights);
                if (volumes()) sunFirst(o, lights);
                s->envLightMode = 0;
                // This writes to the object's own applied bytes, so a later pass for the same
                // light cannot take the same rank again.
                const int32_t taken = firstUnapplied(lights, o->lightApplied, L);
                if (taken > 0) {
                    s->lightPassMode = taken;
                    const Vec3 at = sv::translation(o->worldMatrix);
                    stencil(STENCIL_OUTSIDE);
                    // The sun has no device slot, so this draw is given the light counter, the
                    // slot just past the scene's lights.
                    if (taken == 1 && sun()) {
                        s->envLightMode = 1;
                        renderAddedObjectAt(s, j, d.lightCounter, at, o->worldMatrix, m, -1, 0, 0, s);
                    } else {
                        s->envLightMode = o->transparent ? 1 : 0;
                        sceneDrawObjectWithMatrices(s, j, &at, &o->worldMatrix, &m, -1, -1, 0, 0, s);
                    }
                    stencil(STENCIL_INSIDE);
                }
                // Reset even when the light was not taken, so the mode does not leak into the next
                // object.
                s->envLightMode = 0;
            }
            stencil(STENCIL_INSIDE);
        }
    }
    // The secondary scenes' added objects, nearest last, each taking L once by its applied bytes.
    void secondaryAdded() const
    {
        // A secondary scene does not draw secondary scenes of its own, which keeps this step to
        // one level.
        if (s->isSecondary != 0 || s->secondaryScenes.first == nullptr) return;
        devSetState(d, 11, 0);
        if (volumes())
            renderLightCull(s);
        else
            devSetState(d, 4, 5);
        const Mat4 m = sv::identity();
        eachSecondary([&](SecondaryScene* q, SceneContext* t) {
            t->cameraEye = s->cameraEye;
            t->cameraTarget = s->cameraTarget;
            if (q->textureStore != nullptr) secondarySceneSelectStores(q);
            // The list belongs to the main scene and is refilled for each record, so its count has
            // to restart at 0.
            s->secondaryDrawCount = 0;
            for (int32_t j = 0; j < clampObjectCount(t->addedCount); ++j)
                if (const MeshObject* o = t->addedObjects[j]) {
                    // The sort key is the straight distance to the eye: an offset of (3, 0, 4)
                    // gives 5.
                    const Vec3 r = sv::sub(sv::translation(o->worldMatrix), s->cameraEye);
                    s->secondaryDrawList[s->secondaryDrawCount++] = {std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z), j};
                }
            // The sort takes an inclusive last index, so a list of none or one is left alone.
            if (s->secondaryDrawCount > 1) sceneSortDrawList(s, s->secondaryDrawList, 0, s->secondaryDrawCount - 1);
            for (int32_t k = 0; k < s->secondaryDrawCount; ++k) {
                const int32_t j = s->secondaryDrawList[k].index;
                MeshObject* o = t->addedObjects[j];
                if (t->objectFlagsA[j] != 1 || o->zoneMark == 0) continue;
                renderSetMorphKeys(t, j);
                s->lightPassMode = t->addedSpecialDraw[j] == -1 ? -1 : 1;
                devSetState(d, 18, 65);
                int32_t lights[3];
                // Both scene arguments are the main scene, because worldUnder of a placed object
                // refers to the main scene's world table.
                renderAddedLights(s, s, o, lights);
                // Applied at any level here, whereas addedObjects does this only at level 0.
                sunFirst(o, lights);
                const int32_t taken = firstUnapplied(lights, o->lightApplied, L);
                if (taken == 0) continue;
                s->lightPassMode = taken;
                const Vec3 at = sv::translation(o->worldMatrix);
                // The flag holds back only the matrix draw below; the sun branch does not look at
                // it.
                const bool ownDraw = (o->renderFlags0 & 4) == 0;
                if (taken == 1 && sun()) {
                    t->envLightMode = 1;
                    renderAddedObjectAt(t, j, d.lightCounter, at, o->worldMatrix, m, -1, 0, 0, s);
                } else {
                    t->envLightMode = taken == 1 && o->transparent ? 1 : 0;
                    if (ownDraw) sceneDrawObjectWithMatrices(t, j, &at, &o->worldMatrix, &m, -1, -1, 0, 0, s);
                }
                t->envLightMode = 0;
            }
            // The next record may have no stores of its own, so the main scene's are restored
            // after each one.
            mainStores();
        });
    }

    void waterSurfaces() const
    {
        if (stenciled()) {
            if (volumes()) devSetState(d, 11, 0);
            for (auto [kind, value] : {std::pair{1, 1}, {1, 17}, {18, 65}}) devSetState(d, kind, value);
        } else {
            for (auto [kind, value] : {std::pair{11, 0}, {1, 1}, {1, 17}, {9, 20}, {18, 65}}) devSetState(d, kind, value);
        }
        eachListed([&](int32_t i, MeshObject* o) {
            if (level <= 2) o->neighbourMark = 1;
            // Water is left out of reflected views, and only the per-pixel kind-2 objects that
            // perPixel passed over get here.
            if (s->worldObjectLocked[i] != 1 || o->zoneMark == 0 || o->renderFlags0 != 2 || !water(o) ||
                s->reflectionPlaneFlag != 0)
                return;
            o->lightApplied[0] = 1;
            devSetWorld(d, o->worldMatrix);
            renderLightCull(s);
            EffectBuffer* e = s->builtinEffects[stenciled() ? ROLE_WATER_EFFECT : ROLE_WATER_DRAW_EFFECT];
            // Remembered before stage 0 is bound, so that the device's record of stage 1 can be
            // put back after the draw.
            const int32_t stage1 = d.stageSlots[1];
            if (stenciled()) {
                devSetState(d, 12, STENCIL_OUTSIDE);
                devBindStage0(d, s->waterDetailPair[0]);
                devSetState(d, 6, 104);
            } else {
                devBindStage0(d, s->waterDetailPair[0]);
                devBindStage1(d, stage1);
            }
            devSetDrawEffect(d, e);
            // A missing effect skips only the constants; the geometry is drawn either way.
            if (e != nullptr) {
                renderLightObjectConstants(s, *e, o);
                devBufferSetVector(*e, "Color", colourOf(s->dayLightColour));
            }
            devSetGeometry(d, s->worldBuffers[i]);
            devDrawBuffer(d);
            if (stenciled()) devSetState(d, 12, STENCIL_INSIDE);
            noEffect();
            if (stenciled())
                devSetState(d, 6, 1);
            else
                d.stageSlots[1] = stage1;
        });
    }

    void end() const
    {
        devSetState(d, 18, 65);
        // The closing script runs after the last draw of the light, paired with the announcement
        // made in begin.
        announce(true);
        devSetState(d, 21, 265);
        devSetState(d, 11, 0);
        s->stencilCleared = 0;
        // The opaque pass's slots are restored last, so that the next light or the closing passes
        // find them as that pass had them.
        renderRestoreOpaqueSlots(s, level);
    }
};

}  // namespace

void renderShadowedLightPass(SceneContext* s, int32_t level, int32_t rank, FrameLight* f)
{
    if (s == nullptr || s->device == nullptr || f == nullptr) return;
    LightPass p{s, *s->device, level, rank, f, f->light};
    // begin has to come first: the later steps rely on its states, and clonesAndSkinned lowers the
    // bias that it raised at level 0.
    p.begin();
    p.worldObjects();
    p.clonesAndSkinned();
    p.secondaryScenes(false);
    p.pointClouds();
    p.addedObjects();
    renderRunScriptFunction(s->scriptPreShaderAfterTime);
    p.secondaryScenes(true);
    p.secondaryAdded();
    p.waterSurfaces();
    p.end();
}
