// Seeded random trees: every form that qualifies must give the tree evaluator's bits.

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "jit_tree_fixture.h"
#include "script/expressions/expr_operands.h"
#include "script/machine/jit_expr.h"
#include "script/machine/jit_line.h"
#include "script/run/condition_eval.h"
#include "script/run/tree_eval.h"

namespace {

// Builds random expression trees from a fixed seed and checks that generated machine code computes
// what the evaluators compute. tree() recurses down to leaf(), whose array elements take their
// subscripts from index(), and all of them draw through pick() from one generator. The tests then
// compile each tree or condition into the fixture's buffer, run it and compare. GoogleTest makes a
// new fixture for each test, so both start from the same seed, and adding or reordering a draw
// changes what is built after it.
class JitTreeRandom : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        intArray(0, {3, -7, 12, 0, 25});
        floatArray(1, {0.5f, -2.25f, 7.75f, 1.5f});
        text(2, "Az\xE9!", 6);
    }

    ExprNode* leaf()
    {
        // Seven draws have their own case; 7 and 8 fall to the default, so an int variable comes
        // up three times in nine.
        switch (pick(9)) {
        case 0:
            return intVar(&ints[pick(4)]);
        case 1:
            return floatVar(&floats[pick(5)]);
        case 2:
            return ic(static_cast<int32_t>(pick(41)) - 20);
        case 3:
            return fc(floatConstants[pick(6)]);
        case 4:
            return element(EXPR_INT_ELEMENT_LOCAL, 0, index());
        case 5:
            return element(EXPR_FLOAT_ELEMENT_LOCAL, 1, index());
        case 6:
            return element(EXPR_CHAR_LOCAL, 2, index());
        default:
            return intVar(&ints[pick(4)]);
        }
    }

    // Indices in and out of range, leaves and small computed ones.
    ExprNode* index()
    {
        switch (pick(4)) {
        case 0:
            // Gives -1 to 6, so the five-element array is missed on both sides. The cast comes
            // before the subtraction to keep -1 signed.
            return ic(static_cast<int32_t>(pick(8)) - 1);
        case 1:
            return intVar(&ints[pick(4)]);
        case 2:
            return floatVar(&floats[pick(5)]);
        default:
            // Adds 0 to 2 to a variable: 2 becomes 2 to 4, where 4 is inside the int array but
            // past the four floats, while -5, 17 and 1000 stay outside both.
            return bin(EXPR_ADD, intVar(&ints[pick(4)]), ic(static_cast<int32_t>(pick(3))));
        }
    }

    ExprNode* tree(int depth)
    {
        // Below the depth limit half the nodes are still leaves: 1/4 here, plus 3/4 times the 3/9
        // that reach the default case.
        if (depth <= 0 || pick(4) == 0) {
            return leaf();
        }
        switch (pick(9)) {
        case 0:
            return bin(EXPR_ADD, tree(depth - 1), tree(depth - 1));
        case 1:
            return bin(EXPR_MUL, tree(depth - 1), tree(depth - 1));
        case 2:
            return bin(EXPR_DIV, tree(depth - 1), tree(depth - 1));
        case 3:
            return bin(EXPR_REM, tree(depth - 1), tree(depth - 1));
        case 4: {
            std::vector<ExprNode*> middle;
            // Zero to two middle operands, so a chain has two to four in total.
            for (uint32_t k = pick(3); k > 0; --k) {
                middle.push_back(tree(depth - 1));
            }
            return chain(tree(depth - 1), middle, tree(depth - 1), pick(2) == 0);
        }
        case 5: {
            static const char letters[] = "QRZWqrUYS";
            // The bound must equal the number of letters; one more would pick the string's
            // terminator.
            return maths(letters[pick(9)], tree(depth - 1));
        }
        default:
            return leaf();
        }
    }

    // Yields 0 to n - 1; n must not be 0.
    uint32_t pick(uint32_t n) { return static_cast<uint32_t>(rng() % n); }

    // Any NaN matches any other, but 0 and -0 differ because their bits do.
    static bool sameFloat(float a, float b) { return (std::isnan(a) && std::isnan(b)) || bitsOf(a) == bitsOf(b); }

    std::mt19937 rng{20261217};
    // Trees hold pointers to these values, so they must not change between the reference
    // evaluation and the generated run.
    int32_t ints[4] = {2, -5, 17, 1000};
    float floats[5] = {1.5f, -0.75f, 3.25f, 100.5f, 0.0f};
    const float floatConstants[6] = {0.5f, -1.25f, 2.0f, 0.1f, 7.0f, -3.5f};
};

