/*
 * Manages plant models and draws them. A model either owns its level meshes and buffers or borrows
 * another model's, and the shared flag tells the release functions which. Drawing walks the levels
 * that have a buffer and picks one of four effects by blend mode and by texture. The effects are
 * kept at file scope for one device at a time, made on demand by vegetalEffect and dropped when
 * another device is passed.
 */
#include "modelling/plants/vegetal_model.h"

#include <cstdlib>
#include <string>

#include "device/buffers/effect_buffer.h"
#include "device/buffers/effect_storage.h"
#include "device/buffers/mesh_buffers.h"
#include "device/device_log.h"
#include "device/draw/draw_selection.h"
#include "device/draw/object_draw.h"
#include "device/effects/effect_compile.h"
#include "device/effects/effect_params.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_object.h"

namespace {

// The four effect scripts: declarations, then the position and normal lines, the directional diffuse
// term, the texture pass-through, the pixel colour and the render states.
#define VEGETAL_DECLARATIONS(format, distort)                                                                  \
    "[VERTEXFORMAT]\n\t" format "\n[DEFINES]\n\tTEXTURE Tex;\n\tMATRIX WORLD;\n" distort "\tMATRIX VIEWPROJ;\n" \
    "\tVECTOR Light;\n\tVECTOR Camera;\n\tVECTOR Ambient;\n\tVECTOR Color;\n"                                  \
    "\tCONST zero=0.0,0.0,0.0,0.0;\n\tCONST one=1.0,1.0,1.0,1.0;\n"                                            \
    "[TECHNIQUE] Vegetal\n\t[PASS0]\n\t\t[POSITION]\n"

#define VEGETAL_PLAIN_POSITION "\t\t\ttPos=iPos*4WORLD;\n\t\t\tN=iNorm*3WORLD;\n"

// Position and normal are mixed with the same weights, x for WORLD and y for DISTORT. The two must
// sum to 1, or the position would be scaled as well; the normal is renormalised in VEGETAL_BODY.
#define VEGETAL_BLEND_POSITION                                                  \
    "\t\t\ttPos=iWeights.xxxx*(iPos*4WORLD) + iWeights.yyyy*(iPos*4DISTORT);\n" \
    "\t\t\tN=iWeights.xxxx*(iNorm*3WORLD) + iWeights.yyyy*(iNorm*3DISTORT);\n"

// The diffuse term is cut at zero before Ambient is added, so a face turned from the light keeps
// the full ambient: with colour 1 and ambient 0.2, a dot product of -0.5 gives 0.2 and one of 1
// gives 1.2, cut to 1. The text ends inside [RENDER_STATE], so the filter, texture and leaf lines
// must follow it.
#define VEGETAL_BODY                                                                                      \
    "\t\t\tN=normalise(N);\n\t\t\toPos=tPos*4VIEWPROJ;\n"                                                \
    "\t\t[DIFFUSE]\n\t\t\tu=Light;\n\t\t\tu=normalise(u);\n\t\t\tu.x=(u|N);\n\t\t\tu=u.xxxx*Color;\n" \
    "\t\t\tu=max(u,zero);\n\t\t\tu=u+Ambient;\n\t\t\tu=min(u,one);\n\t\t\toDiffuse=u;\n"             \
    "\t\t[MAPPING0]\n\t\t\toTexture0.xy=iTexture0.xy;\n"                                                \
    "\t\t[SHADER]\n\t\t\tOut = sample(0,Tex0);\n\t\t\tOut.rgb = Out.rgb * Diffuse.rgb;\n"              \
    "\t\t[RENDER_STATE]\n\t\t\tBlend False\n\t\t\tZBuffer True\n\t\t\tZBufferWrite True\n"             \
    "\t\t\tMip[0] Linear\n\t\t\tMag[0] Linear\n\t\t\tMin[0] Linear\n"

#define VEGETAL_STAGE1_FILTERS "\t\t\tMip[1] Linear\n\t\t\tMag[1] Linear\n\t\t\tMin[1] Linear\n"
#define VEGETAL_TEXTURE "\t\t\tTexture[0] Tex\n\t\t\tTextureCoordinate[0] TexCoo0\n"
// The alpha test drops texels of alpha 0x80 or less, which cuts out the leaf shape while blending
// stays off and depth is still written.
#define VEGETAL_LEAVES "\t\t\tShadeMode Smooth\n\t\t\tAlphaTest True\n\t\t\tAlphaRef 0x80\n\t\t\tAlphaFunc Greater\n"
#define VEGETAL_DISTORT "\tMATRIX DISTORT;\n"

// The order is relied on by vegetalDraw and NAMES: trunk, leaves, then the same two with blending.
// DISTORT is declared in the blend pair alone, and vegetalDraw sets it just for those.
const char* const TEXTS[4] = {
    VEGETAL_DECLARATIONS("XYZ NORMAL TEX0", "") VEGETAL_PLAIN_POSITION VEGETAL_BODY VEGETAL_TEXTURE "[END]\n",
    VEGETAL_DECLARATIONS("XYZ NORMAL TEX0", "") VEGETAL_PLAIN_POSITION VEGETAL_BODY VEGETAL_TEXTURE
        VEGETAL_LEAVES "[END]\n",
    VEGETAL_DECLARATIONS("XYZ NORMAL BLEND TEX0", VEGETAL_DISTORT) VEGETAL_BLEND_POSITION VEGETAL_BODY
        VEGETAL_STAGE1_FILTERS VEGETAL_TEXTURE "[END]\n",
    VEGETAL_DECLARATIONS("XYZ NORMAL BLEND TEX0", VEGETAL_DISTORT) VEGETAL_BLEND_POSITION VEGETAL_BODY
        VEGETAL_TEXTURE VEGETAL_LEAVES "\t\t\tAlphaArg2[0] Texture\n[END]\n",
};

const char* const NAMES[4] = {"_gen_vegetal_effect_tronc", "_gen_vegetal_effect_feuilles",
                              "_gen_vegetal_effect_tronc_blend", "_gen_vegetal_effect_feuilles_blend"};

EffectBuffer* effects[4] = {};
RenderDevice* effectsDevice = nullptr;

// Gives the last index to visit: 12 becomes 9, a negative level becomes -1 so that a loop up to it
// does nothing, and a missing description means all ten levels.
int32_t clampedLastLevel(const VegetalModel* model) {
    if (model->description == nullptr) return VEGETAL_LEVELS - 1;
    const int32_t n = model->description->lastLevel;
    return n < 0 ? -1 : n >= VEGETAL_LEVELS ? VEGETAL_LEVELS - 1 : n;
}

} // namespace

