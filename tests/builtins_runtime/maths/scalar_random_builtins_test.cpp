/*
 * Checks the scalar maths, channel packing and random rows, by direct calls with hand-filled
 * BuiltinArgs and by short scripts for the array shuffles. The table draws share one position that
 * moves on with each value consumed, so those tests set it first and then compare exact positions
 * as well as results. Buffers are filled with nines where a test must show that a row wrote
 * nothing, or nothing past its last channel.
 */
#include "../runtime_test_support.h"
#include "apps/player_setup.h"
#include "foundation/maths/table_random.h"
#include "player/startup/builtin_textures.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

class ScalarMaths : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(playerStaticSetup()); }
};

float call1(const char* declaration, float x) {
    BuiltinArgs a;
    a.f(0, x);
    return callRuntimeFloat(declaration, a);
}

float call2(const char* declaration, float x, float y) {
    BuiltinArgs a;
    a.f(0, x).f(1, y);
    return callRuntimeFloat(declaration, a);
}

TEST_F(ScalarMaths, OneArgumentRowsGiveTheirValues) {
    // The frc values follow x minus its truncation, plus 1 when x is zero or negative: -0.25 gives
    // 0.75 and -1 gives 1, while 3 gives 0. The round cases send halves away from zero.
    struct Case {
        const char* declaration;
        float x, expected;
    } const cases[] = {
        {"float frc(float x)", 0.0f, 1.0f},      {"float frc(float x)", -1.0f, 1.0f},
        {"float frc(float x)", -0.25f, 0.75f},   {"float frc(float x)", 2.75f, 0.75f},
        {"float frc(float x)", 3.0f, 0.0f},      {"float round(float f)", 2.5f, 3.0f},
        {"float round(float f)", -2.5f, -3.0f},  {"float round(float f)", 1.49f, 1.0f},
        {"float acos(float f)", -1.0f, 3.14159274f}, {"float asin(float f)", 1.0f, 1.57079637f},
        {"float atan(float f)", 1.0f, 0.785398185f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(call1(c.declaration, c.x), c.expected) << c.declaration << " " << c.x;
    // A value beyond the int range truncates to the int minimum, never through an undefined step.
    EXPECT_FLOAT_EQ(call1("float frc(float x)", 3e9f), 3e9f + 2147483648.0f);
}

TEST_F(ScalarMaths, Atan2TakesTheNumeratorFirst) {
    // Despite the parameter names, the first argument is the numerator: (1, 0) gives pi / 2, where
    // swapped operands would give 0.
    EXPECT_FLOAT_EQ(call2("float atan2(float x,float y)", 1.0f, 0.0f), 1.57079637f);
    EXPECT_FLOAT_EQ(call2("float atan2(float x,float y)", 0.0f, -1.0f), 3.14159274f);
}

TEST_F(ScalarMaths, ModIsTheCRemainderAndZeroForAZeroDivisor) {
    // The remainder takes the sign of n. A zero divisor, and the int minimum with -1, are
    // undefined for the C++ operator, so the row has to answer 0 without relying on it.
    struct Case {
        int32_t n, m, expected;
    } const cases[] = {
        {-7, 3, -1}, {7, 3, 1}, {7, 0, 0}, {7, -3, 1}, {std::numeric_limits<int32_t>::min(), -1, 0}, {5, -1, 0},
    };
    for (const Case& c : cases) {
        BuiltinArgs a;
        a.i(0, c.n).i(1, c.m);
        EXPECT_EQ(callRuntimeInt("int mod(int n,int m)", a), c.expected) << c.n << " % " << c.m;
    }
}

TEST_F(ScalarMaths, PackingRoundTripsTheChannels) {
    // 0.5 / 256 + 3 is exactly representable in a float, so equality can be strict.
    EXPECT_EQ(call2("float RGBToValue16(float r,float g)", 0.5f, 3.0f), 3.001953125f);

    float out[4] = {9, 9, 9, 9};
    BuiltinArgs a;
    a.f(0, 3.001953125f).vec(1, out);
    // Type 3 makes the slot a four-float struct, matching the size of out.
    a.v[1].structType = 3;
    EXPECT_EQ(callRuntimeInt("int Value16ToRGB(...)", a), 0);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], 3.0f);
    EXPECT_EQ(out[2], 0.0f);
    EXPECT_EQ(out[3], 0.0f);

    // An int first argument counts by its value.
    a.i(0, 2);
    EXPECT_EQ(callRuntimeInt("int Value16ToRGB(...)", a), 0);
    EXPECT_FLOAT_EQ(out[0], 0.0f);  // 512 - trunc(512)
    EXPECT_FLOAT_EQ(out[1], 2.0f);

    BuiltinArgs p;
    p.f(0, 0.25f).f(1, 0.5f).f(2, 0.75f).f(3, 0.0f);
    const float v = callRuntimeFloat("float RGBToValue(float r,float g,float b,float a)", p);
    // r takes the lowest place, then g, then b, and a would be the whole part.
    EXPECT_FLOAT_EQ(v, 0.5f / 65536 + 0.25f / 16777216 + 0.75f / 256);
    // Two elements more than the row writes, so that a write past the fourth would show.
    float channels[6] = {9, 9, 9, 9, 9, 9};
    BuiltinArgs b;
    b.f(0, v);
    b.v[1].kind = VAR_FLOAT_ARRAY;
    b.v[1].floatData = channels;
    // For a float array the count is in elements, unlike the byte count of a struct slot.
    b.v[1].count = 6;
    b.v[1].count2 = 1;
    EXPECT_EQ(callRuntimeInt("int ValueToRGB(...)", b), 0);
    // Each channel subtracts the one written before it.
    const float c0 = std::fmod(v * 16777216.0f, 1.0f);
    const float c1 = std::fmod(v * 65536.0f, 1.0f) - c0 / 256;
    EXPECT_EQ(channels[0], c0);
    EXPECT_EQ(channels[1], c1);
    EXPECT_EQ(channels[2], std::fmod(v * 256.0f, 1.0f) - c1 / 256);
    EXPECT_EQ(channels[4], 9.0f);
}

