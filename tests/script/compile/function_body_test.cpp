#include <gtest/gtest.h>

#include "../compile_fixture.h"

using Lines = std::vector<std::string>;

TEST(FunctionBody, StatementTexts)
{
    struct Case {
        const char* body;
        Lines lines;
    };
    const Case cases[] = {
        {"x = 1;\ny += 2;\nz++;\nw--;\nq -= a * 2;\nr *= 3;\ns /= 2;",
         {"OPERATION x|=|1", "OPERATION y|+=|2", "OPERATION z|++|", "OPERATION w|--|", "OPERATION q|-=|a*2",
          "OPERATION r|*=|3", "OPERATION s|/=|2"}},
        {"print(x, y);", {"ACTION -|print(x, y);|-"}},
        {"return;\nreturn x + 1;\nreturn(x);", {"RETOUR -|-|", "RETOUR -|-|x+1", "RETOUR -|-|(x)"}},
        {"x = 'A';", {"OPERATION x|=|65"}},
        {"s = \"a += b\";", {"OPERATION s|=|\"a += b\""}},
        // The leftmost operator decides: signs after an operator make no "--" or "++" statement.
        {"x = a - -b;\ny = a + +2;", {"OPERATION x|=|a--b", "OPERATION y|=|a++2"}},
        // Whole-word keywords: `if(` and `while(` work, longer names are not keywords.
        {"if(a) x = 1;", {"CONDITION -|a|-", "OPERATION x|=|1", "FINCONDITION -|-|-"}},
        {"while(a) x = 1;", {"WHILE -|a|-", "OPERATION x|=|1", "ENDWHILE -|a|-"}},
        {"elsewhere = 2;\nformat(x);\nbreakpoint = 1;", {"OPERATION elsewhere|=|2", "ACTION -|format(x);|-", "OPERATION breakpoint|=|1"}},
        // A comparison inside a call's arguments keeps it a call.
        {"print(a == b);", {"ACTION -|print(a == b);|-"}},
        {"x = 1; # comment\ny = 2; // another", {"OPERATION x|=|1", "OPERATION y|=|2"}},
        {"x ~ 3;", {}},
        {"switch (k)\n{\ncase 1:\nx = 1;\nbreak;\ncase 2 :\nbreak;\n}",
         {"SWITCH -|k|-", "CASE -|1|-", "OPERATION x|=|1", "BREAK -|-|-", "CASE -||-", "BREAK -|-|-", "ENDSWITCH -|-|-"}},
        {"switch (k) {\ncase 1: x = 1; break;\ncase 2: y = 2;\n}",
         {"SWITCH -|k|-", "CASE -|1|-", "OPERATION x|=|1", "BREAK -|-|-", "CASE -|2|-", "OPERATION y|=|2",
          "ENDSWITCH -|-|-"}},
        {"for (i = 0; i < 10; i++) x = i;", {"FOR ++|i|0|i<10", "OPERATION x|=|i", "NEXT -|i|-"}},
        {"for (i = 10; i > 0; i--) { x = i; }", {"FOR --|i|10|i>0", "OPERATION x|=|i", "NEXT -|i|-"}},
        {"for (i = 0; i < 100; i += 10) x = i;", {"FOR +=10|i|0|i<100", "OPERATION x|=|i", "NEXT -|i|-"}},
        {"for (i = 100; i > 0; i -= 25) x = i;", {"FOR -=25|i|100|i>0", "OPERATION x|=|i", "NEXT -|i|-"}},
    };
    for (const Case& c : cases) {
        CompiledProgram p(loopProgram(c.body));
        EXPECT_EQ(p.errors, Lines{}) << c.body;
        EXPECT_EQ(describeLines(p.function("LOOP")), c.lines) << c.body;
    }
}

