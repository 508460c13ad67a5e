#pragma once

// Small routines over NUL-terminated byte texts that the shader translator and the rest of the engine
// share: cursor readers, in-place cleaners, searches and tests, and extractors of a bracketed group.
//
// Readers and extractors return a pointer into a result buffer of the calling thread; the next call on
// the same thread of a routine sharing that buffer overwrites it:
//   field buffer: txtNextField, txtNextLine, txtNextLineQuiet, txtNextStatement, txtNextStatementInLine
//   argument buffer: txtNextArgument          word buffer: txtNextWord
//   group buffer: txtInsideBrackets, txtInsideParentheses, txtInsideQuotes
//   abbreviation buffer: txtAbbreviateCall
// Copy a result before reading the next one when both are needed.
//
// A cursor is a byte position in the text, owned by the caller; readers move it forward. Pieces are at
// most 256 characters: a longer one gives null (callers treat that like the end of the text). A null
// text counts as empty everywhere.

#include <cstdint>

// Longest piece a cursor reader returns.
constexpr int32_t TXT_PIECE_MAX = 256;

// Lines counted by txtNextLine on this thread; nothing here resets it, its users zero it before a scan.
extern thread_local int32_t txtLinesRead;

// Cursor readers. Null at the end of the text (cursor left there) or for an over-long piece.
const char* txtNextField(const char* text, int32_t& cursor, char delimiter);
// As txtNextField, but a delimiter inside parentheses does not stop it: 'a(b,c),d' gives 'a(b,c)', 'd'.
const char* txtNextArgument(const char* text, int32_t& cursor, char delimiter);
// Up to a line feed; counts the line in txtLinesRead (also when it is too long to return).
const char* txtNextLine(const char* text, int32_t& cursor);
const char* txtNextLineQuiet(const char* text, int32_t& cursor);
// Up to a ';' (excluded). A rest without ';' is never returned: null, cursor on the terminator. An
// over-long statement gives null with the cursor on its ';'.
const char* txtNextStatement(const char* text, int32_t& cursor);
// Up to and including a ';', or up to a line feed or carriage return (excluded). A rest without either
// is never returned. An over-long piece gives null with the cursor on its stop character.
const char* txtNextStatementInLine(const char* text, int32_t& cursor);
// Skips tabs, spaces and line feeds, then the word up to the next of them (a carriage return is part of
// a word). An over-long word gives null with the cursor on its first character.
const char* txtNextWord(const char* text, int32_t& cursor);

// In-place cleaners; the text only gets shorter.
void txtStripControls(char* text); // removes tab, line feed, carriage return
void txtStripBlanks(char* text);   // removes tab, line feed, carriage return, space
void txtToUpper(char* text);       // 'a'-'z' only

// Searches and tests. Searching for NUL finds nothing.
int32_t txtIndexOfChar(const char* text, char c);
int32_t txtCountChar(const char* text, char c);
// First c met where the parenthesis depth, updated by the character itself first, is exactly 0: ')'
// finds the ')' closing the outermost group. The depth is not clamped after a stray ')'.
int32_t txtIndexOfCharOutsideParens(const char* text, char c);
// An empty pattern is found in every text, the empty one included.
bool txtContains(const char* text, const char* pattern);
// As txtContains, except that nothing is found in the empty text.
bool txtHasSubstring(const char* text, const char* pattern);
// An empty prefix is a prefix of every text.
bool txtHasPrefix(const char* text, const char* prefix);
bool txtStartsWith(const char* text, const char* prefix);
// Begins with '(' whose group does not close before the last character: '(a)', '(' and '(a' are, '(a)(b)'
// and '(a)+b' are not.
bool txtIsParenthesized(const char* text);
// Not empty, and '[' ']' and '(' ')' each count even (order plays no part: ')(' balances).
bool txtIsBalanced(const char* text);

// Extractors into the group buffer (results of at most 4,095 characters; a longer one fails).
// Between the first '[' and its matching ']'; null when there is none.
const char* txtInsideBrackets(const char* text);
// Between the first '(' and its matching ')'; an empty text when there is none.
const char* txtInsideParentheses(const char* text);
// After the first single quote up to the next one, or to the end without a second; null without quote.
const char* txtInsideQuotes(const char* text);

// Copies length bytes from position into destination and terminates it; length 0 or less gives "".
// The caller guarantees the range and length + 1 bytes of room.
void txtCopyRange(const char* text, int32_t position, int32_t length, char* destination);
// Skips to the first '-', '.' or digit and scans "%f %f %f"; the count read, -1 when the text holds none
// of those characters. Destinations that get no value keep theirs.
int32_t txtScanThreeFloats(const char* text, float& a, float& b, float& c);
// The text cut after its first '(' and closed with "...)" ('f(a,b)' gives 'f(...)'), for messages; an
// empty text when the result would not fit its 1,024-byte buffer.
const char* txtAbbreviateCall(const char* text);
