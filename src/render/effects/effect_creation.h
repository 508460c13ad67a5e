#pragma once

// Creation of a scene's built-in effects: every call makes only the effects whose owned slot is still
// empty and whose creation group the scene's lighting level allows (the S rows translated and compiled
// on the calling thread, every other row on a short-lived worker thread, at most 17 at once), then
// refreshes the registry, points the role slots, re-sends MULTI / Radius / FALLOFF and rebinds the
// samplers.

#include <atomic>
#include <cstdint>

struct EffectBuffer;
struct SceneContext;

inline constexpr int32_t EFFECT_COMPILE_JOBS = 512;
// Unfinished workers allowed when one more is started: up to 17 run at once.
inline constexpr int32_t EFFECT_COMPILE_UNFINISHED_MAX = 16;
// The bound in force, EFFECT_COMPILE_UNFINISHED_MAX; only the creation benchmark changes it (0: one
// worker at a time, 3: four) to compare worker counts.
extern int32_t effectCompileUnfinishedLimit;

struct EffectCompileJob {
    EffectBuffer* effect = nullptr;
    int32_t slot = -1;              // the owned slot the effect fills
    const char* text = nullptr;     // the script, translated by the worker before it compiles
    int32_t bindingKind = 0;
    char* translateError = nullptr; // the translator's message (malloc), read by the creator after its wait
    char* error = nullptr;          // the device's message (malloc), read by the creator after its wait
};

extern EffectCompileJob effectCompileJobs[EFFECT_COMPILE_JOBS];
// Workers started in the current call (creator only) and finished (workers increment it, release;
// the creator reads it with acquire).
extern int32_t effectCompileStarted;
extern std::atomic<int32_t> effectCompileFinished;
// Test counters: the most workers seen running at once by a creation call since the last reset, and
// the workers started in total.
extern std::atomic<int32_t> effectCompilePeakRunning;
extern std::atomic<int32_t> effectCompileWorkersStarted;

// The thread procedure of one compile worker: translates the job's text (the creator defers the
// compile), compiles the translation, binds the sampler kind (0..19 but 3, `Bump` on 5), counts itself
// finished.
void effectsCompileWorker(EffectCompileJob* job);

void effectsCreateBuiltIns(SceneContext* scene);
// Level 3 for one creation call (the level put back), then the main scene's effects copied to each
// registered secondary scene; nothing is shared from a secondary scene.
void effectsCreateAllLevels(SceneContext* scene);
// Copies the shared slots (every role slot but the water draw one, every owned slot but the two FLAT
// and the two BUMP_ENVMAP_AMB effects) into the registered secondary scenes.
void effectsShareWithSecondaryScenes(SceneContext* scene);
// The same slots but the four point-cloud effects, from the main scene into one secondary scene (the
// level changes' sharing).
void sceneShareBuiltInEffects(const SceneContext* main, SceneContext* secondary);
// The effect-compile option as the script built-in resetShaders sets it: a change deletes the set,
// stores the option, creates the set again and shares it with the registered secondary scenes.
int32_t effectsCompileOption();
void effectsResetShaders(SceneContext* scene, int32_t onoff);
// MULTI.y = len x 0.4, then a creation call, whose closing broadcast sends the new MULTI.
void effectsSetShadowsPenumbra(SceneContext* scene, float len);

// Test seam: when set, the text given to the slot's effect in place of its own.
extern const char* (*effectsTextOverride)(int32_t slot);
