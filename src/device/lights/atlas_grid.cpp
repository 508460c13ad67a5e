/*
 * Finds, marks and measures light-map cells on an atlas page. A caller searches with
 * devAtlasFindFree, unpacks the row and column, and must mark the block itself, since the search
 * changes nothing.
 */
#include "device/lights/atlas_grid.h"

#include <cstddef>

// With a unit of 32 pixels a cell is 8 pixels wide, so a page has 4 * 128 / 32 = 16 cells a side.
int32_t atlasGridDim(int32_t unit) { return unit >= 1 ? 4 * ATLAS_PAGE_SIZE / unit : 0; }

namespace {

bool blockFree(const AtlasGrid& grid, int32_t column, int32_t row, int32_t w, int32_t h) {
    for (int32_t r = row; r < row + h; ++r)
        for (int32_t c = column; c < column + w; ++c)
            if (grid.cells[size_t(r) * size_t(grid.dim) + size_t(c)]) return false;
    return true;
}

}  // namespace

int32_t devAtlasFindFree(const AtlasGrid& grid, int32_t stepX, int32_t stepY) {
    // A step below 1 would keep the loops from advancing.
    if (stepX < 1 || stepY < 1) return -1;
    // Every cell of the block is tested: pages may mix cell sizes, and a block whose top-left cell
    // alone is free would overlap a neighbour.
    for (int32_t row = 0; row + stepY <= grid.dim; row += stepY)
        for (int32_t column = 0; column + stepX <= grid.dim; column += stepX)
            if (blockFree(grid, column, row, stepX, stepY)) return (row << 16) + column;
    return -1;
}

void devAtlasMarkCells(AtlasGrid& grid, int32_t column, int32_t row, int32_t n) {
    if (n != 1 && n != 2 && n != 4) return;
    for (int32_t r = row; r < row + n; ++r)
        for (int32_t c = column; c < column + n; ++c)
            if (r >= 0 && r < grid.dim && c >= 0 && c < grid.dim) grid.cells[size_t(r) * size_t(grid.dim) + size_t(c)] = 1;
}

AtlasEntry* devAtlasEntry(LinkedList<AtlasEntry>& list, int32_t i) {
    ListNode<AtlasEntry>* node = listNodeAt(list, i);
    return node ? &node->value : nullptr;
}

ListNode<AtlasEntry>* devAtlasAddEntry(LinkedList<AtlasEntry>& list, const AtlasEntry& entry) {
    return listAppend(list, entry);
}

AtlasRect devAtlasCellRect(const AtlasEntry& entry, int32_t unit) {
    // Multiplying before dividing keeps the quarter-units: unit 32, unitX 1, subX 2 and cellWidth
    // 2 give x = 32 + 16 = 48 and width 16.
    return {unit * entry.unitX + unit * entry.subX / 4, unit * entry.unitY + unit * entry.subY / 4,
            unit * entry.cellWidth / 4, unit * entry.cellHeight / 4};
}
