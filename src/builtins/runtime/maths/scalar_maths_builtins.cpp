// Scalar maths and value packing. The elementary functions shared with the isosurface formula table
// (exp, log, floor, fract, pow, the waves ...) are the modelling tools' handlers, registered on this
// table by them; `frc` is `fract` under a second name.

#include "builtins/runtime/maths/script_matrix.h"
#include "builtins/runtime/runtime_handlers.h"
#include "modelling/formula_natives.h"
#include "script/script_records.h"

#include <cmath>
#include <cstdint>
#include <iterator>

namespace {

using Args = ScriptVariable*;

float fractOf(float f) { return f > 0.0f ? f - formulaTrunc(f) : (f + 1.0f) - formulaTrunc(f); }

float YUB_MSABI acosBuiltin(Args a, int32_t*, const char*) { return std::acos(a[0].floatValue); }
float YUB_MSABI asinBuiltin(Args a, int32_t*, const char*) { return std::asin(a[0].floatValue); }
float YUB_MSABI atanBuiltin(Args a, int32_t*, const char*) { return std::atan(a[0].floatValue); }
// x is the numerator: atan2(1, 0) is pi/2.
float YUB_MSABI atan2Builtin(Args a, int32_t*, const char*) { return std::atan2(a[0].floatValue, a[1].floatValue); }
// Halves away from zero.
float YUB_MSABI roundBuiltin(Args a, int32_t*, const char*) { return std::round(a[0].floatValue); }

int32_t YUB_MSABI modBuiltin(Args a, int32_t*, const char*) {
    const int32_t n = a[0].intValue, m = a[1].intValue;
    if (m == 0 || m == -1) return 0;  // -1 divides everything; INT_MIN % -1 would trap
    return n % m;
}

float YUB_MSABI rgbToValue16(Args a, int32_t*, const char*) { return a[0].floatValue * 0.00390625f + a[1].floatValue; }

float YUB_MSABI rgbToValue(Args a, int32_t*, const char*) {
    const float r = a[0].floatValue, g = a[1].floatValue, b = a[2].floatValue, al = a[3].floatValue;
    return g * (1.0f / 65536.0f) + r * (1.0f / 16777216.0f) + (b * 0.00390625f + al);
}

// The packed value of a variadic row: a float as it is, anything else by its int.
float packedValue(const ScriptVariable& v) { return v.kind == VAR_FLOAT ? v.floatValue : float(v.intValue); }

// Four floats of a quaternion value or of a float array of four or more elements; null otherwise.
float* fourFloatsOut(const ScriptVariable& v) {
    if (v.kind == VAR_STRUCT) return scriptStructFloats(v, 4);
    if (v.kind == VAR_FLOAT_ARRAY && v.floatData) {
        const int64_t n = int64_t(v.count) * (v.count2 > 0 ? v.count2 : 1);
        return n >= 4 ? v.floatData : nullptr;
    }
    return nullptr;
}

int32_t YUB_MSABI value16ToRgb(Args a, int32_t*, const char*) {
    float* out = fourFloatsOut(a[1]);
    if (!out) return 0;
    const float v = packedValue(a[0]) * 256.0f;
    out[0] = fractOf(v);
    out[1] = formulaTrunc(v) * 0.00390625f;
    out[2] = 0.0f;
    out[3] = 0.0f;
    return 0;
}

int32_t YUB_MSABI valueToRgb(Args a, int32_t*, const char*) {
    float* out = fourFloatsOut(a[1]);
    if (!out) return 0;
    const float v = packedValue(a[0]);
    // Each step reads the channel just written.
    out[0] = fractOf(v * 16777216.0f);
    out[1] = fractOf(v * 65536.0f) - out[0] * 0.00390625f;
    out[2] = fractOf(v * 256.0f) - out[1] * 0.00390625f;
    out[3] = fractOf(v) - out[2] * 0.00390625f;
    return 0;
}

const RuntimeIntRow scalarMathsIntRows[] = {
    {"int mod(int n,int m)", modBuiltin},
    {"int Value16ToRGB(...)", value16ToRgb},
    {"int ValueToRGB(...)", valueToRgb},
};

const RuntimeFloatRow scalarMathsFloatRows[] = {
    {"float acos(float f)", acosBuiltin},
    {"float asin(float f)", asinBuiltin},
    {"float atan(float f)", atanBuiltin},
    {"float atan2(float x,float y)", atan2Builtin},
    {"float round(float f)", roundBuiltin},
    {"float frc(float x)", nativeFract},
    {"float RGBToValue16(float r,float g)", rgbToValue16},
    {"float RGBToValue(float r,float g,float b,float a)", rgbToValue},
};

}  // namespace

RuntimeRowList scalarMathsBuiltinRows() {
    return {scalarMathsIntRows, int32_t(std::size(scalarMathsIntRows)), scalarMathsFloatRows, int32_t(std::size(scalarMathsFloatRows))};
}
