#pragma once

// CompiledEffect: one translated effect. Per pass a vertex and a pixel shader compiled from the
// translator's program texts (held by the back end); one CPU image of each stage's constant buffer,
// uploaded whole when dirty; and the named parameters (constants, pixel vectors and textures) through
// which the engine writes constants and binds textures. Parameters come from the translator's
// declaration tables, never from shader reflection. An effect is made complete by the back end's
// compile, applied pass by pass on the main thread and destroyed with its owning buffer.

#include <cstdint>
#include <string>

#include "device/device_backend.h"
#include "device/state_codes.h"

struct ShaderTranslator;
struct CompiledEffect;
struct CompiledEffectBackend;  // the back end's members

inline constexpr int32_t FX_MAX_PASSES = 8;
inline constexpr int32_t FX_MAX_HANDLES = 128;  // constants, pixel vectors and textures together
inline constexpr int32_t FX_VERTEX_DESCRIPTORS = 128;
inline constexpr int32_t FX_PIXEL_DESCRIPTORS = 128;
inline constexpr int32_t FX_TEXTURES = 16;  // per stage, registers t0-t15
inline constexpr int32_t FX_VERTEX_REGISTERS = 1024;  // four-float registers of the vertex image
inline constexpr int32_t FX_PIXEL_REGISTERS = 64;
inline constexpr int32_t FX_NAME_SIZE = 40;  // 39 characters and the terminator
// The four descriptor ranges.
inline constexpr int32_t FX_FIRST_PIXEL_DESCRIPTOR = FX_VERTEX_DESCRIPTORS;
inline constexpr int32_t FX_FIRST_PIXEL_TEXTURE = FX_FIRST_PIXEL_DESCRIPTOR + FX_PIXEL_DESCRIPTORS;
inline constexpr int32_t FX_FIRST_VERTEX_TEXTURE = FX_FIRST_PIXEL_TEXTURE + FX_TEXTURES;
inline constexpr int32_t FX_DESCRIPTORS = FX_FIRST_VERTEX_TEXTURE + FX_TEXTURES;

// A shader loop runs at most this many `while` iterations per invocation in all.
inline constexpr int32_t FX_LOOP_BOUND = 1024;

struct EffectParamDesc {
    char name[FX_NAME_SIZE];
    int32_t offset;       // first float of the parameter in its image
    int32_t handleIndex;  // -1 for a texture register without a declaration
    int16_t size;         // floats
    int16_t pixelSide;    // 1 for a pixel vector
};

// The handle callers keep; valid for the effect's lifetime.
// The view a texture parameter is set to is kept by the back end, by handle number.
struct EffectParam {
    CompiledEffect* effect = nullptr;
    EffectParamDesc* desc = nullptr;
};

struct EffectPass {
    CompiledEffect* effect = nullptr;
    int32_t index = 0;
};

struct EffectTechnique {
    CompiledEffect* effect = nullptr;
};

struct EffectBytecode {
    const void* pointer = nullptr;
    int32_t size = 0;
};

struct CompiledEffect {
    CompiledEffect() = default;
    ~CompiledEffect();  // releases the back end's members (devFxDestroy releases them earlier)
    CompiledEffect(const CompiledEffect&) = delete;
    CompiledEffect& operator=(const CompiledEffect&) = delete;

    ShaderTranslator* translator = nullptr;
    int32_t passCount = 0;
    char* vertexTexts[FX_MAX_PASSES] = {};  // owned only while the compile runs
    char* pixelTexts[FX_MAX_PASSES] = {};
    int32_t handleCount = 0;
    EffectParam handles[FX_MAX_HANDLES];
    EffectParam* pixelTextureParams[FX_TEXTURES] = {};
    EffectParam* vertexTextureParams[FX_TEXTURES] = {};
    EffectPass* passes[FX_MAX_PASSES] = {};
    EffectTechnique* technique = nullptr;
    CompiledEffectBackend* backend = nullptr;  // made by the compile, released by devFxDestroy
    // The rule a back end's compile picks: constants found before textures of the same name (off:
    // textures first).
    uint8_t constantsFirst = 0;
    uint8_t vertexDirty = 1;
    uint8_t pixelDirty = 1;
    float vertexConstants[FX_VERTEX_REGISTERS * 4] = {};
    float pixelConstants[FX_PIXEL_REGISTERS * 4] = {};
    int32_t vertexParamCount = 0;
    int32_t pixelParamCount = 0;
    EffectParamDesc descriptors[FX_DESCRIPTORS] = {};
    // Per pass the render-state codes of the translator's chosen technique, kept so the draw can
    // apply them after the translator's tables are reused.
    int32_t passStates[FX_MAX_PASSES][PASS_STATE_CELLS] = {};
};

