// The shadow-map object draws on the recording double: own context against the role's effect for
// casters and receivers, the dirty mark, the draws per material record, the casters' level-of-detail
// switch and its restore, clone parameters, the skinned palette at and past 192 bones, and the two
// sphere tests.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../passes_test_support.h"
#include "device/buffers/face_group.h"
#include "device/render_device.h"
#include "device_test_support.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_record.h"
#include "render/passes/shadows/shadow_map_draws.h"
#include "scene/bones/bone_tree.h"
#include "scene/builtin_effects.h"
#include "scene/lighting/light_assignment.h"
#include "scene/objects/object_effects.h"

namespace {

class ShadowMapDraws : public RecordedDevice {
protected:
    void SetUp() override
    {
        RecordedDevice::SetUp();
        probes = std::make_unique<ProbeEffects>(*dev);
        scene = makeSceneRecord(*dev);
        scene->currentClone = -1;
        scene->lodDistance = -1;
        for (int32_t k : {int32_t(SHADOWZBUFFER), int32_t(SHADOWZBUFFER_MORPH), int32_t(SHADOWZBUFFER_TREE),
                          ROLE_RECEIVER_EFFECT, ROLE_RECEIVER_MORPH_EFFECT, ROLE_RECEIVER_TREE_EFFECT})
            scene->builtinEffects[k] = probes->make();
        object.noLodDraw = -1;
        object.vsParams = {1, 2, 3, 4};
        buffer.vertexCount = 3;
        mat4Identity(dev->world);
        dev->drawCalls = 0;
    }
    void TearDown() override
    {
        scene.reset();
        probes.reset();
        RecordedDevice::TearDown();
    }
    EffectBuffer& slot(int32_t k) { return *scene->builtinEffects[k]; }

