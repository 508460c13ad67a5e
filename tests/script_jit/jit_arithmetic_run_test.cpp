// Float, register-stack and integer expression templates run as generated code.

#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "foundation/maths/sine_constants.h"
#include "jit_runner.h"
#include "script/machine/jit_code_block.h"

namespace {

// The edge values below lean on these two: INT_MIN32 is also what the float-to-int conversion is
// expected to give for inputs that no int32_t can hold.
constexpr int32_t INT_MIN32 = std::numeric_limits<int32_t>::min();
constexpr int32_t INT_MAX32 = std::numeric_limits<int32_t>::max();
const float NAN_F = std::numeric_limits<float>::quiet_NaN();

// Each row runs one template on operands read from memory and a result stored to memory. The
// expected value is computed in double and rounded once to float, so the comparison can be exact.
TEST(JitRunMemoryForm, BinaryOperationsOnEveryOperandForm)
{
    // leftInt and rightInt tell which kind of cell the template reads on that side. The operands
    // are kept as double so that one row type can describe int and float inputs.
    struct Row {
        JitTemplateId id;
        bool leftInt, rightInt;
        double left, right;
        char op;
    };
    const Row rows[] = {
        {JIT_MEM_ADD_II, true, true, 3, 4, '+'},      {JIT_MEM_ADD_IF, true, false, 3, 0.25, '+'},
        {JIT_MEM_ADD_FI, false, true, 1.5, -4, '+'},  {JIT_MEM_ADD_FF, false, false, 1.5, 2.25, '+'},
        {JIT_MEM_MUL_II, true, true, -3, 7, '*'},     {JIT_MEM_MUL_IF, true, false, 3, 0.5, '*'},
        {JIT_MEM_MUL_FI, false, true, 1.25, 4, '*'},  {JIT_MEM_MUL_FF, false, false, 1.5, -2.5, '*'},
        {JIT_MEM_DIV_II, true, true, 3, 2, '/'},      {JIT_MEM_DIV_IF, true, false, 3, 0.5, '/'},
        {JIT_MEM_DIV_FI, false, true, 7.5, 2, '/'},   {JIT_MEM_DIV_FF, false, false, 1, 3, '/'},
        {JIT_MEM_DIV_FF, false, false, 1, 0, '/'},    {JIT_MEM_SUB_F, false, false, 5.5, 2.25, '-'},
        {JIT_MEM_SUB_I, false, true, 5.5, 2, '-'},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(jitTemplate(row.id)->name);
        // Both arrays are filled for every row, but only the cell picked by the flag is passed on.
        // For 3 + 0.25 the int copy of the right operand is 0 and stays unused.
        int32_t ints[2] = {static_cast<int32_t>(row.left), static_cast<int32_t>(row.right)};
        float floats[2] = {static_cast<float>(row.left), static_cast<float>(row.right)};
        // No row yields -99, so a template that stored nothing would show up as a mismatch.
        float result = -99.0f;
        JitRunner runner;
        runner.emit(row.id, {A(row.leftInt ? static_cast<void*>(&ints[0]) : &floats[0]),
                             A(row.rightInt ? static_cast<void*>(&ints[1]) : &floats[1]), A(&result)});
        runner.run();
        // Int operands divide as real numbers here: 3 / 2 must give 1.5, not 1. The row 1 / 0
        // gives infinity in double, stays infinity as a float, and compares equal to the generated
        // result.
        double expected = 0;
        switch (row.op) {
        case '+': expected = row.left + row.right; break;
        case '-': expected = row.left - row.right; break;
        case '*': expected = row.left * row.right; break;
        default: expected = row.left / row.right; break;
        }
        EXPECT_EQ(result, static_cast<float>(expected));
    }
}

TEST(JitRunMemoryForm, MovesAndConversions)
{
    int32_t i = 0;
    float f = 0;
    // This is 2^24 + 1, the smallest positive int that a float cannot hold. It lies halfway
    // between two floats and rounds to the even one, 16777216.
    int32_t source = 16777217;
    JitRunner().emit(JIT_INT_TO_FLOAT, {A(&source), A(&f)}).run();
    EXPECT_EQ(f, 16777216.0f);  // above 2^24 the low bits go

    struct Row {
        float value;
        int32_t expected;
    };
    // Conversion truncates toward zero, so 2.6 gives 2 and -2.6 gives -2 where a floor would give
    // -3. NaN and 3e9 have no int32_t value and come out as INT_MIN32, the x86 result for an
    // invalid conversion.
    const Row conversions[] = {{2.6f, 2}, {-2.6f, -2}, {0.999f, 0}, {NAN_F, INT_MIN32}, {3e9f, INT_MIN32}};
    for (const Row& row : conversions) {
        float value = row.value;
        JitRunner().emit(JIT_FLOAT_TO_INT, {A(&value), A(&i)}).run();
        EXPECT_EQ(i, row.expected) << row.value;
    }

    float copy = 0;
    float from = -7.25f;
    int32_t intCopy = 0;
    int32_t intFrom = -123456;
    // Four templates run as one block, so each must leave the machine in a state the next can
    // start from. The immediate store takes a raw 32-bit pattern: the float goes in through
    // jitFloatBits, and -5 as 0xFFFFFFFB, which reads back as -5 from an int cell.
    JitRunner()
        .emit(JIT_FLOAT_COPY, {A(&from), A(&copy)})
        .emit(JIT_INT_COPY, {A(&intFrom), A(&intCopy)})
        .emit(JIT_STORE_IMM, {A(&f), jitFloatBits(0.5f)})
        .emit(JIT_STORE_IMM, {A(&i), static_cast<uint32_t>(-5)})
        .run();
    EXPECT_EQ(copy, -7.25f);
    EXPECT_EQ(intCopy, -123456);
    EXPECT_EQ(f, 0.5f);
    EXPECT_EQ(i, -5);
}

TEST(JitRunMemoryForm, RemainderOfTruncatedFloatsAndGuardedDivisors)
{
    // a % b with floats 7.9 and 2.5: both truncated, 7 mod 2 = 1, stored as 1.0.
    float a = 7.9f, b = 2.5f, result = 0;
    // Slots 1 and 2 receive the truncated operands and slot 0 the remainder. Each later template
    // reads what an earlier one stored, so the order of the emits matters.
    int32_t slots[3] = {};
    JitRunner()
        .emit(JIT_FLOAT_TO_INT, {A(&a), A(&slots[1])})
        .emit(JIT_FLOAT_TO_INT, {A(&b), A(&slots[2])})
        .emit(JIT_INT_REMAINDER, {A(&slots[1]), A(&slots[2]), A(&slots[0])})
        .emit(JIT_INT_TO_FLOAT, {A(&slots[0]), A(&result)})
        .run();
    EXPECT_EQ(result, 1.0f);

    struct Row {
        int32_t left, right, remainder, quotient;
    };
    // The remainder takes the sign of the dividend, so -7 % 2 is -1 while 7 % -2 is 1. A zero
    // divisor gives 999999 for both results. INT_MIN32 / -1, whose true quotient does not fit and
    // which makes a plain x86 divide trap, must give INT_MIN32 with remainder 0.
    const Row rows[] = {
        {7, 2, 1, 3},           {-7, 2, -1, -3},         {7, -2, 1, -3},
        {5, 0, 999999, 999999}, {INT_MIN32, -1, 0, INT_MIN32}, {INT_MAX32, -1, 0, -INT_MAX32},
        {0, 5, 0, 0},           {INT_MIN32, 1, 0, INT_MIN32},
    };
    for (const Row& row : rows) {
        // Cells 1 and 2 hold the operands, cell 0 takes the remainder and cell 3 the quotient.
        // Both templates read the same operands, hence the checks at the end that neither of them
        // changed.
        int32_t cells[4] = {0, row.left, row.right, 0};
        JitRunner()
            .emit(JIT_INT_REMAINDER, {A(&cells[1]), A(&cells[2]), A(&cells[0])})
            .emit(JIT_INT_DIV, {A(&cells[1]), A(&cells[2]), A(&cells[3])})
            .run();
        EXPECT_EQ(cells[0], row.remainder) << row.left << " % " << row.right;
        EXPECT_EQ(cells[3], row.quotient) << row.left << " / " << row.right;
        EXPECT_EQ(cells[1], row.left);
        EXPECT_EQ(cells[2], row.right);
    }
}

// The multiply forms by a constant divisor against the guarded division, for divisors of every
// magnitude and sign the emitter gives them and dividends at the int range's edges.
TEST(JitRunMemoryForm, ConstantDivisorsGiveTheGuardedDivisionsResults)
{
    // Zero and INT_MIN32 must stay out of this list: the first has no multiplier, and the second
    // cannot be negated as an int when the magnitude is taken below.
    const int32_t divisors[] = {1, 2, -2, 3, -3, 4, 7, -7, 10, 641, 65536, -65536, 1000003, 1073741824,
                                1073741825, INT_MAX32, -INT_MAX32};
    const int32_t dividends[] = {0, 1, -1, 2, -2, 6, -6, 7, -7, 641, -641, 65535, -65537, 999999, 1000003,
                                 -1000003, 123456789, -123456789, 1073741824, INT_MAX32, INT_MAX32 - 1,
                                 INT_MIN32, INT_MIN32 + 1};
    for (const int32_t d : divisors) {
        const uint32_t magnitude = static_cast<uint32_t>(d < 0 ? -d : d);
        // After the loop bits is the smallest value with 2^bits >= magnitude: 0 for 1, 2 for 4, 3
        // for 7. The shift is done in 64 bits because magnitudes just below 2^31 need bits to
        // reach 31.
        uint32_t bits = 0;
        while ((uint64_t{1} << bits) < magnitude) {
            ++bits;
        }
        // The multiplier is 2^(31+bits) / magnitude, rounded down, plus one. For 7 that is 2^34 /
        // 7 + 1 = 2454267027. Then 7 * m >> 34 is 1 and 6 * m >> 34 is 0, as division demands.
        // Since magnitude <= 2^bits, m is always above 2^31 and would not fit a signed 32-bit int.
        const uint64_t m = ((uint64_t{1} << (31 + bits)) / magnitude) + 1;
        for (const int32_t n : dividends) {
            // The cells are the dividend, the divisor, the guarded remainder, and then the
            // remainder and quotient of the constant forms.
            int32_t cells[5] = {n, d, 0, 0, 0};
            // The remainder form is given only the magnitude, because the divisor's sign does not
            // affect a truncated remainder: 7 % -3 and 7 % 3 are both 1. The division form does
            // need the sign and gets it as a separate 1 or -1, widened to 64 bits.
            JitRunner()
                .emit(JIT_INT_REMAINDER, {A(&cells[0]), A(&cells[1]), A(&cells[2])})
                .emit(JIT_INT_REMAINDER_CONST, {A(&cells[0]), m, 31 + bits, magnitude, A(&cells[3])})
                .emit(JIT_INT_DIV_CONST, {A(&cells[0]), m, 31 + bits, static_cast<uint64_t>(d < 0 ? -1 : 1), A(&cells[4])})
                .run();
            EXPECT_EQ(cells[3], cells[2]) << n << " % " << d;
            // The quotient is held against C++ division, which truncates toward zero: -7 / 3 must
            // be -2, where a bare arithmetic shift would round down to -3.
            EXPECT_EQ(cells[4], static_cast<int32_t>(static_cast<int64_t>(n) / d)) << n << " / " << d;
            EXPECT_EQ(cells[0], n);
        }
    }
}

TEST(JitRunMemoryForm, MathsOnIntAndFloatArguments)
{
    int32_t zero = 0, one = 1, minusFour = -4, nine = 9;
    float half = 0.5f, two = 2.0f, negative = -3.5f, minusOne = -1.0f;
    // Every template gets its own output cell, so a single run covers all ten and a store to the
    // wrong cell shows up in the checks.
    float out[10] = {};
    JitRunner()
        .emit(JIT_MEM_INT_COS, {A(&zero), A(&out[0])})
        .emit(JIT_MEM_INT_SIN, {A(&one), A(&out[1])})
        .emit(JIT_MEM_INT_TAN, {A(&one), A(&out[2])})
        .emit(JIT_MEM_INT_ABS, {A(&minusFour), A(&out[3])})
        .emit(JIT_MEM_INT_SQRT, {A(&nine), A(&out[4])})
        .emit(JIT_MEM_COS, {A(&half), A(&out[5])})
        .emit(JIT_MEM_SIN, {A(&half), A(&out[6])})
        .emit(JIT_MEM_TAN, {A(&half), A(&out[7])})
        .emit(JIT_MEM_ABS, {A(&negative), A(&out[8])})
        .emit(JIT_MEM_SQRT, {A(&two), A(&out[9])})
        .run();
    EXPECT_EQ(out[0], 1.0f);  // cos of the int constant 0 is exactly 1
    // Sine, cosine and tangent may differ from the library in the last bits, so these checks allow
    // EXPECT_FLOAT_EQ's four units in the last place. Absolute value and square root have one
    // correctly rounded answer and are compared exactly.
    EXPECT_FLOAT_EQ(out[1], std::sin(1.0f));
    EXPECT_FLOAT_EQ(out[2], std::tan(1.0f));
    EXPECT_EQ(out[3], 4.0f);
    EXPECT_EQ(out[4], 3.0f);
    EXPECT_FLOAT_EQ(out[5], std::cos(0.5f));
    EXPECT_FLOAT_EQ(out[6], std::sin(0.5f));
    EXPECT_FLOAT_EQ(out[7], std::tan(0.5f));
    EXPECT_EQ(out[8], 3.5f);
    EXPECT_EQ(out[9], std::sqrt(2.0f));

    // Starting from 0 makes the check prove that a NaN was really stored for the root of -1.
    float nan = 0;
    JitRunner().emit(JIT_MEM_SQRT, {A(&minusOne), A(&nan)}).run();
    EXPECT_TRUE(std::isnan(nan));
}

// The parabola approximation as documented, in double: a reference for the generated forms.
double approxSine(double x, bool cosine, bool precise)
{
    // The float value of pi is widened instead of using a double pi, so that the reference reduces
    // its angle with the same constant as the generated code.
    const double pi = kFloatPi;
    if (cosine) {
        // Subtracting minus half pi adds a quarter turn, since cos(x) = sin(x + pi/2). The
        // generated form is likewise handed a negative constant, jitConstMinusHalfPi.
        x -= static_cast<double>(-1.57079637f);
    }
    // The angle is reduced to the nearest whole number k of half turns, leaving y between -pi/2
    // and pi/2. For x = 4, t is about 1.273, so k = 1 and y is about 0.858.
    const double t = x / pi;
    const double k = std::nearbyint(t);
    const double y = (t - k) * pi;
    // Multiplying by the absolute value of y keeps the parabola odd, so negative angles mirror
    // positive ones without a branch.
    double z = static_cast<double>(sineB) * y + static_cast<double>(sineC) * y * std::fabs(y);
    if (precise) {
        // The second pass pulls the parabola toward the true sine. For x = 1, z starts at 0.8680,
        // z * |z| - z is about -0.1146, and adding 0.225 of that gives 0.8422.
        z = z + static_cast<double>(0.225f) * (z * std::fabs(z) - z);
    }
    // Each half turn flips the sign, so an odd k negates the result: x = 4 has k = 1 and a
    // negative sine. Testing the low bit also works for negative k, where a % 2 compared with 1
    // would miss -3.
    return (static_cast<int64_t>(k) & 1) ? -z : z;
}

class JitRunSine : public ::testing::Test {
protected:
    // One approximation in its memory and register-stack forms, with the two flags that decide
    // which optional operands and reference steps it needs.
    struct Variant {
        JitTemplateId memory, stack;
        bool cosine, precise;
    };
    // DocumentedValues picks entries by position, so the order must stay: quick cosine, quick
    // sine, refined cosine, refined sine.
    static constexpr Variant VARIANTS[4] = {
        {JIT_MEM_COS_QUICK, JIT_STK_COS_QUICK, true, false},
        {JIT_MEM_SIN_QUICK, JIT_STK_SIN_QUICK, false, false},
        {JIT_MEM_COS_APPROX, JIT_STK_COS_APPROX, true, true},
        {JIT_MEM_SIN_APPROX, JIT_STK_SIN_APPROX, false, true},
    };

