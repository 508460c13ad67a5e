// Draws one of the toolkit's pictures off screen for a number of frames and writes the last frame
// read back as a binary PPM.
//   gui_demo --picture progress|fonts [--progress P] --size 320x240 --frames 3 --capture out.ppm
// progress: the default loading picture filled to P (0.5 unless given). fonts: the alphabets of the
// toolkit's three fonts (text, dark, icon label) as the windowing set-up renders them, on grey.
// A device that cannot be created prints the reason and exits with status 1; --help prints the usage.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "device/d3d11/render_device.h"
#include "device/d3d11/state_switcher.h"
#include "device/d3d11/texture_slots.h"
#include "gui/dialog_model.h"
#include "gui/fonts/bitmap_font.h"
#include "gui/windowing.h"
#include "platform/window/window_system.h"
#include "tool_args.h"

namespace {

struct Options {
    std::string picture = "progress";
    float progress = 0.5f;
    int width = 320;
    int height = 240;
    long frames = 1;
    std::string capture;
};

const char* const USAGE =
    "usage: gui_demo [--picture progress|fonts] [--progress P] [--size WxH] [--frames N] [--capture OUT.ppm]\n"
    "Draws the toolkit's picture off screen for N frames and writes the last frame as a binary PPM:\n"
    "progress, the loading picture filled to P (0 to 1); fonts, the alphabets of the three toolkit fonts.\n"
    "Status 1 when the device or the capture fails, 2 for a wrong command line.\n";

bool parse(ToolArgs& args, int argc, char** argv, Options* o) {
    if (!args.read(argc, argv, 0, 0)) return false;
    if (const char* picture = args.value("--picture")) o->picture = picture;
    if (o->picture != "progress" && o->picture != "fonts") {
        args.usageError("no picture \"" + o->picture + "\"");
        return false;
    }
    if (const char* progress = args.value("--progress")) {
        char* end = nullptr;
        const double p = std::strtod(progress, &end);
        if (end == progress || *end != 0 || !(p >= 0.0 && p <= 1.0)) {
            args.usageError(std::string("--progress takes a number from 0 to 1, not \"") + progress + "\"");
            return false;
        }
        o->progress = float(p);
    }
    if (!toolSizeOption(args, 16384, &o->width, &o->height)) return false;
    if (!args.number("--frames", 1, 1000000000L, &o->frames)) return false;
    if (const char* capture = args.value("--capture")) o->capture = capture;
    return true;
}

void drawFonts(RenderDevice& device) {
    devClearRgba(device, 0.5f, 0.5f, 0.5f, 1.0f);
    devSetState(device, 1, 0);
    devSetState(device, 6, 1);  // glyphs blend by their alpha
    static const char* const LINES[] = {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz",
                                        "0123456789 _-+*/!?.,;:()[]"};
    const struct {
        BitmapFont* font;
        float size;
    } fonts[] = {{&windowManager.textFont, 1.0f}, {&windowManager.darkFont, 1.0f}, {&windowManager.iconFont, 0.2f}};
    float y = 4.0f;
    for (const auto& f : fonts) {
        for (const char* line : LINES) {
            fontDrawString(*f.font, 4.0f, y, line, f.size, 1, 1, 1);
            y += float(f.font->stripHeight) * f.size + 2.0f;
        }
        y += 6.0f;
    }
    devSetState(device, 6, 0);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    ToolArgs args("gui_demo", USAGE,
                  {{"--picture", true}, {"--progress", true}, {"--size", true}, {"--frames", true}, {"--capture", true}});
    if (!parse(args, argc, argv, &options)) return args.status();
    RenderDevice& device = renderDevice();
    devSetWindow(device, nullptr);
    if (devCreateOrResize(device, options.width, options.height) != 1) {
        std::fprintf(stderr, "gui_demo: the graphics device could not be created: %s\n", d3d11LastCreateError().c_str());
        winPlatformShutdown();
        return 1;
    }
    devViewportFull(device);
    static uint8_t white[32 * 32 * 4];
    std::memset(white, 255, sizeof white);
    devTextureSet(device, GUI_WHITE_TEXTURE, 32, 32, white, 32, 32, 0);
    guiStaticSetup();
    guiDevice = &device;
    if (options.picture == "fonts") {
        bwSetTextureName(windowManager, 0);
        bwInitWindowing(windowManager, "tahoma.ttf", 1.0f, 300.0f, 1.0f);
    }
    int status = 0;
    for (long frame = 0; frame < options.frames; ++frame) {
        if (!devFrameBegin(device)) continue;
        if (options.picture == "fonts")
            drawFonts(device);
        else
            guiProgressDisplay(options.progress, false);  // this frame is captured, then presented here
        devFrameEndFlush(device);
        if (frame + 1 == options.frames && !options.capture.empty()) {
            int32_t w = 0, h = 0;
            uint8_t* pixels = devReadBackBuffer(device, &w, &h);
            const bool written = pixels && toolWritePpm(options.capture.c_str(), pixels, w, h);
            std::free(pixels);
            if (!written) {
                std::fprintf(stderr, "gui_demo: the frame could not be captured to \"%s\".\n", options.capture.c_str());
                status = 1;
                break;
            }
        }
        devPresent(device);
    }
    if (options.picture == "fonts") bwReleaseTextures(windowManager);
    guiDevice = nullptr;
    devOptionsClear(device);
    winPlatformShutdown();
    return status;
}
