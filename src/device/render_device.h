#pragma once

// The RenderDevice: the one record through which everything draws. It owns the 256 option cells, the
// sizes of the 24 secondary surfaces, the matrices, the 1024 light slots and the embedded batch
// buffers, and points at the back end's members (the graphics device, swap chain, targets, state
// objects and surface views), which only the back end reads. Every operation is a free function
// taking the device first. The program's device is renderDevice(); tests make their own records on
// the heap.

#include <cstdint>

#include "device/buffers/effect_buffer.h"
#include "device/device_backend.h"
#include "device/device_options.h"
#include "device/draw/draw_selection.h"
#include "device/effects/device_effect_table.h"
#include "device/lights/light_slots.h"
#include "device/state_codes.h"
#include "foundation/maths/mat4.h"

struct WinWindow;
struct TextureStore;
struct AtlasEntry;
struct AtlasGrid;
struct RenderDeviceBackend;  // the back end's members

// A viewport rectangle with its depth range, in the graphics interfaces' own terms.
struct DeviceViewport {
    float TopLeftX = 0.0f;
    float TopLeftY = 0.0f;
    float Width = 0.0f;
    float Height = 0.0f;
    float MinDepth = 0.0f;
    float MaxDepth = 0.0f;
};

struct RenderDevice {
    RenderDevice();  // the construction steps, in order
    // Only records made by tests are destroyed: the process-wide pointers to them are dropped.
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    OptionCell options[DEVICE_OPTION_COUNT];
    float frameRate = 0.0f;  // frames per second of the last present
    int32_t currentTarget = TARGET_BACK_BUFFER;
    int32_t bumpTextureBase = 1;
    uint8_t stencilEnabled = 0;  // the player sets 1 before creating the device
    uint8_t lightingEnabled = 0;
    int32_t secondaryCount = 0;  // surfaces made at creation
    int32_t projectionWidth = -1;
    int32_t projectionHeight = -1;
    uint8_t lightSet[LIGHT_SLOT_COUNT] = {};
    LinkedList<AtlasEntry> atlasEntries;
    LinkedList<AtlasEntry>* atlasList = nullptr;
    uint8_t translatorFlag = 1;
    uint8_t specularEnabled = 1;
    int32_t displaceTextureBase = 0;
    int32_t horizonTextureBase = 0;
    // Draw counters, zeroed each frame, added to by the object draw.
    int32_t drawnVertices = 0;
    int32_t drawnTriangles = 0;
    int32_t drawnThird = 0;
    int32_t drawCalls = 0;
    AtlasGrid* atlasGrids[4096] = {};  // occupancy grid per atlas-store slot, null when it is no page
    int32_t sceneTextureBase = 0;
    int32_t envTextureBase = 0;
    // Secondary surface sizes: requested square size, and the size used at creation.
    int32_t secondarySize[SECONDARY_SURFACE_COUNT];
    int32_t secondaryWidth[SECONDARY_SURFACE_COUNT] = {};
    int32_t secondaryHeight[SECONDARY_SURFACE_COUNT] = {};
    uint8_t secondarySizesSet = 0;
    int32_t screenTargetCode = 666;  // the surface that follows the window size
    DrawGroupCallback groupTestCallback = nullptr;
    DrawGroupCallback textureCallbacks[DRAW_TEXTURE_CALLBACKS] = {};
    DrawHookTable* drawHookTable = nullptr;
    float renderScale = 1.0f;
    uint8_t lodEnabled = 0;
    // The stores slot operations and the light-map atlas use, and the device's own two (made with the
    // record and deleted only with a record made by a test).
    TextureStore* currentStore = nullptr;
    TextureStore* mainStore = nullptr;
    TextureStore* currentAtlasStore = nullptr;
    TextureStore* atlasStore = nullptr;
    int32_t quadCount = 0;  // quads queued in the quad batch
    uint8_t* quadCursor = nullptr;
    int32_t quadUseDepth = 0;
    Mat4 projection2d;
    // Embedded batch buffers.
    EffectBuffer quadBatch;
    EffectBuffer oneQuad;
    EffectBuffer oneQuadTextured;
    EffectBuffer lineBatch2d;
    EffectBuffer lineBatch3d;
    int32_t lineCount2d = 0;         // vertices queued in the 2D line batch, two per line
    int32_t lineVertexCount3d = 0;   // the same for the 3D line batch
    EffectBuffer colourQuad3d;
    EffectBuffer texturedQuad;
    uint8_t lineFlushGuard = 0;      // set: devSetState leaves the line batches pending
    int32_t alphaTestEnabled = 0;
    float alphaReference = 0.0625f;
    int32_t texture1Override = -666;
    int32_t texture2Override = -666;
    int32_t modeWordA = 0;  // state kind 5
    int32_t modeWordB = 0;  // state kind 14
    WinWindow* window = nullptr;
    void* instance = nullptr;
    int32_t stencilRef = 1;
    Mat4 projection;
    Mat4 view;  // cameraView with its Y column negated
    Mat4 world;
    DeviceViewport viewport;  // of the back buffer and of devSetViewport
    float blendFactor[4] = {1, 1, 1, 1};
    float farCopy = 0.0f;
    float nearCopy = 0.0f;
    int32_t created = 0;
    uint8_t linesDrawing = 0;  // set while a batch or immediate primitive draws
    int32_t width = 1024;
    int32_t height = 768;
    int32_t clipRect[4] = {};  // left, top, right, bottom
    float focal = 768.0f;
    float eyeOffset = 0.0f;  // stereo eye separation; 0 outside stereo frames
    float nearPlane = 0.1f;
    float farPlane = 3000.0f;
    uint8_t secondaryEnabled = 0;
    int32_t defaultSecondarySize = 256;
    LightSlot lights[LIGHT_SLOT_COUNT];
    int32_t lightCounter = 0;  // used by the render passes
    EffectBuffer* geometryBuffer = nullptr;
    EffectBuffer* dynamicBuffer = nullptr;
    EffectBuffer dynamicBuffers[4];
    int32_t stageSlots[8];
    int32_t savedStageSlots[8] = {};
    Mat4 cameraView;
    Mat4 flippedView;
    Mat4 objectMatrix;
    Mat4 worldInput;
    Mat4 mainProjection;
    Mat4 projectionCopy;
    Mat4 screenMap;
    Mat4 reflection;
    float ambient[3] = {};
    EffectBuffer* drawEffect = nullptr;
    int32_t keepStates = 0;
    // Last pass codes applied (devApplyPassStates); 500: none applied.
    int32_t passBlend, passSrcBlend, passDstBlend, passZBuffer, passZBufferWrite, passZBias, passCull,
        passRenderTarget, passStencil;
    int32_t blendSignature = -1;
    int32_t atlasLaneIndex = 0;
    int32_t atlasLanePage[15] = {};
    uint8_t targetCleared = 0;
    EffectBuffer* quadEffect = nullptr;
    int32_t depthBiasCache = -666;
    uint8_t drawingEnabled = 1;
    int32_t groupFilter = -1;
    int32_t quadCount2 = 0;
    EffectBuffer quadBatch2;
    DeviceEffectTable effectTable;  // rows built by devConstructEffectTable
    // Set while the built-in effect set starts its compile workers: an effect text is then only
    // translated, and the workers compile it.
    uint8_t deferEffectCompile = 0;
    // Set by the script built-in AutomaticallyCloneShaders (run start and restart clear it): where the
    // program keeps an effect-text cache, a text compiled before shares that buffer's effect.
    uint8_t autoCloneShaders = 0;

