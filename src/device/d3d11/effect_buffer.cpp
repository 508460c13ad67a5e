/*
 * Resets an effect buffer in place to its default-constructed value.
 */
#include "device/d3d11/effect_buffer.h"

EffectBuffer* constructEffectBuffer(EffectBuffer* buffer) {
    *buffer = EffectBuffer();
    return buffer;
}