// The program text with every `while` loop bounded: each line "[loop] while (c)" becomes
// "[loop] while ((c) && yubLoopGuard < 1024)", the "{" line after it "{ yubLoopGuard += 1;", and the
// counter's declaration goes in front of the first line, so no line number moves. Other loops and
// lines are left as they are.
std::string devFxBoundLoops(const char* text);

// Of the translator's vertex constants: the array length of a kind code (its high 16 bits; 1 for a
// single declaration), and whether register reg starts a member of the constant image (a named
// constant without default text).
int32_t devFxArrayLength(int32_t code);
bool devFxImageConstant(const ShaderTranslator& translator, int32_t reg);

// Where a compile failed: the pass and the program (0 vertex, 1 pixel) the compiler refused; stage -1
// when the effect failed otherwise (a capacity, a shader object that could not be made).
struct FxCompileFailure {
    int32_t pass = -1;
    int32_t stage = -1;
    // 1 when the compiler's messages already name lines of the effect text (the effect file was
    // compiled whole), so they are not carried over from a program text.
    int32_t effectLines = 0;
};

// What every back end's compile does with a finished translation (the rules of the effect record):
// the first capacity the translation exceeds as a message line (empty when it fits); the parameter
// records and descriptions from the translator's tables, answering the floats of the vertex image the
// effect uses; the per-pass render-state codes of its chosen technique; and, at the end of a record's
// life, everything but the back end's members released.
std::string devFxCapacityProblem(const ShaderTranslator& translator);
// A new record of the translation's passes holding their program texts (from malloc) until the
// compile frees them with devFxFreeTexts.
CompiledEffect* devFxNewRecord(ShaderTranslator& translator, char* const* vertexTexts, char* const* pixelTexts);
void devFxFreeTexts(CompiledEffect& effect);
int64_t devFxMakeParameters(CompiledEffect& effect, const ShaderTranslator& translator);
// The render-state codes of each pass of the translator's chosen technique into the effect (UNDEFINED
// where the translator has none).
void devFxTakePassStates(CompiledEffect& effect, const ShaderTranslator& translator);
// Frees the records every back end's effect holds alike (program texts, passes, technique, handles and
// texture parameters) and drops the translator pointer; devFxDestroy adds the back end's members.
void devFxReleaseRecords(CompiledEffect& effect);
// A blob holding a message (and its terminator), as the compiler's error blobs do.
HlslBlobPtr devFxMessageBlob(const std::string& text);

void devFxPassCount(const EffectTechnique* technique, int32_t* count);
// The pass's render-state codes (PASS_STATE_CELLS of them); null for a null pass.
const int32_t* devFxPassStates(const EffectPass* pass);
// Pass n (0 to passCount - 1), else null.
EffectPass* devFxGetPass(const EffectTechnique* technique, int32_t n);
// The effect's one technique; the name is not compared.
EffectTechnique* devFxTechnique(CompiledEffect* effect, const char* name);
// By exact name: pixel textures, vertex textures, vertex constants, pixel vectors (with the effect's
// constantsFirst: vertex constants, pixel vectors, pixel textures, vertex textures); null when none.
EffectParam* devFxFindParam(CompiledEffect* effect, const char* name);

// Setters ignore a null parameter and never write outside the two images: an array element beyond
// the parameter's declared length writes nothing, a matrix through a vector parameter stops at the
// end of the image. Matrices and arrays are vertex-side: on a pixel vector they write nothing.
// The parameter setters (device_backend.h) writing the effect's constant images: the Direct3D 11 and 12
// forms.
void devEngineFxSetVector(EffectParam* param, const float* value);
void devEngineFxSetMatrix(EffectParam* param, const float* matrix);
void devEngineFxSetMatrixArray(EffectParam* param, const float* source, int32_t first, int32_t count);
void devEngineFxSetVectorArray(EffectParam* param, const float* source, int32_t first, int32_t count);
