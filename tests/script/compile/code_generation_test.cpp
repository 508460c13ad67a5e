// Tree-tier code generation: statement codes, jump targets, quick forms and handlers of whole
// compiled programs, and runs of them through the executor.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../compile_fixture.h"
#include "script/compile/code_generation.h"
#include "script/run/executor.h"
#include "script/script_language.h"

namespace {

using Lines = std::vector<std::string>;

std::string entries(const std::string& openBody, const std::string& before = "")
{
    return before + "void OPEN()\n{\n" + openBody + "\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
}

// Compiles in one tier while the program is built.
template <ScriptTier TIER>
struct InTier {
    InTier() { setCompileTierForTest(TIER); }
    // Passing -1 lifts the forced tier; without it, the choice would leak into the tests that run
    // later in the same process.
    ~InTier() { setCompileTierForTest(-1); }
};

// The order of the bases matters. C++ constructs them left to right, so InTier forces the tier
// before CompiledProgram compiles the text, and it destroys them in reverse, so the tier is
// released only after the program is gone.
struct Generated : InTier<SCRIPT_TIER_TREE>, CompiledProgram {
    explicit Generated(const std::string& text) : CompiledProgram(text, nullptr, true, true) {}
    // The tests that call this first assert an empty error list, so a text that failed to compile
    // is not executed.
    void open() { runScriptFunction(program()->openFn, program()->hostValues, nullptr); }
    int32_t globalInt(const char* name) { return global(name)->intValue; }
};

TEST(CodeGeneration, QuickFormsOfConditionsAndLoops)
{
    // Comparing two plain variables gives the quick CONDITIONQ, while the sum in a + 1 < b needs
    // the general CONDITION. The loops split the same way: a constant start with step 1 gives
    // FORFASTFIXED, a start read from k with step 3 gives FORFAST, and the float bound f falls
    // back to FOR.
    Generated p(entries("int a = 1;\nint b = 2;\nint i;\nint k = 1;\nfloat f = 3;\n"
                        "if (a < b) {\na = 3;\n}\n"
                        "if (a + 1 < b) {\na = 4;\n}\n"
                        "for (i = 0; i < n; i++) {\n}\n"
                        "for (i = k; i < n; i += 3) {\n}\n"
                        "for (i = 0; i < f; i++) {\n}\n"
                        "while (a < b) {\na++;\n}\n",
                        "int n = 5;\n"));
    ASSERT_EQ(p.errors, Lines{});
    const CompiledFunction* f = p.function("OPEN");
    Lines found = codes(f);
    EXPECT_EQ(found, (Lines{"CONDITIONQ", "OPERATION", "FINCONDITION",
                            "CONDITION", "OPERATION", "FINCONDITION", "FORFASTFIXED", "NEXTFASTFIXED", "FORFAST",
                            "NEXTFAST", "FOR", "NEXT", "WHILEQ", "OPERATION", "ENDWHILEQ"}));
    // Initialised locals are set on entry, not by lines.
    EXPECT_EQ(f->lines[6].step, 1);
    EXPECT_EQ(f->lines[8].step, 3);
    EXPECT_EQ(f->lines[6].jumpTarget, 8);
    EXPECT_EQ(f->lines[12].jumpTarget, 15);
    for (int32_t i = 0; i < f->lineCount; ++i) {
        if (f->lines[i].type == TYPE_OPERATION) {
            EXPECT_NE(f->lines[i].handler, nullptr) << i;
        }
    }
}

TEST(CodeGeneration, IfElseTargets)
{
    // The + 0 keeps the first condition out of the quick form, so both kinds are checked for their
    // targets.
    Generated p(entries("int a = 1;\nif (a + 0 == 1) {\na = 2;\n} else {\na = 3;\n}\nif (a == 2) {\na = 5;\n}\n"));
    ASSERT_EQ(p.errors, Lines{});
    const CompiledFunction* f = p.function("OPEN");
    ASSERT_EQ(codes(f), (Lines{"CONDITION", "OPERATION", "ELSE", "OPERATION", "FINCONDITION", "CONDITIONQ",
                               "OPERATION", "FINCONDITION"}));
    // A false condition with an else enters at the line after ELSE, here 3. ELSE itself, reached
    // when the first branch ends, jumps past FINCONDITION to 5. Without an else, elseTarget is -1
    // and jumpTarget is 8, just past the end of the function.
    EXPECT_EQ(f->lines[0].jumpTarget, 3);
    EXPECT_EQ(f->lines[0].elseTarget, 3);
    EXPECT_EQ(f->lines[2].jumpTarget, 5);
    EXPECT_EQ(f->lines[5].elseTarget, -1);
    EXPECT_EQ(f->lines[5].jumpTarget, 8);
}

TEST(CodeGeneration, AssignmentsRewrittenAndRun)
{
    // The right side of a compound assignment must stay grouped: r becomes 2 * (3 + 1) = 8, where
    // a plain text rewrite would give 2 * 3 + 1 = 7. q goes from 7.5 to 8.5 and then to 4.25.
    Generated p(entries("r = 2;\nb = 3;\nr *= b + 1;\nq = 7.5;\nq++;\nq /= 2;\nd = 9;\nd--;\n",
                        "int r;\nint b;\nfloat q;\nint d;\n"));
    ASSERT_EQ(p.errors, Lines{});
    p.open();
    EXPECT_EQ(p.globalInt("r"), 8);
    EXPECT_FLOAT_EQ(p.global("q")->floatValue, 4.25f);
    EXPECT_EQ(p.globalInt("d"), 8);
}

TEST(CodeGeneration, TextPointerTakesAnAllocatingCall)
{
    Generated p(entries("char* s;\ns = alloc(100);\n"));
    ASSERT_EQ(p.errors, Lines{});
    const CompiledFunction* f = p.function("OPEN");
    ASSERT_GE(f->lineCount, 1);
    EXPECT_STREQ(f->lines[0].value, "malloc(100)");
    EXPECT_EQ(f->lines[0].tree, nullptr);
    EXPECT_EQ(f->lines[0].tree3, nullptr);
}

TEST(CodeGeneration, CallsBindArguments)
{
    // 16777217 is 2^24 + 1, which a float cannot hold. Passed through a float it would arrive as
    // 16777216 and leave total at 16777221 after add(5), instead of 16777222.
    Generated p(entries("big = pass(7);\nhalf = scale(3, 0.5);\nadd(16777217);\nadd(5);\n",
                        "int big;\nfloat half;\nint total;\n"
                        "int pass(int v)\n{\nreturn v;\n}\n"
                        "float scale(int n, float f)\n{\nreturn n * f;\n}\n"
                        "void add(int v)\n{\ntotal = total + v;\n}\n"));
    ASSERT_EQ(p.errors, Lines{});
    p.open();
    EXPECT_EQ(p.globalInt("big"), 7);
    EXPECT_FLOAT_EQ(p.global("half")->floatValue, 1.5f);
    // Ints travel as ints: no rounding through float.
    EXPECT_EQ(p.globalInt("total"), 16777222);
}

// A char* parameter shares the caller's text; a variable without a buffer adopts the one the
// callee allocates.
TEST(CodeGeneration, StringArgumentsSharedOrAdopted)
{
    // kept already has a buffer, so strcpy through t overwrites it in place. empty has none, so
    // the buffer allocated inside fill must still belong to it after the return, which strlen
    // confirms with 4.
    Generated p(entries("strcpy(kept, \"old\");\nchange(kept);\nfill(empty);\nn = strlen(empty);\n",
                        "char kept[16];\nchar* empty;\nint n;\n"
                        "void change(char* t)\n{\nstrcpy(t, \"new\");\n}\n"
                        "void fill(char* t)\n{\nt = alloc(8);\nstrcpy(t, \"abcd\");\n}\n"));
    ASSERT_EQ(p.errors, Lines{});
    p.open();
    EXPECT_STREQ(p.global("kept")->text, "new");
    EXPECT_EQ(p.globalInt("n"), 4);
}

TEST(CodeGeneration, RefusedFormsReported)
{
    Generated q(entries("one++;\n", "vector one;\n"));
    EXPECT_EQ(q.errors,
              (Lines{"In line 3, In function OPEN, \"one\" -> [invalid operator...structure used as numerical]"}));
}

TEST(CodeGeneration, TierSeam)
{
    // Machine code is the product's tier once the language is set up.
    scriptLanguageInit();
    EXPECT_EQ(selectCompileTier(), SCRIPT_TIER_MACHINE);
    // The forced tier wins over the one chosen by scriptLanguageInit(), and -1 brings that choice
    // back.
    setCompileTierForTest(SCRIPT_TIER_TREE);
    EXPECT_EQ(selectCompileTier(), SCRIPT_TIER_TREE);
    setCompileTierForTest(-1);
    EXPECT_EQ(selectCompileTier(), SCRIPT_TIER_MACHINE);
}

struct MachineGenerated : InTier<SCRIPT_TIER_MACHINE>, CompiledProgram {
    explicit MachineGenerated(const std::string& text) : CompiledProgram(text, nullptr, true, true) {}
};

TEST(CodeGeneration, MachineCodeLinesJoinIntoRuns)
{
    const std::string globals = "int a;\nint b;\nint c;\nint d;\nint last;\n"
                                "int twice(int v)\n{\nlast = v;\nreturn(v * 2);\n}\n";
    // Adjacent assignments share one piece of code: the first line carries it as OPGENERATED, the
    // next two are MERGED, and its jump target 3 steps over them. A condition or its end breaks
    // the run. The condition that calls twice() stays a plain CONDITION.
    MachineGenerated p(entries("a = 1;\nb = a + 2;\nc = b * a;\n"
                               "if (a + 1 < b) {\nc = 9;\n}\nd = c;\n"
                               "if (a < b) {\nd = 1;\n}\n"
                               "if (twice(a) < b) {\nd = 2;\n}\n"
                               "twice(b + 1);\n",
                               globals));
    ASSERT_EQ(p.errors, Lines{});
    const CompiledFunction* f = p.function("OPEN");
    EXPECT_EQ(codes(f), (Lines{"OPGENERATED", "MERGED", "MERGED", "CONDITIONCODE", "OPGENERATED", "FINCONDITION",
                               "OPGENERATED", "CONDITIONQ", "OPGENERATED", "FINCONDITION", "CONDITION",
                               "OPGENERATED", "FINCONDITION", "ACTIONCODE"}));
    EXPECT_EQ(f->lines[0].jumpTarget, 3);
    EXPECT_EQ(f->lines[3].jumpTarget, 6);
    ASSERT_NE(f->codeBlock, nullptr);
    // Every code buffer lies in the function's block.
    for (int32_t i = 0; i < f->lineCount; ++i) {
        // Lines without code of their own have a null pointer here and are skipped.
        const uint8_t* code = f->lines[i].jitCode;
        if (code != nullptr) {
            EXPECT_TRUE(code >= f->codeBlock && code < f->codeBlock + f->codeBlockSize) << i;
        }
    }
    // The run gives a = 1, b = 3, c = 3. Since 2 < 3, c becomes 9 and d copies it; then d is 1,
    // and twice(1) = 2 < 3 makes it 2. The closing twice(4) leaves 4 in last.
    runScriptFunction(p.program()->openFn, p.program()->hostValues, nullptr);
    EXPECT_EQ(p.global("c")->intValue, 9);
    EXPECT_EQ(p.global("d")->intValue, 2);
    EXPECT_EQ(p.global("last")->intValue, 4);
}

}  // namespace
