// Textures and atlas pages on llvmpipe, read back through the GPU.

#include <vector>

#include "device/d3d11/state_switcher.h"
#include "device/d3d11/texture_store.h"
#include "device_test_support.h"

namespace {

std::vector<uint8_t> repeat(const uint8_t rgba[4], size_t count) {
    std::vector<uint8_t> pixels;
    for (size_t i = 0; i < count; ++i) pixels.insert(pixels.end(), rgba, rgba + 4);
    return pixels;
}

}  // namespace

TEST_F(GlDevice, ResampledTextureReadsBackEachSourcePixelTwice) {
    const uint8_t source[16] = {10, 0, 0, 255, 20, 0, 0, 255, 30, 0, 0, 255, 40, 0, 0, 255};
    int32_t slot = devStoreCreateFree(*dev->currentStore, 4, 4, source, 2, 2, 0);
    ASSERT_GE(slot, 0);
    std::vector<uint8_t> level = readLevel(devTextureGet(*dev->currentStore, slot)->texture.get(), 0);
    ASSERT_EQ(level.size(), 64u);
    const uint8_t reds[16] = {10, 10, 20, 20, 10, 10, 20, 20, 30, 30, 40, 40, 30, 30, 40, 40};
    for (int32_t i = 0; i < 16; ++i) EXPECT_EQ(level[size_t(i) * 4], reds[i]) << i;
    devStoreRelease(*dev->currentStore, slot);
}

TEST_F(GlDevice, RegionOnAMipmappedTextureRebuildsEveryLevel) {
    const uint8_t grey[4] = {100, 100, 100, 100};
    std::vector<uint8_t> pixels = repeat(grey, 16);
    devStoreSet(*dev->currentStore, 20, 4, 4, pixels.data(), 4, 4, TEXTURE_FLAG_MIPMAP);
    DeviceTexture& record = *devTextureGet(*dev->currentStore, 20);
    ASSERT_EQ(record.mipLevels, 2);
    EXPECT_EQ(readLevel(record.texture.get(), 1), repeat(grey, 4));

    const uint8_t rgb[3] = {10, 20, 30};
    devStoreUpdateRegion(*dev->currentStore, 20, 0, 0, 1, 1, rgb);
    const uint8_t written[4] = {10, 20, 30, 255};
    EXPECT_TRUE(std::equal(written, written + 4, record.pixels.get()));
    std::vector<uint8_t> top = readLevel(record.texture.get(), 0);
    ASSERT_EQ(top.size(), 64u);
    EXPECT_TRUE(std::equal(written, written + 4, top.begin()));
    EXPECT_TRUE(std::equal(grey, grey + 4, top.begin() + 4));
    // The corner of the 2 x 2 level: (6 x corner + right + below) >> 3 per channel.
    std::vector<uint8_t> below = readLevel(record.texture.get(), 1);
    std::vector<uint8_t> expected = repeat(grey, 4);
    const uint8_t corner[4] = {(6 * 10 + 200) >> 3, (6 * 20 + 200) >> 3, (6 * 30 + 200) >> 3, (6 * 255 + 200) >> 3};
    std::copy(corner, corner + 4, expected.begin());
    EXPECT_EQ(below, expected);
    devStoreRelease(*dev->currentStore, 20);
}
