/*
 * Finishes a scene render after its shadowed lights. renderClosingPasses restores the target and
 * view, then runs renderUnshadowedLight for each light whose lightDrawn slot is still 0, and ends
 * with the added objects held back for last. Each light passes over world objects, point clouds,
 * clones, skinned objects and added objects through the Unshadowed helper, which carries the light
 * and level between the steps. The scene's lightPassMode is shared by these draws, so it is set
 * anew before each use. renderReflectionViewBranch is a separate entry that draws a reflected view
 * and leaves marks on the objects it has drawn.
 */
#include "render/renders/closing_passes.h"

#include <algorithm>
#include <cmath>

#include "device/draw/draw_selection.h"
#include "device/draw/object_draw.h"
#include "device/effects/effect_params.h"
#include "device/lights/light_map_atlas.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "device/view_matrices.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_record.h"
#include "render/object_status.h"
#include "render/pass_shared.h"
#include "render/passes/clone_passes.h"
#include "render/passes/flat_skinned_draw.h"
#include "render/passes/lights/lit_draw.h"
#include "render/passes/lights/sunlit_draw.h"
#include "render/passes/material_hooks.h"
#include "render/passes/shadows/shadow_pass_support.h"
#include "render/renders/opaque_pass.h"
#include "render/renders/scene_render_setup.h"
#include "render/renders/shadowed_light_pass.h"
#include "scene/builtin_effects.h"
#include "scene/frame/frame_setup.h"
#include "scene/frame/point_clouds.h"
#include "scene/frame/shadow_volumes.h"
#include "scene/frame/visibility.h"
#include "scene/lighting/light_assignment.h"
#include "scene/objects/object_effects.h"
#include "scene/scene_context.h"
#include "scene/secondary/secondary_scene.h"
#include "scene/vec_ops.h"

namespace {

constexpr int32_t MODE_UNSHADOWED = 2;  // the added objects' draw mode of these passes

// No zone, or a zone the main scene sees.
bool zoneVisible(const SceneContext* s, int32_t zone)
{
    // A zone number that is not negative but has no object in the table leaves z null and counts
    // as not visible.
    const MeshObject* z = inObjectTable(zone) ? s->worldObjects[zone] : nullptr;
    return zone < 0 || (z != nullptr && z->zoneMark != 0);
}

// Level 0 draws its lit faces with depth bias 4, as in its shadowed passes.
int32_t unshadowedDepthBias(int32_t level) { return level == 0 ? 4 : 0; }

// The state of one light's pass: h is LIGHT_SUN or a light index, and lastWater points to the
// caller's variable, so a water surface noted here outlives this struct. The methods are const,
// yet they change the scene and device through the pointers they hold.
struct Unshadowed {
    SceneContext* s;
    RenderDevice& d;
    int32_t level;
    int32_t h;
    int32_t* lastWater;

    bool sun() const { return h == LIGHT_SUN; }
    bool reflected() const { return s->reflectionPlaneFlag != 0; }
    void noEffect() const
    {
        devSetDrawEffect(d, nullptr);
        devSetHookTable(d, nullptr);
    }
    // Has to follow work on a secondary scene, whose own texture store may have been selected;
    // later draws would otherwise use the wrong textures.
    void mainStores() const { shadowpass::useFrameStores(d, s); }
    template <class Fn>
    void eachSecondary(Fn fn) const { shadowpass::forEachSecondaryRecord(s, fn); }

