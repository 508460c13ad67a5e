#pragma once

// The operations whose work depends on the graphics interface. The shared device layer decides; these
// carry the decisions to the graphics device. Exactly one back-end library of a program defines each
// of them (chosen at link time: no virtual call), and the shared layer and its callers call them
// directly.

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/maths/vec.h"
#include "platform/hlsl/hlsl_compiler.h"

struct RenderDevice;
struct EffectBuffer;
struct DeviceTexture;
struct ShaderTranslator;
struct CompiledEffect;
struct EffectParam;
struct EffectPass;
struct EffectBytecode;
struct FxCompileFailure;
struct DeviceEffectChoice;

// A texture view as the back end binds it; only the back end looks inside.
struct DeviceView;

// The back end's members of a new device record (RenderDevice::backend), and their release with a
// record a test made.
void devBackendCreate(RenderDevice& device);
void devBackendRelease(RenderDevice& device);
// Whether the graphics device exists, so objects can be made on it.
bool devGraphicsReady(const RenderDevice& device);
// Every program has these two, so shared callers never ask which program they are in: a buffer the
// caller drops (deleted once the graphics device can no longer use it: at once here), and the pipeline
// states the back end keeps (none here), released before a project loads.
void devDeferRelease(EffectBuffer* buffer);
void devReleasePipelineCaches(RenderDevice& device);
// Whether compiles look effect texts up in the effect-text cache while autoCloneShaders is on.
bool devEffectTextCacheUsed();
// Whether the parameter setters reach a vector or matrix through the index of its name's first letter
// (a name no other declared constant starts with), so that any name with that letter sets it; false:
// every call looks the name up, and a name the effect does not declare sets nothing.
bool devFxInitialIndexUsed();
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

// Device creation and the frame (render_device.h).

// 1 on success (also for an unchanged size or a size below 1), -1 when a step of the graphics interface fails.
int32_t devCreateOrResize(RenderDevice& device, int32_t width, int32_t height);
void devInitialStates(RenderDevice& device);
// Zeroes the draw counters and re-applies depth LESS_EQUAL; false while the window is minimised (or
// the back buffer is gone after a failed resize): skip drawing.
bool devFrameBegin(RenderDevice& device);
void devFrameEndFlush(RenderDevice& device);
void devPresent(RenderDevice& device);
// On: the frame's own layers start; their pixels may wait for the next use of the back buffer and are
// skipped when a clear of all of it comes first. Off: nothing new waits. What is drawn never changes.
void devHoldFrameLayers(RenderDevice& device, bool on);
void devClearAll(RenderDevice& device);
void devClearRgba(RenderDevice& device, float r, float g, float b, float a);
void devClearDepth(RenderDevice& device);
void devClearStencil(RenderDevice& device);
// The back buffer's pixels as RGBA rows, top row first (width x height x 4 bytes, malloc: the caller
// frees); null and 0 x 0 when there is no back buffer or the copy fails.
uint8_t* devReadBackBuffer(RenderDevice& device, int32_t* width, int32_t* height);

// Secondary surfaces (render_targets.h).

// Records the size and creates the surface's objects; false at the first failing creation (what was
// made stays). Objects of an earlier set-up are not released: release first.
bool devSetupSecondary(RenderDevice& device, int32_t surface, int32_t width, int32_t height);
void devReleaseSecondary(RenderDevice& device, int32_t surface);
// The surface's colour as RGBA rows, top row first (malloc: the caller frees). Null and 0 x 0 for a
// code outside 50038..50061, a surface never set up, or a failed copy.
void devReadSecondary(RenderDevice& device, int32_t code, uint8_t** pixels, int32_t* width, int32_t* height);

// Projections and picking (view_matrices.h).

// Orthographic projection of width sx and height sy into the projection and its copies; nothing is
// flushed, projection2d is kept.
void devSetOrtho(RenderDevice& device, float sx, float sy);
// Projection from the focal distance for the device size.
void devProjectionFromFocal(RenderDevice& device);
// The same for a w x h target; world and view become identity.
void devSetProjection(RenderDevice& device, int32_t w, int32_t h);
void devResetProjection(RenderDevice& device);
void devSetFov(RenderDevice& device, float degrees);
void devSetFovAspect(RenderDevice& device, float degrees, float aspect);
// The world point at view depth 1 under a screen position (pixels) of the device, or of a viewport
// of the given size.
void devUnprojectPoint(const RenderDevice& device, Vec3& out, float sx, float sy);
void devPickRay(const RenderDevice& device, Vec3& out, float sx, float sy, float viewportWidth, float viewportHeight);

// Render state, viewport and scissor (state_switcher.h).

