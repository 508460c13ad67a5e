#include "device/effects/device_effect_table.h"

#include <cstring>

#include "device/buffers/effect_storage.h"
#include "device/render_device.h"
#include "device/scripts/device_effect_scripts.h"

static_assert(DEVICE_EFFECT_ROWS == DEVICE_EFFECT_SCRIPT_COUNT, "one script per row");

void devConstructEffectTable(RenderDevice& device) {
    DeviceEffectTable& table = device.effectTable;
    // Built again (a device made before set-up ran, or a caller starting over): what the rows held goes.
    const bool built = table.rows[0].buffer != nullptr;
    for (int32_t i = 0; i < DEVICE_EFFECT_ROWS; ++i) {
        if (built) devBufferFree(table.buffers[i]);
        constructEffectBuffer(&table.buffers[i]);
        const DeviceEffectScript& row = DEVICE_EFFECT_SCRIPTS[i];
        table.rows[i] = {&table.buffers[i], row.script, row.name, row.compileAtStart};
    }
    table.rows[DEVICE_EFFECT_ROWS] = {nullptr, nullptr, nullptr, 0};
}

EffectBuffer* devEffectRow(RenderDevice& device, const char* name, int32_t occurrence) {
    if (!name) return nullptr;
    for (const DeviceEffectRow* row = device.effectTable.rows; row->buffer; ++row) {
        if (std::strcmp(row->name, name) == 0 && occurrence-- == 0) return row->buffer;
    }
    return nullptr;
}
