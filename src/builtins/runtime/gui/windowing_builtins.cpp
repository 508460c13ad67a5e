// The toolkit switched on and off, its frame pass, its textures, colours and frame lines, the
// on-screen keyboard and the loading-progress displays: each row sets a few window-manager fields or
// calls one toolkit operation.

#include "builtins/runtime/gui/gui_row_lookups.h"
#include "builtins/runtime/runtime_args.h"
#include "builtins/runtime/runtime_handlers.h"

#include "device/render_device.h"
#include "device/state_switcher.h"
#include "gui/dialog_model.h"
#include "gui/menu_draw.h"
#include "gui/virtual_keyboard.h"
#include "gui/windowing.h"
#include "gui/windows_frame.h"
#include "player/window/display_state.h"
#include "script/current_function.h"
#include "script/progress_hooks.h"
#include "script/script_records.h"

#include <cmath>
#include <iterator>

// Scripts set up, restyle, run and release the window toolkit through these calls, most of which
// write to the shared windowManager. After initWindowing has given it textures, a font and a
// scale, drawAndManageWindowing runs one pass each time it is called, and killWindowing releases
// the textures. The three pad settings are kept in this array, outside the window manager. The
// progress calls work differently: they attach a hook to the script function that is running.
int32_t guiPadSettings[3] = {};

