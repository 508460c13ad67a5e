/*
 * Keeps the scripts of the full-screen post effects and draws quads through them. postEffect
 * compiles a script into a buffer the first time it is asked for and keeps that buffer until
 * postEffectsRelease; drawPostEffectQuad selects a buffer, draws one quad and puts the built-in
 * quad effect back. renderRcasQuad combines the two for the sharpening copy, setting the effect's
 * constants before the draw. The colour, switch and strength globals are shared with the callers
 * and read at the moment of drawing.
 */
#include "render/drawing/quad_textures.h"

#include "device/buffers/effect_storage.h"
#include "device/buffers/mesh_buffers.h"
#include "device/device_log.h"
#include "device/draw/draw_selection.h"
#include "device/draw/quad_batches.h"
#include "device/effects/effect_compile.h"
#include "device/effects/effect_params.h"
#include "device/render_device.h"
#include "device/textures/render_targets.h"
#include "device/textures/texture_slots.h"
#include "render/drawing/draw_device.h"
#include "render/drawing/render_states.h"

#include <cstdlib>

QuadColorState quadColorState;
uint8_t fsrEnabled = 0;
float rcasSharpness = 0.0f;

namespace {

// The device's own compile; a script it refuses leaves the buffer without an effect (its quads draw
// nothing) and says why in the log.
void compileWithDevice(EffectBuffer& buffer, const char* text) {
    // A null result means success. The message is otherwise owned here and goes back through
    // std::free, so it must not be deleted.
    if (char* error = devBufferSetEffect(buffer, text)) {
        devLog(error);
        std::free(error);
    }
}

}  // namespace

// Read only when postEffect makes a buffer: a function put in later does not touch the effects
// already made until postEffectsRelease clears them.
EffectFromScriptFn postEffectCompile = compileWithDevice;
const EffectFromScriptFn postEffectCompileWithDevice = compileWithDevice;

namespace {

// One slot per PostEffect value, null until postEffect fills it.
EffectBuffer* quadTextureEffects[POST_EFFECT_COUNT] = {};


// The exposure formula, shared by two effects: a luminance raised to PARAM.y and offset by PARAM.x
// brightens the colour by that much of itself.
#define EXPOSURE_LINES                                  \
    "t.x = col.x*0.3 + col.y*0.6 + col.z*0.1;\n"        \
    "t.x = PARAM.x + pow(t.x,PARAM.y);\n"               \
    "col.xyz = col.xyz + col.xyz*t.x;\n"                \
    "col = saturate(col);\n"                            \
    "col.w = 1.0;\n"                                    \
    "Out = col;\n"

// Ends inside [DEFINES], so a script can add its own declarations before QUAD_POSITION opens the
// technique.
#define QUAD_HEAD                                       \
    "[VERTEXFORMAT]\nXYZ DIFFUSE TEX0\n[DEFINES]\nTEXTURE Tex;\nMATRIX PROJ;\n"

#define QUAD_POSITION "[TECHNIQUE]\n[PASS0]\n[POSITION]\noPos = iPos *4 PROJ;\n"

#define SHARPEN_HEAD                                                                     \
    QUAD_HEAD "PSVECTOR SIZETEX;\nPSVECTOR SIZEDEST;\nPSVECTOR RCAS;\n"

#define SHARPEN_BODY                                                                     \
    QUAD_POSITION "[DIFFUSE]\noDiffuse = iDiffuse;\n[MAPPING0]\noTexture0.xy = iTexture0.xy;\n" \
    "[PSFUNCTIONS]\nfloat4 FSRSample(float2 m)\n{\nc = sample(0,m.xy);\nc;\n};\n"

// Indexed by PostEffect, so the order here must follow the enum.
const char* const QUAD_TEXTURE_TEXTS[POST_EFFECT_COUNT] = {
    // Exposure.
    QUAD_HEAD "VECTOR ALPHA;\nPSVECTOR PARAM;\n" QUAD_POSITION
    "[MAPPING0]\noTexture0.xy = iTexture0.xy;\n"
    "[SHADER]\ncol = sample(0,Tex0);\n" EXPOSURE_LINES
    "[RENDER_STATE]\nShadeMode SMOOTH\nTexture[0] Tex\nTextureCoordinate[0] TexCoo0\nZBuffer FALSE\n"
    "Mip[0] POINT\n[END]\n",
    // Sharpening.
    SHARPEN_HEAD SHARPEN_BODY
    "[SHADER]\nOut = fsrRCAS(RCAS.x,Tex0);\n"
    "[RENDER_STATE]\nTexture[0] Tex\nTextureCoordinate[0] TexCoo0\n[END]\n",
    // Sharpening, then exposure.
    SHARPEN_HEAD "PSVECTOR PARAM;\n" SHARPEN_BODY
    "[SHADER]\ncol = fsrRCAS(RCAS.x,Tex0);\n" EXPOSURE_LINES
    "[RENDER_STATE]\nTexture[0] Tex\nTextureCoordinate[0] TexCoo0\n[END]\n",
    // The blend of two textures of packed 16-bit value pairs.
    QUAD_HEAD "TEXTURE Next;\nPSVECTOR koef;\n" QUAD_POSITION
    "[MAPPING0]\noTexture0.xy = iTexture0.xy;\n"
    "[SHADER]\nval = samplehalf16(0,Tex0);\nval2 = samplehalf16(1,Tex0);\n"
    "tmp.xy = mix(val.xy,val2.xy,koef.x);\nOut = halfValue16ToRGB(tmp.x,tmp.y);\n"
    "[RENDER_STATE]\nTexture[0] Tex\nTexture[1] Next\nTextureCoordinate[0] TexCoo0\nBlend FALSE\n"
    "Mip[0] POINT\nMag[0] LINEAR\nMin[0] LINEAR\nMip[1] POINT\nMag[1] LINEAR\nMin[1] LINEAR\n"
    "ZBuffer FALSE\nZBufferWrite FALSE\n[END]\n",
    // The grey of the texture.
    QUAD_HEAD "VECTOR ALPHA;\n" QUAD_POSITION
    "[DIFFUSE]\noDiffuse = iDiffuse;\n[MAPPING0]\noTexture0.xy = iTexture0.xy;\n"
    "[SHADER]\ncol = sample(0,Tex0);\nt.x = col.x*0.3 + col.y*0.6 + col.z*0.1;\n"
    "col.xyz = t.xxx;\ncol.w = 1.0;\nOut = col;\n"
    "[RENDER_STATE]\nTexture[0] Tex\nTextureCoordinate[0] TexCoo0\nZBuffer FALSE\n[END]\n",
};

}  // namespace

