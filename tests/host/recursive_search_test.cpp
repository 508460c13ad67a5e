#include "host/recursive_search.h"

#include <gtest/gtest.h>

#include <string>

#include "host/builtin_constant_rows.h"
#include "host/builtin_table.h"
#include "host/main_program.h"
#include "host/runtime_code.h"
#include "script/script_program.h"
#include "script/script_records.h"

namespace {

// A game the search plays through five script functions. path[d] is the move played at depth d;
// leaf[] holds the leaves' values (for side 0) by the moves that lead to them, branching `width`
// moves per node up to `plies`. The functions count their calls into globals.
const std::string GAME =
    "int leaf[9] = {3, 12, 8, 2, 4, 6, 14, 5, 2};\n"
    "int path[100];\n"
    "int width;\n"
    "int plies;\n"
    "int evals;\n"
    "int movesAsked;\n"
    "int bestLog;\n"
    "int rootBest;\n"
    "int deepest;\n"
    "int ev()\n{\nevals++;\nif (ALPHABETA_DEPTH > deepest) deepest = ALPHABETA_DEPTH;\n"
    "if (plies == 1) return leaf[path[0]];\nreturn leaf[path[0]*width+path[1]];\n}\n"
    "int mv()\n{\nmovesAsked++;\nif (ALPHABETA_DEPTH >= plies) return 0;\nreturn width;\n}\n"
    "int play()\n{\npath[ALPHABETA_DEPTH] = ALPHABETA_NUMBER;\nreturn 0;\n}\n"
    "int best()\n{\nbestLog = bestLog*10+ALPHABETA_NUMBER+1;\nif (ALPHABETA_DEPTH == 0) rootBest = ALPHABETA_NUMBER;\n"
    "return 0;\n}\n"
    "int none()\n{\nreturn 42;\n}\n"
    "int REC_LIMIT;\nint bodyRuns;\nint depthSum;\n"
    "int stopAt()\n{\nif (REC_DEPTH > REC_LIMIT) return 1;\nreturn 0;\n}\n"
    "int body()\n{\nbodyRuns++;\ndepthSum = depthSum*10+REC_DEPTH;\nreturn 0;\n}\n"
    "void OPEN()\n{\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";

const char* const ROLES[ALPHABETA_ROLES] = {"ev", "mv", "play", "best", "none"};

class RecursiveSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        mainProgramText = GAME;
        ASSERT_TRUE(compileMainProgram(1)) << (mainProgramErrors.empty() ? "" : mainProgramErrors[0]);
        program = mainProgram;
    }
    void TearDown() override
    {
        dropMainProgram();
        mainProgramText.clear();
        clearAlphaBetaBindings();
        registerRecursivePair(nullptr, nullptr, nullptr);
    }

    ScriptVariable& global(const char* name)
    {
        for (int32_t i = 0; i < program->globalCount; ++i) {
            if (std::string(program->globals[i].name) == name) {
                return program->globals[i];
            }
        }
        ADD_FAILURE() << name;
        return program->globals[0];
    }
    int32_t& value(const char* name) { return global(name).intValue; }

    int32_t search(int32_t colour, int32_t maxDepth)
    {
        return runAlphaBetaSearch(program, maxDepth, 0, colour, -ALPHABETA_WINDOW, ALPHABETA_WINDOW);
    }

    ScriptProgram* program = nullptr;
};

}  // namespace

TEST_F(RecursiveSearch, OnePlyPicksTheFirstOfEqualBestMovesForEitherSide)
{
    ASSERT_EQ(registerAlphaBeta(program, ROLES), 0);
    global("leaf").intData[0] = 5;
    global("leaf").intData[1] = 7;
    global("leaf").intData[2] = 7;
    value("width") = 3;
    value("plies") = 1;
    struct Case {
        int32_t colour;
        int32_t result;
        int32_t bestLog;  // reported moves, one digit (move + 1) each
    };
    for (const Case c : {Case{0, 7, 12}, Case{1, -5, 1}}) {
        value("bestLog") = 0;
        value("evals") = 0;
        EXPECT_EQ(search(c.colour, 1), c.result) << c.colour;
        EXPECT_EQ(value("bestLog"), c.bestLog) << c.colour;
        EXPECT_EQ(value("evals"), 3);
    }
}

