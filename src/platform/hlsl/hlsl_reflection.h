#pragma once

// What a compiled shader blob carries besides its GLSL text: the stage, the vertex inputs and
// stage outputs by semantic, the textures and samplers by register and the constant buffers with
// their member offsets. The blob stores it in a small byte form of our own, so a blob can be handed
// around as {pointer, size} like any compiled shader and read back with hlslReflectionRead.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class HlslStage : uint32_t { VERTEX = 0, PIXEL = 1 };

// Both stages use registers t0-t15, s0 and b0. In GL they share one binding space per kind, so the
// vertex stage's textures and constant buffers are moved up by this much and never meet the pixel
// stage's: pixel t3 is texture unit 3, vertex t3 is unit 19; pixel b0 is uniform block binding 0,
// vertex b0 is binding 16.
inline constexpr uint32_t HLSL_VERTEX_BINDING_BASE = 16;
inline constexpr uint32_t HLSL_TEXTURE_REGISTERS = 16;
inline constexpr uint32_t HLSL_SAMPLER_REGISTERS = 16;
inline constexpr uint32_t HLSL_CONSTANT_BUFFER_REGISTERS = 14;

// One vertex input or stage output. System values held by GL built-ins (SV_POSITION as a vertex
// output, SV_Depth) have no location and are not listed.
struct HlslSignatureElement {
  std::string semanticName;  // upper case, without its index: "TEXCOORD" for TEXCOORD1
  uint32_t semanticIndex = 0;
  uint32_t location = 0;     // GL attribute or varying location
  std::string glslName;      // the variable's name in the GLSL text
};

// A texture as the GLSL text declares it: one sampler2D per texture, combined with the sampler it
// is read through. The GL device binds the texture and the stage's sampler object to textureUnit.
struct HlslTextureBinding {
  std::string name;             // the HLSL name
  uint32_t textureRegister = 0; // t#
  int32_t samplerRegister = -1; // s# it is sampled with, -1 when it is only loaded
  uint32_t textureUnit = 0;     // GL binding of its sampler2D
  std::string glslName;
};

struct HlslSamplerBinding {
  std::string name;
  uint32_t samplerRegister = 0;
};

struct HlslConstantMember {
  std::string name;
  uint32_t offset = 0;       // bytes from the start of the buffer
  uint32_t size = 0;         // bytes, all elements of an array together
  uint32_t elements = 0;     // array length, 0 for a member that is not an array
  uint32_t arrayStride = 0;  // bytes from one element to the next, 0 when not an array
};

struct HlslConstantBuffer {
  std::string name;
  uint32_t bufferRegister = 0;  // b#
  uint32_t binding = 0;         // GL uniform block binding
  uint32_t size = 0;            // bytes
  std::vector<HlslConstantMember> members;
};

struct HlslReflection {
  HlslStage stage = HlslStage::VERTEX;
  std::string glsl;  // "#version 450" text of the whole program; empty for SPIR-V output
  std::vector<uint32_t> spirv;  // the SPIR-V output (hlsl_spirv_output.h); empty for GLSL output
  std::vector<HlslSignatureElement> inputs;
  std::vector<HlslSignatureElement> outputs;
  std::vector<HlslTextureBinding> textures;
  std::vector<HlslSamplerBinding> samplers;
  std::vector<HlslConstantBuffer> constantBuffers;
};

// Serialises a reflection into the byte form a compiled blob holds (the SPIR-V words, when there are
// any, after everything else).
std::vector<unsigned char> hlslReflectionWrite(const HlslReflection& reflection);

// Reads the byte form back. False, with out left empty, when the bytes are not a whole, well-formed
// record (wrong tag, cut short, counts or lengths beyond the data).
bool hlslReflectionRead(const void* data, size_t size, HlslReflection& out);

// The member of a constant buffer with this exact name, or null.
const HlslConstantMember* hlslFindConstantMember(const HlslConstantBuffer& buffer, const std::string& name);

// The vertex input or output with this semantic (name compared without case), or null.
const HlslSignatureElement* hlslFindSignatureElement(const std::vector<HlslSignatureElement>& elements,
                                                     const std::string& semanticName, uint32_t semanticIndex);

// Whether a texture's HLSL name is a shadow map's (Shd, Shd1 to Shd4): a distance packed over four
// 8-bit channels, which the device stand-ins read unfiltered whatever sampler the program names.
bool hlslShadowMapName(const std::string& name);
