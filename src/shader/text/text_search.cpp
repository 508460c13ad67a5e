/*
 * Cleans, searches, tests and cuts up NUL-terminated texts, each routine working in one pass or a
 * few standard library calls without allocating. The cleaners share one in-place filter, and the
 * bracket and parenthesis extractors share one depth-counting scan. Extracted groups and
 * abbreviated calls are returned in two separate per-thread buffers, so a group survives a later
 * abbreviation but not the next successful extraction.
 */
#include "shader/text/text_routines.h"

#include <cstdio>
#include <cstring>

namespace {

thread_local char groupBuffer[4096];
thread_local char abbreviationBuffer[1024];

// Removes every byte for which drop is true, in place.
template <class Drop>
void stripInPlace(char* text, Drop drop) {
    // out never runs ahead of in, so no byte is overwritten before it is read. With tabs dropped,
    // "a\tb" moves b to index 1 and puts the terminator at index 2.
    if (text == nullptr)
        return;
    char* out = text;
    for (const char* in = text; *in != '\0'; ++in)
        if (!drop(*in))
            *out++ = *in;
    *out = '\0';
}

bool isControl(char c) { return c == '\t' || c == '\n' || c == '\r'; }

// The text between the opening character at or after text and its match, into the group buffer; null
// when there is no opening, no match, or the group would not fit.
const char* groupBetween(const char* text, char open, char close) {
    if (text == nullptr)
        return nullptr;
    const char* first = std::strchr(text, open);
    if (first == nullptr)
        return nullptr;
    // The opening character already counts as depth 1. In "f(a(b)c)d" the depth goes to 2 at index
    // 3, back to 1 at 5 and reaches 0 at 7, which gives the five characters "a(b)c".
    int32_t depth = 1;
    const char* at = first + 1;
    for (; *at != '\0'; ++at) {
        if (*at == open)
            ++depth;
        else if (*at == close && --depth == 0)
            break;
    }
    // Only the break leaves at on a closing character; standing on the terminator means the group
    // was never closed.
    if (*at == '\0')
        return nullptr;
    const size_t length = size_t(at - first - 1);
    if (length >= sizeof groupBuffer)
        return nullptr;
    // memcpy needs separate ranges, so text must not be an earlier result still lying in
    // groupBuffer.
    std::memcpy(groupBuffer, first + 1, length);
    groupBuffer[length] = '\0';
    return groupBuffer;
}

} // namespace

void txtStripControls(char* text) { stripInPlace(text, isControl); }

void txtStripBlanks(char* text) {
    stripInPlace(text, [](char c) { return isControl(c) || c == ' '; });
}

void txtToUpper(char* text) {
    if (text == nullptr)
        return;
    for (char* at = text; *at != '\0'; ++at)
        if (*at >= 'a' && *at <= 'z')
            *at = char(*at - 'a' + 'A');
}

int32_t txtIndexOfChar(const char* text, char c) {
    // strchr would match the terminator itself and return the text's length, hence the separate
    // test for NUL.
    if (text == nullptr || c == '\0')
        return -1;
    const char* found = std::strchr(text, c);
    return found != nullptr ? int32_t(found - text) : -1;
}

int32_t txtCountChar(const char* text, char c) {
    if (text == nullptr || c == '\0')
        return 0;
    int32_t count = 0;
    for (const char* at = text; *at != '\0'; ++at)
        count += *at == c;
    return count;
}

int32_t txtIndexOfCharOutsideParens(const char* text, char c) {
    if (text == nullptr || c == '\0')
        return -1;
    int32_t depth = 0;
    for (int32_t i = 0; text[i] != '\0'; ++i) {
        if (text[i] == '(')
            ++depth;
        else if (text[i] == ')')
            --depth;
        // Testing after the depth update lets a closing parenthesis match at its own level. In
        // "f(a,b),c" the comma at index 3 is passed at depth 1 and the one at index 6 is found.
        if (text[i] == c && depth == 0)
            return i;
    }
    return -1;
}

bool txtContains(const char* text, const char* pattern) {
    // The pattern is tested first, so a null or empty pattern is found even in a null text.
    if (pattern == nullptr || pattern[0] == '\0')
        return true;
    return text != nullptr && std::strstr(text, pattern) != nullptr;
}

bool txtHasSubstring(const char* text, const char* pattern) {
    if (text == nullptr || text[0] == '\0')
        return false;
    return txtContains(text, pattern);
}

