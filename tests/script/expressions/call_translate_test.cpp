/*
 * Feeds argument lists through the call translator and compares both the result and the exact
 * compile errors. Coded text goes through check, which builds the argument nodes for a callee,
 * dumps them as text and frees them, while source text goes through the translateArgumentList
 * family. The tests share the fixture's function f, whose flags, scratch depth and error list
 * carry over from one call to the next. A test that expects an empty error list therefore clears
 * it after a step that reports.
 */
#include "script/expressions/call_translate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../expr_fixture.h"
#include "script/expressions/expr_tree.h"

using namespace exprtest;

namespace {

class Calls : public ExprFixture {
protected:
    // Argument nodes of `coded` checked against function n; the nodes as text.
    std::string check(int32_t n, const std::string& coded)
    {
        // The list belongs to this helper: it is dumped into a string of its own first and freed
        // afterwards, so a case never holds a node.
        ExprNode* list = checkBuiltinArguments(f, f, functionAt(n), coded.c_str());
        const std::string text = dump(list);
        freeExprTree(list);
        return text;
    }
};

// Spells an operand code: the kind letter, then one byte of 128 plus the index, so index 7 with
// 'V' gives V\x87. The index must lie in 0 to 127; 128 would wrap the byte to 0 and end the C
// string the code is passed in.
std::string codeOf(char letter, int32_t i)
{
    std::string s(1, letter);
    s += static_cast<char>(128 + i);
    return s;
}

// One row of the table. An empty messages list demands that nothing is reported, since the whole
// list is compared.
struct CallCase {
    int32_t callee;
    std::string coded;
    std::string nodes;
    std::vector<std::string> messages;
};

}  // namespace

TEST_F(Calls, ArgumentsCheckedAgainstParameters)
{
    // In the expected dumps the number after k is the node kind and the one after # its index,
    // followed by any text in quotes, the left and right child in parentheses and the next
    // argument in brackets. The first row thus reads as three k255 nodes, the second with the sum
    // k1(k6#0,2) as its right child.
    const CallCase cases[] = {
        // Int and float parameters: a tree per argument; a whole struct is refused.
        {FN_ADD3, "1," + codeOf('V', X) + "+2,3", "k255#0(_,1)[k255#0(_,k1(k6#0,2))[k255#0(_,3)]]", {}},
        {FN_CTX, codeOf('V', V), "k255#0(_,k49#7)",
         {"In line 0, \"v must be a value not a vector\" -> [Parameter does not match]"}},
        // Struct parameters (vector).
        {FN_VLEN, codeOf('V', V), "k255#0'V\\x87'", {}},
        {FN_VLEN, codeOf('V', VS) + ":(1)", "k255#0'V\\x88:(1)'", {}},
        {FN_VLEN, codeOf('V', X) + "+" + codeOf('V', Y), "k255#0'V\\x80+V\\x81'",
         {"In line 0, \"a vector can not be volatile\" -> [Parameter invalid]"}},
        {FN_VLEN, "T\x01", "k255#0'T\\x01'",
         {"In line 0, \"PI is a constant, you must set a -vector-\" -> [Parameter do not match]"}},
        {FN_VLEN, codeOf('V', X), "k255#0'V\\x80'",
         {"In line 0, \"x must be a -vector- not an int\" -> [Parameter do not match]"}},
        {FN_VLEN, codeOf('V', Y), "k255#0'V\\x81'",
         {"In line 0, \"y must be a -vector- not a float\" -> [Parameter do not match]"}},
        {FN_VLEN, codeOf('V', Q), "k255#0'V\\x8a'",
         {"In line 0, \"q must be a -vector- not a quaternion\" -> [Parameter do not match]"}},
        {FN_VLEN, codeOf('V', S), "k255#0'V\\x85'", {"In line 0, \"\" -> [Parameter do not match]"}},
        {FN_VLEN, codeOf('G', GV), "k255#0'G\\x82'", {}},
        // String parameters: a literal's content with index -666, or a variable reference.
        {FN_SAY, "\"hello\"", "k255#-666'hello'", {}},
        {FN_SAY, "\"a\\\"b\"", "k255#-666'a\"b'", {}},
        {FN_SAY, codeOf('V', S), "k255#5'V\\x85'", {}},
        {FN_SAY, codeOf('P', 2), "k255#2'P\\x82'", {}},
        {FN_SAY, codeOf('V', B) + "~\x83", "k255#11'V\\x8b~\\x83'", {}},
        {FN_SAY, codeOf('V', B) + "~\x80", "k255#11'V\\x8b~\\x80'",
         {"In line 0, \"Needs a string field.\" -> [Parameter error]"}},
        {FN_SAY, codeOf('V', X), "k255#0'V\\x80'",
         {"In line 0, \"Needs a string or $name$ pointer.\" -> [Parameter error]"}},
        {FN_SAY, "12", "k255#0", {"In line 0, \"Needs a string or $name$ pointer.\" -> [Parameter error]"}},
        // Messages never stop the list: later arguments are tested too.
        {FN_F, codeOf('V', V) + "," + codeOf('V', V) + ",3", "k255#0(_,k49#7)[k255#0(_,k49#7)[k255#0]]",
         {"In line 0, \"v must be a value not a vector\" -> [Parameter does not match]",
          "In line 0, \"v must be a value not a vector\" -> [Parameter does not match]",
          "In line 0, \"Needs a string or $name$ pointer.\" -> [Parameter error]"}},
        // A string literal holding a comma stays one argument; commas inside calls are theirs.
        {FN_SAY, "\"a,b\"", "k255#-666'a,b'", {}},
        // The byte after a T is a row number, never a comma.
        {FN_ADD3, "F\x80\x81(1,2,3),T,2",
         "k255#0(_,k11#1'1,2,3'[k255#0(_,1)[k255#0(_,2)[k255#0(_,3)]]])[k255#0(_,k255#44)]", {}},
        {FN_ADD3, "", "_", {}},
    };
    for (const CallCase& c : cases) {
        // The messages are compared as a whole list, so those of the previous row must be gone
        // first.
        clearCompileErrors();
        EXPECT_EQ(check(c.callee, c.coded), c.nodes) << hex(c.coded.c_str());
        EXPECT_EQ(errors(), c.messages) << hex(c.coded.c_str());
    }
    // Read once the table is done, so this shows that the string rows left the flag set on the
    // callee itself, not which row did it.
    EXPECT_EQ(functionAt(FN_SAY)->copyBackStrings, 1);
    EXPECT_EQ(functionAt(FN_ADD3)->copyBackStrings, 0);
}

