/*
 * Walks the text once, tracking single- and double-quoted stretches, and overwrites each `$` found
 * outside them, so `a=$b$` becomes `a="b"` without a second buffer.
 */
#include "script/compile/dollars_to_quotes.h"

#include <cstdint>

void dollarsToQuotes(char* text)
{
    bool inSingle = false;
    bool inDouble = false;
    for (int64_t i = 0; text[i] != '\0'; ++i) {
        const char c = text[i];
        const bool escaped = i > 0 && text[i - 1] == '\\';
        if (c == '\'' && !inDouble && !escaped) {
            inSingle = !inSingle;
        } else if (c == '"' && !inSingle && !escaped) {
            inDouble = !inDouble;
        } else if (c == '$' && !inSingle && !inDouble) {
            text[i] = '"';
        }
    }
}
