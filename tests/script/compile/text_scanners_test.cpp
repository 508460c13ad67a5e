/*
 * Feeds short script texts to the scanners that check lines, search for characters and keywords,
 * extract and rewrite text and hand out scratch texts, then compares the index, code or text that
 * comes back. Most calls go through one TextScratch that belongs to the fixture's program, so a
 * later call can overwrite an earlier result. Results that point into that scratch are read
 * through result, while results the caller owns go to take, which frees them. Refusals are checked
 * twice, by the null or false that is returned and by the compile error list, which the fixture
 * empties before each test.
 */
#include "script/compile/text_scanners.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "../program_fixture.h"
#include "script/compile/compile_errors.h"

namespace {

class Scanners : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Mode and list are global rather than part of the fixture, so messages left by an earlier
        // test would upset the size checks below.
        setCompileErrorMode(COMPILE_ERRORS_LISTED);
        clearCompileErrors();
    }
    void TearDown() override { setCompileErrorMode(COMPILE_ERRORS_DROPPED); }

    // For results the caller owns: the text is copied before the memory is freed. A null becomes
    // "<null>", which keeps it apart from an empty result, and free accepts null.
    std::string take(char* text)
    {
        std::string result = text != nullptr ? text : "<null>";
        std::free(text);
        return result;
    }
    // For pointers into scratch buffers, which must not be freed. Null is mapped because a
    // std::string can't be built from it.
    std::string result(const char* text) { return text != nullptr ? text : "<null>"; }

    ProgramHolder holder;
    // Initialised from holder, so it has to stay declared after it.
    TextScratch* ctx = &holder.program->scratch;
};

}  // namespace

TEST_F(Scanners, LineChecks)
{
    // Zero means accepted, not well formed: a)( and a lone open quote both give 0. The negative
    // codes tell what stayed open: -1 a square bracket, -2 a quote, -3 an apostrophe, -4 a
    // parenthesis. In f("abc) the ) belongs to the open string, so the quote is reported.
    const struct {
        const char* text;
        int32_t expected;
    } balance[] = {
        {"s = \"abc", 0}, {"f(\"abc)", -2}, {"f(a[1)", -1}, {"f(a", -4}, {"f('a)", -3}, {"f(a)]", 0}, {"f(\"(\")", 0},
        {"a)(", 0},
    };
    for (const auto& c : balance) {
        EXPECT_EQ(srcCheckBalance(ctx, c.text), c.expected) << c.text;
    }
    EXPECT_TRUE(srcIsBlank(ctx, " \t\n"));
    EXPECT_TRUE(srcIsBlank(ctx, ""));
    // A carriage return is not a blank, so a \r left over from a CRLF line end makes the line
    // count as filled.
    EXPECT_FALSE(srcIsBlank(ctx, " \r"));
    EXPECT_TRUE(srcIsNumber(ctx, "-1.5"));
    // A sign and a decimal point are accepted, an exponent is not.
    EXPECT_FALSE(srcIsNumber(ctx, "1e5"));
    EXPECT_TRUE(srcHasOpenBrace(ctx, "if (a) {"));
    EXPECT_FALSE(srcHasOpenBrace(ctx, "s = \"{\";"));
    EXPECT_FALSE(srcHasOpenBrace(ctx, "c = '{';"));
    // The escaped quote must not end the string. If it did, the next quote would open a new one
    // and hide the } behind it.
    EXPECT_TRUE(srcHasCloseBrace(ctx, "s = \"\\\"\"; }"));
    EXPECT_TRUE(srcIsParenthesized(ctx, "(a+b)"));
    // A lone ( passes, so a true result does not prove that the text is balanced.
    EXPECT_TRUE(srcIsParenthesized(ctx, "("));
    // The first parenthesis closes at index 2, before the end, so the outer characters are not a
    // pair.
    EXPECT_FALSE(srcIsParenthesized(ctx, "(a)+(b)"));
    EXPECT_TRUE(srcIsParenthesized(ctx, "((a)+(b))"));
    EXPECT_FALSE(srcIsParenthesized(ctx, "a"));
    EXPECT_TRUE(srcIsBalanced(ctx, "a[(1)]"));
    EXPECT_FALSE(srcIsBalanced(ctx, "a[1"));
}

