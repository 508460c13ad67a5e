/*
 * Runs the script line executor on small functions built by hand and checks what it leaves behind:
 * locals, return values, host cells, progress reports and the running-function marks. A typical
 * test makes typed locals, builds SourceLine records with expression trees, hands them to
 * setLines, runs the function and reads the locals back. Where line() gets a third argument, it is
 * the zero-based index of the line to jump to. Native handlers and hooks are plain functions that
 * cannot capture, so they pass what they saw through namespace-scope variables, which several
 * tests reset before a run. Later tests swap in the saved hooks so that the tree evaluators and
 * local frames run as well.
 */
#include "script/run/executor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "../exec_fixture.h"
#include "script/current_function.h"
#include "script/expressions/expr_tree.h"
#include "script/progress_hooks.h"
#include "script/run/assign_handlers.h"
#include "script/run/run_stop.h"

namespace {

using namespace exec_test;

// Picks a statement handler by table row. By what the tests below expect, row 0 stores an int, row
// 1 a float, row 3 adds to its target and row 11 increments it, which is why row 11 lines carry a
// null value tree.
StatementHandler row(int32_t r)
{
    return statementHandlerTable[r];
}

class Executor : public ExecTest {
protected:
    // for (i = 0; i < 10; i++) sum += i; with the FOR and NEXT codes given. Locals: 0 i, 1 sum.
    void buildCountingLoop(uint8_t forType, uint8_t nextType)
    {
        makeIntLocal(f, 0);
        makeIntLocal(f, 1);
        // The 3 is the exit index, one past the closing line at index 2. The other loop heads here
        // follow the same rule, so adding a line to a body means raising the exit of each loop
        // around it.
        SourceLine forLine = line(forType, intVar(f, 0), 3);
        forLine.tree2 = intConst(0);
        // Kind 36 is less-than, so the body sees the values 0 to 9.
        forLine.tree3 = binary(36, intVar(f, 0), intConst(10));
        forLine.step = 1;
        setLines(f, {forLine, assignLine(row(3), intVar(f, 1), intVar(f, 0)), line(nextType)});
    }
};

// All three code pairs sum 0 to 9 to 45, but they end differently. The general pair stores 10,
// finds that 10 < 10 fails and leaves 10 in the counter; both quick pairs leave 9, the value of
// the last round.
TEST_F(Executor, QuickLoopKeepsLastBodyValueGeneralLoopTheFirstFailing)
{
    struct Case {
        uint8_t forType;
        uint8_t nextType;
        int32_t counterAfter;
    };
    for (const Case c : {Case{TYPE_FORFAST, TYPE_NEXTFAST, 9}, Case{TYPE_FOR, TYPE_NEXT, 10},
                         Case{TYPE_FORFASTFIXED, TYPE_NEXTFASTFIXED, 9}}) {
        buildCountingLoop(c.forType, c.nextType);
        runScriptFunction(f, nullptr, nullptr);
        EXPECT_EQ(local(0).intValue, c.counterAfter) << int(c.forType);
        EXPECT_EQ(local(1).intValue, 45) << int(c.forType);
        // The trees are released while the lines that hold them still exist, then the line array
        // itself is deleted. The null pointer keeps f from holding a deleted array until the next
        // case builds new lines.
        releaseFunctionTrees(f);
        delete[] f->lines;
        f->lines = nullptr;
    }
}

// The start value 5 is stored before the test, so the counter reads 5 although 5 < 3 fails at
// once. Exit index 3 lies past the last line, so the increment in the body is skipped and the run
// ends.
TEST_F(Executor, LoopThatNeverEntersJumpsPastItsClosingLine)
{
    makeIntLocal(f, 0);
    makeIntLocal(f, 1);
    SourceLine forLine = line(TYPE_FOR, intVar(f, 0), 3);
    forLine.tree2 = intConst(5);
    forLine.tree3 = binary(36, intVar(f, 0), intConst(3));
    forLine.step = 1;
    setLines(f, {forLine, assignLine(row(11), intVar(f, 1), nullptr), line(TYPE_NEXT)});
    runScriptFunction(f, nullptr, nullptr);
    EXPECT_EQ(local(0).intValue, 5);
    EXPECT_EQ(local(1).intValue, 0);
}

// Each round raises j in the body and i in the step, so after three rounds j is 3, the test on j
// fails and i has reached 3 too.
TEST_F(Executor, GeneralForWhoseTestIsNotOnTheCounterUsesTheTest)
{
    // for (i = 0; j < 3; i++) j++;  -- the test names j, not the counter i.
    makeIntLocal(f, 0);
    makeIntLocal(f, 1);
    SourceLine forLine = line(TYPE_FOR, intVar(f, 0), 3);
    forLine.tree2 = intConst(0);
    forLine.tree3 = binary(36, intVar(f, 1), intConst(3));
    forLine.step = 1;
    setLines(f, {forLine, assignLine(row(11), intVar(f, 1), nullptr), line(TYPE_NEXT)});
    runScriptFunction(f, nullptr, nullptr);
    EXPECT_EQ(local(1).intValue, 3);
    EXPECT_EQ(local(0).intValue, 3);
}

// The counter takes 0, 10, up to 90, which makes ten rounds, and stops at 100, the first value
// that fails the test.
TEST_F(Executor, ForStepTakesAnyIntegerConstant)
{
    makeIntLocal(f, 0);
    makeIntLocal(f, 1);
    SourceLine forLine = line(TYPE_FOR, intVar(f, 0), 3);
    forLine.tree2 = intConst(0);
    forLine.tree3 = binary(36, intVar(f, 0), intConst(100));
    forLine.step = 10;
    setLines(f, {forLine, assignLine(row(11), intVar(f, 1), nullptr), line(TYPE_NEXT)});
    runScriptFunction(f, nullptr, nullptr);
    EXPECT_EQ(local(1).intValue, 10);
    EXPECT_EQ(local(0).intValue, 100);
}

// The break at index 2 has to use the exit of the loop it stands in, index 7, and not that of the
// inner loop whose head comes next at index 3. The outer counter stays 0 because the break comes
// before the first step.
TEST_F(Executor, BreakLeavesInnermostForEvenBeforeAnInnerLoop)
{
    // for (i..3) { n++; break; for (j..3) { m++ } }  then k++
    for (int32_t k = 0; k < 4; ++k) {
        makeIntLocal(f, k);
    }
    SourceLine outer = line(TYPE_FORFASTFIXED, intVar(f, 0), 7);
    outer.tree2 = intConst(0);
    outer.tree3 = binary(36, intVar(f, 0), intConst(3));
    outer.step = 1;
    SourceLine inner = line(TYPE_FOR, intVar(f, 1), 6);
    inner.tree2 = intConst(0);
    inner.tree3 = binary(36, intVar(f, 1), intConst(3));
    inner.step = 1;
    // Local 2 serves as both n and k of the sketch above, so its final count shows both that the
    // body ran once and that execution resumed after the outer loop.
    setLines(f, {outer, assignLine(row(11), intVar(f, 2), nullptr), line(TYPE_BREAK), inner,
                 assignLine(row(11), intVar(f, 3), nullptr), line(TYPE_NEXT), line(TYPE_NEXTFASTFIXED),
                 assignLine(row(11), intVar(f, 2), nullptr)});
    runScriptFunction(f, nullptr, nullptr);
    EXPECT_EQ(local(2).intValue, 2);  // once in the loop, once after it
    EXPECT_EQ(local(3).intValue, 0);
    EXPECT_EQ(local(0).intValue, 0);
}

// The break ends the while and control reaches the NEXT line at index 5, so the for loop makes its
// three rounds with one w++ in each. If the break left the for loop instead, w would be 1 and i
// would be 0.
TEST_F(Executor, BreakLeavesWhileInsideForAndTheForGoesOn)
{
    // for (i = 0; i < 3; i++) { while (1) { w++; break; } }  x++
    for (int32_t k = 0; k < 4; ++k) {
        makeIntLocal(f, k);
    }
    SourceLine forLine = line(TYPE_FOR, intVar(f, 0), 6);
    forLine.tree2 = intConst(0);
    forLine.tree3 = binary(36, intVar(f, 0), intConst(3));
    forLine.step = 1;
    // Kind 32 is equality, so 1 == 1 holds on each test and the break is what ends this loop.
    SourceLine whileLine = line(TYPE_WHILE, binary(32, intConst(1), intConst(1)), 5);
    setLines(f, {forLine, whileLine, assignLine(row(11), intVar(f, 1), nullptr), line(TYPE_BREAK),
                 line(TYPE_ENDWHILE), line(TYPE_NEXT), assignLine(row(11), intVar(f, 2), nullptr)});
    runScriptFunction(f, nullptr, nullptr);
    EXPECT_EQ(local(1).intValue, 3);
    EXPECT_EQ(local(0).intValue, 3);
    EXPECT_EQ(local(2).intValue, 1);
}

// The break belongs to the switch, so the round with i = 1 still goes on to the while. That inner
// loop lifts j to i in each round: j ends at 3, a is raised once for i = 1, and the quick counter
// keeps 3, its last body value.
TEST_F(Executor, QuickForGoesRoundWithSwitchAndWhileBlocksClosedInItsBody)
{
    // for (i = 0; i < 4; i++) { switch (i) { case 1: a++; break; } while (j < i) { j++; } }  b++
    for (int32_t k = 0; k < 4; ++k) {
        makeIntLocal(f, k);
    }
    SourceLine forLine = line(TYPE_FORFAST, intVar(f, 0), 10);
    forLine.tree2 = intConst(0);
    forLine.tree3 = binary(36, intVar(f, 0), intConst(4));
    forLine.step = 1;
    SourceLine whileLine = line(TYPE_WHILEQ, binary(36, intVar(f, 2), intVar(f, 0)), 9);
    setLines(f, {forLine, line(TYPE_SWITCH, intVar(f, 0)), line(TYPE_CASE, intConst(1)),
                 assignLine(row(11), intVar(f, 1), nullptr), line(TYPE_BREAK), line(TYPE_ENDSWITCH), whileLine,
                 assignLine(row(11), intVar(f, 2), nullptr), line(TYPE_ENDWHILEQ), line(TYPE_NEXTFAST),
                 assignLine(row(11), intVar(f, 3), nullptr)});
    runScriptFunction(f, nullptr, nullptr);
    EXPECT_EQ(local(0).intValue, 3);
    EXPECT_EQ(local(1).intValue, 1);
    EXPECT_EQ(local(2).intValue, 3);
    EXPECT_EQ(local(3).intValue, 1);
}

// A while line has no step of its own; the body raises the tested local from 0 until 7 < 7 fails.
TEST_F(Executor, WhileLoopsUntilTestFails)
{
    makeIntLocal(f, 0);
    SourceLine whileLine = line(TYPE_WHILEQ, binary(36, intVar(f, 0), intConst(7)), 3);
    setLines(f, {whileLine, assignLine(row(11), intVar(f, 0), nullptr), line(TYPE_ENDWHILEQ)});
    runScriptFunction(f, nullptr, nullptr);
    EXPECT_EQ(local(0).intValue, 7);
}

class SwitchTest : public Executor {
protected:
    // switch (v) { case 1: a++; case 2: b++; break; case 3: c++; }  d++
    void build()
    {
        for (int32_t k = 0; k < 5; ++k) {
            makeIntLocal(f, k);
        }
        // The switch, case and break lines are given no jump index here, unlike the loop heads, so
        // the matching case and the end of the block have to be found from the lines themselves.
        setLines(f, {line(TYPE_SWITCH, intVar(f, 0)), line(TYPE_CASE, intConst(1)),
                     assignLine(row(11), intVar(f, 1), nullptr), line(TYPE_CASE, intConst(2)),
                     assignLine(row(11), intVar(f, 2), nullptr), line(TYPE_BREAK), line(TYPE_CASE, intConst(3)),
                     assignLine(row(11), intVar(f, 3), nullptr), line(TYPE_ENDSWITCH),
                     assignLine(row(11), intVar(f, 4), nullptr)});
    }
};

// With v = 1 the run enters at the first case, raises a, passes over the next case line, raises b
// and breaks, giving 1, 1, 0. With v = 9 no case matches and all three stay 0, yet d is raised
// each time because it follows the closing line.
TEST_F(SwitchTest, MatchFallsThroughUntilBreakNoMatchContinuesAfter)
{
    build();
    struct Case {
        int32_t v, a, b, c;
    };
    for (const Case c : {Case{1, 1, 1, 0}, Case{2, 0, 1, 0}, Case{3, 0, 0, 1}, Case{9, 0, 0, 0}}) {
        for (int32_t k = 0; k < 5; ++k) {
            // The input goes into intInit because a run starts by setting scalar locals from their
            // initial values; a number written to intValue would be lost. The same reset clears
            // the counts of the previous case, so one set of lines serves all four.
            local(k).intInit = k == 0 ? c.v : 0;
        }
        runScriptFunction(f, nullptr, nullptr);
        EXPECT_EQ(local(1).intValue, c.a) << c.v;
        EXPECT_EQ(local(2).intValue, c.b) << c.v;
        EXPECT_EQ(local(3).intValue, c.c) << c.v;
        EXPECT_EQ(local(4).intValue, 1) << c.v;
    }
}

// Both switches have a case 5. With v = 5 the search must pass over the inner one at index 3 and
// enter at index 9, raising c alone. With v = 1 and w = 5 the inner break resumes at index 7, so b
// is raised too before the outer break.
TEST_F(Executor, NestedSwitchKeepsItsCasesApart)
{
    // switch (v) { case 1: switch (w) { case 5: a++; break; } b++; break; case 5: c++; }
    for (int32_t k = 0; k < 5; ++k) {
        makeIntLocal(f, k);
    }
    setLines(f, {line(TYPE_SWITCH, intVar(f, 0)), line(TYPE_CASE, intConst(1)), line(TYPE_SWITCH, intVar(f, 4)),
                 line(TYPE_CASE, intConst(5)), assignLine(row(11), intVar(f, 1), nullptr), line(TYPE_BREAK),
                 line(TYPE_ENDSWITCH), assignLine(row(11), intVar(f, 2), nullptr), line(TYPE_BREAK),
                 line(TYPE_CASE, intConst(5)), assignLine(row(11), intVar(f, 3), nullptr), line(TYPE_ENDSWITCH)});
    local(0).intInit = 5;
    runScriptFunction(f, nullptr, nullptr);
    EXPECT_EQ(local(1).intValue, 0);
    EXPECT_EQ(local(2).intValue, 0);
    EXPECT_EQ(local(3).intValue, 1);
    local(0).intInit = 1;
    local(4).intInit = 5;
    runScriptFunction(f, nullptr, nullptr);
    EXPECT_EQ(local(1).intValue, 1);
    EXPECT_EQ(local(2).intValue, 1);
    EXPECT_EQ(local(3).intValue, 0);
}

TEST_F(Executor, QuickConditionsCompareIntsAsIntsAndFloatsAsFloats)
{
    struct Case {
        uint8_t kind;
        float x, y;
        bool expected;
    };
    // Several pairs share the integer part 2, so truncated operands would give the wrong answer.
    // For example 2.0 == 2.7 is false and 2.8 > 2.7 is true, while both would compare as 2 and 2
    // after truncation.
    const Case cases[] = {{32, 2.5f, 2.7f, false}, {32, 2.0f, 2.7f, false}, {32, 2.5f, 2.5f, true},
                          {37, 2.5f, 2.7f, true},  {37, 2.0f, 2.7f, true},  {33, 2.7f, 2.7f, true},
                          {34, 2.8f, 2.7f, false}, {35, 2.8f, 2.7f, true},  {36, 2.8f, 2.7f, false}};
    makeFloatLocal(f, 0);
    makeFloatLocal(f, 1);
    for (const Case& c : cases) {
        // The live values are written directly because quickFloatTest is called without a run, so
        // nothing resets the locals from their initial values first.
        local(0).floatValue = c.x;
        local(1).floatValue = c.y;
        ExprNode* test = binary(c.kind, floatVar(f, 0), floatVar(f, 1));
        EXPECT_EQ(quickFloatTest(test), c.expected) << int(c.kind) << " " << c.x << " " << c.y;
        // This tree belongs to no line of f, so the test has to free it itself.
        freeExprTree(test);
    }
    // A negative left side shows that the comparison is signed: -3 < 2 holds, while the same bits
    // read as unsigned would be far larger than 2.
    makeIntLocal(f, 2, -3);
    makeIntLocal(f, 3, 2);
    ExprNode* test = binary(36, intVar(f, 2), intVar(f, 3));
    EXPECT_TRUE(quickIntTest(test));
    test->kind = 40;  // not a comparison: the line goes on
    EXPECT_TRUE(quickIntTest(test));
    freeExprTree(test);
}

// Truncated to ints the two values would be equal, the loop would not start and n would stay 0.
// Compared as floats it starts, x takes the value of y, and the second test fails.
TEST_F(Executor, QuickWhileAndIfAgreeOnFloatInequality)
{
    // while (x != y) { n++; x = y; }  with x = 2.0, y = 2.7 runs once.
    makeFloatLocal(f, 0, 2.0f);
    makeFloatLocal(f, 1, 2.7f);
    makeIntLocal(f, 2);
    setLines(f, {line(TYPE_WHILEQF, binary(37, floatVar(f, 0), floatVar(f, 1)), 4),
                 assignLine(row(11), intVar(f, 2), nullptr), assignLine(row(1), floatVar(f, 0), floatVar(f, 1)),
                 line(TYPE_ENDWHILEQF)});
    runScriptFunction(f, nullptr, nullptr);
    EXPECT_EQ(local(2).intValue, 1);
}

TEST_F(Executor, ConditionAndElseJump)
{
    // if (x > 1) a = 1; else a = 2;
    makeIntLocal(f, 0);
    makeIntLocal(f, 1);
    setLines(f, {line(TYPE_CONDITION, binary(35, intVar(f, 0), intConst(1)), 3),
                 assignLine(row(0), intVar(f, 1), intConst(1)), line(TYPE_ELSE, nullptr, 4),
                 assignLine(row(0), intVar(f, 1), intConst(2)), line(TYPE_FINCONDITION)});
    local(0).intInit = 5;
    runScriptFunction(f, nullptr, nullptr);
    EXPECT_EQ(local(1).intValue, 1);
    local(0).intInit = 0;
    runScriptFunction(f, nullptr, nullptr);
    EXPECT_EQ(local(1).intValue, 2);
}

// The inner loop counts to 4, where the return line yields 4 + 100 = 104 out of both loops at
// once, although the outer loop's own test stays true. Host cells written before the return must
// still reach the caller's array.
TEST_F(Executor, ReturnInsideNestedLoopsReturnsAtOnceAndCopiesHostValuesBack)
{
    int32_t hostCells[2] = {0, 0};
    f->hostInts = hostCells;
    // The int and float pointers are two views of the same cells, so a value stored through one
    // occupies the storage the other sees.
    f->hostFloats = reinterpret_cast<float*>(hostCells);
    f->hostValueCount = 2;
    makeIntLocal(f, 0);
    makeIntLocal(f, 1);
    // A host target names its cell by index instead of pointing at a local; index 1 is the second
    // host value, which the assignment in the loop sets to 42.
    ExprNode* hostTarget = createExprNode();
    hostTarget->kind = 10;
    hostTarget->index = 1;
    SourceLine outer = line(TYPE_WHILE, binary(32, intConst(1), intConst(1)), 8);
    SourceLine inner = line(TYPE_FOR, intVar(f, 0), 7);
    inner.tree2 = intConst(0);
    inner.tree3 = binary(36, intVar(f, 0), intConst(100));
    inner.step = 1;
    setLines(f, {outer, inner, assignLine(row(2), hostTarget, intConst(42)),
                 line(TYPE_CONDITION, binary(32, intVar(f, 0), intConst(4)), 5),
                 line(TYPE_RETOUR, binary(1, intVar(f, 0), intConst(100))), line(TYPE_FINCONDITION), line(TYPE_NEXT),
                 line(TYPE_ENDWHILE)});
    int32_t callerValues[2] = {7, 8};
    EXPECT_EQ(runScriptFunction(f, callerValues, nullptr), 104);
    // The cells started at zero, so 7 here shows that copying back does not overwrite an untouched
    // caller value with the cell's old content.
    EXPECT_EQ(callerValues[0], 7);
    EXPECT_EQ(callerValues[1], 42);
    // The function keeps the pointer its caller passed, not just the values behind it.
    EXPECT_EQ(f->callerHostValues, callerValues);
    // The float entry runs the same lines and converts the integer result; it also accepts a null
    // host array.
    EXPECT_FLOAT_EQ(runScriptFunctionFloat(f, nullptr, nullptr), 104.0f);
    // hostCells lives on this stack frame, so f must let go of it before the frame ends.
    f->hostInts = nullptr;
    f->hostFloats = nullptr;
}

int32_t YUB_MSABI returnsSeven(ScriptVariable*, int32_t*, const char*)
{
    return 7;
}
float YUB_MSABI returnsTwoPointNine(ScriptVariable*, int32_t*, const char*)
{
    return 2.9f;
}
float YUB_MSABI returnsNaN(ScriptVariable*, int32_t*, const char*)
{
    return std::nanf("");
}
const char* seenCallText = nullptr;
ScriptProgram* seenProgram = nullptr;
// The second argument here is the program, where the other handler signatures in this test have an
// int pointer. The handler notes what it was given and doubles its first argument.
int32_t YUB_MSABI contextHandler(ScriptVariable* args, ScriptProgram* program, const char* callText)
{
    seenCallText = callText;
    seenProgram = program;
    return args[0].intValue * 2;
}

TEST_F(Executor, NativeResultsConvertBetweenEntries)
{
    CompiledFunction* n = addNative("n");
    n->nativeMode = NATIVE_FLOAT;
    n->floatHandler = returnsTwoPointNine;
    EXPECT_EQ(runScriptFunction(n, nullptr, nullptr), 2);
    EXPECT_FLOAT_EQ(runScriptFunctionFloat(n, nullptr, nullptr), 2.9f);
    n->floatHandler = returnsNaN;
    // A plain C++ cast of NaN to int is undefined, so the executor has to give a fixed result;
    // INT32_MIN is what the x86 truncating conversion yields.
    EXPECT_EQ(runScriptFunction(n, nullptr, nullptr), INT32_MIN);
    n->nativeMode = NATIVE_INT;
    n->intHandler = returnsSeven;
    EXPECT_FLOAT_EQ(runScriptFunctionFloat(n, nullptr, nullptr), 7.0f);
    EXPECT_EQ(callScriptFunction(n, nullptr, nullptr), 7);
    n->nativeMode = NATIVE_CONTEXT;
    n->contextHandler = contextHandler;
    // The argument is placed in the parameter record by hand, since a direct run has no call node
    // to bind it from: 21 goes in and 42 comes out.
    n->params[0].intValue = 21;
    EXPECT_EQ(runScriptFunction(n, nullptr, "text"), 42);
    EXPECT_STREQ(seenCallText, "text");
    EXPECT_EQ(seenProgram, p);
    // A null function is accepted and gives 0, so callers may pass on a failed lookup.
    EXPECT_EQ(runScriptFunction(nullptr, nullptr, nullptr), 0);
}

// The argument 3.5 must arrive as a float: 3.5 * 2 gives 7, while an argument cut to 3 would give
// 6. A call node holds a function index, not a pointer, so it has to cope with an entry that is
// empty when the line runs.
TEST_F(Executor, CallStatementBindsRunsWithFloatEntryAndSkipsRemovedFunctions)
{
    CompiledFunction* g = addFunction("g", 2);
    g->paramCount = 1;
    g->params[0].kind = VAR_FLOAT;
    makeIntLocal(f, 0);
    // g: f's local 0 = param * 2 through a global-free trick: g writes its own local and returns.
    ExprNode* target = createExprNode();
    target->kind = 6;
    target->index = 0;
    // The leaf points straight at f's storage, so g can leave its result where the test can read
    // it after both functions have returned.
    target->intLeaf = &f->locals[0].intValue;
    ExprNode* paramValue = createExprNode();
    paramValue->kind = 18;
    paramValue->floatLeaf = &g->params[0].floatValue;
    setLines(g, {assignLine(row(0), target, binary(3, paramValue, intConst(2)))});
    const int32_t gi = indexOf(g);
    // Index 4000 has no function behind it. That line must do nothing while the call before it
    // still takes effect.
    setLines(f, {line(TYPE_ACTION, call(gi, {floatConst(3.5f)})), line(TYPE_ACTION, call(4000))});
    runScriptFunction(f, nullptr, nullptr);
    EXPECT_EQ(local(0).intValue, 7);
    removeScriptFunction(p, "g");
    local(0).intValue = 0;
    runScriptFunction(f, nullptr, nullptr);  // the index entry is empty: no call
    EXPECT_EQ(local(0).intValue, 0);
}

ExprNode* builtVariadicList = nullptr;
int32_t variadicBuilds = 0;
// Stands in for the variadic argument builder. It returns a head node with a full set of parameter
// records, of which the first two get a kind, and counts its calls so that the test can tell a
// built list from a reused one.
ExprNode* buildTwoArguments(CompiledFunction*, CompiledFunction*, CompiledFunction*, const char* text)
{
    ++variadicBuilds;
    // The text is what stands between the call's outer parentheses. The closing parenthesis inside
    // the quotes must not end it early.
    EXPECT_STREQ(text, "1, \"a)\"");
    ExprNode* head = createExprNode();
    head->argRecords = new ScriptVariable[SCRIPT_PARAM_COUNT];
    // Each of the SCRIPT_PARAM_COUNT records is initialised, so those beyond the two arguments
    // reach the handler as VAR_NONE.
    for (int32_t k = 0; k < SCRIPT_PARAM_COUNT; ++k) {
        initScriptVariable(&head->argRecords[k]);
    }
    head->argRecords[0].kind = VAR_FLOAT;
    head->argRecords[1].kind = VAR_TEXT;
    head->right = ExecTest::floatConst(1.0f);
    builtVariadicList = head;
    return head;
}
int32_t variadicRuns = 0;
int32_t YUB_MSABI countVariadic(ScriptVariable* args, int32_t*, const char* callText)
{
    EXPECT_EQ(callText, nullptr);
    EXPECT_EQ(args[0].kind, VAR_FLOAT);
    EXPECT_EQ(args[1].kind, VAR_TEXT);
    EXPECT_EQ(args[5].kind, VAR_NONE);
    // The builder above sets kinds but not this flag, so a text argument has to be marked as a
    // reference on its way to the handler.
    EXPECT_EQ(args[1].byReference, 1);
    return ++variadicRuns;
}

// The argument list is built on the first run and then kept on the call node's next link, so two
// runs make one build. The kinds must still be copied into the callee's parameter records on each
// call, because other call sites share those records.
TEST_F(Executor, VariadicCalleeGetsTheKindsOfThisCallsArgumentsEachTime)
{
    CompiledFunction* v = addNative("v");
    v->nativeMode = NATIVE_INT;
    v->intHandler = countVariadic;
    v->variadic = 1;
    executorHooks.buildVariadicArguments = buildTwoArguments;
    ExprNode* node = call(indexOf(v));
    SourceLine statement = line(TYPE_ACTION, node);
    statement.expression = heapText("v(1, \"a)\")");
    setLines(f, {statement});
    variadicBuilds = 0;
    variadicRuns = 0;
    runScriptFunction(f, nullptr, nullptr);
    // Imitates a different call that left an int kind behind. Without a fresh copy the second run
    // would hand the handler VAR_INT where it expects VAR_TEXT.
    v->params[1].kind = VAR_INT;  // another caller's kinds in between
    runScriptFunction(f, nullptr, nullptr);
    EXPECT_EQ(variadicRuns, 2);
    EXPECT_EQ(variadicBuilds, 1);
    EXPECT_EQ(f->lines[0].tree->next, builtVariadicList);
}

TEST_F(Executor, SelfCallsSaveLocalsAndStopAtTheLevelLimit)
{
    // f(): depth++ (global-like counter in g's local) ; n = 5 ; f() ; seen = n
    CompiledFunction* counterOwner = addFunction("counter", 1);
    makeIntLocal(counterOwner, 0);
    f->recursive = 1;
    // The save area has room for one full set of locals per level, up to SCRIPT_RECURSION_LIMIT
    // levels, and each record is initialised before the first run.
    f->recursionLocals = new ScriptVariable[SCRIPT_RECURSION_LIMIT * f->localCount];
    f->recursionParams = new ScriptVariable[1];
    for (int32_t k = 0; k < SCRIPT_RECURSION_LIMIT * f->localCount; ++k) {
        initScriptVariable(&f->recursionLocals[k]);
    }
    initScriptVariable(&f->recursionParams[0]);
    makeIntLocal(f, 0);
    makeIntLocal(f, 1);
    ExprNode* counter = createExprNode();
    counter->kind = 6;
    // The counter lives in another function's local, which f neither resets nor saves in its
    // frames, so it adds up across all levels.
    counter->intLeaf = &counterOwner->locals[0].intValue;
    ExprNode* self = call(indexOf(f));
    // A self call is marked twice, by the node's kind 56 and by the TYPE_ACTIONREC line that holds
    // it, which sets it apart from the ordinary calls in the other tests.
    self->kind = 56;
    setLines(f, {assignLine(row(11), counter, nullptr), assignLine(row(0), intVar(f, 0), intConst(5)),
                 line(TYPE_ACTIONREC, self), assignLine(row(0), intVar(f, 1), intVar(f, 0))});
    runScriptFunction(f, nullptr, nullptr);
    // The outer run counts once and then each permitted level counts once, which gives the limit
    // plus one. The call beyond the limit returns without running the body, and the levels unwind
    // until the depth is back at 0.
    EXPECT_EQ(counterOwner->locals[0].intValue, SCRIPT_RECURSION_LIMIT + 1);
    EXPECT_EQ(f->recursionDepth, 0);
    // This copy of n is made after the self call has given its frame back, so n must still hold
    // the 5 stored before the call.
    EXPECT_EQ(local(1).intValue, 5);
}

TEST_F(Executor, SelfCallsWithTheCompilersFrames)
{
    // The same recursion as in the test above, but with the saved frame functions in the hooks, so
    // that both pairs must keep the same limit and the same local values.
    executorHooks.pushLocalsFrame = saved.pushLocalsFrame;
    executorHooks.popLocalsFrame = saved.popLocalsFrame;
    // Stops the test before the run if no push function was installed, since the self call depends
    // on it.
    ASSERT_NE(executorHooks.pushLocalsFrame, nullptr);
    // f(): depth++ (global-like counter in g's local) ; n = 5 ; f() ; seen = n
    CompiledFunction* counterOwner = addFunction("counter", 1);
    makeIntLocal(counterOwner, 0);
    f->recursive = 1;
    f->recursionLocals = new ScriptVariable[SCRIPT_RECURSION_LIMIT * f->localCount];
    f->recursionParams = new ScriptVariable[1];
    for (int32_t k = 0; k < SCRIPT_RECURSION_LIMIT * f->localCount; ++k) {
        initScriptVariable(&f->recursionLocals[k]);
    }
    initScriptVariable(&f->recursionParams[0]);
    makeIntLocal(f, 0);
    makeIntLocal(f, 1);
    ExprNode* counter = createExprNode();
    counter->kind = 6;
    counter->intLeaf = &counterOwner->locals[0].intValue;
    ExprNode* self = call(indexOf(f));
    self->kind = 56;
    setLines(f, {assignLine(row(11), counter, nullptr), assignLine(row(0), intVar(f, 0), intConst(5)),
                 line(TYPE_ACTIONREC, self), assignLine(row(0), intVar(f, 1), intVar(f, 0))});
    runScriptFunction(f, nullptr, nullptr);
    EXPECT_EQ(counterOwner->locals[0].intValue, SCRIPT_RECURSION_LIMIT + 1);
    EXPECT_EQ(f->recursionDepth, 0);
    EXPECT_EQ(local(1).intValue, 5);
}

// Neither function calls itself directly and neither is marked recursive, so the self-call limit
// does not apply here. A separate bound on nested runs has to end the cycle before the stack does.
TEST_F(Executor, EndlessMutualCallsEndAtTheNestingBound)
{
    CompiledFunction* g = addFunction("g", 1);
    setLines(f, {line(TYPE_ACTION, call(indexOf(g)))});
    setLines(g, {line(TYPE_ACTION, call(indexOf(f)))});
    bool returned = false;
    // The run gets a thread with a stack and nesting state of its own. The join orders the write
    // to returned before the check, so a plain bool is enough.
    std::thread worker([&] {
        runScriptFunction(f, nullptr, nullptr);
        returned = true;
    });
    worker.join();
    EXPECT_TRUE(returned);
}

// Both runs start the scalar at 3 and leave 4. The array element is not reset, so the two runs add
// 1 + 1 and leave 2.
TEST_F(Executor, LocalsReinitialisedArraysKept)
{
    makeIntLocal(f, 0, 3);
    makeIntArray(f, 1, 2);
    setLines(f, {assignLine(row(11), intVar(f, 0), nullptr),
                 assignLine(row(5), element(20, 1, intConst(0)), intConst(1))});
    runScriptFunction(f, nullptr, nullptr);
    runScriptFunction(f, nullptr, nullptr);
    EXPECT_EQ(local(0).intValue, 4);
    EXPECT_EQ(local(1).intData[0], 2);
}

CompiledFunction* seenRunning = nullptr;
void recordRunning(SourceLine*)
{
    seenRunning = currentFunction();
}

TEST_F(Executor, CurrentFunctionIsPerLineAndRestoredAfterTheRun)
{
    SourceLine probe{};
    probe.type = TYPE_OPERATION;
    probe.handler = recordRunning;
    setLines(f, {probe});
    // Starting from null makes the restore visible: the run must put this value back, not leave f
    // marked on the thread.
    setCurrentFunction(nullptr);
    runScriptFunction(f, nullptr, nullptr);
    EXPECT_EQ(seenRunning, f);
    EXPECT_EQ(currentFunction(), nullptr);
    // Unlike the thread's mark, the program's runningFn keeps the last function after the run
    // ends.
    EXPECT_EQ(p->runningFn, f);
    // Starts as f so that the null read on the new thread is a real result, showing that the mark
    // belongs to a thread.
    CompiledFunction* onOtherThread = f;
    std::thread([&] { onOtherThread = currentFunction(); }).join();
    EXPECT_EQ(onOtherThread, nullptr);
}

// A run nested in a line (a handler calling a script function) marks its caller running again,
// on the thread and in the program, before the caller's next line.
CompiledFunction* nestedCallee = nullptr;
CompiledFunction* programRunningSeen = nullptr;
void runNested(SourceLine*)
{
    runScriptFunction(nestedCallee, nullptr, nullptr);
}
// Reads both marks from inside a line: the thread's own, and the program's through an atomic_ref,
// because it is a plain field that is read here with an atomic load.
void recordBothRunning(SourceLine* line)
{
    seenRunning = currentFunction();
    programRunningSeen = std::atomic_ref<CompiledFunction*>(line->ownerFunction->program->runningFn).load();
}

TEST_F(Executor, AfterANestedRunItsCallerIsMarkedRunningAgain)
{
    nestedCallee = addFunction("g", 0);
    setLines(nestedCallee, {line(TYPE_FINCONDITION)});
    SourceLine nested = line(TYPE_OPERATION);
    nested.handler = runNested;
    SourceLine probe = line(TYPE_OPERATION);
    probe.handler = recordBothRunning;
    // The probe comes directly after the line that ran g. If a function were marked just once, at
    // its start, the probe would still find g's mark in the program.
    setLines(f, {nested, probe});
    runScriptFunction(f, nullptr, nullptr);
    EXPECT_EQ(seenRunning, f);
    EXPECT_EQ(programRunningSeen, f);
    EXPECT_EQ(p->runningFn, f);
}

std::vector<float> progressSeen;
void recordProgress(float v)
{
    progressSeen.push_back(v);
}
// Sets the hook from inside a running line, because a run clears the hook when it ends and the
// tests need one that belongs to the current run.
void installProgress(SourceLine* line)
{
    line->ownerFunction->progressHook = recordProgress;
}

TEST_F(Executor, ProgressHookReportsUpToOneAndIsClearedAtTheEnd)
{
    SourceLine install{};
    install.type = TYPE_OPERATION;
    install.handler = installProgress;
    setLines(f, {install, line(TYPE_FINCONDITION), line(TYPE_FINCONDITION), line(TYPE_FINCONDITION)});
    progressSeen.clear();
    runScriptFunction(f, nullptr, nullptr);
    // Four lines give four reports, the first being 1/4, so the line that installs the hook
    // already reports itself. The report therefore comes after the line's handler.
    ASSERT_EQ(progressSeen.size(), 4u);
    EXPECT_FLOAT_EQ(progressSeen.front(), 0.25f);
    EXPECT_FLOAT_EQ(progressSeen.back(), 1.0f);
    EXPECT_EQ(f->progressHook, nullptr);
}

std::vector<std::pair<float, bool>> barsShown;
void recordBar(float fraction, bool present)
{
    barsShown.emplace_back(fraction, present);
}

// The first part checks the plain bar, whose flag is set at 0.5 and cleared at 0.95. The second
// part puts a script function in its place and checks that small advances do not call it.
TEST_F(Executor, CustomProgressRunsRecordedFunctionOnSteps)
{
    progressBarDisplay.store(recordBar);
    barsShown.clear();
    bwDrawLoadingProgress(0.5f);
    bwDrawLoadingProgress(0.95f);
    ASSERT_EQ(barsShown.size(), 2u);
    EXPECT_TRUE(barsShown[0].second);
    EXPECT_FALSE(barsShown[1].second);

    CompiledFunction* g = addFunction("g", 1);
    g->paramCount = 1;
    g->params[0].kind = VAR_FLOAT;
    makeIntLocal(f, 0);
    ExprNode* param = createExprNode();
    param->kind = 18;
    param->floatLeaf = &g->params[0].floatValue;
    ExprNode* target = intVar(f, 0);
    setLines(g, {assignLine(row(5), target, param)});  // f's local 0 += fraction as int
    setCustomProgressFunction(g);
    local(0).intValue = 0;
    bwRunProgressCallback(0.05f);  // past the starting -1
    bwRunProgressCallback(0.1f);   // not past the last by more than 0.1
    // The parameter record still holds the fraction of the last call. From -1, 0.05 runs the
    // function; 0.1 is just 0.05 further and is skipped; 0.5 runs it again and 0.55 is skipped in
    // the same way.
    EXPECT_FLOAT_EQ(g->params[0].floatValue, 0.05f);
    bwRunProgressCallback(0.5f);
    bwRunProgressCallback(0.55f);
    EXPECT_FLOAT_EQ(g->params[0].floatValue, 0.5f);
    // With no script function recorded, the callback falls back to the bar display, which is why
    // one bar appears for 0.3.
    setCustomProgressFunction(nullptr);
    barsShown.clear();
    bwRunProgressCallback(0.3f);
    EXPECT_EQ(barsShown.size(), 1u);
    // The display pointer is shared by the whole process, so it is cleared before another test can
    // reach recordBar through it.
    progressBarDisplay.store(nullptr);
}

TEST_F(Executor, MatrixAndVectorMethodsOfMemberLines)
{
    makeStruct(f, 0, 1, 1);  // matrix
    makeStruct(f, 1, 0, 1);  // vector
    // These lines carry no tree: the method, the variable and the arguments all sit in the
    // expression text. The method number is one byte, 128 + k, so k = 2 becomes byte 130 after the
    // letter.
    auto memberLine = [&](char letter, int32_t k, int32_t variable, const std::string& arguments) {
        SourceLine l = line(TYPE_ACTION);
        std::string text(1, letter);
        text += static_cast<char>(128 + k);
        text += ':';
        text += code('V', variable);
        text += '(';
        text += arguments;
        text += ')';
        l.expression = heapText(text);
        return l;
    };
    // The two matrix lines with 1,2,3 must add up to a translation of 2,4,6 and leave the diagonal
    // at 1. The line with number 99 must leave these results alone.
    setLines(f, {memberLine('M', 2, 0, "1,2,3"), memberLine('M', 15, 0, "1,2,3"), memberLine('N', 1, 1, "4,5.5,6"),
                 memberLine('M', 99, 0, "")});
    runScriptFunction(f, nullptr, nullptr);
    const float* m = local(0).floatData;
    // Script matrices store the transpose: the translation lies in words 3, 7 and 11.
    EXPECT_FLOAT_EQ(m[3], 2.0f);
    EXPECT_FLOAT_EQ(m[7], 4.0f);
    EXPECT_FLOAT_EQ(m[11], 6.0f);
    EXPECT_FLOAT_EQ(m[0], 1.0f);
    EXPECT_FLOAT_EQ(m[5], 1.0f);
    EXPECT_FLOAT_EQ(m[15], 1.0f);
    EXPECT_FLOAT_EQ(m[1], 0.0f);
    EXPECT_FLOAT_EQ(local(1).floatData[1], 5.5f);
    EXPECT_FLOAT_EQ(local(1).floatData[2], 6.0f);
}

TEST_F(Executor, VectorInitLineStoresThreeBoundFloats)
{
    makeStruct(f, 0, 0, 2);
    // The call node serves just as a means to get a chained argument list, which the line then
    // takes over. The link must be cut before the head is freed, or the list would be freed along
    // with it.
    ExprNode* head = call(0, {floatConst(1.5f), intConst(2), floatConst(-3.0f)});
    SourceLine init = line(TYPE_VECINIT, head->next);
    head->next = nullptr;
    freeExprTree(head);
    init.expression = heapText(code('V', 0, ":(1)"));
    setLines(f, {init});
    runScriptFunction(f, nullptr, nullptr);
    // The text names element 1 of a two-vector variable, so at three floats per vector the values
    // land in words 3 to 5. The int argument 2 is stored as 2.0.
    EXPECT_FLOAT_EQ(local(0).floatData[3], 1.5f);
    EXPECT_FLOAT_EQ(local(0).floatData[4], 2.0f);
    EXPECT_FLOAT_EQ(local(0).floatData[5], -3.0f);
    EXPECT_EQ(runtimeErrorMessage(), nullptr);
}

int32_t YUB_MSABI conditionCodeTrue()
{
    return 1;
}
int32_t codeRuns = 0;
int32_t YUB_MSABI countingCode()
{
    return ++codeRuns;
}

// A generated line resumes at its own index, here 2, and so steps over the merged line at index 1.
// The condition code returns nonzero, so the run goes on to the increment at index 3; a zero would
// jump to index 4.
TEST_F(Executor, GeneratedCodeLinesRunTheirCode)
{
    makeIntLocal(f, 0);
    SourceLine generated = line(TYPE_OPGENERATED, nullptr, 2);
    generated.jitCode = reinterpret_cast<uint8_t*>(&countingCode);
    SourceLine condition = line(TYPE_CONDITIONCODE, nullptr, 4);
    condition.jitCode = reinterpret_cast<uint8_t*>(&conditionCodeTrue);
    setLines(f, {generated, line(TYPE_MERGED), condition, assignLine(row(11), intVar(f, 0), nullptr)});
    codeRuns = 0;
    runScriptFunction(f, nullptr, nullptr);
    EXPECT_EQ(codeRuns, 1);
    EXPECT_EQ(local(0).intValue, 1);
}

// What the code lines of a loop body saw: the source line marked for them, and the loop counter.
std::vector<int32_t> codeLinesSeen;
size_t stopAtCodeRun = 0;
int32_t whileCounter = 0;
int32_t YUB_MSABI recordingCode()
{
    codeLinesSeen.push_back(currentSourceLine());
    // The size is at least 1 by now, so a stopAtCodeRun of 0 does not match and means no stop. The
    // request is made from inside the code, so the line that asks for the stop has still been
    // recorded.
    if (codeLinesSeen.size() == stopAtCodeRun) {
        scriptRequestStop(STOP_FOR_WAIT);
    }
    return 0;
}
// A body of generated code has no statement to advance the while test, so this code raises the
// counter itself before recording.
int32_t YUB_MSABI countingUpCode()
{
    ++whileCounter;
    return recordingCode();
}

// A quick for or while loop whose body is only lines of generated code goes round without the
// line loop, yet each line still checks the stop request, marks its source line and reports its
// progress.
TEST_F(Executor, CodeOnlyLoopBodiesCheckMarkAndReportEveryLine)
{
    struct Case {
        bool whileLoop;
        size_t stopAt;  // 0: never
    };
    for (const Case c : {Case{false, 0}, Case{true, 0}, Case{false, 3}, Case{true, 5}}) {
        makeIntLocal(f, 0);
        makeIntLocal(f, 1);
        SourceLine install = line(TYPE_OPERATION);
        install.handler = installProgress;
        SourceLine head;
        SourceLine end;
        whileCounter = 0;
        if (c.whileLoop) {
            ExprNode* counter = intVar(f, 0);
            // The tested leaf is redirected to whileCounter, which countingUpCode can reach
            // without knowing f's locals.
            counter->intLeaf = &whileCounter;
            head = line(TYPE_WHILEQ, binary(COND_LESS, counter, intConst(4)), 5);
            end = line(TYPE_ENDWHILEQ);
        } else {
            head = line(TYPE_FORFAST, intVar(f, 0), 5);
            head.tree2 = intConst(0);
            head.tree3 = binary(COND_LESS, intVar(f, 0), intConst(4));
            head.step = 1;
            end = line(TYPE_NEXTFAST);
        }
        SourceLine first = line(TYPE_OPGENERATED, nullptr, 3);
        first.jitCode = reinterpret_cast<uint8_t*>(c.whileLoop ? &countingUpCode : &recordingCode);
        first.sourceLine = 11;
        SourceLine second = line(TYPE_OPGENERATED, nullptr, 4);
        second.jitCode = reinterpret_cast<uint8_t*>(&recordingCode);
        second.sourceLine = 12;
        setLines(f, {install, head, first, second, end, assignLine(row(11), intVar(f, 1), nullptr)});
        codeLinesSeen.clear();
        progressSeen.clear();
        stopAtCodeRun = c.stopAt;
        runScriptFunction(f, nullptr, nullptr);
        // A pending stop request outlives the run, so it is withdrawn here; otherwise the next
        // case would be stopped before its first line.
        scriptClearStop(STOP_FOR_WAIT);
        const std::string name = std::string(c.whileLoop ? "while" : "for") + " stop at " + std::to_string(c.stopAt);
        if (c.stopAt == 0) {
            EXPECT_EQ(codeLinesSeen, (std::vector<int32_t>{11, 12, 11, 12, 11, 12, 11, 12})) << name;
            EXPECT_EQ(local(1).intValue, 1) << name;
            // Install, head, four rounds of three lines, the line after the loop.
            ASSERT_EQ(progressSeen.size(), 15u) << name;
            EXPECT_FLOAT_EQ(progressSeen.back(), 1.0f) << name;
            // The while counter ends on the failing value 4, but the quick for loop keeps 3, the
            // value of its last round.
            EXPECT_EQ(c.whileLoop ? whileCounter : local(0).intValue, c.whileLoop ? 4 : 3) << name;
        } else {
            // The line after the one that asked for the stop never runs, nor anything after it.
            EXPECT_EQ(codeLinesSeen.size(), c.stopAt) << name;
            EXPECT_EQ(local(1).intValue, 0) << name;
        }
        releaseFunctionTrees(f);
        delete[] f->lines;
        f->lines = nullptr;
    }
}

// A quick for loop whose body mixes generated code and conditions with a line of another kind:
// the loop runner hands that line to the line loop and takes the loop up again at its end.
TEST_F(Executor, MixedLoopBodiesRunEveryLineOnceAndStopAtOnce)
{
    // Without a stop, the code line and the increment each run in all four rounds. With a stop at
    // the second code run, the first round is complete and the second ends before its increment,
    // so local 1 is 1.
    for (const size_t stopAt : {size_t{0}, size_t{2}}) {
        makeIntLocal(f, 0);
        makeIntLocal(f, 1);
        SourceLine install = line(TYPE_OPERATION);
        install.handler = installProgress;
        SourceLine head = line(TYPE_FORFAST, intVar(f, 0), 7);
        head.tree2 = intConst(0);
        head.tree3 = binary(COND_LESS, intVar(f, 0), intConst(4));
        head.step = 1;
        SourceLine test = line(TYPE_CONDITIONCODE, nullptr, 4);
        test.jitCode = reinterpret_cast<uint8_t*>(&conditionCodeTrue);
        SourceLine code = line(TYPE_OPGENERATED, nullptr, 4);
        code.jitCode = reinterpret_cast<uint8_t*>(&recordingCode);
        code.sourceLine = 11;
        // The increment is the line that is neither generated code nor a condition. It stands
        // after the condition block, so it also shows that the block's closing line is passed in
        // each round.
        setLines(f, {install, head, test, code, line(TYPE_FINCONDITION), assignLine(row(11), intVar(f, 1), nullptr),
                     line(TYPE_NEXTFAST)});
        codeLinesSeen.clear();
        progressSeen.clear();
        stopAtCodeRun = stopAt;
        runScriptFunction(f, nullptr, nullptr);
        scriptClearStop(STOP_FOR_WAIT);
        if (stopAt == 0) {
            EXPECT_EQ(codeLinesSeen, (std::vector<int32_t>{11, 11, 11, 11}));
            EXPECT_EQ(local(1).intValue, 4);
            // Install, head, four rounds of five lines.
            ASSERT_EQ(progressSeen.size(), 22u);
            EXPECT_FLOAT_EQ(progressSeen.back(), 1.0f);
        } else {
            EXPECT_EQ(codeLinesSeen.size(), stopAt);
            EXPECT_EQ(local(1).intValue, 1);
        }
        releaseFunctionTrees(f);
        delete[] f->lines;
        f->lines = nullptr;
    }
}

// A line without a handler, a type the executor does not know and an old operation line are passed
// over without ending the run, so the increment at the end still happens. Calling the missing
// handler would crash.
TEST_F(Executor, FailedOrUnknownLinesAreNeverRun)
{
    makeIntLocal(f, 0);
    SourceLine failed{};
    failed.type = TYPE_OPERATION;  // no handler: its compile failed
    SourceLine unknown{};
    unknown.type = 200;
    setLines(f, {failed, unknown, line(TYPE_OPERATIONOLD), assignLine(row(11), intVar(f, 0), nullptr)});
    runScriptFunction(f, nullptr, nullptr);
    EXPECT_EQ(local(0).intValue, 1);
}

// In these lines the value is the main tree, the target is tree3 and the operator is read from the
// expression text. Adding 2 to the 'b' in "abc" gives 'd', while the array shows "=" on one
// element and "+=" on another.
TEST_F(Executor, CharacterAndElementStatementCodes)
{
    makeText(f, 0, 8, "abc");
    makeFloatArray(f, 1, 3);
    SourceLine addChar = line(TYPE_OPERATIONCHST, intConst(2));
    addChar.tree3 = element(25, 0, intConst(1));
    addChar.expression = heapText("+=");
    SourceLine setElement = line(TYPE_OPERATIONTABST, floatConst(2.5f));
    setElement.tree3 = element(38, 1, intConst(2));
    setElement.expression = heapText("=");
    SourceLine addElement = line(TYPE_OPERATIONTABST, floatConst(9.0f));
    addElement.tree3 = element(38, 1, intConst(0));
    addElement.expression = heapText("+=");
    setLines(f, {addChar, setElement, addElement});
    runScriptFunction(f, nullptr, nullptr);
    EXPECT_STREQ(local(0).text, "adc");
    EXPECT_FLOAT_EQ(local(1).floatData[2], 2.5f);
    EXPECT_FLOAT_EQ(local(1).floatData[0], 9.0f);  // "+=" adds, as on other lines
}

}  // namespace

