// Each setting a light, shadow or draw-method built-in stores is set here from a script, through the
// compiler and the executor, and seen where the pass that obeys it acts: draws and clears on the
// recording double, the texture a pass leaves bound, the render the frame set-up picks, the lights the
// frame's dynamic-light pass takes. Every case has the opposite setting as its control. The scene is
// constructed as the product constructs it; only its objects, effects and camera are placed by hand.

#include "scene_fixtures.h"
#include "device_test_support.h"
#include "passes_test_support.h"

#include "device/render_device.h"
#include "device/textures/render_targets.h"
#include "device/view_matrices.h"
#include "foundation/lists/linked_list.h"
#include "foundation/maths/mat4.h"
#include "host/main_program.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "player/frame/frame_drive.h"
#include "render/drawing/draw_device.h"
#include "render/passes/lights/dynamic_lights.h"
#include "render/passes/lights/point_light_pass.h"
#include "render/passes/shadows/scene_shadow_maps.h"
#include "scene/builtin_effects.h"
#include "scene/frame/frame_setup.h"
#include "scene/render_hooks.h"
#include "scene/scene_context.h"
#include "scene/secondary/secondary_scene.h"
#include "scene/vec_ops.h"
#include "script/run/executor.h"
#include "script/script_program.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t PROBE_TARGET = 50040;  // secondary surface 2
constexpr int32_t SECONDARY_SLOT = 21;

class Wiring : public RecordedDevice {
protected:
    void SetUp() override
    {
        RecordedDevice::SetUp();
        for (int32_t i : {2, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20})
            ASSERT_TRUE(devSetupSecondary(*dev, i, 64, 64));
        probes = std::make_unique<ProbeEffects>(*dev);
        scene = makeScene();
        keptScene = currentScene;
        currentScene = scene.get();
        drawDeviceUse(dev.get());
        prepare(*scene);
        // Looking along +z from (0, 0, -20).
        devSetProjection(*dev, 128, 128);
        Mat4 view;
        mat4ViewFromDir(view, scene->cameraEye, sv::sub(scene->cameraTarget, scene->cameraEye), 0.0f);
        devSetView(*dev, view);
        dev->lightCounter = 0;
    }
    void TearDown() override
    {
        dropMainProgram();
        mainProgramText.clear();
        sceneRenderHooks = keptRenderHooks;
        if (record != nullptr) {
            sceneUnregisterSecondary(scene.get(), record);
            secondarySceneTable[SECONDARY_SLOT] = nullptr;
            other.reset();
            record->scene = nullptr;
            secondarySceneDestroy(record, 1);
        }
        release(*scene);
        currentScene = keptScene;
        drawDeviceUse(nullptr);
        scene.reset();
        probes.reset();
        RecordedDevice::TearDown();
    }

    // The scene's device, probe effects in every built-in slot and the probe composition's effect
    // and faces, as effect creation leaves them; lighting level 2.
    void prepare(SceneContext& s)
    {
        s.device = dev.get();
        for (int32_t k = 0; k < BUILTIN_OWNED_SLOTS; ++k) s.builtinEffects[k] = probes->make();
        s.builtinEffects[ROLE_RECEIVER_EFFECT] = s.builtinEffects[SHADOWMAPPING1];
        s.probeEffect = probes->make();
        for (int32_t k = 0; k < 4; ++k) s.probeFaceBuffers[k] = &faces[size_t(k)];
        for (EffectBuffer& b : faces) b.vertexCount = 3;
        for (EffectBuffer& b : buffers) b.vertexCount = 3;
        s.cameraEye = {0, 0, -20};
        s.cameraTarget = {0, 0, 0};
        // The buffers above are the lit ones a high-quality load builds: the scene is in that mode.
        s.highQualityMode = 1;
        level(s, 2);
    }
    // Takes back what prepare and the objects lent the scene before it is released.
    void release(SceneContext& s)
    {
        for (EffectBuffer*& e : s.builtinEffects) e = nullptr;
        s.probeEffect = nullptr;
        for (EffectBuffer*& b : s.probeFaceBuffers) b = nullptr;
        for (int32_t i = 0; i < SCENE_OBJECTS; ++i) s.addedBuffers[i] = s.worldBuffers[i] = nullptr;
        s.device = nullptr;
    }
    static void level(SceneContext& s, int32_t n) { s.lightingLevel = s.lightingLevelCopyA = s.lightingLevelCopyB = n; }

