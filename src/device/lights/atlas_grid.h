#pragma once

// The light-map atlas's bookkeeping: the entries (one per light-map cell), the occupancy grid of a
// page and the cell's pixel rectangle. Shared by every back end: no graphics objects.

#include <cstdint>
#include <vector>

#include "foundation/lists/linked_list.h"

inline constexpr int32_t ATLAS_PAGE_SIZE = 128;  // pixels along each side of a page

struct AtlasEntry {
    int32_t page;          // atlas-store slot of the page
    int32_t unitX, unitY;  // position of the cell in whole units
    uint8_t* pixelsB;      // a second buffer owned by the entry (malloc; null when made)
    uint8_t* pixels;       // the uploaded pixels, RGBA (malloc; null until an upload keeps them)
    int32_t subX, subY;    // position within the unit in quarter-units, 0 to 3
    int32_t cellWidth, cellHeight;  // in quarter-units: 1, 2 or 4
};

// A page's cells, one byte each (1 = taken), dim x dim row by row. The dimension is the one of the
// light-map unit when the page was made, so a later change of unit never reads past it.
struct AtlasGrid {
    int32_t dim = 0;
    std::vector<uint8_t> cells;
};

struct AtlasRect {
    int32_t x, y, width, height;
};

// Cells per page side for a light-map unit of `unit` pixels (a cell is a quarter-unit); 0 below 1.
int32_t atlasGridDim(int32_t unit);
// The first block of stepX x stepY free cells at rows 0, stepY, ... and columns 0, stepX, ... as
// (row << 16) + column; -1 when there is none.
int32_t devAtlasFindFree(const AtlasGrid& grid, int32_t stepX, int32_t stepY);
// Marks the n x n block from (column, row) taken, for n 1, 2 and 4 only; cells off the grid are skipped.
void devAtlasMarkCells(AtlasGrid& grid, int32_t column, int32_t row, int32_t n);
// The entry with index i through the list's cursor (a walk past the end stays on the last entry);
// null for an empty list.
AtlasEntry* devAtlasEntry(LinkedList<AtlasEntry>& list, int32_t i);
// Appends a copy of the entry.
ListNode<AtlasEntry>* devAtlasAddEntry(LinkedList<AtlasEntry>& list, const AtlasEntry& entry);
// The entry's pixels on its page for a unit of `unit` pixels.
AtlasRect devAtlasCellRect(const AtlasEntry& entry, int32_t unit);
