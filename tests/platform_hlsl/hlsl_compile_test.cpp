/*
 * Compiles HLSL programs and checks the reflection, the generated GLSL, or the error code and
 * message. The tests up to the texture register limit go through compileProgram; the last two call
 * hlslCompile directly, to control its raw arguments and the stack it is called on. Many checks
 * search the GLSL for exact strings, so a change in the generator's naming or spacing can fail
 * them even where the meaning stays the same.
 */
#include <gtest/gtest.h>

#include <pthread.h>

#include <cmath>
#include <string>

#include "hlsl_test_programs.h"
#include "platform/hlsl/hlsl_compiler.h"
#include "platform/hlsl/hlsl_source_check.h"

namespace {

// A wrong count is recorded without ending the test, so callers must still check for null, which
// is returned when there is no buffer. The pointer leads into the reflection and is valid only as
// long as that is.
const HlslConstantBuffer* onlyBuffer(const HlslReflection& r) {
  EXPECT_EQ(r.constantBuffers.size(), 1u);
  return r.constantBuffers.empty() ? nullptr : &r.constantBuffers[0];
}

// Changes the first occurrence only. When the searched text is missing, the failure is recorded
// here and the text comes back unchanged, so a test cannot quietly run on an unmodified program.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

}  // namespace

TEST(HlslCompile, VertexProgramReflectsConstantsTexturesAndInputs) {
  CompileResult r = compileProgram(VERTEX_PROGRAM, "RenderPassVS0", "vs_5_0", VS_FLAGS);
  ASSERT_EQ(r.hr, HLSL_OK) << r.messages;
  EXPECT_EQ(r.messages, "");
  const HlslReflection& x = r.reflection;
  EXPECT_EQ(x.stage, HlslStage::VERTEX);
  // rfind limited to position 0 is a prefix test: the version line must open the text.
  EXPECT_EQ(x.glsl.rfind("#version 450", 0), 0u);

  const HlslConstantBuffer* b = onlyBuffer(x);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->name, "vs_constants");
  EXPECT_EQ(b->bufferRegister, 0u);
  EXPECT_EQ(b->binding, HLSL_VERTEX_BINDING_BASE);
  struct Expected {
    const char* name;
    uint32_t offset, size, elements, stride;
  };
  // Offsets follow from the sizes before them. PALETTE starts at 128 after two 64-byte matrices
  // and takes 192 * 64 = 12288 bytes, which puts C at 12416. Lights takes 8 * 16 = 128 bytes from
  // 12496, so Flags starts at 12624, and its 16 bytes end at the buffer size of 12640. Zero
  // elements and stride mark a member that is not an array.
  const Expected expected[] = {{"A", 0, 64, 0, 0},           {"B", 64, 64, 0, 0},
                               {"PALETTE", 128, 12288, 192, 64}, {"C", 12416, 64, 0, 0},
                               {"Light", 12480, 16, 0, 0},   {"Lights", 12496, 128, 8, 16},
                               {"Flags", 12624, 16, 0, 0}};
  ASSERT_EQ(b->members.size(), std::size(expected));
  for (const Expected& e : expected) {
    const HlslConstantMember* m = hlslFindConstantMember(*b, e.name);
    ASSERT_NE(m, nullptr) << e.name;
    EXPECT_EQ(m->offset, e.offset) << e.name;
    EXPECT_EQ(m->size, e.size) << e.name;
    EXPECT_EQ(m->elements, e.elements) << e.name;
    EXPECT_EQ(m->arrayStride, e.stride) << e.name;
  }
  EXPECT_EQ(hlslFindConstantMember(*b, "C")->offset / 4, 3104u);  // the float offset the effect uses
  EXPECT_EQ(b->size, 12640u);

  ASSERT_EQ(x.textures.size(), 16u);
  // GL has one set of texture units for all stages, so vertex textures are shifted by the binding
  // base, while pixel textures keep their register number. All 16 textures use sampler register 0,
  // which is why a single sampler is reflected.
  for (const HlslTextureBinding& t : x.textures) {
    EXPECT_EQ(t.name, "VT" + std::to_string(t.textureRegister));
    EXPECT_EQ(t.samplerRegister, 0);
    EXPECT_EQ(t.textureUnit, HLSL_VERTEX_BINDING_BASE + t.textureRegister);
    EXPECT_NE(x.glsl.find("layout(binding = " + std::to_string(t.textureUnit) + ") uniform sampler2D " + t.glslName + ";"),
              std::string::npos);
  }
  ASSERT_EQ(x.samplers.size(), 1u);
  EXPECT_EQ(x.samplers[0].name, "smpvs");

  // Every input of the vertex format by its semantic, each at a location of its own that the GLSL
  // declares.
  const std::pair<const char*, uint32_t> semantics[] = {{"POSITION", 0}, {"BLENDWEIGHT", 0}, {"NORMAL", 0},
                                                        {"COLOR", 0},    {"COLOR", 1},       {"TEXCOORD", 0},
                                                        {"TEXCOORD", 1}, {"TEXCOORD", 2},    {"TEXCOORD", 3}};
  ASSERT_EQ(x.inputs.size(), std::size(semantics));
  // One bit per location already taken. Location 3 sets bit value 8, and a second input at 3 would
  // find it set. The check for less than 32 has to come before the shift, because shifting a
  // 32-bit value by 32 or more is undefined.
  uint32_t seen = 0;
  for (auto [name, index] : semantics) {
    const HlslSignatureElement* e = hlslFindSignatureElement(x.inputs, name, index);
    ASSERT_NE(e, nullptr) << name << index;
    ASSERT_LT(e->location, 32u);
    EXPECT_EQ(seen & (1u << e->location), 0u) << "location used twice";
    seen |= 1u << e->location;
    EXPECT_NE(x.glsl.find("layout(location = " + std::to_string(e->location) + ") in "), std::string::npos);
    EXPECT_NE(x.glsl.find(" " + e->glslName + ";"), std::string::npos);
  }
  // SV_POSITION is GL's gl_Position, the ten interpolants are outputs.
  EXPECT_NE(x.glsl.find("gl_Position ="), std::string::npos);
  EXPECT_EQ(x.outputs.size(), 10u);
}

