#include "host/main_program.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "host/builtin_constant_rows.h"
#include "host/builtin_table.h"
#include "script/compile/compile_errors.h"
#include "script/compile/program_completion.h"
#include "script/compile/text_scanners.h"
#include "script/compile/top_level_compile.h"
#include "script/expressions/expr_translate.h"
#include "script/run/executor.h"
#include "host/runtime_code.h"
#include "script/script_program.h"
#include "script/script_records.h"

namespace {

const std::string ENTRIES = "void OPEN()\n{\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";

// The name a declaration text gives its built-in.
std::string builtinName(const BuiltinRow& row)
{
    const std::string text = row.text;
    const size_t paren = text.find('(');
    const size_t start = text.find_last_of(" \t*", paren);
    return text.substr(start == std::string::npos ? 0 : start + 1, paren - (start == std::string::npos ? 0 : start + 1));
}

// The first function row of a handler kind whose name no earlier row takes and which takes no
// arguments, so a call resolves to exactly that row.
int32_t firstPlainRow(NativeMode kind)
{
    for (int32_t r = 0; r < BUILTIN_FUNCTION_ROWS; ++r) {
        const BuiltinRow& row = *builtinFunctionRow(r);
        const NativeMode rowKind = row.intHandler != nullptr     ? NATIVE_INT
                                   : row.floatHandler != nullptr ? NATIVE_FLOAT
                                                                 : NATIVE_CONTEXT;
        if (rowKind != kind || std::strstr(row.text, "()") == nullptr) {
            continue;
        }
        const std::string name = builtinName(row);
        bool earlier = false;
        for (int32_t e = 0; e < r && !earlier; ++e) {
            earlier = builtinName(*builtinFunctionRow(e)) == name;
        }
        if (!earlier) {
            return r;
        }
    }
    return -1;
}

// The coded call of function n, as expression translation writes it.
std::string callCode(int32_t n)
{
    std::string code = "F";
    code += static_cast<char>(128 + n / 127);
    code += static_cast<char>(128 + n % 127);
    return code + "(";
}

class MainProgram : public ::testing::Test {
protected:
    void TearDown() override
    {
        dropMainProgram();
        mainProgramText.clear();
        mainProgramStatus = MAIN_PROGRAM_NONE;
        mainProgramErrors.clear();
        scriptHostHooks = {};
    }

    bool compile(const std::string& text)
    {
        mainProgramText = text;
        return compileMainProgram(666);
    }
};

int hookCalls[6];
void countForget() { ++hookCalls[0]; }
void countTexts() { ++hookCalls[1]; }
void countScreen() { ++hookCalls[2]; }
const char* startupText() { ++hookCalls[3]; return "int kept;\n"; }
void countPlacement() { ++hookCalls[4]; }
void countTimer() { ++hookCalls[5]; }

}  // namespace

