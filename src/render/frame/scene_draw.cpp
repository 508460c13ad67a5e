/*
 * Draws the current scene, or the main one when none is set, into the bound target: first the fog
 * background and environment sphere, then the objects, then flares, fog layers, particles and
 * lightning. The objects are drawn only in high-quality mode, by one of four branches that end
 * alike in plants, dynamic lights and flagged objects. Scene values, the reflection plane and the
 * device's detail-level switch are changed for one pass and then put back or reset, so the steps
 * depend on their order.
 */
#include "render/frame/scene_draw.h"

#include "device/draw/draw_selection.h"
#include "device/lights/device_lights.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/render_targets.h"
#include "device/view_matrices.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_record.h"
#include "player/frame/frame_drive.h"
#include "player/frame/frame_hooks.h"
#include "player/run/run_control.h"
#include "player/run/script_host_ops.h"
#include "player/window/view_camera.h"
#include "render/drawing/draw_device.h"
#include "render/drawing/render_states.h"
#include "render/features/lightning.h"
#include "render/frame/frame_helpers.h"
#include "render/frame/frame_overlays.h"
#include "render/frame/whole_frame.h"
#include "render/light_settings.h"
#include "render/main_scene_tables.h"
#include "render/passes/lights/dynamic_lights.h"
#include "render/passes/reflections/water_prepass.h"
#include "render/scene_view.h"
#include "scene/bones/bone_tree.h"
#include "scene/frame/daylight.h"
#include "scene/frame/frame_setup.h"
#include "scene/frame/shadow_volumes.h"
#include "scene/scene_context.h"

uint8_t captureActive = 0;

