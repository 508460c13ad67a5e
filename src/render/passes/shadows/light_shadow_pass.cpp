/*
 * Makes the shadows of one light ready before that light is drawn. Both entry points run the same
 * routine, the directional one after placing its light in a device slot. The routine takes one of
 * three routes: marking objects only, drawing shadow maps, or drawing stencil volumes. A last step
 * common to the routes widens the marks, puts the scene view back and picks the stencil states
 * from the result. The stencilCleared flag carries over to later passes, which use it to decide
 * whether to clear the stencil.
 */
#include "render/passes/shadows/light_shadow_pass.h"

#include "device/draw/draw_selection.h"
#include "device/draw/object_draw.h"
#include "device/lights/device_lights.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "device/view_matrices.h"
#include "mesh/mesh_record.h"
#include "render/passes/broadcasts.h"
#include "render/passes/clone_passes.h"
#include "render/passes/flat_skinned_draw.h"
#include "render/passes/lights/light_pass_selections.h"
#include "render/passes/lights/light_pass_steps.h"
#include "render/passes/lights/lit_draw.h"
#include "render/passes/shadows/light_shadow_maps.h"
#include "render/passes/shadows/shadow_pass_support.h"
#include "scene/frame/frame_setup.h"
#include "scene/lighting/light_assignment.h"
#include "scene/render_hooks.h"
#include "scene/scene_context.h"
#include "scene/secondary/secondary_scene.h"
#include "scene/vec_ops.h"

using namespace shadowpass;
using namespace lightpass;

