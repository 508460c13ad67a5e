/*
 * Compiles small scripts and checks what they leave behind: functions, globals, defines, struct
 * types, statement records and error messages, whose line numbers count from 0. Most tests build a
 * CompiledProgram from text and append loopProgram, which supplies the entry functions and puts
 * its argument in the body of LOOP. Included texts come from a map in memory through
 * includeReaderHook, and built-in functions from a small row table. The hooks and the error mode
 * are global, so a test that changes them puts them back. The last tests call the parameter list,
 * step operator and substitution functions directly.
 */
#include <gtest/gtest.h>

#include <map>

#include "../compile_fixture.h"
#include "script/script_language.h"
#include "script/compile/parameter_lists.h"
#include "script/compile/source_substitution.h"
#include "script/compile/name_lookups.h"
#include "script/compile/program_completion.h"

using Lines = std::vector<std::string>;

namespace {

// The reader hook is a plain function pointer and can't carry data, so the texts sit in one static
// map that the tests fill and the reader searches.
std::map<std::string, std::string>& includeFiles()
{
    static std::map<std::string, std::string> files;
    return files;
}

bool testIncludeReader(const char* name, char* buffer, int32_t capacity)
{
    const auto found = includeFiles().find(name);
    // The size must stay below the capacity because the copy includes the terminator: with a
    // capacity of 10, a text of 9 bytes fits and one of 10 is refused.
    if (found == includeFiles().end() || static_cast<int32_t>(found->second.size()) >= capacity) {
        return false;
    }
    std::memcpy(buffer, found->second.c_str(), found->second.size() + 1);
    return true;
}

// Declare it before the CompiledProgram, whose constructor already compiles. The destructor also
// runs when an ASSERT leaves the test early, so neither hook nor texts reach the next test.
struct IncludeReaderInstalled {
    IncludeReaderInstalled() { includeReaderHook = testIncludeReader; }
    ~IncludeReaderInstalled()
    {
        includeReaderHook = nullptr;
        includeFiles().clear();
    }
};

}  // namespace

TEST(TopLevel, FunctionsAndEntrySlots)
{
    CompiledProgram p("int twice(int a)\n{\nreturn a * 2;\n}\nfloat half(float x, int n)\n{\nreturn x / 2;\n}\n"
                      "void OPEN(int ignored)\n{\nx = 1;\n}\nvoid CLOSE() {}\nvoid LOOP() {}\n");
    EXPECT_EQ(p.errors, Lines{});
    EXPECT_TRUE(p.topOk);
    EXPECT_TRUE(p.unitOk);
    CompiledFunction* twice = p.function("twice");
    CompiledFunction* half = p.function("half");
    ASSERT_NE(twice, nullptr);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(twice->returnType, RETURN_INT);
    EXPECT_EQ(half->returnType, RETURN_FLOAT);
    EXPECT_EQ(half->paramCount, 2);
    EXPECT_STREQ(half->params[0].name, "x");
    EXPECT_EQ(half->params[0].kind, VAR_FLOAT);
    EXPECT_EQ(half->params[1].kind, VAR_INT);
    // The parameter written for OPEN is dropped without an error.
    EXPECT_EQ(p.program()->openFn->paramCount, 0);
    EXPECT_EQ(p.program()->functionIndex[0], twice);
    EXPECT_EQ(p.program()->functionIndex[1], half);
    // Only the two ordinary functions take index slots, in source order; the entry functions are
    // not counted.
    EXPECT_EQ(p.program()->functionIndexCount, 2);
    EXPECT_EQ(twice->program, p.program());
    // Each function points back to its program and to the shared index, which is how code holding
    // only a function can reach the others.
    EXPECT_EQ(twice->functionTable, p.program()->functionIndex);
}

TEST(TopLevel, MissingEntryFunctions)
{
    CompiledProgram p("void OPEN() {}\n");
    EXPECT_EQ(p.errors, (Lines{"In line 0,  -> [Missing LOOP() definition.]", "In line 0,  -> [Missing CLOSE() definition.]"}));
    // Only LOOP decides here: without it the unit fails, while the second program lacks OPEN and
    // CLOSE, lists both errors and still has unitOk set.
    EXPECT_FALSE(p.unitOk);
    CompiledProgram q("void LOOP() {}\n");
    EXPECT_EQ(q.errors, (Lines{"In line 0,  -> [Missing OPEN() definition.]", "In line 0,  -> [Missing CLOSE() definition.]"}));
    EXPECT_TRUE(q.unitOk);
}

