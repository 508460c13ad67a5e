// The runners on hand-built blocks: each opcode family's effect, the numeric conventions and the
// index tests.

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "bytecode_fixture.h"

namespace {

using Interp = BytecodeTest;

// One row of an int table. The test copies l and r into locals, because the instruction takes
// operand addresses, runs a block of that single instruction and compares the destination with
// expected. For literal opcodes r goes into the instruction itself.
struct IntCase {
    int32_t opcode;
    int32_t l;
    int32_t r;
    int32_t expected;
};

TEST_F(Interp, IntArithmeticWrapsAndDividesByTheRules)
{
    // Int results keep the low 32 bits: INT32_MAX * 2 is 0xFFFFFFFE, read as -2. A zero divisor
    // gives 999999 for both quotient and remainder, and INT32_MIN / -1, which C++ leaves
    // undefined, must give INT32_MIN with remainder 0. Shift counts use their low five bits, so 33
    // shifts by 1 and 36 by 4 (256 >> 4 = 16). The right shift keeps the sign.
    const IntCase cases[] = {
        {BYTECODE_MULIII, 6, 7, 42},
        {BYTECODE_MULIII, INT32_MAX, 2, -2},
        {BYTECODE_ADDIII, INT32_MAX, 1, INT32_MIN},
        {BYTECODE_SUBIII, INT32_MIN, 1, INT32_MAX},
        {BYTECODE_DIVIII, -7, 2, -3},
        {BYTECODE_DIVIII, 7, 0, 999999},
        {BYTECODE_DIVIII, INT32_MIN, -1, INT32_MIN},
        {BYTECODE_MODULO, -7, 2, -1},
        {BYTECODE_MODULO, 7, 0, 999999},
        {BYTECODE_MODULO, INT32_MIN, -1, 0},
        {BYTECODE_SHL, 1, 33, 2},
        {BYTECODE_SHL, 1, 31, INT32_MIN},
        {BYTECODE_SHR, -8, 1, -4},
        {BYTECODE_SHR, 256, 36, 16},
    };
    for (const IntCase& c : cases) {
        int32_t l = c.l;
        int32_t r = c.r;
        // No row expects 12345, so an instruction that leaves its destination unwritten fails the
        // comparison.
        int32_t d = 12345;
        runOne(op(c.opcode, &d, &l, &r));
        EXPECT_EQ(d, c.expected) << "opcode " << c.opcode << " " << c.l << " " << c.r;
    }
}

TEST_F(Interp, LiteralIntFormsUseTheLiteralAsRightOperand)
{
    // The literal forms must follow the same wrap and divisor rules as the forms with two
    // addresses, so the overflow, zero divisor and INT32_MIN / -1 rows come back here.
    const IntCase cases[] = {
        {BYTECODE_MULLITERALIII, 5, 3, 15},   {BYTECODE_ADDLITERALIII, INT32_MAX, 1, INT32_MIN},
        {BYTECODE_SUBLITERALIII, 5, 7, -2},   {BYTECODE_DIVLITERALIII, 9, 2, 4},
        {BYTECODE_DIVLITERALIII, 9, 0, 999999}, {BYTECODE_DIVLITERALIII, INT32_MIN, -1, INT32_MIN},
    };
    for (const IntCase& c : cases) {
        int32_t l = c.l;
        int32_t d = 0;
        runOne(literalInt(c.opcode, &d, &l, c.r));
        EXPECT_EQ(d, c.expected) << "opcode " << c.opcode;
    }
}

TEST_F(Interp, MixedSuffixesComputeInFloatAndTruncateIntoInts)
{
    int32_t seven = 7;
    int32_t two = 2;
    float twoF = 2.0f;
    float halfF = 0.5f;
    int32_t di = 0;
    float df = 0.0f;
    // The three suffix letters give the types of destination, left and right operand in that
    // order, matching the addresses passed to op. Here 7 / 2.0 is 3.5, cut to 3 for the int
    // destination.
    runOne(op(BYTECODE_DIVIIF, &di, &seven, &twoF));
    EXPECT_EQ(di, 3);
    // Two int operands still divide as floats when the destination is float: 7 / 2 gives 3.5,
    // where an int quotient stored as float would give 3.
    runOne(op(BYTECODE_DIVFII, &df, &seven, &two));
    EXPECT_FLOAT_EQ(df, 3.5f);
    // The operands are swapped against the first case: 2.0 / 7 is about 0.29 and truncates to 0. A
    // runner that mixed up left and right would give 3.
    runOne(op(BYTECODE_DIVIFI, &di, &twoF, &seven));
    EXPECT_EQ(di, 0);
    runOne(op(BYTECODE_MULFIF, &df, &seven, &halfF));
    EXPECT_FLOAT_EQ(df, 3.5f);
    runOne(op(BYTECODE_SUBIFF, &di, &halfF, &twoF));
    EXPECT_EQ(di, -1);  // -1.5 truncates toward zero
    runOne(op(BYTECODE_ADDFFI, &df, &halfF, &seven));
    EXPECT_FLOAT_EQ(df, 7.5f);
    float zero = 0.0f;
    // A float division by zero follows IEEE rules and gives infinity. The 999999 result belongs to
    // the all-int division only.
    runOne(op(BYTECODE_DIVFFF, &df, &twoF, &zero));
    EXPECT_TRUE(std::isinf(df));
    runOne(op(BYTECODE_DIVIFF, &di, &twoF, &zero));
    EXPECT_EQ(di, INT32_MIN);  // +inf has no int value
}

TEST_F(Interp, MovesAndConversions)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN and values beyond the int range all become INT32_MIN. 2147483520 is the largest float
    // below 2^31, so it must still convert exactly, and -2^31 is itself representable, so its
    // INT32_MIN is the true value and not the fallback.
    const struct {
        float in;
        int32_t out;
    } cases[] = {{-2.7f, -2}, {2.7f, 2}, {nan, INT32_MIN}, {3e9f, INT32_MIN}, {-3e9f, INT32_MIN},
                 {2147483520.0f, 2147483520}, {-2147483648.0f, INT32_MIN}};
    for (const auto& c : cases) {
        float f = c.in;
        int32_t d = 0;
        runOne(op(BYTECODE_MOVIF, &d, &f));
        EXPECT_EQ(d, c.out) << c.in;
    }
    // 16777217 is 2^24 + 1, the first positive int a float cannot hold. The int-to-int move must
    // keep it, which shows that it does not pass through float; the move into a float rounds it to
    // 16777216.
    int32_t big = 16777217;
    int32_t di = 0;
    float df = 0.0f;
    runOne(op(BYTECODE_MOVII, &di, &big));
    EXPECT_EQ(di, 16777217);
    runOne(op(BYTECODE_MOVFI, &df, &big));
    EXPECT_FLOAT_EQ(df, 16777216.0f);
    // Literal moves have no left operand, so the null source must never be read.
    runOne(literalInt(BYTECODE_MOVLITERALII, &di, nullptr, -5));
    EXPECT_EQ(di, -5);
    runOne(literalFloat(BYTECODE_MOVLITERALIF, &di, nullptr, -5.9f));
    EXPECT_EQ(di, -5);
    runOne(literalInt(BYTECODE_MOVLITERALFI, &df, nullptr, 3));
    EXPECT_FLOAT_EQ(df, 3.0f);
    runOne(literalFloat(BYTECODE_MOVLITERALFF, &df, nullptr, 2.25f));
    EXPECT_FLOAT_EQ(df, 2.25f);
    float src = 1.5f;
    // In the literal arithmetic forms src is the left operand and the literal the right one.
    // Division and subtraction show the order: 1.5 / 3 = 0.5 and 1.5 - 3 = -1.5.
    runOne(literalFloat(BYTECODE_MULLITERALFFF, &df, &src, 3.0f));
    EXPECT_FLOAT_EQ(df, 4.5f);
    runOne(literalFloat(BYTECODE_DIVLITERALFFF, &df, &src, 3.0f));
    EXPECT_FLOAT_EQ(df, 0.5f);
    runOne(literalFloat(BYTECODE_ADDLITERALFFF, &df, &src, 3.0f));
    EXPECT_FLOAT_EQ(df, 4.5f);
    runOne(literalFloat(BYTECODE_SUBLITERALFFF, &df, &src, 3.0f));
    EXPECT_FLOAT_EQ(df, -1.5f);
}

