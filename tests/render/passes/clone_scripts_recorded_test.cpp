// The clone walks with pre-shader functions of a program the host compiles: a pre-shader that draws
// another object at the clone's placement, its own source, or vetoes; a thousand clones of one source
// each drawn once per walk; the clone's parameters in every walk; invisible and only-shadow clones
// left out of the scene and light walks while an only-shadow clone still casts; the light-pass draw
// of own-effect clones. On the recording double: draws are counted and the probe effects keep the
// constants sent.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../passes_test_support.h"
#include "device/lights/device_lights.h"
#include "device/render_device.h"
#include "device_test_support.h"
#include "foundation/maths/mat4.h"
#include "host/main_program.h"
#include "mesh/mesh_record.h"
#include "render/passes/clone_passes.h"
#include "scene/builtin_effects.h"
#include "scene/objects/clone_slots.h"
#include "scene/scene_context.h"
#include "script/script_program.h"
#include "script/script_records.h"

namespace {

// Runs the clone walks against a recording device and checks draw counts, the bound geometry
// buffer and the shader constants. The script below is compiled for each test: its pre-shaders
// count their calls in runs, and redirect takes the object to draw from target, both reached
// through global(). SetUp leaves one visible clone, and clones() refills the slots with another
// number or kind. A scene pass settles visibility before the light and shadow walks. Both counters
// add up over walks, so tests reset them where one walk is to be counted.
const char* const PROGRAM =
    "int runs;\nint target;\n"
    "void redirect()\n{\nruns = runs + 1;\nsetTemporaryCloneWO(target);\n}\n"
    "void veto()\n{\nruns = runs + 1;\nactualCloneDoNotDraw();\n}\n"
    "void counted()\n{\nruns = runs + 1;\n}\n"
    "void OPEN()\n{\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";

constexpr int32_t LIGHT = 3;

class CloneScripts : public RecordedDevice {
protected:
    // Runs ahead of SetUp, which compiles PROGRAM with its calls to setTemporaryCloneWO and
    // actualCloneDoNotDraw.
    static void SetUpTestSuite() { registerCloneBuiltinStandIns(); }

    void SetUp() override
    {
        RecordedDevice::SetUp();
        mainProgramText = PROGRAM;
        ASSERT_TRUE(compileMainProgram(1)) << (mainProgramErrors.empty() ? "" : mainProgramErrors[0]);
        keptReady = deviceReady;
        deviceReady = true;
        probes = std::make_unique<ProbeEffects>(*dev);
        scene = makeSceneRecord(*dev);
        keptCurrent = currentScene;
        currentScene = scene.get();
        scene->currentClone = -1;
        scene->clonesEnabled = scene->sceneReady = 1;
        scene->zfarDistance = 100;
        scene->lodDistance = -1;
        scene->lightPassMode = 0;  // the scene pass: the ambient draw alone
        mat4Identity(*reinterpret_cast<Mat4*>(scene->baseMatrix));
        for (int32_t k : {int32_t(EFFECT_SCRIPT_MORPH_EMPTY_BASIC), int32_t(EFFECT_SCRIPT_MORPH_AMB),
                          ROLE_LIGHT_PASS_MORPH_EFFECT, ROLE_LIGHT_PASS_EFFECT, int32_t(SHADOWZBUFFER_MORPH),
                          int32_t(SHADOWZBUFFER), ROLE_RECEIVER_MORPH_EFFECT, ROLE_LIGHT_PASS_MORPH_EFFECT_A})
            scene->builtinEffects[k] = probes->make();
        // Each object has the same index and buffer in the world and added lists, so source 0
        // means objects[0] for both clone kinds, and a redirect to 1 shows as buffers[1].
        for (int32_t i = 0; i < 2; ++i) {
            objects[i].boundingRadius = 1;
            objects[i].noLodDraw = -1;
            // Different from the clones' 5, 6, 7, 8, so the constants show whose parameters were
            // sent.
            objects[i].vsParams = {1, 2, 3, 4};
            buffers[i].vertexCount = 3;
            scene->worldObjects[i] = &objects[i];
            scene->worldBuffers[i] = &buffers[i];
            scene->addedObjects[i] = &objects[i];
            scene->addedBuffers[i] = &buffers[i];
        }
        scene->worldCount = scene->addedCount = 2;
        devSetLight(*dev, LIGHT, {0, -5, 0}, 1, 1, 1, 1, 50);
        // Needs the compiled program, because clones() looks up the function counted in it.
        clones(1, 1);
        dev->drawCalls = 0;
    }
    void TearDown() override
    {
        // currentScene is put back first, so it never points to a destroyed scene. The probes go
        // after the scene whose builtinEffects point at them, and the program after the clones
        // that hold its functions.
        currentScene = keptCurrent;
        scene.reset();
        probes.reset();
        deviceReady = keptReady;
        dropMainProgram();
        mainProgramText.clear();
        RecordedDevice::TearDown();
    }

