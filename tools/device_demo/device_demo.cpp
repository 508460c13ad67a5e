// Draws a picture through the render device for a number of frames and writes the last frame read
// back as a binary PPM. Off screen by default; --window shows the frames in a window.
//   device_demo --picture clear --size 320x240 --frames 3 --capture out.ppm [--window]
// A device that cannot be created prints the reason and exits with status 1.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "device/d3d11/render_device.h"
#include "device/d3d11/state_switcher.h"
#include "platform/window/window_system.h"

namespace {

struct Options {
    std::string picture = "clear";
    int width = 320;
    int height = 240;
    long frames = 1;
    std::string capture;
    bool window = false;
};

bool parse(int argc, char** argv, Options* o) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--window") {
            o->window = true;
        } else if (arg == "--picture" && value) {
            o->picture = argv[++i];
        } else if (arg == "--size" && value) {
            if (std::sscanf(argv[++i], "%dx%d", &o->width, &o->height) != 2 || o->width < 1 || o->height < 1)
                return false;
        } else if (arg == "--frames" && value) {
            o->frames = std::strtol(argv[++i], nullptr, 10);
            if (o->frames < 1) return false;
        } else if (arg == "--capture" && value) {
            o->capture = argv[++i];
        } else {
            return false;
        }
    }
    return o->picture == "clear";
}

intptr_t windowProc(WinWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == WM_DESTROY) winPostQuitMessage(0);
    return winDefWindowProc(window, message, wParam, lParam);
}

bool writePpm(const std::string& path, const uint8_t* rgba, int32_t w, int32_t h) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    std::fprintf(file, "P6\n%d %d\n255\n", w, h);
    for (int32_t i = 0; i < w * h; ++i) std::fwrite(rgba + size_t(i) * 4, 1, 3, file);
    return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, &options)) {
        std::fprintf(stderr,
                     "usage: device_demo --picture clear [--size WxH] [--frames N] [--capture out.ppm] [--window]\n");
        return 2;
    }
    RenderDevice& device = renderDevice();
    WinWindow* window = nullptr;
    if (options.window) {
        WinWindowClass windowClass{0, windowProc, nullptr, 0, "DeviceDemo"};
        winRegisterClass(windowClass);
        window = winCreateWindow("DeviceDemo", "device demo", WS_OVERLAPPEDWINDOW, 0, 0, options.width, options.height);
        if (!window) {
            std::fprintf(stderr, "The window could not be opened.\n");
            return 1;
        }
        winShowWindow(window, SW_SHOWNORMAL);
    }
    devSetWindow(device, window);
    device.stencilEnabled = 1;
    if (devCreateOrResize(device, options.width, options.height) != 1) {
        std::fprintf(stderr, "The graphics device could not be created: %s\n", d3d11LastCreateError().c_str());
        winPlatformShutdown();
        return 1;
    }
    devViewportFull(device);
    bool open = true;
    for (long frame = 0; frame < options.frames && open; ++frame) {
        WinMessage message;
        while (winPeekMessage(&message)) {
            if (message.message == WM_QUIT) open = false;
            winDispatchMessage(&message);
        }
        if (!devFrameBegin(device)) continue;
        devClearRgba(device, 0.2f, 0.4f, 0.6f, 1.0f);
        devFrameEndFlush(device);
        if (frame + 1 == options.frames && !options.capture.empty()) {
            int32_t w = 0, h = 0;
            uint8_t* pixels = devReadBackBuffer(device, &w, &h);
            bool written = pixels && writePpm(options.capture, pixels, w, h);
            std::free(pixels);
            if (!written) {
                std::fprintf(stderr, "The frame could not be captured to %s.\n", options.capture.c_str());
                return 1;
            }
        }
        devPresent(device);
    }
    devOptionsClear(device);
    winPlatformShutdown();
    return 0;
}
