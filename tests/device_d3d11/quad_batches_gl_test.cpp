// The quad batches drawn on the CPU rasteriser (by each back end) with the quad rows compiled from
// their scripts: which row a flush chooses, what each row writes, corner placement, the cull, the
// batch-kind rules and the order of lines and quads, checked by reading the back buffer.

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "device/effects/device_effect_table.h"
#include "device/draw/draw_selection.h"
#include "device/effects/effect_compile.h"
#include "device/buffers/effect_storage.h"
#include "device/draw/glow_passes.h"
#include "device/draw/line_batches.h"
#include "device/draw/quad_batches.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "device/view_matrices.h"
#include "pixel_device.h"
#include "effect_kit_texts.h"

namespace {

constexpr const char* QUAD_VERTEX_NO_ALPHA =
    "o.p0 = mul(float4(i.v0.xyz, 1.0), PROJ);\no.v0 = i.v5;\no.t0 = float4(i.v7, 0.0, 0.0);";

class QuadBatches : public PixelDevice {
protected:
    void SetUp() override {
        PixelDevice::SetUp();
        if (!dev->effectTable.rows[0].name) devConstructEffectTable(*dev);
        devSetState(*dev, 9, 13);
        devSetState(*dev, 6, 0);
        devViewportFull(*dev);
        devClearRgba(*dev, 0, 0, 0, 1);
        devClearDepth(*dev);
        // The rows as the device compiled them from their scripts (compiled again where a test before
        // released them).
        for (int32_t row : {ROW_QUADS, ROW_QUADS_SECOND, ROW_QUADSAT, ROW_QUADSBLEND, ROW_QUADGLOW})
            devEnsureBuiltinEffect(*dev, dev->effectTable.buffers[row]);
        std::vector<uint8_t> grey(16 * 4, 128), white(16 * 4, 255);
        devTextureSet(*dev, GREY, 4, 4, grey.data(), 4, 4, 0);
        devTextureSet(*dev, WHITE, 4, 4, white.data(), 4, 4, 0);
        devBindStage0(*dev, WHITE);
    }
    void TearDown() override {
        devFlushBatches(*dev);
        dev->alphaTestEnabled = 0;
        devSetQuadEffect(*dev, nullptr);
        // The second "QUADS" row back to its script where a test marked it.
        EffectBuffer& second = dev->effectTable.buffers[ROW_QUADS_SECOND];
        if (secondMarked) {
            devBufferFree(second);
            devEnsureBuiltinEffect(*dev, second);
        }
        devBindStage0(*dev, 0);
        devTextureRelease(*dev, GREY);
        devTextureRelease(*dev, WHITE);
        PixelDevice::TearDown();
    }

    // The second "QUADS" row has the first's script; a test that must see which row drew gives it an
    // effect of its own that draws green.
    void markSecondRowGreen() {
        EffectBuffer& b = dev->effectTable.buffers[ROW_QUADS_SECOND];
        devBufferAttach(b, *dev);
        KitTranslator t = kitTranslator(1);
        kitVertexConstant(*t, "PROJ", 1);
        kitTexture(*t, 0, "Tex");
        ASSERT_EQ(kitAttachEffect(b, std::move(t), QUAD_VERTEX_NO_ALPHA, "o.Out = float4(0, 1, 0, 1);"), 0);
        secondMarked = true;
    }