TEST_F(ScalarMaths, PackingIntoLessThanFourFloatsWritesNothing) {
    float small[3] = {9, 9, 9};
    BuiltinArgs a;
    a.f(0, 1.5f).vec(1, small);
    // 12 bytes is three floats, one short; the rows still answer 0, so only the untouched nines
    // show the refusal.
    a.v[1].count = 12;
    EXPECT_EQ(callRuntimeInt("int Value16ToRGB(...)", a), 0);
    EXPECT_EQ(callRuntimeInt("int ValueToRGB(...)", a), 0);
    a.v[1].kind = VAR_FLOAT_ARRAY;
    a.v[1].count = 3;
    a.v[1].count2 = 1;
    EXPECT_EQ(callRuntimeInt("int ValueToRGB(...)", a), 0);
    a.v[1].kind = VAR_FLOAT;  // not storage at all
    EXPECT_EQ(callRuntimeInt("int ValueToRGB(...)", a), 0);
    for (float f : small) EXPECT_EQ(f, 9.0f);
}

// ---- Table draws ----

class TableDraws : public RuntimeScript {
protected:
    void SetUp() override { tableRandomSetPosition(0); }
    void TearDown() override {
        // Put back to 0 as well, because the position is shared beyond this fixture.
        tableRandomSetPosition(0);
        RuntimeScript::TearDown();
    }
    static int32_t draw(const char* declaration, int32_t range) {
        BuiltinArgs a;
        a.i(0, range);
        return callRuntimeInt(declaration, a);
    }
    static int32_t noArgs(const char* declaration) {
        BuiltinArgs a;
        return callRuntimeInt(declaration, a);
    }
};

const char* const RAND = "int rand(int range)";
const char* const RANDSIGN = "int randsign(int range)";

