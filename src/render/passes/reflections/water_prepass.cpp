/*
 * Finds a water plane near the camera and prepares the device for drawing the scene mirrored in
 * it, then blurs the result and restores the target. The pre-pass leaves its findings in the scene
 * context: the object's index, the normalised plane and the render target in use before. The later
 * blur pass reads that index and target, so it must follow a pre-pass that returned true whenever
 * water reflections are on. Without them the mirror is drawn in place, bounded by stencil marks.
 */
#include "render/passes/reflections/water_prepass.h"

#include <algorithm>

#include "device/device_options.h"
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
#include "foundation/maths/mat4.h"
#include "mesh/mesh_record.h"
#include "render/light_settings.h"
#include "render/pass_shared.h"
#include "render/passes/material_hooks.h"
#include "render/passes/shadows/shadow_pass_support.h"
#include "scene/builtin_effects.h"
#include "scene/frame/frame_setup.h"
#include "scene/frame/visibility.h"
#include "scene/scene_context.h"
#include "scene/vec_ops.h"

namespace {

constexpr int32_t BLUR_TARGET = 50044;     // secondary surface 6
constexpr int32_t BLUR_TEXTURE = -7;       // its texture
constexpr int32_t BACK_BUFFER_TARGET = 13;
constexpr int32_t OPTION_RENDER_TARGET = 74;

// The planeCount test is what makes planes[0] readable for the object the pre-pass picks.
bool isWaterPlane(const MeshObject* o) { return o != nullptr && o->renderFlags0 == 2 && o->planeCount > 0; }

Mat4 waterPrepassPlacement(const MeshObject* o)
{
    Mat4 m;
    mat4Identity(m);
    mat4RotateEulerVecDeg(m, o->rotation);
    // The position is added to the translation elements after the rotation is built, so it is not
    // itself rotated.
    m.m[12] += o->position.x;
    m.m[13] += o->position.y;
    m.m[14] += o->position.z;
    return m;
}

int32_t firstQualifyingPlane(SceneContext* s)
{
    const float zfar = s->zfarDistance;
    // The lowest index that qualifies wins, not the nearest plane. The cheap height and distance
    // tests come before the visibility query.
    for (int32_t i = 0; i < std::min(s->worldCount, SCENE_OBJECTS); ++i) {
        const MeshObject* o = s->worldObjects[i];
        if (!isWaterPlane(o) || o->zoneMark == 0) continue;
        // Height counts one way: with zfar 1000 a plane 499 above the camera target passes and one
        // 500 above fails, while a plane below the target passes at any depth. The negated
        // comparison also rejects a NaN.
        if (!(o->position.y - s->cameraTarget.y < 0.5f * zfar)) continue;
        // The radius is scaled by one over the square root of two. With radius 100, zfar 1000 and
        // a divisor of 4 the limit is 70.7 + 250 = 320.7.
        const float limit = o->boundingRadius * 0.70710677f + zfar / waterDistanceDivisor;
        if (!(vec3Length(sv::sub(o->position, s->cameraTarget)) < limit)) continue;
        if (sceneTestWorldVisible(s, i, 666)) return i;
    }
    return -1;
}

template <class Fn>
void forEachWaterPlane(SceneContext* s, Fn fn)
{
    for (int32_t k = 0; k < std::min(s->worldCount, SCENE_OBJECTS); ++k)
        if (isWaterPlane(s->worldObjects[k])) fn(k, s->worldObjects[k]);
}

void drawWorldBuffer(SceneContext* s, int32_t k)
{
    devSetGeometry(*s->device, s->worldBuffers[k]);
    devDrawBuffer(*s->device);
}

// The water objects' pixels marked 1 in the stencil, their depth put back to the far plane.
void markPlaneStencil(SceneContext* s, const Vec3& ambient)
{
    RenderDevice& d = *s->device;
    Mat4 identity;
    mat4Identity(identity);
    setDeviceStates(d, {{5, 98}, {14, 98}});
    devSetAmbient(d, ambient.x, ambient.y, ambient.z);
    devSetState(d, 1, 259);
    // All water objects are marked here, not just the one whose plane is reflected.
    forEachWaterPlane(s, [&](int32_t k, const MeshObject* o) {
        devSetWorld(d, waterPrepassPlacement(o));
        setDeviceStates(d, {{4, 4}, {10, 0}, {18, 67}, {1, 1}, {9, 19}, {12, 24}});
        if (s->worldObjectLocked[k] != 0) {
            EffectBuffer* e = sceneBuiltinEffect(s, EFFECT_SCRIPT_AMBIENT);
            devSetDrawEffect(d, e);
            devSetHookTable(d, s->drawHookTables[HOOKS_MATERIAL_ALT]);
            devSetState(d, 4, 5);
            if (e != nullptr) {
                devBufferSetViewProj(*e, "VIEWPROJ");
                renderAmbientConstants(s, *e, o, waterPrepassPlacement(o), identity, ambient);
            }
        }
        drawWorldBuffer(s, k);
    });
    setDeviceStates(d, {{6, 0}, {4, 5}, {1, 1}, {9, 70}, {12, 26}, {1, 257}, {5, 0}});
    devQuadNow(d, 0, 0, float(devTargetWidth(d)), float(devTargetHeight(d)), 0, 0, 1, 1, 0, 0, 0);
    setDeviceStates(d, {{9, 21}, {12, 26}, {4, 5}, {18, 65}, {10, 0}, {1, 1}, {1, 259}, {11, 0}});
}

// Drawing redirected into the water reflection surface, the target saved for the blur.
void selectReflectionSurface(SceneContext* s)
{
    RenderDevice& d = *s->device;
    // Read before the target changes below; renderDepthOfFieldPass returns drawing to this value.
    s->savedTarget = devOption(d, OPTION_RENDER_TARGET);
    sceneSetRenderTarget(s, s->waterDetailPair[1]);
    devClearAll(d);
    // The conditional applies to the whole "or": 36 when scaling is on or the saved target is the
    // back buffer, otherwise 37.
    devSetState(d, 8, s->waterScaling != 0 || s->savedTarget == BACK_BUFFER_TARGET ? 36 : 37);
    devSetState(d, 21, 265);
    devViewportFull(d);
    if (s->waterScaling != 0) devProjectionFromFocal(d);
    else devResetProjection(d);
    devSetView(d, s->sceneView);
}

}  // namespace

