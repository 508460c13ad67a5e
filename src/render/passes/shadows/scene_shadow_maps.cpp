/*
 * Draws the scene's shadow maps, one orthographic map for the sun and up to four perspective faces
 * for another light, and marks the objects that receive them in the stencil. A map pass selects
 * its surface, sets the light's view, sends the resulting matrices to the effects and only then
 * draws casters. Casters and receivers are walked alike: added objects, clones and skinned world
 * objects of the calling scene, then those of the secondary scenes. The sun pass marks its own
 * receivers at lighting level 1, while the face receivers are a separate call that needs the
 * finished faces and their matrices.
 */
#include "render/passes/shadows/scene_shadow_maps.h"

#include <algorithm>
#include <climits>

#include "device/buffers/effect_buffer.h"
#include "device/effects/effect_params.h"
#include "device/draw/object_draw.h"
#include "device/textures/render_targets.h"
#include "device/draw/quad_batches.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "device/view_matrices.h"
#include "mesh/mesh_record.h"
#include "render/passes/broadcasts.h"
#include "render/passes/clone_passes.h"
#include "render/passes/frame_visibility.h"
#include "render/passes/lights/lit_draw.h"
#include "render/passes/shadows/shadow_map_draws.h"
#include "render/passes/shadows/shadow_pass_support.h"
#include "scene/builtin_effects.h"
#include "scene/objects/clone_slots.h"
#include "scene/frame/frame_setup.h"
#include "scene/lighting/light_assignment.h"
#include "scene/render_hooks.h"
#include "scene/scene_context.h"
#include "scene/secondary/secondary_scene.h"
#include "scene/vec_ops.h"
#include "scene/frame/visibility.h"

using namespace shadowpass;

