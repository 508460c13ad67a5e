/*
 * Converts a ShaderBlob to and from bytes, going through an HlslReflection that the reflection
 * reader and writer understand. Encoding copies the fields across unchecked, while decoding
 * range-checks registers and bindings before they reach the caller. Both directions map any stage
 * other than pixel to vertex.
 */
#include "platform/d3d11/shader_blob.h"

#include "platform/hlsl/hlsl_reflection.h"

#include <string>

namespace {

// Highest input location, texture unit or block binding that decoding accepts: 255 passes and 256
// is refused. The check is made on the unsigned value, so the later cast to int32_t cannot turn
// negative.
constexpr int32_t MAX_BINDING = 255;

}  // namespace

std::vector<uint8_t> shaderBlobEncode(const ShaderBlob& blob) {
    HlslReflection r;
    r.stage = blob.stage == SHADER_STAGE_PIXEL ? HlslStage::PIXEL : HlslStage::VERTEX;
    r.glsl = blob.glsl;
    for (const ShaderInput& in : blob.inputs) {
        HlslSignatureElement e;
        e.semanticName = in.semantic;
        e.semanticIndex = in.semanticIndex;
        e.location = static_cast<uint32_t>(in.location);
        r.inputs.push_back(e);
    }
    for (const ShaderTexture& t : blob.textures) {
        HlslTextureBinding b;
        b.textureRegister = t.textureRegister;
        b.samplerRegister = t.samplerRegister;
        b.textureUnit = static_cast<uint32_t>(t.binding);
        // The shadow-map flag travels as a name. Decoding gets it back by passing the name to
        // hlslShadowMapName, so the two must agree.
        if (t.shadowMap) b.name = "Shd";
        r.textures.push_back(b);
    }
    for (const ShaderConstantBuffer& c : blob.constantBuffers) {
        HlslConstantBuffer b;
        b.bufferRegister = c.bufferRegister;
        b.binding = static_cast<uint32_t>(c.binding);
        r.constantBuffers.push_back(b);
    }
    std::vector<unsigned char> bytes = hlslReflectionWrite(r);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

bool shaderBlobDecode(const void* data, size_t size, ShaderBlob* out) {
    if (!data || !out) return false;
    HlslReflection r;
    if (!hlslReflectionRead(data, size, r)) return false;
    // A zero byte inside the text would end it early for any reader that takes it as a C string.
    if (r.glsl.empty() || r.glsl.find('\0') != std::string::npos) return false;
    out->stage = r.stage == HlslStage::PIXEL ? SHADER_STAGE_PIXEL : SHADER_STAGE_VERTEX;
    out->glsl = std::move(r.glsl);
    // Emptied first, so a ShaderBlob used again does not keep entries of an earlier shader.
    out->inputs.clear();
    out->textures.clear();
    out->constantBuffers.clear();
    for (const HlslSignatureElement& e : r.inputs) {
        if (e.semanticName.empty() || e.location > uint32_t(MAX_BINDING)) return false;
        out->inputs.push_back({e.semanticName, e.semanticIndex, static_cast<int32_t>(e.location)});
    }
    for (const HlslTextureBinding& t : r.textures) {
        // A sampler register of -1 passes, meaning no sampler; -2 does not.
        if (t.textureRegister >= HLSL_TEXTURE_REGISTERS || t.samplerRegister < -1 ||
            t.samplerRegister >= int32_t(HLSL_SAMPLER_REGISTERS) || t.textureUnit > uint32_t(MAX_BINDING))
            return false;
        out->textures.push_back(
            {t.textureRegister, t.samplerRegister, static_cast<int32_t>(t.textureUnit), hlslShadowMapName(t.name)});
    }
    for (const HlslConstantBuffer& c : r.constantBuffers) {
        if (c.bufferRegister >= HLSL_CONSTANT_BUFFER_REGISTERS || c.binding > uint32_t(MAX_BINDING)) return false;
        out->constantBuffers.push_back({c.bufferRegister, static_cast<int32_t>(c.binding)});
    }
    return true;
}
