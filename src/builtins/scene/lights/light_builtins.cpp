// The light built-ins: the device light table, nearest lights, the per-object light lists, light
// volumes, the visible-light list, immediate point, spot and spot-map passes, the two dynamic lights of
// added objects, the daylight and ambient colours, and the draw-phase queries. Light numbers
// (0 .. 1023; a negative number reads the daylight where a row says so), light-list entries (0 .. 15),
// objects, visible-list entries and effect slots are checked: a number outside changes nothing,
// writes nothing and answers -1 (-1.0 for a float row).

#include "builtins/scene/effects/script_effects.h"
#include "builtins/scene/lights/light_shadow.h"
#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"
#include "builtins/scene/textures/image_slots.h"

#include "device/effects/effect_params.h"
#include "device/lights/device_lights.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "foundation/maths/mat4.h"
#include "mesh/bsp/bsp_list.h"
#include "mesh/mesh_record.h"
#include "player/startup/startup_meshes.h"
#include "render/drawing/draw_device.h"
#include "render/drawing/quad_textures.h"
#include "render/light_settings.h"
#include "render/lighting_level.h"
#include "render/passes/broadcasts.h"
#include "scene/frame/daylight.h"
#include "scene/frame/visibility.h"
#include "scene/lighting/light_assignment.h"
#include "scene/render_hooks.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <algorithm>
#include <cmath>
#include <iterator>

// Gives scripts access to the lights: the device's light table, the lists stored on objects, the
// two lights an added object carries, and the daylight and ambient colours of a scene. Most
// setters write straight into the device table, the object or the scene, and later passes pick the
// values up. The immediate draws collect their arguments in an ImmediateLight and go through
// immediateLightPass, which borrows the table slot at the light counter. This variable holds the
// counter as lightBuiltinsRunStartReset found it, and -1 until that has run.
int32_t lightCountAtRunStart = -1;

// Tests the range alone; it does not tell whether the slot holds an enabled light.
bool lightNumber(int32_t nl) { return nl >= 0 && nl < LIGHT_SLOT_COUNT; }

// Multiplies the point as a row vector, with the translation in elements 12 to 14 and no division
// by w. With an identity rotation and translation (10, 0, 0), the point (1, 2, 3) becomes (11, 2,
// 3).
Vec3 pointTimes(const Vec3& p, const Mat4& m) {
    return {p.x * m.m[0] + p.y * m.m[4] + p.z * m.m[8] + m.m[12], p.x * m.m[1] + p.y * m.m[5] + p.z * m.m[9] + m.m[13],
            p.x * m.m[2] + p.y * m.m[6] + p.z * m.m[10] + m.m[14]};
}

// Returns the object's own matrix, so the reference follows later changes and lasts as long as the
// object.
const Mat4& objectPlacementMatrix(MeshObject* o) {
    // In mode 512 the stored matrix is taken as it stands. In other modes it is rebuilt from
    // rotation and position and stored, so a mere query also refreshes the object's worldMatrix.
    if (o->transformMode != 512) {
        Mat4 m;
        mat4InitIdentity(m);
        // Rotation comes before translation, so the position is not itself rotated.
        mat4RotateEulerVecDeg(m, o->rotation);
        mat4AddTranslationVec(m, o->position);
        o->worldMatrix = m;
    }
    return o->worldMatrix;
}

// True when the light may be left out. A camera nearer than the range keeps the light whatever the
// view direction.
bool lightCulled(SceneContext* scene, const Vec3& p, float range) {
    const Vec3 e = scene->cameraEye;
    const float dx = e.x - p.x, dy = e.y - p.y, dz = e.z - p.z;
    // The sphere tested has half the range: for range 40 and a camera 50 away, a sphere of radius
    // 20 around the light must be out of view for it to be culled.
    return std::sqrt(dx * dx + dy * dy + dz * dz) >= range && !sceneTestSphereVisible(scene, p, range * 0.5f);
}

