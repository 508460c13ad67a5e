/*
 * Supplies the numbers and plain structures that callers fill in and the device layer hands to
 * Direct3D 11. Flags and enumeration values go down without translation, so a number changed here
 * changes what Direct3D 11 is told. Aliased descriptions travel by pointer as they are, while the
 * structures defined here are copied field by field in the device code. Some of those copies use
 * positional braces, so the order of the fields matters as well as their types.
 */
#pragma once

// Enumerations and descriptions of the Direct3D 10.1 stand-in. Its objects are carried out by the
// Direct3D 11 stand-in, so where Direct3D 10 and 11 agree field for field (textures, views, depth-
// stencil, rasterizer and sampler descriptions, input elements) the description is the same type;
// where they differ (blend description, viewport, buffer description, depth view, mapped texture)
// it is our own. Every number is the one the device layer passes.

#include <cstdint>

#include "platform/d3d11/d3d11_types.h"

// These three are compared with the creation arguments and go no further; the Direct3D 11 device
// is created with its own driver type, level and SDK version.
inline constexpr uint32_t D3D10_DRIVER_TYPE_HARDWARE = 0;
inline constexpr uint32_t D3D10_FEATURE_LEVEL_10_1 = 0xa100;
inline constexpr uint32_t D3D10_1_SDK_VERSION = 32;

inline constexpr uint32_t D3D10_USAGE_DEFAULT = 0;
inline constexpr uint32_t D3D10_USAGE_IMMUTABLE = 1;
inline constexpr uint32_t D3D10_USAGE_DYNAMIC = 2;
inline constexpr uint32_t D3D10_USAGE_STAGING = 3;

// Single bits, to be combined: a texture that is drawn to and then sampled uses 0x20 | 0x8 = 0x28.
inline constexpr uint32_t D3D10_BIND_VERTEX_BUFFER = 0x1;
inline constexpr uint32_t D3D10_BIND_INDEX_BUFFER = 0x2;
inline constexpr uint32_t D3D10_BIND_CONSTANT_BUFFER = 0x4;
inline constexpr uint32_t D3D10_BIND_SHADER_RESOURCE = 0x8;
inline constexpr uint32_t D3D10_BIND_RENDER_TARGET = 0x20;
inline constexpr uint32_t D3D10_BIND_DEPTH_STENCIL = 0x40;

inline constexpr uint32_t D3D10_CPU_ACCESS_WRITE = 0x10000;
inline constexpr uint32_t D3D10_CPU_ACCESS_READ = 0x20000;

// Cast straight to D3D11_MAP by the Map methods.
inline constexpr uint32_t D3D10_MAP_READ = 1;
inline constexpr uint32_t D3D10_MAP_WRITE = 2;
inline constexpr uint32_t D3D10_MAP_WRITE_DISCARD = 4;

// Bits that combine: 0x1 | 0x2 = 0x3 clears depth and stencil in one call.
inline constexpr uint32_t D3D10_CLEAR_DEPTH = 0x1;
inline constexpr uint32_t D3D10_CLEAR_STENCIL = 0x2;

inline constexpr uint32_t D3D10_BLEND_ZERO = 1;
inline constexpr uint32_t D3D10_BLEND_ONE = 2;
inline constexpr uint32_t D3D10_BLEND_SRC_COLOR = 3;
inline constexpr uint32_t D3D10_BLEND_INV_SRC_COLOR = 4;
inline constexpr uint32_t D3D10_BLEND_SRC_ALPHA = 5;
inline constexpr uint32_t D3D10_BLEND_INV_SRC_ALPHA = 6;
inline constexpr uint32_t D3D10_BLEND_DEST_ALPHA = 7;
inline constexpr uint32_t D3D10_BLEND_INV_DEST_ALPHA = 8;
inline constexpr uint32_t D3D10_BLEND_DEST_COLOR = 9;
inline constexpr uint32_t D3D10_BLEND_INV_DEST_COLOR = 10;
inline constexpr uint32_t D3D10_BLEND_OP_ADD = 1;
// One bit for each of the four colour channels, in the 8-bit type of the blend description's mask
// entries.
inline constexpr uint8_t D3D10_COLOR_WRITE_ENABLE_ALL = 0x0F;

inline constexpr uint32_t D3D10_COMPARISON_NEVER = 1;
inline constexpr uint32_t D3D10_COMPARISON_LESS = 2;
inline constexpr uint32_t D3D10_COMPARISON_EQUAL = 3;
inline constexpr uint32_t D3D10_COMPARISON_LESS_EQUAL = 4;
inline constexpr uint32_t D3D10_COMPARISON_GREATER = 5;
inline constexpr uint32_t D3D10_COMPARISON_NOT_EQUAL = 6;
inline constexpr uint32_t D3D10_COMPARISON_GREATER_EQUAL = 7;
inline constexpr uint32_t D3D10_COMPARISON_ALWAYS = 8;

inline constexpr uint32_t D3D10_DEPTH_WRITE_MASK_ZERO = 0;
inline constexpr uint32_t D3D10_DEPTH_WRITE_MASK_ALL = 1;