TEST_F(Interp, MathsFunctions)
{
    float x = 0.0f;
    float d = 9.0f;
    runOne(op(BYTECODE_SIN, &d, &x));
    EXPECT_FLOAT_EQ(d, 0.0f);
    x = 1.5707964f;
    runOne(op(BYTECODE_SIN, &d, &x));
    EXPECT_NEAR(d, 1.0f, 0.002f);
    // The quick result needs its own variable because both values are compared with each other
    // below. The plain form is held to 0.002 of the library sine, the quick form only to 0.06.
    float quick = 0.0f;
    x = 0.7f;
    runOne(op(BYTECODE_SIN, &d, &x));
    runOne(op(BYTECODE_SINQ, &quick, &x));
    EXPECT_NE(d, quick);  // only the refinement differs
    EXPECT_NEAR(d, std::sin(0.7f), 0.002f);
    EXPECT_NEAR(quick, std::sin(0.7f), 0.06f);
    x = 0.0f;
    runOne(op(BYTECODE_COS, &d, &x));
    EXPECT_NEAR(d, 1.0f, 0.002f);
    runOne(op(BYTECODE_COSQ, &d, &x));
    EXPECT_NEAR(d, 1.0f, 0.06f);
    // The SINP and COSP forms are held to the library result within the four units in the last
    // place that EXPECT_FLOAT_EQ allows, far tighter than the other sine and cosine forms.
    x = 0.5f;
    runOne(op(BYTECODE_SINP, &d, &x));
    EXPECT_FLOAT_EQ(d, std::sin(0.5f));
    runOne(op(BYTECODE_COSP, &d, &x));
    EXPECT_FLOAT_EQ(d, std::cos(0.5f));
    runOne(op(BYTECODE_TAN, &d, &x));
    EXPECT_FLOAT_EQ(d, std::tan(0.5f));
    x = 2.25f;
    runOne(op(BYTECODE_SQRT, &d, &x));
    EXPECT_FLOAT_EQ(d, 1.5f);
    x = -3.5f;
    runOne(op(BYTECODE_ABS, &d, &x));
    EXPECT_FLOAT_EQ(d, 3.5f);
}

