/*
 * Checks the table that joins script names to constants and handlers: one run of rows holding the
 * constants, an end row, the functions and a second end row. Constant rows point at cells that
 * scripts and the host read and write in place, and a cell can be rebound to a variable of its
 * owner. Function rows start with a pending handler that reports itself, until a registration of
 * the same kind replaces it. The table is shared by the whole process and registrations are not
 * undone here, so tests that need pending rows depend on what ran before them.
 */
#include "host/builtin_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "host/builtin_constant_rows.h"

namespace {

// Looks at the pointers as well as the kind, so a row that merely carries the end kind but still
// has a text, cell or handler does not pass.
bool isEndRow(const BuiltinRow& r) {
    return r.kind == BUILTIN_END && r.text == nullptr && r.intVar == nullptr && r.floatVar == nullptr &&
           r.intHandler == nullptr && r.floatHandler == nullptr && r.contextHandler == nullptr;
}

// The compiler's look-up: exact, case-sensitive, first match from row 0 to the end row.
int32_t findConstant(const char* name) {
    // The loop stops at the end row between the two lists, so function names are never found here.
    // Testing the kind first also keeps strcmp away from that row's null text.
    const BuiltinRow* rows = builtinTableRows();
    for (int32_t i = 0; rows[i].kind != BUILTIN_END; ++i) {
        if (std::strcmp(rows[i].text, name) == 0) return i;
    }
    return -1;
}

// Tests pick their rows through this instead of by fixed number, so they keep working as rows gain
// their real handlers. The result is -1 once no pending row of that kind is left.
int32_t firstPendingRowOfKind(bool (*wanted)(const BuiltinRow&)) {
    for (int32_t row = 0; row < BUILTIN_FUNCTION_ROWS; ++row) {
        if (builtinRowPending(row) && wanted(*builtinFunctionRow(row))) return row;
    }
    return -1;
}

int32_t YUB_MSABI answerSeven(ScriptVariable*, int32_t*, const char*) { return 7; }
float YUB_MSABI answerHalf(ScriptVariable*, int32_t*, const char*) { return 0.5f; }
int32_t YUB_MSABI answerProgram(ScriptVariable*, ScriptProgram*, const char*) { return 3; }

}  // namespace

// First in the file, so that a whole-program run prints the count before any test registers.
TEST(BuiltinTable, PendingCount) {
    int32_t pending = builtinPendingCount();
    std::printf("built-in rows still pending: %d of %d\n", static_cast<int>(pending),
                static_cast<int>(BUILTIN_FUNCTION_ROWS));
    // The 34 zero rows count as finished from the start, so at most 2955 - 34 = 2921 rows can be
    // pending.
    EXPECT_LE(pending, BUILTIN_FUNCTION_ROWS - 34);
}

// Walks the rows by their end markers alone, as a reader without the row counts would, then
// compares what it finds with the counts and with builtinFunctionRow.
TEST(BuiltinTable, ListsAndEndRowsFoundFromTheFirstRow) {
    const BuiltinRow* rows = builtinTableRows();
    int32_t constants = 0;
    while (rows[constants].kind != BUILTIN_END) ++constants;
    EXPECT_EQ(constants, 200);
    EXPECT_TRUE(isEndRow(rows[constants]));

    // The + 1 steps over the constants' end row at index 200, so function row 0 is table row 201.
    const BuiltinRow* functions = rows + constants + 1;
    EXPECT_EQ(functions, builtinFunctionRow(0));
    int32_t count = 0;
    while (functions[count].kind != BUILTIN_END) {
        const BuiltinRow& r = functions[count];
        EXPECT_EQ(r.kind, BUILTIN_FUNCTION);
        EXPECT_EQ(r.intVar, nullptr);
        EXPECT_EQ(r.floatVar, nullptr);
        // Exactly one of the three handler fields is set, so whoever calls a row can choose the
        // call by the field that is not null.
        EXPECT_EQ((r.intHandler != nullptr) + (r.floatHandler != nullptr) + (r.contextHandler != nullptr), 1)
            << count;
        ++count;
    }
    EXPECT_EQ(count, 2955);
    EXPECT_TRUE(isEndRow(functions[count]));
    // Both neighbours of the valid range 0 to 2954 answer null, and row 2955 does so although the
    // end row lies there.
    EXPECT_EQ(builtinFunctionRow(-1), nullptr);
    EXPECT_EQ(builtinFunctionRow(2955), nullptr);
}

