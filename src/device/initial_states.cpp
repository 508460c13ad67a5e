/*
 * Prepares a new device's fixed buffers and sizes, closes its creation, and supplies the sync
 * interval and frame rate for presenting. devCreationDone raises the created and ready marks
 * before it calls devInitialStates, while devInitialStatesCommon builds the batch and dynamic
 * buffers inside the device. Results live in the RenderDevice passed in, with the globals
 * deviceReady and deviceTimer beside it. devNoteFrameTime measures from the time its previous call
 * stored, so it belongs after each present.
 */
#include "device/initial_states.h"

#include <cstdlib>
#include <cstring>

#include "device/buffers/effect_storage.h"
#include "device/device_utils.h"
#include "device/draw/line_batches.h"
#include "device/effects/effect_compile.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_store.h"
#include "platform/timer/perf_counter.h"
#include "platform/timer/startup_trace.h"

namespace {

constexpr int32_t BATCH_QUADS = 1024;
constexpr int32_t DYNAMIC_BUFFER_SIZE = 20000;
constexpr int32_t DYNAMIC_BUFFER_FLAGS[4] = {3, 0x83, 0x87, 0x687};

// An embedded buffer with its index buffer written: `quads` quads of two triangles each, or, with
// quads 0, the one triangle (0, 1, 2).
void setUpEmbedded(RenderDevice& device, EffectBuffer& b, int32_t flags, int32_t vertices, int32_t indices,
                   int32_t quads) {
    devBufferAttach(b, device);
    b.grouped = 0;
    b.formatFlags = flags;
    devBufferAlloc(b, vertices, indices);
    // The index pattern is written once here and the indices unmapped again; the batches that
    // queue geometry later are mapped for their vertices only.
    devBufferMapIndices(b);
    if (quads == 0) devBufferSetTriangle(b, 0, 0, 1, 2);
    for (int32_t q = 0; q < quads; ++q) {
        // Both triangles start at the quad's first vertex and share its diagonal. Quad 1 owns
        // vertices 4 to 7 and gets triangles 2 and 3: (4, 5, 6) and (4, 6, 7).
        devBufferSetTriangle(b, 2 * q, 4 * q, 4 * q + 1, 4 * q + 2);
        devBufferSetTriangle(b, 2 * q + 1, 4 * q, 4 * q + 2, 4 * q + 3);
    }
    devBufferUnmapIndices(b);
}

void setUpBatchBuffers(RenderDevice& device, int32_t lineBatchVertices) {
    setUpEmbedded(device, device.quadBatch, 0x4000087, 4 * BATCH_QUADS, 6 * BATCH_QUADS, BATCH_QUADS);
    setUpEmbedded(device, device.quadBatch2, 0x40004c7, 4 * BATCH_QUADS, 6 * BATCH_QUADS, BATCH_QUADS);
    setUpEmbedded(device, device.oneQuad, 0x6000000, 4, 6, 1);
    setUpEmbedded(device, device.oneQuadTextured, 0x40000c7, 4, 6, 1);
    setUpEmbedded(device, device.colourQuad3d, 0x4000003, 4, 6, 1);
    setUpEmbedded(device, device.texturedQuad, 0x4000087, 4, 6, 1);
    setUpEmbedded(device, device.lineBatch2d, 0x4000003, lineBatchVertices, 3, 0);
    setUpEmbedded(device, device.lineBatch3d, 0x4000003, lineBatchVertices, 3, 0);
    // These four stay mapped after set-up, so their counters must start at zero together with the
    // fresh buffers.
    devBufferMap(device.lineBatch2d);
    devBufferMap(device.lineBatch3d);
    devBufferMap(device.quadBatch2);
    devBufferMap(device.quadBatch);
    device.lineCount2d = device.lineVertexCount3d = 0;
    device.quadCount2 = 0;
}

}  // namespace

