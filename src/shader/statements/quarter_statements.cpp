// Quarter statements over a four-by-four grid given as four rows: the value of the quarter cell that
// (u, v) falls in, or a bilinear interpolation over three bands of a third (optionally eased by a sine).

#include "shader/statements/call_statements.h"

namespace stmt {
namespace {

// Band conditions on a parameter p; the lower bound belongs to the band.
Text thirdBand(int32_t band, const Text& p) {
    switch (band) {
    case 0:
        return "if (" + p + " < 0.333f)";
    case 1:
        return "if ((" + p + " >= 0.333f)&&(" + p + " < 0.666f))";
    default:
        return "if (" + p + " >= 0.666f)";
    }
}

Text quarterBand(int32_t band, const Text& p) {
    switch (band) {
    case 0:
        return "if (" + p + " < 0.25f)";
    case 1:
        return "if ((" + p + " >= 0.25f)&&(" + p + " < 0.5f))";
    case 2:
        return "if ((" + p + " >= 0.5f)&&(" + p + " < 0.75f))";
    default:
        return "if (" + p + " >= 0.75f)";
    }
}

// The local parameter of band b of p into component c of T.
Text localParameter(int32_t band, const Text& t, char c, const Text& p) {
    static constexpr const char* FORMS[3][2] = {{"(", ")/0.333f"}, {"(", "-0.333f)/0.333f"}, {"(", "-0.666f)/0.334f"}};
    return t + "." + c + " = " + FORMS[band][0] + p + FORMS[band][1];
}

constexpr char ROW_COMPONENTS[4] = {'x', 'y', 'z', 'w'};

// The destination names one component; otherwise nothing is written and the modifiers flag is set.
bool writable(ShaderTranslator& translator, const char* dest) {
    if (namesComponent(translator, dest))
        return true;
    translator.errorFlags[errorModifiers] = 1;
    return false;
}

const char* interpolated(ShaderTranslator& translator, const char* expression, char* dest, LineList& out,
                         bool eased) {
    const int32_t count = eased ? 7 : 6;
    Text a[7];
    if (!plainArguments(translator, expression, count, a))
        return failParameters(translator);
    const Text& u = a[0];
    const Text& v = a[1];
    const Text& k = a[2];
    const Text* rows = a + (eased ? 3 : 2);
    const Text t = newTemp(translator, "");
    if (!writable(translator, dest))
        return dest;
    auto ease = [&](char c) {
        const Text x = t + "." + c;
        emit(translator, out, x + " = " + x + " - " + k + "*sin(" + x + " * 6.2831853f)");
    };
    for (int32_t i = 0; i < 3; ++i) {
        raw(translator, out, thirdBand(i, v));
        raw(translator, out, "{");
        emit(translator, out, localParameter(i, t, 'y', v));
        if (eased)
            ease('y');
        for (int32_t j = 0; j < 3; ++j) {
            raw(translator, out, thirdBand(j, u));
            raw(translator, out, "{");
            emit(translator, out, localParameter(j, t, 'x', u));
            if (eased)
                ease('x');
            for (int32_t c = 0; c < 2; ++c) {
                const Text g = Text(".") + ROW_COMPONENTS[j + c];
                emit(translator, out, t + "." + (c == 0 ? 'z' : 'w') + " = " + rows[i] + g + " + " + t + ".y*(" +
                                          rows[i + 1] + g + " - " + rows[i] + g + ")");
            }
            emit(translator, out, Text(dest) + " = " + t + ".z + " + t + ".x*(" + t + ".w - " + t + ".z)");
            raw(translator, out, "}");
        }
        raw(translator, out, "}");
    }
    return dest;
}

} // namespace

const char* quarterInterpolateSin(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    return interpolated(t, e, d, o, true);
}
const char* quarterInterpolate(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    return interpolated(t, e, d, o, false);
}

const char* quarter(ShaderTranslator& translator, const char* expression, char* dest, LineList& out) {
    Text a[6];
    if (!plainArguments(translator, expression, 6, a))
        return failParameters(translator);
    if (!writable(translator, dest))
        return dest;
    for (int32_t i = 0; i < 4; ++i) {
        raw(translator, out, quarterBand(i, a[1]));
        raw(translator, out, "{");
        for (int32_t j = 0; j < 4; ++j) {
            raw(translator, out, quarterBand(j, a[0]));
            raw(translator, out, "{");
            emit(translator, out, Text(dest) + " = " + a[2 + i] + "." + ROW_COMPONENTS[j]);
            raw(translator, out, "}");
        }
        raw(translator, out, "}");
    }
    return dest;
}

} // namespace stmt
