#include "player/frame/frame_present.h"

#include "device/device_log.h"
#include "device/render_device.h"
#include "platform/timer/startup_trace.h"
#include "player/frame/frame_hooks.h"
#include "player/run/run_control.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

FrameCapture frameCapture;

bool frameCapturesComplete() {
    bool complete = true;
    for (const FrameCaptureRequest& request : frameCapture.frames) {
        if (request.written) continue;
        complete = false;
        if (!request.failed)
            std::fprintf(stderr, "Frame %d was not captured to %s: the run ended after %d presented frames\n",
                         request.frame, request.path.c_str(), frameCapture.presented);
    }
    return complete;
}

bool ppmWrite(const char* path, const uint8_t* rgba, int32_t width, int32_t height) {
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    std::vector<uint8_t> row(size_t(width) * 3);
    bool written = true;
    for (int32_t y = 0; y < height && written; ++y) {
        const uint8_t* source = rgba + size_t(y) * size_t(width) * 4;
        for (int32_t x = 0; x < width; ++x) std::memcpy(&row[size_t(x) * 3], source + size_t(x) * 4, 3);
        written = std::fwrite(row.data(), 1, row.size(), file) == row.size();
    }
    return std::fclose(file) == 0 && written;
}

namespace {

// Writes the back buffer for every capture that asks for frame `number`.
void captureFrame(RenderDevice& device, int32_t number) {
    for (FrameCaptureRequest& request : frameCapture.frames) {
        if (request.frame != number) continue;
        int32_t w = 0, h = 0;
        uint8_t* pixels = devReadBackBuffer(device, &w, &h);
        request.written = pixels && ppmWrite(request.path.c_str(), pixels, w, h);
        request.failed = !request.written;
        if (request.failed) {
            const std::string line = "The frame could not be captured to " + request.path;
            devLog(line.c_str());
            std::fprintf(stderr, "%s\n", line.c_str());
        }
        std::free(pixels);
    }
}

}  // namespace

void playerPresent() {
    RenderDevice& device = renderDevice();
    ++frameCapture.presented;
    captureFrame(device, frameCapture.presented);
    devPresent(device);
    // Handled at the start of the next pass, as a script's stop request is: CLOSE() runs.
    if (frameCapture.quitAfter > 0 && frameCapture.presented == frameCapture.quitAfter)
        runControl.errorCode = RUN_ERROR_STOP;
    if (frameCapture.presented == 1) startupTraceStep("first frame presented");
    frameHooks.soundFramePresented();
}

void playerPresentLoadingFrame() {
    RenderDevice& device = renderDevice();
    captureFrame(device, frameCapture.presented + 1);
    devPresent(device);
}
