#pragma once

// The values a script lines up for the placeholders of a formatted text ("%d", "%c", "%f", "%s"),
// and the formatter that expands them.

#include <cstdint>

inline constexpr int32_t TEXT_PARAM_SLOTS = 32;
inline constexpr int32_t TEXT_PARAM_OUTPUT = 1024;

struct TextParam {
    int32_t intValue;
    float floatValue;
    const char* text;  // the script's own text storage, not a copy; null reads as ""
};
#if defined(__x86_64__)
static_assert(sizeof(TextParam) == 16);
#elif defined(__i386__)
static_assert(sizeof(TextParam) == 12);
#endif

struct TextParamList {
    int32_t count = 0;
    TextParam slots[TEXT_PARAM_SLOTS] = {};
};

// The list the text built-ins fill and the formatted draws read.
extern TextParamList textParams;

// Each stores into the slot at the count and answers the new count; a full list refuses the value and
// answers 32.
int32_t textParamAddInt(TextParamList& list, int32_t value);
int32_t textParamAddFloat(TextParamList& list, float value);
int32_t textParamAddText(TextParamList& list, const char* text);
void textParamReset(TextParamList& list);

// Expands format into out (TEXT_PARAM_OUTPUT bytes), zero-terminated. Placeholders take the slots in
// order from the first whatever the count; slots beyond the count read as 0, 0.0 and "". One expansion
// is at most 127 characters; the text stops at 1,023.
void formatTextParams(const TextParamList& list, const char* format, char* out);
