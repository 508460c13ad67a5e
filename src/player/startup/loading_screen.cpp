#include "player/startup/loading_screen.h"

#include "device/device_log.h"
#include "device/draw/quad_batches.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "player/frame/frame_hooks.h"
#include "player/frame/frame_present.h"
#include "player/image_record.h"
#include "player/run/run_stop_watch.h"
#include "player/startup/builtin_textures.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

std::atomic<int32_t> imageLoaderState{0};
int32_t loadedImageWidth = 0;
int32_t loadedImageHeight = 0;
uint8_t* loaderImagePixels = nullptr;
uint8_t* loaderDarkPixels = nullptr;

namespace {

constexpr const char* OWNER_ENVIRONMENT = "ENVIRO";

ImageLoaderJob imageLoaderJob{};
// The loader's thread and its hand-over, never destroyed: a player that ends (a refused device, a
// quit) while the loader still decodes must not destroy a joinable thread or a mutex the thread is
// about to take.
struct LoaderSync {
    std::thread thread;
    std::mutex mutex;
    std::condition_variable done;
};
LoaderSync& loaderSync = *new LoaderSync;
std::thread& loaderThread = loaderSync.thread;
std::mutex& loaderMutex = loaderSync.mutex;
std::condition_variable& loaderDone = loaderSync.done;
bool loaderFinished = true;
bool environmentMissingLogged = false;

}  // namespace

void drawLoadingScreen(const char*, float progress) {
    // The window's quit, F12 and Escape end a load as they end a run.
    runStopWatchLook();
    RenderDevice& device = renderDevice();
    if (!devFrameBegin(device)) return;
    devClearAll(device);
    devSetState(device, 4, 5);
    devBindStage0(device, TEXTURE_WHITE);
    devQuadRgb(device, 0, 0, float(device.width), float(device.height), 0, 0, 1, 1, progress, progress, progress);
    devFrameEndFlush(device);
    playerPresentLoadingFrame();
}

void imageDarken(uint8_t* pixels, int32_t pixelCount) {
    for (int32_t i = 0; i < pixelCount; ++i) {
        uint8_t* p = pixels + size_t(i) * 4;
        for (int32_t k = 0; k < 3; ++k) {
            const uint32_t c = p[k];
            p[k] = uint8_t((c * c * c) >> 16);
        }
        p[3] = 255;
    }
}

void imageLoaderThreadProc(ImageLoaderJob* job) {
    ImageRecord image;
    if (frameHooks.environmentImageDecode(&image) && image.pixels && image.width > 0 && image.height > 0) {
        *job->imageOut = image.pixels;
        const size_t bytes = size_t(image.width) * size_t(image.height) * 4;
        auto* dark = static_cast<uint8_t*>(std::malloc(bytes));
        *job->darkOut = dark;
        if (dark) {
            std::memcpy(dark, image.pixels, bytes);
            imageDarken(dark, image.width * image.height);
        }
        loadedImageWidth = image.width;
        loadedImageHeight = image.height;
    } else {
        std::free(image.pixels);
        loadedImageWidth = loadedImageHeight = 0;
    }
    imageLoaderState.store(1, std::memory_order_release);
    std::lock_guard<std::mutex> lock(loaderMutex);
    loaderFinished = true;
    loaderDone.notify_all();
}

void startImageLoaderThread(int32_t, int32_t, uint8_t** imageOut, uint8_t** darkOut) {
    // A loader still running from an earlier run of the player in this process is waited for first.
    if (loaderThread.joinable() && !imageLoaderWait(5000)) return;
    imageLoaderJob = ImageLoaderJob{imageOut, darkOut};
    imageLoaderState.store(0, std::memory_order_relaxed);
    {
        std::lock_guard<std::mutex> lock(loaderMutex);
        loaderFinished = false;
    }
    loaderThread = std::thread(imageLoaderThreadProc, &imageLoaderJob);
}

bool imageLoaderWait(int32_t milliseconds) {
    if (!loaderThread.joinable()) return true;
    std::unique_lock<std::mutex> lock(loaderMutex);
    if (!loaderDone.wait_for(lock, std::chrono::milliseconds(milliseconds), [] { return loaderFinished; })) {
        devLog("The background image loader has not finished: its buffers are left as they are.");
        return false;
    }
    lock.unlock();
    loaderThread.join();
    // Said here, once the thread is known to be done, so the note stands at the same place in every log.
    if (loadedImageWidth == 0 && !environmentMissingLogged) {
        environmentMissingLogged = true;
        devLog("The environment image is not available: textures 1100 and 1101 are not made.");
    }
    return true;
}

void frameMakeEnvironmentTextures(RenderDevice& device) {
    // A run that captures frames draws the same pictures on a busy machine as on an idle one: its
    // first frame waits for the environment rather than show the frames before the decode ends.
    if (imageLoaderState.load(std::memory_order_acquire) == 0 && !frameCapture.frames.empty())
        imageLoaderWait(60000);
    if (imageLoaderState.load(std::memory_order_acquire) != 1) return;
    if (loaderImagePixels && loaderDarkPixels) {
        devSetTextureOwner(device, OWNER_ENVIRONMENT);
        const int32_t w = loadedImageWidth, h = loadedImageHeight;
        // The textures take the decoded pixels as their own level 0 (and free them with it).
        devTextureAdopt(device, TEXTURE_ENVIRONMENT, w, h, loaderImagePixels, 0);
        devTextureAdopt(device, TEXTURE_ENVIRONMENT_DARK, w, h, loaderDarkPixels, 0);
        devSetTextureOwner(device, nullptr);
        loaderImagePixels = loaderDarkPixels = nullptr;
    }
    imageLoaderState.store(2, std::memory_order_relaxed);
}
