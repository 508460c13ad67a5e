// Creation of the built-in effect set on llvmpipe: which effects each lighting level makes, how many
// compile workers run, what a complete set still does on every call, the all-levels entry with its
// sharing, the compile-option switch and the report of a failing script.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "device/buffers/effect_buffer.h"
#include "device/effects/effect_params.h"
#include "device/buffers/effect_storage.h"
#include "device/render_device.h"
#include "device_test_support.h"
#include "render/effects/builtin_effect_table.h"
#include "render/effects/builtin_effect_texts.h"
#include "render/effects/effect_creation.h"
#include "render/effects/effect_registry.h"
#include "render/effects/effects_install.h"
#include "scene/builtin_effects.h"
#include "scene/objects/object_tables.h"
#include "scene/render_hooks.h"
#include "player/frame/frame_hooks.h"
#include "scene/scene_hooks.h"
#include "scene/secondary/secondary_build.h"
#include "scene/pack/scene_pack_load.h"
#include "scene/pack/scene_pack_writer.h"
#include "scene/scene_context.h"
#include "scene/secondary/secondary_scene.h"

namespace {

struct CreatedSceneDeleter {
    void operator()(SceneContext* scene) const
    {
        effectsDeleteBuiltIns(scene);
        sceneClear(scene);
        sceneFreeObjects(scene, 1);
        sceneDestroyExtras(scene);
        delete scene;
    }
};
using CreatedScenePtr = std::unique_ptr<SceneContext, CreatedSceneDeleter>;

int broadcasts = 0;
int32_t failingSlot = -1;

// Where only which effects exist matters, every batch effect gets the small FLAT text: its compile is
// cheap, so a test that makes whole sets stays quick.
const char* cheapText(int32_t slot)
{
    return BUILTIN_EFFECT_TABLE[slot].group == BUILTIN_GROUP_S ? nullptr : builtinEffectText(EFFECT_SCRIPT_FLAT);
}

const char* failingText(int32_t slot)
{
    return slot == failingSlot ? "[VERTEXFORMAT]\n\tXYZ NORMAL TEX0\n[DEFINES]\n\tnot a declaration\n[END]\n"
                               : cheapText(slot);
}

class BuiltinCreation : public GlDevice {
protected:
    void SetUp() override
    {
        GlDevice::SetUp();
        broadcasts = 0;
        sceneRenderHooks.effectsBroadcastMultiRadius = [](SceneContext*) { ++broadcasts; };
    }
    void TearDown() override
    {
        sceneRenderHooks.effectsBroadcastMultiRadius = nullptr;
        effectsTextOverride = nullptr;
        failingSlot = -1;
    }

    CreatedScenePtr newScene(int32_t level)
    {
        CreatedScenePtr scene(sceneConstruct(sceneAllocate()));
        scene->device = dev;
        scene->lightingLevel = level;
        return scene;
    }

    static int32_t owned(const SceneContext* scene)
    {
        return int32_t(std::count_if(scene->builtinEffects, scene->builtinEffects + BUILTIN_OWNED_SLOTS,
                                     [](const EffectBuffer* e) { return e != nullptr; }));
    }

