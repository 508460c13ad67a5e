/*
 * Draws the sun as screen quads and renders the surroundings of a point or an added object into
 * the current target. For the sprite, sceneDaylightQuads works out the quads and sceneDrawDaylight
 * draws them in the same order, both using project to get from world to screen. For the
 * surroundings, the two entry points pick an EnvMode and call renderEnvironment, which marks
 * nearby zones, then draws their world objects, the added objects, the light glows and the sun.
 * That render borrows the device's focal length, projection size, reflection and light counter,
 * and puts them back at its end.
 */
#include "scene/frame/daylight.h"

#include <algorithm>

#include "device/device_matrices.h"
#include "device/draw/draw_selection.h"
#include "device/draw/object_draw.h"
#include "device/draw/quad_batches.h"
#include "device/effects/effect_params.h"
#include "device/lights/device_lights.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/render_targets.h"
#include "device/textures/texture_slots.h"
#include "device/view_matrices.h"
#include "mesh/mesh_record.h"
#include "scene/builtin_effects.h"
#include "scene/frame/shadow_volumes.h"
#include "scene/frame/visibility.h"
#include "scene/lighting/zone_links.h"
#include "scene/objects/location_queries.h"
#include "scene/render_hooks.h"
#include "scene/scene_context.h"
#include "scene/vec_ops.h"

