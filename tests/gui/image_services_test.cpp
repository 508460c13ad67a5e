/*
 * Checks image helpers shared by the gui, the scene and the device: normal maps built from
 * heights, byte-map doubling, texel sampling, texture refresh and the environment image loaders.
 * The ImageServices cases need a scene, so their SetUp makes one on the recording device and puts
 * it in the global currentScene; pixels go in through setSlot and uploaded ones are read back with
 * texels. The environment cases share another global, environmentImageRecord, which describes the
 * latest load.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "device/textures/texture_store.h"
#include "device_test_support.h"
#include "gui/gui_install.h"
#include "gui/images/environment_image.h"
#include "gui/images/image_file.h"
#include "gui/images/normal_map.h"
#include "gui/images/png_codec.h"
#include "j2k_fixtures.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"
#include "scene/scene_image_hooks.h"
#include "scene/textures/slot_uploads.h"

namespace {

using MapPtr = std::unique_ptr<uint8_t, decltype(&std::free)>;

// The builder returns a malloc block that the caller must free; wrapping it at once releases it
// even when an ASSERT leaves the test early.
MapPtr normalMap(const std::vector<uint8_t>& heights, int32_t w, int32_t h)
{
    return MapPtr(imgNormalMapFromHeights(heights.data(), w, h), &std::free);
}

TEST(NormalMaps, FlatMapAndLowHeights)
{
    // gx = gy = 0: r = 127 / 0.8, so (128, 128, 255 or 254 through the approximate root, 100 - 32).
    const MapPtr flat = normalMap(std::vector<uint8_t>(8 * 6, 100), 8, 6);
    ASSERT_NE(flat, nullptr);
    for (int i = 0; i < 8 * 6; ++i) {
        const uint8_t* p = flat.get() + i * 4;
        EXPECT_EQ(p[0], 128);
        EXPECT_EQ(p[1], 128);
        EXPECT_GE(p[2], 254);
        EXPECT_EQ(p[3], 68);
    }
    // The values run from 0 to 31, under the 32 taken off for the alpha byte, so the result must
    // clamp to 0: 31 - 32 kept as a byte would read 255.
    std::vector<uint8_t> low(5 * 5);
    for (size_t i = 0; i < low.size(); ++i) low[i] = uint8_t((i * 7) % 32);
    const MapPtr dark = normalMap(low, 5, 5);
    for (int i = 0; i < 25; ++i) EXPECT_EQ(dark.get()[i * 4 + 3], 0);
    EXPECT_EQ(imgNormalMapFromHeights(low.data(), 0, 5), nullptr);
    EXPECT_EQ(imgNormalMapFromHeights(low.data(), 5, 0), nullptr);
}

// Between breakpoints one sample apart the slope is the level change times f: from (2, 0) to (3,
// 30) it is 30 * f, stored for sample 2. The breakpoint at position n carries the level of sample
// 0, which closes the line into a ring.
TEST(NormalMaps, LineSlopes)
{
    struct Case {
        std::vector<uint8_t> line;
        std::vector<HeightBreakpoint> breakpoints;
        std::vector<float> slopes;
    };
    const float f = 0.09803922f;
    const Case cases[] = {
        // A flat first run gives zeros; the wrap from 6 back to 5 falls on the last sample.
        {{5, 5, 5, 6}, {{0, 5}, {3, 6}, {4, 5}}, {0, 0, 0, -f}},
        // A run longer than one sample before a step of more than 1 ends at the sample before it.
        {{100, 100, 200, 100}, {{0, 100}, {1, 100}, {2, 200}, {3, 100}, {4, 100}}, {0, 100 * f, -100 * f, 0}},
        {{9}, {{0, 9}, {1, 9}}, {0}},
        // Steps of more than 1 after longer runs add (j - 1, a), the close (n - 1, a) before the wrap.
        {{0, 0, 0, 30, 30, 30}, {{0, 0}, {2, 0}, {3, 30}, {5, 30}, {6, 0}}, {0, 0, 30 * f, 0, 0, -30 * f}},
    };
    for (const Case& c : cases) {
        const int32_t n = int32_t(c.line.size());
        std::vector<HeightBreakpoint> bp(size_t(2 * n + 2), HeightBreakpoint{-1, -1});
        std::vector<float> slopes(size_t(n) + 1, 1234.0f);
        heightRunSlopes(bp.data(), c.line.data(), n, slopes.data());
        for (size_t k = 0; k < c.breakpoints.size(); ++k) {
            EXPECT_EQ(bp[k].position, c.breakpoints[k].position) << n << " " << k;
            EXPECT_EQ(bp[k].level, c.breakpoints[k].level) << n << " " << k;
        }
        EXPECT_EQ(bp[c.breakpoints.size()].position, -1);
        for (int32_t k = 0; k < n; ++k) EXPECT_NEAR(slopes[size_t(k)], c.slopes[size_t(k)], 1e-6f) << n << " " << k;
        EXPECT_EQ(slopes[size_t(n)], 1234.0f) << "never more than n slopes";
    }
}

// The slope lists wrap, so at index 3 the sum is s[3] + s[0] = 0 and (3, 2) comes out flat
// although it touches the spike. Red follows gx and green goes against gy. The tolerance of 1
// leaves room for the approximate root; alpha is exact.
TEST(NormalMaps, SingleSpikeWorkedOutByHand)
{
    // 4 x 4 of 100 with 200 at (2, 2). Row 2 and column 2 have the slopes 0, 9.80, -9.80, 0, so
    // g = s[i] + s[i + 1] is 9.80 at 0, -9.80 at 2 along them and 0 elsewhere.
    std::vector<uint8_t> heights(16, 100);
    heights[2 * 4 + 2] = 200;
    const MapPtr map = normalMap(heights, 4, 4);
    struct Expect {
        int x, y;
        int r, g, b, a;
    };
    // (0, 2): gx 9.80, r = 127 / sqrt(96.12 + 0.64) = 12.91: 128 + 126.6, 128, 128 + 10.3.
    // (2, 2): gx = gy = -9.80, r = 127 / sqrt(192.87) = 9.145: 128 - 89.7, 128 + 89.7, 128 + 7.3.
    // (2, 0): gy 9.80: 128, 128 - 126.6, 138.
    const Expect expects[] = {{0, 2, 254, 128, 138, 68}, {2, 2, 38, 217, 135, 168}, {2, 0, 128, 1, 138, 68},
                              {1, 1, 128, 128, 255, 68}, {3, 2, 128, 128, 255, 68}};
    for (const Expect& e : expects) {
        const uint8_t* p = map.get() + (e.y * 4 + e.x) * 4;
        EXPECT_NEAR(p[0], e.r, 1) << e.x << "," << e.y;
        EXPECT_NEAR(p[1], e.g, 1) << e.x << "," << e.y;
        EXPECT_NEAR(p[2], e.b, 1) << e.x << "," << e.y;
        EXPECT_EQ(p[3], e.a) << e.x << "," << e.y;
    }
}

TEST(NormalMaps, UpscaleDoublesEachByte)
{
    const uint8_t map[6] = {1, 2, 3, 4, 5, 6};
    MapPtr big(imgUpscaleByteMap2x(map, 3, 2), &std::free);
    const uint8_t expected[24] = {1, 1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 4, 4, 5, 5, 6, 6};
    EXPECT_EQ(0, std::memcmp(big.get(), expected, 24));
    EXPECT_EQ(imgUpscaleByteMap2x(map, 0, 2), nullptr);
}

TEST(NormalMaps, InstalledAsTheScenesBumpBuilder)
{
    guiInstall();
    EXPECT_EQ(sceneImageHooks.normalMapFromHeights, &imgNormalMapFromHeights);
}

// A scene on the recording device; textures land in its store with their texel copies.
class ImageServices : public RecordedDevice {
protected:
    // The base runs first because it makes dev. sampleImageTexel is given a slot number and no
    // scene, so the test scene has to be the current one.
    void SetUp() override
    {
        RecordedDevice::SetUp();
        scene = sceneConstruct(sceneAllocate());
        scene->device = dev.get();
        saved = currentScene;
        currentScene = scene;
    }
    // The global goes back first, so it is not left pointing at a deleted scene. The base teardown
    // comes last because the scene holds a plain pointer to the device until it is deleted.
    void TearDown() override
    {
        currentScene = saved;
        sceneClear(scene);
        sceneFreeObjects(scene, 1);
        sceneDestroyExtras(scene);
        delete scene;
        RecordedDevice::TearDown();
    }
    // The slot gets its own malloc copy, so the caller's vector may change or go. An earlier
    // pixels pointer is overwritten without being freed, so fill a slot once per test.
    void setSlot(int32_t i, int32_t w, int32_t h, const std::vector<uint8_t>& rgba)
    {
        TextureSlot& t = scene->textureSlots[i];
        t.inUse = 1;
        t.width = w;
        t.height = h;
        t.pixels = static_cast<uint8_t*>(std::malloc(rgba.size()));
        std::memcpy(t.pixels, rgba.data(), rgba.size());
    }
    const uint8_t* texels(int32_t n) const
    {
        const DeviceTexture* t = devTextureGet(*dev->currentStore, n);
        return t != nullptr ? t->pixels.get() : nullptr;
    }
    SceneContext* scene = nullptr;
    SceneContext* saved = nullptr;
};

TEST_F(ImageServices, TexelSamplingRepeats)
{
    // 4 x 2: column c of row r holds (10 c, 100 + r, 255, 51).
    std::vector<uint8_t> px;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) px.insert(px.end(), {uint8_t(10 * c), uint8_t(100 + r), 255, 51});
    setSlot(7, 4, 2, px);
    struct Case {
        float u, v;
        int column, row;
    };
    // The index is floor(u * width) wrapped into the image: u = -0.25 gives -1, so column 3, and
    // 3.3 gives 13, so column 1; v = -0.4 gives floor(-0.8) = -1, so row 1. A value too large for
    // an integer, or not a number, ends at index 0.
    const Case cases[] = {{-0.25f, 0.0f, 3, 0}, {1.0f, 0.0f, 0, 0}, {0.5f, 0.5f, 2, 1}, {0.99f, -0.4f, 3, 1},
                          {-1.0f, 1.75f, 0, 1}, {3.3f, 2.0f, 1, 0}, {1e30f, 0.0f, 0, 0}, {NAN, NAN, 0, 0}};
    for (const Case& c : cases) {
        float out[4];
        EXPECT_EQ(sampleImageTexel(out, 7, c.u, c.v), out);
        EXPECT_FLOAT_EQ(out[0], 10 * c.column * 0.003921569f) << c.u << " " << c.v;
        EXPECT_FLOAT_EQ(out[1], (100 + c.row) * 0.003921569f) << c.u << " " << c.v;
        EXPECT_FLOAT_EQ(out[2], 255 * 0.003921569f);
        EXPECT_FLOAT_EQ(out[3], 51 * 0.003921569f);
    }
    // Slots not in use, outside the table or of zero size read (0, 0, 0, 0).
    setSlot(8, 4, 2, px);
    scene->textureSlots[8].width = 0;
    for (int32_t slot : {6, 8, -1, 448}) {
        float out[4] = {9, 9, 9, 9};
        sampleImageTexel(out, slot, 0.5f, 0.5f);
        EXPECT_EQ(out[0] + out[1] + out[2] + out[3], 0.0f) << slot;
    }
}

TEST_F(ImageServices, RefreshWithoutRemapAliasesTheCompanion)
{
    std::vector<uint8_t> px(3 * 3 * 4);
    for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t(i * 5);
    setSlot(4, 3, 3, px);
    scene->textureSlots[4].remapMode = 0;
    imgRefreshTexture(scene, 4);
    ASSERT_NE(texels(4), nullptr);
    EXPECT_EQ(0, std::memcmp(texels(4), px.data(), px.size()));
    // The pointers themselves must match: without a remap the companion number shares one texel
    // block with the slot instead of holding a second copy.
    EXPECT_EQ(texels(4 + SLOT_COMPANION), texels(4));
}

TEST(EnvironmentImage, MemoryLoadsByExtension)
{
    // 6 x 4 RGB through the PNG writer and the JPEG 2000 block writer.
    Bytes rgba = smoothPixels(6, 4, 4);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    ImageRecord image = viewOf(rgba, 6, 4);
    Bytes png(pngRgbaStreamBound(6, 4));
    int32_t pngSize = 0;
    imgEncodePngRgbaMemory(image, 0, png.data(), png.size(), &pngSize);
    const Bytes jp2 = encodeJp2(image, 100);

    struct Case {
        const char* name;
        const Bytes* data;
        bool decodes;
    };
    // The extension alone decides: valid PNG bytes under .tga or with no extension are refused,
    // and .Jp2 shows that letter case is ignored.
    const Case cases[] = {{"sky.png", &png, true}, {"dir/sky.Jp2", &jp2, true}, {"sky.j2k", &jp2, true},
                          {"sky.tga", &png, false}, {"sky", &png, false}};
    for (const Case& c : cases) {
        // Non-null markers show that a refused load sets both outputs to null. The refused cases
        // follow successful ones, so the 0 x 0 record proves that the old size is cleared.
        uint8_t* decoded = reinterpret_cast<uint8_t*>(1);
        uint8_t* cubed = reinterpret_cast<uint8_t*>(1);
        const size_t length = c.data == &png ? size_t(pngSize) : c.data->size();
        EXPECT_EQ(envImageLoadMemory(c.name, &decoded, &cubed, c.data->data(), length), c.decodes) << c.name;
        if (!c.decodes) {
            EXPECT_EQ(decoded, nullptr);
            EXPECT_EQ(cubed, nullptr);
            EXPECT_EQ(environmentImageRecord.width, 0);
            EXPECT_EQ(environmentImageRecord.height, 0);
            continue;
        }
        ASSERT_NE(decoded, nullptr);
        ASSERT_NE(cubed, nullptr);
        // The record points at the returned buffer and holds no copy, so its pixels end with the
        // free below.
        EXPECT_EQ(environmentImageRecord.pixels, decoded);
        EXPECT_EQ(environmentImageRecord.width, 6);
        EXPECT_EQ(environmentImageRecord.height, 4);
        if (c.data == &png) {
            EXPECT_EQ(0, std::memcmp(decoded, rgba.data(), rgba.size()));
        }
        // Colour is cubed and scaled back to a byte: 128 gives 2097152 >> 16 = 32 and 255 gives
        // 253. The expectation starts from decoded, so it also holds for the lossy JPEG 2000 data.
        for (size_t i = 0; i < 6 * 4 * 4; ++i) {
            const uint32_t v = decoded[i];
            EXPECT_EQ(cubed[i], i % 4 == 3 ? 255 : (v * v * v) >> 16) << c.name << " " << i;
        }
        std::free(decoded);
        std::free(cubed);
    }
}

TEST(EnvironmentImage, FileLoadsByBaseName)
{
    Bytes rgba = smoothPixels(5, 3, 4);
    // Alpha is kept here: the first pixel's alpha is 92, so the byte comparison shows that it
    // survives the file, while cubed[3] still has to be 255.
    ImageRecord image = viewOf(rgba, 5, 3, false, true);
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "env_image_test";
    std::filesystem::create_directories(dir);
    imgSavePng((dir / "sky.png").c_str(), image, 0);
    uint8_t *decoded = nullptr, *cubed = nullptr;
    // The name's own extension is dropped: sky.bmp finds sky.png.
    ASSERT_TRUE(envImageLoadFile((dir / "sky.bmp").c_str(), &decoded, &cubed));
    EXPECT_EQ(0, std::memcmp(decoded, rgba.data(), rgba.size()));
    EXPECT_EQ(environmentImageRecord.hasAlpha, 1);
    EXPECT_EQ(cubed[3], 255);
    std::free(decoded);
    std::free(cubed);
    // decoded still holds a freed address here, so the failed load must reset it to null, or a
    // caller could free it twice.
    EXPECT_FALSE(envImageLoadFile((dir / "none.png").c_str(), &decoded, &cubed));
    EXPECT_EQ(decoded, nullptr);
    std::filesystem::remove_all(dir);
}

}  // namespace