TEST(TopLevel, HeaderErrors)
{
    // A header without a type word is skipped, so its body's closing brace ends the program.
    CompiledProgram p("int f(int a)\n{\n}\nint f(int a)\n{\n}\nparallel p(int a)\n{\n}\nmystery(x)\n{\n}\n" + loopProgram(""));
    // Ending the program early can add more errors, so only the first three are compared. With
    // fewer than three, resize would pad with empty strings and the comparison would fail.
    p.errors.resize(3);
    EXPECT_EQ(p.errors, (Lines{"In line 3, \"f\" -> [function already defined...]",
                               "In line 6, \"parallel p(int a)\" -> [parallels can not have parameters...]",
                               "In line 9, In function main code, \"mystery(x)\" -> [error definition function...]"}));
    int count = 0;
    for (CompiledFunction* f = p.program()->functions; f != nullptr; f = f->next) {
        count += std::strcmp(f->name, "f") == 0 ? 1 : 0;
    }
    // The second f is reported but its record still joins the list, so code that walks the list
    // must expect two functions of one name.
    EXPECT_EQ(count, 2);
    ASSERT_NE(p.function("p"), nullptr);
    // The parallel is kept and marked as well, in spite of its error.
    EXPECT_EQ(p.function("p")->parallel, 1);
}

TEST(TopLevel, LinesBeforeTheOpeningBraceAndAfterTheClosingOneAreIgnored)
{
    setCompileErrorMode(COMPILE_ERRORS_LISTED);
    clearCompileErrors();
    ProgramHolder holder;
    SourceStream stream{};
    // compileTopLevel is called directly so that the text can bring its own outer braces, with
    // lines on both sides of them.
    sourceStreamFromText(&stream, "#define X 5\nint before;\n{\nint g = X;\nvoid LOOP() {}\n}\nint after;\n");
    compileTopLevel(holder.program, &stream);
    releaseSourceStream(&stream);
    // Neither before nor after became a global.
    ASSERT_EQ(holder.program->globalCount, 1);
    EXPECT_STREQ(holder.program->globals[0].name, "g");
    // The define stood before the brace: X stays a name, read as 0.
    EXPECT_EQ(holder.program->globals[0].intInit, 0);
    EXPECT_EQ(holder.program->defineCount, 0);
    setCompileErrorMode(COMPILE_ERRORS_DROPPED);
}

TEST(TopLevel, Defines)
{
    CompiledProgram p("#define N 10\n#define HALF N/2\nint t[N];\nint maxN = 1;\nint N_A = 2;\nint h = HALF;\n" +
                      loopProgram("s = \"N\";\nx = t[N] + N;"));
    EXPECT_EQ(p.errors, Lines{});
    // The bound was replaced before the array size was worked out.
    EXPECT_EQ(p.global("t")->count, 10);
    // Whole identifiers only: longer names stay as written.
    EXPECT_NE(p.global("maxN"), nullptr);
    EXPECT_NE(p.global("N_A"), nullptr);
    EXPECT_EQ(p.global("h")->intValue, 5);
    EXPECT_EQ(describeLines(p.function("LOOP")), (Lines{"OPERATION s|=|\"N\"", "OPERATION x|=|t[10]+10"}));
    ASSERT_EQ(p.program()->defineCount, 2);
    EXPECT_STREQ(p.program()->defines[1]->name, "HALF");
    // N was already replaced in the text of the later #define line, so HALF holds 10/2 and h
    // becomes 5. The replacement is plain text and no parentheses are added.
    EXPECT_STREQ(p.program()->defines[1]->value, "10/2");
}

