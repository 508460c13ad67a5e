#include "platform/d3d11/shader_blob.h"

#include <cstring>

namespace {

constexpr uint32_t BLOB_TAG = 0x534C4759;  // "YGLS"
constexpr uint32_t BLOB_VERSION = 1;
constexpr uint32_t MAX_REGISTER = 15;
constexpr int32_t MAX_BINDING = 255;

void putWord(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void putText(std::vector<uint8_t>& out, const std::string& s) {
    putWord(out, static_cast<uint32_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
}

struct Reader {
    const uint8_t* p;
    size_t left;

    bool word(uint32_t* v) {
        if (left < 4) return false;
        *v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        p += 4;
        left -= 4;
        return true;
    }
    bool text(std::string* s) {
        uint32_t n;
        if (!word(&n) || n > left) return false;
        s->assign(reinterpret_cast<const char*>(p), n);
        p += n;
        left -= n;
        return true;
    }
    // A count is believable only if each entry's minimum size still fits in the remaining bytes.
    bool count(uint32_t* n, size_t minEntry) { return word(n) && *n <= left / minEntry; }
};

}  // namespace

std::vector<uint8_t> shaderBlobEncode(const ShaderBlob& blob) {
    std::vector<uint8_t> out;
    putWord(out, BLOB_TAG);
    putWord(out, BLOB_VERSION);
    putWord(out, blob.stage);
    putText(out, blob.glsl);
    putWord(out, static_cast<uint32_t>(blob.inputs.size()));
    for (const ShaderInput& in : blob.inputs) {
        putText(out, in.semantic);
        putWord(out, in.semanticIndex);
        putWord(out, static_cast<uint32_t>(in.location));
    }
    putWord(out, static_cast<uint32_t>(blob.textures.size()));
    for (const ShaderTexture& t : blob.textures) {
        putWord(out, t.textureRegister);
        putWord(out, t.samplerRegister);
        putWord(out, static_cast<uint32_t>(t.binding));
    }
    putWord(out, static_cast<uint32_t>(blob.constantBuffers.size()));
    for (const ShaderConstantBuffer& c : blob.constantBuffers) {
        putWord(out, c.bufferRegister);
        putWord(out, static_cast<uint32_t>(c.binding));
    }
    return out;
}

bool shaderBlobDecode(const void* data, size_t size, ShaderBlob* out) {
    if (!data || !out) return false;
    Reader r{static_cast<const uint8_t*>(data), size};
    uint32_t tag, version, stage, n;
    if (!r.word(&tag) || tag != BLOB_TAG || !r.word(&version) || version != BLOB_VERSION) return false;
    if (!r.word(&stage) || stage > SHADER_STAGE_PIXEL) return false;
    out->stage = static_cast<ShaderStage>(stage);
    if (!r.text(&out->glsl) || out->glsl.empty()) return false;
    if (out->glsl.find('\0') != std::string::npos) return false;

    if (!r.count(&n, 12)) return false;
    out->inputs.assign(n, {});
    for (ShaderInput& in : out->inputs) {
        uint32_t location;
        if (!r.text(&in.semantic) || in.semantic.empty() || !r.word(&in.semanticIndex) || !r.word(&location))
            return false;
        in.location = static_cast<int32_t>(location);
        if (in.location < 0 || in.location > MAX_BINDING) return false;
    }
    if (!r.count(&n, 12)) return false;
    out->textures.assign(n, {});
    for (ShaderTexture& t : out->textures) {
        uint32_t binding;
        if (!r.word(&t.textureRegister) || !r.word(&t.samplerRegister) || !r.word(&binding)) return false;
        t.binding = static_cast<int32_t>(binding);
        if (t.textureRegister > MAX_REGISTER || t.samplerRegister > MAX_REGISTER) return false;
        if (t.binding < 0 || t.binding > MAX_BINDING) return false;
    }
    if (!r.count(&n, 8)) return false;
    out->constantBuffers.assign(n, {});
    for (ShaderConstantBuffer& c : out->constantBuffers) {
        uint32_t binding;
        if (!r.word(&c.bufferRegister) || !r.word(&binding)) return false;
        c.binding = static_cast<int32_t>(binding);
        if (c.bufferRegister >= 14 || c.binding < 0 || c.binding > MAX_BINDING) return false;
    }
    return r.left == 0;
}
