// Bone segments, joint markers as 2D lines, and bone volumes.

#include <gtest/gtest.h>

#include "device/draw/line_batches.h"
#include "device/state_switcher.h"
#include "device/view_matrices.h"
#include "mesh/mesh_object.h"
#include "scene/bones/bone_markers.h"
#include "../bone_fixtures.h"
#include "../scene_fixtures.h"

namespace {

class BoneMarkers : public DeviceSceneTest {
protected:
    void SetUp() override
    {
        DeviceSceneTest::SetUp();
        devSetProjection(*device, 64, 64);
        devSetViewport(*device, 0, 0, 64, 64);
        device->lineCount2d = 0;
    }
};

TEST_F(BoneMarkers, OneBoneGivesOneSegmentAndOneMarker)
{
    TreePtr tree = makeTree({-1}, {{0, 0, 5}});
    EXPECT_EQ(sceneDrawBoneMarkers(scene.get(), tree.get(), nullptr), 0);
    ASSERT_EQ(scene->boneSegmentCount, 1);
    const BoneSegment& s = scene->boneSegments[0];
    EXPECT_EQ(s.childIndex, -1);
    EXPECT_EQ(s.childCount, 1.0f);
    EXPECT_EQ(s.end.z, 5.0f);
    // r = 0.15 x 768 / 5 = 23.04 pixels on a 64-wide window: 12 + trunc(32 sqrt(0.36)) = 31 segments,
    // each drawn five times (four black shifted copies, then the segment), two vertices a line.
    EXPECT_EQ(device->lineCount2d, 31 * 5 * 2);
}

TEST_F(BoneMarkers, ThreeChildrenGiveThreeSegmentsFromOneJoint)
{
    TreePtr tree = makeTree({-1, 0, 0, 0}, {{0, 0, 5}, {1, 0, 5}, {2, 0, 5}, {3, 0, 5}});
    sceneCollectBoneSegments(scene.get(), tree.get(), tree->root, nullptr, 0);
    ASSERT_EQ(scene->boneSegmentCount, 6);  // three for the root, one for each leaf
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(scene->boneSegments[k].start.x, 0.0f);
        EXPECT_EQ(scene->boneSegments[k].end.x, float(k + 1));
        EXPECT_EQ(scene->boneSegments[k].childIndex, k + 1);
        EXPECT_EQ(scene->boneSegments[k].childCount, 3.0f);
    }
    EXPECT_EQ(scene->boneSegments[3].boneIndex, 1);
    EXPECT_EQ(scene->boneSegments[3].childIndex, -1);
}

TEST_F(BoneMarkers, CircleSegmentsFollowTheScreenRadius)
{
    struct Case {
        Vec3 point;
        float radius;
        int segments;
    };
    // Behind the camera nothing; a tiny circle 12 segments; one as wide as the window 32.
    const Case cases[] = {{{0, 0, -5}, 1.0f, 0}, {{0, 0, 5}, 0.0001f, 12}, {{0, 0, 5}, 64.0f * 5 / 768, 32}};
    for (const Case& c : cases) {
        device->lineCount2d = 0;
        sceneDrawScreenCircle(scene.get(), &c.point, c.radius, 1, 1, 0, 0);
        EXPECT_EQ(device->lineCount2d, c.segments * 10) << c.radius;
    }
}

// A bone from (0,0,0) to its child at (0,2,0) and vertices bound to bone 0.
TEST_F(BoneMarkers, OneChildVolumesScaleAndIgnoreVerticesNearTheirOwnJoint)
{
    TreePtr tree = makeTree({-1, 0}, {{0, 0, 0}, {0, 2, 0}});
    MeshObject mesh;
    meshAllocArrays(&mesh, 2, 0);
    mesh.vertices[0].position = {0.5f, 1.5f, 0};  // nearer the child: 0.5 from the axis
    mesh.vertices[1].position = {3.0f, 0.2f, 0};  // nearer its own joint: ignored
    for (int v = 0; v < 2; ++v) mesh.vertices[v].blendIndices[0] = mesh.vertices[v].blendIndices[1] = 0;
    for (float scale : {1.0f, 2.0f}) {
        sceneComputeBoneVolumes(scene.get(), tree.get(), nullptr, &mesh, scale);
        const BoneNode* b = bone(tree, 0);
        EXPECT_FLOAT_EQ(b->volumeLength, 2.0f);
        EXPECT_FLOAT_EQ(b->volumeAxis.y, 1.0f);
        for (float e : b->volumeExtents) EXPECT_FLOAT_EQ(e, 0.5f * scale);
    }
    // The leaf takes the box of its own vertices around its joint, without the scale.
    mesh.vertices[0].blendIndices[0] = 1;
    mesh.vertices[0].position = {0.5f, 4.0f, -0.25f};
    sceneComputeBoneVolumes(scene.get(), tree.get(), nullptr, &mesh, 2.0f);
    const BoneNode* leaf = bone(tree, 1);
    EXPECT_FLOAT_EQ(leaf->volumeExtents[0], 0.5f);
    EXPECT_FLOAT_EQ(leaf->volumeExtents[1], 0.25f);
    EXPECT_FLOAT_EQ(leaf->volumeExtents[2], 0.5f);
    EXPECT_FLOAT_EQ(leaf->volumeLength, 2.0f);
    EXPECT_EQ(leaf->volumeAxis.y, 1.0f);
    meshFree(&mesh);
}

}  // namespace
