/*
 * Checks how light map blocks are packed into atlas pages, first on bare grids and lists, then
 * through a recorded device. A page is a square of cells, four to a light map unit, and an
 * allocation takes a block of 1, 2 or 4 cells a side and answers the index of its list entry.
 * Lanes take turns, so consecutive allocations land on different pages. The device cases need a
 * lane count and then a reset before the first allocation, because the reset makes the first page
 * and entry 0. Uploads come last and find their pixels through the entry.
 */
#include <vector>

#include "device/lights/atlas_grid.h"
#include "device/lights/light_map_atlas.h"
#include "mesh/mesh_swap.h"
#include "device/state_switcher.h"
#include "device/textures/texture_store.h"
#include "device_test_support.h"

namespace {

class Atlas : public RecordedDevice {
protected:
    void TearDown() override {
        // The allocator reads lightmapSize without being handed it, so a size left behind by one
        // case would change the grid of the next.
        lightmapSize = 16;
        RecordedDevice::TearDown();
    }
    // The list must not be empty: devAtlasEntry answers null then, and the result is dereferenced
    // unchecked.
    const AtlasEntry& entry(int32_t i) { return *devAtlasEntry(*dev->atlasList, i); }
    // State 35 is read at allocation too, not just at reset, so changing it between the two
    // changes which pages are reachable.
    void lanes(int32_t n) { devSetState(*dev, 35, n); }
    void reset() { devAtlasReset(*dev, 0.5f, 0.25f, 0, 1, 0, 0, 0, 0, 1); }
    // Allocations of n until one lands on another page than the first; their count.
    int32_t fillPage(int32_t n) {
        // The allocation that lands on the other page is not counted, but it stays in the list as
        // the last entry.
        int32_t first = entry(devAtlasAlloc(*dev, n)).page, made = 1;
        while (entry(devAtlasAlloc(*dev, n)).page == first) ++made;
        return made;
    }
};

AtlasGrid emptyGrid(int32_t dim) {
    AtlasGrid grid;
    grid.dim = dim;
    // Zero means free. Cells are stored row by row, so (column, row) is at row * dim + column.
    grid.cells.assign(size_t(dim) * size_t(dim), 0);
    return grid;
}

}  // namespace

TEST(AtlasGrid, FreeBlocksAreFoundRowByRowAndNeverOverlap) {
    // The dimension is 512 / size: 512 / 16 = 32 and 512 / 8 = 64. Size 0 answers 0 and must not
    // reach the division.
    EXPECT_EQ(atlasGridDim(16), 32);
    EXPECT_EQ(atlasGridDim(8), 64);
    EXPECT_EQ(atlasGridDim(0), 0);

    AtlasGrid grid = emptyGrid(32);
    devAtlasMarkCells(grid, 0, 0, 1);
    EXPECT_EQ(devAtlasFindFree(grid, 2, 2), 2);  // (0, 0) taken, (2, 0) free: column 2, row 0
    devAtlasMarkCells(grid, 2, 0, 2);
    // Row 1, column 3 is the far corner of the 2-block at (2, 0), so the whole block was marked
    // and not just its origin.
    EXPECT_EQ(grid.cells[32 + 3], 1);
    // A 4-block after a 1-block: (0, 0) is not all free, so the next 4-block is at column 4.
    EXPECT_EQ(devAtlasFindFree(grid, 4, 4), 4);
    devAtlasMarkCells(grid, 8, 4, 3);  // only 1, 2 and 4 mark
    EXPECT_EQ(grid.cells[4 * 32 + 8], 0);

    AtlasGrid full = emptyGrid(4);
    devAtlasMarkCells(full, 0, 0, 4);
    EXPECT_EQ(devAtlasFindFree(full, 1, 1), -1);
    AtlasGrid rows = emptyGrid(8);
    for (int32_t c = 0; c < 8; c += 2) devAtlasMarkCells(rows, c, 0, 2);
    // The answer packs the row into the high 16 bits and the column into the low ones. The four
    // 2-blocks cover rows 0 and 1, so the first free place is row 2, column 0.
    EXPECT_EQ(devAtlasFindFree(rows, 2, 2), 2 << 16);  // the next row of blocks
    EXPECT_EQ(devAtlasFindFree(rows, 0, 2), -1);
    AtlasGrid odd = emptyGrid(6);  // a block must fit: columns 0 and 4 only, 4 does not
    devAtlasMarkCells(odd, 0, 0, 4);
    EXPECT_EQ(devAtlasFindFree(odd, 4, 4), -1);
    devAtlasMarkCells(odd, 4, 4, 4);  // clipped to the grid
    // Cell 35 is row 5, column 5, the last of the 6 x 6. Without clipping, column 6 would spill
    // into the next row and row 6 past the end of the vector.
    EXPECT_EQ(odd.cells[35], 1);
}

