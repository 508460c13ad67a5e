#pragma once

// Potential fields: a cloud of up to 128^3 points drifting through the potential of a few point
// sources, swirling about the z axis while drawn towards z = 0, rising along y and wrapping around
// inside a cube. Seeding and stepping draw from the shared random table.

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "foundation/maths/vec.h"

constexpr int32_t IBLISS_MAX_SOURCES = 64;
constexpr int32_t IBLISS_MAX_HALF_COUNT = 64;
constexpr int32_t IBLISS_POINT_CAPACITY = 128 * 128 * 128;

struct IblissPointsFree {
    void operator()(Vec3* p) const { std::free(p); }
};

struct IblissField {
    float sourceStrength[IBLISS_MAX_SOURCES];
    Vec3 sourcePosition[IBLISS_MAX_SOURCES];
    int32_t sourceCount;
    // Point (x, y, z), each index 0 .. 2K - 1, at x + 2K (y + 2K z); the first (2K)^3 are in use.
    std::unique_ptr<Vec3[], IblissPointsFree> points;
    int32_t halfCount;  // K
    float spacing;      // D
    float extent;       // half-size of the wrap-around cube, 15 D
};

// A field with no source, K 24, D 20, every point at the origin; null when memory runs out.
std::unique_ptr<IblissField> iblissCreate();

// K in 1 .. 64 and D finite and above 0.
bool iblissValidKD(int32_t halfCount, float spacing);
// Sets K, D and the extent 15 D without moving any point; false (nothing changed) when invalid.
bool iblissSetKD(IblissField& field, int32_t halfCount, float spacing);
// Appends a source; false when 64 are in use or a value is not finite.
bool iblissAddSource(IblissField& field, float x, float y, float z, float strength);
// The point (x, y, z) by its indices; null outside 0 .. 2K - 1.
Vec3* iblissPoint(IblissField& field, int32_t x, int32_t y, int32_t z);

float iblissFieldPotential(const IblissField& field, float x, float y, float z);
// One source of strength 500 at (E / 2, 0, 0), then every point placed at random.
void iblissSeedCia(IblissField& field);
// Sets K and D, then places every point at random; false (nothing drawn) when K or D is invalid.
bool iblissSeedWith(IblissField& field, int32_t halfCount, float spacing);
// One step; false (nothing drawn, nothing moved) when K1 or K2 is 0.
bool iblissStepField(IblissField& field, int32_t k1, int32_t k2, float dt);