    // n clones of object 0 of the kind at (0, 0, 5), always drawn, with the counting pre-shader.
    void clones(int32_t n, uint8_t kind)
    {
        scene->cloneCount = n;
        for (int32_t i = 0; i < n; ++i) {
            CloneSlot& c = scene->cloneSlots[i];
            propImpostorInit(&c);
            c.source = 0;
            c.sourceKind = kind;
            c.scale[0] = c.scale[1] = c.scale[2] = 1;
            c.occlusionSecond = -1;
            c.forceDraw = 888;
            c.position[2] = 5.0f;
            c.vsParam[0] = 5;
            c.vsParam[1] = 6;
            c.vsParam[2] = 7;
            c.vsParam[3] = 8;
            c.preShaderFunction = function("counted");
        }
    }
    CloneSlot& clone(int32_t i = 0) { return scene->cloneSlots[i]; }
    EffectBuffer& slot(int32_t k) { return *scene->builtinEffects[k]; }
    CompiledFunction* function(const char* name)
    {
        for (int32_t i = 0; i < mainProgram->functionIndexCount; ++i)
            if (CompiledFunction* f = mainProgram->functionIndex[i]; f != nullptr && std::strcmp(f->name, name) == 0)
                return f;
        ADD_FAILURE() << name;
        return nullptr;
    }
    // A missing name records a failure and returns the first global, since a reference must refer
    // to something; PROGRAM declares two, so that index exists.
    ScriptVariable& global(const char* name)
    {
        for (int32_t i = 0; i < mainProgram->globalCount; ++i)
            if (std::strcmp(mainProgram->globals[i].name, name) == 0) return mainProgram->globals[i];
        ADD_FAILURE() << name;
        return mainProgram->globals[0];
    }
    int32_t runs() { return global("runs").intValue; }
    // Elements 12 to 14 of the matrix are the translation. A shorter constant is returned as it
    // is, so the comparison fails instead of reading past the end.
    std::vector<float> translation(const EffectBuffer& e)
    {
        const std::vector<float> m = constantOf(e, "WORLD");
        return m.size() < 16 ? m : std::vector<float>{m[12], m[13], m[14]};
    }

    bool keptReady = false;
    SceneContext* keptCurrent = nullptr;
    std::unique_ptr<ProbeEffects> probes;
    SceneRecord scene;
    MeshObject objects[2];
    EffectBuffer buffers[2];
};

TEST_F(CloneScripts, ThePreShaderDrawsAnotherObjectTheOwnSourceOrNothing)
{
    clone().position[0] = 2;
    clone().preShaderFunction = function("redirect");
    struct Case {
        int32_t target;
        int32_t draws;
        const EffectBuffer* drawn;
    } const cases[] = {{1, 1, &buffers[1]}, {-1, 1, &buffers[0]}, {9000, 0, nullptr}};
    // Target 1 is the other object, -1 means the clone's own source, and 9000 lies past the two
    // world objects, so nothing is drawn for it.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "drawObject " << c.target);
        global("target").intValue = c.target;
        dev->drawCalls = 0;
        dev->geometryBuffer = nullptr;
        renderClonesPass(scene.get(), scene.get());
        EXPECT_EQ(dev->drawCalls, c.draws);
        EXPECT_EQ(dev->geometryBuffer, c.drawn);
        if (c.drawn != nullptr) {  // at the clone's placement
            EXPECT_EQ(translation(slot(EFFECT_SCRIPT_MORPH_AMB)), (std::vector<float>{2, 0, 5}));
        }
    }
    // The pre-shader also ran in the 9000 case: the draw is dropped only after the function has
    // chosen its target.
    EXPECT_EQ(runs(), 3);
    // A veto: the draw flag is kept in the clone and nothing is drawn.
    clone().preShaderFunction = function("veto");
    dev->drawCalls = 0;
    renderClonesPass(scene.get(), scene.get());
    EXPECT_EQ(dev->drawCalls, 0);
    EXPECT_EQ(clone().visible, 0);
    EXPECT_EQ(scene->currentClone, -1);
}

