/*
 * Turns skeletons into deformables, with one prop body per bone and constraints between them, and
 * checks the props, bodies and chains this leaves in the scene. Two creators do the work, one for
 * a world object and one for a clone slot; shared cases call either through make() and branch on
 * clone() where the results differ. New props are taken from addedCount upwards, so the expected
 * indices follow from its value before the call. The settings are global and are put back to their
 * defaults around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "physics/constraints/physics_constraints.h"
#include "physics/deformables/physics_deformables.h"
#include "physics/physics_math.h"
#include "physics/bodies/physics_motion.h"
#include "physics/physics_step.h"
#include "../physics_scene_fixture.h"
#include "scene/bones/bone_tree.h"
#include "scene/scene_housekeeping.h"
#include "device/buffers/effect_buffer.h"
#include "device/render_device.h"
#include "device/d3d11/device_d3d11.h"
#include "platform/d3d11/d3d11_device.h"
#include "scene/secondary/secondary_scene.h"

namespace {

class DeformableScene : public PhysicsSceneTest {
protected:
    PhysicsWorld* world = nullptr;
    static constexpr int32_t CLONE = 3;
    void SetUp() override
    {
        PhysicsSceneTest::SetUp();
        deformableSettings = DeformableSettings{};
        world = environment(0);
    }
    void TearDown() override
    {
        deformableSettings = DeformableSettings{};
        PhysicsSceneTest::TearDown();
    }
    // World object wo with a tree: bone i at pivots[i] hangs from parents[i] (-1 the root).
    BoneTree* skeleton(int32_t wo, const std::vector<int>& parents, const std::vector<Vec3>& pivots)
    {
        MeshObject* m = new MeshObject;
        meshBuildCube(m, 1, 1, 1);
        placeWorld(wo, m, Vec3{0, 0, 0});
        BoneTree* t = new BoneTree;
        boneTreeInit(t);
        const int n = int(parents.size());
        t->ownedBones = new BoneNode*[size_t(n)];
        t->ownedBoneCount = n;
        for (int i = 0; i < n; ++i) {
            t->ownedBones[i] = new BoneNode;
            boneNodeInit(t->ownedBones[i], nullptr, i);
            t->ownedBones[i]->pivot = pivots[size_t(i)];
        }
        // A second pass, because a parent can be linked once all nodes exist, wherever it stands
        // in the list.
        for (int i = 0; i < n; ++i) {
            BoneNode* b = t->ownedBones[i];
            if (parents[size_t(i)] < 0) {
                t->root = b;
            } else {
                BoneNode* p = t->ownedBones[parents[size_t(i)]];
                b->parent = p;
                p->children[p->childCount++] = b;
            }
        }
        t->matrixCount = n;
        t->matrices = new Mat4[size_t(n)];
        t->savedMatrices = new Mat4[size_t(n)];
        for (int i = 0; i < n; ++i) {
            mat4InitIdentity(t->matrices[i]);
            mat4InitIdentity(t->savedMatrices[i]);
        }
        scene->worldBoneTrees[wo] = t;
        return t;
    }
    // Reads the chain without checking c, so the tests look at constraintChainCount or at the
    // creator's result first.
    std::vector<const PhysicsConstraint*> chain(int32_t c) const
    {
        std::vector<const PhysicsConstraint*> out;
        for (const PhysicsConstraint* r = world->constraintChains[c]; r != nullptr; r = r->next)
            out.push_back(r);
        return out;
    }
};

// The two creators share their steps; each shared case runs for both.
enum class Creator { WorldObject, Clone };

class PhysicsDeformables : public DeformableScene, public ::testing::WithParamInterface<Creator> {
protected:
    bool clone() const { return GetParam() == Creator::Clone; }
    // World object wo made a deformable of environment env by the creator under test (clone slot
    // CLONE showing wo for the clone creator).
    int32_t make(int32_t wo, int32_t mode = 1, int32_t env = 0, int32_t slot = CLONE)
    {
        if (!clone())
            return physicsMakeWorldObjectDeformable(scene, env, wo, mode);
        // The clone has to show wo before the creator runs, with source kind 0 standing for a
        // world object.
        scene->cloneSlots[slot].source = int16_t(wo);
        scene->cloneSlots[slot].sourceKind = 0;
        return physicsMakeCloneDeformable(scene, slot, wo, env, mode);
    }
};

// Cases of the clone creator alone.
class PhysicsDeformableClones : public DeformableScene {
protected:
    CloneSlot& slot() { return scene->cloneSlots[CLONE]; }
    int32_t make(int32_t wo)
    {
        // Sets the source and leaves the rest of the slot, so a test can give it a placement or
        // shaders beforehand.
        slot().source = int16_t(wo);
        return physicsMakeCloneDeformable(scene, CLONE, wo, 0, 1);
    }
};

const std::vector<Vec3> ROW = {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}};

} // namespace

TEST_P(PhysicsDeformables, ThreeBonesInARowMakeOneChain)
{
    skeleton(1, {-1, 0, 1}, ROW);
    // Pretends that four props exist, so the three bones take props 4, 5 and 6. The ranges checked
    // below are half open: first 4, end 7 for the props and first 0, end 1 for the chains.
    scene->addedCount = 4;
    deformableSettings.relaxation = 3;
    ASSERT_EQ(make(1, 1), 0);
    EXPECT_EQ(scene->deformableCount, 1);
    EXPECT_EQ(scene->deformableProps[0].first, 4);
    EXPECT_EQ(scene->deformableProps[0].end, 7);
    EXPECT_EQ(scene->addedCount, 7);
    EXPECT_EQ(scene->worldObjectDeformable[1], 0);
    EXPECT_EQ(scene->deformableChains[0].first, 0);
    EXPECT_EQ(scene->deformableChains[0].end, 1);
    EXPECT_EQ(scene->deformableMode[0], 1);
    // Only the world object's tree is marked; a clone keeps its first prop itself.
    EXPECT_EQ(scene->worldBoneTrees[1]->deformableIndex, clone() ? -1 : 4);
    for (int32_t j = 4; j < 7; ++j) {
        ASSERT_NE(scene->propBodies[j], nullptr);
        // The bodies all carry the index of the deformable's first prop instead of their own,
        // which marks them as one group.
        EXPECT_EQ(scene->propBodies[j]->addedIndex, 4);
        EXPECT_EQ(scene->propBodies[j]->linked, 1);
        EXPECT_FLOAT_EQ(scene->propBodies[j]->linkFriction, 0.9f);
        const MeshObject* bone = scene->addedObjects[j];
        expectNear(bone->position, ROW[size_t(j - 4)]);
        expectNear(bone->savedPosition, ROW[size_t(j - 4)]);
        expectNear(bone->savedRotation, Vec3{0, 0, 0});
        // A clone's bones are drawn, a world object's are not; neither follows the key frames.
        EXPECT_EQ(scene->objectFlagsA[j], clone() ? 1 : 0);
        EXPECT_EQ(scene->addedAnimMode[j], 0);
    }
    ASSERT_EQ(world->constraintChainCount, 1);
    // The relaxation setting reaches a clone's last chain only.
    EXPECT_EQ(world->constraintChains[0]->relaxation, clone() ? 3 : 0);
    const auto links = chain(0);
    ASSERT_EQ(links.size(), 2u);
    for (const PhysicsConstraint* r : links) {
        EXPECT_EQ(r->kind, PHYSICS_DYNAMIC_LINK);
        EXPECT_EQ(r->pooled, 1);
    }
    // The child's body is bodyA; the joint point lies 0.3 of the way from the parent.
    EXPECT_EQ(links[0]->bodyA, scene->propBodies[5]);
    EXPECT_EQ(links[0]->bodyB, scene->propBodies[4]);
    // Parent at y 0 and child at y 1 put the joint at y 0.3. Seen from the child that is 0.3 - 1 =
    // -0.7, seen from the parent 0.3.
    expectNear(links[0]->anchorA, Vec3{0, -0.7f, 0});
    expectNear(links[0]->anchorB, Vec3{0, 0.3f, 0});

    // A second call for the same clone is refused with -1, for the same world object with 0.
    EXPECT_EQ(make(1, 1), clone() ? -1 : 0);
    EXPECT_EQ(scene->deformableCount, 1);
    // The refused call must not have taken props: the count stays at 4 + 3.
    EXPECT_EQ(scene->addedCount, 7);
    EXPECT_EQ(world->constraintChainCount, 1);
}

TEST_P(PhysicsDeformables, WithoutRealLinksEachLinkIsAChain)
{
    // With the setting off, two links give two chains of one record each. The records carry an
    // angle limit of pi / 16 and are not pooled, unlike those of the single chain made with real
    // links.
    deformableSettings.realLinks = 0;
    skeleton(1, {-1, 0, 1}, ROW);
    ASSERT_EQ(make(1, 0), 0);
    ASSERT_EQ(world->constraintChainCount, 2);
    for (int32_t c = 0; c < 2; ++c) {
        const auto links = chain(c);
        ASSERT_EQ(links.size(), 1u);
        EXPECT_EQ(links[0]->kind, PHYSICS_DYNAMIC_LINK);
        EXPECT_FLOAT_EQ(links[0]->angleLimit, 0.19634955f);
        EXPECT_EQ(links[0]->pooled, 0);
    }
    EXPECT_EQ(scene->deformableChains[0].end - scene->deformableChains[0].first, 2);
}

TEST_P(PhysicsDeformables, BranchesJoinTheRootsChain)
{
    skeleton(1, {-1, 0, 0, 1, 2}, {{0, 0, 0}, {-1, 1, 0}, {1, 1, 0}, {-1, 2, 0}, {1, 2, 0}});
    // Five bones have four parent links, and both branches must land in the one chain instead of
    // opening a chain per branch.
    ASSERT_EQ(make(1, 1), 0);
    ASSERT_EQ(world->constraintChainCount, 1);
    EXPECT_EQ(chain(0).size(), 4u);
    // A bone listed under two parents is no plain tree.
    BoneTree* t = skeleton(2, {-1, 0, 0}, ROW);
    EXPECT_TRUE(physicsDeformableTreeIsPlain(t));
    // Bone 2 already hangs from the root, so this entry lets a walk over the children reach it
    // twice.
    t->ownedBones[1]->children[t->ownedBones[1]->childCount++] = t->ownedBones[2];
    EXPECT_FALSE(physicsDeformableTreeIsPlain(t));
}

TEST_P(PhysicsDeformables, SpringsMeetAtTheMidpoint)
{
    // A strength above zero turns the links into springs. Parent at y 0 and child at y 2 meet at y
    // 1, which is -1 from the child and 1 from the parent, where a link would sit 0.3 of the way.
    deformableSettings.springStrength = 2.0f;
    skeleton(1, {-1, 0}, {{0, 0, 0}, {0, 2, 0}});
    ASSERT_EQ(make(1, 0), 0);
    const auto links = chain(0);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0]->kind, PHYSICS_DYNAMIC_SPRING);
    EXPECT_FLOAT_EQ(links[0]->strength, 2.0f);
    expectNear(links[0]->anchorA, Vec3{0, -1, 0});
    expectNear(links[0]->anchorB, Vec3{0, 1, 0});
}

TEST_P(PhysicsDeformables, FixedUpPlantStaysRooted)
{
    deformableSettings.fixedUp = 1;
    skeleton(1, {-1, 0, 0, 1, 2}, {{0, 0, 0}, {-1, 1, 0}, {1, 1, 0}, {-1, 2, 0}, {1, 2, 0}});
    ASSERT_EQ(make(1, 0), 0);
    // The plant's bodies get a friction of 0.1, where the ordinary row of bones gets 0.9.
    EXPECT_FLOAT_EQ(scene->propBodies[0]->linkFriction, 0.1f);
    ASSERT_EQ(world->constraintChainCount, 1);
    const auto links = chain(0);
    ASSERT_EQ(links.size(), 4u);
    int32_t held = 0;
    for (const PhysicsConstraint* r : links) {
        // Links to the root become static and hold the child at the root's pivot in the world.
        // Links further up still join two bodies.
        if (r->kind == PHYSICS_STATIC_LINK) {
            ++held;
            expectNear(r->worldPoint, Vec3{0, 0, 0});
            // The anchor placed on the child's body meets the world point.
            expectNear(r->bodyA->position + r->anchorA, r->worldPoint);
        } else {
            EXPECT_EQ(r->kind, PHYSICS_DYNAMIC_LINK);
        }
    }
    // One for each of the root's two children, bones 1 and 2; the other two of the four links are
    // dynamic.
    EXPECT_EQ(held, 2);
}

TEST_P(PhysicsDeformables, BoneSpheresScaleWithTheBoneLengths)
{
    // The bones are 1 and 3 long, so the sphere size cannot be read off a single common length.
    skeleton(1, {-1, 0, 1}, {{0, 0, 0}, {0, 1, 0}, {0, 4, 0}});
    ASSERT_EQ(make(1, 0), 0);
    const MeshObject* bone = scene->addedObjects[0];
    EXPECT_EQ(bone->vertexCount, 14);
    EXPECT_EQ(bone->faceCount, 24);
    float radius = 0;
    for (int32_t i = 0; i < bone->vertexCount; ++i) {
        const Vec3& p = bone->vertices[i].position;
        // The distance of the farthest vertex from the mesh's own origin serves as the radius.
        radius = std::max(radius, std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z));
    }
    EXPECT_NEAR(radius, 0.56f, 1e-4f);
    EXPECT_EQ(bone->meshFlags, 2);
}

// The calls run one after another on the same skeleton and clone slot, so a refusal that left a
// mark behind would upset the ones after it. The checks at the end confirm that no mark, prop body
// or chain remains.
TEST_P(PhysicsDeformables, RefusalsMakeNothing)
{
    skeleton(1, {-1, 0, 1}, ROW);
    EXPECT_EQ(make(1, 0, 5), -1); // no world
    EXPECT_EQ(make(2, 0), -1);    // no object
    EXPECT_EQ(make(1, 0, -1), -1);
    // Leaves two free places where three bones need three.
    scene->addedCount = SCENE_OBJECTS - 2;
    EXPECT_EQ(make(1, 0), -1); // no room for three props
    scene->addedCount = 0;
    scene->deformableCount = SCENE_DEFORMABLES;
    EXPECT_EQ(make(1, 0), -1);
    // The counts go back to zero because they stand for entries that were never made, and the
    // scene is still to be taken down.
    scene->deformableCount = 0;
    EXPECT_EQ(scene->worldBoneTrees[1]->deformableIndex, -1);
    EXPECT_EQ(scene->cloneSlots[CLONE].deformable, 0);
    EXPECT_EQ(scene->cloneSlots[CLONE].pivots, nullptr);
    EXPECT_EQ(world->constraintChainCount, 0);
    EXPECT_EQ(world->bodyCount, 0);
}

TEST_P(PhysicsDeformables, CloneBonesFollowTheBodies)
{
    BoneTree* t = skeleton(1, {-1, 0, 1}, ROW);
    ASSERT_EQ(make(1, 0), 0);
    // Moves one body alone, so the matrices have to follow the bodies and cannot simply repeat the
    // rest pose.
    scene->propBodies[1]->position = Vec3{3, 1, 0};
    Mat4 matrices[3];
    const DeformableCloneBones clone{matrices, 3, {0, 0, 0}, 0};
    Mat4 identity;
    physicsPoseCloneBonesFromProps(scene, clone, t, t->root, mat4InitIdentity(identity));
    // Each matrix carries a rest pivot to its body: bone 1 goes from (0, 1, 0) to (3, 1, 0), the
    // others stay where they were.
    for (int32_t i = 0; i < 3; ++i)
        expectNear(transformPoint(ROW[size_t(i)], matrices[i]), scene->propBodies[i]->position);
}

TEST_P(PhysicsDeformables, FiveBoneChainHoldsTogether)
{
    std::vector<int> parents;
    std::vector<Vec3> pivots;
    for (int i = 0; i < 5; ++i) {
        parents.push_back(i - 1);
        pivots.push_back(Vec3{float(i) * 1.2f, 5, 0});
    }
    skeleton(1, parents, pivots);
    ASSERT_EQ(make(1, 0), 0);
    // The row starts level along x at height 5 and is stepped 300 times, which gives errors at the
    // joints time to add up.
    for (int step = 0; step < 300; ++step)
        physicsStepWorld(world);
    for (const PhysicsConstraint* r : chain(0)) {
        Mat4 a, b;
        physicsComposeBodyMatrix(r->bodyA, a);
        physicsComposeBodyMatrix(r->bodyB, b);
        const Vec3 pa = transformPoint(r->anchorA, a), pb = transformPoint(r->anchorB, b);
        ASSERT_TRUE(std::isfinite(pa.x + pa.y + pa.z + pb.x + pb.y + pb.z));
        // Both anchors of a joint, taken through their bodies' present placements, must still
        // meet. The tolerance is wider than elsewhere because the joints are held by stepping, not
        // placed exactly.
        expectNear(pa, pb, 1e-2f);
    }
}

TEST_P(PhysicsDeformables, TreeWithoutBonesRegistersNothing)
{
    skeleton(1, {-1, 0}, {{0, 0, 0}, {0, 1, 0}});
    ASSERT_EQ(make(1), 0);
    BoneTree* empty = skeleton(2, {}, {});
    // The number returned is the last deformable's; only the object (or clone) is marked.
    EXPECT_EQ(make(2, 1, 0, CLONE + 1), 0);
    EXPECT_EQ(scene->deformableCount, 1);
    EXPECT_EQ(scene->addedCount, 2);
    EXPECT_EQ(world->constraintChainCount, 1);
    // The object is marked with 2, the index the next prop would get, although no prop was added
    // there.
    EXPECT_EQ(empty->deformableIndex, clone() ? -1 : 2);
    EXPECT_EQ(scene->cloneSlots[CLONE + 1].deformable, clone() ? 1 : 0);
}

TEST_P(PhysicsDeformables, SecondarySceneLightsServeTheRefresh)
{
    RenderDevice& device = sceneOperationsDevice();
    const int32_t lightsBefore = device.lightCounter;
    skeleton(1, {-1, 0}, {{0, 0, 0}, {0, 1, 0}});
    // The device is lent for the call alone and taken back before the checks, so teardown does not
    // find it in the scene.
    scene->device = &device;
    scene->lightCount = 1;
    // The light lies halfway between the two bones and its range of 10 covers both, so light 0
    // must turn up as the bone's near light. The device's own light counter has to be the same
    // afterwards.
    scene->sceneLights[0].position = Vec3{0, 0.5f, 0};
    scene->sceneLights[0].range = 10;
    ASSERT_EQ(make(1), 0);
    scene->device = nullptr;
    EXPECT_EQ(device.lightCounter, lightsBefore);
    EXPECT_EQ(scene->addedObjects[0]->nearLights[0], 0);
}

INSTANTIATE_TEST_SUITE_P(Creator, PhysicsDeformables, ::testing::Values(Creator::WorldObject, Creator::Clone),
                         [](const ::testing::TestParamInfo<Creator>& info) {
                             // The names become part of the test names, where googletest accepts
                             // letters and digits and wants them unique.
                             return info.param == Creator::Clone ? "Clone" : "WorldObject";
                         });

TEST_F(PhysicsDeformableClones, BonesTakeTheClonePlacementAndMatrices)
{
    skeleton(1, {-1, 0, 1}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    slot().position[0] = 5;
    slot().rotation[1] = 90;
    slot().shader = 4;
    slot().shadowShader = 2;
    // Comes from malloc because the creator gives up the old block and puts its own matrices in
    // its place.
    slot().pivots = std::malloc(sizeof(Mat4)); // replaced, not leaked
    scene->addedCount = 2;
    // Two props are counted already, so the bones become props 2, 3 and 4 and firstBoneProp is 2.
    ASSERT_EQ(make(1), 0);
    EXPECT_EQ(slot().deformable, 1);
    EXPECT_EQ(slot().shader, -1);
    EXPECT_EQ(slot().shadowShader, -1);
    EXPECT_EQ(slot().firstBoneProp, 2);
    EXPECT_EQ(slot().deformableNumber, 0);
    // The bones turned onto the z axis from the clone's position; the spheres stored unrotated.
    for (int32_t i = 0; i < 3; ++i) {
        const MeshObject* bone = scene->addedObjects[2 + i];
        EXPECT_NEAR(bone->position.x, 5, 1e-4f);
        EXPECT_NEAR(bone->position.y, 0, 1e-4f);
        // The quarter turn about y takes x = i to z = i or -i; the absolute value leaves the
        // direction of the turn open.
        EXPECT_NEAR(std::fabs(bone->position.z), float(i), 1e-4f);
        expectNear(bone->rotation, Vec3{0, 0, 0});
        EXPECT_NEAR(std::fabs(bone->savedRotation.y), 90, 1e-2f);
    }
    // The clone's matrices carry each bone's pivot to its body.
    const Mat4* matrices = static_cast<const Mat4*>(slot().pivots);
    // The pivots are in the model's own frame, so the clone's position and turn must be part of
    // the matrices.
    ASSERT_NE(matrices, nullptr);
    const Vec3 pivots[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    for (int32_t i = 0; i < 3; ++i)
        expectNear(transformPoint(pivots[i], matrices[i]), scene->propBodies[2 + i]->position);
    // The reset frees the matrices; the clone stays deformable.
    clonesResetSlot(scene, CLONE);
    EXPECT_EQ(slot().pivots, nullptr);
    // The deformable mark survives the reset, so the slot is still refused even though its
    // matrices are gone.
    EXPECT_EQ(make(1), -1);
}

TEST_F(PhysicsDeformableClones, SourceWithMorphKeysIsRefused)
{
    skeleton(1, {-1, 0}, {{0, 0, 0}, {0, 1, 0}});
    scene->worldObjects[1]->morphKeyCount = 1;
    EXPECT_EQ(make(1), -1);
    scene->worldObjects[1]->morphKeyCount = 0;
    EXPECT_EQ(slot().deformable, 0);
    EXPECT_EQ(scene->addedCount, 0);
    // The same call goes through once the morph keys are gone, so they alone caused the refusal
    // and it left nothing behind.
    EXPECT_EQ(make(1), 0);
}

TEST_F(PhysicsDeformableClones, BoneBuffersAreBuiltWhileTheSceneKeepsBuffers)
{
    // The creation function is a global hook. A recording device stands in while this one device
    // is created, and the Direct3D function is put back straight after.
    devCreateDeviceFn = d3d11CreateRecordingDeviceAndSwapChain;
    RenderDevice device;
    ASSERT_EQ(devCreateOrResize(device, 64, 64), 1);
    devCreateDeviceFn = D3D11CreateDeviceAndSwapChain;
    scene->device = &device;
    skeleton(1, {-1, 0}, {{0, 0, 0}, {0, 1, 0}});
    skeleton(2, {-1, 0}, {{0, 0, 0}, {0, 1, 0}});
    ASSERT_EQ(make(1), 0);
    EXPECT_EQ(scene->addedBuffers[0], nullptr);
    scene->buffersActive = 1;
    // Clears the mark so that the same slot can be used again; otherwise the creator would answer
    // -1.
    slot().deformable = 0;
    // This is the second deformable, number 1, and its two bones are props 2 and 3. They are made
    // after buffersActive was set, while props 0 and 1 came before it and have no buffers.
    ASSERT_EQ(make(2), 1);
    for (int32_t j = 2; j < 4; ++j) {
        ASSERT_NE(scene->addedBuffers[j], nullptr);
        EXPECT_EQ(scene->addedBuffers[j]->vertexCount, 14);
    }
    // The device is local and is gone before TearDown runs, so the objects and their buffers are
    // freed while it still exists, and the scene's pointer is cleared after that.
    sceneFreeObjects(scene, 1);
    scene->device = nullptr;
}