void vegetalSetParamBlockA(VegetalModel* model, int32_t a0, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
    const int32_t a[5] = {a0, a1, a2, a3, a4};
    // Covers levels 0 to 4; the textures of levels 5 to 9 keep their values.
    for (int32_t i = 0; i < 5; ++i) model->levelTextures[i] = a[i];
}

void vegetalSetParamBlockB(VegetalModel* model, int32_t b0, int32_t b1, int32_t b2, int32_t b3, int32_t b4) {
    const int32_t b[5] = {b0, b1, b2, b3, b4};
    for (int32_t i = 0; i < 5; ++i) model->levelParamsB[i] = b[i];
}

// Set this before vegetalGenerate: the weights and the buffer layout are chosen from it there, and
// vegetalDraw chooses the effects from it again. Values other than 1 mean no blending.
void vegetalSetBuildMode(VegetalModel* model, int32_t mode) { model->blendMode = mode; }

int32_t vegetalParamsEqual(const VegetalDescription* a, float sizeA, const VegetalDescription* b, float sizeB) {
    if (a == nullptr || b == nullptr) return 0;
    // Floats are compared exactly, so a NaN in either description makes the result 0.
    return a->lastLevel == b->lastLevel && a->spread == b->spread && a->extraValue == b->extraValue &&
                   a->branching == b->branching && a->sides == b->sides && a->startFraction == b->startFraction &&
                   a->childLength == b->childLength && a->leafSize == b->leafSize &&
                   a->radiusRatio == b->radiusRatio && a->bodyDepth == b->bodyDepth && sizeA == sizeB
               ? 1
               : 0;
}

void vegetalModelShare(VegetalModel* model, const VegetalDescription* description, const VegetalModel* source) {
    model->description = description;
    // From here on the pointers are borrowed, so the source must keep its meshes and buffers while
    // this model uses them. Meshes the model owned before are not released here; call
    // vegetalModelFree first. device and blendMode are not copied, and blendMode has to match the
    // source's buffers.
    model->shared = 1;
    for (int32_t i = 0; i < VEGETAL_LEVELS; ++i) {
        model->levelMeshes[i] = source->levelMeshes[i];
        model->levelBuffers[i] = source->levelBuffers[i];
        model->levelTextures[i] = source->levelTextures[i];
        model->levelParamsB[i] = source->levelParamsB[i];
    }
    model->leafBoundsMin = source->leafBoundsMin;
    model->leafBoundsMax = source->leafBoundsMax;
    model->boundsMin = source->boundsMin;
    model->boundsMax = source->boundsMax;
}

void vegetalModelFree(VegetalModel* model) {
    if (model == nullptr) return;
    for (int32_t i = 0; i < VEGETAL_LEVELS; ++i) {
        if (!model->shared) {
            devBufferDelete(model->levelBuffers[i]);
            meshDelete(model->levelMeshes[i]);
        }
        model->levelBuffers[i] = nullptr;
        model->levelMeshes[i] = nullptr;
    }
    // Cleared after the loop, which needs the flag; what the model is given next counts as its
    // own.
    model->shared = 0;
}

