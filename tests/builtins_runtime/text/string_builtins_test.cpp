/*
 * Exercises the string builtins in two ways. Direct calls pass buffers with explicit sizes through
 * BuiltinArgs and then inspect the result code and the bytes left behind, since many of these
 * functions work in place or must stop at the end of the storage. Compiled scripts cover the
 * variants that take variable names as texts, with results read back from globals. String arrays
 * are flat buffers of fixed-size elements throughout, so element n starts at n times the size.
 */
#include "../runtime_test_support.h"
#include "apps/player_setup.h"

#include <string>
#include <vector>

namespace {

class StringBuiltins : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(playerStaticSetup()); }
};

// A string array of `stride`-byte elements holding `items`, in `size` bytes.
TextBuffer stringArray(const std::vector<std::string>& items, size_t stride, size_t size) {
    // The buffer starts out empty at its full size; each item then replaces as many bytes as it
    // has, so the size never changes. An item must be shorter than stride, because the byte left
    // after it is its terminator.
    TextBuffer b("", size);
    for (size_t i = 0; i < items.size(); ++i) b.bytes.replace(i * stride, items[i].size(), items[i]);
    return b;
}

}  // namespace

TEST_F(StringBuiltins, AppendCopyAndSearch) {
    // Room for exactly one more character before the terminator, so the second append finds the
    // text full.
    TextBuffer ab("ab", 4);
    BuiltinArgs add;
    add.text(0, ab.data(), ab.size()).i(1, 99 + 256);  // the low 8 bits
    EXPECT_EQ(callRuntimeInt("int stradd(char *dest,int c)", add), 0);
    EXPECT_EQ(ab.text(), "abc");
    // The result is 0 whether or not the character was added, so a caller cannot detect a full
    // text from it.
    EXPECT_EQ(callRuntimeInt("int stradd(char *dest,int c)", add), 0);  // full: stays
    EXPECT_EQ(ab.text(), "abc");
    BuiltinArgs none;
    none.i(1, 'x');
    EXPECT_EQ(callRuntimeInt("int stradd(char *dest,int c)", none), 0);  // an unallocated text

    // An offset equal to the length (5) does not copy an empty text: like the offsets outside, it
    // leaves the destination alone.
    const struct {
        int32_t ofs;
        const char* expected;
    } copies[] = {{0, "hello"}, {3, "lo"}, {4, "o"}, {5, "keep"}, {-1, "keep"}, {1 << 30, "keep"}};
    for (const auto& c : copies) {
        TextBuffer dest("keep", 16);
        char src[] = "hello";
        BuiltinArgs a;
        a.text(0, dest.data(), dest.size()).text(1, src, 6).i(2, c.ofs);
        EXPECT_EQ(callRuntimeInt("int strCopyOffset(char *_dest,char *_src,int ofs)", a), 0);
        EXPECT_EQ(dest.text(), c.expected) << c.ofs;
    }

    char text[] = "abcabc";
    for (const char* d : {"int charString(char *_svar,int c)", "int strChar(char *_s,int c)"}) {
        // Searching for 0 does not find the terminator, and 'a' + 512 is reduced to its low 8
        // bits, matching at index 0.
        const struct {
            int32_t c;
            int32_t expected;
        } finds[] = {{'c', 2}, {'z', -1}, {0, -1}, {'a' + 512, 0}};
        for (const auto& f : finds) {
            BuiltinArgs a;
            a.text(0, text, 7).i(1, f.c);
            EXPECT_EQ(callRuntimeInt(d, a), f.expected) << d << " " << f.c;
        }
    }
    // Both declarations lead to one handler, so a change to either behaviour changes the other.
    EXPECT_EQ(builtinRowOf("int charString(char *_svar,int c)")->intHandler,
              builtinRowOf("int strChar(char *_s,int c)")->intHandler);
}