// The first id maps to -1 because 50037 is subtracted before the sign changes: 50041 gives -(50041
// - 50037) = -4, and 50058 gives -21.
int32_t mapSecondaryTextureId(int32_t id) {
    return id >= SECONDARY_ID_FIRST && id <= SECONDARY_ID_LAST ? -(id - (SECONDARY_ID_FIRST - 1)) : id;
}

// Leaves the gradient's second colour, flip and rcasSharpness as they were; the strength has no
// effect on renderRcasQuad while the switch is off.
void quadRunStartReset() {
    for (float& c : quadColorState.colour) c = 1.0f;
    fsrEnabled = 0;
}

const char* postEffectText(PostEffect which) {
    return which >= 0 && which < POST_EFFECT_COUNT ? QUAD_TEXTURE_TEXTS[which] : nullptr;
}

EffectBuffer* postEffect(PostEffect which) {
    // Null only for a value outside the enum, so a caller passing a named effect may use the
    // result directly.
    if (which < 0 || which >= POST_EFFECT_COUNT) return nullptr;
    if (!quadTextureEffects[which]) {
        EffectBuffer* buffer = constructEffectBuffer(new EffectBuffer);
        devBufferAttach(*buffer, drawDevice());
        devBufferUnitMesh(*buffer);
        if (postEffectCompile) postEffectCompile(*buffer, QUAD_TEXTURE_TEXTS[which]);
        // Stored even when the compile was refused, so a failing script is tried and logged once,
        // not on every draw.
        quadTextureEffects[which] = buffer;
    }
    return quadTextureEffects[which];
}

// Hands the buffers to the device's deferred release and clears the slots, so the next postEffect
// call builds a new buffer instead of returning a released one.
void postEffectsRelease() {
    for (EffectBuffer*& buffer : quadTextureEffects) {
        devDeferRelease(buffer);
        buffer = nullptr;
    }
}

void drawPostEffectQuad(EffectBuffer& effect, int32_t textureNumber, float x, float y, float w, float h,
                        const float* rgba) {
    RenderDevice& device = drawDevice();
    devSetQuadEffect(device, &effect);
    devBindStage0(device, textureNumber);
    devQuad(device, x, y, w, h, 0, 0, 1, 1, rgba[0], rgba[1], rgba[2], rgba[3]);
    // The quad must be drawn while the effect is still selected, so the batch is flushed before
    // the selection is cleared.
    renderFlush(device);
    devSetQuadEffect(device, nullptr);
}

// All conditions are checked before anything is set or drawn, so after false the caller can still
// make its ordinary copy.
bool renderRcasQuad(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h) {
    RenderDevice& device = drawDevice();
    const int32_t texture = mapSecondaryTextureId(id);
    if (!fsrEnabled || x != 0 || y != 0) return false;
    if (w != devTargetWidth(device) || h != devTargetHeight(device)) return false;
    // The mapped numbers of ids 50041, 50042 and 50043.
    if (texture != -4 && texture != -5 && texture != -6) return false;
    if (devOption(device, OPTION_TARGET) != TARGET_BACK_BUFFER) return false;
    EffectBuffer& effect = *postEffect(POST_SHARPEN);
    // Size and its reciprocal, for example 1920, 1080, 1/1920, 1/1080; dividing 1.0 avoids an
    // integer division that would give 0. One vector serves as source and destination size.
    const float size[4] = {float(w), float(h), float(1.0 / w), float(1.0 / h)};
    devBufferSetVector4(effect, "SIZETEX", size);
    devBufferSetVector4(effect, "SIZEDEST", size);
    devBufferSetFloat(effect, "RCAS", rcasSharpness);
    drawPostEffectQuad(effect, texture, 0, 0, float(w), float(h), quadColorState.colour);
    return true;
}
