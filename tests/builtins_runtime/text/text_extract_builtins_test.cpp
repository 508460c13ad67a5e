/*
 * Calls the text-extraction and dictionary built-ins and compares the answers, and the text they
 * write, with fixed expectations. The first group goes straight to a row through callRuntimeInt,
 * with hand-built arguments that carry the size of each buffer. The later groups compile and run a
 * small script through runOpen, then read the results back from its globals, which also covers
 * rows that take a variable by its name. Dictionaries outlive the program that filled them, so
 * each test keeps to dictionary numbers of its own.
 */
#include "../runtime_test_support.h"
#include "apps/player_setup.h"

#include <string>

namespace {

// playerStaticSetup runs once, before the first test of the suite, so a failed setup is reported
// there and not as wrong answers from single rows.
class ExtractBuiltins : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(playerStaticSetup()); }
};

}  // namespace

TEST_F(ExtractBuiltins, TextRowsWriteTheContentAndAnswerAsTheTableSays) {
    // Brackets are matched by depth: in "a[b[c]d]e" the inner pair is passed over and the content
    // is "b[c]d". strbrackets answers 0 when it finds no closed pair, while the other rows answer
    // 1 even then. strparenthesesbool keeps the outer signs and runs from the first opening one to
    // the last closing one, so "f(x)+(y z) w" gives "(x)+(y z)".
    const struct {
        const char* declaration;
        std::string src;
        int32_t expected;
        std::string content;
    } cases[] = {
        {"int strbrackets(char *_src,char *_dest)", "a[b[c]d]e", 1, "b[c]d"},
        {"int strbrackets(char *_src,char *_dest)", "a[b", 0, ""},
        {"int strbrackets(char *_src,char *_dest)", "none", 0, ""},
        {"int strparentheses(char *_src,char *_dest)", "f(a(b)c)", 1, "a(b)c"},
        {"int strparentheses(char *_src,char *_dest)", "no parens", 1, ""},
        {"int strparentheses(char *_src,char *_dest)", "f(x", 1, ""},
        {"int strparenthesesbool(char *_src,char *_dest)", "if (a == b) then", 1, "(a == b)"},
        {"int strparenthesesbool(char *_src,char *_dest)", "f(x)+(y z) w", 1, "(x)+(y z)"},
        {"int strparenthesesbool(char *_src,char *_dest)", "f(x", 1, ""},
        {"int strparenthesesbool(char *_src,char *_dest)", "plain", 1, ""},
        {"int strparenthesesbool(char *_src,char *_dest)", "(a)b", 1, "(a)b"},
        {"int strguillemets(char *_src,char *_dest)", "say \"hi\" now", 1, "hi"},
        {"int strguillemets(char *_src,char *_dest)", "one \" only", 1, ""},
    };
    for (const auto& c : cases) {
        // A copy, because the argument takes a writable pointer and the table is const. The size
        // passed below counts the terminator too.
        std::string src = c.src;
        // Starts as "old" so that a destination the row left alone can be told from one it wrote.
        TextBuffer dest("old", 16);
        BuiltinArgs a;
        a.text(0, src.data(), int32_t(src.size() + 1)).text(1, dest.data(), dest.size());
        EXPECT_EQ(callRuntimeInt(c.declaration, a), c.expected) << c.declaration << " " << c.src;
        EXPECT_EQ(dest.text(), c.content) << c.declaration << " " << c.src;
    }
}

TEST_F(ExtractBuiltins, OffsetsAndMarkers) {
    // In "x[ab]y" the brackets stand at 1 and 4, and the answer is the index after the closing
    // one, so offsets 0 and 1 give 5. Offset 2 is past the opening bracket and 6 is the
    // terminator: both answer 0 but still replace the old text. Offsets 7 and -1 lie outside the
    // text and leave "old" in place.
    const struct {
        int32_t ofs;
        int32_t expected;
        std::string content;
    } offsets[] = {{0, 5, "ab"}, {2, 0, ""}, {1, 5, "ab"}, {6, 0, ""}, {7, 0, "old"}, {-1, 0, "old"}};
    for (const auto& o : offsets) {
        char src[] = "x[ab]y";
        TextBuffer dest("old", 16);
        BuiltinArgs a;
        a.text(0, src, 7).i(1, o.ofs).text(2, dest.data(), dest.size());
        EXPECT_EQ(callRuntimeInt("int strbracketsoffset(char *_src,int ofs,char *_dest)", a), o.expected) << o.ofs;
        EXPECT_EQ(dest.text(), o.content) << o.ofs;
    }
    // "<" and ">" cut "v" out of "key=<v>;". The answer is 1 even for "<" with "]", an end marker
    // the text does not hold, so only the destination tells the cases apart.
    const struct {
        std::string start, end;
        std::string content;
    } markers[] = {{"<", ">", "v"}, {"<", "]", ""}, {"", "=", "key"}, {"=", "", ""}};
    for (const auto& m : markers) {
        char src[] = "key=<v>;";
        std::string start = m.start, end = m.end;
        TextBuffer dest("old", 16);
        BuiltinArgs a;
        a.text(0, src, 9).text(1, dest.data(), dest.size()).text(2, start.data(), int32_t(start.size() + 1))
            .text(3, end.data(), int32_t(end.size() + 1));
        EXPECT_EQ(callRuntimeInt("int strmatchingntervals(char *_src,char *_dest,char * _start,char * _end)", a), 1);
        EXPECT_EQ(dest.text(), m.content) << m.start << m.end;
    }
}

