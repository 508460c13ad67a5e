#pragma once

// The per-pass effects a script attaches to an object (or to a material shader context, a record of
// the object layout in which only these slots are used): null when none. The twelve slots live in
// the object record's context rows kept for the scene: the nine context pointers, then three of the
// context words.

#include <cstdint>
#include <cstring>

#include "mesh/mesh_record.h"

struct EffectBuffer;

enum ObjectEffectSlot : int32_t {
    OBJECT_EFFECT_AMBIENT,
    OBJECT_EFFECT_LIGHT,
    OBJECT_EFFECT_LIGHT_SPOT_MAPPING,
    OBJECT_EFFECT_DAYLIGHT,
    OBJECT_EFFECT_LIGHT_AND_AMBIENT,
    OBJECT_EFFECT_LIGHT_SHADOW_ONE,
    OBJECT_EFFECT_LIGHT_SHADOW_FOURTY,
    OBJECT_EFFECT_LIGHT_SHADOW_SPOTLIGHT,
    OBJECT_EFFECT_LIGHT_SHADOW_SPOT,
    OBJECT_EFFECT_ZBUFFER,
    OBJECT_EFFECT_ZBUFFER_MAPPING,
    OBJECT_EFFECT_EDGES,
    OBJECT_EFFECT_SLOTS
};

static_assert(sizeof(void*) <= sizeof(int64_t));

inline EffectBuffer* objectEffect(const MeshObject* object, ObjectEffectSlot slot)
{
    if (object == nullptr || slot < 0 || slot >= OBJECT_EFFECT_SLOTS) return nullptr;
    if (slot < 9) return static_cast<EffectBuffer*>(object->shaderContexts[slot]);
    EffectBuffer* e = nullptr;
    std::memcpy(&e, &object->contextWords[slot - 9], sizeof e);
    return e;
}

inline void objectSetEffect(MeshObject* object, ObjectEffectSlot slot, EffectBuffer* effect)
{
    if (object == nullptr || slot < 0 || slot >= OBJECT_EFFECT_SLOTS) return;
    if (slot < 9) {
        object->shaderContexts[slot] = effect;
        return;
    }
    object->contextWords[slot - 9] = 0;
    std::memcpy(&object->contextWords[slot - 9], &effect, sizeof effect);
}