TEST(AtlasGrid, EntriesWalkFromTheCursorAndStayOnTheLastPastTheEnd) {
    LinkedList<AtlasEntry> list;
    EXPECT_EQ(devAtlasEntry(list, 0), nullptr);
    for (int32_t page = 0; page < 5; ++page) devAtlasAddEntry(list, AtlasEntry{page, 0, 0, nullptr, nullptr, 0, 0, 1, 1});
    EXPECT_EQ(devAtlasEntry(list, 3)->page, 3);
    EXPECT_EQ(devAtlasEntry(list, 1)->page, 1);  // backward from the cursor
    // Index 9 of 5 stops at the last node, and the next lookup has to walk back from there.
    EXPECT_EQ(devAtlasEntry(list, 9)->page, 4);
    EXPECT_EQ(devAtlasEntry(list, 2)->page, 2);
    listFreeAllNodes(list);
}

TEST(AtlasGrid, CellRectangleUsesWholeUnitsAndQuarters) {
    // Unit (3, 1), quarter cells (2, 3), 2 x 2 cells. At size 16 x is 3 * 16 + 16 * 2 / 4 = 56.
    AtlasEntry e{9, 3, 1, nullptr, nullptr, 2, 3, 2, 2};
    AtlasRect r = devAtlasCellRect(e, 16);
    EXPECT_EQ(r.x, 48 + 8);
    EXPECT_EQ(r.y, 16 + 12);
    EXPECT_EQ(r.width, 8);
    EXPECT_EQ(r.height, 8);
    r = devAtlasCellRect(e, 10);  // integer divisions: 10 x 2 / 4 = 5, 10 x 3 / 4 = 7
    // The product comes before the division: 3 * 10 + 20 / 4 = 35, where dividing first would give
    // 30 + 2 * 2 = 34.
    EXPECT_EQ(r.x, 35);
    EXPECT_EQ(r.y, 17);
    EXPECT_EQ(r.width, 5);
}

TEST_F(Atlas, EightLanesRoundRobinFromPageEight) {
    lanes(8);
    reset();
    const AtlasEntry& first = entry(0);
    EXPECT_EQ(first.page, 8);
    EXPECT_EQ(first.cellWidth, 4);
    EXPECT_EQ(dev->atlasGrids[8]->dim, 32);
    for (int32_t i = 1; i <= 7; ++i) {
        // Entry 0 came from the reset and used lane 0, so allocation i takes lane i and finds an
        // empty page.
        ASSERT_EQ(devAtlasAlloc(*dev, 4), i);
        EXPECT_EQ(entry(i).page, 8 + i) << i;
        EXPECT_EQ(entry(i).unitX, 0);
    }
    // The ninth block is back at lane 0, where unit 0 is taken, so it gets the unit to its right.
    ASSERT_EQ(devAtlasAllocUnit(*dev), 8);
    EXPECT_EQ(entry(8).page, 8);
    EXPECT_EQ(entry(8).unitX, 1);
    EXPECT_EQ(entry(8).unitY, 0);
    // The solid textures: c1, c2, white, c3, white ...
    const TextureStore& store = *dev->currentAtlasStore;
    const uint8_t* c1 = devTextureGet(store, 0)->pixels.get();
    // Colours are cut, not rounded: 0.5 * 255 = 127.5 gives 127 and 0.25 * 255 = 63.75 gives 63.
    EXPECT_EQ(c1[0], 127);
    EXPECT_EQ(c1[1], 63);
    EXPECT_EQ(c1[3], 255);
    EXPECT_EQ(devTextureGet(store, 3)->pixels[2], 255);
    EXPECT_EQ(devTextureGet(store, 3)->pixels[0], 0);
    EXPECT_EQ(devTextureGet(store, 7)->pixels[1], 255);
    // 128 pixels are 8 units of 16, or 32 cells of 4 pixels.
    EXPECT_EQ(devTextureGet(store, 8)->width, 128);
    EXPECT_EQ(devTextureGet(store, 8)->mipmapped, 0);
}

TEST_F(Atlas, AFullLanePageMovesOnByTheLaneCount) {
    lanes(3);
    reset();
    devAtlasAlloc(*dev, 4);  // lane 1 on page 9 next
    devAtlasAlloc(*dev, 4);  // lane 2
    // Page 9 holds 64 whole units; lane 1 takes every third allocation.
    int32_t onNine = 1;
    int32_t last = -1;
    while (true) {
        devAtlasAlloc(*dev, 4);  // lane 0
        last = devAtlasAlloc(*dev, 4);  // lane 1
        // Lane 1 leaves page 9 for 9 + 3 = 12, since 10 is lane 2's page and 11 is where lane 0
        // has just moved.
        if (entry(last).page != 9) break;
        ++onNine;
        devAtlasAlloc(*dev, 4);  // lane 2
    }
    EXPECT_EQ(onNine, 64);
    EXPECT_EQ(entry(last).page, 12);
    EXPECT_EQ(dev->atlasLanePage[1], 12);
}

TEST_F(Atlas, OneLaneStaysOnItsPageUntilFull) {
    lanes(1);
    devAtlasResetSingle(*dev, 1, 1, 1);
    EXPECT_EQ(entry(0).page, 1);
    // The reset's whole unit covers 4 of the 256 two-cell blocks, which leaves 252.
    EXPECT_EQ(fillPage(2), 256 - 4);  // a page of 16 x 16 two-cell blocks less the first unit
    EXPECT_EQ(entry(dev->atlasList->count - 1).page, 2);
    EXPECT_EQ(entry(dev->atlasList->count - 1).unitX, 0);
}

