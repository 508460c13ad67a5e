#pragma once

// CLOUDS: a fractal height grid by midpoint displacement (draws from the shared random table after a
// rewind and a number of skipped draws), optionally mirrored into four quadrants and turned into a
// band, built into a world object of one quad per non-empty cell, heights pointing up (-A / 32).

#include <cstdint>
#include <vector>

// Fills the rectangle (x0, y0)-(x1, y1) of the grid (row stride w) while its x span exceeds 1: five
// draws per step set the empty edge midpoints and the empty centre, then the four quadrants follow
// in the order of the recursion (kept on a work stack).
void genCloudsSubdivide(uint8_t* grid, int32_t w, int32_t x0, int32_t y0, int32_t x1, int32_t y1);

// The band transfer of one value: 0 outside (low, high), rising to 255 at the middle.
uint8_t genCloudsBand(int32_t v, int32_t low, int32_t high);

// The grid of CLOUDS (w, h at least 2): rewind, skip draws, fill, mirror and band as asked.
std::vector<uint8_t> genCloudsGrid(int32_t w, int32_t h, int32_t skip, bool mirror, bool band, int32_t low,
                                   int32_t high);
