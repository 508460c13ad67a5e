#pragma once

// Skinned objects of the plain display: the processor skinning of a world object by its bone tree.

#include <cstdint>

// The bones above which a tree is skinned on the processor instead of through the palette.
inline constexpr int32_t PALETTE_LIMIT = 192;

// World object `index` of the main scene skinned into its vertices' world positions and normals by
// its tree, posed from the object's rotation then position: the first two bones blended by the first
// weight (an index not below the bone count reads bone 0), then its faces' world normals. Nothing
// happens to an object without a tree.
void skinWorldObjectOnCpu(int32_t index);
