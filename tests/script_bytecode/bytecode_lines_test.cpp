// The per-line steps of generation in the bytecode tier: blocks kept or released, statement codes,
// runs of joined lines, and the finishing pass.

#include <string>

#include "bytecode_fixture.h"
#include "script/bytecode/bytecode_lines.h"
#include "script/compile/compile_errors.h"

namespace {

// Fixture that gives the function under test a small array of source lines, so that each test can
// fill in trees and call the generation steps line by line. The fixture owns the array and what
// the lines hold; the function only points at it. Generation moves blocks between lines and tracks
// the open run in the function, so tests call the steps in line order and finish the function
// before running a block.
class Lines : public BytecodeTest {
protected:
    static constexpr int32_t LINES = 6;

    void SetUp() override
    {
        // The base set-up comes first because the lines are attached to fn() right after it.
        BytecodeTest::SetUp();
        lines_ = std::make_unique<SourceLine[]>(LINES);
        fn()->lines = lines_.get();
        fn()->lineCount = LINES;
        // Both run markers start at the "none" value, so the first line generated cannot join an
        // earlier run.
        fn()->lastCodeLine = CODE_RUN_NONE_START;
        fn()->mergeHead = CODE_RUN_NONE_START;
    }

    void TearDown() override
    {
        for (int32_t i = 0; i < LINES; ++i) {
            SourceLine& l = lines_[i];
            // Trees, operand and blocks belong to the line and are released here, so tests must
            // not free them and must allocate operand with malloc. The expression text is not
            // released; tests point it at local arrays.
            freeExprTree(l.tree);
            freeExprTree(l.tree3);
            std::free(l.operand);
            destroyBytecodeBlock(l.bytecode);
            destroyBytecodeBlock(l.bytecode2);
        }
        BytecodeTest::TearDown();
    }

