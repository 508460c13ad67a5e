#pragma once

// Compile errors: every stage reports through here. The state (mode, line, function name and the
// list) belongs to the calling thread, so compiles on different threads never share it.

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int32_t COMPILE_ERRORS_DROPPED = 0;
inline constexpr int32_t COMPILE_ERRORS_LISTED = 2;
inline constexpr int32_t COMPILE_ERROR_TEXT_SIZE = 512;

// Reported when a text does not fit the fixed work area it would be copied into.
inline constexpr const char* TEXT_TOO_LONG_MESSAGE = "text too long...";
// The language's declaration limits, each named where a declaration passes it (the files that hold
// the limits check the numbers).
inline constexpr const char* LINE_LIMIT_MESSAGE = "lines are limited to 256 characters...";
inline constexpr const char* DECLARATION_LIMIT_MESSAGE = "declarations are limited to 511 characters...";
inline constexpr const char* PARAMETER_LIMIT_MESSAGE = "functions are limited to 16 parameters...";
// Reported when one translation needs more scratch texts than the list holds.
inline constexpr const char* TOO_MANY_TEXTS_MESSAGE = "too many texts...";

struct CompileErrorList {
    std::vector<std::string> messages;  // oldest first, each at most 511 characters
    int32_t cursor = -1;                // -1 after every change
};

void setCompileErrorMode(int32_t mode);  // also sets the current error line to 0
int32_t compileErrorMode();
void setCompileErrorFunction(const char* name);  // null: no function name
void setCompileErrorLine(int32_t line);
int32_t compileErrorLine();

// The calling thread's list.
CompileErrorList& compileErrorList();

// In listed mode empties the list; otherwise nothing. The path is not used.
void startCompileLog(const char* path);
void clearCompileErrors();
void appendCompileError(const char* message);

// "In line %d, In function %s, \"%s\" -> [%s]" (or without the function when none is set).
void reportCompileError(const char* message, const char* text);
// "In line %d, \"%s\" -> [%s]"; returns the error mode.
int32_t reportLineError(const char* message, const char* text);
// "In line 0, %s -> [%s]" with an empty text, for messages tied to no line.
void reportProgramError(const char* message);
