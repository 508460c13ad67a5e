/*
 * Resets light slots and finds the light nearest to a point among the slots the search covers.
 */
#include "device/lights/light_slots.h"

#include <cstring>

void lightSlotReset(LightSlot& slot) {
    // Clearing raw bytes works only while LightSlot stays a plain struct without constructors or
    // owned members.
    std::memset(&slot, 0, sizeof slot);
    slot.flag = 1;
    slot.castsShadows = 1;
}

void lightSlotFirstState(LightSlot* slot) { lightSlotReset(*slot); }

// The array must hold at least LIGHT_SEARCH_SLOTS slots. The first outer pass settles the result,
// since the front gives way only to a strictly smaller distance: 9, 4, 4 in slots 0, 1, 2 returns
// slot 1.
int32_t lightNearest(const LightSlot* slots, const Vec3& point, int32_t excluded) {
    int32_t slot[LIGHT_SEARCH_SLOTS];
    float distance[LIGHT_SEARCH_SLOTS];
    int32_t count = 0;
    for (int32_t i = 0; i < LIGHT_SEARCH_SLOTS; ++i) {
        if (slots[i].inUse != 1 || i == excluded) continue;
        float dx = slots[i].position.x - point.x, dy = slots[i].position.y - point.y,
              dz = slots[i].position.z - point.z;
        slot[count] = i;
        distance[count] = dx * dx + dy * dy + dz * dz;
        ++count;
    }
    if (count == 0) return -1;
    // Exchange sort with a strict comparison, so equal distances keep ascending slot order.
    for (int32_t a = 0; a < count; ++a) {
        for (int32_t b = a + 1; b < count; ++b) {
            if (distance[b] < distance[a]) {
                float d = distance[a];
                distance[a] = distance[b];
                distance[b] = d;
                int32_t s = slot[a];
                slot[a] = slot[b];
                slot[b] = s;
            }
        }
    }
    return slot[0];
}
