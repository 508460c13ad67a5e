/*
 * Draws what casts a shadow, seen from a light, into shadow maps, and marks the surfaces receiving
 * those shadows in the stencil. Each map function picks a surface, sets the light's view,
 * projection and effect constants, and then lets Render walk the casters; a result of 1 means
 * something was drawn and lets world geometry be added. Dirty flags carry over from one call to
 * the next to tell whether a map holds anything. The shadow pass's renders also leave
 * neighbourMark on world objects, which the stencil marks read, so the maps must come first.
 */
#include "render/passes/shadows/light_shadow_maps.h"

#include <algorithm>

#include "device/buffers/effect_buffer.h"
#include "device/draw/object_draw.h"
#include "device/draw/quad_batches.h"
#include "device/effects/effect_params.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "device/view_matrices.h"
#include "mesh/mesh_record.h"
#include "render/passes/broadcasts.h"
#include "render/passes/clone_passes.h"
#include "render/passes/lights/lit_draw.h"
#include "render/passes/shadows/shadow_map_draws.h"
#include "render/passes/shadows/shadow_pass_support.h"
#include "scene/builtin_effects.h"
#include "scene/frame/frame_setup.h"
#include "scene/frame/visibility.h"
#include "scene/lighting/light_assignment.h"
#include "scene/objects/location_queries.h"
#include "scene/render_hooks.h"
#include "scene/scene_context.h"
#include "scene/secondary/secondary_scene.h"
#include "scene/vec_ops.h"

using namespace shadowpass;

namespace {

// Names the map function being served and so selects the caster rules. PointFace and Spot limit
// reach to a fraction of the light's range and honour shadowOnlyObject; ShadowFace and Directional
// use the whole range and maintain neighbourMark.
enum class Member { PointFace, ShadowFace, Directional, Spot };

constexpr const char* FACE_SAMPLERS[4] = {"Shd1", "Shd2", "Shd3", "Shd4"};

// Class A, B, C: the target codes of map 0 of surfaces 9-12, 13-16 and 17-20.
constexpr int32_t CLASS_CODES[3] = {50047, 50051, 50055};

// Runs the opposite way to the details value: precision 0 gives index 0, class A, and anything but
// 0 or 1 gives class C. It never yields -1, so these renders do not keep the previous surfaces.
int32_t classOfPrecision(int32_t precision) { return precision == 0 ? 0 : precision == 1 ? 1 : 2; }
// The details value of the shadow pass: 0 C, 1 B, 2 A; -1 keeps the previous surfaces.
int32_t classOfDetails(int32_t details) { return details == 0 ? 2 : details == 1 ? 1 : details == 2 ? 0 : -1; }

bool lightMapsSlot(int32_t light) { return light >= 0 && light < LIGHT_SLOT_COUNT; }

// Steps back from the camera target against the sun's direction, so the origin moves with the
// camera. With the target at (0, 0, 0), direction (0, -1, 0) and a distance of 100 it is (0, 100,
// 0).
Vec3 sunOrigin(const SceneContext* s) { return sv::sub(s->cameraTarget, sv::scale(s->sunDirection, daylightDistance)); }

// Where distances to the light are measured from: the sun's map origin, or the device slot.
Vec3 lightMapsPosition(const SceneContext* s, int32_t light)
{
    if (light == LIGHT_SUN) return sunOrigin(s);
    // The slot check guards the array index; a light that is neither the sun nor a valid slot is
    // taken to be at the world origin, with range 0.
    return lightMapsSlot(light) ? s->device->lights[light].position : Vec3{};
}

float slotRange(const SceneContext* s, int32_t light)
{
    if (light == LIGHT_SUN) return 1000.0f;
    return lightMapsSlot(light) ? s->device->lights[light].range : 0.0f;
}

float lightMapsDistanceTo(const SceneContext* s, const MeshObject* o, int32_t light)
{
    return vec3Length(sv::sub(position(o), lightMapsPosition(s, light)));
}

// Near enough unless both d >= radius + reach and d >= reach.
bool withinReach(float d, float radius, float reach) { return !(d >= radius + reach && d >= reach); }

// The caster walks of one map. Reach, light choice and holders are judged against s, the calling
// scene, even when the object belongs to a secondary scene passed as os.
struct Render {
    SceneContext* s;
    Member member;
    int32_t face;
    int32_t light;
    // The viewer's matrix is kept because the device already holds the light's view when the
    // casters are walked; draw distance is tested against this one.
    Mat4 cameraView;
    float reach;  // the face and spot renders' R
    bool spotMap;

