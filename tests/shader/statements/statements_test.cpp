/*
 * Feeds small effect scripts to the shader translator and compares the HLSL lines, error flags and
 * error texts it leaves behind. Most tests wrap a few statements in a one-pass script through
 * vertex(), pixel(), sampling() or tiled(); translate() runs it in a fresh translator, and the
 * accessors of the returned Translation cut away the main function's frame so that just the
 * statements' lines are compared. Direct instead holds a translator that has already read a
 * script, for calling one routine by itself. Register numbers are part of what is compared, so a
 * change in the order in which temporaries are taken fails tests even where the shader would
 * compute the same value.
 */
#include "shader/statements/statements.h"

#include "../translator_test_support.h"
#include "shader/effect_script.h"
#include "shader/shader_literals.h"
#include "shader/statements/operands.h"
#include "shader/translator_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using shader_test::Lines;
using shader_test::linesOf;
using shader_test::TranslatorPtr;

// The names the test bodies use as operands. A name in a body that is neither declared here, built
// in nor assigned by the body raises errorUndefined, so a new test that needs another constant
// passes its declaration through the extra argument. The text ends with a newline because further
// sections are appended directly to it.
const char DEFINES[] = "[DEFINES]\nMATRIX WORLD;\nMATRIX M;\nVECTOR a;\nVECTOR b;\nVECTOR c;\nVECTOR v;\n"
                       "VECTOR n;\nVECTOR l;\nVECTOR x;\nVECTOR y;\nVECTOR PALETTE[4];\nPSVECTOR PSParams;\n";

// Recognises an empty line, a register declaration such as "float4 r0;" and a zero initialisation.
// A line such as "float4 r0 = ..." is excluded by the search for '=', and "float s;;" does not
// match either, which is why scalar locals appear in the expected lines below.
bool isFrameLine(const std::string& line) {
    return line.empty() || (line.rfind("float4 r", 0) == 0 && line.find('=') == std::string::npos) ||
           line.find(" = float4(0.0f,0.0f,0.0f,0.0f);") != std::string::npos;
}

// Between "VS_OUTPUT0 o;" with the declarations and initialisations after it, and the empty line,
// clamp and "return o;" at the end.
Lines vertexBody(const Lines& lines) {
    // Too short to hold a frame and a statement, so the lines are returned uncut and a failing
    // comparison shows what was really written. The check also keeps the subtractions from the
    // unsigned size below from wrapping round.
    if (lines.size() < 6)
        return lines;
    size_t begin = 3;
    // Skipping stops at the first line that is not part of the frame, so a similar line later in
    // the body is kept.
    while (begin < lines.size() && isFrameLine(lines[begin]))
        ++begin;
    size_t end = lines.size() - 2; // "return o;"
    // The clamp of the o.v0 output is optional. Without this step its line would be counted as a
    // statement and the empty line before it would stay in the result.
    if (end > 0 && lines[end - 1].rfind("o.v0 = clamp(", 0) == 0)
        --end;
    --end; // the empty line
    // A pass without statements makes begin meet or pass end; the test turns that into an empty
    // list instead of an invalid iterator range.
    return begin < end ? Lines(lines.begin() + long(begin), lines.begin() + long(end)) : Lines{};
}

// Between the register declarations' closing empty line and "o.Out = r0;".
Lines pixelBody(const Lines& lines) {
    if (lines.size() < 6)
        return lines;
    size_t begin = 3;
    int empties = 0;
    // Two empty lines are counted because the register declarations stand between them. The scan
    // stops just behind the second, or at the end of the lines if there are fewer.
    while (begin < lines.size() && empties < 2)
        empties += lines[begin++].empty() ? 1 : 0;
    size_t end = lines.size() - 3; // "o.Out = r0;"
    return begin < end ? Lines(lines.begin() + long(begin), lines.begin() + long(end)) : Lines{};
}

// One translated script: its pass-0 lines and flags.
struct Translation {
    // Owns the translator for as long as the test reads its lines and texts; the accessors below
    // read from it, and error texts point into it, so the Translation has to outlive the
    // comparison.
    TranslatorPtr translator{new ShaderTranslator()};
    bool ok = false;
    ShaderTranslator& t() { return *translator; }
    // The statement lines of the pass's main functions, without the frame the builders add.
    Lines vertex() { return vertexBody(linesOf(t().vertexMainLines[0])); }
    // Just pass 0 is read, so a test with a second pass, such as the open loop in PassEnd, can
    // check that pass through flags alone.
    Lines pixel() { return pixelBody(linesOf(t().pixelMainLines[0])); }
    Lines vertexFunctions() { return linesOf(t().vertexFunctionLines[0]); }
    bool flag(ShaderError e) { return t().errorFlags[e] != 0; }
};

// Each call builds a new translator, so flags and registers of one script do not reach the next. A
// failed translation is still returned, with ok false, because many tests examine the flags and
// the lines after a refusal.
std::unique_ptr<Translation> translate(const std::string& script, int32_t fsr0 = 0) {
    auto r = std::make_unique<Translation>();
    shtInitTranslator(r->t(), -1);
    // Set after shtInitTranslator and before the script is read, so the translation starts with
    // the value the test asked for.
    r->t().fsrSource0 = fsr0;
    r->ok = shtTranslateEffectScript(r->t(), script.c_str());
    return r;
}

// The statements as the body of a pass's "[POSITION]" (vertex) or "[SHADER]" (pixel) section.
std::unique_ptr<Translation> vertex(const std::string& body, const std::string& extra = "") {
    // The extra text goes between the definitions and the technique, which is where the [MACROS]
    // and [FUNCTIONS] sections of the tests belong. It has to end with a newline, or it would run
    // into "[TECHNIQUE]".
    return translate(std::string(DEFINES) + extra + "[TECHNIQUE]\n[PASS0]\n[POSITION]\n" + body + "\n[END]\n");
}
std::unique_ptr<Translation> pixel(const std::string& body, const std::string& extra = "") {
    return translate(std::string(DEFINES) + extra + "[TECHNIQUE]\n[PASS0]\n[SHADER]\n" + body + "\n[END]\n");
}

// A translator after a script was read, for calls of the routines themselves.
struct Direct {
    // Must be declared before t: members are initialised in the order of declaration, and t refers
    // to the translator that r owns.
    std::unique_ptr<Translation> r = vertex("");
    ShaderTranslator& t = r->t();
    LineList out{};
    Direct() {
        // Lines that the called routines add to the current list land in out instead of the pass's
        // own list, so a test can count and compare what its calls wrote. The translator keeps a
        // pointer to this member; the object cannot be copied, because of the unique_ptr, and so
        // the pointer stays valid.
        t.currentLines = &out;
        shtResetPool();
    }
    // Runs before the members are destroyed, so the translator still exists while the collected
    // lines are released.
    ~Direct() { shtClearLineList(out); }
};

