// The lit object draw on the recording double: which draws a call makes (the device's draw counter)
// and what each effect received (probe effects read back by name), by draw kind, lightPassMode,
// object kind and shader context; the morph-key helpers and the light-cone test.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../passes_test_support.h"
#include "device/device_options.h"
#include "device/lights/device_lights.h"
#include "device/render_device.h"
#include "device_test_support.h"
#include "mesh/mesh_record.h"
#include "render/passes/lights/lit_draw.h"
#include "scene/builtin_effects.h"
#include "scene/lighting/light_assignment.h"
#include "scene/objects/object_effects.h"
#include "scene/render_hooks.h"

namespace {

using Floats = std::vector<float>;

class LitDraw : public RecordedDevice {
protected:
    void SetUp() override
    {
        RecordedDevice::SetUp();
        probes = std::make_unique<ProbeEffects>(*dev);
        scene = makeSceneRecord(*dev);
        scene->sceneColour[0] = scene->sceneColour[1] = scene->sceneColour[2] = 0.25f;
        scene->sceneColour2[0] = scene->sceneColour2[1] = scene->sceneColour2[2] = 0.5f;
        scene->sunDirection = {0, 1, 0};
        scene->dayLightColour[0] = 1;
        scene->lightDrawMargin = 4;
        for (int32_t k : {EFFECT_SCRIPT_MORPH_EMPTY_BASIC, EFFECT_SCRIPT_MORPH_PLAIN_BASIC, EFFECT_SCRIPT_MORPH_AMB,
                          EFFECT_SCRIPT_BUMPWO_MORPH_BASIC})
            scene->builtinEffects[k] = probes->make();
        scene->builtinEffects[ROLE_LIGHT_PASS_MORPH_EFFECT] = scene->builtinEffects[EFFECT_SCRIPT_BUMPWO_MORPH_BASIC];
        // Lights 3 (near) and 5 (farther) on the holder, world object 1.
        devSetLight(*dev, 3, {0, 0, 2}, 1, 1, 1, 0.5f, 10);
        devSetLight(*dev, 5, {0, 0, 6}, 1, 1, 1, 0.25f, 20);
        holder.zoneLights[0] = 3;
        holder.zoneLights[1] = 5;
        holder.zoneLights[2] = -1;
        scene->worldObjects[1] = &holder;
        for (MeshObject* o : {&drawn, &addedObject}) {
            o->sphereRadius = 1;
            o->boundingRadius = 1;
        }
        scene->worldObjects[0] = &drawn;
        scene->addedObjects[0] = &addedObject;
        scene->worldCount = 2;
        scene->addedCount = 1;
        for (EffectBuffer* b : {&lit, &addedLit}) b->vertexCount = 3;
        edges = probes->make();
        edges->formatFlags |= 0x4000;  // drawn with its own effect
        edges->indexCapacity = edges->indexCount = 30;
        edges->edgeCount = 4;
        scene->worldBuffers[0] = &lit;
        scene->worldEdgeBuffers[0] = edges;
        scene->addedBuffers[0] = &addedLit;
        dev->lightCounter = 8;
        dev->drawCalls = 0;
    }
    void TearDown() override
    {
        scene.reset();
        probes.reset();
        RecordedDevice::TearDown();
    }
    EffectBuffer& slot(int32_t k) { return *scene->builtinEffects[k]; }
    int32_t world(int32_t light, int32_t owner, int32_t kind = LIT_DRAW)
    {
        return renderWorldObjectLit(scene.get(), light, 0, owner, {0, 0, 0}, 0, 0, 0.5f, kind, scene.get());
    }

    std::unique_ptr<ProbeEffects> probes;
    SceneRecord scene;
    MeshObject holder, drawn, addedObject;
    EffectBuffer lit, addedLit;
    EffectBuffer* edges = nullptr;
};

TEST_F(LitDraw, CullModeFollowsFacingAndTheMirror)
{
    struct Case {
        int32_t flags, mirror, cached;  // the device's cull cell: 1 cull 5, 0 cull 4
    } const cases[] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {1, 1, 1}};
    for (const Case& c : cases) {
        drawn.renderFlags0 = c.flags;
        scene->reflectionPlaneFlag = c.mirror;
        world(3, 1);
        EXPECT_EQ(devOption(*dev, OPTION_CULL), c.cached) << c.flags << " " << c.mirror;
    }
    scene->reflectionPlaneFlag = 1;  // added objects are never flipped
    renderAddedObjectLit(scene.get(), 3, 0, 1, {0, 0, 0}, 0, 0, 0, LIT_DRAW, scene.get());
    EXPECT_EQ(devOption(*dev, OPTION_CULL), 0);
}