TEST_F(Scanners, CharacterSearches)
{
    EXPECT_EQ(srcIndexOfChar(ctx, "abc", 'c'), 2);
    EXPECT_EQ(srcIndexOfChar(ctx, "abc", 'x'), -1);
    EXPECT_EQ(srcLastIndexOfChar(ctx, "a.b.c", 2, '.'), 1);
    // A start past the end is brought back to the text, so the search finds the last dot, at 3.
    EXPECT_EQ(srcLastIndexOfChar(ctx, "a.b.c", 99, '.'), 3);
    EXPECT_EQ(srcCountChar(ctx, "a,b,c", ','), 2);
    EXPECT_EQ(srcIndexOutsideQuotes(ctx, "s = \"a;b\";", ';'), 9);
    EXPECT_EQ(srcIndexOutsideQuotes(ctx, "c = ';'; x", ';'), 7);
    // The escaped quote at 6 keeps the string open, which hides the semicolon at 7; the string
    // ends at 8.
    EXPECT_EQ(srcIndexOutsideQuotes(ctx, "s = \"\\\";\"; x", ';'), 9);
    EXPECT_EQ(srcIndexOutsideBraces(ctx, "{a;b};c", ';'), 5);
    EXPECT_EQ(srcIndexOutsideBraces(ctx, "\"{\";x}", ';'), -1);  // braces count inside strings too
    EXPECT_EQ(srcIndexOutsideParens(ctx, "f(a,b),c", ','), 6);
    // The level drops before the character is compared, so the ) that closes the last group is
    // itself found.
    EXPECT_EQ(srcIndexOutsideParens(ctx, "(a)", ')'), 2);
    // If the quoted ) at 3 closed the call, the comma at 5 would be returned.
    EXPECT_EQ(srcIndexAtTopLevel(ctx, "f(\")\",a),b", ','), 8);
    EXPECT_EQ(srcLastIndexOutsideParens(ctx, "a+f(b+c)+d", 9, '+'), 8);
    // Going backwards, the ) at 7 opens a group and the ( at 3 ends it, so the + at 5 is skipped.
    EXPECT_EQ(srcLastIndexOutsideParens(ctx, "a+f(b+c)", 7, '+'), 1);
    EXPECT_EQ(srcLastIndexOutsideParens(ctx, "a+\"x+y\"", 6, '+'), 1);
    // An escaped character is passed over and the text is left as it was.
    const char escaped[] = "a+b\\+c";
    EXPECT_EQ(srcLastIndexOutsideParens(ctx, escaped, 5, '+'), 1);
    EXPECT_STREQ(escaped, "a+b\\+c");
    // The number is the index of the opening bracket. The inner pair closes at 5, its own partner
    // is at 6.
    EXPECT_EQ(srcFindClosingBracket(ctx, "a[b[1]]+c", 1), 6);
    EXPECT_EQ(srcFindClosingBracket(ctx, "a[b[1]", 1), -1);
    EXPECT_EQ(srcNameStart(ctx, "char *name"), 6);
    EXPECT_EQ(srcNameStart(ctx, "name"), 0);
    EXPECT_EQ(srcNameBefore(ctx, "int  foo(", '('), 5);
    EXPECT_EQ(srcNameBefore(ctx, "foo(", '('), 0);
    EXPECT_EQ(srcNameBefore(ctx, "foo", '('), -1);
    // A star, a tab and an equals sign end a name as a blank does, so the name is f at 7. The
    // simple form below does not stop at the star and returns 0.
    EXPECT_EQ(srcNameBefore(ctx, "int*\tx=f(", '('), 7);
    EXPECT_EQ(srcNameBeforeSimple(ctx, "int*x(", '('), 0);
}

TEST_F(Scanners, SplitMember)
{
    const struct {
        const char* text;
        int32_t bracket;
        int32_t dot;
    } cases[] = {{"v.x", -1, 1}, {"a[i].x", 1, 4}, {"a[b.c].d", 1, 6}, {"a[i]", 1, -1}, {"v", -1, -1}, {"v.a[2]", -1, 1}};
    for (const auto& c : cases) {
        // 99 is no expected value, so an output the function failed to write shows up instead of
        // passing as -1.
        int32_t bracket = 99;
        int32_t dot = 99;
        srcSplitMember(ctx, c.text, &bracket, &dot);
        EXPECT_EQ(bracket, c.bracket) << c.text;
        EXPECT_EQ(dot, c.dot) << c.text;
    }
}

