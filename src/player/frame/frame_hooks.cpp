#include "player/frame/frame_hooks.h"

FrameHooks frameHooks = frameHooksNone();

namespace {

void frameHooksNothing() {}
void frameHooksNothingInt(int32_t) {}
void nothingTwo(int32_t, int32_t) {}
void nothingScale(float, float, float) {}
int32_t frameHooksZero() { return 0; }
void nothingText(const char*, float, float, float, float, float, float) {}
void nothingDevice(RenderDevice*) {}
bool noImage(ImageRecord*) { return false; }
void nothingFont(int32_t, const ImageRecord*) {}
void nothingColour(float, float, float, float) {}
void nothingFloat(float) {}
void nothingProgress(LoadProgressFn) {}
char* noCompile(EffectBuffer&, const char*) { return nullptr; }

}  // namespace

FrameHooks frameHooksNone() {
    FrameHooks h{};
    h.renderBackdrop = frameHooksNothing;
    h.renderGrid = frameHooksNothing;
    h.renderWholeFrame = frameHooksNothingInt;
    h.sceneDrawDaylight = frameHooksNothing;
    h.sceneDefaultGlow = frameHooksZero;
    h.scriptHighlight = frameHooksZero;
    h.sceneSetScreenScale = nothingScale;
    h.sceneSetTextureShift = frameHooksNothingInt;
    h.stepDeferredTextureUploads = frameHooksZero;
    h.applyPendingTextureSlots = frameHooksNothing;
    h.sceneBumpSlotSetting = frameHooksZero;
    h.effectsBindSamplers = frameHooksNothing;
    h.sceneSaveObjectRadii = frameHooksNothing;
    h.fontDrawString = nothingText;
    h.fontGlyphHeight = frameHooksZero;
    h.sceneStartup = frameHooksNothing;
    h.particleReset = frameHooksNothing;
    h.soundStartup = frameHooksNothing;
    h.clonesResetAll = frameHooksNothing;
    h.effectsCreateBuiltIns = frameHooksNothing;
    h.fontsAttachDevice = nothingDevice;
    h.textFontPrepare = frameHooksNothing;
    h.textFontBuild = frameHooksNothing;
    h.glyphStripDecode = noImage;
    h.interfaceFontBuild = nothingFont;
    h.environmentImageDecode = noImage;
    h.sceneSetLightingColour = nothingColour;
    h.textureSlotMakeWhite = nothingTwo;
    h.sceneFarDistanceReset = nothingFloat;
    h.sceneSetLoadProgress = nothingProgress;
    h.sceneClearAll = frameHooksNothing;
    h.sceneProjectLoad = frameHooksNothingInt;
    h.sceneRestartObjects = frameHooksNothing;
    h.genRandomRewind = frameHooksNothing;
    h.metaballsPrepareGrid = frameHooksNothing;
    h.bufferSetEffect = noCompile;
    h.sound3DUpdate = frameHooksNothing;
    h.sound3DListClear = frameHooksNothing;
    h.soundFramePresented = frameHooksNothing;
    return h;
}
