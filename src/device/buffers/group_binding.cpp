/*
 * Turns one face group's numbers into texture and constant bindings on an effect, and walks a
 * buffer's groups to draw them. devWalkFaceGroups goes layer by layer, reads each group record,
 * lets devBindGroup bind it and hands the index range to the draw function unless the binding
 * refused the group. devBindGroup picks one of several binding schemes from the format of the
 * device's current geometry buffer, so that buffer must be set before the walk starts. Draw
 * callbacks and the hook table on the device can replace texture numbers or veto a group.
 */
#include "device/buffers/group_binding.h"

#include <cstring>

#include "device/buffers/face_group.h"
#include "device/effects/compiled_effect.h"
#include "device/effects/effect_params.h"
#include "device/render_device.h"
#include "device/textures/texture_store.h"
#include "shader/translator.h"

namespace {

// Sampler slots the grouped draw fills.
enum GroupSampler : int32_t {
    SAMPLER_TEXTURE = 1,
    SAMPLER_SECOND = 2,
    SAMPLER_LIGHTMAP = 3,
    SAMPLER_VECTORS = 4,
    SAMPLER_BUMP = 5,
    SAMPLER_STAGE0 = 6,  // 6 to 13: texture stages 0 to 7
    SAMPLER_TEXTURE_NEXT = 14,
    SAMPLER_BUMP_NEXT = 15,
    SAMPLER_DISPLACE = 16,
    SAMPLER_HORIZON = 17,
};

// Null covers three cases alike: no current store, no texture in the slot, and a texture that is
// not made yet. Callers can therefore use the result without a further test of the texture's
// state.
const DeviceTexture* storeTexture(const RenderDevice& device, int32_t n) {
    const DeviceTexture* t = device.currentStore ? devTextureGet(*device.currentStore, n) : nullptr;
    return t && devTextureMade(*t) ? t : nullptr;
}

bool present(const RenderDevice& device, int32_t n) { return storeTexture(device, n) != nullptr; }

// A slot of the current store, or secondary surface -n - 1 for a negative one; null when empty.
DeviceView* slotView(RenderDevice& device, int32_t n) {
    // For a negative n, ~n equals -n - 1, so -1 selects surface 0 and -2 selects surface 1.
    if (n < 0) return devSurfaceView(device, ~n);
    return devTextureView(storeTexture(device, n));
}

DeviceView* atlasView(const RenderDevice& device, int32_t n) {
    return device.currentAtlasStore ? devTextureView(devTextureGet(*device.currentAtlasStore, n)) : nullptr;
}

void setSampler(EffectBuffer& e, int32_t k, DeviceView* view) {
    // An effect without this sampler is skipped, but a null view is still passed on, so an empty
    // slot replaces what the previous group bound instead of leaving it in place.
    if (EffectParam* p = e.samplerVariables[k]) devFxSetTextureView(p, view);
}

// Callback k's slot for the group when it is installed, else fallback.
int32_t callbackOr(const RenderDevice& device, int32_t k, const FaceGroup& g, int32_t fallback) {
    const DrawGroupCallback cb = device.textureCallbacks[k];
    // The callback's number is used exactly as returned. The scene, bump and other bases are added
    // only to the fallback, so a callback must return a final slot number.
    return cb ? cb(g.texture, g.secondTexture, g.lightmap, g.vectors, g.extra) : fallback;
}

// The light-map and vectors pages (skipped when negative) and the eight texture stages.
void bindAtlasAndStages(RenderDevice& device, EffectBuffer& e, const FaceGroup& g) {
    // A negative page leaves the sampler as it was. The stages below differ: they are set for each
    // group, even to a null view. Stage 7 lands in sampler 13, just before SAMPLER_TEXTURE_NEXT.
    if (g.lightmap >= 0) setSampler(e, SAMPLER_LIGHTMAP, atlasView(device, g.lightmap));
    if (g.vectors >= 0) setSampler(e, SAMPLER_VECTORS, atlasView(device, g.vectors));
    for (int32_t stage = 0; stage < 8; ++stage)
        setSampler(e, SAMPLER_STAGE0 + stage, slotView(device, device.stageSlots[stage]));
}

// Bump-mapped geometry: format 9 binds all six maps, format 7 the first four.
bool bindBump(RenderDevice& device, EffectBuffer& e, const FaceGroup& g, bool displace) {
    const DrawGroupCallback test = device.groupTestCallback;
    const bool draw = !test || test(g.texture, g.secondTexture, g.lightmap, g.vectors, g.extra) != 0;
    // Under preset 19 the group test still decides whether the group is drawn, but no texture is
    // bound. A refused group also leaves before the map callbacks run.
    if (devOption(device, OPTION_PASS_PRESET) == 19 || !draw) return draw;
    devBufferBindTexture(e, "lightmap", callbackOr(device, 0, g, g.lightmap));
    devBufferSetTexture(e, "tex", callbackOr(device, 1, g, g.texture + device.sceneTextureBase));
    devBufferBindTexture(e, "vectors", callbackOr(device, 2, g, g.vectors));
    devBufferSetTexture(e, "bump", callbackOr(device, 3, g, g.texture + device.bumpTextureBase));
    // Callbacks 4 and 5 are called only for format 9; format 7 stops after the bump map.
    if (displace) {
        devBufferSetTexture(e, "displace", callbackOr(device, 4, g, g.texture + device.displaceTextureBase));
        devBufferSetTexture(e, "horizon", callbackOr(device, 5, g, g.texture + device.horizonTextureBase));
    }
    return true;
}

// The specular power falls back to 20 when the slot is empty or its texture carries no material,
// so a lit group has a usable exponent in either case.
float materialPower(const RenderDevice& device, int32_t slot) {
    const DeviceTexture* t = storeTexture(device, slot);
    return t && t->material ? float(t->material->power) : 20.0f;
}

// The table pointer is dereferenced here without a test, so callers check drawHookTable first. The
// hook result decides whether the group is drawn.
bool runHooks(RenderDevice& device, EffectBuffer& e, const FaceGroup& g) {
    return devHookTableRun(*device.drawHookTable, &e, g.texture, g.secondTexture, g.extra);
}

// Every named sampler from the group's numbers.
void bindAllSamplers(RenderDevice& device, EffectBuffer& e, const FaceGroup& g) {
    // The scene and bump textures also bind the slot after their own: with a base of 100 and
    // texture 5, slots 105 and 106 go to the texture and next-texture samplers.
    const int32_t scene = g.texture + device.sceneTextureBase, bump = g.texture + device.bumpTextureBase;
    setSampler(e, SAMPLER_TEXTURE, devTextureView(storeTexture(device, scene)));
    setSampler(e, SAMPLER_TEXTURE_NEXT, devTextureView(storeTexture(device, scene + 1)));
    setSampler(e, SAMPLER_SECOND, devTextureView(storeTexture(device, g.secondTexture)));
    setSampler(e, SAMPLER_BUMP, devTextureView(storeTexture(device, bump)));
    setSampler(e, SAMPLER_BUMP_NEXT, devTextureView(storeTexture(device, bump + 1)));
    setSampler(e, SAMPLER_DISPLACE, devTextureView(storeTexture(device, g.texture + device.displaceTextureBase)));
    setSampler(e, SAMPLER_HORIZON, devTextureView(storeTexture(device, g.texture + device.horizonTextureBase)));
    bindAtlasAndStages(device, e, g);
}

// One pass with a variable alpha reference is enough, because REFALPHA is set once for the whole
// effect and not per pass.
bool alphaReferenceIsVariable(const CompiledEffect& fx) {
    for (int32_t p = 0; p < fx.passCount; ++p)
        if (fx.passStates[p][PASS_ALPHAREF] == CODE_VARIABLE) return true;
    return false;
}

}  // namespace