TEST(TopLevel, DefinesLeaveMemberAndElementFormsAlone)
{
    // Only #class rewrites method calls; a define is a plain whole-word replacement.
    CompiledProgram p("#define P pos\n#define ARR data\n" + loopProgram("P.x = 1;\nARR[i] = 2;\nf(1);"));
    EXPECT_EQ(p.errors, Lines{});
    // The dot and the bracket end an identifier, so P and ARR are whole words here and get
    // replaced.
    EXPECT_EQ(describeLines(p.function("LOOP")),
              (Lines{"OPERATION pos.x|=|1", "OPERATION data[i]|=|2", "ACTION -|f(1);|-"}));
}

TEST(TopLevel, DefineEntriesApplyToLaterCodeTexts)
{
    CompiledProgram p("#define N 4\n#class Foe 3\n" + loopProgram(""));
    SourceStream code{};
    sourceStreamFromText(&code, "x = N; Foe.hit(N);");
    // The entries outlive the compile of the main text, so a separate code text can be rewritten
    // with the same defines and classes. The argument N becomes 4 and the method call takes the
    // class number 3.
    applyDefineEntries(p.program(), &code);
    EXPECT_STREQ(code.data, "x = 4; secondarySceneExecuteMethod(3,\"hit\",4);\n");
    releaseSourceStream(&code);
}

TEST(TopLevel, DefineErrors)
{
    CompiledProgram p("#define N\nint N2 = 1;\n" + loopProgram("x = N;"));
    EXPECT_EQ(p.errors, (Lines{"In line 0, \"\" -> [error in define]"}));
    // The define without a value is reported but still takes effect: N is replaced by nothing,
    // which leaves the right side empty. N2 on the next line is another identifier and causes no
    // error.
    EXPECT_EQ(describeLines(p.function("LOOP")), (Lines{"OPERATION x|=|"}));
}

TEST(TopLevel, Includes)
{
    IncludeReaderInstalled installed;
    includeFiles()["lf.h"] = "int a = 1;\nint b = 2;\n";
    includeFiles()["crlf.h"] = "int c = 3;\r\nint d = 4;\r\n";
    // A lone \r also ends a line. The include inside this text is expanded in turn, and the SEVEN
    // it defines holds for the rest of the main text, so h is 7 + 1 = 8.
    includeFiles()["cr.h"] = "int e = 5;\rint f = 6;\r#include \"nested.h\"\r";
    includeFiles()["nested.h"] = "#define SEVEN 7\nint g = SEVEN;\n";
    // In an included text a pair of $ stands for double quotes, so s ends up holding dollar.
    includeFiles()["quotes.h"] = "string s = $dollar$;\n";
    CompiledProgram p("#include \"lf.h\"\n#include \"crlf.h\"\n#include \"cr.h\"\n#include \"quotes.h\"\nint h = SEVEN + 1;\n" +
                      loopProgram(""));
    EXPECT_EQ(p.errors, Lines{});
    const char* names[] = {"a", "b", "c", "d", "e", "f", "g", "h"};
    const int values[] = {1, 2, 3, 4, 5, 6, 7, 8};
    for (int i = 0; i < 8; ++i) {
        ASSERT_NE(p.global(names[i]), nullptr) << names[i];
        EXPECT_EQ(p.global(names[i])->intValue, values[i]) << names[i];
    }
    EXPECT_STREQ(p.global("s")->text, "dollar");
}

TEST(TopLevel, IncludeErrors)
{
    {
        // No reader is installed yet, so the hook is null; the include is reported and the rest
        // compiles without a further error.
        CompiledProgram p("#include \"none.h\"\n" + loopProgram(""));
        EXPECT_EQ(p.errors, (Lines{"In line 0, \"none.h\" -> [Error include file]"}));
    }
    IncludeReaderInstalled installed;
    // The reader finds this name each time it is asked, so the refusal has to come from the
    // compiler. Without one the text would include itself for ever.
    includeFiles()["self.h"] = "int x;\n#include \"self.h\"\n";
    CompiledProgram p("#include \"self.h\"\n" + loopProgram(""));
    // Repeating int x; can list other errors too, so the test looks for the refusal anywhere in
    // the list.
    bool refused = false;
    for (const std::string& error : p.errors) {
        refused = refused || error.find("\"self.h\" -> [Error include file]") != std::string::npos;
    }
    EXPECT_TRUE(refused);
}

