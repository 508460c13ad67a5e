/*
 * Runs small effect scripts through the translator and compares the generated HLSL with expected
 * text, character for character. The script goes into a ShaderTranslator, the builders turn one
 * pass or the whole effect into text, and the HLSL bridge compiles the single-pass programs, so
 * that a change to the text must also still be valid HLSL. One test reads the compiled program's
 * reflection to check where constants land in the buffer. Another checks the line marks, which the
 * effect builder changes, so they are read both before and after the build.
 */
#include "shader/program_texts.h"

#include "shader/effect_script.h"
#include "shader/translator_lists.h"
#include "platform/hlsl/hlsl_compiler.h"
#include "platform/hlsl/hlsl_reflection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The translator's contents are released first, while the struct still exists, and then the struct
// itself. A plain delete would skip shtFreeTranslator.
struct TranslatorDeleter {
    void operator()(ShaderTranslator* translator) const {
        shtFreeTranslator(*translator);
        delete translator;
    }
};
using TranslatorPtr = std::unique_ptr<ShaderTranslator, TranslatorDeleter>;

// Uses EXPECT because gtest's ASSERT macros need a void function. A script that fails to translate
// is therefore reported with errorText, but the caller still receives the translator and goes on
// with it.
TranslatorPtr translate(const std::string& script) {
    TranslatorPtr t{new ShaderTranslator()};
    shtInitTranslator(*t, -1);
    EXPECT_TRUE(shtTranslateEffectScript(*t, script.c_str())) << t->errorText;
    return t;
}

std::string joined(std::initializer_list<const char*> lines) {
    LineList list{};
    for (const char* line : lines)
        shtAppendLine(list, line);
    // The text is held in a std::string before the list is cleared, so the result does not depend
    // on the list's lines.
    std::string text = shtJoinLines(list);
    shtClearLineList(list);
    return text;
}

// The compiled program's reflection, or a failure with the bridge's messages.
::testing::AssertionResult compiles(const std::string& text, const std::string& entry, bool vertex,
                                    HlslReflection* reflection = nullptr) {
    HlslBlobPtr code;
    HlslBlobPtr errors;
    // Both stages pack matrices row-major, matching the mul(vector,matrix) order the generated
    // text uses.
    const uint32_t flags = vertex ? HLSL_COMPILE_PACK_MATRIX_ROW_MAJOR
                                  : HLSL_COMPILE_PACK_MATRIX_ROW_MAJOR | HLSL_COMPILE_SKIP_OPTIMIZATION;
    const int32_t result = hlslCompile(text.data(), text.size(), "program", entry.c_str(), vertex ? "vs_5_0" : "ps_5_0",
                                       flags, 0, &code, &errors);
    // The failure message holds the compiler's errors followed by the whole program, so that the
    // positions in the errors can be looked up in the test output.
    if (result != HLSL_OK)
        return ::testing::AssertionFailure() << hlslBlobText(errors.get()) << "\n" << text;
    // Reached only after HLSL_OK, so code can be dereferenced here. Callers that only want to know
    // whether the text compiles leave reflection null.
    if (reflection != nullptr && !hlslReflectionRead(code->bytes.data(), code->bytes.size(), *reflection))
        return ::testing::AssertionFailure() << "unreadable reflection";
    return ::testing::AssertionSuccess();
}

// The level changes only on lines that start with a brace. In the second case '}' after "a {"
// gives -1, the later '{' brings it back to 0, and so "c" gets no indent; with a clamp at zero it
// would get two spaces.
TEST(ProgramTexts, JoiningIndentsByFirstCharacter) {
    // The empty line inside the braces still gets the two spaces of its level, which is why the
    // expected text has "  \n" there.
    EXPECT_EQ(joined({"struct PS_OUTPUT", "{", "float4 Out : SV_Target;", "", "};"}),
              "struct PS_OUTPUT\n{\n  float4 Out : SV_Target;\n  \n};\n");
    // A line ending in '{' opens nothing; a surplus '}' leaves the level below zero unclamped.
    EXPECT_EQ(joined({"a {", "}", "b", "{", "c", "}", "{", "d"}), "a {\n}\nb\n{\nc\n}\n{\nd\n");
    // "} y" starts with '}', so the level falls from 2 to 1 before the line is written. Both it
    // and "z" get two spaces.
    EXPECT_EQ(joined({"{", "{", "x", "} y", "z"}), "{\n  {\n    x\n  } y\n  z\n");
    EXPECT_EQ(joined({}), "");
}

// MATRIX and VECTOR end up in the vertex constants, PSVECTOR in the pixel constants. Unused is
// declared but not sampled and must still get its register, t1. oTexture0 is written twice, first
// whole and then only xy, so both statements must survive in order.
const char FIXTURE[] = R"(
[VERTEXFORMAT]
  XYZ NORMAL TEX0
