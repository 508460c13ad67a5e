#include "shader/statements/statements.h"

#include "shader/statements/operands.h"
#include "shader/text/text_routines.h"
#include "shader/translator_lists.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The position of a name is its index into passConstantUse, and the flag column of NAMED_SCALARS
// uses the same numbering: trigo_cst3 is entry 3 in both. Reordering this list means changing
// those flags too.
constexpr const char* CONSTANT_USE_NAMES[6] = {"trigo_mod", "trigo_cst", "trigo_cst2", "trigo_cst3", "trigo_cst4",
                                               "zerocinq"};

struct NamedScalar {
    const char* body;
    const char* replacement;
    int32_t flag; // index into passConstantUse
};
constexpr NamedScalar NAMED_SCALARS[] = {
    {"SCALAR_1DIV3", "trigo_cst3.x", 3}, {"SCALAR_1DIV5", "trigo_cst4.y", 4}, {"SCALAR_1DIV10", "trigo_cst3.w", 3},
    {"SCALAR_1DIV4", "trigo_cst4.w", 4}, {"SCALAR_HALF", "trigo_cst2.w", 2},  {"SCALAR_ZERO", "trigo_cst.x", 1},
    {"SCALAR_ONE", "trigo_cst.z", 1},    {"SCALAR_PI", "trigo_cst.w", 1},
};

// Does nothing when currentPass is outside the pass table, so operands can also be translated
// while no pass is open.
void markConstantUse(ShaderTranslator& translator, int32_t flag) {
    if (translator.currentPass >= 0 && translator.currentPass < SHT_MAX_PASSES)
        translator.passConstantUse[translator.currentPass][flag] = 1;
}

bool operandTranslationInTable(const char (*table)[SHT_NAME_SIZE], int32_t count, const std::string& name) {
    for (int32_t i = 0; i < count; ++i)
        if (name == table[i])
            return true;
    return false;
}

// The signed text of body + suffix as a pool text.
const char* signedResult(const std::string& text, int32_t sign) { return shtApplySign(text.c_str(), sign); }

// The local variables and the parameters of user functions: the first alias under key.
ParameterAlias* findAlias(AliasList& list, const std::string& key) {
    for (ListNode<ParameterAlias>* node = list.first; node != nullptr; node = node->next)
        if (key == node->value.key)
            return &node->value;
    return nullptr;
}

// Records what key stands for, with the statement that introduced it, which shtCheckPassEnd quotes
// in its report. useCount starts at 0, so the mention that creates an alias is not counted as a
// read.
void addAlias(ShaderTranslator& translator, AliasList& list, int32_t kind, const std::string& key,
              const std::string& replacement) {
    ParameterAlias alias{};
    alias.kind = kind;
    shtCopyText(alias.replacement, replacement.c_str());
    shtCopyText(alias.sourceLine, translator.statementText);
    alias.useCount = 0;
    shtAddParameterAlias(list, key.c_str(), alias);
}

// Raises the syntax error keeping the statement already in errorText (an operand alone would not tell
// the reader where it failed).
void failStatement(ShaderTranslator& translator, const char* text) {
    if (translator.errorText[0] == '\0')
        shtCopyText(translator.errorText, text);
    translator.errorFlags[errorSyntax] = 1;
}

// A computed index: its value goes into a temporary "rK.x" first, which names it in the operand.
std::string translateIndex(ShaderTranslator& translator, const std::string& index) {
    // If no register is free, the syntax error is raised and "r0.x" is returned, so the caller can
    // still build a well-formed operand. Otherwise an index such as "i+1" with k = 3 becomes lines
    // that fill r3.x, and the operand reads name[r3.x].
    const int32_t k = shtAllocTempRegister(translator);
    if (k < 0) {
        failStatement(translator, index.c_str());
        return "r0.x";
    }
    char* dest = shtPoolString();
    std::snprintf(dest, SHT_POOL_SLOT_SIZE, "r%d.x", k);
    const std::string kept = dest;
    // The registers the index's own lines take are free again afterwards; k holds the value until the
    // enclosing statement has read it, so it stays taken until that statement ends.
    int32_t marks[SHT_TEMP_REGISTERS];
    // The snapshot is taken after k was allocated, so restoring it frees the registers of the
    // nested statement but leaves k marked. Taken earlier, it would free k as well, and a later
    // temporary could overwrite the index.
    std::memcpy(marks, translator.statementRegisters, sizeof marks);
    LineList& out = translator.currentLines != nullptr ? *translator.currentLines : translator.functionScratchLines;
    const char* result = shtTranslateStatement(translator, index.c_str(), dest, out);
    // A result equal to dest means the nested statement has already written the register. Any
    // other text is an expression that still has to be assigned to it.
    if (result != nullptr && std::strcmp(result, dest) != 0) {
        const std::string line = std::string(dest) + " = " + result;
        shtEmitLine(translator, out, line.c_str());
    }
    std::memcpy(translator.statementRegisters, marks, sizeof marks);
    return kept;
}

} // namespace

