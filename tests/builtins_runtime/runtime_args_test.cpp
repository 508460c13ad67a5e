/*
 * Checks how runtime rows find script variables, convert numbers and keep text writes inside their
 * storage. The fixture tests compile and run a small script, then read results from its globals,
 * so mainProgram is usable only after that step. The plain tests call the range, text and
 * extraction helpers directly with edge values. The last test sets up the builtin table and
 * compares its installed handlers with the lists of the four text families.
 */
#include "apps/player_setup.h"
#include "runtime_test_support.h"

#include "builtins/runtime/runtime_args.h"
#include "builtins/runtime/text/text_routines.h"
#include "builtins/runtime/runtime_handlers.h"
#include "host/builtin_text.h"

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <thread>

using RuntimeArgs = RuntimeScript;

TEST_F(RuntimeArgs, HandlesNameLocalsBelow32768AndGlobalsFromIt) {
    runOpen("int g0;\nint g1;\n", "", "int a;\nint b;\na = 1;\n");
    CompiledFunction* open = mainProgram->openFn;
    // Locals 0 and 1 must exist before the table below takes their addresses.
    ASSERT_GE(open->localCount, 2);
    const struct {
        int32_t handle;
        ScriptVariable* expected;
    } cases[] = {
        {0, &open->locals[0]},
        {1, &open->locals[1]},
        {open->localCount, nullptr},                       // one past the locals
        {32767, nullptr},                                  // a local index the function does not have
        {RUNTIME_GLOBAL_HANDLE, &mainProgram->globals[0]},  // exactly 32768: global 0
        {RUNTIME_GLOBAL_HANDLE + 1, &mainProgram->globals[1]},
        {RUNTIME_GLOBAL_HANDLE + mainProgram->globalCount, nullptr},
        {-1, nullptr},
        {INT32_MAX, nullptr},
    };
    // Addresses are compared, not values, so a handle that resolves to another variable with equal
    // content still fails.
    for (const auto& c : cases) EXPECT_EQ(runtimeVariableByHandle(open, c.handle), c.expected) << c.handle;
    EXPECT_EQ(runtimeGlobalAt(open, 1), &mainProgram->globals[1]);
    EXPECT_EQ(runtimeGlobalAt(open, -1), nullptr);
    EXPECT_EQ(runtimeLocalAt(nullptr, 0), nullptr);
}

// A local shadows a global; a parameter is found only when no local or global has its name. Int
// rows (this thread's function) and context rows (the program's running function) agree.
TEST_F(RuntimeArgs, NameParametersResolveLocalsThenGlobalsThenParameters) {
    // The language refuses a local named like a global: the local is renamed once compiled.
    ASSERT_TRUE(compile("char txt[8];\nchar shared[8];\nchar arg1[8];\nchar arg2[8];\nint fromLocal;\n"
                        "int localViaIntRow;\nint absent;\nint fromParam;\nint fromGlobal;\nint paramViaIntRow;\n",
                        "void probe(char* p,char* shared)\n{\nfromParam = strCharString(\"p\", 'q');\n"
                        "fromGlobal = retrieveint(\"shared\");\nparamViaIntRow = retrieveint(\"p\");\n}\n",
                        "char loc[8];\nstrcpy(loc, \"5 local\");\nstrcpy(txt, \"global\");\nstrcpy(shared, \"17\");\n"
                        "strcpy(arg1, \"4q\");\nstrcpy(arg2, \"99\");\nfromLocal = strCharString(\"txt\", 'c');\n"
                        "localViaIntRow = retrieveint(\"txt\");\nabsent = strCharString(\"nosuch\", 'c');\n"
                        "probe(arg1, arg2);\n"));
    ScriptVariable* local = findLocalVariable(mainProgram->openFn, "loc");
    ASSERT_NE(local, nullptr);
    // The name is released with free, so its replacement comes from strdup. The script runs only
    // after this: names passed as strings are looked up during the run and now find the local
    // first.
    std::free(local->name);
    local->name = strdup("txt");
    runScriptFunction(mainProgram->openFn, nullptr, nullptr);
    EXPECT_EQ(globalInt("fromLocal"), 4);       // 'c' of the local "5 local"; the global "global" has none
    // The local holds "5 local" and the global "global", so 5 shows that the int row chose the
    // local too.
    EXPECT_EQ(globalInt("localViaIntRow"), 5);
    EXPECT_EQ(globalInt("absent"), -666);
    EXPECT_EQ(globalInt("fromParam"), 1);       // the parameter p: no variable has its name
    EXPECT_EQ(globalInt("fromGlobal"), 17);     // the global shared wins over the parameter shared
    // Inside probe, p is arg1 with "4q": reading the number stops at the letter and gives 4.
    EXPECT_EQ(globalInt("paramViaIntRow"), 4);
}