    RenderDevice& device() const { return *s->device; }
    bool rangeReach() const { return member == Member::ShadowFace || member == Member::Directional; }

    bool reaches(const MeshObject* o, float d) const
    {
        // The range is not widened by the radius: the limit is the larger of radius + 4 and the
        // range. With range 10, an object of radius 2 passes below 10 and one of radius 20 passes
        // below 24.
        if (rangeReach()) return !(d >= o->boundingRadius + 4.0f && d >= slotRange(s, light));
        return withinReach(d, o->boundingRadius, reach);
    }

    // The holder test against the calling scene: its nearView (face and spot renders) or, in the
    // shadow pass's renders, its visible mark after marking it reached.
    bool holderPasses(const MeshObject* o) const
    {
        MeshObject* h = holder(s, o);
        if (h == nullptr) return true;
        if (rangeReach()) {
            // The mark is set before the visible test, so a holder with no zoneMark is still
            // recorded as reached.
            h->neighbourMark = 1;
            return h->zoneMark != 0;
        }
        return h->nearView != 0;
    }

    // The skinned light test: without a holder only for the sun, else for the first light.
    bool skinnedLightPasses(SceneContext* os, const MeshObject* o) const
    {
        // Of the three lights returned, a alone is used. An object with a worldUnder whose lights
        // are 5 and 2 is drawn into light 5's map and not into light 2's.
        int32_t a = -1, b = -1, c = -1;
        sceneSelectObjectLights(os, nullptr, position(o), o->worldUnder, &a, &b, &c, s);
        return o->worldUnder < 0 ? light == LIGHT_SUN : light == a;
    }

    bool addedCaster(SceneContext* os, int32_t j, MeshObject* o) const
    {
        if (!addedPresent(os, j) || noShadow(o)) return false;
        switch (member) {
        case Member::PointFace:
            // inLightRange is worked out at the start of mainCasters, so this case relies on that
            // loop having run for the current light.
            if (o->inLightRange != 1 || o->shadowMode == 0 || o->notThis != 0) return false;
            break;
        case Member::Spot:
            if (o->nearView == 0) return false;
            break;
        default:
            if (o->shadowMode == 0 || o->nearView == 0) return false;
            break;
        }
        const Vec3 p = position(o);
        // holderPasses has a side effect in the shadow pass's renders, marking the holder. Testing
        // the sphere or the reach before it would change which world objects count as reached.
        return holderPasses(o) && sphereInShadowView(s, p, o->boundingRadius) && reaches(o, lightMapsDistanceTo(s, o, light)) &&
               sceneIsWithinDrawDistance(s, p, cameraView);
    }

    void drawAdded(SceneContext* os, int32_t j, MeshObject* o) const
    {
        o->neighbourMark = 1;
        drawAddedIntoMap(s, os, j, light);
    }

    int32_t mainCasters() const
    {
        int32_t result = 0;
        RenderDevice& d = device();
        if (member == Member::PointFace || member == Member::Spot) result = drawPointClouds(s);
        if (member == Member::PointFace)
            for (int32_t j = 0; j < s->addedCount && j < SCENE_OBJECTS; ++j)
                if (MeshObject* o = s->addedObjects[j]) {
                    // Measured from the shadowOrigin and shadowRange that faceView stored. With
                    // range 10, an object of radius 3 is in range below 13, and one of radius 11
                    // is in range at any distance.
                    const float distance = vec3Length(sv::sub(position(o), s->shadowOrigin));
                    o->inLightRange = distance < o->boundingRadius + s->shadowRange || o->boundingRadius > s->shadowRange;
                }
        auto addedPass = [&](int32_t morph) {  // -1 both kinds
            for (int32_t j = 0; j < s->addedCount && j < SCENE_OBJECTS; ++j) {
                MeshObject* o = s->addedObjects[j];
                if (o == nullptr || (morph >= 0 && (countObjectMorphKeys(s, j) > 0) != (morph == 1))) continue;
                if (!addedCaster(s, j, o)) continue;
                drawAdded(s, j, o);
                result = 1;
            }
        };
        if (member == Member::Directional) {
            addedPass(-1);
        } else {
            // Objects without morph keys are drawn first, then those with them; the directional
            // render takes both kinds in index order.
            addedPass(0);
            addedPass(1);
        }
        if ((member == Member::PointFace || member == Member::Spot) && light != LIGHT_SUN)
            for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i) {
                MeshObject* o = s->worldObjects[i];
                if (o == nullptr || !worldPresent(s, i) || waterExcluded(s, o)) continue;
                if (!sphereInShadowView(s, position(o), o->boundingRadius)) continue;
                // Halving the distance lets world objects count from twice as far as added ones:
                // with reach 7 and radius 3 the limit is 20 instead of 10.
                if (!withinReach(0.5f * lightMapsDistanceTo(s, o, light), o->boundingRadius, reach)) continue;
                devSetWorld(d, o->worldMatrix);
                if (member == Member::Spot && s->worldBoneTrees[i] != nullptr)
                    renderSkinnedIntoShadowMap(s, i, 0);
                else if (o->morphKeyCount == 0)
                    renderObjectIntoShadowMap(s, s->worldBuffers[i], o, light);
                result = 1;
            }
        return result;
    }