// Byte 0xe9 is 233 and sorts after 'z' (122); compared as signed char it would be -23 and sort
// before it. The result is only the sign, -1, 0 or 1, and a text that is a prefix of the other is
// the smaller.
TEST_F(StringBuiltins, ComparisonsUseUnsignedBytes) {
    const struct {
        std::string a, b;
        int32_t expected;
    } cases[] = {{"abc", "abd", -1}, {"b", "abc", 1}, {"", "", 0}, {"ab", "abc", -1}, {"\xe9", "z", 1}, {"same", "same", 0}};
    for (const auto& c : cases) {
        std::string a = c.a, b = c.b;
        BuiltinArgs args;
        args.text(0, a.data(), int32_t(a.size() + 1)).text(1, b.data(), int32_t(b.size() + 1));
        EXPECT_EQ(callRuntimeInt("int strcompare(char * _s1,char * _s2)", args), c.expected) << c.a << " " << c.b;
    }
    // Here 1 means that cmp is found at the offset, 0 that it is not, and -1 that the offset lies
    // outside. Offset 5 is the end of "hello" and still valid, so the empty text matches there; 6
    // is refused.
    const struct {
        int32_t ofs;
        std::string cmp;
        int32_t expected;
    } prefixes[] = {{1, "", 1}, {1, "ell", 1}, {1, "elk", 0}, {4, "oo", 0}, {5, "", 1}, {6, "", -1}, {-1, "h", -1}};
    for (const auto& p : prefixes) {
        char hello[] = "hello";
        std::string cmp = p.cmp;
        BuiltinArgs args;
        args.text(0, hello, 6).i(1, p.ofs).text(2, cmp.data(), int32_t(cmp.size() + 1));
        EXPECT_EQ(callRuntimeInt("int strcompareofs(char * _str,int ofs,char * _cmp)", args), p.expected)
            << p.ofs << " " << p.cmp;
    }
}

// The result is the index of the longest element that is a prefix of s from ofs on: "abcd" starts
// with "ab" and "abc", so index 1 wins, and "xabcd" read from 1 gives the same.
TEST_F(StringBuiltins, LongestMatchOfAStringArray) {
    const char* d = "int strarraycompare(char * _s,int ofs,char * _vars,int nvars,int len)";
    // Five elements of 8 bytes fill the 40 exactly, so nvars 5 is the largest count accepted with
    // this len.
    TextBuffer vars = stringArray({"ab", "abc", "abd", "", "xabc"}, 8, 40);
    const struct {
        const char* s;
        int32_t ofs, nvars, len;
        int32_t expected;
    } cases[] = {
        {"abcd", 0, 3, 8, 1},   // the longest wins
        {"abd", 0, 3, 8, 2},    {"ab", 0, 3, 8, 0},  {"zz", 0, 5, 8, -1},  // the empty element never wins
        {"xabcd", 1, 3, 8, 1},  {"abcd", 0, 0, 8, -1}, {"abcd", 0, 6, 8, -1},  // 6 x 8 passes the 40 bytes
        {"abcd", 5, 3, 8, -1},  {"abcd", 0, 3, 0, -1},
    };
    for (const auto& c : cases) {
        std::string s = c.s;
        BuiltinArgs a;
        a.text(0, s.data(), int32_t(s.size() + 1)).i(1, c.ofs).text(2, vars.data(), vars.size()).i(3, c.nvars).i(4, c.len);
        EXPECT_EQ(callRuntimeInt(d, a), c.expected) << c.s << " " << c.ofs << " " << c.nvars;
    }
    // Two elements of 4 fill the 8 bytes, the exact fit that is still allowed.
    TextBuffer tie = stringArray({"ab", "ab"}, 4, 8);
    std::string s = "abc";
    BuiltinArgs a;
    a.text(0, s.data(), 4).i(1, 0).text(2, tie.data(), tie.size()).i(3, 2).i(4, 4);
    EXPECT_EQ(callRuntimeInt(d, a), 0);  // a tie keeps the lower index
}

