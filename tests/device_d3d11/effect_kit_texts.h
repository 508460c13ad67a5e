#pragma once

// Effects for the device tests of every back end, until the translator writes program texts: a
// ShaderTranslator whose declaration tables are filled by hand as a translation leaves them, and HLSL
// program texts in the generated layout built from those tables (cbuffer vs_constants / ps_constants
// at b0 with the members in register order, "Texture2D name : register(tN)", smp / smpvs at s0,
// VS_INPUT of vertex format 3 (position, colour, uv), VS_OUTPUT%d with p0, v0 (colour) and t0 (uv),
// PS_OUTPUT with Out, and the entries RenderPassVS%d / RenderPassPS%d around a body given by the
// test). Bodies are lines; the vertex body writes o from i, the pixel body writes o.Out from i.

#include <cstdint>
#include <memory>
#include <string>

#include "device/buffers/effect_buffer.h"
#include "device/effects/compiled_effect.h"
#include "shader/translator.h"

struct RenderDevice;

struct TranslatorDeleter {
    void operator()(ShaderTranslator* t) const;
};
using KitTranslator = std::unique_ptr<ShaderTranslator, TranslatorDeleter>;

// An initialised translator with passCount passes and empty tables.
KitTranslator kitTranslator(int32_t passCount = 1);
// The next vertex constant: kind 1 MATRIX, 2 VECTOR, 3 DWORD; length 0 for a single one, n for [n].
void kitVertexConstant(ShaderTranslator& t, const char* name, int32_t kind, int32_t length = 0,
                       const char* defaultText = nullptr);
void kitPixelVector(ShaderTranslator& t, const char* name);
void kitTexture(ShaderTranslator& t, int32_t slot, const char* name);
void kitVertexTexture(ShaderTranslator& t, int32_t slot, const char* name);

// Passes the position through, the colour to o.v0 and the uv to o.t0.
inline constexpr const char* KIT_VERTEX_BODY = "o.p0 = float4(i.v0.xyz, 1.0);\no.v0 = i.v5;\no.t0 = float4(i.v7, 0.0, 0.0);";
inline constexpr const char* KIT_PIXEL_BODY = "o.Out = i.v0;";

// Set: the vertex input is that of format 2 (position and colour only), as the line batches draw.
extern bool kitColourOnlyInput;
// When set, the members of VS_INPUT (such as "float4 v0 : POSITION;\nfloat3 v3 : NORMAL;\n"), for the
// other vertex formats.
extern const char* kitVertexInput;
// The members of VS_INPUT for position, normal and uv.
inline constexpr const char* NORMAL_INPUT = "float4 v0 : POSITION;\nfloat3 v3 : NORMAL;\nfloat2 v7 : TEXCOORD0;\n";

// Program texts (malloc, as the translator hands them out).
char* kitVertexText(const ShaderTranslator& t, int32_t pass, const char* body);
char* kitPixelText(const ShaderTranslator& t, int32_t pass, const char* body);

// The program texts of every pass with the same bodies (the kit's defaults for null), into
// vertex[p] and pixel[p] for p below the pass count.
void kitTexts(const ShaderTranslator& t, const char* vertexBody, const char* pixelBody, char** vertex, char** pixel);

// Gives the buffer the translator and the effect compiled from it, as an attached effect has them.
// Returns the compile result.
int32_t kitAttachEffect(EffectBuffer& buffer, KitTranslator translator, const char* vertexBody = nullptr,
                        const char* pixelBody = nullptr);

// A format-3 buffer holding one quad from (x0, y0) to (x1, y1) in clip space at depth 0.5, white, uv
// (0, 0) top left to (1, 1) bottom right, wound to face the viewer.
void kitQuadBuffer(RenderDevice& device, EffectBuffer& quad, float x0, float y0, float x1, float y1);
// Compiles an effect text on a fresh buffer of the device: "" when it compiles (and a compiled effect
// is left), else the error (or a note that no compiled effect was made).
std::string kitEffectCompileError(RenderDevice& device, const char* text);