    int32_t onlyObjectCaster(int32_t n) const
    {
        // The single object is held to nearly the same tests as addedCaster, but needs neither
        // shadowMode nor inLightRange, which is not computed on this path.
        MeshObject* o = added(s, n);
        if (o == nullptr || !addedPresent(s, n) || o->nearView == 0 || noShadow(o)) return 0;
        const Vec3 p = position(o);
        if (!holderPasses(o) || !sphereInShadowView(s, p, o->boundingRadius)) return 0;
        if (!reaches(o, lightMapsDistanceTo(s, o, light)) || !sceneIsWithinDrawDistance(s, p, cameraView)) return 0;
        drawAdded(s, n, o);
        return 1;
    }

    bool clonesByFlag(const SceneContext* scene) const
    {
        return member == Member::Directional || scene->drawClonesInShadowsFourty != 0;
    }

    int32_t skinnedCasters() const
    {
        int32_t result = 0;
        RenderDevice& d = device();
        for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i) {
            MeshObject* o = s->worldObjects[i];
            if (o == nullptr || o->drawnSkinned != 1 || !worldPresent(s, i)) continue;
            if (!reaches(o, lightMapsDistanceTo(s, o, light))) continue;
            devSetWorld(d, o->worldMatrix);
            if (!skinnedLightPasses(s, o)) continue;
            // The holder is marked before the draw and whatever its result, so the ground under a
            // skinned caster counts as a receiver.
            if (rangeReach())
                if (MeshObject* h = holder(s, o)) h->neighbourMark = 1;
            if (renderSkinnedIntoShadowMap(s, i, 0) != 0) result = 1;
        }
        return result;
    }

    int32_t secondaryCasters() const
    {
        int32_t result = 0;
        RenderDevice& d = device();
        forEachSecondaryVisit(s, [&](SecondaryScene* q, SceneContext* os) {
            if (clonesByFlag(os) && renderClonesShadowMap(os, light, s)) result = 1;
            for (int32_t i = 0; i < os->worldCount && i < SCENE_OBJECTS; ++i) {
                MeshObject* o = os->worldObjects[i];
                if (o == nullptr || o->drawnSkinned != 1) continue;
                // The placement must be restored before the reach and light tests and before the
                // world matrix is used, since all of them depend on where the object stands.
                restoreSavedPlacement(q, i, false);
                if (!reaches(o, lightMapsDistanceTo(s, o, light)) || !skinnedLightPasses(s, o)) continue;
                devSetWorld(d, o->worldMatrix);
                if (renderSkinnedIntoShadowMap(os, i, 0) != 0) result = 1;
            }
            for (int32_t j = 0; j < os->addedCount && j < SCENE_OBJECTS; ++j) {
                MeshObject* o = os->addedObjects[j];
                // The per-member switch of addedCaster is not applied here: shadowMode is needed
                // for every member, and the object's own nearView and inLightRange are not looked
                // at. The latter is computed for the calling scene's objects alone.
                if (o == nullptr || !addedPresent(os, j) || o->shadowMode == 0 || noShadow(o)) continue;
                restoreSavedPlacement(q, j, true);
                const Vec3 p = position(o);
                if (!holderPasses(o) || !sphereInShadowView(s, p, o->boundingRadius)) continue;
                if (!reaches(o, lightMapsDistanceTo(s, o, light)) || !sceneIsWithinDrawDistance(s, p, cameraView)) continue;
                drawAdded(os, j, o);
                result = 1;
            }
        });
        return result;
    }

    // Casters of every kind; the member decides which walks run.
    int32_t casters() const
    {
        RenderDevice& d = device();
        // Index 0 is a valid single object; a negative value means no restriction. In this mode
        // clones, skinned objects and secondary scenes are left out too.
        const bool onlyMode = (member == Member::PointFace || member == Member::Spot) && s->shadowOnlyObject >= 0;
        if (rangeReach())
            for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i)
                if (MeshObject* o = s->worldObjects[i]) o->neighbourMark = 0;
        int32_t result = onlyMode ? onlyObjectCaster(s->shadowOnlyObject) : mainCasters();
        devSetState(d, 18, 65);
        if (!onlyMode) {
            if (clonesByFlag(s) && renderClonesShadowMap(s, light, s)) result = 1;
            result |= skinnedCasters();
            result |= secondaryCasters();
        }
        return result;
    }

    // The world object the camera stands in.
    int32_t cameraObject() const
    {
        // The index is returned only when it resolves to an object, so callers can index
        // worldObjects with any result that is not negative.
        const int32_t w = sceneFindWorldObjectAt(s, s->cameraEye);
        return world(s, w) != nullptr ? w : -1;
    }
};

