/*
 * Runs one frame from input to timing: restart key, window size, camera and object refresh,
 * drawing, presenting, and the time step for the next frame. frameDrive is the entry and calls
 * drawFrame only when the device begins a frame. drawFrame puts down the backdrop and scene, then
 * the built-in glow, then the script's step, and last a glow drawn by a script function. The
 * passes share the view size, the view matrix, the device's numbered states and the globals that
 * name the current target, so the order of these calls matters.
 */
#include "player/frame/frame_drive.h"

#include "device/draw/glow_passes.h"
#include "device/draw/quad_batches.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/render_targets.h"
#include "device/textures/texture_slots.h"
#include "device/view_matrices.h"
#include "platform/window/window_system.h"
#include "player/frame/added_refresh.h"
#include "player/frame/frame_hooks.h"
#include "player/frame/frame_present.h"
#include "player/frame/frame_refresh.h"
#include "player/frame/frame_step.h"
#include "player/frame/frame_timer.h"
#include "player/frame/keyframe_store.h"
#include "player/frame/scene_objects.h"
#include "player/frame/scene_run_hooks.h"
#include "player/frame/script_frame.h"
#include "player/run/run_control.h"
#include "player/run/run_start.h"
#include "player/run/script_host_ops.h"
#include "player/run/script_restart.h"
#include "player/startup/loading_screen.h"
#include "player/window/display_state.h"
#include "player/window/input_state.h"
#include "player/window/view_camera.h"
#include "player/window/view_input.h"
#include "player/window/window_proc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

int32_t viewWidth = 0;
int32_t viewHeight = 0;
uint8_t frameInProgress = 0;
int32_t menuBarHasMouse = 0;
Mat4 viewMatrix = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
float fpsSmoothed = 30.0f;
GlowSettings glowSettings;
int32_t secondaryTargetActive = 0;
// 13 is the code given to state 9 for drawing into the frame itself; the glow passes return to it.
int32_t currentTargetCode = 13;
float defaultNearPlane = 0.01f;
float defaultFarPlane = 6666.0f;

