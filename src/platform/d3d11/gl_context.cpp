#include "platform/d3d11/gl_context.h"

#include "platform/hlsl/hlsl_cache.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Numbers the GL contexts of the process (see GlDeviceContext::contextId_).
std::atomic<uint64_t> nextContextId{0};

struct GlFormat {
    GLenum internal;
    GLenum format;
    GLenum type;
};

GlFormat glTextureFormat(DXGI_FORMAT f) {
    switch (f) {
    case DXGI_FORMAT_R8G8B8A8_UNORM: return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
    case DXGI_FORMAT_B8G8R8A8_UNORM: return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE};
    case DXGI_FORMAT_R32G32B32A32_FLOAT: return {GL_RGBA32F, GL_RGBA, GL_FLOAT};
    case DXGI_FORMAT_R32_FLOAT: return {GL_R32F, GL_RED, GL_FLOAT};
    case DXGI_FORMAT_D24_UNORM_S8_UINT: return {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8};
    case DXGI_FORMAT_D16_UNORM: return {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT};
    case DXGI_FORMAT_D32_FLOAT: return {GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT};
    default: return {0, 0, 0};
    }
}

GLenum glCompare(uint32_t f) {
    static const GLenum table[] = {GL_ALWAYS, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return f < 9 ? table[f] : GL_ALWAYS;
}

GLenum glStencilOp(uint32_t op) {
    static const GLenum table[] = {GL_KEEP, GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    return op < 9 ? table[op] : GL_KEEP;
}

GLenum glBlendFactor(uint32_t f) {
    switch (f) {
    case D3D11_BLEND_ZERO: return GL_ZERO;
    case D3D11_BLEND_ONE: return GL_ONE;
    case D3D11_BLEND_SRC_COLOR: return GL_SRC_COLOR;
    case D3D11_BLEND_INV_SRC_COLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3D11_BLEND_SRC_ALPHA: return GL_SRC_ALPHA;
    case D3D11_BLEND_INV_SRC_ALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3D11_BLEND_DEST_ALPHA: return GL_DST_ALPHA;
    case D3D11_BLEND_INV_DEST_ALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3D11_BLEND_DEST_COLOR: return GL_DST_COLOR;
    case D3D11_BLEND_INV_DEST_COLOR: return GL_ONE_MINUS_DST_COLOR;
    case D3D11_BLEND_SRC_ALPHA_SAT: return GL_SRC_ALPHA_SATURATE;
    case D3D11_BLEND_BLEND_FACTOR: return GL_CONSTANT_COLOR;
    case D3D11_BLEND_INV_BLEND_FACTOR: return GL_ONE_MINUS_CONSTANT_COLOR;
    default: return GL_ONE;
    }
}

GLenum glBlendOp(uint32_t op) {
    switch (op) {
    case D3D11_BLEND_OP_SUBTRACT: return GL_FUNC_SUBTRACT;
    case D3D11_BLEND_OP_REV_SUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
    case D3D11_BLEND_OP_MIN: return GL_MIN;
    case D3D11_BLEND_OP_MAX: return GL_MAX;
    default: return GL_FUNC_ADD;
    }
}

GLenum glAddress(uint32_t a) {
    switch (a) {
    case D3D11_TEXTURE_ADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3D11_TEXTURE_ADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case D3D11_TEXTURE_ADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    case D3D11_TEXTURE_ADDRESS_MIRROR_ONCE: return GL_MIRROR_CLAMP_TO_EDGE;
    default: return GL_REPEAT;
    }
}

GLenum glTopology(uint32_t t) {
    switch (t) {
    case D3D11_PRIMITIVE_TOPOLOGY_POINTLIST: return GL_POINTS;
    case D3D11_PRIMITIVE_TOPOLOGY_LINELIST: return GL_LINES;
    case D3D11_PRIMITIVE_TOPOLOGY_LINESTRIP: return GL_LINE_STRIP;
    case D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    default: return GL_TRIANGLES;
    }
}

struct VertexFormat {
    GLint size;
    GLenum type;
    GLboolean normalized;
    bool integer;
};

VertexFormat glVertexFormat(DXGI_FORMAT f) {
    switch (f) {
    case DXGI_FORMAT_R32G32B32A32_FLOAT: return {4, GL_FLOAT, GL_FALSE, false};
    case DXGI_FORMAT_R32G32B32_FLOAT: return {3, GL_FLOAT, GL_FALSE, false};
    case DXGI_FORMAT_R32G32_FLOAT: return {2, GL_FLOAT, GL_FALSE, false};
    case DXGI_FORMAT_R32_FLOAT: return {1, GL_FLOAT, GL_FALSE, false};
    case DXGI_FORMAT_R8G8B8A8_UNORM: return {4, GL_UNSIGNED_BYTE, GL_TRUE, false};
    case DXGI_FORMAT_B8G8R8A8_UNORM: return {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, false};
    case DXGI_FORMAT_R8G8B8A8_UINT: return {4, GL_UNSIGNED_BYTE, GL_FALSE, true};
    case DXGI_FORMAT_R32_UINT: return {1, GL_UNSIGNED_INT, GL_FALSE, true};
    default: return {4, GL_FLOAT, GL_FALSE, false};
    }
}

// Direct3D's defaults for a null state object.
const D3D11_RASTERIZER_DESC DEFAULT_RASTERIZER = {D3D11_FILL_SOLID, D3D11_CULL_BACK, 0, 0, 0.0f, 0.0f, 1, 0, 0, 0};
const D3D11_DEPTH_STENCIL_DESC DEFAULT_DEPTH_STENCIL = {
    1, D3D11_DEPTH_WRITE_MASK_ALL, D3D11_COMPARISON_LESS, 0, 0xFF, 0xFF,
    {D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP, D3D11_COMPARISON_ALWAYS},
    {D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP, D3D11_COMPARISON_ALWAYS}};

// The uniform a pixel shader's window position is turned over by while the draws go to the window.
const char* const WINDOW_ROWS = "yubWindowRows";

// Direct3D counts a pixel's row from the top of its target; GL counts the window's rows from the
// bottom. A pixel shader reading its position gets it through a macro that counts from the top in
// the window too (its height in `yubWindowRows`; 0 while drawing into a texture).
std::string withWindowRows(const std::string& glsl) {
    static const std::string NAME = "gl_FragCoord";
    auto identifier = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    std::string out;
    size_t from = 0, found;
    bool any = false;
    while ((found = glsl.find(NAME, from)) != std::string::npos) {
        const size_t end = found + NAME.size();
        const bool whole =
            (found == 0 || !identifier(glsl[found - 1])) && (end == glsl.size() || !identifier(glsl[end]));
        out.append(glsl, from, found - from);
        out += whole ? "yubFragCoord" : NAME;
        any |= whole;
        from = end;
    }
    if (!any) return glsl;
    out.append(glsl, from, std::string::npos);
    // After the directives that must come first (#version, #extension).
    size_t at = 0;
    while (at < out.size()) {
        const size_t lineEnd = out.find('\n', at);
        const size_t first = out.find_first_not_of(" \t\r", at);
        if (first != lineEnd && first != std::string::npos && out[first] != '#') break;
        if (lineEnd == std::string::npos) {
            at = out.size();
            break;
        }
        at = lineEnd + 1;
    }
    const std::string rows = WINDOW_ROWS;
    out.insert(at, "uniform float " + rows + ";\n#define yubFragCoord vec4(gl_FragCoord.x, " + rows + " > 0.0 ? " +
                       rows + " - gl_FragCoord.y : gl_FragCoord.y, gl_FragCoord.zw)\n");
    return out;
}

void logGl(const char* what, const std::string& text) { std::fprintf(stderr, "d3d11 on GL: %s\n%s\n", what, text.c_str()); }

}  // namespace

GlDeviceContext::GlDeviceContext(D3D11Device* device, std::unique_ptr<GlSurface> surface,
                                 std::shared_ptr<GpuGraveyard> graveyard)
    : D3D11DeviceContext(device), surface_(std::move(surface)), graveyard_(std::move(graveyard)),
      contextId_(nextContextId.fetch_add(1) + 1) {
    surface_->makeCurrent();
    // Direct3D's conventions: row 0 at the top of every image and depth from 0 to 1.
    glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glEnable(GL_PROGRAM_POINT_SIZE);
    glCreateVertexArrays(1, &emptyVertexArray_);
    glCreateFramebuffers(1, &presentFramebuffer_);
    glCreateFramebuffers(1, &depthCopyFramebuffer_);
    glNamedFramebufferDrawBuffer(depthCopyFramebuffer_, GL_NONE);
    glNamedFramebufferReadBuffer(depthCopyFramebuffer_, GL_NONE);
    // Kept compiled programs are only good for the driver they were made for.
    std::string driver;
    for (GLenum name : {GL_VENDOR, GL_RENDERER, GL_VERSION, GL_SHADING_LANGUAGE_VERSION}) {
        const GLubyte* text = glGetString(name);
        driver += text ? reinterpret_cast<const char*>(text) : "";
        driver += '\n';
    }
    hlslCacheSetDriverText(driver);
}

GlDeviceContext::~GlDeviceContext() {
    surface_->makeCurrent();
    held_.clear();  // what was kept back is never shown now
    lastDraw_ = LastDraw{};
    if (!keptBufferNames_.empty())
        glDeleteBuffers(static_cast<GLsizei>(keptBufferNames_.size()), keptBufferNames_.data());
    ClearState();  // drops the references the bindings hold
    for (auto& [key, p] : programs_) glDeleteProgram(p.name);
    for (auto& [key, name] : framebuffers_) glDeleteFramebuffers(1, &name);
    for (auto& [texel, name] : oneTexelTextures_) glDeleteTextures(1, &name);
    glDeleteVertexArrays(1, &emptyVertexArray_);
    glDeleteFramebuffers(1, &presentFramebuffer_);
    glDeleteFramebuffers(1, &depthCopyFramebuffer_);
    // The context goes with the surface; names still queued die with it.
}

void GlDeviceContext::ClearState() {
    D3D11DeviceContext::ClearState();
    lastDraw_ = LastDraw{};  // nor does the last draw keep its objects
}

void GlDeviceContext::begin() {
    surface_->makeCurrent();
    std::vector<GpuGraveyard::Entry> names;
    std::vector<uint64_t> serials;
    graveyard_->take(&names, &serials);
    for (const GpuGraveyard::Entry& e : names) {
        GLuint n = e.name;
        switch (e.kind) {
        case GpuGraveyard::BUFFER: glDeleteBuffers(1, &n); break;
        case GpuGraveyard::TEXTURE: glDeleteTextures(1, &n); break;
        case GpuGraveyard::FRAMEBUFFER: glDeleteFramebuffers(1, &n); break;
        case GpuGraveyard::SAMPLER: glDeleteSamplers(1, &n); break;
        case GpuGraveyard::VERTEX_ARRAY:
            glDeleteVertexArrays(1, &n);
            if (boundVertexArray_ == n) boundVertexArray_ = 0;
            break;
        case GpuGraveyard::SHADER: glDeleteShader(n); break;
        }
    }
    if (serials.empty()) return;
    std::sort(serials.begin(), serials.end());
    auto dead = [&](uint64_t s) { return std::binary_search(serials.begin(), serials.end(), s); };
    if (windowDepthSerial_ && dead(windowDepthSerial_)) windowDepthSerial_ = 0;
    for (auto it = programs_.begin(); it != programs_.end();) {
        if (dead(it->first.first) || dead(it->first.second)) {
            if (currentProgram_ == it->second.name) currentProgram_ = 0, currentProgramInfo_ = nullptr;
            glDeleteProgram(it->second.name);
            it = programs_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = framebuffers_.begin(); it != framebuffers_.end();) {
        if (std::any_of(it->first.begin(), it->first.end(), dead)) {
            glDeleteFramebuffers(1, &it->second);
            it = framebuffers_.erase(it);
            dirty_ |= DIRTY_TARGETS;
        } else {
            ++it;
        }
    }
}

// ---- GL objects made on first use

namespace {

// Anything but a whole clear ends what is known of a texture's contents.
void writtenTo(D3D11Resource* resource) {
    if (resource->kind() != D3D11ResourceKind::TEXTURE2D) return;
    auto* texture = static_cast<D3D11Texture2D*>(resource);
    texture->oneColour = texture->oneDepth = texture->oneStencil = false;
}

// The clear colour as an 8-bit texture holds it.
float storedChannel(float c) { return std::round(std::clamp(c, 0.0f, 1.0f) * 255.0f) / 255.0f; }

}  // namespace

uint32_t GlDeviceContext::realize(D3D11Resource* resource) {
    if (!resource || resource->usage() == D3D11_USAGE_STAGING) return 0;
    // Any use of the texture itself needs the texels it has in the window.
    if (resource->kind() == D3D11ResourceKind::TEXTURE2D && static_cast<D3D11Texture2D*>(resource)->inWindow)
        moveFromWindow(static_cast<D3D11Texture2D*>(resource));
    if (resource->glName && !resource->uploadPending) return resource->glName;
    if (resource->kind() == D3D11ResourceKind::BUFFER) {
        auto* buffer = static_cast<D3D11Buffer*>(resource);
        if (!buffer->glName) {
            glCreateBuffers(1, &buffer->glName);
            GLenum hint = buffer->desc.Usage == D3D11_USAGE_DYNAMIC ? GL_STREAM_DRAW : GL_STATIC_DRAW;
            glNamedBufferData(buffer->glName, buffer->desc.ByteWidth, buffer->data.empty() ? nullptr : buffer->data.data(),
                              hint);
        } else {
            uploadDynamic(buffer);
        }
        buffer->uploadPending = false;
        // The GPU copy is the only one for default and immutable buffers.
        if (!buffer->cpuCopyIsMaster()) std::vector<uint8_t>().swap(buffer->data);
        return buffer->glName;
    }
    auto* texture = static_cast<D3D11Texture2D*>(resource);
    GlFormat f = glTextureFormat(texture->desc.Format);
    if (!texture->glName) {
        glCreateTextures(GL_TEXTURE_2D, 1, &texture->glName);
        GLuint t = texture->glName;
        glTextureStorage2D(t, texture->desc.MipLevels, f.internal, texture->desc.Width, texture->desc.Height);
        glTextureParameteri(t, GL_TEXTURE_MAX_LEVEL, texture->desc.MipLevels - 1);
        glTextureParameteri(t, GL_TEXTURE_MIN_FILTER, texture->desc.MipLevels > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        glTextureParameteri(t, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTextureParameteri(t, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    for (uint32_t level = 0; level < texture->levels.size(); ++level)
        glTextureSubImage2D(texture->glName, level, 0, 0, texture->levelWidth(level), texture->levelHeight(level),
                            f.format, f.type, texture->levels[level].data());
    texture->uploadPending = false;
    if (!texture->cpuCopyIsMaster()) std::vector<std::vector<uint8_t>>().swap(texture->levels);
    return texture->glName;
}

void GlDeviceContext::uploadDynamic(D3D11Resource* resource) {
    if (resource->kind() == D3D11ResourceKind::BUFFER) {
        auto* buffer = static_cast<D3D11Buffer*>(resource);
        // Re-specifying the store lets draws already queued keep reading the old contents.
        glNamedBufferData(buffer->glName, buffer->desc.ByteWidth, buffer->data.data(), GL_STREAM_DRAW);
    } else {
        auto* texture = static_cast<D3D11Texture2D*>(resource);
        GlFormat f = glTextureFormat(texture->desc.Format);
        for (uint32_t level = 0; level < texture->levels.size(); ++level)
            glTextureSubImage2D(texture->glName, level, 0, 0, texture->levelWidth(level), texture->levelHeight(level),
                                f.format, f.type, texture->levels[level].data());
    }
    resource->uploadPending = false;
}

uint32_t GlDeviceContext::realizeSampler(D3D11SamplerState* sampler) {
    if (!sampler) return 0;
    if (sampler->glName && sampler->glContextId == contextId_) return sampler->glName;
    if (sampler->glName) {
        // Realised in another context, whose name means nothing (or another sampler) here.
        uint32_t& own = foreignSamplers_[sampler];
        if (!own) own = makeGlSampler(sampler->desc);
        return own;
    }
    sampler->glName = makeGlSampler(sampler->desc);
    sampler->glContextId = contextId_;
    return sampler->glName;
}

// A distance packed in four 8-bit channels must not be filtered: the maps are read with point
// filtering, wrapping, the whole mip range.
uint32_t GlDeviceContext::shadowMapSampler() {
    if (shadowMapSampler_ == 0) {
        D3D11_SAMPLER_DESC d{};
        d.Filter = D3D11_FILTER_MIN_MAG_MIP_POINT;
        d.AddressU = d.AddressV = d.AddressW = D3D11_TEXTURE_ADDRESS_WRAP;
        d.MaxAnisotropy = 1;
        d.ComparisonFunc = D3D11_COMPARISON_NEVER;
        d.MaxLOD = FLT_MAX;
        shadowMapSampler_ = makeGlSampler(d);
    }
    return shadowMapSampler_;
}

// A shadow map that holds one colour since its last clear (no caster drew into it) gives that colour
// at every coordinate through the point sampler, as a 1 x 1 texture of it does; read from the small
// one, the light passes' many taps of an empty map stay in the processor's cache.
uint32_t GlDeviceContext::oneTexelTexture(const float rgba[4]) {
    uint8_t texel[4];
    for (int c = 0; c < 4; ++c) texel[c] = uint8_t(std::lround(std::clamp(rgba[c], 0.0f, 1.0f) * 255.0f));
    uint32_t key;
    std::memcpy(&key, texel, sizeof key);
    uint32_t& name = oneTexelTextures_[key];
    if (!name) {
        glCreateTextures(GL_TEXTURE_2D, 1, &name);
        glTextureStorage2D(name, 1, GL_RGBA8, 1, 1);
        glTextureSubImage2D(name, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    }
    return name;
}

uint32_t GlDeviceContext::makeGlSampler(const D3D11_SAMPLER_DESC& d) {
    GLuint s;
    glCreateSamplers(1, &s);
    bool minLinear = d.Filter & 0x10, magLinear = d.Filter & 0x4, mipLinear = d.Filter & 0x1;
    GLenum minFilter = minLinear ? (mipLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                                 : (mipLinear ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
    glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, minFilter);
    glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(s, GL_TEXTURE_WRAP_S, glAddress(d.AddressU));
    glSamplerParameteri(s, GL_TEXTURE_WRAP_T, glAddress(d.AddressV));
    glSamplerParameteri(s, GL_TEXTURE_WRAP_R, glAddress(d.AddressW));
    glSamplerParameterf(s, GL_TEXTURE_LOD_BIAS, d.MipLODBias);
    glSamplerParameterf(s, GL_TEXTURE_MIN_LOD, d.MinLOD);
    glSamplerParameterf(s, GL_TEXTURE_MAX_LOD, d.MaxLOD);
    glSamplerParameterfv(s, GL_TEXTURE_BORDER_COLOR, d.BorderColor);
    if ((d.Filter & 0x40) && d.MaxAnisotropy > 1)
        glSamplerParameterf(s, GL_TEXTURE_MAX_ANISOTROPY, static_cast<float>(d.MaxAnisotropy));
    if (d.Filter & 0x80) {
        glSamplerParameteri(s, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glSamplerParameteri(s, GL_TEXTURE_COMPARE_FUNC, glCompare(d.ComparisonFunc));
    }
    return s;
}

uint32_t GlDeviceContext::realizeVertexArray(D3D11InputLayout* layout) {
    if (!layout) return emptyVertexArray_;
    if (layout->glVertexArray) return layout->glVertexArray;
    GLuint vao;
    glCreateVertexArrays(1, &vao);
    for (const InputAttribute& a : layout->attributes) {
        VertexFormat f = glVertexFormat(a.format);
        glEnableVertexArrayAttrib(vao, a.location);
        if (f.integer)
            glVertexArrayAttribIFormat(vao, a.location, f.size, f.type, a.offset);
        else
            glVertexArrayAttribFormat(vao, a.location, f.size, f.type, f.normalized, a.offset);
        glVertexArrayAttribBinding(vao, a.location, a.slot);
        glVertexArrayBindingDivisor(vao, a.slot, a.perInstance ? std::max(a.stepRate, 1u) : 0);
    }
    layout->glVertexArray = vao;
    return vao;
}

bool GlDeviceContext::realizeShader(D3D11Shader* shader) {
    if (shader->glShader) return true;
    if (shader->glFailed) return false;
    const bool pixel = shader->blob.stage != SHADER_STAGE_VERTEX;
    GLuint s = glCreateShader(pixel ? GL_FRAGMENT_SHADER : GL_VERTEX_SHADER);
    const std::string glsl = pixel ? withWindowRows(shader->blob.glsl) : shader->blob.glsl;
    shader->glUsesRowDerivatives = pixel && glsl.find("dFdy") != std::string::npos;
    for (const char* call : {"texelFetch", "textureSize", "textureQueryLevels", "textureSamples"})
        shader->glAsksTextureSizes = shader->glAsksTextureSizes || glsl.find(call) != std::string::npos;
    const char* text = glsl.c_str();
    GLint length = static_cast<GLint>(glsl.size());
    glShaderSource(s, 1, &text, &length);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        shader->glLog = log;
        shader->glFailed = true;
        glDeleteShader(s);
        logGl("a shader failed to compile:", shader->glLog);
        return false;
    }
    shader->glShader = s;
    return true;
}

GlDeviceContext::Program* GlDeviceContext::program() {
    D3D11Shader* vs = state_.vs.shader.get();
    D3D11Shader* ps = state_.ps.shader.get();
    if (!vs || !ps) return nullptr;
    auto key = std::make_pair(vs->serial(), ps->serial());
    auto found = programs_.find(key);
    if (found != programs_.end()) return &found->second;
    if (!realizeShader(vs) || !realizeShader(ps)) return nullptr;
    GLuint p = glCreateProgram();
    glAttachShader(p, vs->glShader);
    glAttachShader(p, ps->glShader);
    glLinkProgram(p);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        logGl("a vertex and pixel shader failed to link:", log);
        glDeleteProgram(p);
        p = 0;  // remembered, so the failure is reported once
    } else {
        glDetachShader(p, vs->glShader);
        glDetachShader(p, ps->glShader);
    }
    Program& made = programs_[key];
    made.name = p;
    if (p) made.windowRows = glGetUniformLocation(p, WINDOW_ROWS);
    return &made;
}

uint32_t GlDeviceContext::viewFramebuffer(D3D11View* view, bool depth) {
    if (view->glFramebuffer) return view->glFramebuffer;
    GLuint fbo;
    glCreateFramebuffers(1, &fbo);
    D3D11Texture2D* texture = view->texture.get();
    GLuint t = realize(texture);
    if (depth) {
        auto* dsv = static_cast<D3D11DepthStencilView*>(view);
        GLenum attachment = texture->desc.Format == DXGI_FORMAT_D24_UNORM_S8_UINT ? GL_DEPTH_STENCIL_ATTACHMENT
                                                                                 : GL_DEPTH_ATTACHMENT;
        glNamedFramebufferTexture(fbo, attachment, t, dsv->desc.Texture2D.MipSlice);
        glNamedFramebufferDrawBuffer(fbo, GL_NONE);
    } else {
        auto* rtv = static_cast<D3D11RenderTargetView*>(view);
        glNamedFramebufferTexture(fbo, GL_COLOR_ATTACHMENT0, t, rtv->desc.Texture2D.MipSlice);
    }
    view->glFramebuffer = fbo;
    return fbo;
}

uint32_t GlDeviceContext::drawFramebuffer() {
    std::vector<uint64_t> key;
    for (uint32_t i = 0; i < D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT; ++i)
        key.push_back(state_.targets[i] ? state_.targets[i]->serial() : 0);
    key.push_back(state_.depthView ? state_.depthView->serial() : 0);
    auto found = framebuffers_.find(key);
    if (found != framebuffers_.end()) return found->second;
    GLuint fbo;
    glCreateFramebuffers(1, &fbo);
    GLenum drawBuffers[D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT];
    for (uint32_t i = 0; i < D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT; ++i) {
        D3D11RenderTargetView* rtv = state_.targets[i].get();
        drawBuffers[i] = rtv ? GL_COLOR_ATTACHMENT0 + i : GL_NONE;
        if (rtv)
            glNamedFramebufferTexture(fbo, GL_COLOR_ATTACHMENT0 + i, realize(rtv->texture.get()),
                                      rtv->desc.Texture2D.MipSlice);
    }
    glNamedFramebufferDrawBuffers(fbo, D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT, drawBuffers);
    if (D3D11DepthStencilView* dsv = state_.depthView.get()) {
        GLenum attachment = dsv->texture->desc.Format == DXGI_FORMAT_D24_UNORM_S8_UINT ? GL_DEPTH_STENCIL_ATTACHMENT
                                                                                      : GL_DEPTH_ATTACHMENT;
        glNamedFramebufferTexture(fbo, attachment, realize(dsv->texture.get()), dsv->desc.Texture2D.MipSlice);
    }
    framebuffers_[key] = fbo;
    return fbo;
}

// ---- the window
//
// A back buffer drawn into a texture has to be copied into the window at every present, which a
// software driver does as one more draw over the whole window. When the window's buffers match the
// back buffer's (8-bit colour with alpha, 24-bit depth with stencil, the same size), the draws into
// the back buffer, and into one depth texture of its size beside it, go straight to the window
// instead, with the rows turned over (GL counts the window's rows from the bottom). The texels then
// live in the window (`inWindow`) until anything else uses the texture, which copies them back.

bool GlDeviceContext::windowFits() {
    if (windowFit_ >= 0) return windowFit_ == 1;
    windowFit_ = 0;
    if (!surface_->hasWindow()) return false;
    surface_->bufferSize(&windowWidth_, &windowHeight_);
    auto attachment = [](GLenum buffer, GLenum what) {
        GLint type = GL_NONE, value = 0;
        glGetNamedFramebufferAttachmentParameteriv(0, buffer, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
        if (type == GL_NONE) return 0;
        glGetNamedFramebufferAttachmentParameteriv(0, buffer, what, &value);
        return int(value);
    };
    bool fits = attachment(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE) == 24 &&
                attachment(GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE) == 8;
    for (GLenum channel : {GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE,
                           GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE})
        fits = fits && attachment(GL_BACK_LEFT, channel) == 8;
    if (fits) {
        // Copies out of the window read where the draws go (a window may read from its front buffer).
        while (glGetError() != GL_NO_ERROR) {
        }
        glNamedFramebufferReadBuffer(0, GL_BACK);
        fits = glGetError() == GL_NO_ERROR;
    }
    windowFit_ = fits ? 1 : 0;
    return fits;
}

// The bound views could be drawn in the window: the back buffer alone, with no depth buffer or
// with the one the window holds (or could take up).
bool GlDeviceContext::targetsFitWindow() {
    const D3D11RenderTargetView* view = state_.targets[0].get();
    if (windowOff_ || !view || !view->texture->windowBuffer || view->desc.Texture2D.MipSlice != 0 || !windowFits())
        return false;
    for (uint32_t i = 1; i < D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT; ++i)
        if (state_.targets[i]) return false;
    const D3D11_TEXTURE2D_DESC& colour = view->texture->desc;
    if ((colour.Format != DXGI_FORMAT_R8G8B8A8_UNORM && colour.Format != DXGI_FORMAT_B8G8R8A8_UNORM) ||
        int(colour.Width) != windowWidth_ || int(colour.Height) != windowHeight_)
        return false;
    const D3D11DepthStencilView* depthView = state_.depthView.get();
    if (!depthView) return true;
    const D3D11Texture2D* depth = depthView->texture.get();
    return depth->desc.Format == DXGI_FORMAT_D24_UNORM_S8_UINT && depthView->desc.Texture2D.MipSlice == 0 &&
           depth->desc.Width == colour.Width && depth->desc.Height == colour.Height &&
           (!windowDepthSerial_ || windowDepthSerial_ == depth->serial());
}

bool GlDeviceContext::drawsToWindow() {
    const D3D11Shader* ps = state_.ps.shader.get();
    return targetsFitWindow() && !(ps && ps->glUsesRowDerivatives);
}

void GlDeviceContext::bindDrawTargets() {
    const bool window = drawsToWindow();
    D3D11Texture2D* depth = state_.depthView ? state_.depthView->texture.get() : nullptr;
    if (window) {
        moveToWindow(state_.targets[0]->texture.get());
        if (depth) moveToWindow(depth);
    } else {
        for (const auto& target : state_.targets)
            if (target && target->texture->inWindow) moveFromWindow(target->texture.get());
        if (depth && depth->inWindow) moveFromWindow(depth);
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, window ? 0 : drawFramebuffer());
    if (window != windowDraws_) {
        windowDraws_ = window;
        glClipControl(window ? GL_LOWER_LEFT : GL_UPPER_LEFT, GL_ZERO_TO_ONE);
        dirty_ |= DIRTY_VIEWPORT | DIRTY_DEPTH_STENCIL;
    } else if (window) {
        dirty_ |= DIRTY_DEPTH_STENCIL;  // the depth view may have come or gone
    }
}

void GlDeviceContext::moveToWindow(D3D11Texture2D* texture) {
    if (texture->inWindow) return;
    const bool depth = texture->desc.Format == DXGI_FORMAT_D24_UNORM_S8_UINT;
    if (depth) {
        windowDepthSerial_ = texture->serial();
        if (texture->glName) copyWindow(texture, true);
    } else if (texture->oneColour) {
        clearWindow(GL_COLOR_BUFFER_BIT, texture->oneColourRgba, 0.0f, 0);
    } else {
        copyWindow(texture, true);
    }
    texture->inWindow = true;
}

void GlDeviceContext::moveFromWindow(D3D11Texture2D* texture) {
    if (!texture->inWindow) return;
    texture->inWindow = false;
    movedOutThisFrame_ = true;
    copyWindow(texture, false);
    dirty_ |= DIRTY_TARGETS;  // the next draw decides again where it goes
}

// Clears of the window go through glClear: this GL library's clears of one buffer miss the window's
// colour buffer.
void GlDeviceContext::clearWindow(uint32_t mask, const float rgba[4], float depth, int stencil) {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    if (!windowDraws_) dirty_ |= DIRTY_TARGETS;
    glDisable(GL_SCISSOR_TEST);
    if (mask & GL_COLOR_BUFFER_BIT) {
        glColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    }
    if (mask & GL_DEPTH_BUFFER_BIT) {
        glDepthMask(GL_TRUE);
        glClearDepthf(depth);
    }
    if (mask & GL_STENCIL_BUFFER_BIT) {
        glStencilMask(0xFF);
        glClearStencil(stencil);
    }
    glClear(mask);
    dirty_ |= DIRTY_VIEWPORT | DIRTY_BLEND | DIRTY_DEPTH_STENCIL;
}

// The texels a texture has in the window, rows turned over on the way.
void GlDeviceContext::readWindow(const D3D11Texture2D* texture, std::vector<uint8_t>& out) {
    const GlFormat f = glTextureFormat(texture->desc.Format);
    const GLsizei w = GLsizei(texture->desc.Width), h = GLsizei(texture->desc.Height);
    const size_t row = texture->rowPitch(0);
    out.resize(row * size_t(h));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadnPixels(0, 0, w, h, f.format, f.type, GLsizei(out.size()), out.data());
    for (GLsizei y = 0; y < h / 2; ++y)
        std::swap_ranges(out.begin() + ptrdiff_t(row * size_t(y)), out.begin() + ptrdiff_t(row * size_t(y + 1)),
                         out.begin() + ptrdiff_t(row * size_t(h - 1 - y)));
}

// Copies the texels between the texture and the window, rows turned over.
void GlDeviceContext::copyWindow(D3D11Texture2D* texture, bool toWindow) {
    const bool depth = texture->desc.Format == DXGI_FORMAT_D24_UNORM_S8_UINT;
    const GLuint fbo = depth ? depthCopyFramebuffer_ : presentFramebuffer_;
    const GLenum attachment = depth ? GL_DEPTH_STENCIL_ATTACHMENT : GL_COLOR_ATTACHMENT0;
    glNamedFramebufferTexture(fbo, attachment, realize(texture), 0);
    const GLint w = GLint(texture->desc.Width), h = GLint(texture->desc.Height);
    const GLbitfield mask = depth ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : GL_COLOR_BUFFER_BIT;
    glDisable(GL_SCISSOR_TEST);
    if (toWindow)
        glBlitNamedFramebuffer(fbo, 0, 0, 0, w, h, 0, h, w, 0, mask, GL_NEAREST);
    else
        glBlitNamedFramebuffer(0, fbo, 0, 0, w, h, 0, h, w, 0, mask, GL_NEAREST);
    glNamedFramebufferTexture(fbo, attachment, 0, 0);
    dirty_ |= DIRTY_VIEWPORT;
}

// ---- state application

void GlDeviceContext::applyRasterizer() {
    const D3D11_RASTERIZER_DESC& r = state_.rasterizer ? state_.rasterizer->desc : DEFAULT_RASTERIZER;
    if (r.CullMode == D3D11_CULL_NONE) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(r.CullMode == D3D11_CULL_FRONT ? GL_FRONT : GL_BACK);
    }
    // With the upper-left origin GL judges winding as seen on the target, as Direct3D does.
    glFrontFace(r.FrontCounterClockwise ? GL_CCW : GL_CW);
    glPolygonMode(GL_FRONT_AND_BACK, r.FillMode == D3D11_FILL_WIREFRAME ? GL_LINE : GL_FILL);
    if (r.DepthBias != 0 || r.SlopeScaledDepthBias != 0.0f) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_POLYGON_OFFSET_LINE);
        glPolygonOffset(r.SlopeScaledDepthBias, static_cast<float>(r.DepthBias));
    } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_POLYGON_OFFSET_LINE);
    }
    if (r.DepthClipEnable)
        glDisable(GL_DEPTH_CLAMP);
    else
        glEnable(GL_DEPTH_CLAMP);
}

void GlDeviceContext::applyViewport() {
    const D3D11_RASTERIZER_DESC& r = state_.rasterizer ? state_.rasterizer->desc : DEFAULT_RASTERIZER;
    if (state_.viewportCount) {
        const D3D11_VIEWPORT& v = state_.viewport;
        // The window's rows count from its bottom.
        const float top = windowDraws_ ? float(windowHeight_) - v.TopLeftY - v.Height : v.TopLeftY;
        glViewportIndexedf(0, v.TopLeftX, top, v.Width, v.Height);
        glDepthRangef(v.MinDepth, v.MaxDepth);
    }
    if (r.ScissorEnable) {
        const D3D11_RECT& s = state_.scissorCount ? state_.scissor : D3D11_RECT{0, 0, 0, 0};
        glEnable(GL_SCISSOR_TEST);
        glScissor(s.left, windowDraws_ ? windowHeight_ - s.bottom : s.top, std::max(0, s.right - s.left),
                  std::max(0, s.bottom - s.top));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

void GlDeviceContext::applyBlend() {
    static const D3D11_RENDER_TARGET_BLEND_DESC OPAQUE = {0, D3D11_BLEND_ONE, D3D11_BLEND_ZERO, D3D11_BLEND_OP_ADD,
                                                          D3D11_BLEND_ONE, D3D11_BLEND_ZERO, D3D11_BLEND_OP_ADD,
                                                          D3D11_COLOR_WRITE_ENABLE_ALL};
    for (GLuint i = 0; i < D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT; ++i) {
        const D3D11_RENDER_TARGET_BLEND_DESC* b = &OPAQUE;
        if (state_.blend) b = &state_.blend->desc.RenderTarget[state_.blend->desc.IndependentBlendEnable ? i : 0];
        if (b->BlendEnable) {
            glEnablei(GL_BLEND, i);
            glBlendFuncSeparatei(i, glBlendFactor(b->SrcBlend), glBlendFactor(b->DestBlend),
                                 glBlendFactor(b->SrcBlendAlpha), glBlendFactor(b->DestBlendAlpha));
            glBlendEquationSeparatei(i, glBlendOp(b->BlendOp), glBlendOp(b->BlendOpAlpha));
        } else {
            glDisablei(GL_BLEND, i);
        }
        uint8_t m = b->RenderTargetWriteMask;
        glColorMaski(i, m & 1, (m >> 1) & 1, (m >> 2) & 1, (m >> 3) & 1);
    }
    glBlendColor(state_.blendFactor[0], state_.blendFactor[1], state_.blendFactor[2], state_.blendFactor[3]);
}

void GlDeviceContext::applyDepthStencil() {
    const D3D11_DEPTH_STENCIL_DESC& d = state_.depthStencil ? state_.depthStencil->desc : DEFAULT_DEPTH_STENCIL;
    // Without a depth view nothing is tested, but the window has a depth buffer of its own.
    if (windowDraws_ && !state_.depthView) {
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_STENCIL_TEST);
        return;
    }
    if (d.DepthEnable) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(glCompare(d.DepthFunc));
        glDepthMask(d.DepthWriteMask == D3D11_DEPTH_WRITE_MASK_ALL);
    } else {
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
    }
    if (d.StencilEnable) {
        glEnable(GL_STENCIL_TEST);
        GLint ref = static_cast<GLint>(state_.stencilRef & 0xFF);
        glStencilFuncSeparate(GL_FRONT, glCompare(d.FrontFace.StencilFunc), ref, d.StencilReadMask);
        glStencilFuncSeparate(GL_BACK, glCompare(d.BackFace.StencilFunc), ref, d.StencilReadMask);
        glStencilOpSeparate(GL_FRONT, glStencilOp(d.FrontFace.StencilFailOp), glStencilOp(d.FrontFace.StencilDepthFailOp),
                            glStencilOp(d.FrontFace.StencilPassOp));
        glStencilOpSeparate(GL_BACK, glStencilOp(d.BackFace.StencilFailOp), glStencilOp(d.BackFace.StencilDepthFailOp),
                            glStencilOp(d.BackFace.StencilPassOp));
        glStencilMask(d.StencilWriteMask);
    } else {
        glDisable(GL_STENCIL_TEST);
    }
}

void GlDeviceContext::bindStage(const D3D11StageBindings& stage) {
    const ShaderBlob& blob = stage.shader->blob;
    for (const ShaderTexture& t : blob.textures) {
        D3D11ShaderResourceView* view = stage.views[t.textureRegister].get();
        D3D11SamplerState* sampler = t.samplerRegister >= 0 ? stage.samplers[t.samplerRegister].get() : nullptr;
        const bool shadowMap = sampler != nullptr && t.shadowMap;
        GLuint name = view ? realize(view->texture.get()) : 0;
        if (shadowMap && view && view->texture->oneColour && !stage.shader->glAsksTextureSizes) {
            name = oneTexelTexture(view->texture->oneColourRgba);
            oneTexelBound_ = true;
        }
        glBindTextureUnit(t.binding, name);
        glBindSampler(t.binding, shadowMap ? shadowMapSampler() : realizeSampler(sampler));
    }
    for (const ShaderConstantBuffer& c : blob.constantBuffers) {
        D3D11Buffer* buffer = stage.constantBuffers[c.bufferRegister].get();
        if (buffer)
            glBindBufferBase(GL_UNIFORM_BUFFER, c.binding, realize(buffer));
        else
            glBindBufferBase(GL_UNIFORM_BUFFER, c.binding, 0);
    }
}

bool GlDeviceContext::prepareDraw() {
    begin();
    if (dirty_ & DIRTY_PROGRAM) {
        currentProgramInfo_ = program();
        currentProgram_ = currentProgramInfo_ ? currentProgramInfo_->name : 0;
        glUseProgram(currentProgram_);
    }
    if (!currentProgram_) return false;
    for (const auto& target : state_.targets)
        if (target) target->texture->oneColour = false;
    if (state_.depthView) state_.depthView->texture->oneDepth = state_.depthView->texture->oneStencil = false;
    // A pixel shader's derivatives down the rows would change sign in the window.
    if ((dirty_ & DIRTY_TARGETS) || ((dirty_ & DIRTY_PROGRAM) && windowDraws_ != drawsToWindow())) bindDrawTargets();
    if (currentProgramInfo_->windowRows >= 0) {
        const float rows = windowDraws_ ? float(windowHeight_) : 0.0f;
        if (rows != currentProgramInfo_->windowRowsSet) {
            glProgramUniform1f(currentProgram_, currentProgramInfo_->windowRows, rows);
            currentProgramInfo_->windowRowsSet = rows;
        }
    }
    if (dirty_ & DIRTY_RASTERIZER) applyRasterizer();
    if (dirty_ & DIRTY_VIEWPORT) applyViewport();
    if (dirty_ & DIRTY_BLEND) applyBlend();
    if (dirty_ & DIRTY_DEPTH_STENCIL) applyDepthStencil();

    // Vertex input: dynamic buffers may have been rewritten since the last draw, so buffers are
    // checked every time; the bindings themselves only when they changed.
    D3D11InputLayout* layout = state_.inputLayout.get();
    uint32_t vao = realizeVertexArray(layout);
    if (vao != boundVertexArray_) {
        glBindVertexArray(vao);
        boundVertexArray_ = vao;
        dirty_ |= DIRTY_VERTEX_INPUT;
    }
    if (layout) {
        for (uint32_t slot = 0; slot < D3D11_VERTEX_INPUT_SLOT_COUNT; ++slot) {
            if (!(layout->slotMask & (1u << slot))) continue;
            const D3D11VertexBinding& b = state_.vertexBuffers[slot];
            GLuint name = realize(b.buffer.get());
            if (dirty_ & DIRTY_VERTEX_INPUT) glVertexArrayVertexBuffer(vao, slot, name, b.offset, b.stride);
        }
    }
    GLuint indices = realize(state_.indexBuffer.get());
    if (dirty_ & DIRTY_VERTEX_INPUT) glVertexArrayElementBuffer(vao, indices);

    // A 1 x 1 stand-in stays right only while its map holds the one colour: bound again each draw.
    if (dirty_ & (DIRTY_RESOURCES | DIRTY_PROGRAM) || oneTexelBound_) {
        oneTexelBound_ = false;
        bindStage(state_.vs);
        bindStage(state_.ps);
    } else {
        // Constant buffers and textures may have pending uploads even when the bindings stand.
        for (const D3D11StageBindings* stage : {&state_.vs, &state_.ps})
            for (const ShaderConstantBuffer& c : stage->shader->blob.constantBuffers)
                if (D3D11Buffer* buffer = stage->constantBuffers[c.bufferRegister].get()) realize(buffer);
    }
    dirty_ = 0;
    return true;
}

void GlDeviceContext::Draw(uint32_t vertexCount, uint32_t startVertex) {
    if (repeatsLastDraw(HeldOp::DRAW, vertexCount, startVertex, 0)) return;
    const bool hold = holdsDraw();
    if (!hold) drawHeld();
    if (!prepareDraw()) return;
    if (hold) holdDraw(HeldOp::DRAW, vertexCount, startVertex, 0);
    else drawNow(HeldOp::DRAW, vertexCount, startVertex, 0);
    noteDraw(HeldOp::DRAW, vertexCount, startVertex, 0);
}

void GlDeviceContext::DrawIndexed(uint32_t indexCount, uint32_t startIndex, int32_t baseVertex) {
    if (!state_.indexBuffer) return;
    if (repeatsLastDraw(HeldOp::DRAW_INDEXED, indexCount, startIndex, baseVertex)) return;
    const bool hold = holdsDraw();
    if (!hold) drawHeld();
    if (!prepareDraw()) return;
    if (hold) holdDraw(HeldOp::DRAW_INDEXED, indexCount, startIndex, baseVertex);
    else drawNow(HeldOp::DRAW_INDEXED, indexCount, startIndex, baseVertex);
    noteDraw(HeldOp::DRAW_INDEXED, indexCount, startIndex, baseVertex);
}

namespace {

bool sameStage(const D3D11StageBindings& a, const D3D11StageBindings& b) {
    if (a.shader.get() != b.shader.get()) return false;
    for (uint32_t i = 0; i < D3D11_SHADER_RESOURCE_SLOT_COUNT; ++i)
        if (a.views[i].get() != b.views[i].get()) return false;
    for (uint32_t i = 0; i < D3D11_SAMPLER_SLOT_COUNT; ++i)
        if (a.samplers[i].get() != b.samplers[i].get()) return false;
    for (uint32_t i = 0; i < D3D11_CONSTANT_BUFFER_SLOT_COUNT; ++i)
        if (a.constantBuffers[i].get() != b.constantBuffers[i].get()) return false;
    return true;
}

bool samePipeline(const D3D11PipelineState& a, const D3D11PipelineState& b) {
    if (a.inputLayout.get() != b.inputLayout.get() || a.indexBuffer.get() != b.indexBuffer.get() ||
        a.indexFormat != b.indexFormat || a.indexOffset != b.indexOffset || a.topology != b.topology)
        return false;
    for (uint32_t i = 0; i < D3D11_VERTEX_INPUT_SLOT_COUNT; ++i) {
        const D3D11VertexBinding &x = a.vertexBuffers[i], &y = b.vertexBuffers[i];
        if (x.buffer.get() != y.buffer.get() || x.stride != y.stride || x.offset != y.offset) return false;
    }
    if (!sameStage(a.vs, b.vs) || !sameStage(a.ps, b.ps)) return false;
    if (a.rasterizer.get() != b.rasterizer.get() || a.viewportCount != b.viewportCount ||
        std::memcmp(&a.viewport, &b.viewport, sizeof a.viewport) != 0 || a.scissorCount != b.scissorCount ||
        std::memcmp(&a.scissor, &b.scissor, sizeof a.scissor) != 0)
        return false;
    for (uint32_t i = 0; i < D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT; ++i)
        if (a.targets[i].get() != b.targets[i].get()) return false;
    return a.targetCount == b.targetCount && a.depthView.get() == b.depthView.get() && a.blend.get() == b.blend.get() &&
           std::memcmp(a.blendFactor, b.blendFactor, sizeof a.blendFactor) == 0 && a.sampleMask == b.sampleMask &&
           a.depthStencil.get() == b.depthStencil.get() && a.stencilRef == b.stencilRef;
}

// Whatever the depth test, a draw made twice over leaves each pixel as once does when each pixel
// takes the last fragment that passes (no blending, no coverage from alpha), the stencil is kept,
// and nothing it reads is one of its targets.
bool drawsIdempotently(const D3D11PipelineState& s) {
    if (const D3D11BlendState* blend = s.blend.get()) {
        const D3D11_BLEND_DESC& d = blend->desc;
        if (d.AlphaToCoverageEnable) return false;
        for (uint32_t i = 0; i < D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT; ++i)
            if (d.RenderTarget[d.IndependentBlendEnable ? i : 0].BlendEnable) return false;
    }
    if (const D3D11DepthStencilState* depth = s.depthStencil.get()) {
        const D3D11_DEPTH_STENCIL_DESC& d = depth->desc;
        const auto keeps = [](const D3D11_DEPTH_STENCILOP_DESC& f) {
            return f.StencilFailOp == D3D11_STENCIL_OP_KEEP && f.StencilDepthFailOp == D3D11_STENCIL_OP_KEEP &&
                   f.StencilPassOp == D3D11_STENCIL_OP_KEEP;
        };
        if (d.StencilEnable && d.StencilWriteMask != 0 && !(keeps(d.FrontFace) && keeps(d.BackFace))) return false;
    }
    for (const D3D11StageBindings* stage : {&s.vs, &s.ps})
        for (const auto& view : stage->views) {
            if (!view) continue;
            if (s.depthView && s.depthView->texture.get() == view->texture.get()) return false;
            for (const auto& target : s.targets)
                if (target && target->texture.get() == view->texture.get()) return false;
        }
    return true;
}

}  // namespace

bool GlDeviceContext::repeatsLastDraw(HeldOp::Kind kind, uint32_t count, uint32_t start, int32_t baseVertex) const {
    const LastDraw& l = lastDraw_;
    return l.valid && l.writes == writes_ && l.kind == kind && l.count == count && l.start == start &&
           l.baseVertex == baseVertex && samePipeline(l.state, state_) && drawsIdempotently(state_);
}

void GlDeviceContext::noteDraw(HeldOp::Kind kind, uint32_t count, uint32_t start, int32_t baseVertex) {
    lastDraw_.valid = true;
    lastDraw_.kind = kind;
    lastDraw_.count = count;
    lastDraw_.start = start;
    lastDraw_.baseVertex = baseVertex;
    lastDraw_.state = state_;
    lastDraw_.writes = ++writes_;
}

void GlDeviceContext::drawNow(HeldOp::Kind kind, uint32_t count, uint32_t start, int32_t baseVertex) {
    if (kind == HeldOp::DRAW) {
        glDrawArrays(glTopology(state_.topology), static_cast<GLint>(start), static_cast<GLsizei>(count));
        return;
    }
    bool wide = state_.indexFormat != DXGI_FORMAT_R16_UINT;
    uintptr_t offset = state_.indexOffset + uintptr_t(start) * (wide ? 4 : 2);
    glDrawElementsBaseVertex(glTopology(state_.topology), static_cast<GLsizei>(count),
                             wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(offset), baseVertex);
}

// ---- draws kept back
//
// A frame's first layers are often covered whole by the next clear. Held draws have done all a draw
// does before the GL call (programs linked, uploads made), so only the pixels wait; any other use
// of anything they touch draws them first, in their order, with the bindings they were made with.

void GlDeviceContext::holdTargetDraws(bool on) { holding_ = on; }

bool GlDeviceContext::holdsDraw() {
    const D3D11RenderTargetView* target = state_.targets[0].get();
    if (!holding_ || !target) return false;
    for (uint32_t i = 1; i < D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT; ++i)
        if (state_.targets[i]) return false;
    const D3D11DepthStencilView* depth = state_.depthView.get();
    return (!heldTarget_ || heldTarget_ == target) && (!depth || !heldDepth_ || heldDepth_ == depth);
}

// Clears of the held views are held too; after the holding stops only those.
bool GlDeviceContext::holdsClear(const D3D11View* view, bool depth) {
    const D3D11View* held = depth ? static_cast<const D3D11View*>(heldDepth_) : heldTarget_;
    if (held) return held == view;
    return holding_;
}

void GlDeviceContext::holdDraw(HeldOp::Kind kind, uint32_t count, uint32_t start, int32_t baseVertex) {
    HeldOp op;
    op.kind = kind;
    op.state = state_;
    op.count = count;
    op.start = start;
    op.baseVertex = baseVertex;
    heldTarget_ = state_.targets[0].get();
    if (state_.depthView) heldDepth_ = state_.depthView.get();
    held_.push_back(std::move(op));
}

// When the clears held last cover every part of the views the earlier held work wrote, that work
// can never be seen: it is dropped.
void GlDeviceContext::dropOverwrittenHeld() {
    size_t run = held_.size();
    while (run > 0 && held_[run - 1].kind >= HeldOp::CLEAR_COLOUR) --run;
    if (run == 0) return;
    enum : uint32_t { COLOUR = 1, DEPTH = 2, STENCIL = 4 };
    auto depthParts = [](const D3D11DepthStencilView* view, uint32_t flags) {
        const bool stencil = view->texture->desc.Format == DXGI_FORMAT_D24_UNORM_S8_UINT;
        return ((flags & D3D11_CLEAR_DEPTH) ? DEPTH : 0u) | ((flags & D3D11_CLEAR_STENCIL) && stencil ? STENCIL : 0u);
    };
    // What a draw writes of its depth view: depth only with the test on and writes allowed, stencil
    // only with the test on and a write mask (no state: depth written, no stencil).
    auto drawnParts = [&](const D3D11PipelineState& state) {
        const D3D11_DEPTH_STENCIL_DESC* d = state.depthStencil ? &state.depthStencil->desc : nullptr;
        const bool depth = !d || (d->DepthEnable && d->DepthWriteMask == D3D11_DEPTH_WRITE_MASK_ALL);
        const bool stencil = d && d->StencilEnable && d->StencilWriteMask != 0;
        return depthParts(state.depthView.get(), (depth ? D3D11_CLEAR_DEPTH : 0u) | (stencil ? D3D11_CLEAR_STENCIL : 0u));
    };
    uint32_t cleared = 0, written = 0;
    for (size_t i = 0; i < held_.size(); ++i) {
        const HeldOp& op = held_[i];
        uint32_t parts = COLOUR;
        if (op.kind == HeldOp::CLEAR_DEPTH_STENCIL) parts = depthParts(op.depthView.get(), op.clearFlags);
        else if (op.kind != HeldOp::CLEAR_COLOUR && op.state.depthView) parts |= drawnParts(op.state);
        (i < run ? written : cleared) |= parts;
    }
    if ((written & ~cleared) != 0) return;
    // Only the covering clears are left: the copies kept for the dropped draws go with them.
    held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(run));
    releaseHeld();
}

// Held draws that read `buffer` and have no copy of it yet get one of its contents before it is
// rewritten.
void GlDeviceContext::keepHeldContents(D3D11Buffer* buffer) {
    if (held_.empty() || !buffer->glName) return;
    auto reads = [buffer](const HeldOp& op) {
        const D3D11PipelineState& s = op.state;
        if (s.indexBuffer.get() == buffer) return true;
        for (const D3D11VertexBinding& b : s.vertexBuffers)
            if (b.buffer.get() == buffer) return true;
        for (const D3D11StageBindings* stage : {&s.vs, &s.ps})
            for (const D3D11Ref<D3D11Buffer>& c : stage->constantBuffers)
                if (c.get() == buffer) return true;
        return false;
    };
    begin();
    GLuint copy = 0;
    for (HeldOp& op : held_) {
        if (op.kind >= HeldOp::CLEAR_COLOUR || !reads(op)) continue;
        if (std::any_of(op.keptBuffers.begin(), op.keptBuffers.end(), [buffer](const auto& k) { return k.first == buffer; }))
            continue;
        if (!copy) {
            glCreateBuffers(1, &copy);
            glNamedBufferData(copy, buffer->desc.ByteWidth, nullptr, GL_STREAM_DRAW);
            glCopyNamedBufferSubData(buffer->glName, copy, 0, 0, buffer->desc.ByteWidth);
            keptBufferNames_.push_back(copy);
        }
        op.keptBuffers.emplace_back(buffer, copy);
    }
}

void GlDeviceContext::releaseHeld() {
    if (held_.empty()) {
        heldTarget_ = nullptr;
        heldDepth_ = nullptr;
    }
    if (keptBufferNames_.empty()) return;
    bool drawsLeft = false;
    for (const HeldOp& op : held_) drawsLeft |= op.kind < HeldOp::CLEAR_COLOUR;
    if (drawsLeft) return;
    glDeleteBuffers(static_cast<GLsizei>(keptBufferNames_.size()), keptBufferNames_.data());
    keptBufferNames_.clear();
}

// Everything held, drawn now in its order; the bindings are then the caller's again.
void GlDeviceContext::drawHeld() {
    if (held_.empty()) return;
    std::vector<HeldOp> ops;
    ops.swap(held_);
    D3D11PipelineState current = state_;
    for (HeldOp& op : ops) {
        if (op.kind == HeldOp::CLEAR_COLOUR) {
            clearColourNow(op.colourView.get(), op.rgba);
            continue;
        }
        if (op.kind == HeldOp::CLEAR_DEPTH_STENCIL) {
            clearDepthStencilNow(op.depthView.get(), op.clearFlags, op.depth, op.stencil);
            continue;
        }
        state_ = op.state;
        dirty_ = DIRTY_ALL;
        if (!prepareDraw()) continue;
        // The copies stand in for buffers rewritten since, then the buffers are bound back.
        auto bindBuffers = [&](bool copies) {
            for (const auto& [buffer, copy] : op.keptBuffers) {
                const GLuint name = copies ? copy : buffer->glName;
                if (state_.inputLayout)
                    for (uint32_t slot = 0; slot < D3D11_VERTEX_INPUT_SLOT_COUNT; ++slot) {
                        const D3D11VertexBinding& b = state_.vertexBuffers[slot];
                        if ((state_.inputLayout->slotMask & (1u << slot)) && b.buffer.get() == buffer)
                            glVertexArrayVertexBuffer(boundVertexArray_, slot, name, b.offset, b.stride);
                    }
                if (state_.indexBuffer.get() == buffer) glVertexArrayElementBuffer(boundVertexArray_, name);
                for (const D3D11StageBindings* stage : {&state_.vs, &state_.ps})
                    for (const ShaderConstantBuffer& c : stage->shader->blob.constantBuffers)
                        if (stage->constantBuffers[c.bufferRegister].get() == buffer)
                            glBindBufferBase(GL_UNIFORM_BUFFER, c.binding, name);
            }
        };
        bindBuffers(true);
        drawNow(op.kind, op.count, op.start, op.baseVertex);
        bindBuffers(false);
    }
    state_ = std::move(current);
    dirty_ = DIRTY_ALL;
    releaseHeld();
}

// ---- clears, copies, uploads

void GlDeviceContext::ClearRenderTargetView(D3D11RenderTargetView* view, const float rgba[4]) {
    if (!view || !rgba) return;
    ++writes_;
    if (holdsClear(view, false)) {
        HeldOp op;
        op.kind = HeldOp::CLEAR_COLOUR;
        op.colourView.share(view);
        std::copy(rgba, rgba + 4, op.rgba);
        heldTarget_ = view;
        held_.push_back(std::move(op));
        dropOverwrittenHeld();
        return;
    }
    drawHeld();
    clearColourNow(view, rgba);
}

// The framebuffer a clear of `view` goes through, `slot` its draw buffer there. A view the draws
// target is cleared through the draws' own framebuffer, bound now as the next draw would bind it:
// a clear through a framebuffer of its own makes the GL driver switch its bound framebuffer twice,
// and a software driver then renders all the work queued so far. Only when every view bound with
// it has its size, as GL clears the part of a framebuffer all its attachments cover.
GLuint GlDeviceContext::clearFramebuffer(D3D11View* view, bool depth, GLint* slot) {
    *slot = 0;
    bool drawn = depth && state_.depthView.get() == view;
    for (GLint i = 0; !depth && !drawn && i < GLint(D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT); ++i)
        if (state_.targets[i].get() == view) drawn = true, *slot = i;
    auto size = [](D3D11View* v, bool isDepth) {
        const uint32_t level = isDepth ? static_cast<D3D11DepthStencilView*>(v)->desc.Texture2D.MipSlice
                                       : static_cast<D3D11RenderTargetView*>(v)->desc.Texture2D.MipSlice;
        return std::make_pair(v->texture->levelWidth(level), v->texture->levelHeight(level));
    };
    const auto cleared = size(view, depth);
    bool shared = drawn && !targetsFitWindow() && (!state_.depthView || size(state_.depthView.get(), true) == cleared);
    for (const auto& t : state_.targets)
        if (shared && t) shared = size(t.get(), false) == cleared;
    if (!shared) {
        *slot = 0;
        return viewFramebuffer(view, depth);
    }
    if (dirty_ & DIRTY_TARGETS) {
        bindDrawTargets();
        dirty_ &= ~DIRTY_TARGETS;
    }
    return drawFramebuffer();
}

void GlDeviceContext::clearColourNow(D3D11RenderTargetView* view, const float rgba[4]) {
    begin();
    D3D11Texture2D* texture = view->texture.get();
    // A back buffer about to be drawn in the window is moved there by its clear, with nothing to copy.
    if (state_.targets[0].get() == view && !texture->inWindow && targetsFitWindow()) texture->inWindow = true;
    // A texture that holds the colour already, untouched since its last clear (a shadow map no caster
    // drew into, say), is not cleared again: the clear would change no texel. The window's buffers
    // are left out, as a swap leaves them undefined.
    if (!texture->inWindow && texture->oneColour) {
        bool same = true;
        for (int c = 0; c < 4; ++c) same = same && storedChannel(rgba[c]) == texture->oneColourRgba[c];
        if (same) return;
    }
    if (texture->inWindow) {
        clearWindow(GL_COLOR_BUFFER_BIT, rgba, 0.0f, 0);
    } else {
        GLint slot = 0;
        GLuint fbo = clearFramebuffer(view, false, &slot);
        // Clears in Direct3D ignore the scissor and the write masks; GL honours both.
        glDisable(GL_SCISSOR_TEST);
        glColorMaski(GLuint(slot), GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearNamedFramebufferfv(fbo, GL_COLOR, slot, rgba);
        dirty_ |= DIRTY_VIEWPORT | DIRTY_BLEND;
    }
    const DXGI_FORMAT format = texture->desc.Format;
    texture->oneColour = texture->desc.MipLevels == 1 &&
                         (format == DXGI_FORMAT_R8G8B8A8_UNORM || format == DXGI_FORMAT_B8G8R8A8_UNORM);
    for (int c = 0; c < 4; ++c) texture->oneColourRgba[c] = storedChannel(rgba[c]);
}

void GlDeviceContext::ClearDepthStencilView(D3D11DepthStencilView* view, uint32_t clearFlags, float depth,
                                            uint8_t stencil) {
    if (!view) return;
    ++writes_;
    if (holdsClear(view, true)) {
        HeldOp op;
        op.kind = HeldOp::CLEAR_DEPTH_STENCIL;
        op.depthView.share(view);
        op.clearFlags = clearFlags;
        op.depth = depth;
        op.stencil = stencil;
        heldDepth_ = view;
        held_.push_back(std::move(op));
        dropOverwrittenHeld();
        return;
    }
    drawHeld();
    clearDepthStencilNow(view, clearFlags, depth, stencil);
}

void GlDeviceContext::clearDepthStencilNow(D3D11DepthStencilView* view, uint32_t clearFlags, float depth,
                                           uint8_t stencil) {
    begin();
    D3D11Texture2D* texture = view->texture.get();
    bool hasStencil = texture->desc.Format == DXGI_FORMAT_D24_UNORM_S8_UINT;
    // As for the back buffer: a clear of all of it moves the depth buffer drawn beside it to the window.
    if (state_.depthView.get() == view && !texture->inWindow && (clearFlags & D3D11_CLEAR_DEPTH) &&
        (clearFlags & D3D11_CLEAR_STENCIL) && targetsFitWindow()) {
        texture->inWindow = true;
        windowDepthSerial_ = texture->serial();
    }
    bool clearDepth = clearFlags & D3D11_CLEAR_DEPTH;
    bool clearStencil = (clearFlags & D3D11_CLEAR_STENCIL) && hasStencil;
    GLint s = stencil;
    // A depth or stencil that holds the value already since its last clear is not cleared again.
    if (!texture->inWindow && texture->desc.MipLevels == 1) {
        if (clearDepth && texture->oneDepth && texture->oneDepthValue == depth) clearDepth = false;
        if (clearStencil && texture->oneStencil && texture->oneStencilValue == s) clearStencil = false;
        if (!clearDepth && !clearStencil) return;
        if (clearDepth) texture->oneDepth = true, texture->oneDepthValue = depth;
        if (clearStencil) texture->oneStencil = true, texture->oneStencilValue = s;
    }
    if (texture->inWindow) {
        const GLbitfield mask = (clearDepth ? GL_DEPTH_BUFFER_BIT : 0u) | (clearStencil ? GL_STENCIL_BUFFER_BIT : 0u);
        if (mask) clearWindow(mask, nullptr, depth, s);
        return;
    }
    GLint slot = 0;
    GLuint fbo = clearFramebuffer(view, true, &slot);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    if (clearDepth && clearStencil)
        glClearNamedFramebufferfi(fbo, GL_DEPTH_STENCIL, 0, depth, s);
    else if (clearDepth)
        glClearNamedFramebufferfv(fbo, GL_DEPTH, 0, &depth);
    else if (clearStencil)
        glClearNamedFramebufferiv(fbo, GL_STENCIL, 0, &s);
    dirty_ |= DIRTY_VIEWPORT | DIRTY_DEPTH_STENCIL;
}

void GlDeviceContext::Unmap(D3D11Resource* resource, uint32_t subresource) {
    bool wasMapped = resource && subresource < 32 && (resource->mappedMask & (1u << subresource));
    if (wasMapped) writtenTo(resource), ++writes_;
    if (wasMapped && resource->usage() == D3D11_USAGE_DYNAMIC && !held_.empty()) {
        if (resource->kind() == D3D11ResourceKind::BUFFER) keepHeldContents(static_cast<D3D11Buffer*>(resource));
        else drawHeld();
    }
    D3D11DeviceContext::Unmap(resource, subresource);
    if (!wasMapped || resource->usage() != D3D11_USAGE_DYNAMIC) return;
    begin();
    if (resource->glName)
        uploadDynamic(resource);
    else
        realize(resource);
}

void GlDeviceContext::UpdateSubresource(D3D11Resource* resource, uint32_t subresource, const D3D11_BOX* box,
                                        const void* data, uint32_t rowPitch, uint32_t) {
    if (!resource || !data || resource->usage() != D3D11_USAGE_DEFAULT) return;
    if (resource->kind() == D3D11ResourceKind::BUFFER) {
        // An effect sets its constants again for each draw: the same bytes need no upload, and
        // leave the draws that read them the same.
        auto* buffer = static_cast<D3D11Buffer*>(resource);
        const uint32_t size = buffer->desc.ByteWidth;
        const bool whole = subresource == 0 && (!box || (box->left == 0 && box->right == size));
        std::vector<uint8_t>& last = buffer->lastUpdate;
        if (whole && last.size() == size && std::memcmp(last.data(), data, size) == 0) return;
        if (whole && size <= 4096)
            last.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
        else
            last.clear();
    }
    writtenTo(resource);
    ++writes_;
    if (resource->kind() == D3D11ResourceKind::BUFFER) keepHeldContents(static_cast<D3D11Buffer*>(resource));
    else drawHeld();
    begin();
    GLuint name = realize(resource);
    if (resource->kind() == D3D11ResourceKind::BUFFER) {
        auto* buffer = static_cast<D3D11Buffer*>(resource);
        uint32_t left = box ? box->left : 0, right = box ? box->right : buffer->desc.ByteWidth;
        if (subresource != 0 || left >= right || right > buffer->desc.ByteWidth) return;
        glNamedBufferSubData(name, left, right - left, data);
        return;
    }
    auto* texture = static_cast<D3D11Texture2D*>(resource);
    if (subresource >= texture->desc.MipLevels) return;
    uint32_t w = texture->levelWidth(subresource), h = texture->levelHeight(subresource);
    D3D11_BOX whole{0, 0, 0, w, h, 1};
    const D3D11_BOX& b = box ? *box : whole;
    uint32_t bytes = dxgiFormatSize(texture->desc.Format);
    if (b.left >= b.right || b.top >= b.bottom || b.right > w || b.bottom > h) return;
    if (rowPitch < (b.right - b.left) * bytes || rowPitch % bytes != 0) return;
    GlFormat f = glTextureFormat(texture->desc.Format);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(rowPitch / bytes));
    glTextureSubImage2D(name, subresource, b.left, b.top, b.right - b.left, b.bottom - b.top, f.format, f.type, data);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void GlDeviceContext::CopyResource(D3D11Resource* dst, D3D11Resource* src) {
    if (!dst || !src || dst == src || dst->kind() != src->kind() || dst->usage() == D3D11_USAGE_IMMUTABLE) return;
    writtenTo(dst);
    ++writes_;
    if (dst->kind() == D3D11ResourceKind::BUFFER) static_cast<D3D11Buffer*>(dst)->lastUpdate.clear();
    drawHeld();
    begin();
    if (dst->kind() == D3D11ResourceKind::BUFFER) {
        auto* d = static_cast<D3D11Buffer*>(dst);
        auto* s = static_cast<D3D11Buffer*>(src);
        if (d->desc.ByteWidth != s->desc.ByteWidth) return;
        GLsizeiptr size = d->desc.ByteWidth;
        if (s->cpuCopyIsMaster() && d->cpuCopyIsMaster()) {
            std::memcpy(d->data.data(), s->data.data(), size);
        } else if (s->cpuCopyIsMaster()) {
            glNamedBufferSubData(realize(d), 0, size, s->data.data());
        } else if (d->cpuCopyIsMaster()) {
            glGetNamedBufferSubData(realize(s), 0, size, d->data.data());
        } else {
            glCopyNamedBufferSubData(realize(s), realize(d), 0, 0, size);
        }
        if (d->usage() == D3D11_USAGE_DYNAMIC && d->glName) uploadDynamic(d);
        return;
    }
    auto* d = static_cast<D3D11Texture2D*>(dst);
    auto* s = static_cast<D3D11Texture2D*>(src);
    if (d->desc.Width != s->desc.Width || d->desc.Height != s->desc.Height || d->desc.Format != s->desc.Format ||
        d->desc.MipLevels != s->desc.MipLevels)
        return;
    GlFormat f = glTextureFormat(d->desc.Format);
    if (d->cpuCopyIsMaster() && s->oneColour) {
        // Known without reading anything back (a capture of a loading frame, say); one level only.
        uint8_t texel[4];
        for (int c = 0; c < 4; ++c) texel[c] = uint8_t(std::lround(s->oneColourRgba[c] * 255.0f));
        if (s->desc.Format == DXGI_FORMAT_B8G8R8A8_UNORM) std::swap(texel[0], texel[2]);
        std::vector<uint8_t>& out = d->levels[0];
        out.resize(size_t(d->rowPitch(0)) * d->desc.Height);
        for (size_t i = 0; i < out.size(); i += 4) std::memcpy(&out[i], texel, 4);
    } else if (d->cpuCopyIsMaster() && s->inWindow && d->desc.MipLevels == 1) {
        // Read straight from the window, which keeps the texels: a capture is no reason to copy them.
        readWindow(s, d->levels[0]);
    } else {
        for (uint32_t level = 0; level < d->desc.MipLevels; ++level) {
            GLsizei w = d->levelWidth(level), h = d->levelHeight(level);
            if (s->cpuCopyIsMaster() && d->cpuCopyIsMaster()) {
                d->levels[level] = s->levels[level];
            } else if (s->cpuCopyIsMaster()) {
                glTextureSubImage2D(realize(d), level, 0, 0, w, h, f.format, f.type, s->levels[level].data());
            } else if (d->cpuCopyIsMaster()) {
                std::vector<uint8_t>& out = d->levels[level];
                glGetTextureImage(realize(s), level, f.format, f.type, static_cast<GLsizei>(out.size()), out.data());
            } else {
                glCopyImageSubData(realize(s), GL_TEXTURE_2D, level, 0, 0, 0, realize(d), GL_TEXTURE_2D, level, 0, 0, 0,
                                   w, h, 1);
            }
        }
    }
    if (d->usage() == D3D11_USAGE_DYNAMIC && d->glName) uploadDynamic(d);
}

void GlDeviceContext::Flush() {
    drawHeld();
    begin();
    glFlush();
}

void GlDeviceContext::present(D3D11Texture2D* backBuffer, uint32_t syncInterval) {
    ++writes_;
    drawHeld();
    begin();
    if (!surface_->hasWindow()) {
        glFlush();
        return;
    }
    if (backBuffer->inWindow) {
        // Drawn there already; sent to be drawn now, as a swap does (an off-screen window's does not).
        glFlush();
    } else if (backBuffer->oneColour) {
        // A buffer of one colour is shown by clearing the window to it: the same pixels, and a software
        // driver makes no copy program for it (the first frame is shown that much sooner).
        clearWindow(GL_COLOR_BUFFER_BIT, backBuffer->oneColourRgba, 0.0f, 0);
    } else {
        int w, h;
        surface_->windowSize(&w, &h);
        glDisable(GL_SCISSOR_TEST);
        glNamedFramebufferTexture(presentFramebuffer_, GL_COLOR_ATTACHMENT0, realize(backBuffer), 0);
        // Image row 0 is the top; the window's row 0 is its bottom.
        glBlitNamedFramebuffer(presentFramebuffer_, 0, 0, 0, backBuffer->desc.Width, backBuffer->desc.Height, 0, h,
                               w, 0, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glNamedFramebufferTexture(presentFramebuffer_, GL_COLOR_ATTACHMENT0, 0, 0);
    }
    surface_->swap(syncInterval ? 1 : 0);
    dirty_ |= DIRTY_VIEWPORT | DIRTY_TARGETS;
    if (windowFit_ >= 0) surface_->bufferSize(&windowWidth_, &windowHeight_);
    framesMovedOut_ = movedOutThisFrame_ ? framesMovedOut_ + 1 : 0;
    movedOutThisFrame_ = false;
    if (framesMovedOut_ >= 8) windowOff_ = true;
}

GlSwapChain::GlSwapChain(D3D11Device* device, const DXGI_SWAP_CHAIN_DESC& desc, GlDeviceContext* context)
    : D3D11SwapChain(device, desc) {
    context_.share(context);
}

HRESULT GlSwapChain::Present(uint32_t syncInterval, uint32_t) {
    context_->present(backBuffer_.get(), syncInterval);
    return S_OK;
}
