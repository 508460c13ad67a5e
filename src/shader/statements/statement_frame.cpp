// The statement translator: the frame (entry steps, macros, user-function calls, the keyword table and
// the default case), expressions, constructors and `slt`.

#include "shader/statements/statement_support.h"
#include "shader/statements/call_statements.h"

#include "shader/statements/operands.h"
#include "shader/text/text_routines.h"
#include "shader/translator_lists.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace stmt {

// Turns the text of one shader expression into emitted lines in a LineList and gives back the
// operand text that holds the value. shtTranslateStatement is the entry: it tries operators, a
// swizzle after a call, macros, user functions and keywords in that order, and what is left is
// taken as a plain operand. Nested operands come back to it through operandOf and translateInto,
// so the lines of an inner expression land in the list before the line that reads them. The answer
// may be dest, a widened form of dest or another register, so callers read what is returned.
// Errors are mostly set as flags on the shared translator while translation goes on.
constexpr int32_t SHT_MAX_BLOCK_SCAN = 64;

void emit(ShaderTranslator& translator, LineList& out, const Text& line) {
    shtEmitLine(translator, out, line.c_str());
}

// translateSum and translateProduct also test shtIsNumericLiteral, because the dot of a number
// such as 1.5 starts no swizzle.
bool hasSwizzle(const char* operand) { return shtOperandIndexOf(operand, '.') >= 0; }

// Letters after the swizzle dot; 0 without one.
int32_t swizzleLetters(const char* operand) {
    const int32_t dot = shtOperandIndexOf(operand, '.');
    return dot < 0 ? 0 : int32_t(std::strlen(operand + dot + 1));
}

// The swizzle text of an operand, dot included; "" without one.
Text swizzleText(const char* operand) {
    const int32_t dot = shtOperandIndexOf(operand, '.');
    return dot < 0 ? Text() : Text(operand + dot);
}

// ".x", ".xy", ".xyz" for 1 to 3 letters, nothing otherwise.
Text swizzleForm(int32_t letters) {
    static constexpr const char* FORMS[] = {"", ".x", ".xy", ".xyz"};
    // Four letters give no suffix, because a bare register name already stands for the whole
    // vector. The empty entry at index 0 lets the letter count index the table directly.
    return letters >= 1 && letters <= 3 ? FORMS[letters] : "";
}

// The suffix of a temporary that must match the destination's width.
Text widthOf(const char* dest) { return hasSwizzle(dest) ? swizzleForm(swizzleLetters(dest)) : Text(); }

// A fresh statement temporary "r%d" + suffix in the pool. All 32 taken fails the statement.
char* newTemp(ShaderTranslator& translator, const Text& suffix) {
    const int32_t k = shtAllocTempRegister(translator);
    // With no register left, the name falls back to r0 so that callers still get a usable text;
    // the syntax flag is what marks the failure. errorText is filled only while it is empty, so
    // the first failing statement stays in it.
    if (k < 0) {
        if (translator.errorText[0] == '\0')
            shtCopyText(translator.errorText, translator.statementText);
        translator.errorFlags[errorSyntax] = 1;
    }
    char* name = shtPoolString();
    std::snprintf(name, SHT_POOL_SLOT_SIZE, "r%d%s", k < 0 ? 0 : k, suffix.c_str());
    return name;
}

char* poolText(const Text& text) { return shtPoolCopy(text.c_str()); }

// Translates text into dest (a pool text the callee may widen) and gives the operand holding the value.
Text translateInto(ShaderTranslator& translator, const Text& text, char* dest, LineList& out) {
    // Text cannot be built from a null pointer, so a null result becomes an empty text here.
    const char* result = shtTranslateStatement(translator, text.c_str(), dest, out);
    return result != nullptr ? result : "";
}

// A simple operand directly, any other through a new temporary with suffix.
Text operandOf(ShaderTranslator& translator, const Text& text, const Text& suffix, LineList& out) {
    // A simple operand costs no register and emits no assignment from here. The suffix matters
    // only for the temporary, and the operand returned may differ from that temporary's name.
    if (shtIsSimpleOperand(text.c_str()))
        return shtOperandText(translator, text.c_str());
    return translateInto(translator, text, newTemp(translator, suffix), out);
}

int32_t width(const ShaderTranslator& translator, const Text& operand) {
    return shtOperandComponentCount(translator, operand.c_str());
}

// The text inside the expression's first parentheses, held whole.
Text argumentsOf(const char* expression) {
    const char* inside = txtInsideParentheses(expression);
    return inside != nullptr ? inside : "";
}

char* newTempOfWidth(ShaderTranslator& translator, const char* dest) {
    char* name = newTemp(translator, "");
    // The bare name is taken first and then extended in place in its pool slot, which is why the
    // capacity passed is that of a whole slot.
    shtAppendSwizzleOf(translator, dest, name, SHT_POOL_SLOT_SIZE);
    return name;
}

bool cutAtComma(const Text& text, Text& first, Text& rest) {
    // Commas inside nested calls do not count: "max(a,b),c" gives "max(a,b)" and "c". Without a
    // comma both outputs keep their old content. first must not be the same object as text, since
    // it is written before rest is cut from text.
    const int32_t comma = txtIndexOfCharOutsideParens(text.c_str(), ',');
    if (comma < 0)
        return false;
    first = text.substr(0, size_t(comma));
    rest = text.substr(size_t(comma) + 1);
    return true;
}

