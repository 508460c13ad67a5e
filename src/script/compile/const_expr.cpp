/*
 * Computes int, float and truth values straight from a stretch of script text, without building a
 * tree. Each evaluator entry point clamps its text, start and length to a Span, then splits that
 * view at its loosest-binding top-level operator and recurses on the pieces; conditions hand their
 * compared sides to the float evaluator. One flag, owned by the entry point and reached through
 * each Depth copy, marks nesting that went too deep and turns the whole result into 0 or false.
 * The operator masks and literal parsers work on the same spans, while the approximated sine and
 * cosine stand apart.
 */
#include "script/compile/const_expr.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <cstring>
#include <string>

#include "foundation/maths/sine_constants.h"
#include "foundation/wrap_int.h"
#include "script/run/tree_eval.h"
#include "script/text_scratch.h"

namespace {

// Script text reaches the evaluators (evalIntString and its siblings): deeper nesting than this
// evaluates to 0 instead of exhausting the stack.
constexpr int32_t MAX_DEPTH = 200;

// A character outside the list makes evalInt give 0; a blank is outside it, so the text must
// arrive without blanks.
constexpr const char* INT_CHARS = "0123456789-+/*()";
// The letters are those of cos, sin, tan, atn and abs. There is no `e`, so a number with an
// exponent evaluates to 0.
constexpr const char* FLOAT_CHARS = "0123456789-+/*().cosinbat";
// No letters, so a condition that calls a function, such as cos(0)<2, is false.
constexpr const char* CONDITION_CHARS = "0123456789-+/*().<>=!&|";

// A view into text owned by the caller. Positions are relative to `start` and nothing is checked
// here: spanOf sets the bounds once and the later cuts must stay inside them.
struct Span {
    const char* text;
    int32_t start;
    int32_t length;

    char at(int32_t i) const { return text[start + i]; }
    Span sub(int32_t from, int32_t count) const { return {text, start + from, count}; }
    Span before(int32_t p) const { return sub(0, p); }
    // `width` is the size of the operator being dropped: for "1<=2" with p = 1 and width 2 the
    // rest starts at 3 and has length 4 - 1 - 2 = 1.
    Span after(int32_t p, int32_t width = 1) const { return sub(p + width, length - p - width); }
};

float angleFactorOf(const TextScratch* ctx)
{
    return ctx != nullptr ? ctx->angleFactor : 1.0f;
}

bool onlyChars(const Span& s, const char* allowed)
{
    for (int32_t i = 0; i < s.length; ++i) {
        // strchr also finds the terminating zero of `allowed`, so a zero character has to be
        // refused separately.
        if (s.at(i) == '\0' || std::strchr(allowed, s.at(i)) == nullptr) {
            return false;
        }
    }
    return true;
}

bool contains(const Span& s, char c)
{
    for (int32_t i = 0; i < s.length; ++i) {
        if (s.at(i) == c) {
            return true;
        }
    }
    return false;
}

// Position of the parenthesis closing the `(` at `open`; with `coded`, a T token is two characters.
int32_t matchingParen(const Span& s, int32_t open, bool coded)
{
    int32_t depth = 0;
    for (int32_t i = open; i < s.length; ++i) {
        const char c = s.at(i);
        // The second character of a T token may be a parenthesis by value; counting it would upset
        // the depth.
        if (coded && c == 'T') {
            ++i;
            continue;
        }
        if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == 0) {
            return i;
        }
    }
    return -1;
}

// Strips enclosing parentheses; true when at least one pair went. Each layer costs a scan, so at
// most MAX_LAYERS go; the evaluators treat a span with more as too deep.
constexpr int32_t MAX_LAYERS = 200;

// The opening parenthesis must close at the last character: "(1)+(2)" stays whole, because its
// first pair closes at 2 and not at 6. The span is narrowed in place, and "()" becomes an empty
// one.
bool stripParens(Span& s, bool coded)
{
    int32_t layers = 0;
    while (layers < MAX_LAYERS && s.length >= 2 && s.at(0) == '(' && matchingParen(s, 0, coded) == s.length - 1) {
        s = s.sub(1, s.length - 2);
        ++layers;
    }
    return layers > 0;
}

// Meant for a span operatorMask has already stripped: an enclosing pair still there means more
// than MAX_LAYERS were present.
bool tooManyLayers(const Span& s)
{
    return s.length >= 2 && s.at(0) == '(' && matchingParen(s, 0, false) == s.length - 1;
}

