// The threaded boolean drivers: BOOLEAN ADD and SUB replace both focused objects by their cut halves,
// WAZABOOL splits A in two; what empty, failed and repeated booleans do.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../rz_fixture.h"
#include "mesh/bsp/bsp_cut.h"
#include "mesh/bsp/bsp_list.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "reduvizuz/booleans/boolean_cleanup.h"
#include "reduvizuz/booleans/boolean_drivers.h"
#include "scene/bones/bone_tree.h"
#include "script/run/run_stop.h"

namespace {

// Signed volume of the placed vertices (the divergence theorem over the faces, world frame).
double rbWorldVolume(const MeshObject* m)
{
    // The matrix is applied to row vectors, so the translation sits in elements 12 to 14.
    Mat4 p;
    meshObjectMatrix(m, p);
    auto placed = [&](int32_t i) {
        const Vec3& v = m->vertices[i].position;
        return Vec3{v.x * p.m[0] + v.y * p.m[4] + v.z * p.m[8] + p.m[12], v.x * p.m[1] + v.y * p.m[5] + v.z * p.m[9] + p.m[13],
                    v.x * p.m[2] + v.y * p.m[6] + v.z * p.m[10] + p.m[14]};
    };
    // Each face adds a · (b × c), six times the signed volume of the tetrahedron it forms with the
    // origin, hence the division by 6 at the end. For an open mesh the value depends on where it
    // stands, so only pieces that close up together give a meaningful sum.
    double sum = 0;
    for (int32_t f = 0; f < m->faceCount; ++f) {
        const MeshFace& face = m->faces[f];
        const Vec3 a = placed(face.v0), b = placed(face.v1), c = placed(face.v2);
        sum += double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) + double(a.y) * (double(b.z) * c.x - double(b.x) * c.z) +
               double(a.z) * (double(b.x) * c.y - double(b.y) * c.x);
    }
    return sum / 6.0;
}

// Every vertex position and face of a mesh, for byte comparisons.
std::vector<float> rbGeometry(const MeshObject* m)
{
    // Five floats per vertex come first, then three indices per face. Indices convert to float
    // exactly up to 2^24, so comparing two lists with == compares the meshes exactly, including
    // vertex and face order. Normals and tags are left out.
    std::vector<float> out;
    for (int32_t i = 0; i < m->vertexCount; ++i)
        out.insert(out.end(), {m->vertices[i].position.x, m->vertices[i].position.y, m->vertices[i].position.z,
                               m->vertices[i].uv.x, m->vertices[i].uv.y});
    for (int32_t f = 0; f < m->faceCount; ++f)
        out.insert(out.end(), {float(m->faces[f].v0), float(m->faces[f].v1), float(m->faces[f].v2)});
    return out;
}

// Fixture for booleans on two boxes. It collects the driver's log lines and keeps ghost copies off
// unless a test turns them on, so that by default each cut works on the current geometry.
class RzBoolean : public RzTest {
protected:
    void SetUp() override
    {
        RzTest::SetUp();
        // The log hook is a plain function pointer, so the lambda cannot capture the fixture. It
        // reaches the list because logged is static, and a static list has to be emptied for each
        // test.
        genBooleanLog = [](const char* line) { logged.push_back(line); };
        logged.clear();
        ghostCopies = 0;
    }
    void TearDown() override
    {
        genBooleanLog = devLogForTests;
        ghostCopies = 1;
        // savedCap was read when the fixture was constructed, before a test could lower the cap,
        // so this restores the value even after an assertion ended the test early.
        bspWorkCap = savedCap;
        RzTest::TearDown();
    }
    // Box A (1 unit, "alpha", layer 3) at the origin and box B ("beta", layer 5) at offset; A focused, B second.
    void twoBoxes(const Vec3& offset, float sizeB = 1.0f)
    {
        // The focus is set to the fixed indices 0 and 1, so the world table must be empty when
        // this is called. Tests that loop build a fresh scene first.
        MeshObject* a = addWorld("alpha");
        a->sceneId = 3;
        MeshObject* b = addWorld("beta");
        meshFree(b);
        meshBuildCube(b, sizeB, sizeB, sizeB);
        // The name is written after the mesh has been freed and rebuilt at its new size, so it
        // holds whatever those calls do to the old one.
        std::snprintf(b->name, MESH_NAME_SIZE, "beta");
        b->position = offset;
        b->sceneId = 5;
        scene->selectedObject = 0;
        scene->selectedObject2 = 1;
    }
    MeshObject* world(int32_t i) { return scene->worldObjects[i]; }

