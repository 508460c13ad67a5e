#include "script/run/coded_eval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../exec_fixture.h"
#include "script/compile/name_lookups.h"

namespace {

using namespace exec_test;

class CodedEval : public ExecTest {
protected:
    int32_t evalInt(const std::string& text) { return evalCodedText(f, text.c_str(), 0, static_cast<int32_t>(text.size())); }
    float evalFloat(const std::string& text)
    {
        return evalCodedTextFloat(f, text.c_str(), 0, static_cast<int32_t>(text.size()));
    }
};

TEST_F(CodedEval, NumbersAndArithmeticGroupFromTheLeft)
{
    struct Case {
        const char* text;
        int32_t asInt;
        float asFloat;
    };
    const Case cases[] = {
        {"(7)", 7, 7.0f},          {"-3.5", -3, -3.5f},      {"3.9", 3, 3.9f},         {"10-2-3", 5, 5.0f},
        {"10-2+3", 11, 11.0f},     {"10+2-3", 9, 9.0f},      {"8/4/2", 1, 1.0f},       {"8/4*2", 4, 4.0f},
        {"7#3", 1, 1.0f},          {"-7#3", -1, -1.0f},      {"2*3+4*5", 26, 26.0f},   {"((2+3))*4", 20, 20.0f},
        {"(1+2)*(3-5)", -6, -6.0f}, {"", 0, 0.0f},           {"7/2", 3, 3.5f},         {"-7/2", -3, -3.5f},
        {"5/0", 999999, INFINITY}, {"5#0", 999999, 999999.0f}, {"2147483647+1", INT32_MIN, 2147483648.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(evalInt(c.text), c.asInt) << c.text;
        EXPECT_FLOAT_EQ(evalFloat(c.text), c.asFloat) << c.text;
    }
}

TEST_F(CodedEval, VariablesElementsAndFields)
{
    makeIntLocal(f, 0, 5);
    makeFloatLocal(f, 1, 2.75f);
    makeIntArray(f, 2, 4);
    local(2).intData[2] = 40;
    makeText(f, 3, 4, "\xc8");
    makeStruct(f, 4, 0, 2);  // two vectors
    local(4).floatData[0] = 1.5f;
    local(4).floatData[4] = -8.25f;  // element 1, y
    const std::string a = code('V', 0);
    const std::string b = code('V', 1);
    // A sign after another operator belongs to its operand, as in trees: a - -b, a * -b.
    EXPECT_EQ(evalInt(a + "-" + "-" + b), 7);
    EXPECT_FLOAT_EQ(evalFloat(a + "-" + "-" + b), 7.75f);
    EXPECT_EQ(evalInt(a + "*-" + b), -13);  // float parts: -13.75 truncated once
    EXPECT_FLOAT_EQ(evalFloat(a + "*-" + b + "+1"), -12.75f);
    EXPECT_EQ(evalInt("-" + a + "*2"), -10);
    EXPECT_EQ(evalInt(a + "/-2#+3"), -2);  // (5 / -2) # 3
    EXPECT_EQ(evalInt(code('V', 2, ":(1+1)")), 40);
    EXPECT_EQ(evalInt(code('V', 2, ":(4)")), 0);   // outside: reads 0
    EXPECT_EQ(evalInt(code('V', 2, ":(-1)")), 0);
    EXPECT_EQ(evalInt(code('V', 3, ":(0)")), 200);  // unsigned character
    EXPECT_EQ(evalInt(code('V', 3, ":(9)")), 0);
    EXPECT_FLOAT_EQ(evalFloat(code('V', 4) + memberCode(0)), 1.5f);
    EXPECT_FLOAT_EQ(evalFloat(code('V', 4, ":(1)") + memberCode(1)), -8.25f);
    EXPECT_EQ(evalInt(code('V', 4, ":(1)") + memberCode(1)), -8);
    EXPECT_EQ(evalInt(code('V', 4, ":(2)") + memberCode(1)), 0);
    EXPECT_EQ(runtimeErrorMessage(), nullptr);  // reads record nothing
    EXPECT_EQ(evalInt(b + "*" + "4"), 11);  // not 8: the float variable is not truncated first
    EXPECT_EQ(evalInt(a + "*2#3+" + b), 3);  // 10 # 3 stays int, + 2.75 truncates once
    EXPECT_FLOAT_EQ(evalFloat(b + "*" + "4"), 11.0f);
    makeIntLocal(f, 5, INT32_MIN);
    makeIntLocal(f, 6, -1);
    EXPECT_EQ(evalInt(code('V', 5) + "/" + code('V', 6)), INT32_MIN);
    EXPECT_EQ(evalInt(code('V', 5) + "#" + code('V', 6)), 0);
}

TEST_F(CodedEval, MathsLettersAndAbsolute)
{
    EXPECT_EQ(evalInt("Y(2)"), 1);
    EXPECT_FLOAT_EQ(evalFloat("Y(2)"), 1.4142135f);
    EXPECT_EQ(evalInt("U(-5)"), 5);
    EXPECT_EQ(evalInt("U(-2147483647-1)"), INT32_MIN);
    EXPECT_FLOAT_EQ(evalFloat("U(0-2.5)"), 2.5f);
    EXPECT_NEAR(evalFloat("r(1.5)"), std::sin(1.5f), 1e-6);
    EXPECT_NEAR(evalFloat("W(1.5)"), std::sin(1.5f), 1e-3);
}

TEST_F(CodedEval, ConstantRowsAndHostValuesWithRowBytesSkipped)
{
    int32_t table[3] = {4, 5, 6};
    float scale = 0.5f;
    BuiltinRow rows[44] = {};
    for (BuiltinRow& r : rows) {
        r.kind = BUILTIN_FLOAT;
        r.floatVar = &scale;
    }
    rows[40].kind = BUILTIN_INT_ARRAY;  // row 40 is the byte `(`: scanners must step over it
    rows[40].intVar = table;
    rows[43].kind = BUILTIN_END;
    f->builtinRows = rows;
    EXPECT_EQ(evalInt(code('T', 40, ":(2)")), 0);  // rows count as one element until the host tells
    builtinRowElements = [](const BuiltinRow* row) { return row->kind == BUILTIN_INT_ARRAY ? 3 : 1; };
    EXPECT_EQ(evalInt(code('T', 40, ":(2)")), 6);
    EXPECT_EQ(evalInt(code('T', 40, ":(3)")), 0);
    EXPECT_EQ(evalInt(code('T', 40, ":(1)") + "+" + code('T', 41) + "*4"), 7);  // float parts: 5 + 0.5 * 4
    EXPECT_FLOAT_EQ(evalFloat(code('T', 40, ":(1)") + "+" + code('T', 41) + "*4"), 7.0f);
    EXPECT_FLOAT_EQ(evalFloat(code('T', 41)), 0.5f);
    EXPECT_EQ(evalInt(code('T', 43)), 0);  // the end row and beyond are no rows

    HostValueRow hosts[3] = {{1, "a"}, {2, "b"}, {-1, nullptr}};
    int32_t hostCells[2] = {9, 0};
    std::memcpy(&hostCells[1], &scale, sizeof scale);
    f->hostTable = hosts;
    f->hostInts = hostCells;
    f->hostFloats = reinterpret_cast<float*>(hostCells);
    f->hostValueCount = 2;
    EXPECT_EQ(evalInt(code('C', 0)), 9);
    EXPECT_FLOAT_EQ(evalFloat(code('C', 1)), 0.5f);
    EXPECT_EQ(evalInt(code('C', 5)), 0);
    f->builtinRows = nullptr;
    f->hostTable = nullptr;
    f->hostInts = nullptr;
    f->hostFloats = nullptr;
}

std::string seenArguments;
void bindFromText(CompiledFunction*, CompiledFunction* callee, const char* text)
{
    seenArguments = text;
    callee->params[0].intValue = 20;
}
int32_t YUB_MSABI doubleFirst(ScriptVariable* args, int32_t*, const char* callText)
{
    EXPECT_STREQ(callText, seenArguments.c_str());
    return args[0].intValue * 2;
}
int32_t lastStringFunction = -1;
std::string lastStringText;
int32_t stringFunction(CompiledFunction*, int32_t code, const char* text)
{
    lastStringFunction = code;
    lastStringText = text;
    return 12;
}
int32_t pixelArguments[7];
int32_t readPixel(ScriptVariable*, const int32_t* a, int32_t operation)
{
    std::copy(a, a + 7, pixelArguments);
    return operation == 1 ? 77 : -1;
}

TEST_F(CodedEval, CallsStringFunctionsAndPixelReadsThroughTheirServices)
{
    CompiledFunction* g = addNative("g");
    g->nativeMode = NATIVE_INT;
    g->intHandler = doubleFirst;
    const int32_t gi = indexOf(g);
    executorHooks.bindCallArgumentsFromText = bindFromText;
    std::string callCode = "F";
    callCode += static_cast<char>(128 + gi / 127);
    callCode += static_cast<char>(128 + gi % 127);
    callCode += "(3,\"a,)\")";
    EXPECT_EQ(evalInt(callCode + "+1"), 41);
    EXPECT_EQ(seenArguments, "3,\"a,)\"");
    EXPECT_FLOAT_EQ(evalFloat(callCode), 40.0f);

    treeStringFunctionHook = stringFunction;
    std::string stringCode = "X";
    stringCode += static_cast<char>(128 + 4);
    stringCode += "(V\x80)";
    EXPECT_EQ(evalInt(stringCode + "*2"), 24);
    EXPECT_EQ(lastStringFunction, 4);
    EXPECT_EQ(lastStringText, "(V\x80)");

    treePixelHook = readPixel;
    std::string pixelCode = "H";
    pixelCode += static_cast<char>(129);
    pixelCode += ':';
    pixelCode += code('V', 0);
    pixelCode += "(1,2,3+4)";
    EXPECT_EQ(evalInt(pixelCode), 77);
    EXPECT_EQ(pixelArguments[2], 7);
    EXPECT_EQ(pixelArguments[3], 0);
}

TEST_F(CodedEval, ArgumentListsSplitAtTopLevelCommasOnly)
{
    const std::string text = "1,(2,3),\"x,y\",4.5";
    float values[8] = {};
    EXPECT_EQ(evalCodedArgumentsFloat(f, text.c_str(), 0, static_cast<int32_t>(text.size()), values, 8), 4);
    EXPECT_FLOAT_EQ(values[0], 1.0f);
    EXPECT_FLOAT_EQ(values[3], 4.5f);
    int32_t ints[2] = {};
    EXPECT_EQ(evalCodedArgumentsInt(f, text.c_str(), 0, static_cast<int32_t>(text.size()), ints, 2), 2);
}

TEST_F(CodedEval, DeepNestingGivesZeroInsteadOfExhaustingTheStack)
{
    const std::string deep = std::string(5000, '(') + "1" + std::string(5000, ')');
    EXPECT_EQ(evalInt(deep), 1);  // enclosing pairs are stripped without recursion
    std::string chain = "1";
    for (int32_t k = 0; k < 5000; ++k) {
        chain = "Y(" + chain + ")";
    }
    EXPECT_EQ(evalInt(chain), 0);
}

TEST_F(CodedEval, IndexSpansOfLookupsAreCodedText)
{
    makeStruct(f, 0, 0, 3);
    makeIntLocal(f, 1, 1);
    local(0).floatData[6] = 4.0f;  // element 2, x
    float out = 0.0f;
    readMemberWords(f, code('V', 0, ":(" + code('V', 1) + "+1)").c_str(), &out, 1);
    EXPECT_FLOAT_EQ(out, 4.0f);
}

}  // namespace
