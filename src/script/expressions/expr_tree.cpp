/*
 * Turns coded expression and condition text into trees of ExprNode, then readies those trees for
 * evaluation. Building comes first: spans of the text are split at their top-level operators,
 * recursively, until a span is a single operand, which becomes a leaf. prepareExprTree must
 * follow, because it fills in what building leaves open: pointers from leaves to live values,
 * folded constants, the int or float mark, and flags on the CompiledFunction such as fastMode and
 * shallowTree. Those flags are shared by the whole function, so each tree prepared adds its effect
 * to them. The argument-list helpers work straight from text and go through replaceable evaluator
 * hooks.
 */
#include "script/expressions/expr_tree.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "script/compile/compile_errors.h"
#include "script/compile/const_expr.h"
#include "script/compile/name_lookups.h"
#include "script/compile/struct_type.h"
#include "script/compile/text_scanners.h"
#include "script/expressions/call_translate.h"
#include "script/expressions/coded_walk.h"
#include "script/expressions/expr_operands.h"
#include "script/expressions/expr_translate.h"
#include "script/script_records.h"

namespace {

// A null function passes on a null scratch pointer, so constants can be worked out with no
// function at hand.
float constFloatSpan(CompiledFunction* function, const char* text, int32_t start, int32_t length)
{
    return evalConstFloatExpr(function != nullptr ? &function->scratch : nullptr, text, start, length);
}

// Builders recurse once per nesting level of the text; deeper texts are refused.
constexpr int32_t MAX_BUILD_NESTING = 600;
// One counter per thread serves both build and buildConditionNode, so the nesting of a condition
// and of the expressions inside it add up towards the same limit.
thread_local int32_t buildNesting = 0;

// Counts one level for as long as it lives. The count goes up even when the limit is passed, and
// the destructor takes it down in either case, so the early return of a refused level leaves the
// counter balanced. Copying is barred because a copy would count down twice for one step up.
struct BuildGuard {
    bool ok;
    BuildGuard() : ok(++buildNesting <= MAX_BUILD_NESTING) {}
    ~BuildGuard() { --buildNesting; }
    BuildGuard(const BuildGuard&) = delete;
    BuildGuard& operator=(const BuildGuard&) = delete;
};

// The `)` that closes the `(` at `open`, within the span end; -1 when none.
int32_t closingOf(const char* text, int32_t open, int32_t end)
{
    // Relies on the walk reporting a ")" with the depth that holds after it closes: the partner of
    // the "(" at `open` is then the first ")" seen at depth 0.
    int32_t found = -1;
    walkCoded(text, open, end - open, [&](int32_t i, int32_t depth) {
        if (text[i] == ')' && depth == 0) {
            found = i;
            return true;
        }
        return false;
    });
    return found;
}

// Narrows the span past every pair of parentheses that encloses all of it; the text itself is
// untouched. "((5))" goes from start 0, length 5 to start 2, length 1, and "()" ends with length
// 0, so callers must check for an empty span afterwards.
void stripAllParens(const char* text, int32_t& start, int32_t& length)
{
    // Comparing with the last position keeps "(1)+(2)" whole: its first "(" closes at position 2,
    // not at 6, and dropping the outer characters would leave "1)+(2".
    while (length >= 2 && text[start] == '(' && closingOf(text, start, start + length) == start + length - 1) {
        ++start;
        length -= 2;
    }
}

struct TreeTopLevel {
    bool any = false;         // an operator at depth 0
    // Stays true when there is no operator at all, so it says something only together with `any`.
    bool onlyStructOps = true;
};

// Walks the whole span without stopping early. "^" and "|" set `any` but leave onlyStructOps true;
// build uses that to tell such spans from those holding arithmetic operators.
TreeTopLevel topLevelOperators(const char* text, int32_t start, int32_t length)
{
    TreeTopLevel result;
    walkCoded(text, start, length, [&](int32_t i, int32_t depth) {
        const char c = text[i];
        if (depth == 0 && !srcIsTokenMarker(c) && isOperatorChar(c)) {
            result.any = true;
            if (c != '^' && c != '|') {
                result.onlyStructOps = false;
            }
        }
        return false;
    });
    return result;
}

// Position of the first "+" or "-" at depth 0 that is an operator, not a sign: at the start of the
// span, or after an operand. -1 when none.
int32_t firstAdditive(const char* text, int32_t start, int32_t length, char wanted)
{
    int32_t found = -1;
    // Tells a sign from an operator. In "3*-2-1" the "-" at 2 follows "*" and is passed over, so
    // the search for "-" gives 4. Anything inside parentheses clears the flag, so a "-" after a
    // group counts as an operator.
    bool afterOperator = false;
    walkCoded(text, start, length, [&](int32_t i, int32_t depth) {
        const char c = text[i];
        if (depth != 0) {
            afterOperator = false;
            return false;
        }
        // At the start of the span there is no operand to the left, yet the position is accepted:
        // build then gets an empty left side, which becomes 0, and a negated variable is computed
        // as 0 minus it.
        if (c == wanted && (i == start || !afterOperator)) {
            found = i;
            return true;
        }
        afterOperator = !srcIsTokenMarker(c) && isOperatorChar(c);
        return false;
    });
    return found;
}

// Position of the last "*", "/" or "#" at depth 0, or -1.
int32_t lastProduct(const char* text, int32_t start, int32_t length)
{
    int32_t found = -1;
    walkCoded(text, start, length, [&](int32_t i, int32_t depth) {
        const char c = text[i];
        if (depth == 0 && (c == '*' || c == '/' || c == '#')) {
            found = i;
        }
        return false;
    });
    return found;
}

// Returns a terminated heap copy of the span, owned by the caller; the leaves here store it in
// node->text. A negative length yields the empty text.
char* copySpan(const char* text, int32_t start, int32_t length)
{
    if (length < 0) {
        length = 0;
    }
    char* copy = static_cast<char*>(std::malloc(static_cast<size_t>(length) + 1));
    std::memcpy(copy, text + start, static_cast<size_t>(length));
    copy[length] = '\0';
    return copy;
}

// The value is held in `index`. The leaf pointer is not set here but by prepareNode, so a constant
// can't take part in folding until it has been prepared.
ExprNode* intConstant(int32_t value)
{
    ExprNode* node = createExprNode();
    node->kind = EXPR_INT_CONST;
    node->index = value;
    return node;
}

// Declared ahead because groups, maths arguments and element indexes recurse into it. The result
// is null after a refused operand or too deep a nesting, so any child pointer in a tree can be
// null.
ExprNode* build(CompiledFunction* function, const char* text, int32_t start, int32_t length);

// The tree of the parenthesised group whose "(" is at `open`; the position after its ")" (or the
// span end) goes to `after`.
ExprNode* buildGroup(CompiledFunction* function, const char* text, int32_t open, int32_t end, int32_t* after)
{
    // With no "(" at `open` nothing is consumed: the group counts as 0 and `after` stays at
    // `open`.
    if (open >= end || text[open] != '(') {
        *after = open;
        return intConstant(0);
    }
    int32_t close = closingOf(text, open, end);
    // An unclosed group runs to the end of the span, and `after` then equals `end`, so callers
    // that test it against `end` read no further.
    if (close < 0) {
        close = end;
    }
    *after = close < end ? close + 1 : end;
    return build(function, text, open + 1, close - open - 1);
}

// Picks the node kind from where the variable lives, its type and how it is used. EXPR_KIND_UNSET
// marks a use that has no single numeric value, such as an array without an index.
uint8_t kindOfVariable(char letter, const ScriptVariable* v, const StructType* type, bool hasIndex, int32_t member)
{
    const int32_t which = letter == 'V' ? 0 : letter == 'G' ? 1 : 2;
    auto pick = [which](uint8_t local, uint8_t global, uint8_t param) {
        return which == 0 ? local : which == 1 ? global : param;
    };
    switch (v->kind) {
    case VAR_INT:
        return pick(EXPR_INT_LOCAL, EXPR_INT_GLOBAL, EXPR_INT_PARAM);
    case VAR_FLOAT:
        return pick(EXPR_FLOAT_LOCAL, EXPR_FLOAT_GLOBAL, EXPR_FLOAT_PARAM);
    case VAR_TEXT:
        // A text has a character value only when indexed, except for a parameter, which gets the
        // character kind even without an index.
        return hasIndex || which == 2 ? pick(EXPR_CHAR_LOCAL, EXPR_CHAR_GLOBAL, EXPR_CHAR_PARAM) : EXPR_KIND_UNSET;
    case VAR_INT_ARRAY:
        return hasIndex ? pick(EXPR_INT_ELEMENT_LOCAL, EXPR_INT_ELEMENT_GLOBAL, EXPR_INT_ELEMENT_PARAM)
                        : EXPR_KIND_UNSET;
    case VAR_FLOAT_ARRAY:
        return hasIndex ? pick(EXPR_FLOAT_ELEMENT_LOCAL, EXPR_FLOAT_ELEMENT_GLOBAL, EXPR_FLOAT_ELEMENT_PARAM)
                        : EXPR_KIND_UNSET;
    case VAR_STRUCT:
        // The member number comes from the text, so it is checked against the type's field count
        // before it indexes fieldKind. Whether the variable itself was indexed makes no difference
        // to the kind; that index stays in node->next.
        if (type == nullptr || member < 0 || member >= type->count) {
            return EXPR_KIND_UNSET;
        }
        switch (type->fieldKind[member]) {
        case FIELD_INT:
            return pick(EXPR_INT_FIELD_LOCAL, EXPR_INT_FIELD_GLOBAL, EXPR_INT_FIELD_PARAM);
        case FIELD_FLOAT:
            return pick(EXPR_FLOAT_FIELD_LOCAL, EXPR_FLOAT_FIELD_GLOBAL, EXPR_FLOAT_FIELD_PARAM);
        case FIELD_CHARS:
            return pick(EXPR_CHARS_FIELD_LOCAL, EXPR_CHARS_FIELD_GLOBAL, EXPR_CHARS_FIELD_PARAM);
        case FIELD_INT_ARRAY:
            return pick(EXPR_INT_ARRAY_FIELD_LOCAL, EXPR_INT_ARRAY_FIELD_GLOBAL, EXPR_INT_ARRAY_FIELD_PARAM);
        case FIELD_FLOAT_ARRAY:
            return pick(EXPR_FLOAT_ARRAY_FIELD_LOCAL, EXPR_FLOAT_ARRAY_FIELD_GLOBAL, EXPR_FLOAT_ARRAY_FIELD_PARAM);
        default:
            return EXPR_KIND_UNSET;
        }
    default:
        return EXPR_KIND_UNSET;
    }
}

// A variable or constant-row code with its element index and member.
ExprNode* variableLeaf(CompiledFunction* function, const char* text, int32_t start, int32_t length)
{
    const int32_t end = start + length;
    const char letter = text[start];
    ExprNode* node = createExprNode();
    // A letter without its code byte can't name a variable: index becomes -1 and the kind stays as
    // createExprNode left it.
    if (length < 2) {
        node->index = -1;
        return node;
    }
    const auto byte = static_cast<uint8_t>(text[start + 1]);
    // A built-in row is a raw byte, the other codes are offset by 128: byte 131 after "V" is local
    // 3, while after "T" it is row 131.
    node->index = letter == 'T' ? byte : byte - 128;
    int32_t after = start + 2;
    const bool hasIndex = after < end && text[after] == ':';
    if (hasIndex) {
        // `after` is at the ":", so the group opens one further on. buildGroup then moves `after`
        // past the closing ")", which is where a member code may follow.
        node->next = buildGroup(function, text, after + 1, end, &after);
    }
    if (letter == 'T') {
        const BuiltinRow* row = builtinConstantRow(function, node->index);
        if (row == nullptr) {
            node->kind = EXPR_KIND_UNSET;
        } else if (hasIndex) {
            // Only BUILTIN_INT_ARRAY and, without an index, BUILTIN_INT lead to int kinds; every
            // other row kind is treated as float.
            node->kind = row->kind == BUILTIN_INT_ARRAY ? EXPR_INT_ELEMENT_ROW : EXPR_FLOAT_ELEMENT_ROW;
        } else {
            node->kind = row->kind == BUILTIN_INT ? EXPR_INT_CONST_ROW : EXPR_FLOAT_CONST_ROW;
        }
        return node;
    }
    // The search begins behind the element index, so a member code used inside that index is not
    // mistaken for the member of this variable.
    int32_t marker = -1;
    for (char wanted : {'~', '@'}) {
        walkCoded(text, after, end - after, [&](int32_t i, int32_t) {
            if (text[i] == wanted && i + 1 < end) {
                marker = i;
                return true;
            }
            return false;
        });
        if (marker >= 0) {
            break;
        }
    }
    // Without a member code the member is 0, so a bare struct variable takes the kind of its first
    // field.
    node->member = 0;
    if (marker >= 0) {
        const auto m = static_cast<uint8_t>(text[marker + 1]);
        // The two member forms differ in their byte: after "~" it is offset by 128, after "@" it
        // is the field number itself.
        node->member = text[marker] == '~' ? m - 128 : m;
        int32_t subAfter = marker + 2;
        if (subAfter < end && text[subAfter] == ':') {
            // This index selects inside an array member. In name:(i)~f:(j), i is kept in
            // node->next and j in node->secondIndex.
            node->secondIndex = buildGroup(function, text, subAfter + 1, end, &subAfter);
        }
    }
    // The kind is set only when the variable is found; otherwise the leaf keeps the kind it was
    // created with.
    const ScriptVariable* v = operandVariable(function, letter, node->index);
    if (v != nullptr) {
        node->kind = kindOfVariable(letter, v, operandStructType(function, v), hasIndex, node->member);
    }
    return node;
}

// Accepts digits, "-" and "." only, so a form such as 1e5 is reported as an unknown operand and
// gives null. A point makes the literal float, so "2." and "2" lead to different kinds of
// constant.
ExprNode* numberLeaf(CompiledFunction* function, const char* text, int32_t start, int32_t length)
{
    bool point = false;
    for (int32_t i = start; i < start + length; ++i) {
        const char c = text[i];
        if (c == '.') {
            point = true;
        } else if (c != '-' && (c < '0' || c > '9')) {
            const std::string operand(text + start, static_cast<size_t>(length));
            reportCompileError(suggestVariableName(function, UNKNOWN_OPERAND_MESSAGE, operand.c_str()),
                               operand.c_str());
            return nullptr;
        }
    }
    if (point) {
        ExprNode* node = createExprNode();
        node->kind = EXPR_FLOAT_CONST;
        node->floatConst = parseFloatRange(text, start, length);
        return node;
    }
    // 2147483648 is taken only right after a minus sign, where it stands for INT_MIN.
    if (!numberLiteralFitsInt(text, start, length, start > 0 && text[start - 1] == '-')) {
        const std::string operand(text + start, static_cast<size_t>(length));
        reportCompileError(INT_LITERAL_RANGE_MESSAGE, operand.c_str());
        return intConstant(0);  // the tree stays whole: every tier then reports this error alone
    }
    return intConstant(parseIntRange(text, start, length));
}

// Chooses the leaf by the first character of the span, which must not be empty. Whatever is
// neither a code letter nor a maths letter has to be a number.
ExprNode* leaf(CompiledFunction* function, const char* text, int32_t start, int32_t length)
{
    const int32_t end = start + length;
    const char c = text[start];
    switch (c) {
    case 'V':
    case 'G':
    case 'P':
    case 'T':
        return variableLeaf(function, text, start, length);
    case 'C': {
        ExprNode* node = createExprNode();
        node->index = length >= 2 ? static_cast<uint8_t>(text[start + 1]) - 128 : -1;
        // The host index is checked against the table before its entry is read; a value outside it
        // gets EXPR_KIND_UNSET. Kind 1 is int and any other kind counts as float.
        const bool known = function != nullptr && function->hostTable != nullptr && node->index >= 0 &&
                           node->index < function->hostValueCount;
        node->kind = EXPR_KIND_UNSET;
        if (known) {
            node->kind = function->hostTable[node->index].kind == 1 ? EXPR_HOST_INT : EXPR_HOST_FLOAT;
        }
        return node;
    }
    case 'F': {
        ExprNode* node = createExprNode();
        if (length < 3) {
            return node;
        }
        // Undoes the two-byte function number in base 127: bytes 130 and 133 give 2 * 127 + 5 =
        // 259.
        node->index = (static_cast<uint8_t>(text[start + 1]) - 128) * 127 + (static_cast<uint8_t>(text[start + 2]) - 128);
        CompiledFunction* callee = functionAt(function, node->index);
        // A call counts as a self call only when the callee is this very function and it is marked
        // recursive; otherwise it is an ordinary call.
        node->kind = callee != nullptr && callee == function && function->recursive != 0 ? EXPR_SELF_CALL : EXPR_CALL;
        const int32_t open = start + 3;
        int32_t close = open < end && text[open] == '(' ? closingOf(text, open, end) : -1;
        if (close < 0) {
            close = end;
        }
        // Keeps the argument list without its parentheses, or the empty text when none follows.
        // The string-function case below keeps its opening "(" and everything after it, so the two
        // texts can't be read the same way.
        node->text = open < end ? copySpan(text, open + 1, close - open - 1) : copySpan(text, start, 0);
        // Only a callee that was found and takes a fixed number of arguments gets an argument tree
        // in node->next; for the others just the text is kept.
        if (callee != nullptr && callee->variadic == 0) {
            node->next = checkBuiltinArguments(function, function, callee, node->text);
        }
        return node;
    }
    case 'X': {
        ExprNode* node = createExprNode();
        node->kind = EXPR_STRING_FUNCTION;
        node->index = length >= 2 ? static_cast<uint8_t>(text[start + 1]) - 128 : -1;
        int32_t open = -1;
        walkCoded(text, start, length, [&](int32_t i, int32_t) {
            if (text[i] == '(') {
                open = i;
                return true;
            }
            return false;
        });
        node->text = open >= 0 ? copySpan(text, open, end - open) : copySpan(text, start, 0);
        return node;
    }
    case 'H': {
        ExprNode* node = createExprNode();
        node->kind = EXPR_MATHS;
        // The whole pixel read is stored, beginning with its "H". That first character is what
        // prepareNode and floatPartsOf use to tell it from the maths letters, which share the
        // EXPR_MATHS kind.
        node->text = copySpan(text, start, length);
        return node;
    }
    default:
        break;
    }
    if (isMathsLetter(c)) {
        ExprNode* node = createExprNode();
        node->kind = EXPR_MATHS;
        // Here the text is the letter alone and the argument becomes a tree. The argument span
        // still has its parentheses, which build strips.
        node->text = copySpan(text, start, 1);
        node->next = build(function, text, start + 1, length - 1);
        return node;
    }
    return numberLeaf(function, text, start, length);
}

// Splits the span at its loosest operator and recurses into both sides: "-" first, then "+", then
// the products. An empty span counts as 0, which is what gives a leading sign its left operand.
ExprNode* build(CompiledFunction* function, const char* text, int32_t start, int32_t length)
{
    const BuildGuard guard;
    if (!guard.ok) {
        reportCompileError(TEXT_TOO_LONG_MESSAGE, "");
        return nullptr;
    }
    if (length <= 0) {
        return intConstant(0);
    }
    stripAllParens(text, start, length);
    // Checked a second time because stripping "()" leaves nothing, and the steps below read
    // text[start].
    if (length <= 0) {
        return intConstant(0);
    }
    const TreeTopLevel ops = topLevelOperators(text, start, length);
    // A signed literal such as "-5" goes to the leaf whole and becomes the constant -5 instead of
    // a subtraction from 0.
    if (!ops.any || isSignedNumberText(text, start, length)) {
        return leaf(function, text, start, length);
    }
    const int32_t end = start + length;
    const int32_t minus = firstAdditive(text, start, length, '-');
    if (minus >= 0) {
        // Subtractions form a chain through `next`, since nesting to the right would turn 9-4-2
        // into 9-(4-2). Each link holds the operand before its operator in `left`, its `kind`
        // names that operator, and only the last link has a `right`. "9-4-2" gives a first link
        // with left 9 and a second with left 4 and right 2.
        ExprNode* head = createExprNode();
        head->kind = EXPR_SUB;
        head->left = build(function, text, start, minus - start);
        ExprNode* chain = head;
        int32_t segment = minus + 1;
        bool done = false;
        // Starts true because the segment begins right after a "-": in "5--3" the second "-" is a
        // sign, so the right side is -3 and the result 8.
        bool afterOperator = true;
        walkCoded(text, segment, end - segment, [&](int32_t i, int32_t depth) {
            const char c = text[i];
            if (depth != 0) {
                afterOperator = false;
                return false;
            }
            if ((c == '-' || c == '+') && !afterOperator) {
                ExprNode* link = createExprNode();
                link->kind = c == '-' ? EXPR_SUB : EXPR_ADD;
                link->left = build(function, text, segment, i - segment);
                chain->next = link;
                chain = link;
                // A "+" ends the chain, and all that follows becomes its right operand. That keeps
                // the value: "9-4+2-1" is 9 - 4 + (2-1) = 6.
                if (c == '+') {
                    link->right = build(function, text, i + 1, end - i - 1);
                    done = true;
                    return true;
                }
                segment = i + 1;
                afterOperator = true;
                return false;
            }
            afterOperator = !srcIsTokenMarker(c) && isOperatorChar(c);
            return false;
        });
        // After a "+" the last link already has its right side; otherwise the remaining segment is
        // still to be attached.
        if (!done) {
            chain->right = build(function, text, segment, end - segment);
        }
        return head;
    }
    // Reached only when no operator "-" is left at the top level, so the remaining "+" signs can
    // group to the right without mixing with subtractions.
    const int32_t plus = firstAdditive(text, start, length, '+');
    if (plus >= 0) {
        ExprNode* node = createExprNode();
        node->kind = EXPR_ADD;
        node->left = build(function, text, start, plus - start);
        node->right = build(function, text, plus + 1, end - plus - 1);
        return node;
    }
    const int32_t product = lastProduct(text, start, length);
    if (product >= 0) {
        ExprNode* node = createExprNode();
        node->kind = text[product] == '*' ? EXPR_MUL : text[product] == '/' ? EXPR_DIV : EXPR_REM;
        node->right = build(function, text, product + 1, end - product - 1);
        node->left = build(function, text, start, product - start);
        return node;
    }
    // Only signs or struct operators remain at the top level.
    const char c = text[start];
    if (ops.onlyStructOps) {
        // With only "^" or "|" at the top level, a span that starts with a call, a maths letter or
        // an indexed variable is still read as that operand; anything else becomes an EXPR_NONE
        // node.
        if (c == 'H' || c == 'F' || c == 'X' || isMathsLetter(c) ||
            ((c == 'V' || c == 'G' || c == 'P' || c == 'T') && length > 2 && text[start + 2] == ':')) {
            return leaf(function, text, start, length);
        }
        ExprNode* node = createExprNode();
        node->kind = EXPR_NONE;
        return node;
    }
    return leaf(function, text, start, length);
}

// Clamps a span to the text's terminator.
bool clampSpan(const char* text, int32_t& start, int32_t& length)
{
    // A start equal to the text's length is allowed and leaves an empty span. A start beyond it is
    // refused, as is a null text or a negative start.
    if (text == nullptr || start < 0) {
        return false;
    }
    const auto size = static_cast<int32_t>(std::strlen(text));
    if (start > size) {
        return false;
    }
    // Only a length that is too long is changed. A negative one passes through, and the builders
    // treat it as empty.
    if (length > size - start) {
        length = size - start;
    }
    return true;
}

// Builds the tree of a coded condition. The first "|" splits and the right side takes the rest, so
// x|y&z becomes OR(x, AND(y, z)). Operands of a comparison are handed to build, under the same
// nesting count.
ExprNode* buildConditionNode(CompiledFunction* function, const char* text, int32_t start, int32_t length)
{
    const BuildGuard guard;
    if (!guard.ok) {
        reportCompileError(TEXT_TOO_LONG_MESSAGE, "");
        return nullptr;
    }
    stripAllParens(text, start, length);
    // "&" binds tighter than "|": an "|" at depth 0 splits first.
    for (char join : {'|', '&'}) {
        int32_t at = -1;
        walkCoded(text, start, length, [&](int32_t i, int32_t depth) {
            if (depth == 0 && text[i] == join) {
                at = i;
                return true;
            }
            return false;
        });
        if (at >= 0) {
            ExprNode* node = createExprNode();
            node->kind = join == '|' ? EXPR_OR : EXPR_AND;
            node->left = buildConditionNode(function, text, start, at - start);
            node->right = buildConditionNode(function, text, at + 1, start + length - at - 1);
            return node;
        }
    }
    ExprNode* node = createExprNode();
    const int32_t letter = findComparisonLetter(text, start, length);
    // Without a comparison letter the node is returned with no operands and the kind it was
    // created with, not null.
    if (letter < 0) {
        return node;
    }
    // Indexed by letter minus "a", so the order must match the codes: "c" is entry 2,
    // EXPR_LESS_EQUAL. findComparisonLetter returns only positions holding "a" to "f", which keeps
    // the index within 0 to 5.
    static constexpr uint8_t KINDS[] = {EXPR_NOT_EQUAL, EXPR_EQUAL, EXPR_LESS_EQUAL,
                                        EXPR_GREATER_EQUAL, EXPR_LESS, EXPR_GREATER};
    node->kind = KINDS[text[letter] - 'a'];
    node->left = build(function, text, start, letter - start);
    node->right = build(function, text, letter + 1, start + length - letter - 1);
    return node;
}

// True only for a constant whose leaf pointer refers to its own storage, which is the state
// prepareNode or an earlier fold leaves it in. The cast serves just to compare addresses; nothing
// is written.
bool isOwnConstant(const ExprNode* n)
{
    return n != nullptr && ((n->kind == EXPR_INT_CONST && n->intLeaf == &const_cast<ExprNode*>(n)->index) ||
                            (n->kind == EXPR_FLOAT_CONST && n->floatLeaf == &const_cast<ExprNode*>(n)->floatConst));
}

// For nodes that passed isOwnConstant: any kind other than EXPR_INT_CONST is read as float.
float constantValue(const ExprNode* n)
{
    return n->kind == EXPR_INT_CONST ? static_cast<float>(n->index) : n->floatConst;
}

// Turns an operator node into a constant in place, so the parent's pointer to it stays valid. The
// operands are freed here, which means `value` must be worked out before the call. The leaf
// pointer is set at once so that the parent can fold this node in turn.
void becomeFloatConstant(ExprNode* node, float value)
{
    freeExprTree(node->left);
    freeExprTree(node->right);
    node->left = nullptr;
    node->right = nullptr;
    node->kind = EXPR_FLOAT_CONST;
    node->floatConst = value;
    node->intLeaf = nullptr;
    node->floatLeaf = &node->floatConst;
}

// The int form of the same change; intLeaf must point at this node's own index for isOwnConstant
// to accept it.
void becomeIntConstant(ExprNode* node, int32_t value)
{
    freeExprTree(node->left);
    freeExprTree(node->right);
    node->left = nullptr;
    node->right = nullptr;
    node->kind = EXPR_INT_CONST;
    node->index = value;
    node->intLeaf = &node->index;
}

// Folds + * / of two constants into one constant. Two ints add and multiply in wrapping int
// arithmetic into an int constant (a float one would lose digits past 2^24 for an int target); an
// int quotient folds only when it is exact, so the folded value means the same in int and in float
// evaluation (an inexact or zero-divisor quotient stays for the evaluators). Any float side gives a
// float constant.
void foldArithmetic(ExprNode* node)
{
    const ExprNode* l = node->left;
    const ExprNode* r = node->right;
    if (!isOwnConstant(l) || !isOwnConstant(r)) {
        return;
    }
    if (l->kind == EXPR_INT_CONST && r->kind == EXPR_INT_CONST) {
        // Unsigned arithmetic wraps, while signed overflow is undefined in C++: 2147483647 + 1
        // becomes -2147483648.
        const auto a = static_cast<uint32_t>(l->index);
        const auto b = static_cast<uint32_t>(r->index);
        if (node->kind == EXPR_ADD) {
            becomeIntConstant(node, static_cast<int32_t>(a + b));
        } else if (node->kind == EXPR_MUL) {
            becomeIntConstant(node, static_cast<int32_t>(a * b));
        } else if (r->index != 0 && !(l->index == INT32_MIN && r->index == -1) && l->index % r->index == 0) {
            becomeIntConstant(node, l->index / r->index);
        }
        return;
    }
    const float a = constantValue(l);
    const float b = constantValue(r);
    if (node->kind == EXPR_DIV && b == 0.0f) {
        return;  // int evaluation of a zero divisor gives 999999, which a folded infinity would lose
    }
    // Neither add nor multiply means divide here, because prepareNode calls this for those three
    // kinds alone.
    const float value = node->kind == EXPR_ADD ? a + b : node->kind == EXPR_MUL ? a * b : a / b;
    becomeFloatConstant(node, value);
}

// Folds only when both sides are int constants: 7 # 3 becomes 1. A zero divisor and INT32_MIN with
// -1 are undefined for "%" in C++, so those nodes are left as they are.
void foldRemainder(ExprNode* node)
{
    const ExprNode* l = node->left;
    const ExprNode* r = node->right;
    if (!isOwnConstant(l) || !isOwnConstant(r) || l->kind != EXPR_INT_CONST || r->kind != EXPR_INT_CONST) {
        return;
    }
    if (r->index == 0 || (l->index == INT32_MIN && r->index == -1)) {
        return;
    }
    becomeIntConstant(node, l->index % r->index);
}

// Points the leaf straight at a member of a single struct variable, so reading it needs no lookup.
// The address is taken from intData as it is now and stays usable only while that storage stays in
// place. If any check fails, the leaf pointer is left untouched.
void bindFieldLeaf(CompiledFunction* function, ExprNode* node, char letter, bool isInt)
{
    ScriptVariable* v = operandVariable(function, letter, node->index);
    const StructType* type = operandStructType(function, v);
    if (v == nullptr || type == nullptr || v->intData == nullptr || node->member < 0 || node->member >= type->count) {
        return;
    }
    const int32_t word = type->offsetWords[node->member];
    // The count is divided by 4 to compare in words: with a count of 12, words 0 to 2 are
    // accepted.
    if (word < 0 || word >= v->count / 4) {
        return;
    }
    if (isInt) {
        node->intLeaf = v->intData + word;
    } else {
        node->floatLeaf = reinterpret_cast<float*>(v->intData) + word;
    }
}

// Prepares the arguments and decides whether the function may keep its fastMode. Arguments go
// first, since their nodes can set fastMode too and a refusal made here has to come after that.
void prepareCall(CompiledFunction* function, int32_t depth, ExprNode* node)
{
    prepareExprTree(function, depth + 1, node->next);
    ++function->callCount;
    if (function->callCount > function->callLimit) {
        function->fastMode = 0;
    }
    CompiledFunction* callee = functionAt(function, node->index);
    // A callee that is missing, or whose mode is NATIVE_SCRIPT or NATIVE_CONTEXT, turns fastMode
    // off.
    if (callee == nullptr || callee->nativeMode == NATIVE_SCRIPT || callee->nativeMode == NATIVE_CONTEXT) {
        function->fastMode = 0;
        return;
    }
    if (callee->variadic != 0) {
        function->fastMode = 0;
        return;
    }
    // A call without an argument tree passes. One with arguments needs an installed
    // exprFastCallTest that accepts them, so while the hook is null such calls turn fastMode off.
    if (node->next != nullptr && (exprFastCallTest == nullptr || !exprFastCallTest(function, callee, node->next))) {
        function->fastMode = 0;
    }
}

float floatConstSpan(CompiledFunction* function, const char* text, int32_t start, int32_t length)
{
    return constFloatSpan(function, text, start, length);
}

// Splits a coded list at its top-level commas and hands each piece's span to `each`.
template <typename Each>
int32_t forEachListItem(const char* text, int32_t capacity, Each each)
{
    // Null or empty text and a capacity of zero or less give no items, and the callback is not
    // run.
    if (text == nullptr || text[0] == '\0' || capacity <= 0) {
        return 0;
    }
    // The split runs on a local copy, so a callback that changes the source text can't disturb the
    // remaining pieces. A text that doesn't fit with its terminator gives 0 items rather than a
    // shortened list.
    char buffer[SCRATCH_TEXT_B_SIZE];
    const size_t size = std::strlen(text);
    if (size >= sizeof buffer) {
        return 0;
    }
    std::memcpy(buffer, text, size + 1);
    const auto length = static_cast<int32_t>(size);
    int32_t stored = 0;
    int32_t from = 0;
    walkCoded(buffer, 0, length, [&](int32_t i, int32_t depth) {
        // Commas inside parentheses belong to a nested list and don't split.
        if (depth == 0 && buffer[i] == ',' && stored < capacity) {
            each(buffer, from, i - from, stored++);
            from = i + 1;
        }
        return stored >= capacity;
    });
    // The last piece has no comma after it and is handed over here, if there is room. "1,2" with
    // capacity 3 gives 2 items; "1,2,3" with capacity 2 stops after "2". A trailing comma gives a
    // final piece of length 0.
    if (stored < capacity) {
        each(buffer, from, length - from, stored++);
    }
    return stored;
}

}  // namespace

