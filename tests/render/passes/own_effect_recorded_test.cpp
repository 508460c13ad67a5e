// The own-effect added-object draw on the recording double: the draws of each lightPassMode (the
// device's draw counter), the light triple, material contexts per group and the environment-mapped
// objects that take the normal draw, read back from probe effects.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../passes_test_support.h"
#include "device/buffers/face_group.h"
#include "device/device_options.h"
#include "device/lights/device_lights.h"
#include "device/render_device.h"
#include "device_test_support.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_record.h"
#include "render/passes/own_effect_draw.h"
#include "scene/builtin_effects.h"
#include "scene/lighting/light_assignment.h"
#include "scene/objects/object_effects.h"

namespace {

using Floats = std::vector<float>;

class OwnEffect : public RecordedDevice {
protected:
    void SetUp() override
    {
        RecordedDevice::SetUp();
        probes = std::make_unique<ProbeEffects>(*dev);
        scene = makeSceneRecord(*dev);
        scene->currentClone = -1;
        scene->sceneColour2[0] = 0.5f;
        for (int32_t k : {EFFECT_SCRIPT_AMBIENT, EFFECT_SCRIPT_BUMPWO_A_BASIC, EFFECT_SCRIPT_BUMP_ENVMAP_AMB,
                          EFFECT_SCRIPT_BUMP_ENVMAP_BASIC})
            scene->builtinEffects[k] = probes->make();
        scene->builtinEffects[ROLE_LIGHT_PASS_EFFECT_A] = scene->builtinEffects[EFFECT_SCRIPT_BUMPWO_A_BASIC];
        for (int32_t light : {3, 5, 7, 8, 9}) devSetLight(*dev, light, {float(light), 0, 0}, 1, 1, 1, 0.5f, 10);
        object.renderFlags1 = 2;
        const int32_t own[3] = {3, 5, -1};
        std::copy_n(own, 3, object.zoneLights);
        object.worldUnder = -1;
        scene->addedObjects[0] = &object;
        scene->addedBuffers[0] = &buffer;
        scene->addedCount = 1;
        buffer.vertexCount = 3;
        mat4Identity(identity);
        dev->drawCalls = 0;
    }
    void TearDown() override
    {
        scene.reset();
        probes.reset();
        RecordedDevice::TearDown();
    }
    int32_t run(int32_t mode, int32_t excluded = -1)
    {
        scene->lightPassMode = mode;
        dev->drawCalls = 0;
        return renderObjectOwnEffect(scene.get(), 0, {0, 0, 0}, identity, identity, excluded, 0, 0, scene.get());
    }
    EffectBuffer& slot(int32_t k) { return *scene->builtinEffects[k]; }

