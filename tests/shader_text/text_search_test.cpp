/*
 * Covers the routines that clean, search, test and extract text. Cleaners edit the caller's array
 * in place, searches return an index or -1, and extractors return text. How an extractor reports
 * failure differs: the bracket and quote routines give null, while the parenthesis and
 * abbreviation routines give an empty string. The last test sends a text of about ten thousand
 * characters through them and the piece readers to fix the limits.
 */
#include "shader/text/text_routines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(TextCleaners, StripAndUpper) {
    // Arrays rather than string literals, because the cleaners write into the text.
    char blanks[] = " a b\t\r\n";
    char controls[] = " a b\t\r\n";
    char mixed[] = "aZ_9-q";
    txtStripBlanks(blanks);
    txtStripControls(controls);
    txtToUpper(mixed);
    EXPECT_STREQ(blanks, "ab");
    // Unlike txtStripBlanks, txtStripControls keeps the spaces and drops only the tab and line
    // characters.
    EXPECT_STREQ(controls, " a b");
    EXPECT_STREQ(mixed, "AZ_9-Q");
}

TEST(TextSearch, CharacterSearches) {
    EXPECT_EQ(txtIndexOfChar("abcb", 'b'), 1);
    EXPECT_EQ(txtIndexOfChar("abc", 'z'), -1);
    // The terminator does not count as part of the text: searching for it finds nothing and
    // counting it gives 0.
    EXPECT_EQ(txtIndexOfChar("abc", '\0'), -1);
    EXPECT_EQ(txtCountChar("abcb", 'b'), 2);
    EXPECT_EQ(txtCountChar("abc", '\0'), 0);
    EXPECT_EQ(txtIndexOfCharOutsideParens("f(a,b),c", ','), 6);
    // The depth changes before the comparison, so the closing parenthesis is already back at depth
    // 0 and is found, while an opening one is at depth 1 and never matches.
    EXPECT_EQ(txtIndexOfCharOutsideParens("f(a,b),c", ')'), 5);
    EXPECT_EQ(txtIndexOfCharOutsideParens("f(a,b),c", '('), -1);
    // After a stray ')' the depth is negative until it comes back to 0.
    EXPECT_EQ(txtIndexOfCharOutsideParens("a),b(,c", ','), 5);
}

