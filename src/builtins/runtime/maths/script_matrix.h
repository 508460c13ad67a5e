#pragma once

// Script struct arguments as the maths built-ins see them. A script `matrix` holds the engine's
// Mat4 transposed (script element 4r + c is Mat4 element 4c + r), so the script sees the
// translation in elements 3, 7 and 11; every built-in converts through these two functions.

#include "foundation/maths/mat4.h"
#include "script/script_records.h"

#include <cstdint>

inline void scriptMatrixToMat4(const float* script, Mat4& out) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out.m[4 * c + r] = script[4 * r + c];
}

inline void mat4ToScriptMatrix(const Mat4& m, float* script) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) script[4 * r + c] = m.m[4 * c + r];
}

// The float storage of a struct argument when it holds at least `floats` floats; null for any other
// record. A record that does not know its size (count 0) is taken at its word.
inline float* scriptStructFloats(const ScriptVariable& arg, int32_t floats) {
    if (arg.kind != VAR_STRUCT || !arg.floatData) return nullptr;
    if (arg.count > 0 && arg.count < floats * int32_t(sizeof(float))) return nullptr;
    return arg.floatData;
}

// A `vector` argument's three floats; false (nothing read or written) for any other record.
inline bool scriptReadVec3(const ScriptVariable& arg, Vec3& out) {
    const float* f = scriptStructFloats(arg, 3);
    if (!f) return false;
    out = {f[0], f[1], f[2]};
    return true;
}

inline bool scriptWriteVec3(ScriptVariable& arg, const Vec3& v) {
    float* f = scriptStructFloats(arg, 3);
    if (!f) return false;
    f[0] = v.x;
    f[1] = v.y;
    f[2] = v.z;
    return true;
}

// A `matrix` argument as a Mat4, and a Mat4 written back in script layout.
inline bool scriptReadMatrix(const ScriptVariable& arg, Mat4& out) {
    const float* f = scriptStructFloats(arg, 16);
    if (!f) return false;
    scriptMatrixToMat4(f, out);
    return true;
}

inline bool scriptWriteMatrix(ScriptVariable& arg, const Mat4& m) {
    float* f = scriptStructFloats(arg, 16);
    if (!f) return false;
    mat4ToScriptMatrix(m, f);
    return true;
}
