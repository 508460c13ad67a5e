/*
 * Translates small effect scripts and compares the generated vertex and pixel program lines, pass
 * by pass, with the exact text expected. Helpers wrap the pass text in the sections a script
 * needs, run the translator and keep it alive so that a test can read its line lists, counters and
 * error text. The tests go from vertex main functions through user functions and pixel programs to
 * pixel programs built from render states. The alpha test check is the exception: it calls the
 * line generator directly with a state table it fills itself.
 */
#include "shader/pass_programs.h"

#include "shader/effect_script.h"
#include "shader/render_states.h"
#include "shader/translator_lists.h"
#include "translator_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using shader_test::Lines;
using shader_test::linesOf;
using shader_test::TranslatorPtr;

// Owns the translator for as long as a test reads from it. The accessors take a pass index and
// turn the translator's line lists into a form that can be compared with a literal.
struct Translation {
    TranslatorPtr translator{new ShaderTranslator()};
    // Stays false until the script has been translated, and holds the translator's verdict
    // afterwards.
    bool ok = false;
    ShaderTranslator& t() { return *translator; }
    Lines vertex(int p) { return linesOf(t().vertexMainLines[p]); }
    Lines vertexFunctions(int p) { return linesOf(t().vertexFunctionLines[p]); }
    Lines pixel(int p) { return linesOf(t().pixelMainLines[p]); }
    Lines pixelFunctions(int p) { return linesOf(t().pixelFunctionLines[p]); }
};

// The translator is initialised before it sees the script. The result is returned on failure too,
// so a test can inspect the error text and the lines built up to then.
std::unique_ptr<Translation> translate(const std::string& script) {
    auto r = std::make_unique<Translation>();
    shtInitTranslator(r->t(), -1);
    r->ok = shtTranslateEffectScript(r->t(), script.c_str());
    return r;
}

const char DEFINES[] = "[DEFINES]\nMATRIX WORLD;\nVECTOR a;\nVECTOR b;\nTEXTURE Tex;\n";

// Puts the sections in the order format, definitions, technique, passes, end. The pass text has to
// end with a line break of its own, otherwise "[END]" would run into its last line; an empty
// technique just leaves a blank line.
std::string script(const std::string& passes, const std::string& format = "XYZ NORMAL TEX0",
                   const std::string& technique = "") {
    return "[VERTEXFORMAT]\n" + format + "\n" + DEFINES + "[TECHNIQUE]\n" + technique + "\n" + passes + "[END]\n";
}

const Lines ZERO_T0 = {"o.t0 = float4(0.0f,0.0f,0.0f,0.0f);"};

TEST(VertexMain, FrameDeclarationsAndInitialisations) {
    auto r = translate(script("[PASS0]\n[POSITION]\ntPos = iPos *4 WORLD;\noPos = tPos;\n[MAPPING0]\nu = iTexture0 * a;\n"
                              "oTexture0 = u;\n"));
    ASSERT_TRUE(r->ok) << r->t().errorText;
    // Temporaries get registers in the order they are first assigned: tPos becomes r0 and u
    // becomes r1. Position and texture outputs become o.p0 and o.t0, and only the latter gets a
    // zero line before the body.
    EXPECT_EQ(r->vertex(0), (Lines{"VS_OUTPUT0 RenderPassVS0(VS_INPUT i)", "{", "VS_OUTPUT0 o;", "", "float4 r0;",
                                   "float4 r1;", "o.t0 = float4(0.0f,0.0f,0.0f,0.0f);", "", "",
                                   "r0 = mul(i.v0,WORLD);", "o.p0 = r0;", "r1 = i.v7 * a;", "o.t0 = r1;", "",
                                   "return o;", "}"}));

    // DIFFUSE is initialised first and clamped; SPECULAR alone is not; t1 before t5; no position line
    // without "[POSITION]"; a register only read gets no declaration.
    auto diffuse = translate(script("[PASS0]\n[MAPPING5]\noTexture5 = a;\n[DIFFUSE]\noDiffuse = a;\n"
                                    "[MAPPING1]\noTexture1 = b;\n"));
    ASSERT_TRUE(diffuse->ok) << diffuse->t().errorText;
    // The body follows the same fixed order as the initialisations, not the script: mapping 5 is
    // written first there but its statement comes last. The clamp has to follow the statements,
    // since it works on the final o.v0.
    EXPECT_EQ(diffuse->vertex(0),
              (Lines{"VS_OUTPUT0 RenderPassVS0(VS_INPUT i)", "{", "VS_OUTPUT0 o;", "",
                     "o.v0 = float4(0.0f,0.0f,0.0f,0.0f);", "o.t1 = float4(0.0f,0.0f,0.0f,0.0f);",
                     "o.t5 = float4(0.0f,0.0f,0.0f,0.0f);", "", "", "o.v0 = a;", "o.t1 = b;", "o.t5 = a;", "",
                     "o.v0 = clamp( o.v0, 0.0f, 1.0f);", "return o;", "}"}));
    auto specular = translate(script("[PASS0]\n[SPECULAR]\noSpecular = a;\n"));
    ASSERT_TRUE(specular->ok) << specular->t().errorText;
    EXPECT_EQ(specular->vertex(0),
              (Lines{"VS_OUTPUT0 RenderPassVS0(VS_INPUT i)", "{", "VS_OUTPUT0 o;", "",
                     "o.v1 = float4(0.0f,0.0f,0.0f,0.0f);", "", "", "o.v1 = a;", "", "return o;", "}"}));
}

