/*
 * Builds and tears down the device that the rest of the renderer shares, and wraps its option
 * cells. One instance is made during static initialisation and handed out by renderDevice(). The
 * constructor creates the back end first, then buffers, lights and the two texture stores, and
 * reads option values only after the defaults are written. The destructor releases the back end
 * last, after the buffers and stores.
 */
#include "device/render_device.h"

#include "device/buffers/effect_storage.h"
#include "device/device_backend.h"
#include "device/lights/light_map_atlas.h"
#include "device/textures/texture_store.h"
#include "mesh/mesh_hooks.h"

RenderDevice* firstRenderDevice = nullptr;
bool deviceReady = false;

namespace {

// Made before main and never destroyed: graphics objects live until the process ends.
RenderDevice* const programDevice = new RenderDevice();

// Meshes free the device buffers they own through this hook.
const bool meshHookFilled = [] {
    // Set during static initialisation, so the hook is in place by the time main starts.
    meshHooks.devBufferDelete = devBufferDelete;
    return true;
}();

}  // namespace

// Call it from main onwards: before this file's statics are initialised the pointer is still null.
RenderDevice& renderDevice() { return *programDevice; }

RenderDevice::RenderDevice() {
    devBackendCreate(*this);
    devOptionsInit(*this);
    Mat4* matrices[] = {&projection2d, &projection, &view, &world, &cameraView, &flippedView, &objectMatrix,
                        &worldInput, &mainProjection, &projectionCopy, &screenMap, &reflection};
    for (Mat4* m : matrices) mat4Identity(*m);
    EffectBuffer* embedded[] = {&quadBatch, &oneQuad, &oneQuadTextured, &lineBatch2d, &lineBatch3d,
                                &colourQuad3d, &texturedQuad, &quadBatch2};
    for (EffectBuffer* b : embedded) constructEffectBuffer(b);
    for (EffectBuffer& b : dynamicBuffers) constructEffectBuffer(&b);
    for (LightSlot& slot : lights) lightSlotReset(slot);
    atlasList = &atlasEntries;
    mainStore = new TextureStore;
    devStoreAttach(*mainStore, this);
    currentStore = mainStore;
    atlasStore = new TextureStore;
    devStoreAttach(*atlasStore, this);
    currentAtlasStore = atlasStore;
    // Must precede the read of the maximum texture size below, since devOptionsInit only cleared
    // the cells.
    devOptionsDefaults(*this);
    int32_t maxSize = devOption(*this, OPTION_MAX_TEXTURE_SIZE);
    for (int32_t i = 0; i < SECONDARY_SURFACE_COUNT; ++i) {
        int32_t size = i == 0 ? 128 : 256;
        // Sizes are capped by the option: with a maximum of 200, surface 0 stays at 128 and the
        // others drop from 256 to 200.
        secondarySize[i] = size > maxSize ? maxSize : size;
        // Surfaces the player gives no size are made at their square size.
        secondaryWidth[i] = secondaryHeight[i] = secondarySize[i];
    }
    for (int32_t& s : stageSlots) s = -555;
}

RenderDevice::~RenderDevice() {
    EffectBuffer* embedded[] = {&quadBatch, &oneQuad, &oneQuadTextured, &lineBatch2d, &lineBatch3d,
                                &colourQuad3d, &texturedQuad, &quadBatch2};
    for (EffectBuffer* b : embedded) devBufferFree(*b);
    for (EffectBuffer& b : dynamicBuffers) devBufferFree(b);
    for (EffectBuffer& b : effectTable.buffers) devBufferFree(b);
    // devAtlasFree clears the current atlas store, so it has to be the device's own, and still
    // alive, when that runs.
    currentAtlasStore = atlasStore;  // a store a test selected may already be gone
    devAtlasFree(*this);
    delete mainStore;
    delete atlasStore;
    if (firstRenderDevice == this) firstRenderDevice = nullptr;
    devBackendRelease(*this);
}

int32_t devOption(const RenderDevice& device, int32_t cell) { return optionRead(device.options, cell); }

void devOptionsInit(RenderDevice& device) { optionsClearCells(device.options); }

void devOptionsDefaults(RenderDevice& device) {
    optionsWriteDefaults(device.options);
    // CODE_UNDEFINED makes the cache differ from any real code, so the next devApplyPassStates
    // sends its states instead of taking them as already set. The bias starts at 0 instead.
    device.passBlend = device.passSrcBlend = device.passDstBlend = CODE_UNDEFINED;
    device.passZBuffer = device.passZBufferWrite = device.passCull = CODE_UNDEFINED;
    device.passRenderTarget = device.passStencil = CODE_UNDEFINED;
    device.passZBias = 0;
}

void devOptionsClear(RenderDevice& device) { optionsClearCells(device.options); }

void devSetWindow(RenderDevice& device, WinWindow* window) { device.window = window; }
void devSetInstance(RenderDevice& device, void* instance) { device.instance = instance; }

