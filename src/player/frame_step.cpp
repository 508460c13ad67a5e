/*
 * Runs the script's loop entry and then moves the key-frame playback on by one step. The playback
 * time is a fractional key index held in a global that scripts can also set, so it is checked
 * before use. Its whole part picks a pair of keys and its fraction blends between them for the
 * camera, the world objects and the added objects.
 */
#include "player/frame_step.h"

#include "player/keyframe_store.h"
#include "player/main_program.h"
#include "player/run_control.h"
#include "player/script_host_ops.h"
#include "player/script_restart.h"

#include <cmath>

namespace {

// Cut flags outside the table read as 0.
uint8_t cutAt(const KeyframeStore& s, int64_t key) {
    return key >= 0 && key < KEYFRAME_CUT_FLAGS ? s.cutFlags[key] : 0;
}

void playbackAdvance() {
    KeyframeStore& s = mainKeyframeStore;
    // A time that setDT made negative, not a number or beyond every key counts as 0.
    float now = playbackTime;
    // The negated test also catches NaN, and the upper limit keeps the integer conversion in
    // range.
    if (!(now >= 0.0f) || now > float(KEYFRAME_CUT_FLAGS) * 4.0f) now = 0.0f;
    const int64_t c = int64_t(now);
    s.currentKey = int32_t(c);
    // In keys: a time step of 1 at speed 10 gives 0.01, so 100 such frames cross one key.
    const float step = ((timeDt() * 0.1f) * float(s.speed)) * 0.01f;
    // A cut key jumps straight to the next one: 3.4 becomes 4.0 when key 3 is flagged and key 4 is
    // not.
    float t = cutAt(s, c) == 0 || cutAt(s, c + 1) == 1 ? now + step : float(c + 1);
    playbackTime = t;
    const int32_t n = s.keyCount + 1;
    if (t > float(n)) {
        if (playerParam(PARAM_SINGLE) == 1) {
            if (playerParam(PARAM_EXECUTESCRIPT)) scriptRestart(1);
            playbackTime = 0.0f;
            // Must be cleared before keyframeApplyKey, which does nothing during a run.
            runControl.running = 0;
            runControl.steppedMarker = 0;
            s.currentKey = 0;
            keyframeApplyKey(-1);
            return;
        }
        ++s.loops;
        t -= float(n);
        playbackTime = t;
    }
    const float whole = std::trunc(t);
    // With 4 keys, time 3.25 blends key 3 towards key 0 by 0.25.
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
    if (playerParam(PARAM_EXECUTESCRIPT)) {
        syncClock += timeDt();
        if (mainProgramCompiled && scriptHostOps.hasEntry(SCRIPT_ENTRY_LOOP)) scriptHostOps.runEntry(SCRIPT_ENTRY_LOOP);
    }
    animationOffsetPosition = Vec3{};
    animationOffsetRotation = Vec3{};
    if (!mainKeyframeStore.hasAnimation) return;
    playbackAdvance();
}