void devSetGroupConstants(RenderDevice& device, EffectBuffer& effect, const FaceGroup& group) {
    if (!effect.compiledEffect) return;
    // With alpha testing off the reference is slightly below zero, so even an alpha of exactly 0
    // lies above it.
    if (alphaReferenceIsVariable(*effect.compiledEffect))
        devBufferSetFloat(effect, "REFALPHA", device.alphaTestEnabled ? device.alphaReference : -0.001f);
    const ShaderTranslator* t = effect.translator;
    // The size vectors are looked up only for shaders whose translation reads them; other effects
    // skip the name comparisons below.
    if (!t || !(t->tiledMode || t->fsrSource0 || t->fsrSource1)) return;
    // The candidates in order; the last whose sampler is named like the size texture wins.
    const int32_t scene = group.texture + device.sceneTextureBase, bump = group.texture + device.bumpTextureBase;
    const int32_t candidates[5][2] = {{SAMPLER_TEXTURE, scene},
                                      {SAMPLER_TEXTURE_NEXT, scene + 1},
                                      {SAMPLER_SECOND, group.secondTexture},
                                      {SAMPLER_BUMP, bump},
                                      {SAMPLER_BUMP_NEXT, bump + 1}};
    auto sizeOf = [&](const char* name, const char* vector) {
        if (!name) return;
        const DeviceTexture* chosen = nullptr;
        for (const auto& c : candidates) {
            const char* sampler = effect.samplerNames[c[0]];
            const DeviceTexture* texture = storeTexture(device, c[1]);
            // There is no break, so a later match overwrites an earlier one; reordering the
            // candidates table would change which texture's size is sent.
            if (texture && sampler && std::strcmp(sampler, name) == 0) chosen = texture;
        }
        // Without a matching texture, or with an empty dimension, the vector keeps its earlier
        // value; the test also keeps the reciprocals below from dividing by zero. A 512 by 256
        // texture gives 512, 256, 1/512 and 1/256.
        if (!chosen || chosen->width <= 0 || chosen->height <= 0) return;
        const float w = float(chosen->width), h = float(chosen->height);
        const float size[4] = {w, h, 1.0f / w, 1.0f / h};
        devBufferSetVector4(effect, vector, size);
    };
    // Only pass 0 is consulted: its first pixel stage names the texture for SIZEDESTZ and
    // SIZEDEST0, its second the one for SIZEDEST1.
    const char* first = t->passRenderStates[0].pixelStageTexture[0];
    const char* second = t->passRenderStates[0].pixelStageTexture[1];
    if (t->tiledMode) sizeOf(first, "SIZEDESTZ");
    if (t->fsrSource0) sizeOf(first, "SIZEDEST0");
    if (t->fsrSource1) sizeOf(second, "SIZEDEST1");
}

