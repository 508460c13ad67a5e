#pragma once

// Text routines the runtime built-ins share: the line reader, the extractors between markers,
// brackets and double quotes, and the in-place cleaners. Readers and extractors return a pointer
// into a result buffer of the calling thread, one per routine, overwritten by its next call there.
// Results and lines longer than TEXT_ROUTINE_RESULT_MAX bytes are cut there.

#include "foundation/text_clean.h"  // textStripLeadAndControls, textDropCR

#include <cstdint>

inline constexpr int32_t TEXT_ROUTINE_RESULT_MAX = 1023;
// Longest text textFlattenLines changes; a longer one is left as it is.
inline constexpr int32_t TEXT_FLATTEN_MAX = 4095;

// The line at pos (up to the next line feed or carriage return, or the end); pos then moves past
// the whole line and past the run of line feeds and carriage returns after it. Null at the end of
// the text, or for a position outside it.
const char* textNextLine(const char* text, int32_t& pos);

// The bytes between the first start marker and the next end marker after it; an empty text when
// either is missing. An empty start marker matches at 0, an empty end marker right after the start.
const char* textBetweenMarkers(const char* text, const char* start, const char* end);

// The content of the first balanced "[" ... "]" (nesting counted), with outPos set just after the
// closing bracket; null with outPos 0 when there is none.
const char* textBracketContent(const char* text, int32_t& outPos);

// The content between the first double quote and the next; an empty text with fewer than two.
const char* textQuotedContent(const char* text);

// In place: every tab becomes a space, every line feed and carriage return goes.
void textFlattenLines(char* text);

// The word and token functions' whitespace: 0, tab, line feed, carriage return, space.
inline bool textIsBlank(unsigned char c) { return c == 0 || c == 9 || c == 10 || c == 13 || c == 32; }

// The word-start rule over the first `length` bytes (the length stands for the text's end, a blank):
// from pos back over blanks, then back to the byte after the previous blank. pos in 0..length.
int32_t textWordStart(const char* text, int32_t length, int32_t pos);
// The word-end rule: from pos over blanks and then over the word; pos itself at or past the length.
int32_t textWordEnd(const char* text, int32_t length, int32_t pos);
