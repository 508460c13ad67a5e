// Hand-built trees of every family compiled by the tree emitters, run from a sealed block and
// compared with the tree evaluator (the reference tier) and with the expected values.

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "jit_tree_fixture.h"
#include "script/run/condition_eval.h"
#include "script/expressions/expr_operands.h"
#include "script/machine/code_memory.h"
#include "script/machine/jit_code_block.h"
#include "script/machine/jit_expr.h"
#include "script/machine/jit_line.h"
#include "script/run/runtime_error.h"
#include "script/compile/struct_type.h"
#include "script/run/tree_eval.h"

namespace {

// What an int target receives in the tree tier: the int value of an int-arithmetic tree (int
// quotients truncated), else the float value truncated.
int32_t intTargetValue(CompiledFunction* fn, const ExprNode* tree)
{
    return treeIsIntArithmetic(tree) ? evalTreeInt(fn, tree) : scriptFloatToInt(evalTreeFloat(fn, tree));
}

class JitTreeEmit : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        a = 3;
        b = 2;
        i = 2;
        big = 16777217;
        x = 1.2f;
        y = 1.9f;
        z = 2.5f;
        h = 0.5f;
        nan = std::numeric_limits<float>::quiet_NaN();
    }

    // x-target assignment of `tree` in the given form; returns the float written.
    float runFloat(const ExprNode* tree, bool shallow)
    {
        float target = -12345.0f;
        ExprNode* t = own(floatVar(&target));
        const int32_t size = jitAssignmentCode(fn, t, JIT_ASSIGN_SET, tree, shallow, buffer, sizeof buffer);
        EXPECT_GT(size, 0);
        run(buffer, size);
        return target;
    }

    int32_t runInt(const ExprNode* tree)
    {
        int32_t target = -12345;
        ExprNode* t = own(intVar(&target));
        const int32_t size = jitAssignmentCode(fn, t, JIT_ASSIGN_SET, tree, false, buffer, sizeof buffer);
        EXPECT_GT(size, 0);
        run(buffer, size);
        return target;
    }

    int32_t runCondition(const ExprNode* tree)
    {
        const int32_t size = jitConditionCode(fn, tree, buffer, sizeof buffer);
        EXPECT_GT(size, 0);
        return run(buffer, size);
    }

public:
    int32_t a, b, i, big;
    float x, y, z, h, nan;
};

struct FloatCase {
    const char* name;
    std::function<ExprNode*(JitTreeEmit&)> build;
    double expected;  // NAN: only compared with the tree evaluator
};

