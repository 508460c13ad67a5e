// The player's own image work that needs no device: the noise table and pixels, the resize of the
// reflection capture, the toolbar's colour-key mask, the light glyph colours and the darkened
// environment copy.

#include "player/image_record.h"
#include "player/noise_table.h"
#include "player/startup/builtin_textures.h"
#include "player/startup/loading_screen.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Pixel = std::array<uint8_t, 4>;

Pixel pixelAt(const uint8_t* pixels, int32_t side, int32_t row, int32_t column) {
    const uint8_t* p = pixels + (size_t(row) * side + column) * 4;
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace

TEST(NoiseTable, BeginsWithTheProgramsValuesAndHoldsEveryValueEvenly) {
    const uint8_t leading[16] = {243, 117, 251, 115, 93, 94, 18, 254, 147, 117, 224, 158, 213, 142, 56, 237};
    EXPECT_EQ(std::memcmp(noiseTable, leading, 16), 0);
    int counts[256] = {};
    for (uint8_t v : noiseTable) ++counts[v];
    for (int v = 0; v < 256; ++v) {
        EXPECT_GE(counts[v], 214) << v;
        EXPECT_LE(counts[v], 310) << v;
    }
}

// R is the table row by row; G is R moved 19 rows down and 41 columns right, wrapping; B and A stay 0;
// the pristine copy matches.
TEST(NoiseTexture, SecondChannelIsTheFirstShiftedWithWrap) {
    noiseTextureBuild();
    EXPECT_EQ(pixelAt(noisePixels, 256, 0, 0)[0], 243);
    EXPECT_EQ(pixelAt(noisePixels, 256, 0, 15)[0], 237);
    const struct {
        int32_t row, column;  // of the G pixel
        int32_t fromRow, fromColumn;
    } cases[] = {{19, 41, 0, 0}, {19, 56, 0, 15}, {0, 0, 237, 215}, {255, 40, 236, 255}, {18, 255, 255, 214}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << ", " << c.column);
        EXPECT_EQ(pixelAt(noisePixels, 256, c.row, c.column)[1], noiseTable[c.fromRow * 256 + c.fromColumn]);
    }
    for (int32_t i = 0; i < 256 * 256; ++i) {
        ASSERT_EQ(noisePixels[size_t(i) * 4 + 2], 0);
        ASSERT_EQ(noisePixels[size_t(i) * 4 + 3], 0);
    }
    EXPECT_EQ(std::memcmp(noisePixels, noisePixelsPristine, NOISE_BYTES), 0);
}

TEST(ImageResample, NearestPixelsAndUnchangedSize) {
    ImageRecord image;
    image.width = image.height = 4;
    image.pixels = static_cast<uint8_t*>(std::malloc(64));
    for (int32_t i = 0; i < 16; ++i) std::memset(image.pixels + i * 4, i, 4);  // pixel (r, c) = 4r + c
    uint8_t* before = image.pixels;
    imageResample(image, 4, 4);
    EXPECT_EQ(image.pixels, before);

    imageResample(image, 2, 2);
    ASSERT_EQ(image.width, 2);
    ASSERT_EQ(image.height, 2);
    const uint8_t expected[4] = {0, 2, 8, 10};  // (0, 0), (0, 2), (2, 0), (2, 2)
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(image.pixels[i * 4], expected[i]) << i;

    imageResample(image, 3, 1);  // enlarging one way, shrinking the other
    const uint8_t widened[3] = {0, 0, 2};
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(image.pixels[i * 4], widened[i]) << i;
    std::free(image.pixels);
}

TEST(ToolbarImageMask, KeyGreyBecomesTransparentEveryOtherPixelOpaque) {
    const struct {
        Pixel in, image, grey;
    } cases[] = {
        {{192, 192, 192, 255}, {192, 192, 192, 0}, {128, 128, 128, 0}},
        {{192, 192, 192, 77}, {192, 192, 192, 0}, {128, 128, 128, 0}},
        {{192, 192, 193, 255}, {192, 192, 193, 255}, {128, 128, 128, 255}},
        {{191, 191, 191, 255}, {191, 191, 191, 255}, {128, 128, 128, 255}},
        {{10, 20, 30, 0}, {10, 20, 30, 255}, {128, 128, 128, 255}},
        {{10, 20, 30, 90}, {10, 20, 30, 255}, {128, 128, 128, 255}},
    };
    std::vector<uint8_t> pixels;
    for (const auto& c : cases) pixels.insert(pixels.end(), c.in.begin(), c.in.end());
    uint8_t* grey = toolbarImageMask(pixels.data(), 3, 2);
    ASSERT_NE(grey, nullptr);
    for (int32_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pixelAt(pixels.data(), 3, 0, i), cases[i].image);
        EXPECT_EQ(pixelAt(grey, 3, 0, i), cases[i].grey);
    }
    std::free(grey);
}

// An empty image gives an empty buffer to free and touches nothing; sizes whose byte count would not
// fit are refused with the pixels untouched.
TEST(ToolbarImageMask, EmptyAndOversizedImages) {
    uint8_t pixel[4] = {192, 192, 192, 255};
    for (auto size : {std::array<int32_t, 2>{0, 5}, {5, 0}, {0, 0}}) {
        uint8_t* grey = toolbarImageMask(pixel, size[0], size[1]);
        EXPECT_NE(grey, nullptr);
        std::free(grey);
        EXPECT_EQ(pixel[3], 255);
    }
    for (auto size : {std::array<int32_t, 2>{1 << 15, 1 << 14}, {1 << 29, 1}, {-1, 4}, {65536, 65536}}) {
        EXPECT_EQ(toolbarImageMask(pixel, size[0], size[1]), nullptr) << size[0] << " x " << size[1];
        EXPECT_EQ(pixel[3], 255);
    }
}

TEST(GlyphStripLighten, BlackBecomesWhiteAndWhiteLightGrey) {
    uint8_t pixels[8] = {0, 0, 0, 200, 255, 255, 255, 17};
    glyphStripLighten(pixels, 2);
    const uint8_t expected[8] = {255, 255, 255, 200, 192, 192, 192, 17};
    EXPECT_EQ(std::memcmp(pixels, expected, 8), 0);
}

TEST(ImageDarken, CubesEachChannelAndMakesItOpaque) {
    uint8_t pixels[8] = {255, 128, 64, 9, 0, 1, 40, 255};
    imageDarken(pixels, 2);
    const uint8_t expected[8] = {253, 32, 4, 255, 0, 0, 0, 255};
    EXPECT_EQ(std::memcmp(pixels, expected, 8), 0);
}
