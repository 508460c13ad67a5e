#pragma once

// The calls start-up and the frame make into subsystems built above the player (the scene, its
// renders, fonts, sound, clones and built-in effects). Static set-up fills the table with entries
// that answer "nothing"; each subsystem puts its own in when it is set up.

#include <cstdint>

struct EffectBuffer;
struct ImageRecord;
struct RenderDevice;

using LoadProgressFn = void (*)(const char* stage, float progress);

struct FrameHooks {
    // Frame drawing.
    void (*renderBackdrop)();                       // the background texture or tint over the target
    void (*renderGrid)();                           // the reference grid (no run, or SHOWGRID)
    void (*renderWholeFrame)(int32_t shadows);      // the main scene
    void (*sceneDrawDaylight)();                    // the daylight pass, when the scene's flag is set
    int32_t (*sceneDefaultGlow)();                  // the glow value used while glowSize is negative
    int32_t (*scriptHighlight)();                   // HIGHLIGHT, the glow focus while glowFocus is negative
    void (*sceneSetScreenScale)(float x, float y, float z);
    void (*sceneSetTextureShift)(int32_t shift);
    // Textures and objects.
    int32_t (*stepDeferredTextureUploads)();        // non-zero while uploads remain
    void (*applyPendingTextureSlots)();
    int32_t (*sceneBumpSlotSetting)();              // the scene's bump-slot setting
    void (*effectsBindSamplers)();                  // run when that setting changes
    void (*sceneSaveObjectRadii)();
    // The frame-rate text (F10) in the default text font.
    void (*fontDrawString)(const char* text, float x, float y, float size, float r, float g, float b);
    int32_t (*fontGlyphHeight)();
    // Start-up steps of other subsystems.
    void (*sceneStartup)();
    void (*particleReset)();                       // the particle slots and their shared effects
    void (*soundStartup)();
    void (*clonesResetAll)();
    void (*effectsCreateBuiltIns)();
    // Fonts and images (the interface subsystem): the device into the built-in fonts; the text font
    // from "tahoma.ttf" (pages from 1014); the glyph strip decoded (false while it is not available);
    // an interface font built from it (light 0: pages from 2013, 1: from 2023); the environment image
    // decoded, on the loader thread (false: no image). The text font's strip may be begun early, on a
    // thread of its own, for textFontBuild to take.
    void (*fontsAttachDevice)(RenderDevice* device);
    void (*textFontPrepare)();
    void (*textFontBuild)();
    bool (*glyphStripDecode)(ImageRecord* out);
    void (*interfaceFontBuild)(int32_t light, const ImageRecord* strip);
    bool (*environmentImageDecode)(ImageRecord* out);
    // The scene's share of start-up: the lighting colour (and the RedUvizuz copy of it), the white
    // image of a texture slot, the far distance with the light-map flag cleared and mode command 18,
    // and the loading-screen callback the scene loader calls.
    void (*sceneSetLightingColour)(float r, float g, float b, float a);
    void (*textureSlotMakeWhite)(int32_t slot, int32_t size);
    void (*sceneFarDistanceReset)(float farDistance);
    void (*sceneSetLoadProgress)(LoadProgressFn callback);
    // Start-up's last scene step: every clear-selection flag set, then the main scene cleared.
    void (*sceneClearAll)();
    // Project load's scene steps (mode 0 a first load, 1 a reload): on a first load every secondary
    // scene released; the main scene's property texts, saved placements, key extents and texture
    // use, and every object woken.
    void (*sceneProjectLoad)(int32_t mode);
    // The restart's: the object workers waited for, every object woken, waited for again.
    void (*sceneRestartObjects)();
    // Other subsystems' start-up steps: the random sequence rewound, the metaball grid.
    void (*genRandomRewind)();
    void (*metaballsPrepareGrid)();
    // An effect script compiled into a buffer: null, or an error text (malloc) the caller frees.
    char* (*bufferSetEffect)(EffectBuffer& buffer, const char* text);
    // Sound: the 3D sources updated after LOOP(), their list emptied (run start, restart), and the
    // output told that a frame was presented.
    void (*sound3DUpdate)();
    void (*sound3DListClear)();
    void (*soundFramePresented)();
};

extern FrameHooks frameHooks;

// Every entry answering "nothing": no drawing, values 0, no uploads left.
FrameHooks frameHooksNone();