inline constexpr uint32_t D3D10_STENCIL_OP_KEEP = 1;
inline constexpr uint32_t D3D10_STENCIL_OP_ZERO = 2;
inline constexpr uint32_t D3D10_STENCIL_OP_REPLACE = 3;
// The SAT forms clamp, so 255 stays 255 and 0 stays 0 in an 8-bit stencil. Plain INCR and DECR
// wrap instead: 255 goes to 0, and 0 to 255.
inline constexpr uint32_t D3D10_STENCIL_OP_INCR_SAT = 4;
inline constexpr uint32_t D3D10_STENCIL_OP_DECR_SAT = 5;
inline constexpr uint32_t D3D10_STENCIL_OP_INVERT = 6;
inline constexpr uint32_t D3D10_STENCIL_OP_INCR = 7;
inline constexpr uint32_t D3D10_STENCIL_OP_DECR = 8;

inline constexpr uint32_t D3D10_FILL_WIREFRAME = 2;
inline constexpr uint32_t D3D10_FILL_SOLID = 3;
inline constexpr uint32_t D3D10_CULL_NONE = 1;
inline constexpr uint32_t D3D10_CULL_FRONT = 2;
inline constexpr uint32_t D3D10_CULL_BACK = 3;

// Render target, depth and shader views number their dimensions separately. A 2D texture is 3 for
// a depth view but 4 for the other two, and 4 in a depth view means a 2D array, so the constants
// are not interchangeable.
inline constexpr uint32_t D3D10_RTV_DIMENSION_TEXTURE2D = 4;
inline constexpr uint32_t D3D10_DSV_DIMENSION_TEXTURE2D = 3;
inline constexpr uint32_t D3D10_SRV_DIMENSION_TEXTURE2D = 4;

inline constexpr uint32_t D3D10_PRIMITIVE_TOPOLOGY_LINELIST = 2;
inline constexpr uint32_t D3D10_PRIMITIVE_TOPOLOGY_TRIANGLELIST = 4;

// Linear filtering is one bit per stage: 0x10 for min, 0x4 for mag, 0x1 for mip. Min and mag give
// 0x14, and adding mip gives 0x15.
inline constexpr uint32_t D3D10_FILTER_MIN_MAG_MIP_POINT = 0x0;
inline constexpr uint32_t D3D10_FILTER_MIN_MAG_LINEAR_MIP_POINT = 0x14;
inline constexpr uint32_t D3D10_FILTER_MIN_MAG_MIP_LINEAR = 0x15;
inline constexpr uint32_t D3D10_TEXTURE_ADDRESS_WRAP = 1;
inline constexpr uint32_t D3D10_TEXTURE_ADDRESS_CLAMP = 3;

// Bounds the loop in CreateBlendState, so it must not exceed the arrays of 8 in D3D10_BLEND_DESC.
inline constexpr uint32_t D3D10_SIMULTANEOUS_RENDER_TARGET_COUNT = 8;

using D3D10_TEXTURE2D_DESC = D3D11_TEXTURE2D_DESC;
using D3D10_SUBRESOURCE_DATA = D3D11_SUBRESOURCE_DATA;
using D3D10_RENDER_TARGET_VIEW_DESC = D3D11_RENDER_TARGET_VIEW_DESC;
using D3D10_SHADER_RESOURCE_VIEW_DESC = D3D11_SHADER_RESOURCE_VIEW_DESC;
using D3D10_DEPTH_STENCILOP_DESC = D3D11_DEPTH_STENCILOP_DESC;
using D3D10_DEPTH_STENCIL_DESC = D3D11_DEPTH_STENCIL_DESC;
using D3D10_RASTERIZER_DESC = D3D11_RASTERIZER_DESC;
using D3D10_SAMPLER_DESC = D3D11_SAMPLER_DESC;
using D3D10_INPUT_ELEMENT_DESC = D3D11_INPUT_ELEMENT_DESC;
using D3D10_RECT = D3D11_RECT;

struct D3D10_BUFFER_DESC {
    uint32_t ByteWidth;
    uint32_t Usage;
    uint32_t BindFlags;
    uint32_t CPUAccessFlags;
    uint32_t MiscFlags;
};

struct D3D10_TEX2D_DSV {
    uint32_t MipSlice;
};

// Has no flags field, unlike the Direct3D 11 description, so it cannot be an alias and is
// converted in CreateDepthStencilView.
struct D3D10_DEPTH_STENCIL_VIEW_DESC {
    DXGI_FORMAT Format;
    uint32_t ViewDimension;
    D3D10_TEX2D_DSV Texture2D;
};

// One set of factors for every target; blending and the write mask per target.
struct D3D10_BLEND_DESC {
    int32_t AlphaToCoverageEnable;
    int32_t BlendEnable[8];
    uint32_t SrcBlend;
    uint32_t DestBlend;
    uint32_t BlendOp;
    uint32_t SrcBlendAlpha;
    uint32_t DestBlendAlpha;
    uint32_t BlendOpAlpha;
    uint8_t RenderTargetWriteMask[8];
};

// Integer origin and size.
struct D3D10_VIEWPORT {
    // The origin is signed, so a viewport may begin left of or above the target, at -16 for
    // instance; the size is unsigned.
    int32_t TopLeftX;
    int32_t TopLeftY;
    uint32_t Width;
    uint32_t Height;
    float MinDepth;
    float MaxDepth;
};

struct D3D10_MAPPED_TEXTURE2D {
    void* pData;
    // Bytes from one row to the next, which can exceed the visible width: a 100-pixel row of
    // 4-byte texels holds 400 bytes, yet the pitch may be 512. Row y starts at pData + y *
    // RowPitch.
    uint32_t RowPitch;
};