TEST_F(CloneScripts, AThousandClonesAreEachDrawnOncePerWalkWithTheirParameters)
{
    clones(1000, 1);
    struct Walk {
        const char* name;
        void (*run)(SceneContext*);
        int32_t effect;
    } const walks[] = {
        {"scene pass", [](SceneContext* s) { renderClonesPass(s, s); }, EFFECT_SCRIPT_MORPH_AMB},
        {"for light", [](SceneContext* s) { renderClonesForLight(s, LIGHT, s); }, ROLE_LIGHT_PASS_MORPH_EFFECT},
        {"shadow map", [](SceneContext* s) { renderClonesShadowMap(s, LIGHT, s); }, SHADOWZBUFFER_MORPH},
        {"receivers", [](SceneContext* s) { renderClonesShadowMapByLight(s, LIGHT, s); }, ROLE_RECEIVER_MORPH_EFFECT},
    };
    // The scene pass stands first in the table because it sets the visibility and placement that
    // the other three walks rely on.
    for (const Walk& w : walks) {
        SCOPED_TRACE(w.name);
        global("runs").intValue = 0;
        dev->drawCalls = 0;
        w.run(scene.get());
        // One run and one draw for each clone in each walk; calling the pre-shader twice for a
        // clone would give 2000 here.
        EXPECT_EQ(runs(), 1000);
        EXPECT_EQ(dev->drawCalls, 1000);
        // The clone's parameters, never the object's.
        EXPECT_EQ(constantOf(slot(w.effect), "VSParams"), (std::vector<float>{5, 6, 7, 8}));
        EXPECT_EQ(scene->currentClone, -1);
    }
}

TEST_F(CloneScripts, InvisibleAndOnlyShadowClonesStayOutOfTheSceneAndLightWalks)
{
    clones(2, 1);
    clone(0).forceDraw = -1;  // never visible
    clone(1).onlyShadow = 1;
    renderClonesPass(scene.get(), scene.get());
    // Neither clone gets as far as its pre-shader, so the script's side effects are skipped along
    // with the draw.
    EXPECT_EQ(runs(), 0);
    EXPECT_EQ(dev->drawCalls, 0);
    EXPECT_EQ(clone(0).visibleFlag, 0);
    // Asserted because the zero counts below would prove nothing about onlyShadow if this clone
    // were invisible.
    ASSERT_EQ(clone(1).visibleFlag, 1);
    renderClonesForLight(scene.get(), LIGHT, scene.get());
    renderClonesLightPass(scene.get(), LIGHT, 0, scene.get());
    EXPECT_EQ(runs(), 0);
    EXPECT_EQ(dev->drawCalls, 0);
    // The only-shadow clone still casts; the invisible one does not.
    EXPECT_TRUE(renderClonesShadowMap(scene.get(), LIGHT, scene.get()));
    // Both counters were still 0 before this walk, so 1 means one of the two clones.
    EXPECT_EQ(runs(), 1);
    EXPECT_EQ(dev->drawCalls, 1);
}

TEST_F(CloneScripts, OwnEffectClonesGetTheLightPassDrawForTheirLight)
{
    clones(1, 2);
    clone().position[0] = 4;
    renderClonesPass(scene.get(), scene.get());
    ASSERT_EQ(clone().visibleFlag, 1);
    // Draws made by the scene pass above must not count towards the light walk.
    dev->drawCalls = 0;
    renderClonesForLight(scene.get(), LIGHT, scene.get());
    EXPECT_EQ(dev->drawCalls, 1);
    EffectBuffer& pass = slot(ROLE_LIGHT_PASS_EFFECT);
    EXPECT_EQ(translation(pass), (std::vector<float>{4, 0, 5}));
    EXPECT_EQ(constantOf(pass, "VSParams"), (std::vector<float>{5, 6, 7, 8}));
    EXPECT_EQ(constantOf(pass, "Light"), (std::vector<float>{0, -5, 0, 0}));
    EXPECT_EQ(dev->lodEnabled, 0);
    // No light, glass or an environment-mapped object: nothing.
    for (int32_t variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(variant);
        // Each variant breaks one condition and restores the others: 0 passes light -1, 1 sets
        // flag 4, and 2 sets envMapped.
        objects[0].renderFlags0 = variant == 1 ? 4 : 0;
        objects[0].envMapped = variant == 2 ? 1 : 0;
        dev->drawCalls = 0;
        renderClonesForLight(scene.get(), variant == 0 ? -1 : LIGHT, scene.get());
        EXPECT_EQ(dev->drawCalls, 0);
    }
    // Beyond the level-of-detail distance the alternate is drawn; the switch is put back.
    objects[0].renderFlags0 = 0;
    // Variant 2 left this at 1, which would suppress the draw tested next.
    objects[0].envMapped = 0;
    EffectBuffer alternate;
    alternate.vertexCount = 3;
    buffers[0].lodAlternate = &alternate;
    // The clone at (4, 0, 5) is about 6.4 units from the origin, well past this distance of 1.
    scene->lodDistance = 1;
    dev->geometryBuffer = nullptr;
    renderClonesForLight(scene.get(), LIGHT, scene.get());
    EXPECT_EQ(dev->geometryBuffer, &alternate);
    EXPECT_EQ(dev->lodEnabled, 0);
    // alternate is local and is destroyed before the fixture's buffers, so the pointer to it is
    // dropped here.
    buffers[0].lodAlternate = nullptr;
}

}  // namespace
