// The flat added-object draw on the recording double (which objects draw, with which effect and
// constants, and the level-of-detail switch) and the processor skinning written into a vertex buffer.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "../passes_test_support.h"
#include "device/buffers/effect_storage.h"
#include "device/draw/draw_selection.h"
#include "device/render_device.h"
#include "device_test_support.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_record.h"
#include "render/passes/flat_skinned_draw.h"
#include "scene/bones/bone_tree.h"
#include "scene/builtin_effects.h"

namespace {

using Floats = std::vector<float>;

// Three added objects stand in a row ten units in front of a camera with an identity view, each
// with a three-vertex buffer, and the tests read what the recording device noted of their draws.
// SetUp gives the scene probe effects in the two flat slots, whose constants can be read back
// later. The scene record only points at the objects and buffers held here, so a test that hangs a
// local on it must take it off again before returning.
class FlatDraw : public RecordedDevice {
protected:
    void SetUp() override
    {
        RecordedDevice::SetUp();
        mat4Identity(dev->view);
        probes = std::make_unique<ProbeEffects>(*dev);
        scene = makeSceneRecord(*dev);
        scene->lodDistance = -1;
        scene->currentClone = -1;
        for (int32_t k : {EFFECT_SCRIPT_FLAT, EFFECT_SCRIPT_FLAT_MORPH}) scene->builtinEffects[k] = probes->make();
        for (int32_t i = 0; i < 3; ++i) {
            MeshObject& o = objects[i];
            o.position = {float(i), 0, 10};
            o.boundingRadius = 1;
            o.drawOrder = int16_t(i - 1);  // -1, 0, 1
            // Element 12 is the x translation and agrees with the position; the morph test reads
            // it back as 1 for object 1.
            o.worldMatrix.m[12] = float(i);
            scene->addedObjects[i] = &o;
            scene->addedBuffers[i] = &buffers[i];
            scene->objectFlagsA[i] = 1;
            buffers[i].vertexCount = 3;
        }
        scene->addedCount = 3;
        dev->drawCalls = 0;
    }
    void TearDown() override
    {
        // Released in the reverse of the order SetUp made them, so the record goes while the
        // effects it points to and the device still exist.
        scene.reset();
        probes.reset();
        RecordedDevice::TearDown();
    }
    // Zeroes the counter first, so each result stands alone, and offers all three objects to the
    // draw; one that is left out must still return 0.
    int32_t drawAll(uint8_t drawLast)
    {
        dev->drawCalls = 0;
        for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(renderObjectFlat(scene.get(), i, drawLast), 0);
        return dev->drawCalls;
    }

