// Random value and condition trees: the finished blocks give what a direct evaluation of the same
// tree gives, operation by operation in single precision, and what the tree evaluators give.
// Catches temporaries that overlap and literal or operand-order mix-ups in deep trees.

#include <cmath>
#include <cstring>
#include <random>

#include "bytecode_fixture.h"
#include "script/expressions/expr_tree.h"
#include "script/run/condition_eval.h"
#include "script/run/tree_eval.h"

namespace {

class RandomTrees : public BytecodeTest {
protected:
    void SetUp() override
    {
        BytecodeTest::SetUp();
        for (int32_t k = 0; k < 3; ++k) {
            ints_[k] = local(VAR_INT);
            floats_[k] = local(VAR_FLOAT);
        }
        ints_[0]->intValue = 7;
        ints_[1]->intValue = -3;
        ints_[2]->intValue = 100;
        floats_[0]->floatValue = 0.5f;
        floats_[1]->floatValue = -2.25f;
        floats_[2]->floatValue = 3.0f;
    }

    ExprNode* leaf()
    {
        switch (rng_() % 4) {
        case 0: return intVar(ints_[rng_() % 3]);
        case 1: return floatVar(floats_[rng_() % 3]);
        case 2: return intConst(static_cast<int32_t>(rng_() % 9) - 4);
        default: return floatConst(static_cast<float>(static_cast<int32_t>(rng_() % 17) - 8) * 0.25f);
        }
    }

    ExprNode* tree(int32_t depth)
    {
        if (depth == 0 || rng_() % 4 == 0) {
            return leaf();
        }
        switch (rng_() % (withRemainder_ ? 5 : 4)) {
        case 4: return node(EXPR_REM, tree(depth - 1), tree(depth - 1));
        case 0: return node(EXPR_ADD, tree(depth - 1), tree(depth - 1));
        case 1: return node(EXPR_MUL, tree(depth - 1), tree(depth - 1));
        case 2: return node(EXPR_DIV, tree(depth - 1), tree(depth - 1));
        default: {
            const int32_t terms = 1 + static_cast<int32_t>(rng_() % 3);
            ExprNode* head = node(EXPR_SUB, tree(depth - 1));
            ExprNode* at = head;
            for (int32_t k = 1; k < terms; ++k) {
                ExprNode* link = node(EXPR_SUB, tree(depth - 1));
                at->next = link;
                at = link;
            }
            at->right = tree(depth - 1);
            if (at != head && rng_() % 2 == 0) {
                at->kind = EXPR_ADD;
            }
            return head;
        }
        }
    }

    static float eval(const ExprNode* n)
    {
        if (n->intLeaf != nullptr) {
            return static_cast<float>(*n->intLeaf);
        }
        if (n->floatLeaf != nullptr) {
            return *n->floatLeaf;
        }
        switch (n->kind) {
        case EXPR_ADD: return eval(n->left) + eval(n->right);
        case EXPR_MUL: return eval(n->left) * eval(n->right);
        case EXPR_DIV: return eval(n->left) / eval(n->right);
        default: {
            float t = eval(n->left);
            const ExprNode* link = n;
            while (link->next != nullptr) {
                link = link->next;
                t = t - eval(link->left);
            }
            return link->kind == EXPR_ADD ? t + eval(link->right) : t - eval(link->right);
        }
        }
    }

    static bool same(float a, float b)
    {
        return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
    }

    std::mt19937 rng_{20261217};
    bool withRemainder_ = false;
    ScriptVariable* ints_[3] = {};
    ScriptVariable* floats_[3] = {};
};

TEST_F(RandomTrees, FloatValuesMatchADirectEvaluation)
{
    for (int32_t round = 0; round < 1500; ++round) {
        ExprNode* t = keep(tree(6));
        BytecodeBlock* blk = block();
        fn()->floatTop = 0;
        fn()->intTop = 0;
        ASSERT_EQ(buildFloatValue(blk, nullptr, t), 1);
        ASSERT_EQ(blk->incomplete, 0);
        EXPECT_EQ(fn()->floatTop, 1);
        EXPECT_EQ(fn()->intTop, 0);
        finishBytecodeBlock(blk);
        const float want = eval(t);
        const float got = runBytecode(blk);
        ASSERT_TRUE(same(got, want)) << "round " << round << ": " << got << " != " << want;
        ASSERT_TRUE(same(got, evalTreeFloat(fn(), t))) << "round " << round;
    }
}

TEST_F(RandomTrees, ValuesWithRemaindersMatchTheTreeEvaluators)
{
    withRemainder_ = true;
    for (int32_t round = 0; round < 1500; ++round) {
        ExprNode* t = keep(tree(5));
        // Prepared as compiled trees are: int values of trees with float parts truncate once.
        prepareExprTree(fn(), 0, t);
        BytecodeBlock* f = block();
        fn()->floatTop = 0;
        fn()->intTop = 0;
        buildFloatValue(f, nullptr, t);
        ASSERT_EQ(f->incomplete, 0);
        finishBytecodeBlock(f);
        const float got = runBytecode(f);
        const float want = evalTreeFloat(fn(), t);
        ASSERT_TRUE(same(got, want)) << "round " << round << ": " << got << " != " << want;

        BytecodeBlock* i = block();
        fn()->floatTop = 0;
        fn()->intTop = 0;
        buildIntValue(i, t);
        ASSERT_EQ(i->incomplete, 0);
        EXPECT_EQ(fn()->intTop, 1);
        finishBytecodeBlock(i);
        runBytecode(i);
        ASSERT_EQ(fn()->intTemps[0], evalTreeInt(fn(), t)) << "round " << round;
    }
}

TEST_F(RandomTrees, ConditionsMatchADirectEvaluation)
{
    const uint8_t comparisons[] = {EXPR_EQUAL, EXPR_NOT_EQUAL, EXPR_GREATER_EQUAL,
                                   EXPR_LESS_EQUAL, EXPR_GREATER, EXPR_LESS};
    auto compare = [](uint8_t kind, float l, float r) {
        switch (kind) {
        case EXPR_EQUAL: return l == r;
        case EXPR_NOT_EQUAL: return l != r;
        case EXPR_GREATER_EQUAL: return l >= r;
        case EXPR_LESS_EQUAL: return l <= r;
        case EXPR_GREATER: return l > r;
        default: return l < r;
        }
    };
    for (int32_t round = 0; round < 500; ++round) {
        // (c0 op c1) op c2, each ci a comparison of two small trees.
        bool want = false;
        ExprNode* root = nullptr;
        for (int32_t k = 0; k < 3; ++k) {
            const uint8_t kind = comparisons[rng_() % 6];
            ExprNode* c = node(kind, tree(2), tree(2));
            const bool value = compare(kind, eval(c->left), eval(c->right));
            if (root == nullptr) {
                root = c;
                want = value;
            } else if (rng_() % 2 == 0) {
                root = node(EXPR_AND, root, c);
                want = want && value;
            } else {
                root = node(EXPR_OR, root, c);
                want = want || value;
            }
        }
        keep(root);
        BytecodeBlock* blk = block();
        fn()->conditionTop = 0;
        buildCondition(blk, root);
        ASSERT_EQ(blk->incomplete, 0);
        EXPECT_EQ(fn()->conditionTop, 1);
        finishBytecodeBlock(blk);
        ASSERT_EQ(runBytecodeCondition(blk), want ? 1 : 0) << "round " << round;
        ASSERT_EQ(runBytecodeCondition(blk), evalCondition(fn(), root) ? 1 : 0) << "round " << round;
    }
}

}  // namespace