TEST_F(JitTreeEmit, FloatTreesMatchTheTreeEvaluatorInBothForms)
{
    intArray(0, {10, 20, 30});
    floatArray(1, {0.5f, 2.5f, 3.5f});
    text(2, "ab\xE9", 8);
    intArray(3, {16777217});
    const double pass = NAN;
    const std::vector<FloatCase> cases = {
        {"int / int is a float quotient", [](JitTreeEmit& f) { return bin(EXPR_DIV, intVar(&f.a), intVar(&f.b)); }, 1.5},
        {"i + 0.5", [](JitTreeEmit& f) { return bin(EXPR_ADD, intVar(&f.i), fc(0.5f)); }, 2.5},
        {"x * y", [](JitTreeEmit& f) { return bin(EXPR_MUL, floatVar(&f.x), floatVar(&f.y)); }, pass},
        {"x / (a + b)", [](JitTreeEmit& f) { return bin(EXPR_DIV, floatVar(&f.x), bin(EXPR_ADD, intVar(&f.a), intVar(&f.b))); }, pass},
        {"(a + x) * (y - b)",
         [](JitTreeEmit& f) {
             return bin(EXPR_MUL, bin(EXPR_ADD, intVar(&f.a), floatVar(&f.x)), chain(floatVar(&f.y), {}, intVar(&f.b), false));
         },
         pass},
        {"a - b - x + y", [](JitTreeEmit& f) { return chain(intVar(&f.a), {intVar(&f.b), floatVar(&f.x)}, floatVar(&f.y), true); }, pass},
        {"a - (x * y) - 1", [](JitTreeEmit& f) { return chain(intVar(&f.a), {bin(EXPR_MUL, floatVar(&f.x), floatVar(&f.y))}, ic(1), false); }, pass},
        {"7.9 % 2.5 truncates first", [](JitTreeEmit&) { return bin(EXPR_REM, fc(7.9f), fc(2.5f)); }, 1.0},
        {"a % 0 gives 999999", [](JitTreeEmit& f) { return bin(EXPR_REM, intVar(&f.a), ic(0)); }, 999999.0},
        {"sin(pi/2)", [](JitTreeEmit&) { return maths('W', fc(1.57079637f)); }, 1.0},
        {"cos(pi)", [](JitTreeEmit&) { return maths('Z', fc(3.14159274f)); }, -1.0},
        {"sinq(1.0)", [](JitTreeEmit&) { return maths('R', fc(1.0f)); }, pass},
        {"cosq(x * 2)", [](JitTreeEmit& f) { return maths('Q', bin(EXPR_MUL, floatVar(&f.x), ic(2))); }, pass},
        {"sin of an int leaf uses the approximation", [](JitTreeEmit& f) { return maths('W', intVar(&f.a)); }, pass},
        {"cosq of the int constant 0", [](JitTreeEmit&) { return maths('Q', ic(0)); }, pass},
        {"sqrt(a + x)", [](JitTreeEmit& f) { return maths('Y', bin(EXPR_ADD, intVar(&f.a), floatVar(&f.x))); }, pass},
        {"abs(0 - y)", [](JitTreeEmit& f) { return maths('U', chain(ic(0), {}, floatVar(&f.y), false)); }, pass},
        {"cos(i) precise", [](JitTreeEmit& f) { return maths('q', intVar(&f.i)); }, pass},
        {"int element", [](JitTreeEmit& f) { return element(EXPR_INT_ELEMENT_LOCAL, 0, intVar(&f.b)); }, 30.0},
        {"int element outside reads 0", [](JitTreeEmit&) { return bin(EXPR_ADD, element(EXPR_INT_ELEMENT_LOCAL, 0, ic(3)), fc(0.25f)); }, 0.25},
        {"negative index reads 0", [](JitTreeEmit&) { return element(EXPR_FLOAT_ELEMENT_LOCAL, 1, ic(-1)); }, 0.0},
        {"float element at a computed index", [](JitTreeEmit& f) { return element(EXPR_FLOAT_ELEMENT_LOCAL, 1, chain(intVar(&f.a), {}, ic(1), false)); }, 3.5},
        {"float element at a float index truncated", [](JitTreeEmit& f) { return element(EXPR_FLOAT_ELEMENT_LOCAL, 1, floatVar(&f.y)); }, 2.5},
        {"character 233 unsigned", [](JitTreeEmit&) { return element(EXPR_CHAR_LOCAL, 2, ic(2)); }, 233.0},
        {"character element times element",
         [](JitTreeEmit&) { return bin(EXPR_MUL, element(EXPR_CHAR_LOCAL, 2, ic(0)), element(EXPR_INT_ELEMENT_LOCAL, 0, ic(0))); },
         970.0},
        {"nested deep tree",
         [](JitTreeEmit& f) {
             return bin(EXPR_ADD, floatVar(&f.x),
                        bin(EXPR_MUL, floatVar(&f.y),
                            bin(EXPR_ADD, floatVar(&f.z), bin(EXPR_DIV, intVar(&f.a), bin(EXPR_ADD, floatVar(&f.h), intVar(&f.b))))));
         },
         pass},
        {"x / 0 is infinite", [](JitTreeEmit& f) { return bin(EXPR_DIV, floatVar(&f.x), ic(0)); }, INFINITY},
        // An int beyond 2^24 becomes a float before the arithmetic, as in the trees: 16777217 is
        // 16777216 there, so adding 0.5 gives 16777216 (the exact int would round up to 16777218).
        {"big + h", [](JitTreeEmit& f) { return bin(EXPR_ADD, intVar(&f.big), floatVar(&f.h)); }, 16777216.0},
        {"h + big", [](JitTreeEmit& f) { return bin(EXPR_ADD, floatVar(&f.h), intVar(&f.big)); }, 16777216.0},
        {"h - big", [](JitTreeEmit& f) { return chain(floatVar(&f.h), {}, intVar(&f.big), false); }, -16777216.0},
        {"(h + 0.25) * big", [](JitTreeEmit& f) { return bin(EXPR_MUL, bin(EXPR_ADD, floatVar(&f.h), fc(0.25f)), intVar(&f.big)); }, 12582912.0},
        {"(x * h) / big", [](JitTreeEmit& f) { return bin(EXPR_DIV, bin(EXPR_MUL, floatVar(&f.x), floatVar(&f.h)), intVar(&f.big)); }, pass},
        {"big * x + h", [](JitTreeEmit& f) { return bin(EXPR_ADD, bin(EXPR_MUL, intVar(&f.big), floatVar(&f.x)), floatVar(&f.h)); }, pass},
        {"big element + h",
         [](JitTreeEmit& f) { return bin(EXPR_ADD, element(EXPR_INT_ELEMENT_LOCAL, 3, ic(0)), floatVar(&f.h)); },
         16777216.0},
    };
    for (const FloatCase& c : cases) {
        for (bool shallow : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (shallow ? " (stack)" : " (memory)"));
            ExprNode* tree = own(c.build(*this));
            const float reference = evalTreeFloat(fn, tree);
            const float got = runFloat(tree, shallow);
            EXPECT_EQ(bitsOf(got), bitsOf(reference)) << got << " vs " << reference;
            if (!std::isnan(c.expected)) {
                EXPECT_FLOAT_EQ(got, static_cast<float>(c.expected));
            }
        }
    }
}