TEST_F(Scanners, CodedTextSearchesSkipTokenPairs)
{
    // "T(" is one token: its second byte is never a parenthesis.
    const char* coded = "aT(+(b+c)+d";
    EXPECT_EQ(srcFindCharSkippingTokens(ctx, coded, 0, 11, '('), 4);
    EXPECT_EQ(srcFindCharSkippingTokens(ctx, coded, 0, 4, '('), -1);
    EXPECT_EQ(srcFindOutsideParensInRange(ctx, coded, 0, 11, '+'), 3);
    // The numbers are a start and a length: 4 and 7 cover indexes 4 to 10, which reaches the + at
    // 9. The result counts from the start of the text, not of the range.
    EXPECT_EQ(srcFindOutsideParensInRange(ctx, coded, 4, 7, '+'), 9);
    // One return value carries both place and match. The first character gives its plain index,
    // the second its index minus 10000, so / at 5 comes back as -9995.
    EXPECT_EQ(srcFindEitherOutsideParens(ctx, "(a*b)/c*d", 0, 9, '*', '/'), 5 - 10000);
    EXPECT_EQ(srcFindEitherOutsideParens(ctx, "(a*b)*c/d", 0, 9, '*', '/'), 5);
    // T) is a pair, so the ) at 3 does not count. The groups opened at 1 and 4 close at 7 and 6.
    EXPECT_EQ(srcFindClosingParen(ctx, "f(T)(a))+b", 0, 10), 7);
    EXPECT_EQ(srcFindClosingParen(ctx, "f(a", 0, 3), -1);
    // Here the target is compared before the level rises, so an opening parenthesis can be found.
    EXPECT_EQ(srcFindTargetOutsideParens(ctx, "(a)(b)", 0, 6, '('), 0);
    EXPECT_EQ(srcFindTargetOutsideParens(ctx, "a(b(c))", 1, 6, ')'), -1);
    EXPECT_EQ(srcFindTargetOutsideParens(ctx, "x(b)y", 0, 5, 'y'), 4);
    EXPECT_EQ(srcIndexInCodedText(ctx, "\"a,b\",c", ','), 5);
    EXPECT_EQ(srcIndexInCodedText(ctx, "T,a,b", ','), 3);
    // Inside a string T starts no pair. Otherwise it would swallow the closing quote and the comma
    // would seem quoted.
    EXPECT_EQ(srcIndexInCodedText(ctx, "\"T\",b", ','), 3);
    // A range reaching past the text stops at its end.
    EXPECT_EQ(srcFindCharSkippingTokens(ctx, "ab", 0, 1000, 'z'), -1);
}

TEST_F(Scanners, TextSearches)
{
    EXPECT_EQ(srcIndexOfText(ctx, "int foo", "foo"), 4);
    EXPECT_TRUE(srcContains(ctx, "abc", ""));
    EXPECT_FALSE(srcContainsNearly(ctx, "setGravty", "setGravity"));  // longer than the text
    // The stretch setGrafity differs from the name in one letter.
    EXPECT_TRUE(srcContainsNearly(ctx, "xsetGrafityy", "setGravity"));
    EXPECT_FALSE(srcContainsNearly(ctx, "abc", "xyz"));
    struct Edit {
        const char* a;
        const char* b;
        int32_t distance;
    };
    // Swapping two neighbours counts as one edit, so say and sya are 1 apart rather than 2.
    const Edit edits[] = {
        {"setGravity", "setGravity", 0}, {"", "abc", 3},        {"abc", "", 3},
        {"abc", "abcd", 1},              {"setGravxity", "setGravity", 1}, {"setGrabity", "setGravity", 1},
        {"say", "sya", 1},               {"printInt", "printIntt", 1},     {"printText", "printIntt", 3},
        {"kitten", "sitting", 3},
    };
    for (const Edit& e : edits) {
        EXPECT_EQ(srcEditDistance(e.a, e.b), e.distance) << e.a << " / " << e.b;
    }
    EXPECT_TRUE(srcContainsOutsideQuotes(ctx, "a = \"x\" + y", "+"));
    EXPECT_FALSE(srcContainsOutsideQuotes(ctx, "a = \"x+\"", "+"));
    EXPECT_TRUE(srcContainsOutsideQuotes(ctx, "a = '\"' + 1", "'"));
    // This form skips text in apostrophes too; the one above finds the apostrophe itself.
    EXPECT_FALSE(srcContainsOutsideAllQuotes(ctx, "c = '+';", "+"));
    EXPECT_TRUE(srcContainsBeforeTab(ctx, "int\tx", "int"));
    EXPECT_FALSE(srcContainsBeforeTab(ctx, "\"int\t\"", "int"));
}