// Set when an evaluation went deeper than MAX_DEPTH; the whole evaluation then gives 0.
struct Depth {
    int32_t level;
    bool* exceeded;
    Depth deeper() const { return {level + 1, exceeded}; }
    bool tooDeep() const
    {
        // Levels 0 to 200 are accepted. Once the flag is set, each later call returns at once
        // whatever its own level, so the rest of the evaluation costs little.
        if (level > MAX_DEPTH) {
            *exceeded = true;
        }
        return *exceeded;
    }
};

int32_t operatorMask(Span& s, const char* operators, bool coded)
{
    int32_t mask = stripParens(s, coded) ? 1 : 0;
    int32_t depth = 0;
    for (int32_t i = 0; i < s.length; ++i) {
        const char c = s.at(i);
        if (coded && c == 'T') {
            ++i;
            continue;
        }
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (depth == 0) {
            const char* found = std::strchr(operators, c);
            if (found != nullptr && c != '\0') {
                mask |= 1 << (1 + (found - operators));
            }
        }
    }
    return mask;
}

// The number reading of a span without operators: every `-` makes the sign negative.
int32_t readIntDigits(const Span& s)
{
    int32_t value = 0;
    int32_t sign = 1;
    for (int32_t i = 0; i < s.length; ++i) {
        if (s.at(i) == '-') {
            sign = -1;
        } else {
            // Wrapping arithmetic keeps "-2147483648" exact: its digits wrap to the lowest int,
            // and multiplying by -1 wraps back to that same value.
            value = wrapAdd(wrapMul(value, 10), s.at(i) - '0');
        }
    }
    return wrapMul(value, sign);
}

float readFloatNumber(const Span& s)
{
    // Without a point the digits are read as an int first, so they wrap as one.
    return contains(s, '.') ? parseFloatRange(s.text, s.start, s.length) : static_cast<float>(readIntDigits(s));
}

// A leading minus followed by none of "-+/*()" makes the span a negative number.
bool isNegativeNumber(const Span& s)
{
    // Takes "-5" as one number before any splitting. "-5+2" fails the test and is split instead,
    // into an empty operand worth 0, then 5, then 2, giving -3.
    if (s.length < 1 || s.at(0) != '-') {
        return false;
    }
    for (int32_t i = 1; i < s.length; ++i) {
        if (std::strchr("-+/*()", s.at(i)) != nullptr) {
            return false;
        }
    }
    return true;
}

// Calls `term(from, to, op)` for each operand of the top-level operators in `ops`, left to right;
// `op` is the operator before the operand (0 for the first). A sign right after another operator
// belongs to its operand (2*-3 is 2 * (-3)). Returns false when none was found.
template <typename Term>
bool forEachOperand(const Span& s, const char* ops, Term term)
{
    int32_t depth = 0;
    int32_t from = 0;
    // -2 rather than -1, so that a sign at position 0 does not look like one following an
    // operator; it splits there and leaves an empty first operand.
    int32_t lastOperator = -2;
    char op = 0;
    bool found = false;
    for (int32_t i = 0; i < s.length; ++i) {
        const char c = s.at(i);
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (depth == 0) {
            // In "2*-3" the `*` at 1 makes the minus at 2 a sign. This is why all four operators
            // are remembered even when `ops` names two: the "+-" pass must not cut there.
            const bool sign = (c == '+' || c == '-') && lastOperator == i - 1;
            if (std::strchr("+-*/", c) != nullptr) {
                lastOperator = i;
            }
            if (!sign && std::strchr(ops, c) != nullptr) {
                term(from, i, op);
                op = c;
                from = i + 1;
                found = true;
            }
        }
    }
    if (found) {
        // No operator follows the last operand, so the loop leaves it over. When nothing was split
        // the callback is never called and the caller can try its next operator set.
        term(from, s.length, op);
    }
    return found;
}

