#pragma once

// Two cheap descriptors of a drawing that prune the candidates of the character matcher: the first
// two principal axes of its points, and four integer shape codes (pen lifts and loops, crossings
// with two fixed test lines, stroke-end regions and the tall bit, loops and self-crossings).

#include "builtins/simulation/pattern/pattern_recogniser.h"

#include <cstdint>

struct PatternFeatures {
    int32_t strokeCode;  // 256 loopTop + 16 loopBottom + penLifts
    int32_t lineCode;    // horizontal test line crossings + 32 x vertical ones
    int32_t cornerCode;  // bits: bottom-left, top-left, top-right, bottom-right, middle-right, tall
    int32_t loopCode;    // 16 loops + selfCrossings
};

inline constexpr int32_t PATTERN_SELF_CROSSINGS = 1024;

// Unit axes from the covariance of every start and end (z included); no segments: the x and y axes.
void patternPrincipalAxes(const PatternSegment* segments, int32_t count, Vec3& axis1, Vec3& axis2);
// The codes of the first 256 segments; they are normalised (aspect kept) into the working copy,
// whose count stays as it was.
PatternFeatures patternShapeFeatures(const PatternSegment* segments, int32_t count);