TEST(TopLevel, Classes)
{
    CompiledProgram p("#class Foe 3\n" +
                      loopProgram("Foe.hit(2);\nFoe.reset();\nx = Foef.speed();\nFoe[i].hit(2);\nFoe.&fn(2);\ny = Foe;"));
    EXPECT_EQ(p.errors, Lines{});
    // A method call becomes a call that takes the class number and the quoted method name. The f
    // added in Foef selects the Float form, an index is added to the number as 3+(i), and &
    // selects the Ptr form with an unquoted name. Foe by itself is just 3.
    EXPECT_EQ(describeLines(p.function("LOOP")),
              (Lines{"ACTION -|secondarySceneExecuteMethod(3,\"hit\",2);|-",
                     "ACTION -|secondarySceneExecuteMethod(3,\"reset\");|-",
                     "OPERATION x|=|secondarySceneExecuteMethodFloat(3,\"speed\")",
                     "ACTION -|secondarySceneExecuteMethod(3+(i),\"hit\",2);|-",
                     "ACTION -|secondarySceneExecuteMethodPtr(3,fn,2);|-", "OPERATION y|=|3"}));
}

TEST(TopLevel, ClassUseLeftUntranslated)
{
    // An index with a dot in it is a form the rewriting leaves alone. The class name that remains
    // is reported, and the class entry itself is kept.
    CompiledProgram p("#class Foe 3\n" + loopProgram("Foe[i.j].hit();"));
    ASSERT_FALSE(p.errors.empty());
    EXPECT_EQ(p.errors[0], "In line 5, In function , \"Class Foe is not translated\" -> [error in class use]");
    ASSERT_EQ(p.program()->defineCount, 1);
}

TEST(TopLevel, StructTypesAndGlobalStructs)
{
    CompiledProgram p("struct Foo\n{\nint a;\nfloat b[3];\n}\nstruct Bar {\nvector v;\n}\nstruct Foo one;\n"
                      "struct Foo pts[2*3];\nstruct Bar grid[2][3];\n" +
                      loopProgram("struct Foo local;\nstruct Foo many[4];"));
    EXPECT_EQ(p.errors, Lines{});
    // Four predefined types come first, so Foo gets index 4 and Bar index 5.
    ASSERT_EQ(p.program()->structTypeCount, 6);
    EXPECT_STREQ(p.program()->structTypes[4].name, "Foo");
    EXPECT_STREQ(p.program()->structTypes[5].name, "Bar");
    EXPECT_EQ(p.program()->structTypes[5].count, 4);
    EXPECT_EQ(p.global("one")->structType, 4);
    // Foo takes 4 for the int and 3 * 4 for the float array, 16 together. For an array count
    // covers the whole variable: many below has 4 elements and a count of 64.
    EXPECT_EQ(p.global("one")->count, 16);
    EXPECT_EQ(p.global("pts")->elements, 6);
    EXPECT_EQ(p.global("grid")->elements, 6);
    // A two-dimensional array keeps its total, 2 * 3 = 6, in elements and its second bound in
    // count2.
    EXPECT_EQ(p.global("grid")->count2, 3);
    CompiledFunction* loop = p.function("LOOP");
    ASSERT_EQ(loop->localCount, 2);
    EXPECT_EQ(loop->locals[1].elements, 4);
    EXPECT_EQ(loop->locals[1].count, 64);
}

TEST(TopLevel, StructErrors)
{
    CompiledProgram p("struct Foo\n{\nint a;\n}\nstruct Foo pts[0];\nint after;\n" + loopProgram(""));
    p.errors.resize(1);
    EXPECT_EQ(p.errors, (Lines{"In line 4, \"struct Foo pts[0];\" -> [error defining struct array...]"}));
    // An array bound of 0 stops the top level, so after is never made and later errors are cut off
    // by the resize above.
    EXPECT_FALSE(p.topOk);
    EXPECT_EQ(p.global("after"), nullptr);

    // An unknown type, by contrast, does not stop the compile: the error in the body of LOOP is
    // listed too.
    CompiledProgram q("struct Nope one;\n" + loopProgram("struct Foo x;"));
    EXPECT_EQ(q.errors, (Lines{"In line 0, \"Nope\" -> [unknown structure type...]",
                               "In line 5, In function LOOP, \"Foo\" -> [unknown structure type...]"}));
}

