/*
 * Reads the capture switches into one shared record, then counts, captures and presents frames
 * against it. The arguments must be parsed before the first present, because parsing clears the
 * whole record, the frame count included. Each present reads the back buffer first and hands it to
 * the device afterwards, since its contents cannot be relied on once presented.
 */
#include "player/frame_present.h"

#include "device/device_log.h"
#include "device/render_device.h"
#include "platform/timer/startup_trace.h"
#include "player/frame_hooks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

FrameCapture frameCapture;

bool frameCaptureFromArguments(int argc, char** argv, std::string* error) {
    frameCapture = FrameCapture{};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--capture-audio") == 0 && i + 1 < argc) {
            frameCapture.audioPath = argv[i + 1];
            i += 1;
            continue;
        }
        // An audio switch without a file name also ends up here and gets the usage text.
        if (std::strcmp(argv[i], "--capture-frame") != 0 || i + 2 >= argc) {
            *error = "Usage: player-d3d11-x64 [--capture-frame N FILE] [--capture-audio FILE]";
            return false;
        }
        char* end = nullptr;
        const long n = std::strtol(argv[i + 1], &end, 10);
        // Rejects text without digits, trailing characters such as "12x", and values outside the
        // range; the upper limit also keeps the cast to 32 bits exact.
        if (end == argv[i + 1] || *end != '\0' || n < 1 || n > 1000000000L) {
            *error = "--capture-frame needs a frame number of 1 or more.";
            return false;
        }
        frameCapture.frame = int32_t(n);
        frameCapture.path = argv[i + 2];
        i += 2;
    }
    return true;
}

bool ppmWrite(const char* path, const uint8_t* rgba, int32_t width, int32_t height) {
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    std::vector<uint8_t> row(size_t(width) * 3);
    bool written = true;
    for (int32_t y = 0; y < height && written; ++y) {
        const uint8_t* source = rgba + size_t(y) * size_t(width) * 4;
        // Copies three of every four bytes, dropping alpha.
        for (int32_t x = 0; x < width; ++x) std::memcpy(&row[size_t(x) * 3], source + size_t(x) * 4, 3);
        written = std::fwrite(row.data(), 1, row.size(), file) == row.size();
    }
    // Closing comes first in the test so that the file is closed even after a failed row, and a
    // write error that shows only at the flush still counts.
    return std::fclose(file) == 0 && written;
}

namespace {

// Writes the back buffer when the capture asks for frame `number`.
void captureFrame(RenderDevice& device, int32_t number) {
    if (frameCapture.frame > 0 && number == frameCapture.frame) {
        int32_t w = 0, h = 0;
        uint8_t* pixels = devReadBackBuffer(device, &w, &h);
        if (!pixels || !ppmWrite(frameCapture.path.c_str(), pixels, w, h)) {
            const std::string line = "The frame could not be captured to " + frameCapture.path;
            devLog(line.c_str());
            std::fprintf(stderr, "%s\n", line.c_str());
        }
        std::free(pixels);
    }
}

}  // namespace

void playerPresent() {
    RenderDevice& device = renderDevice();
    // Counted before the capture, so the first frame is number 1.
    ++frameCapture.presented;
    captureFrame(device, frameCapture.presented);
    devPresent(device);
    if (frameCapture.presented == 1) startupTraceStep("first frame presented");
    frameHooks.soundFramePresented();
}

void playerPresentLoadingFrame() {
    RenderDevice& device = renderDevice();
    // Asks for the next number without taking it: with N = 1 and nothing presented yet, every
    // loading frame writes the file; with N = 5 and 3 presented, none does.
    captureFrame(device, frameCapture.presented + 1);
    devPresent(device);
}
