/*
 * Checks scanning and text conversion at three levels. The scan() helper hands scanFormatted typed
 * destinations and renders what they received as one text, so a table row can state the whole
 * outcome. Compiled scripts run strscan on named globals, which are read back afterwards. The
 * remaining tests look builtins up by their declaration text and pass arguments by slot in
 * BuiltinArgs, which takes a size with every text; those tests rely on the suite setup having
 * succeeded.
 */
#include "../runtime_test_support.h"
#include "apps/player_setup.h"

#include "builtins/runtime/text/format_scanner.h"
#include "script/compile/const_expr.h"

#include <cmath>
#include <string>

namespace {

class ScanFormatBuiltins : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(playerStaticSetup()); }
};

// What a scan stored, as text: ints and floats printed, texts as they are, '-' for untouched.
struct ScanResult {
    // Return value of scanFormatted: the number of destinations filled, so suppressed fields and
    // literals do not count.
    int32_t stored;
    // One entry per destination, in order, joined by '|'.
    std::string values;
};

// Each letter of kinds makes one destination: 'i' int, 'f' float, 't' text. The local arrays hold
// twelve and nothing checks the length, so kinds must not be longer. textCapacity must leave room
// for the '-' marker.
ScanResult scan(const char* source, const char* format, const std::string& kinds, int32_t textCapacity = 8) {
    ScanDestination d[12];
    int32_t ints[12];
    float floats[12];
    std::string texts[12];
    const int32_t n = int32_t(kinds.size());
    for (int32_t i = 0; i < n; ++i) {
        // -99 marks a number as untouched and is printed as '-', so a case that really scans -99
        // could not be told from one that stored nothing.
        ints[i] = -99;
        floats[i] = -99.0f;
        texts[i] = std::string(size_t(textCapacity), '\0');
        texts[i][0] = '-';
        if (kinds[size_t(i)] == 'i') d[i] = ScanDestination{ScanKind::Int, &ints[i], nullptr, nullptr, 0};
        if (kinds[size_t(i)] == 'f') d[i] = ScanDestination{ScanKind::Float, nullptr, &floats[i], nullptr, 0};
        if (kinds[size_t(i)] == 't') d[i] = ScanDestination{ScanKind::Text, nullptr, nullptr, texts[i].data(), textCapacity};
    }
    ScanResult r{scanFormatted(source, format, d, n), ""};
    for (int32_t i = 0; i < n; ++i) {
        if (i) r.values += "|";
        if (kinds[size_t(i)] == 'i') r.values += ints[i] == -99 ? "-" : std::to_string(ints[i]);
        if (kinds[size_t(i)] == 'f') {
            char f[32];
            // %g drops trailing zeros, which is why the table says 1000 for 1e3 and 0.25 for
            // 2.5E-1.
            std::snprintf(f, sizeof(f), "%g", double(floats[i]));
            r.values += floats[i] == -99.0f ? "-" : f;
        }
        // The string is always textCapacity bytes long; going through c_str() ends it at the first
        // zero byte, so the padding stays out of the result.
        if (kinds[size_t(i)] == 't') r.values += texts[i].c_str();
    }
    return r;
}

}  // namespace

