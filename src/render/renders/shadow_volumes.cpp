/*
 * Fills the stencil with the shadow volumes that one light casts at one rank, and reports whether
 * anything was drawn. renderLightShadowVolumes clears the stencil, then sends the main scene's
 * added objects, clones and skinned objects through a VolumeStep, followed by the same kinds from
 * the secondary scenes. Zones, lights and margins come from the main scene even when the object
 * belongs to a secondary one. The states it leaves behind are those the level 0 light pass starts
 * from, so the two must run in that order.
 */
#include "render/renders/shadow_volumes.h"

#include <algorithm>

#include "device/buffers/effect_buffer.h"
#include "device/draw/object_draw.h"
#include "device/lights/device_lights.h"
#include "device/lights/light_slots.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/view_matrices.h"
#include "mesh/mesh_record.h"
#include "render/object_status.h"
#include "render/passes/clone_passes.h"
#include "render/passes/flat_skinned_draw.h"
#include "render/passes/lights/lit_draw.h"
#include "render/passes/shadows/shadow_pass_support.h"
#include "scene/frame/shadow_volumes.h"
#include "scene/frame/visibility.h"
#include "scene/lighting/light_assignment.h"
#include "scene/render_hooks.h"
#include "scene/scene_context.h"
#include "scene/vec_ops.h"

using namespace shadowpass;

namespace {

// How far up-sun the temporary sun light stands from the object it shadows.
constexpr float SUN_LIGHT_DISTANCE = 100.0f;

// Holds what stays the same for one light and rank; it borrows the scene and device for a single
// call and owns neither.
struct VolumeStep {
    SceneContext* main;  // the scene drawn: its zones, lights and device
    int32_t light;
    int32_t rank;
    Vec3 eye;
    RenderDevice& d;

    static int32_t count(int32_t n) { return std::clamp(n, 0, SCENE_OBJECTS); }

    // The object's first three lights from its assignment: its own near lights without a zone, the
    // zone's lights with one; the sun first when it took the sun in the opaque pass.
    int32_t assignedLight(const MeshObject* o) const
    {
        // Entries stay -1 when the zone is missing, so such an object matches no light.
        int32_t lights[3] = {-1, -1, -1};
        if (o->worldUnder < 0) {
            std::copy(o->nearLights, o->nearLights + 3, lights);
        } else if (const MeshObject* zone = world(main, o->worldUnder)) {
            std::copy(zone->zoneLights, zone->zoneLights + 3, lights);
        }
        // Only the first entry is replaced, so the sun can match at rank 0 alone: near lights {4,
        // 7, -1} become {-666, 7, -1}, and rank 1 still gives 7.
        if (sunLit(o) && o->drawnSkinned != 0) lights[0] = LIGHT_SUN;
        return lights[rank];
    }
    int32_t objectLight(SceneContext* s, const MeshObject* o, const Vec3& p) const
    {
        // Assigned lights are looked up by rank; otherwise the selection runs afresh and its first
        // light is the answer whatever the rank.
        if (main->useAssignedLights != 0) return assignedLight(o);
        int32_t first = -1, second = -1, third = -1;
        sceneSelectObjectLights(s, o, p, o->worldUnder, &first, &second, &third, main);
        return first;
    }
    void cameraTest(EffectBuffer* b, const MeshObject* o, const Vec3& p, const Vec3& lightPosition) const
    {
        // The bounding sphere's centre is an offset from the object's position, so the two are
        // added before the test against the eye.
        sceneVolumeSidesUnlessInside(b, lightPosition, sv::add(p, o->sphereCentre), o->sphereRadius, eye);
    }
    void drawVolume(SceneContext* s, int32_t i, EffectBuffer* b, MeshObject* o, const Vec3& p, const Vec3& lp,
                    float range) const
    {
        if (countObjectMorphKeys(s, i) >= 1)
            sceneSetMorphLightParams(main, b, o, &p, &lp, range);
        else
            sceneSetLightParams(main, b, o, &p, &lp, range);
        // The full index count is put back after the draw, so a count reduced for this volume does
        // not carry over to the next one.
        b->indexCount = b->indexCapacity;
    }

