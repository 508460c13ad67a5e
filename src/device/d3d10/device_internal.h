#pragma once

// Helpers the Direct3D 10.1 back end's source files share; not for callers outside it.

#include <cstdint>

#include "device/d3d10/device_d3d10.h"
#include "foundation/maths/mat4.h"
#include "platform/d3d10/d3dx10_math.h"

// Release the live object, create it again from the kept description and bind it (the depth-stencil
// state with the device's stencil reference). Before the device exists only the description changes.
void devRebuildDepthStencil(RenderDevice& device);
void devRebuildRasterizer(RenderDevice& device);
void devRebuildPresetBlend(RenderDevice& device);
// OMSetBlendState with the first four blend factors and sample mask 0xFFFFFFFF.
void devBindBlend(RenderDevice& device, D3D10BlendState* state);

// Binds the viewport and makes the screen map follow it with integer halves (641 wide gives 320).
void devUseViewport(RenderDevice& device, const D3D10_VIEWPORT& viewport);
// The 2D projection from D3DXMatrixOrthoLH (w, h, 0, 1) with its second column negated.
void devProjection2dDx(Mat4& out, float w, float h);

// Mat4 and D3DX matrices are the same 16 floats.
D3DXMATRIX dxMatrix(const Mat4& m);
Mat4 mat4Of(const D3DXMATRIX& m);

// Copies a 2D texture of 4-byte pixels through a staging copy into a new malloc'd buffer of RGBA
// rows, top row first, packed tightly whatever the mapped row pitch. Null (and 0 x 0) when the
// staging copy or its map fails.
uint8_t* devReadTexture10(RenderDevice& device, D3D10Texture2D* texture, int32_t* width, int32_t* height);
