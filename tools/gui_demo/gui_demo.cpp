// Draws one of the toolkit's pictures off screen for a number of frames and writes the last frame
// read back as a binary PPM.
//   gui_demo --picture progress|fonts|widgets [--progress P] [--folder DIR] [--input FILE]
//            --size 320x240 --frames 3 --capture out.ppm
// progress: the default loading picture filled to P (0.5 unless given). fonts: the alphabets of the
// toolkit's three fonts (text, dark, icon label) as the windowing set-up renders them, on grey.
// widgets: one dialog holding every kind of item (a list box of 40 entries, a file control on the
// folder DIR); "item ID KIND x y w h" is printed per item (screen rectangles), then "frame F id N" for
// each frame whose dialog draw activated item N. FILE holds one input event a line, written into the
// input state before frame F: "F move X Y", "F press", "F release", "F rpress", "F rrelease",
// "F key CODE" or "F char C".
// gui: the whole frame pass over a menu bar, a toolbar of four buttons, two overlapping dialogs, a
// context menu (opened by a right press) and the on-screen keyboard, every id bound to a function of a
// small script that prints "id N option O". At start "toolbar K ID x y w h", "dialog SLOT x y w h" and
// "button SLOT ID x y w h" are printed; after the last frame "bar SLOT K ID x y w h" and
// "menu SLOT K ID x y w h" for the entries of every open bar and menu as last drawn.
// A device that cannot be created prints the reason and exits with status 1; --help prints the usage.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "gui/dialog_draw.h"
#include "gui/dialog_model.h"
#include "foundation/abi.h"
#include "gui/file_selector.h"
#include "gui/fonts/bitmap_font.h"
#include "gui/menu_draw.h"
#include "gui/toolbar.h"
#include "gui/virtual_keyboard.h"
#include "gui/windowing.h"
#include "gui/windows_frame.h"
#include "host/builtin_table.h"
#include "script/compile/compile_errors.h"
#include "script/run/executor.h"
#include "script/compile/name_lookups.h"
#include "script/compile/program_completion.h"
#include "script/script_program.h"
#include "script/script_records.h"
#include "script/compile/source_stream.h"
#include "script/compile/top_level_compile.h"
#include "platform/window/window_system.h"
#include "player/window/input_state.h"
#include "device/device_log.h"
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
    "usage: gui_demo [--picture progress|fonts|widgets|gui] [--progress P] [--folder DIR] [--input FILE]\n"
    "                [--size WxH] [--frames N] [--capture OUT.ppm] [--log FILE]\n"
    "Draws the toolkit's picture off screen for N frames and writes the last frame as a binary PPM:\n"
    "progress, the loading picture filled to P (0 to 1); fonts, the alphabets of the three toolkit fonts;\n"
    "widgets, a dialog of every item kind with a file control on DIR, driven by the events of FILE\n"
    "(lines \"F move X Y\", \"F press\", \"F release\", \"F rpress\", \"F rrelease\", \"F key CODE\",\n"
    "\"F char C\", applied before frame F); gui, the frame pass over menus, toolbar, dialogs and keyboard.\n"
    "--log keeps the engine log in FILE (else it goes to a temporary folder removed at exit).\n"
    "Status 1 when the device or the capture fails, 2 for a wrong command line.\n";