TEST_F(Calls, ArgumentListTranslation)
{
    // Blanks outside quotes are dropped and those inside are kept. The comma in the literal does
    // not split it, so the count is three, as add3 needs, and the two characters \n become the
    // bytes 0d 0a.
    EXPECT_EQ(hex(translateArgumentList(f, FN_ADD3, "1, x ,\"a, b\\n\"")), "1,V\\x80,\"a, b\\x0d\\x0a\"");
    EXPECT_TRUE(errors().empty());
    // A wrong count is reported, yet the translated text still comes back.
    EXPECT_EQ(hex(translateArgumentList(f, FN_CTX, "1,2")), "1,2");
    EXPECT_EQ(errors(), (std::vector<std::string>{
                            "In line 0, \"ctx\" -> [invalid call of function, invalid number of parameters...]"}));
    clearCompileErrors();
    EXPECT_EQ(hex(translateArgumentList(f, FN_NOARGS, "")), "");
    // Callee -1 names no function, so no count is checked, and the whole structs v and gvs[1] are
    // accepted as arguments.
    EXPECT_EQ(hex(translateArgumentList(f, -1, "v,gvs[1]")), "V\\x87,G\\x83:(1)");
    // One argument for add3 would be a count error in the checking variant; here it passes without
    // a message.
    EXPECT_EQ(hex(translateArgumentListUnchecked(f, FN_ADD3, "1")), "1");
    EXPECT_TRUE(errors().empty());
    // The plain variants leave this flag alone even with a string literal among the arguments;
    // only the string variant below sets it.
    EXPECT_EQ(f->usesStringFunctions, 0);
    translateStringArguments(f, -1, "s");
    EXPECT_EQ(f->usesStringFunctions, 1);
    // Both values are changed on f during a translation and must be back at 0, or the next
    // expression would start at a wrong depth or accept a whole struct.
    EXPECT_EQ(f->scratch.translateDepth, 0);
    EXPECT_EQ(f->structOperandAllowed, 0);
}

