/*
 * Turns the lights that added objects carry into device light slots for one frame and draws one
 * light pass for each. The frame function first marks the zones around the camera, because the
 * collection reads those marks, then collects from its own scene and, unless it is itself
 * secondary, from the secondary scenes. All collections share one slot counter and one list, so
 * the list order is the slot order. The multi vector, pass kind and device light counter are
 * changed for the passes and put back or cleared at the end, which frees the taken slots again.
 */
#include "render/passes/lights/dynamic_lights.h"

#include <algorithm>
#include <cmath>

#include "device/device_log.h"
#include "device/lights/device_lights.h"
#include "device/render_device.h"
#include "mesh/mesh_record.h"
#include "render/object_status.h"
#include "render/passes/broadcasts.h"
#include "render/passes/clone_passes.h"
#include "render/passes/lights/light_pass_selections.h"
#include "render/passes/lights/point_light_pass.h"
#include "render/passes/lights/spot_passes.h"
#include "render/passes/shadows/shadow_pass_support.h"
#include "scene/frame/visibility.h"
#include "scene/objects/location_queries.h"
#include "scene/render_hooks.h"
#include "scene/scene_context.h"
#include "scene/secondary/secondary_scene.h"
#include "scene/vec_ops.h"

using shadowpass::world;

namespace {

constexpr int32_t ALWAYS_BIT = 8;
constexpr int32_t MODE_SPOT_MAP = 666;
constexpr int32_t OWNER_DETACHED_MARKED = -666;
constexpr int32_t TYPE_POINT = 2, TYPE_SPOT = 3, TYPE_SPOT_MAP = 4;

// Bounds hold a minimum and maximum pair per axis. The tests are strict, so spans 0 to 10 and 10
// to 20 only touch and do not count as overlapping.
bool boxesOverlap(const float* a, const float* b)
{
    for (int32_t k = 0; k < 3; ++k)
        if (!(a[2 * k] < b[2 * k + 1] && b[2 * k] < a[2 * k + 1])) return false;
    return true;
}

// The camera's zones in the world objects' neighbourMark; true when the camera stands outdoors.
bool markCameraZones(SceneContext* s)
{
    const int32_t n = std::min(s->worldCount, SCENE_OBJECTS);
    if (s->zonesOff != 0) return false;
    auto markAll = [&] {
        for (int32_t i = 0; i < n; ++i)
            if (MeshObject* o = s->worldObjects[i]) o->neighbourMark = 1;
    };
    if (n <= 0) return false;
    const int32_t holders[2] = {sceneFindWorldObjectAt(s, s->cameraEye), sceneFindWorldObjectAt(s, s->cameraTarget)};
    bool outdoor = false;
    for (int32_t h : holders)
        if (const MeshObject* o = world(s, h); o != nullptr && o->renderFlags0 == 2) outdoor = true;
    if (outdoor) {
        markAll();
        return true;
    }
    for (int32_t i = 0; i < n; ++i)
        if (MeshObject* o = s->worldObjects[i]) o->neighbourMark = 0;
    for (int32_t h : holders) {
        // An eye or target inside no world object marks everything, so no light is lost to an
        // unknown zone.
        if (world(s, h) == nullptr) markAll();
        else sceneMarkNeighbourZones(s, -1, h, 0, s->zoneDepth);
    }
    for (int32_t h : holders)
        if (MeshObject* o = world(s, h); o != nullptr && o->neighbourMark == 0) o->neighbourMark = 1;
    // One sweep in index order spreads the marks over overlapping bounds. A newly marked object
    // with a higher index is still visited and spreads further, one with a lower index is not: in
    // a chain 0-1-2, a mark on 0 reaches 2, but a mark on 2 reaches only 1.
    for (int32_t i = 0; i < n; ++i) {
        const MeshObject* o = s->worldObjects[i];
        if (o == nullptr || o->neighbourMark == 0) continue;
        for (int32_t k = 0; k < n; ++k)
            if (MeshObject* other = s->worldObjects[k];
                other != nullptr && other->neighbourMark == 0 && boxesOverlap(o->worldBounds, other->worldBounds))
                other->neighbourMark = 1;
    }
    return false;
}

// The light pass of one taken light in slot n.
void drawLight(SceneContext* s, const CarriedLight& l, bool shadows)
{
    const int32_t n = l.slot;
    const bool casts = shadows && l.owner != OWNER_DETACHED_MARKED;
    if (l.type == TYPE_SPOT_MAP) {
        renderSpotMapFromObject(s, n, *l.object, l.caster, casts && l.shadow != 0, l.parameter);
    } else if (l.type == TYPE_SPOT) {
        renderSpotLightPass(s, n, carried::axisOf(l), shadows && l.shadow != 0);
    } else {
        renderPointLightPass(s, n, casts && l.shadow != 0);
    }
}

}  // namespace

