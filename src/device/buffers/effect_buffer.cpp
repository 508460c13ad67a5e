/*
 * Resets an existing buffer record in place to its default values.
 */
#include "device/buffers/effect_buffer.h"

EffectBuffer* constructEffectBuffer(EffectBuffer* buffer) {
    *buffer = EffectBuffer();
    return buffer;
}
