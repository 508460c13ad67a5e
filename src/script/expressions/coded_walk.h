#pragma once

// Walking coded text at bracket depth: the tree builders of scalar and struct expressions scan the
// same coded spans for their operators.

#include <cstdint>
#include <cstring>

#include "script/compile/text_scanners.h"

// Walks [start, start + length) of coded text: the byte after a token marker and the inside of
// double quotes are never looked at. `visit(i, depth)` is called for every other byte, with the
// depth of ( and [ around it (a closing bracket already counts as outside); a true result stops.
template <typename Visit>
void walkCoded(const char* text, int32_t start, int32_t length, Visit visit)
{
    int32_t depth = 0;
    bool inDouble = false;
    const int32_t end = start + length;
    for (int32_t i = start; i < end; ++i) {
        const char c = text[i];
        if (inDouble) {
            if (c == '\\' && i + 1 < end) {
                ++i;
            } else if (c == '"') {
                inDouble = false;
            }
            continue;
        }
        if (srcIsTokenMarker(c)) {
            if (visit(i, depth)) {
                return;
            }
            ++i;
            continue;
        }
        if (c == '"') {
            inDouble = true;
            continue;
        }
        if (c == ')' || c == ']') {
            --depth;
        }
        if (visit(i, depth)) {
            return;
        }
        if (c == '(' || c == '[') {
            ++depth;
        }
    }
}

// The letters that open a maths routine in coded text.
inline bool isMathsLetter(char c)
{
    return c != '\0' && std::strchr("QRSUWYZqrswz", c) != nullptr;
}

// The operator bytes of coded arithmetic ("#" is the remainder).
inline bool isOperatorChar(char c)
{
    return c == '+' || c == '-' || c == '*' || c == '/' || c == '#' || c == '^' || c == '|';
}
