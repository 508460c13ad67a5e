#pragma once

// The coarse point lattice of a prop body: up to 4 cells per axis, cell (i, j, k) at i + 4j + 16k.

#include <cstdint>

#include "foundation/maths/vec.h"

struct LatticeCell {
    Vec3 cellLocalCentre;    // body space
    float cellRadius;
    uint8_t used;            // 1 inside the counts
    uint8_t workerMarks[32]; // one per worker thread
    Vec3 cellCentre;         // world position, rewritten by the physics step
}; // 64 bytes
static_assert(sizeof(LatticeCell) == 64);

struct DeformLattice {
    int32_t nx, ny, nz; // 1..4 each
    LatticeCell cells[64];
};