// Spaces, tabs, carriage returns and line feeds go, inner ones included. Both declarations must
// behave alike.
TEST_F(StringBuiltins, CleanStringStripsBlanksInPlaceWithinItsLimit) {
    for (const char* d : {"int cleanString(char *_s)", "int strClean(char *str)"}) {
        TextBuffer t(" a\tb\r\nc d ", 16);
        BuiltinArgs a;
        a.text(0, t.data(), t.size());
        EXPECT_EQ(callRuntimeInt(d, a), 0);
        EXPECT_EQ(t.text(), "abcd");
        // 2048 blanks and an "x" make 2049 bytes; were it cleaned, only "x" would remain.
        std::string big(2048, ' ');
        big += "x";
        TextBuffer over(big, big.size() + 1);
        BuiltinArgs b;
        b.text(0, over.data(), over.size());
        callRuntimeInt(d, b);
        EXPECT_EQ(over.text(), big);  // over 2047 bytes: unchanged
    }
}

TEST_F(StringBuiltins, StringArraysCopyElementsInsideTheirStorage) {
    TextBuffer arr("", 24);  // three elements of 8
    TextBuffer word("tenletters", 16);
    BuiltinArgs set;
    set.text(0, arr.data(), arr.size()).text(1, word.data(), word.size()).i(2, 8).i(3, 1);
    EXPECT_EQ(callRuntimeInt("int setString(char * _array,char * _str,int size,int n)", set), 0);
    EXPECT_EQ(arr.element(8, 1), "tenlett");  // cut to size - 1
    EXPECT_EQ(arr.element(8, 2), "");
    // Element 3 would start at byte 24, just past the storage.
    for (int32_t n : {3, -1}) {
        set.i(3, n);
        EXPECT_EQ(callRuntimeInt("int setString(char * _array,char * _str,int size,int n)", set), -1) << n;
    }
    // A size of 0 is refused even for element 0, which would otherwise lie inside.
    set.i(2, 0).i(3, 0);
    EXPECT_EQ(callRuntimeInt("int setString(char * _array,char * _str,int size,int n)", set), -1);

    TextBuffer names = stringArray({"x", "y", "z", "w"}, 4, 16);
    TextBuffer out("", 4);  // "y z " does not fit: it is cut to 3
    // pos is the first element and nb the end, not a count: 1 and 3 join elements 1 and 2, each
    // followed by a blank, into "y z ". The same arguments are reused below, with one slot changed
    // at a time.
    BuiltinArgs last;
    last.text(0, names.data(), names.size()).text(1, out.data(), out.size()).i(2, 4).i(3, 1).i(4, 3);
    EXPECT_EQ(callRuntimeInt("int lastString(char * _array,char * _str,int size,int pos,int nb)", last), 0);
    EXPECT_EQ(out.text(), "y z");
    TextBuffer wide("", 16);
    last.text(1, wide.data(), wide.size());
    callRuntimeInt("int lastString(char * _array,char * _str,int size,int pos,int nb)", last);
    EXPECT_EQ(wide.text(), "y z ");
    // With pos equal to nb there is nothing to join, and the previous "y z " is cleared rather
    // than kept.
    last.i(3, 3).i(4, 3);
    callRuntimeInt("int lastString(char * _array,char * _str,int size,int pos,int nb)", last);
    EXPECT_EQ(wide.text(), "");
    last.i(3, 0).i(4, 5);  // 5 elements pass the storage
    EXPECT_EQ(callRuntimeInt("int lastString(char * _array,char * _str,int size,int pos,int nb)", last), -1);

    TextBuffer a("", 8), b("", 8), c("", 8), d("", 8);
    BuiltinArgs four;
    four.text(0, names.data(), names.size()).text(1, a.data(), 8).text(2, b.data(), 8).text(3, c.data(), 8)
        .text(4, d.data(), 8).i(5, 4).i(6, 0);
    EXPECT_EQ(callRuntimeInt("int get4Strings(char * _array,char * _str1,char * _str2,char * _str3,char * _str4,int size,int n)",
                             four), 0);
    EXPECT_EQ(a.text() + b.text() + c.text() + d.text(), "xyzw");
    // n 3 asks for elements 3 and 4. Element 3 exists, but 4 starts at byte 16, the end, so the
    // call must check both before it writes either.
    BuiltinArgs two;
    two.text(0, names.data(), names.size()).text(1, a.data(), 8).text(2, b.data(), 8).i(3, 4).i(4, 3);
    EXPECT_EQ(callRuntimeInt("int get2Strings(char * _array,char * _str1,char * _str2,int size,int n)", two), -1);
    EXPECT_EQ(a.text(), "x");  // nothing written when the second element is outside

    TextBuffer y("y", 4);
    // The last argument means a count to getNum and an index to cmpString. "y" is element 1, so
    // getNum needs nb of at least 2 to reach it, while cmpString returns 0 for index 1. A count of
    // 5 passes the storage and fails, although "y" would have been found earlier. cmpString
    // answers -1 for smaller and larger elements alike, so it gives no ordering.
    const struct {
        int32_t nb;
        int32_t getNum, cmpString;
    } finds[] = {{0, -1, -1}, {1, -1, 0}, {2, 1, -1}, {4, 1, -1}, {5, -1, -1}};
    for (const auto& f : finds) {
        BuiltinArgs q;
        q.text(0, names.data(), names.size()).text(1, y.data(), y.size()).i(2, 4).i(3, f.nb);
        EXPECT_EQ(callRuntimeInt("int getNum(char * _array,char * _str,int size,int nb)", q), f.getNum) << f.nb;
        EXPECT_EQ(callRuntimeInt("int cmpString(char * _array,char * _str,int size,int nb)", q), f.cmpString) << f.nb;
    }
    BuiltinArgs q;
    q.text(0, names.data(), names.size()).text(1, y.data(), y.size()).i(2, 4).i(3, 1);
    EXPECT_EQ(callRuntimeInt("int cmpString(char * _array,char * _str,int size,int nb)", q), 0);
}

