/*
 * Supplies the steps that light passes have in common, and hands many results on through shared
 * state instead of return values. The zone marks stay in the world objects until the next marking,
 * the probe composition works through device states and the probe effect's parameters, and
 * entering a secondary record selects stores that leaving it puts back. Callers must therefore
 * keep the order: mark before reading marks, enter before drawing, leave afterwards.
 */
#include "render/passes/lights/light_pass_steps.h"

#include <cstring>

#include "device/buffers/effect_buffer.h"
#include "device/draw/draw_selection.h"
#include "device/draw/object_draw.h"
#include "device/effects/effect_params.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "device/view_matrices.h"
#include "mesh/mesh_record.h"
#include "render/passes/lights/lit_draw.h"
#include "render/passes/shadows/shadow_pass_support.h"
#include "scene/frame/shadow_volumes.h"
#include "scene/render_hooks.h"
#include "scene/scene_context.h"
#include "scene/secondary/secondary_scene.h"
#include "scene/vec_ops.h"

int32_t lightDepthBiasStep = 0;

namespace lightpass {

using shadowpass::position;

Vec3 lightPosition(const SceneContext* s, int32_t light)
{
    return light >= 0 && light < LIGHT_SLOT_COUNT ? s->device->lights[light].position : Vec3{};
}

float lightRange(const SceneContext* s, int32_t light)
{
    return light >= 0 && light < LIGHT_SLOT_COUNT ? s->device->lights[light].range : 0.0f;
}

float distanceTo(const MeshObject* o, const Vec3& light) { return vec3Length(sv::sub(position(o), light)); }

void markZones(SceneContext* s, const Vec3& lp)
{
    const int32_t n = s->worldCount < SCENE_OBJECTS ? s->worldCount : SCENE_OBJECTS;
    // Cleared in a loop of its own: the marking below also reaches linked objects at higher
    // indices, and clearing there would wipe those marks.
    for (int32_t i = 0; i < n; ++i)
        if (MeshObject* o = s->worldObjects[i]) o->neighbourMark = 0;
    auto shown = [&](int32_t i) {
        const MeshObject* o = shadowpass::world(s, i);
        return o != nullptr && o->zoneMark != 0 && shadowpass::worldPresent(s, i);
    };
    for (int32_t i = 0; i < n; ++i) {
        MeshObject* o = s->worldObjects[i];
        if (o == nullptr || s->worldBoneTrees[i] != nullptr || !shown(i)) continue;
        const float* b = o->worldBounds;
        // Bounds are x, y, z pairs. There is no lower limit in y: with y from 0 to 10, a light at
        // -5 counts and one at 10 does not.
        if (!(b[0] < lp.x && lp.x < b[1] && b[4] < lp.z && lp.z < b[5] && lp.y < b[3])) continue;
        o->neighbourMark = 1;
        if (o->renderFlags0 == 2) continue;
        const ZoneLinks& links = s->zoneLinks[i];
        // Links are followed one step only; shown also rejects a link to an empty entry before it
        // is dereferenced.
        for (int32_t k = 0; k < links.count && k < SCENE_ZONE_LINKS; ++k)
            if (shown(links.objects[k])) s->worldObjects[links.objects[k]]->neighbourMark = 1;
    }
}

Mat4 cameraMatrix(const SceneContext* s)
{
    Mat4 look, c;
    mat4Identity(look);
    mat4ViewFromDir(look, s->cameraEye, sv::sub(s->cameraTarget, s->cameraEye), 0.0f);
    mat4Multiply(c, look, s->viewTransform);
    return c;
}

void composeProbe(SceneContext* s, int32_t target)
{
    RenderDevice& d = *s->device;
    for (auto [kind, value] : {std::pair{9, target}, {1, 1}, {4, 0}, {6, 0}, {1, 0}}) devSetState(d, kind, value);
    EffectBuffer* probe = s->probeEffect;
    const int32_t i = target - shadowpass::SURFACE_BASE_CODE;
    const bool surface = i >= 0 && i < SECONDARY_SURFACE_COUNT;
    const int32_t w = surface ? d.secondaryWidth[i] : 0, h = surface ? d.secondaryHeight[i] : 0;
    if (probe != nullptr) {
        devBufferSetVector(*probe, "MAP", {1, 1, 0});
        devBufferSetVector(*probe, "MAPBASE", {0, 0, 0});
        // Half the size is taken off so the quad is centred on the origin: 1024 x 512 gives (-512,
        // -256). A target outside the secondary surfaces has size 0.
        devBufferSetVector(*probe, "DECAL", {float(-(w / 2)), float(-(h / 2)), 0});
        devBufferSetVector(*probe, "SCALE", {float(w), float(h), 0});
        devBufferSetMatrix(*probe, "PROJ", d.projection2d.m);
        for (int32_t k = 0; k < 4; ++k) {
            // The maps have falling codes, shadowMapTarget down to shadowMapTarget - 3. Binding
            // comes first, since the next line reads the texture from stage slot 0.
            devBindStage0(d, s->shadowMapTarget - k);
            devBufferSetTexture(*probe, "Tex", d.stageSlots[0]);
            devSetDrawEffect(d, probe);
            devSetGeometry(d, s->probeFaceBuffers[k]);
            devDrawBuffer(d);
        }
    }
    devSetState(d, 4, 1);
    devSetState(d, 4, 5);
    devSetDrawEffect(d, nullptr);
}

void drawAddedVolume(SceneContext* s, SceneContext* os, int32_t j, int32_t light, bool morphByOwnKeys)
{
    MeshObject* o = shadowpass::added(os, j);
    if (o == nullptr) return;
    const Vec3 lp = lightPosition(s, light), p = position(o);
    // countObjectMorphKeys follows a clone to its source. A clone with no keys of its own but a
    // source with 4 takes the morph branch only when morphByOwnKeys is false.
    const bool morph = morphByOwnKeys ? o->morphKeyCount > 0 : countObjectMorphKeys(os, j) >= 1;
    if (!morph) {
        sceneDrawObjectLight(os, j, light, o, &o->worldMatrix, s);
        return;
    }
    EffectBuffer* b = os->addedEdgeBuffers[j];
    if (b == nullptr) return;
    if (s->stencilShadowMode != 0)
        sceneVolumeSidesUnlessInside(b, lp, sv::add(p, o->sphereCentre), o->sphereRadius, s->cameraEye);
    devSetWorld(*s->device, o->worldMatrix);
    sceneSetMorphLightParams(os, b, o, &p, &lp, s->lightMargin + o->boundingRadius);
    // The sides-only choice may shorten the count, so the whole buffer is restored for the next
    // light.
    b->indexCount = b->indexCapacity;
}

void enterRecord(SceneContext* s, SecondaryScene* q)
{
    SceneContext* os = q->scene;
    os->baseRotation = q->baseRotation;
    os->baseTranslation = q->baseTranslation;
    std::memcpy(os->baseMatrix, q->baseMatrix, sizeof os->baseMatrix);
    if (q->textureStore != nullptr) secondarySceneSelectStores(q);
    (void)s;
}

void leaveRecord(SceneContext* s) { shadowpass::leaveSecondary(s); }

int32_t passLevel(const SceneContext* s) { return s->lightingLevelCopyB; }

}  // namespace lightpass