namespace carried {

// Camera, device and visibility tests come from s, the objects and their holders from os. next is
// advanced in place, so a further call goes on in the following slot.
void collect(SceneContext* s, SceneContext* os, const Rule& rule, const uint8_t* only, std::vector<CarriedLight>& out,
             int32_t& next)
{
    RenderDevice& d = *s->device;
    const Vec3 eye = s->cameraEye;
    bool full = false;
    for (int32_t j = 0; j < std::min(os->addedCount, SCENE_OBJECTS); ++j) {
        const MeshObject* o = os->addedObjects[j];
        if (o == nullptr || (only != nullptr && only[j] == 0)) continue;
        if (rule.reflection &&
            !(vec3Length(sv::sub(sv::translation(o->worldMatrix), eye)) < d.focal * 0.033333335f))
            continue;
        const MeshObject* h = world(os, o->worldUnder);
        // The plain form lets an object without a holder pass; the reflection form needs a holder
        // and its mark.
        const bool inZone = rule.reflection ? h != nullptr && h->neighbourMark != 0
                                            : !rule.zoneCondition || s->zonesOff != 0 || o->worldUnder < 0 ||
                                                  (h != nullptr && h->neighbourMark != 0) || rule.outdoor;
        for (int32_t w = 0; w < 2; ++w) {
            const ObjectLight& light = o->lights[w];
            // The negated test drops zero, negative and NaN alike; renderSendLightBlock later
            // divides by this value.
            if (!(light.attenuation > 0.0f)) continue;
            const Vec3 p = sv::point(o->worldMatrix, light.position);
            const float dist = vec3Length(sv::sub(p, eye));
            const bool always = (light.detail & ALWAYS_BIT) != 0;
            const bool sphere = sceneTestSphereVisible(s, p, light.range);
            const bool near = dist < rule.limit && inZone;
            // The always bit exempts a first light from the sphere, distance and zone tests. A
            // second light has to pass all of them, bit or no bit.
            const bool take = w == 0 ? (sphere || always) && (near || always)
                                     : sphere && near && (!rule.reflection || o->nearView != 0);
            if (!take) continue;
            if (next >= LIGHT_SLOT_COUNT) {
                full = true;
                continue;
            }
            devSetLight(d, next, p, light.colour.x, light.colour.y, light.colour.z, light.attenuation, light.range);
            const bool spotMap = light.kind == MODE_SPOT_MAP || light.kind == -MODE_SPOT_MAP;
            CarriedLight c{};
            c.slot = next++;
            c.owner = light.lightsOwnObject == 0 ? j : objectStatusNoShadow(o) ? OWNER_DETACHED_MARKED : -1;
            // For a first light, a detail of 10 (8 + 2) means always taken and kind 2.
            c.kind = light.detail & 3;
            c.falloff = light.penumbra;
            c.shadow = dist < s->zfarShadowDistance ? light.castsShadow : 0;
            // The index is raised by one so that object 0 still has a sign: object 4 gives 5 for a
            // positive mode and -5 for a negative one.
            c.caster = light.kind == 0 ? (w == 0 ? 0 : -1) : light.kind < 1 ? -(j + 1) : j + 1;
            c.type = light.kind == 0 ? TYPE_POINT : spotMap ? TYPE_SPOT_MAP : TYPE_SPOT;
            c.radius = light.mapScale;
            c.parameter = light.mapTexture;
            c.object = o;
            out.push_back(c);
        }
    }
    if (full) devLog("dynamic lights: no free light slot past 1023; further lights not taken");
}

void sendConstants(SceneContext* s, const CarriedLight& l)
{
    effectsSendCarriedFalloff(s, l.falloff, l.caster != 0, l.type == TYPE_SPOT_MAP);
    if (l.type == TYPE_SPOT_MAP) effectsSendSpotMapRadius(s, l.radius);
}

// The sign flips the matrix row and sv::unit removes the object's scale: a row (0, 2, 0) with
// caster -5 gives (0, -1, 0).
Vec3 axisOf(const CarriedLight& l)
{
    const float* m = l.object->worldMatrix.m;
    const float sign = l.caster < 0 ? -1.0f : 1.0f;
    return sv::unit({sign * m[4], sign * m[5], sign * m[6]});
}

}  // namespace carried