TEST(OperandTranslation, FormsOfOperands) {
    Direct d;
    struct Case {
        const char* operand;
        const char* text;
    };
    // Numbers gain a decimal part and the suffix where they lack them ("2" gives "2.0f", "0.5f"
    // stays), a sign is kept in front of the translated name, and input and output names become
    // members of i and o. Names the script declared pass through as they are.
    const Case cases[] = {
        {"r5.xyz", "r5.xyz"}, {"-r5.x", "-r5.x"},         {"1-r5.x", "1 - r5.x"},    {"0.5", "0.5f"},
        {"2", "2.0f"},        {"-1", "-1.0f"},            {"0.5f", "0.5f"},          {"SCALAR_PI", "trigo_cst.w"},
        {"-SCALAR_ONE", "-trigo_cst.z"}, {"ZSCALE", "0.00002f"}, {"WORLD", "WORLD"}, {"PALETTE[3].x", "PALETTE[3].x"},
        {"-a.xy", "-a.xy"},   {"iPos", "i.v0"},           {"oPos.xy", "o.p0.xy"},    {"iTexture0.xy", "i.v7.xy"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(shtOperandText(d.t, c.operand), c.text) << c.operand;
    EXPECT_STREQ(shtOperandText(d.t, nullptr), "");
    // The cases share one translator, so these counters show the trace left by the r5 cases at the
    // start of the table. Reading a register marks it as held and used, which keeps a temporary
    // from being put on top of it.
    EXPECT_EQ(d.t.heldRegisters[5], 1);
    EXPECT_EQ(d.t.usedRegisters[5], 1);
    EXPECT_EQ(d.t.passConstantUse[0][1], 1); // trigo_cst
    // Has to be checked before the r32 case below, because the flag stays set once an operand was
    // refused.
    EXPECT_FALSE(d.r->flag(errorSyntax));
    EXPECT_TRUE(d.out.count == 0);

    // Beyond r31 no register is named.
    EXPECT_STREQ(shtOperandText(d.t, "r32.x"), "");
    EXPECT_TRUE(d.r->flag(errorSyntax));
}

TEST(OperandTranslation, LocalsAndComputedIndexes) {
    // tPos occupies r0, so the index iPos.x is copied into the next free register, r1.x, and the
    // array is read through that. The order of the lines matters: the index must be in r1.x before
    // the line that uses it.
    auto r = vertex("tPos = iPos;\noPos = tPos.xy;\noDiffuse = PALETTE[iPos.x];");
    ASSERT_TRUE(r->ok) << r->t().errorText;
    EXPECT_EQ(r->vertex(), (Lines{"r0 = i.v0;", "o.p0.xy = r0.xy;", "r1.x = i.v0.x;", "o.v0 = PALETTE[r1.x];"}));

    // Read before the assignment that declares it; never assigned at all.
    auto early = vertex("oPos = t;\nt = iPos;");
    // A name that is assigned further down raises errorUndefined alone; a name the body nowhere
    // assigns raises errorSyntax as well. The two cases keep apart a wrong order of statements and
    // an unknown name.
    EXPECT_TRUE(early->flag(errorUndefined));
    EXPECT_STREQ(early->t().unknownName, "t");
    EXPECT_FALSE(early->flag(errorSyntax));
    auto never = vertex("oPos = q.x;");
    EXPECT_TRUE(never->flag(errorUndefined));
    EXPECT_TRUE(never->flag(errorSyntax));
}

TEST(OperandTranslation, Conditions) {
    auto r = vertex("p = iPos;\nq = iPos;\ns = iPos;\nif (p.x>0.5 && q<s) oPos = p;");
    ASSERT_TRUE(r->ok) << r->t().errorText;
    // The condition's text is stored without blanks and with the locals replaced by their
    // registers: p, q and s take r0, r1 and r2 in the order of their assignments.
    EXPECT_STREQ(r->t().conditionText, "r0.x>0.5f&&r1<r2");
    const Lines lines = r->vertex();
    // Three moves and the four lines of the block make seven. The check has to stop the test here,
    // since the next line steps three lines into the list.
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(Lines(lines.begin() + 3, lines.end()), (Lines{"if (r0.x>0.5f&&r1<r2)", "{", "o.p0 = r0;", "}"}));
}

TEST(SwizzleMatching, WidensToTheReference) {
    Direct d;
    struct Case {
        const char* reference;
        const char* operand;
        const char* result;
    };
    // An operand without letters takes the reference's: "b" against "a.xy" gives "b.xy". A single
    // letter is repeated to the reference's width, so "s.w" against "n.xyz" gives "s.www". Against
    // a reference without letters the single letter stays, and so do numbers and operands that
    // already have several letters, even if fewer than the reference.
    const Case cases[] = {
        {"a.xy", "b", "b.xy"}, {"a", "b.x", "b.x"},        {"a.v", "b.x", "b.xxxx"}, {"a.xy", "2.0", "2.0"},
        {"n.xyz", "s.w", "s.www"}, {"a.xyz", "b.xy", "b.xy"}, {"a.xy", "b.xy", "b.xy"},
    };
    for (const Case& c : cases) {
        // The routine writes its result into the operand's own characters, so the operand must be
        // a writable copy and not the string literal of the table.
        char* operand = shtPoolCopy(c.operand);
        shtMatchSwizzleWidth(d.t, c.reference, operand);
        EXPECT_STREQ(operand, c.result) << c.reference << " " << c.operand;
    }
}

// The closing statement "tmp.x;" has no assignment: it is the function's value and becomes "return
// r0.x;", as the UserFunctions test shows.
const char CALC[] = "[FUNCTIONS]\nfloat calcshadow(vec4 pos,float zval)\n{\n tmp = pos * zval;\n tmp.x;\n};\n";

TEST(UserFunctionLookUp, ByNameBeforeParenthesis) {
    auto r = translate(std::string(DEFINES) + "[TECHNIQUE]\n[PASS0]\n" + CALC + "[END]\n");
    // The result is an index into the functions read so far, 0 for the first. The name is what
    // stands before the parenthesis, so "calcshadow" without one is not a call and gives -1, the
    // same as an unknown name.
    EXPECT_EQ(shtFindUserFunction(r->t(), "calcshadow(p,z)"), 0);
    EXPECT_EQ(shtFindUserFunction(r->t(), "calcshadow"), -1);
    EXPECT_EQ(shtFindUserFunction(r->t(), "other(p)"), -1);
}

TEST(PassEnd, UnusedLocalsAndOpenLoops) {
    auto unused = vertex("t = iPos;\noPos = iPos;");
    EXPECT_TRUE(unused->ok); // the deprecated flag alone fails nothing
    EXPECT_TRUE(unused->flag(errorUnusedVariable));
    // The statement is reported without its blanks and semicolon, here and in the other error
    // texts, so expected texts must be written in that form.
    EXPECT_STREQ(unused->t().deprecatedStatementText, "t=iPos");
    EXPECT_STREQ(unused->t().unknownName, "t");

    // A local whose statement reads an upscaled source is exempt while that source is given.
    const std::string fsr = std::string(DEFINES) +
                            "[TECHNIQUE]\n[PASS0]\n[SHADER]\nk = FSRSample0(Tex0.xy);\nOut = Tex0;\n[END]\n";
    // The same script is run twice with just the source setting changed. With 0 the local k counts
    // as unused like t above.
    EXPECT_FALSE(translate(fsr, 1)->flag(errorUnusedVariable));
    EXPECT_TRUE(translate(fsr, 0)->flag(errorUnusedVariable));

    // The loop opened in pass 0 has no endrep before pass 1 begins. The end of the pass must
    // report it and set the count back to 0, or the next pass would start inside a loop that is
    // not its own.
    auto open = translate(std::string(DEFINES) + "[TECHNIQUE]\n[PASS0]\n[POSITION]\nrep(4);\noPos = iPos;\n"
                                                 "[PASS1]\n[POSITION]\noPos = iPos;\n[END]\n");
    EXPECT_FALSE(open->ok);
    EXPECT_TRUE(open->flag(errorLoop));
    EXPECT_EQ(open->t().openLoopCount, 0);
    EXPECT_STREQ(open->t().loopErrorText, "rep(4)");
}

// Calls the statement routine directly. It returns the text of the value and leaves the move into
// the destination to its caller, so plain operands give their own text and write no line.
TEST(StatementFrame, EntryStepsAndDefault) {
    Direct d;
    char* dest = shtPoolCopy("r3");
    // With this set, a destination without letters is narrowed in place to its x component: "r3"
    // becomes "r3.x". It has to be put back to 0 before the following calls, or their destinations
    // would be narrowed too.
    d.t.scalarDestination = 1;
    EXPECT_STREQ(shtTranslateStatement(d.t, "a.x", dest, d.out), "a.x");
    EXPECT_STREQ(dest, "r3.x");
    d.t.scalarDestination = 0;
    EXPECT_STREQ(shtTranslateStatement(d.t, "", shtPoolCopy("r0"), d.out), "null");
    EXPECT_STREQ(shtTranslateStatement(d.t, "(a.xy)", shtPoolCopy("r0.xy"), d.out), "a.xy");
    EXPECT_EQ(d.out.count, 0);
    EXPECT_FALSE(d.r->flag(errorModifiers));
    // Three components offered to a one-component destination raise errorModifiers, but the text
    // is still returned. The flag must be tested as unset before this call, because it stays set
    // afterwards.
    EXPECT_STREQ(shtTranslateStatement(d.t, "v.xyz", shtPoolCopy("r0.x"), d.out), "v.xyz");
    EXPECT_TRUE(d.r->flag(errorModifiers));

    // A second '=' in one statement is refused; an assignment is not a value here.
    auto chained = vertex("oPos = a = b;");
    EXPECT_TRUE(chained->flag(errorSyntax));
    // A three-component value into the whole output writes r0.xyz and passes. With "Out.x" the
    // destination's width is spelled out, and the same value no longer fits.
    auto out = pixel("Out = PSParams.xyz;");
    EXPECT_TRUE(out->ok) << out->t().errorText;
    EXPECT_EQ(out->pixel(), (Lines{"r0.xyz = PSParams.xyz;"}));
    auto narrow = pixel("Out.x = PSParams.xyz;");
    EXPECT_TRUE(narrow->flag(errorModifiers));
}

// A two- or three-component value fills only its letters of a whole destination (a float4 cannot take a
// float2); one component still fills all four.
TEST(StatementFrame, ResultMoveWritesOnlyTheValuesComponents) {
    const struct {
        const char* body;
        // The letters written are those of the value: "s = v.yz" gives "r0.yz = v.yz", not r0.xy.
        // A function's result counts from x, so sqrt(a.xy) fills r0.xy. When the destination has
        // letters of its own, as in "s.xy = v.zw", they decide. One component, as from sin(a.x),
        // is first written to r0.x and then spread by "r0 = r0.x;".
        Lines lines;
    } cases[] = {
        {"s = sqrt(a.xy);\noPos = s;", {"r0.xy = sqrt( a.xy );", "o.p0 = r0;"}},
        {"s = rsq(a.xyz);\noPos = s;", {"r2.xyz = 1.0f / sqrt( a.xyz );", "r0.xyz = r2.xyz;", "o.p0 = r0;"}},
        {"s = v.yz;\noPos = s;", {"r0.yz = v.yz;", "o.p0 = r0;"}},
        {"oPos = v.xyz;", {"o.p0.xyz = v.xyz;"}},
        {"s = sin(a.x);\noPos = s;", {"r0.x = sin( a.x );", "r0 = r0.x;", "o.p0 = r0;"}},
        {"s.xy = v.zw;\noPos = s;", {"r0.xy = v.zw;", "o.p0 = r0;"}},
    };
    for (const auto& c : cases) {
        auto r = vertex(c.body);
        EXPECT_TRUE(r->ok) << c.body << ": " << r->t().errorText;
        EXPECT_EQ(r->vertex(), c.lines) << c.body;
    }
}

// A swizzle after a call (or a parenthesized group) reads the call's value, held in a temporary of its
// own, through the swizzle's letters.
TEST(StatementFrame, SwizzleAfterACall) {
    // The letters select from the value and not from the argument: in "sqrt(a.yz).y" the value is
    // held in r1.xy, so .y is its second component, the root of a.z. The same holds for a group:
    // (a+b) is finished in r0 before .wzyx reorders it.
    const struct {
        const char* body;
        Lines lines;
    } cases[] = {
        {"oPos = a + sqrt(a.xy).xyxy;", {"r0 = a;", "r2.xy = sqrt( a.xy );", "o.p0 = r0 + r2.xyxy;"}},
        {"s.x = sqrt(a.yz).y;\noPos = s;", {"r1.xy = sqrt( a.yz );", "r0.x = r1.y;", "o.p0 = r0;"}},
        {"oPos = (a+b).wzyx;", {"r0 = a + b;", "o.p0 = r0.wzyx;"}},
        {"oPos = dot(a,b).x * b;", {"r1.x = dot( a.xyz , b.xyz );", "r1 = r1.xxxx;", "o.p0 = r1.x * b;"}},
    };
    for (const auto& c : cases) {
        auto r = vertex(c.body);
        EXPECT_TRUE(r->ok) << c.body << ": " << r->t().errorText;
        EXPECT_EQ(r->vertex(), c.lines) << c.body;
    }
    // A letter past the components the value holds.
    EXPECT_TRUE(vertex("oPos = sqrt(a.xy).xyzz;")->flag(errorModifiers));
}

TEST(StatementFrame, MacrosAndUserFunctionCalls) {
    // A macro shadows the keyword of the same name.
    auto macro = vertex("oPos = dot(a);", "[MACROS]\ndot(p)\n{\n q = p * 2;\n q;\n};\n");
    ASSERT_TRUE(macro->ok) << macro->t().errorText;
    // The argument is copied into r0 for the parameter p, the macro's local q takes r1, and the
    // closing "q;" is the value that reaches the output. The keyword dot with a single argument
    // would not have given these lines.
    EXPECT_EQ(macro->vertex(), (Lines{"r0 = a;", "r1 = r0 * 2.0f;", "o.p0 = r1;"}));

    // f returns three components. Assigned to the whole of r2 the call writes r2.xyz; with r2.xy
    // the destination's own letters stand. The complex argument a*b is computed into r0 before the
    // call, as a call takes plain operands.
    const char f3[] = "[FUNCTIONS]\nfloat3 f(vec4 p)\n{\n p;\n};\n";
    auto whole = vertex("r2 = f(a);\noPos = r2;", f3);
    ASSERT_TRUE(whole->ok) << whole->t().errorText;
    EXPECT_EQ(whole->vertex()[0], "r2.xyz = f(a);");
    auto part = vertex("r2.xy = f(a*b);\noPos = r2;", f3);
    ASSERT_TRUE(part->ok) << part->t().errorText;
    EXPECT_EQ(part->vertex(), (Lines{"r0 = a * b;", "r2.xy = f(r0);", "o.p0 = r2;"}));

    // A missing argument is reported by the name of the parameter left without a value, an unknown
    // one by the text that was passed. The prefix in unknownName tells the two apart, as both
    // raise errorParameters.
    auto forgotten = vertex("oPos = f();", f3);
    EXPECT_TRUE(forgotten->flag(errorParameters));
    EXPECT_STREQ(forgotten->t().unknownName, "forgetten : \"p\"");
    EXPECT_STREQ(forgotten->t().parameterErrorText, "oPos=f()");
    auto unknown = vertex("oPos = f(nothing);", f3);
    EXPECT_TRUE(unknown->flag(errorParameters));
    EXPECT_STREQ(unknown->t().unknownName, "unknown : \"nothing\"");
}

TEST(Expressions, SumsAndChains) {
    struct Case {
        const char* statement;
        Lines lines;
    };
    // Products are computed into a temporary before the sum that needs them, and chains run from
    // left to right: for a-b+c with 5, 2 and 1, r0 holds 5, then 3, then 4, where grouping b+c
    // first would give 2. In "r0 = r0+b*c" the destination is also an operand, so its old value is
    // saved in r1 first. A leading minus belongs to the operand, so "-a+b" stays one line.
    const Case cases[] = {
        {"r0 = a*b+c;", {"r1 = a * b;", "r0 = r1 + c;"}},
        {"r0 = a+b*c;", {"r0 = a;", "r1 = b * c;", "r0 = r0 + r1;"}},
        {"r0 = r0+b*c;", {"r1 = r0;", "r2 = b * c;", "r0 = r1 + r2;"}},
        {"r0 = a-b+c;", {"r0 = a;", "r0 = r0 - b;", "r0 = r0 + c;"}},
        {"r0 = -a+b;", {"r0 = -a + b;"}},
        {"r0 = 1-a;", {"r0 = 1.0f - a;"}},
        {"r0 = (a+b);", {"r0 = a + b;"}},
        {"r0 = a*-b;", {"r0 = a * -b;"}},
        {"r0.xy = a.xy+b.xy;", {"r0.xy = a.xy + b.xy;"}},
        {"r0 = a.xy+b.xy;", {"r0.xy = a.xy + b.xy;"}}, // the caller moves
    };
    // The statement "oPos = r0;" is added to each case so that the pass has an output; its line is
    // the last one and is removed again before the comparison.
    for (const Case& c : cases) {
        auto r = vertex(std::string(c.statement) + "\noPos = r0;");
        ASSERT_FALSE(r->flag(errorSyntax)) << c.statement << ": " << r->t().errorText;
        Lines lines = r->vertex();
        lines.pop_back();
        EXPECT_EQ(lines, c.lines) << c.statement;
    }
    // Two and three components cannot be added. A single component would be widened, but two are
    // not.
    auto widths = vertex("r0 = a.xy+b.xyz;\noPos = r0;");
    EXPECT_TRUE(widths->flag(errorModifiers));
}

TEST(Expressions, ProductsAndMatrixProducts) {
    struct Case {
        const char* statement;
        Lines lines;
        // Whether errorModifiers is expected. Such a case still writes its line, so both the lines
        // and the flag are compared.
        bool modifiers;
    };
    // "*4", "*3" or "*2" followed by a name is a matrix product, whereas "*4.0" and "*45" multiply
    // by a number. The digit says how many components take part: *3 sets w to 0 before the
    // product, which leaves out the matrix's translation, and clears w afterwards; *2 does the
    // same for z and w. '|' is the dot product and '^' the cross product. A single-component
    // result for a whole destination is computed in x and then spread.
    const Case cases[] = {
        {"r0 = v*4M;", {"r0 = mul(v,M);"}, false},
        {"r0 = v*4.0;", {"r0 = v * 4.0f;"}, false},
        {"r0 = v*45;", {"r0 = v * 45.0f;"}, false},
        {"r0 = r0*4M;", {"r1 = mul(r0,M);", "r0 = r1;"}, false},
        {"r0 = v*3M;", {"r0 = float4( v.xyz , 0.0f);", "r0 = mul(r0,M);", "r0.w = 0.0f;"}, false},
        {"r0 = v*2M;",
         {"r1.xy = v.xy;", "r1.zw = float2(0.0f,0.0f);", "r0 = mul(r1,M);", "r0.zw = float2(0.0f,0.0f);"},
         false},
        {"r0 = (a+b)*4M;", {"r1 = a + b;", "r0 = mul(r1,M);"}, false},
        {"r0.x = n|l;", {"r0.x = dot(n.xyz,l.xyz);"}, false},
        {"r0 = n|l;", {"r1.x = dot(n.xyz,l.xyz);", "r0 = r1.xxxx;"}, false},
        {"r0 = n^l;", {"r0.xyz = cross( n.xyz , l.xyz );", "r0.w = 0.0;"}, false},
        {"r0 = a.x*b.y;", {"r0.x = a.x * b.y;", "r0 = r0.xxxx;"}, false},
        {"r0 = a.xy*2.0;", {"r0.xy = a.xy * 2.0f;"}, false},
        {"r0 = a.xyz*b.x;", {"r0.xyz = a.xyz * b.x;"}, false},
        {"r0.xy = a*b.x;", {"r0.xy = a.xy * b.xx;"}, true},
        {"r0 = a.xy*b.xyz;", {"r0.xyz = a.xy * b.xyz;"}, true},
        {"r0 = a.zw*b.xy;", {"r0.xy = a.zw * b.xy;"}, false},
        {"r0 = a.xyzw*b.wzyx;", {"r0 = a.xyzw * b.wzyx;"}, false},
        {"r0 = a/b.x;", {"r0 = a / b.x;"}, false},
        {"r0 = a.xy/b.x;", {"r0.xy = a.xy / b.x;"}, false},
        {"r0.x = (a.x+b.x)/(c.x+a.x);", {"r1.x = a.x + b.x;", "r2.x = c.x + a.x;", "r0.x = r1.x / r2.x;"}, false},
    };
    for (const Case& c : cases) {
        auto r = vertex(std::string(c.statement) + "\noPos = r0;");
        ASSERT_FALSE(r->flag(errorSyntax)) << c.statement << ": " << r->t().errorText;
        Lines lines = r->vertex();
        lines.pop_back();
        EXPECT_EQ(lines, c.lines) << c.statement;
        // Compared with the expected value in both directions, so the cases marked false also
        // prove that valid widths raise nothing.
        EXPECT_EQ(r->flag(errorModifiers), c.modifiers) << c.statement;
    }
}

TEST(Constructors, VectorMatrixAndScalar) {
    struct Case {
        const char* statement;
        Lines lines;
    };
    // Plain arguments go straight into the constructor; each product gets a temporary of its own
    // first, r0.x and then r1.x, so that the second does not overwrite the first before both are
    // read.
    const Case cases[] = {
        {"r2 = vec3(a.x, b.x, x.x*y.x);", {"r0.x = x.x * y.x;", "r2.xyz = float3( a.x, b.x, r0.x );"}},
        {"r2 = vec2(a.x*b.x, c.x*x.x);",
         {"r0.x = a.x * b.x;", "r1.x = c.x * x.x;", "r2.xy = float2( r0.x, r1.x );"}},
        {"r2.zw = vector2(a.x, 1);", {"r2.zw = float2( a.x, 1.0f );"}},
        {"r2 = vec4(r0.x, 1.0, 0.0, 1.0);", {"r2 = float4( r0.x, 1.0f, 0.0f, 1.0f );"}},
    };
    for (const Case& c : cases) {
        auto r = vertex(std::string(c.statement) + "\noPos = r2;");
        ASSERT_TRUE(r->ok) << c.statement << ": " << r->t().errorText;
        Lines expected = c.lines;
        expected.push_back("o.p0 = r2;");
        EXPECT_EQ(r->vertex(), expected) << c.statement;
        // Constructor arguments are scalars, so the narrowing must be switched off again at the
        // end; left on, the destination of the next statement would lose its other components.
        EXPECT_EQ(r->t().scalarDestination, 0);
    }
    // Two arguments for vec3 are refused and the whole statement is dropped, so just the output
    // line remains.
    auto missing = vertex("r2 = vec3(a, b);\noPos = r2;");
    EXPECT_TRUE(missing->flag(errorSyntax));
    EXPECT_EQ(missing->vertex(), (Lines{"o.p0 = r2;"}));

    auto out = pixel("Out = vec4(r0.x, 1.0, 0.0, 1.0);");
    ASSERT_TRUE(out->ok) << out->t().errorText;
    EXPECT_EQ(out->pixel(), (Lines{"r0 = float4( r0.x, 1.0f, 0.0f, 1.0f );"}));

    // The four arguments are followed by twelve zeros, sixteen entries in all. The matrix is
    // declared on the line that assigns it and keeps its name m instead of taking a register, and
    // the following "*4m" finds it like a declared MATRIX.
    auto matrix = vertex("m = matrix(a, b, c, x.x*2);\noPos = iPos*4m;");
    ASSERT_FALSE(matrix->flag(errorSyntax)) << matrix->t().errorText;
    EXPECT_EQ(matrix->vertex(),
              (Lines{"r0.x = x.x * 2.0f;",
                     "float4x4 m = float4x4( a, b, c, r0.x, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, "
                     "0.0f, 0.0f );",
                     "o.p0 = mul(i.v0,m);"}));

    // A scalar local also keeps its name: it is declared as a float at the head of the body and
    // assigned later, while the complex argument is computed in a register.
    auto scalar = vertex("s = float(a.x*b.x);\noPos = a*s;");
    ASSERT_TRUE(scalar->ok) << scalar->t().errorText;
    EXPECT_EQ(scalar->vertex(), (Lines{"float s;;", "r1.x = a.x * b.x;", "s = float( r1.x );", "o.p0 = a * s;"}));
}

TEST(LessThan, OperandsAndForms) {
    struct Case {
        const char* statement;
        Lines lines;
    };
    // One complex operand is computed in the destination itself. If both are complex, or the
    // destination is read inside the operand, that would destroy a value still needed, so other
    // registers are used: "slt(r0*b, c)" computes in r1 and compares from there.
    const Case cases[] = {
        {"r0.x = slt(r1.x, 0.5);", {"r0.x = ( r1.x < 0.5f ) ? 1.0f : 0.0f;"}},
        {"r0 = slt(a*b, c);", {"r0 = a * b;", "r0 = ( r0 < c ) ? 1.0f : 0.0f;"}},
        {"r0 = slt(a*b, c*x);", {"r1 = a * b;", "r2 = c * x;", "r0 = ( r1 < r2 ) ? 1.0f : 0.0f;"}},
        {"r0 = slt(r0*b, c);", {"r1 = r0 * b;", "r0 = ( r1 < c ) ? 1.0f : 0.0f;"}},
    };
    for (const Case& c : cases) {
        auto r = vertex(std::string(c.statement) + "\noPos = r0;");
        ASSERT_FALSE(r->flag(errorSyntax)) << c.statement << ": " << r->t().errorText;
        Lines lines = r->vertex();
        lines.pop_back();
        EXPECT_EQ(lines, c.lines) << c.statement;
    }
    EXPECT_TRUE(vertex("r0 = slt(a);\noPos = r0;")->flag(errorSyntax));
}

TEST(FlowControl, ConditionsAndLoops) {
    // A condition with one statement and no braces still gets a block of its own in the output.
    // while(...) and rep(...) open a block that runs to endwhile or endrep. The loop counter is
    // named by the nesting depth: the rep stands inside the while, so it is b1 and not a0.
    auto r = pixel("col = Tex0;\nif (col.a<0.1) discard;\nwhile (col.z>0.0);\nrep(16);\ncol = col * 0.5;\nendrep;\n"
                   "endwhile;\nif (col.x<0.5) { col.x = 1.0; } else { col.x = 0.0; }\nOut = col;");
    ASSERT_TRUE(r->ok) << r->t().errorText;
    EXPECT_EQ(r->pixel(), (Lines{"r1 = i.t0;", "if (r1.a<0.1f)", "{", "discard;", "}", "[loop] while (r1.z>0.0f)", "{",
                                  "[loop] for (int b1=0;b1<16;b1++)", "{", "r1 = r1 * 0.5f;", "}", "}",
                                  "if (r1.x<0.5f)", "{", "r1.x = 1.0f;", "}", "else", "{", "r1.x = 0.0f;", "}",
                                  "r0 = r1;"}));

    // The jump words and block forms only by the statement's beginning.
    auto words = vertex("breakage = a;\nx2 = modif(a);\noPos = breakage + x2;", "[MACROS]\nmodif(p)\n{\n p;\n};\n");
    ASSERT_TRUE(words->ok) << words->t().errorText;
    EXPECT_EQ(words->vertex(), (Lines{"r0 = a;", "r2 = a;", "r1 = r2;", "o.p0 = r0 + r1;"}));

    struct Refused {
        const char* body;
        const char* errorText;
    };
    // The count must be a number, and loops nest at most four deep, so the fifth rep is refused.
    // errorText names the refused statement.
    const Refused refused[] = {
        {"rep(x);\nendrep;\noPos = a;", "rep(x)"},
        {"rep();\nendrep;\noPos = a;", "rep()"},
        {"rep(2);\nrep(2);\nrep(2);\nrep(2);\nrep(2);\nendrep;\nendrep;\nendrep;\nendrep;\nendrep;\noPos = a;", "rep(2)"},
    };
    for (const Refused& c : refused) {
        auto bad = vertex(c.body);
        EXPECT_TRUE(bad->flag(errorSyntax)) << c.body;
        EXPECT_STREQ(bad->t().errorText, c.errorText) << c.body;
    }
    // Block lines as the conditional lowering writes them ('#' starts a comment in a script).
    Direct d;
    // There is no open condition to close, so "#endif" is an error and writes nothing; the three
    // lines checked below come from "#else" alone.
    shtEmitFlowControl(d.t, "#endif", d.out, 0);
    EXPECT_TRUE(d.r->flag(errorSyntax));
    EXPECT_STREQ(d.t.errorText, "#endif");
    shtEmitFlowControl(d.t, "#else", d.out, 0);
    EXPECT_EQ(linesOf(d.out), (Lines{"}", "else", "{"}));
}

TEST(FlowControl, ScalarAndDestinationForms) {
    // Assigning one number makes s a scalar local named in the output, not a register, and it can
    // be read and written in the same statement.
    auto scalar = vertex("s = 0.5;\ns = s * a.x;\noPos = a * s;");
    ASSERT_TRUE(scalar->ok) << scalar->t().errorText;
    EXPECT_EQ(scalar->vertex(), (Lines{"float s;;", "s = 0.5f;", "s = s * a.x;", "o.p0 = a * s;"}));

    for (const char* good : {"oPos.xy = a.xy;", "oPos.rgb = a.xyz;", "oPos.xyzw = a;"})
        EXPECT_FALSE(vertex(good)->flag(errorModifiers)) << good;
    // The four refusals are a repeated letter, a mixture of the xyzw and rgba sets, a letter of
    // neither set, and more than four letters. A write mask has to name each component once.
    for (const char* bad : {"oPos.xx = a.xy;", "oPos.xr = a.xy;", "oPos.xq = a.xy;", "oPos.xyzwx = a;"})
        EXPECT_TRUE(vertex(bad)->flag(errorModifiers)) << bad;
}

TEST(UserFunctions, HeadsBodiesAndReturns) {
    // The three heads cover a head with a declared type, an inout parameter written as "iofloat3",
    // and a head without a type, which becomes float4. g has no closing value, so it gets no
    // return line and works through its parameter. Registers start again at r0 in each function,
    // with their declarations at the top of the body.
    auto r = translate(std::string(DEFINES) + "[TECHNIQUE]\n[PASS0]\n" + CALC +
                       "float3 g(iofloat3 n)\n{\n n = n * 2;\n};\nh()\n{\n tmp = a;\n tmp;\n};\n"
                       "[POSITION]\noPos = iPos;\n[END]\n");
    ASSERT_TRUE(r->ok) << r->t().errorText;
    EXPECT_EQ(r->vertexFunctions(),
              (Lines{"float calcshadow(float4 pos,float zval)", "{", "float4 r0;", "r0 = pos * zval;", "return r0.x;",
                     "}", "", "float3 g(inout float3 n)", "{", "n = n * 2.0f;", "}", "", "float4 h()", "{",
                     "float4 r0;", "r0 = a;", "return r0;", "}", ""}));

    // The closing value must be a plain operand. A sum has to be assigned to a local first and the
    // local named last, as CALC does.
    auto sum = translate(std::string(DEFINES) + "[TECHNIQUE]\n[PASS0]\n[FUNCTIONS]\nfloat f(float z)\n{\n z+1.0;\n};\n"
                                                "[END]\n");
    EXPECT_TRUE(sum->flag(errorSyntax));
    EXPECT_STREQ(sum->t().errorText, "z+1.0");

    // A loop left open at the end of a function body is an error of its own and does not run on
    // into the pass.
    auto loop = translate(std::string(DEFINES) +
                          "[TECHNIQUE]\n[PASS0]\n[FUNCTIONS]\nfloat f(float z)\n{\n rep(2);\n z = z * 2;\n z;\n};\n[END]\n");
    EXPECT_TRUE(loop->flag(errorLoop));
}

TEST(Macros, ParametersArgumentsAndValues) {
    const char macros[] = "[MACROS]\nadd(p, q)\n{\n k = p + q;\n k;\n};\n";
    // Each argument is bound to a register before the macro's body is expanded: a in r0, the
    // product in r1, and the macro's local k in r2.
    auto r = vertex("oPos = add(a, b*c);", macros);
    ASSERT_TRUE(r->ok) << r->t().errorText;
    EXPECT_EQ(r->vertex(), (Lines{"r0 = a;", "r1 = b * c;", "r2 = r0 + r1;", "o.p0 = r2;"}));

    // The number of arguments must match the macro's parameters. unknownName then holds the
    // macro's name and not that of a parameter, unlike a call of a user function.
    auto count = vertex("oPos = add(a);", macros);
    EXPECT_TRUE(count->flag(errorParameters));
    EXPECT_STREQ(count->t().unknownName, "add");
    EXPECT_STREQ(count->t().parameterErrorText, "oPos=add(a)");
}

TEST(EmbeddedEffects, PositionBodiesTranslateWithoutFlags) {
    // A whole body as an effect would write it. Outputs can be read back, so the divisions by
    // oPos.w must come before "oPos.w = 1.0;", and the order of the lines has to be kept.
    auto points = translate(
        "[VERTEXFORMAT]\nXYZ DIFFUSE TEX0\n[DEFINES]\nMATRIX MODEL;\nMATRIX WORLDVIEW;\nVECTOR PSIZE;\nTEXTURE Tex;\n"
        "[TECHNIQUE]\n[PASS0]\n[POSITION]\noPos = iPos *4 MODEL;\ntmp = iPos *4 WORLDVIEW;\n"
        "oPos.x = oPos.x / oPos.w;\noPos.y = oPos.y / oPos.w;\nd.x = PSIZE.x*(iTexture0.x-0.5)/tmp.z;\n"
        "d.y = PSIZE.y*(iTexture0.y-0.5)/tmp.z;\noPos.z = oPos.z / oPos.w;\noPos.w = 1.0;\noPos.xy += d.xy;\n[END]\n");
    EXPECT_TRUE(points->ok);
    for (uint8_t flag : points->t().errorFlags)
        EXPECT_EQ(flag, 0);
    // A chain of '*' and '/' is worked out from its right end: the group goes to r3.x, its
    // quotient to r2.x, and the product to r1.x. With 8*(0.75-0.5)/2 that gives 0.25, 0.125 and 1.
    // The closing "+=" is written out as an addition that names the output twice.
    EXPECT_EQ(points->vertex(),
              (Lines{"o.p0 = mul(i.v0,MODEL);", "r0 = mul(i.v0,WORLDVIEW);", "o.p0.x = o.p0.x / o.p0.w;",
                     "o.p0.y = o.p0.y / o.p0.w;", "r3.x = i.v7.x - 0.5f;", "r2.x = r3.x / r0.z;",
                     "r1.x = PSIZE.x * r2.x;", "r3.x = i.v7.y - 0.5f;", "r2.y = r3.x / r0.z;", "r1.y = PSIZE.y * r2.y;",
                     "o.p0.z = o.p0.z / o.p0.w;", "o.p0.w = 1.0f;", "o.p0.xy = o.p0.xy + r1.xy;"}));

    auto envmap = translate(
        "[VERTEXFORMAT]\nXYZ NORMAL TEX0\n[DEFINES]\nTEXTURE Tex;\nTEXTURE Env;\nMATRIX WORLD;\nMATRIX VIEWPROJ;\n"
        "MATRIX MATLIGHT;\nVECTOR CAMERA;\nVECTOR VECLIGHT;\nVECTOR FactorMap;\nCONST zero;\n[TECHNIQUE]\n[PASS0]\n"
        "[POSITION]\ntPos = iPos *4 WORLD;\nN = iNorm *3 WORLD;\nN = -N;\ntmp = N *3 MATLIGHT;\n"
        "u.x = 0.5 + tmp.x * 0.5;\nu.y = 0.5 + FactorMap.y * tmp.y * 0.5;\nu.zw = zero.xx;\ntmp.x = (N|VECLIGHT);\n"
        "oPos = tPos *4 VIEWPROJ;\n[MAPPING0]\noTexture0 = u;\n[END]\n");
    EXPECT_TRUE(envmap->ok);
    for (uint8_t flag : envmap->t().errorFlags)
        EXPECT_EQ(flag, 0);
    // N and tmp are rewritten in place, each *3 clearing w again. u is built component by
    // component in r3, with r4 and r5 for the products, so the earlier components must survive the
    // later lines. The mapping section's assignment ends up in the same body as the last line.
    EXPECT_EQ(envmap->vertex(),
              (Lines{"r0 = mul(i.v0,WORLD);", "r1 = float4( i.v3.xyz , 0.0f);", "r1 = mul(r1,WORLD);", "r1.w = 0.0f;",
                     "r1 = -r1;", "r2 = float4( r1.xyz , 0.0f);", "r2 = mul(r2,MATLIGHT);", "r2.w = 0.0f;",
                     "r3.x = 0.5f;", "r4.x = r2.x * 0.5f;", "r3.x = r3.x + r4.x;", "r3.y = 0.5f;",
                     "r5.x = r2.y * 0.5f;", "r4.x = FactorMap.y * r5.x;", "r3.y = r3.y + r4.x;", "r3.zw = zero.xx;",
                     "r2.x = dot(r1.xyz,VECLIGHT.xyz);", "o.p0 = mul(r0,VIEWPROJ);", "o.t0 = r3;"}));
}

} // namespace

namespace {

TEST(StatementLimits, RegistersOperandsAndRecursion) {
    // 32 locals hold every temporary: the 33rd name finds none.
    std::string body;
    for (int32_t i = 0; i < 33; ++i)
        body += "t" + std::to_string(i) + " = a;\n";
    auto full = vertex(body + "oPos = t0;");
    EXPECT_TRUE(full->flag(errorSyntax));
    // When no register is left the search yields no valid index; it must not be printed into the
    // shader as "r-1".
    for (const std::string& line : full->vertex())
        EXPECT_EQ(line.find("r-1"), std::string::npos) << line;

    // An operand over 63 characters.
    auto longName = vertex("oPos = a." + std::string(70, 'x') + ";");
    // The text is refused as a whole instead of being cut to the limit, which could turn it into
    // another valid name.
    EXPECT_TRUE(longName->flag(errorSyntax));

    // A macro that expands itself.
    auto recursive = vertex("oPos = m(a);", "[MACROS]\nm(p)\n{\n q = m(p);\n q;\n};\n");
    // The expansion must stop with an error; without a limit on the depth the translator would
    // call itself until the stack ran out.
    EXPECT_TRUE(recursive->flag(errorSyntax));
}

} // namespace

namespace {

// A pass binding Tex to pixel stage 0, Bump to stage 1 and Height to vertex stage 0.
std::unique_ptr<Translation> sampling(const std::string& body, const std::string& states = "", int32_t fsr0 = 0,
                                      const std::string& functions = "") {
    // states continues the [RENDER_STATE] section, so it holds just state lines, while functions
    // has to bring its own section heading. Both must end with a newline.
    return translate(std::string(DEFINES) + "PSVECTOR uv;\nPSVECTOR k;\nTEXTURE Tex;\nTEXTURE Bump;\nTEXTUREVS Height;\n" +
                         "[TECHNIQUE]\n[PASS0]\n[RENDER_STATE]\nTexture[0] Tex\nTexture[1] Bump\n" +
                         "TextureVS[0] Height\n" + states + functions + "[SHADER]\n" + body + "\n[END]\n",
                     fsr0);
}

// The same pass with the body in "[POSITION]", its r2 written out.
std::unique_ptr<Translation> vertexSampling(const std::string& body) {
    return translate(std::string(DEFINES) + "TEXTURE Tex;\nTEXTUREVS Height;\n[TECHNIQUE]\n[PASS0]\n" +
                     "[RENDER_STATE]\nTexture[0] Tex\nTextureVS[0] Height\n[POSITION]\n" + body + "\noPos = r2;\n[END]\n");
}

TEST(Sampling, PixelVertexAndExpansionForms) {
    struct Case {
        const char* body;
        const char* states;
        Lines lines;
    };
    // An ordinary read uses Sample. With point mip filtering on that stage, or inside a loop, it
    // becomes SampleLevel with level 0, as Sample needs screen derivatives, which HLSL restricts
    // in loops. The "half" forms stretch 0..1 to -1..1, so 0.75 becomes 0.5: samplehalf does it
    // for xyz, samplesecondaryhalf for all four, and letters after the name limit it to those.
    // With five letters the read stays and the stretching is left out.
    const Case cases[] = {
        {"r2 = sample(0,uv);", "", {"r2 = Tex.Sample(smp, uv.xy);"}},
        {"r2 = sample(0,uv.zw);", "", {"r2 = Tex.Sample(smp, uv.zw);"}},
        {"r2 = sample(0,uv);", "Mip[0] Point\n", {"r2 = Tex.SampleLevel(smp, uv.xy,0);"}},
        {"r2 = sample(1,uv);", "Mip[0] Point\n", {"r2 = Bump.Sample(smp, uv.xy);"}},
        {"rep(2);\nr2 = sample(0,uv);\nendrep;", "",
         {"[loop] for (int a0=0;a0<2;a0++)", "{", "r2 = Tex.SampleLevel(smp, uv.xy,0);", "}"}},
        {"r2 = sampleLOD(1,uv);", "", {"r2 = Bump.SampleLevel(smp, uv.xy,0);"}},
        {"r2 = samplesecondary(1,uv);", "", {"r2 = Bump.Sample(smp, uv.xy);"}},
        {"r2 = samplehalf(1,uv);", "",
         {"r2 = Bump.Sample(smp, uv.xy);", "r2.xyz = 2.0f * r2.xyz - float3(1.0f,1.0f,1.0f);"}},
        {"r2 = samplesecondaryhalf(1,uv);", "",
         {"r2 = Bump.Sample(smp, uv.xy);", "r2 = 2.0f * r2 - float4(1.0f,1.0f,1.0f,1.0f);"}},
        {"r2 = samplehalf16(0,uv);", "",
         {"r2 = Tex.Sample(smp, uv.xy);", "r2.x = 2.0f * r2.x - 1.0f;",
          "r2.y = 2.0f*(255.0f * r2.z + r2.y)/255.0f - 1.0f;", "r2.zw = float2(0.0f,0.0f);"}},
        {"r2 = samplehalf.xy(1,uv);", "",
         {"r2 = Bump.Sample(smp, uv.xy);", "r2.xy = 2.0f * r2.xy - float2(1.0f,1.0f);"}},
        {"r2 = samplehalf.rg(1,uv);", "",
         {"r2 = Bump.Sample(smp, uv.xy);", "r2.rg = 2.0f * r2.rg - float2(1.0f,1.0f);"}},
        {"r2 = samplehalf.xyzwx(1,uv);", "", {"r2 = Bump.Sample(smp, uv.xy);"}},
        {"r2.xy = sample.xy(0,uv)*k.zw;", "", {"r3 = Tex.Sample(smp, uv.xy);", "r2.xy = r3.xy * k.zw;"}},
        // A complex coordinate goes into a temporary of the destination's width.
        {"r2.xy = sample(0,uv*k);", "", {"r1.xy = uv * k;", "r2.xy = Tex.Sample(smp, r1.xy);"}},
    };
    for (const Case& c : cases) {
        auto r = sampling(c.body, c.states);
        EXPECT_TRUE(r->ok) << c.body << ": " << r->t().errorText;
        EXPECT_EQ(r->pixel(), c.lines) << c.body;
    }

    // Vertex code reads with an explicit level, because a vertex shader has no derivatives, and
    // through the smpvs sampler. The offset forms add half a unit before scaling: 3 with a scale
    // of 0.25 gives 3.5 * 0.25 = 0.875. The clamp form then limits each coordinate, so 4 gives
    // 1.125 and is held at 1.
    const Case vertexCases[] = {
        {"r2 = sampleVShalf(0,a);", "",
         {"r2 = Height.SampleLevel(smpvs, a.xy,0);", "r2 = 2.0f * r2 - float4(1.0f,1.0f,1.0f,1.0f);"}},
        {"r2 = samplesecondaryVS(0,a);", "", {"r2 = Height.SampleLevel(smpvs, a.xy,0);"}},
        {"r2 = sampleVShalf.x(0,a);", "", {"r2 = Height.SampleLevel(smpvs, a.xy,0);", "r2.x = 2.0f * r2.x - 1.0f;"}},
        {"r2 = sampleVSOffset(0,a.xy,b.zw);", "",
         {"r0.xy = (a.xy+float2(0.5f,0.5f)) * b.zw;", "r2 = Height.SampleLevel(smpvs, r0.xy,0);"}},
        {"r2 = sampleVSOffsetClamp(0,a.xy,b.zw);", "",
         {"r0.xy = (a.xy+float2(0.5f,0.5f)) * b.zw;", "r0.x = clamp(r0.x, 0.0f, 1.0f);",
          "r0.y = clamp(r0.y, 0.0f, 1.0f);", "r2 = Height.SampleLevel(smpvs, r0.xy,0);"}},
    };
    for (const Case& c : vertexCases) {
        auto r = vertexSampling(c.body);
        EXPECT_TRUE(r->ok) << c.body << ": " << r->t().errorText;
        Lines lines = r->vertex();
        // pop_back on an empty list is undefined, so a translation that wrote nothing is compared
        // as it is and fails with a readable message.
        if (!lines.empty())
            lines.pop_back(); // "o.p0 = r2;"
        EXPECT_EQ(lines, c.lines) << c.body;
    }
}

TEST(Sampling, Errors) {
    struct Case {
        const char* body;
        ShaderError flag;
        Lines lines;
    };
    // The first three are flagged but still write a read, and a stage that is too large or not a
    // number falls back to the texture of stage 0. The others write nothing: a missing comma, a
    // stage in range with no texture bound, or a wrong set of arguments leaves no call that could
    // be written.
    const Case cases[] = {
        {"r2 = sample(0,uv.xyz);", errorModifiers, {"r2 = Tex.Sample(smp, uv.xyz);"}},
        {"r2 = sample(16,uv);", errorSyntax, {"r2 = Tex.Sample(smp, uv.xy);"}},
        {"r2 = sample(x,uv);", errorSyntax, {"r2 = Tex.Sample(smp, uv.xy);"}},
        {"r2 = sample(0 uv);", errorSyntax, {}},
        {"r2 = sample(2,uv);", errorSyntax, {}},   // no texture bound to stage 2
        {"r2 = sampleVS(1,uv);", errorSyntax, {}}, // nor to vertex stage 1
        {"r2 = sampleVSOffset(0,uv,k.zw);", errorParameters, {}},
        {"r2 = sampleVSOffset(0,uv.xy);", errorSyntax, {}},
    };
    for (const Case& c : cases) {
        auto r = sampling(c.body);
        EXPECT_FALSE(r->ok) << c.body;
        EXPECT_TRUE(r->flag(c.flag)) << c.body;
        EXPECT_EQ(r->pixel(), c.lines) << c.body;
    }
    // Each program reads only its own textures: a vertex texture from pixel code, a pixel texture from
    // vertex code.
    for (const char* body : {"r2=sampleVS(0,uv);", "r2=sampleVSOffsetClamp(0,uv.xy,k.zw);"}) {
        auto r = sampling(body);
        EXPECT_TRUE(r->flag(errorSyntax)) << body;
        // The error text has no blanks and no semicolon, so the bodies in this loop are written
        // without blanks and the semicolon is added back for the comparison.
        EXPECT_EQ(r->t().errorText + std::string(";"), body);
    }
    for (const char* body : {"r2 = sample(0,a);", "r2 = sampleLOD(0,a);"}) {
        auto r = vertexSampling(body);
        EXPECT_TRUE(r->flag(errorSyntax)) << body;
        EXPECT_TRUE(r->vertex().size() <= 1) << body; // "o.p0 = r2;" only
    }

    auto offset = sampling("r2 = sampleVSOffset(0,uv,k.zw);");
    EXPECT_TRUE(offset->flag(errorSyntax));
    EXPECT_STREQ(offset->t().parameterErrorText, "r2=sampleVSOffset(0,uv,k.zw)");
}

TEST(Sampling, SharpenedReadsInTheMainBodyOnly) {
    const std::string function = "[PSFUNCTIONS]\nfloat4 look(float2 m)\n{\nc = sample(0,m);\nc;\n};\n";
    // The function reads stage 0 as well, but through its parameter m, which the main body fills
    // from t.
    auto r = sampling("r2 = sample(0,uv);\nif (uv.x > 0.5)\n{\nr3 = sample(0,uv);\n}\nr3 = sample(0,uv);\n"
                      "r2 = sample(1,uv);\nt = uv;\nOut = look(t) + r2 + r3;",
                      "", 1, function);
    ASSERT_TRUE(r->ok) << r->t().errorText;
    // Taken from the translator's own literals, so the test follows the current setting instead of
    // repeating its number.
    const std::string sharpness = r->t().literals.sharpness;
    const Lines lines = r->pixel();
    ASSERT_GE(lines.size(), 7u);
    // A sharpened read works on whole pixels: the coordinate times SIZEDEST0 is converted to
    // integers, so 0.5 with a size of 1920 gives 960. The first read declares gxy and later ones,
    // in the inner block too, assign it; declaring it again in the block would hide the outer one.
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 7),
              (Lines{"AU2 gxy = AU2(uv * SIZEDEST0.xy);", "r2 = FsrRcasF0(float2(gxy)," + sharpness + ");",
                     "if (uv.x>0.5f)", "{", "gxy = AU2(uv * SIZEDEST0.xy);",
                     "r3 = FsrRcasF0(float2(gxy)," + sharpness + ");", "}"}));
    EXPECT_EQ(lines[7], "gxy = AU2(uv * SIZEDEST0.xy);");
    // Stage 1 has no upscaled source, so its read keeps the ordinary form.
    EXPECT_EQ(lines[9], "r2 = Bump.Sample(smp, uv.xy);");
    const Lines functionLines = linesOf(r->t().pixelFunctionLines[0]);
    EXPECT_NE(std::find(functionLines.begin(), functionLines.end(), "r0 = Tex.Sample(smp, m.xy);"),
              functionLines.end());
}

