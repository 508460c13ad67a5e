#pragma once

// The PNG codec: readers of 8-bit PNG files and memory streams into an ImageRecord, and writers of
// RGB, RGBA and grey PNG streams (one filter for every row, one IDAT chunk, level-2 zlib).
//
// Readers never free what the record already holds; the pixels they store are malloc'd and belong to
// the caller. A stream without image data gives a 16 x 16 transparent-black record; the memory reader
// gives an 8 x 8 opaque-white record for a side above 1,048,576. Every read stays inside the bytes
// given.

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "player/image_record.h"

// The alpha of pixels from sources without alpha that imgDecodePng gives in alpha mode 6 (0..255).
// Texture loaders set it before decoding; the codec only reads it.
extern std::atomic<int32_t> imageDefaultAlpha;

inline constexpr int32_t PNG_MAX_ROWS = 16384;
inline constexpr int64_t PNG_MAX_PIXELS = int64_t{1} << 28;
inline constexpr uint32_t PNG_MEMORY_MAX_SIDE = 0x100000;
// Bytes of a written stream besides the zlib data: signature, IHDR, IDAT's frame, IEND.
inline constexpr size_t PNG_STREAM_OVERHEAD = 57;

// Alpha mode 0 gives RGB sources alpha 255; mode 6 the given alpha value.
void imgLoadPngFile(const char* path, ImageRecord* record, int32_t alphaMode);
void imgDecodePng(const uint8_t* data, size_t length, ImageRecord* record, int32_t alphaMode);
void imgDecodePngAlpha(const uint8_t* data, size_t length, ImageRecord* record, int32_t alphaMode, int32_t alpha);

// The readers above, telling whether the stream held image data (false: the record holds the
// 16 x 16 or 8 x 8 stand-in; for the file reader also when the file does not open).
bool pngLoadFile(const char* path, ImageRecord* record, int32_t alphaMode, int32_t alpha);
bool pngDecodeMemory(const uint8_t* data, size_t length, ImageRecord* record, int32_t alphaMode, int32_t alpha);
// The file reader's rules (IHDR CRC checked, no side limit of the memory reader) on a file's bytes.
bool pngDecodeFileBytes(const uint8_t* data, size_t length, ImageRecord* record, int32_t alphaMode, int32_t alpha);

// Writers. Records with isGrey set supply their grey byte for R, G and B. A filter outside the range
// a writer offers (RGB 0..3, RGBA 0..2) is written as 0. Nothing is written for a record without
// pixels or with a side below 1.
// hasAlpha: RGBA with filter 0; else isGrey: grey with filter 0; else RGB with the given filter.
void imgSavePng(const char* path, const ImageRecord& record, int32_t filter);
void imgSavePngRgb(const char* path, const ImageRecord& record, int32_t filter);
// The stream goes into out (capacity bytes) and its length into size; size 0 and nothing written
// when it would not fit.
void imgEncodePngRgbMemory(const ImageRecord& record, int32_t filter, uint8_t* out, size_t capacity, size_t* size);
void imgEncodePngRgbaMemory(const ImageRecord& record, int32_t filter, uint8_t* out, size_t capacity, int32_t* size);
// The capacity that always holds the RGBA stream of a width x height image (0 for a side below 1).
size_t pngRgbaStreamBound(int32_t width, int32_t height);

// CRC-32 of the four type bytes followed by the data, as PNG chunks carry it.
uint32_t imgPngChunkCrc(const uint8_t type[4], const uint8_t* data, size_t length);