TEST_F(JitTreeEmit, IntTargetsUseWrappingIntArithmetic)
{
    floatArray(1, {2.5f, 3.5f, -2.5f});
    text(2, "\xE9", 4);
    int32_t minInt = std::numeric_limits<int32_t>::min();
    int32_t maxInt = std::numeric_limits<int32_t>::max();
    int32_t minusOne = -1;
    int32_t minusSeven = -7;
    struct IntCase {
        const char* name;
        std::function<ExprNode*()> build;
        int32_t expected;
    };
    const std::vector<IntCase> cases = {
        {"7 / 2", [&] { return bin(EXPR_DIV, ic(7), intVar(&b)); }, 3},
        {"-7 / 2", [&] { return bin(EXPR_DIV, intVar(&minusSeven), intVar(&b)); }, -3},
        {"-7 % 2", [&] { return bin(EXPR_REM, intVar(&minusSeven), intVar(&b)); }, -1},
        {"5 / 0 is an int quotient", [&] { return bin(EXPR_DIV, ic(5), chain(intVar(&b), {}, intVar(&b), false)); }, 999999},
        {"5.0 / 0 is a float quotient: infinite", [&] { return bin(EXPR_DIV, fc(5.0f), chain(intVar(&b), {}, intVar(&b), false)); }, minInt},
        {"5 % 0", [&] { return bin(EXPR_REM, ic(5), chain(intVar(&b), {}, intVar(&b), false)); }, 999999},
        {"INT_MIN / -1", [&] { return bin(EXPR_DIV, intVar(&minInt), intVar(&minusOne)); }, minInt},
        {"INT_MIN % -1", [&] { return bin(EXPR_REM, intVar(&minInt), intVar(&minusOne)); }, 0},
        {"max + 1 wraps", [&] { return bin(EXPR_ADD, intVar(&maxInt), ic(1)); }, minInt},
        {"16777217 + 0 stays exact", [&] { return bin(EXPR_ADD, intVar(&big), ic(0)); }, 16777217},
        {"i + 0.6 truncates the float first", [&] { return bin(EXPR_ADD, intVar(&i), fc(0.6f)); }, 2},
        {"x * y truncates the product", [&] { return bin(EXPR_MUL, floatVar(&x), floatVar(&y)); }, 2},
        {"a - b - 1 + big", [&] { return chain(intVar(&a), {intVar(&b), ic(1)}, intVar(&big), true); }, 16777217},
        {"(a * b) - (a / b)", [&] { return chain(bin(EXPR_MUL, intVar(&a), intVar(&b)), {}, bin(EXPR_DIV, intVar(&a), intVar(&b)), false); }, 5},
        {"float element 2.5 truncates", [&] { return element(EXPR_FLOAT_ELEMENT_LOCAL, 1, ic(0)); }, 2},
        {"float element -2.5 truncates", [&] { return element(EXPR_FLOAT_ELEMENT_LOCAL, 1, ic(2)); }, -2},
        {"float element outside", [&] { return element(EXPR_FLOAT_ELEMENT_LOCAL, 1, ic(3)); }, 0},
        {"character 233", [&] { return element(EXPR_CHAR_LOCAL, 2, ic(0)); }, 233},
        {"character outside", [&] { return element(EXPR_CHAR_LOCAL, 2, ic(4)); }, 0},
        {"float NaN gives INT_MIN", [&] { return bin(EXPR_ADD, floatVar(&nan), ic(1)); }, minInt},
        {"3 * (big - 1) exact in ints", [&] { return bin(EXPR_MUL, ic(3), chain(intVar(&big), {}, ic(1), false)); }, 50331648},
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExprNode* tree = own(c.build());
        EXPECT_EQ(runInt(tree), c.expected);
        EXPECT_EQ(intTargetValue(fn, tree), c.expected);
    }
}

TEST_F(JitTreeEmit, ConditionsMatchTheConditionEvaluator)
{
    int32_t ten = 10;
    float two = 2.0f;
    float twoToo = 2.0f;
    int32_t bigMinusOne = 16777216;
    struct CondCase {
        const char* name;
        std::function<ExprNode*()> build;
        int32_t expected;
    };
    const std::vector<CondCase> cases = {
        {"i < 10", [&] { return bin(EXPR_LESS, intVar(&i), ic(10)); }, 1},
        {"i >= ten", [&] { return bin(EXPR_GREATER_EQUAL, intVar(&i), intVar(&ten)); }, 0},
        {"x >= y equal", [&] { return bin(EXPR_GREATER_EQUAL, floatVar(&two), floatVar(&twoToo)); }, 1},
        {"x <= y equal", [&] { return bin(EXPR_LESS_EQUAL, floatVar(&two), floatVar(&twoToo)); }, 1},
        {"1.2 == 1.9 compares floats", [&] { return bin(EXPR_EQUAL, floatVar(&x), floatVar(&y)); }, 0},
        {"1.2 != 1.9", [&] { return bin(EXPR_NOT_EQUAL, floatVar(&x), floatVar(&y)); }, 1},
        {"2.0 == 2", [&] { return bin(EXPR_EQUAL, floatVar(&two), intVar(&b)); }, 1},
        {"x > y", [&] { return bin(EXPR_GREATER, floatVar(&x), floatVar(&y)); }, 0},
        {"x < y", [&] { return bin(EXPR_LESS, floatVar(&x), floatVar(&y)); }, 1},
        {"NaN >= x", [&] { return bin(EXPR_GREATER_EQUAL, floatVar(&nan), floatVar(&x)); }, 0},
        {"NaN < x", [&] { return bin(EXPR_LESS, floatVar(&nan), floatVar(&x)); }, 0},
        {"NaN == NaN", [&] { return bin(EXPR_EQUAL, floatVar(&nan), floatVar(&nan)); }, 0},
        {"NaN != x", [&] { return bin(EXPR_NOT_EQUAL, floatVar(&nan), floatVar(&x)); }, 1},
        {"int sums compare as ints", [&] { return bin(EXPR_NOT_EQUAL, bin(EXPR_ADD, intVar(&big), ic(0)), intVar(&bigMinusOne)); }, 1},
        {"a * b == 6", [&] { return bin(EXPR_EQUAL, bin(EXPR_MUL, intVar(&a), intVar(&b)), ic(6)); }, 1},
        {"a / b > 1 in floats", [&] { return bin(EXPR_GREATER, bin(EXPR_DIV, intVar(&a), intVar(&b)), ic(1)); }, 1},
        {"and: false && true", [&] { return bin(EXPR_AND, bin(EXPR_LESS, intVar(&a), ic(0)), bin(EXPR_LESS, floatVar(&x), floatVar(&y))); }, 0},
        {"or: false || true", [&] { return bin(EXPR_OR, bin(EXPR_LESS, intVar(&a), ic(0)), bin(EXPR_LESS, floatVar(&x), floatVar(&y))); }, 1},
        {"nested and/or",
         [&] {
             return bin(EXPR_AND, bin(EXPR_OR, bin(EXPR_LESS, intVar(&a), ic(0)), bin(EXPR_GREATER, intVar(&a), ic(2))),
                        bin(EXPR_AND, bin(EXPR_EQUAL, intVar(&b), ic(2)), bin(EXPR_NOT_EQUAL, floatVar(&x), floatVar(&y))));
         },
         1},
    };
    for (const CondCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExprNode* tree = own(c.build());
        EXPECT_EQ(runCondition(tree), c.expected);
        EXPECT_EQ(evalCondition(fn, tree) ? 1 : 0, c.expected);
    }
}

