// The declaration texts of the function rows, read the way the compiler reads them, must add up to
// the table's known composition: any lost, doubled or mistyped row shows up in these totals.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/builtin_table.h"

namespace {

// One declaration text taken apart. The vectors types and names run in parallel, one entry per
// parameter. Both stay empty for a row without parameters, for a variadic row and for one that
// failed to parse, so variadic and parsed must be read to tell these three apart.
struct Declaration {
    std::string name;
    bool variadic = false;
    bool parsed = true;  // false when an entry has an unknown type prefix
    std::vector<std::string> types;
    std::vector<std::string> names;
};

// Name: between the last blank, tab, '*' or '=' before the last '(' and the first '('.
// Parameters: inside the first balanced parentheses, split at commas, typed by prefix.
Declaration parseDeclaration(std::string_view text) {
    Declaration d;
    size_t open = text.find('(');
    size_t lastOpen = text.rfind('(');
    // In "int fn_void()" the blank at index 3 puts start at 4, and the name ends before the '(' at
    // index 11.
    size_t start = text.find_last_of(" \t*=", lastOpen);
    start = (start == std::string_view::npos) ? 0 : start + 1;
    d.name = std::string(text.substr(start, open - start));

    int depth = 0;
    bool quoted = false;
    size_t close = std::string_view::npos;
    for (size_t i = open; i < text.size(); ++i) {
        // Parentheses inside a quoted string must not change the depth, or the list could be
        // closed too early.
        if (text[i] == '"') quoted = !quoted;
        if (quoted) continue;
        if (text[i] == '(') ++depth;
        if (text[i] == ')' && --depth == 0) {
            close = i;
            break;
        }
    }
    std::string_view list = text.substr(open + 1, close - open - 1);
    // An empty list returns with parsed still true, so the row counts as one with 0 parameters.
    if (list.empty()) return d;
    if (list == "...") {
        d.variadic = true;
        return d;
    }
    // The first matching prefix wins, so each spelling with a trailing blank stands before the
    // same one without it. With "char*" ahead of "char* ", the entry "char* _t" would give the
    // name " _t", and the underscore count below would miss it.
    static const std::pair<const char*, const char*> prefixes[] = {
        {"int ", "int"},     {"string ", "text"}, {"char* ", "text"},     {"char * ", "text"},
        {"char *", "text"},  {"char*", "text"},   {"float ", "float"},    {"vector ", "vector"},
        {"pixel ", "pixel"}, {"matrix ", "matrix"},
    };
    while (!list.empty()) {
        // Entries are not trimmed: a blank after a comma would stay at the front of the next
        // entry, match no prefix and mark the row as not parsed.
        size_t comma = list.find(',');
        std::string_view entry = list.substr(0, comma);
        list = (comma == std::string_view::npos) ? std::string_view() : list.substr(comma + 1);
        bool known = false;
        for (const auto& [prefix, type] : prefixes) {
            if (entry.starts_with(prefix)) {
                d.types.push_back(type);
                d.names.emplace_back(entry.substr(std::strlen(prefix)));
                known = true;
                break;
            }
        }
        if (!known) {
            // One unknown entry discards the whole row's parameters, so a half-read list never
            // adds to the type totals.
            d.parsed = false;
            d.types.clear();
            d.names.clear();
            return d;
        }
    }
    return d;
}

// The index in the result is the row number, which OrderAndRepeatedNames relies on.
std::vector<Declaration> allDeclarations() {
    std::vector<Declaration> out;
    for (int32_t row = 0; row < BUILTIN_FUNCTION_ROWS; ++row) {
        out.push_back(parseDeclaration(builtinFunctionRow(row)->text));
    }
    return out;
}

}  // namespace

// The totals in the next test mean something only if each row parses. An unknown type would
// otherwise pass there as a row with 0 parameters, and parsed is checked here alone.
TEST(BuiltinDeclarations, FollowTheGrammar) {
    for (int32_t row = 0; row < BUILTIN_FUNCTION_ROWS; ++row) {
        std::string_view text = builtinFunctionRow(row)->text;
        SCOPED_TRACE(text);
        EXPECT_TRUE(text.starts_with("int ") || text.starts_with("float "));
        EXPECT_TRUE(text.ends_with(")"));
        Declaration d = parseDeclaration(text);
        EXPECT_TRUE(d.parsed);
        // Sixteen is the longest list in the table, reached by three rows in the histogram below.
        EXPECT_LE(d.types.size(), 16u);
        EXPECT_FALSE(d.name.empty());
    }
}

