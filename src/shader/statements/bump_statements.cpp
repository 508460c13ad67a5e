// Bump sampling statements of tiled effects: a normal from the brightness around a point of the colour
// texture (`samplebumpy`) or from the alpha heights of four neighbouring texels (`samplebump`), read
// through TiledSample0 one texel apart.

#include "shader/statements/statement_support.h"

#include "shader/statements/operands.h"
#include "shader/text/text_routines.h"

namespace stmt {
namespace {

// Both statements ask this only after reading their operands and taking their temporaries, so
// errors are raised and registers used even when no line is written.
bool writesBump(const ShaderTranslator& translator) {
    return translator.tiledMode != 0 && translator.outsidePixelFunctions == 1;
}

// The weights add up to 1, so white stays 1; a colour of (1, 0.5, 0) gives 0.6.
Text brightness(const Text& d, const char* component, const Text& colour) {
    return d + component + " = 0.3f * " + colour + ".r + 0.6f * " + colour + ".g + 0.1f * " + colour + ".b";
}

// One corner normal: the local that receives it and the float2 offsets of its three height
// samples, in the order in which they fill x, y and z.
struct Corner {
    const char* name;
    const char* offsets[3];
};

// Each corner's base texel, one texel right of it and one texel down, from the snapped coordinates.
constexpr Corner CORNERS[] = {
    {"a00", {"-SIZEDESTZ.z,-SIZEDESTZ.w", "0.0f,-SIZEDESTZ.w", "-SIZEDESTZ.z,0.0f"}},
    {"a10", {"0.0f,-SIZEDESTZ.w", "SIZEDESTZ.z,-SIZEDESTZ.w", "0.0f,0.0f"}},
    {"a01", {"-SIZEDESTZ.z,0.0f", "0.0f,0.0f", "-SIZEDESTZ.z,SIZEDESTZ.w"}},
    {"a11", {"0.0f,0.0f", "SIZEDESTZ.z,0.0f", "0.0f,SIZEDESTZ.w"}},
};

} // namespace

// Collects three brightnesses in d (centre in x, right neighbour in y, lower neighbour in z), then
// replaces them with the normal made from their differences.
const char* sampleBumpy(ShaderTranslator& translator, const char* expression, char* dest, LineList& out) {
    Text stage, rest, coordinates, colour;
    if (!cutAtComma(argumentsOf(expression), stage, rest) || !cutAtComma(rest, coordinates, colour))
        return failSyntax(translator);
    const Text c = operandOf(translator, coordinates, widthOf(dest), out);
    const Text e = operandOf(translator, colour, widthOf(dest), out);
    if (!shtIsTwoComponentOrFull(translator, c.c_str()))
        translator.errorFlags[errorModifiers] = 1;
    // Only stage 0 produces lines; another stage returns dest unwritten.
    const int32_t n = readStage(translator, stage);
    const Text u = newTemp(translator, "");
    if (!writesBump(translator) || n != 0)
        return dest;
    const Text d = dest;
    // The centre brightness comes from the colour argument, so only the two neighbours are sampled
    // here.
    emit(translator, out, brightness(d, ".x", e));
    emit(translator, out, u + ".xy = " + c + ".xy + float2(SIZEDESTZ.z,0.0)");
    emit(translator, out, u + " = TiledSample0(" + u + ".xy)");
    emit(translator, out, brightness(d, ".y", u));
    emit(translator, out, u + ".xy = " + c + ".xy + float2(0.0,SIZEDESTZ.w)");
    emit(translator, out, u + " = TiledSample0(" + u + ".xy)");
    emit(translator, out, brightness(d, ".z", u));
    // Right minus centre and lower minus centre: brightnesses 0.2, 0.5 and 0.1 give (0.3, -0.1).
    emit(translator, out, u + ".xy = " + d + ".yz - " + d + ".xx");
    // The bump literal carries no suffix of its own, so the default 0.2 becomes 0.2f. A larger
    // value flattens the normal.
    emit(translator, out, u + ".z = " + translator.literals.bumpy + "f");
    emit(translator, out, d + ".xyz = normalize( " + u + ".xyz )");
    return dest;
}

const char* sampleBump(ShaderTranslator& translator, const char* expression, char* dest, LineList& out) {
    const Text argument = argumentsOf(expression);
    // Unlike in sampleBumpy, a complex argument is refused instead of being moved into a
    // temporary.
    if (!shtIsSimpleOperand(argument.c_str()))
        return failSyntax(translator);
    const Text c = shtOperandText(translator, argument.c_str());
    if (!shtIsTwoComponentOrFull(translator, c.c_str()))
        translator.errorFlags[errorModifiers] = 1;
    const Text p = newTemp(translator, "");
    const Text q = newTemp(translator, "");
    const Text w = newTemp(translator, "");
    if (!writesBump(translator))
        return dest;
    const Text d = dest;
    const Text k = translator.literals.bumpy;
    // The corner locals are declared once in a block (a second declaration does not compile).
    if (!declaredInOpenBlock(out, "float3 a00,a10,a11,a01"))
        emit(translator, out, "float3 a00,a10,a11,a01");
    // Snaps the coordinates to a texel: with SIZEDESTZ.x at 100 and SIZEDESTZ.z at 0.01, 0.256
    // becomes floor(25.6) * 0.01 = 0.25. Every corner offset starts from this point, so q must
    // stay unchanged until the loop ends.
    emit(translator, out, q + ".xy = floor(" + c + ".xy * SIZEDESTZ.xy) * SIZEDESTZ.zw");
    for (const Corner& corner : CORNERS) {
        static constexpr const char* COMPONENTS[] = {".x", ".y", ".z"};
        for (int32_t i = 0; i < 3; ++i) {
            emit(translator, out, w + ".xy = " + q + ".xy+float2(" + corner.offsets[i] + ")");
            // w holds the coordinates and then the sample, so the alpha has to be saved in p
            // before the next round overwrites it.
            emit(translator, out, w + " = TiledSample0(" + w + ".xy)");
            emit(translator, out, p + COMPONENTS[i] + " = " + w + ".a");
        }
        emit(translator, out, w + ".xy = " + p + ".yz - " + p + ".xx");
        // Only the line of the last corner, a11, carries the f suffix; the other three hold the
        // bare literal.
        emit(translator, out, w + ".z = " + k + (&corner == &CORNERS[3] ? "f" : ""));
        emit(translator, out, Text(corner.name) + ".xyz = normalize( " + w + ".xyz )");
    }
    // The corner normals are finished, so q, w and p are free again. For the same 0.256, q.x
    // becomes 25 and w.x the remainder 0.6, the blend weight between texels.
    emit(translator, out, q + ".xy = floor(" + c + ".xy * SIZEDESTZ.xy )");
    emit(translator, out, w + ".xy = " + c + ".xy * SIZEDESTZ.xy - " + q + ".xy");
    // Bilinear blend: w.x mixes the upper pair into p and the lower pair into q, then w.y mixes
    // those two. The weights must be computed before q is overwritten.
    emit(translator, out, p + ".xyz = a00.xyz + " + w + ".x*(a10.xyz - a00.xyz)");
    emit(translator, out, q + ".xyz = a01.xyz + " + w + ".x*(a11.xyz - a01.xyz)");
    emit(translator, out, d + ".xyz = " + p + ".xyz + " + w + ".y*(" + q + ".xyz - " + p + ".xyz)");
    // Turns x and y round and shrinks z, which changes the length, hence the second normalize:
    // (0.6, 0, 0.8) becomes (-0.6, 0, 0.16) before it.
    emit(translator, out, d + ".xyz *= float3(-1.0f,-1.0f,0.2f)");
    emit(translator, out, d + ".xyz = normalize( " + d + ".xyz )");
    return dest;
}

} // namespace stmt