TEST_F(RuntimeArgs, FloatsBecomeIntsTruncatedTowardZero) {
    // The text "0-2.9" is a subtraction worked out to -2.9; rounding down would make it -3,
    // truncation makes it -2.
    runOpen("char a[16];\nchar b[16];\nint fromFloatRow;\nint negative;\nfloat fromIntRow;\n", "",
            "setStrInt(a, 2.9);\nsetStrInt(b, -2.9);\nfromFloatRow = evalFloatString(\"2.9\");\n"
            "negative = evalFloatString(\"0-2.9\");\nfromIntRow = scanInt(\"7\") + 0.5;\n");
    EXPECT_EQ(globalText("a"), "2");
    EXPECT_EQ(globalText("b"), "-2");
    EXPECT_EQ(globalInt("fromFloatRow"), 2);  // a float row in an int context
    EXPECT_EQ(globalInt("negative"), -2);
    EXPECT_FLOAT_EQ(globalFloat("fromIntRow"), 7.5f);
}

TEST(RuntimeRanges, CheckedIn64Bits) {
    const struct {
        int64_t start, count, size, total;
        bool inside;
    } cases[] = {
        {0, 0, 16, 0, true},        {0, 4, 16, 64, true},         {1, 3, 16, 64, true},
        {1, 4, 16, 64, false},      {-1, 1, 1, 8, false},         {0, -1, 1, 8, false},
        {0, 1, -16, 64, false},     {INT32_MAX, INT32_MAX, INT32_MAX, INT64_MAX / 4, false},
        {0, 65536, 65536, 64, false},  // would wrap in 32 bits
    };
    // A range with no negative part fits when (start + count) * size stays within total: 3 items
    // of 16 from start 1 end at 64 and fit, 4 end at 80. 65536 * 65536 is 2^32, which 32 bits
    // would reduce to 0 and accept.
    for (const auto& c : cases) {
        EXPECT_EQ(runtimeRangeInside(c.start, c.count, c.size, c.total), c.inside)
            << c.start << " " << c.count << " " << c.size << " " << c.total;
    }
}

TEST(RuntimeTexts, WritesStayInsideTheCapacityAndSkipLiterals) {
    char storage[8] = "abc";
    RuntimeText t{storage, 8, true};
    EXPECT_EQ(runtimeTextAppend(t, "defghijk"), 4);  // cut to capacity - 1
    EXPECT_STREQ(storage, "abcdefg");
    // A put ends the text after what it wrote: XY at offset 2 drops the old tail "cdefg".
    EXPECT_EQ(runtimeTextPut(t, 2, "XY", 2), 2);
    EXPECT_STREQ(storage, "abXY");
    EXPECT_EQ(runtimeTextPut(t, 8, "Z", 1), -1);   // an offset past the storage
    EXPECT_EQ(runtimeTextPut(t, -1, "Z", 1), -1);
    EXPECT_EQ(runtimeTextPut(t, 7, "Z", 1), 0);    // only the zero fits
    // Source and destination overlap, shifted by one byte, so the copy must not lose bytes it has
    // yet to read.
    EXPECT_EQ(runtimeTextSet(t, storage + 1), 3);  // a source inside the destination
    EXPECT_STREQ(storage, "bXY");

    char literal[] = "lit";
    ScriptVariable arg;
    initScriptVariable(&arg);
    arg.kind = VAR_TEXT;
    arg.text = literal;
    arg.count = 4;
    // This mark alone makes the text read-only. The array itself is writable, so a stray write
    // would show in the comparison below.
    arg.textBorrow = TEXT_READ_ONLY;
    EXPECT_FALSE(runtimeText(&arg).writable);
    runtimeWriteText(&arg, "no");
    EXPECT_STREQ(literal, "lit");
}

TEST(RuntimeTexts, StringArrayElementsAreCutAndChecked) {
    std::string bytes(12, 'x');
    RuntimeText array{bytes.data(), 12, true};
    EXPECT_TRUE(runtimeElementPut(array, 4, 2, "longer", 6, true));
    // Element 2 of size 4 covers bytes 8 to 11, so "longer" keeps three letters and a zero. The
    // explicit length 4 makes that zero part of the comparison.
    EXPECT_EQ(bytes.substr(8), std::string("lon\0", 4));
    EXPECT_FALSE(runtimeElementPut(array, 4, 3, "a", 1));   // starts at the storage's end
    EXPECT_FALSE(runtimeElementPut(array, 0, 0, "a", 1));   // size 0
    EXPECT_FALSE(runtimeElementPut(array, -4, 0, "a", 1));
    EXPECT_FALSE(runtimeElementPut(array, 5, 2, "a", 1));   // 10 .. 14 passes 12
    EXPECT_EQ(runtimeElement(array, 4, 2).length, 3);
    EXPECT_EQ(runtimeElement(array, 4, 0).length, 4);  // an element without its zero stops at the element's end
    EXPECT_EQ(runtimeElement(array, 4, 3).text, nullptr);
}

