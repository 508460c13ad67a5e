#pragma once

// Slot numbers in SceneContext::builtinEffects of the built-in effects the scene's own code names.
// Owned slots follow the creation order of the built-in set (slot n is the (n + 1)-th effect); the 17
// role slots come next, in the order the set points them; the reserved slots after them. The render
// library fills the slots; the scene only reads them (an empty slot means "no effect yet").

#include <cstdint>

#include "scene/scene_context.h"

inline constexpr int32_t SHADOWMAPPINGS = 9;
inline constexpr int32_t SHADOWMAPPINGS_MORPH = 13;
inline constexpr int32_t SHADOWMAPPINGS_TREE = 17;
inline constexpr int32_t EFFECT_SCRIPT_REF = 20;
inline constexpr int32_t EFFECT_SCRIPT_REF_MORPH = 21;
inline constexpr int32_t EFFECT_SCRIPT_BUMP = 26;
inline constexpr int32_t EFFECT_SCRIPT_SHADOW_MORPH = 29;
inline constexpr int32_t EFFECT_SCRIPT_BUMP2_BASIC = 31;
inline constexpr int32_t EFFECT_SCRIPT_BUMP_ENVMAP_BASIC = 33;
inline constexpr int32_t EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_BASIC = 34;
inline constexpr int32_t EFFECT_SCRIPT_SHADOWOBJTREE = 47;
inline constexpr int32_t EFFECT_SCRIPT_BUMP_ENVMAP_AMB = 49;
inline constexpr int32_t EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_AMB = 50;

// Role slots.
inline constexpr int32_t BUILTIN_ROLE_BUMP2 = BUILTIN_OWNED_SLOTS + 4;  // bump2Effect
inline constexpr int32_t BUILTIN_ROLE_LIGHT_PASS_D_MIX = BUILTIN_OWNED_SLOTS + 10;
inline constexpr int32_t BUILTIN_ROLE_LIGHT_PASS_MORPH_D_MIX = BUILTIN_OWNED_SLOTS + 12;

// The effect world-object main buffers share: the bump2 role slot, which the whole-scene renders
// repoint between passes.
inline constexpr int32_t WORLD_OBJECT_EFFECT = BUILTIN_ROLE_BUMP2;