    SourceLine& line(int32_t i) { return lines_[i]; }

private:
    std::unique_ptr<SourceLine[]> lines_;
};

int32_t counted = 0;

int32_t YUB_MSABI countCalls(ScriptVariable* args, int32_t*, const char*)
{
    // Adding the argument and not 1 makes the total prove both that the call happened and which
    // value it received.
    counted += args[0].intValue;
    return 0;
}

TEST_F(Lines, AssignmentsCallsAndConditionsInOneFunction)
{
    ScriptVariable* a = local(VAR_INT);
    ScriptVariable* x = local(VAR_FLOAT);
    CompiledFunction builtin;
    createCompiledFunction(&builtin);
    // The native mode and handler let the call be made from inside a block. The script function
    // below has neither, so its line only gets a block that stores the arguments.
    builtin.nativeMode = NATIVE_INT;
    builtin.intHandler = countCalls;
    builtin.params[0].kind = VAR_INT;
    CompiledFunction script;
    createCompiledFunction(&script);
    script.params[0].kind = VAR_FLOAT;

    char assignOp[] = "=";
    // 0: a = 4   1: count(a)   2: x = a * 0.5   3: if (a < 10 && x < a)   4: script(x + 1)
    line(0).tree3 = intVar(a);
    line(0).tree = intConst(4);
    line(0).expression = assignOp;
    EXPECT_EQ(generateBytecodeAssignment(fn(), 0, &line(0), -1), BYTECODE_LINE_PLAIN);
    // An argument list hanging on no line is not released by TearDown, so keep holds on to it. The
    // list node carries the argument as its second child.
    ExprNode* args = keep(node(0, nullptr, intVar(a)));
    EXPECT_EQ(generateBytecodeCall(fn(), 1, &line(1), &builtin, args), BYTECODE_LINE_PLAIN);
    line(2).tree3 = floatVar(x);
    line(2).tree = node(EXPR_MUL, intVar(a), floatConst(0.5f));
    line(2).expression = assignOp;
    EXPECT_EQ(generateBytecodeAssignment(fn(), 2, &line(2), -1), BYTECODE_LINE_PLAIN);
    line(3).tree = node(EXPR_AND, node(EXPR_LESS, intVar(a), intConst(10)),
                        node(EXPR_LESS, floatVar(x), intVar(a)));
    EXPECT_TRUE(generateBytecodeCondition(fn(), &line(3)));
    ExprNode* scriptArgs = keep(node(0, nullptr, node(EXPR_ADD, floatVar(x), intConst(1))));
    EXPECT_EQ(generateBytecodeCall(fn(), 4, &line(4), &script, scriptArgs), BYTECODE_LINE_VALUE);

    for (int32_t i = 0; i < LINES; ++i) {
        EXPECT_EQ(line(i).bytecode2, nullptr) << i;
    }
    EXPECT_EQ(line(0).type, BYTECODE_LINE_OPGENERATED);
    EXPECT_EQ(line(1).type, BYTECODE_LINE_MERGED);
    EXPECT_EQ(line(2).type, BYTECODE_LINE_MERGED);
    EXPECT_EQ(line(0).jumpTarget, 3);
    EXPECT_EQ(line(1).bytecode, nullptr);  // emptied by joining, released
    EXPECT_EQ(line(2).bytecode, nullptr);
    EXPECT_EQ(line(3).type, BYTECODE_LINE_CONDITIONCODE);
    EXPECT_EQ(line(4).type, BYTECODE_LINE_ACTIONCODE);
    EXPECT_EQ(fn()->lastCodeLine, CODE_RUN_NONE);

    int32_t index = 0;
    // The load leaves the address of index in the cache shared between blocks. Finishing must
    // clear it, or code generated later could take the register as already loaded for that
    // address.
    BytecodeBlock* scratch = block();
    emitOffsetRegisterLoad(scratch, 2, &index, 4);
    EXPECT_EQ(bytecodeOffsetCache[2].index, &index);
    finishFunctionBytecode(fn());
    EXPECT_EQ(bytecodeOffsetCache[2].index, nullptr);
    ASSERT_NE(line(0).bytecode->run, nullptr);
    // Finishing turns the linked nodes into the run array and empties the list, so nothing can be
    // appended after it.
    EXPECT_EQ(line(0).bytecode->first, nullptr);
    counted = 0;
    // One block does the work of three lines: a = 4, the call adds 4 to counted, and x = 4 * 0.5 =
    // 2. The condition (4 < 10 and 2 < 4) and the argument 2 + 1 = 3 below depend on these values,
    // so this block runs first.
    runBytecode(line(0).bytecode);
    EXPECT_EQ(a->intValue, 4);
    EXPECT_EQ(counted, 4);
    EXPECT_FLOAT_EQ(x->floatValue, 2.0f);
    EXPECT_EQ(runBytecodeCondition(line(3).bytecode), 1);
    runBytecode(line(4).bytecode);
    EXPECT_FLOAT_EQ(script.params[0].floatValue, 3.0f);
}

TEST_F(Lines, LinesWithoutBytecodeAreLeftAlone)
{
    ScriptVariable* x = local(VAR_FLOAT);
    char assignOp[] = "=";
    line(0).tree3 = floatVar(x);
    line(0).tree = node(57);  // string function: no instruction
    line(0).expression = assignOp;
    // The type is preset so that the test can see generation leave it untouched when it gives up.
    line(0).type = 1;
    EXPECT_EQ(generateBytecodeAssignment(fn(), 0, &line(0), -1), BYTECODE_LINE_NONE);
    EXPECT_EQ(line(0).bytecode, nullptr);
    EXPECT_EQ(line(0).bytecode2, nullptr);
    EXPECT_EQ(line(0).type, 1);

    // One operand without an instruction is enough to refuse the whole condition; no partial block
    // may stay on the line.
    line(1).tree = node(EXPR_LESS, floatVar(x), node(57));
    EXPECT_FALSE(generateBytecodeCondition(fn(), &line(1)));
    EXPECT_EQ(line(1).bytecode, nullptr);

    CompiledFunction context;
    createCompiledFunction(&context);
    context.nativeMode = NATIVE_CONTEXT;
    EXPECT_EQ(generateBytecodeCall(fn(), 2, &line(2), &context, nullptr), BYTECODE_LINE_NONE);
    EXPECT_EQ(line(2).bytecode, nullptr);
    // Even a call that gets no block has its jump target set to the following line, 2 + 1.
    EXPECT_EQ(line(2).jumpTarget, 3);
}

TEST_F(Lines, TextLocalsWithoutBufferMustBeAssigned)
{
    // The listed mode collects messages for inspection. It is global state, so the test ends by
    // setting the dropped mode.
    setCompileErrorMode(COMPILE_ERRORS_LISTED);
    clearCompileErrors();
    ScriptVariable* assigned = local(VAR_TEXT);
    ScriptVariable* unassigned = local(VAR_TEXT);
    assigned->text = nullptr;
    unassigned->text = nullptr;
    char name[] = "buffer";
    unassigned->name = name;
    line(0).type = 1;
    line(0).operand = static_cast<char*>(std::malloc(3));
    line(0).operand[0] = 'V';
    // The operand code is 'V' followed by 128 plus the local's index, marking that local as
    // assigned. The other text local appears in no line, so exactly one message is expected, and
    // it must carry that local's name.
    line(0).operand[1] = static_cast<char>(128 + localIndex(assigned));
    line(0).operand[2] = '\0';
    finishFunctionBytecode(fn());
    ASSERT_EQ(compileErrorList().messages.size(), 1u);
    EXPECT_NE(compileErrorList().messages[0].find(BYTECODE_TEXT_POINTER_MESSAGE), std::string::npos);
    EXPECT_NE(compileErrorList().messages[0].find("buffer"), std::string::npos);
    // The name points at an array on this test's stack, so it is detached before the fixture takes
    // the record down.
    unassigned->name = nullptr;
    setCompileErrorMode(COMPILE_ERRORS_DROPPED);
}

}  // namespace