// Some rows worked out: %2d takes "12" of "12345" and leaves "345" to the next %d. In "%[]x]" the
// first ']' belongs to the set, so "]x" matches whole. 4294967295 has all 32 bits set and reads
// back as -1 from an int. 99999999999 less 23 times 2^32 is 1215752191.
TEST(FormatScanner, FollowsTheCScanningRulesWithinItsDestinations) {
    const struct {
        const char* source;
        const char* format;
        std::string kinds;
        int32_t stored;
        std::string values;
    } cases[] = {
        {"3 4.5 abc", "%d %f %s", "ift", 3, "3|4.5|abc"},
        {"  -7x", "%d%s", "it", 2, "-7|x"},
        {"0x1f 017 ff 17 4294967295", "%i %i %x %o %u", "iiiii", 5, "31|15|255|15|-1"},
        {"1e3 2.5E-1 7", "%e %g %f", "fff", 3, "1000|0.25|7"},
        {"12345", "%2d%d", "ii", 2, "12|345"},
        {"abcdefgh", "%3s%s", "tt", 2, "abc|defgh"},
        {"abcdefghijkl", "%s", "t", 1, "abcdefg"},           // cut to the capacity
        {"a,b;c", "%[^,],%[a-z];%c", "ttt", 3, "a|b|c"},
        {"]x", "%[]x]", "t", 1, "]x"},
        {"5 6", "%*d %d", "ii", 1, "6|-"},                     // a suppressed field takes no destination
        {"50% 6", "%d%% %d", "ii", 2, "50|6"},
        {"x=4", "y=%d", "i", 0, "-"},                          // a literal that does not match ends
        {"4 5", "%d%n %d", "ii", 1, "4|-"},                    // %n ends the scan
        {"4 5", "%d %p", "ii", 1, "4|-"},                      // so does any other conversion
        {"4 5", "%ld %lld", "ii", 2, "4|5"},                   // length modifiers are ignored
        {"4 abc", "%d %d", "it", 1, "4|-"},                    // a kind that does not match ends
        {"4", "%d %d", "i", 1, "4"},                           // no destination left
        {"", "%d", "i", 0, "-"},
        {"abc", "%c%2c", "tt", 2, "a|bc"},
        {"ab", "%3c", "t", 0, "-"},                            // %c needs all its bytes
        {"99999999999", "%d", "i", 1, "1215752191"},           // the low 32 bits, never a wider store
    };
    for (const auto& c : cases) {
        const ScanResult r = scan(c.source, c.format, c.kinds);
        EXPECT_EQ(r.stored, c.stored) << c.source << " / " << c.format;
        EXPECT_EQ(r.values, c.values) << c.source << " / " << c.format;
    }
}

using StrScan = RuntimeScript;

// Names are matched to conversions in order, and a name that does not resolve uses up no
// conversion: "nosuch" is skipped and j gets the 8. "%%" matches its character without taking a
// name, so k gets 50 and a gets 6. The size of the variable bounds a text: small has 4 bytes and
// keeps "lon" plus the terminator.
TEST_F(StrScan, NamesClaimConversionsAndBadNamesArePassedOver) {
    runOpen("int i;\nfloat f;\nchar t[8];\nint j;\nint k;\nchar small[4];\nint a;\nint b;\n", "",
            "strscan(\"3 4.5 abc\", \"%d %f %s\", \"i\", \"f\", \"t\");\n"
            "strscan(\"8\", \"%d\", \"nosuch\", \"j\");\n"
            "strscan(\"50% 6\", \"%d%% %d\", \"k\", \"nosuch\", \"a\");\n"
            "strscan(\"longword\", \"%s\", \"small\");\n"
            // Every one of the 14 name arguments is read: only the last one resolves.
            "strscan(\"77\", \"%d\", \"n1\", \"n2\", \"n3\", \"n4\", \"n5\", \"n6\", \"n7\", \"n8\", \"n9\", \"n10\", "
            "\"n11\", \"n12\", \"n13\", \"b\");\n");
    EXPECT_EQ(globalInt("i"), 3);
    EXPECT_FLOAT_EQ(globalFloat("f"), 4.5f);
    EXPECT_EQ(globalText("t"), "abc");
    EXPECT_EQ(globalInt("j"), 8);
    EXPECT_EQ(globalInt("k"), 50);
    EXPECT_EQ(globalInt("a"), 6);
    EXPECT_EQ(globalText("small"), "lon");
    EXPECT_EQ(globalInt("b"), 77);
}

// With thirteen names that all resolve, the call stores nothing rather than filling the first
// ones: v0 stays 0 although the source offers it a 1.
TEST_F(StrScan, ThirteenDestinationsScanNothing) {
    std::string globals;
    std::string names;
    std::string format;
    for (int i = 0; i < 13; ++i) {
        globals += "int v" + std::to_string(i) + ";\n";
        names += ", \"v" + std::to_string(i) + "\"";
        format += "%d ";
    }
    // names already starts with a comma, so it follows the closing quote of the format directly.
    runOpen(globals, "", "strscan(\"1 2 3 4 5 6 7 8 9 10 11 12 13\", \"" + format + "\"" + names.substr(0, names.size()) +
                             ");\nstrscan(\"5\", \"\", \"v1\");\n");
    EXPECT_EQ(globalInt("v0"), 0);
    EXPECT_EQ(globalInt("v12"), 0);
}

