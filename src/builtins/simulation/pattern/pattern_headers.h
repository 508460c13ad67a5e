#pragma once

// Recognition-pattern header files: a drawing written as C header text (the key file with its
// {affect, segment count} and its rows of normalised segments, and one line appended to each of the
// two index files), and the bounds-checked reader of a key file's text, which may come from outside.

#include "builtins/simulation/pattern/pattern_recogniser.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct PatternHeaderShape {
    int32_t key = 0;
    int32_t affect = 0;
    int32_t count = 0;                      // 1..PATTERN_SEGMENTS
    float rows[PATTERN_SEGMENTS][4] = {};   // x1, y1, x2, y2
};

// The key file's text for rows already normalised.
std::string patternKeyFileText(int32_t key, int32_t affect, const PatternSegment* segments, int32_t count);
// Writes the three files of the first nb segments (at most 256), normalised with the aspect kept,
// into folder. -1, nothing written, when one of the files cannot be opened, nb is below 1 or the
// drawing has no extent; 0 otherwise.
int32_t patternSaveShapeFiles(const char* folder, const PatternSegment* segments, int32_t nb, int32_t key,
                              int32_t affect);
// Reads a key file's text of `length` bytes (no terminator needed). False for anything but the form
// the writer produces: the two declarations, a count of 1..256 rows matching the rows given, finite
// numbers, nothing read past the text.
bool patternReadKeyFile(const char* text, size_t length, PatternHeaderShape& out);