// Hook asked by prepareCall about calls that have an argument tree.
FastCallTest exprFastCallTest = nullptr;
// Hook behind evalFloatArgumentList; it starts as the constant evaluator, so it can be called
// before another one is installed.
CodedFloatEvaluator codedFloatEvaluator = floatConstSpan;

// A span that can't be used gives the constant 0, but a refused operand or too deep a nesting can
// still give null, so callers must check. The tree is not ready for evaluation until
// prepareExprTree has run on it.
ExprNode* buildExprTree(CompiledFunction* function, const char* text, int32_t start, int32_t length)
{
    if (!clampSpan(text, start, length)) {
        return intConstant(0);
    }
    return build(function, text, start, length);
}

// Unlike buildExprTree, a span that can't be used gives null here.
ExprNode* buildConditionTree(CompiledFunction* function, const char* text, int32_t start, int32_t length)
{
    if (!clampSpan(text, start, length)) {
        return nullptr;
    }
    return buildConditionNode(function, text, start, length);
}

namespace {

// Reads the mark that prepareExprTree left on a child, so children must be prepared before their
// parent is judged. A null child counts as having none.
bool hasFloatParts(const ExprNode* node)
{
    return node != nullptr && node->valueKind == EXPR_VALUE_FLOAT_PARTS;
}

// Float variables, members, elements and literals, float functions and built-ins, maths routines
// and quotients with a float side give a node float parts; "%", shifts, pixel reads and calls of
// int functions are int-valued whatever their operands.
bool floatPartsOf(CompiledFunction* function, const ExprNode* node)
{
    switch (node->kind) {
    case EXPR_ADD:
    case EXPR_MUL:
    case EXPR_DIV:
        return hasFloatParts(node->left) || hasFloatParts(node->right);
    case EXPR_SUB:
        // The mark belongs to the first link and covers the whole chain, so every link's operand
        // is looked at; only the last link has a right side to check.
        for (const ExprNode* link = node; link != nullptr; link = link->next) {
            if (hasFloatParts(link->left) || (link->next == nullptr && hasFloatParts(link->right))) {
                return true;
            }
        }
        return false;
    case EXPR_CALL:
    case EXPR_SELF_CALL: {
        const CompiledFunction* callee = functionAt(function, node->index);
        // A script function is judged by its declared return type, a native one by its mode. A
        // callee that isn't found counts as int.
        return callee != nullptr && (callee->nativeMode == NATIVE_SCRIPT ? callee->returnType == RETURN_FLOAT
                                                                          : callee->nativeMode == NATIVE_FLOAT);
    }
    case EXPR_MATHS:
        return node->text == nullptr || node->text[0] != 'H';
    case EXPR_FLOAT_CONST:
    case EXPR_FLOAT_LOCAL:
    case EXPR_FLOAT_GLOBAL:
    case EXPR_FLOAT_CONST_ROW:
    case EXPR_FLOAT_PARAM:
    case EXPR_HOST_FLOAT:
    case EXPR_FLOAT_ELEMENT_LOCAL:
    case EXPR_FLOAT_ELEMENT_GLOBAL:
    case EXPR_FLOAT_ELEMENT_ROW:
    case EXPR_FLOAT_ELEMENT_PARAM:
    case EXPR_FLOAT_FIELD_GLOBAL:
    case EXPR_FLOAT_ARRAY_FIELD_GLOBAL:
    case EXPR_FLOAT_FIELD_LOCAL:
    case EXPR_FLOAT_ARRAY_FIELD_LOCAL:
    case EXPR_FLOAT_FIELD_PARAM:
    case EXPR_FLOAT_ARRAY_FIELD_PARAM:
        return true;
    default:
        return false;
    }
}

void prepareNode(CompiledFunction* function, int32_t depth, ExprNode* node);

}  // namespace

