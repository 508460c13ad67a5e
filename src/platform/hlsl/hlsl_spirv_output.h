#pragma once

// The SPIR-V output of the compile, for a Vulkan device: the front end's SPIR-V as it is, with its
// reflection. Every resource is in descriptor set 0; each stage's constant buffers and textures have
// a range of bindings of their own, and the samplers one range both stages share, so a device finds
// the binding of any register again with hlslSpirvBinding.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/hlsl/hlsl_reflection.h"

enum class HlslRegisterKind : uint32_t { CONSTANT_BUFFER = 0, TEXTURE = 1, SAMPLER = 2 };

// Where b#, t# and s# of each stage start.
inline constexpr uint32_t HLSL_SPIRV_PIXEL_CONSTANT_BASE = 0;
inline constexpr uint32_t HLSL_SPIRV_PIXEL_TEXTURE_BASE = 16;
inline constexpr uint32_t HLSL_SPIRV_VERTEX_CONSTANT_BASE = 32;
inline constexpr uint32_t HLSL_SPIRV_VERTEX_TEXTURE_BASE = 48;
inline constexpr uint32_t HLSL_SPIRV_SAMPLER_BASE = 64;

inline uint32_t hlslSpirvBinding(HlslStage stage, HlslRegisterKind kind, uint32_t reg) {
  const bool vertex = stage == HlslStage::VERTEX;
  switch (kind) {
    case HlslRegisterKind::CONSTANT_BUFFER:
      return (vertex ? HLSL_SPIRV_VERTEX_CONSTANT_BASE : HLSL_SPIRV_PIXEL_CONSTANT_BASE) + reg;
    case HlslRegisterKind::TEXTURE:
      return (vertex ? HLSL_SPIRV_VERTEX_TEXTURE_BASE : HLSL_SPIRV_PIXEL_TEXTURE_BASE) + reg;
    default:
      return HLSL_SPIRV_SAMPLER_BASE + reg;
  }
}

// Takes the front end's HLSL semantic decorations and the extension they need out of the module:
// they serve the reflection, which has read them, and a Vulkan device need not offer the extension.
void hlslSpirvDropSemantics(std::vector<uint32_t>& spirv);

// Fills out from the SPIR-V (kept in out.spirv): the signature with its locations, the textures,
// samplers and constant buffers the entry point uses, by register and binding. False, saying why in
// error, when a register is past the ranges or the module cannot be read.
bool hlslSpirvReflect(const std::vector<uint32_t>& spirv, HlslStage stage, HlslReflection& out, std::string& error);
