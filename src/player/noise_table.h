#pragma once

// The program's noise data: 256 rows of 256 bytes, written at build time by tools/noise_table.

#include <cstdint>

inline constexpr int32_t NOISE_TABLE_SIZE = 65536;
extern const uint8_t noiseTable[NOISE_TABLE_SIZE];
