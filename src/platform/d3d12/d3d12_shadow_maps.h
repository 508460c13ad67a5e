#pragma once

// Shadow maps are read unfiltered. They hold a distance packed over four 8-bit channels, and a
// filtered read mixes the packed digits of neighbouring texels: where the top channel steps, the
// distance comes out far too near and the light counts as shadowed, in thin lines across lit
// surfaces. The effects sample every texture through the one linear static sampler, so each read of
// a texture named Shd or Shd1 to Shd4 is pointed at the static sampler's point-filtered twin, which
// the root signature keeps D3D12_POINT_SAMPLER_SHIFT bindings above it.

#include <cstdint>
#include <vector>

inline constexpr uint32_t D3D12_POINT_SAMPLER_SHIFT = 16;

// Points each sampling of a shadow map in the SPIR-V module at the twin of the sampler it names; true
// when anything was changed. A module that cannot be read is left as it is.
bool d3d12PointSampleShadowMaps(std::vector<uint32_t>& spirv);
