// The fog, glow and exposure built-ins: the fog layers the frame render draws and one fog band drawn at
// once, the glow settings the frame driver reads, the glow drawn on demand through a script function or
// from a surface, the scene's glow textures, and the average brightness of a texture.

#include "builtins/scene/camera/camera_view.h"
#include "builtins/scene/scene_handlers.h"
#include "builtins/scene/textures/image_slots.h"

#include "device/draw/glow_passes.h"
#include "device/draw/quad_batches.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/render_targets.h"
#include "device/textures/texture_slots.h"
#include "device/textures/texture_store.h"
#include "device/view_matrices.h"
#include "player/frame/frame_drive.h"
#include "player/frame/frame_hooks.h"
#include "render/drawing/draw_device.h"
#include "render/drawing/quad_textures.h"
#include "render/frame/frame_helpers.h"
#include "render/light_settings.h"
#include "scene/frame/frame_setup.h"
#include "scene/scene_context.h"
#include "scene/textures/texture_slot.h"
#include "script/run/executor.h"
#include "script/script_records.h"

#include <cstdlib>
#include <iterator>

// Keeps the fog and glow settings that scripts change and draws fog, glow and exposure passes on
// request. The setters store into process-wide variables and draw nothing themselves.
// renderDrawGlow runs a script function into SECONDARY2 and lets glowFilter write the result to
// SECONDARY3; the surface variant starts at the filter. Both hold a GlowRender, which puts the
// render state back when its block ends. calculateExposition keeps its last result here and
// measures again when exposureCounter is 0, and fogGlowRunStartReset returns part of this state to
// its starting values.
float exposureValue = 0.0f;
// Position in the cycle of 13 calls; 0 means that the next call measures.
int32_t exposureCounter = 0;

