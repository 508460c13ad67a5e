// Music synchronisation for visuals: each step turns the music's level meters into a beat flag and
// counter, two ramps, a slow "level five" and an oscillator. Scripts call goldSynchro once a frame.

#include "builtins/runtime/sound/sound_builtins.h"

#include "audio/tracker/tracker_module.h"
#include "builtins/runtime/runtime_handlers.h"
#include "player/run/run_control.h"
#include "player/run/run_start.h"
#include "script/script_records.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

// The one state block that the step writes and the query built-ins read, so a query answers for
// the last goldSynchroStep, or with the defaults before the first one. A run start clears beatTime
// alone; the ramps, counter and oscillator carry on from the run before.
SynchroState synchroState;

namespace {

constexpr int32_t RAMP1_LIMIT = 5000;
constexpr int32_t RAMP2_LIMIT = 341;
constexpr float LEVEL_FIVE_RATE = 0.075f;

// Adds the step while the difference stays below the threshold, bouncing off 0 and the limit;
// otherwise the step turns round and the ramp holds.
void stepRamp(int32_t& ramp, int32_t& step, int32_t difference, int32_t threshold, int32_t limit) {
    // The step turns on every call at or above the threshold, so two such calls in a row restore
    // the old direction while the ramp stays put.
    if (difference >= threshold) {
        step = -step;
        return;
    }
    // With ramp 338, step 5 and limit 341 the sum 343 is cut to 341 and the step becomes -5, so
    // the next call gives 336.
    ramp += step;
    if (ramp < 0) {
        ramp = 0;
        step = -step;
    } else if (ramp > limit) {
        ramp = limit;
        step = -step;
    }
}

}  // namespace

void goldSynchroStep(int32_t levelLeft, int32_t levelRight, float elapsed, float timeStep) {
    SynchroState& s = synchroState;
    // Settings are copied in once per step. Values given to goldSynchroParams therefore wait for
    // the next step, and goldSynchroCord3 and goldSynchroCord4 compare lastDl with the same
    // thresholds the step used.
    s.near = s.nearSetting;
    s.far = s.farSetting;
    // Before any time has passed the ratio has no value: taken as 0.
    float r = elapsed > 0.0f ? s.beatTime / elapsed : 0.0f;
    // A NaN would pass through both max and min below and reach the integer conversion, where the
    // result is undefined.
    if (!std::isfinite(r)) r = 0.0f;
    // g stays within 0.03 to 1.5, which puts d between 34,734 and 131,072, so the division for k
    // cannot meet zero.
    const float g = std::min(std::max(r, 0.01f) * 3.0f, 1.5f);
    const int32_t d = int32_t(g * 65536.0f + 32768.0f);
    const float k = 1.0f / float(d);
    // Silence gives 100 and louder input gives less, down into negative values: level 32768 with d
    // = 131072 is 100 - 250 = -150. A larger beat share raises d and so damps the swing.
    const int32_t left = int32_t(100.0f - (float(levelLeft) * 1000.0f) * k);
    const int32_t right = int32_t(100.0f - (float(levelRight) * 1000.0f) * k);
    int32_t a = (left + right) / 2;
    int32_t p = (s.previousLeft + s.previousRight) / 2;
    s.smoothing = (s.smoothing + a) / 2;
    // Mirroring both means leaves dA as it was (40 and 25 differ by 15, and so do 60 and 75); dL
    // and dR are taken from the mirrored a and do change.
    if (s.smoothing < 0) {
        a = 100 - a;
        p = 100 - p;
    }
    const int32_t dA = std::abs(a - p);
    const int32_t dL = std::abs(a - s.previousLeft);
    const int32_t dR = std::abs(a - s.previousRight);
    stepRamp(s.ramp1, s.step1, dA, s.near, RAMP1_LIMIT);
    stepRamp(s.ramp2, s.step2, dL, s.near, RAMP2_LIMIT);
    // Stored after the differences are taken; any earlier and this step would be compared with
    // itself.
    s.previousLeft = left;
    s.previousRight = right;
    s.lastDl = dL;
    const float bt = s.beatTime;
    // With 10 elapsed, levelFive rises while beatTime is between 7.5 and 8.5 or above 9.95, and
    // falls otherwise.
    if ((bt > elapsed * 0.75f && bt < elapsed * 0.85f) || bt > elapsed * 0.995f) {
        s.levelFive = std::min(s.levelFive + timeStep * LEVEL_FIVE_RATE, 1.0f);
    } else if (s.levelFive > 0.0f) {
        s.levelFive -= timeStep * LEVEL_FIVE_RATE;
    }
    if (dL > s.far || dR > s.far) {
        s.beat = 1;
        // The counter runs from 0 to 8 and then starts again at 0.
        s.beatCounter = s.beatCounter + 1 == 9 ? 0 : s.beatCounter + 1;
        s.oscillatorStep = -s.oscillatorStep;
        // beatTime grows on beat steps alone, so its ratio to the elapsed time is roughly the
        // share of time spent in beats.
        s.beatTime += timeStep;
    } else {
        s.beat = 0;
    }
    s.oscillator += s.oscillatorStep * timeStep;
}

