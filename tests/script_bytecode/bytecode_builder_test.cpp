// The builder on hand-built prepared trees: the instructions it picks, where results go, the
// joining of lines, and the values the finished blocks compute.

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bytecode_fixture.h"
#include "script/compile/compile_errors.h"
#include "script/compile/struct_type.h"

namespace {

// Runs the builder on up to ten source lines of one function. A test gives lines their trees with
// assign, checks the chosen instructions, calls finishAll and only then runs blocks and looks at
// the variables. Operand pointers in the instructions point straight at the variables' storage, so
// a finished block can run repeatedly with new values.
class Builder : public BytecodeTest {
protected:
    static constexpr int32_t LINES = 10;

    void SetUp() override
    {
        BytecodeTest::SetUp();
        lines_ = std::make_unique<SourceLine[]>(LINES);
        // The function only borrows the array; the fixture owns it and must outlast the function's
        // use of it.
        fn()->lines = lines_.get();
        fn()->lineCount = LINES;
        // Together with mergeHead this says that no run of joinable lines has begun, so the first
        // plain line heads its own block.
        fn()->lastCodeLine = CODE_RUN_NONE_START;
        fn()->mergeHead = CODE_RUN_NONE_START;
    }

    void TearDown() override
    {
        // Frees the trees and blocks before the base class tears down the function they refer to.
        // Lines a test never used hold null pointers.
        for (int32_t i = 0; i < LINES; ++i) {
            SourceLine& l = lines_[i];
            freeExprTree(l.tree);
            freeExprTree(l.tree3);
            destroyBytecodeBlock(l.bytecode);
        }
        BytecodeTest::TearDown();
    }

    // An assignment line as code generation leaves it for the builder, built the way the
    // integration does it: line block and spare block, spare and emptied blocks deleted.
    BytecodeLineResult assign(int32_t index, ExprNode* target, const char* op, ExprNode* value, int32_t targetMode = -1)
    {
        // The line takes over both trees, and TearDown frees them. tree3 is the target and tree
        // the value, and a line index must not be used twice in one test, or the first trees would
        // leak.
        SourceLine& l = lines_[index];
        l.tree3 = target;
        l.tree = value;
        // The line keeps only the pointer, so the text is copied into the fixture, which lives as
        // long as the line. The buffer has room for three characters and the terminator.
        std::snprintf(op_[index], sizeof op_[index], "%s", op);
        l.expression = op_[index];
        l.ownerFunction = fn();
        l.bytecode = createBytecodeBlock(fn());
        // A second block for the builder to work with. It is destroyed whatever the result, so
        // nothing may keep a pointer to it.
        BytecodeBlock* spare = createBytecodeBlock(fn());
        const BytecodeLineResult r = buildAssignment(l.bytecode, spare, index, &l, targetMode);
        destroyBytecodeBlock(spare);
        return r;
    }

    SourceLine& line(int32_t i) { return lines_[i]; }

