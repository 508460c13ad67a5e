#pragma once

// The built-in digit drawings of patternSetNumbers, keys 0..71: key-file texts (the form
// patternSaveShape writes), read with patternReadKeyFile.

inline constexpr int PATTERN_DIGIT_DRAWINGS = 72;
extern const char* const patternDigitTexts[PATTERN_DIGIT_DRAWINGS];