TEST(VertexMain, SkinningOverTwoPassesAndPassNumbers) {
    const std::string pass = "[POSITION]\noPos = iPos;\n";
    auto r = translate(script("[PASS0]\n" + pass + "[PASS1]\n" + pass + "[PASS2]\n" + pass, "XYZ BLEND NORMAL"));
    ASSERT_TRUE(r->ok) << r->t().errorText;
    // Each component of the blend input packs an index and a weight: half of it, cut to an
    // integer, is the index, and what remains after taking off twice the index is the weight. For
    // 6.75 that gives int(3.375) = 3 and 6.75 - 6 = 0.75. The index must be computed first because
    // the weight line reads it.
    const Lines skinning = {"float4 IWeights = i.v1;",
                            "WInd.w  = int(IWeights.w/2.0);",
                            "Weights.w = IWeights.w - (float(WInd.w)*2.0);",
                            "WInd.z  = int(IWeights.z/2.0);",
                            "Weights.z = IWeights.z - (float(WInd.z)*2.0);",
                            "WInd.y  = int(IWeights.y/2.0);",
                            "Weights.y = IWeights.y - (float(WInd.y)*2.0);",
                            "WInd.x  = int(IWeights.x/2.0);",
                            "Weights.x = IWeights.x - (float(WInd.x)*2.0);"};
    for (int p = 0; p < 3; ++p) {
        const std::string n = std::to_string(p);
        // The pass number appears in the function name and in its output structure. These passes
        // write the position alone, so blank lines stand where registers and initialisations would
        // be.
        Lines expected = {"VS_OUTPUT" + n + " RenderPassVS" + n + "(VS_INPUT i)", "{", "VS_OUTPUT" + n + " o;", "",
                          "", "", ""};
        expected.insert(expected.end(), skinning.begin(), skinning.end());
        for (const char* line : {"", "o.p0 = i.v0;", "", "return o;", "}"})
            expected.emplace_back(line);
        EXPECT_EQ(r->vertex(p), expected) << p;
    }
    const Lines declarations = linesOf(r->t().effectDeclarationLines);
    // The variables filled by the skinning lines are statics of the whole effect, declared outside
    // the main functions. Only the end of the declaration list is compared, which needs at least
    // six lines.
    const Lines tail(declarations.end() - 6, declarations.end());
    EXPECT_EQ(tail, (Lines{"static int4 WInd;", "static float4 Weights;", "", "", "", ""}));
}

// The bare expression that ends a function body becomes its return statement. Here t, u and w take
// r0, r1 and r2, so "w;" turns into "return r2;".
const char FUNCTION_A[] = "[FUNCTIONS]\nA(x)\n{\n t = x * 2;\n u = t + a;\n w = u * t;\n w;\n};\n";
const char FUNCTION_B[] = "[FUNCTIONS]\nB(x)\n{\n x;\n};\n";
const char POSITION[] = "[POSITION]\noPos = iPos;\n";

