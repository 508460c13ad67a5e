#pragma once

// Helpers the Direct3D 11 back end's source files share; not for callers outside it.

#include <cstdint>

#include "device/d3d11/device_d3d11.h"

// Re-create the state object from the shared description and bind it (depth-stencil with stencilRef).
// Before the device exists only the description changes.
void devRebuildDepthStencil(RenderDevice& device);
void devRebuildRasterizer(RenderDevice& device);  // bound from the states made so far when the description matches one
void devForgetStates(RenderDevice& device);  // drops the made states (the device is replaced)
void devRebuildCustomBlend(RenderDevice& device);  // re-created from the shared description and bound
void devBindBlend(RenderDevice& device, D3D11BlendState* state);

// A single-level 2D texture of usage DEFAULT with one sample.
D3D11_TEXTURE2D_DESC devTextureDesc(int32_t width, int32_t height, DXGI_FORMAT format, uint32_t bindFlags);

// Binds the viewport and makes the screen map and 2D projection follow it.
void devUseViewport(RenderDevice& device, const D3D11_VIEWPORT& viewport);

// Copies a 2D texture of 4-byte pixels to a new malloc'd buffer of RGBA rows, top row first. Null (and
// 0 x 0) when the staging copy or its map fails.
uint8_t* devReadTexture(RenderDevice& device, D3D11Texture2D* texture, int32_t* width, int32_t* height);