TEST_F(TableDraws, ResetReplaysTheTableFromItsFirstValue) {
    tableRandomSetPosition(1234);
    EXPECT_EQ(noArgs("int randomRAZ()"), 0);
    EXPECT_EQ(draw(RAND, 100), 41);
    EXPECT_EQ(noArgs("int randomOffset()"), 1);
    // A zero range answers 0 without drawing, so the offset read next is still 1.
    EXPECT_EQ(draw(RAND, 0), 0);
    EXPECT_EQ(noArgs("int randomOffset()"), 1);
    EXPECT_EQ(draw(RAND, -5), tableRandomAt(1));  // the unsigned divisor exceeds every value
}

TEST_F(TableDraws, EachRowConsumesItsCountOfValues) {
    // One table value covers divisors up to 32767; a larger one takes two. randsign divides by
    // twice its range, so 16383 needs one value (32766) and 20000 needs two (40000). Doubling the
    // int minimum gives 0 in 32 bits, which behaves like a zero range.
    struct Case {
        const char* declaration;
        int32_t range, consumed;
    } const cases[] = {
        {RAND, 100, 1}, {RAND, 32767, 1}, {RAND, 40000, 2}, {RANDSIGN, 100, 1}, {RANDSIGN, 16383, 1},
        {RANDSIGN, 20000, 2}, {RANDSIGN, 0, 0}, {RANDSIGN, std::numeric_limits<int32_t>::min(), 0},
    };
    for (const Case& c : cases) {
        tableRandomSetPosition(500);
        draw(c.declaration, c.range);
        EXPECT_EQ(tableRandomPosition(), 500 + c.consumed) << c.declaration << " " << c.range;
    }
    tableRandomSetPosition(7);
    // The first value supplies the low 15 bits and the second the next 15.
    const uint32_t v = uint32_t(tableRandomAt(7)) + uint32_t(tableRandomAt(8)) * 32768u;
    EXPECT_EQ(draw(RAND, 40000), int32_t(v % 40000u));
    tableRandomSetPosition(7);
    EXPECT_EQ(draw(RANDSIGN, 20000), int32_t(v % 40000u) - 20000);
    for (int k = 0; k < 200; ++k) {
        const int32_t r = draw(RANDSIGN, 100);
        // The remainder modulo 200 runs from 0 to 199, and taking off 100 makes the range
        // lopsided: -100 can occur, 100 cannot.
        ASSERT_GE(r, -100);
        ASSERT_LE(r, 99);
    }
}

TEST_F(TableDraws, FloatDrawsScaleOneValueEach) {
    // About 1 / 32767, so the largest table value scales to about 1.
    const float k = 3.0518509e-05f;
    BuiltinArgs a;
    a.f(0, 10.0f);
    tableRandomSetPosition(3);
    const float v3 = float(tableRandomAt(3)), v4 = float(tableRandomAt(4)), v5 = float(tableRandomAt(5));
    EXPECT_EQ(callRuntimeFloat("float floatrand()", a), v3 * k);
    EXPECT_EQ(callRuntimeFloat("float floatrandvalue(float sc)", a), v4 * k * 10.0f);
    // Stretched to 0 to 20, then shifted to -10 to 10. The products keep this order because the
    // comparison allows no rounding difference.
    EXPECT_EQ(callRuntimeFloat("float floatrandvaluesign(float sc)", a), (v5 * k * 10.0f) * 2.0f - 10.0f);
    EXPECT_EQ(tableRandomPosition(), 6);
}

TEST_F(TableDraws, AFullCycleOfDrawsReturnsToTheStart) {
    tableRandomSetPosition(321);
    // Each draw with range 10 takes one value, so this many draws wrap the position round to where
    // it began.
    for (int k = 0; k < TABLE_RANDOM_SIZE; ++k) draw(RAND, 10);
    EXPECT_EQ(tableRandomPosition(), 321);
}