namespace {

// Kept apart from -1, the value passLight starts its selection with, so that the two cannot be
// mistaken for each other in a comparison.
constexpr int32_t NO_LIGHT = INT_MIN;  // an ordinal that names none of the object's lights

// The sun passes ask for VisibleOrWater and the face passes for Visible, so an added object on
// water outside the marked zones can count for the sun but not for a face.
enum class Holder { Visible, VisibleOrWater };

// The holder test: no holder, or a holder the calling scene draws (or, where asked, a water object).
bool holderPasses(const SceneContext* callingScene, const MeshObject* o, Holder kind)
{
    const MeshObject* h = holder(callingScene, o);
    if (h == nullptr) return true;
    if (h->zoneMark != 0) return true;
    return kind == Holder::VisibleOrWater && h->renderFlags0 == 2 && h->planeCount > 0;
}

// The light an added object of `os` stands for in a pass of `s`: with multiLightShadows its stored
// light of that ordinal, else the first light the scene's selection gives it.
int32_t passLight(SceneContext* s, SceneContext* os, const MeshObject* o, int32_t ordinal, bool firstOnly)
{
    // The holder is looked up in the calling scene s, also when the object belongs to a secondary
    // scene.
    const MeshObject* h = holder(s, o);
    if (s->multiLightShadows != 0) {
        // The stored lights come from the holder if there is one. Without a holder, an object of a
        // secondary scene uses nearLights and one of the calling scene zoneLights. With {4, 7, -1}
        // stored, ordinal 1 gives 7 and ordinal 3 gives NO_LIGHT; a sun-lit object with
        // drawnSkinned set has its first entry replaced by LIGHT_SUN.
        const int32_t* stored = h != nullptr ? h->zoneLights : os != s ? o->nearLights : o->zoneLights;
        int32_t lights[3] = {stored[0], stored[1], stored[2]};
        if (sunLit(o) && o->drawnSkinned != 0) lights[0] = LIGHT_SUN;
        return ordinal >= 0 && ordinal <= 2 ? lights[ordinal] : NO_LIGHT;
    }
    // Without multiLightShadows the ordinal plays no part: each ordinal gets the same first light,
    // and b and c are dropped. The worldUnder index is passed on only if the holder was found,
    // otherwise -1.
    int32_t a = -1, b = -1, c = -1;
    const int32_t index = h != nullptr ? o->worldUnder : -1;
    if (firstOnly)
        sceneSelectObjectLightOnly(os, o, position(o), index, &a, &b, &c, s);
    else
        sceneSelectObjectLights(os, o, position(o), index, &a, &b, &c, s);
    return a;
}

// The three lights the scene selects for a skinned world object.
void skinnedLights(SceneContext* s, SceneContext* os, const MeshObject* o, int32_t lights[3])
{
    sceneSelectObjectLights(os, nullptr, position(o), o->worldUnder, &lights[0], &lights[1], &lights[2], s);
}

bool castsAtAll(const MeshObject* o) { return o->shadowMode != 0 && !noShadow(o); }

// The sun map's width: the far distance and what the camera sees of the casters, within bounds.
float sunMapWidth(SceneContext* s)
{
    // u collects the largest view extent and v the farthest reach from the eye. v starts at
    // daylightMinDistance, so a scene without casters still has a usable limit.
    float u = 0.0f, v = daylightMinDistance;
    auto take = [&](const MeshObject* o) {
        const Vec3 d = sv::sub(position(o), s->cameraEye);
        const float e = sphereViewExtent(s, d, o->boundingRadius);
        u = std::max(u, e);
        v = std::max(v, vec3Length(d) + e);
    };
    // Clones and secondary scenes are measured by position alone and count as spheres of extent 1.
    auto point = [&](const Vec3& p) {
        u = std::max(u, 1.0f);
        v = std::max(v, vec3Length(sv::sub(p, s->cameraEye)) + 1.0f);
    };
    // Objects with onlyShadow set are measured even when they are not present, since
    // sunAddedCasters accepts them as casters too.
    for (int32_t j = 0; j < s->addedCount && j < SCENE_OBJECTS; ++j)
        if (const MeshObject* o = s->addedObjects[j];
            o != nullptr && (addedPresent(s, j) || o->onlyShadow != 0) && castsAtAll(o))
            take(o);
    for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i)
        if (s->worldObjects[i] != nullptr && worldPresent(s, i)) take(s->worldObjects[i]);
    for (int32_t c = 0; c < s->cloneCount && c < SCENE_CLONE_SLOTS; ++c) {
        const CloneSlot& k = s->cloneSlots[c];
        if (k.visibleFlag != 0 && k.source >= 0) point({k.position[0], k.position[1], k.position[2]});
    }
    // Only a main scene looks at secondary scenes, through their base translation and the clone
    // positions saved with them.
    if (!s->isSecondary)
        for (ListNode<SecondaryScene*>* n = s->secondaryScenes.first; n != nullptr; n = n->next) {
            const SecondaryScene* q = n->value;
            if (q == nullptr) continue;
            point(q->baseTranslation);
            if (q->savedClones != nullptr)
                for (int32_t c = 0; c < q->savedCloneCount && c < SCENE_CLONE_SLOTS; ++c)
                    if (const CloneSlot* k = q->savedClones[c]; k != nullptr && k->visibleFlag != 0 && k->source >= 0)
                        point({k->position[0], k->position[1], k->position[2]});
        }
    // The order of the limits matters. With a far distance of 60, u 10 and v 30, the start is 60 +
    // 4 + 4 = 68, and the reach cuts it to 54. The width is then raised to at least 16 and held to
    // shadowMapWidthBound. forcedShadowMapDistance comes last, so it can push the width beyond
    // that bound.
    float e = s->zfarShadowDistance + 0.4f * u + 4.0f;
    e = std::min(e, v + 24.0f);
    e = std::max(e, 16.0f);
    e = std::min(e, shadowMapWidthBound);
    return std::max(e, s->forcedShadowMapDistance);
}

// Sun-map casters among the added objects of the main scene, plain (morph false) or morphing.
int32_t sunAddedCasters(SceneContext* s, int32_t ordinal, int32_t light, const Vec3& direction,
                        const Mat4& cameraView, bool morph)
{
    int32_t result = 0;
    for (int32_t j = 0; j < s->addedCount && j < SCENE_OBJECTS; ++j) {
        MeshObject* o = s->addedObjects[j];
        // The caller runs this twice, with morph false and then true. This test sends each object
        // to exactly one of the runs, so none is drawn twice.
        if (o == nullptr || (countObjectMorphKeys(s, j) > 0) != morph) continue;
        if (!(addedPresent(s, j) || o->onlyShadow != 0) || !castsAtAll(o) || o->nearView == 0) continue;
        // A plain object with a radius above 32 casts whatever the state of its holder. Smaller
        // ones and morphing ones need a holder that passes.
        if (!((!morph && o->boundingRadius > 32.0f) || holderPasses(s, o, Holder::VisibleOrWater))) continue;
        const Vec3 p = position(o);
        if (!sphereInShadowView(s, p, o->boundingRadius) || passLight(s, s, o, ordinal, true) != light) continue;
        if (!sceneIsWithinDrawDistance(s, p, cameraView)) continue;
        // Sun-lit objects have to pass a second sphere test, made along the light direction, on
        // top of the test against the map's own view.
        if (sunLit(o) && !sceneShadowSphereInView(s, direction, p, o->boundingRadius)) continue;
        drawAddedIntoMap(s, s, j, light);
        result = 1;
    }
    return result;
}