namespace {

using Args = ScriptVariable*;

// Points into the live device table, so a write through it changes the light without another call.
// Null for a number out of range.
LightSlot* slotAt(int32_t nl) { return lightNumber(nl) ? &drawDevice().lights[nl] : nullptr; }

Vec3 colourOf(const LightSlot& s) { return {s.colour[0], s.colour[1], s.colour[2]}; }

// --- the light table

int32_t YUB_MSABI setLight(Args a, int32_t*, const char*) {
    Vec3 p, c;
    // The number and both vectors are checked before the device is touched, so a refused call
    // leaves the light as it was.
    if (!lightNumber(a[0].intValue) || !argVec3(a[1], p) || !argVec3(a[2], c)) return -1;
    RenderDevice& d = drawDevice();
    // The attenuation loses its fraction here, 2.9 becoming 2, and the range is set to 100. A
    // script that wants another range has to call setLightRange after setLight, not before.
    devSetLight(d, a[0].intValue, p, c.x, c.y, c.z, std::trunc(a[3].floatValue), 100.0f);
    devLightEnable(d, a[0].intValue);
    return 0;
}

int32_t YUB_MSABI setLightAttenuation(Args a, int32_t*, const char*) {
    LightSlot* s = slotAt(a[0].intValue);
    if (s == nullptr) return -1;
    // Stored with its fraction, unlike the attenuation given to setLight.
    s->attenuation = a[1].floatValue;
    return 0;
}

int32_t YUB_MSABI setLightColor(Args a, int32_t*, const char*) {
    LightSlot* s = slotAt(a[0].intValue);
    Vec3 c;
    // The vector is read before the first component is written, so a bad argument cannot leave a
    // half-changed colour.
    if (s == nullptr || !argVec3(a[1], c)) return -1;
    s->colour[0] = c.x;
    s->colour[1] = c.y;
    s->colour[2] = c.z;
    return 0;
}

int32_t YUB_MSABI setLightPosition(Args a, int32_t*, const char*) {
    LightSlot* s = slotAt(a[0].intValue);
    Vec3 p;
    if (s == nullptr || !argVec3(a[1], p)) return -1;
    s->position = p;
    return 0;
}

// Overrides the 100 that setLight puts in; calling setLight again brings 100 back.
int32_t YUB_MSABI setLightRange(Args a, int32_t*, const char*) {
    LightSlot* s = slotAt(a[0].intValue);
    if (s == nullptr) return -1;
    s->range = a[1].floatValue;
    return 0;
}

// One body for both float rows, with Range choosing the field.
template <bool Range>
float YUB_MSABI getLightValue(Args a, int32_t*, const char*) {
    const LightSlot* s = slotAt(a[0].intValue);
    if (s == nullptr) return -1.0f;
    return Range ? s->range : s->attenuation;
}

// A negative number reads the daylight (colour, or its vector for the position).
template <bool Position>
int32_t YUB_MSABI getLightVector(Args a, int32_t*, const char*) {
    const int32_t nl = a[0].intValue;
    // Only the upper bound is refused here, because a negative number is a valid request for the
    // daylight.
    if (nl >= LIGHT_SLOT_COUNT) return -1;
    Vec3 v;
    if (nl < 0) {
        const SceneContext* s = currentScene;
        // The daylight has no position, so its direction vector is given in that place.
        v = Position ? s->sunDirection : Vec3{s->dayLightColour[0], s->dayLightColour[1], s->dayLightColour[2]};
    } else {
        const LightSlot& slot = drawDevice().lights[nl];
        v = Position ? slot.position : colourOf(slot);
    }
    // Also -1 when the script's argument cannot receive a vector.
    return setArgVec3(a[1], v) ? 0 : -1;
}

// The count from the start of the run, not the present one: lights added since then do not show.
int32_t YUB_MSABI getNumberLights(Args, int32_t*, const char*) { return lightCountAtRunStart; }

int32_t YUB_MSABI getLightCloser(Args a, int32_t*, const char*) {
    Vec3 v;
    if (!argVec3(a[0], v)) return -1;
    return devNearestLights(drawDevice(), v);
}

int32_t YUB_MSABI getSecondLightCloser(Args a, int32_t*, const char*) {
    Vec3 v;
    if (!argVec3(a[0], v)) return -1;
    const RenderDevice& d = drawDevice();
    // The nearest light is found first and handed to the second search together with the same
    // point.
    return devSecondNearestLight(d, devNearestLights(d, v), v);
}

// Bound for the per-object light lists read by getLightWorld and getLightAdded.
bool listEntry(int32_t nl) { return nl >= 0 && nl < 16; }

int32_t YUB_MSABI getLightWorld(Args a, int32_t*, const char*) {
    const MeshObject* o = worldAt(currentScene, a[0].intValue);
    if (o == nullptr || !listEntry(a[1].intValue)) return -1;
    // The entry is returned as stored, without checking that it names a light.
    return o->zoneLights[a[1].intValue];
}

// An added object is answered from the list of the world object it stands over, found through
// worldUnder.
int32_t YUB_MSABI getLightAdded(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    const MeshObject* o = addedAt(s, a[0].intValue);
    if (o == nullptr || !listEntry(a[1].intValue)) return -1;
    const MeshObject* holder = worldAt(s, o->worldUnder);
    // A separate answer for an object with no world object under it, so scripts can tell this from
    // the -1 of bad arguments.
    if (holder == nullptr) return -666;
    return holder->zoneLights[a[1].intValue];
}

int32_t YUB_MSABI getBSPLight(Args a, int32_t*, const char*) {
    const int32_t nl = a[0].intValue;
    Vec3 p;
    // The number must lie below both the current light counter and the size of the occluder array,
    // since either may be the smaller.
    if (nl < 0 || nl >= drawDevice().lightCounter || nl >= SCENE_LIGHT_OCCLUDERS || !argVec3(a[1], p)) return -1;
    BspList* list = currentScene->lightOccluders[nl];
    // A light without an occluder list answers 0, the same as a point outside the list.
    return list != nullptr && bspListContainsPoint(list, p) ? 1 : 0;
}

// As getBSPLight, but with the scene's single list for the sun, so no light number is needed.
int32_t YUB_MSABI getBSPDayLight(Args a, int32_t*, const char*) {
    Vec3 p;
    if (!argVec3(a[0], p)) return -1;
    BspList* list = currentScene->sunOccluders;
    return list != nullptr && bspListContainsPoint(list, p) ? 1 : 0;
}

int32_t YUB_MSABI getLightExterior(Args a, int32_t*, const char*) {
    const SceneContext* s = currentScene;
    const Vec3 t = s->cameraTarget, d = s->sunDirection;
    // Steps back from the camera target against the sun direction. With target (0, 0, 0),
    // direction (0, -1, 0) and distance 1000 the result is (0, 1000, 0).
    const Vec3 light{t.x - daylightDistance * d.x, t.y - daylightDistance * d.y, t.z - daylightDistance * d.z};
    return setArgVec3(a[0], light) ? 0 : -1;
}

// Collects the list again and returns its new length; visibleLightsGetNb returns the length
// without collecting.
int32_t YUB_MSABI visibleLightsCalculate(Args, int32_t*, const char*) {
    sceneCollectVisibleLights(currentScene);
    return currentScene->visibleLightCount;
}

int32_t YUB_MSABI visibleLightsGetNb(Args, int32_t*, const char*) { return currentScene->visibleLightCount; }

int32_t YUB_MSABI visibleLightsGetIndex(Args a, int32_t*, const char*) {
    const SceneContext* s = currentScene;
    const int32_t n = a[0].intValue;
    // The count is the limit, not the array size, so entries left from an earlier collection are
    // refused.
    if (n < 0 || n >= s->visibleLightCount) return -1;
    return s->visibleLightIndices[n];
}

// Dropping the count to 0 is enough: visibleLightsGetIndex then refuses each index until the next
// collection.
int32_t YUB_MSABI visibleLightsReset(Args, int32_t*, const char*) {
    currentScene->visibleLightCount = 0;
    return 0;
}

int32_t YUB_MSABI lightDrawThresold(Args a, int32_t*, const char*) {
    currentScene->lightDrawThreshold = a[0].floatValue;
    return 0;
}

// --- immediate light passes

using Pass = ImmediateLightPass;

}  // namespace