TEST_F(Interp, ElementReadsInsideAndOutside)
{
    ScriptVariable* text = local(VAR_TEXT, 4);
    // 200 does not fit a signed char, where it would be -56. The element reads below must widen
    // the byte as unsigned and return 200.
    text->text[0] = static_cast<char>(200);
    ScriptVariable* ints = local(VAR_INT_ARRAY, 3);
    ints->intData[2] = -9;
    ScriptVariable* floats = local(VAR_FLOAT_ARRAY, 2);
    floats->floatData[1] = 2.75f;

    int32_t idx = 0;
    float df = 0.0f;
    int32_t di = 0;
    // Opcodes ending in P take the address of the variable's data pointer, so the runner follows
    // it when the block runs. The forms without it, such as IINT below, take the data address
    // directly.
    BytecodeInstruction in = op(BYTECODE_FSTRP, &df, &text->text, &idx);
    // The operand addresses carry no element count. The variable field names the record that owns
    // the storage, so it is set again whenever op builds a new instruction.
    in.variable = text;
    runOne(in);
    EXPECT_FLOAT_EQ(df, 200.0f);
    in.opcode = BYTECODE_ISTRP;
    in.destination = &di;
    runOne(in);
    EXPECT_EQ(di, 200);

    idx = 2;
    in = op(BYTECODE_IINT, &di, ints->intData, &idx);
    in.variable = ints;
    runOne(in);
    EXPECT_EQ(di, -9);
    in = op(BYTECODE_FINTP, &df, &ints->intData, &idx);
    in.variable = ints;
    runOne(in);
    EXPECT_FLOAT_EQ(df, -9.0f);

    idx = 1;
    in = op(BYTECODE_IFLOATP, &di, &floats->floatData, &idx);
    in.variable = floats;
    runOne(in);
    EXPECT_EQ(di, 2);
    in = op(BYTECODE_FFLOAT, &df, floats->floatData, &idx);
    in.variable = floats;
    runOne(in);
    EXPECT_FLOAT_EQ(df, 2.75f);

    // Outside the storage: 0, and nothing recorded.
    for (int32_t bad : {-1, 4, 1000000}) {
        // -1 lies just below the storage, 4 is the first index past the four characters and also
        // outside the two floats, and 1000000 is far beyond both.
        idx = bad;
        // The destination starts nonzero, here and for the int below, so the expected 0 must have
        // been written by the read and cannot be a skipped instruction.
        df = 5.0f;
        in = op(BYTECODE_FFLOAT, &df, floats->floatData, &idx);
        in.variable = floats;
        runOne(in);
        EXPECT_EQ(df, 0.0f) << bad;
        di = 5;
        in = op(BYTECODE_ISTRP, &di, &text->text, &idx);
        in.variable = text;
        runOne(in);
        EXPECT_EQ(di, 0) << bad;
    }
    EXPECT_EQ(runtimeErrorMessage(), nullptr);
}