int32_t sunCasters(SceneContext* s, int32_t ordinal, const Mat4& cameraView, const IntList* casters, int32_t light,
                   const Vec3& direction)
{
    RenderDevice& d = *s->device;
    // The flags are joined with |=, so a point cloud alone is enough for a result of 1, and both
    // runs for added objects take place whatever came before.
    int32_t result = drawPointClouds(s);
    result |= sunAddedCasters(s, ordinal, light, direction, cameraView, false);
    result |= sunAddedCasters(s, ordinal, light, direction, cameraView, true);
    devSetState(d, 18, 65);
    if (s->drawClonesInShadows != 0 && renderClonesShadowMap(s, light, s)) result = 1;
    for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i) {
        MeshObject* o = s->worldObjects[i];
        if (o == nullptr || o->drawnSkinned != 1 || !worldPresent(s, i)) continue;
        int32_t first = -1, b = -1, c = -1;
        sceneSelectObjectLights(s, nullptr, position(o), o->worldUnder, &first, &b, &c, s);
        devSetWorld(d, o->worldMatrix);
        // A skinned object that stands on no world object is always drawn. One that stands on a
        // world object is drawn only if its first selected light is the sun.
        if (o->worldUnder < 0 || first == LIGHT_SUN) renderSkinnedIntoShadowMap(s, i, 0);
        result = 1;
    }
    forEachSecondaryVisit(s, [&](SecondaryScene* q, SceneContext* os) {
        if (os->drawClonesInShadows != 0 && renderClonesShadowMap(os, light, s)) result = 1;
        for (int32_t i = 0; i < os->worldCount && i < SCENE_OBJECTS; ++i) {
            MeshObject* o = os->worldObjects[i];
            if (o == nullptr || o->drawnSkinned != 1 || !worldPresent(os, i)) continue;
            // The placement is restored before the light selection, because the selection works
            // from the object's position. The world matrix is set after it for the same reason.
            restoreSavedPlacement(q, i, false);
            int32_t first = -1, b = -1, c = -1;
            sceneSelectObjectLightOnly(s, nullptr, position(o), holder(s, o) != nullptr ? o->worldUnder : -1, &first,
                                       &b, &c, s);
            devSetWorld(d, o->worldMatrix);
            if (o->worldUnder < 0 || first == LIGHT_SUN) renderSkinnedIntoShadowMap(os, i, 0);
            result = 1;
        }
        for (int32_t j = 0; j < os->addedCount && j < SCENE_OBJECTS; ++j) {
            MeshObject* o = os->addedObjects[j];
            if (o == nullptr || !(addedPresent(os, j) || o->onlyShadow != 0) || !castsAtAll(o)) continue;
            // From here on the tests use the position of this visit. The holder, the draw distance
            // and the shadow view are those of the calling scene s, while the draw names os as the
            // owner of index j.
            restoreSavedPlacement(q, j, true);
            const Vec3 p = position(o);
            if (!holderPasses(s, o, Holder::VisibleOrWater) || !sphereInShadowView(s, p, o->boundingRadius)) continue;
            if (passLight(s, os, o, ordinal, true) != light || !sceneIsWithinDrawDistance(s, p, cameraView)) continue;
            drawAddedIntoMap(s, os, j, light);
            result = 1;
        }
    });
    cullBack(s);
    // The listed world objects join only when something else has cast. On their own they neither
    // fill the map nor change the result.
    if (result == 1)
        forEachListed(casters, [&](int32_t i) {
            const MeshObject* o = world(s, i);
            if (o == nullptr || !worldPresent(s, i) || waterExcluded(s, o) || o->zoneMark == 0) return;
            // Asks the next full sun pass to clear the map before it draws.
            s->shadowMapDirty[0] = 1;
            drawWorldIntoMap(s, i);
        });
    return result;
}