// Draws one light that is not part of the scene's table. The light is written into the slot at the
// light counter, the scene's effects are updated for that slot, and the hook for the kind of pass
// draws it. Returns 0 in all cases, including those where nothing is drawn.
int32_t immediateLightPass(SceneContext* s, ImmediateLightPass kind, const ImmediateLight& l) {
    const Vec3 &p = l.position, &c = l.colour, &dir = l.direction;
    const float att = l.attenuation, range = l.range;
    const int32_t texture = l.texture;
    const bool shadows = l.shadows;
    RenderDevice& d = drawDevice();
    // The first slot after the counted lights serves as scratch space. With 12 lights counted,
    // slots 0 to 11 keep their contents and slot 12 is overwritten.
    const int32_t n = d.lightCounter;
    // When the table is full there is no slot to borrow, and the light is not drawn.
    if (n < 0 || n >= LIGHT_SLOT_COUNT) return 0;
    // Outside high-quality mode the plain display draws the frame and the objects' buffers are its
    // plain ones (colour and texture, no normals): the lit effects have nothing to draw them with.
    if (s == nullptr || s->highQualityMode != 1) return 0;
    // The slot has to be filled before the effects are updated for light n, and the effects before
    // the pass draws.
    devSetLight(d, n, p, c.x, c.y, c.z, att, range);
    effectsUpdateMulti(s, n);
    effectsPrepareLightPass(s);
    // Only the spot map kind is given its range as a radius, and before the hook runs.
    if (kind == Pass::SpotMap) effectsBroadcastSpotRadius(s, range);
    switch (kind) {
    case Pass::Point:
        // A hook that is not installed means no drawing, not an error; the same holds for the
        // other two kinds.
        if (sceneRenderHooks.renderPointLightPass) sceneRenderHooks.renderPointLightPass(s, n, shadows ? 1 : 0);
        break;
    case Pass::Spot:
        if (lightPassHooks.renderSpotLightPass) lightPassHooks.renderSpotLightPass(s, n, dir, shadows);
        break;
    case Pass::SpotMap:
        if (lightPassHooks.renderSpotMapPass)
            lightPassHooks.renderSpotMapPass(s, n, dir, shadows, mapSecondaryTextureId(texture));
        break;
    }
    // The counter goes back to the value read at the start, so the borrowed slot does not count as
    // a light and the next immediate draw uses it again.
    d.lightCounter = n;
    return 0;
}

