#pragma once

// The bone and morph animations the scene rows set up in the animation slots: segments appended
// one by one, and a slot emptied for an object of the current scene.

#include "scene/anim_slots.h"

#include <algorithm>
#include <iterator>

// The next segment of slot s: time keys k1 .. k2, the object's keys first .. last, looping or not.
// False (nothing changed) for a slot that is already full.
inline bool animSlotAppendSegment(AnimSlot* s, int32_t kind, int32_t k1, int32_t k2, int32_t first, int32_t last,
                                  bool loop) {
    if (s == nullptr || s->segmentCount < 0 || s->segmentCount >= ANIM_SLOT_PARTS) return false;
    const int32_t i = s->segmentCount++;
    s->flags = kind;
    s->partKey1[i] = k1;
    s->partKey2[i] = k2;
    s->partZoomKey1[i] = first;
    s->partZoomKey2[i] = last;
    s->partZoom1[i] = loop ? 1.0f : -1.0f;
    return true;
}

// Slot s holds no segment and plays `kind` on object (-1 none) at that speed.
inline void animSlotResetFor(AnimSlot* s, int32_t kind, int32_t object, float speed) {
    s->object = object;
    s->flags = kind;
    s->segmentCount = 0;
    std::fill(std::begin(s->partKey1), std::end(s->partKey1), -1);
    std::fill(std::begin(s->partKey2), std::end(s->partKey2), -1);
    std::fill(std::begin(s->partZoomKey1), std::end(s->partZoomKey1), -1);
    std::fill(std::begin(s->partZoomKey2), std::end(s->partZoomKey2), -1);
    std::fill(std::begin(s->partZoom1), std::end(s->partZoom1), -1.0f);
    s->speed = speed;
}