TEST(FunctionBody, LiteralsAndCommentsNeverSplitAStatement)
{
    struct Case {
        const char* body;
        Lines lines;
    };
    const Case cases[] = {
        // A `;` inside a string or character literal belongs to the value.
        {"h = strlen(\"ab;c\");", {"OPERATION h|=|strlen(\"ab;c\")"}},
        {"h = \"a;b\" ;", {"OPERATION h|=|\"a;b\""}},
        {"return strlen(\"x; y\");", {"RETOUR -|-|strlen(\"x; y\")"}},
        {"c = ';';\nd = 1;", {"OPERATION c|=|59", "OPERATION d|=|1"}},
        {"s = \"q\\\";\";\nd = 1;", {"OPERATION s|=|\"q\\\";\"", "OPERATION d|=|1"}},
        // Comment text neither ends a statement nor opens a bracket or a literal.
        {"h = 3; # one; two\nd = 1;", {"OPERATION h|=|3", "OPERATION d|=|1"}},
        {"h = 3; // one; two (\nd = 1;", {"OPERATION h|=|3", "OPERATION d|=|1"}},
        {"# it's; (\nd = 1;", {"OPERATION d|=|1"}},
        {"print(a, # first; (\n b);", {"ACTION -|print(a, \r\n b);|-"}},
        {"s = \"a # b; c // d\";", {"OPERATION s|=|\"a # b; c // d\""}},
        // A parenthesis inside a literal of a head does not end the head.
        {"if (strcmp(s, \")\") == 0) x = 1;\nwhile (c == ')') { y = 2; }",
         {"CONDITION -|strcmp(s,\")\")==0|-", "OPERATION x|=|1", "FINCONDITION -|-|-", "WHILE -|c==41|-",
          "OPERATION y|=|2", "ENDWHILE -|c==41|-"}},
    };
    for (const Case& c : cases) {
        CompiledProgram p(loopProgram(c.body));
        EXPECT_EQ(p.errors, Lines{}) << c.body;
        EXPECT_EQ(describeLines(p.function("LOOP")), c.lines) << c.body;
    }
}

TEST(FunctionBody, BlockShapes)
{
    struct Case {
        const char* body;
        Lines codes;
    };
    const Case cases[] = {
        {"if (a) if (b) x = 1; else y = 2;",
         {"CONDITION", "CONDITION", "OPERATION", "ELSE", "OPERATION", "FINCONDITION", "FINCONDITION"}},
        {"if (a) break;\ny = 1;", {"CONDITION", "BREAK", "FINCONDITION", "OPERATION"}},
        // The inner if is braced: the else belongs to the outer one.
        {"if (a) if (b) { x = 1; } else y = 2;",
         {"CONDITION", "CONDITION", "OPERATION", "FINCONDITION", "ELSE", "OPERATION", "FINCONDITION"}},
        // A braced outer body ends the walk: the else belongs to the outer if.
        {"if (a) {\n if (b) x = 1;\n} else y = 2;",
         {"CONDITION", "CONDITION", "OPERATION", "FINCONDITION", "ELSE", "OPERATION", "FINCONDITION"}},
        {"if (a) {\nx = 1;\n} else {\ny = 2;\n}",
         {"CONDITION", "OPERATION", "ELSE", "OPERATION", "FINCONDITION"}},
        {"while (a < 3)\n{\na++;\n}", {"WHILE", "OPERATION", "ENDWHILE"}},
        {"x = 1; y = 2;", {"OPERATION", "OPERATION"}},
    };
    for (const Case& c : cases) {
        CompiledProgram p(loopProgram(c.body));
        EXPECT_EQ(p.errors, Lines{}) << c.body;
        EXPECT_EQ(codes(p.function("LOOP")), c.codes) << c.body;
    }
}

TEST(FunctionBody, BracedElseIfKeepsItsCondition)
{
    CompiledProgram p(loopProgram("if (a == 1) {\nx = 1;\n} else if (a == 2) {\nx = 2;\n} else {\nx = 3;\n}\ny = 4;"));
    EXPECT_EQ(p.errors, Lines{});
    EXPECT_EQ(describeLines(p.function("LOOP")),
              (Lines{"CONDITION -|a==1|-", "OPERATION x|=|1", "ELSE -|-|-", "CONDITION -|a==2|-", "OPERATION x|=|2",
                     "ELSE -|-|-", "OPERATION x|=|3", "FINCONDITION -|-|-", "FINCONDITION -|-|-", "OPERATION y|=|4"}));
    const CompiledFunction* f = p.function("LOOP");
    EXPECT_EQ(f->lines[2].depth, 1);
    EXPECT_EQ(f->lines[5].depth, 2);
    EXPECT_EQ(f->lines[7].depth, 2);
    EXPECT_EQ(f->lines[8].depth, 1);
}