const char* failSyntax(ShaderTranslator& translator) {
    translator.errorFlags[errorSyntax] = 1;
    // The result is an empty text and not null. A null from a keyword handler means "not handled"
    // and lets shtTranslateStatement try further rows, whereas this ends the search.
    return poolText("");
}

// Walks all emitted lines while counting braces and keeps a stack of the depths at which the
// declaration was seen. A non-empty stack at the end means that one of those blocks is still open.
// The text must stand at the very start of a line, and a longer line that begins with it matches
// too.
bool declaredInOpenBlock(const LineList& out, const char* declaration) {
    const size_t length = std::strlen(declaration);
    int32_t depth = 0;
    int32_t declaredDepths[SHT_MAX_BLOCK_SCAN];
    int32_t declared = 0;
    for (const LineListNode* node = out.first; node != nullptr; node = node->next) {
        const char* line = node->value.text;
        // The depth is noted before the braces of this same line are counted. Once the stack holds
        // 64 entries, further matches are not recorded.
        if (std::strncmp(line, declaration, length) == 0 && declared < SHT_MAX_BLOCK_SCAN)
            declaredDepths[declared++] = depth;
        for (const char* c = line; *c != '\0'; ++c) {
            if (*c == '{') {
                ++depth;
            } else if (*c == '}') {
                --depth;
                // A closing brace ends the declarations made deeper than the new depth. One noted
                // at depth 1 is dropped when the depth falls to 0, and one noted at depth 0
                // outlives an inner block that opens and closes after it.
                while (declared > 0 && declaredDepths[declared - 1] > depth)
                    --declared;
            }
        }
    }
    return declared > 0;
}

// Gives both arguments of a two-argument call as operands, emitting whatever lines they need.
// False means that no top-level comma was found; nothing has been emitted then, and a and b are
// unchanged.
bool comparisonOperands(ShaderTranslator& translator, const char* expression, char* dest, LineList& out, Text& a,
                        Text& b) {
    Text first, second;
    if (!cutAtComma(argumentsOf(expression), first, second))
        return false;
    // Both tests come before either operand is placed, because each placement depends on the other
    // side. In "slt(a*b,c)" the product may go straight into dest, as c is simple; in
    // "slt(a*b,c*d)" each product gets its own temporary, since the second would otherwise
    // overwrite the first.
    const bool simpleFirst = shtIsSimpleOperand(first.c_str());
    const bool simpleSecond = shtIsSimpleOperand(second.c_str());
    // A complex operand may use the destination only when nothing else still needs it.
    auto place = [&](const Text& operand, bool otherSimple) -> Text {
        if (shtIsSimpleOperand(operand.c_str()))
            return shtOperandText(translator, operand.c_str());
        // The callee may append to the destination text it is given, so it works on a pool copy
        // and the caller's dest keeps its form.
        if (otherSimple && !translator.destinationRead)
            return translateInto(translator, operand, poolText(dest), out);
        return translateInto(translator, operand, newTemp(translator, widthOf(dest)), out);
    };
    a = place(first, simpleSecond);
    b = place(second, simpleFirst);
    return true;
}

} // namespace stmt