// Sums are split before products, so products bind tighter: "2+3*4" becomes 2 and "3*4", and the
// second is evaluated one level deeper. An empty span is worth 0.
int32_t evalInt(Span s, Depth depth)
{
    if (depth.tooDeep() || s.length <= 0) {
        return 0;
    }
    if (isNegativeNumber(s)) {
        return onlyChars(s, INT_CHARS) ? readIntDigits(s) : 0;
    }
    if (!onlyChars(s, INT_CHARS)) {
        return 0;
    }
    Span stripped = s;
    const int32_t mask = operatorMask(stripped, "+-*/", false);
    if (tooManyLayers(stripped)) {
        *depth.exceeded = true;
        return 0;
    }
    if (mask <= 1) {
        return readIntDigits(stripped);
    }
    int32_t result = 0;
    if (forEachOperand(stripped, "+-", [&](int32_t from, int32_t to, char op) {
            const int32_t value = evalInt(stripped.sub(from, to - from), depth.deeper());
            result = op == '-' ? wrapSub(result, value) : wrapAdd(result, value);
        })) {
        return result;
    }
    if (forEachOperand(stripped, "*/", [&](int32_t from, int32_t to, char op) {
            const int32_t value = evalInt(stripped.sub(from, to - from), depth.deeper());
            // The first operand replaces the start value, as 0 would swallow a product. Working
            // left to right, "12/2*3" is 6*3 = 18.
            result = op == 0 ? value : op == '*' ? wrapMul(result, value) : treeDivideInts(result, value);
        })) {
        return result;
    }
    return 0;
}

float constEvalFloatSpan(const TextScratch* ctx, Span s, Depth depth);

// One-argument function spans: a three-letter name, `(` as the fourth character and its matching
// `)` as the last.
bool evalFloatFunction(const TextScratch* ctx, const Span& s, Depth depth, float* result)
{
    // The parenthesis after the name must close at the very end, or "cos(0)+sin(0)" would be taken
    // for a single call.
    if (s.length <= 4 || s.at(3) != '(' || s.at(s.length - 1) != ')' || matchingParen(s, 3, false) != s.length - 1) {
        return false;
    }
    const char name[4] = {s.at(0), s.at(1), s.at(2), '\0'};
    const Span inside = s.sub(4, s.length - 5);
    // cos, sin and tan multiply their argument by the factor and atn divides its result by it, so
    // angles keep one unit in both directions.
    const float factor = angleFactorOf(ctx);
    if (std::strcmp(name, "cos") == 0) {
        *result = std::cos(constEvalFloatSpan(ctx, inside, depth.deeper()) * factor);
    } else if (std::strcmp(name, "sin") == 0) {
        *result = std::sin(constEvalFloatSpan(ctx, inside, depth.deeper()) * factor);
    } else if (std::strcmp(name, "tan") == 0) {
        *result = std::tan(constEvalFloatSpan(ctx, inside, depth.deeper()) * factor);
    } else if (std::strcmp(name, "atn") == 0) {
        *result = std::atan(constEvalFloatSpan(ctx, inside, depth.deeper())) / factor;
    } else if (std::strcmp(name, "abs") == 0) {
        *result = std::fabs(constEvalFloatSpan(ctx, inside, depth.deeper()));
    } else {
        return false;
    }
    return true;
}

float constEvalFloatSpan(const TextScratch* ctx, Span s, Depth depth)
{
    if (depth.tooDeep() || s.length <= 0) {
        return 0.0f;
    }
    if (isNegativeNumber(s)) {
        return onlyChars(s, FLOAT_CHARS) ? readFloatNumber(s) : 0.0f;
    }
    float function = 0.0f;
    if (evalFloatFunction(ctx, s, depth, &function)) {
        return function;
    }
    if (!onlyChars(s, FLOAT_CHARS)) {
        return 0.0f;
    }
    Span stripped = s;
    const int32_t mask = operatorMask(stripped, "+-*/", false);
    if (tooManyLayers(stripped)) {
        *depth.exceeded = true;
        return 0.0f;
    }
    if (mask <= 1) {
        // "(cos(0))" fails the first function test because it starts with a parenthesis; once
        // stripped it needs a second try before being read as digits.
        if (stripped.length != s.length && evalFloatFunction(ctx, stripped, depth, &function)) {
            return function;
        }
        return readFloatNumber(stripped);
    }
    float result = 0.0f;
    if (forEachOperand(stripped, "+-", [&](int32_t from, int32_t to, char op) {
            const float value = constEvalFloatSpan(ctx, stripped.sub(from, to - from), depth.deeper());
            result = op == '-' ? result - value : result + value;
        })) {
        return result;
    }
    if (forEachOperand(stripped, "*/", [&](int32_t from, int32_t to, char op) {
            const float value = constEvalFloatSpan(ctx, stripped.sub(from, to - from), depth.deeper());
            result = op == 0 ? value : op == '*' ? result * value : result / value;
        })) {
        return result;
    }
    return 0.0f;
}