TEST(TopLevel, TableLimits)
{
    std::string types;
    // The predefined types use up part of the table, so this makes exactly one type more than
    // there is room for.
    for (int i = 0; i < SCRIPT_STRUCT_TYPE_LIMIT - SCRIPT_PREDEFINED_STRUCT_TYPES + 1; ++i) {
        types += "struct T" + std::to_string(i) + "\n{\nint a;\n}\n";
    }
    CompiledProgram p(types + "int after;\n" + loopProgram(""));
    EXPECT_EQ(p.program()->structTypeCount, SCRIPT_STRUCT_TYPE_LIMIT);
    ASSERT_EQ(p.errors.size(), 1u);
    EXPECT_NE(p.errors[0].find("[too many structures...]"), std::string::npos);
    // The refused definition's body was read, so the program goes on after it.
    EXPECT_NE(p.global("after"), nullptr);

    std::string defines;
    for (int i = 0; i < SCRIPT_DEFINE_LIMIT + 1; ++i) {
        defines += "#define D" + std::to_string(i) + " " + std::to_string(i) + "\n";
    }
    CompiledProgram q(defines + loopProgram(""));
    EXPECT_EQ(q.program()->defineCount, SCRIPT_DEFINE_LIMIT);
    ASSERT_EQ(q.errors.size(), 1u);
    EXPECT_EQ(q.errors[0], "In line 4096, \"D4096\" -> [too many defines...]");
}

// A declaration past one of the language's limits is refused with that limit named, never with the
// syntax error its cut text would give; within the limits the same forms compile.
TEST(TopLevel, DeclarationsPastALimitNameIt)
{
    // Numbers the items from 0 and joins them: 3 of "int a" with "," give int a0,int a1,int a2.
    // The separator goes between items only, so a caller that puts a bound in it has to add the
    // last bound itself.
    auto list = [](int32_t n, const std::string& item, const std::string& separator = ", ") {
        std::string text;
        for (int32_t i = 0; i < n; ++i) {
            text += (i > 0 ? separator : "") + item + std::to_string(i);
        }
        return text;
    };
    const std::string body = "\n{\nreturn 0;\n}\n";
    const std::string longComment = " // " + std::string(300, 'c');
    struct Case {
        const char* what;
        std::string text;
        const char* error;  // null: compiles without errors
    };
    // Each text should pass one limit only. The header with 17 parameters has 132 characters, well
    // below 256, so only the count can refuse it. The one with longer names keeps to 16 parameters
    // but reaches 267 characters. Global declarations have the higher limit of 511, and a comment
    // after a header does not count towards its length.
    const Case cases[] = {
        {"16 parameters", "int f(" + list(16, "int a", ",") + ")" + body, nullptr},
        {"17 parameters", "int f(" + list(17, "int a", ",") + ")" + body, "[functions are limited to 16 parameters...]"},
        {"a header line past 256 characters", "int f(" + list(16, "int parameter") + ")" + body,
         "[lines are limited to 256 characters...]"},
        {"a long comment after a header", "int f(int a)" + longComment + body, nullptr},
        {"a field line past 256 characters", "struct S\n{\nint " + list(40, "field") + ";\n}\n",
         "[lines are limited to 256 characters...]"},
        {"a struct variable line past 256 characters",
         "struct S\n{\nint a;\n}\nstruct S " + list(40, "value") + ";\n", "[lines are limited to 256 characters...]"},
        {"a global declaration of 433 characters", "int " + list(40, "array") + ";\n", nullptr},
        {"a global declaration of 433 characters with bounds", "int " + list(40, "array", "[2], ") + "[2];\n", nullptr},
        {"a global declaration past 511 characters", "int " + list(60, "variable") + ";\n",
         "[declarations are limited to 511 characters...]"},
    };
    for (const Case& c : cases) {
        CompiledProgram p(c.text + loopProgram(""));
        if (c.error == nullptr) {
            EXPECT_EQ(p.errors, Lines{}) << c.what;
            continue;
        }
        ASSERT_FALSE(p.errors.empty()) << c.what;
        // Only the first message matters, since a refused declaration can cause more errors later
        // on.
        EXPECT_NE(p.errors[0].find(c.error), std::string::npos) << c.what << ": " << p.errors[0];
    }
    // The long declarations made every variable.
    CompiledProgram bounds("int " + list(40, "array", "[2], ") + "[2];\n" + loopProgram(""));
    ASSERT_NE(bounds.global("array39"), nullptr);
    EXPECT_EQ(bounds.global("array39")->count, 2);
}