// The tiled pass: stage 0 read through TiledSample0.
std::unique_ptr<Translation> tiled(const std::string& body, bool tiledMode = true) {
    // The TILED line belongs to the technique and must come before the pass.
    return translate(std::string(DEFINES) + "PSVECTOR uv;\nPSVECTOR k;\nTEXTURE Tex;\n[TECHNIQUE]\n" +
                     (tiledMode ? "TILED\n" : "") + "[PASS0]\n[RENDER_STATE]\nTexture[0] Tex\n[SHADER]\n" + body +
                     "\n[END]\n");
}

TEST(BumpSampling, TiledMainBodyOnly) {
    // This call takes no translator, so it resets state shared between translations and has to
    // come before tiled() for the 0.2f expected below.
    shtResetLiterals(); // the default normal z, "0.2"
    auto bumpy = tiled("r2 = samplebumpy(0,uv,k);");
    ASSERT_TRUE(bumpy->ok) << bumpy->t().errorText;
    // Three heights are formed as weighted sums of red, green and blue: from the colour k itself,
    // from one step to the side and from one step along y. Their differences and the fixed z make
    // the normal. Heights 0.5, 0.7 and 0.4 give (0.2, -0.1, 0.2), whose length is 0.3, so the
    // result is about (0.67, -0.33, 0.67).
    EXPECT_EQ(bumpy->pixel(),
              (Lines{"r2.x = 0.3f * k.r + 0.6f * k.g + 0.1f * k.b;", "r1.xy = uv.xy + float2(SIZEDESTZ.z,0.0);",
                     "r1 = TiledSample0(r1.xy);", "r2.y = 0.3f * r1.r + 0.6f * r1.g + 0.1f * r1.b;",
                     "r1.xy = uv.xy + float2(0.0,SIZEDESTZ.w);", "r1 = TiledSample0(r1.xy);",
                     "r2.z = 0.3f * r1.r + 0.6f * r1.g + 0.1f * r1.b;", "r1.xy = r2.yz - r2.xx;", "r1.z = 0.2f;",
                     "r2.xyz = normalize( r1.xyz );"}));

    // Stage 1, no TILED, a user-function body: nothing is written.
    for (const char* body : {"r2 = samplebumpy(1,uv,k);", "r2 = samplebump(uv);"}) {
        // The body decides the mode: samplebumpy runs tiled and is refused for its stage 1, while
        // samplebump runs without TILED.
        auto r = tiled(body, std::string(body).find("bumpy") != std::string::npos);
        EXPECT_TRUE(r->pixel().empty()) << body;
    }
    auto inFunction = translate(std::string(DEFINES) + "PSVECTOR uv;\nTEXTURE Tex;\n[TECHNIQUE]\nTILED\n[PASS0]\n"
                                "[RENDER_STATE]\nTexture[0] Tex\n[PSFUNCTIONS]\nfloat4 f(float2 m)\n{\n"
                                "c = samplebumpy(0,m,m);\nc;\n};\n[SHADER]\nt = uv;\nOut = f(t);\n[END]\n");
    // 0.3f is the first weight of the height sum, so its absence from the function's lines shows
    // that no normal was computed there.
    for (const std::string& line : linesOf(inFunction->t().pixelFunctionLines[0]))
        EXPECT_EQ(line.find("0.3f"), std::string::npos) << line;

    // The coordinate must be a plain operand; it is read many times, and a product is refused
    // instead of being moved to a temporary.
    auto syntax = tiled("r2 = samplebump(uv*k);");
    EXPECT_TRUE(syntax->flag(errorSyntax));
    EXPECT_TRUE(syntax->pixel().empty());
}