namespace {

using namespace stmt;

// Both sides of a split are there and balanced.
bool splits(const Text& expression, size_t at, size_t rightStart) {
    // A sign at position 0 has no left side and an operator at the end has no right side, so
    // neither splits. The balance test rejects operators inside parentheses: the '+' of "f(a+b)"
    // would leave "f(a" on the left.
    if (at == 0 || rightStart >= expression.size())
        return false;
    return txtIsBalanced(expression.substr(0, at).c_str()) && txtIsBalanced(expression.substr(rightStart).c_str());
}

// A '+' or '-' right after one of these operators is the next operand's sign.
bool afterOperator(const Text& expression, size_t at) {
    return at > 0 && std::strchr("*/|^", expression[at - 1]) != nullptr;
}

// First balanced '+' / '-' with both sides present: its position, or npos.
size_t additiveSplit(const Text& expression) {
    // In "a*-b+c" the '-' follows '*' and is passed over as a sign, so the split is at the '+',
    // position 4. In "-a+b" the '-' has nothing to its left, so the split is at position 2.
    for (size_t i = 0; i < expression.size(); ++i)
        if ((expression[i] == '+' || expression[i] == '-') && !afterOperator(expression, i) &&
            splits(expression, i, i + 1))
            return i;
    return Text::npos;
}

// ------------------------------------------------------------------------------------------------
// Expressions

const char* translateSum(ShaderTranslator& translator, const Text& expression, size_t at, char* dest,
                         LineList& out) {
    const Text left = expression.substr(0, at);
    const Text right = expression.substr(at + 1);
    const char op = expression[at];
    // One simple operand on the right needs a single line and no accumulator. The returned target
    // may be narrower than dest, so the caller must use the returned text.
    if (shtIsSimpleOperand(right.c_str())) {
        const Text a = operandOf(translator, left, widthOf(dest), out);
        const Text b = shtOperandText(translator, right.c_str());
        if (width(translator, a) != width(translator, b))
            translator.errorFlags[errorModifiers] = 1;
        // A dest without a swizzle takes the width of its operands: "r1.xy + r2.xy" into r0 is
        // written to "r0.xy". Numbers are left out because their decimal point would be counted as
        // a swizzle.
        Text target = dest;
        if (!hasSwizzle(dest) && hasSwizzle(a.c_str()) && !shtIsNumericLiteral(a.c_str()))
            target += swizzleForm(swizzleLetters(a.c_str()));
        if (!hasSwizzle(target.c_str()) && hasSwizzle(b.c_str()) && !shtIsNumericLiteral(b.c_str()))
            target += swizzleForm(swizzleLetters(b.c_str()));
        // A scalar variable has no components to mask, so any suffix added above is dropped again.
        if (translator.scalarDestination && shtIsScalarVariable(translator, dest))
            target = dest;
        emit(translator, out, target + " = " + a + " " + op + " " + b);
        return poolText(target);
    }

    // A chain: an accumulator collects the pieces left to right.
    Text accumulator = translator.destinationRead ? newTemp(translator, widthOf(dest)) : dest;
    Text piece = newTemp(translator, widthOf(dest));
    // In scalar mode the working registers must hold one component as well. A name that is neither
    // a scalar variable nor swizzled gets ".x".
    if (translator.scalarDestination) {
        for (Text* reg : {&piece, &accumulator})
            if (!shtIsScalarVariable(translator, reg->c_str()) && !hasSwizzle(reg->c_str()))
                *reg += ".x";
    }
    if (shtIsSimpleOperand(left.c_str())) {
        const Text a = shtOperandText(translator, left.c_str());
        if (shtIsNumericLiteral(a.c_str()) && !hasSwizzle(accumulator.c_str()))
            accumulator += ".x";
        emit(translator, out, accumulator + " = " + a);
    } else {
        const Text a = translateInto(translator, left, poolText(accumulator), out);
        // The callee may answer with another operand than the one it was offered. The value is
        // then copied, so that the lines below can keep using the accumulator's name.
        if (a != accumulator)
            emit(translator, out, accumulator + " = " + a);
    }
    // Saved once the accumulator, the piece register and the left side are in place, and put back
    // after each piece, so every piece starts from the same register base.
    const int32_t savedBase = translator.statementRegisterBase;
    Text rest = right;
    char pending = op;
    // Each round cuts one piece off the front, which keeps the order left to right. With simple
    // operands whose texts pass unchanged, "a-b+c" into r0 gives "r0 = a", "r0 = r0 - b" and "r0 =
    // r0 + c". pending holds the operator that stood before the current piece.
    for (;;) {
        const size_t split = additiveSplit(rest);
        const Text current = split == Text::npos ? rest : rest.substr(0, split);
        const Text value = shtIsSimpleOperand(current.c_str())
                               ? Text(shtOperandText(translator, current.c_str()))
                               : translateInto(translator, current, poolText(piece), out);
        translator.statementRegisterBase = savedBase;
        if (width(translator, value) != width(translator, accumulator))
            translator.errorFlags[errorModifiers] = 1;
        if (split == Text::npos) {
            if (pending == '+' && (width(translator, dest) != width(translator, accumulator) ||
                                   width(translator, dest) != width(translator, value)))
                translator.errorFlags[errorModifiers] = 1;
            emit(translator, out, Text(dest) + " = " + accumulator + " " + pending + " " + value);
            return dest;
        }
        emit(translator, out, accumulator + " = " + accumulator + " " + pending + " " + value);
        pending = rest[split];
        rest = rest.substr(split + 1);
    }
}

// Where a matrix operator ("*4", "*3", "*2") begins: '*', the digit, then a character that continues
// the matrix operand.
bool isMatrixOperator(const Text& expression, size_t at) {
    // "v*4world" is a matrix product because a letter follows the digit. "v*4.0", "v*42" and
    // "v*2*u" are ordinary products with a number, and so is "v*2", where nothing follows the
    // digit.
    if (expression[at] != '*' || at + 2 >= expression.size())
        return false;
    const char digit = expression[at + 1];
    const char next = expression[at + 2];
    return (digit == '2' || digit == '3' || digit == '4') && !(next >= '0' && next <= '9') && next != '.' &&
           next != '*' && next != '/';
}

// Checks the component counts of a product written to target.
void checkProductWidths(ShaderTranslator& translator, const Text& a, const Text& b, const Text& target) {
    // Equal widths pass. Different widths pass only if one side is a scalar and the other has the
    // width of the target: 1 by 3 into 3 is accepted, while 1 by 3 into 4 and 2 by 3 set the
    // modifiers flag.
    const int32_t wa = width(translator, a), wb = width(translator, b), wt = width(translator, target);
    if (wa == wb)
        return;
    if (wa != 1 && wb != 1) {
        translator.errorFlags[errorModifiers] = 1;
        return;
    }
    if ((wa > 1 && wa != wt) || (wb > 1 && wb != wt))
        translator.errorFlags[errorModifiers] = 1;
}

// Picks the form of the product from which sides carry a swizzle, with numbers counted as carrying
// none. Without swizzles the product is written as it stands. If dest is bare and each side is
// swizzled or a number, the target may be narrowed. In the remaining cases the operands are fitted
// to dest.
const char* translateProduct(ShaderTranslator& translator, const Text& a, const Text& b, char* dest, LineList& out) {
    const bool numA = shtIsNumericLiteral(a.c_str()), numB = shtIsNumericLiteral(b.c_str());
    const bool swA = hasSwizzle(a.c_str()) && !numA, swB = hasSwizzle(b.c_str()) && !numB;
    const Text d = dest;
    if (!swA && !swB) {
        emit(translator, out, d + " = " + a + " * " + b);
        checkProductWidths(translator, a, b, d);
        return dest;
    }
    if ((swA || numA) && (swB || numB) && !hasSwizzle(dest)) {
        Text target = d;
        // The other side must be swizzled here, since two sides without a swizzle have already
        // returned. "2.0 * r1.xy" into r0 is therefore written to "r0.xy".
        if (numA) {
            target += swizzleForm(swizzleLetters(b.c_str()));
        } else if (numB) {
            target += swizzleForm(swizzleLetters(a.c_str()));
        } else if (swizzleLetters(a.c_str()) == 1 && swizzleLetters(b.c_str()) == 1) {
            // A scalar product is broadcast into every component.
            emit(translator, out, d + ".x = " + a + " * " + b);
            checkProductWidths(translator, a, b, d + ".x");
            // The product is computed once in x and then copied to all four components, so the
            // caller can go on reading dest as a whole vector.
            emit(translator, out, d + " = " + d + ".xxxx");
            return dest;
        } else if (swizzleLetters(a.c_str()) == swizzleLetters(b.c_str())) {
            // Two or three components cannot fill a whole vector: the value keeps its letter count.
            target += swizzleForm(swizzleLetters(a.c_str()));
        } else if (width(translator, a) != width(translator, b)) {
            const Text longer = swizzleLetters(a.c_str()) > swizzleLetters(b.c_str()) ? swizzleText(a.c_str())
                                                                                      : swizzleText(b.c_str());
            // Five characters are the dot and four letters. That is a whole vector, so the target
            // needs no suffix.
            if (longer.size() != 5)
                target += longer;
        }
        emit(translator, out, target + " = " + a + " * " + b);
        checkProductWidths(translator, a, b, target);
        return poolText(target);
    }
    // The operands are fitted in place, so pool copies are used. Scalars are left alone, because a
    // single component multiplies a vector of any width.
    char* wideA = poolText(a);
    char* wideB = poolText(b);
    if (!shtIsScalarOperand(translator, wideA))
        shtMatchSwizzleWidth(translator, dest, wideA);
    if (!shtIsScalarOperand(translator, wideB))
        shtMatchSwizzleWidth(translator, dest, wideB);
    emit(translator, out, d + " = " + wideA + " * " + wideB);
    checkProductWidths(translator, a, b, d);
    return dest;
}

// digit tells how many components of the left side take part; the rest are zero both in the vector
// that is multiplied and in the result. The right side is used directly as an operand, so no lines
// are emitted to compute it.
const char* translateMatrixProduct(ShaderTranslator& translator, const Text& left, const Text& right, char digit,
                                   char* dest, LineList& out) {
    const Text a = operandOf(translator, left, "", out);
    const Text b = shtOperandText(translator, right.c_str());
    // When the source is dest itself, the result goes to a new temporary, so the source register
    // is not overwritten. The caller has to read the returned name, which is then not dest.
    const Text m = a == dest ? Text(newTemp(translator, "")) : Text(dest);
    if (digit == '4') {
        emit(translator, out, m + " = mul(" + a + "," + b + ")");
    } else if (digit == '3') {
        // m first serves as the input vector and then receives the product. With w at 0 the fourth
        // row of the matrix adds nothing to mul, and w is cleared again afterwards because the
        // product writes it too.
        emit(translator, out, m + " = float4( " + a + ".xyz , 0.0f)");
        emit(translator, out, m + " = mul(" + m + "," + b + ")");
        emit(translator, out, m + ".w = 0.0f");
    } else {
        // A separate register holds x, y, 0, 0, so the left operand itself is not changed.
        const Text p = newTemp(translator, "");
        emit(translator, out, p + ".xy = " + a + ".xy");
        emit(translator, out, p + ".zw = float2(0.0f,0.0f)");
        emit(translator, out, m + " = mul(" + p + "," + b + ")");
        emit(translator, out, m + ".zw = float2(0.0f,0.0f)");
    }
    return poolText(m);
}

const char* translateTwoOperands(ShaderTranslator& translator, const Text& expression, size_t at, char op,
                                 char* dest, LineList& out) {
    const Text left = expression.substr(0, at);
    const Text right = expression.substr(at + 1);
    Text leftSuffix, rightSuffix;
    // The suffix shapes only the temporary of a complex side. Factors follow dest's own swizzle,
    // whereas a complex divisor is computed into a single x component.
    if (op == '*') {
        leftSuffix = rightSuffix = swizzleText(dest);
    } else if (op == '/') {
        leftSuffix = widthOf(dest);
        rightSuffix = ".x";
        translator.noScalarWidening = 1;
    }
    Text a, b;
    if (shtIsSimpleOperand(left.c_str())) {
        b = operandOf(translator, right, rightSuffix, out);
        a = shtOperandText(translator, left.c_str());
    } else {
        a = operandOf(translator, left, leftSuffix, out);
        b = operandOf(translator, right, rightSuffix, out);
    }
    translator.noScalarWidening = 0;
    const Text d = dest;
    switch (op) {
    // '|' is the dot product of the xyz parts. For a dest without a swizzle the scalar is computed
    // in a temporary's x and spread with ".xxxx", so that all four components are set.
    case '|':
        if (hasSwizzle(dest)) {
            emit(translator, out, d + " = dot(" + a + ".xyz," + b + ".xyz)");
        } else {
            const Text q = newTemp(translator, "");
            emit(translator, out, q + ".x = dot(" + a + ".xyz," + b + ".xyz)");
            emit(translator, out, d + " = " + q + ".xxxx");
        }
        return dest;
    // '^' is the cross product, which yields three components; w is set to 0.0 so that the whole
    // register is defined.
    case '^':
        emit(translator, out, d + ".xyz = cross( " + a + ".xyz , " + b + ".xyz )");
        emit(translator, out, d + ".w = 0.0");
        return dest;
    case '/':
        if (!hasSwizzle(dest)) {
            const Text target = d + swizzleForm(swizzleLetters(a.c_str()));
            emit(translator, out, target + " = " + a + " / " + b);
            return poolText(target);
        }
        emit(translator, out, d + " = " + a + " / " + b);
        return dest;
    default:
        return translateProduct(translator, a, b, dest, out);
    }
}

// Null when no operator splits the expression at its top level.
const char* translateExpression(ShaderTranslator& translator, const Text& expression, char* dest, LineList& out) {
    // Sums are looked for before the other operators because '+' and '-' bind more loosely:
    // "a*b+c" has to split at the '+', which leaves "a*b" as its left operand.
    const size_t sum = additiveSplit(expression);
    if (sum != Text::npos)
        return translateSum(translator, expression, sum, dest, out);
    for (size_t i = 0; i < expression.size(); ++i) {
        const char c = expression[i];
        if (c == '/' || c == '|' || c == '^' || (c == '*' && !isMatrixOperator(expression, i))) {
            if (splits(expression, i, i + 1))
                return translateTwoOperands(translator, expression, i, c, dest, out);
        } else if (c == '*' && splits(expression, i, i + 2)) {
            // The right side starts two characters on, after '*' and its digit. For "v*4world" the
            // left side is "v", the digit '4' and the matrix "world".
            return translateMatrixProduct(translator, expression.substr(0, i), expression.substr(i + 2),
                                          expression[i + 1], dest, out);
        }
    }
    return nullptr;
}

// ------------------------------------------------------------------------------------------------
// Constructors and `slt`

const char* vectorConstructor(ShaderTranslator& translator, const char* expression, char* dest, LineList& out,
                              int32_t count) {
    Text rest = argumentsOf(expression);
    Text arguments[4];
    // The first count - 1 arguments each end at a comma outside parentheses, and the last one
    // takes the remaining text. Too few commas fail before scalarDestination is touched, so that
    // path has nothing to restore.
    for (int32_t i = 0; i < count - 1; ++i) {
        const int32_t comma = txtIndexOfCharOutsideParens(rest.c_str(), ',');
        if (comma < 0)
            return failSyntax(translator);
        arguments[i] = rest.substr(0, size_t(comma));
        rest = rest.substr(size_t(comma) + 1);
    }
    arguments[count - 1] = rest;
    const uint8_t saved = translator.scalarDestination;
    // Each argument fills one component, so complex ones are computed in scalar mode, where the
    // entry adds ".x" to a bare temporary. The old value is put back because constructors can be
    // nested in other expressions.
    translator.scalarDestination = 1;
    Text texts[4];
    for (int32_t i = 0; i < count; ++i)
        texts[i] = operandOf(translator, arguments[i], "", out);
    translator.scalarDestination = saved;
    Text target = dest;
    // vec3 into r0 is written to "r0.xyz", and that is also the returned text. A dest that already
    // has a swizzle is kept as given.
    if (count < 4 && !hasSwizzle(dest))
        target += count == 2 ? ".xy" : ".xyz";
    Text line = target + " = float" + std::to_string(count) + "( " + texts[0];
    for (int32_t i = 1; i < count; ++i)
        line += ", " + texts[i];
    emit(translator, out, line + " )");
    return poolText(target);
}

const char* vector2(ShaderTranslator& t, const char* e, char* d, LineList& o) { return vectorConstructor(t, e, d, o, 2); }
const char* vector3(ShaderTranslator& t, const char* e, char* d, LineList& o) { return vectorConstructor(t, e, d, o, 3); }
const char* vector4(ShaderTranslator& t, const char* e, char* d, LineList& o) { return vectorConstructor(t, e, d, o, 4); }

const char* matrixConstructor(ShaderTranslator& translator, const char* expression, char* dest, LineList& out) {
    const Text inside = argumentsOf(expression);
    Text elements;
    int32_t count = 0;
    int32_t cursor = 0;
    while (const char* field = txtNextField(inside.c_str(), cursor, ',')) {
        const Text element = field;
        elements += (count++ == 0 ? " " : ", ") + operandOf(translator, element, "", out);
    }
    // Missing elements become 0.0f, so the constructor still lists 16 values; with no argument at
    // all the matrix is all zeros.
    for (; count < 16; ++count)
        elements += count == 0 ? " 0.0f" : ", 0.0f";
    // This line declares the matrix as well as setting it, so dest has to be a name that is not
    // yet declared in that scope.
    emit(translator, out, "float4x4 " + Text(dest) + " = float4x4(" + elements + " )");
    return dest;
}

// The flow-control translator has already declared a new scalar ("float s;"), so the constructor only
// assigns it.
const char* scalarConstructor(ShaderTranslator& translator, const char* expression, char* dest, LineList& out) {
    const Text value = operandOf(translator, argumentsOf(expression), "", out);
    emit(translator, out, Text(dest) + " = float( " + value + " )");
    return dest;
}

const char* lessThan(ShaderTranslator& translator, const char* expression, char* dest, LineList& out) {
    // In "slt(a*b,c)" with dest r0 not read elsewhere, the first line is "r0 = a * b" and the
    // second tests r0 against c and overwrites it with 1.0f or 0.0f.
    Text a, b;
    if (!comparisonOperands(translator, expression, dest, out, a, b))
        return failSyntax(translator);
    emit(translator, out, Text(dest) + " = ( " + a + " < " + b + " ) ? 1.0f : 0.0f");
    return dest;
}

// The statement keywords in test order. A row whose statements are not built yet has no handler: its
// expression reaches the default case.
struct StatementFrameKeyword {
    const char* name;
    bool prefix; // matches any expression beginning with the name; otherwise the name and '('
    // Receives the whole expression, name included, and returns the operand holding the value.
    // Null passes the expression on to the later rows and then to the default case.
    StatementHandler handler;
};
// The first matching row whose handler returns a result wins. Rows that need '(' cannot catch a
// longer name, so "dot" does not take "dot4(". Prefix rows match on the beginning alone, so a new
// row placed below one of them must not start with its text. Several names can share one handler,
// such as "mix" and "lerp".
constexpr StatementFrameKeyword KEYWORDS[] = {
    // constructors
    {"vec2", false, vector2}, {"vector2", false, vector2}, {"vec3", false, vector3}, {"vector3", false, vector3},
    {"vec4", false, vector4}, {"vector4", false, vector4}, {"mat4", false, matrixConstructor},
    {"matrix", false, matrixConstructor}, {"matrix4", false, matrixConstructor}, {"float", false, scalarConstructor},
    // sampling, bump, FSR and gathers
    {"sampleVShalf.", true, sampleHalfSwizzleVS}, {"samplesecondaryVShalf16", false, sampleSecondaryVSHalf16},
    {"sampleVShalf16", false, sampleVSHalf16}, {"samplehalf16", false, sampleHalf16},
    {"samplehalf.", true, sampleHalfSwizzle}, {"sample.", true, sampleSwizzle}, {"sampleLOD", false, sampleLod},
    {"samplebumpy", false, sampleBumpy}, {"samplebump", false, sampleBump}, {"samplehalf", false, sampleHalf},
    {"sampleVSOffsetClamp", false, sampleVSOffsetClamp}, {"sampleVSOffset", false, sampleVSOffset},
    {"sampleVShalf", false, sampleVSHalf}, {"samplesecondaryVShalf", false, sampleVSHalf},
    {"samplesecondaryVS", false, sampleVS}, {"sampleVS", false, sampleVS},
    {"samplesecondaryhalf16", false, sampleHalf16}, {"samplesecondaryhalf", false, sampleSecondaryHalf},
    {"samplesecondary", false, sampleSecondary}, {"sample", false, samplePlain}, {"fsrEASU", false, fsrEasu},
    {"fsrRCAS", false, fsrRcas}, {"gatherRed", false, gatherRed}, {"gatherGreen", false, gatherGreen},
    {"gatherBlue", false, gatherBlue},
    // arithmetic
    {"mul_x2", false, mulX2}, {"reciprocal", false, reciprocal}, {"rcp", false, reciprocal}, {"mul_x4", false, mulX4},
    {"mul_sat", false, mulSat}, {"mul", false, mulPlain}, {"dot_sat", false, dotSat}, {"dotofbx2", false, dotBx2},
    {"dotbx2", false, dotBx2}, {"dot4", false, dot4}, {"dot", false, dot3}, {"scale", false, scale},
    // light falloff
    {"HalfScale", false, halfScale}, {"HalfScaleNormalize", false, halfScaleNorm}, {"HalfScaleNorm", false, halfScaleNorm},
    {"FallOffRangeNorm", false, fallOffRangeNorm}, {"FallOffRangeValue", false, fallOffRangeValue}, {"FallOffRange", false, fallOffRangePlain},
    {"CompleteFallOffRangeValue", false, completeFallOffRangeValue}, {"CompleteFallOffRange", false, completeFallOffRange},
    // loads, fractions, blends
    {"load", false, load}, {"frc", false, frc}, {"fractionnal", false, frac}, {"frac", false, frac},
    {"fract", false, frac}, {"cmp", false, compare}, {"compare", false, compare}, {"refract", false, refract},
    {"mix_sat", false, mixSat}, {"lerp_sat", false, mixSat}, {"mix", false, mix}, {"lerp", false, mix},
    {"smoothstep", false, smoothstep}, {"coord", false, coord},
    // lengths
    {"normalise", false, normalise}, {"normalize", false, normalise}, {"norme", false, norm}, {"norm", false, norm},
    {"normecarree", false, normecarree}, {"inv", false, inv},
    {"lit", false, lit}, {"bx2", false, bx2},
    // elementwise functions
    {"log2", false, log2Of}, {"log", false, logOf}, {"exp2", false, exp2Of}, {"exp", false, expOf},
    {"abs", false, absOf}, {"tgt", false, tangent}, {"tangent", false, tangent}, {"reflect", false, reflect},
    {"mod", false, mod}, {"iter", false, iter}, {"floor", false, floorOf}, {"mirror", false, mirror},
    {"trunc", false, truncOf}, {"round", false, roundOf}, {"degrees", false, degreesOf}, {"radians", false, radiansOf},
    {"rsq", false, rsqOf}, {"rsqrt", false, rsqrtOf}, {"sqrt", false, sqrtOf},
    // trigonometry
    {"atan2", false, atan2Of}, {"atan", false, atanOf}, {"tan", false, tanOf}, {"asin", false, asinOf},
    {"sin", false, sinOf}, {"acos", false, acosOf}, {"cos", false, cosOf},
    // interpolation and impostors
    {"normal_interpolation", false, normalInterpolation}, {"interpolation", false, interpolation},
    {"normal_interpolate_base", false, normalInterpolateBase}, {"normal_interpolate", false, normalInterpolate},
    {"interpolate_base", false, interpolateBase}, {"interpolate", false, interpolate}, {"getImpostorPosition", false, impostorPosition},
    {"getImpostorRadius", false, impostorRadius},
    {"clamp", false, clampOf}, {"borderize", false, borderize}, {"sat", false, saturateOf}, {"saturate", false, saturateOf},
    // value packing
    {"RGBToIntensity", false, rgbToIntensity}, {"SignedValue16ToRGB", false, signedValue16ToRgb}, {"RGBToSignedValue16", false, rgbToSignedValue16},
    {"RGBToTwoValue16", false, rgbToTwoValue16}, {"TwoValue16ToRGB", false, twoValue16ToRgb}, {"halfValue16ToRGB", false, halfValue16ToRgb},
    {"Value16ToRGB.", true, value16ToRgbChannels}, {"Value16ToRGB", false, value16ToRgb}, {"RGBToValue16.", true, rgbToValue16Channels},
    {"RGBToValue16", false, rgbToValue16}, {"SignedValueToRGB", false, signedValueToRgb}, {"RGBToSignedValue", false, rgbToSignedValue},
    {"ValueToRGB", false, valueToRgb}, {"RGBToValue", false, rgbToValue}, {"ConvertClipZ", false, convertClipZ},
    // quarter interpolation
    {"QuarterInterpolateSin", false, quarterInterpolateSin}, {"QuarterInterpolate", false, quarterInterpolate}, {"Quarter", false, quarter},
    // local frames, shadows, view bounds
    {"RelativeToNormal", false, relativeToNormal}, {"NormalReflection", false, normalReflection}, {"ProcessShadowCoord", false, processShadowCoord},
    {"EyePositionRelative", false, eyePositionRelative}, {"DisplacementOffset", false, displacementOffset},
    {"AddDisplacementOffset", false, addDisplacementOffset}, {"CalculateShadowMappingIntegrate", false, shadowMappingIntegrate},
    {"CalculateShadowMapping", false, shadowMapping}, {"BoundsViewIntegrate", false, boundsViewIntegrate},
    {"BoundsViewAffect", false, boundsViewAffect}, {"BoundsView", false, boundsView}, {"ScaleToSecondary", false, scaleToSecondary},
    {"SecondarySign", true, secondarySign},
    // ranges and planes
    {"max", false, maxOf}, {"equation", false, equation}, {"plane", false, plane}, {"min", false, minOf},
    {"pow", false, powOf}, {"sge", false, greaterOrEqual},
    {"slt", false, lessThan},
};

// Where the swizzle after a call or a parenthesized group begins ("sqrt(a.xy).xyxy": at the last '.'):
// its first '(' is closed right before a dot and one to four swizzle letters that end the expression.
// npos when the expression has no such swizzle.
size_t swizzleAfterCall(const Text& expression) {
    const size_t open = expression.find('(');
    if (open == Text::npos)
        return Text::npos;
    int32_t depth = 0;
    for (size_t i = open; i < expression.size(); ++i) {
        if (expression[i] == '(') {
            ++depth;
        } else if (expression[i] == ')' && --depth == 0) {
            // For "sqrt(a.xy).xyxy" the parenthesis closes at 9 and the size is 15, which leaves 4
            // letters, and the dot is at 10. If ')' is the last character this unsigned
            // subtraction wraps round, but the test of i + 1 below comes first and returns npos.
            const size_t letters = expression.size() - i - 2;
            if (i + 1 >= expression.size() || expression[i + 1] != '.' || letters < 1 || letters > 4 ||
                expression.find_first_not_of("xyzwrgba", i + 2) != Text::npos)
                return Text::npos;
            return i + 1;
        }
    }
    return Text::npos;
}

// The value of the call in a temporary of its own, read through the swizzle: each letter picks one of the
// components the value holds ("r5.xy" read as ".yx" is "r5.yx"); a letter past them sets the modifiers
// flag.
const char* translateSwizzledCall(ShaderTranslator& translator, const Text& expression, size_t dot, LineList& out) {
    const uint8_t scalar = translator.scalarDestination;
    // The inner call has to deliver all its components for the swizzle to pick from. In scalar
    // mode the entry would cut the bare temporary down to ".x".
    translator.scalarDestination = 0;
    const Text value = translateInto(translator, expression.substr(0, dot), newTemp(translator, ""), out);
    translator.scalarDestination = scalar;
    if (value.empty())
        return poolText("");
    const Text outer = expression.substr(dot + 1);
    const int32_t at = shtOperandIndexOf(value.c_str(), '.');
    if (at < 0)
        return poolText(value + "." + outer);
    const Text held = value.substr(size_t(at) + 1);
    // What follows the dot may be something other than swizzle letters, and then there are no
    // components to pick. The flag is set and the value returned as it is.
    if (held.find_first_not_of("xyzwrgba") != Text::npos) {
        translator.errorFlags[errorModifiers] = 1;
        return poolText(value);
    }
    Text picked;
    for (const char letter : outer) {
        // xyzw and rgba share the slots 0 to 3 through the remainder by 4. strchr finds every
        // letter, because swizzleAfterCall has accepted only these eight. For "r5.xy" read as
        // ".yx", 'y' is slot 1 and 'x' is slot 0; 'z' would be slot 2, past the two held.
        const size_t slot = size_t(std::strchr("xyzwrgba", letter) - "xyzwrgba") % 4;
        if (slot >= held.size()) {
            translator.errorFlags[errorModifiers] = 1;
            return poolText(value);
        }
        picked += held[slot];
    }
    return poolText(value.substr(0, size_t(at) + 1) + picked);
}

const MacroRecord* findMacro(ShaderTranslator& translator, const Text& expression) {
    const size_t paren = expression.find('(');
    if (paren == Text::npos)
        return nullptr;
    const Text name = expression.substr(0, paren);
    // The whole name before the first '(' must be equal, and the first record in the list wins. An
    // expression without parentheses is never taken for a macro call.
    for (ListNode<MacroRecord>* node = translator.macros.first; node != nullptr; node = node->next)
        if (name == node->value.name)
            return &node->value;
    return nullptr;
}

const char* callUserFunction(ShaderTranslator& translator, const UserFunction& record, const Text& expression,
                             char* dest, LineList& out) {
    Text arguments = argumentsOf(expression.c_str());
    shtTranslateCallArguments(translator, record, arguments, out);
    // With bad parameters no call line is emitted, and parameterErrorText keeps the first
    // statement that failed. dest is still returned so that the caller can carry on.
    if (translator.errorFlags[errorParameters]) {
        if (translator.parameterErrorText[0] == '\0')
            shtCopyText(translator.parameterErrorText, translator.statementText);
        return dest;
    }
    Text target = dest;
    // resultType serves as a letter count here: 1 to 3 add the matching mask to a bare dest, and
    // other values add nothing.
    if (!hasSwizzle(dest))
        target += swizzleForm(record.resultType);
    emit(translator, out, target + " = " + record.head + "(" + arguments + ")");
    return dest;
}

} // namespace

