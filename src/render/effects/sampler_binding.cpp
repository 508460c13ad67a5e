/*
 * Applies a table of sampler names and indices to built-in effects. A worker binds a fresh effect
 * once with the default bump index; effectsBindSamplers later goes over the scene's owned slots
 * again with the index its bump mode selects. Each binding clears the effect's names first, so
 * repeating it leaves nothing of an earlier kind.
 */
#include "render/effects/sampler_binding.h"

#include <cstring>

#include "device/effects/effect_params.h"
#include "render/effects/builtin_effect_table.h"

// The position in the table is the kind, and `count` must equal the pairs written, at most 7, as
// the remaining entries have null names. Kinds 10 and 11 put Env on 6, so kind 11 has Shd on 7
// instead.
const SamplerKind SAMPLER_KINDS[SAMPLER_BINDING_KINDS] = {
    {2, {{"Tex", 1}, {"Bump", 5}}},
    {3, {{"Tex", 1}, {"Bump", 5}, {"Env", 2}}},
    {1, {{"Tex", 1}}},
    {0, {}},
    {3, {{"Tex", 1}, {"Bump", 5}, {"Shd", 6}}},
    {4, {{"Tex", 1}, {"Bump", 5}, {"Env", 2}, {"Shd", 6}}},
    {2, {{"Tex", 1}, {"Shd", 6}}},
    {6, {{"Tex", 1}, {"Bump", 5}, {"Shd1", 6}, {"Shd2", 7}, {"Shd3", 8}, {"Shd4", 9}}},
    {7, {{"Tex", 1}, {"Bump", 5}, {"Env", 2}, {"Shd1", 6}, {"Shd2", 7}, {"Shd3", 8}, {"Shd4", 9}}},
    {5, {{"Tex", 1}, {"Shd1", 6}, {"Shd2", 7}, {"Shd3", 8}, {"Shd4", 9}}},
    {3, {{"Tex", 1}, {"Bump", 5}, {"Env", 6}}},
    {4, {{"Tex", 1}, {"Bump", 5}, {"Env", 6}, {"Shd", 7}}},
    {1, {{"LightTex", 1}}},
    // 13 to 15: the pairs of 1, 5 and 8, for the skinned effects.
    {3, {{"Tex", 1}, {"Bump", 5}, {"Env", 2}}},
    {4, {{"Tex", 1}, {"Bump", 5}, {"Env", 2}, {"Shd", 6}}},
    {7, {{"Tex", 1}, {"Bump", 5}, {"Env", 2}, {"Shd1", 6}, {"Shd2", 7}, {"Shd3", 8}, {"Shd4", 9}}},
    {3, {{"Tex", 1}, {"Bump", 5}, {"Spot", 7}}},
    {4, {{"Tex", 1}, {"Bump", 5}, {"Shd", 6}, {"Spot", 7}}},
    {4, {{"Tex", 1}, {"Bump", 5}, {"Env", 2}, {"Spot", 7}}},
    {5, {{"Tex", 1}, {"Bump", 5}, {"Env", 2}, {"Shd", 6}, {"Spot", 7}}},
};

namespace {

bool bindable(int32_t kind)
{
    return kind >= 0 && kind < SAMPLER_BINDING_KINDS && kind != SAMPLER_KIND_UNTOUCHED;
}

void bindPair(EffectBuffer& effect, const SamplerPair& pair, int32_t bumpIndex)
{
    // `Bump` ignores its table index, so one table serves both 5 and 14.
    devBufferSetSampler(effect, pair.name, std::strcmp(pair.name, "Bump") == 0 ? bumpIndex : pair.index);
}

}  // namespace

void effectsBindKind(EffectBuffer& effect, int32_t kind, int32_t bumpIndex)
{
    if (!bindable(kind))
        return;
    devBufferClearSamplers(effect);
    const SamplerKind& k = SAMPLER_KINDS[kind];
    for (int32_t i = 0; i < k.count; ++i)
        bindPair(effect, k.pairs[i], bumpIndex);
}

void effectsBindCompiledKind(EffectBuffer& effect, int32_t kind)
{
    effectsBindKind(effect, kind, BUMP_INDEX);
}

void effectsBindSamplers(SceneContext* scene, int32_t bumpMode)
{
    if (scene == nullptr)
        return;
    const int32_t bumpIndex = bumpMode != 0 ? BUMP_INDEX_ALTERNATE : BUMP_INDEX;
    for (int32_t slot = 0; slot < BUILTIN_OWNED_SLOTS; ++slot) {
        const int32_t kind = BUILTIN_EFFECT_TABLE[slot].bindingKind;
        EffectBuffer* effect = scene->builtinEffects[slot];
        if (effect == nullptr || !bindable(kind))
            continue;
        if (slot != EFFECT_SCRIPT_BUMP2_BASIC) {
            effectsBindKind(*effect, kind, bumpIndex);
            continue;
        }
        // The same pairs as kind 1 but with Env before Bump, an order that no table row gives.
        devBufferClearSamplers(*effect);
        devBufferSetSampler(*effect, "Tex", 1);
        devBufferSetSampler(*effect, "Env", 2);
        devBufferSetSampler(*effect, "Bump", bumpIndex);
    }
}
