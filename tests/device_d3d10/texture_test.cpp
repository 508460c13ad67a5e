// Device textures on Direct3D 10.1: what is made from the pixels, on the recording double and on
// llvmpipe, where every level is read back through the GPU.

#include <cstdlib>
#include <cstring>
#include <vector>

#include "d3d10_test_support.h"
#include "device/textures/texture_pixels.h"
#include "device/textures/texture_store.h"

namespace {

using Texture10 = Recorded10;

// Makes textures from byte patterns and checks the device calls, the contents of each level, the
// record's own pixel copy and the refused inputs. A DeviceTexture is attached to the device before
// it is given pixels, and a record that was made is released at the end of its test. On the
// recording double the calls are counted in the log and the levels are read straight from the
// texture object; on llvmpipe they come back through a staging copy. Neighbouring bytes of the
// pattern differ by 7, modulo 256, so swapped channels show up.
std::vector<uint8_t> pattern(int32_t w, int32_t h) {
    std::vector<uint8_t> p(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < p.size(); ++i) p[i] = uint8_t(i * 7 + 3);
    return p;
}

// The record's texture as the stand-in holds it (one image per level).
const std::vector<std::vector<uint8_t>>& levelsOf(const DeviceTexture& record) {
    return record.backend->texture->texture()->levels;
}

// Halving stops before the shorter side reaches 1: a side of 128 gives seven levels, the last one
// 4x2, and a side of 4 gives two, 4x4 and 2x2. A side of 3 would halve to 1 at once, so it keeps a
// single level even with the mipmap flag.
TEST_F(Texture10, MipCountAndUsageFollowTheShorterSide) {
    struct Case {
        int32_t w, h;
        uint8_t flags;
        int32_t levels;
        const char* made;
    };
    const Case cases[] = {
        {256, 128, TEXTURE_FLAG_MIPMAP, 7, "CreateTexture2D(256x128, mips 7, format 28, usage 0, bind 0x8, cpu 0x0)"},
        {3, 3, TEXTURE_FLAG_MIPMAP, 1, "CreateTexture2D(3x3, mips 1, format 28, usage 0, bind 0x8, cpu 0x0)"},
        {4, 4, TEXTURE_FLAG_MIPMAP, 2, "CreateTexture2D(4x4, mips 2, format 28, usage 0, bind 0x8, cpu 0x0)"},
        {64, 32, 0, 1, "CreateTexture2D(64x32, mips 1, format 28, usage 2, bind 0x8, cpu 0x10000)"},
    };
    for (const Case& c : cases) {
        // The counts below must cover the calls of one texture alone, so the log is emptied for
        // each case.
        log.clear();
        DeviceTexture record;
        devTexRecordAttach(record, *dev);
        const std::vector<uint8_t> pixels = pattern(c.w, c.h);
        devTexFromPixels(record, c.w, c.h, pixels.data(), c.w, c.h, c.flags);
        ASSERT_TRUE(devTextureMade(record)) << c.w;
        EXPECT_EQ(record.mipLevels, c.levels) << c.w;
        EXPECT_EQ(count(c.made), 1) << c.w;
        EXPECT_EQ(count("CreateShaderResourceView"), 1) << c.w;
        EXPECT_NE(devTextureView(&record), nullptr);
        // A mipmapped texture comes with its levels, a dynamic one through a discarding map.
        EXPECT_EQ(count("Map(0, 4)"), c.flags ? 0 : 1) << c.w;
        // Source and target sizes agree here, so nothing is stretched, and both level 0 and the
        // record's copy must equal the input byte for byte.
        EXPECT_EQ(std::memcmp(levelsOf(record)[0].data(), pixels.data(), pixels.size()), 0) << c.w;
        EXPECT_EQ(std::memcmp(record.pixels.get(), pixels.data(), pixels.size()), 0) << c.w;
        devTexRecordRelease(record);
    }
}

TEST_F(Texture10, EveryLevelIsTheHalfSizeFilterOfTheOneAbove) {
    DeviceTexture record;
    devTexRecordAttach(record, *dev);
    const std::vector<uint8_t> pixels = pattern(16, 8);
    devTexFromPixels(record, 16, 8, pixels.data(), 16, 8, TEXTURE_FLAG_MIPMAP);
    ASSERT_EQ(record.mipLevels, 3);
    std::vector<uint8_t> above = pixels;
    int32_t w = 16, h = 8;
    for (int32_t level = 1; level < 3; ++level) {
        // The filter takes the size of the level it reads, so w and h are halved after the call.
        // The chain goes on from the expected bytes, not the recorded ones, so an error in one
        // level cannot carry over into what the next is compared with.
        const std::vector<uint8_t> expected = devTexHalfMip(above.data(), w, h, 4);
        EXPECT_EQ(levelsOf(record)[size_t(level)], expected) << level;
        above = expected;
        w /= 2;
        h /= 2;
    }
    devTexRecordRelease(record);
}

TEST_F(Texture10, StretchingTakesTheNearestPixel) {
    DeviceTexture record;
    devTexRecordAttach(record, *dev);
    const uint8_t source[8] = {10, 11, 12, 13, 20, 21, 22, 23};
    // Two source pixels fill four: target x of 0 to 3 reads source x * 2 / 4, which is 0, 0, 1, 1,
    // with no blending between them.
    devTexFromPixels(record, 4, 1, source, 2, 1, 0);
    const uint8_t expected[16] = {10, 11, 12, 13, 10, 11, 12, 13, 20, 21, 22, 23, 20, 21, 22, 23};
    EXPECT_EQ(std::memcmp(record.pixels.get(), expected, 16), 0);
    EXPECT_EQ(std::memcmp(levelsOf(record)[0].data(), expected, 16), 0);
    devTexRecordRelease(record);
}

TEST_F(Texture10, RegionUpdateUploadsTheWholeCopyWithOpaqueAlpha) {
    for (uint8_t flags : {uint8_t(0), TEXTURE_FLAG_MIPMAP}) {
        DeviceTexture record;
        devTexRecordAttach(record, *dev);
        const std::vector<uint8_t> pixels = pattern(8, 4);
        devTexFromPixels(record, 8, 4, pixels.data(), 8, 4, flags);
        const uint8_t rgb[2 * 2 * 3] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        // Drops the calls of the first making, so that the counts below belong to the update.
        log.clear();
        devTexUpdateRegion(record, 3, 1, 2, 2, rgb);
        std::vector<uint8_t> expected = pixels;
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 2; ++x) {
                // The region's corner (3, 1) lies at byte (1 * 8 + 3) * 4 = 44 and takes 1, 2, 3;
                // its last pixel (4, 2), at byte 80, takes 10, 11, 12.
                uint8_t* p = &expected[(size_t(1 + y) * 8 + size_t(3 + x)) * 4];
                p[0] = rgb[(y * 2 + x) * 3];
                p[1] = rgb[(y * 2 + x) * 3 + 1];
                p[2] = rgb[(y * 2 + x) * 3 + 2];
                p[3] = 255;
            }
        EXPECT_EQ(std::memcmp(levelsOf(record)[0].data(), expected.data(), expected.size()), 0) << int(flags);
        // A mipmapped record is made again; a dynamic one is rewritten through its map.
        EXPECT_EQ(count("CreateTexture2D"), flags ? 1 : 0) << int(flags);
        EXPECT_EQ(count("Map(0, 4)"), flags ? 0 : 1) << int(flags);
        devTexRecordRelease(record);
    }
}

