#include "player/frame/frame_step.h"

#include "device/draw/draw_selection.h"
#include "device/render_device.h"
#include "device/textures/render_targets.h"
#include "device/state_switcher.h"
#include "device/view_matrices.h"
#include "player/frame/frame_drive.h"
#include "player/frame/frame_hooks.h"
#include "player/frame/keyframe_store.h"
#include "player/run/main_program.h"
#include "player/run/run_control.h"
#include "player/run/script_host_ops.h"
#include "player/frame/scene_run_hooks.h"
#include "player/run/script_restart.h"

#include <cmath>

DerivedMatrices derivedMatrices{};

void deriveMatrices(const RenderDevice& device) {
    DerivedMatrices& d = derivedMatrices;
    mat4Multiply(d.worldView, device.world, device.cameraView);
    mat4Multiply(d.worldViewProjection, d.worldView, device.projection);
    mat4Multiply(d.worldViewProjectionViewport, d.worldViewProjection, device.screenMap);
    mat4Multiply(d.viewProjection, device.cameraView, device.projection);
    mat4Multiply(d.viewProjectionViewport, d.viewProjection, device.screenMap);
}

namespace {

// What LOOP() may have left: batches drawn, the built-in quad effect, depth on, and the back buffer
// with the frame's viewport, projection and view when another target is still selected.
void afterLoop(RenderDevice& device) {
    devFlushBatches(device);
    devSetQuadEffect(device, nullptr);
    devSetState(device, 1, 1);
    if (devIsBackBufferTarget(device)) return;
    devSetState(device, 9, 13);
    device.nearPlane = defaultNearPlane;
    device.farPlane = defaultFarPlane;
    devSetViewport(device, 0, 0, viewWidth, viewHeight);
    devSetProjection(device, viewWidth, viewHeight);
    devSetView(device, viewMatrix);
}

// Cut flags outside the table read as 0.
uint8_t cutAt(const KeyframeStore& s, int64_t key) {
    return key >= 0 && key < KEYFRAME_CUT_FLAGS ? s.cut[key] : 0;
}

void playbackAdvance() {
    KeyframeStore& s = mainKeyframeStore;
    // A time that setDT made negative, not a number or beyond every key counts as 0.
    float now = playbackTime;
    if (!(now >= 0.0f) || now > float(KEYFRAME_CUT_FLAGS) * 4.0f) now = 0.0f;
    const int64_t c = int64_t(now);
    s.currentKey = int32_t(c);
    const float step = ((timeDt() * 0.1f) * float(s.speed)) * 0.01f;
    float t = cutAt(s, c) == 0 || cutAt(s, c + 1) == 1 ? now + step : float(c + 1);
    playbackTime = t;
    const int32_t n = s.lastKey + 1;
    if (t > float(n)) {
        if (playerParam(PARAM_SINGLE) == 1) {
            if (playerParam(PARAM_EXECUTESCRIPT)) scriptRestart(1);
            playbackTime = 0.0f;
            runControl.running = 0;
            runControl.steppedMarker = 0;
            s.currentKey = 0;
            keyframeApplyKey(-1);
            return;
        }
        ++s.loopCount;
        t -= float(n);
        playbackTime = t;
    }
    const float whole = std::trunc(t);
    const int32_t k1 = int32_t(int64_t(whole) % n);
    const int32_t k2 = (k1 + 1) % n;
    const float f = t - whole;
    if (playerParam(PARAM_CAMERA)) keyframeObjects.animateCamera(k1, k2, f);
    const int32_t worlds = keyframeObjects.worldCount();
    for (int32_t i = 0; i < worlds && i < KEYFRAME_SLOTS; ++i) keyframeObjects.animateWorld(i, k1, k2, f);
    const int32_t addeds = keyframeObjects.addedCount();
    for (int32_t i = 0; i < addeds && i < KEYFRAME_SLOTS; ++i) keyframeObjects.animateAdded(i, k1, k2, f);
}

}  // namespace

void runFrameStep() {
    sceneRunHooks.frameStepBegin();
    if (playerParam(PARAM_EXECUTESCRIPT)) {
        RenderDevice& device = renderDevice();
        syncClock += timeDt();
        deriveMatrices(device);
        devSetState(device, 4, 1);
        devSetState(device, 4, 5);
        if (mainProgramCompiled && scriptHostOps.hasEntry(SCRIPT_ENTRY_LOOP)) scriptHostOps.runEntry(SCRIPT_ENTRY_LOOP);
        frameHooks.sound3DUpdate();
        afterLoop(device);
    }
    animationOffsetPosition = Vec3{};
    animationOffsetRotation = Vec3{};
    if (!mainKeyframeStore.active) return;
    playbackAdvance();
}
