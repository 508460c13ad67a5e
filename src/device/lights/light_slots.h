#pragma once

// The device's light slots and the nearest-light search the object draw uses. Shared by every back end.

#include <cstdint>

#include "foundation/maths/vec.h"

inline constexpr int32_t LIGHT_SLOT_COUNT = 1024;
inline constexpr int32_t LIGHT_SEARCH_SLOTS = 64;  // the searches look at slots 0..63 only

struct LightSlot {
    Vec3 position;  // a directional light's normalised direction
    float colour[3];
    float attenuation;  // 0 for directional lights
    float range;
    uint8_t directional;
    int32_t inUse;  // 1: the nearest-light searches consider the slot
    float currentColour[4];
    float savedColour[4];
    float factors[4];
    float value;
    int32_t flag;
    int32_t castsShadows;  // 0: the light gets no shadowed pass of its own
};

// The construction state: not in use, flag 1, casting shadows, everything else 0.
void lightSlotReset(LightSlot& slot);
// The same, in the form a table made on first use takes.
void lightSlotFirstState(LightSlot* slot);

// The in-use slot among 0..63 nearest to point (squared distance; the lowest slot among equals), or -1.
// excluded names a slot to leave out (-1: none).
int32_t lightNearest(const LightSlot* slots, const Vec3& point, int32_t excluded);