TEST(VertexFunctions, BanksMarksAndNamesPerPass) {
    // A and B in pass 0, none in pass 1.
    auto r = translate(script(std::string("[PASS0]\n") + POSITION +
                              "[FUNCTIONS]\nA(x)\n{\n t = x * 2;\n u = t + a;\n w = u * t;\n w;\n};\nB(x)\n{\n x;\n};\n"
                              "[PASS1]\n" + POSITION));
    ASSERT_TRUE(r->ok) << r->t().errorText;
    const Lines a = {"float4 A(float4 x)", "{", "float4 r0;", "float4 r1;", "float4 r2;", "r0 = x * 2.0f;",
                     "r1 = r0 + a;", "r2 = r1 * r0;", "return r2;", "}", ""};
    const Lines b = {"float4 B(float4 x)", "{", "return x;", "}", ""};
    Lines both = a;
    both.insert(both.end(), b.begin(), b.end());
    // Functions are emitted in definition order, with a blank line after each.
    EXPECT_EQ(r->vertexFunctions(0), both);
    // A pass without functions of its own gets no function text, although the running count below
    // still stands at 2 for it.
    EXPECT_TRUE(r->vertexFunctions(1).empty());
    EXPECT_EQ(r->t().passVertexFunctionCount[0], 2);
    EXPECT_EQ(r->t().passVertexFunctionCount[1], 2);
    // A mark holds the number of function lines in a pass after so many functions; the first index
    // is that number of functions and the second is the pass. A takes 11 lines and B takes 5, so
    // the marks are 11 and 16.
    EXPECT_EQ(r->t().vertexFunctionMarks[1][0], int32_t(a.size()));
    EXPECT_EQ(r->t().vertexFunctionMarks[2][0], int32_t(both.size()));
    // The functions' registers are not declared in the main function.
    EXPECT_EQ(r->vertex(0).size(), 10u);

    // A in pass 0, B in pass 1: pass 1 emits A then B.
    auto two = translate(script(std::string("[PASS0]\n") + POSITION + FUNCTION_A + "[PASS1]\n" + POSITION + FUNCTION_B));
    ASSERT_TRUE(two->ok) << two->t().errorText;
    EXPECT_EQ(two->vertexFunctions(0), a);
    // A pass that defines a function also repeats those of earlier passes, so the expected text is
    // the same as when both were defined in one pass.
    EXPECT_EQ(two->vertexFunctions(1), both);
    EXPECT_STREQ(two->t().vertexFunctionNames[0][1], "A");
    EXPECT_STREQ(two->t().vertexFunctionNames[1][1], "B");
    EXPECT_EQ(two->t().vertexFunctionMarks[1][0], 11);
    EXPECT_EQ(two->t().vertexFunctionMarks[1][1], 11);
    EXPECT_EQ(two->t().vertexFunctionMarks[2][1], 16);
}

const char PS_DEFINES[] = "PSVECTOR c;\n";

// Differs from the vertex helper in defining the pixel constant c, which the shader blocks read,
// and in fixing the vertex format.
std::string pixelScript(const std::string& passes, const std::string& technique = "") {
    return "[VERTEXFORMAT]\nXYZ NORMAL TEX0\n[DEFINES]\nMATRIX WORLD;\nVECTOR a;\nPSVECTOR c;\nTEXTURE Tex;\n"
           "[TECHNIQUE]\n" + technique + "\n" + passes + "[END]\n";
}

TEST(PixelProgram, MainFunctionLayout) {
    auto r = translate(pixelScript("[PASS0]\n[POSITION]\noPos = iPos;\n[MAPPING0]\noTexture0 = iTexture0;\n"
                                   "[SHADER]\nk = Tex0 * c;\nOut = k;\n"));
    ASSERT_TRUE(r->ok) << r->t().errorText;
    // In the pixel main function r0 is kept for the output, so k gets r1 although it is assigned
    // first. Out is written to r0, and the closing lines copy r0 to o.Out. Tex0 in an expression
    // is the interpolated coordinate i.t0, not a sample.
    EXPECT_EQ(r->pixel(0), (Lines{"PS_OUTPUT RenderPassPS0(VS_OUTPUT0 i)", "{", "PS_OUTPUT o;", "", "float4 r0;",
                                  "float4 r1;", "", "r1 = i.t0 * c;", "r0 = r1;", "o.Out = r0;", "return o;", "}"}));
    EXPECT_EQ(r->t().passPixelFunctionCount[0], 0);
    EXPECT_TRUE(r->pixelFunctions(0).empty());

    // Without an assignment of r0 there is no declaration of it: the compiler reports "o.Out = r0;".
    auto unassigned = translate(pixelScript("[PASS0]\n[POSITION]\noPos = iPos;\n[SHADER]\nk = c;\n"));
    EXPECT_EQ(unassigned->pixel(0), (Lines{"PS_OUTPUT RenderPassPS0(VS_OUTPUT0 i)", "{", "PS_OUTPUT o;", "",
                                           "float4 r1;", "", "r1 = c;", "o.Out = r0;", "return o;", "}"}));
}

