/*
 * Works out the render sizes from the window, makes the graphics device with them, and later puts
 * the secondary surfaces back for a project load. startupGraphicsDevice leads: it measures the
 * window, stores the startupSizes result in displayState and the device, sets the options and
 * surfaces, creates the device, then sets the options that need one. A failed creation ends in the
 * troubleshooting page and a report instead. Two later steps use the finished device:
 * startupRecordSurfaceSizes copies its surface sizes into secondarySurfaceSizes, and
 * projectLoadRestoreSurfaces makes again the surfaces whose size has changed.
 */
#include "player/startup/startup_device.h"

#include "device/device_log.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/render_targets.h"
#include "platform/files/open_with_default.h"
#include "platform/window/display_metrics.h"
#include "platform/window/window_system.h"
#include "player/frame/frame_hooks.h"
#include "player/startup/troubleshooting_page.h"
#include "player/window/display_state.h"
#include "player/window/view_camera.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

SecondarySurfaceSizes secondarySurfaceSizes{};
// Both sides stay 0 until projectLoadRestoreSurfaces first runs with a created device.
int32_t quickballSurfaceSize[2] = {};
namespace {

// Nothing is opened where no one would see it; an opener that cannot start leaves the path in the log.
bool openWhereShown(const char* path) {
    // This way out writes no log line; only an opener that fails leaves one.
    if (!winDisplayVisible()) return false;
    if (fileOpenWithDefaultApplication(path)) return true;
    const std::string line = std::string("Open ") + path + " to read how to update the graphics driver.";
    devLog(line.c_str());
    return false;
}

constexpr int32_t SCENE_SURFACE_CODE = 50044;
constexpr int32_t SURFACE_6 = 6;

}  // namespace

OpenFileFn troubleshootingOpenHook = openWhereShown;

void startupSetSurfaces(RenderDevice& device, const StartupSizes& sizes) {
    struct Row {
        int32_t first, last, size;
    };
    // First and last code are inclusive. 50044 and 50045 have no row because their sizes follow
    // the window; the loop sets them on reaching the row that starts at 50046, so that row must
    // keep its first code.
    static constexpr Row SQUARES[] = {
        {50038, 50038, 128},  {50039, 50039, 256},  {50040, 50040, 128}, {50041, 50043, 1024},
        {50046, 50046, 2048}, {50047, 50050, 1024}, {50051, 50054, 512}, {50055, 50058, 128},
    };
    for (const Row& row : SQUARES) {
        if (row.first == 50046) {
            // The two surfaces that follow the window come in their place in the order.
            devSetSecondarySize(device, SCENE_SURFACE_CODE, sizes.sceneWidth, sizes.sceneHeight);
            devSetSecondarySquare(device, 50045, sizes.surface50045);
        }
        for (int32_t code = row.first; code <= row.last; ++code) devSetSecondarySquare(device, code, row.size);
    }
    devSetScreenTarget(device, SCENE_SURFACE_CODE);
}