void devBindGroupTextures(RenderDevice& device, const FaceGroup& group, EffectBuffer& effect) {
    const EffectBuffer* buffer = device.geometryBuffer;
    if (!buffer) return;
    const int32_t scene = group.texture + device.sceneTextureBase;
    // An installed callback's slot is set without asking whether it holds a texture. Without a
    // callback, an empty slot leaves the effect's current texture untouched.
    auto presentOr = [&](int32_t k, int32_t slot, const char* name) {
        if (device.textureCallbacks[k])
            devBufferSetTexture(effect, name, callbackOr(device, k, group, slot));
        else if (present(device, slot))
            devBufferSetTexture(effect, name, slot);
    };
    // This flag is tested before the base format and so takes precedence over it. The callback
    // numbers change meaning by case: here callback 1 chooses the scene texture and callback 0 the
    // second one, while in format 4 it is the other way round.
    if (buffer->formatFlags & 0x800) {
        presentOr(1, scene, "Tex");
        if (devOption(device, OPTION_KIND19_FLAG) == 0) presentOr(0, group.secondTexture, "Env");
    } else if (buffer->baseFormat == 6) {
        devBufferBindTexture(effect, "Tex1", callbackOr(device, 0, group, group.lightmap));
        presentOr(1, scene, "Tex2");
    } else if (buffer->baseFormat == 4) {
        presentOr(0, scene, "Tex1");
        presentOr(1, group.secondTexture, "Tex2");
    } else {
        presentOr(0, scene, "Tex1");
    }
}

bool devBindGroup(RenderDevice& device, EffectBuffer& effect, const FaceGroup& group, GroupDrawCase drawCase) {
    const EffectBuffer& buffer = *device.geometryBuffer;
    const int32_t format = buffer.baseFormat;
    // The order of the cases matters: bump formats leave here before the lit and hook cases, so
    // the hook table has no say over them.
    if (format == 9 || format == 7) return bindBump(device, effect, group, format == 9);
    if (drawCase.lit) {
        devBufferSetTexture(effect, "Tex", group.texture + device.sceneTextureBase);
        if (device.specularEnabled) devBufferSetFloat(effect, "POWER", materialPower(device, group.texture));
        return true;
    }
    if (format == 4 || format == 6 || (buffer.formatFlags & 0x800)) {
        if (!device.drawHookTable) {
            devBindGroupTextures(device, group, effect);
            return true;
        }
        const bool draw = runHooks(device, effect, group);
        // The pages and stages are bound after the hooks, so they replace anything a hook put in
        // those samplers. They are bound even when the hooks refuse the group.
        bindAtlasAndStages(device, effect, group);
        return draw;
    }
    if (device.drawHookTable) {
        const bool draw = runHooks(device, effect, group);
        devSetGroupConstants(device, effect, group);
        bindAtlasAndStages(device, effect, group);
        return draw;
    }
    // Only Tex is bound in this case; the group constants and the numbered samplers are left
    // alone.
    if ((format == 0 || format == 1 || format == 3) && drawCase.deviceEffect) {
        const int32_t scene = group.texture + device.sceneTextureBase;
        if (device.textureCallbacks[0])
            devBufferSetTexture(effect, "Tex", callbackOr(device, 0, group, scene));
        else if (present(device, scene))
            devBufferSetTexture(effect, "Tex", scene);
        return true;
    }
    devSetGroupConstants(device, effect, group);
    bindAllSamplers(device, effect, group);
    return true;
}