namespace {

struct Projected {
    float x, y, depth, viewZ;
    bool visible;
};

// The result goes through a temporary, so devProjectPoint never reads and writes the same array.
void step(float p[4], const Mat4& m)
{
    float out[4];
    devProjectPoint(out, p, m);
    std::copy(out, out + 4, p);
}

// Reflection, then the kept view; in front of the eye: y mirrored for the device's view, drawn
// slightly nearer, then projection and screen mapping.
Projected project(const RenderDevice& d, const Vec3& point)
{
    float p[4] = {point.x, point.y, point.z, 1.0f};
    step(p, d.reflection);
    step(p, d.cameraView);
    // viewZ is taken before the point is drawn nearer below, so sprite sizes divide by the true
    // view distance. Callers must check `visible` first: it guarantees viewZ is above 0, and
    // without it the screen position is just zeros.
    Projected out{0, 0, 0, p[2], p[2] > 0.0f};
    if (!out.visible) return out;
    p[1] = -p[1];
    p[2] -= 0.4f;
    step(p, d.mainProjection);
    step(p, d.screenMap);
    out.x = p[0];
    out.y = p[1];
    out.depth = p[2];
    return out;
}

// The pairs are sent in list order, and a kind may occur twice with different values, as {1, 1}
// and {1, 17} do, so the lists must not be sorted or merged.
void states(RenderDevice& d, std::initializer_list<std::pair<int32_t, int32_t>> list)
{
    for (const auto& [kind, value] : list) devSetState(d, kind, value);
}

// The cosine of the angle between the view direction and s, used as the sprite's alpha: 1 straight
// ahead, 0.5 at 60 degrees, and 0 from 90 degrees on. s is taken by value because it is normalised
// in place.
float intensityTowards(const RenderDevice& d, Vec3 s)
{
    const Vec3 look = sv::unit({d.cameraView.m[2], d.cameraView.m[6], d.cameraView.m[10]});
    vec3Normalize(s);
    return std::max(0.0f, vec3Dot(look, s));
}

void quad(RenderDevice& d, const SunQuad& q)
{
    devQuadDepth(d, q.depth, 1.0f, q.x, q.y, q.size, q.size, 0, 0, 1, 1, q.r, q.g, q.b, q.a);
}

// The far disc and, in a reflection, its two halo quads.
int32_t farDisc(SceneContext* s, const Projected& p, float half, float alpha, SunQuad* out)
{
    int32_t n = 0;
    out[n++] = {p.x - half, p.y - half, 2 * half, p.depth, s->dayLightColour[0], s->dayLightColour[1],
                s->dayLightColour[2], alpha};
    // The halos share the disc's centre at twice its width: half = 10 gives a disc 20 wide and two
    // halos 40 wide. `out` therefore needs room for three quads.
    if (s->reflectionPlaneFlag != 0)
        for (int k = 0; k < 2; ++k) out[n++] = {p.x - 2 * half, p.y - 2 * half, 4 * half, p.depth, 1, 1, 1, alpha};
    return n;
}

void drawFar(RenderDevice& d, const SunQuad* quads, int32_t n)
{
    devBindStage0(d, SPOT_TEXTURE);
    states(d, {{27, 103}, {4, 5}, {6, 18}, {1, 1}, {1, 17}});
    for (int32_t k = 0; k < n; ++k) quad(d, quads[k]);
    devSetState(d, 27, 103);
    // Flushed here so the quads are drawn under the states set above, before a caller changes
    // them.
    devFlushBatches(d);
}

// --- Environment renders -------------------------------------------------------------------------

struct EnvMode {
    bool object;  // the object form
    // The added object whose surroundings are drawn; drawAddedObjects leaves it out so that it
    // does not appear in its own environment. It is -1 in the point form.
    int32_t added;
};

Vec3 colourOf(const LightSlot& l) { return {l.colour[0], l.colour[1], l.colour[2]}; }

// VSParams and PSParams after the object matrix (sent as WORLD again over the device's).
void sendParams(SceneContext* s, EffectBuffer& e, const MeshObject* o, const Mat4& world)
{
    sceneSendObjectParams(s, e, o);
    devBufferSetMatrix(e, "WORLD", world.m);
}

// Attenuation is sent as a reciprocal, so 0.002 becomes 500 and the slot's value must not be 0.
// The range goes out as the full range, 70 percent of it, and the reciprocal of the gap between
// them: a range of 10 sends 10, 7 and 1/3.
void sendLight(EffectBuffer& e, const LightSlot& l, bool range)
{
    devBufferSetPoint(e, "Light", l.position);
    devBufferSetVector(e, "Color", colourOf(l));
    devBufferSetFloat(e, "Attenuation", 1.0f / l.attenuation);
    if (range) devBufferSetVector3f(e, "Range", l.range, 0.7f * l.range, 1.0f / (l.range - 0.7f * l.range));
}

// The hook table and draw effect are cleared afterwards, so the next plain draw with a buffer's
// own effect is not affected. With a null effect or geometry the pass is simply left out.
void drawWith(RenderDevice& d, EffectBuffer* effect, DrawHookTable* hooks, EffectBuffer* geometry)
{
    if (effect == nullptr || geometry == nullptr) return;
    devSetDrawEffect(d, effect);
    devSetHookTable(d, hooks);
    devSetGeometry(d, geometry);
    devDrawBuffer(d);
    devSetHookTable(d, nullptr);
    devSetDrawEffect(d, nullptr);
}

DrawHookTable* hookTable(SceneContext* s, int32_t k) { return s->drawHookTables[k]; }

// Tests only that the number is a valid slot index; whether the slot is in use is for the caller
// to know.
bool freeSlot(int32_t n) { return n >= 0 && n < LIGHT_SLOT_COUNT; }

// Draws one marked world object in several passes. An unlocked object is drawn once with what its
// buffer already holds; a locked one gets an ambient pass, then one pass for each of its assigned
// lights. After that, each carried light in slots firstCarried to endCarried - 1 adds a pass for
// either sort.
void drawWorldObject(SceneContext* s, const EnvMode& mode, int32_t i, int32_t firstCarried, int32_t endCarried)
{
    RenderDevice& d = *s->device;
    MeshObject* o = s->worldObjects[i];
    Mat4 world = sv::identity();
    if (mode.object) {
        world = o->worldMatrix;
    } else {
        mat4RotateEulerDeg(world, o->rotation.x, o->rotation.y, o->rotation.z);
        mat4AddTranslation(world, o->position.x, o->position.y, o->position.z);
    }
    devSetWorld(d, world);
    devSetState(d, 4, o->renderFlags0 != 0 ? 4 : 5);
    states(d, {{10, 0}, {1, 1}});
    const Mat4 identity = sv::identity();
    EffectBuffer* light = sceneBuiltinEffect(s, ROLE_OBJECT_LIGHT_EFFECT);
    if (s->worldObjectLocked[i] == 0) {
        devSetGeometry(d, s->worldBuffers[i]);
        devDrawBuffer(d);
    } else {
        const bool zone = o->renderFlags0 == 2;
        if (EffectBuffer* ambient = sceneBuiltinEffect(s, EFFECT_SCRIPT_AMBIENT)) {
            devSetState(d, 4, 5);
            devBufferSetViewProj(*ambient, "VIEWPROJ");
            devBufferSetMatrix(*ambient, "REFLEC", identity.m);
            sendParams(s, *ambient, o, world);
            devBufferSetVector4(*ambient, "Ambient", zone ? s->sceneColour : s->sceneColour2);
            drawWith(d, ambient, hookTable(s, 6), s->worldBuffers[i]);
        }
        EffectBuffer* lightD = sceneBuiltinEffect(s, ROLE_OBJECT_LIGHT_EFFECT_D);
        // The matrices and object parameters are sent once here; between the passes below only the
        // light's own values change.
        for (EffectBuffer* e : {light, zone ? lightD : nullptr})
            if (e != nullptr) {
                devBufferSetViewProj(*e, "VIEWPROJ");
                sendParams(s, *e, o, world);
                devBufferSetMatrix(*e, "REFLEC", d.reflection.m);
            }
        // The temporary sun takes the first slot after the carried lights, which stay intact.
        if (zone && o->zoneLights[0] == SUN_LIGHT && lightD != nullptr && freeSlot(endCarried)) {
            // sunDirection points away from the sun, so subtracting it moves towards the sun: with
            // direction (0,-1,0) and the object at the origin, the light stands at (0,100,0).
            const Vec3 at = sv::sub(o->position, sv::scale(sv::unit(s->sunDirection), 100.0f));
            devSetLight(d, endCarried, at, s->dayLightColour[0], s->dayLightColour[1], s->dayLightColour[2], 0.002f,
                        50.0f);
            sendLight(*lightD, d.lights[endCarried], mode.object);
            drawWith(d, lightD, hookTable(s, 1), s->worldBuffers[i]);
        }
        // For kind 2, entry 0 is left to the sun pass above, so the loop starts at 1. Negative
        // entries, SUN_LIGHT among them, fail the range test and are skipped.
        for (int32_t k = zone ? 1 : 0; k < 3; ++k) {
            const int32_t assigned = o->zoneLights[k];
            if (assigned < 0 || assigned >= LIGHT_SLOT_COUNT || light == nullptr) continue;
            sendLight(*light, d.lights[assigned], mode.object);
            drawWith(d, light, hookTable(s, 1 + k), s->worldBuffers[i]);
        }
    }
    if (light == nullptr) return;
    for (int32_t k = firstCarried; k < endCarried; ++k) {
        devBufferSetViewProj(*light, "VIEWPROJ");
        devBufferSetMatrix(*light, "REFLEC", identity.m);
        sendLight(*light, d.lights[k], mode.object);
        states(d, {{18, 65}, {4, 5}});
        sendParams(s, *light, o, world);
        // The buffer depends on the lock flag: the main buffer at 1, otherwise the shadow buffer.
        // drawWith skips the pass if that buffer is null.
        drawWith(d, light, hookTable(s, 4), s->worldObjectLocked[i] == 1 ? s->worldBuffers[i] : s->worldShadowBuffers[i]);
    }
}

// Null when the object stands on no world object, so callers have to test the result.
const MeshObject* holder(SceneContext* s, const MeshObject* o)
{
    return o->worldUnder >= 0 && o->worldUnder < SCENE_OBJECTS ? s->worldObjects[o->worldUnder] : nullptr;
}

// Draws the added objects around the point through the render hooks, with a different filter for
// each form. The object form takes objects standing on a marked zone of kind 0, while the point
// form goes by the zone marks and object flags and may light an object with a temporary sun.
// sunSlot must be the first slot after the carried lights, or it would overwrite one of them.
void drawAddedObjects(SceneContext* s, const EnvMode& mode, int32_t sunSlot)
{
    RenderDevice& d = *s->device;
    const Mat4 identity = sv::identity();
    for (int32_t j = 0; j < s->addedCount && j < SCENE_OBJECTS; ++j) {
        MeshObject* o = s->addedObjects[j];
        if (o == nullptr) continue;
        const MeshObject* under = holder(s, o);
        if (mode.object) {
            if (j == mode.added || under == nullptr || under->neighbourMark == 0 || under->renderFlags0 != 0 ||
                (o->renderFlags0 & 4) != 0)
                continue;
            s->clonePassStage = -1;
            Vec3 position = o->position;
            if (sceneRenderHooks.renderObjectOwnEffect)
                sceneRenderHooks.renderObjectOwnEffect(s, j, &position, &o->worldMatrix, &identity, -1, -1, 0, 0, 0, s);
            continue;
        }
        if ((o->worldUnder >= 0 && (o->renderFlags0 & 4) != 0) || s->objectFlagsA[j] != 1 || o->zoneMark == 0 ||
            (under != nullptr && under->zoneMark == 0))
            continue;
        Vec3 centre = sv::add(sv::translation(o->worldMatrix), o->sphereCentre);
        devSetState(d, 4, 5);
        s->clonePassStage = -1;
        // Only objects over no zone or over a kind 2 zone can be sunlit; the others skip the light
        // test. The point tested lies half a unit below the centre.
        const bool tested = o->worldUnder < 0 || (under != nullptr && under->renderFlags0 == 2);
        const bool sunlit = tested && sceneTestPointLit(s, sv::sub(centre, {0, 0.5f, 0})) != 0;
        // Only the low two status bits count: 2 and 6 qualify, 3 does not. A clone qualifies
        // whatever its status.
        if (sunlit && ((o->objectStatus & 3) == 2 || o->cloneSource >= 0)) {
            // With no slot left a sunlit object is left out, not drawn by the other path.
            if (!freeSlot(sunSlot)) continue;
            const int32_t kept = d.lightCounter;
            const Vec3 at = sv::sub(centre, sv::scale(sv::unit(s->sunDirection), 100.0f));
            devSetLight(d, sunSlot, at, s->dayLightColour[0], s->dayLightColour[1], s->dayLightColour[2], 0.000025f,
                        5000.0f);
            if (sceneRenderHooks.renderAddedObjectAt)
                sceneRenderHooks.renderAddedObjectAt(s, j, sunSlot, &centre, &o->worldMatrix, &d.reflection, -1, 0, 0, s);
            // Put back at once so the temporary sun does not stay in the light count.
            d.lightCounter = kept;
        } else if (sceneRenderHooks.renderObjectOwnEffect) {
            sceneRenderHooks.renderObjectOwnEffect(s, j, &centre, &o->worldMatrix, &d.reflection, -1, -1, 0, 0, 0, s);
        }
    }
}

void glowStates(RenderDevice& d)
{
    devBindStage0(d, SPOT_TEXTURE);
    states(d, {{27, 103}, {4, 5}, {6, 18}, {6, 106}, {1, 1}});
}

// Renders what surrounds `centre` as seen from it. The order matters: zones are marked first,
// carried lights are gathered from the marked zones, and only then is the slot range they fill
// known to the draws that follow.
void renderEnvironment(SceneContext* s, const Vec3& eye, const Vec3& centre, int32_t depth, const EnvMode& mode)
{
    RenderDevice& d = *s->device;
    const Mat4 keptReflection = d.reflection;
    const float keptFocal = d.focal;
    const int32_t keptWidth = d.projectionWidth, keptHeight = d.projectionHeight;
    const bool preset21 = mode.object && devOption(d, 104) == 21;
    if (mode.object) {
        devSetReflectionPlane(d, sv::identity());
        devSetState(d, 9, 20);
    }
    states(d, {{21, 265}, {16, 64}});
    // Marks from an earlier render are cleared, since the loops below draw whatever is marked.
    for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i)
        if (s->worldObjects[i] != nullptr) s->worldObjects[i]->neighbourMark = 0;
    // The glow and sun sizes further down multiply by d.focal, so they scale with this value and
    // not with the main view's focal length.
    d.focal = 160.0f;
    devSetViewport(d, 0, 0, devTargetWidth(d), devTargetHeight(d));
    devSetProjection(d, 256, 256);
    if (s->worldCount > 0) sceneMarkNeighbourZones(s, -1, sceneFindClosestWorldObject(s, centre), 0, depth);
    Mat4 view = sv::identity();
    // The camera stands at `centre` and looks back towards `eye`, so it takes in what lies on the
    // viewer's side of the point.
    mat4ViewFromDir(view, centre, sv::sub(eye, centre), 0.0f);
    devSetView(d, view);

