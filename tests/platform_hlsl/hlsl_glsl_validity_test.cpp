#include <gtest/gtest.h>

#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>

#include <memory>
#include <string>

#include "hlsl_test_programs.h"

namespace {

// Parses both GLSL texts as OpenGL 4.50 and links them into one program, the way a GL driver
// would; returns the front end's log, empty when all is well.
std::string checkGlslProgram(const std::string& vertexGlsl, const std::string& fragmentGlsl) {
  glslang::InitializeProcess();
  const EShMessages messages = static_cast<EShMessages>(EShMsgDefault);
  auto parse = [&](EShLanguage language, const std::string& text, std::string& log) {
    auto shader = std::make_unique<glslang::TShader>(language);
    const char* strings[] = {text.c_str()};
    shader->setStrings(strings, 1);
    shader->setEnvInput(glslang::EShSourceGlsl, language, glslang::EShClientOpenGL, 100);
    shader->setEnvClient(glslang::EShClientOpenGL, glslang::EShTargetOpenGL_450);
    if (!shader->parse(GetDefaultResources(), 450, ECoreProfile, false, false, messages)) log += shader->getInfoLog();
    return shader;
  };
  std::string log;
  auto vertex = parse(EShLangVertex, vertexGlsl, log);
  auto fragment = parse(EShLangFragment, fragmentGlsl, log);
  if (log.empty()) {
    glslang::TProgram program;
    program.addShader(vertex.get());
    program.addShader(fragment.get());
    if (!program.link(messages)) log += program.getInfoLog();
  }
  glslang::FinalizeProcess();
  return log;
}

}  // namespace

TEST(HlslGlslValidity, BothStagesAreValidGlsl450AndLinkTogether) {
  CompileResult vs = compileProgram(VERTEX_PROGRAM, "RenderPassVS0", "vs_5_0", VS_FLAGS);
  CompileResult ps = compileProgram(PIXEL_PROGRAM, "RenderPassPS0", "ps_5_0", PS_FLAGS);
  ASSERT_EQ(vs.hr, HLSL_OK) << vs.messages;
  ASSERT_EQ(ps.hr, HLSL_OK) << ps.messages;
  EXPECT_EQ(checkGlslProgram(vs.reflection.glsl, ps.reflection.glsl), "");
}

TEST(HlslGlslValidity, BrokenGlslIsNoticed) {
  // The check itself must fail on bad text, or the test above proves nothing.
  EXPECT_NE(checkGlslProgram("#version 450\nvoid main() { gl_Position = nope; }\n",
                             "#version 450\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n"),
            "");
}

TEST(HlslGlslValidity, EffectWithoutConstantsOrTextures) {
  // The vertex program always declares its constant buffer, here without members; the pixel
  // program declares a texture it never reads.
  const std::string vertex = R"(cbuffer vs_constants : register(b0)
{
};


struct VS_INPUT
{
  float4 v0 : POSITION;
  float4 v5 : COLOR0;
};

struct VS_OUTPUT0
{
  float4 p0 : SV_POSITION;
  float4 v0 : COLOR0;
};

VS_OUTPUT0 RenderPassVS0(VS_INPUT i)
{
  VS_OUTPUT0 o;
  o.p0 = i.v0;
  o.v0 = i.v5;
  return o;
}
)";
  const std::string pixel = R"(Texture2D Unused : register(t2);

struct PS_OUTPUT
{
  float4 Out : SV_Target;
};

struct VS_OUTPUT0
{
  float4 p0 : SV_POSITION;
  float4 v0 : COLOR0;
};

SamplerState smp : register(s0);

PS_OUTPUT RenderPassPS0(VS_OUTPUT0 i)
{
  PS_OUTPUT o;
  o.Out = i.v0;
  return o;
}
)";
  CompileResult vs = compileProgram(vertex, "RenderPassVS0", "vs_5_0", VS_FLAGS);
  CompileResult ps = compileProgram(pixel, "RenderPassPS0", "ps_5_0", PS_FLAGS);
  ASSERT_EQ(vs.hr, HLSL_OK) << vs.messages;
  ASSERT_EQ(ps.hr, HLSL_OK) << ps.messages;
  EXPECT_TRUE(vs.reflection.constantBuffers.empty());
  EXPECT_TRUE(ps.reflection.textures.empty());
  EXPECT_EQ(vs.reflection.glsl.find("uniform"), std::string::npos) << vs.reflection.glsl;
  EXPECT_EQ(checkGlslProgram(vs.reflection.glsl, ps.reflection.glsl), "");
}
