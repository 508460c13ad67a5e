/*
 * Builds small bone trees by hand, turns their world object into a deformable and checks the
 * props, bodies and constraint chains that result. The fixture's skeleton() hangs a tree on a
 * world object, physicsMakeWorldObjectDeformable() converts it, and chain() reads back the links
 * of the world of environment 0. The global deformableSettings selects the kind of links, so a
 * test changes it before the conversion. The last two tests go on to use the bodies, one for clone
 * matrices and one for stepping the world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "physics/physics_constraints.h"
#include "physics/physics_deformables.h"
#include "physics/physics_math.h"
#include "physics/physics_motion.h"
#include "physics/physics_step.h"
#include "physics_scene_fixture.h"
#include "scene/bone_tree.h"

namespace {

class PhysicsDeformables : public PhysicsSceneTest {
protected:
    PhysicsWorld* world = nullptr;
    void SetUp() override
    {
        PhysicsSceneTest::SetUp();
        // The settings are global and outlive a test. Without the reset here and in TearDown, a
        // fixedUp or springStrength set by one test would change the links made in the next.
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
        // All nodes are created before any is linked, so a parent may stand at any place in the
        // list, even after its child.
        for (int i = 0; i < n; ++i) {
            t->ownedBones[i] = new BoneNode;
            boneNodeInit(t->ownedBones[i], nullptr, i);
            t->ownedBones[i]->pivot = pivots[size_t(i)];
        }
        for (int i = 0; i < n; ++i) {
            BoneNode* b = t->ownedBones[i];
            if (parents[size_t(i)] < 0) {
                // Exactly one entry of parents should be -1: a second one would replace the root
                // and leave the first bone's branch unreachable from it.
                t->root = b;
            } else {
                BoneNode* p = t->ownedBones[parents[size_t(i)]];
                b->parent = p;
                // Children are appended in index order, and both directions of the link are set,
                // since the tree is walked down through children as well as up through parent.
                p->children[p->childCount++] = b;
            }
        }
        t->matrixCount = n;
        t->matrices = new Mat4[size_t(n)];
        t->savedMatrices = new Mat4[size_t(n)];
        for (int i = 0; i < n; ++i) {
            // Identity matrices leave the bones unposed, so the pivots are also their expected
            // world positions while the object sits at the origin.
            mat4InitIdentity(t->matrices[i]);
            mat4InitIdentity(t->savedMatrices[i]);
        }
        scene->worldBoneTrees[wo] = t;
        return t;
    }
    // Copies the links of chain c in list order, head first. The pointers still belong to the
    // world, and c must be below constraintChainCount.
    std::vector<const PhysicsConstraint*> chain(int32_t c) const
    {
        std::vector<const PhysicsConstraint*> out;
        for (const PhysicsConstraint* r = world->constraintChains[c]; r != nullptr; r = r->next)
            out.push_back(r);
        return out;
    }
};

// Neighbours lie one unit apart, so a joint's anchors read directly as fractions of the bone
// length.
const std::vector<Vec3> ROW = {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}};

void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

} // namespace

TEST_F(PhysicsDeformables, ThreeBonesInARowMakeOneChain)
{
    skeleton(1, {-1, 0, 1}, ROW);
    // Starting at 4 keeps prop numbers apart from bone and deformable numbers: bones 0 to 2 become
    // props 4 to 6, and the range's end, 7, is exclusive.
    scene->addedCount = 4;
    ASSERT_EQ(physicsMakeWorldObjectDeformable(scene, 0, 1, 1), 0);
    EXPECT_EQ(scene->deformableCount, 1);
    EXPECT_EQ(scene->deformableProps[0].first, 4);
    EXPECT_EQ(scene->deformableProps[0].end, 7);
    EXPECT_EQ(scene->addedCount, 7);
    EXPECT_EQ(scene->worldObjectDeformable[1], 0);
    EXPECT_EQ(scene->deformableChains[0].first, 0);
    EXPECT_EQ(scene->deformableChains[0].end, 1);
    // The tree stores the number of its first prop, 4, whereas worldObjectDeformable above holds
    // the deformable's own number, 0.
    EXPECT_EQ(scene->worldBoneTrees[1]->deformableIndex, 4);
    for (int32_t j = 4; j < 7; ++j) {
        ASSERT_NE(scene->propBodies[j], nullptr);
        // All three bodies carry the first prop's number, not their own. Linked bodies that share
        // it do not collide with each other.
        EXPECT_EQ(scene->propBodies[j]->addedIndex, 4);
        EXPECT_EQ(scene->propBodies[j]->linked, 1);
        EXPECT_FLOAT_EQ(scene->propBodies[j]->linkFriction, 0.9f);
        expectNear(scene->addedObjects[j]->position, ROW[size_t(j - 4)]);
    }
    ASSERT_EQ(world->constraintChainCount, 1);
    const auto links = chain(0);
    ASSERT_EQ(links.size(), 2u);
    for (const PhysicsConstraint* r : links) {
        EXPECT_EQ(r->kind, PHYSICS_DYNAMIC_LINK);
        EXPECT_EQ(r->pooled, 1);
    }
    // The child's body is bodyA; the joint point lies 0.3 of the way from the parent.
    EXPECT_EQ(links[0]->bodyA, scene->propBodies[5]);
    EXPECT_EQ(links[0]->bodyB, scene->propBodies[4]);
    // The joint is at y = 0.3. Seen from the child at y = 1 that is 0.3 - 1 = -0.7, and from the
    // parent at y = 0 it is 0.3.
    expectNear(links[0]->anchorA, Vec3{0, -0.7f, 0});
    expectNear(links[0]->anchorB, Vec3{0, 0.3f, 0});

    // A second call for the same object is refused with 0.
    EXPECT_EQ(physicsMakeWorldObjectDeformable(scene, 0, 1, 1), 0);
    // Success also returns 0, so only the unchanged counts show that nothing was added.
    EXPECT_EQ(scene->deformableCount, 1);
    EXPECT_EQ(scene->addedCount, 7);
}

TEST_F(PhysicsDeformables, WithoutRealLinksEachLinkIsAChain)
{
    deformableSettings.realLinks = 0;
    skeleton(1, {-1, 0, 1}, ROW);
    ASSERT_EQ(physicsMakeWorldObjectDeformable(scene, 0, 1, 0), 0);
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

TEST_F(PhysicsDeformables, BranchesJoinTheRootsChain)
{
    // The root has two children with one child each: five bones, four links, all reached from the
    // root and so in one chain.
    skeleton(1, {-1, 0, 0, 1, 2}, {{0, 0, 0}, {-1, 1, 0}, {1, 1, 0}, {-1, 2, 0}, {1, 2, 0}});
    ASSERT_EQ(physicsMakeWorldObjectDeformable(scene, 0, 1, 1), 0);
    ASSERT_EQ(world->constraintChainCount, 1);
    EXPECT_EQ(chain(0).size(), 4u);
    // A bone listed under two parents is no plain tree.
    BoneTree* t = skeleton(2, {-1, 0, 0}, ROW);
    EXPECT_TRUE(physicsDeformableTreeIsPlain(t));
    // Only the child list changes; bone 2 keeps bone 0 as its parent. The check therefore has to
    // notice the bone being reached twice.
    t->ownedBones[1]->children[t->ownedBones[1]->childCount++] = t->ownedBones[2];
    EXPECT_FALSE(physicsDeformableTreeIsPlain(t));
}

TEST_F(PhysicsDeformables, SpringsMeetAtTheMidpoint)
{
    // A strength above zero yields springs in place of links.
    deformableSettings.springStrength = 2.0f;
    skeleton(1, {-1, 0}, {{0, 0, 0}, {0, 2, 0}});
    ASSERT_EQ(physicsMakeWorldObjectDeformable(scene, 0, 1, 0), 0);
    const auto links = chain(0);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0]->kind, PHYSICS_DYNAMIC_SPRING);
    EXPECT_FLOAT_EQ(links[0]->strength, 2.0f);
    // The midpoint of y = 0 and y = 2 is y = 1, which is 1 - 2 = -1 from the child and 1 from the
    // parent.
    expectNear(links[0]->anchorA, Vec3{0, -1, 0});
    expectNear(links[0]->anchorB, Vec3{0, 1, 0});
}

TEST_F(PhysicsDeformables, FixedUpPlantStaysRooted)
{
    deformableSettings.fixedUp = 1;
    skeleton(1, {-1, 0, 0, 1, 2}, {{0, 0, 0}, {-1, 1, 0}, {1, 1, 0}, {-1, 2, 0}, {1, 2, 0}});
    ASSERT_EQ(physicsMakeWorldObjectDeformable(scene, 0, 1, 0), 0);
    EXPECT_FLOAT_EQ(scene->propBodies[0]->linkFriction, 0.1f);
    ASSERT_EQ(world->constraintChainCount, 1);
    const auto links = chain(0);
    ASSERT_EQ(links.size(), 4u);
    int32_t held = 0;
    for (const PhysicsConstraint* r : links) {
        if (r->kind == PHYSICS_STATIC_LINK) {
            ++held;
            // The world point is the root's pivot. Adding the anchor to the position without a
            // rotation is enough here because no step has turned the bodies yet.
            expectNear(r->worldPoint, Vec3{0, 0, 0});
            // The anchor placed on the child's body meets the world point.
            expectNear(r->bodyA->position + r->anchorA, r->worldPoint);
        } else {
            EXPECT_EQ(r->kind, PHYSICS_DYNAMIC_LINK);
        }
    }
    // Two of the four links are held to the world and the other two still join bodies.
    EXPECT_EQ(held, 2);
}

TEST_F(PhysicsDeformables, BoneSpheresScaleWithTheBoneLengths)
{
    // The bones are 1 and 3 long, so the radius cannot come from a single uniform length.
    skeleton(1, {-1, 0, 1}, {{0, 0, 0}, {0, 1, 0}, {0, 4, 0}});
    ASSERT_EQ(physicsMakeWorldObjectDeformable(scene, 0, 1, 0), 0);
    const MeshObject* bone = scene->addedObjects[0];
    EXPECT_EQ(bone->faceCount, 24);
    // The radius is the farthest vertex from the mesh's own origin, so the test does not depend on
    // how the sphere's vertices are laid out.
    float radius = 0;
    for (int32_t i = 0; i < bone->vertexCount; ++i) {
        const Vec3& p = bone->vertices[i].position;
        radius = std::max(radius, std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z));
    }
    EXPECT_NEAR(radius, 0.56f, 1e-4f);
    EXPECT_EQ(bone->meshFlags, 2);
}

TEST_F(PhysicsDeformables, RefusalsMakeNothing)
{
    skeleton(1, {-1, 0, 1}, ROW);
    EXPECT_EQ(physicsMakeWorldObjectDeformable(scene, 5, 1, 0), -1); // no world
    EXPECT_EQ(physicsMakeWorldObjectDeformable(scene, 0, 2, 0), -1); // no object
    // Two slots are left for three bones. Each count is put back afterwards so that the next
    // refusal has a single cause.
    scene->addedCount = SCENE_OBJECTS - 2;
    EXPECT_EQ(physicsMakeWorldObjectDeformable(scene, 0, 1, 0), -1); // no room for three props
    scene->addedCount = 0;
    scene->deformableCount = SCENE_DEFORMABLES;
    EXPECT_EQ(physicsMakeWorldObjectDeformable(scene, 0, 1, 0), -1);
    scene->deformableCount = 0;
    EXPECT_EQ(scene->worldBoneTrees[1]->deformableIndex, -1);
    EXPECT_EQ(world->constraintChainCount, 0);
    EXPECT_EQ(world->bodyCount, 0);
}

TEST_F(PhysicsDeformables, CloneBonesFollowTheBodies)
{
    BoneTree* t = skeleton(1, {-1, 0, 1}, ROW);
    ASSERT_EQ(physicsMakeWorldObjectDeformable(scene, 0, 1, 0), 0);
    // Only the middle body moves, from (0, 1, 0) to (3, 1, 0). Each matrix must then carry its
    // bone's rest pivot to its own body, moved or not.
    scene->propBodies[1]->position = Vec3{3, 1, 0};
    Mat4 matrices[3];
    const DeformableCloneBones clone{matrices, 3, {0, 0, 0}, 0};
    deformableUpdateCloneBones(scene, clone, t, t->root);
    for (int32_t i = 0; i < 3; ++i)
        expectNear(transformPoint(ROW[size_t(i)], matrices[i]), scene->propBodies[i]->position);
}

TEST_F(PhysicsDeformables, FiveBoneChainHoldsTogether)
{
    std::vector<int> parents;
    std::vector<Vec3> pivots;
    for (int i = 0; i < 5; ++i) {
        parents.push_back(i - 1);
        pivots.push_back(Vec3{float(i) * 1.2f, 5, 0});
    }
    skeleton(1, parents, pivots);
    ASSERT_EQ(physicsMakeWorldObjectDeformable(scene, 0, 1, 0), 0);
    for (int step = 0; step < 300; ++step)
        physicsStepWorld(world);
    for (const PhysicsConstraint* r : chain(0)) {
        // Anchors are stored in body space and the bodies may have turned by now, so both ends go
        // through the full body matrix before they are compared.
        Mat4 a, b;
        physicsComposeBodyMatrix(r->bodyA, a);
        physicsComposeBodyMatrix(r->bodyB, b);
        const Vec3 pa = transformPoint(r->anchorA, a), pb = transformPoint(r->anchorB, b);
        // One sum covers all six coordinates, as a NaN or infinity in any of them makes it
        // non-finite. The assertion ends the test at the first such link.
        ASSERT_TRUE(std::isfinite(pa.x + pa.y + pa.z + pb.x + pb.y + pb.z));
        // The joints may drift apart by 0.01 per axis, a hundred times the default tolerance used
        // for freshly built links.
        expectNear(pa, pb, 1e-2f);
    }
}