TEST(PixelProgram, DepthInputStaticsAndFunctionsOverPasses) {
    // F reads Tex0 outside the main function, where the input parameter i is not in scope. That is
    // what forces the copy of the inputs into statics.
    const std::string f = "[PSFUNCTIONS]\nF(x)\n{\n y = x * Tex0;\n y;\n};\n";
    const std::string g = "[PSFUNCTIONS]\nG(x)\n{\n x;\n};\n";
    const std::string vertex = "[POSITION]\noPos = iPos;\n[MAPPING0]\noTexture0 = iTexture0;\n";
    auto r = translate(pixelScript("[PASS0]\n" + vertex + "[SHADER]\nk = c;\nOut = F(k);\nDepth = c;\n" + f + "[PASS1]\n" +
                                       vertex + "[SHADER]\nk = c;\nOut = G(k);\n" + g,
                                   "DEPTH"));
    ASSERT_TRUE(r->ok) << r->t().errorText;
    const Lines pass0 = r->pixel(0);
    ASSERT_GE(pass0.size(), 6u);
    // The copies stand directly after the output declaration, ahead of the shader statements,
    // because a call to F further down reads it0. The size check before this keeps the iterators
    // within the list.
    EXPECT_EQ(Lines(pass0.begin() + 3, pass0.begin() + 6), (Lines{"ip0 = i.p0;", "it0 = i.t0;", ""}));
    EXPECT_NE(std::find(pass0.begin(), pass0.end(), "o.Depth = c;"), pass0.end());
    // Pass 1 emits F again, so it copies the input too.
    const Lines pass1 = r->pixel(1);
    EXPECT_EQ(Lines(pass1.begin() + 3, pass1.begin() + 6), (Lines{"ip0 = i.p0;", "it0 = i.t0;", ""}));
    EXPECT_EQ(r->t().passInputStatics[1], 1);
    const Lines declarations = linesOf(r->t().effectDeclarationLines);
    EXPECT_EQ(Lines(declarations.end() - 2, declarations.end()), (Lines{"static float4 it0;", "static float4 ip0;"}));

    // Function registers start at r0, unlike those of the main function, since no register is kept
    // for the output here. The coordinate is read through the static it0.
    const Lines fLines = {"float4 F(float4 x)", "{", "float4 r0;", "r0 = x * it0;", "return r0;", "}", ""};
    EXPECT_EQ(r->pixelFunctions(0), fLines);
    Lines both = fLines;
    for (const char* line : {"float4 G(float4 x)", "{", "return x;", "}", ""})
        both.emplace_back(line);
    EXPECT_EQ(r->pixelFunctions(1), both);
    // The marks count lines as they do for vertex functions: 7 for F, then 7 + 5 = 12 once G is
    // added.
    EXPECT_EQ(r->t().pixelFunctionMarks[1][1], 7);
    EXPECT_EQ(r->t().pixelFunctionMarks[2][1], 12);
    EXPECT_STREQ(r->t().pixelFunctionNames[1][1], "G");
    EXPECT_EQ(r->t().outsidePixelFunctions, 1);

    // Each pass's output structure, "Depth" bound once per pass.
    const Lines pixelDeclarations = linesOf(r->t().effectPixelConstantLines);
    EXPECT_NE(std::find(pixelDeclarations.begin(), pixelDeclarations.end(), "float Depth : SV_Depth;"),
              pixelDeclarations.end());
    EXPECT_NE(std::find(pixelDeclarations.begin(), pixelDeclarations.end(), "struct VS_OUTPUT1"),
              pixelDeclarations.end());
    int depthPairs = 0;
    for (int32_t i = 0; i < r->t().inputRenameCount; ++i)
        depthPairs += std::string(r->t().inputRenames[i].name) == "Depth" ? 1 : 0;
    // The rename list runs over the whole effect, so two passes must leave exactly two entries;
    // binding the name twice in one pass would give more.
    EXPECT_EQ(depthPairs, 2);
}