TEST(FunctionBody, BreakLeavesInnermostLoopOrSwitch)
{
    CompiledProgram p(loopProgram(
        "while (a)\n{\nswitch (k)\n{\ncase 1:\nbreak;\n}\nif (b) break;\nfor (i = 0; i < 3; i++) { break; }\n}\nbreak;"));
    EXPECT_EQ(p.errors, Lines{});
    const CompiledFunction* f = p.function("LOOP");
    ASSERT_EQ(codes(f), (Lines{"WHILE", "SWITCH", "CASE", "BREAK", "ENDSWITCH", "CONDITION", "BREAK", "FINCONDITION",
                               "FOR", "BREAK", "NEXT", "ENDWHILE", "BREAK"}));
    EXPECT_EQ(f->lines[3].jumpTarget, 4);   // the switch's end
    EXPECT_EQ(f->lines[6].jumpTarget, 11);  // the while's end, through the if
    EXPECT_EQ(f->lines[9].jumpTarget, 10);  // the for's end
    EXPECT_EQ(f->lines[12].jumpTarget, -1);  // in no loop
    EXPECT_EQ(f->lines[3].depth, 2);
    EXPECT_EQ(f->lines[6].depth, 1);
}

TEST(FunctionBody, Errors)
{
    struct Case {
        const char* body;
        Lines errors;
    };
    const Case cases[] = {
        {"print(a[1);", {"In line 4, In function LOOP, \"\" -> [hooks missing ???]"}},
        {"print(\"abc);", {"In line 4, In function LOOP, \"\" -> [quote missing ???]"}},
        {"print(a;", {"In line 4, In function LOOP, \"\" -> [bracket missing ???]"}},
        {"else x = 1;", {"In line 4, In function LOOP, \"else x = 1;\" -> [no if matching else...]"}},
        {"print(a)", {"In line 4, \"print(a)\" -> [missing semicolon...]"}},
        {"print(\"a;b\")", {"In line 4, \"print(\"a;b\")\" -> [missing semicolon...]"}},
        {"default:", {"In line 4, \"default:\" -> [definition syntax error...]"}},
        {"switch k;", {"In line 4, In function LOOP, \"switch k;\" -> [bad argument...]"}},
        {"case 1;", {"In line 4, In function LOOP, \"case 1;\" -> [syntax error...]"}},
        {"for (i = 0) x = 1;", {"In line 4, In function LOOP, \"for (i = 0) x = 1;\" -> [syntax error...]"}},
        {"int f()", {"In line 4, In function LOOP, \"int f()\" -> [brace missing ???]"}},
    };
    for (const Case& c : cases) {
        CompiledProgram p(loopProgram(c.body));
        ASSERT_GE(p.errors.size(), 1u) << c.body;
        EXPECT_EQ(p.errors[0], c.errors[0]) << c.body;
    }
}

TEST(FunctionBody, ParallelCannotReturn)
{
    CompiledProgram p("parallel worker()\n{\nreturn;\n}\n" + loopProgram(""));
    ASSERT_GE(p.errors.size(), 1u);
    EXPECT_EQ(p.errors[0], "In line 2, In function worker, \"return;\" -> [parallels can not return a value]");
    EXPECT_FALSE(p.topOk);
}

TEST(FunctionBody, MissingClosingBraceReportsSyntaxError)
{
    setCompileErrorMode(COMPILE_ERRORS_LISTED);
    clearCompileErrors();
    ProgramHolder holder;
    SourceStream stream{};
    sourceStreamFromText(&stream, "{\nvoid LOOP()\n{\nx = 1;\n");
    EXPECT_FALSE(compileTopLevel(holder.program, &stream));
    releaseSourceStream(&stream);
    ASSERT_FALSE(compileErrorList().messages.empty());
    EXPECT_NE(compileErrorList().messages.back().find("[syntax error...]"), std::string::npos);
    setCompileErrorMode(COMPILE_ERRORS_DROPPED);
}

// A body on the header's line, and bare blocks, compile as the same text spread over lines does.
TEST(FunctionBody, HeaderLineStatementsAndBareBlocksAreCompiled)
{
    CompiledProgram p("void OPEN() { x = 1; }\nvoid CLOSE()\n{ y = 3;\n}\nvoid LOOP() { x = 1;\n{ y = 2; }\n"
                      "{\nx = 4;\n{\n}\n}\ny = 5;\n}\n");
    EXPECT_TRUE(p.errors.empty());
    EXPECT_EQ(describeLines(p.function("OPEN")), (Lines{"OPERATION x|=|1"}));
    EXPECT_EQ(describeLines(p.function("CLOSE")), (Lines{"OPERATION y|=|3"}));
    EXPECT_EQ(describeLines(p.function("LOOP")),
              (Lines{"OPERATION x|=|1", "OPERATION y|=|2", "OPERATION x|=|4", "OPERATION y|=|5"}));
}

