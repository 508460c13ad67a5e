/*
 * Plain enums, constants and aggregates that carry Direct3D 11 requests to the GL device context
 * in gl_context.cpp. Descriptions store many enumerated fields as bare uint32_t, so the mapping
 * functions there take raw numbers and fall back on a default for ones they do not know. The
 * structs have no default initialisers and the context's default states are filled by position, so
 * the order of fields matters as much as their names. Pointers inside descriptions are plain
 * borrowed addresses; nothing here frees them.
 */
#pragma once

// Enumerations and descriptions of the Direct3D 11 stand-in. Every value is numerically the one the
// device layer passes (format 28, usage DYNAMIC = 2, bind flag 0x40, ...), so callers write the same
// numbers and field names they would against the real interface.

#include <cstddef>
#include <cstdint>

using HRESULT = int32_t;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT DXGI_ERROR_UNSUPPORTED = static_cast<HRESULT>(0x887A0004u);
inline constexpr HRESULT DXGI_ERROR_INVALID_CALL = static_cast<HRESULT>(0x887A0001u);

// Success is the sign bit alone: 0x80004005 becomes -2147467259 and fails, while S_FALSE, being 1,
// counts as success.
inline bool FAILED(HRESULT hr) { return hr < 0; }
inline bool SUCCEEDED(HRESULT hr) { return hr >= 0; }

// Textures and vertex elements map through separate tables, glTextureFormat and glVertexFormat,
// which cover different sets: R32G32B32_FLOAT works as an attribute but has no texture entry. A
// new format needs an entry in each table it is used with.
enum DXGI_FORMAT : uint32_t {
    DXGI_FORMAT_UNKNOWN = 0,
    DXGI_FORMAT_R32G32B32A32_FLOAT = 2,
    DXGI_FORMAT_R32G32B32_FLOAT = 6,
    DXGI_FORMAT_R32G32_FLOAT = 16,
    DXGI_FORMAT_R8G8B8A8_UNORM = 28,
    DXGI_FORMAT_R8G8B8A8_UINT = 30,
    DXGI_FORMAT_D32_FLOAT = 40,
    DXGI_FORMAT_R32_FLOAT = 41,
    DXGI_FORMAT_R32_UINT = 42,
    // The one format here with stencil, which decides the framebuffer attachment and whether a
    // stencil clear has an effect.
    DXGI_FORMAT_D24_UNORM_S8_UINT = 45,
    DXGI_FORMAT_D16_UNORM = 55,
    DXGI_FORMAT_R16_UINT = 57,
    // Stored as GL_RGBA8 with GL_BGRA as the transfer order, so CPU bytes put blue first.
    DXGI_FORMAT_B8G8R8A8_UNORM = 87,
};

// Usage decides which path may write: UpdateSubresource accepts DEFAULT only, Unmap uploads
// DYNAMIC, CopyResource refuses an IMMUTABLE destination, and STAGING gets no GL object.
enum D3D11_USAGE : uint32_t {
    D3D11_USAGE_DEFAULT = 0,
    D3D11_USAGE_IMMUTABLE = 1,
    D3D11_USAGE_DYNAMIC = 2,
    D3D11_USAGE_STAGING = 3,
};

enum D3D11_BIND_FLAG : uint32_t {
    D3D11_BIND_VERTEX_BUFFER = 0x1,
    D3D11_BIND_INDEX_BUFFER = 0x2,
    D3D11_BIND_CONSTANT_BUFFER = 0x4,
    D3D11_BIND_SHADER_RESOURCE = 0x8,
    D3D11_BIND_RENDER_TARGET = 0x20,
    D3D11_BIND_DEPTH_STENCIL = 0x40,
};

enum D3D11_CPU_ACCESS_FLAG : uint32_t {
    D3D11_CPU_ACCESS_WRITE = 0x10000,
    D3D11_CPU_ACCESS_READ = 0x20000,
};

enum D3D11_MAP : uint32_t {
    D3D11_MAP_READ = 1,
    D3D11_MAP_WRITE = 2,
    D3D11_MAP_READ_WRITE = 3,
    D3D11_MAP_WRITE_DISCARD = 4,
    D3D11_MAP_WRITE_NO_OVERWRITE = 5,
};

// A depth clear needs both bits (0x3) before clearDepthStencilNow will place the texture in the
// window.
enum D3D11_CLEAR_FLAG : uint32_t {
    D3D11_CLEAR_DEPTH = 0x1,
    D3D11_CLEAR_STENCIL = 0x2,
};

