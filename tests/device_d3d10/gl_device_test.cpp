// The Direct3D 10.1 device on llvmpipe: clears reach the pixels read back.

#include <cstdlib>
#include <cstring>

#include "d3d10_test_support.h"
#include "device/render_targets.h"
#include "device/state_switcher.h"

namespace {

bool allPixels(const uint8_t* pixels, int32_t w, int32_t h, const uint8_t rgba[4]) {
    for (int32_t i = 0; i < w * h; ++i)
        if (std::memcmp(pixels + size_t(i) * 4, rgba, 4) != 0) return false;
    return true;
}

TEST_F(Gl10, ClearedSurfaceReadsBackItsColour) {
    ASSERT_TRUE(devSetupSecondary(*dev, 4, 100, 37));
    devSetState(*dev, 9, 50042);
    devClearRgba(*dev, 1.0f, 0.5f, 0.0f, 1.0f);
    devSetState(*dev, 9, TARGET_BACK_BUFFER);
    uint8_t* pixels = nullptr;
    int32_t w = 0, h = 0;
    devReadSecondary(*dev, 50042, &pixels, &w, &h);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(size_t(w) * size_t(h) * 4, 14800u);
    const uint8_t orange[4] = {255, 128, 0, 255};
    EXPECT_TRUE(allPixels(pixels, w, h, orange));
    std::free(pixels);
    devReleaseSecondary(*dev, 4);
}

TEST_F(Gl10, BackBufferClearReadsBack) {
    devClearRgba(*dev, 0.2f, 0.4f, 0.6f, 1.0f);
    int32_t w = 0, h = 0;
    uint8_t* pixels = devReadBackBuffer(*dev, &w, &h);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    const uint8_t colour[4] = {51, 102, 153, 255};
    EXPECT_TRUE(allPixels(pixels, w, h, colour));
    std::free(pixels);
}

}  // namespace