    // The light and its applied mark are compared at the same rank. With zoneLights {sun, 4, 7}
    // and lightApplied {1, 0, 0}, light 4 takes part and the sun does not. Skinned objects are
    // left to clonesAndSkinned.
    bool takesPart(int32_t i, const MeshObject* o) const
    {
        if (s->worldObjectLocked[i] != 1 || o->drawnSkinned != 0) return false;
        for (int32_t k = 0; k < 3; ++k)
            if (o->zoneLights[k] == h && o->lightApplied[k] == 0) return true;
        return false;
    }
    // Level 1 draws each water surface for the sun as it meets it, additively.
    void levelOneWater(int32_t i, const MeshObject* o) const
    {
        if (!sun() || reflected()) return;
        devBindStage0(d, s->waterDetailPair[0]);
        devSetState(d, 6, 104);
        // The draw and the buffer are set even when the effect is missing; the parameters alone
        // need the null test.
        EffectBuffer* e = s->builtinEffects[ROLE_WATER_EFFECT];
        devSetDrawEffect(d, e);
        if (e != nullptr) {
            renderLightObjectConstants(s, *e, o);
            devBufferSetVector(*e, "Color", colourOf(s->dayLightColour));
        }
        devSetGeometry(d, s->worldBuffers[i]);
        devDrawBuffer(d);
        devSetState(d, 6, 1);
        noEffect();
    }
    // Uses the object's own light effect when it has one and the built-in one otherwise. firstRank
    // lets the caller leave out rank 0, which the sun draw covers for objects of render kind 2.
    void lightDraws(int32_t i, const MeshObject* o, int32_t firstRank) const
    {
        EffectBuffer* e = objectEffect(o, OBJECT_EFFECT_LIGHT);
        if (e == nullptr) e = s->builtinEffects[ROLE_LIGHT_PASS_EFFECT];
        if (e != nullptr && h >= 0) {
            renderLightObjectConstants(s, *e, o);
            devSetDrawEffect(d, e);
            for (int32_t k = firstRank; k < 3; ++k) renderWorldLightDraw(s, e, i, k, h, false);
        }
        noEffect();
    }
    void worldObjects() const
    {
        for (int32_t i = 0; i < clampObjectCount(s->worldCount); ++i) {
            const MeshObject* o = s->worldObjects[i];
            // An object without a zone mark was not found visible, and one without h among its
            // open lights has nothing to gain from this pass.
            if (o == nullptr || o->zoneMark == 0 || !takesPart(i, o)) continue;
            if (o->renderFlags0 == 2) {
                devSetWorld(d, o->worldMatrix);
                if (s->waterEffect[0] != 0 && o->planeCount > 0) {
                    if (level <= 1)
                        levelOneWater(i, o);
                    else
                        *lastWater = i;
                    continue;
                }
                // The sun is drawn by this branch only from rank 0; the other two ranks go through
                // lightDraws.
                if (sun() && o->zoneLights[0] == LIGHT_SUN) {
                    EffectBuffer* e = objectEffect(o, OBJECT_EFFECT_DAYLIGHT);
                    if (e == nullptr) e = s->builtinEffects[ROLE_LIGHT_PASS_EFFECT_D];
                    if (e != nullptr) {
                        renderLightObjectConstants(s, *e, o);
                        devSetHookTable(d, s->drawHookTables[HOOKS_FLAG1]);
                        devSetDrawEffect(d, e);
                        renderWorldSunDraw(s, e, i);
                    }
                }
                lightDraws(i, o, 1);
            } else if (o->renderFlags0 < 2) {
                devSetWorld(d, o->worldMatrix);
                lightDraws(i, o, 0);
            }
        }
    }
    void pointClouds() const
    {
        renderLightCull(s);
        // A point cloud is recognised by having no faces, together with a set entry in
        // objectFlagsB.
        for (int32_t i = 0; i < clampObjectCount(s->worldCount); ++i)
            if (const MeshObject* o = s->worldObjects[i];
                o != nullptr && o->faceCount == 0 && s->objectFlagsB[i] != 0 && o->zoneMark != 0)
                sceneDrawObjectPointsLit(s, i, h, 0);
    }
    // A skinned object of `t` for h when h is one of its three lights (the last match gives the rank);
    // the sun only where it reaches.
    void skinned(SceneContext* t, int32_t i, MeshObject* o) const
    {
        // Starting at -1 keeps unfilled slots from matching a light index.
        int32_t l[3] = {-1, -1, -1};
        const Vec3 at = sv::translation(o->worldMatrix);
        sceneSelectObjectLights(s, nullptr, at, o->worldUnder, &l[0], &l[1], &l[2], s);
        s->lightPassMode = -1;
        // Ranks are stored from 1, so with lights {4, 7, 4} light 4 ends as mode 3. A mode still
        // at -1 means that the light does not reach the object.
        for (int32_t k = 0; k < 3; ++k)
            if (l[k] == h) s->lightPassMode = k + 1;
        if (s->lightPassMode < 0) return;
        if (sun() && o->renderFlags0 != 2 && s->sunPassNeeded == 0) return;
        devSetWorld(d, o->worldMatrix);
        renderSkinnedObject(t, h, i, o->worldUnder, at, 0, 0, s);
    }
    void clonesAndSkinned() const
    {
        renderClonesLightPass(s, h, 0, s);
        // Sets the bias again after the clones' pass, so that the skinned objects start from the
        // value for this level.
        devSetState(d, 11, unshadowedDepthBias(level));
        for (int32_t i = 0; i < clampObjectCount(s->worldCount); ++i)
            if (MeshObject* o = s->worldObjects[i]; o != nullptr && o->drawnSkinned == 1) skinned(s, i, o);
        eachSecondary([&](SecondaryScene* q, SceneContext* t) {
            if (q->textureStore != nullptr) secondarySceneSelectStores(q);
            secondarySceneApplyView(q);
            renderClonesLightPass(t, h, 0, s);
            secondarySceneSaveView(q);
            // In a secondary scene the skinned objects are found by their bone tree and zone mark,
            // not by drawnSkinned as in the main scene. renderReflectionViewBranch keeps that mark
            // only on those it has drawn itself.
            for (int32_t j = 0; j < clampObjectCount(t->worldCount); ++j)
                if (MeshObject* o = t->worldObjects[j]; o != nullptr && o->zoneMark != 0 && t->worldBoneTrees[j] != nullptr)
                    skinned(t, j, o);
            mainStores();
        });
    }