// The level-1 stencil marks of the sun map on the caller's target.
void sunReceivers(SceneContext* s, int32_t ordinal, const Mat4& cameraView, const IntList* casters, int32_t light)
{
    RenderDevice& d = *s->device;
    devBindStage0(d, s->shadowMapTarget);
    // Cleared only if the flag says that something was written since the last clear.
    if (s->stencilCleared == 0) devClearStencil(d);
    s->stencilCleared = 1;
    devSetState(d, 18, 65);
    devSetState(d, 9, 19);
    devSetState(d, 12, 24);
    cullBack(s);
    devSetState(d, 1, 1);
    // These effects need the camera's matrices. The caller has therefore put the camera view back
    // before this function runs; during the caster draws the sun's view was selected. A role
    // without an effect is skipped.
    for (int32_t slot : {ROLE_RECEIVER_EFFECT, ROLE_RECEIVER_MORPH_EFFECT, ROLE_RECEIVER_TREE_EFFECT})
        if (EffectBuffer* e = sceneBuiltinEffect(s, slot)) devBufferSetViewProj(*e, "VIEWPROJ");
    forEachListed(casters, [&](int32_t i) {
        const MeshObject* o = world(s, i);
        if (o == nullptr || o->zoneMark == 0) return;
        // World objects that are not locked are drawn with state 11 at 2, and it returns to 0
        // after each, so a locked one that follows is drawn with 0.
        const bool biased = s->worldObjectLocked[i] != 1;
        if (biased) devSetState(d, 11, 2);
        drawWorldReceiver(s, i);
        if (biased) devSetState(d, 11, 0);
    });
    devSetState(d, 11, 4);
    for (int32_t j = 0; j < s->addedCount && j < SCENE_OBJECTS; ++j) {
        const MeshObject* o = s->addedObjects[j];
        if (o == nullptr || !addedPresent(s, j) || o->shadowMode == 0 || o->nearView == 0) continue;
        // Receivers are matched with firstOnly false, casters of this map with true. The two
        // differ only while multiLightShadows is 0, where they call different selection functions.
        if (!holderPasses(s, o, Holder::VisibleOrWater) || passLight(s, s, o, ordinal, false) != light) continue;
        drawAddedReceiver(s, s, j);
    }
    devSetState(d, 11, 0);
    devSetState(d, 18, 65);
    if (s->drawClonesInShadows != 0) renderClonesShadowMapByLight(s, light, s);
    for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i) {
        const MeshObject* o = s->worldObjects[i];
        if (o == nullptr || o->drawnSkinned != 1 || !worldPresent(s, i)) continue;
        int32_t lights[3];
        skinnedLights(s, s, o, lights);
        devSetWorld(d, o->worldMatrix);
        if (o->worldUnder < 0 || lights[0] == LIGHT_SUN) renderSkinnedShadowReceiver(s, i, 0);
    }
    forEachSecondaryVisit(s, [&](SecondaryScene* q, SceneContext* os) {
        if (os->drawClonesInShadows != 0) renderClonesShadowMapByLight(os, light, s);
        for (int32_t i = 0; i < os->worldCount && i < SCENE_OBJECTS; ++i) {
            const MeshObject* o = os->worldObjects[i];
            if (o == nullptr || o->drawnSkinned != 1) continue;
            restoreSavedPlacement(q, i, false);
            int32_t lights[3];
            skinnedLights(s, s, o, lights);
            devSetWorld(d, o->worldMatrix);
            if (o->worldUnder < 0 || lights[0] == LIGHT_SUN) renderSkinnedShadowReceiver(os, i, 0);
        }
        for (int32_t j = 0; j < os->addedCount && j < SCENE_OBJECTS; ++j) {
            const MeshObject* o = os->addedObjects[j];
            if (o == nullptr || !addedPresent(os, j) || !castsAtAll(o)) continue;
            restoreSavedPlacement(q, j, true);
            // The holder is tested against s after the placement is restored, and the draw
            // distance is checked as well, which the loop over the calling scene's own objects
            // does not do.
            if (!holderPasses(s, o, Holder::VisibleOrWater) || passLight(s, os, o, ordinal, false) != light) continue;
            if (!sceneIsWithinDrawDistance(s, position(o), cameraView)) continue;
            drawAddedReceiver(s, os, j);
        }
    });
    devSetState(d, 11, 0);
}

