#pragma once

#include <cstdint>

// Flood fill over a w x h grid of characters (row-major, cell (x, y) at x + w*y): the region of
// cells connected to (x, y) that hold its character (4 neighbours, or 8 with diagonal) becomes c.
// With mask set, the whole grid is then replaced by spaces except the region, which holds c.
// Returns how many cells of that mask (spaces, region = c) equal c. A start cell outside the grid,
// or an empty or oversized grid, fills nothing and returns 0.
int32_t charGridFloodFill(char* grid, int32_t w, int32_t h, int32_t x, int32_t y, char c, int32_t mask,
                          int32_t diagonal);
