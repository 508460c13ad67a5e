// The one toolbar: its icon strip decoded into two device textures (the strip and its disabled
// copy), buttons added in order with their tiles, their flags by id, and the function every click
// runs.

#include "builtins/runtime/gui/gui_row_lookups.h"
#include "builtins/runtime/runtime_args.h"
#include "builtins/runtime/runtime_handlers.h"

#include "device/render_device.h"
#include "device/textures/texture_slots.h"
#include "gui/dialog_model.h"
#include "gui/images/png_codec.h"
#include "gui/windowing.h"
#include "player/image_record.h"
#include "player/startup/builtin_textures.h"
#include "script/current_function.h"
#include "script/script_records.h"

#include <cstdlib>
#include <iterator>

namespace {

using Args = ScriptVariable*;

// Script calls fill one shared toolbar record: newToolbar sets the strip and draw sizes, and
// setTool reads them to place a button and cut its tile, so the strip is loaded before the buttons
// are added. Later calls find a button by its id to set or read its flags. Both textures sit in
// fixed device slots, so a new strip replaces the old one in place. The click function is stored
// apart from the buttons and is shared by them.
constexpr int32_t TOOLBAR_TEXTURE = 2035;
constexpr int32_t TOOLBAR_DISABLED_TEXTURE = 2036;

// Null until the device has been created. Callers then skip the texture work but still update the
// toolbar record.
RenderDevice* device() { return guiDevice != nullptr && guiDevice->created ? guiDevice : nullptr; }

int32_t YUB_MSABI newToolbar(Args a, int32_t*, const char*) {
    ImageRecord strip;
    imgLoadPngFile(guiRowText(a[0]), &strip, 0);
    if (!guiRowRgba(strip)) return 0;  // a file that does not open leaves the toolbar as it was
    uint8_t* disabled = toolbarImageMask(strip.pixels, strip.width, strip.height);
    // No toolbar field has changed yet, so a failed copy only has to free the strip.
    if (disabled == nullptr) {
        std::free(strip.pixels);
        return 0;
    }
    if (RenderDevice* dev = device()) {
        devTextureSet(*dev, TOOLBAR_TEXTURE, strip.width, strip.height, strip.pixels, strip.width, strip.height, 1);
        devTextureSet(*dev, TOOLBAR_DISABLED_TEXTURE, strip.width, strip.height, disabled, strip.width, strip.height,
                      1);
    }
    std::free(strip.pixels);
    std::free(disabled);
    // Set even when there was no device to upload to. Buttons added earlier keep the rectangles
    // and tile coordinates setTool gave them, as these are not computed again for the new sizes.
    toolbar.texture = TOOLBAR_TEXTURE;
    toolbar.tileWidth = a[1].intValue;
    toolbar.tileHeight = a[2].intValue;
    toolbar.stripWidth = strip.width;
    toolbar.stripHeight = strip.height;
    toolbar.drawWidth = a[3].intValue;
    toolbar.drawHeight = a[4].intValue;
    return 0;
}

int32_t YUB_MSABI freeToolbar(Args, int32_t*, const char*) {
    if (RenderDevice* dev = device()) {
        devTextureRelease(*dev, TOOLBAR_TEXTURE);
        devTextureRelease(*dev, TOOLBAR_DISABLED_TEXTURE);
    }
    toolbar.texture = -1;
    toolbarBindings.count = 0;  // the buttons stay
    return 0;
}

int32_t YUB_MSABI setTool(Args a, int32_t*, const char*) {
    const int32_t n = toolbar.count;
    // The count is also the index of the next button. A full toolbar ignores the call and still
    // returns 0.
    if (n < 0 || n >= TOOLBAR_MAX_BUTTONS) return 0;
    ToolbarButton& button = toolbar.buttons[n];
    button = ToolbarButton{};
    button.id = a[0].intValue;
    button.toggle = a[1].intValue != 0 ? 1 : 0;
    button.x = n * toolbar.drawWidth;
    button.y = n * toolbar.drawHeight;
    button.w = toolbar.drawWidth;
    button.h = toolbar.drawHeight;
    button.enabled = 1;
    // Tile n spans n to n + 1 tile widths, as a fraction of the strip. With a strip 320 wide,
    // tiles of 32 and n = 2, left is 64 and right 96, giving u from 0.2 to 0.3.
    const float strip = float(toolbar.stripWidth), left = float(n * toolbar.tileWidth),
                right = float((n + 1) * toolbar.tileWidth);
    // A toggle button's tile is drawn in by 0.2 pixel at each side and by 2 percent at top and
    // bottom. In the example above, u runs from 64.2 / 320 to 95.8 / 320.
    if (button.toggle != 0) {
        button.u0 = (left + 0.2f) / strip;
        button.u1 = (right - 0.2f) / strip;
        button.v0 = 0.02f;
        button.v1 = 0.98f;
    } else {
        button.u0 = left / strip;
        button.u1 = right / strip;
        button.v0 = 0.0f;
        button.v1 = 1.0f;
    }
    toolbar.count = n + 1;
    // The buttons share one binding index and are told apart by id.
    bwBindingAppend(toolbarBindings, TOOLBAR_BINDING_INDEX, button.id, nullptr);
    return 0;
}

// The first button with the id, in creation order.
ToolbarButton* buttonOf(int32_t id) {
    for (int32_t i = 0; i < toolbar.count && i < TOOLBAR_MAX_BUTTONS; ++i)
        if (toolbar.buttons[i].id == id) return &toolbar.buttons[i];
    return nullptr;
}

// The flag is chosen at compile time, so one body serves both enabled and checked. Any nonzero
// value is stored as 1, and an unknown id changes nothing.
template <int32_t ToolbarButton::*Flag>
int32_t YUB_MSABI setFlag(Args a, int32_t*, const char*) {
    if (ToolbarButton* button = buttonOf(a[0].intValue)) button->*Flag = a[1].intValue != 0 ? 1 : 0;
    return 0;
}

template <int32_t ToolbarButton::*Flag>
int32_t YUB_MSABI readFlag(Args a, int32_t*, const char*) {
    const ToolbarButton* button = buttonOf(a[0].intValue);
    // An unknown id reads as 0, the same as a cleared flag.
    return button != nullptr && button->*Flag == 1 ? 1 : 0;
}

int32_t YUB_MSABI functionToolbar(Args a, int32_t*, const char*) {
    // The name is looked up from the function now running. A name that finds nothing keeps the
    // earlier click function.
    if (CompiledFunction* function = guiRowFunction(currentFunction(), runtimeTextArgument(a[0])))
        toolbarFunction = function;
    return 0;
}

// The toggleTool row stores the value it is given; it does not flip the flag.
const RuntimeIntRow toolbarIntRows[] = {
    {"int newToolbar(char * pngfile,int w,int h,int drawx,int drawy)", newToolbar},
    {"int freeToolbar()", freeToolbar},
    {"int setTool(int id,int style)", setTool},
    {"int enableTool(int id,int value)", setFlag<&ToolbarButton::enabled>},
    {"int toggleTool(int id,int value)", setFlag<&ToolbarButton::checked>},
    {"int isToolEnabled(int id)", readFlag<&ToolbarButton::enabled>},
    {"int isToolChecked(int id)", readFlag<&ToolbarButton::checked>},
    {"int functionToolbar(char *sfn)", functionToolbar},
};

}  // namespace

RuntimeRowList toolbarBuiltinRows() { return {toolbarIntRows, int32_t(std::size(toolbarIntRows)), nullptr, 0}; }