TEST(HlslCompile, PixelProgramReflectsTexturesOutputsAndFlowControl) {
  CompileResult r = compileProgram(PIXEL_PROGRAM, "RenderPassPS0", "ps_5_0", PS_FLAGS);
  ASSERT_EQ(r.hr, HLSL_OK) << r.messages;
  const HlslReflection& x = r.reflection;
  EXPECT_EQ(x.stage, HlslStage::PIXEL);

  const HlslConstantBuffer* b = onlyBuffer(x);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->name, "ps_constants");
  EXPECT_EQ(b->binding, 0u);
  EXPECT_EQ(hlslFindConstantMember(*b, "Tint")->offset, 16u);

  ASSERT_EQ(x.textures.size(), 16u);
  for (const HlslTextureBinding& t : x.textures) {
    EXPECT_EQ(t.name, "T" + std::to_string(t.textureRegister));
    EXPECT_EQ(t.textureUnit, t.textureRegister);  // pixel textures keep their register as unit
    EXPECT_EQ(t.samplerRegister, 0);
  }
  ASSERT_EQ(x.samplers.size(), 1u);
  EXPECT_EQ(x.samplers[0].name, "smp");

  const HlslSignatureElement* target = hlslFindSignatureElement(x.outputs, "SV_TARGET", 0);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->location, 0u);
  EXPECT_NE(x.glsl.find("gl_FragDepth ="), std::string::npos);
  EXPECT_NE(x.glsl.find("gl_FragCoord"), std::string::npos);
  EXPECT_NE(x.glsl.find("discard;"), std::string::npos);
  // The loops and the blend function are expected to survive in the GLSL; a translator that
  // unrolled or inlined them completely would fail here.
  EXPECT_NE(x.glsl.find("while ("), std::string::npos);
  EXPECT_NE(x.glsl.find("for ("), std::string::npos);
  EXPECT_NE(x.glsl.find("blend("), std::string::npos);
}

// The stages are compiled separately, and GL joins them by location number, not by semantic. Both
// compiles must therefore arrive at the same number for the same semantic without seeing each
// other. The equal counts, together with a match for each pixel input, leave no vertex output
// without a reader.
TEST(HlslCompile, InterpolantsMeetAtTheSameLocationsInBothStages) {
  CompileResult vs = compileProgram(VERTEX_PROGRAM, "RenderPassVS0", "vs_5_0", VS_FLAGS);
  CompileResult ps = compileProgram(PIXEL_PROGRAM, "RenderPassPS0", "ps_5_0", PS_FLAGS);
  ASSERT_EQ(vs.hr, HLSL_OK);
  ASSERT_EQ(ps.hr, HLSL_OK);
  ASSERT_EQ(ps.reflection.inputs.size(), vs.reflection.outputs.size());
  for (const HlslSignatureElement& in : ps.reflection.inputs) {
    const HlslSignatureElement* out = hlslFindSignatureElement(vs.reflection.outputs, in.semanticName, in.semanticIndex);
    ASSERT_NE(out, nullptr) << in.semanticName << in.semanticIndex;
    EXPECT_EQ(out->location, in.location) << in.semanticName << in.semanticIndex;
  }
}