TEST_F(MainProgram, BuiltinsOfEachKindAreNumberedInTableOrderAfterTheProgramsFunctions)
{
    const int32_t rows[3] = {firstPlainRow(NATIVE_INT), firstPlainRow(NATIVE_FLOAT), firstPlainRow(NATIVE_CONTEXT)};
    std::string calls;
    for (int32_t r : rows) {
        ASSERT_GE(r, 0);
        calls += "x = " + builtinName(*builtinFunctionRow(r)) + "();\n";
    }
    ASSERT_TRUE(compile("int x;\nint first()\n{\nreturn 1;\n}\nfloat second()\n{\nreturn 2.0;\n}\n"
                        "void OPEN()\n{\n}\nvoid LOOP()\n{\n" + calls + "}\nvoid CLOSE()\n{\n}\n"));
    EXPECT_EQ(mainProgramErrors, std::vector<std::string>{});
    EXPECT_EQ(mainProgramStatus, MAIN_PROGRAM_COMPILED);
    EXPECT_EQ(mainProgramCompiled, 1);
    ScriptProgram* p = mainProgram;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->builtins, builtinTableRows());
    EXPECT_EQ(p->functionIndexCount, 2);
    EXPECT_STREQ(p->functionIndex[0]->name, "first");
    EXPECT_STREQ(p->functionIndex[1]->name, "second");
    // Row r has slot 2 + r; its record is made when its name is first looked up, and a name that
    // stands on several rows finds its first row.
    std::map<std::string, int32_t> firstRowOfName;
    for (int32_t r = 0; r < BUILTIN_FUNCTION_ROWS; ++r) {
        firstRowOfName.emplace(builtinName(*builtinFunctionRow(r)), r);
    }
    for (int32_t r = 0; r < BUILTIN_FUNCTION_ROWS; ++r) {
        const std::string name = builtinName(*builtinFunctionRow(r));
        ASSERT_EQ(programFunctionIndex(p, name.c_str()), 2 + firstRowOfName[name]) << r;
        if (firstRowOfName[name] != r) {
            EXPECT_EQ(p->functionIndex[2 + r], nullptr) << r;
            continue;
        }
        const BuiltinRow& row = *builtinFunctionRow(r);
        const CompiledFunction* f = p->functionIndex[2 + r];
        ASSERT_NE(f, nullptr) << r;
        ASSERT_EQ(f->program, p) << r;
        ASSERT_EQ(f->functionTable, p->functionIndex) << r;
        ASSERT_EQ(f->name, builtinName(row)) << r;
        if (row.intHandler != nullptr) {
            ASSERT_EQ(f->nativeMode, NATIVE_INT) << r;
            ASSERT_EQ(f->intHandler, row.intHandler) << r;
        } else if (row.floatHandler != nullptr) {
            ASSERT_EQ(f->nativeMode, NATIVE_FLOAT) << r;
            ASSERT_EQ(f->floatHandler, row.floatHandler) << r;
        } else {
            ASSERT_EQ(f->nativeMode, NATIVE_CONTEXT) << r;
            ASSERT_EQ(f->contextHandler, row.contextHandler) << r;
        }
    }
    EXPECT_EQ(p->functionIndex[2 + BUILTIN_FUNCTION_ROWS], nullptr);

    // A call in the program's code names the built-in by that number.
    for (int32_t r : rows) {
        const std::string name = builtinName(*builtinFunctionRow(r));
        const std::string coded = translateExpression(p->loopFn, (name + "()").c_str());
        EXPECT_EQ(coded.rfind(callCode(2 + r), 0), 0u) << name;
    }
    freeScratchTexts(&p->loopFn->scratch);  // as code generation does after each function
}

TEST_F(MainProgram, AMisspeltBuiltinGetsTheSuggestion)
{
    const std::string name = builtinName(*builtinFunctionRow(firstPlainRow(NATIVE_FLOAT)));
    ASSERT_GE(name.size(), 6u);
    std::string misspelt = name;
    std::swap(misspelt[2], misspelt[3]);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(compile("float x;\nvoid OPEN()\n{\n}\nvoid LOOP()\n{\nx = " + misspelt +
                         "();\n}\nvoid CLOSE()\n{\n}\n"));
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(mainProgramErrors.size(), 1u);
    EXPECT_NE(mainProgramErrors[0].find("\"" + misspelt + "\" -> [unknown use of function..., did you mean '"),
              std::string::npos)
        << mainProgramErrors[0];
    // Standard error names the program and the line counted from 1.
    EXPECT_NE(err.find(mainProgramName + ":7: In function LOOP, \"" + misspelt + "\" -> [unknown use of function"),
              std::string::npos)
        << err;
}

