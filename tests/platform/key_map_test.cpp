/*
 * Checks the two steps from typed text to a character message: UTF-8 bytes to a code point, and a
 * code point to its Windows-1252 byte.
 */
#include "platform/window/key_map.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(CharFromCodePoint, GivesTheWindows1252Character) {
    struct Case {
        uint32_t codePoint;
        int expected;
    };
    // 0x81 and 0x9D have no character in Windows-1252, so they give '?' like characters outside
    // the page.
    const Case cases[] = {
        {'a', 'a'},    {' ', ' '},    {0x7F, 0x7F},  {0xE9, 0xE9},   // e acute
        {0xA0, 0xA0},  {0xFF, 0xFF},  {0x20AC, 0x80}, {0x2019, 0x92}, {0x0178, 0x9F},
        {0x81, '?'},   {0x9D, '?'},   {0x4E2D, '?'},  {0x1F600, '?'}, {0xFFFD, '?'},
    };
    for (const Case& c : cases) EXPECT_EQ(charFromCodePoint(c.codePoint), c.expected) << std::hex << c.codePoint;
}

TEST(Utf8Decode, DecodesAndRejectsMalformedSequences) {
    struct Case {
        const char* text;
        size_t used;
        uint32_t codePoint;
    };
    // A cut or broken sequence uses up one byte, so decoding resumes at the next; an overlong or
    // too large one is used up whole.
    const Case cases[] = {
        {"A", 1, 'A'},
        {"\xC3\xA9", 2, 0xE9},
        {"\xE2\x82\xAC", 3, 0x20AC},
        {"\xF0\x9F\x98\x80", 4, 0x1F600},
        {"\xC3", 1, 0xFFFD},          // cut short
        {"\xE2\x28\xA1", 1, 0xFFFD},  // bad continuation
        {"\xC0\x80", 2, 0xFFFD},      // overlong
        {"\xFF", 1, 0xFFFD},
        {"\xF4\x90\x80\x80", 4, 0xFFFD},  // beyond U+10FFFF
    };
    for (const Case& c : cases) {
        uint32_t codePoint = 0;
        EXPECT_EQ(utf8Decode(c.text, std::strlen(c.text), &codePoint), c.used) << c.text;
        EXPECT_EQ(codePoint, c.codePoint) << c.text;
    }
    uint32_t codePoint = 0;
    // Empty input uses no bytes, so a decoding loop must stop on length.
    EXPECT_EQ(utf8Decode("", 0, &codePoint), 0u);
}
