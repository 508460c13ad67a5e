/*
 * Supplies the rows that formula text is compiled against: a constant section, then the natives a
 * formula can call, with an end row closing each section. Two small helpers build the native rows,
 * so that a handler lands in the field that matches its return type. The row positions are fixed
 * by the constants in the header, so the order of the entries matters as much as their content.
 */
#include "modelling/formula_table.h"

#include "modelling/formula_natives.h"
#include "modelling/point_in_mesh.h"

namespace {

// The PI row stores the address of this variable and not its value, so it needs static storage
// that lasts as long as the table.
float formulaPi = 3.14159274f;

// An int handler goes in the fifth field and the float field stays null; floatRow does the
// reverse. The declared return type in the text has to agree with the helper used.
constexpr BuiltinRow intRow(const char* text, IntHandler h) {
    return {BUILTIN_FUNCTION, text, nullptr, nullptr, h, nullptr, nullptr};
}
constexpr BuiltinRow floatRow(const char* text, FloatHandler h) {
    return {BUILTIN_FUNCTION, text, nullptr, nullptr, nullptr, h, nullptr};
}
constexpr BuiltinRow END_ROW{BUILTIN_END, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

} // namespace

// The first native, rand, sits at row 3 and the last, dirac, at 3 + 39 = 42, with the end row at
// 43, which gives the 44 rows of FORMULA_TABLE_ROWS. A new native needs FORMULA_FUNCTION_ROWS
// raised too, and one put in the middle moves the index of those after it.
BuiltinRow formulaBuiltinTable[FORMULA_TABLE_ROWS] = {
    {BUILTIN_INT, "", nullptr, nullptr, nullptr, nullptr, nullptr},
    {BUILTIN_FLOAT, "PI", nullptr, &formulaPi, nullptr, nullptr, nullptr},
    END_ROW,
    intRow("int rand(int n)", nativeRand),
    floatRow("float sup(float f,float s)", nativeSup),
    floatRow("float inf(float f,float s)", nativeInf),
    floatRow("float interval(float f,float a,float b)", nativeInterval),
    floatRow("float tanh(float f)", nativeTanh),
    floatRow("float sinh(float f)", nativeSinh),
    floatRow("float cosh(float f)", nativeCosh),
    intRow("int bump(float x,float y)", nativeReturnZero),
    intRow("int bumpnt(int nt,float x,float y)", nativeBumpNt),
    intRow("int textureR(float x,float y)", nativeReturnZero),
    intRow("int textureG(float x,float y)", nativeReturnZero),
    intRow("int textureB(float x,float y)", nativeReturnZero),
    intRow("int textureA(float x,float y)", nativeReturnZero),
    intRow("int textureRnt(int nt,float x,float y)", nativeTextureRNt),
    intRow("int textureGnt(int nt,float x,float y)", nativeTextureGNt),
    intRow("int textureBnt(int nt,float x,float y)", nativeTextureBNt),
    intRow("int textureAnt(int nt,float x,float y)", nativeTextureANt),
    intRow("int texture3DR(int nt,float x,float y,float z)", nativeTexture3DR),
    intRow("int texture3DG(int nt,float x,float y,float z)", nativeTexture3DG),
    intRow("int texture3DB(int nt,float x,float y,float z)", nativeTexture3DB),
    intRow("int texture3DA(int nt,float x,float y,float z)", nativeTexture3DA),
    intRow("int rgb(int r,int g,int b)", nativeRgb),
    intRow("int setAlpha(int a)", nativeReturnZero),
    floatRow("float clamp(float f,float a,float b)", nativeClamp),
    floatRow("float mod(float f,float m)", nativeModf),
    floatRow("float fact(float f)", nativeFact),
    floatRow("float exp(float f)", nativeExp),
    floatRow("float log(float f)", nativeLog),
    floatRow("float abs(float f)", nativeAbs),
    floatRow("float floor(float f)", nativeFloor),
    floatRow("float fract(float f)", nativeFract),
    floatRow("float pow(float f,float e)", nativePow),
    floatRow("float inv(float f)", nativeInv),
    floatRow("float sat(float f,float s)", nativeSat),
    floatRow("float square(float f)", nativeSquare),
    floatRow("float triangular(float f)", nativeTriangular),
    floatRow("float Added(float x,float y,float z,int n)", nativeAdded),
    floatRow("float Scene(float x,float y,float z)", nativeScene),
    floatRow("float World(float x,float y,float z,int n)", nativeWorld),
    floatRow("float dirac(float f,float offset,float len)", nativeDirac),
    END_ROW,
};

// Only an end row, so a walk over the host values stops at once.
HostValueRow formulaHostValueTable[1] = {{BUILTIN_END, nullptr}};