TEST_F(ExtractBuiltins, ContentIsCutToTheDestination) {
    char src[] = "[0123456789]";
    // Four bytes hold three characters and the terminator, hence "012". A cut text still counts as
    // found, so the answer stays 1.
    TextBuffer dest("", 4);
    BuiltinArgs a;
    a.text(0, src, sizeof(src)).text(1, dest.data(), dest.size());
    EXPECT_EQ(callRuntimeInt("int strbrackets(char *_src,char *_dest)", a), 1);
    EXPECT_EQ(dest.text(), "012");
    // A writable array stands in for the literal, so a wrong write would show in the last check
    // instead of crashing the test. Argument 0 still points at src.
    char literal[] = "lit";
    a.text(1, literal, 4);
    // With the destination marked read-only the rows must refuse to write, and they do so with
    // different answers: 0 from strbrackets, -1 from strguillemets.
    a.v[1].textBorrow = TEXT_READ_ONLY;
    EXPECT_EQ(callRuntimeInt("int strbrackets(char *_src,char *_dest)", a), 0);
    EXPECT_EQ(callRuntimeInt("int strguillemets(char *_src,char *_dest)", a), -1);
    EXPECT_STREQ(literal, "lit");
}

using ExtractNameBuiltins = RuntimeScript;

TEST_F(ExtractNameBuiltins, NameRowsAndWordBoundaries) {
    // The rows get the names of variables, not their contents. q is written twice, first by
    // bracketsoffset and then by parentheses, so its final "y" comes from the second call, and the
    // failed guillemets call on an unknown name must not change it.
    runOpen("char src[32];\nchar dst[32];\nchar q[32];\nint b;\nint bo;\nint p;\nint g;\nint absent;\n"
            "int l3;\nint l5;\nint l0;\nint r2;\nint r6;\nint r9;\nint lneg;\nint lpast;\nint rabsent;\n",
            "",
            "strcpy(src, \"k[a]x(y)z\");\n"
            "b = brackets(\"src\", \"dst\");\n"
            "bo = bracketsoffset(\"src\", 1, \"q\");\n"
            "p = parentheses(\"src\", \"q\");\n"
            "absent = guillemets(\"nosuch\", \"q\");\n"
            "strcpy(src, \"ab  cd\");\n"
            "l3 = leftspacechar(\"src\", 3);\n"
            "l5 = leftspacechar(\"src\", 5);\n"
            "r2 = rightspacechar(\"src\", 2);\n"
            "r6 = rightspacechar(\"src\", 6);\n"
            "r9 = rightspacechar(\"src\", 9);\n"
            "lneg = leftspacechar(\"src\", -1);\n"
            "lpast = leftspacechar(\"src\", 7);\n"
            "rabsent = rightspacechar(\"b\", 0);\n"
            "strcpy(src, \" x\");\n"
            "l0 = leftspacechar(\"src\", 0);\n");
    EXPECT_EQ(globalInt("b"), 1);
    EXPECT_EQ(globalText("dst"), "a");
    // The search starts at the opening bracket, index 1 of "k[a]x(y)z"; the closing one is at 3,
    // so the answer is 4.
    EXPECT_EQ(globalInt("bo"), 4);
    EXPECT_EQ(globalInt("p"), 1);
    EXPECT_EQ(globalText("q"), "y");
    EXPECT_EQ(globalInt("absent"), 0);
    // "ab  cd" has its spaces at 2 and 3. From the space at 3 the search goes left over the gap to
    // the start of "ab", 0; from 5 it stops at the start of "cd", 4.
    EXPECT_EQ(globalInt("l3"), 0);
    EXPECT_EQ(globalInt("l5"), 4);
    EXPECT_EQ(globalInt("l0"), 1);
    EXPECT_EQ(globalInt("r2"), 6);
    EXPECT_EQ(globalInt("r6"), 6);
    // A start past the end comes back unchanged on the right side, whereas the left side answers 0
    // for 7 and for -1.
    EXPECT_EQ(globalInt("r9"), 9);
    EXPECT_EQ(globalInt("lneg"), 0);
    EXPECT_EQ(globalInt("lpast"), 0);
    EXPECT_EQ(globalInt("rabsent"), 0);  // b is an int
}

