// The device on Mesa's llvmpipe, off screen: one device for the whole program, as in the player.

#include <cstdlib>
#include <cstring>

#include "device/textures/render_targets.h"
#include "device/state_switcher.h"
#include "device/d3d11/device_d3d11.h"
#include "device_test_support.h"

namespace {

// The clear colour 0.2, 0.4, 0.6, 1 in bytes: 0.2 * 255 = 51, 0.4 * 255 = 102, 0.6 * 255 = 153.
const uint8_t CLEAR_COLOUR[4] = {51, 102, 153, 255};

}  // namespace

TEST_F(GlDevice, CreationMakesTheEnabledSurfacesAtTheirSizes) {
    // Surfaces 0 to 20 have a texture; 21 to 23 stay empty.
    for (int32_t i = 0; i < 24; ++i) EXPECT_EQ(bool(dev->backend->surfaceTexture[i]), i <= 20) << i;
    D3D11_TEXTURE2D_DESC desc{};
    dev->backend->surfaceTexture[2]->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 512u);
    EXPECT_EQ(desc.Height, 512u);
    dev->backend->surfaceTexture[5]->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 256u);  // no size given: the default square
    EXPECT_EQ(dev->backend->surfaceDepthDesc[2].Format, DXGI_FORMAT_D24_UNORM_S8_UINT);
    EXPECT_EQ(dev->secondarySize[2], 512);  // sizes written before creation are kept
}

TEST_F(GlDevice, ClearedSurfaceReadsBack) {
    // State 9 selects the render target; code 50038 is surface 0, so the clear below goes there
    // and not to the back buffer.
    devSetState(*dev, 9, 50038);
    devClearRgba(*dev, 0.2f, 0.4f, 0.6f, 1.0f);
    uint8_t* pixels = nullptr;
    int32_t w = 0, h = 0;
    devReadSecondary(*dev, 50038, &pixels, &w, &h);
    ASSERT_NE(pixels, nullptr);
    // Width and height differ, so swapped outputs would show.
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 128);
    EXPECT_TRUE(allPixels(pixels, w, h, CLEAR_COLOUR));
    std::free(pixels);
    // The device is shared by the whole program, so the target is put back for the tests that
    // follow.
    devSetState(*dev, 9, 13);
}

TEST_F(GlDevice, BackBufferClearsAndPresents) {
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_TRUE(devFrameBegin(*dev));
        devClearRgba(*dev, 0.2f, 0.4f, 0.6f, 1.0f);
        devFrameEndFlush(*dev);
        devPresent(*dev);
    }
    // Read after the last present: every frame was cleared to the same colour, so the result
    // doesn't depend on which frame is read.
    int32_t w = 0, h = 0;
    uint8_t* pixels = devReadBackBuffer(*dev, &w, &h);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    EXPECT_TRUE(allPixels(pixels, w, h, CLEAR_COLOUR));
    std::free(pixels);

    devClearAll(*dev);
    pixels = devReadBackBuffer(*dev, &w, &h);
    // devClearAll clears alpha to 0 as well, unlike the opaque clears above.
    const uint8_t clear[4] = {0, 0, 0, 0};
    EXPECT_TRUE(allPixels(pixels, w, h, clear));
    std::free(pixels);
}

TEST_F(GlDevice, ResizedBackBufferClearsAtItsNewSize) {
    ASSERT_EQ(devCreateOrResize(*dev, 160, 100), 1);
    devClearRgba(*dev, 0.2f, 0.4f, 0.6f, 1.0f);
    int32_t w = 0, h = 0;
    uint8_t* pixels = devReadBackBuffer(*dev, &w, &h);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 160);
    EXPECT_EQ(h, 100);
    EXPECT_TRUE(allPixels(pixels, w, h, CLEAR_COLOUR));
    std::free(pixels);
    // Back to the 320 x 240 that other tests on the shared device expect.
    ASSERT_EQ(devCreateOrResize(*dev, 320, 240), 1);
    EXPECT_EQ(devTargetWidth(*dev), 320);
}

TEST_F(GlDevice, ReadingSurfacesThatDoNotExistGivesNothing) {
    // 50037 and 50062 lie just outside the surface codes 50038 to 50061.
    for (int32_t code : {13, 14, 50037, 50062, 50060}) {  // 50060: surface 22 was never made
        // Starting from a non-null pointer and sizes of -1 proves that a failed read still resets
        // all three outputs.
        uint8_t* pixels = reinterpret_cast<uint8_t*>(1);
        int32_t w = -1, h = -1;
        devReadSecondary(*dev, code, &pixels, &w, &h);
        EXPECT_EQ(pixels, nullptr) << code;
        EXPECT_EQ(w, 0);
        EXPECT_EQ(h, 0);
    }
}

TEST_F(GlDevice, ReleasedSurfaceCanBeMadeAgainAtAnotherSize) {
    devReleaseSecondary(*dev, 20);
    EXPECT_FALSE(dev->backend->surfaceTexture[20]);
    EXPECT_FALSE(dev->backend->surfaceDepthView[20]);
    ASSERT_TRUE(devSetupSecondary(*dev, 20, 64, 32));
    // 50058 - 50038 = 20, the surface just made again.
    devSetState(*dev, 9, 50058);
    EXPECT_EQ(devTargetWidth(*dev), 64);
    devClearRgba(*dev, 1.0f, 0.0f, 0.0f, 1.0f);
    uint8_t* pixels = nullptr;
    int32_t w = 0, h = 0;
    devReadSecondary(*dev, 50058, &pixels, &w, &h);
    const uint8_t red[4] = {255, 0, 0, 255};
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w * h, 64 * 32);
    EXPECT_TRUE(allPixels(pixels, w, h, red));
    std::free(pixels);
    devSetState(*dev, 9, 13);
}

TEST(SecondaryIndex, CodesAndSizeSetters) {
    // Surface n comes back as -(n + 1): 50039 is surface 1 and gives -2, 50061 is surface 23 and
    // gives -24. Codes outside the range also give -1, so the result alone can't tell them from
    // surface 0.
    EXPECT_EQ(devSecondaryIndex(50038), -1);  // as a texture slot -1 names surface 0
    EXPECT_EQ(devSecondaryIndex(13), -1);
    EXPECT_EQ(devSecondaryIndex(14), -1);
    EXPECT_EQ(devSecondaryIndex(50039), -2);
    EXPECT_EQ(devSecondaryIndex(50061), -24);
    EXPECT_EQ(devSecondaryIndex(50062), -1);
    auto dev = std::make_unique<RenderDevice>();
    devSetSecondarySize(*dev, 50062, 9, 9);  // outside the table: ignored
    devSetSecondarySquare(*dev, 14, 9);
    // Refused codes must not mark sizes as set either.
    EXPECT_EQ(dev->secondarySizesSet, 0);
    devSetSecondarySize(*dev, 50061, 100, 50);
    EXPECT_EQ(dev->secondarySize[23], 100);
    EXPECT_EQ(dev->secondaryHeight[23], 50);
    EXPECT_EQ(dev->secondarySizesSet, 1);
    devSetScreenTarget(*dev, 50044);
    // The screen target keeps the code itself, not a surface index.
    EXPECT_EQ(dev->screenTargetCode, 50044);
}