[DEFINES]
  TEXTURE Base;
  TEXTURE Unused;
  MATRIX WORLD;
  VECTOR Light;
  PSVECTOR Tint;
[TECHNIQUE]
[PASS0]
[POSITION]
  oPos = iPos *4 WORLD;
[MAPPING0]
  oTexture0 = Light;
  oTexture0.xy = iTexture0.xy;
[SHADER]
  Out = Tex0 * Tint;
[END]
)";

TEST(ProgramTexts, VertexAndPixelProgramsOfAPass) {
    TranslatorPtr t = translate(FIXTURE);
    // Pass 0 is indexed below, so the test stops here if the count is wrong.
    ASSERT_EQ(shtPassCount(*t), 1);
    const std::string vertex = shtBuildVertexProgramText(*t, 0);
    // Blank lines are part of the expected text, because the comparison is exact. The input names
    // v0, v3 and v7 have gaps: the number goes with the vertex element and is not a running count.
    // The t0 output is zeroed before the script's own assignments, so components a script leaves
    // out are still defined.
    EXPECT_EQ(vertex, "cbuffer vs_constants : register(b0)\n{\n  float4x4 WORLD;\n  float4 Light;\n};\n\n"
                      "\n\n"
                      "struct VS_INPUT\n{\n  float4 v0 : POSITION;\n  float3 v3 : NORMAL;\n  float2 v7 : TEXCOORD0;\n};\n\n"
                      "struct VS_OUTPUT0\n{\n  float4 p0 : SV_POSITION;\n  float4 t0 : TEXCOORD0;\n};\n\n"
                      "\n"
                      "VS_OUTPUT0 RenderPassVS0(VS_INPUT i)\n{\n  VS_OUTPUT0 o;\n  \n"
                      "  o.t0 = float4(0.0f,0.0f,0.0f,0.0f);\n  \n  \n  o.p0 = mul(i.v0,WORLD);\n"
                      "  o.t0 = Light;\n  o.t0.xy = i.v7.xy;\n  \n  return o;\n}\n\n");
    const std::string pixel = shtBuildPixelProgramText(*t, 0);
    // The VS_OUTPUT0 struct is repeated from the vertex program because the two texts are compiled
    // separately, yet their semantics must agree for the stages to link. The result is built up in
    // r0 and copied to o.Out at the end.
    EXPECT_EQ(pixel, "cbuffer ps_constants : register(b0)\n{\n  float4 Tint;\n};\n\n"
                     "Texture2D Base : register(t0);\nTexture2D Unused : register(t1);\n\n"
                     "struct PS_OUTPUT\n{\n  float4 Out : SV_Target;\n};\n\n"
                     "struct VS_OUTPUT0\n{\n  float4 p0 : SV_POSITION;\n  float4 t0 : TEXCOORD0;\n};\n\n"
                     "SamplerState smp : register(s0);\n\n"
                     "\n"
                     "PS_OUTPUT RenderPassPS0(VS_OUTPUT0 i)\n{\n  PS_OUTPUT o;\n  \n  float4 r0;\n  \n"
                     "  r0 = i.t0 * Tint;\n  o.Out = r0;\n  return o;\n}\n\n");
    EXPECT_EQ(shtBuildVertexProgramText(*t, 0), vertex); // the same pass gives the same text
    EXPECT_TRUE(compiles(vertex, "RenderPassVS0", true));
    EXPECT_TRUE(compiles(pixel, "RenderPassPS0", false));
}

