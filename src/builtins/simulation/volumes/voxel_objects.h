#pragma once

// The scene's voxel object: a height-field mesh over a grid in the x-z plane, from a script byte
// array (one height byte per grid point) or from a script function y = f(x, z).

#include <cstdint>

// When 1 the add built-ins also make their mesh the scene's voxel object.
extern uint8_t voxelKeepFlag;

// The updates change only grid points inside the region (bounds included) while it is on.
struct VoxelPartialRegion {
    uint8_t on = 0;
    float xMin = 0.0f, xMax = 0.0f, zMin = 0.0f, zMax = 0.0f;
};
extern VoxelPartialRegion voxelPartialRegion;