void vegetalLodSetFree(VegetalModel* model) {
    if (model == nullptr) return;
    const int32_t last = clampedLastLevel(model);
    for (int32_t i = 0; i <= last; ++i) {
        if (!model->shared) meshDelete(model->levelMeshes[i]);
        // Cleared so that a later vegetalModelFree does not delete the mesh again. The buffers and
        // the shared flag stay, so that call still knows whether the buffers are borrowed.
        model->levelMeshes[i] = nullptr;
    }
    // Deleted even for a sharing model, because vegetalModelShare does not copy this pointer.
    meshDelete(model->extraMesh);
    model->extraMesh = nullptr;
}

const char* vegetalEffectText(int32_t which) { return which >= 0 && which < 4 ? TEXTS[which] : nullptr; }

EffectBuffer* vegetalEffect(RenderDevice& device, int32_t which) {
    if (which < 0 || which >= 4) return nullptr;
    // The effects live on one device; a plant drawn on another device (a test's, a new window's)
    // gets effects of its own.
    if (effectsDevice != &device) {
        vegetalEffectsRelease();
        // Has to follow the release, which sets effectsDevice to null.
        effectsDevice = &device;
    }
    EffectBuffer*& effect = effects[which];
    if (effect == nullptr) {
        effect = constructEffectBuffer(new EffectBuffer);
        devBufferAttach(*effect, device);
        devBufferUnitMesh(*effect);
        // On failure the message is logged and freed, but the buffer stays in its slot, so later
        // calls return it without compiling again.
        if (char* error = devBufferSetEffect(*effect, TEXTS[which])) {
            devLog((std::string("plant effect ") + NAMES[which] + " failed: " + error).c_str());
            std::free(error);
        }
    }
    return effect;
}

void vegetalEffectsRelease() {
    for (EffectBuffer*& effect : effects) {
        devBufferDelete(effect);
        effect = nullptr;
    }
    effectsDevice = nullptr;
}

void vegetalDraw(VegetalModel* model, const Vec3& camera, const Vec3& lightDirection, const Vec3& ambient,
                 const Vec3& colour) {
    if (model == nullptr || model->device == nullptr || model->description == nullptr) return;
    const int32_t last = model->description->lastLevel;
    if (last < 0 || last >= VEGETAL_LEVELS) return;
    RenderDevice& d = *model->device;
    const bool blend = model->blendMode == 1;
    // Run before effects is read below, since a change of device replaces its entries.
    for (int32_t k = 0; k < 4; ++k) vegetalEffect(d, k);
    EffectBuffer* trunk = effects[blend ? 2 : 0];
    EffectBuffer* leaves = effects[blend ? 3 : 1];
    const int32_t start = model->lastLevelOnly ? last : 0;
    devSetState(d, 4, 5);
    // The wind's turn, applied before the matrix WORLD holds (the object matrix with the reflection).
    Mat4 distort;
    // Filled for blending alone; the loop below reads it under the same condition.
    if (blend) {
        mat4Identity(distort);
        mat4RotateEulerDeg(distort, model->distortAngles[0], model->distortAngles[1], model->distortAngles[2]);
        mat4PostMultiply(distort, d.world);
    }
    devSetState(d, 6, 0);
    // Turned round because the effect takes the dot product of Light and the normal, which must be
    // positive on lit faces.
    const Vec3 light{-lightDirection.x, -lightDirection.y, -lightDirection.z};
    for (int32_t i = start; i <= last; ++i) {
        if (model->levelBuffers[i] == nullptr) continue;
        // The last level gets the leaf effect, and so does another level with the same texture:
        // textures 7, 7, 3 draw levels 0 and 1 as trunk and level 2 as leaves.
        EffectBuffer& e = model->levelTextures[i] == model->levelTextures[last] ? *leaves : *trunk;
        devBufferSetTexture(e, "Tex", model->levelTextures[i]);
        devBufferSetPoint(e, "Camera", camera);
        devBufferSetVector(e, "Light", light);
        devBufferSetVector(e, "Color", colour);
        devBufferSetVector(e, "Ambient", ambient);
        devBufferSetViewProj(e, "VIEWPROJ");
        devBufferSetWorld(e, "WORLD");
        if (blend) devBufferSetMatrix(e, "DISTORT", distort.m);
        devSetDrawEffect(d, &e);
        devSetGeometry(d, model->levelBuffers[i]);
        devDrawBuffer(d);
        // Unset after each level, so no plant effect stays selected after the loop.
        devSetDrawEffect(d, nullptr);
    }
    devSetState(d, 21, 265);
}

void vegetalDrawDefault(VegetalModel* model, const Vec3& camera, const Vec3& lightDirection) {
    // With this ambient, faces turned from the light keep 0.2 of their texture colour.
    vegetalDraw(model, camera, lightDirection, {0.2f, 0.2f, 0.2f}, {1.0f, 1.0f, 1.0f});
}