bool parse(ToolArgs& args, int argc, char** argv, Options* o) {
    if (!args.read(argc, argv, 0, 0)) return false;
    if (const char* picture = args.value("--picture")) o->picture = picture;
    if (o->picture != "progress" && o->picture != "fonts" && o->picture != "widgets" &&
        o->picture != "gui") {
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
                good = good && (e.what == "press" || e.what == "release" || e.what == "rpress" ||
                                e.what == "rrelease");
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
    } else if (e.what == "rpress") {
        in.rightButton = 1;
    } else if (e.what == "rrelease") {
        in.rightButton = 0;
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

// The gui picture's script: every bound id prints its event.
int32_t YUB_MSABI printEvent(ScriptVariable* args, int32_t*, const char*) {
    std::printf("id %d option %d\n", args[0].intValue, args[1].intValue);
    return 0;
}

const char* const GUI_SCRIPT =
    "{\nvoid event()\n{\nprintEvent(MESSAGE_ID, MESSAGE_OPTION);\n}\n"
    "void OPEN()\n{\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n}\n";

// Compiled through the host against the built-in table with the printing row; null (reported) on
// errors.
ScriptProgram* compileGuiScript() {
    static const BuiltinRow rows[] = {
        {BUILTIN_FUNCTION, "int printEvent(int id, int option)", nullptr, nullptr, printEvent, nullptr, nullptr}};
    static std::vector<BuiltinRow> table = builtinTableWithRows(rows, std::size(rows));
    setCompileErrorMode(COMPILE_ERRORS_LISTED);
    clearCompileErrors();
    setCompileErrorFunction(nullptr);
    SourceStream stream{};
    sourceStreamFromText(&stream, GUI_SCRIPT);
    auto* program = createScriptProgram(static_cast<ScriptProgram*>(::operator new(sizeof(ScriptProgram))));
    compileTopLevel(program, &stream);
    releaseSourceStream(&stream);
    if (compileErrorList().messages.empty())
        compileScriptUnit(program, table.data(), const_cast<HostValueRow*>(mainHostValueTable));
    for (const std::string& message : compileErrorList().messages) std::fprintf(stderr, "gui_demo: %s\n", message.c_str());
    const bool good = compileErrorList().messages.empty();
    clearCompileErrors();
    if (good) return program;
    clearScriptProgram(program);
    destroyScriptProgram(program);
    ::operator delete(program);
    return nullptr;
}

// A strip of four 16 x 16 icon tiles on the key colour (192, 192, 192) and its grey copy, as
// textures 2035 and 2036.
void toolbarStrip(RenderDevice& device) {
    constexpr int32_t W = 64, H = 16;
    std::vector<uint8_t> strip(size_t(W) * H * 4), grey(strip.size());
    static const uint8_t COLOURS[4][3] = {{230, 60, 60}, {60, 200, 60}, {60, 90, 230}, {230, 200, 40}};
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            const int32_t t = x / 16, lx = x % 16;
            const bool inside = lx >= 3 && lx < 13 && y >= 3 && y < 13;
            uint8_t* p = &strip[(size_t(y) * W + size_t(x)) * 4];
            uint8_t* q = &grey[(size_t(y) * W + size_t(x)) * 4];
            for (int32_t c = 0; c < 3; ++c) p[c] = inside ? COLOURS[t][c] : 192;
            p[3] = inside ? 255 : 0;
            q[0] = q[1] = q[2] = 128;
            q[3] = p[3];
        }
    devTextureSet(device, TOOLBAR_ICON_TEXTURE, W, H, strip.data(), W, H, 0);
    devTextureSet(device, TOOLBAR_GREY_TEXTURE, W, H, grey.data(), W, H, 0);
}

// The gui picture's elements, every id bound to the script's one function; the start lines printed.
void buildGui(ScriptProgram* program, int32_t* contextMenu) {
    CompiledFunction* event = functionTableEntry(program->openFn, findFunctionIndex(program->openFn, "event"));
    WindowManager& m = windowManager;
    MenuList* bar = menuBarTable[menuBarNew()];
    MenuList* file = menuTable[menuNew()];
    MenuList* recent = menuTable[menuNew()];
    menuListAppend(file, 21, "Open");
    menuListAppendSubmenu(file, recent, "Recent");
    menuListAppend(file, 23, "Disabled");
    menuListSetFlag(file, 23, 0);
    menuListAppend(recent, 31, "first.txt");
    menuListAppendSubmenu(bar, file, "File");
    menuListAppend(bar, 40, "Help");
    for (int32_t id : {21, 23, 31, 40}) bwBindingAppend(menuBarBindings, 0, id, event);

    *contextMenu = menuNew();
    menuListAppend(menuTable[*contextMenu], 61, "Copy");
    menuListAppend(menuTable[*contextMenu], 62, "Paste");
    for (int32_t id : {61, 62}) bwBindingAppend(contextMenuBindings, *contextMenu, id, event);

    bwToolbarInit(toolbar);
    toolbar.texture = TOOLBAR_ICON_TEXTURE;
    toolbar.stripWidth = 64, toolbar.stripHeight = 16, toolbar.tileWidth = 16, toolbar.tileHeight = 16;
    for (int32_t i = 0; i < 4; ++i) {
        ToolbarButton& b = toolbar.buttons[toolbar.count++];
        b.id = 71 + i;
        b.enabled = i == 3 ? 0 : 1;
        b.toggle = i == 2 ? 1 : 0;
        b.u0 = float(i) / 4, b.u1 = float(i + 1) / 4, b.v0 = 0, b.v1 = 1;
        bwBindingAppend(toolbarBindings, TOOLBAR_BINDING_INDEX, b.id, nullptr);
    }
    toolbarFunction = event;

    const int32_t back = bwNewDialog("Back", 40, 120, 300, 200);
    const int32_t front = bwNewDialog("Front", 200, 200, 300, 200);
    bwNewButtonItem(bwDialogAt(back)->root, 81, "Behind", 20, 20, 100, 28);
    bwNewButtonItem(bwDialogAt(front)->root, 82, "Press", 20, 20, 100, 28);
    bwNewButtonItem(bwDialogAt(front)->root, 83, "Other", 20, 70, 100, 28);
    for (int32_t slot : {back, front})
        for (int32_t id : {81, 82, 83}) bwBindingAppend(dialogBindings, slot, id, event);
    bwToggleVirtualKeyboard(m, 1);

    m.menuBarShown = 1;
    const ToolbarGeometry g = bwToolbarGeometry(m, toolbar, 1.0f);
    for (int32_t i = 0; i < toolbar.count; ++i)
        std::printf("toolbar %d %d %d %d %d %d\n", i, toolbar.buttons[i].id, int32_t(float(i) * g.pitch), int32_t(g.top),
                    int32_t(g.hover), int32_t(g.hover));
    for (int32_t slot = 0; slot < GUI_TABLE_SIZE; ++slot) {
        const bwDialog* d = dialogTable[slot];
        if (d == nullptr) continue;
        std::printf("dialog %d %d %d %d %d\n", slot, d->x, d->y, d->w, d->h);
        const int32_t body = int32_t(float(d->y) + float(m.textFont.stripHeight) * d->scale * m.dialogTextScale);
        for (int32_t i = 0; i < d->root->childCount; ++i) {
            const DialogItem* item = d->root->children[i];
            std::printf("button %d %d %d %d %d %d\n", slot, item->id, d->x + item->x, body + item->y, item->w, item->h);
        }
    }
}

// The entries of every open bar and menu, as last drawn.
void printOpenMenus() {
    for (int32_t slot = 0; slot < GUI_TABLE_SIZE; ++slot) {
        const MenuList* bar = menuBarTable[slot];
        if (bar != nullptr)
            for (int32_t k = 0; k < bar->count; ++k) {
                const MenuEntry& e = bar->entries[k];
                std::printf("bar %d %d %d %d %d %d %d\n", slot, k, e.id, e.x, e.y, e.w, e.h);
            }
        const MenuList* menu = menuTable[slot];
        if (menu != nullptr && menu->open != 0)
            for (int32_t k = 0; k < menu->count; ++k) {
                const MenuEntry& e = menu->entries[k];
                std::printf("menu %d %d %d %d %d %d %d\n", slot, k, e.id, e.x, e.y, e.w, e.h);
            }
    }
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
                   {"--folder", true}, {"--input", true}, {"--log", true}});
    if (!parse(args, argc, argv, &options)) return args.status();
    devLogSetPath(toolLogPath(args).c_str());
    std::vector<InputEvent> events;
    if (!options.input.empty() && !readInput(args, options.input, &events)) return TOOL_REFUSED;
    RenderDevice& device = renderDevice();
    devSetWindow(device, nullptr);
    if (devCreateOrResize(device, options.width, options.height) != 1) {
        std::fprintf(stderr, "gui_demo: the graphics device could not be created: %s\n", devCreateErrorText().c_str());
        winPlatformShutdown();
        return 1;
    }
    devViewportFull(device);
    static uint8_t white[32 * 32 * 4];
    std::memset(white, 255, sizeof white);
    devTextureSet(device, GUI_WHITE_TEXTURE, 32, 32, white, 32, 32, 0);
    guiStaticSetup();
    guiDevice = &device;
    const bool windowing = options.picture != "progress";
    if (windowing) {
        bwSetTextureName(windowManager, 0);
        bwInitWindowing(windowManager, "tahoma.ttf", 1.0f, 300.0f, 1.0f);
    }
    bwDialog* widgets = nullptr;
    if (options.picture == "widgets") {
        windowManager.dialogTextScale = 1.0f;  // the glyphs at their rendered size, whatever the screen
        widgets = buildWidgets(options);
    }
    ScriptProgram* program = nullptr;
    int32_t contextMenu = -1;
    if (options.picture == "gui") {
        windowManager.dialogTextScale = 1.0f;
        windowManager.menuTextScale = 1.0f;
        windowManager.screenWidth = device.width;
        windowManager.screenHeight = device.height;
        program = compileGuiScript();
        if (program == nullptr) {
            guiTablesReset();
            bwReleaseTextures(windowManager);
            guiDevice = nullptr;
            winPlatformShutdown();
            return 1;
        }
        toolbarStrip(device);
        buildGui(program, &contextMenu);
    }
    int status = 0;
    for (long frame = 0; frame < options.frames; ++frame) {
        for (const InputEvent& e : events)
            if (e.frame == frame) applyInput(e);
        if (!devFrameBegin(device)) continue;
        if (options.picture == "fonts") {
            drawFonts(device);
        } else if (program != nullptr) {
            // A right press opens the context menu at the mouse, as the script's refresh would.
            if (inputState.rightButton != 0 && menuTable[contextMenu] != nullptr) {
                bwPlaceContextMenu(windowManager, menuTable[contextMenu]);
                openContextMenu = contextMenu;
                inputState.leftButton = inputState.rightButton = 0;
            }
            devClearRgba(device, 0.1f, 0.1f, 0.3f, 1);
            devViewportFull(device);
            bwManageWindowsFrame(0);
            std::fflush(stdout);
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
    if (program != nullptr) printOpenMenus();
    std::fflush(stdout);
    guiTablesReset();
    if (program != nullptr) {
        bwToolbarInit(toolbar);
        devTextureRelease(device, TOOLBAR_ICON_TEXTURE);
        devTextureRelease(device, TOOLBAR_GREY_TEXTURE);
        clearScriptProgram(program);
        destroyScriptProgram(program);
        ::operator delete(program);
    }
    if (windowing) bwReleaseTextures(windowManager);
    guiDevice = nullptr;
    devOptionsClear(device);
    winPlatformShutdown();
    return status;
}
