// The sunlit added-object draws on the recording double: which effects draw for each lightPassMode
// and sun argument (the effects that received WORLD), the point light F, the effects the shader
// contexts replace, the environment-mapped table, the level-of-detail factor, the per-object sun test
// entry and drawAddedExt's call, read back from probe effects.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../passes_test_support.h"
#include "device/lights/device_lights.h"
#include "device/render_device.h"
#include "device_test_support.h"
#include "foundation/lists/linked_list.h"
#include "foundation/maths/mat4.h"
#include "mesh/bsp/bsp_list.h"
#include "mesh/mesh_record.h"
#include "render/passes/lights/sunlit_draw.h"
#include "scene/builtin_effects.h"
#include "scene/lighting/light_assignment.h"
#include "scene/objects/object_effects.h"

namespace {

using SunFloats = std::vector<float>;

// The slots a sunlit draw may take its effects from, by a short name for the expectations.
const std::map<std::string, int32_t> SUNLIT_SLOTS = {
    {"O", EFFECT_SCRIPT_AMBIENT},
    {"O~", EFFECT_SCRIPT_AMBIENT_MORPH},
    {"P", EFFECT_SCRIPT_BUMPWO_D_AMB},
    {"M", EFFECT_SCRIPT_BUMPWO_D_BASIC},
    {"Mmix", EFFECT_SCRIPT_BUMPWO_D_MIX_ONE},
    {"N", EFFECT_SCRIPT_BUMPWO_A_BASIC},
    {"N2", EFFECT_SCRIPT_BUMPWO_A_ONE},
    {"Mone", EFFECT_SCRIPT_BUMPWO_D_ONE},
    {"EnvAmb", EFFECT_SCRIPT_BUMP_ENVMAP_AMB},
    {"EnvBasic", EFFECT_SCRIPT_BUMP_ENVMAP_BASIC},
    {"EnvMorphBasic", EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_BASIC},
    {"EnvOne", EFFECT_SCRIPT_BUMP_ENVMAP_ONE},
    {"EnvOneSoft", EFFECT_SCRIPT_BUMP_ENVMAP_ONE_SOFT},
};

class SunlitDraw : public RecordedDevice {
protected:
    void SetUp() override
    {
        RecordedDevice::SetUp();
        probes = std::make_unique<ProbeEffects>(*dev);
        scene = makeSceneRecord(*dev);
        scene->currentClone = -1;
        scene->lodDistance = -1;
        scene->sunDirection = {0, -1, 0};
        freshEffects();
        devSetLight(*dev, 3, {1, 0, 0}, 1, 1, 1, 0.5f, 10);
        devSetLight(*dev, 5, {5, 0, 0}, 1, 1, 1, 0.5f, 20);
        dev->lightCounter = 8;
        const int32_t held[3] = {LIGHT_SUN, 5, -1};
        std::copy_n(held, 3, holder.zoneLights);
        scene->worldObjects[0] = &holder;
        object.worldUnder = 0;
        object.renderFlags1 = 2;
        object.nearLights[1] = 3;
        scene->addedObjects[0] = &object;
        scene->addedBuffers[0] = &buffer;
        scene->addedCount = 1;
        buffer.vertexCount = 3;
        mat4Identity(identity);
    }
    void TearDown() override
    {
        scene.reset();
        probes.reset();
        RecordedDevice::TearDown();
    }
    // New probes in every slot, the role slots at their basic members.
    void freshEffects()
    {
        for (const auto& [name, k] : SUNLIT_SLOTS) scene->builtinEffects[k] = probes->make();
        role(ROLE_LIGHT_PASS_EFFECT_D, "M");
        role(ROLE_LIGHT_PASS_EFFECT_D_MIX, "Mmix");
        role(ROLE_LIGHT_PASS_EFFECT_A, "N");
        role(ROLE_ENV_MAP_EFFECT, "EnvBasic");
    }
    void role(int32_t slot, const std::string& name)
    {
        scene->builtinEffects[slot] = scene->builtinEffects[SUNLIT_SLOTS.at(name)];
    }
    // The slots whose effect was set up for a draw, in name order.
    std::string drawn() const
    {
        std::string out;
        for (const auto& [name, k] : SUNLIT_SLOTS)
            if (wasSent(*scene->builtinEffects[k], "WORLD")) out += (out.empty() ? "" : " ") + name;
        return out;
    }
    int32_t run(int32_t mode, int32_t sun, int32_t compare = -1)
    {
        scene->lightPassMode = mode;
        dev->drawCalls = 0;
        return renderAddedObjectMultiLight(scene.get(), 0, sun, {0, 0, 0}, identity, identity, compare, 0, 0, 0,
                                           scene.get());
    }
    EffectBuffer& slot(const std::string& name) { return *scene->builtinEffects[SUNLIT_SLOTS.at(name)]; }

