#include "reduvizuz/words.h"

#include "shader/text/text_routines.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// Parentheses still open at the end of a field. A field read by txtNextArgument only ends with depth
// above 0 at the end of the line, so such a field is the unclosed rest of the line.
int32_t openDepth(const char* field)
{
    int32_t depth = 0;
    for (const char* p = field; *p != '\0'; ++p) {
        if (*p == '(')
            ++depth;
        else if (*p == ')')
            --depth;
    }
    return depth;
}

void store(RedUvizuzWords& words, int32_t i, const char* text)
{
    size_t n = std::strlen(text);
    if (n > size_t(RZ_WORD_SIZE - 1))
        n = RZ_WORD_SIZE - 1;
    std::memcpy(words.word[i], text, n);
    words.word[i][n] = '\0';
}

} // namespace

int32_t genSplitWords(const char* line, RedUvizuzWords& words)
{
    for (int32_t i = 0; i < words.used && i < RZ_WORD_COUNT; ++i)
        words.word[i][0] = '\0';
    words.used = 0;
    words.count = 0;

    static thread_local char buffer[RZ_LINE_BUFFER];
    size_t n = line == nullptr ? 0 : strnlen(line, RZ_LINE_BUFFER - 1);
    if (n > 0)
        std::memcpy(buffer, line, n);
    buffer[n] = '\0';

    if (txtIndexOfChar(buffer, ' ') < 0) {
        store(words, 0, buffer);
        words.count = 1;
        words.used = 1;
        return 1;
    }
    int32_t cursor = 0;
    int32_t count = 0;
    while (count < RZ_WORD_COUNT) {
        const char* field = txtNextArgument(buffer, cursor, ' ');
        if (field == nullptr || openDepth(field) > 0)
            break;
        store(words, count, field);
        ++count;
    }
    // A line whose first field already ends the split still has its (empty) word 0.
    words.count = count > 0 ? count : 1;
    words.used = words.count;
    return words.count;
}

const char* genWord(const RedUvizuzWords& words, int32_t i)
{
    if (i < 0 || i >= RZ_WORD_COUNT)
        return "";
    return words.word[i];
}

bool genReadInt(const char* word, int32_t& value)
{
    if (word == nullptr)
        return false;
    const char* p = word;
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    const char* digits = p;
    if (*digits == '+' || *digits == '-')
        ++digits;
    if (!std::isdigit(static_cast<unsigned char>(*digits)))
        return false;
    errno = 0;
    const long long v = std::strtoll(p, nullptr, 10);
    if (v > INT_MAX)
        value = INT_MAX;
    else if (v < INT_MIN)
        value = INT_MIN;
    else
        value = int32_t(v);
    return true;
}

bool genReadFloat(const char* word, float& value)
{
    if (word == nullptr)
        return false;
    char* end = nullptr;
    const float v = std::strtof(word, &end);
    if (end == word)
        return false;
    value = v;
    return true;
}