TEST(TextSearch, SubstringAndPrefixTests) {
    struct Case {
        const char* text;
        const char* pattern;
        bool contains, hasSubstring, prefix;
    };
    // txtContains and txtHasSubstring differ only for an empty text with an empty pattern. In
    // "aab" the match for "ab" fails at index 0 and has to restart at 1.
    const Case cases[] = {
        {"", "", true, false, true},
        {"x", "", true, true, true},
        {"abc", "bc", true, true, false},
        {"abc", "ab", true, true, true},
        {"ab", "abc", false, false, false},
        {"abc", "x", false, false, false},
        {"aab", "ab", true, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(txtContains(c.text, c.pattern), c.contains) << c.text << "/" << c.pattern;
        EXPECT_EQ(txtHasSubstring(c.text, c.pattern), c.hasSubstring) << c.text << "/" << c.pattern;
        EXPECT_EQ(txtHasPrefix(c.text, c.pattern), c.prefix) << c.text << "/" << c.pattern;
        EXPECT_EQ(txtStartsWith(c.text, c.pattern), c.prefix) << c.text << "/" << c.pattern;
    }
    // Patterns longer than the old 127-character window still work.
    const std::string pattern(300, 'p');
    const std::string text = "xx" + pattern + "yy";
    EXPECT_TRUE(txtContains(text.c_str(), pattern.c_str()));
    EXPECT_TRUE(txtStartsWith(pattern.c_str(), pattern.c_str()));
}

TEST(TextSearch, GroupShapes) {
    struct Case {
        const char* text;
        bool parenthesized, balanced;
    };
    // Parenthesized means that the text opens with a parenthesis and does not return to depth 0
    // before its last character, so an unclosed "(a" passes and "(a)(b)" does not. Balanced
    // compares the totals without regard to order, so ")(" passes, yet empty text does not.
    const Case cases[] = {
        {"(a)", true, true},     {"()", true, true},      {"(", true, false},
        {"(a", true, false},     {"(a)(b)", false, true}, {"(a)+b", false, true},
        {"a(b)", false, true},   {"", false, false},      {"a[b](d)", false, true},
        {"a[(]", false, false},  {")(", false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(txtIsParenthesized(c.text), c.parenthesized) << c.text;
        EXPECT_EQ(txtIsBalanced(c.text), c.balanced) << c.text;
    }
}

// Turns null into a visible text, so that a missing group and an empty one stay distinct in the
// comparisons.
const char* orNull(const char* text) { return text != nullptr ? text : "<null>"; }

TEST(TextExtractors, Groups) {
    EXPECT_STREQ(orNull(txtInsideBrackets("c[2]")), "2");
    // Nested brackets are matched by depth, so the group ends at the last bracket here and not at
    // the first closing one.
    EXPECT_STREQ(orNull(txtInsideBrackets("c[a[1]]")), "a[1]");
    EXPECT_STREQ(orNull(txtInsideBrackets("a[]")), "");
    EXPECT_STREQ(orNull(txtInsideBrackets("c[2")), "<null>");
    EXPECT_STREQ(orNull(txtInsideBrackets("c2")), "<null>");
    EXPECT_STREQ(orNull(txtInsideBrackets("c[(]")), "(");
    EXPECT_STREQ(txtInsideParentheses("f((a)+b)*2"), "(a)+b");
    // No parenthesis and an unclosed one both give an empty string, which a caller cannot tell
    // from "()".
    EXPECT_STREQ(txtInsideParentheses("abc"), "");
    EXPECT_STREQ(txtInsideParentheses("f(a"), "");
    EXPECT_STREQ(orNull(txtInsideQuotes("error: 'tex' undeclared")), "tex");
    // A missing closing quote is accepted: the rest of the text is returned.
    EXPECT_STREQ(orNull(txtInsideQuotes("only 'rest of it")), "rest of it");
    EXPECT_STREQ(orNull(txtInsideQuotes("none")), "<null>");
}

TEST(TextExtractors, CopyScanAbbreviate) {
    // The filler shows that txtCopyRange writes the terminator itself; a length of 0 writes
    // nothing but the terminator.
    char out[8] = "zzzzzzz";
    txtCopyRange("abcdef", 2, 3, out);
    EXPECT_STREQ(out, "cde");
    txtCopyRange("abcdef", 2, 0, out);
    EXPECT_STREQ(out, "");

    float a = 7, b = 7, c = 7;
    // The comma after 1.5 ends the scan, so the count is 1 and b and c keep their 7. Numbers have
    // to be separated by blanks to be read together.
    EXPECT_EQ(txtScanThreeFloats("pos = 1.5, -2 3", a, b, c), 1);
    EXPECT_FLOAT_EQ(a, 1.5f);
    EXPECT_FLOAT_EQ(b, 7.0f);
    EXPECT_EQ(txtScanThreeFloats("v: 1 -2.5 .5", a, b, c), 3);
    EXPECT_FLOAT_EQ(b, -2.5f);
    EXPECT_FLOAT_EQ(c, 0.5f);
    EXPECT_EQ(txtScanThreeFloats("no numbers", a, b, c), -1);

    EXPECT_STREQ(txtAbbreviateCall("normalize(a+b)"), "normalize(...)");
    EXPECT_STREQ(txtAbbreviateCall("sample(0,uv.xy)"), "sample(...)");
    EXPECT_STREQ(txtAbbreviateCall("plain"), "plain");
}

// Ten-thousand-character texts go through every routine without leaving their buffers (checked in the
// sanitizer build); results that would not fit give the failure value.
TEST(TextLongInput, EveryRoutineStaysInItsBuffers) {
    std::string big(10000, 'a');
    big[5000] = '(';
    big[9500] = ')';
    // Inserted after the parentheses are placed, which shifts them to 5002 and 9502. The text is
    // then 10003 characters long and the closing bracket sits at 10002.
    big.insert(0, "'[");
    big += "]";
    int32_t cursor = 0;
    EXPECT_EQ(txtNextField(big.c_str(), cursor, ','), nullptr);
    EXPECT_EQ(txtNextArgument(big.c_str(), cursor, ','), nullptr);
    EXPECT_EQ(txtNextLine(big.c_str(), cursor), nullptr);
    EXPECT_EQ(txtNextLineQuiet(big.c_str(), cursor), nullptr);
    EXPECT_EQ(txtNextWord(big.c_str(), cursor), nullptr);
    EXPECT_EQ(txtNextStatement(big.c_str(), cursor), nullptr);
    // Reset because txtNextStatement moves the cursor even when it returns null.
    cursor = 0;
    EXPECT_EQ(txtNextStatementInLine(big.c_str(), cursor), nullptr);
    EXPECT_EQ(txtInsideBrackets(big.c_str()), nullptr);
    // The group holds 9502 - 5002 - 1 = 4499 characters, above the 4,095 limit.
    EXPECT_STREQ(txtInsideParentheses(big.c_str()), "");
    EXPECT_EQ(txtInsideQuotes(big.c_str()), nullptr);
    EXPECT_STREQ(txtAbbreviateCall(big.c_str()), "");
    // From here the parenthesis is still 3002 characters away, a name too long to abbreviate.
    EXPECT_STREQ(txtAbbreviateCall(big.c_str() + 2000), "");
    EXPECT_EQ(txtIndexOfCharOutsideParens(big.c_str(), ']'), 10002);
    EXPECT_EQ(txtCountChar(big.c_str(), 'a'), 9998);
    EXPECT_TRUE(txtIsBalanced(big.c_str()));
    // The text starts with a quote, not a parenthesis.
    EXPECT_FALSE(txtIsParenthesized(big.c_str()));
    EXPECT_TRUE(txtContains(big.c_str(), big.c_str() + 1));
    EXPECT_TRUE(txtHasPrefix(big.c_str(), big.c_str()));
    float x = 0, y = 0, z = 0;
    EXPECT_EQ(txtScanThreeFloats(big.c_str(), x, y, z), -1);

    std::string spaced;
    for (int i = 0; i < 5000; ++i)
        spaced += "a \t";
    std::string controls = spaced;
    // data() gives writable storage, but the string's size stays 15000, so the lengths below are
    // measured with strlen.
    txtStripBlanks(spaced.data());
    txtStripControls(controls.data());
    txtToUpper(spaced.data());
    EXPECT_EQ(std::strlen(spaced.c_str()), 5000u);
    // Each "a \t" loses only its tab, leaving 2 * 5000 characters.
    EXPECT_EQ(std::strlen(controls.c_str()), 10000u);
    EXPECT_EQ(spaced[4999], 'A');

    // A group just inside the 4,095-character limit is returned whole.
    const std::string fits = "(" + std::string(4095, 'g') + ")";
    EXPECT_EQ(std::strlen(txtInsideParentheses(fits.c_str())), 4095u);
    const std::string tooLong = "(" + std::string(4096, 'g') + ")";
    EXPECT_STREQ(txtInsideParentheses(tooLong.c_str()), "");
}

} // namespace
