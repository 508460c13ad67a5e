#pragma once

// The natives of the isosurface formula table. The 17 maths handlers are also the main built-in
// table's (one implementation serves both); the texture natives read the main scene's slots.

#include <cstdint>

#include "host/builtin_registration.h"
#include "script/builtin_row.h"

// trunc as every script evaluator converts: toward zero, NaN and values outside the int range giving
// INT32_MIN, taken back to float.
float formulaTrunc(float f);

// The shared maths handlers.
float YUB_MSABI nativeExp(ScriptVariable* a, int32_t*, const char*);
float YUB_MSABI nativeLog(ScriptVariable* a, int32_t*, const char*);
float YUB_MSABI nativeTanh(ScriptVariable* a, int32_t*, const char*);
float YUB_MSABI nativeCosh(ScriptVariable* a, int32_t*, const char*);
float YUB_MSABI nativeSinh(ScriptVariable* a, int32_t*, const char*);
float YUB_MSABI nativeFloor(ScriptVariable* a, int32_t*, const char*);
float YUB_MSABI nativeFract(ScriptVariable* a, int32_t*, const char*);
float YUB_MSABI nativePow(ScriptVariable* a, int32_t*, const char*);
float YUB_MSABI nativeInv(ScriptVariable* a, int32_t*, const char*);
float YUB_MSABI nativeFact(ScriptVariable* a, int32_t*, const char*);
float YUB_MSABI nativeSup(ScriptVariable* a, int32_t*, const char*);
float YUB_MSABI nativeInf(ScriptVariable* a, int32_t*, const char*);
float YUB_MSABI nativeInterval(ScriptVariable* a, int32_t*, const char*);
float YUB_MSABI nativeTriangular(ScriptVariable* a, int32_t*, const char*);
float YUB_MSABI nativeSquare(ScriptVariable* a, int32_t*, const char*);
float YUB_MSABI nativeDirac(ScriptVariable* a, int32_t*, const char*);
float YUB_MSABI nativeModf(ScriptVariable* a, int32_t*, const char*);

// The formula table's own natives.
int32_t YUB_MSABI nativeRand(ScriptVariable* a, int32_t*, const char*);
int32_t YUB_MSABI nativeReturnZero(ScriptVariable* a, int32_t*, const char*); // bump, textureR..A, setAlpha
int32_t YUB_MSABI nativeBumpNt(ScriptVariable* a, int32_t*, const char*);
int32_t YUB_MSABI nativeTextureRNt(ScriptVariable* a, int32_t*, const char*);
int32_t YUB_MSABI nativeTextureGNt(ScriptVariable* a, int32_t*, const char*);
int32_t YUB_MSABI nativeTextureBNt(ScriptVariable* a, int32_t*, const char*);
int32_t YUB_MSABI nativeTextureANt(ScriptVariable* a, int32_t*, const char*);
int32_t YUB_MSABI nativeTexture3DR(ScriptVariable* a, int32_t*, const char*);
int32_t YUB_MSABI nativeTexture3DG(ScriptVariable* a, int32_t*, const char*);
int32_t YUB_MSABI nativeTexture3DB(ScriptVariable* a, int32_t*, const char*);
int32_t YUB_MSABI nativeTexture3DA(ScriptVariable* a, int32_t*, const char*);
int32_t YUB_MSABI nativeRgb(ScriptVariable* a, int32_t*, const char*);
float YUB_MSABI nativeClamp(ScriptVariable* a, int32_t*, const char*);
float YUB_MSABI nativeAbs(ScriptVariable* a, int32_t*, const char*);
float YUB_MSABI nativeSat(ScriptVariable* a, int32_t*, const char*);

// The 17 shared handlers under the main table's declarations (`modf` by its main name).
BuiltinRowList formulaSharedMathRows();