// strdissociate splits at blanks but keeps parentheses and quoted parts whole; the comma form
// respects quotes only, so "(b,c)" becomes two tokens. Empty fields are dropped: "a b,,c" gives
// two. In "a) (b c" the stray ')' must not take the depth below zero, or the '(' would only bring
// it back to 0 and "b c" would split.
TEST_F(StringBuiltins, TokenizersSplitIntoElements) {
    const struct {
        const char* declaration;
        std::string source;
        int32_t ofs;
        int32_t size;
        std::vector<std::string> tokens;
    } cases[] = {
        {"int strdissociate(char *_varsrc,char *_vardest,int size)", "a (b c) f", 0, 8, {"a", "(b c)", "f"}},
        {"int strdissociate(char *_varsrc,char *_vardest,int size)", "say \"x y\" z", 0, 8, {"say", "\"x y\"", "z"}},
        {"int strdissociate(char *_varsrc,char *_vardest,int size)", "a) (b c", 0, 8, {"a)", "(b c"}},  // depth floored
        {"int strdissociate(char *_varsrc,char *_vardest,int size)", "  \t\r\n ", 0, 8, {}},
        {"int strdissociate(char *_varsrc,char *_vardest,int size)", "abcdefghij k", 0, 4, {"abc", "k"}},  // cut
        {"int strdissociatecomma(char *_src,int ofs,char *_dest,int size)", "a b,,c", 0, 8, {"a b", "c"}},
        {"int strdissociatecomma(char *_src,int ofs,char *_dest,int size)", "a,\"b,c\",d", 0, 8, {"a", "\"b,c\"", "d"}},
        {"int strdissociatecomma(char *_src,int ofs,char *_dest,int size)", "a,b,c", 2, 8, {"b", "c"}},
        {"int strdissociatecomma(char *_src,int ofs,char *_dest,int size)", "a,b", 3, 8, {}},
        {"int strdissociatecomma(char *_src,int ofs,char *_dest,int size)", "a,(b,c)", 0, 8, {"a", "(b", "c)"}},
    };
    for (const auto& c : cases) {
        std::string src = c.source;
        // The '#' filling makes bytes that were not cleared visible in the tail check below.
        TextBuffer dest(std::string(32, '#'), 32);
        BuiltinArgs a;
        // The comma form has an extra ofs in slot 1, which moves the destination and the size up
        // by one slot.
        const bool comma = std::string(c.declaration).find("comma") != std::string::npos;
        a.text(0, src.data(), int32_t(src.size() + 1));
        if (comma) a.i(1, c.ofs).text(2, dest.data(), dest.size()).i(3, c.size);
        else a.text(1, dest.data(), dest.size()).i(2, c.size);
        EXPECT_EQ(callRuntimeInt(c.declaration, a), int32_t(c.tokens.size())) << c.source;
        for (size_t i = 0; i < c.tokens.size(); ++i) {
            EXPECT_EQ(dest.element(size_t(c.size), i), c.tokens[i]) << c.source;
            // The whole element is cleared before its copy.
            EXPECT_EQ(dest.bytes.substr(i * size_t(c.size) + c.tokens[i].size(), size_t(c.size) - c.tokens[i].size()),
                      std::string(size_t(c.size) - c.tokens[i].size(), '\0'));
        }
    }
}

