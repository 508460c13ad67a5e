/*
 * Records the geometry buffer and hook table on the device, drawing pending lines before the
 * buffer changes unless lineFlushGuard is set.
 */
#include "device/object_draw.h"

#include "device/render_device.h"

void devSetGeometry(RenderDevice& device, EffectBuffer* buffer) {
    if (!device.lineFlushGuard) devFlushLines(device);
    // One step only: the alternate's own lodAlternate is not followed.
    if (device.lodEnabled && buffer && buffer->lodAlternate) buffer = buffer->lodAlternate;
    device.geometryBuffer = buffer;
}

void devSetHookTable(RenderDevice& device, DrawHookTable* table) { device.drawHookTable = table; }