TEST(BumpSampling, CornerLocalsDeclaredOncePerBlock) {
    shtResetLiterals();
    auto r = tiled("r2 = samplebump(uv);\nr3 = samplebump(uv);\nif (uv.x > 0.5)\n{\nr3 = samplebump(uv);\n}\n"
                   "r3 = samplebump(uv);\nOut = r2 + r3;");
    ASSERT_TRUE(r->ok) << r->t().errorText;
    const Lines lines = r->pixel();
    // Four statements use the corner normals, one of them in an inner block that can see the outer
    // declaration, so one declaration serves them all.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "float3 a00,a10,a11,a01;"), 1);
    EXPECT_EQ(lines[0], "float3 a00,a10,a11,a01;");
    // Snaps the coordinate to the corner of its texel. With 4 in SIZEDESTZ.xy and 0.25 in
    // SIZEDESTZ.zw, 0.6 becomes 2.4, then 2, then 0.5.
    EXPECT_EQ(lines[1], "r4.xy = floor(uv.xy * SIZEDESTZ.xy) * SIZEDESTZ.zw;");
    // The fourth block ends with the heights' z and the corner's normal; then the blend, and the next
    // statement declares nothing.
    ASSERT_GE(lines.size(), 58u);
    const Lines tail(lines.begin() + 47, lines.begin() + 58);
    // r5.xy is the position inside the texel: a scaled coordinate of 3.25 leaves 0.25. It blends
    // the corners first along x, a00 with a10 and a01 with a11, and then the two results along y.
    // The blend is normalised again, as a mixture of unit vectors is shorter than one.
    EXPECT_EQ(tail, (Lines{"r5.xy = r1.yz - r1.xx;", "r5.z = 0.2f;", "a11.xyz = normalize( r5.xyz );",
                           "r4.xy = floor(uv.xy * SIZEDESTZ.xy );", "r5.xy = uv.xy * SIZEDESTZ.xy - r4.xy;",
                           "r1.xyz = a00.xyz + r5.x*(a10.xyz - a00.xyz);",
                           "r4.xyz = a01.xyz + r5.x*(a11.xyz - a01.xyz);",
                           "r2.xyz = r1.xyz + r5.y*(r4.xyz - r1.xyz);", "r2.xyz *= float3(-1.0f,-1.0f,0.2f);",
                           "r2.xyz = normalize( r2.xyz );", "r4.xy = floor(uv.xy * SIZEDESTZ.xy) * SIZEDESTZ.zw;"}));
}

} // namespace