TEST_F(Scanners, KeywordsAreWholeWords)
{
    // Letters and the underscore continue a word, so elif, ifx and int_x do not match. A blank
    // written in the search word has to match as well, as in "int ".
    const struct {
        const char* text;
        const char* word;
        int32_t expected;
    } cases[] = {
        {"if(a)", "if", 0},          {"} if (a)", "if", 2},      {"elif(a)", "if", -1},  {"ifx = 1;", "if", -1},
        {"return(x);", "return", 0}, {"int_x = 1;", "int", -1},  {"print(1);", "int", -1}, {"point p;", "int ", -1},
        {"a; int b;", "int ", 3},    {"x = 1; while(1)", "while", 7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(srcIndexOfWord(ctx, c.text, c.word), c.expected) << c.text << " / " << c.word;
    }
    EXPECT_FALSE(srcContainsWordOutsideQuotes(ctx, "s = \"if\";", "if"));
    // The quoted if is passed over and the search goes on to the second one.
    EXPECT_TRUE(srcContainsWordOutsideQuotes(ctx, "s = \"if\"; if(s)", "if"));
    EXPECT_TRUE(srcContainsWord(ctx, "else{", "else"));
}

TEST_F(Scanners, Extractors)
{
    EXPECT_EQ(result(srcInsideParentheses(ctx, "f(a,(b),\")\")+1")), "a,(b),\")\"");
    EXPECT_EQ(result(srcInsideParentheses(ctx, "f(a")), "<null>");
    EXPECT_EQ(result(srcInsideParentheses(ctx, "abc")), "<null>");
    EXPECT_EQ(result(srcHeaderParameters(ctx, "int f(int a, float b) {")), "int a, float b");
    // A semicolon between the parentheses gives null instead of a parameter list.
    EXPECT_EQ(result(srcHeaderParameters(ctx, "f(a; b)")), "<null>");
    EXPECT_EQ(result(srcHeaderParameters(ctx, "f(\"{\")")), "<null>");
    EXPECT_EQ(result(srcCallArguments(ctx, "print(\"(\", ')', \"\\\")\")")), "\"(\", ')', \"\\\")\"");
    EXPECT_EQ(result(srcCallArguments(ctx, "print(\"a\"")), "<null>");
    EXPECT_EQ(result(srcInsideBrackets(ctx, "a[b[1]+2]")), "b[1]+2");
    // The [0] nested in the first index is not taken for the second pair.
    EXPECT_EQ(result(srcInsideSecondBrackets(ctx, "m[i[0]][j]")), "j");
    EXPECT_EQ(result(srcInsideSecondBrackets(ctx, "m[i]")), "<null>");
    EXPECT_EQ(result(srcInsideApostrophes(ctx, "c = 'x';")), "x");
    EXPECT_EQ(result(srcInsideApostrophes(ctx, "c = 'x;")), "<null>");
    // This one turns a written \n into CR LF and \" into a bare quote, leaves \t as two
    // characters, and accepts a literal that never closes.
    EXPECT_EQ(result(copyQuotedLiteral(ctx, "s = \"a\\nb\\\"c\\td")), "a\r\nb\"c\\td");
    EXPECT_EQ(result(copyQuotedLiteral(ctx, "none")), "<null>");
    // The opposite choices: \t becomes a tab, \" keeps its backslash, and an open literal gives
    // null.
    EXPECT_EQ(result(extractQuotedText(ctx, "print(\"name\\tx\\\"q\");")), "name\tx\\\"q");
    EXPECT_EQ(result(extractQuotedText(ctx, "x = \"")), "<null>");
    EXPECT_EQ(result(extractQuotedText(ctx, "x = \"open")), "<null>");
    // A missing delimiter is an ordinary null result and lists no error.
    EXPECT_TRUE(compileErrorList().messages.empty());

    // Two results that share work1: the second overwrites the first.
    char* first = srcInsideBrackets(ctx, "a[12]");
    char* second = extractQuotedText(ctx, "\"zz\"");
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "zz");

    const float* pair = parseFloatPair(ctx, "1.5,-2");
    EXPECT_FLOAT_EQ(pair[0], 1.5f);
    EXPECT_FLOAT_EQ(pair[1], -2.0f);
    EXPECT_FLOAT_EQ(pair[2], 0.0f);
    const float* triple = parseFloatTriple(ctx, "1,x,3.25");
    EXPECT_FLOAT_EQ(triple[0], 1.0f);
    // A part that is no number reads as 0 and does not stop the parts after it.
    EXPECT_FLOAT_EQ(triple[1], 0.0f);
    EXPECT_FLOAT_EQ(triple[2], 3.25f);
    EXPECT_FLOAT_EQ(parseFloatTriple(ctx, "7")[1], 0.0f);
}