bool txtHasPrefix(const char* text, const char* prefix) {
    if (prefix == nullptr)
        return true;
    if (text == nullptr)
        return prefix[0] == '\0';
    // strncmp stops at the terminator of a text shorter than the prefix, so it doesn't read past
    // the end.
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool txtStartsWith(const char* text, const char* prefix) { return txtHasPrefix(text, prefix); }

bool txtIsParenthesized(const char* text) {
    if (text == nullptr || text[0] != '(')
        return false;
    const size_t length = std::strlen(text);
    int32_t depth = 1;
    for (size_t i = 1; i < length; ++i) {
        if (text[i] == '(')
            ++depth;
        else if (text[i] == ')')
            --depth;
        // Depth 0 before the last character means the first group closed early: "(a)(b)" fails at
        // index 2 of 5. A group that never closes gets through the loop and counts as
        // parenthesized.
        if (depth == 0 && i != length - 1)
            return false;
    }
    return true;
}

bool txtIsBalanced(const char* text) {
    if (text == nullptr || text[0] == '\0')
        return false;
    int32_t brackets = 0;
    int32_t parentheses = 0;
    for (const char* at = text; *at != '\0'; ++at) {
        brackets += (*at == '[') - (*at == ']');
        parentheses += (*at == '(') - (*at == ')');
    }
    // Only the final sums count, so crossed pairs such as "([)]" pass too.
    return brackets == 0 && parentheses == 0;
}

const char* txtInsideBrackets(const char* text) { return groupBetween(text, '[', ']'); }

const char* txtInsideParentheses(const char* text) {
    const char* group = groupBetween(text, '(', ')');
    if (group != nullptr)
        return group;
    // Turns every failure into an empty text, including a group too long for the buffer, and
    // thereby discards the previous group.
    groupBuffer[0] = '\0';
    return groupBuffer;
}

const char* txtInsideQuotes(const char* text) {
    if (text == nullptr)
        return nullptr;
    const char* first = std::strchr(text, '\'');
    if (first == nullptr)
        return nullptr;
    // Opening and closing quote are the same character, which groupBetween would count as ever
    // deeper nesting, so the next quote simply ends the text.
    const char* second = std::strchr(first + 1, '\'');
    const size_t length = second != nullptr ? size_t(second - first - 1) : std::strlen(first + 1);
    if (length >= sizeof groupBuffer)
        return nullptr;
    std::memcpy(groupBuffer, first + 1, length);
    groupBuffer[length] = '\0';
    return groupBuffer;
}

void txtCopyRange(const char* text, int32_t position, int32_t length, char* destination) {
    if (length <= 0 || text == nullptr) {
        destination[0] = '\0';
        return;
    }
    std::memcpy(destination, text + position, size_t(length));
    destination[length] = '\0';
}

int32_t txtScanThreeFloats(const char* text, float& a, float& b, float& c) {
    if (text == nullptr)
        return -1;
    const char* at = text;
    // A lone '-' or '.' also ends the skip: "a-b 3" is scanned from "-b" and gives 0, not -1, and
    // the 3 is never reached.
    while (*at != '\0' && *at != '-' && *at != '.' && !(*at >= '0' && *at <= '9'))
        ++at;
    if (*at == '\0')
        return -1;
    return std::sscanf(at, "%f %f %f", &a, &b, &c);
}

const char* txtAbbreviateCall(const char* text) {
    static constexpr char ELLIPSIS[] = "...)";
    abbreviationBuffer[0] = '\0';
    if (text == nullptr)
        return abbreviationBuffer;
    const char* open = std::strchr(text, '(');
    // kept includes the parenthesis. For "f(a,b)" it is 2, and the four characters of the ellipsis
    // make a length of 6; a text without a parenthesis is kept whole.
    const size_t kept = open != nullptr ? size_t(open - text) + 1 : std::strlen(text);
    const size_t length = kept + (open != nullptr ? sizeof ELLIPSIS - 1 : 0);
    if (length >= sizeof abbreviationBuffer)
        return abbreviationBuffer;
    std::memcpy(abbreviationBuffer, text, kept);
    if (open != nullptr)
        std::memcpy(abbreviationBuffer + kept, ELLIPSIS, sizeof ELLIPSIS - 1);
    abbreviationBuffer[length] = '\0';
    return abbreviationBuffer;
}