TEST(BuiltinTable, ConstantRowsHaveTheirKindsAndCells) {
    const BuiltinRow* rows = builtinTableRows();
    // Row 0 is a placeholder of int kind with an empty name and no cell, so the loop below starts
    // at row 1.
    EXPECT_EQ(rows[0].kind, BUILTIN_INT);
    EXPECT_STREQ(rows[0].text, "");
    EXPECT_EQ(rows[0].intVar, nullptr);
    std::set<std::string> names;
    for (int32_t i = 1; i < BUILTIN_CONSTANT_ROWS; ++i) {
        const BuiltinRow& r = rows[i];
        ASSERT_TRUE(r.kind == BUILTIN_INT || r.kind == BUILTIN_FLOAT) << i;
        // The cell's type must follow the kind, since readers pick the pointer to dereference by
        // kind.
        EXPECT_EQ(r.intVar != nullptr, r.kind == BUILTIN_INT) << i;
        EXPECT_EQ(r.floatVar != nullptr, r.kind == BUILTIN_FLOAT) << i;
        EXPECT_EQ(r.intHandler, nullptr);
        names.insert(r.text);
    }
    EXPECT_EQ(names.size(), 198u);  // 199 named rows, ALWAYS twice
}

// Checks each name's row number as well as its value, so a row that has moved is caught even if
// its value is right.
TEST(BuiltinTable, InitialValues) {
    struct Case {
        const char* name;
        int32_t row;
        // Holds int values too: the largest here, 50058, is far below 2^24, so the float keeps it
        // exactly and the cast back loses nothing.
        float value;
    };
    const Case cases[] = {
        {"PI", 1, 3.1415925f},        {"TIME_DT", 2, 1.0f},        {"WRITEOFF", 8, 17},
        {"NEVER", 16, 263},           {"BOTH_WRITE_Z", 22, 70},    {"KEY_MID", 65, -102},
        {"ESCAPE", 71, 32},           {"WHEEL", 99, -1},           {"MODULE", 100, -666},
        {"LEVELORTHO", 111, 1},       {"TEXTURE_WHITE", 122, 1023}, {"TEST_UP", 128, 1.0f},
        {"TEST_DOWN", 129, 100.0f},   {"READ", 130, 2},            {"WRITE", 131, 1},
        {"PRIMARY", 152, 13},         {"SECONDARY1", 153, 50038},  {"SECONDARY21", 173, 50058},
        {"BLEND_ADD", 178, 104},      {"DAYLIGHT", 189, -666},     {"ACTUALSCENE", 195, -1},
        {"WATERBUMP", 198, 2},        {"ALTGR", 199, 33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(findConstant(c.name), c.row);
        const BuiltinRow& r = builtinTableRows()[c.row];
        if (r.kind == BUILTIN_FLOAT) {
            EXPECT_EQ(*r.floatVar, c.value);
        } else {
            EXPECT_EQ(*r.intVar, static_cast<int32_t>(c.value));
        }
    }
    EXPECT_EQ(findConstant("pi"), -1);  // case-sensitive
    EXPECT_EQ(findConstant(""), 0);     // only the placeholder; the compiler never codes row 0
}

// The two rows have equal values but separate cells, so a store made through the name reaches row
// 11 and leaves row 24 as it was.
TEST(BuiltinTable, AlwaysResolvesToTheFirstOfItsTwoRows) {
    EXPECT_EQ(findConstant("ALWAYS"), 11);
    EXPECT_EQ(BUILTIN_CONST_ALWAYS, 11);
    const BuiltinRow* rows = builtinTableRows();
    EXPECT_STREQ(rows[24].text, "ALWAYS");
    EXPECT_NE(rows[11].intVar, rows[24].intVar);
    EXPECT_EQ(*rows[11].intVar, 258);
    EXPECT_EQ(*rows[24].intVar, 258);
}

TEST(BuiltinTable, SharedCells) {
    // Two names on one cell: a store through either is seen through the other. The test puts 0 and
    // 2 back at its end, as InitialValues expects 2 for WATERBUMP.
    EXPECT_EQ(builtinFloatCell(BUILTIN_CONST_NURB), builtinFloatCell(BUILTIN_CONST_FXYZ));
    EXPECT_EQ(builtinIntCell(BUILTIN_CONST_MULTIPLE), builtinIntCell(BUILTIN_CONST_WATERBUMP));
    // Only those two pairs share.
    std::set<const void*> cells;
    // 199 named rows less one for each of the two shared pairs gives 197 different cells.
    for (int32_t i = 1; i < BUILTIN_CONSTANT_ROWS; ++i) {
        const BuiltinRow& r = builtinTableRows()[i];
        cells.insert(r.kind == BUILTIN_INT ? static_cast<const void*>(r.intVar) : r.floatVar);
    }
    EXPECT_EQ(cells.size(), 197u);

    *builtinFloatCell(BUILTIN_CONST_FXYZ) = 0.25f;
    EXPECT_EQ(*builtinTableRows()[BUILTIN_CONST_NURB].floatVar, 0.25f);
    *builtinIntCell(BUILTIN_CONST_MULTIPLE) = 9;
    EXPECT_EQ(*builtinTableRows()[BUILTIN_CONST_WATERBUMP].intVar, 9);
    *builtinFloatCell(BUILTIN_CONST_FXYZ) = 0.0f;
    *builtinIntCell(BUILTIN_CONST_MULTIPLE) = 2;
}

TEST(BuiltinTable, CellsAreReadAndWrittenInPlace) {
    // The pointer is the row's own cell and not a copy, so the host can fetch it once and see
    // later script assignments through it.
    int32_t* parameter = builtinIntCell(BUILTIN_CONST_PARAMETER1);
    ASSERT_NE(parameter, nullptr);
    EXPECT_EQ(parameter, builtinTableRows()[BUILTIN_CONST_PARAMETER1].intVar);
    *builtinTableRows()[BUILTIN_CONST_PARAMETER1].intVar = 41;  // a script's assignment
    EXPECT_EQ(*parameter, 41);
    *parameter = 0;

    float* timeStep = builtinFloatCell(BUILTIN_CONST_TIME_DT);
    *timeStep = 2.5f;  // the frame driver's store
    EXPECT_EQ(*builtinTableRows()[BUILTIN_CONST_TIME_DT].floatVar, 2.5f);
    *timeStep = 1.0f;

    // Asking for a cell of the other type gives null instead of a reinterpreted pointer.
    EXPECT_EQ(builtinIntCell(BUILTIN_CONST_PI), nullptr);  // float row
    EXPECT_EQ(builtinFloatCell(BUILTIN_CONST_READ), nullptr);
    EXPECT_EQ(builtinIntCell(0), nullptr);  // the placeholder has no cell
    // Index 200 is the end row, the first one past the constants.
    EXPECT_EQ(builtinIntCell(200), nullptr);
    EXPECT_EQ(builtinIntCell(-1), nullptr);
}

TEST(BuiltinTable, OwnersBindTheirCells) {
    int32_t keyframeKey = 5;
    // Binding points the row at the caller's variable and does not store into the old cell: the
    // row reads 5 at once, the value the variable already had.
    EXPECT_TRUE(bindBuiltinIntCell(BUILTIN_CONST_KEY, &keyframeKey));
    EXPECT_EQ(builtinTableRows()[BUILTIN_CONST_KEY].intVar, &keyframeKey);
    EXPECT_EQ(*builtinIntCell(BUILTIN_CONST_KEY), 5);

    // A shared cell moves with both of its rows.
    float field = 0.0f;
    // Binding by FXYZ also moves NURB. If only one row moved, the two names would stop agreeing.
    EXPECT_TRUE(bindBuiltinFloatCell(BUILTIN_CONST_FXYZ, &field));
    EXPECT_EQ(builtinFloatCell(BUILTIN_CONST_NURB), &field);

    // A refused bind changes nothing: after a wrong kind, the placeholder, an index past the end
    // and a null pointer, GLOW still reads its 0.
    int32_t other = 0;
    EXPECT_FALSE(bindBuiltinIntCell(BUILTIN_CONST_TIME_DT, &other));  // float row
    EXPECT_FALSE(bindBuiltinFloatCell(BUILTIN_CONST_GLOW, &field));   // int row
    EXPECT_FALSE(bindBuiltinIntCell(0, &other));
    EXPECT_FALSE(bindBuiltinIntCell(200, &other));
    EXPECT_FALSE(bindBuiltinIntCell(BUILTIN_CONST_GLOW, nullptr));
    EXPECT_EQ(*builtinIntCell(BUILTIN_CONST_GLOW), 0);  // stand-in until the scene binds its field
}

TEST(BuiltinTable, ZeroRowsAnswerZero) {
    int32_t zeroRows = 0;
    for (int32_t row = 0; row < BUILTIN_FUNCTION_ROWS; ++row) {
        const BuiltinRow* r = builtinFunctionRow(row);
        // Recognised by the handler's address and not by its answer, as other handlers may return
        // 0 too.
        if (r->intHandler != &returnZeroStub) continue;
        ++zeroRows;
        EXPECT_FALSE(builtinRowPending(row));
        // The stub reads none of its arguments, so nulls will do.
        EXPECT_EQ(r->intHandler(nullptr, nullptr, nullptr), 0);
    }
    EXPECT_EQ(zeroRows, 34);
    EXPECT_STREQ(builtinFunctionRow(1271)->text, "int fn_void()");
    EXPECT_EQ(builtinFunctionRow(1271)->intHandler, &returnZeroStub);
}

// A pending row fails softly: -1 from int and context handlers, 0 from float ones, and one log
// line for each handler. The rows must not have been called earlier in the process, or their line
// would already be spent.
TEST(BuiltinTable, PendingHandlersFailAndLogOnce) {
    int32_t intRow = firstPendingRowOfKind([](const BuiltinRow& r) { return r.intHandler != nullptr; });
    int32_t floatRow = firstPendingRowOfKind([](const BuiltinRow& r) { return r.floatHandler != nullptr; });
    int32_t contextRow = firstPendingRowOfKind([](const BuiltinRow& r) { return r.contextHandler != nullptr; });
    ASSERT_GE(intRow, 0);
    ASSERT_GE(floatRow, 0);
    ASSERT_GE(contextRow, 0);

    testing::internal::CaptureStderr();
    const BuiltinRow* r = builtinFunctionRow(intRow);
    EXPECT_EQ(r->intHandler(nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(r->intHandler(nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(builtinFunctionRow(floatRow)->floatHandler(nullptr, nullptr, nullptr), 0.0f);
    EXPECT_EQ(builtinFunctionRow(contextRow)->contextHandler(nullptr, nullptr, nullptr), -1);
    std::string log = testing::internal::GetCapturedStderr();

    std::string text = r->text;
    // Cuts the name out between the first blank and the '(': in "int mouseButton(int n)" these are
    // at 3 and 15, which leaves 15 - 3 - 1 = 11 characters from index 4.
    std::string name = text.substr(text.find(' ') + 1, text.find('(') - text.find(' ') - 1);
    std::string line = "built-in \"" + name + "\" is not available yet\n";
    size_t first = log.find(line);
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find(line, first + 1), std::string::npos) << "logged twice";
    size_t lines = 0;
    for (char c : log) lines += c == '\n';
    // Four calls on three rows give three lines, because the second call of the int row stays
    // silent.
    EXPECT_EQ(lines, 3u);
}

TEST(BuiltinTable, RowsOfOneHandlerShareOnePendingHandler) {
    // mouseButton and MouseButton are one handler; mouseButton and mouseWheel are not.
    ASSERT_TRUE(builtinRowPending(67) && builtinRowPending(97) && builtinRowPending(69));
    EXPECT_STREQ(builtinFunctionRow(67)->text, "int mouseButton(int n)");
    EXPECT_STREQ(builtinFunctionRow(97)->text, "int MouseButton(int n)");
    EXPECT_EQ(builtinFunctionRow(67)->intHandler, builtinFunctionRow(97)->intHandler);
    EXPECT_NE(builtinFunctionRow(67)->intHandler, builtinFunctionRow(69)->intHandler);
}

TEST(BuiltinTable, RegistrationReplacesAPendingHandlerByRow) {
    // Counts are compared with this starting value, since the number of pending rows depends on
    // what the process has registered so far.
    const int32_t before = builtinPendingCount();
    int32_t intRow = firstPendingRowOfKind([](const BuiltinRow& r) { return r.intHandler != nullptr; });
    int32_t floatRow = firstPendingRowOfKind([](const BuiltinRow& r) { return r.floatHandler != nullptr; });
    int32_t contextRow = firstPendingRowOfKind([](const BuiltinRow& r) { return r.contextHandler != nullptr; });

    testing::internal::CaptureStderr();
    // The wrong kind, a missing row or a null handler leave the row pending.
    EXPECT_FALSE(registerBuiltinHandler(intRow, &answerHalf));
    EXPECT_FALSE(registerBuiltinHandler(intRow, &answerProgram));
    EXPECT_FALSE(registerBuiltinHandler(floatRow, &answerSeven));
    EXPECT_FALSE(registerBuiltinHandler(-1, &answerSeven));
    EXPECT_FALSE(registerBuiltinHandler(2955, &answerSeven));
    // The cast names the handler kind, which a bare nullptr would leave open.
    EXPECT_FALSE(registerBuiltinHandler(intRow, static_cast<IntHandler>(nullptr)));
    // The kind is right here; the row is refused because it is no longer pending.
    EXPECT_FALSE(registerBuiltinHandler(1271, &answerSeven));  // fn_void is real already
    EXPECT_TRUE(builtinRowPending(intRow));
    EXPECT_EQ(builtinPendingCount(), before);

    EXPECT_TRUE(registerBuiltinHandler(intRow, &answerSeven));
    EXPECT_TRUE(registerBuiltinHandler(floatRow, &answerHalf));
    EXPECT_TRUE(registerBuiltinHandler(contextRow, &answerProgram));
    // Refused even though it is the same function again: a row takes one registration.
    EXPECT_FALSE(registerBuiltinHandler(intRow, &answerSeven));  // a second claim on one row
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("handler kind differs"), std::string::npos);
    EXPECT_NE(log.find("already has its handler"), std::string::npos);

    EXPECT_FALSE(builtinRowPending(intRow));
    // Only the three accepted registrations lower the count; the refused ones leave it alone.
    EXPECT_EQ(builtinPendingCount(), before - 3);
    EXPECT_EQ(builtinFunctionRow(intRow)->intHandler(nullptr, nullptr, nullptr), 7);
    EXPECT_EQ(builtinFunctionRow(floatRow)->floatHandler(nullptr, nullptr, nullptr), 0.5f);
    EXPECT_EQ(builtinFunctionRow(contextRow)->contextHandler(nullptr, nullptr, nullptr), 3);
}

// Pending state belongs to the row, not to the handler: both rows start with the same pending
// handler, yet each needs its own registration.
TEST(BuiltinTable, RegisteringOneRowOfASharedHandlerLeavesTheOthersPending) {
    ASSERT_TRUE(builtinRowPending(97));
    EXPECT_TRUE(registerBuiltinHandler(67, &answerSeven));
    EXPECT_TRUE(builtinRowPending(97));
    EXPECT_TRUE(registerBuiltinHandler(97, &answerSeven));
    EXPECT_FALSE(builtinRowPending(97));
}

TEST(BuiltinTable, DistinctHandlersOnceNothingIsPending) {
    // The three handler types differ, so their addresses are cast to one pointer type to be
    // counted in a single set.
    std::set<const void*> handlers;
    for (int32_t row = 0; row < BUILTIN_FUNCTION_ROWS; ++row) {
        const BuiltinRow* r = builtinFunctionRow(row);
        if (r->intHandler != nullptr) handlers.insert(reinterpret_cast<const void*>(r->intHandler));
        if (r->floatHandler != nullptr) handlers.insert(reinterpret_cast<const void*>(r->floatHandler));
        if (r->contextHandler != nullptr) handlers.insert(reinterpret_cast<const void*>(r->contextHandler));
    }
    int32_t pending = builtinPendingCount();
    // While rows are pending their placeholders would be counted as handlers, so the total is
    // checked only once none is left.
    if (pending > 0) {
        GTEST_SKIP() << pending << " rows pending; " << handlers.size() << " distinct handlers so far";
    }
    // 2955 rows on 2787 handlers means 168 rows repeat one used elsewhere; the 34 zero rows,
    // sharing one stub, account for 33 of them.
    EXPECT_EQ(handlers.size(), 2787u);
}

// Kind -1 marks the end here, so a walk over either table stops at its first entry.
TEST(BuiltinTable, HostValueTablesHoldOnlyTheirEndRow) {
    EXPECT_EQ(mainHostValueTable[0].kind, -1);
    EXPECT_EQ(secondaryHostValueTable[0].kind, -1);
    EXPECT_EQ(mainHostValueTable[0].name, nullptr);
}