// Surfaces 9-12, 13-16 or 17-20 by the scene's and the light's precision; an unknown light precision
// at scene precision 0 keeps the previous set.
void selectFaceSurfaces(SceneContext* s, int32_t light)
{
    // Only a light number inside the scene's table has a precision of its own; others count as 0.
    const int32_t own = light >= 0 && light < SCENE_LIGHTS ? s->lightShadowPrecision[light] : 0;
    int32_t code = -1;
    // The two precisions add up and stop at the third set. Scene 1 with light 0 gives 50051, scene
    // 1 with light 1 gives 50055, and scene 2 gives 50055 whatever the light asks for.
    switch (s->shadowMapPrecision) {
    case 1: code = own == 0 ? 50051 : 50055; break;
    case 2: code = 50055; break;
    default: code = own == 0 ? 50047 : own == 1 ? 50051 : own == 2 ? 50055 : -1; break;
    }
    if (code >= 0) selectSurface(s, code, &s->shadowMapFourtySize);
}

}  // namespace

int32_t renderShadowMapPass(SceneContext* s, int32_t ordinal, const Mat4& cameraView, const IntList* casters,
                            int32_t light, const Vec3& direction, int32_t returnTarget)
{
    if (s == nullptr || s->device == nullptr) return 0;
    RenderDevice& d = *s->device;
    s->shadowDirection = direction;
    selectSurface(s, s->shadowMapPrecision == 0 ? 50046 : 50051, &s->shadowMapOneSize);
    devSetHookTable(d, nullptr);
    // While the exterior shadows are frozen no caster is drawn. The far distance and the view
    // saved by the last full run are used again, the matrices are sent once more because the
    // effects still need them, and the caller gets the stored result. The target and the camera
    // view go back as on the full route.
    if (s->exteriorShadowsFrozen == 1) {
        s->zfarShadowDistance = s->savedShadowFarDistance;
        beginMap(s, s->shadowRenderTarget, true);
        devSetOrtho(d, s->shadowOrthoSize, s->shadowOrthoSize);
        devSetView(d, s->sunShadowView);
        effectsBroadcastDepthContexts(s, -1, s->shadowOrigin);
        effectsSetOneShadowMatrix(s, s->shadowOrigin);
        sceneSetRenderTarget(s, returnTarget);
        devSetView(d, cameraView);
        devBindStage0(d, s->shadowMapTarget);
        devSetState(d, 11, 0);
        return s->lastSunShadowResult;
    }
    s->savedCameraView = cameraView;
    beginMap(s, s->shadowRenderTarget, true);
    // The flag is lowered before any caster is drawn, so that a raised flag afterwards stems from
    // this run and leads to a clear in the next one.
    if (s->shadowMapDirty[0] == 1) devClearRgba(d, 1, 1, 1, 1);
    s->shadowMapDirty[0] = 0;
    devSetState(d, 11, 0);
    devSetViewport(d, 0, 0, devTargetWidth(d), devTargetHeight(d));
    cullBack(s);

    s->savedShadowFarDistance = s->zfarShadowDistance;
    // The view is built from sunDirection, not from the direction argument, which serves
    // shadowDirection and the caster tests. The origin lies daylightDistance back from the camera
    // target: with the target at zero and a sun direction of (0, -1, 0), it is that far straight
    // up.
    const Vec3 origin = sv::sub(s->cameraTarget, sv::scale(s->sunDirection, daylightDistance));
    Mat4 view;
    mat4ViewFromDir(view, origin, s->sunDirection, 0.0f);
    s->sunShadowView = view;
    s->sunShadowOrigin = origin;
    // One width serves both axes, so the map covers a square. It is also stored in
    // shadowOrthoSize, where the frozen route reads it.
    const float e = sunMapWidth(s);
    devSetOrtho(d, e, e);
    s->shadowOrigin = origin;
    s->shadowViewDirection = sv::unit(s->sunDirection);
    s->shadowOrthoSize = e;
    s->shadowRange = 1000.0f;
    devSetView(d, view);

    pointCloudConstants(s, EFFECT_SCRIPT_SHADER_POINTCLOUD_SM1, "REF", "Shd", s->shadowMapTarget, origin);
    // The projection and the view must be set before these calls, which pass the map's matrices
    // on. At level 1 the receiver effects and shadowViewProj are filled for the stencil marks; at
    // other levels the depth effect and the single shadow matrix are.
    if (s->lightingLevel == 1) {
        receiverPairConstants(s, "REF", &s->shadowViewProj, origin);
        effectsBroadcastDepthContexts(s, -1, origin);
    } else {
        depthEffectConstants(s, origin);
        effectsBroadcastDepthContexts(s, -1, origin);
        effectsSetOneShadowMatrix(s, origin);
    }

    const int32_t result = sunCasters(s, ordinal, cameraView, casters, light, direction);
    sceneSetRenderTarget(s, returnTarget);
    devSetView(d, cameraView);
    // The marks belong on the caller's target as seen by the camera, so both are selected again
    // first. They are drawn only at level 1 and only if something cast.
    if (s->lightingLevel == 1 && result == 1) sunReceivers(s, ordinal, cameraView, casters, light);
    s->lastSunShadowResult = result;
    return result;
}

