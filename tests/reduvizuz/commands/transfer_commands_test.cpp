// The transfer commands through genRunLine: conversions between the world and added tables, GETBANK,
// EXTRACT, DETACH and the boolean lines' addressing rules.

#include "../rz_fixture.h"

#include "mesh/mesh_bounds.h"

class RzTransfer : public RzTest {
protected:
    MeshObject* world(int32_t i) { return scene->worldObjects[i]; }
    MeshObject* added(int32_t i) { return scene->addedObjects[i]; }
    static void markFaces(MeshObject* o, int32_t count)
    {
        for (int32_t f = 0; f < o->faceCount; ++f)
            o->faces[f].mark = f < count ? 1 : 0;
    }
};

TEST_F(RzTransfer, ConvertToWorldWalksTheSelection)
{
    for (const char* name : {"a0", "a1", "a2", "a3"})
        addAdded(name);
    const double outward = meshSignedVolume(added(0));
    selectionMode = 1;
    selectionMarks[1] = selectionMarks[3] = 1;
    EXPECT_TRUE(run("CONVERT_TO_WORLD"));
    ASSERT_EQ(scene->addedCount, 2);
    EXPECT_STREQ(added(0)->name, "a0");
    EXPECT_STREQ(added(1)->name, "a2");
    ASSERT_EQ(scene->worldCount, 2);
    EXPECT_STREQ(world(0)->name, "a1");
    EXPECT_STREQ(world(1)->name, "a3");  // moved into slot 1 with its mark, converted next
    EXPECT_EQ(world(1)->renderFlags0, 2);
    EXPECT_NEAR(meshSignedVolume(world(0)), -outward, 1e-5);
    EXPECT_EQ(scene->selectedObject, 1);
    EXPECT_EQ(addedSelectionMode, 0);

    // The three-word form, on the focused added object.
    selectionMode = 0;
    scene->selectedObject = 0;
    EXPECT_TRUE(run("CONVERT TO WORLD"));
    EXPECT_EQ(scene->addedCount, 1);
    EXPECT_STREQ(world(2)->name, "a0");
}

TEST_F(RzTransfer, ConvertToAddedOrientationAndFirstOrder)
{
    MeshObject* o = addWorld("ext");
    o->renderFlags0 = 2;
    const double before = meshSignedVolume(o);
    scene->selectedObject = 0;
    EXPECT_TRUE(run("CONVERT_TO_ADDED"));
    ASSERT_EQ(scene->addedCount, 1);
    EXPECT_EQ(scene->worldCount, 0);
    EXPECT_NEAR(meshSignedVolume(added(0)), -before, 1e-5);  // solid in the added objects' winding
    EXPECT_EQ(added(0)->renderFlags0, 0);
    EXPECT_EQ(addedSelectionMode, 1);

    addWorld("ext2")->renderFlags0 = 2;
    selectionMode = 1;
    selectionMarks[0] = 1;
    EXPECT_TRUE(run("CONVERT TO ADDED"));
    ASSERT_EQ(scene->addedCount, 2);
    EXPECT_NEAR(meshSignedVolume(added(1)), -before, 1e-5);  // the selection form alike
    EXPECT_EQ(selectionMarks[0], 0);
    EXPECT_EQ(selectionMarks[1], 1);

    // FIRST: three selected world objects become slots 0, 1, 2 in reverse order, exactly those selected;
    // the objects already added move up with their tag bytes and clone sources.
    scene->addedTags[0] = 5;
    scene->addedTags[1] = 6;
    std::memset(selectionMarks, 0, sizeof(selectionMarks));
    for (const char* name : {"w0", "w1", "w2"})
        addWorld(name);
    selectionMarks[0] = selectionMarks[1] = selectionMarks[2] = 1;
    EXPECT_TRUE(run("CONVERT_TO_ADDED_FIRST"));
    ASSERT_EQ(scene->addedCount, 5);
    // The walk takes w0, then w2 (moved into slot 0), then w1.
    EXPECT_STREQ(added(0)->name, "w1");
    EXPECT_STREQ(added(1)->name, "w2");
    EXPECT_STREQ(added(2)->name, "w0");
    EXPECT_STREQ(added(3)->name, "ext");
    EXPECT_EQ(scene->addedTags[3], 5);
    EXPECT_EQ(scene->addedTags[4], 6);
    for (int32_t k = 0; k < 5; ++k)
        EXPECT_EQ(selectionMarks[k], k < 3 ? 1 : 0) << k;
    EXPECT_EQ(scene->selectedObject, 0);
}

TEST_F(RzTransfer, GetBankExtractDetach)
{
    MeshObject* o = addWorld("src");
    o->position = {4, 5, 6};
    o->renderFlags0 = 2;
    scene->selectedObject = 0;
    MeshObject* old = objectBank[GEN_REPLICATE_SLOT];
    objectBank[GEN_REPLICATE_SLOT] = nullptr;
    EXPECT_TRUE(run("GETBANK 4"));
    ASSERT_NE(objectBank[4], nullptr);
    EXPECT_EQ(objectBank[4]->position.x, 0.0f);
    EXPECT_NEAR(meshSignedVolume(objectBank[4]), -meshSignedVolume(o), 1e-5);
    EXPECT_TRUE(run("GETBANK 9"));  // no such slot: nothing
    meshDelete(objectBank[4]);
    objectBank[GEN_REPLICATE_SLOT] = old;

    // EXTRACT without marks does nothing; with two marked faces a new focused object of two faces.
    EXPECT_TRUE(run("EXTRACT"));
    EXPECT_EQ(scene->worldCount, 1);
    markFaces(o, 2);
    EXPECT_TRUE(run("EXTRACT"));
    ASSERT_EQ(scene->worldCount, 2);
    EXPECT_EQ(world(1)->faceCount, 2);
    EXPECT_EQ(world(1)->faces[0].mark, 0);
    EXPECT_EQ(world(0)->faceCount, 12);
    EXPECT_EQ(scene->selectedObject, 1);

    // DETACH with every face marked changes nothing; with two marked they move out.
    scene->selectedObject = 0;
    markFaces(o, 12);
    EXPECT_TRUE(run("DETACH"));
    EXPECT_EQ(world(0), o);
    markFaces(o, 2);
    EXPECT_TRUE(run("DETACH"));
    ASSERT_EQ(scene->worldCount, 3);
    EXPECT_EQ(world(0)->faceCount, 10);
    EXPECT_EQ(world(2)->faceCount, 2);
    EXPECT_EQ(world(2)->position.y, 5.0f);
    EXPECT_EQ(world(2)->renderFlags0, 0);
    EXPECT_EQ(scene->selectedObject, 2);
    EXPECT_EQ(scene->selectedObject2, 0);

    // The boolean lines do nothing in selection mode and still count as handled.
    selectionMode = 1;
    EXPECT_TRUE(run("BOOLEAN ADD"));
    EXPECT_TRUE(run("WAZABOOL"));
    EXPECT_TRUE(run("BOOLEAN OTHER"));
    EXPECT_EQ(scene->worldCount, 3);
}
