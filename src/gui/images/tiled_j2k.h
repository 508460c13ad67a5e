#pragma once

// The tiled image container: "MBTTILES", one unread byte, then four length-prefixed (int32,
// little-endian) JPEG 2000 images holding the polyphase quarters of one image: 0 even rows and even
// columns, 1 odd rows and even columns, 2 even rows and odd columns, 3 odd rows and odd columns.
// Three threads and the caller decode the quarters at once; the quarters are then interleaved.
//
// Data without the magic decodes as one plain JPEG 2000 image on the caller. Lengths that are
// negative or run past the data give no pixels and 0 x 0 (no thread is started); quarters whose sizes
// do not make one image give no pixels; a quarter in another format than quarter 0's, or one that
// decoded to nothing, contributes zero bytes at its places.

#include <atomic>
#include <string>
#include <cstddef>
#include <cstdint>

#include "player/image_record.h"

inline constexpr char TILED_MAGIC[8] = {'M', 'B', 'T', 'T', 'I', 'L', 'E', 'S'};
inline constexpr size_t TILED_HEADER_SIZE = 9;

// One worker's quarter. The worker frees data and sets done as its last act.
struct TileDecodeJob {
    std::atomic<uint8_t> done{0};
    ImageRecord* out = nullptr;
    uint8_t* data = nullptr;
    uint32_t length = 0;
    int32_t alphaMode = 0;
    int32_t fixedAlpha = 255;
    std::string refusal;  // the decoder's reason when the quarter gave no image
};

void imgDecodeTiledJ2k(const uint8_t* data, size_t length, ImageRecord* record, int32_t alphaMode);
// Three-component quarters get fixedAlpha (0..255) for every pixel.
void imgDecodeTiledJ2kFixedAlpha(const uint8_t* data, size_t length, ImageRecord* record, int32_t alphaMode,
                                 int32_t fixedAlpha);

void tileDecodeThread(TileDecodeJob* job);
void tileDecodeThreadFixedAlpha(TileDecodeJob* job);

// Interleave four quarters into out (size, hasAlpha and isGrey from the quarters as above). Nothing
// is read past a quarter's pixels: sizes that do not fit leave out without pixels.
void imgJoinTilesGray(ImageRecord* out, const ImageRecord quarters[4]);
void imgJoinTilesRgba(ImageRecord* out, const ImageRecord quarters[4]);