    std::unique_ptr<ProbeEffects> probes;
    SceneRecord scene;
    MeshObject object;
    EffectBuffer buffer;
    Mat4 identity;
};

TEST_F(OwnEffect, DrawsByLightPassMode)
{
    scene->multiLightShadows = 1;  // the object's own lights (3, 5, -1)
    struct Case {
        int32_t mode;
        int32_t draws;
        float light;  // x of the light drawn last, 0 none
    } const cases[] = {{0, 1, 0}, {1, 1, 3}, {2, 1, 5}, {3, 0, 0}, {-1, 3, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        scene->builtinEffects[EFFECT_SCRIPT_BUMPWO_A_BASIC] = probes->make();
        scene->builtinEffects[ROLE_LIGHT_PASS_EFFECT_A] = scene->builtinEffects[EFFECT_SCRIPT_BUMPWO_A_BASIC];
        EXPECT_EQ(run(c.mode), 1);
        EXPECT_EQ(dev->drawCalls, c.draws);
        EXPECT_EQ(constantOf(slot(EFFECT_SCRIPT_BUMPWO_A_BASIC), "Light")[0], c.light);
    }
    EXPECT_EQ(constantOf(slot(EFFECT_SCRIPT_AMBIENT), "Ambient"), (Floats{0.5f, 0, 0, 0}));
    // The ambient number 666 removes the ambient draw only.
    object.shaderContextLights[OBJECT_EFFECT_AMBIENT] = 666;
    run(0);
    EXPECT_EQ(dev->drawCalls, 0);
    run(-1);
    EXPECT_EQ(dev->drawCalls, 2);
    run(-1, 5);  // the excluded light is left out
    EXPECT_EQ(dev->drawCalls, 1);
    EXPECT_EQ(dev->drawEffect, nullptr);
}

// All lights at once: the holder's lights without the sun, gaps from the object's own, or the near
// lights for an object the sun does not reach.
TEST_F(OwnEffect, LightTripleOfTheAllLightsMode)
{
    MeshObject holder;
    const int32_t held[3] = {LIGHT_SUN, 5, -1};
    std::copy_n(held, 3, holder.zoneLights);
    scene->worldObjects[0] = &holder;
    scene->worldCount = 1;
    object.worldUnder = 0;
    const int32_t own[3] = {7, 8, 9};
    std::copy_n(own, 3, object.zoneLights);
    object.shaderContextLights[OBJECT_EFFECT_AMBIENT] = 666;
    run(-1);
    EXPECT_EQ(dev->drawCalls, 3);  // 5, then 8 and 9 from the object's own
    EXPECT_EQ(constantOf(slot(EFFECT_SCRIPT_BUMPWO_A_BASIC), "Light")[0], 9.0f);
    object.renderFlags1 = 0;
    object.nearLights[0] = 3;
    run(-1);
    EXPECT_EQ(dev->drawCalls, 1);
    EXPECT_EQ(constantOf(slot(EFFECT_SCRIPT_BUMPWO_A_BASIC), "Light")[0], 3.0f);
}

TEST_F(OwnEffect, MaterialContextReplacesTheAmbientEffectForItsGroupOnly)
{
    buffer.grouped = 1;
    for (int16_t texture : {5, 6}) {
        FaceGroup g{};
        g.texture = texture;
        g.groupNumber = -1;
        ListRecord48 record{};
        faceGroupWrite(record, g);
        recordListAppend48(buffer.groups, &record);
    }
    MeshObject material;
    EffectBuffer* ambient = probes->make();
    objectSetEffect(&material, OBJECT_EFFECT_AMBIENT, ambient);
    scene->materialContexts[6] = &material;
    run(0);
    EXPECT_EQ(dev->drawCalls, 2);
    EXPECT_TRUE(wasSent(*ambient, "Ambient"));
    EXPECT_TRUE(wasSent(slot(EFFECT_SCRIPT_AMBIENT), "Ambient"));
    EXPECT_EQ(faceGroupRead(buffer.groups.last->value).groupNumber, -1);  // the numbering is cleared
    scene->materialContexts[6] = nullptr;
    listFreeAllNodes(buffer.groups);
}

TEST_F(OwnEffect, EnvironmentMappedObjectsAndTheModeBeyondThree)
{
    object.envMapped = 1;
    scene->multiLightShadows = 1;
    scene->envLightMode = 0;
    EXPECT_EQ(run(0), 0);  // the environment-mapped draw is not the normal draw
    EXPECT_EQ(dev->drawCalls, 1);
    EXPECT_EQ(constantOf(slot(EFFECT_SCRIPT_BUMP_ENVMAP_AMB), "VECLIGHT"), (Floats{1, 0, 0, 0}));  // towards light 3
    scene->envLightMode = 2;
    run(2);
    EXPECT_EQ(constantOf(slot(EFFECT_SCRIPT_BUMP_ENVMAP_BASIC), "VECLIGHT"), (Floats{1, 0, 0, 0}));
    EXPECT_FALSE(wasSent(slot(EFFECT_SCRIPT_BUMP_ENVMAP_BASIC), "Ambient"));
    // Mode 4 takes the normal group draw: the light effect set up, nothing drawn.
    EXPECT_EQ(run(4), 1);
    EXPECT_EQ(dev->drawCalls, 0);
    EXPECT_TRUE(wasSent(slot(EFFECT_SCRIPT_BUMPWO_A_BASIC), "WORLD"));
}

// The live capture runs only when the environment texture is the live target's and the guard allows;
// it leaves the current target selected as it found it.
TEST_F(OwnEffect, GlassCapturesOnlyForTheLiveTargetsTexture)
{
    object.renderFlags0 = 4;
    mat4Identity(dev->reflection);
    scene->enviroTexture = 5;
    scene->enviroEachDraw = 1;
    scene->environmentTarget = 50038;
    struct Case {
        int32_t targetTexture, guard;
        bool captured;
    } const cases[] = {{5, 0, true}, {5, -1, false}, {6, 0, false}, {6, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "target texture " << c.targetTexture << " guard " << c.guard);
        scene->builtinEffects[EFFECT_SCRIPT_AMBIENT] = probes->make();
        scene->environmentTargetTexture = c.targetTexture;
        const int32_t target = devOption(*dev, OPTION_TARGET);
        dev->drawCalls = 0;
        renderObjectOwnEffect(scene.get(), 0, {0, 0, 0}, identity, identity, -1, c.guard, 0, scene.get());
        // After a capture the ambient effect takes the frame's view and reflection again.
        EXPECT_EQ(wasSent(slot(EFFECT_SCRIPT_AMBIENT), "REFLEC"), c.captured);
        EXPECT_EQ(devOption(*dev, OPTION_TARGET), target);
        EXPECT_EQ(dev->drawCalls, 2);  // the glass's two culling passes
    }
}

TEST_F(OwnEffect, NothingWithoutABufferOrForAnOnlyShadowsObject)
{
    scene->onlyShadowsHonoured = 1;
    object.onlyShadow = 1;
    EXPECT_EQ(run(0), 0);
    EXPECT_EQ(dev->drawCalls, 0);
    object.onlyShadow = 0;
    scene->addedBuffers[0] = nullptr;
    EXPECT_EQ(run(0), 0);
    EXPECT_EQ(dev->drawCalls, 0);
}

}  // namespace
