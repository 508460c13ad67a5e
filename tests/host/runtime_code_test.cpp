/*
 * Compiles extra functions into an already compiled script program and calls them with argument
 * records supplied by the caller. The fixture builds a fresh program for each test; compile adds a
 * function to it, the returned slot or its handle leads to the CompiledFunction, and
 * runWithArguments runs that on the variables held in Records. The tests pin down what a compile
 * adds to the function index, the function chain and the error text, and what a failed one must
 * leave alone. mainProgram, mainProgramText and lastCompileError are globals that outlive a test,
 * so the fixture sets them before and clears them after each one.
 */
#include "host/runtime_code.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/builtin_table.h"
#include "host/compile_error_text.h"
#include "host/main_program.h"
#include "script/script_program.h"
#include "script/script_records.h"

namespace {

// g is the first global declared, which is why a test can read it back as globals[0].
const std::string DEFINES_PROGRAM = "#define TWO 2\n"
                            "int g;\n"
                            "int twice(int x)\n{\nreturn x*TWO;\n}\n"
                            "void OPEN()\n{\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";

// Holds one record for each possible parameter, all initialised, so a test fills in just the
// arguments it passes. The setters return the object itself and can be chained.
struct Records {
    ScriptVariable v[SCRIPT_PARAM_COUNT];
    Records()
    {
        for (ScriptVariable& r : v) {
            initScriptVariable(&r);
        }
    }
    // A number as a variadic call hands it over: a float with its truncation in intValue.
    Records& number(int k, float value)
    {
        v[k].kind = VAR_FLOAT;
        v[k].floatValue = value;
        v[k].intValue = static_cast<int32_t>(value);
        return *this;
    }
    // Keeps the caller's pointer, not a copy, so a script that writes to the parameter can write
    // into storage, which must outlive the call.
    Records& text(int k, char* storage)
    {
        v[k].kind = VAR_TEXT;
        v[k].text = storage;
        return *this;
    }
};

// Counts the linked functions by walking the list. This is separate from functionTableUsed, so a
// failed compile that left its record linked would show here even with the slot count unchanged.
int32_t chainLength(const ScriptProgram* program)
{
    int32_t n = 0;
    for (const CompiledFunction* f = program->functions; f != nullptr; f = f->next) {
        ++n;
    }
    return n;
}

class RuntimeCode : public ::testing::Test {
protected:
    void SetUp() override
    {
        mainProgramText = DEFINES_PROGRAM;
        ASSERT_TRUE(compileMainProgram(1));
        program = mainProgram;
        // A message left by an earlier test would otherwise look like one from this test's first
        // compile.
        lastCompileError = nullptr;
    }
    void TearDown() override
    {
        dropMainProgram();
        mainProgramText.clear();
        lastCompileError = nullptr;
    }

    int32_t compile(const char* name, const char* params, const char* code)
    {
        return compileRuntimeFunction(program, name, params, code);
    }

    // Borrowed from mainProgram, so it dangles once TearDown has dropped the program.
    ScriptProgram* program = nullptr;
};

}  // namespace

TEST_F(RuntimeCode, CompiledFunctionTakesTheNextSlotAndRunsWithItsArguments)
{
    const int32_t before = program->functionTableUsed;
    ASSERT_GT(before, 0);
    // The body sees the program's defines, its globals and its other functions.
    const int32_t slot = compile("viaCode", "int a,float b", "g = a;\nreturn twice(a)+b*TWO;\n");
    ASSERT_EQ(slot, before);
    EXPECT_EQ(program->functionTableUsed, before + 1);
    EXPECT_EQ(lastCompileError, nullptr);
    EXPECT_EQ(programFunctionIndex(program, "viaCode"), slot);
    EXPECT_EQ(programFunctionByHandle(program, FUNCTION_HANDLE_BASE + slot), programFunctionAt(program, slot));

    Records args;
    args.number(0, 21.9f).v[1].kind = VAR_INT;  // an int argument reaches a float parameter as its value
    args.v[1].intValue = 3;
    // a receives the truncated 21, so twice(a) gives 42; b receives 3 and adds 3 * 2 = 6, which
    // makes 48.
    EXPECT_EQ(runWithArguments(programFunctionAt(program, slot), args.v, 2), 21 * 2 + 3 * 2);
    EXPECT_EQ(program->globals[0].intValue, 21);
}

TEST_F(RuntimeCode, HandlesOutsideTheUsedSlotsNameNothing)
{
    const int32_t used = program->functionTableUsed;
    // The cases lie around both ends of the valid range: used slots run from 0 to used - 1, so
    // base - 1 and base + used are the nearest handles that must fail.
    for (int32_t handle : {-1, 0, FUNCTION_HANDLE_BASE - 1, FUNCTION_HANDLE_BASE + used, FUNCTION_HANDLE_BASE + 4096,
                           2147483647}) {
        EXPECT_EQ(programFunctionByHandle(program, handle), nullptr) << handle;
    }
    // The last used slot is the last built-in row's, whose record its name's look-up makes.
    const char* lastRow = builtinFunctionRow(BUILTIN_FUNCTION_ROWS - 1)->text;
    // Cuts the row's declaration at its opening bracket, then keeps what follows the last space or
    // star: "char *name(" would leave "name". With neither present, npos + 1 wraps to 0 and the
    // whole text is kept.
    std::string lastName(lastRow, std::strchr(lastRow, '('));
    lastName = lastName.substr(lastName.find_last_of(" *") + 1);
    EXPECT_EQ(programLastFunctionIndex(program, lastName.c_str()), used - 1);
    EXPECT_NE(programFunctionByHandle(program, FUNCTION_HANDLE_BASE + used - 1), nullptr);
    EXPECT_EQ(programFunctionIndex(program, "noSuchFunction"), -1);
    EXPECT_EQ(programFunctionIndex(program, nullptr), -1);
}

