// Trigonometric statements: the language's own functions in HLSL.

#include "shader/statements/statement_support.h"

namespace stmt {
namespace {

// The argument comes first because translating it can append lines of its own to o, and the call
// written afterwards reads their result.
const char* applyTrigonometric(ShaderTranslator& t, const char* e, char* d, LineList& o, const char* function) {
    const Text a = singleArgument(t, e, d, o);
    const Text w = writtenDestination(t, d, a);
    emit(t, o, w + " = " + function + "( " + a + " )");
    // w is a local string that dies at the return, so its text has to go into the pool before its
    // pointer can be handed to the caller.
    return poolText(w);
}

} // namespace

const char* atan2Of(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    Text a, b;
    // Without a comma the syntax flag is already set and no operands were taken; the empty result
    // keeps the caller from writing a move.
    if (!translatePair(t, e, d, o, a, b))
        return poolText("");
    emit(t, o, Text(d) + " = atan2( " + a + ", " + b + " )");
    return d;
}

// atan writes the destination itself, whatever the argument's width.
const char* atanOf(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    const Text a = singleArgument(t, e, d, o);
    // The line writes d directly, so returning d tells the caller that no move is needed.
    emit(t, o, Text(d) + " = atan( " + a + " )");
    return d;
}

const char* tanOf(ShaderTranslator& t, const char* e, char* d, LineList& o) { return applyTrigonometric(t, e, d, o, "tan"); }
const char* asinOf(ShaderTranslator& t, const char* e, char* d, LineList& o) { return applyTrigonometric(t, e, d, o, "asin"); }
const char* sinOf(ShaderTranslator& t, const char* e, char* d, LineList& o) { return applyTrigonometric(t, e, d, o, "sin"); }
const char* acosOf(ShaderTranslator& t, const char* e, char* d, LineList& o) { return applyTrigonometric(t, e, d, o, "acos"); }
const char* cosOf(ShaderTranslator& t, const char* e, char* d, LineList& o) { return applyTrigonometric(t, e, d, o, "cos"); }

} // namespace stmt
