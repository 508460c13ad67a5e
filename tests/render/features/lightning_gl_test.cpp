// Lightning drawn on llvmpipe into a 64 x 64 back buffer with the device's textured row: a bolt made
// while a secondary texture store was current draws its texture from that store, every other bolt
// from the main store.

#include "device/effects/effect_compile.h"
#include "device/buffers/effect_storage.h"
#include "device/render_device.h"
#include "device/textures/render_targets.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "device/textures/texture_store.h"
#include "device/view_matrices.h"
#include "foundation/maths/mat4.h"
#include "player/startup/startup_meshes.h"
#include "player/window/view_camera.h"
#include "render/drawing/draw_device.h"
#include "render/features/lightning.h"
#include "device_test_support.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t LIGHTNING_SIZE = 64;
constexpr int32_t BOLT_TEXTURE = 1095;

class LightningGl : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("LP_NUM_THREADS", "0", 0);
        useRealCreator();
        dev = new RenderDevice();
        created = devCreateOrResize(*dev, LIGHTNING_SIZE, LIGHTNING_SIZE);
        if (created != 1) return;
        devLoadEffectTable(*dev);
        lightningStripInit(*dev);
        std::vector<uint8_t> green(16 * 4, 0), red(16 * 4, 0);
        for (int32_t i = 0; i < 16; ++i) green[4 * i + 1] = green[4 * i + 3] = red[4 * i] = red[4 * i + 3] = 255;
        devTextureSet(*dev, BOLT_TEXTURE, 4, 4, green.data(), 4, 4, 0);
        second = new TextureStore;
        devUseTextureStore(*dev, second);
        devTextureSet(*dev, BOLT_TEXTURE, 4, 4, red.data(), 4, 4, 0);
        devUseTextureStore(*dev, dev->mainStore);
    }
    static void TearDownTestSuite() {
        drawDeviceUse(nullptr);
        devBufferFree(lightningRibbonBuffer);
        delete second;
        second = nullptr;
        delete dev;
        dev = nullptr;
    }
    void SetUp() override {
        ASSERT_EQ(created, 1) << d3d11LastCreateError();
        drawDeviceUse(dev);
        keptCamera = viewCamera;
        std::copy_n(lightningRandomTable, LIGHTNING_RANDOM_COUNT, keptTable);
        lightningResetAll();
        devSetState(*dev, 9, 13);
        devViewportFull(*dev);
        devClearRgba(*dev, 0, 0, 0, 1);
        devClearDepth(*dev);
    }
    void TearDown() override {
        lightningResetAll();
        viewCamera = keptCamera;
        std::copy_n(keptTable, LIGHTNING_RANDOM_COUNT, lightningRandomTable);
        devUseTextureStore(*dev, dev->mainStore);
    }

    void read() {
        devFlushBatches(*dev);
        int32_t w = 0, h = 0;
        uint8_t* pixels = devReadBackBuffer(*dev, &w, &h);
        ASSERT_EQ(w, LIGHTNING_SIZE);
        ASSERT_EQ(h, LIGHTNING_SIZE);
        image.assign(pixels, pixels + size_t(w) * h * 4);
        std::free(pixels);
    }
    std::string pixel(int32_t x, int32_t y) const {
        const uint8_t* p = &image[(size_t(y) * LIGHTNING_SIZE + x) * 4];
        return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
    }

    static RenderDevice* dev;
    static TextureStore* second;
    static int32_t created;
    ViewCamera keptCamera;
    int32_t keptTable[LIGHTNING_RANDOM_COUNT];
    std::vector<uint8_t> image;
};

RenderDevice* LightningGl::dev = nullptr;
TextureStore* LightningGl::second = nullptr;
int32_t LightningGl::created = 0;

}  // namespace

// Two straight upright bolts (every table value 50: no jag; the ribbon widens across the line of
// sight, horizontally on screen) before a camera looking along +z from 10 units away, 3.2 pixels a
// unit: the one at x = 0 made under the second store shows red through the centre column, the one at
// x = 8 made under the main store green 25 pixels aside.
TEST_F(LightningGl, BoltDrawsFromTheStoreItWasMadeUnder) {
    std::fill(std::begin(lightningRandomTable), std::end(lightningRandomTable), 50);
    viewCamera.eye = {0, 0, -10};
    viewCamera.target = {0, 0, 0};
    dev->focal = 32.0f;
    devSetProjection(*dev, LIGHTNING_SIZE, LIGHTNING_SIZE);
    Mat4 view;
    mat4Identity(view);
    mat4ViewFromDir(view, viewCamera.eye, {0, 0, 1}, 0.0f);
    devSetView(*dev, view);

    devUseTextureStore(*dev, second);
    ASSERT_EQ(lightningNew({0, -30, 0}, {0, 30, 0}, BOLT_TEXTURE), 0);
    devUseTextureStore(*dev, dev->mainStore);
    ASSERT_EQ(lightningNew({8, -30, 0}, {8, 30, 0}, BOLT_TEXTURE), 1);
    lightningDraw(lightningCurrentBank());
    EXPECT_EQ(dev->currentStore, dev->mainStore);
    read();

    auto columnHas = [&](int32_t x, int r, int g) {
        for (int32_t dx = -2; dx <= 2; ++dx) {
            const uint8_t* p = &image[(size_t(LIGHTNING_SIZE / 2) * LIGHTNING_SIZE + x + dx) * 4];
            if (p[0] == r && p[1] == g && p[2] == 0) return true;
        }
        return false;
    };
    EXPECT_TRUE(columnHas(LIGHTNING_SIZE / 2, 255, 0)) << pixel(LIGHTNING_SIZE / 2, LIGHTNING_SIZE / 2);
    // The second bolt lies 25 pixels from the centre column, on the side the view's x takes.
    const int32_t left = LIGHTNING_SIZE / 2 - 25, right = LIGHTNING_SIZE / 2 + 25;
    EXPECT_TRUE(columnHas(left, 0, 255) || columnHas(right, 0, 255)) << pixel(left, LIGHTNING_SIZE / 2) << " " << pixel(right, LIGHTNING_SIZE / 2);
    for (const int32_t x : {LIGHTNING_SIZE / 2 - 12, LIGHTNING_SIZE / 2 + 12})  // between them: nothing
        EXPECT_EQ(image[(size_t(LIGHTNING_SIZE / 2) * LIGHTNING_SIZE + x) * 4 + 1], 0) << pixel(x, LIGHTNING_SIZE / 2);
}
