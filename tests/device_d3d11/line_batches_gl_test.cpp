// The line batches drawn on llvmpipe through the object draw's line mode with a "DIFFUSEONLY" row
// compiled from its script, checked by reading the back buffer at the lines' middles.

#include <cstdlib>
#include <cstring>
#include <vector>

#include "device/effects/device_effect_table.h"
#include "device/buffers/effect_storage.h"
#include "device/draw/line_batches.h"
#include "device/draw/object_draw.h"
#include "device/state_switcher.h"
#include "device/effects/effect_compile.h"
#include "device_test_support.h"
#include "foundation/maths/mat4.h"

namespace {

class LineBatches : public GlDevice {
protected:
    void SetUp() override {
        GlDevice::SetUp();
        if (!dev->effectTable.rows[0].name) devConstructEffectTable(*dev);
        devSetState(*dev, 9, 13);
        devViewportFull(*dev);
        devClearRgba(*dev, 0, 0, 0, 1);
        devClearDepth(*dev);
        // The row as the device compiled it from its script (again where a test before released it).
        devEnsureBuiltinEffect(*dev, dev->effectTable.buffers[ROW_DIFFUSEONLY]);
    }
    void TearDown() override { devFlushLines(*dev); }

    std::vector<uint8_t> read() {
        uint8_t* pixels = devReadBackBuffer(*dev, &width, &height);
        std::vector<uint8_t> out(pixels, pixels + size_t(width) * height * 4);
        std::free(pixels);
        return out;
    }
    // Whether any pixel within 2 rows of (x, y) has the colour.
    bool near(const std::vector<uint8_t>& image, int32_t x, int32_t y, int r, int g, int b) const {
        for (int32_t yy = y - 2; yy <= y + 2; ++yy) {
            const uint8_t* p = &image[(size_t(yy) * width + x) * 4];
            if (std::abs(p[0] - r) <= 2 && std::abs(p[1] - g) <= 2 && std::abs(p[2] - b) <= 2) return true;
        }
        return false;
    }
    bool nearColumn(const std::vector<uint8_t>& image, int32_t x, int32_t y, int r, int g, int b) const {
        for (int32_t xx = x - 2; xx <= x + 2; ++xx) {
            const uint8_t* p = &image[(size_t(y) * width + xx) * 4];
            if (std::abs(p[0] - r) <= 2 && std::abs(p[1] - g) <= 2 && std::abs(p[2] - b) <= 2) return true;
        }
        return false;
    }

    int32_t width = 0, height = 0;
};

TEST_F(LineBatches, TwoDimensionalLinesInTargetPixelsAndThreeDimensionalLinesInClipSpace) {
    devLine2d(*dev, 0, 20.5f, 320, 20.5f, 1, 0, 0);
    devLine2dAlpha(*dev, 100.5f, 0, 100.5f, 240, 0, 1, 0, 0.5f);
    Mat4 identity;
    mat4InitIdentity(identity);
    dev->world = dev->view = dev->projection = identity;
    const Vec3 a{-1, -0.5f, 0.5f}, b{1, -0.5f, 0.5f};
    devLine3d(*dev, &a, &b, 0, 0, 1);
    EXPECT_EQ(dev->lineCount2d, 4);
    EXPECT_EQ(dev->lineVertexCount3d, 2);
    devFlushLines(*dev);
    EXPECT_EQ(dev->lineCount2d, 0);
    EXPECT_EQ(dev->lineVertexCount3d, 0);
    const std::vector<uint8_t> image = read();
    EXPECT_TRUE(near(image, 200, 20, 255, 0, 0));
    EXPECT_TRUE(nearColumn(image, 100, 120, 0, 255, 0));
    EXPECT_TRUE(near(image, 60, 180, 0, 0, 255));  // clip y -0.5 is three quarters down
    EXPECT_TRUE(near(image, 200, 60, 0, 0, 0));
}

TEST_F(LineBatches, TheTwoHundredFiftySixthLineDrawsTheBatch) {
    for (int32_t k = 0; k < 256; ++k) {
        const float y = 10.5f + float(k % 2) * 100;
        devLine2d(*dev, 0, y, 320, y, 1, 1, 1);
        if (k == 254) {
            EXPECT_EQ(dev->lineCount2d, 510);
        }
    }
    EXPECT_EQ(dev->lineCount2d, 0);
    const std::vector<uint8_t> image = read();  // nothing flushed since the 256th line
    EXPECT_TRUE(near(image, 50, 10, 255, 255, 255));
    EXPECT_TRUE(near(image, 50, 110, 255, 255, 255));
}

TEST_F(LineBatches, ProjectedCentreAndRefusedDrawsAndEmptyFlushes) {
    Mat4 identity;
    mat4InitIdentity(identity);
    dev->objectMatrix = dev->cameraView = dev->mainProjection = identity;
    const Vec3 centre{0, 0, 0.3f}, right{0.5f, 0, 0.3f};
    devLine3dProjected(*dev, &centre, &right, 1, 1, 1);
    ASSERT_EQ(dev->lineCount2d, 2);
    const float* v = reinterpret_cast<const float*>(dev->lineBatch2d.cpuVertices);
    EXPECT_FLOAT_EQ(v[0], 0.0f);
    EXPECT_FLOAT_EQ(v[1], 0.0f);
    EXPECT_FLOAT_EQ(v[2], 0.5f);
    EXPECT_FLOAT_EQ(v[4], 80.0f);  // half of the 160-pixel half-width to the right

    // Drawing disabled: nothing queued. A refused draw drops the queued lines with their count.
    dev->drawingEnabled = 0;
    devLine2d(*dev, 0, 5, 10, 5, 1, 1, 1);
    EXPECT_EQ(dev->lineCount2d, 2);
    dev->drawingEnabled = 1;
    const int32_t calls = dev->drawCalls;
    const uint8_t secondary = dev->secondaryEnabled;
    dev->secondaryEnabled = 0;
    dev->currentTarget = 50040;
    devFlushLines(*dev);
    dev->currentTarget = TARGET_BACK_BUFFER;
    dev->secondaryEnabled = secondary;
    EXPECT_EQ(dev->lineCount2d, 0);
    EXPECT_EQ(dev->drawCalls, calls + 1);
    devFlushLines(*dev);  // empty: no draw
    EXPECT_EQ(dev->drawCalls, calls + 1);
    const uint8_t black[4] = {0, 0, 0, 255};
    const std::vector<uint8_t> image = read();
    EXPECT_TRUE(allPixels(image.data(), width, height, black));
}

}  // namespace