namespace {

int32_t sizeStep(int32_t i) { return 1024 + 512 * i; }

// The first size step above the limit; 1024 when none is.
int32_t firstStepAbove(float limit) {
    // The comparison is strict: a limit of exactly 1024 gives 1536, and a limit of 6144 or more
    // finds no step and drops to 1024.
    for (int32_t i = 0; i < SURFACE_SIZE_STEPS; ++i)
        if (float(sizeStep(i)) > limit) return sizeStep(i);
    return 1024;
}

// The argument's type picks the overload: widths scaled by a fraction arrive as floats, heights as
// whole numbers compared without rounding. A height of 1080 gives 1536.
int32_t firstStepAbove(int32_t limit) {
    for (int32_t i = 0; i < SURFACE_SIZE_STEPS; ++i)
        if (sizeStep(i) > limit) return sizeStep(i);
    return 1024;
}

void reportDeviceFailure() {
    std::string line = DEVICE_FAILED_MESSAGE;
    const std::string reason = devCreateErrorText();
    if (!reason.empty()) line += " " + reason;
    devLog(line.c_str());
    std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace

// A 1920 x 1080 window keeps its size with a focal of about 768; the scene width limit is 2346.7,
// so sceneWidth is 2560, sceneHeight is 1536 and surface50045 is 512. In low resolution the same
// window gives 1024 x 576, and a scene surface of 1536 x 1024.
StartupSizes startupSizes(int32_t windowWidth, int32_t windowHeight, bool lowResolution) {
    StartupSizes s{};
    if (lowResolution) {
        s.width = 1024;
        // Needs a height other than zero, which startupGraphicsDevice ensures by passing at least
        // 1.
        const float aspect = float(windowWidth) / float(windowHeight);
        s.height = int32_t(1024.0f / aspect);
        s.focal = 409.60004f;
    } else {
        s.width = windowWidth;
        s.height = windowHeight;
        s.focal = float(windowWidth) * 0.40000004f;
    }
    s.sceneWidth = firstStepAbove(float(s.width) * 1.2222222f);
    s.sceneHeight = firstStepAbove(s.height);
    s.surface50045 = s.width <= 2048 ? 512 : 1024;
    return s;
}

// For a display width of 1920 and a 1920 x 1080 device, the width side is 426.7 + 1920 = 2346.7,
// so 2560; the height side is 1536; the result is 2560.
int32_t surface6Side(int32_t displayWidth, int32_t deviceWidth, int32_t deviceHeight) {
    const int32_t x = firstStepAbove(float(displayWidth) * 0.22222222f + float(deviceWidth));
    const int32_t y = firstStepAbove(deviceHeight);
    return std::max(x, y);
}

bool startupGraphicsDevice(RenderDevice& device) {
    devSetState(device, 22, 1);
    frameHooks.fontsAttachDevice(&device);
    devSetState(device, 7, 11);

    displayState.renderWindow = displayState.windowHandle;
    // Starts from the stored size, so the rectangle holds usable values even if the query writes
    // nothing.
    WinRect rect{0, 0, displayState.width, displayState.height};
    winGetWindowRect(displayState.renderWindow, &rect);
    const int32_t w = std::max(rect.right - rect.left, 1);
    const int32_t h = std::max(rect.bottom - rect.top, 1);
    const StartupSizes sizes = startupSizes(w, h, displayState.lowResolution != 0);
    displayState.width = sizes.width;
    displayState.height = sizes.height;
    device.focal = sizes.focal;
    viewCamera.targetOffset = Vec3{};
    devSetWindow(device, displayState.renderWindow);
    devSetInstance(device, displayState.instanceHandle);

    startupDeviceOptions(device, sizes);
    if (devCreateOrResize(device, displayState.width, displayState.height) < 0) {
        // The report below goes out whether or not the page was written, so a folder that refuses
        // the file still leaves the reason in the log.
        if (troubleshootingPageWrite(TROUBLESHOOTING_PAGE_PATH)) troubleshootingOpenHook(TROUBLESHOOTING_PAGE_PATH);
        reportDeviceFailure();
        return false;
    }
    startupDeviceOptionsMade(device);
    return true;
}

void startupDeviceOptions(RenderDevice& device, const StartupSizes& sizes) {
    devSetState(device, 8, 50058);
    startupSetSurfaces(device, sizes);

    devSetState(device, 20, 448);
    devSetState(device, 25, 2496);
    devSetState(device, 26, 1120);
    devSetState(device, 27, 1);
    devSetState(device, 28, 81);
    device.stencilEnabled = 1;
}

void startupDeviceOptionsMade(RenderDevice& device) {
    devSetState(device, 7, 80);
    devSetState(device, 16, 64);
    devSetState(device, 19, 69);
    devSetState(device, 24, 88);
    devSetState(device, 24, 95);
    devViewportFull(device);
}

void startupRecordSurfaceSizes(const RenderDevice& device) {
    SecondarySurfaceSizes& s = secondarySurfaceSizes;
    s.surface6Width = device.secondaryWidth[SURFACE_6];
    s.surface6Height = device.secondaryHeight[SURFACE_6];
    // Capped so that a reader looping up to count stays inside the width and height arrays.
    s.count = std::min(device.secondaryCount, SECONDARY_SURFACE_COUNT);
    for (int32_t i = 0; i < SECONDARY_SURFACE_COUNT; ++i) {
        s.width[i] = device.secondaryWidth[i];
        s.height[i] = device.secondaryHeight[i];
    }
}

void projectLoadRestoreSurfaces(RenderDevice& device) {
    if (!device.created) return;
    const int32_t count = std::min(device.secondaryCount, SECONDARY_SURFACE_COUNT);
    for (int32_t j = 0; j < count; ++j) {
        if (j == SURFACE_6) continue;
        const int32_t size = device.secondarySize[j];
        // Both sides must match, so a surface that is not square is made again as one. Surfaces
        // already at their size are left alone.
        if (size == device.secondaryWidth[j] && size == device.secondaryHeight[j]) continue;
        devReleaseSecondary(device, j);
        devSetupSecondary(device, j, size, size);
    }
    // Unlike the others, surface 6 is released and made again on each call, even when its side has
    // not changed.
    const int32_t side = surface6Side(displayState.width, device.width, device.height);
    devReleaseSecondary(device, SURFACE_6);
    devSetupSecondary(device, SURFACE_6, side, side);
    quickballSurfaceSize[0] = quickballSurfaceSize[1] = side;
}
