/*
 * Runs small texts through hlslCheckSource, which returns an empty string for accepted text and a
 * located error line for refused text. Most tests pair refused texts with close relatives that
 * must pass, so that a rule neither misses its target nor catches ordinary code. The two full test
 * programs must pass as well. One test goes through the compiler to show that a refusal comes out
 * as a failed compile with the same message, and the last one probes the size limits on both
 * sides.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "hlsl_test_programs.h"
#include "platform/hlsl/hlsl_source_check.h"

// An array declarator without its "]" makes the HLSL front end fault; such text is refused first.
TEST(HlslSourceCheck, UnclosedBracketsAreRefusedAtTheirPlace) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"static const float4 S[2 = { 0.0f, 1.0f, 0.0f, 0.0f };\n", "(1,22): error: '[' is not closed by ']'\n"},
      {"static float4 a;\n  static const float S[p = 1.0f;\n", "(2,23): error: '[' is not closed by ']'\n"},
      {"float4 x[4", "(1,9): error: '[' is not closed by ']'\n"},
      {"/* [ */ static float4 b[2]; // [\n[loop] for (;;) { c[d[0]] = 1; }\n", ""},
      {"/* a\n b */ float4 c[2 = 0;", "(2,15): error: '[' is not closed by ']'\n"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(hlslCheckSource(c.text, ""), c.expected) << c.text;
  // A source name goes directly before the parenthesis, as in compiler messages.
  EXPECT_EQ(hlslCheckSource("float4 x[4;", "a.ps"), "a.ps(1,9): error: '[' is not closed by ']'\n");
}