TEST_F(JitTreeEmit, ConditionOfAnIntLeafAndConstantIsTheImmediateTemplate)
{
    ExprNode* tree = own(bin(EXPR_LESS, intVar(&i), ic(10)));
    const int32_t size = jitConditionCode(fn, tree, buffer, sizeof buffer);
    EXPECT_EQ(size, jitTemplateLength(JIT_COND_INT_IMM_LT) + jitTemplateLength(JIT_COND_RESULT) + 1);
}

TEST_F(JitTreeEmit, TemplateChoiceOfTheForms)
{
    auto length = [](std::initializer_list<JitTemplateId> ids) {
        int32_t total = 1;  // the final 0xC3
        for (JitTemplateId id : ids) {
            total += jitTemplateLength(id);
        }
        return total;
    };
    float target = 0;
    ExprNode* t = own(floatVar(&target));
    // a - b - c with leaves in the register-stack form: one load, two subtractions, the store.
    ExprNode* chainTree = own(chain(floatVar(&x), {floatVar(&y)}, intVar(&a), false));
    EXPECT_EQ(jitAssignmentCode(fn, t, JIT_ASSIGN_SET, chainTree, true, buffer, sizeof buffer),
              length({JIT_STK_FLOAT_LEAF, JIT_STK_SUB_F, JIT_STK_SUB_I, JIT_FLOAT_POP}));
    // The memory form of the same chain accumulates in one slot and copies it to the variable.
    EXPECT_EQ(jitAssignmentCode(fn, t, JIT_ASSIGN_SET, chainTree, false, buffer, sizeof buffer),
              length({JIT_FLOAT_COPY, JIT_MEM_SUB_F, JIT_MEM_SUB_I, JIT_FLOAT_COPY}));
    // (a + b) * (c + d): push, add, push, add, multiply popping.
    ExprNode* product = own(bin(EXPR_MUL, bin(EXPR_ADD, floatVar(&x), floatVar(&y)), bin(EXPR_ADD, floatVar(&z), intVar(&b))));
    EXPECT_EQ(jitAssignmentCode(fn, t, JIT_ASSIGN_SET, product, true, buffer, sizeof buffer),
              length({JIT_STK_FLOAT_LEAF, JIT_STK_ADD_F, JIT_STK_FLOAT_LEAF, JIT_STK_ADD_I, JIT_STK_MUL_POP, JIT_FLOAT_POP}));
    // x += y * 2: register-stack value, then the compound add.
    ExprNode* twice = own(bin(EXPR_MUL, floatVar(&y), ic(2)));
    EXPECT_EQ(jitAssignmentCode(fn, t, JIT_ASSIGN_ADD, twice, true, buffer, sizeof buffer),
              length({JIT_STK_FLOAT_LEAF, JIT_STK_MUL_I, JIT_ADD_FLOAT_VAR}));
    // Leaf assignments are single moves; a constant becomes an immediate.
    ExprNode* constant = own(fc(2.5f));
    EXPECT_EQ(jitAssignmentCode(fn, t, JIT_ASSIGN_SET, constant, false, buffer, sizeof buffer), length({JIT_STORE_IMM}));
    int32_t counter = 0;
    ExprNode* ct = own(intVar(&counter));
    EXPECT_EQ(jitAssignmentCode(fn, ct, JIT_ASSIGN_SET, constant, false, buffer, sizeof buffer), length({JIT_STORE_IMM}));
    run(buffer, length({JIT_STORE_IMM}));
    EXPECT_EQ(counter, 2);
    // The remainder converts both sides into int slots above the ones in use.
    ExprNode* rem = own(bin(EXPR_REM, floatVar(&x), intVar(&a)));
    EXPECT_EQ(jitAssignmentCode(fn, t, JIT_ASSIGN_SET, rem, false, buffer, sizeof buffer),
              length({JIT_FLOAT_COPY, JIT_INT_TO_FLOAT, JIT_FLOAT_TO_INT, JIT_FLOAT_TO_INT, JIT_INT_REMAINDER, JIT_INT_TO_FLOAT}));
}

// ---------------------------------------------------------------------------------------------
// Stores and compound assignments

TEST_F(JitTreeEmit, ElementStoresFollowTheTreeTierRules)
{
    ScriptVariable* ints = intArray(0, {5, 6, 7});
    ScriptVariable* floats = floatArray(1, {0.5f, 1.0f});
    ScriptVariable* t = text(2, "abc", 4);
    int32_t three = 300;
    int32_t zero = 0;
    struct StoreCase {
        const char* name;
        std::function<ExprNode*()> target;
        int32_t op;
        std::function<ExprNode*()> value;
        std::function<bool()> check;
    };
    const std::vector<StoreCase> cases = {
        {"t[0] = 300 stores 44", [&] { return element(EXPR_CHAR_LOCAL, 2, intVar(&zero)); }, JIT_ASSIGN_SET,
         [&] { return intVar(&three); }, [&] { return static_cast<uint8_t>(t->text[0]) == 44; }},
        {"f[0] -= 2 is element minus source", [&] { return element(EXPR_FLOAT_ELEMENT_LOCAL, 1, ic(0)); }, JIT_ASSIGN_SUB,
         [&] { return ic(2); }, [&] { return floats->floatData[0] == -1.5f; }},
        {"f[1] += x * y", [&] { return element(EXPR_FLOAT_ELEMENT_LOCAL, 1, intVar(&zero)); }, JIT_ASSIGN_ADD,
         [&] { return chain(ic(1), {}, bin(EXPR_MUL, floatVar(&x), floatVar(&y)), true); },
         [&] { return floats->floatData[0] == -1.5f + (1.0f + 1.2f * 1.9f); }},
        {"a[b] = a * big in ints", [&] { return element(EXPR_INT_ELEMENT_LOCAL, 0, intVar(&b)); }, JIT_ASSIGN_SET,
         [&] { return bin(EXPR_MUL, intVar(&a), intVar(&big)); }, [&] { return ints->intData[2] == 3 * 16777217; }},
        {"t[a - 2] += 1", [&] { return element(EXPR_CHAR_LOCAL, 2, chain(intVar(&a), {}, ic(2), false)); }, JIT_ASSIGN_ADD,
         [&] { return ic(1); }, [&] { return t->text[1] == 'c'; }},
        {"t[y] = 65 with a float index", [&] { return element(EXPR_CHAR_LOCAL, 2, floatVar(&y)); }, JIT_ASSIGN_SET,
         [&] { return bin(EXPR_ADD, ic(60), ic(5)); }, [&] { return t->text[1] == 'A'; }},
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExprNode* target = own(c.target());
        ExprNode* value = own(c.value());
        const int32_t size = jitAssignmentCode(fn, target, c.op, value, true, buffer, sizeof buffer);
        ASSERT_GT(size, 0);
        run(buffer, size);
        EXPECT_TRUE(c.check());
    }
}

