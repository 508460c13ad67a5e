/*
 * Evaluates expressions held as coded text straight from their bytes, as an int or as a float. A
 * span loses its enclosing parentheses, is split at its loosest-binding operator and evaluated
 * side by side until single operands remain, which are read as variables, calls, maths routines or
 * literals. The int and float evaluators call each other: an int expression with float parts is
 * computed in float and converted once at the end. Indexes and pixel arguments re-enter the same
 * evaluator, so one pair of thread-local counters bounds nesting and total work. Static
 * initialisation installs the evaluator into two function pointers for use from elsewhere.
 */
#include "script/run/coded_eval.h"

#include <cmath>
#include <cstring>
#include <type_traits>

#include "script/builtin_row.h"
#include "script/compile/const_expr.h"
#include "script/compile/name_lookups.h"
#include "script/compile/struct_type.h"
#include "script/compile/text_scanners.h"
#include "script/expressions/expr_node.h"
#include "script/expressions/expr_tree.h"
#include "script/run/call_records.h"
#include "script/run/executor.h"
#include "script/run/stores.h"
#include "script/run/tree_eval.h"
#include "script/script_records.h"

namespace {

// The size includes the terminating zero, so an argument text may have at most 511 characters.
constexpr int32_t CALL_TEXT_SIZE = 512;
// Holds a whole pixel code plus its terminating zero, so a code of 255 bytes still fits.
constexpr int32_t PIXEL_TEXT_SIZE = 256;

// Thread-local, so evaluations on different threads never count against each other, while a script
// function called from a text carries on the count of the evaluation that called it.
thread_local int32_t evalDepth = 0;
thread_local int32_t evalWork = 0;  // spans of the outermost evaluation on this thread so far

// Counts one level of nesting for the scope; `ok` is false past the depth limit, and for every span
// after the work limit of the outermost evaluation (calls inside a text can branch at every level).
struct DepthGuard {
    DepthGuard()
    {
        // Only the outermost evaluation clears the work count. A reset at each level would give
        // every nested span a new budget, and the limit would never be reached.
        if (++evalDepth == 1) {
            evalWork = 0;
        }
        // The depth test comes first and short-circuits, so a span refused for its depth is not
        // added to the work count.
        ok = evalDepth <= CODED_EVAL_DEPTH_LIMIT && ++evalWork <= CODED_EVAL_WORK_LIMIT;
    }
    // Runs for refused spans too, because the constructor raised the depth before deciding `ok`.
    // Skipping it then would leave the thread permanently one level deeper.
    ~DepthGuard() { --evalDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    bool ok;
};

// Walks a span at parenthesis depth 0, stepping over `T` row bytes and quoted text; calls
// visit(position) for every byte standing at depth 0 outside quotes.
template <typename Visit>
void scanTopLevel(const char* text, int32_t start, int32_t end, Visit visit)
{
    // Parentheses and quotes are never visited themselves. For `a+(b*c)` visit sees only `a` and
    // `+`; the `*` stands at depth 1.
    int32_t depth = 0;
    bool quoted = false;
    for (int32_t i = start; i < end; ++i) {
        const char c = text[i];
        if (quoted) {
            // The byte after a backslash is skipped, so an escaped quote does not end the quoted
            // text.
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                quoted = false;
            }
            continue;
        }
        if (c == '"') {
            quoted = true;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (depth == 0) {
            visit(i);
        }
        // The byte after `T` is a raw row number and can equal any character: row 40 is stored as
        // `(` and row 43 as `+`. Read as text, it would shift the depth or split the span in the
        // middle of an operand. The skip comes after the visit, so the `T` itself is still seen.
        if (c == 'T') {
            ++i;
        }
    }
}

// Removes every pair of parentheses that encloses the whole span.
void trimParens(const char* text, int32_t* start, int32_t* length)
{
    // The first parenthesis must close at the very last byte. `((a+b))` becomes `a+b`, but
    // `(a)+(b)` stays whole because its first parenthesis closes early. `()` shrinks to length 0,
    // so callers test the length again afterwards.
    while (*length >= 2 && text[*start] == '(' && codedClosingParen(text, *start, *start + *length) == *start + *length - 1) {
        ++*start;
        *length -= 2;
    }
}

// `pos` is an index into the whole text, not an offset from the span's start; -1 means the span is
// a single operand.
struct Split {
    int32_t pos = -1;
    char op = 0;
};

// `^` and `|` count here only so that a sign right behind them stays with its operand; findSplit
// never splits at them.
bool codedOperatorChar(char c)
{
    return c == '+' || c == '-' || c == '*' || c == '/' || c == '#' || c == '^' || c == '|';
}

// The operator a span is split at: the last `+` or `-` at depth 0, else the last `*`, `/` or `#`,
// so that both groups read from the left. A sign right after another operator is part of its
// operand, as the tree builder reads it: a * -b is a * (0 - b).
Split findSplit(const char* text, int32_t start, int32_t length)
{
    int32_t additive = -1;
    int32_t multiplicative = -1;
    // Starts at -2 rather than -1, so that a sign at position 0 is not taken for one that follows
    // an operator.
    int32_t previousOperator = -2;
    scanTopLevel(text, start, start + length, [&](int32_t i) {
        const char c = text[i];
        // In `2*-3` the minus at 2 directly follows the operator at 1 and is passed over, so the
        // split falls on `*`. The right side `-3` then splits at its own sign with an empty left
        // side, which evaluates to 0.
        if ((c == '+' || c == '-') && previousOperator != i - 1) {
            additive = i;
        } else if (c == '*' || c == '/' || c == '#') {
            multiplicative = i;
        }
        // Recorded only after the sign test above: set earlier, it would hold `i` itself and no
        // sign would ever be recognised as part of an operand.
        if (codedOperatorChar(c)) {
            previousOperator = i;
        }
    });
    Split split;
    // The split operator is applied last, so additive operators win over multiplicative ones.
    // `a*b+c` splits at `+`, and `a-b-c` at its second minus, giving (a-b)-c.
    split.pos = additive >= 0 ? additive : multiplicative;
    if (split.pos >= 0) {
        split.op = text[split.pos];
    }
    return split;
}

// Multiplies as unsigned because signed overflow is undefined in C++; the product keeps its low 32
// bits, so 65536 * 65536 gives 0.
int32_t wrapMultiply(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// Returns a pointer to the live record, not a copy. A negative or too large number, an absent
// globals or locals table and an unknown letter all give null, which callers must test.
ScriptVariable* variableByLetter(CompiledFunction* function, char letter, int32_t i)
{
    if (i < 0) {
        return nullptr;
    }
    switch (letter) {
    case 'G':
        return function->globals != nullptr && i < SCRIPT_GLOBAL_LIMIT ? &function->globals[i] : nullptr;
    case 'P':
        return i < SCRIPT_PARAM_COUNT ? &function->params[i] : nullptr;
    case 'V':
        return function->locals != nullptr && i < SCRIPT_VARIABLE_LIMIT ? &function->locals[i] : nullptr;
    default:
        return nullptr;
    }
}

// The table has no stored length, only a BUILTIN_END row, so the rows up to `i` are walked before
// `i` may be used. The cost grows with the row number.
const BuiltinRow* codedConstantRow(const CompiledFunction* function, int32_t i)
{
    if (function->builtinRows == nullptr || i < 0) {
        return nullptr;
    }
    // The bound includes `i` itself, so asking for the end row also gives null: with the end at
    // row 2, row 1 is valid and row 2 is not.
    for (int32_t r = 0; r <= i; ++r) {
        if (function->builtinRows[r].kind == BUILTIN_END) {
            return nullptr;
        }
    }
    return &function->builtinRows[i];
}

// Covers exactly the letters codedMathsLetter accepts. Callers invoke the result without a null
// test, so a letter added there needs a routine here as well. Case matters: `Z` is a cosine, `z`
// an arc cosine.
MathsRoutine mathsRoutineOf(char letter)
{
    switch (letter) {
    case 'Z': return fastCos;
    case 'W': return fastSin;
    case 'Q': return quickCos;
    case 'R': return quickSin;
    case 'q': return [](float x) { return std::cos(x); };
    case 'r': return [](float x) { return std::sin(x); };
    case 'S': return [](float x) { return std::tan(x); };
    case 's': return [](float x) { return std::atan(x); };
    case 'w': return [](float x) { return std::asin(x); };
    case 'z': return [](float x) { return std::acos(x); };
    case 'Y': return [](float x) { return std::sqrt(x); };
    default: return nullptr;
    }
}

// A value read from a variable code: an int or a float, by the place's kind.
struct CodedValue {
    // Selects which of the two numbers holds the value; the other stays 0 and must not be read.
    bool isFloat = false;
    int32_t i = 0;
    float f = 0.0f;
};

CodedValue intValue(int32_t v) { return CodedValue{false, v, 0.0f}; }
CodedValue floatValue(float v) { return CodedValue{true, 0, v}; }

// The field's declared kind picks how its storage is read. A look-up that finds no cell gives 0 of
// the matching type, so a failed float read still counts as float.
CodedValue structField(CompiledFunction* function, ScriptVariable* v, int32_t e, int32_t member, int32_t j)
{
    switch (scriptStructFieldKind(function, v, member)) {
    case FIELD_INT:
    case FIELD_INT_ARRAY: {
        const int32_t* cell = scriptStructWord(function, v, e, member, j);
        return intValue(cell != nullptr ? *cell : 0);
    }
    case FIELD_FLOAT:
    case FIELD_FLOAT_ARRAY: {
        // Float fields live in the same word cells as ints, so the bits are reinterpreted, not
        // converted: 0x3F800000 reads as 1.0.
        const auto* cell = reinterpret_cast<const float*>(scriptStructWord(function, v, e, member, j));
        return floatValue(cell != nullptr ? *cell : 0.0f);
    }
    case FIELD_CHARS: {
        // Characters are read unsigned, so they give 0 to 255 and never a negative value.
        const uint8_t* byte = scriptStructByte(function, v, e, member, j);
        return intValue(byte != nullptr ? *byte : 0);
    }
    default:
        return intValue(0);
    }
}

// Any reference that cannot be parsed or resolved reads as 0, so a bad code never stops the
// surrounding expression.
CodedValue readVariableCode(CompiledFunction* function, const char* text, int32_t start, int32_t length)
{
    CodedRefParts parts;
    if (!parseCodedRef(text, start, length, &parts)) {
        return intValue(0);
    }
    const bool indexed = parts.indexStart >= 0;
    // Evaluated before the variable is looked up, so a call inside the index runs even when the
    // variable turns out not to exist. Without an index `e` is 0, which makes a struct named
    // without one read its first element.
    const int32_t e = indexed ? evalCodedText(function, text, parts.indexStart, parts.indexLength) : 0;
    if (parts.letter == 'T') {
        const BuiltinRow* row = codedConstantRow(function, parts.number);
        if (row == nullptr) {
            return intValue(0);
        }
        if (!indexed) {
            if (row->kind == BUILTIN_INT) {
                return intValue(row->intVar != nullptr ? *row->intVar : 0);
            }
            return floatValue(row->floatVar != nullptr ? *row->floatVar : 0.0f);
        }
        // Rows carry no length: the host says how many elements stand behind a row's cell pointer.
        const int32_t elements = builtinRowElements != nullptr ? builtinRowElements(row) : 1;
        // When no host function reports the element count, a row is taken to have one element and
        // only index 0 reads a value.
        if (e < 0 || e >= elements) {
            return intValue(0);
        }
        if (row->kind == BUILTIN_INT_ARRAY) {
            return intValue(row->intVar != nullptr ? row->intVar[e] : 0);
        }
        return floatValue(row->floatVar != nullptr ? row->floatVar[e] : 0.0f);
    }
    if (parts.letter == 'C') {
        if (function->hostTable == nullptr || parts.number >= function->hostValueCount) {
            return intValue(0);
        }
        // Kind 1 reads the int table and every other kind the float table. operandIsFloat uses the
        // same test, and the two must agree or an expression would be computed in the wrong type.
        if (function->hostTable[parts.number].kind == 1) {
            return intValue(function->hostInts != nullptr ? function->hostInts[parts.number] : 0);
        }
        return floatValue(function->hostFloats != nullptr ? function->hostFloats[parts.number] : 0.0f);
    }
    ScriptVariable* v = variableByLetter(function, parts.letter, parts.number);
    if (v == nullptr) {
        return intValue(0);
    }
    if (v->kind == VAR_STRUCT) {
        // A reference without a member code reads member 0, and one without a second index reads
        // position 0 of that member.
        const int32_t member = parts.member >= 0 ? parts.member : 0;
        const int32_t j = parts.subStart >= 0 ? evalCodedText(function, text, parts.subStart, parts.subLength) : 0;
        return structField(function, v, e, member, j);
    }
    if (!indexed) {
        switch (v->kind) {
        case VAR_INT:
            return intValue(v->intValue);
        case VAR_FLOAT:
            return floatValue(v->floatValue);
        case VAR_TEXT: {
            // A string parameter named without index reads its first character.
            const uint8_t* c = scriptTextChar(v, 0, false);
            return intValue(c != nullptr ? *c : 0);
        }
        default:
            return intValue(0);
        }
    }
    // From here the reference has an index, so only arrays and text give a value; an index on a
    // plain int or float record reads as 0.
    switch (v->kind) {
    case VAR_INT_ARRAY: {
        const int32_t* cell = scriptIntElement(v, e);
        return intValue(cell != nullptr ? *cell : 0);
    }
    case VAR_FLOAT_ARRAY: {
        const float* cell = scriptFloatElement(v, e);
        return floatValue(cell != nullptr ? *cell : 0.0f);
    }
    case VAR_TEXT: {
        const uint8_t* c = scriptTextChar(v, e, false);
        return intValue(c != nullptr ? *c : 0);
    }
    default:
        return intValue(0);
    }
}

// The `F` code's call once its callee is known.
template <typename Result>
Result runCodedCallOf(CompiledFunction* function, const char* text, int32_t start, int32_t length,
                      CompiledFunction* callee)
{
    // `Result{}` is zero for both result types, so a missing callee gives 0.
    if (callee == nullptr) {
        return Result{};
    }
    char arguments[CALL_TEXT_SIZE];
    arguments[0] = '\0';
    const int32_t end = start + length;
    int32_t open = -1;
    // Starts behind the `F` and its two number bytes. Without a parenthesis the callee runs with
    // an empty argument text.
    for (int32_t i = start + 3; i < end; ++i) {
        if (text[i] == '(') {
            open = i;
            break;
        }
    }
    int32_t close = -1;
    // Searches from the end for the last closing parenthesis, so parentheses inside the arguments
    // survive: `(U(a),2)` passes on `U(a),2`.
    for (int32_t i = end - 1; i > open && open >= 0; --i) {
        if (text[i] == ')') {
            close = i;
            break;
        }
    }
    if (open >= 0 && close > open) {
        const int32_t n = close - open - 1;
        if (n >= CALL_TEXT_SIZE) {
            return Result{};  // an argument text this long was never translated; refuse it
        }
        std::memcpy(arguments, text + open + 1, static_cast<size_t>(n));
        arguments[n] = '\0';
    }
    // Binding must come before the run, since the callee reads its parameter records. The same
    // argument text then goes to the hook after the run, which therefore sees the list the callee
    // was bound from.
    if (executorHooks.bindCallArgumentsFromText != nullptr) {
        executorHooks.bindCallArgumentsFromText(function, callee, arguments);
    }
    Result result;
    // Chosen at compile time, so each instantiation contains only the runner that matches its
    // result type.
    if constexpr (std::is_same_v<Result, float>) {
        result = runScriptFunctionFloat(callee, function->callerHostValues, arguments);
    } else {
        result = runScriptFunction(callee, function->callerHostValues, arguments);
    }
    if (executorHooks.returnStringArgumentsFromText != nullptr) {
        executorHooks.returnStringArgumentsFromText(function, callee, arguments);
    }
    return result;
}

// An `F` code: the callee runs with the argument text bound into its parameter records.
template <typename Result>
Result runCodedCall(CompiledFunction* function, const char* text, int32_t start, int32_t length)
{
    if (length < 3) {
        return Result{};
    }
    const auto hi = static_cast<uint8_t>(text[start + 1]);
    const auto lo = static_cast<uint8_t>(text[start + 2]);
    // Both number bytes must be at least 128; this also keeps the subtraction below from going
    // negative.
    if (hi < 128 || lo < 128) {
        return Result{};
    }
    // The two bytes form a number in base 127, each offset by 128: bytes 129 and 133 give 1 * 127
    // + 5 = 132. codedCallee decodes the same way and must be changed together with this.
    CompiledFunction* callee = functionTableEntry(function, (hi - 128) * 127 + (lo - 128));
    // `own` has to outlive the whole call, because the callee binds into, runs from and returns
    // its strings through the record it supplies. A null callee takes the ordinary path, where it
    // gives 0.
    if (ownCallRecordsNeeded(callee)) {
        OwnCallRecords own;
        return runCodedCallOf<Result>(function, text, start, length, own.use(callee));
    }
    return runCodedCallOf<Result>(function, text, start, length, callee);
}

// An `X` code: string function (byte - 128) on the text from the first `(` to the span's end.
int32_t runCodedStringFunction(CompiledFunction* function, const char* text, int32_t start, int32_t length)
{
    if (length < 2 || treeStringFunctionHook == nullptr) {
        return 0;
    }
    const auto code = static_cast<uint8_t>(text[start + 1]);
    // Unlike an `F` call, the parentheses stay in the text handed over: the copy starts at the `(`
    // itself and runs to the span's end. Without one the hook receives an empty text.
    const char* open = static_cast<const char*>(std::memchr(text + start, '(', static_cast<size_t>(length)));
    char arguments[CALL_TEXT_SIZE];
    arguments[0] = '\0';
    if (open != nullptr) {
        const int32_t n = static_cast<int32_t>(text + start + length - open);
        if (n >= CALL_TEXT_SIZE) {
            return 0;
        }
        std::memcpy(arguments, open, static_cast<size_t>(n));
        arguments[n] = '\0';
    }
    // The offset is removed here, so a byte of 131 asks the hook for function 3.
    return treeStringFunctionHook(function, code - 128, arguments);
}

// An `H` code: `H`, 129, `:`, the pixel variable's code, `(` arguments `)`.
int32_t runCodedPixelRead(CompiledFunction* function, const char* text, int32_t start, int32_t length)
{
    // The length tests stand before the byte test, so the second byte is read only when the span
    // has one and the copy below always fits its buffer.
    if (length >= PIXEL_TEXT_SIZE || length < 2 || static_cast<uint8_t>(text[start + 1]) != 129) {
        return 0;
    }
    char buffer[PIXEL_TEXT_SIZE];
    std::memcpy(buffer, text + start, static_cast<size_t>(length));
    buffer[length] = '\0';
    // Position 3 is where the variable's code begins, behind `H`, 129 and `:`. All positions from
    // here on count from the start of the buffer, not of the original text.
    const int32_t open = length > 3 ? srcFindArgumentsAfterReference(nullptr, buffer, 3, length - 3) : -1;
    const int32_t close = open >= 0 ? codedClosingParen(buffer, open, length) : -1;
    const char* colon = static_cast<const char*>(std::memchr(buffer, ':', static_cast<size_t>(length)));
    // Requires the letter and number byte behind the colon to lie inside the span, since both are
    // read next.
    if (close < 0 || colon == nullptr || colon + 2 >= buffer + length) {
        return 0;
    }
    const auto number = static_cast<uint8_t>(colon[2]);
    ScriptVariable* pixel = number >= 128 ? variableByLetter(function, colon[1], number - 128) : nullptr;
    if (pixel == nullptr) {
        return 0;
    }
    // Zeroed first, because a shorter list fills only the leading entries and the hook gets the
    // whole array.
    int32_t arguments[PIXEL_ARGUMENTS] = {};
    evalCodedArgumentsInt(function, buffer, open + 1, close - open - 1, arguments, PIXEL_ARGUMENTS);
    // With no pixel hook installed the result is -1, while a code that cannot be read gives 0.
    return treePixelHook != nullptr ? treePixelHook(pixel, arguments, 1) : -1;
}

bool codedMathsLetter(char c)
{
    // strchr also finds the terminating zero of its string, so a zero byte needs the extra test to
    // be rejected.
    return std::strchr("QRqrZzSsWwY", c) != nullptr && c != '\0';
}

int32_t evalIntSpan(CompiledFunction* function, const char* text, int32_t start, int32_t length);
float codedFloatSpan(CompiledFunction* function, const char* text, int32_t start, int32_t length);

// Looks up the callee of an `F` code without running it, so the type of a call can be known before
// any evaluation has side effects.
CompiledFunction* codedCallee(CompiledFunction* function, const char* text, int32_t n, int32_t length)
{
    if (length < 3 || static_cast<uint8_t>(text[n + 1]) < 128 || static_cast<uint8_t>(text[n + 2]) < 128) {
        return nullptr;
    }
    return functionTableEntry(function,
                              (static_cast<uint8_t>(text[n + 1]) - 128) * 127 + (static_cast<uint8_t>(text[n + 2]) - 128));
}

// Script functions declare their type in `returnType`, built-ins through `nativeMode`, so the mode
// must be tested first. An unknown callee counts as int.
bool calleeReturnsFloat(const CompiledFunction* callee)
{
    return callee != nullptr && (callee->nativeMode == NATIVE_SCRIPT ? callee->returnType == RETURN_FLOAT
                                                                     : callee->nativeMode == NATIVE_FLOAT);
}

// Whether an operand reads a float: a float variable, element, member, constant row or host value,
// a float function, a maths routine or a literal with a point (as the trees mark them).
bool operandIsFloat(CompiledFunction* function, const char* text, int32_t n, int32_t length)
{
    const char c = text[n];
    switch (c) {
    case 'V':
    case 'G':
    case 'P': {
        CodedRefParts parts;
        if (!parseCodedRef(text, n, length, &parts)) {
            return false;
        }
        const ScriptVariable* v = variableByLetter(function, parts.letter, parts.number);
        if (v == nullptr) {
            return false;
        }
        if (v->kind == VAR_STRUCT) {
            const int32_t kind = scriptStructFieldKind(function, v, parts.member >= 0 ? parts.member : 0);
            return kind == FIELD_FLOAT || kind == FIELD_FLOAT_ARRAY;
        }
        // The index decides which kind counts: a float array is float only with an index, a plain
        // float only without one, matching what readVariableCode returns.
        return parts.indexStart >= 0 ? v->kind == VAR_FLOAT_ARRAY : v->kind == VAR_FLOAT;
    }
    case 'T': {
        CodedRefParts parts;
        const BuiltinRow* row = parseCodedRef(text, n, length, &parts) ? codedConstantRow(function, parts.number) : nullptr;
        return row != nullptr && row->kind != BUILTIN_INT && row->kind != BUILTIN_INT_ARRAY;
    }
    case 'C': {
        CodedRefParts parts;
        return parseCodedRef(text, n, length, &parts) && function->hostTable != nullptr &&
               parts.number < function->hostValueCount && function->hostTable[parts.number].kind != 1;
    }
    case 'F':
        return calleeReturnsFloat(codedCallee(function, text, n, length));
    case 'X':
    case 'H':
        return false;
    // An absolute value counts as float whatever it encloses, so `U(a)+1` is computed in float.
    // Standing alone in int evaluation, `U(a)` is never split and takes the integer path of
    // codedIntOperand.
    case 'U':
        return true;
    default:
        break;
    }
    // Tested last, after the codes with bytes of their own are handled, so a point found here
    // belongs to a literal or to a maths argument.
    return codedMathsLetter(c) || std::memchr(text + n, '.', static_cast<size_t>(length)) != nullptr;
}

// Whether a span has float parts: its int value is then its float value truncated once.
bool spanHasFloatParts(CompiledFunction* function, const char* text, int32_t start, int32_t length)
{
    trimParens(text, &start, &length);
    if (length <= 0) {
        return false;
    }
    const Split split = findSplit(text, start, length);
    if (split.pos < 0) {
        return operandIsFloat(function, text, start, length);
    }
    // A remainder works on ints on both sides, so it hides any float inside it from the expression
    // around it.
    if (split.op == '#') {
        return false;
    }
    return spanHasFloatParts(function, text, start, split.pos - start) ||
           spanHasFloatParts(function, text, split.pos + 1, start + length - split.pos - 1);
}

int32_t codedIntOperand(CompiledFunction* function, const char* text, int32_t n, int32_t length)
{
    const char c = text[n];
    switch (c) {
    case 'V':
    case 'G':
    case 'P':
    case 'T':
    case 'C': {
        const CodedValue v = readVariableCode(function, text, n, length);
        return v.isFloat ? scriptFloatToInt(v.f) : v.i;
    }
    case 'F':
        return runCodedCall<int32_t>(function, text, n, length);
    case 'X':
        return runCodedStringFunction(function, text, n, length);
    case 'H':
        return runCodedPixelRead(function, text, n, length);
    case 'U': {
        const int32_t v = evalIntSpan(function, text, n + 1, length - 1);
        // INT32_MIN has no positive counterpart in 32 bits, and negating it would overflow, so it
        // is returned unchanged.
        return v == INT32_MIN ? v : (v < 0 ? -v : v);
    }
    default:
        break;
    }
    if (codedMathsLetter(c)) {
        // In int evaluation the argument is reduced to an int before the routine runs: `Y(12.5)`
        // takes the root of 12, about 3.46, and gives 3. floatOperand keeps the fraction.
        const float argument = static_cast<float>(evalIntSpan(function, text, n + 1, length - 1));
        return scriptFloatToInt(mathsRoutineOf(c)(argument));
    }
    if (std::memchr(text + n, '.', static_cast<size_t>(length)) != nullptr) {
        return scriptFloatToInt(parseFloatRange(text, n, length));
    }
    return parseIntRange(text, n, length);
}

float floatOperand(CompiledFunction* function, const char* text, int32_t n, int32_t length)
{
    const char c = text[n];
    switch (c) {
    case 'V':
    case 'G':
    case 'P':
    case 'T':
    case 'C': {
        const CodedValue v = readVariableCode(function, text, n, length);
        // Ints become floats at each operand, before any operator is applied, so with a = 3 the
        // span `a/2` gives 1.5 in float evaluation.
        return v.isFloat ? v.f : static_cast<float>(v.i);
    }
    case 'F':
        // An int function's value is its int result in float evaluation too.
        if (CompiledFunction* callee = codedCallee(function, text, n, length);
            callee != nullptr && !calleeReturnsFloat(callee)) {
            return static_cast<float>(runCodedCall<int32_t>(function, text, n, length));
        }
        return runCodedCall<float>(function, text, n, length);
    case 'X':
        return static_cast<float>(runCodedStringFunction(function, text, n, length));
    case 'H':
        return static_cast<float>(runCodedPixelRead(function, text, n, length));
    case 'U':
        // The enclosed span is evaluated in float, so its fraction is kept, and the INT32_MIN case
        // of the int path does not arise.
        return std::fabs(codedFloatSpan(function, text, n + 1, length - 1));
    default:
        break;
    }
    if (codedMathsLetter(c)) {
        return mathsRoutineOf(c)(codedFloatSpan(function, text, n + 1, length - 1));
    }
    if (std::memchr(text + n, '.', static_cast<size_t>(length)) != nullptr) {
        return parseFloatRange(text, n, length);
    }
    return static_cast<float>(parseIntRange(text, n, length));
}

int32_t evalIntSpan(CompiledFunction* function, const char* text, int32_t start, int32_t length)
{
    // The guard needs a name: an unnamed temporary would be destroyed at once and the nesting
    // would not be counted.
    const DepthGuard guard;
    // A refused span and an empty one both give 0. The empty case is what makes a leading sign
    // work: `-5` is evaluated as 0 - 5.
    if (!guard.ok || length <= 0) {
        return 0;
    }
    trimParens(text, &start, &length);
    if (length <= 0) {
        return 0;
    }
    const Split split = findSplit(text, start, length);
    if (split.pos < 0) {
        return codedIntOperand(function, text, start, length);
    }
    // Converting each side separately would lose fractions: with a = 3, `a/2+0.5` is 1.5 + 0.5 = 2
    // in float, but 1 + 0 = 1 in ints. The test only looks at types and runs no calls, so calls in
    // the text are not made twice.
    if (split.op != '#' && spanHasFloatParts(function, text, start, length)) {
        return scriptFloatToInt(codedFloatSpan(function, text, start, length));
    }
    const int32_t leftLength = split.pos - start;
    const int32_t rightStart = split.pos + 1;
    const int32_t rightLength = start + length - rightStart;
    // Separate statements fix the order: calls in the left side take effect before the right side
    // is evaluated.
    const int32_t a = evalIntSpan(function, text, start, leftLength);
    const int32_t b = evalIntSpan(function, text, rightStart, rightLength);
    switch (split.op) {
    case '+':
        return scriptWrapAdd(a, b);
    case '-':
        // Subtracts as unsigned so that overflow wraps instead of being undefined.
        return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
    case '*':
        return wrapMultiply(a, b);
    case '/':
        return treeDivideInts(a, b);
    // findSplit returns no operator other than the four above and `#`, so this branch is the
    // remainder.
    default:
        return treeRemainderInts(a, b);
    }
}

float codedFloatSpan(CompiledFunction* function, const char* text, int32_t start, int32_t length)
{
    const DepthGuard guard;
    if (!guard.ok || length <= 0) {
        return 0.0f;
    }
    trimParens(text, &start, &length);
    if (length <= 0) {
        return 0.0f;
    }
    const Split split = findSplit(text, start, length);
    if (split.pos < 0) {
        return floatOperand(function, text, start, length);
    }
    const int32_t leftLength = split.pos - start;
    const int32_t rightStart = split.pos + 1;
    const int32_t rightLength = start + length - rightStart;
    // Both sides go through int evaluation, so fractions are dropped before the remainder is
    // taken: `7.5#4` becomes 7 and 4 and gives 3.
    if (split.op == '#') {
        const int32_t a = evalIntSpan(function, text, start, leftLength);
        const int32_t b = evalIntSpan(function, text, rightStart, rightLength);
        return static_cast<float>(treeRemainderInts(a, b));
    }
    const float a = codedFloatSpan(function, text, start, leftLength);
    const float b = codedFloatSpan(function, text, rightStart, rightLength);
    switch (split.op) {
    case '+':
        return a + b;
    case '-':
        return a - b;
    case '*':
        return a * b;
    default:
        return a / b;
    }
}

// Splits a list at its top-level commas and evaluates each piece with `eval`, returning how many
// were stored. Commas inside a nested call's parentheses or quoted text do not split. Entries of
// `out` beyond the returned count are left untouched.
template <typename T, typename Eval>
int32_t evalArguments(CompiledFunction* function, const char* text, int32_t start, int32_t length, T* out,
                      int32_t capacity, Eval eval)
{
    if (function == nullptr || text == nullptr || length <= 0 || out == nullptr) {
        return 0;
    }
    int32_t stored = 0;
    int32_t pieceStart = start;
    const int32_t end = start + length;
    auto emit = [&](int32_t pieceEnd) {
        // Pieces past the capacity are not evaluated at all, so calls inside them do not run.
        if (stored < capacity) {
            out[stored++] = eval(function, text, pieceStart, pieceEnd - pieceStart);
        }
    };
    scanTopLevel(text, start, end, [&](int32_t i) {
        if (text[i] == ',') {
            emit(i);
            pieceStart = i + 1;
        }
    });
    // The last piece has no comma behind it. A list without commas gives exactly one value, and an
    // empty piece, as in `1,,2`, gives 0 in its place.
    emit(end);
    return stored;
}

// Entry points into the thread's own evaluation: a fresh nesting count is not needed, the guard
// keeps counting across calls into script functions.
int32_t codedIndexThroughEvaluator(CompiledFunction* function, const char* text, int32_t start, int32_t length)
{
    return evalCodedText(function, text, start, length);
}

// Index spans inside references read through the look-ups, and the argument lists the tree layer
// evaluates, are coded text.
[[maybe_unused]] const bool codedEvalInstalled = [] {
    // The constant exists only so that this lambda runs during static initialisation; its value is
    // not used.
    codedIndexEvaluator = codedIndexThroughEvaluator;
    codedFloatEvaluator = evalCodedTextFloat;
    return true;
}();

}  // namespace

// Returns the position of the parenthesis that closes the one at `open`, or -1 if it is not closed
// before `end`. `open` must point at a `(`, as counting starts from depth 0. Quotes and `T` row
// bytes are stepped over as in scanTopLevel; row 41, stored as `)`, would otherwise end the search
// early.
int32_t codedClosingParen(const char* text, int32_t open, int32_t end)
{
    int32_t depth = 0;
    bool quoted = false;
    for (int32_t i = open; i < end; ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                quoted = false;
            }
            continue;
        }
        if (c == '"') {
            quoted = true;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (--depth == 0) {
                return i;
            }
        } else if (c == 'T') {
            ++i;
        }
    }
    return -1;
}

