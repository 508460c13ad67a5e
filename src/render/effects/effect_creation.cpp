/*
 * Fills a scene's empty built-in effect slots in two passes: the group S rows on the calling
 * thread, then, unless the scene's set is marked complete, the rows its lighting level admits,
 * each on a worker thread. Job entries and counters are globals, so only one creation call may run
 * at a time. A worker reports back through its job entry and the finished counter, and the creator
 * reads and frees the messages after the join. The saved table, role slots, broadcast and sampler
 * bindings follow in that order. Sharing copies pointers and leaves ownership with the source
 * scene.
 */
#include "render/effects/effect_creation.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "device/buffers/effect_buffer.h"
#include "device/buffers/effect_storage.h"
#include "device/buffers/mesh_buffers.h"
#include "device/device_log.h"
#include "device/effects/effect_compile.h"
#include "device/render_device.h"
#include "render/effects/builtin_effect_table.h"
#include "render/effects/builtin_effect_texts.h"
#include "render/effects/effect_registry.h"
#include "render/effects/sampler_binding.h"
#include "scene/builtin_effects.h"
#include "scene/frame/probe_projection.h"
#include "scene/render_hooks.h"
#include "scene/secondary/secondary_scene.h"

EffectCompileJob effectCompileJobs[EFFECT_COMPILE_JOBS];
int32_t effectCompileStarted = 0;
std::atomic<int32_t> effectCompileFinished{0};
std::atomic<int32_t> effectCompilePeakRunning{0};
std::atomic<int32_t> effectCompileWorkersStarted{0};
int32_t effectCompileUnfinishedLimit = EFFECT_COMPILE_UNFINISHED_MAX;
const char* (*effectsTextOverride)(int32_t slot) = nullptr;