// The input struct lists all index 0 semantics before the index 1 ones, so two fields of one
// semantic are never neighbours. Each must still be found by name and index, at a location of its
// own; if the index were lost, NORMAL1 would be missing or would share the location of NORMAL0.
TEST(HlslCompile, MorphInputsKeepTheirSemanticIndices) {
  const std::string text = R"(cbuffer vs_constants : register(b0)
{
  float4x4 WORLDVIEWPROJ;
  float4 Interpolant;
};


struct VS_INPUT
{
  float4 v0 : POSITION0;
  float3 v3 : NORMAL0;
  float2 v7 : TEXCOORD0;
  float4 v1 : POSITION1;
  float3 v4 : NORMAL1;
  float2 v8 : TEXCOORD1;
};

struct VS_OUTPUT1
{
  float4 p0 : SV_POSITION;
  float4 t0 : TEXCOORD0;
};

VS_OUTPUT1 RenderPassVS1(VS_INPUT i)
{
  VS_OUTPUT1 o;
  float4 r0 = lerp(i.v0, i.v1, Interpolant.x);
  o.p0 = mul(r0, WORLDVIEWPROJ);
  o.t0 = float4(lerp(i.v7, i.v8, Interpolant.x), lerp(i.v3.xy, i.v4.xy, Interpolant.x));
  return o;
}
)";
  CompileResult r = compileProgram(text, "RenderPassVS1", "vs_5_0", VS_FLAGS);
  ASSERT_EQ(r.hr, HLSL_OK) << r.messages;
  ASSERT_EQ(r.reflection.inputs.size(), 6u);
  uint32_t seen = 0;
  for (const char* name : {"POSITION", "NORMAL", "TEXCOORD"}) {
    for (uint32_t index : {0u, 1u}) {
      const HlslSignatureElement* e = hlslFindSignatureElement(r.reflection.inputs, name, index);
      ASSERT_NE(e, nullptr) << name << index;
      EXPECT_EQ(seen & (1u << e->location), 0u);
      seen |= 1u << e->location;
    }
  }
}

TEST(HlslCompile, RowMajorPackingMakesMulAColumnMajorProductOfTheSameBytes) {
  // With row-major packing the buffer holds each matrix row by row; GL reads those bytes as the
  // columns of a mat4, so mul(v, M) must come out as M * v. Without the flag HLSL's column-major
  // rule gives the transposed product.
  const std::string text = R"(cbuffer vs_constants : register(b0)
{
  float4x4 WORLD;
};

struct VS_INPUT
{
  float4 v0 : POSITION;
};

struct VS_OUTPUT0
{
  float4 p0 : SV_POSITION;
};

VS_OUTPUT0 RenderPassVS0(VS_INPUT i)
{
  VS_OUTPUT0 o;
  o.p0 = mul(i.v0, WORLD);
  return o;
}
)";
  CompileResult rowMajor = compileProgram(text, "RenderPassVS0", "vs_5_0", VS_FLAGS);
  ASSERT_EQ(rowMajor.hr, HLSL_OK) << rowMajor.messages;
  EXPECT_NE(rowMajor.reflection.glsl.find(".WORLD * i.v0"), std::string::npos) << rowMajor.reflection.glsl;
  // A row_major qualifier would make GL read the bytes as rows and undo the match. For example,
  // the matrix's fourth row lies at bytes 48 to 63; GL takes it as the fourth column and scales it
  // by v.w, just as mul(v, M) does.
  EXPECT_EQ(rowMajor.reflection.glsl.find("row_major"), std::string::npos);

  // Only a difference is asserted: the packing flag has to reach the generated product.
  CompileResult columnMajor = compileProgram(text, "RenderPassVS0", "vs_5_0", 0);
  ASSERT_EQ(columnMajor.hr, HLSL_OK) << columnMajor.messages;
  EXPECT_NE(columnMajor.reflection.glsl, rowMajor.reflection.glsl);
}

