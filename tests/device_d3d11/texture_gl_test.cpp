// Textures and atlas pages on llvmpipe, read back through the GPU.

#include <vector>

#include "device/lights/light_map_atlas.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "device/textures/texture_store.h"
#include "device/d3d11/device_d3d11.h"
#include "device_test_support.h"

namespace {

// Builds count copies of one RGBA pixel, used both as upload data and as the expected content of a
// uniform level.
std::vector<uint8_t> repeat(const uint8_t rgba[4], size_t count) {
    std::vector<uint8_t> pixels;
    for (size_t i = 0; i < count; ++i) pixels.insert(pixels.end(), rgba, rgba + 4);
    return pixels;
}

}  // namespace

// A 2 x 2 source is stored as a 4 x 4 texture. Each source pixel fills a 2 x 2 block, so the reds
// 10 and 20 make up the first two rows and 30 and 40 the last two, 16 pixels of 4 bytes in all.
TEST_F(GlDevice, ResampledTextureReadsBackEachSourcePixelTwice) {
    const uint8_t source[16] = {10, 0, 0, 255, 20, 0, 0, 255, 30, 0, 0, 255, 40, 0, 0, 255};
    devSetState(*dev, 7, 16);
    int32_t slot = devTextureCreate(*dev, 4, source, 2, 0);
    ASSERT_GE(slot, 0);
    std::vector<uint8_t> level = readLevel(textureD3D11(*devTextureGet(*dev->currentStore, slot)).texture.get(), 0);
    ASSERT_EQ(level.size(), 64u);
    const uint8_t reds[16] = {10, 10, 20, 20, 10, 10, 20, 20, 30, 30, 40, 40, 30, 30, 40, 40};
    for (int32_t i = 0; i < 16; ++i) EXPECT_EQ(level[size_t(i) * 4], reds[i]) << i;
    devTextureRelease(*dev, slot);
}

TEST_F(GlDevice, RegionOnAMipmappedTextureRebuildsEveryLevel) {
    const uint8_t grey[4] = {100, 100, 100, 100};
    std::vector<uint8_t> pixels = repeat(grey, 16);
    devSetState(*dev, 7, 15);
    devTextureSetSquare(*dev, 20, 4, pixels.data(), 4, 0);
    // Value 15 is needed only while the texture is made. The record keeps its two levels, 4 x 4
    // and 2 x 2, and the update below has to rebuild the smaller one although 16 is now set.
    devSetState(*dev, 7, 16);
    DeviceTexture& record = *devTextureGet(*dev->currentStore, 20);
    ASSERT_EQ(record.mipLevels, 2);
    EXPECT_EQ(readLevel(textureD3D11(record).texture.get(), 1), repeat(grey, 4));

    // The region data has three channels. The store adds an alpha of 255 and writes the pixel to
    // its own copy as well as to the texture.
    const uint8_t rgb[3] = {10, 20, 30};
    devStoreUpdateRegion(*dev->currentStore, 20, 0, 0, 1, 1, rgb);
    const uint8_t written[4] = {10, 20, 30, 255};
    EXPECT_TRUE(std::equal(written, written + 4, record.pixels.get()));
    std::vector<uint8_t> top = readLevel(textureD3D11(record).texture.get(), 0);
    ASSERT_EQ(top.size(), 64u);
    EXPECT_TRUE(std::equal(written, written + 4, top.begin()));
    EXPECT_TRUE(std::equal(grey, grey + 4, top.begin() + 4));
    // The corner of the 2 x 2 level: (6 x corner + right + below) >> 3 per channel.
    std::vector<uint8_t> below = readLevel(textureD3D11(record).texture.get(), 1);
    std::vector<uint8_t> expected = repeat(grey, 4);
    // The shift drops the fraction: 260 >> 3 = 32, 320 >> 3 = 40, 380 >> 3 = 47 and 1730 >> 3 =
    // 216. The other three pixels of the level stay at 100.
    const uint8_t corner[4] = {(6 * 10 + 200) >> 3, (6 * 20 + 200) >> 3, (6 * 30 + 200) >> 3, (6 * 255 + 200) >> 3};
    std::copy(corner, corner + 4, expected.begin());
    EXPECT_EQ(below, expected);
    devTextureRelease(*dev, 20);
}

// The order of the allocations fixes the addresses checked below, because successive ones move
// through the eight pages 8 to 15 in turn. Adding, removing or reordering one moves entry and
// second elsewhere.
TEST_F(GlDevice, AtlasUploadLandsInThePageAtTheCellRectangle) {
    devSetState(*dev, 35, 8);
    devAtlasReset(*dev, 1, 1, 1, 1, 1, 1, 1, 1, 1);
    devAtlasAlloc(*dev, 4);  // page 9
    int32_t entry = devAtlasAlloc(*dev, 2);  // page 10 at (0, 0), 8 x 8
    devAtlasAlloc(*dev, 4);  // lanes 3 to 7 on pages 11 to 15
    devAtlasAlloc(*dev, 4);
    devAtlasAlloc(*dev, 4);
    devAtlasAlloc(*dev, 4);
    devAtlasAlloc(*dev, 4);
    devAtlasAlloc(*dev, 4);  // page 8, unit (1, 0)
    int32_t second = devAtlasAlloc(*dev, 2);  // page 9, after its first unit: pixels (16, 0)
    // The alpha of 9 must not reach the page, where the upload stores 255.
    const uint8_t blue[4] = {0, 0, 200, 9};
    devAtlasUpload(*dev, entry, repeat(blue, 64).data());
    const uint8_t rgb[3] = {5, 6, 7};
    // 64 pixels of three bytes each; devAtlasUploadRecord supplies the alpha of 255.
    std::vector<uint8_t> record;
    for (int i = 0; i < 64; ++i) record.insert(record.end(), rgb, rgb + 3);
    devAtlasUploadRecord(*dev, second, record.data());

    std::vector<uint8_t> ten = readLevel(textureD3D11(*devTextureGet(*dev->currentAtlasStore, 10)).texture.get(), 0);
    ASSERT_EQ(ten.size(), 128u * 128 * 4);
    // Returns the four bytes of one pixel on a page 128 pixels wide: (23, 7) starts at byte (7 x
    // 128 + 23) x 4 = 3676.
    auto at = [](const std::vector<uint8_t>& page, int x, int y) {
        return std::vector<uint8_t>(page.begin() + (y * 128 + x) * 4, page.begin() + (y * 128 + x) * 4 + 4);
    };
    EXPECT_EQ(at(ten, 0, 0), (std::vector<uint8_t>{0, 0, 200, 255}));
    EXPECT_EQ(at(ten, 7, 7), (std::vector<uint8_t>{0, 0, 200, 255}));
    // The pixels just past the right and lower edges must still be zero, which shows that the
    // upload stays within its 8 x 8 cell.
    EXPECT_EQ(at(ten, 8, 7), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(at(ten, 7, 8), (std::vector<uint8_t>{0, 0, 0, 0}));
    std::vector<uint8_t> nine = readLevel(textureD3D11(*devTextureGet(*dev->currentAtlasStore, 9)).texture.get(), 0);
    EXPECT_EQ(at(nine, 16, 0), (std::vector<uint8_t>{5, 6, 7, 255}));
    // The last pixel of the second cell: 16 + 7 = 23 across and 7 down.
    EXPECT_EQ(at(nine, 23, 7), (std::vector<uint8_t>{5, 6, 7, 255}));
    EXPECT_EQ(at(nine, 15, 0), (std::vector<uint8_t>{0, 0, 0, 0}));
    devAtlasFree(*dev);
}