    static void place(MeshObject& o, Vec3 p)
    {
        mat4Identity(o.worldMatrix);
        o.worldMatrix.m[12] = p.x;
        o.worldMatrix.m[13] = p.y;
        o.worldMatrix.m[14] = p.z;
        o.position = p;
    }
    MeshObject& addAdded(SceneContext& s, Vec3 p)
    {
        const int32_t j = s.addedCount++;
        MeshObject* o = meshObjectInit(new MeshObject);
        place(*o, p);
        o->boundingRadius = 1;
        o->nearView = o->zoneMark = 1;
        o->worldUnder = -1;
        s.addedObjects[j] = o;
        s.addedBuffers[j] = &buffers[size_t(j)];
        s.objectFlagsA[j] = 1;
        return *o;
    }
    // A box world object from lo to hi.
    MeshObject& addWorld(SceneContext& s, Vec3 lo, Vec3 hi)
    {
        const int32_t i = s.worldCount++;
        MeshObject* o = meshObjectInit(new MeshObject);
        place(*o, sv::scale(sv::add(lo, hi), 0.5f));
        const float bounds[6] = {lo.x, hi.x, lo.y, hi.y, lo.z, hi.z};
        std::copy_n(bounds, 6, o->worldBounds);
        o->boundingRadius = 0.5f * vec3Length(sv::sub(hi, lo));
        o->faceCount = 12;
        o->worldUnder = -1;
        s.worldObjects[i] = o;
        s.worldBuffers[i] = &buffers[size_t(16 + i)];
        s.objectFlagsB[i] = 1;
        return *o;
    }

    // Compiles a program whose OPEN runs `body` after `globals`, and runs OPEN. The program stays
    // until the next call, so the functions it registered can run in the passes.
    static void script(const std::string& body, const std::string& globals = "")
    {
        mainProgramText = "vector p;\nvector c;\n" + globals + "void OPEN()\n{\n" + body +
                          "}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
        ASSERT_TRUE(compileMainProgram(1)) << (mainProgramErrors.empty() ? "" : mainProgramErrors[0]);
        runScriptFunction(mainProgram->openFn, nullptr, nullptr);
    }
    static int32_t global(const char* name)
    {
        for (int32_t i = 0; i < mainProgram->globalCount; ++i)
            if (mainProgram->globals[i].name != nullptr && std::strcmp(mainProgram->globals[i].name, name) == 0)
                return mainProgram->globals[i].intValue;
        ADD_FAILURE() << name;
        return -1;
    }
    // The immediate point light at (0, 0, 0), range 12, attenuation 0.05.
    static std::string drawLight(int32_t shadows)
    {
        return "p.x = 0;\np.y = 0;\np.z = 0;\nc.x = 1;\nc.y = 1;\nc.z = 1;\ndrawLight(p, c, 0.05, " +
               std::to_string(shadows) + ");\n";
    }
    int32_t draws()
    {
        const int32_t n = dev->drawCalls;
        dev->drawCalls = 0;
        return n;
    }
    EffectBuffer* slot(int32_t k) const { return scene->builtinEffects[k]; }

    // The whole-scene renders stand by: the frame set-up's choice is what is seen.
    void recordRenders()
    {
        keptRenderHooks = sceneRenderHooks;
        for (int32_t k = 0; k < 4; ++k) sceneRenderHooks.renderSceneLevel[k] = recordLevel;
        renders().clear();
    }
    static std::vector<int32_t>& renders()
    {
        static std::vector<int32_t> levels;
        return levels;
    }
    static void recordLevel(SceneContext* s, Vec3*, Vec3*, float, float, int32_t, uint8_t, uint8_t, uint8_t, uint8_t,
                            int32_t)
    {
        renders().push_back(s->lightingLevel);
    }
    void frame(SceneContext& s) { scenePrepareFrame(&s, s.cameraEye, s.cameraTarget, 640, 480, 0, 0, 1, 1, 1, 0, 0); }

    // A secondary scene in its slot, registered with the test's scene, with three lights around the
    // origin.
    void addSecondaryWithLights()
    {
        record = secondarySceneInit(new SecondaryScene);
        other = makeScene();
        record->scene = other.get();
        other->isSecondary = 1;
        other->lightCount = 3;
        for (int32_t i = 0; i < 3; ++i) {
            other->sceneLights[i].position = {float(i), 2, 0};
            other->sceneLights[i].colour[0] = 1;
            other->sceneLights[i].attenuation = 0.05f;
            other->sceneLights[i].range = 12;
        }
        record->slotNumber = SECONDARY_SLOT;
        secondarySceneTable[SECONDARY_SLOT] = record;
        sceneRegisterSecondary(scene.get(), record);
    }

