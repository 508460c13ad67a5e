/*
 * Carries out the arithmetic of the shader machine: a handler reads its operands through the
 * pointers in an instruction and stores the result through dst. For operations with separate full
 * and masked handlers, a value function computes a whole Vec4 and the fullMask or masked template
 * stores it; the others compute and store in one handler. handlerTable maps an opcode to its
 * handlers, and ssmAppendInstruction picks the column from the destination mask. The handlers test
 * no pointer, so the operands an operation reads must be set before it runs.
 */
#include "shader/machine/shader_machine.h"

#include "foundation/maths/scalar_math.h"

#include <cmath>

namespace {

// A select naming exactly one component spreads it over all four; any other reads the register as is.
Vec4 selected(const Vec4& r, uint32_t select) {
    // Select bits are x 1, y 2, z 4 and w 8, as in a write mask. Select 2 on (5, 6, 7, 8) gives
    // (6, 6, 6, 6), while 3 names two components and leaves the value unchanged.
    Vec4 v = r;
    switch (select) {
    case 1: vec4Set(v, r.x, r.x, r.x, r.x); break;
    case 2: vec4Set(v, r.y, r.y, r.y, r.y); break;
    case 4: vec4Set(v, r.z, r.z, r.z, r.z); break;
    case 8: vec4Set(v, r.w, r.w, r.w, r.w); break;
    default: break;
    }
    return v;
}

// The one component the trigonometric operations read.
float selectedComponent(const Vec4& r, uint32_t select) {
    // Must be tested first, or a full select would match the w test below. For a partial select
    // the last named component wins: 6, meaning y and z, reads z. An empty select reads x.
    if (select == SSM_MASK_ALL)
        return r.x;
    if (select & 8)
        return r.w;
    if (select & 4)
        return r.z;
    if (select & 2)
        return r.y;
    return r.x;
}

// Components whose bit is clear keep their old value in dst; a mask of 0 writes nothing.
void writeMasked(Vec4& dst, const Vec4& v, uint32_t mask) {
    if (mask & 1)
        dst.x = v.x;
    if (mask & 2)
        dst.y = v.y;
    if (mask & 4)
        dst.z = v.z;
    if (mask & 8)
        dst.w = v.w;
}

Vec4 splat(float s) { return Vec4{s, s, s, s}; }

// The value of each two-column operation; the full-mask routine writes it whole, the masked one by
// component.
Vec4 valueMov(const ShaderMachineInstruction& i) { return selected(*i.src0, i.src0Select); }

Vec4 valueAdd(const ShaderMachineInstruction& i) {
    const Vec4 a = selected(*i.src0, i.src0Select), b = selected(*i.src1, i.src1Select);
    return Vec4{a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

Vec4 valueSub(const ShaderMachineInstruction& i) {
    const Vec4 a = selected(*i.src0, i.src0Select), b = selected(*i.src1, i.src1Select);
    return Vec4{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}

Vec4 valueMul(const ShaderMachineInstruction& i) {
    const Vec4 a = selected(*i.src0, i.src0Select), b = selected(*i.src1, i.src1Select);
    return Vec4{a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
}

// Reads w whatever the select says; a w of zero gives an infinity.
Vec4 valueRcp(const ShaderMachineInstruction& i) { return splat(1.0f / i.src0->w); }

// The sign of w is dropped before the root, so -4 gives 0.5 just as 4 does.
Vec4 valueRsq(const ShaderMachineInstruction& i) { return splat(1.0f / std::sqrt(absFloat(i.src0->w))); }

// Strict comparisons: a comparison with a value that is not a number is false.
Vec4 valueSge(const ShaderMachineInstruction& i) {
    // Gives 1 where a >= b, written as "not b > a", so equal components give 1 and so does a pair
    // holding a value that is not a number. The selects are not applied.
    const Vec4 &a = *i.src0, &b = *i.src1;
    return Vec4{b.x > a.x ? 0.0f : 1.0f, b.y > a.y ? 0.0f : 1.0f, b.z > a.z ? 0.0f : 1.0f, b.w > a.w ? 0.0f : 1.0f};
}

Vec4 valueSlt(const ShaderMachineInstruction& i) {
    // The complement of valueSge: a.x = 2 and b.x = 3 give 1 here and 0 there, equal values 0 here
    // and 1 there.
    const Vec4 &a = *i.src0, &b = *i.src1;
    return Vec4{b.x > a.x ? 1.0f : 0.0f, b.y > a.y ? 1.0f : 0.0f, b.z > a.z ? 1.0f : 0.0f, b.w > a.w ? 1.0f : 0.0f};
}

// Row vector times row-major matrix.
Vec4 valueTransform4(const ShaderMachineInstruction& i) {
    // Elements 12 to 15 are the row scaled by p.w, so they act as a translation when w is 1. With
    // an identity matrix whose m[12] is 5, (1, 2, 3, 1) becomes (6, 2, 3, 1).
    const Vec4& p = *i.src0;
    const float* m = i.matrix;
    return Vec4{p.x * m[0] + p.y * m[4] + p.z * m[8] + p.w * m[12], p.x * m[1] + p.y * m[5] + p.z * m[9] + p.w * m[13],
                p.x * m[2] + p.y * m[6] + p.z * m[10] + p.w * m[14], p.x * m[3] + p.y * m[7] + p.z * m[11] + p.w * m[15]};
}

Vec4 valueTransform3(const ShaderMachineInstruction& i) {
    // Suits directions: p.w and the matrix's last row and column are left out, so a translation
    // has no effect and w comes out 0.
    const Vec4& p = *i.src0;
    const float* m = i.matrix;
    return Vec4{p.x * m[0] + p.y * m[4] + p.z * m[8], p.x * m[1] + p.y * m[5] + p.z * m[9],
                p.x * m[2] + p.y * m[6] + p.z * m[10], 0.0f};
}

// The w components take no part and the result's w is 0; (1, 0, 0) with (0, 1, 0) gives (0, 0, 1).
Vec4 valueCross(const ShaderMachineInstruction& i) {
    Vec3 a, b;
    vec3Set(a, i.src0->x, i.src0->y, i.src0->z);
    vec3Set(b, i.src1->x, i.src1->y, i.src1->z);
    return Vec4{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}

Vec4 valueMax(const ShaderMachineInstruction& i) {
    const Vec4 a = selected(*i.src0, i.src0Select), b = selected(*i.src1, i.src1Select);
    // A comparison with a value that is not a number is false, so the first source's component is
    // kept in that case. valueMin behaves the same way.
    return Vec4{b.x > a.x ? b.x : a.x, b.y > a.y ? b.y : a.y, b.z > a.z ? b.z : a.z, b.w > a.w ? b.w : a.w};
}

Vec4 valueMin(const ShaderMachineInstruction& i) {
    const Vec4 a = selected(*i.src0, i.src0Select), b = selected(*i.src1, i.src1Select);
    return Vec4{b.x < a.x ? b.x : a.x, b.y < a.y ? b.y : a.y, b.z < a.z ? b.z : a.z, b.w < a.w ? b.w : a.w};
}

float dot3(const Vec4& a, const Vec4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vec4 valueDot3(const ShaderMachineInstruction& i) { return splat(dot3(*i.src0, *i.src1)); }

// The value function returns a finished copy before anything is stored, so dst may be the same
// register as a source.
template <Vec4 (*value)(const ShaderMachineInstruction&)>
void fullMask(ShaderMachineInstruction& i) {
    *i.dst = value(i);
}

template <Vec4 (*value)(const ShaderMachineInstruction&)>
void masked(ShaderMachineInstruction& i) {
    writeMasked(*i.dst, value(i), i.dstMask);
}

template <float (*function)(float)>
void trigonometric(ShaderMachineInstruction& i) {
    // The function gets a single number, and its result goes to whichever components the mask
    // names.
    writeMasked(*i.dst, splat(function(selectedComponent(*i.src0, i.src0Select))), i.dstMask);
}

// Bound of the exponent in ssmOpLit, applied on both sides of zero.
constexpr float LIT_POWER_LIMIT = 127.9961f;
// Turns a natural logarithm into one to base 2, since log2(w) = ln(w) * log2(e).
constexpr float LOG2_OF_E = 1.442695f;

} // namespace

void ssmOpMov(ShaderMachineInstruction& i) { fullMask<valueMov>(i); }
void ssmOpMovMasked(ShaderMachineInstruction& i) { masked<valueMov>(i); }
void ssmOpAdd(ShaderMachineInstruction& i) { fullMask<valueAdd>(i); }
void ssmOpAddMasked(ShaderMachineInstruction& i) { masked<valueAdd>(i); }
void ssmOpSub(ShaderMachineInstruction& i) { fullMask<valueSub>(i); }
void ssmOpSubMasked(ShaderMachineInstruction& i) { masked<valueSub>(i); }
void ssmOpMul(ShaderMachineInstruction& i) { fullMask<valueMul>(i); }
void ssmOpMulMasked(ShaderMachineInstruction& i) { masked<valueMul>(i); }
void ssmOpRcp(ShaderMachineInstruction& i) { fullMask<valueRcp>(i); }
void ssmOpRcpMasked(ShaderMachineInstruction& i) { masked<valueRcp>(i); }
void ssmOpRsq(ShaderMachineInstruction& i) { fullMask<valueRsq>(i); }
void ssmOpRsqMasked(ShaderMachineInstruction& i) { masked<valueRsq>(i); }
void ssmOpSge(ShaderMachineInstruction& i) { fullMask<valueSge>(i); }
void ssmOpSgeMasked(ShaderMachineInstruction& i) { masked<valueSge>(i); }
void ssmOpSlt(ShaderMachineInstruction& i) { fullMask<valueSlt>(i); }
void ssmOpSltMasked(ShaderMachineInstruction& i) { masked<valueSlt>(i); }
void ssmOpTransform4(ShaderMachineInstruction& i) { fullMask<valueTransform4>(i); }
void ssmOpTransform4Masked(ShaderMachineInstruction& i) { masked<valueTransform4>(i); }
void ssmOpTransform3(ShaderMachineInstruction& i) { fullMask<valueTransform3>(i); }
void ssmOpTransform3Masked(ShaderMachineInstruction& i) { masked<valueTransform3>(i); }
void ssmOpCross(ShaderMachineInstruction& i) { fullMask<valueCross>(i); }
void ssmOpCrossMasked(ShaderMachineInstruction& i) { masked<valueCross>(i); }
void ssmOpMax(ShaderMachineInstruction& i) { fullMask<valueMax>(i); }
void ssmOpMaxMasked(ShaderMachineInstruction& i) { masked<valueMax>(i); }
void ssmOpMin(ShaderMachineInstruction& i) { fullMask<valueMin>(i); }
void ssmOpMinMasked(ShaderMachineInstruction& i) { masked<valueMin>(i); }
void ssmOpDot3(ShaderMachineInstruction& i) { fullMask<valueDot3>(i); }
void ssmOpDot3Masked(ShaderMachineInstruction& i) { masked<valueDot3>(i); }

void ssmOpSin(ShaderMachineInstruction& i) { trigonometric<sinf>(i); }
void ssmOpCos(ShaderMachineInstruction& i) { trigonometric<cosf>(i); }
void ssmOpTan(ShaderMachineInstruction& i) { trigonometric<tanf>(i); }
void ssmOpAsin(ShaderMachineInstruction& i) { trigonometric<asinf>(i); }
void ssmOpAcos(ShaderMachineInstruction& i) { trigonometric<acosf>(i); }
void ssmOpAtan(ShaderMachineInstruction& i) { trigonometric<atanf>(i); }

// Raises 2 to the w component without looking at the select: a w of 3 gives 8.
void ssmOpExp2(ShaderMachineInstruction& i) { writeMasked(*i.dst, splat(powf(2.0f, i.src0->w)), i.dstMask); }

void ssmOpLog2(ShaderMachineInstruction& i) {
    const float w = i.src0->w;
    // Zero and not-a-number inputs give the finite value -1e9. A negative input counts by its
    // magnitude, so -8 and 8 both give about 3.
    const float value = (w == 0.0f || std::isnan(w)) ? -1e9f : logf(absFloat(w)) * LOG2_OF_E;
    writeMasked(*i.dst, splat(value), i.dstMask);
}

// Subtracts from a its part along b: a = (3, 4, 0) and b = (0, 1, 0) give d = 4 and the result (3,
// 0, 0). b is not normalised here; the result is perpendicular to b when b has unit length.
void ssmOpRemoveAlong(ShaderMachineInstruction& i) {
    const Vec4 &a = *i.src0, &b = *i.src1;
    const float d = dot3(a, b);
    writeMasked(*i.dst, Vec4{a.x - d * b.x, a.y - d * b.y, a.z - d * b.z, 0.0f}, i.dstMask);
}

// Toward zero, a zero always positive; values beyond the 32-bit integers are whole already.
void ssmOpTruncate(ShaderMachineInstruction& i) {
    auto truncate = [](float v) {
        // truncf turns -0.4 into -0.0, which compares equal to zero and so leaves as +0.0.
        const float t = truncf(v);
        return t == 0.0f ? 0.0f : t;
    };
    const Vec4& s = *i.src0;
    writeMasked(*i.dst, Vec4{truncate(s.x), truncate(s.y), truncate(s.z), truncate(s.w)}, i.dstMask);
}

void ssmOpLit(ShaderMachineInstruction& i) {
    const Vec4& s = *i.src0;
    float power = s.w;
    // Both range comparisons are false for a value that is not a number, so it needs its own test;
    // it becomes the lower limit.
    if (std::isnan(power) || power < -LIT_POWER_LIMIT)
        power = -LIT_POWER_LIMIT;
    else if (power > LIT_POWER_LIMIT)
        power = LIT_POWER_LIMIT;
    Vec4 result{1.0f, 0.0f, 0.0f, 1.0f};
    // The power term in z needs both x and y above zero and otherwise stays 0. For (0.5, 0.5, 0,
    // 2) the result is (1, 0.5, 0.25, 1). All four components are written, whatever dstMask says.
    if (s.x > 0.0f) {
        result.y = s.x;
        if (s.y > 0.0f)
            result.z = float(std::pow(double(s.y), double(power)));
    }
    *i.dst = result;
}

// Reads src1 as a plane with its normal in xyz and its offset in w; the point's own w is ignored.
// Point (0, 5, 0) and plane (0, 1, 0, -3) give 2 in all components.
void ssmOpPlaneDot(ShaderMachineInstruction& i) { *i.dst = splat(dot3(*i.src0, *i.src1) + i.src1->w); }

// Builds the plane with normal src0 through point src1, in the form ssmOpPlaneDot reads: normal
// (0, 1, 0) and point (0, 3, 0) give (0, 1, 0, -3).
void ssmOpPlaneFromPoint(ShaderMachineInstruction& i) {
    const Vec4& p = *i.src0;
    vec4Set(*i.dst, p.x, p.y, p.z, -dot3(p, *i.src1));
}

void ssmOpAbs(ShaderMachineInstruction& i) {
    const Vec4& s = *i.src0;
    vec4Set(*i.dst, absFloat(s.x), absFloat(s.y), absFloat(s.z), absFloat(s.w));
}

// The row is the opcode, so the order must follow the opcode numbering. Column 0 serves a full
// destination mask and column 1 a partial one. In the rows naming one function twice, sine to
// truncate apply the mask themselves, and the last four write all components either way.
const ShaderMachineHandler handlerTable[SSM_OPCODES][2] = {
    {ssmOpMov, ssmOpMovMasked},
    {ssmOpAdd, ssmOpAddMasked},
    {ssmOpSub, ssmOpSubMasked},
    {ssmOpMul, ssmOpMulMasked},
    {ssmOpRcp, ssmOpRcpMasked},
    {ssmOpRsq, ssmOpRsqMasked},
    {ssmOpSge, ssmOpSgeMasked},
    {ssmOpSlt, ssmOpSltMasked},
    {ssmOpTransform4, ssmOpTransform4Masked},
    {ssmOpTransform3, ssmOpTransform3Masked},
    {ssmOpCross, ssmOpCrossMasked},
    {ssmOpMax, ssmOpMaxMasked},
    {ssmOpMin, ssmOpMinMasked},
    {ssmOpDot3, ssmOpDot3Masked},
    {ssmOpSin, ssmOpSin},
    {ssmOpCos, ssmOpCos},
    {ssmOpTan, ssmOpTan},
    {ssmOpAsin, ssmOpAsin},
    {ssmOpAcos, ssmOpAcos},
    {ssmOpAtan, ssmOpAtan},
    {ssmOpExp2, ssmOpExp2},
    {ssmOpLog2, ssmOpLog2},
    {ssmOpRemoveAlong, ssmOpRemoveAlong},
    {ssmOpTruncate, ssmOpTruncate},
    {ssmOpLit, ssmOpLit},
    {ssmOpPlaneDot, ssmOpPlaneDot},
    {ssmOpPlaneFromPoint, ssmOpPlaneFromPoint},
    {ssmOpAbs, ssmOpAbs},
};