namespace {

// The option resetShaders stores; the device's compile step reads it through this module.
int32_t compileOption = 1;

// A failing built-in script is reported once per effect in the process, not at every creation.
bool failureLogged[BUILTIN_OWNED_SLOTS];

// The final wait gives up waiting on workers after this long, logging it; it still joins them, so the
// effects they compile stay alive while they run.
constexpr auto FINAL_WAIT_LOG_AFTER = std::chrono::seconds(60);

// An override may decline a slot by returning null, and the built-in text is then used; the result
// can still be null for a row without text.
const char* textOf(int32_t slot)
{
    if (effectsTextOverride != nullptr)
        if (const char* text = effectsTextOverride(slot))
            return text;
    return builtinEffectText(slot);
}

// Takes ownership of `error`, where null means there is nothing to report. The mark is per slot,
// so when translation and compile both fail, only the translation message is logged and the other
// is just freed.
void logFailure(int32_t slot, char* error)
{
    if (error == nullptr)
        return;
    if (!failureLogged[slot]) {
        failureLogged[slot] = true;
        std::string first(error, std::strcspn(error, "\r\n"));
        const std::string line = std::string("built-in effect ") + BUILTIN_EFFECT_TABLE[slot].name + " failed: " + first;
        devLog(line.c_str());
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    std::free(error);
}

// Construct, store (recorded as the scene's own), attach, unit mesh: an effect without its text yet.
EffectBuffer* prepareEffect(SceneContext* scene, int32_t slot)
{
    EffectBuffer* effect = constructEffectBuffer(new EffectBuffer);
    // Recorded before any text is compiled, so an effect whose script fails still fills its slot,
    // and later creation calls skip it until the set is deleted.
    effectsTakeBuiltIn(scene, slot, effect);
    devBufferAttach(*effect, *scene->device);
    devBufferUnitMesh(*effect);
    return effect;
}

EffectBuffer* makeEffect(SceneContext* scene, int32_t slot, char** error)
{
    EffectBuffer* effect = prepareEffect(scene, slot);
    *error = devBufferSetEffect(*effect, textOf(slot));
    return effect;
}

// Group S is refused because effectsCreateBuiltIns has already made those rows, whatever the
// level.
bool groupWanted(BuiltinEffectGroup group, int32_t level)
{
    return group != BUILTIN_GROUP_S && level >= builtinGroupLevel(group);
}

int32_t finished()
{
    return effectCompileFinished.load(std::memory_order_acquire);
}

// Each batch row's effect is made here and handed to a worker that translates its text and compiles
// it: the translations run side by side as the compiles do.
void runBatch(SceneContext* scene)
{
    RenderDevice& device = *scene->device;
    effectCompileStarted = 0;
    effectCompileFinished.store(0, std::memory_order_release);
    // Set before the first worker starts and held until the last is joined, as each worker's first
    // call depends on it.
    device.deferEffectCompile = 1;
    std::vector<std::thread> workers;
    const int32_t level = scene->lightingLevel;
    bool groupThreeSeen = false;
    for (int32_t slot = 0; slot < BUILTIN_OWNED_SLOTS; ++slot) {
        const BuiltinEffectRow& row = BUILTIN_EFFECT_TABLE[slot];
        if (row.group == BUILTIN_GROUP_3)
            groupThreeSeen = true;
        else if (groupThreeSeen && level > 2 && !scene->builtinEffectsComplete)
            scene->builtinEffectsComplete = 1;  // right after the group-3 rows
        if (!groupWanted(row.group, level) || scene->builtinEffects[slot] != nullptr)
            continue;
        if (effectCompileStarted >= EFFECT_COMPILE_JOBS)
            break;  // cannot happen with 123 batch rows; the job table bounds it anyway
        // With the limit at 16, 17 started and none finished gives 17 > 16, so the eighteenth
        // waits until one finishes. The max keeps a negative limit from waiting forever, since 0 >
        // -1 would never turn false.
        while (effectCompileStarted - finished() > std::max(effectCompileUnfinishedLimit, 0))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EffectBuffer* effect = prepareEffect(scene, slot);
        const int32_t number = BUILTIN_EFFECT_NUMBERS[slot];
        effect->builtinId = number;
        // The entry keeps the slot's address, not the effect, so it follows later replacements of
        // the slot's content.
        if (number >= 0 && number < BUILTIN_EFFECT_REFS)
            scene->builtinEffectRefs[number] = &scene->builtinEffects[slot];
        EffectCompileJob& job = effectCompileJobs[effectCompileStarted];
        job.effect = effect;
        job.slot = slot;
        job.text = textOf(slot);
        job.bindingKind = row.bindingKind;
        job.translateError = nullptr;
        job.error = nullptr;
        // The extra 1 counts the worker about to start.
        const int32_t running = effectCompileStarted - finished() + 1;
        int32_t peak = effectCompilePeakRunning.load();
        while (running > peak && !effectCompilePeakRunning.compare_exchange_weak(peak, running)) {
        }
        effectCompileWorkersStarted.fetch_add(1);
        workers.emplace_back(effectsCompileWorker, &job);
        ++effectCompileStarted;
    }
    // Covers a table whose last row is in group 3, where the loop meets no later row to set the
    // flag. At level 2 or below the flag stays clear, so a later call at a higher level runs the
    // batch again.
    if (groupThreeSeen && level > 2)
        scene->builtinEffectsComplete = 1;
    const auto waitStart = std::chrono::steady_clock::now();
    bool slowLogged = false;
    while (finished() != effectCompileStarted) {
        if (!slowLogged && std::chrono::steady_clock::now() - waitStart > FINAL_WAIT_LOG_AFTER) {
            slowLogged = true;
            devLog("built-in effect creation: compile workers still running after 60 s");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Joined even though all have counted themselves finished: destroying a joinable std::thread
    // ends the process.
    for (std::thread& worker : workers)
        worker.join();
    // The scripts that did not translate first, in slot order, then those that did not compile.
    for (int32_t i = 0; i < effectCompileStarted; ++i) {
        EffectCompileJob& job = effectCompileJobs[i];
        logFailure(job.slot, job.translateError);
        job.translateError = nullptr;
    }
    for (int32_t i = 0; i < effectCompileStarted; ++i) {
        EffectCompileJob& job = effectCompileJobs[i];
        logFailure(job.slot, job.error);
        job.error = nullptr;
    }
    device.deferEffectCompile = 0;
}

void pointRoleSlots(SceneContext* scene)
{
    // Role slots are aliases of owned slots, so this runs after creation has filled those; the
    // range below ends null whatever the target table gave it.
    for (int32_t i = 0; i < BUILTIN_ROLE_SLOTS; ++i)
        scene->builtinEffects[BUILTIN_OWNED_SLOTS + i] = scene->builtinEffects[BUILTIN_ROLE_TARGETS[i]];
    for (int32_t slot = ROLE_WATER_DRAW_EFFECT; slot <= ROLE_RECEIVER_TREE_EFFECT; ++slot)
        scene->builtinEffects[slot] = nullptr;
}

// The level changes share the point-cloud effects too: each scene keeps its own.
bool shared(int32_t slot, bool pointClouds = true)
{
    // Slots answered false stay per scene in both sharing functions. The four point-cloud slots
    // are copied by effectsShareWithSecondaryScenes, which leaves the default true, but not by
    // sceneShareBuiltInEffects.
    switch (slot) {
    case EFFECT_SCRIPT_SHADER_POINTCLOUD_SHADOWS:
    case EFFECT_SCRIPT_SHADER_POINTCLOUD_SM1:
    case EFFECT_SCRIPT_SHADER_POINTCLOUD_SM4:
    case EFFECT_SCRIPT_SHADER_POINTCLOUD: return pointClouds;
    case EFFECT_SCRIPT_FLAT:
    case EFFECT_SCRIPT_FLAT_MORPH:
    case EFFECT_SCRIPT_BUMP_ENVMAP_AMB:
    case EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_AMB:
    case BUILTIN_SLOT_SCENE_RENDER:
    case BUILTIN_SLOT_SPOT_MAP:
    case ROLE_WATER_DRAW_EFFECT: return false;
    default: return true;
    }
}

}  // namespace

void effectsCompileWorker(EffectCompileJob* job)
{
    // The creator's deferEffectCompile makes the first call translate only.
    job->translateError = devBufferSetEffect(*job->effect, job->text);
    // A null text asks for the compile of what the first call translated.
    job->error = devBufferSetEffect(*job->effect, nullptr);
    const int32_t kind = job->bindingKind;
    if (kind >= 0 && kind < SAMPLER_BINDING_KINDS && kind != SAMPLER_KIND_UNTOUCHED)
        effectsBindCompiledKind(*job->effect, kind);
    // Must come last and on every path: the creator sleeps until this count equals the number
    // started, and the release makes the job's messages visible to its acquire load.
    effectCompileFinished.fetch_add(1, std::memory_order_release);
}

void effectsCreateBuiltIns(SceneContext* scene)
{
    if (scene == nullptr || scene->device == nullptr)
        return;
    if (scene->probeEffect == nullptr)
        sceneBuildProbeProjection(scene);
    for (int32_t slot = 0; slot < BUILTIN_OWNED_SLOTS; ++slot) {
        if (BUILTIN_EFFECT_TABLE[slot].group != BUILTIN_GROUP_S || scene->builtinEffects[slot] != nullptr)
            continue;
        char* error = nullptr;
        makeEffect(scene, slot, &error);
        logFailure(slot, error);
    }
    // effectsDeleteBuiltIns clears this flag, which is what lets a deleted set be made again.
    if (!scene->builtinEffectsComplete)
        runBatch(scene);
    effectsRefreshSlotTable(scene);
    pointRoleSlots(scene);
    if (sceneRenderHooks.effectsBroadcastMultiRadius != nullptr)
        sceneRenderHooks.effectsBroadcastMultiRadius(scene);
    // Needed after the batch because workers bind `Bump` on 5 whatever the scene's mode, and
    // makeEffect binds nothing itself.
    effectsBindSamplers(scene, scene->bumpSamplerMode);
}

void effectsShareWithSecondaryScenes(SceneContext* scene)
{
    if (scene == nullptr || scene->isSecondary)
        return;
    forEachRegisteredScene(scene, [scene](SceneContext* secondary) {
        if (secondary == scene)
            return;
        for (int32_t slot = 0; slot < BUILTIN_EFFECT_SLOTS; ++slot)
            if (shared(slot))
                secondary->builtinEffects[slot] = scene->builtinEffects[slot];
    });
}

void sceneShareBuiltInEffects(const SceneContext* main, SceneContext* secondary)
{
    if (main == nullptr || secondary == nullptr || secondary == main)
        return;
    for (int32_t slot = 0; slot < BUILTIN_EFFECT_SLOTS; ++slot)
        if (shared(slot, false))
            secondary->builtinEffects[slot] = main->builtinEffects[slot];
}

void effectsCreateAllLevels(SceneContext* scene)
{
    if (scene == nullptr)
        return;
    const int32_t kept = scene->lightingLevel;
    // A batch marks the set complete only above level 2. The scene's own level returns straight
    // after creation, before the sharing.
    scene->lightingLevel = 3;
    effectsCreateBuiltIns(scene);
    scene->lightingLevel = kept;
    effectsShareWithSecondaryScenes(scene);
}

int32_t effectsCompileOption()
{
    return compileOption;
}

void effectsResetShaders(SceneContext* scene, int32_t onoff)
{
    if (scene == nullptr || onoff == compileOption)
        return;
    // Deletion comes first since creation skips filled slots, and the option is stored before
    // creation because the compile step reads it.
    effectsDeleteBuiltIns(scene);
    compileOption = onoff;
    effectsCreateBuiltIns(scene);
    effectsShareWithSecondaryScenes(scene);
}

void effectsSetShadowsPenumbra(SceneContext* scene, float len)
{
    // A len of 25 gives 10, the value start-up sets.
    multiVector.y = len * 0.4f;
    effectsCreateBuiltIns(scene);
}
