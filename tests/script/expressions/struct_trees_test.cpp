// Struct assignments: the trees built from coded text, the compile checks of both sides, and whole
// programs whose struct lines store into variables, elements, members and parameters.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../compile_fixture.h"
#include "script/compile/code_generation.h"
#include "script/compile/text_scanners.h"
#include "script/expressions/expr_translate.h"
#include "script/expressions/expr_tree.h"
#include "script/expressions/struct_trees.h"
#include "script/run/executor.h"
#include "script/run/runtime_error.h"

namespace {

using Lines = std::vector<std::string>;

std::string entries(const std::string& openBody, const std::string& before = "")
{
    return before + "void OPEN()\n{\n" + openBody + "\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
}

struct Generated : CompiledProgram {
    explicit Generated(const std::string& text) : CompiledProgram(text, nullptr, true, true) {}
    void open() { runScriptFunction(program()->openFn, program()->hostValues, nullptr); }
    const float* words(const char* name) { return global(name)->floatData; }
};

const char* const BODY = "struct body\n{\nvector pos;\nfloat mass;\n};\n";

struct TreeDeleter {
    void operator()(ExprNode* node) const { freeExprTree(node); }
};
using Tree = std::unique_ptr<ExprNode, TreeDeleter>;

Tree structTree(CompiledFunction* f, const char* source)
{
    f->structOperandAllowed = 1;
    const std::string coded = translateExpression(f, source);
    f->structOperandAllowed = 0;
    freeScratchTexts(&f->scratch);
    return Tree(buildStructTree(f, coded.c_str(), 0, static_cast<int32_t>(coded.size())));
}

TEST(StructTrees, KindsOfOperandsAndOperators)
{
    Generated p(entries("vector v;\nvector w;\nvector arr[4];\npixel px;\nquaternion q;\nstruct body s;\nfloat f;\n"
                        "f = 1;\n",
                        std::string(BODY) + "matrix gm;\n"));
    ASSERT_EQ(p.errors, Lines{});
    CompiledFunction* f = p.function("OPEN");

    const struct {
        const char* source;
        uint8_t kind;
    } operands[] = {{"v", STRUCT_NODE_VECTOR_LOCAL}, {"gm", STRUCT_NODE_MATRIX_GLOBAL}, {"px", STRUCT_NODE_PIXEL_LOCAL},
                    {"q", STRUCT_NODE_STRUCT},       {"s.pos", STRUCT_NODE_MEMBER},      {"f", STRUCT_NODE_FLOAT},
                    {"v^w", STRUCT_NODE_CROSS},      {"v|w", STRUCT_NODE_DOT},           {"v/2", STRUCT_NODE_DIV}};
    for (const auto& o : operands) {
        const Tree t = structTree(f, o.source);
        ASSERT_NE(t, nullptr) << o.source;
        EXPECT_EQ(t->kind, o.kind) << o.source;
    }

    const Tree minus = structTree(f, "-v");
    ASSERT_EQ(minus->kind, STRUCT_NODE_MUL);
    EXPECT_EQ(minus->left->kind, STRUCT_NODE_SCALAR);
    EXPECT_EQ(minus->right->kind, STRUCT_NODE_VECTOR_LOCAL);

    const Tree sum = structTree(f, "v*w+v");
    ASSERT_EQ(sum->kind, STRUCT_NODE_ADD);
    EXPECT_EQ(sum->left->kind, STRUCT_NODE_MUL);

    const Tree element = structTree(f, "arr[2]");
    ASSERT_EQ(element->kind, STRUCT_NODE_ELEMENT);
    ASSERT_NE(element->next, nullptr);
    EXPECT_EQ(element->next->kind, EXPR_INT_CONST);
    EXPECT_EQ(element->next->index, 2);

    // a-b-c is a chain: a, then b linked through next, the last operand on the right.
    const Tree chain = structTree(f, "v-w-v");
    ASSERT_EQ(chain->kind, STRUCT_NODE_SUB);
    ASSERT_NE(chain->next, nullptr);
    EXPECT_EQ(chain->next->left->kind, STRUCT_NODE_VECTOR_LOCAL);
    EXPECT_NE(chain->next->right, nullptr);
}

TEST(StructTrees, RefusedAssignmentsStopTheFunction)
{
    const struct {
        const char* body;
        const char* message;
    } cases[] = {
        {"v = m;", STRUCT_UNMATCHING_MESSAGE},
        {"v = 2 - v;", STRUCT_UNMATCHING_MESSAGE},  // no value: a float minus a vector
        {"f = v;", STRUCT_UNMATCHING_MESSAGE},
        {"q = q * 2;", STRUCT_OTHER_MESSAGE},
        {"v++;", STRUCT_NUMERIC_OPERATOR_MESSAGE},
    };
    for (const auto& c : cases) {
        Generated p(entries(std::string(c.body) + "\nf = 3;", "vector v;\nmatrix m;\nquaternion q;\nfloat f;\n"));
        ASSERT_EQ(p.errors.size(), 1u) << c.body;
        EXPECT_NE(p.errors[0].find(c.message), std::string::npos) << p.errors[0];
        // The lines after the refused one were not generated.
        EXPECT_EQ(p.function("OPEN")->lines[1].handler, nullptr) << c.body;
    }
}

TEST(StructTrees, PoolNeedRefusedAtCompileTime)
{
    // Every matrix product takes 16 floats: 64 of them fill the pool.
    std::string product = "m";
    for (int32_t i = 0; i < STRUCT_POOL_FLOATS / 16; ++i) {
        product += "*m";
    }
    Generated fits(entries("n = " + product + ";", "matrix m;\nmatrix n;\n"));
    EXPECT_EQ(fits.errors, Lines{});
    Generated big(entries("n = " + product + "*m;", "matrix m;\nmatrix n;\n"));
    ASSERT_EQ(big.errors.size(), 1u);
    EXPECT_NE(big.errors[0].find(STRUCT_POOL_MESSAGE), std::string::npos) << big.errors[0];
}

TEST(StructTrees, StoresIntoVariablesElementsMembersAndParameters)
{
    Generated p(entries("v.Init(2.7, 0, 0);\nw.Init(1, 0, 0);\n"
                        "f = v | w;\ni = v | w;\n"
                        "arr[2] = v + w;\n"
                        "k = 5;\narr[k] = v;\n"
                        "weights[1] = v | w;\n"
                        "s.pos = w * s.mass;\n"
                        "s.mass = v | v;\n"
                        "grow(u, w);\n",
                        std::string(BODY) + "vector v;\nvector w;\nvector u;\nvector arr[4];\nfloat f;\nint i;\nint k;\n"
                                            "float weights[3];\nstruct body s;\n"
                                            "void grow(vector a, vector b)\n{\na += b * 3;\n}\n"));
    ASSERT_EQ(p.errors, Lines{});
    p.global("s")->floatData[3] = 4.0f;  // s.mass
    clearRuntimeError();
    p.open();

    EXPECT_FLOAT_EQ(p.global("f")->floatValue, 2.7f);
    EXPECT_EQ(p.global("f")->intValue, 2);
    EXPECT_EQ(p.global("i")->intValue, 2);
    // Element 2 of a vector array is words 6, 7 and 8.
    const float* arr = p.words("arr");
    EXPECT_FLOAT_EQ(arr[6], 3.7f);
    EXPECT_FLOAT_EQ(arr[7], 0.0f);
    EXPECT_FLOAT_EQ(arr[9], 0.0f);
    // Element 5 lies outside the array: nothing written, the index error recorded.
    EXPECT_STREQ(runtimeErrorMessage(), INDEX_OUT_OF_BOUNDS_MESSAGE);
    // A float reaches an element and a member, not the variable's own value.
    EXPECT_FLOAT_EQ(p.words("weights")[1], 2.7f);
    // A scalar member inside a struct expression is a float.
    EXPECT_FLOAT_EQ(p.words("s")[0], 4.0f);
    EXPECT_FLOAT_EQ(p.words("s")[3], 2.7f * 2.7f);
    // A struct parameter names the caller's value.
    EXPECT_FLOAT_EQ(p.words("u")[0], 3.0f);
    clearRuntimeError();
}

TEST(StructTrees, MemberAddressOfCodedReference)
{
    Generated p(entries("f = 1;", std::string(BODY) + "struct body crowd[2];\nfloat f;\n"));
    ASSERT_EQ(p.errors, Lines{});
    CompiledFunction* f = p.function("OPEN");
    auto address = [&](const char* source) {
        const std::string coded = translateExpression(f, source);
        freeScratchTexts(&f->scratch);
        return memberDataAddress(f, coded.c_str(), 0, static_cast<int32_t>(coded.size()));
    };
    const float* data = p.words("crowd");
    // Element 1 starts at word 4 (a body is 4 words); mass is its word 3.
    EXPECT_EQ(address("crowd[1].mass"), data + 7);
    EXPECT_EQ(address("crowd[0].pos"), data);
    EXPECT_EQ(address("crowd[1-2].mass"), nullptr);
    EXPECT_EQ(address("crowd[2].mass"), nullptr);
    EXPECT_EQ(address("crowd[1]"), nullptr);
}

// The value's call runs a struct assignment of its own while the outer one holds intermediate
// results: each keeps its own scratch.
TEST(StructTrees, AssignmentInsideACallKeepsTheOuterValue)
{
    Generated p(entries("a.Init(1, 1, 1);\nb.Init(1, 2, 3);\nv.Init(1, 2, 3);\na = (v * inner()) + (a * 2);\n",
                        "vector a;\nvector b;\nvector v;\n"
                        "float inner()\n{\nb = b * 2 + a;\nreturn 3;\n}\n"));
    ASSERT_EQ(p.errors, Lines{});
    p.open();
    EXPECT_FLOAT_EQ(p.words("b")[2], 7.0f);
    EXPECT_FLOAT_EQ(p.words("a")[0], 5.0f);
    EXPECT_FLOAT_EQ(p.words("a")[1], 8.0f);
    EXPECT_FLOAT_EQ(p.words("a")[2], 11.0f);
}

TEST(StructTrees, ProgramsOnTwoThreadsKeepTheirValues)
{
    const std::string text = entries("acc = acc + (v * 2 - w * 2 + v * 3 - w * 3) / 5;\n",
                                     "vector v;\nvector w;\nvector acc;\n");
    Generated first(text);
    Generated second(text);
    ASSERT_EQ(first.errors, Lines{});
    constexpr int32_t RUNS = 2000;
    auto work = [&](Generated& p, float x) {
        p.global("v")->floatData[0] = x + 1.0f;
        p.global("w")->floatData[0] = 1.0f;
        for (int32_t i = 0; i < RUNS; ++i) {
            p.open();
        }
    };
    std::thread one([&] { work(first, 1.0f); });
    std::thread two([&] { work(second, 2.0f); });
    one.join();
    two.join();
    EXPECT_FLOAT_EQ(first.words("acc")[0], 1.0f * RUNS);
    EXPECT_FLOAT_EQ(second.words("acc")[0], 2.0f * RUNS);
}

}  // namespace