    // The operand list of one variant: cells of `function`, the shared constants, X and D around
    // them for the memory form.
    static std::vector<uint64_t> operands(const Variant& v, CompiledFunction* fn, const float* x, float* d)
    {
        // Operands fill the placeholders strictly in sequence, so the order of the pushes is the
        // order in which the template uses its cells, and repeated addresses are intended. The
        // shortest list, quick sine on the stack, has 11 entries; the refined cosine in memory has
        // 19.
        std::vector<uint64_t> ops;
        // x and d are null for the stack form, whose argument and result stay on the register
        // stack and so have no placeholder.
        if (x) ops.push_back(A(x));
        if (v.cosine) ops.push_back(A(&jitConstMinusHalfPi));
        for (const void* p : {static_cast<const void*>(&jitConstPi), static_cast<const void*>(&fn->sineTurns),
                              static_cast<const void*>(&fn->sineTurns), static_cast<const void*>(&jitConstPi),
                              static_cast<const void*>(&fn->sineAngle), static_cast<const void*>(&fn->sineWork),
                              static_cast<const void*>(&fn->sineAngle), static_cast<const void*>(&sineC),
                              static_cast<const void*>(&fn->sineAngle), static_cast<const void*>(&sineB)}) {
            ops.push_back(A(p));
        }
        if (v.precise) {
            for (const void* p : {static_cast<const void*>(&fn->sineWork), static_cast<const void*>(&fn->sineWork),
                                  static_cast<const void*>(&fn->sineWork),
                                  static_cast<const void*>(&jitConstSineRefine),
                                  static_cast<const void*>(&fn->sineWork)}) {
                ops.push_back(A(p));
            }
        }
        ops.push_back(A(&fn->sineTurns));
        if (d) ops.push_back(A(d));
        return ops;
    }

