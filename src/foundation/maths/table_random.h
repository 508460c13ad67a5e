#pragma once

#include <cstdint>

// The shared table of 65536 repeatable random values (the C runtime sequence from seed 1, values
// 0 .. 32767) read through one process-wide position. Procedural routines draw from it so that
// their results repeat from run to run once the position is reset.

inline constexpr int TABLE_RANDOM_SIZE = 65536;

// The value at the position; the position then moves on by one, wrapping from 65535 to 0. Read and
// advance are one atomic step, so draws from several threads each get a value of the table.
int32_t tableRandom();

// The current position, 0 .. 65535.
int32_t tableRandomPosition();

// Moves the position; only the low 16 bits are kept.
void tableRandomSetPosition(int32_t position);

// The table value at index (wrapped to 0 .. 65535), without moving the position.
int32_t tableRandomAt(int32_t index);