    // The main scene's camera and levels, put back after a case that draws it.
    struct MainSceneKept {
        Vec3 eye = mainScene.cameraEye, target = mainScene.cameraTarget;
        int32_t levels[3] = {mainScene.lightingLevel, mainScene.lightingLevelCopyA, mainScene.lightingLevelCopyB};
        ~MainSceneKept()
        {
            mainScene.cameraEye = eye;
            mainScene.cameraTarget = target;
            mainScene.lightingLevel = levels[0];
            mainScene.lightingLevelCopyA = levels[1];
            mainScene.lightingLevelCopyB = levels[2];
            mainScene.staticLightingLevel = mainScene.lightingLevelOverride = -1;
        }
    };

    std::unique_ptr<ProbeEffects> probes;
    ScenePtr scene, other;
    SecondaryScene* record = nullptr;
    SceneContext* keptScene = nullptr;
    SceneRenderHooks keptRenderHooks = sceneRenderHooks;
    std::array<EffectBuffer, 4> faces{};
    std::array<EffectBuffer, 32> buffers{};
};

// activateFourtyProbe names the surface the point light's four maps are composed into: above level 1
// the pass draws the four face meshes into it and binds it alone; a negative target is no probe.
TEST_F(Wiring, TheFourtyProbeComposesTheMapsIntoItsSurface)
{
    addAdded(*scene, {0, -3, 0});
    struct Case {
        int32_t snd;
        bool composed;
    };
    std::vector<int32_t> drawn;
    for (const Case c : {Case{PROBE_TARGET, true}, {-4, false}}) {
        SCOPED_TRACE(c.snd);
        script("activateFourtyProbe(" + std::to_string(c.snd) + ");\n" + drawLight(1));
        drawn.push_back(draws());
        if (c.composed) EXPECT_EQ(dev->stageSlots[0], devSecondaryIndex(PROBE_TARGET));
        else EXPECT_EQ(dev->stageSlots[0], scene->shadowMapTarget);
    }
    EXPECT_EQ(drawn[0] - drawn[1], 4);  // the four face meshes
}

// calculateExteriorShadows(0) freezes the sun map: the pass neither clears nor draws it and answers
// what the last drawn map answered; (1) draws it again.
TEST_F(Wiring, FrozenExteriorShadowsKeepTheSunMap)
{
    MeshObject& caster = addAdded(*scene, {0, 0, 0});
    caster.zoneLights[0] = -666;  // lit by the sun
    caster.shadowMode = 1;
    IntList casters;
    Mat4 view;
    mat4Identity(view);
    auto sunPass = [&] {
        log.clear();
        return renderShadowMapPass(scene.get(), 0, view, &casters, -666, scene->sunDirection, 13);
    };
    script("calculateExteriorShadows(1);\n");
    EXPECT_EQ(sunPass(), 1);
    EXPECT_EQ(draws(), 1);
    scene->shadowMapDirty[0] = 1;
    script("calculateExteriorShadows(0);\n");
    EXPECT_EQ(sunPass(), 1);
    EXPECT_EQ(draws(), 0);
    EXPECT_EQ(count("ClearRenderTargetView"), 0);
    script("calculateExteriorShadows(1);\n");
    sunPass();
    EXPECT_EQ(draws(), 1);
    EXPECT_EQ(count("ClearRenderTargetView(1, 1, 1, 1)"), 1);
}

// Without the full draw the frame's dynamic lights are taken only in the zones reached from the
// camera's room through links, to the recursion depth; with it from every zone. The script counts
// the lights taken in its before-light function.
TEST_F(Wiring, FullDrawAndRecursionDepthChooseTheZonesOfDynamicLights)
{
    // The camera's room and two rooms beyond it, linked in a chain; each footprint is large, so each
    // link is one step of depth.
    addWorld(*scene, {-30, -30, -30}, {30, 30, 30});
    addWorld(*scene, {100, -10, -10}, {120, 10, 10});
    addWorld(*scene, {200, -10, -10}, {220, 10, 10});
    scene->zoneLinks[0] = {{1}, 1};
    scene->zoneLinks[1] = {{0, 2}, 2};
    MeshObject& carrier = addAdded(*scene, {0, 0, 0});
    carrier.worldUnder = 2;  // held by the farthest room
    carrier.lights[0].range = 5;
    const struct {
        int32_t fullDraw, depth, taken;
    } cases[] = {{0, 1, 0}, {0, 2, 1}, {5, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fullDraw << " " << c.depth);
        script("p.x = 0;\np.y = 1;\np.z = 0;\nc.x = 1;\nc.y = 1;\nc.z = 1;\nsetDynamicLight(0, p, c, 0.05);\n"
                   "setPreShaderDynamic(\"counted\");\nsetFullDrawDynamicLight(" +
                   std::to_string(c.fullDraw) + ");\nsetNiterRecursDynamicLight(" + std::to_string(c.depth) + ");\n",
               "int taken;\nvoid counted()\n{\ntaken = taken + 1;\n}\n");
        renderFrameDynamicLights(scene.get(), false);
        EXPECT_EQ(global("taken"), c.taken);
    }
}

