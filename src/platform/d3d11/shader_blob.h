#pragma once

// What the device keeps of one compiled shader stage: GLSL 4.50 text plus the reflection it needs to
// wire the stage like a Direct3D shader (vertex inputs by semantic, texture and constant-buffer
// registers to GL bindings). CreateVertexShader, CreatePixelShader and CreateInputLayout receive the
// HLSL compiler's blob bytes, the way they would receive bytecode; the bytes are checked on decoding.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum ShaderStage : uint32_t {
    SHADER_STAGE_VERTEX = 0,
    SHADER_STAGE_PIXEL = 1,
};

struct ShaderInput {
    std::string semantic;  // compared without regard to case, as Direct3D does
    uint32_t semanticIndex = 0;
    int32_t location = 0;  // GLSL input location
};

// One combined texture-and-sampler of the GLSL text: the texture register tN and sampler register sN
// it came from, and the GL texture unit it reads. A texture named Shd or Shd1 to Shd4 is a shadow map:
// it is sampled with point filtering whatever sampler the stage binds.
struct ShaderTexture {
    uint32_t textureRegister = 0;
    int32_t samplerRegister = 0;  // -1: only loaded, no sampler
    int32_t binding = 0;
    bool shadowMap = false;
};

struct ShaderConstantBuffer {
    uint32_t bufferRegister = 0;  // bN
    int32_t binding = 0;          // GL uniform-block binding
};

struct ShaderBlob {
    ShaderStage stage = SHADER_STAGE_VERTEX;
    std::string glsl;
    std::vector<ShaderInput> inputs;  // vertex stage only
    std::vector<ShaderTexture> textures;
    std::vector<ShaderConstantBuffer> constantBuffers;
};

// The compiler's blob form of a stage, for stages written directly in GLSL.
std::vector<uint8_t> shaderBlobEncode(const ShaderBlob& blob);

// False for bytes that are not a well-formed compiled blob (wrong tag, truncated, counts or lengths
// beyond the data) or that name registers or bindings out of range; out is then left unspecified.
bool shaderBlobDecode(const void* data, size_t size, ShaderBlob* out);