// The kinds of devSetState (state_switcher.h) that change the device, after its flushes and option
// cells: depth (kind 1), cull (4), blend (6), render target (9), depth bias (11, only when it
// changed), stencil (12) and fill (37).
void devStateDepth(RenderDevice& device, int32_t value);
void devStateCull(RenderDevice& device, int32_t value);
void devStateBlend(RenderDevice& device, int32_t value);
void devStateTarget(RenderDevice& device, int32_t value);
void devStateDepthBias(RenderDevice& device, int32_t value);
void devStateStencil(RenderDevice& device, int32_t value);
void devStateFill(RenderDevice& device, bool wireframe);
// The states of a two-sided stencil volume: depth test on (LESS_EQUAL) without writes, stencil on with
// masks 0xFF and reference 1, front faces INCR and back faces DECR on depth pass (on depth failure
// when option 70 is 1), colour left alone (blend ZERO, ONE), no culling.
void devStencilVolumeStates(RenderDevice& device);
// On the back buffer: scissor to the rectangle; elsewhere scissor off.
void devSetScissor(RenderDevice& device, int32_t left, int32_t top, int32_t right, int32_t bottom);
// Viewport, clip rectangle, screen map, 2D projection and scissor for the rectangle.
void devSetViewport(RenderDevice& device, int32_t left, int32_t top, int32_t right, int32_t bottom);
void devViewportFull(RenderDevice& device);
// The blend of a pass that turns blending on with factor codes src and dst (each 517..526), and the
// default blend of one that turns it off.
void devPassBlendOn(RenderDevice& device, int32_t src, int32_t dst);
void devPassBlendOff(RenderDevice& device);

// The object draw (object_draw.h).

// The graphics steps of devDrawBuffer (object_draw.h) with the effect buffer it chose: input layout and
// streams, the passes of the whole buffer, of its lines or of each face group, the stencil volume's
// blend; true when the final restore must run whatever keepStates says. Then blend preset b as
// option 78 numbers them (0 the default, 1 to 5 the five presets), which the restore binds.
bool devDrawWithEffect(RenderDevice& device, EffectBuffer& buffer, EffectBuffer& effect,
                       const DeviceEffectChoice& choice, int32_t cullAtStart, int32_t blendAtStart);
void devBindBlendPreset(RenderDevice& device, int32_t preset);

// Device textures (texture_store.h).

DeviceView* devTextureView(const DeviceTexture* record);  // null when the record has no view
void devTexRecordInit(DeviceTexture& record);
// Drops the record's texture, view, pixels and material.
void devTexRecordRelease(DeviceTexture& record);
// Creates the record's texture from srcW x srcH RGBA pixels at w x h. Makes none (the record keeps no
// texture, which draws as none) when a size is below 1 or the pixels are missing.
void devTexFromPixels(DeviceTexture& record, int32_t w, int32_t h, const uint8_t* pixels, int32_t srcW,
                      int32_t srcH, uint8_t flags);
// The same from w x h pixels of malloc's taken as the record's level 0 (freed when it drops them, or
// at once when no texture is made).
void devTexAdoptPixels(DeviceTexture& record, int32_t w, int32_t h, uint8_t* pixels, uint8_t flags);
// Writes w x h RGB pixels as (R, G, B, 255) at (x, y) of the CPU copy (only the part inside the
// texture), then refreshes the whole texture.
void devTexUpdateRegion(DeviceTexture& record, int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* rgb);

// Effect-buffer geometry (effect_storage.h).

// Bytes per vertex of a vertex format code (vertex_formats.h).
int32_t devFormatStride(int32_t code);

// The base stream, refilled from its CPU copy.
void devBufferMap(EffectBuffer& buffer);
void devBufferUnmap(EffectBuffer& buffer);
// Key stream n, not refilled: only what is written before the unmap is defined.
void devBufferMapKey(EffectBuffer& buffer, int32_t n);
void devBufferUnmapKey(EffectBuffer& buffer);
void devBufferMapIndices(EffectBuffer& buffer);
void devBufferUnmapIndices(EffectBuffer& buffer);

// Compiled effects (compiled_effect.h).

// The pass's vertex bytecode; {null, 0} for a null pass.
void devFxPassBytecode(const EffectPass* pass, EffectBytecode* out);
// Releases everything the effect holds; the owner deletes the record.
void devFxDestroy(CompiledEffect& effect);
void devFxSetTextureView(EffectParam* param, DeviceView* view);
// A parameter's value: a four-float vector, a matrix of 16 floats, or elements first .. first + count - 1
// of an array (an element outside the declared ones is not written).
void devFxSetVector(EffectParam* param, const float* value);
void devFxSetMatrix(EffectParam* param, const float* matrix);
void devFxSetMatrixArray(EffectParam* param, const float* source, int32_t first, int32_t count);
void devFxSetVectorArray(EffectParam* param, const float* source, int32_t first, int32_t count);
