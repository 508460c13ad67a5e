// The operation-table commands the end of the chain runs (OPTIMIZE, DUPLICATE, GHOST, FULLBOOL, ATTR)
// and CREATEFACE, through genRunLine.

#include "../rz_fixture.h"

#include "mesh/mesh_bounds.h"
#include "mesh/primitives/primitives.h"

class RzOpCommands : public RzTest {
protected:
    MeshObject* world(int32_t i) { return scene->worldObjects[i]; }
};

TEST_F(RzOpCommands, DuplicateFocusedAndSelected)
{
    // An empty world: nothing, also with the added objects addressed.
    addAdded();
    addedSelectionMode = 1;
    scene->selectedObject = 0;
    EXPECT_TRUE(run("DUPLICATE"));
    EXPECT_EQ(scene->addedCount, 1);
    addedSelectionMode = 0;

    MeshObject* o = addWorld("crate");
    o->position = {1, 2, 3};
    scene->selectedObject = 0;
    EXPECT_TRUE(run("DUPLICATE"));
    ASSERT_EQ(scene->worldCount, 2);
    EXPECT_STREQ(world(1)->name, "crate");
    EXPECT_EQ(world(1)->position.y, 3.0f);
    EXPECT_EQ(scene->selectedObject, 1);
    EXPECT_EQ(scene->selectedObject2, 0);
    EXPECT_TRUE(run("DUPLICATE STAY"));
    EXPECT_EQ(world(2)->position.y, 3.0f);

    selectionMode = 1;
    selectionMarks[0] = selectionMarks[1] = selectionMarks[2] = 1;
    EXPECT_TRUE(run("DUPLICATE"));
    EXPECT_EQ(scene->worldCount, 6);
    EXPECT_EQ(world(3)->position.y, 2.0f);
    EXPECT_EQ(selectionMarks[3], 0);
    EXPECT_EQ(scene->selectedObject, 2);
    // A full table takes no copy.
    selectionMode = 0;
    scene->worldCount = GEN_OBJECT_SLOTS;
    scene->selectedObject = 0;
    EXPECT_TRUE(run("DUPLICATE"));
    EXPECT_EQ(scene->worldCount, GEN_OBJECT_SLOTS);
    scene->worldCount = 6;
}

TEST_F(RzOpCommands, GhostFullBoolAttrOptimize)
{
    const int32_t ghost = ghostCopies;
    EXPECT_TRUE(run("GHOST"));
    EXPECT_EQ(ghostCopies, 1 - ghost);
    EXPECT_TRUE(run("GHOST"));
    EXPECT_EQ(ghostCopies, ghost);
    EXPECT_TRUE(run("FULLBOOL"));

    MeshObject* o = addWorld();
    scene->selectedObject = 0;
    const int32_t second = o->faces[0].v1;
    EXPECT_TRUE(run("ATTR 667"));
    EXPECT_EQ(o->renderFlags0, 667);
    EXPECT_EQ(o->faces[0].v1, second);
    EXPECT_TRUE(run("ATTR x"));
    EXPECT_EQ(o->renderFlags0, 0);

    std::strcpy(o->name, "keep");
    o->faces[0].mark = 1;
    EXPECT_TRUE(run("OPTIMIZE"));
    ASSERT_NE(world(0), o);
    EXPECT_STREQ(world(0)->name, "keep");
    EXPECT_EQ(world(0)->faces[0].mark, 0);
    EXPECT_TRUE(run("UNDO") == false);
    EXPECT_FALSE(run("CENTERED"));
}

