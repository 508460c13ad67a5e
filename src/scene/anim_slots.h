#pragma once

// The 128 animation slots: screen texts moved and sized over the key-frame time line, and the bone
// and morph animations of objects that the scene built-ins set up in the same records. playAnim
// plays any of them.

#include <cstdint>

inline constexpr int32_t ANIM_SLOTS = 128;
inline constexpr int32_t ANIM_SLOT_PARTS = 64;
inline constexpr int32_t ANIM_TEXT_SIZE = 512;

// flags: what a slot holds and which intervals are set.
inline constexpr int32_t ANIM_TEXT = 1;
inline constexpr int32_t ANIM_POSITION = 4;
inline constexpr int32_t ANIM_ZOOM = 8;
inline constexpr int32_t ANIM_PART_POSITIONS = 16;
inline constexpr int32_t ANIM_PART_ZOOMS = 32;
inline constexpr int32_t ANIM_BONES = 64;   // a bone slot holds exactly this
inline constexpr int32_t ANIM_MORPH = 128;  // a morph slot holds exactly this

struct AnimSlot {
    int32_t state;
    int32_t flags;
    float posX, posY;
    float baseX, baseY;
    float baseZoom;
    float speed;
    float zoomSpeed;
    float x1, y1, x2, y2;
    int32_t key1, key2;
    int32_t zoomKey1, zoomKey2;
    float zoom1, zoom2;
    float partX1[ANIM_SLOT_PARTS], partY1[ANIM_SLOT_PARTS], partX2[ANIM_SLOT_PARTS], partY2[ANIM_SLOT_PARTS];
    // Text parts: the position intervals' keys. Bone and morph slots: each segment's time keys.
    int32_t partKey1[ANIM_SLOT_PARTS], partKey2[ANIM_SLOT_PARTS];
    // Text parts: the zoom intervals' keys. Bone and morph slots: the segment's first and last key of
    // the object.
    int32_t partZoomKey1[ANIM_SLOT_PARTS], partZoomKey2[ANIM_SLOT_PARTS];
    float partZoom1[ANIM_SLOT_PARTS], partZoom2[ANIM_SLOT_PARTS];
    char text[ANIM_TEXT_SIZE];
    float zoom;
    float r, g, b;
    int32_t object;        // bone slots: a world object; morph slots: an added object; -1 none
    int32_t segmentCount;
};

inline AnimSlot animSlots[ANIM_SLOTS] = {};

// Null outside 0 .. 127.
inline AnimSlot* animSlotAt(int32_t n) { return n >= 0 && n < ANIM_SLOTS ? &animSlots[n] : nullptr; }

// What addText copies into a slot: the text colour (setColor) and the default text size (setScale),
// 1.0 each at program start.
inline float animTextColour[3] = {1.0f, 1.0f, 1.0f};
inline float animTextDefaultSize = 1.0f;