    std::unique_ptr<ProbeEffects> probes;
    SceneRecord scene;
    MeshObject object, holder;
    EffectBuffer buffer;
    Mat4 identity;
};

// The sun argument 8 qualifies; -666 (drawAddedExt's) never does. F is light 5, the holder's second.
TEST_F(SunlitDraw, EffectsDrawnByModeAndSunArgument)
{
    struct Case {
        int32_t mode, sun;
        uint8_t multiPass;
        int32_t level, reflection, compare;
        const char* drawn;
        int32_t draws;
    } const cases[] = {
        {-1, 8, 0, 0, 0, -1, "N P", 2},
        {-1, LIGHT_SUN, 0, 0, 0, -1, "N O", 2},
        {-1, 8, 1, 0, 0, -1, "M N", 2},
        {-1, 8, 1, 2, 0, -1, "Mmix N", 2},
        {-1, LIGHT_SUN, 1, 0, 0, -1, "N", 1},
        {-1, 8, 0, 0, 0, 5, "P", 1},  // F equals the compare value
        {0, LIGHT_SUN, 0, 0, 0, -1, "P", 1},
        {0, 8, 1, 0, 0, -1, "O", 1},
        {0, 8, 1, 0, 1, -1, "P", 1},
        {1, 8, 0, 0, 0, -1, "M", 1},
        {1, LIGHT_SUN, 0, 0, 0, -1, "", 0},
        {2, 8, 0, 0, 0, -1, "N", 1},
        {3, 8, 0, 0, 0, -1, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " sun " << c.sun << " multi " << int(c.multiPass)
                                        << " level " << c.level);
        freshEffects();
        scene->multiPassLighting = c.multiPass;
        scene->lightingLevel = c.level;
        scene->reflectionPlaneFlag = c.reflection;
        EXPECT_EQ(run(c.mode, c.sun, c.compare), 0);
        EXPECT_EQ(drawn(), c.drawn);
        EXPECT_EQ(dev->drawCalls, c.draws);
        EXPECT_EQ(dev->drawEffect, nullptr);
    }
    // The point light's block and the sun's direction towards the sun.
    freshEffects();
    scene->multiPassLighting = 1;
    scene->lightingLevel = 0;
    run(-1, 8);
    EXPECT_EQ(constantOf(slot("N"), "Light")[0], 5.0f);
    EXPECT_EQ(constantOf(slot("M"), "LightDir"), (SunFloats{0, 1, 0, 0}));
}

TEST_F(SunlitDraw, PointLightFromTheHolderElseTheSecondNearLight)
{
    struct Case {
        int32_t held[2];
        int32_t nearSecond;
        float light;  // x of the light drawn, 0 none
    } const cases[] = {
        {{5, 3}, 3, 5},
        {{LIGHT_SUN, 5}, 3, 5},
        {{LIGHT_SUN, -1}, 3, 1},  // the sun then nothing: the near light
        {{-1, 5}, 3, 1},
        {{-1, -1}, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held[0]);
        freshEffects();
        std::copy_n(c.held, 2, holder.zoneLights);
        object.nearLights[1] = c.nearSecond;
        run(2, 8);
        EXPECT_EQ(dev->drawCalls, c.light != 0 ? 1 : 0);
        EXPECT_EQ(constantOf(slot("N"), "Light")[0], c.light);
    }
    object.worldUnder = -1;
    object.nearLights[1] = 5;
    run(2, 8);
    EXPECT_EQ(constantOf(slot("N"), "Light")[0], 5.0f);
}

// The object's contexts replace O, P, M and N; M's daylight context only while the D role holds the
// basic member, N's light context only while the A role does.
TEST_F(SunlitDraw, ContextsReplaceTheEffectsByRoleContent)
{
    struct Case {
        ObjectEffectSlot context;
        const char* dRole;
        const char* aRole;
        int32_t mode, sun;
        bool contextDraws;
        const char* drawn;  // the slots that drew
    } const cases[] = {
        {OBJECT_EFFECT_AMBIENT, "M", "N", 0, 8, false, "P"},
        {OBJECT_EFFECT_AMBIENT, "M", "N", -1, LIGHT_SUN, true, "N"},
        {OBJECT_EFFECT_LIGHT_AND_AMBIENT, "M", "N", 0, 8, true, ""},
        {OBJECT_EFFECT_DAYLIGHT, "M", "N", 1, 8, true, ""},
        {OBJECT_EFFECT_DAYLIGHT, "Mone", "N", 1, 8, false, "Mone"},
        {OBJECT_EFFECT_LIGHT_SHADOW_ONE, "Mone", "N", 1, 8, true, ""},
        {OBJECT_EFFECT_LIGHT_SHADOW_ONE, "M", "N", 1, 8, false, "M"},
        {OBJECT_EFFECT_LIGHT, "M", "N", 2, 8, true, ""},
        {OBJECT_EFFECT_LIGHT, "M", "N2", 2, 8, false, "N2"},
        {OBJECT_EFFECT_LIGHT_SHADOW_FOURTY, "M", "N2", 2, 8, true, ""},
        {OBJECT_EFFECT_LIGHT_SHADOW_FOURTY, "M", "N", 2, 8, false, "N"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "context " << c.context << " roles " << c.dRole << ", " << c.aRole
                                        << " mode " << c.mode);
        freshEffects();
        role(ROLE_LIGHT_PASS_EFFECT_D, c.dRole);
        role(ROLE_LIGHT_PASS_EFFECT_A, c.aRole);
        EffectBuffer* context = probes->make();
        objectSetEffect(&object, c.context, context);
        run(c.mode, c.sun);
        EXPECT_EQ(wasSent(*context, "WORLD"), c.contextDraws);
        EXPECT_EQ(drawn(), c.drawn);
        objectSetEffect(&object, c.context, nullptr);
    }
}

// The environment-mapped table: which effect draws, VECLIGHT towards the sun, the ambient only where
// the row sends it.
TEST_F(SunlitDraw, EnvironmentMappedTable)
{
    object.envMapped = 1;
    scene->sceneColour[0] = 0.25f;
    struct Case {
        uint8_t multiPass;
        int32_t envMode, level;
        const char* role;
        const char* drawn;
        float ambient;  // x of Ambient sent, -1 not sent
    } const cases[] = {
        {1, 0, 1, "EnvBasic", "EnvAmb", 0.25f},
        {1, 2, 0, "EnvOne", "EnvOne", 0},
        {1, 1, 1, "EnvOne", "EnvBasic", 0},
        {1, 0, 3, "EnvBasic", "EnvAmb", 0.25f},
        {1, 2, 2, "EnvOne", "EnvOne", 0},
        {1, 1, 2, "EnvBasic", "EnvOne", -1},
        {1, 1, 3, "EnvBasic", "EnvOneSoft", -1},
        {0, 1, 3, "EnvOne", "EnvOne", 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "multi " << int(c.multiPass) << " env " << c.envMode << " level "
                                        << c.level);
        freshEffects();
        role(ROLE_ENV_MAP_EFFECT, c.role);
        scene->multiPassLighting = c.multiPass;
        scene->envLightMode = c.envMode;
        scene->lightingLevel = c.level;
        run(1, 8);
        EXPECT_EQ(drawn(), c.drawn);
        EXPECT_EQ(dev->drawCalls, 1);
        EffectBuffer& e = slot(c.drawn);
        EXPECT_EQ(constantOf(e, "VECLIGHT"), (SunFloats{0, 1, 0, 0}));
        if (c.ambient < 0) {
            EXPECT_FALSE(wasSent(e, "Ambient"));
        } else {
            EXPECT_EQ(constantOf(e, "Ambient")[0], c.ambient);
        }
    }
    // Mode 2 takes the group draw; the ambient number 666 removes the shadowed levels' rows.
    freshEffects();
    run(2, 8);
    EXPECT_EQ(drawn(), "N");
    object.shaderContextLights[OBJECT_EFFECT_AMBIENT] = 666;
    scene->multiPassLighting = 1;
    scene->envLightMode = 0;
    run(1, 8);
    EXPECT_EQ(dev->drawCalls, 0);
}

// With multiPassLighting clear, the light context replaces the role's effect only when it is the
// morphing basic member, whether the object morphs or not; otherwise the light-and-ambient context.
TEST_F(SunlitDraw, EnvironmentMappedRoleComparedWithTheMorphMember)
{
    object.envMapped = 1;
    EffectBuffer* light = probes->make();
    EffectBuffer* lightAndAmbient = probes->make();
    objectSetEffect(&object, OBJECT_EFFECT_LIGHT, light);
    objectSetEffect(&object, OBJECT_EFFECT_LIGHT_AND_AMBIENT, lightAndAmbient);
    role(ROLE_ENV_MAP_EFFECT, "EnvMorphBasic");
    run(1, 8);
    EXPECT_TRUE(wasSent(*light, "WORLD"));
    role(ROLE_ENV_MAP_EFFECT, "EnvBasic");
    run(1, 8);
    EXPECT_TRUE(wasSent(*lightAndAmbient, "WORLD"));
}

TEST_F(SunlitDraw, LevelOfDetailScaledByTheObjectFactor)
{
    EffectBuffer alternate;
    alternate.vertexCount = 100;
    buffer.lodAlternate = &alternate;
    scene->lodDistance = 5;
    identity.m[14] = 10;  // 10 from the camera
    for (float factor : {1.0f, 0.0f}) {
        SCOPED_TRACE(factor);
        object.lodFactor = factor;
        dev->drawnVertices = 0;
        run(0, 8);
        EXPECT_EQ(dev->drawnVertices, factor > 0 ? 100 : 3);
        EXPECT_EQ(dev->lodEnabled, 0);
    }
    buffer.lodAlternate = nullptr;
}

TEST_F(SunlitDraw, GlassDrawsItsOwnEffectTwice)
{
    object.renderFlags0 = 4;
    dev->sceneTextureBase = 7;
    run(-1, 8);
    EXPECT_EQ(dev->drawCalls, 2);
    EXPECT_EQ(drawn(), "");
    EXPECT_EQ(dev->sceneTextureBase, 7);
    EXPECT_FALSE(wasSent(slot("O"), "REFLEC"));
    // The capture flag of drawAddedExt and the clone passes: the capture's view and reflection set again.
    mat4Identity(dev->reflection);
    renderAddedObjectMultiLight(scene.get(), 0, 8, {0, 0, 0}, identity, identity, -1, -1, 0, 0, scene.get());
    EXPECT_TRUE(wasSent(slot("O"), "REFLEC"));
}

// The per-object entry: the sun test at the object's centre decides between the sunlit draw (here
// P, the sun with the ambient) and the own-effect draw (the ambient and the light effect).
TEST_F(SunlitDraw, PerObjectEntryBySunTest)
{
    scene->lightPassMode = 0;
    auto entry = [&] {
        freshEffects();
        object.drawnSkinned = 0;
        dev->drawCalls = 0;
        renderAddedObjectWithSun(scene.get(), 0, scene.get());
        return drawn();
    };
    holder.renderFlags0 = 2;
    EXPECT_EQ(entry(), "O");  // no sun-test data: the own-effect draw
    scene->sunTestDataPresent = 1;
    EXPECT_EQ(entry(), "P");  // no world object blocks the sun
    EXPECT_EQ(object.drawnSkinned, 1);
    holder.renderFlags0 = 0;
    EXPECT_EQ(entry(), "O");  // a holder not of render kind 2: no test
    EXPECT_EQ(object.drawnSkinned, 0);
    object.worldUnder = -1;
    object.renderFlags1 = 0;
    EXPECT_EQ(entry(), "O");  // sunlit but not receiving the sun
    object.renderFlags1 = 2;
    // An occluder set that holds nothing: the test fails.
    BspList occluders;
    BspNode outside{};
    outside.kind = BSP_LEAF_OUTSIDE;
    listAppend(occluders.trees, &outside);
    scene->sunOccluders = &occluders;
    scene->worldCount = 1;
    EXPECT_EQ(entry(), "O");
    scene->sunOccluders = nullptr;
    listFreeAllNodes(occluders.trees);
    // At the shadowed levels an environment-mapped one is only marked for the sun passes.
    scene->lightingLevel = 3;
    object.envMapped = 1;
    EXPECT_EQ(entry(), "");
    EXPECT_EQ(dev->drawCalls, 0);
    EXPECT_EQ(object.drawnSkinned, 1);
}

// drawAddedExt: no sun, lightPassMode and envLightMode for the call only, drawn though only-shadows.
TEST_F(SunlitDraw, ExtCallWithoutTheSun)
{
    object.onlyShadow = 1;
    scene->onlyShadowsHonoured = 1;
    renderAddedObjectExt(scene.get(), 0, -1, identity);
    EXPECT_EQ(drawn(), "N O");
    EXPECT_EQ(object.onlyShadow, 1);
    object.envMapped = 1;
    scene->multiPassLighting = 1;
    freshEffects();
    renderAddedObjectExt(scene.get(), 0, 1, identity);
    EXPECT_EQ(drawn(), "EnvBasic");  // envLightMode 1 for the call
    EXPECT_EQ(scene->lightPassMode, -1);
    EXPECT_EQ(scene->envLightMode, 0);
}

}  // namespace