    // Emits a template with a run-time operand list (the emitter takes an initializer list).
    static void emitList(JitRunner& runner, JitTemplateId id, const std::vector<uint64_t>& ops)
    {
        // The bytes are patched in a private copy, which leaves the shared template with its
        // placeholders intact for later use.
        std::vector<uint8_t> out(static_cast<size_t>(jitTemplateLength(id)));
        CompiledFunction* fn = runner.function();
        std::memcpy(out.data(), jitTemplate(id)->code, out.size());
        // The patch cursor belongs to the function and moves on as operands are filled, so it has
        // to restart at 0 for each new template copy.
        fn->patchCursor = 0;
        const auto length = static_cast<int32_t>(out.size());
        for (uint64_t v : ops) {
            jitPatchOperand(fn, out.data(), length, v);
        }
        // One more patch is tried after the list is used up. If the cursor moves, a placeholder
        // was still open and the operand list is too short for this template.
        const int32_t before = fn->patchCursor;
        jitPatchOperand(fn, out.data(), length, 0);
        EXPECT_EQ(fn->patchCursor, before) << "placeholders left unfilled";
        runner.appendRaw(out);
    }

    static float runMemory(const Variant& v, float x)
    {
        JitRunner runner;
        float d = -99.0f;
        // The scratch cells come from the function of the same runner that executes the code, so
        // they live as long as the run.
        emitList(runner, v.memory, operands(v, runner.function(), &x, &d));
        runner.run();
        return d;
    }

