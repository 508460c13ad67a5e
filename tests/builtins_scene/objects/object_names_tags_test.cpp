/*
 * Calls the name, tag, visibility and scene-id builtins by their declaration text and checks both
 * the returned number and the scene fields behind it. Each test fills the fixture's world or added
 * table first, and the index an object gets there is the number passed to the calls. Order matters
 * inside a test: name searches continue from a remembered position, and tags or flags written by
 * one call are read by the next. Where a call could answer the same for success and refusal, the
 * output buffer or the scene array is checked as well.
 */
#include "../scene_object_fixture.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using NamesTags = SceneObjects;

// The table is rock 0, tree 1, rock 2. The calls depend on each other through the cursor, so they
// can't be reordered. After the match at 2 the next search runs off the end and gives -1, and that
// miss rewinds the cursor, which is why the following call finds 0 again.
TEST_F(NamesTags, NameSearchesShareOneCursorPerTable) {
    addWorld(object("rock"));
    addWorld(object("tree"));
    addWorld(object("rock"));
    char rock[] = "rock", tree[] = "tree";
    const char* first = "int getWOByName(char * _name)";
    const char* next = "int getWOByNameNext(char * _name)";
    EXPECT_EQ(callInt(first, BuiltinArgs().text(0, rock, 5)), 0);
    EXPECT_EQ(callInt(next, BuiltinArgs().text(0, rock, 5)), 2);
    EXPECT_EQ(callInt(next, BuiltinArgs().text(0, rock, 5)), -1);
    EXPECT_EQ(callInt(next, BuiltinArgs().text(0, rock, 5)), 0);
    // The cursor is shared: tree's match at 1 makes the next rock search start at 2.
    EXPECT_EQ(callInt(first, BuiltinArgs().text(0, tree, 5)), 1);
    EXPECT_EQ(callInt(next, BuiltinArgs().text(0, rock, 5)), 2);

    // A part of the name is enough for checkMatchWOName, so "oc" matches "rock", while checkWOName
    // wants the whole name.
    char oc[] = "oc";
    EXPECT_EQ(callInt("int checkMatchWOName(int wo,char * _name)", BuiltinArgs().i(0, 0).text(1, oc, 3)), 1);
    EXPECT_EQ(callInt("int checkWOName(int wo,char * _name)", BuiltinArgs().i(0, 0).text(1, oc, 3)), 0);
    EXPECT_EQ(callInt("int checkWOName(int wo,char * _name)", BuiltinArgs().i(0, 0).text(1, rock, 5)), 1);
}

TEST_F(NamesTags, NamesAreCopiedAsTextCutToTheTarget) {
    // The percent sign shows that the name is copied as plain text: used as a format string, "%s"
    // would not come through unchanged.
    addWorld(object("100%s_name"));
    char out[64] = "unchanged";
    // Index 1 is past the single object. The return value is 0 here as it is for a good index, so
    // only the unchanged buffer tells the refusal apart.
    EXPECT_EQ(callInt("int getWOName(int wo,char * s)", BuiltinArgs().i(0, 1).text(1, out, sizeof out)), 0);
    EXPECT_STREQ(out, "unchanged");
    EXPECT_EQ(callInt("int getWOName(int wo,char * s)", BuiltinArgs().i(0, 0).text(1, out, sizeof out)), 0);
    EXPECT_STREQ(out, "100%s_name");
    // Five bytes hold four characters and the terminator, so the name is cut to "100%".
    char small[5] = "";
    EXPECT_EQ(callInt("int nameWorld(int n,char *s)", BuiltinArgs().i(0, 0).text(1, small, sizeof small)), 0);
    EXPECT_STREQ(small, "100%");
}