    // Finishes every line's block, as generation does at its end.
    void finishAll()
    {
        // Covers lines without a block as well, and tests that build further lines call it again
        // over blocks already finished.
        for (int32_t i = 0; i < LINES; ++i) {
            finishBytecodeBlock(lines_[i].bytecode);
        }
    }

private:
    std::unique_ptr<SourceLine[]> lines_;
    char op_[LINES][4] = {};
};

TEST_F(Builder, FloatSumWithConstantIsOneLiteralInstructionIntoTheTarget)
{
    ScriptVariable* a = local(VAR_FLOAT);
    ScriptVariable* b = local(VAR_FLOAT);
    // The constant becomes part of the instruction and the target its destination, so neither a
    // temporary nor a final move is needed.
    ASSERT_EQ(assign(0, floatVar(a), "=", node(EXPR_ADD, floatVar(b), floatConst(2.5f))), BYTECODE_LINE_PLAIN);
    BytecodeBlock* blk = line(0).bytecode;
    ASSERT_EQ(opcodes(blk), std::vector<int32_t>{BYTECODE_ADDLITERALFFF});
    EXPECT_EQ(at(blk, 0).destination, &a->floatValue);
    EXPECT_EQ(at(blk, 0).source, &b->floatValue);
    EXPECT_EQ(line(0).type, BYTECODE_LINE_OPGENERATED);
    // Names the line to go on with, here the one right after.
    EXPECT_EQ(line(0).jumpTarget, 1);
    finishAll();
    b->floatValue = 1.0f;
    runBytecode(blk);
    EXPECT_FLOAT_EQ(a->floatValue, 3.5f);

    // A constant on the left moves to the literal too.
    ASSERT_EQ(assign(2, floatVar(a), "=", node(EXPR_MUL, floatConst(4.0f), floatVar(b))), BYTECODE_LINE_PLAIN);
    ASSERT_EQ(opcodes(line(2).bytecode), std::vector<int32_t>{BYTECODE_MULLITERALFFF});
    EXPECT_EQ(at(line(2).bytecode, 0).source, &b->floatValue);
}

TEST_F(Builder, IntProductGoesStraightIntoTheIntTargetAndWraps)
{
    ScriptVariable* n = local(VAR_INT);
    ScriptVariable* i = local(VAR_INT);
    ASSERT_EQ(assign(0, intVar(n), "=", node(EXPR_MUL, intVar(i), intConst(3))), BYTECODE_LINE_PLAIN);
    BytecodeBlock* blk = line(0).bytecode;
    ASSERT_EQ(opcodes(blk), std::vector<int32_t>{BYTECODE_MULIII});
    EXPECT_EQ(at(blk, 0).destination, &n->intValue);
    finishAll();
    // 2^24 + 1 is the first whole number a float cannot hold, so a detour through floats would
    // change the product.
    i->intValue = 16777217;
    runBytecode(blk);
    EXPECT_EQ(n->intValue, 50331651);  // exact: never through a float
    // Three times INT32_MAX is 6442450941; less 2^32 that leaves 2147483645.
    i->intValue = INT32_MAX;
    runBytecode(blk);
    EXPECT_EQ(n->intValue, 2147483645);  // wraps
}

TEST_F(Builder, MixedIntTargetForms)
{
    ScriptVariable* n = local(VAR_INT);
    ScriptVariable* i = local(VAR_INT);
    ScriptVariable* x = local(VAR_FLOAT);
    ScriptVariable* y = local(VAR_FLOAT);
    // Order does not matter for a sum, so int + float and float + int pick the same instruction.
    // Each value tree passes to its line through assign.
    const struct {
        ExprNode* value;
        std::vector<int32_t> expected;
    } cases[] = {
        {node(EXPR_ADD, intVar(i), floatVar(x)), {BYTECODE_ADDIIF}},
        {node(EXPR_ADD, floatVar(x), intVar(i)), {BYTECODE_ADDIIF}},
        {node(EXPR_MUL, floatVar(x), floatVar(y)), {BYTECODE_MULIFF}},
        {node(EXPR_ADD, intVar(i), node(EXPR_MUL, floatVar(x), floatVar(y))),
         {BYTECODE_MULFFF, BYTECODE_ADDIIF}},
        // An int quotient for an int target: int division, as the trees compute it.
        {node(EXPR_ADD, node(EXPR_DIV, intVar(i), intVar(i)), intVar(i)), {BYTECODE_DIVIII, BYTECODE_ADDIII}},
    };
    int32_t k = 0;
    for (const auto& c : cases) {
        ASSERT_EQ(assign(k, intVar(n), "=", c.value), BYTECODE_LINE_PLAIN);
        EXPECT_EQ(opcodes(line(k).bytecode), c.expected) << k;
        k += 2;  // keep the lines apart so that none joins the previous one
    }
    finishAll();
    i->intValue = 3;
    x->floatValue = 0.75f;
    y->floatValue = 2.0f;
    runBytecode(line(6).bytecode);
    EXPECT_EQ(n->intValue, 4);  // 3 + 1.5 truncated
}

// Values the tree evaluators compute as ints (int leaves joined by "+", "-", "*", "%") are computed
// in int arithmetic here too: through floats they would lose digits past 2^24.
TEST_F(Builder, IntValuedValuesKeepEveryDigit)
{
    ScriptVariable* n = local(VAR_INT);
    ScriptVariable* i = local(VAR_INT);
    ScriptVariable* f = local(VAR_FLOAT);
    ScriptVariable* a = local(VAR_INT_ARRAY, 4);
    // n = i * 3 + n; f = i + 1; n += i; f -= i; a[n % 4 + 1] = i * 2 + 1
    ASSERT_EQ(assign(0, intVar(n), "=", node(EXPR_ADD, node(EXPR_MUL, intVar(i), intConst(3)), intVar(n))),
              BYTECODE_LINE_PLAIN);
    EXPECT_EQ(opcodes(line(0).bytecode), (std::vector<int32_t>{BYTECODE_MULIII, BYTECODE_ADDIII}));
    ASSERT_EQ(assign(2, floatVar(f), "=", node(EXPR_ADD, intVar(i), intConst(1))), BYTECODE_LINE_PLAIN);
    ASSERT_EQ(assign(4, intVar(n), "+=", intVar(i)), BYTECODE_LINE_PLAIN);  // no handler left to run
    ASSERT_EQ(assign(6, floatVar(f), "-=", intVar(i)), BYTECODE_LINE_PLAIN);
    // The index expression hangs on next, and the node's own index names the array.
    ExprNode* element = node(EXPR_INT_ELEMENT_LOCAL);
    element->index = localIndex(a);
    element->next = node(EXPR_ADD, node(EXPR_REM, intVar(n), intConst(4)), intConst(1));
    ASSERT_EQ(assign(8, element, "=", node(EXPR_ADD, node(EXPR_MUL, intVar(i), intConst(2)), intConst(1)), 3),
              BYTECODE_LINE_PLAIN);
    // The store comes last, when value and array index have both been computed.
    EXPECT_EQ(at(line(8).bytecode, line(8).bytecode->nodeCount - 1).opcode, BYTECODE_STOREINTDII);
    finishAll();

    // The lines run in order and build on each other: n from the first feeds the third, and f from
    // the second feeds the fourth.
    i->intValue = 16777217;
    n->intValue = 0;
    runBytecode(line(0).bytecode);
    EXPECT_EQ(n->intValue, 50331651);
    runBytecode(line(2).bytecode);
    EXPECT_EQ(f->floatValue, 16777218.0f);
    // 50331651 + 16777217 = 67108868.
    runBytecode(line(4).bytecode);
    EXPECT_EQ(n->intValue, 67108868);
    // float(16777217) rounds to 16777216, so 16777218 less that is 2, where int arithmetic would
    // give 1.
    runBytecode(line(6).bytecode);
    EXPECT_EQ(f->floatValue, 2.0f);  // a float target takes float(i), as the handlers do
    // The index is 2 % 4 + 1 = 3, and the value 16777217 * 2 + 1 = 33554435.
    n->intValue = 2;
    runBytecode(line(8).bytecode);
    EXPECT_EQ(a->intData[3], 33554435);
}

TEST_F(Builder, SubtractionChainUsesOneTemporaryThenMovesIntoTheTarget)
{
    ScriptVariable* f = local(VAR_FLOAT);
    ScriptVariable* x = local(VAR_FLOAT);
    ScriptVariable* y = local(VAR_FLOAT);
    // Means 1 - x - y. The running value stays in one temporary, and the target is written only by
    // the last move.
    ASSERT_EQ(assign(0, floatVar(f), "=", chain(floatConst(1.0f), {floatVar(x), floatVar(y)})), BYTECODE_LINE_PLAIN);
    BytecodeBlock* blk = line(0).bytecode;
    ASSERT_EQ(opcodes(blk), (std::vector<int32_t>{BYTECODE_MOVLITERALFF, BYTECODE_SUBFFF, BYTECODE_SUBFFF,
                                                  BYTECODE_MOVFF}));
    float* t0 = &fn()->floatTemps[0];
    EXPECT_EQ(at(blk, 0).destination, t0);
    EXPECT_EQ(at(blk, 1).destination, t0);
    EXPECT_EQ(at(blk, 3).destination, &f->floatValue);
    EXPECT_EQ(at(blk, 3).source, t0);
    finishAll();
    // 1 - 0.25 - 0.5 = 0.25.
    x->floatValue = 0.25f;
    y->floatValue = 0.5f;
    runBytecode(blk);
    EXPECT_FLOAT_EQ(f->floatValue, 0.25f);
}

TEST_F(Builder, ChainTermsOfEveryForm)
{
    ScriptVariable* i = local(VAR_INT);
    ScriptVariable* x = local(VAR_FLOAT);
    BytecodeBlock* blk = block();
    // x - 0.5 - i - (x * x) + 2.0
    ExprNode* tree = keep(chain(floatVar(x), {floatConst(0.5f), intVar(i), node(EXPR_MUL, floatVar(x), floatVar(x)),
                                              floatConst(2.0f)},
                                true));
    // The flag given to chain above makes the last term an addition; the others are subtracted. A
    // constant term becomes a literal instruction, an int variable is subtracted directly, and
    // only the product needs work of its own before its subtraction.
    EXPECT_EQ(buildFloatValue(blk, nullptr, tree), 1);
    EXPECT_EQ(opcodes(blk), (std::vector<int32_t>{BYTECODE_MOVFF, BYTECODE_SUBLITERALFFF, BYTECODE_SUBFFI,
                                                  BYTECODE_MULFFF, BYTECODE_SUBFFF, BYTECODE_ADDLITERALFFF}));
    // One temporary stays taken, the one with the result; what the product used has been given
    // back.
    EXPECT_EQ(fn()->floatTop, 1);
    finishBytecodeBlock(blk);
    x->floatValue = 3.0f;
    i->intValue = 1;
    EXPECT_FLOAT_EQ(runBytecode(blk), 3.0f - 0.5f - 1.0f - 9.0f + 2.0f);
}

// Int values (indices, int arguments) of int-valued trees compute in ints throughout; a tree that
// preparation marked as having float parts is computed as a float and truncated once at the end.
TEST_F(Builder, IntValuesPickIntOpcodesAndLiterals)
{
    ScriptVariable* i = local(VAR_INT);
    ScriptVariable* j = local(VAR_INT);
    ScriptVariable* x = local(VAR_FLOAT);
    // Sets the mark that preparation would leave on a tree with float parts. These trees are built
    // by hand, so without it the builder would treat them as int-valued.
    const auto floatParts = [](ExprNode* n) {
        n->valueKind = EXPR_VALUE_FLOAT_PARTS;
        return n;
    };
    // Marked trees lose their fraction once, at the end: 7 * (2.5 * 2.5) = 43.75 gives 43, where
    // truncating the inner product first would give 42. An int division by the constant 0 gives
    // 999999, the same result the tree evaluator has.
    const struct {
        ExprNode* tree;
        std::vector<int32_t> expected;  // empty: float work, then one conversion
        int32_t value;                  // with i = 7, j = 2, x = 2.5
    } cases[] = {
        {node(EXPR_ADD, intVar(i), intVar(j)), {BYTECODE_ADDIII}, 9},
        {floatParts(node(EXPR_ADD, intVar(i), floatVar(x))), {}, 9},
        {floatParts(node(EXPR_MUL, floatVar(x), intVar(j))), {}, 5},
        {floatParts(node(EXPR_DIV, floatVar(x), floatVar(x))), {}, 1},
        {node(EXPR_ADD, node(EXPR_MUL, intVar(i), intVar(j)), intConst(5)),
         {BYTECODE_MULIII, BYTECODE_ADDLITERALIII}, 19},
        {node(EXPR_MUL, intConst(3), node(EXPR_ADD, intVar(i), intVar(j))),
         {BYTECODE_ADDIII, BYTECODE_MULLITERALIII}, 27},
        {node(EXPR_DIV, node(EXPR_ADD, intVar(i), intVar(j)), intConst(0)),
         {BYTECODE_ADDIII, BYTECODE_DIVLITERALIII}, 999999},
        {floatParts(node(EXPR_DIV, floatVar(x), node(EXPR_ADD, intVar(j), intVar(j)))), {}, 0},
        {floatParts(node(EXPR_MUL, intVar(i), node(EXPR_MUL, floatVar(x), floatConst(2.5f)))), {}, 43},
        {floatParts(chain(intVar(i), {intConst(1), floatVar(x)})), {}, 3},
        {node(EXPR_REM, intVar(i), intVar(j)), {BYTECODE_MODULO}, 1},
        {node(EXPR_SHIFT_LEFT, intVar(i), intConst(2)), {BYTECODE_SHL}, 28},
    };
    i->intValue = 7;
    j->intValue = 2;
    x->floatValue = 2.5f;
    for (const auto& c : cases) {
        // Hands the tree to the fixture, since no line owns it here.
        keep(c.tree);
        BytecodeBlock* blk = block();
        // Each build leaves its result in one int temporary, so the count goes back to 0 for the
        // next result to land in slot 0 again, where it is read below.
        fn()->intTop = 0;
        buildIntValue(blk, c.tree);
        const std::vector<int32_t> ops = opcodes(blk);
        if (c.expected.empty()) {
            ASSERT_FALSE(ops.empty());
            EXPECT_EQ(ops.back(), BYTECODE_MOVIF);
            // Exactly one conversion: a second one would mean that an operand had been cut before
            // the arithmetic.
            EXPECT_EQ(std::count(ops.begin(), ops.end(), BYTECODE_MOVIF), 1);
        } else {
            EXPECT_EQ(ops, c.expected);
        }
        EXPECT_EQ(fn()->intTop, 1);
        finishBytecodeBlock(blk);
        runBytecode(blk);
        EXPECT_EQ(fn()->intTemps[0], c.value);
    }
}

TEST_F(Builder, RemainderInAFloatValueTruncatesBothFloatSides)
{
    ScriptVariable* n = local(VAR_INT);
    ScriptVariable* i = local(VAR_INT);
    ScriptVariable* x = local(VAR_FLOAT);
    // n = (x * 2.5) % i
    ASSERT_EQ(assign(0, intVar(n), "=", node(EXPR_REM, node(EXPR_MUL, floatVar(x), floatConst(2.5f)), intVar(i))),
              BYTECODE_LINE_PLAIN);
    // Both sides pass through floats: the product is computed, i is converted to a float, then
    // each side is truncated to an int for the remainder. Its result becomes a float again and is
    // converted once more for the int target.
    EXPECT_EQ(opcodes(line(0).bytecode),
              (std::vector<int32_t>{BYTECODE_MULLITERALFFF, BYTECODE_MOVFI, BYTECODE_MOVIF, BYTECODE_MOVIF,
                                    BYTECODE_MODULO, BYTECODE_MOVFI, BYTECODE_MOVIF}));
    finishAll();
    x->floatValue = 3.0f;
    i->intValue = 4;
    runBytecode(line(0).bytecode);
    EXPECT_EQ(n->intValue, 3);  // 7.5 truncates to 7
    // -2.8 * 2.5 is -7, and the remainder takes the sign of the left side, hence -3.
    x->floatValue = -2.8f;
    runBytecode(line(0).bytecode);
    EXPECT_EQ(n->intValue, -3);  // -7 % 4
    // The result for a zero divisor, 999999, is below 2^24 and so survives the way through a float
    // unchanged.
    i->intValue = 0;
    runBytecode(line(0).bytecode);
    EXPECT_EQ(n->intValue, 999999);
}

TEST_F(Builder, ConditionOfIntLiteralAndFloatComparisonJoinedByAnd)
{
    ScriptVariable* i = local(VAR_INT);
    ScriptVariable* x = local(VAR_FLOAT);
    ScriptVariable* y = local(VAR_FLOAT);
    ExprNode* tree = keep(node(EXPR_AND, node(EXPR_LESS, intVar(i), intConst(10)),
                               node(EXPR_LESS, floatVar(x), floatVar(y))));
    BytecodeBlock* blk = block();
    buildCondition(blk, tree);
    // An int variable against a constant takes one instruction with the constant inside. The two
    // floats are first moved into temporaries and compared there.
    ASSERT_EQ(opcodes(blk), (std::vector<int32_t>{BYTECODE_INFIIN, BYTECODE_MOVFF, BYTECODE_MOVFF, BYTECODE_INF,
                                                  BYTECODE_AND}));
    uint8_t* c = fn()->conditionTemps;
    // The comparisons fill condition slots 0 and 1, and the AND folds them into slot 0, leaving
    // one slot taken and no float temporaries.
    EXPECT_EQ(at(blk, 0).destination, &c[0]);
    EXPECT_EQ(at(blk, 0).literal.i, 10);
    EXPECT_EQ(at(blk, 3).destination, &c[1]);
    EXPECT_EQ(at(blk, 4).destination, &c[0]);
    EXPECT_EQ(fn()->conditionTop, 1);
    EXPECT_EQ(fn()->floatTop, 0);
    finishBytecodeBlock(blk);
    i->intValue = 3;
    x->floatValue = 1.0f;
    y->floatValue = 2.0f;
    EXPECT_EQ(runBytecodeCondition(blk), 1);
    // 10 < 10 is false, so the constant itself is excluded.
    i->intValue = 10;
    EXPECT_EQ(runBytecodeCondition(blk), 0);
    i->intValue = 3;
    // Now the second comparison fails, 2 < 2, which shows that both sides of the AND count.
    x->floatValue = 2.0f;
    EXPECT_EQ(runBytecodeCondition(blk), 0);
}

TEST_F(Builder, ConditionsCompareFloatsAsFloatsAndIntsAsInts)
{
    ScriptVariable* x = local(VAR_FLOAT);
    ScriptVariable* i = local(VAR_INT);
    ScriptVariable* j = local(VAR_INT);
    BytecodeBlock* f = block();
    buildCondition(f, keep(node(EXPR_EQUAL, floatVar(x), floatConst(2.1f))));
    finishBytecodeBlock(f);
    // 2.9 and 2.1 are both 2 as ints, so an int comparison would wrongly call them equal.
    x->floatValue = 2.9f;
    EXPECT_EQ(runBytecodeCondition(f), 0);
    x->floatValue = 2.1f;
    EXPECT_EQ(runBytecodeCondition(f), 1);

    BytecodeBlock* n = block();
    // The first condition left its result in slot 0; going back to 0 puts the second result there
    // too, where the run reads it.
    fn()->conditionTop = 0;
    buildCondition(n, keep(node(EXPR_NOT_EQUAL, intVar(i), intVar(j))));
    EXPECT_EQ(opcodes(n), std::vector<int32_t>{BYTECODE_NOTEQUALII});
    finishBytecodeBlock(n);
    // These two ints turn into the same float, so only an int comparison sees the difference.
    i->intValue = 16777217;
    j->intValue = 16777216;
    EXPECT_EQ(runBytecodeCondition(n), 1);
}

TEST_F(Builder, ConsecutivePlainAssignmentsJoinIntoTheFirstLinesBlock)
{
    ScriptVariable* a = local(VAR_INT);
    ScriptVariable* b = local(VAR_FLOAT);
    ScriptVariable* c = local(VAR_INT);
    // Three plain lines in a row, where each uses the result of the one before, so the joined
    // block must keep their order: a = 5, then b = 5 * 0.5 = 2.5, then c = 2.5 cut to 2.
    ASSERT_EQ(assign(0, intVar(a), "=", intConst(5)), BYTECODE_LINE_PLAIN);
    ASSERT_EQ(assign(1, floatVar(b), "=", node(EXPR_MUL, intVar(a), floatConst(0.5f))), BYTECODE_LINE_PLAIN);
    ASSERT_EQ(assign(2, intVar(c), "=", floatVar(b)), BYTECODE_LINE_PLAIN);
    EXPECT_EQ(line(0).type, BYTECODE_LINE_OPGENERATED);
    EXPECT_EQ(line(1).type, BYTECODE_LINE_MERGED);
    EXPECT_EQ(line(2).type, BYTECODE_LINE_MERGED);
    EXPECT_EQ(line(0).jumpTarget, 3);
    EXPECT_EQ(line(1).bytecode->nodeCount, 0);
    EXPECT_EQ(line(2).bytecode->nodeCount, 0);
    // Each joined line starts with the mark of its source line.
    EXPECT_EQ(opcodes(line(0).bytecode), (std::vector<int32_t>{BYTECODE_MOVLITERALII, BYTECODE_MARKLINE, BYTECODE_MULFIF,
                                                               BYTECODE_MARKLINE, BYTECODE_MOVIF}));
    finishAll();
    runBytecode(line(0).bytecode);
    EXPECT_EQ(a->intValue, 5);
    EXPECT_FLOAT_EQ(b->floatValue, 2.5f);
    EXPECT_EQ(c->intValue, 2);

    // A value-only line ends the run; the next plain line heads a new one.
    ASSERT_EQ(assign(3, intVar(a), "+=", floatConst(0.5f)), BYTECODE_LINE_VALUE);
    ASSERT_EQ(assign(4, intVar(c), "=", intConst(1)), BYTECODE_LINE_PLAIN);
    EXPECT_EQ(line(4).type, BYTECODE_LINE_OPGENERATED);
    EXPECT_EQ(fn()->mergeHead, 4);
}

TEST_F(Builder, CompoundAndLeaflessTargetsLeaveTheValueInSlotZero)
{
    ScriptVariable* x = local(VAR_FLOAT);
    ScriptVariable* y = local(VAR_FLOAT);
    // Only y + 1 is built: 2 + 1 = 3 comes back as the result of the run, and x keeps its 10.
    ASSERT_EQ(assign(0, floatVar(x), "-=", node(EXPR_ADD, floatVar(y), floatConst(1.0f))), BYTECODE_LINE_VALUE);
    EXPECT_EQ(line(0).jumpTarget, 1);
    // Closes the run, so a following plain line cannot join a block whose result is still to be
    // used by the handler.
    EXPECT_EQ(fn()->lastCodeLine, CODE_RUN_NONE);
    finishAll();
    y->floatValue = 2.0f;
    x->floatValue = 10.0f;
    EXPECT_FLOAT_EQ(runBytecode(line(0).bytecode), 3.0f);
    EXPECT_FLOAT_EQ(x->floatValue, 10.0f);  // the handler does the subtraction
}

TEST_F(Builder, ElementStoreOfAnIntVariable)
{
    ScriptVariable* a = local(VAR_INT_ARRAY, 4);
    ScriptVariable* i = local(VAR_INT);
    ScriptVariable* b = local(VAR_INT);
    ExprNode* target = node(EXPR_INT_ELEMENT_LOCAL);
    target->index = localIndex(a);
    target->next = intVar(i);
    ASSERT_EQ(assign(0, target, "=", intVar(b), 3), BYTECODE_LINE_PLAIN);
    BytecodeBlock* blk = line(0).bytecode;
    // The variable's value is read where it lives: no move into a temporary first.
    ASSERT_EQ(opcodes(blk), (std::vector<int32_t>{BYTECODE_STOREINTDII}));
    // The address is fixed in the instruction, so the array must not be given a new data block
    // after building.
    EXPECT_EQ(at(blk, 0).destination, a->intData);  // the array's data, taken at build time
    EXPECT_EQ(at(blk, 0).source, &i->intValue);
    EXPECT_EQ(at(blk, 0).source2, &b->intValue);
    finishAll();
    i->intValue = 3;
    // Beyond the range floats hold exactly, so the check would fail if the stored value passed
    // through one.
    b->intValue = 16777217;
    runBytecode(blk);
    EXPECT_EQ(a->intData[3], 16777217);
    EXPECT_EQ(runtimeErrorMessage(), nullptr);
    // Index 4 is the first one outside four elements: the store reports the error and writes
    // nothing.
    i->intValue = 4;
    runBytecode(blk);
    EXPECT_STREQ(runtimeErrorMessage(), INDEX_OUT_OF_BOUNDS_MESSAGE);
    EXPECT_EQ(a->intData[0], 0);
}

TEST_F(Builder, ElementStoresWithComputedIndexAndOperators)
{
    ScriptVariable* f = local(VAR_FLOAT_ARRAY, 3);
    ScriptVariable* s = local(VAR_TEXT, 4);
    ScriptVariable* i = local(VAR_INT);
    ScriptVariable* x = local(VAR_FLOAT);
    // f[i + 1] += x * 2
    ExprNode* t1 = node(EXPR_FLOAT_ELEMENT_LOCAL);
    t1->index = localIndex(f);
    t1->next = node(EXPR_ADD, intVar(i), intConst(1));
    // The value is computed first, then the index, and the last instruction adds into the element
    // in one step with its own bounds check.
    ASSERT_EQ(assign(0, t1, "+=", node(EXPR_MUL, floatVar(x), floatConst(2.0f)), 4), BYTECODE_LINE_PLAIN);
    EXPECT_EQ(opcodes(line(0).bytecode),
              (std::vector<int32_t>{BYTECODE_MULLITERALFFF, BYTECODE_ADDIII, BYTECODE_ADDFLOATDIF}));
    // s[x] -= 1 (a float index is converted)
    ExprNode* t2 = node(EXPR_CHAR_LOCAL);
    t2->index = localIndex(s);
    t2->next = floatVar(x);
    ASSERT_EQ(assign(2, t2, "-=", intConst(1), 2), BYTECODE_LINE_PLAIN);
    EXPECT_EQ(opcodes(line(2).bytecode),
              (std::vector<int32_t>{BYTECODE_MOVIF, BYTECODE_SUBCHARDIIPTR}));
    finishAll();
    // f[1 + 1] grows by 1.5 * 2, from 1 to 4.
    i->intValue = 1;
    x->floatValue = 1.5f;
    f->floatData[2] = 1.0f;
    runBytecode(line(0).bytecode);
    EXPECT_FLOAT_EQ(f->floatData[2], 4.0f);
    // x = 1.5 is cut to index 1, and 'b' - 1 is 'a'.
    s->text[1] = 'b';
    runBytecode(line(2).bytecode);
    EXPECT_EQ(s->text[1], 'a');
    // i + 1 is now 3, just outside the three elements.
    i->intValue = 2;
    runBytecode(line(0).bytecode);
    EXPECT_STREQ(runtimeErrorMessage(), INDEX_OUT_OF_BOUNDS_MESSAGE);
}

// Reads its arguments from the callee's parameter records, where the block has stored them; a
// float argument has been cut to an int by then.
int32_t YUB_MSABI maxOfTwo(ScriptVariable* args, int32_t*, const char*)
{
    return args[0].intValue > args[1].intValue ? args[0].intValue : args[1].intValue;
}

// The records the last call handed over.
const ScriptVariable* sumArguments = nullptr;

float YUB_MSABI sumOfStruct(ScriptVariable* args, int32_t*, const char*)
{
    // Kept so that the test can look at the record after the call; it points at the callee's own
    // parameters and is valid only while that function exists.
    sumArguments = args;
    return args[0].floatData[0] + args[0].floatData[1];
}

TEST_F(Builder, CallsStoreArgumentsIntoTheCalleeRecordsBeforeNestedCallsCanOverwriteThem)
{
    CompiledFunction callee;
    createCompiledFunction(&callee);
    callee.nativeMode = NATIVE_INT;
    callee.intHandler = maxOfTwo;
    callee.params[0].kind = VAR_INT;
    callee.params[1].kind = VAR_INT;
    // Call nodes name their function by its place in this table; the callee is entry 1.
    CompiledFunction* table[2] = {fn(), &callee};
    fn()->functionTable = table;

    auto call = [&](ExprNode* first, ExprNode* second) {
        ExprNode* c = node(EXPR_CALL);
        c->index = 1;
        // Arguments form a list through next, each a node of kind 0 that carries its expression as
        // a child.
        c->next = node(0, nullptr, first);
        c->next->next = node(0, nullptr, second);
        return c;
    };
    ScriptVariable* n = local(VAR_INT);
    ScriptVariable* a = local(VAR_INT);
    ScriptVariable* b = local(VAR_INT);
    ScriptVariable* c = local(VAR_FLOAT);
    // n = max(a, max(b, c))
    ASSERT_EQ(assign(0, intVar(n), "=", call(intVar(a), call(intVar(b), floatVar(c)))), BYTECODE_LINE_PLAIN);
    // The inner call runs completely first: b and c go into the records and the result into a
    // temporary. Only then are a and that result stored for the outer call. Storing a earlier
    // would let the inner call overwrite it, because both use the same parameter records.
    EXPECT_EQ(opcodes(line(0).bytecode),
              (std::vector<int32_t>{BYTECODE_MOVII, BYTECODE_MOVIF, BYTECODE_INTFUNCTIONINT, BYTECODE_MOVII,
                                    BYTECODE_MOVII, BYTECODE_FLOATFUNCTIONINT, BYTECODE_MOVIF}));
    finishAll();
    a->intValue = 5;
    b->intValue = 1;
    // Stored into an int parameter, 3.7 becomes 3, so the inner call gives max(1, 3) = 3.
    c->floatValue = 3.7f;
    runBytecode(line(0).bytecode);
    EXPECT_EQ(n->intValue, 5);
    a->intValue = -5;
    runBytecode(line(0).bytecode);
    EXPECT_EQ(n->intValue, 3);

    // A call statement with a struct argument passes the variable by reference.
    CompiledFunction sum;
    createCompiledFunction(&sum);
    sum.nativeMode = NATIVE_FLOAT;
    sum.floatHandler = sumOfStruct;
    sum.params[0].kind = VAR_STRUCT;
    ScriptVariable* v = local(VAR_STRUCT, 2);
    v->floatData[0] = 1.25f;
    v->floatData[1] = 2.0f;
    ExprNode* arg = keep(node(0));
    arg->text = static_cast<char*>(std::malloc(3));
    arg->text[0] = 'V';
    // A struct argument is named in coded text: 'V', then one character of 128 plus the index of
    // the local.
    arg->text[1] = static_cast<char>(128 + localIndex(v));
    arg->text[2] = '\0';
    BytecodeBlock* blk = block();
    buildCall(blk, &sum, arg);
    // The struct's record is copied field by field, three pointers and four ints, and the call
    // then drops its float result.
    EXPECT_EQ(opcodes(blk), (std::vector<int32_t>{BYTECODE_PTRPTR, BYTECODE_PTRPTR, BYTECODE_PTRPTR, BYTECODE_PTRINT,
                                                  BYTECODE_PTRINT, BYTECODE_PTRINT, BYTECODE_PTRINT,
                                                  BYTECODE_VOIDFUNCTIONFLOAT}));
    finishBytecodeBlock(blk);
    runBytecode(blk);
    ASSERT_NE(sumArguments, nullptr);
    // The same data pointer, not a copy of the floats, so the callee works on the caller's struct.
    EXPECT_EQ(sumArguments[0].floatData, v->floatData);
    EXPECT_EQ(sumArguments[0].count, v->count);
}

TEST_F(Builder, MathsUseTheArgumentInPlace)
{
    ScriptVariable* f = local(VAR_FLOAT);
    ScriptVariable* x = local(VAR_FLOAT);
    ScriptVariable* i = local(VAR_INT);
    auto maths = [&](const char* letter, ExprNode* argument) {
        ExprNode* m = node(EXPR_MATHS);
        // The node owns its text and frees it with the tree, so the letter needs a heap copy.
        m->text = strdup(letter);
        m->next = argument;
        return m;
    };
    ASSERT_EQ(assign(0, floatVar(f), "=", maths("Y", floatVar(x))), BYTECODE_LINE_PLAIN);
    EXPECT_EQ(opcodes(line(0).bytecode), std::vector<int32_t>{BYTECODE_SQRT});
    ASSERT_EQ(assign(2, floatVar(f), "=", maths("U", intVar(i))), BYTECODE_LINE_PLAIN);
    // An int argument has no float to read in place and is converted into a temporary first.
    EXPECT_EQ(opcodes(line(2).bytecode), (std::vector<int32_t>{BYTECODE_MOVFI, BYTECODE_ABS}));
    // Arc functions have no instruction: the line stays with the tree tier.
    EXPECT_EQ(assign(4, floatVar(f), "=", maths("s", floatVar(x))), BYTECODE_LINE_NONE);
    // The mark tells that the block does not compute the whole line.
    EXPECT_NE(line(4).bytecode->incomplete, 0);
    finishAll();
    x->floatValue = 6.25f;
    runBytecode(line(0).bytecode);
    EXPECT_FLOAT_EQ(f->floatValue, 2.5f);
    i->intValue = -4;
    runBytecode(line(2).bytecode);
    EXPECT_FLOAT_EQ(f->floatValue, 4.0f);
}

TEST_F(Builder, StructMembersAndTheOffsetRegisterCache)
{
    auto type = std::make_unique<StructType>();
    initStructType(type.get());
    type->count = 2;
    type->sizeBytes = 8;
    type->fieldKind[0] = FIELD_INT;
    type->fieldKind[1] = FIELD_FLOAT;
    type->offsetWords[0] = 0;
    type->offsetWords[1] = 1;
    // The function keeps pointers to this count and to the type, so both must stay alive while
    // lines are built and run.
    int32_t typeCount = 1;
    fn()->structTypes = type.get();
    fn()->structTypeCount = &typeCount;
    ScriptVariable* s = local(VAR_STRUCT, 6);  // three elements of two words
    s->structType = 0;
    ScriptVariable* i = local(VAR_INT);
    ScriptVariable* x = local(VAR_FLOAT);
    auto member = [&](uint8_t kind, int32_t m, ExprNode* index) {
        ExprNode* n = node(kind);
        n->index = localIndex(s);
        // The number of the field in its type, not its word offset; the builder looks the offset
        // up.
        n->member = m;
        n->next = index;
        return n;
    };

    // s[i].f = x * 2
    ASSERT_EQ(assign(0, member(EXPR_FLOAT_FIELD_LOCAL, 1, intVar(i)), "=",
                     node(EXPR_MUL, floatVar(x), floatConst(2.0f)), 66),
              BYTECODE_LINE_PLAIN);
    EXPECT_EQ(opcodes(line(0).bytecode), (std::vector<int32_t>{BYTECODE_MULLITERALFFF, BYTECODE_STOREFLOATSTRUCTF}));
    // x = s[i].n (an int member read into a float target)
    ASSERT_EQ(assign(1, floatVar(x), "=", member(EXPR_INT_FIELD_LOCAL, 0, intVar(i))), BYTECODE_LINE_PLAIN);
    EXPECT_EQ(line(1).type, BYTECODE_LINE_MERGED);
    finishAll();
    i->intValue = 2;
    x->floatValue = 1.5f;
    // Elements take two words, so s[2].n is word 2 * 2 = 4 and s[2].f is word 5. The store puts
    // 1.5 * 2 = 3 into word 5, and then x takes the 11 from word 4.
    s->intData[4] = 11;
    runBytecode(line(0).bytecode);
    EXPECT_FLOAT_EQ(s->floatData[5], 3.0f);
    EXPECT_FLOAT_EQ(x->floatValue, 11.0f);
    // Element 3 does not exist. The store reports the error, yet the block goes on to the read,
    // which sets x to 0.
    i->intValue = 3;
    runBytecode(line(0).bytecode);
    EXPECT_STREQ(runtimeErrorMessage(), INDEX_OUT_OF_BOUNDS_MESSAGE);
    EXPECT_FLOAT_EQ(x->floatValue, 0.0f);  // the read outside gives 0
    clearRuntimeError();

    // A "~1" line loads offset register 1 from i; later reads with (i, stride) use it.
    line(3).value = strdup("1");
    ASSERT_EQ(assign(3, member(EXPR_INT_FIELD_LOCAL, 0, intVar(i)), "~", intConst(0), 66), BYTECODE_LINE_PLAIN);
    ASSERT_EQ(assign(4, floatVar(x), "=", member(EXPR_FLOAT_FIELD_LOCAL, 1, intVar(i))), BYTECODE_LINE_PLAIN);
    // The second read fits the loaded register and uses it instead of computing i times the stride
    // again.
    EXPECT_EQ(opcodes(line(3).bytecode),
              (std::vector<int32_t>{BYTECODE_OFFSET1, BYTECODE_MARKLINE, BYTECODE_FNSFLOATOFS1}));
    // TearDown frees trees and blocks but not this text, so the test releases it itself.
    std::free(line(3).value);
    line(3).value = nullptr;
    finishAll();
    // The register holds a word offset: i = 1 times a stride of 2 is 2, and f, one word further,
    // is word 3.
    i->intValue = 1;
    s->floatData[3] = 6.5f;
    runBytecode(line(3).bytecode);
    EXPECT_EQ(offsetRegisters[1], 2);
    EXPECT_FLOAT_EQ(x->floatValue, 6.5f);
    // The cache is shared state outside the function, so entries left here could be matched by
    // lines of a later test.
    clearBytecodeOffsetCache();
    // Releases what the type record owns; the record itself belongs to the unique_ptr.
    releaseStructType(type.get());
}

TEST_F(Builder, MemberStoreAfterAnArrayMemberUsesTheMembersWordOffset)
{
    // struct { int v[3]; float w; }: w is field 1 at word 3.
    auto type = std::make_unique<StructType>();
    initStructType(type.get());
    type->count = 2;
    type->sizeBytes = 16;
    type->fieldKind[0] = FIELD_INT_ARRAY;
    type->fieldKind[1] = FIELD_FLOAT;
    type->offsetWords[0] = 0;
    type->offsetWords[1] = 3;
    int32_t typeCount = 1;
    fn()->structTypes = type.get();
    fn()->structTypeCount = &typeCount;
    // Eight words hold two elements of 16 bytes each.
    ScriptVariable* s = local(VAR_STRUCT, 8);
    s->structType = 0;
    ScriptVariable* i = local(VAR_INT);
    ExprNode* target = node(EXPR_FLOAT_FIELD_LOCAL);
    target->index = localIndex(s);
    target->member = 1;
    target->next = intVar(i);
    ASSERT_EQ(assign(0, target, "=", floatConst(2.5f), 66), BYTECODE_LINE_PLAIN);
    finishAll();
    // Element 1 starts at word 4, so w is word 4 + 3 = 7. Taking the field number for the offset
    // would hit word 5, inside v, which must stay 0.
    i->intValue = 1;
    runBytecode(line(0).bytecode);
    EXPECT_FLOAT_EQ(s->floatData[7], 2.5f);
    EXPECT_EQ(s->intData[5], 0);
    releaseStructType(type.get());
}

TEST_F(Builder, MissingTreesAndUnknownNodesLeaveTheLineToTheTreeTier)
{
    // Messages are collected in a list, so the test can read the one about the missing tree; the
    // list is emptied first to rule out older entries.
    setCompileErrorMode(COMPILE_ERRORS_LISTED);
    clearCompileErrors();
    BytecodeBlock* blk = block();
    buildFloatValue(blk, nullptr, nullptr);
    EXPECT_NE(blk->incomplete, 0);
    ASSERT_FALSE(compileErrorList().messages.empty());
    EXPECT_NE(compileErrorList().messages.back().find(BYTECODE_MISSING_TREE_MESSAGE), std::string::npos);
    // From here on messages are no longer needed, and the mode must not stay at listed for later
    // tests.
    setCompileErrorMode(COMPILE_ERRORS_DROPPED);

    ScriptVariable* x = local(VAR_FLOAT);
    ExprNode* stringFunction = node(57);
    // One node the builder does not know is enough to refuse the whole assignment, even though x
    // itself could be built.
    EXPECT_EQ(assign(0, floatVar(x), "=", node(EXPR_ADD, floatVar(x), stringFunction)), BYTECODE_LINE_NONE);
    EXPECT_NE(line(0).type, BYTECODE_LINE_OPGENERATED);
    finishAll();
    x->floatValue = 1.0f;
    // Running the refused block must not touch the target.
    runBytecode(line(0).bytecode);
    EXPECT_FLOAT_EQ(x->floatValue, 1.0f);
}

TEST_F(Builder, TemporariesBeyondTheOwnersArraysAreRefused)
{
    ScriptVariable* x = local(VAR_FLOAT);
    // ((((x*x)*x)*x)...) nested on the right, deeper than the float temporaries.
    ExprNode* tree = floatVar(x);
    // Each round wraps the tree in another product and quotient, so the nesting grows a few levels
    // past the number of temporaries.
    for (int32_t k = 0; k < FUNCTION_TEMP_COUNT + 4; ++k) {
        tree = node(EXPR_MUL, node(EXPR_ADD, floatVar(x), floatConst(1.0f)), tree);
        tree = node(EXPR_DIV, tree, floatVar(x));
    }
    keep(tree);
    BytecodeBlock* blk = block();
    buildFloatValue(blk, nullptr, tree);
    // Running out of temporaries marks the block as incomplete instead of writing behind the
    // function's arrays.
    EXPECT_NE(blk->incomplete, 0);
}

TEST_F(Builder, LinesReleaseTheirBlocksThroughTheRecordsHook)
{
    BytecodeBlock* blk = createBytecodeBlock(fn());
    // The records code releases blocks through this pointer, so it must be set before any line
    // with a block is released.
    ASSERT_NE(destroyBytecodeBlockHook, nullptr);
    // Gives the block an instruction, so that destroying it has more to release than an empty
    // record.
    appendInstruction(blk);
    destroyBytecodeBlockHook(blk);  // ASan reports a leak or a double free otherwise
}

}  // namespace
