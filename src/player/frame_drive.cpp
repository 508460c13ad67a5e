#include "player/frame_drive.h"

#include "player/display_state.h"
#include "player/frame_step.h"
#include "player/frame_timer.h"
#include "player/input_state.h"
#include "player/keyframe_store.h"
#include "player/run_control.h"
#include "player/run_start.h"
#include "player/script_restart.h"
#include "player/view_camera.h"
#include "player/window_proc.h"

#include <chrono>
#include <cmath>
#include <thread>

int32_t viewWidth = 0;
int32_t viewHeight = 0;
uint8_t frameInProgress = 0;
FramePresentFn framePresentHook = framePaceWithoutDevice;
FrameTextureHooks frameTextureHooks;

namespace {

constexpr int32_t KEY_TAB = 9;
constexpr int32_t KEY_LEFT_SHIFT = 160;
constexpr float EFFECT_CLOCK_WRAP = 301.5929f;

void restartKey() {
    inputState.keys[KEY_LEFT_SHIFT] = 0;
    inputState.keys[KEY_TAB] = 0;
    if (playerParam(PARAM_EXECUTESCRIPT)) scriptRestart(1);
    playbackTime = 0.0f;
    runControl.running = 0;
    runControl.steppedMarker = 0;
    mainKeyframeStore.currentKey = 0;
    keyframeApplyKey(-1);
    if (mainKeyframeStore.keyCount > 0) keyframeTakeBasePlacement();
    runControl.running = 1;
    playbackTime = 0.0f;
    timeDt() = 1.0f;
    if (playerParam(PARAM_EXECUTESCRIPT)) runStart();
    frameTimerReset();
}

}  // namespace

void framePaceWithoutDevice() {
    using Clock = std::chrono::steady_clock;
    static Clock::time_point next = Clock::now();
    const Clock::time_point now = Clock::now();
    const auto frame = std::chrono::microseconds(16667);
    next = next + frame < now ? now : next + frame;
    std::this_thread::sleep_until(next);
}

void frameDrive() {
    if (frameInProgress) return;
    frameInProgress = 1;
    if (restartEnabled && inputState.keys[KEY_LEFT_SHIFT] && inputState.keys[KEY_TAB] && runControl.running == 1)
        restartKey();
    if (std::isnan(viewCamera.zoom)) viewCamera.zoom = 15.0f;
    if (std::isnan(timeDt())) timeDt() = 1.0f;
    viewWidth = displayState.width;
    viewHeight = displayState.height;
    resizePending = 0;
    if (frameTextureHooks.stepDeferredUploads != nullptr)
        frameTextureHooks.stepDeferredUploads();
    if (runControl.running) {
        runFrameStep();
        runControl.steppedMarker = 15;
        if (renderEndPresented) {
            renderEndPresented = 0;
            frameInProgress = 0;
            return;
        }
    }
    if (frameTextureHooks.applyPendingSlots != nullptr)
        frameTextureHooks.applyPendingSlots();
    framePresentHook();
    frameInProgress = 0;
    float step = frameTimerTick();
    if (step > 100.0f) step = 1.0f;
    timeDt() = step;
    effectClock += step * 0.1f;
    while (effectClock > EFFECT_CLOCK_WRAP) effectClock -= EFFECT_CLOCK_WRAP;
}
