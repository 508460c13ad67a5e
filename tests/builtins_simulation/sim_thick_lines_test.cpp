// The thick-line built-ins drawn on llvmpipe and read back: plain bands in their colour with their
// half-widths, textured bands with the texture along or across them, extended bands, the depth
// test off afterwards, and the stroke recogniser's working copy drawn by patternDrawlines.

#include "../device_d3d11/device_test_support.h"
#include "apps/player_setup.h"
#include "builtins/simulation/pattern/pattern_recogniser.h"
#include "device/effects/device_effect_table.h"
#include "device/device_options.h"
#include "device/draw/draw_selection.h"
#include "device/effects/effect_compile.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "device/view_matrices.h"
#include "render/drawing/draw_device.h"
#include "../host/builtin_call_args.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr int32_t WHITE = 1023, HALVES = 211;

// The 320 x 240 back buffer cleared white; texture HALVES is 8 x 1, dark (60) on the left half and
// light (200) on the right (filtered, so the tests read well inside each half).
class SimThickLines : public GlDevice {
protected:
    void SetUp() override {
        GlDevice::SetUp();
        ASSERT_TRUE(playerStaticSetup());
        drawDeviceUse(dev);
        if (!dev->effectTable.rows[0].name) devConstructEffectTable(*dev);
        devEnsureBuiltinEffect(*dev, dev->effectTable.buffers[ROW_QUADSAT]);
        devViewportFull(*dev);
        devSetProjection(*dev, 320, 240);
        const uint8_t white[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
        devTextureSet(*dev, WHITE, 2, 2, white, 2, 2, 0);
        std::vector<uint8_t> halves;
        for (int32_t x = 0; x < 8; ++x) halves.insert(halves.end(), {uint8_t(x < 4 ? 60 : 200), uint8_t(x < 4 ? 60 : 200), uint8_t(x < 4 ? 60 : 200), 255});
        devTextureSet(*dev, HALVES, 8, 1, halves.data(), 8, 1, 0);
        devClearRgba(*dev, 1, 1, 1, 1);
        devClearDepth(*dev);
    }
    void TearDown() override {
        devFlushBatches(*dev);
        devTextureRelease(*dev, HALVES);
        devTextureRelease(*dev, WHITE);
        devBindStage0(*dev, 0);
        drawDeviceUse(nullptr);
    }
    void read() {
        devFrameEndFlush(*dev);
        uint8_t* p = devReadBackBuffer(*dev, &width, &height);
        pixels.assign(p, p + size_t(width) * size_t(height) * 4);
        std::free(p);
    }
    const uint8_t* at(int32_t x, int32_t y) const { return &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    bool white(int32_t x, int32_t y) const { return at(x, y)[0] == 255 && at(x, y)[1] == 255 && at(x, y)[2] == 255; }
    static BuiltinArgs line(float x1, float y1, float x2, float y2, float r) {
        return BuiltinArgs().f(0, x1).f(1, y1).f(2, x2).f(3, y2).f(4, r);
    }
    static int32_t call(const char* declaration, BuiltinArgs args) {
        const BuiltinRow* row = builtinRowOf(declaration);
        EXPECT_NE(row, nullptr) << declaration;
        return row ? row->intHandler(args.v, nullptr, nullptr) : -12345;
    }
    std::vector<uint8_t> pixels;
    int32_t width = 0, height = 0;
};

}  // namespace

TEST_F(SimThickLines, PlainBandsCarryTheirColourAndHalfWidths) {
    if (createResult != 1) GTEST_SKIP() << "no device";
    EXPECT_EQ(call("int drawLineStrength(float x1,float y1,float x2,float y2,float R,float r,float g,float b,float a)",
                   line(40, 40, 280, 40, 6).f(5, 1).f(6, 0).f(7, 0).f(8, 1)),
              0);
    EXPECT_EQ(call("int drawLineStrengthTwo(float x1,float y1,float x2,float y2,float R,float R2,float r,float g,float b,float a)",
                   line(40, 100, 280, 100, 2).f(5, 12).f(6, 0).f(7, 0).f(8, 1).f(9, 1)),
              0);
    // Coinciding ends draw nothing.
    EXPECT_EQ(call("int drawLineStrength(float x1,float y1,float x2,float y2,float R,float r,float g,float b,float a)",
                   line(160, 200, 160, 200, 10).f(5, 0).f(6, 1).f(7, 0).f(8, 1)),
              0);
    read();
    ASSERT_EQ(width, 320);
    for (int32_t x : {60, 160, 260}) {
        EXPECT_EQ(at(x, 40)[0], 255);
        EXPECT_EQ(at(x, 40)[1], 0) << x;
        EXPECT_EQ(at(x, 44)[1], 0) << x;
        EXPECT_TRUE(white(x, 40 + 6 + 2)) << x;
        EXPECT_TRUE(white(x, 40 - 6 - 2)) << x;
    }
    // Half-width 2 at the start growing to 12 at the end.
    EXPECT_EQ(at(260, 100 + 9)[2], 255);
    EXPECT_EQ(at(260, 100 + 9)[0], 0);
    EXPECT_TRUE(white(60, 100 + 6));
    EXPECT_TRUE(white(160, 200));
}

TEST_F(SimThickLines, TexturedBandsRunTheTextureAlongOrAcross) {
    if (createResult != 1) GTEST_SKIP() << "no device";
    devBindStage0(*dev, HALVES);
    devSetState(*dev, 1, 1);
    const char* along = "int drawLineStrengthTexture(float x1,float y1,float x2,float y2,float R,float r,float g,float b,float a)";
    const char* across = "int drawLineStrengthTextureCW(float x1,float y1,float x2,float y2,float R,float r,float g,float b,float a)";
    const char* alongR = "int drawLineStrengthTextureR(float x1,float y1,float x2,float y2,float R,float r,float g,float b,float a)";
    const char* acrossR = "int drawLineStrengthTextureRCW(float x1,float y1,float x2,float y2,float R,float r,float g,float b,float a)";
    // Left to right: the A side (the normal's) lies below the line on the screen.
    EXPECT_EQ(call(along, line(40, 30, 280, 30, 8).f(5, 1).f(6, 1).f(7, 1).f(8, 1)), 0);
    EXPECT_EQ(optionRead(dev->options, OPTION_DEPTH), 0);
    EXPECT_EQ(call(across, line(40, 80, 280, 80, 8).f(5, 1).f(6, 1).f(7, 1).f(8, 1)), 0);
    EXPECT_EQ(call(alongR, line(60, 130, 260, 130, 10).f(5, 1).f(6, 1).f(7, 1).f(8, 1)), 0);
    devSetState(*dev, 1, 1);
    EXPECT_EQ(call(acrossR, line(60, 180, 260, 180, 10).f(5, 1).f(6, 1).f(7, 1).f(8, 1)), 0);
    EXPECT_EQ(optionRead(dev->options, OPTION_DEPTH), 0);
    read();
    ASSERT_EQ(width, 320);
    // Along: dark near the start, light near the end; white 2 beyond the half-width.
    EXPECT_NEAR(at(60, 30)[0], 60, 3);
    EXPECT_NEAR(at(260, 30)[0], 200, 3);
    EXPECT_TRUE(white(160, 30 + 8 + 2));
    // Across: dark on the A side (below), light on the B side (above).
    EXPECT_NEAR(at(160, 84)[0], 60, 3);
    EXPECT_NEAR(at(160, 76)[0], 200, 3);
    EXPECT_TRUE(white(160, 80 - 8 - 2));
    // Extended by the half-width at both ends.
    EXPECT_NEAR(at(70, 130)[0], 60, 3);
    EXPECT_NEAR(at(250, 130)[0], 200, 3);
    EXPECT_TRUE(white(60 - 10 - 2, 130));
    EXPECT_NEAR(at(55, 185)[0], 60, 3);
    EXPECT_NEAR(at(265, 175)[0], 200, 3);
    EXPECT_TRUE(white(260 + 10 + 2, 180));
}

// The recogniser's working copy drawn in black at half the device size per unit: on the 320 x 240
// back buffer x scales by 160 and y by 120, half-width 5.
TEST_F(SimThickLines, PatternDrawlinesDrawsTheWorkingCopy) {
    if (createResult != 1) GTEST_SKIP() << "no device";
    const int32_t keptCount = patternWorkCount;
    const PatternSegment keptFirst = patternWorkSegments[0], keptSecond = patternWorkSegments[1];
    patternWorkSegments[0] = {{0.25f, 0.5f, 0}, {1.5f, 0.5f, 0}};   // y 60, x 40 .. 240
    patternWorkSegments[1] = {{1.75f, 0.2f, 0}, {1.75f, 1.8f, 0}};  // x 280, y 24 .. 216
    // Only the first patternWorkCount segments: a count of 1 leaves the vertical one out.
    patternWorkCount = 1;
    EXPECT_EQ(call("int patternDrawlines()", BuiltinArgs()), 0);
    read();
    ASSERT_EQ(width, 320);
    EXPECT_TRUE(white(280, 120));
    devClearRgba(*dev, 1, 1, 1, 1);
    patternWorkCount = 2;
    EXPECT_EQ(call("int patternDrawlines()", BuiltinArgs()), 0);
    read();
    auto black = [&](int32_t x, int32_t y) { return at(x, y)[0] == 0 && at(x, y)[1] == 0 && at(x, y)[2] == 0; };
    for (int32_t x : {60, 140, 220}) {
        EXPECT_TRUE(black(x, 60)) << x;
        EXPECT_TRUE(black(x, 63)) << x;
        EXPECT_TRUE(white(x, 60 + 8)) << x;
        EXPECT_TRUE(white(x, 60 - 8)) << x;
    }
    for (int32_t y : {40, 120, 200}) {
        EXPECT_TRUE(black(280, y)) << y;
        EXPECT_TRUE(white(280 + 8, y)) << y;
        EXPECT_TRUE(white(280 - 8, y)) << y;
    }
    EXPECT_TRUE(white(160, 180));
    patternWorkCount = keptCount;
    patternWorkSegments[0] = keptFirst;
    patternWorkSegments[1] = keptSecond;
}
