#pragma once

// The operations whose work depends on the graphics interface. The shared device layer decides; these
// carry the decisions to the graphics device. Exactly one back-end library of a program defines each
// of them (chosen at link time: no virtual call), and the shared layer and its callers call them
// directly.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/hlsl/hlsl_compiler.h"

struct RenderDevice;
struct EffectBuffer;
struct DeviceTexture;
struct ShaderTranslator;
struct CompiledEffect;
struct FxCompileFailure;

// A texture view as the back end binds it; only the back end looks inside.
struct DeviceView;

// The back end's members of a new device record (RenderDevice::backend), and their release with a
// record a test made.
void devBackendCreate(RenderDevice& device);
void devBackendRelease(RenderDevice& device);
// Whether the graphics device exists, so objects can be made on it.
bool devGraphicsReady(const RenderDevice& device);
// Why the last device creation failed, in the graphics interface's words; empty when none did.
std::string devCreateErrorText();

// The shader view of secondary surface i (null outside 0..23 or before its set-up), and a texture
// stage's view (held by the back end, so a texture released while bound leaves no freed view).
DeviceView* devSurfaceView(RenderDevice& device, int32_t surface);
void devSetStageView(RenderDevice& device, int32_t stage, DeviceView* view);

// A store record's device, set when the store gives the record its slot; whether it holds a texture.
void devTexRecordAttach(DeviceTexture& record, RenderDevice& device);
bool devTextureMade(const DeviceTexture& record);

// The GPU half of devBufferAllocEx: the vertex and index buffers (and keyBuffers key streams) for the
// sizes just given; none while the buffer's device is not created. Released by devBufferReleaseGpu
// with the input layouts the buffer's effect drew with.
void devBufferMakeGpu(EffectBuffer& buffer, size_t vertexBytes, size_t indexBytes, int32_t keyBuffers);
void devBufferReleaseGpu(EffectBuffer& buffer);

// Releases the back end's members of an effect (its shaders, constant buffers and texture views).
void devFxReleaseBackend(CompiledEffect& effect);

// Compiles the program texts of every pass (from malloc, freed in every case) on the buffer's device
// into a new effect; 0 with *effect set, else a failure with *errors holding the messages.
int32_t devFxCompileTexts(const EffectBuffer& buffer, ShaderTranslator& translator, char* const* vertexTexts,
                          char* const* pixelTexts, CompiledEffect** effect, HlslBlobPtr* errors,
                          FxCompileFailure* failure);
