// Bad calls through compiled scripts: each refused or cut call keeps to the storage it was given
// and answers its documented result (the sanitizer builds catch any byte outside).

#include "runtime_test_support.h"

#include <string>

using RuntimeBadCalls = RuntimeScript;

TEST_F(RuntimeBadCalls, StayInsideStorageAndAnswerTheirResult) {
    const struct {
        const char* call;
        int32_t result;
        const char* buf;   // buf afterwards (it starts as "buf")
        const char* arr0;  // element 0 of arr (8-byte elements, 32 bytes; it starts as "e0")
    } cases[] = {
        // Element n past the array, negative, or with a size that does not fit.
        {"getString(arr, buf, 8, 4)", -1, "buf", "e0"},
        {"getString(arr, buf, 8, -1)", -1, "buf", "e0"},
        {"setString(arr, \"x\", 8, 4)", -1, "buf", "e0"},
        {"setString(arr, \"x\", 33, 0)", -1, "buf", "e0"},
        {"get2Strings(arr, buf, buf, 8, 3)", -1, "buf", "e0"},
        {"lastString(arr, buf, 8, 0, 5)", -1, "buf", "e0"},
        {"getStringDico(0, arr, 8, 4)", -1, "buf", "e0"},
        {"strarraycompare(\"e0\", 0, arr, 5, 8)", -1, "buf", "e0"},
        // Offsets negative and past the text.
        {"strCopyOffset(buf, \"abc\", -1)", 0, "buf", "e0"},
        {"strCopyOffset(buf, \"abc\", 3)", 0, "buf", "e0"},
        {"strbracketsoffset(\"x[a]\", -1, buf)", 0, "buf", "e0"},
        {"strbracketsoffset(\"x[a]\", 5, buf)", 0, "buf", "e0"},
        {"strcompareofs(\"abc\", 4, \"\")", -1, "buf", "e0"},
        {"getMotDicoOfs(0, \"abc\", 4)", -1, "buf", "e0"},
        {"addStrInt(buf, 4, 7)", -1, "buf", "e0"},
        {"addStrInt(buf, -1, 7)", -1, "buf", "e0"},
        {"leftspacechar(\"buf\", 4)", 0, "buf", "e0"},
        // Sizes 0 and negative.
        {"strdissociate(\"a b\", arr, 0)", -1, "buf", "e0"},
        {"strdissociate(\"a b\", arr, -8)", -1, "buf", "e0"},
        {"dissociate(\"buf\", \"arr\", 0)", 0, "buf", "e0"},
        {"setString(arr, \"x\", 0, 0)", -1, "buf", "e0"},
        {"getNum(arr, \"e0\", -8, 1)", -1, "buf", "e0"},
        // More tokens than elements; a token longer than size - 1.
        {"strdissociate(\"a b c d e f\", arr, 8)", 4, "buf", "a"},
        {"strdissociate(\"abcdefghijkl\", arr, 8)", 1, "buf", "abcdefg"},
        {"strSetFormattedStringChar(\"arr\", \"buf\", 2, 'u')", 2, "buf", "b"},
        // A grid past the text, a start cell outside.
        {"strFill(buf, 0, 0, 2, 2, 'x')", 0, "buf", "e0"},
        {"strMask(buf, 3, 0, 3, 1, 'x')", 0, "buf", "e0"},
        // Dictionary numbers 64 and -1: the writers always answer 0, the lookups -1.
        {"initDico(64)", 0, "buf", "e0"},
        {"initDico(-1)", 0, "buf", "e0"},
        {"setMotDico(64, buf, 7)", 0, "buf", "e0"},
        {"setMotDico(-1, \"a\", 1)", 0, "buf", "e0"},
        {"getMotDico(-1, \"a\")", -1, "buf", "e0"},
        {"initArrayDico(64, arr, 1, 8)", 0, "buf", "e0"},
        // Literal destinations are never written.
        {"getString(arr, \"lit\", 8, 0)", -1, "buf", "e0"},
        {"setString(\"literal\", buf, 4, 0)", -1, "buf", "e0"},
        {"setStrInt(\"lit\", 5)", -1, "buf", "e0"},
        {"strbrackets(\"[a]\", \"lit\")", 0, "buf", "e0"},
        {"strguillemets(\"'a'\", \"lit\")", -1, "buf", "e0"},
        {"stradd(\"lit\", 65)", 0, "buf", "e0"},
        {"addStrInt(\"ab\", 0, 5)", -1, "buf", "e0"},
        {"strdissociate(\"a b\", \"literal\", 4)", -1, "buf", "e0"},
        {"strFill(\"aaaa\", 0, 0, 2, 2, 'x')", 0, "buf", "e0"},
        {"evalIntString(\"1 + 2\")", 3, "buf", "e0"},
        // List-array numbers, code lines and added-object numbers outside their ranges.
        {"allocateLinkedListArray(128, 4)", 0, "buf", "e0"},
        {"getLinkedListArray(-1, 0, 0)", 0, "buf", "e0"},
        {"getposLinkedListArray(128, 0, 0)", -1, "buf", "e0"},
        {"nextcodeline(arr, 0, 8, 5)", -1, "buf", "e0"},
        {"nextcodeline(arr, 0, 33, 1)", -1, "buf", "e0"},
        {"nextcodeline(arr, -1, 8, 4)", 0, "buf", "e0"},
        {"registerMethod(8192, \"OPEN\")", 0, "buf", "e0"},
        {"registerMethod(-1, \"OPEN\")", 0, "buf", "e0"},
        // Cut, not refused: the text fits its storage.
        {"setStrFloat(buf, 123456.0)", 0, "12345", "e0"},
        {"strset(buf, \"a long text\")", 0, "a lon", "e0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        runOpen("char buf[6];\nchar arr[32];\nchar after[16];\nint r;\n", "",
                std::string("strcpy(buf, \"buf\");\nsetString(arr, \"e0\", 8, 0);\nstrcpy(after, \"guard\");\nr = ") +
                    c.call + ";\n");
        EXPECT_EQ(globalInt("r"), c.result);
        EXPECT_EQ(globalText("buf"), c.buf);
        EXPECT_EQ(globalElement("arr", 8, 0), c.arr0);
        EXPECT_EQ(globalText("after"), "guard");
        dropMainProgram();
    }
}
