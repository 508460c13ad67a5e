#pragma once

// The light-map atlas: light maps are square cells of 1, 2 or 4 quarter-units packed into 128 x 128
// pages, textures of the device's atlas store. Pages fill lane by lane in round robin (option 66
// lanes), each lane moving to a new page when its own is full; an occupancy grid per page records the
// taken cells. The unit is the global light-map size, read at each use.

#include <cstdint>

struct RenderDevice;
struct TextureStore;

// Draws the pending quads, makes the store the current atlas store and attaches it.
void devUseAtlasStore(RenderDevice& device, TextureStore* store);
// Solid textures 0-7 (c1, c2, white, c3, white ...), lanes from page 8, and the first entry: the
// whole unit (0, 0) of page 8.
void devAtlasReset(RenderDevice& device, float r1, float g1, float b1, float r2, float g2, float b2, float r3,
                   float g3, float b3);
// Solid texture 0, lanes from page 1, the first entry on page 1.
void devAtlasResetSingle(RenderDevice& device, float r, float g, float b);
// Entry number of a new n x n cell (n 1, 2 or 4); -1, with nothing allocated, for another n, when the
// lane's page has no grid, when a page cannot hold the block, or when a new page would pass slot 4095.
int32_t devAtlasAlloc(RenderDevice& device, int32_t n);
int32_t devAtlasAllocUnit(RenderDevice& device);
// A blank page texture without a mip chain in that atlas-store slot, and its empty grid.
void devAtlasNewPage(RenderDevice& device, int32_t slot);
// A 16 x 16 texture of one colour (each channel the low 8 bits of trunc(c x 255)), alpha 255.
void devAtlasSolidTexture(RenderDevice& device, int32_t slot, float r, float g, float b);
// Writes the cell's pixels (RGBA, or RGB for the record form) into its page; an entry number that
// names no entry is ignored. The entry keeps a copy unless option 86 is set to 0.
void devAtlasUpload(RenderDevice& device, int32_t entry, const uint8_t* rgba);
void devAtlasUploadRecord(RenderDevice& device, int32_t entry, const uint8_t* rgb);
// Frees both pixel buffers of every entry; the entries stay.
void devAtlasFreePixels(RenderDevice& device);
// Frees every entry with its buffers, clears the atlas store and frees every grid.
void devAtlasFree(RenderDevice& device);