TEST_F(Interp, ElementStoresConvertAndTestTheirIndex)
{
    ScriptVariable* ints = local(VAR_INT_ARRAY, 2);
    ScriptVariable* floats = local(VAR_FLOAT_ARRAY, 2);
    int32_t idx = 1;
    int32_t vi = 7;
    float vf = -2.5f;

    // Element stores take the array as destination, the index as source and the value as source2.
    // The value -2.5 is truncated to -2 on its way into the int element.
    BytecodeInstruction in = op(BYTECODE_STOREINTDIF, ints->intData, &idx, &vf);
    in.variable = ints;
    runOne(in);
    EXPECT_EQ(ints->intData[1], -2);
    // The instruction is reused with only opcode and value changed, so each step builds on the
    // element the last one left: -2 + 7 = 5.
    in.opcode = BYTECODE_ADDINTDII;
    in.source2 = &vi;
    runOne(in);
    EXPECT_EQ(ints->intData[1], 5);
    ints->intData[1] = INT32_MAX;
    runOne(in);
    EXPECT_EQ(ints->intData[1], INT32_MIN + 6);  // int place, int value: wraps
    ints->intData[1] = 3;
    in.opcode = BYTECODE_SUBINTDIF;
    in.source2 = &vf;
    runOne(in);
    EXPECT_EQ(ints->intData[1], 5);  // 3 - (-2.5) = 5.5 truncated

    in = op(BYTECODE_STOREFLOATDIIPTR, &floats->floatData, &idx, &vi);
    in.variable = floats;
    runOne(in);
    EXPECT_FLOAT_EQ(floats->floatData[1], 7.0f);
    // The float element keeps the fraction: 7 - (-2.5) = 9.5, while the same subtraction on an int
    // element above was truncated.
    in.opcode = BYTECODE_SUBFLOATDIFPTR;
    in.source2 = &vf;
    runOne(in);
    EXPECT_FLOAT_EQ(floats->floatData[1], 9.5f);
    EXPECT_EQ(runtimeErrorMessage(), nullptr);

    // Outside: skipped and recorded.
    idx = 2;
    in = op(BYTECODE_STOREINTDII, ints->intData, &idx, &vi);
    in.variable = ints;
    runOne(in);
    EXPECT_EQ(ints->intData[0], 0);
    // The 5 left by the earlier subtraction must survive: a store with index 2 into two elements
    // may touch neither of them.
    EXPECT_EQ(ints->intData[1], 3 + 2);
    ASSERT_NE(runtimeErrorMessage(), nullptr);
    EXPECT_STREQ(runtimeErrorMessage(), INDEX_OUT_OF_BOUNDS_MESSAGE);
}

