/*
 * Draws what stands in front of a mirror or water plane through a reflection matrix, then the
 * glare of the lights. Four object passes run in a fixed order: static world objects, opaque added
 * objects, glass, and skinned world objects. The first pass records the largest radius it drew,
 * and the added-object passes use it to reject objects too large for the scene around the mirror,
 * so it has to run first. The scene's script function follows, and the glare quads come last. The
 * added and skinned passes set the scene's lightPassMode to -1.
 */
#include "render/passes/reflections/mirror_pass.h"

#include <algorithm>

#include "device/draw/draw_selection.h"
#include "device/draw/object_draw.h"
#include "device/draw/quad_batches.h"
#include "device/effects/effect_params.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "device/view_matrices.h"
#include "mesh/mesh_record.h"
#include "render/passes/clone_passes.h"
#include "render/passes/flat_skinned_draw.h"
#include "render/passes/lights/dynamic_lights.h"
#include "render/passes/lights/lit_draw.h"
#include "render/passes/material_hooks.h"
#include "render/passes/reflections/water_prepass.h"
#include "render/passes/shadows/shadow_pass_support.h"
#include "scene/builtin_effects.h"
#include "scene/frame/shadow_volumes.h"
#include "scene/frame/visibility.h"
#include "scene/objects/object_effects.h"
#include "scene/scene_context.h"
#include "scene/vec_ops.h"

using namespace shadowpass;

namespace {

constexpr int32_t GLARE_TEXTURE = 1022;
// Tested as a single bit, so each value from 4 to 7 in the low three bits of renderFlags0 puts an
// object in the glass pass.
constexpr int32_t GLASS_BIT = 4;

struct Mirror {
    SceneContext* s;
    RenderDevice& d;
    const Plane& plane;
    const Mat4& r;
    float maxRadius = 0.0f;

    // Positive in front of the plane, 0 on it. The callers test for > 0, so a point exactly on the
    // plane is left out.
    float side(const Vec3& p) const { return plane.a * p.x + plane.b * p.y + plane.c * p.z + plane.d; }
    DrawHookTable* table(int32_t k) const { return s->drawHookTables[k]; }

    void params(EffectBuffer& e, const MeshObject* o) const
    {
        const bool clone = s->currentClone >= 0;
        devBufferSetMatrix(e, "REFLEC", r.m);
        devBufferSetMatrix(e, "WORLD", o->worldMatrix.m);
        devBufferSetVector4(e, "VSParams", clone ? s->cloneVSParams : &o->vsParams.x);
        devBufferSetVector4(e, "PSParams", clone ? s->clonePSParams : &o->psParams.x);
    }
    void draw(int32_t i) const
    {
        devSetGeometry(d, s->worldBuffers[i]);
        devDrawBuffer(d);
    }

    // A world object lit by the ambient effect, then once for each of its three lights.
    void litWorld(int32_t i, const MeshObject* o) const
    {
        if (EffectBuffer* ambient = sceneBuiltinEffect(s, EFFECT_SCRIPT_AMBIENT)) {
            devSetDrawEffect(d, ambient);
            devSetHookTable(d, table(HOOKS_MATERIAL_ALT));
            devSetState(d, 4, 4);
            renderAmbientConstants(s, *ambient, o, o->worldMatrix, r,
                                   {s->sceneColour2[0], s->sceneColour2[1], s->sceneColour2[2]});
            draw(i);
        }
        // The object's own light effect wins over the built-in role. If neither exists the loop
        // still draws, but without sending parameters or a light block.
        EffectBuffer* e = objectEffect(o, OBJECT_EFFECT_LIGHT);
        if (e == nullptr) e = sceneBuiltinEffect(s, ROLE_LIGHT_PASS_EFFECT);
        devSetDrawEffect(d, e);
        devSetHookTable(d, table(HOOKS_FLAG1));
        if (e != nullptr) params(*e, o);
        for (int32_t k = 0; k < 3; ++k) {
            // Relies on the three light tables being numbered consecutively: k = 0, 1, 2 selects
            // tables 1, 2, 3, whose hooks pass only the groups holding mask bit 1, 2 or 4.
            devSetHookTable(d, table(HOOKS_FLAG1 + k));
            const int32_t slot = o->zoneLights[k];
            if (slot < 0 || slot >= LIGHT_SLOT_COUNT) continue;
            if (e != nullptr) renderSendLightBlock(*e, d.lights[slot], lightRangeVector(d.lights[slot].range));
            draw(i);
        }
        devSetDrawEffect(d, nullptr);
        devSetHookTable(d, nullptr);
    }

