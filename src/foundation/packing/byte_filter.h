#pragma once

#include <cstddef>
#include <cstdint>

// Byte filters that turn pixel or sample data into small differences before the own encoder.
// Arithmetic is modulo 256.
inline constexpr uint32_t PACK_FILTER_NONE = 0;
inline constexpr uint32_t PACK_FILTER_HALVES_STRIDE2 = 1;  // two-half interleave, stride-2 delta (unpacking only)
inline constexpr uint32_t PACK_FILTER_STRIDE1 = 2;
inline constexpr uint32_t PACK_FILTER_STRIDE4 = 3;
inline constexpr uint32_t PACK_FILTER_STRIDE3 = 4;
inline constexpr uint32_t PACK_FILTER_COUNT = 5;

// out[i] = in[i] - in[i - stride] after the first stride bytes, which are copied. Filter 0 copies;
// filter 1 has no packing side and copies too.
void byteFilterApply(uint32_t filter, const uint8_t* in, uint8_t* out, size_t n);

// Undoes a filter into out (not overlapping in). Returns false for an unknown filter number.
bool byteFilterReverse(uint32_t filter, const uint8_t* in, uint8_t* out, size_t n);