namespace {

constexpr int32_t KEY_TAB = 9;
constexpr int32_t KEY_F7 = 118;
constexpr int32_t KEY_F10 = 121;
constexpr int32_t KEY_LEFT_SHIFT = 160;
constexpr float EFFECT_CLOCK_WRAP = 301.5929f;
constexpr int32_t GLOW_SOURCE = 50039;
constexpr int32_t GLOW_TARGET = 50040;
constexpr int32_t TEXTURE_LIGHT = 1022;

int32_t lastBumpSlotSetting = 0;

void restartKey() {
    // The keys are cleared first, so that a pair still held does not by itself restart again on
    // the next frame.
    inputState.keys[KEY_LEFT_SHIFT] = 0;
    inputState.keys[KEY_TAB] = 0;
    sceneRunHooks.showAllSlots();
    if (playerParam(PARAM_EXECUTESCRIPT)) scriptRestart(1);
    playbackTime = 0.0f;
    // The run is marked stopped while playback and keyframes go back to the start, and marked
    // running again before runStart.
    runControl.running = 0;
    runControl.steppedMarker = 0;
    mainKeyframeStore.currentKey = 0;
    keyframeApplyKey(-1);
    if (mainKeyframeStore.lastKey > 0) keyframeTakeBasePlacement();
    sceneRunHooks.prepareRunFlags(RUN_FLAGS_ALL);
    runControl.running = 1;
    playbackTime = 0.0f;
    // The restart happens inside a frame that then goes on, so its step is set to the neutral 1
    // rather than left at the last measured value.
    timeDt() = 1.0f;
    if (playerParam(PARAM_EXECUTESCRIPT)) runStart();
    frameTimerReset();
}

// F7 held: every object's buffers are rebuilt by the next refresh.
void markAllObjectsChanged() {
    const SceneObjects& s = sceneObjects;
    for (auto [table, count] : {std::pair{s.worldObjects, *s.worldCount}, std::pair{s.addedObjects, *s.addedCount}}) {
        // A missing table counts as empty and the count is held within the slots, so -1 gives 0.
        // Empty slots inside the range are skipped.
        const int32_t n = table ? std::clamp(count, 0, SCENE_OBJECT_SLOTS) : 0;
        for (int32_t i = 0; i < n; ++i)
            if (table[i] != nullptr) table[i]->changed = 1;
    }
}

// The shift is held both in the device and behind the scene hook; setting them together keeps the
// two equal.
void setTextureShifts(RenderDevice& device, int32_t shift) {
    device.sceneTextureBase = shift;
    frameHooks.sceneSetTextureShift(shift);
}

// Repeated at several points of a frame, because hooks, glow passes and the script step may leave
// other values behind.
void viewportProjectionView(RenderDevice& device) {
    devSetViewport(device, 0, 0, viewWidth, viewHeight);
    devSetProjection(device, viewWidth, viewHeight);
    devSetView(device, viewMatrix);
}

// The client size becomes the device's when the window procedure saw a resize; never in low
// resolution, where the device keeps its own size.
void followWindowSize(RenderDevice& device) {
    if (displayState.lowResolution) return;
    WinRect client{};
    if (!winGetClientRect(displayState.renderWindow, &client)) return;
    const int32_t w = client.right - client.left;
    const int32_t h = client.bottom - client.top;
    // A resize message that ends at the size already in use does not touch the device.
    if (resizePending && (w != displayState.width || h != displayState.height)) {
        devCreateOrResize(device, w, h);
        displayState.width = w;
        displayState.height = h;
    }
}

// The glow source selected, cleared and given the frame's projection and view.
void glowSourceBegin(RenderDevice& device) {
    // The shift stays set when a glow pass ends. drawFrame puts it back to 0 before the script
    // step and at the start of each frame.
    setTextureShifts(device, glowSettings.textureShift);
    devSetState(device, 9, GLOW_SOURCE);
    devSetState(device, 8, 36);
    devSetState(device, 1, 1);
    devClearAll(device);
    // The projection uses the frame's size, not the glow source's, so that the glow image has the
    // same framing as the picture it is laid over.
    devSetProjection(device, viewWidth, viewHeight);
    devSetView(device, viewMatrix);
    secondaryTargetActive = 1;
    currentTargetCode = GLOW_SOURCE;
}

// The rectangle is measured in the device's target size, while the last ratio is that of the
// frame. Select the target before calling this.
void glowBlur(RenderDevice& device, float factor, int32_t focus) {
    devGlowPass(device, 0, 0, float(devTargetWidth(device)), float(devTargetHeight(device)), factor, focus,
                glowSettings.aspect, float(viewWidth) / float(viewHeight));
}

// The glow target laid over the whole frame.
void glowOverlay(RenderDevice& device) {
    devBindStage0(device, -3);
    // The passes before this drew into the glow targets, so the viewport is set to the whole frame
    // again.
    devSetViewport(device, 0, 0, viewWidth, viewHeight);
}

// The scene drawn into the glow source, darkened by its light texture, blurred into the glow target,
// then laid over the frame.
void glowPass(RenderDevice& device, float factor, int32_t focus) {
    glowSourceBegin(device);
    frameHooks.renderWholeFrame(glowSettings.shadows);

    devSetState(device, 4, 5);
    devSetState(device, 21, 265);
    devSetState(device, 1, 0);
    devSetState(device, 6, glowSettings.timeMachine ? 71 : 1);
    devBindStage0(device, TEXTURE_LIGHT);
    devQuad(device, 0, 0, float(devTargetWidth(device)), float(devTargetHeight(device)), 0, 0, 1, 1, 0, 0, 0, 1);
    // Flushed here so that the light quad is down before the daylight is drawn over it.
    devFlushBatches(device);
    frameHooks.sceneDrawDaylight();

    devSetState(device, 1, 1);
    devSetState(device, 9, GLOW_TARGET);
    devSetState(device, 8, 37);
    devSetState(device, 6, 0);
    devSetState(device, 21, 265);
    devBindStage0(device, -2);
    devSetState(device, 1, 0);
    glowBlur(device, factor, focus);

    devSetState(device, 6, 0);
    // These two globals change together with state 9. During the blur they still name the glow
    // source.
    secondaryTargetActive = 0;
    currentTargetCode = 13;
    devSetState(device, 9, 13);
    devSetState(device, 6, 18);
    glowOverlay(device);
    devSetProjection(device, viewWidth, viewHeight);
    devSetState(device, 1, 0);
    devQuad(device, 0, 0, float(viewWidth), float(viewHeight), 0, 0, 1, 1, 1, 1, 1, 1);
    devSetState(device, 6, 0);
    devFlushBatches(device);
    devSetState(device, 1, 1);
}

// The same with the script's glow function drawing the source, shadows off while it runs.
void glowByFunction(RenderDevice& device, float factor, int32_t focus) {
    glowSourceBegin(device);
    // The mode is saved here and put back at the very end, so the script function and the blur
    // both run with shadows off.
    const int32_t savedShadowMode = shadowMode;
    shadowMode = 0;
    scriptHostOps.runFunction(glowSettings.function);
    // Whatever the function left in the batches must reach the glow source before another target
    // is selected.
    devFlushBatches(device);

    devSetState(device, 1, 1);
    devSetState(device, 8, 37);
    devSetState(device, 9, GLOW_TARGET);
    devSetState(device, 6, 0);
    devSetState(device, 21, 265);
    devBindStage0(device, -2);
    devSetState(device, 4, 5);
    devSetState(device, 1, 0);
    glowBlur(device, factor, focus);

    devSetState(device, 6, 0);
    devSetState(device, 1, 0);
    devSetState(device, 9, 13);
    devSetState(device, 6, 18);
    glowOverlay(device);
    devQuad(device, 0, 0, float(viewWidth), float(viewHeight), 0, 0, 1, 1, 1, 1, 1, 1);
    devSetState(device, 6, 0);
    devFlushBatches(device);
    secondaryTargetActive = 0;
    currentTargetCode = 13;
    shadowMode = savedShadowMode;
}

void frameRateText(RenderDevice& device) {
    // One unit of timeDt counts as a sixtieth of a second. At a steady step of 1, the starting 30
    // becomes 60 * 0.4 + 30 * 0.6 = 42, then 49.2, closing in on 60. The average moves only while
    // the text is shown.
    fpsSmoothed = std::trunc(60.0f / timeDt()) * 0.4f + fpsSmoothed * 0.6f;
    char text[32];
    std::snprintf(text, sizeof text, "FPS: %d", int32_t(fpsSmoothed));
    devSetState(device, 1, 0);
    devSetState(device, 6, 1);
    frameHooks.fontDrawString(text, 0.0f, float(viewHeight - frameHooks.fontGlyphHeight()), 1.0f, 1.0f, 0.0f, 0.0f);
    devSetState(device, 1, 1);
    devSetState(device, 6, 0);
}

// Steps 16 to 26; false when the script presented the frame itself.
bool drawFrame(RenderDevice& device, float factor) {
    // Scripts that draw their own frame clear all of it first: these layers then cost nothing.
    devHoldFrameLayers(device, true);
    setTextureShifts(device, 0);
    devSetState(device, 9, 13);
    devSetViewport(device, 0, 0, viewWidth, viewHeight);
    devSetState(device, 1, 1);
    devClearAll(device);

    // Set again for each frame before the projection, so that planes left on the device by the
    // previous frame do not carry over.
    device.nearPlane = defaultNearPlane;
    device.farPlane = defaultFarPlane;
    devSetState(device, 1, 0);
    frameHooks.renderBackdrop();
    devSetState(device, 1, 1);
    viewportProjectionView(device);
    frameHooks.renderGrid();
    frameHooks.renderWholeFrame(1);

    viewportProjectionView(device);
    frameHooks.sceneDrawDaylight();
    devSetView(device, viewMatrix);
    devHoldFrameLayers(device, false);

    const int32_t g = glowValue();
    const int32_t focus = glowSettings.focus < 0 ? frameHooks.scriptHighlight() : glowSettings.focus;
    // The built-in glow comes before the script step, so what the script draws afterwards lies on
    // top of it and does not glow.
    if (g != 0 && glowSettings.function == nullptr) glowPass(device, factor, focus);

    setTextureShifts(device, 0);
    if (runControl.running) {
        runFrameStep();
        runControl.steppedMarker = 15;
        // The flag is taken down here so that it counts for this frame only. Returning now also
        // skips the glow function, whose result would come after the picture was shown.
        if (renderEndPresented) {
            renderEndPresented = 0;
            return false;
        }
        viewportProjectionView(device);
    }
    // The glow function runs after the script step, and only in high quality mode with a glow
    // value other than 0.
    if (*sceneObjects.highQualityMode == 1 && g != 0 && glowSettings.function != nullptr) glowByFunction(device, factor, focus);
    devSetState(device, 1, 1);
    viewportProjectionView(device);
    return true;
}

}  // namespace