    void worldObjects()
    {
        for (int32_t i = 0; i < std::min(s->worldCount, SCENE_OBJECTS); ++i) {
            const MeshObject* o = s->worldObjects[i];
            if (o == nullptr) continue;
            // Tests a point three quarters of the way from worldBounds[2] to worldBounds[3]
            // instead of the object's origin. With bounds 0 and 4 the height is 3, so an object
            // whose origin lies below a water plane at 1 still counts as in front.
            const Vec3 t{o->worldMatrix.m[12], 0.75f * o->worldBounds[3] + 0.25f * o->worldBounds[2], o->worldMatrix.m[14]};
            devSetState(d, 6, 0);
            if (o->neighbourMark == 0 || !(side(t) > 0.0f) || o->renderFlags0 >= 2 || s->worldBoneTrees[i] != nullptr)
                continue;
            const uint8_t locked = s->worldObjectLocked[i];
            // 0 draws the object plainly, 1 draws it with ambient and lights through litWorld, and
            // anything higher leaves it out. The radius is recorded after this test, so skipped
            // objects do not raise it.
            if (locked > 1) continue;
            maxRadius = std::max(maxRadius, o->boundingRadius);
            if (locked == 0) {
                devSetWorld(d, o->worldMatrix);
                devSetState(d, 4, o->renderFlags0 != 0 ? 5 : 4);
            }
            for (auto [kind, value] : {std::pair{10, 0}, {1, 1}, {18, 65}}) devSetState(d, kind, value);
            if (locked == 0) {
                draw(i);
            } else {
                devSetWorld(d, o->worldMatrix);
                litWorld(i, o);
            }
        }
    }

    // Whether a world object that marks a zone of the mirror holds the object within the margin.
    bool inMarkedZone(const MeshObject* o, float margin, bool boxWithHolder) const
    {
        // An object with a holder is decided by that holder alone; a missing or unmarked one means
        // false, with no search of the other world objects.
        if (o->worldUnder >= 0) {
            const MeshObject* h = world(s, o->worldUnder);
            return h != nullptr && h->neighbourMark != 0 && h->renderFlags0 != 2 &&
                   (!boxWithHolder || sceneIsInsideObjectBox(s, o, h, margin));
        }
        for (int32_t k = 0; k < std::min(s->worldCount, SCENE_OBJECTS); ++k)
            if (const MeshObject* w = s->worldObjects[k]; w != nullptr && w->neighbourMark != 0 && w->renderFlags0 < 2 &&
                                                          s->worldBoneTrees[k] == nullptr &&
                                                          sceneIsInsideObjectBox(s, o, w, margin))
                return true;
        return false;
    }

    void addedObjects(bool glass)
    {
        // If no world object was drawn, maxRadius is 0 and the strict comparison below rejects
        // every added object. With a largest radius of 10, objects below 13 pass.
        const float reach = 1.3f * maxRadius;
        s->lightPassMode = -1;
        devSetState(d, 4, 4);
        for (int32_t j = 0; j < std::min(s->addedCount, SCENE_OBJECTS); ++j) {
            MeshObject* o = s->addedObjects[j];
            if (o == nullptr || ((o->renderFlags0 & GLASS_BIT) != 0) != glass || !(o->boundingRadius < reach)) continue;
            if (!(side(sv::translation(o->worldMatrix)) > 0.0f) || o->zoneMark == 0) continue;
            // The box is widened by 1.2 radii, or by 1 for glass without a holder. Glass with a
            // holder skips the box test, so its margin has no effect.
            const float margin = (glass && o->worldUnder < 0 ? 1.0f : 1.2f) * o->boundingRadius;
            if (!inMarkedZone(o, margin, !glass)) continue;
            sceneDrawObjectWithMatrices(s, j, &o->position, &o->worldMatrix, &r, -1, -1, 0, d.sceneTextureBase, s);
        }
    }