    // Added object i of s (the scene or a secondary scene): true when its volume was drawn.
    bool added(SceneContext* s, int32_t i, bool secondary)
    {
        MeshObject* o = shadowpass::added(s, i);
        if (o == nullptr || !addedPresent(s, i) || o->shadowMode == 0 || noShadow(o) || o->zoneMark == 0) return false;
        // An object standing in a zone casts only while that zone exists and is marked too.
        if (o->worldUnder >= 0) {
            const MeshObject* zone = world(main, o->worldUnder);
            if (zone == nullptr || zone->zoneMark == 0) return false;
        }
        renderSetMorphKeys(s, i);
        const Vec3 p = position(o);
        if (objectLight(s, o, p) != light) return false;
        EffectBuffer* b = s->addedEdgeBuffers[i];
        const bool camera = main->stencilShadowMode != 0 && s->addedSpecialDraw[i] >= 0;
        const float margin = main->lightDrawMargin;
        if (light != LIGHT_SUN) {
            // The slot is checked before it indexes the device lights below.
            if (b == nullptr || light < 0 || light >= LIGHT_SLOT_COUNT) return false;
            const Vec3 lp = d.lights[light].position;
            b->lightNumber = light;
            b->varValue = o->boundingRadius + margin;
            devSetWorld(d, o->worldMatrix);
            if (objectStatusKind(o) != 0) {
                if (!sceneIsWithinDrawDistance(main, p, o->worldMatrix)) return false;
                if (camera) cameraTest(b, o, p, lp);
            } else {
                // Objects of status kind 0 skip both the draw-distance and the camera test and
                // draw with the full index count.
                b->indexCount = b->indexCapacity;
            }
            drawVolume(s, i, b, o, p, lp, margin + o->boundingRadius);
            return true;
        }
        // Only an object lit like the sun's own kind casts a sun volume; -666 is no device slot.
        if (!sunLit(o)) return false;
        if (secondary && main->skipSunShadowMaps != 0) return false;
        // The temporary sun light takes the slot past the scene's lights; with none free, no volume.
        const int32_t n = d.lightCounter;
        if (n < 0 || n >= LIGHT_SLOT_COUNT) return false;
        // Stepping back against the sun's direction puts the light up-sun: with direction (0, -1,
        // 0) and an object at (10, 0, 5) it stands at (10, 100, 5). The counter is not advanced,
        // so the next object reuses the same slot.
        const Vec3 lp = sv::sub(p, sv::scale(main->sunDirection, SUN_LIGHT_DISTANCE));
        devSetLight(d, n, lp, main->dayLightColour[0], main->dayLightColour[1], main->dayLightColour[2], 0.0f,
                    SUN_LIGHT_DISTANCE);
        if (b == nullptr || !sceneIsWithinDrawDistance(main, p, o->worldMatrix)) return false;
        if (camera) cameraTest(b, o, p, lp);
        devSetWorld(d, o->worldMatrix);
        if (countObjectMorphKeys(s, i) < 1) b->lightNumber = n;
        // The sun's range is wider than a device light's: radius 5 and margin 2 give 1.4 * 5 + 2 =
        // 9, against 7 above.
        drawVolume(s, i, b, o, p, lp, 1.4f * o->boundingRadius + margin);
        return true;
    }
    bool clones(SceneContext* s)
    {
        devSetState(d, 11, 1);
        const bool drew = renderClonesBasicPass(s, light, main) > 0;
        devSetState(d, 11, 0);
        return drew;
    }
    // The skinned world objects of s, their lights chosen in the main scene.
    bool skinned(SceneContext* s, SecondaryScene* record)
    {
        bool drew = false;
        for (int32_t i = 0; i < count(s->worldCount); ++i) {
            MeshObject* o = world(s, i);
            if (o == nullptr || o->drawnSkinned != 1) continue;
            // The saved placement has to be restored before the position is read, because the
            // light choice and the world matrix both depend on it.
            if (record != nullptr) restoreSavedPlacement(record, i, false);
            const Vec3 q = position(o);
            int32_t first = -1, second = -1, third = -1;
            sceneSelectObjectLights(main, nullptr, q, o->worldUnder, &first, &second, &third, main);
            devSetWorld(d, o->worldMatrix);
            // An object under no zone is shadowed from the sun; one in a zone uses the first light
            // selected for it.
            const int32_t used = o->worldUnder < 0 ? LIGHT_SUN : first;
            if (light != used) continue;
            if (renderSkinnedObject(s, light, i, o->worldUnder, q, LIT_VOLUME_OWN_LIGHT, 0, main) != 0) drew = true;
        }
        return drew;
    }
};

}  // namespace

bool renderLightShadowVolumes(SceneContext* s, int32_t light, int32_t rank, const Vec3& eye)
{
    // The rank indexes a three-entry array in assignedLight, so values outside 0 to 2 are turned
    // away here.
    if (s == nullptr || s->device == nullptr || rank < 0 || rank > 2) return false;
    RenderDevice& d = *s->device;
    VolumeStep step{s, light, rank, eye, d};
    devClearStencil(d);
    devSetState(d, 11, 0);
    devSetState(d, 9, 20);
    for (int32_t i = 0; i < step.count(s->worldCount); ++i)
        if (MeshObject* o = world(s, i)) o->neighbourMark = 0;
    bool drew = false;
    // The call stands left of the || on purpose: with drew first, short-circuiting would skip the
    // remaining volumes once one had been drawn.
    for (int32_t i = 0; i < step.count(s->addedCount); ++i) drew = step.added(s, i, false) || drew;
    drew = step.clones(s) || drew;
    drew = step.skinned(s, nullptr) || drew;
    forEachSecondaryVisit(s, [&](SecondaryScene* record, SceneContext* os) {
        // The main scene's draws may leave an effect and hook table set, so both are cleared
        // before another scene's clones are drawn.
        devSetDrawEffect(d, nullptr);
        devSetHookTable(d, nullptr);
        drew = step.clones(os) || drew;
        drew = step.skinned(os, record) || drew;
        for (int32_t i = 0; i < step.count(os->addedCount); ++i) {
            restoreSavedPlacement(record, i, true);
            drew = step.added(os, i, true) || drew;
        }
    });
    // These are set even when nothing was drawn, because LightPass::begin does not set the stencil
    // states itself at level 0.
    for (auto [kind, value] : {std::pair{9, 21}, {12, 29}, {11, 0}, {30, 0}, {21, 265}, {4, 1}})
        devSetState(d, kind, value);
    return drew;
}
