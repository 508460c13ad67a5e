#include "builtins/runtime/text/text_routines.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t RESULT_SIZE = TEXT_ROUTINE_RESULT_MAX + 1;

thread_local char lineBuffer[RESULT_SIZE];
thread_local char markerBuffer[RESULT_SIZE];
thread_local char bracketBuffer[RESULT_SIZE];
thread_local char quoteBuffer[RESULT_SIZE];

const char* cutInto(char* buffer, const char* from, size_t length) {
    const size_t n = std::min(length, size_t(TEXT_ROUTINE_RESULT_MAX));
    std::memcpy(buffer, from, n);
    buffer[n] = '\0';
    return buffer;
}

bool lineBreak(char c) { return c == '\n' || c == '\r'; }

}  // namespace

const char* textNextLine(const char* text, int32_t& pos) {
    if (!text || pos < 0) return nullptr;
    const size_t length = std::strlen(text);
    if (size_t(pos) >= length) return nullptr;
    size_t end = size_t(pos);
    while (end < length && !lineBreak(text[end])) ++end;
    const char* line = cutInto(lineBuffer, text + pos, end - size_t(pos));
    while (end < length && lineBreak(text[end])) ++end;
    pos = int32_t(end);
    return line;
}

const char* textBetweenMarkers(const char* text, const char* start, const char* end) {
    std::memset(markerBuffer, 0, sizeof(markerBuffer));
    if (!text) return markerBuffer;
    const char* s = start ? start : "";
    const char* e = end ? end : "";
    const char* found = std::strstr(text, s);  // an empty marker is found at the text's start
    if (!found) return markerBuffer;
    const char* content = found + std::strlen(s);
    const char* close = std::strstr(content, e);
    if (!close) return markerBuffer;
    return cutInto(markerBuffer, content, size_t(close - content));
}

const char* textBracketContent(const char* text, int32_t& outPos) {
    outPos = 0;
    const char* open = text ? std::strchr(text, '[') : nullptr;
    if (!open) return nullptr;
    int32_t depth = 1;
    for (const char* at = open + 1; *at; ++at) {
        if (*at == '[') ++depth;
        else if (*at == ']' && --depth == 0) {
            outPos = int32_t(at - text) + 1;
            return cutInto(bracketBuffer, open + 1, size_t(at - open - 1));
        }
    }
    return nullptr;
}

const char* textQuotedContent(const char* text) {
    quoteBuffer[0] = '\0';
    const char* first = text ? std::strchr(text, '"') : nullptr;
    const char* second = first ? std::strchr(first + 1, '"') : nullptr;
    if (!second) return quoteBuffer;
    return cutInto(quoteBuffer, first + 1, size_t(second - first - 1));
}

void textFlattenLines(char* text) {
    if (!text || strnlen(text, TEXT_FLATTEN_MAX + 1) > size_t(TEXT_FLATTEN_MAX)) return;
    char* out = text;
    for (const char* in = text; *in; ++in) {
        if (lineBreak(*in)) continue;
        *out++ = *in == '\t' ? ' ' : *in;
    }
    *out = '\0';
}

int32_t textWordStart(const char* text, int32_t length, int32_t pos) {
    auto blankAt = [text, length](int32_t i) { return i >= length || textIsBlank(static_cast<unsigned char>(text[i])); };
    int32_t i = pos;
    while (i > 0 && blankAt(i)) --i;
    while (i > 0) {
        if (blankAt(i)) return i + 1;
        --i;
    }
    return blankAt(0) ? 1 : 0;
}

int32_t textWordEnd(const char* text, int32_t length, int32_t pos) {
    if (pos >= length) return pos;
    int32_t i = pos;
    while (i < length && textIsBlank(static_cast<unsigned char>(text[i]))) ++i;
    while (i < length && !textIsBlank(static_cast<unsigned char>(text[i]))) ++i;
    return i;
}