    std::vector<uint8_t> read() {
        uint8_t* pixels = devReadBackBuffer(*dev, &width, &height);
        std::vector<uint8_t> out(pixels, pixels + size_t(width) * height * 4);
        std::free(pixels);
        return out;
    }
    ::testing::AssertionResult pixel(const std::vector<uint8_t>& image, int32_t x, int32_t y, int r, int g, int b,
                                     int a) const {
        const uint8_t* p = &image[(size_t(y) * width + x) * 4];
        const int expected[4] = {r, g, b, a};
        for (int c = 0; c < 4; ++c)
            if (std::abs(p[c] - expected[c]) > 2)
                return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is (" << int(p[0]) << ", "
                                                     << int(p[1]) << ", " << int(p[2]) << ", " << int(p[3]) << ")";
        return ::testing::AssertionSuccess();
    }

    static constexpr int32_t GREY = 40, WHITE = 41;
    int32_t width = 0, height = 0;
    bool secondMarked = false;
};

TEST_F(QuadBatches, ATexturedQuadShowsTextureTimesColourAndTheColourIsTruncated) {
    devBindStage0(*dev, GREY);
    devQuad(*dev, 10, 10, 40, 40, 0, 0, 1, 1, 0.5f, 1, 1, 1);
    const uint32_t stored = *reinterpret_cast<const uint32_t*>(dev->quadCursor + 12);
    EXPECT_EQ(stored, 0xFFFFFF7Fu);  // 0.5 x 255 = 127.5 stores 127
    devFlushBatches(*dev);
    const std::vector<uint8_t> image = read();
    EXPECT_TRUE(pixel(image, 12, 12, 64, 128, 128, 128));
    EXPECT_TRUE(pixel(image, 48, 48, 64, 128, 128, 128));
    EXPECT_TRUE(pixel(image, 52, 30, 0, 0, 0, 255));
    EXPECT_TRUE(pixel(image, 30, 8, 0, 0, 0, 255));
}

TEST_F(QuadBatches, ColourChannelsWrapAndNaNStoresZero) {
    devQuad(*dev, 0, 0, 4, 4, 0, 0, 1, 1, 1.5f, -1.0f / 255, 0, std::numeric_limits<float>::quiet_NaN());
    const uint32_t stored = *reinterpret_cast<const uint32_t*>(dev->quadCursor + 12);
    EXPECT_EQ(stored & 0xFF, 126u);          // trunc(382.5) & 255
    EXPECT_EQ(stored >> 8 & 0xFF, 255u);     // -1 wraps
    EXPECT_EQ(stored >> 24, 0u);             // no integer part: 0
}

TEST_F(QuadBatches, AlphaTestDiscardsBelowTheReferenceThroughQuadsAt) {
    dev->alphaTestEnabled = 1;
    dev->alphaReference = 0.6f;
    devQuad(*dev, 10, 10, 20, 20, 0, 0, 1, 1, 1, 0, 0, 0.4f);
    devQuad(*dev, 40, 10, 20, 20, 0, 0, 1, 1, 1, 0, 0, 0.8f);
    devFlushBatches(*dev);
    const std::vector<uint8_t> image = read();
    EXPECT_TRUE(pixel(image, 20, 20, 0, 0, 0, 255));
    EXPECT_TRUE(pixel(image, 50, 20, 255, 0, 0, 204));
}

TEST_F(QuadBatches, ANegativeStageZeroSlotUsesTheSecondQuadsRow) {
    markSecondRowGreen();
    devBindStage0(*dev, -1);
    devQuad(*dev, 10, 10, 20, 20, 0, 0, 1, 1, 1, 1, 1, 1);
    devFlushBatches(*dev);
    EXPECT_TRUE(pixel(read(), 20, 20, 0, 255, 0, 255));
}

TEST_F(QuadBatches, QuadsBlendWritesAlphaOneWhileTheToggleIsSet) {
    if (devOption(*dev, 105) == 0) devSetState(*dev, 6, 106);
    ASSERT_NE(devOption(*dev, 105), 0);
    devBindStage0(*dev, GREY);
    devQuad(*dev, 10, 10, 20, 20, 0, 0, 1, 1, 1, 1, 1, 1);
    devFlushBatches(*dev);
    devSetState(*dev, 6, 106);
    EXPECT_TRUE(pixel(read(), 20, 20, 128, 128, 128, 255));
}

TEST_F(QuadBatches, GradientsBothWaysAndRotatedCorners) {
    devQuadGradient(*dev, 0, 0, 64, 64, 0, 0, 1, 1, 1, 0, 0, 1, 0, 0, 1, 1, 0);
    devQuadGradient(*dev, 100, 0, 64, 64, 0, 0, 1, 1, 1, 0, 0, 1, 0, 0, 1, 1, 1);
    devQuadRotated(*dev, 240, 50, 20, 10, 0, 0, 0, 1, 1, 1, 1, 0, 1);   // 220..260 x 40..60
    devQuadRotated(*dev, 240, 150, 20, 10, 90, 0, 0, 1, 1, 0, 1, 1, 1);  // 230..250 x 130..170
    devFlushBatches(*dev);
    const std::vector<uint8_t> image = read();
    EXPECT_TRUE(pixel(image, 32, 0, 253, 0, 2, 255));    // top row: colour 1
    EXPECT_TRUE(pixel(image, 32, 63, 2, 0, 253, 255));   // bottom row: colour 2
    EXPECT_TRUE(pixel(image, 100, 32, 253, 0, 2, 255));  // left column: colour 1
    EXPECT_TRUE(pixel(image, 163, 32, 2, 0, 253, 255));
    EXPECT_TRUE(pixel(image, 221, 41, 255, 255, 0, 255));
    EXPECT_TRUE(pixel(image, 258, 58, 255, 255, 0, 255));
    EXPECT_TRUE(pixel(image, 218, 50, 0, 0, 0, 255));
    EXPECT_TRUE(pixel(image, 240, 62, 0, 0, 0, 255));
    EXPECT_TRUE(pixel(image, 231, 131, 0, 255, 255, 255));
    EXPECT_TRUE(pixel(image, 248, 168, 0, 255, 255, 255));
    EXPECT_TRUE(pixel(image, 226, 150, 0, 0, 0, 255));
}

TEST_F(QuadBatches, LinesQueuedAfterAQuadAreDrawnBeforeItAndUnderIt) {
    devEnsureBuiltinEffect(*dev, dev->effectTable.buffers[ROW_DIFFUSEONLY]);
    devQuad(*dev, 0, 0, 100, 100, 0, 0, 1, 1, 0, 0, 1, 1);
    devLine2d(*dev, 0, 50.5f, 320, 50.5f, 1, 0, 0);
    devFlushBatches(*dev);
    const std::vector<uint8_t> image = read();
    EXPECT_TRUE(pixel(image, 50, 50, 0, 0, 255, 255));   // the quad covers the line
    EXPECT_TRUE(pixel(image, 200, 50, 255, 0, 0, 255));  // the line outside it
}

TEST_F(QuadBatches, CullSizeAndBatchKindRules) {
    const float left = float(dev->clipRect[0]);
    devQuad(*dev, left - 10, 0, 10, 10, 0, 0, 1, 1, 1, 1, 1, 1);  // x + w equal to left: queued
    EXPECT_EQ(dev->quadCount, 1);
    devQuad(*dev, left - 10.5f, 0, 10, 10, 0, 0, 1, 1, 1, 1, 1, 1);
    devQuad(*dev, std::nanf(""), 0, 10, 10, 0, 0, 1, 1, 1, 1, 1, 1);
    devQuad(*dev, float(dev->clipRect[2]) + 1, 0, 10, 10, 0, 0, 1, 1, 1, 1, 1, 1);
    EXPECT_EQ(dev->quadCount, 1);
    devFlushBatches(*dev);

    // 1025 quads: the 1025th draws the first 1024.
    const int32_t calls = dev->drawCalls;
    for (int32_t k = 0; k < 1025; ++k) devQuad(*dev, 1, 1, 2, 2, 0, 0, 1, 1, 1, 1, 1, 1);
    EXPECT_EQ(dev->quadCount, 1);
    EXPECT_EQ(dev->drawCalls, calls + 1);
    devFlushBatches(*dev);

    devQuadDepth(*dev, 0.5f, 1, 10, 10, 0.5f, 10, 0, 0, 1, 1, 1, 1, 1, 1);  // trunc(w) 0: dropped
    devQuadDepthRgb(*dev, 0.5f, 1, 10, 10, 0.5f, 10, 0, 0, 1, 1, 1, 1, 1);  // only 0.0 is dropped
    EXPECT_EQ(dev->quadCount, 1);
    EXPECT_EQ(dev->quadUseDepth, 1);
    devQuad(*dev, 10, 10, 10, 10, 0, 0, 1, 1, 1, 1, 1, 1);  // draws the depth batch first
    EXPECT_EQ(dev->quadCount, 1);
    EXPECT_EQ(dev->quadUseDepth, 0);
    devFlushBatches(*dev);

    // Extended quads without a quad effect are dropped at the flush; devQuadNow without secondary
    // surfaces still flushes them.
    const float extra[3] = {0, 0, 0};
    devQuadExtended(*dev, extra, 0, 0.5f, 1, 10, 10, 10, 10, 0, 0, 1, 1, 1, 1, 1, 1);
    EXPECT_EQ(dev->quadCount2, 1);
    const uint8_t secondary = dev->secondaryEnabled;
    dev->secondaryEnabled = 0;
    devQuadNow(*dev, 10, 10, 10, 10, 0, 0, 1, 1, 1, 1, 1);
    dev->secondaryEnabled = secondary;
    EXPECT_EQ(dev->quadCount2, 0);
    EXPECT_EQ(dev->quadCount, 0);
}

TEST_F(QuadBatches, GlowSumsFourSamplesPerRingWeightedDownAndRestoresTheQuadEffect) {
    markSecondRowGreen();
    std::vector<uint8_t> dim(16 * 4, 16);
    devTextureSet(*dev, 42, 4, 4, dim.data(), 4, 4, 0);

    // A quad queued before the pass is drawn with the quad effect of the time (the second row).
    EffectBuffer* custom = &dev->effectTable.buffers[ROW_QUADS_SECOND];
    devSetQuadEffect(*dev, custom);
    devQuad(*dev, 200, 10, 20, 20, 0, 0, 1, 1, 1, 1, 1, 1);
    devBindStage0(*dev, 42);
    devGlowPass(*dev, 0, 0, 40, 40, 0.01f, 1, 1.0f, 1.0f);
    EXPECT_EQ(dev->quadEffect, custom);
    EXPECT_EQ(dev->quadCount, 0);
    devGlowPass(*dev, 50, 0, 40, 40, 0.01f, 4, 1.0f, 1.0f);
    devGlowPass(*dev, 100, 0, 40, 40, 0.01f, -3, 1.0f, 1.0f);
    devSetQuadEffect(*dev, nullptr);
    const std::vector<uint8_t> image = read();
    EXPECT_TRUE(pixel(image, 210, 20, 0, 255, 0, 255));
    EXPECT_TRUE(pixel(image, 20, 20, 64, 64, 64, 255));    // 4c x intensity
    EXPECT_TRUE(pixel(image, 70, 20, 160, 160, 160, 255));  // 10c x intensity
    EXPECT_TRUE(pixel(image, 120, 20, 64, 64, 64, 255));   // n below 1 counts as 1
    devBindStage0(*dev, 0);
    devTextureRelease(*dev, 42);
}

TEST_F(QuadBatches, PointSpriteConstantsMakeThePointCloudsRowTheDrawEffect) {
    EffectBuffer* saved = dev->drawEffect;
    devPointSpriteConstants(*dev, 5, Vec3{2, 3, 4});
    EXPECT_EQ(dev->drawEffect, &dev->effectTable.buffers[ROW_POINT_CLOUDS]);
    dev->drawEffect = saved;
}

}  // namespace