// The face's view and projection, and the map fields. Returns the origin.
Vec3 faceView(SceneContext* s, int32_t light, const Vec3& direction, float* reach)
{
    RenderDevice& d = *s->device;
    Mat4 view;
    Vec3 origin;
    if (light == LIGHT_SUN) {
        origin = sunOrigin(s);
        mat4ViewFromDir(view, origin, s->sunDirection, 0.0f);
        // u collects the largest view extent among nearby casters and v the farthest any of them
        // reaches from the eye. The starting 16 keeps v usable when there are no casters.
        float u = 0.0f, v = 16.0f;
        for (int32_t j = 0; j < s->addedCount && j < SCENE_OBJECTS; ++j) {
            const MeshObject* o = s->addedObjects[j];
            if (o == nullptr || !addedPresent(s, j) || o->shadowMode == 0 || noShadow(o)) continue;
            const float distance = vec3Length(sv::sub(position(o), origin));
            if (distance >= o->boundingRadius + 8.0f && distance >= 12.0f) continue;
            const Vec3 r = sv::sub(position(o), s->cameraEye);
            const float e = sphereViewExtent(s, r, o->boundingRadius);
            u = std::max(u, e);
            v = std::max(v, vec3Length(r) + e);
        }
        // The size grows with the shadow distance but is cut to what the casters need, and never
        // falls below 32. For a shadow distance of 60 and one caster of extent 5 at 45 from the
        // eye, u is 5 and v is 50, so 60 + 2 + 4 = 66 is cut to 54. At 20 from the eye the cut
        // gives 29, which is raised to 32.
        float e = s->zfarShadowDistance + 0.4f * u + 4.0f;
        e = std::max(std::min(e, v + 4.0f), 32.0f);
        devSetOrtho(d, e, e);
        s->shadowOrigin = origin;
        s->shadowViewDirection = sv::unit(s->sunDirection);
        s->shadowOrthoSize = e;
        s->shadowRange = 1000.0f;
        *reach = 10.0f;
    } else {
        origin = lightMapsPosition(s, light);
        mat4ViewFromDir(view, origin, direction, 0.0f);
        devSetFovAspect(d, s->fourtyAngle, s->fourtyAspect);
        s->shadowOrigin = origin;
        // Zero goes with the perspective view of a slot light; the sun's orthographic view stores
        // a size of at least 32.
        s->shadowOrthoSize = 0.0f;
        s->shadowViewDirection = sv::unit(direction);
        s->shadowRange = slotRange(s, light);
        *reach = 0.7f * s->shadowRange;
    }
    devSetView(d, view);
    return origin;
}