namespace {

// Does nothing when the script set no function or the host installed no runner, so callers need no
// test of their own.
void runHook(CompiledFunction* f) {
    if (f && scriptHostOps.runFunction) scriptHostOps.runFunction(f);
}

// The scene's per-view set-up with the lighting-level render it selects, over the current target.
void prepare(SceneContext& s, bool mirrors, bool shadows, bool reflections, int32_t level) {
    // The size is asked of the device on each call, so the set-up fits the target bound at that
    // moment.
    const RenderDevice& d = drawDevice();
    scenePrepareFrame(&s, viewCamera.eye, viewCamera.target, float(devTargetWidth(d)), float(devTargetHeight(d)), 0, 0,
                      mirrors, shadows, reflections, level, shadowMapDegrade);
}

// The light pass is only told whether shadows are on, so modes 1 and 2 act alike here; the number
// itself goes to prepare.
void closingDraws(SceneContext& s, int32_t shadows) {
    plantsDraw(&s);
    renderFrameDynamicLights(&s, shadows != 0);
    sceneDrawFlaggedObjects(&s);
}

// The water mirror: the mirrored pass with its fog layers and particles, the daylight, then the
// main pass over it.
void waterMirrorPass(SceneContext& s, RenderDevice& d, int32_t shadows, float w, float h) {
    setReflectionPlaneFlag(&s, 1);
    // The scene's water setting can only switch the detail level on; the kept value goes back
    // before the main pass whichever way it was.
    const uint8_t keptLod = d.lodEnabled;
    if (s.waterLod) devEnableLod(d, 1);
    renderState(d, 4, 4);
    runHook(preRenderFunction);
    renderState(d, 4, 5);
    // With mirrors, shadows and reflections all off, the mirrored view asks for no mirrors of its
    // own.
    prepare(s, false, false, false, 0);
    // Measured again because w and h date from before the water prepass; the fog layers still take
    // the older pair when the scene has no water effect.
    const float tw = float(devTargetWidth(d)), th = float(devTargetHeight(d));
    if (fogMode != 0) {
        if (s.waterEffect[0]) drawFogLayers(tw, th);
        else drawFogLayers(w, h);
        renderState(d, 6, 0);
    }
    devSetWorldIdentity(d);
    renderState(d, 6, 1);
    renderState(d, 1, 1);
    renderState(d, 1, 17);
    renderState(d, 4, 0);
    drawParticleKind(0, tw, th, s.cameraEye, s.particleDrawFar);
    renderState(d, 4, 1);
    renderState(d, 4, 5);
    runHook(postRenderFunction);
    if (s.dayLightSpot) sceneDrawDaylight(&s);
    // The post hook and the daylight above still belong to the mirrored view. From here the flag
    // and the device's plane are both cleared, so the main pass sees the scene unmirrored.
    setReflectionPlaneFlag(&s, 0);
    Mat4 identity;
    mat4Identity(identity);
    devSetReflectionPlane(d, identity);
    renderDepthOfFieldPass(&s);
    devEnableLod(d, keptLod);
    renderState(d, 4, 5);
    runHook(preRenderFunction);
    prepare(s, true, shadows != 0, true, shadows);
    closingDraws(s, shadows);
    renderState(d, 9, 20);
}

void objectsStage(SceneContext& s, RenderDevice& d, uint8_t full, float w, float h) {
    const int32_t worlds = sceneTableCount(s.worldCount);
    // Deforming comes before the mode test below, so trees with a deformable are brought up to
    // date even when no object is drawn. A negative index means the tree has none.
    for (int32_t i = 0; i < worlds; ++i)
        if (BoneTree* tree = s.worldBoneTrees[i]; tree && tree->deformableIndex >= 0) worldBoneTreeDeform(i);
    if (s.highQualityMode != 1) return;
    s.clonesDraw = 1;
    // These marks serve the draw only: an object with nodes or with morph keys gets 0. The
    // visibility call at the end replaces them.
    for (int32_t i = 0; i < worlds; ++i)
        if (MeshObject* r = s.worldObjects[i]) r->zoneMark = s.worldNodeCount[i] <= 0 && r->morphKeyCount <= 0;
    setSceneViewMatrices(&s, viewCamera.eye, viewCamera.target);
    const int32_t shadows = shadowMode;
    // The script's own plane wins over the water. The prepass is called only when full is 1 and
    // that plane is inactive, and its result picks the mirror branch.
    if (full == 1 && reflectionPlaneActive) {
        setReflectionPlaneFlag(&s, 1);
        renderState(d, 4, 5);
        runHook(preRenderFunction);
        prepare(s, false, shadows != 0, false, shadows);
        closingDraws(s, shadows);
    } else if (full == 1 && renderPlaneObjectsPrepass(&s)) {
        waterMirrorPass(s, d, shadows, w, h);
    } else if (full == 1) {
        setReflectionPlaneFlag(&s, 0);
        renderState(d, 4, 5);
        runHook(preRenderFunction);
        prepare(s, true, shadows != 0, true, shadows);
        closingDraws(s, shadows);
    } else {
        // The far distance and the scene colour are borrowed for this branch and restored below; a
        // colour part of 0.8 is drawn as 0.4 and reads 0.8 again afterwards.
        const float keptFar = s.zfarDistance;
        s.zfarDistance = glowDistance;
        setReflectionPlaneFlag(&s, 0);
        float keptAmbient[3];
        for (int32_t c = 0; c < 3; ++c) {
            keptAmbient[c] = s.sceneColour[c];
            s.sceneColour[c] *= 0.5f;
        }
        prepare(s, true, softShadowsInGlow >= 1, true, -1);
        plantsDraw(&s);
        renderFrameDynamicLights(&s, false);
        sceneDrawFlaggedObjects(&s);
        for (int32_t c = 0; c < 3; ++c) s.sceneColour[c] = keptAmbient[c];
        s.zfarDistance = keptFar;
    }
    sceneObjectsVisibility(s, false);
}

void closingStage(SceneContext& s, RenderDevice& d, uint8_t full, float w, float h) {
    renderState(d, 10, 0);
    renderState(d, 4, 0);
    renderState(d, 6, 18);
    renderState(d, 1, 17);
    // A capture draws the flares even when the parameter is off.
    if (playerParam(PARAM_LIGHTS) == 1 || captureActive) drawLightFlares();
    if (full == 1 && fogMode != 0) drawFogLayers(w, h);
    devSetWorldIdentity(d);
    renderState(d, 1, 1);
    renderState(d, 11, 0);
    renderState(d, 6, 0);
    renderState(d, 4, 5);
    if (s.highQualityMode != 0) runHook(postRenderFunction);
    // The projection size setProjectionXY stored; the target's own size until one was stored.
    const int32_t pw = d.projectionWidth > 0 ? d.projectionWidth : int32_t(w);
    const int32_t ph = d.projectionHeight > 0 ? d.projectionHeight : int32_t(h);
    // Only the viewport differs by target: the back buffer takes the stored projection size,
    // another target its own full size. The projection uses pw and ph for both.
    if (devIsBackBufferTarget(d)) devSetViewport(d, 0, 0, pw, ph);
    else devSetViewport(d, 0, 0, int32_t(w), int32_t(h));
    devSetProjection(d, pw, ph);
    devSetView(d, viewMatrix);
    devSetWorldIdentity(d);
    renderState(d, 6, 1);
    renderState(d, 1, 1);
    renderState(d, 1, 17);
    renderState(d, 4, 5);
    drawParticleSystems(w, h, s.cameraEye, s.particleDrawFar);
    lightningDraw(lightningCurrentBank());
    renderState(d, 4, 5);
}

}  // namespace

void renderCurrentScene(uint8_t full) {
    SceneContext& s = currentScene ? *currentScene : mainScene;
    RenderDevice& d = drawDevice();
    if (d.sceneTextureBase > 0 && !s.companionTextures) {
        d.sceneTextureBase = 0;
        frameHooks.sceneSetTextureShift(0);
    }
    // Stays 0 unless the objects stage finds the scene in high-quality mode and sets it.
    s.clonesDraw = 0;
    const float w = float(devTargetWidth(d)), h = float(devTargetHeight(d));
    renderState(d, 11, 0);
    renderState(d, 4, 5);
    if (fogMode != 0) drawFogBackground(w, h);

    renderState(d, 23, 75);
    renderState(d, 23, 74);
    renderState(d, 23, 7168);
    renderState(d, 4, 5);
    devSetView(d, viewMatrix);
    devSetAmbient(d, 0.1f, 0.1f, 0.3f);
    if (playerParam(PARAM_DRAWENV)) drawEnvironmentSphere(full == 1 ? 1 : 0);
    devSetWorldIdentity(d);
    renderState(d, 10, 0);

    if (s.worldCount > 0 || s.addedCount > 0 || s.secondaryScenes.count > 0) objectsStage(s, d, full, w, h);
    closingStage(s, d, full, w, h);
}