namespace {

using Args = ScriptVariable*;

int32_t YUB_MSABI goldSynchro(Args, int32_t*, const char*) {
    goldSynchroStep(musicPlayer.levelLeft, musicPlayer.levelRight, syncClock, timeDt());
    return 0;
}

int32_t YUB_MSABI goldSynchroParams(Args a, int32_t*, const char*) {
    synchroState.nearSetting = a[0].intValue;
    synchroState.farSetting = a[1].intValue;
    return 0;
}

int32_t YUB_MSABI goldSynchroBeat(Args, int32_t*, const char*) { return synchroState.beat; }
// Answers the 0 to 8 beat counter, not the beatTime field.
int32_t YUB_MSABI goldSynchroBeatTime(Args, int32_t*, const char*) { return synchroState.beatCounter; }
int32_t YUB_MSABI goldSynchroCord1(Args, int32_t*, const char*) { return synchroState.ramp1 > 0 ? 1 : 0; }
int32_t YUB_MSABI goldSynchroCord2(Args, int32_t*, const char*) { return synchroState.ramp2 > 0 ? 1 : 0; }
int32_t YUB_MSABI goldSynchroCord3(Args, int32_t*, const char*) {
    return synchroState.lastDl > synchroState.far ? 1 : 0;
}
int32_t YUB_MSABI goldSynchroCord4(Args, int32_t*, const char*) {
    const SynchroState& s = synchroState;
    // Both bounds are strict: with 10 and 40, a lastDl of 25 answers 1 here and 41 answers 1 in
    // goldSynchroCord3, while exactly 10 or 40 answers 0 in both.
    return s.near < s.lastDl && s.lastDl < s.far ? 1 : 0;
}
int32_t YUB_MSABI goldSynchroCord5(Args, int32_t*, const char*) { return synchroState.levelFive > 0.1f ? 1 : 0; }
float YUB_MSABI goldSynchroOsc(Args, int32_t*, const char*) { return synchroState.oscillator; }

const RuntimeIntRow synchroIntRows[] = {
    {"int goldSynchro()", goldSynchro},
    {"int goldSynchroParams(int val1,int val2)", goldSynchroParams},
    {"int goldSynchroBeat()", goldSynchroBeat},
    {"int goldSynchroBeatTime()", goldSynchroBeatTime},
    {"int goldSynchroCord1()", goldSynchroCord1},
    {"int goldSynchroCord2()", goldSynchroCord2},
    {"int goldSynchroCord3()", goldSynchroCord3},
    {"int goldSynchroCord4()", goldSynchroCord4},
    {"int goldSynchroCord5()", goldSynchroCord5},
};

const RuntimeFloatRow synchroFloatRows[] = {
    {"float goldSynchroOsc()", goldSynchroOsc},
};

}  // namespace

// The beat time restarts with every run (the elapsed time, the player's sync clock, does too).
void synchroRunStartReset() { synchroState.beatTime = 0.0f; }

RuntimeRowList synchroBuiltinRows() {
    return {synchroIntRows, int32_t(std::size(synchroIntRows)), synchroFloatRows, int32_t(std::size(synchroFloatRows))};
}