TEST(PixelProgram, PixelDeclarationsOfTwoPasses) {
    auto r = translate(pixelScript("[PASS0]\n[POSITION]\noPos = iPos;\n[SHADER]\nOut = c;\n[PASS1]\n[POSITION]\n"
                                   "oPos = iPos;\n[DIFFUSE]\noDiffuse = a;\n[SHADER]\nOut = c;\n"));
    ASSERT_TRUE(r->ok) << r->t().errorText;
    // The output structure and the samplers come once, with the first pass. The second pass adds
    // its constants and its own input structure, which has v0 because only that pass writes the
    // diffuse colour.
    EXPECT_EQ(linesOf(r->t().effectPixelConstantLines),
              (Lines{"float4  zerocinq = { 0.5f,0.5f,0.5f,0.0f };", "", "float4 c;", "", "struct PS_OUTPUT", "{",
                     "float4 Out : SV_Target;", "};", "", "struct VS_OUTPUT0", "{", "float4 p0 : SV_POSITION;",
                     "};", "", "SamplerState smp", "{", "Filter = MIN_MAG_MIP_LINEAR;", "AddressU = Wrap;",
                     "AddressV = Wrap;", "};", "", "SamplerState smpvs", "{", "Filter = MIN_MAG_LINEAR_MIP_POINT;",
                     "AddressU = Wrap;", "AddressV = Wrap;", "};", "", "", "float4 c;", "", "struct VS_OUTPUT1",
                     "{", "float4 p0 : SV_POSITION;", "float4 v0 : COLOR0;", "};", ""}));
}

TEST(AlphaTest, ComparisonAndReference) {
    struct Case {
        int32_t test, reference, function;
        // Decides how a reference of -666 is written: true reads REFALPHA.x at run time, false
        // treats it as an ordinary number, -666 / 255 = -2.612. Other references ignore it.
        bool variable;
        const char* line; // null: no test lines
    };
    // The condition says when to discard. Functions 558, 560 and 561 give >=, > and <=, and the
    // other codes listed give <. The reference is divided by 255 and printed with three decimals:
    // 128 / 255 = 0.502. Reference 500 is an exception and prints 0.063, which is 16 / 255. Only a
    // test state of 508 produces the block; 509 and 500 leave just the output line.
    const Case cases[] = {
        {508, 500, 500, true, "if (r0.a<0.063f)"},    {508, 0x0F, 561, true, "if (r0.a<=0.059f)"},
        {508, 128, 558, true, "if (r0.a>=0.502f)"},   {508, 255, 560, true, "if (r0.a>1.000f)"},
        {508, 0, 563, true, "if (r0.a<0.000f)"},      {508, 10, 559, true, "if (r0.a<0.039f)"},
        {508, 10, 562, true, "if (r0.a<0.039f)"},     {508, 10, 557, true, "if (r0.a<0.039f)"},
        {508, 10, 540, true, "if (r0.a<0.039f)"},     {508, 508, 563, true, "if (r0.a<1.992f)"},
        {508, -666, 561, true, "if (r0.a<=REFALPHA.x)"}, {508, -666, 561, false, "if (r0.a<=-2.612f)"},
        {509, 128, 558, true, nullptr},               {500, 128, 558, true, nullptr},
    };
    TranslatorPtr t{new ShaderTranslator()};
    shtInitTranslator(*t, -1);
    // No script is translated here, so the test supplies the statement that goes between the
    // braces; the generator adds the semicolon.
    t->discardText = "discard";
    for (const Case& c : cases) {
        RenderStateTable states{};
        states.cells[RS_ALPHATEST] = c.test;
        states.cells[RS_ALPHAREF] = c.reference;
        states.cells[RS_ALPHAFUNC] = c.function;
        // Each case starts with an empty list and clears it at the end of the round, so lines of
        // one case cannot show up in the next.
        LineList lines{};
        shtAppendAlphaTestAndOutput(*t, states, lines, c.variable);
        const Lines expected = c.line != nullptr ? Lines{c.line, "{", "discard;", "}", "o.Out = r0;"}
                                                 : Lines{"o.Out = r0;"};
        EXPECT_EQ(linesOf(lines), expected) << c.reference << " " << c.function;
        shtClearLineList(lines);
    }
}

} // namespace

