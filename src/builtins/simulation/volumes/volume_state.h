#pragma once

// The program-wide state of the `volum` family: 32 cubic byte grids, the common side of the morphing
// volumes, the work grid, the morph transfer table, the drawn mesh's placement and 64 banks.

#include "foundation/lists/first_use_table.h"
#include "foundation/maths/vec.h"

#include <cstdint>
#include <memory>

struct EffectBuffer;

inline constexpr int32_t VOLUME_SLOTS = 32;
inline constexpr int32_t VOLUME_BANKS = 64;
inline constexpr int32_t VOLUME_MAX_SIDE = 512;

// A grid is held jointly by the slots and banks that name it; the last holder frees it.
using VoxelGrid = std::shared_ptr<uint8_t>;

struct VolumeSlot {
    int32_t side = 0;
    Vec3 min{}, max{};
    VoxelGrid voxels;
};

struct VolumeBank {
    VolumeSlot slots[VOLUME_SLOTS];
    uint8_t table[256][256]{};
    int32_t commonSide = -1;
    float isoLevel = 15.1f;
};


struct VolumeFamily {
    VolumeSlot slots[VOLUME_SLOTS];
    int32_t commonSide = -1;
    VoxelGrid work;
    uint8_t table[256][256]{};
    float isoLevel = 15.1f;
    Vec3 position{}, rotation{}, scale{1.0f, 1.0f, 1.0f};
    int32_t stepTotal = 0, stepRange = 0;
    EffectBuffer* buffer = nullptr;  // the polygonised mesh's draw buffer, made anew by every rebuild
    FirstUseTable<VolumeBank, VOLUME_BANKS> banks;  // 4 MB, made by the first bank store or load
};

extern VolumeFamily volumeFamily;

// A zeroed grid of side^3 bytes; empty when side is outside 1..512 or memory runs out.
VoxelGrid volumeGridMake(int32_t side);
// Takes a malloc'd buffer into a grid.
VoxelGrid volumeGridAdopt(uint8_t* bytes);
int64_t volumeGridSize(int32_t side);
// One voxel of the morph from a to b at time t (0..255) through the transfer table.
uint8_t volumeMorphVoxel(int32_t a, int32_t b, int32_t t);
// One voxel w moved by step (1..254) toward h.
uint8_t volumeStepVoxel(int32_t w, int32_t h, int32_t step);
// Deletes the volume mesh's draw buffer (the family is freed, or the run ends).
void volumeBufferRelease();
// The volume mesh's draw buffer for the immediate draw's voxel shape (null before a rebuild).
EffectBuffer* volumeShapeBuffer();