// Splits a reference into its parts without evaluating anything: letter, number byte, optional
// `:(index)`, optional member code and optional second `:(index)`. The recorded starts are
// positions in `text`, so they can go straight to evalCodedText, and -1 marks an absent part.
bool parseCodedRef(const char* text, int32_t start, int32_t length, CodedRefParts* parts)
{
    *parts = CodedRefParts{};
    if (text == nullptr || length < 2) {
        return false;
    }
    const int32_t end = start + length;
    parts->letter = text[start];
    const auto numberByte = static_cast<uint8_t>(text[start + 1]);
    // A `T` row number is the raw byte, 0 to 255. The other letters store theirs offset by 128, so
    // byte 133 means number 5 and a byte below 128 makes the reference invalid.
    if (parts->letter == 'T') {
        parts->number = numberByte;
    } else if (numberByte >= 128) {
        parts->number = numberByte - 128;
    } else {
        return false;
    }
    int32_t pos = start + 2;
    if (pos + 1 < end && text[pos] == ':' && text[pos + 1] == '(') {
        const int32_t close = codedClosingParen(text, pos + 1, end);
        if (close < 0) {
            return false;
        }
        // With the span at 0 and `V`, 133, `:(3)`, pos is 2 and close is 5: the index starts at 4
        // and has length 5 - 2 - 2 = 1, without its parentheses.
        parts->indexStart = pos + 2;
        parts->indexLength = close - pos - 2;
        pos = close + 1;
    }
    // The member code: the first `~` after the element index, else the first `@`.
    int32_t marker = -1;
    // Stops one byte before the end, so a marker is accepted only when its member byte follows.
    for (int32_t i = pos; i + 1 < end; ++i) {
        if (text[i] == '~') {
            marker = i;
            break;
        }
    }
    if (marker < 0) {
        for (int32_t i = pos; i + 1 < end; ++i) {
            if (text[i] == '@') {
                marker = i;
                break;
            }
        }
    }
    if (marker >= 0) {
        const auto memberByte = static_cast<uint8_t>(text[marker + 1]);
        // `~` stores the member offset by 128 and `@` stores it raw, so `~` with 130 and `@` with
        // 2 both name member 2. A `~` byte below 128 would go negative and is recorded as no
        // member.
        parts->member = text[marker] == '~' ? memberByte - 128 : memberByte;
        if (parts->member < 0) {
            parts->member = -1;
        }
        const int32_t after = marker + 2;
        if (after + 1 < end && text[after] == ':' && text[after + 1] == '(') {
            const int32_t close = codedClosingParen(text, after + 1, end);
            // An unclosed second index is left out and the reference stays valid, whereas an
            // unclosed element index above rejects it.
            if (close >= 0) {
                parts->subStart = after + 2;
                parts->subLength = close - after - 2;
            }
        }
    }
    return true;
}