// Readies a tree bottom-up: prepareNode handles the children first through this same method, then
// the node gets its own mark. Null children, which a failed build leaves behind, are skipped.
void prepareExprTree(CompiledFunction* function, int32_t depth, ExprNode* node)
{
    if (node == nullptr || function == nullptr) {
        return;
    }
    prepareNode(function, depth, node);
    // Decided once here, after folding: the evaluators only read the mark.
    node->valueKind = floatPartsOf(function, node) ? EXPR_VALUE_FLOAT_PARTS : EXPR_VALUE_INT;
}

namespace {

// Binds, folds and flags one node according to its kind. The flags on the function are changed but
// not reset here, so they need their starting values before the first tree is prepared. fastMode
// is a single value that several kinds write, so the order in which nodes are visited matters.
void prepareNode(CompiledFunction* function, int32_t depth, ExprNode* node)
{
    // Depth counts from the value the caller passed: starting at 0, a node six levels below the
    // root clears shallowTree.
    if (depth > 5) {
        function->shallowTree = 0;
    }
    const int32_t deeper = depth + 1;
    switch (node->kind) {
    case EXPR_ADD:
    case EXPR_MUL:
    case EXPR_DIV:
        prepareExprTree(function, deeper, node->left);
        prepareExprTree(function, deeper, node->right);
        // Folding comes after both sides are prepared, so it works upwards: in "2*3+4" the product
        // becomes 6 first and the sum then becomes 10.
        foldArithmetic(node);
        return;
    case EXPR_REM:
        prepareExprTree(function, deeper, node->left);
        prepareExprTree(function, deeper, node->right);
        foldRemainder(node);
        return;
    case EXPR_SUB:
        // Walks the chain that build made. The links after the first are not prepared as nodes of
        // their own, only their operands are, and chains are not folded.
        for (ExprNode* link = node; link != nullptr; link = link->next) {
            prepareExprTree(function, deeper, link->left);
            if (link->next == nullptr) {
                prepareExprTree(function, deeper, link->right);
            }
        }
        return;
    case EXPR_INT_LOCAL:
    case EXPR_INT_GLOBAL:
    case EXPR_INT_PARAM: {
        const char letter = node->kind == EXPR_INT_LOCAL ? 'V' : node->kind == EXPR_INT_GLOBAL ? 'G' : 'P';
        ScriptVariable* v = operandVariable(function, letter, node->index);
        // The leaf points at the variable's own value, not at a copy, so later assignments to that
        // variable are seen without preparing again.
        node->intLeaf = v != nullptr ? &v->intValue : nullptr;
        return;
    }
    case EXPR_FLOAT_LOCAL:
    case EXPR_FLOAT_GLOBAL:
    case EXPR_FLOAT_PARAM: {
        const char letter = node->kind == EXPR_FLOAT_LOCAL ? 'V' : node->kind == EXPR_FLOAT_GLOBAL ? 'G' : 'P';
        ScriptVariable* v = operandVariable(function, letter, node->index);
        node->floatLeaf = v != nullptr ? &v->floatValue : nullptr;
        return;
    }
    case EXPR_HOST_INT:
        // An index outside the host values, or a missing value array, leaves the leaf unbound.
        if (function->hostInts != nullptr && node->index >= 0 && node->index < function->hostValueCount) {
            node->intLeaf = &function->hostInts[node->index];
        }
        return;
    case EXPR_HOST_FLOAT:
        if (function->hostFloats != nullptr && node->index >= 0 && node->index < function->hostValueCount) {
            node->floatLeaf = &function->hostFloats[node->index];
        }
        return;
    case EXPR_INT_CONST_ROW:
        if (const BuiltinRow* row = builtinConstantRow(function, node->index)) {
            node->intLeaf = row->intVar;
        }
        return;
    case EXPR_FLOAT_CONST_ROW:
        if (const BuiltinRow* row = builtinConstantRow(function, node->index)) {
            node->floatLeaf = row->floatVar;
        }
        return;
    case EXPR_INT_CONST:
        // Points into the node itself, so a node must not be copied byte for byte after this: the
        // copy would still refer to the old one.
        node->intLeaf = &node->index;
        return;
    case EXPR_FLOAT_CONST:
        node->floatLeaf = &node->floatConst;
        return;
    case EXPR_CALL:
        prepareCall(function, depth, node);
        return;
    case EXPR_STRING_FUNCTION:
        function->fastMode = 0;
        return;
    case EXPR_SELF_CALL:
        prepareExprTree(function, deeper, node->next);
        function->fastMode = 0;
        return;
    case EXPR_MATHS: {
        const char letter = node->text != nullptr ? node->text[0] : '\0';
        // A pixel read has neither an argument tree nor a maths routine, so it leaves before both
        // steps.
        if (letter == 'H') {
            function->fastMode = 0;
            return;
        }
        prepareExprTree(function, deeper, node->next);
        node->mathsRoutine = mathsRoutineOfLetter(letter);
        // The tangent letter clears shallowTree only, while the arc tangent, arc sine and arc
        // cosine letters clear fastMode.
        if (letter == 'S') {
            function->shallowTree = 0;
        } else if (letter == 's' || letter == 'w' || letter == 'z') {
            function->fastMode = 0;
        }
        return;
    }
    case EXPR_INT_ELEMENT_LOCAL:
    case EXPR_INT_ELEMENT_GLOBAL:
    case EXPR_INT_ELEMENT_ROW:
    case EXPR_INT_ELEMENT_PARAM:
        // Set before the index is prepared, so that something inside the index, such as a string
        // function, can still change it afterwards. The character and float element cases below
        // keep the same order.
        function->fastMode = 3;
        prepareExprTree(function, deeper, node->next);
        return;
    case EXPR_CHAR_LOCAL:
    case EXPR_CHAR_GLOBAL:
    case EXPR_CHAR_PARAM:
        function->fastMode = 2;
        prepareExprTree(function, deeper, node->next);
        return;
    case EXPR_FLOAT_ELEMENT_LOCAL:
    case EXPR_FLOAT_ELEMENT_GLOBAL:
    case EXPR_FLOAT_ELEMENT_ROW:
    case EXPR_FLOAT_ELEMENT_PARAM:
        function->fastMode = 4;
        prepareExprTree(function, deeper, node->next);
        return;
    case EXPR_AND:
    case EXPR_OR:
    case EXPR_EQUAL:
    case EXPR_GREATER_EQUAL:
    case EXPR_LESS_EQUAL:
    case EXPR_GREATER:
    case EXPR_LESS:
    case EXPR_NOT_EQUAL:
        // Conditions only pass preparation on to their sides; comparisons of constants are not
        // folded.
        prepareExprTree(function, deeper, node->left);
        prepareExprTree(function, deeper, node->right);
        return;
    case EXPR_INT_FIELD_GLOBAL:
    case EXPR_INT_FIELD_LOCAL:
    case EXPR_FLOAT_FIELD_GLOBAL:
    case EXPR_FLOAT_FIELD_LOCAL:
        // With an element index the address depends on a value known only at evaluation, so the
        // index is prepared and no leaf is bound. Without one the member has a fixed place and is
        // bound directly.
        if (node->next != nullptr) {
            prepareExprTree(function, deeper, node->next);
            if (depth == 0) {
                function->fastMode = 66;
            }
        } else {
            const bool global = node->kind == EXPR_INT_FIELD_GLOBAL || node->kind == EXPR_FLOAT_FIELD_GLOBAL;
            const bool isInt = node->kind == EXPR_INT_FIELD_GLOBAL || node->kind == EXPR_INT_FIELD_LOCAL;
            bindFieldLeaf(function, node, global ? 'G' : 'V', isInt);
        }
        return;
    case EXPR_INT_ARRAY_FIELD_GLOBAL:
    case EXPR_FLOAT_ARRAY_FIELD_GLOBAL:
    case EXPR_INT_ARRAY_FIELD_LOCAL:
    case EXPR_FLOAT_ARRAY_FIELD_LOCAL:
    case EXPR_INT_ARRAY_FIELD_PARAM:
    case EXPR_FLOAT_ARRAY_FIELD_PARAM:
        function->hasArrayMember = 1;
        prepareExprTree(function, deeper, node->next);
        prepareExprTree(function, deeper, node->secondIndex);
        // Done after both indexes are prepared, because an element used in one of them would
        // otherwise set fastMode again.
        if (node->kind == EXPR_INT_ARRAY_FIELD_PARAM || node->kind == EXPR_FLOAT_ARRAY_FIELD_PARAM) {
            function->fastMode = 0;
        }
        return;
    case EXPR_INT_FIELD_PARAM:
    case EXPR_FLOAT_FIELD_PARAM:
        prepareExprTree(function, deeper, node->next);
        return;
    case EXPR_CHARS_FIELD_GLOBAL:
    case EXPR_CHARS_FIELD_LOCAL:
    case EXPR_CHARS_FIELD_PARAM:
        function->hasStringMember = 1;
        // Their indexes are read by the evaluators too, so they get leaf pointers like any other.
        prepareExprTree(function, deeper, node->next);
        prepareExprTree(function, deeper, node->secondIndex);
        return;
    default:
        return;
    }
}

}  // namespace