namespace {

// Each statement's vertex lines.
struct LineCase {
    // Declared in a reopened unnamed namespace. All such blocks of one source file are the same
    // namespace, so the tests further down use this type and expectLines too.
    const char* body;
    Lines lines;
};

// Unlike the tests above, no output statement is added, so the lines are compared whole. The cases
// name r1 as destination, which leaves r0 and then r2 as the first free temporaries; that explains
// the register numbers in the tables. The count is passed separately because the array arrives as
// a pointer.
void expectLines(const LineCase* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        auto r = vertex(cases[i].body);
        EXPECT_TRUE(r->ok) << cases[i].body << ": " << r->t().errorText;
        EXPECT_EQ(r->vertex(), cases[i].lines) << cases[i].body;
    }
}

TEST(Arithmetic, HlslForms) {
    // dot uses three components and dot4 all four, and the single result is spread over a whole
    // destination. dotbx2 subtracts a half from both vectors and multiplies by 4 at the end, which
    // equals doubling each: for (1, 0.5, 0.5) with itself, 0.25 * 4 = 1. scale and load set w to
    // 1. reciprocal takes the component that the destination names, here b.w.
    const LineCase cases[] = {
        {"r1.w = reciprocal( b );", {"r1.w = 1.0f / b.w;"}},
        {"r1 = mul_x2(a,b);", {"r1 = 2.0 * a * b;"}},
        {"r1 = mul_x4(a,b);", {"r1 = 4.0 * a * b;"}},
        {"r1 = mul_sat(a,b);", {"r1 = clamp( a * b , 0.0f, 1.0f);"}},
        // Each complex argument in a widened temporary of its own.
        {"r1.xy = mul(a+b,c*v);", {"r0.xy = a + b;", "r2.xy = c * v;", "r1.xy = r0.xy * r2.xy;"}},
        {"r1 = dot_sat(a,b);", {"r1.x = saturate( dot( a.xyz , b.xyz ) );", "r1 = r1.xxxx;"}},
        {"r1 = dotbx2(a,b);",
         {"r0.xyz = a.xyz - float3( 0.5f, 0.5f, 0.5f);", "r2.xyz = b.xyz - float3( 0.5f, 0.5f, 0.5f);",
          "r1.x = dot( r0.xyz , r2.xyz );", "r1 = 4.0f * r1.xxxx;"}},
        {"r1.w = dot(a,b.xy);", {"r1.w = dot( a.xyz , b.xy );"}},
        {"r1 = dot(a,b);", {"r1.x = dot( a.xyz , b.xyz );", "r1 = r1.xxxx;"}},
        {"r1 = dot4(a,b);", {"r1.x = dot( a , b );", "r1 = r1.xxxx;"}},
        {"r1 = scale(a,b.x);", {"r1.xyz = a.xyz * b.x;", "r1.w = 1.0f;"}},
        {"r1 = load(a);", {"r1.xyz = a.xyz;", "r1.w = 1.0f;"}},
        {"r1 = frc(a);", {"r1 = a;"}},
        // The result is the written destination W; the frame moves it.
        {"r1 = fractionnal(a.xy);", {"r1.xy = frac( a.xy );"}},
        {"r1 = cmp(a,b,c);", {"r1 = ( a >= 0.0f ) ? b : c;"}},
        {"r1 = refract(a,b,c.x);", {"r1 = refract( a , b , c.x);"}},
        {"r1 = lerp_sat(a,b,c);", {"r1 = saturate( lerp( a , b , c) );"}},
        {"r1 = mix(a,b,c);", {"r1 = lerp( a , b , c);"}},
        {"r1 = smoothstep(a,b,c);", {"r1 = smoothstep( a , b , c );"}},
        {"r1 = coord(a);", {"r1 = a;"}},
        {"r1 = lit(a);", {"r1 = a;"}},
        {"r1.xy = bx2(a.zw);", {"r1.xy = 2.0f * (a.zw - float2(0.5f,0.5f));"}},
        {"r1 = bx2(a+b);", {"r0 = a + b;", "r1 = 2.0f * (r0 - float4(0.5f,0.5f,0.5f,0.5f));"}},
    };
    expectLines(cases, std::size(cases));

    // A complex first argument in a temporary of its own; a swizzled destination read from a temporary
    // that holds the whole value.
    const LineCase taken[] = {
        {"r1 = scale(a+b,c.x);", {"r0 = a + b;", "r1.xyz = r0.xyz * c.x;", "r1.w = 1.0f;"}},
        {"r1.xy = scale(a,c.x);", {"r0.xyz = a.xyz * c.x;", "r0.w = 1.0f;", "r1.xy = r0.xy;"}},
        {"r1.zw = load(a);", {"r0.xyz = a.xyz;", "r0.w = 1.0f;", "r1.zw = r0.zw;"}},
    };
    expectLines(taken, std::size(taken));

    // A width error leaves the line in place, whereas a missing argument below removes the
    // statement altogether.
    auto narrow = vertex("r1.x = bx2(a);");
    EXPECT_TRUE(narrow->flag(errorModifiers));
    EXPECT_EQ(narrow->vertex(), (Lines{"r1.x = 2.0f * (a - 0.5f);"}));
    for (const char* body : {"r1 = mul(a);", "r1 = mix(a,b);"}) {
        auto r = vertex(body);
        EXPECT_TRUE(r->flag(errorSyntax)) << body;
        EXPECT_TRUE(r->vertex().empty()) << body;
    }
}

} // namespace