    static inline std::vector<std::string> logged;
    static inline void (*devLogForTests)(const char*) = genBooleanLog;
    int64_t savedCap = bspWorkCap;
};

// Refusals return false and leave the scene alone: the same object in both roles, added mode, a
// nonzero selectionMode, and a second index of 7 in a table of two. Twelve faces per box at the
// end means neither was cut.
TEST_F(RzBoolean, NothingHappensForOneObjectTwiceOrAddedMode)
{
    twoBoxes({0.5f, 0.25f, 0.25f});
    scene->selectedObject2 = 0;
    EXPECT_FALSE(genBooleanAdd(scene.get(), false));
    EXPECT_FALSE(genBooleanSub(scene.get(), false));
    scene->selectedObject2 = 1;
    addedSelectionMode = 1;
    EXPECT_FALSE(genBooleanAdd(scene.get(), false));
    addedSelectionMode = 0;
    selectionMode = 1;
    EXPECT_FALSE(genBooleanSplit(scene.get(), false));
    selectionMode = 0;
    scene->selectedObject2 = 7;
    EXPECT_FALSE(genBooleanSplit(scene.get(), false));
    EXPECT_EQ(scene->worldCount, 2);
    EXPECT_EQ(world(0)->faceCount, 12);
    EXPECT_EQ(world(1)->faceCount, 12);
}

TEST_F(RzBoolean, AddAndSubGiveTheUnionAndTheIntersectionSurfaces)
{
    // Overlap 0.5 x 0.75 x 0.75: union 2 - 0.28125, intersection 0.28125.
    const double overlap = 0.5 * 0.75 * 0.75;
    // The overlap on each axis is 1 minus the offset: 0.5, 0.75 and 0.75. ADD should therefore
    // enclose 1.71875 and SUB 0.28125.
    struct Row {
        const char* name;
        bool (*driver)(SceneContext*, bool);
        double volume;
    };
    for (const Row& row : {Row{"add", genBooleanAdd, 2.0 - overlap}, Row{"sub", genBooleanSub, overlap}}) {
        SCOPED_TRACE(row.name);
        // The driver replaces both world objects, so each row needs a new scene with uncut boxes.
        scene.reset(sceneConstruct(sceneAllocate()));
        twoBoxes({0.5f, 0.25f, 0.25f});
        ASSERT_TRUE(row.driver(scene.get(), false));
        ASSERT_EQ(scene->worldCount, 2);
        // The results take over the slot, name, layer and position of the object each was cut
        // from.
        EXPECT_STREQ(world(0)->name, "alpha");
        EXPECT_STREQ(world(1)->name, "beta");
        EXPECT_EQ(world(0)->sceneId, 3);
        EXPECT_EQ(world(1)->sceneId, 5);
        EXPECT_EQ(world(1)->position.x, 0.5f);
        // Each result is an open half of the final surface, so its own volume means nothing. Only
        // the two halves together close and can be measured.
        EXPECT_NEAR(rbWorldVolume(world(0)) + rbWorldVolume(world(1)), row.volume, 1e-4);
        // Face tags must be back at 0 when the driver is done, although genBooleanCleanup itself
        // leaves part numbers in them.
        for (int32_t i = 0; i < 2; ++i)
            for (int32_t f = 0; f < world(i)->faceCount; ++f)
                EXPECT_EQ(world(i)->faces[f].tag, 0);
        EXPECT_EQ(scene->selectedObject, 0);
        EXPECT_EQ(scene->selectedObject2, 1);
    }
}

