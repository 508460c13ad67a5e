#pragma once

// The upscaling and sharpening library text a pass's pixel program carries: the portability layers,
// the edge-adaptive upscaler, the contrast-adaptive sharpener and the sharpened reads of the effect's
// first and second textures (with the tile sampler of tiled effects).

#include "shader/translator.h"

// Appends to pixelFunctionLines[pass] the blocks the translation needs: the integer layer with the
// upscaler after an "fsrEASU" statement or with the sharpener after "fsrRCAS"; the float layer for the
// FSR sources, the sharpened read of a source texture the first pass binds and, in tiled mode, the
// tile sampler formatted with the sharpness literal. Empty lines are dropped, indentation kept.
void shtEmitFsrLibrary(ShaderTranslator& translator, int32_t pass);