namespace {

void forgetPassBlends(RenderDevice& device) {
    device.passBlend = device.passSrcBlend = device.passDstBlend = CODE_UNDEFINED;
}

}  // namespace

bool devWalkFaceGroups(RenderDevice& device, EffectBuffer& effect, EffectBuffer& buffer, int32_t blendAtStart,
                       bool unsetBlends, GroupDrawCase drawCase, GroupRangeDraw draw, void* data) {
    // Codes remembered from an earlier draw must not stand for the blend state of this one.
    forgetPassBlends(device);
    int32_t first = 0, last = 0;
    if (buffer.layered) {
        // Option value 0 keeps layer 0 alone, 2 draws layers 1 and 2 without the opaque one, and
        // other values draw all three.
        switch (devOption(device, OPTION_LAYER_RANGE)) {
        case 0: break;
        case 2: first = 1; last = 2; break;
        default: last = 2; break;
        }
    }
    const bool unset = unsetBlends && blendAtStart == OPTION_UNSET;
    const bool layerBlend = (blendAtStart >= 0 && blendAtStart <= 2) || unset;
    if (first == 0 && (blendAtStart == 1 || blendAtStart == 2 || unset)) devBindBlendPreset(device, 0);
    bool forced = false;
    for (int32_t layer = first; layer <= last; ++layer) {
        // The preset number equals the layer number. It is bound before the groups are looked at,
        // so forced becomes true even if no group on the layer matches the filter.
        if (layerBlend && layer >= 1) {
            devBindBlendPreset(device, layer);  // 1 alpha, 2 additive alpha
            forgetPassBlends(device);
            forced = true;
        }
        // The cursor is a member of the list itself, so a hook or draw function that walks the
        // same list would disturb this loop.
        for (buffer.groups.walk = buffer.groups.first; buffer.groups.walk; buffer.groups.walk = buffer.groups.walk->next) {
            const FaceGroup group = faceGroupRead(buffer.groups.walk->value);
            if (group.layer != layer || group.groupNumber != device.groupFilter) continue;
            // devBindGroup comes first in the condition, so hooks and bindings run even for an
            // effect with nothing compiled. A range from 30 to 90 gives 60 indices, or 20
            // triangles.
            if (devBindGroup(device, effect, group, drawCase) && effect.compiledEffect)
                draw(data, group.endIndex - group.firstIndex, group.firstIndex);
        }
    }
    return forced;
}

namespace {

// The view of texture n of the device's current store into the effect's sampler slot; none for an
// empty slot or one outside the store. An effect without a parameter there is left alone.
void bindSampler(EffectBuffer& buffer, int32_t slot, int32_t n) {
    EffectParam* p = buffer.samplerVariables[slot];
    if (p == nullptr) return;
    const RenderDevice* d = buffer.device;
    // The slot number is checked against the store's range here, so any n may be passed; a number
    // outside it ends up as a null texture.
    const DeviceTexture* t = d != nullptr && d->currentStore != nullptr && n >= 0 && n < TEXTURE_SLOT_COUNT
                                 ? devTextureGet(*d->currentStore, n)
                                 : nullptr;
    devFxSetTextureView(p, devTextureView(t));
}

}  // namespace

// Weak: a back end that binds materials by parameter name defines its own.
__attribute__((weak)) void devBindMaterialTextures(EffectBuffer& buffer, int32_t n, int32_t bump) {
    bindSampler(buffer, SAMPLER_TEXTURE, n);
    // A negative bump leaves the bump sampler as it was, whereas a negative n above clears the
    // colour sampler.
    if (bump >= 0) bindSampler(buffer, SAMPLER_BUMP, bump);
}