// A negative size means the scene's own default; 0 turns the glow off.
int32_t glowValue() { return glowSettings.size < 0 ? frameHooks.sceneDefaultGlow() : glowSettings.size; }

// A larger value gives a smaller factor: with a divisor of 2, a value of 4 gives 0.5 / 4 = 0.125.
// Zero and negative values give 0, which also avoids dividing by zero.
float glowFactor(int32_t value) { return value > 0 ? (1.0f / glowSettings.divisor) / float(value) : 0.0f; }

void frameDrive() {
    // A call made while a frame is under way, for instance from within the script step, returns at
    // once. Each later way out must clear the mark, or no further frame would run.
    if (frameInProgress) return;
    frameInProgress = 1;
    RenderDevice& device = renderDevice();
    frameHooks.stepDeferredTextureUploads();
    frameMakeEnvironmentTextures(device);
    if (restartEnabled && inputState.keys[KEY_LEFT_SHIFT] && inputState.keys[KEY_TAB] && runControl.running == 1)
        restartKey();
    const int32_t bumpSlotSetting = frameHooks.sceneBumpSlotSetting();
    // The samplers are bound again only when the setting changes. The remembered value starts at
    // 0, so a first setting of 0 binds nothing here.
    if (bumpSlotSetting != lastBumpSlotSetting) {
        lastBumpSlotSetting = bumpSlotSetting;
        frameHooks.effectsBindSamplers();
    }
    if (runControl.running == 1) sceneRunHooks.hideTagObjects();
    // A NaN would carry on from frame to frame through the sums made with it, so one in either
    // value resets both.
    if (std::isnan(viewCamera.zoom) || std::isnan(zoomSpeed)) {
        viewCamera.zoom = 15.0f;
        zoomSpeed = 0.0f;
    }
    if (std::isnan(timeDt())) timeDt() = 1.0f;
    frameHooks.sceneSaveObjectRadii();
    if (doubleClickFrames > 0) --doubleClickFrames;
    // This runs before the view size is renewed below, so after a resize it still uses the earlier
    // size.
    frameHooks.sceneSetScreenScale(float(viewWidth) / float(devTargetWidth(device)),
                                   float(viewHeight) / float(devTargetHeight(device)), effectClock);
    followWindowSize(device);
    // Taken from the device rather than the window, because the two differ in low resolution.
    viewWidth = device.width;
    viewHeight = device.height;
    // Cleared even when nothing was resized, so an old request cannot act on a later frame.
    resizePending = 0;
    const float factor = glowFactor(glowValue());
    frameCameraPlacement();
    frameRefreshObjects();
    frameRefreshPendingAdded();

    // When the device cannot begin a frame, drawing and the script step are left out, but
    // presenting and timing still go on.
    if (devFrameBegin(device)) {
        // The object refresh has already run, so these marks take effect in the next frame.
        if (inputState.keys[KEY_F7]) markAllObjectsChanged();
        if (!drawFrame(device, factor)) {
            // The script has presented this frame, so the present and the timer tick below are
            // skipped; timeDt and the effect clock are not advanced here.
            frameInProgress = 0;
            return;
        }
    }
    if (inputState.keys[KEY_F10]) frameRateText(device);
    frameEndPresent();
    frameInProgress = 0;
    menuBarHasMouse = 0;
    float step = frameTimerTick();
    // A long pause counts as one normal step instead of a jump: 250 becomes 1, while exactly 100
    // is kept.
    if (step > 100.0f) step = 1.0f;
    timeDt() = step;
    // A step of 1 adds 0.1. Going past the limit subtracts it instead of starting at 0, so the
    // remainder is kept: 301.7 becomes about 0.107.
    effectClock += step * 0.1f;
    while (effectClock > EFFECT_CLOCK_WRAP) effectClock -= EFFECT_CLOCK_WRAP;
}
