#pragma once

// Services of the script's 2D drawing: the quad colours, the mapping of render-target ids to the
// device's secondary-surface texture numbers, the sharpening copy of a render target to the back
// buffer, and the full-screen post effects (exposure, sharpening, both, and the blend of two textures
// holding packed 16-bit values), each made on first use and kept.

#include <cstdint>

struct EffectBuffer;

inline constexpr int32_t SECONDARY_ID_FIRST = 50038;  // SECONDARY1
inline constexpr int32_t SECONDARY_ID_LAST = 50058;   // SECONDARY21

// SECONDARY1 .. SECONDARY21 become -1 .. -21; any other id is returned as it is.
int32_t mapSecondaryTextureId(int32_t id);

struct QuadColorState {
    float colour[4] = {1, 1, 1, 1};  // of every quad without colour arguments
    float second[4] = {1, 1, 1, 1};  // the gradient's second colour
    int32_t flip = 0;
};
extern QuadColorState quadColorState;
extern uint8_t fsrEnabled;   // the script switched the sharpening copy on
extern float rcasSharpness;  // its strength

// What a run starts with: white quads, sharpening off.
void quadRunStartReset();

// POST_GREY: the texture's grey 0.3 r + 0.6 g + 0.1 b in every colour channel, alpha 1 (the exposure
// measurement).
enum PostEffect : int32_t { POST_EXPOSURE, POST_SHARPEN, POST_SHARPEN_EXPOSURE, POST_MERGE, POST_GREY, POST_EFFECT_COUNT };

// The effect script of a post effect.
const char* postEffectText(PostEffect which);
// The post effect's buffer on the drawing device, made on first use (attached, the unit mesh, the
// effect compiled from its script) and kept.
EffectBuffer* postEffect(PostEffect which);
void postEffectsRelease();

// How an effect script becomes the buffer's effect: the device's compile (the default), or a stand-in
// tests put in; null leaves the buffer without an effect (its quads draw nothing).
using EffectFromScriptFn = void (*)(EffectBuffer& buffer, const char* text);
extern EffectFromScriptFn postEffectCompile;
extern const EffectFromScriptFn postEffectCompileWithDevice;

// Draws one quad of a device texture number through a post effect's buffer (the caller has set its
// constants), coordinates (0, 0) to (1, 1) in colour rgba, at once, and selects the built-in quad
// effect again.
void drawPostEffectQuad(EffectBuffer& effect, int32_t textureNumber, float x, float y, float w, float h,
                        const float* rgba);

// Replaces a full-target copy of SECONDARY4, 5 or 6 to the back buffer by the sharpening copy while
// sharpening is on; false (nothing drawn) otherwise.
bool renderRcasQuad(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h);