    // Lights carried by added objects in the marked zones, in the slots after the scene's own.
    const int32_t first = d.lightCounter;
    int32_t n = first;
    for (int32_t j = 0; j < s->addedCount && j < SCENE_OBJECTS; ++j) {
        const MeshObject* o = s->addedObjects[j];
        if (o == nullptr || o->worldUnder < 0) continue;
        const MeshObject* under = holder(s, o);
        const ObjectLight& l = o->lights[0];
        // Carried lights need a positive attenuation because sendLight divides by it; the negated
        // test also turns away NaN. Once the slots run out, further lights are skipped.
        if (under == nullptr || under->neighbourMark == 0 || !(l.attenuation > 0.0f) || !freeSlot(n)) continue;
        // The light's position is relative to its object, so it is taken through the object's
        // world matrix.
        devSetLight(d, n, sv::point(o->worldMatrix, l.position), l.colour.x, l.colour.y, l.colour.z, l.attenuation,
                    l.range);
        ++n;
    }
    for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i)
        if (s->worldObjects[i] != nullptr && s->worldObjects[i]->neighbourMark != 0)
            drawWorldObject(s, mode, i, first, n);

    devSetState(d, 18, 65);
    const uint8_t keptEnviro = s->enviroEachDraw;
    if (mode.object) s->enviroEachDraw = 0;
    drawAddedObjects(s, mode, n);
    s->enviroEachDraw = keptEnviro;
    states(d, {{18, 65}, {4, 5}, {6, 18}, {1, 0}});
    devSetWorld(d, sv::identity());

    // Covers the scene's own lights and the carried ones, so it has to run before the counter is
    // reset below.
    for (int32_t k = 0; k < n; ++k) {
        const LightSlot& l = d.lights[k];
        const Projected p = project(d, l.position);
        if (!p.visible) continue;
        const float q = d.focal * 0.5f / p.viewZ;
        glowStates(d);
        // The glow colour is halfway between the light's colour and white: a pure red (1,0,0)
        // glows as (1,0.5,0.5). At viewZ 20, with the focal length of 160, q is 4 and the quad is
        // 8 wide.
        devQuadDepth(d, p.depth, 1.0f, p.x - q, p.y - q, 2 * q, 2 * q, 0, 0, 1, 1, (l.colour[0] + 1) * 0.5f,
                     (l.colour[1] + 1) * 0.5f, (l.colour[2] + 1) * 0.5f, 1.0f);
        states(d, {{6, 106}, {27, 103}});
    }
    d.lightCounter = first;

    const MeshObject* target = mode.object && mode.added >= 0 ? s->addedObjects[mode.added] : nullptr;
    const MeshObject* targetUnder = target != nullptr ? holder(s, target) : nullptr;
    // The point form always tries to draw the sun; the object form does so only when its target
    // stands on no world object or on one of kind 2.
    const bool sun = !mode.object || targetUnder == nullptr || targetUnder->renderFlags0 == 2;
    if (sun) {
        const Projected p = project(d, sv::sub(centre, sv::scale(s->sunDirection, mode.object ? 10.0f : 100.0f)));
        if (p.visible) {
            // With a unit sunDirection and the sun straight ahead, h is 160 * 12 / 10 = 192 in the
            // object form and 160 * 4 / 100 = 6.4 in the point form.
            const float h = d.focal * (mode.object ? 12.0f : 4.0f) / p.viewZ;
            glowStates(d);
            devQuadDepthRgb(d, p.depth, 1.0f, p.x - h, p.y - h, 2 * h, 2 * h, 0, 0, 1, 1, 1, 1, 1);
            states(d, {{6, 106}, {27, 103}});
        }
    }
    // The stored values are put back directly. The viewport and view set above are not restored
    // here, so a caller that goes on drawing sets its own.
    d.focal = keptFocal;
    d.projectionWidth = keptWidth;
    d.projectionHeight = keptHeight;
    states(d, {{1, 1}, {6, 0}});
    devSetReflectionPlane(d, keptReflection);
    if (preset21) states(d, {{9, 21}, {12, 26}, {4, 5}, {18, 65}, {10, 0}, {1, 1}, {1, 259}, {11, 0}});
}

}  // namespace

