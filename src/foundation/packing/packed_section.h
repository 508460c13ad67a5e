#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/packing/byte_filter.h"

// Compressed bytes: zlib, or the own DEFLATE encoder after a byte filter.
struct PackedSection {
    uint32_t filter = PACK_FILTER_NONE;  // PACK_FILTER_*, undone after inflating
    uint32_t storedSize = 0;             // bytes of compressed data
    uint32_t rawSize = 0;                // bytes after unpacking
    // Packed by zlib: the zlib stream without its 2-byte header. Packed by the own encoder: the bare
    // bit stream. As read from a pack by packedSectionRead: 0x78 0xDA, the stored bytes, 16 spare.
    std::vector<uint8_t> data;
};

// Limits on sizes read from outside input, checked before anything is allocated.
inline constexpr uint32_t PACKED_SECTION_MAX_RAW = 1u << 30;
// DEFLATE gives at most 258 bytes for one two-bit match.
inline constexpr uint64_t DEFLATE_MAX_EXPANSION = 1032;

// True when storedSize compressed bytes can inflate to rawSize bytes and rawSize is under the cap.
bool packedSectionSizesValid(uint32_t storedSize, uint32_t rawSize);

// zlib `compress` (default level) and `compress2` at level 1; filter 0. Null when n is too large.
std::unique_ptr<PackedSection> packZlibDefault(const uint8_t* bytes, size_t n);
std::unique_ptr<PackedSection> packZlibFast(const uint8_t* bytes, size_t n);

// The own encoder after a delta filter: stride 3 (RGB pixels) and stride 4 (RGBA) with dynamic
// blocks, 12 match improvements and a window of 8192; stride 1 with fixed codes only, 2 and 256.
std::unique_ptr<PackedSection> packDelta3(const uint8_t* bytes, size_t n);
std::unique_ptr<PackedSection> packDelta4(const uint8_t* bytes, size_t n);
std::unique_ptr<PackedSection> packDelta1(const uint8_t* bytes, size_t n);

// Unpacks a section whose data starts with 0x78 0xDA: zlib first, the own decoder when zlib refuses
// the stream, then the filter is undone. False (raw left empty) when the section is corrupt,
// truncated, or does not give exactly rawSize bytes.
bool unpackSection(const PackedSection& section, std::vector<uint8_t>& raw);

// The first n bytes (at most rawSize) of an unfiltered zlib section, inflated without the rest; false
// when zlib cannot give them (a section of the own encoder, a corrupt stream).
bool unpackSectionHead(const PackedSection& section, size_t n, std::vector<uint8_t>& head);

// The same for data that is a bare own-encoded stream, without the zlib attempt.
bool unpackFiltered(const PackedSection& section, std::vector<uint8_t>& raw);