TEST(TopLevel, TopLevelLineErrors)
{
    CompiledProgram p("int x = sizeof y;\nrubbish;\n;\n" + loopProgram(""));
    EXPECT_EQ(p.errors, (Lines{"In line 0, \"int x = sizeof y;\" -> [you can not use 'sizeof' here...]",
                               "In line 1, \"rubbish;\" -> [definition syntax error...]"}));
}

TEST(TopLevel, LineTests)
{
    EXPECT_TRUE(isDeclarationLine("int x = 3;"));
    EXPECT_TRUE(isDeclarationLine("char *s;"));
    EXPECT_TRUE(isDeclarationLine("float\tf;"));
    // The letters int inside paint do not count, as the type has to be a whole word.
    EXPECT_FALSE(isDeclarationLine("paint y;"));
    EXPECT_FALSE(isDeclarationLine("print(\"int x\");"));
    EXPECT_TRUE(isFunctionHeader("float f()"));
    EXPECT_TRUE(isFunctionHeader("void f()"));
    EXPECT_FALSE(isFunctionHeader("int x = f();"));
    // A header with a typed parameter is not matched, so a false result does not prove that a line
    // is no function header.
    EXPECT_FALSE(isFunctionHeader("int f(int a)"));
    EXPECT_FALSE(isFunctionHeader("myint f()"));
}