    std::unique_ptr<ProbeEffects> probes;
    SceneRecord scene;
    MeshObject object;
    EffectBuffer buffer;
};

TEST_F(ShadowMapDraws, OwnContextOrTheRoleEffectAndOnlyCastersDirtyTheMap)
{
    scene->shadowMapDirty[0] = 0;
    renderObjectShadowReceiver(scene.get(), &buffer, &object);
    renderMorphObjectShadowReceiver(scene.get(), &buffer, &object);
    renderMorphCloneShadowReceiver(scene.get(), &buffer, &object, 1, 2, 0.5f);
    EXPECT_EQ(dev->drawCalls, 3);
    EXPECT_EQ(scene->shadowMapDirty[0], 0);
    EXPECT_EQ(constantOf(slot(ROLE_RECEIVER_EFFECT), "VSParams"), (std::vector<float>{1, 2, 3, 4}));

    renderObjectIntoShadowMap(scene.get(), &buffer, &object, 3);
    EXPECT_EQ(scene->shadowMapDirty[0], 1);
    EXPECT_TRUE(wasSent(slot(SHADOWZBUFFER), "VSParams"));

    EffectBuffer* caster = probes->make();
    EffectBuffer* receiver = probes->make();
    objectSetEffect(&object, OBJECT_EFFECT_ZBUFFER, caster);
    objectSetEffect(&object, OBJECT_EFFECT_ZBUFFER_MAPPING, receiver);
    renderMorphObjectIntoShadowMap(scene.get(), &buffer, &object, LIGHT_SUN);
    renderObjectShadowReceiver(scene.get(), &buffer, &object);
    EXPECT_TRUE(wasSent(*caster, "VSParams"));
    EXPECT_TRUE(wasSent(*receiver, "VSParams"));
    EXPECT_FALSE(wasSent(slot(SHADOWZBUFFER_MORPH), "VSParams"));

    // The clone draw writes its keys into the buffer and the effect; a clone's parameters replace the
    // object's.
    scene->currentClone = 4;
    const float clone[4] = {9, 8, 7, 6};
    std::copy_n(clone, 4, scene->cloneVSParams);
    EXPECT_EQ(renderMorphCloneIntoShadowMap(scene.get(), &buffer, &object, 5, 6, 0.25f), 1);
    EXPECT_EQ(buffer.keyFrom, 5);
    EXPECT_EQ(caster->keyTo, 6);
    EXPECT_FLOAT_EQ(constantOf(*caster, "Interpolant")[0], 0.25f);
    EXPECT_EQ(constantOf(*caster, "VSParams"), (std::vector<float>{9, 8, 7, 6}));
    EXPECT_EQ(dev->drawEffect, nullptr);
}

TEST_F(ShadowMapDraws, TwoMaterialRecordsDrawThreeTimes)
{
    buffer.grouped = 1;
    // Texture 7 has no record: entry 0 draws it with the object's effect.
    for (int16_t texture : {5, 6, 7}) {
        FaceGroup g{};
        g.texture = texture;
        g.groupNumber = -1;
        ListRecord48 record{};
        faceGroupWrite(record, g);
        recordListAppend48(buffer.groups, &record);
    }
    MeshObject materials[2];
    EffectBuffer* own[2] = {probes->make(), probes->make()};
    for (int k = 0; k < 2; ++k) {
        objectSetEffect(&materials[k], OBJECT_EFFECT_ZBUFFER, own[k]);
        scene->materialContexts[5 + k] = &materials[k];
    }
    renderObjectIntoShadowMap(scene.get(), &buffer, &object, 1);
    EXPECT_EQ(dev->drawCalls, 3);
    EXPECT_TRUE(wasSent(slot(SHADOWZBUFFER), "VSParams"));
    for (EffectBuffer* e : own) EXPECT_TRUE(wasSent(*e, "VSParams"));  // the object's parameters
    EXPECT_EQ(dev->groupFilter, -1);
    EXPECT_EQ(faceGroupRead(buffer.groups.last->value).groupNumber, -1);
    scene->materialContexts[5] = scene->materialContexts[6] = nullptr;
    listFreeAllNodes(buffer.groups);
}

TEST_F(ShadowMapDraws, LevelOfDetailSwitchOfTheCastersAndItsRestore)
{
    dev->world.m[14] = 100;  // 100 from the camera eye at the origin
    struct Case {
        float lodDistance, noLodDraw;
        uint8_t forSun, forLights;
        int32_t light;
        bool on;
    } const cases[] = {
        {-1, -1, 0, 0, LIGHT_SUN, false}, {50, -1, 0, 0, 3, true},   {150, -1, 0, 0, 3, false},
        {50, 1, 0, 0, 3, false},          {50, 1, 1, 0, LIGHT_SUN, true}, {50, 1, 1, 0, 3, false},
        {-1, 1, 0, 1, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lod " << c.lodDistance << " nolod " << c.noLodDraw << " light " << c.light);
        scene->lodDistance = c.lodDistance;
        object.noLodDraw = c.noLodDraw;
        scene->shadowsLodForSun = c.forSun;
        scene->shadowsLodForLights = c.forLights;
        // The switch as the draw sees it: the level-of-detail buffer is the one drawn.
        EffectBuffer alternate;
        alternate.vertexCount = 3;
        buffer.lodAlternate = &alternate;
        dev->lodEnabled = 0;
        renderObjectIntoShadowMap(scene.get(), &buffer, &object, c.light);
        EXPECT_EQ(dev->geometryBuffer == &alternate, c.on);
        EXPECT_EQ(dev->lodEnabled, 0);  // restored
        buffer.lodAlternate = nullptr;
    }
}

TEST_F(ShadowMapDraws, SkinnedPaletteAtTheLimitAndPastIt)
{
    for (int32_t count : {192, 193}) {
        SCOPED_TRACE(count);
        BoneTree tree;
        boneTreeInit(&tree);
        std::vector<std::unique_ptr<BoneNode>> bones;
        for (int32_t i = 0; i < count; ++i) {
            bones.push_back(std::make_unique<BoneNode>());
            BoneNode* parent = i == 0 ? nullptr : bones[0].get();
            boneNodeInit(bones[size_t(i)].get(), parent, i);
        }
        // A flat tree: the count is the highest index + 1 of the root's children.
        for (int32_t i = 1; i < count && i < 128; ++i) bones[0]->children[bones[0]->childCount++] = bones[size_t(i)].get();
        tree.root = bones[0].get();
        tree.boneCountCache = count;  // counted once
        std::vector<Mat4> matrices(static_cast<size_t>(count));
        for (Mat4& m : matrices) mat4Identity(m);
        matrices[1].m[13] = 10;
        tree.matrices = matrices.data();
        tree.matrixCount = count;
        tree.deformableIndex = 0;  // posed: identity base, nothing computed
        tree.enabled = 1;
        MeshObject world;
        world.renderFlags0 = 1;
        EffectBuffer main;
        main.vertexCount = 3;
        scene->worldObjects[0] = &world;
        scene->worldBoneTrees[0] = &tree;
        scene->worldBuffers[0] = &main;
        EffectBuffer* e = probes->make();
        objectSetEffect(&world, OBJECT_EFFECT_ZBUFFER, e);
        dev->drawCalls = 0;
        EXPECT_EQ(renderSkinnedIntoShadowMap(scene.get(), 0, 0), 1);
        EXPECT_EQ(dev->drawCalls, 1);
        const std::vector<float> palette = constantOf(*e, "PALETTE");
        ASSERT_GE(palette.size(), size_t(16 * 2));
        // Entry 1: bone 1's own matrix with the palette, the base alone past the limit.
        EXPECT_FLOAT_EQ(palette[16 + 13], count == 192 ? 10.0f : 0.0f);
        scene->shadowMapDirty[0] = 0;
        renderSkinnedShadowReceiver(scene.get(), 0, 0);
        EXPECT_EQ(scene->shadowMapDirty[0], 0);
        EXPECT_TRUE(wasSent(slot(ROLE_RECEIVER_TREE_EFFECT), "PALETTE"));
        scene->worldObjects[0] = nullptr;
        scene->worldBoneTrees[0] = nullptr;
        scene->worldBuffers[0] = nullptr;
    }
}

TEST_F(ShadowMapDraws, SphereTests)
{
    mat4Identity(dev->view);  // view depth = z
    scene->shadowOrigin = {0, 0, 0};
    scene->shadowViewDirection = {0, 0, 1};
    EXPECT_TRUE(sphereInShadowView(scene.get(), {0, 0, 0}, 1));     // depth 0 in front of the origin plane
    EXPECT_FALSE(sphereInShadowView(scene.get(), {0, 0, -5}, 1));   // behind the origin
    EXPECT_FALSE(sphereInShadowView(scene.get(), {1.3f, 0, 1}, 0));
    EXPECT_TRUE(sphereInShadowView(scene.get(), {1.1f, 0, 1}, 0));  // the square is 1.2 wide
    dev->focal = 768;
    EXPECT_FLOAT_EQ(sphereViewExtent(scene.get(), {0, 0, 1000}, 1), 1.0f);  // wholly inside
    EXPECT_EQ(sphereViewExtent(scene.get(), {5000, 0, 1000}, 1), 0.0f);     // wholly outside
    EXPECT_EQ(sphereViewExtent(scene.get(), {0, 0, -10}, 1), 0.0f);         // behind the camera
    EXPECT_EQ(sphereViewExtent(scene.get(), {0, 0, 0}, 1), 0.0f);           // depth 0: no infinity
    EXPECT_EQ(sphereViewExtent(scene.get(), {0, 0, 10}, 0), 0.0f);          // no NaN for a point
}

}  // namespace