namespace {

using namespace exec_test;

// Builds trees from script text through the expression parser, where the tests above put the nodes
// together by hand. Each tree is prepared for f before use, so the locals it names must be made
// first.
class ExecutorWithTrees : public Executor {
protected:
    ExprNode* tree(const std::string& text)
    {
        ExprNode* n = buildExprTree(f, text.c_str(), 0, static_cast<int32_t>(text.size()));
        prepareExprTree(f, 0, n);
        return n;
    }
    ExprNode* condition(const std::string& text)
    {
        ExprNode* n = buildConditionTree(f, text.c_str(), 0, static_cast<int32_t>(text.size()));
        prepareExprTree(f, 0, n);
        return n;
    }
};

TEST_F(ExecutorWithTrees, LoopAndBranchRunThroughTheTreeEvaluators)
{
    // Puts the saved evaluators into the hooks, so that parsing, preparation and evaluation are
    // tested together.
    executorHooks.evalTreeInt = saved.evalTreeInt;
    executorHooks.evalTreeFloat = saved.evalTreeFloat;
    executorHooks.evalCondition = saved.evalCondition;
    makeIntLocal(f, 0);
    makeIntLocal(f, 1);
    makeFloatLocal(f, 2);
    const std::string i = code('V', 0);
    const std::string sum = code('V', 1);
    // for (i = 0; i < 10; i++) { sum += i * 2 + 1; if (i == 4) x = 8 / 4 / 2; }
    SourceLine forLine = line(TYPE_FOR, tree(i), 5);
    forLine.tree2 = tree("0");
    forLine.tree3 = condition(i + "e10");
    forLine.step = 1;
    setLines(f, {forLine, assignLine(statementHandlerTable[3], tree(sum), tree(i + "*2+1")),
                 line(TYPE_CONDITION, condition(i + "b4"), 4),
                 assignLine(statementHandlerTable[1], tree(code('V', 2)), tree("8/4/2")), line(TYPE_NEXT)});
    runScriptFunction(f, nullptr, nullptr);
    // The sum of 2i + 1 for i from 0 to 9 is 100, which needs the product to bind before the
    // addition.
    EXPECT_EQ(local(1).intValue, 100);
    EXPECT_EQ(local(0).intValue, 10);
    // Division groups from the left: 8 / 4 / 2 is 1, while grouping from the right would give 4.
    EXPECT_FLOAT_EQ(local(2).floatValue, 1.0f);
}

}  // namespace

namespace {

using namespace exec_test;

// The same native float function is called from an int and a float expression. The int side
// receives 2, so adding 1 gives 3; the float side keeps the full 2.9.
TEST_F(ExecutorWithTrees, CallsInsideExpressionsRunOnceWithTheirEntry)
{
    executorHooks.evalTreeInt = saved.evalTreeInt;
    executorHooks.evalTreeFloat = saved.evalTreeFloat;
    executorHooks.evalCondition = saved.evalCondition;
    CompiledFunction* n = addNative("n");
    n->nativeMode = NATIVE_FLOAT;
    n->floatHandler = returnsTwoPointNine;
    makeIntLocal(f, 0);
    makeFloatLocal(f, 1);
    ExprNode* intCall = call(indexOf(n));
    ExprNode* floatCall = call(indexOf(n));
    setLines(f, {assignLine(statementHandlerTable[0], intVar(f, 0), binary(1, intCall, intConst(1))),
                 assignLine(statementHandlerTable[1], floatVar(f, 1), floatCall)});
    runScriptFunction(f, nullptr, nullptr);
    EXPECT_FLOAT_EQ(local(1).floatValue, 2.9f);
    EXPECT_EQ(local(0).intValue, 3);
}

}  // namespace