namespace {

// This handler and the next two have the three signatures a row can hold. Their return values are
// not looked at here; what counts is the column they stand in.
int32_t YUB_MSABI intHandler(ScriptVariable*, int32_t*, const char*)
{
    return 1;
}
float YUB_MSABI floatHandler(ScriptVariable*, int32_t*, const char*)
{
    return 1.0f;
}
int32_t YUB_MSABI contextHandler(ScriptVariable*, ScriptProgram*, const char*)
{
    return 2;
}

int32_t limitValue = 3;

// Two sections, each closed by a BUILTIN_END row: first the named values, then the functions,
// whose names are whole prototypes. One of the last three columns is filled for a function, and
// which one decides its nativeMode: int, float or context. A new row has to go before the end row
// of its section.
BuiltinRow testBuiltins[] = {
    {BUILTIN_INT, "", nullptr, nullptr, nullptr, nullptr, nullptr},
    {BUILTIN_INT, "LIMIT", &limitValue, nullptr, nullptr, nullptr, nullptr},
    {BUILTIN_FLOAT, "SPEED", nullptr, nullptr, nullptr, nullptr, nullptr},
    {BUILTIN_END, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {BUILTIN_FUNCTION, "int setGravity(float g)", nullptr, nullptr, intHandler, nullptr, nullptr},
    {BUILTIN_FUNCTION, "float mix(vector a, char* t, int n)", nullptr, nullptr, nullptr, floatHandler, nullptr},
    {BUILTIN_FUNCTION, "int printAll(...)", nullptr, nullptr, nullptr, nullptr, contextHandler},
    {BUILTIN_FUNCTION, "int tick()", nullptr, nullptr, intHandler, nullptr, nullptr},
    {BUILTIN_END, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
};

// The hook receives nothing but the function, so the record of its calls has to live outside the
// test.
std::vector<CompiledFunction*> generated;
void recordGeneration(CompiledFunction* function)
{
    generated.push_back(function);
}

}  // namespace

TEST(ProgramCompletion, BuiltinFunctionsAndIndex)
{
    generated.clear();
    scriptLanguageInit();
    // The hook is global, so its value is kept and put back right after the compile. Otherwise
    // later tests would record functions instead of generating code.
    const GenerateFunctionCodeHook product = generateFunctionCodeHook;
    generateFunctionCodeHook = recordGeneration;
    CompiledProgram p("int SPEED = 2;\nint own(int a)\n{\nint LIMIT;\nreturn a;\n}\n" + loopProgram(""), testBuiltins,
                      true, true);
    generateFunctionCodeHook = product;
    // A global and a local both clash with names from the first section of the rows. Both are
    // reported, and the compile still reaches the built-in functions.
    EXPECT_EQ(p.errors, (Lines{"In line 0, \"SPEED\" -> [redefinition of variable (conflict with constants)]",
                               "In line 3, \"variable \"LIMIT\" in function \"own\"\" -> [redefinition of variable "
                               "(conflict with constants)]"}));
    CompiledFunction** index = p.program()->functionIndex;
    // The rows take the slots after the program's own function; a row's record is made when a
    // look-up first names it, and a second look-up finds the same record.
    EXPECT_EQ(index[1], nullptr);
    // An unknown name gives -1. Slot 0 holds own, so the rows start at slot 1, in table order.
    EXPECT_EQ(builtinRecordSlot(p.program(), "noSuchRow"), -1);
    const char* const rowNames[4] = {"setGravity", "mix", "printAll", "tick"};
    for (int32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(findFunctionIndex(index[0], rowNames[k]), 1 + k) << rowNames[k];
    }
    // Kept to compare the pointer after the second look-up by name, which must not make a new
    // record.
    const CompiledFunction* made = index[2];
    EXPECT_EQ(builtinRecordSlot(p.program(), "mix"), 2);
    EXPECT_EQ(index[2], made);
    // One function of the program and four rows; the entry functions take no slots.
    EXPECT_EQ(p.program()->functionTableUsed, 5);
    ASSERT_NE(index[4], nullptr);
    EXPECT_STREQ(index[0]->name, "own");
    EXPECT_STREQ(index[1]->name, "setGravity");
    EXPECT_EQ(index[1]->nativeMode, NATIVE_INT);
    EXPECT_EQ(index[1]->paramCount, 1);
    EXPECT_EQ(index[1]->params[0].kind, VAR_FLOAT);
    EXPECT_STREQ(index[2]->name, "mix");
    EXPECT_EQ(index[2]->nativeMode, NATIVE_FLOAT);
    ASSERT_EQ(index[2]->paramCount, 3);
    EXPECT_EQ(index[2]->params[0].structType, STRUCT_VECTOR);
    EXPECT_EQ(index[2]->params[0].count, 12);
    // The star in the prototype marks the parameter as passed by reference.
    EXPECT_EQ(index[2]->params[1].byReference, 1);
    EXPECT_STREQ(index[2]->params[2].name, "n");
    EXPECT_EQ(index[3]->nativeMode, NATIVE_CONTEXT);
    // Three dots set variadic and make no parameter. Empty parentheses, as in tick, leave both at
    // 0, so paramCount alone can't tell the two apart.
    EXPECT_EQ(index[3]->variadic, 1);
    EXPECT_EQ(index[3]->paramCount, 0);
    EXPECT_EQ(index[4]->variadic, 0);
    EXPECT_EQ(index[4]->paramCount, 0);
    // The slot after the last used one is null.
    EXPECT_EQ(index[5], nullptr);
    EXPECT_EQ(index[2]->program, p.program());
    EXPECT_EQ(index[2]->chainHead, index[0]);
    // Code is generated for the entry functions, then the program's own.
    ASSERT_EQ(generated.size(), 4u);
    EXPECT_EQ(generated[0], p.program()->openFn);
    EXPECT_EQ(generated[1], p.program()->loopFn);
    EXPECT_EQ(generated[2], p.program()->closeFn);
    EXPECT_EQ(generated[3], index[0]);
}

TEST(ParameterLists, Pieces)
{
    ProgramHolder holder;
    struct Case {
        const char* text;
        bool ok;
        std::vector<int32_t> kinds;
    };
    // vector, pixel and matrix work as plain type words, while quaternion needs struct before it.
    // After an unknown type the parameters already read stay and the rest is not read: int a,
    // mystery b, int c leaves one.
    const Case cases[] = {
        {"int a,float b", true, {VAR_INT, VAR_FLOAT}},
        {"vector v, pixel p, matrix m", true, {VAR_STRUCT, VAR_STRUCT, VAR_STRUCT}},
        {"char *s, string t", true, {VAR_TEXT, VAR_TEXT}},
        {"struct quaternion q", true, {VAR_STRUCT}},
        {"quaternion q, int a", false, {}},
        {"int a, mystery b, int c", false, {VAR_INT}},
    };
    for (const Case& c : cases) {
        CompiledFunction* f = appendScriptFunction(holder.program, "f");
        f->program = holder.program;
        EXPECT_EQ(compileParameterList(&holder.program->scratch, f, c.text), c.ok) << c.text;
        ASSERT_EQ(f->paramCount, static_cast<int32_t>(c.kinds.size())) << c.text;
        for (size_t i = 0; i < c.kinds.size(); ++i) {
            EXPECT_EQ(f->params[i].kind, c.kinds[i]) << c.text;
        }
    }
    CompiledFunction* f = appendScriptFunction(holder.program, "g");
    f->program = holder.program;
    std::string many;
    // One parameter too many makes the call fail, but the ones that fit stay in place, the last of
    // them p15.
    for (int i = 0; i < SCRIPT_PARAM_COUNT + 1; ++i) {
        many += std::string(i > 0 ? "," : "") + "int p" + std::to_string(i);
    }
    EXPECT_FALSE(compileParameterList(&holder.program->scratch, f, many.c_str()));
    EXPECT_EQ(f->paramCount, SCRIPT_PARAM_COUNT);
    EXPECT_STREQ(f->params[15].name, "p15");
}

TEST(ParameterLists, StepOperator)
{
    ProgramHolder holder;
    TextScratch* ctx = &holder.program->scratch;
    // The result starts at the operator and includes the step with its sign. i++ has no step value
    // and gives null.
    EXPECT_STREQ(srcStepOperator(ctx, "i+=10"), "+=10");
    EXPECT_STREQ(srcStepOperator(ctx, "i-=3"), "-=3");
    EXPECT_STREQ(srcStepOperator(ctx, "i+=-2"), "+=-2");
    EXPECT_EQ(srcStepOperator(ctx, "i++"), nullptr);
}

TEST(SourceSubstitution, WholeWordsOutsideStrings)
{
    struct Case {
        const char* text;
        const char* result;
    };
    // Quoted text and longer identifiers stay as they are. The last case pins that a word standing
    // at the very end of the text, with nothing after it, is not replaced.
    const Case cases[] = {
        {"t[MAX]; s=\"MAX\";", "t[10]; s=\"MAX\";"},
        {"MAXIMUM MAX_A AMAX; MAX;", "MAXIMUM MAX_A AMAX; 10;"},
        {"x = MAX", "x = MAX"},
    };
    for (const Case& c : cases) {
        SourceStream stream{};
        sourceStreamFromText(&stream, c.text);
        // -1 means the text was read to its end, also when nothing was replaced.
        EXPECT_EQ(substituteInSource(&stream, "MAX", "10", false), -1);
        EXPECT_EQ(std::string(stream.data), std::string(c.result) + "\n") << c.text;
        // The stream's data ends in a line feed that size does not count.
        EXPECT_EQ(stream.size, static_cast<int32_t>(std::strlen(c.result)));
        releaseSourceStream(&stream);
    }
}

TEST(SourceSubstitution, TextBeforeTheReadPositionStays)
{
    SourceStream stream{};
    sourceStreamFromText(&stream, "A;A;A;");
    // Replacement starts at the read position, so the first A stays. The size grows from 6 to 2 +
    // 4 + 4 = 10.
    stream.readPos = 2;
    EXPECT_EQ(substituteInSource(&stream, "A", "xyz", false), -1);
    EXPECT_STREQ(stream.data, "A;xyz;xyz;\n");
    EXPECT_EQ(stream.size, 10);
    releaseSourceStream(&stream);

    sourceStreamFromText(&stream, "A; \"odd\n");
    // Copied first because the substitution works on the stream's own data. A string left open
    // gives a result of 0 or more and the text stays unchanged, including the A that stands before
    // the string.
    const std::string before(stream.data);
    EXPECT_GE(substituteInSource(&stream, "A", "x", false), 0);
    EXPECT_EQ(before, stream.data);
    releaseSourceStream(&stream);
}