// renderDrawChooseMethodStatic sets the main scene's level for each frame: the frame set-up draws with
// it and puts the scene's own back; -1 leaves the scene's own.
TEST_F(Wiring, TheStaticDrawMethodChoosesTheFramesRender)
{
    const MainSceneKept kept;
    release(*scene);
    prepare(mainScene);
    level(mainScene, 3);
    recordRenders();
    for (auto [toggle, drawn] : {std::pair{1, 1}, {-1, 3}}) {
        SCOPED_TRACE(toggle);
        renders().clear();
        script("renderDrawChooseMethodStatic(" + std::to_string(toggle) + ");\n");
        frame(mainScene);
        EXPECT_EQ(renders(), std::vector<int32_t>{drawn});
        EXPECT_EQ(mainScene.lightingLevel, 3);
    }
    release(mainScene);
    prepare(*scene);
}

// renderDrawChooseMethodDynamic sets the level the main scene's light passes run with: at 3 a pass on
// a level-2 scene leaves the soft four-map column selected, at -1 it ends on the basic column as a
// level-2 pass does.
TEST_F(Wiring, TheDynamicDrawMethodSetsTheLightPassLevel)
{
    const MainSceneKept kept;
    release(*scene);
    prepare(mainScene);
    currentScene = &mainScene;
    addAdded(mainScene, {0, -3, 0});
    for (auto [toggle, column] : {std::pair{3, EFFECT_SCRIPT_BUMPWO_FOURTY_SOFT}, {-1, EFFECT_SCRIPT_BUMPWO_BASIC}}) {
        SCOPED_TRACE(toggle);
        script("renderDrawChooseMethodDynamic(" + std::to_string(toggle) + ");\n" + drawLight(1));
        EXPECT_EQ(mainScene.builtinEffects[ROLE_LIGHT_PASS_EFFECT], mainScene.builtinEffects[column]);
        EXPECT_EQ(mainScene.lightingLevelCopyB, 2);
    }
    release(mainScene);
    sceneFreeObjects(&mainScene, 1);
    currentScene = scene.get();
    prepare(*scene);
}

// secondarySceneToggleFixedLights on a registered secondary scene with three lights adds three point
// light passes to the frame, each lighting the object in reach; off, none.
TEST_F(Wiring, FixedLightsOfASecondarySceneAddTheirPasses)
{
    addSecondaryWithLights();
    addAdded(*scene, {0, 0, 0});
    level(*scene, 0);
    recordRenders();
    for (auto [onoff, lit] : {std::pair{5, 3}, {0, 0}}) {
        SCOPED_TRACE(onoff);
        script("secondarySceneToggleFixedLights(" + std::to_string(SECONDARY_SLOT) + ", " + std::to_string(onoff) +
               ");\n");
        draws();
        frame(*scene);
        EXPECT_EQ(draws(), lit);
    }
}

// An object marked only-shadows is kept out of the lit draws of a light pass from the scene's
// construction on; unmarked it is lit.
TEST_F(Wiring, OnlyShadowsObjectsAreNotLit)
{
    addAdded(*scene, {0, -3, 0});
    for (auto [mark, lit] : {std::pair{1, 0}, {0, 1}}) {
        SCOPED_TRACE(mark);
        script("toggleAddedOnlyShadows(0, " + std::to_string(mark) + ");\n" + drawLight(0));
        EXPECT_EQ(draws(), lit);
    }
}

// GLOW names the main scene's glow field: a script that stores 4 in it and leaves setGlow at -1 gives
// the frame a glow of 4 and the factor (1 / divisor) / 4; storing 0, the control, switches it off.
TEST_F(Wiring, TheGlowVariableIsTheFramesDefaultGlow)
{
    for (const int32_t glow : {4, 0}) {
        SCOPED_TRACE(glow);
        script("GLOW = " + std::to_string(glow) + ";\nsetGlow(-1, -1);\n");
        EXPECT_EQ(glowValue(), glow);
        EXPECT_FLOAT_EQ(glowFactor(glowValue()), glow > 0 ? (1.0f / glowSettings.divisor) / float(glow) : 0.0f);
    }
    script("GLOW = 0;\nsetGlow(4, -1);\n");  // the script's own glow wins over the field
    EXPECT_EQ(glowValue(), 4);
    script("setGlow(-1, -1);\n");
}

}  // namespace