struct ConditionSyntax {
    const char* andOp;
    const char* orOp;
    bool basic;  // single-character and/or; `=` is equality
};

constexpr ConditionSyntax C_STYLE = {"&&", "||", false};
constexpr ConditionSyntax BASIC_STYLE = {"&", "|", true};

// Position of the first top-level occurrence of `op`, or -1.
int32_t findTopLevel(const Span& s, const char* op)
{
    const int32_t width = static_cast<int32_t>(std::strlen(op));
    int32_t depth = 0;
    // The bound keeps a two-character operator from matching partly beyond the span, where the
    // text may go on.
    for (int32_t i = 0; i + width <= s.length; ++i) {
        const char c = s.at(i);
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (depth == 0 && std::strncmp(s.text + s.start + i, op, static_cast<size_t>(width)) == 0) {
            return i;
        }
    }
    return -1;
}

enum Comparison { CMP_NONE, CMP_LESS, CMP_GREATER, CMP_LESS_EQUAL, CMP_GREATER_EQUAL, CMP_EQUAL, CMP_NOT_EQUAL };

// The first top-level comparison: its kind, position and width.
Comparison findComparison(const Span& s, const ConditionSyntax& syntax, int32_t* position, int32_t* width)
{
    int32_t depth = 0;
    for (int32_t i = 0; i < s.length; ++i) {
        const char c = s.at(i);
        const char next = i + 1 < s.length ? s.at(i + 1) : '\0';
        if (c == '(') {
            ++depth;
            continue;
        }
        if (c == ')') {
            --depth;
            continue;
        }
        if (depth != 0) {
            continue;
        }
        *position = i;
        *width = next == '=' ? 2 : 1;
        if (c == '<') {
            return next == '=' ? CMP_LESS_EQUAL : CMP_LESS;
        }
        if (c == '>') {
            return next == '=' ? CMP_GREATER_EQUAL : CMP_GREATER;
        }
        if (c == '!' && next == '=') {
            return CMP_NOT_EQUAL;
        }
        // In C style a lone `=` is no comparison and the scan goes on. The position and width are
        // rewritten at each top-level character, so they mean something only when a comparison is
        // returned.
        if (c == '=' && (next == '=' || syntax.basic)) {
            return CMP_EQUAL;
        }
    }
    return CMP_NONE;
}

bool constEvalCondition(const TextScratch* ctx, Span s, const ConditionSyntax& syntax, Depth depth)
{
    if (depth.tooDeep() || s.length <= 0 || !onlyChars(s, CONDITION_CHARS)) {
        return false;
    }
    Span stripped = s;
    const int32_t mask = operatorMask(stripped, "+-*/<>=!&|", false);
    if (tooManyLayers(stripped)) {
        *depth.exceeded = true;
        return false;
    }
    // With no operator there is nothing to compare, and the condition holds whatever the number
    // is.
    if (mask <= 1) {
        return true;
    }
    // `||` splits first, so `&&` binds tighter.
    for (const char* op : {syntax.orOp, syntax.andOp}) {
        const int32_t at = findTopLevel(stripped, op);
        if (at < 0) {
            continue;
        }
        const int32_t width = static_cast<int32_t>(std::strlen(op));
        const bool left = constEvalCondition(ctx, stripped.before(at), syntax, depth.deeper());
        // Comparing pointers is enough, since the loop copies the two pointers of `syntax` itself.
        // When the left side decides, the right one is not evaluated, so its nesting cannot set
        // the flag either.
        if (op == syntax.orOp) {
            return left || constEvalCondition(ctx, stripped.after(at, width), syntax, depth.deeper());
        }
        return left && constEvalCondition(ctx, stripped.after(at, width), syntax, depth.deeper());
    }
    int32_t at = 0;
    int32_t width = 0;
    const Comparison comparison = findComparison(stripped, syntax, &at, &width);
    if (comparison == CMP_NONE) {
        return true;
    }
    // Both sides are floats even for whole numbers, so 16777217==16777216 holds: the first rounds
    // to the second.
    const float left = constEvalFloatSpan(ctx, stripped.before(at), depth.deeper());
    const float right = constEvalFloatSpan(ctx, stripped.after(at, width), depth.deeper());
    switch (comparison) {
    case CMP_LESS:
        return left < right;
    case CMP_GREATER:
        return left > right;
    case CMP_LESS_EQUAL:
        return left <= right;
    case CMP_GREATER_EQUAL:
        return left >= right;
    case CMP_EQUAL:
        return left == right;
    case CMP_NOT_EQUAL:
        return left != right;
    default:
        return true;
    }
}

