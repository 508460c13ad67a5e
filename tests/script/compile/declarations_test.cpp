#include <gtest/gtest.h>

#include "../compile_fixture.h"
#include "script/compile/declarations.h"
#include "script/compile/name_lookups.h"

using Lines = std::vector<std::string>;

TEST(Declarations, LocalScalarsAndInitialisers)
{
    // a * 2 reads a variable, so c gets a line instead of a stored value. The literal of s holds a
    // backslash and n, which become CR and LF; with the terminator, that makes the count 5. A hash
    // starts at -1.
    CompiledProgram p(loopProgram("int a = 5;\nfloat b = -2.5;\nint c = a * 2;\nint d = 'x';\nint e;\nhash h;\nchar* s = \"hi\\n\";"));
    EXPECT_EQ(p.errors, Lines{});
    CompiledFunction* f = p.function("LOOP");
    ASSERT_EQ(f->localCount, 7);
    EXPECT_EQ(f->locals[0].kind, VAR_INT);
    EXPECT_EQ(f->locals[0].intInit, 5);
    EXPECT_EQ(f->locals[1].kind, VAR_FLOAT);
    EXPECT_FLOAT_EQ(f->locals[1].floatInit, -2.5f);
    EXPECT_EQ(f->locals[3].intInit, 'x');
    EXPECT_EQ(f->locals[5].kind, VAR_HASH);
    EXPECT_EQ(f->locals[5].intInit, -1);
    EXPECT_EQ(f->locals[6].kind, VAR_TEXT);
    EXPECT_STREQ(f->locals[6].text, "hi\r\n");
    EXPECT_EQ(f->locals[6].count, 5);
    // An initialiser that is an expression runs where the declaration stands.
    EXPECT_EQ(describeLines(f), (Lines{"OPERATION c|=|a*2"}));
}

TEST(Declarations, LocalArrays)
{
    // auto takes the size from the list, so v has 4 elements. In the list of x only k is not
    // constant, so it alone becomes a line, x[1] = k. The char array keeps its declared 2 bytes,
    // with no room added for a terminator.
    CompiledProgram p(loopProgram(
        "int t[3] = {1, 2, 3};\nfloat u[2][3];\nint v[auto] = {4, 5, 6, 7};\nint w[2*3];\nchar buf[2] = {'a', 66};\n"
        "int x[2] = {1, k};"));
    CompiledFunction* f = p.function("LOOP");
    ASSERT_EQ(f->localCount, 6);
    const ScriptVariable& t = f->locals[0];
    EXPECT_EQ(t.kind, VAR_INT_ARRAY);
    EXPECT_EQ(t.count, 3);
    EXPECT_EQ(t.count2, 1);
    EXPECT_EQ(t.intData[2], 3);
    ASSERT_NE(t.initData, nullptr);
    // elements is in bytes here: 3 ints of 4 bytes each.
    EXPECT_EQ(t.elements, 12);
    EXPECT_EQ(t.hasInit, 1);
    EXPECT_EQ(f->locals[1].kind, VAR_FLOAT_ARRAY);
    EXPECT_EQ(f->locals[1].count, 2);
    EXPECT_EQ(f->locals[1].count2, 3);
    EXPECT_EQ(f->locals[2].count, 4);
    EXPECT_EQ(f->locals[2].intData[3], 7);
    EXPECT_EQ(f->locals[3].count, 6);
    EXPECT_EQ(f->locals[4].kind, VAR_TEXT);
    EXPECT_EQ(f->locals[4].count, 2);
    EXPECT_EQ(f->locals[4].text[0], 'a');
    EXPECT_EQ(f->locals[4].text[1], 66);
    EXPECT_EQ(describeLines(f), (Lines{"OPERATION x[1]|=|k"}));
    EXPECT_EQ(p.errors, Lines{});
}

TEST(Declarations, TwoDimensionalBoundsAreEvaluated)
{
    // Each pair of brackets is evaluated on its own, giving 6 by 2.
    CompiledProgram p(loopProgram("int m[2*3][1+1];"));
    const ScriptVariable& m = p.function("LOOP")->locals[0];
    EXPECT_EQ(m.count, 6);
    EXPECT_EQ(m.count2, 2);
}

