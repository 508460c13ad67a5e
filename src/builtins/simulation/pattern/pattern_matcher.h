#pragma once

// The character matcher: registered strokes split into characters by horizontal gaps, each compared
// with the built-in alphabet through its shape codes, principal axes and crossing histogram, with an
// optional rule that refuses consonant pairs words do not hold.

#include "builtins/simulation/pattern/pattern_recogniser.h"
#include "builtins/simulation/pattern/pattern_shapes.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int32_t PATTERN_MAX_GROUPS = 512;
inline constexpr int32_t PATTERN_MAX_BREAKS = 1023;
// The character of a group nothing matched.
inline constexpr char PATTERN_NO_MATCH = 'A';

struct PatternSymbolDescriptor {
    Vec3 axis1, axis2;
    PatternFeatures features;
};
extern PatternSymbolDescriptor patternSymbolDescriptors[PATTERN_KEYS];

// One character: segments first .. end - 1.
struct PatternGroup {
    int32_t first, end;
};

// The descriptors and histograms (slots 0..948) of the built-in alphabet, at the current probe count;
// sets patternShapeSetReady.
void patternBuildShapeSet();
// Characters of segments 0..count-1, in the order of drawing; an empty drawing is one empty group.
std::vector<PatternGroup> patternSplitSymbols(const PatternSegment* segments, int32_t count);
// Whether c may follow the text under the letter rule; '@' stands for the first character.
bool patternIsPlausibleNextLetter(const std::string& text, char c);
// The recognised characters of segments 0..count-1 under the class word ("AZ", "AZ09", "AZaz",
// "AZaz09", "full"; any other enables nothing) into text; the code of the last one, 0 when there is
// none.
int32_t patternMatchAlphaNum(const PatternSegment* segments, int32_t count, const char* classWord, std::string& text);
