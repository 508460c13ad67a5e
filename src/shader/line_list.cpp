/*
 * Builds lists of fixed-size text lines for the shader translator and searches them for register
 * assignments. The emit functions check a line's length first and report a syntax failure for one
 * that is too long, otherwise they append it. Appending or prepending directly makes no such check
 * and cuts the text to fit.
 */
#include "shader/translator_lists.h"

#include <cstdio>
#include <cstring>

namespace {

LineText lineOf(const char* text) {
    LineText line;
    // At most SHT_LINE_SIZE - 1 characters are copied, which leaves room for the terminator.
    const size_t length = strnlen(text, SHT_LINE_SIZE - 1);
    std::memcpy(line.text, text, length);
    line.text[length] = '\0';
    return line;
}

// Lines over the limit fail the translation instead of being cut.
bool fitsLine(ShaderTranslator& translator, const char* text, size_t extra) {
    if (std::strlen(text) + extra < size_t(SHT_LINE_SIZE))
        return true;
    shtFailSyntax(translator, text);
    return false;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

} // namespace

LineListNode* shtAppendLine(LineList& list, const char* line) { return listAppend(list, lineOf(line)); }

LineListNode* shtPrependLine(LineList& list, const char* line) { return listPrepend(list, lineOf(line)); }

void shtClearLineList(LineList& list) { listFreeAllNodes(list); }

void shtEmitLine(ShaderTranslator& translator, LineList& list, const char* text) {
    if (!translator.terminateLines) {
        shtEmitRawLine(translator, list, text);
        return;
    }
    // The 1 reserves room for the ';' added below, so snprintf cannot cut it off.
    if (!fitsLine(translator, text, 1))
        return;
    LineText line;
    std::snprintf(line.text, sizeof line.text, "%s;", text);
    listAppend(list, line);
}

void shtEmitRawLine(ShaderTranslator& translator, LineList& list, const char* text) {
    if (fitsLine(translator, text, 0))
        shtAppendLine(list, text);
}

// Compares whole names, with blanks and a component suffix removed: "r1.x = r2" assigns r1, while
// "r10 = r2" does not match r1. A '.' after the '=' belongs to the right side and is ignored.
bool shtIsRegisterAssigned(ShaderTranslator&, int32_t n, LineList& list) {
    char name[16];
    std::snprintf(name, sizeof name, "r%d", n);
    for (LineListNode* node = shtListFirst(list); node != nullptr; node = list.walk = node->next) {
        const char* text = node->value.text;
        const char* equals = std::strchr(text, '=');
        if (equals == nullptr)
            continue;
        const char* dot = std::strchr(text, '.');
        const char* end = dot != nullptr && dot < equals ? dot : equals;
        char left[SHT_LINE_SIZE];
        size_t length = 0;
        for (const char* at = text; at < end; ++at)
            if (!isBlank(*at))
                left[length++] = *at;
        left[length] = '\0';
        if (std::strcmp(left, name) == 0)
            return true;
    }
    return false;
}
