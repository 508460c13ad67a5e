// What scripts learn of the platform and the display: platform switches, screen metrics, the size
// of the current render target; the log switch and the no-effect log rows; flushing queued quads.

#include "builtins/runtime/runtime_handlers.h"

#include "device/render_device.h"
#include "device/textures/render_targets.h"
#include "player/window/display_state.h"
#include "script/current_function.h"
#include "script/script_program.h"
#include "script/script_records.h"

#include <cmath>
#include <iterator>

namespace {

// The values before measuring, which stand when the display reports no physical size (its
// metrics are then infinite, and scripts divide by them).
constexpr float UNMEASURED_DPI = 1.0f;
constexpr float UNMEASURED_INCHES = 15.6f;
// This platform draws one pixel per logical pixel.
constexpr float PIXEL_RATIO = 1.0f;
constexpr int32_t HIGH_RES_WIDTH = 2100;

// One test covers all three metrics, so a single bad value makes density and inches fall back
// together and measured values are not mixed with defaults. The screen inches need only be finite,
// while the densities must also be above zero.
bool measured() {
    const float x = displayState.pixelsPerInchX, y = displayState.pixelsPerInchY;
    return std::isfinite(x) && std::isfinite(y) && x > 0.0f && y > 0.0f && std::isfinite(displayState.screenInches);
}

float dpiX() { return measured() ? displayState.pixelsPerInchX : UNMEASURED_DPI; }
float dpiY() { return measured() ? displayState.pixelsPerInchY : UNMEASURED_DPI; }
float inches() { return measured() ? displayState.screenInches : UNMEASURED_INCHES; }

int32_t YUB_MSABI answerOne(ScriptVariable*, int32_t*, const char*) { return 1; }
int32_t YUB_MSABI answerZero(ScriptVariable*, int32_t*, const char*) { return 0; }

float YUB_MSABI getScreenDPI(ScriptVariable*, int32_t*, const char*) { return dpiX(); }
float YUB_MSABI getScreenInches(ScriptVariable*, int32_t*, const char*) { return inches(); }

float YUB_MSABI getScreenScale(ScriptVariable*, int32_t*, const char*) {
    const float x = dpiX(), y = dpiY();
    // The diagonal density over 110, times the inches over 20: a diagonal density of 110 on a 20
    // inch screen gives 1. At 96 pixels per inch both ways and 15.6 inches the result is about
    // 0.96.
    return std::sqrt(x * x + y * y) * 0.009090909f * inches() * 0.05f * PIXEL_RATIO;
}

float YUB_MSABI getDesktopScale(ScriptVariable*, int32_t*, const char*) {
    const float factor = displayState.desktopScale;
    // Only an infinite or NaN scale is replaced by 1; other values, zero included, are passed on.
    return PIXEL_RATIO * (std::isfinite(factor) ? factor : 1.0f);
}

// Looks at the display's width, so the answer does not depend on the render target. The comparison
// is strict: 2100 answers 0 and 2101 answers 1.
int32_t YUB_MSABI isHighRes(ScriptVariable*, int32_t*, const char*) { return displayState.width > HIGH_RES_WIDTH; }
// Follows from the constant ratio of 1, so this answers 0.
int32_t YUB_MSABI isRetina(ScriptVariable*, int32_t*, const char*) { return PIXEL_RATIO > 1.1f; }

// The xRender, getScreenX and getScreenWidth rows all lead here, so they answer with the selected
// target's width and change when another target is selected.
int32_t YUB_MSABI targetWidth(ScriptVariable*, int32_t*, const char*) { return devTargetWidth(renderDevice()); }
int32_t YUB_MSABI targetHeight(ScriptVariable*, int32_t*, const char*) { return devTargetHeight(renderDevice()); }

int32_t YUB_MSABI logScript(ScriptVariable* args, int32_t*, const char*) {
    const int32_t toggle = args[0].intValue;
    CompiledFunction* f = currentFunction();
    // Sets the flag on the program that owns the running function. Nothing happens for values
    // other than 0 and 1, or when there is no current function or it has no program.
    if (f && f->program && (toggle == 0 || toggle == 1)) f->program->logFlag = uint8_t(toggle);
    return 0;
}

int32_t YUB_MSABI flush(ScriptVariable*, int32_t*, const char*) {
    devFlushBatches(renderDevice());
    return 0;
}

const RuntimeIntRow platformIntRows[] = {
    // One handler serves the three switches.
    {"int isWindows()", answerOne},
    {"int isGLES30()", answerOne},
    {"int hasRealKeyboard()", answerOne},
    {"int isRecentPlatform()", answerOne},
    {"int isHighRes()", isHighRes},
    {"int isRetina()", isRetina},
    {"int xRender()", targetWidth},
    {"int yRender()", targetHeight},
    {"int getScreenX()", targetWidth},
    {"int getScreenY()", targetHeight},
    {"int getScreenWidth()", targetWidth},
    {"int getScreenHeight()", targetHeight},
    {"int logScript(int toggle)", logScript},
    {"int LOG(char *_s)", answerZero},
    {"int LOGi(int n)", answerZero},
    {"int LOGf(float n)", answerZero},
    {"int flush()", flush},
};

const RuntimeFloatRow platformFloatRows[] = {
    {"float getScreenDPI()", getScreenDPI},
    {"float getScreenInches()", getScreenInches},
    {"float getScreenScale()", getScreenScale},
    {"float getDesktopScale()", getDesktopScale},
};

}  // namespace

RuntimeRowList platformBuiltinRows() {
    // The list points into the constant tables above, which last as long as the program, and the
    // counts follow their size, so a new row needs no other change here.
    return {platformIntRows, int32_t(std::size(platformIntRows)), platformFloatRows, int32_t(std::size(platformFloatRows))};
}