TEST_F(Interp, CharacterStoresWorkOnBytes)
{
    ScriptVariable* text = local(VAR_TEXT, 4);
    // The unsigned view lets the expectations name byte values from 0 to 255, whether or not char
    // is signed on the platform.
    auto* bytes = reinterpret_cast<uint8_t*>(text->text);
    int32_t idx = 0;
    float one = 1.0f;
    bytes[0] = 200;
    BytecodeInstruction in = op(BYTECODE_ADDCHARDIFPTR, &text->text, &idx, &one);
    in.variable = text;
    runOne(in);
    EXPECT_EQ(bytes[0], 201);  // read as -56, stores the low byte of -55

    // 0x1FF is 511, more than a byte holds; the store keeps the low eight bits, 0xFF.
    int32_t v = 0x1FF;
    in = op(BYTECODE_STORECHARDIIPTR, &text->text, &idx, &v);
    in.variable = text;
    runOne(in);
    EXPECT_EQ(bytes[0], 0xFF);
    // Compound stores read the byte as signed: 255 counts as -1, so adding 2 gives 1. The
    // subtraction that follows gives 1 - 2 = -1, stored as 255.
    v = 2;
    in.opcode = BYTECODE_ADDCHARDIIPTR;
    runOne(in);
    EXPECT_EQ(bytes[0], 1);
    in.opcode = BYTECODE_SUBCHARDIIPTR;
    runOne(in);
    EXPECT_EQ(bytes[0], 255);
    float f = 65.9f;
    in = op(BYTECODE_STORECHARDIFPTR, &text->text, &idx, &f);
    in.variable = text;
    runOne(in);
    EXPECT_EQ(bytes[0], 65);

    // Index 4 is the first one past the four characters. The instruction holds the address of idx
    // and not its value, so changing the variable is enough to run it again with a new index.
    idx = 4;
    runOne(in);
    EXPECT_STREQ(runtimeErrorMessage(), INDEX_OUT_OF_BOUNDS_MESSAGE);
}