    void skinnedObjects() const
    {
        for (int32_t i = 0; i < std::min(s->worldCount, SCENE_OBJECTS); ++i) {
            const MeshObject* o = s->worldObjects[i];
            if (o == nullptr || s->worldBoneTrees[i] == nullptr || !worldPresent(s, i)) continue;
            const Vec3 t = sv::translation(o->worldMatrix);
            if (!(side(t) > 0.0f) || !inMarkedZone(o, o->boundingRadius, true)) continue;
            devSetWorld(d, o->worldMatrix);
            s->lightPassMode = -1;
            renderSkinnedObject(s, -1, i, o->worldUnder, t, 0, 0, s);
        }
    }

    static void step(float* p, const Mat4& m)
    {
        const float* e = m.m;
        // Copied first because p is overwritten in place while the sums still need the old values.
        const float x = p[0], y = p[1], z = p[2], w = p[3];
        for (int32_t k = 0; k < 4; ++k) p[k] = x * e[k] + y * e[4 + k] + z * e[8 + k] + w * e[12 + k];
        // The perspective divide: (4, 2, 1, 2) becomes (2, 1, 0.5, 1). A zero w leaves the point
        // undivided.
        if (p[3] != 0.0f)
            for (int32_t k = 0; k < 4; ++k) p[k] /= p[3];
    }

    void glare(int32_t n) const
    {
        for (auto [kind, value] : {std::pair{11, 0}, {4, 5}, {6, 18}, {1, 1}, {1, 17}, {21, 265}, {27, 103}})
            devSetState(d, kind, value);
        for (int32_t i = 0; i < std::min(n, LIGHT_SLOT_COUNT); ++i) {
            const Vec3 lp = d.lights[i].position;
            if (!(side(lp) > 0.0f)) continue;
            float p[4] = {lp.x, lp.y, lp.z, 1.0f};
            step(p, r);
            step(p, d.view);
            // The view depth is kept now because the projection overwrites p[2], and the quad's
            // size depends on it. Lights behind the camera are dropped before projecting.
            const float z = p[2];
            if (!(z > 0.0f)) continue;
            step(p, d.projection);
            step(p, d.screenMap);
            // The size falls with distance: at width 1920, focal 960 and z 26.4, half is about 100
            // and the quad about 200 across; at twice the depth it is half that.
            const float half = (1919.9999f / float(d.width)) * (d.focal * 2.75f / z);
            devBindStage0(d, GLARE_TEXTURE);
            devQuadDepthRgb(d, p[2] - 0.0001f, 1.0f, p[0] - half, p[1] - half, 2 * half, 2 * half, 0, 0, 1, 1, 1, 1, 1);
        }
        // Flushed here so that the queued quads are drawn while the states set at the top of this
        // method still hold.
        devFlushBatches(d);
    }
};

}  // namespace

void renderObjectsFrontOfPlane(SceneContext* s, const Plane& plane, const Mat4& reflection, float width, float height)
{
    if (s == nullptr || s->device == nullptr) return;
    Mirror m{s, *s->device, plane, reflection};
    m.worldObjects();
    // Opaque objects go before glass, so that the glass blends over what has already been drawn
    // behind it.
    m.addedObjects(false);
    m.addedObjects(true);
    m.skinnedObjects();
    renderRunScriptFunction(s->interiorReflectionFunction);
    devSetState(m.d, 11, 0);
    // Set after the script function, so that the glare pass does not depend on the reflection that
    // function leaves behind.
    devSetReflectionPlane(m.d, reflection);
    // The glare covers the device's light count unless dynamic lights are reflected; then the
    // count returned by that pass replaces it. glare limits either one to the number of light
    // slots.
    int32_t n = m.d.lightCounter;
    if (s->reflectionsWithDynamicLights != 0)
        n = renderReflectionDynamicLights(s, s->reflectionsWithSecondaries, s->drawClonesInReflections, width, height);
    m.glare(n);
}
