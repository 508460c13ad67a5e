// The operation-table commands the end of the chain runs (OPTIMIZE, DUPLICATE, GHOST, FULLBOOL, ATTR)
// and CREATEFACE, through genRunLine.

#include "rz_fixture.h"

#include "mesh/mesh_bounds.h"
#include "mesh/primitives/primitives.h"

class RzOpCommands : public RzTest {
protected:
    // Reads the table at the moment of the call. A command that replaces an object puts a new
    // pointer in its slot, so the tests fetch it again instead of reusing what addWorld gave them.
    MeshObject* world(int32_t i) { return scene->worldObjects[i]; }
};

TEST_F(RzOpCommands, DuplicateFocusedAndSelected)
{
    // An empty world: nothing, also with the added objects addressed.
    addAdded();
    // Slot 0 holds no object while the world is empty, so the command has to look at the count
    // before it follows the index.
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
    // The source is now copy 1, already at y 3 (2 + 1). With STAY its copy keeps 3; the plain
    // command would have added 1 again.
    EXPECT_TRUE(run("DUPLICATE STAY"));
    EXPECT_EQ(world(2)->position.y, 3.0f);

    selectionMode = 1;
    selectionMarks[0] = selectionMarks[1] = selectionMarks[2] = 1;
    EXPECT_TRUE(run("DUPLICATE"));
    // Three marked objects give three copies, 3 + 3 = 6. Copy 3 comes from object 0 and keeps its
    // y of 2, so marked copies are not shifted.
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
    // Just the count was raised; the slots from 6 up got no object here, so it has to drop back
    // before the table is walked.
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
    // Text that is not a number stores 0 instead of leaving 667 in place.
    EXPECT_TRUE(run("ATTR x"));
    EXPECT_EQ(o->renderFlags0, 0);

    std::strcpy(o->name, "keep");
    o->faces[0].mark = 1;
    EXPECT_TRUE(run("OPTIMIZE"));
    ASSERT_NE(world(0), o);
    EXPECT_STREQ(world(0)->name, "keep");
    EXPECT_EQ(world(0)->faces[0].mark, 0);
    // False means the word is not taken here. A known command gives true even when it changes
    // nothing, as DUPLICATE does on an empty world.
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

    // A negative index -k means vertex k - 1 of the second object. That corner is brought over as
    // a new vertex, the 25th, so the face refers to index 24.
    EXPECT_TRUE(run("CREATEFACE 0 1 -1"));
    MeshObject* m = world(0);
    ASSERT_EQ(m->vertexCount, 25);
    EXPECT_EQ(m->faces[13].v2, 24);
    // The new corner lands on B's vertex 0 in the world.
    meshUpdateWorldCoords(m);
    // The local coordinates differ, since A is turned and moved; the two corners can be compared
    // in world space alone.
    meshUpdateWorldCoords(b);
    EXPECT_NEAR(m->vertices[24].worldPosition.x, b->vertices[0].worldPosition.x, 1e-5);
    EXPECT_NEAR(m->vertices[24].worldPosition.y, b->vertices[0].worldPosition.y, 1e-5);
    EXPECT_NEAR(m->vertices[24].worldPosition.z, b->vertices[0].worldPosition.z, 1e-5);

    // Bad indices and a missing second object: no face, no replacement.
    for (const char* line : {"CREATEFACE 0 1 25", "CREATEFACE 0 1 -25", "CREATEFACE 0 1 -2147483648"}) {
        // Index 25 is one past m's last vertex, -25 would be vertex 24 of B's 24, and -2147483648
        // has no positive counterpart in 32 bits.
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