TEST_F(RecursiveSearch, TwoPliesPruneAndFindTheMinimaxMove)
{
    registerAlphaBeta(program, ROLES);
    value("width") = 3;
    value("plies") = 2;
    value("rootBest") = -1;
    // max over the root moves of the min over the replies: min(3,12,8) = 3 beats 2 and 2.
    EXPECT_EQ(search(0, 2), 3);
    EXPECT_EQ(value("rootBest"), 0);
    EXPECT_EQ(value("evals"), 7);  // the second root move is cut off after its first reply
}

TEST_F(RecursiveSearch, LeafRootsAndMovelessNodes)
{
    registerAlphaBeta(program, ROLES);
    value("width") = 3;
    value("plies") = 1;
    // Depth limit 0: the root is a leaf, valued for the side to move; nothing else runs.
    global("path").intData[0] = 1;
    EXPECT_EQ(search(0, 0), 12);
    EXPECT_EQ(search(1, 0), -12);
    EXPECT_EQ(value("movesAsked"), 0);
    EXPECT_EQ(value("bestLog"), 0);
    // No moves above the depth limit: the no-move value comes back unchanged.
    value("plies") = 0;
    EXPECT_EQ(search(0, 3), 42);
    EXPECT_EQ(search(1, 3), 42);
    EXPECT_EQ(value("evals"), 2);
}

TEST_F(RecursiveSearch, DepthIsBoundedWhateverTheScriptAsks)
{
    registerAlphaBeta(program, ROLES);
    value("width") = 1;
    value("plies") = 1000000;
    // path[] is read at depths 0 and 1 only; the leaf is forced at the depth bound.
    for (int32_t maxDepth : {-1, 1000}) {
        value("evals") = 0;
        value("deepest") = 0;
        search(0, maxDepth);
        EXPECT_EQ(value("evals"), 1) << maxDepth;
        EXPECT_EQ(value("deepest"), ALPHABETA_DEPTH_LIMIT) << maxDepth;
    }
}

TEST_F(RecursiveSearch, MissingNamesBindTheVoidFunctionAndANewProgramForgetsTheBindings)
{
    const char* const names[ALPHABETA_ROLES] = {"ev", "nothing", nullptr, "best", "none"};
    registerAlphaBeta(program, names);
    EXPECT_TRUE(alphaBetaBound());
    value("plies") = 1;
    // moves() is fn_void: no moves, so the no-move value.
    EXPECT_EQ(search(0, 2), 42);

    mainProgramText = GAME;
    ASSERT_TRUE(compileMainProgram(1));
    program = mainProgram;
    EXPECT_FALSE(alphaBetaBound());
    EXPECT_EQ(search(0, 0), 0);
    EXPECT_EQ(value("evals"), 0);
}

TEST_F(RecursiveSearch, RecursiveLoopRunsTheBodyUntilTheTestSaysStop)
{
    value("REC_LIMIT") = 3;
    ASSERT_EQ(registerRecursivePair(program, "stopAt", "body"), 0);
    runRecursiveLoop(program, 0);
    EXPECT_EQ(value("bodyRuns"), 4);
    EXPECT_EQ(value("depthSum"), 123);  // 0, 1, 2, 3

    // A name that names nothing registers nothing: the loop then runs nothing at all.
    value("bodyRuns") = 0;
    EXPECT_EQ(registerRecursivePair(program, "noSuchTest", "body"), -1);
    EXPECT_EQ(registerRecursivePair(program, "stopAt", nullptr), -1);
    runRecursiveLoop(program, 0);
    EXPECT_EQ(value("bodyRuns"), 0);

    // A removed test function stops the loop.
    ASSERT_EQ(registerRecursivePair(program, "stopAt", "body"), 0);
    program->functionIndex[programFunctionIndex(program, "stopAt")] = nullptr;
    runRecursiveLoop(program, 0);
    EXPECT_EQ(value("bodyRuns"), 0);
}
