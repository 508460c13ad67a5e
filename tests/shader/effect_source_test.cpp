/*
 * Runs the text preparation and the function-head parsers on tables of short inputs and compares
 * the exact results. Preparation cuts comments and expands the position and normal calls into a
 * form chosen by the kind, and a null result marks a call it refuses. The head parsers work in
 * place: they store type numbers in a record and leave just the names in the caller's buffer. The
 * character tests at the end cover hexadecimal digits and number characters.
 */
#include "shader/effect_source.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The prepared text, or "<null>".
std::string prepare(const std::string& text, int32_t kind) {
    char* prepared = shtPrepareEffectSource(text.c_str(), kind);
    if (prepared == nullptr)
        return "<null>";
    // The text is copied before the buffer goes, because the caller owns what preparation returns
    // and has to release it with free.
    std::string result = prepared;
    std::free(prepared);
    return result;
}

TEST(EffectSource, Preparation) {
    struct Case {
        const char* text;
        int32_t kind;
        const char* prepared;
    };
    // A comment ends before its line break, so "\r\n" survives. Kind -1 expands like 0, while 55
    // leaves calls as written yet still refuses a missing argument. Nested parentheses stay within
    // one argument: "f(a,b)" is the whole second argument. A call inside a comment is gone before
    // it could be refused.
    const Case cases[] = {
        {"// x\nA", 0, "\nA"},
        {"#x\nB", 0, "\nB"},
        {"a/b", 0, "a/b"},
        {"a = b; // last line", 0, "a = b; "},
        {"a;#c\r\nb", 0, "a;\r\nb"},
        {"GetPosition(p);", 0, "p.xyz = iPos.xyz;\n\tp.w=1.0;\n"},
        {"\tGetPosition(p); // c\nx", -1, "\tp.xyz = iPos.xyz;\n\tp.w=1.0;\n\nx"},
        {"GetNormal(n);", 0, "n.xyz = iNorm.xyz;\n\tn.w=0.0;\n"},
        {"GetPositionMatrix(o,WORLD);", 0, "o = iPos *4 WORLD;\n"},
        {"GetNormalMatrix(n,WORLD);", 0, "n = iNorm *3 WORLD;\n"},
        {"GetPositionMatrix(o,WORLD);", 1, "o = interpolate(iPos,iPos2,Interpolant,WORLD);\n"},
        {"GetNormalMatrix(n,M);", 1, "n = normal_interpolate(iNorm,iNorm2,Interpolant,M);\n\tn = normalise(n);\n"},
        {"GetPosition(p);", 1, "p = interpolate_base(iPos,iPos2,Interpolant);\n"},
        {"GetNormal(n);", 1, "n = normal_interpolate_base(iNorm,iNorm2,Interpolant);\n\tn = normalise(n);\n"},
        {"GetPositionMatrix(o,M);", 2,
         "o = iWeights.xxxx*iPos*4PALETTE[iWIndices.x] + iWeights.yyyy*iPos*4PALETTE[iWIndices.y];\n"},
        {"GetPosition(p);", 2,
         "p = iWeights.xxxx*iPos*4PALETTE[iWIndices.x] + iWeights.yyyy*iPos*4PALETTE[iWIndices.y];\n"},
        {"GetNormal(n);", 2,
         "n = iWeights.xxxx*iNorm*3PALETTE[iWIndices.x]  + iWeights.yyyy*iNorm*3PALETTE[iWIndices.y];\n"
         "\tn = normalise(n);\n"},
        {"GetPosition(p); // kept\nGetNormal(n);", 55, "GetPosition(p); \nGetNormal(n);"},
        {"GetPositionMatrix(o,f(a,b));", 0, "o = iPos *4 f(a,b);\n"},
        {"GetPositionMatrix(p)", 0, "<null>"},
        {"GetNormalMatrix(p);", 55, "<null>"},
        {"GetPosition();", 0, "<null>"},
        {"GetNormal(n", 1, "<null>"},
        {"GetPosition\n(p);", 0, "<null>"},
        {"// GetPosition()\n", 0, "\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(prepare(c.text, c.kind), c.prepared) << c.text << " kind " << c.kind;
}

TEST(EffectSource, TextsBeyondTheOldWorkAreaArePreparedWhole) {
    std::string text;
    while (text.size() < 300000)
        text += "GetPosition(p); // comment\n";
    const std::string prepared = prepare(text, 0);
    ASSERT_NE(prepared, "<null>");
    // One source line has 27 characters, so the loop stops at 11112 lines, 300024 characters. A
    // line becomes 29 characters, the last being its own line break, which gives 322248.
    EXPECT_EQ(prepared.size(), text.size() / 27 * std::string("p.xyz = iPos.xyz;\n\tp.w=1.0;\n\n").size());
}

TEST(FunctionHeads, ReturnType) {
    struct Case {
        const char* head;
        int32_t type;
        const char* name;
    };
    // No blank is needed between type and name: "float3f" is type 3 and name "f". A head without a
    // known type word, even an empty one, counts as type 4 and keeps its text.
    const Case cases[] = {
        {"float3 f", 3, "f"}, {"vec4 g", 4, "g"},     {"float3f", 3, "f"},     {"", 4, ""},
        {"float k", 1, "k"},  {"vector2h", 2, "h"},   {"vec3 m", 3, "m"},      {"myfunc", 4, "myfunc"},
        {"float4 q", 4, "q"}, {"float2 r", 2, "r"},
    };
    for (const Case& c : cases) {
        UserFunction* record = new UserFunction{};
        // The parser cuts the type word out of the text it is given, so it needs a writable copy
        // and not the literal.
        char head[64];
        std::snprintf(head, sizeof head, "%s", c.head);
        shtParseReturnType(*record, head);
        EXPECT_EQ(record->resultType, c.type) << c.head;
        EXPECT_STREQ(head, c.name) << c.head;
        delete record;
    }
}

TEST(FunctionHeads, ParameterTypes) {
    struct Case {
        const char* parameters;
        int32_t count;
        std::vector<int32_t> types;
        const char* names;
    };
    // Plain types are numbered by component count and "io" adds 4, so "iovec3" is 3 + 4 = 7; 0
    // means no type word. In the five-parameter row the types of the first four are compared.
    const Case cases[] = {
        {"vec4 pos,float zval", 2, {4, 1}, "pos,zval"},
        {"vec4pos,floatzval", 2, {4, 1}, "pos,zval"},
        {"iofloat2 a,iovec3 b,iovector4c,float2 d", 4, {6, 7, 8, 2}, "a,b,c,d"},
        {"iofloat x", 1, {5}, "x"},
        {"plain", 1, {0}, "plain"},
        {"", 0, {}, ""},
        {"float a,float b,float c,float d,float2 e", 5, {1, 1, 1, 1}, "a,b,c,d,e"},
    };
    for (const Case& c : cases) {
        UserFunction* record = new UserFunction{};
        char parameters[128];
        std::snprintf(parameters, sizeof parameters, "%s", c.parameters);
        EXPECT_EQ(shtParseParameterTypes(*record, parameters), c.count) << c.parameters;
        for (size_t i = 0; i < c.types.size(); ++i)
            EXPECT_EQ(record->parameterTypes[i], c.types[i]) << c.parameters << " #" << i;
        EXPECT_STREQ(parameters, c.names) << c.parameters;
        delete record;
    }
    UserFunction* record = new UserFunction{};
    // A piece of 300 characters makes the parser return -1 instead of a count.
    std::string longPiece = "float a," + std::string(300, 'b');
    EXPECT_EQ(shtParseParameterTypes(*record, longPiece.data()), -1);
    delete record;
}

TEST(FunctionHeads, CharacterTests) {
    // Lower-case letters give 0 just like '0' itself, so a result of 0 does not prove that the
    // character was a digit.
    const std::pair<char, int32_t> hex[] = {{'0', 0}, {'1', 1}, {'9', 9}, {'A', 10}, {'F', 15},
                                            {'G', 0}, {'a', 0}, {'f', 0}, {' ', 0}};
    for (const auto& [c, value] : hex)
        EXPECT_EQ(shtHexDigitValue(c), value) << c;
    for (char c : std::string("0123456789."))
        EXPECT_TRUE(shtIsNumberChar(c)) << c;
    for (char c : std::string("-+fe x"))
        EXPECT_FALSE(shtIsNumberChar(c)) << c;
}

} // namespace