namespace {

// (position, colour, att, [range], [dir], [texture], shadows).
template <Pass Kind, bool WithRange>
int32_t YUB_MSABI drawLightRow(Args a, int32_t*, const char*) {
    ImmediateLight l;
    if (!argVec3(a[0], l.position) || !argVec3(a[1], l.colour)) return -1;
    l.attenuation = a[2].floatValue;
    // Index of the next optional argument. For a spot map with range the order is range 3,
    // direction 4, texture 5, shadows 6; without range each of the last three moves down by one. A
    // point light without range has shadows at 3.
    int32_t k = 3;
    // When the row has no range, the light keeps the value an ImmediateLight starts with.
    if (WithRange) l.range = a[k++].floatValue;
    // The index advances for spot kinds only, since a point light has no direction among its
    // arguments.
    if (Kind != Pass::Point && !argVec3(a[k++], l.direction)) return -1;
    if (Kind == Pass::SpotMap) l.texture = a[k++].intValue;
    l.shadows = a[k].intValue != 0;
    return immediateLightPass(currentScene, Kind, l);
}

// --- dynamic lights of added objects

ObjectLight* objectLight(int32_t n, int32_t which) {
    // Null when there is no such added object. The callers pass 0 or 1, the object's first or
    // second light.
    MeshObject* o = addedAt(currentScene, n);
    return o != nullptr ? &o->lights[which] : nullptr;
}

// Which is 0 for the first light and 1 for the second. The range field is not written here.
template <int Which>
int32_t YUB_MSABI setDynamicLight(Args a, int32_t*, const char*) {
    ObjectLight* l = objectLight(a[0].intValue, Which);
    Vec3 p, c;
    if (l == nullptr || !argVec3(a[1], p) || !argVec3(a[2], c)) return -1;
    // Kept relative to the object: getDynamicLightWorldPosition applies the object's placement to
    // it.
    l->position = p;
    l->colour.x = c.x;
    l->colour.y = c.y;
    l->colour.z = c.z;
    l->attenuation = a[3].floatValue;
    return 0;
}

// Returns the values as set, so the position is relative to the object and not in the world.
template <int Which, bool Colour>
int32_t YUB_MSABI getDynamicLightVector(Args a, int32_t*, const char*) {
    const ObjectLight* l = objectLight(a[0].intValue, Which);
    if (l == nullptr) return -1;
    return setArgVec3(a[1], Colour ? Vec3{l->colour.x, l->colour.y, l->colour.z} : l->position) ? 0 : -1;
}

template <int Which>
float YUB_MSABI getDynamicLightAttenuation(Args a, int32_t*, const char*) {
    const ObjectLight* l = objectLight(a[0].intValue, Which);
    // An object that does not exist answers -1.0.
    return l != nullptr ? l->attenuation : -1.0f;
}

template <int Which>
int32_t YUB_MSABI getDynamicLightWorldPosition(Args a, int32_t*, const char*) {
    MeshObject* o = addedAt(currentScene, a[0].intValue);
    if (o == nullptr) return -1;
    // The placement is brought up to date first, so the answer fits the object's present position
    // and rotation even before the next draw.
    return setArgVec3(a[1], pointTimes(o->lights[Which].position, objectPlacementMatrix(o))) ? 0 : -1;
}

int32_t YUB_MSABI isDynamicLight(Args a, int32_t*, const char*) {
    const ObjectLight* l = objectLight(a[0].intValue, 0);
    if (l == nullptr) return -1;
    // Values from -2 to 0 count as no light. An attenuation of 5 or of -3 answers 1; 0, -1 and -2
    // answer 0.
    return l->attenuation > 0.0f || l->attenuation < -2.0f ? 1 : 0;
}

int32_t YUB_MSABI isSecondDynamicLight(Args a, int32_t*, const char*) {
    const ObjectLight* l = objectLight(a[0].intValue, 1);
    if (l == nullptr) return -1;
    // The second light has no negative form: -3 answers 0 here, while it counts as a light for
    // isDynamicLight.
    return l->attenuation > 0.0f ? 1 : 0;
}

// Light (w 0), Color, Attenuation = 1 / att and Range = (r, 0.7 r, 1 / (r - 0.7 r)) under the names.
int32_t dynamicLightParams(int32_t ns, const char* const names[4], const Vec3& p, const Vec3& c, float att,
                           float range) {
    EffectBuffer* e = scriptEffectAt(currentScene, ns);
    if (e == nullptr) return -1;
    devBufferSetVector(*e, names[0], p);
    devBufferSetVector(*e, names[1], c);
    // The reciprocal is sent, so the effect can multiply: an attenuation of 4 arrives as 0.25.
    devBufferSetFloat(*e, names[2], 1.0f / att);
    const float inner = 0.7f * range;
    // Outer radius, inner radius and the reciprocal of the band between them. For range 10 that is
    // 10, 7 and 1/3, which lets a fade be worked out without a division.
    devBufferSetVector(*e, names[3], Vec3{range, inner, 1.0f / (range - inner)});
    return 0;
}

int32_t YUB_MSABI setDynamicLightParams(Args a, int32_t*, const char*) {
    static const char* const NAMES[4] = {"Light", "Color", "Attenuation", "Range"};
    Vec3 p, c;
    // The vectors are read first, and the effect slot is checked in dynamicLightParams before
    // anything is sent.
    if (!argVec3(a[1], p) || !argVec3(a[2], c)) return -1;
    return dynamicLightParams(a[0].intValue, NAMES, p, c, a[3].floatValue, a[4].floatValue);
}

int32_t YUB_MSABI setDynamicLightParamsNames(Args a, int32_t*, const char*) {
    // Names and values alternate after the slot number: names at 1, 3, 5 and 7, their values at 2,
    // 4, 6 and 8.
    const char* names[4] = {scriptTextOf(a[1]), scriptTextOf(a[3]), scriptTextOf(a[5]), scriptTextOf(a[7])};
    Vec3 p, c;
    for (const char* n : names)
        if (n == nullptr) return -1;
    if (!argVec3(a[2], p) || !argVec3(a[4], c)) return -1;
    return dynamicLightParams(a[0].intValue, names, p, c, a[6].floatValue, a[8].floatValue);
}

int32_t YUB_MSABI setFallOffDynamicLight(Args a, int32_t*, const char*) {
    effectsSetSoftFalloff(currentScene, a[0].floatValue);
    return 0;
}

int32_t YUB_MSABI setFullDrawDynamicLight(Args a, int32_t*, const char*) {
    // Turning full drawing on means turning the zones off, hence the stored flag.
    currentScene->zonesOff = a[0].intValue != 0 ? 1 : 0;
    return 0;
}

int32_t YUB_MSABI setNiterRecursDynamicLight(Args a, int32_t*, const char*) {
    // Stored unchecked; each run starts again from 2.
    currentScene->zoneDepth = a[0].intValue;
    return 0;
}

int32_t YUB_MSABI setVarsLights(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    // Exactly 1 turns the override on. Other values turn it off and leave the stored x and z as
    // they are.
    if (a[0].intValue == 1) {
        s->multiOverride = 1;
        s->multiOverrideX = a[1].floatValue;
        s->multiOverrideZ = a[2].floatValue;
    } else {
        s->multiOverride = 0;
    }
    return 0;
}

// Marks the added objects a visible dynamic light nearer than the shadow distance reaches.
int32_t YUB_MSABI disableUnlightedAddedVisible(Args, int32_t*, const char*) {
    SceneContext* s = currentScene;
    // Marks of an earlier call are cleared first, also beyond the present number of objects.
    std::fill(std::begin(s->lightTouchMarks), std::end(s->lightTouchMarks), uint8_t(0));
    // The count is limited to the array size because it bounds both loops.
    const int32_t count = s->addedCount < SCENE_OBJECTS ? s->addedCount : SCENE_OBJECTS;
    for (int32_t i = 0; i < count; ++i) {
        MeshObject* o = s->addedObjects[i];
        // Empty places are skipped, and so are objects whose first light has no positive
        // attenuation. The second light plays no part here.
        if (o == nullptr || o->lights[0].attenuation <= 0.0f) continue;
        const float range = o->lights[0].range;
        // Uses the matrix as last stored and does not rebuild it, unlike
        // getDynamicLightWorldPosition.
        const Vec3 p = pointTimes(o->lights[0].position, o->worldMatrix);
        const Vec3 e = s->cameraEye;
        const float toEye = std::sqrt((p.x - e.x) * (p.x - e.x) + (p.y - e.y) * (p.y - e.y) + (p.z - e.z) * (p.z - e.z));
        // The cheaper rejections come before the inner loop, which runs over all objects again for
        // each light that is left.
        if (!sceneTestSphereVisible(s, p, range) || toEye >= s->zfarShadowDistance) continue;
        for (int32_t j = 0; j < count; ++j) {
            const MeshObject* other = s->addedObjects[j];
            if (other == nullptr) continue;
            const Vec3 q = other->position;
            const float d = std::sqrt((q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y) + (q.z - p.z) * (q.z - p.z));
            // Two spheres overlap when the distance is less than the sum of the radii: with radius
            // 2 and range 10, an object 11 away is reached and one 12 away is not.
            if (d < other->boundingRadius + range) {
                s->lightTouchMarks[i] = 1;
                break;
            }
        }
    }
    return 0;
}

// --- daylight and ambient

template <bool Colour>
int32_t YUB_MSABI setDayLightVector(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    Vec3 v;
    // Here a missing scene is tested as well as the argument.
    if (s == nullptr || !argVec3(a[0], v)) return -1;
    if (Colour) {
        s->dayLightColour[0] = v.x;
        s->dayLightColour[1] = v.y;
        s->dayLightColour[2] = v.z;
    } else {
        // Stored as given, without bringing it to unit length; getLightExterior multiplies it by
        // the distance, so its length matters there.
        s->sunDirection = v;
    }
    return 0;
}

template <bool Colour>
int32_t YUB_MSABI getDayLightVector(Args a, int32_t*, const char*) {
    const SceneContext* s = currentScene;
    if (s == nullptr) return -1;
    const Vec3 v = Colour ? Vec3{s->dayLightColour[0], s->dayLightColour[1], s->dayLightColour[2]} : s->sunDirection;
    return setArgVec3(a[0], v) ? 0 : -1;
}

int32_t YUB_MSABI setDayLightScale(Args a, int32_t*, const char*) {
    currentScene->dayLightScale = a[0].floatValue;
    return 0;
}

int32_t YUB_MSABI setDayLightSpot(Args a, int32_t*, const char*) {
    // Anything other than 1 switches it off.
    currentScene->dayLightSpot = a[0].intValue == 1 ? 1 : 0;
    return 0;
}

int32_t YUB_MSABI setDaylightDistance(Args a, int32_t*, const char*) {
    // Process-wide, so it holds for all scenes; getLightExterior uses it as the distance from the
    // camera target.
    daylightDistance = a[0].floatValue;
    return 0;
}

float YUB_MSABI getDaylightDistance(Args, int32_t*, const char*) { return daylightDistance; }

int32_t YUB_MSABI setDaylightMinDistance(Args a, int32_t*, const char*) {
    daylightMinDistance = a[0].floatValue;
    return 0;
}

// Picks one of two switches of the current scene and writes it through the conditional expression.
// As elsewhere, exactly 1 means on.
template <bool Daylight>
int32_t YUB_MSABI renderDrawPassSwitch(Args a, int32_t*, const char*) {
    (Daylight ? currentScene->dayLightEnabled : currentScene->lightPassEnabled) = a[0].intValue == 1 ? 1 : 0;
    return 0;
}

int32_t YUB_MSABI renderDrawDayLightToScreen(Args, int32_t*, const char*) {
    // The state is set before the scene draws the daylight, and it is not put back afterwards.
    devSetState(drawDevice(), 4, 5);
    sceneDrawDaylight(currentScene);
    return 0;
}

int32_t YUB_MSABI renderDrawDayLightVector(Args a, int32_t*, const char*) {
    Vec3 p;
    // The argument is checked before the state is changed, so a refused call leaves the device
    // alone.
    if (!argVec3(a[0], p)) return -1;
    devSetState(drawDevice(), 4, 5);
    sceneDrawDaylightVector(currentScene, &p);
    return 0;
}

void setColour(float* out, const Vec3& v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

// Second: the colour the passes of the scene's own lights use. Main: the main scene whichever is
// current.
template <bool Second, bool Main>
int32_t YUB_MSABI setAmbient(Args a, int32_t*, const char*) {
    Vec3 v;
    if (!argVec3(a[0], v)) return -1;
    // Main lets a script that runs while another scene is current still reach the main scene's
    // colours.
    SceneContext* s = Main ? &mainScene : currentScene;
    setColour(Second ? s->sceneColour2 : s->sceneColour, v);
    return 0;
}

// Reads from the current scene, so a colour set by a primary row shows up here only while the main
// scene is the current one.
template <bool Second>
int32_t YUB_MSABI getAmbient(Args a, int32_t*, const char*) {
    const float* c = Second ? currentScene->sceneColour2 : currentScene->sceneColour;
    return setArgVec3(a[0], Vec3{c[0], c[1], c[2]}) ? 0 : -1;
}

int32_t YUB_MSABI setDayNight(Args a, int32_t*, const char*) {
    // Both values travel in one vector parameter of the dome's effect, with the third component 0.
    devBufferSetVector(environmentDomeBuffer, "KOEF", Vec3{a[0].floatValue, a[1].floatValue, 0.0f});
    return 0;
}

int32_t YUB_MSABI drawRenderSetLight(Args a, int32_t*, const char*) {
    EffectBuffer* e = scriptEffectAt(currentScene, a[0].intValue);
    const char* name = scriptTextOf(a[1]);
    if (e == nullptr || name == nullptr) return -1;
    // Sends the scene's shadow origin under a parameter name that the script chooses.
    devBufferSetVector(*e, name, currentScene->shadowOrigin);
    return 0;
}

// --- draw phase

template <int32_t Phase>
int32_t YUB_MSABI isWhileDrawing(Args, int32_t*, const char*) {
    // Each row compares the one phase variable with its own number, so at most one of the eight
    // queries answers 1 at a time.
    return drawingPhase == Phase ? 1 : 0;
}

// Template arguments tell apart the rows that share a body, for example first or second light and
// colour or position. The order of arguments in each prototype must match the indices its handler
// reads.
const BuiltinIntRow lightIntRows[] = {
    {"int setLight(int nl,vector position,vector color,float att)", setLight},
    {"int setLightAttenuation(int nl,float att)", setLightAttenuation},
    {"int setLightColor(int nl,vector color)", setLightColor},
    {"int setLightPosition(int nl,vector position)", setLightPosition},
    {"int setLightRange(int nl,float range)", setLightRange},
    {"int getLightColor(int nl,vector color)", getLightVector<false>},
    {"int getLightPosition(int nl,vector position)", getLightVector<true>},
    {"int getNumberLights()", getNumberLights},
    {"int getLightCloser(vector v)", getLightCloser},
    {"int getSecondLightCloser(vector v)", getSecondLightCloser},
    {"int getLightWorld(int wld,int nl)", getLightWorld},
    {"int getLightAdded(int add,int nl)", getLightAdded},
    {"int getBSPLight(int nl,vector position)", getBSPLight},
    {"int getBSPDayLight(vector position)", getBSPDayLight},
    {"int getLightExterior(vector light)", getLightExterior},
    {"int visibleLightsCalculate()", visibleLightsCalculate},
    {"int visibleLightsGetNb()", visibleLightsGetNb},
    {"int visibleLightsGetIndex(int n)", visibleLightsGetIndex},
    {"int visibleLightsReset()", visibleLightsReset},
    {"int lightDrawThresold(float koef)", lightDrawThresold},
    {"int drawLight(vector position,vector color,float att,int shadows)", drawLightRow<Pass::Point, false>},
    {"int drawLightWithRange(vector position,vector color,float att,float range,int shadows)",
     drawLightRow<Pass::Point, true>},
    {"int drawSpotLight(vector pos,vector color,float att,vector dir,int shd)", drawLightRow<Pass::Spot, false>},
    {"int drawSpotLightWithRange(vector pos,vector color,float att,float range,vector dir,int shd)",
     drawLightRow<Pass::Spot, true>},
    {"int drawSpotMap(vector pos,vector color,float att,vector dir,int nt,int shd)", drawLightRow<Pass::SpotMap, false>},
    {"int drawSpotMapWithRange(vector pos,vector color,float att,float range,vector dir,int nt,int shd)",
     drawLightRow<Pass::SpotMap, true>},
    {"int setDynamicLight(int n,vector pos,vector color,float att)", setDynamicLight<0>},
    {"int setSecondDynamicLight(int n,vector pos,vector color,float att)", setDynamicLight<1>},
    {"int getDynamicLightPosition(int n,vector v)", getDynamicLightVector<0, false>},
    {"int getSecondDynamicLightPosition(int n,vector v)", getDynamicLightVector<1, false>},
    {"int getDynamicLightColor(int n,vector v)", getDynamicLightVector<0, true>},
    {"int getSecondDynamicLightColor(int n,vector v)", getDynamicLightVector<1, true>},
    {"int getDynamicLightWorldPosition(int n,vector v)", getDynamicLightWorldPosition<0>},
    {"int getSecondDynamicLightWorldPosition(int n,vector v)", getDynamicLightWorldPosition<1>},
    {"int isDynamicLight(int n)", isDynamicLight},
    {"int isSecondDynamicLight(int n)", isSecondDynamicLight},
    {"int setDynamicLightParams(int ns,vector pos,vector color,float attenuation,float range)", setDynamicLightParams},
    {"int setDynamicLightParamsNames(int ns,char * _slight,vector pos,char * _scol,vector color,char * _satt,float "
     "att,char * _srange,float range)",
     setDynamicLightParamsNames},
    {"int setFallOffDynamicLight(float fall)", setFallOffDynamicLight},
    {"int setFullDrawDynamicLight(int onoff)", setFullDrawDynamicLight},
    {"int setNiterRecursDynamicLight(int N)", setNiterRecursDynamicLight},
    {"int setVarsLights(int onoff,float x,float z)", setVarsLights},
    {"int disableUnlightedAddedVisible()", disableUnlightedAddedVisible},
    {"int setDayLightColor(vector color)", setDayLightVector<true>},
    {"int getDayLightColor(vector color)", getDayLightVector<true>},
    {"int setDayLightVector(vector vect)", setDayLightVector<false>},
    {"int getDayLightVector(vector vect)", getDayLightVector<false>},
    {"int setDayLightScale(float scale)", setDayLightScale},
    {"int setDayLightSpot(int onoff)", setDayLightSpot},
    {"int setDaylightDistance(float d)", setDaylightDistance},
    {"int setDaylightMinDistance(float d)", setDaylightMinDistance},
    {"int renderDrawDaylight(int toggle)", renderDrawPassSwitch<true>},
    {"int renderDrawLights(int toggle)", renderDrawPassSwitch<false>},
    {"int renderDrawDayLightToScreen()", renderDrawDayLightToScreen},
    {"int renderDrawDayLightVector(vector pos)", renderDrawDayLightVector},
    {"int setAmbient(vector ambient)", setAmbient<false, false>},
    {"int getAmbient(vector ambient)", getAmbient<false>},
    {"int setAmbientSecond(vector ambient)", setAmbient<true, false>},
    {"int getAmbientSecond(vector ambient)", getAmbient<true>},
    {"int setPrimaryAmbient(vector ambient)", setAmbient<false, true>},
    {"int setPrimaryAmbientSecond(vector ambient)", setAmbient<true, true>},
    {"int setDayNight(float night,float red)", setDayNight},
    {"int drawRenderSetLight(int ns,char * str)", drawRenderSetLight},
    {"int isWhileDrawingAmbient()", isWhileDrawing<0>},
    {"int isWhileDrawingLight()", isWhileDrawing<1>},
    {"int isWhileDrawingLightSecondary()", isWhileDrawing<2>},
    {"int isWhileDrawingDynamicLight()", isWhileDrawing<-1>},
    {"int isWhileDrawingDynamicLightSecondary()", isWhileDrawing<3>},
    {"int isWhileDrawingSpot()", isWhileDrawing<-2>},
    {"int isWhileDrawingSpotMap()", isWhileDrawing<-3>},
    {"int isWhileDrawingDayLight()", isWhileDrawing<-666>},
};

// Rows whose answer is a float; the ones that can fail use -1.0 for it.
const BuiltinFloatRow lightFloatRows[] = {
    {"float getLightAttenuation(int nl)", getLightValue<false>},
    {"float getLightRange(int nl)", getLightValue<true>},
    {"float getDynamicLightAttenuation(int n)", getDynamicLightAttenuation<0>},
    {"float getSecondDynamicLightAttenuation(int n)", getDynamicLightAttenuation<1>},
    {"float getDaylightDistance()", getDaylightDistance},
};

}  // namespace

// Both tables are static, so the returned pointers stay valid.
BuiltinRowList lightBuiltinRows() {
    return {lightIntRows, int32_t(std::size(lightIntRows)), lightFloatRows, int32_t(std::size(lightFloatRows))};
}

// Brings back the starting values that scripts of an earlier run may have changed. It needs the
// current scene and the dome buffer in place, as it writes to both.
void lightBuiltinsRunStartReset() {
    // Taken before the run adds lights of its own; getNumberLights returns this value for the
    // whole run.
    lightCountAtRunStart = drawDevice().lightCounter;
    SceneContext* s = currentScene;
    s->multiOverride = 0;
    s->zonesOff = 0;
    s->zoneDepth = 2;
    s->visibleLightCount = 0;
    // Undoes what setDayNight left in the dome's effect.
    devBufferSetVector(environmentDomeBuffer, "KOEF", Vec3{0.0f, 0.0f, 0.0f});
}
