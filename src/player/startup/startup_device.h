#pragma once

// Start-up's graphics part: the window size the device is made at, the sizes of the secondary render
// surfaces, the device itself (or the troubleshooting page when it cannot be made), and the surface
// sizes project load and the secondary scenes restore.

#include <cstdint>

struct RenderDevice;

inline constexpr int32_t SURFACE_SIZE_STEPS = 11;  // 1024 to 6144 in steps of 512

// The window's size at start-up and what follows from it.
struct StartupSizes {
    int32_t width;           // the device's size
    int32_t height;
    float focal;             // the device's distance to screen
    int32_t sceneWidth;      // surface 50044
    int32_t sceneHeight;
    int32_t surface50045;    // square side
};
StartupSizes startupSizes(int32_t windowWidth, int32_t windowHeight, bool lowResolution);
// The secondary surfaces at their start-up sizes (the shadow maps', the probes', the two that follow
// the window), the scene surface the screen target.
void startupSetSurfaces(RenderDevice& device, const StartupSizes& sizes);

// Secondary surface 6's square side for project load: the first size step above displayWidth x 2/9 +
// the device width (floats) against the first above the device height (integers), the larger one; a
// side no step exceeds is 1024.
int32_t surface6Side(int32_t displayWidth, int32_t deviceWidth, int32_t deviceHeight);

// The sizes start-up records once the device exists: surface 6's, and each surface's pair that
// restoreSecondarySurfaces reads.
struct SecondarySurfaceSizes {
    int32_t surface6Width;
    int32_t surface6Height;
    int32_t count;  // surfaces the device counts
    int32_t width[24];
    int32_t height[24];
};
extern SecondarySurfaceSizes secondarySurfaceSizes;
extern int32_t quickballSurfaceSize[2];

// Start-up steps 8 to 13: the device's options, the window size, the surfaces, then the device. On
// failure the troubleshooting page is written (and opened only when written), the message and reason
// go to the log and standard error, and false is returned.
bool startupGraphicsDevice(RenderDevice& device);
// Steps 12 and 13's options: before the device is made, the surfaces at their start-up sizes, the
// texture numbers the bump, displacement and horizon maps start at and the stencil; once it is made,
// the options that need it and the full viewport.
void startupDeviceOptions(RenderDevice& device, const StartupSizes& sizes);
void startupDeviceOptionsMade(RenderDevice& device);
// Step 30: the sizes above, as the device now holds them.
void startupRecordSurfaceSizes(const RenderDevice& device);
// Project load's surface steps: every surface but 6 back at its recorded square size, then surface 6
// sized for the window.
void projectLoadRestoreSurfaces(RenderDevice& device);

// How the written page is opened (the desktop's default application); tests replace it.
using OpenFileFn = bool (*)(const char* path);
extern OpenFileFn troubleshootingOpenHook;

inline constexpr const char* TROUBLESHOOTING_PAGE_PATH = "troubleshooting.html";
inline constexpr const char* DEVICE_FAILED_MESSAGE = "The graphics device could not be created.";