TEST_F(MainProgram, CallsReachTheHandlersOfEachKind)
{
    const int32_t rows[3] = {firstPlainRow(NATIVE_INT), firstPlainRow(NATIVE_FLOAT), firstPlainRow(NATIVE_CONTEXT)};
    ASSERT_TRUE(compile("int a = 5;\nfloat b = 5.0;\nint c = 5;\nvoid OPEN()\n{\na = " +
                        builtinName(*builtinFunctionRow(rows[0])) + "();\nb = " +
                        builtinName(*builtinFunctionRow(rows[1])) + "();\nc = " +
                        builtinName(*builtinFunctionRow(rows[2])) + "();\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n"))
        << mainProgramErrors[0];
    // What each row answers now (a pending row its failure value, a registered one its own).
    ScriptVariable args[SCRIPT_PARAM_COUNT] = {};
    ::testing::internal::CaptureStderr();
    const int32_t a = builtinFunctionRow(rows[0])->intHandler(args, nullptr, "");
    const float b = builtinFunctionRow(rows[1])->floatHandler(args, nullptr, "");
    const int32_t c = builtinFunctionRow(rows[2])->contextHandler(args, mainProgram, "");
    runScriptFunction(mainProgram->openFn, mainProgram->hostValues, nullptr);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(mainProgram->globals[0].intValue, a);
    EXPECT_EQ(mainProgram->globals[1].floatValue, b);
    EXPECT_EQ(mainProgram->globals[2].intValue, c);
}

TEST_F(MainProgram, ConstantsAreReadAndWrittenThroughTheirCells)
{
    ASSERT_TRUE(compile("float seen;\nvoid OPEN()\n{\n}\nvoid LOOP()\n{\nseen = TIME_DT * 2;\n"
                        "PARAMETER1 = PARAMETER1 + 1;\n}\nvoid CLOSE()\n{\n}\n"))
        << mainProgramErrors[0];
    float* timeStep = builtinFloatCell(BUILTIN_CONST_TIME_DT);
    int32_t* parameter = builtinIntCell(BUILTIN_CONST_PARAMETER1);
    const float savedStep = *timeStep;
    const int32_t savedParameter = *parameter;
    *timeStep = 2.5f;  // the frame driver's store
    *parameter = 40;
    runScriptFunction(mainProgram->loopFn, mainProgram->hostValues, nullptr);
    EXPECT_EQ(mainProgram->globals[0].floatValue, 5.0f);
    EXPECT_EQ(*parameter, 41);
    *timeStep = 4.0f;  // read again: the code reads the cell, not a copy
    runScriptFunction(mainProgram->loopFn, mainProgram->hostValues, nullptr);
    EXPECT_EQ(mainProgram->globals[0].floatValue, 8.0f);
    EXPECT_EQ(*parameter, 42);
    *timeStep = savedStep;
    *parameter = savedParameter;
}

TEST_F(MainProgram, AProgramWithoutEntryFunctionsDoesNotRun)
{
    // Missing entry functions are compile errors: such a program is not kept.
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(compile("int g;\n"));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(mainProgramStatus, MAIN_PROGRAM_FAILED);
    EXPECT_EQ(mainProgram, nullptr);
    EXPECT_EQ(mainProgramCompiled, 0);
    EXPECT_EQ(mainProgramErrors.size(), 3u);
}

TEST_F(MainProgram, FailedCompileLeavesNoProgramAndSaysWhy)
{
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(compile("int x;\n" + ENTRIES + "#include \"absent.h\"\n"));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(mainProgramStatus, MAIN_PROGRAM_FAILED);
    EXPECT_EQ(mainProgram, nullptr);
    EXPECT_EQ(mainProgramCompiled, 0);
    ASSERT_FALSE(mainProgramErrors.empty());
    EXPECT_NE(err.find("absent.h"), std::string::npos);
    EXPECT_NE(err.find(MAIN_PROGRAM_FAILED_MESSAGE), std::string::npos);
    // The compile leaves the error mode and list as it found them.
    EXPECT_EQ(compileErrorMode(), COMPILE_ERRORS_DROPPED);
    EXPECT_TRUE(compileErrorList().messages.empty());

    // A good compile afterwards runs again.
    EXPECT_TRUE(compile(ENTRIES));
    EXPECT_EQ(mainProgramStatus, MAIN_PROGRAM_COMPILED);
    EXPECT_TRUE(mainProgramErrors.empty());
}

