/*
 * Recognises a member call on a matrix, vector or pixel object and writes its coded form, and
 * judges from expression text whether an assignment side uses struct values. translateMemberCall
 * matches the called name against the operation tables, translates the object, lets the object's
 * type or field choose the code letter, then adds the translated arguments. The two questions
 * share anySide, which splits an expression at its operators and passes each operand to a judge;
 * the judges find the variable through resolveOperand. The translation leaves its result in the
 * function's lineText buffer, and structOperandAllowed is raised only while the object is
 * translated.
 */
#include "script/expressions/member_calls.h"

#include <cstring>
#include <string>

#include "script/compile/compile_errors.h"
#include "script/compile/name_lookups.h"
#include "script/compile/struct_type.h"
#include "script/compile/text_scanners.h"
#include "script/expressions/call_translate.h"
#include "script/expressions/expr_operands.h"
#include "script/expressions/expr_translate.h"
#include "script/script_records.h"

namespace {

using std::string;

// A name's position here is the operation number written into the coded call, so the order is part
// of the code format: "Rotation" is 1 and is coded as byte 129, "Projection" is 18 and is coded as
// 146.
const char* const MATRIX_OPERATIONS[] = {
    "Id",        "Rotation",    "Translation",         "Scaling",           "DirectionX",
    "DirectionY", "DirectionZ", "RotationDegrees",     "Transform",         "TransformDegrees",
    "TransformDirectionX", "TransformDirectionY", "TransformDirectionZ", "MulRotation",
    "MulRotationDegrees", "MulTranslation", "MulScaling", "Reflection", "Projection",
};
// Shared by vectors and pixels; the code letter ("N" or "L") tells them apart, not the number.
const char* const INIT_OPERATIONS[] = {"Zero", "Init"};
const char* const PIXEL_OPERATIONS[] = {"Load", "Peek", "Poke", "Set", "Blt"};

// The match is exact and case-sensitive, and the table's length is deduced, so a table can grow at
// its end without a count to update. Gives -1 for an unknown name.
template <size_t N>
int32_t operationNumber(const char* const (&table)[N], const string& name)
{
    for (size_t i = 0; i < N; ++i) {
        if (name == table[i]) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

// Counting starts at the parenthesis at `open` itself, so depth returns to 0 at its partner:
// "(a)(b)" from 0 gives 2. Parentheses inside double quotes are not counted, and an unclosed group
// gives -1.
int32_t memberClosingParen(const string& t, size_t open)
{
    int32_t depth = 0;
    bool inDouble = false;
    for (size_t i = open; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '"') {
            inDouble = !inDouble;
        } else if (!inDouble && c == '(') {
            ++depth;
        } else if (!inDouble && c == ')' && --depth == 0) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

string withoutParens(string t)
{
    // A pair goes only when the first parenthesis closes at the last character: "((a+b))" becomes
    // "a+b", but "(a)+(b)" stays, because its first group closes at 2 and not at 6.
    while (t.size() >= 2 && t[0] == '(' && memberClosingParen(t, 0) == static_cast<int32_t>(t.size()) - 1) {
        t = t.substr(1, t.size() - 2);
    }
    return t;
}

// The struct field that a coded reference's member code names, or -1.
int32_t codedMember(const string& code)
{
    // The variable letter and its number fill the first two bytes; an index group opened by ":"
    // may follow and is stepped over to reach the member code.
    size_t i = 2;
    if (i < code.size() && code[i] == ':') {
        const int32_t close = srcFindClosingParen(nullptr, code.c_str(), static_cast<int32_t>(i),
                                                  static_cast<int32_t>(code.size() - i));
        if (close < 0) {
            return -1;
        }
        i = static_cast<size_t>(close) + 1;
    }
    if (i + 1 >= code.size()) {
        return -1;
    }
    const auto b = static_cast<uint8_t>(code[i + 1]);
    // After "~" the field number is stored with 128 added, after "@" as it is, so "~" with byte
    // 131 gives field 3. The caller must still check the range, since the byte is not compared
    // with any field count.
    return code[i] == '~' ? b - 128 : code[i] == '@' ? b : -1;
}

// Splits at the first "+" or "-", else at the first "%", "*", "/", "^" or "|", with both sides
// balanced, as the translator splits.
bool splitOperators(const string& t, string& left, string& right)
{
    // The looser operators are tried over the whole text first, so "a*b+c" splits into "a*b" and
    // "c". In "a*(b+c)" the "+" is passed over because "a*(b" is not balanced, and the second
    // round splits at "*". On failure both outputs hold the last attempt.
    for (const char* operators : {"+-", "%*/^|"}) {
        for (size_t i = 0; i < t.size(); ++i) {
            if (std::strchr(operators, t[i]) == nullptr) {
                continue;
            }
            left = t.substr(0, i);
            right = t.substr(i + 1);
            if (srcIsBalanced(nullptr, left.c_str()) && srcIsBalanced(nullptr, right.c_str())) {
                return true;
            }
        }
    }
    return false;
}

// Also true for an operator inside brackets, as in "a[i+1]"; anySide sorts that case out after the
// split fails.
bool hasOperator(const string& t)
{
    return t.find_first_of("^|+-*/%") != string::npos;
}

// An operand: its variable (by the given look-up order) and its member, if any.
struct StructOperand {
    const ScriptVariable* variable = nullptr;
    bool hasMember = false;
    string member;
};

// False for built-in constants, host values and calls.
bool resolveOperand(CompiledFunction* function, const string& t, bool indexedOrder, StructOperand& out)
{
    int32_t bracket = -1;
    int32_t dot = -1;
    srcSplitMember(nullptr, t.c_str(), &bracket, &dot);
    string name = t;
    if (bracket >= 0) {
        // With both a bracket and a dot found, the name ends at the bracket: "a[i].m" gives the
        // name "a" and the member "m".
        name = t.substr(0, static_cast<size_t>(bracket));
    } else if (dot >= 0) {
        name = t.substr(0, static_cast<size_t>(dot));
    }
    if (dot >= 0) {
        out.hasMember = true;
        out.member = t.substr(static_cast<size_t>(dot) + 1);
        // An index on the member itself is cut off, because the field look-up takes the bare name.
        const size_t mb = out.member.find('[');
        if (mb != string::npos) {
            out.member.resize(mb);
        }
    }
    // Tested before the variable look-ups, so a built-in constant or host value hides a variable
    // of the same name.
    if (t.find('(') != string::npos || findBuiltinConstant(function, name.c_str()) >= 0 ||
        findHostValueIndex(function, name.c_str()) >= 0) {
        return false;
    }
    const int32_t i = findLocalIndex(function, name.c_str());
    const int32_t g = findGlobalIndex(function, name.c_str());
    const int32_t p = findParameterIndex(function, name.c_str());
    const ScriptVariable* local = i >= 0 ? &function->locals[i] : nullptr;
    const ScriptVariable* global = g >= 0 ? &function->globals[g] : nullptr;
    const ScriptVariable* param = p >= 0 ? &function->params[p] : nullptr;
    // The order matters when a name exists in more than one table: with the indexed order a global
    // wins over a local, otherwise the local wins and the global comes last.
    if (indexedOrder) {
        out.variable = global != nullptr ? global : local != nullptr ? local : param;
    } else {
        out.variable = local != nullptr ? local : param != nullptr ? param : global;
    }
    return out.variable != nullptr;
}

// Recurses on both sides of each split and stops at the first operand the judge accepts, so the
// right side is not looked at once the left has answered true. Empty text is false.
template <typename Judge>
bool anySide(CompiledFunction* function, const string& expression, Judge judge)
{
    const string t = withoutParens(expression);
    if (t.empty()) {
        return false;
    }
    if (hasOperator(t)) {
        string left;
        string right;
        if (splitOperators(t, left, right)) {
            return anySide(function, left, judge) || anySide(function, right, judge);
        }
        // The text has an operator but no balanced split. With a bracket it is taken as one
        // operand with a computed index, such as "a[i+1]", and judged with the indexed look-up
        // order; without one nothing can be judged.
        if (t.find('[') == string::npos) {
            return false;
        }
        return judge(t, true);
    }
    return judge(t, false);
}

}  // namespace

// Null does not always mean that an error was listed: only an object that is no struct and a
// result that is too long are reported here; other refusals are silent.
const char* translateMemberCall(CompiledFunction* function, const char* statement)
{
    if (function == nullptr || statement == nullptr) {
        return nullptr;
    }
    const string text(statement);
    // An element's index may hold parentheses of its own: the call's group is outside brackets.
    size_t paren = string::npos;
    int32_t brackets = 0;
    for (size_t i = 0; i < text.size() && paren == string::npos; ++i) {
        brackets += text[i] == '[' ? 1 : text[i] == ']' ? -1 : 0;
        // In "v[(i)].Zero()" the parenthesis at 2 is met while brackets is 1 and is passed over;
        // the one at 11 opens the arguments.
        if (text[i] == '(' && brackets <= 0) {
            paren = i;
        }
    }
    if (paren == string::npos) {
        return nullptr;
    }
    // The nearest dot before the group separates object and operation, so "a.b.Zero()" gives the
    // object "a.b" and the name "Zero".
    const size_t dot = text.rfind('.', paren);
    if (dot == string::npos) {
        return nullptr;
    }
    const string name = text.substr(dot + 1, paren - dot - 1);
    const int32_t matrixOp = operationNumber(MATRIX_OPERATIONS, name);
    const int32_t initOp = operationNumber(INIT_OPERATIONS, name);
    const int32_t pixelOp = operationNumber(PIXEL_OPERATIONS, name);
    // Leaves before anything is translated, so a text that is no member call causes no error
    // message on its way through here.
    if (matrixOp < 0 && initOp < 0 && pixelOp < 0) {
        return nullptr;
    }
    string object;
    for (char c : text.substr(0, dot)) {
        if (c != ' ' && c != '\t') {
            object += c;
        }
    }
    const uint8_t saved = function->structOperandAllowed;
    function->structOperandAllowed = 1;
    const string objectCode = translateExpression(function, object.c_str());
    // Restored before the arguments are translated, so they are read under the setting the caller
    // had.
    function->structOperandAllowed = saved;
    const char letter = objectCode.empty() ? '\0' : objectCode[0];
    const ScriptVariable* v = nullptr;
    if ((letter == 'G' || letter == 'V' || letter == 'P') && objectCode.size() >= 2) {
        // The variable number is stored with 128 added: byte 130 means variable 2.
        v = operandVariable(function, letter, static_cast<uint8_t>(objectCode[1]) - 128);
    }
    if (v == nullptr || v->kind != VAR_STRUCT) {
        reportCompileError(NOT_A_STRUCTURE_MESSAGE, object.c_str());
        return nullptr;
    }
    const int32_t t = v->structType;
    char codeLetter = 0;
    int32_t operation = -1;
    // For a vector, matrix or pixel variable its own type picks the letter. An operation of the
    // wrong type, such as "Rotation" on a vector, leaves codeLetter at 0 and ends in null.
    if (t >= STRUCT_VECTOR && t <= STRUCT_PIXEL) {
        if (matrixOp >= 0 && t == STRUCT_MATRIX) {
            codeLetter = 'M';
            operation = matrixOp;
        } else if (initOp >= 0 && t == STRUCT_VECTOR) {
            codeLetter = 'N';
            operation = initOp;
        } else if (initOp >= 0 && t == STRUCT_PIXEL) {
            codeLetter = 'L';
            operation = initOp;
        } else if (pixelOp >= 0 && t == STRUCT_PIXEL) {
            codeLetter = 'H';
            operation = pixelOp;
        }
    } else {
        const StructType* type = operandStructType(function, v);
        // For other struct types the named field decides. A reference without a member gives -1
        // and is refused.
        const int32_t field = codedMember(objectCode);
        if (type == nullptr || field < 0 || field >= type->count) {
            return nullptr;
        }
        const int32_t k = type->fieldKind[field];
        if (initOp >= 0 && k == FIELD_NESTED + STRUCT_VECTOR) {
            codeLetter = 'N';
            operation = initOp;
        } else if (initOp >= 0 && k == FIELD_NESTED + STRUCT_PIXEL) {
            codeLetter = 'L';
            operation = initOp;
        } else if (matrixOp >= 0 && (k == FIELD_NESTED + STRUCT_MATRIX || k > FIELD_NESTED + STRUCT_PIXEL)) {
            codeLetter = 'M';
            operation = matrixOp;
        }
    }
    if (codeLetter == 0) {
        return nullptr;
    }
    // If the group is never closed, everything after the opening parenthesis counts as arguments.
    const int32_t close = memberClosingParen(text, paren);
    const string arguments =
        close < 0 ? text.substr(paren + 1) : text.substr(paren + 1, static_cast<size_t>(close) - paren - 1);
    const char* list = translateArgumentList(function, -1, arguments.c_str());
    string result(1, codeLetter);
    result += static_cast<char>(128 + operation);
    result += ':';
    result += objectCode;
    result += '(';
    result += list != nullptr ? list : "";
    result += ')';
    // One byte is kept for the terminator that the copy below includes.
    if (static_cast<int32_t>(result.size()) > FUNCTION_LINE_TEXT_SIZE - 1) {
        reportCompileError(TEXT_TOO_LONG_MESSAGE, statement);
        return nullptr;
    }
    char* lineText = functionTextBuffer(function->lineText);
    std::memcpy(lineText, result.c_str(), result.size() + 1);
    return lineText;
}

// True when some operand is a struct without a member, or with a member whose field kind is
// FIELD_NESTED or higher. A member path with a further dot is false, and so is an unknown field.
bool usesWholeStruct(CompiledFunction* function, const char* expression)
{
    if (function == nullptr || expression == nullptr) {
        return false;
    }
    return anySide(function, expression, [function](const string& t, bool indexed) {
        StructOperand operand;
        if (!resolveOperand(function, t, indexed, operand)) {
            return false;
        }
        const StructType* type = operandStructType(function, operand.variable);
        if (type == nullptr) {
            return false;
        }
        if (!operand.hasMember) {
            return true;
        }
        if (operand.member.find('.') != string::npos) {
            return false;
        }
        const int32_t field = findStructFieldIndex(type, operand.member.c_str());
        return field >= 0 && type->fieldKind[field] >= FIELD_NESTED;
    });
}

// Operands whose struct type lies below STRUCT_QUATERNION never count, whatever their member.
bool usesOtherStruct(CompiledFunction* function, const char* expression)
{
    if (function == nullptr || expression == nullptr) {
        return false;
    }
    return anySide(function, expression, [function](const string& t, bool indexed) {
        StructOperand operand;
        if (!resolveOperand(function, t, indexed, operand)) {
            return false;
        }
        const StructType* type = operandStructType(function, operand.variable);
        if (type == nullptr || operand.variable->structType < STRUCT_QUATERNION) {
            return false;
        }
        if (!operand.hasMember) {
            return true;
        }
        const int32_t field = findStructFieldIndex(type, operand.member.c_str());
        // An unknown field counts as true here, while usesWholeStruct answers false for it.
        if (field < 0) {
            return true;
        }
        const int32_t k = type->fieldKind[field];
        return k == 127 || k >= FIELD_NESTED + STRUCT_QUATERNION;
    });
}
