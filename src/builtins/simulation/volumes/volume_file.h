#pragma once

// The voxel volume file: a 41-byte header (magic, side n, the world box) and n x n z-run columns,
// turned into a 0/255 grid and blurred.

#include "builtins/simulation/volumes/volume_state.h"

#include <cstddef>
#include <string>

struct VolumeFileContents {
    int32_t side = 0;
    Vec3 min{}, max{};
    VoxelGrid voxels; // blurred
};

// Reads a whole file image. False, with `out` untouched, when the header is short, n is outside
// 1..512 or differs from a set commonSide (not -1), a record or entry runs past the end, or memory
// runs out, or its grids (three of n^3 bytes: the runs, the blurred grid and the family's work grid)
// are past the memory budget; `why` then says which.
bool volumeFileRead(const uint8_t* data, size_t size, int32_t commonSide, VolumeFileContents& out,
                    std::string* why = nullptr);
