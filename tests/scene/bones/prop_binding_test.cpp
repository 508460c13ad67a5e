#include <gtest/gtest.h>

#include "../bone_fixtures.h"
#include "../scene_fixtures.h"
#include "mesh/mesh_object.h"
#include "scene/bones/prop_binding.h"

namespace {

struct TreeVertex {
    Vec3 position;
    int16_t bone;
};

// The tree object: A just below the origin, B above it, C beside the prop's box (outside it).
const TreeVertex treeVertices[] = {{{0, -1, 0}, 1}, {{0, 2, 0}, 2}, {{14, -0.5f, 0}, 3}};
// The prop: at the origin, at x 9 (nearer C than A), and 400 away from everything.
const Vec3 propVertices[] = {{0, 0, 0}, {9, 0, 0}, {0, 0, 400}};

MeshObject* points(int32_t n)
{
    MeshObject* m = meshObjectInit(new MeshObject);
    meshAllocArrays(m, n, 0);
    return m;
}

class PropBinding : public SceneTest {
protected:
    void build(int32_t kind, int32_t propBones = 1)
    {
        scene = makeScene();
        MeshObject* tree = points(3);
        for (int i = 0; i < 3; ++i) {
            tree->vertices[i].position = treeVertices[i].position;
            tree->vertices[i].blendIndices[0] = treeVertices[i].bone;
            tree->vertices[i].blendIndices[1] = 7;
            tree->vertices[i].colour = {0.5f, 0.5f, 0, 0};
        }
        MeshObject* prop = points(3);
        for (int i = 0; i < 3; ++i) {
            prop->vertices[i].position = propVertices[i];
            prop->vertices[i].normal = {0, 1, 0};
            prop->vertices[i].blendIndices[0] = 99;
        }
        prop->renderFlags0 = kind;
        prop->boundsMin = {-10, -10, -10};
        prop->boundsMax = {10, 10, 10};
        scene->worldObjects[0] = tree;
        scene->worldObjects[1] = prop;
        scene->worldCount = 2;
        scene->worldBoneTrees[0] = makeTree({-1, 0, 0, 1}).release();
        scene->worldBoneTrees[1] = makeTree(propBones == 1 ? std::vector<int>{-1} : std::vector<int>{-1, 0}).release();
    }
    int16_t boneOf(int v) const { return scene->worldObjects[1]->vertices[v].blendIndices[0]; }
    ScenePtr scene;
};

TEST_F(PropBinding, NearestCandidatePerVertex)
{
    struct Case {
        int32_t kind;
        bool full, noNorm;
        int16_t bones[3];
    };
    const Case cases[] = {
        {0, false, false, {1, 1, 0}},  // kind 0 takes candidates behind its normals; C is outside the box
        {0, true, false, {1, 3, 0}},   // full: C is a candidate
        {1, false, false, {2, 2, 0}},  // kind 1: the other side
        {1, false, true, {1, 1, 0}},   // no side test: the nearest wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " full " << c.full << " noNorm " << c.noNorm);
        build(c.kind);
        BoneTree* shared = scene->worldBoneTrees[0];
        bonesAttachPropToTree(scene.get(), 1, 0, c.full, c.noNorm);
        EXPECT_EQ(scene->worldBoneTrees[1], shared);
        for (int v = 0; v < 3; ++v)
            EXPECT_EQ(boneOf(v), c.bones[v]) << v;
        const MeshVertex& bound = scene->worldObjects[1]->vertices[0];
        EXPECT_EQ(bound.blendIndices[1], 7);
        EXPECT_FLOAT_EQ(bound.colour.y, 0.5f);
        const MeshVertex& far = scene->worldObjects[1]->vertices[2];  // nothing within 316 units
        EXPECT_EQ(far.blendIndices[1], 0);
        EXPECT_FLOAT_EQ(far.colour.x, 1.0f);
        EXPECT_FLOAT_EQ(far.colour.y, 0.0f);
        scene.reset();  // the shared tree is released once
    }
}

TEST_F(PropBinding, PropsWithMoreThanOneBoneAreLeftAlone)
{
    build(0, 2);
    BoneTree* own = scene->worldBoneTrees[1];
    bonesAttachPropToTree(scene.get(), 1, 0, true, true);
    EXPECT_EQ(scene->worldBoneTrees[1], own);
    EXPECT_EQ(boneOf(0), 99);
}

TEST_F(PropBinding, PlacedPropUsesWorldPositionsAndNormals)
{
    build(0);
    // Half a turn about z: the normals point down, so kind 0 now takes the candidate above.
    bonesAttachPlacedPropToTree(scene.get(), 1, 0, {0, 0, 0}, {0, 0, 180}, true, false);
    EXPECT_EQ(boneOf(0), 2);
    const Vec3 placed = scene->worldObjects[1]->vertices[1].worldPosition;
    EXPECT_NEAR(placed.x, -9.0f, 1e-4);
    // Moved far away, the placed box holds no candidate.
    build(0);
    bonesAttachPlacedPropToTree(scene.get(), 1, 0, {1000, 0, 0}, {0, 0, 0}, false, true);
    EXPECT_EQ(boneOf(0), 0);
}

} // namespace