TEST(HlslCompile, FmodKeepsTheSignOfTheDividend) {
  // Constant arguments must not be folded with GLSL's mod rule, which would give 1.
  const std::string text = R"(struct PS_OUTPUT
{
  float4 Out : SV_Target;
};

struct VS_OUTPUT0
{
  float4 p0 : SV_POSITION;
  float4 t0 : TEXCOORD0;
};

PS_OUTPUT RenderPassPS0(VS_OUTPUT0 i)
{
  PS_OUTPUT o;
  float4 r0;
  r0.x = fmod(-3, 2);
  r0.y = fmod(i.t0.x, i.t0.y);
  r0.zw = fmod(i.t0.zw, 2.0f);
  r0.x = r0.x + i.t0.x % i.t0.w;
  o.Out = r0;
  return o;
}
)";
  CompileResult r = compileProgram(text, "RenderPassPS0", "ps_5_0", PS_FLAGS);
  ASSERT_EQ(r.hr, HLSL_OK) << r.messages;
  // In the loop below, each "mod(" must be the tail of "yubFmod(", so the four characters before
  // it are compared. Searching on from one past the last hit covers every occurrence.
  const std::string& glsl = r.reflection.glsl;
  // No GLSL mod anywhere: fmod and the float % both use the truncating formula.
  for (size_t at = glsl.find("mod("); at != std::string::npos; at = glsl.find("mod(", at + 1))
    EXPECT_EQ(glsl.compare(at - 4, 4, "yubF"), 0) << glsl;
  // GLSL's mod rounds down: -3 - 2 * floor(-1.5) = 1. HLSL truncates: -3 - 2 * trunc(-1.5) = -1. A
  // literal 1.0 here would mean the constants had been folded with the wrong rule.
  EXPECT_EQ(glsl.find("r0.x = 1.0"), std::string::npos) << glsl;
  // The constants must still arrive as -3.0 and 2.0 in temporaries, which shows the call was left
  // for the shader to evaluate. The % operator, checked last, has the formula written out in
  // place.
  EXPECT_NE(glsl.find("float param = -3.0;\n    float param_1 = 2.0;"), std::string::npos) << glsl;
  EXPECT_NE(glsl.find("r0.x = yubFmod(param, param_1);"), std::string::npos) << glsl;
  EXPECT_NE(glsl.find("return x - (y * trunc(x / y));"), std::string::npos) << glsl;
  EXPECT_NE(glsl.find("trunc(i.t0.x / i.t0.w)"), std::string::npos) << glsl;

  // The same formula on the CPU, against C's fmod, which has HLSL's rule.
  auto hlslRule = [](float x, float y) { return x - (y * std::trunc(x / y)); };
  // Each row is x, y and the expected remainder, covering all four sign pairs; the result takes
  // the sign of x. For -7.5 and 2, the quotient -3.75 truncates to -3, and -7.5 + 6 = -1.5.
  const float cases[][3] = {{-3, 2, -1}, {3, -2, 1}, {-3, -2, -1}, {3, 2, 1}, {-7.5f, 2, -1.5f}, {5.25f, 0.5f, 0.25f}};
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(hlslRule(c[0], c[1]), c[2]) << c[0] << " " << c[1];
    EXPECT_FLOAT_EQ(std::fmod(c[0], c[1]), c[2]);
  }
}

// Moving T15 to t16 keeps the number of textures at 16, so it is the register number that is
// refused, not the count.
TEST(HlslCompile, TextureRegistersBeyondFifteenAreRefused) {
  std::string text = replaced(PIXEL_PROGRAM, "register(t15)", "register(t16)");
  CompileResult r = compileProgram(text, "RenderPassPS0", "ps_5_0", PS_FLAGS);
  EXPECT_EQ(r.hr, HLSL_E_FAIL);
  EXPECT_NE(r.messages.find("error: texture 'T15' uses register t16"), std::string::npos) << r.messages;
}

