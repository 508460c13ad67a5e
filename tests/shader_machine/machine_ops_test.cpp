/*
 * Loads one instruction's operands by hand, sends it through handlerTable and compares all four
 * result components with values worked out on paper. OneInstruction holds the registers, the
 * matrix and the instruction that points at them, so a test sets a, b or matrix, calls the object
 * and reads the returned copy of dst. The destination survives from call to call, which is why
 * tests of partial writes refill it first.
 */
#include "shader/machine/shader_machine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One instruction over local registers, run through the handler table as a program would.
struct OneInstruction {
    // -9 is a marker that the expected results avoid, so a component the handler left alone shows
    // up as -9.
    Vec4 dst{-9, -9, -9, -9};
    Vec4 a{};
    Vec4 b{};
    float matrix[16]{};
    ShaderMachineInstruction instruction{};

    Vec4 operator()(int32_t opcode, uint32_t dstMask = SSM_MASK_ALL, uint32_t select0 = SSM_MASK_ALL,
                    uint32_t select1 = SSM_MASK_ALL) {
        instruction.opcode = opcode;
        instruction.dst = &dst;
        instruction.src0 = &a;
        instruction.src1 = &b;
        instruction.matrix = matrix;
        instruction.dstMask = dstMask;
        instruction.src0Select = select0;
        instruction.src1Select = select1;
        // Column 0 serves the full mask and column 1 any other mask, including 0.
        handlerTable[opcode][dstMask == SSM_MASK_ALL ? 0 : 1](instruction);
        return dst;
    }
};

void expectVec(const Vec4& v, float x, float y, float z, float w, const char* what) {
    EXPECT_FLOAT_EQ(v.x, x) << what;
    EXPECT_FLOAT_EQ(v.y, y) << what;
    EXPECT_FLOAT_EQ(v.z, z) << what;
    EXPECT_FLOAT_EQ(v.w, w) << what;
}

TEST(MachineOps, SelectsAndArithmetic) {
    OneInstruction run;
    run.a = {1, 2, 3, 4};
    run.b = {10, 20, 30, 40};
    // A select with one bit spreads that component: 2 picks a.y = 2, giving 2+10, 2+20, 2+30,
    // 2+40.
    expectVec(run(SSM_ADD, 15, 2), 12, 22, 32, 42, "add .y spreads y");
    expectVec(run(SSM_ADD, 15, 3), 11, 22, 33, 44, "add .xy reads the register as is");
    expectVec(run(SSM_MUL, 15, 15, 8), 40, 80, 120, 160, "mul, second select .w");
    run.a = {5, 5, 5, 5};
    run.b = {1, 2, 3, 4};
    expectVec(run(SSM_SUB), 4, 3, 2, 1, "sub keeps the operand order");
    // Needed because the subtraction above left 4, 3, 2, 1 in dst, which would hide the unwritten
    // components.
    run.dst = {-9, -9, -9, -9};
    expectVec(run(SSM_MOV, 6), -9, 5, 5, -9, "masked mov writes y and z only");
    run.a = {1, 5, -1, 4};
    run.b = {2, 5, -2, NAN};
    expectVec(run(SSM_MAX), 2, 5, -1, 4, "max");
    expectVec(run(SSM_MIN), 1, 5, -2, 4, "min: NaN compares false, a stays");
    // In w, 4 >= NaN is false in C, yet 1 is expected: sge is the complement of slt, not a plain
    // >= comparison.
    expectVec(run(SSM_SGE), 0, 1, 1, 1, "sge");
    expectVec(run(SSM_SLT), 1, 0, 0, 0, "slt");
}

TEST(MachineOps, WComponentOperations) {
    OneInstruction run;
    run.a = {7, 7, 7, 4};
    // Select 1 would read x and give 1/7; the result 1/4 proves that w is read.
    expectVec(run(SSM_RCP, 15, 1), 0.25f, 0.25f, 0.25f, 0.25f, "rcp ignores the select");
    run.a.w = -4;
    expectVec(run(SSM_RSQ), 0.5f, 0.5f, 0.5f, 0.5f, "rsq of abs(w)");
    run.a.w = 3;
    expectVec(run(SSM_EXP2), 8, 8, 8, 8, "exp2");
    run.a.w = -8;
    const Vec4 log = run(SSM_LOG2);
    EXPECT_NEAR(log.x, 3.0f, 1e-5f);
    // Both inputs must end in the finite floor -1e9 instead of minus infinity or NaN.
    for (float w : {0.0f, NAN}) {
        run.a.w = w;
        expectVec(run(SSM_LOG2), -1e9f, -1e9f, -1e9f, -1e9f, "log2 of 0 and NaN");
    }
}