namespace {

using Args = ScriptVariable*;

// What a negative texture number stands for.
constexpr int32_t GUI_DEFAULT_TEXTURE = 998;

// Zero is a texture number like any other; only negative numbers are replaced.
int32_t textureOrDefault(int32_t nt) { return nt < 0 ? GUI_DEFAULT_TEXTURE : nt; }

RenderDevice* drawingDevice() { return guiDevice != nullptr && guiDevice->created ? guiDevice : nullptr; }

int32_t YUB_MSABI initWindowing(Args a, int32_t*, const char*) {
    // One number serves panels and buttons at first; textureWindowing and textureWindowingButton
    // can then change each alone.
    windowManager.panelTexture = windowManager.buttonTexture = textureOrDefault(a[0].intValue);
    bwSetTextureName(windowManager, 0);
    int32_t width = 0, height = 0;
    guiRowScreenSize(&width, &height);
    // The screen's height in millimetres: its pixels over the pixels per millimetre. (The density is
    // per inch: the height over it alone would be inches, which the size table would read as a
    // screen a few millimetres high.) A display without a physical size has no density to divide by.
    const float density = displayState.pixelsPerInchY / 25.4f;
    // With 1080 pixels at 96 per inch, the density is about 3.78 pixels per millimetre and the
    // height 285.75 mm. A zero, negative, infinite or NaN density gives a size of 0.
    const float screenSize = std::isfinite(density) && density > 0.0f ? float(height) / density : 0.0f;
    bwInitWindowing(windowManager, guiRowText(a[2]), a[1].floatValue, screenSize, displayState.uiScale);
    return 0;
}

int32_t YUB_MSABI killWindowing(Args, int32_t*, const char*) {
    bwReleaseTextures(windowManager);
    return 0;
}

int32_t YUB_MSABI drawAndManageWindowing(Args, int32_t*, const char*) {
    RenderDevice* device = drawingDevice();
    if (device != nullptr) {
        devSetState(*device, 1, 0);
        devSetState(*device, 4, 1);
        devSetState(*device, 4, 5);
    }
    // Runs without a device too; only the state changes and the flush around it depend on one.
    bwManageWindowsFrame(0);
    if (device != nullptr) {
        // The queued batches go out while state 1 is still 0. Restoring it first would let them be
        // drawn with the state meant for what follows the pass.
        devFlushBatches(*device);
        devSetState(*device, 1, 1);
    }
    return 0;
}

int32_t YUB_MSABI refreshWindowing(Args, int32_t*, const char*) {
    // The table may have empty places, so each one is tested before its menu tree is reset.
    for (MenuList* bar : menuBarTable)
        if (bar != nullptr) bwResetMenuTree(windowManager, bar);
    return 0;
}

int32_t YUB_MSABI textureWindowing(Args a, int32_t*, const char*) {
    windowManager.panelTexture = textureOrDefault(a[0].intValue);
    return 0;
}

int32_t YUB_MSABI textureWindowingButton(Args a, int32_t*, const char*) {
    windowManager.buttonTexture = textureOrDefault(a[0].intValue);
    return 0;
}

int32_t YUB_MSABI colorWindowing(Args a, int32_t*, const char*) {
    const int32_t tag = a[0].intValue;
    // There are four colours, 0 to 3; another tag is ignored and still returns 0. The components
    // are stored without clamping.
    if (tag < 0 || tag > 3) return 0;
    windowManager.colours[tag][0] = a[1].floatValue;
    windowManager.colours[tag][1] = a[2].floatValue;
    windowManager.colours[tag][2] = a[3].floatValue;
    return 0;
}

int32_t YUB_MSABI quadLinesWindowing(Args a, int32_t*, const char*) {
    windowManager.drawFrames = a[0].intValue != 0 ? 1 : 0;
    return 0;
}

int32_t YUB_MSABI quadLinesBlackWindowing(Args a, int32_t*, const char*) {
    windowManager.blackFrames = a[0].intValue != 0 ? 1 : 0;
    return 0;
}

int32_t YUB_MSABI quadLinesReliefWindowing(Args a, int32_t*, const char*) {
    // Kept as a size, unlike the two frame switches above, which are reduced to 0 or 1.
    windowManager.reliefSize = a[0].intValue;
    return 0;
}

int32_t YUB_MSABI toggleVirtualKeyboard(Args a, int32_t*, const char*) {
    bwToggleVirtualKeyboard(windowManager, a[0].intValue);
    return 0;
}

int32_t YUB_MSABI doVirtualKeyboard(Args a, int32_t*, const char*) {
    bwDoVirtualKeyboard(windowManager, a[0].intValue);
    return 0;
}

// The slot is fixed at compile time by the table: splitViewPad writes 0, specialPad 1 and
// drawVirtualPad 2. The value is stored as given, not reduced to 0 or 1.
template <int Setting>
int32_t YUB_MSABI storePadSetting(Args a, int32_t*, const char*) {
    guiPadSettings[Setting] = a[0].intValue;
    return 0;
}

int32_t YUB_MSABI drawProgress(Args, int32_t*, const char*) {
    // The hook belongs to the calling function, so with no function running there is nothing to
    // attach it to.
    if (CompiledFunction* caller = currentFunction()) caller->progressHook = bwDrawLoadingProgress;
    return 0;
}

int32_t YUB_MSABI drawCustomProgress(Args a, int32_t*, const char*) {
    CompiledFunction* caller = currentFunction();
    // Forgets the last value shown (-1), so the first report acts.
    setCustomProgressFunction(guiRowFunction(caller, runtimeTextArgument(a[0])));
    // Installed after the script function has been set, so the hook finds the new one from its
    // first run. That setting is shared and changes even when there is no caller to hook.
    if (caller != nullptr) caller->progressHook = bwRunProgressCallback;
    return 0;
}

const RuntimeIntRow windowingIntRows[] = {
    {"int initWindowing(int nt,float scale,char *namefont)", initWindowing},
    {"int killWindowing()", killWindowing},
    {"int drawAndManageWindowing()", drawAndManageWindowing},
    {"int refreshWindowing()", refreshWindowing},
    {"int textureWindowing(int nt)", textureWindowing},
    {"int textureWindowingButton(int nt)", textureWindowingButton},
    {"int colorWindowing(int tag,float r,float g,float b)", colorWindowing},
    {"int quadLinesWindowing(int onoff)", quadLinesWindowing},
    {"int quadLinesBlackWindowing(int onoff)", quadLinesBlackWindowing},
    {"int quadLinesReliefWindowing(int size)", quadLinesReliefWindowing},
    {"int toggleVirtualKeyboard(int onoff)", toggleVirtualKeyboard},
    {"int doVirtualKeyboard(int onoff)", doVirtualKeyboard},
    {"int splitViewPad(int onoff)", storePadSetting<0>},
    {"int specialPad(int onoff)", storePadSetting<1>},
    {"int drawVirtualPad(int onoff)", storePadSetting<2>},
    {"int DrawProgress()", drawProgress},
    {"int DrawCustomProgress(char * _fnname)", drawCustomProgress},
};

}  // namespace

RuntimeRowList windowingBuiltinRows() { return {windowingIntRows, int32_t(std::size(windowingIntRows)), nullptr, 0}; }