TEST_F(RuntimeCode, FailedCompileLeavesTheProgramAndReportsWithoutPositions)
{
    const int32_t used = program->functionTableUsed;
    const int32_t chain = chainLength(program);
    struct Case {
        const char* params;
        const char* code;
        const char* expected;  // part of the error text
    };
    // One character over the limit and nothing but blanks, so the length alone has to cause the
    // refusal.
    const std::string tooLong(RUNTIME_CODE_LIMIT + 1, ' ');
    const Case cases[] = {
        {"", "return nosuch +;\n", "nosuch"},
        {"int a", tooLong.c_str(), "text too long..."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compile("broken", c.params, c.code), -1) << c.code;
        // Compares addresses, not text: after a failure lastCompileError points at the shared
        // compileErrorText buffer.
        ASSERT_EQ(lastCompileError, compileErrorText);
        const std::string text = compileErrorText;
        EXPECT_NE(text.find(c.expected), std::string::npos) << text;
        EXPECT_EQ(text.find("In line"), std::string::npos) << text;
        EXPECT_EQ(text.find("In function"), std::string::npos) << text;
        EXPECT_EQ(program->functionTableUsed, used);
        // The slot the function would have taken must stay empty, as well as the count staying the
        // same.
        EXPECT_EQ(program->functionIndex[used], nullptr);
        EXPECT_EQ(chainLength(program), chain);
        EXPECT_EQ(programFunctionIndex(program, "broken"), -1);
    }
    ASSERT_GE(compile("fine", "", "return 1;\n"), 0);
    // The loop left the pointer set, so null here shows that a successful compile clears it.
    EXPECT_EQ(lastCompileError, nullptr);
}

TEST_F(RuntimeCode, FullIndexRefusesNewCode)
{
    const int32_t used = program->functionTableUsed;
    // Pretends the index is full instead of compiling functions up to the limit; the real count is
    // put back before the fixture drops the program.
    program->functionTableUsed = SCRIPT_FUNCTION_LIMIT;
    EXPECT_EQ(compile("late", "", "return 1;\n"), -1);
    EXPECT_NE(std::strstr(compileErrorText, "Maximum number of functions reached."), nullptr);
    program->functionTableUsed = used;
}

TEST_F(RuntimeCode, RemovedSlotsAreNotReused)
{
    const int32_t first = compile("first", "", "return 1;\n");
    ASSERT_GE(first, 0);
    program->functionIndex[first] = nullptr;  // as deleteFunc leaves it
    const int32_t second = compile("second", "", "return 2;\n");
    // The count still includes the emptied slot, so the next function goes after it. Reusing the
    // slot would make an old handle to first run second.
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(programFunctionByHandle(program, FUNCTION_HANDLE_BASE + first), nullptr);
}

TEST_F(RuntimeCode, TextAndStructArgumentsShareTheCallersStorageOnlyWhenTheyFit)
{
    const int32_t slot = compile("fill", "char *s,vector v", "strcpy(s, \"hey\");\nv.x = 5.0;\nreturn 7;\n");
    ASSERT_GE(slot, 0) << compileErrorText;
    CompiledFunction* f = programFunctionAt(program, slot);

    char storage[16] = "old";
    float vec[3] = {1.0f, 2.0f, 3.0f};
    Records args;
    args.text(0, storage);
    args.v[1].kind = VAR_STRUCT;
    args.v[1].structType = STRUCT_VECTOR;
    args.v[1].floatData = vec;
    // Both typed pointers refer to the same three floats, as one struct's storage.
    args.v[1].intData = reinterpret_cast<int32_t*>(vec);
    EXPECT_EQ(runWithArguments(f, args.v, 2), 7);
    EXPECT_STREQ(storage, "hey");
    EXPECT_EQ(vec[0], 5.0f);
    // Nothing keeps pointing at the caller's storage after the call.
    EXPECT_EQ(f->params[0].text, nullptr);
    EXPECT_EQ(f->params[1].floatData, nullptr);

    // A pixel value is 8 bytes: it never stands in for a 12-byte vector, and missing arguments are
    // no storage at all.
    float small[2] = {9.0f, 9.0f};
    Records wrong;
    wrong.v[1].kind = VAR_STRUCT;
    wrong.v[1].structType = STRUCT_PIXEL;
    wrong.v[1].floatData = small;
    // Returning 7 shows that the body's strcpy and its write to v.x ran without the caller's
    // storage.
    EXPECT_EQ(runWithArguments(f, wrong.v, 2), 7);
    EXPECT_EQ(small[0], 9.0f);
    EXPECT_EQ(runWithArguments(f, nullptr, 0), 7);
}
