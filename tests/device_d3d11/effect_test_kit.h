#pragma once

// The effect kit (effect_kit_texts.h) on the Direct3D 11 device: compiles and draws by hand.

#include "device/d3d11/device_d3d11.h"
#include "effect_kit_texts.h"

// Compiles every pass with the same bodies (the kit's defaults for null).
int32_t kitCompile(ShaderTranslator& t, D3D11Device* device, CompiledEffect** effect, HlslBlobPtr* errors,
                   const char* vertexBody = nullptr, const char* pixelBody = nullptr);

// Draws the quad with pass p of effect through devFxApplyPass; false when no input layout can be made.
bool kitDrawQuad(RenderDevice& device, EffectBuffer& quad, CompiledEffect& effect, int32_t pass = 0);
