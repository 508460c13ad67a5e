/*
 * Packs light maps into shared texture pages and writes their pixels. A reset paints solid
 * textures and starts the lanes; devAtlasAlloc then reserves a cell in a page's grid and adds a
 * list entry, and the entry's number is what the upload functions turn back into a page rectangle.
 * Grids, lane pages, lane index and entry list live in the device, so a reset has to come before
 * the first allocation. Textures go to the current atlas store; without one the grids and entries
 * are still kept.
 */
#include "device/lights/light_map_atlas.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "device/lights/atlas_grid.h"
#include "device/device_utils.h"
#include "mesh/mesh_swap.h"
#include "device/render_device.h"
#include "device/textures/texture_store.h"

namespace {

constexpr int32_t SOLID_SIZE = 16;
constexpr int32_t LANE_PAGES = 8;  // slots 0-7 hold the solid textures of a lane reset

// An option outside 1 to 15 counts as one lane. It is read afresh on each call, so the count can
// change between a reset and a later allocation.
int32_t laneCount(const RenderDevice& device) {
    int32_t lanes = devOption(device, OPTION_ATLAS_LANES);
    return lanes >= 1 && lanes <= 15 ? lanes : 1;
}

AtlasGrid* gridAt(RenderDevice& device, int32_t slot) { return devValidTextureSlot(slot) ? device.atlasGrids[slot] : nullptr; }

void freeGrids(RenderDevice& device) {
    for (AtlasGrid*& grid : device.atlasGrids) {
        delete grid;
        grid = nullptr;
    }
}

// The lanes start on pages first, first + 1, ...; the first entry is the whole unit (0, 0) of page
// first.
void startLanes(RenderDevice& device, int32_t first) {
    // Old grids go first, so pages left from an earlier run do not look occupied or extend the run
    // that devAtlasAlloc walks.
    freeGrids(device);
    int32_t lanes = laneCount(device);
    for (int32_t k = 0; k < lanes; ++k) {
        device.atlasLanePage[k] = first + k;
        devAtlasNewPage(device, first + k);
    }
    if (AtlasGrid* grid = gridAt(device, first)) devAtlasMarkCells(*grid, 0, 0, 4);
    devAtlasAddEntry(*device.atlasList, AtlasEntry{first, 0, 0, nullptr, nullptr, 0, 0, 4, 4});
    // Lane 0 already holds the first entry, so the next cell goes to lane 1; with a single lane, 1
    // % 1 keeps the index at 0.
    device.atlasLaneIndex = 1 % lanes;
}

// Finds room for an n x n block on the page, making the page first when it has no grid; -1 when the
// page cannot hold it.
int32_t findOnPage(RenderDevice& device, int32_t page, int32_t n, bool make) {
    if (!devValidTextureSlot(page)) return -1;
    if (!device.atlasGrids[page]) {
        if (!make) return -1;
        devAtlasNewPage(device, page);
    }
    // The result packs the position as row << 16 | column, which devAtlasAlloc takes apart again.
    return device.atlasGrids[page] ? devAtlasFindFree(*device.atlasGrids[page], n, n) : -1;
}

// Keeps the entry's copy (RGBA) unless option 86 is 0 and writes the cell into its page; pixels hold
// `bytes` (3 or 4) per pixel.
void uploadCell(RenderDevice& device, int32_t index, const uint8_t* pixels, int32_t bytes) {
    // The pixels must cover the whole cell rectangle, whose size comes from the entry and the
    // current light-map size.
    if (!pixels || index < 0 || index >= device.atlasList->count) return;
    AtlasEntry& entry = *devAtlasEntry(*device.atlasList, index);
    AtlasRect rect = devAtlasCellRect(entry, lightmapSize.load(std::memory_order_relaxed));
    if (rect.width < 1 || rect.height < 1) return;
    size_t count = size_t(rect.width) * size_t(rect.height);
    if (!optionHolds(device.options, OPTION_KEEP_ATLAS_PIXELS, 0)) {
        // Sized for this upload: the unit may have changed since the last one.
        std::free(entry.pixels);
        // If this allocation fails the entry just has no copy; the page is still written below.
        entry.pixels = static_cast<uint8_t*>(std::malloc(count * 4));
        if (entry.pixels) {
            for (size_t i = 0; i < count; ++i) {
                std::memcpy(entry.pixels + i * 4, pixels + i * size_t(bytes), 3);
                entry.pixels[i * 4 + 3] = bytes == 4 ? pixels[i * 4 + 3] : 255;
            }
        }
    }
    std::vector<uint8_t> rgb;
    const uint8_t* source = pixels;
    // The page takes tightly packed RGB, so alpha is stripped here and survives only in the
    // entry's copy. Three-byte input is passed on as it is.
    if (bytes == 4) {
        rgb.resize(count * 3);
        for (size_t i = 0; i < count; ++i) std::memcpy(&rgb[i * 3], pixels + i * 4, 3);
        source = rgb.data();
    }
    if (device.currentAtlasStore)
        devStoreUpdateRegion(*device.currentAtlasStore, entry.page, rect.x, rect.y, rect.width, rect.height, source);
}

}  // namespace

void devUseAtlasStore(RenderDevice& device, TextureStore* store) {
    if (!store) return;
    devFlushBatches(device);
    device.currentAtlasStore = store;
    devStoreAttach(*store, &device);
}

void devAtlasReset(RenderDevice& device, float r1, float g1, float b1, float r2, float g2, float b2, float r3,
                   float g3, float b3) {
    devAtlasSolidTexture(device, 0, r1, g1, b1);
    devAtlasSolidTexture(device, 1, r2, g2, b2);
    devAtlasSolidTexture(device, 2, 1, 1, 1);
    devAtlasSolidTexture(device, 3, r3, g3, b3);
    for (int32_t slot = 4; slot < LANE_PAGES; ++slot) devAtlasSolidTexture(device, slot, 1, 1, 1);
    startLanes(device, LANE_PAGES);
}