enum D3D11_BLEND : uint32_t {
    D3D11_BLEND_ZERO = 1,
    D3D11_BLEND_ONE = 2,
    D3D11_BLEND_SRC_COLOR = 3,
    D3D11_BLEND_INV_SRC_COLOR = 4,
    D3D11_BLEND_SRC_ALPHA = 5,
    D3D11_BLEND_INV_SRC_ALPHA = 6,
    D3D11_BLEND_DEST_ALPHA = 7,
    D3D11_BLEND_INV_DEST_ALPHA = 8,
    D3D11_BLEND_DEST_COLOR = 9,
    D3D11_BLEND_INV_DEST_COLOR = 10,
    D3D11_BLEND_SRC_ALPHA_SAT = 11,
    D3D11_BLEND_BLEND_FACTOR = 14,
    D3D11_BLEND_INV_BLEND_FACTOR = 15,
};

enum D3D11_BLEND_OP : uint32_t {
    D3D11_BLEND_OP_ADD = 1,
    D3D11_BLEND_OP_SUBTRACT = 2,
    D3D11_BLEND_OP_REV_SUBTRACT = 3,
    D3D11_BLEND_OP_MIN = 4,
    D3D11_BLEND_OP_MAX = 5,
};

// One bit per channel, red in bit 0 up to alpha in bit 3; a mask of 7 leaves alpha untouched.
inline constexpr uint8_t D3D11_COLOR_WRITE_ENABLE_ALL = 15;

// glCompare uses these values as table indices, so they cannot be renumbered; 0 and anything above
// 8 compare as GL_ALWAYS.
enum D3D11_COMPARISON_FUNC : uint32_t {
    D3D11_COMPARISON_NEVER = 1,
    D3D11_COMPARISON_LESS = 2,
    D3D11_COMPARISON_EQUAL = 3,
    D3D11_COMPARISON_LESS_EQUAL = 4,
    D3D11_COMPARISON_GREATER = 5,
    D3D11_COMPARISON_NOT_EQUAL = 6,
    D3D11_COMPARISON_GREATER_EQUAL = 7,
    D3D11_COMPARISON_ALWAYS = 8,
};

enum D3D11_DEPTH_WRITE_MASK : uint32_t {
    D3D11_DEPTH_WRITE_MASK_ZERO = 0,
    D3D11_DEPTH_WRITE_MASK_ALL = 1,
};

// The SAT forms stop at the limits and the plain ones wrap: from 255, INCR_SAT stays at 255 and
// INCR gives 0.
enum D3D11_STENCIL_OP : uint32_t {
    D3D11_STENCIL_OP_KEEP = 1,
    D3D11_STENCIL_OP_ZERO = 2,
    D3D11_STENCIL_OP_REPLACE = 3,
    D3D11_STENCIL_OP_INCR_SAT = 4,
    D3D11_STENCIL_OP_DECR_SAT = 5,
    D3D11_STENCIL_OP_INVERT = 6,
    D3D11_STENCIL_OP_INCR = 7,
    D3D11_STENCIL_OP_DECR = 8,
};

enum D3D11_FILL_MODE : uint32_t {
    D3D11_FILL_WIREFRAME = 2,
    D3D11_FILL_SOLID = 3,
};

// applyRasterizer tests for NONE and FRONT, so a zeroed field culls back faces.
enum D3D11_CULL_MODE : uint32_t {
    D3D11_CULL_NONE = 1,
    D3D11_CULL_FRONT = 2,
    D3D11_CULL_BACK = 3,
};

// Filter codes: bit 0 linear mip, bit 2 linear magnification, bit 4 linear minification,
// 0x55 anisotropic, 0x80 comparison.
enum D3D11_FILTER : uint32_t {
    D3D11_FILTER_MIN_MAG_MIP_POINT = 0x0,
    D3D11_FILTER_MIN_MAG_POINT_MIP_LINEAR = 0x1,
    D3D11_FILTER_MIN_MAG_LINEAR_MIP_POINT = 0x14,
    D3D11_FILTER_MIN_MAG_MIP_LINEAR = 0x15,
    // 0x55 is 0x40 on top of trilinear 0x15; makeGlSampler applies anisotropy for the 0x40 bit
    // when MaxAnisotropy exceeds 1.
    D3D11_FILTER_ANISOTROPIC = 0x55,
};

enum D3D11_TEXTURE_ADDRESS_MODE : uint32_t {
    D3D11_TEXTURE_ADDRESS_WRAP = 1,
    D3D11_TEXTURE_ADDRESS_MIRROR = 2,
    D3D11_TEXTURE_ADDRESS_CLAMP = 3,
    D3D11_TEXTURE_ADDRESS_BORDER = 4,
    D3D11_TEXTURE_ADDRESS_MIRROR_ONCE = 5,
};