int32_t sceneDaylightQuads(SceneContext* s, SunQuad* out)
{
    if (s->device == nullptr) return 0;
    RenderDevice& d = *s->device;
    const float alpha = intensityTowards(d, sv::scale(s->sunDirection, -1.0f));
    int32_t n = 0;
    const Projected far = project(d, sv::sub(s->cameraEye, sv::scale(s->sunDirection, 100.0f)));
    if (far.visible) {
        // With scale 1, focal length 1000, viewZ 100 and a width of 1920, half is 64 * 1000 / 100
        // = 640.
        const float half = s->dayLightScale * 64.0f * d.focal / far.viewZ * (1919.99988f / float(d.width));
        n += farDisc(s, far, half, alpha, out + n);
    }
    // The near disc belongs to the main view only, so a reflection gives up to three quads and the
    // main view up to two. With the same numbers and viewZ 5, its half size is 16 * 1000 / 5 =
    // 3200.
    if (s->reflectionPlaneFlag == 0) {
        const Projected nearDisc = project(d, sv::sub(s->cameraEye, sv::scale(s->sunDirection, 5.0f)));
        if (nearDisc.visible) {
            const float half = 30719.998f / float(d.width) * s->dayLightScale * d.focal / nearDisc.viewZ;
            out[n++] = {nearDisc.x - half, nearDisc.y - half, 2 * half, nearDisc.depth, s->dayLightColour[0],
                        s->dayLightColour[1], s->dayLightColour[2], alpha};
        }
    }
    return n;
}

