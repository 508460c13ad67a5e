#pragma once

// The words of one modelling command line: the line cut at blanks outside parentheses, word 0 the
// keyword, and the number readers the commands share.

#include <cstdint>
#include <cstring>

inline constexpr int32_t RZ_WORD_COUNT = 4096;
inline constexpr int32_t RZ_WORD_SIZE = 128;   // 127 characters and the NUL
inline constexpr int32_t RZ_LINE_BUFFER = 4096;

struct RedUvizuzWords {
    char word[RZ_WORD_COUNT][RZ_WORD_SIZE];
    int32_t count;  // words the last split filled (1 .. 4096)
    int32_t used;   // words that may hold text: cleared before the next split
};

// Fills words from line and returns the count. Words the split does not produce read "". A line of
// more than 4095 characters is cut there; a field is cut to 127 characters, and a field longer than
// 256 characters or with parentheses left open at the end of the line ends the split.
int32_t genSplitWords(const char* line, RedUvizuzWords& words);

// Word i, or "" beyond the table.
const char* genWord(const RedUvizuzWords& words, int32_t i);

// "%d" and "%f" as C reads them: leading white space, a number at the start, the rest ignored. A word
// that does not start with a number leaves value as it was (false). Integers beyond the int range
// saturate.
bool genReadInt(const char* word, int32_t& value);
bool genReadFloat(const char* word, float& value);

// A word equal to a keyword.
inline bool rzIs(const char* word, const char* keyword) { return std::strcmp(word, keyword) == 0; }
