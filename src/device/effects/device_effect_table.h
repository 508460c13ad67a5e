#pragma once

// The device's own effects: 45 named rows {buffer, script, name, compileAtStart} used by the object
// draw's device effect choice, the quad and line batches, the glow passes and point sprites, ended by
// a row whose four fields are null. The device owns the row buffers; the scripts are the device effect
// scripts, compiled at device start or on first use (effect_compile.h).

#include <cstdint>

#include "device/buffers/effect_buffer.h"

struct RenderDevice;

inline constexpr int32_t DEVICE_EFFECT_ROWS = 45;

struct DeviceEffectRow {
    EffectBuffer* buffer;
    const char* script;
    const char* name;
    int32_t compileAtStart;  // 1: compiled when the device starts, 0: on first use
};

struct DeviceEffectTable {
    EffectBuffer buffers[DEVICE_EFFECT_ROWS];
    DeviceEffectRow rows[DEVICE_EFFECT_ROWS + 1] = {};  // the last is the end row; empty until built
};

// Row numbers the draws reach directly ("QUADS" has two rows with the same script).
enum DeviceEffectRowNumber : int32_t {
    ROW_DIFFUSE = 0,
    ROW_DIFFUSEAT = 1,
    ROW_DIFFUSEMDL = 2,
    ROW_DIFFUSEATMDL = 3,
    ROW_DIFFUSEONLY = 4,
    ROW_QUADS = 5,
    ROW_QUADSBLEND = 6,
    ROW_QUADS_SECOND = 7,
    ROW_QUADSAT = 8,
    ROW_QUADGLOW = 13,
    ROW_QUADGLOW2 = 14,
    ROW_TNL = 27,
    ROW_STENCIL_SIMPLE = 31,
    ROW_POINT_CLOUDS = 44,
};

// Constructs every row buffer empty (constructEffectBuffer) and writes the rows: buffer, script, name
// and at-start flag, then the end row. Run once on a fresh device, before any
// row is used.
void devConstructEffectTable(RenderDevice& device);

// The row buffer of a name; occurrence 1 gives the second row of that name. Null for an unknown name.
EffectBuffer* devEffectRow(RenderDevice& device, const char* name, int32_t occurrence = 0);