void sceneDrawDaylight(SceneContext* s)
{
    if (s->device == nullptr) return;
    RenderDevice& d = *s->device;
    SunQuad quads[4];
    const int32_t n = sceneDaylightQuads(s, quads);
    states(d, {{9, 20}, {21, 265}, {5, 0}, {14, 0}, {5, 1}});
    const int32_t farCount = s->reflectionPlaneFlag != 0 ? n : std::min(n, 1);
    // The count alone cannot tell which disc is present: in the main view n = 1 may be the near
    // disc on its own. The far point is projected again so that farQuads is then 0 and quads[0] is
    // drawn as the near disc.
    const bool farVisible = project(d, sv::sub(s->cameraEye, sv::scale(s->sunDirection, 100.0f))).visible;
    const int32_t farQuads = farVisible ? farCount : 0;
    if (farQuads > 0) drawFar(d, quads, farQuads);
    if (s->reflectionPlaneFlag == 0 && n > farQuads) {
        devBindStage0(d, SPOT_TEXTURE);
        states(d, {{27, 103}, {4, 5}, {6, 18}, {1, 0}});
        quad(d, quads[farQuads]);
        devSetState(d, 27, 103);
        devFlushBatches(d);
    }
    // The near disc leaves kind 1 at 0, so it is set back to 1 whichever quads were drawn.
    devSetState(d, 1, 1);
}