TEST_F(Interp, StructFieldsByIndexOffsetAndRegister)
{
    // Three elements of a 4-word struct.
    ScriptVariable* s = local(VAR_STRUCT, 12);
    // Word 9 is member 1 of element 2, and word 7 below is member 3 of element 1. Int and float
    // members share the same word array, so a float is written through a cast.
    s->intData[4 * 2 + 1] = 42;
    reinterpret_cast<float*>(s->intData)[4 * 1 + 3] = 1.5f;

    int32_t idx = 2;
    int32_t di = 0;
    float df = 0.0f;
    BytecodeInstruction in = op(BYTECODE_INSINT, &di, s->intData, &idx);
    // The word read is index * stride + offset, all counted in words: 2 * 4 + 1 = 9, which holds
    // 42.
    in.offset = 1;
    in.stride = 4;
    in.variable = s;
    runOne(in);
    EXPECT_EQ(di, 42);
    in.opcode = BYTECODE_FNSINTPTR;
    in.destination = &df;
    in.source = &s->intData;
    runOne(in);
    EXPECT_FLOAT_EQ(df, 42.0f);

    in = op(BYTECODE_INSFLOATZ, &di, s->intData);
    // This form has no index operand, so offset alone selects the word. Word 7 holds 1.5, which
    // truncates to 1.
    in.offset = 7;
    in.variable = s;
    runOne(in);
    EXPECT_EQ(di, 1);

    // Writes through fastPointer (the member in element 0).
    float value = 3.75f;
    in = op(BYTECODE_STOREINTSTRUCTF, s->intData + 1, &value, &idx);
    // Struct stores take the value as source and the index as source2, the reverse of element
    // stores. The destination already points at the member in element 0, so word 1 + 2 * 4 = 9 is
    // written, with 3.75 cut to 3.
    in.stride = 4;
    in.variable = s;
    runOne(in);
    EXPECT_EQ(s->intData[9], 3);
    in.opcode = BYTECODE_ADDFLOATSTRUCTF;
    in.destination = s->intData + 3;
    runOne(in);
    EXPECT_FLOAT_EQ(reinterpret_cast<float*>(s->intData)[11], 3.75f);

    // Offset register 2 loaded with stride 4 x index 1: word 4, whatever stride later forms carry.
    int32_t one = 1;
    BytecodeInstruction load = op(BYTECODE_OFFSET2, nullptr, nullptr, &one);
    load.stride = 4;
    BytecodeInstruction write = op(BYTECODE_STOREINTSTRUCTFOFS2, s->intData + 2, &value, &idx);
    // The stride of 99 and idx, still 2, are decoys. The forms with OFS2 must take their
    // displacement from register 2, so the write lands on word 2 + 4 = 6 and the read finds it
    // there.
    write.stride = 99;
    write.variable = s;
    BytecodeInstruction read = op(BYTECODE_INSINTOFS2, &di, s->intData, &idx);
    read.offset = 2;
    read.variable = s;
    // The load must come first in the block, because the two later instructions use the register
    // it sets.
    runBytecode(blockOf({load, write, read}));
    EXPECT_EQ(offsetRegisters[2], 4);
    EXPECT_EQ(s->intData[6], 3);
    EXPECT_EQ(di, 3);

    // Outside the struct: reads give 0 and record nothing; writes are skipped and recorded.
    idx = 3;
    // Index 3 times stride 4 is word 12, the first word past the struct storage. The 9 shows that
    // the read really writes its 0.
    di = 9;
    in = op(BYTECODE_INSINT, &di, s->intData, &idx);
    in.stride = 4;
    in.variable = s;
    runOne(in);
    EXPECT_EQ(di, 0);
    EXPECT_EQ(runtimeErrorMessage(), nullptr);
    in = op(BYTECODE_STOREFLOATSTRUCTF, s->intData, &value, &idx);
    in.stride = 4;
    in.variable = s;
    runOne(in);
    EXPECT_STREQ(runtimeErrorMessage(), INDEX_OUT_OF_BOUNDS_MESSAGE);
}

int32_t YUB_MSABI twiceFirst(ScriptVariable* args, int32_t* hostValues, const char* callText)
{
    // Bytecode passes the argument records only.
    EXPECT_EQ(hostValues, nullptr);
    EXPECT_EQ(callText, nullptr);
    return args[0].intValue * 2;
}

// Reading args[1] shows that the handler receives the start of the whole parameter array and not
// just one record.
float YUB_MSABI halfSecond(ScriptVariable* args, int32_t*, const char*)
{
    return args[1].floatValue / 2.0f;
}

TEST_F(Interp, CallsPassTheParameterRecordsAndConvertTheResult)
{
    ScriptVariable params[SCRIPT_PARAM_COUNT];
    for (ScriptVariable& p : params) {
        initScriptVariable(&p);
    }
    params[0].intValue = 21;
    params[1].floatValue = -5.0f;
    int32_t di = 0;
    float df = 0.0f;
    // The parameter array travels in source2 and the function address in handler. In the opcode
    // name the first type is the destination's and the last is the handler's return type, which
    // must match or the call is made with the wrong signature.
    BytecodeInstruction in = op(BYTECODE_INTFUNCTIONINT, &di, nullptr, params);
    in.handler = reinterpret_cast<void*>(&twiceFirst);
    runOne(in);
    EXPECT_EQ(di, 42);
    in.opcode = BYTECODE_FLOATFUNCTIONINT;
    in.destination = &df;
    runOne(in);
    EXPECT_FLOAT_EQ(df, 42.0f);
    in = op(BYTECODE_INTFUNCTIONFLOAT, &di, nullptr, params);
    in.handler = reinterpret_cast<void*>(&halfSecond);
    runOne(in);
    EXPECT_EQ(di, -2);
    in.opcode = BYTECODE_VOIDFUNCTIONFLOAT;
    // A void call drops the handler's result, so the null destination must not be written.
    in.destination = nullptr;
    runOne(in);
}

