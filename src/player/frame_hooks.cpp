/*
 * Builds a hook table whose listed entries point at do-nothing functions, and starts the player's
 * global table with it. Code that calls one of these entries needs no null test. Entries that
 * return something answer 0, false or null, so a caller takes its "nothing there" path until a
 * real function is installed.
 */
#include "player/frame_hooks.h"

// Filled during static initialisation, whose order between source files is not fixed: an entry
// that another file's static initialiser installs could be overwritten here.
FrameHooks frameHooks = frameHooksNone();

namespace {

void nothing() {}
void nothingInt(int32_t) {}
void nothingTwo(int32_t, int32_t) {}
void nothingScale(float, float, float) {}
int32_t zero() { return 0; }
void nothingText(const char*, float, float, float, float, float, float) {}
void nothingDevice(RenderDevice*) {}
// Leaves the record untouched, so callers must test the result before they read the pixels.
bool noImage(ImageRecord*) { return false; }
void nothingFont(int32_t, const ImageRecord*) {}
void nothingColour(float, float, float, float) {}
void nothingFloat(float) {}
void nothingProgress(LoadProgressFn) {}
char* noCompile(EffectBuffer&, const char*) { return nullptr; }

}  // namespace

FrameHooks frameHooksNone() {
    // The braces null an entry that has no assignment below; a new hook needs its own line here
    // before it can be called untested.
    FrameHooks h{};
    h.renderBackdrop = nothing;
    h.renderGrid = nothing;
    h.renderWholeFrame = nothingInt;
    h.sceneDrawDaylight = nothing;
    h.sceneDefaultGlow = zero;
    h.scriptHighlight = zero;
    h.sceneSetScreenScale = nothingScale;
    h.sceneSetTextureShift = nothingInt;
    h.stepDeferredTextureUploads = zero;
    h.applyPendingTextureSlots = nothing;
    h.sceneBumpSlotSetting = zero;
    h.effectsBindSamplers = nothing;
    h.sceneSaveObjectRadii = nothing;
    h.fontDrawString = nothingText;
    h.fontGlyphHeight = zero;
    h.sceneStartup = nothing;
    h.particleReset = nothing;
    h.soundStartup = nothing;
    h.clonesResetAll = nothing;
    h.effectsCreateBuiltIns = nothing;
    h.fontsAttachDevice = nothingDevice;
    h.textFontPrepare = nothing;
    h.textFontBuild = nothing;
    h.glyphStripDecode = noImage;
    h.interfaceFontBuild = nothingFont;
    h.environmentImageDecode = noImage;
    h.sceneSetLightingColour = nothingColour;
    h.textureSlotMakeWhite = nothingTwo;
    h.sceneFarDistanceReset = nothingFloat;
    h.sceneSetLoadProgress = nothingProgress;
    h.sceneClearAll = nothing;
    h.sceneProjectLoad = nothing;
    h.sceneRestartObjects = nothing;
    h.genRandomRewind = nothing;
    h.metaballsPrepareGrid = nothing;
    h.bufferSetEffect = noCompile;
    h.sound3DUpdate = nothing;
    h.sound3DListClear = nothing;
    h.soundFramePresented = nothing;
    return h;
}