TEST_F(TableDraws, RealRandomStaysInItsRange) {
    EXPECT_EQ(draw("int getRealRandom(int range)", 0), 0);
    for (int k = 0; k < 100; ++k) {
        const int32_t r = draw("int getRealRandom(int range)", 7);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 7);
    }
    // A remainder by -1000 is smaller in size than 1000, so even a negative result stays above the
    // range itself.
    EXPECT_GT(draw("int getRealRandom(int range)", -1000), -1000);
}

TEST_F(TableDraws, ArrayShakeDrawsNbSquaredAndKeepsTheElements) {
    runOpen("int a[6];\nfloat f[4];\nint before;\nint after;\nint r;\nint bad;\nint missing;\n", "",
            "int k;\nfor (k = 0; k < 6; k++) { a[k] = k * 10; }\nfor (k = 0; k < 4; k++) { f[k] = k + 0.5; }\n"
            "before = randomOffset();\nr = arrayShake(\"a\", 5, 100);\nafter = randomOffset();\n"
            "r = r + arrayShake(\"f\", 4, 0);\nbad = arrayShake(\"a\", 7, 0);\nmissing = arrayShake(\"nothing\", 2, 0);\n");
    EXPECT_EQ(globalInt("r"), 0);
    // A shuffle of nb elements draws nb * nb values, here 5 * 5.
    EXPECT_EQ(globalInt("after") - globalInt("before"), 25);
    const ScriptVariable& a = global("a");
    for (int k = 0; k < 6; ++k) EXPECT_EQ(a.intData[k], k * 10);  // pc 100 never swaps
    // pc 0 swaps nearly every pair; the elements stay the same set.
    const ScriptVariable& f = global("f");
    float sum = 0;
    for (int k = 0; k < 4; ++k) sum += f.floatData[k];
    // 0.5 + 1.5 + 2.5 + 3.5, which is exact in floats whatever the order.
    EXPECT_EQ(sum, 8.0f);
    // nb beyond the element count and an unknown name refuse without drawing.
    EXPECT_EQ(globalInt("bad"), -1);
    EXPECT_EQ(globalInt("missing"), -1);
    // after was read before the shuffle of f, which adds 4 * 4 draws; the mask follows the
    // position's wrap at 65,536.
    EXPECT_EQ(tableRandomPosition(), (globalInt("after") + 16) & 0xFFFF);
}

TEST_F(TableDraws, ArrayShakeSwapsWholeStructValues) {
    runOpen("vector v[3];\n", "",
            "v[0].x = 1; v[0].y = 2; v[0].z = 3;\nv[1].x = 4; v[1].y = 5; v[1].z = 6;\n"
            "v[2].x = 7; v[2].y = 8; v[2].z = 9;\narrayShake(\"v\", 3, -1);\n");
    const ScriptVariable& v = global("v");
    // Bytes again: three vectors of 12.
    ASSERT_EQ(v.count, 36);
    float seen[3];
    for (int k = 0; k < 3; ++k) {
        const float* e = v.floatData + 3 * k;
        // x, y and z were set to consecutive numbers, so a swap of single floats would break these
        // differences.
        EXPECT_EQ(e[1], e[0] + 1);  // each value moved as a whole
        EXPECT_EQ(e[2], e[0] + 2);
        seen[k] = e[0];
    }
    EXPECT_EQ(seen[0] + seen[1] + seen[2], 12.0f);
}

TEST_F(TableDraws, RandomResetRestoresTheNoisePixelsOnly) {
    // The first and last bytes are made to differ from the pristine copy, so a reset that stops
    // short fails the comparison.
    noisePixelsPristine[0] = 17;
    noisePixels[0] = 99;
    noisePixels[NOISE_BYTES - 1] = uint8_t(noisePixelsPristine[NOISE_BYTES - 1] + 1);
    tableRandomSetPosition(42);
    EXPECT_EQ(noArgs("int randomReset()"), 0);
    EXPECT_EQ(std::memcmp(noisePixels, noisePixelsPristine, NOISE_BYTES), 0);
    EXPECT_EQ(tableRandomPosition(), 42);
}

}  // namespace
