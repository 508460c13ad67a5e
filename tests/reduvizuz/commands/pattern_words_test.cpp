/*
 * Sends impostor, fractal, grid and smoothing words through the command runner and checks what
 * they hand on or leave in the scene. The fixture swaps the grass and scatter hooks for recorders,
 * so the impostor cases compare parsed numbers without building geometry. Fractal and grid lines
 * place copies of the box in bank slot 2. Their parameters are globals that outlive a line, so the
 * fixture saves and restores them. The last test calls the smoothing passes directly on its own
 * cube.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "../rz_fixture.h"
#include "mesh/mesh_object.h"
#include "reduvizuz/commands/nurbs_words.h"
#include "reduvizuz/passes/subdivide.h"
#include "reduvizuz/reduvizuz_install.h"
#include "reduvizuz/replication/patterns.h"

namespace {

struct HookCall {
    MeshObject* source;
    std::vector<int32_t> values;
};
// Kept outside the fixture because the recording lambdas capture nothing and could not reach a
// member.
std::vector<HookCall> hookCalls;

class RzPatternWords : public RzTest {
protected:
    void SetUp() override
    {
        RzTest::SetUp();
        saved = modellingToolHooks;
        params = {genPatternSourceIndex, genFractalDepth, genFractalChildren, genFractalSpread, genFractalSkip};
        hookCalls.clear();
        modellingToolHooks.grass = [](SceneContext*, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f,
                                      int32_t g, int32_t h, int32_t noUnder) {
            hookCalls.push_back({nullptr, {a, b, c, d, e, f, g, h, noUnder}});
        };
        modellingToolHooks.scatter = [](SceneContext*, MeshObject* source, int32_t density, int32_t split,
                                        int32_t skip, int32_t under, int32_t mode) {
            hookCalls.push_back({source, {density, split, skip, under, mode}});
        };
        // Empties the slots first, so that slot 2 is the only one filled; lines that name slot 1
        // or 3 count on finding nothing there.
        for (MeshObject*& b : objectBank)
            b = nullptr;
        objectBank[2] = box("BANK");
    }
    void TearDown() override
    {
        genBanksFree();
        modellingToolHooks = saved;
        genPatternSourceIndex = params[0];
        genFractalDepth = params[1];
        genFractalChildren = params[2];
        genFractalSpread = params[3];
        genFractalSkip = params[4];
        RzTest::TearDown();
    }
    ModellingToolHooks saved{};
    std::array<int32_t, 5> params{};
};

using Values = std::vector<int32_t>;

TEST_F(RzPatternWords, ImpostorWordsFeedTheGrassAndScatterGenerators)
{
    // density w5, split depth w6, skip w7, then the no-under flag and the layout.
    const struct {
        // In the BANK lines the two numbers after the slot do not reach the hook: 10 and 20 are
        // absent from {30, 40, 50, 0, 0}. A word that is not a number, like the x below, arrives
        // as 0.
        const char* line;
        Values values;
    } bankCases[] = {
        {"IMPOSTORS BANK 2 10 20 30 40 50", {30, 40, 50, 0, 0}},
        {"IMPOSTORSNOUNDER BANK 2 10 20 30 40 50", {30, 40, 50, 1, 0}},
        {"VERTICALIMPOSTORS BANK 2 1 2 3 4 5", {3, 4, 5, 0, 1}},
        {"VERTICALIMPOSTORSNOUNDER BANK 2 1 2 3 4 5", {3, 4, 5, 1, 1}},
        {"VERTICALSINGLEIMPOSTORS BANK 2 1 2 3 x 5", {3, 0, 5, 0, 666}},
        {"VERTICALSINGLEIMPOSTORSNOUNDER BANK 2 1 2 3 4 5", {3, 4, 5, 1, 666}},
    };
    for (const auto& c : bankCases) {
        hookCalls.clear();
        EXPECT_TRUE(run(c.line)) << c.line;
        ASSERT_EQ(hookCalls.size(), 1u) << c.line;
        EXPECT_EQ(hookCalls[0].source, objectBank[2]) << c.line;
        EXPECT_EQ(hookCalls[0].values, c.values) << c.line;
    }

    hookCalls.clear();
    EXPECT_TRUE(run("IMPOSTORS 1 2 3 4 5 6 7 8"));
    // Missing words read as 0 just as x does, so three words still fill all eight numbers; the
    // ninth value is the no-under flag.
    EXPECT_TRUE(run("IMPOSTORSNOUNDER 1 x 3"));
    ASSERT_EQ(hookCalls.size(), 2u);
    EXPECT_EQ(hookCalls[0].values, (Values{1, 2, 3, 4, 5, 6, 7, 8, 0}));
    EXPECT_EQ(hookCalls[1].values, (Values{1, 0, 3, 0, 0, 0, 0, 0, 1}));

    // An empty or unknown bank slot does nothing; the vertical words without BANK go on unhandled.
    hookCalls.clear();
    // True only says that the line was taken; the empty list at the end shows that no hook ran.
    EXPECT_TRUE(run("IMPOSTORS BANK 1 1 2 3 4 5"));
    EXPECT_TRUE(run("IMPOSTORS BANK 9 1 2 3 4 5"));
    EXPECT_TRUE(run("IMPOSTORS BANK -1 1 2 3 4 5"));
    EXPECT_FALSE(run("VERTICALIMPOSTORS 1 2 3"));
    EXPECT_FALSE(run("VERTICALSINGLEIMPOSTORSNOUNDER 1 2 3"));
    EXPECT_TRUE(hookCalls.empty());
}

TEST_F(RzPatternWords, PatternWordsKeepTheirParametersBetweenLines)
{
    // FRACTAL depth 1 from bank slot 2: one copy; the next FRACTAL without words does the same.
    EXPECT_TRUE(run("FRACTAL 1 4 50 3 0 2"));
    EXPECT_EQ(genFractalDepth, 1);
    EXPECT_EQ(genFractalChildren, 4);
    EXPECT_EQ(genFractalSpread, 50);
    EXPECT_EQ(genFractalSkip, 3);
    EXPECT_EQ(genPatternSourceIndex, 2);
    EXPECT_EQ(scene->worldCount, 1);
    EXPECT_TRUE(run("FRACTAL"));
    // Unlike in the impostor words, x does not turn into 0 here: the kept value stays, so the
    // depth is still 1 and each of the three lines adds one copy.
    EXPECT_TRUE(run("FRACTAL x y z w"));
    EXPECT_EQ(genFractalDepth, 1);
    EXPECT_EQ(genFractalChildren, 4);
    EXPECT_EQ(scene->worldCount, 3);
    EXPECT_STREQ(scene->worldObjects[2]->name, "FRACTAL");

    // GRID reads a, b, c from words 2 to 4 and the spacing from word 6 (words 1 and 5 unread).
    EXPECT_TRUE(run("GRID 9 1 0 0 9 0 2"));
    // With a = 1 and b = c = 0 the line places three copies: 3 + 3 = 6. The bare GRID after it
    // takes zeros for a, b and c but still uses the kept slot 2.
    EXPECT_EQ(scene->worldCount, 6);
    EXPECT_TRUE(run("GRID"));  // 0 0 0: one copy at the placement point
    EXPECT_EQ(scene->worldCount, 7);
    // An empty bank slot places nothing.
    EXPECT_TRUE(run("GRID 0 1 1 1 0 0 3"));
    EXPECT_EQ(scene->worldCount, 7);
    // The slot number is stored even though nothing was placed from it.
    EXPECT_EQ(genPatternSourceIndex, 3);
}

TEST_F(RzPatternWords, NurbsKeepsThePassPlacementInSelectionModeAndTheObjectsInFocusMode)
{
    for (int32_t k = 0; k < 2; ++k) {
        MeshObject* o = addWorld();
        o->position = {5, 6, 7};
        o->rotation = {10, 20, 30};
        o->renderFlags0 = 3;
    }
    // The pass runs on a clone, so the scene object reaches the command untouched; the result
    // shows which placement the selection-mode run must leave.
    MeshObject* probe = meshClone(scene->worldObjects[0]);
    MeshObject* expected = genSubdivideNurbs(probe);
    ASSERT_NE(expected, nullptr);

    selectionMode = 1;
    selectionMarks[0] = 1;
    EXPECT_TRUE(run("NURBS"));
    MeshObject* a = scene->worldObjects[0];
    EXPECT_EQ(a->faceCount, 108);
    EXPECT_EQ(a->position.x, expected->position.x);
    EXPECT_EQ(a->rotation.y, expected->rotation.y);
    EXPECT_EQ(scene->worldObjects[1]->faceCount, 12);  // not selected

    selectionMode = 0;
    scene->selectedObject = 1;
    // If this mark counted, only one face would be split and the total would fall short of 12 * 4
    // = 48.
    scene->worldObjects[1]->faces[0].mark = 1;  // cleared first: the whole object is smoothed
    EXPECT_TRUE(run("NURBSLOW"));
    MeshObject* b = scene->worldObjects[1];
    EXPECT_EQ(b->faceCount, 48);
    EXPECT_EQ(b->position.x, 5.0f);
    EXPECT_EQ(b->rotation.z, 30.0f);
    EXPECT_EQ(b->renderFlags0, 3);
    for (int32_t f = 0; f < b->faceCount; ++f)
        ASSERT_EQ(b->faces[f].mark | b->faces[f].tag, 0);
    meshDelete(expected);
    meshDelete(probe);
}

TEST(RzNurbsSmooth, RefinesOnlyTheMarkedFacesWhenSomeAre)
{
    MeshObject* cube = new MeshObject;
    meshBuildCube(cube, 1.0f, 1.0f, 1.0f);
    cube->faces[0].mark = 1;
    cube->faces[1].mark = 2;
    MeshObject* r = genNurbsSmooth(cube);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->faceCount, 10 + 18);  // ten kept, two refined into nine each
    meshDelete(r);
    // With all twelve faces marked the whole cube is refined, four faces for each one. Using the
    // cube again also relies on the first pass having left it unchanged.
    for (int32_t f = 0; f < cube->faceCount; ++f)
        cube->faces[f].mark = 1;
    r = genNurbsLowSmooth(cube);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->faceCount, 48);
    meshDelete(r);
    meshDelete(cube);
}

} // namespace