// Refused input gives a span on another text, which maskOf recognises by its pointer. A `start`
// exactly at the terminating zero is accepted and gives an empty span on the caller's text.
Span spanOf(const char* text, int32_t start, int32_t length)
{
    if (text == nullptr || start < 0 || length < 0) {
        return {"", 0, 0};
    }
    // Never read past the text's terminating zero.
    for (int32_t i = 0; i < start; ++i) {
        if (text[i] == '\0') {
            return {"", 0, 0};
        }
    }
    int32_t available = 0;
    while (available < length && text[start + available] != '\0') {
        ++available;
    }
    return {text, start, available};
}

}  // namespace

// The context has no effect, as int expressions hold no angles. A partial value computed before
// the flag was set is discarded.
int32_t evalConstIntExpr(const TextScratch*, const char* text, int32_t start, int32_t length)
{
    bool exceeded = false;
    const int32_t value = evalInt(spanOf(text, start, length), {0, &exceeded});
    return exceeded ? 0 : value;
}

float evalConstFloatExpr(const TextScratch* ctx, const char* text, int32_t start, int32_t length)
{
    bool exceeded = false;
    const float value = constEvalFloatSpan(ctx, spanOf(text, start, length), {0, &exceeded});
    return exceeded ? 0.0f : value;
}

bool evalConstCondition(const TextScratch* ctx, const char* text, int32_t start, int32_t length)
{
    bool exceeded = false;
    const bool value = constEvalCondition(ctx, spanOf(text, start, length), C_STYLE, {0, &exceeded});
    return exceeded ? false : value;
}

bool evalConstConditionBasic(const TextScratch* ctx, const char* text, int32_t start, int32_t length)
{
    bool exceeded = false;
    const bool value = constEvalCondition(ctx, spanOf(text, start, length), BASIC_STYLE, {0, &exceeded});
    return exceeded ? false : value;
}

namespace {

int32_t maskOf(const char* text, int32_t* start, int32_t* length, const char* operators, bool coded)
{
    Span s = spanOf(text, *start, *length);
    // A refused span leaves the caller's start and length as they were; otherwise both are written
    // back, even if no parentheses went, and the length may have shrunk to the text's end.
    if (s.text != text) {
        return 0;
    }
    const int32_t mask = operatorMask(s, operators, coded);
    *start = s.start;
    *length = s.length;
    return mask;
}

}  // namespace

int32_t arithmeticOperatorMask(const TextScratch*, const char* text, int32_t* start, int32_t* length)
{
    return maskOf(text, start, length, "+-*/", false);
}

int32_t conditionOperatorMask(const TextScratch*, const char* text, int32_t* start, int32_t* length)
{
    // A two-character operator sets the bits of both its characters: "1<=2" gives 32 for `<` and
    // 128 for `=`, 160 in all.
    return maskOf(text, start, length, "+-*/<>=!&|", false);
}

int32_t codedOperatorMask(const TextScratch*, const char* text, int32_t* start, int32_t* length)
{
    // Here `#`, `^` and `|` take bits 5 to 7, and T tokens are skipped whole.
    return maskOf(text, start, length, "+-*/#^|", true);
}

bool parenBalanced(const TextScratch*, const char* text, int32_t start, int32_t length)
{
    const Span s = spanOf(text, start, length);
    int32_t sum = 0;
    for (int32_t i = 0; i < s.length; ++i) {
        const char c = s.at(i);
        if (c == 'T') {
            ++i;
        } else if (c == '(') {
            ++sum;
        } else if (c == ')') {
            --sum;
        }
    }
    // Only the totals are compared, not the order; an empty span is balanced.
    return sum == 0;
}

bool isSignedNumberText(const char* text, int32_t start, int32_t length)
{
    const Span s = spanOf(text, start, length);
    for (int32_t i = 0; i < s.length; ++i) {
        const char c = s.at(i);
        if (!((c >= '0' && c <= '9') || c == '.' || (i == 0 && c == '-'))) {
            return false;
        }
    }
    // An empty span, a lone "-" and several points pass too; a caller that needs a digit must test
    // for it.
    return true;
}