TEST_F(JitTreeEmit, StoreOutsideIsSkippedAndRecorded)
{
    ScriptVariable* ints = intArray(0, {1, 2});
    int32_t two = 2;
    for (ExprNode* index : {intVar(&two), chain(intVar(&two), {}, ic(3), false)}) {
        clearRuntimeError();
        ExprNode* target = own(element(EXPR_INT_ELEMENT_LOCAL, 0, index));
        ExprNode* value = own(ic(9));
        const int32_t size = jitAssignmentCode(fn, target, JIT_ASSIGN_SET, value, false, buffer, sizeof buffer);
        ASSERT_GT(size, 0);
        run(buffer, size);
        EXPECT_EQ(ints->intData[0], 1);
        EXPECT_EQ(ints->intData[1], 2);
        EXPECT_EQ(ints->intData[2], 0);  // the guard element past the end
        EXPECT_TRUE(runtimeErrorFlag());
        EXPECT_STREQ(runtimeErrorMessage(), "Indices are overpassing array boundary.");
    }
    clearRuntimeError();
}

TEST_F(JitTreeEmit, FloatStoreWithLeavesIsTheStoreTemplateAlone)
{
    floatArray(1, {0.0f, 0.0f});
    ExprNode* target = own(element(EXPR_FLOAT_ELEMENT_LOCAL, 1, ic(1)));
    ExprNode* value = own(floatVar(&z));
    const int32_t size = jitAssignmentCode(fn, target, JIT_ASSIGN_SET, value, false, buffer, sizeof buffer);
    EXPECT_EQ(size, jitTemplateLength(JIT_STORE_SET_FLOAT_FLOAT_ADDR_CHECKED) + 1);
    run(buffer, size);
    EXPECT_EQ(fn->locals[1].floatData[1], 2.5f);
}

TEST_F(JitTreeEmit, ParameterArrayElementsFollowThePointerWhenTheCodeRuns)
{
    ScriptVariable* p = &fn->params[0];
    p->kind = VAR_INT_ARRAY;
    int32_t first[2] = {1, 2};
    int32_t second[3] = {7, 8, 9};
    ExprNode* read = own(element(EXPR_INT_ELEMENT_PARAM, 0, intVar(&i)));
    float target = 0;
    ExprNode* t = own(floatVar(&target));
    const int32_t size = jitAssignmentCode(fn, t, JIT_ASSIGN_SET, read, true, buffer, sizeof buffer);
    ASSERT_GT(size, 0);
    p->intData = first;
    p->count = 2;
    run(buffer, size);
    EXPECT_EQ(target, 0.0f);  // index 2 is outside the first array
    p->intData = second;
    p->count = 3;
    run(buffer, size);
    EXPECT_EQ(target, 9.0f);
}