// Leaves the face surface and the light's view selected, so the caller has to select its own
// target and view before it draws on.
int32_t renderSceneFaceMapPass(SceneContext* s, int32_t face, int32_t ordinal, const Mat4& cameraView,
                               const IntList* casters, int32_t light, const Vec3& direction)
{
    if (s == nullptr || s->device == nullptr) return 0;
    RenderDevice& d = *s->device;
    // Guards the four-entry arrays. A face number outside 0 to 3 has no dirty flag, no reference
    // name and no stored matrix.
    const bool named = face >= 0 && face <= 3;
    s->savedCameraView = cameraView;
    s->shadowDirection = direction;
    selectFaceSurfaces(s, light);
    // Render targets count upwards and textures downwards: face 2 is drawn into shadowRenderTarget
    // + 2 and read as shadowMapTarget - 2.
    beginMap(s, s->shadowRenderTarget + face, false);
    if (named && s->faceMapDirty[face] == 1) devClearRgba(d, 1, 1, 1, 1);
    if (named) s->faceMapDirty[face] = 0;
    devSetState(d, 11, 0);
    devSetViewport(d, 0, 0, devTargetWidth(d), devTargetHeight(d));
    cullBack(s);

    const bool slot = light >= 0 && light < LIGHT_SLOT_COUNT;
    // A light number outside the device slots gives a zero origin and a range of 0, and the pass
    // goes on with these.
    const Vec3 origin = slot ? d.lights[light].position : Vec3{};
    Mat4 view;
    mat4ViewFromDir(view, origin, direction, 0.0f);
    devSetFovAspect(d, s->fourtyAngle, s->fourtyAspect);
    s->shadowOrigin = origin;
    s->shadowOrthoSize = 0.0f;
    s->shadowViewDirection = sv::unit(direction);
    s->shadowRange = slot ? d.lights[light].range : 0.0f;
    devSetView(d, view);

    const char* ref = named ? FACE_REFS[face] : nullptr;
    static const char* const SAMPLERS[4] = {"Shd1", "Shd2", "Shd3", "Shd4"};
    pointCloudConstants(s, EFFECT_SCRIPT_SHADER_POINTCLOUD_SM4, ref, named ? SAMPLERS[face] : nullptr,
                        s->shadowMapTarget - face, origin);
    if (s->lightingLevel == 1) {
        // Each face fills its own entry of faceMapViewProj, so the matrices of earlier faces
        // survive until the receivers are drawn.
        receiverPairConstants(s, ref, named ? &s->faceMapViewProj[face] : nullptr, origin);
        effectsBroadcastDepthContexts(s, face, origin);
    } else {
        depthEffectConstants(s, origin);
        effectsBroadcastDepthContexts(s, -1, origin);
        effectsSetFaceMapMatrix(s, face, origin);
    }

    int32_t result = 0;
    for (int32_t j = 0; j < s->addedCount && j < SCENE_OBJECTS; ++j)
        if (MeshObject* o = s->addedObjects[j]) {
            const float distance = vec3Length(sv::sub(position(o), s->shadowOrigin));
            // An object is in range when its whole sphere fits, or when it is larger than the
            // range itself. With range 20, a radius of 3 needs a distance below 17, and a radius
            // of 25 passes anywhere. With range 0 each positive radius passes. shadowOrigin and
            // shadowRange must be set by now.
            o->inLightRange = distance < s->shadowRange - o->boundingRadius || o->boundingRadius > s->shadowRange;
        }
    // Used for the calling scene and for secondary scenes. Restore the saved placement of a
    // secondary object before calling it, as it reads the position at once. inLightRange is left
    // out because it is worked out only for the calling scene's objects.
    auto addedCaster = [&](SceneContext* os, int32_t j, MeshObject* o) {
        const Vec3 p = position(o);
        return addedPresent(os, j) && castsAtAll(o) && holderPasses(s, o, Holder::Visible) &&
               sphereInShadowView(s, p, o->boundingRadius) && passLight(s, os, o, ordinal, false) == light &&
               sceneIsWithinDrawDistance(s, p, cameraView);
    };
    // Plain objects are drawn first and morphing ones second, as in the sun map.
    for (const bool morph : {false, true})
        for (int32_t j = 0; j < s->addedCount && j < SCENE_OBJECTS; ++j) {
            MeshObject* o = s->addedObjects[j];
            if (o == nullptr || (countObjectMorphKeys(s, j) > 0) != morph || o->inLightRange != 1) continue;
            if (!addedCaster(s, j, o)) continue;
            drawAddedIntoMap(s, s, j, light);
            result = 1;
        }
    devSetState(d, 18, 65);
    if (s->drawClonesInShadowsFourty != 0 && renderClonesShadowMap(s, light, s)) result = 1;
    for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i) {
        MeshObject* o = s->worldObjects[i];
        if (o == nullptr || o->drawnSkinned != 1 || !worldPresent(s, i)) continue;
        int32_t lights[3];
        skinnedLights(s, s, o, lights);
        devSetWorld(d, o->worldMatrix);
        const bool any = lights[0] == light || lights[1] == light || lights[2] == light;
        // Without a world object underneath, any of the three selected lights will do. With one,
        // only the first counts, so such an object casts for a single light.
        if (o->worldUnder < 0 ? any : lights[0] == light) renderSkinnedIntoShadowMap(s, i, 0);
        result = 1;
    }
    forEachSecondaryVisit(s, [&](SecondaryScene* q, SceneContext* os) {
        if (os->drawClonesInShadowsFourty != 0 && renderClonesShadowMap(os, light, s)) result = 1;
        for (int32_t i = 0; i < os->worldCount && i < SCENE_OBJECTS; ++i) {
            MeshObject* o = os->worldObjects[i];
            if (o == nullptr || o->drawnSkinned != 1) continue;
            restoreSavedPlacement(q, i, false);
            int32_t lights[3];
            skinnedLights(s, s, o, lights);
            devSetWorld(d, o->worldMatrix);
            // In a secondary scene a skinned object casts only if it stands on a world object of s
            // and its first light is this one.
            if (o->worldUnder >= 0 && lights[0] == light) renderSkinnedIntoShadowMap(os, i, 0);
            result = 1;
        }
        for (int32_t j = 0; j < os->addedCount && j < SCENE_OBJECTS; ++j) {
            MeshObject* o = os->addedObjects[j];
            if (o == nullptr) continue;
            restoreSavedPlacement(q, j, true);
            if (!addedCaster(os, j, o)) continue;
            drawAddedIntoMap(s, os, j, light);
            result = 1;
        }
    });
    if (result == 1) {
        // The flag is raised only if there was a result, so a face that stayed empty is not
        // cleared by the next pass. The listed world objects again depend on other casters.
        if (named) s->faceMapDirty[face] = 1;
        forEachListed(casters, [&](int32_t i) {
            const MeshObject* o = world(s, i);
            if (o != nullptr && worldPresent(s, i) && o->zoneMark != 0) drawWorldIntoMap(s, i);
        });
    }
    return result;
}

