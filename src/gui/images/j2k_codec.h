#pragma once

// JPEG 2000 through OpenJPEG: readers of JP2 files and raw codestreams (from a file, from memory, from
// a length-prefixed block) into 8-bit RGBA or grey records, and the block writer. A block is an int32
// length L (little-endian) followed by L bytes of JP2 file or codestream.
//
// Readers never free what the record already holds. Failure (no JP2 signature nor SOC + SIZ markers,
// a stream the library cannot decode, more than J2K_MAX_ROWS rows or J2K_MAX_PIXELS pixels) leaves no
// pixels and 0 x 0. An image with another component count than 1, 3 or 4, or with components of
// differing sizes, subsampled or deeper than 8 bits, gets no pixels with its width and height set.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "player/image_record.h"

inline constexpr int32_t J2K_MAX_ROWS = 16384;
inline constexpr int64_t J2K_MAX_PIXELS = int64_t{1} << 28;

// Alpha modes for three-component images: 0 and 6 give 255; 1 gives 0 where R + G + B < 10; 3, 4
// and 5 give 128, 70 and 150; 7 gives 0 to exact black. 2 and the others keep the previous pixel's
// alpha (the first pixel 255).
void imgLoadJ2kFile(const char* path, ImageRecord* record, int32_t alphaMode);
void imgDecodeJ2kMemory(const uint8_t* data, size_t length, ImageRecord* record, int32_t alphaMode);
// Every pixel of a three-component image gets fixedAlpha; the int before it is not used.
void imgDecodeJ2kMemoryFixedAlpha(const uint8_t* data, size_t length, ImageRecord* record, int32_t unused,
                                  int32_t fixedAlpha);
// The block's data bytes are copied and decoded. `available` is what the caller's buffer holds from
// `block` on: a length that is negative or runs past it decodes nothing. Returns 0.
int32_t imgDecodeJ2kBlock(const uint8_t* block, size_t available, ImageRecord* record, int32_t alphaMode);

// One block at the stream's position from a record (grey: one component; else RGBA with hasAlpha,
// RGB without). Quality 1 and up: the layer's compression ratio is 100 / quality. Returns 0, or 1
// when the encoder produced no data (nothing is written then).
int32_t imgEncodeJ2kBlock(std::FILE* stream, const ImageRecord& record, int32_t quality);
int32_t imgWriteJ2kBlock(std::FILE* stream, const ImageRecord& record, int32_t quality);
// The JP2 bytes the block writer frames with their length; false (and `out` empty) when the encoder
// produced nothing.
bool j2kEncode(const ImageRecord& record, int32_t quality, std::vector<uint8_t>& out);

struct opj_image;
struct opj_cparameters;
// A new library image of the record's pixels (1 grey component, or 3 or 4 sRGB components by
// hasAlpha; 8-bit unsigned, not subsampled, origin 0); null for a record without pixels.
opj_image* imgToJ2kImage(const ImageRecord& record, opj_cparameters* parameters);
