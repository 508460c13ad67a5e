/*
 * Turns a SPIR-V module into GLSL 4.50 text plus the reflection that tells which register ended up
 * at which GL binding. hlslSpirvUseHlslRemainder patches the module first, as its change must be
 * in the words before they are parsed. hlslSpirvToGlsl then pairs textures with samplers, limits
 * the interface to what is used, rewrites bindings and names, and only after that generates the
 * text. The names in the text are read back last, because generating it may change them.
 */
#include "platform/hlsl/hlsl_glsl_output.h"

#include <map>

#include "platform/hlsl/hlsl_cross_reflection.h"

// Swaps each FMod for FRem in place; both take the same operands, so only the opcode changes. FRem
// keeps the sign of the dividend, as HLSL does: -5.5 by 2 gives -1.5, where FMod gives 0.5. The
// fmod macro put before the source covers only calls by that name, while this covers the
// instruction wherever it comes from.
void hlslSpirvUseHlslRemainder(std::vector<uint32_t>& spirv) {
  constexpr uint32_t OP_FREM = 140, OP_FMOD = 141, HEADER_WORDS = 5;
  size_t i = HEADER_WORDS;
  while (i < spirv.size()) {
    // The first word of an instruction holds its length in words in the high half and the opcode
    // in the low half: 0x0005008D is a five-word FMod and becomes 0x0005008C. A length of zero
    // would keep the loop on the same word forever.
    uint32_t words = spirv[i] >> 16;
    if (words == 0) break;  // malformed; the translator reports it
    if ((spirv[i] & 0xFFFFu) == OP_FMOD) spirv[i] = (words << 16) | OP_FREM;
    i += words;
  }
}

