// The two sprite effects the particle systems draw their cards with: each card vertex is spread from
// the system's world position along the camera's tangent and binormal by its corner (TEX0) times its
// size (TEX1); the second effect draws at half the colour.

#include "builtins/scene/effects/script_effects.h"

#include "device/buffers/effect_buffer.h"
#include "device/buffers/effect_storage.h"
#include "device/buffers/mesh_buffers.h"
#include "device/device_log.h"
#include "device/effects/effect_compile.h"
#include "render/drawing/draw_device.h"

#include <cstdlib>

namespace {

// A corner of (-1, 1) with size (2, 3) gives uv (-2, 3), so the vertex moves by -2 tangents and 3
// binormals, each component then multiplied by scale. The move comes after WORLD and before
// VIEWPROJ, so the card is spread in world space. The text stops inside PASS0 for a DIFFUSE
// section to follow.
#define SPRITE_HEAD                                                                                           \
    "[VERTEXFORMAT]\n\tXYZ DIFFUSE TEX0 TEX1\n[DEFINES]\n\tTEXTURE tex;\n\tMATRIX WORLD;\n\tMATRIX VIEWPROJ;\n" \
    "\tVECTOR tangent;\n\tVECTOR binormal;\n\tVECTOR scale;\n\tCONST med=0.5,0.5;\n\tCONST med2=0.48,0.48;\n"    \
    "[TECHNIQUE] All cards\n\t[PASS0]\n\t\t[POSITION]\n\t\t\tuv.xy = iTexture0.xy * iTexture1.xy;\n"             \
    "\t\t\ttPos = iPos *4 WORLD;\n\t\t\tspread = uv.x * tangent + uv.y * binormal;\n"                          \
    "\t\t\ttPos.xyz = tPos.xyz + scale.xyz * spread.xyz;\n\t\t\toPos = tPos *4 VIEWPROJ;\n"

// Texture coordinates come from the same corner: -1 maps to 0.5 - 0.48 = 0.02 and 1 to 0.98, just
// inside the texture's edges.
#define SPRITE_TAIL                                                                                          \
    "\t\t[MAPPING0]\n\t\t\toTexture0.xy = med.xy + med2.xy * iTexture0.xy;\n\t\t[RENDER_STATE]\n"              \
    "\t\t\tShadeMode SMOOTH\n\t\t\tTexture[0] tex\n\t\t\tColorOp[0] Modulate\n\t\t\tColorArg1[0] Texture\n"     \
    "\t\t\tColorArg2[0] Diffuse\n\t\t\tAlphaOp[0] Modulate\n\t\t\tAlphaArg1[0] Texture\n"                      \
    "\t\t\tAlphaArg2[0] Diffuse\n\t\t\tColorOp[1] Disable\n\t\t\tAlphaOp[1] Disable\n\t\t\tColorOp[2] Disable\n" \
    "\t\t\tAlphaOp[2] Disable\n\t\t\tColorOp[3] Disable\n\t\t\tAlphaOp[3] Disable\n\t\t\tCull CCW\n"            \
    "\t\t\tTextureCoordinate[0] TexCoo0\n\t\t\tTextureCoordinate[1] TexCoo1\n[END]\n"

// The index is the effect number. The texts differ only in DIFFUSE, where the second borrows
// med.x, 0.5, from the head's constants.
const char* const TEXTS[2] = {
    SPRITE_HEAD "\t\t[DIFFUSE]\n\t\t\toDiffuse = iDiffuse;\n" SPRITE_TAIL,
    SPRITE_HEAD "\t\t[DIFFUSE]\n\t\t\toDiffuse = iDiffuse * med.x;\n" SPRITE_TAIL,
};

// Filled on first request and shared by all callers, who must not release what they get.
EffectBuffer* particleSprites[2] = {};

}  // namespace

const char* particleSpriteEffectText(int32_t which) { return which == 0 || which == 1 ? TEXTS[which] : nullptr; }

EffectBuffer* particleSpriteEffect(int32_t which) {
    if (which != 0 && which != 1) return nullptr;
    // A reference to the slot, so the assignment below also fills the cache.
    EffectBuffer*& effect = particleSprites[which];
    if (!effect) {
        effect = constructEffectBuffer(new EffectBuffer);
        // The buffer is attached to its device before its mesh and effect are set, the same order
        // script effects follow.
        devBufferAttach(*effect, drawDevice());
        devBufferUnitMesh(*effect);
        // A non-null result is an error text this code must free. The effect stays cached after a
        // failure, so later calls return it without compiling again.
        if (char* error = devBufferSetEffect(*effect, TEXTS[which])) {
            devLog("particle sprite effect did not compile");
            std::free(error);
        }
    }
    return effect;
}

void particleSpriteEffectsRelease() {
    for (EffectBuffer*& effect : particleSprites) {
        devDeferRelease(effect);
        // Emptying the slot keeps a released pointer from being handed out and lets the next
        // request build a new effect.
        effect = nullptr;
    }
}