TEST_F(Calls, NestingBeyondTheTranslateBuffersIsRefused)
{
    std::string text = "1";
    // Wraps the text once per round, giving printv(printv(...(1)...)) with 17 calls inside each
    // other.
    for (int i = 0; i < 17; ++i) {
        text = "printv(" + text + ")";
    }
    translateExpression(f, text.c_str());
    ASSERT_FALSE(errors().empty());
    // The searched text has 26 characters and a closing bracket follows it, so finding it 27 from
    // the end means that the message ends with it.
    EXPECT_EQ(errors().front().find("calls nested too deeply..."), errors().front().size() - 27);
    // The refusal must unwind the depth as well, not just the successful path.
    EXPECT_EQ(f->scratch.translateDepth, 0);
}

TEST_F(Calls, VariadicArgumentsGuessTheirKinds)
{
    // Five arguments: a number, a literal, a string variable, a whole vector and an int sum.
    const std::string coded = "1,\"hi\"," + codeOf('V', S) + "," + codeOf('V', V) + "," + codeOf('V', X) + "+2";
    ExprNode* list = buildVariadicArguments(f, f, functionAt(FN_PRINTV), coded.c_str());
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->argRecords, nullptr);
    // Five kinds and the VAR_NONE record that ends the array. The int arguments 1 and x+2 are
    // recorded as VAR_FLOAT too.
    const int32_t kinds[] = {VAR_FLOAT, VAR_TEXT, VAR_TEXT, VAR_STRUCT, VAR_FLOAT, VAR_NONE};
    for (int32_t k = 0; k < 6; ++k) {
        EXPECT_EQ(list->argRecords[k].kind, kinds[k]) << k;
        // Stays -1 even for the record of the vector argument, so the kind alone tells that it is
        // a struct.
        EXPECT_EQ(list->argRecords[k].structType, -1);
        EXPECT_EQ(list->argRecords[k].count, -1);
        EXPECT_EQ(list->argRecords[k].ownsData, 1);
    }
    EXPECT_EQ(dump(list), "k255#0(_,1)[k255#-666'hi'[k255#5'V\\x85'[k255#0'V\\x87'[k255#0(_,k1(k6#0,2))]]]]");
    EXPECT_EQ(functionAt(FN_PRINTV)->copyBackStrings, 1);
    freeExprTree(list);
    // An empty argument text yields no list at all, so there is no node to carry an argRecords
    // array.
    EXPECT_EQ(buildVariadicArguments(f, f, functionAt(FN_PRINTV), ""), nullptr);
}

TEST_F(Calls, Suggestions)
{
    // The message comes first and the hint is appended to it; without a near name the message
    // returns unchanged, as the next two lines show.
    EXPECT_STREQ(suggestVariableName(f, "m", "positon"), "m, did you mean 'position' ?");
    EXPECT_STREQ(suggestVariableName(f, "m", "qqqqqqqqq"), "m");
    EXPECT_STREQ(suggestVariableName(f, "m", ""), "m");
    EXPECT_STREQ(suggestStructVariableName(f, "m", "velo"), "m, did you mean (vector)'velocity' ?");
    // The search uses the name before the parenthesis, so the arguments do not add to the
    // difference between ad3 and add3.
    EXPECT_STREQ(suggestFunctionName(f, "m", "ad3(1,2)"), "m, did you mean 'add3' ?");
    EXPECT_STREQ(suggestFunctionName(f, "m", "sya"), "m, did you mean 'say' ?");
    EXPECT_STREQ(suggestFunctionName(f, "m", "sayy(1)"), "m, did you mean 'say' ?");  // one character too many
    EXPECT_STREQ(suggestFunctionName(f, "m", "qqqq"), "m");  // no name close enough
    // Three characters longer than every function name: nothing to suggest.
    EXPECT_STREQ(suggestFunctionName(f, "m", "abcdefghi"), "m");
    // Compares the pointer and not the characters: the answer lives in f->suggestionText, so the
    // caller has nothing to free.
    EXPECT_EQ(suggestFunctionName(f, "m", "x"), f->suggestionText);
}
