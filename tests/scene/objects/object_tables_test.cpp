/*
 * Fills a scene's object, buffer, bone, node and link tables by hand, calls a release, reset or
 * unlink function on them, and checks which slots are empty afterwards. One buffer may stand in
 * several slots, so the tests count frees per address through freedCount() and freedBuffers(). The
 * counts in the scene (worldCount, addedCount, cloneCount, objectLinkCount) have to be set along
 * with the slots, since the tests treat them as the filled part of each table. The last test
 * builds a BSP list without the scene fixture and releases it through the scene's hook.
 */
#include "scene/objects/object_tables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "../scene_fixtures.h"
#include "mesh/bsp/bsp_list.h"
#include "mesh/mesh_builder.h"
#include "scene/bones/bone_tree.h"
#include "scene/scene_hooks.h"

namespace {

TEST_F(SceneTest, BuffersSharedByAddedObjectsAndClonesAreFreedOnce)
{
    ScenePtr scene = makeScene();
    EffectBuffer* shared = new EffectBuffer;
    EffectBuffer* sourceEdge = new EffectBuffer;
    EffectBuffer* world = new EffectBuffer;
    // Objects 0 and 2 hold one buffer; object 1 is a clone of 0 holding its buffers too.
    for (int i = 0; i < 3; ++i) scene->addedObjects[i] = mesh();
    // Seven table slots name three buffers: shared stands in three, sourceEdge in two and world in
    // two. A release that freed slot by slot would free shared three times, so it has to recognise
    // a pointer it has already dealt with.
    scene->addedBuffers[0] = scene->addedBuffers[1] = scene->addedBuffers[2] = shared;
    scene->addedEdgeBuffers[0] = scene->addedEdgeBuffers[1] = sourceEdge;
    scene->addedObjects[1]->cloneSource = 0;
    scene->addedCount = 3;
    scene->worldObjects[0] = mesh();
    scene->worldBuffers[0] = scene->worldEdgeBuffers[0] = world;
    scene->worldCount = 1;
    sceneReleaseObjectTables(scene.get());
    EXPECT_EQ(freedCount(shared), 1);
    EXPECT_EQ(freedCount(sourceEdge), 1);
    EXPECT_EQ(freedCount(world), 1);
    // The total catches a free of some fourth pointer, which the three separate counts would not
    // show.
    EXPECT_EQ(freedBuffers().size(), 3u);
    EXPECT_EQ(scene->addedCount, 0);
    EXPECT_EQ(scene->worldCount, 0);
    EXPECT_EQ(scene->addedBuffers[2], nullptr);
}

TEST_F(SceneTest, DetachingClonesForgetsTheirSourcesBuffers)
{
    ScenePtr scene = makeScene();
    EffectBuffer* buffer = new EffectBuffer;
    scene->addedObjects[0] = mesh();
    scene->addedObjects[1] = mesh();
    scene->addedObjects[1]->cloneSource = 0;
    scene->addedBuffers[0] = scene->addedBuffers[1] = buffer;
    scene->addedCount = 2;
    sceneDetachClones(scene.get());
    EXPECT_EQ(scene->addedBuffers[1], nullptr);
    EXPECT_EQ(scene->addedObjects[1]->cloneSource, -1);
    EXPECT_EQ(scene->addedBuffers[0], buffer);
    // After the detach slot 0 is the only one of the two that still names the buffer, so this
    // single call has to produce exactly one free.
    sceneFreeAddedBuffers(scene.get(), 0);
    EXPECT_EQ(freedCount(buffer), 1);
}

TEST_F(SceneTest, ReleasingTheTablesFreesTreesNodesLightmapsAndPlacements)
{
    ScenePtr scene = makeScene();
    MeshObject* world = mesh();
    // This block comes from malloc, while the trees and nodes below come from new, so the release
    // has to pair each with free or delete accordingly.
    LightmapEntry entry{1, static_cast<uint8_t*>(std::malloc(16))};
    listAppend(world->lightmaps, entry);
    scene->worldObjects[0] = world;
    BoneTree* tree = new BoneTree;
    boneTreeInit(tree);
    BoneTree* replaced = new BoneTree;
    boneTreeInit(replaced);
    scene->savedBoneTrees[0] = replaced;  // the saved tree differs from the live one: both go
    scene->worldBoneTrees[0] = tree;
    // The trailing parentheses zero the pointer array. With a count of 4 and a node only at index
    // 3, the release has to step over three null entries before it reaches the node.
    scene->worldNodes[0] = new BoneNode*[SCENE_NODES_PER_OBJECT]();
    scene->worldNodes[0][3] = new BoneNode;
    scene->worldNodeCount[0] = 4;
    scene->worldCount = 1;
    scene->addedObjects[0] = mesh();
    scene->addedPlacements[0][2] = static_cast<AddedPlacement*>(std::malloc(48));
    scene->addedCount = 1;
    // Index 9 lies beyond both worldCount and addedCount, which are 1 here: merged data has to be
    // released whatever those counts say.
    scene->mergedData[9] = static_cast<uint8_t*>(std::malloc(4));
    sceneReleaseObjectTables(scene.get());
    EXPECT_EQ(scene->worldBoneTrees[0], nullptr);
    EXPECT_EQ(scene->savedBoneTrees[0], nullptr);
    EXPECT_EQ(scene->worldNodes[0], nullptr);
    EXPECT_EQ(scene->worldNodeCount[0], 0);
    EXPECT_EQ(scene->addedPlacements[0][2], nullptr);
    EXPECT_EQ(scene->mergedData[9], nullptr);
    EXPECT_EQ(scene->addedObjectFlag[0], 0);
}

TEST_F(SceneTest, ResetWithoutCleaningTheWorldKeepsItAndDropsOnlyItsLightmaps)
{
    ScenePtr scene = makeScene();
    struct Row {
        uint8_t locked;
        bool bones, nodes, morph;
        bool dropped;
    };
    // Rows 1 to 4 each differ from row 0 in one property. Being locked, having a bone tree, having
    // nodes or having morph keys is enough by itself to keep an object's lightmaps; only row 0,
    // with none of these, loses them.
    const Row rows[] = {{0, false, false, false, true},
                        {1, false, false, false, false},
                        {0, true, false, false, false},
                        {0, false, true, false, false},
                        {0, false, false, true, false}};
    const int n = int(sizeof rows / sizeof rows[0]);
    for (int i = 0; i < n; ++i) {
        MeshObject* o = mesh();
        listAppend(o->lightmaps, LightmapEntry{4, static_cast<uint8_t*>(std::malloc(16))});
        scene->worldObjects[i] = o;
        scene->worldObjectLocked[i] = rows[i].locked;
        if (rows[i].bones) {
            scene->worldBoneTrees[i] = new BoneTree;
            boneTreeInit(scene->worldBoneTrees[i]);
        }
        scene->worldNodeCount[i] = rows[i].nodes ? 1 : 0;
        o->morphKeyCount = rows[i].morph ? 1 : 0;  // no key arrays: the count alone is tested
    }
    scene->worldCount = n;
    scene->cleanWorld = 0;
    sceneResetTables(scene.get());
    EXPECT_EQ(scene->worldCount, n);
    for (int i = 0; i < n; ++i) EXPECT_EQ(scene->worldObjects[i]->lightmaps.count, rows[i].dropped ? 0 : 1) << i;
    // The node and morph counts were set without arrays behind them, so they go back to 0 before
    // the scene is torn down. The lightmaps that the reset kept are freed here as well.
    for (int i = 0; i < n; ++i) {
        scene->worldObjects[i]->morphKeyCount = 0;
        scene->worldNodeCount[i] = 0;
        sceneFreeObjectLightmaps(scene->worldObjects[i]);
    }
    scene->cleanWorld = 1;
}

TEST_F(SceneTest, CloneSlotsResetAndImpostorsRelease)
{
    ScenePtr scene = makeScene();
    // The reference stays bound to the slot through both resets: slot 9 keeps its place in the
    // table and only its contents change.
    CloneSlot& c = scene->cloneSlots[9];
    c.source = 4;
    c.scale[1] = 3;
    c.shader = 2;
    c.height = 9;
    c.tag = 77;
    c.pivots = std::malloc(32);
    c.body = new PhysicsBody;
    c.body->convexMesh = mesh();
    // The count has to exceed 9 for slot 9 to lie within the used part of the table.
    scene->cloneCount = 10;
    clonesResetSlot(scene.get(), 9);
    EXPECT_EQ(c.source, -1);
    EXPECT_EQ(c.scale[1], 1);
    EXPECT_EQ(c.shader, -1);
    EXPECT_EQ(c.height, 1.5f);
    EXPECT_EQ(c.tag, 77);  // kept
    EXPECT_EQ(c.pivots, nullptr);
    EXPECT_EQ(c.body, nullptr);
    clonesResetAll(scene.get());
    EXPECT_EQ(scene->cloneCount, 0);

    // An impostor is a CloneSlot allocated on its own, so releasing it also has to null the
    // pointer at index 5, whereas a clone slot is merely reset in place.
    scene->propImpostors[5] = new CloneSlot;
    propImpostorInit(scene->propImpostors[5]);
    EXPECT_EQ(scene->propImpostors[5]->occlusionSecond, -1);
    scene->propImpostors[5]->body = new PhysicsBody;
    sceneFreePropImpostors(scene.get());
    EXPECT_EQ(scene->propImpostors[5], nullptr);
}

// Builds one link record from zeroed memory, so count starts at 0 and the loop appends from there.
// link(7, 1, {1, 5, 2, 5}) yields count 4 with targets and point x values both 1, 5, 2, 5. The
// list has to fit the record's fixed arrays.
ObjectLink link(int16_t owner, int32_t kind, std::initializer_list<int16_t> targets)
{
    ObjectLink l{};
    l.owner = owner;
    l.kind = kind;
    for (int16_t t : targets) {
        // Written before the next line, whose l.count++ already moves on to the following slot.
        l.points[l.count][0] = float(t);  // each point carries its target's number
        l.targets[l.count++] = t;
    }
    return l;
}

TEST_F(SceneTest, RemovingALinkedObjectMovesTargetsWithTheirPoints)
{
    ScenePtr scene = makeScene();
    scene->objectLinks[0] = link(5, 1, {1, 2});
    scene->objectLinks[1] = link(7, 1, {1, 5, 2, 5});
    scene->objectLinks[2] = link(5, 0, {5});  // added-object record: untouched by the world removal
    scene->objectLinks[3] = link(3, 1, {5});
    scene->objectLinkCount = 4;
    // Record 0 is owned by world object 5 and goes, and the later records move down by one. The
    // record of owner 7 shrinks from targets 1, 5, 2, 5 to 1, 2; its second point has to read 2,
    // which shows that points were moved together with targets.
    sceneRemoveWorldLinks(scene.get(), 5);
    ASSERT_EQ(scene->objectLinkCount, 3);
    const ObjectLink& moved = scene->objectLinks[0];
    EXPECT_EQ(moved.owner, 7);
    ASSERT_EQ(moved.count, 2);
    EXPECT_EQ(moved.targets[1], 2);
    EXPECT_EQ(moved.points[1][0], 2.0f);
    EXPECT_EQ(scene->objectLinks[1].count, 1);
    EXPECT_EQ(scene->objectLinks[1].kind, 0);
    // Losing its last target does not remove a record: owner 3 keeps one with a count of 0.
    EXPECT_EQ(scene->objectLinks[2].count, 0);
    // The owner of the last record: one record fewer, nothing moved.
    sceneRemoveWorldLinks(scene.get(), 3);
    EXPECT_EQ(scene->objectLinkCount, 2);
    EXPECT_EQ(scene->objectLinks[0].owner, 7);
    // Now the kind 0 record of owner 5, which the world removal passed over, goes too, and one
    // record is left.
    sceneRemoveAddedLinks(scene.get(), 5);
    EXPECT_EQ(scene->objectLinkCount, 1);
}

}  // namespace