    // Set by a resize that failed after releasing the back-buffer views: frames are skipped until a
    // later resize succeeds.
    uint8_t resizeFailed = 0;
    // Set where a render-state decision may change a back end's pipeline description without an
    // operation of the back end's own (the alpha test, a pass's state codes); cleared by the back end
    // that reads it.
    uint8_t pipelineStale = 0;
    // Set when the GPU stopped answering (a wait ran out): nothing is drawn or released from then on,
    // and the player ends.
    uint8_t deviceLost = 0;

    RenderDeviceBackend* backend = nullptr;  // made with the record, never null
};

// The program's device, constructed before main and never destroyed.
RenderDevice& renderDevice();

// The first device created in the process (the effect-compile workers use it); set once.
extern RenderDevice* firstRenderDevice;
// Set once a device exists (read by the loading screen).
extern bool deviceReady;

int32_t devOption(const RenderDevice& device, int32_t cell);
void devOptionsInit(RenderDevice& device);
void devOptionsDefaults(RenderDevice& device);
void devOptionsClear(RenderDevice& device);

void devSetWindow(RenderDevice& device, WinWindow* window);
void devSetInstance(RenderDevice& device, void* instance);

// Pending quad and line batches are drawn here before state changes; nothing is queued until the
// batches are built.
void devFlushBatches(RenderDevice& device);
void devFlushLines(RenderDevice& device);
