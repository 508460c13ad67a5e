/*
 * Zeroes a slot record, then sets the defaults that are not zero.
 */
#include "scene/textures/texture_slot.h"

#include <cstring>

void textureSlotInit(TextureSlot& slot)
{
    std::memset(static_cast<void*>(&slot), 0, sizeof slot);
    slot.alphaPercent = 100;
    slot.fullDetail = 1;
    slot.avgColour = 0xff707070u;
}