void renderFrameDynamicLights(SceneContext* s, bool shadows)
{
    if (s == nullptr || s->device == nullptr || s->dynamicLightsOn == 0) return;
    RenderDevice& d = *s->device;
    const int32_t first = std::clamp(d.lightCounter, 0, LIGHT_SLOT_COUNT);
    for (int32_t j = 0; j < std::min(s->addedCount, SCENE_OBJECTS); ++j)
        if (MeshObject* o = s->addedObjects[j]; o != nullptr && s->objectFlagsA[j] == 1) o->nearView = o->zoneMark;

    // Runs markCameraZones while the rule is built, before collect reads the marks.
    carried::Rule rule{s->zfarDistance, false, true, markCameraZones(s)};
    std::vector<CarriedLight> lights;
    int32_t next = first;
    carried::collect(s, s, rule, s->objectFlagsA, lights, next);
    if (!s->isSecondary)
        for (ListNode<SecondaryScene*>* node = s->secondaryScenes.first; node != nullptr; node = node->next) {
            SecondaryScene* q = node->value;
            if (q == nullptr || q->scene == nullptr || q->lightsToggle == 0) continue;
            SceneContext* os = q->scene;
            os->cameraEye = s->cameraEye;
            os->cameraTarget = s->cameraTarget;
            secondarySceneApplyView(q);
            // The zone condition is off because markCameraZones marked only the world objects of
            // s. A null filter takes objects whatever their flag.
            carried::collect(s, os, {s->zfarDistance, false, false, false},
                             q->forceDynamicLights != 0 ? nullptr : os->objectFlagsA, lights, next);
        }
    if (lights.empty()) return;

    // Raised before any pass, since renderObjectLit puts the sun in the slot at lightCounter: with
    // a first slot of 5 and three lights, 5 to 7 are taken and the sun gets 8.
    d.lightCounter = next;
    s->passKind = 1;
    d.lightingEnabled = 1;
    const Vec3 keptMulti = multiVector;
    for (const CarriedLight& l : lights) {
        effectsUpdateMulti(s, l.slot);
        renderSelectLightColumn(s, LIGHT_COLUMN_BASIC, false);
        const Vec3 falloff{l.falloff, l.falloff, l.falloff};
        effectsBroadcastFalloff(s, &falloff);
        carried::sendConstants(s, l);
        s->currentLightSlot = l.slot;
        s->currentLightOwner = l.owner;
        s->currentLightKind = l.kind;
        s->currentLightType = l.type;
        renderRunScriptFunction(s->scriptPreShaderDynamic);
        const int32_t keptPrecision = s->shadowMapPrecision;
        s->shadowMapPrecision = l.kind;
        s->shadowOnlyObject = shadows ? l.owner : -1;
        drawLight(s, l, shadows);
        s->shadowMapPrecision = keptPrecision;
        renderRunScriptFunction(s->scriptAfterShaderDynamic);
    }
    multiVector = keptMulti;
    effectsBroadcastMultiRadius(s);
    s->passKind = 0;
    s->shadowOnlyObject = -1;
    d.lightingEnabled = 0;
    d.lightCounter = first;
}