TEST_F(NamesTags, MarkersAndScriptTags) {
    MeshObject* tags = object("TAGS");
    // This text would match door and 3, but the object is named "TAGS". The -1 below shows that
    // only an object named exactly "TAG" is searched.
    setText(tags, "door3\n");
    addAdded(tags);
    char door[] = "door";
    const char* tag = "int getAddedTag(char *s,int n)";
    EXPECT_EQ(callInt(tag, BuiltinArgs().text(0, door, 5).i(1, 3)), -1);
    MeshObject* a = object("TAG");
    // The wanted tag is on the second line of the text, with another word after it, so neither the
    // line nor the word order may hide it.
    setText(a, "x\ndoor3 open\n");
    const int32_t first = addAdded(a);
    MeshObject* b = object("TAG");
    // "door31" counts as a match for door with 3, because the tag only has to begin the text; it
    // doesn't have to end there.
    setText(b, "door31");
    const int32_t last = addAdded(b);
    EXPECT_NE(first, last);
    EXPECT_EQ(callInt(tag, BuiltinArgs().text(0, door, 5).i(1, 3)), last);  // the last match wins
    // With 130 characters plus the number, the name fits no marker text and the call answers -1.
    std::string longName(130, 'x');
    EXPECT_EQ(callInt(tag, BuiltinArgs().text(0, longName.data(), 131).i(1, 3)), -1);

    // An object without any text answers 0, the same as one whose text lacks the word.
    const int32_t bare = addAdded(object("bare"));
    char open[] = "open", none[] = "shut";
    const char* scriptTag = "int getAddedScriptTag(int n,char * stag)";
    EXPECT_EQ(callInt(scriptTag, BuiltinArgs().i(0, bare).text(1, open, 5)), 0);
    EXPECT_EQ(callInt(scriptTag, BuiltinArgs().i(0, first).text(1, open, 5)), 1);
    EXPECT_EQ(callInt(scriptTag, BuiltinArgs().i(0, first).text(1, none, 5)), 0);
}

TEST_F(NamesTags, VisibleTwoIsDrawnButPassedOverByTheExactTests) {
    MeshObject* a = object("a");
    a->drawRadius = 10;
    const int32_t n = addAdded(a);
    EXPECT_EQ(callInt("int toggleAddedVisible(int n,int vs)", BuiltinArgs().i(0, n).i(1, 2)), 0);
    EXPECT_EQ(callInt("int isAddedVisible(int add)", BuiltinArgs().i(0, n)), 2);
    Floats origin(0);
    EXPECT_EQ(callInt("int tagAddedCloser(vector v)", BuiltinArgs().vec(0, origin.f)), 0);
    // Both calls would leave 5 or 6 in the tag if they took visibility 2 for visible or for
    // hidden. The tag stays 0, so each compares with one exact value.
    EXPECT_EQ(callInt("int setTagAddedVisible(int tag)", BuiltinArgs().i(0, 5)), 0);
    EXPECT_EQ(callInt("int setTagAddedOcclusionNonVisible(int tag)", BuiltinArgs().i(0, 6)), 0);
    EXPECT_EQ(callInt("int getTagAdded(int add)", BuiltinArgs().i(0, n)), 0);
    // At exactly 1 the closer test tags it; the distance test is strict.
    scene->objectFlagsA[n] = 1;
    EXPECT_EQ(callInt("int tagAddedCloser(vector v)", BuiltinArgs().vec(0, origin.f)), 0);
    EXPECT_EQ(callInt("int getTagAdded(int add)", BuiltinArgs().i(0, n)), 1);
    MeshObject* w = object("w");
    // With radius 5 and distance 5 the object isn't tagged; at 4.9 it is.
    w->drawRadius = 5;
    w->worldMatrix.m[12] = 5;  // measured from the matrix, not the position
    const int32_t nw = addWorld(w);
    EXPECT_EQ(callInt("int tagWorldCloser(vector v)", BuiltinArgs().vec(0, origin.f)), 0);
    EXPECT_EQ(callInt("int getTagWorld(int wo)", BuiltinArgs().i(0, nw)), 0);
    w->worldMatrix.m[12] = 4.9f;
    EXPECT_EQ(callInt("int tagWorldCloser(vector v)", BuiltinArgs().vec(0, origin.f)), 0);
    EXPECT_EQ(callInt("int getTagWorld(int wo)", BuiltinArgs().i(0, nw)), 1);
}

