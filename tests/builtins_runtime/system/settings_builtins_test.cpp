/*
 * Calls the settings built-ins and checks the globals they write, rather than only their return
 * values. Physics settings, brush, glow, backdrop and the current scene are shared by the whole
 * process, so each test has to leave them as later tests expect. The fixture resets the physics
 * settings on both sides of a test; whatever else a test moves, it restores in its own last lines.
 */
#include "../runtime_test_support.h"

#include "device/render_device.h"
#include "modelling/brush.h"
#include "physics/physics_settings.h"
#include "player/frame/frame_drive.h"
#include "render/frame/frame_backdrop.h"
#include "render/frame/frame_helpers.h"
#include "render/frame/whole_frame.h"
#include "scene/scene_context.h"

#include <cmath>
#include <functional>

namespace {

class SettingsBuiltins : public RuntimeScript {
protected:
    void SetUp() override { physicsResetSettings(); }
    void TearDown() override {
        physicsResetSettings();
        RuntimeScript::TearDown();
    }
    int32_t callInt(const char* declaration, int32_t value) {
        BuiltinArgs args;
        args.i(0, value);
        return callRuntimeInt(declaration, args);
    }
};

TEST_F(SettingsBuiltins, EnvironmentDefaults) {
    struct Case {
        const char* declaration;
        int32_t value;
        const std::atomic<int32_t>* setting;
        int32_t expected;
    };
    // Rows run in order on the same settings, and each is checked right after its call. Iterations
    // end one above the argument: 9 gives 10 and 0 gives 1. The row passing 2 follows the one that
    // switched time scaling on, so its 0 is a real change and shows that 2 doesn't count as on.
    const Case cases[] = {
        {"int setIterations(int N)", 9, &physicsIterations, 10},
        {"int setIterations(int N)", 0, &physicsIterations, 1},
        {"int enableScaleTime(int val)", 1, &physicsTimeScaling, 1},
        {"int enableScaleTime(int val)", 2, &physicsTimeScaling, 0},
        {"int setScaleTimeParams(int val)", 5, &physicsTimeScale, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(callInt(c.declaration, c.value), 0) << c.declaration;
        EXPECT_EQ(c.setting->load(), c.expected) << c.declaration << " " << c.value;
    }
}

TEST_F(SettingsBuiltins, GetQIsBackOverDepthRange) {
    RenderDevice& device = renderDevice();
    const float nearPlane = device.nearPlane, farPlane = device.farPlane;
    BuiltinArgs args;
    device.nearPlane = 1.0f;
    device.farPlane = 1001.0f;
    // The far plane over the depth range: 1001 / (1001 - 1) = 1.001.
    EXPECT_FLOAT_EQ(callRuntimeFloat("float getQ()", args), 1.001f);
    device.nearPlane = 5.0f;
    device.farPlane = 5.0f;
    // Equal planes make the range 0, and the float division 5 / 0 gives infinity instead of
    // trapping.
    EXPECT_TRUE(std::isinf(callRuntimeFloat("float getQ()", args)));
    device.nearPlane = nearPlane;
    device.farPlane = farPlane;
}

// Every setting moved off its start value by hand, then resetSettings; the koef is not one of them.
TEST_F(SettingsBuiltins, ResetSettingsPutsEachSettingBack) {
    ASSERT_TRUE(compile("", "void glowFn()\n{\n}\n", ""));
    // Serves only as a non-null function pointer for the glow and render hooks; the test itself
    // never runs it.
    CompiledFunction* fn = mainProgram->openFn;
    SceneContext* scene = sceneConstruct(sceneAllocate());
    // A scene of its own takes the changes, so the arrays of mainScene aren't the ones being
    // moved.
    currentScene = scene;
    const int32_t background = backgroundTexture, fog = fogMode;
    brushState.scale = brushState.force = brushState.koef = 2.0f;
    brushState.objectSize = 5.0f;
    brushState.target = 3;
    glowSettings.function = fn;
    preRenderFunction = postRenderFunction = fn;
    physicsIterations.store(3);
    staticMinSpeed.store(0.5f);
    staticMinSpin.store(0.6f);
    physicsMultithreaded.store(0);
    glowSettings.size = 4;
    glowSettings.focus = 7;
    backgroundTexture = 12;
    fogMode = 2;
    scene->envKeyTime[0] = 1.5f;
    // First and last elements are both moved, so a reset loop that starts late or stops early is
    // caught.
    scene->envKeyTime[SCENE_OBJECTS - 1] = 2.0f;
    scene->propEnvironments[5] = 3;
    scene->textureCollides[0] = 0;
    scene->textureCollides[SCENE_OBJECTS - 1] = 0;

    BuiltinArgs none;
    EXPECT_EQ(callRuntimeInt("int resetSettings()", none), 0);

    // Each check is a lambda, evaluated only in the loop below and so after the reset. The scene
    // checks capture the local pointer by value; the others read globals. Floats are compared
    // exactly because the reset is expected to store these very constants.
    const std::pair<const char*, std::function<bool()>> reset[] = {
        {"brush scale 0.4", [] { return brushState.scale == 0.4f; }},
        {"brush force 0.02", [] { return brushState.force == 0.02f; }},
        {"brushed object none", [] { return brushState.target == -1 && brushState.objectSize == -1.0f; }},
        {"brush koef kept", [] { return brushState.koef == 2.0f; }},
        {"glow function none", [] { return glowSettings.function == nullptr; }},
        {"render functions none", [] { return preRenderFunction == nullptr && postRenderFunction == nullptr; }},
        {"iterations 10", [] { return physicsIterations.load() == 10; }},
        {"static minima 0.03", [] { return staticMinSpeed.load() == 0.03f && staticMinSpin.load() == 0.03f; }},
        {"physics multithreaded", [] { return physicsMultithreaded.load() == 1; }},
        {"glow -1 -1", [] { return glowSettings.size == -1 && glowSettings.focus == -1; }},
        {"background none", [] { return backgroundTexture == -1; }},
        {"volumetric fog off", [] { return fogMode == 0; }},
        {"key-frame positions 0", [=] { return scene->envKeyTime[0] == 0.0f && scene->envKeyTime[SCENE_OBJECTS - 1] == 0.0f; }},
        {"prop environments -666", [=] { return scene->propEnvironments[5] == -666 && scene->propEnvironments[0] == -666; }},
        {"textures tested", [=] { return scene->textureCollides[0] == 1 && scene->textureCollides[SCENE_OBJECTS - 1] == 1; }},
    };
    for (const auto& [what, holds] : reset) EXPECT_TRUE(holds()) << what;

    // The reset leaves koef at 2, so it has to be returned to its default by hand.
    brushState.koef = BrushState{}.koef;
    backgroundTexture = background;
    fogMode = fog;
    glowSettings = GlowSettings{};
    // Pointed back at mainScene before the test's scene is freed, so currentScene never refers to
    // deleted memory. The extras go first, as they are reached through the scene.
    currentScene = &mainScene;
    sceneDestroyExtras(scene);
    delete scene;
}

}  // namespace
