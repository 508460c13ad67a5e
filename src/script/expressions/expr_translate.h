#pragma once

// Expression translation: source expression text to coded expression text, in which every operand
// is a short code saying where its value lives.
//
// Codes: "V"/"G"/"P" + (128 + i) local, global, parameter; "C" + (128 + i) host value; "T" + row
// (raw byte) built-in constant; ":(" index ")" after a variable code; "~" + (128 + f) or "@" + f a
// struct member, optionally followed by ":(" index ")"; "F" + (128 + n / 127) + (128 + n % 127)
// "(" arguments ")" a call of function n; "X" + (128 + k) "(" arguments ")" string function k; a
// maths letter "(" argument ")"; "H" 129 ":" object "(" arguments ")" a pixel read. Numbers and
// string literals stay as written; "%" becomes "#".
//
// Coded conditions: left, comparison letter ("a" !=, "b" ==, "c" <=, "d" >=, "e" <, "f" >), right;
// joined with "&" (&&) and "|" (||).
//
// Results live in the function's scratch texts (SCRATCH_TEXT_SIZE characters) until those are freed.
// A result that would not fit is reported as "text too long..." and translates to the empty text.

#include <cstdint>

struct CompiledFunction;

inline constexpr const char* UNKNOWN_FUNCTION_MESSAGE = "unknown use of function...";
inline constexpr const char* UNKNOWN_OPERAND_MESSAGE = "unknown operand or variable not defined...";
inline constexpr const char* VARIABLE_MISUSED_MESSAGE = "variable misused as structure...";
inline constexpr const char* ARRAY_MISUSED_MESSAGE = "array misused as structure...";
inline constexpr const char* UNKNOWN_FIELD_MESSAGE = "unknown field for structure...";
inline constexpr const char* ARRAY_AS_SINGLE_MESSAGE = "invalid expression...array used as single";
inline constexpr const char* STRUCT_AS_SINGLE_MESSAGE = "invalid expression...structure used as single";
inline constexpr const char* SINGLE_STRUCT_AS_ARRAY_MESSAGE = "invalid expression...single struct used as an array";
inline constexpr const char* SINGLE_AS_ARRAY_MESSAGE = "invalid expression...single used as an array";
inline constexpr const char* INVALID_BOOLEAN_MESSAGE = "invalid boolean expression...(unknown operand)";

// Byte that follows "H" in a pixel read.
inline constexpr unsigned char PIXEL_READ_CODE = 129;

// The coded text of `text`, or the empty text after a reported error; never null.
char* translateExpression(CompiledFunction* function, const char* text);

// The coded condition text, or null when the text holds "&&" or "||" but no split leaves both
// sides balanced.
char* translateCondition(CompiledFunction* function, const char* text);

// Rewrites character literals into their decimal values, in place. A result that does not fit
// `capacity` characters (terminator included) is refused with "text too long..." and the text
// stays as it was.
bool replaceCharLiterals(char* text, int32_t capacity);

// Replaces sizeof(name) by the size of the named struct type or struct variable, in place; the
// result is never longer than the text.
void replaceSizeof(CompiledFunction* function, char* text);

// Rewrites one two-dimensional element reference name[i][j] into name[(j)+W*(i)], in place, within
// `capacity` characters; false (with "text too long...") when the result does not fit.
bool flattenTwoDimensionalIndex(CompiledFunction* function, char* text, int32_t capacity);

// The string-function code of a name (memset 0 ... strcpyofs 17), or -1.
int32_t findBuiltinStringFunction(CompiledFunction* function, const char* name);

// The maths letter of one of the twelve maths names (cos "Z", sin "W", ...), or 0.
char mathsLetterOfName(const char* name);
