/*
 * Draws one quad with a glow effect by swapping it in as the quad effect between two flushes, then
 * putting the caller's effect back. Both entry points differ only in the table row they choose.
 */
#include "device/draw/glow_passes.h"

#include <algorithm>

#include "device/draw/quad_batches.h"
#include "device/effects/device_effect_table.h"
#include "device/effects/effect_params.h"
#include "device/render_device.h"

namespace {

constexpr int32_t GLOW_MAX_RINGS = 256;

void glow(RenderDevice& device, int32_t row, float x, float y, float w, float h, float step, int32_t n,
          float intensity, float aspect) {
    EffectBuffer* saved = device.quadEffect;
    // Quads already queued belong to the saved effect and must be drawn before it is replaced.
    devFlushBatches(device);
    EffectBuffer& effect = device.effectTable.buffers[row];
    // The clamp also keeps the division below from meeting 0: n = 0 gives a weight step of 1, n =
    // 4 gives 0.25.
    const float rings = float(std::clamp(n, 1, GLOW_MAX_RINGS));
    const float param[4] = {step, 1.0f / rings, intensity, aspect};
    devBufferSetVector4(effect, "PARAM", param);
    device.quadEffect = &effect;
    devQuad(device, x, y, w, h, 0, 0, 1, 1, 1, 1, 1, 1);
    // The quad must be drawn while its effect is still set, so this comes before the restore.
    devFlushBatches(device);
    device.quadEffect = saved;
}

}  // namespace

void devGlowPass(RenderDevice& device, float x, float y, float w, float h, float step, int32_t n, float intensity,
                 float aspect) {
    glow(device, ROW_QUADGLOW, x, y, w, h, step, n, intensity, aspect);
}

void devGlowPassPow2(RenderDevice& device, float x, float y, float w, float h, float step, int32_t n,
                     float intensity, float aspect) {
    glow(device, ROW_QUADGLOW2, x, y, w, h, step, n, intensity, aspect);
}
