// Draws one of the toolkit's pictures off screen for a number of frames and writes the last frame
// read back as a binary PPM.
//   gui_demo --picture progress|fonts|widgets [--progress P] [--folder DIR] [--input FILE]
//            --size 320x240 --frames 3 --capture out.ppm
// progress: the default loading picture filled to P (0.5 unless given). fonts: the alphabets of the
// toolkit's three fonts (text, dark, icon label) as the windowing set-up renders them, on grey.
// widgets: one dialog holding every kind of item (a list box of 40 entries, a file control on the
// folder DIR); "item ID KIND x y w h" is printed per item (screen rectangles), then "frame F id N" for
// each frame whose dialog draw activated item N. FILE holds one input event a line, written into the
// input state before frame F: "F move X Y", "F press", "F release", "F key CODE" or "F char C".
// A device that cannot be created prints the reason and exits with status 1; --help prints the usage.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "device/d3d11/render_device.h"
#include "device/d3d11/state_switcher.h"
#include "device/d3d11/texture_slots.h"
#include "gui/dialog_draw.h"
#include "gui/dialog_model.h"
#include "gui/file_selector.h"
#include "gui/fonts/bitmap_font.h"
#include "gui/windowing.h"
#include "platform/window/window_system.h"
#include "player/input_state.h"
#include "tool_args.h"