// The face renders' constants: level 1 the receiver pairs and the contexts with the face's matrix,
// levels 2-3 the depth effects, the contexts and the four-map matrix.
void faceConstants(SceneContext* s, int32_t face, const Vec3& origin)
{
    const bool named = face >= 0 && face <= 3;
    // Texture codes count down by face while render target codes count up: face 2 is drawn into
    // shadowRenderTarget + 2 and sampled from shadowMapTarget - 2. stencilMarks binds its four
    // stages in the same order. A face outside 0 to 3 has no names, so null is passed.
    pointCloudConstants(s, EFFECT_SCRIPT_SHADER_POINTCLOUD_SM4, named ? FACE_REFS[face] : nullptr,
                        named ? FACE_SAMPLERS[face] : nullptr, s->shadowMapTarget - face, origin);
    if (effectsLightingLevel(s) == 1) {
        receiverPairConstants(s, named ? FACE_REFS[face] : nullptr, named ? &s->faceMapViewProj[face] : nullptr,
                              origin);
        effectsBroadcastDepthContexts(s, face, origin);
    } else {
        depthEffectConstants(s, origin);
        effectsBroadcastDepthContexts(s, -1, origin);
        effectsSetFaceMapMatrix(s, face, origin);
    }
}

void selectClass(SceneContext* s, int32_t cls, int32_t* size)
{
    // With class -1 nothing is selected and size is left as it was.
    if (cls >= 0) selectSurface(s, CLASS_CODES[cls], size);
}

// The receivers of the current maps as stencil marks. The directional render's own marks bind only
// stage 0, always clear, bias each world receiver, need the no-shadow bit clear on added ones, walk
// the clones whatever the flag and test no skinned object for presence.
void stencilMarks(SceneContext* s, int32_t light, const Mat4& cameraView, bool directional)
{
    RenderDevice& d = *s->device;
    devSetHookTable(d, nullptr);
    devBindStage0(d, s->shadowMapTarget);
    if (!directional) {
        devBindStage1(d, s->shadowMapTarget - 1);
        devBindStage2(d, s->shadowMapTarget - 2);
        devBindStage3(d, s->shadowMapTarget - 3);
    }
    // The first call clears the stencil and later ones add to the marks already there, because the
    // flag stays at 1. Clearing each time would lose the marks of the lights before.
    if (directional || s->stencilCleared == 0) devClearStencil(d);
    s->stencilCleared = 1;
    if (directional) s->shadowMapDirty[0] = 1;
    devSetState(d, 18, 65);
    devSetState(d, 9, 19);
    devSetState(d, 12, 24);
    cullBack(s);
    devSetState(d, 1, 1);
    for (int32_t slot : {ROLE_RECEIVER_EFFECT, ROLE_RECEIVER_MORPH_EFFECT, ROLE_RECEIVER_TREE_EFFECT})
        if (EffectBuffer* e = sceneBuiltinEffect(s, slot)) devBufferSetViewProj(*e, "VIEWPROJ");
    devSetState(d, 11, 0);
    const float range = slotRange(s, light);
    // The same limit as Render::reaches uses in the shadow pass's renders. The two must stay in
    // step, or objects would be drawn into the map by one rule and marked as receivers by another.
    auto reaches = [&](const MeshObject* o) {
        const float distance = vec3Length(sv::sub(position(o), lightMapsPosition(s, light)));
        return !(distance >= o->boundingRadius + 4.0f && distance >= range);
    };
    auto skinnedLightPasses = [&](SceneContext* os, const MeshObject* o) {
        int32_t a = -1, b = -1, c = -1;
        sceneSelectObjectLights(os, nullptr, position(o), o->worldUnder, &a, &b, &c, s);
        return o->worldUnder < 0 ? light == LIGHT_SUN : light == a;
    };
    for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i) {
        const MeshObject* o = s->worldObjects[i];
        // neighbourMark comes from the caster walk of a shadow face or directional render, so
        // without that walk this loop works on stale marks. Objects with a bone tree are passed
        // over; the skinned loop below goes by drawnSkinned instead.
        if (o == nullptr || o->neighbourMark == 0 || s->worldBoneTrees[i] != nullptr || o->zoneMark == 0) continue;
        if (directional) devSetState(d, 11, 2);
        drawWorldReceiver(s, i);
        if (directional) devSetState(d, 11, 0);
    }
    for (int32_t j = 0; j < s->addedCount && j < SCENE_OBJECTS; ++j) {
        MeshObject* o = s->addedObjects[j];
        if (o == nullptr || !addedPresent(s, j) || o->shadowMode == 0 || o->nearView == 0) continue;
        if (directional && noShadow(o)) continue;
        const MeshObject* h = holder(s, o);
        const Vec3 p = position(o);
        // An object with no holder is not held back; one whose holder has no zoneMark is.
        if ((h != nullptr && h->zoneMark == 0) || !sphereInShadowView(s, p, o->boundingRadius) || !reaches(o)) continue;
        if (!sceneIsWithinDrawDistance(s, p, cameraView)) continue;
        o->neighbourMark = 1;
        drawAddedReceiver(s, s, j);
    }
    devSetState(d, 18, 65);
    if (directional || s->drawClonesInShadowsFourty != 0) renderClonesShadowMapByLight(s, light, s);
    for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i) {
        const MeshObject* o = s->worldObjects[i];
        if (o == nullptr || o->drawnSkinned != 1 || (!directional && !worldPresent(s, i)) || !reaches(o)) continue;
        devSetWorld(d, o->worldMatrix);
        if (skinnedLightPasses(s, o)) renderSkinnedShadowReceiver(s, i, 0);
    }
    forEachSecondaryVisit(s, [&](SecondaryScene* q, SceneContext* os) {
        // Unlike the calling scene's own clones, these are walked whatever the flag says. The
        // skinned and added objects of a secondary scene are likewise marked without a reach test.
        renderClonesShadowMapByLight(os, light, s);
        for (int32_t i = 0; i < os->worldCount && i < SCENE_OBJECTS; ++i) {
            const MeshObject* o = os->worldObjects[i];
            if (o == nullptr || o->drawnSkinned != 1) continue;
            restoreSavedPlacement(q, i, false);
            devSetWorld(d, o->worldMatrix);
            if (skinnedLightPasses(s, o)) renderSkinnedShadowReceiver(os, i, 0);
        }
        for (int32_t j = 0; j < os->addedCount && j < SCENE_OBJECTS; ++j) {
            const MeshObject* o = os->addedObjects[j];
            if (o == nullptr || !addedPresent(os, j) || o->shadowMode == 0 || noShadow(o)) continue;
            restoreSavedPlacement(q, j, true);
            const MeshObject* h = holder(s, o);
            if (h != nullptr && h->zoneMark == 0) continue;
            drawAddedReceiver(s, os, j);
        }
    });
    devSetState(d, 11, 0);
}

}  // namespace

