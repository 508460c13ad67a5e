#pragma once

// Second half of the compile: SPIR-V from the HLSL front end to GLSL 4.50 with its reflection.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/hlsl/hlsl_reflection.h"

// Fills out (GLSL text, signature, textures, samplers, constant buffers, GL bindings). On failure
// returns false and says why in error.
bool hlslSpirvToGlsl(const std::vector<uint32_t>& spirv, HlslStage stage, HlslReflection& out, std::string& error);

// HLSL's float remainder (the % operator) keeps the sign of the dividend, as OpFRem does; the front
// end writes OpFMod, whose result takes the divisor's sign. Rewrites every OpFMod into OpFRem.
void hlslSpirvUseHlslRemainder(std::vector<uint32_t>& spirv);