namespace {

struct Options {
    std::string picture = "progress";
    float progress = 0.5f;
    int width = 320;
    int height = 240;
    long frames = 1;
    std::string capture;
    std::string folder;
    std::string input;
};

// One line of the input file.
struct InputEvent {
    long frame;
    std::string what;  // move, press, release, key, char
    long a = 0, b = 0;
};

const char* const USAGE =
    "usage: gui_demo [--picture progress|fonts|widgets] [--progress P] [--folder DIR] [--input FILE]\n"
    "                [--size WxH] [--frames N] [--capture OUT.ppm]\n"
    "Draws the toolkit's picture off screen for N frames and writes the last frame as a binary PPM:\n"
    "progress, the loading picture filled to P (0 to 1); fonts, the alphabets of the three toolkit fonts;\n"
    "widgets, a dialog of every item kind with a file control on DIR, driven by the events of FILE\n"
    "(lines \"F move X Y\", \"F press\", \"F release\", \"F key CODE\", \"F char C\", applied before frame F).\n"
    "Status 1 when the device or the capture fails, 2 for a wrong command line.\n";

bool parse(ToolArgs& args, int argc, char** argv, Options* o) {
    if (!args.read(argc, argv, 0, 0)) return false;
    if (const char* picture = args.value("--picture")) o->picture = picture;
    if (o->picture != "progress" && o->picture != "fonts" && o->picture != "widgets") {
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
    if (const char* folder = args.value("--folder")) o->folder = folder;
    if (const char* input = args.value("--input")) o->input = input;
    return true;
}

// The events of the input file; false (reported) for an unreadable file or a malformed line.
bool readInput(ToolArgs& args, const std::string& path, std::vector<InputEvent>* events) {
    if (!toolReadableFile(args, path.c_str())) return false;
    std::ifstream in(path);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        InputEvent e{};
        std::string arg;
        if (!(words >> e.frame)) {
            if (line.find_first_not_of(" \t") == std::string::npos) continue;
        } else if (words >> e.what) {
            bool good = e.frame >= 0;
            if (e.what == "move")
                good = good && static_cast<bool>(words >> e.a >> e.b);
            else if (e.what == "key")
                good = good && static_cast<bool>(words >> e.a) && e.a >= 0 && e.a < INPUT_KEY_COUNT;
            else if (e.what == "char") {
                good = good && static_cast<bool>(words >> arg) && arg.size() == 1;
                if (good) e.a = uint8_t(arg[0]);
            }
            else
                good = good && (e.what == "press" || e.what == "release");
            if (good && !(words >> arg)) {
                events->push_back(e);
                continue;
            }
        }
        args.refuse("\"" + path + "\": line " + std::to_string(number) + " is not an input event");
        return false;
    }
    return true;
}

void applyInput(const InputEvent& e) {
    InputState& in = inputState;
    if (e.what == "move") {
        in.mouseX = int32_t(e.a);
        in.mouseY = int32_t(e.b);
    } else if (e.what == "press") {
        in.leftButton = 1;
    } else if (e.what == "release") {
        in.leftButton = 0;
    } else if (e.what == "key") {
        in.keys[e.a] = 1;
    } else {
        in.charCode = int32_t(e.a);
        in.charPending = 1;
    }
}

const char* kindName(int32_t kind) {
    static const char* const NAMES[] = {"statictext", "textctrl", "checkbox", "staticbox", "bitmap", "bitmapbutton",
                                        "button", "slider", "filectrl", "listbox", "gauge", "panel"};
    return kind >= 0 && kind < 12 ? NAMES[kind] : "unknown";
}

template <typename T>
T* addItem(bwDialog* d, int32_t kind, int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, const char* text) {
    auto* item = new T;
    item->kind = kind;
    item->id = id;
    item->x = x, item->y = y, item->w = w, item->h = h;
    bwSetItemText(item, text);
    bwAppendItem(d->root, item);
    return item;
}

// The widgets dialog: every kind the scripts can create.
bwDialog* buildWidgets(const Options& o) {
    bwDialog* d = bwDialogAt(bwNewDialog("Widgets", 10, 30, 610, 400));
    addItem<StaticTextItem>(d, BW_TYPE_STATICTEXT, 1, 10, 10, 200, 20, "Every widget kind");
    auto* field = addItem<TextCtrlItem>(d, BW_TYPE_TEXTCTRL, 2, 10, 40, 200, 24, "");
    bwTextCtrlAppend(field, "text");
    addItem<DialogItem>(d, BW_TYPE_CHECKBOX, 3, 10, 75, 150, 20, "Check");
    addItem<DialogItem>(d, BW_TYPE_STATICBOX, 4, 220, 10, 170, 80, "Box");
    const int32_t bitmap = bwNewBitmapItem(d->root, 240, 30, 40, 40);
    if (bitmap >= 0) {
        std::vector<uint8_t> picture(8 * 8 * 4, 255);
        for (int32_t i = 0; i < 64; ++i) picture[size_t(i) * 4 + 1] = uint8_t(i * 4);
        bwBitmapSetPixels(static_cast<BitmapItem*>(d->root->children[bitmap]), picture.data(), 8, 8);
    }
    addItem<DialogItem>(d, BW_TYPE_BUTTON, 6, 10, 105, 100, 24, "Button");
    auto* slider = addItem<DialogItem>(d, BW_TYPE_SLIDER, 7, 10, 140, 200, 20, "");
    slider->maximum = 10;
    slider->value = 3;
    auto* gauge = addItem<GaugeItem>(d, BW_TYPE_GAUGE, 10, 10, 175, 200, 24, "");
    gauge->range = 100;
    gauge->position = 40;
    auto* list = addItem<ListBoxItem>(d, BW_TYPE_LISTBOX, 9, 220, 100, 170, 200, "");
    for (int32_t i = 0; i < 40; ++i) list->entries[list->entryCount++] = strdup(("entry " + std::to_string(i)).c_str());
    const int32_t files = bwNewFileCtrlItem(d->root, 8, 0, 400, 10, 200, 290);
    if (files >= 0) {
        auto* control = static_cast<FileCtrlItem*>(d->root->children[files]);
        bwFileCtrlSetWildcard(control, "All files|*.*");
        if (!o.folder.empty()) bwFileSelectorScan(control, o.folder.c_str());
    }
    // Screen rectangles: the body starts one title line below the dialog's top.
    const int32_t body = int32_t(float(d->y) + float(windowManager.textFont.stripHeight) * d->scale *
                                                   windowManager.dialogTextScale);
    for (int32_t i = 0; i < d->root->childCount; ++i) {
        const DialogItem* item = d->root->children[i];
        std::printf("item %d %s %d %d %d %d\n", item->id, kindName(item->kind), d->x + item->x, body + item->y,
                    item->w, item->h);
    }
    return d;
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
                  {{"--picture", true}, {"--progress", true}, {"--size", true}, {"--frames", true}, {"--capture", true},
                   {"--folder", true}, {"--input", true}});
    if (!parse(args, argc, argv, &options)) return args.status();
    std::vector<InputEvent> events;
    if (!options.input.empty() && !readInput(args, options.input, &events)) return TOOL_REFUSED;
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
    const bool windowing = options.picture == "fonts" || options.picture == "widgets";
    if (windowing) {
        bwSetTextureName(windowManager, 0);
        bwInitWindowing(windowManager, "tahoma.ttf", 1.0f, 300.0f, 1.0f);
    }
    bwDialog* widgets = nullptr;
    if (options.picture == "widgets") {
        windowManager.dialogTextScale = 1.0f;  // the glyphs at their rendered size, whatever the screen
        widgets = buildWidgets(options);
    }
    int status = 0;
    for (long frame = 0; frame < options.frames; ++frame) {
        for (const InputEvent& e : events)
            if (e.frame == frame) applyInput(e);
        if (!devFrameBegin(device)) continue;
        if (options.picture == "fonts") {
            drawFonts(device);
        } else if (widgets != nullptr) {
            devClearRgba(device, 0, 0, 0, 1);
            devViewportFull(device);
            bwDrawAsFocused(windowManager);
            const int32_t id = bwDrawDialog(windowManager, widgets);
            if (id != -1) std::printf("frame %ld id %d\n", frame, id);
            windowManager.caretClock += 0.1f;
            devSetState(device, 6, 0);
        } else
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
    std::fflush(stdout);
    guiTablesReset();
    if (windowing) bwReleaseTextures(windowManager);
    guiDevice = nullptr;
    devOptionsClear(device);
    winPlatformShutdown();
    return status;
}