TEST(FunctionBody, LineLimit)
{
    std::string body;
    for (int i = 0; i < SCRIPT_LINE_LIMIT + 1; ++i) {
        body += "x = 1;\n";
    }
    CompiledProgram p(loopProgram(body));
    EXPECT_EQ(p.function("LOOP")->lineCount, SCRIPT_LINE_LIMIT);
    ASSERT_EQ(p.errors.size(), 1u);
    EXPECT_NE(p.errors[0].find("[Maximum number of lines in a function reached.]"), std::string::npos);
}

TEST(FunctionBody, NestingLimitIsReported)
{
    std::string body;
    for (int i = 0; i < BLOCK_DEPTH_LIMIT + 1; ++i) {
        body += "if (a) {\n";
    }
    CompiledProgram p(loopProgram(body));
    ASSERT_FALSE(p.errors.empty());
    EXPECT_NE(p.errors[0].find("[too many nested blocks...]"), std::string::npos);
    EXPECT_FALSE(p.topOk);
}

TEST(FunctionBody, SelfCallsPrepareRecursionCopies)
{
    CompiledProgram p("int fact(int n)\n{\nint t[2];\nif (n < 2) return 1;\nreturn n * fact(n - 1);\n}\n" + loopProgram(""));
    EXPECT_EQ(p.errors, Lines{});
    CompiledFunction* f = p.function("fact");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->recursive, 1);
    ASSERT_NE(f->recursionLocals, nullptr);
    ASSERT_NE(f->recursionParams, nullptr);
    f->locals[0].intData[1] = 7;
    f->params[0].intValue = 5;
    EXPECT_TRUE(pushLocalsFrame(f));
    f->locals[0].intData[1] = 9;
    f->params[0].intValue = 4;
    EXPECT_TRUE(popLocalsFrame(f));
    EXPECT_EQ(f->locals[0].intData[1], 7);
    EXPECT_EQ(f->params[0].intValue, 5);
    EXPECT_FALSE(popLocalsFrame(f));
    for (int i = 0; i < SCRIPT_RECURSION_LIMIT; ++i) {
        ASSERT_TRUE(pushLocalsFrame(f));
    }
    EXPECT_FALSE(pushLocalsFrame(f));
    EXPECT_EQ(p.function("LOOP")->recursive, 0);
}

TEST(FunctionBody, BraceListsInsideBlocksAreNotBlockEnds)
{
    CompiledProgram p(loopProgram("if (a) {\nint t[2] = {1, 2};\nx = t[0];\n}\ny = 1;"));
    EXPECT_EQ(p.errors, Lines{});
    EXPECT_EQ(describeLines(p.function("LOOP")),
              (Lines{"CONDITION -|a|-", "OPERATION x|=|t[0]", "FINCONDITION -|-|-", "OPERATION y|=|1"}));
    EXPECT_EQ(p.function("LOOP")->locals[0].intData[1], 2);
}

TEST(FunctionBody, CompilingABodyAgainReplacesItsLines)
{
    ProgramHolder holder;
    CompiledFunction* f = appendScriptFunction(holder.program, "f");
    f->program = holder.program;
    borrowScratchBuffers(&f->scratch, &holder.program->scratch);
    for (const char* text : {"void f()\n{\nx = 1;\ny = 2;\n}\n", "void f()\n{\nz = 3;\n}\n"}) {
        SourceStream stream{};
        sourceStreamFromText(&stream, text);
        EXPECT_TRUE(compileFunctionBody(f, &stream, nullptr));
        releaseSourceStream(&stream);
    }
    EXPECT_EQ(describeLines(f), (Lines{"OPERATION z|=|3"}));
}

TEST(FunctionBody, OverLongStatementsAreRefused)
{
    const std::string longCall = "print(" + std::string(300, 'a') + ");";
    CompiledProgram p(loopProgram(longCall + "\nx = 1;\nint t[40] = {" + std::string(39 * 6, ' ') +
                                  "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,"
                                  "31,32,33,34,35,36,37,38,39,40};"));
    ASSERT_EQ(p.errors.size(), 1u);
    EXPECT_NE(p.errors[0].find("[text too long...]"), std::string::npos);
    EXPECT_EQ(describeLines(p.function("LOOP")), (Lines{"OPERATION x|=|1"}));
    // A declaration line up to the declaration buffer compiles whole.
    EXPECT_EQ(p.function("LOOP")->locals[0].intData[39], 40);
}