bool hlslSpirvToGlsl(const std::vector<uint32_t>& spirv, HlslStage stage, HlslReflection& out, std::string& error) {
  // Owns the parsed module, compiler, options and resource lists made below, so every early return
  // releases them.
  HlslCrossContext ctx;
  if (ctx.get() == nullptr) {
    error = "could not create the SPIR-V translator";
    return false;
  }
  spvc_parsed_ir ir = nullptr;
  spvc_compiler compiler = nullptr;
  spvc_compiler_options options = nullptr;
  // Each call needs the handle made by the one before, and the chain stops at the first failure.
  // The compiler takes over ir, which must not be used again afterwards.
  if (spvc_context_parse_spirv(ctx.get(), spirv.data(), spirv.size(), &ir) != SPVC_SUCCESS ||
      spvc_context_create_compiler(ctx.get(), SPVC_BACKEND_GLSL, ir, SPVC_CAPTURE_MODE_TAKE_OWNERSHIP, &compiler) != SPVC_SUCCESS ||
      spvc_compiler_create_compiler_options(compiler, &options) != SPVC_SUCCESS) {
    error = ctx.lastError();
    return false;
  }
  spvc_compiler_options_set_uint(options, SPVC_COMPILER_OPTION_GLSL_VERSION, 450);
  spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ES, SPVC_FALSE);
  spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_VULKAN_SEMANTICS, SPVC_FALSE);
  spvc_compiler_install_compiler_options(compiler, options);

  // GLSL has no separate textures and samplers: every texture read through a sampler becomes one
  // sampler2D; a texture only loaded from gets a dummy sampler.
  spvc_variable_id dummySampler = 0;
  // The dummy has to exist before the pairs are built, because textures that are only loaded from
  // are paired with it. dummySampler stays 0 when none is needed, and no real variable has that
  // id.
  if (spvc_compiler_build_dummy_sampler_for_combined_images(compiler, &dummySampler) != SPVC_SUCCESS ||
      spvc_compiler_build_combined_image_samplers(compiler) != SPVC_SUCCESS) {
    error = ctx.lastError();
    return false;
  }
  // Only what the entry point uses is declared and reflected: GLSL refuses a uniform block without
  // members, which an effect without vertex constants has.
  spvc_set active = nullptr;
  spvc_resources resources = nullptr;
  // The same active set limits both the generated declarations and the resource lists, so the
  // reflection does not name resources that the text leaves out.
  if (spvc_compiler_get_active_interface_variables(compiler, &active) != SPVC_SUCCESS ||
      spvc_compiler_set_enabled_interface_variables(compiler, active) != SPVC_SUCCESS ||
      spvc_compiler_create_shader_resources_for_active_variables(compiler, &resources, active) != SPVC_SUCCESS) {
    error = ctx.lastError();
    return false;
  }

  // Registers are numbered per stage, but GL binding points are shared by the whole program. Pixel
  // register t3 stays at unit 3, while vertex register t3 moves to HLSL_VERTEX_BINDING_BASE + 3.
  const uint32_t base = stage == HlslStage::VERTEX ? HLSL_VERTEX_BINDING_BASE : 0;
  HlslReflection x;
  x.stage = stage;

  // Registers: the front end maps t#, s# and b# to the binding decoration.
  std::map<spvc_variable_id, uint32_t> samplerRegisters;
  HlslResourceList samplers = hlslResourceList(resources, SPVC_RESOURCE_TYPE_SEPARATE_SAMPLERS);
  for (size_t i = 0; i < samplers.count; ++i) {
    const spvc_reflected_resource& r = samplers.items[i];
    // The dummy was not declared in the source, so it has no register to check or report.
    if (r.id == dummySampler) continue;
    uint32_t reg = spvc_compiler_get_decoration(compiler, r.id, SpvDecorationBinding);
    if (reg >= HLSL_SAMPLER_REGISTERS) {
      error = "sampler '" + std::string(r.name) + "' uses register s" + std::to_string(reg) + ", above s15";
      return false;
    }
    samplerRegisters[r.id] = reg;
    x.samplers.push_back({r.name, reg});
  }

  std::map<spvc_variable_id, std::pair<std::string, uint32_t>> images;
  HlslResourceList separateImages = hlslResourceList(resources, SPVC_RESOURCE_TYPE_SEPARATE_IMAGE);
  for (size_t i = 0; i < separateImages.count; ++i) {
    const spvc_reflected_resource& r = separateImages.items[i];
    uint32_t reg = spvc_compiler_get_decoration(compiler, r.id, SpvDecorationBinding);
    if (reg >= HLSL_TEXTURE_REGISTERS) {
      error = "texture '" + std::string(r.name) + "' uses register t" + std::to_string(reg) + ", above t15";
      return false;
    }
    images[r.id] = {r.name, reg};
  }

  const spvc_combined_image_sampler* combined = nullptr;
  size_t combinedCount = 0;
  spvc_compiler_get_combined_image_samplers(compiler, &combined, &combinedCount);
  // Totals are needed before the next loop starts, so that a clash is seen at the first pair. A
  // texture at t3 read through s0 and s1 counts 2 and is refused.
  std::map<uint32_t, int> usesOfRegister;
  for (size_t i = 0; i < combinedCount; ++i) {
    auto image = images.find(combined[i].image_id);
    if (image != images.end()) ++usesOfRegister[image->second.second];
  }
  // Runs parallel to x.textures: entry i is the id of texture i, so both must be pushed together.
  std::vector<spvc_variable_id> combinedIds;
  for (size_t i = 0; i < combinedCount; ++i) {
    auto image = images.find(combined[i].image_id);
    if (image == images.end()) continue;
    HlslTextureBinding t;
    t.name = image->second.first;
    t.textureRegister = image->second.second;
    auto sampler = samplerRegisters.find(combined[i].sampler_id);
    // The dummy is not in samplerRegisters, so a texture that is only loaded from reports -1,
    // meaning no sampler.
    t.samplerRegister = sampler != samplerRegisters.end() ? static_cast<int32_t>(sampler->second) : -1;
    t.textureUnit = t.textureRegister + base;
    // A texture read through two samplers would need two units; the programs here have one
    // sampler per stage, so this only guards against a silent clash.
    if (usesOfRegister[t.textureRegister] > 1) {
      error = "texture '" + t.name + "' is read through more than one sampler";
      return false;
    }
    // Binding and name must be set before spvc_compiler_compile to reach the text. The pair takes
    // over the texture's own name in place of a generated one.
    spvc_compiler_set_decoration(compiler, combined[i].combined_id, SpvDecorationBinding, t.textureUnit);
    spvc_compiler_set_name(compiler, combined[i].combined_id, t.name.c_str());
    combinedIds.push_back(combined[i].combined_id);
    x.textures.push_back(std::move(t));
  }

  HlslResourceList buffers = hlslResourceList(resources, SPVC_RESOURCE_TYPE_UNIFORM_BUFFER);
  std::vector<spvc_variable_id> bufferIds;
  for (size_t i = 0; i < buffers.count; ++i) {
    const spvc_reflected_resource& r = buffers.items[i];
    HlslConstantBuffer b;
    b.name = r.name;
    // The register is read here, before the decoration is overwritten with the GL binding further
    // down; read afterwards, it would already include the stage's base.
    b.bufferRegister = spvc_compiler_get_decoration(compiler, r.id, SpvDecorationBinding);
    if (b.bufferRegister >= HLSL_CONSTANT_BUFFER_REGISTERS) {
      error = "constant buffer '" + b.name + "' uses register b" + std::to_string(b.bufferRegister) + ", above b13";
      return false;
    }
    b.binding = b.bufferRegister + base;
    if (!hlslCollectConstantBuffer(compiler, r, b)) {
      error = ctx.lastError();
      return false;
    }
    spvc_compiler_set_decoration(compiler, r.id, SpvDecorationBinding, b.binding);
    x.constantBuffers.push_back(std::move(b));
  }

  HlslResourceList inputs = hlslResourceList(resources, SPVC_RESOURCE_TYPE_STAGE_INPUT);
  HlslResourceList outputs = hlslResourceList(resources, SPVC_RESOURCE_TYPE_STAGE_OUTPUT);
  hlslCollectSignature(compiler, inputs, x.inputs);
  hlslCollectSignature(compiler, outputs, x.outputs);

  const char* glsl = nullptr;
  if (spvc_compiler_compile(compiler, &glsl) != SPVC_SUCCESS || glsl == nullptr) {
    error = ctx.lastError();
    return false;
  }
  // The text belongs to the context, which is destroyed on return, so it is copied into the
  // reflection.
  x.glsl = glsl;

  // Names as the GLSL text spells them, known only once it is written.
  auto nameOf = [&](spvc_variable_id id) {
    const char* n = spvc_compiler_get_name(compiler, id);
    return std::string(n != nullptr ? n : "");
  };
  for (size_t i = 0; i < x.textures.size(); ++i) x.textures[i].glslName = nameOf(combinedIds[i]);
  // k counts only resources with a location, as hlslCollectSignature did when it filled the
  // signature. If the first input has none, the second one belongs to x.inputs[0].
  size_t k = 0;
  for (size_t i = 0; i < inputs.count; ++i)
    if (spvc_compiler_has_decoration(compiler, inputs.items[i].id, SpvDecorationLocation)) x.inputs[k++].glslName = nameOf(inputs.items[i].id);
  k = 0;
  for (size_t i = 0; i < outputs.count; ++i)
    if (spvc_compiler_has_decoration(compiler, outputs.items[i].id, SpvDecorationLocation)) x.outputs[k++].glslName = nameOf(outputs.items[i].id);

  // out is written only here, so a failed translation sets error and leaves the caller's
  // reflection as it was.
  out = std::move(x);
  return true;
}
