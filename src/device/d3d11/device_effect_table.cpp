/*
 * Builds the device's effect table from a fixed name list and finds rows in it by name.
 * Construction pairs list entry i with buffer i and closes the table with an empty row. The lookup
 * walks until that empty row, so the table has to be constructed before the first lookup.
 */
#include "device/d3d11/device_effect_table.h"

#include <cstring>

#include "device/d3d11/render_device.h"

namespace {

struct RowDef {
    const char* name;
    int32_t compileAtStart;
};

// In row order; the draws and the start-up compile depend on it.
constexpr RowDef kRows[DEVICE_EFFECT_ROWS] = {
    {"DIFFUSE", 1},
    {"DIFFUSEAT", 1},
    {"DIFFUSEMDL", 1},
    {"DIFFUSEATMDL", 1},
    {"DIFFUSEONLY", 1},
    {"QUADS", 1},
    {"QUADSBLEND", 1},
    {"QUADS", 1},
    {"QUADSAT", 1},
    {"QUAD2", 1},
    {"QUADBLUR", 1},
    {"QUADBUMP", 1},
    {"QUADSPEC", 1},
    {"QUADGLOW", 1},
    {"QUADGLOW2", 1},
    {"MULTI00", 0},
    {"MULTI00AT", 0},
    {"MULTI01", 0},
    {"MULTI01AT", 0},
    {"MULTI10", 0},
    {"MULTI10AT", 0},
    {"MULTI11", 0},
    {"MULTI11AT", 0},
    {"TNL MORPH", 0},
    {"TNL SPECULAR MORPH", 0},
    {"TNL MORPH AT", 0},
    {"TNL SPECULAR MORPH AT", 0},
    {"TNL", 0},
    {"TNL ALPHA", 0},
    {"TNL SPECULAR", 0},
    {"TNL SPECULAR_ALPHA", 0},
    {"STENCIL SIMPLE", 0},
    {"STENCIL ALTERNATIVE", 0},
    {"STENCIL SIMPLE MORPH", 0},
    {"STENCIL ALTERNATIVE MORPH", 0},
    {"ENVMAP 1", 0},
    {"ENVMAP 1 MORPH", 0},
    {"ENVMAP 2", 0},
    {"ENVMAP 2 MORPH", 0},
    {"BUMP MAPPING", 0},
    {"BUMP MAPPING STENCIL", 0},
    {"BUMP MAPPING ANIMATED", 0},
    {"BUMP MAPPING DISPLACE", 0},
    {"BUMP MAPPING DISPLACE STENCIL", 0},
    {"POINT CLOUDS", 1},
};

}  // namespace

void devConstructEffectTable(RenderDevice& device) {
    DeviceEffectTable& table = device.effectTable;
    for (int32_t i = 0; i < DEVICE_EFFECT_ROWS; ++i) {
        constructEffectBuffer(&table.buffers[i]);
        table.rows[i] = {&table.buffers[i], nullptr, kRows[i].name, kRows[i].compileAtStart};
    }
    // The rows array has one entry more than the list; the null buffer in it is the only thing
    // that stops the walk in devEffectRow.
    table.rows[DEVICE_EFFECT_ROWS] = {nullptr, nullptr, nullptr, 0};
}

// Names may repeat: "QUADS" stands in rows 5 and 7, so occurrence 0 gives row 5, 1 gives row 7 and
// 2 gives null.
EffectBuffer* devEffectRow(RenderDevice& device, const char* name, int32_t occurrence) {
    if (!name) return nullptr;
    for (const DeviceEffectRow* row = device.effectTable.rows; row->buffer; ++row) {
        // The name test comes first, so occurrence counts down on matching rows only.
        if (std::strcmp(row->name, name) == 0 && occurrence-- == 0) return row->buffer;
    }
    return nullptr;
}
