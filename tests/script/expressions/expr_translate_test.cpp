/*
 * Checks how source expressions and conditions become coded text, and the in-place rewriting steps
 * and name lookups that go with it. Most tests are tables: each row is translated and its text
 * compared, and the error list is compared either per row or once after the loop. Failing operands
 * vanish from the result but leave the operators standing, so the text alone does not show whether
 * a translation succeeded. The rewriting steps edit a caller's buffer, which is why those rows are
 * first copied into a local array.
 */
#include "script/expressions/expr_translate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../expr_fixture.h"
#include "script/expressions/expr_operands.h"

using namespace exprtest;

namespace {

class Translate : public ExprFixture {};

// A source text and its expected result. For translations the result is in escaped form, where
// \\x80 stands for a single byte; the in-place rewrites are compared with the raw text instead.
struct Case {
    const char* source;
    const char* coded;
};

}  // namespace

TEST_F(Translate, SourceToCodedText)
{
    // A variable code has one index byte and a function code two, so add3 at index 1 is F\x80\x81.
    // The percent sign is coded as #. A two-dimensional index becomes column + 4 * row: gm[1][2]
    // folds to 4*1+2 = 6, while gm[x][y] keeps the sum. Nested struct fields are numbered on in
    // the outer struct: pos is row 4 of b and its x, y and z are 5, 6 and 7, so b.pos.y ends in
    // \x86.
    const Case cases[] = {
        // Operators stay in place, operands become codes.
        {"x-y+speed", "V\\x80-V\\x81+V\\x82"},
        {"x%pn", "V\\x80#P\\x80"},
        {"x/y%2", "V\\x80/V\\x81#2"},
        {"x*-y", "V\\x80*-V\\x81"},
        {"-5", "-5"},
        {"(x)", "V\\x80"},
        {"(2.5)", "(2.5)"},
        {"((x+1))*2", "((V\\x80+1))*2"},
        {"pn+pf", "P\\x80+P\\x81"},
        {"g", "G\\x80"},
        {"gv", "G\\x82"},
        // Elements, members, two-dimensional elements.
        {"a[x+1]", "V\\x83:(V\\x80+1)"},
        {"a[2]", "V\\x83:(2)"},
        {"gm[x][y]", "G\\x81:(V\\x81+4*V\\x80)"},
        {"gm[1][2]", "G\\x81:(6)"},
        {"v.y", "V\\x87~\\x81"},
        {"vs[1].z", "V\\x88:(1)~\\x82"},
        {"vs[x+1].z", "V\\x88:(V\\x80+1)~\\x82"},
        {"b.arr[2]", "V\\x8b~\\x82:(2)"},
        {"b.pos.y", "V\\x8b~\\x86"},
        {"bs[1].i", "V\\x8d:(1)~\\x80"},
        {"s[0]", "V\\x85:(0)"},
        // Built-in constants keep their raw row number.
        {"PI", "T\\x01"},
        {"TABLE[2]", "T\\x03:(2)"},
        {"MAXI*2", "T\\x02*2"},
        // Maths, string functions, calls, pixel reads, string literals.
        {"sin(cos(x))", "W(Z(V\\x80))"},
        {"sqrt(abs(y))", "Y(U(V\\x81))"},
        {"(tan(y))", "(S(V\\x81))"},
        {"strlen(s)", "X\\x88(V\\x85)"},
        {"strcmp(s,\"a b\")", "X\\x84(V\\x85,\"a b\")"},
        {"add3(1,x,2)", "F\\x80\\x81(1,V\\x80,2)"},
        {"add3(add3(1,2,3),x,y)", "F\\x80\\x81(F\\x80\\x81(1,2,3),V\\x80,V\\x81)"},
        {"vlen(v)+add3(1,2,3)", "F\\x80\\x82(V\\x87)+F\\x80\\x81(1,2,3)"},
        {"say(\"a,b\")", "F\\x80\\x83(\"a,b\")"},
        {"printv(1,2,3,4)", "F\\x80\\x84(1,2,3,4)"},
        {"noargs()", "F\\x80\\x86()"},
        {"p.Peek(3,4)", "H\\x81:V\\x89(3,4)"},
        {"x+p.Peek(3,4)", "V\\x80+H\\x81:V\\x89(3,4)"},  // the read is one operand of the sum
        {"\"a b\\n\"", "\"a b\\x0d\\x0a\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(translate(c.source), c.coded) << c.source;
        // Releases the texts this row left in the scratch, so they do not pile up over the table.
        freeScratchTexts(&f->scratch);
    }
    // The streamed front() is evaluated only when the assertion fails, which is when the list has
    // an entry, so it is never called on an empty list.
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(Translate, ErrorsWithTheirTextsAndSuggestions)
{
    struct ErrorCase {
        const char* source;
        const char* coded;
        std::vector<std::string> messages;
    };
    // The coded column shows what remains after a failure: positon*2 loses its operand and leaves
    // *2. In the last row the message for ad3 comes before the one for spees, although spees
    // stands first, because calls are replaced before plain operands.
    const ErrorCase cases[] = {
        {"spees", "", {"In line 0, \"spees\" -> [unknown operand or variable not defined..., did you mean 'speed' ?]"}},
        {"positon*2", "*2",
         {"In line 0, \"positon\" -> [unknown operand or variable not defined..., did you mean 'position' ?]"}},
        // Two characters lie within two of any longer name: the last variable found is named.
        {"zz+1", "+1", {"In line 0, \"zz\" -> [unknown operand or variable not defined..., did you mean 'gvs' ?]"}},
        {"ad3(1,2,3)", "", {"In line 0, \"ad3\" -> [unknown use of function..., did you mean 'add3' ?]"}},
        {"abcdefgh(1)", "", {"In line 0, \"abcdefgh\" -> [unknown use of function...]"}},
        {"a", "", {"In line 0, \"a\" -> [invalid expression...array used as single]"}},
        {"a.x", "", {"In line 0, \"a\" -> [invalid expression...array used as single]"}},
        {"x[1]", "", {"In line 0, \"x\" -> [invalid expression...single used as an array]"}},
        {"v[1]", "", {"In line 0, \"v\" -> [invalid expression...single struct used as an array]"}},
        {"gvs[1]", "", {"In line 0, \"gvs\" -> [invalid expression...structure used as single]"}},
        {"veloc.x", "",
         {"In line 0, \"veloc\" -> [variable misused as structure..., did you mean (vector)'velocity' ?]"}},
        {"veloc.x[1]", "",
         {"In line 0, \"veloc\" -> [array misused as structure..., did you mean (vector)'velocity' ?]"}},
        {"vs[x+1].w", "", {"In line 0, \"w\" -> [unknown field for structure...]"}},
        {"nosuch[x+1]", "", {"In line 0, \"nosuch[x+1]\" -> [unknown operand or variable not defined...]"}},
        // The count is checked; the call is still coded.
        {"add3(1,2)", "F\\x80\\x81(1,2)",
         {"In line 0, \"add3\" -> [invalid call of function, invalid number of parameters...]"}},
        {"noargs(1)", "F\\x80\\x86(1)",
         {"In line 0, \"noargs\" -> [invalid call of function, invalid number of parameters...]"}},
        // One line reports every failing operand.
        {"spees+ad3(1)", "+",
         {"In line 0, \"ad3\" -> [unknown use of function..., did you mean 'add3' ?]",
          "In line 0, \"spees\" -> [unknown operand or variable not defined..., did you mean 'speed' ?]"}},
    };
    for (const ErrorCase& c : cases) {
        // Needed per row, because the whole message list is compared.
        clearCompileErrors();
        EXPECT_EQ(translate(c.source), c.coded) << c.source;
        EXPECT_EQ(errors(), c.messages) << c.source;
        freeScratchTexts(&f->scratch);
    }
}

TEST_F(Translate, StructOperandAllowedLetsAGlobalStructElementStand)
{
    // With the flag at 0 the same gvs[1] is refused as a structure used as single. The flag stays
    // as the caller set it, so it has to be put back by hand.
    f->structOperandAllowed = 1;
    EXPECT_EQ(translate("gvs[1]"), "G\\x83:(1)");
    // Call arguments allow whole struct values.
    f->structOperandAllowed = 0;
    EXPECT_EQ(translate("vlen(gvs[1])"), "F\\x80\\x82(G\\x83:(1))");
    EXPECT_TRUE(errors().empty());
}

TEST_F(Translate, Conditions)
{
    // Each comparison becomes one letter: a for !=, b for ==, c for <=, d for >=, e for < and f
    // for >. A lone operand is compared with zero, so x becomes V\x80a0. The joins && and ||
    // shrink to one character, and a closing semicolon is dropped. Operators inside a string
    // literal are left as they are.
    const Case cases[] = {
        {"x", "V\\x80a0"},
        {"x<=y", "V\\x80cV\\x81"},
        {"x>=y", "V\\x80dV\\x81"},
        {"x<y", "V\\x80eV\\x81"},
        {"x>y", "V\\x80fV\\x81"},
        {"x==-1", "V\\x80b-1"},
        {"x!=pn;", "V\\x80aP\\x80"},
        {"x==1&&y>2||pn!=3", "V\\x80b1&V\\x81f2|P\\x80a3"},
        {"(x>1)&&(y<2)", "(V\\x80f1)&(V\\x81e2)"},
        {"((x>1))", "((V\\x80f1))"},
        {"strcmp(s,\"a|b\")==0", "X\\x84(V\\x85,\"a|b\")b0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hex(translateCondition(f, c.source)), c.coded) << c.source;
    }
    EXPECT_TRUE(errors().empty());
    // Unbalanced parentheses give null and add no message, whereas an unknown operand gives an
    // empty text and two messages. A caller has to handle both results.
    EXPECT_EQ(translateCondition(f, "x>1&&(y"), nullptr);
    EXPECT_STREQ(translateCondition(f, "zzz"), "");
    EXPECT_EQ(errors(), (std::vector<std::string>{
                            "In line 0, \"zzz\" -> [unknown operand or variable not defined...]",
                            "In line 0, \"zzz\" -> [invalid boolean expression...(unknown operand)]",
                        }));
}

TEST_F(Translate, CharacterLiteralsSizeofAndFlattening)
{
    // A literal becomes the decimal code of its character, so 'A'+1 turns into 65+1. An apostrophe
    // inside a double-quoted string starts no literal, and an unclosed literal is left alone.
    const Case literals[] = {
        {"'A'+1", "65+1"}, {"'\\0'", "0"}, {"x=='\"'", "x==34"}, {"'\\''", "39"},
        {"'\\\\'", "92"}, {"'\\'+1", "92+1"},  {"\"it's\"", "\"it's\""}, {"'\\xff'", "92"}, {"'a", "'a"},
    };
    for (const Case& c : literals) {
        char text[64];
        // The rewrite happens in place, so it needs a writable copy; the size passed is that of
        // the whole array, terminator included.
        std::strcpy(text, c.source);
        ASSERT_TRUE(replaceCharLiterals(text, sizeof text));
        EXPECT_STREQ(text, c.coded) << c.source;
    }
    // The byte e9 is 233, which as a signed char is 233 - 256 = -23. The number may thus need more
    // room than a literal has, and a refusal must leave the text untouched.
    char high[8] = "'\xe9'";
    ASSERT_FALSE(replaceCharLiterals(high, 3));  // "-23" and its end need 4 characters
    EXPECT_STREQ(high, "'\xe9'");
    ASSERT_TRUE(replaceCharLiterals(high, sizeof high));
    EXPECT_STREQ(high, "-23");

    // Both a type name and a struct variable give the size of the struct. An unknown name or a
    // plain variable gives 0, and quoted text is not searched.
    const Case sizes[] = {
        {"sizeof(vector)", "12"}, {"sizeof(nothing)", "0"}, {"sizeof(b)*2", "40*2"},
        {"sizeof(v)", "12"},      {"sizeof(gv)+1", "12+1"}, {"sizeof(x)", "0"},
        {"x=1", "x=1"},           {"\"sizeof(vector)\"", "\"sizeof(vector)\""},
    };
    for (const Case& c : sizes) {
        char text[64];
        std::strcpy(text, c.source);
        // No buffer size is passed; in these rows the number is shorter than the sizeof text it
        // replaces.
        replaceSizeof(f, text);
        EXPECT_STREQ(text, c.coded) << c.source;
    }

    // Only two index pairs directly after each other on a known array are joined. Variable indexes
    // are put in parentheses so that an index such as x+1 would still be multiplied as a whole.
    const Case flattened[] = {
        {"gm[x][y]", "gm[(y)+4*(x)]"},
        {"gm[1][2].z", "gm[6].z"},
        {"gm[1]+gm[2]", "gm[1]+gm[2]"},
        {"zz[1][2]", "zz[1][2]"},
    };
    for (const Case& c : flattened) {
        char text[64];
        std::strcpy(text, c.source);
        ASSERT_TRUE(flattenTwoDimensionalIndex(f, text, sizeof text));
        EXPECT_STREQ(text, c.coded) << c.source;
    }
    // The result gm[(y)+4*(x)] has 13 characters and needs 14 bytes, more than the 12 here, so the
    // call fails and the text stays as it was.
    char small[12] = "gm[x][y]";
    EXPECT_FALSE(flattenTwoDimensionalIndex(f, small, sizeof small));
    EXPECT_STREQ(small, "gm[x][y]");
}

TEST_F(Translate, NamesOfStringAndMathsFunctions)
{
    // Row 0 is a valid answer, so a failed lookup is -1 here. The maths lookup below returns a
    // letter and can use 0 instead.
    EXPECT_EQ(findBuiltinStringFunction(f, "memset"), 0);
    EXPECT_EQ(findBuiltinStringFunction(f, "newstring"), 3);
    // Blanks in the name are skipped, even in the middle.
    EXPECT_EQ(findBuiltinStringFunction(f, " str cpyofs"), 17);
    EXPECT_EQ(findBuiltinStringFunction(f, "sscan"), 16);
    EXPECT_EQ(findBuiltinStringFunction(f, "strfoo"), -1);
    EXPECT_EQ(mathsLetterOfName("asin"), 'w');
    EXPECT_EQ(mathsLetterOfName("sinp"), 'r');
    // The whole name has to match; beginning with sin is not enough.
    EXPECT_EQ(mathsLetterOfName("sinh"), 0);
    EXPECT_EQ(findParameterIndex(f, "ps"), 2);
    // x is a local, and only parameters are searched.
    EXPECT_EQ(findParameterIndex(f, "x"), -1);
}

TEST_F(Translate, LongAndDeepTextsAreRefused)
{
    std::string deep;
    for (int i = 0; i < 300; ++i) {
        deep += "abs(";
    }
    deep += "x" + std::string(300, ')');
    EXPECT_EQ(translate(deep.c_str()), "");
    // Six pairs of parentheses are still peeled, and the refused text before it has not disturbed
    // the next translation.
    EXPECT_EQ(translate("((((((x))))))"), "V\\x80");
    std::string longSum = "x";
    for (int i = 0; i < 100; ++i) {
        longSum += "+speed";
    }
    EXPECT_EQ(translate(longSum.c_str()), "");
    EXPECT_FALSE(errors().empty());
    // The quoted part is empty: the message does not repeat the long text.
    EXPECT_EQ(errors().back(), "In line 0, \"\" -> [text too long...]");
}
