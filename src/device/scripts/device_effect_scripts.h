#pragma once

// The effect scripts of the device's own effects, in the order of the device effect table: the
// object draw's lit and textured rows, the quad and line batches, the glow passes, the stencil,
// environment-mapping and bump-mapping draws and point sprites. Plain data, so the translator's own
// tests read the same texts the device compiles. Rows 5 and 7 ("QUADS") share one text.

#include <cstdint>

inline constexpr int32_t DEVICE_EFFECT_SCRIPT_COUNT = 45;

struct DeviceEffectScript {
    const char* name;
    int32_t compileAtStart;  // 1: compiled when the device starts, 0: when a draw first needs it
    const char* script;
};

extern const DeviceEffectScript DEVICE_EFFECT_SCRIPTS[DEVICE_EFFECT_SCRIPT_COUNT];