    // Runs one creation call; the workers it started.
    static int32_t create(SceneContext* scene)
    {
        const int32_t before = effectCompileWorkersStarted.load();
        effectsCreateBuiltIns(scene);
        return effectCompileWorkersStarted.load() - before;
    }
};

TEST_F(BuiltinCreation, EachLevelAddsItsGroupsOnAtMostSeventeenWorkersAndACompleteSetOnlyRefreshes)
{
    CreatedScenePtr scene = newScene(0);
    effectsTextOverride = cheapText;  // the texts themselves are the script tests' concern
    effectCompilePeakRunning = 0;

    // Level 0: the five SHADER_ effects at once, the 39 base effects on workers.
    EXPECT_EQ(create(scene.get()), 39);
    EXPECT_EQ(owned(scene.get()), 44);
    EXPECT_EQ(scene->builtinEffectsComplete, 0);
    EXPECT_EQ(dev->deferEffectCompile, 0);
    EXPECT_NE(scene->probeEffect, nullptr);
    EXPECT_NE(scene->probeFaceBuffers[0], nullptr);
    EXPECT_NE(scene->builtinEffects[EFFECT_SCRIPT_SHADER_DOF]->compiledEffect, nullptr);
    EXPECT_EQ(scene->builtinEffects[EFFECT_SCRIPT_SHADER_DOF]->builtinId, EFFECT_NO_BUILTIN);
    for (int32_t slot = 0; slot < BUILTIN_OWNED_SLOTS; ++slot) {
        const EffectBuffer* effect = scene->builtinEffects[slot];
        if (effect == nullptr || BUILTIN_EFFECT_TABLE[slot].group == BUILTIN_GROUP_S)
            continue;
        SCOPED_TRACE(BUILTIN_EFFECT_TABLE[slot].name);
        const int32_t number = BUILTIN_EFFECT_NUMBERS[slot];
        EXPECT_EQ(effect->builtinId, number);
        EXPECT_EQ(scene->builtinEffectRefs[number], &scene->builtinEffects[slot]);
        EXPECT_EQ(scene->savedBuiltinEffects[number], effect);
        EXPECT_NE(effect->compiledEffect, nullptr);  // compiled on its worker
    }
    EXPECT_NE(scene->builtinEffects[EFFECT_SCRIPT_FLAT]->samplerNames[1], nullptr);
    // Roles on their basic effects; a role whose effect is missing (the level-3 water) and the five
    // reserved roles null.
    EXPECT_EQ(scene->builtinEffects[ROLE_WATER_EFFECT], scene->builtinEffects[EFFECT_SCRIPT_WATER_BASIC]);
    EXPECT_EQ(scene->builtinEffects[ROLE_WATER_SOFT_EFFECT], nullptr);
    for (int32_t slot = ROLE_WATER_DRAW_EFFECT; slot <= ROLE_RECEIVER_TREE_EFFECT; ++slot)
        EXPECT_EQ(scene->builtinEffects[slot], nullptr) << slot;
    EXPECT_EQ(broadcasts, 1);

    // Level 2: the 12 group-1 and 38 group-2 effects, still not complete; level 3: the 34 group-3
    // effects, complete.
    scene->lightingLevel = 2;
    EXPECT_EQ(create(scene.get()), 50);
    EXPECT_EQ(owned(scene.get()), 94);
    EXPECT_EQ(scene->builtinEffectsComplete, 0);
    EXPECT_NE(scene->builtinEffects[SHADOWZBUFFER_TREE]->compiledEffect, nullptr);
    scene->lightingLevel = 3;
    EXPECT_EQ(create(scene.get()), 34);
    EXPECT_EQ(owned(scene.get()), 128);
    EXPECT_EQ(scene->builtinEffectsComplete, 1);
    EXPECT_EQ(scene->builtinEffects[ROLE_WATER_SOFT_EFFECT], scene->builtinEffects[EFFECT_SCRIPT_WATER_ONE_SOFT_BASIC]);
    EXPECT_LE(effectCompilePeakRunning.load(), 17);
    EXPECT_GE(effectCompilePeakRunning.load(), 2);

    // Complete: no worker, the defer flag left as it is, but the broadcast and the rebinding again.
    EffectBuffer* flat = scene->builtinEffects[EFFECT_SCRIPT_FLAT];
    devBufferClearSamplers(*flat);
    dev->deferEffectCompile = 0;
    EXPECT_EQ(create(scene.get()), 0);
    EXPECT_EQ(broadcasts, 4);
    EXPECT_NE(flat->samplerNames[1], nullptr);
    EXPECT_EQ(owned(scene.get()), 128);
}

TEST_F(BuiltinCreation, OneMissingEffectRunsOneWorkerAndAFailingScriptIsLoggedOnce)
{
    CreatedScenePtr scene = newScene(0);
    effectsTextOverride = cheapText;
    EXPECT_EQ(create(scene.get()), 39);
    // A rebuilt set after deletion, with one script made to fail.
    effectsDeleteBuiltIns(scene.get());
    failingSlot = EFFECT_SCRIPT_AMBIENT;
    effectsTextOverride = failingText;
    testing::internal::CaptureStderr();
    EXPECT_EQ(create(scene.get()), 39);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("built-in effect EFFECT_SCRIPT_AMBIENT failed: "), std::string::npos) << log;
    EXPECT_EQ(log.find('\n'), log.size() - 1) << log;  // one line
    EffectBuffer* failed = scene->builtinEffects[EFFECT_SCRIPT_AMBIENT];
    ASSERT_NE(failed, nullptr);  // stays in its slot, uncompiled, registered
    EXPECT_EQ(failed->compiledEffect, nullptr);
    EXPECT_EQ(scene->builtinEffectRefs[BUILTIN_EFFECT_NUMBERS[EFFECT_SCRIPT_AMBIENT]],
              &scene->builtinEffects[EFFECT_SCRIPT_AMBIENT]);