// Gives the position of the first comparison letter outside parentheses, or -1. The lowercase
// maths letters q, r, s, w and z lie outside "a" to "f", so they can't be taken for a comparison.
int32_t findComparisonLetter(const char* text, int32_t start, int32_t length)
{
    if (!clampSpan(text, start, length)) {
        return -1;
    }
    int32_t found = -1;
    walkCoded(text, start, length, [&](int32_t i, int32_t depth) {
        if (depth == 0 && text[i] >= 'a' && text[i] <= 'f') {
            found = i;
            return true;
        }
        return false;
    });
    return found;
}

// Removes one enclosing pair, where stripAllParens removes them all. The caller's start and length
// are written only on success: "(7)" at 0, 3 becomes 1, 1, while "(1)+(2)" returns false and
// changes nothing.
bool stripSpanParens(const char* text, int32_t* start, int32_t* length)
{
    int32_t s = *start;
    int32_t n = *length;
    if (!clampSpan(text, s, n) || n < 2 || text[s] != '(' || closingOf(text, s, s + n) != s + n - 1) {
        return false;
    }
    *start = s + 1;
    *length = n - 2;
    return true;
}

// Evaluates each top-level item through the codedIndexEvaluator hook and returns how many were
// stored. Entries of `ints` from that count on are not written.
int32_t evalIntArgumentList(CompiledFunction* function, const char* text, int32_t* ints, int32_t capacity)
{
    return forEachListItem(text, capacity, [&](const char* buffer, int32_t start, int32_t length, int32_t k) {
        ints[k] = codedIndexEvaluator(function, buffer, start, length);
    });
}