TEST_F(Atlas, AllocationsThatCannotBeMadeAnswerMinusOne) {
    EXPECT_EQ(devAtlasAlloc(*dev, 1), -1);  // no reset yet: no page
    lanes(8);
    reset();
    lanes(1);
    EXPECT_EQ(devAtlasAlloc(*dev, 1), -1);  // one lane, but the pages start at 8
    lanes(8);
    for (int32_t n : {0, 3, -4, 8}) EXPECT_EQ(devAtlasAlloc(*dev, n), -1) << n;
    lightmapSize = 256;  // a page of 2 x 2 cells holds no 4-block
    EXPECT_EQ(devAtlasAlloc(*dev, 4), -1);
    lightmapSize = 0;
    EXPECT_EQ(devAtlasAlloc(*dev, 1), -1);
    // Refused allocations add no entry; the one left is the reset's.
    EXPECT_EQ(dev->atlasList->count, 1);
    // The size must be 16 again before the new page is made, because the loops below mark a 32 x
    // 32 grid.
    lightmapSize = 16;
    // With eight lanes the step from a full page 4090 leads to 4098.
    dev->atlasLanePage[dev->atlasLaneIndex] = 4090;  // a lane near the end of the store
    devAtlasNewPage(*dev, 4090);
    for (int32_t c = 0; c < 32; c += 4)
        for (int32_t r = 0; r < 32; r += 4) devAtlasMarkCells(*dev->atlasGrids[4090], c, r, 4);
    EXPECT_EQ(devAtlasAlloc(*dev, 4), -1);  // page 4098 does not exist
}

TEST_F(Atlas, UploadsWriteTheCellAndKeepACopyUnlessOptionEightySixIsOff) {
    lanes(8);
    reset();
    int32_t e = devAtlasAlloc(*dev, 2);  // page 9 at (0, 0), 8 x 8 pixels
    std::vector<uint8_t> rgba(8 * 8 * 4);
    // 8 * 8 * 4 is 256 bytes, so each byte value occurs once and a misplaced pixel shows.
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i);
    devAtlasUpload(*dev, e, rgba.data());
    ASSERT_NE(entry(e).pixels, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(entry(e).pixels, entry(e).pixels + rgba.size()), rgba);
    const DeviceTexture& page = *devTextureGet(*dev->currentAtlasStore, 9);
    EXPECT_EQ(page.pixels[(7 * 128 + 7) * 4 + 2], rgba[(7 * 8 + 7) * 4 + 2]);
    EXPECT_EQ(page.pixels[(7 * 128 + 7) * 4 + 3], 255);
    // Column 8 is just right of the block; a copy with the wrong row length or width would touch
    // it.
    EXPECT_EQ(page.pixels[(7 * 128 + 8) * 4], 0);

    int32_t f = devAtlasAlloc(*dev, 1);
    std::vector<uint8_t> rgb(4 * 4 * 3, 77);
    devAtlasUploadRecord(*dev, f, rgb.data());
    // Record data has three bytes a pixel, so alpha is filled in as 255 and byte 4 is the second
    // pixel's red.
    EXPECT_EQ(entry(f).pixels[3], 255);
    EXPECT_EQ(entry(f).pixels[4], 77);

    devSetState(*dev, 29, 87);
    int32_t g = devAtlasAlloc(*dev, 1);
    devAtlasUpload(*dev, g, rgba.data());
    // The second upload overwrites the first in the same cell, so 77 below shows that the page is
    // written even when no copy is kept.
    devAtlasUploadRecord(*dev, g, rgb.data());
    EXPECT_EQ(entry(g).pixels, nullptr);
    const AtlasRect cell = devAtlasCellRect(entry(g), 16);
    EXPECT_EQ(devTextureGet(*dev->currentAtlasStore, entry(g).page)->pixels[(cell.y * 128 + cell.x) * 4], 77);

    devAtlasUpload(*dev, 99, rgba.data());  // no such entry
    devAtlasUpload(*dev, -1, rgba.data());
    devAtlasFreePixels(*dev);
    EXPECT_EQ(entry(e).pixels, nullptr);
    // Freeing the copies leaves the entries: the reset's and the three allocated here.
    EXPECT_EQ(dev->atlasList->count, 4);
}

TEST_F(Atlas, FreeEmptiesEntriesPagesAndGrids) {
    lanes(2);
    reset();
    // The temporary vector lives until the end of the full expression, long enough for the call.
    // Entry 0 is a whole 16 x 16 unit.
    devAtlasUpload(*dev, 0, std::vector<uint8_t>(16 * 16 * 4, 1).data());
    devAtlasFree(*dev);
    EXPECT_EQ(dev->atlasList->count, 0);
    EXPECT_EQ(dev->atlasGrids[8], nullptr);
    EXPECT_EQ(devTextureGet(*dev->currentAtlasStore, 0), nullptr);
    // A reset must also work on the emptied state, making its pages and grids again.
    reset();
    EXPECT_EQ(entry(0).page, 8);
}