// Tests characters, not structure, and accepts an empty text. The pointer must not be null.
bool isIntExprText(const char* text)
{
    for (; *text != '\0'; ++text) {
        if (!((*text >= '0' && *text <= '9') || std::strchr("()*+-/", *text) != nullptr)) {
            return false;
        }
    }
    return true;
}

int32_t parseIntRange(const char* text, int32_t start, int32_t length)
{
    return readIntDigits(spanOf(text, start, length));
}

float parseFloatRange(const char* text, int32_t start, int32_t length)
{
    const Span s = spanOf(text, start, length);
    std::string digits;
    digits.reserve(static_cast<size_t>(s.length > 0 ? s.length : 0) + 1);
    bool negative = false;
    int32_t lastPoint = -1;
    for (int32_t i = 0; i < s.length; ++i) {
        lastPoint = s.at(i) == '.' ? i : lastPoint;
    }
    // With several points the decimals are those after the last one ("1.2.3" is 12.3).
    for (int32_t i = 0; i < s.length; ++i) {
        const char c = s.at(i);
        if (c == '-') {
            negative = true;
        } else if ((c >= '0' && c <= '9') || i == lastPoint) {
            digits.push_back(c);
        }
    }
    if (digits.empty() || digits == ".") {
        return negative ? -0.0f : 0.0f;
    }
    // One rounding from the decimal text (strtof rounds correctly); scaling the digits would round
    // twice and lose them beyond 32 bits.
    const float value = std::strtof(digits.c_str(), nullptr);
    return negative ? -value : value;
}

bool numberLiteralFitsInt(const char* text, int32_t start, int32_t length, bool negated)
{
    const Span s = spanOf(text, start, length);
    uint64_t magnitude = 0;
    for (int32_t i = 0; i < s.length; ++i) {
        const char c = s.at(i);
        if (c == '-') {
            negated = true;
        } else if (c >= '0' && c <= '9') {
            magnitude = magnitude * 10 + static_cast<uint64_t>(c - '0');
            // Stopping at the first excess keeps the 64-bit sum from overflowing, however many
            // digits follow.
            if (magnitude > 2147483648ull) {
                return false;
            }
        }
    }
    return magnitude < 2147483648ull || negated;
}

bool intLiteralsFit(const char* text)
{
    if (text == nullptr) {
        return true;
    }
    const auto nameChar = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    };
    char quote = 0;
    const auto n = static_cast<int32_t>(std::strlen(text));
    for (int32_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (quote != 0) {
            if (c == '\\') {
                ++i;
            } else if (c == quote) {
                quote = 0;
            }
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            continue;
        }
        // Digits inside a name belong to the name, so x9999999999 is not tested.
        if (nameChar(c) && !(c >= '0' && c <= '9')) {
            while (i + 1 < n && nameChar(text[i + 1])) {
                ++i;
            }
            continue;
        }
        if (c < '0' || c > '9') {
            continue;
        }
        int32_t end = i;
        // For ".5" the point was passed over one step earlier, so the character before the digits
        // has to be looked at.
        bool point = i > 0 && text[i - 1] == '.';
        while (end < n && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.')) {
            point = point || text[end] == '.';
            ++end;
        }
        if (!point && !numberLiteralFitsInt(text, i, end - i, i > 0 && text[i - 1] == '-')) {
            return false;
        }
        // The loop adds one itself, so this resumes right after the literal.
        i = end - 1;
    }
    return true;
}

namespace {

// The refinement step of the refined sine; odd in y, so it commutes with the half-turn sign flip.
float refineSine(float y)
{
    // The values 0, 1 and -1 stay as they are, since |y|*y equals y there. In between the curve is
    // bent: 0.5 becomes 0.5 + (0.25 - 0.5) * 0.225 = 0.44375.
    return y + (std::fabs(y) * y - y) * 0.225f;
}

constexpr float COSINE_OFFSET = -1.57079637f;

}  // namespace

float fastSin(float x)
{
    return refineSine(quickSin(x));
}

float fastCos(float x)
{
    // Subtracting the negative offset adds a quarter turn, as cos(x) = sin(x + pi/2).
    return refineSine(quickSin(x - COSINE_OFFSET));
}
