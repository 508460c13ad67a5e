#pragma once

// A cube of N^3 density bytes sampled trilinearly and polygonised at a level into the mesh "Volum"
// (positions in voxel units). The `volum` built-ins hold the one global volume.

#include <cstdint>
#include "mesh/mesh_record.h"
#include "modelling/tetra_polygonise.h"

inline constexpr int32_t VOXEL_MAX_SIDE = 4096; // V above this is refused

struct VoxelVolume {
    float tolerance = 0.0f; // stored, read by nothing
    float level = 0.0f;
    const uint8_t* data = nullptr; // attached, owned by the caller
    int32_t n = 0;
    int32_t sliceStride = 0;
    int64_t capacity = 0;
    MeshObject mesh;
    int32_t meshMade = 0;
    float step = 1.0f;
    int32_t gridMin[3]{0, 0, 0}, gridEnd[3]{0, 0, 0};
    TetraCell cell;
    int32_t vertexCount = 0, triangleCount = 0;
};

extern int32_t volumeRefineIterations; // 3 at start
extern VoxelVolume* voxelVolumeMain;

void volumeConstruct(VoxelVolume* volume);
void volumeSetData(VoxelVolume* volume, const uint8_t* bytes, int32_t n);
void volumeSetLevels(VoxelVolume* volume, float level, float tolerance);
void volumePrepareGrid(VoxelVolume* volume);
// Builds the mesh and returns V^3; V 0 (an empty mesh) when N < 3, the step does not fit or V > 4096.
// V^3 over the size cap is refused: 0, and the last mesh stays.
int32_t volumePolygonize(VoxelVolume* volume);
void volumeReset(VoxelVolume* volume);
float volumeSample(const VoxelVolume* volume, Vec3 p);
// A smoothed copy (malloc'd, the caller frees it); null when n is not positive or too large.
uint8_t* volumeSmooth(int32_t n, const uint8_t* bytes);
