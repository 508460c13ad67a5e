// Kind, selection, alignment and shape-list commands through genRunLine.

#include "rz_fixture.h"

#include "../scene/bone_fixtures.h"
#include "foundation/maths/table_random.h"
#include "reduvizuz/replace_steps.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

namespace {

// The first face's second corner: it changes when the mesh is turned inside out.
int32_t winding(const MeshObject* o) { return o->faces[0].v1; }

std::vector<int32_t> marks(int32_t count)
{
    return std::vector<int32_t>(selectionMarks, selectionMarks + count);
}

} // namespace

// The renderers and the light maps turn the faces of a non-zero kind themselves (packs store such
// objects wound as a room of the same shape), so a kind change keeps the mesh as it is.
TEST_F(RzTest, WorldKindsKeepTheirWinding)
{
    struct Row {
        int32_t kind;
        const char* line;
        int32_t wantKind;
    } rows[] = {
        {0, "SETPLAIN", 1},    {1, "SETPLAIN", 1},  {0, "SET EXTERIOR", 2}, {2, "SETEMPTY", 0},
        {0, "SET EMPTY", 0},   {666, "SETEMPTY", 0}, {667, "SETPLAIN", 1},   {1, "SETEXTERIOR", 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        MeshObject* o = addWorld();
        o->renderFlags0 = row.kind;
        const int32_t before = winding(o);
        scene->selectedObject = scene->worldCount - 1;
        EXPECT_TRUE(run(row.line));
        EXPECT_EQ(o->renderFlags0, row.wantKind);
        EXPECT_EQ(winding(o), before);
        EXPECT_EQ(o->changed, 1);
    }
}

TEST_F(RzTest, AddedKindsKeepOnlyTheShadowBit)
{
    const int32_t rows[][3] = {{8, 2, 10}, {17, 2, 2}, {0xff, 0, 8}, {3, 1, 1}};
    const char* lines[] = {"", "SETPLAIN", "SETEXTERIOR"};
    addedSelectionMode = 1;
    MeshObject* o = addAdded();
    scene->selectedObject = 0;
    for (const auto& row : rows) {
        o->renderFlags1 = row[0];
        const int32_t before = winding(o);
        run(row[1] == 0 ? "SET EMPTY" : lines[row[1]]);
        EXPECT_EQ(o->renderFlags1, row[2]);
        EXPECT_EQ(winding(o), before);
    }
}

TEST_F(RzTest, SelectionWideKindsAndAllExterior)
{
    MeshObject* a = addWorld();
    MeshObject* b = addWorld();
    MeshObject* c = addWorld();
    selectionMode = 1;
    selectionMarks[0] = 1;
    selectionMarks[2] = 1;
    run("SETPLAIN");
    EXPECT_EQ(a->renderFlags0, 1);
    EXPECT_EQ(b->renderFlags0, 0);
    EXPECT_EQ(c->renderFlags0, 1);

    // ALLEXTERIOR ignores the addressing and leaves the added objects alone.
    MeshObject* added = addAdded();
    added->renderFlags1 = 5;
    addedSelectionMode = 1;
    const int32_t before = winding(b);
    EXPECT_TRUE(run("ALLEXTERIOR"));
    for (MeshObject* o : {a, b, c}) EXPECT_EQ(o->renderFlags0, 2);
    EXPECT_EQ(winding(b), before);
    EXPECT_EQ(added->renderFlags1, 5);
}

TEST_F(RzTest, MetaballsMarkAndGoOn)
{
    EXPECT_FALSE(run("METABALLS POSITIVE"));  // nothing focused: only the flag
    EXPECT_EQ(metaballObjectsChanged, 1);
    MeshObject* o = addWorld();
    scene->selectedObject = 0;
    const int32_t before = winding(o);
    metaballObjectsChanged = 0;
    EXPECT_FALSE(run("METABALLS NEGATIVE"));
    EXPECT_EQ(o->renderFlags0, 667);
    EXPECT_EQ(winding(o), before);
    EXPECT_EQ(metaballObjectsChanged, 1);
    metaballObjectsChanged = 0;
    EXPECT_FALSE(run("METABALLS OTHER"));
    EXPECT_EQ(metaballObjectsChanged, 0);
}

TEST_F(RzTest, RenameNodeAcrossSkeletonsOfTheSameSize)
{
    // Objects 0 and 1 have three bones, object 2 four; object 3 none.
    TreePtr trees[] = {makeTree({-1, 0, 0}), makeTree({-1, 0, 0}), makeTree({-1, 0, 1, 2})};
    const char* names[][4] = {{"root", "Arm_l", "leg"}, {"ROOT", "ARM_L", "x"}, {"root", "arm_l", "a", "b"}};
    for (int t = 0; t < 3; ++t) {
        addWorld();
        for (int b = 0; b < (t == 2 ? 4 : 3); ++b) std::snprintf(bone(trees[t], b)->name, BONE_NAME_SIZE, "%s", names[t][b]);
        scene->worldBoneTrees[t] = trees[t].get();
    }
    addWorld();
    scene->selectedObject = 1;
    EXPECT_TRUE(run("RENAME NODE arm_l H_ANDLE"));
    EXPECT_STREQ(bone(trees[0], 1)->name, "H_andle");
    EXPECT_STREQ(bone(trees[1], 1)->name, "H_andle");
    EXPECT_STREQ(bone(trees[2], 1)->name, "arm_l");  // another bone count
    EXPECT_TRUE(run("RENAME NODE ROOT SPINE"));
    EXPECT_STREQ(bone(trees[0], 0)->name, "spine");
    // A new name longer than a node name holds is cut to 31 characters.
    run("RENAME NODE LEG " + std::string(40, 'Q'));
    EXPECT_EQ(std::string(bone(trees[0], 2)->name), std::string(31, 'q'));
    // Not in focus mode on a world object with a tree: nothing.
    selectionMode = 1;
    run("RENAME NODE spine X");
    EXPECT_STREQ(bone(trees[0], 0)->name, "spine");
    selectionMode = 0;
    scene->selectedObject = 3;
    run("RENAME NODE spine X");
    EXPECT_STREQ(bone(trees[0], 0)->name, "spine");
    for (int t = 0; t < 3; ++t) scene->worldBoneTrees[t] = nullptr;
}

TEST_F(RzTest, StyleAndNoEffectWords)
{
    EXPECT_TRUE(run("STYLE2"));
    EXPECT_EQ(genAddStyle, 1);
    EXPECT_TRUE(run("STYLE1"));
    EXPECT_EQ(genAddStyle, 0);
    for (const char* line : {"POS1", "POS2", "POS3", "TOPOLOGIZE"}) EXPECT_TRUE(run(line)) << line;
    EXPECT_FALSE(run("FIT SELECTED"));
}

TEST_F(RzTest, SelectByNamesAndTexture)
{
    addWorld("WALL1");
    addWorld("DOOR");
    addWorld("WALL2");
    EXPECT_TRUE(run("SELECTBYNAMES WALL"));  // names NOT containing the word
    EXPECT_EQ(selectionMode, 1);
    EXPECT_EQ(marks(3), (std::vector<int32_t>{0, 1, 0}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(scene->worldObjects[i]->changed, 1);

    scene->worldObjects[2]->faces[5].texture = 7;
    run("SELECTBYTEXTURE 7");
    EXPECT_EQ(marks(3), (std::vector<int32_t>{0, 0, 1}));

    addAdded("A");
    addAdded("B");
    scene->addedObjects[0]->faces[0].texture = 3;
    std::memset(selectionMarks, 0, sizeof(selectionMarks));
    run("SELECTADDEDBYTEXTURE 3");
    EXPECT_EQ(marks(2), (std::vector<int32_t>{1, 0}));
    run("SELECTADDEDBYNAMES A");
    EXPECT_EQ(marks(2), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(addedSelectionMode, 0);
}

TEST_F(RzTest, SelectAddedStrict)
{
    addAdded("TREE");
    addAdded("ROCK");
    addAdded("TREE");
    addAdded("BUSH");
    // Two matches: both marked, selection on, focus on the last.
    EXPECT_TRUE(run("SELECTADDEDSTRICT TREE"));
    EXPECT_EQ(marks(4), (std::vector<int32_t>{1, 0, 1, 0}));
    EXPECT_EQ(selectionMode, 1);
    EXPECT_EQ(scene->selectedObject, 2);
    // One match: focused and unmarked, selection mode as it was.
    selectionMode = 0;
    run("SELECTADDEDSTRICT ROCK");
    EXPECT_EQ(marks(4), (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(selectionMode, 0);
    EXPECT_EQ(scene->selectedObject, 1);
    // None: focus kept. "TRE" is no exact match.
    run("SELECTADDEDSTRICT TRE");
    EXPECT_EQ(scene->selectedObject, 1);
}

TEST_F(RzTest, SelectAddedByScriptAndBase)
{
    addWorld();
    MeshObject* a = addAdded();
    MeshObject* b = addAdded();
    MeshObject* c = addAdded();
    a->text = strdup("speed=3 door");
    b->text = strdup("lamp");
    // No match: nothing selected, both flags unchanged.
    EXPECT_TRUE(run("SELECTADDEDBYSCRIPT window"));
    EXPECT_EQ(marks(3), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(selectionMode, 0);
    EXPECT_EQ(addedSelectionMode, 0);
    EXPECT_EQ(scene->worldObjects[0]->changed, 1);

    run("SELECTADDEDBYSCRIPT door");
    EXPECT_EQ(marks(3), (std::vector<int32_t>{1, 0, 0}));
    EXPECT_EQ(selectionMode, 1);
    EXPECT_EQ(addedSelectionMode, 1);
    EXPECT_EQ(scene->selectedObject, 0);
    run("SELECTADDEDBYSCRIPTLESS door");
    EXPECT_EQ(marks(3), (std::vector<int32_t>{0, 1, 0}));
    run("SELECTADDEDWITHOUTSCRIPT");
    EXPECT_EQ(marks(3), (std::vector<int32_t>{0, 0, 1}));
    EXPECT_EQ(scene->selectedObject, 2);

    // The base of a clone becomes the focus; the line goes on unhandled.
    selectionMode = 0;
    c->cloneSource = 1;
    EXPECT_FALSE(run("SELECTADDEDBASE"));
    EXPECT_EQ(scene->selectedObject, 1);
    EXPECT_FALSE(run("SELECTADDEDBASE"));  // b is no clone
    EXPECT_EQ(scene->selectedObject, 1);
}

TEST_F(RzTest, AllSelectionsAndInversion)
{
    const int32_t kinds[] = {0, 1, 2, 4};
    for (int32_t k : kinds) addWorld()->renderFlags0 = k;
    addAdded();
    addAdded();
    addedSelectionMode = 1;
    EXPECT_TRUE(run("ALLINTERIOR"));
    EXPECT_EQ(addedSelectionMode, 0);
    EXPECT_EQ(marks(4), (std::vector<int32_t>{1, 1, 0, 1}));
    run("ALLWORLD");
    EXPECT_EQ(marks(4), (std::vector<int32_t>{1, 1, 1, 1}));
    run("ALLADDED");
    EXPECT_EQ(addedSelectionMode, 1);
    EXPECT_EQ(marks(2), (std::vector<int32_t>{1, 1}));

    // INVSELECTION: 1 where the mark was even; twice restores 0/1 marks.
    addedSelectionMode = 0;
    selectionMode = 0;
    const int32_t start[] = {0, 1, 2, -3};
    std::copy(std::begin(start), std::end(start), selectionMarks);
    run("INVSELECTION");
    EXPECT_EQ(selectionMode, 1);
    EXPECT_EQ(marks(4), (std::vector<int32_t>{1, 0, 1, 0}));
    run("INVSELECTION");
    EXPECT_EQ(marks(4), (std::vector<int32_t>{0, 1, 0, 1}));

    // WOS inverts one mark; out of range or not a number does nothing.
    clearChanged();
    run("WOS 2");
    EXPECT_EQ(selectionMarks[2], 1);
    for (const char* line : {"WOS -1", "WOS 4", "WOS x", "WOS", "WOS 99999999999"}) EXPECT_TRUE(run(line));
    EXPECT_EQ(marks(4), (std::vector<int32_t>{0, 1, 1, 1}));
}

TEST_F(RzTest, XchgSwapsTheFocusedPair)
{
    MeshObject* a = addWorld("A");
    MeshObject* b = addWorld("B");
    scene->selectedObject = 0;
    scene->selectedObject2 = 1;
    EXPECT_FALSE(run("XCHG"));  // goes on down the chain
    EXPECT_EQ(scene->worldObjects[0], b);
    EXPECT_EQ(scene->worldObjects[1], a);
    selectionMode = 1;
    run("XCHG");
    EXPECT_EQ(scene->worldObjects[0], b);
    selectionMode = 0;
    scene->selectedObject2 = 2;
    run("XCHG");
    EXPECT_EQ(scene->worldObjects[0], b);
}

TEST_F(RzTest, AlignAxes)
{
    MeshObject* reference = addWorld();
    MeshObject* moved = addWorld();
    // Box from -0.5 to 0.5: reference greatest y 2 with position y 1, moved greatest y 5 with position 0.
    for (int32_t i = 0; i < reference->vertexCount; ++i) reference->vertices[i].position.y += 1.5f;
    for (int32_t i = 0; i < moved->vertexCount; ++i) moved->vertices[i].position.y += 4.5f;
    reference->position.y = 1.0f;
    scene->selectedObject = 0;
    scene->selectedObject2 = 1;
    const float y0 = moved->vertices[0].position.y;
    EXPECT_TRUE(run("ALIGNMY"));
    EXPECT_FLOAT_EQ(moved->vertices[0].position.y, y0 - 2.0f);
    EXPECT_EQ(moved->position.y, 0.0f);

    // Smallest x: moved shifted so its least x plus position meets the reference's.
    moved->position.x = 3.0f;
    run("ALIGNX");
    auto leastX = [](const MeshObject* o) {
        float e = 1e9f;
        for (int32_t i = 0; i < o->vertexCount; ++i) e = std::min(e, o->vertices[i].position.x);
        return e;
    };
    EXPECT_FLOAT_EQ(leastX(moved) + moved->position.x, leastX(reference));

    // The same object twice, or selection mode: nothing moves.
    const float z = moved->vertices[0].position.z;
    scene->selectedObject = 1;
    run("ALIGNZ");
    EXPECT_EQ(moved->vertices[0].position.z, z);
    scene->selectedObject = 0;
    selectionMode = 1;
    EXPECT_TRUE(run("ALIGNMZ"));
    EXPECT_EQ(moved->vertices[0].position.z, z);
}

TEST_F(RzTest, AlignGroundKeepsTheLowestPointInEveryKey)
{
    MeshObject* o = addWorld();
    scene->selectedObject = 0;
    const MeshVertex first = o->vertices[0];
    EXPECT_TRUE(run("ALIGNGROUND"));  // no keys: nothing
    EXPECT_EQ(o->vertices[0].position.y, first.position.y);

    o->morphKeyCount = 3;
    for (int k = 0; k < 3; ++k) {
        o->morphKeys[k] = new MorphKeyEntry[size_t(o->vertexCount)];
        for (int32_t i = 0; i < o->vertexCount; ++i) {
            o->morphKeys[k][i].position = o->vertices[i].position;
            o->morphKeys[k][i].position.x += float(k) * (i == 0 ? 1.0f : 0.5f);
            o->morphKeys[k][i].position.y += float(k) * 2.0f;
        }
    }
    o->currentKey = 2;
    // Vertex 0 is the first of the greatest y in key 0 (a tie with later vertices).
    int32_t lowest = 0;
    for (int32_t i = 1; i < o->vertexCount; ++i)
        if (o->morphKeys[0][i].position.y > o->morphKeys[0][lowest].position.y) lowest = i;
    run("ALIGNGROUND");
    for (int k = 1; k < 3; ++k) {
        EXPECT_FLOAT_EQ(o->morphKeys[k][lowest].position.x, o->morphKeys[0][lowest].position.x);
        EXPECT_FLOAT_EQ(o->morphKeys[k][lowest].position.y, o->morphKeys[0][lowest].position.y);
    }
    EXPECT_FLOAT_EQ(o->vertices[lowest].position.y, o->morphKeys[0][lowest].position.y);
    EXPECT_EQ(o->changed, 1);
}

TEST_F(RzTest, ShapeListBackupAndRestore)
{
    EXPECT_TRUE(run("RESTORESHAPE"));  // before any backup: empty
    EXPECT_EQ(genShapePoints.count, 0);
    run("SHAPE 1 2 3");
    run("SHAPE x 5");  // unparsed words give 0
    run("BACKUPSHAPE");
    run("RESETSHAPE");
    EXPECT_EQ(genShapePoints.count, 0);
    run("SHAPE 9 9 9");
    run("RESTORESHAPE");
    ASSERT_EQ(genShapePoints.count, 2);
    EXPECT_EQ(listNodeAt(genShapePoints, 0)->value.z, 3.0f);
    const Vec3 second = listNodeAt(genShapePoints, 1)->value;
    EXPECT_EQ(second.x, 0.0f);
    EXPECT_EQ(second.y, 5.0f);
    EXPECT_EQ(second.z, 0.0f);
    EXPECT_EQ(genShapePoints.cursorIndex, 1);
    run("SHAPE 4 4 4");  // an append drops the cursor
    EXPECT_EQ(genShapePoints.cursorIndex, -1);

    // The backup keeps the first 8192 points.
    genShapeClear();
    for (int i = 0; i < GEN_SHAPE_BACKUP_SIZE + 5; ++i) genShapeAppend({float(i), 0, 0});
    run("BACKUPSHAPE");
    EXPECT_EQ(genShapeBackupCount, GEN_SHAPE_BACKUP_SIZE);
    run("RESTORESHAPE");
    EXPECT_EQ(genShapePoints.count, GEN_SHAPE_BACKUP_SIZE);
    EXPECT_EQ(genShapePoints.last->value.x, float(GEN_SHAPE_BACKUP_SIZE - 1));
}

TEST(RzRandom, PositionsWrapAt65536)
{
    const int32_t kept = tableRandomPosition();
    struct Row {
        int32_t position;
        int32_t entry;
    } rows[] = {{0, 0}, {65536, 0}, {-1, 65535}, {65537, 1}, {INT_MIN, 0}};
    for (const Row& row : rows) {
        genSetRandomPosition(row.position);
        EXPECT_EQ(tableRandom(), tableRandomAt(row.entry)) << row.position;
    }
    genSetRandomPosition(77);
    genRandomRewind();
    EXPECT_EQ(tableRandomPosition(), 0);
    tableRandomSetPosition(kept);
}

TEST_F(RzTest, ReplaceStepsAndFullTables)
{
    MeshObject* o = addWorld("KEEP");
    MeshObject* fresh = new MeshObject;
    meshBuildBox(fresh, 2.0f, 2.0f, 2.0f);
    genReplaceInPlace(o, fresh);
    EXPECT_EQ(scene->worldObjects[0], o);
    EXPECT_EQ(o->vertexCount, 8);

    MeshObject* other = new MeshObject;
    meshBuildBox(other, 1.0f, 1.0f, 1.0f);
    other->faces[0].mark = 1;
    other->faces[0].tag = 3;
    genReplaceObject(scene->worldObjects, 0, other);
    EXPECT_EQ(scene->worldObjects[0], other);
    genFinishMarksCleared(other);
    EXPECT_EQ(other->faces[0].mark, 0);
    EXPECT_EQ(other->faces[0].tag, 0);

    scene->addedCount = GEN_OBJECT_SLOTS;  // full (empty slots): the append is released
    EXPECT_EQ(genAppendAdded(scene.get(), new MeshObject), -1);
    scene->addedCount = 0;
    EXPECT_EQ(genAppendAdded(scene.get(), new MeshObject), 0);
    EXPECT_EQ(genAppendWorld(scene.get(), new MeshObject), 1);
}
