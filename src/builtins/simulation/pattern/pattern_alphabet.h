#pragma once

// The built-in handwriting alphabet of the character matcher: 13 sets of one drawing of each of the
// 73 symbols, each 1 to 32 segments (x1, y1, x2, y2) in the normalised form the header files hold
// (top-left at the origin, aspect kept, y down). Symbol g = 73 x set + position.

#include <cstdint>

inline constexpr int32_t PATTERN_SHAPE_SETS = 13;
inline constexpr int32_t PATTERN_SYMBOL_POSITIONS = 73;
inline constexpr int32_t PATTERN_SHAPE_SYMBOLS = PATTERN_SHAPE_SETS * PATTERN_SYMBOL_POSITIONS;
inline constexpr char patternSymbolChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789,.;:?!+-/*=";
static_assert(sizeof patternSymbolChars == PATTERN_SYMBOL_POSITIONS + 1);

// Segments per symbol, and the segments of symbol 0, then symbol 1, and so on.
extern const int32_t patternShapeSegmentCounts[PATTERN_SHAPE_SYMBOLS];
extern const float patternShapeSegments[][4];
// Where symbol g's segments begin in patternShapeSegments.
int32_t patternShapeFirstSegment(int32_t g);