TEST_F(JitTreeEmit, CompoundAssignmentsToPlainVariables)
{
    intArray(0, {1, 2});
    float fx = 1.0f;
    int32_t counter = 16777216;
    int32_t one = 1;
    float seven = 0.7f;
    float half = 0.5f;
    int32_t three = 3;
    struct Case {
        const char* name;
        ExprNode* target;
        int32_t op;
        ExprNode* value;
        std::function<bool()> check;
    };
    const std::vector<Case> cases = {
        {"x += y * 2 (float)", floatVar(&fx), JIT_ASSIGN_ADD, bin(EXPR_MUL, floatVar(&y), ic(2)), [&] { return fx == 1.0f + 1.9f * 2; }},
        {"x -= a", floatVar(&fx), JIT_ASSIGN_SUB, intVar(&a), [&] { return fx == (1.0f + 1.9f * 2) - 3; }},
        {"counter += 1 passes 2^24", intVar(&counter), JIT_ASSIGN_ADD, intVar(&one), [&] { return counter == 16777217; }},
        {"i -= a * b", intVar(&three), JIT_ASSIGN_SUB, bin(EXPR_MUL, intVar(&a), intVar(&b)), [&] { return three == -3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        own(c.target);
        own(c.value);
        const int32_t size = jitAssignmentCode(fn, c.target, c.op, c.value, true, buffer, sizeof buffer);
        ASSERT_GT(size, 0);
        run(buffer, size);
        EXPECT_TRUE(c.check());
    }
    // A float value added to an int target: the trees add in float and truncate the sum (3 - 0.5
    // is 2), which no template does, so such lines get no code and stay with the trees.
    EXPECT_EQ(jitAssignmentCode(fn, own(intVar(&one)), JIT_ASSIGN_ADD, own(floatVar(&seven)), true, buffer, sizeof buffer), 0);
    EXPECT_EQ(jitAssignmentCode(fn, own(intVar(&three)), JIT_ASSIGN_SUB, own(floatVar(&half)), true, buffer, sizeof buffer), 0);
    ExprNode* intElement = own(element(EXPR_INT_ELEMENT_LOCAL, 0, ic(0)));
    EXPECT_EQ(jitAssignmentCode(fn, intElement, JIT_ASSIGN_SUB, own(floatVar(&half)), true, buffer, sizeof buffer), 0);
    EXPECT_EQ(jitAssignmentCode(fn, intElement, JIT_ASSIGN_ADD, own(bin(EXPR_MUL, intVar(&three), floatVar(&half))), true,
                                buffer, sizeof buffer),
              0);
    EXPECT_GT(jitAssignmentCode(fn, intElement, JIT_ASSIGN_ADD, own(bin(EXPR_DIV, intVar(&three), intVar(&one))), true,
                                buffer, sizeof buffer),
              0);
}

TEST_F(JitTreeEmit, FloatMemberOfAStructArrayElement)
{
    StructType type{};
    initStructType(&type);
    type.count = 2;
    type.fieldKind[0] = FIELD_INT;
    type.fieldKind[1] = FIELD_FLOAT;
    type.offsetWords[0] = 0;
    type.offsetWords[1] = 1;
    type.elements[0] = 1;
    type.elements[1] = 1;
    type.sizeBytes = 8;
    int32_t typeCount = 1;
    fn->structTypes = &type;
    fn->structTypeCount = &typeCount;
    ScriptVariable* s = &fn->locals[3];
    s->kind = VAR_STRUCT;
    s->structType = 0;
    s->elements = 3;
    s->count = 24;
    s->intData = static_cast<int32_t*>(std::calloc(6, sizeof(int32_t)));
    s->floatData = reinterpret_cast<float*>(s->intData);
    ExprNode* target = own(element(EXPR_FLOAT_FIELD_LOCAL, 3, chain(intVar(&a), {}, ic(1), false)));
    target->member = 1;
    ExprNode* value = own(bin(EXPR_ADD, floatVar(&x), ic(1)));
    int32_t size = jitAssignmentCode(fn, target, JIT_ASSIGN_SET, value, false, buffer, sizeof buffer);
    ASSERT_GT(size, 0);
    run(buffer, size);
    EXPECT_EQ(s->floatData[5], 1.2f + 1.0f);
    // Read back through the member load of each form.
    ExprNode* read = own(element(EXPR_FLOAT_FIELD_LOCAL, 3, ic(2)));
    read->member = 1;
    for (bool shallow : {false, true}) {
        EXPECT_EQ(runFloat(read, shallow), 1.2f + 1.0f);
    }
    ExprNode* readInt = own(element(EXPR_INT_FIELD_LOCAL, 3, ic(2)));
    readInt->member = 1;
    readInt->kind = EXPR_FLOAT_FIELD_LOCAL;
    EXPECT_EQ(runInt(readInt), 2);
    // Outside the records: the store is skipped.
    clearRuntimeError();
    a = 4;
    size = jitAssignmentCode(fn, target, JIT_ASSIGN_ADD, value, false, buffer, sizeof buffer);
    run(buffer, size);
    EXPECT_TRUE(runtimeErrorFlag());
    clearRuntimeError();
    fn->structTypes = nullptr;
    releaseStructType(&type);
}

// ---------------------------------------------------------------------------------------------
// Calls

struct HandlerLog {
    int32_t calls = 0;
    int32_t intArg = 0;
    float floatArg = 0;
};
HandlerLog handlerLog;

int32_t YUB_MSABI intHandler(ScriptVariable* args, int32_t*, const char*)
{
    ++handlerLog.calls;
    handlerLog.intArg = args[0].intValue;
    handlerLog.floatArg = args[1].floatValue;
    return args[0].intValue * 2;
}

float YUB_MSABI floatHandler(ScriptVariable* args, int32_t*, const char*)
{
    ++handlerLog.calls;
    return args[0].floatValue * 0.5f;
}

int32_t YUB_MSABI structHandler(ScriptVariable* args, int32_t*, const char*)
{
    args[0].floatData[1] = 42.0f;
    return args[0].kind;
}

class JitTreeCalls : public JitTreeEmit {
protected:
    void SetUp() override
    {
        JitTreeEmit::SetUp();
        handlerLog = HandlerLog{};
        for (CompiledFunction*& c : callees_) {
            c = new CompiledFunction;
            createCompiledFunction(c);
        }
        fn->next = callees_[0];
        callees_[0]->next = callees_[1];
        callees_[1]->next = callees_[2];
        CompiledFunction* ih = callees_[0];
        ih->nativeMode = NATIVE_INT;
        ih->intHandler = intHandler;
        ih->params[0].kind = VAR_INT;
        ih->params[1].kind = VAR_FLOAT;
        ih->paramCount = 2;
        CompiledFunction* fh = callees_[1];
        fh->nativeMode = NATIVE_FLOAT;
        fh->floatHandler = floatHandler;
        fh->params[0].kind = VAR_FLOAT;
        fh->paramCount = 1;
        CompiledFunction* sh = callees_[2];
        sh->nativeMode = NATIVE_INT;
        sh->intHandler = structHandler;
        sh->params[0].kind = VAR_STRUCT;
        sh->paramCount = 1;
    }

    void TearDown() override
    {
        fn->next = nullptr;
        for (CompiledFunction* c : callees_) {
            delete c;
        }
        JitTreeEmit::TearDown();
    }

    // Argument node for an int or float parameter.
    static ExprNode* arg(ExprNode* value, ExprNode* next = nullptr)
    {
        ExprNode* n = node(EXPR_KIND_UNSET);
        n->right = value;
        n->next = next;
        return n;
    }

    static ExprNode* call(int32_t function, ExprNode* arguments)
    {
        ExprNode* n = node(EXPR_CALL);
        n->index = function;
        n->next = arguments;
        return n;
    }

    CompiledFunction* callees_[3] = {};
};

TEST_F(JitTreeCalls, CallStatementStoresArgumentsThenCallsTheHandler)
{
    big = 16777217;
    ExprNode* args = own(arg(intVar(&big), arg(bin(EXPR_MUL, floatVar(&x), ic(2)))));
    const int32_t size = jitCallCode(fn, callees_[0], args, buffer, sizeof buffer);
    ASSERT_GT(size, 0);
    run(buffer, size);
    EXPECT_EQ(handlerLog.calls, 1);
    EXPECT_EQ(handlerLog.intArg, 16777217);  // the integer form, as the tree tier binds it
    EXPECT_EQ(handlerLog.floatArg, 2.4f);
}

TEST_F(JitTreeCalls, CallsInsideExpressionsKeepLiveSlots)
{
    float u = 3.0f;
    // y = a * b + f(u) with f a float handler, and the int handler inside an int target.
    ExprNode* tree = own(bin(EXPR_ADD, bin(EXPR_MUL, intVar(&a), floatVar(&x)), call(2, arg(floatVar(&u)))));
    EXPECT_EQ(runFloat(tree, false), 3 * 1.2f + 1.5f);
    EXPECT_EQ(handlerLog.calls, 1);
    // Stack form: the call at an empty register stack qualifies; inside a deeper value it does not.
    ExprNode* leading = own(bin(EXPR_ADD, call(2, arg(floatVar(&u))), floatVar(&x)));
    EXPECT_TRUE(jitStackTreeQualifies(fn, leading));
    EXPECT_EQ(runFloat(leading, true), 1.5f + 1.2f);
    ExprNode* trailing = own(bin(EXPR_ADD, floatVar(&x), bin(EXPR_MUL, floatVar(&y), call(2, arg(floatVar(&u))))));
    EXPECT_FALSE(jitStackTreeQualifies(fn, trailing));
    EXPECT_EQ(runFloat(trailing, true), 1.2f + 1.9f * 1.5f);  // falls back to the memory form
    // A call inside an index under a live register-stack value: no stack form either.
    intArray(0, {4, 5, 6});
    ExprNode* indexCall = own(bin(EXPR_ADD, floatVar(&x), element(EXPR_INT_ELEMENT_LOCAL, 0, call(1, arg(ic(1), arg(fc(0.0f)))))));
    EXPECT_FALSE(jitStackTreeQualifies(fn, indexCall));
    EXPECT_EQ(runFloat(indexCall, true), 1.2f + 6.0f);
    ExprNode* intCall = own(bin(EXPR_ADD, ic(1), call(1, arg(ic(20), arg(fc(0.5f))))));
    EXPECT_EQ(runInt(intCall), 41);
}

TEST_F(JitTreeCalls, StructArgumentsArePassedByReference)
{
    ScriptVariable* s = &fn->locals[4];
    s->kind = VAR_STRUCT;
    s->structType = 0;
    s->intData = static_cast<int32_t*>(std::calloc(4, sizeof(int32_t)));
    s->floatData = reinterpret_cast<float*>(s->intData);
    ExprNode* a0 = own(node(EXPR_KIND_UNSET));
    a0->text = static_cast<char*>(std::malloc(3));
    a0->text[0] = 'V';
    a0->text[1] = static_cast<char>(128 + 4);
    a0->text[2] = '\0';
    const int32_t size = jitCallCode(fn, callees_[2], a0, buffer, sizeof buffer);
    ASSERT_GT(size, 0);
    run(buffer, size);
    EXPECT_EQ(s->floatData[1], 42.0f);
    callees_[2]->params[0].intData = nullptr;
    callees_[2]->params[0].floatData = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Qualification

TEST_F(JitTreeCalls, TreesWithoutACodeFormDoNotQualify)
{
    intArray(0, {1, 2, 3});
    ScriptVariable* twoD = intArray(5, {1, 2, 3, 4});
    twoD->count = 2;
    twoD->count2 = 2;
    text(6, "abc", 4)->count = -1;  // a borrowed text ends at its terminator
    ExprNode* row = own(element(EXPR_INT_ELEMENT_ROW, 0, ic(0)));
    ExprNode* grid = own(element(EXPR_INT_ELEMENT_LOCAL, 5, ic(1)));
    ExprNode* borrowed = own(element(EXPR_CHAR_LOCAL, 6, ic(0)));
    ExprNode* paramText = own(element(EXPR_CHAR_PARAM, 0, ic(0)));
    ExprNode* script = own(call(0, nullptr));  // the function itself: a script function
    ExprNode* atan = own(maths('s', fc(1.0f)));
    ExprNode* sine = own(maths('W', fc(1.0f)));
    ExprNode* tangent = own(maths('S', fc(1.0f)));
    ExprNode* null = nullptr;
    for (ExprNode* tree : {row, grid, borrowed, paramText, script, atan, null}) {
        EXPECT_FALSE(jitFloatTreeQualifies(fn, tree));
        EXPECT_FALSE(jitStackTreeQualifies(fn, tree));
        EXPECT_FALSE(jitIntTreeQualifies(fn, tree));
    }
    // Maths have no integer form; the tangent has no register-stack form.
    EXPECT_TRUE(jitFloatTreeQualifies(fn, sine));
    EXPECT_FALSE(jitIntTreeQualifies(fn, sine));
    EXPECT_TRUE(jitFloatTreeQualifies(fn, tangent));
    EXPECT_FALSE(jitStackTreeQualifies(fn, tangent));
    // A condition never calls (the tree evaluator may skip the call).
    ExprNode* condCall = own(bin(EXPR_LESS, call(2, arg(fc(1.0f))), fc(2.0f)));
    EXPECT_FALSE(jitConditionQualifies(fn, condCall));
    // Stores into a built-in row or a two-dimensional array have no form.
    int32_t v = 1;
    ExprNode* value = own(intVar(&v));
    EXPECT_EQ(jitAssignmentCode(fn, row, JIT_ASSIGN_SET, value, false, buffer, sizeof buffer), 0);
    EXPECT_EQ(jitAssignmentCode(fn, grid, JIT_ASSIGN_SET, value, false, buffer, sizeof buffer), 0);
    // A constant is no target.
    ExprNode* constant = own(ic(3));
    EXPECT_EQ(jitAssignmentCode(fn, constant, JIT_ASSIGN_SET, value, false, buffer, sizeof buffer), 0);
}

TEST_F(JitTreeEmit, MalformedTreesAreRefusedWithoutFault)
{
    ExprNode* unset = own(node(EXPR_KIND_UNSET));
    ExprNode* halfSum = own(bin(EXPR_ADD, floatVar(&x), nullptr));
    ExprNode* halfChain = own(chain(floatVar(&x), {nullptr}, floatVar(&y), false));
    ExprNode* openChain = own(chain(intVar(&a), {}, nullptr, false));
    ExprNode* noLetter = own(maths('W', floatVar(&x)));
    std::free(noLetter->text);
    noLetter->text = nullptr;
    ExprNode* noArgument = own(maths('q', nullptr));
    ExprNode* noIndex = own(element(EXPR_INT_ELEMENT_LOCAL, 0, nullptr));
    ExprNode* noVariable = own(element(EXPR_INT_ELEMENT_LOCAL, 99, ic(0)));
    ExprNode* remainder = own(bin(EXPR_REM, nullptr, ic(2)));
    ExprNode* halfCondition = own(bin(EXPR_LESS, intVar(&a), nullptr));
    ExprNode* andOfNothing = own(bin(EXPR_AND, nullptr, bin(EXPR_LESS, intVar(&a), ic(1))));
    for (ExprNode* tree : {unset, halfSum, halfChain, openChain, noLetter, noArgument, noIndex, noVariable, remainder}) {
        EXPECT_FALSE(jitFloatTreeQualifies(fn, tree));
        EXPECT_FALSE(jitStackTreeQualifies(fn, tree));
        EXPECT_FALSE(jitIntTreeQualifies(fn, tree));
        EXPECT_FALSE(jitConditionQualifies(fn, tree));
        float target = 0;
        ExprNode* t = own(floatVar(&target));
        EXPECT_EQ(jitAssignmentCode(fn, t, JIT_ASSIGN_SET, tree, true, buffer, sizeof buffer), 0);
    }
    EXPECT_FALSE(jitConditionQualifies(fn, halfCondition));
    EXPECT_FALSE(jitConditionQualifies(fn, andOfNothing));
    EXPECT_EQ(fn->intTop, 0);
    EXPECT_EQ(fn->floatTop, 0);
}

TEST_F(JitTreeEmit, RegisterStackDepthIsBounded)
{
    // A right-leaning tree of nine subtrees needs nine registers: no stack form, memory form fine.
    ExprNode* tree = floatVar(&x);
    for (int k = 0; k < 9; ++k) {
        tree = bin(EXPR_ADD, floatVar(&y), bin(EXPR_MUL, floatVar(&z), tree));
    }
    own(tree);
    EXPECT_FALSE(jitStackTreeQualifies(fn, tree));
    EXPECT_TRUE(jitFloatTreeQualifies(fn, tree));
    EXPECT_EQ(bitsOf(runFloat(tree, true)), bitsOf(evalTreeFloat(fn, tree)));
}

TEST_F(JitTreeEmit, CodeThatDoesNotFitIsRefused)
{
    ExprNode* tree = own(bin(EXPR_ADD, floatVar(&x), bin(EXPR_MUL, floatVar(&y), floatVar(&z))));
    float target = 0;
    ExprNode* t = own(floatVar(&target));
    uint8_t room[256];
    const int32_t length = jitAssignmentCode(fn, t, JIT_ASSIGN_SET, tree, false, room, sizeof room);
    ASSERT_GT(length, 1);
    // One byte short of the code.
    EXPECT_EQ(jitAssignmentCode(fn, t, JIT_ASSIGN_SET, tree, false, room, length - 1), 0);
}

TEST_F(JitTreeEmit, LineCodeRunsFromTheFunctionBlock)
{
    SourceLine lines[2]{};
    fn->lines = lines;
    fn->lineCount = 2;
    float target = 0;
    ExprNode* t = own(floatVar(&target));
    ExprNode* value = own(bin(EXPR_ADD, floatVar(&x), floatVar(&y)));
    ExprNode* cond = own(bin(EXPR_LESS, floatVar(&target), fc(4.0f)));
    lines[0].tree3 = t;
    lines[0].tree = value;
    ASSERT_TRUE(generateLineAssignmentCode(fn, &lines[0], JIT_ASSIGN_SET, true));
    lines[0].tree3 = nullptr;
    lines[0].tree = nullptr;
    ASSERT_TRUE(generateConditionCode(fn, &lines[1], cond));
    ExprNode* index = own(bin(EXPR_MUL, intVar(&a), floatVar(&y)));  // 3 * trunc 1.9
    ASSERT_TRUE(generateIndexCode(fn, &lines[1], index));
    ASSERT_TRUE(jitCommitFunctionCode(fn));
    using LineCode = int32_t(YUB_MSABI*)();
    reinterpret_cast<LineCode>(lines[0].jitCode)();
    EXPECT_EQ(target, 1.2f + 1.9f);
    EXPECT_EQ(reinterpret_cast<LineCode>(lines[1].jitCode)(), 1);
    EXPECT_EQ(reinterpret_cast<LineCode>(lines[1].jitCode2)(), 3);
    releaseCodeBlock(fn->codeBlock, fn->codeBlockSize);
    fn->codeBlock = nullptr;
    fn->lines = nullptr;
    fn->lineCount = 0;
}

}  // namespace
