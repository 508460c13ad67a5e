#pragma once

// Evaluators of coded expression text: the value of a span computed straight from the text,
// without a tree. They serve element and member indices inside variable codes, the arguments of
// `F` calls and pixel reads, and the argument lists of string functions and member calls.
// Grouping is left to right for `+ -` and for `* / #`; an int division or remainder by zero gives
// 999999 and -2147483648 / -1 gives -2147483648; float division follows IEEE.

#include <cstdint>

struct CompiledFunction;

int32_t evalCodedText(CompiledFunction* function, const char* text, int32_t start, int32_t length);
float evalCodedTextFloat(CompiledFunction* function, const char* text, int32_t start, int32_t length);

// Evaluates the comma-separated list of coded expressions in the span (commas at depth 0 outside
// double quotes) into out[0..]; at most `capacity` values. Returns the number stored.
int32_t evalCodedArgumentsInt(CompiledFunction* function, const char* text, int32_t start, int32_t length,
                              int32_t* out, int32_t capacity);
int32_t evalCodedArgumentsFloat(CompiledFunction* function, const char* text, int32_t start, int32_t length,
                                float* out, int32_t capacity);
// The most arguments a pixel read of coded text takes.
inline constexpr int32_t PIXEL_ARGUMENTS = 7;

// The parts of one variable code in a span: letter, number (byte - 128; the raw byte for `T`),
// optional element index span, optional member and optional member index span.
struct CodedRefParts {
    char letter = 0;
    int32_t number = -1;
    int32_t indexStart = -1;  // span inside the parentheses, -1 without
    int32_t indexLength = 0;
    int32_t member = -1;      // -1 without a member code
    int32_t subStart = -1;
    int32_t subLength = 0;
};
bool parseCodedRef(const char* text, int32_t start, int32_t length, CodedRefParts* parts);

// Position of the `)` that closes the `(` at `open`, before `end`; -1 when none. Steps over the
// byte after every `T` and over double-quoted text.
int32_t codedClosingParen(const char* text, int32_t open, int32_t end);

// Nesting of coded-text evaluation beyond which a span gives 0 (script texts cannot exhaust the stack).
inline constexpr int32_t CODED_EVAL_DEPTH_LIMIT = 200;
// Spans one outermost evaluation may take, nested calls included; every span after it gives 0.
inline constexpr int32_t CODED_EVAL_WORK_LIMIT = 100000;