namespace {

// A combiner pass: its states set through a script's "[RENDER_STATE]" block.
std::unique_ptr<Translation> combiner(const std::string& states, const std::string& technique = "") {
    // The pass has no "[SHADER]" block, so its pixel program is generated from the render states.
    // The helper adds the line break after the states, which is why the cases end without one.
    return translate(script("[PASS0]\n[POSITION]\noPos = iPos;\n[DIFFUSE]\noDiffuse = a;\n[MAPPING0]\noTexture0 = a;\n"
                            "[RENDER_STATE]\n" + states + "\n",
                            "XYZ NORMAL TEX0", technique));
}

// Adds the head and tail common to the combiner programs, so that a case lists just its registers
// and statements. The names carry pass number 0, so it fits the first pass only.
Lines framed(const Lines& declarations, const Lines& body) {
    Lines lines = {"PS_OUTPUT RenderPassPS0(VS_OUTPUT0 i)", "{", "PS_OUTPUT o;", ""};
    lines.insert(lines.end(), declarations.begin(), declarations.end());
    lines.emplace_back("");
    lines.insert(lines.end(), body.begin(), body.end());
    for (const char* line : {"o.Out = r0;", "return o;", "}"})
        lines.emplace_back(line);
    return lines;
}

TEST(Combiner, StagesArgumentsAndOperations) {
    struct Case {
        const char* states;
        Lines declarations, body;
    };
    // r0 carries the result from stage to stage, r1 and r2 take the first and second argument, and
    // r3 and r4 hold them with 0.5 taken off the colour for signed operations. With no active
    // stage r0 is plain white. In the row with stages 0 and 2, "r1 = r0;" picks up the result of
    // stage 0 before r0.xyz is overwritten, and the sample uses the coordinate of its own stage,
    // i.t2.
    const Case cases[] = {
        {"ZBuffer True", {"float4 r0;"}, {"r0 = float4(1.0f,1.0f,1.0f,1.0f);"}},
        {"Texture[0] Tex\nColorOp[0] Modulate\nColorArg1[0] Texture\nColorArg2[0] Diffuse\nAlphaOp[0] SelectArg1",
         {"float4 r0;", "float4 r1;", "float4 r2;"},
         {"r1 = Tex.Sample(smp, i.t0.xy);", "r2 = i.v0;", "r0.xyz = r1.xyz * r2.xyz;", "r0.w = r1.w;"}},
        // A later stage without stage 0 is ignored.
        {"ColorOp[1] Add\nColorArg1[1] Diffuse", {"float4 r0;"}, {"r0 = float4(1.0f,1.0f,1.0f,1.0f);"}},
        // Stages 0 and 2; DISABLE writes the alpha line in stage 0 only; CURRENT after the sample.
        {"Texture[2] Tex\nColorOp[0] SelectArg1\nColorArg1[0] Diffuse\nAlphaOp[0] Disable\n"
         "ColorOp[2] Subtract\nColorArg1[2] Current\nColorArg2[2] Texture\nAlphaOp[2] Disable",
         {"float4 r0;", "float4 r1;", "float4 r2;"},
         {"r1 = i.v0;", "r0.xyz = r1.xyz;", "r0.w = 1.0;", "r2 = Tex.Sample(smp, i.t2.xy);", "r1 = r0;",
          "r0.xyz = r1.xyz - r2.xyz;"}},
        {"ColorOp[0] Dot3\nColorArg1[0] Diffuse\nColorArg2[0] Specular",
         {"float4 r0;", "float4 r1;", "float4 r2;", "float4 r3;", "float4 r4;"},
         {"r1 = i.v0;", "r2 = i.v1;", "r3 = r1 - float4(0.5f,0.5f,0.5f,0.0);", "r4 = r2 - float4(0.5f,0.5f,0.5f,0.0);",
          "r0.x = 2.0 * dot(r3.xyz,r4.xyz);", "r0.xyz = r0.xxx;"}},
        // CURRENT is no argument in stage 0.
        {"ColorOp[0] AddSigned2x\nColorArg1[0] Current\nColorArg2[0] Diffuse",
         {"float4 r0;", "float4 r2;", "float4 r3;", "float4 r4;"},
         {"r2 = i.v0;", "r3 = r1 - float4(0.5f,0.5f,0.5f,0.0);", "r4 = r2 - float4(0.5f,0.5f,0.5f,0.0);",
          "r0.xyz = 2.0 * (r3.xyz + r4.xyz);"}},
        {"AlphaTest True\nAlphaRef Var\nAlphaFunc Greater",
         {"float4 r0;"},
         {"r0 = float4(1.0f,1.0f,1.0f,1.0f);", "if (r0.a<=-2.612f)", "{", "discard;", "}"}},
    };
    for (const Case& c : cases) {
        auto r = combiner(c.states);
        EXPECT_TRUE(r->ok) << c.states << ": " << r->t().errorText;
        // Declarations are compared along with the statements, so a register declared without
        // being used would fail the case.
        EXPECT_EQ(r->pixel(0), framed(c.declarations, c.body)) << c.states;
        EXPECT_TRUE(r->pixelFunctions(0).empty());
    }
}

TEST(Combiner, TextureArgumentWithoutTextureIsRefused) {
    // Stage 1 asks for a texture but no "Texture[1]" is set. Its operation is written ahead of
    // that of stage 0 and still counts, so the order of the lines in the block does not matter.
    auto r = combiner("ColorOp[1] Modulate\nColorOp[0] Modulate\nColorArg1[0] Diffuse\nColorArg2[1] Texture");
    EXPECT_FALSE(r->ok);
    // The error text names the offending state with its stage index, in capitals even though the
    // script writes it in mixed case.
    EXPECT_STREQ(r->t().errorText, "COLORARG2[1]");
    // A refused argument must not leave a sampling line behind in whatever was generated before or
    // after the error.
    for (const std::string& line : r->pixel(0))
        EXPECT_EQ(line.find("Sample"), std::string::npos) << line;
}

TEST(Combiner, PassesOfBothKindsAndAFailingPass) {
    const std::string pass0 = "[PASS0]\n[POSITION]\noPos = iPos;\n[DIFFUSE]\noDiffuse = a;\n[SHADER]\nk = Diffuse;\nOut = k;\n";
    const std::string states = "[RENDER_STATE]\nTexture[0] Tex\nColorOp[0] SelectArg1\nColorArg1[0] Texture\n";
    // Shader text and render states can be mixed in one effect, since the source of the pixel
    // program is chosen for each pass separately.
    auto r = translate(script(pass0 + "[PASS1]\n[POSITION]\noPos = iPos;\n[MAPPING0]\noTexture0 = a;\n" + states));
    ASSERT_TRUE(r->ok) << r->t().errorText;
    EXPECT_EQ(r->pixel(0), (Lines{"PS_OUTPUT RenderPassPS0(VS_OUTPUT0 i)", "{", "PS_OUTPUT o;", "", "float4 r0;", "float4 r1;",
                                  "", "r1 = i.v0;", "r0 = r1;", "o.Out = r0;", "return o;", "}"}));
    // With no alpha operation set, the stage writes r0.xyz only and there is no r0.w line.
    EXPECT_EQ(r->pixel(1), (Lines{"PS_OUTPUT RenderPassPS1(VS_OUTPUT1 i)", "{", "PS_OUTPUT o;", "", "float4 r0;",
                                  "float4 r1;", "", "r1 = Tex.Sample(smp, i.t0.xy);", "r0.xyz = r1.xyz;",
                                  "o.Out = r0;", "return o;", "}"}));

    // An undefined function in pass 1 fails the translation, but pass 1 is still built whole.
    auto failing = translate(script(pass0 + "[PASS1]\n[POSITION]\noPos = Nowhere(iPos);\n" + states));
    EXPECT_FALSE(failing->ok);
    const Lines vertex = failing->vertex(1);
    // Reading front and back of an empty list is undefined, so the test stops here if nothing was
    // built.
    ASSERT_FALSE(vertex.empty());
    EXPECT_EQ(vertex.front(), "VS_OUTPUT1 RenderPassVS1(VS_INPUT i)");
    // The closing brace shows that the vertex function was finished after the failing statement,
    // not cut off at it.
    EXPECT_EQ(vertex.back(), "}");
    EXPECT_EQ(failing->pixel(1).front(), "PS_OUTPUT RenderPassPS1(VS_OUTPUT1 i)");
}

} // namespace