TEST(Declarations, StructValuesAndLists)
{
    // One statement may declare several variables, each with its own optional initialiser, and
    // they take consecutive slots: i, j and k are locals 4 to 6. The names a and b are declared
    // nowhere, yet no error is expected, because the initialiser text is only handed on as a line.
    CompiledProgram p(loopProgram("vector v = {1, 2, 3};\npixel px;\nmatrix mt;\nvector w = a + b;\nint i, j = 4, k;\nfloat f1 = 1.5, f2;\nstring s1, s2;"));
    EXPECT_EQ(p.errors, Lines{});
    CompiledFunction* f = p.function("LOOP");
    ASSERT_EQ(f->localCount, 11);
    EXPECT_EQ(f->locals[0].kind, VAR_STRUCT);
    EXPECT_EQ(f->locals[0].structType, STRUCT_VECTOR);
    EXPECT_FLOAT_EQ(f->locals[0].floatData[2], 3.0f);
    EXPECT_EQ(f->locals[1].structType, STRUCT_PIXEL);
    // For a struct, count is not a number of elements: this is a single pixel, and it has 8.
    EXPECT_EQ(f->locals[1].count, 8);
    EXPECT_EQ(f->locals[2].count, 64);
    EXPECT_STREQ(f->locals[5].name, "j");
    EXPECT_EQ(f->locals[5].intInit, 4);
    EXPECT_FLOAT_EQ(f->locals[7].floatInit, 1.5f);
    EXPECT_EQ(f->locals[10].kind, VAR_TEXT);
    EXPECT_EQ(describeLines(f), (Lines{"OPERATION w|=|a+b"}));
}

TEST(Declarations, CallArgumentsAndQuotedTextDeclareNothing)
{
    // The commas of a call are no list, and a type word inside a literal declares nothing.
    CompiledProgram p(loopProgram("int x = f(\"int a\", 1);\nint y = g(3, 4), z = 2;\nint w = strlen(\"a;b\") + 1;"));
    EXPECT_EQ(p.errors, Lines{});
    CompiledFunction* f = p.function("LOOP");
    // Only the comma outside parentheses separates y from z; splitting at the others would create
    // extra variables. The semicolon inside "a;b" must not end its statement either.
    ASSERT_EQ(f->localCount, 4);
    EXPECT_STREQ(f->locals[0].name, "x");
    EXPECT_STREQ(f->locals[1].name, "y");
    EXPECT_STREQ(f->locals[2].name, "z");
    EXPECT_STREQ(f->locals[3].name, "w");
    EXPECT_EQ(f->locals[2].intInit, 2);
    // Spaces are dropped from the stored source, except inside quotes, where "int a" keeps its
    // own.
    EXPECT_EQ(describeLines(f), (Lines{"OPERATION x|=|f(\"int a\",1)", "OPERATION y|=|g(3,4)",
                                       "OPERATION w|=|strlen(\"a;b\")+1"}));
}

TEST(Declarations, TypeWordsAreWholeWords)
{
    // Both words contain int, but neither is a type. The first line is an ordinary assignment,
    // while the second is neither a declaration nor a valid statement and is refused without
    // creating a local.
    CompiledProgram p(loopProgram("paint = 3;\nmyint x;"));
    CompiledFunction* f = p.function("LOOP");
    EXPECT_EQ(f->localCount, 0);
    EXPECT_EQ(describeLines(f), (Lines{"OPERATION paint|=|3"}));
    ASSERT_EQ(p.errors.size(), 1u);
    EXPECT_EQ(p.errors[0], "In line 5, \"myint x;\" -> [definition syntax error...]");
}