void devAtlasResetSingle(RenderDevice& device, float r, float g, float b) {
    devAtlasSolidTexture(device, 0, r, g, b);
    startLanes(device, 1);
}

int32_t devAtlasAlloc(RenderDevice& device, int32_t n) {
    if (n != 1 && n != 2 && n != 4) return -1;
    // A block wider than the grid would not fit even a blank page, so it is refused before a page
    // is made for nothing.
    if (atlasGridDim(lightmapSize.load(std::memory_order_relaxed)) < n) return -1;
    int32_t lanes = laneCount(device);
    int32_t page, found;
    if (lanes == 1) {
        // The last of the run of pages from slot 1; the next slot when it is full.
        if (!device.atlasGrids[1]) return -1;
        // Only the last page of the run is searched; room left on earlier pages is not used again.
        page = 1;
        while (page + 1 < TEXTURE_SLOT_COUNT && device.atlasGrids[page + 1]) ++page;
        found = findOnPage(device, page, n, false);
        // The incremented number may lie past the last slot; findOnPage then returns -1 without
        // making a page.
        if (found < 0) found = findOnPage(device, ++page, n, true);
    } else {
        int32_t k = device.atlasLaneIndex;
        if (k < 0 || k >= 15) return -1;
        page = device.atlasLanePage[k];
        found = findOnPage(device, page, n, false);
        if (found < 0) {
            // A page already there (the lane count changed since the reset) is searched, never remade.
            page += lanes;
            // Stepping by the lane count keeps lanes apart: with 3 lanes from page 8, lane 0 uses
            // 8, 11, 14 while lane 1 uses 9, 12, 15.
            found = findOnPage(device, page, n, true);
            // The lane moves on only once the block has a place; after a failure it still points
            // at its old page.
            if (found >= 0) device.atlasLanePage[k] = page;
        }
    }
    if (found < 0) return -1;
    device.atlasLaneIndex = (device.atlasLaneIndex + 1) % lanes;
    int32_t row = found >> 16, column = found & 0xFFFF;
    devAtlasMarkCells(*device.atlasGrids[page], column, row, n);
    // Grid positions are in quarter-units, four to a unit. Column 6, row 4 becomes unit (1, 1)
    // with offset (2, 0) inside it.
    devAtlasAddEntry(*device.atlasList, AtlasEntry{page, column >> 2, row / 4, nullptr, nullptr, column & 3, row % 4, n, n});
    return device.atlasList->count - 1;
}

int32_t devAtlasAllocUnit(RenderDevice& device) { return devAtlasAlloc(device, 4); }

// Replaces whatever grid the slot had, so its record of taken cells is lost; findOnPage therefore
// calls this only for a slot without one. The grid's dimension is fixed here from the light-map
// size of the moment.
void devAtlasNewPage(RenderDevice& device, int32_t slot) {
    if (!devValidTextureSlot(slot)) return;
    if (device.currentAtlasStore) {
        std::vector<uint8_t> blank(size_t(ATLAS_PAGE_SIZE) * ATLAS_PAGE_SIZE * 4, 0);
        devStoreSet(*device.currentAtlasStore, slot, ATLAS_PAGE_SIZE, ATLAS_PAGE_SIZE, blank.data(), ATLAS_PAGE_SIZE,
                    ATLAS_PAGE_SIZE, 0);
    }
    auto* grid = new AtlasGrid;
    grid->dim = atlasGridDim(lightmapSize.load(std::memory_order_relaxed));
    grid->cells.assign(size_t(grid->dim) * size_t(grid->dim), 0);
    delete device.atlasGrids[slot];
    device.atlasGrids[slot] = grid;
}

void devAtlasSolidTexture(RenderDevice& device, int32_t slot, float r, float g, float b) {
    if (!device.currentAtlasStore) return;
    // Channels wrap instead of saturating: 1.01 x 255 truncates to 257, whose low 8 bits are 1.
    const uint8_t colour[4] = {devColourByte(r), devColourByte(g), devColourByte(b), 255};
    uint8_t pixels[SOLID_SIZE * SOLID_SIZE * 4];
    for (int32_t i = 0; i < SOLID_SIZE * SOLID_SIZE; ++i) std::memcpy(pixels + i * 4, colour, 4);
    devStoreSet(*device.currentAtlasStore, slot, SOLID_SIZE, SOLID_SIZE, pixels, SOLID_SIZE, SOLID_SIZE, 0);
}

void devAtlasUpload(RenderDevice& device, int32_t entry, const uint8_t* rgba) { uploadCell(device, entry, rgba, 4); }

void devAtlasUploadRecord(RenderDevice& device, int32_t entry, const uint8_t* rgb) {
    uploadCell(device, entry, rgb, 3);
}

void devAtlasFreePixels(RenderDevice& device) {
    for (ListNode<AtlasEntry>* node = device.atlasList->first; node; node = node->next) {
        std::free(node->value.pixelsB);
        std::free(node->value.pixels);
        // Cleared because the entries live on: a later upload or a second call frees these
        // pointers again, and freeing null does nothing.
        node->value.pixelsB = nullptr;
        node->value.pixels = nullptr;
    }
}

void devAtlasFree(RenderDevice& device) {
    // The buffers are reachable only through the list nodes, so they are freed before the nodes.
    devAtlasFreePixels(device);
    listFreeAllNodes(*device.atlasList);
    if (device.currentAtlasStore) devTextureStoreClear(*device.currentAtlasStore);
    freeGrids(device);
}