TEST_F(RzOpCommands, CreateFaceOnOwnAndSecondObjectCorners)
{
    MeshObject* a = addWorld();
    a->position = {1, 0, 0};
    a->rotation = {0, 90, 0};
    a->faces[11].texture = 9;
    a->renderFlags0 = 2;
    MeshObject* b = addWorld();
    b->position = {0, 5, 0};
    b->vertices[0].aux = 1;
    scene->selectedObject = 0;
    scene->selectedObject2 = 1;
    EXPECT_TRUE(run("CREATEFACE 0 1 2"));
    MeshObject* n = world(0);
    ASSERT_NE(n, a);
    EXPECT_EQ(n->faceCount, 13);
    EXPECT_EQ(n->vertexCount, 24);
    EXPECT_EQ(n->faces[12].v2, 2);
    EXPECT_EQ(n->faces[12].texture, 9);
    EXPECT_EQ(n->renderFlags0, 2);
    EXPECT_EQ(n->rotation.y, 90.0f);
    EXPECT_EQ(b->vertices[0].aux, 0);

    EXPECT_TRUE(run("CREATEFACE 0 1 -1"));
    MeshObject* m = world(0);
    ASSERT_EQ(m->vertexCount, 25);
    EXPECT_EQ(m->faces[13].v2, 24);
    // The new corner lands on B's vertex 0 in the world.
    meshUpdateWorldCoords(m);
    meshUpdateWorldCoords(b);
    EXPECT_NEAR(m->vertices[24].worldPosition.x, b->vertices[0].worldPosition.x, 1e-5);
    EXPECT_NEAR(m->vertices[24].worldPosition.y, b->vertices[0].worldPosition.y, 1e-5);
    EXPECT_NEAR(m->vertices[24].worldPosition.z, b->vertices[0].worldPosition.z, 1e-5);

    // Bad indices and a missing second object: no face, no replacement.
    for (const char* line : {"CREATEFACE 0 1 25", "CREATEFACE 0 1 -25", "CREATEFACE 0 1 -2147483648"}) {
        EXPECT_TRUE(run(line)) << line;
        EXPECT_EQ(world(0), m);
    }
    scene->selectedObject2 = 7;
    EXPECT_TRUE(run("CREATEFACE 0 1 -1"));
    EXPECT_EQ(world(0), m);
    scene->selectedObject = 9;
    EXPECT_TRUE(run("CREATEFACE 0 1 2"));
    EXPECT_EQ(world(0), m);
}

TEST_F(RzOpCommands, MergeFocusPairAndSelection)
{
    MeshObject* a = addWorld("a");
    MeshObject* b = addWorld("b");
    addWorld("c");
    a->position = {-3, 0, 0};
    b->position = {3, 0, 0};
    const double each = meshSignedVolume(a);
    // Equal foci: nothing.
    scene->selectedObject = scene->selectedObject2 = 1;
    EXPECT_TRUE(run("MERGE"));
    EXPECT_EQ(scene->worldCount, 3);

    scene->selectedObject = 0;
    scene->selectedObject2 = 1;
    selectionMarks[2] = 1;  // rewritten by the focus pair
    EXPECT_TRUE(run("MERGE"));
    ASSERT_EQ(scene->worldCount, 2);
    EXPECT_STREQ(world(0)->name, "c");  // the last object moved into the first hole
    MeshObject* m = world(1);
    EXPECT_STREQ(m->name, "MERGED");
    EXPECT_EQ(m->renderFlags0, 2);
    EXPECT_EQ(scene->selectedObject, 1);
    EXPECT_EQ(m->vertexCount, 2 * 24);
    EXPECT_NEAR(m->position.x, 0.0f, 1e-5f);
    EXPECT_EQ(m->rotation.y, 0.0f);
    // Both disjoint boxes are held, solid in the world objects' winding.
    EXPECT_NEAR(meshSignedVolume(m), 2 * each, 1e-4);
    EXPECT_EQ(selectionMode, 0);
    EXPECT_EQ(selectionMarks[0] + selectionMarks[1], 0);

    // Selection mode with nothing selected: nothing.
    selectionMode = 1;
    EXPECT_TRUE(run("MERGE"));
    EXPECT_EQ(scene->worldCount, 2);
    EXPECT_EQ(selectionMode, 1);
}

