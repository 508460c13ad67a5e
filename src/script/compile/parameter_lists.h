#pragma once

// Parameter lists of function headers and built-in declarations, declarations whose initialiser
// spans several lines, and the step of a for head.

#include <cstdint>

struct CompiledFunction;
struct SourceStream;
struct TextScratch;

inline constexpr int32_t INITIALISER_HEAD_SIZE = 512;
inline constexpr int32_t INITIALISER_TEXT_SIZE = 32768;

// Fills the function's parameter records from a comma-separated text, continuing after its
// current paramCount. False when a piece names no known type or the records are full (then
// `full`, when given, is set); the records made before stay.
bool compileParameterList(TextScratch* ctx, CompiledFunction* function, const char* text, bool* full = nullptr);

// Reads the declaration starting at the stream's lineStartPos up to its `;` (array mode: only
// numbers inside the braces; text mode: only string literals after the `=`). A new malloc'd text,
// or null after a reported error with the stream resynchronised.
char* readInitialiserStatement(TextScratch* ctx, SourceStream* stream, int32_t arrayMode);

// The first "+=" or "-=" of the text with the integer constant after it, in the short5 buffer;
// null when there is none.
char* srcStepOperator(TextScratch* ctx, const char* text);