TEST_F(LitDraw, SunDrawWithoutOwnerNeedsRenderKindTwoAndAFreeSlot)
{
    for (const int32_t flags : {0, 1}) {
        drawn.renderFlags0 = flags;
        EXPECT_EQ(world(LIGHT_SUN, -1), 0);
        EXPECT_EQ(dev->drawCalls, 0);
    }
    drawn.renderFlags0 = 2;
    world(LIGHT_SUN, -1);
    EXPECT_EQ(dev->drawCalls, 1);  // lightPassMode 0: the ambient draw
    EXPECT_EQ(dev->lights[8].attenuation, 0.0001f);
    EXPECT_EQ(dev->lights[8].range, 100.0f);
    EXPECT_EQ(dev->lights[8].position.y, -100.0f);  // 100 against the sun's way
    // No slot past the lights is left: the sun is not drawn.
    dev->lightCounter = LIGHT_SLOT_COUNT;
    dev->drawCalls = 0;
    EXPECT_EQ(world(LIGHT_SUN, -1), 0);
    EXPECT_EQ(dev->drawCalls, 0);
    EXPECT_EQ(dev->lightCounter, LIGHT_SLOT_COUNT);
}

TEST_F(LitDraw, ModeOneDrawsTheSunWhateverTheFirstLight)
{
    scene->lightPassMode = 1;
    renderAddedObjectLit(scene.get(), LIGHT_SUN, 0, 1, {0, 0, 0}, 0, 0, 0, LIT_DRAW, scene.get());
    EXPECT_EQ(dev->drawCalls, 1);
    EffectBuffer& h = slot(EFFECT_SCRIPT_MORPH_EMPTY_BASIC);
    EXPECT_EQ(constantOf(h, "Range"), (Floats{1000, 992.4f, 0.277777f, 0}));
    EXPECT_EQ(constantOf(h, "Light"), (Floats{0, -100, 0, 0}));
    EXPECT_EQ(constantOf(h, "Attenuation")[0], 10000.0f);
    // Light 5 is the second light: mode 1 leaves it, mode 2 draws it.
    dev->drawCalls = 0;
    EXPECT_EQ(world(5, 1), 0);
    EXPECT_EQ(dev->drawCalls, 0);
    scene->lightPassMode = 2;
    world(5, 1);
    EXPECT_EQ(dev->drawCalls, 1);
    EXPECT_EQ(constantOf(h, "Light"), (Floats{0, 0, 6, 0}));
}

TEST_F(LitDraw, AmbientNumber666RemovesOnlyTheAmbientDraw)
{
    scene->lightPassMode = -1;
    EffectBuffer& a = slot(EFFECT_SCRIPT_MORPH_AMB);
    world(-1, 1);
    EXPECT_EQ(dev->drawCalls, 3);  // ambient, light 3, light 5
    EXPECT_EQ(constantOf(a, "Ambient"), (Floats{0.25f, 0.25f, 0.25f, 0}));
    EXPECT_EQ(dev->drawEffect, nullptr);
    drawn.shaderContextLights[OBJECT_EFFECT_AMBIENT] = 666;
    dev->drawCalls = 0;
    world(-1, 1);
    EXPECT_EQ(dev->drawCalls, 2);
    scene->lightPassMode = 0;
    dev->drawCalls = 0;
    world(-1, 1);
    EXPECT_EQ(dev->drawCalls, 0);
}

TEST_F(LitDraw, RangeGoesUnderValueCoefWhenTheEffectHasNoRange)
{
    scene->lightPassMode = 1;
    world(3, 1);
    EXPECT_EQ(constantOf(slot(EFFECT_SCRIPT_MORPH_EMPTY_BASIC), "Range"), (Floats{10, 7, 1 / (10 - 7.0f), 0}));
    scene->builtinEffects[EFFECT_SCRIPT_MORPH_EMPTY_BASIC] = probes->make(true);
    world(3, 1);
    EXPECT_EQ(constantOf(slot(EFFECT_SCRIPT_MORPH_EMPTY_BASIC), "value_coef"), (Floats{10, 7, 1 / (10 - 7.0f), 0}));
}

// Kind 1 casts the volume of the object's first light, of any of its three with multiLightShadows;
// away from the camera's cone only the sides (two triangles per edge) are drawn.
TEST_F(LitDraw, ShadowVolumeOfTheObjectsLights)
{
    EXPECT_EQ(world(5, 1, LIT_VOLUME_OWN_LIGHT), 0);
    EXPECT_EQ(dev->drawCalls, 0);
    scene->multiLightShadows = 1;
    scene->stencilShadowMode = 1;
    scene->cameraEye = {0, 0, 50};  // on the light's far side, outside the volume
    EXPECT_EQ(world(5, 1, LIT_VOLUME_OWN_LIGHT), 1);
    EXPECT_EQ(dev->drawCalls, 1);
    EXPECT_EQ(dev->drawnTriangles, 8);  // the sides only
    EXPECT_EQ(edges->indexCount, 30);
    scene->cameraEye = {0, 0, -5};  // behind the object as seen from light 5, inside the volume
    dev->drawnTriangles = 0;
    EXPECT_EQ(world(5, 1, LIT_VOLUME_GIVEN_LIGHT), 1);
    EXPECT_EQ(dev->drawnTriangles, 10);
    // Without a volume buffer the kinds draw lit.
    scene->worldEdgeBuffers[0] = nullptr;
    scene->lightPassMode = 2;
    dev->drawCalls = 0;
    EXPECT_EQ(world(5, 1, LIT_VOLUME_OWN_LIGHT), 0);
    EXPECT_EQ(dev->drawCalls, 1);
}