int32_t renderPointLightFaceMap(SceneContext* s, int32_t face, const Mat4& cameraView, int32_t light,
                                const Vec3& direction, int32_t)
{
    if (s == nullptr || s->device == nullptr) return 0;
    RenderDevice& d = *s->device;
    const bool named = face >= 0 && face <= 3;
    s->savedCameraView = cameraView;
    selectClass(s, classOfPrecision(s->shadowMapPrecision), &s->shadowMapFourtySize);
    s->shadowDirection = direction;
    beginMap(s, s->shadowRenderTarget + face, true);
    // A face is cleared only if its last render left something in it. The flag then drops to 0 and
    // is raised again below when a caster is drawn, so a face that stays empty is not cleared
    // again.
    if (named && s->lightFaceMapDirty[face] == 1) devClearRgba(d, 1, 1, 1, 1);
    if (named) s->lightFaceMapDirty[face] = 0;
    devSetState(d, 11, 0);
    cullBack(s);
    Render r{s, Member::PointFace, face, light, cameraView, 0.0f, false};
    // Fills r.reach as well as setting the view, so it must run before casters(): 0.7 of the range
    // for a slot light, 10 for the sun. With range 20 that is 14.
    const Vec3 origin = faceView(s, light, direction, &r.reach);
    faceConstants(s, face, origin);
    const int32_t result = r.casters();
    if (result == 1) {
        if (named) s->lightFaceMapDirty[face] = 1;
        // After the casters, the world object the camera stands in is added, and only to a map
        // that already has a caster.
        const int32_t w = r.cameraObject();
        if (w >= 0 && worldPresent(s, w) && s->worldObjects[w]->zoneMark != 0) {
            const MeshObject* o = s->worldObjects[w];
            if (s->worldObjectLocked[w] == 1 && waterExcluded(s, o)) return result;
            drawWorldIntoMap(s, w);
        }
    }
    return result;
}