// The result counts the tokens written, not those found: five tokens, but 10 / 4 leaves room for
// two.
TEST_F(StringBuiltins, TokensPastTheDestinationAreNotWritten) {
    std::string src = "a b c d e";
    TextBuffer dest(std::string(10, '#'), 10);  // two elements of 4, then 2 spare bytes
    BuiltinArgs a;
    a.text(0, src.data(), int32_t(src.size() + 1)).text(1, dest.data(), dest.size()).i(2, 4);
    EXPECT_EQ(callRuntimeInt("int strdissociate(char *_varsrc,char *_vardest,int size)", a), 2);
    EXPECT_EQ(dest.bytes.substr(8), "##");
    for (int32_t size : {0, -4}) {
        a.i(2, size);
        EXPECT_EQ(callRuntimeInt("int strdissociate(char *_varsrc,char *_vardest,int size)", a), -1);
    }
    // Source and destination in one buffer: the tokens come from the text as it was.
    TextBuffer same("aa bb cc", 24);
    // The source occupies bytes 0 to 7, which are also element 0. Clearing that element for "aa"
    // would wipe out "bb cc" if the tokens were still being read from there.
    BuiltinArgs s;
    s.text(0, same.data(), same.size()).text(1, same.data(), same.size()).i(2, 8);
    EXPECT_EQ(callRuntimeInt("int strdissociate(char *_varsrc,char *_vardest,int size)", s), 3);
    EXPECT_EQ(same.element(8, 2), "cc");
}