TEST_F(NamesTags, ResetsCoverEveryEntry) {
    addAdded(object("a"));
    // One object is in use, yet index 8191, the far end of the table, is set too: a reset that
    // stopped at the object count would leave the 4 behind.
    scene->addedTags[0] = 3;
    scene->addedTags[8191] = 4;
    EXPECT_EQ(callInt("int resetTagAdded()"), 0);
    EXPECT_EQ(scene->addedTags[0], 0);
    EXPECT_EQ(scene->addedTags[8191], 0);
    scene->propEnvironments[8191] = 2;
    EXPECT_EQ(callInt("int resetTags()"), 0);
    // The cleared value of an environment entry is -666, not 0.
    EXPECT_EQ(scene->propEnvironments[8191], -666);
    // 0x1FF doesn't fit in a byte. Both arrays written by the call end up with 0xFF.
    EXPECT_EQ(callInt("int setAddedTag(int add,int prop)", BuiltinArgs().i(0, 0).i(1, 0x1FF)), 0);
    EXPECT_EQ(scene->addedObjectFlag[0], 0xFF);
    EXPECT_EQ(scene->propShapes[0], 0xFF);
}

TEST_F(NamesTags, SceneIdsGroupsAndFlags) {
    EXPECT_EQ(callInt("int setSceneID(int group)", BuiltinArgs().i(0, 3)), 0);
    EXPECT_EQ(callInt("int getSceneID()"), 3);
    MeshObject* a = object("a");
    a->sceneId = scene->sceneId;  // stamped at creation
    const int32_t n = addAdded(a);
    // The id set was 3 but the object reports 2, one lower. Groups are matched against that lower
    // number, so hiding group 3 leaves the object visible and hiding group 2 hides it.
    EXPECT_EQ(callInt("int sceneIdAdded(int n)", BuiltinArgs().i(0, n)), 2);
    EXPECT_EQ(callInt("int groupAddedVisible(int group,int vs)", BuiltinArgs().i(0, 3).i(1, 0)), 0);
    EXPECT_EQ(scene->objectFlagsA[n], 1);
    EXPECT_EQ(callInt("int groupAddedVisible(int group,int vs)", BuiltinArgs().i(0, 2).i(1, 0)), 0);
    EXPECT_EQ(scene->objectFlagsA[n], 0);

    EXPECT_EQ(callInt("int setSceneID(int group)", BuiltinArgs().i(0, INT_MIN)), 0);  // wraps, no overflow
    EXPECT_EQ(callInt("int getSceneID()"), INT_MIN);

    // The setting starts at 1. Passing 2 turns it off, so only 1 counts as on, not every nonzero
    // value.
    EXPECT_EQ(scene->occlusionAggressive, 1);
    EXPECT_EQ(callInt("int setOcclusionAgressive(int toggle)", BuiltinArgs().i(0, 2)), 0);
    EXPECT_EQ(scene->occlusionAggressive, 0);
    EXPECT_EQ(callInt("int setOcclusionAgressive(int toggle)", BuiltinArgs().i(0, 1)), 0);
    EXPECT_EQ(callInt("int setSceneID(int group)", BuiltinArgs().i(0, INT_MIN)), 0);  // wraps, no overflow
    EXPECT_EQ(callInt("int getSceneID()"), INT_MIN);

    EXPECT_EQ(scene->occlusionAggressive, 1);

    // Set beforehand to show that turning an object to glass also drops its environment mapping.
    // Going back to basic clears the bit of value 4 again.
    a->envMapped = 1;
    EXPECT_EQ(callInt("int setAddedGlass(int add)", BuiltinArgs().i(0, n)), 0);
    EXPECT_EQ(a->renderFlags0 & 4, 4);
    EXPECT_EQ(a->envMapped, 0);
    EXPECT_EQ(callInt("int setAddedBasic(int add)", BuiltinArgs().i(0, n)), 0);
    EXPECT_EQ(a->renderFlags0 & 4, 0);
    // No world object was added in this test, so number 0 is refused.
    EXPECT_EQ(callInt("int getWOStatus(int wo)", BuiltinArgs().i(0, 0)), -1);
}

}  // namespace