int32_t renderShadowFaceMap(SceneContext* s, int32_t face, const Mat4& cameraView, int32_t light,
                            const Vec3& direction, int32_t, int32_t details)
{
    if (s == nullptr || s->device == nullptr) return 0;
    RenderDevice& d = *s->device;
    const bool named = face >= 0 && face <= 3;
    s->savedCameraView = cameraView;
    selectClass(s, classOfDetails(details), &s->shadowMapFourtySize);
    s->shadowDirection = direction;
    beginMap(s, s->shadowRenderTarget + face, false);
    // This face is cleared on each call whatever its flag says; the flag here just records whether
    // anything was drawn.
    devClearRgba(d, 1, 1, 1, 1);
    if (named) s->lightFaceMapDirty[face] = 0;
    devSetState(d, 11, 0);
    cullBack(s);
    Render r{s, Member::ShadowFace, face, light, cameraView, 0.0f, false};
    const Vec3 origin = faceView(s, light, direction, &r.reach);
    faceConstants(s, face, origin);
    s->sunShadowOrigin = origin;
    // Read once faceView has put the light's view and projection on the device, and before
    // anything sets the camera's view again, so that the stored matrix belongs to this face.
    if (named) devViewProjection(d, s->faceMapViewProj[face]);
    const int32_t result = r.casters();
    const int32_t w = r.cameraObject();
    // Must follow casters(), which zeroes the marks first. The camera's surroundings thus count as
    // a receiver even when no caster marked them.
    if (w >= 0) s->worldObjects[w]->neighbourMark = 1;
    if (result == 1) {
        if (named) s->lightFaceMapDirty[face] = 1;
        for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i)
            if (s->worldObjects[i] != nullptr && worldPresent(s, i) && s->worldObjects[i]->zoneMark != 0)
                drawWorldIntoMap(s, i);
    }
    return result;
}

int32_t renderDirectionalShadowMap(SceneContext* s, const Mat4& cameraView, int32_t light, const Vec3& direction,
                                   int32_t returnTarget, int32_t details)
{
    if (s == nullptr || s->device == nullptr) return 0;
    RenderDevice& d = *s->device;
    s->savedCameraView = cameraView;
    selectClass(s, classOfDetails(details), &s->shadowMapOneSize);
    s->shadowDirection = direction;
    beginMap(s, s->shadowRenderTarget, false);
    devClearRgba(d, 1, 1, 1, 1);
    s->shadowMapDirty[0] = 0;
    devSetState(d, 11, 0);
    devSetState(d, 4, 5);

    // Any light gets a parallel view here, set back from the camera target along the given
    // direction. Caster distances are still measured from lightMapsPosition, which for a slot
    // light is another point.
    const Vec3 origin = sv::sub(s->cameraTarget, sv::scale(direction, daylightDistance));
    Mat4 view;
    mat4ViewFromDir(view, origin, direction, 0.0f);
    const float range = slotRange(s, light);
    float u = 0.0f, v = 16.0f;
    for (int32_t j = 0; j < s->addedCount && j < SCENE_OBJECTS; ++j) {
        const MeshObject* o = s->addedObjects[j];
        if (o == nullptr || !addedPresent(s, j) || o->shadowMode == 0 || noShadow(o)) continue;
        const float distance = vec3Length(sv::sub(position(o), lightMapsPosition(s, light)));
        if (distance >= o->boundingRadius + 4.0f && distance >= range) continue;
        const Vec3 r = sv::sub(position(o), s->cameraEye);
        const float e = sphereViewExtent(s, r, o->boundingRadius);
        u = std::max(u, e);
        v = std::max(v, vec3Length(r) + e);
    }
    // The same fit as in faceView, so the orthographic size is at least 32 even with no casters.
    float e = s->zfarShadowDistance + 0.4f * u + 4.0f;
    e = std::max(std::min(e, v + 4.0f), 32.0f);
    devSetOrtho(d, e, e);
    s->shadowOrigin = origin;
    s->shadowViewDirection = sv::unit(direction);
    s->shadowOrthoSize = e;
    s->shadowRange = 1000.0f;
    devSetView(d, view);

    receiverPairConstants(s, "REF", nullptr, origin);
    pointCloudConstants(s, EFFECT_SCRIPT_SHADER_POINTCLOUD_SM1, "REF", "Shd", s->shadowMapTarget, origin);
    effectsBroadcastDepthContexts(s, -1, origin);
    s->sunShadowOrigin = origin;
    devViewProjection(d, s->shadowViewProj);

    Render r{s, Member::Directional, 0, light, cameraView, 0.0f, false};
    const int32_t result = r.casters();
    const int32_t w = r.cameraObject();
    if (w >= 0) s->worldObjects[w]->neighbourMark = 1;
    if (result == 1)
        for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i) {
            const MeshObject* o = s->worldObjects[i];
            // World objects are drawn only where the caster walk, or the camera's position, left a
            // mark; renderShadowFaceMap draws the visible ones without asking for it.
            if (o == nullptr || o->neighbourMark == 0 || !worldPresent(s, i) || waterExcluded(s, o) || o->zoneMark == 0)
                continue;
            s->shadowMapDirty[0] = 1;
            drawWorldIntoMap(s, i);
        }
    // The caller's target and the camera's view come back before the marks are drawn: the
    // receivers are drawn as the camera sees them, and the map, now sampled as a texture, must no
    // longer be the target.
    sceneSetRenderTarget(s, returnTarget);
    devSetView(d, cameraView);
    if (result == 1) stencilMarks(s, light, cameraView, true);
    return result;
}