// An included file for the test below: an undeclared name on its line 3.
bool includedWithAnError(const char* name, char* buffer, int32_t capacity)
{
    if (std::strcmp(name, "helpers.h") != 0) {
        return false;
    }
    std::snprintf(buffer, static_cast<size_t>(capacity), "%s", "void helper()\n{\n    x = nosuch;\n}\n");
    return true;
}

TEST_F(MainProgram, CompileErrorsNameTheFileAndTheLineCountedFromOne)
{
    const IncludeReaderHook saved = includeReaderHook;
    includeReaderHook = includedWithAnError;
    mainProgramName = "game.yub";
    ::testing::internal::CaptureStderr();
    // Line 5 of the program and line 3 of the file it includes at line 2.
    EXPECT_FALSE(compile("int x;\n#include \"helpers.h\"\nvoid OPEN()\n{\n    x = undeclared;\n}\n"
                         "void LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n"));
    const std::string err = ::testing::internal::GetCapturedStderr();
    includeReaderHook = saved;
    mainProgramName = "main program";
    EXPECT_NE(err.find("game.yub:5: In function OPEN, "), std::string::npos) << err;
    EXPECT_NE(err.find("helpers.h:3: "), std::string::npos) << err;
    EXPECT_EQ(err.find("In line"), std::string::npos) << err;
    // The list the code built-ins read keeps the compiler's own texts.
    ASSERT_FALSE(mainProgramErrors.empty());
    EXPECT_EQ(mainProgramErrors[0].rfind("In line ", 0), 0u) << mainProgramErrors[0];
}

TEST_F(MainProgram, DropAndEmptyText)
{
    ASSERT_TRUE(compile(ENTRIES));
    ScriptProgram* first = mainProgram;
    ASSERT_NE(first, nullptr);

    // An empty text neither compiles nor drops.
    mainProgramText.clear();
    EXPECT_TRUE(compileMainProgram(666));
    EXPECT_TRUE(compileMainProgram(0));
    EXPECT_EQ(mainProgram, first);
    EXPECT_EQ(mainProgramCompiled, 1);

    // Mode 0 with a text drops the program.
    mainProgramText = ENTRIES;
    EXPECT_TRUE(compileMainProgram(0));
    EXPECT_EQ(mainProgram, nullptr);
    EXPECT_EQ(mainProgramCompiled, 0);
    EXPECT_EQ(mainProgramStatus, MAIN_PROGRAM_NONE);

    // A second compile replaces the first program (the sanitizer build sees the old one freed).
    EXPECT_TRUE(compileMainProgram(666));
    EXPECT_TRUE(compileMainProgram(666));
    EXPECT_NE(mainProgram, nullptr);
}

TEST_F(MainProgram, HooksRunAtTheirSteps)
{
    std::fill(std::begin(hookCalls), std::end(hookCalls), 0);
    scriptHostHooks = {countForget, countTexts, countScreen, startupText, countPlacement, countTimer};
    mainProgramText.clear();
    compileMainProgram(666);
    EXPECT_EQ((std::vector<int>(hookCalls, hookCalls + 6)), (std::vector<int>{1, 0, 0, 0, 0, 0}));
    compile(ENTRIES);
    EXPECT_EQ((std::vector<int>(hookCalls, hookCalls + 6)), (std::vector<int>{2, 1, 1, 0, 0, 0}));
    ::testing::internal::CaptureStderr();
    compile("int broken\n");  // a failed compile shows no screen texts
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ((std::vector<int>(hookCalls, hookCalls + 6)), (std::vector<int>{3, 2, 1, 0, 0, 0}));

    compile(ENTRIES);
    resetScriptHost();
    EXPECT_EQ(mainProgram, nullptr);
    EXPECT_EQ(mainProgramCompiled, 0);
    EXPECT_EQ(mainProgramText, "int kept;\n");
    EXPECT_EQ((std::vector<int>(hookCalls + 3, hookCalls + 6)), (std::vector<int>{1, 1, 1}));
}

