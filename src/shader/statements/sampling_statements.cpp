// Texture sampling statements: a texture bound to a pixel or vertex stage read at coordinates, with the
// "half" expansions, the half16 decoding, the offset reads and the sharpened reads of the FSR sources.

#include "shader/statements/statement_support.h"

#include "shader/effect_script.h"
#include "shader/render_states.h"
#include "shader/statements/operands.h"
#include "shader/text/text_routines.h"

#include <cstdlib>
#include <cstring>

namespace stmt {

// A decimal stage 0 to 15; anything else samples stage 0 with the syntax flag.
int32_t readStage(ShaderTranslator& translator, const Text& text) {
    int32_t stage = 0;
    bool valid = !text.empty() && text.size() <= 2;
    for (const char c : text)
        valid = valid && c >= '0' && c <= '9';
    if (valid)
        stage = std::atoi(text.c_str());
    if (!valid || stage > 15) {
        translator.errorFlags[errorSyntax] = 1;
        return 0;
    }
    return stage;
}

namespace {

constexpr int32_t MIP_POINT = 572;

enum class Side { pixel, vertex };

// The arguments of one sampling call once cut and translated.
struct Sampling {
    int32_t stage = 0;
    Text coordinates;  // C as it goes into the line
    const char* texture = nullptr;
    bool point = false; // the stage's Mip state is Point
};

const RenderStateTable& passTable(const ShaderTranslator& translator) {
    return translator.passRenderStates[translator.chosenTechnique * SHT_PASSES_PER_TECHNIQUE +
                                       translator.currentPass];
}

// Looks the stage's texture up; a stage no line binds fails the statement, and so does a read of the
// other program's textures: each program declares only its own textures and sampler, and the device
// binds them to its stage alone.
bool bindTexture(ShaderTranslator& translator, Side side, Sampling& s) {
    const RenderStateTable& table = passTable(translator);
    const bool pixelCode = translator.countInstructions != 0;
    s.texture = side == Side::pixel ? table.pixelStageTexture[s.stage] : table.vertexStageTexture[s.stage];
    s.point = table.cells[RS_MIP + s.stage] == MIP_POINT;
    if (s.texture != nullptr && pixelCode == (side == Side::pixel))
        return true;
    if (translator.errorText[0] == '\0')
        shtCopyText(translator.errorText, translator.statementText);
    translator.errorFlags[errorSyntax] = 1;
    return false;
}

// The coordinates: a simple operand as its text, any other into a temporary of the destination's width.
Text samplingStatementsCoordinatesOf(ShaderTranslator& translator, const Text& text, const char* dest, LineList& out) {
    if (shtIsSimpleOperand(text.c_str()))
        return shtOperandText(translator, text.c_str());
    return translateInto(translator, text, newTempOfWidth(translator, dest), out);
}

// The common steps of the two-argument forms: cut, translate C (once set aside, then for use), check
// its width, read the stage and find its texture. False: the statement writes nothing.
bool samplingStatementsPrepare(ShaderTranslator& translator, const char* expression, const char* dest, Side side, LineList& out,
             Sampling& s) {
    Text stage, coordinates;
    if (!cutAtComma(argumentsOf(expression), stage, coordinates)) {
        translator.errorFlags[errorSyntax] = 1;
        return false;
    }
    // A simple operand is read twice (the first reading is set aside); a complex one has no operand text
    // of its own until it is translated.
    if (shtIsSimpleOperand(coordinates.c_str()))
        shtOperandText(translator, coordinates.c_str());
    s.coordinates = samplingStatementsCoordinatesOf(translator, coordinates, dest, out);
    if (!shtIsTwoComponentOrFull(translator, s.coordinates.c_str()))
        translator.errorFlags[errorModifiers] = 1;
    s.stage = readStage(translator, stage);
    return bindTexture(translator, side, s);
}

Text coordinateText(const Text& coordinates) {
    return hasSwizzle(coordinates.c_str()) ? coordinates : coordinates + ".xy";
}

void emitSampleLevel(ShaderTranslator& translator, LineList& out, const Text& target, const Sampling& s,
                     const char* sampler) {
    emit(translator, out,
         target + " = " + s.texture + ".SampleLevel(" + sampler + ", " + coordinateText(s.coordinates) + ",0)");
}

// The pixel sampling line: a level-0 read with a Point Mip state or inside a loop, otherwise Sample.
void emitPixelLine(ShaderTranslator& translator, LineList& out, const Text& target, const Sampling& s,
                   bool lookAtLoops = true) {
    if (s.point || (lookAtLoops && translator.loopDepth >= 1))
        emitSampleLevel(translator, out, target, s, "smp");
    else
        emit(translator, out, target + " = " + s.texture + ".Sample(smp, " + coordinateText(s.coordinates) + ")");
}

// The plain pixel line, or the sharpened pair when the stage is an FSR source read in the main body.
void emitPixelOrSharpened(ShaderTranslator& translator, LineList& out, const char* dest, const Sampling& s) {
    const bool first = translator.fsrSource0 != 0 && s.stage == 0;
    const bool second = !first && translator.fsrSource1 != 0 && s.stage == 1;
    if ((!first && !second) || translator.outsidePixelFunctions != 1) {
        emitPixelLine(translator, out, dest, s);
        return;
    }
    const Text local = first ? "gxy" : "bxy";
    const Text declaration = "AU2 " + local + " ";
    const Text head = declaredInOpenBlock(out, declaration.c_str()) ? local : declaration.substr(0, 4 + local.size());
    emit(translator, out,
         head + " = AU2(" + s.coordinates + " * SIZEDEST" + (first ? "0" : "1") + ".xy)");
    emit(translator, out, Text(dest) + " = FsrRcasF" + (first ? "0" : "1") + "(float2(" + local + ")," +
                              translator.literals.sharpness + ")");
}

void emitHalfXyz(ShaderTranslator& translator, LineList& out, const Text& d) {
    emit(translator, out, d + ".xyz = 2.0f * " + d + ".xyz - float3(1.0f,1.0f,1.0f)");
}

void emitHalfAll(ShaderTranslator& translator, LineList& out, const Text& d) {
    emit(translator, out, d + " = 2.0f * " + d + " - float4(1.0f,1.0f,1.0f,1.0f)");
}

void emitHalf16(ShaderTranslator& translator, LineList& out, const Text& d) {
    emit(translator, out, d + ".x = 2.0f * " + d + ".x - 1.0f");
    emit(translator, out, d + ".y = 2.0f*(255.0f * " + d + ".z + " + d + ".y)/255.0f - 1.0f");
    emit(translator, out, d + ".zw = float2(0.0f,0.0f)");
}

// The swizzle S of a prefix keyword: from its first dot up to the '('.
Text prefixSwizzle(const char* expression) {
    const char* dot = std::strchr(expression, '.');
    const char* paren = std::strchr(expression, '(');
    if (dot == nullptr || paren == nullptr || paren < dot)
        return "";
    return Text(dot, size_t(paren - dot));
}

// Only the components of S are expanded; an S of another length expands nothing.
void emitSwizzleExpansion(ShaderTranslator& translator, LineList& out, const Text& d, const Text& s) {
    static constexpr const char* ONES[] = {"1.0f", "float2(1.0f,1.0f)", "float3(1.0f,1.0f,1.0f)",
                                           "float4(1.0f,1.0f,1.0f,1.0f)"};
    if (s.size() < 2 || s.size() > 5)
        return;
    emit(translator, out, d + s + " = 2.0f * " + d + s + " - " + ONES[s.size() - 2]);
}

using Expansion = void (*)(ShaderTranslator&, LineList&, const Text&);

const char* pixelForm(ShaderTranslator& translator, const char* expression, char* dest, LineList& out,
                      bool sharpened, Expansion expansion) {
    Sampling s;
    if (!samplingStatementsPrepare(translator, expression, dest, Side::pixel, out, s))
        return poolText("");
    if (sharpened)
        emitPixelOrSharpened(translator, out, dest, s);
    else
        emitPixelLine(translator, out, dest, s);
    if (expansion != nullptr)
        expansion(translator, out, dest);
    return dest;
}

const char* vertexForm(ShaderTranslator& translator, const char* expression, char* dest, LineList& out,
                       Expansion expansion) {
    Sampling s;
    if (!samplingStatementsPrepare(translator, expression, dest, Side::vertex, out, s))
        return poolText("");
    emitSampleLevel(translator, out, dest, s, "smpvs");
    if (expansion != nullptr)
        expansion(translator, out, dest);
    return dest;
}

const char* offsetForm(ShaderTranslator& translator, const char* expression, char* dest, LineList& out,
                       bool clamped) {
    Text stage, rest, coordinates, scale;
    if (!cutAtComma(argumentsOf(expression), stage, rest) || !cutAtComma(rest, coordinates, scale))
        return failSyntax(translator);
    Sampling s;
    s.coordinates = samplingStatementsCoordinatesOf(translator, coordinates, dest, out);
    const Text k = samplingStatementsCoordinatesOf(translator, scale, dest, out);
    if (!hasSwizzle(s.coordinates.c_str()) || !hasSwizzle(k.c_str())) {
        translator.errorFlags[errorParameters] = 1;
        if (translator.parameterErrorText[0] == '\0')
            shtCopyText(translator.parameterErrorText, translator.statementText);
        return failSyntax(translator);
    }
    if (!shtIsTwoComponentOrFull(translator, s.coordinates.c_str()))
        translator.errorFlags[errorModifiers] = 1;
    s.stage = readStage(translator, stage);
    if (!bindTexture(translator, Side::vertex, s))
        return poolText("");
    const Text v = newTemp(translator, "");
    emit(translator, out, v + ".xy = (" + s.coordinates + "+float2(0.5f,0.5f)) * " + k);
    if (clamped) {
        emit(translator, out, v + ".x = clamp(" + v + ".x, 0.0f, 1.0f)");
        emit(translator, out, v + ".y = clamp(" + v + ".y, 0.0f, 1.0f)");
    }
    s.coordinates = v + ".xy";
    emitSampleLevel(translator, out, dest, s, "smpvs");
    return dest;
}

} // namespace

const char* samplePlain(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    return pixelForm(t, e, d, o, true, nullptr);
}
const char* sampleSecondary(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    return pixelForm(t, e, d, o, false, nullptr);
}
const char* sampleHalf(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    return pixelForm(t, e, d, o, true, emitHalfXyz);
}
const char* sampleSecondaryHalf(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    return pixelForm(t, e, d, o, false, emitHalfAll);
}
const char* sampleHalf16(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    return pixelForm(t, e, d, o, false, emitHalf16);
}

const char* sampleHalfSwizzle(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    const Text swizzle = prefixSwizzle(e);
    const char* result = pixelForm(t, e, d, o, false, nullptr);
    if (result == d)
        emitSwizzleExpansion(t, o, d, swizzle);
    return result;
}

// The value goes to a fresh temporary; the swizzled temporary is the statement's value. Loops are not
// looked at.
const char* sampleSwizzle(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    const Text swizzle = prefixSwizzle(e);
    Sampling s;
    if (!samplingStatementsPrepare(t, e, d, Side::pixel, o, s))
        return poolText("");
    const Text u = newTemp(t, "");
    emitPixelLine(t, o, u, s, false);
    return poolText(u + swizzle);
}

const char* sampleLod(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    Sampling s;
    if (!samplingStatementsPrepare(t, e, d, Side::pixel, o, s))
        return poolText("");
    emitSampleLevel(t, o, d, s, "smp");
    return d;
}

const char* sampleVS(ShaderTranslator& t, const char* e, char* d, LineList& o) { return vertexForm(t, e, d, o, nullptr); }
const char* sampleVSHalf(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    return vertexForm(t, e, d, o, emitHalfAll);
}
const char* sampleVSHalf16(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    return vertexForm(t, e, d, o, emitHalf16);
}
const char* sampleSecondaryVSHalf16(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    return vertexForm(t, e, d, o, emitHalf16);
}
const char* sampleHalfSwizzleVS(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    const Text swizzle = prefixSwizzle(e);
    const char* result = vertexForm(t, e, d, o, nullptr);
    if (result == d)
        emitSwizzleExpansion(t, o, d, swizzle);
    return result;
}
const char* sampleVSOffset(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    return offsetForm(t, e, d, o, false);
}
const char* sampleVSOffsetClamp(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    return offsetForm(t, e, d, o, true);
}

} // namespace stmt
