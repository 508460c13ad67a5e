#pragma once

// The RenderDevice: the one record through which everything draws. It owns the Direct3D 11 device,
// context and swap chain, the back buffer and depth buffer, the state objects with their shared
// descriptions, the 256 option cells, the 24 secondary surfaces, the matrices, the 1024 light slots
// and the embedded batch buffers. Every operation is a free function taking the device first. The
// program's device is renderDevice(); tests make their own records on the heap.

#include <cstdint>

#include "device/device_effect_table.h"
#include "device/device_options.h"
#include "device/draw_selection.h"
#include "device/effect_buffer.h"
#include "device/light_slots.h"
#include "device/state_codes.h"
#include "foundation/mat4.h"
#include "platform/d3d11/d3d11_device.h"

struct WinWindow;
struct TextureStore;
struct AtlasEntry;
struct AtlasGrid;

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
    // Secondary surfaces.
    D3D11Ref<D3D11Texture2D> surfaceTexture[SECONDARY_SURFACE_COUNT];
    D3D11Ref<D3D11RenderTargetView> surfaceTargetView[SECONDARY_SURFACE_COUNT];
    D3D11Ref<D3D11ShaderResourceView> surfaceShaderView[SECONDARY_SURFACE_COUNT];
    D3D11_TEXTURE2D_DESC surfaceDepthDesc[SECONDARY_SURFACE_COUNT] = {};
    D3D11Ref<D3D11Texture2D> surfaceDepthTexture[SECONDARY_SURFACE_COUNT];
    D3D11Ref<D3D11DepthStencilView> surfaceDepthView[SECONDARY_SURFACE_COUNT];
    D3D11_DEPTH_STENCIL_VIEW_DESC surfaceDepthViewDesc[SECONDARY_SURFACE_COUNT] = {};
    D3D11_VIEWPORT surfaceViewport[SECONDARY_SURFACE_COUNT] = {};
    int32_t stencilRef = 1;
    // Held with a reference: a texture released while bound never leaves a stage with a freed view.
    D3D11Ref<D3D11ShaderResourceView> stageViews[8];
    Mat4 projection;
    Mat4 view;  // cameraView with its Y column negated
    Mat4 world;
    // Direct3D objects.
    D3D11Ref<D3D11SwapChain> swapChain;
    D3D11Ref<D3D11Device> device;
    D3D11Ref<D3D11DeviceContext> context;
    D3D11Ref<D3D11RenderTargetView> backBufferView;
    D3D11RenderTargetView* currentTargetView = nullptr;  // the views drawing and clears go to
    D3D11DepthStencilView* currentDepthView = nullptr;
    D3D11Ref<D3D11Texture2D> depthTexture;
    D3D11Ref<D3D11DepthStencilState> depthStencilState;
    D3D11Ref<D3D11DepthStencilView> backDepthView;
    D3D11Ref<D3D11RasterizerState> rasterizerState;
    // Rasteriser states made so far, by description: a description met again binds its state instead
    // of making another (a script may change the depth bias every frame). When full, the oldest entry
    // is replaced.
    struct CachedRasterizer {
        D3D11_RASTERIZER_DESC desc = {};
        D3D11Ref<D3D11RasterizerState> state;
    };
    static constexpr int32_t RASTERIZER_CACHE_SIZE = 32;
    CachedRasterizer rasterizerCache[RASTERIZER_CACHE_SIZE];
    int32_t rasterizerCacheCount = 0;
    int32_t rasterizerCacheNext = 0;  // the entry a new description replaces once the cache is full
    DXGI_SWAP_CHAIN_DESC swapChainDesc = {};
    D3D11Ref<D3D11Texture2D> backBuffer;
    D3D11_TEXTURE2D_DESC depthTextureDesc = {};
    D3D11_DEPTH_STENCIL_DESC depthStencilDesc = {};
    D3D11_DEPTH_STENCIL_VIEW_DESC depthViewDesc = {};
    D3D11_VIEWPORT viewport = {};
    D3D11_RASTERIZER_DESC rasterizerDesc = {};
    D3D11_BLEND_DESC blendDesc = {};  // the shared description
    D3D11Ref<D3D11BlendState> blendCustom;
    D3D11Ref<D3D11BlendState> blendDefault;
    // The five presets: alpha, additive alpha, multiply, inverse alpha, additive.
    D3D11Ref<D3D11BlendState> blendPresets[5];
    D3D11_RECT scissorRect = {};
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

    // Set by a resize that failed after releasing the back-buffer views: frames are skipped until a
    // later resize succeeds.
    uint8_t resizeFailed = 0;
};

// The program's device, constructed before main and never destroyed.
RenderDevice& renderDevice();

// The first device created in the process and its Direct3D device and context (the effect-compile
// workers use them); set once.
extern RenderDevice* firstRenderDevice;
extern D3D11Device* firstD3DDevice;
extern D3D11DeviceContext* firstD3DContext;
// Set once a device exists (read by the loading screen).
extern bool deviceReady;

// How the device and swap chain are made; tests point it at the recording double or a refusing creator.
using DeviceCreateFn = HRESULT (*)(void* adapter, uint32_t driverType, void* software, uint32_t flags,
                                   const D3D_FEATURE_LEVEL* featureLevels, uint32_t featureLevelCount,
                                   uint32_t sdkVersion, const DXGI_SWAP_CHAIN_DESC* desc, D3D11SwapChain** swapChain,
                                   D3D11Device** device, D3D_FEATURE_LEVEL* featureLevel,
                                   D3D11DeviceContext** context);
extern DeviceCreateFn devCreateDeviceFn;

int32_t devOption(const RenderDevice& device, int32_t cell);
void devOptionsInit(RenderDevice& device);
void devOptionsDefaults(RenderDevice& device);
void devOptionsClear(RenderDevice& device);

void devSetWindow(RenderDevice& device, WinWindow* window);
void devSetInstance(RenderDevice& device, void* instance);

// 1 on success (also for an unchanged size or a size below 1), -1 when a Direct3D step fails.
int32_t devCreateOrResize(RenderDevice& device, int32_t width, int32_t height);
void devInitialStates(RenderDevice& device);

// Zeroes the draw counters and re-applies depth LESS_EQUAL; false while the window is minimised (or
// the back buffer is gone after a failed resize): skip drawing.
bool devFrameBegin(RenderDevice& device);
void devFrameEndFlush(RenderDevice& device);
void devPresent(RenderDevice& device);

void devClearAll(RenderDevice& device);
void devClearRgba(RenderDevice& device, float r, float g, float b, float a);
void devClearDepth(RenderDevice& device);
void devClearStencil(RenderDevice& device);

// The back buffer's pixels as RGBA rows, top row first (width x height x 4 bytes, malloc: the caller
// frees); null and 0 x 0 when there is no back buffer or the copy fails.
uint8_t* devReadBackBuffer(RenderDevice& device, int32_t* width, int32_t* height);

// Pending quad and line batches are drawn here before state changes; nothing is queued until the
// batches are built.
void devFlushBatches(RenderDevice& device);
void devFlushLines(RenderDevice& device);