TEST_F(Interp, PointerAndWordCopies)
{
    int32_t data[2] = {1, 2};
    int32_t* from = data;
    int32_t* to = nullptr;
    runOne(op(BYTECODE_PTRPTR, &to, &from));
    EXPECT_EQ(to, data);
    int32_t a = 7;
    int32_t b = 0;
    runOne(op(BYTECODE_PTRINT, &b, &a));
    EXPECT_EQ(b, 7);
}

TEST_F(Interp, ComparisonsCompareFloatsAsFloats)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 2.9 and 2.1 would be equal after truncation to int, so the first row catches a comparison
    // done on ints. With NaN on either side only NOTEQUAL holds.
    const struct {
        int32_t opcode;
        float l;
        float r;
        uint8_t expected;
    } cases[] = {
        {BYTECODE_EQUAL, 2.9f, 2.1f, 0},     {BYTECODE_EQUAL, 2.5f, 2.5f, 1},   {BYTECODE_NOTEQUAL, 2.5f, 2.0f, 1},
        {BYTECODE_SUPEQUAL, 2.0f, 2.0f, 1},  {BYTECODE_INFEQUAL, 2.1f, 2.0f, 0}, {BYTECODE_SUP, 3.0f, 2.0f, 1},
        {BYTECODE_INF, 3.0f, 2.0f, 0},       {BYTECODE_SUP, nan, 1.0f, 0},      {BYTECODE_INF, nan, 1.0f, 0},
        {BYTECODE_NOTEQUAL, nan, nan, 1},    {BYTECODE_EQUAL, nan, nan, 0},
    };
    for (const auto& c : cases) {
        float l = c.l;
        float r = c.r;
        // 77 is neither 0 nor 1, so the condition must store exactly one of those two.
        uint8_t d = 77;
        runBytecodeCondition(blockOf({op(c.opcode, &d, &l, &r)}));
        EXPECT_EQ(d, c.expected) << "opcode " << c.opcode << " " << c.l << " " << c.r;
    }
}

TEST_F(Interp, IntComparisonsAndLogic)
{
    // The field which is added to the first opcode of each family, so the address forms and the
    // literal forms must be numbered in the same order. The last row catches a comparison done by
    // subtraction: INT32_MIN - INT32_MAX wraps to 1 and would make the smaller value look larger.
    const struct {
        int32_t which;
        int32_t l;
        int32_t r;
        uint8_t expected;
    } cases[] = {{0, 3, 3, 1}, {1, 3, 3, 0}, {2, 3, 4, 0}, {3, 3, 4, 1}, {4, -1, -2, 1}, {5, INT32_MIN, INT32_MAX, 1}};
    for (const auto& c : cases) {
        int32_t l = c.l;
        int32_t r = c.r;
        uint8_t d = 77;
        runBytecodeCondition(blockOf({op(BYTECODE_EQUALII + c.which, &d, &l, &r)}));
        EXPECT_EQ(d, c.expected) << c.which;
        d = 77;
        runBytecodeCondition(blockOf({literalInt(BYTECODE_EQUALIIN + c.which, &d, &l, c.r)}));
        EXPECT_EQ(d, c.expected) << c.which;
    }
    uint8_t one = 1;
    uint8_t zero = 0;
    uint8_t d = 9;
    runBytecodeCondition(blockOf({op(BYTECODE_AND, &d, &one, &zero)}));
    EXPECT_EQ(d, 0);
    runBytecodeCondition(blockOf({op(BYTECODE_OR, &d, &one, &zero)}));
    EXPECT_EQ(d, 1);
}

