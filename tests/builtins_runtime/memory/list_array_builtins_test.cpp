#include "builtins/runtime/memory/list_array_builtins.h"

#include "../runtime_test_support.h"
#include "player/run/run_start.h"

#include <cmath>
#include <limits>
#include <list>
#include <random>
#include <vector>

namespace {

int32_t listCall(const char* declaration, std::initializer_list<int32_t> values) {
    BuiltinArgs args;
    int k = 0;
    for (int32_t v : values) args.i(k++, v);
    return callRuntimeInt(declaration, args);
}

const char* const ALLOC = "int allocateLinkedListArray(int list,int len)";
const char* const FREE = "int freeLinkedListArray(int list)";
const char* const ADD = "int addLinkedListArray(int list,int index,int val)";
const char* const GET = "int getLinkedListArray(int list,int index,int pos)";
const char* const GETPOS = "int getposLinkedListArray(int list,int index,int val)";
const char* const DEL = "int delLinkedListArray(int list,int index,int val)";
const char* const DELINDEX = "int delindexLinkedListArray(int list,int index,int pos)";
const char* const LENGTH = "int lengthLinkedListArray(int list,int index)";
const char* const CLEAR = "int clearLinkedListArray(int list,int index)";

class ListArrays : public RuntimeScript {
protected:
    void SetUp() override { scriptListArraysRelease(); }
    void TearDown() override {
        scriptListArraysRelease();
        RuntimeScript::TearDown();
    }
};

TEST_F(ListArrays, CallsInOrderGiveTheirResults) {
    struct Step {
        const char* declaration;
        std::initializer_list<int32_t> args;
        int32_t expected;
    };
    const Step steps[] = {
        {ALLOC, {0, 2}, 0},
        {ADD, {0, 1, 7}, 0},
        {ADD, {0, 1, 9}, 0},
        {LENGTH, {0, 1}, 2},
        {GET, {0, 1, 1}, 9},
        {GET, {0, 1, 5}, 9},
        // The cursor records the node's own position (1), so position 4 walks forward to 9.
        {GET, {0, 1, 4}, 9},
        {GET, {0, 1, -3}, 7},
        {GETPOS, {0, 1, 9}, 1},
        {GETPOS, {0, 1, 4}, -1},
        {GET, {0, 0, 0}, 0},       // empty list
        {GET, {0, 2, 0}, 0},       // index outside the list array
        {LENGTH, {0, 2}, 0},
        {GETPOS, {0, -1, 7}, -1},
        {ADD, {0, 2, 5}, 0},       // outside: nothing
        {ADD, {128, 0, 5}, 0},     // list number outside the table
        {GET, {128, 0, 0}, 0},
        {DEL, {0, 1, 7}, -1},
        {LENGTH, {0, 1}, 1},
        {GET, {0, 1, 0}, 9},
        {DEL, {0, 1, 42}, -1},     // no such value: still -1
        {ADD, {0, 1, 3}, 0},
        {DELINDEX, {0, 1, 5}, -1}, // list shorter than pos + 1: nothing
        {LENGTH, {0, 1}, 2},
        {DELINDEX, {0, 1, -4}, -1},// negative: the first node
        {GET, {0, 1, 0}, 3},
        {CLEAR, {0, 1}, 0},
        {LENGTH, {0, 1}, 0},
        {ALLOC, {0, 5}, 0},        // allocating again releases the lists held before
        {LENGTH, {0, 4}, 0},
        {ALLOC, {1, -3}, 0},       // negative len: no lists
        {LENGTH, {1, 0}, 0},
        {FREE, {0}, 0},
        {LENGTH, {0, 0}, 0},
        {FREE, {-1}, 0},
    };
    for (size_t i = 0; i < std::size(steps); ++i)
        EXPECT_EQ(listCall(steps[i].declaration, steps[i].args), steps[i].expected) << "step " << i;
}

// Lists live for one run: the run start releases every list array the last run left.
TEST_F(ListArrays, TheRunStartReleasesTheLastRunsLists) {
    ASSERT_EQ(listCall(ALLOC, {3, 2}), 0);
    ASSERT_EQ(listCall(ADD, {3, 1, 7}), 0);
    ASSERT_EQ(listCall(ALLOC, {127, 1}), 0);
    ASSERT_EQ(listCall(ADD, {127, 0, 9}), 0);
    ASSERT_EQ(listCall(LENGTH, {3, 1}), 1);
    runStart();
    EXPECT_EQ(listCall(LENGTH, {3, 1}), 0);
    EXPECT_EQ(listCall(LENGTH, {127, 0}), 0);
    EXPECT_EQ(listCall(ADD, {3, 1, 5}), 0);  // the list array itself is gone: nothing is added
    EXPECT_EQ(listCall(LENGTH, {3, 1}), 0);
}

TEST_F(ListArrays, RandomOperationsMatchAModelList) {
    std::mt19937 random(99);
    listCall(ALLOC, {3, 2});
    std::vector<int32_t> model;
    for (int step = 0; step < 10000; ++step) {
        const int32_t value = int32_t(random() % 16);
        const int32_t pos = int32_t(random() % 24) - 4;
        const int32_t clamped = model.empty() ? 0 : std::clamp<int32_t>(pos, 0, int32_t(model.size()) - 1);
        switch (random() % 6) {
        case 0:
        case 1:
            listCall(ADD, {3, 1, value});
            model.push_back(value);
            break;
        case 2: {
            listCall(DEL, {3, 1, value});
            auto it = std::find(model.begin(), model.end(), value);
            if (it != model.end()) model.erase(it);
            break;
        }
        case 3: {
            listCall(DELINDEX, {3, 1, pos});
            const int32_t at = pos < 0 ? 0 : pos;
            if (at < int32_t(model.size())) model.erase(model.begin() + at);
            break;
        }
        case 4: {
            auto it = std::find(model.begin(), model.end(), value);
            ASSERT_EQ(listCall(GETPOS, {3, 1, value}), it == model.end() ? -1 : int32_t(it - model.begin()));
            break;
        }
        default:
            ASSERT_EQ(listCall(GET, {3, 1, pos}), model.empty() ? 0 : model[size_t(clamped)]) << "step " << step;
        }
        ASSERT_EQ(listCall(LENGTH, {3, 1}), int32_t(model.size()));
    }
    EXPECT_EQ(listCall(LENGTH, {3, 0}), 0);
}

TEST_F(ListArrays, DumpsCopyOnlyWhenTheIntArrayHoldsTheList) {
    listCall(ALLOC, {5, 1});
    for (int32_t v : {4, 5, 6}) listCall(ADD, {5, 0, v});
    runOpen("int a[5];\nfloat f[5];\nint h[3];\nint r1;\nint r2;\nint r3;\nint r4;\nint r5;\nint r6;\nint r7;\n", "",
            "a[4] = -1;\n"
            "r1 = dumpLinkedListArray(5, 0, \"a\");\n"
            "r2 = dumpOffsetLinkedListArray(5, 0, \"a\", 3);\n"   // 3 + 3 > 5: nothing copied
            "r3 = dumpLinkedListArray(5, 0, \"f\");\n"
            "r4 = dumpLinkedListArray(5, 1, \"a\");\n"
            "r5 = dumpOffsetLinkedListArray(5, 0, \"a\", -1);\n"
            "r6 = dumpLinkedListArrayPtr(5, 0, -1);\n"
            "r7 = dumpLinkedListArray(5, 0, \"nothing\");\n");
    EXPECT_EQ(globalInt("r1"), 3);
    EXPECT_EQ(globalInt("r2"), 3);
    EXPECT_EQ(globalInt("r3"), 3);
    EXPECT_EQ(globalInt("r4"), 0);
    EXPECT_EQ(globalInt("r5"), 3);
    EXPECT_EQ(globalInt("r6"), 0);
    EXPECT_EQ(globalInt("r7"), 3);
    const ScriptVariable& a = global("a");
    EXPECT_EQ(std::vector<int32_t>(a.intData, a.intData + 5), (std::vector<int32_t>{4, 5, 6, 0, -1}));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(global("f").floatData[i], 0.0f);
}

TEST_F(ListArrays, SortsMoveTheIntsAlongside) {
    runOpen("int n[3];\nfloat z[3];\nint m[3];\nfloat w[3];\nint bad1;\nint bad2;\nint bad3;\n", "",
            "n[0] = 30; n[1] = 10; n[2] = 20;\n"
            "z[0] = 3.0; z[1] = 1.0; z[2] = 2.0;\n"
            "bubbleSort(\"n\", \"z\", 3);\n"
            "m[0] = 1; m[1] = 5; m[2] = 3;\n"
            "w[0] = 1.0; w[1] = 5.0; w[2] = 3.0;\n"
            "arrayMaxSort(\"m\", \"w\", 1);\n"
            "arrayMaxSort(\"m\", \"w\", 3);\n"
            "bad1 = arrayMinSort(\"w\", \"m\", 3);\n"
            "bad2 = arrayMinSort(\"m\", \"w\", 4);\n"
            "bad3 = bubbleSort(\"n\", \"z\", 4);\n");
    const ScriptVariable &n = global("n"), &z = global("z"), &m = global("m"), &w = global("w");
    EXPECT_EQ(std::vector<float>(z.floatData, z.floatData + 3), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(std::vector<int32_t>(n.intData, n.intData + 3), (std::vector<int32_t>{10, 20, 30}));
    EXPECT_EQ(std::vector<float>(w.floatData, w.floatData + 3), (std::vector<float>{5, 3, 1}));
    EXPECT_EQ(std::vector<int32_t>(m.intData, m.intData + 3), (std::vector<int32_t>{5, 3, 1}));
    EXPECT_EQ(globalInt("bad1"), -1);
    EXPECT_EQ(globalInt("bad2"), -1);
    EXPECT_EQ(globalInt("bad3"), 0);
}

TEST_F(ListArrays, SearchesFindTheFirstMatch) {
    ASSERT_TRUE(compile("int k[3];\nfloat g[3];\nint r[8];\n", "",
                        "r[0] = inIntArray(5, \"k\", 3);\n"
                        "r[1] = inIntArray(5, \"k\", 0);\n"
                        "r[2] = inIntArray(5, \"k\", 4);\n"
                        "r[3] = inFloatArray(2.0, \"g\", 3);\n"
                        "r[4] = inFloatApproxArray(1.0, \"g\", 3);\n"
                        "r[5] = inFloatApproxArray(1.0, \"g\", 2);\n"
                        "r[6] = inIntArray(5, \"g\", 3);\n"
                        "r[7] = inFloatArray(2.0, \"k\", 3);\n"));
    ScriptVariable& k = global("k");
    k.intData[0] = 4, k.intData[1] = 5, k.intData[2] = 5;
    ScriptVariable& g = global("g");
    g.floatData[0] = 1.002f, g.floatData[1] = std::numeric_limits<float>::quiet_NaN(), g.floatData[2] = 1.0005f;
    runScriptFunction(mainProgram->openFn, nullptr, nullptr);
    const ScriptVariable& r = global("r");
    // A NaN element compares unordered, which counts as equal; 1.0005 lies within the tolerance,
    // 1.002 does not.
    EXPECT_EQ(std::vector<int32_t>(r.intData, r.intData + 8), (std::vector<int32_t>{1, -1, -1, 1, 2, -1, -1, -1}));
}

}  // namespace