void renderAmbientConstants(SceneContext* s, EffectBuffer& e, const MeshObject* o, const Mat4& world,
                            const Mat4& reflection, const Vec3& ambient)
{
    const bool clone = s->currentClone >= 0;
    devBufferSetMatrix(e, "REFLEC", reflection.m);
    devBufferSetMatrix(e, "WORLD", world.m);
    devBufferSetVector4(e, "VSParams", clone ? s->cloneVSParams : &o->vsParams.x);
    devBufferSetVector4(e, "PSParams", clone ? s->clonePSParams : &o->psParams.x);
    devBufferSetVector(e, "Ambient", ambient);
}

bool renderPlaneObjectsPrepass(SceneContext* s)
{
    if (s == nullptr || s->device == nullptr || s->exteriorReflectionsOff != 0) return false;
    RenderDevice& d = *s->device;
    const Vec3 ambient{s->sceneColour[0], s->sceneColour[1], s->sceneColour[2]};
    renderInstallHookTables(s);
    const int32_t index = firstQualifyingPlane(s);
    if (index < 0) return false;
    const MeshObject* o = s->worldObjects[index];
    devSetWorld(d, waterPrepassPlacement(o));
    const Plane& p = o->planes[0];
    const Vec3 eye = s->cameraEye;
    // The sign alone matters, so the plane can be used before it is normalised. For the plane (0,
    // 2, 0, -10) an eye at height 8 gives 6 and the water is drawn plainly, while an eye at height
    // 3 gives -4 and the reflection is prepared.
    if (p.a * eye.x + p.b * eye.y + p.c * eye.z + p.d > 0.0f) {
        setDeviceStates(d, {{4, 5}, {10, 0}, {18, 67}, {1, 1}, {1, 258}, {9, 19}, {9, 70}});
        Mat4 identity;
        mat4Identity(identity);
        // An identity matrix stands in for the mirror, so a reflection installed earlier does not
        // affect this plain draw.
        devSetReflectionPlane(d, identity);
        devSetDrawEffect(d, nullptr);
        forEachWaterPlane(s, [&](int32_t k, const MeshObject* w) {
            devSetWorld(d, waterPrepassPlacement(w));
            drawWorldBuffer(s, k);
        });
        setDeviceStates(d, {{1, 259}, {9, 20}, {12, 258}});
        return false;
    }
    // With the stencil off neither a surface nor marks are prepared, yet the reflection is still
    // installed and the result is still true.
    if (d.stencilEnabled != 0) {
        if (sceneWaterReflections(s)) selectReflectionSurface(s);
        else markPlaneStencil(s, ambient);
    }
    // A pack's plane need not be of unit normal; its reflection is made from the normalised plane.
    Plane n = p;
    // The plane (0, 2, 0, -10) becomes (0, 1, 0, -5), which mirrors height 3 to height 7. The copy
    // keeps the object's own plane unchanged.
    planeNormalize(n);
    Mat4 r;
    mat4Identity(r);
    mat4SetReflection(r, n.a, n.b, n.c, n.d);
    devSetReflectionPlane(d, r);
    s->reflectingObject = index;
    s->reflectionPlane[0] = n.a;
    s->reflectionPlane[1] = n.b;
    s->reflectionPlane[2] = n.c;
    s->reflectionPlane[3] = n.d;
    return true;
}