    std::unique_ptr<ProbeEffects> probes;
    SceneRecord scene;
    MeshObject objects[3];
    EffectBuffer buffers[3];
};

TEST_F(FlatDraw, DrawLastSplitsTheObjectsAndAbsentOnesStayOut)
{
    EXPECT_EQ(drawAll(0), 2);  // draw orders -1 and 0
    EXPECT_EQ(drawAll(1), 1);  // draw order 1
    // Object 2 is the one with draw order 1, so without its flag the last group is empty.
    scene->objectFlagsA[2] = 0;
    EXPECT_EQ(drawAll(1), 0);
    objects[0].position = {0, 0, -10};  // behind the camera
    EXPECT_EQ(drawAll(0), 1);
}

TEST_F(FlatDraw, MorphingObjectsTakeTheMorphEffectWithTheirPose)
{
    // Having morph keys is what moves the object from the flat effect to the morph one.
    objects[1].morphKeyCount = 2;
    buffers[1].interpolant = 0.75f;
    objects[1].vsParams = {1, 2, 3, 4};
    renderObjectFlat(scene.get(), 1, 0);
    EffectBuffer& morph = *scene->builtinEffects[EFFECT_SCRIPT_FLAT_MORPH];
    EXPECT_EQ(constantOf(morph, "Interpolant")[0], 0.75f);
    EXPECT_EQ(constantOf(morph, "WORLD")[12], 1.0f);
    EXPECT_EQ(constantOf(morph, "VSParams"), (Floats{1, 2, 3, 4}));
    EXPECT_FALSE(wasSent(*scene->builtinEffects[EFFECT_SCRIPT_FLAT], "WORLD"));
    EXPECT_EQ(dev->drawEffect, nullptr);
}

// Beyond lodDistance the alternate is drawn, whatever the object's own level-of-detail factor; the
// device's switch is put back afterwards.
TEST_F(FlatDraw, LevelOfDetailByPlainDistance)
{
    // The two buffers differ in vertex count, 100 against 3, so drawnVertices tells which was
    // drawn.
    EffectBuffer alternate;
    alternate.vertexCount = 100;
    buffers[1].lodAlternate = &alternate;
    objects[1].noLodDraw = -1;
    objects[1].lodFactor = 0;
    // Object 1 stands at (1, 0, 10), about 10.05 from the eye: beyond 5, so the alternate is
    // drawn, and within 20, so its own buffer is.
    scene->lodDistance = 5;
    dev->drawnVertices = 0;
    renderObjectFlat(scene.get(), 1, 0);
    EXPECT_EQ(dev->drawnVertices, 100);
    EXPECT_EQ(dev->lodEnabled, 0);
    scene->lodDistance = 20;
    dev->drawnVertices = 0;
    renderObjectFlat(scene.get(), 1, 0);
    EXPECT_EQ(dev->drawnVertices, 3);
    // The alternate is a local, while the buffer pointing to it lives as long as the fixture.
    buffers[1].lodAlternate = nullptr;
}

// The first bone's weight is colour.x and the second takes the rest. Bone 1 lifts y by 10, so
// vertex 0 gets 0.25 x 0 + 0.75 x 10 = 7.5 and vertex 1 gets 0.5 x 10 + 0.5 x 0 = 5.
TEST_F(FlatDraw, ProcessorSkinningBlendsTheFirstTwoBonesIntoTheBuffer)
{
    BoneTree tree;
    boneTreeInit(&tree);
    auto root = std::make_unique<BoneNode>(), child = std::make_unique<BoneNode>();
    boneNodeInit(root.get(), nullptr, 0);
    boneNodeInit(child.get(), root.get(), 1);
    root->children[0] = child.get();
    root->childCount = 1;
    tree.root = root.get();
    Mat4 matrices[2];
    mat4Identity(matrices[0]);
    mat4Identity(matrices[1]);
    matrices[1].m[13] = 10;
    tree.matrices = matrices;
    tree.matrixCount = 2;

    MeshObject o;
    o.vertexCount = 2;
    std::vector<MeshVertex> vertices(2);
    o.vertices = vertices.data();
    vertices[0].position = {1, 0, 0};
    vertices[0].blendIndices[1] = 1;
    vertices[0].colour.x = 0.25f;
    vertices[1].position = {2, 0, 0};
    vertices[1].blendIndices[0] = 1;
    vertices[1].blendIndices[1] = 7;  // outside the tree: bone 0
    vertices[1].colour.x = 0.5f;
    for (MeshVertex& v : vertices) v.normal = {0, 0, -1};
    EffectBuffer buffer;
    devBufferAttach(buffer, *dev);
    buffer.formatFlags = 0x8;
    devBufferAlloc(buffer, 2, 0);
    scene->worldObjects[0] = &o;
    scene->worldBoneTrees[0] = &tree;
    scene->worldBuffers[0] = &buffer;
    renderUpdateSkinnedVertices(scene.get(), 0);
    const Floats expected[2] = {{1, 7.5f, 0}, {2, 5, 0}};
    for (int32_t i = 0; i < 2; ++i) {
        float p[3];
        // The position is the first three floats of each vertex, and vertices lie stride bytes
        // apart.
        std::memcpy(p, buffer.cpuVertices + size_t(i) * size_t(buffer.stride), sizeof p);
        EXPECT_EQ(Floats(p, p + 3), expected[i]) << i;
    }
    // Bone 1 only translates, which must not reach the normal.
    EXPECT_FLOAT_EQ(vertices[0].worldNormal.z, -1.0f);
    // The vertices belong to the std::vector, so the object lets go of them before both are
    // destroyed.
    o.vertices = nullptr;
    scene->worldObjects[0] = nullptr;
    scene->worldBoneTrees[0] = nullptr;
    scene->worldBuffers[0] = nullptr;
    devBufferFree(buffer);
}

}  // namespace