// Fill replaces the connected cells that share the start cell's character and returns how many
// there were; Mask also blanks the cells outside that region. Plain forms join cells sideways and
// vertically, Diag forms across corners too: in the 2 x 2 grid "abba" the two 'a' touch only at a
// corner, so Fill changes 1 and FillDiag 2. 65536 x 65536 is 2^32, which is 0 in 32 bits, so a
// product that wraps would pass the size check.
TEST_F(StringBuiltins, GridFillAndMask) {
    const struct {
        const char* declaration;
        std::string grid;
        int32_t x, y, w, h, c;
        int32_t expected;
        std::string after;
    } cases[] = {
        {"int strFill(char *_ptr,int x,int y,int w,int h,int c)", "aab", 0, 0, 3, 1, 'x', 2, "xxb"},
        {"int strMask(char *_ptr,int x,int y,int w,int h,int c)", "aab", 0, 0, 3, 1, 'x', 2, "xx "},
        {"int strMask(char *_ptr,int x,int y,int w,int h,int c)", "aab", 0, 0, 3, 1, ' ', 3, "   "},
        {"int strFill(char *_ptr,int x,int y,int w,int h,int c)", "ab" "ba", 0, 0, 2, 2, 'x', 1, "xbba"},
        {"int strFillDiag(char *_ptr,int x,int y,int w,int h,int c)", "ab" "ba", 0, 0, 2, 2, 'x', 2, "xbbx"},
        {"int strMaskDiag(char *_ptr,int x,int y,int w,int h,int c)", "ab" "ba", 1, 0, 2, 2, 'o', 2, " oo "},
        // Refused: the grid passes the text, the start lies outside, an empty grid.
        {"int strFill(char *_ptr,int x,int y,int w,int h,int c)", "aab", 0, 0, 2, 2, 'x', 0, "aab"},
        {"int strFill(char *_ptr,int x,int y,int w,int h,int c)", "aab", 3, 0, 3, 1, 'x', 0, "aab"},
        {"int strFill(char *_ptr,int x,int y,int w,int h,int c)", "aab", 0, -1, 3, 1, 'x', 0, "aab"},
        {"int strFill(char *_ptr,int x,int y,int w,int h,int c)", "aab", 0, 0, 0, 1, 'x', 0, "aab"},
        {"int strMask(char *_ptr,int x,int y,int w,int h,int c)", "aab", 0, 0, 65536, 65536, 'x', 0, "aab"},
    };
    for (const auto& c : cases) {
        // The buffer has 16 bytes, yet the 2 x 2 grid on "aab" is refused: the limit is the length
        // of the text, not its storage.
        TextBuffer grid(c.grid, 16);
        BuiltinArgs a;
        a.text(0, grid.data(), grid.size()).i(1, c.x).i(2, c.y).i(3, c.w).i(4, c.h).i(5, c.c);
        EXPECT_EQ(callRuntimeInt(c.declaration, a), c.expected) << c.declaration << " " << c.grid;
        EXPECT_EQ(grid.text(), c.after) << c.declaration << " " << c.grid;
    }
}

// The rows that resolve names, through compiled scripts.
using StringNameBuiltins = RuntimeScript;

// The tokenizers differ in what they keep whole: dissociate returns "(b c)" as one token,
// dissociatenoprth splits it, making 4 out of 3. The bad calls each have one name that is missing
// or belongs to an int.
TEST_F(StringNameBuiltins, NameRowsWorkOnTheNamedVariables) {
    runOpen("char src[64];\nchar arr[64];\nchar one[16];\nchar two[16];\nint n1;\nint n2;\nint n3;\nint n4;\n"
            "int bad1;\nint bad2;\nint bad3;\nint bad4;\nint bad5;\nint bad6;\nint at;\n",
            "",
            "strcpy(src, \"a (b c) f\");\n"
            "n1 = dissociate(\"src\", \"arr\", 16);\n"
            "getString(arr, one, 16, 1);\n"
            "n2 = dissociatenoprth(\"src\", \"arr\", 16);\n"
            "getString(arr, two, 16, 1);\n"
            "strcpy(src, \"  a\\t\\tb \");\n"
            "n3 = dissociatenostring(\"src\", \"arr\", 16);\n"
            "n4 = strGetNum(\"arr\", \"one\", 16, 4);\n"
            "at = strCharString(\"src\", 'b');\n"
            "bad1 = strCharString(\"nosuch\", 'b');\n"
            "bad2 = strCmpString(\"n1\", \"a\", 16, 0);\n"
            "bad3 = strGetNum(\"arr\", \"nosuch\", 16, 2);\n"
            "bad4 = strSetString(\"arr\", \"nosuch\", 16, 0);\n"
            "bad5 = dissociate(\"nosuch\", \"arr\", 16);\n"
            "bad6 = strLastString(\"arr\", \"n1\", 16, 0, 2);\n");
    EXPECT_EQ(globalInt("n1"), 3);
    EXPECT_EQ(globalText("one"), "(b c)");
    EXPECT_EQ(globalInt("n2"), 4);
    EXPECT_EQ(globalText("two"), "(b");
    EXPECT_EQ(globalInt("n3"), 2);
    EXPECT_EQ(globalInt("n4"), -1);  // "(b c)" is not among "a", "b"
    // Counted in the untouched source: two blanks, 'a', two tabs, then 'b' at 5. Splitting into
    // arr has not altered src.
    EXPECT_EQ(globalInt("at"), 5);
    // The failure value depends on the function: -666 for the search and compare rows, -1 for
    // strSetString and strLastString, 0 tokens for dissociate. Scripts can tell these apart, so
    // they must not be unified.
    EXPECT_EQ(globalInt("bad1"), -666);
    EXPECT_EQ(globalInt("bad2"), -666);  // n1 is no text
    EXPECT_EQ(globalInt("bad3"), -666);
    EXPECT_EQ(globalInt("bad4"), -1);
    EXPECT_EQ(globalInt("bad5"), 0);
    EXPECT_EQ(globalInt("bad6"), -1);
}

