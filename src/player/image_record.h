#pragma once

// A decoded image as the image decoders hand it over: RGBA rows top to bottom (4 bytes a pixel), or
// one byte a pixel when isGrey is set. The pixels are malloc'd and belong to whoever holds the record.

#include <cstdint>

struct ImageRecord {
    uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    uint8_t hasAlpha = 0;
    uint8_t isGrey = 0;
};
