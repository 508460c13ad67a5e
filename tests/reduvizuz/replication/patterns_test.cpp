// Replication patterns (GRID, FRACTAL, POPULATED, SHAPED), removing the focused object from its table,
// and replacing selected face regions by copies of the replicate shape.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "../rz_fixture.h"
#include "../rz_mesh_fixture.h"
#include "foundation/maths/table_random.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "player/window/view_camera.h"
#include "reduvizuz/delete_selected.h"
#include "reduvizuz/replication/patterns.h"
#include "reduvizuz/replication/replicate_regions.h"
#include "scene/bones/bone_tree.h"
#include "script/run/run_stop.h"

namespace {

// Snapshot of the pattern settings, which are globals that the tests overwrite. save() and
// restore() must list them in the same order, since the values are matched by index alone.
struct PatternParams {
    int32_t values[10];
    static PatternParams save()
    {
        return {{genPatternSourceIndex, genFractalDepth, genFractalChildren, genFractalSpread, genFractalSkip,
                 genPopulatedSpacing, genPopulatedSide, genPopulatedFill, genPopulatedSkip, 0}};
    }
    void restore() const
    {
        genPatternSourceIndex = values[0], genFractalDepth = values[1], genFractalChildren = values[2];
        genFractalSpread = values[3], genFractalSkip = values[4], genPopulatedSpacing = values[5];
        genPopulatedSide = values[6], genPopulatedFill = values[7], genPopulatedSkip = values[8];
    }
};

// Gives each test freshly initialised object banks and a random table at position 0, so the values
// drawn do not depend on which tests ran before. The settings are restored and bank slot 0 is
// emptied at the end.
class RzPatterns : public RzTest {
protected:
    void SetUp() override
    {
        RzTest::SetUp();
        saved = PatternParams::save();
        genBanksInit();
        tableRandomSetPosition(0);
    }
    void TearDown() override
    {
        saved.restore();
        // Tests that need a special source put their own mesh in slot 0. It is deleted here and
        // the slot nulled, so no stale pointer is left in the bank for later tests.
        meshDelete(objectBank[0]);
        objectBank[0] = nullptr;
        // Cleared here as well as in the test, so that a test that ends early cannot leave the
        // request pending for the next one.
        scriptClearStop(STOP_FOR_WAIT);
        RzTest::TearDown();
    }
    // The world objects from index from on, as (position, rotation) rows.
    std::vector<std::vector<float>> placements(int32_t from = 0) const
    {
        std::vector<std::vector<float>> rows;
        for (int32_t i = from; i < scene->worldCount; ++i) {
            const MeshObject* o = scene->worldObjects[i];
            // The seventh value is the object's radius, read as row[6] by the fractal test. Rows
            // are plain floats, so two runs can be compared for exact equality with ==.
            rows.push_back({o->position.x, o->position.y, o->position.z, o->rotation.x, o->rotation.y, o->rotation.z,
                            meshGetRadius(o)});
        }
        return rows;
    }
    PatternParams saved{};
};

// The first three vertices of a triangle of radius 1 (bank slot 0).
MeshObject* unitTriangle()
{
    // Each vertex lies at distance 1 from the local origin, so path spacing can be counted in
    // whole units. The third vertex is the local Z axis, which lets a test read a copy's
    // orientation straight from its vertices.
    return rzMeshOf({{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}}, {0, 1, 2});
}

TEST_F(RzPatterns, GridPlacesAroundTheFocusedObject)
{
    MeshObject* anchor = addWorld("anchor");
    anchor->position = {5, 6, 7};
    scene->selectedObject = 0;
    genPatternSourceIndex = GEN_REPLICATE_SLOT;  // the 2 x 2 x 2 box
    objectBank[GEN_REPLICATE_SLOT]->renderFlags0 = 3;
    scene->genCurrentLayer = 9;
    viewCamera.zoom = 500;
    // The result is the number of world objects afterwards, not the number placed: the anchor plus
    // one copy gives 2. A count argument a places 2a + 1 copies along its axis, so 0 means a
    // single copy on the anchor.
    EXPECT_EQ(genPatternGrid(scene.get(), 0, 0, 0, 0, false), 2);
    const MeshObject* one = scene->worldObjects[1];
    EXPECT_STREQ(one->name, "GRID");
    EXPECT_FLOAT_EQ(one->position.x, 5);
    EXPECT_FLOAT_EQ(one->position.y, 6);
    EXPECT_FLOAT_EQ(one->position.z, 7);
    EXPECT_EQ(one->sceneId, 9);
    EXPECT_EQ(one->renderFlags0, 0);  // a bank copy's kind is cleared
    EXPECT_EQ(viewCamera.zoom, 10.0f);
    // Placing moves the focus to a new copy. That is why selectedObject is set back to 0 before
    // the later grids, which would otherwise be laid out around the last copy instead of the
    // anchor.
    EXPECT_EQ(scene->selectedObject, 1);
    EXPECT_EQ(scene->selectedObject2, 0);
    EXPECT_NE(objectBank[GEN_REPLICATE_SLOT]->vertexCount, 0);  // the bank keeps its object

    // a = 1, spacing 50: three in a row along X, 2 x 150 / 100 apart; kind 666 is kept.
    objectBank[GEN_REPLICATE_SLOT]->renderFlags0 = 666;
    scene->selectedObject = 0;
    EXPECT_EQ(genPatternGrid(scene.get(), 1, 0, 0, 50, false), 5);
    for (int32_t i = 0; i < 3; ++i) {
        // The row is centred on the anchor: with a step of 3 the copies stand at x = 2, 5 and 8.
        EXPECT_FLOAT_EQ(scene->worldObjects[2 + i]->position.x, 5.0f + 3.0f * float(i - 1));
        EXPECT_FLOAT_EQ(scene->worldObjects[2 + i]->position.y, 6.0f);
        EXPECT_EQ(scene->worldObjects[2 + i]->renderFlags0, 666);
    }
    objectBank[GEN_REPLICATE_SLOT]->renderFlags0 = 0;

    // Left Shift clears the copies' face attributes.
    objectBank[GEN_REPLICATE_SLOT]->faces[0].texture = 7;
    scene->selectedObject = 0;
    genPatternGrid(scene.get(), 0, 0, 0, 0, true);
    // Five objects were in the world before this call, so the new copy is at index 5. The bank's
    // face is reset afterwards, because the bank object serves as the source for every copy.
    EXPECT_EQ(scene->worldObjects[5]->faces[0].texture, 0);
    objectBank[GEN_REPLICATE_SLOT]->faces[0].texture = 0;
}

TEST_F(RzPatterns, SourceFromTheSelectionLeavesAndTheNextObjectPlaces)
{
    for (int32_t i = 0; i < 3; ++i)
        addWorld("OBJ")->position = {float(10 * i), 0, 0};
    MeshObject* next = scene->worldObjects[2];
    scene->selectedObject = 1;
    // Source -1 takes the focused object itself as the shape and removes it from the world. Three
    // objects become two, the last one moves from slot 2 to slot 1, and the single copy brings the
    // count back to 3.
    genPatternSourceIndex = -1;
    EXPECT_EQ(genPatternGrid(scene.get(), 0, 0, 0, 0, false), 3);
    // Object 1 is gone; the object moved into its slot is selected and gives the placement point.
    EXPECT_EQ(scene->worldObjects[1], next);
    // The copy stands at x = 20, the position of the object that moved into the freed slot, not at
    // x = 10 where the source stood.
    EXPECT_FLOAT_EQ(scene->worldObjects[2]->position.x, 20.0f);
    EXPECT_STREQ(scene->worldObjects[2]->name, "GRID");
    // The copy carries the mesh of the removed object, so that mesh must outlive its removal from
    // the table until the copies are made.
    EXPECT_EQ(scene->worldObjects[2]->vertexCount, 24);
}

TEST_F(RzPatterns, EmptySlotOrFlatSourcePlacesNothing)
{
    genPatternSourceIndex = 0;  // empty
    EXPECT_EQ(genPatternGrid(scene.get(), 1, 1, 1, 0, false), 0);
    // All three vertices coincide at the origin, so the radius is 0 and there is no size from
    // which to derive a spacing. The world starts empty, so a result of 0 means that nothing was
    // placed.
    objectBank[0] = rzMeshOf({{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}, {0, 1, 2});
    EXPECT_EQ(genPatternFractal(scene.get(), false, false), 0);
    EXPECT_EQ(genPatternPopulated(scene.get(), false), 0);
    genPatternSourceIndex = 9;  // no such slot
    EXPECT_EQ(genPatternGrid(scene.get(), 0, 0, 0, 0, false), 0);
}

TEST_F(RzPatterns, FractalSizesAndRepeats)
{
    genPatternSourceIndex = GEN_REPLICATE_SLOT;
    const float r0 = meshGetRadius(objectBank[GEN_REPLICATE_SLOT]);
    // Each run from the origin (no focused object) and a given table position.
    auto run = [&](int32_t position) {
        // Each run leaves the focus on something it placed, so it is cleared here; otherwise the
        // next tree would grow around that object and its rows could not be compared with an
        // earlier run's.
        scene->selectedObject = -1;
        tableRandomSetPosition(position);
        const int32_t from = scene->worldCount;
        genPatternFractal(scene.get(), false, false);
        return placements(from);
    };
    genFractalDepth = 1;
    const auto root = run(0);
    ASSERT_EQ(root.size(), 1u);
    EXPECT_NEAR(root[0][6], r0, 1e-5);
    EXPECT_EQ(root[0][0], 0.0f);
    EXPECT_STREQ(scene->worldObjects[0]->name, "FRACTAL");
    // Every node draws 3 + 2 x children values, even one at the last level whose children are not
    // made. A lone root with 10 children configured therefore moves the table on by 23.
    EXPECT_EQ(tableRandomPosition(), 3 + 2 * 10);

    genFractalDepth = 2;
    const auto first = run(100);
    ASSERT_EQ(first.size(), 11u);
    // Children: radius 0.66 x r0 at 1.66 x r0 from the root.
    for (size_t i = 1; i < first.size(); ++i) {
        // A child's distance of 1.66 x r0 is the sum of both radii, r0 + 0.66 x r0, so the
        // bounding spheres of root and child just touch.
        EXPECT_NEAR(first[i][6], 0.66f * r0, 1e-4);
        EXPECT_NEAR(std::sqrt(first[i][0] * first[i][0] + first[i][1] * first[i][1] + first[i][2] * first[i][2]),
                    1.66f * r0, 1e-4);
    }
    EXPECT_EQ(run(100), first);
    genFractalSkip = 5;
    const auto skipped = run(100);
    EXPECT_NE(skipped, first);
    genFractalSkip = 0;
    // Skip is added to the table position before the first draw: starting at 100 with skip 5 gives
    // the same tree as starting at 105 with skip 0.
    EXPECT_EQ(run(105), skipped);
    // From a focused object: the tree grows around its position.
    MeshObject* anchor = scene->worldObjects[0];
    anchor->position = {3, 4, 5};
    scene->selectedObject = 0;
    tableRandomSetPosition(100);
    genPatternFractal(scene.get(), false, false);
    // The last run added 11 objects, so the root is at worldCount - 11 and its first child at
    // worldCount - 10. Starting from table position 100 again repeats the offsets in first, here
    // shifted by the anchor's position.
    EXPECT_FLOAT_EQ(scene->worldObjects[scene->worldCount - 11]->position.x, 3.0f);
    EXPECT_FLOAT_EQ(scene->worldObjects[scene->worldCount - 10]->position.x, first[1][0] + 3.0f);
}

TEST_F(RzPatterns, FractalChildrenClampAndTableRoom)
{
    genPatternSourceIndex = GEN_REPLICATE_SLOT;
    genFractalDepth = 2;
    genFractalChildren = 200;
    scene->selectedObject = -1;
    // 200 children are clamped to 128, which with the root makes 129 objects. The run with exactly
    // 128 must match it in both placements and table position, so the clamp has to come before the
    // draws and not only before the placing.
    EXPECT_EQ(genPatternFractal(scene.get(), true, false), 129);
    const int32_t after200 = tableRandomPosition();
    const auto wide200 = placements();
    tableRandomSetPosition(0);
    genFractalChildren = 128;
    scene->selectedObject = -1;
    EXPECT_EQ(genPatternFractal(scene.get(), true, false), 258);
    EXPECT_EQ(tableRandomPosition(), after200);
    // The second tree's rows begin at index 129, behind the first one's, and must equal them
    // exactly.
    EXPECT_EQ(placements(129), wide200);
    // 259 values for each of 129 nodes is 33411, still below 65536, so the position has not
    // wrapped yet.
    EXPECT_EQ(after200, (3 + 2 * 128) * 129);
    // Wide: children at (1 + 2 x 0.66) x r0.
    const float r0 = meshGetRadius(objectBank[GEN_REPLICATE_SLOT]);
    EXPECT_NEAR(std::sqrt(wide200[1][0] * wide200[1][0] + wide200[1][1] * wide200[1][1] + wide200[1][2] * wide200[1][2]),
                2.32f * r0, 1e-4);
}

TEST_F(RzPatterns, FractalOfTwoMillionNodesFillsTheTable)
{
    genPatternSourceIndex = GEN_REPLICATE_SLOT;
    // Four levels of 128 children make 1 + 128 + 16384 + 2097152 = 2113665 nodes, far more than
    // the table has slots. The run must stop placing at GEN_OBJECT_SLOTS yet leave the random
    // table where the complete tree would have left it.
    genFractalDepth = 4;
    genFractalChildren = 128;
    addWorld("first");
    tableRandomSetPosition(77);
    auto peakKb = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return int64_t(usage.ru_maxrss);
    };
    // ru_maxrss is a high-water mark for the whole process, in kilobytes on Linux, so it never
    // falls and the difference shows only growth beyond any earlier peak. AddressSanitizer adds
    // memory of its own to each allocation, so the limit is not checked in such builds.
    const int64_t before = peakKb();
    EXPECT_EQ(genPatternFractal(scene.get(), false, false), GEN_OBJECT_SLOTS);
#if !defined(__SANITIZE_ADDRESS__)
    // The peak grows by the copies themselves and at most 64 MB besides (the whole tree would take
    // far more).
    const int64_t copies = int64_t(GEN_OBJECT_SLOTS - 1) *
                           int64_t(sizeof(MeshObject) + 24 * sizeof(MeshVertex) + 12 * sizeof(MeshFace)) / 1024;
    // One slot is already taken by "first", hence GEN_OBJECT_SLOTS - 1 copies of 24 vertices and
    // 12 faces each. The shift turns 64 MB into kilobytes, the unit of both sides.
    EXPECT_LT(peakKb() - before, copies + (int64_t(64) << 10));
#else
    (void)before;
#endif
    const uint64_t nodes = 1 + 128 + 128 * 128 + 128ull * 128 * 128;
    // Nodes that found no free slot still count as having drawn their 259 values. The position
    // wraps at 65536, which here gives 17104.
    EXPECT_EQ(uint64_t(tableRandomPosition()), (77 + nodes * (3 + 2 * 128)) % 65536);
    // The count is wanted only modulo 65536, the period of the table position: 2113665 leaves
    // 16513. No levels give 0 nodes, no children leave just the root at any depth, and two
    // children over ten levels give 2^10 - 1 = 1023.
    EXPECT_EQ(genFractalNodeCountMod(128, 4), nodes % 65536);
    EXPECT_EQ(genFractalNodeCountMod(3, 0), 0u);
    EXPECT_EQ(genFractalNodeCountMod(0, 7), 1u);
    EXPECT_EQ(genFractalNodeCountMod(2, 10), 1023u);
    EXPECT_STREQ(scene->worldObjects[GEN_OBJECT_SLOTS - 1]->name, "FRACTAL");
}

// POPULATED as the command describes it, computed here from the table's values.
struct PopulatedCopy {
    Vec3 position, rotation;
    float scale;
};
// Independent model of the command that the placed copies are checked against. It must draw from
// the table in exactly the same order as the command, because one draw more or less shifts every
// later value.
std::vector<PopulatedCopy> populatedModel(int32_t start, int32_t n, int32_t spacing, int32_t fill, int32_t skip, float r,
                                          const Vec3& P)
{
    // Not wrapped here: for n = 4 the shuffle alone makes 64 passes over 2016 pairs, or 129024
    // draws, so tableRandomAt is called with positions well beyond 65536.
    uint32_t at = uint32_t(start + skip);
    const int32_t N = n * n * n;
    std::vector<int32_t> cells;
    for (int32_t i = 0; i < N; ++i)
        cells.push_back(i);
    // The shuffle makes N full passes over all pairs x < y. Each pair costs one draw whether or
    // not it is swapped, so the number of draws depends on N alone.
    for (int32_t pass = 0; pass < N; ++pass)
        for (int32_t x = 0; x < N; ++x)
            for (int32_t y = x + 1; y < N; ++y)
                if (tableRandomAt(int32_t(at++)) % 1000 > 500)
                    std::swap(cells[size_t(x)], cells[size_t(y)]);
    std::vector<PopulatedCopy> out;
    // The division rounds down: 64 cells at 10 percent give 6 copies. They take the first cells of
    // the shuffled list, so no cell is used twice.
    for (int32_t m = 0; m < N * fill / 100; ++m) {
        const int32_t c = cells[size_t(m)];
        const float step = float(spacing + 100) * r * 0.01f, half = float(n) * 0.5f;
        PopulatedCopy copy;
        // The cell number is split into x, y and z digits in base n: for n = 4, cell 27 is (3, 2,
        // 1). Half of n is then taken off, so cells run from -2 to 1 steps around P, not evenly
        // about it.
        copy.position = {P.x + (float(c % n) - half) * step, P.y + (float(c / n % n) - half) * step,
                         P.z + (float(c / (n * n)) - half) * step};
        // Scales run from 1 to 1.495 in steps of 0.005. The scale is drawn before the three
        // angles.
        copy.scale = 1.0f + float(tableRandomAt(int32_t(at++)) % 100) * 0.005f;
        // The angles are drawn in separate initialisers and then in a braced list, both of which
        // C++ evaluates left to right. As plain function arguments the order of the increments
        // would not be fixed.
        const float ax = float(tableRandomAt(int32_t(at++)) % 360), ay = float(tableRandomAt(int32_t(at++)) % 360);
        copy.rotation = {ax, ay, float(tableRandomAt(int32_t(at++)) % 360)};
        out.push_back(copy);
    }
    return out;
}

std::string populatedListing(const std::vector<PopulatedCopy>& copies)
{
    std::string text;
    char line[256];
    for (size_t i = 0; i < copies.size(); ++i) {
        const PopulatedCopy& c = copies[i];
        // The text is compared character for character with a stored listing, so the wording and
        // the %g format, with its six significant digits, must stay as they are.
        std::snprintf(line, sizeof line, "placed %zu position %g %g %g rotation %g %g %g scale %g\n", i, c.position.x,
                      c.position.y, c.position.z, c.rotation.x, c.rotation.y, c.rotation.z, c.scale);
        text += line;
    }
    return text;
}

TEST_F(RzPatterns, PopulatedFollowsTheShuffleModel)
{
    genPatternSourceIndex = GEN_REPLICATE_SLOT;
    const float r = meshGetRadius(objectBank[GEN_REPLICATE_SLOT]);
    genPopulatedSide = 4;
    genPopulatedSpacing = 66;
    genPopulatedFill = 10;
    genPopulatedSkip = 3;
    tableRandomSetPosition(40);
    // The arguments repeat the settings made above: table position 40, side 4, spacing 66, fill 10
    // and skip 3. Changing one without the other breaks the comparison.
    const auto model = populatedModel(40, 4, 66, 10, 3, r, {0, 0, 0});
    ASSERT_EQ(genPatternPopulated(scene.get(), false), 6);
    for (size_t i = 0; i < model.size(); ++i) {
        const MeshObject* o = scene->worldObjects[i];
        EXPECT_STREQ(o->name, "POPULATED");
        EXPECT_FLOAT_EQ(o->position.x, model[i].position.x);
        EXPECT_FLOAT_EQ(o->position.y, model[i].position.y);
        EXPECT_FLOAT_EQ(o->position.z, model[i].position.z);
        EXPECT_FLOAT_EQ(o->rotation.x, model[i].rotation.x);
        EXPECT_FLOAT_EQ(o->rotation.z, model[i].rotation.z);
        EXPECT_NEAR(meshGetRadius(o), r * model[i].scale, 1e-5);
    }
    // rzrun's listing of "populated 4 66 10 0" on a centred 2-unit box is the model's.
    const float boxRadius = std::sqrt(3.0f);
    std::ifstream golden(YUB_TEST_DATA "/reduvizuz/populated.golden");
    std::stringstream text;
    // If the file cannot be opened the text stays empty and the comparison below fails, so a
    // missing listing is not passed over.
    text << golden.rdbuf();
    EXPECT_EQ(text.str(), populatedListing(populatedModel(0, 4, 66, 10, 0, boxRadius, {0, 0, 0})));
}

TEST_F(RzPatterns, PopulatedSideEightAndItsLimits)
{
    genPatternSourceIndex = GEN_REPLICATE_SLOT;
    EXPECT_EQ(genPatternPopulated(scene.get(), false), 51);  // 512 x 10 / 100
    // 512 passes over 130816 pairs are 66977792 draws, exactly 1022 times round the table. What
    // remains is four draws for each of the 51 copies, so the position ends at 204.
    EXPECT_EQ(uint32_t(tableRandomPosition()), uint32_t((512ull * 512 * 511 / 2 + 51 * 4) % 65536));
    genPopulatedSide = 17;
    const int32_t at = tableRandomPosition();
    // A side of 17 is refused outright: the world still holds 51 objects, the table has not moved,
    // and the setting is neither clamped nor reset. A side of 0 places nothing either.
    EXPECT_EQ(genPatternPopulated(scene.get(), false), 51);
    EXPECT_EQ(tableRandomPosition(), at);
    EXPECT_EQ(genPopulatedSide, 17);  // kept
    genPopulatedSide = 0;
    EXPECT_EQ(genPatternPopulated(scene.get(), false), 51);
    // A stop request during the shuffle: nothing is taken or placed.
    genPopulatedSide = 3;
    genPatternSourceIndex = -1;
    scene->selectedObject = 0;
    scriptRequestStop(STOP_FOR_WAIT);
    // A completed run would have removed the focused source and placed 27 x 10 / 100 = 2 copies,
    // giving 52. Staying at 51 shows that the source is taken only after the shuffle has finished.
    EXPECT_EQ(genPatternPopulated(scene.get(), false), 51);
    scriptClearStop(STOP_FOR_WAIT);
}

TEST_F(RzPatterns, ShapedSpacesCopiesAlongThePath)
{
    objectBank[0] = unitTriangle();
    genPatternSourceIndex = 0;
    genShapeAppend({1, 2, 3});
    genShapeAppend({11, 2, 3});
    // The path is 10 long and copies stand one radius apart at spacing 0, so ten fit, from x = 1
    // to x = 10. The end point at x = 11 gets none.
    EXPECT_EQ(genPatternShaped(scene.get(), 0, 0, false), 10);
    for (int32_t k = 0; k < 10; ++k) {
        EXPECT_NEAR(scene->worldObjects[k]->position.x, 1.0f + float(k), 1e-5);
        EXPECT_FLOAT_EQ(scene->worldObjects[k]->position.z, 3.0f);
        EXPECT_STREQ(scene->worldObjects[k]->name, "SHAPED");
    }
    // Type 2 turns the local Z axis towards the side vector (D.z, 0, -D.x) = (0, 0, -10).
    EXPECT_EQ(genPatternShaped(scene.get(), 2, 0, false), 20);
    // The turn is written into the copy's vertices, so the triangle's third vertex shows directly
    // where local Z now points.
    const Vec3 z = scene->worldObjects[10]->vertices[2].position;  // local (0, 0, 1)
    EXPECT_NEAR(z.z, -1.0f, 1e-5);
    // Spacing 100 halves the count; one point or a spacing of -100 places nothing.
    EXPECT_EQ(genPatternShaped(scene.get(), 0, 100, false), 25);
    // The step is radius x (100 + spacing) / 100. Spacing 100 gives steps of 2 and five more
    // copies, while -100 gives a step of 0, which would never advance along the path.
    EXPECT_EQ(genPatternShaped(scene.get(), 0, -100, false), 25);
    genShapeClear();
    genShapeAppend({0, 0, 0});
    EXPECT_EQ(genPatternShaped(scene.get(), 0, 0, false), 25);
    float start = -1;
    EXPECT_EQ(genShapeSegmentAt(0.0f, start), -1);
    genShapeAppend({0, 3, 0});
    genShapeAppend({4, 3, 0});
    // Takes a distance along the path, returns the index of the segment there and sets start to
    // the distance at which that segment begins. The segments are 3 and 4 long, so 4 falls in
    // segment 1, which starts at 3. The full length, 7, already counts as past the end.
    EXPECT_EQ(genShapeSegmentAt(4.0f, start), 1);
    EXPECT_FLOAT_EQ(start, 3.0f);
    EXPECT_EQ(genShapeSegmentAt(7.0f, start), -1);
}

// ---- removing the focused object ----

class RzDeleteSelected : public RzTest {};

TEST_F(RzDeleteSelected, WorldObjectLeavesWithItsEntries)
{
    for (int32_t i = 0; i < 5; ++i)
        addWorld("OBJ")->position = {float(10 * i), 0, 0};
    // Object 4 gets a bone tree and nodes so that the test can follow them. Removing object 3
    // moves the last object into its slot, and everything stored by index for that object has to
    // move with it.
    BoneTree* tree = new BoneTree;
    boneTreeInit(tree);
    scene->worldBoneTrees[4] = scene->savedBoneTrees[4] = tree;
    scene->worldNodes[4] = new BoneNode*[SCENE_NODES_PER_OBJECT]();
    scene->worldNodeCount[4] = 3;
    BoneNode** nodes = scene->worldNodes[4];
    BoneTree* removedTree = new BoneTree;
    boneTreeInit(removedTree);
    scene->worldBoneTrees[3] = scene->savedBoneTrees[3] = removedTree;
    MeshObject* last = scene->worldObjects[4];
    // Links: one owned by 3 goes, one of 1 pointing at 4 follows it to 3.
    scene->objectLinkCount = 2;
    scene->objectLinks[0] = ObjectLink{};
    scene->objectLinks[0].kind = 1, scene->objectLinks[0].owner = 3;
    scene->objectLinks[1] = ObjectLink{};
    scene->objectLinks[1].kind = 1, scene->objectLinks[1].owner = 1, scene->objectLinks[1].count = 1;
    scene->objectLinks[1].targets[0] = 4;
    scene->selectedObject = 3;
    scene->selectedObject2 = 4;
    // Cleared so that the flag checked on the moved object can only have been set by the removal.
    clearChanged();

    genDeleteSelectedWorld(scene.get());
    EXPECT_EQ(scene->worldCount, 4);
    EXPECT_EQ(scene->worldObjects[3], last);
    EXPECT_EQ(scene->worldObjects[4], nullptr);
    EXPECT_EQ(scene->worldBoneTrees[3], tree);
    EXPECT_EQ(scene->worldNodes[3], nodes);
    EXPECT_EQ(scene->worldNodeCount[3], 3);
    EXPECT_EQ(scene->worldBoneTrees[4], nullptr);
    EXPECT_EQ(scene->worldNodes[4], nullptr);
    // The vacated slot is left with null pointers and marked as locked, not with the values of the
    // object that moved out.
    EXPECT_EQ(scene->worldObjectLocked[4], 1);
    EXPECT_EQ(scene->selectedObject, 3);
    EXPECT_EQ(scene->selectedObject2, 3);  // clamped
    EXPECT_EQ(last->changed, 1);
    ASSERT_EQ(scene->objectLinkCount, 1);
    EXPECT_EQ(scene->objectLinks[0].owner, 1);
    EXPECT_EQ(scene->objectLinks[0].targets[0], 3);

    // An invalid focus removes nothing but still clamps.
    scene->selectedObject = 9;
    genDeleteSelectedWorld(scene.get());
    EXPECT_EQ(scene->worldCount, 4);
    EXPECT_EQ(scene->selectedObject, 3);
}

TEST_F(RzDeleteSelected, AddedObjectsNamesAndModes)
{
    addedSelectionMode = 1;
    addAdded("only");
    scene->selectedObject = 0;
    genDeleteSelectedAdded(scene.get());
    EXPECT_EQ(scene->addedCount, 0);
    // Selection of added objects is switched off once the last of them is gone; with others left,
    // as in the second half, it stays on.
    EXPECT_EQ(addedSelectionMode, 0);
    EXPECT_EQ(scene->addedObjects[0], nullptr);

    addedSelectionMode = 1;
    char name[16];
    for (int32_t i = 0; i < 5; ++i) {
        std::snprintf(name, sizeof name, "NAVADD%d", i);
        addAdded(name)->position = {float(i), 0, 0};
    }
    scene->selectedObject = 2;
    genDeleteSelectedAdded(scene.get());
    ASSERT_EQ(scene->addedCount, 4);
    // Added objects close the gap by shifting down, unlike world objects, where the last one fills
    // the hole. NAVADD3 moves to index 2, and the object added as NAVADD4 moves to index 3 and now
    // reads TRASH.
    EXPECT_STREQ(scene->addedObjects[3]->name, "TRASH");
    EXPECT_STREQ(scene->addedObjects[0]->name, "NAVADD0");
    EXPECT_STREQ(scene->addedObjects[2]->name, "NAVADD3");
    EXPECT_EQ(addedSelectionMode, 1);
    // Nearest other object to x = 2 is object 1 (the first of the two at distance 1).
    EXPECT_EQ(scene->selectedObject, 1);
}

TEST_F(RzDeleteSelected, ClonesKeepShowingTheirSources)
{
    addedSelectionMode = 1;
    MeshObject* removed = addAdded("removed");
    // The offset marks this mesh, so that a copy of it can later be told from the otherwise equal
    // box of source.
    for (int32_t i = 0; i < removed->vertexCount; ++i)
        removed->vertices[i].position.x += 100.0f;
    MeshObject* cloneOfLater = addAdded("cloneOfLater");
    MeshObject* cloneOfRemoved = addAdded("cloneOfRemoved");
    MeshObject* source = addAdded("source");
    // Leaves this clone without a mesh of its own, so any vertices it has after the removal must
    // have been copied from its source.
    meshFree(cloneOfRemoved);
    cloneOfLater->cloneSource = 3;
    cloneOfRemoved->cloneSource = 0;
    scene->selectedObject = 0;
    genDeleteSelectedAdded(scene.get());
    ASSERT_EQ(scene->addedCount, 3);
    EXPECT_EQ(scene->addedObjects[0], cloneOfLater);
    EXPECT_EQ(scene->addedObjects[2], source);
    // cloneSource is an index into the added objects, so it has to follow the shift: 3 becomes 2.
    // A clone of the removed object has nothing left to refer to, so it receives a copy of the
    // mesh and -1.
    EXPECT_EQ(cloneOfLater->cloneSource, 2);
    EXPECT_EQ(cloneOfRemoved->cloneSource, -1);
    ASSERT_EQ(cloneOfRemoved->vertexCount, 24);
    EXPECT_FLOAT_EQ(cloneOfRemoved->vertices[0].position.x, source->vertices[0].position.x + 100.0f);
}

// ---- replication onto face regions ----

// Three open tubes of 8 sides, v running 0 .. 1 from base to top, and a ground quad after them. Tube k
// stands at base[k] along axis[k].
struct Tubes {
    Vec3 base[3] = {{0, 0, 0}, {5, 1, 0}, {-5, 0, 2}};
    // The axes have unit length, so height is the true length of a tube and a dot product with an
    // axis gives the distance along it.
    Vec3 axis[3] = {{0, 1, 0}, {0.6f, 0.8f, 0}, {0, 0, 1}};
    float height = 3.0f;
};

// Builds the tubes with their faces marked as selected and the ground quad unmarked. With
// flatMiddle, tube 1 gets v = 0.5 at both ends, so its texture coordinates no longer tell the base
// from the top.
MeshObject* tubeObject(const Tubes& t, bool flatMiddle = false)
{
    std::vector<RzCorner> corners;
    std::vector<int32_t> faces;
    std::vector<int16_t> marks;
    for (int32_t k = 0; k < 3; ++k) {
        const Vec3 a = t.axis[k];
        // Two directions across the axis.
        Vec3 e1 = std::fabs(a.x) < 0.9f ? Vec3{0, -a.z, a.y} : Vec3{-a.y, a.x, 0};
        // Crossing the axis with X gives a perpendicular vector but shrinks to nothing as the axis
        // nears X, hence the other choice from 0.9 on. For the axis (0.6, 0.8, 0) it has length
        // 0.8, so it must be normalised before e2 is built from it.
        vec3Normalize(e1);
        const Vec3 e2{a.y * e1.z - a.z * e1.y, a.z * e1.x - a.x * e1.z, a.x * e1.y - a.y * e1.x};
        const int32_t first = int32_t(corners.size());
        for (int32_t ring = 0; ring < 2; ++ring)
            for (int32_t i = 0; i < 8; ++i) {
                // 0.785398 is an eighth of a full turn in radians, and the tube's radius is 0.5.
                const float angle = float(i) * 0.785398f, c = 0.5f * std::cos(angle), s = 0.5f * std::sin(angle);
                const float h = ring * t.height;
                corners.push_back({t.base[k].x + c * e1.x + s * e2.x + h * a.x, t.base[k].y + c * e1.y + s * e2.y + h * a.y,
                                   t.base[k].z + c * e1.z + s * e2.z + h * a.z, float(i) / 8.0f,
                                   flatMiddle && k == 1 ? 0.5f : float(ring)});
            }
        for (int32_t i = 0; i < 8; ++i) {
            // The last side joins back to corner 0 of the same ring. Corners i and j are on the
            // base ring and the same numbers plus 8 on the top ring, giving two triangles per
            // side.
            const int32_t j = (i + 1) % 8;
            for (int32_t f : {first + i, first + j, first + 8 + j, first + i, first + 8 + j, first + 8 + i})
                faces.push_back(f);
            marks.push_back(1);
            marks.push_back(1);
        }
    }
    const int32_t g = int32_t(corners.size());
    // The quad shares no corner with the tubes and stays unselected, so the object always has
    // something left over. With every face selected, replication would leave the object as it is.
    corners.insert(corners.end(), {{-9, -1, -9, 0, 0}, {9, -1, -9, 1, 0}, {9, -1, 9, 1, 1}, {-9, -1, 9, 0, 1}});
    for (int32_t f : {g, g + 2, g + 1, g, g + 3, g + 2})
        faces.push_back(f);
    marks.push_back(0);
    marks.push_back(0);
    MeshObject* m = rzMeshOf(corners, faces, marks);
    for (int32_t i = 0; i < m->vertexCount; ++i) {
        // Each tube has 16 vertices, so 0 to 47 belong to tubes 0 to 2 and 48 to 51 to the ground.
        // Each group gets its own weights and bone index, so a copy can be traced to the region it
        // replaced.
        const int32_t k = std::min(i / 16, 3);
        m->vertices[i].colour = {1.0f - 0.1f * float(k), 0.1f * float(k), 0, 0};
        m->vertices[i].blendIndices[0] = int16_t(k + 1);
    }
    return m;
}

// Flattens positions, face indices and selection marks into one list for exact comparison before
// and after a call. Face tags are not included, so a test that cares about them checks them
// separately.
std::vector<float> geometry(const MeshObject* m)
{
    std::vector<float> out;
    for (int32_t i = 0; i < m->vertexCount; ++i)
        out.insert(out.end(), {m->vertices[i].position.x, m->vertices[i].position.y, m->vertices[i].position.z});
    for (int32_t f = 0; f < m->faceCount; ++f)
        out.insert(out.end(), {float(m->faces[f].v0), float(m->faces[f].v1), float(m->faces[f].v2), float(m->faces[f].mark)});
    return out;
}

class RzReplicateRegions : public RzTest {
protected:
    void SetUp() override
    {
        RzTest::SetUp();
        shape = new MeshObject;
        meshBuildCube(shape, 2.0f, 2.0f, 2.0f);
    }
    void TearDown() override
    {
        // The shape remains the test's own: replication copies from it and does not take it over,
        // so it is deleted here.
        meshDelete(shape);
        RzTest::TearDown();
    }
    MeshObject* shape = nullptr;
};

TEST_F(RzReplicateRegions, PlainBoxesStandOnTheBottomRims)
{
    const Tubes t;
    MeshObject* o = tubeObject(t);
    // The shape's own weights give way to the regions'.
    for (int32_t i = 0; i < shape->vertexCount; ++i) {
        shape->vertices[i].colour = {0.25f, 0.25f, 0.5f, 0};
        // Bone index 9 occurs in none of the regions, which use 1 to 3, so a value carried over
        // from the shape would be noticed.
        shape->vertices[i].blendIndices[0] = 9;
    }
    genReplicateOnRegions(o, shape, true);
    // The 48 tube vertices and 48 tube faces are gone. What is left is the ground quad's 4
    // vertices and 2 faces, followed by 24 vertices and 12 faces for each tube, in tube order.
    ASSERT_EQ(o->vertexCount, 4 + 3 * 24);
    ASSERT_EQ(o->faceCount, 2 + 3 * 12);
    EXPECT_EQ(o->changed, 1);
    // The ground quad stays first, unselected.
    EXPECT_FLOAT_EQ(o->vertices[0].position.x, -9.0f);
    EXPECT_EQ(o->faces[0].mark, 0);
    EXPECT_EQ(o->faces[1].mark, 0);
    for (int32_t k = 0; k < 3; ++k) {
        for (int32_t i = 0; i < 24; ++i) {
            const MeshVertex& v = o->vertices[4 + 24 * k + i];
            const Vec3& local = shape->vertices[i].position;
            const Vec3 d{v.position.x - t.base[k].x, v.position.y - t.base[k].y, v.position.z - t.base[k].z};
            // Standing on the rim's centre, the box's Y along the tube.
            EXPECT_NEAR(d.x * t.axis[k].x + d.y * t.axis[k].y + d.z * t.axis[k].z, local.y, 1e-4);
            // Height along the axis and distance from the rim's centre must both match the local
            // vertex. Together they fix position, tilt and size but leave the turn about the axis
            // open.
            EXPECT_NEAR(d.x * d.x + d.y * d.y + d.z * d.z, local.x * local.x + local.y * local.y + local.z * local.z, 1e-3);
            EXPECT_EQ(v.aux, 1);
            EXPECT_EQ(v.mark, 0);
            // The region's bone weights.
            EXPECT_FLOAT_EQ(v.colour.x, 1.0f - 0.1f * float(k));
            EXPECT_EQ(v.blendIndices[0], k + 1);
        }
        for (int32_t f = 0; f < 12; ++f) {
            EXPECT_EQ(o->faces[2 + 12 * k + f].mark, 1);
            EXPECT_EQ(o->faces[2 + 12 * k + f].tag, 0);
        }
    }
    meshDelete(o);
}

TEST_F(RzReplicateRegions, MissingRimStopsOnlyThePlainForm)
{
    const Tubes t;
    // Tube 1 has no bottom rim to be found. The plain form then leaves the whole object alone,
    // tubes 0 and 2 included, so the rims have to be checked before any face is replaced.
    MeshObject* o = tubeObject(t, true);
    o->faces[0].tag = 5;
    const auto before = geometry(o);
    genReplicateOnRegions(o, shape, true);
    EXPECT_EQ(geometry(o), before);
    EXPECT_EQ(o->faces[0].tag, 5);
    // The other form fits an oriented box to each region and needs no rim, so the same object is
    // accepted.
    genReplicateOnRegions(o, shape, false);
    ASSERT_EQ(o->faceCount, 2 + 3 * 12);
    // The oriented box of each tube sits at its middle.
    for (int32_t k = 0; k < 3; ++k) {
        Vec3 c{0, 0, 0};
        for (int32_t i = 0; i < 24; ++i) {
            const Vec3& p = o->vertices[4 + 24 * k + i].position;
            // Each of the box's eight corners appears three times among its 24 vertices, so their
            // average is the centre. For tube 1 that is (5.9, 2.2, 0), 1.5 along the axis from its
            // base.
            c = {c.x + p.x / 24, c.y + p.y / 24, c.z + p.z / 24};
        }
        const float h = t.height / 2;
        EXPECT_NEAR(c.x, t.base[k].x + h * t.axis[k].x, 1e-3);
        EXPECT_NEAR(c.y, t.base[k].y + h * t.axis[k].y, 1e-3);
        EXPECT_NEAR(c.z, t.base[k].z + h * t.axis[k].z, 1e-3);
    }
    meshDelete(o);
}

TEST_F(RzReplicateRegions, EverythingOrNothingSelectedChangesNothing)
{
    MeshObject* o = tubeObject(Tubes{});
    for (int32_t f = 0; f < o->faceCount; ++f)
        o->faces[f].mark = 1;
    // Taken after the marks are set, since the marks are part of the compared list.
    auto before = geometry(o);
    genReplicateOnRegions(o, shape, true);
    EXPECT_EQ(geometry(o), before);
    for (int32_t f = 0; f < o->faceCount; ++f)
        o->faces[f].mark = 0;
    before = geometry(o);
    genReplicateOnRegions(o, shape, false);
    EXPECT_EQ(geometry(o), before);
    genReplicateOnRegions(o, nullptr, false);
    EXPECT_EQ(geometry(o), before);
    meshDelete(o);
}

} // namespace
