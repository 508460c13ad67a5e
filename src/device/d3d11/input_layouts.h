#pragma once

// The input elements of each vertex format code. Direct3D 10.1 describes its elements with the same
// fields, so its back end takes these too.

#include <cstdint>

#include "platform/d3d11/d3d11_types.h"

struct RenderDevice;
struct EffectBuffer;

// The input elements of a code (flags: the buffer's format flags; 0x80000 adds the second stream to
// code 5) into elements, which has room for seven; returns how many (0 for a code without a layout).
int32_t devInputLayoutElements(int32_t code, int32_t flags, D3D11_INPUT_ELEMENT_DESC* elements);
// The buffer's input elements (room for seven); returns their count, 0 when its format has no layout.
int32_t devInputLayout(RenderDevice& device, const EffectBuffer& buffer, D3D11_INPUT_ELEMENT_DESC* elements);
