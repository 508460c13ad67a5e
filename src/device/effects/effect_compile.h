#pragma once

// Giving an EffectBuffer its effect from an effect-script text: translation, the program texts of
// each pass, the compile, and on failure an error text naming the script line. Also the device's own
// effects: compiled at start or on first use from the device effect table.

#include <cstdint>

#include "device/buffers/effect_buffer.h"
#include "device/device_backend.h"
#include "device/effects/compiled_effect.h"
#include "platform/hlsl/hlsl_compiler.h"

struct RenderDevice;

// Where each pass's user functions and main function lie in its program texts: the 0-based line of
// the first function line, and how many lines the functions, main function and their two empty lines
// take. Filled by devFxCompile for the error mapping.
struct FxProgramBlocks {
    int32_t start[FX_MAX_PASSES][2] = {};  // [pass][0 vertex, 1 pixel]
    int32_t length[FX_MAX_PASSES][2] = {};
};

// Builds the vertex and pixel program texts of every pass of a finished translation and compiles them
// on the buffer's device (devFxCompileTexts). failure and blocks, when given, tell where a refused
// program failed.
int32_t devFxCompile(ShaderTranslator& translator, const EffectBuffer& buffer, CompiledEffect** effect,
                     HlslBlobPtr* errors, FxCompileFailure* failure = nullptr, FxProgramBlocks* blocks = nullptr);

// Translates text into the buffer's translator (made with effectKind and the buffer's FSR source
// flags) unless the buffer holds a translation already, then compiles it and takes the effect. Null
// when the effect is ready, already there, or deferred (the device's deferEffectCompile: translated
// only; a later call with a null text compiles). Otherwise a new error text (malloc) the caller frees:
// the translation's message, or "Error in line (owner script) : N" with the compiler's messages and
// the numbered effect text, or "ERROR" when a compile reported success without an effect. Where the
// program keeps the effect-text cache and autoCloneShaders is on, a text another buffer compiled
// makes this buffer share that buffer's effect, and a text compiled here is remembered.
char* devBufferCompileEffect(EffectBuffer& buffer, const char* text, int32_t effectKind);
char* devBufferSetEffect(EffectBuffer& buffer, const char* text);  // effectKind -1

// Makes ahead of a draw what each pass of the buffer's effect needs to draw, where a back end makes it
// only at the draw (Direct3D 12: the root signature, and per pass a pipeline state with the current
// render state for the elements the pass's vertex program reads); false, with the reason logged, when
// something cannot be made or there is no effect. Back ends that make everything when they compile
// keep the shared form: whether the effect is there.
bool devFxPrepareDraw(RenderDevice& device, EffectBuffer& buffer);

// Drops the buffer's entries of the effect-text cache (a buffer being freed).
void devEffectTextForget(const EffectBuffer& buffer);

// A row buffer of the device effect table without a ready effect is compiled from its row's text (a
// failure is dropped and tried again on the next call); other buffers are left alone.
void devEnsureBuiltinEffect(RenderDevice& device, EffectBuffer& buffer);

// Device start: every row of the effect table attached to the device and given the unit mesh, and the
// at-start rows compiled; a row that does not compile is named in the log ("device effect NAME did
// not compile"), the others write nothing. Builds the table first when it is empty.
void devLoadEffectTable(RenderDevice& device);