TEST_F(RzOpCommands, MergeAddedClonesShowTheSourceTwice)
{
    MeshObject* source = addAdded("source");
    // Two clones to merge and one that stays (it moves into the first hole).
    for (float x : {10.0f, 20.0f, 0.0f}) {
        MeshObject* clone = meshObjectInit(new MeshObject);
        clone->cloneSource = 0;
        clone->position = {x, 0, 0};
        scene->addedObjects[scene->addedCount++] = clone;
    }
    addedSelectionMode = 0;  // MERGEADDED works on the added objects whatever the addressing
    selectionMode = 1;
    selectionMarks[0] = 0;
    selectionMarks[1] = selectionMarks[2] = 1;
    selectionMarks[4] = 1;  // beyond the count: not a part
    MeshObject* stays = scene->addedObjects[3];
    EXPECT_TRUE(run("MERGEADDED"));
    ASSERT_EQ(scene->addedCount, 3);
    MeshObject* m = scene->addedObjects[2];
    EXPECT_STREQ(m->name, "MERGED");
    EXPECT_EQ(m->vertexCount, 2 * source->vertexCount);
    EXPECT_NEAR(m->position.x, 15.0f, 1e-4f);
    float lo = 1e9f, hi = -1e9f;
    for (int32_t i = 0; i < m->vertexCount; ++i) {
        lo = std::min(lo, m->vertices[i].position.x + m->position.x);
        hi = std::max(hi, m->vertices[i].position.x + m->position.x);
    }
    EXPECT_NEAR(lo, 9.5f, 1e-4f);
    EXPECT_NEAR(hi, 20.5f, 1e-4f);
    EXPECT_EQ(scene->addedObjects[1], stays);
    EXPECT_EQ(stays->cloneSource, 0);
    EXPECT_EQ(selectionMode, 0);
    EXPECT_EQ(selectionMarks[4], 0);
}

TEST_F(RzOpCommands, DeleteSelectedFocusedAndCloneSources)
{
    for (const char* name : {"o0", "o1", "o2", "o3", "o4"})
        addWorld(name);
    selectionMode = 1;
    selectionMarks[2] = selectionMarks[3] = 1;
    scene->selectedObject = 4;
    EXPECT_TRUE(run("DELETE"));
    ASSERT_EQ(scene->worldCount, 3);
    EXPECT_STREQ(world(2)->name, "o4");
    EXPECT_EQ(world(2)->changed, 1);
    EXPECT_EQ(selectionMarks[2] + selectionMarks[3] + selectionMarks[4], 0);
    EXPECT_EQ(scene->selectedObject, 2);

    // Focused form: the objects after it move down; the focus keeps its index.
    selectionMode = 0;
    scene->selectedObject = 0;
    EXPECT_TRUE(run("DELETE"));
    ASSERT_EQ(scene->worldCount, 2);
    EXPECT_STREQ(world(0)->name, "o1");
    EXPECT_EQ(scene->selectedObject, 0);

    // Added objects: a clone whose source goes keeps its geometry; shape codes move with objects.
    addAdded("src");
    MeshObject* clone = meshObjectInit(new MeshObject);
    clone->cloneSource = 0;
    scene->addedObjects[scene->addedCount++] = clone;
    scene->propShapes[1] = 9;
    addedSelectionMode = 1;
    scene->selectedObject = 0;
    EXPECT_TRUE(run("DELETE"));
    ASSERT_EQ(scene->addedCount, 1);
    EXPECT_EQ(scene->addedObjects[0], clone);
    EXPECT_EQ(clone->cloneSource, -1);
    EXPECT_EQ(clone->vertexCount, 24);
    EXPECT_EQ(scene->propShapes[0], 9);
    // The last added object: the addressing goes back to the world.
    EXPECT_TRUE(run("DELETE"));
    EXPECT_EQ(scene->addedCount, 0);
    EXPECT_EQ(addedSelectionMode, 0);
    EXPECT_EQ(scene->selectedObject, 0);
}