    // The rank of h among the object's lights not yet applied (later matches win), 0 when none; a
    // transparent object takes only its first two lights, and marks them.
    static int32_t rankFor(const int32_t l[3], uint8_t applied[3], int32_t light, bool transparent)
    {
        int32_t rank = 0;
        if (transparent) {
            if (light == l[0] && applied[0] == 0) {
                rank = 1;
                applied[0] = 1;
            }
            if (light == l[1] && applied[1] == 0) {
                rank = 2;
                applied[1] = 1;
            }
            return rank;
        }
        for (int32_t k = 0; k < 3; ++k)
            if (light == l[k]) rank = applied[k] == 0 ? k + 1 : 0;
        return rank;
    }
    // One added object of `t` (this scene or a secondary one) for h.
    void addedDraw(SceneContext* t, int32_t j, MeshObject* o, bool transparentRule) const
    {
        const Mat4 m = sv::identity();
        renderSetMorphKeys(t, j);
        int32_t l[3];
        renderAddedLights(s, s, o, l);
        // For a transparent object this call also marks the light as applied, whether or not a
        // draw follows.
        s->lightPassMode = rankFor(l, o->lightApplied, h, transparentRule && o->transparent);
        const Vec3 at = sv::translation(o->worldMatrix);
        if (!sun()) {
            t->envLightMode = MODE_UNSHADOWED;
            if (s->lightPassMode > 0) sceneDrawObjectWithMatrices(t, j, &at, &o->worldMatrix, &m, -1, -1, 0, 0, s);
        } else if (l[0] == LIGHT_SUN && (objectStatusSunLit(o) || s->sunPassNeeded != 0)) {
            if (reflected()) devSetState(d, 11, 0);
            t->envLightMode = MODE_UNSHADOWED;
            renderAddedObjectAt(t, j, d.lightCounter, at, o->worldMatrix, m, -1, 0, 0, s);
        }
        t->envLightMode = 0;
    }
    void addedObjects() const
    {
        renderLightCull(s);
        // Walks the objects four times and draws each in the round matching its group, so groups 0
        // to 3 come out in order and no object is drawn twice.
        for (int32_t g = 0; g < 4; ++g)
            for (int32_t j = 0; j < clampObjectCount(s->addedCount); ++j) {
                MeshObject* o = s->addedObjects[j];
                if (o == nullptr) continue;
                // Set before the group is asked for, because addedDraw replaces the mode with the
                // light's rank and would leave the previous object's value behind.
                s->lightPassMode = s->addedSpecialDraw[j] == -1 ? -1 : 1;
                // Bit 4 marks the objects that kindFourLast draws after the last light.
                if ((o->renderFlags0 & 4) != 0 || renderAddedGroup(s, j) != g || s->objectFlagsA[j] != 1 ||
                    o->zoneMark == 0)
                    continue;
                addedDraw(s, j, o, true);
            }
        eachSecondary([&](SecondaryScene* q, SceneContext* t) {
            // The secondary scene takes over the main camera so that its objects are seen from the
            // same point.
            t->cameraEye = s->cameraEye;
            t->cameraTarget = s->cameraTarget;
            if (q->textureStore != nullptr) secondarySceneSelectStores(q);
            for (int32_t j = 0; j < clampObjectCount(t->addedCount); ++j) {
                MeshObject* o = t->addedObjects[j];
                if (o == nullptr) continue;
                s->lightPassMode = t->addedSpecialDraw[j] == -1 ? -1 : 1;
                if ((o->renderFlags0 & 4) != 0 || t->objectFlagsA[j] != 1 || o->zoneMark == 0) continue;
                // Secondary objects go without the transparent rule, so even their third light can
                // give a rank and their marks stay unchanged.
                addedDraw(t, j, o, false);
            }
            mainStores();
        });
    }
    // At levels 3 and 2 the last water surface met gets the sun and the ambient light at once.
    void lastWaterSurface() const
    {
        // A caller's index of -1 means that no water surface has been met. The index may come from
        // an earlier light, which is why takesPart is asked again below.
        if (level <= 1 || *lastWater < 0) return;
        renderLightCull(s);
        const int32_t i = *lastWater;
        const MeshObject* o = s->worldObjects[i];
        if (o == nullptr || !takesPart(i, o) || o->zoneMark == 0 || o->renderFlags0 != 2) return;
        devSetWorld(d, o->worldMatrix);
        if (!sun() || s->waterEffect[0] == 0 || o->planeCount <= 0 || reflected()) return;
        devSetState(d, 6, 1);
        devBindStage0(d, s->waterDetailPair[0]);
        EffectBuffer* e = s->builtinEffects[ROLE_WATER_DRAW_EFFECT];
        devSetDrawEffect(d, e);
        if (e != nullptr) {
            renderLightObjectConstants(s, *e, o);
            // The sun has no fourth component: the ambient's is kept.
            const float c[4] = {s->dayLightColour[0] + s->sceneColour[0], s->dayLightColour[1] + s->sceneColour[1],
                                s->dayLightColour[2] + s->sceneColour[2], s->sceneColour[3]};
            devBufferSetVector4(*e, "Color", c);
        }
        devSetGeometry(d, s->worldBuffers[i]);
        devDrawBuffer(d);
        noEffect();
    }
};

// The render-kind-4 added objects of `t` drawn last, by the reflection matrix, in the main scene's
// zones; a secondary scene's object whose zone is not drawn still takes its pose.
void kindFourLast(SceneContext* s, SceneContext* t)
{
    RenderDevice& d = *s->device;
    for (int32_t j = 0; j < clampObjectCount(t->addedCount); ++j) {
        MeshObject* o = t->addedObjects[j];
        if (o == nullptr || (o->renderFlags0 & 4) == 0 || o->zoneMark == 0 || t->objectFlagsA[j] != 1) continue;
        const bool shown = zoneVisible(s, o->worldUnder);
        if (t != s || shown) renderSetMorphKeys(t, j);
        if (!shown) continue;
        s->lightPassMode = -1;
        const Vec3 at = sv::translation(o->worldMatrix);
        const Mat4 reflection = d.reflection;
        sceneDrawObjectWithMatrices(t, j, &at, &o->worldMatrix, &reflection, -1, -1, 0, 0, s);
    }
}

}  // namespace