TEST(TextRoutines, NextLineTakesRunsOfBreaksAsOneAndCutsLongLines) {
    const char* text = "one\r\n\r\ntwo\n\nthree";
    int32_t pos = 0;
    // textNextLine advances pos itself and answers null at the end of the text.
    std::string lines;
    while (const char* line = textNextLine(text, pos)) lines += std::string(line) + "|";
    EXPECT_EQ(lines, "one|two|three|");
    EXPECT_EQ(pos, int32_t(std::strlen(text)));

    const std::string longLine = std::string(1500, 'a') + "\nb";
    pos = 0;
    const char* first = textNextLine(longLine.c_str(), pos);
    ASSERT_NE(first, nullptr);
    // Of the 1500 letters 1023 are kept; the other 477 are skipped, not handed out as a further
    // line.
    EXPECT_EQ(std::strlen(first), 1023u);
    EXPECT_STREQ(textNextLine(longLine.c_str(), pos), "b");  // past the whole long line
    pos = -1;
    EXPECT_EQ(textNextLine("x", pos), nullptr);
    pos = 5;
    EXPECT_EQ(textNextLine("x", pos), nullptr);
}

TEST(TextRoutines, ExtractorsFollowTheirMarkers) {
    const struct {
        const char* text;
        const char* start;
        const char* end;
        const char* expected;
    } markers[] = {
        {"key=<v>;", "<", ">", "v"}, {"key=<v;", "<", ">", ""},  {"abc", "", "c", "ab"},
        {"abc", "b", "", ""},        {"abc", "x", "c", ""},      {"<<a>>", "<", ">", "<a"},
    };
    // A marker that is not found gives an empty text, not null. An empty start marker means the
    // beginning of the text, while an empty end marker gives an empty result. In "<<a>>" the first
    // start and the first end are taken, so nesting is not followed.
    for (const auto& m : markers) EXPECT_STREQ(textBetweenMarkers(m.text, m.start, m.end), m.expected) << m.text;

    int32_t after = -1;
    EXPECT_STREQ(textBracketContent("a[b[c]d]e", after), "b[c]d");
    // Brackets are matched in depth: the inner pair stays in the content, and 8 is the index just
    // past the closing bracket at 7.
    EXPECT_EQ(after, 8);
    EXPECT_EQ(textBracketContent("a[b", after), nullptr);
    EXPECT_EQ(after, 0);

    EXPECT_STREQ(textQuotedContent("say \"hi\" \"x\""), "hi");
    EXPECT_STREQ(textQuotedContent("one \" only"), "");
    EXPECT_STREQ(textQuotedContent("\"\""), "");
}

TEST(TextRoutines, FlattenLinesLeavesOverLongTextsUnchanged) {
    char text[] = "a\tb\r\nc";
    textFlattenLines(text);
    EXPECT_STREQ(text, "a bc");
    std::string big(4096, '\t');
    // The short text above had its tab turned into a space and its line break removed; these 4096
    // tabs must come back untouched.
    textFlattenLines(big.data());
    EXPECT_EQ(big, std::string(4096, '\t'));
}

TEST(TextRoutines, EachThreadKeepsItsOwnResult) {
    const char* mine = textQuotedContent("\"main\"");
    // The join makes sure the other call has finished before mine is read; with one shared result
    // the pointer would now show the other text.
    std::thread([] { textQuotedContent("\"other thread\""); }).join();
    EXPECT_STREQ(mine, "main");
}

// Every row of the four text families is registered; only the rows joined under two names share a
// handler (charString and strChar, cleanString and strClean).
TEST(RuntimeTextFamilies, EveryRowHasItsOwnHandlerButTheJoinedOnes) {
    ASSERT_TRUE(playerStaticSetup());
    std::set<const void*> handlers;
    int32_t rows = 0;
    // A failed ASSERT leaves only this lambda, so the loops go on to the remaining rows.
    auto check = [&](const char* declaration, const void* handler) {
        const BuiltinRow* row = builtinRowOf(declaration);
        ASSERT_NE(row, nullptr) << declaration;
        EXPECT_FALSE(builtinRowPending(int32_t(row - builtinFunctionRow(0)))) << declaration;
        // A row may hold its handler in one of three fields, so the first one that is set is
        // compared.
        const void* installed = row->intHandler ? reinterpret_cast<const void*>(row->intHandler)
                                : row->floatHandler ? reinterpret_cast<const void*>(row->floatHandler)
                                                    : reinterpret_cast<const void*>(row->contextHandler);
        EXPECT_EQ(installed, handler) << declaration;
        handlers.insert(handler);
        ++rows;
    };
    for (const RuntimeRowList& list :
         {stringBuiltinRows(), textExtractBuiltinRows(), dictionaryBuiltinRows(), scanFormatBuiltinRows()}) {
        for (int32_t i = 0; i < list.intCount; ++i) {
            check(list.intRows[i].declaration, reinterpret_cast<const void*>(list.intRows[i].handler));
        }
        for (int32_t i = 0; i < list.floatCount; ++i) {
            check(list.floatRows[i].declaration, reinterpret_cast<const void*>(list.floatRows[i].handler));
        }
        for (int32_t i = 0; i < list.contextCount; ++i) {
            check(list.contextRows[i].declaration, reinterpret_cast<const void*>(list.contextRows[i].handler));
        }
    }
    // The set keeps a shared handler once, so two joined pairs leave it two entries short of the
    // row count.
    EXPECT_EQ(int32_t(handlers.size()), rows - 2);
}