TEST(Declarations, Errors)
{
    struct Case {
        const char* body;
        const char* error;
    };
    const Case cases[] = {
        {"int a;\nint a;", "In line 6, In function LOOP, \"a\" -> [redefinition of variable]"},
        {"int g2;", "In line 5, In function LOOP, \"g2\" -> [redefinition of variable (conflict)]"},
        {"int t[0];", "In line 5, \"int t[0];\" -> [error defining array...]"},
        {"int t[2][x];", "In line 5, \"int t[2][x];\" -> [error defining array...]"},
        {"int t[auto];", "In line 5, \"int t[auto];\" -> [error defining array, 'auto' needs values...]"},
        {"int *p;", "In line 5, In function LOOP, \"int *p;\" -> ['int' pointer unsupported]"},
        {"float *p;", "In line 5, In function LOOP, \"float *p;\" -> ['float' pointer unsupported]"},
        {"int t[3] = {1, 2};", "In line 5, In function LOOP, \"int t[3] = {1, 2};\" -> [number of data do not match definition...]"},
        {"int t[2] = {1, 2, 3};", "In line 5, \"t\" -> [wrong sized array]"},
        {"int t[2;", "In line 5, In function LOOP, \"\" -> [hooks missing ???]"},
        {"string s, t = \"a\";", "In line 5, In function LOOP, \" t = \"a\"\" -> [impossible initialisation of variable]"},
        {"int huge[100000][100000];", "In line 5, In function LOOP, \"huge\" -> [array too large...]"},
        {"struct vector many[100000000];", "In line 5, In function LOOP, \"many\" -> [array too large...]"},
        {"int x = sizeof(y);", "In line 5, \"int x = sizeof(y);\" -> [you can not use 'sizeof' here...]"},
    };
    for (const Case& c : cases) {
        CompiledProgram p("int g2;\n" + loopProgram(c.body));
        ASSERT_FALSE(p.errors.empty()) << c.body;
        // Only the first message is compared, so errors that follow from it do not matter.
        EXPECT_EQ(p.errors[0], c.error) << c.body;
    }
}

TEST(Declarations, VariableLimit)
{
    // One variable more than the limit is declared. The surplus one is reported once and not
    // stored, and the others stay.
    std::string body;
    for (int i = 0; i < SCRIPT_VARIABLE_LIMIT + 1; ++i) {
        body += "int v" + std::to_string(i) + ";\n";
    }
    CompiledProgram p(loopProgram(body));
    EXPECT_EQ(p.function("LOOP")->localCount, SCRIPT_VARIABLE_LIMIT);
    ASSERT_EQ(p.errors.size(), 1u);
    EXPECT_EQ(p.errors[0], "In line 132, In function LOOP, \"LOOP\" -> [Maximum number of variables.]");

    std::string globals;
    for (int i = 0; i < SCRIPT_GLOBAL_LIMIT + 1; ++i) {
        globals += "float g" + std::to_string(i) + ";\n";
    }
    CompiledProgram q(globals + loopProgram(""));
    EXPECT_EQ(q.program()->globalCount, SCRIPT_GLOBAL_LIMIT);
    ASSERT_EQ(q.errors.size(), 1u);
    EXPECT_EQ(q.errors[0], "In line 128, \"g128\" -> [Maximum number of variables.]");
}

TEST(Declarations, Globals)
{
    // Global initialisers are evaluated while compiling: 2*3 is stored as 6, and 8/4/2 groups from
    // the left to give 1. arr lists three values for four elements; the rest is 0 and no error is
    // raised, whereas a local array with too few values is refused in the Errors test.
    CompiledProgram p("int g = 2*3;\nfloat h = 1.0/4;\nint k = 'A';\nint arr[4] = {1, 2*2, 3};\n"
                      "string name = \"abc\";\nvector up = {0, -1, 0};\nint x, y = 3;\nfloat q = 8/4/2;\n" +
                      loopProgram(""));
    EXPECT_EQ(p.errors, Lines{});
    EXPECT_EQ(p.global("g")->intValue, 6);
    EXPECT_EQ(p.global("g")->hasInit, 1);
    EXPECT_FLOAT_EQ(p.global("h")->floatValue, 0.25f);
    EXPECT_EQ(p.global("k")->intValue, 65);
    EXPECT_EQ(p.global("arr")->intData[1], 4);
    EXPECT_EQ(p.global("arr")->intData[3], 0);
    EXPECT_STREQ(p.global("name")->text, "abc");
    EXPECT_FLOAT_EQ(p.global("up")->floatData[1], -1.0f);
    EXPECT_EQ(p.global("y")->intInit, 3);
    EXPECT_FLOAT_EQ(p.global("q")->floatValue, 1.0f);
    // Globals go back to their declared values.
    p.global("g")->intValue = 1;
    resetProgramGlobals(p.program());
    EXPECT_EQ(p.global("g")->intValue, 6);
}

TEST(Declarations, GlobalErrors)
{
    CompiledProgram p("int g;\nint g;\nhash h;\n" + loopProgram(""));
    ASSERT_EQ(p.errors.size(), 1u);
    EXPECT_EQ(p.errors[0], "In line 1, \"g\" -> [redefinition of global variable]");
    // The second g is not stored, and the global hash adds neither a variable nor an error.
    EXPECT_EQ(p.program()->globalCount, 1);
}