namespace {

TEST_F(SceneTest, DerivedDataGoesAndTheObjectsStay)
{
    ScenePtr scene = makeScene();
    MeshObject* world = mesh();
    EffectBuffer* both = new EffectBuffer;
    EffectBuffer* shadow = new EffectBuffer;
    EffectBuffer* merged = new EffectBuffer;
    scene->worldObjects[0] = world;
    // The same buffer stands in both world tables, so three frees are expected from four filled
    // slots.
    scene->worldBuffers[0] = scene->worldEdgeBuffers[0] = both;
    scene->worldShadowBuffers[0] = shadow;
    scene->mergedBuffers[3] = merged;
    scene->worldObjectsAltA[0] = mesh();
    scene->worldCount = 1;
    scene->lightGeometry[4] = meshBuilderInit(new MeshBuilder, 4, 4);
    sceneResetHighQuality(scene.get());
    EXPECT_EQ(scene->worldObjects[0], world);
    EXPECT_EQ(scene->worldCount, 1);
    EXPECT_EQ(freedCount(both), 1);
    EXPECT_EQ(freedCount(shadow), 1);
    EXPECT_EQ(freedCount(merged), 1);
    EXPECT_EQ(freedBuffers().size(), 3u);
    EXPECT_EQ(scene->worldObjectsAltA[0], nullptr);
    EXPECT_EQ(scene->lightGeometry[4], nullptr);
    EXPECT_EQ(scene->lightmapCounter, 8);

    freedBuffers().clear();  // freed addresses may come back
    EffectBuffer* edge = new EffectBuffer;
    EffectBuffer* plain = new EffectBuffer;
    scene->worldEdgeBuffers[0] = edge;
    scene->worldBuffers[0] = plain;
    // This time the edge and plain slots hold two different buffers, and both have to be freed.
    // Together with the shared pointer above, this covers both outcomes of comparing the slots.
    sceneFreeWorldBuffers(scene.get(), 0);
    EXPECT_EQ(freedCount(edge), 1);
    EXPECT_EQ(freedCount(plain), 1);
}

}  // namespace

TEST(SceneHooksTest, OccluderListsAreFreedThroughTheMeshLibrary)
{
    // The list's tree and nodes are freed and the record deleted (the leak check sees the rest).
    BspPolygonGroup group{{}, {0, 0, 1}, {0, 0, 0}, 0};
    LinkedList<BspPolygonGroup> groups;
    ListNode<BspPolygonGroup>* node = listAppend(groups, group);
    // The triangle is added to the group inside the list's node, because the tree is built from
    // groups and not from the local variable.
    triangleListAppend(node->value.triangles, BspTriangle{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}});
    BspList* list = new BspList;
    ASSERT_NE(bspListAddTree(list, groups), nullptr);
    // The inner list goes first: once the nodes of groups are freed, its triangles can no longer
    // be reached.
    listFreeAllNodes(node->value.triangles);
    listFreeAllNodes(groups);
    ASSERT_NE(sceneHooks.bspListFree, nullptr);
    // The pointer is passed by reference, which is why list itself can be checked for null
    // afterwards.
    sceneReleaseBspList(list);
    EXPECT_EQ(list, nullptr);
}