TEST(MachineOps, GeometryOperations) {
    OneInstruction run;
    for (int k = 0; k < 16; ++k)
        run.matrix[k] = float(k + 1);
    run.a = {1, 2, 3, 4};
    // x is 1*1 + 2*5 + 3*9 + 4*13 = 90; the 3x3 form drops the last term and gives 38.
    expectVec(run(SSM_TRANSFORM4), 90, 100, 110, 120, "row vector times row-major matrix");
    expectVec(run(SSM_TRANSFORM3), 38, 44, 50, 0, "3x3 part, w 0");
    run.dst = {-9, -9, -9, -9};
    expectVec(run(SSM_TRANSFORM3, 8), -9, -9, -9, 0, "masked transform3 with only w writes w = 0");
    run.a = {1, 0, 0, 9};
    run.b = {0, 1, 0, 9};
    expectVec(run(SSM_CROSS), 0, 0, 1, 0, "cross");
    // The w values 9 and 10 must stay out of dot3: 4+10+18 = 32. Plane dot then adds only src1.w,
    // 32+10 = 42.
    run.a = {1, 2, 3, 9};
    run.b = {4, 5, 6, 10};
    expectVec(run(SSM_DOT3), 32, 32, 32, 32, "dot3");
    expectVec(run(SSM_PLANE_DOT), 42, 42, 42, 42, "plane dot adds src1.w");
    expectVec(run(SSM_PLANE_FROM_POINT), 1, 2, 3, -32, "plane through a point");
    run.b = {0, 0, 1, 0};
    expectVec(run(SSM_REMOVE_ALONG), 1, 2, 0, 0, "remove the part along src1");
}

TEST(MachineOps, ComponentwiseAndLit) {
    OneInstruction run;
    run.a = {-1.7f, 1.7f, 2.5f, -0.2f};
    const Vec4 t = run(SSM_TRUNCATE);
    expectVec(t, -1, 1, 2, 0, "truncate");
    // The float comparison treats -0 and 0 as equal, so the sign of the truncated -0.2 needs its
    // own check.
    EXPECT_FALSE(std::signbit(t.w)) << "a positive zero";
    // 3e10 does not fit in an int32_t, so truncation has to hand such values back unchanged.
    run.a = {3e10f, -3e10f, NAN, 1};
    const Vec4 big = run(SSM_TRUNCATE);
    EXPECT_EQ(big.x, 3e10f);
    EXPECT_EQ(big.y, -3e10f);
    run.dst = {-9, -9, -9, -9};
    run.a = {-1, 2, -3, 4};
    expectVec(run(SSM_ABS, 1), 1, 2, 3, 4, "abs writes all four whatever the mask");

    struct LitCase {
        Vec4 in;
        Vec4 out;
    };
    // z is y to the power w, 0.25^2 = 0.0625, but 0 when x is negative. The exponent is held
    // within ±127.9961: 200 becomes the upper bound and NaN the lower one.
    const LitCase lits[] = {
        {{0.5f, 0.25f, 0, 2}, {1, 0.5f, 0.0625f, 1}},
        {{-1, 0.5f, 0, 2}, {1, 0, 0, 1}},
        {{0.5f, 0, 0, 2}, {1, 0.5f, 0, 1}},
        {{1, 0.5f, 0, 200}, {1, 1, float(std::pow(0.5, double(127.9961f))), 1}},
        {{1, 2.0f, 0, NAN}, {1, 1, float(std::pow(2.0, -double(127.9961f))), 1}},
    };
    for (const LitCase& c : lits) {
        run.a = c.in;
        run.dst = {-9, -9, -9, -9};
        // Mask 0 is passed on purpose: lit still has to write all four components.
        expectVec(run(SSM_LIT, 0), c.out.x, c.out.y, c.out.z, c.out.w, "lit");
    }
}

TEST(MachineOps, TrigonometryReadsTheSelectedComponent) {
    OneInstruction run;
    run.a = {0.1f, 0.2f, 0.3f, 0.4f};
    struct Case {
        uint32_t select;
        float read;
    };
    // The highest set bit decides, so 3 reads y and 6 reads z; the full select 15 and the empty
    // select 0 both read x.
    const Case cases[] = {{15, 0.1f}, {1, 0.1f}, {3, 0.2f}, {6, 0.3f}, {9, 0.4f}, {0, 0.1f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(run(SSM_SIN, 15, c.select).y, sinf(c.read)) << c.select;
    run.dst = {-9, -9, -9, -9};
    expectVec(run(SSM_COS, 2, 1), -9, cosf(0.1f), -9, -9, "trigonometry honours the mask");
    EXPECT_FLOAT_EQ(run(SSM_TAN).x, tanf(0.1f));
    EXPECT_FLOAT_EQ(run(SSM_ASIN).x, asinf(0.1f));
    EXPECT_FLOAT_EQ(run(SSM_ACOS).x, acosf(0.1f));
    EXPECT_FLOAT_EQ(run(SSM_ATAN).x, atanf(0.1f));
}

TEST(MachineOps, HandlerTableColumns) {
    EXPECT_EQ(handlerTable[SSM_MOV][0], ssmOpMov);
    EXPECT_EQ(handlerTable[SSM_DOT3][1], ssmOpDot3Masked);
    // With one handler in both columns, a mask can only take effect inside the handler itself.
    for (int32_t op = SSM_SIN; op < SSM_OPCODES; ++op)
        EXPECT_EQ(handlerTable[op][0], handlerTable[op][1]) << op;
}

} // namespace