// Returns the HLSL text of operand. The result may be a pool text, a literal or the operand
// pointer itself, so it must be used or copied while both the pool slot and the caller's buffer
// are still valid. With declare at 0, an unknown name outside a user function is a syntax error;
// otherwise it silently becomes a new local variable.
const char* shtTranslateOperand(ShaderTranslator& translator, const char* operand, int32_t declare) {
    if (operand == nullptr)
        return "";
    for (int32_t i = 0; i < 6; ++i)
        if (std::strcmp(operand, CONSTANT_USE_NAMES[i]) == 0)
            markConstantUse(translator, i);

    const std::string text = operand;
    const bool pixelStage = translator.countInstructions != 0;
    if (pixelStage) {
        // A leading '-' and the swizzle are cut off for the look-up alone: "-Tint.xy" is searched
        // as "Tint", and on a match the whole operand is returned with its sign and swizzle.
        std::string base = text[0] == '-' ? text.substr(1) : text;
        base = base.substr(0, base.find('.'));
        if (shtFindPixelVector(translator, base.c_str()) >= 0)
            return shtPoolCopy(operand);
    }

    // The sign has to go first, because shtOperandVariableIndex cuts swizzle and index but not a
    // sign. The first unknown name is the one kept for the report, and translation goes on after
    // it.
    if (translator.checkReads) {
        std::string unsignedText = text;
        if (unsignedText.compare(0, 2, "1-") == 0)
            unsignedText.erase(0, 2);
        else if (!unsignedText.empty() && unsignedText[0] == '-')
            unsignedText.erase(0, 1);
        if (shtOperandVariableIndex(translator, unsignedText.c_str()) < 0) {
            if (!translator.errorFlags[errorUndefined])
                shtCopyText(translator.unknownName, operand);
            translator.errorFlags[errorUndefined] = 1;
        }
    }

    // Matrix and scalar variables are written into the HLSL as they stand.
    const size_t bracket = text.find('[');
    // An indexed operand is compared by the name before '[' and can match a matrix variable alone;
    // one without an index must match an entry of either table as a whole.
    if (bracket != std::string::npos) {
        if (operandTranslationInTable(translator.matrixVariables, translator.matrixVariableCount, text.substr(0, bracket)))
            return operand;
    } else if (operandTranslationInTable(translator.matrixVariables, translator.matrixVariableCount, text) ||
               operandTranslationInTable(translator.scalarVariables, translator.scalarVariableCount, text)) {
        return operand;
    }

    // The values are the modes of shtApplySign: 0 for no sign, 1 for "-" and 2 for "1-". From here
    // on body is the operand without its sign, and the sign is put back when a result is returned.
    int32_t sign = 0;
    std::string body = text;
    if (text.compare(0, 2, "1-") == 0) {
        sign = 2;
        body = text.substr(2);
    } else if (!text.empty() && text[0] == '-') {
        sign = 1;
        body = text.substr(1);
    }

    // Gives the literal the form of an HLSL float: "2" becomes "2.0f", "0.5" becomes "0.5f" and
    // "1.0f" stays as it is. An empty operand also counts as a literal and comes back empty; the
    // empty test must precede back().
    if (shtIsNumericLiteral(operand)) {
        if (text.empty() || text.back() == 'f')
            return shtPoolCopy(operand);
        return shtPoolCopy((text + (text.find('.') != std::string::npos ? "f" : ".0f")).c_str());
    }

    // The replacement is not returned here but runs on through the look-ups below. "-SCALAR_HALF"
    // leaves sign 1 and body "trigo_cst2.w", marks flag 2, and is later split into the name
    // "trigo_cst2" and the suffix ".w".
    for (const NamedScalar& named : NAMED_SCALARS)
        if (body == named.body) {
            body = named.replacement;
            markConstantUse(translator, named.flag);
            break;
        }
    if (body == "SPRITEZVALUE" || body == "ZSCALE")
        return "0.00002f";

    if (body.size() >= 2 && body[0] == 'r' && body[1] >= '0' && body[1] <= '9') {
        std::string suffix;
        if (body.find('[') == std::string::npos && body.find('.') != std::string::npos)
            suffix = body.substr(body.find('.'));
        size_t digits = 1;
        while (digits < body.size() && body[digits] >= '0' && body[digits] <= '9')
            ++digits;
        // digits counts the 'r' too, so "r12" gives 3 and is parsed, while "r123" gives 4 and is
        // set straight to the first invalid number. That keeps long digit strings away from atoi.
        const int32_t n = digits > 3 ? SHT_TEMP_REGISTERS : std::atoi(body.substr(1, digits - 1).c_str());
        if (n >= SHT_TEMP_REGISTERS) {
            failStatement(translator, operand);
            return "";
        }
        // Inside a user function r0 to r11 are marked as used but not held, so they stay available
        // to later allocations. Elsewhere a register named in the source is held, which keeps
        // shtAllocTempRegister and shtReserveRegister from handing it out.
        if (!(translator.userFunctionMode && n < 12))
            translator.heldRegisters[n] = 1;
        translator.usedRegisters[n] = 1;
        char registerText[SHT_POOL_SLOT_SIZE];
        std::snprintf(registerText, sizeof registerText, "r%d", n);
        const std::string name = registerText + suffix;
        if (sign == 1)
            return shtPoolCopy(("-" + name).c_str());
        if (sign == 2)
            return shtPoolCopy(("1 - " + name).c_str());
        return shtPoolCopy(name.c_str());
    }

    std::string name = body;
    std::string suffix;
    if (body.find('.') != std::string::npos && body.find('[') == std::string::npos) {
        name = body.substr(0, body.find('.'));
        suffix = body.substr(body.find('.'));
    }
    bool computedIndex = false;
    const size_t open = name.find('[');
    if (open != std::string::npos) {
        const char* inside = txtInsideBrackets(name.c_str());
        const std::string index = inside != nullptr ? inside : "";
        // The search for ']' starts beyond the index text, so brackets inside the index are not
        // taken for the closing one.
        const size_t close = name.find(']', open + 1 + index.size());
        const std::string after = close == std::string::npos ? std::string() : name.substr(close + 1);
        bool digits = !index.empty();
        for (char c : index)
            digits = digits && c >= '0' && c <= '9';
        if (digits) {
            // The number is rewritten, so "C[007]" and "C[7]" share one alias key. Cutting it to
            // nine digits keeps atol in range.
            name = name.substr(0, open) + "[" + std::to_string(std::atol(index.substr(0, 9).c_str())) + "]";
        } else {
            computedIndex = true;
            name = name.substr(0, open) + "[" + translateIndex(translator, index) + "]";
        }
        const size_t dot = after.find('.');
        suffix = dot == std::string::npos ? std::string() : after.substr(dot);
    }

    // The aliases of the function are searched first, so its parameters and locals hide names of
    // the pass.
    ParameterAlias* alias = nullptr;
    if (translator.userFunctionMode)
        alias = findAlias(translator.functionAliases, name);
    if (alias == nullptr)
        alias = findAlias(translator.parameterAliases, name);
    if (alias != nullptr) {
        if (translator.checkReads && !translator.userFunctionMode)
            ++alias->useCount;
        return signedResult(computedIndex ? name : alias->replacement + suffix, sign);
    }

    // Constants are looked up without their index, but the alias is stored under the indexed name:
    // "World[2].x" finds "World" and records "World[2]". The suffix stays out of the key, so other
    // swizzles of that element match as well.
    const std::string unindexed = name.substr(0, name.find('['));
    const char* constant = pixelStage ? shtFindPixelConstant(translator, unindexed.c_str())
                                      : shtFindVertexConstant(translator, unindexed.c_str());
    if (constant != nullptr) {
        addAlias(translator, translator.parameterAliases, ALIAS_DECLARED_CONSTANT, name, name);
        return signedResult(name + suffix, sign);
    }

    // The table searched depends on the mode: "Tex0.xy" becomes "i.t0.xy" in a pass and "it0.xy"
    // in a user function.
    if (const RegisterRename* io = shtFindRegisterRename(translator, name.c_str())) {
        addAlias(translator, translator.parameterAliases, ALIAS_INPUT_OUTPUT, name, io->target);
        return signedResult(io->target + suffix, sign);
    }
    // Runs from the end, so the latest rename of a name wins.
    for (int32_t i = translator.inputRenameCount - 1; i >= 0; --i)
        if (name == translator.inputRenames[i].name) {
            const std::string target = translator.inputRenames[i].target;
            addAlias(translator, translator.parameterAliases, ALIAS_VERTEX_INPUT, name, target);
            return signedResult(target + suffix, sign);
        }

    // A local variable: a register of its own for the rest of the pass (or function). Function locals
    // are held too, so that the temporaries of later statements never take them.
    const int32_t k = shtReserveRegister(translator);
    if (k < 0) {
        failStatement(translator, operand);
        return "";
    }
    char registerText[SHT_POOL_SLOT_SIZE];
    std::snprintf(registerText, sizeof registerText, "r%d", k);
    const std::string reg = registerText;
    if (translator.userFunctionMode) {
        addAlias(translator, translator.functionAliases, ALIAS_LOCAL_VARIABLE, name, reg);
    } else {
        ++translator.temporaryRegisterCount;
        addAlias(translator, translator.parameterAliases, ALIAS_LOCAL_VARIABLE, name, reg);
        // The alias already exists when the error is raised. Later mentions of the same name
        // therefore resolve to this register without raising it again.
        if (declare == 0)
            failStatement(translator, operand);
    }
    return signedResult(reg + suffix, sign);
}

