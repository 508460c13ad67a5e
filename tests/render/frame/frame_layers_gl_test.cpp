// The frame backdrop and the editor grid drawn on llvmpipe into a 64 x 64 back buffer with the
// device's own rows compiled from their scripts, checked by reading the back buffer.

#include "device/effects/effect_compile.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "device/view_matrices.h"
#include "foundation/maths/mat4.h"
#include "player/frame/frame_drive.h"
#include "player/run/run_control.h"
#include "render/drawing/draw_device.h"
#include "render/frame/frame_backdrop.h"
#include "render/frame/frame_helpers.h"
#include "render/frame/plain_skinned.h"
#include "render/drawing/render_states.h"
#include "player/window/view_camera.h"
#include "device/buffers/effect_buffer.h"
#include "device/draw/quad_batches.h"
#include "device/textures/render_targets.h"
#include "device_test_support.h"
#include "../render_test_support.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int32_t SIZE = 64;

class FrameLayersGl : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("LP_NUM_THREADS", "0", 0);
        useRealCreator();
        dev = new RenderDevice();
        created = devCreateOrResize(*dev, SIZE, SIZE);
        if (created != 1) return;
        devLoadEffectTable(*dev);
        const std::vector<uint8_t> white(16 * 4, 255);
        std::vector<uint8_t> blue(16 * 4, 255);
        for (int32_t i = 0; i < 16; ++i) blue[4 * i] = blue[4 * i + 1] = 0;
        devTextureSet(*dev, 1023, 4, 4, white.data(), 4, 4, 0);
        devTextureSet(*dev, 1092, 4, 4, blue.data(), 4, 4, 0);
    }
    static void TearDownTestSuite() {
        drawDeviceUse(nullptr);
        delete dev;
        dev = nullptr;
    }
    void SetUp() override {
        ASSERT_EQ(created, 1) << d3d11LastCreateError();
        drawDeviceUse(dev);
        guard = std::make_unique<SceneCameraGuard>();
        keptView = viewMatrix;
        devSetState(*dev, 9, 13);
        devViewportFull(*dev);
        devClearRgba(*dev, 0.2f, 0.2f, 0.2f, 1);
        devClearDepth(*dev);
    }
    void TearDown() override {
        viewMatrix = keptView;
        guard.reset();
    }

    void read() {
        devFlushBatches(*dev);
        int32_t w = 0, h = 0;
        uint8_t* pixels = devReadBackBuffer(*dev, &w, &h);
        ASSERT_EQ(w, SIZE);
        ASSERT_EQ(h, SIZE);
        image.assign(pixels, pixels + size_t(w) * h * 4);
        std::free(pixels);
    }
    bool at(int32_t x, int32_t y, int r, int g, int b, int tolerance = 1) const {
        const uint8_t* p = &image[(size_t(y) * SIZE + x) * 4];
        return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
    }
    std::string pixel(int32_t x, int32_t y) const {
        const uint8_t* p = &image[(size_t(y) * SIZE + x) * 4];
        return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
    }
    bool everywhere(int r, int g, int b) const {
        for (int32_t y = 0; y < SIZE; ++y)
            for (int32_t x = 0; x < SIZE; ++x)
                if (!at(x, y, r, g, b)) return false;
        return true;
    }

    // The camera at (0, 20, 0.01) looking at the origin, the projection of the 64 x 64 target.
    void lookDown() {
        mat4Identity(viewMatrix);
        mat4ViewFromDir(viewMatrix, {0, 20, 0.01f}, {0, -20, -0.01f}, 0.0f);
        devSetProjection(*dev, SIZE, SIZE);
    }

    static RenderDevice* dev;
    static int32_t created;
    std::unique_ptr<SceneCameraGuard> guard;
    Mat4 keptView;
    std::vector<uint8_t> image;
};

RenderDevice* FrameLayersGl::dev = nullptr;
int32_t FrameLayersGl::created = 0;

}  // namespace

TEST_F(FrameLayersGl, BackdropTintOrBackgroundTextureOverTheWholeTarget) {
    backgroundTexture = -1;
    drawFrameBackdrop();
    read();
    EXPECT_TRUE(everywhere(51, 51, 64)) << pixel(0, 0) << " " << pixel(63, 63);
    backgroundTexture = 1092;
    drawFrameBackdrop();
    read();
    EXPECT_TRUE(everywhere(0, 0, 255)) << pixel(0, 0) << " " << pixel(63, 63);
}

TEST_F(FrameLayersGl, GridAxesThroughTheCentreOverTheFloor) {
    lookDown();
    drawEditorGrid();
    read();
    // From above, x runs across the target and z down it: the red z = 0 line along x and the blue
    // x = 0 line along z pass through the centre pixel (32, 32) +-1, the whole way across.
    for (int32_t k = 0; k < SIZE; ++k) {
        if (k >= 30 && k <= 34) continue;  // the crossing, drawn by one of the two
        EXPECT_TRUE(at(k, 31, 255, 0, 0) || at(k, 32, 255, 0, 0) || at(k, 33, 255, 0, 0)) << "column " << k;
        EXPECT_TRUE(at(31, k, 0, 0, 255) || at(32, k, 0, 0, 255) || at(33, k, 0, 0, 255)) << "row " << k;
    }
    // Away from the lines the additive floor raises the cleared grey by 51.
    EXPECT_TRUE(at(10, 10, 102, 102, 102)) << pixel(10, 10);
    EXPECT_TRUE(at(53, 53, 102, 102, 102)) << pixel(53, 53);
}

TEST_F(FrameLayersGl, GridSwitchedOffLeavesTheTarget) {
    lookDown();
    playerParamSet(PARAM_SHOWGRID, 0);
    drawEditorGrid();
    read();
    EXPECT_TRUE(everywhere(51, 51, 51)) << pixel(32, 32);
}

// A white fog layer at full fog alpha over a black target: 0.15 of white blended in, whatever the
// camera's yaw.
TEST_F(FrameLayersGl, FogLayerBlendsFifteenPercent) {
    devClearRgba(*dev, 0, 0, 0, 1);
    devSetProjection(*dev, SIZE, SIZE);
    viewCamera.eye = {0, 0, 0};
    viewCamera.target = {1, 0, 1};
    const int32_t keptTexture = fogTexture;
    fogTexture = 1023;
    renderState(*dev, 1, 0);
    renderState(*dev, 6, 1);
    fogLayerDraw(SIZE, SIZE, 50);
    read();
    renderState(*dev, 6, 0);
    renderState(*dev, 1, 1);
    fogTexture = keptTexture;
    EXPECT_TRUE(at(32, 32, 38, 38, 38, 3)) << pixel(32, 32);
    EXPECT_TRUE(at(1, 62, 38, 38, 38, 3)) << pixel(1, 62);
}

// The skinning effect's script translates and compiles on this device.
TEST_F(FrameLayersGl, SkinningScriptCompiles) {
    EffectBuffer* effect = skinnedPaletteEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(skinnedPaletteError(), nullptr) << skinnedPaletteError();
}
