// What the call statements share: exact argument lists of plain operands, the parameters error, nested
// statements.

#include "shader/statements/call_statements.h"

#include "shader/statements/operands.h"
#include "shader/translator_lists.h"

#include <cstring>

namespace stmt {

const char* failParameters(ShaderTranslator& translator) {
    translator.errorFlags[errorParameters] = 1;
    // Written only while empty, so a later failure cannot replace the statement recorded first.
    if (translator.parameterErrorText[0] == '\0')
        shtCopyText(translator.parameterErrorText, translator.statementText);
    return failSyntax(translator);
}

// An empty list is refused before it is split, so a count of 0 never succeeds. count must not
// exceed CALL_ARGUMENTS, the size of pieces.
bool splitExactly(const char* expression, int32_t count, Text* arguments) {
    const Text inside = argumentsOf(expression);
    char* pieces[CALL_ARGUMENTS];
    if (inside.empty() || shtSplitArguments(inside.c_str(), pieces, CALL_ARGUMENTS) != count)
        return false;
    for (int32_t i = 0; i < count; ++i)
        arguments[i] = pieces[i];
    return true;
}

bool plainArguments(ShaderTranslator& translator, const char* expression, int32_t count, Text* texts,
                    Text* temporary) {
    // Works in two passes: every argument is checked before the temporary is taken or any operand
    // translated, so a bad third argument leaves no trace of the first two.
    Text arguments[CALL_ARGUMENTS];
    if (!splitExactly(expression, count, arguments))
        return false;
    // An operator would silently make a register of the whole expression.
    for (int32_t i = 0; i < count; ++i)
        if (!shtIsSimpleOperand(arguments[i].c_str()))
            return false;
    if (temporary != nullptr)
        *temporary = newTemp(translator, "");
    for (int32_t i = 0; i < count; ++i)
        texts[i] = shtOperandText(translator, arguments[i].c_str());
    return true;
}

bool namesComponent(const ShaderTranslator& translator, const char* dest) {
    return hasSwizzle(dest) || shtIsScalarVariable(translator, dest);
}

void raw(ShaderTranslator& translator, LineList& out, const Text& line) {
    shtEmitRawLine(translator, out, line.c_str());
}

void translateNested(ShaderTranslator& translator, const Text& statement, const Text& dest, LineList& out) {
    // The nested statement must not inherit the outer one's scalar setting, and the outer one
    // still needs it afterwards, so it is saved, cleared and put back. An early return added
    // between these lines would leave it cleared.
    const uint8_t scalar = translator.scalarDestination;
    translator.scalarDestination = 0;
    shtTranslateStatement(translator, statement.c_str(), poolText(dest), out);
    translator.scalarDestination = scalar;
}

} // namespace stmt