const char* shtOperandText(ShaderTranslator& translator, const char* operand) {
    return shtTranslateOperand(translator, operand, 0);
}

// Copies the characters "&()<=>|" through and translates the text between them: "a<b&&c" yields
// the operands a, b and c with the operators unchanged. The result lives in
// translator.conditionText and is overwritten by the next call.
const char* shtTranslateCondition(ShaderTranslator& translator, const char* condition) {
    std::string out;
    const std::string text = condition != nullptr ? condition : "";
    size_t at = 0;
    while (at < text.size()) {
        if (std::strchr("&()<=>|", text[at]) != nullptr) {
            out += text[at++];
            continue;
        }
        // The set holds the same characters as the one above, so at least one character is
        // consumed here and the loop advances.
        size_t end = at;
        while (end < text.size() && std::strchr("&)<=>|(", text[end]) == nullptr)
            ++end;
        // The temporary substring lives until the end of this full expression, so a result that
        // points into it is appended in time.
        out += shtTranslateOperand(translator, text.substr(at, end - at).c_str(), 0);
        at = end;
    }
    if (out.size() >= sizeof translator.conditionText) {
        failStatement(translator, condition);
        out.clear();
    }
    shtCopyText(translator.conditionText, out.c_str());
    return translator.conditionText;
}