TEST_F(Texture10, NothingIsMadeFromMissingPixelsOrSizes) {
    DeviceTexture record;
    devTexRecordAttach(record, *dev);
    const std::vector<uint8_t> pixels = pattern(2, 2);
    // Each call lacks one thing: the target width, the source pixels, then the source width.
    devTexFromPixels(record, 0, 2, pixels.data(), 2, 2, 0);
    devTexFromPixels(record, 2, 2, nullptr, 2, 2, 0);
    devTexFromPixels(record, 2, 2, pixels.data(), 0, 2, 0);
    EXPECT_FALSE(devTextureMade(record));
    EXPECT_EQ(count("CreateTexture2D"), 0);
    const uint8_t rgb[3] = {1, 2, 3};
    devTexUpdateRegion(record, 0, 0, 1, 1, rgb);  // no pixel copy: nothing
    EXPECT_EQ(count("Map"), 0);
}

using GlTexture10 = Gl10;

// Each level as llvmpipe holds it equals the half-size filter's.
TEST_F(GlTexture10, LevelsReadBackFromTheGpu) {
    DeviceTexture record;
    devTexRecordAttach(record, *dev);
    const std::vector<uint8_t> pixels = pattern(32, 16);
    devTexFromPixels(record, 32, 16, pixels.data(), 32, 16, TEXTURE_FLAG_MIPMAP);
    ASSERT_TRUE(devTextureMade(record));
    D3D10Device1* device = dev->backend->device.get();
    D3D10_TEXTURE2D_DESC desc{};
    record.backend->texture->GetDesc(&desc);
    // The GPU texture is not mapped directly. A staging twin keeps its size, format and level
    // count, as CopyResource requires, and a staging resource may have no bind flags.
    desc.Usage = D3D10_USAGE_STAGING;
    desc.BindFlags = 0;
    desc.CPUAccessFlags = D3D10_CPU_ACCESS_READ;
    D3D11Ref<D3D10Texture2D> staging;
    ASSERT_EQ(device->CreateTexture2D(&desc, nullptr, staging.put()), S_OK);
    device->CopyResource(staging.get(), record.backend->texture.get());
    std::vector<uint8_t> expected = pixels;
    int32_t w = 32, h = 16;
    for (uint32_t level = 0; level < desc.MipLevels; ++level) {
        D3D10_MAPPED_TEXTURE2D mapped{};
        ASSERT_EQ(staging->Map(level, D3D10_MAP_READ, 0, &mapped), S_OK);
        // Rows are compared one at a time because the driver's RowPitch may be larger than the w *
        // 4 bytes of pixels.
        for (int32_t y = 0; y < h; ++y)
            EXPECT_EQ(std::memcmp(static_cast<const uint8_t*>(mapped.pData) + size_t(y) * mapped.RowPitch,
                                  &expected[size_t(y) * size_t(w) * 4], size_t(w) * 4),
                      0)
                << level << " " << y;
        staging->Unmap(level);
        expected = devTexHalfMip(expected.data(), w, h, 4);
        w /= 2;
        h /= 2;
    }
    devTexRecordRelease(record);
}

}  // namespace
