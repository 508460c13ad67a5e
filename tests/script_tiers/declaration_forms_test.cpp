// Array declarations with an initialiser, at the top level and in a function body, in every tier:
// values in braces (on the line or on the lines the statement joins), a char buffer given a text,
// and the forms without braces, which are refused at the declaration without reading the braces of
// what follows as their values.

#include <string>

#include <gtest/gtest.h>

#include "tier_runner.h"

namespace {

struct DeclarationCase {
    const char* name;
    const char* declaration;
    const char* use;     // statements after the declaration (none for a refused one)
    const char* result;  // what the program prints before CLOSE's line, or the compile error
    bool refused;
};

const DeclarationCase DECLARATION_CASES[] = {
    {"IntBraces", "int a[3] = {1, 2, 3};", "printInt(a[0] + a[1] * 10 + a[2] * 100);", "321\n", false},
    {"IntBracesOnTheNextLine", "int a[3] =\n    {4, 5,\n     6};", "printInt(a[0] + a[1] * 10 + a[2] * 100);", "654\n", false},
    {"IntAutoBraces", "int a[auto] = {4, 5};", "printInt(a[0] * 10 + a[1]);", "45\n", false},
    {"IntNumber", "int a[3] = 5;", "", "array values must follow '=' in braces", true},
    {"IntAutoNumber", "int a[auto] = 5;", "", "array values must follow '=' in braces", true},
    {"IntTable", "int m[2][2] = 5;", "", "array values must follow '=' in braces", true},
    {"IntInAList", "int p[2] = 1, q = 2;", "", "array values must follow '=' in braces", true},
    {"FloatBraces", "float f[2] = {1.5, 2.25};", "printFloat(f[0] + f[1]);", "3.75\n", false},
    {"FloatNumber", "float f[2] = 1.5;", "", "array values must follow '=' in braces", true},
    {"CharText", "char s[16] = \"hello\";", "printText(s);\ns[1] = 'a';\nprintText(s);", "hello\nhallo\n", false},
    {"CharTextFillsTheBuffer", "char s[5] = \"four\";", "printText(s);", "four\n", false},
    {"CharAutoText", "char s[auto] = \"sized by text\";", "printText(s);", "sized by text\n", false},
    {"CharCodesInBraces", "char s[3] = {'o', 'k', 0};", "printText(s);", "ok\n", false},
    {"CharTextTooLong", "char s[4] = \"four\";", "", "text longer than its char array", true},
    {"CharNumber", "char s[8] = 65;", "", "array values must follow '=' in braces", true},
    {"VectorArrayWithoutBraces", "vector v[2] = 1;", "", "array values must follow '=' in braces", true},
};

struct ScopedDeclaration {
    DeclarationCase c;
    bool local;
};

std::vector<ScopedDeclaration> scopedDeclarationCases()
{
    std::vector<ScopedDeclaration> all;
    for (bool local : {false, true}) {
        for (const DeclarationCase& c : DECLARATION_CASES) {
            all.push_back({c, local});
        }
    }
    return all;
}

// The declaration, the statements that use it and, in the function after it, CLOSE's print (or, for
// a refused declaration, a second declaration of one name, whose own error shows that function was
// compiled).
std::string declarationProgram(const ScopedDeclaration& s)
{
    const std::string closing =
        s.c.refused ? "    int afterTheDeclaration;\n    int afterTheDeclaration;\n" : "    printInt(99);\n";
    const std::string rest = "}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n" + closing + "}\n";
    if (s.local) {
        return std::string("void OPEN()\n{\n    ") + s.c.declaration + "\n" + s.c.use + "\n" + rest;
    }
    return std::string(s.c.declaration) + "\nvoid OPEN()\n{\n" + s.c.use + "\n" + rest;
}

void PrintTo(const ScopedDeclaration& s, std::ostream* out)
{
    *out << (s.local ? "local " : "global ") << s.c.declaration;
}

class DeclarationForms : public ::testing::TestWithParam<ScopedDeclaration> {};

TEST_P(DeclarationForms, EveryTierRunsOrRefusesTheDeclarationAndKeepsWhatFollows)
{
    const ScopedDeclaration& s = GetParam();
    const std::string program = declarationProgram(s);
    const std::string firstLine = std::string(s.c.declaration).substr(0, std::string(s.c.declaration).find('\n'));
    for (const TierEntry& tier : scriptTiers()) {
        const TierRun run = runProgramInTier(program, tier);
        if (s.c.refused) {
            ASSERT_EQ(run.errors.size(), 2u) << tier.name << "\n" << program << (run.errors.empty() ? "" : run.errors[0]);
            EXPECT_NE(run.errors[0].find(s.c.result), std::string::npos) << tier.name << ": " << run.errors[0];
            EXPECT_NE(run.errors[0].find(firstLine), std::string::npos) << tier.name << ": " << run.errors[0];
            EXPECT_NE(run.errors[1].find("In function CLOSE, \"afterTheDeclaration\" -> [redefinition of variable]"),
                      std::string::npos)
                << tier.name << ": " << run.errors[1];
        } else {
            ASSERT_TRUE(run.errors.empty()) << tier.name << ": " << run.errors[0] << "\n" << program;
            EXPECT_EQ(run.output, std::string(s.c.result) + "99\n") << tier.name << "\n" << program;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, DeclarationForms, ::testing::ValuesIn(scopedDeclarationCases()),
                         [](const ::testing::TestParamInfo<ScopedDeclaration>& info) {
                             return std::string(info.param.local ? "Local" : "Global") + info.param.c.name;
                         });

}  // namespace
