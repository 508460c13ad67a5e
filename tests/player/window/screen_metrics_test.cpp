/*
 * Checks how the scaled desktop size, the pixel densities and the GUI scale follow from the DPI,
 * the pixel size and the physical size in millimetres. Most cases call screenMetricsCompute() with
 * fixed numbers; the last runs screenMetricsInit() and compares displayState with the same
 * calculation.
 */
#include "../headless_player.h"

#include "platform/window/display_metrics.h"

#include <cmath>

TEST(ScreenMetrics, ExamplesOfTheDesktopAndScreen) {
    struct Case {
        int32_t logPixels;
        uint32_t dpi;
        int32_t scaledWidth, scaledHeight;
        float desktopScale;
    };
    // Both scales are 90.9 / DPI: 90.9 / 96 = 0.946875. Sizes are cut, not rounded: 1080 *
    // 0.946875 = 1022.6 gives 1022.
    const Case cases[] = {
        {96, 96, 1818, 1022, 0.946875f},
        {144, 144, 1212, 681, 0.63125f},
    };
    for (const Case& c : cases) {
        const ScreenMetrics metrics = screenMetricsCompute(c.logPixels, c.logPixels, c.dpi, 1920, 1080, 344, 194);
        EXPECT_EQ(metrics.scaledWidth, c.scaledWidth) << c.dpi;
        EXPECT_EQ(metrics.scaledHeight, c.scaledHeight) << c.dpi;
        EXPECT_FLOAT_EQ(metrics.desktopScale, c.desktopScale) << c.dpi;
        // The diagonal of 344 x 194 mm is 394.93 mm, or 15.5485 inches, whatever the DPI.
        EXPECT_NEAR(metrics.screenInches, 15.5485f, 1e-4f);
    }
    const ScreenMetrics at96 = screenMetricsCompute(96, 96, 96, 1920, 1080, 344, 194);
    // Densities use the scaled size: 1818 * 25.4 / 344 = 134.236, and 1022 * 25.4 / 194 = 133.808.
    EXPECT_NEAR(at96.pixelsPerInchX, 134.236f, 1e-3f);
    EXPECT_NEAR(at96.pixelsPerInchY, 133.808f, 1e-3f);
}

TEST(ScreenMetrics, LargerLogicalAxisWinsAndZeroMillimetresGiveInfinity) {
    const ScreenMetrics mixed = screenMetricsCompute(96, 144, 144, 1920, 1080, 344, 0);
    EXPECT_EQ(mixed.scaledWidth, 1212);
    EXPECT_TRUE(std::isinf(mixed.pixelsPerInchY));
    EXPECT_FALSE(std::isinf(mixed.pixelsPerInchX));
    const ScreenMetrics noDpi = screenMetricsCompute(96, 96, 0, 1920, 1080, 344, 194);
    // A DPI of 0 makes the scale infinite, and converting that to an integer would be undefined,
    // so the width is held at the maximum.
    EXPECT_EQ(noDpi.scaledWidth, INT32_MAX);  // stays defined
}

// The GUI scale: the larger density / 110 x the desktop factor; 1 without a physical size.
TEST(ScreenMetrics, UiScaleFromTheLargerDensity) {
    const ScreenMetrics at96 = screenMetricsCompute(96, 96, 96, 1920, 1080, 344, 194);
    EXPECT_NEAR(screenMetricsUiScale(at96), 134.236f / 110.0f * 0.946875f, 1e-4f);
    const ScreenMetrics noHeight = screenMetricsCompute(96, 144, 144, 1920, 1080, 344, 0);
    // The infinite vertical density would otherwise win as the larger one.
    EXPECT_EQ(screenMetricsUiScale(noHeight), 1.0f);
}

// A display that reports no DPI is measured as one of its pixels at 96 DPI.
TEST_F(HeadlessPlayer, ScreenMetricsOfADisplayWithoutDpi) {
    displayState.dpiX = 96;
    screenMetricsInit();
    WinRect desktop{};
    ASSERT_TRUE(winGetDesktopClientRect(&desktop));
    const ScreenMetrics expected = screenMetricsCompute(96, 96, 96, desktop.right, desktop.bottom,
                                                        displayMillimetres(desktop.right, 96.0f),
                                                        displayMillimetres(desktop.bottom, 96.0f));
    EXPECT_FLOAT_EQ(displayState.desktopScale, expected.desktopScale);
    EXPECT_FLOAT_EQ(displayState.screenInches, expected.screenInches);
    EXPECT_FLOAT_EQ(displayState.pixelsPerInchY, expected.pixelsPerInchY);
    EXPECT_FLOAT_EQ(displayState.uiScale, screenMetricsUiScale(expected));
    // Finite here means that the millimetres were filled in, as a physical size of 0 gives
    // infinity.
    EXPECT_TRUE(std::isfinite(displayState.pixelsPerInchX));
}
