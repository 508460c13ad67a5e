#pragma once

// A small CPU rasterizer of textured triangles into grids of (colour, depth) cells, and the plant
// coverage maps made with it: how much of each cell a plant's leaves cover, seen from above or along
// the sun.

#include <cstdint>

#include "foundation/maths/vec.h"

struct SceneContext;

inline constexpr int32_t RASTER_BUFFERS = 16;

struct RasterCell {
    int32_t colour;  // red in bits 16-23, green 8-15, blue 0-7
    float depth;
};
static_assert(sizeof(RasterCell) == 8);

// Zero it before use; its user owns it for one job.
struct RasterGrid {
    RasterCell* buffers[RASTER_BUFFERS];  // malloc'd, null when free
    RasterCell* current;
    Vec2* uvBuffer;                       // optional, cleared to (-666, -666)
    int32_t width, height;
    int32_t depthMode;                    // 0 nearer wins, 1 farther wins, 2 always
    float nearDepth, farDepth;
    const uint8_t* texture;               // one alpha byte per texel
    int32_t textureWidth, textureHeight;
};

void rasterSetSize(RasterGrid* grid, int32_t width, int32_t height);
// The slot of a new buffer; -1 when all 16 are taken or the allocation fails.
int32_t rasterAddBuffer(RasterGrid* grid);
void rasterSelectBuffer(RasterGrid* grid, int32_t slot);
void rasterClear(RasterGrid* grid, int32_t value, float depth);
void rasterSetOption(RasterGrid* grid, int32_t option, int32_t value);
void rasterTriangle(RasterGrid* grid, const Vec3* p0, const Vec3* p1, const Vec3* p2, const Vec2* t0, const Vec2* t1,
                    const Vec2* t2, int32_t colour);
// One row from column `first` up to (not including) `end`, with the depth and texture coordinates of
// both ends.
void rasterSpan(RasterGrid* grid, int32_t row, int32_t first, int32_t end, float z0, float u0, float v0, float z1,
                float u1, float v1);
int32_t rasterGetCell(const RasterGrid* grid, int32_t column, int32_t row);
void rasterFree(RasterGrid* grid);

// The coverage map of plant p (columns x columns bytes, malloc: the caller frees it). The map is
// square: `rows` is taken as `columns`. Null when the plant has no model or the size is not positive.
uint8_t* plantCoverageMap(SceneContext* scene, int32_t plant, int32_t columns, int32_t rows, const uint8_t* alpha,
                          int32_t textureWidth, int32_t textureHeight);