// Two kinds of failure are kept apart. A null pointer for the text, entry point, target or code
// result gives HLSL_E_INVALIDARG, while arguments that are present but unusable give HLSL_E_FAIL.
TEST(HlslCompile, BadArgumentsAndTargets) {
  HlslBlobPtr code, errors;
  const char* text = VERTEX_PROGRAM.c_str();
  EXPECT_EQ(hlslCompile(text, VERTEX_PROGRAM.size(), nullptr, "RenderPassVS0", "vs_5_0", VS_FLAGS, 0, nullptr, &errors),
            HLSL_E_INVALIDARG);
  EXPECT_EQ(hlslCompile(nullptr, 10, nullptr, "RenderPassVS0", "vs_5_0", VS_FLAGS, 0, &code, &errors), HLSL_E_INVALIDARG);
  EXPECT_EQ(hlslCompile(text, VERTEX_PROGRAM.size(), nullptr, nullptr, "vs_5_0", VS_FLAGS, 0, &code, &errors),
            HLSL_E_INVALIDARG);
  EXPECT_EQ(hlslCompile(text, VERTEX_PROGRAM.size(), nullptr, "RenderPassVS0", nullptr, VS_FLAGS, 0, &code, &errors),
            HLSL_E_INVALIDARG);

  EXPECT_EQ(hlslCompile(text, VERTEX_PROGRAM.size(), nullptr, "RenderPassVS0", "gs_5_0", VS_FLAGS, 0, &code, &errors),
            HLSL_E_FAIL);
  EXPECT_EQ(code, nullptr);
  EXPECT_STREQ(hlslBlobText(errors.get()), "error: unsupported target 'gs_5_0'\n");

  // A missing entry point fails with a message, and no message blob is needed to learn that.
  EXPECT_EQ(hlslCompile(text, VERTEX_PROGRAM.size(), nullptr, "RenderPassVS7", "vs_5_0", VS_FLAGS, 0, &code, nullptr),
            HLSL_E_FAIL);
  EXPECT_EQ(code, nullptr);
  EXPECT_EQ(hlslCompile(text, VERTEX_PROGRAM.size(), nullptr, "RenderPassVS7", "vs_5_0", VS_FLAGS, 0, &code, &errors),
            HLSL_E_FAIL);
  EXPECT_NE(std::string(hlslBlobText(errors.get())).find("error: "), std::string::npos);

  // The size is what counts, not a terminating zero; a zero byte inside the text is refused.
  std::string withZero = VERTEX_PROGRAM;
  withZero[10] = '\0';
  EXPECT_EQ(hlslCompile(withZero.data(), withZero.size(), nullptr, "RenderPassVS0", "vs_5_0", VS_FLAGS, 0, &code, &errors),
            HLSL_E_FAIL);
  EXPECT_EQ(hlslCompile(text, 0, nullptr, "RenderPassVS0", "vs_5_0", VS_FLAGS, 0, &code, &errors), HLSL_E_FAIL);
  // The size passed here is larger than the real text, so the limit must be checked before any
  // byte is read; reading first would run past the end of the string.
  EXPECT_EQ(hlslCompile(text, HLSL_MAX_SOURCE_BYTES + 1, nullptr, "RenderPassVS0", "vs_5_0", VS_FLAGS, 0, &code, &errors),
            HLSL_E_FAIL);
}

// The longest run of conditions the source bounds accept compiles, on the compile thread's own
// stack, even from a caller with a small stack (one past the bound is refused before the front end).
TEST(HlslCompile, TheLargestAcceptedConditionChainCompilesFromASmallStack) {
  std::string text = "struct PS_OUTPUT { float4 Out : SV_Target; };\n"
                     "PS_OUTPUT RenderPassPS0(float4 p : SV_POSITION)\n{\n  PS_OUTPUT o;\n  float4 r0 = p;\n";
  // As deep as the nesting bound lets conditions go (the function's brace and each condition's
  // parentheses count too), the rest of the run in a row inside the innermost.
  const size_t nested = HLSL_MAX_NESTING - 4;
  // The first loop leaves its conditions open and the second adds closed ones until the total
  // reaches the flow limit; the row of braces after them closes the open ones. With limits of 10
  // and 30, for instance, 6 would nest and 24 would follow inside.
  for (size_t i = 0; i < nested; ++i) text += "  if (r0.x > 0.5f)\n  {\n";
  for (size_t i = nested; i < HLSL_MAX_FLOW_STATEMENTS; ++i) text += "  if (r0.x > 0.5f)\n  {\n    r0 = r0 * 0.5f;\n  }\n";
  text += std::string(nested, '}') + "\n  o.Out = r0;\n  return o;\n}\n";
  // Confirms that the source bounds accept this text. Without it, an early refusal would look like
  // a failure of the compile itself.
  ASSERT_EQ(hlslCheckSource(text, ""), "");
  int32_t result = 0;
  std::string messages;
  // A caller's thread with a stack far too small for the libraries' recursion.
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  // 256 << 10 is 262144 bytes, or 256 KiB.
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, 256 << 10), 0);
  // pthread_create passes a single pointer, so the text and the places for the results travel
  // together. They point at locals of this test, which have to stay alive until the thread is
  // joined.
  struct Call {
    const std::string* text;
    int32_t* result;
    std::string* messages;
  } call{&text, &result, &messages};
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attributes,
                           [](void* argument) -> void* {
                             Call& c = *static_cast<Call*>(argument);
                             HlslBlobPtr code, errors;
                             *c.result = hlslCompile(c.text->data(), c.text->size(), nullptr, "RenderPassPS0", "ps_5_0",
                                                     0, 0, &code, &errors);
                             *c.messages = hlslBlobText(errors.get());
                             return nullptr;
                           },
                           &call),
            0);
  // The join makes the thread's writes to result and messages visible here, so both may be read
  // only after it.
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
  EXPECT_EQ(result, HLSL_OK) << messages;
}
