#pragma once

// A software triangle rasteriser over a square grid of floats (cell (x, y) at y x size + x) and a
// wrap-around weighted average of the grid around one cell.

#include <cstdint>

#include "foundation/maths/vec.h"

// Grid vertices are (column, row, depth), columns and rows in cell units. Mode 0 keeps the smaller
// depth per covered cell and returns true; mode 1 writes nothing and returns true when every covered
// cell lies behind the grid (or none is covered). A triangle facing away (by the sign of cull, when
// |cull| > toleranceFine) returns true at once; so does one with a non-finite coordinate or one beyond
// 2^30 cells.
bool genRasterTriangle(const Vec3* a, const Vec3* b, const Vec3* c, float* grid, int32_t size, int32_t mode, float cull);

// The winding the rasteriser culls by: corners truncated to cells, taken from the top corner on; 0 for
// a triangle the rasteriser would not walk.
int64_t genRasterWinding(const Vec3* a, const Vec3* b, const Vec3* c);

// Weighted average of the (2 rx + 1) x (2 ry + 1) cells around (column, row) of a width x height grid,
// indices wrapped; the weight falls from 8 at the centre to 0 at the window's corners. Radii below 1
// count as 1; 0 for an empty grid.
float genGridFilter(const float* grid, int32_t column, int32_t row, int32_t rx, int32_t ry, int32_t width, int32_t height);