namespace {

enum class Form { Point, Directional };

bool volumeCandidate(const SceneContext* s, int32_t j, const MeshObject* o)
{
    return o->zoneMark != 0 && o->nearView != 0 && o->shadowMode != 0 && addedPresent(s, j) && !noShadow(o);
}

// An object is out of reach only when both limits are passed, so the larger one decides. With
// second 6, a radius of 1 gives limits 5 and 6 and keeps the object below 6; a radius of 10 gives
// 14 and 6 and keeps it below 14.
bool outside(float d, float radius, float second) { return d >= radius + 4.0f && d >= second; }

// Level 0: the stencil volumes of the objects near the light.
int32_t volumes(SceneContext* s, int32_t light, const Vec3& lp, float range)
{
    RenderDevice& d = *s->device;
    int32_t result = 0;
    devSetDrawEffect(d, nullptr);
    devClearStencil(d);
    // The flag is 1 while the stencil is empty. It drops to 0 at the end if result is 1, so that a
    // later pass knows it has to clear first.
    s->stencilCleared = 1;
    devSetState(d, 11, -1);
    devSetState(d, 1, 1);
    devSetState(d, 4, 5);
    for (int32_t j = 0; j < s->addedCount && j < SCENE_OBJECTS; ++j) {
        MeshObject* o = s->addedObjects[j];
        if (o == nullptr) continue;
        // Reset before the tests, so that an object rejected below does not keep a mark from an
        // earlier pass.
        o->neighbourMark = 0;
        if (!volumeCandidate(s, j, o)) continue;
        renderSetMorphKeys(s, j);
        if (outside(distanceTo(o, lp), o->boundingRadius, range)) continue;
        o->neighbourMark = 1;
        result = 1;
        drawAddedVolume(s, s, j, light, false);
    }
    forEachSecondaryVisit(s, [&](SecondaryScene* q, SceneContext* os) {
        for (int32_t j = 0; j < os->addedCount && j < SCENE_OBJECTS; ++j) {
            MeshObject* o = os->addedObjects[j];
            if (o == nullptr || o->zoneMark == 0 || o->shadowMode == 0 || !addedPresent(os, j) || noShadow(o)) continue;
            renderSetMorphKeys(os, j);
            // The saved placement has to come first: the distance test and the volume both depend
            // on where this visit puts the object.
            restoreSavedPlacement(q, j, true);
            if (outside(distanceTo(o, lp), o->boundingRadius, 6.0f)) continue;
            result = 1;
            drawAddedVolume(s, os, j, light, true);
        }
    });
    if (renderClonesShadowVolumes(s, light, 12.0f, s)) result = 1;
    auto skinned = [&](SceneContext* os, SecondaryScene* q) {
        for (int32_t j = 0; j < os->worldCount && j < SCENE_OBJECTS; ++j) {
            MeshObject* o = os->worldObjects[j];
            if (o == nullptr || os->worldBoneTrees[j] == nullptr || !worldPresent(os, j)) continue;
            if (q != nullptr) restoreSavedPlacement(q, j, false);
            // The world object underneath is looked up in s even for a secondary scene, so
            // worldUnder is an index into the calling scene's list.
            const MeshObject* h = o->worldUnder >= 0 ? world(s, o->worldUnder) : nullptr;
            if (h != nullptr && h->zoneMark == 0) continue;
            if (outside(distanceTo(o, lp), o->boundingRadius, 6.0f)) continue;
            devSetWorld(d, o->worldMatrix);
            renderSkinnedObject(os, light, j, o->worldUnder, position(o), 2, 0, s);
        }
    };
    skinned(s, nullptr);
    forEachSecondaryVisit(s, [&](SecondaryScene* q, SceneContext* os) {
        if (renderClonesShadowVolumes(os, light, 12.0f, s)) result = 1;
        skinned(os, q);
    });
    if (result == 1) s->stencilCleared = 0;
    devSetState(d, 11, 0);
    return result;
}

int32_t shadowPass(SceneContext* s, int32_t light, bool shadows, int32_t details, Form form, const Vec3& direction)
{
    if (s == nullptr || s->device == nullptr) return 0;
    RenderDevice& d = *s->device;
    const int32_t level = passLevel(s);
    // The pairs are applied from left to right and some kinds occur twice, so keep their order.
    for (auto [kind, value] : {std::pair{4, 1}, {4, 5}, {1, 1}}) devSetState(d, kind, value);
    devSetView(d, s->sceneView);
    for (auto [kind, value] : {std::pair{14, 0}, {9, 20}, {1, 1}, {1, 259}}) devSetState(d, kind, value);
    const Vec3 lp = lightPosition(s, light);
    const float range = lightRange(s, light);
    markZones(s, lp);
    int32_t result = 0;
    if (!shadows) {
        for (int32_t j = 0; j < s->addedCount && j < SCENE_OBJECTS; ++j)
            if (MeshObject* o = s->addedObjects[j]) {
                const float dist = distanceTo(o, lp);
                // Assigned either way, so old marks are removed here too. A radius of 3 gives a
                // limit of 7, a radius of 1 a limit of 6. The result stays 0 on this route.
                o->neighbourMark = volumeCandidate(s, j, o) && (dist < o->boundingRadius + 4.0f || dist < 6.0f);
            }
    } else if (level != 0) {
        // Read before the maps select their own surfaces, because this is the target to go back to
        // afterwards.
        const int32_t target = devOption(d, 74);
        devSetState(d, 18, 65);
        devSetState(d, 21, 265);
        const Mat4 c = cameraMatrix(s);
        renderSelectReceivers(s, form == Form::Point ? RECEIVERS_FOUR : RECEIVERS_ONE);
        const bool probe = form == Form::Point && s->fourtyProbeTarget != 0 && level > 1;
        if (form == Form::Point) {
            // For the probe the four faces are drawn with angle 120 and aspect 0.8. Both values
            // are shared scene state, so they are set back right after the loop.
            if (probe) {
                s->fourtyAngle = 120.0f;
                s->fourtyAspect = 0.8f;
            }
            for (int32_t k = 0; k < 4; ++k)
                if (renderShadowFaceMap(s, k, c, light, sv::unit(FACE_MAP_DIRECTIONS[k]), target, details) != 0)
                    result = 1;
            s->fourtyAngle = fourtyFaceAngle;
            s->fourtyAspect = 1.0f;
            if (probe) composeProbe(s, s->fourtyProbeTarget);
        } else {
            result = renderDirectionalShadowMap(s, c, light, direction, target, details);
        }
        sceneSetRenderTarget(s, target);
        devSetView(d, c);
        if (level == 1 && form == Form::Point) {
            for (auto [kind, value] : {std::pair{4, 1}, {4, 5}, {1, 1}}) devSetState(d, kind, value);
            if (result == 1) renderShadowStencilMarks(s, c, light, sv::unit(FACE_MAP_DIRECTIONS[3]), target);
        } else if (level >= 2) {
            devSetHookTable(d, nullptr);
            // The texture numbers run downwards: face k is shadowMapTarget - k and goes to stage
            // k. If the target were 40, face 3 would be 37 on stage 3. A directional light has one
            // map and needs stage 0 alone.
            devBindStage0(d, s->shadowMapTarget);
            if (form == Form::Point) {
                devBindStage1(d, s->shadowMapTarget - 1);
                devBindStage2(d, s->shadowMapTarget - 2);
                devBindStage3(d, s->shadowMapTarget - 3);
            }
        }
    } else {
        result = volumes(s, light, lp, range);
    }
    // This loop only adds marks: the distance must be under half of range plus radius, so range 20
    // and radius 4 give a limit of 12. It has to follow the routes above, since two of them
    // overwrite neighbourMark.
    for (int32_t j = 0; j < s->addedCount && j < SCENE_OBJECTS; ++j)
        if (MeshObject* o = s->addedObjects[j]; o != nullptr && 2.0f * distanceTo(o, lp) < range + o->boundingRadius)
            o->neighbourMark = 1;
    devSetView(d, s->sceneView);
    if (form == Form::Directional) devSetState(d, 11, 0);
    for (auto [kind, value] : {std::pair{4, 1}, {4, 5}, {1, 1}}) devSetState(d, kind, value);
    // At levels 0 and 1 the shadows are in the stencil, so kind 9 becomes 21 and kind 12 becomes
    // 25. The map levels and a pass without a result set kind 9 to 20.
    if (result == 1) {
        s->stencilCleared = 0;
        if (level >= 2) {
            devSetState(d, 9, 20);
            // A directional light is announced as LIGHT_SUN, not by the slot number it was given.
            effectsBroadcastShadowMapSize(s, form == Form::Point ? light : LIGHT_SUN);
        } else {
            devSetState(d, 9, 21);
            devSetState(d, 12, 25);
        }
    } else {
        devSetState(d, 9, 20);
    }
    return result;
}

}  // namespace

// The empty direction is not read on this path, because the faces take theirs from
// FACE_MAP_DIRECTIONS.
int32_t renderShadowsForLight(SceneContext* s, int32_t light, bool shadows, int32_t details)
{
    return shadowPass(s, light, shadows, details, Form::Point, {});
}

int32_t renderShadowsDirectional(SceneContext* s, const Vec3& direction, const Vec3& colour, bool shadows,
                                 int32_t details)
{
    if (s == nullptr || s->device == nullptr) return 0;
    RenderDevice& d = *s->device;
    // The light must be in its slot before shadowPass starts, which looks up position and range by
    // that number.
    const int32_t slot = d.lightCounter;
    if (slot < 0 || slot >= LIGHT_SLOT_COUNT) return 0;
    devSetLight(d, slot, sv::sub(s->cameraTarget, sv::scale(direction, daylightDistance)), colour.x, colour.y, colour.z,
                0.0f, 1000.0f);
    return shadowPass(s, slot, shadows, details, Form::Directional, direction);
}