// Both int readers stop at the first character that cannot continue a decimal integer: "+12.75e1"
// gives 12 and "0x10" gives 0. The float readers take the fraction, the exponent and hexadecimal,
// giving 127.5 and 16. Text without a number reads as 0.
TEST_F(ScanFormatBuiltins, ReadingOneNumber) {
    const struct {
        const char* text;
        int32_t i;
        float f;
    } cases[] = {{"  -7x", -7, -7.0f}, {"x", 0, 0.0f}, {"+12.75e1", 12, 127.5f}, {"", 0, 0.0f}, {"0x10", 0, 16.0f}};
    for (const auto& c : cases) {
        std::string t = c.text;
        BuiltinArgs a;
        a.text(0, t.data(), int32_t(t.size() + 1));
        EXPECT_EQ(callRuntimeInt("int scanInt(char *_src)", a), c.i) << c.text;
        EXPECT_EQ(callRuntimeInt("int strretrieveint(char *_var)", a), c.i) << c.text;
        EXPECT_FLOAT_EQ(callRuntimeFloat("float scanFloat(char *_src)", a), c.f) << c.text;
        EXPECT_FLOAT_EQ(callRuntimeFloat("float strretrievefloat(char *_var)", a), c.f) << c.text;
    }
    // With no text in slot 0 the result is 0, the same as for a text without a number.
    BuiltinArgs none;
    EXPECT_EQ(callRuntimeInt("int scanInt(char *_src)", none), 0);
    EXPECT_EQ(callRuntimeFloat("float scanFloat(char *_src)", none), 0.0f);
}

// The setStr rows replace the old text, while sprintfd and sprintff append to it. The Eng forms
// add parentheses. setStrFloat prints five decimals, sprintff three.
TEST_F(ScanFormatBuiltins, PrintingIntoAndAppendingToTexts) {
    const struct {
        const char* declaration;
        std::string initial;
        bool isFloat;
        float value;
        std::string expected;
    } cases[] = {
        {"int setStrInt(char * _s,int val)", "old", false, -12, "-12"},
        {"int setStrEngInt(char * _s,int val)", "old", false, -12, "(-12)"},
        {"int setStrFloat(char * _s,float val)", "old", true, 1.5f, "1.50000"},
        {"int setStrEngFloat(char * _s,float val)", "old", true, 1.5f, "(1.50000)"},
        {"int sprintfd(char *dest,int n)", "n=", false, 42, "n=42"},
        {"int sprintff(char *dest,float f)", "x=", true, 2.0f, "x=2.000"},
        {"int setStrFloat(char * _s,float val)", "", true, 1e30f, "1000000015047466"},  // cut to 16 bytes
    };
    for (const auto& c : cases) {
        // 17 bytes hold 16 characters and the terminator; 1e30f has 31 digits before its point, of
        // which the first 16 remain.
        TextBuffer t(c.initial, 17);
        BuiltinArgs a;
        a.text(0, t.data(), t.size());
        // The table keeps every value as a float; the int rows are cast back, which is exact for
        // numbers this small.
        if (c.isFloat) a.f(1, c.value);
        else a.i(1, int32_t(c.value));
        EXPECT_EQ(callRuntimeInt(c.declaration, a), 0) << c.declaration;
        EXPECT_EQ(t.text(), c.expected) << c.declaration;
    }
    TextBuffer dest("a", 8);
    // The appended text is data, not a format: its percent signs arrive unchanged. "a" and these
    // six characters fill the 8 bytes exactly, terminator included.
    std::string pct = "%d%s%%";
    BuiltinArgs s;
    s.text(0, dest.data(), dest.size()).text(1, pct.data(), int32_t(pct.size() + 1));
    EXPECT_EQ(callRuntimeInt("int sprintfs(char *dest,char *s)", s), 0);
    EXPECT_EQ(dest.text(), "a%d%s%%");
    EXPECT_EQ(callRuntimeInt("int strset(char *dest,char *src)", s), 0);
    EXPECT_EQ(dest.text(), "%d%s%%");  // copied unchanged
    BuiltinArgs nullDest;
    nullDest.text(1, pct.data(), int32_t(pct.size() + 1));
    EXPECT_EQ(callRuntimeInt("int strset(char *dest,char *src)", nullDest), 0);
    EXPECT_EQ(callRuntimeInt("int sprintfs(char *dest,char *s)", nullDest), 0);
}