namespace {

TEST(Elementwise, HlslForms) {
    // mirror folds a value back and forth between 0 and 1: 1.25 becomes frac(0.625) * 2 = 1.25 and
    // then 1 - 0.25 = 0.75. tangent computes two cross products and keeps the longer, because the
    // first has no length when a and b are parallel. iter reads a loop counter by its depth, a0 or
    // b1, the names that rep gives them.
    const LineCase cases[] = {
        {"r1 = log2(a);", {"r1 = log2( a );"}},
        {"r1 = log(a);", {"r1 = log( a );"}},
        {"r1 = exp2(a);", {"r1 = exp2( a );"}},
        {"r1 = exp(a);", {"r1 = exp( a );"}},
        {"r1 = floor(a);", {"r1 = floor( a );"}},
        {"r1 = rsqrt(a);", {"r1 = rsqrt( a );"}},
        // The temporary of D's width takes a complex argument; W completes D by the argument's width.
        {"r1.x = abs(a.y-b.z);", {"r0.x = a.y - b.z;", "r1.x = abs( r0.x );"}},
        {"r1 = sqrt(a.xy);", {"r1.xy = sqrt( a.xy );"}},
        {"r1.x = sqrt(a.x);", {"r1.x = sqrt( a.x );"}},
        {"r1.x = rsq(a.x);", {"r2.x = 1.0f / sqrt( a.x );", "r1.x = r2.x;"}},
        {"r1.xyz = mirror(a.xyz);",
         {"r1.xyz = frac( a.xyz * 0.5f ) * 2.0f;", "r1.xyz = float3(1.0f,1.0f,1.0f) - abs( r1.xyz - float3(1.0f,1.0f,1.0f) );"}},
        {"r1.x = mirror(0.5);", {"r1.x = frac( 0.5f * 0.5f ) * 2.0f;", "r1.x = 1.0f - abs( r1.x - 1.0f );"}},
        {"r1 = mod(a,b);", {"r1 = fmod( a , b );"}},
        {"r1 = reflect(a+b,c+v);", {"r0 = a + b;", "r2 = c + v;", "r1 = reflect( r0 , r2 );"}},
        // A second-only complex argument takes its temporary first.
        {"r1 = reflect(a,c+v);", {"r0 = c + v;", "r1 = reflect( a , r0 );"}},
        {"r1 = tangent(a,b);",
         {"r1.xyz = cross( -a.xyz, b.xyz );", "r0.xyz = cross( float3(0.0f,a.z,a.y), b.xyz );",
          "if ( length(r1.xyz) < length(r0.xyz) ) r1.xyz=r0.xyz;", "r1.w = 0.0f;"}},
        {"r1 = iter(0);", {"r1.x = (float) a0;", "r1 = r1.x;"}},
        {"r1.y = iter(1);", {"r1.y = (float) b1;"}},
    };
    expectLines(cases, std::size(cases));

    auto narrow = vertex("r1.x = abs(a);");
    EXPECT_TRUE(narrow->flag(errorModifiers));
    EXPECT_EQ(narrow->vertex(), (Lines{"r1.x = abs( a );"}));
    // Counters exist for depths 0 to 3, in line with the limit of four nested loops, so 4 names
    // none.
    auto deep = vertex("r1.x = iter(4);");
    EXPECT_TRUE(deep->flag(errorSyntax));
    EXPECT_TRUE(deep->vertex().empty());
    auto missing = vertex("r1 = mod(a);");
    EXPECT_TRUE(missing->flag(errorSyntax));
    EXPECT_TRUE(missing->vertex().empty());
}

TEST(Trigonometry, HlslForms) {
    // A complex angle is added up in r0.x, with its product in r2.x, before the function is
    // called. The width of the temporary is that of the destination, here one component.
    const LineCase cases[] = {
        {"r1.y = sin(a.x+b.x*c.z);", {"r0.x = a.x;", "r2.x = b.x * c.z;", "r0.x = r0.x + r2.x;", "r1.y = sin( r0.x );"}},
        {"r1 = sin(a.xyz);", {"r1.xyz = sin( a.xyz );"}},
        {"r1 = asin(a);", {"r1 = asin( a );"}},
        {"r1 = cos(a);", {"r1 = cos( a );"}},
        {"r1 = acos(a);", {"r1 = acos( a );"}},
        {"r1 = tan(a);", {"r1 = tan( a );"}},
        {"r1 = atan(a.xy);", {"r1 = atan( a.xy );"}},
        {"r1 = atan2(a,b);", {"r1 = atan2( a, b );"}},
    };
    expectLines(cases, std::size(cases));
    auto missing = vertex("r1 = atan2(a);");
    EXPECT_TRUE(missing->flag(errorSyntax));
}

} // namespace