// Call this after the four faces of the light are drawn, with the target and the camera view
// already selected, since it sets neither. The return value is 0 in each case and says nothing
// about what was marked.
int32_t renderSceneFaceMapReceivers(SceneContext* s, int32_t ordinal, const Mat4& cameraView,
                                    const IntList* receivers, int32_t light, const Vec3& direction)
{
    if (s == nullptr || s->device == nullptr) return 0;
    RenderDevice& d = *s->device;
    s->savedCameraView = cameraView;
    s->shadowDirection = direction;
    devSetHookTable(d, nullptr);
    devBindStage0(d, s->shadowMapTarget);
    devBindStage1(d, s->shadowMapTarget - 1);
    devBindStage2(d, s->shadowMapTarget - 2);
    devBindStage3(d, s->shadowMapTarget - 3);
    // Cleared without asking stencilCleared, unlike the sun marks, so the marks of one light do
    // not mix with those of another.
    devClearStencil(d);
    devSetState(d, 18, 65);
    devSetState(d, 9, 19);
    devSetState(d, 12, 24);
    cullBack(s);
    devSetState(d, 1, 1);
    devSetState(d, 11, 0);
    for (int32_t slot : {ROLE_RECEIVER_EFFECT, ROLE_RECEIVER_MORPH_EFFECT, ROLE_RECEIVER_TREE_EFFECT})
        if (EffectBuffer* e = sceneBuiltinEffect(s, slot)) devBufferSetViewProj(*e, "VIEWPROJ");
    forEachListed(receivers, [&](int32_t i) {
        const MeshObject* o = world(s, i);
        if (o == nullptr || o->zoneMark == 0) return;
        const bool biased = s->worldObjectLocked[i] != 1;
        if (biased) devSetState(d, 11, 2);
        drawWorldReceiver(s, i);
        if (biased) devSetState(d, 11, 0);
    });
    for (int32_t j = 0; j < s->addedCount && j < SCENE_OBJECTS; ++j) {
        const MeshObject* o = s->addedObjects[j];
        // Objects of the calling scene need shadowMode and nearView here but are not asked about
        // noShadow. Those of secondary scenes go through castsAtAll, which does ask.
        if (o == nullptr || !addedPresent(s, j) || o->shadowMode == 0 || o->nearView == 0) continue;
        if (!holderPasses(s, o, Holder::Visible) || passLight(s, s, o, ordinal, false) != light) continue;
        drawAddedReceiver(s, s, j);
    }
    devSetState(d, 18, 65);
    renderClonesShadowMapByLight(s, light, s);
    for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i) {
        const MeshObject* o = s->worldObjects[i];
        if (o == nullptr || o->drawnSkinned != 1 || !worldPresent(s, i)) continue;
        int32_t lights[3];
        skinnedLights(s, s, o, lights);
        devSetWorld(d, o->worldMatrix);
        // Narrower than the caster test: a skinned object with no world object underneath can cast
        // into a face but is not marked as a receiver.
        if (o->worldUnder >= 0 && lights[0] == light) renderSkinnedShadowReceiver(s, i, 0);
    }
    forEachSecondaryVisit(s, [&](SecondaryScene* q, SceneContext* os) {
        renderClonesShadowMapByLight(os, light, s);
        for (int32_t i = 0; i < os->worldCount && i < SCENE_OBJECTS; ++i) {
            const MeshObject* o = os->worldObjects[i];
            if (o == nullptr || o->drawnSkinned != 1) continue;
            restoreSavedPlacement(q, i, false);
            int32_t lights[3];
            skinnedLights(s, s, o, lights);
            devSetWorld(d, o->worldMatrix);
            if (o->worldUnder >= 0 && lights[0] == light) renderSkinnedShadowReceiver(os, i, 0);
        }
        for (int32_t j = 0; j < os->addedCount && j < SCENE_OBJECTS; ++j) {
            const MeshObject* o = os->addedObjects[j];
            if (o == nullptr || !addedPresent(os, j) || !castsAtAll(o)) continue;
            restoreSavedPlacement(q, j, true);
            if (!holderPasses(s, o, Holder::Visible) || passLight(s, os, o, ordinal, false) != light) continue;
            // The position is read after the restore above, so the distance is that of this visit.
            if (!sceneIsWithinDrawDistance(s, position(o), cameraView)) continue;
            drawAddedReceiver(s, os, j);
        }
    });
    devSetState(d, 11, 0);
    return 0;
}
