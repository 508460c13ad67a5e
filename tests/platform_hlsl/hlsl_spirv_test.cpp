// The SPIR-V output: valid for Vulkan, registers at the bindings the device finds them at again,
// constant-buffer members at HLSL's offsets.

#include <gtest/gtest.h>

#include <spirv-tools/libspirv.hpp>

#include <string>

#include "device_effect_programs.h"
#include "hlsl_test_programs.h"
#include "platform/hlsl/hlsl_spirv_output.h"

namespace {

// Counterpart of compileProgram that asks for SPIR-V output. The words arrive inside the same
// reflection record, which is read back only after a successful compile; otherwise the reflection
// stays empty and messages holds the reason.
CompileResult compileSpirv(const std::string& text, const char* entry, const char* target, uint32_t flags) {
  CompileResult r;
  HlslBlobPtr code, errors;
  r.hr = hlslCompile(text.data(), text.size(), nullptr, entry, target, flags, 0, &code, &errors, HlslOutput::SPIRV);
  r.messages = hlslBlobText(errors.get());
  if (r.hr == HLSL_OK) {
    EXPECT_TRUE(hlslReflectionRead(code->bytes.data(), code->bytes.size(), r.reflection));
  }
  return r;
}

// The validator's findings, empty for a valid module.
std::string validate(const std::vector<uint32_t>& words) {
  // The consumer appends to findings by reference and ignores the level, so a warning counts as a
  // finding too.
  spvtools::SpirvTools tools(SPV_ENV_VULKAN_1_0);
  std::string findings;
  tools.SetMessageConsumer([&](spv_message_level_t, const char*, const spv_position_t& at, const char* message) {
    findings += "word " + std::to_string(at.index) + ": " + message + "\n";
  });
  // A refusal without any message must still give a non-empty result, because callers take "" for
  // valid.
  if (!tools.Validate(words) && findings.empty()) findings = "invalid";
  return findings;
}

TEST(HlslSpirv, DeviceEffectProgramsAreValidForVulkan) {
  const std::vector<DeviceEffectProgram> programs = deviceEffectPrograms();
  // Guards against an empty or shortened list, with which the loop below would pass without
  // checking much.
  ASSERT_GE(programs.size(), 90u);
  for (const DeviceEffectProgram& p : programs) {
    const std::string label = p.effect + " pass " + std::to_string(p.pass) + (p.vertex ? " vs" : " ps");
    const CompileResult r = compileSpirv(p.text, p.entry.c_str(), p.vertex ? "vs_5_0" : "ps_5_0", deviceEffectFlags(p));
    ASSERT_EQ(r.hr, HLSL_OK) << label << ": " << r.messages;
    // The record carries one form of the program: with SPIR-V output the GLSL text stays empty.
    EXPECT_TRUE(r.reflection.glsl.empty());
    EXPECT_EQ(validate(r.reflection.spirv), "") << label;
    // Bindings are compared with what hlslSpirvBinding computes from stage, kind and register, so
    // the compiler's result and that function must agree for every buffer and texture of every
    // effect.
    const HlslStage stage = p.vertex ? HlslStage::VERTEX : HlslStage::PIXEL;
    for (const HlslConstantBuffer& b : r.reflection.constantBuffers)
      EXPECT_EQ(b.binding, hlslSpirvBinding(stage, HlslRegisterKind::CONSTANT_BUFFER, b.bufferRegister)) << label;
    for (const HlslTextureBinding& t : r.reflection.textures)
      EXPECT_EQ(t.textureUnit, hlslSpirvBinding(stage, HlslRegisterKind::TEXTURE, t.textureRegister)) << label;
  }
}

// Shows that validate can fail at all; without this, the empty findings elsewhere would prove
// little.
TEST(HlslSpirv, ValidatorRefusesABrokenModule) {
  const CompileResult r = compileSpirv(PIXEL_PROGRAM, "RenderPassPS0", "ps_5_0", PS_FLAGS);
  ASSERT_EQ(r.hr, HLSL_OK) << r.messages;
  std::vector<uint32_t> broken = r.reflection.spirv;
  broken.resize(broken.size() - 3);  // the last instructions cut short
  EXPECT_NE(validate(broken), "");
}

TEST(HlslSpirv, RegistersOfEachStageHaveBindingsOfTheirOwn) {
  const std::string pixel = R"(cbuffer ps_constants : register(b0) { float3 a; float b; float2 c; float3 d; };
Texture2D first : register(t0);
Texture2D later : register(t3);
SamplerState smp : register(s0);
float4 RenderPassPS0(float4 p : SV_POSITION, float2 uv : TEXCOORD0) : SV_Target {
  return first.Sample(smp, uv) + later.Sample(smp, uv) * float4(a, b) + float4(c, d.xy);
})";
  const CompileResult ps = compileSpirv(pixel, "RenderPassPS0", "ps_5_0", PS_FLAGS);
  ASSERT_EQ(ps.hr, HLSL_OK) << ps.messages;
  ASSERT_EQ(ps.reflection.textures.size(), 2u);
  // The textures are told apart by name, so their order does not matter. Pixel textures start at
  // binding 16: t0 gives 16 and t3 gives 19.
  for (const HlslTextureBinding& t : ps.reflection.textures)
    EXPECT_EQ(t.textureUnit, t.name == "later" ? 19u : 16u) << t.name;
  ASSERT_EQ(ps.reflection.samplers.size(), 1u);
  EXPECT_EQ(ps.reflection.samplers[0].samplerRegister, 0u);
  ASSERT_EQ(ps.reflection.constantBuffers.size(), 1u);
  const HlslConstantBuffer& b = ps.reflection.constantBuffers[0];
  EXPECT_EQ(b.binding, 0u);
  // HLSL packing: b fills a's register, c starts the next, d does not fit beside c and takes a third.
  const uint32_t offsets[] = {0, 12, 16, 32};
  // In bytes: a takes 0 to 11, b 12 to 15 and c 16 to 23. d needs 12 bytes, and from 24 it would
  // run to 36, across the boundary at 32, so it starts at 32.
  ASSERT_EQ(b.members.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(b.members[i].offset, offsets[i]) << b.members[i].name;

  // The same kinds of registers in the other stage must land elsewhere, as both stages' bindings
  // share one number range. Vertex bindings lie 32 higher: b0 goes from 0 to 32, and t2 becomes 32
  // + 16 + 2 = 50.
  const std::string vertex = R"(cbuffer vs_constants : register(b0) { float4x4 WORLD; };
Texture2D height : register(t2);
SamplerState smpvs : register(s0);
float4 RenderPassVS0(float4 p : POSITION, float2 uv : TEXCOORD0) : SV_POSITION {
  return mul(p, WORLD) + height.SampleLevel(smpvs, uv, 0);
})";
  const CompileResult vs = compileSpirv(vertex, "RenderPassVS0", "vs_5_0", VS_FLAGS);
  ASSERT_EQ(vs.hr, HLSL_OK) << vs.messages;
  ASSERT_EQ(vs.reflection.constantBuffers.size(), 1u);
  EXPECT_EQ(vs.reflection.constantBuffers[0].binding, 32u);
  ASSERT_EQ(vs.reflection.textures.size(), 1u);
  EXPECT_EQ(vs.reflection.textures[0].textureUnit, 50u);
  ASSERT_EQ(vs.reflection.inputs.size(), 2u);
  // Vertex inputs must still be found by their HLSL semantic when the output is SPIR-V.
  EXPECT_NE(hlslFindSignatureElement(vs.reflection.inputs, "TEXCOORD", 0), nullptr);
  EXPECT_EQ(validate(vs.reflection.spirv), "");
}

}  // namespace