namespace {

TEST(Lighting, UnpackingLengthsAndFalloff) {
    // b.x is the outer distance, b.y the inner one and b.z the slope between them; the distance is
    // in r1.w. With b = (10, 5, 0.2) a distance of 4 gives 1, 12 gives 0, and 7 gives (10 - 7) *
    // 0.2 = 0.6. The curve has no jump at the inner distance if b.z is 1 / (b.x - b.y).
    const Lines cascade = {"if (r1.w < b.y)", "{", "r1.z = 1.0f;", "}", "else", "{", "if (r1.w > b.x)", "{",
                           "r1.z = 0.0f;", "}", "else", "{", "r1.z = ( b.x - r1.w ) * b.z;", "}", "}"};
    // The Norm form puts the length of r1.xyz into r1.w and then runs the same cascade, so the two
    // expectations share their lines.
    Lines measured = {"r1.w = length( r1.xyz );"};
    measured.insert(measured.end(), cascade.begin(), cascade.end());
    // HalfScaleNorm leaves out the doubling, because normalising removes any common factor. The
    // Complete forms have no branch for distances up to b.y, where c.x keeps its value.
    // normecarree is the squared length and needs no root, and inv is one over the length, not
    // over each component.
    const LineCase cases[] = {
        {"r1 = HalfScale(a);", {"r1.xyz = a.xyz * 2.0f - float3(1.0f,1.0f,1.0f);", "r1.w = 0.0f;"}},
        {"r1 = HalfScaleNorm(a);",
         {"r1.xyz = a.xyz - float3(0.5f,0.5f,0.5f);", "r1.xyz = normalize( r1.xyz );", "r1.w = 0.0f;"}},
        {"r1 = FallOffRange(b);", cascade},
        {"r1 = FallOffRangeNorm(b);", measured},
        {"r1 = FallOffRangeValue(a.w,b);",
         {"if (a.w < b.y)", "{", "r1.z = 1.0f;", "}", "else", "{", "if (a.w > b.x)", "{", "r1.z = 0.0f;", "}",
          "else", "{", "r1.z = ( b.x - a.w ) * b.z;", "}", "}"}},
        // The value is scaled in place; the destination is not written.
        {"r1 = CompleteFallOffRangeValue(a.w,b,c.x);",
         {"if (a.w > b.y)", "{", "if (a.w > b.x)", "{", "c.x = 0.0f;", "}", "else", "{",
          "c.x *= ( b.x - a.w ) * b.z;", "}", "}"}},
        {"r1 = CompleteFallOffRange(b,c.x);",
         {"if (r1.w > b.y)", "{", "if (r1.w > b.x)", "{", "c.x = 0.0f;", "}", "else", "{",
          "c.x *= ( b.x - r1.w ) * b.z;", "}", "}"}},
        {"r1 = normalise(a);", {"r1.xyz = normalize( a.xyz );", "r1.w = 0.0f;"}},
        {"r1.x = norme( a.xyz );", {"r1.x = length( a.xyz );"}},
        {"r1.x = normecarree(a);", {"r1.x = a.x*a.x + a.y*a.y + a.z*a.z ;"}},
        {"r1.x = inv(a);", {"r1.x = 1.0f / length(a.xyz);"}},
    };
    expectLines(cases, std::size(cases));

    // The Complete forms write into their last argument, so it must name one component: "c.x" is
    // accepted, "c" is not. These refusals set both flags and write nothing.
    for (const char* body : {"r1 = HalfScaleNorm();", "r1 = FallOffRange();", "r1 = FallOffRangeValue(a.w);",
                             "r1 = CompleteFallOffRange(b,c);", "r1 = CompleteFallOffRangeValue(a.w,b,c);"}) {
        auto r = vertex(body);
        EXPECT_TRUE(r->flag(errorParameters)) << body;
        EXPECT_TRUE(r->flag(errorSyntax)) << body;
        EXPECT_TRUE(r->vertex().empty()) << body;
    }
}

} // namespace

