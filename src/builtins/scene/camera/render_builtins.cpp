// The frame brackets of a script that draws its own frame, the clears, and the render-state built-ins.
// Each state built-in first draws what the device has queued, so queued quads keep the states they
// were queued under.

#include "builtins/scene/scene_handlers.h"

#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/view_matrices.h"
#include "player/frame/frame_drive.h"
#include "player/frame/frame_hooks.h"
#include "player/frame/script_frame.h"
#include "player/run/run_control.h"
#include "render/drawing/draw_device.h"
#include "render/drawing/quad_textures.h"
#include "render/drawing/render_states.h"
#include "script/script_records.h"

#include <iterator>

namespace {

using Args = ScriptVariable*;

// The back target and the render preset are both values of state kind 9, the kind that setRender
// also sets. The third constant is a value of kind 12, the kind behind setStencil.
constexpr int32_t TARGET_BACK = 13;
constexpr int32_t PRESET_RENDER = 20;
constexpr int32_t STENCIL_OFF = 258;

int32_t YUB_MSABI renderBegin(Args, int32_t*, const char*) {
    RenderDevice& device = drawDevice();
    // The flag is cleared here and set by renderEnd once the frame is presented, so a value of 1
    // means that no new frame has been opened since.
    renderEndPresented = 0;
    devFrameBegin(device);
    // The device's texture base and the shift held behind the hook go back to 0 together, so an
    // offset left by an earlier scene does not carry into the script's frame.
    device.sceneTextureBase = 0;
    frameHooks.sceneSetTextureShift(0);
    renderState(device, 9, TARGET_BACK);
    device.eyeOffset = 0.0f;
    // Viewport, projection and view are all set from the full view size and the current
    // viewMatrix, replacing whatever a target change left on the device.
    devSetViewport(device, 0, 0, viewWidth, viewHeight);
    devSetProjection(device, viewWidth, viewHeight);
    devSetView(device, viewMatrix);
    return 0;
}

int32_t YUB_MSABI renderEnd(Args, int32_t*, const char*) {
    frameEndPresent();
    renderEndPresented = 1;
    return 0;
}

int32_t YUB_MSABI clearRender(Args, int32_t*, const char*) {
    devClearAll(drawDevice());
    return 0;
}

int32_t YUB_MSABI clearRenderRgba(Args a, int32_t*, const char*) {
    devClearRgba(drawDevice(), a[0].floatValue, a[1].floatValue, a[2].floatValue, a[3].floatValue);
    return 0;
}

int32_t YUB_MSABI clearZBuffer(Args, int32_t*, const char*) {
    devClearDepth(drawDevice());
    return 0;
}

int32_t YUB_MSABI clearStencil(Args, int32_t*, const char*) {
    RenderDevice& device = drawDevice();
    devClearStencil(device);
    renderFlush(device);
    // These states change only after the flush, so the queued draws do not see them. The script's
    // own stencil and render settings are replaced, not restored.
    renderState(device, 12, STENCIL_OFF);
    renderState(device, 9, PRESET_RENDER);
    return 0;
}

// The flush, then each (kind, value).
template <size_t N>
int32_t states(const int32_t (&pairs)[N][2]) {
    // One flush serves the whole list, and the pairs are then applied in the order written. setCCW
    // and setCW depend on that order, since their first pair must come before the second.
    RenderDevice& device = drawDevice();
    renderFlush(device);
    for (const auto& p : pairs) renderState(device, p[0], p[1]);
    return 0;
}

int32_t stateOf(int32_t kind, int32_t value) {
    const int32_t pair[1][2] = {{kind, value}};
    return states(pair);
}

// This and the five setters below differ only in the state kind. The script's value is handed on
// unchanged.
int32_t YUB_MSABI setZBuffer(Args a, int32_t*, const char*) { return stateOf(1, a[0].intValue); }
int32_t YUB_MSABI setStencil(Args a, int32_t*, const char*) { return stateOf(12, a[0].intValue); }
int32_t YUB_MSABI setAlphaBlending(Args a, int32_t*, const char*) { return stateOf(6, a[0].intValue); }
int32_t YUB_MSABI setAlphaTest(Args a, int32_t*, const char*) { return stateOf(21, a[0].intValue); }
int32_t YUB_MSABI setRender(Args a, int32_t*, const char*) { return stateOf(9, a[0].intValue); }
int32_t YUB_MSABI setZBias(Args a, int32_t*, const char*) { return stateOf(11, a[0].intValue); }

// Value 1 of kind 4 forgets the cached cull mode, so the mode reaches the device whatever it was.
int32_t YUB_MSABI setCCW(Args, int32_t*, const char*) { return states({{4, 1}, {4, 5}}); }
int32_t YUB_MSABI setCW(Args, int32_t*, const char*) { return states({{4, 1}, {4, 4}}); }
// Turning culling off sends the single pair (4, 0), without the forgetting step that the two
// winding setters put first.
int32_t YUB_MSABI setCullOff(Args, int32_t*, const char*) { return stateOf(4, 0); }

// The only drawing done here is the flush of what is queued. Afterwards the stencil and render
// preset match what clearStencil leaves, and the depth bias is 0.
int32_t YUB_MSABI renderPlain(Args, int32_t*, const char*) {
    return states({{12, STENCIL_OFF}, {9, PRESET_RENDER}, {11, 0}});
}

// Only 1 switches the feature on; any other value, such as 2 or -1, switches it off. The sharpness
// is stored in both cases. No flush is needed, because two globals change and no device state
// does.
int32_t YUB_MSABI globalFSR(Args a, int32_t*, const char*) {
    fsrEnabled = a[0].intValue == 1 ? 1 : 0;
    rcasSharpness = a[1].floatValue;
    return 0;
}

// Handlers that take no arguments ignore the pointer they are given, so a row's signature alone
// decides what a script must pass.
const BuiltinIntRow renderIntRows[] = {
    {"int renderBEGIN()", renderBegin},
    {"int renderEND()", renderEnd},
    {"int clearRender()", clearRender},
    {"int clearRenderRGBA(float r,float g,float b,float a)", clearRenderRgba},
    {"int clearZBuffer()", clearZBuffer},
    {"int clearStencil()", clearStencil},
    {"int setZBuffer(int p)", setZBuffer},
    {"int setStencil(int p)", setStencil},
    {"int setAlphaBlending(int p)", setAlphaBlending},
    {"int setAlphaTest(int p)", setAlphaTest},
    {"int setRender(int p)", setRender},
    {"int setZBias(int zbias)", setZBias},
    {"int setCCW()", setCCW},
    {"int setCW()", setCW},
    {"int setCullOFF()", setCullOff},
    {"int render()", renderPlain},
    {"int globalFSR(int onoff,float rcas)", globalFSR},
};

}  // namespace

BuiltinRowList renderBuiltinRows() { return {renderIntRows, int32_t(std::size(renderIntRows)), nullptr, 0}; }
