#pragma once

// The 128 built-in effects in creation order, one row per owned slot of `builtinEffects`
// (`BuiltinEffectSlot`): name, vertex format, sampler binding kind and creation group. The registry
// number of each row is BUILTIN_EFFECT_NUMBERS[slot]; the role slots start on the effects of
// BUILTIN_ROLE_TARGETS.

#include <cstdint>

#include "scene/builtin_effects.h"

// When an effect is created: S on every creation call, compiled at once; B in every creation batch;
// 1, 2, 3 when the lighting level is at least 1, 2 or 3.
enum BuiltinEffectGroup : int8_t {
    BUILTIN_GROUP_S = 0,
    BUILTIN_GROUP_B = 1,
    BUILTIN_GROUP_1 = 2,
    BUILTIN_GROUP_2 = 3,
    BUILTIN_GROUP_3 = 4,
};

// Binding kind of the five SHADER_ effects: no sampler set is ever bound to them.
inline constexpr int8_t BINDING_KIND_NONE = -1;

struct BuiltinEffectRow {
    const char* name;          // also the name of its owned slot
    const char* vertexFormat;  // the [VERTEXFORMAT] words of its script
    int8_t bindingKind;        // 0 to 19, or BINDING_KIND_NONE
    BuiltinEffectGroup group;
};

extern const BuiltinEffectRow BUILTIN_EFFECT_TABLE[BUILTIN_OWNED_SLOTS];

// The owned slot each role slot (ROLE_WATER_EFFECT + i) points at after creation.
extern const BuiltinEffectSlot BUILTIN_ROLE_TARGETS[BUILTIN_ROLE_SLOTS];

// The row (owned slot) of a name, -1 when no built-in effect has it (exact, case kept).
int32_t builtinEffectSlotOf(const char* name);
// The owned slot of a registry number, -1 outside 0..122.
int32_t builtinEffectSlotOfNumber(int32_t number);
// The lowest lighting level at which the group is created (S and B: 0).
int32_t builtinGroupLevel(BuiltinEffectGroup group);