TEST(HlslSourceCheck, BracesAndParenthesesPairUp) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // A wrong closer is blamed on the innermost bracket still open: in "a[(1]" the error names the
  // "(" at column 23, not the "[" or the "]". When nothing is open, the closer itself is reported,
  // as with the "]" at column 15. An opener left at the end of the text is reported at its own
  // place.
  const Case cases[] = {
      {"float4 f()\n{\n  return 0;\n", "(2,1): error: '{' is not closed\n"},
      {"float4 f() { return 0; }\n}", "(2,1): error: '}' has no matching '{'\n"},
      {"float4 f(float4 a { return a; }", "(1,9): error: '(' is not closed\n"},
      {"float4 f() { return (1 + 2; }", "(1,21): error: '(' is not closed\n"},
      {"float4 f() { return a[(1]; }", "(1,23): error: '(' is not closed\n"},
      {"float P[9]at P]0", "(1,15): error: ']' has no matching '['\n"},
      {"float4 f() { for (int i = 0; i < 2; i++) { r[i] = (1 + (2)); } return 0; }", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(hlslCheckSource(c.text, ""), c.expected) << c.text;
}

// Globals outside a constant buffer would need a buffer nobody binds, and redeclaring one makes the
// front end fault ("float P[9]; float P;"); the generated programs never have them.
TEST(HlslSourceCheck, VariablesOutsideConstantBuffersMustBeStatic) {
  // "const" alone does not help, nor do an initializer, a register or a structure type. The last
  // text shows that a declaration is caught even when the text ends before its semicolon.
  const char* refused[] = {
      "float P[9]; float P;",
      "static float P[9];\n  float P;",
      "float4 X = { 1, 2, 3, 4 };",
      "const float4 X = float4(1, 2, 3, 4);",
      "float4 X : register(c0);",
      "struct S { float4 a; };\nS s;",
      "float4 X",
  };
  for (const char* text : refused)
    EXPECT_NE(hlslCheckSource(text, "").find("error: variables outside a constant buffer must be static"), std::string::npos)
        << text;
  // The place is the start of the offending declaration, after its two spaces of indentation; the
  // static one before it is passed over.
  EXPECT_EQ(hlslCheckSource("static float P[9];\n  float P;", ""),
            "(2,3): error: variables outside a constant buffer must be static\n");
  EXPECT_EQ(hlslCheckSource(VERTEX_PROGRAM, ""), "");
  EXPECT_EQ(hlslCheckSource(PIXEL_PROGRAM, ""), "");
  // Things at the outer level that are not plain variables: directives, function bodies with or
  // without a stray semicolon, prototypes, attributes, constant buffers, textures, samplers and
  // comments.
  const char* accepted[] = {
      "#pragma pack_matrix(row_major)\nstatic const float4 k = { 1, 2, 3, 4 };\n",
      "float4 f(float4 a) : SV_Target { return a; };\nfloat4 g(float4 a);\n",
      "[maxvertexcount(3)] void h() {}\n",
      "cbuffer c : register(b0) { float4 a; }\nTexture2D t : register(t0); SamplerState s : register(s0);",
      "/* float4 x; */ // float4 y;\n",
  };
  for (const char* text : accepted) EXPECT_EQ(hlslCheckSource(text, ""), "") << text;
}

// Textures and samplers only in the plain form; the front end faults on "sampler r={0++}" and on a
// texture followed by a block.
TEST(HlslSourceCheck, TexturesAndSamplersAreDeclaredPlainly) {
  // All of these are reported at (1,1), the start of the declaration, wherever in it the trouble
  // lies.
  const char* refused[] = {"sampler r={0++};", "sampler r={0++}", "Texture2D Tt PS_OUTPUT\n{\n};",
                           "Texture2D T : register(t0) = 3;", "SamplerState s : packoffset(c0);", "Texture2D;"};
  for (const char* text : refused)
    EXPECT_NE(hlslCheckSource(text, "").find("(1,1): error: a texture or sampler is declared as"), std::string::npos) << text;
  // The register and the element type in angle brackets are both optional.
  const char* accepted[] = {"Texture2D T;", "Texture2D Tex0 : register(t15);", "SamplerState smp : register(s0);",
                            "Texture2D<float4> T : register(t1);", "SamplerState smpvs;"};
  for (const char* text : accepted) EXPECT_EQ(hlslCheckSource(text, ""), "") << text;
}

// "++" and "--" only as statements of their own: inside a larger expression the front end faults
// when the operand is not a variable.
TEST(HlslSourceCheck, StepsStandAlone) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // The place is that of the operator, column 27 after "(a + a)". A plain variable is refused as
  // well once the step is part of a larger expression, as in "a + i.vn++", so the rule is stricter
  // than the fault it prevents. Prefix steps, indexed or member operands and the last clause of a
  // for loop pass. "- -2" is two separate minus signs and must not be read as "--".
  const Case cases[] = {
      {"void f() { r = a + (a + a)++; }", "(1,27): error: '++' may only step a variable in a statement of its own\n"},
      {"void f() { r = a + 1.5f--; }", "(1,24): error: '--' may only step a variable in a statement of its own\n"},
      {"void f() { r = a + i.vn++; }", "(1,24): error: '++' may only step a variable in a statement of its own\n"},
      {"void f() { r = a + T.Sample(s, a.xy) ++ b; }", "(1,38): error: '++' may only step a variable in a statement of its own\n"},
      {"void f() { n = 2--; }", "(1,17): error: '--' may only step a variable in a statement of its own\n"},
      {"void f() { r = a + (i.vn++); }", "(1,25): error: '++' may only step a variable in a statement of its own\n"},
      {"void f() { r = a + ++b; }", "(1,20): error: '++' may only step a variable in a statement of its own\n"},
      {"void f() { n++; a[i]--; x1++; --n; i.t0.x++; for (k = 0; k < 8; k++) {} [loop] for (int a0=0;a0<16;a0++) {} }", ""},
      {"void f() { r = a - -2; r = (a) - (-b); r = a + +b; }", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(hlslCheckSource(c.text, ""), c.expected) << c.text;
}

// The front end faults on mul() with a one-component vector; the programs never declare one.
TEST(HlslSourceCheck, OneComponentVectorsAreRefused) {
  // The type is reported where it stands, at column 12.
  EXPECT_EQ(hlslCheckSource("void f() { float1 b = a.x; r = mul(b, M); }", ""),
            "(1,12): error: one-component vector types are not supported; use the scalar type\n");
  // A cast names the type just as a declaration does.
  EXPECT_NE(hlslCheckSource("void f() { r = mul((int1)k, M); }", ""), "");
  // The type must match as a whole word: variables called b1 or float1x are ordinary names.
  EXPECT_EQ(hlslCheckSource("void f() { float b1 = a.x; float4 float1x = b1; r = mul(b1, M); }", ""), "");
}

TEST(HlslSourceCheck, FunctionHeadsEndWithTheirParameters) {
  // The stray word after the parameter list is reported at the start of the head, not at the word
  // itself.
  EXPECT_EQ(hlslCheckSource("float4 shade(float4 n, float4 l)e smpvs : register(s0);", ""),
            "(1,1): error: a function head ends with its parameters and an optional \": SEMANTIC\"\n");
  EXPECT_NE(hlslCheckSource("float4 f(float4 a) junk { return a; }", ""), "");
  // What may follow the parameters is a semicolon, a semantic or the body, and the body may start
  // on the next line.
  const char* accepted[] = {"float4 f(float4 a);", "float4 f(float4 a) : SV_Target { return a; }",
                            "VS_OUTPUT0 RenderPassVS0(VS_INPUT i)\n{\n  VS_OUTPUT0 o;\n  return o;\n}\n",
                            "[loop] void g() {}"};
  for (const char* text : accepted) EXPECT_EQ(hlslCheckSource(text, ""), "") << text;
}

TEST(HlslSourceCheck, StructuresAndStaticsInTheirForms) {
  EXPECT_EQ(hlslCheckSource("struct S\n{\n  float4 a;\n}\n\nS f(S i) { return i; }", ""),
            "(4,1): error: a structure ends with \"};\"\n");
  EXPECT_EQ(hlslCheckSource("struct S { float4 a; }", ""), "(1,22): error: a structure ends with \"};\"\n");
  EXPECT_EQ(hlslCheckSource("static const float4 k D v : x;", ""),
            "(1,1): error: a static variable is declared as \"static [const] Type name [= value];\"\n");
  EXPECT_NE(hlslCheckSource("static float4;", ""), "");
  // Space between the brace and its semicolon is allowed, and a static may have an array size, an
  // initializer, both or neither.
  const char* accepted[] = {"struct S\n{\n  float4 a;\n}  ;\n", "static float4 it0;", "static int4 WInd;",
                            "static const float4 k = { 1, 2, 3, 4 };", "static const float4 k[2] = { 1, 2, 3, 4, 5, 6, 7, 8 };"};
  for (const char* text : accepted) EXPECT_EQ(hlslCheckSource(text, ""), "") << text;
}

// The front end faults on an assignment to a swizzle of a matrix.
TEST(HlslSourceCheck, MatrixMembersAreNamedByRowAndColumn) {
  const std::string head = "cbuffer c : register(b0)\n{\n  float4x4 WORLD;\n  float4x4 PALETTE[4];\n};\n";
  EXPECT_EQ(hlslCheckSource(head + "void f() { WORLD.xy = a; }", ""), "(6,18): error: a matrix member is named _mRC or _RC\n");
  // The index is skipped to reach the member behind it: "t6" starts at column 27.
  EXPECT_EQ(hlslCheckSource(head + "void f() { PALETTE[i + 1].t6 = a; }", ""),
            "(6,27): error: a matrix member is named _mRC or _RC\n");
  // Both naming styles pass, as does a matrix used whole. In "o.WORLD" the name is a member of
  // something else.
  EXPECT_EQ(hlslCheckSource(head + "void f() { r = WORLD._m00 + WORLD._11 + PALETTE[2]._m12; r = mul(r, WORLD); o.WORLD = 1; }", ""), "");
}

TEST(HlslSourceCheck, CompileReportsTheRefusal) {
  std::string text = PIXEL_PROGRAM;
  // The text must match the program file exactly, including the two spaces before the name; they
  // also put the "[" at column 28.
  const std::string from = "static const float4x4  Swap = {";
  text.replace(text.find(from), from.size(), "static const float4x4  Swap[2 = {");
  CompileResult r = compileProgram(text, "RenderPassPS0", "ps_5_0", PS_FLAGS);
  ASSERT_EQ(r.hr, HLSL_E_FAIL);
  // The line is counted from the edited text, 1 plus the newlines before the edit, so the test
  // does not depend on where the declaration stands.
  std::string line = std::to_string(1 + std::count(text.begin(), text.begin() + text.find("Swap[2"), '\n'));
  EXPECT_EQ(r.messages.rfind("(" + line + ",28): error: '[' is not closed by ']'", 0), 0u) << r.messages;
}

// The compilers recurse per condition or loop and per open bracket: texts past the bounds are refused
// at the first construct over (here the "while" of the 2049th), texts at the bounds pass the check.
TEST(HlslSourceCheck, FlowAndNestingAreBounded) {
  // Even positions give a loop and odd ones a condition, so both kinds add to one shared count.
  auto flow = [](size_t count) {
    std::string body;
    for (size_t i = 0; i < count; ++i) body += i % 2 ? "if (a > 0) { a = 1; }\n" : "[loop] while (a > 0) { a = 0; }\n";
    return "float4 f(float a) {\n" + body + "return a; }";
  };
  EXPECT_EQ(hlslCheckSource(flow(HLSL_MAX_FLOW_STATEMENTS), ""), "");
  EXPECT_EQ(hlslCheckSource(flow(HLSL_MAX_FLOW_STATEMENTS + 1), ""),
            "(" + std::to_string(HLSL_MAX_FLOW_STATEMENTS + 2) + ",8): error: more than " +
                std::to_string(HLSL_MAX_FLOW_STATEMENTS) + " conditions and loops in one program\n");
  // The function's brace is the first level, hence depth - 1 parentheses. The parameter list
  // closes before the brace opens and adds nothing to the depth.
  auto nested = [](size_t depth) {
    return "float f() { return " + std::string(depth - 1, '(') + "1" + std::string(depth - 1, ')') + "; }";
  };
  EXPECT_EQ(hlslCheckSource(nested(HLSL_MAX_NESTING), ""), "");
  EXPECT_NE(hlslCheckSource(nested(HLSL_MAX_NESTING + 1), "")
                .find("error: brackets, parentheses and braces nested deeper than " + std::to_string(HLSL_MAX_NESTING)),
            std::string::npos);
}
