/*
 * Rebuilds an HLSL view of a compiled SPIR-V module through SPIRV-Cross. Binding numbers are
 * turned back into registers by undoing hlslSpirvBinding, so the stage passed in must be the one
 * the module was compiled for. The names and signature are read from the full module first; only
 * then are the semantic decorations stripped from the copy kept for the device. The result is
 * built in a local and reaches the caller only when every step has passed.
 */
#include "platform/hlsl/hlsl_spirv_output.h"

#include <cstring>

#include "platform/hlsl/hlsl_cross_reflection.h"

namespace {

// The register a binding came from, when it lies in the stage's range of that kind.
bool registerOf(HlslStage stage, HlslRegisterKind kind, uint32_t binding, uint32_t count, uint32_t* reg) {
  const uint32_t base = hlslSpirvBinding(stage, kind, 0);
  // The lower bound is tested first because the subtraction is unsigned and would wrap. For a
  // vertex texture the base is 48, so binding 50 gives register 2 and binding 47 is refused.
  if (binding < base || binding - base >= count) return false;
  *reg = binding - base;
  return true;
}

}  // namespace

void hlslSpirvDropSemantics(std::vector<uint32_t>& spirv) {
  constexpr uint32_t HEADER_WORDS = 5, OP_EXTENSION = 10, OP_DECORATE_ID = 332, OP_DECORATE_STRING = 5632,
                     OP_MEMBER_DECORATE_STRING = 5633;
  if (spirv.size() < HEADER_WORDS) return;
  std::vector<uint32_t> kept(spirv.begin(), spirv.begin() + HEADER_WORDS);
  for (size_t i = HEADER_WORDS; i < spirv.size();) {
    // An instruction's first word holds its length in words above and its opcode below: 0x00040047
    // is 4 words of opcode 71.
    const uint32_t words = spirv[i] >> 16, op = spirv[i] & 0xFFFFu;
    // A length of 0 would keep the loop on the same word for ever, and one past the end would copy
    // beyond the vector.
    if (words == 0 || i + words > spirv.size()) return;  // malformed: left as it is
    bool drop = op == OP_DECORATE_STRING || op == OP_MEMBER_DECORATE_STRING || op == OP_DECORATE_ID;
    if (op == OP_EXTENSION && words > 1) {
      const char* name = reinterpret_cast<const char*>(&spirv[i + 1]);
      // The name is a literal padded with zeros to whole words; the bound keeps the scan inside
      // this instruction.
      const std::string text(name, strnlen(name, (words - 1) * 4));
      drop = text == "SPV_GOOGLE_hlsl_functionality1" || text == "SPV_GOOGLE_decorate_string";
    }
    if (!drop) kept.insert(kept.end(), spirv.begin() + long(i), spirv.begin() + long(i + words));
    i += words;
  }
  spirv = std::move(kept);
}

bool hlslSpirvReflect(const std::vector<uint32_t>& spirv, HlslStage stage, HlslReflection& out, std::string& error) {
  HlslCrossContext ctx;
  spvc_parsed_ir ir = nullptr;
  spvc_compiler compiler = nullptr;
  if (ctx.get() == nullptr ||
      spvc_context_parse_spirv(ctx.get(), spirv.data(), spirv.size(), &ir) != SPVC_SUCCESS ||
      spvc_context_create_compiler(ctx.get(), SPVC_BACKEND_NONE, ir, SPVC_CAPTURE_MODE_TAKE_OWNERSHIP, &compiler) !=
          SPVC_SUCCESS) {
    // Without a context there is nothing to ask for the last error, hence the fixed text.
    error = ctx.get() ? ctx.lastError() : "could not create the SPIR-V reader";
    return false;
  }
  // Only what the entry point uses needs a descriptor.
  spvc_set active = nullptr;
  spvc_resources resources = nullptr;
  if (spvc_compiler_get_active_interface_variables(compiler, &active) != SPVC_SUCCESS ||
      spvc_compiler_create_shader_resources_for_active_variables(compiler, &resources, active) != SPVC_SUCCESS) {
    error = ctx.lastError();
    return false;
  }

  HlslReflection x;
  x.stage = stage;
  auto binding = [&](const spvc_reflected_resource& r) {
    return spvc_compiler_get_decoration(compiler, r.id, SpvDecorationBinding);
  };
  HlslResourceList samplers = hlslResourceList(resources, SPVC_RESOURCE_TYPE_SEPARATE_SAMPLERS);
  for (size_t i = 0; i < samplers.count; ++i) {
    uint32_t reg = 0;
    // The stage makes no difference here: samplers of both stages share one range.
    if (!registerOf(stage, HlslRegisterKind::SAMPLER, binding(samplers.items[i]), HLSL_SAMPLER_REGISTERS, &reg)) {
      error = "sampler '" + std::string(samplers.items[i].name) + "' uses a register above s15";
      return false;
    }
    x.samplers.push_back({samplers.items[i].name, reg});
  }
  HlslResourceList images = hlslResourceList(resources, SPVC_RESOURCE_TYPE_SEPARATE_IMAGE);
  for (size_t i = 0; i < images.count; ++i) {
    HlslTextureBinding t;
    t.name = images.items[i].name;
    // The unit keeps the raw binding while the register is counted within the stage's range:
    // vertex t3 has unit 51 and register 3.
    t.textureUnit = binding(images.items[i]);
    if (!registerOf(stage, HlslRegisterKind::TEXTURE, t.textureUnit, HLSL_TEXTURE_REGISTERS, &t.textureRegister)) {
      error = "texture '" + t.name + "' uses a register above t15";
      return false;
    }
    x.textures.push_back(std::move(t));
  }
  HlslResourceList buffers = hlslResourceList(resources, SPVC_RESOURCE_TYPE_UNIFORM_BUFFER);
  for (size_t i = 0; i < buffers.count; ++i) {
    HlslConstantBuffer b;
    b.name = buffers.items[i].name;
    b.binding = binding(buffers.items[i]);
    if (!registerOf(stage, HlslRegisterKind::CONSTANT_BUFFER, b.binding, HLSL_CONSTANT_BUFFER_REGISTERS,
                    &b.bufferRegister)) {
      error = "constant buffer '" + b.name + "' uses a register above b13";
      return false;
    }
    if (!hlslCollectConstantBuffer(compiler, buffers.items[i], b)) {
      error = ctx.lastError();
      return false;
    }
    x.constantBuffers.push_back(std::move(b));
  }
  hlslCollectSignature(compiler, hlslResourceList(resources, SPVC_RESOURCE_TYPE_STAGE_INPUT), x.inputs);
  hlslCollectSignature(compiler, hlslResourceList(resources, SPVC_RESOURCE_TYPE_STAGE_OUTPUT), x.outputs);
  // Works on a copy, so the caller's module keeps its decorations.
  x.spirv = spirv;
  hlslSpirvDropSemantics(x.spirv);
  out = std::move(x);
  return true;
}
