#pragma once

// The top-level pass over a program text: preprocessor lines, struct types, globals and function
// headers, whose bodies go to the statement compiler.

#include <cstdint>

struct ScriptProgram;
struct SourceStream;

inline constexpr int32_t INCLUDE_TEXT_SIZE = 16384;
inline constexpr int32_t INCLUDE_LIMIT = 256;  // includes per compile; stops an include of itself

// Reads an include file's bytes as they are into `buffer` (at most capacity - 1 characters and a
// NUL). False when the file does not exist or does not fit. The compiler turns its LF, CR LF or CR
// line ends into the stream's and `$` outside quoted stretches into a double quote
// (dollarsToQuotes). Filled by the host; while empty, no include file exists.
using IncludeReaderHook = bool (*)(const char* name, char* buffer, int32_t capacity);
extern IncludeReaderHook includeReaderHook;

// Compiles everything of the program outside function bodies and hands each body to the statement
// compiler. True when the end was reached and the compile error list is empty.
bool compileTopLevel(ScriptProgram* program, SourceStream* stream);

// The declaration test (type words as whole words, outside double quotes).
bool isDeclarationLine(const char* line);

// True for a function header: no `=`, holds "()", and void, int or float as a word followed by a
// blank or tab.
bool isFunctionHeader(const char* line);