// The return value is the position just after the written piece, ready to be the next pos: "42" at
// 0 gives 2, "(7)" at 2 gives 5.
TEST_F(ScanFormatBuiltins, AddStrIntBuildsALinePieceByPiece) {
    TextBuffer line("", 8);
    const char* addInt = "int addStrInt(char * _s,int pos,int val)";
    const char* addEng = "int addStrEngInt(char * _s,int pos,int val)";
    BuiltinArgs a;
    a.text(0, line.data(), line.size()).i(1, 0).i(2, 42);
    EXPECT_EQ(callRuntimeInt(addInt, a), 2);
    a.i(1, 2).i(2, 7);
    EXPECT_EQ(callRuntimeInt(addEng, a), 5);
    EXPECT_EQ(line.text(), "42(7)");
    a.i(1, 5).i(2, 12345);
    EXPECT_EQ(callRuntimeInt(addInt, a), 7);  // cut: two of the five digits fit
    EXPECT_EQ(line.text(), "42(7)12");
    // 8 is the buffer size itself, so it is already outside; a refused position leaves the text as
    // it was.
    for (int32_t pos : {8, -1, 9}) {
        a.i(1, pos);
        EXPECT_EQ(callRuntimeInt(addInt, a), -1) << pos;
    }
    EXPECT_EQ(line.text(), "42(7)12");
}

// The blanks are removed from the caller's variable, so each row checks the text as well as the
// result. Division truncates and groups from the left: 7/2 is 3 and 8/4/2 is 1. Dividing by zero
// yields 999999. Comparisons keep fractions, so 3==3.9 is false. The Basic form writes its
// operators as single '=', '|' and '&'.
TEST_F(ScanFormatBuiltins, EvaluatorsStripTheVariableAndEvaluate) {
    const struct {
        const char* declaration;
        std::string text;
        int32_t expected;
        std::string stripped;
    } cases[] = {
        {"int evalIntString(char *_exp)", "7 / 2", 3, "7/2"},
        {"int evalIntString(char *_exp)", "1/0", 999999, "1/0"},
        {"int evalIntString(char *_exp)", " 2 + 3 * 4", 14, "2+3*4"},
        {"int evalIntString(char *_exp)", "8/4/2", 1, "8/4/2"},
        {"int evalBoolString(char *_exp)", "2 > 1 && 3 == 3.9", 0, "2>1&&3==3.9"},
        {"int evalBoolString(char *_exp)", "2 > 1 && 3 == 3", 1, "2>1&&3==3"},
        {"int evalBoolString(char *_exp)", "a > 1", 0, "a>1"},
        {"int evalBoolString(char *_exp)", "0", 1, "0"},
        {"int evalBoolString(char *_exp)", "", 0, ""},
        {"int evalBoolStringBasic(char *_exp)", "1=1 | 0>1", 1, "1=1|0>1"},
        {"int evalBoolStringBasic(char *_exp)", "1=2 & 1<2", 0, "1=2&1<2"},
    };
    for (const auto& c : cases) {
        TextBuffer t(c.text, 32);
        BuiltinArgs a;
        a.text(0, t.data(), t.size());
        EXPECT_EQ(callRuntimeInt(c.declaration, a), c.expected) << c.declaration << " " << c.text;
        EXPECT_EQ(t.text(), c.stripped) << c.declaration << " " << c.text;
    }
    // A text marked read-only is evaluated but not stripped. The array itself is writable, so a
    // stray write would show up in the comparison below.
    char literal[] = "1 + 1";
    BuiltinArgs lit;
    lit.text(0, literal, 6);
    lit.v[0].textBorrow = TEXT_READ_ONLY;
    EXPECT_EQ(callRuntimeInt("int evalIntString(char *_exp)", lit), 2);
    EXPECT_STREQ(literal, "1 + 1");
    BuiltinArgs none;
    EXPECT_EQ(callRuntimeInt("int evalIntString(char *_exp)", none), -1);
}

// atn(1) is 45 here, not 0.785. The final check runs after these calls, so a degree mode left
// switched on would turn its sin(90), about 0.894 in radians, into 1.
TEST_F(ScanFormatBuiltins, EvalFloatStringWorksInDegreesForItsCallOnly) {
    const struct {
        const char* text;
        float expected;
    } cases[] = {{"sin(90)", 1.0f}, {"cos(0)", 1.0f}, {"atn(1)", 45.0f}, {"abs(-2.5) * 2", 5.0f}, {"1/4", 0.25f}};
    for (const auto& c : cases) {
        TextBuffer t(c.text, 32);
        BuiltinArgs a;
        a.text(0, t.data(), t.size());
        EXPECT_NEAR(callRuntimeFloat("float evalFloatString(char *_exp)", a), c.expected, 1e-3f) << c.text;
    }
    // Evaluations without the call's own context keep radians.
    EXPECT_NEAR(evalConstFloatExpr(nullptr, "sin(90)", 0, 7), std::sin(90.0f), 1e-3f);
}
