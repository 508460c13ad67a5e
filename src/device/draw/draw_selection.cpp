/*
 * Stores the draw overrides in the device record and runs hook tables. The plain setters take
 * effect at later draws, while a change of quad effect first flushes what is queued. A hook table
 * calls its item callbacks before its draw callback gives the answer.
 */
#include "device/draw/draw_selection.h"

#include <algorithm>

#include "device/render_device.h"

void devSetDrawEffect(RenderDevice& device, EffectBuffer* buffer) { device.drawEffect = buffer; }

void devSetDrawCallback(RenderDevice& device, int32_t slot, DrawGroupCallback callback) {
    if (slot == -1)
        device.groupTestCallback = callback;
    else if (slot >= 0 && slot < DRAW_TEXTURE_CALLBACKS)
        device.textureCallbacks[slot] = callback;
}

void devSetGroupFilter(RenderDevice& device, int32_t n) { device.groupFilter = n; }

void devEnableLod(RenderDevice& device, uint8_t on) { device.lodEnabled = on; }

void devSetQuadEffect(RenderDevice& device, EffectBuffer* buffer) {
    devFlushBatches(device);
    device.quadEffect = buffer;
}

// Assigning a whole new table also zeroes the items, so nothing from an earlier use remains.
void devHookTableInit(DrawHookTable& table) { table = DrawHookTable{{-1, -1}, {}, nullptr, {}, 0}; }

void devHookTableSetDraw(DrawHookTable& table, HookDrawCallback callback) { table.drawCallback = callback; }

bool devHookTableRun(const DrawHookTable& table, EffectBuffer* buffer, int32_t texture, int32_t secondTexture,
                     int32_t extra) {
    // itemCount is a plain field callers can write, so it is held to the array: 200 runs 128
    // items, -1 none.
    const int32_t count = std::clamp(table.itemCount, 0, HOOK_TABLE_ITEMS);
    const int32_t arguments[4] = {texture, secondTexture, texture, secondTexture};
    // One item passes through all four callbacks before the next item starts.
    for (int32_t i = 0; i < count; ++i)
        for (int32_t k = 0; k < 4; ++k)
            if (table.itemCallbacks[k]) table.itemCallbacks[k](buffer, table.items[i], arguments[k]);
    return table.drawCallback ? table.drawCallback(buffer, texture, secondTexture, extra) : true;
}