void renderDepthOfFieldPass(SceneContext* s)
{
    if (s == nullptr || s->device == nullptr) return;
    RenderDevice& d = *s->device;
    const bool water = sceneWaterReflections(s);
    if (water) {
        const MeshObject* o = shadowpass::world(s, s->reflectingObject);
        // A missing object gives no rings, which skips the blur but not the restoring of the
        // target. The rings > 0 test below also keeps 1 / rings from dividing by zero; 4 rings
        // send 0.25.
        const int32_t rings = o != nullptr ? std::min(o->reflectionSteps[0], MAX_BLUR_RINGS) : 0;
        EffectBuffer* blur = sceneBuiltinEffect(s, EFFECT_SCRIPT_SHADER_DOF);
        if (rings > 0) {
            // These are the reflection surface's sizes and must be read before the target
            // switches; W and H, read after it, are the blur target's.
            const float w = float(devTargetWidth(d)), h = float(devTargetHeight(d));
            sceneSetRenderTarget(s, BLUR_TARGET);
            devClearAll(d);
            const float W = float(devTargetWidth(d)), H = float(devTargetHeight(d));
            setDeviceStates(d, {{9, 20}, {12, 258}, {6, 0}, {1, 0}});
            if (blur != nullptr)
                devBufferSetVector4f(*blur, "PARAMS", 0.0f, o->reflectionStepSizes[0], 1.0f, 1.0f / float(rings));
            setDeviceStates(d, {{11, 0}, {4, 5}});
            devBindStage0(d, s->waterDetailPair[0]);
            devSetQuadEffect(d, blur);
            devQuad(d, 0, 0, w, h, 0, 0, 1, 1, 1, 1, 1, 1);
            // Flushed while the blur effect is still selected, so that the batched quad is drawn
            // with it.
            devFlushBatches(d);
            devSetQuadEffect(d, nullptr);
            sceneSetRenderTarget(s, s->waterDetailPair[1]);
            setDeviceStates(d, {{9, 20}, {4, 5}, {12, 258}, {6, 0}, {1, 0}});
            devBindStage0(d, BLUR_TEXTURE);
            // The first quad filled just w by h of the blur target, so the copy back samples that
            // part alone: 800 of 1024 pixels gives a right edge of 0.78125. A zero size falls back
            // to 1.
            devQuad(d, 0, 0, w, h, 0, 0, W > 0 ? w / W : 1.0f, H > 0 ? h / H : 1.0f, 1, 1, 1, 1);
            devFlushBatches(d);
            devSetState(d, 1, 1);
        }
        sceneSetRenderTarget(s, s->savedTarget);
        devSetView(d, s->sceneView);
        setDeviceStates(d, {{1, 1}, {1, 259}, {9, 20}, {12, 258}});
    }
    renderInstallHookTables(s);
    // Water reflections were drawn into a surface of their own, so the restored target's depth and
    // stencil are cleared only when the mirror was drawn in place.
    if (s->reflectionPlaneFlag != 0 && !water) {
        setDeviceStates(d, {{1, 259}, {9, 20}, {12, 258}});
        devClearDepth(d);
        devClearStencil(d);
    }
}
