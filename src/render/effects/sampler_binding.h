#pragma once

// Which sampler names of a built-in effect go on which sampler indices: twenty binding kinds, each an
// ordered list of (name, index) pairs. The passes feed the material texture on index 1, the bump map
// on 5 (or 14), the environment map on 2 (water: 6), one shadow map on 6 (water: 7), the four face
// maps on 6 to 9, the spot texture on 7 and the light map on 1.

#include <cstdint>

struct EffectBuffer;
struct SceneContext;

inline constexpr int32_t SAMPLER_BINDING_KINDS = 20;
inline constexpr int32_t SAMPLER_KIND_UNTOUCHED = 3;  // neither cleared nor bound
inline constexpr int32_t BUMP_INDEX = 5;
inline constexpr int32_t BUMP_INDEX_ALTERNATE = 14;

struct SamplerPair {
    const char* name;
    int32_t index;
};
struct SamplerKind {
    int32_t count;
    SamplerPair pairs[7];
};
extern const SamplerKind SAMPLER_KINDS[SAMPLER_BINDING_KINDS];

// Clears the effect's sampler names and binds the pairs of the kind in order, `Bump` on bumpIndex.
// Kind 3, and a kind outside 0..19, leave the effect alone.
void effectsBindKind(EffectBuffer& effect, int32_t kind, int32_t bumpIndex);
// What the compile worker does right after compiling: the kind with `Bump` on 5.
void effectsBindCompiledKind(EffectBuffer& effect, int32_t kind);
// Every owned slot in table order (empty slots, kind 3 and the effects without a kind skipped) gets
// its kind again, `Bump` on 14 when bumpMode is non-zero, else 5; EFFECT_SCRIPT_BUMP2_BASIC in the
// order Tex, Env, Bump. A script effect in a registered slot takes that built-in's kind.
void effectsBindSamplers(SceneContext* scene, int32_t bumpMode);