// A matrix takes 64 bytes, so WORLD is at 0, VIEWPROJ at 64 and PALETTE at 128. The 192 palette
// matrices take 12288 bytes, which puts NEXT at 12416 and Light at 12480. Reordering the
// declarations in the generated cbuffer would move these offsets.
TEST(ProgramTexts, ConstantBufferOffsetsFollowTheDeclarations) {
    TranslatorPtr t = translate(R"(
[VERTEXFORMAT]
  XYZ NORMAL BLEND TEX0
[DEFINES]
  MATRIX WORLD;
  MATRIX VIEWPROJ;
  MATRIX PALETTE[192];
  MATRIX NEXT;
  VECTOR Light;
[TECHNIQUE]
[PASS0]
[POSITION]
  p = iPos *4 PALETTE[iWIndices.x];
  q = p *4 WORLD;
  q = q *4 VIEWPROJ;
  oPos = q *4 NEXT;
[DIFFUSE]
  oDiffuse = Light * iWeights.x;
[SHADER]
  Out = Diffuse;
[END]
)");
    const std::string vertex = shtBuildVertexProgramText(*t, 0);
    EXPECT_NE(vertex.find("  float4x4 PALETTE[192];\n"), std::string::npos);
    // Using iWIndices and iWeights adds two static variables ahead of VS_INPUT, and BLEND adds the
    // v1 input directly after the position.
    EXPECT_NE(vertex.find("static int4 WInd;\nstatic float4 Weights;\n\nstruct VS_INPUT\n{\n  float4 v0 : POSITION;\n"
                          "  float4 v1 : BLENDWEIGHT;\n"),
              std::string::npos);
    HlslReflection reflection;
    ASSERT_TRUE(compiles(vertex, "RenderPassVS0", true, &reflection));
    ASSERT_EQ(reflection.constantBuffers.size(), 1u);
    const HlslConstantBuffer& buffer = reflection.constantBuffers[0];
    EXPECT_EQ(buffer.name, "vs_constants");
    struct Offset {
        const char* name;
        uint32_t offset;
    };
    for (const Offset& o : {Offset{"WORLD", 0}, Offset{"VIEWPROJ", 64}, Offset{"PALETTE", 128},
                            Offset{"NEXT", 12416}, Offset{"Light", 12480}}) {
        const HlslConstantMember* member = hlslFindConstantMember(buffer, o.name);
        // Stops before the null member would be dereferenced on the next line.
        ASSERT_NE(member, nullptr) << o.name;
        EXPECT_EQ(member->offset, o.offset) << o.name;
    }
    // The script declares no PSVECTOR and no TEXTURE, so this also checks that a pixel program
    // compiles without either.
    EXPECT_TRUE(compiles(shtBuildPixelProgramText(*t, 0), "RenderPassPS0", false));
}

TEST(ProgramTexts, EffectTextMarksAndTechnique) {
    TranslatorPtr t = translate(R"(
[DEFINES]
  MATRIX WORLD;
  PSVECTOR Tint;
[TECHNIQUE]
[PASS0]
[POSITION]
  oPos = iPos *4 WORLD;
[SHADER]
  Out = Tint;
[PASS1]
[POSITION]
  oPos = A(iPos);
[FUNCTIONS]
A(x)
{
  y = x * 2;
  y;
};
B(x)
{
  x;
};
[END]
)");
    // Marks of pass 1 before the effect text: lines of its function list.
    EXPECT_EQ(t->vertexFunctionMarks[0][1], 0);
    EXPECT_EQ(t->vertexFunctionMarks[1][1], 7);
    // An empty pixel list gets no SetPixelShader line (every translated pass has one; emptied here).
    shtClearLineList(t->pixelMainLines[1]);
    // The build moves the marks from positions in the pass's function list to positions in the
    // whole text. The checks on the relative values must therefore come before this call, and
    // those on the absolute ones after it.
    const std::string text = shtBuildEffectText(*t);
    std::vector<std::string> lines;
    // Splits at newlines, so that lines[n] is line n counted from 0, the same base the marks use.
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    const int32_t functionsStart = t->vertexFunctionMarks[0][1];
    ASSERT_GT(functionsStart, 0);
    EXPECT_EQ(lines[size_t(functionsStart)], "float4 A(float4 x)");
    // Both marks move by the same amount, so the distance of 7 between A and B is kept.
    EXPECT_EQ(t->vertexFunctionMarks[1][1], functionsStart + 7);
    EXPECT_EQ(lines[size_t(functionsStart + 7)], "float4 B(float4 x)");
    EXPECT_EQ(lines[size_t(t->vertexEntryLine[0])], "VS_OUTPUT0 RenderPassVS0(VS_INPUT i)");
    EXPECT_EQ(lines[size_t(t->vertexEntryLine[1])], "VS_OUTPUT1 RenderPassVS1(VS_INPUT i)");
    EXPECT_EQ(lines[size_t(t->pixelEntryLine[0])], "PS_OUTPUT RenderPassPS0(VS_OUTPUT0 i)");
    const std::string technique = text.substr(text.find("technique10 T0"));
    // Pass P1 lacks the SetPixelShader line together with the blank line after it, since its pixel
    // list was emptied above. The comparison runs to the end of the text, so nothing may follow
    // the technique.
    EXPECT_EQ(technique, "technique10 T0\n{\n  \n  pass P0\n  {\n    \n"
                         "    SetVertexShader(CompileShader(vs_4_0, RenderPassVS0()));\n    \n"
                         "    SetPixelShader(CompileShader(ps_4_0, RenderPassPS0()));\n    \n"
                         "    SetGeometryShader(NULL);\n    \n    \n  }\n"
                         "  \n  pass P1\n  {\n    \n"
                         "    SetVertexShader(CompileShader(vs_4_0, RenderPassVS1()));\n    \n"
                         "    SetGeometryShader(NULL);\n    \n    \n  }\n}\n\n");
}

} // namespace