// Float counterpart, which goes through codedFloatEvaluator; the same limits on capacity and text
// size apply.
int32_t evalFloatArgumentList(CompiledFunction* function, const char* text, float* floats, int32_t capacity)
{
    return forEachListItem(text, capacity, [&](const char* buffer, int32_t start, int32_t length, int32_t k) {
        floats[k] = codedFloatEvaluator(function, buffer, start, length);
    });
}

namespace {

// std::cos is overloaded, so a plain function is needed to have one address to hand out; the float
// argument selects the float overload. The wrappers below serve the same purpose, and angles are
// in radians.
float cosineOf(float x)
{
    return std::cos(x);
}
float sineOf(float x)
{
    return std::sin(x);
}
float tangentOf(float x)
{
    return std::tan(x);
}
float arcTangentOf(float x)
{
    return std::atan(x);
}
// As with std::asin, an argument outside -1 to 1 gives NaN; the arc cosine below behaves the same.
float arcSineOf(float x)
{
    return std::asin(x);
}
float arcCosineOf(float x)
{
    return std::acos(x);
}
// A negative argument gives NaN.
float squareRootOf(float x)
{
    return std::sqrt(x);
}
float absoluteOf(float x)
{
    return std::fabs(x);
}

}  // namespace

// Case matters: "Q" is quickCos and "q" the std::cos wrapper, while "Z" is fastCos and "z" the arc
// cosine. A letter that isn't listed gives null, which prepareNode stores in mathsRoutine as it
// is.
MathsRoutine mathsRoutineOfLetter(char letter)
{
    switch (letter) {
    case 'Q':
        return quickCos;
    case 'R':
        return quickSin;
    case 'Z':
        return fastCos;
    case 'W':
        return fastSin;
    case 'q':
        return cosineOf;
    case 'r':
        return sineOf;
    case 'S':
        return tangentOf;
    case 's':
        return arcTangentOf;
    case 'w':
        return arcSineOf;
    case 'z':
        return arcCosineOf;
    case 'Y':
        return squareRootOf;
    case 'U':
        return absoluteOf;
    default:
        return nullptr;
    }
}
