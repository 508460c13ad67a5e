/*
 * Checks the text helpers that statement translation is built on, each called directly with small
 * strings or a bare translator. Operands are classified, split and given swizzles as plain text;
 * names are then looked up in the translator's tables of registers, constants, parameters and
 * assigned variables. Several helpers work from a shared string pool, so tests reset it before
 * they count on its state. Failures show up as an error flag in the translator, a failed pool or a
 * special return value, and the tests check that tables and counts survive them.
 */
#include "shader/statements/operands.h"

#include "shader/translator_lists.h"

#include "../translator_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

using shader_test::TranslatorPtr;
using shader_test::newTranslator;
using shader_test::owned;

// Appends without looking at the table's capacity, which is enough for the single scalar used
// here.
void addScalar(ShaderTranslator& t, const char* name) { shtCopyText(t.scalarVariables[t.scalarVariableCount++], name); }

TEST(Operands, IndexOfSkipsPrefixesAndBrackets) {
    struct Case {
        const char* operand;
        char c;
        int32_t index;
    };
    // A leading "i.", "pixel." or "indexed." belongs to the register name, so the search goes on
    // to the next point; "i.x" has no other, and its first one counts. Points in square brackets
    // are skipped. After a round bracket the outer point wins, and the inner one is taken only
    // when nothing follows.
    const Case cases[] = {
        {"i.t0.xy", '.', 4}, {"pixel.t0.x", '.', 8}, {"oPos.xy", '.', 4},    {"c[a.x].y", '.', 6},
        {"i.x", '.', 1},     {"-i.t0.x", '.', 5},    {"-i.x", '.', 2},       {"indexed.v3.x", '.', 10},
        {"-a.x", '.', 2},    {"float4(a.x).y", '.', 11}, {"float4(a.x)", '.', 8}, {"col", '.', -1},
        {"", '.', -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shtOperandIndexOf(c.operand, c.c), c.index) << c.operand;
}

TEST(Operands, SimpleNumericAndCallForms) {
    // A leading minus and a leading "1-" are sign forms, so "1-a.x" is still simple. One more
    // operator, as in "1-a-b", makes an operand compound.
    for (const char* simple : {"-0.5", "1-a.x", "r3.xy", "-x", "c[2]"})
        EXPECT_TRUE(shtIsSimpleOperand(simple)) << simple;
    EXPECT_TRUE(shtIsSimpleOperand(nullptr));
    for (const char* complex : {"a*b", "sin(x)", "-a+b", "a|b", "1-a-b"})
        EXPECT_FALSE(shtIsSimpleOperand(complex)) << complex;

    // The check only rules out foreign characters, so "." and the empty text pass as well. A true
    // result does not promise a digit.
    for (const char* number : {"0.5f", "-1", ".", "", "12"})
        EXPECT_TRUE(shtIsNumericLiteral(number)) << number;
    for (const char* other : {"f", "1f0", "1.0ff", "x", "0x1"})
        EXPECT_FALSE(shtIsNumericLiteral(other)) << other;
    EXPECT_FALSE(shtIsNumericLiteral(nullptr));

    // The name has to be followed directly by its bracket, which keeps "samplehalf" from matching
    // "sample".
    EXPECT_TRUE(shtIsCallOf("sample(0,uv)", "sample"));
    EXPECT_FALSE(shtIsCallOf("samplehalf(0,uv)", "sample"));
    EXPECT_FALSE(shtIsCallOf("sample", "sample"));
}

TEST(Operands, SplitAtAdditiveAndSign) {
    shtResetPool();
    char* left = nullptr;
    char* right = nullptr;
    // A minus at the very start is a sign and not a split point, and operators inside brackets
    // belong to the inner expression.
    EXPECT_EQ(shtSplitAtAdditive("-a", &left, &right), 0);
    EXPECT_EQ(shtSplitAtAdditive("f(a+b)", &left, &right), 0);
    // The return value tells the operator: 0 for none, 1 for minus, 2 for plus.
    EXPECT_EQ(shtSplitAtAdditive("a-b", &left, &right), 1);
    EXPECT_STREQ(left, "a");
    EXPECT_STREQ(right, "b");
    EXPECT_EQ(shtSplitAtAdditive("a[i-1]+b", &left, &right), 2);
    EXPECT_STREQ(left, "a[i-1]");
    EXPECT_STREQ(right, "b");
    // Right after "*" or "/" a sign belongs to the factor, so the split falls at the later plus.
    EXPECT_EQ(shtSplitAtAdditive("a*-b+c", &left, &right), 2);
    EXPECT_STREQ(left, "a*-b");
    EXPECT_EQ(shtSplitAtAdditive("a/+b", &left, &right), 0);
    EXPECT_STREQ(shtApplySign("x", 0), "x");
    EXPECT_STREQ(shtApplySign("x", 1), "-x");
    // Code 2 means "1-" here, while 2 from shtSplitAtAdditive means plus; the two sets of codes
    // must not be mixed.
    EXPECT_STREQ(shtApplySign("x", 2), "1-x");
    EXPECT_FALSE(shtPoolFailed());
}

// The pool never writes past a slot or its table: an over-long text or a 1,025th slot marks it failed.
TEST(Operands, PoolLimits) {
    shtResetPool();
    const std::string longText(100, 'a');
    // The text is cut to 63 characters plus the terminator, and the failure is remembered until
    // the next reset.
    EXPECT_EQ(std::strlen(shtPoolCopy(longText.c_str())), 63u);
    EXPECT_TRUE(shtPoolFailed());
    shtResetPool();
    for (int32_t i = 0; i < SHT_POOL_SLOTS; ++i)
        shtPoolString();
    // Using every slot is still fine; only the request after the last one fails.
    EXPECT_FALSE(shtPoolFailed());
    shtPoolCopy("x");
    EXPECT_TRUE(shtPoolFailed());
    shtResetPool();
    EXPECT_FALSE(shtPoolFailed());
}

TEST(Operands, SplitArgumentsKeepsToCapacity) {
    shtResetPool();
    char* pieces[2] = {};
    // The return value counts all three pieces although only two are stored, so a caller has to
    // compare it with the capacity before reading the array.
    EXPECT_EQ(shtSplitArguments("a,f(b,c),d", pieces, 2), 3);
    EXPECT_STREQ(pieces[0], "a");
    EXPECT_STREQ(pieces[1], "f(b,c)");
    EXPECT_EQ(shtSplitArguments("", pieces, 2), 0);
    const std::string longPiece = "a," + std::string(70, 'b');
    // A piece too long for a pool slot gives -1, which keeps it apart from an empty list's 0.
    EXPECT_EQ(shtSplitArguments(longPiece.c_str(), pieces, 2), -1);
}

TEST(Operands, SwizzlesAndWidths) {
    TranslatorPtr t = newTranslator();
    addScalar(*t, "s");
    shtCopyText(t->parameterNames[0], "p");
    // Type 6 stands for two components, as the "p" row below expects.
    t->parameterTypes[0] = 6;
    struct Case {
        const char* operand;
        int32_t length, explicitLength, components;
    };
    // Letters that form no swizzle, as in "col.v", count as none, so the full width of 4 applies.
    // Numbers have no swizzle at all, marked by -1. A scalar has an explicit length of 1 even
    // without a point.
    const Case cases[] = {
        {"col", 4, 0, 4}, {"col.xy", 2, 2, 2}, {"col.v", 4, 0, 4}, {"3.0", 0, -1, 1},
        {"s", 4, 1, 1},   {"p", 4, 0, 2},      {"i.t0.xyz", 3, 3, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shtSwizzleLength(*t, c.operand), c.length) << c.operand;
        EXPECT_EQ(shtExplicitSwizzleLength(*t, c.operand), c.explicitLength) << c.operand;
        EXPECT_EQ(shtOperandComponentCount(*t, c.operand), c.components) << c.operand;
    }

    char out[64];
    shtFormatWithSwizzle(*t, out, sizeof out, "r0", "pos.xy");
    EXPECT_STREQ(out, "r0.xy");
    shtFormatWithSwizzle(*t, out, sizeof out, "r0", "0.5");
    EXPECT_STREQ(out, "r0.x");
    shtFormatWithSwizzle(*t, out, sizeof out, "r0", "1.25"); // a number's point is no swizzle
    EXPECT_STREQ(out, "r0.x");
    // A swizzle already on the register is kept; the operand's is added only to a bare one.
    shtFormatWithSwizzle(*t, out, sizeof out, "r0.z", "pos.xy");
    EXPECT_STREQ(out, "r0.z");
    shtFormatWithSwizzle(*t, out, sizeof out, "r0", "s");
    EXPECT_STREQ(out, "r0.x");
    shtFormatWithSwizzleOfTwo(*t, out, sizeof out, "r0", "n.v", "a.xy");
    EXPECT_STREQ(out, "r0.xyzw");
    // Without a swizzle on the first operand the second decides; "n.v" above has a point, so it
    // settles the width itself.
    shtFormatWithSwizzleOfTwo(*t, out, sizeof out, "r0", "n", "a.xy");
    EXPECT_STREQ(out, "r0.xy");
    shtFormatWithSwizzleOfTwo(*t, out, sizeof out, "r0", "n", "2");
    EXPECT_STREQ(out, "r0.x");
    // "r0.xy" needs six bytes with its terminator. When it does not fit, the buffer is emptied and
    // the syntax flag set, so a shortened register name never gets out.
    char small[4];
    shtFormatWithSwizzle(*t, small, sizeof small, "r0", "pos.xy");
    EXPECT_STREQ(small, "");
    EXPECT_EQ(t->errorFlags[errorSyntax], 1);

    char destination[16] = "r2";
    shtAppendSwizzleOf(*t, "r1.xy", destination, sizeof destination);
    EXPECT_STREQ(destination, "r2.xy");
    char swizzled[16] = "r2.z";
    shtAppendSwizzleOf(*t, "r1.xy", swizzled, sizeof swizzled);
    EXPECT_STREQ(swizzled, "r2.z");
    char full[16] = "r2";
    shtAppendSwizzleOf(*t, "r1.v", full, sizeof full);
    EXPECT_STREQ(full, "r2");
}

TEST(Operands, ArrayOperandsAndTypeWords) {
    char out[64];
    // Starts at 7 so that the expected 0 proves the call wrote it.
    int32_t index = 7;
    shtSplitArrayOperand("c", out, sizeof out, index);
    EXPECT_STREQ(out, "c[");
    EXPECT_EQ(index, 0);
    shtSplitArrayOperand("c[3]", out, sizeof out, index);
    EXPECT_STREQ(out, "c[");
    EXPECT_EQ(index, 3);
    shtSplitArrayOperand("c[i]", out, sizeof out, index);
    // An index that is a variable goes through the address register, and the fixed part becomes 0.
    EXPECT_STREQ(out, "c[A0.x+");
    EXPECT_EQ(index, 0);

    EXPECT_EQ(shtTypeWordLength("iovec4pos"), 6);
    EXPECT_EQ(shtTypeWordLength("float3normal"), 6);
    EXPECT_EQ(shtTypeWordLength("tmp"), 0);

    const float* four = shtParseFourFloats("1,2");
    EXPECT_EQ(four[0], 1.0f);
    EXPECT_EQ(four[1], 2.0f);
    EXPECT_EQ(four[2], 0.0f);
    EXPECT_EQ(four[3], 0.0f);
    // An unreadable entry gives 0 and keeps its place, so the later numbers do not shift; the
    // seventeenth is ignored.
    const float* sixteen = shtParseFloatList("1,x,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17");
    EXPECT_EQ(sixteen[1], 0.0f);
    EXPECT_EQ(sixteen[15], 16.0f);
}

TEST(Operands, RegisterNameTablesOfTheHlslTarget) {
    TranslatorPtr t = newTranslator();
    shtBuildRegisterNameTables(*t, 2);
    EXPECT_EQ(t->outputRenameCount, 22);
    EXPECT_EQ(t->functionInputRenameCount, 11);
    ASSERT_EQ(t->inputRenameCount, 1);
    EXPECT_STREQ(t->inputRenames[0].name, "Address");
    EXPECT_STREQ(t->inputRenames[0].target, "a0.x");
    EXPECT_STREQ(t->outputRenames[10].target, "o.t7");
    EXPECT_STREQ(t->outputRenames[21].name, "Tex7");
    EXPECT_STREQ(t->functionInputRenames[3].target, "it0");
}

TEST(Operands, RenamesAndKnownNames) {
    TranslatorPtr t = newTranslator();
    shtBuildRegisterNameTables(*t, 2);
    EXPECT_STREQ(shtFindRegisterRename(*t, "oTexture0")->target, "o.t0");
    EXPECT_STREQ(shtFindRegisterRename(*t, "Tex0")->target, "i.t0");
    EXPECT_TRUE(shtIsIoOperand(*t, "-Diffuse.xyz"));
    EXPECT_TRUE(shtIsIoOperand(*t, "1-oPos"));
    EXPECT_FALSE(shtIsIoOperand(*t, "iPos"));
    // Look-ups outside a user function leave the request for static copies untouched.
    EXPECT_EQ(t->pixelInputStatics, 0);

    // In a user function only the function inputs count, and using one asks for the static copies.
    t->userFunctionMode = 1;
    EXPECT_EQ(shtFindRegisterRename(*t, "oPos"), nullptr);
    EXPECT_STREQ(shtFindRegisterRename(*t, "Tex1")->target, "it1");
    EXPECT_EQ(t->pixelInputStatics, 1);
    t->userFunctionMode = 0;

    t->vertexConstantNames[0] = owned("WORLD");
    t->vertexConstantCodes[0] = 1;
    t->pixelConstantNames[0] = owned("k");
    t->pixelConstantCount = 1;
    t->inputRenames[t->inputRenameCount++] = RegisterRename{"iNorm", "i.v3"};
    shtCopyText(t->parameterNames[1], "q");
    // 666 marks a name known from somewhere other than the script's assignments;
    // shtOperandVariableIndex returns it too, so it must not be used as an index.
    for (const char* known : {"0.5", "WORLD", "k.x", "oPos.xy", "iNorm.xyz", "Out", "q", "SCALAR_PI", "ZSCALE",
                              "r7", "WORLD[2]"})
        EXPECT_EQ(shtOperandKnown(*t, known), 666) << known;
    // SCALAR_PI is known by its full name and not by its prefix, and a register needs digits after
    // the "r".
    for (const char* unknown : {"tPos", "SCALAR_TWO", "r", "rx"})
        EXPECT_EQ(shtOperandKnown(*t, unknown), -1) << unknown;

    // The name is recorded without its swizzle, so "tPos.z" later finds the same entry.
    shtRecordAssignedName(*t, "tPos.xy");
    shtRecordAssignedName(*t, "u");
    EXPECT_EQ(shtOperandVariableIndex(*t, "tPos.z"), 0);
    EXPECT_EQ(shtOperandVariableIndex(*t, "u"), 1);
    EXPECT_EQ(shtOperandVariableIndex(*t, "WORLD"), 666);
    EXPECT_EQ(shtOperandVariableIndex(*t, "v"), -1);
    // A name too long for its slot is refused whole: the flag is set and the count stays at 2.
    shtRecordAssignedName(*t, std::string(40, 'n').c_str());
    EXPECT_EQ(t->errorFlags[errorSyntax], 1);
    EXPECT_EQ(t->assignmentTargetCount, 2);
}

TEST(Operands, ConstantLookUps) {
    TranslatorPtr t = newTranslator();
    t->vertexConstantNames[0] = owned("M");
    // Code 1 stands for a constant of four registers and code 2 for one, as the checks below show.
    t->vertexConstantCodes[0] = 1;
    t->vertexConstantNames[4] = owned("V");
    t->vertexConstantCodes[4] = 2;
    t->vertexConstantNames[5] = owned("V");
    t->vertexConstantCodes[5] = 2;
    EXPECT_STREQ(shtFindVertexConstant(*t, "V"), "V");
    // Of two vertex constants with the same name the first is found, whereas the pixel look-up
    // below gives the last.
    EXPECT_EQ(t->foundConstantIndex, 4);
    EXPECT_EQ(t->foundConstantRegisters, 1);
    shtFindVertexConstant(*t, "M");
    EXPECT_EQ(t->foundConstantRegisters, 4);
    EXPECT_EQ(shtFindVertexConstant(*t, "none"), nullptr);

    t->pixelConstantNames[0] = owned("P");
    t->pixelConstantNames[1] = owned("P");
    t->pixelConstantCount = 2;
    shtFindPixelConstant(*t, "P");
    EXPECT_EQ(t->foundConstantIndex, 1);
    EXPECT_EQ(t->foundConstantRegisters, 1);
    // On a match the translator takes over the allocated text. The return is 1 for the unknown
    // name below as well, so it does not tell the caller who owns the text.
    EXPECT_EQ(shtSetPixelConstantInitializer(*t, "P", owned("1.0f")), 1);
    EXPECT_EQ(t->foundConstantRegisters, 4);
    EXPECT_STREQ(t->pixelConstantDefaults[1], "1.0f");
    char* kept = owned("x");
    EXPECT_EQ(shtSetPixelConstantInitializer(*t, "none", kept), 1); // unchanged; the text stays ours
    std::free(kept);

    t->pixelVectorNames[0] = owned("value_coef");
    t->pixelVectorCount = 1;
    EXPECT_EQ(shtFindPixelVector(*t, "value_coef"), 0);
    EXPECT_EQ(shtFindPixelVector(*t, "Range"), -1);
    EXPECT_EQ(shtUsesValueCoef(*t), 1);
    t->vertexConstantNames[6] = owned("Range");
    // A vertex constant named Range without a default switches the use of value_coef off.
    EXPECT_EQ(shtUsesValueCoef(*t), 0);
    t->vertexConstantDefaults[6] = owned("0.0f"); // a defaulted constant does not count
    EXPECT_EQ(shtUsesValueCoef(*t), 1);
}

TEST(Operands, TemporaryRegisters) {
    TranslatorPtr t = newTranslator();
    t->heldRegisters[0] = t->heldRegisters[1] = t->heldRegisters[2] = 1;
    t->statementRegisters[3] = 1;
    // Registers 0 to 2 are held and 3 is taken by the statement, so 4 is the first free one. The
    // call marks it in both tables.
    EXPECT_EQ(shtAllocTempRegister(*t), 4);
    EXPECT_EQ(t->statementRegisters[4], 1);
    EXPECT_EQ(t->usedRegisters[4], 1);
    t->statementRegisters[5] = SHT_STATEMENT_PINNED;
    EXPECT_EQ(shtReserveRegister(*t), 3); // taken by the statement but not pinned
    for (int32_t r = 0; r < SHT_TEMP_REGISTERS; ++r)
        t->statementRegisters[r] = 1;
    int32_t used[SHT_TEMP_REGISTERS];
    // A copy taken before the failing call shows that running out of registers changes nothing.
    std::memcpy(used, t->usedRegisters, sizeof used);
    EXPECT_EQ(shtAllocTempRegister(*t), -1);
    EXPECT_EQ(std::memcmp(used, t->usedRegisters, sizeof used), 0);
    for (int32_t r = 0; r < SHT_TEMP_REGISTERS; ++r)
        t->statementRegisters[r] = SHT_STATEMENT_PINNED;
    EXPECT_EQ(shtReserveRegister(*t), -1);
}

TEST(UserFunctions, FunctionNameOfHead) {
    const char text[] = "float4 f(float2 m)\n{\n c=1;\n};\nvec3 g (a)\t{";
    // The second argument is the position of the opening brace; the head is read backwards from
    // there and its blanks are dropped.
    EXPECT_STREQ(shtFunctionNameOfHead(text, int32_t(std::strchr(text, '{') - text)), "f(float2m)");
    EXPECT_STREQ(shtFunctionNameOfHead(text, int32_t(std::strrchr(text, '{') - text)), "g(a)");
    EXPECT_STREQ(shtFunctionNameOfHead("{ }", 0), "<Unknown space-time>");
    EXPECT_STREQ(shtFunctionNameOfHead(")x{", 2), "<Unknown space-time>");
}

TEST(UserFunctions, RecordsInTextOrderOverThePasses) {
    TranslatorPtr t = newTranslator();
    // The text comes without blanks, so "float3f" has to be split by its type word into the type
    // and the name f.
    shtParseVertexFunctions(*t, "float3f(float2m,iofloat4o){c=m\nc\n}\nvec4g(){\nx=1\n}\n");
    ASSERT_EQ(t->vertexFunctionCount, 2);
    const UserFunction& f = t->vertexFunctions[0];
    EXPECT_STREQ(f.head, "f");
    EXPECT_EQ(f.resultType, 3);
    EXPECT_STREQ(f.parameters, "m,o");
    EXPECT_EQ(f.parameterTypes[0], 2);
    // The "io" prefix adds 4 to the width: float2 is 2 and iofloat4 is 4 + 4 = 8.
    EXPECT_EQ(f.parameterTypes[1], 8);
    EXPECT_STREQ(f.body, "c=m\nc\n");
    EXPECT_STREQ(f.fullHead, "float3f(float2m,iofloat4o)");
    EXPECT_STREQ(t->vertexFunctions[1].head, "g");
    shtParseVertexFunctions(*t, "h(a){a=1;};");
    // A further call appends to the records and does not replace them.
    EXPECT_EQ(t->vertexFunctionCount, 3);
    EXPECT_STREQ(t->vertexFunctions[2].body, "a=1\n");
    shtParseVertexFunctions(*t, nullptr);
    EXPECT_EQ(t->vertexFunctionCount, 3);
    EXPECT_EQ(t->errorFlags[errorSyntax], 0);

    shtParsePixelFunctions(*t, "FSRSample0(float2m){c=sample(0,m.xy)\nc\n}\n");
    EXPECT_EQ(shtFindPixelUserFunction(*t, "FSRSample0(uv)"), 0);
    EXPECT_EQ(shtFindPixelUserFunction(*t, "FSRSample1(uv)"), -1);
    EXPECT_EQ(shtFindPixelUserFunction(*t, "FSRSample0"), -1);
}

TEST(UserFunctions, RefusedFunctions) {
    const char* refused[] = {
        "f(a,b,c,d,e){x=1\n}\n",        // a fifth parameter
        "2f(a){x=1\n}\n",               // a name that is no identifier
        "f(a-b){x=1\n}\n",              // nor a parameter
        "f(a){x=1\n",                   // never closed
        "f(a){x=1\n}\nstray\n",         // text outside every function
    };
    for (const char* text : refused) {
        // A new translator for each text, since a flag left by one case would hide a missing one
        // in the next.
        TranslatorPtr t = newTranslator();
        shtParsePixelFunctions(*t, text);
        EXPECT_EQ(t->errorFlags[errorSyntax], 1) << text;
    }
    TranslatorPtr t = newTranslator();
    std::string many;
    for (int32_t i = 0; i < 25; ++i)
        many += "f" + std::to_string(i) + "(a){x=1\n}\n";
    shtParsePixelFunctions(*t, many.c_str());
    // The table holds 24 functions. The twenty-fifth is refused, the earlier ones stay, and the
    // error text names it.
    EXPECT_EQ(t->pixelFunctionCount, 24);
    EXPECT_EQ(t->errorFlags[errorSyntax], 1);
    EXPECT_STREQ(t->errorText, "f24(a)");
}

} // namespace
