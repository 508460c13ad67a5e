#pragma once

// GIF animations decoded whole: every frame becomes a copy of the full canvas (RGBA, rows top to
// bottom) as composed after that frame, with the frame delays, their maximum and their sum.

#include <cstddef>
#include <cstdint>

inline constexpr int32_t GIF_MAX_FRAMES = 1024;
// The frame copies of one animation stop when their total would pass this.
inline constexpr uint64_t GIF_MAX_FRAME_BYTES = uint64_t{512} << 20;

// One malloc'd block; each frame is a malloc'd block of width x height x 4 bytes of its own.
struct GifAnimation {
    int32_t frameCount;
    uint32_t width;
    int32_t height;
    int32_t totalDelay;
    int32_t delays[GIF_MAX_FRAMES];  // hundredths of a second
    int32_t maxDelay;
    int32_t reserved;
    uint8_t* frames[GIF_MAX_FRAMES];  // null beyond frameCount
};

// The whole file in memory; null when it is not a GIF, is damaged inside a frame, or its canvas is
// taller than 16,384 rows or larger than 2^28 pixels. Frames after the first 1,024 are not kept. When
// no frame has a delay, every delay becomes 10.
GifAnimation* imgDecodeGif(const uint8_t* data, size_t length);
// Frees the record and its frames (null is allowed).
void gifAnimationFree(GifAnimation* animation);