TEST_F(MainProgram, TextOfAnySizeCompiles)
{
    // Far beyond a 2 MB buffer: a long comment and many globals.
    std::string text = "// " + std::string(3u << 20, 'c') + "\n";
    for (int i = 0; i < 100; ++i) {
        text += "int g" + std::to_string(i) + " = " + std::to_string(i) + ";\n";
    }
    ASSERT_TRUE(compile(text + ENTRIES));
    EXPECT_EQ(mainProgram->globalCount, 100);
    EXPECT_EQ(mainProgram->globals[99].intValue, 99);
}

TEST(ScriptProgramLifetime, CreateClearDestroyWithAndWithoutACompileAgainstTheTable)
{
    // Run under the sanitizer build: everything compiled in, the built-in records included, is freed.
    ScriptProgram* fresh = createScriptProgram(static_cast<ScriptProgram*>(::operator new(sizeof(ScriptProgram))));
    clearScriptProgram(fresh);
    destroyScriptProgram(fresh);
    ::operator delete(fresh);

    mainProgramText = "int a[10];\nstring s;\nvector v;\nstruct pair\n{\nint a;\nfloat b;\n};\n" + ENTRIES;
    ASSERT_TRUE(compileMainProgram(666)) << mainProgramErrors[0];
    ScriptProgram* p = mainProgram;
    mainProgram = nullptr;
    mainProgramCompiled = 0;
    mainProgramText.clear();
    // Records of built-ins the program looked up, which the clear frees too.
    for (int32_t r : {0, 1, BUILTIN_FUNCTION_ROWS - 1}) {
        EXPECT_GE(builtinRecordSlot(p, builtinName(*builtinFunctionRow(r)).c_str()), 0) << r;
    }
    EXPECT_NE(p->functions, nullptr);
    EXPECT_EQ(p->structTypeCount, 5);
    clearScriptProgram(p);
    EXPECT_EQ(p->structTypeCount, 4);
    EXPECT_STREQ(p->structTypes[3].name, "quaternion");
    destroyScriptProgram(p);
    ::operator delete(p);
}

TEST_F(MainProgram, OwnFunctionsAndBuiltinsShareTheFunctionIndex)
{
    const int32_t room = SCRIPT_FUNCTION_LIMIT - BUILTIN_FUNCTION_ROWS;
    std::string functions;
    for (int32_t i = 0; i < room; ++i) {
        functions += "int f" + std::to_string(i) + "()\n{\nreturn 1;\n}\n";
    }
    ASSERT_TRUE(compile(functions + ENTRIES));
    EXPECT_EQ(mainProgram->functionIndexCount, room);
    // The last row takes the index's last slot.
    const std::string last = builtinName(*builtinFunctionRow(BUILTIN_FUNCTION_ROWS - 1));
    EXPECT_EQ(programLastFunctionIndex(mainProgram, last.c_str()), SCRIPT_FUNCTION_LIMIT - 1);
    EXPECT_NE(mainProgram->functionIndex[SCRIPT_FUNCTION_LIMIT - 1], nullptr);
    EXPECT_EQ(mainProgram->functionTableUsed, SCRIPT_FUNCTION_LIMIT);

    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(compile(functions + "int one_more()\n{\nreturn 1;\n}\n" + ENTRIES));
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(mainProgramErrors.size(), 1u);
    EXPECT_NE(mainProgramErrors[0].find(MAX_FUNCTIONS_MESSAGE), std::string::npos);
    // The error names the function that did not fit, at its header's line.
    const std::string where = "In line " + std::to_string(4 * room) + ", \"one_more\"";
    EXPECT_EQ(mainProgramErrors[0].rfind(where, 0), 0u) << mainProgramErrors[0];
}