void devInitialStatesCommon(RenderDevice& device, int32_t lineBatchVertices) {
    devStartTimer();
    devSetState(device, 4, 1);
    devSetState(device, 4, 5);
    devLoadEffectTable(device);
    startupTraceStep("at-start effects");
    setUpBatchBuffers(device, lineBatchVertices);
    // Read only after setUpBatchBuffers has mapped quadBatch, since the cursor belongs to that
    // mapping.
    device.quadCursor = device.quadBatch.vertexCursor;
    device.quadCount = 0;
    // Sizes that were already set are kept. Otherwise surface 0 gets half the default and the rest
    // the full default: 1024 gives 512, 1024, 1024 and so on.
    if (!device.secondarySizesSet) {
        device.secondarySize[0] = device.defaultSecondarySize / 2;
        for (int32_t i = 1; i < SECONDARY_SURFACE_COUNT; ++i) device.secondarySize[i] = device.defaultSecondarySize;
        device.secondarySizesSet = 1;
    }
    int32_t maxSize = devOption(device, OPTION_MAX_TEXTURE_SIZE);
    // Runs for kept sizes as well, because they may exceed this device's largest texture.
    for (int32_t& size : device.secondarySize)
        if (size > maxSize) size = maxSize;
    // The dynamic buffers, in the order 0x83, 0x87, 3, 0x687 (record order 3, 0x83, 0x87, 0x687).
    const int32_t dynamicOrder[4] = {1, 2, 0, 3};
    for (int32_t k : dynamicOrder) {
        EffectBuffer& b = device.dynamicBuffers[k];
        devBufferAttach(b, device);
        b.formatFlags = DYNAMIC_BUFFER_FLAGS[k];
        devBufferAlloc(b, DYNAMIC_BUFFER_SIZE, DYNAMIC_BUFFER_SIZE);
    }
    // Record 2 is the one with flags 0x87; it is the buffer in use until another is chosen.
    device.dynamicBuffer = &device.dynamicBuffers[2];
}

bool devSetUpSecondariesAgain(RenderDevice& device) {
    if (!device.secondaryEnabled) return true;
    // The second bound keeps i inside the width and height arrays if secondaryCount is larger than
    // they are.
    for (int32_t i = 0; i < device.secondaryCount && i < SECONDARY_SURFACE_COUNT; ++i)
        if (!devSetupSecondary(device, i, device.secondaryWidth[i], device.secondaryHeight[i])) return false;
    return true;
}

void devCreationDone(RenderDevice& device) {
    optionWrite(device.options, OPTION_DEVICE_CREATED, 1);
    device.created = 1;
    if (device.currentStore) devTextureStoreClear(*device.currentStore);
    deviceReady = true;
    optionWrite(device.options, OPTION_DEVICE_READY, 1);
    device.currentTarget = TARGET_BACK_BUFFER;
    devInitialStates(device);
    // Copied after devInitialStates, so the copies hold the planes as that call leaves them.
    device.farCopy = device.farPlane;
    device.nearCopy = device.nearPlane;
}

unsigned devPresentInterval(const RenderDevice& device) {
    return optionHolds(device.options, OPTION_VSYNC, 0) ? 0u : 1u;
}

void devNoteFrameTime(RenderDevice& device) {
    int64_t now = perfCounterRead();
    // The ticks are subtracted as 64-bit integers before the conversion, since a float could not
    // hold large counter values exactly. At 10000000 ticks a second, 160000 ticks are 16 ms, which
    // gives a rate of 62.5.
    float elapsed = deviceTimer.frequency > 0
                        ? float(now - deviceTimer.last) * 1000.0f / float(deviceTimer.frequency)
                        : 0.0f;
    deviceTimer.last = now;
    device.frameRate = 1000.0f / elapsed;
}

bool devFrameLayersMayWait() {
    // The environment is read on the first call only; a later change to the variable has no
    // effect.
    static const bool allowed = [] {
        const char* value = std::getenv("YUB_HOLD_LAYERS");
        return !value || std::strcmp(value, "0") != 0;
    }();
    return allowed;
}