    static float runStack(const Variant& v, float x)
    {
        JitRunner runner;
        float d = -99.0f;
        // x is pushed first, the template replaces it with the result, and the final pop stores
        // that and empties the stack.
        runner.emit(JIT_STK_FLOAT_LEAF, {A(&x)});
        emitList(runner, v.stack, operands(v, runner.function(), nullptr, nullptr));
        runner.emit(JIT_FLOAT_POP, {A(&d)});
        runner.run();
        return d;
    }
};

TEST_F(JitRunSine, DocumentedValues)
{
    const Variant& cosQuick = VARIANTS[0];
    const Variant& sinQuick = VARIANTS[1];
    const Variant& cos = VARIANTS[2];
    const Variant& sin = VARIANTS[3];
    // The expected numbers are those of the approximation, not of the true function: sin(1) is
    // 0.8415, while the refined form gives 0.8422 and the quick one 0.8680.
    EXPECT_NEAR(runMemory(sin, kFloatPi / 2), 1.0f, 1e-6);
    EXPECT_NEAR(runMemory(sin, 1.0f), 0.8422f, 1e-4);
    EXPECT_NEAR(runMemory(sinQuick, 1.0f), 0.8680f, 1e-4);
    // Here the shifted angle is 1.5 half turns, a tie. Either neighbour gives -1: k = 2 leaves y =
    // -pi/2 unnegated, and k = 1 leaves pi/2 with the sign flipped.
    EXPECT_NEAR(runMemory(cos, kFloatPi), -1.0f, 1e-6);
    EXPECT_NEAR(runMemory(cosQuick, 0.0f), 1.0f, 1e-6);
}

TEST_F(JitRunSine, BothFormsFollowTheApproximationOverSeveralTurns)
{
    for (const Variant& v : VARIANTS) {
        SCOPED_TRACE(jitTemplate(v.memory)->name);
        // The range spans a little over three half turns on each side of zero, so even and odd k
        // of both signs are met. The tolerance covers the rounding of float cells against the
        // double reference.
        for (float x = -10.0f; x <= 10.0f; x += 0.37f) {
            const double expected = approxSine(x, v.cosine, v.precise);
            EXPECT_NEAR(runMemory(v, x), expected, 2e-6) << x;
            EXPECT_NEAR(runStack(v, x), expected, 2e-6) << x;
        }
    }
}

TEST(JitRunStackForm, ChainsAndPoppingOperationsKeepLeftOpRight)
{
    float a = 10.0f, b = 2.0f, c = 3.0f, d = 0.5f;
    int32_t i = 4;
    float out[6] = {};
    // The forms with an operand combine the top of the stack with memory; the POP forms combine
    // the two top entries and leave one. Every chain ends in a pop, so the next starts on an empty
    // stack. Division and subtraction reveal swapped operands: 10 / (2 + 3) is 2, but 0.5 the
    // other way round.
    JitRunner()
        // a - b - c: one register
        .emit(JIT_STK_FLOAT_LEAF, {A(&a)}).emit(JIT_STK_SUB_F, {A(&b)}).emit(JIT_STK_SUB_F, {A(&c)})
        .emit(JIT_FLOAT_POP, {A(&out[0])})
        // (a + b) * (c + d)
        .emit(JIT_STK_FLOAT_LEAF, {A(&a)}).emit(JIT_STK_ADD_F, {A(&b)})
        .emit(JIT_STK_FLOAT_LEAF, {A(&c)}).emit(JIT_STK_ADD_F, {A(&d)})
        .emit(JIT_STK_MUL_POP, {}).emit(JIT_FLOAT_POP, {A(&out[1])})
        // a / (b + c) and a - (b * c)
        .emit(JIT_STK_FLOAT_LEAF, {A(&a)}).emit(JIT_STK_FLOAT_LEAF, {A(&b)}).emit(JIT_STK_ADD_F, {A(&c)})
        .emit(JIT_STK_DIV_POP, {}).emit(JIT_FLOAT_POP, {A(&out[2])})
        .emit(JIT_STK_FLOAT_LEAF, {A(&a)}).emit(JIT_STK_FLOAT_LEAF, {A(&b)}).emit(JIT_STK_MUL_F, {A(&c)})
        .emit(JIT_STK_SUB_POP, {}).emit(JIT_FLOAT_POP, {A(&out[3])})
        // i / b + i * i - i, int operands from memory
        .emit(JIT_STK_INT_LEAF, {A(&i)}).emit(JIT_STK_DIV_F, {A(&b)}).emit(JIT_STK_INT_LEAF, {A(&i)})
        .emit(JIT_STK_MUL_I, {A(&i)}).emit(JIT_STK_ADD_POP, {}).emit(JIT_STK_SUB_I, {A(&i)})
        .emit(JIT_FLOAT_POP, {A(&out[4])})
        // i / i + sqrt|-c| then to an int
        .emit(JIT_STK_INT_LEAF, {A(&i)}).emit(JIT_STK_DIV_I, {A(&i)}).emit(JIT_STK_ADD_I, {A(&i)})
        .emit(JIT_STK_FLOAT_LEAF, {A(&c)}).emit(JIT_STK_ABS, {}).emit(JIT_STK_SQRT, {}).emit(JIT_STK_ADD_POP, {})
        .emit(JIT_STK_MUL_F, {A(&d)}).emit(JIT_FLOAT_POP, {A(&out[5])})
        .run();
    EXPECT_EQ(out[0], 5.0f);
    EXPECT_EQ(out[1], 12.0f * 3.5f);
    EXPECT_EQ(out[2], 2.0f);
    EXPECT_EQ(out[3], 4.0f);
    EXPECT_EQ(out[4], 2.0f + 16.0f - 4.0f);
    // The chain is 4 / 4 = 1, plus 4, plus the root of 3, times 0.5, or about 3.366. The root is
    // irrational, so this check alone in the group allows a small rounding difference.
    EXPECT_FLOAT_EQ(out[5], (1.0f + 4.0f + std::sqrt(3.0f)) * 0.5f);

    float x = 0.5f;
    int32_t k = 0;
    // Cosine and sine each replace the top entry, so they nest without touching memory.
    JitRunner().emit(JIT_STK_FLOAT_LEAF, {A(&x)}).emit(JIT_STK_COS, {}).emit(JIT_STK_SIN, {})
        .emit(JIT_FLOAT_POP, {A(&out[0])}).emit(JIT_STK_FLOAT_LEAF, {A(&c)}).emit(JIT_INT_POP, {A(&k)}).run();
    EXPECT_FLOAT_EQ(out[0], std::sin(std::cos(0.5f)));
    EXPECT_EQ(k, 3);
}

// Partial results on the register stack keep 64-bit significands unless the line runs with single
// precision control; then (a + b) + c rounds like float arithmetic.
TEST(JitRunStackForm, SinglePrecisionWrapperRoundsPartialResultsAsFloats)
{
    // volatile keeps the compiler from folding the sum, so the reference is computed at run time.
    // In float, 16777216 + 1 is a tie that rounds back to 16777216, and the second addition does
    // the same.
    volatile float a = 16777216.0f, b = 1.0f, c = 1.0f;
    const float asFloats = (a + b) + c;
    EXPECT_EQ(asFloats, 16777216.0f);
    for (const bool single : {false, true}) {
        float result = 0;
        // Plain copies provide addresses without the volatile qualifier for the generated code to
        // read.
        float la = a, lb = b, lc = c;
        uint16_t before = 0, after = 0;
        asm volatile("fnstcw %0" : "=m"(before));
        JitRunner()
            .emit(JIT_STK_FLOAT_LEAF, {A(&la)})
            .emit(JIT_STK_ADD_F, {A(&lb)})
            .emit(JIT_STK_ADD_F, {A(&lc)})
            .emit(JIT_FLOAT_POP, {A(&result)})
            .run(single);
        asm volatile("fnstcw %0" : "=m"(after));
        EXPECT_EQ(after, before);  // the caller's control word is back
        // With 64-bit significands the partial sum 16777217 survives and the total is 16777218,
        // which a float can hold. The two modes therefore differ by 2 in the stored result.
        EXPECT_EQ(result, single ? asFloats : 16777218.0f);
    }
}

// The executor keeps single precision while a function with code runs; the wrapper then leaves the
// control word alone, and the scope gives the caller's back.
TEST(JitRunStackForm, WrapperUnderTheExecutorsSinglePrecisionScope)
{
    volatile float a = 16777216.0f, b = 1.0f, c = 1.0f;
    uint16_t before = 0, inside = 0, after = 0;
    asm volatile("fnstcw %0" : "=m"(before));
    float result = 0;
    {
        // The inner block ends the scope's lifetime before the last control word is read; without
        // it that read would still see the scope's setting.
        const JitSinglePrecisionScope scope(true);
        float la = a, lb = b, lc = c;
        JitRunner()
            .emit(JIT_STK_FLOAT_LEAF, {A(&la)})
            .emit(JIT_STK_ADD_F, {A(&lb)})
            .emit(JIT_STK_ADD_F, {A(&lc)})
            .emit(JIT_FLOAT_POP, {A(&result)})
            .run(true);
        asm volatile("fnstcw %0" : "=m"(inside));
    }
    asm volatile("fnstcw %0" : "=m"(after));
    EXPECT_EQ(result, 16777216.0f);
    // Bits 8 and 9 of the x87 control word select the precision, and zero means single. Reading
    // them after the run shows that the wrapper did not restore a wider setting while the scope
    // was active.
    EXPECT_EQ(inside & 0x0300, 0);
    EXPECT_EQ(after, before);
}

TEST(JitRunIntForm, SumsProductsAndChainsTruncateFloatOperandsFirst)
{
    struct Row {
        JitTemplateId id;
        bool leftInt, rightInt;
        float left, right;
        int32_t expected;
    };
    // Truncation comes before the operation, not after: 1.5 + 1.5 is 1 + 1 = 2 rather than 3, and
    // 2.5 * -3.5 is 2 * -3 = -6 rather than -8.
    const Row rows[] = {
        {JIT_INT_ADD_II, true, true, 2, 3, 5},        {JIT_INT_MUL_II, true, true, -6, 7, -42},
        {JIT_INT_ADD_IF, true, false, 2, 0.6f, 2},     {JIT_INT_ADD_IF, true, false, 2, 0.5f, 2},
        {JIT_INT_MUL_IF, true, false, 3, 2.9f, 6},     {JIT_INT_ADD_FI, false, true, -1.5f, 4, 3},
        {JIT_INT_MUL_FI, false, true, 2.9f, 3, 6},     {JIT_INT_ADD_FF, false, false, 1.5f, 1.5f, 2},
        {JIT_INT_MUL_FF, false, false, 2.5f, -3.5f, -6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(jitTemplate(row.id)->name);
        int32_t ints[2] = {static_cast<int32_t>(row.left), static_cast<int32_t>(row.right)};
        float floats[2] = {row.left, row.right};
        int32_t result = -99;
        JitRunner()
            .emit(row.id, {A(row.leftInt ? static_cast<void*>(&ints[0]) : &floats[0]),
                           A(row.rightInt ? static_cast<void*>(&ints[1]) : &floats[1]), A(&result)})
            .run();
        EXPECT_EQ(result, row.expected);
    }

    // Wrapping 32-bit arithmetic, and a - b - c as a chain on the first slot.
    int32_t big = INT_MAX32, one = 1, two = 2, slot = 0, wrapped = 0, product = 0;
    // slot is both source and destination of the subtractions, going from 10 to 7 to 3, so the
    // template has to read its left operand before it stores.
    int32_t a = 10, b = 3, c = 4;
    JitRunner()
        .emit(JIT_INT_ADD_II, {A(&big), A(&one), A(&wrapped)})
        .emit(JIT_INT_MUL_II, {A(&big), A(&two), A(&product)})
        .emit(JIT_INT_COPY, {A(&a), A(&slot)})
        .emit(JIT_INT_SUB, {A(&slot), A(&b), A(&slot)})
        .emit(JIT_INT_SUB, {A(&slot), A(&c), A(&slot)})
        .run();
    // INT_MAX32 + 1 wraps to INT_MIN32, and INT_MAX32 * 2 = 4294967294 keeps its low 32 bits,
    // which read as -2. The sums run in generated code because signed overflow is undefined in
    // C++.
    EXPECT_EQ(wrapped, INT_MIN32);
    EXPECT_EQ(product, -2);
    EXPECT_EQ(slot, 3);
}

} // namespace