namespace {

using Args = ScriptVariable*;

constexpr int32_t GLOW_SOURCE = 50039;  // SECONDARY2
constexpr int32_t GLOW_TARGET = 50040;  // SECONDARY3
// Distance between a texture's number and that of its glow copy: texture 5 has its copy at 2053.
constexpr int32_t GLOW_SHIFT = 2048;

// --- fog

template <int32_t Mode>
int32_t YUB_MSABI setVolumetricFog(Args a, int32_t*, const char*) {
    // The mode also serves as the on switch: the two rows store 1 or 2, and unsetFog stores 0.
    fogMode = Mode;
    fogTexture = a[0].intValue;
    fogNear = a[1].floatValue;
    fogFar = a[2].floatValue;
    return 0;
}

// Texture, distances, colour, alpha and layer count are kept, so a later setVolumetricFog needs to
// give only its own three values.
int32_t YUB_MSABI unsetFog(Args, int32_t*, const char*) {
    fogMode = 0;
    return 0;
}

// The integers are stored as given, with no clamping.
int32_t YUB_MSABI setColorFog(Args a, int32_t*, const char*) {
    for (int k = 0; k < 3; ++k) fogColour[k] = a[k].intValue;
    return 0;
}

int32_t YUB_MSABI setFogAlpha(Args a, int32_t*, const char*) {
    fogAlpha = a[0].floatValue;
    return 0;
}

int32_t YUB_MSABI setDetailFog(Args a, int32_t*, const char*) {
    fogLayers = a[0].intValue;
    return 0;
}

// One band at distance z over the whole target, depth tested without writing; nt is bound as given.
int32_t YUB_MSABI drawBrouillard(Args a, int32_t*, const char*) {
    RenderDevice& d = drawDevice();
    const float rgba[4] = {a[1].floatValue, a[2].floatValue, a[3].floatValue, a[4].floatValue};
    devSetState(d, 1, 1);
    devSetState(d, 1, 17);
    // The band covers the size of the current target and uses the projection the device holds at
    // this moment.
    fogBandDraw(float(devTargetWidth(d)), float(devTargetHeight(d)), a[0].floatValue, d.projection, a[5].intValue, rgba);
    // Flushed at once, while the states set for the band are still in force.
    devFlushBatches(d);
    return 0;
}

// --- glow settings

int32_t YUB_MSABI setGlow(Args a, int32_t*, const char*) {
    glowSettings.size = a[0].intValue;
    glowSettings.focus = a[1].intValue;
    return 0;
}

int32_t YUB_MSABI setGlowMisc(Args a, int32_t*, const char*) {
    glowSettings.aspect = a[0].floatValue;
    glowSettings.divisor = a[1].floatValue;
    return 0;
}

// A name that no function has yields null and so removes the glow function set before.
int32_t YUB_MSABI setGlowFunction(Args a, int32_t*, const char*) {
    glowSettings.function = scriptFunctionNamed(a[0]);
    return 0;
}

int32_t YUB_MSABI setGlowTextureShift(Args a, int32_t*, const char*) {
    // Exactly 1 turns the shift on; any other value, 2 included, turns it off.
    glowSettings.textureShift = a[0].intValue == 1 ? GLOW_SHIFT : 0;
    return 0;
}

// Textures 2048 + i of the current scene's used slots: made from the slot's pixels (with a mip chain),
// or an alias of texture i when it keeps none; or released.
int32_t YUB_MSABI setGlowTextureShiftReload(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    RenderDevice& d = drawDevice();
    const bool build = a[0].intValue == 1;
    for (int32_t i = 0; i < SCENE_TEXTURE_SLOTS; ++i) {
        const TextureSlot& slot = s->textureSlots[i];
        // Unused slots are passed over both when building and when releasing.
        if (slot.inUse == 0) continue;
        const int32_t glow = GLOW_SHIFT + i;
        // Released in both directions: before a rebuild this drops the old copy, and when
        // switching off it is the whole work.
        devTextureRelease(d, glow);
        if (!build) continue;
        // Pixels with a zero width or height count as none, and the slot then gets an alias.
        if (slot.pixels != nullptr && slot.width > 0 && slot.height > 0)
            devTextureSet(d, glow, slot.width, slot.height, slot.pixels, slot.width, slot.height, TEXTURE_FLAG_MIPMAP);
        else
            devTextureAlias(d, glow, i);
    }
    s->glowTexturesMade = build ? 1 : 0;
    // The shift follows the copies, so it is not left pointing at textures that were just
    // released.
    glowSettings.textureShift = build ? GLOW_SHIFT : 0;
    return 0;
}

int32_t YUB_MSABI zfarGlow(Args a, int32_t*, const char*) {
    glowDistance = a[0].floatValue;
    return 0;
}

// --- glow on demand

// The source surface filtered into SECONDARY3, then the target, camera view and shift put back.
void glowFilter(RenderDevice& d, int32_t source, int32_t glow, int32_t focus, bool pow2) {
    // The target is chosen first because the width and height read below must be those of
    // SECONDARY3.
    devSetState(d, 9, GLOW_TARGET);
    devSetState(d, 6, 0);
    devSetState(d, 1, 0);
    // Source 0 leaves stage 0 as it is, which renderDrawGlowSurface relies on for values that are
    // no surface.
    if (source != 0) devBindStage0(d, source);
    const float w = float(devTargetWidth(d)), h = float(devTargetHeight(d));
    // A larger glow gives a smaller intensity: with the divisor at 48, glow 1 gives 1/48 and glow
    // 2 gives 1/96. Glow 0 is taken apart to avoid dividing by zero.
    const float intensity = glow != 0 ? 1.0f / (glowSettings.divisor * float(glow)) : 0.0f;
    // Aspect of the view, not of the target: 1920 by 1080 gives about 1.78. A height of 0 falls
    // back to 1.
    const float ratio = viewHeight > 0 ? float(viewWidth) / float(viewHeight) : 1.0f;
    if (pow2)
        devGlowPassPow2(d, 0, 0, w, h, intensity, focus, glowSettings.aspect, ratio);
    else
        devGlowPass(d, 0, 0, w, h, intensity, focus, glowSettings.aspect, ratio);
}

// Saves the render state on construction and restores it on destruction. The scene pointer is kept
// too, so the restore reaches the same scene even if currentScene changes in between.
struct GlowRender {
    RenderDevice& d;
    SceneContext* s;
    int32_t target, code, shift;
    uint8_t occlusion;
    // The initialisers copy the old values before the body overwrites the occlusion flag and the
    // texture base.
    explicit GlowRender(RenderDevice& device)
        : d(device), s(currentScene), target(device.currentTarget), code(currentTargetCode),
          shift(device.sceneTextureBase), occlusion(currentScene->occlusionAggressive) {
        s->occlusionAggressive = 0;
        d.sceneTextureBase = glowSettings.textureShift;
    }
    // The camera view is sent again because renderDrawGlow replaces the projection and the view.
    ~GlowRender() {
        sceneSetRenderTarget(s, target);
        currentTargetCode = code;
        cameraSendView();
        d.sceneTextureBase = shift;
        s->occlusionAggressive = occlusion;
    }
};

template <bool Pow2>
int32_t YUB_MSABI renderDrawGlow(Args a, int32_t*, const char*) {
    // Looked up before any state is touched: with no such function the call answers 0 and draws
    // nothing.
    CompiledFunction* f = scriptFunctionNamed(a[2]);
    if (f == nullptr) return 0;
    RenderDevice& d = drawDevice();
    {
        // The inner block ends before the return, so the old target is back when the script gets
        // its answer.
        GlowRender keep(d);
        devSetState(d, 9, GLOW_SOURCE);
        devSetState(d, 8, 36);
        devClearAll(d);
        devSetState(d, 1, 1);
        devSetState(d, 4, 5);
        devSetProjection(d, viewWidth, viewHeight);
        Mat4 identity;
        mat4InitIdentity(identity);
        // An identity view means the script function starts without the camera's transform.
        devSetView(d, identity);
        // Code that reads currentTargetCode while the function runs finds SECONDARY2; the
        // destructor puts the old code back.
        currentTargetCode = GLOW_SOURCE;
        runScriptFunction(f, nullptr, nullptr);
        // Quads still waiting must reach SECONDARY2 now, since glowFilter switches the target to
        // SECONDARY3.
        devFlushBatches(d);
        glowFilter(d, -2, a[0].intValue, a[1].intValue, Pow2);
    }
    return GLOW_TARGET;
}

// SECONDARY1 .. SECONDARY9 bind their surface; any other value filters what stage 0 holds.
template <bool Pow2>
int32_t YUB_MSABI renderDrawGlowSurface(Args a, int32_t*, const char*) {
    const int32_t surf = a[2].intValue;
    // Surface 50040, which is SECONDARY3, is mapped to its texture; a value such as 7 gives 0 and
    // no bind.
    const int32_t source = surf >= SECONDARY_ID_FIRST && surf < SECONDARY_ID_FIRST + 9 ? mapSecondaryTextureId(surf) : 0;
    RenderDevice& d = drawDevice();
    {
        GlowRender keep(d);
        glowFilter(d, source, a[0].intValue, a[1].intValue, Pow2);
    }
    return GLOW_TARGET;
}

// --- exposure

// The grey of nt drawn over SECONDARY1 and read back: the mean of the first byte, every 13th call.
float YUB_MSABI calculateExposition(Args a, int32_t*, const char*) {
    // Rendering and reading back happen on this call alone; the next 12 return the stored value
    // and do not look at nt.
    if (exposureCounter == 0) {
        RenderDevice& d = drawDevice();
        EffectBuffer* effect = postEffect(POST_GREY);
        const int32_t target = d.currentTarget;
        devSetState(d, 9, SECONDARY_ID_FIRST);
        const float w = float(devTargetWidth(d)), h = float(devTargetHeight(d));
        devSetViewport(d, 0, 0, int32_t(w), int32_t(h));
        devResetProjection(d);
        const float white[4] = {1, 1, 1, 1};
        if (effect != nullptr) drawPostEffectQuad(*effect, mapSecondaryTextureId(a[0].intValue), 0, 0, w, h, white);
        // The caller's target is back before the pixels are read.
        sceneSetRenderTarget(currentScene, target);
        uint8_t* pixels = nullptr;
        int32_t pw = 0, ph = 0;
        devReadSecondary(d, SECONDARY_ID_FIRST, &pixels, &pw, &ph);
        if (pixels != nullptr && pw > 0 && ph > 0) {
            // 64-bit sums are needed for large surfaces: 7680 by 4320 pixels of value 255 add up
            // to 8460288000, beyond 32 bits.
            const int64_t n = int64_t(pw) * ph;
            int64_t sum = 0;
            // Pixels are four bytes apart and one byte of each is taken, so the mean lies between
            // 0 and 255.
            for (int64_t i = 0; i < n; ++i) sum += pixels[i * 4];
            exposureValue = float(double(sum) / double(n));
        }
        // The buffer belongs to this function after the read; freeing null does nothing.
        std::free(pixels);
    }
    // Runs 0, 1, up to 12 and back to 0, so calls 1, 14 and 27 measure.
    exposureCounter = exposureCounter >= 12 ? 0 : exposureCounter + 1;
    return exposureValue;
}

const BuiltinIntRow fogGlowIntRows[] = {
    {"int setVolumetricFog(int nt,float zf1,float zf2)", setVolumetricFog<1>},
    {"int setVolumetricFogNoErase(int nt,float zf1,float zf2)", setVolumetricFog<2>},
    {"int unsetFog()", unsetFog},
    {"int setColorFog(int R,int G,int B)", setColorFog},
    {"int setFogAlpha(float al)", setFogAlpha},
    {"int setDetailFog(int nb)", setDetailFog},
    {"int drawBrouillard(float z,float r,float g,float b,float a,int nt)", drawBrouillard},
    {"int setGlow(int glow,int focus)", setGlow},
    {"int setGlowMisc(float aspect,float div)", setGlowMisc},
    {"int setGlowFunction(char *_function_name)", setGlowFunction},
    {"int setGlowTextureShift(int onoff)", setGlowTextureShift},
    {"int setGlowTextureShiftReload(int onoff)", setGlowTextureShiftReload},
    {"int zfarGlow(float z)", zfarGlow},
    {"int renderDrawGlow(int glow,int focus,char *function_name)", renderDrawGlow<false>},
    {"int renderDrawGlowPow2(int glow,int focus,char *function_name)", renderDrawGlow<true>},
    {"int renderDrawGlowSurface(int glow,int focus,int surf)", renderDrawGlowSurface<false>},
    {"int renderDrawGlowSurfacePow2(int glow,int focus,int surf)", renderDrawGlowSurface<true>},
};

const BuiltinFloatRow fogGlowFloatRows[] = {
    {"float calculateExposition(int nt)", calculateExposition},
};

}  // namespace

BuiltinRowList fogGlowBuiltinRows() {
    return {fogGlowIntRows, int32_t(std::size(fogGlowIntRows)), fogGlowFloatRows, int32_t(std::size(fogGlowFloatRows))};
}

// Fog is switched off but its other values stay, as do the glow function and the texture shift.
// Clearing the counter makes the first exposure call of the run measure afresh instead of
// returning the old value.
void fogGlowRunStartReset() {
    fogMode = 0;
    glowSettings.size = glowSettings.focus = -1;
    glowSettings.aspect = 0.1f;
    glowSettings.divisor = 48.0f;
    exposureCounter = 0;
}
