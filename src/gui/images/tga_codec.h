#pragma once

// The TGA codec: a reader of uncompressed and run-length TGA files (8-bit grey, 8-bit colour-mapped,
// 24-bit and 32-bit true colour) into an ImageRecord, and a writer of uncompressed 24-bit and 32-bit
// files. Every read stays inside the bytes held.

#include <cstddef>
#include <cstdint>

#include "player/image_record.h"

// Result codes of the TgaImage operations.
inline constexpr int32_t TGA_OK = 1;
inline constexpr int32_t TGA_NO_FILE = 2;
inline constexpr int32_t TGA_OUT_OF_MEMORY = 4;
inline constexpr int32_t TGA_BAD_FORMAT = 8;
inline constexpr int32_t TGA_UNSUPPORTED = 64;

inline constexpr size_t TGA_HEADER_SIZE = 18;
inline constexpr size_t TGA_PALETTE_SIZE = 768;
inline constexpr int32_t TGA_MAX_ROWS = 16384;
inline constexpr int64_t TGA_MAX_PIXELS = int64_t{1} << 28;

// The image while it is parsed. data and palette are malloc'd and owned (tgaRelease frees them); the
// file's bytes are only looked at during the load call, so they are borrowed rather than copied.
struct TgaImage {
    int16_t width = 0;          // header width minus x origin
    int16_t height = 0;         // header height minus y origin
    int16_t bitsPerPixel = 0;   // the header's pixel depth
    uint32_t length = 0;        // decoded bytes: width x height x bitsPerPixel / 8
    uint8_t imageType = 0;
    uint8_t* data = nullptr;        // decoded pixels, rows bottom to top
    uint8_t* palette = nullptr;     // 256 entries R, G, B; colour-mapped images only
    const uint8_t* fileBytes = nullptr;  // the whole file or block during a load call, else null
    size_t fileSize = 0;                 // bytes at fileBytes

    TgaImage() = default;
    TgaImage(const TgaImage&) = delete;
    TgaImage& operator=(const TgaImage&) = delete;
    ~TgaImage();
};

// Release any earlier data, hold the file or block at fileBytes, parse; a result code.
int32_t tgaLoadFile(TgaImage& image, const char* path);
int32_t tgaLoadMemory(TgaImage& image, const uint8_t* bytes, size_t length);
// Checks the held header and sets width, height, bitsPerPixel, imageType and length.
int32_t tgaReadHeader(TgaImage& image);
void tgaRelease(TgaImage& image);

// The wrappers clear the record, then fill it on success; the alpha mode is not used.
void imgLoadTgaFile(const char* path, ImageRecord* record, int32_t alphaMode);
void imgDecodeTgaMemory(const uint8_t* bytes, size_t length, ImageRecord* record, int32_t alphaMode);
// The wrappers' work, answering the loader's result code.
int32_t tgaDecodeFile(const char* path, ImageRecord* record);
int32_t tgaDecodeMemory(const uint8_t* bytes, size_t length, ImageRecord* record);

// Uncompressed, 32-bit B, G, R, A with hasAlpha, else 24-bit B, G, R; rows bottom first. A grey
// record gives its byte as B, G and R. Nothing is written for a record without pixels or with a side
// outside 1..32767.
void imgSaveTga(const char* path, const ImageRecord& record);