// ---- Dictionaries ----

using Dictionaries = RuntimeScript;

TEST_F(Dictionaries, WordsTagsAndPrefixes) {
    // words holds four elements of 8 bytes, filling its 32 bytes exactly. Dictionaries 62 and 63
    // are never initialised, and 5 only by a call that fails, so lookups there must miss.
    runOpen("char words[32];\nint car;\nint ca;\nint cart;\nint tcart;\nint tca;\nint ofs;\nint never;\n"
            "int empty;\nint later;\nint elem;\nint bad64;\nint badNeg;\nint badOfs;\nint badInit;\nint badElem;\n"
            "int absent;\nint unset;\n",
            "",
            "initDico(3);\n"
            "setMotDico(3, \"car\", 5);\n"
            "car = getMotDico(3, \"car\");\n"
            "ca = getMotDico(3, \"ca\");\n"
            "cart = getMotDico(3, \"cart\");\n"
            "tcart = getTruncMotDicoOfs(3, \"cart\", 0);\n"
            "tca = getTruncMotDicoOfs(3, \"ca\", 0);\n"
            "ofs = getMotDicoOfs(3, \"xxcar\", 2);\n"
            "badOfs = getMotDicoOfs(3, \"car\", 4);\n"
            "never = getMotDico(63, \"car\");\n"
            "setString(words, \"one\", 8, 0);\n"
            "setString(words, \"two\", 8, 1);\n"
            "setString(words, \"\", 8, 2);\n"
            "setString(words, \"one\", 8, 3);\n"
            "initArrayDico(4, words, 4, 8);\n"
            "empty = getMotDico(4, \"\");\n"
            "later = getMotDico(4, \"one\");\n"
            "elem = getStringDico(4, words, 8, 1);\n"
            "badElem = getStringDico(4, words, 8, 4);\n"
            "bad64 = initDico(64);\n"
            "badNeg = getMotDico(-1, \"car\");\n"
            "badInit = initArrayDico(5, words, 5, 8);\n"
            "absent = getMotDico(5, \"one\");\n"
            "unset = setMotDico(62, \"car\", 1);\n");
    EXPECT_EQ(globalInt("car"), 5);
    EXPECT_EQ(globalInt("ca"), -1);
    EXPECT_EQ(globalInt("cart"), -1);
    // The truncated lookup accepts a stored word that begins the text: "car" begins "cart", so 5.
    // "ca" is shorter than the stored word and misses.
    EXPECT_EQ(globalInt("tcart"), 5);
    EXPECT_EQ(globalInt("tca"), -1);
    EXPECT_EQ(globalInt("ofs"), 5);
    // Offset 4 is beyond the terminator of "car", which is at 3.
    EXPECT_EQ(globalInt("badOfs"), -1);
    EXPECT_EQ(globalInt("never"), -1);
    EXPECT_EQ(globalInt("empty"), 2);
    EXPECT_EQ(globalInt("later"), 3);  // a later equal word wins
    // Words loaded from an array have their element index as value, so "two" answers 1. Element 4
    // would start at byte 32, past the array.
    EXPECT_EQ(globalInt("elem"), 1);
    EXPECT_EQ(globalInt("badElem"), -1);
    EXPECT_EQ(globalInt("bad64"), 0);  // the writers always answer 0
    EXPECT_EQ(globalInt("badNeg"), -1);
    EXPECT_EQ(globalInt("badInit"), 0);  // 5 elements of 8 pass the 32 bytes: nothing is made
    EXPECT_EQ(globalInt("absent"), -1);
    EXPECT_EQ(globalInt("unset"), 0);  // nothing when the dictionary does not exist
}

TEST_F(Dictionaries, OutliveAProgramAndReinitialiseEmpty) {
    runOpen("int kept;\n", "", "initDico(7);\nsetMotDico(7, \"word\", 9);\n");
    dropMainProgram();
    // kept must be read before initDico, because initialising an existing dictionary again empties
    // it; gone then misses the same word.
    runOpen("int kept;\nint gone;\n", "", "kept = getMotDico(7, \"word\");\ninitDico(7);\ngone = getMotDico(7, \"word\");\n");
    EXPECT_EQ(globalInt("kept"), 9);
    EXPECT_EQ(globalInt("gone"), -1);
}