// arr holds three elements of 16, so index 2 is the last. The cleaned word travels from there into
// out.
TEST_F(StringNameBuiltins, ArrayNameRowsAndCleaning) {
    runOpen("char arr[48];\nchar word[16];\nchar out[16];\nchar joined[32];\nint r1;\nint r2;\nint r3;\nint r4;\nint r5;\n",
            "",
            "strcpy(word, \" he llo \");\n"
            "r1 = strCleanString(\"word\");\n"
            "r2 = strSetString(\"arr\", \"word\", 16, 2);\n"
            "r3 = strGetString(\"arr\", \"out\", 16, 2);\n"
            "r4 = strCmpString(\"arr\", \"hello\", 16, 2);\n"
            "r5 = strLastString(\"arr\", \"joined\", 16, 1, 3);\n");
    EXPECT_EQ(globalInt("r1"), 0);
    EXPECT_EQ(globalText("word"), "hello");
    EXPECT_EQ(globalInt("r2"), 0);
    EXPECT_EQ(globalText("out"), "hello");
    EXPECT_EQ(globalInt("r4"), 0);
    // Elements 1 and 2 are joined; the empty element 1 still adds its blank, hence the leading
    // one.
    EXPECT_EQ(globalText("joined"), " hello ");
}

TEST_F(StringNameBuiltins, LinesAndFieldsIntoAStringArray) {
    runOpen("char text[64];\nchar arr[64];\nchar six[64];\nint lines;\nint fields;\nint cut;\n", "",
            // A script's "\n" is a carriage return and a line feed.
            "strcpy(text, \"a\\n\\nb\");\n"
            "lines = strSetFormattedString(\"arr\", \"text\", 16);\n"
            "strcpy(text, \",a,,b,\");\n"
            "fields = strSetFormattedStringChar(\"arr\", \"text\", 16, ',');\n"
            "strcpy(text, \"1\\n2\\n3\\n4\\n5\\n6\");\n"
            "cut = strSetFormattedString(\"six\", \"text\", 16);\n");
    // The empty line between "a" and "b" is not stored.
    EXPECT_EQ(globalInt("lines"), 2);
    // Unlike lines, empty fields are kept: ",a,,b," gives "", "a", "" and "b", while nothing is
    // added after the final comma.
    EXPECT_EQ(globalInt("fields"), 4);
    // arr now shows the fields, since the second call overwrote the lines; element 0 held "a"
    // before and must read as empty.
    EXPECT_EQ(globalElement("arr", 16, 0), "");
    EXPECT_EQ(globalElement("arr", 16, 1), "a");
    EXPECT_EQ(globalElement("arr", 16, 3), "b");
    EXPECT_EQ(globalElement("six", 16, 3), "4");
    EXPECT_EQ(globalInt("cut"), 4);               // four elements of 16 fill the 64 bytes
}