// Null pointers and a negative start give 0, and an empty span is handled further down. The text's
// real size is not known here, so the caller must make sure the span lies inside it.
int32_t evalCodedText(CompiledFunction* function, const char* text, int32_t start, int32_t length)
{
    if (function == nullptr || text == nullptr || start < 0) {
        return 0;
    }
    return evalIntSpan(function, text, start, length);
}

// Differs from converting an int result: `3/2` gives 1.5 here and 1 through evalCodedText, because
// the operands are floats before the division.
float evalCodedTextFloat(CompiledFunction* function, const char* text, int32_t start, int32_t length)
{
    if (function == nullptr || text == nullptr || start < 0) {
        return 0.0f;
    }
    return codedFloatSpan(function, text, start, length);
}

// Each piece is reduced to an int on its own, so the fraction of one argument never affects
// another.
int32_t evalCodedArgumentsInt(CompiledFunction* function, const char* text, int32_t start, int32_t length,
                              int32_t* out, int32_t capacity)
{
    return evalArguments(function, text, start, length, out, capacity, evalCodedText);
}

int32_t evalCodedArgumentsFloat(CompiledFunction* function, const char* text, int32_t start, int32_t length,
                                float* out, int32_t capacity)
{
    return evalArguments(function, text, start, length, out, capacity, evalCodedTextFloat);
}