// The order matters at two points: the target of the light is announced before anything is drawn,
// and worldObjects comes before lastWaterSurface because it records the surface that the latter
// draws.
void renderUnshadowedLight(SceneContext* s, int32_t level, int32_t h, int32_t* lastWater)
{
    if (s == nullptr || s->device == nullptr || lastWater == nullptr) return;
    Unshadowed u{s, *s->device, level, h, lastWater};
    renderAnnounceLight(s, h, 0, false);
    renderLightCull(s);
    devSetState(u.d, 11, unshadowedDepthBias(level));
    u.worldObjects();
    u.pointClouds();
    u.clonesAndSkinned();
    u.addedObjects();
    u.lastWaterSurface();
}

void renderReflectionPointClouds(SceneContext* s)
{
    for (int32_t i = 0; i < clampObjectCount(s->worldCount); ++i)
        if (const MeshObject* o = s->worldObjects[i];
            o != nullptr && o->faceCount == 0 && s->objectFlagsB[i] != 0 && o->zoneMark != 0)
            sceneDrawObjectPointsLit(s, i, LIGHT_CODE_AMBIENT, 0);
}

// Draws point clouds, clones and skinned objects of the scene itself, then the added objects,
// clones and skinned objects of its secondary scenes. The function leaves drawnSkinned and
// zoneMark changed for the passes that follow.
void renderReflectionViewBranch(SceneContext* s, int32_t level)
{
    if (s == nullptr || s->device == nullptr) return;
    RenderDevice& d = *s->device;
    if (level != 1) renderReflectionPointClouds(s);
    s->lightPassMode = -1;
    renderClonesPass(s, s);
    for (int32_t i = 0; i < clampObjectCount(s->worldCount); ++i) {
        MeshObject* o = s->worldObjects[i];
        if (o == nullptr) continue;
        // Cleared first and set again below only for objects really drawn as skinned, so a mark
        // from an earlier view does not survive. takesPart and clonesAndSkinned rely on it.
        o->drawnSkinned = 0;
        if (s->worldBoneTrees[i] == nullptr || s->objectFlagsB[i] == 0 || !zoneVisible(s, o->worldUnder)) continue;
        o->drawnSkinned = 1;
        devSetWorld(d, o->worldMatrix);
        s->lightPassMode = -1;
        renderSkinnedObject(s, -1, i, o->worldUnder, sv::translation(o->worldMatrix), 0, 0, s);
    }
    // A secondary scene does not descend into further secondary scenes.
    if (s->isSecondary != 0) return;
    const float d0 = s->reflectionPlane[3];
    for (ListNode<SecondaryScene*>* n = s->secondaryScenes.first; n != nullptr; n = n->next) {
        SecondaryScene* q = n->value;
        if (q == nullptr || q->scene == nullptr) continue;
        SceneContext* t = q->scene;
        t->cameraEye = s->cameraEye;
        t->cameraTarget = s->cameraTarget;
        // The list belongs to the main scene and is reused, so it is emptied before each secondary
        // scene fills it.
        s->secondaryDrawCount = 0;
        for (int32_t j = 0; j < clampObjectCount(t->addedCount); ++j)
            if (const MeshObject* o = t->addedObjects[j]) {
                const Vec3 r = sv::sub(sv::translation(o->worldMatrix), s->cameraEye);
                // Stores the distance from the camera beside the object's index: an offset of (3,
                // 4, 0) gives 5. The draw loop below goes through the list, not through the object
                // table, and so follows the sorted order.
                s->secondaryDrawList[s->secondaryDrawCount++] = {std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z), j};
            }
        if (s->secondaryDrawCount > 1) sceneSortDrawList(s, s->secondaryDrawList, 0, s->secondaryDrawCount - 1);
        if (q->textureStore != nullptr) secondarySceneSelectStores(q);
        renderLightCull(s);
        renderTargetPreset(s);
        if (s->renderOptionWord != 0) {
            devSetState(d, 18, 65);
            for (int32_t k = 0; k < s->secondaryDrawCount; ++k) {
                const int32_t j = s->secondaryDrawList[k].index;
                const MeshObject* o = t->addedObjects[j];
                if ((o->renderFlags0 & 4) != 0 || t->objectFlagsA[j] != 1 || o->zoneMark == 0 ||
                    !zoneVisible(s, o->worldUnder))
                    continue;
                s->lightPassMode = -1;
                // With a water level above 0 the third bound must lie below a limit: d0 = -100 and
                // waterLevel = 10 give 100 - 10 = 90, so 85 is drawn and 95 is not.
                if (s->waterLevel <= 0 || o->worldBounds[2] < -d0 - s->waterLevel) renderAddedObjectWithSun(t, j, s);
            }
        }
        s->lightPassMode = -1;
        secondarySceneApplyView(q);
        renderClonesPass(t, s);
        secondarySceneSaveView(q);
        devSetState(d, 11, 0);
        for (int32_t i = 0; i < clampObjectCount(t->worldCount); ++i) {
            MeshObject* o = t->worldObjects[i];
            if (o == nullptr || o->zoneMark == 0) continue;
            // The mark is taken away and given back only to the skinned objects drawn here, so
            // that other objects of this scene are passed over by later tests of zoneMark.
            o->zoneMark = 0;
            if (t->worldBoneTrees[i] == nullptr || t->objectFlagsB[i] == 0 || !zoneVisible(s, o->worldUnder)) continue;
            o->zoneMark = 1;
            devSetWorld(d, o->worldMatrix);
            s->lightPassMode = -1;
            renderSkinnedObject(t, -1, i, o->worldUnder, sv::translation(o->worldMatrix), 0, 0, s);
        }
        // Puts the frame's own stores back before the next secondary scene or the caller draws;
        // each is skipped when the frame has none.
        if (s->frameTextureStore != nullptr) devUseTextureStore(d, s->frameTextureStore);
        if (s->frameAtlasStore != nullptr) devUseAtlasStore(d, s->frameAtlasStore);
    }
}

