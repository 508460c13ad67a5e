#pragma once

// The record of one colour or bump slot and the per-slot decode job. Their operations belong to the
// texture-slot code; the scene record holds 448 of each.

#include <atomic>
#include <cstdint>

inline constexpr int32_t SCENE_TEXTURE_SLOTS = 448;

struct TextureSlot {
    uint8_t inUse;
    uint8_t hasAlpha;          // 0: alpha becomes alphaPercent before upload
    uint8_t* pixels;           // RGBA (colour) or one byte per texel (bump)
    uint8_t* lowDetail;        // 512 x 512 copy while detail-streamed
    int32_t width, height;
    uint8_t alphaPercent;      // 100 by default
    uint8_t remapMode;         // 0 none, 1 and 2 curve tables, 3 per-channel gains
    int16_t remapParam;
    uint8_t* encodedPng;       // PNG (colour) or filtered packed raw map (bump)
    uint8_t* encodedJ2k;
    int32_t encodedPngLength, encodedJ2kLength;
    int32_t slotTag;
    int32_t encodedKind;       // 1 PNG, 2 JPEG 2000, 0 none
    uint8_t remapReady;
    uint8_t* remapped;         // companion image made by a decode thread
    uint8_t* preparedNormals;  // bump slots: normal map made by a decode thread
    int16_t stateFlags;        // bit 0 detail-streamed, bit 1 CPU pixels released after upload
    uint8_t fullDetail;        // 1 by default
    uint32_t avgColour;        // 0xff707070 by default
};

struct SceneContext;

struct TextureDecodeJob {
    int32_t slot;
    // -1 unused, 0 waiting, 1 decoding, 666 decoded. The decode thread stores 666 (release) after the
    // slot's results; the main thread reads the slot only after loading 666 (acquire).
    std::atomic<int32_t> state;
    int32_t option;
    SceneContext* scene;
};

// The slot defaults of construction: empty, alpha 100 %, full detail, grey average colour.
void textureSlotInit(TextureSlot& slot);