enum D3D11_PRIMITIVE_TOPOLOGY : uint32_t {
    D3D11_PRIMITIVE_TOPOLOGY_UNDEFINED = 0,
    D3D11_PRIMITIVE_TOPOLOGY_POINTLIST = 1,
    D3D11_PRIMITIVE_TOPOLOGY_LINELIST = 2,
    D3D11_PRIMITIVE_TOPOLOGY_LINESTRIP = 3,
    D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST = 4,
    D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP = 5,
};

enum D3D11_INPUT_CLASSIFICATION : uint32_t {
    D3D11_INPUT_PER_VERTEX_DATA = 0,
    D3D11_INPUT_PER_INSTANCE_DATA = 1,
};

inline constexpr uint32_t D3D11_APPEND_ALIGNED_ELEMENT = 0xFFFFFFFFu;
inline constexpr float D3D11_FLOAT32_MAX = 3.402823466e+38f;

enum D3D11_RTV_DIMENSION : uint32_t { D3D11_RTV_DIMENSION_UNKNOWN = 0, D3D11_RTV_DIMENSION_TEXTURE2D = 4 };
enum D3D11_DSV_DIMENSION : uint32_t { D3D11_DSV_DIMENSION_UNKNOWN = 0, D3D11_DSV_DIMENSION_TEXTURE2D = 3 };
enum D3D11_SRV_DIMENSION : uint32_t { D3D11_SRV_DIMENSION_UNKNOWN = 0, D3D11_SRV_DIMENSION_TEXTURE2D = 4 };

enum D3D_DRIVER_TYPE : uint32_t { D3D_DRIVER_TYPE_UNKNOWN = 0, D3D_DRIVER_TYPE_HARDWARE = 1 };
enum D3D_FEATURE_LEVEL : uint32_t { D3D_FEATURE_LEVEL_11_0 = 0xb000 };
inline constexpr uint32_t D3D11_SDK_VERSION = 7;

inline constexpr uint32_t DXGI_USAGE_RENDER_TARGET_OUTPUT = 0x20;
enum DXGI_SWAP_EFFECT : uint32_t { DXGI_SWAP_EFFECT_DISCARD = 0 };

inline constexpr uint32_t D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT = 8;
inline constexpr uint32_t D3D11_SHADER_RESOURCE_SLOT_COUNT = 16;  // t0..t15 per stage
inline constexpr uint32_t D3D11_SAMPLER_SLOT_COUNT = 16;
inline constexpr uint32_t D3D11_CONSTANT_BUFFER_SLOT_COUNT = 14;
inline constexpr uint32_t D3D11_VERTEX_INPUT_SLOT_COUNT = 16;
inline constexpr uint32_t D3D11_REQ_TEXTURE2D_DIMENSION = 16384;

struct DXGI_SAMPLE_DESC {
    uint32_t Count;
    uint32_t Quality;
};

struct D3D11_BUFFER_DESC {
    uint32_t ByteWidth;
    uint32_t Usage;  // D3D11_USAGE
    uint32_t BindFlags;
    uint32_t CPUAccessFlags;
    uint32_t MiscFlags;
    uint32_t StructureByteStride;
};

struct D3D11_TEXTURE2D_DESC {
    uint32_t Width;
    uint32_t Height;
    // A chain halves down to 1 x 1, so 1024 x 512 has 11 levels. realize subtracts 1 from this
    // field, so it must hold the resolved count by then.
    uint32_t MipLevels;  // 0 asks for the full chain
    uint32_t ArraySize;
    DXGI_FORMAT Format;
    DXGI_SAMPLE_DESC SampleDesc;
    uint32_t Usage;
    uint32_t BindFlags;
    uint32_t CPUAccessFlags;
    uint32_t MiscFlags;
};

struct D3D11_SUBRESOURCE_DATA {
    const void* pSysMem;
    uint32_t SysMemPitch;
    uint32_t SysMemSlicePitch;
};

struct D3D11_MAPPED_SUBRESOURCE {
    void* pData;
    uint32_t RowPitch;
    uint32_t DepthPitch;
};

// right, bottom and back are exclusive. For a buffer left and right are byte offsets: 16 to 48
// updates 32 bytes, and an empty range writes nothing.
struct D3D11_BOX {
    uint32_t left, top, front, right, bottom, back;
};

struct D3D11_TEX2D_RTV { uint32_t MipSlice; };
struct D3D11_TEX2D_DSV { uint32_t MipSlice; };
struct D3D11_TEX2D_SRV { uint32_t MostDetailedMip; uint32_t MipLevels; };

struct D3D11_RENDER_TARGET_VIEW_DESC {
    DXGI_FORMAT Format;
    uint32_t ViewDimension;
    D3D11_TEX2D_RTV Texture2D;
};

struct D3D11_DEPTH_STENCIL_VIEW_DESC {
    DXGI_FORMAT Format;
    uint32_t ViewDimension;
    uint32_t Flags;
    D3D11_TEX2D_DSV Texture2D;
};