TEST_F(LitDraw, ShaderContextsReplaceTheBuiltInEffects)
{
    EffectBuffer* light = probes->make();
    EffectBuffer* daylight = probes->make();
    EffectBuffer* spotMapping = probes->make();
    objectSetEffect(&drawn, OBJECT_EFFECT_LIGHT, light);
    objectSetEffect(&drawn, OBJECT_EFFECT_DAYLIGHT, daylight);
    objectSetEffect(&drawn, OBJECT_EFFECT_LIGHT_SPOT_MAPPING, spotMapping);
    drawn.renderFlags0 = 2;
    scene->lightPassMode = 1;
    world(3, 1);
    EXPECT_TRUE(wasSent(*light, "Light"));
    EXPECT_FALSE(wasSent(*daylight, "Light"));
    world(LIGHT_SUN, 1);  // the daylight context wins for the sun
    EXPECT_EQ(constantOf(*daylight, "Range"), (Floats{1000, 992.4f, 0.277777f, 0}));
    EXPECT_FALSE(wasSent(slot(EFFECT_SCRIPT_MORPH_EMPTY_BASIC), "Light"));
    // The light-pass draw by spotPassKind: the spot-mapping context over the basic light-pass effect.
    scene->spotPassKind = 2;
    dev->drawCalls = 0;
    world(5, 1, LIT_LIGHT_PASS);
    EXPECT_EQ(dev->drawCalls, 1);
    EXPECT_EQ(constantOf(*spotMapping, "Light"), (Floats{0, 0, 6, 0}));
    EXPECT_FALSE(wasSent(slot(EFFECT_SCRIPT_BUMPWO_MORPH_BASIC), "Light"));
}

TEST_F(LitDraw, PoseIsTakenOnlyInsideTheKeysAndMorphKeysClamp)
{
    drawn.morphKeyCount = 3;
    lit.keyFrom = 9;
    renderWorldObjectLit(scene.get(), 3, 0, 1, {0, 0, 0}, 3, 1, 0.5f, LIT_DRAW, scene.get());
    EXPECT_EQ(lit.keyFrom, 9);  // key 3 is outside the three keys
    renderWorldObjectLit(scene.get(), 3, 0, 1, {0, 0, 0}, 2, 1, 0.5f, LIT_DRAW, scene.get());
    EXPECT_EQ(lit.keyFrom, 2);
    EXPECT_EQ(lit.keyTo, 1);
    EXPECT_EQ(lit.interpolant, 0.5f);

    MeshObject source, clone;
    scene->addedObjects[1] = &source;
    scene->addedObjects[2] = &clone;
    scene->addedCount = 3;
    EffectBuffer cloneLit, cloneEdges;
    scene->addedBuffers[2] = &cloneLit;
    scene->addedEdgeBuffers[2] = &cloneEdges;
    clone.cloneSource = 1;
    clone.morphKeyA = 2;
    clone.morphKeyB = 0;
    EXPECT_EQ(countObjectMorphKeys(scene.get(), 2), 0);
    renderSetMorphKeys(scene.get(), 2);
    for (EffectBuffer* b : {&cloneLit, &cloneEdges}) {
        EXPECT_EQ(b->keyFrom, -1);
        EXPECT_EQ(b->keyTo, -1);
    }
    source.morphKeyCount = 2;
    clone.morphKeyB = -3;
    clone.morphBlend = 0.25f;
    renderSetMorphKeys(scene.get(), 2);
    EXPECT_EQ(cloneLit.keyFrom, 1);
    EXPECT_EQ(cloneLit.keyTo, 0);
    EXPECT_EQ(cloneEdges.interpolant, 0.25f);
}

TEST(LightCone, PointsNearTheLightPlaneAndTheDirectionWritten)
{
    struct Case {
        Vec3 point;
        float radius;
        bool result;
    } const cases[] = {
        {{0, 0, 0}, 2.5f, false},      // at the light: t = 0, never inside
        {{0, 0, 0.001f}, 2.5f, true},  // just past it, inside: r / n >= 1
        {{0, 0, 0.001f}, 1.0f, false},
        {{0, 0, 5}, 0.1f, true},       // beyond the object on the line
    };
    for (const Case& c : cases) {
        Vec3 direction{0, 0, 2};
        EXPECT_EQ(testPointAgainstLightCone({0, 0, 0}, &direction, c.point, c.radius), c.result) << c.point.z;
        EXPECT_FLOAT_EQ(direction.z, c.point.z);  // scaled to the point's foot on the line
    }
}

}  // namespace