// Lines go to out and the return value names the operand to read. dest must be a writable buffer
// of a full pool slot, because ".x" may be appended to it in place; callers that need their own
// text unchanged pass a pool copy.
const char* shtTranslateStatement(ShaderTranslator& translator, const char* statement, char* dest, LineList& out) {
    if (statement == nullptr)
        statement = "";
    if (translator.scalarDestination && !shtIsScalarVariable(translator, dest) && !hasSwizzle(dest)) {
        // The two extra characters and the terminator must still fit into the slot. If they do
        // not, dest stays as it is and the syntax flag is set.
        if (std::strlen(dest) + 2 < size_t(SHT_POOL_SLOT_SIZE))
            std::strcat(dest, ".x");
        else
            failSyntax(translator);
    }
    if (swizzleLetters(dest) > 4)
        translator.errorFlags[errorModifiers] = 1;
    // An empty statement yields the word "null" as text, not a null pointer, and emits nothing.
    if (statement[0] == '\0')
        return "null";
    // The text should be only the right-hand side of an assignment, so a remaining '=' is a syntax
    // error. Translation still goes on after the flag is set.
    if (std::strchr(statement, '=') != nullptr)
        translator.errorFlags[errorSyntax] = 1;

    Text expression = statement;
    // Removes enclosing pairs one at a time, so "((a+b))" becomes "a+b". The test of the last
    // character keeps "(a+b).x" whole, since its swizzle is handled further down.
    while (expression.size() >= 2 && txtIsParenthesized(expression.c_str()) && expression.back() == ')')
        expression = expression.substr(1, expression.size() - 2);

    // Finding an operator character does not yet mean that the expression splits there.
    // "sqrt(a*b)" has its '*' inside parentheses and "-a" has only a sign; both give null here and
    // go on to the steps below.
    if (expression.find_first_of("+^-*/|") != Text::npos)
        if (const char* result = translateExpression(translator, expression, dest, out))
            return result;

    // Must follow the operator step: "f(a).x*b" is a product first, and only its left operand then
    // arrives here as a call with a swizzle.
    const size_t swizzleDot = swizzleAfterCall(expression);
    if (swizzleDot != Text::npos)
        return translateSwizzledCall(translator, expression, swizzleDot, out);

    // Macros are tried before user functions and both before the keywords, so a macro or function
    // that carries a keyword's name takes its place.
    if (const MacroRecord* macro = findMacro(translator, expression))
        return poolText(shtExpandMacroCall(translator, *macro, argumentsOf(expression.c_str()).c_str(), out));

    // The pixel functions are searched first, so a name found there hides the same name among the
    // vertex functions.
    int32_t index = shtFindPixelUserFunction(translator, expression.c_str());
    if (index >= 0)
        return callUserFunction(translator, translator.pixelFunctions[index], expression, dest, out);
    index = shtFindUserFunction(translator, expression.c_str());
    if (index >= 0)
        return callUserFunction(translator, translator.vertexFunctions[index], expression, dest, out);

    for (const StatementFrameKeyword& keyword : KEYWORDS) {
        if (keyword.handler == nullptr)
            continue;
        const bool matches = keyword.prefix ? txtHasPrefix(expression.c_str(), keyword.name)
                                            : shtIsCallOf(expression.c_str(), keyword.name);
        if (!matches)
            continue;
        if (const char* result = keyword.handler(translator, expression.c_str(), dest, out))
            return result;
    }

    // What remains is read as a plain operand. One with more components than dest sets the
    // modifiers flag, unless the statement writes an output. No assignment is emitted here, so the
    // caller has to copy the returned operand if it needs the value in dest.
    if (!translator.writesOutput &&
        shtOperandComponentCount(translator, expression.c_str()) > shtOperandComponentCount(translator, dest))
        translator.errorFlags[errorModifiers] = 1;
    return poolText(shtOperandText(translator, expression.c_str()));
}