struct D3D11_SHADER_RESOURCE_VIEW_DESC {
    DXGI_FORMAT Format;
    uint32_t ViewDimension;
    D3D11_TEX2D_SRV Texture2D;
};

struct D3D11_DEPTH_STENCILOP_DESC {
    uint32_t StencilFailOp;
    uint32_t StencilDepthFailOp;
    uint32_t StencilPassOp;
    uint32_t StencilFunc;
};

// DepthEnable at 0 also stops depth writes, whatever DepthWriteMask holds.
struct D3D11_DEPTH_STENCIL_DESC {
    int32_t DepthEnable;
    uint32_t DepthWriteMask;
    uint32_t DepthFunc;
    int32_t StencilEnable;
    uint8_t StencilReadMask;
    uint8_t StencilWriteMask;
    D3D11_DEPTH_STENCILOP_DESC FrontFace;
    D3D11_DEPTH_STENCILOP_DESC BackFace;
};

struct D3D11_RASTERIZER_DESC {
    uint32_t FillMode;
    uint32_t CullMode;
    int32_t FrontCounterClockwise;
    int32_t DepthBias;
    float DepthBiasClamp;
    float SlopeScaledDepthBias;
    // Inverse of GL_DEPTH_CLAMP: 0 turns clamping on, so fragments beyond the near and far planes
    // are kept.
    int32_t DepthClipEnable;
    int32_t ScissorEnable;
    int32_t MultisampleEnable;
    int32_t AntialiasedLineEnable;
};

struct D3D11_RENDER_TARGET_BLEND_DESC {
    int32_t BlendEnable;
    uint32_t SrcBlend;
    uint32_t DestBlend;
    uint32_t BlendOp;
    uint32_t SrcBlendAlpha;
    uint32_t DestBlendAlpha;
    uint32_t BlendOpAlpha;
    uint8_t RenderTargetWriteMask;
};

struct D3D11_BLEND_DESC {
    int32_t AlphaToCoverageEnable;
    // At 0, RenderTarget[0] governs all eight targets and the other entries are ignored.
    int32_t IndependentBlendEnable;
    D3D11_RENDER_TARGET_BLEND_DESC RenderTarget[8];
};

struct D3D11_SAMPLER_DESC {
    uint32_t Filter;
    uint32_t AddressU;
    uint32_t AddressV;
    uint32_t AddressW;
    float MipLODBias;
    uint32_t MaxAnisotropy;
    uint32_t ComparisonFunc;
    float BorderColor[4];
    float MinLOD;
    // A zeroed sampler would be held to the largest mip, as GL clamps the level to MaxLOD.
    float MaxLOD;
};

struct D3D11_INPUT_ELEMENT_DESC {
    const char* SemanticName;
    uint32_t SemanticIndex;
    DXGI_FORMAT Format;
    uint32_t InputSlot;
    uint32_t AlignedByteOffset;  // D3D11_APPEND_ALIGNED_ELEMENT follows the previous element of the slot
    uint32_t InputSlotClass;
    // For per-instance data 0 is raised to 1, since a GL divisor of 0 would step per vertex.
    uint32_t InstanceDataStepRate;
};

// Y runs down from the top. Drawn in a window 600 rows high, TopLeftY 100 and Height 200 become a
// GL origin of 600 - 100 - 200 = 300.
struct D3D11_VIEWPORT {
    float TopLeftX;
    float TopLeftY;
    float Width;
    float Height;
    float MinDepth;
    float MaxDepth;
};

// right and bottom are exclusive; inverted edges give a zero-sized scissor that rejects every
// pixel.
struct D3D11_RECT {
    int32_t left, top, right, bottom;
};

struct DXGI_RATIONAL {
    uint32_t Numerator;
    uint32_t Denominator;
};

struct DXGI_MODE_DESC {
    uint32_t Width;
    uint32_t Height;
    DXGI_RATIONAL RefreshRate;
    DXGI_FORMAT Format;
    uint32_t ScanlineOrdering;
    uint32_t Scaling;
};

struct DXGI_SWAP_CHAIN_DESC {
    DXGI_MODE_DESC BufferDesc;
    DXGI_SAMPLE_DESC SampleDesc;
    uint32_t BufferUsage;
    uint32_t BufferCount;
    void* OutputWindow;  // an SDL_Window made with SDL_WINDOW_OPENGL; null renders off screen
    int32_t Windowed;
    uint32_t SwapEffect;
    uint32_t Flags;
};

// Bytes per pixel (or per vertex element) of a format; 0 for formats this layer does not know.
uint32_t dxgiFormatSize(DXGI_FORMAT format);