TEST_F(Interp, RunnersReturnSlotZeroAndSkipWhatTheyDoNotRun)
{
    float* temps = fn()->floatTemps;
    // Slot zero is floatTemps[0] for the value runner and conditionTemps[0] for the condition
    // runner; what the block leaves there becomes the return value.
    BytecodeBlock* value = blockOf({literalFloat(BYTECODE_MOVLITERALFF, &temps[0], nullptr, 2.5f)});
    EXPECT_FLOAT_EQ(runBytecode(value), 2.5f);

    // The value runner leaves comparisons alone; the condition runner skips offset loads.
    uint8_t* cond = fn()->conditionTemps;
    int32_t a = 1;
    int32_t b = 2;
    cond[0] = 9;
    BytecodeBlock* compare = blockOf({op(BYTECODE_INFII, &cond[0], &a, &b)});
    runBytecode(compare);
    EXPECT_EQ(cond[0], 9);
    EXPECT_EQ(runBytecodeCondition(compare), 1);

    int32_t idx = 5;
    BytecodeInstruction load = op(BYTECODE_OFFSET1, nullptr, nullptr, &idx);
    // The load computes 5 * 3 = 15. The register must still be 0 after the condition runner, so
    // that run has to come before the value runner's.
    load.stride = 3;
    runBytecodeCondition(blockOf({load}));
    EXPECT_EQ(offsetRegisters[1], 0);
    runBytecode(blockOf({load}));
    EXPECT_EQ(offsetRegisters[1], 15);

    // An unfilled instruction does nothing.
    BytecodeBlock* unfilled = block();
    // This node is appended but never given an instruction, so it keeps the unfilled opcode.
    // Finishing does not drop it: runCount is 2, and the runner has to step over it to reach the
    // literal move.
    appendInstruction(unfilled);
    BytecodeNode* n = appendInstruction(unfilled);
    n->instruction = literalFloat(BYTECODE_MOVLITERALFF, &temps[0], nullptr, 4.0f);
    finishBytecodeBlock(unfilled);
    ASSERT_EQ(unfilled->runCount, 2);
    EXPECT_EQ(unfilled->run[0].opcode, BYTECODE_UNFILLED);
    EXPECT_FLOAT_EQ(runBytecode(unfilled), 4.0f);

    // A block marked incomplete never runs.
    temps[0] = 1.0f;
    BytecodeBlock* broken = block();
    appendInstruction(broken)->instruction = literalFloat(BYTECODE_MOVLITERALFF, &temps[0], nullptr, 8.0f);
    broken->incomplete = 1;
    finishBytecodeBlock(broken);
    // The result is 0 and not the 1.0 already in slot zero, so a block that does not run also does
    // not return a stale slot. A null block gives the same 0 in both runners.
    EXPECT_EQ(runBytecode(broken), 0.0f);
    EXPECT_EQ(temps[0], 1.0f);
    EXPECT_EQ(runBytecode(nullptr), 0.0f);
    EXPECT_EQ(runBytecodeCondition(nullptr), 0);
}

TEST_F(Interp, ARecordedIndexErrorDoesNotStopLaterBlocks)
{
    // Every tier records the error and goes on, so results stay the same across tiers.
    reportIndexOutOfBounds();
    float* temps = fn()->floatTemps;
    EXPECT_FLOAT_EQ(runBytecode(blockOf({literalFloat(BYTECODE_MOVLITERALFF, &temps[0], nullptr, 2.5f)})), 2.5f);
    int32_t a = 1;
    EXPECT_EQ(runBytecodeCondition(blockOf({literalInt(BYTECODE_EQUALIIN, &fn()->conditionTemps[0], &a, 1)})), 1);
}

}  // namespace