TEST_F(JitTreeRandom, ThousandTreesInEveryFormMatchTheTreeEvaluator)
{
    int32_t stackRuns = 0;
    int32_t intRuns = 0;
    for (int n = 0; n < 1000; ++n) {
        ExprNode* t = own(tree(5));
        SCOPED_TRACE("tree " + std::to_string(n));
        // A float target takes an int-valued tree's exact int value, converted once (0, not -0).
        const float reference =
            treeIsIntValued(t) ? static_cast<float>(evalTreeInt(fn, t)) : evalTreeFloat(fn, t);
        float target = 0;
        // Bound to the local's address, so the generated store is read back directly from target.
        ExprNode* dest = own(floatVar(&target));
        for (bool shallow : {false, true}) {
            const int32_t size = jitAssignmentCode(fn, dest, JIT_ASSIGN_SET, t, shallow, buffer, sizeof buffer);
            ASSERT_GT(size, 0);
            run(buffer, size);
            EXPECT_TRUE(sameFloat(target, reference)) << target << " vs " << reference << (shallow ? " stack" : " memory");
        }
        stackRuns += jitStackTreeQualifies(fn, t) ? 1 : 0;
        // An int target: the int value of an int-arithmetic tree (int quotients truncated, 999999
        // for a zero divisor), else the float value truncated.
        int32_t intTarget = 0;
        ExprNode* intDest = own(intVar(&intTarget));
        const int32_t size = jitAssignmentCode(fn, intDest, JIT_ASSIGN_SET, t, false, buffer, sizeof buffer);
        if (size > 0) {
            ++intRuns;
            run(buffer, size);
            const int32_t expected = treeIsIntArithmetic(t) ? evalTreeInt(fn, t) : scriptFloatToInt(reference);
            EXPECT_EQ(intTarget, expected);
        }
    }
    // Keeps a change to the generator from quietly leaving few trees that qualify for the stack
    // form.
    EXPECT_GT(stackRuns, 500);
    // The loop tolerates a tree without int code, but this check then fails, so every tree must
    // compile.
    EXPECT_EQ(intRuns, 1000);
}

TEST_F(JitTreeRandom, RandomConditionsMatchTheConditionEvaluator)
{
    static const uint8_t comparisons[] = {EXPR_EQUAL, EXPR_GREATER_EQUAL, EXPR_LESS_EQUAL,
                                          EXPR_GREATER, EXPR_LESS, EXPR_NOT_EQUAL};
    int32_t runs = 0;
    for (int n = 0; n < 1000; ++n) {
        auto comparison = [&] { return bin(comparisons[pick(6)], tree(2), tree(2)); };
        // One condition in three joins two comparisons with AND or OR; the others are a single
        // comparison.
        ExprNode* c = pick(3) == 0 ? bin(pick(2) == 0 ? EXPR_AND : EXPR_OR, comparison(), comparison()) : comparison();
        own(c);
        SCOPED_TRACE("condition " + std::to_string(n));
        const int32_t size = jitConditionCode(fn, c, buffer, sizeof buffer);
        if (size == 0) {
            continue;
        }
        ++runs;
        // Generated code must return exactly 1 for true, not just a nonzero value.
        EXPECT_EQ(run(buffer, size), evalCondition(fn, c) ? 1 : 0);
    }
    EXPECT_EQ(runs, 1000);
}

}  // namespace