int32_t renderSpotShadowMap(SceneContext* s, const Mat4& cameraView, int32_t light, const Vec3& direction, int32_t,
                            int32_t spotMap)
{
    if (s == nullptr || s->device == nullptr) return 0;
    RenderDevice& d = *s->device;
    s->savedCameraView = cameraView;
    selectClass(s, classOfPrecision(s->shadowMapPrecision), &s->shadowMapFourtySize);
    s->shadowDirection = direction;
    beginMap(s, s->shadowRenderTarget, true);
    if (s->lightFaceMapDirty[0] == 1) devClearRgba(d, 1, 1, 1, 1);
    s->lightFaceMapDirty[0] = 0;
    devSetState(d, 11, 0);
    cullBack(s);

    const Vec3 origin = lightMapsPosition(s, light);
    Mat4 view;
    mat4ViewFromDir(view, origin, direction, 0.0f);
    devSetFov(d, fourtyFaceAngle);
    s->shadowOrigin = origin;
    s->shadowOrthoSize = 0.0f;
    s->shadowViewDirection = sv::unit(direction);
    s->shadowRange = slotRange(s, light);
    devSetView(d, view);

    pointCloudConstants(s, EFFECT_SCRIPT_SHADER_POINTCLOUD_SM1, "REF", "Shd", s->shadowMapTarget, origin);
    if (effectsLightingLevel(s) == 1) {
        receiverPairConstants(s, "REF", &s->faceMapViewProj[0], origin);
        effectsBroadcastDepthContexts(s, -1, origin);
    } else {
        depthEffectConstants(s, origin);
        effectsBroadcastDepthContexts(s, -1, origin);
        // The spot shadow matrix is sent only when the light has no spot map, and only at lighting
        // levels other than 1.
        if (spotMap == 0) effectsSetSpotShadowMatrix(s, origin);
    }

    // Reach is half the range stored just above: with range 20 it is 10, so an added object of
    // radius 2 passes below 12 and a world object, whose distance is halved, below 24.
    Render r{s, Member::Spot, 0, light, cameraView, 0.5f * s->shadowRange, spotMap != 0};
    const int32_t result = r.casters();
    if (result == 1) {
        s->lightFaceMapDirty[0] = 1;
        const int32_t w = r.cameraObject();
        if (w >= 0 && worldPresent(s, w) && s->worldObjects[w]->zoneMark != 0) drawWorldIntoMap(s, w);
    }
    return result;
}

int32_t renderShadowStencilMarks(SceneContext* s, const Mat4& cameraView, int32_t light, const Vec3& direction,
                                 int32_t)
{
    if (s == nullptr || s->device == nullptr) return 0;
    s->savedCameraView = cameraView;
    s->shadowDirection = direction;
    // The marks go to whatever target and view the device holds, and cameraView serves only the
    // draw distance test. The face renders leave the light's view set, so the caller must put the
    // camera's view and its target back first. The result is 0 whether or not anything was marked.
    stencilMarks(s, light, cameraView, false);
    return 0;
}
