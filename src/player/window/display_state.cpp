/*
 * Turns what the display reports about DPI, desktop size and physical size into the player's
 * screen metrics. screenMetricsInit gathers the inputs, passes them to screenMetricsCompute, which
 * touches no shared state, and stores the results in displayState. Zero sizes or a zero DPI may
 * produce infinities or NaN on the way: the integer conversions and the GUI scale absorb them,
 * while the stored densities can stay infinite.
 */
#include "player/window/display_state.h"

#include "platform/window/display_metrics.h"

#include <algorithm>
#include <climits>
#include <cmath>

DisplayState displayState;

namespace {

// Truncation toward zero that stays defined for values no int32 holds (a DPI of 0 gives infinity).
int32_t truncateToInt32(float value) {
    // Only NaN differs from itself; a desktop width of 0 times an infinite DPI factor gives one.
    if (!(value == value)) return 0;
    if (value >= 2147483647.0f) return INT32_MAX;
    if (value <= -2147483648.0f) return INT32_MIN;
    return int32_t(value);
}

}  // namespace

ScreenMetrics screenMetricsCompute(int32_t logPixelsX, int32_t logPixelsY, uint32_t dpiX, int32_t desktopWidth,
                                   int32_t desktopHeight, int32_t widthMm, int32_t heightMm) {
    const float perLogical = 0.0090909088f;  // 1/110
    const float logical = std::max(float(logPixelsX) * perLogical, float(logPixelsY) * perLogical);
    // This is (100 / dpiX) squared: a DPI of 100 gives 1, 200 gives 0.25.
    const float dpiFactor = 10000.0f / (float(dpiX) * float(dpiX));
    ScreenMetrics metrics{};
    metrics.scaledWidth = truncateToInt32(float(desktopWidth) * logical * dpiFactor);
    metrics.scaledHeight = truncateToInt32(float(desktopHeight) * logical * dpiFactor);
    // The factor is 1/1920, so a longer side of 3840 gives 2.0.
    metrics.desktopScale = float(std::max(metrics.scaledWidth, metrics.scaledHeight)) * 0.00052083336f;
    const float h = float(widthMm);
    const float v = float(heightMm);
    // The constant is 1 / 25.4 squared, turning square millimetres into square inches before the
    // root.
    metrics.screenInches = std::sqrt((v * v + h * h) * 0.0015500031f);
    metrics.pixelsPerInchX = (25.4f / h) * float(metrics.scaledWidth);
    metrics.pixelsPerInchY = (25.4f / v) * float(metrics.scaledHeight);
    return metrics;
}

float screenMetricsUiScale(const ScreenMetrics& metrics) {
    const float scale = std::max(metrics.pixelsPerInchX, metrics.pixelsPerInchY) / 110.0f * metrics.desktopScale;
    return std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
}

void screenMetricsInit() {
    WinRect desktop{0, 0, displayState.width, displayState.height};
    winGetDesktopClientRect(&desktop);
    const ScreenMetrics metrics = screenMetricsCompute(
        winGetDeviceCaps(LOGPIXELSX), winGetDeviceCaps(LOGPIXELSY), displayState.dpiX, desktop.right - desktop.left,
        desktop.bottom - desktop.top, winGetDeviceCaps(HORZSIZE), winGetDeviceCaps(VERTSIZE));
    displayState.desktopScale = metrics.desktopScale;
    displayState.screenInches = metrics.screenInches;
    displayState.pixelsPerInchX = metrics.pixelsPerInchX;
    displayState.pixelsPerInchY = metrics.pixelsPerInchY;
    displayState.uiScale = screenMetricsUiScale(metrics);
}