// The expected numbers check each other: the histogram's rows add up to 2922, which with the 33
// variadic rows makes 2955, and its parameters (865 x 1 + 703 x 2 + ...) add up to 6616, the sum
// of the six type totals. A row added or changed on purpose has to keep both sums in step.
TEST(BuiltinDeclarations, ParameterHistogramAndTypeTotals) {
    std::map<size_t, int> histogram;
    std::map<std::string, int> types;
    int variadic = 0;
    int underscoreTextRows = 0;
    for (const Declaration& d : allDeclarations()) {
        if (d.variadic) {
            ++variadic;
            continue;
        }
        ++histogram[d.types.size()];
        // Counted once per row, however many of its text parameters start with an underscore.
        bool underscore = false;
        for (size_t i = 0; i < d.types.size(); ++i) {
            ++types[d.types[i]];
            if (d.types[i] == "text" && d.names[i].starts_with("_")) underscore = true;
        }
        underscoreTextRows += underscore ? 1 : 0;
    }
    EXPECT_EQ(variadic, 33);
    const std::map<size_t, int> expectedHistogram = {
        {0, 392}, {1, 865}, {2, 703}, {3, 436}, {4, 221}, {5, 102}, {6, 52}, {7, 48},
        {8, 27},  {9, 39},  {10, 14}, {11, 7},  {12, 8},  {13, 3},  {14, 2}, {16, 3},
    };
    // Map equality also fails on an extra key, so a first row with 15 parameters would show up
    // here.
    EXPECT_EQ(histogram, expectedHistogram);
    const std::map<std::string, int> expectedTypes = {
        {"int", 3544}, {"float", 1494}, {"vector", 916}, {"text", 579}, {"matrix", 67}, {"pixel", 16},
    };
    EXPECT_EQ(types, expectedTypes);
    EXPECT_EQ(underscoreTextRows, 236);
}

// 2673 + 215 + 67 = 2955, one handler per row. The 34 zero rows are int handlers and already part
// of the 2673.
TEST(BuiltinDeclarations, HandlerKinds) {
    int ints = 0, floats = 0, contexts = 0, zero = 0;
    for (int32_t row = 0; row < BUILTIN_FUNCTION_ROWS; ++row) {
        const BuiltinRow* r = builtinFunctionRow(row);
        ints += r->intHandler != nullptr;
        floats += r->floatHandler != nullptr;
        contexts += r->contextHandler != nullptr;
        zero += r->intHandler == &returnZeroStub;
    }
    EXPECT_EQ(ints, 2673);
    EXPECT_EQ(floats, 215);
    EXPECT_EQ(contexts, 67);
    EXPECT_EQ(zero, 34);
}

// Pins single rows by number, so a row inserted or removed ahead of them shows even where the
// totals still agree. Rows 2845 and 2847 are in both lists: variadic, and yielding a float.
TEST(BuiltinDeclarations, VariadicAndIntWordedFloatRows) {
    auto decl = [](int32_t row) { return parseDeclaration(builtinFunctionRow(row)->text); };
    for (int32_t row : {1891, 1894, 2810, 2813, 2830, 2832, 2844, 2845, 2846, 2847, 2938}) {
        EXPECT_TRUE(decl(row).variadic) << row;
    }
    // Their text says int, but the handler field decides: these yield floats.
    for (int32_t row : {2147, 2148, 2149, 2150, 2845, 2847}) {
        EXPECT_TRUE(std::string_view(builtinFunctionRow(row)->text).starts_with("int ")) << row;
        EXPECT_NE(builtinFunctionRow(row)->floatHandler, nullptr) << row;
    }
    EXPECT_STREQ(builtinFunctionRow(2722)->text, "int menuBarAppendSubMenu(int menu,int sub,char* txt)");
    EXPECT_EQ(decl(2722).types.size(), 3u);
}

// Sixteen names occur twice, so the 2955 rows carry 2939 different names. Which of the two rows
// comes first matters, because a look-up by name stops there.
TEST(BuiltinDeclarations, OrderAndRepeatedNames) {
    std::vector<Declaration> all = allDeclarations();
    EXPECT_EQ(all.front().name, "resetTIMEDT");
    EXPECT_EQ(all.back().name, "AstarPopBank");

    std::map<std::string, std::vector<int32_t>> rowsOf;
    // Rows are visited in ascending order, so front() of each list is the row a first-match
    // look-up finds.
    for (int32_t row = 0; row < BUILTIN_FUNCTION_ROWS; ++row) rowsOf[all[row].name].push_back(row);
    std::map<std::string, std::vector<int32_t>> repeated;
    for (const auto& [name, rows] : rowsOf) {
        if (rows.size() > 1) repeated[name] = rows;
    }
    const std::map<std::string, std::vector<int32_t>> expected = {
        {"resetMaterialShaderContext", {130, 163}},   {"setVertex", {474, 2139}},
        {"interface", {584, 585}},                    {"getSecondaryClonePosition", {1198, 1204}},
        {"getSecondaryCloneScale", {1199, 1205}},     {"getSecondaryCloneRotation", {1200, 1206}},
        {"getSecondaryCloneKey1", {1201, 1207}},      {"getSecondaryCloneKey2", {1202, 1208}},
        {"getSecondaryCloneInterpolate", {1203, 1209}}, {"distanceToAdded", {1430, 2636}},
        {"getAddedMatrix", {1662, 1981}},             {"getWorldMatrix", {1664, 1980}},
        {"secondarySceneSetMatrix", {1801, 1880}},    {"secondarySceneClassFromScript", {1823, 1829}},
        {"getWorldMaxY", {1970, 1972}},               {"getAddedMaxY", {1971, 1973}},
    };
    EXPECT_EQ(repeated, expected);
    // The first-match look-up reaches the one-parameter getWorldMaxY.
    EXPECT_EQ(all[rowsOf["getWorldMaxY"].front()].types.size(), 1u);
}
