/*
 * Builds effects for tests without a script: translator tables are filled by hand, and HLSL text
 * for the vertex and pixel shader of each pass is generated from them. A caller creates a
 * translator, registers its constants and textures, then hands it to kitAttachEffect, which
 * generates the texts, compiles them and installs the result. Registration has to come first,
 * because the texts are read from the tables at that moment. A quad filler and a helper that
 * returns the error text of a real script complete the kit.
 */
#include "effect_kit_texts.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "device/buffers/effect_storage.h"
#include "device/buffers/mesh_buffers.h"
#include "device/buffers/vertex_formats.h"
#include "device/device_backend.h"
#include "device/effects/effect_compile.h"
#include "device/effects/effect_params.h"
#include "device/render_device.h"
#include "shader/translator_lists.h"

namespace {

// The copy comes from malloc, terminator included, so whoever ends up owning it must release it
// with free, not delete.
char* ownedCopy(const std::string& text) {
    char* out = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

// Lines are cut at 255 characters, so only short declarations go through here. A pattern with a
// single %d simply ignores b.
std::string format(const char* pattern, int32_t a, int32_t b = 0) {
    char line[256];
    std::snprintf(line, sizeof line, pattern, a, b);
    return line;
}

// The slot index becomes the register: a name in slot 2 is declared at t2 even when slots 0 and 1
// are empty. All textures of a stage share the one sampler at s0, which is left out when no slot
// is filled.
void textures(std::string& text, char* const* names, const char* sampler) {
    bool any = false;
    for (int32_t i = 0; i < SHT_MAX_TEXTURES; ++i)
        if (names[i]) {
            text += "Texture2D " + std::string(names[i]) + format(" : register(t%d);\n", i);
            any = true;
        }
    if (any) text += std::string("SamplerState ") + sampler + " : register(s0);\n";
    text += "\n";
}

// Both stages of a pass emit this same struct, which keeps the vertex output and pixel input
// signatures matched.
std::string outputStruct(int32_t pass) {
    return format("struct VS_OUTPUT%d\n{\nfloat4 p0 : SV_POSITION;\nfloat4 v0 : COLOR0;\nfloat4 t0 : TEXCOORD0;\n};\n\n",
                  pass);
}

}  // namespace

void TranslatorDeleter::operator()(ShaderTranslator* t) const {
    shtFreeTranslator(*t);
    delete t;
}

KitTranslator kitTranslator(int32_t passCount) {
    KitTranslator t(new ShaderTranslator());
    shtInitTranslator(*t, -1);
    t->passCount = passCount;
    return t;
}

void kitVertexConstant(ShaderTranslator& t, const char* name, int32_t kind, int32_t length, const char* defaultText) {
    const int32_t reg = t.vertexRegisterCount;
    t.vertexConstantNames[reg] = ownedCopy(name);
    // Kind sits in the low 16 bits and array length above it; kind 1 with length 3 gives 0x30001.
    t.vertexConstantCodes[reg] = kind | (length << 16);
    if (defaultText) t.vertexConstantDefaults[reg] = ownedCopy(defaultText);
    // Kind 1 is a matrix of four registers, so length 3 advances the count by 12, while length 0
    // counts as a single element. The name is stored at the first register only; the reader skips
    // the null entries between.
    t.vertexRegisterCount += (kind == 1 ? 4 : 1) * (length > 0 ? length : 1);
}

void kitPixelVector(ShaderTranslator& t, const char* name) { t.pixelVectorNames[t.pixelVectorCount++] = ownedCopy(name); }

void kitTexture(ShaderTranslator& t, int32_t slot, const char* name) {
    t.textureNames[slot] = ownedCopy(name);
    ++t.textureCount;
}

void kitVertexTexture(ShaderTranslator& t, int32_t slot, const char* name) {
    t.vertexTextureNames[slot] = ownedCopy(name);
    ++t.vertexTextureCount;
}

bool kitColourOnlyInput = false;
// Holds struct members only, each ending in a newline, and overrides kitColourOnlyInput when set.
// The pointer is not copied, and both globals affect every later vertex text until they are reset.
const char* kitVertexInput = nullptr;

char* kitVertexText(const ShaderTranslator& t, int32_t pass, const char* body) {
    std::string text = "cbuffer vs_constants : register(b0)\n{\n";
    std::string statics;
    for (int32_t reg = 0; reg < SHT_MAX_TABLE_NAMES; ++reg) {
        const char* name = t.vertexConstantNames[reg];
        if (!name) continue;
        const int32_t code = t.vertexConstantCodes[reg];
        // A constant with a default becomes a static outside the cbuffer, so it is collected
        // separately and appended after the closing brace.
        if (t.vertexConstantDefaults[reg]) {
            statics += "static const float4 " + std::string(name) + " = { " + t.vertexConstantDefaults[reg] + " };\n";
            continue;
        }
        text += (code & 0xFFFF) == 1 ? "float4x4 " : "float4 ";
        text += name;
        if (code >> 16) text += format("[%d]", code >> 16);
        text += ";\n";
    }
    text += "};\n\n";
    if (!statics.empty()) text += statics + "\n";
    textures(text, t.vertexTextureNames, "smpvs");
    if (kitVertexInput)
        text += "struct VS_INPUT\n{\n" + std::string(kitVertexInput) + "};\n\n";
    else
        text += kitColourOnlyInput ? "struct VS_INPUT\n{\nfloat4 v0 : POSITION;\nfloat4 v5 : COLOR0;\n};\n\n"
                               : "struct VS_INPUT\n{\nfloat4 v0 : POSITION;\nfloat4 v5 : COLOR0;\nfloat2 v7 : TEXCOORD0;\n};\n\n";
    text += outputStruct(pass);
    text += format("VS_OUTPUT%d RenderPassVS%d(VS_INPUT i)\n{\n", pass, pass);
    // The body is joined outside format, so its length and any percent signs do no harm. It can
    // use i and o, and the return is added after it.
    text += format("VS_OUTPUT%d o;\n", pass) + (body ? body : KIT_VERTEX_BODY) + "\nreturn o;\n}\n";
    return ownedCopy(text);
}

char* kitPixelText(const ShaderTranslator& t, int32_t pass, const char* body) {
    std::string text;
    // Unlike the vertex text, no cbuffer is written when there is nothing to put in it.
    if (t.pixelVectorCount > 0) {
        text += "cbuffer ps_constants : register(b0)\n{\n";
        for (int32_t i = 0; i < t.pixelVectorCount; ++i) text += "float4 " + std::string(t.pixelVectorNames[i]) + ";\n";
        text += "};\n\n";
    }
    textures(text, t.textureNames, "smp");
    text += "struct PS_OUTPUT\n{\nfloat4 Out : SV_Target;\n};\n\n";
    text += outputStruct(pass);
    text += format("PS_OUTPUT RenderPassPS%d(VS_OUTPUT%d i)\n{\nPS_OUTPUT o;\n", pass, pass);
    text += std::string(body ? body : KIT_PIXEL_BODY) + "\nreturn o;\n}\n";
    return ownedCopy(text);
}

void kitTexts(const ShaderTranslator& t, const char* vertexBody, const char* pixelBody, char** vertex, char** pixel) {
    // Passes beyond FX_MAX_PASSES are dropped, and entries past passCount stay untouched, so
    // callers zero the arrays first.
    for (int32_t p = 0; p < t.passCount && p < FX_MAX_PASSES; ++p) {
        vertex[p] = kitVertexText(t, p, vertexBody);
        pixel[p] = kitPixelText(t, p, pixelBody);
    }
}

int32_t kitAttachEffect(EffectBuffer& buffer, KitTranslator translator, const char* vertexBody, const char* pixelBody) {
    // A device row compiled from its script at start gives way to the kit's effect.
    if (buffer.translator || buffer.compiledEffect) devBufferFree(buffer);
    // From here the buffer owns the translator, even if compiling fails; an effect is installed
    // only on result 0.
    buffer.translator = translator.release();
    char* vertex[FX_MAX_PASSES] = {};
    char* pixel[FX_MAX_PASSES] = {};
    kitTexts(*buffer.translator, vertexBody, pixelBody, vertex, pixel);
    CompiledEffect* effect = nullptr;
    HlslBlobPtr errors;
    const int32_t result = devFxCompileTexts(buffer, *buffer.translator, vertex, pixel, &effect, &errors, nullptr);
    if (result == 0) devBufferTakeEffect(buffer, effect);
    return result;
}

void kitQuadBuffer(RenderDevice& device, EffectBuffer& quad, float x0, float y0, float x1, float y1) {
    quad.formatFlags = FORMAT_COLOUR | FORMAT_UV;
    devBufferAttach(quad, device);
    devBufferAlloc(quad, 4, 6);
    devBufferMap(quad);
    const float corners[4][4] = {{x0, y0, 0, 0}, {x1, y0, 1, 0}, {x1, y1, 1, 1}, {x0, y1, 0, 1}};
    for (int32_t v = 0; v < 4; ++v) {
        devBufferSetPosition(quad, v, corners[v][0], corners[v][1], 0.5f);
        devBufferSetColour(quad, v, 1, 1, 1);
        devBufferSetUv(quad, v, corners[v][2], corners[v][3]);
    }
    devBufferUnmap(quad);
    devBufferMapIndices(quad);
    // The two triangles share the diagonal from corner 0 to corner 2, giving four vertices and six
    // indices.
    devBufferSetTriangle(quad, 0, 0, 1, 2);
    devBufferSetTriangle(quad, 1, 0, 2, 3);
    devBufferUnmapIndices(quad);
}

std::string kitEffectCompileError(RenderDevice& device, const char* text) {
    EffectBuffer* e = constructEffectBuffer(new EffectBuffer);
    devBufferAttach(*e, device);
    devBufferUnitMesh(*e);
    char* error = devBufferSetEffect(*e, text);
    // An empty string means success. The text is copied and compiledEffect read before the error
    // and the buffer are released.
    std::string result = error ? error : e->compiledEffect ? "" : "no compiled effect";
    std::free(error);
    devBufferDelete(e);
    return result;
}
