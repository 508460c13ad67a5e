#pragma once

// The loading screen (a full-screen quad that brightens with the load's progress) and the background
// image loader: a thread started before start-up decodes the environment image and a darkened copy;
// the frame driver turns them into textures 1100 and 1101 in the first frame after it has finished.

#include <atomic>
#include <cstdint>

struct RenderDevice;

// The scene loader's progress callback: one frame, grey progress (0.0 black to 1.0 white); nothing
// while the device refuses a frame (a minimised window).
void drawLoadingScreen(const char* stage, float progress);

struct ImageLoaderJob {
    uint8_t** imageOut;  // receives the decoded pixels
    uint8_t** darkOut;   // receives the darkened copy
};

// 0 while the thread runs, 1 once it has finished (a release store after all its other stores), 2
// once the frame driver has made the textures. The main thread reads the pixels and the size only
// after an acquire load has seen 1.
extern std::atomic<int32_t> imageLoaderState;
extern int32_t loadedImageWidth;
extern int32_t loadedImageHeight;

// The run function's two buffers, which the loader fills (null when there is no image).
extern uint8_t* loaderImagePixels;
extern uint8_t* loaderDarkPixels;

inline constexpr int32_t TEXTURE_ENVIRONMENT = 1100;
inline constexpr int32_t TEXTURE_ENVIRONMENT_DARK = 1101;

// The two ints are not used (the run function passes 1024 and 128).
void startImageLoaderThread(int32_t, int32_t, uint8_t** imageOut, uint8_t** darkOut);
void imageLoaderThreadProc(ImageLoaderJob* job);

// Waits up to milliseconds for the thread to finish and joins it; false (logged) when it has not
// finished in time, in which case it is left to run and its buffers must not be freed. A loader that
// found no image is logged once, here.
bool imageLoaderWait(int32_t milliseconds);

// Each of R, G and B becomes (c x c x c) >> 16, alpha 255.
void imageDarken(uint8_t* pixels, int32_t pixelCount);

// The frame's step: on state 1, textures 1100 and 1101 from the two buffers, then state 2.
void frameMakeEnvironmentTextures(RenderDevice& device);