TEST_F(Scanners, ExtractorsRefuseResultsLongerThanTheirBuffer)
{
    const std::string inner(600, 'a');
    const std::string call = "f(" + inner + ")";
    EXPECT_EQ(srcInsideParentheses(ctx, call.c_str()), nullptr);
    // Too long a result also returns null, but lists an error, which tells it from a missing
    // parenthesis. The size is asserted because the next line reads the first message.
    ASSERT_EQ(compileErrorList().messages.size(), 1u);
    EXPECT_NE(compileErrorList().messages[0].find("[text too long...]"), std::string::npos);
    // work1 holds 32768 characters, so the same text fits there.
    EXPECT_EQ(result(srcCallArguments(ctx, call.c_str())), inner);
    const std::string huge = "[" + std::string(40000, 'b') + "]";
    EXPECT_EQ(srcInsideBrackets(ctx, huge.c_str()), nullptr);
    const std::string quoted = "\"" + std::string(600, 'q') + "\"";
    EXPECT_EQ(copyQuotedLiteral(ctx, quoted.c_str()), nullptr);
    char buffer[8];
    // Nine characters and a terminator do not fit into 8 bytes, and the buffer is left empty
    // rather than holding a cut text.
    EXPECT_FALSE(srcCopyRange(ctx, "abcdefghijk", 1, 9, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "");
    EXPECT_TRUE(srcCopyRange(ctx, "abcdefghijk", 1, 3, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "bcd");
    EXPECT_TRUE(srcCopyRange(ctx, "abc", 1, 50, buffer, sizeof buffer));  // not past the text's end
    EXPECT_STREQ(buffer, "bc");
}

TEST_F(Scanners, OperatorSplitters)
{
    // The codes are 0 for !=, 1 for ==, 2 for <=, 3 for >=, 4 for < and 5 for >. A single = is no
    // comparison and gives -1.
    const struct {
        const char* text;
        int32_t expected;
    } comparisons[] = {{"a <= b", 2}, {"a != b", 0}, {"a = b", -1}, {"a == b", 1}, {"a>b", 5}, {"a<b", 4}, {"a>=b", 3}};
    for (const auto& c : comparisons) {
        EXPECT_EQ(srcComparisonCode(ctx, c.text), c.expected) << c.text;
    }
    EXPECT_EQ(take(srcLeftOfComparison(ctx, "s == \"a<b\"")), "s ");
    // Without an operator the result is an empty text the caller still frees, not null.
    EXPECT_EQ(take(srcLeftOfComparison(ctx, "abc")), "");
    EXPECT_EQ(take(srcRightOfComparison(ctx, "a >= b+1; x")), " b+1");
    EXPECT_EQ(take(srcRightOfComparison(ctx, "a < b")), " b");

    // The codes seen here are 6 for ++, 7 for --, 9 for -=, 12 for = and 13 for ~. A statement
    // without its semicolon gives -1. Operators inside an index or after the = are not taken, so
    // x=a--b; is a plain assignment.
    const struct {
        const char* text;
        int32_t expected;
    } assignments[] = {{"i++;", 6},       {"x = y;", 12}, {"x = y", -1},         {"a[i-1] -= 2;", 9},
                       {"v ~ w;", 13},    {"f();", -1},   {"x=a--b;", 12},       {"x=a++b;", 12},
                       {"x-=-b;", 9},     {"i--;", 7},    {"a[i-1]--;", 7},      {"a[(i--1)]=2;", 12}};
    for (const auto& c : assignments) {
        EXPECT_EQ(srcAssignmentOperator(ctx, c.text), c.expected) << c.text;
    }
    EXPECT_EQ(srcAssignmentOperator(ctx, "s = \"++\";"), 12);
    EXPECT_EQ(srcAssignmentOperatorOutsideStrings(ctx, "s = \"++\";"), 12);
    EXPECT_EQ(srcAssignmentOperatorOutsideStrings(ctx, "print(\"a\\\"=\");"), -1);
    // Leading blanks go, the blank before the operator stays.
    EXPECT_EQ(take(srcLeftOfAssignment(ctx, "  \tx[i] += 3;")), "x[i] ");
    EXPECT_EQ(take(srcLeftOfAssignment(ctx, "i++;")), "i");
    EXPECT_EQ(take(srcLeftOfAssignment(ctx, "a[(i--1)%9]=2;")), "a[(i--1)%9]");
    EXPECT_EQ(take(srcLeftOfAssignment(ctx, "f();")), "");
    EXPECT_EQ(take(srcRightOfAssignment(ctx, "x = y+1; z")), " y+1");
    EXPECT_EQ(take(srcRightOfAssignment(ctx, "x == 2;")), " 2");
    const std::string longValue = "x = " + std::string(400, 'v') + ";";
    // Unlike the extractors, this one cuts a long value to 255 characters and still returns it.
    EXPECT_EQ(take(srcRightOfAssignment(ctx, longValue.c_str())).size(), 255u);
}

TEST_F(Scanners, Rewriters)
{
    // One table can run different rewriters because they share a signature. srcNormalise drops
    // real line ends and turns a written \n into CR LF; compactDeclarationText keeps blanks up to
    // the = and drops those after it outside strings.
    const struct {
        void (*rewrite)(TextScratch*, char*);
        const char* text;
        const char* expected;
    } cases[] = {
        {srcNormalise, "a\tb\r\nc\\nd\\te\\\"f\\x", "a bc\r\nd\te\\\"f\\x"},
        {srcStripBlanks, "x = \"a b\" ;\t", "x=\"a b\";"},
        {srcStripBlanks, "c = ' ' ; s = \"\t\"", "c=' ';s=\"\t\""},
        {srcStripBlanks, "s = \"a\\\" b\"", "s=\"a\\\" b\""},
        {srcStripWhitespace, "a b\t\"x y\r\n\"\n", "ab\"x y\r\n\""},
        {compactDeclarationText, "int a [3] = { 1, 2 }\r\n; s=\" x\"", "int a [3] ={1,2};s=\" x\""},
        {compactInitialiserText, "\t \tx\ty \r\n", " x y "},
    };
    for (const auto& c : cases) {
        // The rewriters edit in place, so the literal is copied first. A new case must fit here
        // with its terminator, since strcpy does not check.
        char text[128];
        std::strcpy(text, c.text);
        c.rewrite(ctx, text);
        EXPECT_STREQ(text, c.expected) << c.text;
    }
    // Each wrap adds two characters: 3, 5, then 7, which with the terminator fills the 8 bytes.
    // The third would need 10, so it is refused and the text stays.
    char wrapped[8] = "a+b";
    EXPECT_TRUE(srcWrapInParentheses(ctx, wrapped, sizeof wrapped));
    EXPECT_STREQ(wrapped, "(a+b)");
    EXPECT_TRUE(srcWrapInParentheses(ctx, wrapped, sizeof wrapped));
    EXPECT_STREQ(wrapped, "((a+b))");
    EXPECT_FALSE(srcWrapInParentheses(ctx, wrapped, sizeof wrapped));
    EXPECT_STREQ(wrapped, "((a+b))");
}

TEST_F(Scanners, ScratchTexts)
{
    char* a = newScratchText(ctx);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(ctx->scratchTextCount, 1);
    const std::string longA(200, 'a');
    const std::string longB(200, 'b');
    char* joined = newScratchConcat(ctx, longA.c_str(), longB.c_str());
    // The 400 characters are cut to 255: 200 of a, then 55 of b.
    EXPECT_EQ(std::strlen(joined), 255u);
    EXPECT_EQ(joined[199], 'a');
    EXPECT_EQ(joined[200], 'b');
    freeScratchTexts(ctx);
    EXPECT_EQ(ctx->scratchTextCount, 0);

    // The full limit is available again only because freeScratchTexts reset the count. One text
    // more gives null and a listed error.
    for (int32_t i = 0; i < SCRATCH_TEXT_LIMIT; ++i) {
        ASSERT_NE(newScratchText(ctx), nullptr);
    }
    EXPECT_EQ(newScratchText(ctx), nullptr);
    EXPECT_EQ(compileErrorList().messages.size(), 1u);
    freeScratchTexts(ctx);
}
