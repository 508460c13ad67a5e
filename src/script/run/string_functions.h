#pragma once

// The C-like text and memory functions the compiler codes as string-function calls, run on the
// text buffers of string variables and on quoted literals. No function writes past its target:
// a text that does not fit is cut and the run-time index error recorded.

#include <cstdint>

struct CompiledFunction;

enum StringFunctionCode : int32_t {
    STRFN_MEMSET = 0,
    STRFN_MEMCPY = 1,
    STRFN_FREE = 2,
    STRFN_ALLOC = 3,
    STRFN_STRCMP = 4,
    STRFN_STRCPY = 5,
    STRFN_STRMATCH = 6,
    STRFN_SPRINTF = 7,
    STRFN_STRLEN = 8,
    STRFN_STRNCPY = 9,
    STRFN_STRCONCAT = 10,
    STRFN_STRCHAR = 11,
    STRFN_STRAPOSTROPHES = 14,
    STRFN_STRCROCHETS = 15,
    STRFN_SSCANF = 16,
    STRFN_STRCPYOFS = 17,
};

inline constexpr int32_t STRING_FUNCTION_ARGS = 16;
inline constexpr int32_t STRING_FUNCTION_ARG_SIZE = 128;  // 127 characters and a NUL
inline constexpr int32_t STRING_BUFFER_LIMIT = 1 << 24;   // largest buffer alloc makes

// What the string functions need of the coded-text evaluators and stores. The defaults work on
// plain variable references (locals, globals, parameters) and constant expressions; the
// evaluators replace them when they are linked in.
struct StringFunctionServices {
    int32_t (*evalInt)(CompiledFunction* function, const char* coded);
    float (*evalFloat)(CompiledFunction* function, const char* coded);
    // The text buffer a reference names and its size in bytes; null when it names none. `readOnly`
    // is set for a buffer that may only be read (a literal bound to a parameter).
    char* (*textOfRef)(CompiledFunction* function, const char* coded, int32_t* capacity, bool* readOnly);
    // Gives the referenced variable a new buffer (null: none) of `size` bytes, freeing its own.
    void (*setBuffer)(CompiledFunction* function, const char* coded, char* buffer, int32_t size);
    void (*storeInt)(CompiledFunction* function, const char* coded, int32_t value);
    void (*storeFloat)(CompiledFunction* function, const char* coded, float value);
    // The three floats of the vector the reference names.
    void (*readVector)(CompiledFunction* function, const char* coded, float* xyz);
};
extern StringFunctionServices stringFunctionServices;

// Runs string function `code` on the coded argument text (the text inside the call's parentheses).
int32_t runStringFunction(CompiledFunction* function, int32_t code, const char* codedArguments);