void sceneDrawDaylightVector(SceneContext* s, const Vec3* point)
{
    if (s->device == nullptr || point == nullptr) return;
    RenderDevice& d = *s->device;
    const Vec3 dir = sv::unit(sv::sub(*point, s->cameraEye));
    const float alpha = intensityTowards(d, dir);
    states(d, {{9, 20}, {5, 0}, {14, 0}, {5, 1}});
    // Only the direction to the point matters: the sprite is placed 100 units from the eye however
    // far away the point is.
    const Projected p = project(d, sv::add(s->cameraEye, sv::scale(dir, 100.0f)));
    if (p.visible) {
        SunQuad quads[3];
        const int32_t n = farDisc(s, p, s->dayLightScale * 64.0f * d.focal / p.viewZ, alpha, quads);
        drawFar(d, quads, n);
    }
    devSetState(d, 1, 1);
}

void sceneRenderEnvironment(SceneContext* s, const Vec3* eye, const Vec3* centre, int32_t depth)
{
    if (s->device == nullptr || eye == nullptr || centre == nullptr) return;
    renderEnvironment(s, *eye, *centre, depth, EnvMode{false, -1});
}

void sceneRenderObjectEnvironment(SceneContext* s, const Vec3* eye, int32_t added)
{
    if (s->device == nullptr || eye == nullptr || added < 0 || added >= SCENE_OBJECTS) return;
    const MeshObject* o = s->addedObjects[added];
    if (o == nullptr) return;
    renderEnvironment(s, *eye, o->position, 1, EnvMode{true, added});
}
