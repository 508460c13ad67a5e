// The fracture cut, the fracture commands and their workers: volumes kept, placement, refusals, the
// same pieces for any worker count.

#include "../rz_fixture.h"
#include "../rz_mesh_fixture.h"

#include "mesh/mesh_bounds.h"
#include "mesh/topology/coplanar_simplify.h"
#include "reduvizuz/fracture/driver.h"
#include "reduvizuz/fracture/split.h"
#include "reduvizuz/fracture/workers.h"
#include "reduvizuz/shared_ops.h"
#include "script/run/run_stop.h"

#include <cmath>
#include <thread>
#include <vector>

namespace {

// Volume of a piece as placed: positions are relative to its position, which a translation leaves
// the signed volume of a closed mesh unchanged by.
double volume(const MeshObject* o) { return rzSignedVolume(o); }

// Adds up signed volumes, so a piece turned inside out takes away from the sum instead of adding
// to it. A match with the whole therefore tests the winding as well as the size.
double worldVolume(const SceneContext* s)
{
    double sum = 0;
    for (int32_t i = 0; i < s->worldCount; ++i)
        sum += volume(s->worldObjects[i]);
    return sum;
}

// Makes a cube centred on its own origin, of kind 2 because the commands refuse kind 0. The name
// is there so that the tests can see it passed on to the pieces. The caller owns the mesh until it
// is put into the world table.
MeshObject* exteriorCube(float side)
{
    MeshObject* o = new MeshObject;
    meshBuildCube(o, side, side, side);
    o->renderFlags0 = 2;
    std::snprintf(o->name, MESH_NAME_SIZE, "ROCK");
    return o;
}

// Bounds of the halves in the caller's space (position + local vertex).
void placedBounds(const std::vector<MeshObject*>& parts, Vec3& lo, Vec3& hi)
{
    // The bounds start inverted, so the first vertex sets both. Without any vertex they stay
    // inverted and no range check on them can pass.
    lo = Vec3{1e9f, 1e9f, 1e9f};
    hi = Vec3{-1e9f, -1e9f, -1e9f};
    for (const MeshObject* o : parts)
        for (int32_t i = 0; i < o->vertexCount; ++i) {
            const Vec3 p{o->vertices[i].position.x + o->position.x, o->vertices[i].position.y + o->position.y,
                         o->vertices[i].position.z + o->position.z};
            lo = Vec3{std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = Vec3{std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
}

// Keeps the fracture settings, which are globals, from leaking between tests: they are saved when
// a test starts and put back before the base class tears the scene down.
class RzFracture : public RzTest {
protected:
    void SetUp() override
    {
        RzTest::SetUp();
        savedThreads = fractureThreadCount;
        savedLevels = fractureLevels;
        // A fixed count makes the runs independent of the machine. At -1 the count would be worked
        // out from the number of processors.
        fractureThreadCount = 2;
    }
    void TearDown() override
    {
        fractureThreadCount = savedThreads;
        fractureLevels = savedLevels;
        fractureProcessorCount = savedCount;
        RzTest::TearDown();
    }
    // The one world object, selected, selection mode off.
    void placeSolid(MeshObject* solid)
    {
        scene->worldObjects[0] = solid;
        scene->worldCount = 1;
        scene->selectedObject = 0;
        selectionMode = 0;
    }
    // Empties the scene between the rows of one test. The selection marks are a global array
    // outside the scene, so they are zeroed separately; marks left by one row would otherwise
    // count as a selection in the next.
    void clearWorld()
    {
        sceneClear(scene.get());
        sceneFreeObjects(scene.get(), 0);
        std::memset(selectionMarks, 0, sizeof selectionMarks);
    }
    int32_t savedThreads = -1, savedLevels = 3;
    // Read when the fixture object is built, which is before SetUp, so it holds the real function
    // even if the test body then replaces it.
    int32_t (*savedCount)() = fractureProcessorCount;
};

} // namespace

TEST_F(RzFracture, SplitKeepsTheVolumeAndThePlace)
{
    MeshObject* cube = exteriorCube(2.0f);
    // Off the origin on purpose: with side 2 the cube covers x from 2 to 4 and y from -1 to 1, and
    // the halves have to cover the same range once their own positions are added.
    cube->position = Vec3{3.0f, 0.0f, -1.0f};
    const double whole = volume(cube);
    for (int32_t down : {0, 1}) {
        SCOPED_TRACE(down);
        fractureDownShift.store(down);
        // The face picked here is the anchor of the cut. Pick and split must get the same four
        // numbers, but the order differs: the 1.0 comes last here and straight after the anchor in
        // the split.
        const int32_t k = genPickFractureFace(cube, 67.0f, 25.0f, 45.0f, 1.0f);
        MeshObject *a = nullptr, *b = nullptr;
        genFractureSplitPiece(cube, k, 1.0f, 67.0f, 25.0f, 45.0f, &a, &b);
        // Global state, so it is set back before the assertions, which could leave the test early.
        fractureDownShift.store(0);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_NEAR(volume(a) + volume(b), whole, 1e-3 * std::fabs(whole));
        // The product is positive only when both volumes have the same sign, so this checks that
        // each half is wound like the source without fixing which sign that is.
        EXPECT_GT(volume(a) * whole, 0.0);
        EXPECT_GT(volume(b) * whole, 0.0);
        Vec3 lo, hi;
        placedBounds({a, b}, lo, hi);
        // With the shift on, the halves move up by a fifth of the height: 0.2 * 2 = 0.4, so y runs
        // from -0.6 to 1.4 instead of from -1 to 1.
        const float rise = down == 1 ? 0.2f * 2.0f : 0.0f;
        EXPECT_NEAR(lo.x, 2.0f, 1e-4f);
        EXPECT_NEAR(hi.x, 4.0f, 1e-4f);
        EXPECT_NEAR(lo.y, -1.0f + rise, 1e-4f);
        EXPECT_NEAR(hi.y, 1.0f + rise, 1e-4f);
        // Each half is centred on its vertex mean.
        for (const MeshObject* h : {a, b}) {
            Vec3 sum{0, 0, 0};
            for (int32_t i = 0; i < h->vertexCount; ++i)
                sum = Vec3{sum.x + h->vertices[i].position.x, sum.y + h->vertices[i].position.y,
                           sum.z + h->vertices[i].position.z};
            EXPECT_NEAR(sum.x / float(h->vertexCount), 0.0f, 1e-4f);
        }
        meshDelete(a);
        meshDelete(b);
    }
    // An anchor outside the piece: the piece goes on whole. A piece without faces: nothing.
    MeshObject *a = nullptr, *b = nullptr;
    // Valid anchors are 0 to faceCount - 1, so faceCount is the first one outside. The result is
    // deleted here and the cube again at the end, so the whole piece has to come back as a
    // separate mesh.
    genFractureSplitPiece(cube, cube->faceCount, 1.0f, 0, 0, 0, &a, &b);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->faceCount, cube->faceCount);
    EXPECT_EQ(b, nullptr);
    meshDelete(a);
    // Cleared so that the check for null below can't be misled by the pointer just deleted.
    a = nullptr;
    MeshObject empty;
    genFractureSplitPiece(&empty, 0, 1.0f, 0, 0, 0, &a, &b);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
    meshDelete(cube);
}

// A round piece: the cap is the cross-section, not a fan of slivers, and the halves keep the volume.
TEST_F(RzFracture, SplitOfASphereKeepsTheVolume)
{
    MeshObject* sphere = new MeshObject;
    meshBuildSphere(sphere, 1.0f, 16);
    const double whole = volume(sphere);
    for (float a : {67.0f, 25.0f, 14.0f}) {
        SCOPED_TRACE(a);
        const int32_t k = genPickFractureFace(sphere, a, 25.0f, 45.0f, 1.0f);
        MeshObject *h1 = nullptr, *h2 = nullptr;
        genFractureSplitPiece(sphere, k, 1.0f, a, 25.0f, 45.0f, &h1, &h2);
        ASSERT_NE(h1, nullptr);
        ASSERT_NE(h2, nullptr);
        EXPECT_NEAR(volume(h1) + volume(h2), whole, 1e-3 * std::fabs(whole));
        EXPECT_GT(volume(h1) * whole, 0.0);
        EXPECT_GT(volume(h2) * whole, 0.0);
        // Limits the faces the cap may add: both halves together may have at most twice as many as
        // the uncut sphere.
        EXPECT_LE(h1->faceCount + h2->faceCount, 2 * sphere->faceCount);
        meshDelete(h1);
        meshDelete(h2);
    }
    meshDelete(sphere);
}

// A round solid down several levels: every level's cut caps meet the halves, so the pieces fill the sphere.
TEST_F(RzFracture, BrokenSphereKeepsTheVolume)
{
    for (const char* line : {"BROKEN 1", "BROKEN 2", "BROKEN 4"}) {
        SCOPED_TRACE(line);
        MeshObject* sphere = new MeshObject;
        meshBuildSphere(sphere, 1.0f, 16);
        sphere->renderFlags0 = 1;
        placeSolid(sphere);
        // Measured before the command runs, because the pieces replace the source object in the
        // table.
        const double whole = volume(sphere);
        ASSERT_TRUE(run(line));
        EXPECT_GT(scene->worldCount, 2);
        EXPECT_NEAR(worldVolume(scene.get()), whole, 1e-3 * std::fabs(whole));
        for (int32_t i = 0; i < scene->worldCount; ++i)
            EXPECT_GT(volume(scene->worldObjects[i]) * whole, 0.0) << i;
        clearWorld();
    }
}

TEST_F(RzFracture, BrokenLevelsGivePiecesInPlace)
{
    struct Row {
        const char* line;
        // Level n makes n + 1 rounds of cuts, each at most doubling the pieces: level 3 gives up
        // to 2^4 = 16. The least is one more than the rounds before could give (8 + 1 = 9), which
        // proves that the last round cut something. Level -1 makes no cut and leaves one piece.
        int32_t most, least;
    } rows[] = {{"BROKEN -1", 1, 1}, {"BROKEN 0", 2, 2}, {"BROKEN 1", 4, 3}, {"BROKEN 3", 16, 9}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        scene->worldObjects[0] = exteriorCube(2.0f);
        scene->worldObjects[0]->position = Vec3{0.0f, 5.0f, 0.0f};
        scene->worldCount = 1;
        const double whole = volume(scene->worldObjects[0]);
        scene->selectedObject = 0;
        selectionMode = 0;
        EXPECT_TRUE(run(row.line));
        EXPECT_EQ(selectionMode, 1);
        EXPECT_LE(scene->worldCount, row.most);
        EXPECT_GE(scene->worldCount, row.least);
        EXPECT_NEAR(worldVolume(scene.get()), whole, 1e-3 * std::fabs(whole));
        for (int32_t i = 0; i < scene->worldCount; ++i) {
            EXPECT_STREQ(scene->worldObjects[i]->name, "ROCK");
            EXPECT_EQ(scene->worldObjects[i]->renderFlags0, 2);
            EXPECT_EQ(selectionMarks[i], 1);
            // The cube reaches 1 to each side of y = 5, so the centre of a piece can't be further
            // away than that.
            EXPECT_NEAR(scene->worldObjects[i]->position.y, 5.0f, 1.0f);
        }
        sceneClear(scene.get());
        sceneFreeObjects(scene.get(), 0);
        std::memset(selectionMarks, 0, sizeof selectionMarks);
    }
}

TEST_F(RzFracture, RefusalsAndTheSelectionWalk)
{
    MeshObject* empty = addWorld();  // kind 0
    scene->selectedObject = 0;
    EXPECT_FALSE(run("BROKEN 2"));
    // The level is stored even though the command is refused for an object of kind 0.
    EXPECT_EQ(fractureLevels, 2);
    EXPECT_EQ(scene->worldObjects[0], empty);
    EXPECT_FALSE(run("BROKE 0 1"));
    // Slot 7 is past the end of a table with one object.
    EXPECT_FALSE(run("BROKE 7 1"));
    EXPECT_FALSE(run("BROKEPATCH -1 0 1"));
    // -1 stands for no patch source, and a refused command must leave it so.
    EXPECT_EQ(fracturePatchSource, -1);
    run("BROKEN 12");
    EXPECT_EQ(fractureLevels, FRACTURE_MAX_LEVEL);
    // The added object has kind 2, so it is the addressing of the added table that gets refused
    // here, not the kind.
    addedSelectionMode = 1;
    addAdded()->renderFlags0 = 2;
    EXPECT_FALSE(run("BROKEN 0"));
    addedSelectionMode = 0;

    // Objects 1 and 2 selected, 2 the last: 1 is broken, 2 moves into its slot and is broken next.
    scene->worldObjects[1] = exteriorCube(1.0f);
    scene->worldObjects[2] = exteriorCube(1.0f);
    scene->worldCount = 3;
    selectionMode = 1;
    selectionMarks[1] = selectionMarks[2] = 1;
    EXPECT_TRUE(run("BROKEN 0"));
    // One untouched object and two halves from each broken one. The new pieces are marked too, yet
    // the walk doesn't break them again; otherwise there would be more than five.
    EXPECT_EQ(scene->worldCount, 1 + 2 + 2);
    EXPECT_EQ(scene->worldObjects[0], empty);
    EXPECT_EQ(selectionMarks[0], 0);
    for (int32_t i = 1; i < scene->worldCount; ++i)
        EXPECT_EQ(selectionMarks[i], 1);
}

TEST_F(RzFracture, PatchPlacesPiecesOnDistinctFaces)
{
    scene->worldObjects[0] = exteriorCube(1.0f);
    MeshObject* target = new MeshObject;
    meshBuildCube(target, 4.0f, 4.0f, 4.0f);
    target->position = Vec3{10.0f, 0.0f, 0.0f};
    scene->worldObjects[1] = target;
    scene->worldCount = 2;
    // After the source's removal the target sits in slot 0.
    EXPECT_TRUE(run("BROKEPATCH 0 0 3"));
    EXPECT_EQ(fracturePatchSource, -1);
    // The target plus at least 9 pieces, the same least count as for BROKEN 3.
    ASSERT_GE(scene->worldCount, 1 + 9);
    EXPECT_EQ(scene->worldObjects[0], target);
    std::vector<Vec3> places;
    for (int32_t i = 1; i < scene->worldCount; ++i) {
        const Vec3 p = scene->worldObjects[i]->position;
        // The greatest distance along an axis from the target's centre is 2 everywhere on the
        // surface of a cube of side 4, and less inside. For example (12, 0.7, 0) gives max(2, 0.7,
        // 0) = 2.
        EXPECT_NEAR(std::max({std::fabs(p.x - 10.0f), std::fabs(p.y), std::fabs(p.z)}), 2.0f, 1e-4f);  // on the target
        for (const Vec3& q : places)
            EXPECT_GT(std::fabs(p.x - q.x) + std::fabs(p.y - q.y) + std::fabs(p.z - q.z), 1e-4f);
        places.push_back(p);
    }
}

// Runs the same cut with different worker counts and compares the results with that of the first
// count, 0. The pieces must also come in the same table order, so it must not depend on which
// worker finishes first.
TEST_F(RzFracture, SamePiecesForAnyWorkerCount)
{
    struct Row {
        const char* line;
        bool sphere;
    } rows[] = {{"BROKEN 4", false}, {"BROKEN 5", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        std::vector<std::vector<float>> results;
        for (int32_t workers : {0, 1, 2, 8}) {
            SCOPED_TRACE(workers);
            fractureThreadCount = workers;
            MeshObject* solid = new MeshObject;
            if (row.sphere) {
                meshBuildSphere(solid, 1.0f, 16);
            } else {
                meshBuildCube(solid, 2.0f, 2.0f, 2.0f);
                solid->rotation = Vec3{10.0f, 20.0f, 30.0f};
            }
            solid->renderFlags0 = 1;
            placeSolid(solid);
            const double whole = volume(solid);
            ASSERT_TRUE(run(row.line));
            EXPECT_GT(scene->worldCount, 8);
            EXPECT_NEAR(worldVolume(scene.get()), whole, 1e-3 * std::fabs(whole));
            std::vector<float> bytes;
            for (int32_t i = 0; i < scene->worldCount; ++i) {
                const MeshObject* o = scene->worldObjects[i];
                // The face count is stored along with the position, so pieces with equal vertices
                // but a different number of faces still differ.
                bytes.insert(bytes.end(), {o->position.x, o->position.y, o->position.z, float(o->faceCount)});
                for (int32_t v = 0; v < o->vertexCount; ++v)
                    bytes.insert(bytes.end(), {o->vertices[v].position.x, o->vertices[v].position.y, o->vertices[v].position.z});
            }
            results.push_back(bytes);
            clearWorld();
        }
        for (size_t k = 1; k < results.size(); ++k)
            EXPECT_TRUE(results[k] == results[0]) << k;
    }
    // The first run's count: 200 processors give 128 workers.
    fractureProcessorCount = [] { return 200; };
    // -1 marks the count as not yet set, so the call asks the replaced processor function.
    // TearDown puts both back.
    fractureThreadCount = -1;
    genFractureSetThreadCount();
    EXPECT_EQ(fractureThreadCount, FRACTURE_MAX_WORKERS);
}

TEST_F(RzFracture, StopRequestKeepsTheLastFinishedLevel)
{
    scene->worldObjects[0] = exteriorCube(2.0f);
    scene->worldCount = 1;
    scene->selectedObject = 0;
    const double whole = volume(scene->worldObjects[0]);
    // The request is set before the command starts, so no level gets finished and the last
    // finished state is the uncut object. The command still reports the line as handled.
    scriptRequestStop(STOP_FOR_WAIT);
    const bool handled = run("BROKEN 8");
    // The request is global and has to be cleared, or it would also stop commands in later tests.
    scriptClearStop(STOP_FOR_WAIT);
    EXPECT_TRUE(handled);
    EXPECT_EQ(scene->worldCount, 1);  // no cut once the request is set: the object comes back whole
    EXPECT_NEAR(worldVolume(scene.get()), whole, 1e-3 * std::fabs(whole));
}

// Runs the two simplifiers at the same time, on meshes of different sizes, and expects what they
// give one after the other. Working memory shared between the calls could make the results differ.
TEST(RzFractureServices, SimplifyRepeatedOnTwoThreadsMatchesOneAfterTheOther)
{
    auto make = [](int32_t n) {
        MeshObject* m = new MeshObject;
        meshBuildSphere(m, 1.0f, n);
        return m;
    };
    auto bytesOf = [](const MeshObject* m) {
        std::vector<float> b;
        for (int32_t i = 0; i < m->vertexCount; ++i)
            b.insert(b.end(), {m->vertices[i].position.x, m->vertices[i].position.y, m->vertices[i].position.z});
        // Vertex indices are stored as floats, which hold whole numbers exactly up to 2^24, far
        // more than these spheres have.
        for (int32_t f = 0; f < m->faceCount; ++f)
            b.insert(b.end(), {float(m->faces[f].v0), float(m->faces[f].v1), float(m->faces[f].v2)});
        return b;
    };
    MeshObject *a = make(12), *b = make(16);
    MeshObject* sa = meshSimplifyRepeated(a);
    MeshObject* sb = meshSimplifyRepeatedKeepParts(b);
    // The expected values are copied out, so the first results can be deleted before the threads
    // start. The sources a and b must come through unchanged, because the threads simplify them
    // again.
    const std::vector<float> wantA = bytesOf(sa), wantB = bytesOf(sb);
    meshDelete(sa);
    meshDelete(sb);
    MeshObject *ta = nullptr, *tb = nullptr;
    std::thread one([&] { ta = meshSimplifyRepeated(a); });
    std::thread two([&] { tb = meshSimplifyRepeatedKeepParts(b); });
    // Both threads write their result through a reference to a local variable, so ta and tb may be
    // read only after the joins.
    one.join();
    two.join();
    EXPECT_TRUE(bytesOf(ta) == wantA);
    EXPECT_TRUE(bytesOf(tb) == wantB);
    for (MeshObject* m : {a, b, ta, tb})
        meshDelete(m);
}
