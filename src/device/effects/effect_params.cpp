#include "device/effects/effect_params.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "device/buffers/vertex_formats.h"
#include "device/effects/compiled_effect.h"
#include "device/render_device.h"
#include "device/textures/texture_store.h"
#include "shader/translator.h"

namespace {

constexpr float IDENTITY[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr float ZERO[4] = {0, 0, 0, 0};

uint8_t initial(const char* name) { return static_cast<uint8_t>(name[0]); }

int32_t kindOf(int32_t code) { return code & 0xFFFF; }
bool isArray(int32_t code) { return (uint32_t(code) >> 16) != 0; }

int32_t registerCount(const ShaderTranslator& t) { return std::clamp(t.vertexRegisterCount, 0, SHT_MAX_TABLE_NAMES); }

RenderDevice& deviceOf(EffectBuffer& buffer) { return buffer.device ? *buffer.device : renderDevice(); }

// The initial's entry of table, else the parameter of that exact name.
EffectParam* byInitial(EffectBuffer& buffer, EffectParam* const* table, const char* name) {
    if (!buffer.compiledEffect || !name) return nullptr;
    EffectParam* entry = table[initial(name)];
    return entry ? entry : devFxFindParam(buffer.compiledEffect, name);
}

// For the array setters: the initial's entry, else the parameter only when the name is one of the
// translator's vertex constants (walked constant by constant from register 0).
EffectParam* arrayParam(EffectBuffer& buffer, EffectParam* const* table, const char* name) {
    if (!buffer.compiledEffect || !name) return nullptr;
    if (EffectParam* entry = table[initial(name)]) return entry;
    const ShaderTranslator* t = buffer.translator;
    if (!t) return nullptr;
    const int32_t count = registerCount(*t);
    for (int32_t reg = 0; reg < count;) {
        const char* declared = t->vertexConstantNames[reg];
        if (!declared) {
            ++reg;
            continue;
        }
        if (std::strcmp(declared, name) == 0) return devFxFindParam(buffer.compiledEffect, name);
        const int32_t code = t->vertexConstantCodes[reg];
        reg += (kindOf(code) == 1 ? 4 : 1) * devFxArrayLength(code);
    }
    return nullptr;
}

void setVector(EffectBuffer& buffer, const char* name, float x, float y, float z, float w) {
    const float v[4] = {x, y, z, w};
    devFxSetVector(byInitial(buffer, buffer.vectorIndex, name), v);
}

void setMatrixProduct(EffectBuffer& buffer, const char* name, const Mat4& a, const Mat4& b) {
    Mat4 product;
    mat4Multiply(product, a, b);
    devBufferSetMatrix(buffer, name, product.m);
}

// Binds view to the named texture of the effect.
void bindView(EffectBuffer& buffer, const char* name, DeviceView* view) {
    devFxSetTextureView(devFxFindParam(buffer.compiledEffect, name), view);
}

void setTexture(EffectBuffer& buffer, const char* name, int32_t n, bool sizeVectors) {
    if (!name) return;
    RenderDevice& device = deviceOf(buffer);
    const DeviceTexture* record =
        n >= 0 && device.currentStore ? devTextureGet(*device.currentStore, n) : nullptr;
    const bool present = record && devTextureMade(*record);
    if (sizeVectors && present && buffer.translator && record->width > 0 && record->height > 0) {
        const ShaderTranslator& t = *buffer.translator;
        const float w = float(record->width), h = float(record->height);
        const float size[4] = {w, h, 1.0f / w, 1.0f / h};
        const char* first = t.passRenderStates[0].pixelStageTexture[0];
        const char* second = t.passRenderStates[0].pixelStageTexture[1];
        const bool isFirst = first && std::strcmp(name, first) == 0;
        if (t.tiledMode && isFirst) devBufferSetVector4(buffer, "SIZEDESTZ", size);
        if (t.fsrSource0 && isFirst) devBufferSetVector4(buffer, "SIZEDEST0", size);
        if (t.fsrSource1 && second && std::strcmp(name, second) == 0) devBufferSetVector4(buffer, "SIZEDEST1", size);
    }
    if (!buffer.compiledEffect) return;
    if (n < 0) {
        const int32_t surface = ~n;
        if (surface < SECONDARY_SURFACE_COUNT) bindView(buffer, name, devSurfaceView(device, surface));
    } else if (present) {
        bindView(buffer, name, devTextureView(record));
    }
}

}  // namespace

void devBufferTakeEffect(EffectBuffer& buffer, CompiledEffect* effect) {
    if (effect) buffer.compiledEffect = effect;
    CompiledEffect* fx = buffer.compiledEffect;
    if (!fx) return;
    buffer.technique = devFxTechnique(fx, "T0");
    std::memset(buffer.vectorIndex, 0, sizeof buffer.vectorIndex);
    std::memset(buffer.matrixIndex, 0, sizeof buffer.matrixIndex);
    const ShaderTranslator* t = buffer.translator;
    if (t && devFxInitialIndexUsed()) {
        int32_t names[256] = {};
        const int32_t count = registerCount(*t);
        for (int32_t reg = 0; reg < count; ++reg)
            if (devFxImageConstant(*t, reg)) ++names[initial(t->vertexConstantNames[reg])];
        for (int32_t i = 0; i < std::min(t->pixelVectorCount, SHT_MAX_TABLE_NAMES); ++i)
            if (t->pixelVectorNames[i]) ++names[initial(t->pixelVectorNames[i])];
        for (int32_t reg = 0; reg < count; ++reg) {
            if (!devFxImageConstant(*t, reg)) continue;
            const char* name = t->vertexConstantNames[reg];
            if (names[initial(name)] != 1) continue;
            const int32_t kind = kindOf(t->vertexConstantCodes[reg]);
            if (kind == 1) buffer.matrixIndex[initial(name)] = devFxFindParam(fx, name);
            if (kind == 2) buffer.vectorIndex[initial(name)] = devFxFindParam(fx, name);
        }
    }
    buffer.formatFlags |= FORMAT_EFFECT_READY;
}

void devBufferSetFloat(EffectBuffer& buffer, const char* name, float v) { setVector(buffer, name, v, v, v, 0); }

void devBufferSetVector(EffectBuffer& buffer, const char* name, const Vec3& p) {
    setVector(buffer, name, p.x, p.y, p.z, 0);
}

void devBufferSetPoint(EffectBuffer& buffer, const char* name, const Vec3& p) {
    setVector(buffer, name, p.x, p.y, p.z, 1);
}

void devBufferSetVector3f(EffectBuffer& buffer, const char* name, float x, float y, float z) {
    setVector(buffer, name, x, y, z, 0);
}

void devBufferSetVector4f(EffectBuffer& buffer, const char* name, float x, float y, float z, float w) {
    setVector(buffer, name, x, y, z, w);
}

void devBufferSetVector4(EffectBuffer& buffer, const char* name, const float* v) {
    if (v) setVector(buffer, name, v[0], v[1], v[2], v[3]);
}

void devBufferSetVectorArray(EffectBuffer& buffer, const char* name, int32_t a, const Vec3& p) {
    const float v[4] = {p.x, p.y, p.z, 0};
    devFxSetVectorArray(arrayParam(buffer, buffer.vectorIndex, name), v, a, 1);
}

void devBufferSetMatrix(EffectBuffer& buffer, const char* name, const float* m) {
    devFxSetMatrix(byInitial(buffer, buffer.matrixIndex, name), m);
}

void devBufferSetMatrixArray(EffectBuffer& buffer, const char* name, int32_t a, const float* m) {
    devFxSetMatrixArray(arrayParam(buffer, buffer.matrixIndex, name), m, a, 1);
}

void devBufferSetWorld(EffectBuffer& buffer, const char* name) {
    devBufferSetMatrix(buffer, name, deviceOf(buffer).world.m);
}

void devBufferSetViewProj(EffectBuffer& buffer, const char* name) {
    const RenderDevice& device = deviceOf(buffer);
    Mat4 product;
    mat4Multiply(product, device.view, device.projection);
    std::memcpy(buffer.viewProj, product.m, sizeof buffer.viewProj);
    devBufferSetMatrix(buffer, name, product.m);
}

void devBufferSetViewProjTex(EffectBuffer& buffer, const char* name) {
    const RenderDevice& device = deviceOf(buffer);
    setMatrixProduct(buffer, name, device.view, device.projection);
}

void devBufferSetWorldViewProj(EffectBuffer& buffer, const char* name) {
    const RenderDevice& device = deviceOf(buffer);
    Mat4 worldView;
    mat4Multiply(worldView, device.world, device.view);
    setMatrixProduct(buffer, name, worldView, device.projection);
}

void devBufferSetTexture(EffectBuffer& buffer, const char* name, int32_t n) { setTexture(buffer, name, n, true); }

void devBufferSetVsTexture(EffectBuffer& buffer, const char* name, int32_t n) { setTexture(buffer, name, n, false); }

void devBufferBindTexture(EffectBuffer& buffer, const char* name, int32_t n) {
    if (!buffer.compiledEffect || !name || n < 0 || n >= TEXTURE_SLOT_COUNT) return;
    RenderDevice& device = deviceOf(buffer);
    const DeviceTexture* page = device.currentAtlasStore ? devTextureGet(*device.currentAtlasStore, n) : nullptr;
    bindView(buffer, name, devTextureView(page));
}

void devBufferSetSampler(EffectBuffer& buffer, const char* name, int32_t k) {
    if (!name || k < 0 || k >= EFFECT_SAMPLER_SLOTS) return;
    std::free(buffer.samplerNames[k]);
    const size_t length = std::strlen(name) + 1;
    // malloc: devBufferFree releases the names with free.
    buffer.samplerNames[k] = static_cast<char*>(std::malloc(length));
    if (buffer.samplerNames[k]) std::memcpy(buffer.samplerNames[k], name, length);
    if (buffer.compiledEffect) buffer.samplerVariables[k] = devFxFindParam(buffer.compiledEffect, name);
}

void devBufferClearSamplers(EffectBuffer& buffer) {
    for (int32_t k = 1; k < EFFECT_SAMPLER_SLOTS; ++k) {
        std::free(buffer.samplerNames[k]);
        buffer.samplerNames[k] = nullptr;
        buffer.samplerVariables[k] = nullptr;
    }
}

void devBufferDefaultConstants(EffectBuffer& buffer) {
    const ShaderTranslator* t = buffer.translator;
    if (!buffer.compiledEffect || !t) return;
    for (int32_t reg = 0; reg < SHT_MAX_TABLE_NAMES; ++reg) {
        if (!devFxImageConstant(*t, reg)) continue;
        const char* name = t->vertexConstantNames[reg];
        const int32_t code = t->vertexConstantCodes[reg];
        if (kindOf(code) == 1) {
            EffectParam* param = byInitial(buffer, buffer.matrixIndex, name);
            if (!isArray(code)) devFxSetMatrix(param, IDENTITY);
            for (int32_t e = 0; isArray(code) && e < devFxArrayLength(code); ++e) devFxSetMatrixArray(param, IDENTITY, e, 1);
        } else if (kindOf(code) == 2) {
            EffectParam* param = byInitial(buffer, buffer.vectorIndex, name);
            if (!isArray(code)) devFxSetVector(param, ZERO);
            for (int32_t e = 0; isArray(code) && e < devFxArrayLength(code); ++e) devFxSetVectorArray(param, ZERO, e, 1);
        }
    }
    for (int32_t i = 0; i < std::min(t->pixelVectorCount, SHT_MAX_TABLE_NAMES); ++i)
        if (t->pixelVectorNames[i]) devFxSetVector(byInitial(buffer, buffer.vectorIndex, t->pixelVectorNames[i]), ZERO);
}