    // The slot emptied again: exactly that one is made, on one worker, and not logged a second time.
    scene->builtinEffectsCreated[EFFECT_SCRIPT_AMBIENT] = nullptr;
    scene->builtinEffects[EFFECT_SCRIPT_AMBIENT] = nullptr;
    devBufferDelete(failed);
    testing::internal::CaptureStderr();
    EXPECT_EQ(create(scene.get()), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_NE(scene->builtinEffects[EFFECT_SCRIPT_AMBIENT], nullptr);
}

TEST_F(BuiltinCreation, AllLevelsKeepsTheLevelCompletesTheSetAndSharesAllButTheFourUnsharedEffects)
{
    CreatedScenePtr scene = newScene(1);
    CreatedScenePtr secondary = newScene(1);
    secondary->isSecondary = 1;
    EffectBuffer own;
    secondary->builtinEffects[EFFECT_SCRIPT_FLAT] = &own;
    secondary->builtinEffects[BUILTIN_SLOT_SCENE_RENDER] = &own;
    SecondaryScene record{};
    record.scene = secondary.get();
    sceneRegisterSecondary(scene.get(), &record);

    effectsTextOverride = cheapText;
    effectsCreateAllLevels(scene.get());
    EXPECT_EQ(scene->lightingLevel, 1);
    EXPECT_EQ(scene->builtinEffectsComplete, 1);
    EXPECT_EQ(owned(scene.get()), 128);
    for (int32_t slot = 0; slot < BUILTIN_EFFECT_SLOTS; ++slot) {
        SCOPED_TRACE(slot);
        if (slot == EFFECT_SCRIPT_FLAT || slot == BUILTIN_SLOT_SCENE_RENDER) {
            EXPECT_EQ(secondary->builtinEffects[slot], &own);
        } else if (slot == EFFECT_SCRIPT_FLAT_MORPH || slot == EFFECT_SCRIPT_BUMP_ENVMAP_AMB ||
                   slot == EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_AMB) {
            EXPECT_EQ(secondary->builtinEffects[slot], nullptr);
        } else {
            EXPECT_EQ(secondary->builtinEffects[slot], scene->builtinEffects[slot]);
        }
    }
    // Nothing is shared from a secondary scene.
    effectsCreateAllLevels(secondary.get());
    EXPECT_EQ(scene->lightingLevel, 1);

    // A changed compile option rebuilds the set and shares the new effects; the old ones leave the
    // secondary scene with the deletion.
    EffectBuffer* before = scene->builtinEffects[EFFECT_SCRIPT_AMBIENT];
    const int32_t option = effectsCompileOption();
    effectsResetShaders(scene.get(), option);  // unchanged: nothing happens
    EXPECT_EQ(scene->builtinEffects[EFFECT_SCRIPT_AMBIENT], before);
    effectsResetShaders(scene.get(), option == 0 ? 1 : 0);
    EXPECT_EQ(effectsCompileOption(), option == 0 ? 1 : 0);
    EXPECT_NE(scene->builtinEffects[EFFECT_SCRIPT_AMBIENT], nullptr);
    EXPECT_EQ(secondary->builtinEffects[EFFECT_SCRIPT_AMBIENT], scene->builtinEffects[EFFECT_SCRIPT_AMBIENT]);
    EXPECT_EQ(secondary->builtinEffects[EFFECT_SCRIPT_FLAT], &own);
    effectsResetShaders(scene.get(), option);

    secondary->builtinEffects[EFFECT_SCRIPT_FLAT] = nullptr;
    secondary->builtinEffects[BUILTIN_SLOT_SCENE_RENDER] = nullptr;
    devBufferFree(own);  // the secondary scene's rebinding gave it sampler names
    effectsDeleteBuiltIns(scene.get());
    sceneUnregisterSecondary(scene.get(), &record);
}

TEST_F(BuiltinCreation, PenumbraSetsMultiYAndRebroadcasts)
{
    CreatedScenePtr scene = newScene(0);
    scene->builtinEffectsComplete = 1;  // only the closing steps are wanted here
    effectsSetShadowsPenumbra(scene.get(), 5.0f);
    EXPECT_FLOAT_EQ(multiVector.y, 2.0f);
    EXPECT_EQ(broadcasts, 1);
}

// A pack loaded with the render hooks installed gets the set of its level and the probe projection
// buffers; a load that asks for no built-in effects gets neither.
TEST_F(BuiltinCreation, ALoadedPackGetsTheSetAndTheProbeBuffers)
{
    const SceneHooks saved = sceneHooks;
    const SecondarySceneHooks savedSecondary = secondarySceneHooks;
    const FrameHooks savedFrame = frameHooks;
    renderEffectsInstall();
    effectsTextOverride = cheapText;
    std::vector<uint8_t> bytes;
    std::string error;
    ScenePackSaveOptions options;
    options.flags = SCENE_PACK_PROGRAM_FLAGS;
    ASSERT_TRUE(scenePackRecordBytes(scenePackProgramRecord("void main() {}\n"), options, &bytes, &error)) << error;
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("creation_pack_" + std::to_string(::getpid()) + ".yub")).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    for (const int32_t load : {0, SCENE_LOAD_NO_BUILTIN_EFFECTS}) {
        SCOPED_TRACE(load);
        CreatedScenePtr scene = newScene(0);
        std::string refusal = "unset";
        scenePackLoad(scene.get(), path.c_str(), load, &refusal);  // false: the pack has no geometry
        ASSERT_EQ(refusal, "");
        EXPECT_EQ(scene->probeFaceBuffers[0] != nullptr, load == 0);
        EXPECT_EQ(owned(scene.get()), load == 0 ? 44 : 0) << "level " << scene->lightingLevel;
    }
    std::filesystem::remove(path);
    sceneHooks = saved;
    secondarySceneHooks = savedSecondary;
    frameHooks = savedFrame;
}

}  // namespace