// entry holds the target and view from before the light steps. The function expects lightDrawn to
// be filled by then, with slot 0 for the sun and slot m for light m - 1.
void renderClosingPasses(SceneContext* s, int32_t level, const LightStepView& entry)
{
    if (s == nullptr || s->device == nullptr) return;
    RenderDevice& d = *s->device;
    renderRestoreOpaqueSlots(s, level);
    // Level 0 drew no shadow map: the target and the view were never moved.
    if (level != 0) {
        sceneSetRenderTarget(s, entry.target);
        devSetView(d, entry.view);
    }
    renderTargetPreset(s);
    devSetState(d, 11, 0);
    // The clamp keeps the slot number within LIGHT_SLOT_COUNT even if the counter is larger or
    // negative.
    const int32_t n = std::clamp(d.lightCounter, 0, LIGHT_SLOT_COUNT);
    devSetState(d, 18, 67);
    // A light that is switched off gets -1, which the loop below does not take for an undrawn 0.
    if (s->dayLightEnabled == 0) s->lightDrawn[0] = -1;
    if (s->lightPassEnabled == 0)
        for (int32_t m = 1; m <= n; ++m) s->lightDrawn[m] = -1;
    renderLightCull(s);
    devSetState(d, 18, 65);
    // Declared outside the loop so that the index is shared by the lights; each call may replace
    // it.
    int32_t lastWater = -1;
    // With three lights m runs from 0 to 3 and hands over the sun, then lights 0, 1 and 2.
    for (int32_t m = 0; m <= n; ++m)
        if (s->lightDrawn[m] == 0) renderUnshadowedLight(s, level, m == 0 ? LIGHT_SUN : m - 1, &lastWater);
    s->lightPassMode = -1;
    if (level > 1) devSetState(d, 11, 0);
    if (level != 0) renderLightCull(s);
    // Kind 4 objects come after the last light, and not at all in a view with a reflection plane.
    if (s->renderOptionWord != 0 && s->reflectionPlaneFlag == 0) {
        devSetState(d, 18, 65);
        kindFourLast(s, s);
        if (s->isSecondary == 0)
            for (ListNode<SecondaryScene*>* k = s->secondaryScenes.first; k != nullptr; k = k->next)
                if (SecondaryScene* q = k->value; q != nullptr && q->scene != nullptr) {
                    if (q->textureStore != nullptr) secondarySceneSelectStores(q);
                    kindFourLast(s, q->scene);
                    if (s->frameTextureStore != nullptr) devUseTextureStore(d, s->frameTextureStore);
                    if (s->frameAtlasStore != nullptr) devUseAtlasStore(d, s->frameAtlasStore);
                }
    }
    // Leaves these five states and the texture offsets at fixed values, whichever level and
    // branches ran above.
    for (auto [kind, value] : {std::pair{9, 20}, {11, 0}, {1, 1}, {18, 65}, {6, 0}}) devSetState(d, kind, value);
    d.sceneTextureBase = 0;
    hookTextureBase = 0;
    s->sunDeferred = 1;
}
