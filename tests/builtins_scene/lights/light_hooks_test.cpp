// The script's before- and after-light functions around the light passes of the shadowed whole-scene
// renders, compiled by the host and run on the recording double: each runs once per light and reads
// the light announced to it (its index, whether it is shadowed, its type).

#include "device_test_support.h"
#include "scene_fixtures.h"

#include <gtest/gtest.h>

#include <cstring>

#include "device/lights/light_slots.h"
#include "device/render_device.h"
#include "foundation/lists/linked_list.h"
#include "foundation/maths/mat4.h"
#include "host/main_program.h"
#include "mesh/mesh_record.h"
#include "render/passes/frame_visibility.h"
#include "render/renders/closing_passes.h"
#include "render/renders/shadowed_light_pass.h"
#include "scene/lighting/light_assignment.h"
#include "scene/scene_context.h"
#include "script/script_program.h"
#include "script/script_records.h"

namespace light_hook_tests {

const char* const PROGRAM =
    "int before;\nint after;\nint seen;\nint shadowing;\nint kind;\nint sunSeen;\n"
    "void pre()\n{\nbefore = before + 1;\nseen = getPreShaderLightIndex();\n"
    "shadowing = getPreShaderShadowing();\nkind = getPreShaderLightType();\n}\n"
    "void post()\n{\nafter = after + 1;\n}\n"
    "void sun()\n{\nsunSeen = getPreShaderLightIndex();\n}\n"
    "void OPEN()\n{\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";

constexpr int32_t LIGHT = 0;

class LightHooks : public RecordedDevice {
protected:
    void SetUp() override
    {
        RecordedDevice::SetUp();
        scene = makeScene();
        scene->device = dev.get();
        RenderDevice* device = dev.get();
        mainProgramText = PROGRAM;
        ASSERT_TRUE(compileMainProgram(1)) << (mainProgramErrors.empty() ? "" : mainProgramErrors[0]);
        keptCurrent = currentScene;
        currentScene = scene.get();
        scene->currentClone = -1;
        scene->dayLightEnabled = scene->lightPassEnabled = 1;
        scene->scriptPreShaderLighting = function("pre");
        scene->scriptAfterShaderLighting = function("post");
        scene->scriptPreShaderExterior = function("sun");
        device->lightCounter = LIGHT + 1;
        lightSlotReset(device->lights[LIGHT]);
        device->lights[LIGHT].range = 20;
    }
    void TearDown() override
    {
        frameLightListClear(&scene->frameLights[0]);
        currentScene = keptCurrent;
        dropMainProgram();
        mainProgramText.clear();
        scene.reset();
        RecordedDevice::TearDown();
    }
    static CompiledFunction* function(const char* name)
    {
        for (int32_t i = 0; i < mainProgram->functionIndexCount; ++i)
            if (CompiledFunction* f = mainProgram->functionIndex[i]; f != nullptr && std::strcmp(f->name, name) == 0)
                return f;
        ADD_FAILURE() << name;
        return nullptr;
    }
    static int32_t global(const char* name)
    {
        for (int32_t i = 0; i < mainProgram->globalCount; ++i)
            if (mainProgram->globals[i].name != nullptr && std::strcmp(mainProgram->globals[i].name, name) == 0)
                return mainProgram->globals[i].intValue;
        ADD_FAILURE() << name;
        return -1;
    }
    SceneContext* keptCurrent = nullptr;
    ScenePtr scene;
};

// The shadowed pass of light 0 runs the light functions once each, announced as shadowed; the closing
// passes then leave light 0 alone and give the sun (never shadowed here) its unshadowed pass.
TEST_F(LightHooks, EachLightsFunctionsRunOnceWithItsAnnouncement)
{
    LightStepView entry{13, {}};
    mat4Identity(entry.view);
    renderShadowedLightPass(scene.get(), 2, 0, findOrAddFrameLight(&scene->frameLights[0], LIGHT));
    EXPECT_EQ(global("before"), 1);
    EXPECT_EQ(global("after"), 1);
    EXPECT_EQ(global("seen"), LIGHT);
    EXPECT_EQ(global("shadowing"), 1);
    EXPECT_EQ(global("kind"), 1);
    EXPECT_EQ(global("sunSeen"), 0);
    renderClosingPasses(scene.get(), 2, entry);
    EXPECT_EQ(global("before"), 1);  // drawn with its shadows already
    EXPECT_EQ(global("sunSeen"), LIGHT_SUN);
    scene->lightDrawn[LIGHT + 1] = 0;
    renderClosingPasses(scene.get(), 2, entry);
    EXPECT_EQ(global("before"), 2);
    EXPECT_EQ(global("shadowing"), 0);
    EXPECT_EQ(global("after"), 1);  // the unshadowed passes run no after function
}

}  // namespace light_hook_tests