TEST(Declarations, MultiLineInitialisers)
{
    // Lines are joined until the initialiser is complete. The # remark is removed on the way, and
    // adjacent string literals merge, so s is abcd. The same works inside a function, and the
    // statement after the list remains a line of its own.
    CompiledProgram p("int t[3] = {1,\n  2,   # two\n  3};\nstring s = \"ab\"\n  \"cd\";\n" +
                      loopProgram("int u[2] = {\n5,\n6};\nx = 1;"));
    EXPECT_EQ(p.errors, Lines{});
    EXPECT_EQ(p.global("t")->intData[2], 3);
    EXPECT_STREQ(p.global("s")->text, "abcd");
    CompiledFunction* f = p.function("LOOP");
    EXPECT_EQ(f->locals[0].intData[1], 6);
    EXPECT_EQ(describeLines(f), (Lines{"OPERATION x|=|1"}));
}

TEST(Declarations, MultiLineInitialiserErrors)
{
    // The name x is not allowed in a list that spans lines. The message quotes the text only up to
    // the = and gives the line where the declaration began, and t is not created.
    CompiledProgram p("int t[3] = {1,\n x,\n 3};\nint ok;\n" + loopProgram(""));
    ASSERT_FALSE(p.errors.empty());
    EXPECT_EQ(p.errors[0], "In line 0, \"int t[3] =\" -> [missing semi-colon or erronous array content definition]");
    EXPECT_EQ(p.global("t"), nullptr);
}

TEST(Declarations, MultiLineInitialiserLimits)
{
    // Only `-` may sign a value of a brace list.
    CompiledProgram p("int t[2] = {+5,\n 1};\n" + loopProgram(""));
    ASSERT_FALSE(p.errors.empty());
    EXPECT_EQ(p.errors[0], "In line 0, \"int t[2] =\" -> [missing semi-colon or erronous array content definition]");

    // A statement longer than the work buffer is refused, never overrun.
    std::string values;
    // These 20000 values and the final 1 match the declared size of 20001, so the length of the
    // text is the only reason left for the refusal.
    for (int i = 0; i < 20000; ++i) {
        values += "1,\n";
    }
    CompiledProgram q("int t[20001] = {\n" + values + "1};\n" + loopProgram(""));
    ASSERT_FALSE(q.errors.empty());
    EXPECT_NE(q.errors[0].find("[text too long...]"), std::string::npos);
    EXPECT_EQ(q.global("t"), nullptr);

    // A string that continues on the next line may go on only with another literal; the 5 triggers
    // the string version of the message.
    CompiledProgram r("string s = \"a\"\n 5;\n" + loopProgram(""));
    ASSERT_FALSE(r.errors.empty());
    EXPECT_EQ(r.errors[0], "In line 0, \"string s =\" -> [missing semi-colon or erronous string content definition]");
}

TEST(Declarations, OverLongDeclarationLinesAreRefused)
{
    // The padding spaces count towards the 511 characters. Only this declaration is lost:
    // compilation goes on, and h on the next line still gets its value.
    CompiledProgram p("int g = 1" + std::string(600, ' ') + ";\nint h = 2;\n" + loopProgram(""));
    ASSERT_EQ(p.errors.size(), 1u);
    EXPECT_NE(p.errors[0].find("[declarations are limited to 511 characters...]"), std::string::npos);
    EXPECT_EQ(p.global("g"), nullptr);
    EXPECT_EQ(p.global("h")->intValue, 2);
}

TEST(Declarations, ConstIntExprText)
{
    EXPECT_TRUE(isConstIntExprText("12"));
    EXPECT_TRUE(isConstIntExprText("2*3"));
    EXPECT_TRUE(isConstIntExprText("(1+2)*3"));
    EXPECT_TRUE(isConstIntExprText("-4"));
    // After an operator a single minus is taken as a sign, so 2*-3 and 5--3 pass, while a second
    // operator or a double sign does not. Unlike isIntExprText(), this check refuses an empty
    // text.
    EXPECT_FALSE(isConstIntExprText("2**3"));
    EXPECT_TRUE(isConstIntExprText("2*-3"));  // a sign after an operator
    EXPECT_TRUE(isConstIntExprText("5--3"));
    EXPECT_FALSE(isConstIntExprText("2*--3"));
    EXPECT_FALSE(isConstIntExprText("N"));
    EXPECT_FALSE(isConstIntExprText(""));
}