// Rewrites operand in place to the width of reference; its buffer must hold SHT_POOL_SLOT_SIZE
// characters. Without a swizzle it takes the leading components: "a" against "b.xy" becomes
// "a.xy". A single letter is repeated: "a.x" against "b.xyz" becomes "a.xxx". Swizzles of several
// letters stay as they are.
void shtMatchSwizzleWidth(ShaderTranslator& translator, const char* reference, char* operand) {
    if (shtOperandComponentCount(translator, reference) == shtOperandComponentCount(translator, operand) ||
        shtIsNumericLiteral(operand))
        return;
    const int32_t refDot = shtOperandIndexOf(reference, '.');
    const std::string refSwizzle = refDot < 0 ? std::string() : std::string(reference + refDot + 1);
    const int32_t dot = shtOperandIndexOf(operand, '.');
    std::string result = operand;
    if (dot < 0) {
        static constexpr const char* WIDEN[] = {"", ".x", ".xy", ".xyz"};
        if (refDot >= 0 && !refSwizzle.empty() && refSwizzle[0] != 'v' && refSwizzle.size() <= 3)
            result += WIDEN[refSwizzle.size()];
    } else {
        const std::string swizzle = operand + dot + 1;
        if (swizzle.size() != 1 || refDot < 0)
            return;
        const std::string base(operand, size_t(dot));
        if (!refSwizzle.empty() && refSwizzle[0] == 'v')
            result = base + "." + std::string(4, swizzle[0]);
        else if (refSwizzle.size() >= 1 && refSwizzle.size() <= 4)
            result = base + "." + std::string(refSwizzle.size(), swizzle[0]);
    }
    if (result.size() >= size_t(SHT_POOL_SLOT_SIZE)) {
        failStatement(translator, result.c_str());
        return;
    }
    std::memcpy(operand, result.c_str(), result.size() + 1);
}