// ADD keeps the part of each surface outside the other box, SUB the part inside. With A wholly
// inside a B of size 4, A's outside part is empty and so is B's inside part, so ADD drops A and
// SUB drops B.
TEST_F(RzBoolean, EmptyResultsFollowTheSideTheOperandLiesOn)
{
    struct Row {
        const char* name;
        bool (*driver)(SceneContext*, bool);
        Vec3 offset;
        float sizeB;
        std::vector<std::string> left; // names left in the world table, in slot order
    };
    const Row rows[] = {
        {"separate add keeps both", genBooleanAdd, {5, 0, 0}, 1.0f, {"alpha", "beta"}},
        {"separate sub removes both", genBooleanSub, {5, 0, 0}, 1.0f, {}},
        {"A inside B: add removes A", genBooleanAdd, {0.1f, 0, 0}, 4.0f, {"beta"}},
        {"A inside B: sub removes B", genBooleanSub, {0.1f, 0, 0}, 4.0f, {"alpha"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        scene.reset(sceneConstruct(sceneAllocate()));
        twoBoxes(row.offset, row.sizeB);
        addWorld("gamma");  // the last object moves into a removed slot
        row.driver(scene.get(), false);
        // Gamma is filtered out because its slot depends on which boxes were removed. It still
        // counts in worldCount, hence the 1 added below.
        std::vector<std::string> names;
        for (int32_t i = 0; i < scene->worldCount; ++i)
            if (std::string(world(i)->name) != "gamma")
                names.push_back(world(i)->name);
        EXPECT_EQ(names, row.left);
        EXPECT_EQ(scene->worldCount, int32_t(row.left.size()) + 1);
        // Removal shrinks the table, so both focus indices must still point inside it. When both
        // boxes go, gamma alone is left and only index 0 will do.
        EXPECT_LT(scene->selectedObject, scene->worldCount);
        EXPECT_LT(scene->selectedObject2, scene->worldCount);
        // An empty result is a valid outcome and must not be logged as a failed computation.
        EXPECT_TRUE(logged.empty());
    }
}

TEST_F(RzBoolean, AnEmptyFirstResultWithBLastLeavesBInAsSlot)
{
    // A inside B (B the last object): ADD removes A with its skeleton, B moves into slot 0 with its
    // skeleton and both indices follow it.
    twoBoxes({0.1f, 0, 0}, 4.0f);
    BoneTree* trees[2];
    for (int32_t i = 0; i < 2; ++i) {
        trees[i] = new BoneTree;
        boneTreeInit(trees[i]);
        // Both tree tables receive the same pointer. The node counts 1 and 2 differ so that the 2
        // later found in slot 0 proves B's skeleton moved along with its mesh.
        scene->worldBoneTrees[i] = scene->savedBoneTrees[i] = trees[i];
        scene->worldNodes[i] = new BoneNode*[SCENE_NODES_PER_OBJECT]();
        scene->worldNodeCount[i] = int16_t(i + 1);
    }
    ASSERT_TRUE(genBooleanAdd(scene.get(), false));
    ASSERT_EQ(scene->worldCount, 1);
    EXPECT_STREQ(world(0)->name, "beta");
    // The slot B left must be cleared in every table, otherwise two slots would refer to the same
    // object and skeleton.
    EXPECT_EQ(scene->worldObjects[1], nullptr);
    EXPECT_EQ(scene->worldBoneTrees[0], trees[1]);
    EXPECT_EQ(scene->worldNodeCount[0], 2);
    EXPECT_EQ(scene->worldBoneTrees[1], nullptr);
    EXPECT_EQ(scene->worldNodes[1], nullptr);
    EXPECT_EQ(scene->selectedObject, 0);
    EXPECT_EQ(scene->selectedObject2, 0);
}

TEST_F(RzBoolean, TheGhostOptionCutsWithTheUncutShapeTheSecondTime)
{
    ghostCopies = 1;
    twoBoxes({0.5f, 0.25f, 0.25f});
    ASSERT_TRUE(genBooleanAdd(scene.get(), false));
    for (int32_t i = 0; i < 2; ++i) {
        ASSERT_NE(world(i)->booleanSource, nullptr);
        // The ghost is the whole box: a closed volume of 1.
        MeshObject* ghost = world(i)->booleanSource;
        ghost->position = world(i)->position;
        EXPECT_NEAR(rbWorldVolume(ghost), 1.0, 1e-5);
    }
    // The second ADD cuts the open halves by the whole boxes: the same union surface again.
    ASSERT_TRUE(genBooleanAdd(scene.get(), false));
    EXPECT_NEAR(rbWorldVolume(world(0)) + rbWorldVolume(world(1)), 2.0 - 0.5 * 0.75 * 0.75, 1e-4);
}

TEST_F(RzBoolean, WazaboolSplitsAAndAppendsTheSecondPartUnderItsName)
{
    twoBoxes({0.5f, 0.25f, 0.25f});
    // B only serves as the cutter in a split. Its geometry is recorded to show that it comes
    // through unchanged.
    const std::vector<float> b = rbGeometry(world(1));
    ASSERT_TRUE(genBooleanSplit(scene.get(), false));
    // A's first part stays in slot 0, and the second goes behind B into slot 2, so existing
    // indices remain valid.
    ASSERT_EQ(scene->worldCount, 3);
    EXPECT_STREQ(world(0)->name, "alpha");
    EXPECT_STREQ(world(2)->name, "alpha");
    EXPECT_EQ(world(2)->sceneId, 3);
    EXPECT_EQ(rbGeometry(world(1)), b);
    EXPECT_EQ(scene->selectedObject, 0);
    EXPECT_EQ(scene->selectedObject2, 1);
    // The two parts are A's surface cut in two: their volumes (open pieces) sum to A's.
    EXPECT_NEAR(rbWorldVolume(world(0)) + rbWorldVolume(world(2)), 1.0, 1e-4);
    // A with itself is not refused.
    scene->selectedObject2 = 0;
    // Cutting A by itself has no fixed outcome here: the return value is ignored and only a
    // shrinking table would fail.
    genBooleanSplit(scene.get(), false);
    EXPECT_GE(scene->worldCount, 3);
}

TEST_F(RzBoolean, ShiftSelectsTheExactTestForBothWorkers)
{
    twoBoxes({0.5f, 0.25f, 0.25f});
    for (const bool shift : {false, true}) {
        // genBooleanPrepare only fills the hand-off. No worker runs in this loop, so both boxes
        // are still whole for the real SUB below.
        GenBooleanHandoff handoff;
        ASSERT_TRUE(genBooleanPrepare(scene.get(), GEN_BOOLEAN_SUB, shift, handoff));
        EXPECT_EQ(handoff.workers[0].exact, shift ? 1 : 0);
        EXPECT_EQ(handoff.workers[1].exact, shift ? 1 : 0);
        EXPECT_EQ(handoff.workers[0].keep, 2);
        // The workers get opposite test signs, one for each operand.
        EXPECT_EQ(handoff.workers[0].testSign, -1.0f);
        EXPECT_EQ(handoff.workers[1].testSign, 1.0f);
    }
    // The exact test gives the same intersection here.
    ASSERT_TRUE(genBooleanSub(scene.get(), true));
    EXPECT_NEAR(rbWorldVolume(world(0)) + rbWorldVolume(world(1)), 0.5 * 0.75 * 0.75, 1e-4);
}

TEST_F(RzBoolean, AFailedCoreKeepsBothObjectsAndLogsOnce)
{
    twoBoxes({0.5f, 0.25f, 0.25f});
    // A work cap of 4 is too small for two boxes of 12 faces, which forces the failure. Neither
    // object may be replaced then, even if one half could have been computed.
    bspWorkCap = 4;
    EXPECT_FALSE(genBooleanAdd(scene.get(), false));
    EXPECT_EQ(scene->worldCount, 2);
    EXPECT_EQ(world(0)->faceCount, 12);
    EXPECT_EQ(world(1)->faceCount, 12);
    // Two workers take part, but the user must see a single line for the command.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("BOOLEAN ADD could not be computed"), std::string::npos);
}

TEST_F(RzBoolean, AStopRequestLeavesTheObjects)
{
    twoBoxes({0.5f, 0.25f, 0.25f});
    // The request is raised before the call, so the driver meets it already set. It is global
    // state and must be cleared afterwards, or it would still be pending for later tests.
    scriptRequestStop(STOP_FOR_WAIT);
    EXPECT_FALSE(genBooleanAdd(scene.get(), false));
    scriptClearStop(STOP_FOR_WAIT);
    EXPECT_EQ(world(0)->faceCount, 12);
    EXPECT_EQ(world(1)->faceCount, 12);
}

TEST_F(RzBoolean, ThreadsGiveWhatTheWorkersGiveOneAfterTheOther)
{
    for (const GenBooleanKind kind : {GEN_BOOLEAN_ADD, GEN_BOOLEAN_SUB, GEN_BOOLEAN_SPLIT}) {
        SCOPED_TRACE(kind);
        std::vector<std::vector<float>> runs[2];
        // Pass 0 uses the threaded driver. Pass 1 makes the same steps by hand in the required
        // order: prepare, both workers, then apply. Exact equality means that thread timing has no
        // influence on the result.
        for (int pass = 0; pass < 2; ++pass) {
            scene.reset(sceneConstruct(sceneAllocate()));
            twoBoxes({0.5f, 0.25f, 0.25f});
            if (pass == 0) {
                ASSERT_TRUE(kind == GEN_BOOLEAN_ADD   ? genBooleanAdd(scene.get(), false)
                            : kind == GEN_BOOLEAN_SUB ? genBooleanSub(scene.get(), false)
                                                      : genBooleanSplit(scene.get(), false));
            } else {
                GenBooleanHandoff handoff;
                ASSERT_TRUE(genBooleanPrepare(scene.get(), kind, false, handoff));
                genBooleanRunWorker(handoff.workers[0]);
                genBooleanRunWorker(handoff.workers[1]);
                genBooleanApply(scene.get(), handoff);
            }
            // Looping to worldCount also covers the third object that a split appends.
            for (int32_t i = 0; i < scene->worldCount; ++i)
                runs[pass].push_back(rbGeometry(world(i)));
        }
        EXPECT_EQ(runs[0], runs[1]);
    }
}

// Two runs on fresh scenes must agree bit for bit, so the result may not depend on addresses or
// leftover memory. The uneven offset has no expected volume; only repeatability matters.
TEST_F(RzBoolean, TheSameCommandTwiceGivesTheSameBytes)
{
    std::vector<std::vector<float>> runs[2];
    for (auto& run : runs) {
        scene.reset(sceneConstruct(sceneAllocate()));
        twoBoxes({0.3f, 0.2f, 0.1f});
        ASSERT_TRUE(genBooleanAdd(scene.get(), false));
        for (int32_t i = 0; i < scene->worldCount; ++i)
            run.push_back(rbGeometry(world(i)));
    }
    EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(RzBoolean, CleanupDropsDegenerateFacesAndKeepsParts)
{
    // A box of one part comes back closed with its part number in every tag.
    MeshObject* m = box("m");
    // Every face is given part number 1 in origin0, and the cleanup is expected to keep it there
    // and copy it into tag.
    for (int32_t f = 0; f < m->faceCount; ++f)
        m->faces[f].origin0 = 1;
    // The result is a separate mesh. The input stays with the caller, which is why both are
    // deleted.
    MeshObject* cleaned = genBooleanCleanup(m);
    ASSERT_NE(cleaned, nullptr);
    EXPECT_NEAR(rbWorldVolume(cleaned), 1.0, 1e-5);
    for (int32_t f = 0; f < cleaned->faceCount; ++f) {
        EXPECT_EQ(cleaned->faces[f].origin0, 1);
        EXPECT_EQ(cleaned->faces[f].tag, 1);
    }
    meshDelete(cleaned);

    MeshObject* sliver = new MeshObject;
    meshAllocArrays(sliver, 4, 2);
    sliver->vertices[0].position = {0, 0, 0};
    sliver->vertices[1].position = {1, 0, 0};
    sliver->vertices[2].position = {0, 1, 0};
    sliver->vertices[3].position = {2, 0, 0};  // collinear with 0 and 1
    // Face 0 has an area of 0.5. Face 1 uses three points on the x axis and has none, so exactly
    // one face should survive.
    faceSetVertexIndices(sliver->faces[0], 0, 2, 1);
    faceSetVertexIndices(sliver->faces[1], 0, 1, 3);
    // The indices were written directly into the faces, so the links between faces and vertices
    // must be rebuilt before the mesh is used.
    meshRelinkFaceVertices(sliver);
    MeshObject* kept = genRemoveDegenerateFaces(sliver);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->faceCount, 1);
    meshDelete(kept);
    meshDelete(sliver);
    meshDelete(m);
}

} // namespace
