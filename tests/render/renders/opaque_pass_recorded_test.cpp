// The opaque pass of the shadowed whole-scene renders on the recording double: which effect lights a
// per-pixel world object (the sun's only without mirrors and with the sun not deferred) and its sun
// mark, the added objects' sun marks, the end of the stage (early, reflected, closing, light passes),
// and the secondary scenes' zones.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "../passes_test_support.h"
#include "device/render_device.h"
#include "device_test_support.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_record.h"
#include "render/passes/material_hooks.h"
#include "render/renders/opaque_pass.h"
#include "scene/builtin_effects.h"
#include "scene/scene_context.h"
#include "scene/secondary/secondary_scene.h"

namespace {

class OpaquePass : public RecordedDevice {
protected:
    void SetUp() override
    {
        RecordedDevice::SetUp();
        scene = makeSceneRecord(*dev);
        for (EffectBuffer& b : buffers) b.vertexCount = 3;
        probes = std::make_unique<ProbeEffects>(*dev);
        for (int32_t k = 0; k < BUILTIN_OWNED_SLOTS; ++k) scene->builtinEffects[k] = probes->make();
        for (int32_t k = 0; k < 7; ++k) scene->drawHookTables[k] = &tables[size_t(k)];
        scene->currentClone = -1;
        scene->sunDirection = {0, 1, 0};
        scene->dayLightEnabled = scene->lightPassEnabled = 1;
        dev->drawCalls = 0;
    }
    void TearDown() override
    {
        for (DrawHookTable*& t : scene->drawHookTables) t = nullptr;
        scene.reset();
        probes.reset();
        RecordedDevice::TearDown();
    }
    MeshObject& addWorld(int32_t i, int32_t kind, bool perPixel)
    {
        MeshObject& o = worlds[size_t(i)];
        mat4Identity(o.worldMatrix);
        o.zoneMark = 1;
        o.renderFlags0 = kind;
        o.faceCount = 1;
        o.worldUnder = -1;
        scene->worldObjects[i] = &o;
        scene->worldBuffers[i] = &buffers[size_t(i % 4)];
        scene->worldObjectLocked[i] = perPixel ? 1 : 0;
        scene->worldCount = std::max(scene->worldCount, i + 1);
        return o;
    }
    MeshObject& addAdded(int32_t j)
    {
        MeshObject& o = added[size_t(j)];
        mat4Identity(o.worldMatrix);
        o.worldUnder = -1;
        o.cloneSource = -1;
        o.nearLights[0] = -1;
        scene->addedObjects[j] = &o;
        scene->addedCount = std::max(scene->addedCount, j + 1);
        return o;
    }
    OpaquePassEnd run(bool shadows = true) { return renderOpaquePass(scene.get(), 2, shadows, {0, 0, -10}, {0, 0, 0}); }
    EffectBuffer& effect(int32_t k) { return *scene->builtinEffects[k]; }