// Compares the text before '(' with the bare names that parseFunction stores in head. Returns the
// index in vertexFunctions, or -1 for null, for text without a call and for an unknown name.
int32_t shtFindUserFunction(const ShaderTranslator& translator, const char* call) {
    const char* paren = call != nullptr ? std::strchr(call, '(') : nullptr;
    if (paren == nullptr || paren == call)
        return -1;
    const std::string name(call, size_t(paren - call));
    for (int32_t i = 0; i < translator.vertexFunctionCount && i < SHT_MAX_USER_FUNCTIONS; ++i)
        if (name == translator.vertexFunctions[i].head)
            return i;
    return -1;
}

void shtCheckPassEnd(ShaderTranslator& translator) {
    for (ListNode<ParameterAlias>* node = translator.parameterAliases.first; node != nullptr; node = node->next) {
        const ParameterAlias& alias = node->value;
        // Constants, inputs, outputs and explicit registers may go unread; what is left are local
        // variables. shtOperandKnown is used because shtOperandVariableIndex would also accept
        // assigned names and so excuse the very variables looked for.
        if (alias.useCount != 0 || shtOperandKnown(translator, alias.key) >= 0 ||
            shtIsScalarVariable(translator, alias.key))
            continue;
        if ((translator.fsrSource0 != 0 && std::strstr(alias.sourceLine, "FSRSample0") != nullptr) ||
            (translator.fsrSource1 != 0 && std::strstr(alias.sourceLine, "FSRSample1") != nullptr))
            continue;
        translator.errorFlags[errorUnusedVariable] = 1;
        // The first unread variable supplies the text of the report; later ones just set the flag
        // again.
        if (translator.deprecatedStatementText[0] == '\0') {
            shtCopyText(translator.deprecatedStatementText, alias.sourceLine);
            // The undefined report, when there is one, keeps its name.
            if (!translator.errorFlags[errorUndefined])
                shtCopyText(translator.unknownName, alias.key);
        }
    }
    // A loop still open at the end of the pass is an error. The count is then reset, so the next
    // pass does not inherit it.
    if (translator.openLoopCount > 0)
        translator.errorFlags[errorLoop] = 1;
    translator.openLoopCount = 0;
}

// True for a literal or for a parameter of type 1 given by its bare name. The whole text is
// compared, so a parameter with a swizzle does not match.
bool shtIsScalarOperand(const ShaderTranslator& translator, const char* operand) {
    if (shtIsNumericLiteral(operand))
        return true;
    if (operand == nullptr)
        return false;
    for (int32_t i = 0; i < SHT_MAX_PARAMETERS; ++i)
        if (translator.parameterNames[i][0] != '\0' && std::strcmp(translator.parameterNames[i], operand) == 0 &&
            translator.parameterTypes[i] == 1)
            return true;
    return false;
}

// "uv" and "uv.xy" pass, "uv.x" and "uv.xyz" do not; scalar variables pass by name.
bool shtIsTwoComponentOrFull(const ShaderTranslator& translator, const char* operand) {
    if (shtIsScalarVariable(translator, operand))
        return true;
    const int32_t dot = shtOperandIndexOf(operand, '.');
    return dot < 0 || std::strlen(operand + dot + 1) == 2;
}
