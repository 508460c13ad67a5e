/*
 * Answers desktop size, density and monitor questions from SDL's display queries, with fallbacks
 * where SDL has no answer. displayDpi marks an unknown density as 0 and dpiOrDefault turns that
 * into 96, so the monitor and device-caps calls share one rule. No measure is cached: each call
 * asks SDL again.
 */
#include "platform/window/display_metrics.h"

#include "platform/window/sdl_session.h"

#include <SDL.h>
#include <cmath>
#include <cstring>

namespace {

constexpr float DEFAULT_DPI = 96.0f;

bool dpiAware = false;

// Horizontal and vertical DPI of a display; 0 for an axis the display does not report.
void displayDpi(int display, float* horizontal, float* vertical) {
    *horizontal = 0.0f;
    *vertical = 0.0f;
    float diagonal = 0.0f;
    if (!sdlVideoReady() || SDL_GetDisplayDPI(display, &diagonal, horizontal, vertical) != 0) {
        *horizontal = 0.0f;
        *vertical = 0.0f;
    }
    // Written as a negated test so that NaN, like a negative value, also ends as 0.
    if (!(*horizontal > 0.0f)) *horizontal = 0.0f;
    if (!(*vertical > 0.0f)) *vertical = 0.0f;
}

uint32_t dpiOrDefault(float dpi) { return dpi > 0.0f ? uint32_t(std::lround(dpi)) : uint32_t(DEFAULT_DPI); }

}  // namespace

// Only remembered for winProcessDpiAware; the measures here do not change with it.
void winSetProcessDpiAwareness(int awareness) { dpiAware = awareness != 0; }

bool winProcessDpiAware() { return dpiAware; }

int winMonitorFromPoint(int x, int y) {
    if (!sdlVideoReady()) return 0;
    const int count = SDL_GetNumVideoDisplays();
    int nearest = 0;
    long long nearestDistance = -1;
    for (int i = 0; i < count; ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
        // Distance to the last pixel inside, as the right edge is exclusive: for a display at 0
        // with width 1920, x = 1919 gives 0, 1920 gives 1 and -5 gives 5.
        const long long dx = x < bounds.x ? bounds.x - x : x >= bounds.x + bounds.w ? x - (bounds.x + bounds.w - 1) : 0;
        const long long dy = y < bounds.y ? bounds.y - y : y >= bounds.y + bounds.h ? y - (bounds.y + bounds.h - 1) : 0;
        const long long distance = dx * dx + dy * dy;
        // Strictly smaller, so on a tie the lower index wins; -1 means no display has been
        // measured yet.
        if (nearestDistance < 0 || distance < nearestDistance) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    return nearest;
}

bool winGetDpiForMonitor(int monitor, int dpiType, uint32_t* dpiX, uint32_t* dpiY) {
    if (dpiType != MDT_EFFECTIVE_DPI || monitor < 0) return false;
    // Without video there is no count to check against, so any index from 0 up gets 96 on both
    // axes.
    if (sdlVideoReady() && monitor >= SDL_GetNumVideoDisplays()) return false;
    float horizontal = 0.0f;
    float vertical = 0.0f;
    displayDpi(monitor, &horizontal, &vertical);
    *dpiX = dpiOrDefault(horizontal);
    *dpiY = dpiOrDefault(vertical);
    return true;
}

int winGetDeviceCaps(int index) {
    float horizontal = 0.0f;
    float vertical = 0.0f;
    displayDpi(0, &horizontal, &vertical);
    // Stays all zero when the desktop query fails, which makes the pixel and millimetre sizes 0.
    WinRect desktop{0, 0, 0, 0};
    winGetDesktopClientRect(&desktop);
    switch (index) {
    case LOGPIXELSX: return int(dpiOrDefault(horizontal));
    case LOGPIXELSY: return int(dpiOrDefault(vertical));
    case HORZRES: return desktop.right - desktop.left;
    case VERTRES: return desktop.bottom - desktop.top;
    // A display that reports no density (SDL's dummy and offscreen drivers) has the size its pixels
    // have at the density reported for it above: what is sized by the screen's millimetres (the
    // GUI's text) then gets the size a monitor of those pixels gives it, not that of a 0 mm screen.
    case HORZSIZE: return displayMillimetres(desktop.right - desktop.left, float(dpiOrDefault(horizontal)));
    case VERTSIZE: return displayMillimetres(desktop.bottom - desktop.top, float(dpiOrDefault(vertical)));
    default: return 0;
    }
}

bool winGetDesktopClientRect(WinRect* rect) {
    SDL_Rect bounds;
    if (!sdlVideoReady() || SDL_GetDisplayBounds(0, &bounds) != 0) return false;
    *rect = {0, 0, bounds.w, bounds.h};
    return true;
}

const char* winDisplayName(int index) {
    if (!sdlVideoReady()) return "";
    const char* name = SDL_GetDisplayName(index);
    return name ? name : "";
}

bool winDisplayVisible() {
    if (!sdlVideoReady()) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
}

int displayMillimetres(int pixels, float dpi) {
    if (!(dpi > 0.0f)) return 0;
    // 1920 pixels at 96 DPI are 20 inches, so 508 mm.
    return int(std::lround(double(pixels) / double(dpi) * 25.4));
}