    SceneRecord scene;
    std::unique_ptr<ProbeEffects> probes;
    std::array<DrawHookTable, 7> tables{};
    std::array<MeshObject, 8> worlds{};
    std::array<MeshObject, 8> added{};
    std::array<EffectBuffer, 4> buffers{};
};

// A bump-mapped object takes the sun with its ambient unless it carries a mirror plane or the sun
// is deferred; only then is its sun mark set for the light passes.
TEST_F(OpaquePass, AKind2ObjectWithAMirrorIsDrawnWithTheAmbientEffect)
{
    struct Case {
        int32_t planes;
        uint8_t deferred;
        bool sun;
    };
    scene->sceneColour[0] = 0.3f;
    for (const Case& c : {Case{0, 0, true}, Case{1, 0, false}, Case{0, 1, false}}) {
        SCOPED_TRACE(c.planes * 10 + c.deferred);
        probes = std::make_unique<ProbeEffects>(*dev);
        for (int32_t k = 0; k < BUILTIN_OWNED_SLOTS; ++k) scene->builtinEffects[k] = probes->make();
        addWorld(0, 2, true).planeCount = c.planes;
        scene->sunDeferred = c.deferred;
        run();
        EXPECT_EQ(wasSent(effect(EFFECT_SCRIPT_BUMPWO_D_AMB), "LightDir"), c.sun);
        EXPECT_EQ(wasSent(effect(EFFECT_SCRIPT_AMBIENT), "Ambient"), !c.sun);
        EXPECT_EQ(worlds[0].lightApplied[0], c.sun ? 1 : 0);
    }
}

TEST_F(OpaquePass, PerPixelKinds0And1TakeTheSecondAmbientColour)
{
    addWorld(0, 0, true);
    addWorld(1, 1, true);
    addWorld(2, 0, false);  // light-mapped: its own effect
    scene->sceneColour2[0] = 0.5f;
    scene->sceneColour2[1] = 0.25f;
    scene->sceneColour2[2] = 0.75f;
    run();
    EXPECT_EQ(constantOf(effect(EFFECT_SCRIPT_AMBIENT), "Ambient"), (std::vector<float>{0.5f, 0.25f, 0.75f, 0}));
    // Two passes (the second alpha-tested) of both per-pixel objects, and the light-mapped one's.
    EXPECT_EQ(dev->drawCalls, 5);
}

TEST_F(OpaquePass, AddedObjectsSunMarks)
{
    MeshObject& big = addAdded(0);
    big.boundingRadius = 40;  // marked without any sun test
    MeshObject& small = addAdded(1);
    small.boundingRadius = 2;
    small.zoneMark = 0;
    scene->renderOptionWord = 1;
    run();
    EXPECT_EQ(big.drawnSkinned, 1);
    EXPECT_EQ(small.drawnSkinned, 0);
    EXPECT_EQ(scene->sunShadowWanted, 1);
    // The light passes' first mark: the sun reaches a zone-less object of kind bits 2 unless deferred;
    // a transparent one without a light of its own takes it.
    big.renderFlags1 = 2;
    small.renderFlags1 = 0;
    small.transparent = 1;
    scene->sunDeferred = 0;
    run();
    EXPECT_EQ(big.lightApplied[0], 1);
    EXPECT_EQ(small.lightApplied[0], 1);
    small.nearLights[0] = 3;
    run();
    EXPECT_EQ(small.lightApplied[0], 0);
}

TEST_F(OpaquePass, TheStageEndsByTheSwitchesAndTheReflectionView)
{
    MeshObject& cloud = addWorld(0, 0, true);
    cloud.faceCount = 0;
    scene->objectFlagsB[0] = 1;
    scene->sunDeferred = 1;
    scene->dayLightEnabled = scene->lightPassEnabled = 0;
    EXPECT_EQ(run(), OpaquePassEnd::RenderDone);
    EXPECT_EQ(scene->sunDeferred, 1);
    scene->reflectionPlaneFlag = 1;
    EXPECT_EQ(run(), OpaquePassEnd::ReflectionView);  // never ends early reflected
    scene->reflectionPlaneFlag = 0;
    scene->dayLightEnabled = 1;
    EXPECT_EQ(run(false), OpaquePassEnd::ClosingPasses);
    EXPECT_EQ(run(true), OpaquePassEnd::FrameLights);
    scene->lightDrawn[5] = 1;
    run();
    EXPECT_EQ(scene->lightDrawn[5], 0);
}

// Opaque objects are drawn before transparent ones whatever their place in the frame order: the
// ambient effect keeps the matrix of the transparent object listed first.
TEST_F(OpaquePass, AddedObjectsAreDrawnGroupByGroup)
{
    scene->renderOptionWord = 1;
    scene->sunDeferred = 1;
    for (int32_t j = 0; j < 2; ++j) {
        MeshObject& o = addAdded(j);
        o.zoneMark = 1;
        o.worldMatrix.m[12] = float(j + 1);
        scene->objectFlagsA[j] = 1;
        scene->addedBuffers[j] = &buffers[size_t(j)];
        scene->addedDrawList[j] = {0, j};
    }
    added[0].transparent = 1;
    scene->addedDrawCount = 2;
    run();
    const std::vector<float> world = constantOf(effect(EFFECT_SCRIPT_AMBIENT), "WORLD");
    ASSERT_EQ(world.size(), 16u);
    EXPECT_FLOAT_EQ(world[12], 1);
}

// Reflected in water at height 2 about the plane at d = -10: what reaches the reflected level (its
// box starting at 8 or below) is drawn, an object starting at 9 is not.
TEST_F(OpaquePass, UnderAReflectionViewObjectsAboveTheWaterAreLeftOut)
{
    scene->renderOptionWord = 1;
    scene->reflectionPlaneFlag = 1;
    scene->waterLevel = 2;
    scene->reflectionPlane[1] = 1;
    scene->reflectionPlane[3] = -10;
    scene->sunDeferred = 1;
    for (float bottom : {9.0f, 7.0f}) {
        SCOPED_TRACE(bottom);
        MeshObject& o = addAdded(0);
        o.zoneMark = 1;
        o.worldBounds[2] = bottom;
        scene->objectFlagsA[0] = 1;
        scene->addedBuffers[0] = &buffers[0];
        scene->addedDrawList[0] = {0, 0};
        scene->addedDrawCount = 1;
        dev->drawCalls = 0;
        EXPECT_EQ(run(), OpaquePassEnd::ReflectionView);
        EXPECT_EQ(dev->drawCalls > 0, bottom < 8);
        EXPECT_EQ(scene->lightPassMode, -1);
    }
}

TEST_F(OpaquePass, AVirtualizedSecondarySceneTakesNoZone)
{
    addWorld(0, 0, false);
    worlds[0].worldBounds[0] = worlds[0].worldBounds[2] = worlds[0].worldBounds[4] = -100;
    worlds[0].worldBounds[1] = worlds[0].worldBounds[3] = worlds[0].worldBounds[5] = 100;
    SceneRecord other = makeSceneRecord(*dev);
    other->isSecondary = 1;
    MeshObject inside{};
    mat4Identity(inside.worldMatrix);
    other->addedObjects[0] = &inside;
    other->addedCount = 1;
    SecondaryScene record{};
    record.scene = other.get();
    mat4Identity(*reinterpret_cast<Mat4*>(record.baseMatrix));
    listAppend(scene->secondaryScenes, &record);
    for (uint8_t virtualized : {0, 1}) {
        other->virtualized = virtualized;
        inside.worldUnder = 7;
        run();
        if (virtualized) EXPECT_EQ(inside.worldUnder, -1);
        else EXPECT_EQ(inside.worldUnder, 0);
    }
    listFreeAllNodes(scene->secondaryScenes);
}

}  // namespace
