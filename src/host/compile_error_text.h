#pragma once

// The joined compile errors that the code built-ins hand to scripts.

#include <cstdint>

inline constexpr int32_t COMPILE_ERROR_TEXT_CAPACITY = 32768;

// One line per message of the calling thread's compile error list: the quoted source line, the
// arrow and the bracketed message, without line number and function name; LF between lines.
extern char compileErrorText[COMPILE_ERROR_TEXT_CAPACITY];
// compileErrorText after a failed compile; null after a successful one (the code built-ins clear it).
extern char* lastCompileError;

// Joins the compile error list into compileErrorText and points lastCompileError at it. Messages
// without a comma (or without one after "In function ") are skipped. Lines that would not fit are
// left out whole, so the text always ends at the end of a line.
void collectCompileErrorText();