namespace {

TEST(Ranges, HlslForms) {
    // pow is written one component at a time, pairing letters by position: r1.zw from a.xy gives z
    // from x and w from y. With a variable exponent abs() is put round the base, since HLSL's pow
    // gives no number for a negative base. borderize ignores its argument and limits what the
    // destination already holds. A single complex operand of sge is computed in the destination;
    // two take r0 and r2.
    const LineCase cases[] = {
        {"r1.x = max( r1.x , b.x );", {"r1.x = max( r1.x , b.x );"}},
        {"r1 = max(a,b);", {"r1 = max( a , b );"}},
        {"r1 = max(a.xyz,b);", {"r1.xyz = max( a.xyz , b );"}},
        {"r1 = max(a*b,c+v);", {"r0 = a * b;", "r2 = c + v;", "r1 = max( r0 , r2 );"}},
        {"r1 = min(a,b);", {"r1 = min( a , b );"}},
        {"r1 = clamp(a*b,0.0,1.0);", {"r0 = a * b;", "r1 = clamp( r0 , 0.0f , 1.0f );"}},
        {"r1 = clamp(a,0.0,1-b);", {"r1 = clamp( a , 0.0f , 1-b );"}},
        {"r1 = borderize(anything);", {"r1 = clamp( r1 , 0.0001f, 0.9999f );"}},
        {"r1.xy = saturate(a.xy);", {"r1.xy = saturate( a.xy );"}},
        {"r1 = sat(a);", {"r1 = saturate( a );"}},
        {"r1.xyz = pow(a.xyz , 177.0);",
         {"r1.x = pow( a.x , 177.0f );", "r1.y = pow( a.y , 177.0f );", "r1.z = pow( a.z , 177.0f );"}},
        // The destination's letters take the source letters in the same positions.
        {"r1.zw = pow(a.xy, 2.0);", {"r1.z = pow( a.x , 2.0f );", "r1.w = pow( a.y , 2.0f );"}},
        {"r1.x = pow(a.x,b.x);", {"r1.x = pow( abs(a.x) , b.x );"}},
        {"r1 = equation(a,b);", {"r1 = -dot( a , b );"}},
        {"r1 = plane(a+b,c);", {"r0 = a + b;", "r0 = dot( r0 , c );", "r1 = r0;"}},
        {"r1 = sge(a,b);", {"r1 = ( a >= b ) ? 1.0f : 0.0f;"}},
        // Both complex: each in a temporary of its own.
        {"r1 = sge(a+b,c+v);", {"r0 = a + b;", "r2 = c + v;", "r1 = ( r0 >= r2 ) ? 1.0f : 0.0f;"}},
        {"r1 = sge(a+b,c);", {"r1 = a + b;", "r1 = ( r1 >= c ) ? 1.0f : 0.0f;"}},
    };
    expectLines(cases, std::size(cases));

    // Three letters cannot be paired with two, so no component line is written at all, unlike bx2
    // and abs, which keep their line when the width is wrong.
    auto widths = vertex("r1.xyz = pow(a.xy, 2.0);");
    EXPECT_TRUE(widths->flag(errorModifiers));
    EXPECT_TRUE(widths->vertex().empty());
    for (const char* body : {"r1 = max(a);", "r1 = clamp(a,0.0);", "r1 = sge(a);"}) {
        auto r = vertex(body);
        EXPECT_TRUE(r->flag(errorSyntax)) << body;
        EXPECT_TRUE(r->vertex().empty()) << body;
    }
}

} // namespace
